// A road's record in the project file: its fields, its vertices, lines,
// stations, options, widenings and print options in order, then the slope
// record; and the older layouts earlier versions wrote.
#include "road/road_stream.h"

#include "core/log.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>

namespace vialtro {

namespace {

// The fields of the open record, bounded by its bytes.
class TFields : public TRecordReader {
public:
    // The byte budget is measured here, once, so a reader must be built after its record is opened
    // and cannot be carried over to the next one. That is why the loaders below make a fresh
    // reader inside each opened record.
    explicit TFields(TStream& St) : TRecordReader(St, RecordRemaining(St)), FStream(St) {}
    // A stored count of elements of at least `size` bytes each; -1 when it
    // cannot fit in what the record holds (nothing more is read then).
    int32_t Count(int32_t size)
    {
        // Starts at -1 so that a read which delivers nothing is refused by the test for negative
        // counts.
        int32_t n = -1;
        Int32(n);
        // Measured after the count itself has been read, so it covers just the bytes left for the
        // elements.
        const int64_t left = RecordRemaining(FStream);
        // Dividing instead of multiplying avoids overflow with a huge stored count. With 10 bytes
        // left and elements of 4 bytes, 10 / 4 gives 2, so a count of 3 is refused before the
        // caller allocates for it. A negative remainder means no record is open, and then the
        // upper bound is not applied.
        if (!Complete() || n < 0 || (left >= 0 && n > left / size)) {
            FBroken = true;
            return -1;
        }
        return n;
    }
    // Once a count has been refused this stays false for the life of the reader, so values read
    // later from the same record are not taken over by callers that check it.
    bool Whole() const { return Complete() && !FBroken; }

private:
    // Kept so that Count can measure the open record again at the moment of the call.
    TStream& FStream;
    bool FBroken = false;
};

// Opens the next record; false (and the container marked) when none is there.
bool OpenRecord(TStream& St)
{
    // A size of 0 still counts as an opened record. After a true result the caller must close the
    // record with StreamEndRecord; after false there is nothing to close.
    if (StreamReadRecord(St) < 0) {
        MarkBlockCorrupt(St);
        return false;
    }
    return true;
}

}  // namespace

// Returns -1 when the stream is not a record stream or has no record open, which callers must keep
// apart from 0, an exhausted record.
int64_t RecordRemaining(TStream& St)
{
    auto* rs = dynamic_cast<TRecordStream*>(&St);
    if (!rs || !rs->rec)
        return -1;
    const RBlockRecord* r = rs->rec;
    // Clamped so that a position past the end cannot look like the -1 result: end 120 and position
    // 100 give 20, while position 124 gives 0 and not -4.
    return std::max<int64_t>(0, static_cast<int64_t>(r->RecEnd) - r->RecPos);
}

// ---- kept records ----

bool TRoadKeptRecord::Load(TStream& St)
{
    // The record is taken whole and uninterpreted, so Save can write the same bytes back. On a
    // negative size the bytes already held stay as they were.
    const int32_t size = StreamReadRecord(St);
    if (size < 0)
        return false;
    Bytes.resize(static_cast<size_t>(size));
    const int32_t got = St.Read(Bytes.data(), size);
    // A short read trims the buffer to what arrived and still counts as loaded. The clamp matters
    // because a negative result cast to size_t would ask for an enormous buffer.
    Bytes.resize(static_cast<size_t>(std::max(got, 0)));
    StreamEndRecord(St);
    return true;
}

void TRoadKeptRecord::Save(TStream& St) const
{
    // Bytes holds the content without the record's framing, so the framing is written anew around
    // it.
    StreamBeginRecord(St);
    TFieldWriter(St).Bytes(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    StreamEndRecord(St);
}

// Makes an empty record of the same type; the content is copied separately by AssignTo.
std::unique_ptr<TCloneable> TRoadKeptRecord::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TRoadKeptRecord>(aOwner);
}

// The cast is unchecked, so the target must be a TRoadKeptRecord, as NewClone produces.
void TRoadKeptRecord::AssignTo(TCloneable& clone) const { static_cast<TRoadKeptRecord&>(clone).Bytes = Bytes; }

namespace {

// 26 bytes, packed without padding: three doubles and two single bytes. The curve keeps its nodes
// in memory in this stored layout, so loading and saving move them as one block.
constexpr int32_t SightNodeSize = 8 + 8 + 8 + 1 + 1;

// The string must already reach at + n bytes, as nothing is grown here. The value 0x0102 with n =
// 4 is stored as 02 01 00 00, whatever the byte order of the machine.
void PutLE(std::string& b, size_t at, uint64_t v, int n)
{
    for (int k = 0; k < n; ++k)
        b[at + static_cast<size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

uint64_t GetLE(const std::string& b, size_t at, int n)
{
    uint64_t v = 0;
    // The step through uint8_t prevents sign extension: where char is signed, a byte of 0x80 would
    // otherwise set all the higher bits of the result.
    for (int k = 0; k < n; ++k)
        v |= static_cast<uint64_t>(static_cast<uint8_t>(b[at + static_cast<size_t>(k)])) << (8 * k);
    return v;
}

double GetDouble(const std::string& b, size_t at)
{
    const uint64_t bits = GetLE(b, at, 8);
    double d = 0;
    // Copying the bits is the well-defined way to turn an integer pattern into a double; a pointer
    // cast would break the aliasing rules.
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

void PutDouble(std::string& b, size_t at, double d)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof d);
    PutLE(b, at, bits, 8);
}

}  // namespace

TRoadKeptSightCurve::TRoadKeptSightCurve() { Clear(); }

// An empty curve is four zero bytes, a count of 0, and not an empty string. Save can therefore
// write the buffer as it is, even when there are no nodes.
void TRoadKeptSightCurve::Clear() { Bytes.assign(4, '\0'); }

int TRoadKeptSightCurve::Count() const
{
    if (Bytes.size() < 4)
        return 0;
    const auto stored = static_cast<int64_t>(GetLE(Bytes, 0, 4));
    // The stored count is capped by the whole nodes really present, which keeps indexes below the
    // result inside the buffer. A stored 5 with 60 bytes after the header gives 60 / 26 = 2.
    return static_cast<int>(std::min<int64_t>(stored, static_cast<int64_t>((Bytes.size() - 4) / SightNodeSize)));
}

void TRoadKeptSightCurve::AddAfterLast(double X, double Y)
{
    // Taken before the resize, since the result depends on both the header and the buffer length.
    // With 2 nodes the buffer grows to 4 + 3 * 26 = 82 bytes and the new node starts at 56.
    const int n = Count();
    Bytes.resize(4 + static_cast<size_t>(n + 1) * SightNodeSize);
    const size_t at = 4 + static_cast<size_t>(n) * SightNodeSize;
    PutDouble(Bytes, at, X);
    PutDouble(Bytes, at + 8, Y);
    PutDouble(Bytes, at + 16, -1.0);
    // Written explicitly because resize zeroes just the bytes it adds; leftovers of a partial node
    // could already lie here.
    Bytes[at + 24] = 0;
    Bytes[at + 25] = 0;
    // The header must follow the node, as Count would otherwise go on reporting the old number.
    PutLE(Bytes, 0, static_cast<uint32_t>(n + 1), 4);
}

// The index must lie in 0 to Count() - 1; it is not checked. The node's third double and its two
// trailing bytes are not returned.
void TRoadKeptSightCurve::Point(int i, double& X, double& Y) const
{
    const size_t at = 4 + static_cast<size_t>(i) * SightNodeSize;
    X = GetDouble(Bytes, at);
    Y = GetDouble(Bytes, at + 8);
}

bool TRoadKeptSightCurve::Load(TStream& St)
{
    constexpr int32_t NodeSize = SightNodeSize;
    // No record is opened here: the curve is read from the caller's current record, and Save
    // likewise writes no framing of its own.
    TFieldReader r(St, RecordRemaining(St));
    const int32_t count = r.Count(NodeSize);
    // A refused count leaves the previous curve untouched. A failure further down returns false
    // after the buffer has already been replaced.
    if (count < 0)
        return false;
    Bytes.resize(4 + static_cast<size_t>(count) * NodeSize);
    for (int k = 0; k < 4; ++k)  // the count as stored, little-endian
        Bytes[static_cast<size_t>(k)] = static_cast<char>((static_cast<uint32_t>(count) >> (8 * k)) & 0xFF);
    r.Bytes(Bytes.data() + 4, count * NodeSize);
    return r.Complete();
}

void TRoadKeptSightCurve::Save(TStream& St) const
{
    TFieldWriter(St).Bytes(Bytes.data(), static_cast<int32_t>(Bytes.size()));
}

// ---- the design options ----

void SaveRoadOptionsToStream(const TRoadOptions& o, double startKilometer, TStream& St)
{
    // The order of the writes is the format: no names or tags are stored, so a change here needs
    // the same change in LoadRoadOptionsFromStream. One writer serves all four records.
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(o.RoadDescription);
    // The start kilometre comes from the caller because it is not part of the options. The
    // constant 0.0 holds a slot of 8 bytes that the loader skips.
    for (double v : {startKilometer, o.DesignSpeed, o.AllowedSpeed, 0.0, o.Friction})
        w.Double(v);
    w.Int32(o.KorType);
    for (double v : {o.Classic_R, o.Classic_A, o.Classic_L, o.Classic_e})
        w.Double(v);
    for (int32_t v : {o.VehicleType, o.RoadType, o.GroundType, o.CorridorType})
        w.Int32(v);
    w.AnsiText(o.OptionsName);
    w.AnsiText(o.CountrySpecs);
    w.Double(o.VehicleLength);
    for (bool v : {o.LseForRail, o.UniDirectional, o.SameDirection, o.RightTrafficDirection, o.FullHelpPrani})
        w.Bool(v);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    for (double v : {o.PlatosLeft, o.PlatosRight, o.ErismaLeft, o.ErismaRight, o.NisidaLeft, o.NisidaRight,
                     o.PlatosCircLeft, o.PlatosCircRight})
        w.Double(v);
    w.Bool(o.OriogrFollowAxes);
    w.Bool(o.NisidesFollowAxes);
    for (double v : {o.LeaLeft, o.LeaRight, o.SecAxisLeft, o.SecAxisRight, o.CircLane, o.SweptPathDistLeft,
                     o.SweptPathDistRight})
        w.Double(v);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    for (double v : {o.MaxEpCurve, o.EpNormLeft, o.EpNormRight, o.EpErismaLeft, o.EpErismaRight, o.EpiklDiff,
                     o.DsMin, o.DsMax, o.DsCycle, o.EpiklInLine})
        w.Double(v);
    w.Int32(o.EpCalcType);
    w.Int32(o.EniaiaEpiklish);
    for (double v : {o.MinLineLength, o.UnionDistOmoropes, o.UnionDistAntiropes, o.EpiklOuterCurve})
        w.Double(v);
    w.Int32(o.EpiklErismaType);
    w.Int32(0);  // reserved
    w.Bool(o.AASHTOHalfKlisi);
    w.Double(o.SuperElevation);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    for (double v : {o.DiaLineStep, o.DiaCurveStep, o.DiaRestLength, o.DiaFixedDist})
        w.Double(v);
    w.Bool(o.DiaInsertEpsillon);
    w.Bool(o.DiaInsertOmega);
    // The start number's block: the number, the symmetry flag and a filler.
    w.Int32(o.DiaStartDiaNo);
    // The flag is written twice with one filler byte between, and the loader lets the second copy
    // win, so both must carry the same value.
    w.Bool(o.DiaSymmPiknOnLine);
    w.Byte(0);
    w.Bool(o.DiaSymmPiknOnLine);
    w.Int32(o.DiaSymmPiknOnLineNo);
    w.Bool(o.DiaSymmPiknOnStart);
    w.Double(o.DiaZoneLength);
    w.Double(o.DiaZoneWidthLeft);
    w.Bool(o.DiaSymmPiknOnCurve);
    w.Bool(o.DiaInsertDelta);
    w.Double(o.DiaZoneWidthRight);
    w.Bool(o.DiaRawPikn);
    w.Bool(o.DiaAddLseSections);
    w.Double(o.DiaDEMSecPointsReduction);
    w.Bool(o.DiaRawInsertCardinals);
    StreamEndRecord(St);
}

void LoadRoadOptionsFromStream(TRoadOptions& o, double& startKilometer, TStream& St)
{
    // The four records are tried independently: if one cannot be opened, its fields keep the
    // values the caller passed in and the next record is still attempted.
    if (OpenRecord(St)) {
        TFields r(St);
        r.Text(o.RoadDescription);
        r.Double(startKilometer);
        r.Double(o.DesignSpeed);
        r.Double(o.AllowedSpeed);
        r.Skip(8);
        r.Double(o.Friction);
        r.Int32(o.KorType);
        for (double* v : {&o.Classic_R, &o.Classic_A, &o.Classic_L, &o.Classic_e})
            r.Double(*v);
        for (int32_t* v : {&o.VehicleType, &o.RoadType, &o.GroundType, &o.CorridorType})
            r.Int32(*v);
        r.Text(o.OptionsName);
        r.Text(o.CountrySpecs);
        r.Double(o.VehicleLength);
        r.Bool(o.LseForRail);
        // Switches that older writers did not store.
        o.UniDirectional = false;
        o.SameDirection = true;
        o.RightTrafficDirection = true;
        // The defaults have to be set before these reads; set afterwards, they would overwrite
        // what the record holds.
        r.Bool(o.UniDirectional);
        r.Bool(o.SameDirection);
        r.Bool(o.RightTrafficDirection);
        r.Bool(o.FullHelpPrani);
        StreamEndRecord(St);
    }
    if (OpenRecord(St)) {
        TFields r(St);
        for (double* v : {&o.PlatosLeft, &o.PlatosRight, &o.ErismaLeft, &o.ErismaRight, &o.NisidaLeft, &o.NisidaRight,
                          &o.PlatosCircLeft, &o.PlatosCircRight})
            r.Double(*v);
        r.Bool(o.OriogrFollowAxes);
        r.Bool(o.NisidesFollowAxes);
        for (double* v : {&o.LeaLeft, &o.LeaRight, &o.SecAxisLeft, &o.SecAxisRight, &o.CircLane, &o.SweptPathDistLeft,
                          &o.SweptPathDistRight})
            r.Double(*v);
        StreamEndRecord(St);
    }
    if (OpenRecord(St)) {
        TFields r(St);
        for (double* v : {&o.MaxEpCurve, &o.EpNormLeft, &o.EpNormRight, &o.EpErismaLeft, &o.EpErismaRight,
                          &o.EpiklDiff, &o.DsMin, &o.DsMax, &o.DsCycle, &o.EpiklInLine})
            r.Double(*v);
        r.Int32(o.EpCalcType);
        r.Int32(o.EniaiaEpiklish);
        for (double* v : {&o.MinLineLength, &o.UnionDistOmoropes, &o.UnionDistAntiropes, &o.EpiklOuterCurve})
            r.Double(*v);
        r.Int32(o.EpiklErismaType);
        r.Skip(4);
        // Set ahead of the read for the same reason as the switches in the first record.
        o.AASHTOHalfKlisi = false;
        r.Bool(o.AASHTOHalfKlisi);
        r.Double(o.SuperElevation);
        StreamEndRecord(St);
    }
    if (OpenRecord(St)) {
        TFields r(St);
        for (double* v : {&o.DiaLineStep, &o.DiaCurveStep, &o.DiaRestLength, &o.DiaFixedDist})
            r.Double(*v);
        r.Bool(o.DiaInsertEpsillon);
        r.Bool(o.DiaInsertOmega);
        r.Int32(o.DiaStartDiaNo);
        // Goes into the same field as the copy after the filler byte, which then replaces it.
        r.Bool(o.DiaSymmPiknOnLine);
        r.Skip(1);
        r.Bool(o.DiaSymmPiknOnLine);  // the copy that counts
        r.Int32(o.DiaSymmPiknOnLineNo);
        r.Bool(o.DiaSymmPiknOnStart);
        r.Double(o.DiaZoneLength);
        r.Double(o.DiaZoneWidthLeft);
        r.Bool(o.DiaSymmPiknOnCurve);
        r.Bool(o.DiaInsertDelta);
        r.Double(o.DiaZoneWidthRight);
        r.Bool(o.DiaRawPikn);
        r.Bool(o.DiaAddLseSections);
        r.Double(o.DiaDEMSecPointsReduction);
        r.Bool(o.DiaRawInsertCardinals);
        StreamEndRecord(St);
    }
}

// ---- the print options ----

void SaveRoadPrintOptions(const TRoadPrintOptions& p, TStream& St)
{
    TFieldWriter w(St);
    StreamBeginRecord(St);
    for (bool v : {p.Print, p.DiaOffRoad, p.PointsInRoad, p.IsoInRoad, p.DiatomesRight, p.PrintDInCycle,
                   p.DistInCycle, p.DiaVert})
        w.Bool(v);
    w.Double(p.MaxRadLength);
    w.Double(p.PranhInterval);
    w.Bool(p.AddLayerSuffix);
    w.Double(p.EkatometraInterval);
    w.Bool(p.FilledRoad);
    w.Bool(p.LayerSuffixInFront);
    w.Bool(p.BlockTables);
    StreamEndRecord(St);

    StreamBeginRecord(St);
    // Each line option gets a record of its own inside the outer one. Neither a count nor a name
    // is stored, so an entry is identified by its position and reordering LineOptions would change
    // what existing files mean.
    for (const TLinesPrintOption& l : p.LineOptions) {
        StreamBeginRecord(St);
        w.Bool(l.Print);
        w.Int32(l.Color);
        w.Int32(l.LnType);
        w.Int32(l.LnWidth);
        w.AnsiText(l.Layer);
        StreamEndRecord(St);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    for (const TLettersPrintOption& l : p.LetterOptions) {
        StreamBeginRecord(St);
        w.Bool(l.Print);
        w.Int32(l.Color);
        w.AnsiText(l.FontName);
        // Of the font style, just these two bits are stored, as separate flags.
        w.Bool((l.FontStyle & PrintFontBold) != 0);
        w.Bool((l.FontStyle & PrintFontItalics) != 0);
        w.Double(l.Size);
        w.AnsiText(l.Layer);
        StreamEndRecord(St);
    }
    StreamEndRecord(St);

    StreamBeginRecord(St);
    for (const TSymbolGroup& g : p.Symbols) {
        for (const std::vector<std::string>* list : {&g.lblSymm, &g.lblIn, &g.lblOut}) {
            // The symbol groups share one record without inner framing, so these counts are what
            // tells the loader where one list ends and the next begins.
            w.Int32(static_cast<int32_t>(list->size()));
            for (const std::string& s : *list)
                w.AnsiText(s);
        }
        w.Int32(static_cast<int32_t>(g.lblCheck.size()));
        for (bool b : g.lblCheck)
            w.Bool(b);
    }
    StreamEndRecord(St);
}

void LoadRoadPrintOptions(TRoadPrintOptions& p, TStream& St)
{
    if (OpenRecord(St)) {
        TFields r(St);
        for (bool* v : {&p.Print, &p.DiaOffRoad, &p.PointsInRoad, &p.IsoInRoad, &p.DiatomesRight, &p.PrintDInCycle,
                        &p.DistInCycle, &p.DiaVert})
            r.Bool(*v);
        r.Double(p.MaxRadLength);
        r.Double(p.PranhInterval);
        r.Bool(p.AddLayerSuffix);
        r.Double(p.EkatometraInterval);
        r.Bool(p.FilledRoad);
        r.Bool(p.LayerSuffixInFront);
        r.Bool(p.BlockTables);
        StreamEndRecord(St);
    }
    if (OpenRecord(St)) {
        for (TLinesPrintOption& l : p.LineOptions) {
            // Running out of inner records is accepted here without marking the container corrupt,
            // unlike in OpenRecord. The remaining entries keep their current values, and the break
            // still leads to the close of the outer record.
            if (StreamReadRecord(St) < 0)
                break;
            TFields r(St);
            r.Bool(l.Print);
            r.Int32(l.Color);
            r.Int32(l.LnType);
            r.Int32(l.LnWidth);
            r.Text(l.Layer);
            StreamEndRecord(St);
        }
        StreamEndRecord(St);
    }
    if (OpenRecord(St)) {
        for (TLettersPrintOption& l : p.LetterOptions) {
            if (StreamReadRecord(St) < 0)
                break;
            TFields r(St);
            r.Bool(l.Print);
            r.Int32(l.Color);
            r.Text(l.FontName);
            // Seeded from the present style so that the variables hold a meaningful value before
            // the reads.
            bool bold = (l.FontStyle & PrintFontBold) != 0, italics = (l.FontStyle & PrintFontItalics) != 0;
            r.Bool(bold);
            r.Bool(italics);
            // The style is rebuilt from the two flags alone, so other bits it held before are
            // dropped. Bold true and italics false give exactly PrintFontBold.
            l.FontStyle = (bold ? PrintFontBold : 0u) | (italics ? PrintFontItalics : 0u);
            r.Double(l.Size);
            r.Text(l.Layer);
            StreamEndRecord(St);
        }
        StreamEndRecord(St);
    }
    if (OpenRecord(St)) {
        TFields r(St);
        for (TSymbolGroup& g : p.Symbols) {
            for (std::vector<std::string>* list : {&g.lblSymm, &g.lblIn, &g.lblOut}) {
                // A text is taken to need at least 4 bytes, which bounds the count before the
                // vector is allocated.
                const int32_t n = r.Count(4);
                if (n < 0)
                    break;
                std::vector<std::string> read(static_cast<size_t>(n));
                for (std::string& s : read)
                    r.Text(s);
                // The length of the list in memory is fixed by the program, not by the file. If 3
                // labels are stored and the list has 4, the 3 are still read, which keeps the
                // position right for the next list, but the 4 present labels stay.
                if (r.Whole() && static_cast<size_t>(n) == list->size())
                    *list = std::move(read);
            }
            const int32_t n = r.Count(1);
            if (n < 0)
                break;
            std::vector<bool> read(static_cast<size_t>(n));
            for (size_t k = 0; k < read.size(); ++k) {
                // A vector<bool> packs its elements and cannot hand out a bool reference, so the
                // value passes through a local.
                bool b = false;
                r.Bool(b);
                read[k] = b;
            }
            // The same rule as for the labels: the checks are replaced as a complete set of
            // matching length or not at all.
            if (r.Whole() && static_cast<size_t>(n) == g.lblCheck.size())
                g.lblCheck = std::move(read);
        }
        StreamEndRecord(St);
    }
}

}  // namespace vialtro

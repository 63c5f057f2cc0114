// TRoad::SaveToStream and LoadFromStream: the road record with everything the
// road owns, the sight-distance block, and the slope record after it.
#include "road/road_record.h"

#include "core/log.h"
#include "core/memory_stream.h"
#include "core/road_options.h"
#include "document/block_stream.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/stream_helpers.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/record_reader.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/road_stream.h"

#include <array>
#include <cmath>

namespace vialtro {

namespace {

// The node pool of a sight curve read from a road's record.
constexpr int StoredSightPool = 128;

// The road's fields through the record reader, by the field's type.
class TRoadFields {
public:
    // The reader takes the bytes left in the open record at the moment it is built, so code that
    // lets another loader move the stream builds a fresh reader afterwards instead of keeping an
    // old one.
    explicit TRoadFields(TStream& St) : FReader(St, RecordRemaining(St)) {}
    void Value(double& v) { FReader.Double(v); }
    void Value(int32_t& v) { FReader.Int32(v); }
    void Value(bool& v) { FReader.Bool(v); }
    void Value(uint8_t& v) { FReader.Byte(v); }
    void Text(std::string& v) { FReader.Text(v); }
    void Skip(int32_t n) { FReader.Skip(n); }

private:
    TRecordReader FReader;
};

// Whether another record may follow: inside an open record while bytes
// remain, else while the stream has bytes.
bool MoreRecords(TStream& St)
{
    const int64_t inRecord = RecordRemaining(St);
    // An open record with zero bytes left ends a list even when the stream goes on, because those
    // further bytes belong to whatever follows the record.
    if (inRecord >= 0)
        return inRecord > 0;
    return St.Position() < St.Size();
}

// The order of the ten sight-distance flags.
std::array<std::unique_ptr<TRoadSightCurve>*, 10> SightCurves(TRoad& r)
{
    // Hands out the addresses of the road's own pointers, so the loader can fill them in place.
    // Position k here pairs with flag k of the stored record; reordering the entries would put
    // stored curves into the wrong fields.
    return {&r.NeededFreeSpaceL,       &r.NeededFreeSpaceR,       &r.NeededVisLengthL,       &r.NeededVisLengthR,
            &r.OrzAvailableVisLengthL, &r.OrzAvailableVisLengthR, &r.LseAvailableVisLengthL, &r.LseAvailableVisLengthR,
            &r.TtlAvailableVisLengthL, &r.TtlAvailableVisLengthR};
}

}  // namespace

// Writes one record with ten presence flags and the two ratios, then the curves that exist, one
// after another behind that record. No count or name goes with a curve: the flags alone tell the
// loader which ones follow.
void TRoad::SaveVisibility(TStream& St) const
{
    TFieldWriter w(St);
    // The list is shared with the loader and so needs a non-const road; here the pointers are only
    // read.
    auto curves = SightCurves(const_cast<TRoad&>(*this));
    StreamBeginRecord(St);
    for (auto* c : curves)
        w.Bool(c->get() != nullptr);
    w.Double(AvailToNeededRatioL);
    w.Double(AvailToNeededRatioR);
    StreamEndRecord(St);
    for (auto* c : curves)
        if (*c)
            (*c)->SaveToStream(St);
}

// Copies by writing to memory and reading back, so the copy gets its own curve objects and
// anything added to the stored form is copied too.
void TRoad::AssignVisibilityTo(TRoad& Copy) const
{
    TMemoryStream m;
    SaveVisibility(m);
    m.Seek(0, TSeekOrigin::soBeginning);
    // LoadVisibility leaves a curve alone when its flag is zero, so the copy's earlier results
    // have to go first or they would mix with the new ones.
    Copy.UncalculateVisibility();
    Copy.LoadVisibility(m);
}

// Reads what SaveVisibility wrote. When the record itself cannot be opened the block is marked
// corrupt and the road's curves and ratios stay as they were.
void TRoad::LoadVisibility(TStream& St)
{
    std::array<uint8_t, 10> flags{};
    if (StreamReadRecord(St) < 0) {
        MarkBlockCorrupt(St);
        return;
    }
    {
        TRoadFields r(St);
        for (uint8_t& f : flags)
            r.Value(f);
        r.Value(AvailToNeededRatioL);
        r.Value(AvailToNeededRatioR);
    }
    StreamEndRecord(St);
    auto curves = SightCurves(*this);
    for (size_t k = 0; k < flags.size(); ++k) {
        if (flags[k] == 0)
            continue;
        std::unique_ptr<TRoadSightCurve> curve;
        // The registered factory supplies the curve if there is one and it returns an object;
        // otherwise the kept form holds the stored data, so the curve can still be written back on
        // the next save.
        if (const auto& make = RoadServices().NewSightCurve)
            curve = make(StoredSightPool);
        if (!curve)
            curve = std::make_unique<TRoadKeptSightCurve>();
        // The curve is handed to the road before the result is tested, so a curve cut short keeps
        // what it did read. Reading then stops, since the start of the next curve is no longer
        // known.
        const bool whole = curve->LoadFromStream(St);
        *curves[k] = std::move(curve);
        if (!whole) {
            MarkBlockCorrupt(St);
            return;
        }
    }
}

// The order and width of every field here must match LoadFromStream, placeholders included.
// Vertices, lines, stations, widenings and the sight-distance block are nested in the road's open
// record; the print job and the slope record come after it is closed.
void TRoad::SaveToStream(TStream& St) const
{
    TFieldWriter w(St);
    // Taken once because it is written twice, here in the header and again with the road options,
    // and the two should agree.
    const double startKm = StartKilometer();
    StreamBeginRecord(St);
    TBoundedGrxItem::SaveToStream(St);
    // These two zeros are the 8 bytes the loader skips before Calculated.
    w.Int32(0);
    w.Int32(0);
    w.Bool(Calculated);
    w.Byte(0);
    w.AnsiText(Options.RoadDescription);
    w.Byte(0);
    w.Double(startKm);
    w.Int32(PICount());
    w.Int32(static_cast<int32_t>(ParLinesList.size()));
    // From here to the form byte the loader skips 28 bytes: one integer, two doubles and two
    // integers, 4 + 16 + 8.
    w.Int32(0);
    w.Double(0);
    w.Double(0);
    w.Int32(0);
    w.Int32(0);
    w.Byte(1);  // the vertices in their current form
    w.Int32(RoadSetID);
    w.Int32(BuildInfo.RoadBuildNo);
    w.Int32(BuildInfo.LseBuildNo);
    w.Int32(BuildInfo.SecBuildNo);
    w.Int32(0);  // padding
    w.Double(BuildInfo.RoadBuildDate);
    w.Double(BuildInfo.LseBuildDate);
    w.Double(BuildInfo.SecBuildDate);
    for (const auto& pi : PIList)
        pi->SaveToStream(St);
    SaveParLines(St);
    // The list savers write no count themselves. Vertex and line counts stand in the header, while
    // stations and widenings have theirs directly before the list.
    w.Int32(static_cast<int32_t>(DiaPlaceList.size()));
    SaveDiaPlaces(St);
    w.Bool(AutoDiaPlace);
    SaveRoadOptionsToStream(Options, startKm, St);
    w.Int32(static_cast<int32_t>(DiaplatList.size()));
    SaveDiaplats(St);
    SaveRoadPrintOptions(PrintOptions, St);
    // Only the flag goes inside the record; the print job itself is saved after the record ends,
    // ahead of the slope record, and is loaded in that same order.
    w.Bool(VisibilityPrint != nullptr);
    w.Bool(true);  // the slope record follows
    w.Double(Options.NeededVisLengthMul);
    w.Byte(0);  // structures at the end (older files)
    w.Byte(0);  // sight distance at the end (older files)
    w.Bool(!Texnika.empty());
    w.Bool(true);
    if (!Texnika.empty())
        SaveTexnika(St);
    SaveVisibility(St);
    w.Byte(0);
    w.Bool(AutoCalcEpikl);
    w.Int32(zIndex);
    w.Double(GradeOptions.Center.xi);
    w.Double(GradeOptions.Center.yi);
    w.Double(GradeOptions.Height);
    w.Byte(GradeOptions.SlopeCount);
    w.Double(GradeOptions.Direction1);
    w.Double(GradeOptions.Slope1);
    w.Double(GradeOptions.Direction2);
    w.Double(GradeOptions.Slope2);
    w.Bool(GradeOptions.RoundAbout);
    StreamEndRecord(St);
    if (VisibilityPrint)
        VisibilityPrint->Save(St);
    StreamBeginRecord(St);
    w.Double(Options.SlopeMaxSamplingStep);
    w.Double(Options.SlopeMinSamplingStep);
    w.Int32(Options.SlopeColorScaleIndex);
    StreamEndRecord(St);
}

// Reads a block in either layout. Version 1 and later nests everything in the road's record; an
// earlier block closes the record after the header, is followed by vertices and lines only, and
// leaves the remaining settings untouched.
void TRoad::LoadFromStream(TStream& St)
{
    if (StreamReadRecord(St) < 0) {
        MarkBlockCorrupt(St);
        return;
    }
    TBoundedGrxItem::LoadFromStream(St);
    ForgetStationIndex();
    const bool current = StreamBlockVersion(St) >= 1;
    double startKm = 0;
    int32_t vertexCount = 0, lineCount = 0;
    uint8_t form = 0;
    {
        TRoadFields r(St);
        r.Skip(8);
        r.Value(Calculated);
        r.Skip(1);
        r.Text(Options.RoadDescription);
        r.Skip(1);
        r.Value(startKm);
        r.Value(vertexCount);
        r.Value(lineCount);
        r.Skip(28);
        r.Value(form);
        // Cleared before the read so that an ID held from before the load is not mistaken for a
        // stored one; a negative ID makes the manager add a new road set below.
        RoadSetID = -1;
        r.Value(RoadSetID);
        r.Value(BuildInfo.RoadBuildNo);
        r.Value(BuildInfo.LseBuildNo);
        r.Value(BuildInfo.SecBuildNo);
        r.Skip(4);
        r.Value(BuildInfo.RoadBuildDate);
        r.Value(BuildInfo.LseBuildDate);
        r.Value(BuildInfo.SecBuildDate);
    }
    if (TProject* project = Project(); project && project->Manager) {
        if (RoadSetID < 0)
            RoadSetID = project->Manager->AddRoadSet(-1)->Id;
        // The start kilometre is kept in the road set, not in the road. It is set here already
        // because an earlier block returns before the options are read.
        if (TRoadSet* set = project->Manager->RoadSetById(RoadSetID))
            set->Options.StartKilometer = startKm;
    }
    if (!current)
        StreamEndRecord(St);

    // Counts are bounded by what can follow: each vertex and line is at
    // least a record's packed size.
    auto bounded = [&St](int32_t n) {
        // With 200 bytes left, a stored count of 1000 is cut to 50. A negative count becomes 0.
        // With no record open the count passes unchanged, and MoreRecords ends the loops when the
        // stream runs out.
        const int64_t left = RecordRemaining(St);
        return n < 0 ? 0 : (left >= 0 ? static_cast<int32_t>(std::min<int64_t>(n, left / 4)) : n);
    };
    vertexCount = bounded(vertexCount);
    PIList.clear();
    for (int32_t k = 0; k < vertexCount && MoreRecords(St); ++k) {
        TRoadPI* pi = NewPI(-1);
        if (form == 1) {
            pi->LoadFromStream(St);
        } else {
            pi->LoadFromOldStream(St);
            // Vertices in the old form make a road that was stored as calculated due for
            // recalculation; one stored as uncalculated is left as it is.
            if (Calculated)
                NeedRecalc = true;
        }
    }
    // A vertex that cannot be computed as stored leaves the road
    // uncalculated; its calculation names it.
    for (const auto& pi : PIList)
        if (!std::isfinite(pi->X) || !std::isfinite(pi->Y) || !IsCurveKind(pi->KorType))
            Calculated = false;
    // The bound is worked out only now, after the vertices, so it counts just the bytes they left.
    LoadParLines(St, bounded(lineCount));
    if (!current)
        return;

    int32_t stationCount = 0;
    TRoadFields(St).Value(stationCount);
    LoadDiaPlaces(St, bounded(stationCount));
    TRoadFields(St).Value(AutoDiaPlace);
    // Starts from the header's value and is passed to the options loader, whose result then
    // replaces the start kilometre set earlier.
    double optionsStartKm = startKm;
    LoadRoadOptionsFromStream(Options, optionsStartKm, St);
    if (TRoadSet* set = GetRoadSet())
        set->Options.StartKilometer = optionsStartKm;
    int32_t wideningCount = 0;
    TRoadFields(St).Value(wideningCount);
    LoadDiaplats(St, bounded(wideningCount));
    LoadRoadPrintOptions(PrintOptions, St);

    bool hasPrintJob = false, hasSlope = false, texnikaAtEnd = false, visAtEnd = false, hasTexnika = false,
         hasVis = false;
    {
        TRoadFields r(St);
        r.Value(hasPrintJob);
        r.Value(hasSlope);
        r.Value(Options.NeededVisLengthMul);
        r.Value(texnikaAtEnd);
        r.Value(visAtEnd);
        r.Value(hasTexnika);
        r.Value(hasVis);
    }
    if (hasTexnika)
        LoadTexnika(St);
    if (hasVis)
        LoadVisibility(St);
    {
        TRoadFields r(St);
        r.Skip(1);
        r.Value(AutoCalcEpikl);
        r.Value(zIndex);
        r.Value(GradeOptions.Center.xi);
        r.Value(GradeOptions.Center.yi);
        r.Value(GradeOptions.Height);
        r.Value(GradeOptions.SlopeCount);
        r.Value(GradeOptions.Direction1);
        r.Value(GradeOptions.Slope1);
        r.Value(GradeOptions.Direction2);
        r.Value(GradeOptions.Slope2);
        r.Value(GradeOptions.RoundAbout);
    }
    StreamEndRecord(St);
    if (hasPrintJob) {
        // Starts from an empty print job, and drops it again if loading fails, so that a half-read
        // job is not saved with the road later.
        VisibilityPrint.reset();
        if (!GetVisibilityPrint()->Load(St)) {
            VisibilityPrint.reset();
            MarkBlockCorrupt(St);
        }
    }
    if (!hasSlope)
        return;
    if (StreamReadRecord(St) >= 0) {
        TRoadFields r(St);
        r.Value(Options.SlopeMaxSamplingStep);
        r.Value(Options.SlopeMinSamplingStep);
        r.Value(Options.SlopeColorScaleIndex);
        StreamEndRecord(St);
    } else {
        MarkBlockCorrupt(St);
    }
    if (texnikaAtEnd)
        LoadTexnika(St);
    if (visAtEnd)
        LoadVisibility(St);
}

// ---- the lists that hang on the axis ----

void TRoad::SaveParLines(TStream& St) const
{
    for (const auto& line : ParLinesList)
        line->SaveToStream(St);
}

// Replaces the list. It may end up shorter than count, since reading stops as soon as no further
// record can follow.
void TRoad::LoadParLines(TStream& St, int32_t count)
{
    ParLinesList.clear();
    for (int32_t k = 0; k < count && MoreRecords(St); ++k)
        NewParLine(-1)->LoadFromStream(St);
}

void TRoad::SaveDiaPlaces(TStream& St) const
{
    for (const auto& d : DiaPlaceList)
        d->SaveToStream(St);
}

void TRoad::LoadDiaPlaces(TStream& St, int32_t count)
{
    DiaPlaceList.clear();
    for (int32_t k = 0; k < count && MoreRecords(St); ++k)
        NewDiaPlace()->LoadFromStream(St);
}

void TRoad::SaveDiaplats(TStream& St) const
{
    for (const auto& d : DiaplatList)
        d->SaveToStream(St);
}

// Loads all widenings first and checks their links afterwards, because a widening may name one
// that comes later in the list.
void TRoad::LoadDiaplats(TStream& St, int32_t count)
{
    DiaplatList.clear();
    for (int32_t k = 0; k < count && MoreRecords(St); ++k)
        NewDiaplat(0, -1)->LoadFromStream(St);
    // The stored chain indexes must name widenings of the list.
    const auto n = static_cast<int32_t>(DiaplatList.size());
    for (int32_t k = 0; k < n; ++k) {
        TDiaplat& d = *DiaplatList[static_cast<size_t>(k)];
        // Goes through the addresses of both fields, so a bad index is corrected in the widening
        // itself and the address tells the log which link it was.
        for (int32_t* index : {&d.StoredSlave, &d.StoredMaster}) {
            // Indexes count from 0 and -1 means no link. With 3 widenings, -1 to 2 pass, while 3
            // is reset to -1 and logged, counted from 1, as number 4 of 3.
            if (*index >= n || *index < -1) {
                LogLine("Road " + Name() + ": widening " + std::to_string(k + 1) + " names " +
                        (index == &d.StoredSlave ? "slave " : "master ") + std::to_string(*index + 1) + " of " +
                        std::to_string(n) + " widenings; the link is dropped");
                *index = -1;
            }
        }
    }
    // Must come after the check, when each stored index is either -1 or a valid place in the list.
    LinkDiaplats();
}

}  // namespace vialtro

/*
 * Turns a culvert's data into the bytes of its project-file record and back. The writer lays the
 * fields down in one fixed sequence, and the full reader walks the same sequence with a bounded
 * cursor before it checks the ranges. A reduced reader picks a few leading fields by offset for
 * records the full reader refuses. A change to the order or width of a field therefore has to be
 * made in the writer, the full reader and the reduced reader together.
 */
#include "analysis/culverts/texniko_record.h"

#include "core/codepage.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vialtro {

namespace {

// Three reals and two flag bytes, 26 in all. ReadCurve divides by this, so it has to match what
// WriteCurve puts out for a node.
constexpr size_t CurveNodeBytes = 3 * 8 + 2;
constexpr uint32_t PackedSizeMask = 0x0FFFFFFF;

class TOut {
public:
    // Appends the n low bytes of v, lowest first. Shifting keeps the result independent of the
    // machine's byte order: U(6, 4) gives 06 00 00 00.
    void U(uint64_t v, int n)
    {
        for (int k = 0; k < n; ++k)
            B.push_back(static_cast<char>((v >> (8 * k)) & 0xFF));
    }
    void I32(int32_t v) { U(static_cast<uint32_t>(v), 4); }
    void I64(int64_t v) { U(static_cast<uint64_t>(v), 8); }
    // Stores the bit pattern instead of converting the value, so a NaN that stands for an unknown
    // level comes back as NaN.
    void D(double d)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof d);
        U(bits, 8);
    }
    void V2(const vcTVector2& v) { D(v.X), D(v.Y); }
    void V3(const vcTVector3& v) { D(v.X), D(v.Y), D(v.Z); }
    std::string B;
};

// A cursor over the record's bytes. A field either comes whole or the
// record ends before it (Ended); a field cut short makes the record bad.
class TIn {
public:
    explicit TIn(std::string_view b) : S(b) {}

    bool Ended() const { return P >= S.size(); }
    bool Bad() const { return FBad; }

    // Whether a field of n bytes follows; marks the record bad when it
    // is cut short.
    bool Has(size_t n)
    {
        // An end exactly before the field returns false without setting FBad; that is how callers
        // tell a short record from a damaged one. Once FBad is set, every later field is refused
        // too.
        if (FBad || Ended())
            return false;
        if (S.size() - P < n) {
            FBad = true;
            return false;
        }
        return true;
    }
    // Makes no bounds check of its own: Has, or a count check as in ReadCurve, must already cover
    // the n bytes. The cast through uint8_t keeps a byte of 0x80 or more from being sign-extended
    // into the higher bytes of v.
    uint64_t U(int n)
    {
        uint64_t v = 0;
        for (int k = 0; k < n; ++k)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(S[P + static_cast<size_t>(k)])) << (8 * k);
        P += static_cast<size_t>(n);
        return v;
    }
    double D()
    {
        const uint64_t bits = U(8);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // Reads the fields in order while the record lasts: each one whole.
    template <class... T>
    bool Reals(T&... v)
    {
        if (!Has(8 * sizeof...(v)))
            return false;
        ((v = D()), ...);
        return true;
    }
    bool Int32(int32_t& v)
    {
        if (!Has(4))
            return false;
        v = static_cast<int32_t>(U(4));
        return true;
    }
    bool Int64(int64_t& v)
    {
        if (!Has(8))
            return false;
        v = static_cast<int64_t>(U(8));
        return true;
    }
    bool V2(vcTVector2& v) { return Reals(v.X, v.Y); }
    bool V3(vcTVector3& v) { return Reals(v.X, v.Y, v.Z); }
    // A nested record: its bytes, bounded by the record.
    bool Nested(std::string_view& inner)
    {
        if (!Has(4))
            return false;
        const uint32_t packed = static_cast<uint32_t>(U(4));
        const size_t size = packed & PackedSizeMask;
        // P already stands behind the length word, so the size is compared with the bytes that
        // follow it: a word of 196 needs 196 more bytes. Any of the upper four bits set makes the
        // record bad.
        if ((packed >> 28) != 0 || size > S.size() - P) {
            FBad = true;
            return false;
        }
        inner = S.substr(P, size);
        P += size;
        return true;
    }
    size_t Left() const { return S.size() - P; }
    // The caller has to compare n with Left() first, since P moves on by n in any case.
    std::string_view Take(size_t n)
    {
        std::string_view v = S.substr(P, n);
        P += n;
        return v;
    }

private:
    // Only a view: the bytes must outlive the cursor and the views that Nested and Take hand out.
    std::string_view S;
    size_t P = 0;
    bool FBad = false;
};

void WriteCurve(TOut& o, const std::vector<TTexnikoCurveNode>& c)
{
    o.I32(static_cast<int32_t>(c.size()));
    for (const TTexnikoCurveNode& n : c) {
        o.D(n.X), o.D(n.Y), o.D(n.Xth);
        o.U(n.Invalid ? 1 : 0, 1);
        o.U(n.Clipped ? 1 : 0, 1);
    }
}

// A curve's count and nodes, bounded by the bytes of its nested record.
bool ReadCurve(TIn& in, std::vector<TTexnikoCurveNode>& c)
{
    // Drops nodes that Data held before. When the bytes end ahead of the count, the curve stays
    // empty and the read still succeeds.
    c.clear();
    int32_t count = 0;
    if (!in.Int32(count))
        return !in.Bad();
    // Checked before the resize, so a damaged count cannot ask for a huge allocation. With 60
    // bytes left, 60 / 26 allows at most 2 nodes. The unchecked reads in the loop below rely on
    // this too.
    if (count < 0 || static_cast<uint64_t>(count) > in.Left() / CurveNodeBytes)
        return false;
    c.resize(static_cast<size_t>(count));
    for (TTexnikoCurveNode& n : c) {
        in.Reals(n.X, n.Y, n.Xth);
        n.Invalid = static_cast<uint8_t>(in.U(1) != 0);
        n.Clipped = static_cast<uint8_t>(in.U(1) != 0);
    }
    return true;
}

bool Finite(std::initializer_list<double> v)
{
    return std::all_of(v.begin(), v.end(), [](double d) { return std::isfinite(d); });
}

// Covers the design values and the selectors. The reals of the computed state are not tested,
// because NaN is a legal value there for a level or coordinate that is not known.
bool Valid(const TOrzTexnikoData& d)
{
    const TOrzTexnikoState& s = d.fState;
    return std::isfinite(d.fPhi) && d.fPhi > -90 && d.fPhi < 90 && d.fTexType >= -1 && d.fTexType <= 1 &&
           d.fFixedPoint >= 0 && d.fFixedPoint <= 3 && s.fLeftSideType >= 0 && s.fLeftSideType <= 1 &&
           s.fRightSideType >= 0 && s.fRightSideType <= 1 && s.fCalcLevel >= 0 && s.fCalcLevel <= 3 &&
           Finite({d.fKmPos, d.fHeight, d.fWidth, d.fDiameter, d.fPhi1, d.fPhi2, d.fPhi3, d.fPhi4, d.fFinalL,
                   d.fPhiL, d.fPhiR, d.fKoronidaH, d.fPlakaH, d.fKoronidaPer, d.fSxaraWidthL, d.fSxaraWidthR,
                   d.fFytika, d.fH0});
}

// The fields after the name, in order, while the record lasts.
bool ReadFields(TIn& in, TOrzTexnikoData& d)
{
    // Each chain stops at the first field it cannot read. Returning !in.Bad() then accepts a
    // record that simply ended and refuses one with a cut field.
    TOrzTexnikoState& s = d.fState;
    if (!in.Reals(d.fKmPos, d.fPhi, d.fHeight, d.fWidth, d.fDiameter) || !in.Int32(d.fTexType) ||
        !in.Reals(d.fPhi1, d.fPhi2, d.fPhi3, d.fPhi4, d.fFinalL, d.fPhiL, d.fPhiR) || !in.Int32(d.fFixedPoint) ||
        !in.Reals(d.fKoronidaH, d.fPlakaH, d.fKoronidaPer) || !in.V2(s.fCenter) || !in.Reals(s.fAxisAltitude) ||
        !in.V3(s.fBottomL) || !in.V3(s.fBottomR) || !in.V3(s.fTopL) || !in.V3(s.fTopR) || !in.Reals(s.fSlope) ||
        !in.Int64(d.fID))
        return !in.Bad();
    if (!in.Has(2))
        return !in.Bad();
    // These flags give a provisional level, the second overriding the first. The int32 at the end
    // of the record replaces it when present.
    if (in.U(1) != 0)
        s.fCalcLevel = 3;
    if (in.U(1) != 0)
        s.fCalcLevel = 1;
    double fytika2 = 0;
    if (!in.Int64(d.fLseID) || !in.Reals(s.fRightKmPos, s.fLeftKmPos) || !in.Int32(s.fLeftSideType) ||
        !in.Int32(s.fRightSideType) || !in.Reals(d.fSxaraWidthL, d.fSxaraWidthR) || !in.Reals(d.fFytika))
        return !in.Bad();
    if (!in.Reals(fytika2))
        return !in.Bad();
    // The second copy of the depth wins; a record that ends after the first keeps that one.
    d.fFytika = fytika2;
    std::string_view outline;
    if (!in.Nested(outline))
        return !in.Bad();
    {
        // The stored count is read only to step over it; 12 points of 16 bytes must follow. Unlike
        // the curves record, an empty outline record is refused.
        TIn o(outline);
        int32_t unused = 0;
        if (!o.Int32(unused) || !o.Has(12 * 16))
            return false;
        for (vcTVector2& p : s.fFront)
            o.V2(p);
        for (vcTVector2& p : s.fBack)
            o.V2(p);
    }
    std::string_view curves;
    if (!in.Nested(curves))
        return !in.Bad();
    {
        TIn c(curves);
        if (!ReadCurve(c, d.fPranes) || !ReadCurve(c, d.fGround))
            return false;
    }
    int32_t level = 0;
    if (!in.Reals(d.fH0) || !in.Int32(level))
        return !in.Bad();
    s.fCalcLevel = level;
    return true;
}

}  // namespace

std::string WriteTexnikoRecord(const TOrzTexnikoData& d)
{
    const TOrzTexnikoState& s = d.fState;
    TOut o;
    // Converted first because the length counts Windows-1253 bytes, not UTF-8 ones: a Greek letter
    // takes two bytes in UTF-8 but one here.
    const std::string name = Utf8ToCp1253(d.fName);
    o.I32(static_cast<int32_t>(name.size()));
    o.B += name;
    for (double v : {d.fKmPos, d.fPhi, d.fHeight, d.fWidth, d.fDiameter})
        o.D(v);
    o.I32(d.fTexType);
    for (double v : {d.fPhi1, d.fPhi2, d.fPhi3, d.fPhi4, d.fFinalL, d.fPhiL, d.fPhiR})
        o.D(v);
    o.I32(d.fFixedPoint);
    for (double v : {d.fKoronidaH, d.fPlakaH, d.fKoronidaPer})
        o.D(v);
    o.V2(s.fCenter);
    o.D(s.fAxisAltitude);
    o.V3(s.fBottomL), o.V3(s.fBottomR), o.V3(s.fTopL), o.V3(s.fTopR);
    o.D(s.fSlope);
    o.I64(d.fID);
    o.U(0, 2);
    o.I64(d.fLseID);
    o.D(s.fRightKmPos), o.D(s.fLeftKmPos);
    o.I32(s.fLeftSideType), o.I32(s.fRightSideType);
    o.D(d.fSxaraWidthL), o.D(d.fSxaraWidthR);
    o.D(d.fFytika), o.D(d.fFytika);
    // Built in a buffer of its own because the length goes ahead of the content: 4 + 12 * 16 = 196
    // bytes.
    TOut outline;
    outline.I32(6);
    for (const vcTVector2& p : s.fFront)
        outline.V2(p);
    for (const vcTVector2& p : s.fBack)
        outline.V2(p);
    o.U(outline.B.size(), 4);
    o.B += outline.B;
    TOut curves;
    WriteCurve(curves, d.fPranes);
    WriteCurve(curves, d.fGround);
    o.U(curves.B.size(), 4);
    o.B += curves.B;
    o.D(d.fH0);
    o.I32(s.fCalcLevel);
    // A member of a local is not moved implicitly on return, so without std::move the buffer would
    // be copied.
    return std::move(o.B);
}

// Fills Data as it goes and judges the ranges last, so a refused record may already have
// overwritten some of it. Empty input fails at the name's length.
bool ReadTexnikoRecord(std::string_view Bytes, TOrzTexnikoData& Data)
{
    TIn in(Bytes);
    int32_t n = 0;
    if (!in.Int32(n))
        return false;
    if (n < 0 || static_cast<size_t>(n) > in.Left())
        return false;
    Data.fName = Cp1253ToUtf8(in.Take(static_cast<size_t>(n)));
    return ReadFields(in, Data) && !in.Bad() && Valid(Data);
}

void PeekTexnikoRecord(std::string_view Bytes, TOrzTexnikoData& Data)
{
    Data.fState.fCalcLevel = 0;
    TIn in(Bytes);
    int32_t n = 0;
    if (!in.Int32(n) || n < 0 || static_cast<size_t>(n) > in.Left())
        return;
    Data.fName = Cp1253ToUtf8(in.Take(static_cast<size_t>(n)));
    // Read into temporaries so that each value can be judged before it replaces the one in Data.
    double v[5] = {Data.fKmPos, Data.fPhi, Data.fHeight, Data.fWidth, Data.fDiameter};
    if (!in.Reals(v[0], v[1], v[2], v[3], v[4]))
        return;
    const auto keep = [](double& field, double value) {
        if (std::isfinite(value))
            field = value;
    };
    keep(Data.fKmPos, v[0]);
    if (std::isfinite(v[1]) && v[1] > -90 && v[1] < 90)
        Data.fPhi = v[1];
    keep(Data.fHeight, v[2]);
    keep(Data.fWidth, v[3]);
    keep(Data.fDiameter, v[4]);
    int32_t type = 0;
    if (!in.Int32(type))
        return;
    if (type >= -1 && type <= 1)
        Data.fTexType = type;
    // The id after the fixed part: 7 reals, an int32, 3 reals, 16 reals.
    constexpr size_t Skip = 7 * 8 + 4 + 3 * 8 + 16 * 8;
    // Skip is 56 + 4 + 24 + 128 = 212 bytes, so 220 must be left for the id to be whole. The 16
    // reals are the centre, the axis level, four 3D points and the slope.
    if (in.Left() < Skip + 8)
        return;
    in.Take(Skip);
    int64_t id = -1;
    if (in.Int64(id))
        Data.fID = id;
}

void SaveTexnikoRecord(TStream& St, const TOrzTexnikoData& Data)
{
    const std::string bytes = WriteTexnikoRecord(Data);
    StreamBeginRecord(St);
    TFieldWriter(St).Bytes(bytes.data(), static_cast<int32_t>(bytes.size()));
    StreamEndRecord(St);
}

bool LoadTexnikoRecord(TStream& St, std::string& Bytes, TOrzTexnikoData& Data, bool& Parsed)
{
    const int32_t size = StreamReadRecord(St);
    if (size < 0)
        return false;
    Bytes.assign(static_cast<size_t>(size), '\0');
    const int32_t got = St.Read(Bytes.data(), size);
    // A short read keeps only the bytes that arrived, and a negative result counts as none; the
    // parser then judges what is there.
    Bytes.resize(static_cast<size_t>(std::max(got, 0)));
    StreamEndRecord(St);
    Parsed = ReadTexnikoRecord(Bytes, Data);
    return true;
}

}  // namespace vialtro

/*
 * Recalculates, after a road calculation, the culverts that the road's change can affect.
 * TakeTexnikaBasis copies the inputs into a snapshot, TexnikaChangeSince compares it with the one
 * the road keeps, and RecalcRoadTexnika puts the resulting change to each culvert through Reaches.
 * Inputs without a station are compared whole, and a difference there means everything changed.
 * Axis vertices and lines are compared as sequences: their common beginning and end are cut away,
 * and the middle gives station ranges and a plan box. The new snapshot replaces the kept one at
 * the end of a batch, so the next batch measures from it.
 */
#include "analysis/culverts/texniko_batch.h"

#include "analysis/culverts/orz_texniko_item.h"
#include "core/stream.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "geometry/kor_element.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace vialtro {

namespace {

// Serves as the open end of a station range and as the starting value of an empty box, whose
// minimum then lies above its maximum.
constexpr double Inf = std::numeric_limits<double>::infinity();

// How far beyond its own stations and outline a culvert reads the road:
// the ground walk reaches 70 m either side of the axis, the lines are
// crossed next to the culvert.
constexpr double StationReach = 150;
constexpr double PlanReach = 150;

// The lines a culvert reads: land take, deck and pavement edges.
constexpr std::array<int, 10> LineIds{-121, -102, -101, -52, -51, 51, 52, 101, 102, 121};
constexpr std::array<int, 3> DiagramCodes{0, -4, 4};

// The defaulted equality compares doubles by value, so a point holding a NaN differs even from its
// own copy and counts as changed at each batch.
struct TLinePoint {
    double Xth, W, X, Y, R;
    uint8_t PenUp, ID1, ID2;
    bool operator==(const TLinePoint&) const = default;
};

// Bytes written one after the other into a vector that keeps its
// capacity: the records of every vertex of a road in one buffer.
class TAppendStream final : public TStream {
public:
    // The vector is borrowed and must outlive the stream.
    explicit TAppendStream(std::vector<uint8_t>& To) : FTo(To) {}
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void* buffer, int32_t count) override
    {
        if (count <= 0)
            return 0;
        const auto* p = static_cast<const uint8_t*>(buffer);
        FTo.insert(FTo.end(), p, p + count);
        return count;
    }
    // Ignores the requested position and answers the vector's whole length, which includes the
    // vertices written before this one.
    int64_t Seek(int64_t, TSeekOrigin) override { return static_cast<int64_t>(FTo.size()); }
    void SetSize(int64_t) override {}

private:
    std::vector<uint8_t>& FTo;
};

// Begin and End are offsets, not pointers, because the shared byte vector may move its storage
// while later vertices are appended.
struct TVertex {
    size_t Begin = 0, End = 0;  // its point, kind, station and element records in the basis's bytes
    double From = 0, To = 0;    // the stations of its curve group
    double MinX = Inf, MinY = Inf, MaxX = -Inf, MaxY = -Inf;
};

// Comparing bits lets a NaN equal an identical NaN; with == such a point would make the whole road
// count as changed at each batch.
bool SameDiagramPoint(const TDiagrammaPoint& a, const TDiagrammaPoint& b)
{
    return std::memcmp(&a.X, &b.X, sizeof a.X) == 0 && std::memcmp(&a.Y, &b.Y, sizeof a.Y) == 0 &&
           std::memcmp(&a.R, &b.R, sizeof a.R) == 0 && a.pCode == b.pCode && a.I1 == b.I1 && a.I2 == b.I2 &&
           std::memcmp(&a.HorX, &b.HorX, sizeof a.HorX) == 0 && std::memcmp(&a.HorY, &b.HorY, sizeof a.HorY) == 0;
}

class TBasis final : public TRoadTexnikaBasis {
public:
    std::vector<uint8_t> VertexBytes;
    std::vector<TVertex> Vertices;
    // Slot k belongs to LineIds[k]. An empty optional means the road has no such line, which
    // differs from a line that has no points.
    std::array<std::optional<std::vector<TLinePoint>>, LineIds.size()> Lines;
    const TDiagrammata* Diagrams = nullptr;
    std::array<std::optional<std::vector<TDiagrammaPoint>>, DiagramCodes.size()> DiagramPoints;
    const TTerrain* Terrain = nullptr;
    size_t TerrainPoints = 0, TerrainTriangles = 0;
    int32_t TerrainMode = 0;
    bool TerrainPath = false;
    std::array<double, 5> Options{};
    int32_t OptionsKind = 0;
    double StartKm = 0;

    // What no station range describes: a change of any of it is a change
    // everywhere.
    bool SameEverywhere(const TBasis& o) const
    {
        // Diagrams and terrain are compared by address here, without reading through the old
        // pointers, which may no longer point to a living object.
        if (Diagrams != o.Diagrams || Terrain != o.Terrain || TerrainPoints != o.TerrainPoints ||
            TerrainTriangles != o.TerrainTriangles || TerrainMode != o.TerrainMode || TerrainPath != o.TerrainPath ||
            std::memcmp(Options.data(), o.Options.data(), sizeof Options) != 0 || OptionsKind != o.OptionsKind ||
            std::memcmp(&StartKm, &o.StartKm, sizeof StartKm) != 0)
            return false;
        for (size_t k = 0; k < DiagramPoints.size(); ++k) {
            const auto &a = DiagramPoints[k], &b = o.DiagramPoints[k];
            if (a.has_value() != b.has_value())
                return false;
            if (a && !std::equal(a->begin(), a->end(), b->begin(), b->end(), SameDiagramPoint))
                return false;
        }
        // A line that appeared or vanished counts as a change everywhere. This also lets
        // TexnikaChangeSince dereference the new line whenever the old one exists.
        for (size_t k = 0; k < Lines.size(); ++k)
            if (Lines[k].has_value() != o.Lines[k].has_value())
                return false;
        return true;
    }
};

// Skips a point with an unusable coordinate, so one bad point cannot spoil the box. If no point
// was usable the box stays inverted, which Reaches tests with minX > maxX.
void Grow(double& minX, double& minY, double& maxX, double& maxY, double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y) || x == Undefined || y == Undefined)
        return;
    minX = std::min(minX, x);
    minY = std::min(minY, y);
    maxX = std::max(maxX, x);
    maxY = std::max(maxY, y);
}

// Copies the object's raw bytes, which suits plain numbers and enums; a type holding pointers
// would compare by address.
template <class T>
void Put(TStream& St, const T& v)
{
    St.Write(&v, static_cast<int32_t>(sizeof v));
}

// Appends the vertex's bytes and derives its station span. The span starts as the vertex's own
// station, so a vertex without elements has zero length. For a vertex at 500 with elements 450 to
// 480, 480 to 520 and 520 to 550, From becomes 450 at the first element and To ends as 550 at the
// last.
TVertex VertexOf(const TRoadPI& pi, std::vector<uint8_t>& bytes)
{
    TVertex v;
    v.Begin = bytes.size();
    TAppendStream St(bytes);
    Put(St, pi.X);
    Put(St, pi.Y);
    Put(St, pi.KorType);
    Put(St, pi.KKiloPos);
    v.From = v.To = pi.KKiloPos;
    Grow(v.MinX, v.MinY, v.MaxX, v.MaxY, pi.X, pi.Y);
    for (int i = 0; i < pi.ElementCount(); ++i) {
        const TKorElement* e = pi.Element(i);
        if (!e)
            continue;
        e->SaveToStream(St);
        if (i == 0)
            v.From = e->Kilopos;
        v.To = e->EndKiloPos();
        Grow(v.MinX, v.MinY, v.MaxX, v.MaxY, e->X1, e->Y1);
        Grow(v.MinX, v.MinY, v.MaxX, v.MaxY, e->X2, e->Y2);
    }
    v.End = bytes.size();
    return v;
}

// The common beginning and end of two sequences (the end no longer than
// what the beginning leaves).
template <class T, class Eq>
void Common(const std::vector<T>& a, const std::vector<T>& b, Eq eq, size_t& head, size_t& tail)
{
    const size_t n = std::min(a.size(), b.size());
    head = 0;
    while (head < n && eq(a[head], b[head]))
        ++head;
    tail = 0;
    // Bounding the tail by what the head left keeps repeated items from being counted twice: for
    // {5,5} and {5,5,5} the head is 2 and the tail 0. For {1,2,3,4} and {1,9,4} both are 1,
    // leaving {2,3} against {9}.
    while (tail < n - head && eq(a[a.size() - 1 - tail], b[b.size() - 1 - tail]))
        ++tail;
}

// The stations and plan area of the differing middle of two vertex lists:
// from the end of the last common vertex's group at the beginning to the
// start of the first common one at the end, every vertex between (with
// those two, whose straights changed) in the box.
void AxisChange(const TBasis& wasBasis, const TBasis& nowBasis, TTexnikaChange& change)
{
    const std::vector<TVertex>& was = wasBasis.Vertices;
    const std::vector<TVertex>& now = nowBasis.Vertices;
    // The first argument must come from the old list and the second from the new, since each
    // offset is resolved in its own byte buffer. Testing the lengths first keeps memcmp inside
    // both.
    const auto same = [&](const TVertex& a, const TVertex& b) {
        return a.End - a.Begin == b.End - b.Begin &&
               std::memcmp(wasBasis.VertexBytes.data() + a.Begin, nowBasis.VertexBytes.data() + b.Begin,
                           a.End - a.Begin) == 0;
    };
    size_t head = 0, tail = 0;
    Common(was, now, same, head, tail);
    if (head == was.size() && head == now.size())
        return;
    // Takes the new stations of the unchanged neighbours. With five vertices and only number 2
    // changed, head and tail are both 2, and the range runs from now[1].To to now[3].From. A
    // vertex's bytes include its station, so a shift of all later stations leaves no common tail
    // and the range stays open to the end.
    change.AddStations(head > 0 ? now[head - 1].To : -Inf, tail > 0 ? now[now.size() - tail].From : Inf);
    for (const auto* list : {&was, &now}) {
        // Widens the middle by one common vertex on each side; in the same example the indices are
        // 1 to 3. With a tail of 0 the sum is one past the size, and min brings it back.
        const size_t from = head > 0 ? head - 1 : 0, to = std::min(list->size(), list->size() - tail + 1);
        for (size_t i = from; i < to; ++i) {
            const TVertex& v = (*list)[i];
            // A vertex without usable points has infinite corners, which AddPoint ignores.
            change.AddPoint(v.MinX, v.MinY);
            change.AddPoint(v.MaxX, v.MaxY);
        }
    }
}

// The same for a line: the segments that touch a changed point.
void LineChange(const std::vector<TLinePoint>& was, const std::vector<TLinePoint>& now, TTexnikaChange& change)
{
    size_t head = 0, tail = 0;
    Common(was, now, [](const TLinePoint& a, const TLinePoint& b) { return a == b; }, head, tail);
    if (head == was.size() && head == now.size())
        return;
    double from = Inf, to = -Inf;
    for (const auto* list : {&was, &now}) {
        // Includes the unchanged neighbours because the segments leading to them moved too. If the
        // middle point of 100, 120, 140 moves to 125, the range is 100 to 140.
        const size_t first = head > 0 ? head - 1 : 0, last = std::min(list->size(), list->size() - tail + 1);
        for (size_t i = first; i < last; ++i) {
            const TLinePoint& p = (*list)[i];
            if (std::isfinite(p.Xth) && p.Xth != Undefined) {
                from = std::min(from, p.Xth);
                to = std::max(to, p.Xth);
            }
            change.AddPoint(p.X, p.Y);
        }
    }
    // A point without a station: its stretch is not known.
    if (from > to) {
        from = -Inf;
        to = Inf;
    }
    // Without a common beginning or end the line itself may have started or stopped elsewhere, so
    // that side is left open.
    change.AddStations(head > 0 ? from : -Inf, tail > 0 ? to : Inf);
}

}  // namespace

void TTexnikaChange::AddPoint(double X, double Y)
{
    if (!std::isfinite(X) || !std::isfinite(Y) || X == Undefined || Y == Undefined)
        return;
    // Set only by a usable point; while it is false, Reaches decides by stations alone.
    HasBox = true;
    Grow(MinX, MinY, MaxX, MaxY, X, Y);
}

bool TTexnikaChange::Reaches(const TOrzTexniko& Texniko) const
{
    if (Everything || Texniko.CalcLevel() != 3)
        return true;
    // Only this class exposes the stations and outline tested below, so any other structure is
    // recalculated.
    const auto* item = dynamic_cast<const TOrzTexnikoItem*>(&Texniko);
    if (!item)
        return true;
    const TOrzTexnikoData& d = item->Data();
    const TOrzTexnikoState& s = d.fState;
    // The span covers the culvert's own station and both its ends. With 1000, 990 and 1012 it is
    // 990 to 1012, and 840 to 1162 after the reach is added, so a change starting at 1160 still
    // counts.
    double lo = d.fKmPos, hi = d.fKmPos;
    for (double at : {s.fLeftKmPos, s.fRightKmPos})
        if (std::isfinite(at) && at != Undefined) {
            lo = std::min(lo, at);
            hi = std::max(hi, at);
        }
    // A NaN in fKmPos passes through min and max and is caught here; an unknown position means
    // recalculation.
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return true;
    lo -= StationReach;
    hi += StationReach;
    for (const TRange& r : Stations)
        if (r.From <= hi && r.To >= lo)
            return true;
    if (!HasBox)
        return false;
    double minX = Inf, minY = Inf, maxX = -Inf, maxY = -Inf;
    Grow(minX, minY, maxX, maxY, s.fCenter.X, s.fCenter.Y);
    for (const vcTVector3* p : {&s.fBottomL, &s.fBottomR, &s.fTopL, &s.fTopR})
        Grow(minX, minY, maxX, maxY, p->X, p->Y);
    for (int i = 0; i < 6; ++i) {
        Grow(minX, minY, maxX, maxY, s.fFront[i].X, s.fFront[i].Y);
        Grow(minX, minY, maxX, maxY, s.fBack[i].X, s.fBack[i].Y);
    }
    // No usable outline point: the plan test could not find an overlap, so the culvert is
    // recalculated.
    if (minX > maxX)
        return true;
    // Two rectangles meet when they overlap on both axes; the culvert's is widened by PlanReach
    // and touching edges count.
    return minX - PlanReach <= MaxX && maxX + PlanReach >= MinX && minY - PlanReach <= MaxY &&
           maxY + PlanReach >= MinY;
}

std::unique_ptr<TRoadTexnikaBasis> TakeTexnikaBasis(const TRoad& Road)
{
    auto b = std::make_unique<TBasis>();
    b->Vertices.reserve(Road.PIList.size());
    // Only an estimate of the bytes per vertex; a larger vertex makes the vector grow.
    b->VertexBytes.reserve(Road.PIList.size() * 1024);
    for (const auto& pi : Road.PIList)
        b->Vertices.push_back(VertexOf(*pi, b->VertexBytes));
    for (size_t k = 0; k < LineIds.size(); ++k) {
        const TParLine* line = Road.ParLineByID(LineIds[k]);
        if (!line)
            continue;
        // Created even when the line turns out to have no points, so that its presence is
        // recorded.
        auto& points = b->Lines[k].emplace();
        points.reserve(line->ParPoints.size());
        for (const auto& p : line->ParPoints)
            if (p)
                points.push_back({p->_Xth, p->_W, p->_X, p->_Y, p->_R, p->_PenUp, p->_ID1, p->_ID2});
    }
    b->Diagrams = RoadDiagrams(Road);
    for (size_t k = 0; k < DiagramCodes.size(); ++k)
        if (const TDiagramma* d = b->Diagrams ? b->Diagrams->DiagrammaByCode(DiagramCodes[k]) : nullptr)
            b->DiagramPoints[k] = d->Points();
    if (const TTerrain* t = CurrentTerrainOf(&Road)) {
        b->Terrain = t;
        b->TerrainPoints = t->PointList.size();
        b->TerrainTriangles = t->TriangleList.size();
        b->TerrainMode = t->TerrainMode;
        b->TerrainPath = t->Path != nullptr;
    }
    const TRoadOptions& o = Road.Options;
    b->Options = {o.EpErismaLeft, o.EpErismaRight, o.EpiklDiff, o.EpiklOuterCurve, 0};
    b->OptionsKind = o.EpiklErismaType;
    b->StartKm = Road.StartKilometer();
    return b;
}

TTexnikaChange TexnikaChangeSince(const TRoadTexnikaBasis* Was, const TRoadTexnikaBasis& Now)
{
    TTexnikaChange change;
    const auto* was = dynamic_cast<const TBasis*>(Was);
    const auto* now = dynamic_cast<const TBasis*>(&Now);
    // A null Was casts to null and ends here, so the first batch of a road calculates every
    // culvert.
    if (!was || !now || !was->SameEverywhere(*now)) {
        change.Everything = true;
        return change;
    }
    AxisChange(*was, *now, change);
    for (size_t k = 0; k < LineIds.size(); ++k)
        if (was->Lines[k])
            LineChange(*was->Lines[k], *now->Lines[k], change);
    return change;
}

void RecalcRoadTexnika(TRoad& Road, bool Full)
{
    Road.ResetPranhForTexnika();
    // Taken after the reset and before the closing fix at every batch, so that two snapshots hold
    // the lines in the same state and the cuts at the culverts do not pass for road changes.
    std::unique_ptr<TRoadTexnikaBasis> now = TakeTexnikaBasis(Road);
    TTexnikaChange change = Full ? TTexnikaChange{} : TexnikaChangeSince(Road.TexnikaBasis.get(), *now);
    if (Full)
        change.Everything = true;
    // A culvert's calculation does not change the list; walk a copy anyway.
    std::vector<TOrzTexniko*> structures;
    structures.reserve(Road.Texnika.size());
    for (const auto& t : Road.Texnika)
        structures.push_back(t.get());
    // Held while the culverts are calculated and dropped before FixPranhForTexnika, so that the
    // lines are cut once for the whole batch.
    Road.fSkipPranhCut = true;
    for (TOrzTexniko* t : structures) {
        if (!change.Reaches(*t))
            continue;
        auto* item = dynamic_cast<TOrzTexnikoItem*>(t);
        if (TTexnikoCalculator* c = item ? item->Calc() : nullptr)
            c->CalcInBracket();
        else
            t->Calculator().CalcTexnikoAuto();
    }
    Road.fSkipPranhCut = false;
    // Replaced only after the loop, since the change was measured against the old basis.
    Road.TexnikaBasis = std::move(now);
    Road.FixPranhForTexnika();
}

}  // namespace vialtro

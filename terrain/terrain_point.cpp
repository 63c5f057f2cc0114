/*
 * Implements the edits of a terrain point, its access to the terrain's side tables, and the walks
 * over the triangles around it. Setters store the value and then mark the terrain's streams as
 * outdated; a plan move first takes the point out of the point tree. The walks start at the
 * triangle recorded for the point and step across edges, collecting results in the terrain's
 * scratch list with visited marks. SwapWith builds on these walks and on ReplacePOBLinks to
 * renumber two points, and all of them find their data through Index, which must match the point's
 * place in PointList.
 */
#include "terrain/terrain_point.h"

#include "terrain/terrain.h"

#include <cmath>
#include <numbers>

namespace vialtro {

// For a point at (10, 20) and a position (13, 24) the result is 4, where the Euclidean distance
// would be 5.
double TTerrainPoint::DistFromItem(double xi, double yi) const
{
    return std::max(std::fabs(xi - FX), std::fabs(yi - FY));
}

void TTerrainPoint::SetName(TTerrain& T, const std::string& AName)
{
    FName = AName;
    T.Change();
    T.InvalidateStreams();
    T.SetLimitsInvalidated(true);
}

namespace {

// Stores a coordinate that differs: out of the point tree first when it is a
// plan coordinate, then the change marks.
void SetCoordinate(TTerrain& T, int32_t index, double& field, double value, bool plan)
{
    if (value == field)
        return;
    // Must come before the store: the tree files the point by its plan position, so it has to
    // leave while the old coordinate is still in place.
    if (plan)
        T.InvalidatePoint(index, false);
    field = value;
    T.Change();
    T.InvalidateStreams();
    T.SetLimitsInvalidated(true);
}

}  // namespace

void TTerrainPoint::SetX(TTerrain& T, double aX) { SetCoordinate(T, Index, FX, aX, true); }

void TTerrainPoint::SetY(TTerrain& T, double aY) { SetCoordinate(T, Index, FY, aY, true); }

void TTerrainPoint::SetZ(TTerrain& T, double aZ) { SetCoordinate(T, Index, FZ, aZ, false); }

void TTerrainPoint::SetColor(TTerrain& T, uint32_t AColor)
{
    FColor = AColor;
    T.Change();
    T.InvalidateStreams();
}

// Either layer may be null. Setting the same layer again lowers and raises its count, which leaves
// it unchanged.
void TTerrainPoint::DoSetLayer(TTerrainLayer* ALayer)
{
    if (FLayer)
        FLayer->PointCount--;
    FLayer = ALayer;
    if (FLayer)
        FLayer->PointCount++;
}

void TTerrainPoint::SetLayer(TTerrain& T, TTerrainLayer* ALayer)
{
    DoSetLayer(ALayer);
    T.Change();
    T.InvalidateStreams();
}

void TTerrainPoint::SetLayer(TTerrain& T, const std::string& ALayerName)
{
    if (TTerrainLayer* layer = T.GetLayer(ALayerName))
        SetLayer(T, layer);
}

// Only adds to the new layer's count. Calling it for a point that is already counted would count
// that point twice.
void TTerrainPoint::FixLayer(TTerrainLayer* ALayer)
{
    FLayer = ALayer;
    if (FLayer)
        FLayer->PointCount++;
}

void TTerrainPoint::Translate(TTerrain& T, double OffsetX, double OffsetY, double OffsetZ)
{
    // One removal from the tree covers both plan offsets, and it happens while FX and FY still
    // hold the old position.
    T.InvalidatePoint(Index, false);
    FX += OffsetX;
    FY += OffsetY;
    FZ += OffsetZ;
    T.InvalidateStreams();
}

void TTerrainPoint::Rotate(TTerrain& T, double XOff, double YOff, double aAngle)
{
    const double a = aAngle * std::numbers::pi / 180.0;
    const double dx = FX - XOff, dy = FY - YOff;
    // Both results are computed before either is stored, since SetX changes FX. Turning (3, 1) by
    // 90 degrees about (1, 1) has dx = 2 and dy = 0 and gives (1, 3), up to rounding.
    const double x = XOff + dx * std::cos(a) - dy * std::sin(a);
    const double y = YOff + dx * std::sin(a) + dy * std::cos(a);
    SetX(T, x);
    SetY(T, y);
}

// ---- side tables ----

int32_t TTerrainPoint::GetPOBLine(const TTerrain& T) const
{
    return Index >= 0 && Index < static_cast<int32_t>(T.PointPOBData.size())
               ? T.PointPOBData[static_cast<size_t>(Index)].Line
               : -1;
}

int32_t TTerrainPoint::GetPOBSegment(const TTerrain& T) const
{
    return Index >= 0 && Index < static_cast<int32_t>(T.PointPOBData.size())
               ? T.PointPOBData[static_cast<size_t>(Index)].Segment
               : -1;
}

void TTerrainPoint::SetPOBLine(TTerrain& T, int32_t Value)
{
    if (Index >= 0 && Index < static_cast<int32_t>(T.PointPOBData.size()))
        T.PointPOBData[static_cast<size_t>(Index)].Line = Value;
}

void TTerrainPoint::SetPOBSegment(TTerrain& T, int32_t Value)
{
    if (Index >= 0 && Index < static_cast<int32_t>(T.PointPOBData.size()))
        T.PointPOBData[static_cast<size_t>(Index)].Segment = Value;
}

// Answers -1 both when the table is absent and when it has no entry for this point; callers treat
// the two alike.
int32_t TTerrainPoint::GetTriangle(const TTerrain& T) const
{
    if (!T.PointTriangleData)
        return -1;
    const TTerrainPointTriangleData* d = T.PointTriangleData->Items(Index);
    return d ? d->Triangle : -1;
}

void TTerrainPoint::SetTriangle(TTerrain& T, int32_t Value)
{
    if (!T.PointTriangleData)
        return;
    if (TTerrainPointTriangleData* d = T.PointTriangleData->Items(Index))
        d->Triangle = Value;
}

float TTerrainPoint::GetIntensityE(const TTerrain& T) const
{
    const TTerrainPointShadingData* d = T.PointShading(Index);
    return d ? d->IntensityE : 0;
}

void TTerrainPoint::SetIntensityE(TTerrain& T, float Value)
{
    // Writing goes through a different accessor than reading, because the shading table may not
    // exist before the first write.
    if (TTerrainPointShadingData* d = T.PointShadingForWrite(Index))
        d->IntensityE = Value;
}

TVector3pack TTerrainPoint::GetNormalE(const TTerrain& T) const
{
    const TTerrainPointShadingData* d = T.PointShading(Index);
    return d ? d->NormalE : TVector3pack{};
}

void TTerrainPoint::SetNormalE(TTerrain& T, const TVector3pack& Value)
{
    if (TTerrainPointShadingData* d = T.PointShadingForWrite(Index))
        d->NormalE = Value;
}

// Returns a pointer into the terrain's table, or null. It must not be kept past
// CreateTextLabelData(false), which destroys the table.
TTerrainPointTextData* TTerrainPoint::TextLabelData(TTerrain& T) const
{
    return T.PointTextLabelData ? T.PointTextLabelData->Items(Index) : nullptr;
}

// ---- walks ----

namespace {

// The vertex slot of point P in triangle t, -1 when t does not use it.
int32_t SlotOf(const TTerrainTriangle& t, int32_t P)
{
    for (int32_t k = 0; k < 3; ++k)
        if (t.Points[static_cast<size_t>(k)] == P)
            return k;
    return -1;
}

// The triangles across the edges P-next and P-previous of triangle t at P.
void FanNeighbours(const TTerrain& T, int32_t t, int32_t P, int32_t& B1, int32_t& B2)
{
    const TTerrainTriangle& tri = T.TriangleList[static_cast<size_t>(t)];
    const int32_t k = SlotOf(tri, P);
    if (k < 0)
        throw ETerrainStructureInvalid();
    const int32_t P2 = tri.Points[static_cast<size_t>((k + 1) % 3)];
    const int32_t P3 = tri.Points[static_cast<size_t>((k + 2) % 3)];
    int32_t E, S;
    T.GetEdge(P, P2, t, E, B1, S);
    T.GetEdge(P, P3, t, E, B2, S);
}

}  // namespace

// Relies on the visited marks being clear at the start, as a marked triangle is not appended.
// Calling it for two points in turn therefore lists a triangle that they share only once.
void TTerrainPoint::GetTriangleList(TTerrain& T) const
{
    const int32_t P = Index;
    int32_t tri = GetTriangle(T);
    if (tri < 0)
        return;
    for (;;) {
        const int32_t start = tri;
        int32_t direction = 0;
        int32_t current = tri;
        bool closed = false;
        // Direction 0 steps through B1 until the boundary, then direction 1 starts over and steps
        // through B2. In an open fan 7-8-9 started at 8, the first walk may list 8 and 9 and the
        // second then adds 7; triangle 8 is passed twice but its mark keeps it from being listed
        // again.
        while (direction < 2) {
            TTerrainTriangle& c = T.TriangleList.at(static_cast<size_t>(current));
            if (!c.Flags.GetVisited()) {
                c.Flags.SetVisited(true);
                T.InsertItem(current);
            }
            int32_t B1, B2;
            FanNeighbours(T, current, P, B1, B2);
            int32_t next = direction == 0 ? B1 : B2;
            // Arriving back at the start means a full ring, so the walk in the other direction is
            // not needed.
            if (next == start) {
                closed = true;
                break;
            }
            if (next == -1) {
                next = start;
                ++direction;
            }
            current = next;
        }
        if (closed)
            return;
        // Both walks ended at a boundary: the first unvisited triangle of the
        // point, in index order, starts the next fan.
        const int32_t* fan;
        int32_t n;
        T.PointFan(P, fan, n);
        int32_t found = -1;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t t = fan[i];
            if ((found < 0 || t < found) && !T.TriangleList[static_cast<size_t>(t)].Flags.GetVisited())
                found = t;
        }
        if (found < 0)
            return;
        tri = found;
    }
}

// Prefers the neighbour across the next edge, then the one across the previous edge. Without
// either, it takes the lowest-numbered other triangle that uses the point, or -1 when there is
// none.
void TTerrainPoint::GetNextTriangle(TTerrain& T) const
{
    const int32_t P = Index;
    const int32_t t = GetTriangle(T);
    if (t < 0)
        return;
    int32_t B1, B2;
    FanNeighbours(T, t, P, B1, B2);
    int32_t next;
    if (B1 == -1 && B2 == -1) {
        const int32_t* fan;
        int32_t n;
        T.PointFan(P, fan, n);
        next = -1;
        for (int32_t i = 0; i < n; ++i)
            if (fan[i] != t && (next < 0 || fan[i] < next))
                next = fan[i];
    } else {
        next = B1 != -1 ? B1 : B2;
    }
    // The method is const, so it writes through the list entry instead of through this object.
    T.PointList[static_cast<size_t>(P)].SetTriangle(T, next);
}

// Looks up the point's line and segment by its current Index, whatever Index1 and Index2 are, so
// it must run before Index changes.
void TTerrainPoint::ReplacePOBLinks(TTerrain& T, int32_t Index1, int32_t Index2) const
{
    const int32_t line = GetPOBLine(T);
    if (line == -1)
        return;
    auto replaceAll = [&](TTerrainLine& l) {
        for (int32_t& p : l.POBPointList)
            if (p == Index1)
                p = Index2;
    };
    // A value of -2 means several lines, and the table does not say which, so all lines are
    // searched. A segment of -2 likewise means several places within the one line.
    if (line == -2) {
        for (TTerrainLine& l : T.POBList)
            replaceAll(l);
        return;
    }
    if (line < 0 || line >= T.POBCount())
        return;
    TTerrainLine& l = T.POBList[static_cast<size_t>(line)];
    const int32_t seg = GetPOBSegment(T);
    if (seg == -2)
        replaceAll(l);
    else if (seg >= 0 && seg < l.Count())
        l.POBPointList[static_cast<size_t>(seg)] = Index2;
}

void TTerrainPoint::SwapWith(TTerrain& T, int32_t AIndex)
{
    const int32_t I = Index;
    const int32_t A = AIndex;
    if (I == A)
        return;
    // The triangles' points change below: the edges are made first.
    T.EnsureTriangleEdges();
    TTerrainPoint& Q = T.PointList.at(static_cast<size_t>(A));
    // 1. Lines, through tagged indexes so that no replacement collides.
    ReplacePOBLinks(T, I, A | TerrainIndexTag);
    Q.ReplacePOBLinks(T, A, I | TerrainIndexTag);
    ReplacePOBLinks(T, A | TerrainIndexTag, A);
    Q.ReplacePOBLinks(T, I | TerrainIndexTag, I);
    // 2. The triangles around both points.
    T.ClearList();
    // Collected while Index and the triangles still hold the old numbers, because the walks depend
    // on both.
    GetTriangleList(T);
    Q.GetTriangleList(T);
    auto replace = [](int32_t& v, int32_t from, int32_t to) {
        if (v == from)
            v = to;
    };
    // 3. Tag: A -> I|tag, then I -> A|tag, in triangles and their edges.
    for (int32_t k = 0; k < T.gItemCount; ++k) {
        TTerrainTriangle& t = T.TriangleList[static_cast<size_t>(T.gItem[static_cast<size_t>(k)])];
        // Clears the mark set by the walk, so that later walks find these triangles unvisited.
        t.Flags.SetVisited(false);
        for (int32_t& p : t.Points) {
            replace(p, A, I | TerrainIndexTag);
            replace(p, I, A | TerrainIndexTag);
        }
        for (int32_t e : T.LinesOf(t)) {
            if (e < 0 || e >= T.TriangleLineCount())
                continue;
            // An edge shared by two listed triangles is reached twice. The second time its ends
            // already carry the tag and match neither A nor I, so nothing is changed back.
            for (int32_t& p : T.TriangleEdges()[static_cast<size_t>(e)].Points) {
                replace(p, A, I | TerrainIndexTag);
                replace(p, I, A | TerrainIndexTag);
            }
        }
    }
    // 4. Untag.
    for (int32_t k = 0; k < T.gItemCount; ++k) {
        TTerrainTriangle& t = T.TriangleList[static_cast<size_t>(T.gItem[static_cast<size_t>(k)])];
        for (int32_t& p : t.Points)
            if (p >= 0)
                p &= ~TerrainIndexTag;
        for (int32_t e : T.LinesOf(t)) {
            if (e < 0 || e >= T.TriangleLineCount())
                continue;
            for (int32_t& p : T.TriangleEdges()[static_cast<size_t>(e)].Points)
                if (p >= 0)
                    p &= ~TerrainIndexTag;
        }
    }
    // 5. The list entries, their side tables, fans and trees.
    Q.Index = I;
    Index = A;
    T.ExchangePoints(I, A);
}

}  // namespace vialtro

/*
 * Edits the vertex list of a terrain line and keeps the terrain's per-point records (Line,
 * Segment) in step with it. In a record -1 means no line and -2 means several. Adding a vertex
 * writes its record, removing one renumbers the records behind it, and swapping two lines resets
 * theirs to -2. An entry may hold the split marker instead of a point, which is why records are
 * reached through a range check.
 */
#include "terrain/terrain_line.h"

#include "terrain/terrain.h"

#include "core/error.h"

#include <algorithm>
#include <string>

namespace vialtro {

uint32_t TerrainLineDefaultColor(int32_t POBType) { return POBType == pobBreakline ? 0xFF0000u : 0x00FF00u; }

namespace {

TTerrainPointPOBdata* Link(TTerrain& T, int32_t p)
{
    return p >= 0 && p < T.PointCount() ? &T.PointPOBData[static_cast<size_t>(p)] : nullptr;
}

}  // namespace

// With 4 entries, -1 gives entry 3 and -3 gives entry 1, while -4 throws: the first entry is
// reachable as 0 alone. An empty line throws for any index.
int32_t TTerrainLine::GetPoint(int32_t Index) const
{
    const int32_t n = Count();
    if (Index >= 0 && Index < n)
        return POBPointList[static_cast<size_t>(Index)];
    if (Index < 0 && Index > -n)
        return POBPointList[static_cast<size_t>(n + Index)];
    throw EVialtroError("TTerrainLine.GetPointIndex: Index " + std::to_string(Index) + " outside range");
}

void TTerrainLine::NewPoint(TTerrain& T, int32_t PointIndex) { NewPoint(T, Count(), PointIndex); }

void TTerrainLine::NewPoint(TTerrain& T, int32_t AIndex, int32_t PointIndex)
{
    AIndex = std::clamp(AIndex, 0, Count());
    POBPointList.insert(POBPointList.begin() + AIndex, PointIndex);
    if (PointIndex >= 0 && PointIndex < T.PointCount())
        ExpandLimits(T, T.PointList[static_cast<size_t>(PointIndex)].FX, T.PointList[static_cast<size_t>(PointIndex)].FY);
    if (TTerrainPointPOBdata* d = Link(T, PointIndex)) {
        if (d->Line == -1) {
            d->Line = Index;
            d->Segment = AIndex;
        } else if (d->Line != -2) {
            if (d->Line != Index)
                d->Line = -2;
            d->Segment = -2;
        }
    }
    T.InvalidateStreams();
}

void TTerrainLine::RemovePoint(TTerrain& T, int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    const int32_t P = POBPointList[static_cast<size_t>(AIndex)];
    if (TTerrainPointPOBdata* d = Link(T, P); d && d->Line == Index) {
        if (d->Segment == AIndex) {
            *d = TTerrainPointPOBdata{};
        } else {
            // With the point at positions 1 and 4, removing 1 finds the other at 4 and records 3,
            // its place after the erase below. Two or more survivors leave no single position,
            // hence -2.
            int32_t found = 0;
            for (int32_t k = 0; k < Count(); ++k)
                if (k != AIndex && POBPointList[static_cast<size_t>(k)] == P) {
                    d->Segment = k > AIndex ? k - 1 : k;
                    ++found;
                }
            if (found > 1)
                d->Segment = -2;
        }
    }
    POBPointList.erase(POBPointList.begin() + AIndex);
    // Entries behind the gap have moved down by one. Comparing with the old position k + 1 leaves
    // -2 and a Segment already corrected above untouched.
    for (int32_t k = AIndex; k < Count(); ++k)
        if (TTerrainPointPOBdata* d = Link(T, POBPointList[static_cast<size_t>(k)]);
            d && d->Line == Index && d->Segment == k + 1)
            d->Segment = k;
    T.InvalidateStreams();
}

void TTerrainLine::DeletePoint(TTerrain& T, int32_t AIndex)
{
    if (AIndex < 0 || AIndex >= Count())
        return;
    // The slot stays, so the positions recorded for the vertices behind it remain right.
    if (FPOBType == pobBreakline) {
        POBPointList[static_cast<size_t>(AIndex)] = TerrainLineSplitMarker;
        T.InvalidateStreams();
    } else {
        RemovePoint(T, AIndex);
    }
}

bool TTerrainLine::ValidatePoint(const TTerrain& T, int32_t P) const
{
    if (P < 0 || P >= T.PointCount())
        return false;
    if (FPOBType == pobBreakline)
        return T.PointList[static_cast<size_t>(P)].GetEnabled();
    const int32_t line = T.PointPOBData[static_cast<size_t>(P)].Line;
    if (line == -1)
        return true;
    // The record does not tell which lines these are, so the closed lines' entries are searched.
    if (line == -2) {
        for (const TTerrainLine& l : T.POBList)
            if (l.Closed() && std::find(l.POBPointList.begin(), l.POBPointList.end(), P) != l.POBPointList.end())
                return false;
        return true;
    }
    return line >= 0 && line < T.POBCount() && !T.POBList[static_cast<size_t>(line)].Closed();
}

void TTerrainLine::ReplacePointLinks(TTerrain& T, int32_t, int32_t) const
{
    for (int32_t p : POBPointList)
        if (TTerrainPointPOBdata* d = Link(T, p))
            *d = TTerrainPointPOBdata{-2, -2};
}

void TTerrainLine::SwapWith(TTerrain& T, int32_t AIndex)
{
    const int32_t I = Index;
    if (I == AIndex)
        return;
    TTerrainLine& V = T.POBList.at(static_cast<size_t>(AIndex));
    ReplacePointLinks(T, I, AIndex);
    V.ReplacePointLinks(T, AIndex, I);
    V.Index = I;
    Index = AIndex;
    std::swap(T.POBList[static_cast<size_t>(I)], T.POBList[static_cast<size_t>(AIndex)]);
}

void TTerrainLine::DeleteItem(TTerrain& T)
{
    T.InvalidateStreams();
    const int32_t last = T.POBCount() - 1;
    if (Index < 0 || Index > last)
        return;
    T.POBList[static_cast<size_t>(Index)].SwapWith(T, last);
    T.POBList.pop_back();
}

void TTerrainLine::SetLType(TTerrain& T, int32_t Value)
{
    FLType = Value;
    T.Change();
    T.InvalidateStreams();
}

void TTerrainLine::SetLTypeFactor(TTerrain& T, double Value)
{
    FLTypeFactor = Value;
    T.Change();
    T.InvalidateStreams();
}

void TTerrainLine::SetLTypeInvert(TTerrain& T, bool Value)
{
    FLTypeInvert = Value;
    T.Change();
    T.InvalidateStreams();
}

}  // namespace vialtro

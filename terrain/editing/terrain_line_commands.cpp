/*
 * Carries out edits on whole terrain lines and their vertices, and converts between terrain lines
 * and drawing lines. Commands that replace lines read the sources first, make the new lines next
 * and delete the old ones last through DeleteLines, because indexes hold only until the deletion
 * pass. NewLineOf makes the terrain lines for the splitting and the conversion commands. The
 * terrain is the shared state, and its links between points, lines and triangles are rebuilt after
 * the edits that need it.
 */
#include "terrain/editing/terrain_line_commands.h"

#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

bool ValidLine(const TTerrain& T, int32_t L) { return L >= 0 && L < T.POBCount(); }

// The lines marked and the deletion pass run: indexes of other lines may change.
void DeleteLines(TTerrain& T, const std::vector<int32_t>& Lines)
{
    // All lines are marked before the single pass runs, so each index in the list still names the
    // line the caller meant. An index given twice just sets the same flag again.
    for (int32_t l : Lines)
        if (ValidLine(T, l))
            T.GetLine(l).Flags.SetDeleted(true);
    T.PerformDelete();
    T.InvalidateStreams();
    T.Change();
}

// Keeps the index rather than a reference and looks the line up for each point. The answered index
// holds until the next deletion pass.
int32_t NewLineOf(TTerrain& T, int32_t Kind, const std::vector<int32_t>& Points)
{
    const int32_t made = T.NewLine(Kind).Index;
    for (int32_t p : Points) T.GetLine(made).NewPoint(T, T.GetLine(made).Count(), p);
    return made;
}

}  // namespace

void SplitTerrainLines(TTerrain& Terrain, const std::vector<int32_t>& Lines)
{
    // The lines read before any is made: NewLine may move the list.
    std::vector<std::pair<int32_t, std::vector<int32_t>>> sources;
    for (int32_t l : Lines)
        if (ValidLine(Terrain, l))
            sources.emplace_back(Terrain.GetLine(l).FPOBType, Terrain.GetLine(l).POBPointList);
    // The points 3, 8, 5 give the breaklines 3-8 and 8-5, whatever the source's kind. A source
    // with fewer than two points gives none.
    for (const auto& [kind, pts] : sources)
        for (size_t k = 0; k + 1 < pts.size(); ++k)
            NewLineOf(Terrain, pobBreakline, {pts[k], pts[k + 1]});
    // The old indexes are used once more here, after the new lines were made, so NewLine must
    // leave existing lines at their places in the list.
    DeleteLines(Terrain, Lines);
    Terrain.LinkPointsToLines();
}

void SplitTerrainLineAtPoint(TTerrain& Terrain, int32_t Line, int32_t V)
{
    if (!ValidLine(Terrain, Line))
        return;
    // A copy, because the first new line may move the list while the second half is still to be
    // read.
    const TTerrainLine source = Terrain.GetLine(Line);
    if (source.FPOBType != pobBreakline || V <= 0 || V >= source.Count() - 1)
        return;
    const std::vector<int32_t>& p = source.POBPointList;
    // The end iterator is exclusive, hence V + 1. With five vertices and V = 2 the halves are
    // vertices 0..2 and 2..4, and the point at V belongs to both.
    NewLineOf(Terrain, source.FPOBType, std::vector<int32_t>(p.begin(), p.begin() + V + 1));
    NewLineOf(Terrain, source.FPOBType, std::vector<int32_t>(p.begin() + V, p.end()));
    DeleteLines(Terrain, {Line});
    Terrain.LinkPointsToLines();
}

// False stands both for refused input and for a line that lives on; only true tells the caller
// that the index no longer names this line.
bool RemoveTerrainLineVertex(TTerrain& Terrain, int32_t Line, int32_t& V)
{
    if (!ValidLine(Terrain, Line))
        return false;
    TTerrainLine& l = Terrain.GetLine(Line);
    if (V < 0 || V >= l.Count())
        return false;
    l.RemovePoint(Terrain, V);
    // V then names the vertex that followed the removed one. With four vertices, V = 1 stays 1,
    // while V = 3 meets the new count 3 and becomes 2.
    if (V == l.Count())
        --V;
    if (l.Count() < l.MinimumCount()) {
        DeleteLines(Terrain, {Line});
        Terrain.LinkPointsToLines();
        return true;
    }
    Terrain.LinkPointsToLines();
    Terrain.InvalidateStreams();
    Terrain.Change();
    return false;
}

void DeleteTerrainLinePoint(TTerrain& Terrain, int32_t Line, int32_t V)
{
    if (!ValidLine(Terrain, Line))
        return;
    const TTerrainLine& l = Terrain.GetLine(Line);
    if (V < 0 || V >= l.Count())
        return;
    // The vertex position is turned into a point index here, because the deletion acts on the
    // point itself and not just on this line's vertex.
    const int32_t p = l.POBPointList[static_cast<size_t>(V)];
    if (p < 0 || p >= Terrain.PointCount())
        return;
    Terrain.PointList[static_cast<size_t>(p)].DeleteItem();
    Terrain.PerformDelete();
    Terrain.InvalidateStreams();
    Terrain.Change();
}

// Invalid indexes are skipped, so the answer can be shorter than Lines and its positions need not
// match.
std::vector<TDrawingLine*> TerrainLinesToDrawingLines(TTerrain& Terrain, const std::vector<int32_t>& Lines,
                                                      TDrawingLayer& Layer)
{
    std::vector<TDrawingLine*> made;
    for (int32_t li : Lines) {
        if (!ValidLine(Terrain, li))
            continue;
        const TTerrainLine& l = Terrain.GetLine(li);
        TDrawingLine* d = Layer.NewLine();
        d->SetLType(l.FLType);
        d->SetLTypeFactor(l.FLTypeFactor);
        d->SetLTypeInvert(l.FLTypeInvert);
        auto add = [&](int32_t p) {
            if (p >= 0 && p < Terrain.PointCount()) {
                const TTerrainPoint& q = Terrain.PointList[static_cast<size_t>(p)];
                d->AddPoint(-1, q.FX, q.FY, q.FZ, false);
            }
        };
        for (int32_t p : l.POBPointList) add(p);
        // A closed terrain line does not store its closing vertex. The points 2, 6, 9 become a
        // drawing line through 2, 6, 9, 2.
        if (l.Closed() && !l.POBPointList.empty())
            add(l.POBPointList.front());
        made.push_back(d);
    }
    DeleteLines(Terrain, Lines);
    Terrain.LinkPointsToLines();
    return made;
}

int32_t FitFreePointsToTerrain(TTerrain& Terrain, const std::vector<int32_t>& Points)
{
    int32_t changed = 0;
    // The links are needed by GetTriangle in the loop and are made only when there are none yet.
    if (!Terrain.PointTriangleData)
        Terrain.LinkPointsToTriangles();
    for (int32_t p : Points) {
        if (p < 0 || p >= Terrain.PointCount())
            continue;
        TTerrainPoint& q = Terrain.PointList[static_cast<size_t>(p)];
        // A point of the network keeps its height. The recorded triangle
        // counts only when it has the point for a corner: a point added
        // after the links were made reads a triangle it has nothing to do
        // with.
        const int32_t tr = q.GetTriangle(Terrain);
        if (tr >= 0 && tr < Terrain.TriangleCount()) {
            const auto& corners = Terrain.TriangleList[static_cast<size_t>(tr)].Points;
            if (std::find(corners.begin(), corners.end(), p) != corners.end())
                continue;
        }
        double z;
        // Outside the network the point keeps its height and is not counted. A height equal to the
        // old one does count.
        if (Terrain.GetZFromXY(q.FX, q.FY, z)) {
            q.SetZ(Terrain, z);
            ++changed;
        }
    }
    Terrain.InvalidateStreams();
    return changed;
}

TDrawingLinesToTerrain DrawingLinesToTerrain(TTerrain& Terrain, const std::vector<TDrawingLine*>& Lines,
                                             int32_t LineKind, bool AddMissingPoints, bool CreateLine)
{
    TDrawingLinesToTerrain r;
    if (Terrain.TerrainMode == 1)
        return r;
    // The first point in index order within 0.001 of a place.
    auto find = [&](double x, double y) {
        // PointCount is read afresh in each search, so a point added for one vertex is found by
        // later ones, and drawing lines that meet at a new place share one terrain point. The
        // tolerance is a square: with a point at X = 10, 10.0005 matches and 10.002 does not.
        for (int32_t i = 0; i < Terrain.PointCount(); ++i) {
            const TTerrainPoint& p = Terrain.PointList[static_cast<size_t>(i)];
            if (std::abs(p.FX - x) < 0.001 && std::abs(p.FY - y) < 0.001)
                return i;
        }
        return -1;
    };
    bool added = false;
    for (TDrawingLine* d : Lines) {
        if (!d)
            continue;
        if (d->HasBulges()) {
            r.WithArcs.push_back(d);
            continue;
        }
        std::vector<int32_t> pts;
        int32_t missing = -1;
        for (int32_t i = 0; i < d->Count(); ++i) {
            int32_t p = find(d->GetPointX(i), d->GetPointY(i));
            if (p < 0) {
                if (!AddMissingPoints) {
                    missing = i;
                    break;
                }
                TTerrainPoint& n = Terrain.NewPoint();
                n.FX = d->GetPointX(i);
                n.FY = d->GetPointY(i);
                n.FZ = d->GetPointZ(i);
                // Relies on NewPoint adding at the end of the list.
                p = Terrain.PointCount() - 1;
                added = true;
            }
            pts.push_back(p);
        }
        if (missing >= 0) {
            // Only the first line that fails is remembered. Without CreateLine a line with an
            // unmatched vertex ends up in none of the result's fields.
            if (CreateLine && !r.Unresolved) {
                r.Unresolved = d;
                r.UnresolvedVertex = missing;
            }
            continue;
        }
        if (CreateLine) {
            const int32_t made = NewLineOf(Terrain, LineKind, pts);
            TTerrainLine& l = Terrain.GetLine(made);
            int32_t type = d->LType;
            if (type == 0)
                if (const TDrawingLayer* layer = d->Layer())
                    type = layer->LType;
            l.SetLType(Terrain, type);
            l.SetLTypeFactor(Terrain, d->LTypeFactor);
            l.SetLTypeInvert(Terrain, d->LTypeInvert);
        }
        r.Converted.push_back(d);
    }
    // Rebuilt once after all lines instead of per point. Without new points only the links to
    // lines can have changed.
    if (added) {
        Terrain.SetVertexOrder();
        Terrain.LinkTriangles();
        Terrain.LinkPointsToTriangles();
        Terrain.LinkPointsToLines();
        Terrain.CalculateExtents();
        Terrain.GenerateNormals();
    } else {
        Terrain.LinkPointsToLines();
    }
    Terrain.InvalidateStreams();
    Terrain.Change();
    return r;
}

void DrawingPointsToTerrainPoints(TTerrain& Terrain, const std::vector<std::array<double, 3>>& Points)
{
    if (Terrain.TerrainMode == 1)
        return;
    // Places are not compared with existing points, so a repeated place gives a second point. The
    // links are left as they were.
    for (const auto& [x, y, z] : Points) {
        TTerrainPoint& p = Terrain.NewPoint();
        p.FX = x;
        p.FY = y;
        p.FZ = z;
    }
    Terrain.InvalidateStreams();
    Terrain.Change();
}

}  // namespace vialtro

// The check of a built road model's invariants.
#include "view3d/road/road_model_check.h"

#include <map>
#include <string>
#include <utility>

namespace vialtro {

std::string CheckRoadModel(const TCSectionList& L)
{
    const int32_t nv = int32_t(L.CSectionVertices.size());
    const int32_t nt = int32_t(L.SegmentTasks.size());
    if (L.SegmentTasks.empty() || L.SegmentTasks[0].Id != 0)
        return "task 0 missing";
    for (const auto& s : L.CSections) {
        if (!s->Vertices.empty())
            return "section vertices left";
        for (const auto& list : s->Points)
            for (const TCSectionPoint& p : list)
                if (p.Index < 0 || p.Index >= nv || p.TaskIndex < 0 || p.TaskIndex >= nt)
                    return "point index";
        for (const auto& list : s->SidePoints)
            for (const TCSectionSidePoint& p : list)
                if (p.Index < 0 || p.Index >= nv)
                    return "side point index";
        for (const auto& g : s->Segments)
            if (g->TaskIndex < 0 || g->TaskIndex >= nt)
                return "segment task";
    }
    if (int32_t(L.T3dVertices.size()) != nv)
        return "object-space vertex count";
    std::map<std::pair<int32_t, int32_t>, int> directed;
    for (const TCSectionTriangle& t : L.CSectionTriangles) {
        if (t.TaskIndex < 0 || t.TaskIndex >= nt)
            return "triangle task";
        for (int k = 0; k < 3; ++k) {
            if (t.V[k] < 0 || t.V[k] >= nv)
                return "triangle vertex";
            if (!t.Edges[k])
                return "edge missing";
            ++directed[{t.V[k], t.V[(k + 1) % 3]}];
        }
    }
    for (const TCSectionEdge& e : L.CSectionEdges) {
        if (!e.Triangles[0])
            return "edge without triangle";
        const int forward = directed[{e.V[0], e.V[1]}];
        const int reverse = directed[{e.V[1], e.V[0]}];
        if (e.Triangles[1] && reverse == 0)
            return "edge linked without a triangle running it the other way";
        // Where more than two triangles meet at an edge (overlapping faces
        // of a broken clipping), or a triangle names one vertex twice, the
        // pairing is the linker's; elsewhere an edge is linked exactly when
        // its neighbour runs it the other way.
        if (e.V[0] != e.V[1] && forward + reverse <= 2 && bool(e.Triangles[1]) != (reverse > 0))
            return "edge second triangle";
    }
    return {};
}

}  // namespace vialtro

// A road model copied into a terrain: its vertices as points, its
// triangles coloured by their works, the ground's triangles and lines the
// clipping kept, then the terrain's own linking and normals.
#include "view3d/road/road_model_terrain.h"

#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"

#include <cmath>
#include <unordered_map>

namespace vialtro {

// Fills an empty terrain in stages: points first, so that model vertex indices serve directly as
// terrain point indices, then road triangles, then ground triangles and lines whose vertex
// references have to be resolved. The linking, normals and extents calls come last, once all the
// geometry is in place.
uint32_t PackRoadModelColor(const polyra::vcTVector3& Color)
{
    // Clamping comes before scaling so a component cannot spill into its neighbour's byte; 0.5
    // gives 127.5, which rounds to 128.
    auto c = [](double v) { return uint32_t(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255)); };
    return (c(Color.X) << 16) | (c(Color.Y) << 8) | c(Color.Z);
}

void GetAsTerrain(TCSectionList& Model, TTerrain& Terrain)
{
    for (const TCSectionVertex& v : Model.CSectionVertices) {
        TTerrainPoint& p = Terrain.NewPoint();
        p.SetX(Terrain, v.Pos.X);
        p.SetY(Terrain, v.Pos.Y);
        p.SetZ(Terrain, v.Pos.Z);
    }
    for (const TCSectionTriangle& t : Model.CSectionTriangles) {
        TTerrainTriangle& n = Terrain.NewTriangle();
        n.Points = {t.V[0], t.V[1], t.V[2]};
        // The checked at() throws on a task index outside SegmentTasks.
        n.SetColor(Terrain, PackRoadModelColor(Model.SegmentTasks.at(size_t(t.TaskIndex)).Color));
    }
    // Unique ids to model vertices, looked up once each.
    std::unordered_map<int32_t, int32_t> byId;
    // emplace keeps the first vertex if an id occurs twice.
    for (size_t i = 0; i < Model.CSectionVertices.size(); ++i)
        byId.emplace(Model.CSectionVertices[i].UniqueId, int32_t(i));
    // Values of 0 and up are already vertex indices; only negative ones are looked up as ids and
    // overwritten in place.
    auto resolve = [&](int32_t& v) {
        if (v >= 0)
            return true;
        auto it = byId.find(v);
        if (it == byId.end())
            return false;
        v = it->second;
        return true;
    };
    for (TCSectionTerrainTriangle& t : Model.TerrainTriangles) {
        bool ok = true;
        // resolve stands before ok, so the remaining vertices are still resolved after one has
        // failed.
        for (int32_t& v : t.V)
            ok = resolve(v) && ok;
        if (ok)
            Terrain.NewTriangle().Points = {t.V[0], t.V[1], t.V[2]};
    }
    for (auto& l : Model.TerrainLines) {
        bool ok = true;
        for (int32_t& v : l->Points)
            ok = resolve(v) && ok;
        if (!ok)
            continue;
        TTerrainLine& n = Terrain.NewLine(l->POBType);
        for (int32_t v : l->Points)
            n.NewPoint(Terrain, v);
    }
    Terrain.SetVertexOrder();
    Terrain.LinkTriangles();
    Terrain.LinkPointsToTriangles();
    Terrain.LinkPointsToLines();
    Terrain.GenerateNormals();
    Terrain.CalculateExtents();
}

}  // namespace vialtro

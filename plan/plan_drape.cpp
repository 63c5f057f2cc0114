/*
 * Drapes a line of x, y, z triples over the project's current terrain, using the path object that
 * belongs to that terrain. The path is opened, given the vertices and closed before its points are
 * read.
 */
#include "plan/plan_drape.h"

#include "core/log.h"
#include "document/prefs.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_path.h"
#include "terrain/terrain_set.h"

#include <exception>

namespace vialtro {

bool DrapeOnTerrain(const TProject& Project, const std::vector<double>& Points, std::vector<double>& Draped)
{
    // Six numbers make two points and pass; five make one and fail.
    if (!Project.Prefs || !Project.Prefs->UseTriangles || Points.size() / 3 < 2)
        return false;
    const auto* set = dynamic_cast<const TTerrainSet*>(Project.TerrainSet.get());
    TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
    if (!terrain || !terrain->Path)
        return false;
    TTerrainPath& path = *terrain->Path;
    try {
        const int32_t seed = terrain->TerrainMode == 1 ? -1 : terrain->GetTriangleFromXY(Points[0], Points[1], -1);
        path.Open();
        // The input heights are ignored, and an incomplete last triple is dropped.
        for (size_t i = 0; i + 2 < Points.size(); i += 3)
            path.Vertex(Points[i], Points[i + 1]);
        if (terrain->TerrainMode == 1)
            path.CloseDEM();
        else
            path.Close(seed);
    } catch (const std::exception& e) {
        LogLine(std::string("Drape on terrain: ") + e.what());
        return false;
    }
    std::vector<double> result;
    for (int32_t i = 0; i < path.PointCount; ++i) {
        const TTerrainPathPoint& p = path.Point[static_cast<size_t>(i)];
        if (p.ValidZ)
            result.insert(result.end(), {p.X, p.Y, p.Z});
    }
    // Assigned only on success, so a false return leaves Draped unchanged. True can still come
    // with an empty result when no point had a valid height.
    Draped = std::move(result);
    return true;
}

}  // namespace vialtro

#include "view3d/scene/project/scene_export_object.h"

#include "terrain/terrain.h"
#include "terrain/terrain_gl_data.h"
#include "view3d/road/road_model.h"
#include "view3d/road/road_stripe_manager.h"
#include "view3d/scene/project/project_road_model.h"
#include "view3d/scene/scene_objects.h"

#include <exception>

namespace vialtro {

TT3dExportObject MakeT3dExportObject(const TT3dObject& Object)
{
    TT3dExportObject o;
    // A terrain the project no longer has is not written.
    const bool gone = Object.Owner && Object.Owner->TerrainGone(Object);
    o.Terrain = gone ? nullptr : Object.Terrain;
    o.TerrainStreams = o.Terrain ? o.Terrain->StreamsR.get() : nullptr;
    o.HasRoadSet = Object.CSectionListSet != nullptr;
    o.OriginE = Object.BoundingBox.P1.X;
    o.OriginN = Object.BoundingBox.P1.Y;
    o.OriginH = Object.BoundingBox.P1.Z;
    if (!Object.CSectionListSet)
        return o;
    for (const auto& m : Object.CSectionListSet->CSectionLists) {
        const auto* road = dynamic_cast<const TProjectRoadModel*>(m.get());
        if (!road)
            continue;
        const TCSectionList& list = road->Model();
        o.RoadModels.push_back(&list);
        // The road's stripes and the user's, made up to date first as the
        // view draws them (an object not drawn yet has stripes without
        // geometry); one that cannot be laid on the road has no geometry
        // to export.
        std::vector<const TCSectionStripe*> stripes;
        for (const auto& s : list.Stripes) {
            try {
                s->Generate();
            } catch (const std::exception&) {
                continue;
            }
            if (!s->Invalidated())
                stripes.push_back(s.get());
        }
        o.RoadStripes.push_back(std::move(stripes));
        std::vector<const TCSectionStripe*> managed;
        for (const auto& s : list.ManagedStripes) {
            try {
                s->Generate();
            } catch (const std::exception&) {
                continue;
            }
            if (!s->Invalidated())
                managed.push_back(s->CSectionStripe.get());
        }
        o.RoadManagedStripes.push_back(std::move(managed));
    }
    return o;
}

}  // namespace vialtro

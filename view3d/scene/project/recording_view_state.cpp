/*
 * Writes the sky and sight-distance settings into a 3D view. Each write stores the settings first,
 * then runs the step that puts them into effect, and calls ChangeWorld last. A view without a sky,
 * or without object settings, is left as it was.
 */
#include "view3d/scene/project/recording_view_state.h"

#include "terrain/terrain.h"
#include "view3d/road/road_model.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/grx3d_road_passes.h"
#include "view3d/scene/project/project_road_model.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/sky/t3d_sky.h"

namespace vialtro {

TProjectRoadModel* FirstRoadModel(const TGrx3d& Grx)
{
    const TT3dObject* o = Grx.CurrentT3dObject();
    // HasRoads is asked before CSectionListSet is dereferenced; a first model of another class
    // also gives null, through the cast.
    if (!o || !o->HasRoads())
        return nullptr;
    return dynamic_cast<TProjectRoadModel*>(&o->CSectionListSet->GetCSectionList(0));
}

void ApplySky(TGrx3d& Grx)
{
    // Dereferences the sky unchecked, so callers must have seen ViewHasSky return true.
    TT3dSky& sky = *Grx.Sky;
    sky.ApplySettings();
    if (sky.LightingChanged) {
        Grx.RelightCurrentObject();
        // Cleared once the object is relit, or every later call would light it again.
        sky.LightingChanged = false;
    }
    Grx.ChangeWorld();
}

bool ViewHasSky(const TGrx3d& Grx) { return !Grx.UseSoftware() && Grx.Sky; }

bool RoadVisibilityValid(const TGrx3d& Grx)
{
    const TProjectRoadModel* model = FirstRoadModel(Grx);
    return model && model->Model().VisibilityValid;
}

void WriteRequestedSky(TGrx3d& Grx, const TT3dSkySettings& Requested)
{
    if (!ViewHasSky(Grx))
        return;
    TT3dSky& sky = *Grx.Sky;
    // With three states, a requested index of -1 or 3 is replaced below by the sky's present one;
    // the other copied settings stay.
    sky.ReqSettings.CopyFrom(Requested);
    // A stored state from a sky with other presets keeps the view's.
    if (sky.ReqSettings.StateIndex < 0 || sky.ReqSettings.StateIndex >= int32_t(sky.Settings.States.size()))
        sky.ReqSettings.StateIndex = sky.Settings.StateIndex;
    ApplySky(Grx);
}

void WriteVisibility(TGrx3d& Grx, const TT3dVisibilityViewSettings& Visibility)
{
    TT3dObjectViewSettings* os = Grx.GetT3dObjectViewSettings();
    if (!os)
        return;
    os->Road.Visibility = Visibility;
    RegenerateRoadModelGraphs(Grx);
    Grx.ChangeWorld();
}

}  // namespace vialtro

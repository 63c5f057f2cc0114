// The pictures of a road's station in the inspector: the cross section of
// the station's road set there (or the ground along its section line) and
// the project's 3D road model seen from above the station, with the
// project's cache of the 3D pictures.
#include "app/station_pictures.h"

#include "document/project.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/vectors.h"
#include "engine/viewport.h"
#include "engine/surface.h"
#include "engine/state_stack.h"
#include "properties/cached_image_list.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "updates/section_ground.h"
#include "view3d/camera/camera.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/scene_objects.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace vialtro {

namespace {

// The cross-section set of the station's road set: the ordinary one, else
// the composite one.
TSec* SectionSetOf(const TDiaPlace& Station)
{
    const TRoad* road = Station.Road();
    TProject* project = Station.Project();
    if (!road || !project)
        return nullptr;
    // The first set found wins. A missing set or one of another type gives null in the cast, and
    // the search goes on.
    for (bool composite : {false, true})
        if (auto* set = dynamic_cast<TSec*>(project->SecByRoadSetId(road->RoadSetID, composite)))
            return set;
    return nullptr;
}

// Copies the points, so the preview does not depend on the curve; StationGround relies on this
// with its local TCurve.
TPreviewCurve PreviewOf(const TCurve& Curve)
{
    TPreviewCurve c;
    c.WorkCode = Curve.eCode();
    c.Points.reserve(static_cast<size_t>(Curve.Count()));
    for (int32_t i = 0; i < Curve.Count(); ++i)
        c.Points.push_back({Curve.GetX(i), Curve.GetY(i)});
    return c;
}

// The scene object that shows the station's road set alone on the
// project's terrain 0; -1 when none.
int32_t SceneObjectOf(const TDiaPlace& Station, TVialtro3d*& Scene)
{
    const TRoad* road = Station.Road();
    TProject* project = Station.Project();
    // Set on each call, to null when the project has no 3D scene. Callers may use Scene only with
    // an index of 0 or more.
    Scene = project ? dynamic_cast<TVialtro3d*>(project->Vialtro3d.get()) : nullptr;
    if (!road || !Scene)
        return -1;
    return Scene->GetT3dObjectIndexByContents(0, TRoadSetIds{road->RoadSetID});
}

// One cache of pictures per open project.
std::map<const TProject*, std::unique_ptr<TCachedImageList>>& Caches()
{
    static std::map<const TProject*, std::unique_ptr<TCachedImageList>> caches;
    return caches;
}

}  // namespace

// Fills the road's hooks. The lambdas capture nothing and look up the project, section set and
// scene from the station they are given, so they keep no pointer that a later edit could outdate.
void RegisterStationPictures()
{
    TRoadHooks& hooks = RoadHooks();
    hooks.StationSectionSet = [](const TDiaPlace& station, int32_t& build, std::vector<double>& stations) {
        TSec* set = SectionSetOf(station);
        if (!set)
            return false;
        // The outputs are written only when a set is found; on false the caller's values stay. The
        // stations come in the order of SecIndex, which is also the range StationSectionCurves
        // checks its index against.
        build = set->BuildInfo.RoadBuildNo;
        stations.clear();
        stations.reserve(static_cast<size_t>(set->SecIndex.Count()));
        for (int32_t i = 0; i < set->SecIndex.Count(); ++i)
            stations.push_back(set->SecIndex[i]->KmAA);
        return true;
    };
    hooks.StationSectionCurves = [](const TDiaPlace& station, int32_t i) {
        std::vector<TPreviewCurve> curves;
        TSec* set = SectionSetOf(station);
        // An index out of range or a missing set gives an empty list, not an error.
        TDiatomh* section = set && i >= 0 && i < set->SecIndex.Count() ? set->GetCSectionByIndex(i) : nullptr;
        if (section)
            for (const TCurve* c : section->Curves)
                if (c)
                    curves.push_back(PreviewOf(*c));
        return curves;
    };
    hooks.StationGround = [](const TDiaPlace& station) {
        TCurve ground;
        int32_t seed = -1, noGround = 0;
        bool terrainError = false, discontinuity = false;
        // The terrain error, discontinuity and missing ground reported here are not passed on; the
        // preview holds whatever points were found, possibly none.
        GetSecPoints(station, ground, false, seed, terrainError, discontinuity, noGround);
        TPreviewCurve c = PreviewOf(ground);
        // Replaces the code that PreviewOf took over from the local curve.
        c.WorkCode = 1;
        return c;
    };
    hooks.Station3dState = [](const TDiaPlace& station) {
        TVialtro3d* scene = nullptr;
        const int32_t index = SceneObjectOf(station, scene);
        const TT3dObject* object = index >= 0 ? scene->T3dObjects[static_cast<size_t>(index)].get() : nullptr;
        if (!object || !object->CSectionListSet || object->CSectionListSet->Count() == 0)
            return TMarker3dState::No3dObject;
        const TT3dRoadModel& model = object->CSectionListSet->GetCSectionList(0);
        const TSec* set = SectionSetOf(station);
        // Without a section set the section build counts as 0, and the model is compared with
        // that.
        const int32_t roadBuild = station.RoadBuildNo(), secBuild = set ? set->BuildInfo.RoadBuildNo : 0;
        // A build of -1 in the model is not compared. A model with road build 7 and section build
        // -1 is Ready while the road is at 7, and ModelOutOfStep once the road is at 8.
        if ((model.RoadHorBuild() != -1 && model.RoadHorBuild() != roadBuild) ||
            (model.RoadSecBuild() != -1 && model.RoadSecBuild() != secBuild))
            return TMarker3dState::ModelOutOfStep;
        return TMarker3dState::Ready;
    };
    hooks.Station3dPicture = [](const TDiaPlace& station, const TPreviewCamera& camera, polyra::vcTSurface& surface) {
        TVialtro3d* scene = nullptr;
        const int32_t index = SceneObjectOf(station, scene);
        TProject* project = station.Project();
        auto* view = project && index >= 0 ? dynamic_cast<TGrx3d*>(project->FindOrCreateGrx3d()) : nullptr;
        if (!view)
            return;
        // A software context of its own, the view's recording context and
        // state kept and put back; the camera surveys the road at the
        // station.
        std::unique_ptr<polyra::vcTOffScreen> kept = std::move(view->ContextR);
        // At least 1 by 1, so a camera with no size yet still gets a context.
        view->ContextR = std::make_unique<polyra::vcTOffScreen>(std::max(camera.ContextWidth, 1),
                                                                std::max(camera.ContextHeight, 1));
        view->ContextR->Surface->CreateDepthBuffer();
        // The push and pop enclose the switch to the new context, which is needed only to set its
        // window; the caller's context is back before the recording begins.
        polyra::vcPushState(polyra::vcsmContext);
        view->ContextR->SetContext();
        polyra::vcSetWindow(0, view->ContextR->GetWidth(), view->ContextR->GetHeight(), 0);
        polyra::vcPopState();
        std::unique_ptr<polyra::vcTSurface> picture;
        view->RecordingBegin();
        // If the drawing throws, the recording must still end and the view get its own context
        // back; otherwise the view would go on with the temporary one. The two steps after the
        // block do the same for the normal way out.
        try {
            view->SetCurrentT3dObjectIndex(index);
            // Without a first camera the picture is taken with the view as it stands.
            if (TCamera* c = view->Cameras[0]) {
                c->Mode = cmRoadSurvey;
                c->AsRoadSurvey.SetPosition(camera.Station);
                c->AsRoadSurvey.SetAngles(polyra::vcVector3(camera.Heading, camera.Pitch, camera.Distance));
            }
            picture = view->GetRecordingSurface();
        } catch (...) {
            view->RecordingEnd();
            view->ContextR = std::move(kept);
            throw;
        }
        view->RecordingEnd();
        view->ContextR = std::move(kept);
        // The surface is left untouched when there is no picture, as it is above when there is no
        // view.
        if (!picture)
            return;
        // The picture from the frame's offset.
        const int32_t w = std::min(surface.Width, picture->Width - camera.FrameX);
        // A surface 300 high and a picture 320 high with FrameY 40 copy 280 rows; the other 20
        // keep what they had. A frame below the picture makes h negative and the loop does not
        // run.
        const int32_t h = std::min(surface.Height, picture->Height - camera.FrameY);
        for (int32_t y = 0; y < h; ++y) {
            // Pixels are copied as 32-bit words, so both surfaces need four bytes a pixel. Rows
            // are looked up one by one, because the two surfaces may differ in row length.
            const auto* from = reinterpret_cast<const uint32_t*>(picture->GetScanlineOffset(y + camera.FrameY));
            auto* to = reinterpret_cast<uint32_t*>(surface.GetScanlineOffset(y));
            std::copy_n(from + camera.FrameX, std::max(w, 0), to);
        }
    };
    hooks.StationPictures = [](const TDiaPlace& station) -> TCachedImageList* {
        TProject* project = station.Project();
        if (!project)
            return nullptr;
        // The operator adds an empty entry for a project not seen before, which is then filled.
        // The map keeps ownership; the caller only borrows the pointer.
        std::unique_ptr<TCachedImageList>& cache = Caches()[project];
        if (!cache)
            cache = std::make_unique<TCachedImageList>();
        return cache.get();
    };
    // The hook is told the station but not its project, so the caches of all projects are asked to
    // forget it.
    hooks.StationPicturesGone = [](const ISectionMarkerPreview* station) {
        for (auto& [project, cache] : Caches())
            cache->ForgetOwner(station);
    };
}

}  // namespace vialtro

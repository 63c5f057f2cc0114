#pragma once
// The sample project opened with its 3D view in software, and a video
// state of its first road: the scene that the video grid's tests and
// benchmark render.
#include "core/program_settings.h"
#include "engine/surface.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/project_models.h"
#include "profile/model/lse_project_model.h"
#include "road/horiz.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"
#include "view3d/camera/camera.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/scene/project/video_camera.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/video/grid/video_grid_payloads.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace vialtro::videogridtest {

inline void RegisterSampleModels()
{
    static const bool done = [] {
        RegisterTerrainModels(ProjectModelRegistry());
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());
        RegisterProjectScene3d();
        return true;
    }();
    (void)done;
}

// The largest difference of one colour channel between two pictures of one
// size (alpha aside).
inline int32_t MaxDifference(const polyra::vcTSurface& A, const polyra::vcTSurface& B)
{
    int32_t d = 0;
    for (int32_t y = 0; y < A.Height; ++y) {
        const uint8_t* a = A.PixelBuffer.Offset + int64_t(y) * A.PixelBuffer.Pitch;
        const uint8_t* b = B.PixelBuffer.Offset + int64_t(y) * B.PixelBuffer.Pitch;
        for (int32_t x = 0; x < A.Width * 4; ++x)
            if (x % 4 != 3)
                d = std::max(d, std::abs(int32_t(a[x]) - int32_t(b[x])));
    }
    return d;
}

// A state of Frames frames at Width x Height along the first road from
// chainage 0 to Frames at 90 km/h and 25 frames a second (one metre a
// frame, the frame count as a state read back derives it), both
// cameras surveying the road.
inline std::unique_ptr<TT3dVideoState> TestState(int32_t Width, int32_t Height, int32_t Frames,
                                                 const TCamera* From = nullptr)
{
    auto s = std::make_unique<TT3dVideoState>(VideoGridCameraFactory());
    s->SetDefaultSettings();
    s->Properties.Width = Width;
    s->Properties.Height = Height;
    s->Properties.Rate = 25;
    s->Path.Start = 0;
    s->Path.Finish = Frames;
    s->Path.Speed = 90;
    s->MotionBlur.Density = 0;
    s->Antialiasing.GPU = 0;
    s->GetDerivedState();
    for (auto& c : s->View.Cameras)
        if (auto* v = dynamic_cast<TVideoCamera*>(c.get())) {
            if (From)
                v->Camera.CopyFrom(*From);
            v->Camera.Mode = cmRoadSurvey;
        }
    return s;
}

// The sample with its 3D view; Grx is null when it does not open.
struct TSampleScene {
    // In this order: the models are registered before the project is made.
    bool SoftwareBefore = SoftwareRenderingOnly;
    bool Registered = (SoftwareRenderingOnly = true, RegisterSampleModels(), true);
    TProject Project;
    TGrx3d* Grx = nullptr;

    TSampleScene()
    {
        if (!Project.ReadDocument(VIALTRO_SAMPLE))
            return;
        Grx = dynamic_cast<TGrx3d*>(Project.FindOrCreateGrx3d());
        if (Grx && Grx->Scene.Count() < 2)
            Grx = nullptr;
        if (Grx)
            Grx->SetCurrentT3dObjectIndex(1);
    }
    ~TSampleScene() { SoftwareRenderingOnly = SoftwareBefore; }
    TT3dObject& RoadObject() const { return *Grx->Scene.GetT3dObject(1); }

    std::unique_ptr<TT3dVideoState> State(int32_t Width, int32_t Height, int32_t Frames) const
    {
        return TestState(Width, Height, Frames, Grx ? Grx->Cameras[0] : nullptr);
    }
};

}  // namespace vialtro::videogridtest

/*
 * Loads the project of a track, draws its nodes off screen and keeps the last picture of both
 * buffers. The order is LoadProject, then InitializeGraphics, which finds the views, gives them
 * contexts and draws the initialisation nodes, then Render as often as needed, and Finalize. The
 * view pointers come from the project, so they are cleared whenever it goes. Rendering applies the
 * node's settings and camera to the view, draws in the view's context and restores the engine's
 * previous state.
 */
#include "app/demonstration_track_views.h"

#include "core/text_helpers.h"

#include "app/animation_view_settings.h"

#include "core/error.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "plan/grx_oriz.h"
#include "view3d/camera/camera.h"
#include "view3d/scene/grx3d.h"
#include "visuals/startup_textures.h"

namespace vialtro {

using polyra::vcTSurface;

// Defined here because the unique_ptr members need the complete project and surface types, which
// the header only declares.
TDemonstrationTrackViews::TDemonstrationTrackViews() = default;

// The plan view may hold a plain pointer to OwnPaper. Members die in reverse order of declaration,
// so OwnPaper would go before the project unless the project is reset here first.
TDemonstrationTrackViews::~TDemonstrationTrackViews()
{
    Plan = nullptr;
    View3d = nullptr;
    Project.reset();
}

void TDemonstrationTrackViews::LoadProject(TAnimationTrack& Track)
{
    Plan = nullptr;
    View3d = nullptr;
    Project = std::make_unique<TProject>();
    // Set before loading, so that the flag already holds while the file is read.
    Project->Demonstration = true;
    auto onBlock = [&Track](TKesFile& File, PBlockHandle Block) {
        const std::string name = Block ? File.GetBlockName(Block->BlockEntry) : std::string();
        // The block names are the file's own (some Greek); the list shows
        // their captions, as the main window's loading does.
        std::string caption = name;
        // The caption is changed in place, which is why it starts as a copy and the file's own
        // name stays as it was.
        FileBlockCaption(caption);
        Track.ProjectFileBlockOpen(name, caption);
    };
    if (!Project->LoadDemonstrationFile(Track.Filename, Track.FileSections, onBlock)) {
        // A half-read project is dropped, so a project that is present is one that loaded.
        Project.reset();
        throw EVialtroError("Cannot read the project " + Track.Filename);
    }
}

// Without a list, or before it has a size, the contexts are made 1 by 1; a width of 0 becomes 1.
void TDemonstrationTrackViews::MakeContexts(const TAnimationTrack& Track)
{
    const TAnimationTrackList* list = Track.Owner;
    const int32_t w = list && list->DisplayWidth > 0 ? list->DisplayWidth : 1;
    const int32_t h = list && list->DisplayHeight > 0 ? list->DisplayHeight : 1;
    if (Plan)
        Plan->CreateDemonstrationContext(w, h);
    if (View3d)
        View3d->CreateDemonstrationContext(w, h);
    // Surfaces of the old size are freed here, so pointers answered by earlier Render calls end
    // with them.
    Pictures = {};
}

void TDemonstrationTrackViews::InitializeGraphics(TAnimationTrack& Track)
{
    if (!Project)
        throw EVialtroError("No project for the track " + Track.Name);
    if (Track.ReqGraphics2d || !Track.Init2dNodes.empty()) {
        // The cast gives null both for a missing view and for one of another class, so one test
        // covers both.
        Plan = dynamic_cast<TGrxOriz*>(Project->FindOrCreateGrxOriz());
        if (!Plan)
            throw EVialtroError("No plan view for the track " + Track.Name);
        Plan->Demonstration = true;
        // The on-paper and sketch looks draw over the start-up's paper;
        // without it a frame would keep the pixels of the one before.
        if (!PaperTexture && !OwnPaper)
            OwnPaper = CreatePaperTexture();
        Plan->PaperTexture = PaperTexture ? PaperTexture.get() : OwnPaper.get();
    }
    if (Track.ReqGraphics3dEditor || Track.ReqGraphics3dRendering || !Track.Init3dNodes.empty()) {
        View3d = dynamic_cast<TGrx3d*>(Project->FindOrCreateGrx3d());
        if (!View3d)
            throw EVialtroError("No 3D view for the track " + Track.Name);
        View3d->TGrx::Demonstration = true;
    }
    // The contexts must exist before the nodes below are drawn, since RenderPlan gives up without
    // one.
    MakeContexts(Track);
    for (auto* nodes : {&Track.Init2dNodes, &Track.Init3dNodes})
        for (const auto& node : *nodes) {
            if (Track.Owner)
                Track.Owner->ShowProgress(1, node->InitText);
            node->TimeStamp = node->Time;
            // The picture is not used; the node is drawn for the work its first drawing does ahead
            // of the playback.
            Render(*node, 0);
        }
}

// OwnPaper is kept, so the next track's plan view can use it again.
void TDemonstrationTrackViews::Finalize(TAnimationTrack&)
{
    Pictures = {};
    Plan = nullptr;
    View3d = nullptr;
    Project.reset();
}

// The initialisation nodes are not drawn again, only the contexts and pictures are renewed.
void TDemonstrationTrackViews::Resize(TAnimationTrack& Track) { MakeContexts(Track); }

// The surface stays the property of this object. It holds until the same buffer is drawn again, or
// until a resize or Finalize.
vcTSurface* TDemonstrationTrackViews::Render(TAnimationNode& Node, int32_t BufferIndex)
{
    if (BufferIndex < 0 || BufferIndex > 1)
        return nullptr;
    if (Node.Is3d())
        return Render3d(static_cast<TAnimationNode3d&>(Node), BufferIndex);
    return RenderPlan(static_cast<TAnimationNode2d&>(Node), BufferIndex);
}

namespace {

// The picture kept for a buffer: the same surface while the size stays.
vcTSurface* Keep(std::unique_ptr<vcTSurface>& Kept, const vcTSurface& Picture)
{
    // Copying into the kept surface leaves a pointer given out earlier valid; a change of size
    // replaces the surface and ends that pointer.
    if (Kept && Kept->Width == Picture.Width && Kept->Height == Picture.Height)
        Kept->CopyFrom(Picture);
    else
        Kept = Picture.Clone();
    return Kept.get();
}

}  // namespace

vcTSurface* TDemonstrationTrackViews::RenderPlan(TAnimationNode2d& Node, int32_t BufferIndex)
{
    if (!Plan || !Plan->ContextD)
        return nullptr;
    ApplyTo(Node.ViewSettings, *Plan);
    const double t = Node.TimeStamp;
    const polyra::vcTVector2 position = Node.GetPosition(t), scale = Node.GetScale(t);
    // Set after the view settings, so the node's own position and scale have the last word.
    Plan->SetViewPosition(position.X, position.Y);
    Plan->ViewScaleX = scale.X;
    Plan->ViewScaleY = scale.Y;
    polyra::vcPushState(polyra::vcsmContext);
    try {
        polyra::vcSetContext(Plan->ContextD.get());
        Plan->ChangeWorld();
        Plan->RenderScene();
    } catch (...) {
        // The pushed state is taken back on this path too, otherwise a failed drawing would leave
        // the plan's context current.
        polyra::vcPopState();
        throw;
    }
    polyra::vcPopState();
    // The plan draws each frame on one surface, so the result is copied out before the other
    // buffer's node draws over it.
    return Keep(Pictures[size_t(BufferIndex)], *Plan->ContextD->Surface);
}

namespace {

// The node's camera position at its time stamp, on the view's first camera.
void PlaceCamera(TAnimationNode3d& Node, TCamera& Camera)
{
    const double t = Node.TimeStamp;
    // A node of none of these classes leaves the camera as the previous drawing set it.
    if (auto* n = dynamic_cast<TAnimationNode3dRoadSurvey*>(&Node)) {
        Camera.Mode = cmRoadSurvey;
        Camera.AsRoadSurvey.FrameFactor = n->FrameFactor;
        Camera.AsRoadSurvey.SetPosition(n->GetPosition(t));
        Camera.AsRoadSurvey.SetAngles(n->GetAngles(t));
    } else if (auto* n = dynamic_cast<TAnimationNode3dRoadSurface*>(&Node)) {
        Camera.Mode = cmRoadSurface;
        Camera.AsRoadSurface.SetPosition(n->GetPosition(t));
        Camera.AsRoadSurface.SetAngle(n->GetAngle(t));
    } else if (auto* n = dynamic_cast<TAnimationNode3dRoaming*>(&Node)) {
        Camera.Mode = cmRoaming;
        Camera.AsRoaming.Initialized = true;
        Camera.AsRoaming.Position = n->GetPosition(t);
        const polyra::vcTVector2 a = n->GetAngles(t);
        Camera.AsRoaming.Phi = a.X;
        Camera.AsRoaming.Theta = a.Y;
    } else if (auto* n = dynamic_cast<TAnimationNode3dLookAt*>(&Node)) {
        Camera.Mode = cmFree;
        Camera.AsFree.Initialized = true;
        Camera.AsFree.Position = n->GetPosition(t);
        Camera.AsFree.Normal = n->GetNormal(t);
    } else if (auto* n = dynamic_cast<TAnimationNode3dFree*>(&Node)) {
        Camera.Mode = cmFree;
        Camera.AsFree.Initialized = true;
        Camera.AsFree.Position = n->GetPosition(t);
        Camera.AsFree.Normal = n->GetNormal(t);
    }
}

}  // namespace

vcTSurface* TDemonstrationTrackViews::Render3d(TAnimationNode3d& Node, int32_t BufferIndex)
{
    if (!View3d)
        return nullptr;
    ApplyTo(Node.ViewSettings, *View3d);
    if (View3d->Cameras[0])
        PlaceCamera(Node, *View3d->Cameras[0]);
    std::unique_ptr<vcTSurface> picture;
    polyra::vcPushState(polyra::vcsmContext);
    try {
        // A view without a context of its own draws in the one that is current.
        if (View3d->ContextD)
            polyra::vcSetContext(View3d->ContextD.get());
        View3d->ChangeWorld();
        View3d->RenderScene();
        // Read before the state is popped, while the view's context is still current.
        picture = View3d->ReadPicture();
    } catch (...) {
        polyra::vcPopState();
        throw;
    }
    polyra::vcPopState();
    // When nothing could be read the buffer keeps its earlier picture, though the caller gets
    // null.
    if (!picture)
        return nullptr;
    Pictures[size_t(BufferIndex)] = std::move(picture);
    return Pictures[size_t(BufferIndex)].get();
}

}  // namespace vialtro

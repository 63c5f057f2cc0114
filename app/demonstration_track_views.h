#pragma once
// The views of the sidebar's demonstration tracks: the track's project
// loaded in demonstration mode from its file, its plan view and 3D view
// drawing off screen at the track list's display size, and the picture of
// a node with the node's view settings and view position or camera.
#include "visuals/animation_track.h"

#include <array>
#include <memory>

namespace polyra {
class vcTSurface;
}

namespace vialtro {

class TGrx3d;
class TGrxOriz;
class TProject;

class TDemonstrationTrackViews : public TAnimationTrackViews {
public:
    TDemonstrationTrackViews();
    ~TDemonstrationTrackViews() override;

    // Raises EVialtroError when the file cannot be read as a project.
    void LoadProject(TAnimationTrack& Track) override;
    void InitializeGraphics(TAnimationTrack& Track) override;
    void Finalize(TAnimationTrack& Track) override;
    void Resize(TAnimationTrack& Track) override;
    // A picture of its own per buffer, so that the second picture of a
    // cross-fade leaves the first as it was.
    polyra::vcTSurface* Render(TAnimationNode& Node, int32_t BufferIndex) override;

    std::unique_ptr<TProject> Project;
    TGrxOriz* Plan = nullptr;
    TGrx3d* View3d = nullptr;

private:
    void MakeContexts(const TAnimationTrack& Track);
    polyra::vcTSurface* RenderPlan(TAnimationNode2d& Node, int32_t BufferIndex);
    polyra::vcTSurface* Render3d(TAnimationNode3d& Node, int32_t BufferIndex);
    std::array<std::unique_ptr<polyra::vcTSurface>, 2> Pictures;
    // The paper of the plan view when the start-up made none.
    std::unique_ptr<polyra::vcTSurface> OwnPaper;
};

}  // namespace vialtro

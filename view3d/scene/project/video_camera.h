#pragma once
// The cameras of the video states: a video state keeps the cameras of its
// view as 3D view cameras, made for the view settings that own them.
#include "view3d/camera/camera.h"
#include "view3d/video/video_state.h"

#include <memory>

namespace vialtro {

class TVideoCamera final : public TVideoStateCamera {
public:
    TVideoCamera(TCameraOwner* Owner, double FieldOfView, double NearPlane, double FarPlane)
        : Camera(Owner, FieldOfView, NearPlane, FarPlane)
    {
    }
    void SetDefaultSettings() override { Camera.SetDefaultSettings(); }
    // Other must be a TVideoCamera too.
    void CopyFrom(const TVideoStateCamera& Other) override;
    void SaveToStream(TStream& St) const override { Camera.SaveToStream(St); }
    void LoadFromStream(TStream& St) override { Camera.LoadFromStream(St); }

    TCamera Camera;
};

// The factory TT3dVideoStates makes its cameras with: cameras of Owner.
TVideoCameraFactory VideoCameraFactory(TCameraOwner* Owner);

}  // namespace vialtro

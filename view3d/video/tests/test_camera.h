#pragma once
// A camera for the video state tests and fuzz target: a mode and a position
// in a record of their own, standing in for the 3D view's camera.
#include "core/stream.h"
#include "document/stream_helpers.h"
#include "view3d/video/video_state.h"

#include <memory>

namespace vialtro::test {

class TStandInCamera : public TVideoStateCamera {
public:
    TStandInCamera(double Fov, double Near, double Far) : FieldOfView(Fov), NearPlane(Near), FarPlane(Far) {}
    double FieldOfView, NearPlane, FarPlane;
    uint8_t Mode = 0;
    double Position[3] = {0, 0, 0};

    void SetDefaultSettings() override
    {
        Mode = 0;
        Position[0] = Position[1] = Position[2] = 0;
    }
    void CopyFrom(const TVideoStateCamera& Other) override
    {
        const auto& o = static_cast<const TStandInCamera&>(Other);
        Mode = o.Mode;
        for (int i = 0; i < 3; ++i)
            Position[i] = o.Position[i];
    }
    void SaveToStream(TStream& St) const override
    {
        StreamBeginRecord(St);
        St.WriteBuffer(&Mode, 1);
        St.WriteBuffer(Position, sizeof Position);
        StreamEndRecord(St);
    }
    void LoadFromStream(TStream& St) override
    {
        StreamReadRecord(St);
        St.ReadBuffer(&Mode, 1);
        St.ReadBuffer(Position, sizeof Position);
        StreamEndRecord(St);
    }
};

inline TVideoCameraFactory StandInCameraFactory()
{
    return [](double Fov, double Near, double Far) { return std::make_unique<TStandInCamera>(Fov, Near, Far); };
}

}  // namespace vialtro::test

/*
 * Lets video states keep 3D view cameras: the factory's closure holds the owner pointer and gives
 * it to each camera it makes, and copying from another kind of state camera throws EVialtroError.
 */
#include "view3d/scene/project/video_camera.h"

#include "core/error.h"

namespace vialtro {

void TVideoCamera::CopyFrom(const TVideoStateCamera& Other)
{
    const auto* other = dynamic_cast<const TVideoCamera*>(&Other);
    if (!other)
        throw EVialtroError("A video state camera can only take the state of another");
    Camera.CopyFrom(other->Camera);
}

TVideoCameraFactory VideoCameraFactory(TCameraOwner* Owner)
{
    return [Owner](double FieldOfView, double NearPlane, double FarPlane) -> std::unique_ptr<TVideoStateCamera> {
        return std::make_unique<TVideoCamera>(Owner, FieldOfView, NearPlane, FarPlane);
    };
}

}  // namespace vialtro

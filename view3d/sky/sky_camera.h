#pragma once
// TT3dSkyCamera: the small free camera of the sky settings preview. It
// looks along (sin Phi cos Theta, cos Phi, sin Phi sin Theta), moves level,
// pans within heights 1..1024 and turns with the polar angle held within
// 1..179 degrees; it forms the projection, the view and the rays through
// the pixels of its viewport.
#include "engine/vector_types.h"

#include <cstdint>

namespace vialtro {

enum TT3dSkyCameraActionTag : uint8_t { scaNone, scaPan, scaRotate };

struct TT3dSkyCameraAction {
    TT3dSkyCameraActionTag Tag = scaNone;
    polyra::vcTVector2i AnchorS{};  // the screen anchor of a drag
    polyra::vcTVector3 AnchorC{};   // the position when a pan began
};

class TT3dSkyCamera {
public:
    static constexpr double MinHeight = 1, MaxHeight = 1024;
    static constexpr double MinPhi = 0.017453292519943295, MaxPhi = 3.12413936106985;

    double FOV = 0, NearZ = 0, FarZ = 0;
    // X, Y the origin, Width, Height the size, in pixels.
    polyra::vcTRectanglei Viewport{};
    TT3dSkyCameraAction Action;
    polyra::vcTVector3 Position{};
    double Phi = 1.5707963267948966, Theta = 0;

    TT3dSkyCamera() { SetAction(scaNone); }
    void SetAction(TT3dSkyCameraActionTag Tag);
    polyra::vcTVector3 GetNormal() const;
    polyra::vcTMatrix4 GetProjectionTransform() const;
    polyra::vcTMatrix4 GetViewTransform() const;
    // Forward (level) by Speed along the viewing direction.
    void Move(double Speed);
    // From Anchor, X sideways and Y up.
    void Pan(const polyra::vcTVector3& Anchor, double X, double Y);
    void Rotate(double DPhi, double DTheta);
    // The point on the near plane (eye space) under a pixel; false outside
    // the viewport.
    bool GetPointOnProjectionPlane(int32_t X, int32_t Y, polyra::vcTVector3& P) const;
    // The ray from the near plane through a pixel, in world space; false
    // outside the viewport. GetRayAlt asks no viewport.
    bool GetRay(int32_t X, int32_t Y, polyra::vcTVector3& Ro, polyra::vcTVector3& Rd) const;
    void GetRayAlt(int32_t X, int32_t Y, polyra::vcTVector3& Ro, polyra::vcTVector3& Rd) const;

private:
    polyra::vcTVector3 NearPlanePoint(int32_t X, int32_t Y) const;
};

}  // namespace vialtro

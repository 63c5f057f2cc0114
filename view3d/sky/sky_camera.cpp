/*
 * Turns two angles and a position into the view and projection matrices, and pixels into
 * near-plane points and world rays. GetNormal gives the direction that the view, moves and pans
 * share. FOV, NearZ, FarZ and Viewport start at zero, so they must be set before matrices or rays
 * are asked for. Eye space has +Z forward, in the view's rows as in NearPlanePoint.
 */
#include "view3d/sky/sky_camera.h"

#include "engine/matrices.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

void TT3dSkyCamera::SetAction(TT3dSkyCameraActionTag Tag)
{
    Action.Tag = Tag;
    Action.AnchorS = vcTVector2i{};
}

vcTVector3 TT3dSkyCamera::GetNormal() const { return vcSphericalToVector3(1, Phi, Theta); }

vcTMatrix4 TT3dSkyCamera::GetProjectionTransform() const
{
    // FOV spans the width and the height follows from the aspect: 90 degrees, NearZ 1 and 200 x
    // 100 pixels give a = 1, b = 0.5. NearPlanePoint must use the same extents.
    const double a = std::tan(FOV / 2) * NearZ;
    const double w = Viewport.Width > 0 ? Viewport.Width : 1;
    const double b = a * Viewport.Height / w;
    return vcMatrix4Frustum(-a, a, -b, b, NearZ, FarZ, true);
}

vcTMatrix4 TT3dSkyCamera::GetViewTransform() const
{
    const vcTVector3 n = GetNormal();
    // This cross product vanishes for a vertical n; the limits on Phi in Rotate keep n off the
    // vertical.
    const vcTVector3 r = vcVector3Normalize(vcVector3Cross(vcVector3(0, 1, 0), n));
    const vcTVector3 u = vcVector3Normalize(vcVector3Cross(n, r));
    vcTMatrix4 m = vcMatrix4Identity();
    const vcTVector3 rows[3] = {r, u, n};
    for (int i = 0; i < 3; ++i) {
        m[size_t(i)][0] = rows[i].X;
        m[size_t(i)][1] = rows[i].Y;
        m[size_t(i)][2] = rows[i].Z;
        m[size_t(i)][3] = -(rows[i].X * Position.X + rows[i].Y * Position.Y + rows[i].Z * Position.Z);
    }
    return m;
}

void TT3dSkyCamera::Move(double Speed)
{
    const vcTVector3 n = GetNormal();
    Position.X += Speed * n.X;
    Position.Z += Speed * n.Z;
}

void TT3dSkyCamera::Pan(const vcTVector3& Anchor, double X, double Y)
{
    const vcTVector3 n = GetNormal();
    // Counted from the anchor rather than the last position, so a drag ends at the same place
    // however many steps it took.
    Position = vcVector3(Anchor.X - X * n.Z, std::clamp(Anchor.Y + Y, MinHeight, MaxHeight), Anchor.Z + X * n.X);
}

void TT3dSkyCamera::Rotate(double DPhi, double DTheta)
{
    // std::clamp lets NaN through, so values that are not finite are dropped before they can stick
    // in an angle.
    if (std::isfinite(DTheta))
        Theta += DTheta;
    if (std::isfinite(DPhi))
        Phi = std::clamp(Phi + DPhi, MinPhi, MaxPhi);
}

vcTVector3 TT3dSkyCamera::NearPlanePoint(int32_t X, int32_t Y) const
{
    const int32_t vx = Viewport.X, vy = Viewport.Y;
    const double w = Viewport.Width > 0 ? Viewport.Width : 1, h = Viewport.Height > 0 ? Viewport.Height : 1;
    const double t = NearZ * std::tan(FOV / 2);
    // Y is negated because pixel rows count downwards: with t = 1 and 200 x 100 pixels, offset
    // (50, 0) gives (-0.5, 0.5).
    return vcVector3(t * (2.0 * (X - vx) / w - 1), -t * (h / w) * (2.0 * (Y - vy) / h - 1), NearZ);
}

bool TT3dSkyCamera::GetPointOnProjectionPlane(int32_t X, int32_t Y, vcTVector3& P) const
{
    const int32_t vx = Viewport.X, vy = Viewport.Y, w = Viewport.Width, h = Viewport.Height;
    if (w <= 0 || h <= 0 || X < vx || X > vx + w - 1 || Y < vy || Y > vy + h - 1)
        return false;
    P = NearPlanePoint(X, Y);
    return true;
}

bool TT3dSkyCamera::GetRay(int32_t X, int32_t Y, vcTVector3& Ro, vcTVector3& Rd) const
{
    vcTVector3 p;
    if (!GetPointOnProjectionPlane(X, Y, p))
        return false;
    GetRayAlt(X, Y, Ro, Rd);
    return true;
}

void TT3dSkyCamera::GetRayAlt(int32_t X, int32_t Y, vcTVector3& Ro, vcTVector3& Rd) const
{
    Ro = vcMatrix4TransformPoint(vcInvert4(GetViewTransform()), NearPlanePoint(X, Y));
    // Ro lies on the near plane, so NearZ must be above 0 or the difference has no length.
    Rd = vcVector3Normalize(vcVector3Subtract(Ro, Position));
}

}  // namespace vialtro

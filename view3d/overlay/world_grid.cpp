/*
 * Finds the rectangle of the ground y = 0 that the grid must cover, draws it with immediate
 * triangles and lines, and draws the point marker. DrawWorldGrid asks WorldGridExtent for the
 * rectangle, returns at once when there is none, and otherwise paints with depth off, so the
 * optional fill has to come before the lines that lie over it. WorldGridLineStyle picks a line's
 * look from its plan index, which keeps the pattern fixed to the plan while the camera moves.
 */
#include "view3d/overlay/world_grid.h"

#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/matrices.h"
#include "engine/transforms_3d.h"
#include "engine/rounding.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/vectors.h"
#include "view3d/camera/camera.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double GridStep = 20;
constexpr double GridReach = 10000;

// The polygon's part on the inner side of the plane (N . P + D >= 0).
std::vector<vcTVector3> ClipByPlane(const std::vector<vcTVector3>& In, const vcTPlane& Plane)
{
    // Walks the edges a to b, keeping a when it is inside and adding the crossing point where an
    // edge changes side. An empty polygon gives an empty one.
    std::vector<vcTVector3> out;
    const size_t n = In.size();
    for (size_t i = 0; i < n; ++i) {
        const vcTVector3& a = In[i];
        const vcTVector3& b = In[(i + 1) % n];
        const double da = vcVector3Dot(Plane.N, a) + Plane.D;
        const double db = vcVector3Dot(Plane.N, b) + Plane.D;
        if (da >= 0)
            out.push_back(a);
        if ((da >= 0) != (db >= 0)) {
            // The signs differ here, so da - db cannot be zero. With da = 3 and db = -1, t is
            // 0.75: the crossing lies three quarters of the way from a to b.
            const double t = da / (da - db);
            out.push_back(vcVector3Add(a, vcVector3Scale(vcVector3Subtract(b, a), t)));
        }
    }
    return out;
}

}  // namespace

std::optional<TWorldGridExtent> WorldGridExtent(TCamera& Camera, const vcTVector3& WorldOffset, bool Infinite)
{
    const vcTFrustumVertices corners = Camera.GetFrustumVertices();
    double minX = corners[0].X, maxX = minX, minZ = corners[0].Z, maxZ = minZ;
    for (const vcTVector3& c : corners) {
        minX = std::min(minX, c.X);
        maxX = std::max(maxX, c.X);
        minZ = std::min(minZ, c.Z);
        maxZ = std::max(maxZ, c.Z);
    }
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minZ) || !std::isfinite(maxZ))
        return std::nullopt;
    // The frustum's bounds in x and z hold all the ground it can contain, so clipping this
    // rectangle loses nothing. It exists even for a frustum wholly above the ground; only the
    // clipping finds that out.
    std::vector<vcTVector3> ground{vcVector3(minX, 0, minZ), vcVector3(maxX, 0, minZ), vcVector3(maxX, 0, maxZ),
                                   vcVector3(minX, 0, maxZ)};
    for (const vcTPlane& p : vcFrustumPlanes(corners)) {
        ground = ClipByPlane(ground, p);
        if (ground.empty())
            return std::nullopt;
    }
    TWorldGridExtent e{ground[0].X, ground[0].Z, ground[0].X, ground[0].Z};
    for (const vcTVector3& p : ground) {
        e.MinX = std::min(e.MinX, p.X);
        e.MaxX = std::max(e.MaxX, p.X);
        e.MinZ = std::min(e.MinZ, p.Z);
        e.MaxZ = std::max(e.MaxZ, p.Z);
    }
    // Replaced after the clipping, so a camera that sees no ground gets no grid in this mode
    // either.
    if (!Infinite) {
        const vcTVector3 eye = Camera.GetWorldPosition();
        e = {eye.X - GridReach, eye.Z - GridReach, eye.X + GridReach, eye.Z + GridReach};
    }
    // Floor and ceil act on plan coordinates, then the offset comes off again. With eye x 13 and
    // offset 1005, MinX -9987 is -8982 in the plan, goes down to -9000 and ends as -10005; MaxX
    // 10013 ends as 10015.
    e.MinX = std::floor((e.MinX + WorldOffset.X) / GridStep) * GridStep - WorldOffset.X;
    e.MaxX = std::ceil((e.MaxX + WorldOffset.X) / GridStep) * GridStep - WorldOffset.X;
    e.MinZ = std::floor((e.MinZ + WorldOffset.Z) / GridStep) * GridStep - WorldOffset.Z;
    e.MaxZ = std::ceil((e.MaxZ + WorldOffset.Z) / GridStep) * GridStep - WorldOffset.Z;
    // The eye and the offset enter after the first check, so a NaN from them is caught here.
    if (!std::isfinite(e.MinX) || !std::isfinite(e.MaxX) || !std::isfinite(e.MinZ) || !std::isfinite(e.MaxZ))
        return std::nullopt;
    return e;
}

TWorldGridLineStyle WorldGridLineStyle(int64_t N)
{
    // Multiples of 10 are multiples of 5 too, so this test must come first. Negative multiples
    // also leave remainder 0, so both sides of zero look alike.
    if (N % 10 == 0)
        return {0.5, 2};
    if (N % 5 == 0)
        return {0.4, 1};
    return {0.2, 1};
}

namespace {

void DrawGroundFill(const TWorldGridExtent& E)
{
    vcPushState(vcsmAll);
    vcSetSurfaceShaderOp(1);
    const double dx = (E.MaxX - E.MinX) / 5, dz = (E.MaxZ - E.MinZ) / 5;
    vcSetColor4f(0, 0.1f, 0, 1);
    vcBegin3(vcpmTriangles3, false);
    for (int32_t i = 0; i < 5; ++i)
        for (int32_t j = 0; j < 5; ++j) {
            const double x = E.MinX + dx * i, z = E.MinZ + dz * j;
            vcVertex3(x + dx, 0, z + dz);
            vcVertex3(x + dx, 0, z);
            vcVertex3(x, 0, z);
            vcVertex3(x, 0, z + dz);
            vcVertex3(x + dx, 0, z + dz);
            vcVertex3(x, 0, z);
        }
    vcEnd3();
    vcPopState();
}

// The lines of one direction: constant x (Along false) or constant z.
void DrawGridLines(const TWorldGridExtent& E, double Offset, bool AlongX)
{
    // lo and hi span the axis the lines step along. Both ends get a line, and 1e-9 saves the last
    // one when the quotient falls just under a whole number: -10005 to 10015 is 1001 steps and
    // 1002 lines.
    const double lo = AlongX ? E.MinZ : E.MinX, hi = AlongX ? E.MaxZ : E.MaxX;
    // The count of lines, not repeated additions, so that 1000 km of grid
    // does not drift off the 20 m marks.
    const int64_t count = int64_t(std::floor((hi - lo) / GridStep + 1e-9)) + 1;
    // Rounded, not truncated, because lo + Offset can miss the multiple of 20 by a floating-point
    // error. For lo -10005 and offset 1005 the first index is -450, one of the brightest.
    int64_t n = int64_t(vcRoundHalfEven((lo + Offset) / GridStep));
    for (int64_t k = 0; k < count; ++k, ++n) {
        const double c = lo + GridStep * double(k);
        const TWorldGridLineStyle s = WorldGridLineStyle(n);
        vcSetLineFilter(s.Filter);
        vcSetColor4f(0, 1, 0, float(s.Alpha));
        if (AlongX)
            vcLine3(E.MinX, 0, c, E.MaxX, 0, c);
        else
            vcLine3(c, 0, E.MinZ, c, 0, E.MaxZ);
    }
}

}  // namespace

void DrawWorldGrid(bool FillGround, TCamera& Camera, const vcTVector3& WorldOffset, bool Infinite)
{
    const std::optional<TWorldGridExtent> e = WorldGridExtent(Camera, WorldOffset, Infinite);
    if (!e)
        return;
    vcPushState(vcsmAll);
    vcSetDepthBufferRead(false);
    vcSetDepthBufferWrite(false);
    if (FillGround)
        DrawGroundFill(*e);
    vcPushState(vcsmAll);
    DrawGridLines(*e, WorldOffset.X, false);
    DrawGridLines(*e, WorldOffset.Z, true);
    vcPopState();
    vcPopState();
}

double DrawPointMarker3d(int32_t Kind, const vcTVector3& P, const vcTMatrix4& View, double NearZ)
{
    static constexpr std::array<std::array<std::array<float, 3>, 4>, 6> Colors{{
        {{{0.1f, 0.4f, 0.6f}, {0.3f, 0.6f, 0.8f}, {0.5f, 0.8f, 1}, {0.3f, 0.6f, 0.8f}}},
        {{{0.6f, 0.1f, 0.4f}, {0.8f, 0.3f, 0.6f}, {1, 0.5f, 0.8f}, {0.8f, 0.3f, 0.6f}}},
        {{{1, 0.4f, 0}, {1, 0.6f, 0}, {1, 0.8f, 0}, {1, 0.6f, 0}}},
        {{{0.2f, 0.2f, 1}, {0.2f, 0.4f, 1}, {0.2f, 0.6f, 1}, {0.2f, 0.4f, 1}}},
        {{{1, 0.2f, 0.2f}, {1, 0.2f, 0.4f}, {1, 0.2f, 0.6f}, {1, 0.2f, 0.4f}}},
        {{{1, 0.2f, 0.2f}, {1, 0.4f, 0.2f}, {1, 0.6f, 0.2f}, {1, 0.4f, 0.2f}}},
    }};
    const auto& c = Colors[size_t(Kind >= 0 && Kind < 6 ? Kind : 0)];
    vcPushState(vcsmAll);
    vcSetDepthOffset(0, 0);
    const double d = vcMatrix4TransformPoint(View, P).Z;
    // A point nearer than NearZ or behind the eye keeps 0.01, and a NearZ of 0 or less never
    // becomes a divisor. With NearZ 1 and d 50, h is 0.5.
    const double h = NearZ > d || NearZ <= 0 ? 0.01 : 0.01 * d / NearZ;
    auto corner = [&](size_t k, double x, double z) {
        vcSetColor4f(c[k][0], c[k][1], c[k][2], 1);
        vcVertex3(x, P.Y, z);
    };
    vcBegin3(vcpmTriangles3, false);
    corner(0, P.X - h, P.Z - h);
    corner(1, P.X - h, P.Z + h);
    corner(2, P.X + h, P.Z + h);
    corner(0, P.X - h, P.Z - h);
    corner(2, P.X + h, P.Z + h);
    corner(3, P.X + h, P.Z - h);
    vcEnd3();
    vcPopState();
    return d;
}

}  // namespace vialtro

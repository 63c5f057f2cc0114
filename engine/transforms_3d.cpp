/*
 * Keeps the model-view matrix, the projection and their product, and repeats model-view changes
 * and projection loads in OpenGL while the current context draws with it. Relative operations go
 * through MultiplyModelView; loads, resets and pops write the matrices themselves. Both ways end
 * in vcUpdateTransforms3, which rebuilds the product. The projecting functions read only that
 * product and the current viewport, so a matrix written directly does not affect them until it has
 * run. The frustum functions use none of this state.
 */
#include "engine/transforms_3d.h"

#include "core/error.h"
#include "engine/current_state.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/monk.h"
#include "engine/utils.h"
#include "engine/vectors.h"
#include "engine/viewport.h"

#include <cmath>

namespace polyra {

vcTTransforms3 vcTransforms3 = [] {
    vcTTransforms3 t{};
    t.ModelView = vcMatrix4Identity();
    t.Combined = vcMatrix4Identity();
    return t;
}();

namespace {

vcTMatrix4& Projection() { return vcCurrentState.ProjectionMatrix3; }

// OpenGL's entry points while the current context draws with OpenGL.
bool Mirror() { return vcIsOpenGLContext() && vcGL.glMultMatrixd; }

// glMultMatrixd also multiplies from the right, so OpenGL's matrix and ModelView stay equal as
// long as they were equal before.
void MultiplyModelView(const vcTMatrix4& M)
{
    vcTransforms3.ModelView = vcMatrix4Multiply(vcTransforms3.ModelView, M);
    if (Mirror())
        vcGL.glMultMatrixd(&vcTranspose4(M)[0][0]);
    vcUpdateTransforms3();
}

}  // namespace

void vcResetTransforms3()
{
    Projection() = vcMatrix4Identity();
    vcTransforms3.ModelView = vcMatrix4Identity();
    vcTransforms3.DepthRange = false;
    vcTransforms3.ProjectionDepth = vcTransforms3.ModelViewDepth = 0;
    vcUpdateTransforms3();
}

void vcUpdateTransforms3()
{
    vcTTransforms3& t = vcTransforms3;
    t.Combined = vcMatrix4Multiply(Projection(), t.ModelView);
    // Allocated once and reused by later updates. Element k fills floats 4k to 4k + 3: k = 6 is
    // row 1, column 2, in floats 24 to 27.
    if (!t.CombinedTable)
        t.CombinedTable = static_cast<float*>(MonkGetMem(16 * 4 * sizeof(float)));
    for (int32_t k = 0; k < 16; ++k)
        for (int32_t lane = 0; lane < 4; ++lane)
            t.CombinedTable[k * 4 + lane] = static_cast<float>(t.Combined[k / 4][k % 4]);
}

void vcLoadProjectionMatrix3(const vcTMatrix4& Matrix, bool DepthRange)
{
    Projection() = Matrix;
    vcTransforms3.DepthRange = DepthRange;
    if (vcCurrentState.Viewport)
        vcCurrentState.Viewport->UpdateRegionProjections();
    if (Mirror()) {
        // Saves the matrix mode for glPopAttrib, so later model-view calls act on the same matrix
        // as before. The loaded projection survives, as matrices are not part of the attribute
        // group.
        vcGL.glPushAttrib(GL_TRANSFORM_BIT);
        vcGL.glMatrixMode(GL_PROJECTION);
        vcGL.glLoadMatrixd(&vcTranspose4(Matrix)[0][0]);
        vcGL.glPopAttrib();
    }
    vcUpdateTransforms3();
}

void vcLoadIdentity3()
{
    vcTransforms3.ModelView = vcMatrix4Identity();
    if (Mirror())
        vcGL.glLoadIdentity();
    vcUpdateTransforms3();
}

void vcTranslate3(double DX, double DY, double DZ) { MultiplyModelView(vcMatrix4Translation(DX, DY, DZ)); }

void vcTranslate3V(const vcTVector3& V) { vcTranslate3(V.X, V.Y, V.Z); }

void vcScale3(double SX, double SY, double SZ) { MultiplyModelView(vcMatrix4Scaling(SX, SY, SZ)); }

void vcRotateX3(double Angle) { MultiplyModelView(vcMatrix4RotationX(Angle)); }

void vcRotateY3(double Angle) { MultiplyModelView(vcMatrix4RotationY(Angle)); }

void vcLoadMatrix3(const vcTMatrix4& Matrix)
{
    vcTransforms3.ModelView = Matrix;
    if (Mirror())
        vcGL.glLoadMatrixd(&vcTranspose4(Matrix)[0][0]);
    vcUpdateTransforms3();
}

void vcMultMatrix3(const vcTMatrix4& Matrix) { MultiplyModelView(Matrix); }

void vcGetMatrix3(vcTMatrix4& Matrix, int32_t Which)
{
    if (Which == 0)
        Matrix = Projection();
    else if (Which == 1)
        Matrix = vcTransforms3.ModelView;
    else if (Which == 2)
        Matrix = vcTransforms3.Combined;
}

void vcPushMatrix3(int32_t Which)
{
    vcTTransforms3& t = vcTransforms3;
    if (Which != 0 && Which != 1)
        return;
    // The depth is the index of the next free entry: a push writes, then raises it; a pop lowers
    // it, then reads. Checking before the OpenGL push keeps both stacks in step when this throws.
    int32_t& depth = Which == 0 ? t.ProjectionDepth : t.ModelViewDepth;
    if (depth >= vcMatrixStackDepth3)
        throw vialtro::EVialtroError("Matrix stack full");
    (Which == 0 ? t.ProjectionStack : t.ModelViewStack)[depth++] = Which == 0 ? Projection() : t.ModelView;
    if (Which == 1 && Mirror())
        vcGL.glPushMatrix();
}

void vcPopMatrix3(int32_t Which)
{
    vcTTransforms3& t = vcTransforms3;
    if (Which == 0 || Which == 1) {
        int32_t& depth = Which == 0 ? t.ProjectionDepth : t.ModelViewDepth;
        if (depth <= 0)
            throw vialtro::EVialtroError("Matrix stack empty");
        --depth;
        if (Which == 0) {
            Projection() = t.ProjectionStack[depth];
        } else {
            t.ModelView = t.ModelViewStack[depth];
            if (Mirror())
                vcGL.glPopMatrix();
        }
    }
    vcUpdateTransforms3();
}

vcTVector3 vcProjectNormalized3(const vcTVector3& P) { return vcMatrix4Project(vcTransforms3.Combined, P); }

// Takes -1..1 to pixels with y turned downward: in a viewport of 800 by 600, (0.5, 0.5) gives
// (600, 150). Without a viewport the result is (0, 0).
vcTVector2 vcNormalizedToViewport(const vcTVector3& P)
{
    const vcTViewport* v = vcCurrentState.Viewport;
    double w = v ? v->FWidth : 0, h = v ? v->FHeight : 0;
    return {{{(P.X + 1) * 0.5 * w, (1 - P.Y) * 0.5 * h}}};
}

vcTVector2 vcViewportToWindow(const vcTVector2& P)
{
    const vcTViewport* v = vcCurrentState.Viewport;
    return v ? vcTVector2{{{P.X + v->FX, P.Y + v->FY}}} : P;
}

vcTVector2 vcProjectToViewport3(const vcTVector3& P) { return vcNormalizedToViewport(vcProjectNormalized3(P)); }

vcTVector2 vcProjectToWindow3(const vcTVector3& P) { return vcViewportToWindow(vcProjectToViewport3(P)); }

// g and a are half the width and height at distance 1. With Fov a right angle, Aspect 2 and Near
// 1, the first corner is (-1, -0.5, 1).
std::array<vcTVector3, 8> vcFrustumVertices(double Fov, double Aspect, double Near, double Far)
{
    double g = std::tan(Fov / 2), a = g / Aspect;
    std::array<vcTVector3, 8> v;
    for (int32_t k = 0; k < 2; ++k) {
        double d = k == 0 ? Near : Far;
        v[4 * k + 0] = {{{-g * d, -a * d, d}}};
        v[4 * k + 1] = {{{g * d, -a * d, d}}};
        v[4 * k + 2] = {{{g * d, a * d, d}}};
        v[4 * k + 3] = {{{-g * d, a * d, d}}};
    }
    return v;
}

// Relies on the corner order of vcFrustumVertices. The order of the three points sets the
// direction of the normal, and the tests below take the positive side as inside.
std::array<vcTPlane, 6> vcFrustumPlanes(const std::array<vcTVector3, 8>& V)
{
    return {vcPlaneFromPoints(V[5], V[1], V[0]), vcPlaneFromPoints(V[2], V[1], V[5]),
            vcPlaneFromPoints(V[3], V[2], V[6]), vcPlaneFromPoints(V[7], V[4], V[0]),
            vcPlaneFromPoints(V[3], V[0], V[1]), vcPlaneFromPoints(V[6], V[5], V[4])};
}

// Comparing with Radius needs normals of length 1. A sphere near an edge of the frustum can be
// outside and still give 1, since no single plane rejects it.
int32_t vcSphereInFrustum(const std::array<vcTPlane, 6>& Planes, const vcTVector3& Center, double Radius)
{
    for (const vcTPlane& p : Planes)
        if (vcVector3Dot(p.N, Center) + p.D < -Radius)
            return -1;
    return 1;
}

// P1 and P2 are opposite corners in either order; c = 5 takes X and Z from P2 and Y from P1. A
// corner on a plane counts for neither side, so a box touching a plane from inside gives 0, as
// does an outside box that no single plane rejects.
int32_t vcBoxInFrustum(const std::array<vcTPlane, 6>& Planes, const vcTVector3& P1, const vcTVector3& P2)
{
    bool inside = true;
    for (const vcTPlane& p : Planes) {
        int32_t negative = 0, positive = 0;
        for (int32_t c = 0; c < 8; ++c) {
            vcTVector3 q{{{(c & 1) ? P2.X : P1.X, (c & 2) ? P2.Y : P1.Y, (c & 4) ? P2.Z : P1.Z}}};
            double d = vcVector3Dot(p.N, q) + p.D;
            negative += d < 0;
            positive += d > 0;
        }
        if (negative == 8)
            return -1;
        if (positive != 8)
            inside = false;
    }
    return inside ? 1 : 0;
}

}  // namespace polyra

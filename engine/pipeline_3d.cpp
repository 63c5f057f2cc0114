/*
 * Takes the vertices of the open primitive from clip space to the screen and hands them to the
 * point, line and triangle rasterizers. The draw loops choose vertex numbers of vcSWPrimitive3,
 * reject by outcode, copy the vertices into the vcClip3 polygon and clip lines and triangles that
 * are partly outside. The raster functions project that polygon; triangles pass through
 * vcSWScreen3, where culling, depth offset and winding are settled before the fill. These steps
 * share globals, so one primitive is processed at a time.
 */
#include "engine/pipeline_3d.h"

#include "engine/current_state.h"
#include "engine/depth_triangles.h"
#include "engine/line_rasterizer.h"
#include "engine/points.h"
#include "engine/rounding.h"
#include "engine/transforms_3d.h"
#include "engine/utils.h"
#include "engine/viewport.h"

#include <xmmintrin.h>

#include <cmath>
#include <utility>

namespace polyra {

vcTPrimitiveInput3 vcSWPrimitive3;
vcTScreenVertex vcSWScreen3[3];

namespace {

uint32_t SavedControl = 0x1F80;

// True when V times Scale fits a 32-bit integer. The bound is the largest float below 2^31, so
// with a scale of 16 a coordinate may reach about 134 million.
bool Fixable(float V, float Scale) { return std::isfinite(V) && std::fabs(double(V) * Scale) < 2147483520.0; }

// Vertex I of the open primitive into Dest; false for an index outside the
// positions.
bool Fetch(int32_t I, vcTClipVertex3& Dest)
{
    vcTPrimitiveInput3& p = vcSWPrimitive3;
    if (!p.Indexed) {
        Dest = p.Vertices[I];
        return true;
    }
    const vcTIndexRecord3& r = p.Indices[I];
    // Four doubles per position, so index 3 starts at element 12. The index must already have
    // passed Outcode, which does the range check.
    const double* q = p.Positions + 4 * int64_t(r.Index);
    Dest = {q[0], q[1], q[2], q[3], r.Color, r.S, r.T, r.R, r.Q};
    return true;
}

// The outcode of vertex I, or -1 for an index outside the positions
// (reported once per draw).
int64_t Outcode(int32_t I)
{
    vcTPrimitiveInput3& p = vcSWPrimitive3;
    if (!p.Indexed)
        return p.Outcodes[I];
    int32_t index = p.Indices[I].Index;
    if (index < 0 || index >= p.PositionCount) {
        if (!p.IndexReported)
            vcDebugOutput("Vertex index out of range");
        p.IndexReported = true;
        return -1;
    }
    return p.Outcodes[index];
}

void Fill()
{
    const vcTRasterFrame& f = vcRasterFrame;
    const vcTScreenVertex* s = vcSWScreen3;
    bool shading = vcCurrentState.PolygonShading, texturing = f.Texturing;
    if (shading && texturing)
        vcSWFillTriangleShadedTexturedZ(s[0], s[1], s[2]);
    else if (shading)
        vcSWFillTriangleShadedZ(s[0], s[1], s[2]);
    else if (texturing)
        vcSWFillTriangleTexturedZ(s[0], s[1], s[2]);
    else
        vcSWFillTriangleFlatZ(s[0], s[1], s[2]);
}

bool Offsetting() { return vcCurrentState.DepthOffsetFactor != 0 && vcCurrentState.DepthOffsetUnits != 0; }

// Twice the signed screen area in 28.4, exact.
int64_t Area(const vcTScreenVertex* S)
{
    // Corners (0,0), (16,0), (0,16), one pixel apart, give 256: twice half a pixel, times 16 for
    // each axis.
    return (int64_t(S[1].XF) - S[0].XF) * (int64_t(S[2].YF) - S[0].YF) -
           (int64_t(S[2].XF) - S[0].XF) * (int64_t(S[1].YF) - S[0].YF);
}

bool Culled(int64_t A)
{
    int32_t mode = vcCurrentState.PolygonCullMode;
    // A zero area is dropped by mode 2 but kept by mode 1; other modes keep everything.
    return (mode == 1 && A < 0) || (mode == 2 && A >= 0);
}

// The swap to the fillers' winding and the fill; the depth offset is set.
void SwapAndFill(int64_t A)
{
    // Exchanging two corners negates the area, so the fillers get a negative or zero one. The
    // corners stay exchanged in vcSWScreen3 afterwards.
    if (A >= 0)
        std::swap(vcSWScreen3[0], vcSWScreen3[2]);
    Fill();
}

}  // namespace

bool vcSWToScreen3(const vcTClipVertex3& V, vcTScreenVertex& S)
{
    if (!(V.W != 0) || !std::isfinite(V.W))
        return false;
    const vcTViewport* v = vcCurrentState.Viewport;
    double fx = v ? v->FX : 0, fy = v ? v->FY : 0, hw = v ? v->HalfWidth : 0, hh = v ? v->HalfHeight : 0;
    double h = 1 / V.W;
    float x = static_cast<float>(fx + hw + V.X * h * hw);
    float y = static_cast<float>(fy + hh - V.Y * h * hh);
    float z = static_cast<float>(vcTransforms3.DepthRange ? (V.Z * h + 1) * 0.5 : V.Z * h);
    // Must come before the casts below, because converting a float outside the integer's range is
    // undefined. S is still untouched on this exit.
    if (!Fixable(x, 16) || !Fixable(y, 16) || !Fixable(z, 16777216.0f))
        return false;
    S.X = x;
    S.Y = y;
    S.Z = z;
    S.XF = static_cast<int32_t>(x * 16.0f);
    S.YF = static_cast<int32_t>(y * 16.0f);
    S.ZF = static_cast<int32_t>(z * 16777216.0f);
    S.Color = V.Color;
    // Attributes divided by W vary linearly across the screen, which the attributes themselves do
    // not; RHW allows dividing back per pixel.
    S.RHW = static_cast<float>(h);
    S.UW = static_cast<float>(V.S * h);
    S.VW = static_cast<float>(V.T * h);
    S.RW = static_cast<float>(V.R * h);
    return std::isfinite(S.UW) && std::isfinite(S.VW) && std::isfinite(S.RW);
}

double vcSWDepthOffset3(double M)
{
    if (!Offsetting() || !std::isfinite(M))
        return 0;
    // M is the depth slope per pixel. The factor term is scaled to the 24-bit fraction of ZF and
    // the units are added as they are: factor 1, M 0.001 and units 2 give 16779.
    return vcRoundHalfEven(vcCurrentState.DepthOffsetFactor * 16777216.0 * M + vcCurrentState.DepthOffsetUnits);
}

void vcSWRasterPoint3()
{
    vcTScreenVertex s;
    if (vcSWToScreen3(vcClip3.Polygon()[0], s))
        vcSWPlotPoint(s);
}

void vcSWRasterLine3()
{
    vcTScreenVertex a, b;
    const vcTClipVertex3* p = vcClip3.Polygon();
    if (!vcSWToScreen3(p[0], a) || !vcSWToScreen3(p[1], b))
        return;
    if (vcRasterFrame.LineStippling)
        vcSWRasterLineStippled(a, b);
    else
        vcSWRasterLine(a, b);
}

void vcSWRasterTriangle3(int32_t A, int32_t B, int32_t C)
{
    const vcTClipVertex3* p = vcClip3.Polygon();
    vcTScreenVertex* s = vcSWScreen3;
    if (!vcSWToScreen3(p[A], s[0]) || !vcSWToScreen3(p[B], s[1]) || !vcSWToScreen3(p[C], s[2]))
        return;
    int64_t area = Area(s);
    if (Culled(area))
        return;
    // Reset first, so the offset of the previous triangle cannot carry over.
    vcRasterFrame.DepthOffset = 0;
    if (Offsetting()) {
        // The cross product of two edges gives the plane's normal, and nx/nz and ny/nz are its
        // depth slopes up to sign. Corners (0,0,0), (10,0,0.1), (0,10,0) give nx -1, ny 0, nz 100
        // and a slope of 0.01. A nearly edge-on triangle keeps offset 0.
        double ax = double(s[1].X) - s[0].X, ay = double(s[1].Y) - s[0].Y, az = double(s[1].Z) - s[0].Z;
        double bx = double(s[2].X) - s[0].X, by = double(s[2].Y) - s[0].Y, bz = double(s[2].Z) - s[0].Z;
        double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
        if (std::fabs(nz) >= 1e-9)
            vcRasterFrame.DepthOffset = vcSWDepthOffset3(std::max(std::fabs(nx / nz), std::fabs(ny / nz)));
    }
    SwapAndFill(area);
}

// Expects the three projected corners already in vcSWScreen3. The slopes are those of
// vcSWRasterTriangle3, computed in float with a coarser limit.
void vcSWRasterTriangleCulled3()
{
    const vcTScreenVertex* s = vcSWScreen3;
    int64_t area = Area(s);
    if (Culled(area))
        return;
    vcRasterFrame.DepthOffset = 0;
    if (Offsetting()) {
        float x1 = s[1].X - s[0].X, y1 = s[1].Y - s[0].Y, z1 = s[1].Z - s[0].Z;
        float x2 = s[2].X - s[0].X, y2 = s[2].Y - s[0].Y, z2 = s[2].Z - s[0].Z;
        float d = x1 * y2 - x2 * y1;
        if (std::fabs(d) >= 1e-5f) {
            float mx = std::fabs((y1 * z2 - y2 * z1) / d), my = std::fabs((z1 * x2 - z2 * x1) / d);
            vcRasterFrame.DepthOffset = vcSWDepthOffset3(std::max(mx, my));
        }
    }
    SwapAndFill(area);
}

void vcSWDrawLine3(int32_t I, int32_t J)
{
    int64_t a = Outcode(I), b = Outcode(J);
    // The sign tests are needed because -1 & 0 is 0 and would pass the last test. A common bit
    // means both ends lie outside the same plane.
    if (a < 0 || b < 0 || (a & b) != 0)
        return;
    vcTClipVertex3* p = vcClip3.Polygon();
    Fetch(I, p[0]);
    Fetch(J, p[1]);
    if (a == 0 && b == 0) {
        vcSWRasterLine3();
        return;
    }
    if (vcSWClipLine3())
        vcSWRasterLine3();
}

void vcSWDrawTriangle3(int32_t I, int32_t J, int32_t K)
{
    int64_t a = Outcode(I), b = Outcode(J), c = Outcode(K);
    if (a < 0 || b < 0 || c < 0 || (a & b & c) != 0)
        return;
    vcClip3.Current = 0;
    vcTClipVertex3* p = vcClip3.Polygon();
    Fetch(I, p[0]);
    Fetch(J, p[1]);
    Fetch(K, p[2]);
    vcClip3.Count = 3;
    if ((a | b | c) == 0) {
        vcSWRasterTriangle3(0, 1, 2);
        return;
    }
    if (!vcSWClipPolygon3())
        return;
    // Fans the clipped polygon from its first vertex: a Count of 5 gives (0,1,2), (0,2,3) and
    // (0,3,4).
    for (int32_t g = 1; g + 1 < vcClip3.Count; ++g)
        vcSWRasterTriangle3(0, g, g + 1);
}

void vcSWDrawPoints3()
{
    vcTPrimitiveInput3& p = vcSWPrimitive3;
    for (int32_t i = 0; i < p.Count; ++i) {
        // Drops points outside the volume and those with a bad index, which report -1.
        if (Outcode(i) != 0)
            continue;
        Fetch(i, vcClip3.Polygon()[0]);
        vcSWRasterPoint3();
    }
}

void vcSWDrawLines3()
{
    for (int32_t i = 0; i < vcSWPrimitive3.Count - 1; i += 2)
        vcSWDrawLine3(i, i + 1);
}

void vcSWDrawLineStrip3()
{
    for (int32_t i = 0; i < vcSWPrimitive3.Count - 1; ++i)
        vcSWDrawLine3(i, i + 1);
}

void vcSWDrawLineLoop3()
{
    int32_t n = vcSWPrimitive3.Count;
    // The modulo closes the loop: a Count of 3 gives (0,1), (1,2), (2,0). With a Count of 0 the
    // body never runs, so there is no division by zero.
    for (int32_t i = 0; i < n; ++i)
        vcSWDrawLine3(i, (i + 1) % n);
}

void vcSWDrawTriangles3()
{
    for (int32_t i = 0; i < vcSWPrimitive3.Count - 2; i += 3)
        vcSWDrawTriangle3(i, i + 1, i + 2);
}

void vcSWDrawQuads3()
{
    for (int32_t i = 0; i < vcSWPrimitive3.Count - 3; i += 4) {
        // Both halves share the diagonal from i to i + 2 and keep the quad's winding. Leftover
        // vertices are ignored.
        vcSWDrawTriangle3(i, i + 1, i + 2);
        vcSWDrawTriangle3(i + 2, i + 3, i);
    }
}

// There is one saved value, so calls must not nest: a second one before the restore would
// overwrite the caller's setting.
void vcSWSetFloatControl(uint32_t Control)
{
    SavedControl = _mm_getcsr();
    _mm_setcsr(Control);
}

void vcSWRestoreFloatControl() { _mm_setcsr(SavedControl); }

}  // namespace polyra

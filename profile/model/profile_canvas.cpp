/*
 * Passes the drawing calls of the profile on to the engine and to the screen mark helpers, and
 * holds the pointer that decides which canvas is in use. Callers reach it through ProfileCanvas(),
 * which falls back to the engine's canvas when none is installed. No drawing state is kept here,
 * so callers must pair pushes with pops and put strip vertices between begin and end.
 */
#include "profile/model/profile_canvas.h"

#include "engine/builtin_patterns.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "geometry/plane_geometry.h"
#include "graphics/gamma_colors.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"

namespace vialtro {

namespace {

class TEngineCanvas : public TProfileCanvas {
public:
    void PushState() override { polyra::vcPushState(polyra::vcsmAll); }
    void PopState() override { polyra::vcPopState(); }
    void SetColor(double r, double g, double b, double a) override
    {
        polyra::vcSetColor4f(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b),
                             static_cast<float>(a));
    }
    // The qualified name picks the free function; unqualified, the call would find this member and
    // recurse without end.
    void SetColorRGB(int32_t rgb, double alpha) override { vialtro::SetColorRGB(static_cast<uint32_t>(rgb), alpha); }
    void SetLineType(int32_t lType) override
    {
        polyra::vcSetLinePatternScale(1);
        // 0, a negative number, a number with no type and a type with no pattern all end as solid,
        // so a null is not dereferenced.
        const TLineType* type = lType > 0 ? LineTypeByNumber(lType) : nullptr;
        polyra::vcSetLinePattern(type && type->Pattern ? *type->Pattern : polyra::vcLinePatternSolid());
    }
    void Line(double x1, double y1, double x2, double y2) override { polyra::vcLine(x1, y1, x2, y2); }
    void BeginStrip() override { polyra::vcBegin(polyra::vcpmLineStrip); }
    void Vertex(double x, double y) override { polyra::vcVertex2(x, y); }
    void EndStrip() override { polyra::vcEnd(); }
    void Arc(double cx, double cy, double r, double a1, double a2) override
    {
        polyra::vcArc(cx, cy, r, DegToRad(a1), DegToRad(a2), true);
    }
    void EllipseOutline(double cx, double cy, double rx, double ry) override
    {
        polyra::vcEllipseOutline(cx, cy, rx, ry);
    }
    void EllipseFilled(double cx, double cy, double rx, double ry) override { polyra::vcEllipseFilled(cx, cy, rx, ry); }
    void PointMarker(double x, double y, int32_t kind) override { DrawPointMarker(x, y, kind); }
    void SquareMarker(double x, double y) override { DrawSquareMarker(x, y); }
    void VertexFlag(double x, double y, bool Right) override { DrawVertexFlag(x, y, Right); }
    void CircleCrossMark(double x, double y) override { DrawCircleCrossMark(x, y); }
};

TEngineCanvas EngineCanvas;
TProfileCanvas* Installed = nullptr;

}  // namespace

TProfileCanvas& ProfileCanvas() { return Installed ? *Installed : EngineCanvas; }

// The canvas is not owned: it must outlive its installation. Passing the returned pointer back,
// null included, restores the earlier choice.
TProfileCanvas* SetProfileCanvas(TProfileCanvas* canvas)
{
    TProfileCanvas* previous = Installed;
    Installed = canvas;
    return previous;
}

}  // namespace vialtro

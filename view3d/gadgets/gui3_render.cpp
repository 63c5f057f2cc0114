// The drawing of the gadgets and their focus frame through the engine's 3D
// pipeline, and of their flattened shadows.
#include "view3d/gadgets/gui3_object.h"

#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/line_mesh.h"
#include "engine/matrices.h"
#include "engine/mesh_generators.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_3d.h"
#include "engine/triangle_mesh.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <cmath>
#include <numbers>

namespace vialtro {

using namespace polyra;

namespace {

constexpr double HalfPi = std::numbers::pi / 2;
const vcTColor4 White{1, 1, 1, 1}, Black{0, 0, 0, 1};
// Both have zero red, green and blue, so multiplying by them turns a mesh black whatever colours
// it carries. Alpha is still multiplied: a line end with alpha 0.5 casts a shadow of 0.5 x 0.8 =
// 0.4.
const vcTColor4 ShadowLine{0, 0, 0, 0.8}, ShadowFace{0, 0, 0, 0.4};

vcTColor4 Times(const vcTColor4& A, const vcTColor4& B) { return {A.R * B.R, A.G * B.G, A.B * B.B, A.A * B.A}; }

void SetColor(const vcTColor4& C) { vcSetColor4f(float(C.R), float(C.G), float(C.B), float(C.A)); }

// The gadgets lie over the scene: no depth test and no depth writes, in the
// back end of the current context; the OpenGL state comes back at the end.
class TOverScene {
public:
    // Remembers which back end was current, so that the destructor pops the attribute stack
    // exactly when this constructor pushed it, even if the context query would answer differently
    // later.
    TOverScene() : GL(vcIsOpenGLContext())
    {
        vcSetDepthBufferRead(false);
        vcSetDepthBufferWrite(false);
        if (!GL)
            return;
        // The groups cover what is changed below and while drawing: the enables, the depth mask
        // and, through GL_CURRENT_BIT, the current colour that GLColor sets for each vertex. A new
        // state change here needs its group added.
        vcGL.glPushAttrib(GL_CURRENT_BIT | GL_DEPTH_BUFFER_BIT | GL_ENABLE_BIT | GL_POLYGON_BIT);
        vcGL.glDisable(GL_DEPTH_TEST);
        vcGL.glDepthMask(GL_FALSE);
        // Swapping y and z mirrors a mesh and so reverses the winding of its triangles; with
        // culling on, faces could vanish. Texturing and lighting are turned off below because they
        // would alter the plain vertex colours.
        vcGL.glDisable(GL_CULL_FACE);
        vcGL.glDisable(GL_TEXTURE_2D);
        vcGL.glDisable(GL_LIGHTING);
        // The frame, the panel and the shadows use alphas between 0.2 and 0.8 and would come out
        // opaque without blending.
        vcGL.glEnable(GL_BLEND);
    }
    ~TOverScene()
    {
        if (GL)
            vcGL.glPopAttrib();
    }
    // A copy would pop the attribute stack a second time.
    TOverScene(const TOverScene&) = delete;
    TOverScene& operator=(const TOverScene&) = delete;

private:
    bool GL;
};

void GLColor(const vcTColor4& C) { vcGL.glColor4d(C.R, C.G, C.B, C.A); }

// The colour of a line end or face corner: a monochrome mesh in the colour
// times its material; otherwise the end's own colour, times the colour
// unless that is white.
vcTColor4 EndColor(bool Monochrome, const vcTColor4& Material, const vcTColor4& Own, const vcTColor4& C)
{
    // The ends' own colours are ignored here. Colour (1, 0.5, 0, 1) with material (0.5, 0.5, 1, 1)
    // gives (0.5, 0.25, 0, 1).
    if (Monochrome)
        return Times(C, Material);
    return vcColor4Same(C, White, 0) ? Own : Times(Own, C);
}

// A closed outline on the plane, in mesh space.
void RenderOutline(const vcTRectangle& R, const vcTColor4& C, const vcTMatrix4& M)
{
    vcTLineMesh m;
    m.AddVertex(R.X1, R.Y1, 0);
    m.AddVertex(R.X2, R.Y1, 0);
    m.AddVertex(R.X2, R.Y2, 0);
    m.AddVertex(R.X1, R.Y2, 0);
    // The first index is repeated at the end to close the outline; four indices would leave the
    // side from (X1, Y2) to (X1, Y1) open.
    m.AddLine({0, 1, 2, 3, 0});
    TGui3Object::RenderLineMesh(m, C, M);
}

vcTRectangle Rect(const vcTVector2& P1, const vcTVector2& P2)
{
    vcTRectangle r;
    r.P1 = P1;
    r.P2 = P2;
    return r;
}

}  // namespace

void TGui3Object::RenderLineMesh(const vcTLineMesh& Mesh, const vcTColor4& Color, const vcTMatrix4& Matrix)
{
    // Returns before the push, so an empty mesh leaves the matrix stack untouched. Every later way
    // out has to pop once.
    if (Mesh.LineCount == 0)
        return;
    vcPushMatrix3(1);
    vcMultMatrix3(Gui3PlaneMatrix());
    // Matrix works in mesh space and the plane matrix then lays the result on the scene's plane.
    // This is why callers give places as (plane x, plane y, height), with the height in the third
    // component.
    vcMultMatrix3(Matrix);
    if (vcIsOpenGLContext()) {
        vcGL.glBegin(GL_LINES);
        for (int32_t i = 0; i < Mesh.LineCount; ++i) {
            const vcTLine3& l = Mesh.Lines[size_t(i)];
            for (int j = 0; j < 2; ++j) {
                // The colour is set before the vertex because OpenGL gives a vertex the colour
                // current at that moment. Colours belong to the line's ends, not to the vertices,
                // so two lines sharing a vertex can differ there.
                GLColor(EndColor(Mesh.Monochrome, Mesh.MaterialColor, l.Colors[j], Color));
                const vcTVector3& v = Mesh.Vertices[size_t(l.V[j])];
                vcGL.glVertex3d(v.X, v.Y, v.Z);
            }
        }
        vcGL.glEnd();
        vcPopMatrix3(1);
        return;
    }
    // The other back end takes all vertices first, in mesh order, and then the lines as indices
    // into them, so l.V can be passed on unchanged.
    vcBeginVertexArray3();
    for (int32_t i = 0; i < Mesh.VertexCount; ++i) {
        const vcTVector3& v = Mesh.Vertices[size_t(i)];
        vcArrayVertex3(v.X, v.Y, v.Z);
    }
    vcEndVertexArray3();
    vcBegin3(vcpmLines3, true);
    for (int32_t i = 0; i < Mesh.LineCount; ++i) {
        const vcTLine3& l = Mesh.Lines[size_t(i)];
        for (int j = 0; j < 2; ++j) {
            SetColor(EndColor(Mesh.Monochrome, Mesh.MaterialColor, l.Colors[j], Color));
            vcIndex3(l.V[j]);
        }
    }
    vcEnd3();
    vcPopMatrix3(1);
}

// Works like RenderLineMesh, with three corners to a face and the same colour rule, so the two
// must be kept in step.
void TGui3Object::RenderFaceMesh(const vcTTriangleMesh& Mesh, const vcTColor4& Color, const vcTMatrix4& Matrix)
{
    if (Mesh.FaceCount == 0)
        return;
    vcPushMatrix3(1);
    vcMultMatrix3(Gui3PlaneMatrix());
    vcMultMatrix3(Matrix);
    if (vcIsOpenGLContext()) {
        vcGL.glBegin(GL_TRIANGLES);
        for (int32_t i = 0; i < Mesh.FaceCount; ++i) {
            const vcTFace3& f = Mesh.Faces[size_t(i)];
            for (int j = 0; j < 3; ++j) {
                GLColor(EndColor(Mesh.Monochrome, Mesh.MaterialColor, f.Colors[j], Color));
                const vcTVector3& v = Mesh.Vertices[size_t(f.V[j])];
                vcGL.glVertex3d(v.X, v.Y, v.Z);
            }
        }
        vcGL.glEnd();
        vcPopMatrix3(1);
        return;
    }
    vcBeginVertexArray3();
    for (int32_t i = 0; i < Mesh.VertexCount; ++i) {
        const vcTVector3& v = Mesh.Vertices[size_t(i)];
        vcArrayVertex3(v.X, v.Y, v.Z);
    }
    vcEndVertexArray3();
    vcBegin3(vcpmTriangles3, true);
    for (int32_t i = 0; i < Mesh.FaceCount; ++i) {
        const vcTFace3& f = Mesh.Faces[size_t(i)];
        for (int j = 0; j < 3; ++j) {
            SetColor(EndColor(Mesh.Monochrome, Mesh.MaterialColor, f.Colors[j], Color));
            vcIndex3(f.V[j]);
        }
    }
    vcEnd3();
    vcPopMatrix3(1);
}

void TGui3Object::Render()
{
    vcPushState(vcsmAll);
    vcPushMatrix3(1);
    const TOverScene over;
    // The plane's y is the scene's z, hence Position.Y in the third place.
    vcTranslate3(Position.X, 0, Position.Y);
    vcPushMatrix3(1);
    // The scale has a matrix level of its own, popped before RenderControl. The frame and its
    // icons therefore don't grow with the gadget by this matrix; the control areas already take
    // the scale into account.
    vcScale3(Scale, Scale, Scale);
    for (const TGui3Mesh& e : Meshes) {
        if (e.AsLineMesh)
            RenderLineMesh(*e.AsLineMesh, e.Color, e.Matrix);
        if (e.AsFaceMesh)
            RenderFaceMesh(*e.AsFaceMesh, e.Color, e.Matrix);
    }
    // Drawn inside the scaled level, since hit areas are stored in the gadget's unscaled
    // coordinates.
    if (Owner.DebugHit)
        RenderHitAreas();
    vcPopMatrix3(1);
    if (ControlHasFocus)
        RenderControl();
    vcPopMatrix3(1);
    vcPopState();
}

void TGui3Object::RenderShadow(const vcTVector3& L)
{
    // The shadow is shifted by this height times the light direction: with h = 200 and L.X = 0.5
    // it lies 100 further along x. One shift serves the whole gadget, whatever the heights within
    // its meshes.
    const double h = Owner.Origin().Y;
    vcPushState(vcsmAll);
    vcPushMatrix3(1);
    const TOverScene over;
    vcTranslate3(Position.X + h * L.X, 0, Position.Y + h * L.Z);
    vcPushMatrix3(1);
    // The zero in y flattens the meshes, as y is the height once the plane matrix has been
    // applied.
    vcScale3(Scale, 0, Scale);
    for (const TGui3Mesh& e : Meshes) {
        if (!e.CastsShadow)
            continue;
        if (e.AsLineMesh)
            RenderLineMesh(*e.AsLineMesh, ShadowLine, e.Matrix);
        if (e.AsFaceMesh)
            RenderFaceMesh(*e.AsFaceMesh, ShadowFace, e.Matrix);
    }
    vcPopMatrix3(1);
    vcPopMatrix3(1);
    if (ControlHasFocus) {
        vcPushMatrix3(1);
        // Starts again from the unshifted position, because RenderControlShadow adds the light's
        // shift itself. Calling it under the shifted matrix above would count the shift twice.
        vcTranslate3(Position.X, 0, Position.Y);
        RenderControlShadow(L);
        vcPopMatrix3(1);
    }
    vcPopState();
}

void TGui3Object::RenderHitAreas()
{
    for (size_t i = 0; i < HitAreas.size(); ++i) {
        const THitArea& a = HitAreas[i];
        // The tag is tested as well as the index, so an index counts only while the record is for
        // an area. The matching area is drawn yellow, the others green.
        const bool current = HitRecord.Tag == hcGui3Area && HitRecord.AreaIndex == int32_t(i);
        const vcTColor4 c = current ? vcTColor4{1, 1, 0, 0.5} : vcTColor4{0, 1, 0, 0.5};
        if (a.Tag == 0) {
            const auto circle = vcCreateCircleLineMesh(a.AsCircle.Radius);
            RenderLineMesh(*circle, c, vcMatrix4Translation(a.AsCircle.Center.X, a.AsCircle.Center.Y, 0));
        } else {
            RenderOutline(Rect(a.AsRectangle.P1, a.AsRectangle.P2), c, vcMatrix4Identity());
        }
    }
}

// Turns the plane shift (H x L.X, H x L.Z) into the panel's own axes, which differ by quarter
// turns from side to side. With H = 100, L.X = 0.5 and L.Z = 0.25, side 0 gives (50, 25), side 1
// (25, -50), side 2 (-50, -25) and side 3 (-25, 50). The cases have to agree with the turn in
// ControlPanelMatrix, or the shadow would fall in a wrong direction.
vcTVector2 TGui3Object::GetControlPanelShadowVector(const vcTVector3& L, double H) const
{
    vcTVector2 v;
    switch (ControlSide) {
    case 1: v.X = H * L.Z, v.Y = -H * L.X; break;
    case 2: v.X = -H * L.X, v.Y = -H * L.Z; break;
    case 3: v.X = -H * L.Z, v.Y = H * L.X; break;
    default: v.X = H * L.X, v.Y = H * L.Z; break;
    }
    return v;
}

void TGui3Object::RenderCorners(bool Shadow)
{
    const vcTRectangle& r = ControlAreaSized;
    // The order, (X1, Y1), (X2, Y1), (X2, Y2), (X1, Y2), must match the quarter turns given to the
    // corner pieces in Initialize, since piece k is placed at corner k.
    const vcTVector2 corners[4] = {r.P1, {{{r.X2, r.Y1}}}, r.P2, {{{r.X1, r.Y2}}}};
    for (size_t k = 0; k < 4; ++k) {
        const vcTMatrix4 at = vcMatrix4Translation(corners[k].X, corners[k].Y, 0);
        // The pieces are null before Initialize and after Finalize; the frame is then drawn
        // without corners.
        if (Owner.mCornerF[k])
            RenderFaceMesh(*Owner.mCornerF[k], Shadow ? ShadowFace : vcTColor4{0, 0, 1, 0.2}, at);
        if (Owner.mCornerL[k])
            RenderLineMesh(*Owner.mCornerL[k], Shadow ? ShadowLine : White, at);
    }
}

void TGui3Object::RenderControlPanel(bool Shadow, const vcTVector2& Offset)
{
    const double w = ControlPanelWidth / 2;
    vcSetMeshCurveQuality(0.1);
    // The panel reaches from 28 above its origin to 28 below, and the extra height extends it
    // towards smaller y alone. With an extra height of 60 it runs from -88 to 28, 116 high.
    const auto fill = vcCreateRoundRectMesh(-w, -28 - ControlPanelHeightExt, w, 28, 16);
    const auto line = vcCreateRoundRectLineMesh(-w, -28 - ControlPanelHeightExt, w, 28, 16);
    const vcTMatrix4 at = vcMatrix4Translation(Offset.X, Offset.Y, 0);
    RenderFaceMesh(*fill, Shadow ? ShadowFace : vcTColor4{0.3, 0.3, 1, 0.2}, at);
    RenderLineMesh(*line, Shadow ? ShadowLine : White, at);
}

void TGui3Object::RenderControlIcons(bool Shadow, const vcTVector3& L, double H)
{
    for (size_t i = 0; i < ControlIconAreas.size(); ++i) {
        const TControlIconArea& a = ControlIconAreas[i];
        if (a.Tag != itUser)
            continue;
        const TControlIcon& icon = ControlIcons.at(size_t(a.Index));
        const TIconImageMesh& image = Gui3Icons[size_t(icon.Image)];
        // A pressed icon sinks by 10. Its shadow stays on the plane but moves closer: with H = 100
        // and L.X = 0.5 on side 0 the shift is 45 instead of 50.
        const double lift = icon.Pressed ? -10 : 0;
        const vcTVector2 off = Shadow ? GetControlPanelShadowVector(L, H + lift) : vcTVector2{};
        const double scale = a.Hot && !Shadow ? 1.1 : 1;
        const vcTColor4 colour = a.Hot ? vcTColor4{1, 0.5, 0, 1} : White;
        // Scaling and turning come first, about the icon's own centre, and the move to its place
        // last. In the other order a hot icon would drift away from its area as it grows by 1.1.
        const vcTMatrix4 place = vcMatrix4Multiply(
            vcMatrix4Translation(a.Position.X + off.X, a.Position.Y + off.Y, Shadow ? 0 : lift),
            vcMatrix4Multiply(vcMatrix4RotationZ(ControlSideways ? HalfPi : 0), vcMatrix4Scaling(scale, scale, scale)));
        if (Owner.PanelStyle == 1) {
            vcSetMeshCurveQuality(0.1);
            const auto pad = vcCreateRoundRectMesh(-24, -24, 24, 24, 0);
            const auto padLine = vcCreateRoundRectLineMesh(-24, -24, 24, 24, 0);
            // The pad follows the lift but neither the turn nor the hot scale. Being square, it
            // would look the same after a quarter turn.
            const vcTMatrix4 padAt =
                vcMatrix4Translation(a.Position.X + off.X, a.Position.Y + off.Y, Shadow ? 0 : lift);
            RenderFaceMesh(*pad, Shadow ? ShadowFace : a.Hot ? vcTColor4{1, 0.5, 0, 0.2} : vcTColor4{0.8, 0.8, 1, 0.2},
                           padAt);
            RenderLineMesh(*padLine, Shadow ? Black : White, padAt);
        }
        // An image without an outline still gets its pad, drawn above.
        if (!image.Outline)
            continue;
        if (Shadow) {
            RenderLineMesh(*image.Outline, ShadowLine, place);
            continue;
        }
        // The black copy goes first so that the coloured one covers it, as no depth test sorts
        // them. Both offsets are applied after place, so they stay along the panel's axes even
        // when the icon is turned. Unpressed, the copies lie at heights -4 and 4; pressed, at -14
        // and -6.
        RenderLineMesh(*image.Outline, Black, vcMatrix4Multiply(vcMatrix4Translation(4, 0, -4), place));
        RenderLineMesh(*image.Outline, colour, vcMatrix4Multiply(vcMatrix4Translation(0, 0, 4), place));
    }
}

// Differs from the user icons in that these are never turned with a sideways panel, have no pad,
// and show being hot by size, not by colour.
void TGui3Object::RenderControlIconsSys(bool Shadow, const vcTVector3& L, double H)
{
    for (const TControlIconArea& a : ControlIconAreas) {
        if (a.Tag != itSystem)
            continue;
        const TControlIcon& icon = ControlIconsSys.at(size_t(a.Index));
        const TIconImageMesh& image = Gui3Icons[size_t(icon.Image)];
        const double lift = icon.Pressed ? -10 : 0;
        const vcTVector2 off = Shadow ? GetControlPanelShadowVector(L, H + lift) : vcTVector2{};
        const double scale = a.Hot && !Shadow ? 1.1 : 1;
        const vcTMatrix4 place =
            vcMatrix4Multiply(vcMatrix4Translation(a.Position.X + off.X, a.Position.Y + off.Y, Shadow ? 0 : lift),
                              vcMatrix4Scaling(scale, scale, scale));
        if (image.Fill)
            RenderFaceMesh(*image.Fill, Shadow ? ShadowFace : vcTColor4{1, 0, 0, 0.2}, place);
        if (image.Outline)
            RenderLineMesh(*image.Outline, Shadow ? ShadowLine : White, place);
    }
}

void TGui3Object::RenderControl()
{
    // Recomputed here although RenderControlShadow does so too, because shadows may be switched
    // off. It must come before the corners, the panel matrix and the icon areas are used.
    GetControlAreas();
    RenderCorners(false);
    vcPushMatrix3(1);
    vcMultMatrix3(ControlPanelMatrix);
    // The panel goes before the icons, which would otherwise be covered by its translucent fill.
    if (Owner.PanelStyle == 0)
        RenderControlPanel(false, vcTVector2{});
    RenderControlIcons(false, vcTVector3{}, 0);
    RenderControlIconsSys(false, vcTVector3{}, 0);
    if (Owner.DebugControl)
        for (const TControlIconArea& a : ControlIconAreas)
            RenderOutline(Rect(a.P1, a.P2), vcTColor4{1, 1, 1, 0.5}, vcMatrix4Identity());
    vcPopMatrix3(1);
    if (Owner.DebugControl) {
        const vcTColor4 c{1, 1, 1, 0.5};
        vcTRectangle scaled = ControlArea;
        // This level is not scaled, so the raw area is multiplied by hand to compare it with the
        // sized one: X1 = -40 at scale 2 is drawn at -80.
        scaled.X1 *= Scale, scaled.Y1 *= Scale, scaled.X2 *= Scale, scaled.Y2 *= Scale;
        RenderOutline(scaled, c, vcMatrix4Identity());
        RenderOutline(ControlAreaSized, c, vcMatrix4Identity());
        for (const vcTRectangle& r : ControlAreaBounds)
            RenderOutline(r, c, vcMatrix4Identity());
        const vcTRectangle& f = ControlAreaSized;
        // The same 48 and 64 as the corner pieces are made with, so the circles can be compared
        // with the drawn bands.
        const auto inner = vcCreateCircleLineMesh(48), outer = vcCreateCircleLineMesh(64);
        for (const vcTVector2& p : {f.P1, vcTVector2{{{f.X2, f.Y1}}}, f.P2, vcTVector2{{{f.X1, f.Y2}}}}) {
            RenderLineMesh(*inner, c, vcMatrix4Translation(p.X, p.Y, 0));
            RenderLineMesh(*outer, c, vcMatrix4Translation(p.X, p.Y, 0));
        }
    }
}

void TGui3Object::RenderControlShadow(const vcTVector3& L)
{
    GetControlAreas();
    const double h = Owner.Origin().Y;
    vcPushMatrix3(1);
    // The corners are drawn in plane coordinates, so the light's shift can be applied as it
    // stands. The panel below has turned axes and takes its shift from GetControlPanelShadowVector
    // instead.
    vcTranslate3(h * L.X, 0, h * L.Z);
    vcScale3(1, 0, 1);
    RenderCorners(true);
    vcPopMatrix3(1);
    vcPushMatrix3(1);
    // Set before the panel matrix, so the flattening acts on the panel after it has been placed,
    // along the scene's height.
    vcScale3(1, 0, 1);
    vcMultMatrix3(ControlPanelMatrix);
    // In style 0 the panel's shadow stands for the user icons too; in other styles those icons
    // cast their own. The system icons cast theirs in every style.
    if (Owner.PanelStyle == 0)
        RenderControlPanel(true, GetControlPanelShadowVector(L, h));
    else
        RenderControlIcons(true, L, h);
    RenderControlIconsSys(true, L, h);
    vcPopMatrix3(1);
}

// ---------------------------------------------------------------- manager

void TGui3ObjectManager::Initialize()
{
    vcSetMeshCurveQuality(0.1);
    for (int32_t k = 0; k < 4; ++k) {
        // Piece k is turned by k quarter turns: 0, 90, 180 and 270 degrees. The pieces are made
        // once and shared by all gadgets of the manager, so RenderCorners must only move and
        // colour them.
        mCornerL[size_t(k)] = vcCreateCornerBandLineMesh(k * HalfPi, 48, 64, 64);
        mCornerF[size_t(k)] = vcCreateCornerBandMesh(k * HalfPi, 48, 64, 64);
    }
}

void TGui3ObjectManager::Finalize()
{
    for (auto& m : mCornerL)
        m.reset();
    for (auto& m : mCornerF)
        m.reset();
}

void TGui3ObjectManager::Render(bool Shadows)
{
    // A pass of its own, so that the shadows and the gadgets are drawn from the same geometry.
    for (TGui3Object* g : Gui3Objects)
        if (g->Visible)
            g->UpdateGeometry();
    const vcTVector3 o = Origin();
    // All shadows come before the first gadget. Without a depth test, a shadow drawn later would
    // darken the gadgets already there.
    if (Shadows) {
        vcPushMatrix3(1);
        vcTranslate3(o.X, 0, o.Z);
        for (TGui3Object* g : Gui3Objects)
            if (g->Visible)
                g->RenderShadow(LightDirection);
        vcPopMatrix3(1);
    }
    vcPushMatrix3(1);
    vcTranslate3(o.X, Position.Y, o.Z);
    for (TGui3Object* g : Gui3Objects)
        if (g->Visible)
            g->Render();
    vcPopMatrix3(1);
}

}  // namespace vialtro

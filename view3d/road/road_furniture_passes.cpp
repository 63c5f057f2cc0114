// The OpenGL passes of what lies on and stands above the road surface: the
// stripes and the thick lines (lines of one coverage drawn once per pixel
// through the stencil), the markings, the sight-distance graphs and the
// slope map, the lamp models with their level of detail, the car, and the
// sight-distance markers with their obstacle boxes and stripes. Each pass
// saves the attribute groups it changes and restores them.
#include "view3d/road/road_furniture.h"
#include "view3d/road/road_line_manager.h"
#include "view3d/road/road_marking_manager.h"
#include "view3d/road/road_render_view.h"
#include "view3d/road/road_stripe_manager.h"
#include "view3d/tuning/tuning_switches.h"

#include "document/color_scale.h"
#include "engine/application.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/model_3ds.h"
#include "engine/texture_manager.h"
#include "engine/transforms_3d.h"
#include "engine/triangle_mesh.h"
#include "engine/vectors.h"
#include "visuals/scene_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace vialtro {

using namespace polyra;

namespace {

constexpr const char* StripeTexture = "Road\\Stripe.bmp";

// Immediate-mode helper, to be called between glBegin and glEnd. It takes the colour, normal and
// texture coordinate that are current at that moment, so those must be set before it.
void Vertex(const vcTVector3& P) { vcGL.glVertex3d(P.X, P.Y, P.Z); }
void TexCoord(const vcTVector2& T) { vcGL.glTexCoord2d(T.X, T.Y); }

// The colour of the surface items under the sky: its light colour times the
// sum of its levels, lifted at night, at most 1.
vcTColor4 LitColor(const TRoadModelSkyLight& Sky, const vcTColor4& Own)
{
    const vcTColor3& l = Sky.Color;
    double f = Sky.Ambient + Sky.Diffuse1 + Sky.Diffuse2;
    // The average of the three channels decides whether it is night. A light of 0.2 on each
    // channel with levels 0.3, 0.2 and 0.1 gives f = 0.6, lifted to 1.0, so a white item comes out
    // at 0.2; by day, with light 0.8, the same levels give 0.48.
    if ((l.R + l.G + l.B) / 3 < 0.25)
        f += 0.4;
    f = std::min(1.0, f);
    // The alpha passes through unlit, so the darkness of the sky does not change how translucent
    // an item is.
    return vcColor4(l.R * f * Own.R, l.G * f * Own.G, l.B * f * Own.B, Own.A);
}

void Color(const vcTColor4& C) { vcGL.glColor4d(C.R, C.G, C.B, C.A); }

// Binds a resource texture of the view; false when it has none.
bool BindTexture(const TRoadModelView& View, const char* Name)
{
    double scale = 1;
    const int32_t id = View.TextureId(Name, scale);
    if (id < 0)
        return false;
    // The result tells whether the view knows the name, not whether a bind took place: without a
    // texture manager nothing is bound and true is still returned.
    if (vcTTextureManager* m = vcGetApplication().TextureManager.get())
        m->SetTexture(id);
    return true;
}

// Works on the texture bound at the time of the call, so it has to follow the bind. With the
// switch off it writes 1 instead of returning early, because the value is stored in the texture
// and an earlier, larger one would otherwise stay.
void Anisotropy()
{
    if (!vcGLExtensions.EXT_texture_filter_anisotropic)
        return;
    GLfloat largest = 1;
    if (T3dSwitches().AnisotropicFiltering)
        vcGL.glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &largest);
    vcGL.glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, largest);
}

// Texture coordinates outside 0 to 1 take the border colour, so a marking's picture appears once
// and does not repeat over the rest of its triangles. Like Anisotropy, this changes the texture
// bound at that moment.
void ClampToBorder()
{
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
}

void SetLineTexture(const TRoadModelView& View, int32_t Index)
{
    // The index is forced into the range of the three names: -1 selects the first and 7 the third.
    BindTexture(View, RoadLineTextureNames[std::clamp(Index, 0, 2)]);
    Anisotropy();
    // Across the line (S) the texture ends at its border, which leaves the edges to the texture's
    // alpha; along the line (T) it repeats, so a pattern can run on for any length.
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    vcGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// Textured triangles in the lit colour of the item: Count triangles, each
// corner's texture coordinate and position from Corner(i, j).
template <class TCorner>
void LitTriangles(const vcTColor4& Own, const TRoadModelSkyLight& Sky, int32_t Count, TCorner&& Corner)
{
    // Saving the current group brings back the caller's colour afterwards, so lit items can follow
    // one another without tinting what is drawn next.
    vcGL.glPushAttrib(GL_CURRENT_BIT);
    Color(LitColor(Sky, Own));
    vcGL.glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < Count; ++i)
        for (int32_t j = 0; j < 3; ++j) {
            const auto [tex, world] = Corner(size_t(i), size_t(j));
            // glVertex captures the current texture coordinate, so the coordinate has to come
            // before the position. Swapped, each corner would get the coordinate of the one before
            // it.
            TexCoord(tex);
            Vertex(world);
        }
    vcGL.glEnd();
    vcGL.glPopAttrib();
}

// Reads the vertices and triangles the stripe has already laid out, so Generate must run first.
// Positions are shared through the indices, while texture coordinates belong to the triangle's
// corners, so neighbouring triangles can map the texture differently at a shared point.
void RenderStripe1(const TCSectionStripe& S, const TRoadModelSkyLight& Sky)
{
    LitTriangles(S.Color, Sky, S.TriangleCount, [&](size_t I, size_t J) {
        const TCSectionStripeTriangle& t = S.Triangles[I];
        return std::pair{t.TexCoords[J], S.Vertices[size_t(t.Indices[J])].World};
    });
}

// The outline of the quad each pair of triangles forms.
template <class TItem, class TWorld>
void QuadOutlines(const TItem& S, TWorld&& World)
{
    // Steps over whole pairs. With 5 triangles it outlines pairs 0-1 and 2-3 and leaves triangle 4
    // out, which keeps the read of i + 1 within the count.
    for (int32_t i = 0; i + 1 < S.TriangleCount; i += 2) {
        const auto& a = S.Triangles[size_t(i)];
        const auto& b = S.Triangles[size_t(i + 1)];
        vcGL.glBegin(GL_LINE_LOOP);
        Vertex(World(a.Indices[0]));
        Vertex(World(a.Indices[1]));
        Vertex(World(a.Indices[2]));
        // The loop takes the three corners of the first triangle and the last corner of the
        // second. This relies on how the pair is built: triangles (0, 1, 2) and (0, 2, 3) give the
        // outline 0, 1, 2, 3 without the diagonal, but another index order would cross it.
        Vertex(World(b.Indices[2]));
        vcGL.glEnd();
    }
}

void RenderGeoLine1(const TCSectionLine& L, const TRoadModelSkyLight& Sky)
{
    LitTriangles(L.Color, Sky, L.CSectionTriangleCount, [&](size_t I, size_t J) {
        const TCSectionLineTriangle& t = L.CSectionTriangles[I];
        return std::pair{t.TexCoords[J], L.CSectionVertices[size_t(t.Indices[J])].World};
    });
}

// Sends bare positions without colour or texture coordinates; the caller chooses the colour and
// the line polygon mode beforehand. It walks the same triangles as RenderGeoLine1, so the
// wireframe matches the filled line.
void RenderGeoLine2(const TCSectionLine& L)
{
    vcGL.glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < L.CSectionTriangleCount; ++i)
        for (int32_t v : L.CSectionTriangles[size_t(i)].Indices)
            Vertex(L.CSectionVertices[size_t(v)].World);
    vcGL.glEnd();
}

// ------------------------------------------------------------ markings

void MarkingTriangles(const TCSectionMarking& M, const std::vector<TT3dRoadVertex>& RoadVertices, bool OnRoad)
{
    // The same indices mean two different things. With OnRoad they point into the road's vertices
    // and the texture coordinates come from the triangle; otherwise they point into the marking's
    // own vertices and RoadVertices is not read, which is why those callers pass an empty list.
    vcGL.glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < M.TriangleCount; ++i) {
        const TCSectionMarkingTriangle& t = M.Triangles[size_t(i)];
        for (int32_t j = 0; j < 3; ++j) {
            const size_t v = size_t(t.Indices[size_t(j)]);
            if (OnRoad) {
                // A corner beyond the stored coordinates sends none and keeps the coordinate set
                // before it.
                if (j < int32_t(t.TexCoords.size()))
                    TexCoord(t.TexCoords[size_t(j)]);
                Vertex(RoadVertices[v].Pos);
            } else {
                // The vertex's flat position in the marking doubles as its texture coordinate, and
                // World places the same vertex on the road.
                TexCoord(M.Vertices[v].Pos);
                Vertex(M.Vertices[v].World);
            }
        }
    }
    vcGL.glEnd();
}

void RenderGeoMarking(const TCSectionMarking& M, const TRoadModelView& View)
{
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    // The marking is still tested against the depth buffer but does not write to it, so
    // overlapping translucent markings do not cut each other out.
    vcGL.glDepthMask(GL_FALSE);
    BindTexture(View, M.Texture().c_str());
    Anisotropy();
    ClampToBorder();
    Color(LitColor(View.SkyLight(), M.Color));
    // The marking is drawn as its own geometry, so the road's vertices are not needed.
    MarkingTriangles(M, {}, false);
    vcGL.glPopAttrib();
    // The debug view repeats the same triangles twice more: a faint green fill to show the covered
    // area, then dark lines to show how it is triangulated.
    if (T3dSwitches().MarkingsWireframe) {
        vcGL.glPushAttrib(GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glColor4d(0, 1, 0, 0.2);
        MarkingTriangles(M, {}, false);
        vcGL.glPopAttrib();
        vcGL.glPushAttrib(GL_POLYGON_BIT | GL_LINE_BIT);
        vcGL.glEnable(GL_LINE_SMOOTH);
        vcGL.glPolygonMode(GL_FRONT, GL_LINE);
        vcGL.glColor4d(0, 0, 0, 0.5);
        MarkingTriangles(M, {}, false);
        vcGL.glPopAttrib();
    }
}

void RenderTexMarking(const TCSectionMarking& M, const TCSectionList& L, const TRoadModelView& View)
{
    const bool wire = T3dSwitches().MarkingsWireframe;
    if (wire) {
        vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
        // The marking reuses the road's own vertices and therefore lands at the depth the road has
        // already written. OpenGL's default GL_LESS would reject those equal depths and nothing
        // would show.
        vcGL.glDepthFunc(GL_LEQUAL);
        vcGL.glColor4d(0, 0, 1, 0.2);
        // The blue tint goes down before the textured pass, so the marking itself stays visible on
        // top of it.
        MarkingTriangles(M, L.T3dVertices, true);
        vcGL.glPopAttrib();
    }
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    vcGL.glDepthFunc(GL_LEQUAL);
    BindTexture(View, M.Texture().c_str());
    Anisotropy();
    ClampToBorder();
    Color(LitColor(View.SkyLight(), M.Color));
    MarkingTriangles(M, L.T3dVertices, true);
    vcGL.glPopAttrib();
    if (wire) {
        vcGL.glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
        vcGL.glEnable(GL_LINE_SMOOTH);
        vcGL.glColor4d(0, 0, 0, 0.5);
        // The outlines come from the marking's own polygons and vertices, not from the road
        // triangles used for the fill, so both the intended shape and the triangles that carry it
        // can be seen together.
        for (const auto& p : M.Polygons) {
            vcGL.glBegin(GL_LINE_LOOP);
            for (int32_t k = 0; k < p->IndexCount; ++k)
                Vertex(M.Vertices[size_t(p->Indices[size_t(k)])].World);
            vcGL.glEnd();
        }
        vcGL.glPopAttrib();
    }
}

// Walks the tree depth first and draws a node's own marking before its children, so children blend
// over their parent. A node without a marking simply passes on to its children. The switch is read
// at each node and picks between redrawing the road's triangles and drawing separate geometry.
void RenderMarkingNode(const TCSectionMarkingNode& Node, const TCSectionList& L, const TRoadModelView& View)
{
    if (const TCSectionMarking* m = Node.Marking()) {
        if (T3dSwitches().MarkingsTextureBased)
            RenderTexMarking(*m, L, View);
        else
            RenderGeoMarking(*m, View);
    }
    for (const auto& child : Node.Nodes)
        RenderMarkingNode(*child, L, View);
}

// -------------------------------------------------------------- graphs

// Whether a zone is the last of the scale (never drawn); a scale of one
// zone hides everything, and so does one of none.
bool LastZone(int32_t Index, int32_t ZoneCount) { return ZoneCount <= 1 || Index >= ZoneCount - 1; }

vcTColor3 ZoneColor(const TColorScale* Scale, int32_t Index)
{
    // A missing scale or an index outside it gives black instead of reading past the stops.
    if (!Scale || Index < 0 || Index >= Scale->Count())
        return {0, 0, 0};
    const TColorScaleStop& s = Scale->Stops[size_t(Index)];
    return {s.R, s.G, s.B};
}

// Multiplies by the light's colour alone, without the ambient and diffuse levels that LitColor
// adds, so graph colours stay closer to their scale.
void LitColor3(const vcTColor3& L, const vcTColor3& C, double Alpha)
{
    vcGL.glColor4d(L.R * C.R, L.G * C.G, L.B * C.B, Alpha);
}

void RenderGraph1(const TCSectionGraph& G, const TRoadModelView& View)
{
    const vcTColor3 l = View.SkyLight().Color;
    const bool continuous = View.RoadViewSettings().Visibility.ColorScaleContinuous;
    // Without a colour scale the count is 0, and LastZone then hides the whole graph.
    const int32_t zones = G.ColorScale() ? G.ColorScale()->Count() : 0;
    vcGL.glPushAttrib(GL_CURRENT_BIT);
    vcGL.glBegin(GL_QUADS);
    vcGL.glColor4d(0, 0, 0, 0.2);
    // The dark layer at WorldS is sent in full before the coloured layer at WorldG. The caller has
    // switched depth writes off, so this order decides which one blends on top.
    for (const auto& s : G.Segments) {
        if (LastZone(s->Index, zones))
            continue;
        // Each step joins two neighbouring points: 4 points give 3 quads, and a segment with a
        // single point gives none.
        for (int32_t i = 0; i + 1 < s->PointCount(); ++i) {
            const TCSectionGraphPoint& a = s->Points[size_t(i)];
            const TCSectionGraphPoint& b = s->Points[size_t(i + 1)];
            Vertex(a.Sides[0].WorldS);
            Vertex(a.Sides[1].WorldS);
            // The corners go round the quad: out along a, back along b. Swapping the last two
            // would fold it into a bow tie.
            Vertex(b.Sides[1].WorldS);
            Vertex(b.Sides[0].WorldS);
        }
    }
    for (const auto& s : G.Segments) {
        if (LastZone(s->Index, zones))
            continue;
        // In stepped mode one colour serves the whole segment. In continuous mode each point's own
        // colour is set just before its two corners, so OpenGL can blend between neighbouring
        // points.
        if (!continuous)
            LitColor3(l, ZoneColor(G.ColorScale(), s->Index), 0.5);
        for (int32_t i = 0; i + 1 < s->PointCount(); ++i) {
            const TCSectionGraphPoint& a = s->Points[size_t(i)];
            const TCSectionGraphPoint& b = s->Points[size_t(i + 1)];
            if (continuous)
                LitColor3(l, a.Color, 0.5);
            Vertex(a.Sides[0].WorldG);
            Vertex(a.Sides[1].WorldG);
            if (continuous)
                LitColor3(l, b.Color, 0.5);
            Vertex(b.Sides[1].WorldG);
            Vertex(b.Sides[0].WorldG);
        }
    }
    vcGL.glEnd();
    vcGL.glPopAttrib();
}

// Draws the contour of each visible segment: both long sides for each step and a cross line at
// either end, with none at the points between. It skips the same zones as RenderGraph1, so no
// outline is left without its fill.
void RenderGraph2(const TCSectionGraph& G)
{
    const int32_t zones = G.ColorScale() ? G.ColorScale()->Count() : 0;
    vcGL.glBegin(GL_LINES);
    for (const auto& s : G.Segments) {
        if (LastZone(s->Index, zones))
            continue;
        const int32_t n = s->PointCount();
        for (int32_t i = 0; i + 1 < n; ++i) {
            const TCSectionGraphPoint& a = s->Points[size_t(i)];
            const TCSectionGraphPoint& b = s->Points[size_t(i + 1)];
            Vertex(a.Sides[0].WorldG);
            Vertex(b.Sides[0].WorldG);
            Vertex(a.Sides[1].WorldG);
            Vertex(b.Sides[1].WorldG);
            if (i == 0) {
                Vertex(a.Sides[0].WorldG);
                Vertex(a.Sides[1].WorldG);
            }
            // The last step is i = n - 2. With n = 4 that is i = 2; with n = 2 the first step is
            // also the last, and both cross lines are drawn in it.
            if (i + 2 == n) {
                Vertex(b.Sides[1].WorldG);
                Vertex(b.Sides[0].WorldG);
            }
        }
    }
    vcGL.glEnd();
}

// -------------------------------------------------------- lit objects

void SetLight(GLenum Light, const vcTColor3& Diffuse, const vcTVector3& Direction)
{
    // The lights carry no ambient part of their own; it comes from the light model set in
    // SetLighting, so adding a second light does not raise the base level.
    const GLfloat zero[4] = {0, 0, 0, 1};
    const GLfloat diffuse[4] = {GLfloat(Diffuse.R), GLfloat(Diffuse.G), GLfloat(Diffuse.B), 1};
    // The fourth component 0 makes the light directional. OpenGL transforms this vector by the
    // modelview matrix in force at the call, so lights must be set before a model's own matrix is
    // multiplied in, or they would turn with the model.
    const GLfloat position[4] = {GLfloat(Direction.X), GLfloat(Direction.Y), GLfloat(Direction.Z), 0};
    vcGL.glLightfv(Light, GL_AMBIENT, zero);
    vcGL.glLightfv(Light, GL_DIFFUSE, diffuse);
    vcGL.glLightfv(Light, GL_POSITION, position);
    vcGL.glEnable(Light);
}

vcTColor3 Scaled(const vcTColor3& C, double K) { return {C.R * K, C.G * K, C.B * K}; }

// The light model's ambient level, light 0 against the sky's light and
// light 1 when given; colour material on the front faces.
void SetLighting(const vcTColor3& Ambient, const vcTColor3& Diffuse0, const vcTVector3& Position0,
                 const vcTColor3* Diffuse1, const vcTVector3& Position1, bool FrontThenBack = false)
{
    const GLfloat ambient[4] = {GLfloat(Ambient.R), GLfloat(Ambient.G), GLfloat(Ambient.B), 1};
    vcGL.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    SetLight(GL_LIGHT0, Diffuse0, Position0);
    if (Diffuse1)
        SetLight(GL_LIGHT1, *Diffuse1, Position1);
    vcGL.glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    if (FrontThenBack)
        vcGL.glColorMaterial(GL_BACK, GL_AMBIENT_AND_DIFFUSE);
    // The tracked face and material parts are chosen before tracking is enabled, because enabling
    // it copies the current colour into the material at once.
    vcGL.glEnable(GL_COLOR_MATERIAL);
    vcGL.glEnable(GL_LIGHTING);
    // Models, boxes and spheres are drawn through scaling matrices, which also change the length
    // of their normals. Without renormalising, the brightness would depend on the scale, most
    // visibly for the car at 1/350.
    vcGL.glEnable(GL_NORMALIZE);
}

vcTVector3 Negated(const vcTVector3& V) { return vcVector3(-V.X, -V.Y, -V.Z); }

// Uses one normal for each face, which gives flat shading. A null mesh draws nothing, so callers
// can hand over the view's shared shapes without checking them.
void DrawMesh(const vcTTriangleMesh* Mesh)
{
    if (!Mesh)
        return;
    vcGL.glBegin(GL_TRIANGLES);
    for (int32_t i = 0; i < Mesh->FaceCount; ++i) {
        const vcTFace3& f = Mesh->Faces[size_t(i)];
        vcGL.glNormal3d(f.Normal.X, f.Normal.Y, f.Normal.Z);
        for (int32_t v : f.V)
            if (v >= 0 && v < Mesh->VertexCount)
                Vertex(Mesh->Vertices[size_t(v)]);
    }
    vcGL.glEnd();
}

// Matrices are indexed by row and then column, with the translation in the last column.
vcTVector3 MatrixPosition(const vcTMatrix4& M) { return vcVector3(M[0][3], M[1][3], M[2][3]); }

void RenderVisibilityObject(const vcTMatrix4& M, const vcTColor3& C, const TRoadModelView& View)
{
    const TRoadModelSkyLight sky = View.SkyLight();
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glDepthMask(GL_FALSE);
    const vcTVector3& d = sky.Direction;
    // OpenGL expects the vector towards the light, hence the negated direction. The second light
    // keeps the same height and is turned a quarter round the Y axis: for d = (1, -1, 0) the
    // lights stand at (-1, 1, 0) and (0, 1, -1), so adjoining sides of a box are shaded
    // differently.
    SetLighting(Scaled(sky.Color, 0.2), sky.Color, Negated(d), &sky.Color, vcVector3(d.Z, -d.Y, -d.X));
    // Faces wound clockwise now count as front faces, the side on which the colour material was
    // set.
    vcGL.glFrontFace(GL_CW);
    vcPushMatrix3(1);
    vcMultMatrix3(M);
    // With colour material enabled this colour becomes the material's, so it is lit; its alpha of
    // 0.5 keeps the box translucent.
    vcGL.glColor4d(C.R, C.G, C.B, 0.5);
    DrawMesh(View.UnitBox());
    vcPopMatrix3(1);
    vcGL.glPopAttrib();
}

void RenderVisibilityStripe1(const TT3dVisibilityStripe& S, const vcTColor3& L)
{
    vcGL.glPushAttrib(GL_CURRENT_BIT);
    vcGL.glBegin(GL_TRIANGLES);
    // As in RenderGraph1, the dark layer goes first and the coloured one over it. The stripe's own
    // alpha is not used: the layers have fixed alphas of 0.2 and 0.5.
    vcGL.glColor4d(0, 0, 0, 0.2);
    for (int32_t i = 0; i < S.TriangleCount; ++i)
        for (int32_t v : S.Triangles[size_t(i)].Indices)
            Vertex(S.Vertices[size_t(v)].WorldS);
    vcGL.glColor4d(L.R * S.Color.R, L.G * S.Color.G, L.B * S.Color.B, 0.5);
    for (int32_t i = 0; i < S.TriangleCount; ++i)
        for (int32_t v : S.Triangles[size_t(i)].Indices)
            Vertex(S.Vertices[size_t(v)].WorldG);
    vcGL.glEnd();
    vcGL.glPopAttrib();
}

void RenderVisibilityStripe(const TT3dVisibilityStripe& S, const vcTColor3& L)
{
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glEnable(GL_POLYGON_OFFSET_FILL);
    // The negative offset pulls the fill towards the viewer in depth, so a stripe lying on the
    // road does not flicker against the surface. It acts on filled polygons and leaves the depth
    // buffer unchanged, since writes are off.
    vcGL.glPolygonOffset(-2, -256);
    RenderVisibilityStripe1(S, L);
    vcGL.glPopAttrib();
}

}  // namespace

// --------------------------------------------------------- the passes

int32_t LampLevelOfDetail(double Distance, bool Lod)
{
    if (!Lod)
        return 0;
    // The limits belong to the coarser level: 49.9 gives 0, 50 gives 1, 199.9 gives 1 and 200
    // gives 2. RenderModels uses the result as an index into the model's nodes and a table of
    // three colours, so a further level would need both extended.
    return Distance < 50 ? 0 : Distance < 200 ? 1 : 2;
}

void TCSectionList::RenderStripes()
{
    if (!CurrentView)
        return;
    // The stripes are laid out in the proportions of their texture: without
    // it (the rendering resources could not be loaded) the road is drawn
    // without its stripes rather than not at all.
    if (!T3dObject || T3dObject->StripeTextureId() < 0)
        return;
    const TRoadModelView& view = *CurrentView;
    const T3dTuningSwitches& sw = T3dSwitches();
    const TRoadModelSkyLight sky = view.SkyLight();
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glEnable(GL_POLYGON_OFFSET_FILL);
    vcGL.glPolygonOffset(-2, -256);
    if (!sw.StripesWireframe)
        BindTexture(view, StripeTexture);
    Anisotropy();
    try {
        for (const auto& s : Stripes) {
            // Laying out comes right before drawing, since RenderStripe1 reads the vertices and
            // triangles as they stand.
            s->Generate();
            RenderStripe1(*s, sky);
        }
        for (const auto& m : ManagedStripes) {
            m->Generate();
            RenderStripe1(*m->CSectionStripe, sky);
        }
    } catch (...) {
        // A stripe that cannot be laid out leaves the OpenGL state as it found it.
        vcGL.glPopAttrib();
        // The exception goes on to the caller once the attribute stack is level again. A missing
        // pop would make each later pop restore the wrong group, and the stack has a limited
        // depth.
        throw;
    }
    vcGL.glPopAttrib();
    // The outlines use the layout generated above and are drawn after the fill's state is
    // restored. They are true lines, which the fill offset would not affect anyway.
    if (sw.StripesWireframe) {
        vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glEnable(GL_LINE_SMOOTH);
        vcGL.glColor4d(0, 0, 0, 0.5);
        for (const auto& s : Stripes)
            QuadOutlines(*s, [&](int32_t V) { return s->Vertices[size_t(V)].World; });
        for (const auto& m : ManagedStripes) {
            const TCSectionStripe& s = *m->CSectionStripe;
            QuadOutlines(s, [&](int32_t V) { return s.Vertices[size_t(V)].World; });
        }
        vcGL.glPopAttrib();
    }
}

void TCSectionList::RenderLines(TCSectionLineTags Tags)
{
    if (!CurrentView)
        return;
    const TRoadModelView& view = *CurrentView;
    const T3dTuningSwitches& sw = T3dSwitches();
    const TRoadModelSkyLight sky = view.SkyLight();
    // TextureFirst sets the shared line texture once before the loop, as the multipass mode needs
    // it; otherwise it is set again for each line. The managed lines choose their own texture in
    // both modes.
    const auto drawOwn = [&](bool TextureFirst) {
        if (TextureFirst && !sw.LinesWireframe)
            SetLineTexture(view, 0);
        for (const auto& l : Lines) {
            // The tags select which of the road's own lines belong to this call; the others are
            // neither generated nor drawn.
            if (!Tags.Contains(l->Tag))
                continue;
            l->Generate();
            if (!TextureFirst && !sw.LinesWireframe)
                SetLineTexture(view, 0);
            RenderGeoLine1(*l, sky);
        }
        // The user's lines, each with its own texture set.
        if (!Tags.Generic)
            return;
        for (const auto& m : ManagedLines) {
            m->Generate();
            if (!sw.LinesWireframe)
                SetLineTexture(view, m->TextureIndex());
            RenderGeoLine1(*m->CSectionLine, sky);
            // Fill pattern lines follow their parent line and use the texture just set for it.
            for (const auto& f : m->FillPatternLines)
                RenderGeoLine1(*f, sky);
        }
        if (TextureFirst && !sw.LinesWireframe)
            SetLineTexture(view, 0);
    };
    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT);
    vcGL.glDepthMask(GL_FALSE);
    // Texturing starts switched off. With LinesWireframe no line texture is set afterwards, so the
    // lines are filled in their plain colour beneath the wireframe.
    vcGL.glDisable(GL_TEXTURE_2D);
    if (sw.LinesMultipass) {
        vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        for (int32_t pass = 0; pass < 2; ++pass) {
            if (pass == 0) {
                // The first pass keeps the solid core of the lines. The alpha test comes before
                // the stencil test, so a fragment below 0.5 is dropped without marking its pixel.
                vcGL.glAlphaFunc(GL_GEQUAL, 0.5f);
                vcGL.glEnable(GL_ALPHA_TEST);
                vcGL.glEnable(GL_STENCIL_TEST);
                // A pixel is drawn while the lowest stencil bit is 0, and GL_INCR then sets it.
                // Where two lines cross with alpha 0.9 and 0.8, the first is drawn and the second
                // fails the test, so the overlap does not become brighter. The test relies on that
                // bit being 0 beforehand; this method does not clear the buffer.
                vcGL.glStencilFunc(GL_EQUAL, 0, 1);
                vcGL.glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
            } else {
                vcGL.glAlphaFunc(GL_LESS, 0.5f);
                // The second pass adds the soft edges under 0.5 where no solid core was drawn, and
                // leaves the stencil unchanged. It still depends on the enabled tests and the
                // stencil function set in the first pass, so the two passes cannot be swapped or
                // split.
                vcGL.glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            }
            drawOwn(true);
        }
        // This restores the test settings but not the contents of the stencil buffer: the marked
        // pixels stay taken until something clears it.
        vcGL.glPopAttrib();
    } else {
        drawOwn(false);
    }
    vcGL.glPopAttrib();
    if (sw.LinesWireframe) {
        vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
        vcGL.glEnable(GL_LINE_SMOOTH);
        vcGL.glPolygonMode(GL_FRONT, GL_LINE);
        vcGL.glColor4d(0, 0, 0, 0.5);
        for (const auto& l : Lines)
            if (Tags.Contains(l->Tag))
                RenderGeoLine2(*l);
        if (Tags.Generic)
            for (const auto& m : ManagedLines) {
                RenderGeoLine2(*m->CSectionLine);
                for (const auto& f : m->FillPatternLines)
                    RenderGeoLine2(*f);
            }
        vcGL.glPopAttrib();
    }
}

void TCSectionList::RenderMarkings()
{
    if (!CurrentView)
        return;
    for (const auto& m : Markings) {
        // The root nodes start from the identity matrix, while the managed markings below generate
        // themselves without one.
        m->Generate(vcMatrix3Identity());
        RenderMarkingNode(*m, *this, *CurrentView);
    }
    for (const auto& m : ManagedMarkings) {
        m->Generate();
        // A managed marking may hold no node even after generating; it is then skipped.
        if (m->CSectionMarkingNode)
            RenderMarkingNode(*m->CSectionMarkingNode, *this, *CurrentView);
    }
}

void TCSectionList::RenderGraphs()
{
    if (!CurrentView)
        return;
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glEnable(GL_POLYGON_OFFSET_FILL);
    vcGL.glPolygonOffset(-2, -256);
    for (const auto& g : Graphs) {
        g->Generate();
        RenderGraph1(*g, *CurrentView);
    }
    // The fills and the outlines need different groups, so the first set is restored before the
    // second is saved.
    vcGL.glPopAttrib();
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glEnable(GL_LINE_SMOOTH);
    vcGL.glColor4d(0, 0, 0, 0.5);
    // The outlines wait until the fills of all graphs are done, so no fill can tint a neighbour's
    // outline. The graphs were generated in the first loop.
    for (const auto& g : Graphs)
        RenderGraph2(*g);
    vcGL.glPopAttrib();
}

void TCSectionList::RenderGraph2d(const TCSectionGraph2d& Graph)
{
    if (!CurrentView)
        return;
    const TRoadModelView& view = *CurrentView;
    const vcTColor3 l = view.SkyLight().Color;
    const bool continuous = view.RoadViewSettings().Visibility.ColorScaleContinuous;
    const TColorScale* scale = view.VisibilityColorScale();
    const int32_t zones = scale ? scale->Count() : 0;
    // The last zone is skipped; without a scale nothing is.
    const auto hidden = [&](int32_t Index) { return zones > 0 && Index == zones - 1; };
    // Gives null for an index outside the graph's vertices, and the loops below send nothing for
    // it.
    const auto vertex = [&](int32_t V) -> const TCSectionGraph2dVertex* {
        return V >= 0 && size_t(V) < Graph.T3dVertices.size() ? &Graph.T3dVertices[size_t(V)] : nullptr;
    };
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glEnable(GL_POLYGON_OFFSET_FILL);
    vcGL.glPolygonOffset(-2, -256);
    vcGL.glBegin(GL_TRIANGLES);
    vcGL.glColor4d(0, 0, 0, 0.2);
    for (const auto& t : Graph.Triangles) {
        if (hidden(t->Index))
            continue;
        for (int32_t v : t->V)
            if (const auto* p = vertex(v))
                Vertex(p->WorldS);
    }
    for (const auto& t : Graph.Triangles) {
        if (hidden(t->Index))
            continue;
        // Stepped mode colours the whole triangle at once, while continuous mode sets a colour
        // before each vertex.
        if (!continuous)
            LitColor3(l, t->Color, 0.5);
        for (int32_t v : t->V)
            if (const auto* p = vertex(v)) {
                if (continuous)
                    LitColor3(l, p->Color, 0.5);
                Vertex(p->WorldG);
            }
    }
    // The batch must end here, because OpenGL does not accept state changes such as glEnable
    // between glBegin and glEnd.
    vcGL.glEnd();
    vcGL.glEnable(GL_LINE_SMOOTH);
    vcGL.glColor4d(0, 0, 0, 0.5);
    for (const auto& c : Graph.Cells) {
        if (!c->Valid || hidden(c->Index))
            continue;
        // A line loop closes at glEnd, so each cell needs its own batch; a shared one would join
        // the cells together.
        vcGL.glBegin(GL_LINE_LOOP);
        for (int32_t v : c->Boundary)
            if (const auto* p = vertex(v))
                Vertex(p->WorldG);
        vcGL.glEnd();
    }
    vcGL.glPopAttrib();
}

void TCSectionList::RenderModels()
{
    if (!CurrentView)
        return;
    const TRoadModelView& view = *CurrentView;
    const T3dTuningSwitches& sw = T3dSwitches();
    const TRoadModelSkyLight sky = view.SkyLight();
    const vcTVector3 eye = view.EyePosition();
    const vcTVector3& d = sky.Direction;
    // A reference into the debug counters: the faces of each model drawn below are added there, at
    // the level of detail in use.
    int32_t& counter = T3dDebug().Primitives.ModelTriangles;
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT);
    const vcTColor3 second = Scaled(sky.Color, 0.4);
    // The weaker second light comes from the opposite side at the same height. For d = (0.6, -0.8,
    // 0) the first stands at (-0.6, 0.8, 0) and the second at (0.6, 0.8, 0), so the far side of a
    // lamp does not go dark.
    SetLighting(Scaled(sky.Color, sky.Ambient), Scaled(sky.Color, sky.Diffuse1), Negated(d), &second,
                vcVector3(d.X, -d.Y, d.Z));
    vcGL.glFrontFace(GL_CW);
    // Measures from the eye to the origin of the model's transform. Both loops below use it with
    // the same eye, so a bounding sphere belongs to the level that was drawn.
    const auto level = [&](const TT3dModel& M) {
        return LampLevelOfDetail(vcVector3Length(vcVector3Subtract(MatrixPosition(M.Transform), eye)), sw.ModelsLod);
    };
    for (const auto& m : Models) {
        if (!m->Visible)
            continue;
        const TNode3ds* node = m->Node3ds[level(*m)];
        // There is no fallback to another level: a model without a node at the chosen level is not
        // drawn at this distance.
        if (!node)
            continue;
        vcPushMatrix3(1);
        vcMultMatrix3(m->Transform);
        Render3dsNode(*node, 0);
        vcPopMatrix3(1);
        counter += node->FaceCount;
    }
    if (sw.ModelsBoundingVolume) {
        vcGL.glDepthMask(GL_FALSE);
        vcGL.glEnable(GL_LINE_SMOOTH);
        // The sphere's colour shows the level in use: green for 0, yellow for 1 and red for 2.
        static constexpr double Colors[3][3] = {{0, 0.5, 0}, {0.5, 0.5, 0}, {0.5, 0, 0}};
        for (const auto& m : Models) {
            if (!m->Visible)
                continue;
            const int32_t l = level(*m);
            const TNode3ds* node = m->Node3ds[l];
            if (!node)
                continue;
            const TBoundingSphere3ds& s = node->BoundingSphere[1];
            vcPushMatrix3(1);
            // The product applies from right to left: the unit sphere is scaled, moved to its
            // centre and then placed with the model. With radius 2 and centre (0, 5, 0), the point
            // (1, 0, 0) becomes (2, 5, 0) before the model's transform.
            vcMultMatrix3(vcMatrix4Multiply(m->Transform, vcMatrix4Multiply(vcMatrix4TranslationV(s.C),
                                                                              vcMatrix4Scaling(s.R, s.R, s.R))));
            vcGL.glColor4d(Colors[l][0], Colors[l][1], Colors[l][2], 0.5);
            DrawMesh(view.UnitSphere());
            vcPopMatrix3(1);
        }
    }
    vcGL.glPopAttrib();
}

void TCSectionList::RenderCar()
{
    // The car's place is worked out from the first two sections, so a road with fewer has no car.
    if (!CurrentView || CSections.size() < 2)
        return;
    const std::vector<TNode3ds*>* car = CurrentView->CarModel();
    // Nothing loads a car model by itself: without one there is nothing to draw.
    if (!car || car->empty())
        return;
    vcTVector3 a{}, b{};
    // Takes the surface points at distance 0 on both sections. If either cannot be found,
    // CarPosition keeps its previous value.
    if (GetPointFromDistance(CSections[0]->Position, 0, CSections[0].get(), CSections[1].get(), a) &&
        GetPointFromDistance(CSections[1]->Position, 0, CSections[0].get(), CSections[1].get(), b)) {
        const vcTVector3 pa = T3dObject->TransformVector(a), pb = T3dObject->TransformVector(b);
        // The position is the midpoint of the two transformed points: (0, 0, 0) and (10, 2, 0)
        // give (5, 1, 0).
        CarPosition = vcVector3((pa.X + pb.X) / 2, (pa.Y + pb.Y) / 2, (pa.Z + pb.Z) / 2);
    }
    const TRoadModelSkyLight sky = CurrentView->SkyLight();
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT);
    SetLighting(Scaled(sky.Color, 0.2), sky.Color, Negated(sky.Direction), nullptr, {}, true);
    // Both sides of the car's faces are drawn, so its winding does not matter for visibility.
    vcGL.glDisable(GL_CULL_FACE);
    vcPushMatrix3(1);
    constexpr double s = 1.0 / 350;
    // The scaling is applied first, so it shrinks the model without shrinking its placement: 700
    // model units become 2.
    vcMultMatrix3(vcMatrix4Multiply(GetObjectTransform(vcVector3(0, 0, 10)), vcMatrix4Scaling(s, s, s)));
    for (const TNode3ds* node : *car)
        if (node)
            Render3dsNode(*node, 0);
    vcPopMatrix3(1);
    vcGL.glPopAttrib();
}

void TCSectionList::RenderVisibilityMarker(TT3dVisibilityMarker& Marker, bool ObstacleOnly)
{
    if (!CurrentView)
        return;
    const TRoadModelView& view = *CurrentView;
    // Must come first, since the visibility flag, the distance, both transforms and the stripe are
    // read from the marker afterwards.
    Marker.Generate();
    if (Marker.ObstacleVisible) {
        const TT3dVisibilityViewSettings& vs = view.RoadViewSettings().Visibility;
        // Green is the colour when the scale is switched off, missing or empty; otherwise the
        // obstacle's distance picks it.
        vcTColor3 c{0, 0.5, 0};
        const TColorScale* scale = view.VisibilityColorScale();
        if (vs.ColorScale && scale && scale->Count() > 0) {
            const TColorScaleRgb rgb = vs.ColorScaleContinuous ? scale->GetColorFromValue(Marker.ObstacleDistance, 0)
                                                               : scale->GetColorFromValue(Marker.ObstacleDistance);
            c = {rgb.R, rgb.G, rgb.B};
        }
        if (!ObstacleOnly) {
            RenderVisibilityObject(Marker.Transform, c, view);
            if (Marker.Stripe) {
                // The colour is stored in the marker's own stripe, which is why the marker is not
                // const. The stripe, the marker's box and the obstacle's box thus share one
                // colour.
                Marker.Stripe->Color = vcColor4(c.R, c.G, c.B, 1);
                RenderVisibilityStripe(*Marker.Stripe, view.SkyLight().Color);
            }
        }
        // The obstacle's box is drawn in both modes; ObstacleOnly leaves out just the marker's box
        // and the stripe.
        RenderVisibilityObject(Marker.ObstacleTransform, c, view);
    } else if (!ObstacleOnly) {
        // With no obstacle visible the marker's box turns grey, and with ObstacleOnly nothing is
        // drawn at all.
        RenderVisibilityObject(Marker.Transform, {0.5, 0.5, 0.5}, view);
    }
}

void TCSectionList::RenderVisibilityMarkers()
{
    for (auto& m : VisibilityMarkers)
        if (m && m->Valid)
            RenderVisibilityMarker(*m, false);
}

void TCSectionList::RenderVisibilityOnCamera()
{
    // One marker is kept for the camera and moved to it at each call. Camera modes other than the
    // two below draw nothing.
    if (!CurrentView || !VisibilityMarkerCamera)
        return;
    const TRoadModelCamera cam = CurrentView->Camera();
    TT3dVisibilityMarker& m = *VisibilityMarkerCamera;
    if (cam.Mode == TRoadModelCamera::cmRoadSurvey) {
        const TT3dRoadFrame f = GetFrame(cam.SurveyPosition);
        // std::remainder brings the angle between -pi and pi, so the comparison holds across a
        // full turn. With factor 0, a heading of 350 degrees and a frame angle of 10 degrees, 340
        // becomes -20 and gives side 1; a heading of 180 gives 170 and side 0. With factor 1 the
        // frame's angle is not subtracted.
        const double b = std::remainder(cam.SurveyHeading - (1 - cam.SurveyFrameFactor) * f.Angle,
                                        2 * std::numbers::pi);
        m.SetSide(std::fabs(b) <= std::numbers::pi / 2 ? 1 : 0);
        m.SetPosition(cam.SurveyPosition);
        RenderVisibilityMarker(m, false);
    } else if (cam.Mode == TRoadModelCamera::cmRoadSurface) {
        // On the surface the camera's lateral offset picks the side, with 0 counting as side 1,
        // and SurfaceZ serves as the position along the road.
        m.SetSide(cam.SurfaceX >= 0 ? 1 : 0);
        m.SetPosition(cam.SurfaceZ);
        RenderVisibilityMarker(m, true);
    }
}

void TCSectionList::RenderTransforms()
{
    vcGL.glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
    vcGL.glEnable(GL_LINE_SMOOTH);
    // Moves to the origin O and draws three lines from there: A in blue, B in green and C in red.
    // The matrix is pushed and popped inside, so calls do not add up.
    const auto axes = [](const vcTVector3& O, const vcTVector3& A, const vcTVector3& B, const vcTVector3& C) {
        vcPushMatrix3(1);
        vcMultMatrix3(vcMatrix4TranslationV(O));
        vcGL.glBegin(GL_LINES);
        const vcTVector3 zero{};
        const vcTVector3* ends[3] = {&A, &B, &C};
        const double colours[3][3] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
        for (int32_t k = 0; k < 3; ++k) {
            vcGL.glColor3d(colours[k][0], colours[k][1], colours[k][2]);
            Vertex(zero);
            Vertex(*ends[k]);
        }
        vcGL.glEnd();
        vcPopMatrix3(1);
    };
    for (const auto& cs : CSections) {
        // The first point gives the axes their origin, so a section without one is skipped.
        if (cs->Points[0].empty())
            continue;
        const vcTMatrix4 r = cs->GetTransform();
        const TCSectionPoint& p = cs->Points[0].front();
        const vcTVector3 origin = p.Index >= 0 && size_t(p.Index) < T3dVertices.size()
                                      ? T3dVertices[size_t(p.Index)].Pos
                                      : vcVector3(0, 0, 0);
        // The columns of the matrix, not its rows, are passed as the three axis directions.
        axes(origin, vcVector3(r[0][0], r[1][0], r[2][0]), vcVector3(r[0][1], r[1][1], r[2][1]),
             vcVector3(r[0][2], r[1][2], r[2][2]));
    }
    for (const TT3dRoadFrame& f : T3dFrames) {
        vcTVector3 lateral{}, up{}, forward{};
        f.GetBasis(0, lateral, up, forward);
        axes(f.Position, lateral, up, forward);
    }
    vcGL.glPopAttrib();
}

// -------------------------------------------------- the pass table

TRoadRenderPasses BuiltRoadRenderPasses()
{
    // The lambdas capture nothing and leave their view argument unused. The methods read the
    // road's CurrentView instead, so it has to be set before a drawing pass runs; without it most
    // of those shown here return at once.
    TRoadRenderPasses p;
    p.Stripes = [](TCSectionList& L, TRoadModelView&) { L.RenderStripes(); };
    p.Lines = [](TCSectionList& L, TRoadModelView&, bool Generic, bool CrossSection) {
        L.RenderLines({Generic, CrossSection});
    };
    p.Markings = [](TCSectionList& L, TRoadModelView&) { L.RenderMarkings(); };
    p.Models = [](TCSectionList& L, TRoadModelView&) { L.RenderModels(); };
    p.Car = [](TCSectionList& L, TRoadModelView&) { L.RenderCar(); };
    p.Graphs = [](TCSectionList& L, TRoadModelView&) { L.RenderGraphs(); };
    p.VisibilityMarkers = [](TCSectionList& L, TRoadModelView&) { L.RenderVisibilityMarkers(); };
    p.CameraVisibilityMarkers = [](TCSectionList& L, TRoadModelView&) { L.RenderVisibilityOnCamera(); };
    p.SlopeGraph = [](TCSectionList& L, TRoadModelView&) {
        // The slope map is optional, and a road without one skips the pass.
        if (L.SlopeGraph)
            L.RenderGraph2d(*L.SlopeGraph);
    };
    p.Barriers = [](TCSectionList& L, TRoadModelView&) { L.RenderBarriers(); };
    p.GenerateBarrierRuns = [](TCSectionList& L) { L.GenerateBarrierRuns(); };
    p.LightRuns = [](TCSectionList& L, const TRoadModelSkyLight& Sky) {
        // Barrier and tag runs receive the same direction, colour and levels, so neighbouring
        // objects match in brightness.
        for (auto& r : L.BarrierRuns)
            r->Light(Sky.Direction, Sky.Color, Sky.Ambient, Sky.Diffuse1, Sky.Diffuse2);
        for (auto& r : L.TagRuns)
            r->Light(Sky.Direction, Sky.Color, Sky.Ambient, Sky.Diffuse1, Sky.Diffuse2);
    };
    p.RunVisibility = [](TCSectionList& L, const std::array<vcTPlane, 6>& Frustum) {
        const auto visible = [&](const vcTSphere& S) {
            // A bounding sphere whose radius is infinite or not a number counts as visible, so an
            // object of unknown extent is drawn rather than lost. For the others, any result but
            // -1 keeps the object.
            return !std::isfinite(S.Radius) || vcSphereInFrustum(Frustum, S.Center, S.Radius) != -1;
        };
        for (auto& r : L.BarrierRuns)
            for (TCSectionBarrier* b : r->Barriers)
                b->Visible = visible(b->BoundingSphere);
        for (auto& r : L.TagRuns)
            for (auto& t : r->Tags)
                t->Visible = visible(t->BoundingSphere);
    };
    p.Tags = [](TCSectionList& L, TRoadModelView&) { L.RenderTags(); };
    p.GenerateTagRuns = [](TCSectionList& L) { L.GenerateTagRuns(); };
    p.GenerateLines = [](TCSectionList& L) { L.GenerateLines(); };
    p.GenerateCrossSections = [](TCSectionList& L) { L.GenerateCrossSections(); };
    p.CountLines = [](TCSectionList& L) { L.CountLines(); };
    return p;
}

}  // namespace vialtro

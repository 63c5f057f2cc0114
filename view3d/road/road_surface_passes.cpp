// The road surface passes: the textured, lit OpenGL surface with the
// distance blend between a coarse and a ten times finer texture and the
// damage overlay on asphalt; the drawn cross-section curves instead of the
// surface; the software surface in task colours with its strip outlines;
// and the software view's translucent shadow of the surface.
#include "view3d/road/road_model.h"
#include "view3d/road/road_render_view.h"
#include "view3d/tuning/tuning_switches.h"

#include "engine/application.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/matrices.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/texture_manager.h"
#include "engine/vectors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace vialtro {

using namespace polyra;

namespace {

constexpr const char* DamageTexture = "Road\\Damage.bmp";
// The damage overlay compares this text with each triangle's Texture, so only an exact match, case
// and backslash included, counts as asphalt.
constexpr const char* AsphaltTexture = "Road\\Asphalt1.bmp";

// Near the eye 0, from 100 m on 1.
double DistanceFactor(const vcTVector3& P, const vcTVector3& Eye)
{
    // The result weights the coarse texture and the remainder goes to the fine one: a corner 25 m
    // away gives 0.25 coarse and 0.75 fine.
    return std::min(1.0, vcVector3Length(vcVector3Subtract(P, Eye)) * 0.01);
}

// Line opacity that falls evenly from 1 at the eye to 0 at 200 m and stays 0 beyond; 50 m gives
// 0.75.
double CurveFade(const vcTVector3& P, const vcTVector3& Eye)
{
    return 1 - std::min(1.0, vcVector3Length(vcVector3Subtract(P, Eye)) / 200);
}

// Without a texture manager nothing happens and the texture bound before stays in force.
void BindTexture(int32_t Id)
{
    if (vcTTextureManager* m = vcGetApplication().TextureManager.get())
        m->SetTexture(Id);
}

// The texture of each resource name asked for during one pass.
class TTextureCache {
public:
    // Only a reference to the view is kept, so the cache must not outlive the render call that
    // creates it.
    explicit TTextureCache(const TRoadModelView& AView) : View(AView) {}
    // Returns the texture id and writes its scale to Scale. An empty name gives -1 and scale 1
    // without asking the view; failed lookups are remembered too, so the view is asked once per
    // name.
    int32_t Get(const std::string& Name, double& Scale)
    {
        // Neighbouring triangles mostly share their texture.
        if (Last && *LastName == Name) {
            Scale = Last->second;
            return Last->first;
        }
        auto it = Known.find(Name);
        if (it == Known.end()) {
            double s = 1;
            const int32_t id = Name.empty() ? -1 : View.TextureId(Name, s);
            it = Known.emplace(Name, std::make_pair(id, s)).first;
        }
        // Both pointers aim into the map's own element. They stay valid when later names are
        // added, because unordered_map keeps its elements in place even when it rehashes.
        Last = &it->second;
        LastName = &it->first;
        Scale = it->second.second;
        return it->second.first;
    }

private:
    // Set together with LastName, so testing this one for null covers both.
    const std::pair<int32_t, double>* Last = nullptr;
    const std::string* LastName = nullptr;
    const TRoadModelView& View;
    std::unordered_map<std::string, std::pair<int32_t, double>> Known;
};

void Vertex(const vcTVector3& P) { vcGL.glVertex3d(P.X, P.Y, P.Z); }

// The client arrays of the surface pass, kept between frames.
// OpenGL takes every coordinate as a float: converted here, as the driver
// would convert the doubles of immediate calls.
struct TSurfaceArrays {
    // These three are indexed by corner c = 3 * triangle + j, with 3, 4 and 2 floats per corner.
    // Corner 1 of visible triangle 5 is c = 16, so its position starts at 48, its colour at 64 and
    // its texture coordinates at 32.
    std::vector<float> Positions, Colors, TexCoords;
    // Factors holds one value per corner, while Scales and Ids hold one per visible triangle.
    std::vector<double> Factors, Scales;
    std::vector<int32_t> Ids;
};
TSurfaceArrays& SurfaceArrays()
{
    // One set serves every section list, so two surface passes must not run at the same time. Old
    // contents survive from frame to frame, and a pass must write each element before drawing it.
    static TSurfaceArrays arrays;
    return arrays;
}

// Every strip outline as a line loop, each vertex given its colour first.
template <class TColorOf>
void OutlinesH(const TCSectionList& L, TColorOf&& ColorOf)
{
    for (const TIntegerList& outline : L.CSectionPolygons) {
        vcGL.glBegin(GL_LINE_LOOP);
        for (int32_t i = 0; i < outline.Count(); ++i) {
            const vcTVector3& p = L.T3dVertices[size_t(outline[i])].Pos;
            ColorOf(p);
            Vertex(p);
        }
        vcGL.glEnd();
    }
}

// With Fade off one colour is set up front and the callback does nothing; with Fade on every
// vertex gets its own opacity. The blend function is not set here, so the one left by the caller
// applies.
void WireframeOverlayH(const TCSectionList& L, bool Fade, const vcTVector3& Eye)
{
    vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_LINE_BIT | GL_CURRENT_BIT);
    vcGL.glEnable(GL_LINE_SMOOTH);
    if (!Fade)
        vcGL.glColor4d(0, 0, 0, 0.5);
    OutlinesH(L, [&](const vcTVector3& P) {
        if (Fade)
            vcGL.glColor4d(0.25, 0.25, 0.25, CurveFade(P, Eye));
    });
    vcGL.glPopAttrib();
}

}  // namespace

// Draws each visible triangle twice and adds the results, the coarse texture weighted by distance
// and the fine one by the rest, then lays the damage over the asphalt. It sets blend factors but
// does not switch blending on, so that must already be done.
void TCSectionList::RenderCrossSectionsH()
{
    // Drawn only inside a render call, which names the view.
    if (!CurrentView)
        return;
    TRoadModelView& view = *CurrentView;
    const T3dTuningSwitches& sw = T3dSwitches();
    const TRoadModelSkyLight sky = view.SkyLight();
    const vcTVector3 eye = view.EyePosition();
    TTextureCache textures(view);
    std::vector<int32_t> visible;
    // The list holds indices into CSectionTriangles. From here on k counts places in this list,
    // and the arrays follow k, not the triangle's own index.
    GetVisibleTriangles(visible);
    int32_t& counter = T3dDebug().Primitives.CrossSectionTriangles;

    // The corners' positions and distance factors once for both passes and
    // the overlay; each run of one texture is drawn from client arrays, the
    // same values the immediate calls would give, in the same order.
    const size_t corners = visible.size() * 3;
    TSurfaceArrays& a = SurfaceArrays();
    a.Positions.resize(corners * 3);
    a.Colors.resize(corners * 4);
    a.TexCoords.resize(corners * 2);
    a.Factors.resize(corners);
    a.Ids.resize(visible.size());
    a.Scales.resize(visible.size());
    for (size_t k = 0; k < visible.size(); ++k) {
        const TCSectionTriangle& t = CSectionTriangles[size_t(visible[k])];
        double scale = 1;
        a.Ids[k] = textures.Get(t.Texture, scale);
        // A triangle without a texture gets scale 1 whatever the lookup reported.
        a.Scales[k] = a.Ids[k] < 0 ? 1 : scale;
        for (int32_t j = 0; j < 3; ++j) {
            const vcTVector3& p = T3dVertices[size_t(t.V[j])].Pos;
            const size_t c = k * 3 + size_t(j);
            a.Positions[c * 3] = float(p.X);
            a.Positions[c * 3 + 1] = float(p.Y);
            a.Positions[c * 3 + 2] = float(p.Z);
            a.Factors[c] = DistanceFactor(p, eye);
        }
    }
    // Counted once, although the two passes draw every triangle twice.
    counter += int32_t(visible.size());

    vcGL.glPushAttrib(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
    // Array pointers and enables are client state, which glPushAttrib does not save, so they need
    // a push and pop of their own.
    vcGL.glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    // The later passes draw the same triangles at the same depth as the first. With GL_LESS they
    // would be rejected against the depth already written.
    vcGL.glDepthFunc(GL_LEQUAL);
    vcGL.glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the filled surface back a little in depth, so that lines drawn at the same positions
    // are not lost in it.
    vcGL.glPolygonOffset(2, 8);
    vcGL.glEnableClientState(GL_VERTEX_ARRAY);
    vcGL.glEnableClientState(GL_COLOR_ARRAY);
    vcGL.glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The pointers are taken after the last resize, since a resize may move the storage. Until the
    // draws are done the arrays may only be rewritten in place, as both passes and the overlay do.
    vcGL.glVertexPointer(3, GL_FLOAT, 0, a.Positions.data());
    vcGL.glColorPointer(4, GL_FLOAT, 0, a.Colors.data());
    vcGL.glTexCoordPointer(2, GL_FLOAT, 0, a.TexCoords.data());
    for (int32_t pass = 0; pass < 2; ++pass) {
        // The first pass replaces what is in the frame and the second adds to it. As the weights d
        // and 1 - d sum to 1, the surface ends up opaque with nothing of the old background
        // showing through.
        vcGL.glBlendFunc(GL_SRC_ALPHA, pass == 0 ? GL_ZERO : GL_ONE);
        for (size_t k = 0; k < visible.size(); ++k) {
            const TCSectionTriangle& t = CSectionTriangles[size_t(visible[k])];
            // Ten times the scale repeats the texture ten times as often: a coordinate of 5 at
            // scale 0.2 becomes 1 in the first pass and 10 in the second.
            const double scale = pass == 0 ? a.Scales[k] : 10 * a.Scales[k];
            for (int32_t j = 0; j < 3; ++j) {
                const size_t c = k * 3 + size_t(j);
                const double d = a.Factors[c];
                const double i = t.IntensitiesR[j];
                a.Colors[c * 4] = float(sky.Color.R * i);
                a.Colors[c * 4 + 1] = float(sky.Color.G * i);
                a.Colors[c * 4 + 2] = float(sky.Color.B * i);
                a.Colors[c * 4 + 3] = float(pass == 0 ? d : 1 - d);
                a.TexCoords[c * 2] = float(t.TexCoords[j].X * scale);
                a.TexCoords[c * 2 + 1] = float(t.TexCoords[j].Y * scale);
            }
        }
        // Consecutive triangles of one texture share one draw: the bound
        // texture changes only between them.
        for (size_t first = 0; first < visible.size();) {
            // Ids 4, 4, 7 give two draws, the first of 6 vertices from 0 and the second of 3
            // vertices from 6. Order is kept, so equal ids that are not neighbours stay separate
            // draws.
            const int32_t id = a.Ids[first];
            size_t last = first + 1;
            while (last < visible.size() && a.Ids[last] == id)
                ++last;
            if (id >= 0) {
                BindTexture(id);
                vcGL.glEnable(GL_TEXTURE_2D);
            } else {
                // Untextured triangles still go through both passes, and their weighted light
                // colours add up to the full one.
                vcGL.glDisable(GL_TEXTURE_2D);
            }
            vcGL.glDrawArrays(GL_TRIANGLES, GLint(first * 3), GLsizei((last - first) * 3));
            first = last;
        }
    }
    const int32_t variation = sw.CrossSectionsVariation;
    if (variation > 0) {
        // The overlay's strength at the eye: a variation of 5 gives 0.2, which fades to 0.1 at 50
        // m and to nothing from 100 m on.
        const double e = variation * 0.02 + 0.1;
        vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        double unused = 1;
        const int32_t damage = textures.Get(DamageTexture, unused);
        if (damage >= 0)
            BindTexture(damage);
        // The asphalt's corners packed to the front, in list order.
        size_t n = 0;
        // Packing in place works because n never exceeds k, so a slot is overwritten only after it
        // has been read. Afterwards the positions no longer match the visible list, so nothing
        // that relies on that match may follow.
        for (size_t k = 0; k < visible.size(); ++k) {
            const TCSectionTriangle& t = CSectionTriangles[size_t(visible[k])];
            if (t.Texture != AsphaltTexture)
                continue;
            for (int32_t j = 0; j < 3; ++j) {
                const size_t c = k * 3 + size_t(j), o = n * 3 + size_t(j);
                for (int32_t q = 0; q < 3; ++q)
                    a.Positions[o * 3 + size_t(q)] = a.Positions[c * 3 + size_t(q)];
                a.Colors[o * 4] = a.Colors[o * 4 + 1] = a.Colors[o * 4 + 2] = 0;
                // Factors is not packed, so it is read at the source corner c while the colour
                // goes to the packed corner o.
                a.Colors[o * 4 + 3] = float(e * (1 - a.Factors[c]));
                // Fixed scales take the place of the one the lookup returned. The pattern is
                // stretched 25 times as far in Y as in X, 0.05 against 0.002.
                a.TexCoords[o * 2] = float(t.TexCoords[j].X * 0.05);
                a.TexCoords[o * 2 + 1] = float(t.TexCoords[j].Y * 0.002);
            }
            ++n;
        }
        vcGL.glDrawArrays(GL_TRIANGLES, 0, GLsizei(n * 3));
    }
    vcGL.glPopClientAttrib();
    vcGL.glPopAttrib();
    // Drawn after both pops, so the outlines use the caller's blend and depth functions, not those
    // of the surface passes.
    if (sw.CrossSectionsWireframe)
        WireframeOverlayH(*this, false, eye);
}

void TCSectionList::RenderCrossSectionCurvesH()
{
    if (!CurrentView)
        return;
    const vcTVector3 eye = CurrentView->EyePosition();
    vcGL.glPushAttrib(GL_LINE_BIT | GL_CURRENT_BIT);
    vcGL.glEnable(GL_LINE_SMOOTH);
    for (const auto& section : CSections)
        for (const auto& curve : section->Curves) {
            // The task picks the colour: dark red for 2, dark green for 3 and brown for every
            // other value.
            const vcTColor3 c = curve->TaskId == 2   ? vcColor3(0.5, 0, 0)
                                : curve->TaskId == 3 ? vcColor3(0, 0.5, 0)
                                                     : vcColor3(0.5, 0.25, 0);
            vcGL.glBegin(GL_LINE_STRIP);
            for (const TCSectionCurvePoint& p : curve->Points) {
                // The colour must come before its vertex, because OpenGL attaches the current
                // colour at the moment the vertex is given.
                vcGL.glColor4d(c.R, c.G, c.B, CurveFade(p.PosT3d, eye));
                Vertex(p.PosT3d);
            }
            vcGL.glEnd();
        }
    vcGL.glPopAttrib();
    if (T3dSwitches().CrossSectionsWireframe)
        WireframeOverlayH(*this, true, eye);
}

void TCSectionList::RenderCrossSectionsS(TRoadModelView& AGrx)
{
    // This pass names the view itself, where the OpenGL passes return at once if none is set.
    CurrentView = &AGrx;
    const TT3dRoadViewSettings& vs = AGrx.RoadViewSettings();
    const bool hatched = AGrx.RenderingMode() == TGrxRenderingMode::rmHatchedSketch;
    const bool smooth = vs.Lighting && vs.LightingMode == rlSmooth;
    vcPushState(vcsmRaster | vcsmColor | vcsmSurfaceShader | vcsmPolygon);
    vcSetPolygonCullMode(2);
    vcSetDepthOffset(2, 1);
    vcSetSurfaceShaderOp(1);
    vcSetPolygonShading(smooth);
    if (vs.Surfaces)
        for (const TCSectionTriangle& t : CSectionTriangles) {
            // A triangle whose task index is out of range is drawn white, so that only its
            // lighting shows.
            const vcTVector3 c = t.TaskIndex >= 0 && size_t(t.TaskIndex) < SegmentTasks.size()
                                     ? SegmentTasks[size_t(t.TaskIndex)].Color
                                     : vcVector3(1, 1, 1);
            vcBegin3(vcpmTriangles3, false);
            for (int32_t j = 0; j < 3; ++j) {
                if (hatched) {
                    const double level = std::clamp(t.IntensityE, 0.0, 1.0);
                    // The light level travels in the low byte of the colour: 0.5 gives 128, hence
                    // 0xFF000180. The clamp above keeps a level over 1 from spilling into the
                    // higher bits.
                    vcSetColor(0xFF000100u | uint32_t(std::lround(level * 255)));
                } else {
                    // Full brightness without lighting, the corner's own intensity when smooth,
                    // and otherwise one intensity for the whole triangle.
                    const double i = !vs.Lighting ? 1.0 : smooth ? t.IntensitiesE[j] : t.IntensityE;
                    vcSetColor4(vcColor4(c.X * i, c.Y * i, c.Z * i, 1));
                }
                vcVertex3v(T3dVertices[size_t(t.V[j])].Pos);
            }
            vcEnd3();
        }
    if (vs.CrossSections) {
        vcSetColor4(hatched ? vs.SketchLineColor : vcColor4(0, 0, 0, 1));
        for (const TIntegerList& outline : CSectionPolygons) {
            vcBegin3(vcpmLineLoop3, false);
            for (int32_t i = 0; i < outline.Count(); ++i)
                vcVertex3v(T3dVertices[size_t(outline[i])].Pos);
            vcEnd3();
        }
    }
    vcPopState();
}

// Each valid marker's box: green where the road sees as far as its
// obstacle, grey where it does not, with black edges.
void TCSectionList::RenderVisibilityMarkersS()
{
    vcPushState(vcsmRaster | vcsmColor | vcsmPolygon);
    vcSetPolygonCullMode(0);
    for (auto& m : VisibilityMarkers) {
        if (!m || !m->Valid)
            continue;
        // Brings Transform and ObstacleVisible up to date before they are read below; it returns
        // at once if nothing has changed.
        m->Generate();
        std::array<vcTVector3, 8> c{};
        // The bits of i choose the corner of a unit cube about the origin, bit 0 for X, 1 for Y
        // and 2 for Z. Corner 5 is (0.5, -0.5, 0.5).
        for (int32_t i = 0; i < 8; ++i)
            c[size_t(i)] = vcMatrix4TransformPoint(
                m->Transform, vcVector3(i & 1 ? 0.5 : -0.5, i & 2 ? 0.5 : -0.5, i & 4 ? 0.5 : -0.5));
        // Neighbours in each row differ in one bit, so the row walks round the face. In the order
        // 0, 1, 2, 3 the quad would cross itself and the edge loop would draw diagonals.
        static constexpr int32_t Faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                                {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        vcSetDepthOffset(2, 1);
        vcSetColor4(m->ObstacleVisible ? vcColor4(0, 0.5, 0, 1) : vcColor4(0.5, 0.5, 0.5, 1));
        vcBegin3(vcpmQuads3, false);
        for (const auto& f : Faces)
            for (int32_t v : f)
                vcVertex3v(c[size_t(v)]);
        vcEnd3();
        // The edges share their corners with the faces, so they are drawn without the offset the
        // faces had.
        vcSetDepthOffset(0, 0);
        vcSetColor4(vcColor4(0, 0, 0, 1));
        for (const auto& f : Faces) {
            vcBegin3(vcpmLineLoop3, false);
            for (int32_t v : f)
                vcVertex3v(c[size_t(v)]);
            vcEnd3();
        }
    }
    vcPopState();
}

// Takes every triangle of the list, not just the visible ones, and sends the vertices at their
// surface positions.
void TCSectionList::RenderShadowS()
{
    vcPushState(vcsmRaster | vcsmColor);
    // With depth reading and writing both off, the shadow goes over what is already drawn and does
    // not hide what is drawn later.
    vcSetDepthBufferRead(false);
    vcSetDepthBufferWrite(false);
    vcSetColor4(vcColor4(0, 0, 0, 0.4));
    for (const TCSectionTriangle& t : CSectionTriangles) {
        vcBegin3(vcpmTriangles3, false);
        for (int32_t v : t.V)
            vcVertex3v(T3dVertices[size_t(v)].Pos);
        vcEnd3();
    }
    vcPopState();
}

}  // namespace vialtro

// The road model's render frame and surface passes: the order of the
// rebuild steps and of the OpenGL passes and their state (through a
// recording OpenGL library), the distance blend and the damage overlay, the
// culling, and the fixture road drawn on both paths against golden images
// (OpenGL on Mesa's llvmpipe through EGL, software through the engine's
// rasteriser).
#include "view3d/road/road_class_options.h"
#include "core/memory_stream.h"
#include "document/resource_stream.h"
#include "engine/model_3ds.h"
#include "view3d/resources/common_resources.h"
#include "view3d/resources/static_packs.h"
#include "view3d/road/road_furniture.h"
#include "document/color_scale.h"
#include "view3d/road/road_render_view.h"
#include "view3d/tuning/tuning_switches.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <numbers>
#include <string>

#include "drawing_test_support.h"
#include "engine/application.h"
#include "engine/gl/opengl_binding.h"
#include "engine/texture_manager.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/off_screen.h"
#include "engine/quad_tree.h"
#include "engine/state_setters.h"
#include "engine/surface.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"
#include "gl_test_context.h"
#include "road_model_test_support.h"

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing_road;

// ------------------------------------------------------------------ shim

std::vector<std::string> GLLog;

// Constants are logged in lower-case hexadecimal without a prefix: GL_TRIANGLES becomes "4". The
// tests build their expected entries with the same helpers, so the two sides change together.
std::string Hex(unsigned V)
{
    char b[16];
    std::snprintf(b, sizeof b, "%x", V);
    return b;
}
// Six significant digits hide the rounding between a float argument and the double a test
// computed: 1.0 / 3 is "0.333333" either way. Whole numbers come out bare, hence literals such as
// "PolygonOffset 2 8" in the tests.
std::string Num(double V)
{
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", V);
    return b;
}

// The recorders from here to RecPopMatrix append one entry per call, its name and then its
// arguments with spaces between. The tests find entries by their beginning and by their distance
// from one another, so a change of this format or an additional entry breaks the searches.
void RecPushAttrib(GLbitfield M) { GLLog.push_back("PushAttrib " + Hex(M)); }
void RecPopAttrib() { GLLog.push_back("PopAttrib"); }
void RecEnable(GLenum E) { GLLog.push_back("Enable " + Hex(E)); }
void RecDisable(GLenum E) { GLLog.push_back("Disable " + Hex(E)); }
void RecDepthFunc(GLenum E) { GLLog.push_back("DepthFunc " + Hex(E)); }
void RecPolygonOffset(GLfloat F, GLfloat U) { GLLog.push_back("PolygonOffset " + Num(F) + " " + Num(U)); }
void RecBlendFunc(GLenum S, GLenum D) { GLLog.push_back("BlendFunc " + Hex(S) + " " + Hex(D)); }
void RecBegin(GLenum M) { GLLog.push_back("Begin " + Hex(M)); }
void RecEnd() { GLLog.push_back("End"); }
void RecColor4d(GLdouble R, GLdouble G, GLdouble B, GLdouble A)
{
    GLLog.push_back("Color " + Num(R) + " " + Num(G) + " " + Num(B) + " " + Num(A));
}
void RecTexCoord2d(GLdouble S, GLdouble T) { GLLog.push_back("TexCoord " + Num(S) + " " + Num(T)); }
void RecVertex3d(GLdouble X, GLdouble Y, GLdouble Z) { GLLog.push_back("Vertex " + Num(X) + " " + Num(Y) + " " + Num(Z)); }
void RecAlphaFunc(GLenum F, GLfloat R) { GLLog.push_back("AlphaFunc " + Hex(F) + " " + Num(R)); }
void RecStencilFunc(GLenum F, GLint R, GLuint M) { GLLog.push_back("StencilFunc " + Hex(F) + " " + Num(R) + " " + Num(M)); }
void RecStencilOp(GLenum A, GLenum B, GLenum C) { GLLog.push_back("StencilOp " + Hex(A) + " " + Hex(B) + " " + Hex(C)); }
void RecDepthMask(GLboolean F) { GLLog.push_back(std::string("DepthMask ") + (F ? "1" : "0")); }
void RecFrontFace(GLenum F) { GLLog.push_back("FrontFace " + Hex(F)); }
void RecPolygonMode(GLenum F, GLenum M) { GLLog.push_back("PolygonMode " + Hex(F) + " " + Hex(M)); }
void RecPushMatrix() { GLLog.push_back("PushMatrix"); }
void RecPopMatrix() { GLLog.push_back("PopMatrix"); }
// Client arrays, drawn as the immediate calls that give the same corners.
struct TClientArrays {
    // State set by the client array calls and read by RecDrawArrays. The pointers are kept, not
    // the data, so the arrays have to live until the draw call.
    bool Vertex = false, Color = false, TexCoord = false;
    const float* Positions = nullptr;
    const float* Colors = nullptr;
    const float* TexCoords = nullptr;
} Arrays;
// The vertex and colour arrays are told apart, and what is neither counts as the texture
// coordinates. The conditional yields a reference to the flag, which is why it can stand left of
// the assignment.
void RecEnableClientState(GLenum A)
{
    (A == GL_VERTEX_ARRAY ? Arrays.Vertex : A == GL_COLOR_ARRAY ? Arrays.Color : Arrays.TexCoord) = true;
}
void RecDisableClientState(GLenum A)
{
    (A == GL_VERTEX_ARRAY ? Arrays.Vertex : A == GL_COLOR_ARRAY ? Arrays.Color : Arrays.TexCoord) = false;
}
// The push saves nothing, and the pop switches the arrays off and drops the pointers instead of
// bringing older state back. That equals the real pair when no array was enabled at the push.
void RecPushClientAttrib(GLbitfield) {}
void RecPopClientAttrib() { Arrays = {}; }
// Size, type and stride are ignored: the draw below takes tightly packed floats, three to a
// position, four to a colour and two to a texture coordinate.
void RecVertexPointer(GLint, GLenum, GLsizei, const void* P) { Arrays.Positions = static_cast<const float*>(P); }
void RecColorPointer(GLint, GLenum, GLsizei, const void* P) { Arrays.Colors = static_cast<const float*>(P); }
void RecTexCoordPointer(GLint, GLenum, GLsizei, const void* P) { Arrays.TexCoords = static_cast<const float*>(P); }
// Replays the arrays through the immediate-mode recorders, so a pass may use either way of drawing
// and leave the same log. Colour and texture coordinate come before the vertex, because the tests
// look for them one or two entries ahead of it.
void RecDrawArrays(GLenum M, GLint First, GLsizei Count)
{
    RecBegin(M);
    for (GLint i = First; i < First + Count; ++i) {
        const size_t k = size_t(i);
        if (Arrays.Color)
            RecColor4d(Arrays.Colors[k * 4], Arrays.Colors[k * 4 + 1], Arrays.Colors[k * 4 + 2], Arrays.Colors[k * 4 + 3]);
        if (Arrays.TexCoord)
            RecTexCoord2d(Arrays.TexCoords[k * 2], Arrays.TexCoords[k * 2 + 1]);
        if (Arrays.Vertex)
            RecVertex3d(Arrays.Positions[k * 3], Arrays.Positions[k * 3 + 1], Arrays.Positions[k * 3 + 2]);
    }
    RecEnd();
}
void NoOp() {}

// The OpenGL library of the tests: the calls the passes make are logged,
// every other entry point does nothing.
class TRecordingLoader : public vcTGLLoader {
public:
    // The address of a static gives a handle that is not null, so the library counts as opened;
    // the handle is not dereferenced here.
    void* OpenLibrary(const char*) override
    {
        static char handle;
        return &handle;
    }
    void CloseLibrary(void*) override {}
    void* Symbol(void*, const char* Name) override
    {
        static const std::map<std::string, void*> calls = {
            {"glPushAttrib", reinterpret_cast<void*>(&RecPushAttrib)},
            {"glPopAttrib", reinterpret_cast<void*>(&RecPopAttrib)},
            {"glEnable", reinterpret_cast<void*>(&RecEnable)},
            {"glDisable", reinterpret_cast<void*>(&RecDisable)},
            {"glDepthFunc", reinterpret_cast<void*>(&RecDepthFunc)},
            {"glPolygonOffset", reinterpret_cast<void*>(&RecPolygonOffset)},
            {"glBlendFunc", reinterpret_cast<void*>(&RecBlendFunc)},
            {"glBegin", reinterpret_cast<void*>(&RecBegin)},
            {"glEnd", reinterpret_cast<void*>(&RecEnd)},
            {"glColor4d", reinterpret_cast<void*>(&RecColor4d)},
            {"glTexCoord2d", reinterpret_cast<void*>(&RecTexCoord2d)},
            {"glVertex3d", reinterpret_cast<void*>(&RecVertex3d)},
            {"glAlphaFunc", reinterpret_cast<void*>(&RecAlphaFunc)},
            {"glStencilFunc", reinterpret_cast<void*>(&RecStencilFunc)},
            {"glStencilOp", reinterpret_cast<void*>(&RecStencilOp)},
            {"glDepthMask", reinterpret_cast<void*>(&RecDepthMask)},
            {"glFrontFace", reinterpret_cast<void*>(&RecFrontFace)},
            {"glPolygonMode", reinterpret_cast<void*>(&RecPolygonMode)},
            {"glPushMatrix", reinterpret_cast<void*>(&RecPushMatrix)},
            {"glPopMatrix", reinterpret_cast<void*>(&RecPopMatrix)},
            {"glEnableClientState", reinterpret_cast<void*>(&RecEnableClientState)},
            {"glDisableClientState", reinterpret_cast<void*>(&RecDisableClientState)},
            {"glPushClientAttrib", reinterpret_cast<void*>(&RecPushClientAttrib)},
            {"glPopClientAttrib", reinterpret_cast<void*>(&RecPopClientAttrib)},
            {"glVertexPointer", reinterpret_cast<void*>(&RecVertexPointer)},
            {"glColorPointer", reinterpret_cast<void*>(&RecColorPointer)},
            {"glTexCoordPointer", reinterpret_cast<void*>(&RecTexCoordPointer)},
            {"glDrawArrays", reinterpret_cast<void*>(&RecDrawArrays)},
        };
        // A name without a recorder gets NoOp and not null, so the binding finds an address for
        // whatever it asks for. A call that a new test wants to see needs its own line in the
        // table, otherwise it leaves no trace in the log.
        const auto it = calls.find(Name);
        return it != calls.end() ? it->second : reinterpret_cast<void*>(&NoOp);
    }
};

// ------------------------------------------------------------- the view

class TTestView : public TRoadModelView {
public:
    TT3dRoadViewSettings Settings;
    TGrxRenderingMode Mode = TGrxRenderingMode::rmDefault;
    // Colour, direction, ambient and the two diffuse strengths. The light falls mainly downwards,
    // Y being up in the test scene.
    TRoadModelSkyLight Sky{{1, 0.95, 0.85}, vcVector3(0.3, -0.9, 0.3), 0.35, 0.55, 0.1};
    vcTVector3 Eye = vcVector3(-9, 7, -14);
    vcTVector3 Target = vcVector3(1, 0, 30);
    std::array<vcTPlane, 6> Planes{};  // all zero: nothing is outside
    // Tests put their own function here to narrow a frame to chosen triangles; by default none is
    // hidden.
    std::function<bool(int32_t)> Visible = [](int32_t) { return true; };
    std::map<std::string, int32_t> Textures;

    const TT3dRoadViewSettings& RoadViewSettings() const override { return Settings; }
    TGrxRenderingMode RenderingMode() const override { return Mode; }
    TRoadModelSkyLight SkyLight() const override { return Sky; }
    vcTVector3 EyePosition() const override { return Eye; }
    std::array<vcTPlane, 6> FrustumPlanes() const override { return Planes; }
    bool RoadTriangleVisible(int32_t Index) const override { return Visible(Index); }
    // Scale is set to 2 whether or not the name is known, and an unknown name gives -1. The
    // surface pass must therefore go by the id before it uses the scale, which the untextured
    // triangle in the distance blend test checks.
    int32_t TextureId(const std::string& Name, double& Scale) const override
    {
        const auto it = Textures.find(Name);
        Scale = 2;
        return it != Textures.end() ? it->second : -1;
    }
    vcTVector3 TerrainLightDirection() const override { return Sky.Direction; }
    double TerrainLightAmbient() const override { return 0.4; }
    // Three stops, red at 0, yellow at 50 and green at 100, which the graph test counts as three
    // zones.
    TColorScale Scale = [] {
        TColorScale c;
        c.Stops = {{0, 1, 0, 0}, {50, 1, 1, 0}, {100, 0, 1, 0}};
        return c;
    }();
    const TColorScale* VisibilityColorScale() const override { return &Scale; }
};

// Restores the switches, the counters and the pass table.
struct TRenderGuard {
    // The three globals are copied when the guard is made and put back when it goes, also when an
    // ASSERT leaves the test early. Make the guard before changing a switch, or the changed value
    // is the one restored.
    T3dTuningSwitches Switches = T3dSwitches();
    TRoadRenderPasses Passes = RoadRenderPasses();
    TT3dDebugPrimitives Counters = T3dDebug().Primitives;
    ~TRenderGuard()
    {
        T3dSwitches() = Switches;
        RoadRenderPasses() = Passes;
        T3dDebug().Primitives = Counters;
    }
};

// Fixture sections 12.5 m apart, taken through both build stages. From section Median on an island
// surrounds the axis, so by default the road is 87.5 m long with the island from 50 m, and a
// Median beyond Count leaves it out. The list is given pointers to Road and Space and is therefore
// declared last, to be destroyed first.
struct TRoad {
    TTestRoad Road;
    TYUpSpace Space;
    std::unique_ptr<TCSectionList> L;
    explicit TRoad(int Count = 8, int Median = 4)
    {
        AddFixtureSections(Road, Count, 12.5, Median);
        // The works need their catalogue entries before Build, which registers the tasks with the
        // names and colours given here.
        Road.Catalogue[1] = {1, "ground", 0x806040};
        Road.Catalogue[3] = {3, "shoulder", 0x40a040};
        Road.Catalogue[6] = {6, "asphalt", 0x404040};
        Road.Catalogue[8] = {8, "island", 0xc0c0c0};
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
    }
};

// Base of the tests that read the OpenGL log instead of pixels. Guard is a member, so switches and
// passes that a test changes are restored after TearDown, without a guard in the test itself.
class RoadRenderGL : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recording loader must be in place before the libraries are loaded, since the entry
        // points are looked up through it. The log is cleared last, so that a test may count from
        // GLLog[0].
        Previous = OpenGLSetLoader(&Loader);
        ASSERT_TRUE(OpenGLLoadLibraries());
        GLLog.clear();
    }
    void TearDown() override
    {
        // The libraries are freed while the loader that opened them is still set. The earlier
        // loader comes back afterwards, before the member Loader is destroyed.
        OpenGLFreeLibraries();
        OpenGLSetLoader(Previous);
        GLLog.clear();
    }
    // The log entries from the first one that starts with Prefix.
    static size_t Find(const std::string& Prefix, size_t From = 0)
    {
        // rfind with position 0 compares at the start of the entry alone. A miss gives npos, the
        // largest size_t, so rule it out before using the result as an index into the log.
        for (size_t i = From; i < GLLog.size(); ++i)
            if (GLLog[i].rfind(Prefix, 0) == 0)
                return i;
        return std::string::npos;
    }
    static size_t Count(const std::string& Prefix)
    {
        // A prefix matches longer entries too: "Begin" counts primitives of all modes, "Begin 4"
        // just the triangles. The comparison adds 0 or 1.
        size_t n = 0;
        for (const std::string& s : GLLog)
            n += s.rfind(Prefix, 0) == 0;
        return n;
    }
    TRecordingLoader Loader;
    vcTGLLoader* Previous = nullptr;
    TRenderGuard Guard;
};

TEST_F(RoadRenderGL, PassesRunInTheirFixedOrderWithBalancedStateAndTheSurfaceBehindTheStripes)
{
    TRoad r;
    TTestView view;
    std::vector<std::string> order;
    auto& p = RoadRenderPasses();
    const auto note = [&order](const char* Name) {
        return [&order, Name](TCSectionList&, TRoadModelView&) {
            order.push_back(Name);
            GLLog.push_back(std::string("pass ") + Name);
        };
    };
    p.Stripes = note("stripes");
    // The line pass gets two flags, for generic and for cross-section lines, noted as g and c with
    // a dash for off. With CrossSectionsVisible false the first frame must give "g-".
    p.Lines = [&](TCSectionList&, TRoadModelView&, bool Generic, bool Cross) {
        order.push_back(std::string("lines ") + (Generic ? "g" : "-") + (Cross ? "c" : "-"));
        GLLog.push_back("pass lines");
    };
    p.Markings = note("markings");
    p.Barriers = note("barriers");
    p.Tags = note("tags");
    p.Models = note("models");
    p.Car = note("car");
    p.Graphs = note("graphs");
    p.VisibilityMarkers = note("visibility");
    p.CameraVisibilityMarkers = note("camera visibility");
    p.SlopeGraph = note("slope");
    auto& sw = T3dSwitches();
    sw.TagsVisible = true;
    sw.CarVisible = true;
    sw.SlopeGraphVisible = true;
    sw.CrossSectionsVisible = false;
    view.Settings.Visibility.Graph = true;
    view.Settings.Visibility.OnCamera = true;
    r.L->RenderH(view);
    const std::vector<std::string> expected = {"stripes", "lines g-",   "markings", "barriers",          "tags", "models",
                                               "car",     "graphs",     "visibility", "camera visibility", "slope"};
    EXPECT_EQ(order, expected);
    // The view is borrowed for the length of the frame. A pointer left behind could outlive it.
    EXPECT_EQ(r.L->CurrentView, nullptr);

    // The surface: pushed state, LEQUAL, offset (2, 8), two blend passes,
    // then the texturing the later passes rely on, after the line pass.
    const size_t push = Find("PushAttrib");
    ASSERT_NE(push, std::string::npos);
    EXPECT_EQ(GLLog[push], "PushAttrib " + Hex(GL_TEXTURE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT |
                                                GL_POLYGON_BIT | GL_CURRENT_BIT));
    // These entries must follow the push without a gap. The positive polygon offset moves the
    // surface away from the eye, which leaves room for flat things drawn later at the same height,
    // such as stripes.
    EXPECT_EQ(GLLog[push + 1], "DepthFunc " + Hex(GL_LEQUAL));
    EXPECT_EQ(GLLog[push + 2], "Enable " + Hex(GL_POLYGON_OFFSET_FILL));
    EXPECT_EQ(GLLog[push + 3], "PolygonOffset 2 8");
    // SRC_ALPHA with ZERO overwrites the frame with colour times alpha, and the second pass adds
    // its own share with ONE. As the alphas are d and 1 - d, the sum is one opaque mix: at d = 0.3
    // it has 0.3 of the first pass and 0.7 of the second.
    EXPECT_EQ(GLLog[push + 4], "BlendFunc " + Hex(GL_SRC_ALPHA) + " " + Hex(GL_ZERO));
    const size_t second = Find("BlendFunc " + Hex(GL_SRC_ALPHA) + " " + Hex(GL_ONE), push);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(second, Find("pass stripes"));
    EXPECT_LT(Find("PopAttrib"), Find("pass stripes"));
    // The search starts at the line pass, so an earlier enable in the surface pass cannot satisfy
    // it.
    const size_t texturing = Find("Enable " + Hex(GL_TEXTURE_2D), Find("pass lines"));
    EXPECT_LT(texturing, Find("pass markings"));
    EXPECT_EQ(Count("PushAttrib"), Count("PopAttrib"));
    EXPECT_EQ(Count("Begin"), Count("End"));
    // Every triangle once per blend pass and once more in the damage
    // overlay when it is asphalt; a primitive per run of one texture.
    const size_t n = r.L->CSectionTriangles.size();
    size_t asphalt = 0;
    for (const auto& t : r.L->CSectionTriangles)
        asphalt += t.Texture == "Road\\Asphalt1.bmp";
    // Three vertices per triangle in both blend passes, and three more in the overlay for asphalt.
    // With 100 triangles, 40 of them asphalt, that would be 3 * (200 + 40) = 720.
    EXPECT_EQ(Count("Vertex"), 3 * (2 * n + asphalt));
    // The upper limit is a primitive for each triangle in both passes and one for the whole
    // overlay; runs of equal texture bring the number down.
    EXPECT_LE(Count("Begin " + Hex(GL_TRIANGLES)), 2 * n + 1);
    // The counter takes a triangle once, however many passes draw it.
    EXPECT_EQ(T3dDebug().Primitives.CrossSectionTriangles, int32_t(n));

    // Switches off: only the passes that always run.
    order.clear();
    // LinesVisible off takes away the generic lines alone: the line pass is still called, now with
    // the cross-section flag. The visibility pass runs too, although the graph and camera settings
    // are off.
    sw.StripesVisible = sw.MarkingsVisible = sw.BarriersVisible = sw.TagsVisible = sw.ModelsVisible = false;
    sw.CarVisible = sw.SlopeGraphVisible = false;
    sw.LinesVisible = false;
    sw.CrossSectionsVisible = true;
    view.Settings.Visibility.Graph = view.Settings.Visibility.OnCamera = false;
    r.L->RenderH(view);
    EXPECT_EQ(order, (std::vector<std::string>{"lines -c", "visibility"}));

    // A model without triangles draws no surface, counts 0, and the other
    // passes still run.
    TTestRoad none;
    TYUpSpace space;
    TCSectionList empty(&none, &space);
    order.clear();
    GLLog.clear();
    // A leftover value, so that the 0 afterwards shows the counter was written and not merely left
    // alone.
    T3dDebug().Primitives.CrossSectionTriangles = 77;
    empty.RenderH(view);
    EXPECT_EQ(T3dDebug().Primitives.CrossSectionTriangles, 0);
    EXPECT_EQ(Count("Begin " + Hex(GL_TRIANGLES)), 1u);  // the empty overlay only
    EXPECT_EQ(Count("Vertex"), 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"lines -c", "visibility"}));
}

TEST_F(RoadRenderGL, DistanceBlendFineTextureAndDamageOverlayPerCorner)
{
    TRoad r;
    TTestView view;
    // The numbers are arbitrary; other than -1 they count as textures found. Names left out of the
    // map are drawn without one.
    view.Textures["Road\\Asphalt1.bmp"] = 3;
    view.Textures["Road\\Damage.bmp"] = 4;
    // The surface pass is called directly below, so its inputs are prepared by hand: texture
    // coordinates, then normals, then the light, which is computed from the normals.
    r.L->GenerateTexCoordsR();
    r.L->GenerateNormalsR();
    r.L->LightR(view.Sky.Direction, view.Sky.Ambient, view.Sky.Diffuse1, view.Sky.Diffuse2);
    // Only one asphalt triangle and one without texture are visible.
    int32_t asphalt = -1, bare = -1;
    // Takes the first asphalt triangle and the first whose texture the view does not know. With
    // the visibility cut down to these two, a vertex can be placed in the log and the totals
    // worked out by hand.
    for (size_t k = 0; k < r.L->CSectionTriangles.size(); ++k) {
        const std::string& t = r.L->CSectionTriangles[k].Texture;
        if (asphalt < 0 && t == "Road\\Asphalt1.bmp")
            asphalt = int32_t(k);
        if (bare < 0 && view.Textures.count(t) == 0)
            bare = int32_t(k);
    }
    ASSERT_GE(asphalt, 0);
    ASSERT_GE(bare, 0);
    view.Visible = [&](int32_t k) { return k == asphalt || k == bare; };
    T3dSwitches().CrossSectionsVariation = 19;
    r.L->CurrentView = &view;
    r.L->RenderCrossSectionsH();
    EXPECT_EQ(T3dDebug().Primitives.CrossSectionTriangles, 2);

    const TCSectionTriangle& a = r.L->CSectionTriangles[size_t(asphalt)];
    const vcTVector3 p0 = r.L->T3dVertices[size_t(a.V[0])].Pos;
    // The blend weight grows by 0.01 a metre and is capped at 1: a corner 40 m from the eye has d
    // = 0.4, one at 100 m or more has 1. The asserts keep d strictly between, so that both passes
    // have a weight to check.
    const double d = std::min(1.0, vcVector3Length(vcVector3Subtract(p0, view.Eye)) * 0.01);
    ASSERT_GT(d, 0);
    ASSERT_LT(d, 1);
    const double i0 = a.IntensitiesR[0];
    const auto vertex = "Vertex " + Num(p0.X) + " " + Num(p0.Y) + " " + Num(p0.Z);
    // Pass 0: coarse texture (scale 2), alpha d; pass 1: ten times finer, 1 - d.
    const size_t v1 = Find(vertex);
    ASSERT_NE(v1, std::string::npos);
    // Entries come in the order colour, texture coordinate, vertex, so the colour stands two
    // before the vertex. It is the sky's colour times the light intensity of the corner, with d as
    // alpha.
    EXPECT_EQ(GLLog[v1 - 2], "Color " + Num(view.Sky.Color.R * i0) + " " + Num(view.Sky.Color.G * i0) + " " +
                                 Num(view.Sky.Color.B * i0) + " " + Num(d));
    EXPECT_EQ(GLLog[v1 - 1], "TexCoord " + Num(a.TexCoords[0].X * 2) + " " + Num(a.TexCoords[0].Y * 2));
    const size_t v2 = Find(vertex, v1 + 1);
    ASSERT_NE(v2, std::string::npos);
    // Cuts the last number, the alpha, out of the colour entry. The factor 20 below is the view's
    // scale of 2 times the ten of the finer pass.
    EXPECT_EQ(GLLog[v2 - 2].substr(GLLog[v2 - 2].rfind(' ') + 1), Num(1 - d));
    EXPECT_EQ(GLLog[v2 - 1], "TexCoord " + Num(a.TexCoords[0].X * 20) + " " + Num(a.TexCoords[0].Y * 20));
    // Damage at variation 19: strength 0.48, black, on the asphalt only.
    const size_t v3 = Find(vertex, v2 + 1);
    ASSERT_NE(v3, std::string::npos);
    // The damage takes the near weight 1 - d as well, so it fades with distance: 0.288 at d = 0.4
    // and nothing from 100 m on.
    EXPECT_EQ(GLLog[v3 - 2], "Color 0 0 0 " + Num(0.48 * (1 - d)));
    EXPECT_EQ(GLLog[v3 - 1], "TexCoord " + Num(a.TexCoords[0].X * 0.05) + " " + Num(a.TexCoords[0].Y * 0.002));
    // Two triangles in two passes make 12 vertices and the overlay on the asphalt adds 3, so 15.
    EXPECT_EQ(Count("Vertex"), 3u * 2 + 3u * 2 + 3u);
    // The untextured triangle switches texturing off and keeps s = 1.
    const TCSectionTriangle& b = r.L->CSectionTriangles[size_t(bare)];
    const vcTVector3 q0 = r.L->T3dVertices[size_t(b.V[0])].Pos;
    const size_t w = Find("Vertex " + Num(q0.X) + " " + Num(q0.Y) + " " + Num(q0.Z));
    ASSERT_NE(w, std::string::npos);
    // The coordinates go out unscaled, although the view wrote 2 into Scale for the unknown name
    // as well.
    EXPECT_EQ(GLLog[w - 1], "TexCoord " + Num(b.TexCoords[0].X) + " " + Num(b.TexCoords[0].Y));
    EXPECT_NE(Find("Disable " + Hex(GL_TEXTURE_2D)), std::string::npos);

    // No overlay at variation 0; nothing visible, nothing drawn or counted.
    GLLog.clear();
    T3dSwitches().CrossSectionsVariation = 0;
    view.Visible = [](int32_t) { return false; };
    r.L->RenderCrossSectionsH();
    EXPECT_EQ(Count("Begin"), 0u);
    // Still the 2 of the frame before: a pass that finds nothing visible does not reset the
    // counter.
    EXPECT_EQ(T3dDebug().Primitives.CrossSectionTriangles, 2);
}

TEST_F(RoadRenderGL, CurvesInsteadOfTheSurfaceFadeOutAtTwoHundredMetres)
{
    TRoad r;
    TTestView view;
    T3dSwitches().CrossSectionsCurves = true;
    r.L->RenderH(view);
    // Counts what the model holds: each curve must give one line strip with a vertex for each of
    // its points. The totals are compared with the whole log, so no other pass may emit a vertex
    // in this frame.
    size_t points = 0, curves = 0;
    for (const auto& s : r.L->CSections)
        for (const auto& c : s->Curves) {
            ++curves;
            points += c->Points.size();
        }
    EXPECT_EQ(Count("Begin " + Hex(GL_LINE_STRIP)), curves);
    EXPECT_EQ(Count("Vertex"), points);
    EXPECT_EQ(Count("Begin " + Hex(GL_TRIANGLES)), 0u);
    const TCSectionCurvePoint& p = r.L->CSections[0]->Curves[0]->Points[0];
    // The alpha falls from 1 at the eye to 0 at 200 m and stays there: 50 m away it is 0.75. The
    // colour stands right before the vertex here, with no texture coordinate between them.
    const double fade = 1 - std::min(1.0, vcVector3Length(vcVector3Subtract(p.PosT3d, view.Eye)) / 200);
    const size_t v = Find("Vertex " + Num(p.PosT3d.X) + " " + Num(p.PosT3d.Y) + " " + Num(p.PosT3d.Z));
    ASSERT_NE(v, std::string::npos);
    EXPECT_EQ(GLLog[v - 1].substr(GLLog[v - 1].rfind(' ') + 1), Num(fade));
}

// --------------------------------------------------------- rebuild order

TEST(RoadRenderStreams, RebuildStepsInOrderAndEachKindRebuiltOnce)
{
    TRenderGuard guard;
    // Forty sections reach from 0 to 487.5 m, and a Median of 1000 leaves the island out.
    TRoad r(40, 1000);
    TTestView view;
    std::vector<std::string> order;
    auto& p = RoadRenderPasses();
    // Each stand-in notes what the steps before it left.
    p.GenerateLines = [&](TCSectionList& L) {
        order.push_back("lines after " + std::to_string(L.Stripes.size()) + " stripes");
    };
    p.GenerateBarrierRuns = [&](TCSectionList& L) {
        order.push_back("barriers after " + std::to_string(L.Markings.size()) + " markings and " +
                        std::to_string(L.Graphs.size()) + " graphs");
    };
    p.GenerateTagRuns = [&](TCSectionList&) { order.push_back("tags"); };
    p.GenerateCrossSections = [&](TCSectionList& L) {
        order.push_back("cross sections after " + std::to_string(L.Models.size()) + " models");
    };
    p.LightRuns = [&](TCSectionList& L, const TRoadModelSkyLight&) {
        // The Y of a normal tells whether the normals were made before: 0 is read as not computed
        // yet. Lighting the runs must come after that step.
        order.push_back(L.CSectionTriangles[0].NormalsR[0].Y != 0 ? "light runs after normals" : "light runs");
    };
    // A freshly built list has all three streams marked stale. CreateStreamsR clears its own flag
    // and leaves E to CreateStreamsE, so the OpenGL and the software path are rebuilt
    // independently.
    ASSERT_TRUE(r.L->UpdateStreamsR && r.L->UpdateStreamsE && r.L->UpdateStreamsC);
    r.L->CreateStreamsR(view);
    // The four stripes, six markings and two graphs belong to this fixture of 487.5 m; changing
    // its length or its sections may change them. The 0 shows that no models were placed on it.
    const std::vector<std::string> expected = {"lines after 4 stripes", "barriers after 6 markings and 2 graphs",
                                               "tags", "cross sections after 0 models", "light runs after normals"};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(r.L->UpdateStreamsR);
    EXPECT_TRUE(r.L->UpdateStreamsE);
    // The projection of step 12 leaves road coordinates in U and V, and the
    // arrows clipped before it regenerate.
    int32_t axisIndex = -1;
    // Section 3 lies at 37.5 m. Its axis vertex must read U = 0, the offset from the axis, and V =
    // its position along the road, so the projection to road coordinates has to be the last one of
    // the rebuild.
    for (const TCSectionPoint& q : r.L->CSections[3]->Points[0])
        if (q.Axis)
            axisIndex = q.Index;
    ASSERT_GE(axisIndex, 0);
    const TCSectionVertex& axis = r.L->CSectionVertices[size_t(axisIndex)];
    EXPECT_EQ(axis.U, 0);
    EXPECT_EQ(axis.V, r.L->CSections[3]->Position);
    ASSERT_FALSE(r.L->Markings.empty());
    EXPECT_TRUE(r.L->Markings[0]->Invalidated());

    view.Settings.Lighting = true;
    view.Settings.LightingMode = rlSmooth;
    r.L->CreateStreamsE(view);
    EXPECT_FALSE(r.L->UpdateStreamsE);
    // Not 0, so the light was computed for the E stream, which keeps intensities of its own; the
    // settings above ask for it.
    EXPECT_NE(r.L->CSectionTriangles[0].IntensitiesE[0], 0);
    r.L->CreateStreamsC();
    EXPECT_FALSE(r.L->UpdateStreamsC);

    // The counters: stripes and markings from what was generated.
    for (auto& m : r.L->Markings)
        m->Generate(vcMatrix3Identity());
    // The counters sum what the items hold at the moment of the call. The markings have just been
    // generated and give a sum, the stripes have not and give 0.
    r.L->GetPrimitiveCounts();
    int32_t markings = 0;
    for (auto& m : r.L->Markings)
        markings += m->TotalTriangles;
    EXPECT_GT(markings, 0);
    EXPECT_EQ(T3dDebug().Primitives.MarkingTriangles, markings);
    EXPECT_EQ(T3dDebug().Primitives.StripeTriangles, 0);  // not generated before drawing
}

TEST(RoadRenderCulling, TheStripTreeKeepsListOrderAndDropsWhatLiesOutsideTheFrustum)
{
    TRoad r(40);  // 487.5 m along +z
    TTestView view;
    r.L->CurrentView = &view;
    std::vector<int32_t> all;
    // With planes of zero the first call returns the indices 0, 1, 2 and so on without a gap.
    r.L->GetVisibleTriangles(all);
    ASSERT_EQ(all.size(), r.L->CSectionTriangles.size());
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], int32_t(i));
    // A camera at the start looking north with a 200 m far plane.
    std::array<vcTVector3, 8> v = vcFrustumVertices(std::numbers::pi / 2, 4.0 / 3, 1, 200);
    // Lifts the frustum by 5, about the road's height at its start: 100 less the 95 that the test
    // scene takes off.
    for (auto& q : v)
        q = vcVector3(q.X, q.Y + 5, q.Z);
    view.Planes = vcFrustumPlanes(v);
    std::vector<int32_t> near;
    r.L->GetVisibleTriangles(near);
    EXPECT_LT(near.size(), all.size());
    EXPECT_GT(near.size(), 0u);
    // The culling is conservative: only what lies beyond the far plane is
    // dropped, and most of what does is; what is kept stays in list order.
    for (size_t i = 1; i < near.size(); ++i)
        EXPECT_LT(near[i - 1], near[i]);
    size_t beyond = 0;
    for (size_t k = 0; k < r.L->CSectionTriangles.size(); ++k) {
        const auto& t = r.L->CSectionTriangles[k];
        // The nearest corner decides: a triangle that reaches back across the far plane at 200
        // must be kept. The limit of 199 leaves a metre of slack.
        double zmin = HUGE_VAL;
        for (int32_t c : t.V)
            zmin = std::min(zmin, r.L->T3dVertices[size_t(c)].Pos.Z);
        // The binary search relies on the ascending order checked just above.
        const bool kept = std::binary_search(near.begin(), near.end(), int32_t(k));
        if (!kept) {
            EXPECT_GT(zmin, 199.0) << k;
        }
        beyond += zmin > 260;
    }
    // beyond counts the triangles that lie wholly past 260 m, and at least half of them must be
    // gone. The margin of 60 m allows for those kept shortly behind the far plane.
    EXPECT_LE(near.size(), all.size() - beyond / 2);
}

// The furniture of the fixture road after a rebuild and a generation of
// every item, as the primitive counters see it.
TEST(RoadRenderGolden, FixtureRoadStripeAndMarkingTriangleCounts)
{
    TRenderGuard guard;
    struct TTexturedSpace : TYUpSpace {
        int32_t Texture = -1;
        int32_t StripeTextureId() const override { return Texture; }
    } space;
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    space.Texture = textures.CreateTexture(32, 128, 0, 0, 0, 0);
    // The size is all that is filled in. No pixel data is given, as the items are generated here
    // but not drawn.
    textures.GetTexture(space.Texture)->Pixels.Width = 32;
    textures.GetTexture(space.Texture)->Pixels.Height = 128;
    TTestRoad road;
    AddFixtureSections(road, 40, 12.5, 1000);
    road.Catalogue[6] = {6, "asphalt", 0x404040};
    TCSectionList L(&road, &space);
    Build(L);
    TTestView view;
    L.CreateStreamsR(view);
    std::ostringstream got;
    // The stripes get their triangles in Generate, so the counts are read after it. The text has a
    // line per item besides the two totals, and a mismatch thus shows which item changed.
    for (const auto& st : L.Stripes) {
        st->Generate();
        got << "stripe kind " << int(st->Kind()) << " at " << st->Displacement() << ": " << st->TriangleCount
            << " triangles\n";
    }
    for (const auto& m : L.Markings) {
        m->Generate(vcMatrix3Identity());
        got << "arrow at " << m->Position().X << ", " << m->Position().Y << ": " << m->TotalTriangles
            << " triangles\n";
    }
    L.GetPrimitiveCounts();
    got << "StripeTriangles " << T3dDebug().Primitives.StripeTriangles << "\n"
        << "MarkingTriangles " << T3dDebug().Primitives.MarkingTriangles << "\n";
    // Destroyed before the comparison, because the code below can leave the test at several
    // places.
    textures.DestroyTexture(space.Texture);
    const std::string path = std::string(VIALTRO_TEST_DATA) + "/road_furniture_golden.txt";
    const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN");
    std::ifstream in(path);
    // A missing golden is written and fails the test, so a new one does not pass unseen. With the
    // variable set to 1 an existing one is overwritten and the test ends without comparing. The
    // stream was opened before the writing, so it still tells whether the file had been there.
    if (!in || (update && std::string(update) == "1")) {
        std::ofstream(path) << got.str();
        if (!in)
            FAIL() << "no golden; written: " << path;
        return;
    }
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got.str(), want.str());
}


// ------------------------------------------------------ furniture passes

TEST(RoadLines, CrossSectionLinesAtTheInnerSectionsOnlyDashedFaintAndLiftedOnTheSurface)
{
    TRenderGuard guard;
    TRoad r;
    r.L->GenerateLines();
    r.L->GenerateCrossSections();
    const size_t n = r.L->CSections.size();
    ASSERT_EQ(r.L->Lines.size(), n - 2);
    for (size_t i = 0; i < r.L->Lines.size(); ++i) {
        TCSectionLine& l = *r.L->Lines[i];
        // Line i belongs to section i + 1: the first and the last section get no line, hence the n
        // - 2 above.
        const TCSection& cs = *r.L->CSections[i + 1];
        EXPECT_EQ(l.Tag, ltCrossSection);
        EXPECT_EQ(l.Color.A, 0.1);
        EXPECT_EQ(l.Width(), 0.25);
        EXPECT_EQ(l.JoinStyle(), jsRound);
        EXPECT_EQ(l.Pattern().Axis, laSegments);
        ASSERT_EQ(l.Vertices.size(), cs.Points[0].size());
        // Line vertices are in road coordinates, X the offset from the axis and Y the position
        // along the road. There is one for each point of the section's outline.
        EXPECT_EQ(l.Vertices.front().X, cs.Points[0].front().Distance);
        EXPECT_EQ(l.Vertices.front().Y, cs.Position);
        l.Generate();
        ASSERT_GT(l.CSectionTriangleCount, 0);
        // Draped 0.01 above the frame's surface (no scene tree: the
        // frame's height, lifted along the up vector).
        for (int32_t k = 0; k < l.CSectionVertexCount; ++k) {
            const TCSectionLineClipVertex& v = l.CSectionVertices[size_t(k)];
            // Half the width of 0.25 is 0.125; the additional 0.001 is for rounding.
            EXPECT_NEAR(v.Pos.Y, cs.Position, 0.126);
            // The height is taken at the vertex's own position and not at the section, because the
            // line's width reaches 0.125 m along the road to either side and the road may climb
            // there.
            const double h = r.L->GetFrame(v.Pos.Y).GetPointAtDistance(v.Pos.X).Y;
            EXPECT_GT(v.World.Y - h, 0.0099);
            EXPECT_LT(v.World.Y - h, 0.0101);
        }
        // Shared corners: no two mesh vertices at the same road point.
        std::set<std::pair<double, double>> seen;
        // insert reports false for a pair that is already in the set, so a duplicated corner fails
        // here. The comparison is exact, without a tolerance.
        for (int32_t k = 0; k < l.CSectionVertexCount; ++k)
            EXPECT_TRUE(seen.insert({l.CSectionVertices[size_t(k)].Pos.X, l.CSectionVertices[size_t(k)].Pos.Y}).second);
    }
    // Two sections: none; the counters sum the lines.
    TTestRoad small;
    // Both of two sections are ends, so no inner one is left to carry a line.
    AddFixtureSections(small, 2, 12.5, 4);
    TYUpSpace space;
    TCSectionList two(&small, &space);
    Build(two);
    two.GenerateCrossSections();
    EXPECT_TRUE(two.Lines.empty());
    // The lines were generated above, so the counter must equal the sum of their meshes.
    r.L->GetPrimitiveCounts();
    int32_t meshed = 0;
    for (const auto& l : r.L->Lines)
        meshed += l->CSectionTriangleCount;
    EXPECT_EQ(T3dDebug().Primitives.Line3dTriangles, meshed);
    EXPECT_GT(T3dDebug().Primitives.Line2dTriangles, 0);
}

TEST(RoadLines, ClippingKeepsPiecesOnTheAsphaltAndDropsEdgeTouchingOnes)
{
    TRenderGuard guard;
    TRoad r;
    // Puts the offset from the axis into U, which the loop below reads and which the line's own X
    // is measured in. Before this call U may still hold values left by the surface tessellation.
    r.L->ProjectPointsDistance();
    // The asphalt's lateral extent in road coordinates.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const TCSectionTriangle& t : r.L->CSectionTriangles)
        if (r.L->SegmentTasks[size_t(t.TaskIndex)].GetMaterial() == TCSectionMaterial::mtAsphalt)
            for (int32_t v : t.V) {
                lo = std::min(lo, r.L->CSectionVertices[size_t(v)].U);
                hi = std::max(hi, r.L->CSectionVertices[size_t(v)].U);
            }
    ASSERT_LT(lo, hi);
    TCSectionLine& line = *r.L->NewLine(ltGeneric);
    line.SetWidth(0.2);
    // The line starts and ends 5 m outside the asphalt and runs from 30 to 40 m, past the section
    // at 37.5, so it crosses both edges and the border between two strips.
    line.AddVertex(vcVector2(lo - 5, 30));
    line.AddVertex(vcVector2(hi + 5, 40));
    T3dSwitches().LinesClipping = false;
    line.Generate();
    const int32_t unclipped = line.CSectionTriangleCount;
    double minU = HUGE_VAL, maxU = -HUGE_VAL;
    for (int32_t k = 0; k < line.CSectionVertexCount; ++k) {
        minU = std::min(minU, line.CSectionVertices[size_t(k)].Pos.X);
        maxU = std::max(maxU, line.CSectionVertices[size_t(k)].Pos.X);
    }
    // Unclipped, the mesh does reach past the asphalt, which shows that the limits checked later
    // come from the clipping and not from the line itself.
    EXPECT_LT(minU, lo - 4);
    T3dSwitches().LinesClipping = true;
    // A generated line keeps its mesh, so it has to be invalidated for the changed switch to take
    // effect.
    line.Invalidate();
    line.Generate();
    ASSERT_GT(line.CSectionTriangleCount, unclipped);  // cut at every road triangle
    for (int32_t k = 0; k < line.CSectionVertexCount; ++k) {
        EXPECT_GE(line.CSectionVertices[size_t(k)].Pos.X, lo - 1e-9);
        EXPECT_LE(line.CSectionVertices[size_t(k)].Pos.X, hi + 1e-9);
    }
    // One triangle clipped by itself: whole; one touching its edge: nothing.
    const vcTVector2 a = vcVector2(0, 0), b = vcVector2(1, 0), c = vcVector2(0, 1);
    // ClipTriangle cuts by the edges set here. They must belong to the second triangle passed to
    // it, in the same turning direction a, b, c.
    line.ClipEdges = {TCSectionLine::GetLineFromPoints(a, b), TCSectionLine::GetLineFromPoints(b, c),
                      TCSectionLine::GetLineFromPoints(c, a)};
    EXPECT_TRUE(line.ClipTriangle(a, b, c, a, b, c));
    EXPECT_EQ(line.ClipVertexACount, 3);
    // This triangle shares the edge from (0, 0) to (0, 1) and lies on its far side: contact
    // without area counts as no hit.
    EXPECT_FALSE(line.ClipTriangle(vcVector2(0, 0), vcVector2(0, 1), vcVector2(-1, 0.5), a, b, c));
    // A long sliver through the triangle: the edges x = 0 and x + y = 1 cut off its two ends and
    // leave the corners (0, 0.25), (0.75, 0.25), about (0.636, 0.364) and about (0, 0.417), four
    // in all.
    EXPECT_TRUE(line.ClipTriangle(vcVector2(-1, 0.25), vcVector2(2, 0.25), vcVector2(-1, 0.5), a, b, c));
    EXPECT_EQ(line.ClipVertexACount, 4);
}

TEST(RoadLines, NotANumberHugeAndCoincidentVerticesGiveNoCrashAndNoNonFiniteCorners)
{
    TRenderGuard guard;
    TRoad r;
    r.L->ProjectPointsDistance();
    const double nan = std::nan("");
    // The first three are a coordinate that is not a number, stations far beyond the road, and
    // equal points that give no direction.
    const std::vector<std::vector<vcTVector2>> cases = {
        {vcVector2(nan, 10), vcVector2(1, 20)},
        {vcVector2(0, 1e300), vcVector2(1, -1e300)},
        {vcVector2(0, 10), vcVector2(0, 10), vcVector2(0, 10)},
        {vcVector2(-1, 10), vcVector2(0, 20), vcVector2(1, 30)},  // collinear
        {vcVector2(0, 10), vcVector2(0, 20), vcVector2(0, 10)},   // reversing
    };
    // Runs the cases with the clipping off and on; the messages carry the index of the case.
    for (bool clipped : {false, true}) {
        T3dSwitches().LinesClipping = clipped;
        for (size_t c = 0; c < cases.size(); ++c) {
            TCSectionLine& l = *r.L->NewLine(ltGeneric);
            l.SetWidth(0.3);
            for (const vcTVector2& v : cases[c])
                l.AddVertex(v);
            l.Generate();
            // A case may yield no triangles, and then there is nothing to check. What it does
            // yield must have indices inside the vertex list and finite corners. The asserts come
            // before the access, as a bad index would read outside the array.
            for (int32_t k = 0; k < l.CSectionTriangleCount; ++k)
                for (int32_t v : l.CSectionTriangles[size_t(k)].Indices) {
                    ASSERT_GE(v, 0) << c;
                    ASSERT_LT(v, l.CSectionVertexCount) << c;
                    const vcTVector3& w = l.CSectionVertices[size_t(v)].World;
                    EXPECT_TRUE(std::isfinite(w.X) && std::isfinite(w.Y) && std::isfinite(w.Z)) << c << clipped;
                }
        }
    }
}

TEST_F(RoadRenderGL, MultipassLinesDrawOpaqueOnesOncePerPixelThenTheFaintOnesWhereNoneLies)
{
    TRoad r;
    TTestView view;
    r.L->GenerateCrossSections();
    // This line gets alpha 0.6 while the cross-section lines have 0.1, so they lie on either side
    // of the 0.5 that the alpha test uses.
    TCSectionLine& own = *r.L->NewLine(ltGeneric);
    own.Color = vcColor4(1, 1, 1, 0.6);
    own.SetWidth(0.15);
    own.AddVertex(vcVector2(-2, 20));
    own.AddVertex(vcVector2(-2, 60));
    r.L->CurrentView = &view;
    T3dSwitches().LinesMultipass = true;
    r.L->RenderLines({true, true});
    const size_t n = r.L->Lines.size();
    // First pass: fragments of alpha 0.5 and more are drawn where the stencil is 0 and raise it by
    // one. Where two opaque lines cross, the second finds 1 and is rejected, so the colour is not
    // blended twice.
    const size_t alpha0 = Find("AlphaFunc " + Hex(GL_GEQUAL) + " 0.5");
    ASSERT_NE(alpha0, std::string::npos);
    EXPECT_EQ(GLLog[alpha0 - 1], "PushAttrib " + Hex(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT));
    EXPECT_EQ(GLLog[alpha0 + 1], "Enable " + Hex(GL_ALPHA_TEST));
    EXPECT_EQ(GLLog[alpha0 + 2], "Enable " + Hex(GL_STENCIL_TEST));
    EXPECT_EQ(GLLog[alpha0 + 3], "StencilFunc " + Hex(GL_EQUAL) + " 0 1");
    EXPECT_EQ(GLLog[alpha0 + 4], "StencilOp " + Hex(GL_KEEP) + " " + Hex(GL_KEEP) + " " + Hex(GL_INCR));
    // Second pass: the faint fragments, with the stencil function still asking for 0. They stay
    // off the pixels taken in the first pass, and as the stencil is now kept, faint lines may
    // overlap one another.
    const size_t alpha1 = Find("AlphaFunc " + Hex(GL_LESS) + " 0.5");
    ASSERT_NE(alpha1, std::string::npos);
    EXPECT_EQ(GLLog[alpha1 + 1], "StencilOp " + Hex(GL_KEEP) + " " + Hex(GL_KEEP) + " " + Hex(GL_KEEP));
    // Each line is sent in both passes. The alpha test on the fragments, not a choice by line,
    // decides where it shows.
    EXPECT_EQ(Count("Begin " + Hex(GL_TRIANGLES)), 2 * n);
    // Depth writes off and texturing off for the whole pass; all restored.
    EXPECT_EQ(GLLog[0], "PushAttrib " + Hex(GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT));
    // Without depth writes, lines lying at the same height on the surface do not hide one another.
    EXPECT_EQ(GLLog[1], "DepthMask 0");
    EXPECT_EQ(GLLog[2], "Disable " + Hex(GL_TEXTURE_2D));
    EXPECT_EQ(Count("PushAttrib"), Count("PopAttrib"));

    // Single pass: every line once, the model's own in list order; an empty
    // tag set draws none of them.
    GLLog.clear();
    T3dSwitches().LinesMultipass = false;
    r.L->RenderLines({true, true});
    EXPECT_EQ(Count("Begin " + Hex(GL_TRIANGLES)), n);
    EXPECT_EQ(Find("AlphaFunc"), std::string::npos);
    GLLog.clear();
    // The flags stand for generic and cross-section lines in this order. Dropping the first leaves
    // out the one line added above, hence n - 1.
    r.L->RenderLines({false, true});
    EXPECT_EQ(Count("Begin " + Hex(GL_TRIANGLES)), n - 1);
    GLLog.clear();
    r.L->RenderLines({});
    EXPECT_EQ(Count("Begin"), 0u);
    r.L->CurrentView = nullptr;
}

TEST_F(RoadRenderGL, StripesOffTheirSwitchAreNeitherGeneratedNorDrawnAndKeepTheirCounts)
{
    TRoad r;
    // Gives the stripes a texture and a scene tree. It is declared after the road, so it puts the
    // former scene object back before the road is destroyed.
    TStripeTextured textured(*r.L);
    TTestView view;
    r.L->GenerateStripes();
    ASSERT_FALSE(r.L->Stripes.empty());
    T3dSwitches().StripesVisible = false;
    // With the switch off the stripes stay invalidated, so hiding them also saves their
    // generation.
    r.L->RenderH(view);
    for (const auto& s : r.L->Stripes)
        EXPECT_TRUE(s->Invalidated());
    EXPECT_EQ(Find("PolygonOffset -2 -256"), std::string::npos);
    // On: drawn behind no depth writes, with the stripe offset.
    T3dSwitches().StripesVisible = true;
    GLLog.clear();
    r.L->RenderH(view);
    // A negative offset moves the stripes towards the eye, against the positive one of the
    // surface, so they win the depth test where the two coincide.
    const size_t offset = Find("PolygonOffset -2 -256");
    ASSERT_NE(offset, std::string::npos);
    EXPECT_EQ(GLLog[offset - 1], "Enable " + Hex(GL_POLYGON_OFFSET_FILL));
    EXPECT_EQ(GLLog[offset - 2], "DepthMask 0");
    EXPECT_EQ(Count("PushAttrib"), Count("PopAttrib"));
}

TEST_F(RoadRenderGL, MarkingsDrawChildrenOfAnEmptyNodeAndLiftOnlyTheGeometricForm)
{
    TRoad r;
    TTestView view;
    // As for the lines, the road coordinates are put into U and V before a marking is generated.
    r.L->ProjectPointsDistance();
    // The crossing is a tree with a child for each bar, so the drawing has to go down to the
    // children even where the node above them is empty.
    r.L->Markings.push_back(r.L->GenerateZebraCrossing(vcVector2(0, 40), 0, vcColor4(1, 1, 1, 0.6)));
    r.L->CurrentView = &view;
    T3dSwitches().MarkingsTextureBased = false;
    r.L->RenderMarkings();
    // The root has no marking: its eleven bars only.
    EXPECT_EQ(Count("PushAttrib " + Hex(GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT | GL_CURRENT_BIT)), 11u);
    // One for each bar, as the bars set their own state. The geometric form turns depth writes off
    // and leaves the depth function alone.
    EXPECT_EQ(Count("DepthMask 0"), 11u);
    EXPECT_EQ(Find("DepthFunc"), std::string::npos);
    GLLog.clear();
    T3dSwitches().MarkingsTextureBased = true;
    // The bars were generated in the geometric form and must be invalidated to be made again with
    // a texture. That form is not lifted off the surface, so it needs LEQUAL to pass at equal
    // depth.
    r.L->Markings.back()->Invalidate();
    r.L->RenderMarkings();
    EXPECT_EQ(Count("DepthFunc " + Hex(GL_LEQUAL)), 11u);
    EXPECT_EQ(Find("DepthMask"), std::string::npos);
    EXPECT_EQ(Count("PushAttrib"), Count("PopAttrib"));
    r.L->CurrentView = nullptr;
}

TEST_F(RoadRenderGL, GraphsInTheLastZoneOrOnAOneZoneScaleDrawNothing)
{
    TRoad r;
    TTestView view;
    TCSectionGraph& g = *r.L->NewGraph();
    auto segment = std::make_unique<TCSectionGraphSegment>();
    // Three points make two quads along the graph. Their positions are simple ones, since the test
    // counts vertices and does not look at where they lie.
    segment->Points.resize(3);
    for (size_t i = 0; i < 3; ++i)
        segment->Points[i].Sides[0].WorldG = vcVector3(0, 1, double(i));
    // The index names a zone that starts at a stop and ends at the next. With three stops, 0 and 1
    // have a next one; 2 has none and draws nothing.
    segment->Index = 2;  // the last of the view's three zones
    g.SetColorScale(&view.Scale);
    // Called before the segment is added, so the one put in by hand is the one the graph holds
    // when it is drawn.
    g.Generate();  // an empty range: no segments of its own
    g.Segments.push_back(std::move(segment));
    r.L->CurrentView = &view;
    r.L->RenderGraphs();
    EXPECT_EQ(Count("Vertex"), 0u);
    // Zone 1 lies between the stops at 50 and 100 and is drawn. The vertices below add up to 8 + 8
    // + 8 + 4 = 28.
    g.Segments.back()->Index = 1;
    GLLog.clear();
    r.L->RenderGraphs();
    // Two quads of shadow, two of colour, two side lines per pair and the
    // two end crossings.
    EXPECT_EQ(Count("Vertex"), 2u * 4 + 2u * 4 + 2u * 4 + 4u);
    TColorScale one;
    // A single stop has no next one, so index 0 is already the last zone.
    one.Stops = {{0, 1, 0, 0}};
    g.SetColorScale(&one);
    g.Segments.back()->Index = 0;
    GLLog.clear();
    r.L->RenderGraphs();
    EXPECT_EQ(Count("Vertex"), 0u);
    r.L->CurrentView = nullptr;
}

TEST(RoadRenderModels, LampLevelOfDetailSwitchesAtFiftyAndTwoHundredMetres)
{
    struct TCase {
        double Distance;
        bool Lod;
        int32_t Level;
    };
    // Both limits belong to the coarser level: 49.999 gives 0 and 50 gives 1, 199.999 gives 1 and
    // 200 gives 2. With the level of detail switched off the result is 0 at 200 m and at 1e9 m
    // alike.
    const TCase cases[] = {{0, true, 0},    {49.999, true, 0}, {50, true, 1},  {199.999, true, 1},
                           {200, true, 2},  {1e9, true, 2},    {200, false, 0}, {1e9, false, 0}};
    for (const TCase& c : cases)
        EXPECT_EQ(LampLevelOfDetail(c.Distance, c.Lod), c.Level) << c.Distance << " " << c.Lod;
}

TEST_F(RoadRenderGL, SightMarkersDrawNothingInvalidAGreyBoxWithoutObstacleAndOnlyTheObstacleOnTheSurface)
{
    TRoad r(40, 1000);
    TStripeTextured textured(*r.L);
    struct TCameraView : TTestView {
        TRoadModelCamera Cam;
        TRoadModelCamera Camera() const override { return Cam; }
    } view;
    view.Settings.Visibility.ColorScale = true;
    r.L->CurrentView = &view;
    // This set of pushed state marks the drawing of one box in the log, so counting the entry
    // counts the boxes, whatever they stand for.
    const std::string box = "PushAttrib " + Hex(GL_CURRENT_BIT | GL_POLYGON_BIT | GL_LIGHTING_BIT | GL_DEPTH_BUFFER_BIT);
    for (auto& f : r.L->T3dFrames)
        f.VisibilityL = f.VisibilityR = 60;
    // A marker that is not valid must leave no trace in the log, not even a pushed state.
    r.L->VisibilityMarkers[0]->Valid = false;
    r.L->VisibilityMarkers[1]->Valid = false;
    r.L->RenderVisibilityMarkers();
    EXPECT_TRUE(GLLog.empty());
    // Valid with an obstacle: marker box, stripe, obstacle box; the stripe
    // takes the colour of 60 m on the scale.
    TT3dVisibilityMarker& m = *r.L->VisibilityMarkers[1];
    m.Valid = true;
    // At 200 m the 60 m of sight end inside the 487.5 m of road in either direction.
    m.SetPosition(200);
    r.L->RenderVisibilityMarkers();
    EXPECT_EQ(Count(box), 2u);
    EXPECT_NE(Find("PolygonOffset -2 -256"), std::string::npos);
    // 60 lies between the yellow stop at 50 and the green one at 100. The expected colour is asked
    // of the scale itself, for the marker's own ObstacleDistance, so this test does not repeat the
    // interpolation.
    const TColorScaleRgb c = view.Scale.GetColorFromValue(m.ObstacleDistance, 0);
    EXPECT_EQ(m.Stripe->Color.R, c.R);
    EXPECT_EQ(m.Stripe->Color.G, c.G);
    // No obstacle (unlimited sight): the grey box alone.
    for (auto& f : r.L->T3dFrames)
        f.VisibilityL = f.VisibilityR = HUGE_VAL;
    // The marker keeps the obstacle found before, so it has to be invalidated once the frames have
    // changed.
    m.Invalidate();
    GLLog.clear();
    r.L->RenderVisibilityMarkers();
    EXPECT_EQ(Count(box), 1u);
    EXPECT_EQ(Count("Color 0.5 0.5 0.5 0.5"), 1u);
    // On the camera: in road-surface mode only the obstacle box.
    for (auto& f : r.L->T3dFrames)
        f.VisibilityL = f.VisibilityR = 60;
    view.Cam.Mode = TRoadModelCamera::cmRoadSurface;
    // X = 1.5 is right of the axis, which the marker reports as side 1, and Z is the position
    // along the road.
    view.Cam.SurfaceX = 1.5;
    view.Cam.SurfaceZ = 200;
    GLLog.clear();
    r.L->RenderVisibilityOnCamera();
    EXPECT_EQ(r.L->VisibilityMarkerCamera->Side(), 1);
    EXPECT_EQ(Count(box), 1u);
    // No offset in the log means no stripe, so the one box counted is the obstacle's.
    EXPECT_EQ(Find("PolygonOffset"), std::string::npos);
    view.Cam.Mode = TRoadModelCamera::cmOther;
    GLLog.clear();
    r.L->RenderVisibilityOnCamera();
    EXPECT_TRUE(GLLog.empty());
    r.L->CurrentView = nullptr;
}

TEST_F(RoadRenderGL, TheCarPassWithoutACarModelDrawsNothing)
{
    TRoad r;
    TTestView view;
    r.L->CurrentView = &view;
    // The log must stay empty: without a model the pass has to return before its first recorded
    // OpenGL call.
    r.L->RenderCar();
    EXPECT_TRUE(GLLog.empty());
    r.L->CurrentView = nullptr;
}

// -------------------------------------------------------------- pixels

// The fixture road, lit by day, seen from behind its start.
void LightForDay(TRoad& R, const TTestView& View)
{
    // The normals come before LightR, which needs them. After a change of View.Sky the light has
    // to be computed again to show.
    R.L->GenerateTexCoordsR();
    R.L->GenerateNormalsR();
    R.L->LightR(View.Sky.Direction, View.Sky.Ambient, View.Sky.Diffuse1, View.Sky.Diffuse2);
}

// An OpenGL frame of 256 x 192 through EGL as the 3D view sets one up:
// the view's eye and target, a sky-blue clear, depth test and blending on,
// the stencil cleared to 0.
struct TGLFrame {
    // The context is current from the constructor to the destructor, so make the frame before
    // calling vcGL, and draw and read back while it lives.
    polyra::testing::TGLContext GL{256, 192};
    explicit TGLFrame(const TTestView& View, float R = 0.55f, float G = 0.7f, float B = 0.9f)
    {
        vcSetContext(&GL);
        vcResetTransforms3();
        // At the near plane, 1 m away, the picture reaches 0.5 up and down, an upright opening of
        // about 53 degrees. The width follows from the frame's 4 : 3.
        const double a = 256.0 / 192, n = 1, t = 0.5 * n;
        vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, n, 500, true), true);
        vcLoadMatrix3(vcMatrix4LookAt(View.Eye, View.Target, vcVector3(0, 1, 0)));
        vcGL.glViewport(0, 0, 256, 192);
        vcGL.glClearColor(R, G, B, 1);
        vcGL.glClearStencil(0);
        // The stencil is cleared too, because the two-pass lines draw where it is 0.
        vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        vcGL.glEnable(GL_DEPTH_TEST);
        vcGL.glEnable(GL_BLEND);
        vcGL.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        vcGL.glShadeModel(GL_SMOOTH);
    }
    ~TGLFrame()
    {
        // The context is released before the member GL is destroyed, so the engine is not left
        // with a pointer to a dead one.
        vcResetTransforms3();
        vcSetContext(nullptr);
    }
    // The frame read back, opaque, against its golden.
    ::testing::AssertionResult Matches(const char* Golden)
    {
        // An OpenGL error is reported ahead of the comparison, where it would show merely as a
        // wrong image.
        if (vcGL.glGetError() != GL_NO_ERROR)
            return ::testing::AssertionFailure() << "an OpenGL error";
        GL.ReadBack();
        // Blending also changes the alpha left in the frame, which is no part of the picture, so
        // it is set to opaque before the comparison.
        for (int32_t y = 0; y < 192; ++y)
            for (int32_t x = 0; x < 256; ++x)
                GL.Surface->SetPixel(x, y, GL.Surface->GetPixel(x, y) | 0xFF000000u);
        return polyra::testing::MatchesGoldenWithin(*GL.Surface, Golden, 8, 0.01);
    }
};

TEST(RoadRenderPixels, FixtureRoadByDayInOpenGL)
{
    TRenderGuard guard;
    TRoad r;
    TTestView view;
    LightForDay(r, view);
    // Takes the damage overlay out, so that the image shows the blend of the two texture scales.
    T3dSwitches().CrossSectionsVariation = 0;
    polyra::testing::TGLContext gl(256, 192);
    vcSetContext(&gl);
    vcResetTransforms3();
    const double a = 256.0 / 192, n = 1, t = 0.5 * n;
    vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, n, 500, true), true);
    vcLoadMatrix3(vcMatrix4LookAt(view.Eye, view.Target, vcVector3(0, 1, 0)));
    vcGL.glViewport(0, 0, 256, 192);
    vcGL.glClearColor(0.55f, 0.7f, 0.9f, 1);
    vcGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glEnable(GL_DEPTH_TEST);
    vcGL.glEnable(GL_BLEND);
    vcGL.glShadeModel(GL_SMOOTH);
    // Noisy textures of the road's materials in the texture manager: the
    // coarse and fine scales and their blend show in the image.
    vcTTextureManager& manager = *vcGetApplication().TextureManager;
    // The textures point into these buffers, which therefore have to outlive the drawing. The
    // outer vector may grow: its elements are moved, and their buffers stay at the same address.
    std::vector<std::vector<uint32_t>> pixels;
    std::vector<int32_t> ids;
    const std::pair<const char*, uint32_t> materials[] = {{"Road\\Asphalt1.bmp", 0x505458},
                                                          {"Road\\Dirt6.bmp", 0x4C8A30},
                                                          {"Road\\Dirt5.bmp", 0x8A6A48}};
    for (const auto& [name, base] : materials) {
        std::vector<uint32_t>& px = pixels.emplace_back(64 * 64);
        uint32_t seed = base;
        for (int32_t k = 0; k < 64 * 64; ++k) {
            // A linear congruential generator started from the base colour gives the same noise on
            // each run, as a golden image needs. Unsigned overflow wraps by definition.
            seed = seed * 1103515245u + 12345u;
            // The brightness runs from 0.6 to 1. On alternate fields of 8 x 8 texels the noise has
            // 0.7 of its strength and ends at 0.88, and this checkerboard makes the texture scale
            // visible in the image.
            const double n = 0.6 + 0.4 * ((seed >> 16) & 255) / 255.0 * (((k / 64) / 8 + (k % 64) / 8) % 2 ? 1 : 0.7);
            const auto channel = [&](int Shift) { return uint32_t(((base >> Shift) & 255) * n) << Shift; };
            px[size_t(k)] = 0xFF000000u | channel(16) | channel(8) | channel(0);
        }
        // A 0xAARRGGBB word lies in memory as blue, green, red, alpha on a little-endian machine,
        // hence the BGRA pixel format.
        const int32_t id = manager.CreateTexture(64, 64, vcGLLinear, vcGLLinear, vcGLRGBA8, vcGLBGRA);
        vcTTextureObject* t = manager.GetTexture(id);
        t->Pixels.Width = 64;
        t->Pixels.Height = 64;
        // Pitch and length are in bytes, four to a texel: 256 and 16384.
        t->Pixels.Pitch = 64 * 4;
        t->Pixels.Length = 64 * 64 * 4;
        t->Pixels.Offset = reinterpret_cast<uint8_t*>(px.data());
        view.Textures[name] = id;
        ids.push_back(id);
    }
    r.L->RenderH(view);
    EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
    // The frame is read back and the textures are destroyed while the context is still set.
    gl.ReadBack();
    for (int32_t id : ids)
        manager.DestroyTexture(id);
    for (int32_t y = 0; y < 192; ++y)
        for (int32_t x = 0; x < 256; ++x)
            gl.Surface->SetPixel(x, y, gl.Surface->GetPixel(x, y) | 0xFF000000u);
    EXPECT_TRUE(polyra::testing::MatchesGoldenWithin(*gl.Surface, "road_surface_opengl", 8, 0.01));
    vcSetContext(nullptr);
}

// A highway's lamps were placed without a node to draw, since the lamp
// models of the common data held meshes but no key-frame nodes: the lamps
// of that data, read as the 3D resources read them, stand on the fixture
// highway's axis and change the frame, which without them is the road alone.
TEST(RoadRenderPixels, TheHighwaysLampsOfTheCommonDataShowInTheOpenGLFrame)
{
    TRenderGuard guard;
    // Index 1 holds the options of the highway class. They are global, so TRestore puts this copy
    // back however the test ends.
    const TT3dRoadClassOptions highway = T3dRoadClassOptions()[1];
    struct TRestore {
        TT3dRoadClassOptions Saved;
        ~TRestore() { T3dRoadClassOptions()[1] = Saved; }
    } restore{highway};
    T3dRoadClassOptions()[1].InsertLights = true;
    T3dRoadClassOptions()[1].LightSpacing = 5;
    // The process id keeps test programs that run at the same time off each other's file.
    const std::filesystem::path file =
        std::filesystem::path(::testing::TempDir()) / ("lamps_" + std::to_string(::getpid()) + ".dat");
    {
        // Written and closed in a block of its own, so the file is complete before it is opened
        // for reading. The version is set before the entries are stored.
        TResourceStream out(file, TFileMode::fmWrite);
        out.Version = CommonDataPackVersion;
        StoreCommonDataEntries(out);
        out.Close();
    }
    // Declared outside the reading block and before lamps, so the bytes are still there for as
    // long as the models exist.
    std::array<std::unique_ptr<TMemoryStream>, 3> bytes;
    std::array<std::unique_ptr<TFile3ds>, 3> lamps;
    {
        TResourceStream pack(file, TFileMode::fmRead);
        for (size_t k = 0; k < 3; ++k)
            lamps[k] = ReadPackModel(pack, "T3d\\Objects\\Lamp1-L" + std::to_string(k) + ".3ds", bytes[k]);
    }
    std::filesystem::remove(file);
    for (const auto& lamp : lamps)
        ASSERT_EQ(lamp->ObjectCount, 1);
    struct TLampSpace : TYUpSpace {
        const std::array<std::unique_ptr<TFile3ds>, 3>* Lamps = nullptr;
        TNode3ds* ModelResource(const char* Name) const override
        {
            // The three lamp names are answered with the first object of the matching model. Other
            // names give null, which the callers have to expect.
            for (size_t k = 0; k < 3; ++k)
                if (std::string(Name) == "Lamp1-L" + std::to_string(k) + ".3ds")
                    return (*Lamps)[k]->Objects[0];
            return nullptr;
        }
    };
    TRoad r;
    TLampSpace space;
    space.Lamps = &lamps;
    // The road was built with the plain scene space, and the one that knows the lamps now takes
    // its place. Two branches and class 1 are set by hand, since the fixture sections have a
    // single carriageway.
    r.L->T3dObject = &space;
    r.L->TwoBranches = true;
    r.L->RoadClass = 1;
    r.L->GenerateModels();
    ASSERT_EQ(r.L->Models.size(), 2u);
    // Both models must hold the three levels in the order L0, L1, L2, as the level of detail is an
    // index into them. Visible is set by hand so that both can be drawn.
    for (const auto& m : r.L->Models) {
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(m->Node3ds[k], lamps[k]->Objects[0]);
        m->Visible = true;
    }
    TTestView view;
    LightForDay(r, view);
    T3dSwitches().CrossSectionsVariation = 0;
    const auto frame = [&](bool Lamps) {
        // A call makes a frame of its own with a fresh context and a cleared image, so the two
        // pictures differ by the lamps alone.
        T3dSwitches().ModelsVisible = Lamps;
        TGLFrame f(view);
        r.L->RenderH(view);
        EXPECT_EQ(vcGL.glGetError(), GLenum(GL_NO_ERROR));
        f.GL.ReadBack();
        std::vector<uint32_t> px;
        for (int32_t y = 0; y < 192; ++y)
            for (int32_t x = 0; x < 256; ++x)
                px.push_back(f.GL.Surface->GetPixel(x, y) & 0xFFFFFFu);
        return px;
    };
    const std::vector<uint32_t> without = frame(false), with = frame(true);
    int32_t changed = 0;
    for (size_t i = 0; i < with.size(); ++i)
        changed += with[i] != without[i];
    // Two posts of 8 m, one with its arm in sight, cover some hundreds of the
    // frame's pixels; lamps of 8 cm would cover a few.
    EXPECT_GT(changed, 150);
    // The upper limit, a quarter of the frame, is 12288 of its 49152 pixels. More would mean that
    // the picture of the road itself had changed.
    EXPECT_LT(changed, 256 * 192 / 4);
}

// One-colour textures of the road's materials and of the metal of rails
// and tags in the texture manager, for as long as they live.
struct TFlatTextures {
    // The textures point into Pixels, so this object must live for as long as they are drawn. The
    // ids stay in View.Textures after it is gone; do not draw textured with that view afterwards.
    std::vector<std::vector<uint32_t>> Pixels;
    std::vector<int32_t> Ids;
    explicit TFlatTextures(TTestView& View)
    {
        vcTTextureManager& manager = *vcGetApplication().TextureManager;
        const std::pair<const char*, uint32_t> textures[] = {{"Road\\Asphalt1.bmp", 0xFF505458},
                                                             {"Road\\Dirt6.bmp", 0xFF4C8A30},
                                                             {"Road\\Dirt5.bmp", 0xFF8A6A48},
                                                             {"Road\\Metal1.bmp", 0xFFC8CCD0}};
        for (const auto& [name, colour] : textures) {
            // With one colour all over, texture scale and filtering leave no trace, and the image
            // shows geometry, order and light.
            std::vector<uint32_t>& px = Pixels.emplace_back(8 * 8, colour);
            const int32_t id = manager.CreateTexture(8, 8, vcGLLinear, vcGLLinear, vcGLRGBA8, vcGLBGRA);
            vcTTextureObject* t = manager.GetTexture(id);
            t->Pixels.Width = 8;
            t->Pixels.Height = 8;
            t->Pixels.Pitch = 8 * 4;
            t->Pixels.Length = 8 * 8 * 4;
            t->Pixels.Offset = reinterpret_cast<uint8_t*>(px.data());
            View.Textures[name] = id;
            Ids.push_back(id);
        }
    }
    ~TFlatTextures()
    {
        for (int32_t id : Ids)
            vcGetApplication().TextureManager->DestroyTexture(id);
    }
};

TEST(RoadRenderPixels, MultipassLinesOverAStripeDrawEachOpaqueLineOncePerPixel)
{
    TRenderGuard guard;
    TRoad r;
    TStripeTextured textured(*r.L);
    TTestView view;
    view.Eye = vcVector3(-3, 9, 8);
    view.Target = vcVector3(0, 5.5, 30);
    LightForDay(r, view);
    T3dSwitches().CrossSectionsVariation = 0;
    T3dSwitches().LinesMultipass = true;
    // The projection comes first, as stripes and lines are laid out in road coordinates.
    r.L->ProjectPointsDistance();
    r.L->GenerateStripes();
    r.L->GenerateCrossSections();
    // Two translucent lines crossing over the centre stripe: their
    // crossing is no darker than either line.
    for (double x : {-1.5, 1.5}) {
        // The lines run from -1.5 at 15 m to 1.5 at 45 m and the other way round, so they cross on
        // the axis at 30 m, where the eye is aimed. Their alpha of 0.6 puts them into the first of
        // the two passes, whose stencil lets one of them through.
        TCSectionLine& l = *r.L->NewLine(ltGeneric);
        l.Color = vcColor4(1, 0.2, 0.1, 0.6);
        l.SetWidth(0.4);
        l.AddVertex(vcVector2(x, 15));
        l.AddVertex(vcVector2(-x, 45));
    }
    // Made before the textures, so that these are destroyed while the context is still set.
    TGLFrame frame(view);
    TFlatTextures flat(view);
    r.L->RenderH(view);
    EXPECT_TRUE(frame.Matches("road_lines_multipass"));
}

// The fixture road with guard rails along both edges and its tags, seen
// from beside the right rail.
void RailsAndTags(TRoad& R, TTestView& View)
{
    for (size_t i = 0; i < R.L->CSections.size(); ++i) {
        // Rails 4.5 m to either side at each section give the runs along the road. This has to
        // happen before CreateStreamsR, which gathers runs and tags from the sections.
        R.L->CSections[i]->Barriers.push_back({TCSectionBarrierKind::bkSingleLeft, -4.5});
        R.L->CSections[i]->Barriers.push_back({TCSectionBarrierKind::bkSingleRight, 4.5});
        R.L->CSections[i]->Name = "CS" + std::to_string(i + 1);
    }
    View.Eye = vcVector3(7, 9.2, 92);
    View.Target = vcVector3(-1, 7, 112);
    T3dSwitches().TagsVisible = true;
    // Stripes and damage are switched off to keep the images to surface, rails and tags.
    T3dSwitches().StripesVisible = false;
    T3dSwitches().CrossSectionsVariation = 0;
}

TEST(RoadRenderPixels, GuardRailsAndTagsByDayAndByNight)
{
    TRenderGuard guard;
    // auto drops the reference, so this is a copy, which is put back at the end. The arrows are
    // turned off before CreateStreamsR, the step that places them.
    const auto options = T3dRoadClassOptions();
    for (auto& o : T3dRoadClassOptions())
        o.InsertArrows = false;
    TRoad r(24);
    TStripeTextured textured(*r.L);
    TTestView view;
    RailsAndTags(r, view);
    TFlatTextures flat(view);
    // The barrier and tag runs do not exist until the streams are made, so the asserts come after
    // this call.
    r.L->CreateStreamsR(view);
    ASSERT_FALSE(r.L->BarrierRuns.empty());
    ASSERT_FALSE(r.L->TagRuns[0]->Tags.empty());
    {
        // The 3D view draws with back faces culled: each face of a tag
        // shows its own text.
        TGLFrame frame(view);
        // Culling belongs to the context, so a new frame has to switch it on again.
        vcGL.glEnable(GL_CULL_FACE);
        r.L->RenderH(view);
        EXPECT_TRUE(frame.Matches("road_barriers_tags_day"));
    }
    // The light is computed in CreateStreamsR, so a new sky needs the streams made again before
    // drawing. Rails, tags and eye stay as they were.
    view.Sky = {{0.15, 0.15, 0.22}, vcVector3(-0.2, -0.6, 0.4), 0.25, 0.3, 0};
    r.L->CreateStreamsR(view);
    {
        TGLFrame frame(view, 0.05f, 0.05f, 0.12f);
        vcGL.glEnable(GL_CULL_FACE);
        r.L->RenderH(view);
        EXPECT_TRUE(frame.Matches("road_barriers_tags_night"));
    }
    T3dRoadClassOptions() = options;
}

TEST(RoadRenderPixels, FixtureRoadByDayInSoftware)
{
    TRenderGuard guard;
    TRoad r;
    TTestView view;
    // The software path has its own streams: CreateStreamsE lights by these settings and RenderS
    // draws the result. CrossSections asks for the outlines that the second half of the test looks
    // for.
    view.Settings.Lighting = true;
    view.Settings.LightingMode = rlSmooth;
    view.Settings.CrossSections = true;
    r.L->CreateStreamsE(view);
    vcTOffScreen off(256, 192);
    vcSetContext(&off);
    // The depth buffer is created before depth reads and writes are switched on below, as both
    // need it.
    off.Surface->CreateDepthBuffer();
    // The same sky blue as in the OpenGL frames: 0x8C, 0xB3 and 0xE6 are about 0.55, 0.7 and 0.9
    // of 255.
    off.Surface->Fill(0xFF8CB3E6u, 3);
    vcSetSurfaceShaderOp(1);
    vcResetTransforms3();
    const double a = 256.0 / 192, n = 1, t = 0.5 * n;
    vcLoadProjectionMatrix3(vcMatrix4Frustum(-t * a, t * a, -t, t, n, 500, false), false);
    vcLoadMatrix3(vcMatrix4LookAt(view.Eye, view.Target, vcVector3(0, 1, 0)));
    vcSetDepthBufferRead(true);
    vcSetDepthBufferWrite(true);
    r.L->RenderS(view);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off.Surface, "road_surface_software"));
    // With the surfaces off only the outlines are drawn: no pixel of the
    // green shoulders is left, but dark outline pixels are.
    const auto count = [&](auto&& Test) {
        uint32_t n = 0;
        for (int32_t y = 0; y < 192; ++y)
            for (int32_t x = 0; x < 256; ++x) {
                const uint32_t c = off.Surface->GetPixel(x, y);
                n += Test(int((c >> 16) & 255), int((c >> 8) & 255), int(c & 255));
            }
        return n;
    };
    // Fits the shoulder colour 0x40a040, whose green exceeds red and blue by 96 before lighting.
    // The sky, 140, 179 and 230, has blue on top and is not counted.
    const auto green = [](int R, int G, int B) { return G > R + 40 && G > B + 40; };
    // With the surfaces off, sky and outlines remain. The sky adds up to 549, so a sum under 120
    // picks out the outlines.
    const auto dark = [](int R, int G, int B) { return R + G + B < 120; };
    // Shows first that the test for green does find the shoulders; the 0 further down would prove
    // nothing otherwise.
    EXPECT_GT(count(green), 200u);
    off.Surface->Fill(0xFF8CB3E6u, 3);
    view.Settings.Surfaces = false;
    r.L->RenderS(view);
    EXPECT_EQ(count(green), 0u);
    EXPECT_GT(count(dark), 50u);
    vcResetTransforms3();
    vcSetContext(nullptr);
}

}  // namespace
}  // namespace vialtro

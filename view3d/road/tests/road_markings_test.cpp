/*
 * Checks how marking rectangles are laid on the road surface: clipped against the asphalt
 * triangles, kept as texture-based polygons, or split into uniform cells when clipping is off. A
 * tree of nodes carries position and angle, and Generate on the root passes a matrix down, fills
 * the vertices and triangles of each marking and clears the invalidated state. Setters on nodes
 * and markings raise that state again for the whole tree. The mode comes from the shared 3D
 * switches, which report no change, so a test that alters one must also invalidate the tree before
 * generating again.
 */
#include "view3d/road/road_markings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/matrices.h"
#include "engine/vectors.h"
#include "road_model_test_support.h"
#include "view3d/tuning/tuning_switches.h"

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing_road;

// Restores the 3D switches a test changes.
struct TSwitchesGuard {
    // The copy is taken at declaration, so the guard has to stand before the first write to a
    // switch. Its destructor also runs when a failed ASSERT leaves the test early.
    T3dTuningSwitches Saved = T3dSwitches();
    ~TSwitchesGuard() { T3dSwitches() = Saved; }
};

// The fixture road: 8 sections 12.5 m apart, asphalt from -3.5 to 3.5.
struct TBuiltRoad {
    // Road and Space are declared before L because the section list points to both. Members are
    // destroyed in reverse order, so L goes first.
    TTestRoad Road;
    TIdentitySpace Space;
    std::unique_ptr<TCSectionList> L;
    TBuiltRoad()
    {
        AddFixtureSections(Road, 8, 12.5, 4);
        Road.Catalogue[1] = {1, "ground", 0x806040};
        Road.Catalogue[3] = {3, "shoulder", 0x40a040};
        Road.Catalogue[6] = {6, "asphalt", 0x404040};
        Road.Catalogue[8] = {8, "island", 0xc0c0c0};
        L = std::make_unique<TCSectionList>(&Road, &Space);
        Build(*L);
        L->ProjectPointsDistance();
    }
};

TEST(RoadMarkingClip, PassesKeepBorderPointsAndDropZeroAreaPieces)
{
    // ClipTriangle needs only ClipRectangle, which is set by hand here, so the marking gets
    // neither a road nor a node.
    TCSectionMarking m(nullptr, nullptr);
    m.ClipRectangle.P1 = vcVector2(0, 0);
    m.ClipRectangle.P2 = vcVector2(2, 1);
    const vcTVector3 w = vcVector3(0, 0, 0);
    struct TCase {
        const char* Name;
        vcTVector2 P1, P2, P3;
        bool Survives;
        // Zero means that the vertex count is not checked.
        int32_t Vertices;
    };
    // Triangles must run counter-clockwise: the clockwise one keeps its 3 vertices and is still
    // rejected. In the last case the cut at x = 2 leaves (1, 0.5), (2, 0.5), (2, 0.7) and (1,
    // 0.9), hence 4 vertices.
    const TCase cases[] = {
        {"inside, whole", {{{0.5, 0.2}}}, {{{1.5, 0.2}}}, {{{1, 0.8}}}, true, 3},
        {"on the border is inside", {{{0, 0}}}, {{{2, 0}}}, {{{2, 1}}}, true, 3},
        {"rectangle inside the triangle", {{{-10, -10}}}, {{{10, -10}}}, {{{0, 10}}}, true, 4},
        {"touches along the bottom edge", {{{0, 0}}}, {{{2, -1}}}, {{{2, 0}}}, false, 0},
        {"touches at a corner", {{{2, 1}}}, {{{3, 1}}}, {{{3, 2}}}, false, 0},
        {"clockwise", {{{0.5, 0.2}}}, {{{1, 0.8}}}, {{{1.5, 0.2}}}, false, 3},
        {"outside", {{{5, 5}}}, {{{6, 5}}}, {{{6, 6}}}, false, 0},
        {"crossing one side", {{{1, 0.5}}}, {{{3, 0.5}}}, {{{1, 0.9}}}, true, 4},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(m.ClipTriangle(c.P1, c.P2, c.P3, w, w, w), c.Survives) << c.Name;
        if (c.Vertices > 0) {
            EXPECT_EQ(m.ClipVertexACount, c.Vertices) << c.Name;
        }
    }
    // The crossing points carry the world positions linearly.
    ASSERT_TRUE(m.ClipTriangle(vcVector2(1, 0.5), vcVector2(3, 0.5), vcVector2(1, 0.9), vcVector3(0, 0, 0),
                               vcVector3(4, 8, 0), vcVector3(0, 0, 0)));
    // The edge from (1, 0.5) to (3, 0.5) is cut at x = 2, halfway along, so its world position is
    // half of (4, 8, 0). The vertex is searched for by position, so the test does not depend on
    // the order the clipping leaves.
    bool found = false;
    for (int32_t i = 0; i < m.ClipVertexACount; ++i) {
        const auto& v = m.ClipVerticesA[size_t(i)];
        if (v.Pos.X == 2 && std::fabs(v.Pos.Y - 0.5) < 1e-12) {
            EXPECT_NEAR(v.World.X, 2, 1e-12);
            EXPECT_NEAR(v.World.Y, 4, 1e-12);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST(RoadMarkingClip, RectangleInsideOneAsphaltTriangleGivesFourLiftedVerticesAndTwoTriangles)
{
    TSwitchesGuard guard;
    T3dSwitches().MarkingsClipping = true;
    T3dSwitches().MarkingsTextureBased = false;
    TBuiltRoad r;
    TCSectionMarkingNode root(r.L.get(), nullptr);
    root.SetPosition(vcVector2(-1.0, 20.0));
    TCSectionMarking* m = root.NewMarking();
    // At 5 cm a side the rectangle fits within a single asphalt triangle, so its own four corners
    // survive the clipping and a fan over them gives 4 - 2 = 2 triangles.
    m->SetSize(vcVector2(0.05, 0.05));
    m->SetTexCoord(0, vcVector2(0, 0));
    m->SetTexCoord(1, vcVector2(1, 1));
    root.Generate(vcMatrix3Identity());
    EXPECT_FALSE(root.Invalidated());
    ASSERT_EQ(m->VertexCount, 4);
    EXPECT_EQ(m->TriangleCount, 2);
    EXPECT_EQ(root.TotalTriangles, 2);
    // Lifted 0.01 along the object space's up axis (the identity space's
    // Y), over the clipped corners at stations 20 and 20.05.
    for (int32_t i = 0; i < 4; ++i) {
        const auto& v = m->Vertices[size_t(i)];
        const double base = v.World.Y - 0.01;
        EXPECT_TRUE(std::fabs(base - 20) < 1e-9 || std::fabs(base - 20.05) < 1e-9) << v.World.Y;
        EXPECT_TRUE(std::fabs(v.World.X + 1) < 1e-9 || std::fabs(v.World.X + 0.95) < 1e-9) << v.World.X;
        EXPECT_GE(v.Pos.X, -1e-9);
        EXPECT_LE(v.Pos.X, 1 + 1e-9);
    }

    // Texture-based: one polygon and one road triangle with its texture
    // coordinates.
    T3dSwitches().MarkingsTextureBased = true;
    // Writing a switch does not reach the tree, so it has to be invalidated by hand. Further down,
    // SetPosition does this by itself.
    root.Invalidate();
    root.Generate(vcMatrix3Identity());
    EXPECT_EQ(m->Polygons.size(), 1u);
    EXPECT_EQ(m->Polygons[0]->IndexCount, 4);
    ASSERT_EQ(m->TriangleCount, 1);
    EXPECT_EQ(m->Triangles[0].TexCoords.size(), 3u);
    // In this mode the indices refer to the road's own vertices, not to clipped ones made for the
    // marking.
    EXPECT_LT(m->Triangles[0].Indices[0], r.L->T3dVertexCount());

    // Outside the road: nothing.
    T3dSwitches().MarkingsTextureBased = false;
    // The asphalt ends at 3.5 m to the side, so at 40 m no triangle can meet the rectangle.
    root.SetPosition(vcVector2(40, 20));
    root.Generate(vcMatrix3Identity());
    EXPECT_EQ(root.TotalTriangles, 0);
}

// The candidates picked by station range give exactly what clipping every
// asphalt triangle in model order gives.
TEST(RoadMarkingClip, StationRangeCandidatesGiveTheSameMarkingAsEveryAsphaltTriangle)
{
    TSwitchesGuard guard;
    T3dSwitches().MarkingsClipping = true;
    T3dSwitches().MarkingsTextureBased = false;
    TBuiltRoad r;
    // The fixed seed repeats the same trials on every run, so a failing trial number can be run
    // again.
    std::mt19937 rng(7);
    // The ranges reach past the asphalt edges at 3.5 m and past the 87.5 m that eight sections
    // cover. Markings partly or wholly off the road are therefore among the trials.
    std::uniform_real_distribution<double> lateral(-6, 6), station(-5, 95), angle(-3.2, 3.2), size(0.1, 9);
    int32_t nonEmpty = 0;
    for (int trial = 0; trial < 60; ++trial) {
        TCSectionMarkingNode root(r.L.get(), nullptr);
        root.SetPosition(vcVector2(lateral(rng), station(rng)));
        root.SetAngle(angle(rng));
        TCSectionMarking* m = root.NewMarking();
        m->SetOrigin(vcVector2(-0.3, -1));
        m->SetSize(vcVector2(size(rng), size(rng)));
        m->SetTexCoord(1, vcVector2(1, 1));
        root.Generate(vcMatrix3Identity());

        // Reference: every asphalt triangle.
        TCSectionMarking ref(r.L.get(), nullptr);
        ref.SetOrigin(m->Origin());
        ref.SetSize(m->Size());
        ref.SetTexCoord(1, vcVector2(1, 1));
        // This matrix takes rectangle coordinates to the road, and its inverse brings road points
        // back. The node's position itself comes out at the origin, (-0.3, -1).
        const vcTMatrix3 t = vcMatrix3Multiply(
            vcMatrix3Multiply(vcMatrix3TranslationV(root.Position()), vcMatrix3Rotation(root.Angle())),
            vcMatrix3TranslationV(vcVector2(-m->Origin().X, -m->Origin().Y)));
        const vcTMatrix3 inv = vcInvert3(t);
        ref.ClipRectangle.P1 = vcVector2(0, 0);
        ref.ClipRectangle.P2 = m->Size();
        for (const TCSectionTriangle& tri : r.L->CSectionTriangles) {
            if (r.L->SegmentTasks[size_t(tri.TaskIndex)].GetMaterial() != TCSectionMaterial::mtAsphalt)
                continue;
            vcTVector2 p[3];
            vcTVector3 w[3];
            for (int k = 0; k < 3; ++k) {
                const auto& cv = r.L->CSectionVertices[size_t(tri.V[k])];
                // Clipping is done in the flat coordinates of the rectangle, while the 3D position
                // of each corner travels along in w and is interpolated at the cuts.
                p[k] = vcMatrix3TransformPoint2(inv, vcVector2(cv.U, cv.V));
                w[k] = r.L->T3dVertices[size_t(tri.V[k])].Pos;
            }
            if (!ref.ClipTriangle(p[0], p[1], p[2], w[0], w[1], w[2]))
                continue;
            // The clipped polygon is convex, so a fan from its first vertex covers it: n vertices
            // give n - 2 triangles. Vertices must be created in the same order as in Generate, or
            // the index comparison below would not hold.
            const int32_t a = ref.NewGeoVertexC(ref.ClipVerticesA[0]);
            for (int32_t i = 1; i + 1 < ref.ClipVertexACount; ++i) {
                const int32_t b = ref.NewGeoVertexC(ref.ClipVerticesA[size_t(i)]);
                const int32_t c = ref.NewGeoVertexC(ref.ClipVerticesA[size_t(i + 1)]);
                ref.NewGeoTriangle(a, b, c);
            }
        }
        ASSERT_EQ(m->TriangleCount, ref.TriangleCount) << trial;
        ASSERT_EQ(m->VertexCount, ref.VertexCount) << trial;
        for (int32_t i = 0; i < m->TriangleCount; ++i)
            EXPECT_EQ(m->Triangles[size_t(i)].Indices, ref.Triangles[size_t(i)].Indices);
        for (int32_t i = 0; i < m->VertexCount; ++i) {
            // Compared without tolerance: the same triangles in the same order, through the same
            // arithmetic, have to give identical numbers. A candidate that is left out or taken in
            // another order shows up here or in the counts.
            EXPECT_EQ(m->Vertices[size_t(i)].World.X, ref.Vertices[size_t(i)].World.X);
            EXPECT_EQ(m->Vertices[size_t(i)].World.Y, ref.Vertices[size_t(i)].World.Y);
        }
        nonEmpty += m->TriangleCount > 0;
    }
    // Two empty results also compare equal, so more than 20 of the 60 trials have to produce
    // triangles for the comparison to mean something.
    EXPECT_GT(nonEmpty, 20);

    // A flip of the editor invalidates the streams and with them the index.
    TCSectionMarkingNode root(r.L.get(), nullptr);
    root.SetPosition(vcVector2(-2, 30));
    TCSectionMarking* m = root.NewMarking();
    m->SetSize(vcVector2(3, 3));
    root.Generate(vcMatrix3Identity());
    const int32_t before = m->TriangleCount;
    // A vertex shared by several triangles is shifted once for each of them. Every shift is 100 m
    // to the same side, so all the asphalt ends up far from the marking.
    for (auto& tri : r.L->CSectionTriangles)
        for (int k = 0; k < 3; ++k)
            r.L->CSectionVertices[size_t(tri.V[k])].U += 100;
    // The index by station is built from the old vertices and is dropped here. The node has a
    // state of its own and is invalidated separately, or Generate would have no reason to clip
    // again.
    r.L->InvalidateStreamsR();
    root.Invalidate();
    root.Generate(vcMatrix3Identity());
    EXPECT_GT(before, 0);
    EXPECT_EQ(m->TriangleCount, 0);
}

TEST(RoadMarkingNodes, AnyChangeInvalidatesTheWholeTreeAndSingularTransformsRaise)
{
    TSwitchesGuard guard;
    T3dSwitches().MarkingsClipping = true;
    TBuiltRoad r;
    TCSectionMarkingNode root(r.L.get(), nullptr);
    root.SetPosition(vcVector2(-3, 30));
    // a and b hang from the root and c hangs from b, so a change in c or a has to cross to another
    // branch to reach every node.
    TCSectionMarkingNode* a = root.NewNode(vcVector2(0.5, 0), 0);
    TCSectionMarkingNode* b = root.NewNode(vcVector2(2.5, 0), 0);
    TCSectionMarkingNode* c = b->NewNode(vcVector2(0, 2), 0);
    for (TCSectionMarkingNode* n : {a, b, c}) {
        TCSectionMarking* m = n->NewMarking();
        m->SetSize(vcVector2(0.5, 0.5));
        m->SetTexCoord(1, vcVector2(1, 1));
    }
    root.Generate(vcMatrix3Identity());
    for (TCSectionMarkingNode* n : {&root, a, b, c})
        EXPECT_FALSE(n->Invalidated());
    // The root has no marking of its own, and its total is the sum over the whole subtree,
    // including c two levels down.
    EXPECT_EQ(root.TotalTriangles,
              a->Marking()->TriangleCount + b->Marking()->TriangleCount + c->Marking()->TriangleCount);
    EXPECT_GT(c->Marking()->TriangleCount, 0);

    c->Marking()->SetSize(vcVector2(0.4, 0.4));
    for (TCSectionMarkingNode* n : {&root, a, b, c})
        EXPECT_TRUE(n->Invalidated());
    root.Generate(vcMatrix3Identity());
    a->SetAngle(0.5);
    EXPECT_TRUE(c->Invalidated());

    // The point test follows the tree's transforms: c's rectangle lies at
    // (-3 + 2.5 .. +0.5, 30 + 2 .. +0.5).
    EXPECT_TRUE(root.ContainsPoint(vcMatrix3Identity(), vcVector2(-0.3, 32.2)));
    // The offsets add up to (-0.5, 32) for c, which is 0.4 m on a side since its resize and so
    // ends at station 32.4. A point at 33.2 lies beyond it.
    EXPECT_FALSE(root.ContainsPoint(vcMatrix3Identity(), vcVector2(-0.3, 33.2)));

    // An all-zero matrix has determinant zero and no inverse. The tree is still invalidated from
    // SetAngle, so Generate has to do the inversion and raises the error.
    vcTMatrix3 singular{};
    EXPECT_EQ(ThrownText([&] { root.Generate(singular); }), "Cannot invert 3x3 matrix");
}

TEST(RoadMarkingUniform, CellsThatDoNotDivideTheSizeReachBeyondAndHeightIsZeroWithoutAPick)
{
    TSwitchesGuard guard;
    T3dSwitches().MarkingsClipping = false;
    T3dSwitches().MarkingsTesselation = true;
    T3dSwitches().MarkingsTesselationStep = 2;  // 0.2 m cells
    TBuiltRoad r;
    TCSectionMarkingNode root(r.L.get(), nullptr);
    root.SetPosition(vcVector2(1, 40));
    TCSectionMarking* m = root.NewMarking();
    m->SetSize(vcVector2(1.0, 0.5));
    // The vertical texture coordinate runs backwards, from 1 at the start of the rectangle to 0 at
    // its end.
    m->SetTexCoord(0, vcVector2(0, 1));
    m->SetTexCoord(1, vcVector2(1, 0));
    root.Generate(vcMatrix3Identity());
    // 5 x 3 cells; the last row reaches 0.6 of a 0.5 m rectangle.
    EXPECT_EQ(m->TriangleCount, 30);
    // Neighbouring cells share their grid points, so 5 x 3 cells need 6 x 4 vertices.
    EXPECT_EQ(m->VertexCount, 6 * 4);
    double lowest = 1;
    for (int32_t i = 0; i < m->VertexCount; ++i) {
        lowest = std::min(lowest, m->Vertices[size_t(i)].Pos.Y);
        // No scene tree to pick from: height 0, lifted along the world y axis.
        EXPECT_DOUBLE_EQ(m->Vertices[size_t(i)].World.Y, 0.01);
    }
    // The texture coordinate is carried on past the edge and not cut off: at 0.6 m of 0.5 m it is
    // 1 - 1.2 = -0.2.
    EXPECT_NEAR(lowest, 1 - 0.6 / 0.5, 1e-12);

    // Hand-edited switches: a step index past the table is clamped, a
    // rectangle of no size gives nothing.
    T3dSwitches().MarkingsTesselationStep = 99;
    root.Invalidate();
    root.Generate(vcMatrix3Identity());
    // The clamped step gives 0.1 m cells, 10 x 5 of them with two triangles each.
    EXPECT_EQ(m->TriangleCount, 2 * 10 * 5);
    // NaN fails every ordered comparison, so a plain test for a size of zero or less would let it
    // through to the cell count. It has to end with no triangles.
    m->SetSize(vcVector2(NAN, 1));
    root.Generate(vcMatrix3Identity());
    EXPECT_EQ(m->TriangleCount, 0);
}

}  // namespace
}  // namespace vialtro

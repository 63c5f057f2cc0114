#include "engine/quad_tree.h"
#include "engine/transforms_3d.h"
#include "engine/vectors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <random>

namespace polyra {
namespace {

constexpr double Largest = std::numeric_limits<double>::max();

vcTVector3 V(double X, double Y, double Z) { return vcVector3(X, Y, Z); }

// A small upward triangle with its corner at (X, Y, Z) in plan.
void AddSmall(vcTQuadTree& Tree, int32_t Id, double X, double Y, double Z, int32_t Class = 1)
{
    Tree.Triangle(Id, Class, V(X, Y, Z), V(X + 1, Y, Z), V(X, Y, Z + 1));
}

int32_t CountNodes(const vcTQuadTreeNode& Node)
{
    int32_t n = 1;
    if (!Node.Leaf)
        for (const auto& c : Node.Children)
            n += CountNodes(*c);
    return n;
}

void ForEachNode(vcTQuadTreeNode& Node, const std::function<void(vcTQuadTreeNode&)>& F)
{
    F(Node);
    if (!Node.Leaf)
        for (auto& c : Node.Children)
            ForEachNode(*c, F);
}

TEST(QuadTree, EightTrianglesMakeOneLeafAndNineDivideTheRootOnce)
{
    vcTQuadTree tree;
    for (int i = 0; i < 8; ++i)
        AddSmall(tree, i, (i % 3) * 10.0, 0, (i / 3) * 10.0);
    tree.Generate();
    ASSERT_TRUE(tree.Root);
    EXPECT_TRUE(tree.Root->Leaf);
    EXPECT_EQ(tree.Root->TriangleCount, 8);
    AddSmall(tree, 8, 20, 0, 20);
    tree.Generate();  // built anew, the old root freed
    ASSERT_FALSE(tree.Root->Leaf);
    EXPECT_EQ(tree.Root->TriangleCount, 0);
    int32_t held = 0;
    for (const auto& c : tree.Root->Children) {
        EXPECT_TRUE(c->Leaf);
        EXPECT_EQ(c->Level, 1);
        held += c->TriangleCount;
    }
    EXPECT_GE(held, 9);
}

TEST(QuadTree, EmptyTreeSpansThePlaneAndEveryPickFails)
{
    vcTQuadTree tree;
    tree.Generate();
    ASSERT_TRUE(tree.Root);
    EXPECT_TRUE(tree.Root->Leaf);
    EXPECT_EQ(tree.Root->C1.X, -Largest);
    EXPECT_EQ(tree.Root->C1.Y, -Largest);
    EXPECT_EQ(tree.Root->C2.X, Largest);
    EXPECT_EQ(tree.Root->C2.Y, Largest);
    int32_t id, cls;
    double t;
    vcTVector3 p;
    EXPECT_FALSE(tree.PickTriangle(0, 0, id, cls, p));
    EXPECT_FALSE(tree.PickTriangle(V(0, 10, 0), V(0, -1, 0), id, cls, t, p));
    EXPECT_FALSE(tree.PickTriangleLinear(V(0, 10, 0), V(0, -1, 0), id, cls, t, p));
}

TEST(QuadTree, VerticalPickSkipsClassesOutsideTheMaskAndGivesTheHeightOnThePlane)
{
    vcTQuadTree tree;
    tree.Triangle(10, 1, V(0, 0, 0), V(4, 0, 0), V(0, 0, 4));
    tree.Triangle(20, 2, V(0, 2, 0), V(4, 6, 0), V(0, 2, 4));
    tree.Generate();
    int32_t id = 0, cls = 0;
    vcTVector3 p;
    ASSERT_TRUE(tree.PickTriangle(1, 1, id, cls, p));
    EXPECT_EQ(id, 10);
    tree.QueryMask = 2;
    ASSERT_TRUE(tree.PickTriangle(1, 1, id, cls, p));
    EXPECT_EQ(id, 20);
    EXPECT_EQ(cls, 2);
    EXPECT_DOUBLE_EQ(p.Y, 3);
    EXPECT_EQ(p.X, 1);
    EXPECT_EQ(p.Z, 1);
    tree.QueryMask = 4;
    EXPECT_FALSE(tree.PickTriangle(1, 1, id, cls, p));
}

TEST(QuadTree, RayPickReturnsTheNearerOfStackedTrianglesAndIgnoresOnesBehindTheOrigin)
{
    vcTQuadTree tree;
    tree.Triangle(1, 1, V(0, 0, 0), V(4, 0, 0), V(0, 0, 4));
    tree.Triangle(2, 1, V(0, 5, 0), V(4, 5, 0), V(0, 5, 4));
    tree.Triangle(3, 1, V(0, 20, 0), V(4, 20, 0), V(0, 20, 4));
    tree.Generate();
    int32_t id = 0, cls = 0;
    double u, v, t;
    vcTVector3 p;
    ASSERT_TRUE(tree.PickTriangle(V(1, 10, 1), V(0, -1, 0), id, cls, u, v, t, p));
    EXPECT_EQ(id, 2);
    EXPECT_DOUBLE_EQ(t, 5);
    EXPECT_DOUBLE_EQ(p.Y, 5);
    EXPECT_FALSE(tree.PickTriangle(V(1, 30, 1), V(0, 1, 0), id, cls, t, p));
    EXPECT_GT(tree.RayBoxCount, 0);
}

TEST(QuadTree, RayPickEqualsTheLinearPickOnRandomRaysOverATerrain)
{
    vcTQuadTree tree;
    std::mt19937 random(36);
    std::uniform_real_distribution<double> height(0, 5);
    const int n = 40;
    std::vector<double> h((n + 1) * (n + 1));
    for (auto& x : h)
        x = height(random);
    auto at = [&](int i, int j) { return V(i, h[size_t(j * (n + 1) + i)], j); };
    int32_t id = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            tree.Triangle(id++, 1, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            tree.Triangle(id++, 1, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    tree.Generate();
    std::uniform_real_distribution<double> place(-5, n + 5), dir(-1, 1);
    int hits = 0;
    for (int k = 0; k < 500; ++k) {
        const vcTVector3 o = V(place(random), 12, place(random));
        const vcTVector3 d = V(dir(random), -1 - dir(random) * 0.5, dir(random));
        int32_t a = -1, b = -1, ca, cb;
        double ta = 0, tb = 0;
        vcTVector3 pa, pb;
        const bool ha = tree.PickTriangle(o, d, a, ca, ta, pa);
        const bool hb = tree.PickTriangleLinear(o, d, b, cb, tb, pb);
        ASSERT_EQ(ha, hb) << k;
        if (ha) {
            ++hits;
            // The same distance; the triangle may differ only where two share
            // the point hit (an edge), both at that distance.
            EXPECT_EQ(ta, tb) << k;
            EXPECT_EQ(pa.Y, pb.Y) << k;
        }
    }
    EXPECT_GT(hits, 100);
}

TEST(QuadTree, LargeTrianglesOverOneSpotDoNotDivideEveryNodeToMaxLevel)
{
    vcTQuadTree tree;
    for (int i = 0; i < 9; ++i)
        tree.Triangle(i, 1, V(-1000, i, -1000), V(1000, i, -1000), V(0, i, 1000));
    tree.Generate();
    EXPECT_LT(CountNodes(*tree.Root), 1000);
    int32_t id, cls;
    double t;
    vcTVector3 p;
    ASSERT_TRUE(tree.PickTriangle(V(0, 100, 0), V(0, -1, 0), id, cls, t, p));
    EXPECT_EQ(id, 8);
    ASSERT_TRUE(tree.PickTriangle(0, 0, id, cls, p));
    EXPECT_EQ(id, 0);
}

TEST(QuadTree, NonFiniteAndHugeCoordinatesBuildAndPick)
{
    vcTQuadTree tree;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    tree.Triangle(1, 1, V(nan, 0, 0), V(1, 0, 0), V(0, 0, 1));
    tree.Triangle(2, 1, V(-inf, 0, 0), V(inf, 0, 0), V(0, 0, inf));
    for (int i = 0; i < 12; ++i)
        tree.Triangle(10 + i, 1, V(-1e308, i, -1e308), V(1e308, i, -1e308), V(0, i, 1e308));
    AddSmall(tree, 30, 0, 50, 0);
    tree.Generate();
    int32_t id, cls;
    double t;
    vcTVector3 p;
    ASSERT_TRUE(tree.PickTriangle(V(0.25, 100, 0.25), V(0, -1, 0), id, cls, t, p));
    EXPECT_EQ(id, 30);
    for (int i = 0; i < 12; ++i)
        tree.Triangle(40 + i, 1, V(-1e150, i, -1e150), V(1e150, i, -1e150), V(0, i, 1e150));
    tree.Generate();
    ASSERT_TRUE(tree.PickTriangle(V(5e149, 100, 0), V(0, -1, 0), id, cls, t, p));
    EXPECT_EQ(id, 51);
    int32_t linear;
    ASSERT_TRUE(tree.PickTriangleLinear(V(5e149, 100, 0), V(0, -1, 0), linear, cls, t, p));
    EXPECT_EQ(linear, 51);
    ForEachNode(*tree.Root, [](vcTQuadTreeNode& n) {
        for (int32_t i = 0; i < n.TriangleCount; ++i)
            EXPECT_GE(n.Triangles[size_t(i)], 2);
    });
}

TEST(QuadTree, ATriangleAcrossAChildBoundaryIsHeldByEveryChildItOverlaps)
{
    vcTQuadTree tree;
    for (int i = 0; i < 8; ++i)
        AddSmall(tree, i, i % 2 ? 0 : 99, 0, i < 4 ? 0 : 99);
    // Across the middle line x = 50 in the lower half only.
    tree.Triangle(100, 1, V(40, 0, 10), V(60, 0, 10), V(50, 0, 20));
    tree.Generate();
    ASSERT_FALSE(tree.Root->Leaf);
    auto holds = [&](int c) {
        const auto& n = *tree.Root->Children[size_t(c)];
        return std::find(n.Triangles.begin(), n.Triangles.end(), 8) != n.Triangles.end();
    };
    EXPECT_TRUE(holds(0));
    EXPECT_TRUE(holds(1));
    EXPECT_FALSE(holds(2));
    EXPECT_FALSE(holds(3));
}

TEST(QuadTree, AFrustumThatSeesNothingLeavesEveryNodeOutsideAndEveryTriangleHidden)
{
    vcTQuadTree tree;
    for (int i = 0; i < 30; ++i)
        AddSmall(tree, i, (i % 6) * 10.0, 0, (i / 6) * 10.0);
    tree.Generate();
    // Looking along +z from far beyond the terrain.
    vcTFrustumPlanes away = vcFrustumPlanes(vcFrustumVertices(1, 1, 1, 10));
    for (auto& plane : away)
        plane.D -= vcVector3Dot(plane.N, V(0, 0, 1000));
    tree.ClearVisibility();
    tree.Root->Clear();
    tree.Root->GetVisibility(away);
    ForEachNode(*tree.Root, [](vcTQuadTreeNode& n) { EXPECT_EQ(n.Visible, -1); });
    for (const auto& t : tree.Triangles)
        EXPECT_FALSE(t.Visible);
    // A frustum over everything: every triangle is seen.
    vcTFrustumPlanes all = vcFrustumPlanes(vcFrustumVertices(2.5, 1, 1, 1e5));
    for (auto& plane : all)
        plane.D -= vcVector3Dot(plane.N, V(25, 2, -40));
    tree.Root->GetVisibility(all);
    for (const auto& t : tree.Triangles)
        EXPECT_TRUE(t.Visible);
}

}  // namespace
}  // namespace polyra

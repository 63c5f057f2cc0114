/*
 * Indexes triangles by their plan position (X and Z) in a tree of rectangles split in four, and
 * answers point, ray and frustum queries on it. Triangles are gathered into one array first, then
 * Generate builds the nodes; leaves hold indices into that array, and a triangle crossing a split
 * line is listed in several leaves. Picks run from the root down and leave their result in fields
 * of the tree shared by its nodes, so each pick resets those fields before it starts. In the 2D
 * corners Y holds the world's Z, while a node's MinZ and MaxZ are heights, taken from the world's
 * Y.
 */
#include "engine/quad_tree.h"

#include "engine/clip_planes.h"
#include "engine/geometry.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/immediate_2d.h"
#include "engine/immediate_3d.h"
#include "engine/ray_queries.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_3d.h"
#include "engine/utils.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace polyra {

namespace {

// Starting value for minimum and maximum searches, and the distance of a ray pick that has hit
// nothing yet.
constexpr double Largest = std::numeric_limits<double>::max();

bool Finite(const vcTVector3& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

// Whether the triangle keeps 3 or more vertices clipped against the four
// half-planes x >= X1, x <= X2, z >= Z1, z <= Z2, in this order
// (Sutherland-Hodgman, a vertex on a line inside).
bool ClipTriangle(const std::array<vcTVector3, 3>& Triangle, double X1, double X2, double Z1, double Z2)
{
    // A triangle against four half-planes keeps at most 7 vertices.
    vcTVector3 buffers[2][vcClipBufferCapacity];
    // The two buffers swap roles after each plane: the polygon is read from one and its clipped
    // form written to the other.
    int32_t counts[2] = {3, 0};
    for (int k = 0; k < 3; ++k)
        buffers[0][k] = Triangle[size_t(k)];
    // Sign turns the distance positive on the kept side. For x <= 10 a vertex at x = 7 gives -1 *
    // (7 - 10) = 3, inside.
    const struct {
        int Axis;
        double Limit, Sign;
    } planes[4] = {{0, X1, 1}, {0, X2, -1}, {2, Z1, 1}, {2, Z2, -1}};
    int from = 0;
    for (const auto& plane : planes) {
        const vcTVector3* in = buffers[from];
        vcTVector3* out = buffers[1 - from];
        const int32_t n = counts[from];
        int32_t m = 0;
        for (int32_t i = 0; i < n; ++i) {
            const vcTVector3& a = in[i];
            const vcTVector3& b = in[(i + 1) % n];
            const double d1 = plane.Sign * (a.Coords[plane.Axis] - plane.Limit);
            const double d2 = plane.Sign * (b.Coords[plane.Axis] - plane.Limit);
            if (d1 >= 0 && m < vcClipBufferCapacity)
                out[m++] = a;
            // The edge crosses the line, so the crossing point is added. One distance is >= 0 and
            // the other below 0, so d1 - d2 cannot be zero; d1 = 3 and d2 = -1 give t = 0.75,
            // three quarters of the way from a to b.
            if ((d1 >= 0) != (d2 >= 0) && m < vcClipBufferCapacity) {
                const double t = d1 / (d1 - d2);
                for (int k = 0; k < 3; ++k)
                    out[m].Coords[k] = a.Coords[k] + t * (b.Coords[k] - a.Coords[k]);
                ++m;
            }
        }
        counts[1 - from] = m;
        from = 1 - from;
        if (m <= 2)
            return false;
    }
    return true;
}

}  // namespace

// Nodes.

vcTQuadTreeNode::vcTQuadTreeNode(vcTQuadTree* AOwner, vcTQuadTreeNode* AParent,
                                 const std::array<vcTVector2, 4>& Corners)
    : Owner(AOwner), Parent(AParent)
{
    // Must come first: it sets Level, which Finish compares with the limit, and the empty height
    // range that AddTriangle widens.
    SetCorners(Corners);
    std::vector<int32_t> list;
    // The root takes every finite triangle without a plan test, since its corners enclose them
    // all; another node filters its parent's list.
    if (!Parent) {
        list.reserve(size_t(Owner->TriangleCount));
        for (int32_t i = 0; i < Owner->TriangleCount; ++i) {
            const auto& t = Owner->Triangles[size_t(i)];
            if (Finite(t.Vertex[0]) && Finite(t.Vertex[1]) && Finite(t.Vertex[2]))
                list.push_back(i);
        }
    } else {
        list = Load(Corners, Parent->Triangles);
    }
    for (const int32_t i : list)
        AddTriangle(i);
    Finish();
}

// Takes a list that Subdivide has already filtered for these corners, so nothing is clipped again;
// only the height range is still to be gathered.
vcTQuadTreeNode::vcTQuadTreeNode(vcTQuadTree* AOwner, vcTQuadTreeNode* AParent,
                                 const std::array<vcTVector2, 4>& Corners, std::vector<int32_t>&& List)
    : Owner(AOwner), Parent(AParent)
{
    SetCorners(Corners);
    Triangles = std::move(List);
    TriangleCount = int32_t(Triangles.size());
    for (const int32_t i : Triangles) {
        const auto& box = Owner->Triangles[size_t(i)].BoundingBox;
        MinZ = std::min(MinZ, box.P1.Y);
        MaxZ = std::max(MaxZ, box.P2.Y);
    }
    Finish();
}

void vcTQuadTreeNode::SetCorners(const std::array<vcTVector2, 4>& Corners)
{
    Vertices = Corners;
    C1 = C2 = Corners[0];
    for (const auto& c : Corners) {
        C1.X = std::min(C1.X, c.X);
        C1.Y = std::min(C1.Y, c.Y);
        C2.X = std::max(C2.X, c.X);
        C2.Y = std::max(C2.Y, c.Y);
    }
    // The parent's Level must be set by now, as it is when Subdivide runs. The height range starts
    // inverted, and stays so in a node without triangles.
    Level = Parent ? Parent->Level + 1 : 0;
    MinZ = Largest;
    MaxZ = -Largest;
}

// Returns the indices from Source whose triangles touch the rectangle, without changing the node
// itself. The result is collected in the owner's Scratch, which all nodes share, and copied out
// before another Load can clear it.
std::vector<int32_t> vcTQuadTreeNode::Load(const std::array<vcTVector2, 4>& Corners,
                                           const std::vector<int32_t>& Source) const
{
    vcTVector2 c1 = Corners[0], c2 = Corners[0];
    for (const auto& c : Corners) {
        c1.X = std::min(c1.X, c.X);
        c1.Y = std::min(c1.Y, c.Y);
        c2.X = std::max(c2.X, c.X);
        c2.Y = std::max(c2.Y, c.Y);
    }
    std::vector<int32_t>& taken = Owner->Scratch;
    taken.clear();
    for (const int32_t index : Source) {
        const vcTQuadTreeTriangle& t = Owner->Triangles[size_t(index)];
        const vcTAxisAlignedBox3& b = t.BoundingBox;
        // Cheap rejection by bounding box. The comparisons are strict, so a triangle that only
        // touches the rectangle's edge goes on to the exact tests.
        if (c1.X > b.P2.X || b.P1.X > c2.X || c1.Y > b.P2.Z || b.P1.Z > c2.Y)
            continue;
        bool take = false;
        for (const auto& v : t.Vertex)
            if (c1.X <= v.X && v.X <= c2.X && c1.Y <= v.Z && v.Z <= c2.Y) {
                take = true;
                break;
            }
        // Clipping is needed when no vertex lies inside: a triangle (-5,-5), (10,-5), (0,10)
        // covers the whole cell 0..1 by 0..1 with all its vertices outside.
        if (take || ClipTriangle(t.Vertex, c1.X, c2.X, c1.Y, c2.Y))
            taken.push_back(index);
    }
    // The list at its final size.
    return std::vector<int32_t>(taken.begin(), taken.end());
}

void vcTQuadTreeNode::AddTriangle(int32_t Index)
{
    const auto& box = Owner->Triangles[size_t(Index)].BoundingBox;
    Triangles.push_back(Index);
    ++TriangleCount;
    MinZ = std::min(MinZ, box.P1.Y);
    MaxZ = std::max(MaxZ, box.P2.Y);
}

// Decides between leaf and inner node once the list is complete. Subdivide builds the children,
// whose constructors call Finish in turn, so the whole subtree exists on return.
void vcTQuadTreeNode::Finish()
{
    Leaf = Level >= Owner->MaxLevel || TriangleCount <= Owner->MaxTriangleCount;
    if (!Leaf)
        Subdivide();
    Triangles.shrink_to_fit();
    // Tested again because Subdivide may have turned the node back into a leaf, which then needs
    // its plan boxes too.
    if (!Leaf)
        return;
    // The plan boxes of the leaf's triangles side by side, for the ray pick.
    PlanBoxes.resize(Triangles.size());
    ReachX = ReachZ = 0;
    for (size_t i = 0; i < Triangles.size(); ++i) {
        const vcTAxisAlignedBox3& b = Owner->Triangles[size_t(Triangles[i])].BoundingBox;
        TPlanBox& p = PlanBoxes[i];
        // Each term is halved before adding, so coordinates near the largest double do not
        // overflow. A box from 2 to 6 gives centre 4 and half width 2.
        p.CX = b.P1.X * 0.5 + b.P2.X * 0.5;
        p.CZ = b.P1.Z * 0.5 + b.P2.Z * 0.5;
        p.HX = b.P2.X * 0.5 - b.P1.X * 0.5;
        p.HZ = b.P2.Z * 0.5 - b.P1.Z * 0.5;
        // The largest absolute coordinate of any box in the leaf, from which PickEntered scales
        // its rounding margin.
        ReachX = std::max(ReachX, std::fabs(p.CX) + p.HX);
        ReachZ = std::max(ReachZ, std::fabs(p.CZ) + p.HZ);
    }
}

void vcTQuadTreeNode::Subdivide()
{
    const vcTVector2 m = vcTVector2{{{C1.X * 0.5 + C2.X * 0.5, C1.Y * 0.5 + C2.Y * 0.5}}};
    // Points 0 to 7 run round the rectangle from its lowest corner and point 8 is the centre; each
    // child below takes four of them in the same turning direction, which the outlines rely on.
    const vcTVector2 p[9] = {
        {{{C1.X, C1.Y}}}, {{{m.X, C1.Y}}}, {{{C2.X, C1.Y}}}, {{{C2.X, m.Y}}}, {{{C2.X, C2.Y}}},
        {{{m.X, C2.Y}}},  {{{C1.X, C2.Y}}}, {{{C1.X, m.Y}}}, m,
    };
    const std::array<std::array<vcTVector2, 4>, 4> corners = {{
        {p[0], p[1], p[8], p[7]},
        {p[1], p[2], p[3], p[8]},
        {p[8], p[3], p[4], p[5]},
        {p[7], p[8], p[5], p[6]},
    }};
    std::array<std::vector<int32_t>, 4> lists;
    bool gains = false;
    for (int i = 0; i < 4; ++i) {
        lists[size_t(i)] = Load(corners[size_t(i)], Triangles);
        // A split is worth it only if some child gets fewer triangles than this node. When every
        // triangle reaches all four quarters, for example all meeting at the centre, the node
        // stays a leaf instead of copying its full list into four children.
        gains = gains || int32_t(lists[size_t(i)].size()) < TriangleCount;
    }
    if (!gains) {
        Leaf = true;
        return;
    }
    for (int i = 0; i < 4; ++i)
        Children[size_t(i)].reset(new vcTQuadTreeNode(Owner, this, corners[size_t(i)], std::move(lists[size_t(i)])));
    // The children hold the indices now. MinZ and MaxZ are kept, since the ray and frustum tests
    // of this node still use them.
    Triangles.clear();
    TriangleCount = 0;
}

// Resets the marks of the nodes only; the Visible flags of the triangles are reset by
// ClearVisibility. A leaf has no children to visit.
void vcTQuadTreeNode::Clear()
{
    Hit = false;
    Visible = -1;
    if (!Leaf)
        for (auto& c : Children)
            c->Clear();
}

// Marks the triangles of the leaves that are not outside the frustum. It only sets flags, so those
// of an earlier view remain until ClearVisibility; a triangle in several leaves is visible if one
// of them is.
void vcTQuadTreeNode::GetVisibility(const vcTFrustumPlanes& Frustum)
{
    Visible = vcBoxInFrustum(Frustum, vcVector3(C1.X, MinZ, C1.Y), vcVector3(C2.X, MaxZ, C2.Y));
    // Negative means outside. The walk stops here, so nodes below keep the value they had before.
    if (Visible < 0)
        return;
    if (Leaf) {
        for (int32_t i = 0; i < TriangleCount; ++i)
            Owner->Triangles[size_t(Triangles[size_t(i)])].Visible = true;
    } else {
        for (auto& c : Children)
            c->GetVisibility(Frustum);
    }
}

// Finds the first triangle containing the point in plan, not the highest one. The caller must have
// set CurrentIndex to -1, since a value of 0 or more ends the search.
void vcTQuadTreeNode::PickTriangle(double X, double Z)
{
    // Bounds are inclusive, so a point on a split line is looked for in each child that shares it
    // until one finds a triangle.
    Hit = C1.X <= X && X <= C2.X && C1.Y <= Z && Z <= C2.Y;
    if (!Hit)
        return;
    if (!Leaf) {
        for (auto& c : Children) {
            c->PickTriangle(X, Z);
            if (Owner->CurrentIndex >= 0)
                return;
        }
        return;
    }
    for (int32_t i = 0; i < TriangleCount; ++i) {
        const int32_t index = Triangles[size_t(i)];
        const vcTQuadTreeTriangle& t = Owner->Triangles[size_t(index)];
        // Classes are matched as bits: a triangle sharing none with QueryMask is passed over, so
        // one of class 0 is not found by this pick.
        if (!(t.ItemClass & Owner->QueryMask))
            continue;
        if (PointInTriangle(X, Z, t.Vertex[0].X, t.Vertex[0].Z, t.Vertex[1].X, t.Vertex[1].Z, t.Vertex[2].X,
                            t.Vertex[2].Z)) {
            Owner->CurrentIndex = index;
            return;
        }
    }
}

// Tests the box of the node it is called on; below it PickEntered tests the children before
// entering them, so no box is tested twice in a pick.
void vcTQuadTreeNode::PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd)
{
    double entry;
    if (!RayEnters(Ro, Rd, entry))
        return;
    PickEntered(Ro, Rd);
}

// Tests the ray against the node's box in plan and height, and gives the entry distance that
// PickEntered sorts by.
bool vcTQuadTreeNode::RayEnters(const vcTVector3& Ro, const vcTVector3& Rd, double& Entry)
{
    vcTVector3 p;
    Hit = vcIntersectRayBox(Ro, Rd, vcVector3(C1.X, MinZ, C1.Y), vcVector3(C2.X, MaxZ, C2.Y), Entry, p);
    ++Owner->RayBoxCount;
    return Hit;
}

void vcTQuadTreeNode::PickEntered(const vcTVector3& Ro, const vcTVector3& Rd)
{
    if (!Leaf) {
        // The children the ray enters, nearest entry first; a child entered
        // beyond the best hit so far holds no nearer one (the margin covers
        // the rounding of the box and triangle distances).
        struct TEntered {
            double Entry;
            vcTQuadTreeNode* Node;
        } entered[4];
        int count = 0;
        for (auto& c : Children) {
            double entry;
            if (c->RayEnters(Ro, Rd, entry)) {
                // Insertion keeps the array sorted as it grows: entries 5, 2, 7 end as 2, 5, 7.
                int k = count++;
                for (; k > 0 && entered[k - 1].Entry > entry; --k)
                    entered[k] = entered[k - 1];
                entered[k] = {entry, c.get()};
            }
        }
        for (int k = 0; k < count; ++k) {
            // Read again for each child, as the one before may have found a nearer hit. Before any
            // hit it is Largest and the sum below overflows to infinity, so no child is skipped.
            // Leaving the loop is enough because later entries are no nearer.
            const double best = Owner->CurrentCoords.Z;
            if (entered[k].Entry > best + std::fabs(best) * 1e-9 + 1e-9)
                break;
            entered[k].Node->PickEntered(Ro, Rd);
        }
        return;
    }
    // Counts the whole leaf, including triangles that the plan test below skips.
    Owner->RayTriangleCount += TriangleCount;
    // Without a usable line in plan, as for a vertical ray, each triangle of the leaf gets the
    // full test.
    if (!Owner->PlanLine) {
        for (int32_t i = 0; i < TriangleCount; ++i)
            Owner->TestRayTriangle(Triangles[size_t(i)]);
        return;
    }
    // Only triangles whose plan box the ray's line in plan crosses can be
    // hit; the margin, far above the rounding of these sums, is the largest
    // any triangle of the leaf needs, so every triangle the line may touch
    // is kept.
    const vcTVector2 n = Owner->PlanNormal;
    const double offset = Owner->PlanOffset, ax = std::fabs(n.X), az = std::fabs(n.Y);
    const double margin = 1e-9 * (ax * ReachX + az * ReachZ + std::fabs(offset));
    const TPlanBox* boxes = PlanBoxes.data();
    for (int32_t i = 0; i < TriangleCount; ++i) {
        const TPlanBox& b = boxes[i];
        // Compares the centre's distance from the line with the box's reach towards it. The normal
        // need not have length 1, since both sides scale with it. For normal (0, 1) and offset 5,
        // a box with CZ = 8 and HZ = 2 is skipped (3 > 2), while HZ = 4 keeps it.
        if (std::fabs(n.X * b.CX + n.Y * b.CZ - offset) <= ax * b.HX + az * b.HZ + margin)
            Owner->TestRayTriangle(Triangles[size_t(i)]);
    }
}

namespace {

// Blue for a node outside the frustum or not yet tested, red for 0, green for a positive result,
// all half transparent.
void SetVisibilityColor(int32_t Visible, bool OpenGL)
{
    float r = 0, g = 0, b = 0.5f;
    if (Visible == 0) {
        r = 0.5f;
        b = 0;
    } else if (Visible > 0) {
        g = 0.5f;
        b = 0;
    }
    if (OpenGL)
        vcGL.glColor4f(r, g, b, 0.5f);
    else
        vcSetColor4f(r, g, b, 0.5f);
}

}  // namespace

void vcTQuadTreeNode::RenderS() const
{
    vcPushState(0x1401);
    vcSetDepthBufferRead(false);
    // Inner nodes gave their triangles away, so only filled leaves are outlined, 64 units below
    // their lowest point. This also keeps the inverted height range of an empty leaf out of the
    // vertices.
    if (TriangleCount > 0) {
        SetVisibilityColor(Visible, false);
        vcBegin3(vcpmLineLoop3, false);
        for (const auto& v : Vertices)
            vcVertex3(v.X, MinZ - 64, v.Y);
        vcEnd3();
    }
    vcPopState();
    // The children are drawn after the state is popped, so the state stack does not deepen with
    // the tree.
    if (!Leaf)
        for (const auto& c : Children)
            c->RenderS();
}

void vcTQuadTreeNode::RenderH() const
{
    if (!Leaf) {
        for (const auto& c : Children)
            c->RenderH();
        return;
    }
    // The three groups cover what is changed below: the current colour, line smoothing and the
    // depth mask.
    vcGL.glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT | GL_DEPTH_BUFFER_BIT);
    vcGL.glDepthMask(GL_FALSE);
    vcGL.glEnable(GL_LINE_SMOOTH);
    if (TriangleCount > 0) {
        SetVisibilityColor(Visible, true);
        // One loop at the lowest and one at the highest point of the leaf's triangles, showing its
        // height range.
        for (const double height : {MinZ, MaxZ}) {
            vcGL.glBegin(GL_LINE_LOOP);
            for (const auto& v : Vertices)
                vcGL.glVertex3f(float(v.X), float(height), float(v.Y));
            vcGL.glEnd();
        }
    }
    vcGL.glPopAttrib();
}

// The tree.

vcTQuadTree::vcTQuadTree() = default;
vcTQuadTree::~vcTQuadTree() = default;

// Only appends to the array; the nodes do not know the triangle until Generate runs again, though
// PickTriangleLinear already tests it.
void vcTQuadTree::Triangle(int32_t ItemId, int32_t ItemClass, const vcTVector3& V1, const vcTVector3& V2,
                           const vcTVector3& V3)
{
    vcTQuadTreeTriangle t;
    t.ItemId = ItemId;
    t.ItemClass = ItemClass;
    t.Vertex = {V1, V2, V3};
    for (int k = 0; k < 3; ++k) {
        t.BoundingBox.P1.Coords[k] = std::min({V1.Coords[k], V2.Coords[k], V3.Coords[k]});
        t.BoundingBox.P2.Coords[k] = std::max({V1.Coords[k], V2.Coords[k], V3.Coords[k]});
    }
    Triangles.push_back(t);
    ++TriangleCount;
}

void vcTQuadTree::Triangle(int32_t ItemId, int32_t ItemClass, double X1, double Y1, double Z1, double X2, double Y2,
                           double Z2, double X3, double Y3, double Z3)
{
    Triangle(ItemId, ItemClass, vcVector3(X1, Y1, Z1), vcVector3(X2, Y2, Z2), vcVector3(X3, Y3, Z3));
}

// Triangles with an infinite or NaN coordinate are left out, as in the root's list, so one bad
// vertex cannot stretch the tree. With no finite triangle P1 stays above P2, which Generate checks
// for.
void vcTQuadTree::CalculateBoundingBox(vcTVector3& P1, vcTVector3& P2) const
{
    P1 = vcVector3(Largest, Largest, Largest);
    P2 = vcVector3(-Largest, -Largest, -Largest);
    for (int32_t i = 0; i < TriangleCount; ++i) {
        const auto& t = Triangles[size_t(i)];
        if (!Finite(t.Vertex[0]) || !Finite(t.Vertex[1]) || !Finite(t.Vertex[2]))
            continue;
        for (const auto& v : t.Vertex)
            for (int k = 0; k < 3; ++k) {
                P1.Coords[k] = std::min(P1.Coords[k], v.Coords[k]);
                P2.Coords[k] = std::max(P2.Coords[k], v.Coords[k]);
            }
    }
}

void vcTQuadTree::Generate()
{
    vcTVector3 p1, p2;
    CalculateBoundingBox(p1, p2);
    // The old nodes are dropped before new ones are built from the current array.
    Root.reset();
    const std::array<vcTVector2, 4> corners = {
        vcTVector2{{{p1.X, p1.Z}}}, vcTVector2{{{p2.X, p1.Z}}}, vcTVector2{{{p2.X, p2.Z}}}, vcTVector2{{{p1.X, p2.Z}}}};
    if (TriangleCount == 0 || p1.X > p2.X) {
        // Nothing finite to index: one empty leaf over the whole plane.
        const std::array<vcTVector2, 4> plane = {vcTVector2{{{-Largest, -Largest}}}, vcTVector2{{{Largest, -Largest}}},
                                                 vcTVector2{{{Largest, Largest}}}, vcTVector2{{{-Largest, Largest}}}};
        Root.reset(new vcTQuadTreeNode(this, nullptr, plane));
        return;
    }
    Root.reset(new vcTQuadTreeNode(this, nullptr, corners));
}

// Point pick in plan. On a miss the output arguments are left as they were.
bool vcTQuadTree::PickTriangle(double X, double Z, int32_t& ItemId, int32_t& ItemClass, vcTVector3& P)
{
    CurrentIndex = -1;
    if (Root)
        Root->PickTriangle(X, Z);
    if (CurrentIndex < 0)
        return false;
    const vcTQuadTreeTriangle& t = Triangles[size_t(CurrentIndex)];
    ItemId = t.ItemId;
    ItemClass = t.ItemClass;
    // The triangle's height goes in as the third value of each vertex, so the order is X, Z, Y;
    // the result is the height at the picked point.
    const double height = TriangleHeightAt(X, Z, t.Vertex[0].X, t.Vertex[0].Z, t.Vertex[0].Y, t.Vertex[1].X,
                                           t.Vertex[1].Z, t.Vertex[1].Y, t.Vertex[2].X, t.Vertex[2].Z, t.Vertex[2].Y);
    P = vcVector3(X, height, Z);
    return true;
}

void vcTQuadTree::TestRayTriangle(int32_t Index)
{
    const vcTQuadTreeTriangle& tri = Triangles[size_t(Index)];
    double u, v, t;
    // A hit counts only at or ahead of the origin and strictly nearer than the best so far. A
    // triangle met again in another leaf gives the same distance and changes nothing, and of two
    // equal hits the first tested stays.
    if (vcIntersectRayTriangle(tri.Vertex[0], tri.Vertex[1], tri.Vertex[2], RayOrigin, RayDirection, u, v, t) &&
        t >= 0 && t < CurrentCoords.Z) {
        CurrentIndex = Index;
        CurrentCoords = vcVector3(u, v, t);
    }
}

bool vcTQuadTree::RayResult(int32_t& ItemId, int32_t& ItemClass, double& U, double& V, double& T,
                            vcTVector3& P) const
{
    if (CurrentIndex < 0)
        return false;
    const vcTQuadTreeTriangle& t = Triangles[size_t(CurrentIndex)];
    ItemId = t.ItemId;
    ItemClass = t.ItemClass;
    U = CurrentCoords.X;
    V = CurrentCoords.Y;
    T = CurrentCoords.Z;
    // T is measured in lengths of RayDirection, which need not be 1: from height 10 with direction
    // (0, -2, 0), T = 5 reaches height 0.
    P = vcVector3(RayOrigin.X + T * RayDirection.X, RayOrigin.Y + T * RayDirection.Y,
                  RayOrigin.Z + T * RayDirection.Z);
    return true;
}

bool vcTQuadTree::PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd, int32_t& ItemId, int32_t& ItemClass,
                               double& U, double& V, double& T, vcTVector3& P)
{
    // All ray fields must be set before the walk starts, since the nodes read them through their
    // owner.
    CurrentIndex = -1;
    CurrentCoords = vcVector3(0, 0, Largest);
    RayOrigin = Ro;
    RayDirection = Rd;
    // The ray's line in plan: triangles whose plan box it misses cannot be hit.
    PlanNormal = vcTVector2{{{-Rd.Z, Rd.X}}};
    // Points of the line in plan satisfy normal times point = offset. A ray from X = 3, Z = 5
    // along +X has normal (0, 1) and offset 5.
    PlanOffset = PlanNormal.X * Ro.X + PlanNormal.Y * Ro.Z;
    // A ray almost parallel to the Y axis has a plan normal too short to reject triangles by, and
    // a non-finite offset would make every comparison fail, so the plan test is switched off for
    // both.
    PlanLine = std::isfinite(PlanOffset) && std::fabs(Rd.X) + std::fabs(Rd.Z) > 1e-9 * std::fabs(Rd.Y);
    if (Root)
        Root->PickTriangle(Ro, Rd);
    return RayResult(ItemId, ItemClass, U, V, T, P);
}

bool vcTQuadTree::PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd, int32_t& ItemId, int32_t& ItemClass,
                               double& T, vcTVector3& P)
{
    double u, v;
    return PickTriangle(Ro, Rd, ItemId, ItemClass, u, v, T, P);
}

// Same result fields and triangle test as the tree pick, but over the whole array, so it needs no
// Generate. Between equally near hits it may name another triangle, as the testing order differs.
bool vcTQuadTree::PickTriangleLinear(const vcTVector3& Ro, const vcTVector3& Rd, int32_t& ItemId,
                                     int32_t& ItemClass, double& U, double& V, double& T, vcTVector3& P)
{
    CurrentIndex = -1;
    CurrentCoords = vcVector3(0, 0, Largest);
    RayOrigin = Ro;
    RayDirection = Rd;
    for (int32_t i = 0; i < TriangleCount; ++i)
        TestRayTriangle(i);
    // Added to the running count, not set, so the count covers successive picks.
    RayTriangleCount += TriangleCount;
    return RayResult(ItemId, ItemClass, U, V, T, P);
}

bool vcTQuadTree::PickTriangleLinear(const vcTVector3& Ro, const vcTVector3& Rd, int32_t& ItemId,
                                     int32_t& ItemClass, double& T, vcTVector3& P)
{
    double u, v;
    return PickTriangleLinear(Ro, Rd, ItemId, ItemClass, u, v, T, P);
}

// Resets the flags that GetVisibility sets on triangles; the nodes' own marks need Clear.
void vcTQuadTree::ClearVisibility()
{
    for (int32_t i = 0; i < TriangleCount; ++i)
        Triangles[size_t(i)].Visible = false;
}

void vcTQuadTree::Render(bool Software) const
{
    // Nothing is drawn before Generate has built a root. The OpenGL path also needs a current
    // OpenGL context and a loaded glBegin, and otherwise draws nothing.
    if (!Root)
        return;
    if (Software)
        Root->RenderS();
    else if (vcIsOpenGLContext() && vcGL.glBegin)
        Root->RenderH();
}

}  // namespace polyra

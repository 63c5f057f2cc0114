#pragma once
// vcTQuadTree: 3D triangles indexed by their footprint on the horizontal x-z
// plane (y is up). The 3D scene fills one with the ground and cross-section
// triangles, builds it once with Generate and asks for the triangle under a
// point, the first triangle a pick ray meets, and the triangles in the view
// frustum. A changed scene builds a new tree.
//
// A node with at most MaxTriangleCount triangles, or at MaxLevel, is a leaf.
// A node whose four children would each receive all of its triangles stays a
// leaf too: dividing it answers no pick faster, and without the rule a few
// large triangles over one spot would divide every node down to MaxLevel.
// Triangles with a coordinate that is not finite are kept (PickTriangleLinear
// tests them) but are given to no node. The ray pick walks the children it
// enters nearest first and skips those it enters beyond the best hit so far,
// and, in a leaf, tests only the triangles whose plan box the ray's line in
// plan crosses, which finds the same nearest triangle with fewer tests.
#include "engine/vector_types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace polyra {

struct vcTQuadTreeTriangle {
    int32_t ItemId = 0;
    int32_t ItemClass = 0;
    std::array<vcTVector3, 3> Vertex{};
    vcTAxisAlignedBox3 BoundingBox{};
    bool Visible = false;
};

class vcTQuadTree;

class vcTQuadTreeNode {
public:
    // Builds the node and its whole subtree from the parent's list (the root
    // takes every finite triangle of the tree).
    vcTQuadTreeNode(vcTQuadTree* AOwner, vcTQuadTreeNode* AParent, const std::array<vcTVector2, 4>& Corners);
    vcTQuadTreeNode(const vcTQuadTreeNode&) = delete;
    vcTQuadTreeNode& operator=(const vcTQuadTreeNode&) = delete;

    bool Leaf = true;
    int32_t Level = 0;
    vcTQuadTree* Owner = nullptr;
    vcTQuadTreeNode* Parent = nullptr;
    std::array<std::unique_ptr<vcTQuadTreeNode>, 4> Children;
    std::array<vcTVector2, 4> Vertices{};
    vcTVector2 C1{}, C2{};
    double MinZ = 0, MaxZ = 0;
    std::vector<int32_t> Triangles;
    int32_t TriangleCount = 0;
    bool Hit = false;
    int32_t Visible = -1;

    // Hit false and Visible -1 over the subtree.
    void Clear();
    // Visible from the node's box against the frustum; the triangles of
    // leaves not outside get Visible true.
    void GetVisibility(const vcTFrustumPlanes& Frustum);

    void PickTriangle(double X, double Z);
    void PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd);
    void RenderS() const;
    void RenderH() const;

private:
    // A leaf's triangles' plan boxes, centre and half sizes, in list order;
    // Reach: the largest |centre| + half size over them.
    struct TPlanBox {
        double CX, CZ, HX, HZ;
    };
    std::vector<TPlanBox> PlanBoxes;
    double ReachX = 0, ReachZ = 0;
    // Whether the ray meets the node's box (Hit), and where it enters.
    bool RayEnters(const vcTVector3& Ro, const vcTVector3& Rd, double& Entry);
    // The ray pick below a node the ray has entered.
    void PickEntered(const vcTVector3& Ro, const vcTVector3& Rd);
    // Node with a prepared list (children of a dividing node).
    vcTQuadTreeNode(vcTQuadTree* AOwner, vcTQuadTreeNode* AParent, const std::array<vcTVector2, 4>& Corners,
                    std::vector<int32_t>&& List);
    void SetCorners(const std::array<vcTVector2, 4>& Corners);
    // The triangles of Source that the rectangle of Corners takes, in order.
    std::vector<int32_t> Load(const std::array<vcTVector2, 4>& Corners, const std::vector<int32_t>& Source) const;
    void AddTriangle(int32_t Index);
    void Finish();
    void Subdivide();
};

class vcTQuadTree {
public:
    vcTQuadTree();
    ~vcTQuadTree();
    vcTQuadTree(const vcTQuadTree&) = delete;
    vcTQuadTree& operator=(const vcTQuadTree&) = delete;

    int32_t MaxLevel = 16;
    int32_t MaxTriangleCount = 8;
    std::vector<vcTQuadTreeTriangle> Triangles;
    int32_t TriangleCount = 0;
    int32_t RayBoxCount = 0;
    int32_t RayTriangleCount = 0;
    int32_t QueryMask = -1;
    int32_t CurrentIndex = -1;
    vcTVector3 CurrentCoords{};
    std::unique_ptr<vcTQuadTreeNode> Root;

    void Triangle(int32_t ItemId, int32_t ItemClass, const vcTVector3& V1, const vcTVector3& V2, const vcTVector3& V3);
    void Triangle(int32_t ItemId, int32_t ItemClass, double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                  double X3, double Y3, double Z3);
    // Over the finite triangles; none: P1 the largest double, P2 its negative.
    void CalculateBoundingBox(vcTVector3& P1, vcTVector3& P2) const;
    // Builds the node tree over all triangles (a second call builds it anew).
    void Generate();

    // The first triangle under (X, Z) whose class shares a bit with QueryMask;
    // P = (X, height on its plane, Z).
    bool PickTriangle(double X, double Z, int32_t& ItemId, int32_t& ItemClass, vcTVector3& P);
    // The nearest triangle the ray meets at t >= 0 (t in lengths of Rd).
    bool PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd, int32_t& ItemId, int32_t& ItemClass, double& U,
                      double& V, double& T, vcTVector3& P);
    bool PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd, int32_t& ItemId, int32_t& ItemClass, double& T,
                      vcTVector3& P);
    // The same as the ray picks, testing every triangle in order.
    bool PickTriangleLinear(const vcTVector3& Ro, const vcTVector3& Rd, int32_t& ItemId, int32_t& ItemClass,
                            double& U, double& V, double& T, vcTVector3& P);
    bool PickTriangleLinear(const vcTVector3& Ro, const vcTVector3& Rd, int32_t& ItemId, int32_t& ItemClass,
                            double& T, vcTVector3& P);
    void ClearVisibility();
    // The leaves' rectangles, through the software pipeline or OpenGL.
    void Render(bool Software) const;

private:
    friend class vcTQuadTreeNode;
    // The ray being picked and the tree-wide test of one triangle.
    vcTVector3 RayOrigin{}, RayDirection{};
    // The ray's line in plan (PlanNormal . (x, z) = PlanOffset), unless the
    // ray is all but vertical.
    vcTVector2 PlanNormal{};
    double PlanOffset = 0;
    bool PlanLine = false;
    // The list being collected by a node.
    std::vector<int32_t> Scratch;
    void TestRayTriangle(int32_t Index);
    bool RayResult(int32_t& ItemId, int32_t& ItemClass, double& U, double& V, double& T, vcTVector3& P) const;
};

}  // namespace polyra

#pragma once
// The boolean operations of the parcels work on polygon sets: intersection
// and union of two sets, the union of many, and the grouping of sets whose
// boundaries touch. The intersection follows the boundaries: every meeting
// of the two operands becomes a vertex of both, twin vertices are linked by
// start points, and the result rings are traced from start point to start
// point, switching operand at each. The union is the intersection of the
// two reversed sets, reversed.
//
// The operands are left as they were found: temporary vertices removed and
// all marks cleared, also when an EGeometricError ends the operation (the
// result is then empty).
#include "parcels/kernel/poly_position.h"

#include <array>
#include <memory>
#include <vector>

namespace vialtro::parcels {

class TStartPoint : public TDoubleListNode {
public:
    static constexpr int32_t PoolCapacity = 32;
    void Init() override
    {
        TDoubleListNode::Init();
        v = {nullptr, nullptr};
        Path = {false, false};
        PathSecure = {false, false};
    }
    // v[0] the vertex on operand A, v[1] its twin on operand B.
    std::array<TVertex*, 2> v{};
    // A result ring may still leave along A (0) or B (1).
    std::array<bool, 2> Path{};
    // That way is known to run inside the other operand.
    std::array<bool, 2> PathSecure{};
};

class TStartPointList : public TDoubleListOf<TStartPoint> {
public:
    // Raises: start points have no order.
    int32_t Compare(const TDoubleListNode*, const TDoubleListNode*) const override;
    TStartPoint* First() const { return FirstT(); }
    TStartPoint* AddAfterLast(TVertex* va, TVertex* vb);
};

class TPolyIntersector {
public:
    // The intersection of A and B as closed rings in Res; Action 0 empties
    // Res first, any other appends. Res must be neither operand.
    void Intersect(TPolySet& ASet, TPolySet& BSet, TPolySet& Res, int32_t Action);
    // The union into Res (emptied first).
    void Union(TPolySet& ASet, TPolySet& BSet, TPolySet& Res);
    // Some edge of A met B in the last operation.
    bool IntersectionsExist() const { return fIntersectionsExist; }

private:
    void Reset();
    static void Restore(TPolySet& Set);
    void MeetEdge(TVertex* va1, TVertex* va2, TVertexList& lsta);
    TStartPoint* Link(TVertex* a, TVertex* b);
    void TraceResult(TPolySet& Res);
    void TraceRing(TStartPoint* p, TPolySet& Res);
    void AddDisjointRings(TPolySet& Res);

    TStartPointList fStartPoints;
    TPolySet* fSetA = nullptr;
    TPolySet* fSetB = nullptr;
    TIntersectionList fIntersections;
    TIntersectionFinder fIntersectionFinder;
    std::vector<TEdgeRun> fEdgesB;
    TPointPosFinder fPointPosFinder;
    bool fIntersectionsExist = false;
};

// Empties ASet, then unites every set of Polys into it one after another.
void UnionAll(const std::vector<TPolySet*>& Polys, TPolySet& ASet);

// Groups sets whose boundaries touch: Calculate, then ConstructComponent for
// each component.
class TPolySetMerger {
public:
    // Sets whose boxes are apart are not united: they cannot touch.
    void Calculate(const std::vector<TPolySet*>& Polys);
    int32_t ComponentCount() const { return static_cast<int32_t>(fComponents.size()); }
    // The member indices of component n, in order.
    const std::vector<int32_t>& Component(int32_t n) const { return fComponents.at(static_cast<size_t>(n)); }
    // The union of the members of component n.
    void ConstructComponent(int32_t n, TPolySet& ASet);
    // Whether sets i and j touch (their union is kept).
    bool Touch(int32_t i, int32_t j) const;

private:
    void Visit(int32_t i, std::vector<int32_t>& Component);
    std::vector<TPolySet*> fPolySets;
    // The union of each touching pair, by the pair's index i * n + j, i < j.
    std::vector<std::unique_ptr<TPolySet>> fAdjMat;
    std::vector<bool> fVisited;
    std::vector<std::vector<int32_t>> fComponents;
    TPolyIntersector fIntersector;
};

}  // namespace vialtro::parcels

#pragma once
// Polygon sets of the parcels work. A TPolySet is a list of vertex lists,
// each a closed ring or an open polyline of TVertex nodes. A region with
// holes is one set whose outer rings run counter-clockwise and whose holes
// run clockwise: the left of every edge is the inside. The boolean
// operations annotate the vertices while they run; the fields of TVertex
// beyond the point are those annotations.
#include "parcels/kernel/double_list.h"
#include "parcels/kernel/geometry_primitives.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vialtro::parcels {

class TPolySet;
class TStartPoint;
class TVertexList;

class TVertex : public TDoubleListNode {
public:
    static constexpr int32_t PoolCapacity = 512;
    void Init() override;

    double X() const { return Point.X; }
    double Y() const { return Point.Y; }
    TVertex* NextV() const { return static_cast<TVertex*>(Next()); }
    TVertex* PrevV() const { return static_cast<TVertex*>(Prev()); }
    // The next vertex, or the first of the list after the last.
    TVertex* NextCyclic() const;
    TVertexList* List() const;

    TVector2 Point;
    int32_t Index = -1;
    // Inserted by a running intersection, removed after it.
    bool Temporal = false;
    // The edge ending here lies on an opposite-way overlap: not traced.
    bool NotAccessible = false;
    // In a result ring: 'A' from the first operand, 'B' from the second,
    // 'C' from an edge both share, 'U' not set.
    char16_t InitialOwner = u'U';
    // Links the vertex with its twin in the other operand.
    TStartPoint* StartPoint = nullptr;
    // The edge or part that starts here.
    TEdgePos EdgePos = TEdgePos::edgeUndef;
    // The parcel vertex label this vertex carries.
    int32_t KthmIndex = -1;
};

struct TBox2 {
    TVector2 P1, P2;  // (min X, min Y), (max X, max Y)
};
struct TLine2 {
    TVector2 P1, P2;
};

using TEdgeProc = std::function<void(TVertex* v1, TVertex* v2, TVertexList& lst, bool& Stop)>;
using TVertexProc = std::function<void(TVertex* v, TVertexList& lst, bool& Delete)>;

class TVertexList : public TDoubleListOf<TVertex> {
public:
    // A list holds fewer vertices than this.
    static constexpr int32_t MaxPoints = 400000;

    // By Y: equal within the tolerance.
    int32_t Compare(const TDoubleListNode* A, const TDoubleListNode* B) const override;

    TVertex* First() const { return FirstT(); }
    TVertex* Last() const { return LastT(); }
    // A vertex at p appended; the one that reaches MaxPoints stays appended
    // and raises EGeometricError "too many points...".
    TVertex* AddAfterLast(const TVector2& p);
    TVertex* AddBeforeFirst(const TVector2& p);
    TVertex* AddAfter(TVertex* APoint, const TVector2& p);
    TVertex* AddBefore(TVertex* APoint, const TVector2& p);
    // Copies of the points of another list; the new last vertex.
    TVertex* AddAfterLast(const TVertexList& APointList);
    int32_t DeleteRange(TVertex* APoint, TVertex* BPoint) { return TDoubleList::DeleteRange(APoint, BPoint, true); }
    // The target emptied, then a copy of every point and of Closed.
    void CopyTo(TVertexList& AVertexList) const;
    // Signed area, the closing pair included whether closed or not;
    // positive counter-clockwise.
    double CalcSurface() const;
    void Negate() { Reverse(); }
    // Empty: P1 (+inf, +inf), P2 (-inf, -inf).
    TBox2 FindBoundingBox() const;
    // Drops vertices within Tolerance of the chord of their neighbours.
    void Simplify(double Tolerance);
    void ReIndex(int32_t Start);
    void ClearKthmIndices();
    // Every edge in order (the closing one last for a ring) until Stop.
    // Whether a Stop ended the walk.
    bool ProcessEdges(const TEdgeProc& Proc);
    TVertex* FindByEdgePos(TEdgePos EdgePos) const;
    // The first edge inside and the run from it to the first part outside,
    // on a polyline classified part by part; undefined lines (NaN) when
    // there is none.
    void FindInsideRun(TLine2& Seg, TLine2& Run, bool SkipOutside) const;

    bool Closed = false;
    TPolySet* Owner = nullptr;
    bool HasIntersections = false;
};

// An owning set frees its lines with itself and when one is deleted or
// replaced; a set that does not own them only refers to lines owned
// elsewhere.
class TPolySet {
public:
    TPolySet() = default;
    TPolySet(const TPolySet&) = delete;
    TPolySet& operator=(const TPolySet&) = delete;
    ~TPolySet();

    bool OwnsObjects() const { return fOwnsObjects; }
    void SetOwnsObjects(bool Value) { fOwnsObjects = Value; }
    bool IsSelfIntersecting() const { return fIsSelfIntersecting; }

    TVertexList* NewLine(bool Closed);
    int32_t Count() const { return static_cast<int32_t>(fSets.size()); }
    TVertexList* Line(int32_t n) const { return fSets.at(static_cast<size_t>(n)); }
    void SetLine(int32_t n, TVertexList* NewList);
    // The list object itself; an owning set takes it over. A line owned by
    // another owning set raises EVialtroError (it would be freed twice).
    void AddAfterLast(TVertexList* AList);
    // The lines of ASet, shared, not copied.
    void AddAfterLast(const TPolySet& ASet);
    // Empties slot n; PackLines removes the empty slots.
    void DelLine(int32_t n);
    void PackLines();
    void Clear();
    // The target emptied, then a deep copy of every line.
    void CopyTo(TPolySet& APolySet) const;
    void Negate();
    void Simplify(double Tolerance);
    int64_t TotalPointCount() const;
    TBox2 FindBoundingBox() const;
    // Holes subtract.
    double CalcSurface() const;
    // All vertices numbered from 0, line after line.
    void Reindex();
    // The two sets exchange their lines, and with them whether they own
    // them.
    void SwapLines(TPolySet& BSet);
    void ClearKthmIndices();
    // Stop on any edge ends the whole walk.
    void ProcessEdges(const TEdgeProc& Proc);
    // A vertex for which Proc sets Delete is disposed; the walk goes on with
    // its successor.
    void ProcessVertices(const TVertexProc& Proc);

private:
    friend class TSelfIntersectingFilter;
    void Adopt(TVertexList* AList);
    void Free(TVertexList* AList);
    std::vector<TVertexList*> fSets;
    bool fOwnsObjects = true;
    bool fIsSelfIntersecting = false;
};

}  // namespace vialtro::parcels

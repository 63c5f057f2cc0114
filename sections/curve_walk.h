#pragma once
// The walk along two section curves between their crossings that the line
// joins and the areas between lines share: copies of the two curves with
// every crossing inserted as a point that carries the crossing's id in its
// Tomh, the stepping along each curve (its MovePos and MoveDirection), the
// points of each curve that carry a crossing found by id through an index
// instead of a scan, and the turn rule at a crossing.
#include "sections/curve.h"
#include "sections/tomes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

// Tomh of a point the walk has passed.
inline constexpr int32_t TomhVisited = -2;

// Which continuation the turn rule keeps to.
enum class TTurnRule { Leftmost, Rightmost };

// A copy of a curve, with the positions of the points carrying each
// crossing id (in list order) after the crossings were inserted.
class TWalkCurve {
public:
    // The copy: same class, owner and points.
    explicit TWalkCurve(const TCurve& source);
    TCurve& operator*() const { return *C; }
    TCurve* operator->() const { return C.get(); }
    TCurve* get() const { return C.get(); }
    // Indexes the points that carry a crossing; call again after the points
    // changed.
    void IndexCrossings();
    // The first point that still carries id t; -1 when none.
    int32_t PointCarrying(int32_t t) const;

private:
    std::unique_ptr<TCurve> C;
    // The first index that carried each id when indexed, -1 for none.
    std::vector<int32_t> FirstAt;
};

// Whether every point of the curve has finite coordinates.
bool CurveIsFinite(const TCurve& c);

// The crossings in an order (swId, swCurve1, swCurve2, swX).
std::vector<TTomhPoint*> CrossingsInOrder(const TTomes& T, int32_t order);

// Every point -1; the crossings inserted into a along curve 1 and into b
// along curve 2, each from the last to the first; false when one could not
// be inserted (an error box was shown).
bool InsertCrossings(const TTomes& T, TCurve& a, TCurve& b);

// The next (forward) or previous point of c from index pos in its walking
// direction that does not coincide with p, without moving the walk; its
// index in at. nullptr when there is none.
TSecPoint* NeighbourNotAt(const TCurve& c, int32_t pos, const TSecPoint& p, bool forward, int32_t& at);

// The turn at a crossing P on the current curve cur (at its MovePos) whose
// point on the other curve is at other's MovePos, Nx the next point of cur:
// 0 none, 1 stay, 2 switch reversing the other curve, 3 switch in its
// direction. J is asked only when the other curve is otherIsA.
int32_t TurnAtCrossing(const TCurve& cur, const TCurve& other, bool otherIsA, const TSecPoint& P,
                       const TSecPoint& Nx, TTurnRule rule);

}  // namespace vialtro

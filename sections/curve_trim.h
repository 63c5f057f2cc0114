#pragma once
// The pieces of curve trimming that splitting shares: the search for the
// crossing to cut an end at, the curve's own first and last point while it
// is extended, the cut by a crossing record and the crossings a family
// refuses.
#include "sections/curve.h"
#include "sections/tomes.h"
#include "sections/works_catalogue.h"

#include <cstdint>
#include <functional>

namespace vialtro {

// The point at which an end is cut: from start (the end's own point),
// searched by order (0 inward, 1 outward, 2 inward then outward, 3 outward
// then inward, 4 inward one segment deep, outward, inward; others none).
// Inward wants a crossing on the curve proper within depth own points (0 or
// less: any depth), outward one on the extension; the first crossing met
// decides. -1 when none. An inward walk that reaches the index stop (the
// point the other end is kept at; negative: none) finds nothing.
int32_t SearchTrimCrossing(const TCurve& c, int32_t start, bool firstEnd, int32_t order, int32_t depth,
                           const std::function<bool(const TSecPoint&)>& crossing,
                           const std::function<bool(const TSecPoint&)>& own, int32_t stop = -1);
// The first point not on the extension (InOut 1), at most the second to
// last; the last such point, at least the second.
int32_t RealFirstIndexByInOut(const TCurve& c);
int32_t RealLastIndexByInOut(const TCurve& c);
// The curve cut at the crossing record's t1 and s1, counted in its points:
// what lies beyond the crossing dropped, the end point moved onto it.
void CutLastEndAt(TCurve& c, const TTomhPoint& t);
void CutFirstEndAt(TCurve& c, const TTomhPoint& t);
// The end cut at the record, its former end point dropped where it has
// become collinear and its flag (FirstTomhOK, LastTomhOK) set; without a
// record only its extension removed, and false.
bool CutEndAtRecord(TCurve& c, const TTomhPoint* t, bool lastEnd);
bool CodeInList(const TCodeList& list, int32_t code);
// The crossings with a point of a family the curve's family does not cut
// at.
void DropInvalidCrossings(const TCurve& c, TTomes& tomes);

}  // namespace vialtro

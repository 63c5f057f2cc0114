#pragma once
// The parallel lines of an intersection's two roads interrupted at the
// mouth of the junction: between the corners of neighbouring quarters each
// line a corner meets becomes a pen-up stretch (still there with its
// widths, not drawn), and the main road's median lines between the median
// clip stations. Nothing is deleted; the road's own calculation rebuilds
// the lines and the plan cuts them again. Every routine leaves a line alone
// when the intersection is not calculated or the road has no such line.
#include "junctions/quarter_rec.h"

namespace vialtro {

class TIntersection;

// Mode 0 cuts both roads, 1 the main road (with its median lines), 2 the
// secondary road; any other value cuts nothing. Always clears
// DoCutParLines.
void CutIntersectionParlines(TIntersection& x, int Mode);

// Line ParId of the main road between the main-road corner points of
// quarters Q1 and Q2 of R (an intersection); a quarter without a corner on
// a secondary road that goes on past the main road gives the sharp corner
// where the two roads' lines cross.
void CutParLineMain(TIntersection& x, int ParId, int Q1, int Q2, const TQuarterRec& R);
// The same for an access: the corner points as fitted where a quarter has
// no built corner; on a two-way access the hard-shoulder line (or the
// pavement edge without one) stays drawn between the carriageway axis's
// corner points. A stretch in decreasing stations is cut over the end of a
// closed road when it is longer than half the road, else not at all.
void CutParLineMain_Connected(TIntersection& x, int ParId, int Q1, int Q2, const TQuarterRec& R);
// The stretch CutParLineMain_Connected would hide on line ParId, without
// its split at the carriageway axis; kmPos1 > kmPos2 means over the road's
// end. False, leaving both, when there is none.
bool GetCutParLineMain_Connected(const TIntersection& x, int ParId, int Q1, int Q2, const TQuarterRec& R,
                                 double& kmPos1, double& kmPos2);
// Line ParId of the secondary road between the secondary-road corner points
// of Q1 and Q2, a quarter without a corner on a road that goes on past the
// main road giving its sharp corner; where the road ends at the main road,
// from its start to Q2's point when Q1 is not active, from Q1's point to its
// end when only Q2 is not (or up to its next crossing of the main road).
void CutParLineSec(TIntersection& x, int ParId, int Q1, int Q2, const TQuarterRec& R);

}  // namespace vialtro

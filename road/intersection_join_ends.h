#pragma once
// The ends of a corner outline (island kinds 17 to 20) where it meets the
// corner outline of the neighbouring access. The join end is the outline's
// start for kinds 17 and 20 (quarters 1 and 4) and its end for kinds 18 and
// 19; the far end is the other one. Into the outline means toward its body,
// away from the join end. Lengths are measured lengths along the outline.
#include "core/real_point.h"

namespace vialtro {

class TIsland;

namespace join_ends {

// Whether the outline of this kind joins at its start.
bool JoinsAtStart(int iType);
// The measured length at distance x from the join end.
double JoinEndLength(const TIsland& s, double x);
// The point at distance x from the join end (at least 0.001 from an end
// that is the outline's last point); x = 0 gives the join-end point.
TRealPoint PointFromJoinEnd(const TIsland& s, double x);
// The point 0.001 from the far end.
TRealPoint FarEndPoint(const TIsland& s);
// The point x beyond the far end, in the direction of the outline's last
// 0.009 m there.
TRealPoint BeyondFarEnd(const TIsland& s, double x);
// The point x beyond the join end, in the direction of the outline's last
// 0.009 m there.
TRealPoint BeyondJoinEnd(const TIsland& s, double x);
// The measured length a point P beyond the join end would have: negative
// for an outline that joins at its start, beyond its length otherwise.
double LengthBeyondJoinEnd(const TIsland& s, TRealPoint P);
// The length moved by d into the outline of kind iType.
double MoveIntoOutline(int iType, double length, double d);

// The lines whose corner outlines are joined between neighbouring
// accesses, in the order they are joined, and which of the two sets of
// fillet records each uses: the pavement edge and the ditches share set A,
// the slope start, deck edge, land take and inner ditch set B (lines 102,
// 121 and 141 follow the records the slope start left there).
struct TJoinLine {
    int Id;
    bool SetA;
};
inline constexpr TJoinLine JoinLines[] = {{52, true},   {111, false}, {102, false}, {121, false},
                                          {142, true},  {141, false}, {143, true}};
// Whether the line follows the records of the slope start.
inline bool FollowsSlopeStart(int ParId) { return ParId == 102 || ParId == 121 || ParId == 141; }
// The fillet records at the start of a line: emptied, unless the line
// follows those of the slope start.
void StartRecords(int ParId, TRealPointArray& Kappa, TRealPointArray& Delta, TRealPointArray& Center);

}  // namespace join_ends
}  // namespace vialtro

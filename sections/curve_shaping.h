#pragma once
// The shaping steps the section computation takes for each work line: trim
// it and join it into its target, shape a closed snap shape between or
// against a line, find the lines that snap to a line or cross it, cut a
// line at a wall; and the joins of two lines by their X ranges and of two
// lines or two branches at a corner.
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiatomh;

// self extended at its family's trim side, trimmed to L at both ends (false
// when that fails), the areas between them made with withAreas, and joined
// into N as a closed shape; self is then used.
bool TrimAndShape(TCurve& self, TCurve& L, TCurve* N, bool withAreas);
// self, closed for the duration, joined into N between L as the upper
// part; self is then used and, withArea, makes its area item.
bool ShapeClosedBetween(TCurve& self, TCurve& L, TCurve* N, bool withArea);
// L reshaped by the lower part of self, closed for the duration.
bool ShapeClosedAgainst(TCurve& self, TCurve& L);

// From list position pos on, the next curve of the lined ditches and
// barriers that snaps to the line of that id and is not used; pos moves
// past it.
bool NextSnappedCurve(const TDiatomh& section, int32_t id, int32_t& pos, TCurve*& curve);
// From list position pos on, the next curve of a family (0: the family
// that shapes curve's family) that snaps as a closed shape, is not used and
// crosses curve; pos moves past it.
bool FindSnapCurveCrossing(const TDiatomh& section, TCurve& curve, int32_t& pos, TCurve*& found, int32_t family);

// self cut at its crossing with a wall (of at least 3 points, of the cut
// kind 0): on the wall's left side the part after the last crossing, on
// its right the part before the first, with a 10 cm step along the wall's
// slope at the cut; the wall is then used.
bool CutAtWall(TCurve& self, TCurve& wall);

// self and other joined by how their X ranges relate: side by side
// concatenated left line first, overlapping at one end trimmed to each
// other (extend: self's end extended first), self within other joined into
// it with mode. N receives the result; false when they cannot be joined.
bool JoinTwoCurves(TCurve& self, TCurve& other, TCurve& N, bool extend, int32_t mode);
// A's end joined to B's start at the corner of their end segments near X
// x (within 0.01); A takes B's points after its first. True when the corner
// was found.
bool JoinAtCorner(TCurve& A, TCurve& B, double x);
// C made of A and B the same way, A and B unchanged: with flag the corner
// of their end segments, without it of the segments before them.
void JoinBranchesAtCorner(const TCurve& A, const TCurve& B, TCurve& C, double x, bool flag);

}  // namespace vialtro

#pragma once
// The plan outline of a culvert: outline points 1 to 6 on the front side
// (reached from the culvert axis by turning its direction +90 degrees) and
// on the back side, in order the left return end, left wing foot, left head
// corner, right head corner, right wing foot and right return end. The body
// runs between points 3 and 4; a head in fill gets wing walls with end
// returns, a head in cut meets the deck edge and gets a grating. The steps
// work on the culvert's fields: centre, top and invert ends, angles,
// lengths and side kinds.
#include "engine/vector_types.h"

namespace vialtro {

struct TOrzTexnikoData;
class TParLine;

using polyra::vcTVector2;

// The provisional rectangle of a culvert being placed: the body of width
// WidthCalc from the left to the right top point.
void ProvisionalOutline(TOrzTexnikoData& Data, double WidthCalc);

// The top ends from section coordinates (X along the axis from the
// centre): the plan points along the direction from the centre to the
// present right top point, with the section levels.
void StoreTop(TOrzTexnikoData& Data, const vcTVector2& TL, const vcTVector2& TR);

// The body corners at both heads (points 3 and 4). A head in fill is cut
// by its head line, skewed by its head angle; a head in cut ends on the
// deck edge line of its side (LeftDeck sampled over its whole length,
// RightDeck 100 m either side of the culvert's station). False when a body
// side is parallel to a head line, a cut head finds no deck edge on its
// back side, or a side kind is neither 0 nor 1; the left head is tried
// only when the right one succeeded.
bool CalcHeads(TOrzTexnikoData& Data, double WidthCalc, const TParLine* LeftDeck, const TParLine* RightDeck);

// The wings (points 1, 2, 5, 6): in fill, the wing walls flared by their
// angles down to the toe line (the head line moved by the plan offset from
// the top end to the invert end) with end returns of the return length; in
// cut, a grating of its width beyond the head. The right head first; false
// when a wing is parallel to its toe line or a side kind is neither 0 nor 1.
bool CalcWings(TOrzTexnikoData& Data);

}  // namespace vialtro

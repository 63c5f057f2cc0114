#pragma once
// The foundation drawn under a wall line: a trench bottom below the wall's
// base widened to both sides with sloped ends, and optionally a bedding
// line along the base.
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiatomh;

struct TWallFoundationRec {
    int32_t OrygEpix = 0;  // walls worked on: 0 in cut, 1 in fill
    int32_t ToLine = 29;   // foundation work
    int32_t YlikoEdrasis = 30;  // bedding work
    double LeftDist = 0.25;
    double RightDist = 0.25;
    double BottomDist = 0.15;
    double LeftPitch = 300;   // percent
    double RightPitch = 300;  // percent
    bool WithYlikoEdrasis = true;
    bool WithSlopes = false;
    double YEPitch = 200;  // percent
    double YEWidthFromToix = 0.1;
};

// A foundation line (and with WithYlikoEdrasis a bedding line) added to the
// section under the wall line w, from the wall's lowest points (the
// leftmost and the rightmost of equal height; a closed line searched
// without its repeated last point). Nothing for a missing or empty wall
// or one whose cut/fill kind differs from the record's; true when added.
bool AddWallFoundation(TDiatomh& d, const TCurve* w, const TWallFoundationRec& r);

}  // namespace vialtro

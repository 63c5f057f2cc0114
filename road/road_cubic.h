#pragma once
// The work record of the cubic-parabola transition group of one vertex:
// the clothoid group's record with the parabola type of the group and the
// arc lengths of its two transitions (their L1 and L2 are abscissas).
#include "road/kor_vars.h"

namespace vialtro {

struct TCubicVars : TKorVars {
    int T = 0;                  // the parabola type of the group
    double Lt1 = 0, Lt2 = 0;    // arc lengths of the entry and exit transitions
    double yM1 = 0, yM2 = 0;    // ordinates at the centre's abscissa
    double f1 = 0, f2 = 0;      // from the vertex to the feet of the centre
};

}  // namespace vialtro

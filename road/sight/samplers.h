#pragma once
// Samplers that turn road geometry into sight curves whose nodes are dense
// where the geometry bends and sparse where it is straight: the driver's
// path in the middle of the outer traffic lane of one side, and one
// parallel line of a road between two chainages. Every node carries the
// chainage it was sampled at.
#include "road/sight/sight_curve.h"

namespace vialtro {
class TParLine;
class TRoad;
}  // namespace vialtro

namespace vialtro::sight {

// The signed offset from the axis (positive right) of the driver's path of
// one side at chainage x: in the middle of the outer traffic lane, inside
// the hard shoulder of that side. Pavement is the pavement line of the side
// (negative ids on the left); Hint speeds up the next look-up. Undefined
// (-98765) where the pavement line gives no width.
double DriversPathOffset(const TRoad& Road, const TParLine& Pavement, bool Right, double x, int& Hint);

// Where the last look-up along a line ended, so that the next one at a
// larger chainage starts there; a smaller chainage starts anew.
struct TPathHint {
    int Width = 0;
    int Axis = 0;
    double LastX = -1e300;
};

// The plan point of the driver's path at chainage x; false where the
// pavement line or the axis gives none (P is then left as it was).
bool DriversPathPoint(const TRoad& Road, const TParLine& Pavement, bool Right, double x, vcTVector2& P,
                      TPathHint& Hint);

class TDromosSampler {
public:
    double fTolerance = 0.01;
    const TParLine* fOdostromaR = nullptr;
    const TParLine* fOdostromaL = nullptr;
    const TRoad* fRoad = nullptr;
    TCurve* fCurve = nullptr;

    // Clears fCurve and fills it with the right (left) driver's path from
    // the road's first cross-section station to its last. A chainage where
    // the path has no point gives an invalid node.
    void LoadSamplesR();
    void LoadSamplesL();

private:
    void LoadSamples(bool Right);
};

class TParLineSampler {
public:
    double Tolerance = 0.05;
    // A half interval of this length or more is always split.
    double MaxStep = 10.0;
    TCurve* ACurve = nullptr;
    const TParLine* ParLine = nullptr;

    // Clears ACurve and fills it with the plan points of ParLine between
    // the two chainages: -98765 for FromXth means 0 (else at least 0),
    // -98765 for ToXth the line's last point (else at most that). A
    // chainage where the line has no point gives an invalid node.
    void LoadSamples(double FromXth, double ToXth);
};

}  // namespace vialtro::sight

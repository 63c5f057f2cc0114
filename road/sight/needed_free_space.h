#pragma once
// The free space a road needs beside it: for both sides, the boundary of
// the area that must stay clear of obstacles so that a driver in the outer
// lane sees a stopped object at the needed stopping sight distance. It
// starts as the deck edge of the side and is pushed out by every sight
// chord (one a metre), and it gives, at each cross-section station, the
// free width needed from the axis.
#include "road/sight/intersections.h"
#include "road/sight/sight_curve.h"

#include <functional>
#include <memory>

namespace vialtro {
class TDiagramma;
class TDiagrammata;
class TLine;
class TParLine;
class TRoad;
}  // namespace vialtro

namespace vialtro::sight {

// The deceleration (m/s^2) by speed (km/h) of the stopping sight distance,
// 4.4 at or below 50 km/h, 3.0 at or above 130 km/h.
TXYLookup DecelerationTable();

// The needed stopping sight distance of a speed on the grade s (percent,
// positive uphill): 2 s of reaction, then braking with the deceleration a
// helped by the grade. Undefined (-98765, with a log line) when the grade
// is so steep downhill that braking no longer stops the car.
double StoppingSightDistance(double v85, double a, double s);

class TNeededFreeSpaceFinder {
public:
    TNeededFreeSpaceFinder();

    TMyIntersectionList fIntersections{64};
    TXYLookup dCoeff;
    double fMaxXth = 0;
    const TDiagramma* fLsePoly = nullptr;
    const TParLine* fOdostromaR = nullptr;
    const TParLine* fOdostromaL = nullptr;
    const TParLine* fKatastromaR = nullptr;
    const TParLine* fKatastromaL = nullptr;
    const TRoad* fRoad = nullptr;
    TCurve* fNeededFreeSpaceLeft = nullptr;
    TCurve* fNeededFreeSpaceRight = nullptr;
    // The operating speed along the road (the road's safety table's V85
    // line); set by the caller.
    const TLine* fV85Line = nullptr;
    // Where the two diagrams of the widths go (the road set's); nothing
    // when null.
    TDiagrammata* fDiagrammata = nullptr;
    // Told the stage (0 left, 1 right, 2 diagrams) and its share done.
    std::function<void(int Stage, double Fraction)> fProgress;
    // A chord is tried against the boundary nodes within this many metres
    // of chainage beyond its ends only (a boundary pushed out on a tight
    // bend can reach back a little across a chord's end normals); infinity
    // tries every node, with the same result but more slowly.
    double fWindowMargin = 5.0;

    // The whole computation. Raises EVialtroError without the lines it needs
    // (pavement 51/-51, deck 101/-101) or where the operating speed is
    // missing; the curves are then partly clipped (the caller keeps its
    // former ones) and the diagrams are left as they were.
    void FindNeededFreeSpace();
    // The needed stopping sight distance travelling towards increasing
    // (decreasing) chainage.
    double FindShForward(double Xth) const;
    double FindShBackward(double Xth) const;

private:
    double FindSh(double Xth, double Direction) const;
    void ClipSide(bool Right);
    void FillDiagrams();
};

// Chord nodes clipped into a boundary get the chainage of where they lie
// between their neighbours, so that later chords find them by chainage:
// those from node From to node To (the whole curve without them).
void AssignClippedChainages(TCurve& Curve, pCurveNode From = nullptr, pCurveNode To = nullptr);

}  // namespace vialtro::sight

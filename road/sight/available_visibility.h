#pragma once
// The available sight distance on the plan: how far a driver in the outer
// lane sees along the road at every metre, for both directions of travel,
// past the obstacles that the cross-section stations give as free space
// beside the road. Eye and object both lie on the driver's path; plan sight
// takes no heights.
#include "road/sight/intersections.h"
#include "road/sight/sight_curve.h"

#include <functional>
#include <memory>

namespace vialtro {
class TParLine;
class TRoad;
}  // namespace vialtro

namespace vialtro::sight {

class TAvailableVisibilityFinder {
public:
    std::unique_ptr<TCurve> fLeftBorder, fRightBorder;
    std::unique_ptr<TCurve> fDriversPath;
    TMyIntersectionList fIntersections{64};
    TCurve* fTarget = nullptr;
    const TParLine* fOdostromaR = nullptr;
    const TParLine* fOdostromaL = nullptr;
    const TParLine* fKatastromaR = nullptr;
    const TParLine* fKatastromaL = nullptr;
    const TRoad* fRoad = nullptr;
    // Results: X the chainage, Y the distance seen; an invalid node is
    // unlimited sight. Right: travel towards increasing chainage.
    TCurve* fAvailableLengthL = nullptr;
    TCurve* fAvailableLengthR = nullptr;
    // Told the stage (0 right, 1 left) and its share done.
    std::function<void(int Stage, double Fraction)> fProgress;

    // Fills both results. Raises EVialtroError when the road has no
    // cross-section station or no pavement line on a side.
    void FindAvailableVisibility();

    void LocateParLines();
    void BuildBorders();

private:
    // The pass towards increasing chainage on the right driver's path, and
    // the pass on the reversed curves for the left one.
    void ScanRight();
    void ScanLeft();
    void Scan(bool Right);
    // The first driver's-path node from PathFrom on that the eye P cannot
    // see past the borders; nothing when it sees them all.
    pCurveNode FindBlockedNode(const vcTVector2& P, pCurveNode PathFrom, pCurveNode LeftFrom, pCurveNode RightFrom);
    bool IsSightClear(const vcTVector2& P, const TCurveNode& c, pCurveNode LeftFrom, pCurveNode RightFrom);
    double SightEndBeyond(const vcTVector2& P);

    pCurveNode fLeftBlocker = nullptr;
    pCurveNode fRightBlocker = nullptr;
};

}  // namespace vialtro::sight

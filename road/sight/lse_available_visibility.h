#pragma once
// The available sight distance on the profile: how far a driver sees along
// the road where crest vertical curves hide it, at every metre and for both
// directions of travel, up to the nearest point ahead where an object of a
// speed-dependent height standing on the road shows over the crests.
#include "road/sight/sight_curve.h"

#include <vector>

namespace vialtro {
class TLine;
class TPolyLine;
class TRoad;
}  // namespace vialtro

namespace vialtro::sight {

// The roots of a x^2 + b x + c: disc 0 and one double root, disc > 0 and
// x1 < x2 (for a > 0), or disc -98765 and both -1 when there is none.
// Raises EVialtroError when |a| <= 1e-6.
void SolveQuadratic(double a, double b, double c, double& disc, double& x1, double& x2);
// The line y = k x + d through P1 and P2 (k infinite for a vertical line).
void LineCoefficients(const vcTVector2& P1, const vcTVector2& P2, double& k, double& d);
// The crossings of two circles: 2 with both points, -1 when they do not
// meet (or are concentric).
int CircleCircleIntersection(const vcTVector2& c1, double r1, const vcTVector2& c2, double r2, vcTVector2& p1,
                             vcTVector2& p2);
// The points where the lines from P touch the circle (C, r): 2, or -1 when P
// lies inside the circle.
int TangentPointsToCircle(const vcTVector2& P, const vcTVector2& C, double r, vcTVector2& p1, vcTVector2& p2);

// The height of the object to be seen by speed: 0.05 m at 40 km/h or less,
// 0.49 m at 150 km/h or more.
TXYLookup ObstacleHeightTable();

class TLseAvailableVisibilityFinder {
public:
    struct TTangent {
        vcTVector2 P1, P2;  // the eye and the point touched on the crest
        int Koryfh = 0;     // the vertex touched
    };

    TLseAvailableVisibilityFinder();

    std::vector<TTangent> fTangents;
    int fTangentCount = 0;
    TXYLookup fObstacleHeight;
    // The grade line with its vertical curves computed; set by the caller.
    TPolyLine* fPLine = nullptr;
    const TRoad* fRoad = nullptr;
    // The operating speed along the road (the road's safety table's V85
    // line); where it gives none the object height is that of the table's
    // nearer end.
    const TLine* fV85Line = nullptr;
    TCurve* fAvailVisLengthR = nullptr;
    TCurve* fAvailVisLengthL = nullptr;

    // The eye height: the road options of the profile owning the grade
    // line, 1.0 m without one.
    double EyeHeight() const;
    // The forward scan into the right curve, the backward one into the left
    // curve; each is simplified to 0.01. A road without stations or an
    // empty grade line leaves both empty.
    void FindAvailVisLength();

private:
    void ScanForward();
    void ScanBackward();
    double ObjectHeightAt(double x) const;
    void CollectTangents(const vcTVector2& Eye, int Index, bool Forward);
    double SightEnd(const vcTVector2& Eye, double h, bool Forward) const;
};

}  // namespace vialtro::sight

#pragma once
// The curve groups over two vertices (egg curve, one arc, two arcs): their
// work record, and the common radius of two consecutive curves whose
// clothoid shifts depend on that radius.
#include "road/kor_vars.h"

namespace vialtro {

// The work record of a group over the vertices V1 (i) and V2 (i + 1): the
// one-vertex record holds V1's angles, the entry side and the group's
// values; these fields add V2, the two arcs and the egg clothoid.
struct TEggVars : TKorVars {
    int KorType = 0;
    TRealPoint V2, N;  // the second vertex and the vertex after it
    double d = 0;      // |V1 V2|
    double Alpha2 = 0, Delta2 = 0, Beta2 = 0, Lamda2 = 0, Gamma2 = 0;  // V2's angles
    double R1 = 0, R2 = 0;                                            // the radii of the two arcs
    double A0 = 0, L01 = 0, L02 = 0, e01 = 0, e02 = 0;                // the egg clothoid
    double x01 = 0, y01 = 0, Xm01 = 0, MT01 = 0, tau01 = 0;
    double x02 = 0, y02 = 0, Xm02 = 0, MT02 = 0, tau02 = 0;
    double phi1 = 0, phi2 = 0, Lc1 = 0, Lc2 = 0, Le = 0;
    double f11 = 0, f12 = 0, f21 = 0, f22 = 0;
    TRealPoint K2v, M1, M2, O1, O2, G, P1, P2, B1, B2;
    int Status = 0;  // of the egg clothoid's solver
};

// The common radius of two consecutive curves over the vertices K1 and K2
// (distance K1K2, deflections g1 and g2 in degrees) with the clothoids
// (A1, L1) and (A2, L2): the radius from the shifts, then the clothoids
// completed on it (editType: 0 parameter, 1 length, 2 shift given) for the
// next shifts, until both shifts change by less than the tolerance; at
// most 51 passes, the last radius answered.
double LoopRadiusFromTwoAngles(double K1K2, double g1, double g2, double e1, double e2, double A1, double L1,
                               double A2, double L2, int editType, double tolerance = 1e-7);

// The loops' other radius solvers, iterated the same way (the shifts from
// the clothoids completed on the last radii, until every shift changes by
// less than the tolerance, at most 51 passes, the last radii answered).
// passes, when given, receives the number of passes made.
// The second radius of two consecutive curves when the first is R1; only
// the second clothoid (A2, L2) follows the radius.
double LoopR2FromR1TwoAngles(double R1, double K1K2, double g1, double g2, double e1, double e2, double A2,
                             double L2, int editType, double tolerance = 1e-7, int* passes = nullptr);
// Both radii of a double curve (two arcs meeting on the line K1 K2) over
// the distance dist, and the angle that divides it into MaxE.
void LoopSelectR1R2OfDblKor(double dist, double g1, double g2, double e1, double e2, double A1, double A2,
                            double L1, double L2, double& R1, double& R2, double& MaxE, int editType,
                            double tolerance = 1e-7, int* passes = nullptr);
// Both radii of an egg curve over the distance dist, and its angle MaxE.
void LoopSelectR1R2OfEgg(double dist, double g1, double g2, double e1, double e2, double A1, double L1, double A2,
                         double L2, double& R1, double& R2, double& MaxE, int editType, double tolerance = 1e-7,
                         int* passes = nullptr);

}  // namespace vialtro

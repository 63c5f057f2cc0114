#pragma once
// The corner curves that join the edges of two roads at an at-grade junction.
//
// A corner works on three points: A, where it leaves the first leg; V, where
// the legs meet; B, where it reaches the second leg. side true turns left
// (s = +1: the centres lie left of A -> V), false right (s = -1). With
// d1 = direction A -> V, d2 = direction B -> V, N1 = d1 + 90 s (from A towards
// the first centre), N2 = d2 - 90 s (from B towards the last centre) and the
// deflection D = 180 - AngleDifference(d1, d2), each corner tells whether the
// arc angles it is given fit into the deflection (D minus their sum >= 0);
// its points are computed in either case.
#include "core/real_point.h"

namespace vialtro {

// arccos((b - c - a) / (b - a)) in degrees: the central angle of an end arc
// of radius b joining an inner arc of radius a shifted by c (types 2 and 5).
double CornerArcAngle(double a, double b, double c);

// Type 2: arcs R1, Rm, R2 with end angles a1, a2.
bool CornerTwoArcs(TRealPoint A, TRealPoint V, TRealPoint B, double R1, double Rm, double R2, double a1, double a2,
                   bool side, TRealPoint& C1, TRealPoint& Cm, TRealPoint& C2, TRealPoint& J1, TRealPoint& J2);
// Type 3: one arc R between two tapers of offsets l1, l2 and ratios m1, m2.
bool CornerArcWithTwoTapers(TRealPoint A, TRealPoint V, TRealPoint B, double R, double l1, double l2, double m1,
                            double m2, bool side, TRealPoint& C, TRealPoint& T1, TRealPoint& T2, double& start,
                            double& end);
// Type 5: a taper (offset l, ratio m) into arc R, then arc R2 of angle a.
// direction is the start of the counter-clockwise arc R: towards T for a left
// turn, towards J for a right turn.
bool CornerArcWithTaper(TRealPoint A, TRealPoint V, TRealPoint B, double R, double l, double m, double R2, double a,
                        bool side, TRealPoint& C, TRealPoint& C2, TRealPoint& T, TRealPoint& J, double& direction);
// Type 6: arcs R1, Rm, R2, R3 with angles a1, a2, a3 and a straight w before R3.
bool CornerThreeArcs(TRealPoint A, TRealPoint V, TRealPoint B, double R1, double Rm, double R2, double R3, double a1,
                     double a2, double a3, double w, bool side, TRealPoint& C1, TRealPoint& Cm, TRealPoint& C2,
                     TRealPoint& C3, TRealPoint& J1, TRealPoint& J2, TRealPoint& E, TRealPoint& J3);
// Type 7: arcs R1, Rm, R2 with three angles, built from the first leg.
bool CornerTwoRadiiThreeAngles(TRealPoint A, TRealPoint V, TRealPoint B, double R1, double Rm, double R2, double a1,
                               double a2, double a3, bool side, TRealPoint& C1, TRealPoint& Cm, TRealPoint& C2,
                               TRealPoint& J1, TRealPoint& J2, TRealPoint& E);
// Second pass, default: the middle centre placed exactly between both ends.
bool CornerTwoArcsPts(TRealPoint A, TRealPoint V, TRealPoint B, double R1, double Rm, double R2, double a1,
                      double a2, bool side, TRealPoint& C1, TRealPoint& Cm, TRealPoint& C2, TRealPoint& J1,
                      TRealPoint& J2);
// Second pass, type 3: one arc at tangent distance t; R may be recomputed.
bool CornerSingleArcPts(TRealPoint A, TRealPoint V, TRealPoint B, double t, bool side, double& R, TRealPoint& C,
                        TRealPoint& T1, double& start, double& end);
// Second pass, type 5.
bool CornerArcWithTaperPts(TRealPoint A, TRealPoint V, TRealPoint B, double R, double t, double R2, double a,
                           bool side, TRealPoint& C, TRealPoint& C2, TRealPoint& T, TRealPoint& J);

// Type 4: clothoid A1, arc R, clothoid A2; A and B are where the clothoids
// leave the legs. C is the centre the second leg gives; true when the first
// leg gives the same centre within 1e-5 m (the corner closes).
bool CornerKlothArcsXY(TRealPoint A, TRealPoint V, TRealPoint B, double R, double A1, double A2, bool side,
                       TRealPoint& C, TRealPoint& J1, TRealPoint& J2, double& start, double& end);
// Type 4, second pass: R limited to the legs, then up to 30 refinements of
// the clothoid lengths until both legs give the same centre. A1 and A2 come
// back refined; J1 and J2 lie on the final circle where the refined
// clothoids end. Where the refinements do not bring the centres within
// 1 cm, a bracketed solve over the first clothoid's length takes their
// place (the root nearest the given A1); false when no clothoids close
// the corner, the values then being the refinements' last.
bool CornerKlothArcs(TRealPoint A, TRealPoint V, TRealPoint B, double& R, double& A1, double& A2, bool side,
                     TRealPoint& C, TRealPoint& J1, TRealPoint& J2, double& start, double& end);

}  // namespace vialtro

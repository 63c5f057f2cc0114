// TIntersection: the corner elements of every quarter of one road line from
// its tangent points and radii, and the mark points on the deck-edge corners.
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/junction_corners.h"
#include "geometry/plane_geometry.h"
#include "road/plan_junctions.h"

#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

// Turns the tangent points, radii and angles of active quarters into arc centres, junction points
// and bearings, and then finds a mark point for a corner from them. The two solvers choose a
// construction by QuarterType, let it fill local variables and copy those into the TQuarterRec
// only on success, so a failed corner keeps its former centres and junctions. Further bearings are
// then derived from whatever the record holds. The mark point search reads centres, radii and
// bearings back from RKat or ROdo, so that record has to be solved first. Options, indexed 1 to 4
// by quarter, is shared by these steps.
bool Finite(TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi); }

// The simple arc of radius r from a to b; false when no such arc exists
// (the outputs then keep their values).
bool SimpleArc(TRealPoint a, TRealPoint b, double r, bool side, TRealPoint& C, double& A1, double& A2)
{
    // The negated comparison also rejects a NaN radius, which a test for r <= 0 would let through.
    if (!(r > 0) || !Finite(a) || !Finite(b))
        return false;
    // Locals receive the result, and the reference outputs are assigned only after the centre has
    // proved finite. Callers can therefore pass record fields directly.
    TRealPoint c;
    double s = 0, e = 0;
    if (!ArcCenterFrom2Points(a, b, r, side, c, s, e) || !Finite(c))
        return false;
    C = c;
    A1 = s;
    A2 = e;
    return true;
}

}  // namespace

// Returns false if any attempted corner failed. A failing quarter is reported and made inactive in
// Options, so CalculateMarkPoints passes over it afterwards. Inactive quarters do not touch
// Result, so a line with none active returns true. The tangent points and the radii that belong to
// the chosen type must be in R before the call: R.R for single-radius corners, R1 to R4 for
// compound ones.
bool TIntersection::SolveCorners(TQuarterRec& R, int Code)
{
    bool Result = true;
    const auto warn = [&](int q) {
        SaveMessage(3, TranslateTextFmt("Γραμμή %s: Η συναρμογή στο τεταρτημόριο %d δεν κλείνει.",
                                        {LineLabel(Code), q}));
    };
    for (int q = 1; q <= 4; ++q) {
        const TIntersectionOptions& o = Options[q];
        if (!o.Active)
            continue;
        // True for quarters 1 and 4, false for 2 and 3. The flag goes into the constructions and
        // also decides below whether the settings of the two corner ends are exchanged, so both
        // uses must keep the same split.
        const bool side = q == 1 || q == 4;
        // Without a right turn the corner is a plain arc, whatever QuarterType says.
        if (o.QuarterType == RasSimple || !o.RightTurn) {
            // Built even after an earlier failure: it costs nothing and has
            // no later quarters to spoil.
            if (!SimpleArc(R.Main[q], R.Sec[q], R.R[q], side, R.Center[q], R.A1[q], R.A2[q])) {
                warn(q);
                Result = false;
                Options[q].Active = false;
            }
            continue;
        }
        // A corner that cannot be built leaves the quarter: its record
        // still holds an earlier corner, which must not be drawn.
        const auto run = [&](auto&& construction) {
            // Result covers the whole line, not one quarter. After a failure, later quarters that
            // go through run are not attempted, raise no message and keep both their record and
            // their Active flag.
            if (!Result)
                return;
            if (!construction()) {
                Result = false;
                warn(q);
                Options[q].Active = false;
            }
        };
        const auto always = [&](auto&& construction) {
            if (!construction()) {
                warn(q);
                Result = false;
                Options[q].Active = false;
            }
        };
        switch (o.QuarterType) {
            case Taper: {
                // The options are stored per end, and the ends change places in quarters 1 and 4.
                // With TaperLT1 = 10 and TaperLT2 = 20, quarter 1 passes m1 = 20 and m2 = 10,
                // while quarter 2 passes 10 and 20.
                double m1 = o.TaperLT1, m2 = o.TaperLT2;
                if (side)
                    std::swap(m1, m2);
                run([&] {
                    TRealPoint C, J1, J2;
                    double s = 0, e = 0;
                    if (!CornerArcWithTwoTapers(R.Main[q], R.Kor[q], R.Sec[q], R.R[q], R.Param1[q], R.Param2[q], m1,
                                                m2, side, C, J1, J2, s, e) ||
                        !Finite(C) || !Finite(J1) || !Finite(J2))
                        return false;
                    // Main2 and Sec2 take the two junctions, which CalcCornerMarkPoint later uses
                    // as the ends of the middle element.
                    R.Center[q] = C;
                    R.Main2[q] = J1;
                    R.Sec2[q] = J2;
                    R.A1[q] = s;
                    R.A2[q] = e;
                    return true;
                });
                break;
            }
            case Cloth:
                // Built even after an earlier failure; a clothoid corner
                // that does not close would be drawn from the values of an
                // earlier calculation: it fails.
                always([&] {
                    TRealPoint C, J1, J2;
                    double s = 0, e = 0;
                    if (!CornerKlothArcsXY(R.Main[q], R.Kor[q], R.Sec[q], R.R[q], R.Param1[q], R.Param2[q], side, C,
                                           J1, J2, s, e))
                        return false;
                    R.Center[q] = C;
                    R.Main2[q] = J1;
                    R.Sec2[q] = J2;
                    R.A1[q] = s;
                    R.A2[q] = e;
                    return true;
                });
                break;
            case Taper2:
                run([&] {
                    const double a = CornerArcAngle(R.R1[q], R.R2[q], o.Taper2Offset2);
                    TRealPoint C1, C2, T, J;
                    double dir = 0;
                    if (!CornerArcWithTaper(R.Main[q], R.Kor[q], R.Sec[q], R.R1[q], R.Param1[q], o.Taper2LT, R.R2[q],
                                            a, side, C1, C2, T, J, dir) ||
                        !Finite(C1) || !Finite(C2) || !Finite(T) || !Finite(J))
                        return false;
                    R.Center1[q] = C1;
                    R.Center2[q] = C2;
                    R.Main2[q] = T;
                    R.Sec2[q] = J;
                    R.A1[q] = dir;
                    return true;
                });
                // These bearings stand outside run, so they are computed even when the
                // construction failed or was skipped, and then describe the centres and points
                // already in the record. They must follow run, because a successful construction
                // replaces those points.
                R.A11[q] = PointBearing(R.Center1[q], R.Main[q]);
                R.A12[q] = PointBearing(R.Center1[q], R.Main2[q]);
                R.A23[q] = PointBearing(R.Center1[q], R.Sec2[q]);
                R.A33[q] = PointBearing(R.Center2[q], R.Sec[q]);
                break;
            case Ras4: {
                double t1 = o.Ras4RadiusAngle1, t3 = o.Ras4RadiusAngle3;
                if (side)
                    std::swap(t1, t3);
                // The conditional applies to the whole || expression: the fourth angle counts if
                // either R4 or TapLength is positive, and is 0 when neither is.
                const double t4 = R.R4[q] > 0 || R.TapLength[q] > 0 ? o.Ras4RadiusAngle4 : 0;
                run([&] {
                    TRealPoint C1, C2, C3, C4, J1, J2, E, J3;
                    if (!CornerThreeArcs(R.Main[q], R.Kor[q], R.Sec[q], R.R1[q], R.R2[q], R.R3[q], R.R4[q], t1, t3,
                                         t4, R.TapLength[q], side, C1, C2, C3, C4, J1, J2, E, J3) ||
                        !Finite(C1) || !Finite(C2) || !Finite(C3) || !Finite(J1) || !Finite(J2) || !Finite(J3))
                        return false;
                    R.Center1[q] = C1;
                    R.Center2[q] = C2;
                    R.Center3[q] = C3;
                    R.Center4[q] = C4;
                    R.Main2[q] = J1;
                    R.Sec2[q] = J2;
                    R.Sec3T[q] = E;
                    R.Sec3[q] = J3;
                    return true;
                });
                R.A11[q] = PointBearing(R.Center1[q], R.Main[q]);
                R.A12[q] = PointBearing(R.Center2[q], R.Main2[q]);
                R.A23[q] = PointBearing(R.Center2[q], R.Sec2[q]);
                // The third arc ends at Sec3T, so A33 is measured there. CalcCornerMarkPoint uses
                // it both as the end of arc 3 and as the start of arc 4.
                R.A33[q] = PointBearing(R.Center3[q], R.Sec3T[q]);
                R.A34[q] = PointBearing(R.Center4[q], R.Sec[q]);
                break;
            }
            case Taper3: {
                double t1 = o.Taper3Angle1, t3 = o.Taper3Angle3;
                if (side)
                    std::swap(t1, t3);
                // Converts a taper ratio of 1 in Taper3LT to an angle in degrees: a ratio of 1 in
                // 10 gives atan(0.1), about 5.71 degrees.
                const double tau = std::atan(1 / o.Taper3LT) * DegPerRad;
                run([&] {
                    TRealPoint C1, C2, C3, J1, J2, E;
                    if (!CornerTwoRadiiThreeAngles(R.Main[q], R.Kor[q], R.Sec[q], R.R1[q], R.R2[q], R.R3[q], t1, t3,
                                                   tau, side, C1, C2, C3, J1, J2, E) ||
                        !Finite(C1) || !Finite(C2) || !Finite(C3) || !Finite(J1) || !Finite(J2) || !Finite(E))
                        return false;
                    R.Center1[q] = C1;
                    R.Center2[q] = C2;
                    R.Center3[q] = C3;
                    R.Main2[q] = J1;
                    R.Sec2[q] = J2;
                    // For this type the end of the third arc is kept in Sec3, and A33 is measured
                    // to it; Ras4 keeps the corresponding point in Sec3T.
                    R.Sec3[q] = E;
                    return true;
                });
                R.A11[q] = PointBearing(R.Center1[q], R.Main[q]);
                R.A12[q] = PointBearing(R.Center2[q], R.Main2[q]);
                R.A23[q] = PointBearing(R.Center2[q], R.Sec2[q]);
                R.A33[q] = PointBearing(R.Center3[q], R.Sec3[q]);
                break;
            }
            default: {
                double t1 = 0, t3 = 0;
                if (o.QuarterType == Aashto3) {
                    // The offsets are exchanged before the angles are computed, not the angles
                    // afterwards. Each angle depends on the radius at its own end, R1 for t1 and
                    // R3 for t3, so swapping finished angles would pair them with the wrong
                    // radius.
                    const double first = side ? o.AashtoOffset2 : o.AashtoOffset1;
                    const double last = side ? o.AashtoOffset1 : o.AashtoOffset2;
                    t1 = CornerArcAngle(R.R2[q], R.R1[q], first);
                    t3 = CornerArcAngle(R.R2[q], R.R3[q], last);
                } else {
                    t1 = o.RasRadiusAngle1;
                    t3 = o.RasRadiusAngle3;
                    if (side)
                        std::swap(t1, t3);
                }
                run([&] {
                    TRealPoint C1, C2, C3, J1, J2;
                    // The angles may come from CornerArcAngle, so they are checked before the
                    // construction uses them; a non-finite one counts as a corner that does not
                    // close.
                    if (!std::isfinite(t1) || !std::isfinite(t3) ||
                        !CornerTwoArcs(R.Main[q], R.Kor[q], R.Sec[q], R.R1[q], R.R2[q], R.R3[q], t1, t3, side, C1, C2,
                                       C3, J1, J2) ||
                        !Finite(C1) || !Finite(C2) || !Finite(C3) || !Finite(J1) || !Finite(J2))
                        return false;
                    R.Center1[q] = C1;
                    R.Center2[q] = C2;
                    R.Center3[q] = C3;
                    R.Main2[q] = J1;
                    R.Sec2[q] = J2;
                    return true;
                });
                R.A11[q] = PointBearing(R.Center1[q], R.Main[q]);
                R.A12[q] = PointBearing(R.Center2[q], R.Main2[q]);
                R.A23[q] = PointBearing(R.Center2[q], R.Sec2[q]);
                R.A33[q] = PointBearing(R.Center3[q], R.Sec[q]);
                break;
            }
        }
    }
    return Result;
}

// Works like SolveCorners but also requires RValid, and leaves corners that are not its own to
// geometry already in the record. A failure is reported and returned, while Options[q].Active is
// not changed here.
bool TIntersection::SolveAccessCorners(TQuarterRec& R, int Code)
{
    bool Result = true;
    const auto warn = [&](int q) {
        SaveMessage(3, TranslateTextFmt("Γραμμή %s: Η συναρμογή στο τεταρτημόριο %d δεν κλείνει.",
                                        {LineLabel(Code), q}));
    };
    const int ac = std::abs(Code);
    for (int q = 1; q <= 4; ++q) {
        const TIntersectionOptions& o = Options[q];
        if (!o.Active || !R.RValid[q])
            continue;
        const bool side = q == 1 || q == 4;
        const bool normal = isNormalOrder(q);
        const bool corner = ConnectedAndCorner(q);
        // False for connected corners and for code 240. Their Taper and Cloth centres and
        // junctions are taken as they stand in R, so they must have been filled before this call.
        const bool own = !corner && Code != 240;
        const auto run = [&](auto&& construction) {
            // For a corner that is not own this does nothing and leaves Result alone; the bearings
            // after the switch cases are still refreshed.
            if (!Result || !own)
                return;
            if (!construction()) {
                Result = false;
                warn(q);
            }
        };
        const auto always = [&](auto&& construction) {
            if (!construction()) {
                warn(q);
                Result = false;
            }
        };
        // The bearings of the central arc's ends for a corner the ring
        // fitting built.
        const auto ringBearings = [&] {
            // Order matters to users of A1 and A2, so they are exchanged when the quarter is not
            // in normal order. If Main2 lies at bearing 30 and Sec2 at 120, a normal quarter gets
            // A1 = 30 and A2 = 120, any other gets 120 and 30.
            R.A1[q] = PointBearing(R.Center[q], R.Main2[q]);
            R.A2[q] = PointBearing(R.Center[q], R.Sec2[q]);
            if (!normal)
                std::swap(R.A1[q], R.A2[q]);
        };
        if (o.QuarterType == RasSimple || !o.RightTurn) {
            // For these codes a connected corner is built from Sec to Main, so the start and end
            // angles stored in A1 and A2 follow that direction too.
            const bool reversed = corner && (ac == 51 || ac == 101 || ac == 245);
            const TRealPoint a = reversed ? R.Sec[q] : R.Main[q], b = reversed ? R.Main[q] : R.Sec[q];
            if (!SimpleArc(a, b, R.R[q], side, R.Center[q], R.A1[q], R.A2[q])) {
                warn(q);
                Result = false;
            }
            // Measured from the centre in the record, which is the previous one if SimpleArc
            // failed. The first bearing goes to MainOrig, not to the tangent point Main used for
            // the arc.
            R.A11[q] = PointBearing(R.Center[q], R.MainOrig[q]);
            R.A12[q] = PointBearing(R.Center[q], R.Sec[q]);
            continue;
        }
        switch (o.QuarterType) {
            case Taper:
                if (own)
                    run([&] {
                        // A working copy of the radius goes into the construction and is written
                        // back only with a finite result, so a failure cannot alter R.R.
                        double r = R.R[q], s = 0, e = 0;
                        TRealPoint C, T1;
                        if (!CornerSingleArcPts(R.Main[q], R.Kor[q], R.Sec[q], R.Param1[q], normal, r, C, T1, s, e) ||
                            !Finite(C) || !Finite(T1) || !std::isfinite(r))
                            return false;
                        R.Center[q] = C;
                        R.Main2[q] = T1;
                        R.A1[q] = s;
                        R.A2[q] = e;
                        R.R[q] = r;
                        return true;
                    });
                else
                    ringBearings();
                R.A11[q] = PointBearing(R.Center[q], R.Main2Orig[q]);
                R.A12[q] = PointBearing(R.Center[q], R.Sec[q]);
                break;
            case Cloth:
                if (own)
                    always([&] {
                        double r = R.R[q];
                        // Clothoid parameter from length and radius, A = sqrt(L * R): a Param1 of
                        // 40 with r = 90 gives 60.
                        double a1 = std::sqrt(R.Param1[q] * r);
                        // A positive TapLength lengthens the second clothoid before its parameter
                        // is taken. With Param2 = 40, TapLength = 22.5 and r = 90 this gives
                        // sqrt(62.5 * 90) = 75 instead of 60.
                        double a2 = R.TapLength[q] > 0 ? std::sqrt((R.Param2[q] + R.TapLength[q]) * r)
                                                       : std::sqrt(R.Param2[q] * r);
                        TRealPoint C, J1, J2;
                        double s = 0, e = 0;
                        if (!CornerKlothArcs(R.Main[q], R.Kor[q], R.Sec3T[q], r, a1, a2, side, C, J1, J2, s, e))
                            return false;
                        R.Center[q] = C;
                        R.Main2[q] = J1;
                        R.Sec2[q] = J2;
                        R.A1[q] = s;
                        R.A2[q] = e;
                        return true;
                    });
                else
                    ringBearings();
                R.A11[q] = PointBearing(R.Center[q], R.Main2Orig[q]);
                R.A12[q] = PointBearing(R.Center[q], R.Sec2[q]);
                break;
            case Taper2:
                run([&] {
                    TRealPoint C1, C2, T, J;
                    // Offset over radius is an angle in radians, converted to degrees: 2 / 50 =
                    // 0.04 rad, about 2.29 degrees. The guard avoids dividing by a zero R2 and
                    // passes 0 instead.
                    const double a = R.R2[q] > 0 ? o.Taper2Offset2 / R.R2[q] * DegPerRad : 0;
                    if (!CornerArcWithTaperPts(R.Main[q], R.Kor[q], R.Sec[q], R.R1[q], o.Taper2LT, R.R2[q], a, normal,
                                               C1, C2, T, J) ||
                        !Finite(C1) || !Finite(C2) || !Finite(T) || !Finite(J))
                        return false;
                    R.Center1[q] = C1;
                    R.Center2[q] = C2;
                    R.Main2[q] = T;
                    R.Sec2[q] = J;
                    return true;
                });
                R.A11[q] = PointBearing(R.Center1[q], R.Main[q]);
                R.A12[q] = PointBearing(R.Center1[q], R.Main2[q]);
                // A1 and A2 hold the bearings to the Orig points, next to A11 and A12 for the
                // points used in the construction, so neither pair overwrites the other.
                R.A1[q] = PointBearing(R.Center1[q], R.MainOrig[q]);
                R.A2[q] = PointBearing(R.Center1[q], R.Main2Orig[q]);
                R.A23b[q] = PointBearing(R.Center2[q], R.Sec3[q]);
                R.A23[q] = PointBearing(R.Center2[q], R.Sec2[q]);
                R.A33[q] = PointBearing(R.Center2[q], R.Sec[q]);
                break;
            // The remaining types share this construction, including Ras3, Aashto3, Ras4 and
            // Taper3. It takes Param1 and Param2 from the record, not angles or offsets from
            // Options, so both must be set beforehand.
            default:
                run([&] {
                    TRealPoint C1, C2, C3, J1, J2;
                    if (!CornerTwoArcsPts(R.Main[q], R.Kor[q], R.Sec[q], R.R1[q], R.R2[q], R.R3[q], R.Param1[q],
                                          R.Param2[q], normal, C1, C2, C3, J1, J2) ||
                        !Finite(C1) || !Finite(C2) || !Finite(C3) || !Finite(J1) || !Finite(J2))
                        return false;
                    R.Center1[q] = C1;
                    R.Center2[q] = C2;
                    R.Center3[q] = C3;
                    R.Main2[q] = J1;
                    R.Sec2[q] = J2;
                    return true;
                });
                R.A11[q] = PointBearing(R.Center1[q], R.Main[q]);
                R.A12[q] = PointBearing(R.Center2[q], R.Main2[q]);
                // When Main and Main2 practically coincide the first arc has no length. Equal
                // bearings give it a zero sweep; otherwise small differences between the two
                // centres could leave a spurious one.
                if (PointDistance(R.Main[q], R.Main2[q]) < 0.01)
                    R.A11[q] = R.A12[q];
                R.A1[q] = PointBearing(R.Center1[q], R.MainOrig[q]);
                R.A2[q] = PointBearing(R.Center2[q], R.Main2Orig[q]);
                R.A23b[q] = PointBearing(R.Center3[q], R.Sec3[q]);
                R.A23[q] = PointBearing(R.Center3[q], R.Sec2[q]);
                R.A33[q] = PointBearing(R.Center3[q], R.Sec[q]);
                break;
        }
    }
    return Result;
}

// Uses the deck-edge record RKat throughout, so its corners must be solved first. Inactive
// quarters keep their previous MarkPoint.
void TIntersection::CalculateMarkPoints()
{
    for (int q = 1; q <= 4; ++q) {
        if (!Options[q].Active)
            continue;
        TRealPoint C;
        // The search runs from the crossing point P towards this centre, so both must come from
        // the same record. Sel = 3 below makes CalcCornerMarkPoint read RKat as well.
        CornerCenterInRec(C, q, RKat);
        const TRealPoint P = RKat.Cross[q];
        double Dist = -1;
        TRealPoint M;
        if (CalcCornerMarkPoint(P, C, 3, q, Dist, M))
            Options[q].MarkPoint = M;
        else
            Options[q].MarkPoint = PointOnLineAtDist(1, CornerMainRadius(q), C, P);
    }
}

// Sends a line from P through C and intersects it with every element of the corner, first with its
// chord and then, where there is one, with its arc. Dist carries the best distance so far, and a
// negative value means nothing has been found yet.
bool TIntersection::CalcCornerMarkPoint(TRealPoint P, TRealPoint C, int Sel, int Quarter, double& Dist,
                                        TRealPoint& MarkPoint) const
{
    // Set before any return, so a call that finds nothing, or is given a bad quarter or point,
    // leaves {0, 0} and -1.
    MarkPoint = {0, 0};
    Dist = -1;
    const TQuarterRec& Rec = std::abs(Sel) == 2 ? ROdo : RKat;
    const int q = Quarter;
    if (q < 1 || q > 4 || !Finite(P) || !Finite(C))
        return false;
    // The line stops 200 units from P, so crossings farther away are not found.
    const TRealPoint Q = PolarPoint(P, 200, PointBearing(P, C));
    const int type = Options[q].QuarterType;
    std::vector<TRealPoint> pts;
    // Consecutive points bound one element each, so the order must match the arc table below. Ras4
    // has six points and five elements; the other compound types have four points and three.
    if (type == RasSimple)
        pts = {Rec.Main[q], Rec.Sec[q]};
    else if (type == Ras4)
        pts = {Rec.Main[q], Rec.Main2[q], Rec.Sec2[q], Rec.Sec3T[q], Rec.Sec3[q], Rec.Sec[q]};
    else
        pts = {Rec.Main[q], Rec.Main2[q], Rec.Sec2[q], Rec.Sec[q]};
    // Affects arc crossings only: for a connected corner the one farthest from P wins, otherwise
    // the nearest. Chord crossings always compete by the smaller distance.
    const bool farthest = ConnectedAndCorner(q);
    // The quarters where side is false in the solvers. Their arc bearings are handed over in
    // reverse order below.
    const bool swapped = q == 2 || q == 3;
    struct TArc {
        TRealPoint C;
        double R, A1, A2;
        bool Full;
    };
    for (size_t i = 1; i < pts.size(); ++i) {
        TRealPoint X;
        bool on1 = false, on2 = false;
        // Both flags are required, so the crossing must lie on the line from P as well as on the
        // chord, not on an extension of either.
        if (SegmentsIntersection(P, Q, pts[i - 1], pts[i], X, on1, on2) && on1 && on2 && Finite(X)) {
            const double d = PointDistance(P, X);
            if (Dist < 0 || d < Dist) {
                MarkPoint = X;
                Dist = d;
            }
        }
        const int e = static_cast<int>(i);  // the element of segment i
        TArc arc{};
        bool has = false;
        switch (type) {
            // With Full set the whole circle is tested and the two zero angles are never read.
            case RasSimple: arc = {Rec.Center[q], Rec.R[q], 0, 0, true}; has = true; break;
            case Ras3: case Aashto3: case Ras4: case Taper3:
                // Neighbouring arcs share a bearing, as A12 closes arc 1 and opens arc 2. This
                // works because at a tangent junction with both centres on the same side, the
                // junction has the same bearing from either centre.
                if (e == 1) arc = {Rec.Center1[q], Rec.R1[q], Rec.A11[q], Rec.A12[q], false};
                else if (e == 2) arc = {Rec.Center2[q], Rec.R2[q], Rec.A12[q], Rec.A23[q], false};
                else if (e == 3) arc = {Rec.Center3[q], Rec.R3[q], Rec.A23[q], Rec.A33[q], false};
                else if (e == 4) arc = {Rec.Center4[q], Rec.R4[q], Rec.A33[q], Rec.A34[q], false};
                has = e <= 4;
                break;
            case Taper: case Cloth:
                // Only the middle element is circular here; the first and third are represented by
                // their chords.
                if (e == 2) {
                    arc = {Rec.Center[q], Rec.R[q], 0, 0, true};
                    has = true;
                }
                break;
            case Taper2:
                // The first element is the straight taper, so the arc with Center1 belongs to
                // element 2 and that with Center2 to element 3.
                if (e == 2) {
                    arc = {Rec.Center1[q], Rec.R1[q], Rec.A12[q], Rec.A23[q], false};
                    has = true;
                } else if (e == 3) {
                    arc = {Rec.Center2[q], Rec.R2[q], Rec.A23[q], Rec.A33[q], false};
                    has = true;
                }
                break;
            default: break;
        }
        // Skips elements without an arc, such as the fifth of Ras4, and arcs whose radius is zero,
        // negative or NaN.
        if (!has || !(arc.R > 0) || !Finite(arc.C))
            continue;
        TRealPoint Y;
        int n = 0;
        if (arc.Full)
            n = LineCircleCross(P, Q, arc.C, arc.R, Y);
        else if (swapped)
            n = LineArcCross(P, Q, arc.C, arc.R, arc.A2, arc.A1, Y);
        else
            n = LineArcCross(P, Q, arc.C, arc.R, arc.A1, arc.A2, Y);
        if (n <= 0 || !Finite(Y))
            continue;
        const double d = PointDistance(P, Y);
        // For a right-angled simple corner with P = (0, 0), C = (10, 10) and radius 10, the chord
        // is met at (5, 5), distance 7.07. The circle point between P and C is 14.14 - 10 = 4.14
        // away, so by the nearest rule it replaces the chord point.
        if (Dist < 0 || (farthest ? d > Dist : d < Dist)) {
            MarkPoint = Y;
            Dist = d;
        }
    }
    // A crossing exactly at P has distance 0 and counts as not found, so CalculateMarkPoints then
    // uses its fallback point.
    return Dist > 0;
}

}  // namespace vialtro

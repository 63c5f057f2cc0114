// TIntersection: the corners of an access against a roundabout ring. The
// corner of a line is fitted between the ring's line and the secondary
// road's line; a corner against the ring's edge is trimmed where it crosses
// the ring's line and collapses onto the crossing when it cannot be fitted.
#include "core/beep.h"
#include "core/translate.h"
#include "geometry/circle_geometry.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "road/par_line.h"
#include "road/plan_crossings.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

namespace {

// Marks a missing result. It is compared for equality, so it has to be passed on unchanged and
// never calculated with.
constexpr double NoValue = -98765;

bool Finite(TRealPoint p) { return std::isfinite(p.xi) && std::isfinite(p.yi); }

// The width of a road's line at a station; 0 when there is none.
double LineWidth(const TRoad* road, int id, double x)
{
    const TParLine* line = road ? road->ParLineByID(id) : nullptr;
    if (!line)
        return 0;
    const double w = line->GetWidthAtXth(x);
    // A missing width becomes 0 so that the offset worked out in CalcRingCorner stays finite. The
    // sign is kept; the caller takes the absolute value.
    return w == NoValue || !std::isfinite(w) ? 0 : w;
}

// An arc from p1 to p2 of radius r, counter-clockwise when ccw.
struct TRingArc {
    // C, Start and End mean something only when Ok is true, whereas R is filled in either way.
    TRealPoint C;
    double R = 0, Start = 0, End = 0;
    bool Ok = false;
};
TRingArc ArcOf(TRealPoint p1, TRealPoint p2, double r, bool ccw)
{
    TRingArc a;
    a.R = r;
    // The tests run from left to right, so a radius of 0 or below, a NaN or a point that is not
    // finite never reaches the solver.
    a.Ok = r > 0 && Finite(p1) && Finite(p2) && ArcCenterFrom2Points(p1, p2, r, ccw, a.C, a.Start, a.End) &&
           Finite(a.C);
    return a;
}

}  // namespace

bool TIntersection::PointInRoundabout(int ParId, TRealPoint KPoint, double Margin) const
{
    TRealPoint P;
    return PointInRoundabout(ParId, KPoint, P, Margin);
}

bool TIntersection::PointInRoundabout(int ParId, TRealPoint KPoint, TRealPoint& ProjPoint, double Margin) const
{
    TRoad* ring = MainRoad();
    if (!ring || !Finite(KPoint) || !std::isfinite(Margin))
        return false;
    // Selects the side of the ring's lines by the direction of the closed road. The sign of ParId
    // is dropped, so callers may pass either.
    const int s = ring->IsClosedRoadImperial() ? 1 : -1;
    int code = std::abs(ParId);
    if (code == 240)
        code = 245;
    // 240 is looked up as 245, and a ring without that line falls back to 51.
    if (code == 245 && !ring->ParLineByID(-s * 245))
        code = 51;
    const TParLine* line = ring->ParLineByID(-s * code);
    if (!line)
        return false;
    double a = 0;
    // The station is returned, and the signed distance from the axis comes back in a.
    const double X = ring->KmPosOfPoint(KPoint, a);
    if (X == NoValue || !std::isfinite(X))
        return false;
    double w = 0;
    if (!line->GetWidthXYAtXth(X, w, ProjPoint) || w == NoValue || !std::isfinite(w))
        return false;
    // The projected point moves away from the axis by Margin: a width of -6 with a margin of 2
    // gives -8.
    if (Margin != 0) {
        int koryfi = 0;
        ring->PointPerpToAxis(X, w + (w < 0 ? -1 : 1) * Margin, ProjPoint, koryfi);
    }
    // A point across the axis from the line counts as inside at any distance. On the line's own
    // side, with width 6 and no margin, 5 is inside while 6, on the line itself, is not.
    return a * w <= 0 || std::abs(w) + Margin > std::abs(a);
}

bool TIntersection::CalcRingCorner(int Quarter, int Code, TQuarterRec& Rec, const TIntersectionOptions& Opts)
{
    const int Q = Quarter;
    TRoad* main = MainRoad();
    TRoad* sec = SecRoad();
    if (!main || !sec || Q < 1 || Q > 4)
        return false;
    // Code may become 51 further down; the message and the final test need the line the caller
    // asked for.
    const int entered = Code;
    const int pM = QuarterSign(Q), pS = SecRoadSign(Q);
    const int sM = Q == 3 || Q == 4 ? 1 : -1, sS = SecRoadXthSign(Q);
    const int type = Opts.QuarterType;

    // The locals start from the record and go back to it in writeCorner, so trimming can move them
    // while the record keeps its values. Kor starts from Cross, not from the record's Kor.
    TRealPoint Main = Rec.Main[Q], Main2 = Rec.Main2[Q], Kor = Rec.Cross[Q], Sec = Rec.Sec[Q],
               Sec2 = Rec.Sec2[Q], Sec3T = Rec.Sec3T[Q];
    TRealPoint MainOrig, Main2Orig, Sec3;
    double TapLength = Rec.TapLength[Q];
    double r4 = NoValue, a34 = NoValue;
    TRealPoint C = Rec.Center[Q], C1 = Rec.Center1[Q], C2 = Rec.Center2[Q], C3 = Rec.Center3[Q];
    bool ok = false;
    const bool special = Code == 240 || (ConnectedAndCorner(Q) && (Code == 51 || Code == 101 || Code == 245));

    // The solver's corner written into the record as it stands.
    const auto writeCorner = [&]() {
        Rec.Main[Q] = Main;
        Rec.Main2[Q] = Main2;
        Rec.Sec[Q] = Sec;
        Rec.Sec2[Q] = Sec2;
        Rec.Sec3T[Q] = Sec3T;
        Rec.Kor[Q] = Kor;
        Rec.TapLength[Q] = TapLength;
        Rec.MainOrig[Q] = MainOrig;
        Rec.Main2Orig[Q] = Main2Orig;
        Rec.Sec3[Q] = Sec3;
    };

    if (!special) {
        ok = CalcK1toK3ofCurve(main, sec, Code, Code, pM, pS, sM, sS, Q, 0, Opts, Main, Main2, Kor, Sec, Sec2, Sec3T,
                               TapLength);
        // Nothing is trimmed here, but FillParamsInto reads the untrimmed points on every access,
        // so they have to be filled too.
        MainOrig = Main;
        Main2Orig = Main2;
        Sec3 = Sec2;
    } else {
        double Offset = Opts.RoundaboutInnerOffset;
        int CodeAdj = Code;
        if (Code == 101 || Code == 245) {
            if (Code == 101 || (Code == 245 && !main->ParLineByID(-pM * 245)))
                CodeAdj = 51;
            // The station is kept 2 away from both ends of the road. The inner max stops the upper
            // bound from falling below the lower one, which std::clamp does not allow: a road of
            // length 3 gives 2.
            const double X = std::clamp(SecXth, 2.0, std::max(2.0, sec->EndXth() - 2));
            const int id1 = Code == 245 && !sec->ParLineByID(pS * 245) ? pS * 51 : pS * Code;
            const double w1 = LineWidth(sec, id1, X);
            if (CodeAdj == 245 && !sec->ParLineByID(pS * 245))
                CodeAdj = 51;
            const double w2 = LineWidth(sec, pS * CodeAdj, X);
            // The offset grows by the difference of the two line widths on the secondary road: 4.5
            // for the asked line and 3.5 for the replacement lower it by 1. If both fall back to
            // 51, the difference is 0.
            Offset += std::abs(w2) - std::abs(w1);
        }
        TapLength = 0;
        ok = CalcK1toK3ofCurve(main, sec, Code, CodeAdj, pM, pS, sM, sS, Q, Offset, Opts, Main, Main2, Kor, Sec, Sec2,
                               Sec3T, TapLength);
        // Copied before the trimming moves Main, Main2 and Sec2; the drawing below and
        // FillParamsInto rely on these.
        MainOrig = Main;
        Main2Orig = Main2;
        Sec3 = Sec2;
        if (Code == 245 && !main->ParLineByID(pM * 245))
            Code = 51;
        // A corner whose end on the secondary road lies inside the ring's line counts as not
        // fitted.
        if (PointInRoundabout(Code, Sec, 0))
            ok = false;
        // Frozen before the trimming. Only a corner that fails up to here collapses onto the
        // crossing and still returns true; a failure while trimming leaves ok false and goes to
        // the message at the end.
        const bool fail = !ok;
        int Cr = Code;
        bool CCW = Q == 2 || Q == 3;
        if (Code == 240) {
            Cr = 245;
            CCW = !CCW;
        }
        if (Cr == 245 && !main->ParLineByID(pM * 245))
            Cr = 51;
        const TParLine* ringLine = main->ParLineByID(pM * Cr);
        const auto inside = [&](TRealPoint p) { return PointInRoundabout(Cr, p, 0); };
        if (ok && !ringLine)
            ok = false;

        if (ok) {
            // Trimming where the corner crosses the ring's line.
            TIsland* island = IslandList.empty() ? nullptr : IslandList.front().get();
            const double R = type == Taper2 ? Rec.R1[Q] : Rec.R[Q];
            const auto marker = [&](TRealPoint p, double r) {
                if (island)
                    island->AddArc(p, r, 0, 360, true);
            };
            if (type == Taper) {
                marker(Main2, 0.1);
                marker(Main2, 0.2);
            } else if (type == Cloth || type == Taper2 || (Code == 240 && type != RasSimple)) {
                marker(Main2, 0.1);
                marker(Main2, 0.2);
                marker(Sec2, 0.1);
                marker(Sec2, 0.2);
                marker(Sec, 0.1);
                marker(Sec, 0.15);
            }
            bool crossed = true;
            // The piece that carries the crossing, counted from the main road: 1 before Main2, 2
            // between Main2 and Sec2, 3 beyond Sec2.
            int element = 2;
            TRingArc cut;  // the arc of C, trimmed at the crossing
            TRealPoint X;
            // The crossing of the ring's line with an arc, a straight and a
            // clothoid of the corner.
            const auto crossArc = [&](const TRingArc& a) {
                if (!a.Ok)
                    return false;
                TRealPoint P;
                const double t = FindParlineCrossArc(ringLine, a.R, a.Start, a.End, a.C, P);
                if (t == NoValue || !std::isfinite(t) || !Finite(P))
                    return false;
                // X is written only on success, so a failed search leaves the earlier value alone;
                // the two helpers below do the same.
                X = P;
                return true;
            };
            const auto crossLine = [&](TRealPoint p1, TRealPoint p2) {
                TRealPoint P;
                const double t = FindParlineCrossLine(*ringLine, p1, p2, P);
                if (t == NoValue || !std::isfinite(t) || !Finite(P))
                    return false;
                X = P;
                return true;
            };
            const auto crossCloth = [&](bool leading, double& len) {
                // The search works on the shared parameters, which are filled from the record and
                // not from the locals. The length returned is measured along the clothoid.
                FillParams(Rec, Q, leading);
                TRealPoint P;
                const double l = FindParlineCrossCloth(*ringLine, *Params, P);
                if (l == NoValue || !std::isfinite(l) || !Finite(P))
                    return false;
                len = l;
                X = P;
                return true;
            };
            double elemR = R;
            if (type == Taper || type == Taper2) {
                if (type == Taper2) {
                    const TRingArc a1 = ArcOf(Main2, Sec2, Rec.R1[Q], CCW), a2 = ArcOf(Sec2, Sec, Rec.R2[Q], CCW);
                    C1 = a1.C;
                    C2 = a2.C;
                }
                cut = ArcOf(Main2, Sec2, R, CCW);
                C = cut.C;
                // The ends of the pieces are tested against the ring's line: both inside puts the
                // crossing on the last piece, only Main2 inside on the middle one, and otherwise
                // on the first.
                if (inside(Main2) && inside(Sec2)) {
                    cut = ArcOf(Sec2, Sec, Rec.R2[Q], CCW);
                    C = cut.C;
                    crossed = crossArc(cut);
                    if (crossed)
                        Sec2 = Main2 = Main = X;
                    element = 3;
                } else if (inside(Main2)) {
                    crossed = crossArc(cut);
                    if (crossed)
                        Main2 = Main = X;
                    element = 2;
                } else {
                    crossed = crossLine(Main, Main2);
                    if (crossed)
                        Main = X;
                    element = 1;
                }
            } else if (type == Cloth) {
                // crossCloth reads the record, so the solver's corner has to be there before the
                // search.
                writeCorner();
                cut = ArcOf(Main2, Sec2, R, CCW);
                if (inside(Main2) && inside(Sec2)) {
                    double len = 0;
                    // Not normal order selects the clothoid at the secondary road in
                    // FillParamsInto, normal order the one at the main road.
                    crossed = crossCloth(!isNormalOrder(Q), len);
                    if (crossed) {
                        // Becomes the length at which the secondary clothoid ends; r4 below is the
                        // length at which the main one starts.
                        a34 = len;
                        C = cut.C;
                        Sec2 = Main2 = Main = X;
                    }
                    element = 3;
                } else if (inside(Main2)) {
                    C = cut.C;
                    crossed = crossArc(cut);
                    if (crossed)
                        Main2 = Main = X;
                    element = 2;
                } else {
                    double len = 0;
                    crossed = crossCloth(isNormalOrder(Q), len);
                    if (crossed) {
                        r4 = len;
                        C = cut.C;
                        Main = X;
                    }
                    element = 1;
                }
            } else if (type == RasSimple) {
                // A single arc runs from Main to Sec, so no test of the inner points is needed and
                // the piece is 2.
                cut = ArcOf(Main, Sec, R, CCW);
                C = cut.C;
                crossed = crossArc(cut);
                if (crossed)
                    Main = X;
                element = 2;
            } else {
                const TRingArc a1 = ArcOf(Main, Main2, Rec.R1[Q], CCW), a2 = ArcOf(Main2, Sec2, Rec.R2[Q], CCW),
                               a3 = ArcOf(Sec2, Sec, Rec.R3[Q], CCW);
                C1 = a1.C;
                C2 = a2.C;
                C3 = a3.C;
                if (inside(Main2) && inside(Sec2)) {
                    cut = a3;
                    crossed = crossArc(cut);
                    if (crossed)
                        Sec2 = Main2 = Main = X;
                    // Keeps the radius of the arc that was cut, for the drawing further down.
                    elemR = Rec.R3[Q];
                    element = 3;
                } else if (inside(Main2)) {
                    cut = a2;
                    crossed = crossArc(cut);
                    if (crossed)
                        Main2 = Main = X;
                    elemR = Rec.R2[Q];
                    element = 2;
                } else {
                    cut = a1;
                    crossed = crossArc(cut);
                    if (crossed)
                        Main = X;
                    elemR = Rec.R1[Q];
                    element = 1;
                }
                C = cut.C;
            }
            if (!crossed) {
                Rec.RValid[Q] = false;
                ok = false;
            } else {
                // The trimmed arc runs from the crossing to its far end.
                TRingArc trimmed = cut;
                if (trimmed.Ok) {
                    // The main road's end of the arc is Start when the corner turns
                    // counter-clockwise and End otherwise, so that is the angle moved to the
                    // crossing.
                    if (CCW)
                        trimmed.Start = PointBearing(trimmed.C, X);
                    else
                        trimmed.End = PointBearing(trimmed.C, X);
                }
                TRealPoint E = Sec;
                if (type == Ras3 || type == Aashto3) {
                    if (island && elemR > 0 && trimmed.Ok)
                        island->AddArc(trimmed.C, elemR, trimmed.Start, trimmed.End, CCW);
                    if (island && element >= 2) {
                        // Once the crossing is past the first piece, that piece is drawn whole
                        // from the untrimmed points.
                        const TRingArc a1 = ArcOf(MainOrig, Main2Orig, Rec.R1[Q], CCW);
                        if (a1.Ok)
                            island->AddArc(C1, Rec.R1[Q], a1.Start, a1.End, CCW);
                    }
                    if (island && element == 3) {
                        const TRingArc a2 = ArcOf(Main2Orig, Sec3, Rec.R2[Q], CCW);
                        if (a2.Ok)
                            island->AddArc(C2, Rec.R2[Q], a2.Start, a2.End, CCW);
                    }
                } else {
                    if (island && element >= 2) {
                        if (type == Taper2) {
                            const TRingArc a1 = ArcOf(Main2Orig, Sec3, Rec.R1[Q], CCW);
                            if (a1.Ok)
                                island->AddArc(C1, Rec.R1[Q], a1.Start, a1.End, CCW);
                            if (element == 3 && trimmed.Ok)
                                island->AddArc(C2, Rec.R2[Q], trimmed.Start, trimmed.End, CCW);
                        } else if (trimmed.Ok) {
                            island->AddArc(C, R, trimmed.Start, trimmed.End, CCW);
                        }
                    }
                    if (island && (type == Taper || type == Taper2))
                        island->AddLine(MainOrig, Main2Orig);
                    if (island && type == Cloth) {
                        // The record still holds the corner from before the trimming, since
                        // writeCorner ran first, so the clothoid is drawn from its untrimmed
                        // points.
                        FillParams(Rec, Q, isNormalOrder(Q));
                        island->AddCloth(*Params);
                    }
                    if (trimmed.Ok)
                        E = PolarPoint(C, R, CCW ? trimmed.End : trimmed.Start);
                }
                if (PointDistance(E, Main) < 0.1) {
                    Rec.RValid[Q] = false;
                    SystemBeep();
                    if (Code == 51)
                        ok = false;
                }
            }
        }
        // Lets the collapse below run for a corner that was never fitted; it then returns true and
        // the quarter stays active.
        if (fail)
            ok = true;
        if (ok) {
            const TParLine* secLine = sec->ParLineByID(pS * Code);
            double cx = Rec.Cross[Q].xi, cy = Rec.Cross[Q].yi;
            if (ringLine && secLine) {
                // The crossing of the two lines is searched again, for fitted corners as well. The
                // old Cross stays when no finite point is found.
                const double t = FindParlineCrossXth_Connected(ringLine, secLine, SecXth - 20, cx, cy);
                if (t != NoValue && std::isfinite(cx) && std::isfinite(cy))
                    Rec.Cross[Q] = {cx, cy};
            }
            if (fail) {
                SaveMessage(3, TranslateTextFmt("Τεταρτημόριο %d, %s: Δεν βρέθηκε τομή με την εσωτερική περίμετρο "
                                                "του δακτυλίου. Συνιστάται αλλαγή ακτίνας.",
                                                {Q, LineLabel(entered)}));
                if (RoadServices().ShowIntersectionsHelper)
                    RoadServices().ShowIntersectionsHelper(*main);
                // The corner shrinks to a point on the crossing, with radius 0 and no taper.
                Main = Sec = C = Rec.Cross[Q];
                TapLength = 0;
                Rec.R[Q] = 0;
                MainOrig = Main2Orig = Sec3 = Rec.Cross[Q];
                Rec.RValid[Q] = false;
            }
        }
    }
    if (!ok) {
        SaveMessage(1, TranslateTextFmt("Δεν υπάρχει συναρμογή με την εξωτερική περίμετρο του δακτυλίου στο "
                                        "τεταρτημόριο %d. Έγινε αλλαγή ακτίνας.",
                                        {Q}));
        if (std::abs(entered) != 240)
            Options[Q].Active = false;
    }
    // Runs on failure too, so the record always receives the last points worked out.
    writeCorner();
    if (special) {
        Rec.Center1[Q] = C1;
        Rec.Center2[Q] = C2;
        Rec.Center3[Q] = C3;
        if (type == Taper || type == Cloth)
            Rec.Center[Q] = C;
    }
    // Both lengths are rewritten on each run, and 0 tells FillParamsInto to take the clothoid
    // untrimmed. Without this an earlier trim would stay in force.
    Rec.R4[Q] = type == Cloth && r4 != NoValue ? r4 : 0;
    Rec.A34[Q] = type == Cloth && a34 != NoValue ? a34 : 0;
    return ok;
}

}  // namespace vialtro

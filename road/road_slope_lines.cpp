// The run-off lines of a road surface: lines of steepest descent traced
// from the axis out to the pavement edge on each side, joined across the
// axis with their downhill arrows, for the ring of a roundabout and for
// the helper roads of its accesses.
#include "road/road.h"

#include "geometry/plane_geometry.h"
#include "graphics/color_ref.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "junctions/quarter_rec.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road_services.h"
#include "road/slope_line_steps.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace vialtro {

namespace {

using F = TConnectedQuarterRec::TFieldNo;

// The smallest steps along and across a road: a stored or typed step below
// it would make the tracing crawl.
constexpr double MinSlopeStep = 0.01;
// 15 degrees, as the turn limit of a slope line between two steps.
constexpr double MaxTurn = static_cast<float>(0.2617994);

bool Defined(double v) { return v != Undefined && std::isfinite(v); }

// Null when the road's owner is not a THoriz; callers then do without the neighbouring accesses.
THoriz* PlanOf(const TRoad& road) { return dynamic_cast<THoriz*>(road.Owner); }

// The offset from the axis is dropped. A point that cannot be placed beside the road has to be
// caught by the caller with Defined.
double StationOf(const TRoad& road, TRealPoint P)
{
    double d = 0;
    return road.KmPosOfPoint(P, d);
}

void DeleteLine(TDrawingLine*& line)
{
    if (line)
        if (TDrawingLayer* layer = line->Layer())
            layer->RemoveItem(line);
    line = nullptr;
}

void Colour(TDrawingLine* line, int32_t colour)
{
    if (line)
        line->SetColor(colour);
}

// Swaps 1 with 3 and 2 with 4; a number outside 1 to 4 would come out as 2.
int OppositeQuarter(int q) { return q == 1 ? 3 : q == 3 ? 1 : q == 2 ? 4 : 2; }

// The station on road where the leg p1-p2 of one access meets the leg q1-q2
// of its neighbour, or of the middle of their first points when the legs
// miss each other but those lie less than 2 m apart; -98765 otherwise.
double LegsMeetAt(const TRoad& road, TRealPoint p1, TRealPoint p2, TRealPoint q1, TRealPoint q2)
{
    TRealPoint cross;
    bool on1 = false, on2 = false;
    if (SegmentsIntersection(p1, p2, q1, q2, cross, on1, on2) && on1 && on2)
        return StationOf(road, cross);
    // First points at (0,0) and (1,1) lie 1.41 apart, so the station of (0.5,0.5) is taken.
    if (PointDistance(p1, q1) < 2)
        return StationOf(road, TRealPoint{(p1.xi + q1.xi) / 2, (p1.yi + q1.yi) / 2});
    return Undefined;
}

}  // namespace

// ---- the small helpers ----

double TRoad::LineEndXth(double Fallback, const TDrawingLine* Line) const
{
    // A slope line runs obliquely, so it ends at another station than it started from. The
    // correction loops compare this end with a target; the fallback they pass makes a missing line
    // or an unplaceable end look like a hit, which stops the loop instead of sending it astray.
    if (!Line || Line->Count() == 0)
        return Fallback;
    double d = 0;
    const double x = KmPosOfPoint(TRealPoint{Line->GetPointX(-1), Line->GetPointY(-1)}, d);
    return Defined(x) ? x : Fallback;
}

double TRoad::LineEndXth(double Fallback, bool UseA, const TDrawingLine* A, const TDrawingLine* B) const
{
    return LineEndXth(Fallback, UseA ? A : B);
}

double TRoad::SideLineEndXth(double Fallback, bool Flag, const TDrawingLine* LineA, const TDrawingLine* LineB,
                             int Quarter) const
{
    // The same test as cornerLeft in CreateDrawingSlopeLines_Helper, so with the left line as
    // LineA it picks the corner side. Quarter 4 with Flag set gives LineB.
    return LineEndXth(Fallback, (Quarter == 1 || Quarter == 4) != Flag, LineA, LineB);
}

double TRoad::OtherRoadSideLineEndXth(const TRoad& Other, double Fallback, bool Flag, const TDrawingLine* LineA,
                                      const TDrawingLine* LineB, int Quarter)
{
    // The end is projected on the other road, so the result is a station of that road and must not
    // be mixed with stations of this one.
    return Other.SideLineEndXth(Fallback, Flag, LineA, LineB, Quarter);
}

void TRoad::FreeDrawingLinePair(TDrawingLine*& A, TDrawingLine*& B)
{
    // Both pointers are null afterwards, so a pair can be freed again or traced anew without a
    // check.
    DeleteLine(A);
    DeleteLine(B);
}

// ---- one line ----

TDrawingLine* TRoad::CreateDrawingSlopeOnXth(const TIntersection* HelperIntersection, double Xth, double StepW,
                                             int RoadType, TDrawingLayer* Layer, TDrawingLayer* /*ArrowLayer*/,
                                             int nSide, int Quarter, bool OnStart, bool OnAxis,
                                             const TQuarterRec& R, int parID, bool AfterCorner, bool AfterEdge,
                                             bool CheckXthOnRound)
{
    // Traces one half from its start towards nSide (-1 left, 1 right) by trial steps along the
    // fall. A trial is accepted while it stays inside the width, outside the roundabout region and
    // within the turn limit; otherwise the point P stays and the step is halved. The halving never
    // goes back, so the tracing closes in on the boundary and then ends.
    const auto& fall = RoadServices().FallAtXth;
    const auto& height = RoadServices().ZAtXth;
    if (!fall || !Layer || !Defined(Xth) || !(StepW > 0))
        return nullptr;
    const auto zAt = [&](double station, double offset) {
        return height ? height(*this, station, offset, 10) : Undefined;
    };
    const TIntersection* I = HelperIntersection;
    TRealPoint P{Undefined, Undefined};
    double offset = 0;
    // Here Xth arrives as a station of the main road. Its axis point, or that point's projection
    // on region 245, is placed on this road, and Xth, P and offset are replaced together.
    if ((AfterEdge || CheckXthOnRound) && I) {
        TRealPoint a;
        if (const TRoad* main = I->MainRoad(); main && Defined(main->ItemsofAxis(Xth, a))) {
            TRealPoint proj;
            if (I->PointInRoundabout(245, a, proj, 0.01))
                a = proj;
            double d = 0;
            const double k = KmPosOfPoint(a, d);
            if (Defined(k)) {
                Xth = k;
                P = a;
                offset = d;
            }
        }
    }
    if (!AfterEdge) {
        int kor = 0, el = 0;
        if (!Defined(ExtItemsofAxis(Xth, P.xi, P.yi, kor, el, 0)))
            return nullptr;
        // P lies on the axis, but the first fall is asked for a tenth of a step out on the traced
        // side: StepW = 1 on the left gives -0.1. After the edge the line starts off this axis,
        // and the offset found above is kept.
        offset = 0.1 * StepW * nSide;
    } else if (!Defined(P.xi)) {
        return nullptr;
    }
    // Boundaries carry signed numbers, negative on the left. Without the requested one the line is
    // bounded by 51, and without that by an offset of 50 or, for helper roads, by the helper
    // width.
    const TParLine* bound = ParLineByID(parID * nSide);
    if (!bound)
        bound = ParLineByID(51 * nSide);

    TDrawingLine* line = nullptr;
    const auto add = [&](TRealPoint Q, double z) {
        // A vertex of unknown height is left out and the tracing goes on.
        if (Defined(z))
            line->AddPoint(-1, Q.xi, Q.yi, z, false);
    };
    const auto inRoundabout = [&](TRealPoint Q) {
        return RoadType != 1 && AfterCorner && !AfterEdge && I && I->PointInRoundabout(245, Q, 0.01);
    };
    // The reference is the fall direction at the last accepted point and trialAngle the one at the
    // last trial; their difference measures the turn.
    double divisor = 1, reference = 0, trialAngle = Undefined, turn = 0;
    bool inRound = false;
    TRealPoint pending{Undefined, Undefined};
    double pendingZ = Undefined;
    // The count limits the work where neither the boundary nor a flat spot ends the tracing.
    for (int it = 0; it < 100; ++it) {
        double pOffset = 0;
        const double station = KmPosOfPoint(P, pOffset);
        if (!Defined(station))
            break;
        bool hasWidth = false;
        double width = 0;
        if (RoadType == 1) {
            if (bound) {
                width = bound->GetWidthAtXth(station);
                hasWidth = Defined(width);
            }
        } else if (I) {
            width = I->GetHelperWidth(RoadSetID, Quarter, OnStart ? -nSide : nSide, OnStart, OnAxis, R, station,
                                      parID) *
                    nSide;
            hasWidth = std::isfinite(width);
        }
        // The boundary is drawn in by a centimetre towards the axis. On the left a width of -5
        // becomes -4.99.
        if (hasWidth)
            width -= 0.01 * nSide;
        // The offset is that of the last trial, even a rejected one, so an overshoot shows here
        // and makes the next step shorter. Multiplying by nSide lets one test serve both sides:
        // -5.2 against -4.99 on the left gives 0.21, which is beyond.
        const bool beyond = hasWidth && (offset - width) * nSide >= 0;
        // A divisor above 64 means seven halvings: from a full step of 1 the trials are then 1/128
        // long, near enough to the boundary.
        if (beyond && bound && divisor > 64)
            break;
        if (!bound && (offset >= 50 || offset <= -50))
            break;
        if (inRound && divisor > 64)
            break;
        double angle = Undefined;
        const double s = fall(*this, station, offset, angle);
        if (!Defined(angle))
            break;
        // The fall angle is measured from the axis direction. Where it points to the other side of
        // the road the tracing runs against it, uphill, so that both halves lead outwards. This is
        // settled once, since a change halfway would turn the line back on itself.
        if (it == 0) {
            reference = angle;
            trialAngle = angle;
            if ((nSide == 1 && angle > 0) || (nSide == -1 && angle < 0))
                turn = 180;
        }
        // Where the fall value is below 1 the steps shorten with it: StepW = 1, s = 0.4 and a
        // divisor of 4 give 0.1. If the last trial failed, the divisor becomes 8 and this step
        // 0.05.
        double step = std::min(StepW, StepW * s) / divisor;
        if (beyond || inRound || std::fabs(trialAngle - reference) > MaxTurn) {
            divisor *= 2;
            step /= 2;
        }
        // A flat or unknown surface gives no direction to follow.
        if (!(step > 0) || !std::isfinite(step))
            break;
        int kor = 0, el = 0;
        double ax = 0, ay = 0;
        const double azimuth = ExtItemsofAxis(station, ax, ay, kor, el, 0);
        if (!Defined(azimuth))
            break;
        const double dir = DegToRad(azimuth + turn) + angle;
        const TRealPoint trial{P.xi + step * std::cos(dir), P.yi + step * std::sin(dir)};
        double tOffset = 0;
        const double tStation = KmPosOfPoint(trial, tOffset);
        if (!Defined(tStation))
            break;
        // Set before the trial is judged, because the next pass needs the offset of a rejected
        // trial as well.
        offset = tOffset;
        fall(*this, tStation, tOffset, trialAngle);
        if (!Defined(trialAngle))
            break;
        // The line is made only after a first trial could be placed and its fall read, so the
        // earlier exits leave nothing behind in the layer.
        if (!line) {
            line = Layer->NewLine();
            add(P, zAt(station, pOffset));
        }
        const double tz = zAt(tStation, tOffset);
        const bool inside = !hasWidth || (tOffset - width) * nSide <= 0;
        inRound = inRoundabout(trial);
        const bool straight = std::fabs(trialAngle - reference) <= MaxTurn;
        // Full steps become vertices at once. After the first halving a trial is only remembered,
        // otherwise the approach to the boundary would crowd the line with vertices a few
        // millimetres apart.
        if (divisor == 1) {
            if (inside && !inRound && straight)
                add(trial, tz);
        } else {
            pending = trial;
            pendingZ = tz;
        }
        // A failed trial leaves P and the reference where they were, and the next pass starts from
        // the same point with a shorter step.
        if (inside && !inRound && straight) {
            P = trial;
            reference = trialAngle;
        }
    }
    // The last remembered trial closes the line, but only after at least two halvings.
    if (line && line->Count() > 0 && divisor > 2 && Defined(pendingZ))
        add(pending, pendingZ);
    // A line whose heights were all unknown holds nothing to draw.
    if (line && line->Count() == 0)
        DeleteLine(line);
    return line;
}

// ---- the entry ----

void TRoad::CreateDrawingSlopeLines(double StepXth, double StepW, TDrawingLayer* Layer, TDrawingLayer* BkLayer,
                                    TDrawingLayer* ArrowLayer)
{
    if (!Layer || !std::isfinite(StepXth) || !std::isfinite(StepW))
        return;
    StepXth = std::max(StepXth, MinSlopeStep);
    StepW = std::max(StepW, MinSlopeStep);
    // A closed road marked as a roundabout is drawn as a ring, a helper road of an intersection as
    // an access; for other roads nothing is drawn.
    if (IsRoadClosed() && GradeOptions.RoundAbout)
        CreateDrawingSlopeLines_Round(StepXth, StepW, Layer, BkLayer, ArrowLayer);
    else if (GetIntersectionOfHelper())
        CreateDrawingSlopeLines_Helper(StepXth, StepW, Layer, BkLayer, ArrowLayer);
}

// ---- the ring ----

namespace {

// The ring stations of one access: axis (A), corner (B) and edge (C)
// points of its two quarters.
struct TRingApproach {
    // The digit tells the quarter, 1 for Q1 and 2 for Q2. The zone runs forward round the ring
    // from A1 to A2.
    TIntersection* I = nullptr;
    double A1 = 0, B1 = 0, C1 = 0, A2 = 0, B2 = 0, C2 = 0;
};

// Whether x lies in the open stretch from a forward to b on a ring of
// length E.
bool InZone(double x, double a, double b, double E)
{
    // Measuring forward from a makes the zone work across the seam. With E = 100, a = 90 and b =
    // 10, x = 95 gives 5 < 20 and lies inside, while x = 50 gives 60 and lies outside. Both ends
    // are excluded.
    const double f = PeriodicForwardDifference(a, x, E);
    return f > 0 && f < PeriodicForwardDifference(a, b, E);
}

}  // namespace

// Regular pairs are traced at even steps round the ring. Where one ends in the zone of an access
// it is shifted to meet the nearest of that zone's special stations, and extra pairs fill in
// stations that the regular steps passed over.
void TRoad::CreateDrawingSlopeLines_Round(double StepXth, double StepW, TDrawingLayer* Layer, TDrawingLayer* BkLayer,
                                          TDrawingLayer* ArrowLayer)
{
    const double E = EndXth();
    if (!Layer || !(E > 0) || !std::isfinite(E))
        return;
    StepXth = std::max(StepXth, MinSlopeStep);
    StepW = std::max(StepW, MinSlopeStep);
    TDrawingLine *bkLeft = nullptr, *bkRight = nullptr, *bkAxis = nullptr;
    if (BkLayer) {
        bkLeft = BkLayer->NewLine();
        bkRight = BkLayer->NewLine();
        bkAxis = BkLayer->NewLine();
    }
    const TQuarterRec none;
    // Road type 1 takes its width from the boundary line, so the empty quarter record is never
    // consulted.
    const auto trace = [&](double x, int side, int id, int quarter, const TIntersection* I) {
        return CreateDrawingSlopeOnXth(I, x, StepW, 1, Layer, ArrowLayer, side, quarter, false, false, none, id,
                                       false, false, false);
    };
    const auto merge = [&](TDrawingLine* l1, TDrawingLine* l2, TDrawingLine*& a1, TDrawingLine*& a2) {
        return MergeAndAddArrows(l1, l2, bkLeft, bkRight, bkAxis, ArrowLayer, StepXth, a1, a2);
    };

    std::vector<TRingApproach> ring;
    int Q1 = 2, Q2 = 4;
    if (const THoriz* plan = PlanOf(*this))
        for (TIntersection* I : plan->GetIntersectionsWithMainRoad_Connected(this)) {
            bool onStart = false;
            I->GetQ1Q2(Q1, Q2, onStart);
            // Puts a 3 second, so that Q1 can be tested against 1 alone when the side is chosen
            // below.
            if (Q1 == 3)
                std::swap(Q1, Q2);
            const TRoad* sec = I->SecRoad();
            const bool oneWay = sec && sec->Options.UniDirectional;
            const auto at = [&](int q, F f) { return StationOf(*this, I->V_Connected[q].PointAt(f)); };
            TRingApproach a{I, at(Q1, F::fMainAxisPoint), at(Q1, F::fCornerPoint), at(Q1, F::fMainEdgePoint),
                            at(Q2, F::fMainAxisPoint), at(Q2, F::fCornerPoint), at(Q2, F::fMainEdgePoint)};
            // The three stations of the quarter fall together here, and build then adds no
            // intermediate stations for it.
            if (oneWay && !I->ConnectedAndCorner(Q2))
                a.A1 = a.B1 = a.C1 = StationOf(*this, I->ROdo.Main[Q1]);
            if (oneWay && !I->ConnectedAndCorner(Q1))
                a.A2 = a.B2 = a.C2 = StationOf(*this, I->ROdo.Main[Q2]);
            // An access whose points do not lie beside the ring has no zone.
            if (Defined(a.A1) && Defined(a.A2) && Defined(a.B1) && Defined(a.B2) && Defined(a.C1) && Defined(a.C2))
                ring.push_back(a);
        }
    // The quarters and the side of the last access serve them all.
    const int side = Q1 == 1 ? -1 : 1;
    const int sideQuarter = side < 0 ? Q1 : Q2;

    // Neighbouring accesses are closed up where their outer legs meet.
    for (size_t i = 0; i < ring.size() && ring.size() > 1; ++i) {
        TRingApproach& a = ring[i];
        // The last access is paired with the first, as the ring closes.
        TRingApproach& b = ring[(i + 1) % ring.size()];
        if (!(PeriodicDifference(a.A2, b.A1, E) < 2))
            continue;
        const TRealPoint a1 = a.I->V_Connected[Q2].PointAt(F::fMainAxisPoint);
        const TRealPoint a2 = a.I->V_Connected[Q2].PointAt(F::fMainEdgePoint);
        const TRealPoint b1 = b.I->V_Connected[Q1].PointAt(F::fMainAxisPoint);
        const TRealPoint b2 = b.I->V_Connected[Q1].PointAt(F::fMainEdgePoint);
        double k = LegsMeetAt(*this, a1, a2, b1, b2);
        // The meeting point gets a gap of 2 m shared by both zones: k = 40 ends one at 39 and
        // starts the next at 41. Without it the two zones could overlap and the first one found
        // would win.
        if (Defined(k)) {
            k = WrapPeriod(k, E);
            a.A2 = k - 1;
            b.A1 = k + 1;
        }
    }

    // The stations of a zone that a line should meet exactly.
    std::vector<double> special;
    // The stations are gathered in ring order from A1 through C1 and B1, then B2 and C2, to A2.
    // The matching relies on it: neighbouring indices are neighbours on the ring, and the last
    // entry is A2.
    const auto build = [&](const TRingApproach& a) {
        special.clear();
        const auto run = [&](double from, double to, bool withTo) {
            const double d = PeriodicDifference(from, to, E);
            double step = 0;
            // Only the inner points are added here. A stretch from 10 to 14 in n = 4 steps gives
            // 11, 12 and 13, and 14 as well when withTo is set.
            const int n = SplitIntoSteps(std::fabs(d), StepXth, step);
            for (int k = 1; k < n; ++k)
                special.push_back(WrapPeriod(from + d * k / n, E));
            if (withTo)
                special.push_back(WrapPeriod(to, E));
        };
        special.push_back(WrapPeriod(a.A1, E));
        if (std::fabs(a.C1 - a.A1) > 0.1)
            run(a.A1, a.C1, true);
        if (std::fabs(a.B1 - a.A1) > 0.1)
            run(a.C1, a.B1, true);
        if (std::fabs(a.B2 - a.A2) > 0.1) {
            special.push_back(WrapPeriod(a.B2, E));
            run(a.B2, a.C2, false);
        }
        if (std::fabs(a.C2 - a.A2) > 0.1) {
            special.push_back(WrapPeriod(a.C2, E));
            run(a.C2, a.A2, false);
        }
        special.push_back(WrapPeriod(a.A2, E));
    };
    const auto gap = [&](int i, int j) { return std::fabs(PeriodicDifference(special[i], special[j], E)); };
    // Traces the pair at x, the approach side bounded by 245, and moves it
    // (at most 5 times) until the approach-side line ends at target.
    const auto tracePair = [&](double& x, double target, TDrawingLine*& l1, TDrawingLine*& l2,
                               const TIntersection* I) {
        for (int pass = 0; pass <= 5; ++pass) {
            FreeDrawingLinePair(l1, l2);
            l1 = trace(x, -1, side < 0 ? 245 : 51, sideQuarter, I);
            l2 = trace(x, 1, side > 0 ? 245 : 51, sideQuarter, I);
            // The last pass leaves before x is moved, so that x still belongs to the lines just
            // traced.
            if (pass == 5 || !Defined(target))
                break;
            const double miss = PeriodicDifference(LineEndXth(x, side < 0 ? l1 : l2), target, E);
            // A miss within 2 mm is good enough, and one of StepXth + 5 or more is not chased.
            // Otherwise x moves by the miss: an end at 21.5 for a target of 22 shifts x from 20 to
            // 20.5.
            if (!(std::fabs(miss) > 0.002 && std::fabs(miss) < StepXth + 5))
                break;
            x = WrapPeriod(x + miss, E);
        }
    };
    // The colour is a stored colour value (red in the low byte).
    const auto extraPair = [&](double x, double target, uint32_t colour, const TIntersection* I) {
        TDrawingLine *l1 = nullptr, *l2 = nullptr, *a1 = nullptr, *a2 = nullptr;
        x = WrapPeriod(x, E);
        tracePair(x, target, l1, l2, I);
        Colour(l1, DrawingColorOfColorRef(colour));
        Colour(l2, DrawingColorOfColorRef(colour));
        merge(l1, l2, a1, a2);
    };

    // The zone is the access that special was built for, and matchedAt the index of the station
    // last met there, -1 when none. The last pair's lines are remembered because a later step may
    // withdraw them.
    int zone = -1, matchedAt = -1;
    TDrawingLine *lastMerged = nullptr, *lastArrow1 = nullptr, *lastArrow2 = nullptr;
    double lastX = Undefined;
    // Starting and stopping a third of a step from the seam keeps the first and last lines from
    // falling together. With E = 100 and StepXth = 3 the stations are 1, 4 and so on to 97.
    for (double x = StepXth / 3; x < E - StepXth / 3; x += StepXth) {
        TDrawingLine* l1 = trace(x, -1, 51, sideQuarter, nullptr);
        TDrawingLine* l2 = trace(x, 1, 51, sideQuarter, nullptr);
        if (!ring.empty()) {
            // The probe exists only to learn where a line bounded by 245 ends. That end, not the
            // start x, decides whether the pair belongs to an access, since an oblique line can
            // start outside a zone and end in it.
            TDrawingLine* probe = trace(x, side, 245, sideQuarter, nullptr);
            const double e0 = LineEndXth(x, probe);
            DeleteLine(probe);
            int found = -1;
            for (size_t i = 0; i < ring.size() && found < 0; ++i)
                if (InZone(e0, ring[i].A1, ring[i].A2, E))
                    found = static_cast<int>(i);
            if (found >= 0) {
                const TIntersection* I = ring[static_cast<size_t>(found)].I;
                if (found != zone) {
                    build(ring[static_cast<size_t>(found)]);
                    zone = found;
                    matchedAt = -1;
                }
                TDrawingLine*& approach = side < 0 ? l1 : l2;
                DeleteLine(approach);
                approach = trace(x, side, 245, sideQuarter, I);
                const double e = LineEndXth(x, approach);
                const int m = static_cast<int>(special.size());
                int k = -1;
                for (int i = 0; i < m && k < 0 && m >= 2; ++i) {
                    // A station is met within 0.6 of the smaller gap beside it: gaps of 1.5 and
                    // 1.0 allow 0.6. Being more than half, this leaves no hole between evenly
                    // spaced stations; if two qualify, the lower index wins.
                    double g = gap(0, 1);
                    if (m >= 3) {
                        const int c = std::clamp(i, 1, m - 2);
                        g = std::min(gap(c - 1, c), gap(c, c + 1));
                    }
                    if (std::fabs(PeriodicDifference(e, special[static_cast<size_t>(i)], E)) < 0.6 * g)
                        k = i;
                }
                const double before = x;
                if (k >= 0) {
                    double xm = WrapPeriod(x + PeriodicDifference(e, special[static_cast<size_t>(k)], E), E);
                    tracePair(xm, special[static_cast<size_t>(k)], l1, l2, I);
                    // At least one station was skipped since the last match. The one just before k
                    // gets its own pair, provided it lies close.
                    if (k > matchedAt + 1 && k > 0 && gap(k - 1, k) < 1.5 * StepXth) {
                        // When that is the zone's first station, the previous regular pair stands
                        // close by and is removed with its arrows, so that the extra pair takes
                        // its place.
                        if (k == 1 && lastMerged && Defined(lastX) &&
                            std::fabs(PeriodicDifference(lastX, xm, E)) <= 1.5 * StepXth) {
                            DeleteLine(lastMerged);
                            DeleteLine(lastArrow1);
                            DeleteLine(lastArrow2);
                        }
                        extraPair(xm - StepXth, special[static_cast<size_t>(k - 1)], 0x00A800, I);
                    }
                    matchedAt = k;
                } else if (matchedAt >= 0 && matchedAt < m - 2 && gap(matchedAt, matchedAt + 1) < 1.5 * StepXth) {
                    extraPair(x - StepXth, special[static_cast<size_t>(matchedAt + 1)], 0xFCFC54, I);
                    matchedAt = -1;
                }
                x = before;
            } else if (matchedAt >= 0 && !special.empty()) {
                const double last = special.back();
                if (std::fabs(PeriodicDifference(e0, last, E)) < 0.5 * StepXth) {
                    FreeDrawingLinePair(l1, l2);
                    if (matchedAt < static_cast<int>(special.size()) - 1)
                        extraPair(x - StepXth, last, 0xFF0000, ring[static_cast<size_t>(zone)].I);
                }
                matchedAt = -1;
            }
        }
        TDrawingLine *a1 = nullptr, *a2 = nullptr;
        // One of the two halves is gone after this, so the merged line is what is kept for a later
        // removal.
        lastMerged = merge(l1, l2, a1, a2);
        lastArrow1 = a1;
        lastArrow2 = a2;
        lastX = x;
    }
}

// ---- a helper road of an access ----

void TRoad::CreateDrawingSlopeLines_Helper(double StepXth, double StepW, TDrawingLayer* Layer,
                                           TDrawingLayer* BkLayer, TDrawingLayer* ArrowLayer)
{
    // Works in three stretches: along the helper road to the corner, then from the corner to the
    // edge point, and from there to the axis point with stations of the ring. Each starts where
    // the one before stopped, and all feed the same outline lines.
    TIntersection* I = GetIntersectionOfHelper();
    TRoad* main = I ? I->MainRoad() : nullptr;
    if (!I || !main || !Layer)
        return;
    StepXth = std::max(StepXth, MinSlopeStep);
    StepW = std::max(StepW, MinSlopeStep);
    int Q1 = 2, Q2 = 4;
    bool OnStart = false;
    I->GetQ1Q2(Q1, Q2, OnStart);
    const TRoad* sec = I->SecRoad();
    // What the width lookup needs for one side of the road: the quarter, the record to read, and
    // whether that side is bounded by the axis.
    struct TSide {
        int Quarter;
        const TQuarterRec* Rec;
        bool OnAxis;
    };
    TSide left{Q1, &I->ROdo, false}, right{Q2, &I->ROdo, false};
    int Q = Q1;
    if (sec && sec->Options.UniDirectional) {
        Q = I->ConnectedAndCorner(Q1) ? Q2 : Q1;
    } else if (RoadSetID == I->InRoadId) {
        left = {Q2, &I->RSAxis, true};
        right = {Q2, &I->ROdo, false};
        Q = Q2;
    } else {
        left = {Q1, &I->ROdo, false};
        right = {Q1, &I->RSAxis, true};
    }
    // At the road's start the two sides change places. The corner side below flips by the same
    // flag, so the two stay in step.
    if (OnStart)
        std::swap(left, right);
    const bool cornerLeft = (Q == 1 || Q == 4) != OnStart;
    const double E = EndXth(), Em = main->EndXth();
    const double K = StationOf(*this, I->V_Connected[Q].PointAt(F::fCornerPoint));
    if (!Defined(K) || !(E > 0) || !(Em > 0))
        return;

    TDrawingLine *bkLeft = nullptr, *bkRight = nullptr, *bkAxis = nullptr;
    if (BkLayer) {
        bkLeft = BkLayer->NewLine();
        bkRight = BkLayer->NewLine();
        bkAxis = BkLayer->NewLine();
    }
    const auto line = [&](double x, const TSide& s, int nSide, bool afterCorner, bool afterEdge, bool onRound) {
        return CreateDrawingSlopeOnXth(I, x, StepW, 2, Layer, ArrowLayer, nSide, s.Quarter, OnStart, s.OnAxis,
                                       *s.Rec, 51, afterCorner, afterEdge, onRound);
    };
    const auto pair = [&](double x, bool corner, bool onRound, TDrawingLine*& l1, TDrawingLine*& l2) {
        FreeDrawingLinePair(l1, l2);
        // Only the line on the corner side is told that it is past the corner, so only that one
        // stops at the roundabout region.
        l1 = line(x, left, -1, corner && cornerLeft, false, onRound);
        l2 = line(x, right, 1, corner && !cornerLeft, false, onRound);
    };
    const auto merge = [&](TDrawingLine* l1, TDrawingLine* l2) {
        TDrawingLine *a1 = nullptr, *a2 = nullptr;
        MergeAndAddArrows(l1, l2, bkLeft, bkRight, bkAxis, ArrowLayer, StepXth, a1, a2);
    };

    // Along the helper road up to its corner with the ring.
    const double d = OnStart ? -1 : 1;
    for (double x = OnStart ? E - StepXth / 3 : StepXth / 3; (x - (K + 5 * d)) * d < 0 && x >= 0 && x <= E;
         x += d * StepXth) {
        TDrawingLine *l1 = nullptr, *l2 = nullptr;
        pair(x, false, false, l1, l2);
        // Near the corner the stretch ends once the corner-side line reaches half a step before K:
        // with K = 50 and StepXth = 3, beyond 48.5. That pair is dropped, as the next stretch
        // starts at the corner itself.
        if (l1 && l2 && (x - (K - 10 * d)) * d > 0 &&
            (SideLineEndXth(x, OnStart, l1, l2, Q) - (K - d * StepXth / 2)) * d > 0) {
            FreeDrawingLinePair(l1, l2);
            break;
        }
        merge(l1, l2);
    }

    // Along the ring between the corner point and the edge point.
    const TConnectedQuarterRec& v = I->V_Connected[Q];
    const double G = StationOf(*main, v.PointAt(F::fCornerPoint));
    const double J = StationOf(*main, v.PointAt(F::fMainEdgePoint));
    double L = StationOf(*main, v.PointAt(F::fMainAxisPoint));
    if (!Defined(G) || !Defined(J) || !Defined(L))
        return;
    const bool forward = Q == 3 || Q == 4;
    const double sense = forward ? 1 : -1;
    double spacing = 0;
    // The length is measured in the direction of travel, hence the exchanged arguments. The loop
    // stops one step before J, where the next stretch begins.
    const int n = SplitIntoSteps(forward ? PeriodicForwardDifference(G, J, Em) : PeriodicForwardDifference(J, G, Em),
                                 StepXth, spacing);
    double g = G;
    for (int step = 0; step < n; ++step, g = WrapPeriod(g + sense * spacing, Em)) {
        TDrawingLine *l1 = nullptr, *l2 = nullptr;
        TRealPoint a, proj;
        if (Defined(main->ItemsofAxis(g, a)) && I->PointInRoundabout(245, a, proj, 0)) {
            // The target t is where the ring point's projection falls on this road. The start xt
            // is moved until the corner-side line ends at t.
            const double t = StationOf(*this, proj);
            double xt = t, previous = 0;
            pair(xt, true, false, l1, l2);
            for (int pass = 0; pass < 20 && l1 && l2 && Defined(t); ++pass) {
                const double miss = t - SideLineEndXth(t, OnStart, l1, l2, Q);
                if (!(std::fabs(miss) > 0.002 && std::fabs(miss) < StepXth + 5))
                    break;
                double c = miss;
                // A correction that changes sign and is more than half the last one is halved, to
                // keep the loop from swinging: after 1.0, a miss of -0.8 moves xt by -0.4.
                if (c * previous < 0 && std::fabs(c) > std::fabs(previous) / 2)
                    c /= 2;
                previous = c;
                xt += c;
                pair(xt, true, false, l1, l2);
            }
        } else {
            // Without a projection xt stays a station of the main road, which the tracing converts
            // itself, and the miss is measured on that road too.
            double xt = g, previous = 0;
            pair(xt, true, true, l1, l2);
            for (int pass = 0; pass < 10; ++pass) {
                const double miss = g - OtherRoadSideLineEndXth(*main, g, OnStart, l1, l2, Q);
                if (!(std::fabs(miss) > 0.002 && std::fabs(miss) < StepXth + 10))
                    break;
                // While the miss keeps its sign it is doubled to get there faster; once it turns,
                // it is taken as it is. A miss of 0.5 moves xt by 1.0, and a following -0.2 by
                // -0.2.
                const double c = miss * previous < 0 ? miss : 2 * miss;
                previous = c;
                xt += c;
                pair(xt, true, true, l1, l2);
            }
        }
        merge(l1, l2);
    }

    // Along the ring from the edge point to the axis point (or to where
    // the neighbouring access's leg meets this one).
    if (const THoriz* plan = PlanOf(*main)) {
        const std::vector<TIntersection*> list = plan->GetIntersectionsWithMainRoad_Connected(main);
        const auto own = std::find(list.begin(), list.end(), I);
        if (!list.empty() && own != list.end()) {
            // The neighbour lies in the direction of travel, with both ends of the list joined as
            // on the ring.
            long idx = (own - list.begin()) + static_cast<long>(sense);
            if (idx < 0)
                idx = static_cast<long>(list.size()) - 1;
            if (idx >= static_cast<long>(list.size()))
                idx = 0;
            const TIntersection* nb = list[static_cast<size_t>(idx)];
            const int oq = OppositeQuarter(Q);
            const TRealPoint p1 = v.PointAt(F::fMainAxisPoint), p2 = v.PointAt(F::fMainEdgePoint);
            const TRealPoint q1 = nb->V_Connected[oq].PointAt(F::fMainAxisPoint);
            const TRealPoint q2 = nb->V_Connected[oq].PointAt(F::fMainEdgePoint);
            if (const double k = LegsMeetAt(*main, p1, p2, q1, q2); Defined(k))
                L = k - sense;
        }
    }
    L = WrapPeriod(L, Em);
    const double length = forward ? PeriodicForwardDifference(J, L, Em) : PeriodicForwardDifference(L, J, Em);
    int count = static_cast<int>(std::nearbyint(length / StepXth));
    // Rounding may leave the lines too far apart. A length of 7 at StepXth = 3 rounds to 2 steps
    // of 3.5, so a third is added. A stretch of a tenth of a step or less keeps count 0 and gets a
    // single line at J.
    if (count < 1 ? length > StepXth / 10 : length / count > StepXth && length > StepXth / 10)
        ++count;
    const double along = count > 0 ? length / count : 0;
    // Past the edge point the lines run to the side away from the corner.
    const bool edgeLeft = !cornerLeft;
    for (int k = 0; k <= count; ++k) {
        const double x = WrapPeriod(J + sense * k * along, Em);
        // These lines start from the ring's axis point or its projection, so there is one half
        // only; merging it with null still adds its arrow and both outline points.
        TDrawingLine* l = line(x, edgeLeft ? left : right, edgeLeft ? -1 : 1, false, true, false);
        if (edgeLeft)
            merge(l, nullptr);
        else
            merge(nullptr, l);
    }
}

}  // namespace vialtro

// The marks an intersection draws to help the designer: its quarter areas
// and numbers over the plan, the half-disc of an access, the quarter being
// edited, and the construction of its corners (also printed).
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/points.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "road/intersection_view.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

namespace vialtro {

namespace {

constexpr double HalfTurn = std::numbers::pi;

polyra::vcTFontStyles Bold()
{
    polyra::vcTFontStyles s;
    s.Bits = 1;
    return s;
}

// At extreme zoom, where 5 plan units reach 65536 on the screen, the marks are skipped altogether.
bool TooLargeOnScreen() { return polyra::vcTransformDistance(5, 0) >= 65536; }

TRealPoint Minus(TRealPoint a, TRealPoint b) { return {a.xi - b.xi, a.yi - b.yi}; }
TRealPoint Mid(TRealPoint a, TRealPoint b) { return {(a.xi + b.xi) / 2, (a.yi + b.yi) / 2}; }

}  // namespace

// Emits bare vertices, so the caller must have vcBegin open and close it with vcEnd. The caller
// also chooses by the kind whether the four handle points become a filled area or an outline.
void TIntersection::AddQuarterArea(int q)
{
    for (int j = 1; j <= 4; ++j) {
        const TRealPoint p = GetHandlePoints(q, j);
        polyra::vcVertex2(p.xi, p.yi);
    }
}

void TIntersection::DrawQuarterAreas()
{
    const auto areas = [this](int32_t kind) {
        // One begin and end per quarter keeps the areas separate shapes. Inactive quarters are
        // shown too as long as TwinExists is false.
        for (int q = 1; q <= 4; ++q)
            if (Options[q].Active || !TwinExists) {
                polyra::vcBegin(kind);
                AddQuarterArea(q);
                polyra::vcEnd();
            }
    };
    // Green stands for a calculated intersection, red for one that is not. The fills of the
    // quarters go first and the darker outlines second, so that no fill covers a neighbour's
    // outline.
    if (Calculated)
        polyra::vcSetColor4f(0.4f, 0.7f, 0, 0.6f);
    else
        polyra::vcSetColor4f(0.8f, 0, 0, 0.5f);
    areas(polyra::vcpmPolygon);
    if (Calculated)
        polyra::vcSetColor4f(0.2f, 0.3f, 0, 1);
    else
        polyra::vcSetColor4f(0.4f, 0, 0, 1);
    areas(polyra::vcpmLineLoop);
}

void TIntersection::DrawLetters()
{
    const TGrx* grx = GetGrx();
    // Below this scale the numbers would crowd the plan; the test also keeps the division by
    // ViewScaleX away from zero.
    if (!grx || grx->ViewScaleX < 1)
        return;
    // A fixed distance on the screen turned into plan units: about 11.3 / ViewScaleX, so 1.13 at a
    // scale of 10.
    const double inset = std::hypot(8.0, 8.0) / grx->ViewScaleX;
    // Only the text state is saved because the colour is taken from the caller; DrawOnTopItems
    // sets it just before.
    polyra::vcPushState(polyra::vcsmText);
    const TRealPoint X{InterX, InterY};
    for (int q = 1; q <= 4; ++q) {
        if (!Options[q].Active)
            continue;
        const TRealPoint C = ROdo.Cross[q];
        const double d = PointDistance(X, C);
        // A corner point that coincides with the centre gives no direction, and one that is not
        // finite cannot be placed, so its number is left out.
        if (!(d > 0) || !std::isfinite(d))
            continue;
        const TRealPoint P = PointOnLineAtDist(1, d - inset, X, C);
        DrawTextAt(P.xi, P.yi, std::to_string(q), polyra::vcalCenter, 0, 0, Bold());
    }
    polyra::vcPopState();
}

void TIntersection::DrawLetters_Connected()
{
    const TGrx* grx = GetGrx();
    if (!grx || grx->ViewScaleX < 1)
        return;
    const double D = AccessSymbolAngle();
    // 0 matches none of the quarters 1 to 4, so nothing is highlighted while the access is not
    // selected.
    const int edited = GetSelected() ? GetQuarterFromCurrentItem(grx->CurrentData.Item) : 0;
    polyra::vcPushState(polyra::vcsmText | polyra::vcsmColor);
    for (int q = 1; q <= 4; ++q) {
        if (!Options[q].Active)
            continue;
        // An access has two places for numbers, not four: quarters 1 and 4 share the one at 135
        // degrees from the symbol's angle, 2 and 3 the one at 45.
        const TRealPoint P = PolarPoint({InterX, InterY}, 1, D + (q == 1 || q == 4 ? 135 : 45));
        if (q == edited)
            polyra::vcSetColor4f(0, 0, 1, 0.2f);
        else
            polyra::vcSetColor4f(0.4f, 0.6f, 0, 1);
        DrawTextAt(P.xi, P.yi, std::to_string(q), polyra::vcalCenter, 0, 0, Bold());
    }
    polyra::vcPopState();
}

void TIntersection::DrawAccessSymbol(bool Selected)
{
    const TGrx* grx = GetGrx();
    polyra::vcPushState(polyra::vcsmColor);
    if (Selected)
        polyra::vcSetColor4f(0, 0, 1, 0.2f);
    else if (Calculated)
        polyra::vcSetColor4f(0.4f, 0.7f, 0, 0.2f);
    else
        polyra::vcSetColor4f(0.8f, 0, 0, 0.3f);
    // AccessSymbolAngle is in degrees, as PolarPoint in DrawLetters_Connected takes it, while the
    // arcs here are given radians. B to C spans half a turn.
    double B = AccessSymbolAngle() * HalfTurn / 180, C = B + HalfTurn;
    // A selected access shows just the half being edited. With a symbol angle of 0, item 0 leaves
    // 90 to 180 degrees and another item 0 to 90.
    if (Selected && grx) {
        if (grx->CurrentData.Item == 0)
            B += HalfTurn / 2;
        else
            C -= HalfTurn / 2;
    }
    const auto symbol = [&](bool ccw) {
        for (int32_t kind : {polyra::vcpmPolygonFilled, polyra::vcpmLineLoop}) {
            polyra::vcBegin(kind);
            DrawArcBetweenAngles(InterX, InterY, 2, B, C, ccw);
            // The negative radius and the added half turn belong together: in polar terms (-3,
            // angle + 180) is the same place as (3, angle). Changing one without the other would
            // move this arc to the opposite side.
            DrawArcBetweenAngles(InterX, InterY, -3, B + HalfTurn, C + HalfTurn, ccw);
            polyra::vcEnd();
        }
    };
    symbol(true);
    // The remaining half, drawn by running the same angles the other way round, is a barely
    // visible hint and is left out while a quarter is selected.
    if (!Selected) {
        polyra::vcSetColor4f(0.4f, 0.7f, 0, 0.02f);
        symbol(false);
    }
    // Popped first, since the numbers save and set their own colour and text state.
    polyra::vcPopState();
    DrawLetters_Connected();
}

// Finds where the direction arrow of arm a goes: 2 and 3 are the arms of the main road, 1 and 4
// those of the secondary. P and Angle are written only on success, after the last test that can
// fail.
bool TIntersection::ArmArrow(int a, TRealPoint& P, double& Angle) const
{
    // An arm of the secondary road gets an arrow only if a quarter beside it is active: 2 or 4 for
    // arm 4, 1 or 3 for arm 1.
    if ((a == 4 && !QuarterActive(2) && !QuarterActive(4)) || (a == 1 && !QuarterActive(1) && !QuarterActive(3)))
        return false;
    const bool onMain = a == 2 || a == 3;
    const TRoad* road = onMain ? MainRoad() : SecRoad();
    if (!road)
        return false;
    // Arm 3 runs towards higher stations. On the secondary road that is arm 1 normally and arm 4
    // when FlippedRoad2 is set.
    const bool forward = onMain ? a == 3 : ((a == 4) != !FlippedRoad2);
    const double station = (onMain ? MainXth : SecXth) + (forward ? 20 : -20);
    // An arm shorter than 20 at the road's beginning gets no arrow: MainXth = 12 with arm 2 gives
    // station -8.
    if (station < 0)
        return false;
    double x = 0, y = 0;
    int koryfi = -1, element = -1;
    const double dir = road->ItemsofAxis(station, x, y, koryfi, element, 0);
    // koryfi starts at -1, so a value still negative means that no axis element was found at this
    // station.
    if (koryfi < 0)
        return false;
    // The side changes together with the direction of travel, so the arrow stays on the same hand
    // of someone driving along it; P is then midway between axis and edge.
    const TParLine* edge = road->ParLineByID(forward ? -51 : 51);
    double w = 0;
    TRealPoint L;
    if (!edge || !edge->GetWidthXYAtXth(station, w, L))
        return false;
    Angle = forward ? dir : dir + 180;
    P = Mid({x, y}, L);
    return true;
}

void TIntersection::DrawOnTopItems()
{
    // The plan lists an intersection twice (under and over its secondary
    // road); its marks are drawn once a frame.
    if (!OnTopPending)
        return;
    // Cleared before the visibility tests, so the second listing in the frame does nothing even
    // when this one ends up drawing nothing.
    OnTopPending = false;
    const TRoadShows main = RoadShowsOf(MainRoad()), sec = RoadShowsOf(SecRoad());
    if ((!main.Visible && !sec.Visible) || !IntersectionViewFlags(*this).HandlesVisible || TooLargeOnScreen())
        return;
    polyra::vcPushState(polyra::vcsmColor);
    if (ConnectedRoad) {
        DrawAccessSymbol(false);
    } else {
        DrawQuarterAreas();
        // DrawLetters sets no colour of its own and depends on this one.
        polyra::vcSetColor4f(0.4f, 0.6f, 0, 1);
        DrawLetters();
    }
    polyra::vcPopState();
}

void TIntersection::DrawSelected()
{
    if (polyra::vcTransformDistance(5, 0) > 65536)
        return;
    if (ConnectedRoad) {
        DrawAccessSymbol(true);
        // The access symbol handles its own highlighting and state, so the quarter drawing below
        // is skipped.
        return;
    }
    const TGrx* grx = GetGrx();
    polyra::vcPushState(polyra::vcsmColor);
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    for (int32_t kind : {polyra::vcpmPolygon, polyra::vcpmLineLoop})
        for (int q = 1; q <= 4; ++q)
            if (Options[q].Active || !TwinExists) {
                polyra::vcBegin(kind);
                AddQuarterArea(q);
                polyra::vcEnd();
            }
    // Item counts from 0 and quarters from 1; a negative item means none is picked. This comes
    // after the blue pass so that the white quarter lies on top.
    if (grx && grx->CurrentData.Item >= 0) {
        const int a = grx->CurrentData.Item + 1;
        polyra::vcSetColor4f(1, 1, 1, 1);
        for (int32_t kind : {polyra::vcpmPolygon, polyra::vcpmLineLoop}) {
            polyra::vcBegin(kind);
            AddQuarterArea(a);
            polyra::vcEnd();
        }
        TRealPoint P;
        double angle = 0;
        if (ArmArrow(a, P, angle))
            DrawArrowSymbol(P.xi, P.yi, angle, 10, 1.5, 0);
    }
    polyra::vcPopState();
}

void TIntersection::DrawHelpElements()
{
    const TGrx* grx = GetGrx();
    const TRoad* main = MainRoad();
    if (!grx || !main)
        return;
    const TJunctionViewFlags flags = IntersectionViewFlags(*this);
    const bool all = flags.HelpElementsVisible;
    // Without the general switch, the construction is shown just for the intersection being
    // edited, and further down just for its current quarter.
    if (!all && grx->CurrentItem() != this)
        return;
    // out selects the target for the whole method: null draws on the screen, otherwise to the
    // printer. Printing without a printer output stops here, so that nothing lands on the screen
    // by mistake.
    TGenericOutput* out = Printing ? grx->Prn : nullptr;
    if (Printing && !out)
        return;
    const TLinesPrintOption& lineOption = main->PrintOptions.LineOptions[18];
    const TLettersPrintOption& centres = main->PrintOptions.LetterOptions[4];
    if (out) {
        if (!lineOption.Print)
            return;
        UseLinePrintOption(*out, *main, lineOption);
    }
    // Everything that can leave the method early stands above this push; a return added below it
    // would skip the vcPopState at the end.
    polyra::vcPushState(polyra::vcsmPoint | polyra::vcsmLine | polyra::vcsmColor | polyra::vcsmText);
    if (!out) {
        // The composite line type is a refinement for demonstration mode; if it or its pattern is
        // missing, a plain dash pattern in a fainter colour takes its place.
        const TLineType* composite = grx->Demonstration ? LineTypeByNumber(21) : nullptr;
        if (composite && composite->Pattern) {
            polyra::vcSetLinePattern(*composite->Pattern);
            polyra::vcSetLinePatternScale(0.5);
            polyra::vcSetColor4f(0.1f, 0.9f, 0.9f, 1);
        } else {
            polyra::vcSetLinePattern(polyra::vcTLinePattern(0xF000F000u));
            polyra::vcSetColor4f(0.1f, 0.9f, 0.9f, 0.2f);
        }
        polyra::vcSetPointSize(4);
        polyra::vcSetLinePatternOffset(0);
    }
    const bool detailed = grx->ViewScaleX > 1;
    // Printing and the debug flag add the constructions held in RKat and RLea to that of ROdo.
    const bool extra = Printing || flags.DebugVisible;
    // About 21.2 on the screen in plan units, 2.12 at a scale of 10. A scale of 0 or less is
    // replaced by 1 to keep the division valid.
    const double labelDist = std::hypot(15.0, 15.0) / (grx->ViewScaleX > 0 ? grx->ViewScaleX : 1);
    const auto point = [&](TRealPoint p) {
        // Construction points that could not be calculated may be NaN or infinite; dropping them
        // here spares the cases below from testing.
        if (!std::isfinite(p.xi) || !std::isfinite(p.yi))
            return;
        if (out)
            out->PrnPoint(p.xi, p.yi, 0, 0.1, psCircle);
        else
            polyra::vcPoint(p.xi, p.yi);
    };
    const auto line = [&](TRealPoint a, TRealPoint b) {
        if (!std::isfinite(a.xi) || !std::isfinite(a.yi) || !std::isfinite(b.xi) || !std::isfinite(b.yi))
            return;
        if (out)
            out->PrnLine(a.xi, a.yi, b.xi, b.yi);
        else
            polyra::vcLine(a.xi, a.yi, b.xi, b.yi);
    };
    // Draws from p a quarter of the way from q to c, parallel to it. With q (0, 0), c (0, 20) and
    // p (10, 0), the stroke runs from (10, 0) to (10, 5).
    const auto tick = [&](TRealPoint p, TRealPoint q, TRealPoint c) {
        const TRealPoint d = Minus(c, q);
        line(p, {p.xi + d.xi / 4, p.yi + d.yi / 4});
    };
    const auto centre = [&](TRealPoint c) {
        if (detailed)
            point(c);
    };
    const auto label = [&](TRealPoint c, TRealPoint m, const char* text) {
        if (!detailed)
            return;
        const double d = PointDistance(m, c);
        if (!(d > 0) || !std::isfinite(d))
            return;
        // The text goes past the centre c on the line from m, the middle of the arc's chord, so it
        // stands clear of the radii drawn to that centre.
        const TRealPoint at = PointOnLineAtDist(1, d + labelDist, m, c);
        if (out)
            out->PrnString(text, polyra::vcalCenter, centres.FontName, Bold(), lineOption.Color, centres.Size, 0,
                           at.xi, at.yi, 0);
        else
            DrawTextAt(at.xi, at.yi, text, polyra::vcalCenter, 0, 0, Bold());
    };
    // The mark points of the right-turn corners around the intersection.
    if (!ConnectedRoad) {
        std::vector<TRealPoint> marks;
        // The quarters are not numbered around the intersection; 1, 3, 4, 2 is the order that
        // walks around it, and another order would make the loop cross itself.
        for (int q : {1, 3, 4, 2})
            if (Options[q].Active && Options[q].RightTurn)
                marks.push_back(Options[q].MarkPoint);
        if (out) {
            // The printer has no line loop here, so the modulo closes it: three marks give 0-1,
            // 1-2 and 2-0.
            for (size_t i = 0; i < marks.size(); ++i)
                line(marks[i], marks[(i + 1) % marks.size()]);
        } else if (!marks.empty()) {
            polyra::vcBegin(polyra::vcpmLineLoop);
            for (const TRealPoint& p : marks)
                polyra::vcVertex2(p.xi, p.yi);
            polyra::vcEnd();
            for (const TRealPoint& p : marks)
                DrawPointMarker(p.xi, p.yi, 1);
        }
    }
    const int current = GetQuarterFromCurrentItem(grx->CurrentData.Item);
    for (int q = 1; q <= 4; ++q) {
        const TIntersectionOptions& o = Options[q];
        if (!o.Active || !o.RightTurn || (!all && q != current))
            continue;
        const TQuarterRec& R = ROdo;
        // While an access quarter is edited, its main road points come from the Orig arrays; other
        // quarters use the plain ones.
        const bool edited = ConnectedRoad && grx->CurrentItem() == this && q == current;
        const TRealPoint Main = edited ? R.MainOrig[q] : R.Main[q];
        const TRealPoint Main2 = edited ? R.Main2Orig[q] : R.Main2[q];
        const TRealPoint S2 = ConnectedRoad ? R.Sec3[q] : R.Sec2[q];
        // In quarters 1 and 4 the outer arcs are met in the opposite order, so the Ras4 and Taper3
        // labels O1 and O3 change places while O2 stays.
        const bool swapLabels = q == 1 || q == 4;
        switch (o.QuarterType) {
        // Two arcs: Center1 serves the one from Main2 to the secondary side's middle point,
        // Center2 the one from there to Sec. The straight taper at Main has no centre, so it gets
        // a tick.
        case Taper2:
            point(Main);
            point(Main2);
            point(S2);
            tick(Main, Main2, R.Center1[q]);
            line(Main2, R.Center1[q]);
            line(S2, R.Center1[q]);
            centre(R.Center1[q]);
            label(R.Center1[q], Mid(Main2, R.Sec2[q]), "O1");
            point(R.Sec[q]);
            point(R.Sec2[q]);
            line(S2, R.Center2[q]);
            line(R.Sec[q], R.Center2[q]);
            centre(R.Center2[q]);
            label(R.Center2[q], Mid(R.Sec2[q], R.Sec[q]), "O2");
            if (extra)
                for (const TQuarterRec* other : {&RKat, &RLea})
                    tick(other->Main[q], other->Main2[q], other->Center1[q]);
            break;
        case Taper:
            line(Main2, R.Center[q]);
            line(S2, R.Center[q]);
            line(RKat.Main2[q], RKat.Center[q]);
            line(RKat.Sec2[q], RKat.Center[q]);
            point(Main2);
            point(S2);
            point(R.Center[q]);
            point(Main);
            tick(Main, Main2, R.Center[q]);
            point(R.Sec[q]);
            tick(R.Sec[q], R.Sec2[q], R.Center[q]);
            if (extra)
                for (const TQuarterRec* other : {&RKat, &RLea}) {
                    line(other->Main2[q], other->Center[q]);
                    line(other->Sec2[q], other->Center[q]);
                    tick(other->Main[q], other->Main2[q], other->Center[q]);
                    tick(other->Sec[q], other->Sec2[q], other->Center[q]);
                }
            break;
        case RasSimple:
        case Cloth: {
            const auto differ = [](TRealPoint a, TRealPoint b) {
                return std::abs(a.xi - b.xi) > 1e-6 || std::abs(a.yi - b.yi) > 1e-6;
            };
            // If both ends of the arc coincide there is no arc to explain, so the radii are left
            // out; an access shows them regardless.
            if (differ(Main, R.Sec[q]) || ConnectedRoad) {
                line(Main, R.Center[q]);
                line(R.Sec[q], R.Center[q]);
                point(Main);
                point(R.Sec[q]);
                point(R.Center[q]);
            }
            if (extra)
                for (const TQuarterRec* other : {&RKat, &RLea})
                    if (differ(other->Main[q], other->Sec[q])) {
                        line(other->Main[q], other->Center[q]);
                        line(other->Sec[q], other->Center[q]);
                    }
            // Cloth adds a second pair of radii to the same centre, for the inner points Main2 and
            // S2.
            if (o.QuarterType == Cloth) {
                line(Main2, R.Center[q]);
                line(S2, R.Center[q]);
                point(Main2);
                point(S2);
                if (extra)
                    for (const TQuarterRec* other : {&RKat, &RLea}) {
                        line(other->Main2[q], other->Center[q]);
                        line(other->Sec2[q], other->Center[q]);
                    }
            }
            break;
        }
        case Ras4:
        case Taper3: {
            label(R.Center2[q], Mid(Main2, R.Sec2[q]), "O2");
            line(Main, R.Center1[q]);
            line(Main2, R.Center1[q]);
            line(R.Sec2[q], R.Center3[q]);
            // Ras4 has a fourth arc only with a positive R4. Then Sec and Sec3 belong to Center4,
            // and the third arc's end Sec3T is drawn just when there is a taper length.
            const bool fourth = o.QuarterType == Ras4 && R.R4[q] > 0;
            if (o.QuarterType == Ras4) {
                if (R.R4[q] > 0) {
                    if (R.TapLength[q] > 0)
                        line(R.Sec3T[q], R.Center3[q]);
                    line(R.Sec[q], R.Center4[q]);
                    line(R.Sec3[q], R.Center4[q]);
                } else {
                    line(R.Sec3T[q], R.Center3[q]);
                }
            } else {
                line(R.Sec3[q], R.Center3[q]);
            }
            label(R.Center1[q], Mid(Main, Main2), swapLabels ? "O3" : "O1");
            label(R.Center3[q], Mid(R.Sec2[q], R.Sec[q]), swapLabels ? "O1" : "O3");
            if (fourth)
                label(R.Center4[q], Mid(R.Sec3[q], R.Sec[q]), swapLabels ? "Oo" : "O4");
            break;
        }
        default: {  // three arcs
            const bool swap = isNormalOrder(q);
            centre(R.Center2[q]);
            label(R.Center2[q], Mid(Main2, R.Sec2[q]), "O2");
            // An outer arc whose ends are within 0.01 of each other is treated as absent, along
            // with its centre and label; the middle arc's centre is drawn in either case.
            if (PointDistance(Main, Main2) > 0.01 || ConnectedRoad) {
                point(Main);
                point(Main2);
                line(Main, R.Center1[q]);
                line(Main2, R.Center1[q]);
                centre(R.Center1[q]);
                label(R.Center1[q], Mid(Main, Main2), swap ? "O3" : "O1");
            }
            if (PointDistance(R.Sec[q], R.Sec2[q]) > 0.01) {
                point(R.Sec[q]);
                point(R.Sec2[q]);
                line(S2, R.Center3[q]);
                line(R.Sec[q], R.Center3[q]);
                centre(R.Center3[q]);
                label(R.Center3[q], Mid(R.Sec2[q], R.Sec[q]), swap ? "O1" : "O3");
            }
            break;
        }
        }
    }
    // An access to a roundabout: the distance of the branch's line from
    // the ring's centre.
    const TRoad* sec = SecRoad();
    // Needs two PIs on the branch because its end and the neighbour give the direction, and a ring
    // centre whose coordinates are both defined.
    if (!out && ConnectedRoad && grx->ViewScaleX > 5 && sec && sec->PICount() >= 2 &&
        main->GradeOptions.Center.xi != Undefined && main->GradeOptions.Center.yi != Undefined) {
        bool onStart = false;
        HalfSecond(onStart);
        const int n = sec->PICount();
        // P is the branch's end at this intersection and Q the next PI inwards, so the pair swaps
        // with the end at which the branch is attached.
        const TRoadPI* pe = sec->iPI(onStart ? 0 : n - 1);
        const TRoadPI* qe = sec->iPI(onStart ? 1 : n - 2);
        const TRealPoint P{pe->X, pe->Y}, Q{qe->X, qe->Y};
        // Q mirrored through P continues the branch past its end by the same length: P (0, 0) and
        // Q (10, 0) give (-10, 0). The foot of the ring's centre is then sought on that extension.
        const TRealPoint Q2{2 * P.xi - Q.xi, 2 * P.yi - Q.yi};
        const TRealPoint O = main->GradeOptions.Center;
        TRealPoint F;
        PerpFootOnSegment(P, Q2, O, F);
        const TLineType* composite = LineTypeByNumber(20);
        if (composite && composite->Pattern)
            polyra::vcSetLinePattern(*composite->Pattern);
        const double dir = PointBearing(P, Q2);
        polyra::vcSetColor4f(0.1f, 0.6f, 0.6f, 1);
        line(F, Q2);
        polyra::vcSetColor4f(0.7f, 0.1f, 0.1f, 1);
        line(O, F);
        polyra::vcSetColor4f(0.1f, 0.6f, 0.6f, 1);
        line(O, PolarPoint(O, 5, dir));
        // The number is the distance from the branch's end P to the centre; the red line from O to
        // F shows the offset of the extended line.
        const std::string text = FixedText(PointDistance(P, O), 2) + "m";
        const TRealPoint at = PolarPoint(Mid(P, O), 6, dir);
        DrawTextAt(at.xi, at.yi, text, polyra::vcalCenter, 0, 0, Bold());
    }
    polyra::vcPopState();
}

}  // namespace vialtro

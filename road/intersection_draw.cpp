// An intersection drawn on the plan and on paper: the corner lines of its
// four corner records, the paved fill between them and its islands; and the
// islands copied into the plan drawing.
#include "core/beep.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "engine/builtin_patterns.h"
#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/points.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "geometry/clothoid.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/layer_view_vars.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/screen_drawing.h"
#include "road/horiz.h"
#include "road/intersection_cuts.h"
#include "road/intersection_view.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

constexpr double ToRad = std::numbers::pi / 180;
// The print row of the filled pavement ("Συμπαγές οδόστρωμα").
constexpr size_t PavementFillRow = 21;

// True only when the points lie more than tol apart. The callers use it to drop pieces of no
// length, so two corner points within the default 0.01 of each other count as one point and the
// piece between them is not drawn.
bool Differ(TRealPoint a, TRealPoint b, double tol = 0.01) { return std::hypot(a.xi - b.xi, a.yi - b.yi) > tol; }

// The arc of a corner from A1 to A2 (degrees) the short way round.
void AddCornerArc(TRealPoint C, double R, double A1, double A2, double Step, TDrawPntArray& Points)
{
    const double a1 = NormalizeAngle360(A1), a2 = NormalizeAngle360(A2);
    // Written as !(R > 0) so that a NaN radius is rejected along with zero and negative ones. A
    // corner with such values adds no points at all.
    if (!std::isfinite(a1) || !std::isfinite(a2) || !(R > 0))
        return;
    // The sign of the normalised difference picks the direction. From 350 to 10 degrees the
    // difference is -340, which becomes 20, so the angles go in as they are. From 10 to 350 it is
    // 340, which becomes -20, so they go in swapped and the flag turns false.
    if (NormalizeAngle180(a2 - a1) >= 0)
        AddArcPoints(C.xi, C.yi, R, a1 * ToRad, a2 * ToRad, Step, Points, true, 0, 0);
    else
        AddArcPoints(C.xi, C.yi, R, a2 * ToRad, a1 * ToRad, Step, Points, false, 0, 0);
}

void AddPoint(TRealPoint P, TDrawPntArray& Points) { AddDrawPoint(P.xi, P.yi, Points, 0, 0); }

}  // namespace

// ---- what the plan view shows ----

TJunctionViewFlags IntersectionViewFlags(const TIntersection& x)
{
    // The main road's view decides and the secondary road's is used only when there is no main
    // road. With no service registered or no road at all, the default flags apply.
    const auto& f = RoadServices().JunctionViewFlags;
    const TRoad* road = x.MainRoad() ? x.MainRoad() : x.SecRoad();
    return f && road ? f(*road) : TJunctionViewFlags{};
}

TRoadShows RoadShowsOf(const TRoad* road)
{
    TRoadShows s;
    if (!road)
        return s;
    // A road without view settings of its own counts as visible, with deck and slopes shown but no
    // pavement fill. The returned pointer is therefore tested for each field.
    const auto& f = RoadServices().RoadViewSettings;
    const TRoadLayerViewVars* v = f ? f(*road) : nullptr;
    s.Visible = v ? v->Visible : true;
    s.Filled = v ? v->RoadFilled : false;
    s.Deck = v ? v->KatastrVisible : true;
    s.Slopes = v ? v->PranhVisible : true;
    return s;
}

void SetPackedRGB(int64_t c, float alpha)
{
    // Only the low 24 bits are used, red highest: 0xFF8000 gives 1.0, about 0.5 and 0. Opacity
    // comes from the alpha argument, and anything above bit 23 is ignored.
    const auto u = static_cast<uint32_t>(c);
    polyra::vcSetColor4f(((u >> 16) & 0xFF) / 255.0f, ((u >> 8) & 0xFF) / 255.0f, (u & 0xFF) / 255.0f, alpha);
}

const TLinesPrintOption* RoadLinePrintOption(const TRoad* road, int ParId, bool OnCut)
{
    if (!road)
        return nullptr;
    // The mirror line on the other side stands in when the road lacks this one, so a road with the
    // line on one side still gives an option. The caller must accept null, which comes back when
    // neither side has it.
    const TParLine* line = road->ParLineByID(ParId);
    if (!line)
        line = road->ParLineByID(-ParId);
    if (!line)
        return nullptr;
    // The row comes from the line itself and may lie outside the table, so it is checked before
    // use. The result points into the road's own PrintOptions and is not a copy.
    const int r = line->ParIdToPrnIdx(OnCut);
    if (r < 0 || r >= static_cast<int>(road->PrintOptions.LineOptions.size()))
        return nullptr;
    return &road->PrintOptions.LineOptions[static_cast<size_t>(r)];
}

void UseLinePrintOption(TGenericOutput& out, const TRoad& road, const TLinesPrintOption& o)
{
    out.SetLayer(road.LayerWithSuffixDxf(o.Layer));
    out.PrnSetPen(o.Color, o.LnWidth, o.LnType, 1.0, false);
}

// ---- the intersection ----

double TIntersection::CurveStep() const
{
    // On paper the step follows the print scale: 1000 gives 1000 * 0.5 / 100 = 5. Printing must be
    // set before this is called, as Draw and Print do, or the step belongs to the other output.
    if (Printing) {
        const TProject* project = Project();
        const double scale = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
        return scale * 0.5 / 100;
    }
    // On screen the step shrinks as the view scale grows: a ViewScaleX of 10 gives 0.5, one of 50
    // gives 0.1. The test for a positive scale avoids a division by zero and falls back to 0.5.
    const TGrx* grx = GetGrx();
    return grx && grx->ViewScaleX > 0 ? 5 / grx->ViewScaleX : 0.5;
}

void TIntersection::Draw()
{
    const TRoadShows main = RoadShowsOf(MainRoad()), sec = RoadShowsOf(SecRoad());
    if (!main.Visible && !sec.Visible)
        return;
    const bool filled = main.Filled || sec.Filled;
    Printing = false;
    // While DrawCount is above 1 a call draws the pavement fill only and counts down. With
    // DrawCount 2 the first call fills and leaves 1, and the next one draws the islands and corner
    // lines, which therefore come after the fill. The countdown goes on even when the intersection
    // is not calculated.
    if (DrawCount > 1) {
        if (filled && Calculated)
            DrawCorners(true);
        --DrawCount;
        return;
    }
    OnTopPending = true;
    if (!Calculated)
        return;
    // Island fills go before island outlines so that the outlines stay on top. When neither road
    // is filled, plain islands get no fill, but hatched ones keep their hatch.
    DrawIslands(true, !filled);
    DrawIslands(false, false);
    // Each road must show something, either itself or its deck, before the corner lines appear.
    // One visible road is enough for the islands above, but not for the corners that join both.
    if ((main.Visible || main.Deck) && (sec.Visible || sec.Deck)) {
        DrawHelpElements();
        DrawCorners(false);
    }
}

void TIntersection::Print()
{
    const TGrx* grx = GetGrx();
    TGenericOutput* out = grx ? grx->Prn : nullptr;
    const TRoad* main = MainRoad();
    const TRoad* sec = SecRoad();
    if (!out || !((main && main->PrintOptions.Print) || (sec && sec->PrintOptions.Print)))
        return;
    // What was never calculated (or failed) has no corners to print.
    if (!Calculated)
        return;
    const bool filled = (main && main->PrintOptions.FilledRoad) || (sec && sec->PrintOptions.FilledRoad);
    // The drawing methods below read this flag to choose between paper and screen and to pick the
    // curve step, so it has to be set before the first of them runs.
    Printing = true;
    DrawHelpElements();
    // Driver 3 is the DXF output, which gets no pavement fill. Elsewhere the fill is printed
    // before the corner lines and islands so that it does not cover them.
    if (filled && out->Driver != 3)
        DrawCorners(true);
    DrawCorners(false);
    // On paper plain islands are never filled, whatever the roads' fill setting: this pass prints
    // the hatched ones only, and the next one the outlines.
    DrawIslands(true, true);
    DrawIslands(false, false);
    PrecalcPranh(true);
}

void TIntersection::DrawCorners(bool Filled)
{
    TRoad* main = MainRoad();
    TRoad* sec = SecRoad();
    if (!main || !sec || !main->Calculated || !sec->Calculated)
        return;
    if (!PrecalcedPranh && MainRoadParlines && SecRoadParlines)
        PrecalcPranh(false);
    // Once either flag is set, the 51 and 101 records are left out here. A filled call then
    // outputs nothing, as the fill is made from the 51 record alone, while the 245 record is still
    // drawn as a line.
    const bool cut = MainRoadParlines || SecRoadParlines;
    const TGrx* grx = GetGrx();
    TGenericOutput* out = Printing && grx ? grx->Prn : nullptr;
    if (Printing && !out)
        return;
    const double step = CurveStep();
    const polyra::vcTStateScope state(polyra::vcsmColor);
    // Sets the pen or colour for one corner record and then draws it. The print options are the
    // main road's for both roads' corners, and a row whose Print is off drops the record, fill or
    // line, without touching the others.
    const auto record = [&](const TQuarterRec& R, int code) {
        if (out && Filled) {
            // On paper the paved area takes the pen and the solid brush of
            // the roads' filled pavement.
            const TLinesPrintOption& o = main->PrintOptions.LineOptions[PavementFillRow];
            if (!o.Print)
                return;
            UseLinePrintOption(*out, *main, o);
            out->PrnSetBrush(o.Color, nullptr);
        } else if (out) {
            const TLinesPrintOption* o = RoadLinePrintOption(main, code, true);
            if (!o || !o->Print)
                return;
            UseLinePrintOption(*out, *main, *o);
        } else if (Filled) {
            polyra::vcSetColor4f(0.05f, 0.05f, 0.05f, 1);
        } else {
            SetPackedRGB(ParIdColor(code, true), 1);
        }
        DrawCornerRecord(Filled, R, step);
    };
    if (!cut)
        record(ROdo, 51);
    if (!Filled) {
        if (!cut)
            record(RKat, 101);
        // Drawn whether or not the lines are cut. The axis record after it applies only to an
        // access with two-way traffic, the same condition under which CutIntersectionParlines cuts
        // the secondary road's 240 and 250 lines.
        record(RLea, 245);
        if (ConnectedRoad && !sec->Options.UniDirectional)
            record(RSAxis, 240);
    }
}

void TIntersection::AddCornerPoints(const TQuarterRec& R, int q, double Step, TDrawPntArray& Points)
{
    const TIntersectionOptions& o = Options[q];
    // A quarter without a right turn gets the single arc of the simple type, whatever QuarterType
    // says. That arc runs from A1 to A2 with no regard to the order of the quarter.
    if (o.QuarterType == RasSimple || !o.RightTurn) {
        AddCornerArc(R.Center[q], R.R[q], R.A1[q], R.A2[q], Step, Points);
        return;
    }
    // In normal order a corner's points run from the main road to the secondary road, otherwise
    // the other way. Ras4 and Taper3 do not use this flag: they run from the main road in quarters
    // 1 and 4 and towards it in 2 and 3.
    const bool normal = isNormalOrder(q);
    const bool firstQuarters = q == 1 || q == 4;
    const auto arc = [&](const TQuarterArray<TRealPoint>& C, const TQuarterArray<double>& Rad,
                         const TQuarterArray<double>& A1, const TQuarterArray<double>& A2, bool reversed) {
        // Swapping the end angles walks the same arc backwards. It cannot turn into the rest of
        // the circle, because AddCornerArc takes the short way between the two angles in either
        // case.
        if (reversed)
            AddCornerArc(C[q], Rad[q], A2[q], A1[q], Step, Points);
        else
            AddCornerArc(C[q], Rad[q], A1[q], A2[q], Step, Points);
    };
    const auto cloth = [&](bool leading) {
        // FillParams prepares the shared Params object and the next line reads it straight away.
        // The two calls must stay together, since the corner's other clothoid overwrites the same
        // object.
        FillParams(R, q, leading);
        KlothItemToDrawPnts(Points, *Params, true);
    };
    switch (o.QuarterType) {
    case Cloth:
        if (normal) {
            // Each piece is drawn only if its end points differ. Where Main and Main2 coincide
            // there is no first clothoid and the corner starts directly with the circular arc.
            if (Differ(R.Main[q], R.Main2[q]))
                cloth(true);
            if (Differ(R.Sec2[q], R.Main2[q]))
                arc(R.Center, R.R, R.A1, R.A2, false);
            if (Differ(R.Sec[q], R.Sec2[q]))
                cloth(false);
        } else {
            if (Differ(R.Sec[q], R.Sec2[q]))
                cloth(true);
            // The circular arc is passed with the same angles in both orders; only the clothoids
            // around it change places. The three-arc types below differ here, as they swap the
            // angles of every arc.
            if (Differ(R.Sec2[q], R.Main2[q]))
                arc(R.Center, R.R, R.A1, R.A2, false);
            if (Differ(R.Main[q], R.Main2[q]))
                cloth(false);
        }
        break;
    case Taper:
        if (normal) {
            AddPoint(R.Main[q], Points);
            AddPoint(R.Main2[q], Points);
            // The straight tapers need no drawing of their own: the points Main and Main2 before
            // the arc, and Sec2 and Sec after it, are joined to it by the polyline.
            arc(R.Center, R.R, R.A1, R.A2, false);
            AddPoint(R.Sec2[q], Points);
            AddPoint(R.Sec[q], Points);
        } else {
            AddPoint(R.Sec[q], Points);
            AddPoint(R.Sec2[q], Points);
            arc(R.Center, R.R, R.A1, R.A2, false);
            AddPoint(R.Main2[q], Points);
            AddPoint(R.Main[q], Points);
        }
        break;
    case Taper2:
        if (normal) {
            AddPoint(R.Main[q], Points);
            AddPoint(R.Main2[q], Points);
            // This type has a taper on the main road's side only, followed by two arcs that meet
            // at the angle A23. The first arc is dropped when Sec2 and Main2 coincide; the second
            // is always added.
            if (Differ(R.Sec2[q], R.Main2[q]))
                arc(R.Center1, R.R1, R.A12, R.A23, false);
            arc(R.Center2, R.R2, R.A23, R.A33, false);
        } else {
            arc(R.Center2, R.R2, R.A23, R.A33, true);
            if (Differ(R.Sec2[q], R.Main2[q]))
                arc(R.Center1, R.R1, R.A12, R.A23, true);
            AddPoint(R.Main2[q], Points);
            AddPoint(R.Main[q], Points);
        }
        break;
    case Ras4:
        if (firstQuarters) {
            arc(R.Center1, R.R1, R.A11, R.A12, false);
            arc(R.Center2, R.R2, R.A12, R.A23, false);
            arc(R.Center3, R.R3, R.A23, R.A33, false);
            // The fourth arc is optional. With R4 at zero the corner runs straight from the end of
            // the third arc to the point on the secondary road, so the outline still reaches that
            // road.
            if (R.R4[q] > 0)
                arc(R.Center4, R.R4, R.A33, R.A34, false);
            else
                AddPoint(R.Sec[q], Points);
        } else {
            if (R.R4[q] > 0)
                arc(R.Center4, R.R4, R.A33, R.A34, true);
            else
                AddPoint(R.Sec[q], Points);
            arc(R.Center3, R.R3, R.A23, R.A33, true);
            arc(R.Center2, R.R2, R.A12, R.A23, true);
            arc(R.Center1, R.R1, R.A11, R.A12, true);
        }
        break;
    case Taper3:
        if (firstQuarters) {
            arc(R.Center1, R.R1, R.A11, R.A12, false);
            arc(R.Center2, R.R2, R.A12, R.A23, false);
            arc(R.Center3, R.R3, R.A23, R.A33, false);
            AddPoint(R.Sec[q], Points);
        } else {
            // Taper3 is the Ras4 sequence with a straight end in place of the fourth arc. In the
            // backward order the secondary road's point therefore comes first and the arcs follow
            // from third to first.
            AddPoint(R.Sec[q], Points);
            arc(R.Center3, R.R3, R.A23, R.A33, true);
            arc(R.Center2, R.R2, R.A12, R.A23, true);
            arc(R.Center1, R.R1, R.A11, R.A12, true);
        }
        break;
    default:  // three arcs
        if (normal) {
            if (Differ(R.Main[q], R.Main2[q]))
                arc(R.Center1, R.R1, R.A11, R.A12, false);
            if (Differ(R.Sec2[q], R.Main2[q]))
                arc(R.Center2, R.R2, R.A12, R.A23, false);
            if (Differ(R.Sec[q], R.Sec2[q]))
                arc(R.Center3, R.R3, R.A23, R.A33, false);
        } else {
            if (Differ(R.Sec[q], R.Sec2[q]))
                arc(R.Center3, R.R3, R.A23, R.A33, true);
            if (Differ(R.Sec2[q], R.Main2[q]))
                arc(R.Center2, R.R2, R.A12, R.A23, true);
            if (Differ(R.Main[q], R.Main2[q]))
                arc(R.Center1, R.R1, R.A11, R.A12, true);
        }
        break;
    }
}

void TIntersection::DrawCornerRecord(bool Filled, const TQuarterRec& R, double Step)
{
    const TGrx* grx = GetGrx();
    TGenericOutput* out = Printing && grx ? grx->Prn : nullptr;
    const auto output = [&](const TDrawPntArray& points, bool filled) {
        if (points.empty())
            return;
        if (out)
            OutputDrawPoints(points, *out, filled);
        else if (!Printing)
            FillDrawPoints(points, filled, nullptr, 0);
    };
    TDrawPntArray points;
    // This order goes round the junction: 1 and 3 lie on the main road's negative lines, 3 and 4
    // on one leg of the secondary road, 4 and 2 on the positive lines, 2 and 1 on the other leg.
    // Filled corners collect into one polygon, so a numeric order would make its outline cross
    // itself.
    for (int q : {1, 3, 4, 2}) {
        if (!Options[q].Active || (ConnectedRoad && !R.RValid[q]))
            continue;
        // Remembers where this quarter's points begin. If quarter 1 gave 12 points, quarter 3
        // starts at index 12 and a reversal touches only the points from there on.
        const size_t first = points.size();
        AddCornerPoints(R, q, Step, points);
        if (!Filled) {
            output(points, false);
            // As lines, the corners are output one by one and the list is emptied each time;
            // otherwise the polyline would run on from one corner to the next.
            points.clear();
        } else if (ConnectedRoad && ConnectedAndCorner(q)) {
            std::reverse(points.begin() + static_cast<std::ptrdiff_t>(first), points.end());
        }
    }
    if (!Filled)
        return;
    if (ConnectedRoad) {
        const int s = isImperial_Connected();
        const int L = s < 1 ? -51 : 51;
        const int Q1 = s < 1 ? 1 : 2, Q2 = s < 1 ? 3 : 4;
        const TRoad* main = MainRoad();
        const TParLine* line = main ? main->ParLineByID(L) : nullptr;
        double from = 0, to = 0;
        if (line && GetCutParLineMain_Connected(*this, L, Q1, Q2, ROdo, from, to)) {
            // Samples the edge after a up to b, leaving out the point at a. From 10 to 11.2 with
            // step 0.5 it gives 10.5 and 11.0, and last adds 11.2. Stations where the line has no
            // width are passed over.
            const auto along = [&](double a, double b, bool last) {
                int n = 0;
                // The test n == 0 guarantees one sample on a stretch shorter than the step. From
                // 10 to 10.3 with step 0.5, x is 10.5 and is held back to 10.3.
                for (double x = a + Step; x < b || n == 0; x += Step, ++n) {
                    double w = 0;
                    TRealPoint p;
                    if (line->GetWidthXYAtXth(std::min(x, b), w, p))
                        AddPoint(p, points);
                    if (x >= b)
                        break;
                }
                if (last) {
                    double w = 0;
                    TRealPoint p;
                    if (line->GetWidthXYAtXth(b, w, p))
                        AddPoint(p, points);
                }
            };
            if (to > from) {
                along(from, to, true);
            } else {
                // The stretch runs over the end of a closed road, where the last station and
                // station 0 are the same place. The second call starts one step before 0 so that
                // its first sample falls exactly on 0, and only that call adds its end point.
                along(from, main->EndXth(), false);
                along(0 - Step, to, true);
            }
        }
    }
    output(points, true);
    // Reached by the filled pass only, since the line pass has returned above. It marks and labels
    // the polygon's points on screen, and the pushed state must be popped so that the yellow
    // colour and point size do not carry over.
    if (!Printing && IntersectionViewFlags(*this).DebugVisible) {
        polyra::vcPushState(polyra::vcsmColor | polyra::vcsmPoint);
        polyra::vcSetColor4f(1, 1, 0, 1);
        polyra::vcSetPointSize(4);
        for (const TDrawPnt& p : points)
            polyra::vcPoint(p.X, p.Y);
        DrawDrawPointLabels(points);
        polyra::vcPopState();
    }
}

bool TIntersection::IslandDrawn(const TIsland& island) const
{
    if (island.Debug)
        return false;
    const int t = island.iType;
    // Types 9 to 16 are not drawn in either pass, and IslandsToDrawing leaves them out by the same
    // range. A change to the range has to be made in both places.
    if (t >= 9 && t <= 16)
        return false;
    if (t == 5 && !StagonaOptions[0].Enabled)
        return false;
    if (t == 6 && !StagonaOptions[1].Enabled)
        return false;
    // The slope lines of types 17 to 20 follow the main road's slope setting. Other lines of these
    // types stay drawn when slopes are switched off.
    if (t >= 17 && t <= 20 && (std::abs(island.ParId) == 111 || std::abs(island.ParId) == 121) &&
        !RoadShowsOf(MainRoad()).Slopes)
        return false;
    if (island.Helper && !IntersectionViewFlags(*this).HelperVisible)
        return false;
    // The slope start drawn over the user's deck edge of the same outline.
    if (island.ParId == 111) {
        // The same type and a length equal to within 0.001 stand for the same outline; the points
        // themselves are not compared. Only the 111 island gives way, so one of the pair is still
        // drawn.
        const double length = island.GetLength();
        for (const auto& other : IslandList)
            if (other.get() != &island && other->ParId == 102 && other->iType == island.iType &&
                std::abs(other->GetLength() - length) < 0.001)
                return false;
    }
    return true;
}

// What the points of one island were made from, and the points.
struct TIntersection::TIslandDrawCache {
    struct TEntry {
        // Serves as a key only: it is compared with the address of the current island and not
        // followed. Null in a new entry, it forces the points to be built on first use.
        const TIsland* Island = nullptr;
        int Count = 0;
        double Length = 0;
        TRealPoint Start;
        TDrawPntArray Points;
        // The ends of the island's elements, each with its kind, without the points added along
        // arcs. They are kept for the help points, which would otherwise cover every arc sample.
        std::vector<std::pair<TRealPoint, uint8_t>> Marks;
    };
    double Step = 0;
    std::vector<TEntry> Entries;
};

namespace {

void BuildIslandPoints(const TIsland& island, double step, TDrawPntArray& points,
                       std::vector<std::pair<TRealPoint, uint8_t>>& marks)
{
    points.clear();
    marks.clear();
    for (int i = 0; i < island.Count(); ++i) {
        const TIslandElement* e = island.Element(i);
        // Kind 2 marks an element on the cut and 1 any other. DrawIslands matches these numbers
        // with its colours kind2 and kind1, so the two functions must agree on them.
        const uint8_t kind = e->OnCut ? 2 : 1;
        const uint8_t penUp = e->PenUp ? 1 : 0;
        switch (e->Kind) {
        case TIslandElement::TKind::Point: {
            const auto* p = static_cast<const TIslandPoint*>(e);
            AddDrawPoint(p->P.xi, p->P.yi, points, kind, penUp);
            marks.push_back({p->P, kind});
            break;
        }
        case TIslandElement::TKind::Line: {
            const auto* l = static_cast<const TIslandLine*>(e);
            // Both ends of a straight piece go in with the pen down; only points and arcs pass on
            // their PenUp flag.
            AddDrawPoint(l->P1.xi, l->P1.yi, points, kind, 0);
            AddDrawPoint(l->P2.xi, l->P2.yi, points, kind, 0);
            marks.push_back({l->P1, kind});
            marks.push_back({l->P2, kind});
            break;
        }
        case TIslandElement::TKind::Arc: {
            const auto* a = static_cast<const TIslandArc*>(e);
            AddArcPoints(a->K.xi, a->K.yi, a->R, NormalizeAngle360(a->A1) * ToRad, NormalizeAngle360(a->A2) * ToRad,
                         step, points, a->CCW, kind, penUp);
            marks.push_back({a->FirstPoint(), kind});
            marks.push_back({a->LastPoint(), kind});
            break;
        }
        }
    }
}

}  // namespace

void TIntersection::DrawIslands(bool Filled, bool SkipPlain)
{
    const TGrx* grx = GetGrx();
    TGenericOutput* out = Printing && grx ? grx->Prn : nullptr;
    if (Printing && !out)
        return;
    const TRoad* main = MainRoad();
    const TJunctionViewFlags flags = IntersectionViewFlags(*this);
    const double step = CurveStep();
    // Restores colour, line and point state on leaving, whichever way the function ends. Inside
    // the loop each island drawn on screen sets its own colour and line pattern, so nothing
    // depends on the island before it.
    const polyra::vcTStateScope state(polyra::vcsmColor | polyra::vcsmLine | polyra::vcsmPoint);
    polyra::vcSetLinePatternOffset(0);
    TDrawPntArray segmentPoints;
    for (const auto& own : IslandList) {
        const TIsland& island = *own;
        if (!IslandDrawn(island))
            continue;
        // A pattern angle of zero or more marks a hatched island, and a negative one a plain
        // island. SkipPlain matters only in the filled pass, where it leaves just the hatched
        // ones.
        const bool hatched = island.PatternAngle >= 0;
        // A DXF file holds a hatched island's outline already: the closed
        // polyline its hatch was written on.
        if (!Filled && hatched && !island.Segments && out && out->Driver == 3)
            continue;
        TPolygonPattern* pattern = hatched ? island.GetPattern() : nullptr;
        const int id = std::abs(island.ParId);
        uint32_t kind1 = 0, kind2 = 0;
        if (out) {
            const TLinesPrintOption* o =
                island.ParId != -1 ? RoadLinePrintOption(main, island.ParId, island.OnCut) : nullptr;
            if (o && !o->Print)
                continue;
            // Without an option of its own the island takes the road's
            // island layer and pen, not whatever was printed before it.
            if (!o && main)
                o = &main->PrintOptions.LineOptions[4];
            if (o && main) {
                UseLinePrintOption(*out, *main, *o);
                if (hatched)
                    out->PrnSetBrush(o->Color, &NonePolygonPattern(), 0, 0, island.PatternAngle, 1.0);
                else if (Filled)
                    out->PrnSetBrush(o->Color, &SolidPolygonPattern(), 0, 0, 0, 1.0);
            }
        } else {
            // Takes one off the alpha byte, reading zero as opaque: 0x00FF8000 becomes 0xFEFF8000.
            // Plain black becomes 0xFE000000 and so differs from 0, which further down means that
            // no colour was set.
            const auto lowered = [](int64_t c) {
                const auto u = static_cast<uint32_t>(c);
                const uint32_t a = (u >> 24) ? (u >> 24) : 0xFFu;
                return ((a - 1) << 24) | (u & 0xFFFFFFu);
            };
            if (island.ParId == -1) {
                polyra::vcSetColor4f(0, 1, 1, 0.15f);
            } else if (island.ParId == -2) {
                polyra::vcSetColor4f(0.7f, 0.7f, 0.7f, 0.15f);
            } else {
                const uint32_t c = lowered(ParIdColor(island.ParId, island.OnCut));
                polyra::vcSetColor4f(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                                     (c >> 24) / 255.0f);
            }
            // Only these lines have separate colours on and off the cut. For all others kind1 and
            // kind2 stay 0, and the help points keep the colour already set for the island.
            if (id >= 141 && id <= 143) {
                kind2 = lowered(ParIdColor(island.ParId, true));
                kind1 = lowered(ParIdColor(island.ParId, false));
            }
            const bool dashed = id == 42 || id == 142 || id == 143;
            polyra::vcSetLinePattern(polyra::vcTLinePattern(dashed ? 0xFF00FF00u : 0xFFFFFFFFu));
            polyra::vcSetLinePatternScale(dashed ? 0.5 : 1);
        }
        const auto output = [&](const TDrawPntArray& list, bool filled) {
            if (list.empty())
                return;
            if (out)
                OutputDrawPoints(list, *out, filled);
            else if (island.UseColors)
                DrawDrawPoints(list, filled, pattern, island.PatternAngle, kind2, kind1);
            else
                FillDrawPoints(list, filled, pattern, island.PatternAngle);
        };
        // The elements of such an island are separate strokes and not one outline. Each is output
        // alone, nothing is filled, and the point cache is not used; point elements draw nothing
        // here.
        if (island.Segments) {
            if (Filled)
                continue;
            for (int i = 0; i < island.Count(); ++i) {
                const TIslandElement* e = island.Element(i);
                segmentPoints.clear();
                if (e->Kind == TIslandElement::TKind::Line) {
                    const auto* l = static_cast<const TIslandLine*>(e);
                    AddPoint(l->P1, segmentPoints);
                    AddPoint(l->P2, segmentPoints);
                } else if (e->Kind == TIslandElement::TKind::Arc) {
                    const auto* a = static_cast<const TIslandArc*>(e);
                    AddArcPoints(a->K.xi, a->K.yi, a->R, NormalizeAngle360(a->A1) * ToRad,
                                 NormalizeAngle360(a->A2) * ToRad, step, segmentPoints, a->CCW, 0, 0);
                }
                output(segmentPoints, false);
            }
            continue;
        }
        if (Filled && SkipPlain && !hatched)
            continue;
        // The island's points as the last frame made them, unless the
        // step or the island changed.
        if (!IslandDrawCache)
            IslandDrawCache = std::make_shared<TIslandDrawCache>();
        TIslandDrawCache& cache = *IslandDrawCache;
        // The curve step is shared by all entries, so a zoom or a switch between screen and paper
        // drops every cached point. A changed number of islands does too, because entries are
        // matched by position.
        if (cache.Step != step || cache.Entries.size() != IslandList.size()) {
            cache.Step = step;
            cache.Entries.assign(IslandList.size(), {});
        }
        // The island's index is worked out from its address in the list. This needs own to be a
        // reference into IslandList; with a copied pointer the subtraction would have no meaning.
        auto& entry = cache.Entries[static_cast<size_t>(&own - IslandList.data())];
        const double length = island.GetLength();
        // An empty island has no point at length 0, so the default point stands in for its start.
        const TRealPoint start = island.Count() > 0 ? island.GetPointAtLength(0) : TRealPoint{};
        // Address, element count, length and start point together tell whether the island is still
        // the one the points were made from. If any of them differs, the points are rebuilt and
        // all four are stored again.
        if (entry.Island != &island || entry.Count != island.Count() || entry.Length != length ||
            !(entry.Start == start)) {
            entry.Island = &island;
            entry.Count = island.Count();
            entry.Length = length;
            entry.Start = start;
            BuildIslandPoints(island, step, entry.Points, entry.Marks);
        }
        const TDrawPntArray& points = entry.Points;
        const auto& marks = entry.Marks;
        output(points, Filled);
        if (!out && flags.HelpPointsVisible) {
            polyra::vcSetPointSize(4);
            for (const auto& [p, kind] : marks) {
                if (island.UseColors) {
                    // Help points take the colour of their element's kind. Where that colour is 0,
                    // the one in use stays.
                    const uint32_t c = kind == 2 ? kind2 : kind1;
                    if (c)
                        polyra::vcSetColor4f(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f,
                                             (c & 0xFF) / 255.0f, (c >> 24) / 255.0f);
                }
                polyra::vcPoint(p.xi, p.yi);
            }
        }
    }
    polyra::vcSetLinePattern(polyra::vcLinePatternSolid());
    polyra::vcSetLinePatternScale(1);
}

std::vector<TDrawingItem*> TIntersection::IslandsToDrawing()
{
    std::vector<TDrawingItem*> made;
    THoriz* plan = Plan();
    TDrawing* drawing = plan ? plan->Drawing() : nullptr;
    // Without a plan or its drawing the result is an empty list. Otherwise the items are created
    // in the layer, and the list returned only points to them.
    if (!drawing)
        return made;
    TDrawingLayer* layer = drawing->LayerByName("Debug");
    if (!layer)
        layer = drawing->NewLayer("Debug");
    if (!layer)
        return made;
    TProject* project = Project();
    const auto colour = [](int ParId, bool onCut) {
        const int64_t c = ParIdColor(ParId, onCut);
        return static_cast<int32_t>(static_cast<uint32_t>(c) & 0xFFFFFFu);
    };
    const auto attributes = [&](TDrawingItem& item, const TIsland& island) {
        const int id = std::abs(island.ParId);
        if (id == 142 || id == 143) {
            item.SetLType(2);
            item.SetLTypeFactor(0.1);
        }
        // The signed line number is stored as its 32-bit pattern: -51 is kept as 4294967245. A
        // reader has to convert it back to a signed number to learn the side.
        if (project)
            project->AddIntegerAttribute(&item, "ParID", static_cast<uint32_t>(island.ParId));
    };
    const auto arcItem = [&](const TIslandArc& a, const TIsland& island) {
        TDrawingCircle* arc = layer->NewArc();
        arc->SetCenterX(a.K.xi);
        arc->SetCenterY(a.K.yi);
        arc->SetRad(a.R);
        arc->SetStartAngle(a.A1);
        arc->SetEndAngle(a.A2);
        arc->SetColor(colour(island.ParId, a.OnCut));
        attributes(*arc, island);
        arc->ReCalcLimits();
        made.push_back(arc);
        // The arc is returned so that the outline loop of an access can still restyle it or take
        // it out again.
        return arc;
    };
    const auto lineItem = [&](TRealPoint A, TRealPoint B, int32_t c, const TIsland& island) {
        TDrawingLine* line = layer->NewLine();
        line->AddPoint(-1, A.xi, A.yi, 0, false);
        line->AddPoint(-1, B.xi, B.yi, 0, false);
        line->SetColor(c);
        attributes(*line, island);
        line->ReCalcLimits();
        made.push_back(line);
    };
    for (const auto& own : IslandList) {
        const TIsland& island = *own;
        if (island.iType >= 9 && island.iType <= 16)
            continue;
        if (island.Segments)
            continue;
        // At an intersection only the arcs are copied, and helper and debug islands are left out.
        // An access goes on below, where its whole outline is copied with lines between the
        // elements.
        if (!ConnectedRoad) {
            if (island.Helper || island.Debug)
                continue;
            for (int i = 0; i < island.Count(); ++i)
                if (island.Element(i)->Kind == TIslandElement::TKind::Arc)
                    arcItem(*static_cast<const TIslandArc*>(island.Element(i)), island);
            continue;
        }
        // These carry the end of the last element and its flags to the next one. They start afresh
        // for each island, so no line joins two islands.
        bool havePrevious = false, previousCut = false, previousPenUp = false;
        TRealPoint previous;
        for (int i = 0; i < island.Count(); ++i) {
            const TIslandElement* e = island.Element(i);
            if (e->Kind == TIslandElement::TKind::Point) {
                const TRealPoint p = static_cast<const TIslandPoint*>(e)->P;
                // PenUp on an element suppresses the stretch after it: with points P1, P2 and P3
                // and the pen up on P2, the line from P1 to P2 is made and the one to P3 is not.
                // Points closer than 1e-6 get no line either.
                if (havePrevious && Differ(previous, p, 1e-6) && !previousPenUp)
                    lineItem(previous, p, colour(island.ParId, previousCut), island);
                previous = p;
                havePrevious = true;
            } else if (e->Kind == TIslandElement::TKind::Arc) {
                const auto& a = *static_cast<const TIslandArc*>(e);
                TDrawingCircle* arc = arcItem(a, island);
                if (a.PenUp) {
                    arc->SetLType(6);
                    arc->SetLTypeFactor(0.02);
                }
                const TRealPoint entry = a.FirstPoint();
                if (havePrevious && Differ(previous, entry, 1e-6) && !previousPenUp)
                    lineItem(previous, entry, colour(island.ParId, a.OnCut), island);
                previous = a.LastPoint();
                havePrevious = true;
                // A pen-up arc leaves no item behind, but its end point still moves the outline
                // on. It has to go from made as well as from the layer, or the caller would
                // receive a pointer to a removed item.
                if (a.PenUp) {
                    made.erase(std::find(made.begin(), made.end(), arc));
                    layer->RemoveItem(arc);
                }
            } else {
                // A straight piece has no place in a copied access outline.
                SystemBeep();
                // Skips the updates below, so the next element is joined to the last point or arc
                // before the straight piece.
                continue;
            }
            previousCut = e->OnCut;
            previousPenUp = e->PenUp;
        }
    }
    // The project counts as changed only when at least one item remains, so a call that copies
    // nothing does not mark it.
    if (project && !made.empty())
        project->Change();
    return made;
}

}  // namespace vialtro

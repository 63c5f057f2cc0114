// The road's surfaces in the plan: the areas between pairs of its lines
// (pavement, shoulders, side slopes) filled on screen or sent to an output
// driver, whole or split where the lines are interrupted, and the outline
// of the whole road.
#include "road/road.h"

#include "engine/immediate_2d.h"
#include "engine/list_of_vector2.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/thick_line.h"
#include "engine/transforms_2d.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "graphics/layer_view_vars.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road_services.h"

#include <cmath>

namespace vialtro {

namespace {

// Builds closed polygons from pairs of road lines, taking the first line forward and the second
// back, and paints them or hands them to the output driver. ParLinesPenRuns splits each line into
// stretches with the pen down, and the Runs methods join equal-numbered stretches; when the two
// counts differ they fall back to one polygon over the whole lines. DrawRoadFilled chooses the
// pairs, colours and visibility for the screen. The slope colouring is kept apart, in a
// tesselation that is built on demand and dropped when the profile changes.
const THoriz* PlanOf(const TRoad& road) { return dynamic_cast<const THoriz*>(road.Owner); }

TParLine* LineOr(const TRoad& road, int id, int fallback)
{
    TParLine* line = road.ParLineByID(id);
    return line ? line : road.ParLineByID(fallback);
}

// The line's drawing points at a level of detail; empty below two points.
void LinePoints(TParLine* Line, bool Lod, TDrawPntArray& Points)
{
    Points.clear();
    if (!Line)
        return;
    // The level of detail has to be set before FillForDraw, which fills the points copied below.
    Line->PrnLod = Lod;
    Line->FillForDraw();
    // LodPntCount, not the size of LodPnt, says how many points are valid, so the copy stops
    // there.
    if (Line->LodPntCount > 1)
        Points.assign(Line->LodPnt.begin(), Line->LodPnt.begin() + Line->LodPntCount);
}

// The maximal stretches of points with the pen down; with SkipCoincident a
// point within 0.001 of the next one is passed over.
std::vector<TRoad::TPenRun> PenRuns(const TDrawPntArray& P, bool SkipCoincident)
{
    std::vector<TRoad::TPenRun> runs;
    bool down = false;
    const int n = static_cast<int>(P.size());
    for (int i = 0; i < n; ++i) {
        const TDrawPnt& p = P[static_cast<size_t>(i)];
        // A skipped point's pen state is ignored too: a pen-up point lying on a pen-down one does
        // not split the run. The run is a range of indices, so skipped points between its ends
        // still reach the polygon.
        if (SkipCoincident && i + 1 < n) {
            const TDrawPnt& q = P[static_cast<size_t>(i + 1)];
            if (std::fabs(p.X - q.X) < 0.001 && std::fabs(p.Y - q.Y) < 0.001)
                continue;
        }
        if (!p.PenUp && !down) {
            runs.push_back({i, i});
            down = true;
        } else if (p.PenUp && down) {
            // The pen-up point stays outside the run: with points 2 and 3 up out of 0 to 5, the
            // runs are 0 to 1 and 4 to 5.
            runs.back().Stop = i - 1;
            down = false;
        }
    }
    if (down)
        runs.back().Stop = n - 1;
    return runs;
}

void FillPolygon(const TDrawPntArray& P)
{
    if (P.size() < 3)
        return;
    polyra::vcBegin(polyra::vcpmPolygonFilled);
    for (const TDrawPnt& p : P)
        polyra::vcVertex2(p.X, p.Y);
    polyra::vcEnd();
}

void OutputPolygon(TGenericOutput& out, const TDrawPntArray& P)
{
    if (P.empty())
        return;
    out.PrnPolygonBegin();
    for (const TDrawPnt& p : P)
        out.PrnPolyPoint(p.X, p.Y);
    out.PrnPolygonEnd();
}

TGenericOutput* OutputOf(const TRoad& road)
{
    const TGrx* grx = road.GetGrx();
    return grx ? grx->Prn : nullptr;
}

// The polygons of the runs (the runs of line 1 forward, those of line 2
// back); false when the lines have different numbers of runs.
template <class Emit>
bool ForEachRunPolygon(TRoad& road, TParLine* Line1, TParLine* Line2, Emit&& emit)
{
    // The counts are compared before anything is emitted, so on false the caller can draw the
    // whole polygon without painting a part twice. Two lines without runs count as equal and emit
    // nothing. The polygon buffer is reused for each run, so emit must finish with it before
    // returning.
    TRoad::TPenRunLine a, b;
    road.ParLinesPenRuns(Line1, Line2, a, b);
    if (a.Runs.size() != b.Runs.size())
        return false;
    TDrawPntArray polygon;
    for (size_t k = 0; k < a.Runs.size(); ++k) {
        polygon.clear();
        for (int i = a.Runs[k].Start; i <= a.Runs[k].Stop; ++i)
            polygon.push_back(a.Points[static_cast<size_t>(i)]);
        for (int i = b.Runs[k].Stop; i >= b.Runs[k].Start; --i)
            polygon.push_back(b.Points[static_cast<size_t>(i)]);
        emit(polygon);
    }
    return true;
}

}  // namespace

void TRoad::ParLinesPenRuns(TParLine* Line1, TParLine* Line2, TPenRunLine& Runs1, TPenRunLine& Runs2)
{
    // Null lines are allowed and come out without points or runs.
    LinePoints(Line1, false, Runs1.Points);
    LinePoints(Line2, false, Runs2.Points);
    Runs1.Runs = PenRuns(Runs1.Points, true);
    Runs2.Runs = PenRuns(Runs2.Points, false);
}

void TRoad::PrintParLinesPolygon(TParLine* Line1, TParLine* Line2)
{
    TGenericOutput* out = OutputOf(*this);
    if (!out)
        return;
    TDrawPntArray points;
    ParLinesToPolygon(true, Line1, Line2, points);
    OutputPolygon(*out, points);
}

void TRoad::FillParLinesPolygon(TParLine* Line1, TParLine* Line2)
{
    TDrawPntArray points;
    ParLinesToPolygon(false, Line1, Line2, points);
    FillPolygon(points);
}

void TRoad::PrintParLinesPolygonRuns(TParLine* Line1, TParLine* Line2)
{
    TGenericOutput* out = OutputOf(*this);
    if (!out)
        return;
    if (!ForEachRunPolygon(*this, Line1, Line2, [out](const TDrawPntArray& p) { OutputPolygon(*out, p); }))
        PrintParLinesPolygon(Line1, Line2);
}

void TRoad::FillParLinesPolygonRuns(TParLine* Line1, TParLine* Line2)
{
    if (!ForEachRunPolygon(*this, Line1, Line2, [](const TDrawPntArray& p) { FillPolygon(p); }))
        FillParLinesPolygon(Line1, Line2);
}

void TRoad::DrawParLinesOutline(TParLine* Line1, TParLine* Line2)
{
    TDrawPntArray points;
    ParLinesToPolygon(false, Line1, Line2, points);
    if (points.size() < 2)
        return;
    // The points are brought to pixels while the view's transformation still holds, and it is
    // switched off just for the drawing, so the thickness of 4 is in pixels at any zoom. The
    // pushed matrix state brings the transformation back.
    polyra::vcPushState(polyra::vcsmMatrix);
    polyra::TListOfVector2 pixels;
    for (const TDrawPnt& p : points) {
        double x = p.X, y = p.Y;
        polyra::vcTransformPoint(x, y);
        pixels.Add(x, y);
    }
    const bool closed = points.front().X == points.back().X && points.front().Y == points.back().Y;
    polyra::vcSetTransformation(false);
    polyra::DrawThickPolyline(4, closed, polyra::jsRound, polyra::csRound, pixels, true);
    polyra::vcPopState();
}

void TRoad::DrawRoadFilled()
{
    const TGrx* grx = GetGrx();
    const bool demo = grx && grx->Demonstration;
    const bool hatched = demo && grx->RenderingMode == TGrxRenderingMode::rmHatchedSketch;
    // This return comes before the state is pushed, so push and pop stay paired.
    if (hatched && grx->RenderingPass == 1)
        return;
    const auto colour = [hatched](float r, float g, float b) {
        if (hatched)
            polyra::vcSetColor(0xFF0001FFu);
        else
            polyra::vcSetColor4f(r, g, b, 1);
    };
    const THoriz* plan = PlanOf(*this);
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmPolygon);
    // The pavement.
    TParLine* odoL = LineOr(*this, -52, -51);
    TParLine* odoR = LineOr(*this, 52, 51);
    if (odoL && odoR) {
        colour(0.05f, 0.05f, 0.05f);
        TIntersection *first = nullptr, *last = nullptr;
        // With at least one connected secondary road the pavement is filled run by run, which
        // leaves the interruptions of its edges open; otherwise one polygon covers it.
        if (!plan || plan->GetIntersectionsWithSecRoad_Connected(this, first, last) < 1)
            FillParLinesPolygon(odoL, odoR);
        else
            FillParLinesPolygonRuns(odoL, odoR);
    }
    // The shoulders between the pavement and the deck edges; a closed road
    // leaves out the side its accesses join.
    TParLine* katL = LineOr(*this, -102, -101);
    TParLine* katR = LineOr(*this, 102, 101);
    bool leftShoulder = true, rightShoulder = true;
    // Right-hand traffic drops the right shoulder, left-hand traffic the left one. Both stay when
    // the road is not closed or joins no main road.
    if (plan && IsRoadClosed() && !plan->GetIntersectionsWithMainRoad_Connected(this).empty()) {
        if (Options.RightTrafficDirection)
            rightShoulder = false;
        else
            leftShoulder = false;
    }
    colour(0.01f, 0.01f, 0.01f);
    if (leftShoulder && katL && odoL)
        FillParLinesPolygonRuns(katL, odoL);
    if (rightShoulder && odoR && katR)
        FillParLinesPolygonRuns(odoR, katR);
    // The side slopes, with their ticks.
    const auto& settings = RoadServices().RoadViewSettings;
    const TRoadLayerViewVars* vars = settings ? settings(*this) : nullptr;
    // Without a settings service, or with no settings for this road, the slopes count as visible.
    if (!vars || vars->PranhVisible) {
        colour(0.05f, 0, 0.05f);
        TParLine* a = ParLineByID(-121);
        TParLine* b = ParLineByID(-111);
        if (a && b)
            FillParLinesPolygon(a, b);
        a = ParLineByID(111);
        b = ParLineByID(121);
        if (a && b)
            FillParLinesPolygon(a, b);
    }
    polyra::vcPopState();
}

// Rebuilds the slope tesselation from scratch. A road that is not calculated returns early and
// keeps whatever tesselation it has, possibly none.
void TRoad::CalcSlopeTesselation()
{
    if (!Calculated)
        return;
    SlopeTesselation.reset();
    SlopeTesselation = std::make_unique<TSlopeTesselation>();
    SlopeTesselation->Road = this;
    SlopeTesselation->Calculate();
}

void TRoad::DrawSlopeColouring()
{
    // Built at the first drawing and reused until NotifyLseChanged drops it. On a road that is not
    // calculated the pointer can still be null after the attempt, hence the second test.
    if (!SlopeTesselation)
        CalcSlopeTesselation();
    if (SlopeTesselation)
        SlopeTesselation->Draw();
}

void TRoad::NotifyLseChanged() { SlopeTesselation.reset(); }

int TRoad::BuildRoadPolygon(TDrawPntArray& Points)
{
    Points.clear();
    TParLine* left = ParLineByID(-121);
    if (!left)
        left = LineOr(*this, -52, -101);
    TParLine* right = ParLineByID(121);
    if (!right)
        right = LineOr(*this, 52, 101);
    if (!left || !right)
        return 0;
    TDrawPntArray l;
    LinePoints(right, true, Points);
    LinePoints(left, true, l);
    for (auto p = l.rbegin(); p != l.rend(); ++p)
        Points.push_back(*p);
    return static_cast<int>(Points.size());
}

}  // namespace vialtro

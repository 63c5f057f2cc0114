// What a calculated interchange does to its two roads: the edge lines hidden
// inside the gore, the side-work lines hidden up to the edges' crossing,
// the speed-change lane line of the main road, the widenings it made on the
// main road and the widths it hands to the diverging road.
#include "core/log.h"
#include "core/real_point.h"
#include "core/road_options.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vialtro {

namespace {

// Pens up the vertices First to Last of the line, kept inside the line; an
// empty range pens up nothing.
void PenUpVertices(TParLine& line, int First, int Last)
{
    // Clamping both ends makes an empty line harmless: Count() - 1 is then -1, so the loop does
    // not run. A reversed range is not turned round here, so callers must give First <= Last.
    First = std::max(First, 0);
    Last = std::min(Last, line.Count() - 1);
    for (int i = First; i <= Last; ++i)
        line.iPoint(i)->_SetPenUp(1);
}

// The finiteness test comes before the search, so a crossing that was not found (NaN or infinite)
// gives Undefined instead of a bogus station. Callers compare with Undefined before using the
// result.
double StationOn(const TRoad& road, double X, double Y)
{
    if (!std::isfinite(X) || !std::isfinite(Y))
        return Undefined;
    return road.KmPosOfPoint(TRealPoint{X, Y});
}

}  // namespace

// Extends the line from the Odo crossing through the Kat crossing to three times their distance:
// (0, 0) and (2, 1) give (6, 3). A non-finite coordinate carries through to the result, and
// StationOn then turns it into Undefined.
TRealPoint TInterchange::DitchCrossPoint() const
{
    const TDivergeRec& r = DivergeRec;
    return {3 * r.KatCrossX - 2 * r.OdoCrossX, 3 * r.KatCrossY - 2 * r.OdoCrossY};
}

// Hides whole vertices, looked up by station, so the interchange and both roads must be calculated
// first. An early return leaves fDoCutParLines set, and the cut stays pending.
void TInterchange::CutParlines()
{
    TRoad* main = MainRoad();
    TRoad* diverge = DivergeRoad();
    if (!main || !diverge || !Calculated || !main->Calculated || !diverge->Calculated)
        return;
    const TDivergeRec& r = DivergeRec;

    // The diverging road's edges that face the main road.
    for (const int id : {51, 101}) {
        // The facing edge has the opposite sign to DstSide: DstSide 1 picks -51 and -101.
        TParLine* line = diverge->ParLineByID(-r.DstSide * id);
        const double s = id == 51 ? StationOn(*diverge, r.OdoCrossX, r.OdoCrossY)
                                  : StationOn(*diverge, r.KatCrossX, r.KatCrossY);
        if (!line || s == Undefined)
            continue;
        const int p = line->GetParallelPos(s - 0.001, 0);
        // An inversed road meets the main road at its end, so the part to hide runs from the
        // crossing to the last vertex instead of from the first vertex to the crossing.
        if (r.DstInversed)
            PenUpVertices(*line, p, line->Count() - 1);
        else
            PenUpVertices(*line, 0, p);
    }

    // The main road's pavement and deck edges, from the junction to the
    // crossing of the edges.
    for (const int id : {51, 101}) {
        TParLine* line = main->ParLineByID(r.SrcSide * id);
        const double s = id == 51 ? StationOn(*main, r.OdoCrossX, r.OdoCrossY)
                                  : StationOn(*main, r.KatCrossX, r.KatCrossY);
        if (!line || s == Undefined)
            continue;
        int p1 = line->GetParallelPos(r.Xth - 0.001, 0);
        int p2 = line->GetParallelPos(s - 0.001, 0);
        // Without DstApoklisi the crossing lies before the junction's station, so the two
        // positions are exchanged to keep the range ascending; PenUpVertices ignores a descending
        // one.
        if (!r.DstApoklisi)
            std::swap(p1, p2);
        PenUpVertices(*line, id == 51 ? p1 : p1 + 1, p2);
    }

    // The hard-shoulder line over the common length.
    if (TParLine* line = main->ParLineByID(r.SrcSide * 245)) {
        // The common length runs forward or backward from the junction: with Xth 500 and D1Length
        // 80 it covers 500 to 580 with DstApoklisi, and 420 to 500 without.
        const double sigma = r.DstApoklisi ? 1.0 : -1.0;
        int p1 = line->GetParallelPos(r.Xth - 0.001, 0);
        int p2 = line->GetParallelPos(r.Xth + sigma * r.D1Length - 0.001, 0);
        if (!r.DstApoklisi)
            std::swap(p1, p2);
        PenUpVertices(*line, p1 + 1, p2);
    }
    // Cleared after all three passes, even if some lines or crossings were absent and skipped.
    fDoCutParLines = false;
}

// Hides one side-work line by station range, unlike CutParlines, which works on vertex positions.
// The range is passed from the junction to the crossing, so its second station is the smaller one
// when the crossing lies behind the junction. A crossing without a station is logged and the line
// left as it is.
void TInterchange::UpdatePranhOnMain_Line(double CrossX, double CrossY, int ParID)
{
    TRoad* main = MainRoad();
    if (!main)
        return;
    TParLine* line = main->ParLineByID(ParID * DivergeRec.SrcSide);
    if (!line)
        return;
    const double s = StationOn(*main, CrossX, CrossY);
    if (s == Undefined) {
        LogLine("Null UpdatePranhOnMain_Line " + Name);
        return;
    }
    line->PenUpSegment(DivergeRec.Xth, s);
}

// The counterpart for the diverging road. The hidden stretch reaches from the crossing to
// whichever end of the road is at the junction: the last station when inversed, station 0
// otherwise. A crossing without a station is skipped without a log line.
void TInterchange::UpdatePranhOnSec_Line(double CrossX, double CrossY, int ParID)
{
    TRoad* diverge = DivergeRoad();
    if (!diverge)
        return;
    TParLine* line = diverge->ParLineByID(-DivergeRec.DstSide * ParID);
    if (!line)
        return;
    const double s = StationOn(*diverge, CrossX, CrossY);
    if (s == Undefined)
        return;
    if (DivergeRec.DstInversed)
        line->PenUpSegment(s, diverge->EndXth());
    else
        line->PenUpSegment(0, s);
}

// Each line is cut at the crossing that belongs to it: 52 at the Odo crossing, 102, 111 and 121 at
// the Kat crossing, and 141 to 143 at the extrapolated point farther out. UpdatePranhOnSec must
// keep the same pairing, or the two roads' lines would stop at different places.
void TInterchange::UpdatePranhOnMain()
{
    if (!MainRoad())
        return;
    const TDivergeRec& r = DivergeRec;
    const TRealPoint D = DitchCrossPoint();
    UpdatePranhOnMain_Line(r.OdoCrossX, r.OdoCrossY, 52);
    UpdatePranhOnMain_Line(r.KatCrossX, r.KatCrossY, 102);
    for (const int id : {141, 142, 143})
        UpdatePranhOnMain_Line(D.xi, D.yi, id);
    UpdatePranhOnMain_Line(r.KatCrossX, r.KatCrossY, 111);
    UpdatePranhOnMain_Line(r.KatCrossX, r.KatCrossY, 121);
}

void TInterchange::UpdatePranhOnSec()
{
    if (!DivergeRoad())
        return;
    const TDivergeRec& r = DivergeRec;
    const TRealPoint D = DitchCrossPoint();
    UpdatePranhOnSec_Line(r.OdoCrossX, r.OdoCrossY, 52);
    UpdatePranhOnSec_Line(r.KatCrossX, r.KatCrossY, 102);
    for (const int id : {141, 142, 143})
        UpdatePranhOnSec_Line(D.xi, D.yi, id);
    UpdatePranhOnSec_Line(r.KatCrossX, r.KatCrossY, 121);
    UpdatePranhOnSec_Line(r.KatCrossX, r.KatCrossY, 111);
}

// Adds a new line at each call and does not look for an earlier one of this interchange;
// ExistsAccelLane and DeleteAccelLanes serve that purpose. A lane narrower than 0.5 in absolute
// value gets no line.
void TInterchange::CreateAccelLaneLine()
{
    TRoad* main = MainRoad();
    const TDivergeRec& r = DivergeRec;
    if (!main || !main->Calculated || !Calculated || std::fabs(r.SrcRoadLane) < 0.5)
        return;
    const TParLine* edge = main->ParLineByID(r.SrcSide * 51);
    if (!edge)
        return;
    const double edgeW = edge->GetWidthAtXth(r.Xth);
    if (edgeW == Undefined || !std::isfinite(edgeW))
        return;
    const int id = r.SrcSide * 42;
    const double span = r.DecelerationLength + r.TransLength;
    // With Xth 500 and a span of 200, the line covers 300 to 500 with DstApoklisi and 500 to 700
    // without.
    double x1 = r.DstApoklisi ? r.Xth - span : r.Xth;
    double x2 = r.DstApoklisi ? r.Xth : r.Xth + span;
    for (const auto& other : main->ParLinesList) {
        if (other->ID != id)
            continue;
        // Trims the range against lines of the same ID: for 300 to 500, a neighbour at 250 to 350
        // moves the start to 350. The comparisons are strict, so lines that just touch are left
        // alone. This runs before NewParLine, so the new line is not compared with itself.
        if (x1 > other->Xth1 && x1 < other->Xth2)
            x1 = other->Xth2;
        if (x2 > other->Xth1 && x2 < other->Xth2)
            x2 = other->Xth1;
    }
    // Moves inward from the pavement edge by the lane and the LEA width, with the sign following
    // the side: an edge at 7.5 with 3.5 and 0.25 gives 3.75 on side 1, and -7.5 gives -3.75 on
    // side -1.
    const double w = edgeW - r.SrcSide * (r.SrcRoadLane + r.DstRoadLEA);
    TParLine* line = main->NewParLine(id);
    line->Xth1 = x1;
    line->Xth2 = x2;
    line->w = w;
    for (const double x : {x1, x2}) {
        TParPoint* pt = line->NewPoint();
        pt->_SetID1(2);
        pt->_SetID2(2);
        pt->FollowAxis = true;
        pt->_SetW(w);
        pt->_SetXth(x);
    }
    line->_LType = 2;
    line->_LTypeFactor = 0.5;
}

namespace {

// True when the line's first or last point falls in S to E, or when the line spans the whole
// interval. For 100 to 300, a line at 250 to 400 matches by its start and one at 50 to 400 by the
// last test. Lines without points do not match.
bool IsAccelLaneOf(const TParLine& line, int id, double S, double E)
{
    if (line.ID != id || line.Count() == 0)
        return false;
    const double a = line.iPoint(0)->_Xth;
    const double b = line.iPoint(line.Count() - 1)->_Xth;
    return (a >= S && a <= E) || (b >= S && b <= E) || (S >= a && E <= b);
}

}  // namespace

// Goes by ID and overlap, not by who made the line, so a matching line from another source counts
// too.
bool TInterchange::ExistsAccelLane() const
{
    const TRoad* main = MainRoad();
    if (!main)
        return false;
    const int id = DivergeRec.SrcSide * 42;
    const double S = TheoreticalStartXth(), E = TheoreticalEndXth();
    return std::any_of(main->ParLinesList.begin(), main->ParLinesList.end(),
                       [&](const auto& line) { return IsAccelLaneOf(*line, id, S, E); });
}

int TInterchange::DeleteAccelLanes()
{
    TRoad* main = MainRoad();
    if (!main)
        return 0;
    const int id = DivergeRec.SrcSide * 42;
    const double S = TheoreticalStartXth(), E = TheoreticalEndXth();
    int deleted = 0;
    for (size_t i = main->ParLinesList.size(); i-- > 0;) {
        // DelParLine changes the list being walked; the index is tested again in case the list has
        // shrunk below it.
        if (i >= main->ParLinesList.size())
            continue;
        const TParLine* line = main->ParLinesList[i].get();
        if (IsAccelLaneOf(*line, id, S, E)) {
            main->DelParLine(line);
            ++deleted;
        }
    }
    return deleted;
}

// CreatedBy is the mark by which DeleteInterchangeDiaplats later finds the interchange's own
// widenings; one added without it would survive the deletion.
void TInterchange::DiaplatsAdd(TDiaplat& Diaplat)
{
    Diaplat.CreatedBy = this;
    Diaplat.OwnerKind = 0;
}

namespace {

// Deletes, from the main road's last widening to its first, the widenings
// of the interchange on the side of its station that OnSide accepts: first
// every pavement one, then every deck one, then one hard-shoulder one.
template <class TSide>
void DeleteInterchangeDiaplats(TRoad& main, const TInterchange* inter, TSide OnSide)
{
    auto sweep = [&](int absId, bool onlyOne) {
        for (size_t i = main.DiaplatList.size(); i-- > 0;) {
            if (i >= main.DiaplatList.size())
                continue;
            const TDiaplat* d = main.DiaplatList[i].get();
            if (d->CreatedBy != inter || std::abs(d->ParID) != absId || !OnSide(d->Xth()))
                continue;
            main.DeleteDiaplat(d);
            if (onlyOne)
                return;
        }
    };
    sweep(51, false);
    sweep(101, false);
    sweep(245, true);
    // Announced once after all three sweeps, even if nothing was deleted.
    main.DiaplatChanged();
}

}  // namespace

// The comparison is strict here and in DeleteLastDiaplats, so a widening exactly at Xth belongs to
// neither side.
void TInterchange::DeleteFirstDiaplats()
{
    if (TRoad* main = MainRoad()) {
        const double x = DivergeRec.Xth;
        DeleteInterchangeDiaplats(*main, this, [x](double dx) { return dx < x; });
    }
}

void TInterchange::DeleteLastDiaplats()
{
    if (TRoad* main = MainRoad()) {
        const double x = DivergeRec.Xth;
        DeleteInterchangeDiaplats(*main, this, [x](double dx) { return dx > x; });
    }
}

// Splits the road's width W about its axis, with S on the DstSide: W 5.5, S 4 and LEA 0.25 on side
// 1 give 1.5 left, 4 right and PlatosRight 4.25. LEA, Erisma and Platos of the opposite side keep
// their values.
void TInterchange::SyncDstWidths()
{
    TRoad* diverge = DivergeRoad();
    if (!diverge)
        return;
    const TDivergeRec& r = DivergeRec;
    TRoadOptions& o = diverge->Options;
    const double W = r.DstRoadWidth, S = r.SrcTotalRoadLane;
    if (r.DstSide == 1) {
        o.PlatosCircLeft = W - S;
        o.PlatosCircRight = S;
        o.LeaRight = r.DstRoadLEA;
        o.ErismaRight = r.DstRoadErisma;
        o.PlatosRight = S + r.DstRoadLEA;
    } else {
        o.PlatosCircLeft = S;
        o.PlatosCircRight = W - S;
        o.LeaLeft = r.DstRoadLEA;
        o.ErismaLeft = r.DstRoadErisma;
        o.PlatosLeft = S + r.DstRoadLEA;
    }
}

}  // namespace vialtro

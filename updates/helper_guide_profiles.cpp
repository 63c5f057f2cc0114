/*
 * Builds the vertical design of an intersection's helper road from the heights of the roads it
 * joins. CreateHelperGuideProfiles replaces the guide line, then makes a design grade line from it
 * or compares the existing one with it, and last refreshes the pavement edges and marks the main
 * road's edge. The order matters: the later steps read the guide's points by section index and
 * need the grade line found or made before them. Within an open undo block, removals and new items
 * go through the profile's history.
 */
#include "updates/helper_guide_profiles.h"

#include "core/translate.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/plane_geometry.h"
#include "profile/model/lse.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/lse_project_model.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

namespace {

using F = TConnectedQuarterRec;

// Stored in guide points that are also flagged invalid, and the starting value for the middle
// height of a new grade line.
constexpr double InvalidHeight = -100;
// Heights compared at 0.1 m are compared to the rounding of their sums.
constexpr double HeightSlack = 1e-9;

bool EndsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

TLse* ProfileOf(const TProject& project, int32_t roadSetId)
{
    // Null both when the road set has no profile and when its profile is of another kind; callers
    // must test it.
    return dynamic_cast<TLseProjectModel*>(project.LseByRoadSetId(roadSetId));
}

const TDiagrammata* DiagramsOf(const TProject& project, int32_t roadSetId)
{
    const TRoadSet* set = project.Manager ? project.Manager->RoadSetById(roadSetId) : nullptr;
    return set ? dynamic_cast<const TDiagrammata*>(set->Diagrammata.get()) : nullptr;
}

bool Defined(TRealPoint P) { return std::isfinite(P.xi) && std::isfinite(P.yi) && P.xi != Undefined && P.yi != Undefined; }

// The height of the main road's pavement beside its axis at the point: its
// grade height where the point projects plus the offset times the cross
// fall of that side. False where the point does not project or a diagram
// has no value there; with a missing cross fall only the grade height in
// Grade.
bool MainEdgeHeight(const TRoad& main, const TDiagrammata& diagrams, TRealPoint P, double& h, double* Grade = nullptr)
{
    if (!Defined(P))
        return false;
    double d = 0;
    const double l = main.KmPosOfPoint(P, d);
    if (l == Undefined || !std::isfinite(d))
        return false;
    const double grade = diagrams.ValueAt(0, l);
    if (grade == Undefined)
        return false;
    if (Grade)
        *Grade = grade;
    const double fall = diagrams.ValueAt(d < 0 ? -4 : 4, l);
    if (fall == Undefined)
        return false;
    // With grade 120, offset -3.5 and fall -2.5 the height is 120 + 3.5 * -2.5 / 100 = 119.9125;
    // the sign of the offset only chooses the diagram.
    h = grade + std::abs(d) * fall / 100;
    return true;
}

}  // namespace

// Tells design lines from derived ones by the end of the name alone: "A_Leg" is excluded, while an
// unnamed line counts as a design line.
bool IsDesignGradeLine(const TPolyLine& line)
{
    const std::string& name = line.KoryfesProps.Name;
    return !EndsWith(name, "_Round") && !EndsWith(name, "_Leg");
}

bool DeleteHelperGradeLines(TProject& project, int32_t roadSetId)
{
    TLse* lse = ProfileOf(project, roadSetId);
    if (!lse)
        return false;
    TUndo* undo = lse->GetUndo();
    const bool recording = undo && undo->StartedBlock();
    bool deleted = false;
    // Runs backwards so that taking a line out doesn't shift those still to be visited.
    for (int64_t i = lse->PLines.Count() - 1; i >= 0; --i)
        if (TPolyLine* line = lse->PLines[i]; line && IsDesignGradeLine(*line)) {
            if (recording)
                undo->AddAction(atDeleted, line);  // taken out, kept by the history
            else
                line->DeleteItem();
            deleted = true;
        }
    return deleted;
}

void CreateHelperGuideProfiles(TIntersection& x, int32_t helpRoadId, bool& Created, bool& Incompatible)
{
    // Both flags are cleared first, so every early return below reports that nothing was created
    // and nothing disagrees.
    Created = Incompatible = false;
    TProject* project = x.Project();
    if (helpRoadId < 0 || !project)
        return;
    TLse* lse = ProfileOf(*project, helpRoadId);
    const TDiagrammata* secDiagrams = DiagramsOf(*project, x.SecondaryRoadId);
    const TDiagrammata* mainDiagrams = DiagramsOf(*project, x.MainRoadId);
    if (!lse || !secDiagrams || !mainDiagrams || !secDiagrams->DiagrammaByCode(0) ||
        !mainDiagrams->DiagrammaByCode(0))
        return;
    const THoriz* plan = x.Plan();
    const TRoad* road = plan ? plan->RoadByRoadSetID(helpRoadId) : nullptr;
    const TRoad* main = x.MainRoad();
    if (!road || !main)
        return;
    int Q1 = 0, Q2 = 0;
    bool onStart = false;
    x.GetQ1Q2(Q1, Q2, onStart);
    // This one index later picks the pavement and deck edge points too, so all of them belong to
    // the same quarter.
    const int iQ = helpRoadId == x.InRoadId ? Q2 : Q1;
    const TConnectedQuarterRec& v = x.V_Connected[iQ];
    const auto& stations = road->DiaPlaceList;
    if (stations.size() < 2)
        return;
    const auto stationOf = [&](TRealPoint P) { return Defined(P) ? road->KmPosOfPoint(P) : Undefined; };
    const double xEnd = onStart ? stations.front()->KiloPos : stations.back()->KiloPos;
    const double xA = stationOf(v.PointAt(F::fStart));
    const double xB = stationOf(v.PointAt(F::fMainEdgePoint));

    // Inside an open block of the profile's history every line taken out or
    // made is recorded, so that the whole change can be undone.
    TUndo* undo = lse->GetUndo();
    // Without an open block, removed items are deleted at once and new ones aren't recorded here.
    const bool recording = undo && undo->StartedBlock();
    const auto remove = [&](TCloneable* item) {
        if (recording)
            undo->AddAction(atDeleted, item);
        else
            item->DeleteItem();
    };
    const auto made = [&](TCloneable* item) {
        if (recording)
            undo->AddAction(atCreated, item);
    };

    // ---- the guide line ----
    for (int64_t i = lse->MLines.Count() - 1; i >= 0; --i)
        if (TMhkoLine* line = lse->MLines[i]; line && EndsWith(line->Props.Name, "_Guide"))
            remove(line);
    // Made only after the old guides are gone, because its name has the same ending and the loop
    // above would remove it too.
    TMhkoLine* guide = lse->NewMLine();
    guide->SetName(TranslateText("Οδόστρωμα") + "_Guide");
    guide->SetColor(33023);
    const auto guideHeight = [&](const TDiaPlace& st, double& h) {
        if (st.MainRoadId >= 0) {
            h = secDiagrams->ValueAt(0, st.KPosofMain);
            if (h == Undefined)
                return false;
            const double d = st.DistFromMain;
            // Either way the size of the offset times the fall is subtracted: from height 100, d =
            // 3 with a left fall of 2.5 gives 99.925, and so does d = -3 with a right fall of 2.5.
            h = d > 0 ? h - d * st.OdoEpiklLeft / 100 : h + d * st.OdoEpiklRight / 100;
            return true;
        }
        // Being near xB wins over xA, and xA wins over the road's end. With xA at 20, the end at
        // 20.05 and xB far off, the station at 20.05 takes the corner rule below.
        if (std::abs(st.KiloPos - xB) < 0.1 || (std::abs(st.KiloPos - xA) >= 0.1 && std::abs(st.KiloPos - xEnd) < 0.1))
            return MainEdgeHeight(*main, *mainDiagrams, {st.X, st.Y}, h);
        if (std::abs(st.KiloPos - xA) < 0.1) {
            const TRealPoint corner = v.PointAt(F::fCornerPoint);
            if (!MainEdgeHeight(*main, *mainDiagrams, corner, h))
                return false;
            double d2 = 0;
            road->KmPosOfPoint(corner, d2);
            if (!std::isfinite(d2) || std::abs(d2) > 1e99)
                return false;
            // Carries the height from the corner to the helper road's axis across its own
            // pavement: from 50, d2 = -4 and a left fall of -2.5 give 50.1.
            h = d2 < 0 ? h + d2 * st.OdoEpiklLeft / 100 : h - d2 * st.OdoEpiklRight / 100;
            return true;
        }
        return false;
    };
    // One point per profile station: the helper road's station there gives
    // its height; a station without one is left out of the line.
    const int64_t n = lse->Sections.Count();
    // The index only moves forward, so both the sections and the road's stations must be in
    // ascending order. For a section at 10, a station at 9.5 is skipped and one at 10.0005
    // matches.
    size_t k = 0;
    for (int64_t i = 0; i < n; ++i) {
        const double at = lse->Sections[i]->x;
        while (k < stations.size() && stations[k]->KiloPos < at - 0.001)
            ++k;
        double h = 0;
        const bool valid = k < stations.size() && std::abs(stations[k]->KiloPos - at) <= 0.001 &&
                           guideHeight(*stations[k], h);
        // A section without a height still gets a point, since P and S below rely on guide points
        // and sections sharing the same index.
        guide->Addpoint(-1, valid ? h : InvalidHeight, valid);
    }
    made(guide);

    // ---- the design grade line ----
    TPolyLine* first = nullptr;
    for (int64_t i = 0; i < lse->PLines.Count() && !first; ++i)
        if (TPolyLine* line = lse->PLines[i]; line && IsDesignGradeLine(*line))
            first = line;
    const auto S = [&](int64_t i) { return lse->Sections[i]->x; };
    const auto P = [&](int64_t i) { return guide->Points[i]->y; };
    // Five sections keep every index used below, up to S(2) or down to S(n - 3), inside the list.
    if (!first && n >= 5) {
        Created = true;
        const double xm = (S(0) + S(n - 1)) / 2;
        double ym = InvalidHeight;
        guide->Points.YatX(xm, ym);
        std::vector<TRealPoint> pis;
        pis.push_back({S(0), P(0)});
        if (onStart) {
            // The extra point comes from the line through the guide's first two points; the other
            // branch mirrors this at the far end, so the four points stay in order from start to
            // end.
            pis.push_back(PointOnLineAtDist(2, S(2) - S(1), {S(0), P(0)}, {S(1), P(1)}));
            pis.push_back({xm, ym});
        } else {
            pis.push_back({xm, ym});
            pis.push_back(PointOnLineAtDist(2, S(n - 2) - S(n - 3), {S(n - 1), P(n - 1)}, {S(n - 2), P(n - 2)}));
        }
        pis.push_back({S(n - 1), P(n - 1)});
        TPolyLine* grade = lse->NewPLine();
        for (const TRealPoint& p : pis)
            grade->Addpoint(-1, p.xi, p.yi);
        grade->CalcAllPIs();
        // Of the four points only the inner two, 1 and 2, are adjusted; the PIs must be calculated
        // before they are used here.
        grade->DecreasePIRadius(grade->PIList[1]);
        grade->DecreasePIRadius(grade->PIList[2]);
        for (int64_t i = 0; i < lse->PLines.Count(); ++i)
            if (lse->PLines[i] == grade)
                lse->SetCurrentPoly(static_cast<int32_t>(i));
        made(grade);
    } else if (first && first->PIList.Count() > 0) {
        const TLsePolyPI& pi = *first->PIList[onStart ? 0 : first->PIList.Count() - 1];
        double g = 0;
        // A negative result from YatX gives no verdict. Guide 101.25 against 101.10 is
        // incompatible, while 101.20 against 101.10 passes, the slack absorbing the rounding of
        // the difference.
        if (guide->Points.YatX(pi.x, g) >= 0 && std::abs(g - pi.y) > 0.1 + HeightSlack)
            Incompatible = true;
    }

    // ---- the pavement edges and the main road's edge ----
    TPolyLine* last = nullptr;
    // Searched afresh from the end, so that a grade line created above can be found as well.
    for (int64_t i = lse->PLines.Count() - 1; i >= 0 && !last; --i)
        if (TPolyLine* line = lse->PLines[i]; line && IsDesignGradeLine(*line))
            last = line;
    if (!last)
        return;
    lse->UpdateOdostrLinesForHorizRoad(last, const_cast<TRoad*>(road));
    // Without the cross fall of that side the edge takes the main road's
    // grade height there.
    double w = 0, grade = Undefined;
    if (!MainEdgeHeight(*main, *mainDiagrams, x.ROdo.Main[iQ], w, &grade)) {
        if (grade == Undefined)
            return;
        w = grade;
    }
    const TRealPoint deck = x.RKat.Main[iQ];
    double d3 = 0;
    const double B = Defined(deck) ? road->KmPosOfPoint(deck, d3) : Undefined;
    if (B == Undefined)
        return;
    // The edge height and station are settled before the old mark is touched, so the early returns
    // above leave it in place.
    const std::string caption = TranslateText("Άκρο δακτυλίου");
    TMandatoryPoint* mark = nullptr;
    if (recording) {
        // The old marks are taken out one by one through the history and a new one is made, so
        // that undo has both sides of the change.
        for (int64_t i = lse->MandatoryPoints.Count() - 1; i >= 0; --i)
            if (lse->MandatoryPoints[i]->fCaption == caption)
                remove(lse->MandatoryPoints[i]);
        mark = lse->NewMandatoryPoint();
        mark->fCaption = caption;
    } else {
        mark = lse->ReNewMandatoryPoint(caption);
    }
    mark->fX = B;
    mark->fY = w;
    // The offset keeps its sign, and with it the side of the helper road's axis.
    mark->fDistFromHorAxis = d3;
    made(mark);
}

}  // namespace vialtro

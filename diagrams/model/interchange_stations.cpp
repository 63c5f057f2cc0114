/*
 * Places the stations an interchange needs on its main road and its diverging road, and turns them
 * into compulsory height points for the branch profile. Positions come from the gore's crossings,
 * its centre line and the start of the ramp curve, each projected onto a road axis, with Undefined
 * marking a point that does not exist. Stations on the diverging road are linked to main road
 * stations, so the main road must be stationed first. Widths and slopes are calculated after that,
 * and the profile step reads both roads' stations, slopes and diagrams.
 */
#include "diagrams/model/interchange_stations.h"
#include "core/beep.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "document/undo.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/interchange_diagrams.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project.h"
#include "geometry/kor_element.h"
#include "geometry/plane_geometry.h"
#include "profile/model/lse.h"
#include "profile/model/mandatory_point.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_hooks.h"
#include "road/road_pi.h"

#include <cmath>
#include <numbers>
#include <string>

namespace vialtro {

namespace {


double StationOf(const TRoad& road, double X, double Y)
{
    // Coordinates of a crossing that was not found need not be finite; they become Undefined here
    // instead of being projected.
    if (!std::isfinite(X) || !std::isfinite(Y))
        return Undefined;
    return road.KmPosOfPoint(TRealPoint{X, Y});
}

// Accepts a null point and a missing element, so RampCurveStation can pass on what it looked up
// without testing it.
double ElementStart(const TRoadPI* pi, int element)
{
    const TKorElement* e = pi ? pi->Element(element) : nullptr;
    return e ? e->Kilopos : Undefined;
}

const TDiagramma* DiagramOf(const TRoad& road, int code)
{
    const TDiagrammata* set = RoadDiagrams(road);
    return set ? set->DiagrammaByCode(code) : nullptr;
}

}  // namespace

double RampCurveStation(const TInterchange& inter)
{
    const TRoad* road = inter.DivergeRoad();
    // Three points are the minimum because the branches below reach the third from the end.
    if (!road || road->PICount() < 3)
        return Undefined;
    const TDivergeRec& d = inter.DivergeRec;
    const TRoadPI* F = road->iPI(0);
    const TRoadPI* L = road->iPI(-1);
    // The end of the road nearer to the interchange point is taken as the junction. If the last
    // point is farther away than the first, the junction is at the start and the curve is sought
    // at the second point; otherwise the search runs from the end.
    if (Distance2D(inter.X, inter.Y, L->X, L->Y) > Distance2D(inter.X, inter.Y, F->X, F->Y))
        return ElementStart(road->iPI(1), d.UseEgg ? 3 : 1);
    if (d.UseEgg)
        return ElementStart(road->iPI(-3), 2);
    const TRoadPI* second = road->iPI(-2);
    // A classic curve gives the start of its last element. For other types the point before it is
    // used, with its last element but one.
    if (second && second->KorType == KorClassic)
        return ElementStart(second, second->ElementCount() - 1);
    const TRoadPI* third = road->iPI(-3);
    return third ? ElementStart(third, third->ElementCount() - 2) : Undefined;
}

void PiknosiOnMain(TInterchange& inter)
{
    TRoad* main = inter.MainRoad();
    TRoad* ramp = inter.DivergeRoad();
    if (!main || !ramp)
        return;
    const TDivergeRec& d = inter.DivergeRec;
    const double r = RampCurveStation(inter);
    const TRealPoint D = inter.DitchCrossPoint();
    const double end = main->EndXth();
    // The gore point at the ramp curve, before the pavement crossing on the
    // ramp; none when the gore has no point there.
    double gamma = Undefined;
    if (r != Undefined) {
        const double o = StationOf(*ramp, d.OdoCrossX, d.OdoCrossY);
        double px = 0, py = 0;
        // The curve must come before the crossing in the direction of DstSign. With the crossing
        // at 120 and DstSign 1, a curve at 90 gives -30 and passes, while one at 130 is ignored.
        if (o != Undefined && (r - o) * d.DstSign < 0) {
            if (inter.ZebraKlothXYAtXth(*ramp, r, px, py))
                gamma = StationOf(*main, px, py);
            else
                SystemBeep();
        }
    }
    const double ditch = StationOf(*main, D.xi, D.yi);
    // An Undefined station in this table still matters: its name is used to remove the station of
    // a previous run. The ditch crossing counts only strictly between the start and the end of the
    // main road.
    const struct {
        const char* Letter;
        double Station;
    } stations[] = {
        {"Β#Interchange station name#", d.DstApoklisi ? d.Xth + d.D1Length : d.Xth - d.D1Length},
        {"Α#Interchange station name#", d.Xth},
        {"Ε#Interchange station name#", StationOf(*main, d.KatCrossX, d.KatCrossY)},
        {"Δ#Interchange station name#", StationOf(*main, d.OdoCrossX, d.OdoCrossY)},
        {"Ζ#Interchange station name#", ditch != Undefined && ditch > 0 && ditch < end ? ditch : Undefined},
        {"Γ#Interchange station name#", gamma},
    };
    for (const auto& s : stations) {
        const std::string name = inter.Name + TranslateText(s.Letter);
        // Removing the station of the same name first makes the method repeatable: a moved
        // interchange does not leave its old letters behind. The name starts with the
        // interchange's own, so a renamed interchange no longer finds its earlier stations.
        for (int i = 0; i < static_cast<int>(main->DiaPlaceList.size()); ++i)
            if (main->DiaPlaceList[static_cast<size_t>(i)]->Name == name) {
                main->DeleteDiaplace(i);
                break;
            }
        // Tested after the deletion, so a point that no longer exists loses its station.
        if (s.Station == Undefined || !std::isfinite(s.Station))
            continue;
        if (TDiaPlace* p = main->AddDiaPlace(s.Station)) {
            p->Name = name;
            p->Code = 11;
        }
    }
    // Run once the list is final, because stations just added need their widths and slopes too.
    main->CalcDiaplacesWidths();
    CalcDiaplacesWidthsFromDiagramms(*main);
    CalcDiaplacesEpikl(*main);
}

namespace {

// The section line of a station, 100 m either side of its point.
bool SectionLine(const TDiaPlace& d, double& x1, double& y1, double& x2, double& y2)
{
    const double angle = d.DiaAngle();
    if (angle == Undefined)
        return false;
    // The angle is in degrees. At 90 the line runs from Y - 100 to Y + 100 at the station's own X.
    const double dx = 100 * std::cos(angle * std::numbers::pi / 180);
    const double dy = 100 * std::sin(angle * std::numbers::pi / 180);
    x1 = d.X - dx;
    y1 = d.Y - dy;
    x2 = d.X + dx;
    y2 = d.Y + dy;
    return true;
}

// The station of the main road nearest within 1 m of a station, or none.
const TDiaPlace* MainStationNear(const TRoad& main, double station)
{
    // The tolerance matches a computed crossing with the station PiknosiOnMain placed for it, even
    // if the two differ slightly.
    return station == Undefined ? nullptr : main.DiaplaceNearXth(station, 1);
}

}  // namespace

TDiaPlace* PiknosiFromMainOnEdges(TInterchange& inter, const TDiaPlace& myD)
{
    TRoad* ramp = inter.DivergeRoad();
    if (!ramp)
        return nullptr;
    const TDivergeRec& d = inter.DivergeRec;
    const double ox = d.OdoCrossX, oy = d.OdoCrossY, kx = d.KatCrossX, ky = d.KatCrossY;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!SectionLine(myD, x1, y1, x2, y2))
        return nullptr;
    double x = 0, y = 0;
    bool onFirst = false, onSecond = false;
    // The edge line runs through O and K and is lengthened by one distance OK beyond O and three
    // beyond K. With O at 0 and K at 2 on an axis it reaches from -2 to 8, so section lines
    // somewhat outside the crossings still meet it.
    if (!SegmentsIntersectionXY(2 * ox - kx, 2 * oy - ky, 4 * kx - 3 * ox, 4 * ky - 3 * oy, x1, y1, x2, y2, x, y,
                                onFirst, onSecond))
        return nullptr;
    return ramp->Piknosi1DiaplaceFrom(myD, x, y);
}

void PiknosiZebraStations(TInterchange& inter, double a, double b)
{
    TRoad* main = inter.MainRoad();
    TRoad* ramp = inter.DivergeRoad();
    if (!main || !ramp)
        return;
    for (size_t i = 0; i < main->DiaPlaceList.size(); ++i) {
        const TDiaPlace& s = *main->DiaPlaceList[i];
        double zx = 0, zy = 0;
        // The limits are strict, so a station exactly at a or b is left to the caller, and limits
        // in the wrong order select nothing.
        if (s.KiloPos > a && s.KiloPos < b && inter.ZebraKlothXYAtXth(*main, s.KiloPos, zx, zy))
            ramp->Piknosi1DiaplaceFrom(s, zx, zy);
    }
}

// Rebuilds the diverging road's stations around the gore: clears the old ones, follows the main
// road as far as the ramp curve, sets the junction station, then adds those across and along the
// gore. The order matters, since the clearing would remove the later additions.
void PiknosiOnDiverge(TInterchange& inter)
{
    TRoad* main = inter.MainRoad();
    TRoad* ramp = inter.DivergeRoad();
    THoriz* plan = inter.Plan();
    if (!main || !ramp || !plan || !ramp->Calculated || ramp->PICount() < 2)
        return;
    const TDivergeRec& d = inter.DivergeRec;
    double r = RampCurveStation(inter);
    if (r == Undefined)
        return;
    const double s = StationOf(*ramp, d.OdoCrossX, d.OdoCrossY);
    // Keeps the curve station at least 5 before the crossing. With the crossing at 100 and DstSign
    // 1, a curve at 98 leaves 2 and is moved to 95; with DstSign -1, one at 103 is moved to 105.
    if (s != Undefined && (s - r) * d.DstSign < 5)
        r = s - d.DstSign * 5;
    const double end = ramp->iPI(-1)->KKiloPos;
    const TRealPoint D = inter.DitchCrossPoint();
    // The gore zone of the diverging road loses its stations.
    const double h = StationOf(*ramp, D.xi, D.yi);
    if (h != Undefined) {
        // Picks the side of the ditch crossing that faces the junction. For an inverted road
        // ending at 300 with the crossing at 240, stations between 240 and 299 go and the one at
        // the end stays.
        const double lo = d.DstInversed ? h : 0, hi = d.DstInversed ? end - 1 : h + 1;
        // Goes from the last index down, so deleting one does not skip the next.
        for (int i = static_cast<int>(ramp->DiaPlaceList.size()) - 1; i >= 0; --i) {
            const double k = ramp->DiaPlaceList[static_cast<size_t>(i)]->KiloPos;
            if (k > lo && k < hi)
                ramp->DeleteDiaplace(i);
        }
    }
    // The range stops 0.05 short of the curve station, which leaves that station itself to the
    // gore steps further down.
    if (d.DstInversed)
        ramp->PiknosiFrom(*main, nullptr, r + 0.05, end, false, 45);
    else
        ramp->PiknosiFrom(*main, nullptr, 0, r - 0.05, false, 45);
    // The junction end follows the main station at the interchange's.
    if (const TDiaPlace* M = main->DiaplaceOnXth(d.Xth)) {
        // The direction is copied from the station now at the junction end. It has to be read
        // before AddDiaPlace, after which the new station may be the one at that end.
        bool reversed = true;
        if (!ramp->DiaPlaceList.empty())
            reversed = (d.DstInversed ? ramp->DiaPlaceList.back() : ramp->DiaPlaceList.front())->ReversedKPos;
        if (TDiaPlace* N = ramp->AddDiaPlace(d.DstInversed ? end : 0)) {
            // The dependence and the main road id tie the station to the main road;
            // CreateLseObligPoints passes over stations without them.
            N->Dependence = 1;
            N->MainRoadId = inter.MainRoadId;
            N->KPosofMain = d.Xth;
            N->Code = M->Code;
            N->Name = M->Name;
            const double a = N->DiaAngle(), b = M->DiaAngle();
            // The angle is kept relative to the main station's section: 120 here and 30 there give
            // 90. If either is Undefined it is 0.
            N->Angle = a != Undefined && b != Undefined ? a - b : 0;
            N->ReversedKPos = reversed;
            // fmod keeps the sign of its first argument, so 360 is added before the second one. An
            // angle of 90 turns to -90 and ends as 270.
            if (reversed)
                N->Angle = std::fmod(std::fmod(N->Angle - 180, 360.0) + 360, 360.0);
            double offset = 0;
            ramp->KmPosOfPoint(TRealPoint{M->X, M->Y}, offset);
            const double sign = offset < 0 ? -1 : 1;
            // The size is the plain distance between the two points, and the sign is opposite to
            // the side on which the main station lies from the ramp; an offset of 0 counts as
            // positive.
            N->DistFromMain = -sign * Distance2D(N->X, N->Y, M->X, M->Y);
        }
    }
    // Across the gore's edges, at the main stations of K, O and D.
    const double stK = StationOf(*main, d.KatCrossX, d.KatCrossY);
    const double stO = StationOf(*main, d.OdoCrossX, d.OdoCrossY);
    const double stD = StationOf(*main, D.xi, D.yi);
    // The limits begin as the computed crossings and move to the real stations where one lies
    // within 1, so that the ranges below start and end on stations.
    double t = stO, v = stD;
    if (const TDiaPlace* k = MainStationNear(*main, stK))
        PiknosiFromMainOnEdges(inter, *k);
    if (const TDiaPlace* o = MainStationNear(*main, stO)) {
        PiknosiFromMainOnEdges(inter, *o);
        t = o->KiloPos;
    }
    if (const TDiaPlace* dd = MainStationNear(*main, stD)) {
        PiknosiFromMainOnEdges(inter, *dd);
        v = dd->KiloPos;
    }
    // Along the gore centre line from the ramp curve; a gore without a
    // point there gives no stations along it.
    double px = 0, py = 0;
    if (inter.ZebraKlothXYAtXth(*ramp, r, px, py)) {
        double B = StationOf(*main, px, py);
        // The centre line point is taken again at the station found, because that may differ from
        // B. This station needs its own call: PiknosiZebraStations leaves out its limits.
        if (const TDiaPlace* near = MainStationNear(*main, B)) {
            B = near->KiloPos;
            if (inter.ZebraKlothXYAtXth(*main, B, px, py))
                ramp->Piknosi1DiaplaceFrom(*near, px, py);
        }
        if (B != Undefined && t != Undefined) {
            // The lower station must come first. The curve lies before the crossing along the main
            // road when DstApoklisi is set and after it otherwise.
            if (d.DstApoklisi)
                PiknosiZebraStations(inter, B, t);
            else
                PiknosiZebraStations(inter, t, B);
        }
    } else {
        SystemBeep();
    }
    if (t != Undefined && v != Undefined) {
        if (d.DstApoklisi)
            plan->PiknosiFromMainMiddleLine(*main, *ramp, t, v, d.OdoCrossX, d.OdoCrossY, D.xi, D.yi);
        else
            plan->PiknosiFromMainMiddleLine(*main, *ramp, v, t, d.OdoCrossX, d.OdoCrossY, D.xi, D.yi);
    }
    // Fills the width diagrams at the stations just made, so it has to follow them and precede the
    // widths taken from the diagrams.
    FixIntersectionDiagramms(inter);
    ramp->CalcDiaplacesWidths();
    CalcDiaplacesWidthsFromDiagramms(*ramp);
    CalcDiaplacesEpikl(*ramp);
}

// Rebuilds the interchange's compulsory points in the branch profile from scratch. FromInvert
// silences the messages and limits the work to a profile that already holds points of this
// interchange.
void CreateLseObligPoints(TInterchange& inter, bool FromInvert)
{
    TRoad* main = inter.MainRoad();
    TRoad* ramp = inter.DivergeRoad();
    THoriz* plan = inter.Plan();
    TProject* project = inter.Project();
    if (!main || !ramp || !plan || !project)
        return;
    auto* lse = dynamic_cast<TLse*>(project->LseByRoadSetId(ramp->RoadSetID));
    if (!lse) {
        if (!FromInvert)
            ShowMessageBox(TranslateText("Δεν έχει γίνει ενημέρωση μηκοτομής στον κλάδο."), TMsgKind::Error);
        return;
    }
    const TDiagramma* G = DiagramOf(*main, 0);
    if (!G) {
        if (!FromInvert)
            ShowMessageBox(TranslateText("Δεν έχει γίνει ενημέρωση ερυθράς από τη μηκοτομή του κεντρικού δρόμου."),
                           TMsgKind::Error);
        return;
    }
    const std::string caption = inter.InterName();
    if (FromInvert) {
        bool any = false;
        for (int64_t i = 0; i < lse->MandatoryPoints.Count() && !any; ++i)
            any = lse->MandatoryPoints[i]->fCaption == caption;
        // The caption identifies the points, so finding none means this interchange was never
        // entered in the profile and nothing is added unasked.
        if (!any)
            return;
    }
    // One step of the branch profile's own history (or acts of the block
    // the caller opened there): the interchange's points taken out, the
    // new ones made.
    TUndo* undo = lse->GetUndo();
    // True when a history exists and no block is open; a block opened by the caller receives the
    // acts instead.
    const bool ownStep = undo && !undo->StartedBlock();
    if (ownStep)
        undo->NewBlock(TranslateText("Ενημέρωση μηκοτομής κλάδου"));
    // Without an open block nothing is recorded, and the points are deleted directly.
    if (!undo || !undo->StartedBlock())
        undo = nullptr;
    // Counts down, since removing a point shifts those after it.
    for (int64_t i = lse->MandatoryPoints.Count() - 1; i >= 0; --i)
        if (TMandatoryPoint* old = lse->MandatoryPoints[i]; old->fCaption == caption) {
            if (undo)
                undo->AddAction(atDeleted, old);
            else
                old->DeleteItem();
        }
    const TDivergeRec& d = inter.DivergeRec;
    const TDiagramma* Q = DiagramOf(*main, d.SrcSide == 1 ? 1 : -1);
    const TRoadPI* last = ramp->iPI(-1);
    const double rampEnd = last ? last->KKiloPos : 0;
    // Declared outside the loop on purpose of the fallback: where the offset diagram has no value,
    // the one from the preceding station applies, and 0 before the first.
    double q = 0;
    for (const auto& station : ramp->DiaPlaceList) {
        const TDiaPlace& S = *station;
        if (S.Dependence == 0 || S.MainRoadId != main->RoadSetID)
            continue;
        const TDiaPlace* M = plan->MainDiaplace(*main, S);
        if (!M)
            continue;
        const double e = G->ValueAt(M->KiloPos);
        if (e == Undefined)
            continue;
        if (Q)
            if (const double v = Q->ValueAt(M->KiloPos); v != Undefined)
                q = v;
        // The slopes of the two facing sides: the main road's on the interchange side and the
        // ramp's on the side towards the main road.
        const double epsM = d.SrcSide == 1 ? M->OdoEpiklRight : M->OdoEpiklLeft;
        const double epsS = d.DstSide == -1 ? S.OdoEpiklRight : S.OdoEpiklLeft;
        // The stretch within D1Length of the junction. For an inverted ramp ending at 300 with
        // D1Length 80 it begins at 220.
        const bool common = !d.DstInversed ? S.KiloPos <= d.D1Length : S.KiloPos >= rampEnd - d.D1Length;
        double f = 0, g = 0;
        if (common) {
            // In the common stretch the main road's slope runs right up to the ramp axis, so g
            // stays 0.
            f = Distance2D(M->X, M->Y, S.X, S.Y);
        } else {
            double zx = 0, zy = 0;
            // Beyond the common stretch the height passes through the gore centre line; a station
            // without a point there is skipped with a beep.
            if (!inter.ZebraKlothXYAtXth(*main, M->KiloPos, zx, zy)) {
                SystemBeep();
                continue;
            }
            f = Distance2D(M->X, M->Y, zx, zy);
        }
        // The offset is taken off while it is under a third of the distance: 1.2 from 12 leaves
        // 10.8, but a distance of 3 stays whole because 1.2 is not below 1.
        if (q < f / 3)
            f -= q;
        if (!common) {
            double zx = 0, zy = 0;
            if (!inter.ZebraKlothXYAtXth(*ramp, S.KiloPos, zx, zy)) {
                SystemBeep();
                continue;
            }
            g = Distance2D(S.X, S.Y, zx, zy);
        }
        TMandatoryPoint* p = lse->NewMandatoryPoint();
        p->fX = S.KiloPos;
        // Goes from the main grade line across to the gore and back to the ramp axis. A grade of
        // 100, slopes of -2.5 and distances of 10.8 and 4 give 100 - 0.27 + 0.10 = 99.83.
        p->fY = e + epsM / 100 * f - epsS / 100 * g;
        // The next run finds and replaces the point by this caption.
        p->fCaption = caption;
        if (undo)
            undo->AddAction(atCreated, p);
    }
    // A block opened by the caller is left open for the caller to finish.
    if (ownStep)
        undo->BlockDone();
    lse->Change();
}

}  // namespace vialtro

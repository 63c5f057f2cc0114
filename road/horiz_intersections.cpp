// Making an at-grade intersection or an access where two road axes cross,
// and placing an existing one again at its crossing.
#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/intersection_rebuild.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// How far from a road's end a crossing still counts as the end, and how far
// an existing intersection may lie from a crossing and still be its own.
constexpr double EndReach = 5.0;
constexpr double SameCrossing = 20.0;
// The axes are prolonged by this much when their crossing is searched.
constexpr double CrossExtension = 3.0;

void ErrorBox(const std::string& text) { ShowMessageBox(TranslateText(text), TMsgKind::Error); }

double Dist(TRealPoint a, TRealPoint b) { return std::hypot(a.xi - b.xi, a.yi - b.yi); }

// The offset of line id at the station, 0 without the line or a width.
double LineWidth(const TRoad& road, int id, double xth)
{
    const TParLine* line = road.ParLineByID(id);
    const double w = line ? line->GetWidthAtXth(xth) : Undefined;
    return w == Undefined || !std::isfinite(w) ? 0.0 : w;
}

double Station(const TRoad& road, TRealPoint p)
{
    double d = 0;
    return road.KmPosOfPoint(p, d);
}

bool OneWayAgainstStations(const TRoad& road) { return road.Options.UniDirectional && !road.Options.SameDirection; }

}  // namespace

// Looks for the end of road2 that lies within EndReach of road's axis, trying the start first,
// then takes a point a little further along road2 and gives the sign of its offset from road. The
// end itself lies almost on the axis, so its own offset would tell no side. AtStart and Side have
// meaning only when the result is true.
bool THoriz::TouchingRoadSide(const TRoad& road, const TRoad& road2, bool& AtStart, double& Side) const
{
    const TRoadPI* first = road2.iPI(0);
    const TRoadPI* last = road2.iPI(-1);
    if (!first || !last)
        return false;
    double d = 1e100;
    road.KmPosOfPoint(TRealPoint{first->X, first->Y}, d);
    TRealPoint q{Undefined, Undefined};
    if (std::fabs(d) < EndReach) {
        AtStart = true;
        road2.ItemsofAxis(EndReach, q);
    } else {
        d = 1e100;
        road.KmPosOfPoint(TRealPoint{last->X, last->Y}, d);
        // Written as a negation so that a distance that is not a number is refused too, as is the
        // 1e100 left by a search that sets none.
        if (!(std::fabs(d) < EndReach))
            return false;
        AtStart = false;
        road2.ItemsofAxis(road2.EndXth() - EndReach, q);
    }
    double qd = 1e100;
    if (q.xi == Undefined || road.KmPosOfPoint(q, qd) == Undefined || !std::isfinite(qd) || std::fabs(qd) >= 1e99)
        return false;
    Side = qd > 0 ? 1.0 : (qd < 0 ? -1.0 : 0.0);
    return true;
}

// With myIntersection the roads come from it and Selected is ignored; otherwise Selected must hold
// the two roads. Once the crossing is found the roads may change places, with s kept as the
// station on main and t as the one on sec, and the one-way and side checks depend on that final
// order. A refusal returns false after a message, except when the junction has lost a road, which
// returns silently.
bool THoriz::CreateIntersection(const std::vector<TCloneable*>& Selected, bool forConnectedRoad,
                                TIntersection* myIntersection)
{
    TRoad* main = nullptr;
    TRoad* sec = nullptr;
    if (myIntersection) {
        main = myIntersection->MainRoad();
        sec = myIntersection->SecRoad();
        if (!main || !sec)
            return false;
    } else {
        std::vector<TRoad*> roads;
        for (TCloneable* item : Selected)
            if (auto* road = dynamic_cast<TRoad*>(item))
                roads.push_back(road);
        if (roads.size() != 2 || Selected.size() != 2 || roads[0] == roads[1]) {
            ErrorBox("Πρέπει να επιλέξετε δύο δρόμους.");
            return false;
        }
        main = roads[0];
        sec = roads[1];
    }
    if (main->GetIntersectionOfHelper() || sec->GetIntersectionOfHelper()) {
        ErrorBox("Δεν μπορεί να δημιουργηθεί κόμβος με βοηθητικό δρόμο πρόσβασης.");
        return false;
    }

    std::vector<TRealPoint> crossings;
    FindRoadCross(main->ParLineByID(0), sec->ParLineByID(0), crossings, CrossExtension);
    if (crossings.empty()) {
        ErrorBox("Δεν βρέθηκε τομή μεταξύ των αξόνων των δρόμων.");
        return false;
    }

    TRealPoint P{Undefined, Undefined};
    if (myIntersection) {
        const TRealPoint at{myIntersection->InterX, myIntersection->InterY};
        double best = 1e100;
        // The nearest crossing is taken: with crossings 12 and 140 from the old place the first
        // wins, while a nearest one at 25 is refused below because it exceeds SameCrossing.
        for (const TRealPoint& c : crossings)
            if (const double d = Dist(c, at); d < best) {
                best = d;
                P = c;
            }
        if (!(best <= SameCrossing)) {
            ShowMessageBox(TranslateTextFmt("Δεν υπάρχει τομή των αξόνων των δρόμων %s και %s στη θέση αυτή.",
                                            {main->Name(), sec->Name()}),
                           TMsgKind::Error);
            return false;
        }
        // Each crossing of the two roads takes one junction.
        for (const auto& other : InterSectionList) {
            if (other.get() == myIntersection)
                continue;
            // Both orders are compared, because the choice of main and secondary below can turn
            // the roads round.
            const bool sameRoads = (other->MainRoadId == main->RoadSetID && other->SecondaryRoadId == sec->RoadSetID) ||
                                   (other->MainRoadId == sec->RoadSetID && other->SecondaryRoadId == main->RoadSetID);
            if (sameRoads && Dist(P, TRealPoint{other->InterX, other->InterY}) <= SameCrossing) {
                ShowMessageBox(TranslateTextFmt("Η τομή των δρόμων %s και %s έχει ήδη κόμβο (%s).",
                                                {main->Name(), sec->Name(), other->Name}),
                               TMsgKind::Error);
                return false;
            }
        }
    } else {
        const int existing = CountIntersectionsWithTwoRoads(main, sec);
        const auto everyCrossingTaken = [&] {
            ShowMessageBox(TranslateTextFmt("Κάθε τομή των δρόμων %s και %s έχει ήδη κόμβο.", {main->Name(), sec->Name()}),
                           TMsgKind::Error);
            return false;
        };
        if (existing >= static_cast<int>(crossings.size()))
            return everyCrossingTaken();
        for (const TRealPoint& c : crossings) {
            bool taken = false;
            for (int n = 1; n <= existing && !taken; ++n)
                if (const TIntersection* x = GetOneIntersectionWithRoads(main, sec, n))
                    taken = Dist(c, TRealPoint{x->InterX, x->InterY}) <= SameCrossing;
            if (!taken) {
                P = c;
                break;
            }
        }
        // Two crossings close together can both lie within SameCrossing of one junction, so no
        // place may be left even when the count allowed one.
        if (P.xi == Undefined)
            return everyCrossingTaken();
    }

    double s = Station(*main, P);
    double t = Station(*sec, P);
    if (!forConnectedRoad) {
        if (main->IsRoadClosed() || sec->IsRoadClosed()) {
            ErrorBox("Δεν μπορεί να δημιουργηθεί ισόπεδος κόμβος σε κυκλικό δρόμο. Επιλέξτε νέα πρόσβαση κυκλικού "
                     "δρόμου.");
            return false;
        }
        if (main->Options.RightTrafficDirection != sec->Options.RightTrafficDirection) {
            ErrorBox("Δεν μπορεί να δημιουργηθεί ισόπεδος κόμβος. Δεν είναι συμβατές οι πλευρές οδήγησης.");
            return false;
        }
    }

    // The stations must follow their roads, so both are measured again after the exchange; an
    // existing junction gets its ids in the new order.
    const auto swapRoads = [&] {
        std::swap(main, sec);
        if (myIntersection) {
            myIntersection->MainRoadId = main->RoadSetID;
            myIntersection->SecondaryRoadId = sec->RoadSetID;
        }
        s = Station(*main, P);
        t = Station(*sec, P);
    };
    // Whether an end of one road meets the other (not a four-leg crossing).
    bool endMeets = true;
    // For an access to a closed road the closed one becomes main. The tests on road ends below are
    // then not made, and endMeets stays true.
    if (forConnectedRoad && (main->IsRoadClosed() || sec->IsRoadClosed())) {
        if (sec->IsRoadClosed())
            swapRoads();
    } else if (std::fabs(s) < EndReach || std::fabs(s - main->EndXth()) < EndReach) {
        // The road whose end lies at the crossing becomes secondary: on a main road 300 long, s =
        // 297 is within EndReach of the end and the roads change places.
        swapRoads();
    } else if (std::fabs(t) >= EndReach && std::fabs(t - sec->EndXth()) >= EndReach) {
        endMeets = false;
        double wMain = LineWidth(*main, 51, s) - LineWidth(*main, -51, s);
        double wSec = LineWidth(*sec, 51, t) - LineWidth(*sec, -51, t);
        if (wMain == wSec) {
            wMain = LineWidth(*main, 101, s) - LineWidth(*main, -101, s);
            wSec = LineWidth(*sec, 101, t) - LineWidth(*sec, -101, t);
        }
        if (wSec > wMain)
            swapRoads();
    }

    if (forConnectedRoad) {
        if (!main->Options.UniDirectional) {
            ErrorBox("Δεν μπορεί να δημιουργηθεί πρόσβαση σε δρόμο Διπλής Κατεύθυνσης.");
            return false;
        }
        if (!main->Options.SameDirection) {
            ErrorBox("Δεν μπορεί να δημιουργηθεί πρόσβαση σε δρόμο με Φορά Κίνησης: Αντίθετα από τη Χ.Θ.");
            return false;
        }
    }

    const int b = BoolSign(main->Options.RightTrafficDirection);
    bool atStart = false;
    double side = 0;
    if (!forConnectedRoad && main->Options.UniDirectional && !sec->Options.UniDirectional && endMeets &&
        TouchingRoadSide(*main, *sec, atStart, side)) {
        // Side is measured looking along the stations, while b belongs to the direction of
        // traffic, so a main road driven against its stations turns the sign: with b = 1, side -1
        // becomes 1 and passes, where it would have been refused.
        if (OneWayAgainstStations(*main))
            side = -side;
        if (b * side < 0) {
            ErrorBox("Δεν μπορεί να δημιουργηθεί ισόπεδος κόμβος. Δεν είναι συμβατές οι φορές κίνησης.");
            return false;
        }
    } else if (forConnectedRoad && main->Options.UniDirectional && endMeets &&
               TouchingRoadSide(*main, *sec, atStart, side) && b * side < 0) {
        // Side needs no turning here, because an access to a main road driven against its stations
        // was refused above.
        ShowMessageBox(TranslateTextFmt("Δεν μπορεί να δημιουργηθεί πρόσβαση σε αυτήν την πλευρά του δρόμου %s.",
                                        {main->Name()}),
                       TMsgKind::Error);
        return false;
    }

    // A crossing found on a prolonged axis has a station outside the road, such as -2; the azimuth
    // is then read at the nearest end, here 0.
    const double azMain = main->ItemsofAxis(std::clamp(s, 0.0, main->EndXth()));
    const double azSec = sec->ItemsofAxis(std::clamp(t, 0.0, sec->EndXth()));
    // An angle of exactly 30 degrees comes back from the coordinates a hair
    // below it.
    if (!(LineAngleDifference(azMain, azSec) >= 30 - 1e-9)) {
        ErrorBox("Μη αποδεκτή γωνία μεταξύ των δρόμων.");
        return false;
    }

    if (forConnectedRoad && main->Options.RightTrafficDirection != sec->Options.RightTrafficDirection) {
        // The rebuild at the end gives the secondary the main road's driving side, so a two-way
        // branch that already has several accesses is refused here. Without a closed road there is
        // no branch and the test is skipped.
        TRoad* branch = main->IsRoadClosed() ? sec : (sec->IsRoadClosed() ? main : nullptr);
        TIntersection *first = nullptr, *last = nullptr;
        if (branch && !branch->Options.UniDirectional &&
            GetIntersectionsWithSecRoad_Connected(branch, first, last) > 1) {
            ErrorBox("Ο κλάδος συμμετέχει ήδη σε πρόσβαση με διαφορετική πλευρά οδήγησης.");
            return false;
        }
    }

    // What the junction changes on its roads, as it was, in the open undo
    // block of the command.
    if (TUndo* undo = main->GetUndo(); undo && undo->StartedBlock())
        for (TRoad* road : {main, sec}) {
            // This has to stand before the first change to the roads. For an access the road sets
            // are recorded as well, because their AutoUpdateSecToOriz is cleared below.
            undo->AddAction(atModified, road);
            if (forConnectedRoad)
                undo->AddAction(atModified, road->GetRoadSet());
        }
    TIntersection* x = myIntersection;
    if (!x) {
        x = NewInterSection(forConnectedRoad);
        x->ConnectedRoad = forConnectedRoad;
    }
    x->InterX = P.xi;
    x->InterY = P.yi;
    x->MainRoadId = main->RoadSetID;
    x->SecondaryRoadId = sec->RoadSetID;
    x->MainXth = s;
    x->SecXth = t;

    if (forConnectedRoad) {
        if (TRoadSet* set = main->GetRoadSet())
            set->AutoUpdateSecToOriz = false;
        if (TRoadSet* set = sec->GetRoadSet())
            set->AutoUpdateSecToOriz = false;
        main->zIndex += 3;
        sec->zIndex = main->zIndex - 1;
    }

    // The side of the secondary is probed 10 before the crossing, or 10 after it when the road
    // starts too near: t = 4 gives station 14.
    const bool before = t - 10 >= 0;
    // Past the secondary's end the point lies on its last tangent prolonged.
    TRealPoint q{Undefined, Undefined};
    sec->ExtItemsofAxis(before ? t - 10 : t + 10, q);
    double d = 0;
    main->KmPosOfPoint(q, d);
    // The two possible probes lie on opposite sides of the main road, so the comparison is
    // reversed for the one after the crossing: a secondary passing from offset -10 to 10 is
    // flipped by either.
    x->FlippedRoad2 = before ? d < 0 : d >= 0;

    if (forConnectedRoad)
        x->DefaultOptions();
    // Marking comes first, because the rebuild below takes its roads from the marked junctions.
    MarkForRecalcIntersection(*x, 0);
    // The roads of every junction rebuilt with it are designed again on
    // the widths the rebuild gives them.
    RebuildJunctionsThenDesign(RoadsOfMarkedIntersections(*this), [&] {
        FinalizeInterchanges();
        if (x->ConnectedRoad)
            sec->Options.RightTrafficDirection = main->Options.RightTrafficDirection;
    });
    return true;
}

}  // namespace vialtro

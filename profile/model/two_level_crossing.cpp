/*
 * Finds where two roads' lines cross in plan and turns each crossing into mandatory points of the
 * roads' profiles. A crossing becomes a station on each road; the station on the other road picks
 * the height from its diagrams, and the station on the receiving road places the point. The two
 * entry points, one for a whole selection and one for a single pair of lines, share the station,
 * height and ground lookups. Writes go through a TPointWriter, which replaces points of the same
 * caption and closes its undo blocks when it goes out of scope.
 */
#include "profile/model/two_level_crossing.h"

#include "core/message_box.h"
#include "core/msg_event.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "profile/model/mandatory_point.h"
#include "profile/model/mhko_line.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// Serves both the crossing search and the diagram lookup, so a crossing found just past a road's
// end can still get a height.
constexpr double CrossExtension = 0.1;

// Undefined marks a missing value throughout; NaN and infinities count as missing too.
bool Defined(double v) { return std::isfinite(v) && v != Undefined; }

// Null without a road or project, with a negative RoadSetID, or when the object found is not a
// TLse. Callers take null as a road without a profile.
TLse* LseOf(const TRoad* road)
{
    TProject* project = road ? road->Project() : nullptr;
    return project && road->RoadSetID >= 0 ? dynamic_cast<TLse*>(project->LseByRoadSetId(road->RoadSetID))
                                           : nullptr;
}

const IRoadSetDiagramsRead* DiagramsOf(const TRoad* road)
{
    const TRoadSet* set = road ? road->GetRoadSet() : nullptr;
    return set ? DiagramsReadOf(*set) : nullptr;
}

// The road's diagram of the code, when it has one.
struct TDiagramRef {
    // Borrowed from the road's set, never freed here. It is set only after HasDiagram has agreed
    // to Code, so a non-null Set means the diagram exists.
    const IRoadSetDiagramsRead* Set = nullptr;
    int32_t Code = 0;
    explicit operator bool() const { return Set != nullptr; }
};

TDiagramRef Diagram(const TRoad* road, int32_t code)
{
    const IRoadSetDiagramsRead* d = DiagramsOf(road);
    return d && d->HasDiagram(code) ? TDiagramRef{d, code} : TDiagramRef{};
}

// The value at a station; a station up to Ext before the diagram's start or
// after its end takes the end's value.
double ExtValueAt(const TDiagramRef& d, double s, double Ext)
{
    if (!d || !std::isfinite(s))
        return Undefined;
    const std::vector<TRealPoint> pts = d.Set->DiagramPoints(d.Code);
    if (!pts.empty()) {
        // With a diagram from 0 to 500 and Ext 0.1, station 500.05 reads the value at 500 and
        // -0.05 the one at 0. Station 500.2 is passed on unchanged. Both limits are strict.
        const double b = pts.front().xi, e = pts.back().xi;
        if (s > b - Ext && s < b)
            s = b;
        else if (s > e && s < e + Ext)
            s = e;
    }
    return d.Set->ValueAt(d.Code, s);
}

// The profile's current ground line at a station; Undefined without one.
double GroundAt(const TLse& lse, double s)
{
    const TMhkoLine* ground = lse.Fys();
    double y = Undefined;
    // Three failures give the same answer: no ground line, -1 from YatX, or a y that is still
    // Undefined.
    if (!ground || !std::isfinite(s) || ground->Points.YatX(s, y) == -1 || !Defined(y))
        return Undefined;
    return y;
}

double StationOn(const TRoad* road, const TRealPoint& p)
{
    if (!road)
        return Undefined;
    double d = 0;
    const double s = road->KmPosOfPoint(p, d);
    return Defined(s) ? s : Undefined;
}

// The renewal of captioned mandatory points, each profile's changes in one
// undo block of its own history, opened on its first change.
class TPointWriter {
public:
    // Closes only the blocks opened here; a block already running when the writer came stays open
    // for whoever started it. Change is called once for each touched profile, after its block is
    // closed, with or without an undo history.
    ~TPointWriter()
    {
        for (TLse* lse : FTouched) {
            if (TUndo* undo = lse->GetUndo(); undo && Opened(lse))
                undo->BlockDone();
            lse->Change();
        }
    }

    void Renew(TLse& lse, const std::string& caption, double station, double height)
    {
        TUndo* undo = Recording(lse);
        // Runs from the last index down, so that taking an item out does not shift those still to
        // be visited.
        for (int64_t i = lse.MandatoryPoints.Count(); i-- > 0;) {
            TMandatoryPoint* old = lse.MandatoryPoints[i];
            if (old->fCaption != caption)
                continue;
            // With an undo history the deletion goes through it; RemoveItem is called directly
            // only when there is none.
            if (undo)
                undo->AddAction(atDeleted, old);
            else
                lse.RemoveItem(old);
        }
        // Created after the loop, which would otherwise match the new point by its caption and
        // delete it.
        TMandatoryPoint* p = lse.NewMandatoryPoint();
        p->fCaption = caption;
        p->fX = station;
        p->fY = height;
        if (undo)
            undo->AddAction(atCreated, p);
    }

private:
    // Must be called before the first change to a profile, since it opens the block that change
    // belongs to. Returns null when the profile has no history.
    TUndo* Recording(TLse& lse)
    {
        TUndo* undo = lse.GetUndo();
        const bool known = std::find(FTouched.begin(), FTouched.end(), &lse) != FTouched.end();
        if (!known) {
            FTouched.push_back(&lse);
            if (undo && !undo->StartedBlock()) {
                undo->NewBlock(TranslateText("Ανταλλαγή στοιχείων μηκοτομών"));
                FOpened.push_back(&lse);
            }
        }
        return undo;
    }
    bool Opened(const TLse* lse) const { return std::find(FOpened.begin(), FOpened.end(), lse) != FOpened.end(); }

    // Each profile once, in order of first change; FOpened holds those whose block was started
    // here. The pointers are not owned, so the profiles must outlive the writer.
    std::vector<TLse*> FTouched;
    std::vector<TLse*> FOpened;
};

// Renew deletes by caption, so several crossings need distinct ones or each would replace the
// last. One crossing keeps the bare caption; of three, k = 0 gives "caption 1".
std::string Numbered(const std::string& caption, size_t count, size_t k)
{
    return count >= 2 ? caption + " " + std::to_string(k + 1) : caption;
}

}  // namespace

bool ShowCreateTwoLevelCrossing(const THoriz& Plan, const std::vector<TCloneable*>& Selected)
{
    if (Selected.size() != 2)
        return false;
    const auto* a = dynamic_cast<const TRoad*>(Selected[0]);
    const auto* b = dynamic_cast<const TRoad*>(Selected[1]);
    if (!a || !b)
        return false;
    // The relation has a direction, so the test is run both ways round. A road may diverge at two
    // interchanges, and either one on the other road counts.
    auto divergesFrom = [&Plan](const TRoad* road, const TRoad* other) {
        TInterchange *i1 = nullptr, *i2 = nullptr;
        Plan.GetInterchangesWithDivergeRoad(road, i1, i2);
        return (i1 && i1->MainRoad() == other) || (i2 && i2->MainRoad() == other);
    };
    return !divergesFrom(a, b) && !divergesFrom(b, a);
}

int CreateTwoLevelCrossing(THoriz& Plan, const std::vector<TCloneable*>& Selected)
{
    TRoad* r1 = Selected.size() == 2 ? dynamic_cast<TRoad*>(Selected[0]) : nullptr;
    TRoad* r2 = Selected.size() == 2 ? dynamic_cast<TRoad*>(Selected[1]) : nullptr;
    if (!r1 || !r2) {
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε δύο δρόμους."), TMsgKind::Error);
        return -1;
    }
    TParLine* axis1 = r1->ParLineByID(0);
    TParLine* axis2 = r2->ParLineByID(0);
    std::vector<TRealPoint> axisCrossings;
    Plan.FindRoadCross(axis1, axis2, axisCrossings, CrossExtension);
    TLse* P1 = LseOf(r1);
    TLse* P2 = LseOf(r2);
    // One profile is enough to go on: the road without one receives no points but can still supply
    // heights to the other.
    if (!P1 && !P2) {
        ShowMessageBox(TranslateText("Δεν έχει γίνει ενημέρωση Μηκοτομής και στους 2 δρόμους."), TMsgKind::Error);
        return -1;
    }
    const TDiagramRef G1 = Diagram(r1, 0), G2 = Diagram(r2, 0);
    for (TRoad* road : {r1, r2})
        if (const TRoadSet* set = road->GetRoadSet()) {
            // Heights are read from the road set's diagrams, not from the profile, so a grade line
            // not yet passed on would give a different height. The user is told, and the command
            // continues.
            const int state = set->LseToHor();
            if (state == 2 || state == 3)
                road->SaveRoadMessage(
                    3, TranslateTextFmt("Δεν έχει γίνει ενημέρωση ερυθράς του δρόμου \"%s\" από τη Μηκοτομή",
                                        {road->Name()}));
        }
    r1->ShowRoadMessages();
    r2->ShowRoadMessages();

    // Lives until the function returns, so the undo blocks close and Change runs after the final
    // message box.
    TPointWriter writer;
    int written = 0;
    const std::string name1 = r1->Name(), name2 = r2->Name();
    // P must not be null. A missing height falls back to the receiving profile's own ground;
    // without a station or any height nothing is written or counted.
    auto write = [&](TLse* P, const std::string& caption, double s, double height) {
        if (!Defined(height))
            height = GroundAt(*P, s);
        if (!Defined(s) || !Defined(height))
            return;
        writer.Renew(*P, caption, s, height);
        ++written;
    };

    // The two axes.
    const std::string axisCaption1 = TranslateTextFmt("Άξονας Δρόμου \"%s\"", {name2});
    // Captions are crossed: each profile's points carry the name of the other road.
    const std::string axisCaption2 = TranslateTextFmt("Άξονας Δρόμου \"%s\"", {name1});
    for (size_t k = 0; k < axisCrossings.size(); ++k) {
        // If the point lies at station 120 of road 1 and 350 of road 2, profile 1 gets a point at
        // 120 with road 2's height at 350, and profile 2 the reverse.
        const double s1 = StationOn(r1, axisCrossings[k]);
        const double s2 = StationOn(r2, axisCrossings[k]);
        if (P1)
            write(P1, Numbered(axisCaption1, axisCrossings.size(), k), s1, ExtValueAt(G2, s2, CrossExtension));
        if (P2)
            write(P2, Numbered(axisCaption2, axisCrossings.size(), k), s2, ExtValueAt(G1, s1, CrossExtension));
    }

    // Each axis with the other road's pavement edges: the receiving road's
    // point at the other's edge height.
    struct TEdgeList {
        TRoad* Receiver;
        TRoad* Other;
        int EdgeId;
    };
    const TEdgeList lists[4] = {{r1, r2, -51}, {r1, r2, 51}, {r2, r1, -51}, {r2, r1, 51}};
    for (const TEdgeList& list : lists) {
        TLse* P = list.Receiver == r1 ? P1 : P2;
        const TDiagramRef G = list.Other == r1 ? G1 : G2;
        TParLine* edge = list.Other->ParLineByID(list.EdgeId);
        std::vector<TRealPoint> crossings;
        // Road 1's line is the first argument in both branches, whichever road receives.
        if (list.Receiver == r1)
            Plan.FindRoadCross(axis1, edge, crossings, CrossExtension);
        else
            Plan.FindRoadCross(edge, axis2, crossings, CrossExtension);
        // Without the other road's height diagram its edges are skipped altogether, whereas the
        // axis points above then fall back to the ground.
        if (!P || !G)
            continue;
        const std::string caption =
            TranslateTextFmt(list.EdgeId < 0 ? "Αριστ. Οριογρ. Δρόμου \"%s\"" : "Δεξιά Οριογρ. Δρόμου \"%s\"",
                             {list.Other->Name()});
        const TDiagramRef slope = Diagram(list.Other, list.EdgeId < 0 ? -4 : 4);
        for (size_t k = 0; k < crossings.size(); ++k) {
            const double sRecv = StationOn(list.Receiver, crossings[k]);
            const double sOther = StationOn(list.Other, crossings[k]);
            double height = ExtValueAt(G, sOther, CrossExtension);
            if (Defined(height) && slope) {
                // Without the other road's cross slope there the edge takes
                // the axis height.
                const double e = slope.Set->ValueAt(slope.Code, sOther);
                const double w = edge ? edge->ExtGetWidthAtXtH(sOther) : Undefined;
                // The slope's sign alone decides whether the edge is higher or lower, hence the
                // absolute width. Axis height 100, width -3.75 and slope -2.5 give 100 - 0.09375 =
                // 99.90625.
                if (Defined(e) && Defined(w))
                    height += std::fabs(w) * e / 100.0;
            }
            write(P, Numbered(caption, crossings.size(), k), sRecv, height);
        }
    }

    if (written == 1)
        ShowMessageBox(TranslateText("Έγινε εισαγωγή 1 υποχρεωτικού σημείου."), TMsgKind::Information);
    else if (written == 0)
        ShowMessageBox(TranslateText("Δεν έγινε ανταλλαγή στοιχείων μηκοτομών."), TMsgKind::Information);
    else
        ShowMessageBox(TranslateTextFmt("Έγινε εισαγωγή %d υποχρεωτικών σημείων.", {written}),
                       TMsgKind::Information);
    return written;
}

int NewMandAtRoadCross(THoriz& Plan, TParLine* Road1Par, TParLine* Road2Par, TRealPoint& SecMandatory,
                       const std::string& Road2MandName, const std::string& Road1MandName, bool BothRoads,
                       double CrossX, double CrossY)
{
    // Cleared before any early return, so the caller never reads a point left from an earlier
    // call.
    SecMandatory = {0, 0};
    if (!Road1Par || !Road2Par)
        return 0;
    std::vector<TRealPoint> crossings;
    Plan.FindRoadCross(Road1Par, Road2Par, crossings, CrossExtension);
    // The caller's point survives only when no crossing is found and BothRoads is set.
    TRealPoint T{CrossX, CrossY};
    if (crossings.empty()) {
        if (!BothRoads)
            return 0;
    } else {
        T = crossings.front();
        // Both coordinates must be non-zero to count as a reference; otherwise the first crossing
        // stands. On equal distances the earlier crossing is kept.
        if (CrossX != 0 && CrossY != 0 && crossings.size() >= 2) {
            double best = std::hypot(T.xi - CrossX, T.yi - CrossY);
            for (const TRealPoint& p : crossings)
                if (const double d = std::hypot(p.xi - CrossX, p.yi - CrossY); d < best) {
                    best = d;
                    T = p;
                }
        }
    }
    TRoad* r1 = Road1Par->Road();
    TRoad* r2 = Road2Par->Road();
    if (!r1 || !r2)
        return 0;
    const double s1 = StationOn(r1, T), s2 = StationOn(r2, T);
    TLse* P1 = LseOf(r1);
    TLse* P2 = LseOf(r2);
    const TDiagramRef G1 = Diagram(r1, 0), G2 = Diagram(r2, 0);

    TPointWriter writer;
    bool wrote2 = false;
    if (P2 && Defined(s2)) {
        double height = ExtValueAt(G1, s1, CrossExtension);
        // A non-zero ID means a line off the axis, which needs the cross slope of its side. With
        // no axis height this step is passed over and the ground is tried below.
        if (Defined(height) && Road1Par->ID != 0) {
            const TDiagramRef slope = Diagram(r1, Road1Par->ID < 0 ? -4 : 4);
            if (!slope) {
                // Without the cross slope the edge height is unknown: no
                // point rather than one without a height.
                ShowMessageBox(TranslateText("Δεν βρέθηκε διάγραμμα επικλίσεων"), TMsgKind::Error);
                // Ends the call for both roads; nothing has been written yet, so the writer has no
                // block to close.
                return 0;
            }
            const double e = slope.Set->ValueAt(slope.Code, s1);
            const double w = Road1Par->ExtGetWidthAtXtH(s1);
            // A diagram without a value here, or a missing width, leaves the axis height, unlike a
            // missing diagram.
            if (Defined(e) && Defined(w))
                height += std::fabs(w) * e / 100.0;
        }
        if (!Defined(height))
            height = GroundAt(*P2, s2);
        if (Defined(height)) {
            writer.Renew(*P2, Road2MandName, s2, height);
            // Set only together with a written point, so (0, 0) stays when road 2 receives none.
            SecMandatory = {s2, height};
            wrote2 = true;
        }
    }
    if (!BothRoads || !P1)
        return wrote2 ? 1 : 0;
    // Road 2 gives its axis height, with no cross slope added whichever line Road2Par is.
    double height = ExtValueAt(G2, s2, CrossExtension);
    if (!Defined(height))
        height = GroundAt(*P1, s1);
    // Failing here does not undo road 2's point, which is still counted.
    if (!Defined(s1) || !Defined(height))
        return wrote2 ? 1 : 0;
    writer.Renew(*P1, Road1MandName, s1, height);
    return wrote2 ? 2 : 1;
}

}  // namespace vialtro

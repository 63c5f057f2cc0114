// Joining two roads that continue one another into one.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

namespace {

// The tolerance holds for each axis on its own: offsets of 0.0009 in both X and Y still match,
// though the points lie about 0.0013 apart.
bool SamePoint(const TRoadPI& a, const TRoadPI& b)
{
    return std::fabs(a.X - b.X) < 0.001 && std::fabs(a.Y - b.Y) < 0.001;
}

// Keeps the order of the selection and skips items that are not roads. An item listed twice comes
// out twice, which ContinuingPair turns down.
std::vector<TRoad*> SelectedRoads(const std::vector<TCloneable*>& Selected)
{
    std::vector<TRoad*> roads;
    for (TCloneable* item : Selected)
        if (auto* road = dynamic_cast<TRoad*>(item))
            roads.push_back(road);
    return roads;
}

// The two roads in joining order (A's end on B's start); false when the
// selection holds no such pair.
bool ContinuingPair(const std::vector<TCloneable*>& Selected, TRoad*& A, TRoad*& B)
{
    const std::vector<TRoad*> roads = SelectedRoads(Selected);
    if (roads.size() != 2 || roads[0] == roads[1] || roads[0]->PICount() < 2 || roads[1]->PICount() < 2)
        return false;
    // Both orders are tried, so it does not matter which road was selected first. If the two roads
    // close a ring, both orders fit and the first selected road becomes A.
    for (int k = 0; k < 2; ++k) {
        A = roads[k];
        B = roads[1 - k];
        if (SamePoint(*A->iPI(-1), *B->iPI(0)))
            return true;
    }
    return false;
}

// Does nothing without an open undo block. For a modification it is called before the object's
// first change.
void Record(int32_t act, TCloneable* obj)
{
    if (TUndo* undo = obj ? obj->GetUndo() : nullptr; undo && undo->StartedBlock())
        undo->AddAction(act, obj);
}

}  // namespace

bool THoriz::ConcatenateSelectedRoadsTest(const std::vector<TCloneable*>& Selected) const
{
    TRoad *A = nullptr, *B = nullptr;
    return ContinuingPair(Selected, A, B);
}

// A survives and takes over B's vertices and junctions; B then leaves the plan. The pair is
// settled before anything changes, so a refused selection leaves the roads as they were.
void THoriz::ConcatenateSelectedRoads(const std::vector<TCloneable*>& Selected)
{
    if (SelectedRoads(Selected).size() != 2) {
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε δύο δρόμους."), TMsgKind::Error);
        return;
    }
    TRoad *A = nullptr, *B = nullptr;
    if (!ContinuingPair(Selected, A, B)) {
        ShowMessageBox(TranslateText("Οι δρόμοι δεν είναι συνεχόμενοι και ομόρροποι."), TMsgKind::Error);
        return;
    }
    TProject* project = Project();
    // Selected is not read again from here on: A and B are already resolved.
    if (project) {
        size_t start = 0;
        while (TProjectView* view = project->GetGrxByClass(ViewTypePlan, start))
            view->ClearSelected();
    }
    TUndo* undo = A->GetUndo();
    if (undo)
        undo->NewBlock(TranslateText("Ένωση δρόμων"));
    Record(atModified, A);
    // B's stations continue from A's end.
    const double shift = A->iPI(-1)->KKiloPos - B->iPI(0)->KKiloPos;

    TRoadPI& joint = *A->iPI(-1);
    joint.TopLabel += B->iPI(0)->TopLabel;
    // The joint was an end vertex and is now an inner one. Radius 0 and both A parameters 0 make
    // it a plain corner, with no curve rounding it.
    joint.KorType = KorClassic;
    joint.DefaultElements();
    if (auto* arc = dynamic_cast<TCycleElement*>(joint.Element(1)))
        arc->R = 0;
    for (int k : {0, 2})
        if (auto* kloth = dynamic_cast<TKlothElement*>(joint.Element(k)))
            kloth->A = 0;
    A->iPI(0)->DefaultElements();
    // Starts at 1 because B's first vertex coincides with the joint: 4 vertices and 3 vertices
    // give 6.
    for (int i = 1; i < B->PICount(); ++i)
        B->iPI(i)->CloneObject(static_cast<TCloneable&>(*A->NewPI()));

    // Every junction of B goes over to A, its stations on B now A's.
    const int32_t a = A->RoadSetID, b = B->RoadSetID;
    for (int i = 0; TInterchange* inter = iInterchange(i); ++i) {
        if (inter->MainRoadId != b && inter->DivergeRoadId != b)
            continue;
        Record(atModified, inter);
        // Only the main road's station is shifted here. With A ending at 500 and B starting at 0,
        // shift is 500 and a station of 120 becomes 620.
        if (inter->MainRoadId == b) {
            inter->MainRoadId = a;
            inter->DivergeRec.Xth += shift;
        }
        if (inter->DivergeRoadId == b)
            inter->DivergeRoadId = a;
    }
    for (int i = 0; TIntersection* x = iIntersection(i); ++i) {
        if (x->MainRoadId != b && x->SecondaryRoadId != b && x->InRoadId != b && x->OutRoadId != b)
            continue;
        Record(atModified, x);
        // The four ids are tested separately, since one intersection may name B in several roles.
        if (x->MainRoadId == b) {
            x->MainRoadId = a;
            x->MainXth += shift;
        }
        if (x->SecondaryRoadId == b) {
            x->SecondaryRoadId = a;
            x->SecXth += shift;
        }
        if (x->InRoadId == b)
            x->InRoadId = a;
        if (x->OutRoadId == b)
            x->OutRoadId = a;
    }
    for (int i = 0; TInterMerge* m = iInterMerge(i); ++i) {
        // Pointers to the fields let the test and the replacement run over the same five ids.
        int32_t* ids[] = {&m->MainRoadId, &m->Road1Id, &m->Road2Id, &m->HelpRoadId, &m->SelectedRoadId};
        bool touched = false;
        for (int32_t* id : ids)
            touched = touched || *id == b;
        if (!touched)
            continue;
        Record(atModified, m);
        for (int32_t* id : ids)
            if (*id == b)
                *id = a;
    }

    // By now the junctions handled above carry A's id, so none of them still names B there. B is
    // not touched after this step.
    if (undo && undo->StartedBlock())
        undo->AddAction(atDeleted, B);
    else
        ExtractItem(B);
    // The recalculation runs before the undo block is closed, and FixIntegrity only after it.
    A->ReCalcLimits();
    A->CalculateWithJunctions();
    if (undo)
        undo->BlockDone();
    if (project && project->Manager)
        project->Manager->FixIntegrity();
}

}  // namespace vialtro

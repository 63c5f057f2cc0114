// An intersection as an item of the plan: its rows in the object inspector,
// its name, snapping to its corner centres, its islands by index, and its
// placing by a click where two roads cross.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/undo.h"
#include "engine/immediate_2d.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "graphics/grx.h"
#include "properties/dialog_editors.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "road/horiz.h"
#include "road/intersection_dialogs.h"
#include "road/plan_junctions.h"
#include "road/pointing_steps.h"
#include "road/road.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vialtro {

namespace {

// The circle around the centre as the vertices of the open primitive.
void Circle(double cx, double cy, double r)
{
    // The caller must have begun a primitive. The 48 vertices lie 7.5 degrees apart and the first
    // is not repeated, so the ring closes only in a primitive that closes itself, such as a line
    // loop or polygon.
    constexpr int n = 48;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        polyra::vcVertex2(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// Begins and ends its own primitive, unlike Circle, so it must not be called inside an open one.
void Rectangle(double cx, double cy, double w, double h)
{
    polyra::vcBegin(polyra::vcpmPolygonFilled);
    polyra::vcVertex2(cx - w / 2, cy - h / 2);
    polyra::vcVertex2(cx + w / 2, cy - h / 2);
    polyra::vcVertex2(cx + w / 2, cy + h / 2);
    polyra::vcVertex2(cx - w / 2, cy + h / 2);
    polyra::vcEnd();
}

// The snap points of an access quarter in its access record.
constexpr int AccessSnapFields[] = {13, 19, 23, 25, 27, 29, 33, 35, 37};

}  // namespace

std::string TIntersection::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Κόμβοι#Intersections#") : InterName();
}

std::string TIntersection::SpecsText() const { return TranslateText("Διόρθωση Ισόπεδου Κόμβου"); }

// The text handed in is ignored: setting the specifications row opens the dialog, and SpecsText
// gives only the row's fixed caption.
void TIntersection::SetSpecs(const std::string&) { ShowIntersectionSpecifications(*this); }

void TIntersection::RegisterProperties(TObjectInspector& oi)
{
    oi.OpenPage(TranslateText("Γενικά#Standard#"));
    oi.Open(TranslateText("Διάφορα"));
    oi.AddString(TranslateText("Όνομα"), &Name, MakeSetter<&TIntersection::SetName>(this));
    oi.AddTyped(TranslateText("Προδιαγραφές"), PropertyClassOf<TDialogProperty>(),
                MakeGetter<&TIntersection::SpecsText>(this), MakeSetter<&TIntersection::SetSpecs>(this));
    oi.AddReal(TranslateText("Χ.Θ. Κύριου"), &MainXth, MakeSetter<&TIntersection::SetDummy>(this));
    oi.AddReal(TranslateText("Χ.Θ. Δευτερεύοντα"), &SecXth, MakeSetter<&TIntersection::SetDummy>(this));
    oi.Close();
}

TIsland* TIntersection::iIsland(int Index) const
{
    const int n = static_cast<int>(IslandList.size());
    // Negative indices count from the end: with 5 islands, -1 gives 4 and -5 gives 0, while -6
    // gives -1 and so null. The list keeps ownership of the island returned.
    const int i = Index < 0 ? n + Index : Index;
    return i >= 0 && i < n ? IslandList[static_cast<size_t>(i)].get() : nullptr;
}

// Offers the corner centres of the active quarters and, on an access, the points of its record,
// and keeps the nearest. sX, sY and SnapRes are written only when a candidate is taken; otherwise
// the result is Undefined and they stay as they were.
double TIntersection::SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes)
{
    const TGrx* grx = GetGrx();
    // Without a view the reach is 0, and the strict test against it below then refuses every
    // candidate.
    const double near = grx ? grx->MouseSnapNearX : 0;
    double best = Undefined;
    bool taken = false;
    const auto candidate = [&](TRealPoint p) {
        if (!std::isfinite(p.xi) || !std::isfinite(p.yi))
            return;
        // The larger coordinate difference makes the reach a square: 3 across and 4 up count as 4,
        // not 5. On a tie the later candidate wins.
        const double d = std::max(std::abs(p.xi - xi), std::abs(p.yi - yi));
        if ((!taken || d <= best) && d < near) {
            sX = p.xi;
            sY = p.yi;
            best = d;
            SnapRes = 152;
            taken = true;
        }
    };
    for (int q = 1; q <= 4; ++q) {
        if (!Options[q].Active)
            continue;
        candidate(ROdo.Center[q]);
        if (ConnectedRoad)
            for (int field : AccessSnapFields)
                candidate(V_Connected[q].PointAt(field));
    }
    return taken ? best : Undefined;
}

int TIntersection::PreCreate(int mode) { return PreCreateByClicks(*this, mode); }

std::string TIntersection::PrePrompt() { return TranslateText("Δώστε τη θέση του κόμβου.#Intersection#"); }

// The position is stored on every call that has a view, since PreDraw draws there and PlaceAt
// reads it back. A nonzero base result passes through unchanged. A final click that PlaceAt
// refuses gives 1 and does not set PrePhase, which PreDone looks at.
int TIntersection::PreInsert(double px, double py, bool pfinal)
{
    const int base = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (!grx)
        return base;
    grx->CurrentData.PreX = px;
    grx->CurrentData.PreY = py;
    if (!pfinal || base != 0)
        return base;
    if (!PlaceAt(*grx))
        return 1;
    grx->CurrentData.PrePhase = 1;
    return 0;
}

namespace {

// The two roads shown whose axes cross nearest the point, within Reach
// metres of it (junctions' helper roads aside); false without such a pair.
bool RoadsCrossingNear(const THoriz& plan, double X, double Y, const TPlanPickView& pick, double Reach, int& First,
                       int& Second)
{
    First = Second = -1;
    if (!pick.RoadsVisible())
        return false;
    std::vector<int> near;
    for (int i = 0; i < plan.Count(); ++i) {
        const TRoad& road = *plan.Road(i);
        bool helper = false;
        for (const auto& x : plan.InterSectionList)
            helper = helper || x->InRoadId == road.RoadSetID || x->OutRoadId == road.RoadSetID;
        // The huge start value keeps a road out should no distance be written. The tests run left
        // to right, so KmPosOfPoint is called before d is compared. The filter is 50 m wider than
        // Reach, 60 m for a reach of 10, and only limits the pairs intersected below.
        double d = 1e100;
        if (!road.Calculated || helper || !pick.RoadVisible(i) || road.KmPosOfPoint(TRealPoint{X, Y}, d) == Undefined ||
            !(std::fabs(d) < Reach + 50))
            continue;
        near.push_back(i);
    }
    // Starting at Reach makes it the limit as well: a crossing exactly that far away still counts,
    // one beyond it does not.
    double best = Reach;
    std::vector<TRealPoint> points;
    for (size_t a = 0; a < near.size(); ++a)
        for (size_t b = a + 1; b < near.size(); ++b) {
            // The vector is reused, so the crossings of the previous pair have to go before this
            // pair is searched.
            points.clear();
            plan.FindRoadCross(plan.Road(near[a])->ParLineByID(0), plan.Road(near[b])->ParLineByID(0), points, 0);
            for (const TRealPoint& p : points)
                if (const double d = std::hypot(p.xi - X, p.yi - Y); d <= best) {
                    best = d;
                    First = near[a];
                    Second = near[b];
                }
        }
    return First >= 0;
}

}  // namespace

// Checks the click, finds the two roads, then has the plan create the junction. The refusals with
// a message all return before the first field is written, so they leave the road ids and the
// position as they were.
bool TIntersection::PlaceAt(TGrx& view)
{
    THoriz* plan = Plan();
    const auto* pick = dynamic_cast<const TPlanPickView*>(&view);
    if (!plan || !pick)
        return false;
    const double x = view.CurrentData.PreX, y = view.CurrentData.PreY;
    for (const auto& other : plan->InterSectionList)
        if (other.get() != this && std::hypot(other->InterX - x, other->InterY - y) < 4) {
            ShowMessageBox(TranslateTextFmt("Στη θέση αυτή υπάρχει ήδη ο κόμβος %s.", {other->Name}), TMsgKind::Error);
            return false;
        }
    // The place lies on both roads, or beside the crossing of two roads'
    // axes (a click on one road a few metres from the other's edge); else
    // the command waits for another, and says so.
    int first = plan->RoadAtOnly(x, y, pick, -1);
    int second = first < 0 ? -1 : plan->RoadAtOnly(x, y, pick, first);
    // The fallback looks for a pair anew and overwrites both indices, including a first road
    // already found.
    if (second < 0 && !RoadsCrossingNear(*plan, x, y, *pick, 10, first, second)) {
        ShowMessageBox(TranslateText("Δώστε τη θέση του κόμβου πάνω και στους δύο δρόμους, στην τομή τους."),
                       TMsgKind::Error);
        return false;
    }
    // The junction keeps the roads' RoadSetID, not their indices in the plan. The road found first
    // becomes the main road.
    const int32_t a = plan->Road(first)->RoadSetID, b = plan->Road(second)->RoadSetID;
    MainRoadId = a;
    SecondaryRoadId = b;
    InterX = x;
    InterY = y;
    std::vector<TCloneable*> selected;
    for (TGrxItem* item : view.SelectedItems)
        selected.push_back(item);
    // The junction, with all it changes on the roads and the junctions
    // beside it, is one undo step of the command.
    TUndo* undo = GetUndo();
    // Inside a block already started no second one is opened, and closing it is left to whoever
    // started it.
    const bool record = undo && !undo->StartedBlock();
    if (record)
        undo->NewBlock(TranslateText(ConnectedRoad ? "Νέα πρόσβαση κυκλικού κόμβου" : "Νέος ισόπεδος κόμβος"));
    const bool made = plan->CreateIntersection(selected, ConnectedRoad, this);
    if (record) {
        if (made)
            undo->AddAction(atCreated, this);
        // Reached on failure too, so the block opened above is closed either way; only the
        // creation action depends on success.
        undo->BlockDone();
    }
    return made;
}

void TIntersection::PreDraw()
{
    const TGrx* grx = GetGrx();
    if (!grx)
        return;
    const double x = grx->CurrentData.PreX, y = grx->CurrentData.PreY;
    polyra::vcPushState(polyra::vcsmColor);
    if (ConnectedRoad) {
        polyra::vcSetColor4f(0, 0, 1, 1);
        // Both rings go into one complex polygon, which has to end before their outlines are drawn
        // as separate line loops.
        polyra::vcBeginComplexPolygon();
        for (double r : {3.0, 2.0}) {
            polyra::vcBegin(polyra::vcpmPolygonFilled);
            Circle(x, y, r);
            polyra::vcEnd();
        }
        polyra::vcEndComplexPolygon();
        for (double r : {3.0, 2.0}) {
            polyra::vcBegin(polyra::vcpmLineLoop);
            Circle(x, y, r);
            polyra::vcEnd();
        }
    } else {
        // The two bars make a cross reaching 4 m from the centre. The 3.5 m circle drawn after
        // them covers their common 4 by 4 square, whose corners are about 2.83 m out, and leaves
        // the arm ends showing.
        polyra::vcSetColor4f(0, 0, 0.8f, 1);
        Rectangle(x, y, 4, 8);
        Rectangle(x, y, 8, 4);
        polyra::vcSetColor4f(0, 0, 1, 1);
        for (int32_t kind : {polyra::vcpmPolygonFilled, polyra::vcpmLineLoop}) {
            polyra::vcBegin(kind);
            Circle(x, y, 3.5);
            polyra::vcEnd();
        }
    }
    polyra::vcPopState();
}

int TIntersection::PreDone()
{
    TGrx* grx = GetGrx();
    // Phase and mode are read before the base call, so the answer rests on their values on entry.
    // Without a view they count as -1 and 0, which gives -2. PreInsert sets phase 1 only once a
    // junction was placed.
    const int phase = grx ? grx->CurrentData.PrePhase : -1;
    const int mode = grx ? grx->CurrentData.PreMode : 0;
    const int r = TBoundedGrxItem::PreDone();
    if (grx)
        grx->CurrentData.Item = 0;
    if (phase <= 0)
        return mode != 0 ? -1 : -2;
    return r;
}

}  // namespace vialtro

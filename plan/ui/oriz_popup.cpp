// The plan window's right-click menu: built afresh for the selection, the
// current item and the items under the pointer, from path strings whose ids
// stay the same from one version to the next (the repeat command replays
// them), and the dispatcher of those ids.
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"

#include "plan/line_merge.h"
#include "plan/printing_page.h"
#include "plan/ui/diverge_form.h"
#include "plan/ui/direct_inter_form.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_pinakakia.h"
#include "plan/ui/oriz_diagram_lines.h"
#include "plan/ui/road_popup_entries.h"
#include "plan/ui/oriz_form_labels.h"
#include "plan/ui/oriz_form_reshape.h"
#include "plan/ui/oriz_form_save_image.h"
#include "plan/ui/oriz_form_terrain_gaps.h"
#include "plan/ui/print_form.h"
#include "plan/ui/ring_form.h"
#include "plan/ui/runoff_commands.h"

#include "core/message_box.h"
#include "road/road_services.h"
#include "road/texniko.h"
#include "sections/sec_set.h"
#include "ui/inspector/inspector2_form.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_view.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/interchange_hooks.h"
#include "road/intersection_steps.h"
#include "road/plan_junctions.h"
#include "road/intersection_dialogs.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace vialtro {

namespace {

std::string Tr(const char* Text) { return TranslateText(Text); }

// The highest and lowest drawing orders that can still be stepped past.
constexpr int32_t ZIndexLimit = 2147483645;

// True when the selection is not empty and each item casts to T, derived classes included. The
// explicit test for an empty selection is needed because the loop alone would call it a match.
template <class T>
bool AllSelectedAre(const TGrx& G)
{
    if (G.SelectedCount() == 0)
        return false;
    for (TGrxItem* item : G.SelectedItems)
        if (!dynamic_cast<T*>(item))
            return false;
    return true;
}

// How many of the selected items are breaklines of the project's current
// terrain.
int SelectedBreaklinesOfCurrentTerrain(const TGrx& G, TProject* Project)
{
    // A project without a terrain set or a current terrain leaves the pointer null, and the count
    // is then 0.
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    const TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
    int count = 0;
    // The order of the tests matters: the element's index is checked against the list before the
    // list is read with it. The caller compares the count with the whole selection, so a single
    // item of another sort is enough to withhold the joining entry.
    for (TGrxItem* item : G.SelectedItems)
        if (const auto* e = dynamic_cast<const TTerrainElementItem*>(item);
            e && terrain && &e->Terrain == terrain && e->Kind == TTerrainElementKind::teLine && e->Index >= 0 &&
            e->Index < terrain->POBCount() && terrain->POBList[static_cast<size_t>(e->Index)].FPOBType == pobBreakline)
            ++count;
    return count;
}

bool IsTerrainPointOrLine(const TGrxItem* Item)
{
    // A null item casts to null and gives false, so callers need no test of their own.
    auto* e = dynamic_cast<const TTerrainElementItem*>(Item);
    return e && (e->Kind == TTerrainElementKind::tePoint || e->Kind == TTerrainElementKind::teLine);
}

}  // namespace

// The object whose drawing order an item follows: its terrain for terrain
// points and lines, the item itself for roads and drawing items.
struct TOrizOrderObject {
    // Only compared, never followed. Two lines of one terrain have the same Id, which is how
    // ChangeOrder and the menu know that they move together.
    const void* Id = nullptr;
    // Points at the order field of the live object, so writing through it moves the object at
    // once. It must not be kept beyond the object's life.
    int32_t* Index = nullptr;
    std::string Name;
    // What the plan's history records of a change of its order: the road,
    // the drawing item, or the terrain's recorded state (which holds its
    // place in the order).
    TCloneable* Recorded = nullptr;
};

// Maps an item to what really moves in the order. Nothing comes back for items without an order of
// their own, terrain triangles among them.
static std::optional<TOrizOrderObject> OrderObjectOf(TGrxItem& Item)
{
    if (auto* e = dynamic_cast<TTerrainElementItem*>(&Item)) {
        if (!IsTerrainPointOrLine(e))
            return std::nullopt;
        // The order belongs to the terrain, so its address is the Id and its ZIndex the target.
        // The history is given the terrain's elements state and not the terrain itself.
        return TOrizOrderObject{&e->Terrain, &e->Terrain.ZIndex, e->Terrain.Name, &e->Terrain.ElementsUndoState()};
    }
    if (auto* road = dynamic_cast<TRoad*>(&Item))
        return TOrizOrderObject{road, &road->zIndex, road->Name(), road};
    if (auto* d = dynamic_cast<TDrawingItem*>(&Item))
        return TOrizOrderObject{d, &d->ZIndex, d->ObjectName(false, {}), d};
    return std::nullopt;
}

// One item without an order object withholds the order entries for the whole selection.
// BuildOrizPopupMenu relies on this when it dereferences OrderObjectOf without a test.
bool TOrizForm::SelectedAreOrderable() const
{
    if (!FGrx || FGrx->SelectedCount() == 0)
        return false;
    for (TGrxItem* item : FGrx->SelectedItems)
        if (!OrderObjectOf(*item))
            return false;
    return true;
}

// Gives the lowest and highest order in use over terrains, roads and drawing items together, since
// they share one scale.
void TOrizForm::ZIndexRange(int32_t& Lo, int32_t& Hi) const
{
    // Reversed limits, so that the first value sets both ends. With orders -2, 0 and 7 the result
    // is -2 and 7, and the next moves go to -3 at the back and 8 at the front.
    Lo = std::numeric_limits<int32_t>::max();
    Hi = std::numeric_limits<int32_t>::min();
    const auto widen = [&](int32_t v) {
        Lo = std::min(Lo, v);
        Hi = std::max(Hi, v);
    };
    if (Project) {
        if (auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()))
            for (const auto& t : set->Terrains)
                widen(t->ZIndex);
        if (auto* horiz = dynamic_cast<THoriz*>(Project->Horiz.get())) {
            for (const auto& road : horiz->RoadList)
                widen(road->zIndex);
            // The drawing hangs from the plan, so without a plan neither roads nor drawing items
            // are counted.
            if (TDrawing* drawing = horiz->Drawing())
                for (const auto& layer : drawing->LayerList)
                    for (const auto& item : layer->List)
                        widen(item->ZIndex);
        }
    }
    // Nothing was counted: the reversed limits become 0 and 0, otherwise a caller would step on
    // from the extremes of int32_t.
    if (Lo > Hi)
        Lo = Hi = 0;
}

// A change of the drawing order, which the file keeps: one step of the
// plan's history of the entry's name, each object recorded once before its
// place changes (the many selected lines of one terrain move the terrain).
void TOrizForm::ChangeOrder(const std::string& Caption, const std::vector<std::pair<TOrizOrderObject, int32_t>>& Moves)
{
    // Leaves before a block is opened, so a move that was refused for every item adds no step to
    // the history.
    if (Moves.empty())
        return;
    TUndo* undo = GetUndo();
    if (undo)
        undo->NewBlock(Caption);
    std::vector<const void*> moved;
    bool unrecorded = false;
    for (const auto& [o, index] : Moves) {
        // The first move of an object wins and later ones with the same Id are dropped. Three
        // selected lines of one terrain arrive as three moves; the terrain is recorded once, in
        // its old place, and moved once. Without this the second record would already hold the new
        // place.
        if (std::find(moved.begin(), moved.end(), o.Id) != moved.end())
            continue;
        moved.push_back(o.Id);
        // The record must come before the write below, because Undo has to return to the old
        // order.
        if (undo && o.Recorded)
            undo->AddAction(atModified, o.Recorded);
        else
            unrecorded = true;
        *o.Index = index;
    }
    if (undo)
        undo->BlockDone();
    // Without a history, or for an object that cannot be recorded, no step shows the change, so
    // the project is marked directly.
    if (unrecorded && Project)
        Project->MarkChanged();
    FGrx->ChangeWorld();
}

// The first run makes the help road set and its profile (the help road
// it builds is taken out again): recorded with the merge's choice of
// branch as one step. A later run builds the help set's profile again,
// which the plan's history does not hold: it marks the project.
void TOrizForm::CreateMergedProfileStep(TInterMerge& Merge)
{
    TManager* manager = Project ? Project->Manager.get() : nullptr;
    if (!manager)
        return;
    // Asked before the run, because the run may fill in HelpRoadId. An id whose road set no longer
    // exists counts as having none, and the run is then treated as a first one.
    const bool hadSet = Merge.HelpRoadId >= 0 && manager->RoadSetById(Merge.HelpRoadId);
    // A copy of the merge as it stands before the run, since it is known only afterwards whether
    // this was a first run to be recorded. In the other case the copy is simply freed at the end.
    std::unique_ptr<TCloneable> before = Merge.CloneObject(nullptr);
    // The profile made from the plan marks the project; the step holds all
    // the run made, so that Undo is back where the mark stood before.
    const bool marked = Project->ForceSave;
    TUndo* undo = GetUndo();
    if (undo)
        undo->NewBlock(Tr("Δημιουργία ενιαίας μηκοτομής"));
    Merge.CreateMergedProfile();
    // The id is read again here, as it may have been set by the call above. The pointer stays null
    // when no help set came of it.
    TRoadSet* set = Merge.HelpRoadId >= 0 ? manager->RoadSetById(Merge.HelpRoadId) : nullptr;
    // Taken only when this run made the set. The merge goes in with its earlier copy, then the new
    // set, then its profile and sections, so that one Undo takes all of them back together.
    if (undo && set && !hadSet) {
        undo->AddModified(&Merge, std::move(before));
        undo->AddAction(atCreated, set);
        manager->RecordLseAndSecCreated(set->Id);
        // The run may have set the mark, but the step now holds the change, so the mark goes back
        // to its earlier value. In the other cases it stays as the run left it.
        Project->ForceSave = marked;
    }
    if (undo)
        undo->BlockDone();
    // A later run is outside the history, so the project is marked, provided that the set really
    // has a profile.
    if (set && hadSet && Project->LseByRoadSetId(set->Id))
        Project->MarkChanged();
    FGrx->ChangeWorld();
}

// FGrx must be set; PopupClicked has tested it before it calls this.
void TOrizForm::MoveSelectedInOrder(bool ToBack)
{
    int32_t lo, hi;
    // The range is read once, before anything moves, so all the objects of one move get the same
    // number. With a range of -2 to 7, two roads brought to the front both get 8.
    ZIndexRange(lo, hi);
    std::vector<std::pair<TOrizOrderObject, int32_t>> moves;
    for (TGrxItem* item : FGrx->SelectedItems) {
        const std::optional<TOrizOrderObject> o = OrderObjectOf(*item);
        if (!o)
            continue;
        // The limit lies 2 below the largest int32_t. A highest order of 2147483645 may still step
        // to 2147483646; from there the next move is refused, so hi + 1 and lo - 1 cannot
        // overflow.
        if (ToBack ? lo < -ZIndexLimit : hi > ZIndexLimit) {
            ShowMessageBox(Tr("Η μεταφορά είναι αδύνατη"), TMsgKind::Information);
            continue;
        }
        moves.emplace_back(*o, ToBack ? lo - 1 : hi + 1);
    }
    // Refused items are not in the list; if none is left, ChangeOrder returns without a step or a
    // redraw.
    ChangeOrder(Tr(ToBack ? "Μεταφορά πίσω" : "Μεταφορά μπροστά"), moves);
}

// Gives Front the order just above Reference: with Reference at 4 it becomes 5, whether it stood
// higher or lower before. No other object is shifted, so one already at 5 then shares the number.
void TOrizForm::PutInFrontOf(TGrxItem& Front, TGrxItem& Reference)
{
    const std::optional<TOrizOrderObject> f = OrderObjectOf(Front), r = OrderObjectOf(Reference);
    if (!f || !r)
        return;
    // Keeps the + 1 below within int32_t; the limit is tested on the reference, as the new number
    // comes from it.
    if (*r->Index > ZIndexLimit) {
        ShowMessageBox(Tr("Η μεταφορά είναι αδύνατη"), TMsgKind::Information);
        return;
    }
    ChangeOrder(Tr("Μεταφορά") + " " + f->Name + " " + Tr("μπροστά από") + " " + r->Name, {{*f, *r->Index + 1}});
}

namespace {

// A ring: the first and the last vertex at one place.
bool IsClosedRoad(const TRoad& Road)
{
    const int n = Road.PICount();
    // The coordinates are compared exactly, with no tolerance: ends that differ in the last digit
    // do not make a ring. The count is tested first, so a road of one or two vertices is never a
    // ring and an empty one is not read.
    return n > 2 && Road.iPI(0)->X == Road.iPI(n - 1)->X && Road.iPI(0)->Y == Road.iPI(n - 1)->Y;
}

}  // namespace

// The ids written here must agree with the cases of PopupClicked or with the helpers it asks
// first. What is offered depends on the selection, the current item and its picked part, so the
// handlers test their item again and do not rely on the menu having been built.
void TOrizForm::BuildOrizPopupMenu(double Wx, double Wy)
{
    MouseStat = 0;
    ClearPopup();
    // Emptied before the test for a view, so that no pointers from an earlier menu remain if this
    // one is not built.
    PopupItems.clear();
    if (!FGrx)
        return;
    TGrx& g = *FGrx;
    // The order of this list matters: the place of an item in it becomes its id at the end of the
    // menu.
    PopupItems = g.FindItemListNear(Wx, Wy, g.MouseClickNearX);
    const auto add = [this](const std::string& Path) { AddPopupItem(Path); };
    // Builds the front of a path string: id(250) is "250:", and with the submenu and caption after
    // it the entry reads "250:Μετασχηματισμοί\Μετακίνηση". The backslash parts the submenu from
    // the caption.
    const auto id = [](int Id) { return std::to_string(Id) + ":"; };
    add(id(100) + Tr("Μεγέθυνση Παραθύρου"));
    if (dynamic_cast<TPrintingPage*>(g.CurrentItem())) {
        add(id(500) + Tr("Προεπισκόπηση") + "...");
        add(id(501) + Tr("Προσανατολισμός πινάκων κορυφών"));
    }

    const int selected = g.SelectedCount();
    TGrxItem* current = g.CurrentItem();
    const std::string tools = Tr("Εργαλεία") + "\\";
    const std::string transforms = Tr("Μετασχηματισμοί") + "\\";
    if (selected > 0) {
        // Selection and transformations.
        add("-");
        add(id(200) + Tr("Αποεπιλογή"));
        // The whole selection has to be of the right type, since these commands work on all the
        // selected items at once.
        if (AllSelectedAre<TDrawingItem>(g)) {
            add(transforms + "-");
            add(id(250) + transforms + Tr("Μετακίνηση"));
            add(id(260) + transforms + Tr("Περιστροφή"));
            add(id(270) + transforms + Tr("Μεγέθυνση#Scale#"));
            add(id(325) + tools + Tr("Αντιστροφή φοράς"));
            add(id(271) + transforms + Tr("Αντιστροφή ως προς Χ"));
            add(id(272) + transforms + Tr("Αντιστροφή ως προς Υ"));
        }
        // Drawing lines.
        if (AllSelectedAre<TDrawingLine>(g)) {
            add("-");
            add(tools + "-");
            add(id(320) + tools + Tr("Σπάσιμο σε τμήματα"));
            if (selected > 1)
                add(id(321) + tools + Tr("Ένωση γραμμών"));
            add(id(324) + tools + Tr("Απλοποίηση γραμμής"));
            add(id(328) + tools + Tr("Απλοποίηση καμπυλών γραμμής"));
            add(id(326) + tools + Tr("Δημιουργία κλειστών γραμμών"));
        }
        // Breaklines of the current terrain: joined where their ends meet.
        if (selected > 1 && SelectedBreaklinesOfCurrentTerrain(g, Project) == selected) {
            add("-");
            add(id(710) + Tr("Ένωση γραμμών"));
        }
        // Terrain lines: split into their segments, made drawing lines.
        const auto allOf = [&](TTerrainElementKind Kind) {
            // all_of is true for an empty range, hence the test on selected. Valid is asked too,
            // so that a leftover element of a changed terrain does not bring up commands that
            // would read its line.
            return selected > 0 && std::all_of(g.SelectedItems.begin(), g.SelectedItems.end(), [Kind](TGrxItem* i) {
                       const auto* e = dynamic_cast<const TTerrainElementItem*>(i);
                       return e && e->Kind == Kind && e->Valid();
                   });
        };
        if (allOf(TTerrainElementKind::teLine)) {
            add("-");
            add(id(700) + Tr("Σπάσιμο γραμμών"));
            add(id(790) + Tr(selected == 1 ? "Μετατροπή σε γραμμή σχεδίου" : "Μετατροπή σε γραμμές σχεδίου"));
        }
        if (allOf(TTerrainElementKind::tePoint))
            add(id(810) + Tr("Προσαρμογή υψομέτρων"));
        // Drawing points and lines into the current terrain (a TIN).
        if (const TTerrain* tin = CurrentTerrainOfSet(); tin && tin->TerrainMode == 0 && selected > 0) {
            // The enclosing test has made sure that something is selected, so an empty range
            // cannot pass here.
            const auto every = [&](auto test) { return std::all_of(g.SelectedItems.begin(), g.SelectedItems.end(), test); };
            const std::string convert = Tr("Μετατροπή") + "\\", copy = Tr("Αντιγραφή") + "\\";
            if (every([](TGrxItem* i) { return dynamic_cast<TDrawingPoint*>(i) != nullptr; }))
                add(id(802) + convert + Tr("σε Σημείο εδάφους"));
            if (every([](TGrxItem* i) { return dynamic_cast<TDrawingLine*>(i) != nullptr; })) {
                add(id(800) + convert + Tr("σε ΓΑΚ"));
                add(id(803) + convert + Tr("σε Περίμετρο"));
                add(id(804) + copy + Tr("σε ΓΑΚ"));
                add(id(805) + copy + Tr("σε Περίμετρο"));
                add(id(807) + tools + Tr("Δημιουργία σημείων εδάφους από γραμμές"));
            }
        }
        // The current terrain line's picked vertex.
        if (const auto* e = dynamic_cast<const TTerrainElementItem*>(current);
            e && e->Kind == TTerrainElementKind::teLine && e->Valid()) {
            const TTerrainLine& line = e->Terrain.POBList[static_cast<size_t>(e->Index)];
            const int32_t v = g.CurrentData.Item;
            // Only an inner vertex can split a breakline. With 5 vertices, 1 to 3 bring the entry;
            // at 0 or 4 one of the two parts would be a single point.
            if (line.FPOBType == pobBreakline && v > 0 && v < line.Count() - 1)
                add(id(720) + Tr("Σπάσιμο στο σημείο"));
            if (line.Count() > 1)
                add(id(750) + Tr("Απαλοιφή σημείου"));
            add(id(760) + Tr("Διαγραφή σημείου"));
        }
        // One terrain line with a vertex picked: drawn on from it, or the
        // vertex moved.
        if (const auto* e = dynamic_cast<const TTerrainElementItem*>(current);
            e && selected == 1 && e->Kind == TTerrainElementKind::teLine && e->Valid() &&
            g.CurrentData.Item >= 0 && g.CurrentData.Item < e->Terrain.POBList[static_cast<size_t>(e->Index)].Count()) {
            add("-");
            add(id(730) + Tr("Επέκταση προς αρχή"));
            add(id(740) + Tr("Επέκταση προς τέλος"));
            add(id(745) + Tr("Μετακίνηση σημείου"));
        }
        // Terrain points: a breakline through them.
        if (selected > 1 && std::all_of(g.SelectedItems.begin(), g.SelectedItems.end(), [](TGrxItem* i) {
                const auto* e = dynamic_cast<const TTerrainElementItem*>(i);
                return e && e->Kind == TTerrainElementKind::tePoint;
            }))
            add(id(815) + Tr("Δημιουργία ΓΑΚ"));
        // One oasis or perimeter: its boundary adjustment either way.
        if (const auto* e = dynamic_cast<const TTerrainElementItem*>(current);
            e && selected == 1 && e->Kind == TTerrainElementKind::teLine && e->Valid()) {
            const int32_t kind = e->Terrain.POBList[static_cast<size_t>(e->Index)].FPOBType;
            if (kind == pobOasis || kind == pobPerimeter) {
                // Only the captions swap, the ids keep their meaning: 770 is the contraction for
                // an oasis and the expansion for a perimeter, 780 the opposite. PopupClicked
                // therefore needs no test of the kind.
                const bool oasis = kind == pobOasis;
                add("-");
                add(id(770) + Tr(oasis ? "Προσαρμογή όασης (συστολή)" : "Προσαρμογή περιμέτρου (διαστολή)"));
                add(id(780) + Tr(oasis ? "Προσαρμογή όασης (διαστολή)" : "Προσαρμογή περιμέτρου (συστολή)"));
            }
        }
        // One drawing line.
        if (auto* line = dynamic_cast<TDrawingLine*>(current); line && selected == 1) {
            const int point = g.CurrentData.Item;
            // A closed line has no ends, so one point does not part it in two. On an open line of
            // 4 points, only points 1 and 2 qualify.
            if (!line->Closed && point > 0 && point < line->Count() - 1)
                add(id(330) + tools + Tr("Σπάσιμο στο σημείο"));
            add(id(300) + Tr("Επέκταση προς αρχή"));
            add(id(310) + Tr("Επέκταση προς τέλος"));
            if (line->Count() >= 3)
                add(id(1100) + Tr("Αποθήκευση Εικόνας"));
            if (HasItemAttributes(*this, *line))
                add(id(329) + tools + Tr("Δημιουργία label από πρόσθετες ιδιότητες"));
        }
        // The vertices of the current road.
        if (auto* road = dynamic_cast<TRoad*>(current); road && selected == 1 && g.CurrentData.SelMode == 0 &&
                                                         g.CurrentData.Item >= 0) {
            add("-");
            add(id(430) + Tr("Επέκταση προς αρχή"));
            add(id(440) + Tr("Επέκταση προς τέλος"));
        }
        // A direct ramp's or a loop's specifications.
        if (auto* road = dynamic_cast<TRoad*>(current); road && selected == 1)
            if (auto* horiz = Project ? dynamic_cast<THoriz*>(Project->Horiz.get()) : nullptr) {
                // RoadRampType needs somewhere to write this value; the menu goes by the returned
                // type alone. Type 1 is a direct ramp, type 2 a loop, and other types bring no
                // entry.
                int quarter = 0;
                if (const int type = horiz->RoadRampType(road, quarter); type == 1 || type == 2) {
                    add("-");
                    add(id(451) + "@B" + Tr(type == 1 ? "Προδιαγραφές απευθείας κλάδου" : "Προδιαγραφές βρόχου"));
                }
            }
        // A parallel line: a user's line beside it or beside the axis.
        if (auto* line = dynamic_cast<TParLine*>(current)) {
            // The sign of ID is dropped, so 51 and -51 pass alike. The parallel to the axis below
            // is offered beside a line of whatever ID.
            if (const int a = std::abs(line->ID); a == 51 || a == 101)
                add(id(600) + Tr("Νέα παράλληλη σε αυτή"));
            add(id(601) + Tr("Νέα παράλληλη στον άξονα"));
        }
        // Terrain triangles.
        if (SelectedAreTerrainTriangles(*this)) {
            add(id(830) + Tr("Επέκταση επιλογής"));
            add(id(840) + Tr("Υπολογισμός ορίων επιλογής"));
        }
        // Terrain points, lines and triangles: copied into the current terrain.
        if (SelectedTerrainElements(*this) && CurrentTerrainOfSet())
            add(id(850) + Tr("Αντιγραφή στοιχείων εδάφους"));
        // Drawing order.
        if (SelectedAreOrderable()) {
            // Moving one terrain line moves its whole terrain, so the caption names the terrain
            // and not the line. With more than one item selected the prefix stays empty.
            std::string prefix;
            if (selected == 1) {
                if (auto* e = dynamic_cast<TTerrainElementItem*>(g.SelectedAt(0)))
                    prefix = e->Terrain.Name + ": ";
                else if (auto* road = dynamic_cast<TRoad*>(current))
                    prefix = road->Name() + ": ";
            }
            add(tools + "-");
            add(id(280) + tools + prefix + Tr("Μεταφορά πίσω"));
            if (selected == 2) {
                // Both can be dereferenced untested, because SelectedAreOrderable has just found
                // an order object for each selected item. Two lines of the same terrain share an
                // Id and get no entries, as neither can stand in front of the other.
                const auto a = OrderObjectOf(*g.SelectedAt(0)), b = OrderObjectOf(*g.SelectedAt(1));
                if (a->Id != b->Id) {
                    const std::string move = Tr("Μεταφορά"), front = Tr("μπροστά από");
                    // 282 puts the first selected item in front of the second, 283 the reverse.
                    // PopupClicked takes the two by the same places in the selection, so the
                    // selection must not change between menu and choice.
                    add(id(282) + tools + move + " " + a->Name + " " + front + " " + b->Name);
                    add(id(283) + tools + move + " " + b->Name + " " + front + " " + a->Name);
                }
            }
            add(id(281) + tools + prefix + Tr("Μεταφορά μπροστά"));
        }
        // Three roads meeting at their ends.
        if (selected == 3 && AllSelectedAre<TRoad>(g))
            if (auto* horiz = Project ? dynamic_cast<THoriz*>(Project->Horiz.get()) : nullptr;
                horiz && horiz->RoadsWithCommonPI(dynamic_cast<TRoad*>(g.SelectedAt(0)),
                                                  dynamic_cast<TRoad*>(g.SelectedAt(1)),
                                                  dynamic_cast<TRoad*>(g.SelectedAt(2)), false))
                add(id(443) + Tr("Νέα συγχώνευση"));
        // A merge of three roads, the current item alone selected.
        if (dynamic_cast<TInterMerge*>(current) && selected == 1) {
            add("-");
            add(id(438) + Tr("Δημιουργία ενιαίας μηκοτομής"));
            add(id(439) + Tr("Ενημέρωση επιμέρους μηκοτομών"));
            add(id(441) + Tr("Συγχώνευση οριογραμμών κλάδων"));
            add(id(444) + Tr("Εισαγωγή κοινών διατομών κλάδων"));
            add(id(442) + Tr("Διαγραφή κλάδων σύνδεσης και επαναφορά"));
        }
        // An access: its outer lines from its roads' sections, joined again
        // with the other accesses on its main road.
        if (auto* access = dynamic_cast<TIntersection*>(current); access && selected == 1 && access->ConnectedRoad) {
            add("-");
            add(id(471) + Tr("Ενημέρωση οριογραμμών"));
        }
        // An interchange's dialog.
        if (auto* inter = dynamic_cast<TInterchange*>(current); inter && selected == 1) {
            // The same dialog and the same id for both sorts of interchange; only the caption
            // follows the Diverge flag.
            add(id(428) + "@B" + Tr(inter->DivergeRec.Diverge ? "Προδιαγραφές μερισμού" : "Προδιαγραφές συμβολής"));
            // The entries of these steps appear only when the matching hook is set; PopupClicked
            // tests the hooks again before it calls them.
            if (InterchangeHooks().PiknosiOnMain)
                add(id(431) + Tr("Εισαγωγή διατομών κόμβου στον κύριο"));
            if (InterchangeHooks().PiknosiOnDiverge)
                add(id(435) + Tr("Εισαγωγή διατομών κόμβου στον κλάδο"));
            if (InterchangeHooks().CreateLseObligPoints)
                add(id(432) + Tr("Ενημέρωση μηκοτομής κλάδου"));
        }
        // An intersection's or an access's specifications.
        if (auto* x = dynamic_cast<TIntersection*>(current); x && selected == 1 && IntersectionDialogs().ShowSpecifications) {
            add("-");
            add(id(446) + "@B" + Tr(x->ConnectedRoad ? "Προδιαγραφές/υπολογισμός πρόσβασης" : "Προδιαγραφές ισόπεδου κόμβου"));
        }
        // An intersection's islands into the drawing.
        if (dynamic_cast<TIntersection*>(current) && selected == 1) {
            add(tools + "-");
            add(id(10002) + tools + Tr("Μετατροπή σε σχέδιο"));
        }
        // The profiles of an intersection's two roads brought to agree
        // at the crossing.
        if (dynamic_cast<TIntersection*>(current) && selected == 1 && IntersectionSteps().SyncProfiles) {
            add("-");
            add(id(447) + Tr("Ανταλλαγή στοιχείων μηκοτομών"));
        }
        // A culvert's section view.
        if (dynamic_cast<TOrzTexniko*>(current) && selected == 1 &&
            (RoadServices().ShowTexnikoSection || TexnikoToSecCommand)) {
            add("-");
            if (TexnikoToSecCommand)
                add(id(492) + Tr("Μεταφορά τεχνικού σε διατομή"));
            if (RoadServices().ShowTexnikoSection)
                add(id(491) + Tr("Διατομή τεχνικού"));
        }
        // The ring road and the road's specifications.
        if (auto* road = dynamic_cast<TRoad*>(current); road && selected == 1) {
            add(id(611) + tools + Tr("Εκτροπή δρόμου"));
            if (VehicleWindowCommand)
                add(id(486) + tools + Tr("Εισαγωγή οχήματος σε οπισθοτροχιά"));
            // The turn needs a tangent after the picked vertex: on a road of 4 vertices, 0 to 2
            // qualify and 3 does not.
            if (g.CurrentData.SelMode == 0 && g.CurrentData.Item >= 0 && g.CurrentData.Item + 1 < road->PICount())
                add(id(612) + tools + Tr("Στροφή επόμενης ευθυγραμμίας"));
            if (IsClosedRoad(*road)) {
                add("-");
                add(id(452) + "@B" + Tr("Διόρθωση δακτυλίου"));
                add(id(613) + Tr("Υψομετρική διαμόρφωση δακτυλίου"));
            }
            add(id(449) + "@B" + Tr("Προδιαγραφές δρόμου"));
        }
        // The road, junction and drawing-line commands, and the web map.
        AddRoadPopupEntries(*this, add);
        // One drawing line into a diagram of a road.
        AddDiagramLinePopupEntries(*this, add);
        // Run-off lines of a ring, of its accesses' helper roads and the
        // ring's model.
        AddRunOffPopupItems(*this, add);
        // Delete and properties, through the main window's commands.
        QAction* del = Command("mi_Del");
        QAction* properties = Command("mi_Properties");
        // The separator goes in only if at least one of the two commands exists, so the menu has
        // no stray line here.
        if (del || properties)
            add("-");
        if (del) {
            if (selected == 1 && current) {
                TFloatData none;
                add(id(400) + Tr("Διαγραφή αντικειμένου ") + "\"" + current->ObjectName(false, none) + "\"");
            } else {
                add(id(400) + Tr("Διαγραφή αντικειμένων"));
            }
        }
        if (properties)
            add(id(420) + Tr("Ιδιότητες"));
    }
    // Outside the test for a selection: these entries depend on the hook alone. The shorter entry,
    // which assigns to the last variable again, needs a name that is not empty.
    if (ScriptAssignHooks.AssignToVariable) {
        const std::string script = "Script\\";
        add(script + "-");
        add(id(2010) + script + Tr("Ανάθεση Σε Μεταβλητή") + "...");
        const std::string last = ScriptAssignHooks.LastVariableName ? ScriptAssignHooks.LastVariableName() : "";
        if (!last.empty())
            add(id(2000) + script + Tr("Ανάθεση Σε Μεταβλητή") + " '" + last + "'");
    }

    // The items under the point, the part of the current item already
    // current left out.
    bool separated = false;
    // Bounds the number of entries however many items lie under the pointer.
    const size_t shown = std::min(PopupItems.size(), MaxFloatTexts);
    for (size_t i = 0; i < shown; ++i) {
        TGrxItem* item = PopupItems[i];
        TFloatData data;
        // Fills data with the part of the item that lies under the pointer; the comparison below
        // and the entry's name both go by it.
        item->DistFromItem(Wx, Wy, data);
        // Skips the current item when choosing it again would change nothing. For a current road
        // with vertex 2 picked, a pointer over vertex 2 gives no entry, while one over vertex 3
        // does. A drawing item that is already current is left out whichever part is hit.
        if (item == current && (data.SelMode == -1 || dynamic_cast<TDrawingItem*>(item) ||
                                (data.SelMode == g.CurrentData.SelMode && data.Item == g.CurrentData.Item)))
            continue;
        if (!separated) {
            add("-");
            separated = true;
        }
        std::string name = item->ObjectName(false, data);
        if (auto* d = dynamic_cast<TDrawingItem*>(item))
            if (TDrawingLayer* layer = d->Layer())
                name += " [" + layer->Name + "]";
        // The number is the place in PopupItems and not a count of the entries shown. If item 0
        // was skipped above, the first entry is 1001 and still leads to the second object of the
        // list.
        add(id(1000 + static_cast<int>(i)) + Tr("Επιλογή αντικειμένου ") + "\"" + name + "\"");
    }
}

void TOrizForm::UpdateAccessOuterLines(TIntersection& Access)
{
    if (TUndo* undo = GetUndo()) {
        // Everything the update may change: the access's roads (their lines
        // from the sections), every access on its main road (their corner
        // outlines) and their secondary roads (lines interrupted at a
        // parting join).
        std::vector<TCloneable*> touched;
        // Ignores null and keeps each object once. The same road can be reached by more than one
        // way, and a second record of it would be superfluous.
        const auto touch = [&touched](TCloneable* object) {
            if (object && std::find(touched.begin(), touched.end(), object) == touched.end())
                touched.push_back(object);
        };
        // A negative id stands for no road and is passed on as null, which touch drops.
        for (const int32_t id : {Access.MainRoadId, Access.SecondaryRoadId, Access.InRoadId, Access.OutRoadId})
            touch(id >= 0 ? Access.RoadById(id) : nullptr);
        touch(&Access);
        if (THoriz* plan = Access.Plan())
            for (TIntersection* other : plan->GetIntersectionsWithMainRoad_Connected(Access.MainRoad())) {
                // Should the list name the access itself, it is not recorded again.
                touch(other);
                touch(other->SecRoad());
            }
        undo->NewBlock(Tr("Ενημέρωση οριογραμμών"));
        // The records are made before the update, as they must hold the state that Undo returns
        // to. Whatever the update comes to change besides has to be added to the list above, or
        // Undo will leave it in its new state.
        for (TCloneable* object : touched)
            undo->AddAction(atModified, object);
        Access.UpdateRoundAboutPranh();
        undo->BlockDone();
    } else {
        Access.UpdateRoundAboutPranh();
    }
    if (Project)
        Project->Change();
    if (FGrx)
        FGrx->ChangeWorld();
}

// Shows the menu and handles the choice in one call, with the same point for both, so that the
// part found under the pointer is the same when an entry is chosen.
void TOrizForm::CreateAndShowOrizPopupMenu(double Wx, double Wy)
{
    BuildOrizPopupMenu(Wx, Wy);
    // A list of its own for the choice, in the same order, so that id 1000 + i still means the
    // i-th object even if PopupItems is filled again meanwhile. The objects are not owned.
    std::vector<TCloneable*> list(PopupItems.begin(), PopupItems.end());
    if (const auto& ownerDraw = WorkWindowHooks().OwnerDrawPopup)
        ownerDraw(*Generalpopup);
    const int32_t chosen = ShowPopup();
    // The window may have begun to close while the menu was open; the choice is then dropped.
    if (!Closing)
        PopupClicked(&list, chosen, Wx, Wy);
    // The pointers are let go with the menu, since the objects they name may be deleted by later
    // commands.
    PopupItems.clear();
}

void TOrizForm::cmdDebugTexnikaClick()
{
    auto* culvert = FGrx ? dynamic_cast<TOrzTexniko*>(FGrx->CurrentItem()) : nullptr;
    if (!culvert) {
        ShowMessageBoxEx(TranslateText("Πρέπει να διαλέξετε τεχνικό"), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    // The window records its edits and marks the project itself.
    if (const auto& show = RoadServices().ShowTexnikoSection)
        show(*culvert);
    // The inspector may be showing the culvert that was just edited, so it is filled again once
    // the section view returns.
    if (TInspector2Form* inspector = GetInspectorForm())
        inspector->Refill();
}

// Static, so one command serves all plan windows. While it is empty, entry 492 is not offered and
// cmdTexnikoToSec returns at once.
std::function<bool(TDiatomh&, TOrzTexniko&)> TOrizForm::TexnikoToSecCommand;

void TOrizForm::cmdTexnikoToSec()
{
    auto* culvert = FGrx ? dynamic_cast<TOrzTexniko*>(FGrx->CurrentItem()) : nullptr;
    TRoad* road = culvert ? culvert->Road() : nullptr;
    if (!road || !Project || !TexnikoToSecCommand)
        return;
    int station = -1;
    // Looks for the road's station at the culvert's chainage and writes its index into station.
    // The index alone says nothing: whether one was found is kept apart.
    const bool found = road->DiaplaceOnXth(culvert->KmPos(), station) != nullptr;
    int32_t target = station;
    auto* sections = dynamic_cast<TSec*>(Project->SecByRoadSetId(road->RoadSetID, false));
    // The tests run from left to right, so the project is asked only with a real station and
    // existing sections. An answer other than 0 means that there is no matching section; on 0,
    // target is the index to open.
    if (!found || !sections || Project->XSectionExist(road->RoadSetID, station, 0, 2, target) != 0) {
        ShowMessageBox(TranslateText("Δεν υπάρχει αντίστοιχος δρόμος ή διατομή στις Διατομές."), TMsgKind::Warning);
        return;
    }
    sections->SetState(ssSections);
    TDiatomh* section = sections->GetCSectionByIndex(target);
    // False from the command means that nothing was transferred; the project is then not told of a
    // change and the workspace stays as it is.
    if (!section || !TexnikoToSecCommand(*section, *culvert))
        return;
    Project->Change();
    if (Host)
        Host->ShowWorkspace(2);
}

void TOrizForm::ContextMenuAt(double Wx, double Wy)
{
    // A handler set from outside takes the place of the built-in menu altogether; the two are
    // never shown together.
    if (OnContextMenu)
        OnContextMenu(Wx, Wy);
    else
        CreateAndShowOrizPopupMenu(Wx, Wy);
}

// Runs the command of a chosen or repeated id. A repeated id can arrive with another selection
// than the menu was built for, so the cases cast the current item and do nothing when it is of
// another type. Objects may be null, in which case the ids from 1000 up have no effect.
void TOrizForm::PopupClicked(const std::vector<TCloneable*>* Objects, int32_t PopResult, double wX, double wY)
{
    if (!FGrx)
        return;
    TGrx& g = *FGrx;
    auto* view = dynamic_cast<IDrawingView*>(FGrx);
    auto* horiz = Project ? dynamic_cast<THoriz*>(Project->Horiz.get()) : nullptr;
    TDrawing* drawing = horiz ? horiz->Drawing() : nullptr;
    // Runs one of the drawing's methods on the selected lines, given as a pointer to member. It
    // needs both a drawing and a view that can show one; SelectionChanged follows because such a
    // command may replace the lines that were selected.
    const auto drawingCommand = [&](void (TDrawing::*Command)(IDrawingView&)) {
        if (drawing && view) {
            (drawing->*Command)(*view);
            SelectionChanged();
        }
    };
    // The road entries and then the diagram entries get the id first. One that they handle never
    // reaches the switch, so a number used by them must not be used again below.
    if (RunRoadPopupEntry(*this, PopResult, wX, wY))
        return;
    if (RunDiagramLinePopupEntry(*this, PopResult))
        return;
    switch (PopResult) {
    case 100:
        // The zoom box starts as a single point at the click; both corners are set so that nothing
        // remains of an earlier box.
        ZoomBox.X1 = ZoomBox.X2 = wX;
        ZoomBox.Y1 = ZoomBox.Y2 = wY;
        SetMouseFunc(101);
        break;
    case 500: ShowPlanPrintForm(*this); break;
    case 501: ResetPinakakiaOfPage(*this); break;
    case 200:
        IdleAction();
        g.ClearSelected();
        SelectionChanged();
        break;
    case 250: StartEditCommand(106); break;
    case 260: StartEditCommand(107); break;
    case 270: StartEditCommand(108); break;
    case 271: StartEditCommand(110); break;
    case 272: StartEditCommand(111); break;
    case 325: drawingCommand(&TDrawing::ReverseLines); break;
    case 320: drawingCommand(&TDrawing::ExplodeSelectedLines); break;
    case 321: drawingCommand(&TDrawing::ConcatenateSelectedLines); break;
    case 710: JoinTerrainLines(); break;
    case 730: EditTerrainLine(1); break;
    case 740: EditTerrainLine(2); break;
    case 745: EditTerrainLine(3); break;
    case 815: CreateLineFromSelectedTerrainPoints(); break;
    // These share one handler, which is given the id itself. Renumbering one of them here and in
    // the menu means changing TerrainLineCommand as well.
    case 700:
    case 720:
    case 750:
    case 760:
    case 790:
    case 810: TerrainLineCommand(PopResult); break;
    case 802: DrawingPointsToTerrain(); break;
    // The first argument picks the target type. The second is false for the two converting
    // entries, 800 and 803, and true for the copying ones, 804 and 805, as well as for 807.
    case 800: DrawingLinesToTerrainLines(pobBreakline, false, false, true); break;
    case 803: DrawingLinesToTerrainLines(pobPerimeter, false, false, true); break;
    case 804: DrawingLinesToTerrainLines(pobBreakline, true, false, true); break;
    case 805: DrawingLinesToTerrainLines(pobPerimeter, true, false, true); break;
    case 807: DrawingLinesToTerrainLines(pobPerimeter, true, true, false); break;
    case 770: mi_AdjustBoundaryClick(510); break;
    case 780: mi_AdjustBoundaryClick(520); break;
    case 324: drawingCommand(&TDrawing::SimplifySelected); break;
    case 328: drawingCommand(&TDrawing::DeCurveSelected); break;
    case 330: drawingCommand(&TDrawing::BreakSelectedLine); break;
    case 326:
        // The history is passed on as it is and may be null when there is no project.
        if (view) {
            MergeLinesIntoClosedLines(*view, Project ? Project->OrizUndo.get() : nullptr);
            SelectionChanged();
        }
        break;
    case 300:
    case 310:
        // Extending a line: 300 goes on from its start and is passed on as 1, 310 from its end as
        // 2. The road entries 430 and 440 work the same way with another caption.
        SetMouseFunc(401);
        BeginInsertItem(PopResult == 300 ? 1 : 2, Tr("Επέκταση γραμμής"));
        break;
    case 430:
    case 440:
        SetMouseFunc(401);
        BeginInsertItem(PopResult == 430 ? 1 : 2, Tr("Επέκταση δρόμου"));
        break;
    case 280:
    case 281: MoveSelectedInOrder(PopResult == 280); break;
    case 282:
    case 283:
        // Counted again because a repeated id may find another number of items selected, and
        // SelectedAt is read at 0 and 1.
        if (g.SelectedCount() == 2) {
            // For 282 front is 0 and the reference 1; for 283 it is the other way round.
            const int front = PopResult == 282 ? 0 : 1;
            PutInFrontOf(*g.SelectedAt(front), *g.SelectedAt(1 - front));
        }
        break;
    case 443:
        // The new merge cuts its branches' edge lines: one step, the three
        // roads recorded before and the merge made; none, and a word, when
        // no merge came of them.
        if (horiz && g.SelectedCount() == 3) {
            TRoad* roads[3] = {dynamic_cast<TRoad*>(g.SelectedAt(0)), dynamic_cast<TRoad*>(g.SelectedAt(1)),
                               dynamic_cast<TRoad*>(g.SelectedAt(2))};
            // DetectInterMerge is not asked for a result: a merge was made if the list is longer
            // afterwards, and the new one is then its last.
            const size_t merges = horiz->InterMergeList.size();
            TUndo* undo = GetUndo();
            if (undo) {
                undo->NewCheckedBlock(Tr("Νέα συγχώνευση"));
                for (TRoad* road : roads)
                    undo->AddAction(atModified, road);
            }
            horiz->DetectInterMerge(roads[0], roads[1], roads[2]);
            // A new object is recorded after it exists, unlike the roads, which had to be recorded
            // before they were cut.
            if (undo && horiz->InterMergeList.size() > merges)
                undo->AddAction(atCreated, horiz->InterMergeList.back().get());
            if (undo)
                undo->BlockDone();
            g.ChangeWorld();
        }
        break;
    case 438:
        if (auto* merge = dynamic_cast<TInterMerge*>(g.CurrentItem()))
            CreateMergedProfileStep(*merge);
        break;
    case 439:
        if (auto* merge = dynamic_cast<TInterMerge*>(g.CurrentItem())) {
            merge->UpdateSecondaryLses();
            g.ChangeWorld();
        }
        break;
    case 441:
    case 444:
        // The branches' edge lines or stations change, and the merge's
        // crossings with them: one step of the entry's name, none (and a
        // word) when they come out as they were.
        if (auto* merge = dynamic_cast<TInterMerge*>(g.CurrentItem())) {
            TUndo* undo = GetUndo();
            if (undo) {
                undo->NewCheckedBlock(Tr(PopResult == 441 ? "Συγχώνευση οριογραμμών κλάδων" : "Εισαγωγή κοινών διατομών κλάδων"));
                TRoad* road1 = merge->Road1();
                TRoad* road2 = merge->Road2();
                // When both branches are the same road the second is passed as null, so that it is
                // recorded once; a missing branch is skipped as well.
                for (TRoad* road : {road1, road2 != road1 ? road2 : nullptr})
                    if (road)
                        undo->AddAction(atModified, road);
                undo->AddAction(atModified, merge);
            }
            if (PopResult == 441)
                merge->MergeParLines();
            else
                merge->Piknosi();
            if (undo)
                undo->BlockDone();
            g.ChangeWorld();
        }
        break;
    case 442:
        // The merge's branches and their road sets go, and the road they
        // end goes back to where its end stood: one step.
        if (auto* merge = dynamic_cast<TInterMerge*>(g.CurrentItem()); merge && horiz) {
            // Asked before the block is opened: an answer other than Yes leaves no trace in the
            // history.
            if (ShowMessageBoxEx(Tr("Θα διαγραφούν οι κλάδοι σύνδεσης και η συγχώνευση. Συνέχεια;"), TMsgKind::Warning,
                                 MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
                break;
            TUndo* undo = GetUndo();
            if (undo)
                undo->NewBlock(Tr("Διαγραφή κλάδων σύνδεσης και επαναφορά"));
            // The merge is taken out by this call, so merge must not be used below it. It was also
            // the current item, hence SelectionChanged before the redraw.
            horiz->DeleteInterMergeAndReset(*merge);
            if (undo)
                undo->BlockDone();
            SelectionChanged();
            g.ChangeWorld();
        }
        break;
    case 449: mi_RoadPropertiesClick(); break;
    case 451:
        if (auto* road = dynamic_cast<TRoad*>(g.CurrentItem())) {
            // The dialog is run through the window's own ShowModal, handed over as a function, so
            // EditRampSpecs does not have to know the form's class.
            EditRampSpecs(this, *road, [this](QDialog& d) { return ShowModal(d); });
            g.ChangeWorld();
        }
        break;
    case 10002:
        if (auto* x = dynamic_cast<TIntersection*>(g.CurrentItem())) {
            const std::vector<TDrawingItem*> made = x->IslandsToDrawing();
            // The items already exist when the block is opened, which is right for created
            // objects. An intersection that yields no items gets no empty step.
            if (TUndo* undo = GetUndo(); undo && !made.empty()) {
                undo->NewBlock(Tr("Μετατροπή σε σχέδιο"));
                for (TDrawingItem* item : made)
                    undo->AddAction(atCreated, item);
                undo->BlockDone();
            }
            if (TDrawing* drawing = GetDrawing(); drawing && Host)
                Host->BindDrawingLayers(this, drawing, dynamic_cast<TProjectView*>(FGrx), GetUndo());
            g.ChangeWorld();
        }
        break;
    case 428:
        if (auto* inter = dynamic_cast<TInterchange*>(g.CurrentItem()))
            ShowInterchangeSpecs(*this, *inter);
        break;
    case 446:
        if (auto* x = dynamic_cast<TIntersection*>(g.CurrentItem()))
            ShowIntersectionSpecifications(*x);
        break;
    case 431:
    case 435:
        if (auto* inter = dynamic_cast<TInterchange*>(g.CurrentItem())) {
            // Both entries take one path: 431 works on the main road, 435 on the branch.
            const bool onMain = PopResult == 431;
            const auto& step = onMain ? InterchangeHooks().PiknosiOnMain : InterchangeHooks().PiknosiOnDiverge;
            TRoad* road = onMain ? inter->MainRoad() : inter->DivergeRoad();
            // Left before the block is opened, so a missing hook or road adds no step.
            if (!step || !road)
                break;
            TUndo* undo = GetUndo();
            if (undo) {
                undo->NewBlock(Tr(onMain ? "Εισαγωγή διατομών κόμβου στον κύριο" : "Εισαγωγή διατομών κόμβου στον κλάδο"));
                undo->AddAction(atModified, road);
                // The branch's stations fit the main road's diagrams to
                // the interchange.
                if (TRoad* main = inter->MainRoad(); !onMain && main && main != road)
                    undo->AddAction(atModified, main);
            }
            step(*inter);
            // A branch that had no stations has no profile or sections
            // yet: they are made from the plan as a calculated road's are,
            // so that the profile and the sections windows offer it.
            if (!onMain && !road->DiaPlaceList.empty()) {
                // Done while the block is still open, so the profile and sections that are made
                // belong to the same step as the stations.
                road->AutoUpdateLse();
                road->AutoUpdateSec();
            }
            if (undo)
                undo->BlockDone();
            g.ChangeWorld();
        }
        break;
    case 471:
        if (auto* access = dynamic_cast<TIntersection*>(g.CurrentItem()); access && access->ConnectedRoad)
            UpdateAccessOuterLines(*access);
        break;
    case 447:
        if (auto* x = dynamic_cast<TIntersection*>(g.CurrentItem()); x && IntersectionSteps().SyncProfiles) {
            IntersectionSteps().SyncProfiles(*x, -1);
            g.ChangeWorld();
        }
        break;
    case 432:
        if (auto* inter = dynamic_cast<TInterchange*>(g.CurrentItem()); inter && InterchangeHooks().CreateLseObligPoints)
            InterchangeHooks().CreateLseObligPoints(*inter, false);
        break;
    case 830: ExtendTriangleSelection(*this); break;
    case 840: SelectionBoundaries(*this); break;
    case 850: CopySelectedTerrainElements(*this); break;
    case 1100: SavePlanRectangleImage(*this); break;
    case 329:
        if (auto* item = dynamic_cast<TDrawingItem*>(g.CurrentItem()))
            CreateLabelsFromAttributes(*this, *item);
        break;
    case 2000: AssignToVariable(false); break;
    case 2010: AssignToVariable(true); break;
    case 600: NewParLineDialog(*this, false); break;
    case 601: NewParLineDialog(*this, true); break;
    case 611: DetourRoad(*this); break;
    case 612: RotateNextTangentCommand(*this); break;
    case 452:
        // The ring is tested again, since the road that is current now need not be the one the
        // menu was built for. An open road is left alone.
        if (TRoad* road = CurrentRoad(); road && IsClosedRoad(*road))
            FixRing(*this, *road);
        break;
    case 613:
        if (TRoad* road = CurrentRoad(); road && IsClosedRoad(*road))
            RingProfile(*this);
        break;
    case 491: cmdDebugTexnikaClick(); break;
    case 492: cmdTexnikoToSec(); break;
    case 486: BeginVehiclePlacement(); break;
    case 400:
        // Triggers the main window's own action, so deleting from this menu and from elsewhere
        // take the same path.
        if (QAction* a = Command("mi_Del"))
            a->trigger();
        break;
    case 420:
        if (QAction* a = Command("mi_Properties"))
            a->trigger();
        break;
    // Run-off lines.
    case 485:
    case 602:
    case 603:
    case 604:
    case 605:
    case 606: RunOffPopupClicked(*this, PopResult); break;
    default:
        if (PopResult >= 1000 && PopResult <= 1020 && Objects) {
            // Undoes the numbering of the menu: 1003 is the object at place 3. The size test
            // guards against an id from a longer list than the one given.
            const size_t i = static_cast<size_t>(PopResult - 1000);
            if (i < Objects->size())
                if (auto* item = dynamic_cast<TGrxItem*>((*Objects)[i])) {
                    // The entry named the part a hover at the point finds;
                    // a click there may pick another part of the item (a
                    // road's station line beside its axis): the part named
                    // is the one selected, and the one Properties shows.
                    TFloatData named;
                    // The same question at the same point as when the entry was written, so it
                    // finds the part that the caption named.
                    item->DistFromItem(wX, wY, named);
                    // A road's entry names the road, or its vertex: a
                    // station under the pointer is not what it names, and
                    // the road is selected whole.
                    const bool wholeRoad = dynamic_cast<TRoad*>(item) && named.SelMode == 1;
                    // The fields are SelMode, SelMode2 and Item: mode 0 with Item -1 stands for
                    // the road with no vertex picked.
                    if (wholeRoad)
                        named = TFloatData{0, 0, -1};
                    // Cleared first, so that the chosen item ends up alone in the selection and
                    // becomes the current one.
                    g.ClearSelected();
                    item->SelectItemAt(wX, wY);
                    const TFloatData picked{g.CurrentData.SelMode, g.CurrentData.SelMode2, g.CurrentData.Item};
                    // The names are compared, not the numbers, since a part that reads the same in
                    // the menu is the right one. If the click picked a station where the entry
                    // named vertex 2, the names differ and SelectPart puts vertex 2 in its place.
                    // A whole road is also checked by its numbers, so that a picked vertex or
                    // station does not remain. Nothing is corrected if another item became
                    // current.
                    if (g.CurrentItem() == item &&
                        (item->ObjectName(false, picked) != item->ObjectName(false, named) ||
                         (wholeRoad && (picked.SelMode != 0 || picked.Item != -1))))
                        item->SelectPart(named);
                    // Told once, after the part has been put right, so that listeners do not see
                    // the part picked in between.
                    SelectionChanged();
                }
        }
        break;
    }
}

}  // namespace vialtro

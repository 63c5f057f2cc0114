// The plan window's current-terrain controls and its terrain commands.
#include "plan/ui/import_step.h"
#include "plan/ui/oriz_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/kor_element.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_boundary_adjust.h"
#include "terrain/terrain_hull.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_line_linker.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_view_settings.h"
#include "terrain/triangulation/triangulate_boundary.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/validation/terrain_progress_panel.h"
#include "terrain/ui/fit_z_form.h"
#include "terrain/ui/platform_ground_dlg.h"
#include "terrain/ui/terrain_volume_form.h"
#include "engine/state.h"
#include "engine/state_stack.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

TTerrainSet* TerrainSetOf(TProject* Project)
{
    return Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
}

std::string TerrainCaption(const TTerrain& T) { return T.Name + (T.TerrainMode == 1 ? " [DEM]" : " [TIN]"); }

// Every message about a terrain begins with its name.
std::string TerrainMessage(const TTerrain& T, const std::string& Text) { return "[" + T.Name + "] " + Text; }

// What a terrain run tells goes to the window's messages, shown at once.
void ReportIn(TGrxTerrainWorkView& View, TOrizForm& Form, const TTerrain& T)
{
    // The window is held by a guarded pointer, so a text that arrives after it has closed is
    // dropped. The terrain is held by plain reference and must outlive the view's use of this
    // callback.
    QPointer<TOrizForm> form(&Form);
    View.Reported = [form, &T](const std::string& Text) {
        if (form)
            form->AddOrizMessage(TerrainMessage(T, Text), nullptr, true);
    };
}

// The wait cursor while a long terrain run works.
struct TBusyCursor {
    // Qt keeps override cursors on a stack, so each one set needs its own restore. The destructor
    // gives it on an early return or an exception too.
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and unbalance the stack.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Calculate triangles is one step of its name whichever way it is given:
// the terrains it works on as they were before it, recorded when the run
// ends. A run that changed nothing Save writes (the check refused the
// terrain, every triangle was left out) leaves no step.
class TTriangulationStep {
public:
    static constexpr const char* Caption = "Υπολογισμός τριγώνων";
    // Opens a block only when there is a history and no block is already started. Inside a
    // caller's block the terrains are recorded there, and closing it stays with the caller.
    explicit TTriangulationStep(TOrizForm& Form) : FForm(Form)
    {
        TUndo* undo = Form.GetUndo();
        if (undo && !undo->StartedBlock()) {
            undo->NewCheckedBlock(TranslateText(Caption));
            FOwnBlock = undo;
        }
    }
    TTriangulationStep(const TTriangulationStep&) = delete;
    TTriangulationStep& operator=(const TTriangulationStep&) = delete;
    // T as it is now, once per terrain.
    void Take(TTerrain& T)
    {
        // The first state taken of a terrain is the one kept. A second call for it, as with two
        // perimeters of the same terrain, must not replace the state from before the run.
        for (const auto& [terrain, before] : FBefore)
            if (terrain == &T)
                return;
        FBefore.emplace_back(&T, FForm.TerrainBefore(T));
    }
    // The terrains go into the history first and the own block is closed after them, as BlockDone
    // tells whether anything was kept. Without an own block, having taken at least one terrain
    // counts as a change.
    ~TTriangulationStep()
    {
        for (auto& [terrain, before] : FBefore)
            FForm.TerrainStep(*terrain, Caption, std::move(before));
        const bool kept = FOwnBlock ? FOwnBlock->BlockDone() : !FBefore.empty();
        if (kept && FForm.Project)
            FForm.Project->Change();
    }

private:
    TOrizForm& FForm;
    TUndo* FOwnBlock = nullptr;
    // Plain pointers: each terrain taken must still exist when the step is destroyed.
    std::vector<std::pair<TTerrain*, std::unique_ptr<TCloneable>>> FBefore;
};

// The selected terrain element items of a view, or nothing when some
// selected item is not one.
std::vector<TTerrainElementItem*> SelectedTerrainElements(TGrx& G)
{
    // All or nothing: with two terrain points and one drawing line selected the result is empty,
    // so callers never work on part of a mixed selection.
    std::vector<TTerrainElementItem*> items;
    for (int32_t i = 0; i < G.SelectedCount(); ++i) {
        auto* e = dynamic_cast<TTerrainElementItem*>(G.SelectedAt(i));
        if (!e || !e->Valid())
            return {};
        items.push_back(e);
    }
    return items;
}

}  // namespace

// The flags are cleared before the mark is set, and PerformDelete comes last, when the mark is in
// place. An index out of range changes nothing. Line indices held from before the call may no
// longer fit afterwards.
void DeleteTerrainLine(TTerrain& T, int32_t Index)
{
    if (Index < 0 || Index >= T.POBCount())
        return;
    T.ClearFlags();
    T.GetLine(Index).Flags.SetDeleted(true);
    T.PerformDelete();
}

// False for an empty or mixed selection. The line type is read only for a line item, since only
// then is Index a position in POBList.
bool TOrizForm::SelectionIsPointsOrBreaklines() const
{
    if (!FGrx || FGrx->SelectedCount() == 0)
        return false;
    const std::vector<TTerrainElementItem*> items = SelectedTerrainElements(*FGrx);
    if (items.empty())
        return false;
    for (TTerrainElementItem* e : items) {
        const bool point = e->Kind == TTerrainElementKind::tePoint;
        const bool breakline = e->Kind == TTerrainElementKind::teLine &&
                               e->Terrain.POBList[static_cast<size_t>(e->Index)].FPOBType == pobBreakline;
        if (!point && !breakline)
            return false;
    }
    return true;
}

// True when the selection is not empty and every item is a terrain line whose type is among Kinds.
// The lines may belong to different terrains.
bool TOrizForm::SelectionIsTerrainLinesOf(std::initializer_list<int32_t> Kinds) const
{
    if (!FGrx || FGrx->SelectedCount() == 0)
        return false;
    const std::vector<TTerrainElementItem*> items = SelectedTerrainElements(*FGrx);
    if (items.empty())
        return false;
    for (TTerrainElementItem* e : items) {
        if (e->Kind != TTerrainElementKind::teLine)
            return false;
        const int32_t kind = e->Terrain.POBList[static_cast<size_t>(e->Index)].FPOBType;
        if (std::find(Kinds.begin(), Kinds.end(), kind) == Kinds.end())
            return false;
    }
    return true;
}

void TOrizForm::RedrawTerrainView()
{
    if (FGrx) {
        // The seed is a triangle index from an earlier search, and after a change of the triangles
        // it may point at another one or at none. With -1, TriangleUnder goes straight to the tree
        // search.
        FGrx->ZSearchSeed = -1;
        FGrx->ChangeWorld();
    }
}

// Gives T back when it is a grid or has points. Otherwise the user is told why and the result is
// null, so a caller only has to return.
TTerrain* TOrizForm::TerrainToWorkOn(TTerrain* T)
{
    if (T && (T->TerrainMode == 1 || T->PointCount() > 0))
        return T;
    ShowMessageBox(T ? TranslateTextFmt("Το έδαφος \"%s\" δεν έχει σημεία.", {T->Name}) : TranslateText("Δεν υπάρχει φυσικό έδαφος."),
                   TMsgKind::Information);
    return nullptr;
}

// The selection decides how much is calculated: nothing selected means the whole current terrain,
// points and breaklines their own hull, perimeter lines the inside of each. The terrain is checked
// first, so one without points ends here with a message.
void TOrizForm::mi_CalculateTriangulationClick()
{
    if (!FGrx || !TerrainToWorkOn(SelectionTerrain()))
        return;
    if (FGrx->SelectedCount() == 0)
        CalculateTriangulationAll();
    else if (SelectionIsPointsOrBreaklines())
        CalculateTriangulationPoints();
    else if (SelectionIsTerrainLinesOf({pobPerimeter}))
        CalculateTriangulationBoundary();
    // Any other selection runs nothing.
}

// The loop returns in its first pass: the terrain of the first selected element wins, even when
// others are of another terrain. An empty or mixed selection falls back to the set's current
// terrain.
TTerrain* TOrizForm::SelectionTerrain() const
{
    if (FGrx)
        for (TTerrainElementItem* e : SelectedTerrainElements(*FGrx))
            return &e->Terrain;
    return CurrentTerrainOfSet();
}

// Triangulates only when ValidateBoundary finds no crossing; the caller supplies the two refusal
// texts, as its perimeter may be selected or computed. Perimeter should be a copy and not a
// reference into T's lines, because the run works on T while still reading it.
void TOrizForm::TriangulateInside(TTerrain& T, const TTerrainLine& Perimeter, TTerrainWorkView& View,
                                  const char* CrossesTriangles, const char* CrossesBreaklines)
{
    switch (T.ValidateBoundary(Perimeter)) {
    case 1: AddOrizMessage(TerrainMessage(T, TranslateText(CrossesTriangles)), nullptr, true); break;
    case 2: AddOrizMessage(TerrainMessage(T, TranslateText(CrossesBreaklines)), nullptr, true); break;
    default:
        if (!TriangulateBoundary(T, Perimeter, &View, false))
            AddOrizMessage(TerrainMessage(T, TranslateText("Παρουσιάστηκε πρόβλημα κατά τον αυτόματο έλεγχο έδαφους.")),
                           nullptr, true);
        break;
    }
}

void TOrizForm::CalculateTriangulationPoints()
{
    if (!FGrx)
        return;
    IdleAction();
    TTerrain* t = SelectionTerrain();
    // CollectHullPoints with true takes the selected points only. When it gathers nothing, the
    // method ends before a step is opened.
    TTerrainHull hull;
    if (!t || !hull.CollectHullPoints(*t, true)) {
        UpdateCursor();
        return;
    }
    {
        // The inner block sets the order of the ending: the temporary line is deleted, the cursor
        // restored, then the step closed by its destructor. Only after that is the view redrawn.
        TTriangulationStep step(*this);
        step.Take(*t);
        TBusyCursor busy;
        hull.CalculateConvexHull();
        // A perimeter of the hull for this run only: neither drawn nor
        // streamed, and gone at the end.
        TTerrainLine& made = hull.CreateHullBoundaryLine();
        made.Flags.SetExcluded(true);
        // The index is kept for the deletion at the end, where a reference into the line list
        // might no longer hold.
        const int32_t index = made.Index;
        TTerrainLine& perimeter = t->GetLine(index);
        if (!t->ExpandBoundary(perimeter)) {
            AddOrizMessage(TerrainMessage(*t, TranslateText("Η αυτόματη προσαρμογή δεν είναι δυνατή.")), nullptr, true);
        } else {
            TGrxTerrainWorkView view(*FGrx);
            view.SelectionChanged = [this] { SelectionChanged(); };
            ReportIn(view, *this, *t);
            // The run may alter the terrain's line list, so it gets its own copy of the perimeter.
            const TTerrainLine copy = perimeter;
            TriangulateInside(*t, copy, view, "Η περίμετρος που προκύπτει τέμνεται από ένα ή περισσότερα τρίγωνα.",
                              "Η περίμετρος που προκύπτει τέμνεται από μία ή περισσότερες ΓΑΚ.");
        }
        // Reached whether the expansion worked or not, and still inside the step, so the helper
        // line is gone before the history compares the terrain with its earlier state.
        DeleteTerrainLine(*t, index);
    }
    UpdateCursor();
    // The step, when the run changed anything, marks the project.
    RedrawTerrainView();
}

// With points or breaklines selected the hull is that of the selection, otherwise of the whole
// current terrain. Unlike the hull of CalculateTriangulationPoints, this line stays in the
// terrain.
void TOrizForm::mi_CalculateConvexHullClick()
{
    IdleAction();
    const bool selected = SelectionIsPointsOrBreaklines();
    TTerrain* t = TerrainToWorkOn(selected ? SelectionTerrain() : CurrentTerrainOfSet());
    if (!t)
        return;
    try {
        TTerrainHull hull;
        if (hull.CollectHullPoints(*t, selected)) {
            // Taken after the points are collected but before the hull line is made, so that
            // undoing the step removes the line. With nothing collected there is neither a step
            // nor a change of the project.
            std::unique_ptr<TCloneable> before = TerrainBefore(*t);
            hull.CalculateConvexHull();
            hull.CreateHullBoundaryLine();
            TerrainStep(*t, "Υπολογισμός Κυρτής Περιμέτρου", std::move(before));
            if (Project)
                Project->Change();
            RedrawTerrainView();
        }
    } catch (const std::exception&) {
        ShowMessageBox(TranslateText("Πρόβλημα στον υπολογισμό. Προτείνεται να γίνει έλεγχος εδάφους."), TMsgKind::Warning);
    }
}

// Makes the hull line of the selected points and then expands it in place. When the expansion is
// not possible a message says so, and the line made from the hull remains and is recorded as the
// step.
void TOrizForm::mi_CalculateAdjustedHullClick()
{
    IdleAction();
    TTerrain* t = SelectionTerrain();
    TTerrainHull hull;
    if (!t || !hull.CollectHullPoints(*t, true))
        return;
    {
        TBusyCursor busy;
        std::unique_ptr<TCloneable> before = TerrainBefore(*t);
        hull.CalculateConvexHull();
        TTerrainLine& perimeter = hull.CreateHullBoundaryLine();
        if (!t->ExpandBoundary(perimeter))
            AddOrizMessage(TerrainMessage(*t, TranslateText("Η αυτόματη προσαρμογή δεν είναι δυνατή.")), nullptr, true);
        TerrainStep(*t, "Υπολογισμός Προσαρμοσμένης Περιμέτρου", std::move(before));
    }
    if (Project)
        Project->Change();
    RedrawTerrainView();
}

void TOrizForm::mi_AutoAdjustBoundaryClick()
{
    if (!FGrx)
        return;
    IdleAction();
    // Terrain and index are copied out of the selected items, so the work below does not depend on
    // the items. Elements that are not lines are passed over.
    std::vector<std::pair<TTerrain*, int32_t>> lines;
    for (TTerrainElementItem* e : SelectedTerrainElements(*FGrx))
        if (e->Kind == TTerrainElementKind::teLine)
            lines.emplace_back(&e->Terrain, e->Index);
    {
        TBusyCursor busy;
        // One step for every terrain the lines are of.
        std::vector<std::pair<TTerrain*, std::unique_ptr<TCloneable>>> before;
        // Every state is taken before the first line is expanded, once per terrain: three lines of
        // two terrains give two states. Taking it inside the next loop would record a terrain
        // already partly adjusted.
        for (auto [terrain, index] : lines)
            if (std::none_of(before.begin(), before.end(), [t = terrain](const auto& b) { return b.first == t; }))
                before.emplace_back(terrain, TerrainBefore(*terrain));
        // A line that cannot be adjusted is reported and the others still go on.
        for (auto [terrain, index] : lines)
            if (index >= 0 && index < terrain->POBCount() && !terrain->ExpandBoundary(terrain->GetLine(index)))
                AddOrizError(TerrainMessage(*terrain, TranslateText("Η αυτόματη προσαρμογή δεν είναι δυνατή.")));
        TUndo* undo = GetUndo();
        if (undo && !before.empty()) {
            // One block around all the terrains makes a single undo bring them all back. With no
            // history or no lines, no block is opened.
            undo->NewBlock(TranslateText("Αυτόματη Προσαρμογή Ορίου"));
            for (auto& [terrain, state] : before)
                undo->AddModified(&terrain->ElementsUndoState(), std::move(state));
            undo->BlockDone();
        }
    }
    if (Project && !lines.empty())
        Project->Change();
    RedrawTerrainView();
}

void TOrizForm::CalculateTriangulationAll()
{
    TTerrain* t = CurrentTerrainOfSet();
    if (!t || !FGrx)
        return;
    // The question comes only when there are triangles to lose. Any answer but Yes leaves the
    // terrain as it is, before a step is opened.
    if (t->TriangleCount() > 0 &&
        ShowMessageBoxEx(TranslateText("Υπάρχει υπολογισμένο μοντέλο εδάφος που θα χαθεί. Να συνεχιστεί ο υπολογισμός;"),
                         TMsgKind::Warning, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    IdleAction();
    {
        // Declared before the cursor and the view, so it is destroyed after them and records the
        // finished terrain.
        TTriangulationStep step(*this);
        step.Take(*t);
        TBusyCursor busy;
        TGrxTerrainWorkView view(*FGrx);
        view.SelectionChanged = [this] { SelectionChanged(); };
        ReportIn(view, *this, *t);
        TriangulateTerrain(*t, &view, true);
    }
    UpdateCursor();
    // The step, when the run changed anything, marks the project.
    RedrawTerrainView();
}

void TOrizForm::CalculateTriangulationBoundary()
{
    if (!FGrx)
        return;
    IdleAction();
    // The selection's perimeters, taken before a triangulation renumbers
    // the terrain's elements.
    std::vector<std::pair<TTerrain*, int32_t>> perimeters;
    for (TTerrainElementItem* e : SelectedTerrainElements(*FGrx))
        perimeters.emplace_back(&e->Terrain, e->Index);
    {
        TTriangulationStep step(*this);
        // All terrains are taken before the first run. Several perimeters of one terrain are
        // harmless here, since Take ignores repeats.
        for (auto [terrain, index] : perimeters)
            step.Take(*terrain);
        TBusyCursor busy;
        TGrxTerrainWorkView view(*FGrx);
        view.SelectionChanged = [this] { SelectionChanged(); };
        for (auto [terrain, index] : perimeters) {
            // Checked again for every perimeter, because the run for an earlier one may have
            // changed the number of lines.
            if (index < 0 || index >= terrain->POBCount())
                continue;
            // A copy, as TriangulateInside changes the terrain the line belongs to.
            const TTerrainLine perimeter = terrain->GetLine(index);
            // Set anew in each pass, so that a message carries the name of the terrain being
            // worked on and not of the first one.
            ReportIn(view, *this, *terrain);
            TriangulateInside(*terrain, perimeter, view, "Η επιλεγμένη περίμετρος τέμνεται από ένα ή περισσότερα τρίγωνα.",
                              "Η επιλεγμένη περίμετρος τέμνεται από μία ή περισσότερες ΓΑΚ.");
        }
    }
    UpdateCursor();
    // The step, when the run changed anything, marks the project.
    RedrawTerrainView();
}

// One shared window serves the whole program: each call points it at this project and view again,
// fills it from the set's volume, then shows and raises it without blocking.
void TOrizForm::mi_CalculateVolumeDifferenceClick()
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    if (!set || !set->Volume || !FGrx)
        return;
    TTerrainVolumeForm* form = TTerrainVolumeForm::Shared();
    // Made here when the program made none at its start.
    if (!form)
        form = new TTerrainVolumeForm(window());
    form->Project = Project;
    form->Grx = FGrx;
    form->ImportData(*set->Volume);
    // The callback holds the form by guarded pointer, since the form may already be destroyed when
    // the callback runs.
    KeepFloatingWindow(*form, [form = QPointer<TTerrainVolumeForm>(form)] {
        if (form)
            form->LetGo();
    });
    form->show();
    form->raise();
}

void TOrizForm::mi_FitZClick()
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    if (!set || set->Terrains.empty() || !FGrx)
        return;
    IdleAction();
    TFitZForm form(this);
    form.Terrain = set;
    form.Grx = FGrx;
    form.FormShow();
    if (ShowModal(form) != QDialog::Accepted)
        return;
    // The heights the target takes are one step of the command's name.
    const int target = form.cbGround1->currentIndex();
    // The box's index is used directly as the terrain's index in the set, so the box must list the
    // terrains in the set's order. Qt gives -1 when nothing is chosen, and then no heights are
    // changed.
    if (target < 0 || target >= set->Count())
        return;
    TerrainDialogStep(*set->GetTerrain(target), "Προσαρμογή Υψομέτρων", [&form] { form.InterpolateHeights(); });
    FGrx->ChangeWorld();
}

void TOrizForm::mi_TeacherVolumeClick()
{
    if (!Project || !FGrx)
        return;
    IdleAction();
    TPlatformGroundDlg dlg(this);
    dlg.Project = Project;
    dlg.Grx = FGrx;
    // The terrains the dialog makes are one step of the command's name.
    TImportStep step(*Project);
    ShowModal(dlg);
    // The dialog's result is not read: the step is finished after a cancel as well as after OK.
    step.Finish(TranslateText("Ορισμός Εδάφους Επαναληπτικής Ογκομέτρησης"), false);
}

// Links the selected lines of the current terrain into chains, marks the old lines deleted, adds a
// new line for each usable chain and only then removes the marked ones. Lines of other terrains
// are left out.
void TOrizForm::JoinTerrainLines()
{
    auto* set = Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
    TTerrain* terrain = set ? set->CurrentTerrain : nullptr;
    if (!terrain || !FGrx)
        return;
    // The selected lines of the current terrain: the linker compares their
    // points by index.
    std::vector<int32_t> joined;
    for (TGrxItem* item : FGrx->SelectedItems)
        if (const auto* e = dynamic_cast<const TTerrainElementItem*>(item);
            e && &e->Terrain == terrain && e->Kind == TTerrainElementKind::teLine && e->Index >= 0 &&
            e->Index < terrain->POBCount())
            joined.push_back(e->Index);
    if (joined.size() < 2)
        return;
    TTerrainLineLinker linker;
    // These pointers lead into POBList and hold only until a line is added or removed. The linker
    // is therefore run before either happens.
    std::vector<const TTerrainLine*> lines;
    for (const int32_t i : joined)
        lines.push_back(&terrain->POBList[static_cast<size_t>(i)]);
    linker.LinkLines(lines);
    // One step of the entry's name; lines that link to nothing come out as
    // they were and leave none.
    TUndo* undo = GetUndo();
    if (undo) {
        undo->NewCheckedBlock(TranslateText("Ένωση γραμμών"));
        // The state is registered before the first line is touched; later it would already contain
        // the deletion marks.
        undo->AddAction(atModified, &terrain->ElementsUndoState());
    }
    // Selected items refer to lines by index, so the selection is emptied before the indices
    // change.
    FGrx->ClearSelected();
    // Marked only, not yet removed, so the remaining entries of joined keep pointing at the right
    // lines.
    for (const int32_t i : joined)
        terrain->POBList[static_cast<size_t>(i)].Flags.SetDeleted(true);
    for (const auto& chain : linker.Lines) {
        if (!chain->Valid || chain->Points.size() < 2)
            continue;
        // Each chain becomes a breakline, whatever type its lines had. The index is kept and the
        // line looked up again for each point, and the marked lines stay in place meanwhile, so
        // the index holds through the loop.
        const int32_t at = terrain->NewLine(pobBreakline).Index;
        for (const int32_t p : chain->Points)
            terrain->GetLine(at).NewPoint(*terrain, p);
    }
    // After this call neither the old indices nor those of the new lines can be relied on.
    terrain->PerformDelete();
    if (undo)
        undo->BlockDone();
    terrain->InvalidateStreams();
    terrain->Change();
    FGrx->ChangeWorld();
    SelectionChanged();
}

void TOrizForm::mi_CalculateAreaClick()
{
    TTerrain* t = CurrentTerrainOfSet();
    if (!t)
        return;
    const auto report = [this, t](const char* what, double value) {
        AddOrizMessage(TerrainMessage(*t, TranslateText(what) + " " + FixedText(value, 2) + " " + TranslateText("τ.μ.")),
                       nullptr, true);
    };
    report("Συνολικό εμβαδό", t->CalculateArea());
    report("Συνολική επιφάνεια", t->CalculateSurface());
}

// Mouse mode 500 is the exchange of two triangles: TriangleToolMove finds the edge under the
// cursor and TriangleToolClick flips it. The hot triangle is reset so that no edge from an earlier
// use is highlighted; HotEdgeIndex alone draws nothing.
void TOrizForm::mi_FlipTrianglesClick()
{
    IdleAction();
    SetMouseFunc(500);
    AddMsg(TranslateText("Επιλέξτε ζεύγος τριγώνων προς διόρθωση"), 2);
    HotEdgeTriangle = -1;
    UpdateCursor();
}

// Mouse mode 505 deletes the triangle clicked, through the same move and click methods as mode
// 500.
void TOrizForm::mi_DeleteTrianglesClick()
{
    IdleAction();
    SetMouseFunc(505);
    AddMsg(TranslateText("Επιλέξτε τρίγωνο προς διαγραφή"), 2);
    HotTriangleIndex = -1;
    UpdateCursor();
}

// Mouse mode 403 builds triangles from picked points. The insertion object is made anew each time
// and is tied to the terrain current now; Action decides how its picks are used.
void TOrizForm::mi_NewTrianglesClick(int32_t Action)
{
    IdleAction();
    TTerrain* t = CurrentTerrainOfSet();
    if (!t)
        return;
    SetMouseFunc(403);
    AddMsg(TranslateText("Δώστε το πρώτο σημείο"), 2);
    TriangleInsertion = std::make_unique<TTerrainTriangleInsertion>(*t);
    TriangleInsertion->Start(Action);
    HotPointIndex = -1;
    UpdateCursor();
}

void TOrizForm::TriangleInsertionMove(double X, double Y)
{
    TTerrain* t = CurrentTerrainOfSet();
    TTerrainTriangleInsertion* ins = TriangleInsertion.get();
    // When the current terrain has been switched since the insertion began, its point indices
    // belong to the other terrain, so the move is ignored.
    if (!t || !ins || &ins->Terrain != t)
        return;
    // The nearest point however far.
    HotPointIndex = t->FindShmeioNearest(X, Y, HUGE_VAL);
    ins->TrianglePickPoint = HotPointIndex;
    if (HotPointIndex >= 0) {
        // In action 2, once there is a previous triangle, the edge to build on is chosen again at
        // each move from the cursor and the nearest point.
        if (ins->TriangleAction == 2 && ins->TrianglePrevious != -1)
            ins->TriangleEdge = t->GetSuitableEdge(X, Y, HotPointIndex);
        ins->ValidateTriangleInsertion();
    }
    DrawPreviewFrame();
}

void TOrizForm::TriangleInsertionClick()
{
    TTerrain* t = CurrentTerrainOfSet();
    TTerrainTriangleInsertion* ins = TriangleInsertion.get();
    if (!t || !ins || &ins->Terrain != t || ins->TrianglePickPoint < 0)
        return;
    // Validated again at the click, so the decision rests on the present pick and terrain and not
    // on the last move.
    ins->ValidateTriangleInsertion();
    if (!ins->ItemValid)
        return;
    const int32_t triangles = t->TriangleCount();
    // The pick that completes a triangle makes it, one step of the
    // command's name; the picks before it change nothing.
    std::unique_ptr<TCloneable> before = ins->TrianglePointCount >= 2 ? TerrainBefore(*t) : nullptr;
    ins->InsertTrianglePoint();
    if (ins->TriangleAction == 0 || ins->TriangleAction == 1) {
        static const char* const prompts[] = {"Δώστε το πρώτο σημείο", "Δώστε το δεύτερο σημείο",
                                              "Δώστε το τρίτο σημείο"};
        // The count is read after the pick: 1 asks for the second point, 2 for the third. The
        // clamp keeps the index within the three texts.
        AddMsg(TranslateText(prompts[std::clamp(ins->TrianglePointCount, 0, 2)]), 2);
    }
    // A changed triangle count is the sign that this pick completed a triangle. Only then is there
    // a step and a change of the project.
    if (t->TriangleCount() != triangles) {
        TerrainStep(*t, "Νέα Τρίγωνα", std::move(before));
        t->Change();
        if (Project)
            Project->Change();
    }
    RedrawTerrainView();
}

TTerrain* TOrizForm::CurrentTerrainOfSet() const
{
    TTerrainSet* set = TerrainSetOf(Project);
    return set ? set->CurrentTerrain : nullptr;
}

int32_t TOrizForm::TriangleUnder(TTerrain& T, double X, double Y)
{
    // Starts from the last triangle found when there is one, and goes to the tree when that search
    // gives nothing. The result is negative when the tree finds none either.
    int32_t triangle = FGrx && FGrx->ZSearchSeed >= 0 ? T.GetTriangleFromXY(X, Y, FGrx->ZSearchSeed) : -1;
    if (triangle < 0)
        triangle = T.GetTriangleFromXYWithTree(X, Y);
    return triangle;
}

void TOrizForm::TriangleToolMove(double X, double Y)
{
    TTerrain* t = CurrentTerrainOfSet();
    if (!t || !FGrx)
        return;
    if (_MouseFunc == 500) {
        int32_t edge = -1, triangle = TriangleUnder(*t, X, Y);
        if (triangle >= 0)
            t->GetTriangleEdgeFromXY(X, Y, triangle, edge, triangle);
        // Both hot values are set together: with no edge near the cursor they become -1, and the
        // old highlight disappears at the next preview.
        HotEdgeTriangle = edge >= 0 ? triangle : -1;
        HotEdgeIndex = edge;
    } else {
        HotTriangleIndex = TriangleUnder(*t, X, Y);
    }
    DrawPreviewFrame();
}

// Carries out the active triangle tool at the clicked position. Every early return comes before
// the terrain is changed, so the state taken above is just discarded and no step is left.
void TOrizForm::TriangleToolClick(double X, double Y)
{
    TTerrain* t = CurrentTerrainOfSet();
    if (!t || !FGrx)
        return;
    // Each pair exchanged, each triangle deleted, is one step of the
    // command's name.
    std::unique_ptr<TCloneable> before = TerrainBefore(*t);
    const char* caption = _MouseFunc == 500 ? "Διόρθωση Τριγώνων" : "Διαγραφή Τριγώνων";
    if (_MouseFunc == 500) {
        int32_t edge = -1, triangle = TriangleUnder(*t, X, Y);
        if (triangle >= 0)
            t->GetTriangleEdgeFromXY(X, Y, triangle, edge, triangle);
        if (triangle < 0 || edge < 0)
            return;
        TTerrainTriangleEdge& e = t->TriangleEdges()[static_cast<size_t>(edge)];
        // Only the diagonal of a convex quadrilateral can be exchanged.
        if (e.GetFlipStatus(*t) != 0)
            return;
        const TTerrainSetShading& shading = t->GetViewSettingsShading(*FGrx);
        // Copied before the flip, which may rewrite the edge's own pair; the two triangles that
        // met here are the ones to invalidate.
        const std::array<int32_t, 2> sides = e.Triangles;
        e.Flip(*t, shading.Triangles.Lighting.Direction, shading.Triangles.Lighting.Ambient);
        for (int32_t side : sides)
            if (side >= 0)
                t->InvalidateTriangle(side, false);
    } else {
        // A selected triangle item holds an index that the deletion may shift or remove, so the
        // selection is dropped first.
        if (auto* current = dynamic_cast<TTerrainElementItem*>(FGrx->CurrentItem());
            current && current->Kind == TTerrainElementKind::teTriangle)
            FGrx->ClearSelected();
        // Searched again from the click itself; the hot index may date from an earlier cursor
        // position.
        const int32_t triangle = TriangleUnder(*t, X, Y);
        if (triangle < 0)
            return;
        t->DeleteTriangle(triangle);
        HotTriangleIndex = -1;
    }
    // Shared end of both tools: the terrain is marked changed before the step is recorded, and the
    // redraw comes last.
    t->InvalidateStreams();
    t->Change();
    TerrainStep(*t, caption, std::move(before));
    if (Project)
        Project->Change();
    RedrawTerrainView();
}

// Draws the highlight of the active mouse mode. The hot indices are checked against the present
// counts, as the terrain may have lost elements or been switched since the last move.
void TOrizForm::DrawModePreview()
{
    TTerrain* t = CurrentTerrainOfSet();
    if (!t)
        return;
    if (_MouseFunc == 403 && HotPointIndex != -1 && TriangleInsertion && &TriangleInsertion->Terrain == t)
        TriangleInsertion->DrawTriangleInsertion();
    else if (_MouseFunc == 500 && HotEdgeTriangle >= 0 && HotEdgeIndex >= 0 && HotEdgeIndex < t->TriangleLineCount())
        t->ElementItem(TTerrainElementKind::teEdge, HotEdgeIndex).DrawFlipState();
    else if (_MouseFunc == 505 && HotTriangleIndex >= 0 && HotTriangleIndex < t->TriangleCount())
        t->ElementItem(TTerrainElementKind::teTriangle, HotTriangleIndex).DrawHot();
    else if ((_MouseFunc == 510 || _MouseFunc == 520) && FBoundary)
        FBoundary->DrawAdjustBoundary();
}

namespace {

}  // namespace

void TOrizForm::UpdateControls()
{
    TCommonForm::UpdateControls();
    TTerrainSet* set = TerrainSetOf(Project);
    TTerrain* current = set ? set->CurrentTerrain : nullptr;
    // A grid terrain has no triangle editing, so the three triangle commands are disabled for it.
    // With no current terrain they stay enabled.
    const bool grid = current && current->TerrainMode == 1;
    for (const char* name : {"tbCalculateTriangles", "tbDeleteTriangles", "tbFlipTriangles"})
        if (QAction* a = Command(name))
            a->setEnabled(!grid);
    // By the selection: the boundary adjustment for one oasis or perimeter,
    // the adjusted hull for terrain points and breaklines.
    UpdateAdjustBoundaryEntries();
    if (QAction* a = Command("mi_CalculateAdjustedHull"))
        a->setEnabled(SelectionIsPointsOrBreaklines());
    if (pmCurrentTerrain) {
        // The menu is rebuilt at each call. clear() deletes the entries the menu owns, and their
        // connections go with them, so clicks are not handled twice.
        pmCurrentTerrain->clear();
        if (set)
            for (const auto& t : set->Terrains) {
                QAction* a = pmCurrentTerrain->addAction(QString::fromStdString(TerrainCaption(*t)));
                TTerrain* terrain = t.get();
                // The entry keeps a plain pointer to its terrain, so this method must run again
                // whenever a terrain is added to or taken from the set.
                connect(a, &QAction::triggered, this, [this, terrain] { pmCurrentTerrainClick(terrain); });
            }
    }
    if (tbCurrentTerrain) {
        tbCurrentTerrain->setText(current ? QString::fromStdString(TerrainCaption(*current)) : QString());
        tbCurrentTerrain->setToolTip(
            current ? QString::fromStdString(current->Name + " [" +
                                             (current->CurrentLayer ? current->CurrentLayer->Name : std::string()) +
                                             "]")
                    : QString());
    }
    if (FGrx) {
        // The current terrain may be another one by now, and a triangle index from the previous
        // one would be a wrong start for the search.
        FGrx->ZSearchSeed = -1;
        FGrx->ChangeWorld();
    }
    for (const char* name : {"b_CalcDist", "b_ZoomWindow"})
        if (QAction* a = Command(name))
            a->setEnabled(true);
}

void TOrizForm::pmCurrentTerrainClick(TCloneable* Terrain)
{
    TTerrainSet* set = TerrainSetOf(Project);
    auto* terrain = dynamic_cast<TTerrain*>(Terrain);
    if (!set || !terrain)
        return;
    // The pointer becomes current only when the set itself holds it; otherwise the current terrain
    // stays as it was and the controls are just refreshed.
    for (const auto& t : set->Terrains)
        if (t.get() == terrain)
            set->CurrentTerrain = terrain;
    UpdateControls();
}

void TOrizForm::tbCurrentTerrainClick()
{
    TTerrainSet* set = TerrainSetOf(Project);
    if (!set || set->Terrains.empty())
        return;
    int32_t next = 0;
    // Steps to the next terrain and wraps round: with three terrains, index 2 gives (2 + 1) % 3 =
    // 0. Without a current terrain the first is taken. The set is known not to be empty, so the
    // divisor is not zero.
    if (set->CurrentTerrain)
        next = (set->GetTerrainIndex(set->CurrentTerrain) + 1) % set->Count();
    set->CurrentTerrain = set->GetTerrain(next);
    UpdateControls();
    ViewStateSet();
}

void TOrizForm::mi_NewTerrainClick()
{
    TTerrainSet* set = TerrainSetOf(Project);
    if (!set)
        return;
    IdleAction();
    // The new terrain is one step of the history.
    TImportStep step(*Project);
    // The step is constructed before the terrain is made and finished after it, so the new terrain
    // falls within it.
    set->CurrentTerrain = set->NewTerrain();
    step.Finish(TranslateText("Νέο Έδαφος"));
    UpdateControls();
    ViewStateSet();
}

// Adds a point at the area-weighted centroid of the current terrain's triangles, with red
// triangles counted as holes.
void TOrizForm::ToolButton1Click()
{
    TTerrain* t = CurrentTerrainOfSet();
    if (!t)
        return;
    double w = 0, wx = 0, wy = 0, wz = 0;
    for (const TTerrainTriangle& tr : t->TriangleList) {
        if (tr.Flags.GetDeleted())
            continue;
        const TTerrainPoint &a = t->GetPoint(tr.Points[0]), &b = t->GetPoint(tr.Points[1]),
                            &c = t->GetPoint(tr.Points[2]);
        // Half the cross product of two sides, in plan: (0,0), (4,0), (0,3) gives 6. The absolute
        // value makes the direction of the vertices irrelevant, so the sign is free to tell holes
        // apart.
        double area = std::fabs(((b.X() - a.X()) * (c.Y() - a.Y()) - (c.X() - a.X()) * (b.Y() - a.Y())) / 2);
        if (tr.FColor == 0xFF0000)
            area = -area;
        w += area;
        // Each triangle contributes its own centroid, the mean of its three corners, weighted by
        // its area; dividing by w at the end gives the common one.
        wx += area * (a.X() + b.X() + c.X()) / 3;
        wy += area * (a.Y() + b.Y() + c.Y()) / 3;
        wz += area * (a.Z() + b.Z() + c.Z()) / 3;
    }
    // The weights may cancel (no triangles, or red ones as large as the
    // rest): there is no centroid then.
    if (w == 0 || !std::isfinite(wx / w) || !std::isfinite(wy / w)) {
        ShowMessageBox(TranslateText("Δεν υπάρχει κέντρο βάρους: το συνολικό εμβαδό των τριγώνων είναι μηδέν."),
                       TMsgKind::Warning);
        return;
    }
    TTerrainPoint& p = t->NewPoint();
    p.SetX(*t, wx / w);
    p.SetY(*t, wy / w);
    p.SetZ(*t, wz / w);
    p.SetName(*t, "Centroid");
    p.SetColor(*t, 0xFF8000);
    // Project needs no test here: CurrentTerrainOfSet gives null without one, and the method has
    // then already returned.
    Project->MarkChanged();
    if (FGrx)
        FGrx->ChangeWorld();
}

}  // namespace vialtro

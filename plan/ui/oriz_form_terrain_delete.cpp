/*
 * Carries out the deletion commands of the terrain menu, from the question to the user up to the
 * refreshed view. The element commands find a terrain, check the selection or whether there is
 * something to delete, and hand a small deletion function to DeleteStep, which makes it one undo
 * step. Emptying a DEM goes through TerrainKindStep instead, and the volume results belong to the
 * terrain set, so their entry records its own step. What a command needs from the selected item is
 * read before the selection is cleared.
 */
#include "plan/ui/oriz_form_terrain_delete.h"

#include "plan/ui/dialog_buttons.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_terrain_raster.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_view.h"
#include "terrain/terrain_view_settings.h"
#include "terrain/terrain_volume.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

TTerrainSet* SetOf(TOrizForm& Form)
{
    // Null without a project as well as for a set of another type, so callers have one pointer to
    // test.
    return Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
}

// The one selected item when it is a perimeter or an oasis.
const TTerrainElementItem* SelectedBoundary(TOrizForm& Form)
{
    TGrx* g = Form.Grx();
    if (!g || g->SelectedCount() != 1)
        return nullptr;
    const auto* e = dynamic_cast<const TTerrainElementItem*>(g->SelectedItems.front());
    // Index is a position in the list of its own kind, so it may be used on POBList only once the
    // item is known to be a valid line.
    if (!e || e->Kind != TTerrainElementKind::teLine || !e->Valid())
        return nullptr;
    const int32_t kind = e->Terrain.POBList[static_cast<size_t>(e->Index)].FPOBType;
    return kind == pobPerimeter || kind == pobOasis ? e : nullptr;
}

// Null unless exactly one item is selected and it is a drawing line; two selected lines would
// leave it open which polygon is meant.
const TDrawingLine* SelectedDrawingLine(TOrizForm& Form)
{
    TGrx* g = Form.Grx();
    return g && g->SelectedCount() == 1 ? dynamic_cast<const TDrawingLine*>(g->SelectedItems.front()) : nullptr;
}

bool Ask(TDeleteAllItemsForm& F, const TDeleteAllItemsDialog& Run)
{
    // A given Run takes the place of the modal dialog, so a caller can set the radio buttons
    // itself and answer true for OK.
    return Run ? Run(F) : F.exec() == QDialog::Accepted;
}

// A deletion of all of a kind the terrain has none of: the user reads
// that it has none (None names the terrain), and nothing changes.
bool NoneToDelete(const TTerrain& T, bool Has, const char* None)
{
    // True tells the caller to stop, so the test is made before the selection is cleared and a
    // refused command leaves it as it was.
    if (Has)
        return false;
    ShowMessageBox(TranslateTextFmt(None, {T.Name}), TMsgKind::Information);
    return true;
}

// A deletion of the terrain's elements (Run) as one step of the plan's
// history named Caption, the view brought up to date after it.
void DeleteStep(TOrizForm& Form, TTerrain& T, const char* Caption, const std::function<void()>& Run)
{
    // The deletion, InvalidateStreams and Change run inside the step in this order, so the terrain
    // announces its change only after the elements are gone. The view is redrawn once the step has
    // returned.
    Form.TerrainDialogStep(T, Caption, [&] {
        Run();
        T.InvalidateStreams();
        T.Change();
    });
    if (TGrx* g = Form.Grx()) {
        // The seed may stem from elements that were just deleted, so the next search starts
        // without one.
        g->ZSearchSeed = -1;
        g->ChangeWorld();
    }
    Form.SelectionChanged();
}

// Every point of the terrain inside (or outside) the polygon gets the
// deletion mark, but for the protected ones; then the deletion pass.
void DeletePointsByPolygon(TTerrain& T, const std::vector<double>& X, const std::vector<double>& Y, bool Inside,
                           const std::vector<int32_t>& Protected)
{
    // One flag for each point, so the main loop need not search the protected list. With 5 points
    // and Protected {1, 9}, point 1 is flagged and 9 is passed over as out of range.
    std::vector<uint8_t> keep(static_cast<size_t>(T.PointCount()), 0);
    for (int32_t p : Protected)
        if (p >= 0 && p < T.PointCount())
            keep[static_cast<size_t>(p)] = 1;
    for (int32_t i = 0; i < T.PointCount(); ++i) {
        if (keep[static_cast<size_t>(i)])
            continue;
        TTerrainPoint& p = T.PointList[static_cast<size_t>(i)];
        // One comparison serves both directions. With Inside false, a point outside the polygon
        // gives false == false and is marked, while a point within it gives true == false and
        // stays.
        if (PointInPolygonXY(p.FX, p.FY, X, Y) == Inside)
            p.DeleteItem();
    }
    // The points are removed only here, after the loop, so the indices used for keep and PointList
    // hold during the marking.
    T.PerformDelete();
}

}  // namespace

TDeleteAllItemsForm::TDeleteAllItemsForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("DeleteAllItemsForm");
    auto* layout = new QVBoxLayout(this);
    gbDeleteAllItems = new QGroupBox(this);
    gbDeleteAllItems->setObjectName("gbDeleteAllItems");
    auto* g = new QVBoxLayout(gbDeleteAllItems);
    // The three buttons share the group box as parent, which in Qt makes them exclude each other.
    // The commands rely on this: they test rbEverything first, then rbInsideBoundary, and take
    // what is left as outside.
    rbInsideBoundary = new QRadioButton(Tr("Εντός επιλεγμένου ορίου"), gbDeleteAllItems);
    rbInsideBoundary->setObjectName("rbInsideBoundary");
    rbOutsideBoundary = new QRadioButton(Tr("Εκτός επιλεγμένου ορίου"), gbDeleteAllItems);
    rbOutsideBoundary->setObjectName("rbOutsideBoundary");
    rbEverything = new QRadioButton(Tr("Ανεξαρτήτως επιλεγμένου ορίου"), gbDeleteAllItems);
    rbEverything->setObjectName("rbEverything");
    // One choice is set from the start, so OK has a defined meaning even when the user touches
    // nothing.
    rbInsideBoundary->setChecked(true);
    for (QRadioButton* r : {rbInsideBoundary, rbOutsideBoundary, rbEverything})
        g->addWidget(r);
    layout->addWidget(gbDeleteAllItems);
    AddDialogButtons(this, layout, "OK", "Cancel");
}

void EmptyDem(TOrizForm& Form)
{
    TTerrainSet* set = SetOf(Form);
    TTerrain* t = set ? set->CurrentTerrain : nullptr;
    // Mode 1 is the DEM. Any other mode ends here without a question, so the menu entry can call
    // this for whatever terrain is current.
    if (!t || t->TerrainMode != 1)
        return;
    if (ShowMessageBoxEx(TranslateText("Προσοχή. Το υπάρχον έδαφος (DEM) θα διαγραφεί. Συνέχεια;"),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrNo)
        return;
    // The emptying and the change to mode 0 are passed as one function, so both fall under the
    // same step and the terrain is not left a DEM without data between two steps.
    TerrainKindStep(Form, *t, "Διαγραφή DEM", [t] {
        t->EmptyDEM();
        t->SetTerrainMode(0);
    });
    Form.SelectionChanged();
}

void DeleteTerrainPoints(TOrizForm& Form, bool RequireBoundary, const TDeleteAllItemsDialog& Run)
{
    TTerrainSet* set = SetOf(Form);
    TGrx* g = Form.Grx();
    if (!g)
        return;
    // The terrain to work on is settled by the form, which may give none; the command then ends
    // without a message of its own.
    TTerrain* t = Form.TerrainToWorkOn(set ? set->CurrentTerrain : nullptr);
    if (!t)
        return;
    // At most one of the two is set: the drawing line is looked for only when the selection is not
    // a terrain boundary.
    const TTerrainElementItem* boundary = SelectedBoundary(Form);
    const TDrawingLine* line = boundary ? nullptr : SelectedDrawingLine(Form);
    // Tested ahead of the DEM case, so the entry that needs a boundary gives this message on a DEM
    // too.
    if (RequireBoundary && !boundary && !line) {
        ShowMessageBox(TranslateText("Δεν έχετε επιλέξει περίμετρο ή όαση"), TMsgKind::Information);
        return;
    }
    // A DEM is emptied as a whole whatever boundary is selected. EmptyDem puts its own question,
    // so none is asked here.
    if (t->TerrainMode == 1) {
        EmptyDem(Form);
        return;
    }
    if (boundary || line) {
        TDeleteAllItemsForm f(&Form);
        f.setWindowTitle(Tr("Διαγραφή Σημείων"));
        f.gbDeleteAllItems->setTitle(Tr("Διαγραφή όλων των σημείων"));
        if (!Ask(f, Run))
            return;
        if (f.rbEverything->isChecked()) {
            g->ClearSelected();
            DeleteStep(Form, *t, "Διαγραφή Σημείων", [t] { t->DeleteAllPoints(); });
        } else {
            const bool inside = f.rbInsideBoundary->isChecked();
            // The polygon is copied into xs and ys because boundary and line point to the selected
            // item, which is not used again once ClearSelected has run.
            std::vector<double> xs, ys;
            std::vector<int32_t> own;
            if (boundary) {
                // The boundary's own terrain: its points stay.
                TTerrain& bt = boundary->Terrain;
                // The boundary's own points lie on the polygon's edge, where an inside test may
                // fall either way, so their indices are kept to be protected.
                own = bt.POBList[static_cast<size_t>(boundary->Index)].POBPointList;
                for (int32_t p : own) {
                    xs.push_back(bt.PointList[static_cast<size_t>(p)].FX);
                    ys.push_back(bt.PointList[static_cast<size_t>(p)].FY);
                }
                // The indices count in the boundary's terrain. If another terrain is worked on,
                // index 7 would shield an unrelated point 7 there, so the list is emptied and only
                // the coordinates are used.
                if (&bt != t)
                    own.clear();
            } else {
                // A drawing line has no points in the terrain, so own stays empty and no point is
                // protected.
                for (int32_t i = 0; i < line->Count(); ++i) {
                    xs.push_back(line->GetPointX(i));
                    ys.push_back(line->GetPointY(i));
                }
            }
            g->ClearSelected();
            DeleteStep(Form, *t, "Διαγραφή Σημείων", [&] { DeletePointsByPolygon(*t, xs, ys, inside, own); });
        }
        return;
    }
    // Every point: asked first, which the command never did.
    if (ShowMessageBoxEx(TranslateText("Να διαγραφούν όλα τα σημεία του εδάφους;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    // Reached only without a usable boundary and after a Yes; any other answer has left the
    // command above.
    g->ClearSelected();
    DeleteStep(Form, *t, "Διαγραφή Σημείων", [t] { t->DeleteAllPoints(); });
}

void DeleteTerrainTriangles(TOrizForm& Form, const TDeleteAllItemsDialog& Run)
{
    TTerrainSet* set = SetOf(Form);
    TTerrain* t = set ? set->CurrentTerrain : nullptr;
    TGrx* g = Form.Grx();
    if (!g)
        return;
    if (!t) {
        ShowMessageBox(TranslateText("Δεν υπάρχει φυσικό έδαφος."), TMsgKind::Information);
        return;
    }
    if (const TTerrainElementItem* boundary = SelectedBoundary(Form)) {
        TDeleteAllItemsForm f(&Form);
        f.setWindowTitle(Tr("Διαγραφή Τριγώνων"));
        f.gbDeleteAllItems->setTitle(Tr("Διαγραφή όλων των τριγώνων"));
        if (!Ask(f, Run))
            return;
        TTerrain& bt = boundary->Terrain;
        // A copy of the line, so that DeleteTriangles gets a boundary that does not live in the
        // list of the terrain it changes.
        const TTerrainLine line = bt.POBList[static_cast<size_t>(boundary->Index)];
        // Everything means the triangles of the current terrain, while inside and outside act on
        // bt, the terrain the boundary belongs to. The two can differ when several terrains are
        // shown.
        if (f.rbEverything->isChecked()) {
            g->ClearSelected();
            DeleteStep(Form, *t, "Διαγραφή Τριγώνων", [t] { t->DeleteAllTriangles(); });
        } else {
            // Result 1 stands for crossed triangles and 2 for crossed breaklines. Both end the
            // command before the selection is cleared, so the boundary stays selected for the user
            // to look at.
            const int32_t r = bt.ValidateBoundary(line);
            if (r == 1 || r == 2) {
                Form.AddOrizMessage("[" + bt.Name + "] " +
                                        TranslateText(r == 1 ? "Το επιλεγμένο όριο τέμνεται από ένα ή περισσότερα τρίγωνα."
                                                             : "Το επιλεγμένο όριο τέμνεται από μία ή περισσότερες ΓΑΚ."),
                                    nullptr, true);
                return;
            }
            g->ClearSelected();
            const bool inside = f.rbInsideBoundary->isChecked();
            DeleteStep(Form, bt, "Διαγραφή Τριγώνων", [&] { bt.DeleteTriangles(line, inside); });
        }
        return;
    }
    // Without a boundary no question is asked; only a terrain with no triangles stops the command.
    if (NoneToDelete(*t, t->TriangleCount() > 0, "Το έδαφος \"%s\" δεν έχει τρίγωνα."))
        return;
    g->ClearSelected();
    DeleteStep(Form, *t, "Διαγραφή Τριγώνων", [t] { t->DeleteAllTriangles(); });
}

void AddTerrainDeleteMenu(TOrizForm& Form, QMenu& Terrain)
{
    QMenu* all = Terrain.addMenu(Tr("Διαγραφή Όλων"));
    all->setObjectName("mi_DeleteAllTerrain");
    all->menuAction()->setObjectName("mi_DeleteAllTerrain");
    const auto item = [&](QMenu* menu, const char* name, const char* caption, std::function<void()> run) {
        QAction* a = menu->addAction(Tr(caption));
        a->setObjectName(name);
        // The form is the context object of the connection, so Qt drops the connection when the
        // form is destroyed and the captured reference is not used after that.
        QObject::connect(a, &QAction::triggered, &Form, run);
    };
    // The current terrain; without one the user reads that there is none.
    auto current = [&Form]() -> TTerrain* {
        TTerrainSet* set = SetOf(Form);
        TTerrain* t = set ? set->CurrentTerrain : nullptr;
        if (!t)
            ShowMessageBox(TranslateText("Δεν υπάρχει φυσικό έδαφος."), TMsgKind::Information);
        return t;
    };
    item(all, "mi_DeleteTerrainPoints", "Σημείων", [&Form] { DeleteTerrainPoints(Form, false); });
    item(all, "mi_DeleteTerrainPointsEx", "Σημείων εντός/εκτός ορίου", [&Form] { DeleteTerrainPoints(Form, true); });
    item(all, "mi_DeleteTerrainTriangles", "Τριγώνων", [&Form] { DeleteTerrainTriangles(Form); });
    const struct {
        const char* Name;
        const char* Caption;
        const char* Step;
        int32_t Kind;
        const char* None;
    } kinds[] = {{"mi_DeleteTerrainBreaklines", "Γραμμών Αλλαγής Κλίσης", "Διαγραφή Γραμμών Αλλαγής Κλίσης", pobBreakline,
                  "Το έδαφος \"%s\" δεν έχει γραμμές αλλαγής κλίσης."},
                 {"mi_DeleteTerrainPerimeters", "Περιμέτρων", "Διαγραφή Περιμέτρων", pobPerimeter,
                  "Το έδαφος \"%s\" δεν έχει περιμέτρους."},
                 {"mi_DeleteTerrainOases", "Οάσεων", "Διαγραφή Οάσεων", pobOasis, "Το έδαφος \"%s\" δεν έχει οάσεις."}};
    for (const auto& k : kinds) {
        // The values are copied out because kinds is a local array that is gone when an entry is
        // triggered. The text pointers may be kept, since they point to string literals.
        const int32_t kind = k.Kind;
        const char* none = k.None;
        const char* step = k.Step;
        item(all, k.Name, k.Caption, [&Form, current, kind, none, step] {
            if (TTerrain* t = current()) {
                // Lines already marked as deleted do not count: a terrain whose two perimeters
                // both carry the mark is reported as having none.
                const bool has = std::any_of(t->POBList.begin(), t->POBList.end(), [kind](const TTerrainLine& l) {
                    return l.FPOBType == kind && !l.Flags.GetDeleted();
                });
                if (NoneToDelete(*t, has, none))
                    return;
                if (TGrx* g = Form.Grx())
                    g->ClearSelected();
                DeleteStep(Form, *t, step, [t, kind] { t->DeleteAllPOB(kind); });
            }
        });
    }
    item(all, "mi_DeleteTerrainContours", "Ισοϋψών", [&Form, current] {
        if (TTerrain* t = current()) {
            if (NoneToDelete(*t, t->ContourCount() > 0, "Το έδαφος \"%s\" δεν έχει ισοϋψείς."))
                return;
            if (TGrx* g = Form.Grx())
                g->ClearSelected();
            // Contours are dropped by clearing their list, without marks or a deletion pass;
            // DeleteStep still supplies the undo step and the refresh.
            DeleteStep(Form, *t, "Διαγραφή Ισοϋψών", [t] { t->ContourList.clear(); });
        }
    });
    item(all, "mi_DeleteTerrainVolume", "Ογκομετρικών Διαφορών", [&Form] {
        TTerrainSet* set = SetOf(Form);
        if (!set)
            return;
        // A volume that was never made and one without columns are treated alike, so no empty step
        // enters the history.
        if (!set->Volume || set->Volume->ColumnCount() == 0) {
            ShowMessageBox(TranslateText("Δεν υπάρχουν ογκομετρικές διαφορές."), TMsgKind::Information);
            return;
        }
        if (TGrx* g = Form.Grx())
            g->ClearSelected();
        // One step of the entry's name, which gives the volume back.
        TUndo* undo = Form.GetUndo();
        // The state has to be cloned before Clear, because it is what the undo step restores.
        // Without a history no copy is made.
        std::unique_ptr<TCloneable> before = undo ? set->Volume->UndoState().CloneObject() : nullptr;
        set->Volume->Clear();
        if (undo)
            undo->AddModifiedStep(TranslateText("Διαγραφή Ογκομετρικών Διαφορών"), &set->Volume->UndoState(),
                                  std::move(before));
        else if (Form.Project)
            Form.Project->MarkChanged();
        if (Form.Project)
            Form.Project->Change();
        if (TGrx* g = Form.Grx())
            g->ChangeWorld();
        Form.SelectionChanged();
    });
    item(&Terrain, "mi_EmptyDem", "Διαγραφή DEM", [&Form] { EmptyDem(Form); });
}

}  // namespace vialtro

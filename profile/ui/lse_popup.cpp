// The right-click menu of the profile window: its entries by the display
// mode, the selection and the picked point, and what each entry does.
#include "profile/ui/lse_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_line.h"
#include "profile/grx_lse.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "profile/model/lse_mass_haul_items.h"
#include "profile/model/pi_flag.h"
#include "road/intersection_steps.h"
#include "ui/workwindow/menu_tools.h"
#include "ui/workwindow/workspaces.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

namespace vialtro {

namespace {

std::string Tr(const char* Text) { return FinishText(TranslateText(Text)); }

// An empty list gives false, whereas std::all_of alone would give true; without that test the
// type-specific entries would match an empty selection.
template <class T>
bool AllOf(const std::vector<TGrxItem*>& Items)
{
    return !Items.empty() &&
           std::all_of(Items.begin(), Items.end(), [](TGrxItem* i) { return dynamic_cast<T*>(i) != nullptr; });
}

// The ids of the entries whose work belongs to other parts of the program:
// offered only when their command is registered.
bool Registered(int32_t Id) { return LseCommands().count("popup_" + std::to_string(Id)) != 0; }

// Walks submenus depth first, so the ids come out in the order the entries appear. The action that
// opens a submenu contributes no id of its own, only those of its children.
void CollectIds(const QMenu& Menu, std::vector<int32_t>& Ids)
{
    for (QAction* a : Menu.actions()) {
        if (a->menu())
            CollectIds(*a->menu(), Ids);
        else if (!a->isSeparator())
            Ids.push_back(MenuTag(*a));
    }
}

}  // namespace

// Each entry is passed on as "id:caption", and a backslash in the caption puts it into a submenu,
// so 250 can appear at the top level or under the transformations. The ids are the contract with
// PopupClicked: a new one needs a case there or a registered command named "popup_" plus the id.
// The click position is stored because the insert commands started later begin from it.
void TLseForm::BuildPopupMenu(double Wx, double Wy)
{
    // The menu and PopupItems are emptied before the early return below, so a missing drawing
    // surface or profile leaves no entries or item pointers from the previous click.
    ClearPopup();
    PopupItems.clear();
    FPopupX = Wx;
    FPopupY = Wy;
    if (!FGrx || !Lse)
        return;
    TGrxLse& g = *FGrx;
    const int mode = Lse->LseMode;
    const std::vector<TGrxItem*> selected = g.SelectedItems;
    const int count = static_cast<int>(selected.size());
    TGrxItem* current = g.CurrentItem();
    const int picked = g.CurrentData.Item;
    const auto add = [this](int32_t id, const std::string& caption) {
        AddPopupItem(std::to_string(id) + ":" + caption);
    };
    const auto sep = [this] { AddPopupItem("-"); };
    AddPopupItem("100:" + Tr("Μεγέθυνση Παραθύρου"));
    if (count > 0 && mode != 1) {
        add(200, Tr("Αποεπιλογή"));
        // True only when the whole selection is grade lines or the whole selection is ground
        // lines. A mix of the two gives false and falls to the branch with the transformation
        // submenu.
        const bool lines = AllOf<TPolyLine>(selected) || AllOf<TMhkoLine>(selected);
        if (lines) {
            sep();
            add(250, Tr("Μετακίνηση"));
        } else if (AllOf<TGrxItem>(selected) && !AllOf<TMandatoryPoint>(selected) &&
                   !AllOf<TDistributionLineGrx>(selected)) {
            sep();
            const std::string sub = Tr("Μετασχηματισμοί") + "\\";
            add(250, sub + Tr("Μετακίνηση"));
            add(260, sub + Tr("Περιστροφή"));
            add(270, sub + Tr("Μεγέθυνση#Scale#"));
        }
        if (AllOf<TDrawingLine>(selected)) {
            const std::string sub = Tr("Μετασχηματισμοί") + "\\";
            add(271, sub + Tr("Αντιστροφή κατά Χ"));
            add(272, sub + Tr("Αντιστροφή κατά Υ"));
            // A line can be broken only at an inner point, since breaking at an end would leave
            // nothing on one side. With 4 points, picked may be 1 or 2.
            if (auto* line = dynamic_cast<TDrawingLine*>(current); line && picked > 0 && picked < line->Count() - 1)
                add(650, Tr("Εργαλεία") + "\\" + Tr("Σπάσιμο στο σημείο"));
            add(660, Tr("Επέκταση προς αρχή"));
            add(670, Tr("Επέκταση προς τέλος"));
            if (g.CurrentData.Count > 1)
                add(680, Tr("Διαγραφή σημείου"));
        }
        if (count == 1 && dynamic_cast<TMhkoLine*>(current)) {
            auto* ground = dynamic_cast<TMhkoLine*>(current);
            add(290, Tr("Αντιγραφή με μετατόπιση"));
            sep();
            add(300, Tr("Επέκταση προς αριστερά"));
            add(310, Tr("Επέκταση προς δεξιά"));
            // One entry toggles the point, so the caption follows its present state: 312 switches
            // a valid point off, 311 switches an invalid one on. Without a point in range the menu
            // shows 311, and PopupClicked tests the index again before acting.
            if (picked >= 0 && picked < ground->Points.Count() && ground->Points[picked]->Valid)
                add(312, Tr("Απενεργοποίηση σημείου"));
            else
                add(311, Tr("Ενεργοποίηση σημείου"));
            add(410, Tr("Διαγραφή σημείου"));
            add(445, Tr("Αντιγραφή εδάφους σε νέα πολυγωνική"));
            sep();
            add(447, Tr("Εμφάνιση στην Οριζοντιογραφία"));
            add(448, Tr("Εμφάνιση στις Διατομές"));
        }
        if (count == 1 && dynamic_cast<TPolyLine*>(current)) {
            auto* grade = dynamic_cast<TPolyLine*>(current);
            add(320, Tr("Επέκταση προς αριστερά"));
            add(330, Tr("Επέκταση προς δεξιά"));
            add(415, Tr("Διαγραφή σημείου"));
            add(430, Tr("Αντιγραφή ερυθράς σε νέο έδαφος"));
            add(435, Tr("Αντιγραφή με μετατόπιση"));
            sep();
            add(681, Tr("Ενημέρωση οριογραμμών οδοστρώματος"));
            // Merging needs two neighbouring inner vertices that turn the same way. With n = 5,
            // picked may be 1 or 2, so the partner is 2 or 3 and the end vertices 0 and 4 are
            // never involved.
            const int64_t n = grade->PIList.Count();
            if (picked > 0 && picked < n - 2 && grade->PIList[picked]->isClockWise == grade->PIList[picked + 1]->isClockWise)
                add(682, Tr("Ενοποίηση με επόμενη κορυφή"));
        }
        sep();
        add(400, Tr("Διαγραφή αντικειμένων"));
        add(420, Tr("Ιδιότητες"));
        // The line editor entry appears only while its command is registered, because PopupClicked
        // merely forwards 425 to it.
        if (lines && LseCommands().count("mi_EditCurves"))
            add(425, Tr("Επεξεργασία γραμμής"));
    }
    // The junction entry belongs to the junctions of the plan: offered on
    // the profile of an access's secondary road or helper road while the
    // secondary road has ground and grade lines.
    if (Registered(683) && BranchUpdateOffered()) {
        sep();
        add(683, Tr("Ενημέρωση ερυθράς από κλάδο"));
    }
    if (count == 0 && mode != 1) {
        // The larger of the two axis tolerances is used, so the search reaches at least as far as
        // either axis asks for.
        const double tolerance = std::max(g.MouseClickNearX, g.MouseClickNearY);
        std::vector<TGrxItem*> near = g.FindItemListNear(Wx, Wy, tolerance);
        if (!near.empty())
            sep();
        // At most 21 items are listed, which gives ids 1000 to 1020, exactly the range
        // PopupClicked treats as a selection. Raising this limit means widening that range too.
        for (size_t k = 0; k < near.size() && k < 21; ++k) {
            // The position in PopupItems is the link back from the id: entry 1003 selects
            // PopupItems[3]. The push and the add must therefore stay paired.
            PopupItems.push_back(near[k]);
            add(1000 + static_cast<int32_t>(k), TranslateTextFmt("Επιλογή αντικειμένου \"%s\"", {NameOf(*near[k], Wx, Wy)}));
        }
    }
    if (count == 1 && dynamic_cast<TPIFlag*>(selected.front())) {
        sep();
        add(500, Tr("Ευθυγράμμιση κατά Χ.Θ."));
        add(501, Tr("Ευθυγράμμιση όλων κατά Χ.Θ."));
        add(502, Tr("Ευθυγράμμιση όλων κατά Χ.Θ., Η"));
        add(503, Tr("Ευθυγράμμιση όλων κατά Χ.Θ., Δh"));
        add(504, Tr("Απόκρυψη σημαίας"));
    }
    // In display mode 1 the general editing entries above are left out, and a single selected
    // grade line gets the flag entries instead. A picked vertex without a flag counts as not
    // printable, so 506 is shown for it.
    if (mode == 1 && count == 1)
        if (auto* grade = dynamic_cast<TPolyLine*>(selected.front())) {
            sep();
            const bool printable = picked >= 0 && picked < grade->PIList.Count() && grade->PIList[picked]->Flag &&
                                   grade->PIList[picked]->Flag->isPrintable;
            if (printable)
                add(505, Tr("Απόκρυψη σημαίας"));
            else
                add(506, Tr("Εμφάνιση σημαίας"));
            add(507, Tr("Απόκρυψη όλων των σημαιών"));
            add(508, Tr("Εμφάνιση όλων των σημαιών"));
        }
    if (count == 1 && dynamic_cast<TDistributionLineGrx*>(selected.front()))
        add(600, Tr("Αλλαγή σημείων τομής"));
}

// The junction functions are optional hooks, so both are tested before being called. The caller
// index is required by the first hook's signature and is not used here; a profile that belongs to
// no access yields a null junction and hides the entry.
bool TLseForm::BranchUpdateOffered() const
{
    const TIntersectionSteps& steps = IntersectionSteps();
    if (!Project || !Lse || !steps.AccessOfProfileRoad || !steps.SecRoadLsePolyExists)
        return false;
    int32_t caller = -1;
    TIntersection* x = steps.AccessOfProfileRoad(*Project, Lse->RoadSetId(), caller);
    return x && steps.SecRoadLsePolyExists(*x);
}

// Reads the ids from the menu as it was last built, so BuildPopupMenu has to run first for them to
// match the current selection.
std::vector<int32_t> TLseForm::PopupIds() const
{
    std::vector<int32_t> ids;
    CollectIds(*Generalpopup, ids);
    return ids;
}

// With ShowPopupMenu off, the menu is still built but not displayed, which lets PopupIds inspect
// it and PopupClicked be called directly.
void TLseForm::CreateAndShowPopupMenu(double Wx, double Wy)
{
    BuildPopupMenu(Wx, Wy);
    if (!ShowPopupMenu)
        return;
    const int32_t result = ShowPopup();
    // Closing is tested after the menu returns, because the form may have started to close while
    // the menu was open. A negative result means that no entry was chosen.
    if (Closing || result < 0)
        return;
    PopupClicked(nullptr, result, Wx, Wy);
}

// Serves ground, grade and drawing lines alike; the type of the current item picks the branch,
// while Caption only names the undo block. In each branch the undo action is added while the line
// still has its point, since recording after the deletion would store the wrong state.
void TLseForm::DeletePickedPoint(const char* Caption)
{
    TGrxItem* item = FGrx->CurrentItem();
    const int i = FGrx->CurrentData.Item;
    if (!item || i < 0)
        return;
    TUndo* undo = GetUndo();
    if (auto* grade = dynamic_cast<TPolyLine*>(item)) {
        if (i >= grade->PIList.Count())
            return;
        if (undo) {
            undo->NewBlock(TranslateText(Caption));
            undo->AddAction(atModified, grade);
            undo->BlockDone();
        }
        grade->DeletePoint(i);
    } else if (auto* ground = dynamic_cast<TMhkoLine*>(item)) {
        // The station goes with the point, from every ground line: the
        // history keeps the stations with all the lines' points.
        if (i >= ground->Points.Count())
            return;
        if (undo && Lse) {
            undo->NewBlock(TranslateText(Caption));
            undo->AddAction(atModified, &Lse->StationsState);
            undo->BlockDone();
        }
        ground->DeletePoint(i);
    } else if (auto* line = dynamic_cast<TDrawingLine*>(item)) {
        if (i >= line->Count() || line->Count() < 2)
            return;
        if (undo) {
            undo->NewBlock(TranslateText(Caption));
            undo->AddAction(atModified, line);
            undo->BlockDone();
        }
        line->DeletePoint(i);
    }
    // The index must be dropped because it now names a different point: after point 3 is removed,
    // the former point 4 sits at index 3 and a second delete would hit it.
    FGrx->CurrentData.Item = -1;
    DoChange();
    SelectionChanged();
}

// Balancing lines are not deleted like other items: they are taken out of the curve first and out
// of the local list, and whatever remains goes through the ordinary deletion. The two kinds share
// one undo block when both are selected.
void TLseForm::DeleteSelectedItems()
{
    if (!FGrx || FGrx->PreviewMode || FGrx->SelectedCount() == 0)
        return;
    // Works on a copy, because entries are erased from it and FGrx's own selection is cleared
    // before the items are deleted.
    std::vector<TGrxItem*> selection = FGrx->SelectedItems;
    // Balancing lines leave the mass-haul curve, which rebuilds its table
    // and key points; the curve as it was goes into the block of the
    // deletion, with the other items deleted.
    bool lines = false;
    // This has to be taken before the first DeleteDistributionLine call, as it is the state that
    // undo returns to.
    std::unique_ptr<TCloneable> curveBefore = Lse ? Lse->MassHaulBefore() : nullptr;
    if (Lse && Lse->BrucknerLine) {
        for (auto it = selection.begin(); it != selection.end();) {
            if (auto* l = dynamic_cast<TDistributionLineGrx*>(*it)) {
                // A graphic whose line is no longer in the curve gives a negative index. It still
                // leaves the list and sets the flag, so SyncMassHaulItems runs for it as well.
                const int32_t n = Lse->BrucknerLine->DistrLines.IndexOf(l->Line);
                if (n >= 0)
                    Lse->BrucknerLine->DeleteDistributionLine(n);
                it = selection.erase(it);
                lines = true;
            } else {
                ++it;
            }
        }
    }
    // Only balancing lines were selected, so no item deletion follows and RecordMassHaulEdit
    // records the curve change on its own.
    if (selection.empty()) {
        FGrx->ClearSelected();
        if (lines) {
            Lse->SyncMassHaulItems();
            Lse->RecordMassHaulEdit(TranslateText("Διαγραφή αντικειμένων"), std::move(curveBefore));
        }
        DoChange();
        SelectionChanged();
        return;
    }
    TUndo* undo = GetUndo();
    // The object is named only when it is the sole thing deleted. One drawing line plus two
    // balancing lines gets the plural caption, although just one item is left in the list.
    if (undo)
        undo->NewBlock(selection.size() == 1 && !lines ? TranslateText("Διαγραφή αντικειμένου ") + "\"" +
                                                             selection.front()->ObjectName(false, {}) + "\""
                                                       : TranslateText("Διαγραφή αντικειμένων"));
    // The earlier curve is moved into the open block, so a single undo brings back the balancing
    // lines and the other items together.
    if (undo && lines && Lse)
        undo->AddModified(&Lse->MassHaulState, std::move(curveBefore));
    // The selection is cleared before the items go, so that it keeps no pointers to deleted
    // objects.
    FGrx->ClearSelected();
    // Each item is either handed to the undo history as deleted or deletes itself, never both.
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        if (undo)
            undo->AddAction(atDeleted, *it);
        else
            (*it)->DeleteItem();
    }
    if (undo)
        undo->BlockDone();
    if (lines)
        Lse->SyncMassHaulItems();
    DoChange();
    SelectionChanged();
}

// Carries out an entry by its id. The current item and picked point are read once at the start,
// because several cases clear the selection before they finish. The cases test the item's type
// again, so an id that does not fit the current item mostly does nothing.
void TLseForm::PopupClicked(const std::vector<TCloneable*>*, int32_t PopResult, double wX, double wY)
{
    if (!FGrx || !Lse || Closing)
        return;
    TGrxLse& g = *FGrx;
    TGrxItem* current = g.CurrentItem();
    const int picked = g.CurrentData.Item;
    // Starts from the position stored by BuildPopupMenu and not from wX and wY. The mouse function
    // and start position are set before BeginInsertItem is called.
    const auto startInsert = [this](int32_t kind, const char* caption) {
        SetMouseFunc(401);
        DownPos.X = FPopupX;
        DownPos.Y = FPopupY;
        BeginInsertItem(kind, TranslateText(caption));
        UpdateCursor();
    };
    if (PopResult >= 1000 && PopResult <= 1020) {
        const size_t k = static_cast<size_t>(PopResult - 1000);
        // The list may be shorter than the id range: with 5 items near the click, ids 1005 to 1020
        // are ignored.
        if (k < PopupItems.size()) {
            PopupItems[k]->SelectItemAt(wX, wY);
            g.ChangeWorld();
            SelectionChanged();
        }
        return;
    }
    switch (PopResult) {
    case 100:
        // Both corners start at the click, so the zoom box has no size until the mouse moves on.
        ZoomBox.X1 = ZoomBox.X2 = wX;
        ZoomBox.Y1 = ZoomBox.Y2 = wY;
        SetMouseFunc(101);
        UpdateCursor();
        break;
    case 200:
        IdleAction();
        g.ClearSelected();
        SelectionChanged();
        break;
    case 600:
        if (current)
            StartDistrLineEdit(*current, true);
        break;
    case 250: StartEditCommand(106); break;
    case 260: StartEditCommand(107); break;
    case 270: StartEditCommand(108); break;
    case 271: StartEditCommand(110); break;
    case 272: StartEditCommand(111); break;
    case 290:
        if (auto* ground = dynamic_cast<TMhkoLine*>(current)) {
            // The index of the source line is looked up while current still refers to it and
            // before NewMLine adds another line to the profile.
            int source = 0;
            for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
                if (Lse->MLines[i] == ground)
                    source = static_cast<int>(i);
            IdleAction();
            g.ClearSelected();
            SelectionChanged();
            TMhkoLine* copy = Lse->NewMLine();
            copy->SelectItem();
            // PreState tells the insert command which ground line is being copied. It is set here
            // and again after BeginInsertItem, so it holds the index whatever the calls between do
            // to it.
            g.CurrentData.PreState = source;
            SetMouseFunc(401);
            DownPos.X = wX;
            DownPos.Y = wY;
            BeginInsertItem(4, TranslateText("Εισαγωγή μηκοτομής"));
            g.CurrentData.PreState = source;
            UpdateCursor();
        }
        break;
    case 300: startInsert(2, "Επέκταση μηκοτομής (αριστερά)"); break;
    case 310: startInsert(3, "Επέκταση μηκοτομής (δεξιά)"); break;
    case 311:
    case 312:
        if (auto* ground = dynamic_cast<TMhkoLine*>(current); ground && picked >= 0 && picked < ground->Points.Count()) {
            if (TUndo* undo = GetUndo()) {
                undo->NewBlock(TranslateText(PopResult == 311 ? "Ενεργοποίηση σημείου" : "Απενεργοποίηση σημείου"));
                undo->AddAction(atModified, ground);
                undo->BlockDone();
            }
            // Both entries share this code, and the id supplies the new value: 311 gives true, 312
            // gives false. The limits are recalculated afterwards because the set of valid points
            // has changed.
            ground->Points[picked]->Valid = PopResult == 311;
            ground->ReCalcLimits();
            g.ClearSelected();
            g.SetCurrentItem(nullptr);
            g.CurrentData.Item = -1;
            DoChange();
            SelectionChanged();
        }
        break;
    case 320: startInsert(2, "Επέκταση πολυγωνικής (αριστερά)"); break;
    case 330: startInsert(3, "Επέκταση πολυγωνικής (δεξιά)"); break;
    case 400: DeleteSelectedItems(); break;
    case 410: DeletePickedPoint("Διαγραφή σημείου μηκοτομής"); break;
    case 415: DeletePickedPoint("Διαγραφή σημείου πολυγωνικής"); break;
    case 680: DeletePickedPoint("Διαγραφή σημείου σχεδίου"); break;
    case 420:
        if (QAction* properties = Command("mi_Properties"))
            properties->trigger();
        break;
    case 425: RunRegistered("mi_EditCurves"); break;
    case 447:
    case 448: {
        // The section of the picked profile station in the plan or in the
        // sections of the road set.
        const int toWhat = PopResult == 447 ? 0 : 2;
        // Starts as the picked station and is handed to XSectionExist, where a result of 0 means a
        // match. The tests run left to right, so the project is used only when it exists and the
        // station is within the profile's sections.
        int32_t target = g.CurrentData.Item;
        if (!Project || !Host || g.CurrentData.Item < 0 || g.CurrentData.Item >= Lse->SectionsCount() ||
            Project->XSectionExist(Lse->RoadSetId(), g.CurrentData.Item, 1, toWhat, target) != 0) {
            ShowMessageBox(TranslateText(PopResult == 447 ? "Δεν υπάρχει αντίστοιχος δρόμος ή διατομή στην Οριζοντιογραφία."
                                                          : "Δεν υπάρχει αντίστοιχος δρόμος ή διατομή στις Διατομές."),
                           TMsgKind::Warning);
            break;
        }
        Host->ShowWorkspaceAt(Lse->RoadSetId(), toWhat, target);
        break;
    }
    case 430: RedLineToNewMhkoLine(); break;
    case 435:
        if (auto* grade = dynamic_cast<TPolyLine*>(current)) {
            int source = 0;
            for (int64_t i = 0; i < Lse->PLines.Count(); ++i)
                if (Lse->PLines[i] == grade)
                    source = static_cast<int>(i);
            // Unlike the ground line copy in case 290, the new grade line is filled and recorded
            // as created at once. It then becomes the selection and goes into command 106, the one
            // the move entry 250 starts, so that the user can place it.
            TPolyLine* copy = Lse->NewPLine();
            g.CurrentData.PreState = source;
            grade->CloneObject(*copy);
            if (TUndo* undo = GetUndo()) {
                undo->NewBlock(TranslateText("Αντιγραφή με μετατόπιση"));
                undo->AddAction(atCreated, copy);
                undo->BlockDone();
            }
            g.ClearSelected();
            copy->SelectItem();
            // Point 0 becomes the picked point, since the old index came from the click on the
            // source line.
            g.CurrentData.Item = 0;
            SelectionChanged();
            StartEditCommand(106);
        }
        break;
    case 445: MhkoLineToNewPolyLine(); break;
    case 500:
    case 501:
    case 502:
    case 503:
        if (auto* flag = dynamic_cast<TPIFlag*>(current)) {
            // 500 moves just this flag to the station of its own vertex. 501 to 503 work on the
            // whole grade line and use this flag as the model: with y() = 100 and Dy() = 5, the
            // height passed to AllignFlags is 105.
            if (PopResult == 500) {
                if (TLsePolyPI* pi = flag->PI())
                    flag->SetX(pi->x);
            } else if (TPolyLine* grade = flag->Line()) {
                const flalMode m = PopResult == 501 ? flalMode::Km : PopResult == 502 ? flalMode::KmH : flalMode::KmDy;
                grade->AllignFlags(m, flag->_dy, flag->y() + flag->Dy());
            }
            DoChange();
            g.ChangeWorld();
        }
        break;
    case 504:
        if (auto* flag = dynamic_cast<TPIFlag*>(current)) {
            flag->isPrintable = false;
            g.ClearSelected();
            DoChange();
            UpdateControls();
        }
        break;
    case 505:
    case 506:
        if (auto* grade = dynamic_cast<TPolyLine*>(current); grade && picked >= 0 && picked < grade->PIList.Count() &&
                                                              grade->PIList[picked]->Flag) {
            // These entries act on the flag of the picked vertex while the grade line is selected,
            // whereas 504 acts on a flag that is itself selected. Only hiding clears the
            // selection.
            grade->PIList[picked]->Flag->isPrintable = PopResult == 506;
            if (PopResult == 505) {
                g.ClearSelected();
                UpdateControls();
            }
            DoChange();
        }
        break;
    case 507:
    case 508:
        if (auto* grade = dynamic_cast<TPolyLine*>(current)) {
            if (PopResult == 507)
                grade->HideAllFlags();
            else
                grade->ShowAllFlags();
            DoChange();
            g.ChangeWorld();
        }
        break;
    case 650:
        // Broken on the profile's own drawing, so that the undo block goes
        // to the profile's history.
        if (TDrawing* drawing = GetDrawing()) {
            drawing->BreakSelectedLine(g);
            g.ClearSelected();
            DoChange();
            SelectionChanged();
        }
        break;
    // The kinds passed here are 1 and 2, while extending a ground or grade line to the left and
    // right passes 2 and 3, so the numbers cannot be shared between the line types.
    case 660: startInsert(1, "Επέκταση γραμμής"); break;
    case 670: startInsert(2, "Επέκταση γραμμής"); break;
    case 681:
        if (auto* grade = dynamic_cast<TPolyLine*>(current)) {
            Lse->UpdateOdostrLines(grade);
            DoChange();
            UpdateControls();
        }
        break;
    case 682:
        if (auto* grade = dynamic_cast<TPolyLine*>(current)) {
            // The index is passed on as it is; this relies on BuildPopupMenu offering 682 only for
            // an inner vertex followed by another inner vertex.
            Lse->MergePolyPoints(grade, picked);
            DoChange();
            SelectionChanged();
        }
        break;
    // Ids without a case go to the registered commands: 683 becomes "popup_683", the same key that
    // Registered looks up before the entry is offered.
    default: RunRegistered("popup_" + std::to_string(PopResult)); break;
    }
}

}  // namespace vialtro

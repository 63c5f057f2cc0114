// The context menu of the section view: built for the mode, the selection
// and the items under the pointer as paths of the base's general pop-up,
// and the actions of its entries.
#include "sections/ui/dia_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing_item.h"
#include "sections/curve.h"
#include "sections/curve_shaping.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/pipeline/module_mirror.h"
#include "sections/pipeline/topsoil.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/section_index.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/section_control_form.h"
#include "sections/ui/typical_control_form.h"
#include "sections/works/set_defaults.h"
#include "ui/controls/numeric_edit.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "sections/ui/new_dia_line_form.h"
#include "ui/workwindow/input_dialogs.h"
#include "ui/workwindow/section_commands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <string>

namespace vialtro {

namespace {

std::string Tr(const char* Text) { return TranslateText(Text); }

// Builds the pop-up's entry text as id, colon and path, so id 250 with path "A\B" becomes
// "250:A\B". A backslash in the path separates a submenu from the entry inside it. The id is what
// PopupClicked later switches on, so an id changed here must change there too.
std::string Entry(int32_t Id, const std::string& Path) { return std::to_string(Id) + ":" + Path; }

// Gives 0 for anything that is neither a line nor an area, and for null, since a dynamic_cast of
// null yields null. Callers rely on that 0 to reject items without points instead of testing the
// type themselves.
int32_t PointCountOf(const TGrxItem* Item)
{
    if (const auto* line = dynamic_cast<const TCurve*>(Item))
        return line->Count();
    if (const auto* area = dynamic_cast<const TEmbado*>(Item))
        return area->Count();
    return 0;
}

// The most items under the pointer that get an entry of their own.
constexpr int32_t MaxPickEntries = 21;
// Pick entries take the ids 2000 to 2020. PopupClicked subtracts this base to get the slot in
// FPopupItems, so no other entry may use an id in that range.
constexpr int32_t PickEntryBase = 2000;

}  // namespace

// Null when there is no section, when the section has no preview cross-section, or when the lookup
// by id finds nothing. Callers have to test the result.
TTypikh* TDiaForm::PreviewTypikh() const
{
    return Sec && Sec->TypDiatomh ? Sec->TypikhById(Sec->TypDiatomh->TypikhId) : nullptr;
}

// Finds the typical point behind the current point of the one selected line. Line is an optional
// output and is filled as soon as a single line is selected, even if the method then returns null
// because the point index is out of range or there is no typical. A caller can therefore get a
// line without a point.
TTypPoint* TDiaForm::CurrentTypPoint(TCurve** Line) const
{
    if (Line)
        *Line = nullptr;
    if (!FGrx || FGrx->SelectedCount() != 1)
        return nullptr;
    auto* line = dynamic_cast<TCurve*>(FGrx->SelectedAt(0));
    if (!line)
        return nullptr;
    if (Line)
        *Line = line;
    const int32_t i = FGrx->CurrentData.Item;
    TTypikh* typ = PreviewTypikh();
    if (!typ || i < 0 || i >= line->Count())
        return nullptr;
    return ResolveTypPointRef(line->Point(i).TypPointRec, typ);
}

// Looks up the counterpart of C through the ids the preview cross-section holds. With one branch
// only the side decides: side 1 gives OdoRid, otherwise OdoLid. With two branches the branch
// counts as well: branch 1 gives OdoRid or OdoResid, branch 2 gives OdoLesid or OdoLid. Other
// branch values and negative ids give null. The result may be C itself, which CopyToConjugate
// checks for.
TTypOdostrosia* TDiaForm::ConjugateOdostrosia(const TTypOdostrosia& C) const
{
    TTypikh* typ = PreviewTypikh();
    TDiatomh* preview = Sec ? Sec->TypDiatomh.get() : nullptr;
    if (!typ || !preview)
        return nullptr;
    int32_t id = -1;
    if (!typ->DyoKladoi)
        id = C.Side == 1 ? preview->OdoRid : preview->OdoLid;
    else if (C.Klados == 1)
        id = C.Side == 1 ? preview->OdoRid : preview->OdoResid;
    else if (C.Klados == 2)
        id = C.Side == 1 ? preview->OdoLesid : preview->OdoLid;
    else
        return nullptr;
    return id >= 0 ? typ->OdostrosiaById(id) : nullptr;
}

// Rebuilds the whole menu on each call from the current selection, the current point and the items
// near X, Y. The old entries and the old pick list are dropped first, so without a view or a
// section the menu stays empty and no stale item pointer is left in FPopupItems.
void TDiaForm::BuildPopupMenu(double X, double Y)
{
    ClearPopup();
    FPopupItems.clear();
    if (!FGrx || !Sec)
        return;
    TGrxDia& g = *FGrx;
    const int32_t selected = g.SelectedCount();
    std::vector<TGrxItem*> sel;
    for (int32_t i = 0; i < selected; ++i)
        sel.push_back(g.SelectedAt(i));
    const auto isArea = [](const TGrxItem* i) { return dynamic_cast<const TEmbado*>(i) != nullptr; };
    const bool anyArea = std::any_of(sel.begin(), sel.end(), isArea);
    TCurve* oneLine = selected == 1 ? dynamic_cast<TCurve*>(sel[0]) : nullptr;
    auto* oneArea = selected == 1 ? dynamic_cast<TEmbado*>(sel[0]) : nullptr;
    // One selected item of any type qualifies, except an area whose Kind is not 1. This flag
    // controls the extend, delete-point and delete-object entries in the sections mode.
    const bool editable = selected == 1 && (!oneArea || oneArea->Kind == 1);
    const int32_t point = g.CurrentData.Item;
    // Returns the created action so that a caller can disable an entry and still show it, as is
    // done for the mandatory point and the paste entries.
    const auto add = [this](int32_t Id, const std::string& Path) { return AddPopupItem(Entry(Id, Path)); };
    const auto separator = [this] { AddPopupItem("-"); };
    // The trailing backslash turns the translated word into a submenu prefix; the entry's own text
    // is appended to it.
    const std::string transforms = Tr("Μετασχηματισμοί") + "\\";
    const std::string tools = Tr("Εργαλεία") + "\\";

    AddPopupItem("100:" + Tr("Μεγέθυνση Παραθύρου"));
    if (selected > 0)
        add(200, Tr("Αποεπιλογή"));
    if (Sec->State() == ssSections) {
        add(450, Tr("Εμφάνιση στην Οριζοντιογραφία"));
        add(451, Tr("Εμφάνιση στη Μηκοτομή"));
        separator();
        // One area in the selection is enough to withhold all transforms. Mirror, reverse, offset
        // and copy also need the selection to be exactly one line, and the join exactly two lines.
        if (selected > 0 && !anyArea) {
            add(250, transforms + Tr("Μετακίνηση"));
            add(260, transforms + Tr("Περιστροφή"));
            add(270, transforms + Tr("Μεγέθυνση#Scale#"));
            if (oneLine) {
                add(271, transforms + Tr("Αντιστροφή κατά Χ"));
                add(272, transforms + Tr("Αντιστροφή κατά Υ"));
                add(320, transforms + Tr("Αντιστροφή φοράς"));
                add(273, transforms + "Offset");
                add(274, Tr("Αντίγραφο"));
            }
            if (selected == 2 && dynamic_cast<TCurve*>(sel[0]) && dynamic_cast<TCurve*>(sel[1]))
                add(277, transforms + Tr("Ένωση γραμμών"));
        }
        if (editable) {
            separator();
            add(300, Tr("Επέκταση προς αρχή"));
            add(310, Tr("Επέκταση προς τέλος"));
            // Offered only while another point would remain. DeleteCurrentPoint itself also
            // handles a last point, by removing the whole item.
            if (point >= 0 && PointCountOf(sel[0]) > 1)
                add(410, Tr("Διαγραφή σημείου"));
        }
        if (oneArea && oneArea->Kind == 0)
            add(452, Tr("Αντιγραφή εμβαδού σε γραμμή"));
        if (editable)
            add(400, Tr("Διαγραφή αντικειμένου"));
        else if (selected > 1)
            add(400, Tr("Διαγραφή αντικειμένων"));
        separator();
        if (oneLine) {
            if (point >= 0) {
                QAction* mandatory = add(411, tools + Tr("Εισαγωγή υποχρεωτικού στη Μηκοτομή"));
                // The profile's mandatory points are added by the profile's
                // own command.
                mandatory->setEnabled(SectionCommandRegistered("Εισαγωγή υποχρεωτικού στη Μηκοτομή"));
            }
            add(370, tools + Tr("Προσθήκη στα Σχέδια"));
            // The current point index is checked against the line before it is used, because it
            // comes from the view and not from the line. Only a line of code 3 whose point carries
            // flag 1 or 2 gets the entry.
            if (point >= 0 && point < oneLine->Count() && oneLine->eCode() == 3) {
                const int32_t flag = oneLine->Point(point).FytFlag;
                if (flag == 1 || flag == 2)
                    add(360, tools + Tr("Αλλαγή φυτικών"));
            }
            add(440, Tr("Διόρθωση σημείου"));
            add(430, Tr("Διόρθωση γραμμής"));
        }
        if (selected == 1 || (selected > 1 && !anyArea))
            add(420, Tr("Ιδιότητες"));
        separator();
        add(275, Tr("Αντιγραφή σημείων"));
        QAction* paste = add(276, Tr("Επικόλληση σημείων"));
        // The entry is always shown in this mode and is greyed out while the section's point
        // clipboard is absent or empty.
        paste->setEnabled(Sec->Clip && Sec->Clip->Count() > 0);
    } else {
        separator();
        TCurve* line = nullptr;
        // The line can be set while t is null, so the two are tested separately below: a line of
        // the generic level can still be moved without a resolved typical point.
        TTypPoint* t = CurrentTypPoint(&line);
        if (line && oneLine) {
            const int32_t lineLevel = line->Ref.Norm.LvlId;
            if (t || lineLevel == GenericLevelId)
                add(250, Tr("Μετακίνηση"));
            if (t) {
                // Indexing is valid here because a non-null t means that CurrentTypPoint has
                // already checked this same index against this same line.
                const TSecPoint& p = line->Point(point);
                if (t->LevelId != GenericLevelId) {
                    // IsWhat 2 allows extension at both ends. Otherwise side 1 extends only
                    // towards the start and side 2 only towards the end; any other side gets
                    // neither entry.
                    if (p.IsWhat == 2) {
                        add(300, Tr("Επέκταση προς αρχή"));
                        add(310, Tr("Επέκταση προς τέλος"));
                    } else if (p.IsWhatSide == 1) {
                        add(300, Tr("Επέκταση προς αρχή"));
                    } else if (p.IsWhatSide == 2) {
                        add(310, Tr("Επέκταση προς τέλος"));
                    }
                }
                add(271, transforms + Tr("Αντιστροφή κατά Χ"));
                add(272, transforms + Tr("Αντιστροφή κατά Υ"));
                add(320, transforms + Tr("Αντιστροφή φοράς"));
                // Copying to the other side needs a pavement to copy from, so lines without a
                // positive pavement id get no conjugate entries.
                if (line->Ref.Norm.OdoId > 0)
                    AddConjugateEntries(*line, *t, p);
                add(440, Tr("Διόρθωση σημείου"));
                if (t->LevelId != GenericLevelId && line->Count() > 1)
                    add(410, Tr("Διαγραφή σημείου"));
            }
        }
        if (selected == 1) {
            // A single line of the generic level gets no delete entry; anything else selected
            // alone does.
            const auto* only = dynamic_cast<const TCurve*>(sel[0]);
            if (!only || only->Ref.Norm.LvlId != GenericLevelId)
                add(400, Tr("Διαγραφή αντικειμένου"));
        } else if (selected > 1) {
            add(400, Tr("Διαγραφή αντικειμένων"));
        }
        if (selected > 0) {
            separator();
            add(420, Tr("Ιδιότητες"));
            if (oneLine)
                add(370, Tr("Προσθήκη στα Σχέδια"));
        }
    }

    // The items under the pointer, each an entry that selects it.
    const std::vector<TGrxItem*> near = g.FindItemListNear(X, Y, g.MouseClickNearX);
    if (near.empty())
        return;
    separator();
    // The index counts every item near the pointer, including those skipped below, so ids can have
    // gaps. If item 0 is skipped and item 1 is kept, the entry has id 2001 and FPopupItems holds
    // null, then item 1. The limit therefore applies to the items examined, not to the entries
    // made.
    for (int32_t i = 0; i < static_cast<int32_t>(near.size()) && i < MaxPickEntries; ++i) {
        TGrxItem* item = near[static_cast<size_t>(i)];
        TFloatData data;
        // Preset to -1 so that the test below can tell when DistFromItem reported no part of the
        // item.
        data.SelMode = -1;
        item->DistFromItem(X, Y, data);
        auto* drawing = dynamic_cast<TDrawingItem*>(item);
        // The current item is left out when picking it would change nothing: no part was reported,
        // it is a drawing item, or the same part and point are already current. If the pointer is
        // near another point of the same item, the entry stays, so the menu can also switch
        // points.
        if (item == g.CurrentItem() &&
            (data.SelMode == -1 || drawing ||
             (data.SelMode == g.CurrentData.SelMode && data.Item == g.CurrentData.Item)))
            continue;
        std::string name = item->ObjectName(false, data);
        // An area's name holds its work's in quotes of its own, which the
        // entry's quotes would double: the entry reads "Area: <work>".
        if (const auto* area = dynamic_cast<const TEmbado*>(item))
            name = TranslateTextFmt("Εμβ.: %s", {area->WorkName()});
        if (drawing)
            name += " [" + drawing->GetLayerName() + "]";
        // Growing to i + 1 fills the slots of skipped items with null, which keeps the slot number
        // equal to the entry id minus the base.
        FPopupItems.resize(static_cast<size_t>(i) + 1, nullptr);
        FPopupItems[static_cast<size_t>(i)] = item;
        AddPopupItem(Entry(PickEntryBase + i, TranslateTextFmt("Επιλογή αντικειμένου \"%s\"", {name})));
    }
}

// Adds the entries that copy to the other side. A generic-level line gets the whole pavement (900)
// and its generic level alone (901). Other lines get 900 and a submenu for a single line, with one
// entry for a new module and one for each matching module on the other side.
void TDiaForm::AddConjugateEntries(const TCurve& Line, const TTypPoint& T, const TSecPoint& P)
{
    TTypikh* typ = PreviewTypikh();
    TTypOdostrosia* c = typ ? typ->OdostrosiaById(Line.Ref.Norm.OdoId) : nullptr;
    if (!c)
        return;
    const auto add = [this](int32_t Id, const std::string& Path) { AddPopupItem(Entry(Id, Path)); };
    if (Line.Ref.Norm.LvlId == GenericLevelId) {
        if (P.IsWhatSide == 1) {
            add(900, Tr("Αντιγραφή οδοστρωσίας δεξιά"));
            add(901, Tr("Αντιγραφή ΜΣΟ δεξιά"));
        } else if (P.IsWhatSide == 2) {
            add(900, Tr("Αντιγραφή οδοστρωσίας αριστερά"));
            add(901, Tr("Αντιγραφή ΜΣΟ αριστερά"));
        }
        return;
    }
    // Only a point that belongs to exactly one side has a direction to copy in, so points with
    // IsWhat 2 or without side 1 or 2 get nothing.
    if (P.IsWhat == 2 || (P.IsWhatSide != 1 && P.IsWhatSide != 2))
        return;
    const bool right = P.IsWhatSide == 1;
    add(900, Tr(right ? "Αντιγραφή οδοστρωσίας δεξιά" : "Αντιγραφή οδοστρωσίας αριστερά"));
    const std::string group = Tr(right ? "Αντιγραφή γραμμής δεξιά" : "Αντιγραφή γραμμής αριστερά") + "\\";
    // The handler subtracts 1001 from the id, so 1000 reaches MirrorToConjugate as module -1, the
    // choice of a new one.
    add(1000, group + Tr("Σε νέα"));
    // The modules of the conjugate level that do the same work.
    int32_t at = -1, mi = -1;
    // The module behind the current point. Its eCode decides which modules on the other side are
    // offered as targets.
    TTypModule* own = c->ModuleById(T.LevelId, T.ModuleId, mi);
    // Called for the position it writes to at. The level on the other side is matched by that
    // position in the list, not by its id.
    c->LevelById(Line.Ref.Norm.LvlId, at);
    TTypOdostrosia* conjugate = ConjugateOdostrosia(*c);
    // Without a conjugate, a pavement that belongs to neither branch 1 nor branch 2 serves as its
    // own target. A pavement of branch 1 or 2 then has no target, and only the entry for a new
    // module remains.
    TTypOdostrosia* target = conjugate ? conjugate : (c->Klados != 1 && c->Klados != 2 ? c : nullptr);
    auto* level = target && at >= 0 && at < target->Levels.Count()
                      ? dynamic_cast<TTypLevel*>(target->Levels.Item(at))
                      : nullptr;
    if (!own || !level)
        return;
    // The id carries the module's position in the level and not its position among the matches:
    // with codes 5, 7, 5 and an own code of 5, the entries are 1001 and 1003. The bound of 1100 is
    // the end of the range PopupClicked accepts, which allows positions 0 to 99.
    for (int32_t j = 0; j < level->Modules.Count() && 1001 + j <= 1100; ++j)
        if (auto* m = dynamic_cast<TTypModule*>(level->Modules.Item(j)); m && m->eCode == own->eCode)
            add(1001 + j, group + Tr("σε") + " " + m->Name());
}

// Lists the ids of the menu as last built, in menu order and with submenus flattened in place.
// Separators, submenu titles and actions without a tag are left out.
std::vector<int32_t> TDiaForm::PopupIds() const
{
    std::vector<int32_t> ids;
    // A std::function and not a plain auto lambda, because the body calls itself by name for
    // nested menus.
    const std::function<void(const QMenu&)> walk = [&](const QMenu& m) {
        for (QAction* a : m.actions()) {
            if (a->menu())
                walk(*a->menu());
            else if (!a->isSeparator() && a->property("vialtroTag").isValid())
                ids.push_back(a->property("vialtroTag").toInt());
        }
    };
    walk(*Generalpopup);
    return ids;
}

// The menu is built even when showing it is switched off, so PopupIds can still report its
// entries.
void TDiaForm::CreateAndShowPopupMenu(double X, double Y)
{
    BuildPopupMenu(X, Y);
    if (!ShowPopupMenu)
        return;
    const int32_t result = ShowPopup();
    // The form may begin to close while the menu is open, so Closing is tested again before
    // anything is done. A negative result means that there is no entry to run.
    if (Closing || result < 0)
        return;
    PopupClicked(nullptr, result, X, Y);
}

// Called after an edit to the geometry: it marks the section's results as out of date, lets the
// control form show that if it has a section, and announces the selection again. The flag is
// cleared first so that the control form reads the new state.
void TDiaForm::MarkNotComputed()
{
    if (Sec && Sec->Diatomh)
        Sec->Diatomh->CalcOk = false;
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->UpdateCalcOK();
    SelectionChanged();
}

// Makes Item the only selection and brings Point into its range: with 4 points, 9 becomes 3 and -1
// becomes 0. An item without points gets -1. Callers can thus pass an index from before an edit
// that changed the number of points.
void TDiaForm::SelectWithPoint(TGrxItem& Item, int32_t Point)
{
    FGrx->ClearSelected();
    Item.SelectItem();
    FGrx->SetCurrentItem(&Item);
    const int32_t n = PointCountOf(&Item);
    FGrx->CurrentData.Count = n;
    FGrx->CurrentData.Item = n > 0 ? std::clamp(Point, 0, n - 1) : -1;
}

// Runs the entry with the given id; wX and wY are the position the menu was opened for. The id
// ranges for pick entries and conjugate modules are handled first, the fixed ids in the switch.
// The selection is read again here, so each case checks its line or area and does not rely on the
// menu having offered the entry.
void TDiaForm::PopupClicked(const std::vector<TCloneable*>*, int32_t PopResult, double wX, double wY)
{
    if (!FGrx || !Sec || Closing || PopResult < 0)
        return;
    TGrxDia& g = *FGrx;
    // The edited cross-section depends on the mode: the preview in the typicals mode, the
    // section's own one otherwise. It can be null, so cases that create lines test it.
    TDiatomh* d = Sec->State() == ssTypicals ? Sec->TypDiatomh.get() : Sec->Diatomh;
    auto* line = dynamic_cast<TCurve*>(g.CurrentItem());
    auto* area = dynamic_cast<TEmbado*>(g.CurrentItem());
    const int32_t point = g.CurrentData.Item;
    // Opens the undo step through the control form when it has a section, otherwise through this
    // form. closeBlock must follow on every path, since it ends the step that the control form
    // opened.
    const auto sectionBlock = [this](const char* Caption) {
        if (SectionControlForm && SectionControlForm->Sec)
            SectionControlForm->StartDiaUndo(TranslateText(Caption));
        else
            StartSectionUndo(TranslateText(Caption));
    };
    const auto closeBlock = [this] {
        if (SectionControlForm && SectionControlForm->Sec)
            SectionControlForm->StopUndo();
    };
    if (PopResult >= PickEntryBase && PopResult < PickEntryBase + MaxPickEntries) {
        const size_t at = static_cast<size_t>(PopResult - PickEntryBase);
        g.ClearSelected();
        // The slot may be null for an item that got no entry. The selection has already been
        // cleared by then, so such an id ends with nothing selected.
        if (at < FPopupItems.size() && FPopupItems[at])
            FPopupItems[at]->SelectItemAt(wX, wY);
        SelectionChanged();
        return;
    }
    if (PopResult >= 1000 && PopResult <= 1100) {
        MirrorToConjugate(PopResult - 1001);
        return;
    }
    switch (PopResult) {
    case 100:
        // Both corners start at the menu's position, so the zoom box begins with no size and grows
        // from there.
        ZoomBox.X1 = ZoomBox.X2 = wX;
        ZoomBox.Y1 = ZoomBox.Y2 = wY;
        SetMouseFunc(101);
        break;
    case 200:
        ClearAction();
        g.ClearSelected();
        SelectionChanged();
        break;
    case 250:
    case 260:
    case 270:
        SetMouseFunc(PopResult == 250 ? 106 : PopResult == 260 ? 107 : 108);
        AddMsg(Tr("Δώστε το σημείο αναφοράς."), 2);
        AddMsg(Tr("Φόρμα εισαγωγής"), 1);
        // Move, rotate and scale start at phase -1, while the two mirror entries below start at
        // phase 0.
        InsertPhase = -1;
        break;
    case 271:
    case 272:
        SetMouseFunc(PopResult == 271 ? 110 : 111);
        AddMsg(Tr("Δώστε το σημείο αντιστροφής."), 2);
        AddMsg(Tr("Φόρμα εισαγωγής"), 1);
        InsertPhase = 0;
        break;
    case 273: {
        ClearAction();
        if (!line)
            break;
        TD_GetNumDlg dialog(this);
        dialog.setWindowTitle(QString::fromStdString(Tr("Offset γραμμής")));
        dialog.lbName->setText(QString::fromStdString(Tr("Απόσταση Offset :") + " "));
        dialog.NumR = 0.3;
        dialog.NegAccepted = true;
        // Negative distances are accepted and offset to the other side, but anything within
        // 0.00001 of zero counts as no offset and leaves no undo step.
        if (ShowModal(dialog) != QDialog::Accepted || std::fabs(dialog.NumR) <= 1e-5)
            break;
        sectionBlock("Offset γραμμής");
        g.ClearSelected();
        line->Offset(dialog.NumR);
        closeBlock();
        SelectWithPoint(*line, point);
        MarkNotComputed();
        break;
    }
    case 274: {
        ClearAction();
        if (!line || !d)
            break;
        TInpXYCForm form(this);
        form.X = 0;
        form.Y = 0.5;
        form.chkRel->setChecked(true);
        if (ShowModal(form) != QDialog::Accepted)
            break;
        double dx = 0, dy = 0;
        if (!ReadNumber(form.edtX, dx) || !ReadNumber(form.edtY, dy)) {
            ShowMessageBox(Tr("Δεν δώσατε πραγματικό αριθμό."), TMsgKind::Error);
            break;
        }
        // The typed values are a shift when the relative box is ticked. Otherwise they are the
        // position where the current point should land, and the point's own coordinates are
        // subtracted: a target of 10, 5 with the point at 4, 2 gives a shift of 6, 3.
        if (!form.chkRel->isChecked() && point >= 0 && point < line->Count()) {
            dx -= line->Point(point).X();
            dy -= line->Point(point).Y();
        }
        sectionBlock("Αντίγραφο γραμμής");
        TCurve* copy = d->NewCurveByEKS(line->eCode(), line->Klados, line->Side());
        if (copy) {
            line->CopyPropertiesTo(copy);
            // A copy of a unique line may not pass as a second one of its kind, so it becomes a
            // line of code 16 with fCode 5. This comes after CopyPropertiesTo, so that copied
            // properties cannot overwrite the two codes.
            if (line->isUnique()) {
                copy->SeteCode(16);
                copy->fCode = 5;
            }
            for (int32_t i = 0; i < line->Count(); ++i)
                if (TSecPoint* p = copy->NewPoint(-1, line->Point(i))) {
                    p->SetX(p->X() + dx);
                    p->SetY(p->Y() + dy);
                }
        }
        closeBlock();
        if (copy) {
            SelectWithPoint(*copy, point);
            MarkNotComputed();
        }
        break;
    }
    case 275:
        ClearAction();
        if (!Sec->Clip)
            break;
        // The clipboard is emptied before the type of the current item is known, so using this
        // entry with neither a line nor an area current leaves it empty.
        Sec->Clip->ClearPoints();
        if (line)
            line->CopyXYPointsTo(Sec->Clip.get());
        else if (area)
            for (int32_t i = 0; i < area->Count(); ++i)
                Sec->Clip->NewPointXY(-1, *area->PList.GetItem(i));
        break;
    case 276: {
        ClearAction();
        if (!Sec->Clip || Sec->Clip->Count() == 0)
            break;
        // Paste goes by the selection and not by the current item. One line or area has all its
        // points replaced, an empty selection leads to a new line, and several selected items are
        // left alone.
        const int32_t selected = g.SelectedCount();
        auto* oneLine = selected == 1 ? dynamic_cast<TCurve*>(g.SelectedAt(0)) : nullptr;
        auto* oneArea = selected == 1 ? dynamic_cast<TEmbado*>(g.SelectedAt(0)) : nullptr;
        if (oneLine) {
            sectionBlock("Επικόλληση σημείων");
            // The selection is dropped before the points are removed, so that the view does not
            // keep a point index into an emptied item. SelectWithPoint then sets a valid one.
            g.ClearSelected();
            oneLine->ClearPoints();
            Sec->Clip->CopyXYPointsTo(oneLine);
            SelectWithPoint(*oneLine, 0);
            closeBlock();
            MarkNotComputed();
        } else if (oneArea) {
            sectionBlock("Επικόλληση σημείων");
            g.ClearSelected();
            oneArea->ClearPoints();
            for (int32_t i = 0; i < Sec->Clip->Count(); ++i)
                oneArea->NewPointXY(-1, Sec->Clip->Point(i));
            SelectWithPoint(*oneArea, 0);
            closeBlock();
            MarkNotComputed();
        } else if (selected == 0) {
            if (TCurve* pasted = PasteClipAsNewLine()) {
                SelectWithPoint(*pasted, 0);
                MarkNotComputed();
            }
        }
        break;
    }
    case 277: {
        if (g.SelectedCount() != 2)
            break;
        auto* first = dynamic_cast<TCurve*>(g.SelectedAt(0));
        auto* second = dynamic_cast<TCurve*>(g.SelectedAt(1));
        if (!first || !second)
            break;
        // The order of selection matters: the second line is the destination and is changed for
        // good, which is why its name is shown and a confirmation is asked for.
        const std::string ask = TranslateTextFmt("Η %dη επιλεγμένη γραμμή \"%s\" (Προορισμού) θα μεταβληθεί οριστικά.",
                                                 {2, second->GetName()});
        if (ShowMessageBoxEx(ask, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
            break;
        sectionBlock("Ένωση γραμμών");
        JoinTwoCurves(*first, *second, *second, true, 3);
        closeBlock();
        break;
    }
    case 300:
    case 310:
        SetMouseFunc(401);
        StartSectionUndo(Tr("Επέκταση γραμμής"));
        // The first argument picks the end to extend: 1 for the start, 2 for the end.
        BeginInsertItem(PopResult == 300 ? 1 : 2, Tr("Επέκταση γραμμής"));
        break;
    case 320:
        if (!line)
            break;
        sectionBlock("Αντιστροφή φοράς");
        line->ReversePointOrder();
        closeBlock();
        MarkNotComputed();
        break;
    case 360:
        if (!Sec->Diatomh || !line)
            break;
        Sec->Diatomh->ManFytika = true;
        Sec->Diatomh->FytType = 1;
        if (SectionControlForm && SectionControlForm->Sec)
            SectionControlForm->Refresh_Controls();
        ToggleFyt(*Sec->Diatomh, point, FGrx);
        SelectionChanged();
        break;
    case 370:
        if (line)
            AddLibGfx(*Sec, *line);
        break;
    case 400:
        // Deletion and properties go through the form's existing commands, so the menu runs the
        // same code as they do. Nothing happens if the command is not found.
        if (QAction* del = Command("mi_Del"))
            del->trigger();
        break;
    case 410:
        DeleteCurrentPoint();
        break;
    case 411:
        RunRegistered("Εισαγωγή υποχρεωτικού στη Μηκοτομή");
        break;
    case 420:
        if (QAction* properties = Command("mi_Properties"))
            properties->trigger();
        break;
    case 430:
        RunRegistered("Διόρθωση Γραμμής");
        break;
    case 440:
        RunRegistered("Διόρθωση Σημείου");
        break;
    case 450:
    case 451: {
        MyClearActions();
        const int32_t index = Sec->Diatomh && Sec->Diatomh->Index ? Sec->SecIndex.IndexOf(Sec->Diatomh->Index) : -1;
        // XSectionExist returns 0 on success and passes back the section's place in the other view
        // through target. The index sent in is this section's position in the section index, and
        // -1, when it has none, ends in the warning.
        int32_t target = index;
        const int toWhat = PopResult == 450 ? 0 : 1;
        if (!Project || index < 0 || Project->XSectionExist(Sec->RoadSetId(), index, 2, toWhat, target) != 0) {
            ShowMessageBox(Tr(PopResult == 450 ? "Δεν υπάρχει αντίστοιχος δρόμος ή διατομή στην Οριζοντιογραφία."
                                                : "Δεν υπάρχει αντίστοιχος δρόμος ή διατομή στη Μηκοτομή."),
                           TMsgKind::Warning);
            break;
        }
        // The road set's own plan or profile, at that section.
        if (Host)
            Host->ShowWorkspaceAt(Sec->RoadSetId(), toWhat, target);
        break;
    }
    case 452: {
        ClearAction();
        if (!area || !d)
            break;
        sectionBlock("Αντιγραφή εμβαδού σε γραμμή");
        // The area itself is kept; its points go into a new line of code 16, which is then
        // selected.
        TCurve* copy = d->NewCurveByEKS(16, 0, 0);
        if (copy)
            for (int32_t i = 0; i < area->Count(); ++i)
                copy->NewPoint(-1, *area->PList.GetItem(i));
        closeBlock();
        if (copy) {
            SelectWithPoint(*copy, point);
            MarkNotComputed();
        }
        break;
    }
    case 900:
    case 901:
        CopyToConjugate(PopResult == 901);
        break;
    default: break;
    }
}

// Asks for the kind of line and fills it from the clipboard. It works on the section's own
// cross-section, not on the typicals preview. Null means that there was nothing to work on, the
// dialog was cancelled or no line could be obtained. The caller selects the result and marks the
// section as not computed.
TCurve* TDiaForm::PasteClipAsNewLine()
{
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    if (!d || !Sec->Clip || !FGrx)
        return nullptr;
    MyClearActions();
    TD_NewDiaLineForm form(this);
    form.ParentForm = this;
    form.Mode = 0;
    form.LoadStandards(Sec->Ergasies.get(), {});
    form.rgTropos->setEnabled(false);
    if (ShowModal(form) != QDialog::Accepted)
        return nullptr;
    int32_t code = 0;
    std::string name;
    bool fromLibrary = false;
    form.GetValues(code, name, fromLibrary);
    // The undo step opens only after the dialog is accepted, so cancelling leaves no empty step
    // behind.
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->StartDiaUndo(Tr("Επικόλληση σημείων"));
    else
        StartSectionUndo(Tr("Επικόλληση σημείων"));
    TCurve* line = nullptr;
    // Codes 1 to 3 stand for lines the cross-section holds once each, so the existing line is
    // emptied and refilled. Only code 3 is created when missing; codes 1 and 2 without a line
    // leave the result null.
    if (code >= 1 && code <= 3) {
        line = code == 1 ? d->Fys() : code == 2 ? d->Tex() : d->Fyt();
        if (!line && code == 3)
            line = d->NewCurveByEKS(3, 3, 3);
        if (line)
            line->ClearPoints();
    } else {
        line = d->NewCurveByEKS(code, 0, 0);
        if (line) {
            line->isCompCurve = true;
            line->AutoRemove = false;
            if (line->fCode == 6) {
                // A line with fCode 6 is placed last in the calculation order: with orders 0 and 1
                // present it gets 2. Starting from -1 gives the first such line order 0. The new
                // line is excluded so that its own initial order does not count.
                int32_t highest = -1;
                for (TCurve* c : d->Curves)
                    if (c != line && c->fCode == 6)
                        highest = std::max(highest, c->CalcOrder());
                line->SetCalcOrder(highest + 1);
            }
        }
    }
    if (line)
        Sec->Clip->CopyXYPointsTo(line);
    if (SectionControlForm && SectionControlForm->Sec)
        SectionControlForm->StopUndo();
    return line;
}

// Accepts only a finite number below 1e9 in magnitude; empty text and text that does not parse are
// refused. A caller should use Value only when this returns true.
bool TDiaForm::ReadNumber(QLineEdit* Edit, double& Value)
{
    const std::string text = Edit->text().trimmed().toStdString();
    return !text.empty() && ParseEditNumber(text, Value) == 0 && std::isfinite(Value) && std::fabs(Value) < 1e9;
}

// Items without points stop at the range check, because PointCountOf gives them 0. All checks come
// before the undo step, so a refused call leaves none.
void TDiaForm::DeleteCurrentPoint()
{
    TGrxItem* item = FGrx ? FGrx->CurrentItem() : nullptr;
    TDiatomh* d = Sec ? (Sec->State() == ssTypicals ? Sec->TypDiatomh.get() : Sec->Diatomh) : nullptr;
    const int32_t i = FGrx ? FGrx->CurrentData.Item : -1;
    const int32_t n = PointCountOf(item);
    if (!item || !d || i < 0 || i >= n)
        return;
    StartSectionUndo(Tr("Διαγραφή σημείου"));
    if (n <= 1) {
        // An item cannot remain without points, so deleting its last one removes the item. The
        // selection and the current item are cleared first, otherwise the view would still point
        // at an item that the cross-section has given up.
        FGrx->ClearSelected();
        FGrx->SetCurrentItem(nullptr);
        d->RemoveItem(item);
    } else if (auto* line = dynamic_cast<TCurve*>(item)) {
        line->DeletePoint(i);
        // The point that moves into the gap becomes current, or the new last one if the end was
        // deleted: deleting index 4 of 5 points selects index 3.
        SelectWithPoint(*line, std::min(i, line->Count() - 1));
    } else if (auto* area = dynamic_cast<TEmbado*>(item)) {
        area->DeletePoint(i);
        SelectWithPoint(*area, std::min(i, area->Count() - 1));
    }
    MarkNotComputed();
}

// Copies the pavement of the current typical point onto its conjugate, or only the generic level
// when Barriers is set. A missing conjugate, or one that is the pavement itself, ends the call
// before the undo step, since a pavement must not be copied onto itself.
void TDiaForm::CopyToConjugate(bool Barriers)
{
    TCurve* line = nullptr;
    TTypPoint* t = CurrentTypPoint(&line);
    TTypikh* typ = PreviewTypikh();
    TTypOdostrosia* c = t && typ ? typ->OdostrosiaById(t->OdostrId) : nullptr;
    TTypOdostrosia* conjugate = c ? ConjugateOdostrosia(*c) : nullptr;
    if (!conjugate || conjugate == c)
        return;
    TypicalPanel->StartTypUndo(Tr(Barriers ? "Αντιγραφή σε συζυγή ΜΣΟ" : "Αντιγραφή σε συζυγή οδοστρωσία"));
    if (!Barriers) {
        c->DuplicateTo(*conjugate);
    } else {
        int32_t a = -1, b = -1;
        TTypLevel* from = c->LevelById(GenericLevelId, a);
        TTypLevel* to = conjugate->LevelById(GenericLevelId, b);
        if (from && to) {
            // The target level is emptied first so that the copy replaces its modules and does not
            // add to them. If either side lacks the generic level, nothing is changed.
            to->Modules.Clear();
            c->DuplicateLevel(*from, *to);
        }
    }
    // The typical is changed directly above, so the panel has to be updated before the undo step
    // is closed.
    TypicalPanel->UpdateTypikh(true);
    TypicalPanel->StopUndo();
}

// Copies the current line's module to the other side. Module is the position of the target module
// in its level, or -1 for a new one, as decoded from the menu id.
void TDiaForm::MirrorToConjugate(int32_t Module)
{
    TCurve* line = nullptr;
    TTypPoint* t = CurrentTypPoint(&line);
    TTypikh* typ = PreviewTypikh();
    TTypOdostrosia* c = t && typ ? typ->OdostrosiaById(t->OdostrId) : nullptr;
    if (!line || !c || !Sec->TypDiatomh)
        return;
    TypicalPanel->StartTypUndo(Tr("Αντιγραφή σε συζυγή γραμμή"));
    // The point index is read before the selection is cleared, because it belongs to the view's
    // current selection. CurrentTypPoint also needs the line still selected and has already run by
    // now.
    const int32_t point = FGrx->CurrentData.Item;
    FGrx->ClearSelected();
    MirrorModule(*Sec->TypDiatomh, *typ, *line, point, Module, c->Klados);
    TypicalPanel->UpdateTypikh(true);
    TypicalPanel->StopUndo();
}

}  // namespace vialtro

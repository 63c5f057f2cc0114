// What the pointer and the keys do in the section window: panning, wheel
// zoom, the zoom and selection boxes, hover, picking, the drag of one point,
// the insertion of lines and areas point by point, the tools of the base
// (move, rotate, scale, mirror, measure) and the numeric input of a running
// command.
#include "sections/ui/dia_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "updates/plan_from_sections.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "sections/curve.h"
#include "sections/embado.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/module_curve.h"
#include "sections/ui/typical_control_form.h"
#include "sections/works/walls.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_item.h"
#include "sections/ui/crop_diat_form.h"
#include "sections/ui/section_control_form.h"
#include "sections/ui/new_dia_line_form.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/cursors.h"
#include "ui/docking/dock_common.h"
#include "properties/inspector_presenter.h"
#include "properties/property_editor.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/workwindow/input_dialogs.h"
#include "ui/workwindow/section_commands.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {

std::string Fixed(double v, int decimals)
{
    // The result is cut to 63 characters at most, since snprintf stops at the size of the buffer.
    // Ordinary coordinates stay far below that: 12.5 with two decimals gives "12.50".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// The family of the lines whose vertices are only picked, never dragged.
constexpr int32_t PickOnlyFamily = 19;

// Every visible number box of an input dialog holds a number; else the
// refusal is said and the caller changes nothing.
bool Accepted(TDiaForm& Form, QDialog& Dialog)
{
    if (Form.ShowModal(Dialog) != QDialog::Accepted)
        return false;
    // The search goes through the nested children too, so boxes inside group boxes are checked as
    // well. One bad box refuses the whole dialog.
    for (QLineEdit* edit : Dialog.findChildren<QLineEdit*>()) {
        // The dialog is closed by now, so isVisible would be false for every box. isVisibleTo
        // tells whether a box would show if the dialog did, which leaves out only the boxes hidden
        // on purpose.
        if (!edit->isVisibleTo(&Dialog))
            continue;
        double v = 0;
        const std::string text = edit->text().trimmed().toStdString();
        // A zero from ParseEditNumber counts as success. Infinite and NaN values are refused as
        // well, and so is a magnitude from 1e9 up: 999999999 passes, 1000000000 does not.
        if (text.empty() || ParseEditNumber(text, v) != 0 || !std::isfinite(v) || std::fabs(v) >= 1e9) {
            ShowMessageBox(TranslateText("Δεν δώσατε πραγματικό αριθμό."), TMsgKind::Error);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string TDiaForm::PositionText(double X, double Y) const
{
    // The vertical coordinate is labelled H, so 12.5 and 3 read "X=12.50  H=3.00".
    return "X=" + Fixed(X, 2) + "  " + "H=" + Fixed(Y, 2);
}

// Starts the picking of an object for the inspector. While mode 402 lasts, a move only names what
// lies under the pointer, and the next release ends the mode through CommitObjectPick.
void TDiaForm::InitSelectObject()
{
    SetMouseFunc(402);
    ClearAction();
}

int32_t TDiaForm::InspectorRow() const
{
    // The const_cast is there only because GetInspectorForm is not const. Without an inspector the
    // answer is 0, which a caller cannot tell from row 0.
    TInspector2Form* inspector = const_cast<TDiaForm*>(this)->GetInspectorForm();
    return inspector ? inspector->Presenter().GetCurrentRow() : 0;
}

// Ends a pick. With Picked false the stored item is set to null and the inspector is not touched,
// so a release of another button works as a cancel.
void TDiaForm::CommitObjectPick(double X, double Y, bool Picked)
{
    TFloatData data;
    FGrx->SelectedData.Item = Picked ? FGrx->FindItemNear(X, Y, FGrx->MouseClickNearX, data) : nullptr;
    TInspector2Form* inspector = Picked ? GetInspectorForm() : nullptr;
    if (!inspector)
        return;
    // The editor of the row that asked takes the picked object.
    TInspectorPresenter& rows = inspector->Presenter();
    // The row that asked is made current again first, because the editor fetched next is that of
    // the current row. When the click hit nothing, the row is still restored but no value is
    // committed.
    rows.SetCurrentRow(FGrx->SelectedData.InspRow);
    if (TPropertyEditor* editor = rows.GetCurrentPropertyEditor(); editor && FGrx->SelectedData.Item) {
        rows.CommitEdit(editor->GetExactValue());
        inspector->UpdateProperties();
    }
}

// ---- press, move, release ----------------------------------------------------------------

void TDiaForm::PolyraControlMouseDown(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseDown(E);
    const QPoint p = E->position().toPoint();
    FPressPos = p;
    HandleMouseDown(E->button(), p.x(), p.y());
}

// Names the object under the pointer while no command runs. It changes only the message and the
// cursor, never the selection.
void TDiaForm::HoverHitTest(double X, double Y)
{
    const double tolerance = FGrx->MouseClickNearX;
    TGrxItem* hot = nullptr;
    TFloatData data;
    // The current item wins as soon as it lies within the tolerance, even if another is closer.
    // With a tolerance of 0.5, a current item at 0.4 is named before another at 0.1.
    if (TGrxItem* current = FGrx->CurrentItem(); current && std::fabs(current->DistFromItem(X, Y, data)) < tolerance)
        hot = current;
    else
        hot = FGrx->FindItemNear(X, Y, tolerance, data);
    if (!hot) {
        ClearMsg(2);
        return;
    }
    ShowHoverName(hot->ObjectName(false, data));
    // The mouse move calls UpdateCursor before it comes here, so this cursor has to be set again
    // at each move over an object.
    PolyraControl->setCursor(ScreenCursor(7));
}

void TDiaForm::PolyraControlMouseMove(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseMove(E);
    // Everything below converts or draws through FGrx, so only the base's handling runs while
    // there is none.
    if (!FGrx)
        return;
    const QPoint p = E->position().toPoint();
    double x, y;
    FGrx->PixelToWorld(p.x(), p.y(), x, y);
    MouseX = x;
    MouseY = y;
    UpdateCursor();
    // A drag of a panel takes the move before any command sees it. MouseX and MouseY are already
    // up to date by then.
    if (HandlePanelMove(p.x(), p.y()))
        return;
    AddMsg(PositionText(x, y), 0);
    // A pan or a box being drawn uses up the move, so the preview of a running command stays where
    // it was until that ends.
    if (TrackPanAndBox(p, E->buttons(), E->modifiers()))
        return;
    // A pending mode is dropped at the first move that neither a panel, a pan nor a box has taken,
    // and this same move is then treated as a plain hover.
    if (FPendingMode && _MouseFunc != 0)
        SetMouseFunc(0);
    switch (_MouseFunc) {
    case 0: HoverHitTest(x, y); break;
    case 102:
    case 105:
        FollowBoxCorner(x, y, "(" + PositionText(ZoomBox.X1, ZoomBox.Y1) + ") --> (" + PositionText(x, y) + ")");
        break;
    case 106:
    case 107:
    case 108:
    case 110:
    case 111:
    case 170:
    case 109:
    case 171: {
        double sx, sy;
        // The last argument is false for 109 and 171 and true for the other tools. The release of
        // 109 passes false too, so that the paste lands where its preview was shown.
        SnapPointer(x, y, sx, sy, _MouseFunc != 109 && _MouseFunc != 171);
        MouseX = sx;
        MouseY = sy;
        // Mode 171 keeps its snapped point in Pnt[0]; the others keep it in DownPos, which
        // ToolRelease later takes as the clicked point.
        if (_MouseFunc == 171) {
            Pnt[0] = TRealPoint{sx, sy};
        } else {
            DownPos.X = sx;
            DownPos.Y = sy;
        }
        // Replaces the raw position written to the same panel above, so the user reads the point
        // that the click will use.
        AddMsg(PositionText(sx, sy), 0);
        DrawPreviewFrame();
        break;
    }
    case 400:
    case 401: {
        double sx, sy;
        SnapPointer(x, y, sx, sy);
        ActionFloat(sx, sy);
        PolyraControl->update();
        break;
    }
    case 800:
    case 802: {
        double sx, sy;
        SnapPointer(x, y, sx, sy);
        DownPos.X = sx;
        DownPos.Y = sy;
        // The axis of the wall or of the crop follows the snapped pointer. DownPos is kept in step
        // with it because the release places the wall or crops at DownPos.X, not at its own raw
        // position.
        if (_MouseFunc == 800) {
            FGrx->AutoToixioX = sx;
            FGrx->AutoToixioY = sy;
        } else {
            FGrx->AutoCropAxisX = sx;
            FGrx->AutoCropAxisY = sy;
        }
        FGrx->ChangeWorld();
        break;
    }
    case 402: {
        TFloatData data;
        if (TGrxItem* item = FGrx->FindItemNear(x, y, FGrx->MouseClickNearX, data))
            ShowHoverName(item->ObjectName(false, data));
        else
            ClearMsg(2);
        break;
    }
    default: break;
    }
}

// Moves the free point of the item being inserted or dragged to the pointer. The position is shown
// here with three decimals, over the two-decimal text that the mouse move wrote to the same panel.
void TDiaForm::ActionFloat(double x, double y)
{
    TGrxItem* drawn = FGrx ? FGrx->InsertedItem() : nullptr;
    if (!drawn) {
        AddFormMessage("Problem: Action Float nil item.", nullptr, false);
        return;
    }
    AddMsg("X=" + Fixed(x, 3) + "  " + "H=" + Fixed(y, 3), 0);
    drawn->PreInsert(x, y, false);
}

// Starts the drag of the picked point of an item and returns false, with nothing changed, for
// items whose points cannot be dragged. It is reached from a release, so the point follows the
// pointer with no button held until the next left click places it.
bool TDiaForm::StartPointDrag(TGrxItem& Item, double X, double Y)
{
    int32_t kind = 0;
    const char* caption = nullptr;
    if (auto* line = dynamic_cast<TCurve*>(&Item)) {
        if (line->fCode == PickOnlyFamily)
            return false;
        kind = 3;
        caption = "Μετακίνηση σημείου γραμμής";
    } else if (auto* area = dynamic_cast<TEmbado*>(&Item)) {
        // Only areas of kind 1 have points that can be dragged, the kind that btnNewEmbadoClick
        // creates.
        if (area->Kind != 1)
            return false;
        kind = 3;
        caption = "Μετακίνηση σημείου εμβαδού";
    } else if (dynamic_cast<TDrawingLine*>(&Item)) {
        kind = 3;
        caption = "Μετακίνηση σημείου γραμμής";
    } else if (auto* circle = dynamic_cast<TDrawingCircle*>(&Item)) {
        kind = circle->Closed ? 5 : 4;
        caption = circle->Closed ? "Μετακίνηση σημείου κύκλου" : "Μετακίνηση σημείου κυκλικού τόξου";
    } else if (auto* ellipse = dynamic_cast<TDrawingEllipse*>(&Item)) {
        kind = ellipse->Closed ? 4 : 5;
        caption = ellipse->Closed ? "Μετακίνηση σημείου έλλειψης" : "Μετακίνηση σημείου τόξου έλλειψης";
    } else if (dynamic_cast<TDrawingString*>(&Item)) {
        kind = 1;
        caption = "Μετακίνηση κειμένου";
    } else if (dynamic_cast<TSplitterItem*>(&Item)) {
        kind = 1;
        caption = "Μετακίνηση κατάκλισης";
    } else {
        return false;
    }
    SetMouseFunc(400);
    DownPos.X = X;
    DownPos.Y = Y;
    // The undo step is written before the insertion begins, so that it records the section with
    // the point still at its old place.
    StartSectionUndo(TranslateText(caption));
    BeginInsertItem(kind, TranslateText(caption));
    return true;
}

// Handles a left click while no command runs. Plain clicks replace the selection, Ctrl adds or
// removes one item, and Shift searches again instead of keeping the current item.
void TDiaForm::LeftClickModeZero(double X, double Y, Qt::KeyboardModifiers Mods)
{
    const bool ctrl = Mods & Qt::ControlModifier;
    const bool shift = Mods & Qt::ShiftModifier;
    TGrxDia& g = *FGrx;
    SetMouseFunc(0);
    const double tolerance = g.MouseClickNearX;
    TGrxItem* item = nullptr;
    TFloatData data;
    TGrxItem* current = g.CurrentItem();
    // A click on the current item stays with it even where others overlap. Shift asks for a new
    // search, which may give another item at the same spot.
    if (current && current->IsOnItem(X, Y, tolerance))
        item = shift ? g.FindItemNear(X, Y, tolerance, data) : current;
    else
        item = g.FindItemNear(X, Y, tolerance, data);
    if (!item) {
        // Empty space clears a selection, unless Ctrl is held to keep it. With Ctrl, or with
        // nothing selected, the click starts a box instead, provided MouseStat is 3.
        if (ctrl || g.SelectedCount() == 0) {
            if (MouseStat == 3) {
                // Both corners start at the click, so the box has no size until the next move
                // stretches it.
                ZoomBox.X1 = ZoomBox.X2 = X;
                ZoomBox.Y1 = ZoomBox.Y2 = Y;
                SetMouseFunc(105);
            }
        } else {
            ClearAction();
            g.ClearSelected();
            SelectionChanged();
        }
        return;
    }
    if (ctrl && item->GetSelected()) {
        ClearAction();
        item->DeselectItem();
        MouseStat = 0;
        UpdateCursor();
        SelectionChanged();
        return;
    }
    // A plain click leaves a single item selected: with three selected, a click on the current one
    // drops all three, and it is selected again below. When it was already the only one, the
    // selection is left alone.
    if (!ctrl && (item != current || g.SelectedCount() > 1)) {
        ClearAction();
        g.ClearSelected();
        SelectionChanged();
    }
    const bool vertex = item->SelectItemAt(X, Y);
    SelectionChanged();
    // The drag needs a hit on a vertex, no Ctrl, and the item to have become the current one,
    // since the insertion works on the current state of the drawing.
    if (!ctrl && vertex && item == g.CurrentItem())
        StartPointDrag(*item, X, Y);
}

// Ends or advances a tool of the base on a release. Left passes the snapped point of the last move
// to the tool; another button cancels it.
void TDiaForm::ToolRelease(bool Left, double X, double Y)
{
    const auto done = [this] {
        SetMouseFunc(0);
        ClearMsg(-1);
        if (FGrx)
            FGrx->ClearExtMarks();
    };
    if (!Left) {
        // Read before done(), which sets the mode back to 0. Afterwards a cancelled move could no
        // longer be told from the other tools.
        const bool moving = _MouseFunc == 106;
        done();
        if (moving)
            RefreshTypicalAfterMove();
        return;
    }
    // A move that ends now has rewritten the typical modules of the moved
    // lines: the typical section is computed again from them.
    const bool moveEnds = _MouseFunc == 106 && InsertPhase == 0;
    // moveEnds is worked out before this switch because the click may change the phase. Phase -1
    // waits for the base point and phase 0 for the target, so only the second click of a move
    // recomputes the typical section.
    switch (_MouseFunc) {
    case 106: MoveSelectedClick(DownPos.X, DownPos.Y); break;
    case 107: RotateSelectedClick(DownPos.X, DownPos.Y); break;
    default: ScaleMirrorSelectedClick(DownPos.X, DownPos.Y); break;
    }
    (void)X, (void)Y;
    if (moveEnds)
        RefreshTypicalAfterMove();
    FGrx->ChangeWorld();
}

void TDiaForm::RefreshTypicalAfterMove()
{
    if (!Sec || Sec->State() != ssTypicals || !TypicalPanel)
        return;
    TypicalPanel->UpdateTypikh(true);
    TypicalPanel->TUpdateSxedGrid();
}

// Applies one transformation to one item of the window: Op 0 moves, 1 rotates and any other value
// scales, with the values held in CurrentData. False means the item was not one of the section's
// and is unchanged.
bool TDiaForm::TransformSectionItem(TCommonForm& Form, TGrxItem& Item, int32_t Op)
{
    auto* window = dynamic_cast<TDiaForm*>(&Form);
    if (!window || !window->Sec || !window->FGrx)
        return false;
    const bool secItem = dynamic_cast<TSecItem*>(&Item) || dynamic_cast<TSplitterItem*>(&Item);
    if (!secItem)
        return false;
    TSecProjectModel* sec = window->Sec;
    const TCurrentData& d = window->FGrx->CurrentData;
    auto* curve = dynamic_cast<TCurve*>(&Item);
    if (Op == 0 && curve && sec->State() == ssTypicals) {
        // The line is what its module draws: the module moves and the line
        // with it. The typical section is computed again when the whole
        // selection has moved.
        TDiatomh* view = sec->TypDiatomh.get();
        // The typical open in the panel comes first; without a panel it is looked up by the id in
        // the drawn section. If neither gives one, the line stays where it is and the result is
        // still true.
        TTypikh* typ = window->TypicalPanel ? window->TypicalPanel->Typikh()
                       : view               ? sec->TypikhById(view->TypikhId)
                                            : nullptr;
        if (typ)
            RegenModuleFromCurve(*typ, *curve, d.PreX, d.PreY, window->FGrx->SnapSecPoint);
        return true;
    }
    if (Op == 0)
        Item.Translate(d.PreX, d.PreY, 0);
    else if (Op == 1)
        Item.Rotate(d.PreX, d.PreY, d.PreAngle);
    else
        Item.Scale(d.PreX, d.PreY, d.PreScaleX, d.PreScaleY);
    if (sec->State() == ssSections) {
        // Changed geometry makes the stored results stale, so the section loses its calculated
        // mark and the panel is told to show that. The panel's own section goes before the one
        // held by the model.
        if (TDiatomh* dia = window->SectionControlForm ? window->SectionControlForm->CurDia() : sec->Diatomh)
            dia->CalcOk = false;
        if (window->SectionControlForm)
            window->SectionControlForm->UpdateCalcOK();
    }
    return true;
}

void TDiaForm::CropAtAxis(double X) { CropShownSection(LastCropSide, X); }

// Removes part of the section shown in the panel, in one undo step. The step is opened before the
// first change and closed only after the recomputation, so that an undo brings back the lines and
// the results together.
void TDiaForm::CropShownSection(int32_t Side, double X)
{
    TDiatomh* d = SectionControlForm ? SectionControlForm->CurDia() : nullptr;
    if (!d)
        return;
    // The cropped section no longer follows its typical section: it is
    // computed again from its own points.
    SectionControlForm->StartDiaUndo(TranslateText("Αφαίρεση Τμήματος Γραμμών"));
    d->CropDiatomh(Side, X);
    d->CalcOk = false;
    d->MeTypikh = 0;
    d->FytType = 4;
    ComputeSectionInSet(*d, false, false, true);
    SectionControlForm->StopUndo();
    SectionControlForm->UpdateMyControls();
}

// Adds a wall from the library at X as one undo step. Without a section in the panel nothing
// happens.
void TDiaForm::PlaceWallAt(double X)
{
    TDiatomh* d = SectionControlForm ? SectionControlForm->CurDia() : nullptr;
    if (!d || !Sec)
        return;
    SectionControlForm->StartDiaUndo(TranslateText("Εισαγωγή Τοιχίου"));
    AddAutoToixio(*d, Sec->ToixiaLib, X);
    SectionControlForm->StopUndo();
}

// Crops at once at Offset when no mouse is wanted. Otherwise Offset is not used: the side is
// remembered in LastCropSide, mode 802 shows an axis under the pointer, and the left release crops
// there through CropAtAxis.
void TDiaForm::BeginCrop(int32_t Side, double Offset, bool WithMouse)
{
    if (!Sec || !FGrx || Sec->State() != ssSections || !Sec->Diatomh)
        return;
    if (!WithMouse) {
        CropShownSection(Side, Offset);
        FGrx->ChangeWorld();
        return;
    }
    LastCropSide = Side;
    SetMouseFunc(802);
    AddMsg(TranslateText("Δώστε τον άξονα για την αφαίρεση"), 2);
    InsertPhase = 0;
    FGrx->AutoCropAxisOn = true;
    FGrx->ChangeWorld();
}

void TDiaForm::CropClick()
{
    if (!Sec || !FGrx || Sec->State() != ssSections)
        return;
    // Any running command is ended before the dialog opens, so it cannot go on with the clicks
    // made after it.
    MyClearActions();
    TD_CropDiatForm form(this);
    form.InitializeForm();
    if (ShowModal(form) != QDialog::Accepted)
        return;
    int32_t side = 1;
    double offset = 0;
    bool withMouse = true;
    if (!form.GetData(side, offset, withMouse)) {
        ShowMessageBox(TranslateText("Δεν δώσατε πραγματικό αριθμό."), TMsgKind::Error);
        return;
    }
    BeginCrop(side, offset, withMouse);
}

// Starts the placing of a wall with the pointer. It returns false, with nothing changed, outside
// the sections state, without a section, or when the wall library has no current matrix.
bool TDiaForm::BeginWallPlacing()
{
    TDiatomh* d = Sec && Sec->State() == ssSections ? Sec->Diatomh : nullptr;
    if (!d || !FGrx || !Sec->ToixiaLib.CurMatrix)
        return false;
    // Each of the four lines may be absent. The limits of those present are recalculated before
    // the axis starts to follow the pointer.
    for (TCurve* c : {d->Tex(), d->Fys(), d->FysPer(), d->TexPer()})
        if (c)
            c->ReCalcLimits();
    SetMouseFunc(800);
    AddMsg(TranslateText("Δώστε την απόσταση από τον άξονα για το τοιχίο"), 2);
    InsertPhase = 0;
    FGrx->AutoToixioOn = true;
    FGrx->ChangeWorld();
    return true;
}

void TDiaForm::PolyraControlMouseUp(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseUp(E);
    ActivityTimestamp = DockTickCount();
    if (!FGrx) {
        MouseStat = 0;
        return;
    }
    const QPoint p = E->position().toPoint();
    double x, y;
    FGrx->PixelToWorld(p.x(), p.y(), x, y);
    MouseX = x;
    MouseY = y;
    const bool left = E->button() == Qt::LeftButton, right = E->button() == Qt::RightButton;
    // A panel dropped here takes the release, as its drag took the moves, so it never counts as a
    // click of the command.
    if (HandlePanelDrop(p.x(), p.y()))
        return;
    if (MouseStat == 1) {
        // The press panned: the release ends the pan only.
        MouseStat = 0;
        UpdateCursor();
        return;
    }
    // Tested before the modes below, so closing a box cannot also place a point or pick an item.
    if (ReleaseBox(left, x, y, E->modifiers())) {
        MouseStat = 0;
        UpdateCursor();
        return;
    }
    switch (_MouseFunc) {
    case 0:
        if (left) {
            LeftClickModeZero(x, y, E->modifiers());
        } else if (right) {
            ++ContextMenuCount;
            CreateAndShowPopupMenu(x, y);
            // The menu may have led to the closing of the window. Nothing more is done to it in
            // that case, not even the cursor.
            if (Closing)
                return;
        }
        break;
    case 106:
    case 107:
    case 108:
    case 110:
    case 111: ToolRelease(left, x, y); break;
    case 109:
        if (left) {
            double sx, sy;
            SnapPointer(x, y, sx, sy, false);
            PasteAt(sx, sy);
        } else {
            SetMouseFunc(0);
        }
        ClearMsg(-1);
        break;
    case 170:
        if (left) {
            // The measurement gets the raw position of the release. Each left click adds to it and
            // the mode goes on; another button ends it and removes its marks.
            MeasurePointAt(x, y, false);
        } else {
            SetMouseFunc(0);
            ClearMsg(-1);
            FGrx->ClearExtMarks();
        }
        break;
    case 400:
    case 401:
        if (left) {
            // Cleared before the snap, so that a point left over from an earlier click is not
            // taken as the one hit by this click.
            FGrx->SnapSecPoint = nullptr;
            double sx, sy;
            SnapPointer(x, y, sx, sy);
            InsertItemPoint(sx, sy);
            FGrx->ChangeWorld();
        } else {
            EndInsertItem();
        }
        break;
    // One release ends the mode whatever the button, but only the left one places the wall. The
    // flag goes off before ChangeWorld, so the redraw no longer shows the axis.
    case 800:
        if (left)
            PlaceWallAt(DownPos.X);
        SetMouseFunc(0);
        FGrx->AutoToixioOn = false;
        ClearMsg(-1);
        FGrx->ClearExtMarks();
        FGrx->ChangeWorld();
        break;
    case 802:
        if (left)
            CropAtAxis(DownPos.X);
        SetMouseFunc(0);
        FGrx->AutoCropAxisOn = false;
        ClearMsg(-1);
        FGrx->ClearExtMarks();
        FGrx->ChangeWorld();
        break;
    case 402:
        CommitObjectPick(x, y, left);
        SetMouseFunc(0);
        break;
    default:
        if (!left)
            SetMouseFunc(0);
        break;
    }
    if (!Closing) {
        MouseStat = 0;
        UpdateCursor();
    }
}

// ---- wheel and keys ------------------------------------------------------------------------

void TDiaForm::WheelStep(QWheelEvent* E, bool Down)
{
    if (!FGrx)
        return;
    MouseStat = 2;
    // The two factors are inverse to each other, so one step up and one down bring back the same
    // scale: 100 goes to 140 and back to 100.
    const double factor = Down ? 1 / 1.4 : 1.4;
    // With Shift the zoom is called without a position; otherwise the pointer's position goes with
    // it.
    if (E->modifiers() & Qt::ShiftModifier) {
        FGrx->ZoomWorld(factor);
    } else {
        const QPointF p = E->position();
        FGrx->ZoomWorld(factor, p.x(), p.y());
    }
    FGrx->ChangeWorld();
}

void TDiaForm::PolyraControlMouseWheelDown(QWheelEvent* E)
{
    TCommonForm::PolyraControlMouseWheelDown(E);
    WheelStep(E, true);
}

void TDiaForm::PolyraControlMouseWheelUp(QWheelEvent* E)
{
    // The base's wheel-up handling is its wheel-down one, which this window
    // overrides: called directly, not through the slot.
    TCommonForm::PolyraControlMouseWheelDown(E);
    WheelStep(E, false);
}

// Returns true when the key has been used. The base goes first, so a key it takes never reaches
// the cases below.
bool TDiaForm::PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    if (TCommonForm::PolyraControlKeyDown(Key, Shift))
        return true;
    const bool typical = Sec && Sec->State() == ssTypicals;
    switch (Key) {
    case Qt::Key_Escape: {
        // Kept before IdleAction, which ends the running command; the test for a cancelled move
        // below needs the mode as it was.
        const int32_t func = _MouseFunc;
        IdleAction();
        // In the sections state Escape also clears the selection. With typicals the selection
        // stays, and a cancelled move has the typical section computed again.
        if (FGrx && FGrx->SelectedCount() > 0) {
            if (!typical) {
                FGrx->ClearSelected();
                SelectionChanged();
                return true;
            }
            if (func == 106)
                RefreshTypicalAfterMove();
        } else if (!typical && FGrx) {
            FGrx->AutoToixioOn = false;
            FGrx->AutoCropAxisOn = false;
            FGrx->ChangeWorld();
            return true;
        }
        return true;
    }
    // With typicals the key is still reported as used, though no section is changed.
    case Qt::Key_PageUp:
        if (!typical)
            PrevSectionClick();
        return true;
    case Qt::Key_PageDown:
        if (!typical)
            NextSectionClick();
        return true;
    default: return false;
    }
}

// ---- numeric input -------------------------------------------------------------------------

void TDiaForm::PanelClick(int32_t Panel)
{
    // A click on panel 1 lets the user type what the running command would otherwise take from the
    // pointer. The typed values go through the same click methods, so the phases advance just as
    // with the mouse.
    if (Panel == 1 && FGrx) {
        switch (_MouseFunc) {
        case 106: {
            TInpXYCForm form(this);
            form.X = MouseX;
            form.Y = MouseY;
            if (Accepted(*this, form)) {
                // With the relative box ticked, the origin is given as the base point first, so
                // the typed pair acts as a displacement: 2 and -1 move the selection by 2 across
                // and 1 down. Unticked, the pair is the base point itself.
                if (InsertPhase == -1 && form.chkRel->isChecked())
                    MoveSelectedClick(0, 0);
                MoveSelectedClick(form.X, form.Y);
            }
            break;
        }
        case 107:
            if (InsertPhase == -1) {
                TInpXYForm form(this);
                form.X = MouseX;
                form.Y = MouseY;
                if (Accepted(*this, form))
                    RotateSelectedClick(form.X, form.Y);
            } else {
                TInpAngleForm form(this);
                if (Accepted(*this, form)) {
                    // The angle becomes a point 10 units from the base in that direction. For 90
                    // degrees this is 10 straight above the base; the length serves only to give
                    // the direction.
                    const double a = form.Angle * M_PI / 180;
                    RotateSelectedClick(Pnt[0].xi + 10 * std::cos(a), Pnt[0].yi + 10 * std::sin(a));
                }
            }
            break;
        case 108:
            if (InsertPhase == -1) {
                TInpXYForm form(this);
                form.X = MouseX;
                form.Y = MouseY;
                if (Accepted(*this, form))
                    ScaleMirrorSelectedClick(form.X, form.Y);
            } else {
                TInpScaleForm form(this);
                form.Scale = 100;
                if (Accepted(*this, form)) {
                    double bx, by;
                    // The typed scale is laid off in pixels to the right of the base point and
                    // turned back into world units, so the same number means the same at every
                    // zoom. The base's own height is passed on to keep the offset horizontal.
                    FGrx->WorldToPixel(Pnt[0].xi, Pnt[0].yi, bx, by);
                    double wx, wy;
                    FGrx->PixelToWorld(bx + form.Scale, by, wx, wy);
                    ScaleMirrorSelectedClick(wx, Pnt[0].yi);
                }
            }
            break;
        case 110:
        case 111:
            if (InsertPhase == 0) {
                TInpXYForm form(this);
                form.X = MouseX;
                form.Y = MouseY;
                if (Accepted(*this, form)) {
                    // A mirror needs one coordinate only: 110 takes the height and 111 the X. The
                    // other is passed as 0.
                    if (_MouseFunc == 110)
                        ScaleMirrorSelectedClick(0, form.Y);
                    else
                        ScaleMirrorSelectedClick(form.X, 0);
                }
            }
            break;
        case 400:
        case 401: {
            TInpXYForm form(this);
            form.X = MouseX;
            form.Y = MouseY;
            if (Accepted(*this, form)) {
                // The typed point is inserted exactly as given, without the snap that a click goes
                // through.
                InsertItemPoint(form.X, form.Y);
                FGrx->ChangeWorld();
            }
            break;
        }
        default: break;
        }
    }
    TCommonForm::PanelClick(Panel);
}

// ---- insertions ------------------------------------------------------------------------------

void TDiaForm::StartSectionUndo(const std::string& Caption)
{
    TUndo* undo = GetUndo();
    TDiatomh* shown = Sec ? (Sec->State() == ssTypicals ? Sec->TypDiatomh.get() : Sec->Diatomh) : nullptr;
    if (!undo || !shown || undo->StartedBlock())
        return;
    undo->NewBlock(Caption);
    undo->AddAction(atModified, shown);
    undo->BlockDone();
}

// Runs Edit as one undoable step and tells whether it counts as a change. The objects are recorded
// before Edit runs, so Objects must list everything that it may alter.
bool TDiaForm::EditStep(const std::string& Caption, const std::vector<TCloneable*>& Objects,
                        const std::function<void()>& Edit, bool ByHand)
{
    TUndo* undo = GetUndo();
    // Without undo there is nothing to record, so the change is found by comparing the project's
    // saved blocks from before and after the edit.
    if (!undo || !undo->Project || !Project) {
        const auto before = Project ? Project->SavedBlocks() : std::vector<TProject::TSavedBlock>();
        Edit();
        return Project && Project->MarkChangedSince(before);
    }
    const auto record = [&] { RecordStepObjects(*undo, Objects, ByHand); };
    // Inside an open block the objects join that block and no new step is made. The result is then
    // true without a check that anything changed.
    if (undo->StartedBlock()) {
        record();
        Edit();
        return true;
    }
    // The step stands for the change: a mark the edit made goes with it.
    const bool marked = Project->ForceSave;
    undo->NewCheckedBlock(Caption, true);
    record();
    Edit();
    // The checked block decides here whether the step is kept, and that answer is returned.
    // ForceSave is then set back to its value from before the edit.
    const bool kept = undo->BlockDone();
    Project->ForceSave = marked;
    return kept;
}

std::vector<TCloneable*> TDiaForm::SetObjects() const
{
    if (!Sec)
        return {};
    std::vector<TCloneable*> list = Sec->StepObjects();
    // The road and the junctions whose outlines follow its lines.
    if (Project) {
        const std::vector<TCloneable*> plan = PlanObjectsFromSections(*Project, Sec->RoadSetId());
        // The plan objects go in right after the first entry, so the list from StepObjects must
        // hold at least one.
        list.insert(list.begin() + 1, plan.begin(), plan.end());
    }
    return list;
}

// Codes 1 to 3 stand for lines a section has once, which are extended if they already have points.
// Other codes add a new line each time.
void TDiaForm::StartLineInsertion(int32_t Code)
{
    TDiatomh* d = Sec ? Sec->Diatomh : nullptr;
    if (!d || !FGrx)
        return;
    TCurve* line = nullptr;
    if (Code >= 1 && Code <= 3) {
        line = Code == 1 ? d->Fys() : Code == 2 ? d->Tex() : d->Fyt();
        // Only the line of code 3 is created when missing. For codes 1 and 2 a missing line ends
        // the command.
        if (!line && Code == 3)
            line = d->NewCurveByEKS(3, 3, 3);
        if (!line)
            return;
        line->SelectItem();
        FGrx->SetCurrentItem(line);
        FGrx->CurrentData.Count = line->Count();
        // Index of the last point, from which the extension goes on: 5 points give 4. An empty
        // line gives 0 instead of -1.
        FGrx->CurrentData.Item = std::max(0, line->Count() - 1);
        SetMouseFunc(401);
        StartSectionUndo(TranslateText(line->Count() > 0 ? "Επέκταση γραμμής" : "Εισαγωγή γραμμής"));
        if (line->Count() > 0)
            BeginInsertItem(2, TranslateText("Επέκταση γραμμής"));
        else
            BeginInsertItem(0, TranslateText("Εισαγωγή γραμμής"));
    } else {
        StartSectionUndo(TranslateText("Εισαγωγή γραμμής"));
        line = d->NewCurveByEKS(Code, 0, 0);
        if (!line)
            return;
        line->isCompCurve = true;
        line->AutoRemove = false;
        if (line->fCode == 6) {
            int32_t highest = -1;
            // The new line goes after the others of its family in the calculation order. It is
            // left out of the search itself: existing orders 0 and 2 give 3, and with no others it
            // gets 0.
            for (TCurve* c : d->Curves)
                if (c != line && c->fCode == 6)
                    highest = std::max(highest, c->CalcOrder());
            line->SetCalcOrder(highest + 1);
        }
        SetMouseFunc(401);
        line->SelectItem();
        FGrx->SetCurrentItem(line);
        BeginInsertItem(0, TranslateText("Εισαγωγή γραμμής"));
    }
    SelectionChanged();
}

void TDiaForm::D_btnNewLineClick()
{
    if (!Sec || !FGrx || Sec->State() != ssSections)
        return;
    MyClearActions();
    FGrx->ClearSelected();
    TD_NewDiaLineForm form(this);
    form.ParentForm = this;
    form.Mode = 0;
    form.LoadStandards(Sec->Ergasies.get(), {});
    // The drawing library's placement is offered where its command is.
    form.rbLibrary->setEnabled(SectionCommandRegistered("Εισαγωγή γραμμής από βιβλιοθήκη"));
    if (ShowModal(form) != QDialog::Accepted)
        return;
    int32_t code = 0;
    std::string name;
    bool fromLibrary = false;
    form.GetValues(code, name, fromLibrary);
    if (fromLibrary) {
        // The choice is left in these members for the registered command, which is started by its
        // name alone and gets no arguments.
        LibraryLineCode = code;
        LibraryLineName = name;
        RunRegistered("Εισαγωγή γραμμής από βιβλιοθήκη");
        return;
    }
    StartLineInsertion(code);
}

void TDiaForm::btnNewEmbadoClick()
{
    if (!Sec || !FGrx || !Sec->Diatomh || Sec->State() != ssSections)
        return;
    MyClearActions();
    TD_NewDiaLineForm form(this);
    form.ParentForm = this;
    form.Mode = 1;
    form.LoadStandards(Sec->Ergasies.get(), {});
    form.rgTropos->setEnabled(false);
    if (ShowModal(form) != QDialog::Accepted)
        return;
    int32_t code = 0;
    std::string name;
    bool fromLibrary = false;
    form.GetValues(code, name, fromLibrary);
    // The section's step waits for the area to be closed.
    std::unique_ptr<TCloneable> before = Sec->Diatomh->CloneObject(nullptr);
    TEmbado* area = Sec->Diatomh->NewEmbado(1);
    if (!area)
        return;
    FAreaBefore = std::move(before);
    FAreaSection = Sec->Diatomh;
    area->SeteCode(code);
    SetMouseFunc(401);
    FGrx->ClearSelected();
    area->SelectItem();
    FGrx->SetCurrentItem(area);
    FGrx->CurrentData.Count = area->Count();
    FGrx->CurrentData.Item = std::max(0, area->Count() - 1);
    BeginInsertItem(0, TranslateText("Εισαγωγή Εμβαδού"));
    SelectionChanged();
}

void TDiaForm::InsertionCompleted(TGrxItem& Item, int32_t Kind)
{
    TCommonForm::InsertionCompleted(Item, Kind);
    // Moved out before the checks, so the copy is used up whichever way this method ends and
    // cannot be attached to a later insertion.
    std::unique_ptr<TCloneable> before = std::move(FAreaBefore);
    auto* area = dynamic_cast<TEmbado*>(&Item);
    TUndo* undo = GetUndo();
    // The copy is valid only for the section it was taken from. If another one is shown by now, or
    // an undo block is open, no step is written.
    if (!before || !area || !Sec || Sec->Diatomh != FAreaSection || !undo || undo->StartedBlock())
        return;
    undo->NewBlock(TranslateText("Εισαγωγή Εμβαδού"));
    undo->AddModified(Sec->Diatomh, std::move(before));
    undo->BlockDone();
}

// One menu command serves both states: with typicals it runs the registered command for their
// lines, otherwise it opens the dialog for a section line.
void TDiaForm::mi_DAddCurveClick()
{
    if (Sec && Sec->State() == ssTypicals)
        RunRegistered("Εισαγωγή γραμμής τυπικής");
    else
        D_btnNewLineClick();
}

}  // namespace vialtro

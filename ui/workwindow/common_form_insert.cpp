// The mouse functions of a work window, its common mouse-down routine, the
// insertion protocol that drives the view's current item point by point
// inside undo blocks, and the commands of the drawing menu.
#include "ui/workwindow/common_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "graphics/drawable_panel_manager.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "graphics/grx2d.h"
#include "graphics/world_overlay2d_input_manager.h"
#include "ui/cursors.h"
#include "ui/docking/dock_common.h"
#include "ui/workwindow/grx_form_view.h"
#include "ui/workwindow/menu_tools.h"
#include "ui/workwindow/point_list_form.h"
#include "ui/inspector/inspector2_form.h"

#include <QPointer>
#include <QTimer>

#include <QFileDialog>
#include <QMenu>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

namespace vialtro {

// The view's overlay controls (scroll buttons, grooves and thumbs).
static TWorldOverlay2dInputManager* OverlayInput(TGrx* grx)
{
    // The cast of a null view gives null as well, so callers may pass Grx() unchecked. Null also
    // comes back for a view of another type or one without an overlay.
    auto* grx2d = dynamic_cast<TGrx2d*>(grx);
    return grx2d && grx2d->WorldOverlay ? grx2d->WorldOverlay->InputManager.get() : nullptr;
}

// One set of hooks shared by the work windows. A hook may be empty, so the code tests it before
// the call and otherwise goes on with its own default or does without.
TWorkWindowHooks& WorkWindowHooks()
{
    static TWorkWindowHooks hooks;
    return hooks;
}

namespace {

std::string Fixed(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

}  // namespace

TGrx* TCommonForm::Grx() const { return FormGrx ? FormGrx->Grx() : nullptr; }

void TCommonForm::AttachView(TGrx* View, std::function<void(int32_t)> OnDelete)
{
    // FormGrx points into FView, so it is cleared before the old wrapper is destroyed. A null View
    // stops here and leaves the window detached, with Grx() returning null.
    FormGrx = nullptr;
    FView.reset();
    if (!View)
        return;
    FView = std::make_unique<TGrxFormView>(*View, std::move(OnDelete));
    FormGrx = FView.get();
    // The view outlives the window (the project owns it): the window is
    // reached only while it lives.
    View->OnItemsLeaving = [window = QPointer<TCommonForm>(this)] {
        if (window)
            window->HoverItemsLeft();
    };
    // An item of the selection ended inside a route that did not tell the
    // window (a recalculation that built a road's lines again): the
    // properties read the selection again once the route is over, once for
    // every item that went.
    // Until then they show nothing: a paint that came first would read the
    // values of the item that went.
    View->SelectionLost = [form = QPointer<TCommonForm>(this), pending = std::make_shared<bool>(false)] {
        if (!form)
            return;
        // The point list may show the item that went: it lets go now.
        if (const TGrx* view = form->Grx())
            PointListSelectionLost(*view);
        // The flag is shared by all calls of this callback. If three items go in one
        // recalculation, the first sets it and starts the timer, and the other two return here.
        if (*pending)
            return;
        if (TInspector2Form* inspector = form->GetInspectorForm())
            inspector->Presenter().UpdatePropertyEditorBlank();
        *pending = true;
        // A zero timer fires when control is back in the event loop, after the running route has
        // ended. With the window as its context it does not fire once the window is gone.
        QTimer::singleShot(0, form.data(), [form, pending] {
            *pending = false;
            if (TInspector2Form* inspector = form ? form->GetInspectorForm() : nullptr)
                inspector->SelectionChanged();
            if (form)
                PointListFollowSelection(*form);
        });
    };
    // A view attached for a second time keeps the context it already has.
    if (!View->GetContext())
        View->CreateContext(PolyraControl->Host());
}

// With Every set, true means that all selected items pass the test; without it, true means that
// none passes. For two items where only the first passes, both calls return false. An empty
// selection gives false with Every and true without.
bool TCommonForm::SelectionTest(const std::function<bool(const TGrxItem*)>& Test, bool Every) const
{
    const TGrx* view = Grx();
    if (!view || view->SelectedItems.empty())
        return !Every;
    for (const TGrxItem* item : view->SelectedItems)
        if (Test(item) != Every)
            return false;
    return true;
}

void TCommonForm::CancelCommandAndSelection()
{
    // An item still being drawn is ended before the selection is cleared, because its end works on
    // the item and may itself change the selection.
    IdleAction();
    if (TGrx* g = Grx(); g && g->SelectedCount() > 0) {
        g->ClearSelected();
        SelectionChanged();
    }
}

// Keeps the view position and the pixel where the pan begins. PanTo measures from these two, so
// they must be set before the first PanTo.
void TCommonForm::StartPan(const QPoint& P)
{
    if (TGrx* g = Grx())
        g->GetViewPosition(PanX, PanY);
    PanBox.Left = PanBox.Right = P.x();
    PanBox.Top = PanBox.Bottom = P.y();
}

void TCommonForm::PanTo(const QPoint& P)
{
    TGrx* g = Grx();
    if (!g)
        return;
    PanBox.Right = P.x();
    PanBox.Bottom = P.y();
    // The view goes back to where the pan began and then moves by the whole distance, so rounding
    // does not add up over many moves. Pressed at x 100 and now at 130, it moves by -30 pixels
    // from the start.
    g->MoveWorldAbsolute(PanX, PanY);
    g->MoveWorldPixels(PanBox.Left - P.x(), PanBox.Top - P.y());
}

// Follows MouseStat during a move: 4 is a right press that may become a pan, 1 a running pan, 3 a
// left press that may become a selection box. Returns true while panning, so the caller can leave
// the move alone.
bool TCommonForm::TrackPanAndBox(const QPoint& P, Qt::MouseButtons Held, Qt::KeyboardModifiers Mods,
                                 bool KeepPanning)
{
    TGrx* g = Grx();
    if (!g)
        return false;
    if (MouseStat == 4) {
        ActivityTimestamp = DockTickCount();
        // Up to the threshold on both axes the press still counts as a click. Once it is passed,
        // the pan is anchored at the present point, so the view does not jump by the distance
        // already covered.
        if (std::abs(P.x() - PanBox.Left) > DragThreshold || std::abs(P.y() - PanBox.Top) > DragThreshold) {
            MouseStat = 1;
            StartPan(P);
        }
    }
    if (MouseStat == 1) {
        // A pan whose button is no longer held ends here, even if its release never reached the
        // window. KeepPanning lets it run on without a button.
        if ((Held & (Qt::MiddleButton | Qt::RightButton)) || KeepPanning)
            PanTo(P);
        else
            MouseStat = 0;
    }
    if (MouseStat == 2)
        MouseStat = 0;
    if (MouseStat == 3) {
        double bx, by;
        // The first corner is kept in world coordinates, so it is turned back into pixels before
        // it is compared with a threshold in pixels.
        g->WorldToPixel(ZoomBox.X1, ZoomBox.Y1, bx, by);
        if (std::max(std::fabs(P.x() - bx), std::fabs(P.y() - by)) > DragThreshold)
            SetMouseFunc(105);
    }
    // Holding Ctrl switches item snapping off, and the next move without it switches it on again.
    g->SnapEnabled = !(Mods & Qt::ControlModifier);
    return MouseStat == 1;
}

void TCommonForm::FollowBoxCorner(double X, double Y, const std::string& Text)
{
    ZoomBox.X2 = X;
    ZoomBox.Y2 = Y;
    AddMsg(Text, 0);
    DrawPreviewFrame();
}

// Handles a button release for the two-click zoom box (101, then 102) and the selection box (105).
// Returns false for any other function, leaving the release to the caller.
bool TCommonForm::ReleaseBox(bool Left, double X, double Y, Qt::KeyboardModifiers Mods)
{
    TGrx* g = Grx();
    if (!g || (_MouseFunc != 101 && _MouseFunc != 102 && _MouseFunc != 105))
        return false;
    // A release of another button gives the box up without zooming or selecting.
    if (!Left) {
        SetMouseFunc(0);
        return true;
    }
    switch (_MouseFunc) {
    case 101:
        // Both corners start at the same point, so the box has no size until the pointer moves.
        // The second click, under 102, zooms to it.
        ZoomBox.X1 = ZoomBox.X2 = X;
        ZoomBox.Y1 = ZoomBox.Y2 = Y;
        SetMouseFunc(102);
        break;
    case 102:
        FocusZoomBox();
        SetMouseFunc(0);
        break;
    default:
        if (MouseStat == 3) {
            MouseStat = 0;
            // Holding Ctrl keeps the present selection. Without it the selection is dropped, and
            // 105 is set again because IdleAction puts the mouse function back to 0.
            if (!(Mods & Qt::ControlModifier) && g->SelectedCount() > 0) {
                IdleAction();
                SetMouseFunc(105);
                g->ClearSelected();
                SelectionChanged();
            }
        } else {
            ZoomBox.X2 = X;
            ZoomBox.Y2 = Y;
            g->SelectItemsInBox(ZoomBox.X1, ZoomBox.Y1, ZoomBox.X2, ZoomBox.Y2);
            SelectionChanged();
            SetMouseFunc(0);
        }
        break;
    }
    return true;
}

// Looks for a snap point in a fixed order: the item being drawn, then other items, then
// extensions. SX and SY start as the pointer itself, so they are usable even when the answer is
// SnapNone.
int TCommonForm::SnapPointer(double X, double Y, double& SX, double& SY, bool Extension)
{
    SX = X;
    SY = Y;
    TGrx* g = Grx();
    if (!g)
        return SnapNone;
    int snap = SnapNone;
    // The drawn item's own snap is asked first and does not depend on SnapEnabled, so it still
    // works while Ctrl is held.
    if (TGrxItem* drawn = g->PreviewMode ? g->InsertedItem() : nullptr)
        snap = drawn->PreSnap(X, Y, SX, SY);
    if (snap == SnapNone && g->SnapEnabled) {
        snap = static_cast<int>(g->SnapOnItem(X, Y, SX, SY));
        if (Extension && (snap == SnapNone || snap == SnapIntersection)) {
            // The extension snap replaces the item snap only where it finds
            // a point: an intersection found keeps its point otherwise.
            double ex = SX, ey = SY;
            const int ext = g->SnapOnExtension(X, Y, ex, ey);
            if (ext != SnapNone) {
                snap = ext;
                SX = ex;
                SY = ey;
            }
        }
    }
    // The kind of snap is also left in the view's insertion data, including SnapNone, so a snap
    // from an earlier move does not linger.
    g->CurrentData.PreSnap = snap;
    return snap;
}

void TCommonForm::UpdateCursor()
{
    int32_t c = 1;
    // A running pan shows its own cursor whatever the mouse function is.
    if (MouseStat == 1) {
        c = 3;
    } else {
        switch (_MouseFunc) {
        case 101:
        case 102: c = 2; break;
        case 105: c = 5; break;
        case 106:
        case 107:
        case 108:
        case 150:
        case 151:
        case 170:
        case 301:
        case 302:
        case 400:
        case 401:
        case 404: c = 4; break;
        case 402: c = 6; break;
        case 600: c = 7; break;
        default: c = 1;
        }
    }
    FCursorIndex = c;
    PolyraControl->setCursor(ScreenCursor(c));
}

// Decides what a press starts, in order of priority: a panel, then the view's scroll controls,
// then a selection box. A right or middle press prepares a pan before that.
void TCommonForm::HandleMouseDown(Qt::MouseButton Button, int32_t X, int32_t Y)
{
    TGrx* grx = Grx();
    double wx = 0, wy = 0;
    if (grx)
        grx->PixelToWorld(X, Y, wx, wy);
    ActivityTimestamp = DockTickCount();
    if (Button == Qt::RightButton || Button == Qt::MiddleButton) {
        if (grx) {
            PanX = grx->ViewX;
            PanY = grx->ViewY;
        }
        PanBox.Left = PanBox.Right = X;
        PanBox.Top = PanBox.Bottom = Y;
        // The middle button pans at once, while the right button waits in state 4 until
        // TrackPanAndBox sees it move past the threshold.
        MouseStat = Button == Qt::RightButton ? 4 : 1;
    }
    const int32_t panel = FormGrx ? FormGrx->PanelCaptionAt(X, Y) : 0;
    if (panel == 2)
        return;  // the panel handles its caption button
    if (panel == 1) {
        // The panel's move takes the mouse function: an item being drawn
        // ends first (kept as a step, or thrown away), as it does for a
        // press on the view's scroll controls, rather than staying half
        // made, in the project, with no command left to end it.
        if (grx && grx->PreviewMode)
            EndInsertItem();
        FormGrx->StartPanelMove(X, Y);
        SetMouseFunc(600);
    } else {
        bool handled = false;
        if (TWorldOverlay2dInputManager* input = OverlayInput(grx))
            input->OnMouseDown(X, Y, handled);
        // Only an input manager can set this, and one exists only with a view, so grx is not null
        // inside the branch.
        if (handled) {
            // The item is ended before 601 is set, because ending it can put the mouse function
            // back to 0 and the scroll control would lose the mouse.
            if (grx->PreviewMode)
                EndInsertItem();
            SetMouseFunc(601);
        } else if (_MouseFunc == 0 && Button == Qt::LeftButton) {
            MouseStat = 3;
            ZoomBox.X1 = wx;
            ZoomBox.Y1 = wy;
        }
    }
    UpdateCursor();
}

// Sends a move to whatever holds the mouse, 601 for a scroll control and 600 for a panel. Returns
// true when the move was used up.
bool TCommonForm::HandlePanelMove(int32_t X, int32_t Y)
{
    if (_MouseFunc == 601) {
        // A held scroll button stops repeating once the pointer leaves it;
        // a thumb follows the pointer.
        bool handled = false;
        if (TWorldOverlay2dInputManager* input = OverlayInput(Grx()))
            input->OnMouseMove(X, Y, handled);
        return true;
    }
    if (_MouseFunc != 600)
        return false;
    if (FormGrx)
        FormGrx->UpdatePanelMove(X, Y);
    return true;
}

bool TCommonForm::HandlePanelDrop(int32_t X, int32_t Y)
{
    if (_MouseFunc == 601) {
        bool handled = false;
        if (TWorldOverlay2dInputManager* input = OverlayInput(Grx()))
            input->OnMouseUp(X, Y, handled);
        // The press that began this may have left a pan state in MouseStat, so it is cleared
        // together with the mouse function.
        MouseStat = 0;
        SetMouseFunc(0);
        UpdateCursor();
        return true;
    }
    if (_MouseFunc != 600)
        return false;
    if (FormGrx)
        FormGrx->StopPanelMove(X, Y);
    MouseStat = 0;
    SetMouseFunc(0);
    UpdateCursor();
    return false;
}

// ---- overlay panels through the view's panel manager ----

int32_t ICommonFormView::PanelCaptionAt(int32_t X, int32_t Y)
{
    TGrx* grx = Grx();
    TDrawablePanel* panel = nullptr;
    if (!grx || !grx->PanelManager || !grx->PanelManager->GetPanelFromPoint(X, Y, panel))
        return 0;
    // 0 means no panel at the point, 1 a panel without a button there, 2 one of its buttons.
    // HandleMouseDown starts a move only for 1.
    int32_t button = -1;
    return panel->GetPanelButtonFromPoint(X, Y, button) ? 2 : 1;
}

void ICommonFormView::StartPanelMove(int32_t X, int32_t Y)
{
    TGrx* grx = Grx();
    TDrawablePanel* panel = nullptr;
    // The panel is looked up again because PanelCaptionAt returns only a code, not the panel it
    // found.
    if (grx && grx->PanelManager && grx->PanelManager->GetPanelFromPoint(X, Y, panel))
        grx->PanelManager->StartMove(X, Y, *panel);
}

void ICommonFormView::UpdatePanelMove(int32_t X, int32_t Y)
{
    if (TGrx* grx = Grx(); grx && grx->PanelManager)
        grx->PanelManager->UpdateActivePanel(X, Y);
}

void ICommonFormView::StopPanelMove(int32_t X, int32_t Y)
{
    if (TGrx* grx = Grx(); grx && grx->PanelManager)
        grx->PanelManager->StopMove(X, Y);
}

void TCommonForm::ShowInputForm() { AddMsg(TranslateText("Φόρμα εισαγωγής"), 1, 0); }

void TCommonForm::ShowInsertPrompt()
{
    TGrx* grx = Grx();
    if (!grx || !grx->InsertedItem())
        return;
    AddMsg(grx->InsertedItem()->PrePrompt(), 2);
    ShowInputForm();
}

// Starts the insertion or edit of the view's current item, which must be selected beforehand. It
// does nothing without a current item or while another insertion is pending. The item's PreCreate
// decides by its answer how it goes on.
void TCommonForm::BeginInsertItem(int32_t Kind, const std::string& Caption)
{
    TGrx* grx = Grx();
    if (!grx || !grx->CurrentItem() || InsertionPending())
        return;
    TGrxItem& item = *grx->CurrentItem();
    grx->CurrentData.PreX = DownPos.X;
    grx->CurrentData.PreY = DownPos.Y;
    // Set before PreCreate because an item that ends at once goes straight to EndInsertOf, which
    // names its undo block with this title.
    ActionTitle = Caption;
    grx->CurrentData.PreOfsX = 0;
    grx->CurrentData.PreOfsY = 0;
    const int32_t answer = item.PreCreate(Kind);
    const bool undoable = item.Undoable();
    // An item without undo gets its prompt here for any answer. The cases below prompt only
    // undoable items, so the prompt does not appear twice.
    if (!undoable)
        ShowInsertPrompt();
    switch (answer) {
    case -4:
        if (undoable)
            ShowInsertPrompt();
        // The edit's step is recorded now and taken out at its end when it
        // changed nothing (let go, or dropped where it was picked up).
        if (TUndo* undo = GetUndo(); undo && undoable) {
            undo->NewEditBlock(ActionTitle);
            undo->AddAction(atModified, &item);
            undo->BlockDone();
        }
        break;
    case -3:
        if (undoable)
            ShowInsertPrompt();
        break;
    case -2:
        // The item gave up before it began: the selection is dropped and the mouse is free again,
        // with no undo step written here.
        grx->ClearSelected();
        SetMouseFunc(0);
        break;
    case -1:
    case 0:
        // Ended at once, or never begun: the end is this item's.
        EndInsertOf(item);
        SetMouseFunc(0);
        break;
    default:
        // The item waits for the pointer (a point, a text, a page placed
        // with one click): the user reads where to give it.
        if (undoable && answer > 0)
            ShowInsertPrompt();
        break;
    }
}

// Runs while the pointer moves without a click. PreInsert gets false as its last argument, so the
// item follows the pointer, while InsertItemPoint passes true to fix the point. Coordinates show
// three decimals, 12.3456 as 12.346.
void TCommonForm::ActionFloat(double x, double y)
{
    TGrx* grx = Grx();
    TGrxItem* drawn = grx ? grx->InsertedItem() : nullptr;
    if (!drawn)
        return;
    std::string road;
    if (const auto& roadAt = WorkWindowHooks().RoadAtText)
        road = roadAt(*this, x, y);
    AddMsg("X=" + Fixed(x, 3) + "  Y=" + Fixed(y, 3) + road, 0);
    drawn->PreInsert(x, y, false);
}

void TCommonForm::InsertItemPoint(double x, double y)
{
    TGrx* grx = Grx();
    TGrxItem* drawn = grx ? grx->InsertedItem() : nullptr;
    if (!drawn)
        return;
    ItemPointComing(*drawn);
    const int32_t answer = drawn->PreInsert(x, y, true);
    // -1 and 0 end the item, 1 and 2 ask for the next point with a fresh prompt. Any other answer
    // leaves the item waiting under the old prompt.
    if (answer == -1 || answer == 0)
        EndInsertItem();
    else if (answer == 1 || answer == 2)
        ShowInsertPrompt();
    // Called without the item, since the end above may have deleted it.
    ItemPointTaken();
}

// Ends the item being inserted, if there is one, and then closes the edit block. The order
// matters: the item's PreDone must have run before the history can tell whether the edit changed
// anything.
void TCommonForm::EndInsertItem()
{
    TGrx* grx = Grx();
    if (TGrxItem* drawn = grx ? grx->InsertedItem() : nullptr)
        EndInsertOf(*drawn);
    else
        HideHintWindow();
    // An edit dropped where it began, or let go, leaves no step.
    if (TUndo* undo = GetUndo())
        undo->EndEditBlock();
}

// Asks the item through PreDone how it ended and acts on the answer: 0 and -1 just finish, -2
// throws the item away, -3 records a new item, -4 completes an edit. Other answers leave the mouse
// function and messages as they are.
void TCommonForm::EndInsertOf(TGrxItem& item)
{
    HideHintWindow();
    TGrx* grx = Grx();
    if (!grx)
        return;
    // Read before PreDone and the completion steps run, because InsertionCompleted still needs it
    // at the very end.
    const int32_t kind = grx->CurrentData.PreMode;
    // Whether the item's PreDone opens a block of its own for what it
    // changes besides itself.
    TUndo* history = GetUndo();
    const bool openBefore = history && history->StartedBlock();
    const int32_t startBefore = history ? history->StartPos() : -1;
    const int32_t answer = item.PreDone();
    // The open block is the item's own if none was open before, or if the start position moved.
    // With a block open at start 5, still 5 afterwards means someone else's block, while 7 means
    // the item opened a new one.
    const bool itemsBlock =
        history && history->StartedBlock() && (!openBefore || history->StartPos() != startBefore);
    const auto finish = [this] {
        SetMouseFunc(0);
        ClearMsg(-1);
    };
    switch (answer) {
    case 0:
    case -1: finish(); break;
    case -2: {
        // The item leaves the selection and the history while it still exists. Deleting it first
        // would leave both pointing at something gone.
        grx->ClearSelected();
        // The item never became a step of its own: whatever the history
        // recorded of it while it was being made (a property typed in
        // Properties) goes with it.
        if (history)
            history->ForgetObject(&item);
        const auto& hook = WorkWindowHooks().DeleteThrownAwayItem;
        // A hook that returns true has dealt with the item itself. Without a hook, or when it
        // returns false, the item is deleted here.
        if (!hook || !hook(*this, item))
            item.DeleteItem();
        finish();
        break;
    }
    case -3:
        // A new item is complete: recorded in the block its PreDone opened
        // for what it changed besides itself, else in a block of its own
        // (whatever block someone else left open).
        if (TUndo* undo = GetUndo(); undo && item.Undoable()) {
            // The block takes the title given to BeginInsertItem, or the item's own name when the
            // title is empty. If PreDone opened a block, the new item joins it, so one undo takes
            // back both.
            if (!itemsBlock)
                undo->NewBlock(!ActionTitle.empty() ? ActionTitle : item.ObjectName(false, {}));
            // Recorded before the window completes it (a new road's first
            // calculation, which makes its profile): the record of a road
            // made alone takes its road set with it, and what the
            // completion changes belongs to the same step.
            undo->AddAction(atCreated, &item);
            NewItemComplete(item, kind);
            undo->BlockDone();
        } else {
            NewItemComplete(item, kind);
        }
        finish();
        break;
    case -4:
        // The mouse is freed before the hook and EditCompleted run, so a new command that either
        // of them starts is not reset afterwards.
        finish();
        if (const auto& hook = WorkWindowHooks().EditDone)
            hook(*this, item);
        EditCompleted(item);
        break;
    default: break;
    }
    SelectionChanged();
    // The view is asked for again because the hooks and completion steps above may have changed
    // what the window shows.
    if (TGrx* g = Grx())
        g->ClearExtMarks();
    // Only a new item that was kept reaches this. After -2 the item may already be deleted and
    // must not be touched here.
    if (answer == -3)
        InsertionCompleted(item, kind);
}

// Ends the item being drawn but keeps the present mouse function, which the end may have set to 0.
void TCommonForm::ClearAction()
{
    const int32_t mf = _MouseFunc;
    if (TGrx* grx = Grx(); grx && grx->PreviewMode)
        EndInsertItem();
    SetMouseFunc(mf);
}

// Returns the window to rest. EndInsertItem closes the edit block itself, so the other branch does
// it only when nothing is being drawn.
void TCommonForm::IdleAction()
{
    SetMouseFunc(0);
    if (TGrx* grx = Grx(); grx && grx->PreviewMode)
        EndInsertItem();
    // An edit let go leaves no step when it left the item as it was.
    else if (TUndo* undo = GetUndo())
        undo->EndEditBlock();
}

// ---- the drawing commands -----------------------------------------------------

namespace {

TDrawingLayer* CurrentDrawingLayer(TCommonForm& form)
{
    TDrawing* drawing = form.GetDrawing();
    return drawing ? drawing->CurrentLayer() : nullptr;
}

std::unique_ptr<TDrawingItem> NewItemOfKind(int32_t ItemKind, TDrawingLayer& layer)
{
    // The hook is asked first. When it is not set or returns null for this kind, the built-in
    // maker is tried, and null from that means the kind cannot be made.
    if (const auto& make = WorkWindowHooks().NewDrawingItem)
        if (std::unique_ptr<TDrawingItem> item = make(ItemKind, layer))
            return item;
    return NewDrawingItemOfKind(ItemKind, layer);
}

}  // namespace

// Finds out by making an item of the kind and throwing it away at once. The trial item is not
// added to the layer's list here.
bool TCommonForm::DrawingKindAvailable(int32_t ItemKind)
{
    TDrawingLayer* layer = CurrentDrawingLayer(*this);
    return layer && NewItemOfKind(ItemKind, *layer) != nullptr;
}

void TCommonForm::PrepareNewDrawingItem()
{
    // 401 is set before ClearAction, which remembers the function it finds and puts it back after
    // ending the old item. In the other order the function would be left at what the last command
    // used.
    SetMouseFunc(401);
    ClearAction();
    if (TGrx* grx = Grx())
        grx->ClearSelected();
    SelectionChanged();
}

// Makes a new item in the current layer and starts its insertion. Before runs on the item with its
// defaults set but not yet selected, After once it is selected. Returns false, with nothing
// changed, when there is no layer or view or the kind cannot be made.
bool TCommonForm::InsertDrawingItem(int32_t ItemKind, int32_t Kind, const std::string& Caption,
                                    const std::function<void(TGrxItem&)>& Before,
                                    const std::function<void(TGrxItem&)>& After)
{
    TDrawingLayer* layer = CurrentDrawingLayer(*this);
    if (!layer || !Grx())
        return false;
    // Made before PrepareNewDrawingItem, so a kind that is not available does not end the user's
    // present command.
    std::unique_ptr<TDrawingItem> made = NewItemOfKind(ItemKind, *layer);
    if (!made)
        return false;
    PrepareNewDrawingItem();
    // The plain pointer is taken before the move: from then on the layer owns the item, and made
    // is empty.
    TDrawingItem* item = made.get();
    layer->List.push_back(std::move(made));
    item->SetDefaults();
    if (Before)
        Before(*item);
    // BeginInsertItem works on the view's current item, so the new item is selected before it is
    // called.
    item->SelectItem();
    if (After)
        After(*item);
    BeginInsertItem(Kind, TranslateText(Caption));
    return true;
}

void TCommonForm::mi_NewLineClick() { InsertDrawingItem(DrawingLineKind, 0, "Νέα γραμμή"); }

// Uses the same item kind as a line. The 4 goes to the item's PreCreate and makes the difference.
void TCommonForm::mi_NewRectangleClick() { InsertDrawingItem(DrawingLineKind, 4, "Νέο τετράπλευρο"); }

void TCommonForm::mi_NewPolygonClick()
{
    // A polygon is a line that is closed before it is selected, so it is already closed when the
    // first point is given.
    InsertDrawingItem(DrawingLineKind, 0, "Νέο πολύγωνο", [](TGrxItem& item) {
        if (auto* line = dynamic_cast<TDrawingLine*>(&item))
            line->SetClosed(true);
    });
}

void TCommonForm::mi_NewDrawingPointClick() { InsertDrawingItem(DrawingPointKind, 0, "Νέο σημείο"); }

// The number picks the way the circle is drawn, as the menu names them: 3 by centre and radius, 1
// as an arc through three points, 2 as an arc by centre, start and end.
void TCommonForm::mi_NewCircleClick() { InsertDrawingItem(DrawingCircleKind, 3, "Νέος Κύκλος"); }

void TCommonForm::mi_NewArc1Click() { InsertDrawingItem(DrawingCircleKind, 1, "Νέο κυκλικό τόξο"); }

void TCommonForm::mi_NewArc2Click() { InsertDrawingItem(DrawingCircleKind, 2, "Νέο Κυκλικό τόξο"); }

// As with circles, the number picks the way: 1 by centre and radii, 2 by centre, radius and angle,
// 3 an elliptical arc.
void TCommonForm::mi_NewEllipse1Click() { InsertDrawingItem(DrawingEllipseKind, 1, "Νέα Έλλειψη"); }

void TCommonForm::mi_NewEllipse2Click() { InsertDrawingItem(DrawingEllipseKind, 2, "Νέα Έλλειψη"); }

void TCommonForm::mi_NewEllipseArcClick() { InsertDrawingItem(DrawingEllipseKind, 3, "Νέο Τόξο Έλλειψης"); }

void TCommonForm::mi_NewKlothClick() { InsertDrawingItem(DrawingKlothKind, 1, "Νέα Κλωθοειδής"); }

void TCommonForm::mi_NewCubicClick()
{
    // The cubic parabola starts as the same item as the clothoid. The hook sets it up after
    // selection and before the first point; without the hook it stays as made.
    InsertDrawingItem(DrawingKlothKind, 1, "Νέα Κυβική Παραβολή", {}, [this](TGrxItem& item) {
        if (const auto& setUp = WorkWindowHooks().SetUpNewItem)
            setUp(*this, item, TNewItemSetUp::Cubic);
    });
}

void TCommonForm::mi_NewTextClick()
{
    InsertDrawingItem(DrawingStringKind, 0, "Νέο κείμενο", {}, [this](TGrxItem& item) {
        if (const auto& setUp = WorkWindowHooks().SetUpNewItem)
            setUp(*this, item, TNewItemSetUp::Text);
    });
}

void TCommonForm::mi_NewImageClick()
{
    // Checked before the dialog opens, so the user is not asked for a file that has no layer to go
    // to.
    if (!CurrentDrawingLayer(*this))
        return;
    const QString file = QFileDialog::getOpenFileName(
        ParentForm ? ParentForm : this, QString(), QString(),
        QString::fromStdString(TranslateText("Εικόνες") + " (*.jpg *.jpeg *.png *.bmp)"));
    if (!file.isEmpty())
        InsertImageFile(file.toStdString());
}

void TCommonForm::InsertImageFile(const std::string& FileName)
{
    std::string ext;
    // The ending is everything from the last dot, so "plan.v2.JPG" gives ".JPG", then ".jpg"
    // below. A name without a dot gives an empty ending and is refused.
    if (const size_t dot = FileName.find_last_of('.'); dot != std::string::npos)
        ext = FileName.substr(dot);
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // letters outside ASCII can have in a plain char.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".jpg" && ext != ".jpeg" && ext != ".png" && ext != ".bmp")
        return;
    TDrawingLayer* layer = CurrentDrawingLayer(*this);
    const auto& load = WorkWindowHooks().LoadDrawingImage;
    if (!layer || !load || !Grx())
        return;
    std::unique_ptr<TDrawingItem> made = NewItemOfKind(DrawingImageKind, *layer);
    if (!made)
        return;
    TDrawingItem* item = made.get();
    layer->List.push_back(std::move(made));
    item->SetDefaults();
    // Loaded before PrepareNewDrawingItem, so a file that fails to load leaves the running command
    // and the selection as they were.
    const TImageLoad result = load(*this, *item, FileName);
    if (result == TImageLoad::Failed) {
        ShowMessageBox(TranslateText("Δεν υπάρχει αρκετή μνήμη για την εισαγωγή της εικόνας."), TMsgKind::Error);
        // The item was put in the layer only for loading. It has no undo record yet, so removing
        // it leaves no trace in the history.
        layer->RemoveItem(item);
        return;
    }
    // An image that brings its own position needs no placing with the mouse. It is recorded as
    // created here, since it does not pass through EndInsertOf, which records the other new items.
    if (result == TImageLoad::Geolocated) {
        if (const auto& opacity = WorkWindowHooks().SetImageOpacity)
            opacity(*item, 0.6);
        if (TUndo* undo = GetUndo()) {
            undo->NewBlock(TranslateText("Νέα εικόνα"));
            undo->AddAction(atCreated, item);
            undo->BlockDone();
        }
        if (Project)
            Project->Change();
        return;
    }
    PrepareNewDrawingItem();
    item->SelectItem();
    BeginInsertItem(0, TranslateText("Νέα εικόνα"));
}

void TCommonForm::mi_InsertSymbolClick()
{
    TDrawingLayer* layer = CurrentDrawingLayer(*this);
    const auto& pick = WorkWindowHooks().PickAndInsertSymbol;
    if (!layer || !pick || !Grx())
        return;
    // The dialog runs first; the insertion follows only on OK.
    TGrxItem* instance = nullptr;
    // The picker gets PrepareNewDrawingItem as a callback and can end the present command only
    // when it really inserts. False means nothing was chosen, and the window stays as it was.
    if (!pick(*this, *layer, [this] { PrepareNewDrawingItem(); }, instance))
        return;
    if (!instance) {
        // An empty cell was chosen: nothing to place, so leave insert mode.
        SetMouseFunc(0);
        return;
    }
    instance->SelectItem();
    BeginInsertItem(0, TranslateText("Νέο σύμβολο"));
}

void TCommonForm::BuildCommonMenu()
{
    FCommonMenu = new QMenu(QString::fromStdString(TranslateText("Σχέδιο")), this);
    FCommonMenu->setObjectName("mi_Drawing");
    // Makes one menu entry, named so that the icons and UpdateDrawingMenu can find it, and ties it
    // to a click method. The menu owns the entry.
    const auto add = [this](QMenu* menu, const char* name, const char* caption, void (TCommonForm::*click)()) {
        auto* a = new TMenuItem(QString::fromStdString(TranslateText(caption)), menu);
        a->setObjectName(name);
        menu->addAction(a);
        // Remembered for the replay before the command runs.
        connect(a, &QAction::triggered, a, [a] {
            if (const auto& hook = MenuItemClickHook())
                hook(*a);
        });
        // Qt calls connected functions in the order of connection, so this one must stay after the
        // hook's.
        connect(a, &QAction::triggered, this, [this, click] { (this->*click)(); });
        return a;
    };
    add(FCommonMenu, "mi_NewLine", "Νεα Γραμμή", &TCommonForm::mi_NewLineClick);
    add(FCommonMenu, "mi_NewRectangle", "Νέο Τετράπλευρο", &TCommonForm::mi_NewRectangleClick);
    add(FCommonMenu, "mi_NewPolygon", "Νέο Πολύγωνο", &TCommonForm::mi_NewPolygonClick);
    add(FCommonMenu, "mi_NewDrawingPoint", "Νέο Σημείο", &TCommonForm::mi_NewDrawingPointClick);
    FCommonMenu->addSeparator();
    QMenu* circle = FCommonMenu->addMenu(QString::fromStdString(TranslateText("Νέος Κύκλος")));
    // A submenu is shown and hidden through its action, so the name is given to the action and not
    // to the submenu.
    circle->menuAction()->setObjectName("mi_Circle");
    add(circle, "mi_NewCircle", "Κέντρο, Ακτίνα", &TCommonForm::mi_NewCircleClick);
    circle->addSeparator();
    add(circle, "mi_NewArc1", "Τόξο: Τρία Σημεία", &TCommonForm::mi_NewArc1Click);
    add(circle, "mi_NewArc2", "Τόξο: Κέντρο, Αρχή, Τέλος", &TCommonForm::mi_NewArc2Click);
    QMenu* ellipse = FCommonMenu->addMenu(QString::fromStdString(TranslateText("Νέα Έλλειψη")));
    ellipse->menuAction()->setObjectName("mi_Ellipse");
    add(ellipse, "mi_NewEllipse1", "Κέντρο, Ακτίνες", &TCommonForm::mi_NewEllipse1Click);
    add(ellipse, "mi_NewEllipse2", "Κέντρο, Ακτίνα, Γωνία", &TCommonForm::mi_NewEllipse2Click);
    ellipse->addSeparator();
    add(ellipse, "mi_NewEllipseArc", "Τόξο Έλλειψης", &TCommonForm::mi_NewEllipseArcClick);
    add(FCommonMenu, "mi_NewKloth", "Νέα Κλωθοειδής", &TCommonForm::mi_NewKlothClick);
    add(FCommonMenu, "mi_NewCubic", "Νέα Παραβολή", &TCommonForm::mi_NewCubicClick);
    FCommonMenu->addSeparator();
    add(FCommonMenu, "mi_NewText", "Νέο Κειμένο", &TCommonForm::mi_NewTextClick);
    add(FCommonMenu, "mi_NewImage", "Νέα Εικόνα", &TCommonForm::mi_NewImageClick);
    add(FCommonMenu, "mi_InsertSymbol", "Νέο Σύμβολο", &TCommonForm::mi_InsertSymbolClick);
    FCommonMenu->addSeparator();
    add(FCommonMenu, "mi_Layers", "Ενότητες", &TCommonForm::mi_LayersClick);
    // The entries of the drawing tools show the tools' pictures.
    static const std::pair<const char*, const char*> pictures[] = {
        {"mi_NewLine", "IconNewDrawingLine"},           {"mi_Circle", "IconNewDrawingCircle"},
        {"mi_Ellipse", "IconNewDrawingEllipse"},        {"mi_NewCircle", "IconNewDrawingCircle"},
        {"mi_NewArc1", "IconNewDrawingCircularArc"},    {"mi_NewArc2", "IconNewDrawingCircularArc"},
        {"mi_NewEllipse1", "IconNewDrawingEllipse"},    {"mi_NewEllipse2", "IconNewDrawingEllipse"},
        {"mi_NewEllipseArc", "IconNewDrawingEllipticalArc"}, {"mi_NewText", "IconNewDrawingText"},
        {"mi_NewImage", "IconNewDrawingImage"},
    };
    // Entries are found by name at any depth, submenus included. A name that is not found is
    // skipped, so a renamed entry would lose its picture without an error.
    for (const auto& [entry, picture] : pictures)
        if (auto* a = FCommonMenu->findChild<QAction*>(entry))
            a->setIcon(StoreIcon(picture));
    // Entries of item kinds the drawing does not have yet stay out of the menu.
    connect(FCommonMenu, &QMenu::aboutToShow, this, [this] { UpdateDrawingMenu(); });
}

// Runs each time the menu is about to open, so the entries follow the present layer and the hooks
// set by then. Hiding mi_Circle or mi_Ellipse hides its whole submenu, and entries not in the
// table stay visible.
void TCommonForm::UpdateDrawingMenu()
{
    struct TEntry {
        const char* Name;
        int32_t Kind;
    };
    static const TEntry entries[] = {
        {"mi_NewLine", DrawingLineKind},       {"mi_NewRectangle", DrawingLineKind},
        {"mi_NewPolygon", DrawingLineKind},    {"mi_NewDrawingPoint", DrawingPointKind},
        {"mi_Circle", DrawingCircleKind},      {"mi_Ellipse", DrawingEllipseKind},
        {"mi_NewKloth", DrawingKlothKind},     {"mi_NewCubic", DrawingKlothKind},
        {"mi_NewText", DrawingStringKind},     {"mi_NewImage", DrawingImageKind},
        {"mi_InsertSymbol", DrawingSymbolKind},
    };
    const bool hasLayer = CurrentDrawingLayer(*this) != nullptr;
    for (const TEntry& e : entries)
        if (QAction* a = FCommonMenu->findChild<QAction*>(e.Name)) {
            bool available = hasLayer && DrawingKindAvailable(e.Kind);
            // An image needs a loader as well as an item: InsertImageFile does nothing without the
            // hook.
            if (e.Kind == DrawingImageKind)
                available = available && WorkWindowHooks().LoadDrawingImage != nullptr;
            // This replaces the test above instead of adding to it, because the picker makes the
            // symbol itself and NewItemOfKind is not used for it.
            if (e.Kind == DrawingSymbolKind)
                available = hasLayer && WorkWindowHooks().PickAndInsertSymbol != nullptr;
            a->setVisible(available);
        }
}

}  // namespace vialtro

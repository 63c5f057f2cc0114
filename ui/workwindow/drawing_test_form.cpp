#include "ui/workwindow/drawing_test_form.h"

#include "graphics/drawable_panel_manager.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/state.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_stack.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/clip_list.h"

#include <QMouseEvent>

#include <cmath>
#include <cstdio>

namespace vialtro {

using namespace polyra;

namespace {

// The tags of the edit popup.
enum : int32_t {
    pmMove = 1,
    pmRotate,
    pmScale,
    pmMirrorX,
    pmMirrorY,
    pmCopyBase,
    pmPaste,
    pmMeasure,
    pmZoomWindow,
    pmDelete,
    pmCopy
};

std::string Fixed3(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    return buf;
}

}  // namespace

TDrawingTestView::TDrawingTestView(TCloneable* aOwner)
    : TGrx2d(aOwner), TGrxDrawingView(static_cast<TGrx&>(*this))
{
}

TDrawingTestView::~TDrawingTestView() = default;

std::vector<TGrxItem*> TDrawingTestView::Items() const
{
    std::vector<TGrxItem*> out;
    if (Drawing)
        for (int32_t i = 0; i < Drawing->Count(); ++i)
            for (auto& item : Drawing->Layer(i)->List)
                out.push_back(item.get());
    return out;
}

void TDrawingTestView::Draw()
{
    for (TGrxItem* item : Items())
        if (AbsBoxInWorld(item->minX(), item->minY(), item->maxX(), item->maxY()))
            item->Draw();
    DrawSelected();
    DrawExtMarks();
    if (!Panels.empty())
        PanelManager->DrawPanels();
}

void TDrawingTestView::FillGrxList(int) { GrxList = Items(); }

void TDrawingTestView::SelectItemsInBox(double aX1, double aY1, double aX2, double aY2)
{
    // Dragged right to left, a box also catches what it crosses.
    const bool partial = aX2 < aX1;
    const double l = std::min(aX1, aX2), r = std::max(aX1, aX2), b = std::min(aY1, aY2), t = std::max(aY1, aY2);
    for (TGrxItem* item : Items())
        if (!item->GetSelected() && item->IsItemInBox(l, b, r, t, partial))
            item->SelectItem();
}

std::vector<TGrxItem*> TDrawingTestView::FindItemListNear(double xi, double yi, double near)
{
    std::vector<TGrxItem*> found;
    for (TGrxItem* item : Items())
        if (item->NearLimits(xi, yi, near) && item->IsOnItem(xi, yi, near))
            found.push_back(item);
    return found;
}

TGrxItem* TDrawingTestView::FindItemNear(double xi, double yi, double near, TFloatData& fd)
{
    const std::vector<TGrxItem*> items = Items();
    // The topmost (last drawn) first.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if ((*it)->NearLimits(xi, yi, near) && std::fabs((*it)->DistFromItem(xi, yi, fd)) < near)
            return *it;
    return nullptr;
}

double TDrawingTestView::SnapOnItem(double xi, double yi, double& sX, double& sY)
{
    double best = Undefined;
    for (TGrxItem* item : Items()) {
        if (item == TGrx::CurrentItem() && TGrx::PreviewMode)
            continue;
        double x = xi, y = yi;
        int code = SnapNone;
        const double d = item->SnapOnItem(xi, yi, x, y, code);
        if (d != Undefined && (best == Undefined || d < best)) {
            best = d;
            sX = x;
            sY = y;
            TGrx::CurrentData.PreSnap = code;
        }
    }
    return best;
}

void TDrawingTestView::ResizeContext()
{
    if (ContextW)
        ContextW->Resize();
}

void TDrawingTestView::SetWorldCaching(bool On)
{
    if (On && WorldCaching != TWorldCaching::wcOn)
        CachingOn();
    else if (!On && WorldCaching != TWorldCaching::wcOff) {
        CachingOff();
        TGrx::ChangeWorld();
    }
}

void TDrawingTestView::DeleteSelection(int32_t)
{
    TProject* project = Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    std::vector<TGrxItem*> selection = SelectedItems;
    if (selection.empty() || TGrx::PreviewMode)
        return;
    if (undo)
        undo->NewBlock(TranslateText("Διαγραφή αντικειμένων"));
    ClearSelected();
    for (auto it = selection.rbegin(); it != selection.rend(); ++it) {
        if (undo)
            undo->AddAction(atDeleted, *it);
        else
            (*it)->DeleteItem();
    }
    if (undo)
        undo->BlockDone();
    TGrx::ChangeWorld();
}

// ---------------------------------------------------------------------------

TDrawingTestForm::TDrawingTestForm(QWidget* Parent) : TCommonForm(Parent)
{
    setObjectName("DrawingTestForm");
    setWindowTitle(QString::fromStdString(TranslateText("Οριζοντιογραφία")));
    OwnProject = std::make_unique<TProject>();
    auto view = std::make_unique<TDrawingTestView>(OwnProject.get());
    View = view.get();
    OwnProject->ListOfGrx.push_back(std::move(view));
    OwnProject->GrxInProject = View;
    OwnDrawing = std::make_unique<TDrawing>(OwnProject.get());
    View->Drawing = OwnDrawing.get();
    View->Flags.Vertex = true;
    View->Flags.Middle = true;
    View->SetViewScale(4);
    Project = OwnProject.get();
    FormGrx = View;
    PolyraControl->setMouseTracking(true);
    View->CreateContext(PolyraControl->Host());
    InitializeForm();
}

TDrawingTestForm::~TDrawingTestForm()
{
    HideHintWindow();
    FinalizeForm();
    if (OwnProject && OwnProject->OrizUndo)
        OwnProject->OrizUndo->Reset();
    ClipList().Clear();
    OwnDrawing.reset();
    OwnProject.reset();
}

TUndo* TDrawingTestForm::GetUndo() { return OwnProject ? OwnProject->OrizUndo.get() : nullptr; }

void TDrawingTestForm::PolyraControlMouseDown(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseDown(E);
    FDownX = E->position().toPoint().x();
    FDownY = E->position().toPoint().y();
    HandleMouseDown(E->button(), FDownX, FDownY);
}

void TDrawingTestForm::PolyraControlMouseMove(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseMove(E);
    PointerMove(E->position().toPoint().x(), E->position().toPoint().y(), E->buttons());
}

void TDrawingTestForm::PolyraControlMouseUp(QMouseEvent* E)
{
    PointerUp(E->button(), E->position().toPoint().x(), E->position().toPoint().y(), E->modifiers());
}

void TDrawingTestForm::PointerMove(int32_t X, int32_t Y, Qt::MouseButtons Buttons)
{
    if (HandlePanelMove(X, Y))
        return;
    TGrx& grx = *View;
    double wx, wy;
    grx.PixelToWorld(X, Y, wx, wy);
    MouseX = wx;
    MouseY = wy;
    // Panning: the middle button at once, the right one past 6 pixels.
    if (MouseStat == 4 && std::max(std::abs(X - PanBox.Left), std::abs(Y - PanBox.Top)) > 6)
        MouseStat = 1;
    if (MouseStat == 1 && Buttons != Qt::NoButton) {
        grx.SetViewPosition(PanX - (X - PanBox.Left) / grx.ViewScaleX, PanY + (Y - PanBox.Top) / grx.ViewScaleY);
        PanBox.Right = X;
        PanBox.Bottom = Y;
        UpdateCursor();
        View->TGrx::ChangeWorld();
        return;
    }
    if (MouseStat == 3 && _MouseFunc == 0 && (Buttons & Qt::LeftButton) &&
        std::max(std::abs(X - FDownX), std::abs(Y - FDownY)) > 6) {
        SetMouseFunc(105);
        UpdateCursor();
    }
    double sx = wx, sy = wy;
    grx.CurrentData.PreSnap = SnapNone;
    if (grx.SnapOnItem(wx, wy, sx, sy) == Undefined) {
        sx = wx;
        sy = wy;
        grx.CurrentData.PreSnap = SnapNone;
    }
    DownPos.X = sx;
    DownPos.Y = sy;
    switch (_MouseFunc) {
    case 301:
    case 302:
    case 400:
    case 401: ActionFloat(sx, sy); break;
    case 102:
    case 105:
        ZoomBox.X2 = wx;
        ZoomBox.Y2 = wy;
        break;
    default:
        if (_MouseFunc != 0)
            AddMsg("X=" + Fixed3(sx) + "  Y=" + Fixed3(sy), 0);
        break;
    }
    PolyraControl->update();
}

void TDrawingTestForm::PointerUp(Qt::MouseButton Button, int32_t X, int32_t Y, Qt::KeyboardModifiers Shift)
{
    if (HandlePanelDrop(X, Y))
        return;
    TGrx& grx = *View;
    const int32_t stat = MouseStat;
    MouseStat = 0;
    double wx, wy;
    grx.PixelToWorld(X, Y, wx, wy);
    const double x = DownPos.X, y = DownPos.Y;
    if (Button == Qt::LeftButton) {
        switch (_MouseFunc) {
        case 0:
            if (stat == 3) {
                TFloatData fd;
                TGrxItem* item = grx.FindItemNear(wx, wy, grx.MouseClickNearX, fd);
                if (!(Shift & Qt::ControlModifier))
                    grx.ClearSelected();
                if (item)
                    item->SelectItem();
                SelectionChanged();
                View->TGrx::ChangeWorld();
            }
            break;
        case 101:
            ZoomBox.X1 = ZoomBox.X2 = wx;
            ZoomBox.Y1 = ZoomBox.Y2 = wy;
            SetMouseFunc(102);
            break;
        case 102:
            ZoomBox.X2 = wx;
            ZoomBox.Y2 = wy;
            SetMouseFunc(0);
            FocusZoomBox();
            ClearMsg(-1);
            break;
        case 105:
            ZoomBox.X2 = wx;
            ZoomBox.Y2 = wy;
            if (!(Shift & Qt::ControlModifier))
                grx.ClearSelected();
            grx.SelectItemsInBox(ZoomBox.X1, ZoomBox.Y1, ZoomBox.X2, ZoomBox.Y2);
            SetMouseFunc(0);
            SelectionChanged();
            break;
        case 106: MoveSelectedClick(x, y); break;
        case 107: RotateSelectedClick(x, y); break;
        case 108:
        case 110:
        case 111: ScaleMirrorSelectedClick(x, y); break;
        case 109: PasteAt(x, y); break;
        case 170: MeasureClick(true, x, y); break;
        case 171:
            Pnt[0] = {x, y};
            ClipList().BaseX = x;
            ClipList().BaseY = y;
            SetMouseFunc(0);
            ClearMsg(-1);
            break;
        case 301:
        case 302:
        case 400:
        case 401: InsertItemPoint(x, y); break;
        default: break;
        }
    } else if (Button == Qt::RightButton && stat == 4) {
        // A right click: ends an insertion or a command, else the popup.
        switch (_MouseFunc) {
        case 0: {
            FillEditPopup();
            const int32_t chosen = ShowPopup();
            if (chosen >= 0)
                PopupClicked(nullptr, chosen, wx, wy);
            break;
        }
        case 401:
        case 400: EndInsertItem(); break;
        case 170: MeasureClick(false, x, y); break;
        default:
            SetMouseFunc(0);
            ClearMsg(-1);
            grx.ClearExtMarks();
            break;
        }
    }
    UpdateCursor();
    PolyraControl->update();
}

void TDrawingTestForm::FillEditPopup()
{
    ClearPopup();
    const bool any = !View->SelectedItems.empty();
    const auto tr = [](const char* s) { return TranslateText(s); };
    if (any) {
        AddPopupItem(std::to_string(pmMove) + ":" + tr("Μετακίνηση"));
        AddPopupItem(std::to_string(pmRotate) + ":" + tr("Περιστροφή"));
        AddPopupItem(std::to_string(pmScale) + ":" + tr("Μεγέθυνση"));
        AddPopupItem(std::to_string(pmMirrorX) + ":" + tr("Αντιστροφή") + "\\" + tr("Κατά X"));
        AddPopupItem(std::to_string(pmMirrorY) + ":" + tr("Αντιστροφή") + "\\" + tr("Κατά Y"));
        AddPopupItem("-");
        AddPopupItem(std::to_string(pmCopy) + ":" + tr("Αντιγραφή"));
        AddPopupItem(std::to_string(pmCopyBase) + ":" + tr("Αντιγραφή με σημείο βάσης"));
        AddPopupItem(std::to_string(pmDelete) + ":" + tr("Διαγραφή"));
    }
    if (!ClipList().Empty())
        AddPopupItem(std::to_string(pmPaste) + ":" + tr("Επικόλληση"));
    AddPopupItem("-");
    AddPopupItem(std::to_string(pmMeasure) + ":" + tr("Μέτρηση αποστάσεων"));
    AddPopupItem(std::to_string(pmZoomWindow) + ":" + tr("Παράθυρο μεγέθυνσης"));
}

void TDrawingTestForm::PopupClicked(const std::vector<TCloneable*>*, int32_t PopResult, double, double)
{
    switch (PopResult) {
    case pmMove: StartEditCommand(106); break;
    case pmRotate: StartEditCommand(107); break;
    case pmScale: StartEditCommand(108); break;
    case pmMirrorX: StartEditCommand(110); break;
    case pmMirrorY: StartEditCommand(111); break;
    case pmCopy:
    case pmCopyBase: {
        ClipList().Clear();
        double minX = 1e100, minY = 1e100, maxX = -1e100, maxY = -1e100;
        for (TGrxItem* item : View->SelectedItems) {
            ClipList().AddObject(*item);
            minX = std::min(minX, item->minX());
            minY = std::min(minY, item->minY());
            maxX = std::max(maxX, item->maxX());
            maxY = std::max(maxY, item->maxY());
        }
        ClipList().BaseX = (minX + maxX) / 2;
        ClipList().BaseY = (minY + maxY) / 2;
        if (PopResult == pmCopyBase) {
            SetMouseFunc(171);
            AddMsg(TranslateText("Δώστε το σημείο βάσης"), 2);
        }
        break;
    }
    case pmPaste:
        SetMouseFunc(109);
        AddMsg(TranslateText("Δώστε το σημείο εισαγωγής"), 2);
        break;
    case pmDelete: View->DeleteSelection(1); break;
    case pmMeasure: StartMeasure(); break;
    case pmZoomWindow:
        SetMouseFunc(101);
        AddMsg(TranslateText("Δώστε την πρώτη γωνία"), 2);
        break;
    default: break;
    }
    UpdateCursor();
}

void TDrawingTestForm::AddFormMessage(const std::string& s, const void* Obj, bool ShowMessage)
{
    Messages.push_back(s);
    TCommonForm::AddFormMessage(s, Obj, ShowMessage);
}

void TDrawingTestForm::RenderFrame()
{
    vcTContext* context = View->GetContext();
    if (!context)
        return;
    vcPushState(vcsmContext);
    vcSetContext(context);
    if (View->WorldCaching != TWorldCaching::wcOn)
        View->Changed = true;
    View->RenderScene();
    vcUpdate(0);
    vcPopState();
    switch (_MouseFunc) {
    case 102:
    case 105:
    case 106:
    case 107:
    case 108:
    case 109:
    case 110:
    case 111:
    case 170:
    case 171: DrawPreviewFrame(); break;
    default: break;
    }
}

void TDrawingTestForm::PolyraControlPaint() { RenderFrame(); }

void TDrawingTestForm::PolyraControlResize()
{
    View->ResizeContext();
    View->TGrx::ChangeWorld();
}

}  // namespace vialtro

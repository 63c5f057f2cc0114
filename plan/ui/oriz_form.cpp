#include "plan/ui/oriz_form.h"
#include "plan/ui/ground_previews.h"
#include "plan/ui/geo_image_thread.h"
#include "plan/printing_page.h"

#include "core/translate.h"
#include "engine/context.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/qt/polyra_control.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "graphics/clip_list.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_layer.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pinakaki.h"
#include "road/road_services.h"
#include "terrain/terrain_boundary_adjust.h"
#include "plan/grx_oriz.h"
#include "plan/ui/hor_quick_settings_form.h"
#include "plan/ui/koryfh_form.h"
#include "plan/ui/oriz_plan_link.h"
#include "properties/drawing_property_bridge.h"
#include "properties/object_inspector.h"
#include "ui/cursors.h"
#include "ui/docking/dock_common.h"
#include "ui/workwindow/workspaces.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTreeWidget>
#include <QWheelEvent>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>

namespace vialtro {

namespace {

// Wheel factors and the turn of Shift+wheel (4 degrees in radians, as a
// single-precision value).
constexpr double WheelZoomOut = 0.7142857142857143;
constexpr double WheelZoomIn = 1.4;
constexpr double WheelTurn = 0.06981316953897476;

std::string Fixed(double v, int decimals)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("?");
}

std::string XYText(double X, double Y) { return "X=" + Fixed(X, 3) + "  " + "Y=" + Fixed(Y, 3); }

}  // namespace

TOrizForm::TOrizForm(QWidget* Parent) : TCommonForm(Parent)
{
    setObjectName("OrizForm");
    setWindowTitle(QString::fromStdString(TranslateText("Οριζοντιογραφία")));
    PolyraControl->OnKeyUp = [this](polyra::TPolyraControl*, QKeyEvent* e) {
        PolyraControlKeyUp(e->key(), e->modifiers());
    };
    BuildToolBars();
    BuildMenus();
    BuildVerticalToolBars();
    auto* settings = new THorQuickSettingsForm(this);
    settings->hide();
    settings->OnSettingsChanged = [this](TQuickSettingsForm&) {
        if (Project)
            Project->Change();
        if (FGrx)
            FGrx->ChangeWorld();
        // The options change what is shown, never what is locked: the
        // Printing menu and the other kinds' menus stay as they are.
        ViewStateSet();
    };
    settings->OnRepaint = [this] { PolyraControl->repaint(); };
    settings->OnCenter = [this](TGrxItem& Item) {
        if (FGrx && !FGrx->AbsBoxInWorld(Item.GetminX(), Item.GetminY(), Item.GetmaxX(), Item.GetmaxY()))
            AnimateCenterObject(Item);
    };
    QuickSettingsForm = settings;
}

void TOrizForm::SetWMSOK(bool Ok)
{
    WMSOk = Ok;
    if (!Ok)
        if (auto* view = dynamic_cast<TGrxOriz*>(FGrx))
            view->ViewVars.WMSVisible = false;
}

void TOrizForm::TimerProcess()
{
    // The map image waits until the pointer has rested for 700 ms; a view
    // whose window did not change asks no new download.
    if (DockTickCount() - ActivityTimestamp <= 700)
        return;
    ActivityTimestamp = DockTickCount();
    auto* view = dynamic_cast<TGrxOriz*>(FGrx);
    if (!view || !view->ViewVars.WMSVisible || !WMSOk)
        return;
    RequestGeoImage(*this);
    ActivityTimestamp = DockTickCount();
}

TOrizForm::~TOrizForm()
{
    // A map download for this window ends with it.
    StopGeoImageThread();
    // The shared boundary window reaches nothing of this window afterwards.
    if (FBoundaryForm && FBoundary) {
        disconnect(FBoundaryFinished);
        FBoundaryForm->Adjustment = nullptr;
        FBoundaryForm->OnRefresh = nullptr;
        FBoundaryForm->OnZoom = nullptr;
        FBoundaryForm->hide();
    }
    if (Host && OutputControl && OutputControl->parent() != this)
        Host->ReleaseMessageList(OutputControl);
}

void TOrizForm::SetView(TGrx* View, IOrizPlanLink* Link)
{
    FGrx = View;
    FLink = Link;
    AttachView(View, [this](int32_t Mode) {
        if (const auto& remove = OrizEditHooks().Delete)
            remove(*this, Mode);
    });
    if (!View)
        return;
    if (auto* settings = dynamic_cast<THorQuickSettingsForm*>(QuickSettingsForm))
        settings->Oriz = dynamic_cast<TGrxOriz*>(View);
    View->ChangeWorld();
}

// ---- paint ----------------------------------------------------------------------

void TOrizForm::PolyraControlPaint()
{
    if (Closing || !FGrx || FGrx->FullScreen || !FGrx->GetContext())
        return;
    ++PaintCount;
    using namespace polyra;
    vcPushState(vcsmContext);
    vcSetContext(FGrx->GetContext());
    FGrx->RenderScene();
    // The triangle tools' marks over the scene.
    if (_MouseFunc == 403 || _MouseFunc == 500 || _MouseFunc == 505 || _MouseFunc == 510 || _MouseFunc == 520) {
        vcPushState(vcsmAll);
        vcLoadIdentity();
        vcTranslate(-FGrx->ViewX, -FGrx->ViewY);
        vcScaleAbout(FGrx->ViewScaleX, FGrx->ViewScaleY, FGrx->ViewX, FGrx->ViewY);
        DrawModePreview();
        vcPopState();
    }
    PresentFrame();
    vcPopState();
}

// A software frame presents only what the paint event asks for: the rest
// of the window shows what it showed. A frame drawn beyond it is asked to
// be painted again there.
void TOrizForm::PresentFrame()
{
    using namespace polyra;
    const QRect event = PolyraControl->PaintRect();
    auto* oriz = dynamic_cast<TGrxOriz*>(FGrx);
    if (!oriz || FGrx->GetContext()->GraphicsMode != 0 || event.isEmpty() || event.contains(PolyraControl->rect())) {
        vcUpdate(0);
        return;
    }
    const TGrxOriz::TPixelRect& drawn = oriz->LastFrameRect();
    // A drag frame asked for here shows only the columns of its rows that
    // changed: the rest of the rectangle already shows the same pixels.
    const std::vector<std::pair<int32_t, int32_t>>* rows = oriz->LastFrameRows();
    if (rows && event == QRect(QPoint(drawn.X1, drawn.Y1), QPoint(drawn.X2, drawn.Y2))) {
        vcUpdateRows(drawn.Y1, *rows);
        return;
    }
    vcUpdateRect(event.x(), event.y(), event.width(), event.height(), event.x(), event.y());
    if (!TGrxOriz::TPixelRect{event.left(), event.top(), event.right(), event.bottom()}.Contains(drawn))
        PolyraControl->update(QRect(QPoint(drawn.X1, drawn.Y1), QPoint(drawn.X2, drawn.Y2)));
}

void TOrizForm::PolyraControlResize()
{
    if (FGrx && FGrx->GetContext()) {
        FGrx->GetContext()->Resize();
        // A window made before it had its size fits the plan once it has one.
        if (ZoomExtentsWhenSized && FGrx->GetContext()->GetWidth() > 1 && FGrx->GetContext()->GetHeight() > 1) {
            ZoomExtentsWhenSized = false;
            FGrx->ZoomExtents();
        }
        FGrx->ChangeWorld();
    }
}

// ---- status text ------------------------------------------------------------------

std::string TOrizForm::PointerStatusText(double X, double Y, bool QueryTerrain)
{
    std::string s = XYText(X, Y) + "  ";
    if (QueryTerrain && FLink) {
        const TOrizTerrainQuery q = FLink->QueryTerrainSet(X, Y);
        if (q.Kind == 1)
            s += "V=" + Fixed(q.Volume, 3) + " " + TranslateText("κ.μ.") + "  " + "Z1=" + Fixed(q.Z1, 3) + "  " +
                 "dZ=" + Fixed(q.Z1 - q.Z2, 3) + "  ";
        else if (q.Kind == 2)
            s += "Z=" + Fixed(q.Z, 3) + "  " + "K=" + Fixed(q.Slope * 100, 2) + "%";
    }
    if (FLink)
        s += FLink->RoadAtText(X, Y);
    return s;
}

// ---- the mouse ------------------------------------------------------------------

// Panning also clears the error marker.
void TOrizForm::PanTo(const QPoint& P)
{
    if (!FGrx)
        return;
    if (FLink)
        FLink->SetCurrentError(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
    TCommonForm::PanTo(P);
}

void TOrizForm::PolyraControlMouseDown(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseDown(E);
    const QPoint p = E->position().toPoint();
    PressPos = p;
    HandleMouseDown(E->button(), p.x(), p.y());
}

void TOrizForm::PolyraControlMouseMove(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseMove(E);
    ActivityTimestamp = DockTickCount();
    const QPoint p = E->position().toPoint();
    if (HandlePanelMove(p.x(), p.y()))
        return;
    if (p.x() != HintMousePosition.X || p.y() != HintMousePosition.Y) {
        HintMousePosition.X = p.x();
        HintMousePosition.Y = p.y();
    }
    if (!FGrx)
        return;
    double x, y;
    FGrx->PixelToWorld(p.x(), p.y(), x, y);
    // The boundary window's local stretch follows the pointer.
    if (MouseStat != 1 && (_MouseFunc == 510 || _MouseFunc == 520) && FBoundary) {
        FBoundary->TrackMouse(x, y);
        if (FBoundaryForm)
            FBoundaryForm->UpdateForm();
    }
    MouseX = x;
    MouseY = y;
    const bool queryTerrain = MouseStat == 0 && _MouseFunc != 401;
    if (_MouseFunc == 0 || _MouseFunc == 403 || _MouseFunc == 500 || _MouseFunc == 505)
        AddMsg(PointerStatusText(x, y, queryTerrain), 0);
    // The space bar held keeps a pan going without a button.
    if (TrackPanAndBox(p, E->buttons(), E->modifiers(), SpaceDown))
        return;
    switch (_MouseFunc) {
    case 0: HoverHitTest(x, y); break;
    case 403: TriangleInsertionMove(x, y); break;
    case 500:
    case 505: TriangleToolMove(x, y); break;
    case 106:
    case 107:
    case 108:
    case 110:
    case 111:
    case 170: {
        // The transformations and the measure follow the snapped pointer.
        double sx, sy;
        SnapPointer(x, y, sx, sy);
        DownPos.X = sx;
        DownPos.Y = sy;
        AddMsg(PointerStatusText(sx, sy, _MouseFunc == 170), 0);
        DrawPreviewFrame();
        break;
    }
    case 109:
    case 171:
        // The paste and the base point of a copy snap on the items.
        SnapOnItems(x, y);
        DrawPreviewFrame();
        break;
    case 102:
    case 105: FollowBoxCorner(x, y, "(" + XYText(ZoomBox.X1, ZoomBox.Y1) + ") --> (" + XYText(x, y) + ")"); break;
    case 301:
    case 302:
    case 400:
    case 401: {
        double sx, sy;
        SnapPointer(x, y, sx, sy);
        // A dragged road's own changes are drawn over the cached world, and
        // only the part of the window where it changed is painted again.
        if (auto* oriz = dynamic_cast<TGrxOriz*>(FGrx); oriz && oriz->DraggedRoad()) {
            TGrxOriz::TPixelRect dirty;
            if (oriz->MoveDraggedRoad([&] { ActionFloat(sx, sy); }, dirty))
                PolyraControl->update(QRect(QPoint(dirty.X1, dirty.Y1), QPoint(dirty.X2, dirty.Y2)));
            else
                PolyraControl->update();
        } else {
            ActionFloat(sx, sy);
        }
        break;
    }
    default: break;
    }
}

void TOrizForm::SnapOnItems(double X, double Y)
{
    double sx = X, sy = Y;
    FGrx->CurrentData.PreSnap = SnapNone;
    if (FGrx->SnapOnItem(X, Y, sx, sy) == Undefined) {
        sx = X;
        sy = Y;
        FGrx->CurrentData.PreSnap = SnapNone;
    }
    DownPos.X = sx;
    DownPos.Y = sy;
}

std::string TOrizForm::NameWithOwner(TGrxItem& Item, double X, double Y)
{
    TFloatData data;
    Item.DistFromItem(X, Y, data);
    std::string name = Item.ObjectName(false, data);
    if (auto* drawing = dynamic_cast<TDrawingItem*>(&Item)) {
        if (TDrawingLayer* layer = drawing->Layer())
            name += " [" + layer->Name + "]";
    } else if (FLink) {
        name += FLink->OwnerSuffix(Item);
    }
    return name;
}

void TOrizForm::HoverHitTest(double X, double Y)
{
    FGrx->FloatObjects.clear();
    FGrx->FloatTexts.clear();
    TGrxItem* hot = nullptr;
    TFloatData data;
    if (TGrxItem* current = FGrx->CurrentItem();
        current && std::fabs(current->DistFromItem(X, Y, data)) < FGrx->MouseClickNearX)
        hot = current;
    else
        hot = FGrx->FindItemNear(X, Y, FGrx->MouseClickNearX, data);
    FGrx->FloatData = data;
    if (!hot) {
        ClearMsg(2);
        return;
    }
    for (TGrxItem* item : FGrx->FindItemListNear(X, Y, FGrx->MouseClickNearX)) {
        FGrx->FloatObjects.push_back(item);
        if (item != hot && FGrx->FloatTexts.size() < MaxFloatTexts && FGrx->FloatObjects.size() <= MaxFloatTexts)
            FGrx->FloatTexts.push_back(NameWithOwner(*item, X, Y));
    }
    ShowHoverName(NameWithOwner(*hot, X, Y));
    PolyraControl->setCursor(ScreenCursor(7));
}

void TOrizForm::SelectClassOfItem(TGrxItem& Item, bool KeepSelection)
{
    if (!KeepSelection)
        FGrx->ClearSelected();
    FGrx->FillGrxList(GrxAllItems | GrxSelectableLayers);
    const std::vector<TGrxItem*> items = FGrx->GrxList;
    const bool bounded = dynamic_cast<TBoundedGrxItem*>(&Item) != nullptr;
    for (TGrxItem* other : items) {
        if (typeid(*other) != typeid(Item))
            continue;
        if (bounded && other->Owner != Item.Owner)
            continue;
        if (!other->GetSelected())
            other->SelectItem();
    }
    FGrx->SetCurrentItem(nullptr);
    SelectionChanged();
}

void TOrizForm::LeftClickModeZero(double X, double Y, Qt::KeyboardModifiers Shift)
{
    const bool ctrl = Shift & Qt::ControlModifier, shift = Shift & Qt::ShiftModifier, alt = Shift & Qt::AltModifier;
    TGrx& g = *FGrx;
    TGrxItem* item = nullptr;
    TFloatData data;
    TGrxItem* current = g.CurrentItem();
    if (current && current->IsOnItem(X, Y, g.MouseClickNearX))
        item = current;
    else
        item = g.FindItemNear(X, Y, g.MouseClickNearX, data);
    // 2. The place of the current item in the hover list.
    std::ptrdiff_t hoverIndex = -1;
    if (alt && current) {
        const auto it = std::find(g.FloatObjects.begin(), g.FloatObjects.end(), current);
        if (it != g.FloatObjects.end())
            hoverIndex = it - g.FloatObjects.begin();
    }
    // 3. No item: a selection box, or the selection cleared.
    if (!item) {
        if ((ctrl || g.SelectedCount() == 0) && MouseStat == 3) {
            ZoomBox.X1 = ZoomBox.X2 = X;
            ZoomBox.Y1 = ZoomBox.Y2 = Y;
            SetMouseFunc(105);
        } else if (g.SelectedCount() > 0 && !ctrl) {
            IdleAction();
            g.ClearSelected();
            SelectionChanged();
        }
        return;
    }
    // 4. A plain click on another item starts a new selection.
    if (!ctrl && !shift && (item != current || g.SelectedCount() > 1)) {
        IdleAction();
        g.ClearSelected();
    }
    // 5. Ctrl on a selected item deselects it alone.
    if (ctrl && item->GetSelected()) {
        IdleAction();
        item->DeselectItem();
        g.ChangeWorld();
        SelectionChanged();
        return;
    }
    // 6. Alt steps through the hover list.
    if (alt && hoverIndex >= 0 && g.FloatObjects.size() >= 2) {
        IdleAction();
        g.ClearSelected();
        auto* next = dynamic_cast<TGrxItem*>(g.FloatObjects[(hoverIndex + 1) % g.FloatObjects.size()]);
        if (next)
            next->SelectItemAt(X, Y);
        g.ChangeWorld();
        SelectionChanged();
        if (next)
            ShowHoverName(NameWithOwner(*next, X, Y));
        return;
    }
    // 7. Select at the point; a second click on a handle picks it up.
    const bool handle = item->SelectItemAt(X, Y);
    g.ChangeWorld();
    SelectionChanged();
    if (shift) {
        SelectClassOfItem(*item, ctrl);
        return;
    }
    if (ctrl || item != g.CurrentItem() || !handle)
        return;
    DownPos.X = X;
    DownPos.Y = Y;
    StartHandleDrag(*item);
}

bool TOrizForm::StartHandleDrag(TGrxItem& Item)
{
    int32_t kind = 0;
    const char* caption = nullptr;
    if (auto* road = dynamic_cast<TRoad*>(&Item)) {
        const bool radius = FGrx->CurrentData.SelMode2 == 1;
        kind = radius ? 4 : 3;
        caption = radius ? "Αλλαγή ακτίνας κορυφής" : "Μετακίνηση κορυφής";
        RoadBackup = road->CloneObject(nullptr);
    } else if (auto* circle = dynamic_cast<TDrawingCircle*>(&Item)) {
        kind = circle->Closed ? 5 : 4;
        caption = circle->Closed ? "Μετακίνηση σημείου κύκλου" : "Μετακίνηση σημείου κυκλικού τόξου";
    } else if (dynamic_cast<TPrintingPage*>(&Item)) {
        // Moved, or turned when picked up by its handle.
        kind = 3;
        caption = FGrx->CurrentData.Item == 1 ? "Περιστροφή σελίδας" : "Μετακίνηση σελίδας";
    } else if (dynamic_cast<TPinakaki*>(&Item)) {
        kind = 3;
        caption = "Μετακίνηση πίνακα κορυφής";
    } else if (dynamic_cast<TDrawingLine*>(&Item)) {
        const bool arc = FGrx->FloatData.SelMode2 != 0;
        kind = arc ? 5 : 3;
        caption = arc ? "Μεταβολή τόξου" : "Μετακίνηση σημείου γραμμής";
    } else {
        return false;
    }
    SetMouseFunc(400);
    BeginInsertItem(kind, TranslateText(caption));
    return true;
}

void TOrizForm::PlaceClick(double X, double Y)
{
    double sx, sy;
    SnapPointer(X, Y, sx, sy);
    TakePoint(sx, sy);
}

void TOrizForm::TakePoint(double X, double Y)
{
    // An edit of a road's vertices (a vertex put in, moved or given another
    // radius) recorded the road in a step of its own when it began.
    const int32_t mode = FGrx->CurrentData.PreMode;
    const bool vertexEdit = mode >= RoadInsertBefore && mode <= RoadSetRadius;
    TUndo* history = GetUndo();
    const uint64_t editStep = history ? history->NewestBlockId() : 0;
    InsertItemPoint(X, Y);
    // A road that took the point is calculated again in one session.
    if (auto* road = dynamic_cast<TRoad*>(FGrx->CurrentItem())) {
        StartOrizSession();
        if (vertexEdit) {
            // A vertex put in, moved or dropped, a radius dropped: the
            // road's junctions are built again on its new axis, in the step
            // the edit began, before the junctions' widths go into its
            // diagrams and its profile and sections are brought up to date.
            // (None when the drop left the road as it was and took the
            // edit's step out: the newest step is another command's.)
            TUndo* undo = GetUndo();
            const bool reopened =
                undo && editStep != 0 && undo->NewestBlockId() == editStep && undo->ReopenLastBlock();
            road->CalculateWithJunctions();
            if (reopened)
                undo->BlockDone();
        } else {
            road->Calculate();
        }
        EndOrizSession();
        FGrx->ChangeWorld();
    }
    RoadBackup.reset();
}

void TOrizForm::PolyraControlMouseUp(QMouseEvent* E)
{
    TCommonForm::PolyraControlMouseUp(E);
    ActivityTimestamp = DockTickCount();
    if (!FGrx) {
        MouseStat = 0;
        return;
    }
    const QPoint p = E->position().toPoint();
    if (HandlePanelDrop(p.x(), p.y()))
        return;
    double x, y;
    FGrx->PixelToWorld(p.x(), p.y(), x, y);
    MouseX = x;
    MouseY = y;
    const bool right = E->button() == Qt::RightButton, left = E->button() == Qt::LeftButton;
    if (MouseStat == 1 || E->button() == Qt::MiddleButton) {
        // The press panned: no release action.
        MouseStat = 0;
        return;
    }
    if (ReleaseBox(left, x, y, E->modifiers())) {
        MouseStat = 0;
        UpdateCursor();
        return;
    }
    switch (_MouseFunc) {
    case 0:
        if (right) {
            ContextMenuAt(x, y);
            if (Closing)
                return;
        } else if (left) {
            LeftClickModeZero(x, y, E->modifiers());
        }
        break;
    case 400:
    case 401:
        if (left)
            PlaceClick(x, y);
        else if (right)
            IdleAction();
        break;
    case 403:
        if (left)
            TriangleInsertionClick();
        else if (right)
            IdleAction();
        break;
    case 500:
    case 505:
        if (left)
            TriangleToolClick(x, y);
        else if (right)
            IdleAction();
        break;
    case 510:
    case 520:
        // The right button closes the boundary window, keeping the steps.
        if (right && FBoundaryForm && FBoundary)
            FBoundaryForm->accept();
        break;
    case 109:
        // The main window's paste: the clipboard's items at the point.
        if (left) {
            SnapOnItems(x, y);
            PasteAt(DownPos.X, DownPos.Y);
            ClearMsg(-1);
            FGrx->ChangeWorld();
        } else if (right) {
            IdleAction();
        }
        break;
    case 171:
        // The main window's copy with a base point: the point given, the
        // selection is copied from it.
        if (left) {
            SnapOnItems(x, y);
            ClipList().BaseX = DownPos.X;
            ClipList().BaseY = DownPos.Y;
            SetMouseFunc(0);
            ClearMsg(-1);
            if (const auto& copy = OrizEditHooks().CopyWithBasePoint)
                copy(*this);
        } else if (right) {
            IdleAction();
        }
        break;
    case 106:
    case 107:
    case 108:
    case 110:
    case 111:
        // The transformations of the context menu: base point, then the
        // second point (mirrors apply at their first click).
        if (left) {
            double sx, sy;
            SnapPointer(x, y, sx, sy);
            if (_MouseFunc == 106)
                MoveSelectedClick(sx, sy);
            else if (_MouseFunc == 107)
                RotateSelectedClick(sx, sy);
            else
                ScaleMirrorSelectedClick(sx, sy);
            if (_MouseFunc == 0)
                FGrx->ChangeWorld();
        } else if (right) {
            IdleAction();
        }
        break;
    case 170:
        // The measure: each left click a point of the measured polyline,
        // another button ends it.
        if (left) {
            MeasurePointAt(x, y);
        } else if (right) {
            MeasureClick(false, x, y);
            FGrx->ChangeWorld();
        }
        break;
    default:
        if (right)
            IdleAction();
        break;
    }
    MouseStat = 0;
    UpdateCursor();
}

void TOrizForm::WheelStep(QWheelEvent* E, bool Down)
{
    if (_MouseFunc == 600 || !FGrx)
        return;
    // The boundary window's steps (with Shift its range); never a zoom.
    if (_MouseFunc == 510 || _MouseFunc == 520) {
        if (FBoundaryForm && FBoundary)
            FBoundaryForm->Wheel(Down ? -120 : 120, E->modifiers() & Qt::ShiftModifier);
        return;
    }
    MouseStat = 2;
    const QPointF p = E->position();
    if (E->modifiers() & Qt::ShiftModifier) {
        FGrx->ViewAngle += Down ? WheelTurn : -WheelTurn;
        FGrx->ChangeWorld();
    } else {
        FGrx->ZoomWorld(Down ? WheelZoomOut : WheelZoomIn, p.x(), p.y());
    }
}

void TOrizForm::PolyraControlMouseWheelDown(QWheelEvent* E)
{
    TCommonForm::PolyraControlMouseWheelDown(E);
    WheelStep(E, true);
}

void TOrizForm::PolyraControlMouseWheelUp(QWheelEvent* E)
{
    TCommonForm::PolyraControlMouseWheelDown(E);
    WheelStep(E, false);
}

// ---- keys -------------------------------------------------------------------------

bool TOrizForm::PolyraControlKeyDown(int Key, Qt::KeyboardModifiers Shift)
{
    if (TCommonForm::PolyraControlKeyDown(Key, Shift))
        return true;
    switch (Key) {
    case Qt::Key_Escape:
        CancelCommandAndSelection();
        return true;
    case Qt::Key_Space:
        MouseStat = 1;
        SpaceDown = true;
        StartPan(PolyraControl->mapFromGlobal(QCursor::pos()));
        return true;
    case Qt::Key_F4:
        if (FGrx)
            FGrx->ZoomExtents();
        return true;
    case Qt::Key_F2:
        miQuickSettingsClick();
        return true;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
    case Qt::Key_4:
        if (!(Shift & Qt::AltModifier))
            return false;
        if (QAction* button = std::array{bStateDrawing, bStateEdafos, bStateXaraji, bStatePrint}[Key - Qt::Key_1]) {
            button->toggle();
            LockStateSet();
        }
        return true;
    default: return false;
    }
}

void TOrizForm::PolyraControlKeyUp(int Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Space) {
        MouseStat = 0;
        SpaceDown = false;
    } else if (Key == Qt::Key_Menu && MouseStat == 0 && _MouseFunc == 0 && FGrx) {
        const QPoint p = PolyraControl->mapFromGlobal(QCursor::pos());
        double x, y;
        FGrx->PixelToWorld(p.x(), p.y(), x, y);
        ContextMenuAt(x, y);
    }
}

// ---- actions ----------------------------------------------------------------------

TUndo* TOrizForm::GetUndo() { return Project ? Project->OrizUndo.get() : nullptr; }

TDrawing* TOrizForm::GetDrawing() { return Project ? dynamic_cast<TDrawing*>(Project->PlanDrawing.get()) : nullptr; }

void TOrizForm::InspectorFillDefaultProperties(TObjectInspector& oi)
{
    TDrawing* drawing = GetDrawing();
    if (!drawing || !drawing->CarbonObject)
        return;
    TDrawingPropertyBridge* bridge = nullptr;
    for (auto& [inspector, b] : FDefaultPropertyBridges)
        if (inspector == &oi)
            bridge = b.get();
    if (!bridge) {
        FDefaultPropertyBridges.emplace_back(&oi, std::make_unique<TDrawingPropertyBridge>(oi));
        bridge = FDefaultPropertyBridges.back().second.get();
    }
    bridge->Clear();  // the merge that used them is gone
    oi.PushOwnerObject(drawing->CarbonObject.get());
    drawing->CarbonObject->RegisterProperties(*bridge);
    oi.PopOwnerObject();
}

TInspector2Form* TOrizForm::GetInspectorForm() { return Host ? Host->InspectorForm(WorkspacePlan) : nullptr; }

void TOrizForm::IdleAction()
{
    // A dragged road vertex let go: the road as it was before the pick-up.
    if (auto* road = FGrx ? dynamic_cast<TRoad*>(FGrx->CurrentItem()) : nullptr;
        road && _MouseFunc == 400 && RoadBackup) {
        RoadBackup->CloneObject(*road);
        if (FGrx)
            FGrx->ChangeWorld();
    }
    RoadBackup.reset();
    // A running boundary adjustment ends as its Cancel ends it.
    CancelAdjustBoundary();
    // A half-picked triangle is abandoned.
    TriangleInsertion.reset();
    HotPointIndex = -1;
    TCommonForm::IdleAction();
}

TOrizEditHooks& OrizEditHooks()
{
    static TOrizEditHooks hooks;
    return hooks;
}

void EnableMainEditCommands(TOrizForm& Form)
{
    TGrx* grx = Form.Grx();
    if (!grx)
        return;
    const bool any = grx->SelectedCount() > 0;
    const bool drawingOnly = any && std::all_of(grx->SelectedItems.begin(), grx->SelectedItems.end(),
                                                [](const TGrxItem* i) { return i->IsDrawingItem(); });
    const auto enable = [&Form](const char* name, bool on) {
        if (QAction* a = Form.Host ? Form.Host->MainAction(name) : nullptr)
            a->setEnabled(on);
    };
    for (const char* name : {"mi_Cut", "mi_Copy", "mi_CopyBase"})
        enable(name, drawingOnly);
    enable("mi_SelectAll", true);
    enable("mi_MassSelect", true);
    enable("mi_Deselect", any);
    enable("mi_Del", any);
    if (!Form.Host)
        return;
    for (auto [button, entry] : {std::pair{"bCut", "mi_Cut"}, {"bCopy", "mi_Copy"}, {"bPaste", "mi_Paste"},
                                 {"bDel", "mi_Del"}}) {
        QAction* b = Form.Host->MainAction(button);
        QAction* e = Form.Host->MainAction(entry);
        if (b && e)
            b->setEnabled(e->isEnabled());
    }
}

void TOrizForm::SelectionChanged()
{
    if (!FGrx)
        return;
    EnableMainEditCommands(*this);
    UpdateControls();
    TCommonForm::SelectionChanged();
    FGrx->SelectionChanged();
    FGrx->ChangeWorld();
    for (TCloneable* o = FGrx->CurrentItem(); o; o = o->Owner)
        if (auto* road = dynamic_cast<TRoad*>(o)) {
            LastRoadSelected = road;
            break;
        }
    // The previews show the road and station now selected, or say that
    // none is (after an Undo, not a road the step took away).
    TGroundPreviews& previews = GroundPreviews();
    for (TGroundPreviewBase* form : {static_cast<TGroundPreviewBase*>(previews.Lse.data()),
                                     static_cast<TGroundPreviewBase*>(previews.Sec.data())})
        if (form && form->Grx == FGrx)
            form->SelectionChanged();
    FollowVertexDialog();
}

void TOrizForm::FollowVertexDialog()
{
    TKoryfhForm* dialog = TKoryfhForm::Shared();
    int index = -1;
    const auto* view = dynamic_cast<const TGrxOriz*>(FGrx);
    const TRoad* selected = view ? view->SelectedVertex(index) : nullptr;
    if (!dialog || !selected || !dialog->isVisible())
        return;
    // The dialog's arrows move the view's selected vertex.
    QPointer<TOrizForm> self(this);
    dialog->SelectVertex = [self](TRoad& road, int i) {
        if (!self || !self->FGrx || self->FGrx->CurrentItem() != &road || self->FGrx->CurrentData.SelMode != 0)
            return;
        self->FGrx->CurrentData.Count = road.PICount();
        self->FGrx->SetSubItem(i);
        self->FGrx->SubItemChanged();
        self->SelectionChanged();
    };
    dialog->FollowSelection(*const_cast<TRoad*>(selected)->iPI(index));
}

}  // namespace vialtro

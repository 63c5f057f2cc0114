/*
 * Paints the captions, buttons and splitters of a dock site and turns the site's mouse events into
 * splitter sizing, button clicks and caption drags. SiteEvent passes each event to a mouse
 * handler, which asks the tree what lies under the point and acts on the zone found. A drag runs
 * over several events: MouseDown notes the form, MouseMove starts the drag and lets UpdateDrag
 * choose a drop place, and MouseUp has EndDrag carry it out. The drop places outside the site's
 * own forms come from a program-wide list of registered targets.
 */
#include "ui/docking/dock_site_handler.h"

#include "core/log.h"
#include "engine/colors.h"
#include "ui/docking/dock_common.h"
#include "ui/docking/dockable_form_base.h"
#include "ui/docking/drag_preview_form.h"

#include <QApplication>
#include <QFont>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;

namespace {

// The index goes into the low bits under 0xFF000000, the form in which a TColor names a system
// colour: 15 gives 0xFF00000F, the value GripColor passes directly.
QColor SystemColor(int Index) { return QColor::fromRgb(vcRGBFromTColor(static_cast<int32_t>(0xFF000000u | Index))); }
QColor ButtonFace() { return SystemColor(15); }
QColor DarkShadow() { return SystemColor(21); }
QColor ButtonHighlight() { return SystemColor(20); }

// The button face 12.5 % toward black.
QColor GripColor()
{
    const vcTColor3 face = vcColor3FromTColor(static_cast<int32_t>(0xFF00000Fu));
    // TColor keeps red in its lowest byte while Qt's QRgb keeps blue there, so the two are
    // swapped. A face channel of 240 ends up as 210.
    return QColor::fromRgb(vcSwapRedBlue(vcColor3ToTColor(vcColor3Lerp(face, vcColor3(0, 0, 0), 0.125))));
}

// Built from width and height because QRect's right() is left + width - 1; passing the corners
// instead would make it one pixel too large each way.
QRect ToQRect(const TDockRect& r) { return QRect(r.Left, r.Top, r.Width(), r.Height()); }

}  // namespace

// Drops characters from the end, measuring again with the dots each time, until the text fits. At
// least one character stays, so the result can still be wider than MaxWidth; PaintTitle clips to
// the caption for that case.
QString EllipsizeText(const QFontMetrics& Metrics, const QString& S, int MaxWidth)
{
    if (S.size() <= 1 || Metrics.horizontalAdvance(S) <= MaxWidth)
        return S;
    QString s = S;
    while (s.size() > 1 && Metrics.horizontalAdvance(s + "...") > MaxWidth)
        s.chop(1);
    return s + "...";
}

TDockPoint WidgetClientToScreen(const QWidget& Site, const TDockPoint& P)
{
    const QPoint s = Site.mapToGlobal(QPoint(P.X, P.Y));
    return {s.x(), s.y()};
}

TDockPoint WidgetScreenToClient(const QWidget& Site, const TDockPoint& P)
{
    const QPoint c = Site.mapFromGlobal(QPoint(P.X, P.Y));
    return {c.x(), c.y()};
}

QFont DockCaptionFont(bool Bold)
{
    QFont f("DejaVu Sans");
    // Converts points to pixels at 96 per inch and applies the scale: 9 points give 12 pixels at
    // scale 1 and 18 at 1.5. A pixel size keeps Qt from applying the screen's own resolution on
    // top.
    f.setPixelSize(static_cast<int>(std::lround(DockMetrics.DockCaptionFontSize * 96.0 * DockMetrics.Scale / 72.0)));
    f.setBold(Bold);
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    return f;
}

// Keeps references only, so the site and the tree must outlive the handler. TDockPanel declares
// its tree before its handler, which destroys them in the right order.
TDockSiteHandler::TDockSiteHandler(QWidget& Site, TDockTreeEx& Tree) : FSite(Site), FTree(Tree) {}

TDockSiteHandler::~TDockSiteHandler() = default;

// Null for no zone, for a zone without a control and for a control that is no dockable form, so a
// hit test's result can be passed in unchecked.
TDockableFormBase* TDockSiteHandler::FormOf(TDockZoneEx* Zone) const
{
    return Zone ? dynamic_cast<TDockableFormBase*>(Zone->ChildControl()) : nullptr;
}

// Returns a separate list, so callers can run form callbacks without being in the middle of a walk
// through the tree.
std::vector<TDockableFormBase*> TDockSiteHandler::DockedForms() const
{
    std::vector<TDockableFormBase*> forms;
    FTree.ForEachAt(nullptr, [&](TDockZoneEx& z) {
        if (TDockableFormBase* f = FormOf(&z))
            forms.push_back(f);
    });
    return forms;
}

// ---------------------------------------------------------------------------
// Painting

void TDockSiteHandler::PaintSite(QPainter& Canvas)
{
    FTree.ForEachAt(nullptr, [&](TDockZoneEx& z) {
        if (z.ChildControl() && z.ChildControl()->DockVisible())
            PaintZone(Canvas, z);
    });
}

void TDockSiteHandler::PaintZone(QPainter& Canvas, TDockZoneEx& Zone)
{
    if (TDockableFormBase* form = FormOf(&Zone))
        PaintTitle(Canvas, Zone, *form);
    if (Zone.HasSplitter())
        PaintSplitter(Canvas, Zone);
}

void TDockSiteHandler::PaintTitle(QPainter& Canvas, TDockZoneEx& Zone, TDockableFormBase& Form)
{
    const QRect title = ToQRect(Zone.TitleRect());
    Canvas.fillRect(title, ButtonFace());
    // Without a resizable panel the plain face fill above remains as the title's background.
    if (DockResizablePanel)
        DockResizablePanel->Draw(Canvas, title, true, false, Form.TitleHotInfo, Zone.TitleOnTop());

    // The clip and the rotation below are for the caption text alone. They must be undone before
    // the buttons are drawn, or those would be clipped and turned too.
    Canvas.save();
    const QFont font = DockCaptionFont(Form.DockActive);
    const QFontMetrics metrics(font);
    Canvas.setFont(font);
    Canvas.setPen(Qt::black);
    const QRect caption = Form.CaptionRect;
    Canvas.setClipRect(caption);
    // Centres the text across the title bar: a title of 20 and a text height of 14 give 3.
    // drawText places the baseline, hence the ascent added below.
    const int32_t textTop = (DockMetrics.DockTitleSize - metrics.height()) / 2;
    if (Zone.TitleOnTop()) {
        const QString text = EllipsizeText(metrics, Form.windowTitle(), caption.width());
        Canvas.drawText(caption.left(), caption.top() + textTop + metrics.ascent(), text);
    } else {
        const QString text = EllipsizeText(metrics, Form.windowTitle(), caption.height());
        // A title at the side reads from bottom to top. The origin moves to the caption's lower
        // end before the turn; with a caption at 0,0 of height 100, textTop 3 and ascent 11 it is
        // 14,100, and the text runs upwards from there.
        Canvas.translate(caption.left() + textTop + metrics.ascent(), caption.top() + caption.height());
        Canvas.rotate(-90);
        Canvas.drawText(0, 0, text);
    }
    Canvas.restore();

    for (const auto& b : Form.DockButtons)
        if (b->Visible)
            b->Draw(Canvas);
}

void TDockSiteHandler::PaintSplitter(QPainter& Canvas, TDockZoneEx& Zone)
{
    const TDockRect r = Zone.SplitterRect();
    Canvas.fillRect(ToQRect(r), ButtonFace());
    // The frame lies one pixel inside the splitter. drawLine includes both end points, so each
    // side stops short of the corner the next one draws. For 0,0 to 100,6 the top runs from x 1 to
    // 97 and the right side stands at x 98.
    const int32_t l = r.Left + 1, t = r.Top + 1, rr = r.Right - 1, b = r.Bottom - 1;
    Canvas.setPen(DarkShadow());
    Canvas.drawLine(l, t, rr - 2, t);
    Canvas.setPen(ButtonHighlight());
    Canvas.drawLine(rr - 1, t, rr - 1, b - 2);
    Canvas.drawLine(rr - 1, b - 1, l + 1, b - 1);
    Canvas.setPen(DarkShadow());
    Canvas.drawLine(l, b - 1, l, t + 1);
    const QColor grip = GripColor();
    // A horizontal parent stacks its zones, so the splitter lies flat and the grip dots run along
    // x. CursorAt reads the orientation the same way.
    const bool horizontal = Zone.ParentZone() && Zone.ParentZone()->Orientation() == doHorizontal;
    if (horizontal) {
        const int32_t y = (r.Top + r.Bottom) / 2;
        // Dots of 2 pixels every 4, with a margin of 4 at both ends: from 0 to 20 they start at 4,
        // 8 and 12.
        for (int32_t x = r.Left + 4; x < r.Right - 4; x += 4)
            Canvas.fillRect(x, y, 2, 2, grip);
    } else {
        const int32_t x = (r.Left + r.Right) / 2;
        for (int32_t y = r.Top + 4; y < r.Bottom - 4; y += 4)
            Canvas.fillRect(x, y, 2, 2, grip);
    }
}

// ---------------------------------------------------------------------------
// Mouse

template <class F>
void TDockSiteHandler::Guarded(const char* What, F&& f)
{
    // Exceptions must not pass through Qt's event loop, so they end here in the log. The gesture
    // is dropped as well, or the next mouse event would continue a half-finished one.
    try {
        f();
    } catch (const std::exception& e) {
        LogLine(std::string("Dock site ") + What + ": " + e.what());
        DropGesture();
    }
}

void TDockSiteHandler::DropGesture()
{
    // Has its own try block so that a failure to end the sizing doesn't keep the drag state and
    // the buttons below from being reset.
    try {
        if (FTree.SizingZone())
            FTree.SplitterMouseUp();
    } catch (const std::exception& e) {
        LogLine(std::string("Dock site splitter: ") + e.what());
    }
    // DragEnds is called only if the drag had really begun, to match DragStarts; a form merely
    // pressed on its caption gets neither.
    if (FDragForm && FDragging)
        FDragForm->DragEnds();
    FDragForm = nullptr;
    FDragging = false;
    if (FPreview)
        FPreview->hide();
    for (TDockableFormBase* f : DockedForms())
        f->ClearDockButtonState();
}

void TDockSiteHandler::MouseDown(Qt::MouseButton Button, const QPoint& P, bool DoubleClick)
{
    if (Button != Qt::LeftButton)
        return;
    Guarded("mouse down", [&] {
        int32_t flag = 0, code = -1;
        TDockZoneEx* zone = FTree.DoHitTest(P.x(), P.y(), flag, code);
        if (!zone)
            return;
        TDockableFormBase* form = FormOf(zone);
        if (flag == HTDockCaption && form) {
            // A form's own double-click handler replaces the maximise toggle. Returning afterwards
            // keeps the double click from preparing a drag.
            if (DoubleClick) {
                if (form->OnCaptionDblClick)
                    form->OnCaptionDblClick(*form);
                else if (zone->IsMaximized())
                    FTree.ResizeZones(false);
                else if (zone->CanBeMaximized())
                    FTree.MaximizeZone(*form);
                FSite.update();
                return;
            }
            // The other forms are deactivated first, so two captions are not active at once.
            for (TDockableFormBase* f : DockedForms())
                if (f != form && f->DockActive)
                    f->SetDockActive(false);
            if (!form->DockActive)
                form->SetDockActive(true);
            if (form->OnCaptionClick)
                form->OnCaptionClick(*form);
            if (form->AllowDrag) {
                // Only a candidate so far: MouseMove starts the drag once the pointer has gone far
                // enough, and MouseUp forgets the form if it never does.
                FDragForm = form;
                FDragStart = P;
            }
        } else if (flag == HTDockSplitter) {
            FTree.SplitterMouseDown(*zone, P.x(), P.y());
        } else if (flag == HTDockButton && form) {
            TDockButton& b = form->GetDockButtonFromTag(code);
            // A disabled button never becomes Down here, so the release in MouseUp does not click
            // it.
            if (b.Enabled) {
                b.Down = true;
                FSite.update(b.BoundsRect());
            }
        }
    });
}

void TDockSiteHandler::MouseMove(const QPoint& P, Qt::MouseButtons Buttons)
{
    Guarded("mouse move", [&] {
        // Sizing comes first and takes the whole event, so no drag or button highlight changes
        // while a splitter is moved.
        if (FTree.SizingZone()) {
            FTree.SplitterMouseMove(P.x(), P.y());
            FSite.update();
            return;
        }
        if (FDragForm && (Buttons & Qt::LeftButton)) {
            // The distance is the sum of both axes: with a start distance of 10, a move of 6
            // across and 4 down begins the drag.
            if (!FDragging && (P - FDragStart).manhattanLength() >= QApplication::startDragDistance()) {
                // Set before DragStarts, so that if that call throws, DropGesture still sends the
                // matching DragEnds.
                FDragging = true;
                FDragForm->DragStarts();
            }
            if (FDragging) {
                UpdateDrag(P);
                return;
            }
        }
        for (TDockableFormBase* f : DockedForms())
            f->UpdateDockButtonState(P);
    });
}

void TDockSiteHandler::MouseUp(Qt::MouseButton Button, const QPoint& P)
{
    if (Button != Qt::LeftButton)
        return;
    Guarded("mouse up", [&] {
        if (FTree.SizingZone()) {
            FTree.SplitterMouseUp();
            FSite.update();
            return;
        }
        if (FDragging) {
            EndDrag(P);
            return;
        }
        FDragForm = nullptr;
        int32_t flag = 0, code = -1;
        TDockZoneEx* zone = FTree.DoHitTest(P.x(), P.y(), flag, code);
        TDockableFormBase* form = FormOf(zone);
        if (flag == HTDockButton && form) {
            TDockButton& b = form->GetDockButtonFromTag(code);
            // A click needs press and release on the same button: Down was set by the press, and a
            // release over a button that is not Down does nothing.
            if (b.Down) {
                // Cleared before OnClick, which may undock or close the form. Neither the button
                // nor the form is used after the call, and the docked forms are read anew.
                b.Down = false;
                FSite.update(b.BoundsRect());
                if (b.OnClick)
                    b.OnClick(b);
                for (TDockableFormBase* f : DockedForms())
                    f->UpdateDockButtonState(P);
                FSite.update();
            }
        }
    });
}

void TDockSiteHandler::MouseLeave()
{
    Guarded("mouse leave", [&] {
        for (TDockableFormBase* f : DockedForms())
            f->ClearDockButtonState();
    });
}

void TDockSiteHandler::DoHotTimer()
{
    Guarded("timer", [&] {
        for (TDockableFormBase* f : DockedForms())
            f->DoHotTimer();
    });
}

QString TDockSiteHandler::ShowHint(const QPoint& P, QRect& CursorRect)
{
    int32_t flag = 0, code = -1;
    TDockZoneEx* zone = FTree.DoHitTest(P.x(), P.y(), flag, code);
    TDockableFormBase* form = FormOf(zone);
    if (flag == HTDockButton && form) {
        TDockButton& b = form->GetDockButtonFromTag(code);
        // The button's rectangle goes to QToolTip, which hides the hint once the pointer leaves
        // it.
        CursorRect = b.BoundsRect();
        return QString::fromStdString(b.Hint);
    }
    return QString();
}

Qt::CursorShape TDockSiteHandler::CursorAt(const QPoint& P) const
{
    int32_t flag = 0, code = -1;
    TDockZoneEx* zone = FTree.DoHitTest(P.x(), P.y(), flag, code);
    if (flag != HTDockSplitter || !zone || !zone->ParentZone())
        return Qt::ArrowCursor;
    switch (zone->ParentZone()->Orientation()) {
    case doHorizontal: return Qt::SplitVCursor;
    case doVertical: return Qt::SplitHCursor;
    default: return Qt::ArrowCursor;
    }
}

void TDockSiteHandler::UpdateDrag(const QPoint& P)
{
    if (!FPreview)
        FPreview = std::make_unique<TDragPreviewForm>();
    FPreview->DockText = FDragForm->windowTitle();
    // Each move decides afresh. Without the reset, a release over empty space would still drop at
    // the place found by an earlier move.
    FDropTarget = nullptr;
    FDropAlign = alNone;
    FDropSite = nullptr;
    // A site that is a drop target itself (a dock panel) proposes its own places.
    if (!dynamic_cast<IDockDropTarget*>(&FSite)) {
        for (TDockableFormBase* f : DockedForms()) {
            // The geometry is in the site's coordinates, like P, so they can be compared directly.
            const QRect g = f->geometry();
            if (f == FDragForm || !g.contains(P))
                continue;
            QRect zone;
            const TAlign align = GetZoneDockAlign(g.size(), P - g.topLeft(), zone);
            if (align != alNone && align != alClient && DockableFormAcceptsDrop(*f, *FDragForm, false, true, align)) {
                // The preview shows where the tree would put the form: the
                // half of the form dropped on at that side.
                FDropTarget = f;
                FDropAlign = align;
                const TDockRect r = FTree.PositionDockRect(*FDragForm, f, align);
                FPreview->setGeometry(QRect(r.Left, r.Top, r.Width(), r.Height()));
                FPreview->show();
                return;
            }
        }
    }
    QRect screenRect;
    // Registered targets work in screen coordinates, hence the mapping. This is reached for a site
    // that is a drop target itself, or when none of the site's own forms takes the drop.
    if (IDockDropTarget* target = FindDockDropTarget(*FDragForm, FSite.mapToGlobal(P), screenRect)) {
        FDropSite = target;
        FPreview->setGeometry(screenRect);
        FPreview->show();
        return;
    }
    // Released here the form floats: the preview shows the floating frame.
    const QSize size(FDragForm->UndockWidth > 0 ? FDragForm->UndockWidth : FDragForm->width(),
                     FDragForm->UndockHeight > 0 ? FDragForm->UndockHeight : FDragForm->height());
    // Keeps the pointer at the spot where the form was gripped: pressed at 110,205 on a form at
    // 100,200, the frame's corner stays 10 left of the pointer and 5 above it.
    FPreview->setGeometry(QRect(FSite.mapToGlobal(P) - (FDragStart - FDragForm->geometry().topLeft()), size));
    FPreview->show();
}

void TDockSiteHandler::EndDrag(const QPoint& P)
{
    // The drag's state is copied and cleared before anything is docked. If a step below throws,
    // DropGesture then finds no form and doesn't end the drag a second time. The drop uses the
    // place of the last move, not a new search at P.
    TDockableFormBase* form = FDragForm;
    TDockableFormBase* target = FDropTarget;
    IDockDropTarget* site = FDropSite;
    const TAlign align = FDropAlign;
    const QRect floatRect = FPreview ? FPreview->geometry() : QRect(FSite.mapToGlobal(P), QSize(200, 200));
    FDragForm = nullptr;
    FDragging = false;
    FDropTarget = nullptr;
    FDropSite = nullptr;
    if (FPreview) {
        FPreview->hide();
        FPreview->ClearImage();
    }
    if (!form)
        return;
    // Calls DragEnds on every way out, also when docking throws.
    struct TDragEnd {
        TDockableFormBase& F;
        ~TDragEnd() { F.DragEnds(); }
    } dragEnd{*form};
    if (target) {
        // The form moves within the same tree, so it must leave its old zone before it gets a new
        // one. The target can't be the form itself, as UpdateDrag skips it.
        FTree.RemoveControl(*form);
        FTree.InsertControl(*form, align, target);
        FTree.ResetBounds(true);
        FSite.update();
    } else if (site) {
        // The target docks by what it stored in its last DockOver, such as TDockPanel's DockAlign,
        // so no other dock-over may come between.
        site->DockDrop(*form);
    } else {
        form->ManualFloat(floatRect);
    }
}

// True means the event is consumed. Positions are used as site coordinates, so only the site
// widget's own events belong here. Qt sends moves without a pressed button only to a widget with
// mouse tracking, which the button highlights and the splitter cursor depend on.
bool TDockSiteHandler::SiteEvent(QEvent* E)
{
    switch (E->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(E);
        QRect rect;
        const QString hint = ShowHint(help->pos(), rect);
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, &FSite, rect);
        return true;
    }
    // Qt sends a double click in place of the second press, so both go to MouseDown; otherwise
    // every second quick click on a button would be lost.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* m = static_cast<QMouseEvent*>(E);
        MouseDown(m->button(), m->pos(), E->type() == QEvent::MouseButtonDblClick);
        return true;
    }
    case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(E);
        FSite.setCursor(CursorAt(m->pos()));
        MouseMove(m->pos(), m->buttons());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(E);
        MouseUp(m->button(), m->pos());
        return true;
    }
    case QEvent::Leave: MouseLeave(); return false;
    default: return false;
    }
}

namespace {
// Created on first use, so a target can register at any time, even during static initialisation.
// The list owns nothing: a target must unregister before it is destroyed.
std::vector<IDockDropTarget*>& DropTargets()
{
    static std::vector<IDockDropTarget*> targets;
    return targets;
}
}  // namespace

void RegisterDockDropTarget(IDockDropTarget& Target) { DropTargets().push_back(&Target); }

void UnregisterDockDropTarget(IDockDropTarget& Target)
{
    auto& t = DropTargets();
    // Removes every entry for the target, even if it was registered twice.
    t.erase(std::remove(t.begin(), t.end(), &Target), t.end());
}

// The first registered target that accepts wins, and later ones are not asked. Asking is not free
// of effects, since DockOver may store the proposed place for DockDrop. ScreenRect counts only
// when the result is not null.
IDockDropTarget* FindDockDropTarget(TDockableFormBase& Form, const QPoint& Global, QRect& ScreenRect)
{
    for (IDockDropTarget* t : DropTargets())
        if (t->DockOver(Form, Global, ScreenRect))
            return t;
    return nullptr;
}

}  // namespace vialtro

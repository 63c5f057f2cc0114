#pragma once
// The visible and interactive side of a dock site's zone tree: it paints a
// title strip (frame, caption, buttons) for every docked form and a bar with
// grip dots for every splitter, and turns the site's mouse events into
// caption clicks, title-button presses, maximise on double click, live
// splitter drags and drags of forms to another drop place. Every event
// handler catches what the dock code raises, logs it and drops the gesture.
#include "ui/docking/dock_tree.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QFont;
class QFontMetrics;
class QEvent;
class QMouseEvent;
class QPainter;
class QWidget;

namespace vialtro {

class TDockableFormBase;
class TDragPreviewForm;

// A place outside the dragging site where a dragged form may dock: the dock
// panels of the program. While a form is dragged by its title, the handler
// asks every registered target (in registration order) and shows the first
// proposed rectangle; a release there docks the form, a release over no
// target floats it.
class IDockDropTarget {
public:
    virtual ~IDockDropTarget() = default;
    // Whether the form may dock at the screen point; ScreenRect is then the
    // proposed rectangle in screen coordinates.
    virtual bool DockOver(TDockableFormBase& Form, const QPoint& Global, QRect& ScreenRect) = 0;
    // Docks the form at the place of the last accepted DockOver.
    virtual void DockDrop(TDockableFormBase& Form) = 0;
};
void RegisterDockDropTarget(IDockDropTarget& Target);
void UnregisterDockDropTarget(IDockDropTarget& Target);
// The first registered target that accepts the form at the point, or null.
IDockDropTarget* FindDockDropTarget(TDockableFormBase& Form, const QPoint& Global, QRect& ScreenRect);

// S shortened from its end until S + "..." fits MaxWidth; at least one
// character is kept. S itself when it fits or has at most one character.
QString EllipsizeText(const QFontMetrics& Metrics, const QString& S, int MaxWidth);

// A site widget's client point on the screen and back (for IDockSite).
TDockPoint WidgetClientToScreen(const QWidget& Site, const TDockPoint& P);
TDockPoint WidgetScreenToClient(const QWidget& Site, const TDockPoint& P);

// The caption font: DejaVu Sans, 8 points at the metrics' pixels per inch.
QFont DockCaptionFont(bool Bold);

class TDockSiteHandler {
public:
    TDockSiteHandler(QWidget& Site, TDockTreeEx& Tree);
    ~TDockSiteHandler();

    void PaintSite(QPainter& Canvas);
    void PaintZone(QPainter& Canvas, TDockZoneEx& Zone);
    void PaintTitle(QPainter& Canvas, TDockZoneEx& Zone, TDockableFormBase& Form);
    void PaintSplitter(QPainter& Canvas, TDockZoneEx& Zone);

    // Mouse events at site points; DoubleClick for the second press.
    void MouseDown(Qt::MouseButton Button, const QPoint& P, bool DoubleClick);
    void MouseMove(const QPoint& P, Qt::MouseButtons Buttons);
    void MouseUp(Qt::MouseButton Button, const QPoint& P);
    void MouseLeave();
    void DoHotTimer();
    // The hint of a title button at P (empty over captions and splitters).
    QString ShowHint(const QPoint& P, QRect& CursorRect);
    Qt::CursorShape CursorAt(const QPoint& P) const;

    // The site's events that the handler answers (tool tips, the mouse);
    // true when handled. A site's event() passes every event here first.
    bool SiteEvent(QEvent* E);

    std::vector<TDockableFormBase*> DockedForms() const;
    TDockableFormBase* FormOf(TDockZoneEx* Zone) const;
    // The drag preview (null before the first drag).
    const TDragPreviewForm* Preview() const { return FPreview.get(); }

private:
    void DropGesture();
    template <class F>
    void Guarded(const char* What, F&& f);
    void UpdateDrag(const QPoint& P);
    void EndDrag(const QPoint& P);

    QWidget& FSite;
    TDockTreeEx& FTree;
    TDockableFormBase* FDragForm = nullptr;
    QPoint FDragStart;
    bool FDragging = false;
    TDockableFormBase* FDropTarget = nullptr;
    TAlign FDropAlign = alNone;
    IDockDropTarget* FDropSite = nullptr;
    std::unique_ptr<TDragPreviewForm> FPreview;
};

}  // namespace vialtro

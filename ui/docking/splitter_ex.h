#pragma once
// The program's splitter: a thin control on one side of its neighbour
// (the control found just beside it on its aligned side) that resizes that
// neighbour when dragged, either live or with a drag line drawn over the
// parent. TDockSplitter is a dock panel's splitter: a raised bar with grip
// dots and a button in its middle that minimises or restores its panel.
//
// The parent lays its children out by their Align; after a size change the
// splitter asks it to do so again (see TAlignedHost).
#include "ui/docking/dock_common.h"
#include "ui/docking/dock_tree.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace vialtro {

enum class TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };

// The alignment of a child of a host that lays out like the platform's
// aligned controls.
TAlign ControlAlign(const QWidget& W);
void SetControlAlign(QWidget& W, TAlign Align);

// A widget that places its children by their alignment, in child order:
// top, bottom, left and right ones along the edges with their own height or
// width, client ones in what is left.
class TAlignedHost : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    void Realign();

protected:
    void resizeEvent(QResizeEvent*) override { Realign(); }
    bool event(QEvent* E) override;
};

class TSplitterEx : public QWidget {
    Q_OBJECT
public:
    explicit TSplitterEx(QWidget* Parent = nullptr);
    ~TSplitterEx() override;

    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign A);
    bool AutoSnap = true;
    bool Beveled = false;
    int32_t MinSize = 30;
    TResizeStyle ResizeStyle = TResizeStyle::rsPattern;
    std::function<bool(TSplitterEx&, int32_t& NewSize)> OnCanResize;
    std::function<void(TSplitterEx&)> OnMoved;

    bool Sizing() const { return FDragging && FControl; }
    QWidget* FindControl() const;
    void StopSizing();

protected:
    virtual bool CanResize(int32_t& NewSize);
    virtual bool DoCanResize(int32_t& NewSize);
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    bool eventFilter(QObject* Watched, QEvent* E) override;

private:
    void CalcSplitSize(int32_t X, int32_t Y, int32_t& NewSize, int32_t& Split) const;
    void UpdateControlSize();
    void DrawLine();
    void HideLine();

    TAlign FAlign = alLeft;
    // Both may go during a drag (a window closed while the button is held).
    QPointer<QWidget> FControl;
    bool FDragging = false;
    QPoint FDownPos;
    int32_t FMaxSize = 0, FNewSize = 0, FOldSize = -1, FSplit = 0;
    QPointer<QWidget> FActiveControl;  // the focused widget whose keys are watched during a drag
    std::unique_ptr<QWidget> FLine;
};

// The panel a dock splitter minimises and restores.
class IDockSplitterPanel {
public:
    virtual ~IDockSplitterPanel() = default;
    virtual void Minimize() = 0;
    virtual void Restore() = 0;
    // Whether the panel has extent (width for a vertical splitter, else height).
    virtual bool HasExtent() const = 0;
};

class TDockSplitter : public TSplitterEx {
    Q_OBJECT
public:
    explicit TDockSplitter(QWidget* Parent = nullptr);
    IDockSplitterPanel* Panel = nullptr;
    int32_t ButtonMajorSize, ButtonMinorSize;
    TDockButton bnMinimize;

    QRect GetButtonRect() const;
    void UpdateDockBounds();
    void ClearButtonState();
    bool UpdateButtonState(const QPoint& MousePos);
    void DoHotTimer();
    void PanelMinimizeClick();
    void PanelRestoreClick();

protected:
    bool event(QEvent* E) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    void leaveEvent(QEvent*) override;

private:
    bool Vertical() const { return Align() == alLeft || Align() == alRight; }
    void PaintGrips(QPainter& P);
};

}  // namespace vialtro

#include "ui/docking/splitter_ex.h"

#include "core/log.h"
#include "engine/colors.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace vialtro {

using namespace polyra;

namespace {

constexpr const char* AlignProperty = "vialtroAlign";

QColor SystemColor(int Index) { return QColor::fromRgb(vcRGBFromTColor(static_cast<int32_t>(0xFF000000u | Index))); }

// The drag line: a checker of black and white shown over the parent.
class TDragLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};

}  // namespace

TAlign ControlAlign(const QWidget& W)
{
    const QVariant v = W.property(AlignProperty);
    return v.isValid() ? static_cast<TAlign>(v.toInt()) : alNone;
}

void SetControlAlign(QWidget& W, TAlign Align)
{
    W.setProperty(AlignProperty, static_cast<int>(Align));
    if (auto* host = dynamic_cast<TAlignedHost*>(W.parentWidget()))
        host->Realign();
}

bool TAlignedHost::event(QEvent* E)
{
    if (E->type() == QEvent::LayoutRequest)
        Realign();
    return QWidget::event(E);
}

void TAlignedHost::Realign()
{
    QRect area = contentsRect();
    for (QObject* child : children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isHidden() || w->isWindow())
            continue;
        switch (ControlAlign(*w)) {
        case alTop:
            w->setGeometry(area.left(), area.top(), area.width(), w->height());
            area.setTop(area.top() + w->height());
            break;
        case alBottom:
            w->setGeometry(area.left(), area.bottom() + 1 - w->height(), area.width(), w->height());
            area.setBottom(area.bottom() - w->height());
            break;
        case alLeft:
            w->setGeometry(area.left(), area.top(), w->width(), area.height());
            area.setLeft(area.left() + w->width());
            break;
        case alRight:
            w->setGeometry(area.right() + 1 - w->width(), area.top(), w->width(), area.height());
            area.setRight(area.right() - w->width());
            break;
        case alClient: w->setGeometry(area); break;
        default: break;
        }
    }
}

// ---------------------------------------------------------------------------

TSplitterEx::TSplitterEx(QWidget* Parent) : QWidget(Parent)
{
    resize(3, 100);
    SetAlign(alLeft);
}

TSplitterEx::~TSplitterEx()
{
    if (FActiveControl)
        FActiveControl->removeEventFilter(this);
}

void TSplitterEx::SetAlign(TAlign A)
{
    FAlign = A;
    setCursor(A == alTop || A == alBottom ? Qt::SplitVCursor : Qt::SplitHCursor);
    SetControlAlign(*this, A);
}

QWidget* TSplitterEx::FindControl() const
{
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    const QRect g = geometry();
    QPoint probe;
    switch (FAlign) {
    case alTop: probe = QPoint(g.left(), g.top() - 1); break;
    case alBottom: probe = QPoint(g.left(), g.top() + g.height()); break;
    case alLeft: probe = QPoint(g.left() - 1, g.top()); break;
    case alRight: probe = QPoint(g.left() + g.width(), g.top()); break;
    default: return nullptr;
    }
    const bool before = FAlign == alTop || FAlign == alLeft;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w == this || w->isHidden() || !w->isEnabled() || w->isWindow())
            continue;
        QRect r = w->geometry();
        if (r.width() == 0)
            r.setLeft(before ? r.left() - 1 : r.left()), r.setWidth(1);
        if (r.height() == 0)
            r.setTop(before ? r.top() - 1 : r.top()), r.setHeight(1);
        if (r.contains(probe))
            return w;
    }
    return nullptr;
}

bool TSplitterEx::CanResize(int32_t& NewSize) { return OnCanResize ? OnCanResize(*this, NewSize) : true; }

bool TSplitterEx::DoCanResize(int32_t& NewSize)
{
    const bool ok = CanResize(NewSize);
    if (ok && AutoSnap && NewSize <= MinSize)
        NewSize = 0;
    return ok;
}

void TSplitterEx::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    if (Beveled) {
        QRect r = rect();
        r = (FAlign == alLeft || FAlign == alRight) ? r.adjusted(1, -2, -1, 2) : r.adjusted(-2, 1, 2, -1);
        r.translate(1, 1);
        p.setPen(SystemColor(20));
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.translate(-2, -2);
        p.setPen(SystemColor(16));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TSplitterEx::CalcSplitSize(int32_t X, int32_t Y, int32_t& NewSize, int32_t& Split) const
{
    const bool vertical = FAlign == alLeft || FAlign == alRight;
    Split = vertical ? X - FDownPos.x() : Y - FDownPos.y();
    int32_t s = 0;
    switch (FAlign) {
    case alTop: s = FControl->height() + Split; break;
    case alBottom: s = FControl->height() - Split; break;
    case alLeft: s = FControl->width() + Split; break;
    case alRight: s = FControl->width() - Split; break;
    default: break;
    }
    NewSize = std::clamp(s, MinSize, std::max(MinSize, FMaxSize));
    if (NewSize != s)
        Split += (FAlign == alBottom || FAlign == alRight) ? s - NewSize : NewSize - s;
}

void TSplitterEx::mousePressEvent(QMouseEvent* E)
{
    if (E->button() != Qt::LeftButton)
        return;
    FControl = FindControl();
    FDownPos = E->pos();
    if (!FControl)
        return;
    FDragging = true;
    QWidget* parent = parentWidget();
    const bool vertical = FAlign == alLeft || FAlign == alRight;
    int32_t used = 0;
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        const TAlign a = ControlAlign(*w);
        if (vertical && !w->isHidden() && (a == alLeft || a == alRight))
            used += w->width();
        if (!vertical && (a == alTop || a == alBottom))
            used += w->height();
    }
    FMaxSize = vertical ? parent->contentsRect().width() - MinSize - used + FControl->width()
                        : parent->contentsRect().height() - MinSize - used + FControl->height();
    CalcSplitSize(E->pos().x(), E->pos().y(), FNewSize, FSplit);
    // The key hook goes on once per drag (Escape ends it).
    if (!FActiveControl) {
        FActiveControl = QApplication::focusWidget();
        if (FActiveControl)
            FActiveControl->installEventFilter(this);
    }
    if (ResizeStyle == TResizeStyle::rsLine || ResizeStyle == TResizeStyle::rsPattern)
        DrawLine();
}

void TSplitterEx::mouseMoveEvent(QMouseEvent* E)
{
    if (!Sizing() || !(E->buttons() & Qt::LeftButton))
        return;
    int32_t size = 0, split = 0;
    CalcSplitSize(E->pos().x(), E->pos().y(), size, split);
    if (!DoCanResize(size))
        return;
    FNewSize = size;
    FSplit = split;
    if (ResizeStyle == TResizeStyle::rsUpdate)
        UpdateControlSize();
    else if (ResizeStyle != TResizeStyle::rsNone)
        DrawLine();
}

void TSplitterEx::mouseReleaseEvent(QMouseEvent* E)
{
    if (E->button() != Qt::LeftButton || !FDragging)
        return;
    HideLine();
    UpdateControlSize();
    StopSizing();
}

void TSplitterEx::UpdateControlSize()
{
    if (!FControl || FNewSize == FOldSize)
        return;
    QRect g = FControl->geometry();
    switch (FAlign) {
    case alTop: g.setHeight(FNewSize); break;
    case alBottom: g.setTop(g.bottom() + 1 - FNewSize); break;
    case alLeft: g.setWidth(FNewSize); break;
    case alRight: g.setLeft(g.right() + 1 - FNewSize); break;
    default: break;
    }
    FControl->setGeometry(g);
    if (auto* host = dynamic_cast<TAlignedHost*>(parentWidget()))
        host->Realign();
    FControl->repaint();
    if (OnMoved)
        OnMoved(*this);
    FOldSize = FNewSize;
}

void TSplitterEx::StopSizing()
{
    HideLine();
    FControl = nullptr;
    FDragging = false;
    if (FActiveControl) {
        FActiveControl->removeEventFilter(this);
        FActiveControl = nullptr;
    }
    if (OnMoved)
        OnMoved(*this);
}

bool TSplitterEx::eventFilter(QObject* Watched, QEvent* E)
{
    if (Watched == FActiveControl && E->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(E)->key() == Qt::Key_Escape) {
        StopSizing();
        return true;
    }
    return QWidget::eventFilter(Watched, E);
}

void TSplitterEx::DrawLine()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    if (!FLine) {
        FLine = std::make_unique<TDragLine>(parent);
        FLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    const QRect g = geometry();
    const bool vertical = FAlign == alLeft || FAlign == alRight;
    FLine->setGeometry(vertical ? g.translated(FSplit, 0) : g.translated(0, FSplit));
    FLine->show();
    FLine->raise();
}

void TSplitterEx::HideLine()
{
    if (FLine)
        FLine->hide();
}

// ---------------------------------------------------------------------------

TDockSplitter::TDockSplitter(QWidget* Parent)
    : TSplitterEx(Parent), ButtonMajorSize(DockMetrics.DockSplitterButtonMajor),
      ButtonMinorSize(DockMetrics.DockSplitterButtonMinor)
{
    MinSize = 0;
    AutoSnap = false;
    ResizeStyle = TResizeStyle::rsUpdate;
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    bnMinimize.Control = this;
}

QRect TDockSplitter::GetButtonRect() const
{
    const int32_t W = width() + 1, H = height() + 1;
    if (Vertical())
        return QRect((W - ButtonMinorSize) / 2, (H - ButtonMajorSize) / 2, ButtonMinorSize, ButtonMajorSize);
    return QRect((W - ButtonMajorSize) / 2, (H - ButtonMinorSize) / 2, ButtonMajorSize, ButtonMinorSize);
}

void TDockSplitter::UpdateDockBounds()
{
    bnMinimize.SetBoundsRect(GetButtonRect());
    const bool open = !Panel || Panel->HasExtent();
    bnMinimize.Hint = open ? "Minimize" : "Restore";
    bnMinimize.OnClick = open ? std::function<void(TDockButton&)>([this](TDockButton&) { PanelMinimizeClick(); })
                              : std::function<void(TDockButton&)>([this](TDockButton&) { PanelRestoreClick(); });
    int set = -1;  // 11 left, 12 right, 13 top, 14 bottom
    switch (Align()) {
    case alTop: set = open ? 13 : 14; break;
    case alBottom: set = open ? 14 : 13; break;
    case alLeft: set = open ? 11 : 12; break;
    case alRight: set = open ? 12 : 11; break;
    default: break;
    }
    if (set >= 0)
        bnMinimize.Images = DockImageSets[set];
    update(bnMinimize.BoundsRect());
}

// The panel's size changes but not the splitter's: the button turns round
// here, so that the next click undoes this one.
void TDockSplitter::PanelMinimizeClick()
{
    if (Panel)
        Panel->Minimize();
    UpdateDockBounds();
}

void TDockSplitter::PanelRestoreClick()
{
    if (Panel)
        Panel->Restore();
    UpdateDockBounds();
}

void TDockSplitter::paintEvent(QPaintEvent* E)
{
    QPainter p(this);
    p.fillRect(E->rect(), SystemColor(15));
    const int32_t l = 1, t = 1, r = width() - 1, b = height() - 1;
    p.setPen(SystemColor(21));
    p.drawLine(l, t, r - 2, t);
    p.setPen(SystemColor(20));
    p.drawLine(r - 1, t, r - 1, b - 2);
    p.drawLine(r - 1, b - 1, l + 1, b - 1);
    p.setPen(SystemColor(21));
    p.drawLine(l, b - 1, l, t + 1);
    PaintGrips(p);
    bnMinimize.Draw(p);
}

void TDockSplitter::PaintGrips(QPainter& P)
{
    const vcTColor3 face = vcColor3FromTColor(static_cast<int32_t>(0xFF00000Fu));
    const QColor grip = QColor::fromRgb(vcSwapRedBlue(vcColor3ToTColor(vcColor3Lerp(face, vcColor3(0, 0, 0), 0.125))));
    const QRect button = GetButtonRect();
    if (Vertical()) {
        const int32_t x = width() / 2;
        for (int32_t y = 4; y < button.top() - 4; y += 4)
            P.fillRect(x, y, 2, 2, grip);
        for (int32_t y = button.top() + button.height() + 4; y < height() - 4; y += 4)
            P.fillRect(x, y, 2, 2, grip);
    } else {
        const int32_t y = height() / 2;
        for (int32_t x = 4; x < button.left() - 4; x += 4)
            P.fillRect(x, y, 2, 2, grip);
        for (int32_t x = button.left() + button.width() + 4; x < width() - 4; x += 4)
            P.fillRect(x, y, 2, 2, grip);
    }
}

void TDockSplitter::resizeEvent(QResizeEvent*)
{
    UpdateDockBounds();
}

void TDockSplitter::mousePressEvent(QMouseEvent* E)
{
    if (E->button() == Qt::LeftButton && bnMinimize.BoundsRect().contains(E->pos())) {
        if (bnMinimize.Enabled) {
            bnMinimize.Down = true;
            update(bnMinimize.BoundsRect());
        }
        return;
    }
    TSplitterEx::mousePressEvent(E);
}

void TDockSplitter::mouseMoveEvent(QMouseEvent* E)
{
    TSplitterEx::mouseMoveEvent(E);
    const bool over = UpdateButtonState(E->pos());
    setCursor(over ? Qt::ArrowCursor : Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

void TDockSplitter::mouseReleaseEvent(QMouseEvent* E)
{
    if (E->button() == Qt::LeftButton && bnMinimize.BoundsRect().contains(E->pos())) {
        if (bnMinimize.Down) {
            bnMinimize.Down = false;
            update(bnMinimize.BoundsRect());
            try {
                if (bnMinimize.OnClick)
                    bnMinimize.OnClick(bnMinimize);
            } catch (const std::exception& e) {
                LogLine(std::string("Dock splitter: ") + e.what());
            }
        }
        return;
    }
    TSplitterEx::mouseReleaseEvent(E);
}

bool TDockSplitter::UpdateButtonState(const QPoint& MousePos)
{
    const bool inside = bnMinimize.BoundsRect().contains(MousePos);
    const int32_t state = bnMinimize.GetState();
    if ((state & (bsHot | bsDown)) && !inside) {
        bnMinimize.HotInfo.SetHot(false, DockTickCount());
        bnMinimize.Down = false;
        update(bnMinimize.BoundsRect());
    } else if (state == 0 && inside) {
        bnMinimize.HotInfo.SetHot(true, DockTickCount());
        update(bnMinimize.BoundsRect());
    }
    return inside;
}

void TDockSplitter::ClearButtonState()
{
    if (bnMinimize.HotInfo.Hot || bnMinimize.Down) {
        bnMinimize.HotInfo.SetHot(false, DockTickCount());
        bnMinimize.Down = false;
        update(bnMinimize.BoundsRect());
    }
}

void TDockSplitter::leaveEvent(QEvent*) { ClearButtonState(); }

void TDockSplitter::DoHotTimer()
{
    if (bnMinimize.HotInfo.UpdateFade(DockTickCount()))
        update(bnMinimize.BoundsRect());
}

bool TDockSplitter::event(QEvent* E)
{
    if (E->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(E);
        bnMinimize.SetBoundsRect(GetButtonRect());
        if (bnMinimize.BoundsRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), QString::fromStdString(bnMinimize.Hint), this, bnMinimize.BoundsRect());
        else
            QToolTip::hideText();
        return true;
    }
    return TSplitterEx::event(E);
}

}  // namespace vialtro

#pragma once
// The status bar of a work window: four panels side by side, each a text
// with an optional image of the window's image list before it. A panel is
// at least its PanelWidths entry wide and widens to hold its text (it keeps
// the widest text's width until its text is cleared, so the panels after it
// do not jump as numbers change); the last one takes the rest of the bar.
// When the bar cannot give every panel its own width, each is as wide as its
// text, the running command's prompt and results first and the pointer's
// place last. A text that still does not fit ends in an ellipsis and shows
// whole as the panel's tooltip.
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

namespace vialtro {

struct TCurrentMsg;

class TCommonStatusBar : public QWidget {
    Q_OBJECT
public:
    TCommonStatusBar(QWidget* Parent, const std::array<TCurrentMsg, 4>& Messages);
    std::array<int, 4> PanelWidths{260, 140, 320, 120};
    std::vector<QPixmap> Images;  // the window's image list
    std::function<void(int X)> OnClick;
    // The panel under a point: the last one whose left edge lies left of it.
    int PanelAt(int X) const;
    // The panels' rectangles as they are drawn now.
    std::array<QRect, 4> PanelRects() const;
    // The text a panel shows: its message, elided at the end when the panel
    // cannot hold it.
    QString ShownText(int Panel) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* E) override;
    bool event(QEvent* E) override;

private:
    // The width the panel's text needs, image and margins included.
    int NeededWidth(int Panel) const;
    // The text's part of a panel's rectangle.
    QRect TextRect(int Panel, const QRect& R) const;
    const std::array<TCurrentMsg, 4>& FMessages;
    // The widest width each panel needed since its text was last cleared.
    mutable std::array<int, 4> FWidest{0, 0, 0, 0};
};

}  // namespace vialtro

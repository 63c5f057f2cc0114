#pragma once
// The status bar of a work window: four panels side by side, each a text
// with an optional image of the window's image list before it.
#include <QPixmap>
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
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* E) override;

private:
    const std::array<TCurrentMsg, 4>& FMessages;
};

}  // namespace vialtro

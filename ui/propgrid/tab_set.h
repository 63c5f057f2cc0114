#pragma once
// TTabSet: the tab strip of the inspector's pages and of the options
// frames, in the modern pop-out look: gradient-filled tabs standing on a
// base line at the bottom of the strip, the selected one popping out with a
// gap in the line beneath it. Tabs that do not fit scroll with a two-arrow
// scroller at the right end, or shrink to fit when asked.
//
// Positions are tabs at the top of a page (the tabs stand on the strip's
// bottom edge); the strip paints into one buffer and is never erased.
#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QTimer;

namespace vialtro {

class ETabSetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The caps of shrink-to-fit: the tab widths, widest first, lose pixels
// from the widest down until the overflow is gone; the first remaining
// width caps every tab. Answers the cap (the widest width when there is no
// overflow).
int ShrinkToFitCap(std::vector<int> widths, int overflow);

class TTabSet : public QWidget {
public:
    explicit TTabSet(QWidget* parent = nullptr);
    ~TTabSet() override;

    // ---- the captions ----
    const std::vector<std::string>& Tabs() const { return FTabs; }
    int Count() const { return static_cast<int>(FTabs.size()); }
    // The captions replaced; tab 0 selected when there is one.
    void SetTabs(const std::vector<std::string>& tabs);
    void Add(const std::string& caption);
    // At or before the selected tab the selection moves one up.
    void Insert(int index, const std::string& caption);
    // The selection stays unless it now lies beyond the last tab (then the
    // last tab); deleting the selected tab raises OnClick.
    void Delete(int index);
    void Clear();

    // ---- the selection ----
    int TabIndex() const { return FTabIndex; }
    // "Tab index out of bounds" outside -1 to count - 1; OnChange may refuse.
    void SetTabIndex(int index);
    // With two tabs or more: the next (or previous) tab, wrapping round.
    void SelectNext(bool forward);
    int FirstIndex() const { return FFirstIndex; }
    void SetFirstIndex(int index);
    int VisibleTabs() const { return FVisibleTabs; }

    // ---- geometry ----
    // The caption's width + 14.
    int ItemWidth(int index) const;
    // The tab under a client point, -1 when none.
    int ItemAtPos(const QPoint& pos, bool ignoreTabHeight = false) const;
    // The rectangle of a visible tab, else an empty one.
    QRect ItemRect(int index) const;
    int TabHeight() const { return FTabHeight; }
    // Whether the scroller shows.
    bool ScrollerVisible() const { return FScrollerVisible; }
    QRect ScrollerRect() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // ---- looks ----
    int StartMargin = 5, EndMargin = 5;
    bool ShrinkToFit = false;
    bool AutoScroll = true;
    QColor BackgroundColor;
    QColor TabGradientStartColor, TabGradientEndColor;
    QColor SelectedTabGradientStartColor, SelectedTabGradientEndColor;
    QColor LineColor = Qt::black, TextColor = Qt::black, SelectedTextColor = Qt::black;

    // Asked before the selection changes (newTab, allow).
    std::function<void(int, bool&)> OnChange;
    // After the selection changed.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct TPosition {
        int Start, Width;
    };
    static constexpr int EdgeWidth = 2;
    void UpdateTabHeight();
    void UpdateLayout();
    int CalcTabPositions(int start, int stop, int first, bool wholeOnly);
    void FixFirstIndex();
    int ScrollerSize() const;
    void ScrollStep();
    void Changed();

    std::vector<std::string> FTabs;
    std::vector<TPosition> FPositions;
    int FTabIndex = -1;
    int FFirstIndex = 0;
    int FVisibleTabs = 0;
    int FTabHeight = 20;
    bool FDoFix = false;
    bool FScrollerVisible = false;
    int FScrollMax = 0;
    // The scroller half held down: 0 none, -1 back, 1 forward.
    int FScrollPressed = 0;
    bool FScrollDown = false;
    QTimer* FScrollTimer;
};

}  // namespace vialtro

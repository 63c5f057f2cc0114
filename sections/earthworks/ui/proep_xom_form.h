#pragma once
// The print preview of the earthworks table: the pages of a preview run,
// one at a time, with first, previous, next (the last wraps to the first
// and back) and last page, zoom in and out by 1.2 and back to the natural
// size, panning by dragging with the left button, and printing.
#include <QDialog>
#include <QImage>

#include <functional>
#include <vector>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;

namespace vialtro {

class TD_ProepXomForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_ProepXomForm(QWidget* parent = nullptr);
    ~TD_ProepXomForm() override;

    // The page images, owned; the current page, 1-based.
    std::vector<QImage> Images;
    int Selides = 0;
    int CurSelida = 0;
    // The page the preview run draws on.
    QImage Bitmap;

    QLabel* Img = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QToolBar* ToolBar = nullptr;
    QAction *bFirst = nullptr, *bPrev = nullptr, *bNext = nullptr, *bLast = nullptr;
    QAction *ToolButton2 = nullptr, *ToolButton3 = nullptr, *ToolButton4 = nullptr, *bPrint = nullptr;
    // What bPrint does: prints the table (set by the table window).
    std::function<void()> OnPrint;

    // A new run: one empty page of the bitmap's size.
    void ResetPages();
    // The bitmap becomes the last page and a new page is added after it,
    // current.
    void NewPage();
    // The bitmap becomes the last page.
    void StoreLastPage();
    void RefreshLabel();
    void CleanUpForm();
    void ShowPage(int page);
    // The size the page is shown at.
    QSize ImageSize() const;

    void bFirstClick();
    void bPrevClick();
    void bNextClick();
    void bLastClick();
    void ZoomIn();
    void ZoomOut();
    void NaturalSize();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void SetShownSize(QSize size, bool stretched);
    QSize FShown;
    bool FStretched = false;
    int ScrL_X = 0, Scrl_Y = 0;
};

}  // namespace vialtro

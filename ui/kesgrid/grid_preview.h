#pragma once
// The print preview of a spreadsheet grid: one page at a time on a grey
// background as the current printer will print it, paged with the tool
// bar, zoomed in steps (the page is drawn at 1/zoom of the printer's pixels,
// zoom 9 at first, from 5 to 15), dragged when larger than the window,
// printed to the printer the user chooses, and exported to a workbook.
#include "ui/kesgrid/grid_print.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QToolBar;

namespace vialtro::kesgrid {

// The page box: draws the current page through the print engine into an
// image the size of the box and copies it to the screen in one piece.
class TKesgrid_preview : public QWidget {
    Q_OBJECT
public:
    explicit TKesgrid_preview(QWidget* parent = nullptr);
    TKesgrid_print* PrintEngine() const { return fPrintEngine; }
    void SetPrintEngine(TKesgrid_print* engine) { fPrintEngine = engine; }
    int CurrentPage() const { return fCurrentPage; }
    // Taken only for a page of the engine.
    void SetCurrentPage(int page);
    bool EnabledXScroll() const { return fEnabledXScroll; }
    bool EnabledYScroll() const { return fEnabledYScroll; }
    // Centres a page that fits and marks the axes on which it can be dragged.
    void UpdateOffsets();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int PageWidth() const;
    int PageHeight() const;
    TKesgrid_print* fPrintEngine = nullptr;
    int fCurrentPage = 0;
    bool fMouseDown = false;
    int fOldX = 0, fOldY = 0;
    bool fEnabledXScroll = true, fEnabledYScroll = true;
    QImage fBmp;
};

class TfrmKesgridPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKesgridPreview(QWidget* parent = nullptr);
    ~TfrmKesgridPreview() override;

    TWorkGrid* Grid() const { return fGrid; }
    void SetGrid(TWorkGrid* grid);
    // The printer the preview shows and prints on (600 dpi, the system's
    // default printer or a PDF file).
    QPrinter& Printer() { return *fPrinter; }
    TKesgrid_preview* PreviewArea = nullptr;
    TKesgrid_print& Engine() { return *fEngine; }
    int Zoom() const { return fZoom; }
    QString StatusText(int panel) const;

    void cmdFirstClick();
    void cmdPrevClick();
    void cmdNextClick();
    void cmdLastClick();
    void cmdZoomInClick();
    void cmdZoomOutClick();
    void cmdSelectPrinterClick();
    void cmdPrintClick();
    void ToolButton1Click();
    // Reads the printer, prepares the pages and writes the status texts.
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void PageStep(int page);
    void UpdatePageText();

    std::unique_ptr<QPrinter> fPrinter;
    TPrinterSpace fPrinterSpace;
    TKesgrid_PageFinder fPageFinder;
    std::unique_ptr<TKesgrid_print> fEngine;
    TWorkGrid* fGrid = nullptr;
    int fZoom = 9;
    QToolBar* ToolBar1 = nullptr;
    QLabel* fPanels[3] = {nullptr, nullptr, nullptr};
};

}  // namespace vialtro::kesgrid

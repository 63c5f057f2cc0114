#pragma once
// The window "Εκτύπωση Οριζοντιογραφίας": the project's plan print pages
// one at a time. A page is drawn once, when it becomes the page shown, into
// a bitmap 2048 pixels along its longer side; zooming and fitting only
// resample that bitmap into the image shown. The mouse drags the page in
// its scroll box, and "PDF" writes every page into one PDF file.
#include "ui/dialogs/preview_bitmap.h"

#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace vialtro {

class TGrx;
class TPrinting;
class TProject;

class TPrintForm : public QDialog {
public:
    // The window over the project's print pages as printed from the view.
    TPrintForm(TProject* AErgo, TGrx* AGrx, QWidget* Owner = nullptr);

    // The page ActivePage drawn and shown; a page that cannot be drawn
    // (no page there, no paper size) leaves the bitmap empty and says why
    // in the status bar.
    void ShowPage();
    // ShowPage when the opener changed ActivePage after the window was made.
    void ShowActivePage();
    // The image shown at Scale, resampled from the bitmap.
    void ShowScaled();
    // The scale at which the whole bitmap fits the scroll box with a
    // 20-pixel margin.
    double FitScale() const;

    void bFirstClick();
    void bPrevClick();
    void bNextClick();
    void bLastClick();
    void bZoomInClick();
    void bZoomOutClick();
    void bZoomPageClick();
    void bPdfClick();

    // The text of the status bar.
    QString StatusText() const;
    int32_t PageCount() const;

    TProject* Ergo = nullptr;
    TGrx* Grx = nullptr;
    // The page shown; the opener may set it before showing the window.
    int32_t ActivePage = 0;
    QImage RenderBmp;  // the page at full preview resolution
    QImage Shown;      // what the image shows
    double Scale = 1;
    int32_t StartX = 0, StartY = 0;
    // How often a page has been drawn here.
    int32_t RenderCount = 0;
    // The PDF file chosen for the export (empty: cancelled); by default the
    // save dialog.
    std::function<std::string(const std::string& Suggested)> AskPdfFileName;

    QToolBar* ToolBar1 = nullptr;
    QToolButton *bFirst = nullptr, *bPrev = nullptr, *bNext = nullptr, *bLast = nullptr, *bZoomIn = nullptr,
                *bZoomOut = nullptr, *bZoomPage = nullptr, *bPrint = nullptr, *bPdf = nullptr;
    QPushButton* Button1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TPrinting* Printing() const;
    void GoTo(int32_t Page);
    TPreviewBitmap FPreview;  // RenderBmp and its area sums
    int32_t FShownPage = -1;      // the page the bitmap holds
};

}  // namespace vialtro

namespace vialtro {
class TOrizForm;
// The plan window's "Προεπισκόπηση...": "Δεν υπάρχουν σελίδες προς
// εκτύπωση." without pages, else the preview opened modally on the page
// selected in the plan when it is the only item selected, else the first.
void ShowPlanPrintForm(TOrizForm& Form);
// Its "Διαγραφή Σελίδων": the selection cleared, every print page deleted
// in one undo block.
void DeleteAllPrintPages(TOrizForm& Form);
}  // namespace vialtro

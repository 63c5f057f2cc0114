#pragma once
// TD_PrintForm ("Εκτύπωση Διατομών"): the pages of the cross-section print
// job one at a time, drawn once per page into a bitmap of 2048 pixels along
// its longer side and shown resampled by area averaging at the zoom chosen,
// with page navigation, zoom, panning by dragging and a status line naming
// the page, the printer and paper and the sections on the page. Its buttons
// print the pages, write them into a PDF file or export them to DXF.
// Modes: 0 printing sections, 1 DXF export of sections, 2 a typical section.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QStatusBar;
class QToolButton;
class QPushButton;

namespace vialtro {

class TD_Ektyp;
class TGrx;
enum class TLayoutResult;
class TProject;
class TSecProjectModel;

class TD_PrintForm : public QDialog {
    Q_OBJECT
public:
    // Lays the pages out at once (the typical section's page when Typical);
    // OkToShow tells whether there is a page. The printer's paper and name
    // in micrometres, as the caller read them.
    // A paper without size (no printer) is the fallback paper, and the
    // status line says so, as it says PaperReport (the caller's word on the
    // paper it read).
    TD_PrintForm(TProject* Ergo, TSecProjectModel* Sec, TGrx* Grx, bool Typical, QWidget* Owner, int32_t Mode,
                 int32_t PaperW = 210000, int32_t PaperH = 297000, const std::string& PrinterName = {},
                 const std::string& PaperName = {}, bool Landscape = false, const std::string& PaperReport = {});
    ~TD_PrintForm() override;

    int32_t DxfMode() const { return FDxfMode; }
    void SetDxfMode(int32_t Mode);
    void RenderActivePage();
    void ShowScaledPage();
    void First();
    void Prev();
    void Next();
    void Last();
    void ZoomIn();
    void ZoomOut();
    void ZoomPage();
    // The fit of the page in the scroll box.
    double FitScale() const;
    // The routes: every page as one printer job, into a PDF file (both
    // PdfClick and Pdf2Click, the menu's two names of it, write through
    // the PDF writer: texts as text, pages of the usable size), into a
    // DXF file; the file names asked through AskFile (a test's answer) when
    // set. Each lays its own pages out from the sections the window was
    // opened with (for paper, or for DXF), whatever an earlier route
    // unmarked, and gives the preview its pages back after it. A route that
    // fails says so and keeps every mark.
    void PrintClick();
    void PdfClick();
    void Pdf2Click();
    void DxfClick();
    std::function<std::string(const char* Extension)> AskFile;
    // The printer the pages print on (the system's default printer).
    QPrinter& Printer() const { return *FPrinter; }

    int32_t ActivePage = 0;
    double Scale = 1;
    bool OkToShow = true;
    bool isTypikh = false;
    QImage RenderBmp;
    std::vector<uint32_t> AreaSumTable;
    TProject* Ergo = nullptr;
    TSecProjectModel* aSec = nullptr;
    TGrx* Grx = nullptr;
    std::string PrinterName, PaperName, PaperReport;
    bool Landscape = false;
    // The paper the pages are laid out on, in micrometres.
    int32_t PaperW = 0, PaperH = 0;

    QToolButton *bFirst, *bPrev, *bNext, *bLast, *bZoomIn, *bZoomOut, *bZoomPage, *bPrint, *bDxf, *bPDF;
    // The PDF button's menu: through the PDF writer, through the printer.
    QAction *miPdf, *miPdf2;
    QPushButton* Button1;
    QScrollArea* ScrollBox1;
    QLabel* Image1;
    QStatusBar* StatusBar1;

protected:
    bool eventFilter(QObject* Watched, QEvent* E) override;
    void resizeEvent(QResizeEvent* E) override;
    void changeEvent(QEvent* E) override;

private:
    // The pages into the PDF file the user names (asked with Caption).
    void WritePdf(const char* Caption);
    TD_Ektyp& Job() const;
    int32_t PageCount() const;
    void Centre();
    // The job's pages of the window's sections, for DXF or for paper; the
    // set's marks are as they were after it.
    TLayoutResult LayOut(bool ForDxf);
    // True for a layout that made pages; otherwise the warning of why.
    bool LaidOrSaid(TLayoutResult r) const;
    // After a route: the preview's own pages again, the page shown drawn.
    void RestorePreview();
    // The sections marked when the window opened.
    std::vector<int32_t> FSections;
    int32_t FDxfMode = 0;
    QPoint FStart;
    std::unique_ptr<QPrinter> FPrinter;
};

// The section window's preview commands: the current section, the
// typical section.
void RegisterSectionPrintCommands();

}  // namespace vialtro

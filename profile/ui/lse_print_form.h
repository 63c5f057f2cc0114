#pragma once
// The window "Εκτύπωση Μηκοτομής": the pages of a profile print job one at
// a time. A page is drawn by the job once, when it becomes the page shown,
// into a bitmap of at most 2048 pixels along its longer side; that bitmap
// is split once into an area-sum table, and every zoom, fit and resize only
// resamples the table into the image shown. The left button drags the page.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;
class QPushButton;

namespace vialtro {

class TLEktyp;
class TLse;
class TLseForm;
class TLsePrintView;

class TL_PrintForm : public QDialog {
public:
    // The window over a print job of the profile. The profile job's pages
    // are made before; the superelevation job (while the profile's
    // SuperElevationPrinting is set) lays out its pages here, a railway's
    // at 1 / SuperElScale of cant to the cm. AView (may be none) prints the
    // profile's own drawing on the pages.
    TL_PrintForm(TLse* ALse, TLEktyp* AJob, QWidget* Owner = nullptr, TLsePrintView* AView = nullptr);
    ~TL_PrintForm() override;

    // The page ActivePage drawn again; nothing without that page.
    void RenderPage();
    // The image shown at Scale, resampled from the table.
    void ShowScaled();
    // The scale at which the whole bitmap fits the scroll box.
    double FitScale() const;

    void bFirstClick();
    void bPrevBigClick();
    void bPrevClick();
    void bNextClick();
    void bNextBigClick();
    void bLastClick();
    void bZoomInClick();
    void bZoomOutClick();
    void bZoomPageClick();
    void bPrintClick();
    void pPDFClick();

    // The text of the status bar's first panel.
    QString StatusText() const;

    int32_t ActivePage = 0;
    QImage RenderBmp;  // the page at full preview resolution
    QImage Shown;      // what the image shows
    int32_t StartX = 0, StartY = 0;
    int32_t Xc = 0, Yc = 0;
    double Scale = 1;
    std::vector<uint8_t> AreaSumTable;  // 12 bytes per pixel of RenderBmp
    // How often the job has drawn a page here.
    int32_t RenderCount = 0;
    // The superelevation scale of a railway's superelevation job while the
    // window is open (the job's own is put back on closing).
    bool EpiklReplaced = false;
    double SavedEpikl41cm = 0;
    // The PDF file of pPDF; a file dialog without it (a test's answer).
    std::function<std::string(const char* Extension)> AskFile;
    TLse* Lse = nullptr;
    TLEktyp* Job = nullptr;
    TLsePrintView* View = nullptr;

    QToolBar* ToolBar1 = nullptr;
    QToolButton *bFirst = nullptr, *bPrevBig = nullptr, *bPrev = nullptr, *bNext = nullptr, *bNextBig = nullptr,
                *bLast = nullptr, *bZoomIn = nullptr, *bZoomOut = nullptr, *bZoomPage = nullptr,
                *bPrint = nullptr, *bDxf = nullptr, *pPDF = nullptr;
    QPushButton* Button1 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QLabel* Image1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* StatusPanel0 = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void GoTo(int32_t Page);
};

// The profile window's "Εκτύπωση Μηκοτομής": the window over its print job
// when the job has pages.
void RegisterLsePrintPreviewCommand();
// Its "Εκτύπωση Διαγράμματος Επικλίσεων": the window over the profile's
// superelevation job.
void RegisterSuperElevationPrintCommands();

}  // namespace vialtro

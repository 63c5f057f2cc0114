#pragma once
// The window "Εκτύπωση μηκών ορατότητας": the pages of a road's
// sight-distance diagram one at a time. A page is drawn once, when it
// becomes the page shown, into a bitmap of 2048 pixels along its longer
// side; the bitmap is split once into an area-sum table, and every zoom,
// fit and resize only resamples the table into the image shown. The left
// button drags the page.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace vialtro {
class TRoad;
}

namespace vialtro::sight {

class TVisibilityPrint;

class TR_VisibilityPrintForm : public QDialog {
public:
    explicit TR_VisibilityPrintForm(QWidget* Owner = nullptr);
    ~TR_VisibilityPrintForm() override;

    // The road's print job: a vertical scale chosen when there is none,
    // the printed bands stacked and the pages laid out; page 0 shown. False,
    // with the job's message shown, when no page could be laid out.
    bool InitForm(TRoad* ARoad);

    void RenderPage();
    void ShowScaled();
    double FitScale() const;
    QString StatusText() const;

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
    void bDxfClick();
    // Every page into a PDF file (asked through AskFile, a test's answer,
    // when set).
    void pPDFClick();
    std::function<std::string(const char* Extension)> AskFile;

    TRoad* Dromos = nullptr;
    TVisibilityPrint* Job = nullptr;
    int32_t ActivePage = 0;
    QImage RenderBmp;
    QImage Shown;
    int32_t StartX = 0, StartY = 0;
    int32_t Xc = 0, Yc = 0;
    double Scale = 1;
    std::vector<uint8_t> AreaSumTable;  // 12 bytes per pixel of RenderBmp
    int32_t RenderCount = 0;            // pages drawn here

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
    int32_t PageCount() const;
};

}  // namespace vialtro::sight

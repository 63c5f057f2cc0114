// The print preview of the profile: the rendered bitmap follows the page's
// shape, the page steps stop at the ends, the zoom steps and their limits,
// the status text, zooming and resizing that never draw the page again, a
// missing page that changes nothing, the registered command; its picture.
#include "profile/ui/lse_print_form.h"
#include "core/tests/test_folders.h"
#include "graphics/drivers/printer_paper.h"

#include "document/project.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/print/superelevation_print.h"
#include "profile/ui/lse_form.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

using namespace vialtro;

namespace {

struct TPreviewJob : ::testing::Test {
    TPreviewJob()
    {
        RegisterProfilePrintJob();
        Lse = std::make_unique<TLse>(&Project);
        Lse->LseDescriptor = "Lse_1";
        TMhkoLine* ground = Lse->NewMLine();
        for (int i = 0; i <= 12; ++i) {
            TSection* s = Lse->NewSection(-1);
            s->x = 20.0 * i;
            s->SetName("Σ" + std::to_string(i + 1));
            ground->Addpoint(-1, 100 + 2 * std::sin(i / 3.0), true);
        }
        TPolyLine* grade = Lse->NewPLine();
        grade->Addpoint(-1, 0, 101)->_ArcRadius = 0;
        grade->Addpoint(-1, 120, 103)->_ArcRadius = 2000;
        grade->Addpoint(-1, 240, 100.5)->_ArcRadius = 0;
        grade->CalcAllPIs();
        Lse->SetCurrentPoly(0);
        EXPECT_TRUE(Lse->SetMode(1));
        Job().PrnRec.Device = "Plotter A3";
        Job().PrnRec.W = 420000;
        Job().PrnRec.H = 297000;
        // The plotter is the job's paper now: the layout's word on the
        // fallback paper it took before no longer holds.
        Job().PaperReport.clear();
    }
    ~TPreviewJob() override { TLse::NewPrintJob = nullptr; }
    TLEktyp& Job() const { return dynamic_cast<TLEktyp&>(Lse->Printing); }
    // n pages of Width × Height cm along the profile.
    void Pages(int n, double Width, double Height)
    {
        Job().PlaisiaList.clear();
        for (int i = 0; i < n; ++i) {
            profileprint::TPrintingPage* p = Job().NewPrintingPage();
            p->SetWidth(Width);
            p->SetHeight(Height);
            p->SetXc(10.0 * i);
            p->SetYc(100);
        }
    }
    TProject Project;
    std::unique_ptr<TLse> Lse;
};

}  // namespace

TEST_F(TPreviewJob, TheRenderedBitmapTakesThePageShapeAt2048PixelsOnItsLongerSide)
{
    struct TCase {
        double W, H;
        int Bw, Bh;
    } cases[] = {{40, 20, 2048, 1024}, {20, 40, 1024, 2048}, {42, 29.7, 2048, 1448}, {10, 10, 2048, 2048}};
    for (const TCase& c : cases) {
        Pages(2, c.W, c.H);
        TL_PrintForm f(Lse.get(), &Job());
        EXPECT_EQ(f.RenderBmp.width(), c.Bw) << c.W << " x " << c.H;
        EXPECT_EQ(f.RenderBmp.height(), c.Bh) << c.W << " x " << c.H;
        EXPECT_EQ(f.Xc, c.Bw / 2);
        EXPECT_EQ(f.Yc, c.Bh / 2);
        EXPECT_EQ(f.AreaSumTable.size(), static_cast<size_t>(c.Bw) * c.Bh * 12);
        // The job drew into it: not all of it stays white.
        bool drawn = false;
        for (int y = 0; y < f.RenderBmp.height() && !drawn; y += 3)
            for (int x = 0; x < f.RenderBmp.width() && !drawn; x += 3)
                drawn = (f.RenderBmp.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_TRUE(drawn);
    }
}

TEST_F(TPreviewJob, PageStepsStopAtTheEndsOfTheList)
{
    Pages(25, 40, 20);
    TL_PrintForm f(Lse.get(), &Job());
    EXPECT_EQ(f.ActivePage, 0);
    f.bPrevClick();
    f.bPrevBigClick();
    f.bFirstClick();
    EXPECT_EQ(f.ActivePage, 0);
    EXPECT_EQ(f.RenderCount, 1);  // nothing drawn again
    f.bNextBigClick();
    f.bNextBigClick();
    EXPECT_EQ(f.ActivePage, 20);
    f.bNextBigClick();  // 30 is past the last page
    EXPECT_EQ(f.ActivePage, 20);
    f.bLastClick();
    EXPECT_EQ(f.ActivePage, 24);
    f.bNextClick();
    f.bLastClick();
    EXPECT_EQ(f.ActivePage, 24);
    f.bPrevBigClick();
    EXPECT_EQ(f.ActivePage, 14);
    f.bFirstClick();
    for (int i = 0; i < 4; ++i)
        f.bNextClick();
    EXPECT_EQ(f.ActivePage, 4);
    f.bPrevBigClick();  // page 5: no step of 10 back
    EXPECT_EQ(f.ActivePage, 4);
    f.bPrevClick();
    EXPECT_EQ(f.ActivePage, 3);
    // Every real move drew one page.
    EXPECT_EQ(f.RenderCount, 1 + 2 + 1 + 1 + 1 + 4 + 1);
}

TEST_F(TPreviewJob, ZoomStepsByThreeTenthsWithinItsLimits)
{
    Pages(2, 40, 20);
    TL_PrintForm f(Lse.get(), &Job());
    f.Scale = 0.85;
    f.bZoomInClick();
    EXPECT_DOUBLE_EQ(f.Scale, 1.0);
    f.bZoomInClick();
    EXPECT_DOUBLE_EQ(f.Scale, 1.0);
    EXPECT_EQ(f.Shown.width(), 2048);
    EXPECT_EQ(f.Shown.height(), 1024);
    f.Scale = 0.5;
    f.bZoomOutClick();
    EXPECT_NEAR(f.Scale, 0.2, 1e-12);
    f.bZoomOutClick();
    EXPECT_NEAR(f.Scale, 0.2, 1e-12);
    EXPECT_EQ(f.Shown.width(), 410);
    EXPECT_EQ(f.Shown.height(), 205);
    EXPECT_EQ(f.Image1->size(), f.Shown.size());
}

// A printer with a device, or none.
struct TStatusPrinter : TPrinterAccess {
    bool Device = true;
    bool HasPrinter() const override { return Device; }
    bool CurrentPaper(TPaper&, std::string&) const override { return false; }
    bool UsePaper(const std::string&, double, double, bool, bool) override { return false; }
    void ShowMessage(const std::string&) override {}
    TPaperAnswer AskPaper(const std::string&) override { return paNo; }
};

// The status bar gives the page, the count, the device and the paper; the
// pages kept from before said nothing of there being no printer to print
// them on.
TEST_F(TPreviewJob, TheStatusBarGivesPageCountDeviceAndPaperAndSaysWhenThereIsNoPrinter)
{
    Pages(12, 40, 20);
    TStatusPrinter printer;
    TPrinterAccess* const saved = TLEktyp::Printer;
    TLEktyp::Printer = &printer;
    TL_PrintForm f(Lse.get(), &Job());
    f.bNextClick();
    f.bNextClick();
    EXPECT_EQ(f.StatusPanel0->text().toStdString(), "3/12 Plotter A3 420mm x 297mm");
    printer.Device = false;
    EXPECT_EQ(f.StatusText().toStdString(), "3/12 Plotter A3 420mm x 297mm  Δεν βρέθηκε εκτυπωτής.");
    TLEktyp::Printer = nullptr;
    EXPECT_EQ(f.StatusText().toStdString(), "3/12 Plotter A3 420mm x 297mm  Δεν βρέθηκε εκτυπωτής.");
    TLEktyp::Printer = saved;
}

TEST_F(TPreviewJob, ZoomFitAndResizeNeverDrawThePageAgain)
{
    Pages(2, 40, 20);
    TL_PrintForm f(Lse.get(), &Job());
    f.resize(900, 640);
    f.show();
    const int drawn = f.RenderCount;
    const QImage page = f.RenderBmp;
    f.bZoomInClick();
    f.bZoomOutClick();
    f.bZoomPageClick();
    EXPECT_NEAR(f.Scale, f.FitScale(), 1e-9);
    f.resize(500, 400);
    EXPECT_NEAR(f.Scale, f.FitScale(), 1e-9);  // the window's resize fits the page
    f.resize(1200, 800);
    EXPECT_NEAR(f.Scale, f.FitScale(), 1e-9);
    EXPECT_EQ(f.RenderCount, drawn);
    EXPECT_TRUE(f.RenderBmp == page);
    // The shown image is the resampled page: a fit below full size differs
    // in size, never in the bitmap it came from.
    EXPECT_EQ(f.Shown.width(), static_cast<int>(std::lround(2048 * f.Scale)));
}

TEST_F(TPreviewJob, APageIndexWithoutAPageLeavesTheWindowAsItWas)
{
    Pages(2, 40, 20);
    TL_PrintForm f(Lse.get(), &Job());
    const QImage page = f.RenderBmp;
    const QString status = f.StatusPanel0->text();
    f.ActivePage = 7;
    f.RenderPage();
    EXPECT_EQ(f.RenderCount, 1);
    EXPECT_TRUE(f.RenderBmp == page);
    EXPECT_EQ(f.StatusPanel0->text(), status);
    // A job without pages opens with nothing drawn.
    Job().PlaisiaList.clear();
    TL_PrintForm empty(Lse.get(), &Job());
    EXPECT_EQ(empty.RenderCount, 0);
    EXPECT_TRUE(empty.RenderBmp.isNull());
    empty.bZoomPageClick();
    empty.bLastClick();
    empty.bNextClick();
    EXPECT_EQ(empty.ActivePage, 0);
}

TEST_F(TPreviewJob, TheProfileWindowCommandIsRegistered)
{
    LseCommands().erase("mi_lsePrintPreview");
    RegisterLsePrintPreviewCommand();
    EXPECT_TRUE(LseCommands().count("mi_lsePrintPreview"));
    // Other tests expect the bare window without it.
    LseCommands().erase("mi_lsePrintPreview");
}

TEST_F(TPreviewJob, LooksAsCommitted)
{
    Pages(3, 40, 20);
    TL_PrintForm f(Lse.get(), &Job());
    f.resize(900, 560);
    f.show();
    f.bZoomPageClick();
    const QImage picture = f.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/lse_print_form.png";
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/lse_print_form_actual.png");
    EXPECT_TRUE(expected == picture);
}

TEST_F(TPreviewJob, DraggingThePageKeepsTheGrabbedPointUnderTheCursor)
{
    Pages(2, 40, 20);
    TL_PrintForm f(Lse.get(), &Job());
    f.resize(700, 500);
    f.show();
    f.Scale = 0.85;
    f.bZoomInClick();  // the whole bitmap, larger than the scroll box
    QScrollBar* hs = f.ScrollBox1->horizontalScrollBar();
    QScrollBar* vs = f.ScrollBox1->verticalScrollBar();
    hs->setValue(300);
    vs->setValue(200);
    const auto send = [&](QEvent::Type type, QPointF p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, f.Image1->mapToGlobal(p), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(f.Image1, &e);
    };
    send(QEvent::MouseButtonPress, QPointF(500, 400), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPointF(460, 370), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(hs->value(), 340);
    EXPECT_EQ(vs->value(), 230);
    // Without the button held the page stays.
    send(QEvent::MouseMove, QPointF(300, 300), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(hs->value(), 340);
    EXPECT_EQ(vs->value(), 230);
}

namespace {

// Diagrams of constant cross slopes and a railway's cant.
class TFlatDiagrams : public ILseDiagrams {
public:
    bool HasDiagram(int code) const override { return code == -4 || code == 4 || code == 16; }
    void ResetDiagram(int, const std::string&) override {}
    void AddDiagramPoint(int, double, double, double) override {}
    int PolySlopeAt(int, double, double& slope) const override
    {
        slope = 0;
        return -1;
    }
    double ValueAt(int code, double x) const override
    {
        if (x < 0 || x > 240)
            return -98765;
        return code == 16 ? (x > 60 && x < 180 ? 0.1 : 0.0) : (code < 0 ? -2.5 : 2.5);
    }
    std::vector<TRealPoint> DiagramPoints(int code) const override
    {
        if (code == 16)
            return {{0, 0}, {60, 0}, {90, 0.1}, {150, 0.1}, {180, 0}, {240, 0}};
        return {{0, code < 0 ? -2.5 : 2.5}, {240, code < 0 ? -2.5 : 2.5}};
    }
};

}  // namespace

TEST_F(TPreviewJob, SuperelevationPrintingLaysOutItsOwnJobAndARailwayScaleIsPutBack)
{
    RegisterSuperElevationPrintJob();
    Lse->SuperElevationPrint = TLse::NewSuperElevationPrint(*Lse);
    auto& superEl = dynamic_cast<TSuperElevationPrint&>(*Lse->SuperElevationPrint);
    TFlatDiagrams d;
    Lse->Diagrammata = &d;
    superEl.PrnRec = Job().PrnRec;
    superEl.SuperElScale = 4;
    Lse->Options.CorridorType = 1;
    Lse->SuperElevationPrinting = true;
    const double epikl = superEl.Epikl41cm;
    {
        TL_PrintForm f(Lse.get(), &superEl);
        EXPECT_EQ(superEl.Epikl41cm, 0.25);  // 1 / SuperElScale while open
        EXPECT_GT(superEl.Count(), 0);
        EXPECT_EQ(f.RenderCount, 1);
        EXPECT_TRUE(superEl.SuperElev.Bound);
        bool drawn = false;
        for (int y = 0; y < f.RenderBmp.height() && !drawn; y += 3)
            for (int x = 0; x < f.RenderBmp.width() && !drawn; x += 3)
                drawn = (f.RenderBmp.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_TRUE(drawn);
    }
    EXPECT_EQ(superEl.Epikl41cm, epikl);
    // The window command sets and clears the flag around the window.
    LseCommands().erase("mi_SuperElPrint");
    RegisterSuperElevationPrintCommands();
    EXPECT_TRUE(LseCommands().count("mi_SuperElPrint"));
    LseCommands().erase("mi_SuperElPrint");
    Lse->SuperElevationPrinting = false;
    Lse->Diagrammata = nullptr;
    Lse->SuperElevationPrint.reset();
    TLse::NewSuperElevationPrint = nullptr;
}

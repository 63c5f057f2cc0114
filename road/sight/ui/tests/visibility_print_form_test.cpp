// The preview of the sight-distance diagram: the bitmap follows the page's
// shape, the page steps and the zoom steps stop at their limits, zooming
// never draws the page again; its picture.
#include "document/manager.h"
#include "document/project.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/sight_curve.h"
#include "road/sight/visibility_print.h"
#include "road/sight/ui/visibility_print_form.h"
#include "ui/tests/widget_golden.h"
#include "core/tests/shell_output.h"
#include "graphics/drivers/ui/print_canvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPrinter>
#include <QStyleFactory>

#include <filesystem>
#include <unistd.h>
#include <vector>

#include <memory>

namespace vialtro::sight {
namespace {

// Runs the preview form against a small straight road and checks the page bitmap, paging, zoom,
// PDF output and a stored picture. SetUp fixes the Qt style and font, registers the print and
// gives the road stations and curves; InitForm then works on the same job that Job() returns.
// Pages() swaps that job's page list, so tests call it after InitForm and then set ActivePage
// themselves. TearDown puts the global road services back.
class VisibilityPreview : public ::testing::Test {
protected:
    TRoadServices Saved = RoadServices();
    TProject Project;
    // Declared after Project so that it is destroyed first: the road is built with a pointer to
    // that project.
    std::unique_ptr<TRoad> Road;

    void SetUp() override
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        RegisterVisibilityPrint();
        TLEktyp::Printer = nullptr;
        Project.Manager->AddRoadSet(-1);
        Road = std::make_unique<TRoad>(&Project);
        for (const double x : {0.0, 1200.0}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Road->Calculate();
        Road->DiaPlaceList.clear();
        for (int k = 0; k <= 1000; k += 100)
            Road->NewDiaPlace()->KiloPos = k;
        auto c = std::make_unique<TCurve>(16);
        // A sawtooth that repeats every 300: x = 0, 100 and 200 give 120, 170 and 220, and 300
        // drops back to 120.
        for (int x = 0; x <= 1000; x += 100)
            c->AddAfterLast(x, 120 + (x % 300) / 2.0);
        Road->OrzAvailableVisLengthL = std::move(c);
        auto n = std::make_unique<TCurve>(16);
        n->AddAfterLast(0, 90);
        n->AddAfterLast(1000, 110);
        Road->NeededVisLengthL = std::move(n);
    }
    void TearDown() override { RoadServices() = Saved; }
    TVisibilityPrint& Job() { return dynamic_cast<TVisibilityPrint&>(*Road->GetVisibilityPrint()); }
    // n pages of Width x Height cm.
    void Pages(int n, double Width, double Height)
    {
        Job().Pages.clear();
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<profileprint::TPrintingPage>(&Job());
            p->SetWidth(Width);
            p->SetHeight(Height);
            p->SetXc(100.0 * i);
            p->SetYc(150);
            p->Index = i;
            Job().Pages.push_back(std::move(p));
        }
    }
};

TEST_F(VisibilityPreview, TheBitmapTakesThePageShapeAt2048PixelsOnItsLongerSide)
{
    TR_VisibilityPrintForm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    EXPECT_GT(Job().PrintScaleY, 0);
    // The longer side gets 2048 pixels and the other follows in proportion: 20 x 30 gives 2048 *
    // 20 / 30 = 1365.3, so 1365, and 40 x 20 gives 1024.
    for (auto [w, h, bw, bh] : {std::tuple{20.0, 30.0, 1365, 2048}, std::tuple{40.0, 20.0, 2048, 1024}}) {
        Pages(1, w, h);
        f.ActivePage = 0;
        f.RenderPage();
        EXPECT_EQ(f.RenderBmp.width(), bw);
        EXPECT_EQ(f.RenderBmp.height(), bh);
    }
}

TEST_F(VisibilityPreview, PageStepsStopAtTheEndsAndZoomOnlyResamples)
{
    TR_VisibilityPrintForm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    Pages(25, 28, 19);
    f.ActivePage = 7;
    // A big step is ten pages and is dropped, not shortened, when it would leave the range: 7 - 10
    // is below 0, and 17 + 10 is past 24, the last index of 25 pages.
    f.bPrevBigClick();
    EXPECT_EQ(f.ActivePage, 7);
    f.bNextBigClick();
    EXPECT_EQ(f.ActivePage, 17);
    f.bNextBigClick();
    EXPECT_EQ(f.ActivePage, 17);
    f.bLastClick();
    EXPECT_EQ(f.ActivePage, 24);
    // Read once the last page is showing. The same count at the end proves that the refused step,
    // the zooms, the page fit and the resize drew nothing.
    const int32_t rendered = f.RenderCount;
    f.bNextClick();
    EXPECT_EQ(f.RenderCount, rendered);  // at the end: nothing
    f.Scale = 0.8;
    f.bZoomInClick();
    EXPECT_DOUBLE_EQ(f.Scale, 1.0);
    f.bZoomInClick();
    EXPECT_DOUBLE_EQ(f.Scale, 1.0);
    f.Scale = 0.5;
    f.bZoomOutClick();
    EXPECT_NEAR(f.Scale, 0.2, 1e-12);
    f.bZoomOutClick();
    EXPECT_NEAR(f.Scale, 0.2, 1e-12);
    f.bZoomPageClick();
    f.resize(700, 500);
    f.bZoomPageClick();
    EXPECT_EQ(f.RenderCount, rendered);
}

TEST_F(VisibilityPreview, EveryPagePrintedToAPdfPrinterIsAWholeOnePageDocument)
{
    TR_VisibilityPrintForm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    ASSERT_GE(Job().PageCount(), 2);
    std::string pattern = (std::filesystem::temp_directory_path() / "vialtro-vpdf-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    // A QPrinter cannot be copied and each output gets a reference to one, so this vector keeps
    // them alive after the callback returns. The unique_ptr keeps their addresses fixed while the
    // vector grows.
    std::vector<std::unique_ptr<QPrinter>> printers;
    std::vector<std::filesystem::path> files;
    TLEktyp::NewPrinterOutput = [&](TProject* project) -> std::unique_ptr<TGenericOutput> {
        files.push_back(dir / ("page" + std::to_string(files.size() + 1) + ".pdf"));
        printers.push_back(std::make_unique<QPrinter>(QPrinter::HighResolution));
        printers.back()->setOutputFormat(QPrinter::PdfFormat);
        printers.back()->setOutputFileName(QString::fromStdString(files.back().string()));
        return std::make_unique<TPrintOutputPrinter>(project, *printers.back());
    };
    EXPECT_TRUE(Job().Print(false, 0, 1));
    // The hook is static and its lambda refers to locals of this test, so it must not stay set
    // once they are gone.
    TLEktyp::NewPrinterOutput = nullptr;
    ASSERT_EQ(files.size(), 2u);
    for (const auto& file : files) {
        int status = 0;
        const std::string check = vialtro::testing::Shell("qpdf --check '" + file.string() + "'", status);
        EXPECT_EQ(status, 0) << check;
        const std::string pages = vialtro::testing::Shell("qpdf --show-npages '" + file.string() + "'", status);
        // The newline is part of the comparison, so a count of 10 or 12 cannot pass as 1.
        EXPECT_EQ(pages.substr(0, 2), "1\n") << pages;
    }
    std::filesystem::remove_all(dir);
}

TEST_F(VisibilityPreview, LooksAsCommitted)
{
    TR_VisibilityPrintForm f;
    f.resize(900, 560);
    ASSERT_TRUE(f.InitForm(Road.get()));
    f.show();
    // Zooming after show puts the page-fit view, not the initial one, into the picture.
    f.bZoomPageClick();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "visibility_print_form"));
}

}  // namespace
}  // namespace vialtro::sight

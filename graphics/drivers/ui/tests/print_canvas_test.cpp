// The bitmap and printer drivers on Qt: one A4 page of a scene of lines,
// dashes, a hatch, rotated and multi-line texts, an image, a gradient and
// point markers, drawn into a QImage and printed to a PDF file (checked by
// qpdf and rasterised by pdftoppm at 75 dpi), each against a golden PNG,
// and the two pages against each other.
#include "graphics/drivers/ui/print_canvas.h"
#include "core/tests/test_folders.h"

#include "graphics/drivers/pdf_output.h"

#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"

#include "core/global_texts.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "engine/image.h"
#include "engine/polygon_pattern.h"
#include "engine/surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// An A4 page at 75 dpi.
constexpr int32_t PageW = 620, PageH = 877;

std::string GoldenPath(const std::string& Name) { return std::string(VIALTRO_TEST_DATA) + "/golden/" + Name + ".png"; }

// The golden image, written from Image with VIALTRO_UPDATE_GOLDEN=1; a
// missing or different golden leaves the drawn one beside the build.
::testing::AssertionResult MatchesGolden(const QImage& Image, const std::string& Name)
{
    const QImage drawn = Image.convertToFormat(QImage::Format_RGB32);
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::filesystem::create_directories(std::string(VIALTRO_TEST_DATA) + "/golden");
        drawn.save(QString::fromStdString(GoldenPath(Name)));
        return ::testing::AssertionSuccess();
    }
    const QImage golden = QImage(QString::fromStdString(GoldenPath(Name))).convertToFormat(QImage::Format_RGB32);
    if (golden == drawn)
        return ::testing::AssertionSuccess();
    std::filesystem::create_directories(vialtro::testing::OutputFolder().string() + "/golden");
    const std::string out = vialtro::testing::OutputFolder().string() + "/golden/" + Name + ".png";
    drawn.save(QString::fromStdString(out));
    return ::testing::AssertionFailure() << "differs from " << GoldenPath(Name) << "; drawn into " << out;
}

// The share of the pixels of A that differ by more than 48 in a channel
// from each pixel of B within one pixel of theirs (a rasteriser of the PDF
// may place an edge one pixel over).
double DifferentShare(const QImage& A, const QImage& B)
{
    if (A.width() != B.width() || std::abs(A.height() - B.height()) > 1)
        return 1;
    auto close = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 48 && std::abs(qGreen(a) - qGreen(b)) <= 48 &&
               std::abs(qBlue(a) - qBlue(b)) <= 48;
    };
    const int w = A.width(), h = std::min(A.height(), B.height());
    int64_t differ = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool found = false;
            for (int v = std::max(0, y - 1); v <= std::min(h - 1, y + 1) && !found; ++v)
                for (int u = std::max(0, x - 1); u <= std::min(w - 1, x + 1) && !found; ++u)
                    found = close(A.pixel(x, y), B.pixel(u, v));
            differ += found ? 0 : 1;
        }
    return double(differ) / double(w * h);
}

class DriverPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreeTranslations();
        SetGlobalTexts();
        CreateLineTypes();
        // A 64 x 48 picture of four coloured quarters.
        polyra::vcTSurface* s = polyra::vcCreateImage(Picture, 64, 48);
        for (int32_t y = 0; y < 48; ++y)
            for (int32_t x = 0; x < 64; ++x)
                s->SetPixel(x, y, x < 32 ? (y < 24 ? 0xFFFF0000u : 0xFF00A000u) : (y < 24 ? 0xFF0000FFu : 0xFFE0C000u));
    }
    void TearDown() override
    {
        polyra::vcFreeImage(Picture);
        FreeLineTypes();
        FreeTranslations();
    }

    // The driver test scene on one A4 page at 1:100 centred on (100, 200).
    void DrawScene(TGenericOutput& Out)
    {
        Out.SetWorld(100, 200, 21, 29.7, 0, 100, 100, TPageMargins{1, 1, 1, 1});
        // A frame along the printable window.
        Out.PrnSetPen(0x000000, 35, 1, 1, false);
        Out.PrnPolylineBegin(true);
        for (const TPageCorner& c : Out.PageCorners)
            Out.PrnPolyPoint(c.X, c.Y);
        Out.PrnPolylineEnd(0);
        // Solid and dashed lines in three widths.
        for (int32_t i = 0; i < 6; ++i) {
            Out.PrnSetPen(i < 3 ? 0x0000C0 : 0xC00000, 13 + 25 * (i % 3), i < 3 ? 1 : 2 + i, 1, false);
            Out.PrnLine(91, 212 - i, 99, 214 - i);
        }
        // A circle and an ellipse arc.
        Out.PrnSetPen(0x008000, 25, 1, 1, false);
        Out.PrnCircle(105, 211, 2.5, false);
        Out.DriverStoreSettings();
        Out.DriverPen();
        Out.DriverEllipseArc(105, 205, 3, 1.5, 0.3, 0.5, 4);
        Out.DriverRestoreSettings();
        // A hatched and a solid polygon.
        auto def = std::make_unique<polyra::vcTPolygonPattern>();
        def->AddLine(M_PI / 4, 0, 0, 0, 2);
        const double dashes[] = {3, -1.5};
        def->AddLine(-M_PI / 4, 0, 0, 1, 2, dashes);
        TPolygonPattern hatch(ppGeometric, "t", "cross", std::move(def));
        Out.PrnSetBrush(0x804000, &hatch);
        Out.PrnPolygonBegin();
        for (auto [x, y] : {std::pair{91.0, 195.0}, {99.0, 195.0}, {99.0, 199.0}, {95.0, 200.0}, {91.0, 199.0}})
            Out.PrnPolyPoint(x, y);
        Out.PrnPolygonEnd();
        Out.PrnSetBrush(0x00C0C0, &SolidPolygonPattern());
        Out.PrnTriangle(101, 195, 109, 195, 105, 201, true);
        // Texts: rotated, and of three lines.
        Out.PrnString("Vialtro 1:100", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0x000000, 0.4,
                      30, 91, 201, 0);
        Out.PrnString("one\\Ptwo\\Pthree", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{},
                      0x0000A0, 0.4, 0, 102, 186.5, 0);
        // The picture, 3 m high, turned 20 degrees.
        Out.PrnImage(Picture.get(), polyra::vcalCenter, 3, 20, 95, 190.5, 0);
        // Gradients and point markers.
        Out.PrnSetPen(0x000000, 10, 1, 1, false);
        Out.PrnGradientRect(101, 193, 109, 191, int32_t(0xFFFF0000u), int32_t(0xFF0000FFu), true);
        Out.PrnGradientRect(101, 190.5, 109, 189, int32_t(0xFFFFFF00u), int32_t(0xFF008000u), false);
        for (int32_t i = 0; i < 5; ++i) {
            Out.PrnSetPen(0x800080, 18, 1, 1, false);
            Out.PrnPoint(91 + 2 * i, 187, 0, 1 + i, i % 2 ? psSquare : psCircle);
        }
    }

    // The scene drawn by the bitmap driver on a white page.
    QImage BitmapPage()
    {
        QImage image(PageW, PageH, QImage::Format_RGB32);
        image.fill(Qt::white);
        TPrintOutputBitmap out(nullptr);
        out.Bitmap = &image;
        out.BeginOut("scene");
        DrawScene(out);
        out.EndOut();
        return image;
    }

    std::unique_ptr<polyra::vcTImage> Picture;
};

int Shell(const std::string& Command) { return std::system(Command.c_str()); }

// What a command prints.
std::string ShellOutput(const std::string& Command)
{
    std::string out;
    if (FILE* p = popen(Command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// A shading of terrain triangles by their index: a grey ramp from black.
class TRampShading : public TTerrainPrintShading {
public:
    bool GetImageData(int32_t Index, double, double, double, double, double, double, int32_t, int32_t, int32_t W,
                      int32_t H, std::vector<uint32_t>& Pixels) override
    {
        const uint32_t g = uint32_t(Index * 40) & 0xFF;
        Pixels.assign(size_t(W) * size_t(H), (g << 16) | (g << 8) | uint32_t(0x20 + Index * 20));
        return true;
    }
};

}  // namespace

TEST_F(DriverPage, BitmapDriverDrawsTheSceneAsTheGolden)
{
    const QImage page = BitmapPage();
    EXPECT_TRUE(MatchesGolden(page, "driver_scene_bitmap"));
}

TEST_F(DriverPage, PrinterDriverPrintsTheSceneToAValidPdfThatRastersAsTheBitmap)
{
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "drivers_ui_test";
    std::filesystem::create_directories(dir);
    const std::string pdf = (dir / "scene.pdf").string(), png = (dir / "scene").string();
    std::filesystem::remove(pdf);
    {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setFullPage(true);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setResolution(75);
        TPrintOutputPrinter out(nullptr, printer);
        EXPECT_EQ(out.Driver, 1);
        out.BeginOut("scene");
        EXPECT_TRUE(out.UseClippingRegion);  // Qt's PDF engine has no raster operations
        ASSERT_EQ(printer.width(), PageW);
        ASSERT_EQ(printer.height(), PageH);
        DrawScene(out);
        out.EndOut();
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    ASSERT_EQ(Shell("qpdf --check '" + pdf + "' > /dev/null"), 0) << "qpdf --check failed on " << pdf;
    ASSERT_EQ(Shell("pdftoppm -r 75 -aa no -aaVector no -png -singlefile '" + pdf + "' '" + png + "'"), 0);
    const QImage printed = QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(printed.isNull());
    EXPECT_TRUE(MatchesGolden(printed, "driver_scene_printer"));
    const QImage bitmap = BitmapPage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(DifferentShare(printed, bitmap), 0.002);
    EXPECT_LT(DifferentShare(bitmap, printed), 0.002);
}

TEST_F(DriverPage, PdfDriverWritesTheSceneAsAValidPdfWithEmbeddedFontsThatRastersAsTheGolden)
{
    ASSERT_TRUE(HaruLoadLibrary());
    const TOpenHandler oldOpen = SetOpenHandler([](const std::string&) { return true; });
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "drivers_ui_test";
    std::filesystem::create_directories(dir);
    const std::string pdf = (dir / "scene_pdf.pdf").string(), png = (dir / "scene_pdf").string();
    std::filesystem::remove(pdf);
    {
        TPrintOutputPdf out(nullptr);
        out.BeginOut(pdf);
        out.SetPage(21, 29.7);
        out.NextPage();
        DrawScene(out);
        // The second page: the scene's window clipped, shaded terrain
        // triangles across its edge, and a line outside the window after the
        // clip is lifted, as the rulers are.
        out.SetPage(21, 29.7);
        out.NextPage();
        out.SetWorld(100, 200, 21, 29.7, 15, 100, 100, TPageMargins{2, 2, 2, 2});
        out.SetClippingPath();
        TRampShading shading;
        out.TerrainShading = &shading;
        for (int32_t i = 0; i < 6; ++i) {
            const double x[3] = {86.0 + 4 * i, 90.0 + 4 * i, 88.0 + 4 * i}, y[3] = {200, 200, 204};
            out.PrnTerrainTriangle(i, x, y);
        }
        out.ClearClippingPath();
        out.PrnSetPen(0x000000, 35, 1, 1, false);
        out.PrnLine(89, 213, 111, 213);
        out.EndOut();
    }
    SetOpenHandler(oldOpen);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    ASSERT_EQ(Shell("qpdf --check '" + pdf + "' > /dev/null"), 0) << "qpdf --check failed on " << pdf;
    const std::string fonts = ShellOutput("pdffonts '" + pdf + "'");
    EXPECT_NE(fonts.find("DejaVuSans"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("CID TrueType"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find(" yes yes "), std::string::npos) << fonts;  // embedded and subset... or embedded and with unicode map
    const std::string info = ShellOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Kestomar Vialtro"), std::string::npos) << info;
    EXPECT_NE(info.find("Producer:        Kestomar Software"), std::string::npos) << info;
    ASSERT_EQ(Shell("pdftoppm -r 72 -f 1 -l 1 -png -singlefile '" + pdf + "' '" + png + "'"), 0);
    const QImage page = QImage(QString::fromStdString(png + ".png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        EXPECT_TRUE(MatchesGolden(page, "driver_scene_pdf"));
        return;
    }
    const QImage golden =
        QImage(QString::fromStdString(GoldenPath("driver_scene_pdf"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull());
    EXPECT_LT(DifferentShare(page, golden), 0.002);
    EXPECT_LT(DifferentShare(golden, page), 0.002);
}

TEST(PrintCanvas, ClipRegionAndRasterOperationsGiveTheSamePixelsAndWhiteMaskPixelsAreNeverDrawn)
{
    // A 16 x 16 pair: the mask black on a diagonal band, white elsewhere; the
    // colours red on the band and black outside it.
    std::vector<uint32_t> mask(256), colors(256);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool band = std::abs(x - y) < 4;
            mask[y * 16 + x] = band ? 0x000000 : 0xFFFFFF;
            colors[y * 16 + x] = band ? 0xFF0000 : 0x000000;
        }
    QImage pages[2];
    for (int clip = 0; clip < 2; ++clip) {
        pages[clip] = QImage(32, 32, QImage::Format_RGB32);
        pages[clip].fill(QColor(0x20, 0x40, 0x60));
        QPainter painter(&pages[clip]);
        TQtPrintCanvas canvas(painter, coBitmap);
        canvas.DrawMasked(8, 8, 16, 16, mask.data(), colors.data(), clip == 1);
    }
    EXPECT_EQ(pages[0], pages[1]);
    EXPECT_EQ(pages[0].pixel(8, 8), qRgb(0xFF, 0, 0));
    EXPECT_EQ(pages[0].pixel(23, 8), qRgb(0x20, 0x40, 0x60));
    EXPECT_EQ(pages[0].pixel(2, 2), qRgb(0x20, 0x40, 0x60));
    // Through the clip region, white mask pixels stay untouched whatever the
    // colours hold there; a mask of white only draws nothing.
    QImage page(32, 32, QImage::Format_RGB32);
    page.fill(QColor(0x20, 0x40, 0x60));
    {
        QPainter painter(&page);
        TQtPrintCanvas canvas(painter, coPrinter);
        const std::vector<uint32_t> red(256, 0xFF0000), white(256, 0xFFFFFF);
        canvas.DrawMasked(8, 8, 16, 16, mask.data(), red.data(), true);
        canvas.DrawMasked(8, 8, 16, 16, white.data(), red.data(), true);
    }
    EXPECT_EQ(page, pages[1]);
}

// The PDF driver on the PDF wrapper: the page size and transform, colours
// and line widths as PDF numbers, clipping of lines, polylines and polygons
// in real points, point markers on the page edges, texts with a missing
// face, the clipping path around the page window, raster content with a
// soft mask, and the file written safely. The pages are written without
// compression so that their content streams can be read back.
#include "graphics/drivers/pdf_output.h"
#include "core/tests/test_folders.h"

#include "graphics/line_type.h"
#include "graphics/pdf/haru_document.h"
#include "graphics/pdf/haru_error.h"
#include "graphics/pdf/haru_page.h"
#include "graphics/polygon_pattern_library.h"

#include "core/folders.h"
#include "core/global_texts.h"
#include "core/log.h"
#include "core/outside_programs.h"
#include "core/tests/pdf_words.h"
#include "core/tests/shell_output.h"
#include "core/translate.h"
#include "core/memory_stream.h"
#include "engine/application.h"
#include "engine/font_manager.h"
#include "engine/image.h"
#include "engine/state_stack.h"
#include "engine/surface.h"

#include "platform/system_open.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

class PdfDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HaruLoadLibrary());
        FreeTranslations();
        SetGlobalTexts();
        CreateLineTypes();
        FOldOpen = SetOpenHandler([this](const std::string& t) {
            Opened.push_back(t);
            return true;
        });
    }
    void TearDown() override
    {
        SetOpenHandler(FOldOpen);
        FreeLineTypes();
        FreeTranslations();
    }

    // An A4 page at 1:500 centred on (1000, 2000), written without compression.
    void Begin(TPrintOutputPdf& Out, double Strofi = 0)
    {
        Out.BeginOut("unused.pdf");
        Out.Pdf->SetCompressionMode(HPDF_COMP_NONE);
        Out.SetPage(21, 29.7);
        Out.NextPage();
        Out.SetWorld(1000, 2000, 21, 29.7, Strofi, 500, 500, TPageMargins{});
    }
    // The document's bytes as they stand.
    static std::string Bytes(TPrintOutputPdf& Out)
    {
        TMemoryStream stream;
        EXPECT_TRUE(Out.Pdf->SaveToStream(stream));
        return std::string(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.DataSize()));
    }
    // The content stream of the first page (between "stream" and "endstream"
    // of the page's contents, the only stream with path operators).
    static std::string Content(TPrintOutputPdf& Out)
    {
        const std::string pdf = Bytes(Out);
        size_t at = 0;
        std::string best;
        while ((at = pdf.find("stream\r\n", at)) != std::string::npos) {
            const size_t end = pdf.find("endstream", at);
            const std::string s = pdf.substr(at + 8, end - at - 8);
            if (s.find(" m\n") != std::string::npos || s.find(" re\n") != std::string::npos ||
                s.find("BT\n") != std::string::npos || s.find(" Do\n") != std::string::npos ||
                s.find("W n") != std::string::npos || s.find(" w\n") != std::string::npos ||
                s.find(" RG\n") != std::string::npos)
                best += s;
            at = end;
        }
        return best;
    }
    static int Count(const std::string& Text, const std::string& What)
    {
        int n = 0;
        for (size_t at = Text.find(What); at != std::string::npos; at = Text.find(What, at + What.size()))
            ++n;
        return n;
    }

    std::vector<std::string> Opened;
    TOpenHandler FOldOpen;
};

TEST_F(PdfDriver, PageSizeTransformAndUnitsAreThoseOfThePaper)
{
    TPrintOutputPdf out(nullptr);
    EXPECT_EQ(out.Driver, 4);
    Begin(out);
    EXPECT_NEAR(out.Wdu, 595.2756, 1e-4);
    EXPECT_NEAR(out.Hdu, 841.8898, 1e-4);
    EXPECT_NEAR(out.Page->Width(), 595.2756, 1e-3);
    EXPECT_NEAR(out.Page->Height(), 841.8898, 1e-3);
    EXPECT_DOUBLE_EQ(out.PageWidth, 105);
    EXPECT_NEAR(out.DevScaleX, 0.17639, 1e-5);
    EXPECT_EQ(out.Ox, 298);
    EXPECT_EQ(out.DpiX, 72);
    // The right edge of the paper lies beyond Wdu: only the centre is rounded.
    EXPECT_NEAR(out.Wx2(1000 + 52.5, 2000), 595.6378, 1e-4);
    // World y grows upward on the page as PDF y does.
    EXPECT_GT(out.Wy2(1000, 2010), out.Wy2(1000, 2000));
    EXPECT_EQ(out.ClipRect.Right, out.Wdu);
    EXPECT_EQ(out.ClipRect.Bottom, out.Hdu);
}

TEST_F(PdfDriver, WhiteBecomesChannelsOf255Over256AndLineWidthsArePoints)
{
    const THPDF_RGBColor white = TPrintOutput1::PdfColor(0xFFFFFF);
    EXPECT_FLOAT_EQ(white.r, 0.99609375f);
    EXPECT_FLOAT_EQ(white.g, 0.99609375f);
    EXPECT_FLOAT_EQ(white.b, 0.99609375f);
    const THPDF_RGBColor red = TPrintOutput1::PdfColor(0x0000FF);  // $00BBGGRR
    EXPECT_FLOAT_EQ(red.r, 0.99609375f);
    EXPECT_FLOAT_EQ(red.b, 0.0f);
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.PrnSetPen(0x000000, 25, 1, 1, false);
    out.DriverPen();
    EXPECT_NEAR(out.Page->LineWidth(), 25.0 / 2540 * 72, 1e-5);
    EXPECT_NEAR(out.Page->LineWidth(), 0.7087, 1e-4);
}

TEST_F(PdfDriver, ColoursAndWidthsAreWrittenOnlyWhenTheyChange)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.PrnSetPen(0x0000C0, 25, 1, 1, false);
    for (int i = 0; i < 10; ++i)
        out.DriverPen();
    out.PrnSetBrush(0x0000C0, &SolidPolygonPattern());
    out.DriverBrush();
    std::string c = Content(out);
    EXPECT_EQ(Count(c, " RG\n"), 1) << c;
    EXPECT_EQ(Count(c, " rg\n"), 1) << c;
    EXPECT_EQ(Count(c, " w\n"), 1) << c;
    // Each line gives its pen and takes the stored colours back; the width stays.
    for (int i = 0; i < 10; ++i)
        out.PrnLine(990 + i, 1990, 995 + i, 2005);
    c = Content(out);
    EXPECT_EQ(Count(c, " w\n"), 1) << c;
    EXPECT_EQ(Count(c, "\nS\n"), 10);
}

TEST_F(PdfDriver, TwoPointPolylineWhollyOutsideMakesNoCallAtAll)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.PrnSetPen(0x0000C0, 25, 1, 1, false);
    out.PrnLine(0, 0, 10, 10);  // far off the page
    EXPECT_EQ(Content(out), "");
    out.PrnLine(990, 0, 1010, 4000);  // crosses the page
    EXPECT_EQ(Count(Content(out), "\nS\n"), 1);
}

TEST_F(PdfDriver, PolylineCrossingThePageWithNoPointOnItKeepsTheCrossingSegments)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.PrnSetPen(0x000000, 25, 1, 1, false);
    // Three points, none on the page; the middle segment crosses it.
    out.PrnPolylineBegin(false);
    out.PrnPolyPoint(0, 0);
    out.PrnPolyPoint(990, 1000);
    out.PrnPolyPoint(1010, 3000);
    out.PrnPolylineEnd(0);
    const std::string c = Content(out);
    EXPECT_EQ(Count(c, " m\n"), 1) << c;
    EXPECT_EQ(Count(c, " l\n"), 1) << c;
    EXPECT_EQ(out.VerticesCount, 2);
}

TEST_F(PdfDriver, PolylineKeepsItsVisibleRunWithOnePointBeyondEachEndAndGrowsPastThirtyThousand)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    std::vector<TPrnPoint> points;
    for (int i = 0; i < 100; ++i)
        points.push_back({900.0 + i * 0.01, 2000, 0, 0});  // left of the page
    for (int i = 0; i < 40000; ++i)
        points.push_back({960.0 + i * 0.001, 2000.0 + (i % 2), 0, 0});
    out.DriverPolyline(points.data(), int32_t(points.size()));
    EXPECT_EQ(out.VerticesCount, 40001);  // points 99 onward
    EXPECT_DOUBLE_EQ(out.Vertices[0].X, out.Wx2(points[99].X, points[99].Y));
    out.DriverPolyline(points.data(), 1);
    EXPECT_EQ(out.VerticesCount, 0);
}

TEST_F(PdfDriver, FarAndNonFiniteInputStaysWithinTheNumbersAPdfHoldsAndKeepsItsDirection)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    out.PrnSetPen(0x000000, 25, 1, 1, false);
    out.PrnLine(nan, 2000, 1000, 2000);
    out.PrnLine(1000, 2000, std::numeric_limits<double>::infinity(), 2000);
    EXPECT_EQ(Count(Content(out), "\nS\n"), 0);
    // From the page centre to a point a million kilometres to the east: the
    // path ends on the page's right edge, level with the centre.
    out.PrnPolylineBegin(false);
    out.PrnPolyPoint(1000, 2000);
    out.PrnPolyPoint(1e9, 2000);
    out.PrnPolyPoint(1e9, 1e9);
    out.PrnPolylineEnd(0);
    const std::string c = Content(out);
    std::istringstream words(c);
    for (std::string w; words >> w;) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (end && *end == 0) {
            EXPECT_LT(std::fabs(v), 32767) << w;
        }
    }
    EXPECT_NE(c.find("298 421 m\n595.27557 421 l"), std::string::npos) << c;
    // A text 30 cm high and an image reaching far beyond the page.
    out.PrnString("big", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 30, 0, 950, 1930, 0);
    std::unique_ptr<polyra::vcTImage> picture;
    polyra::vcTSurface* s = polyra::vcCreateImage(picture, 4, 4);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 4; ++x)
            s->SetPixel(x, y, 0xFF4080C0u);
    out.PrnImage(picture.get(), polyra::vcalBottomLeft, 1e5, 0, 1000, 2000, 0);
    polyra::vcFreeImage(picture);
    const std::string after = Content(out);
    EXPECT_EQ(Count(after, " Tj\n"), 1);
    const int tiles = Count(after, " Do\n");
    EXPECT_GT(tiles, 0);
    EXPECT_LE(tiles, 12);  // the tiles of the page's upper right quarter, not of the whole image
}

TEST_F(PdfDriver, PolygonsAreClippedToThePageWithItsCornerInserted)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    const TPrnPoint two[] = {{1000, 2000, 0, 0}, {1001, 2001, 0, 0}};
    out.DriverPolygon(two, 2);
    EXPECT_EQ(out.VerticesCount, 0);
    const TPrnPoint outside[] = {{0, 0, 0, 0}, {10, 0, 0, 0}, {5, 5, 0, 0}};
    out.DriverPolygon(outside, 3);
    EXPECT_EQ(out.VerticesCount, 0);
    // A triangle over the lower-left corner of the page.
    const TPrnPoint corner[] = {{940, 1920, 0, 0}, {960, 1920, 0, 0}, {940, 1940, 0, 0}};
    out.DriverPolygon(corner, 3);
    // The triangle (0, 0), (a, 0), (0, b) of the page's corner.
    ASSERT_EQ(out.VerticesCount, 3);
    bool hasCorner = false;
    for (int i = 0; i < out.VerticesCount; ++i)
        hasCorner = hasCorner || (out.Vertices[i].X == 0 && out.Vertices[i].Y == 0);
    EXPECT_TRUE(hasCorner);
    for (int i = 0; i < out.VerticesCount; ++i) {
        EXPECT_GE(out.Vertices[i].X, 0);
        EXPECT_GE(out.Vertices[i].Y, 0);
    }
}

TEST_F(PdfDriver, LinesAreClippedInRealPointsAndEdgeSegmentsKept)
{
    const TPdfRect page{0, 0, 595.2756, 841.8898};
    struct TCase {
        double x1, y1, x2, y2;
        bool kept;
        double ex1, ey1, ex2, ey2;
    } cases[] = {
        {-100, 10.5, 700, 10.5, true, 0, 10.5, 595.2756, 10.5},
        {0, -10, 0, 900, true, 0, 0, 0, 841.8898},
        {-10, -10, -1, -1, false, 0, 0, 0, 0},
        {100.25, 200.75, 300.5, 400.125, true, 100.25, 200.75, 300.5, 400.125},
    };
    for (const TCase& c : cases) {
        double x1 = c.x1, y1 = c.y1, x2 = c.x2, y2 = c.y2;
        ASSERT_EQ(ClipPdfLine(page, x1, y1, x2, y2), c.kept);
        if (!c.kept)
            continue;
        EXPECT_NEAR(x1, c.ex1, 1e-9);
        EXPECT_NEAR(y1, c.ey1, 1e-9);
        EXPECT_NEAR(x2, c.ex2, 1e-9);
        EXPECT_NEAR(y2, c.ey2, 1e-9);
    }
}

TEST_F(PdfDriver, ChordsOfAWholeEllipseAreOnePathStrokedOnceBeforeTheNextOperation)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.PrnSetPen(0x008000, 25, 1, 1, false);
    out.DriverStoreSettings();
    out.DriverPen();
    out.DriverEllipseArc(1000, 2000, 5, 2.5, 0.3, 1, 1);  // equal angles: the whole ellipse
    out.DriverRestoreSettings();
    out.ClearClippingPath();
    const std::string c = Content(out);
    EXPECT_EQ(Count(c, " m\n"), 1) << c;
    EXPECT_GE(Count(c, " l\n"), 16);
    EXPECT_EQ(Count(c, "\nS\n"), 1);
    EXPECT_LT(c.find(" RG\n"), c.find(" m\n"));
    // The stroke comes before the stored colours are given back.
    EXPECT_LT(c.find("\nS\n"), c.rfind(" RG\n"));
}

TEST_F(PdfDriver, PointMarkerOnTheRightOrTopEdgeDrawsNothingOnTheLeftOrBottomEdgeItDraws)
{
    TPrintOutputPdf out(nullptr);
    out.BeginOut("unused.pdf");
    out.Pdf->SetCompressionMode(HPDF_COMP_NONE);
    out.SetPage(21, 29.7);
    out.NextPage();
    out.SetWorld(0, 0, 21, 29.7, 0, 500, 500, TPageMargins{});
    out.PrnSetPen(0x000000, 18, 1, 1, false);
    out.SetPrintSpace(psDevice);
    out.PrnPoint(out.Wdu, 100, 0, 2, psCircle);
    out.PrnPoint(100, out.Hdu, 0, 2, psSquare);
    EXPECT_EQ(Count(Content(out), "\nB\n"), 0);
    out.PrnPoint(0, 100, 0, 2, psCircle);
    out.PrnPoint(100, 0, 0, 2, psSquare);
    const std::string c = Content(out);
    EXPECT_EQ(Count(c, "\nB\n"), 2) << c;
    EXPECT_EQ(Count(c, " re\n"), 1);
}

// Every print of the sample logged "Font Arial not found" and wrote its
// texts in DejaVu Sans, wider than the Arial the screen measured them in:
// a face the system stands another in for (Arial: Liberation Sans, of the
// same widths) is written in that one, the log naming it once a run.
TEST_F(PdfDriver, AFaceTheSystemSubstitutesIsWrittenInItsSubstituteAndNotLoggedMissing)
{
    int status = 0;
    const std::string matched = vialtro::testing::Shell("fc-match -f '%{family[0]}\n%{file}' Arial", status);
    ASSERT_EQ(status, 0) << matched;
    const std::string family = matched.substr(0, matched.find('\n'));
    const std::string file = matched.substr(matched.find('\n') + 1);
    if (family.rfind("Liberation Sans", 0) != 0)
        GTEST_SKIP() << "Arial is " << family << " here (fonts-liberation2 gives Liberation Sans)";
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "pdf_output_test" / "arial";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const TPath settings = SettingsFolder;
    SettingsFolder = dir;
    log_internal::Restart();
    for (int print = 0; print < 2; ++print) {
        TPrintOutputPdf out(nullptr);
        Begin(out);
        EXPECT_EQ(out.FontFileOf("Arial"), file);
        for (int i = 0; i < 3; ++i)
            out.PrnString("Km 1+000", polyra::vcalBottomLeft, "Arial", polyra::vcTFontStyles{}, 0, 0.4, 0, 1000,
                          2000 + i, 0);
        EXPECT_EQ(out.Pdf->Fonts().Count(), 1);
        const std::string c = Content(out);
        EXPECT_EQ(Count(c, "BT\n"), 3);
    }
    std::ifstream in(LogFilePath(), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SettingsFolder = settings;
    log_internal::Restart();
    EXPECT_EQ(Count(log, "not found"), 0) << log;
    EXPECT_EQ(Count(log, "Font Arial is written in " + family), 1) << log;
}

TEST_F(PdfDriver, TextOfAnUnknownFaceIsLoggedAndPrintedInDejaVuSansWithOneFontPerFile)
{
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "pdf_output_test" / "settings";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const TPath settings = SettingsFolder;
    SettingsFolder = dir;
    log_internal::Restart();
    TPrintOutputPdf out(nullptr);
    Begin(out);
    ASSERT_FALSE(out.FontFileOf("DejaVu Sans").empty());
    EXPECT_TRUE(out.FontFileOf("No Such Face 123").empty());
    // A face the system lacks is named in the log once, however many texts
    // ask for it (a print wrote a line a text, tens of thousands).
    for (int i = 0; i < 3; ++i)
        out.PrnString("Km 1+000", polyra::vcalBottomLeft, "No Such Face 123", polyra::vcTFontStyles{}, 0, 0.4, 0,
                      1000, 2000 + i, 0);
    for (int i = 0; i < 5; ++i)
        out.PrnString("one\\P\\Pthree", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0xFF0000,
                      0.4, 30, 1000, 2000 + i, 0);
    std::ifstream in(LogFilePath(), std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SettingsFolder = settings;
    log_internal::Restart();
    EXPECT_EQ(Count(log, "not found"), 1) << log;
    EXPECT_NE(log.find("Font No Such Face 123 not found: its texts are written in DejaVu Sans\r\n"), std::string::npos)
        << log;
    const std::string c = Content(out);
    EXPECT_EQ(Count(c, "BT\n"), 8);
    // The first and the last line of each block, the empty middle one left out.
    EXPECT_EQ(Count(c, " Tj\n"), 3 + 5 * 2);
    EXPECT_EQ(out.Pdf->Fonts().Count(), 1);
    EXPECT_EQ(Count(c, " Tm\n"), 13);
    // The first and the last line of a block stand two line pitches apart
    // (1.2 text heights each; 0.4 cm at 1:500 is 11.34 points) along the
    // text's turned up direction (30 degrees).
    std::vector<std::array<double, 6>> tm;
    std::istringstream lines(c);
    for (std::string line; std::getline(lines, line);)
        if (line.size() > 3 && line.compare(line.size() - 3, 3, " Tm") == 0) {
            std::istringstream v(line);
            std::array<double, 6> m{};
            for (double& x : m)
                v >> x;
            tm.push_back(m);
        }
    ASSERT_EQ(tm.size(), 13u);
    const double dx = tm[3][4] - tm[4][4], dy = tm[3][5] - tm[4][5];
    EXPECT_NEAR(std::hypot(dx, dy), 2 * 1.2 * 0.4 * 500 / 100 / (105.0 / (21 * 72 / 2.54)), 0.05);
    EXPECT_NEAR(std::atan2(dy, dx) * 180 / M_PI, 120, 0.1);
    EXPECT_NEAR(tm[3][0], std::cos(M_PI / 6), 1e-4);
}

TEST_F(PdfDriver, TextStatesAreGivenBackWhenTheLibraryRefusesATextAndLaterTextsPrint)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    polyra::vcTFontManager& fonts = *polyra::vcGetApplication().FontManager;
    const size_t fontDepth = fonts.StateStack.size();
    const int32_t stateDepth = polyra::vcGlobalStateStackDepth();
    // A text object left open by someone else: the library refuses the next one.
    out.Page->BeginText();
    EXPECT_THROW(out.PrnString("x", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 0.4, 0, 1000,
                               2000, 0),
                 EHaruPDFException);
    EXPECT_EQ(fonts.StateStack.size(), fontDepth);
    EXPECT_EQ(polyra::vcGlobalStateStackDepth(), stateDepth);
    out.Page->EndText();
    out.PrnString("y", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 0.4, 0, 1000, 2000, 0);
    EXPECT_EQ(Count(Content(out), " Tj\n"), 1);
    EXPECT_EQ(fonts.StateStack.size(), fontDepth);
}

TEST_F(PdfDriver, TextWhoseBoxIsOffThePageLoadsNoFont)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.PrnString("far", polyra::vcalBottomLeft, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 0.4, 0, 0, 0, 0);
    EXPECT_EQ(out.Pdf->Fonts().Count(), 0);
    EXPECT_EQ(Count(Content(out), "BT\n"), 0);
}

TEST_F(PdfDriver, ClippingPathIsSavedAndLiftedWithoutStrokingSoRulersPrint)
{
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.SetClippingPath();
    out.PrnSetPen(0x000000, 25, 1, 1, false);
    out.PrnLine(990, 1990, 1010, 2010);
    out.ClearClippingPath();
    out.PrnLine(900, 1990, 1100, 2010);
    const std::string c = Content(out);
    EXPECT_EQ(Count(c, "q\n"), 1) << c;
    EXPECT_EQ(Count(c, "Q\n"), 1);
    EXPECT_EQ(Count(c, "\nW\nn\n"), 1);
    EXPECT_EQ(Count(c, "\nS\n"), 2);  // the two lines alone, no border stroke
    EXPECT_LT(c.find("Q\n"), c.rfind("\nS\n"));
    EXPECT_EQ(out.Page->GStateDepth(), 1u);
}

TEST_F(PdfDriver, BlackPixelsOfAPictureStayBlackUnderASoftMask)
{
    std::unique_ptr<polyra::vcTImage> picture;
    polyra::vcTSurface* s = polyra::vcCreateImage(picture, 16, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            s->SetPixel(x, y, 0xFF000000u);
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.PrnImage(picture.get(), polyra::vcalCenter, 10, 0, 1000, 2000, 0);
    const std::string pdf = Bytes(out);
    EXPECT_NE(pdf.find("/SMask"), std::string::npos);
    EXPECT_EQ(pdf.find("/Mask ["), std::string::npos);
    EXPECT_EQ(Count(Content(out), " Do\n"), 1);
    polyra::vcFreeImage(picture);
}

class TFlatShading : public TTerrainPrintShading {
public:
    bool GetImageData(int32_t, double, double, double, double, double, double, int32_t, int32_t, int32_t W, int32_t H,
                      std::vector<uint32_t>& Pixels) override
    {
        ++Calls;
        Pixels.assign(size_t(W) * size_t(H), 0x000000);  // black shading, as a dark terrain prints
        LastW = W;
        LastH = H;
        return true;
    }
    int Calls = 0, LastW = 0, LastH = 0;
};

TEST_F(PdfDriver, TerrainTrianglesAreRawImagesWithASoftMaskAndFlatOnesPrintNothing)
{
    TFlatShading shading;
    TPrintOutputPdf out(nullptr);
    Begin(out);
    out.TerrainShading = &shading;
    const double fx[3] = {1000, 1000 + 0.17639 * 0.5, 1000}, fy[3] = {2000, 2000, 2000};  // no extent in y
    out.PrnTerrainTriangle(0, fx, fy);
    EXPECT_EQ(shading.Calls, 0);
    // A triangle of well under a point: a raster of 2 x 2 pixels.
    const double tx[3] = {1000, 1000.05, 1000}, ty[3] = {2000, 2000, 2000.05};
    out.PrnTerrainTriangle(1, tx, ty);
    EXPECT_EQ(shading.Calls, 1);
    EXPECT_EQ(shading.LastW, 2);
    EXPECT_EQ(shading.LastH, 2);
    const double ox[3] = {0, 1, 0}, oy[3] = {0, 0, 1};  // off the page
    out.PrnTerrainTriangle(2, ox, oy);
    EXPECT_EQ(shading.Calls, 1);
    const std::string pdf = Bytes(out);
    EXPECT_NE(pdf.find("/SMask"), std::string::npos);
    EXPECT_EQ(pdf.find("/Filter /FlateDecode"), std::string::npos);  // uncompressed in this test
}

TEST_F(PdfDriver, FileIsWrittenByRenameAndOpenedAndAFailedWriteKeepsTheOldFile)
{
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "pdf_output_test" / "file";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "page.pdf").string();
    {
        std::ofstream(file) << "old";
    }
    {
        TPrintOutputPdf out(nullptr);
        out.BeginOut(file);
        out.SetPage(21, 29.7);
        out.NextPage();
        out.SetWorld(0, 0, 21, 29.7, 0, 100, 100, TPageMargins{});
        out.PrnSetPen(0x000000, 25, 1, 1, false);
        out.PrnLine(-5, -5, 5, 5);
        out.EndOut();
        EXPECT_FALSE(out.Pdf);
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], file);
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(e.path().filename(), "page.pdf");
    // A folder that does not exist: the platform's stream error, nothing opened.
    TPrintOutputPdf bad(nullptr);
    bad.BeginOut((dir / "missing" / "x.pdf").string());
    bad.SetPage(21, 29.7);
    bad.NextPage();
    EXPECT_THROW(bad.EndOut(), EStreamError);
    EXPECT_EQ(Opened.size(), 1u);
}

// A PDF written in a test that put no opener of its own in place: the
// file would go to the desktop's viewer, so the test that wrote it fails
// (the test programs refuse every outside program) and no viewer starts.
void WriteAPdfWithNoOpenerOfItsOwn()
{
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "pdf_output_test" / "viewer";
    std::filesystem::create_directories(dir);
    TPrintOutputPdf out(nullptr);
    out.BeginOut((dir / "page.pdf").string());
    out.SetPage(21, 29.7);
    out.NextPage();
    out.EndOut();
}

TEST(PdfDriverViewer, AnExportThatWouldStartTheDesktopsViewerFailsTheTestAndStartsNothing)
{
    ASSERT_TRUE(HaruLoadLibrary());
    ASSERT_NE(std::getenv(platform::NoOutsideProgramsVariable), nullptr);
    const TOpenHandler none = SetOpenHandler(nullptr);
    EXPECT_NONFATAL_FAILURE(WriteAPdfWithNoOpenerOfItsOwn(), "The desktop would have been asked to open");
    static bool started = true;
    EXPECT_NONFATAL_FAILURE(started = platform::SystemOpen("page.pdf"), "page.pdf");
    EXPECT_FALSE(started);
    SetOpenHandler(none);
}

// The ink of a text printed into a PDF and rendered by poppler: for each
// alignment the named point of the ink's box lies at the anchor, also with
// the text turned and on a turned page.
struct InkBox {
    double Left = 0, Top = 0, Right = -1, Bottom = -1;  // points, y downward
};

InkBox RenderedInk(const std::filesystem::path& Pdf, double Resolution)
{
    const std::filesystem::path stem = Pdf.parent_path() / "ink";
    std::filesystem::remove(stem.string() + ".pgm");
    const std::string command = "pdftoppm -gray -singlefile -r " + std::to_string(int(Resolution)) + " '" +
                                Pdf.string() + "' '" + stem.string() + "' 2>/dev/null";
    InkBox box;
    if (std::system(command.c_str()) != 0)
        return box;
    std::ifstream in(stem.string() + ".pgm", std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maxv = 0;
    in >> magic >> w >> h >> maxv;
    in.get();
    if (magic != "P5" || w <= 0 || h <= 0 || maxv != 255)
        return box;
    std::vector<unsigned char> px(size_t(w) * size_t(h));
    in.read(reinterpret_cast<char*>(px.data()), std::streamsize(px.size()));
    int l = w, t = h, r = -1, b = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[size_t(y) * w + x] < 128) {
                l = std::min(l, x);
                r = std::max(r, x + 1);
                t = std::min(t, y);
                b = std::max(b, y + 1);
            }
    if (r < 0)
        return box;
    const double k = 72.0 / Resolution;
    return InkBox{l * k, t * k, r * k, b * k};
}

// A new empty folder of this test's output.
std::filesystem::path EmptyTestFolder(const char* Name)
{
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "pdf_output_test" / Name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The centre of an A4 page in points, y downward.
constexpr double PageCentreX = 595.2756 / 2, PageCentreY = 841.8898 / 2;

TEST_F(PdfDriver, AlignedAndTurnedTextsLandWithTheirNamedPointAtTheAnchor)
{
    const std::filesystem::path dir = EmptyTestFolder("ink");
    const double cx = PageCentreX, cy = PageCentreY;
    // The share of the ink box's width (u) and height (v, from the top) that
    // lies at the anchor, before the turn.
    struct Case {
        polyra::vcTRectAlignment Align;
        double U, V;
        double Angle, Strofi;
        double ScaleY = 500;  // a sheet of another vertical scale
    };
    const Case cases[] = {
        {polyra::vcalBottomLeft, 0, 1, 0, 0},    {polyra::vcalBottomMiddle, 0.5, 1, 0, 0},
        {polyra::vcalBottomRight, 1, 1, 0, 0},   {polyra::vcalMiddleLeft, 0, 0.5, 0, 0},
        {polyra::vcalCenter, 0.5, 0.5, 0, 0}, {polyra::vcalMiddleRight, 1, 0.5, 0, 0},
        {polyra::vcalTopLeft, 0, 0, 0, 0},       {polyra::vcalTopMiddle, 0.5, 0, 0, 0},
        {polyra::vcalTopRight, 1, 0, 0, 0},      {polyra::vcalBottomLeft, 0, 1, 90, 0},
        {polyra::vcalTopRight, 1, 0, 90, 0},     {polyra::vcalCenter, 0.5, 0.5, 30, 0},
        {polyra::vcalBottomLeft, 0, 1, 0, 90},   {polyra::vcalTopMiddle, 0.5, 0, 60, 30},
        // A vertical scale a hundred times the horizontal one (a mass haul's
        // m3 against its metres) or a hundredth of it: the text hung from
        // its top stood on its anchor, the one turned upright ran past it.
        {polyra::vcalTopMiddle, 0.5, 0, 0, 0, 50000}, {polyra::vcalCenter, 0.5, 0.5, 0, 0, 50000},
        {polyra::vcalTopRight, 1, 0, 90, 0, 50000},   {polyra::vcalMiddleRight, 1, 0.5, 90, 0, 5},
        {polyra::vcalTopLeft, 0, 0, 0, 0, 5},
    };
    const double res = 288;
    // The ink of "TEST" unturned: its width and height in points.
    double inkW = 0, inkH = 0;
    // 1 cm at 1:500 is 5 m, 28.35 points of text height.
    const double textH = 72 / 2.54;
    for (const Case& c : cases) {
        const std::string file = (dir / "text.pdf").string();
        {
            TPrintOutputPdf out(nullptr);
            out.BeginOut(file);
            out.SetPage(21, 29.7);
            out.NextPage();
            out.SetWorld(1000, 2000, 21, 29.7, c.Strofi, 500, c.ScaleY, TPageMargins{});
            out.PrnString("TEST", c.Align, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 1, c.Angle, 1000, 2000, 0);
            out.EndOut();
        }
        const InkBox ink = RenderedInk(file, res);
        ASSERT_LT(ink.Left, ink.Right) << "no ink for alignment " << int(c.Align);
        if (inkW == 0) {
            inkW = ink.Right - ink.Left;
            inkH = ink.Bottom - ink.Top;
            // The text height is that of the capitals' ink.
            EXPECT_NEAR(inkH, textH, 1.5);
        }
        // The engine's box of one line is 1.2 text heights high, the ink of
        // capitals standing on its bottom edge; the box turns about the
        // anchor (angles counter-clockwise, y downward here).
        const double a = (c.Angle + c.Strofi) * M_PI / 180, box = 1.2 * textH;
        const double ax = c.U * inkW, ay = c.V * box;
        const double px[4] = {0, inkW, inkW, 0}, py[4] = {box - inkH, box - inkH, box, box};
        double xs[4], ys[4];
        for (int i = 0; i < 4; ++i) {
            const double dx = px[i] - ax, dy = py[i] - ay;
            xs[i] = cx + dx * std::cos(a) + dy * std::sin(a);
            ys[i] = cy - dx * std::sin(a) + dy * std::cos(a);
        }
        const double minX = *std::min_element(xs, xs + 4), minY = *std::min_element(ys, ys + 4);
        const double maxX = *std::max_element(xs, xs + 4), maxY = *std::max_element(ys, ys + 4);
        SCOPED_TRACE("alignment " + std::to_string(int(c.Align)) + " angle " + std::to_string(c.Angle) +
                     " page turn " + std::to_string(c.Strofi) + " vertical scale " + std::to_string(c.ScaleY));
        if (std::fmod(c.Angle + c.Strofi, 90) != 0) {
            // Letters do not fill the corners of their turned box: its centre,
            // within the uneven ink of the letters' shapes.
            EXPECT_NEAR((ink.Left + ink.Right) / 2, (minX + maxX) / 2, 5);
            EXPECT_NEAR((ink.Top + ink.Bottom) / 2, (minY + maxY) / 2, 5);
            continue;
        }
        // Side bearings of the glyphs and the rendering: within 2 points.
        EXPECT_NEAR(ink.Left, minX, 2);
        EXPECT_NEAR(ink.Top, minY, 2);
        EXPECT_NEAR(ink.Right, maxX, 2);
        EXPECT_NEAR(ink.Bottom, maxY, 2);
    }
}

// A face the system has no TrueType file of is aligned by the engine's
// font but written in DejaVu Sans, of other widths: a right-aligned datum
// label ("H = 100.00m" at the frame of a section's sheet) ran past its
// anchor and off a sheet that fills its page. Read back by pdftotext, a
// right-aligned text now ends at its anchor and a centred one is centred
// on it, level or upright.
TEST_F(PdfDriver, ATextInAFaceOfOtherWidthsIsAlignedByTheWidthsItIsWrittenIn)
{
    const std::filesystem::path dir = EmptyTestFolder("align");
    const double cx = PageCentreX, cy = PageCentreY;
    struct Case {
        polyra::vcTRectAlignment Align;
        double Angle;
        double Share;  // of the text's length that lies before the anchor
    };
    for (const Case& c : {Case{polyra::vcalBottomRight, 0, 1}, Case{polyra::vcalBottomMiddle, 0, 0.5},
                          Case{polyra::vcalMiddleRight, 90, 1}, Case{polyra::vcalBottomLeft, 0, 0}}) {
        SCOPED_TRACE("alignment " + std::to_string(int(c.Align)) + " angle " + std::to_string(c.Angle));
        const std::string file = (dir / "label.pdf").string();
        {
            TPrintOutputPdf out(nullptr);
            out.BeginOut(file);
            out.SetPage(21, 29.7);
            out.NextPage();
            out.SetWorld(1000, 2000, 21, 29.7, 0, 500, 500, TPageMargins{});
            out.PrnString("H=100.00m", c.Align, "No Such Face 123", polyra::vcTFontStyles{}, 0, 0.4, c.Angle, 1000,
                          2000, 0);
            out.EndOut();
        }
        const vialtro::testing::TPdfWords read = vialtro::testing::ReadPdfWords(file, dir / "label.html");
        ASSERT_EQ(read.Words.size(), 1u);
        const vialtro::testing::TPdfWord& w = read.Words[0];
        if (c.Angle == 0) {
            EXPECT_NEAR(w.X0 + c.Share * (w.X1 - w.X0), cx, 0.6) << vialtro::testing::DescribePdfWord(w);
        } else {
            // Upright, read from the bottom up: its end stands at the anchor.
            EXPECT_NEAR(w.Y1 - c.Share * (w.Y1 - w.Y0), cy, 0.6) << vialtro::testing::DescribePdfWord(w);
        }
    }
}

TEST_F(PdfDriver, GreekLettersBuiltOfOtherGlyphsPrintWithTheirOutline)
{
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "pdf_output_test" / "greek";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "letters.pdf").string();
    // The fonts build omicron of the Latin o and omicron with tonos of
    // omicron and the tonos. With the accented letter first on the left,
    // the plain one 60 m (340 points) to its right must print too.
    struct TPair {
        const char *Accented, *Plain;
    };
    for (const char* face : {"DejaVu Sans", "Arial"})
        for (const TPair& p : {TPair{"ό", "ο"}, TPair{"Ό", "Ο"}}) {
            {
                TPrintOutputPdf out(nullptr);
                out.BeginOut(file);
                out.SetPage(21, 29.7);
                out.NextPage();
                out.SetWorld(1000, 2000, 21, 29.7, 0, 500, 500, TPageMargins{});
                out.PrnString(p.Accented, polyra::vcalCenter, face, polyra::vcTFontStyles{}, 0, 2, 0, 970, 2000, 0);
                out.PrnString(p.Plain, polyra::vcalCenter, face, polyra::vcTFontStyles{}, 0, 2, 0, 1030, 2000, 0);
                out.EndOut();
            }
            const InkBox ink = RenderedInk(file, 72);
            EXPECT_GT(ink.Right - ink.Left, 340) << p.Plain << " after " << p.Accented << " in " << face
                                                 << " prints without its outline";
        }
}


TEST_F(PdfDriver, TextReadsBackAsWrittenThroughAToUnicodeMapReadersAccept)
{
    const std::filesystem::path dir = vialtro::testing::OutputFolder() / "pdf_output_test" / "unicode";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "texts.pdf").string();
    {
        TPrintOutputPdf out(nullptr);
        out.BeginOut(file);
        out.SetPage(21, 29.7);
        out.NextPage();
        out.SetWorld(1000, 2000, 21, 29.7, 0, 500, 500, TPageMargins{});
        out.PrnString("Km 0+120.50 Ύψος", polyra::vcalCenter, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 0.6, 0, 1000,
                      2000, 0);
        out.PrnString("Διατομή ΑΑ", polyra::vcalCenter, "DejaVu Sans", polyra::vcTFontStyles{}, 0, 0.6, 0, 1000,
                      1980, 0);
        out.EndOut();
    }
    // The library's own map for these fonts holds CID ranges, which a
    // ToUnicode map may not: poppler warned and guessed the text.
    int status = 0;
    const std::string text =
        vialtro::testing::Shell("pdftotext -q '" + file + "' - && pdftotext '" + file + "' /dev/null", status);
    EXPECT_EQ(status, 0) << text;
    EXPECT_EQ(text.find("Syntax"), std::string::npos) << text;
    EXPECT_NE(text.find("Km 0+120.50 Ύψος"), std::string::npos) << text;
    EXPECT_NE(text.find("Διατομή ΑΑ"), std::string::npos) << text;
    const std::string check = vialtro::testing::Shell("qpdf --check '" + file + "'", status);
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
}

}  // namespace

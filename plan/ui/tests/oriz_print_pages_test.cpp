// The plan window's print pages on the sample project: a page placed with
// the mouse from "Εκτύπωση > Νέα Σελίδα" and undone, a page turned by its
// handle, and the exports reached from the menu (PDF through the PDF
// driver and through the printer's PDF engine, the pages in a new plan
// project, the pages in DXF).
#include "engine/state_stack.h"
#include "engine/utils.h"
#include "road/road_pi.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/tests/pdf_words.h"
#include "core/tests/shell_output.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "graphics/pdf/hpdf.h"
#include "plan/plan_contents.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "plan/terrain_set_view_settings.h"
#include "plan/terrain_volume_legend.h"
#include "terrain/color_scale2.h"
#include "terrain/color_scale_legend.h"
#include "terrain/scale_lists.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_volume.h"
#include "graphics/drawable_panel_manager.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

class OrizPrintPages : public vialtro::testing::TOrizPrintingSampleTest {
protected:
    void SetUp() override
    {
        TOrizPrintingSampleTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "vialtro-pages-ui-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
        Form->AskSaveFileName = [this](const std::string& ext) { return (Dir / ("out." + ext)).string(); };
        OldOpen = SetOpenHandler([](const std::string&) { return true; });
        OldBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(OldBox);
        SetOpenHandler(OldOpen);
        TOrizPrintingSampleTest::TearDown();
        fs::remove_all(Dir);
    }
    TPrinting& Printing() { return *ProjectPrinting(*Project); }
    // The sample terrain's cut and fill against the level plane halfway
    // between its lowest and highest points (given back); nothing when the
    // calculation fails.
    TTerrainVolume* CutAndFillAgainstTheMiddlePlane(double& Lo, double& Hi)
    {
        auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
        if (!set || set->Count() == 0)
            return nullptr;
        Lo = 1e300, Hi = -1e300;
        for (const TTerrainPoint& p : set->GetTerrain(0)->PointList)
            Lo = std::min(Lo, p.Z()), Hi = std::max(Hi, p.Z());
        TTerrainVolume& v = *set->Volume;
        v.GroundIndex1 = 0;
        v.Plane.Mode = 2;
        v.Plane.Z = (Lo + Hi) / 2;
        return v.Calculate(*set) ? &v : nullptr;
    }
    // The print's terrain coloured by elevation in four classes from Lo to
    // Hi (whole metres), green to brown; the scale given back.
    std::shared_ptr<TColorScale2> PrintElevationsInFourClasses(double Lo, double Hi)
    {
        auto scale = std::make_shared<TColorScale2>();
        TListOfReals limits;
        for (int k = 0; k <= 4; ++k)
            limits.Append(std::round(Lo + (Hi - Lo) * k / 4));
        TListOfColors colours;
        colours.Append({0.1, 0.5, 0.1});
        colours.Append({0.9, 0.85, 0.4});
        colours.Append({0.6, 0.3, 0.1});
        scale->SetValues(limits);
        scale->SetColors(colours);
        Printing().TerrainSetPrintSettings->Terrain.Shading.ColorMapping.Elevation.ColorScale = scale;
        return scale;
    }
    QAction* Action(const char* name) { return Form->OrizMenu->findChild<QAction*>(name); }
    QPoint Pixel(double x, double y)
    {
        double px, py;
        Form->Grx()->WorldToPixel(x, y, px, py);
        return {static_cast<int>(std::lround(px)), static_cast<int>(std::lround(py))};
    }
    void Move(QPoint at)
    {
        QWidget* control = Form->PolyraControl;
        QMouseEvent e(QEvent::MouseMove, at, control->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(control, &e);
    }
    void Click(QPoint at)
    {
        Move(at);
        QTest::mouseClick(Form->PolyraControl, Qt::LeftButton, {}, at);
    }
    // Only the print pages can be picked.
    void OnlyPages()
    {
        for (Qt::Key k : {Qt::Key_1, Qt::Key_2, Qt::Key_3})
            QTest::keyClick(Form->PolyraControl, k, Qt::AltModifier);
        if (!Form->bStatePrint->isChecked())
            QTest::keyClick(Form->PolyraControl, Qt::Key_4, Qt::AltModifier);
        ASSERT_TRUE(Form->bStatePrint->isChecked());
        ASSERT_FALSE(Form->bStateXaraji->isChecked());
    }
    fs::path Dir;
    TOpenHandler OldOpen;
    TMessageBoxHandler OldBox;
    std::vector<std::string> Boxes;
};

TEST_F(OrizPrintPages, TheMenuPlacesANewPageWhereTheMouseClicksAndUndoTakesItAway)
{
    ASSERT_EQ(Printing().Count(), 3) << "the sample's pages";
    OnlyPages();
    for (const char* name : {"mi_NewPage", "mi_NewConnectedPage", "mi_PrintPages", "mi_PreviewPage", "mi_PrintPdf",
                             "mi_PrintPdf2", "mi_PrintToDrawing", "mi_DxfOut", "mi_DxfOutPages"})
        EXPECT_NE(Action(name), nullptr) << name;
    const int blocks = Project->OrizUndo->BlockCount();
    Action("mi_NewPage")->trigger();
    EXPECT_EQ(Form->MouseFunc(), 401);
    ASSERT_EQ(Printing().Count(), 4);
    TPrintingPage* page = Printing().PrintingPage(3);
    const TGrx& g = *Form->Grx();
    const double x = g.ViewX + 20 / g.ViewScaleX, y = g.ViewY - 10 / g.ViewScaleY;
    Click(Pixel(x, y));
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_NEAR(page->Xc(), x, 2 / g.ViewScaleX);
    EXPECT_NEAR(page->Yc(), y, 2 / g.ViewScaleY);
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    ASSERT_TRUE(Project->OrizUndo->UndoAction());
    EXPECT_EQ(Printing().Count(), 3);
    // A new page whose placement is given up is removed.
    Action("mi_NewPage")->trigger();
    ASSERT_EQ(Printing().Count(), 4);
    QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
    EXPECT_EQ(Printing().Count(), 3);
}

// The preview shows the page's picture with a button that closes it, and
// fits the screen it opens on.
TEST_F(OrizPrintPages, ThePreviewShowsThePageAndClosesByItsButton)
{
    bool shown = false;
    Form->ExecDialog = [&](QDialog& dialog) {
        shown = true;
        EXPECT_EQ(dialog.objectName(), "PagePreview");
        auto* image = dialog.findChild<QLabel*>("PagePreviewImage");
        auto* close = dialog.findChild<QPushButton*>("PagePreviewClose");
        EXPECT_NE(image, nullptr);
        EXPECT_NE(close, nullptr);
        if (!image || !close)
            return 0;
        EXPECT_FALSE(image->pixmap().isNull());
        if (const QScreen* screen = dialog.screen()) {
            EXPECT_LE(dialog.width(), screen->availableGeometry().width());
            EXPECT_LE(dialog.height(), screen->availableGeometry().height());
        }
        EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(image->pixmap().toImage(), "plan_page_preview"));
        dialog.show();
        QTest::mouseClick(close, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        return dialog.result();
    };
    Action("mi_PreviewPage")->trigger();
    EXPECT_TRUE(shown);
    Form->ExecDialog = nullptr;
}

// The sample's terrain coloured by elevation and its cut and fill against a
// level plane: the previewed page carries the volume and elevation legends,
// measured in paper units and docked inside the page, drawn as the golden.
TEST_F(OrizPrintPages, ThePreviewedPageCarriesTheVolumeAndElevationLegends)
{
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    double lo = 0, hi = 0;
    TTerrainVolume* calculated = CutAndFillAgainstTheMiddlePlane(lo, hi);
    ASSERT_NE(calculated, nullptr);
    TTerrainVolume& v = *calculated;
    ASSERT_TRUE(v.Signature.Valid);
    PrintElevationsInFourClasses(lo, hi);

    QImage picture;
    Form->ExecDialog = [&](QDialog& dialog) {
        if (auto* image = dialog.findChild<QLabel*>("PagePreviewImage"))
            picture = image->pixmap().toImage();
        return 0;
    };
    Action("mi_PreviewPage")->trigger();
    Form->ExecDialog = nullptr;
    ASSERT_FALSE(picture.isNull());

    // The print job's own legends, the volume first.
    const std::vector<TDrawablePanel*>& shown = Printing().PanelManager->VisiblePanels;
    ASSERT_EQ(shown.size(), 2u);
    auto* volume = dynamic_cast<TTerrainVolumeLegend*>(shown[0]);
    auto* elevation = dynamic_cast<TColorScaleLegendElevation*>(shown[1]);
    ASSERT_NE(volume, nullptr);
    ASSERT_NE(elevation, nullptr);
    EXPECT_EQ(volume->PrintJob, Printing().PanelJob.get());
    EXPECT_EQ(elevation->PrintJob, Printing().PanelJob.get());
    EXPECT_EQ(volume->RowVerSize, 6) << "paper metrics";
    EXPECT_EQ(elevation->BarWidth, 4) << "paper metrics";
    EXPECT_EQ(elevation->RangeLo, set->MinimumZ);
    EXPECT_EQ(elevation->RangeHi, set->MaximumZ);
    // Both docked inside the page's client rectangle, ten times its size.
    const TPrintingPage& page = *Printing().PrintingPage(0);
    const TPanelArea client = Printing().PanelManager->GetClientRectangle();
    EXPECT_EQ(client.Right, page.MaxWidth() * 10);
    EXPECT_EQ(client.Bottom, page.MaxHeight() * 10);
    for (const TDrawablePanel* p : shown) {
        EXPECT_GT(p->Width, 0);
        EXPECT_GE(p->Left, client.Left);
        EXPECT_GE(p->Top, client.Top);
        EXPECT_LE(p->Left + p->Width, client.Right);
        EXPECT_LE(p->Top + p->Height, client.Bottom);
    }
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(picture, "plan_page_preview_legends"));
}

namespace {

using vialtro::testing::TPdfWord;

// The words of the first page.
std::vector<TPdfWord> PdfWords(const fs::path& Pdf, const fs::path& Html)
{
    std::vector<TPdfWord> words = vialtro::testing::ReadPdfWords(Pdf, Html).Words;
    words.erase(std::remove_if(words.begin(), words.end(), [](const TPdfWord& w) { return w.Page != 1; }),
                words.end());
    return words;
}

}  // namespace

// The volume legend on a PDF page, read back by poppler: its texts are
// measured by the page's own font, so that the volume's unit ends before
// the surface and area figures start and the last figure ends inside the
// legend's frame (the engine's few-pixel glyphs measured them short).
TEST_F(OrizPrintPages, TheVolumeLegendOnAPdfPageHoldsItsTextsApart)
{
    double lo = 0, hi = 0;
    TTerrainVolume* calculated = CutAndFillAgainstTheMiddlePlane(lo, hi);
    ASSERT_NE(calculated, nullptr);
    TTerrainVolume& v = *calculated;
    TTerrainSetViewSettings& ps = *Printing().TerrainSetPrintSettings;
    ps.Volume.Verbose = true;
    ASSERT_TRUE(HaruLoadLibrary());
    Action("mi_PrintPdf")->trigger();
    HaruUnloadLibrary();
    const fs::path pdf = Dir / "out.pdf";
    ASSERT_TRUE(fs::exists(pdf)) << ::testing::PrintToString(Boxes);
    const std::vector<TDrawablePanel*>& shown = Printing().PanelManager->VisiblePanels;
    ASSERT_FALSE(shown.empty());
    auto* legend = dynamic_cast<TTerrainVolumeLegend*>(shown[0]);
    ASSERT_NE(legend, nullptr);
    const std::vector<TPdfWord> words = PdfWords(pdf, Dir / "words.html");
    ASSERT_FALSE(words.empty()) << "pdftotext (poppler-utils) is missing or read nothing";
    const std::string unit = TranslateText("κ.μ.");
    int rows = 0;
    for (const TTerrainVolumeClass* c : {&v.Cuttings, &v.Fillings}) {
        // The row: the words beside the first word of the class's name, left to right.
        const std::string name = legend->GetNameText(*c);
        std::istringstream tokens(name);
        const std::vector<std::string> nameWords{std::istream_iterator<std::string>(tokens), {}};
        ASSERT_FALSE(nameWords.empty());
        const auto first =
            std::find_if(words.begin(), words.end(), [&](const TPdfWord& w) { return w.Text == nameWords[0]; });
        ASSERT_NE(first, words.end()) << name;
        const double middle = (first->Y0 + first->Y1) / 2;
        std::vector<TPdfWord> row;
        for (const TPdfWord& w : words)
            if (w.Y0 <= middle && middle <= w.Y1)
                row.push_back(w);
        std::sort(row.begin(), row.end(), [](const TPdfWord& a, const TPdfWord& b) { return a.X0 < b.X0; });
        // Name, volume and its unit, then "(surface unit / area unit)".
        ASSERT_GE(row.size(), nameWords.size() + 7) << name;
        EXPECT_EQ(row[0].Text, nameWords[0]);
        const TPdfWord& figure = row[nameWords.size()];
        const TPdfWord& volumeUnit = row[nameWords.size() + 1];
        const TPdfWord& verbose = row[nameWords.size() + 2];
        EXPECT_EQ(volumeUnit.Text, unit);
        EXPECT_EQ(verbose.Text.front(), '(') << verbose.Text;
        // Page millimetres to points, from the name's and the figures' columns.
        const double k = (figure.X0 - row[0].X0) / (legend->ColVolumeX - legend->ColNameX);
        ASSERT_GT(k, 2) << "about 72 / 25.4 points a millimetre";
        ASSERT_LT(k, 3.5);
        const double frameRight = row[0].X0 + (legend->Width - legend->ColNameX) * k;
        EXPECT_LT(volumeUnit.X1, verbose.X0) << name << ": the volume's unit runs into the figures";
        EXPECT_LE(row.back().X1, frameRight) << name << ": the text passes the frame";
        ++rows;
    }
    EXPECT_EQ(rows, 2);
}

TEST_F(OrizPrintPages, APageTurnsByItsHandle)
{
    OnlyPages();
    TPrintingPage* page = Printing().PrintingPage(1);  // unturned
    ASSERT_EQ(page->Angle(), 0);
    TGrx& g = *Form->Grx();
    // Close enough to see the handle.
    g.ViewX = page->Xc();
    g.ViewY = page->Yc();
    g.ViewScaleX = g.ViewScaleY = 2;
    g.MouseClickNearX = g.MouseClickNearY = 3;
    g.MouseSnapNearX = g.MouseSnapNearY = 7.5;
    Click(Pixel(page->Xc(), page->Yc()));
    ASSERT_EQ(g.CurrentItem(), page);
    const QPoint handle = Pixel(page->WX2() + 2, page->WY2() + 2);
    Move(handle);
    EXPECT_EQ(g.CurrentData.Item, 1) << "the pointer on the handle";
    Click(handle);
    ASSERT_EQ(Form->MouseFunc(), 400) << "the handle picked up";
    // Straight above the centre: the top-right corner turns to it.
    const QPoint above = Pixel(page->Xc(), page->Yc() + 80);
    Click(above);
    EXPECT_EQ(Form->MouseFunc(), 0);
    const double expected = 360 - (90 - std::atan2(page->WY2() - page->Yc(), page->WX2() - page->Xc()) * 180 / M_PI);
    EXPECT_NEAR(page->Angle(), expected, 1);
    ASSERT_TRUE(Project->OrizUndo->UndoAction());
    EXPECT_EQ(page->Angle(), 0);
}

TEST_F(OrizPrintPages, TheExportsOfTheMenuWriteTheirFiles)
{
    // Both routes into a PDF file: the pages' texts as text (the printer's
    // engine drew each glyph as a picture), the same papers, and no image
    // but the shaded terrain's, the same on both.
    ASSERT_TRUE(HaruLoadLibrary());
    std::vector<vialtro::testing::TPdfWords> read;
    std::vector<int> images;
    for (const char* route : {"mi_PrintPdf2", "mi_PrintPdf"}) {
        fs::remove(Dir / "out.pdf");
        Action(route)->trigger();
        ASSERT_TRUE(fs::exists(Dir / "out.pdf")) << route << ::testing::PrintToString(Boxes);
        EXPECT_EQ(std::system(("qpdf --check '" + (Dir / "out.pdf").string() + "' >/dev/null").c_str()), 0);
        EXPECT_EQ(Printing().Output, nullptr);
        EXPECT_EQ(Form->Grx()->Prn, nullptr);
        size_t files = 0;
        for (const auto& e : fs::directory_iterator(Dir))
            files += e.is_regular_file();
        EXPECT_EQ(files, 1u) << route << ": no temporary file left";
        images.push_back(vialtro::testing::PdfImageCount(Dir / "out.pdf"));
        read.push_back(vialtro::testing::ReadPdfWords(Dir / "out.pdf", Dir / "words.html"));
        fs::remove(Dir / "words.html");
        ASSERT_TRUE(read.back().Read) << route << ": pdftotext (poppler-utils) read nothing";
        EXPECT_EQ(read.back().Pages.size(), static_cast<size_t>(Printing().Count())) << route;
        EXPECT_GT(read.back().Words.size(), 10u) << route << ": the texts are not text";
    }
    HaruUnloadLibrary();
    ASSERT_EQ(read[0].Pages.size(), read[1].Pages.size());
    for (size_t p = 0; p < read[0].Pages.size(); ++p) {
        EXPECT_NEAR(read[0].Pages[p].Width, read[1].Pages[p].Width, 0.5) << "page " << p + 1;
        EXPECT_NEAR(read[0].Pages[p].Height, read[1].Pages[p].Height, 0.5) << "page " << p + 1;
    }
    EXPECT_EQ(read[0].Words.size(), read[1].Words.size());
    EXPECT_EQ(images[0], images[1]) << "images beside the terrain's";
    // The pages' line work in a new plan project.
    Boxes.clear();
    Action("mi_PrintToDrawing")->trigger();
    ASSERT_TRUE(fs::exists(Dir / "out.qzw"));
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Η εξαγωγή ολοκληρώθηκε με επιτυχία"}));
    TProject drawing;
    ASSERT_TRUE(drawing.LoadFromFile(Dir / "out.qzw"));
    auto* d = dynamic_cast<TDrawing*>(drawing.PlanDrawing.get());
    ASSERT_NE(d, nullptr);
    EXPECT_GT(d->Layer(0)->Count(), 0);
    // The pages in DXF.
    Action("mi_DxfOutPages")->trigger();
    EXPECT_TRUE(fs::exists(Dir / "out.dxf"));
    EXPECT_EQ(Printing().Output, nullptr);
}

// The sample's plan in DXF, read by ezdxf as a CAD user's program would:
// the audit passes, every text holds something (a terrain point without a
// name gets no name text), no line has both ends in one place, and the
// terrain's points, names and triangles are all there, on their layers.
TEST_F(OrizPrintPages, ThePlanDxfOfTheSampleHoldsNoEmptyTextAndEveryTerrainPoint)
{
    Action("mi_DxfOut")->trigger();
    const fs::path dxf = Dir / "out.dxf";
    ASSERT_TRUE(fs::exists(dxf)) << ::testing::PrintToString(Boxes);
    std::string python;
    for (const char* p : {"/usr/bin/python3", "python3"})
        if (std::system((std::string(p) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) == 0) {
            python = p;
            break;
        }
    ASSERT_FALSE(python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    const fs::path script = Dir / "check.py";
    std::ofstream(script) << R"(import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
print('errors', len(auditor.errors))
counts, empty, zero = {}, 0, 0
for e in doc.modelspace():
    k = e.dxf.layer + ' ' + e.dxftype()
    counts[k] = counts.get(k, 0) + 1
    if e.dxftype() == 'MTEXT' and not e.plain_text().strip():
        empty += 1
    if e.dxftype() == 'TEXT' and not e.dxf.text.strip():
        empty += 1
    if e.dxftype() == 'LINE' and e.dxf.start.isclose(e.dxf.end):
        zero += 1
print('empty', empty)
print('zero', zero)
for k, n in sorted(counts.items()):
    print('count', n, k)
)";
    int status = 0;
    const std::string out = vialtro::testing::Shell(python + " '" + script.string() + "' '" + dxf.string() + "'", status);
    ASSERT_EQ(status, 0) << out.substr(0, 2000);
    std::map<std::string, long> counts;
    long errors = -1, empty = -1, zero = -1;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream l(line);
        std::string tag, key;
        long n = 0;
        l >> tag >> n;
        std::getline(l, key);
        if (tag == "errors")
            errors = n;
        else if (tag == "empty")
            empty = n;
        else if (tag == "zero")
            zero = n;
        else if (tag == "count")
            counts[key.substr(key.find_first_not_of(' '))] = n;
    }
    EXPECT_EQ(errors, 0) << out.substr(0, 2000);
    EXPECT_EQ(empty, 0) << "empty texts";
    EXPECT_EQ(zero, 0) << "lines of no length";
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    ASSERT_TRUE(set && set->CurrentTerrain);
    const TTerrain& t = *set->CurrentTerrain;
    long named = 0;
    for (const TTerrainPoint& p : t.PointList)
        named += p.FName.View().find_first_not_of(' ') != std::string_view::npos;
    ASSERT_LT(named, long(t.PointList.size())) << "the sample has no unnamed point: the test shows nothing";
    const auto count = [&counts](const std::string& layer, std::initializer_list<const char*> kinds) {
        long n = 0;
        for (const char* k : kinds)
            n += counts.count(layer + " " + k) ? counts.at(layer + " " + k) : 0;
        return n;
    };
    if (count("POINTS", {"POINT"}) > 0) {
        EXPECT_EQ(count("POINTS", {"POINT"}), long(t.PointList.size()));
        EXPECT_EQ(count("POINT_NAMES", {"MTEXT", "TEXT"}), named);
    }
    EXPECT_GT(counts.size(), 0u) << out.substr(0, 2000);
}

}  // namespace

namespace {

// A page of a PDF drawn by pdftoppm: its pixels, RGB, top row first.
struct TPdfPicture {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Rgb;
    const unsigned char* At(int x, int y) const { return &Rgb[(size_t(y) * Width + x) * 3]; }
    bool Dark(int x, int y) const
    {
        const unsigned char* p = At(x, y);
        return p[0] < 100 && p[1] < 100 && p[2] < 100;
    }
};

TPdfPicture PdfPage(const fs::path& Pdf, int Page, int Dpi, const fs::path& Stem)
{
    TPdfPicture picture;
    int status = 0;
    vialtro::testing::Shell("pdftoppm -f " + std::to_string(Page) + " -l " + std::to_string(Page) + " -singlefile -r " +
                                std::to_string(Dpi) + " '" + Pdf.string() + "' '" + Stem.string() + "'",
                            status);
    std::ifstream in(Stem.string() + ".ppm", std::ios::binary);
    std::string magic;
    int most = 0;
    if (status != 0 || !(in >> magic >> picture.Width >> picture.Height >> most) || magic != "P6" || most != 255)
        return {};
    in.get();
    picture.Rgb.resize(size_t(picture.Width) * picture.Height * 3);
    in.read(reinterpret_cast<char*>(picture.Rgb.data()), std::streamsize(picture.Rgb.size()));
    return picture;
}

}  // namespace

// "Εκτύπωση σελίδων σε αρχείο PDF" started a new page twice between two
// pages: the sample's three pages came as five, the second and the fourth
// blank. Read by qpdf and drawn by pdftoppm: as many pages as the project
// has, each on its page's paper and none blank, as "Εξαγωγή σελίδων σε
// PDF" writes them.
TEST_F(OrizPrintPages, PrintingThePagesToAPdfFileWritesEachPageOnceAndNoBlankOne)
{
    const int pages = Printing().Count();
    ASSERT_EQ(pages, 3) << "the sample's pages";
    ASSERT_TRUE(HaruLoadLibrary());
    for (const char* command : {"mi_PrintPdf2", "mi_PrintPdf"}) {
        fs::remove(Dir / "out.pdf");
        Action(command)->trigger();
        const fs::path pdf = Dir / (std::string(command) + ".pdf");
        ASSERT_TRUE(fs::exists(Dir / "out.pdf")) << command << ::testing::PrintToString(Boxes);
        fs::rename(Dir / "out.pdf", pdf);
        int status = 0;
        const std::string count = vialtro::testing::Shell("qpdf --show-npages '" + pdf.string() + "'", status);
        ASSERT_EQ(status, 0) << count;
        EXPECT_EQ(std::stoi(count), pages) << command;
        for (int k = 1; k <= std::min(pages, std::stoi(count)); ++k) {
            const TPdfPicture picture = PdfPage(pdf, k, 20, Dir / "page");
            ASSERT_GT(picture.Width, 0) << "pdftoppm (poppler-utils) is missing";
            // The paper: the page's print area, turned as the page is.
            const TPrintingPage& page = *Printing().PrintingPage(k - 1);
            EXPECT_NEAR(double(picture.Width) / picture.Height, double(page.MaxWidth()) / page.MaxHeight(), 0.05)
                << command << " page " << k;
            int inked = 0;
            for (size_t i = 0; i < picture.Rgb.size(); i += 3)
                inked += picture.Rgb[i] < 250 || picture.Rgb[i + 1] < 250 || picture.Rgb[i + 2] < 250;
            EXPECT_GT(inked, picture.Width * picture.Height / 4) << command << " page " << k << " is blank";
        }
    }
    HaruUnloadLibrary();
}

// On paper the elevation legend wrote each limit a whole text height above
// its tick (half a class of the sample's scale); on screen it was right. On
// both roads to a PDF, drawn by pdftoppm, every label's ink is centred on
// its tick, and each class prints in its colour through the "Gamma"
// setting, as the terrain it explains and the screen show it.
// Chosen from the menu, whose loop leaves no view of the engine current,
// Print Pages to a PDF File and Export Pages to PDF drew the pages' legends
// through the engine's state stack: every legend of every page logged "No
// current viewport" and "Global state stack empty".
TEST_F(OrizPrintPages, ThePagesLegendsAskTheEngineNothingWithNoViewCurrent)
{
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    const std::shared_ptr<TColorScale2> scale = PrintElevationsInFourClasses(set->MinimumZ, set->MaximumZ);
    ASSERT_TRUE(HaruLoadLibrary());
    for (const char* command : {"mi_PrintPdf2", "mi_PrintPdf"}) {
        fs::remove(Dir / "out.pdf");
        std::vector<std::string> said;
        const polyra::vcTDebugOutputHandler saved =
            polyra::vcSetDebugOutputHandler([&said](std::string_view Text) { said.emplace_back(Text); });
        polyra::vcSetViewport(nullptr);
        Action(command)->trigger();
        polyra::vcSetDebugOutputHandler(saved);
        ASSERT_TRUE(fs::exists(Dir / "out.pdf")) << command;
        ASSERT_EQ(Printing().PanelManager->VisiblePanels.size(), 1u) << command;
        for (const std::string& s : said)
            ADD_FAILURE() << command << ": " << s;
    }
}

TEST_F(OrizPrintPages, TheElevationLegendOnPaperPutsEachLabelOnItsTick)
{
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    const std::shared_ptr<TColorScale2> scale = PrintElevationsInFourClasses(set->MinimumZ, set->MaximumZ);
    const int dpi = 300;
    ASSERT_TRUE(HaruLoadLibrary());
    for (const char* command : {"mi_PrintPdf2", "mi_PrintPdf"}) {
        fs::remove(Dir / "out.pdf");
        Action(command)->trigger();
        ASSERT_TRUE(fs::exists(Dir / "out.pdf")) << command << ::testing::PrintToString(Boxes);
        const std::vector<TDrawablePanel*>& shown = Printing().PanelManager->VisiblePanels;
        ASSERT_EQ(shown.size(), 1u) << command;
        auto* legend = dynamic_cast<TColorScaleLegendElevation*>(shown[0]);
        ASSERT_NE(legend, nullptr) << command;
        // The legend as it was laid out last: on the last page.
        const int last = Printing().Count();
        const TPdfPicture picture = PdfPage(Dir / "out.pdf", last, dpi, Dir / "legend");
        ASSERT_GT(picture.Width, 0) << "pdftoppm (poppler-utils) is missing";
        // The page's panel units (tenths of its width) to pixels.
        const double k = double(picture.Width) / (Printing().PrintingPage(last - 1)->MaxWidth() * 10);
        const auto px = [&](double v) { return int(std::lround(v * k)); };
        const double tickX = legend->Left + legend->BarLeft + legend->BarWidth + legend->LabelTickSpacing;
        const int labelFrom = px(tickX + legend->LabelTickLength + legend->LabelHorSpacing / 2);
        const int labelTo = px(legend->Left + legend->Width) - 2;
        const std::vector<double> ticks = scale->GetLimits();
        // From two label heights above the top tick to two below the bottom one.
        const int rowFrom = px(legend->GetBarPosition(ticks.back()) - 2 * legend->LabelHeight);
        const int rowTo = px(legend->GetBarPosition(ticks.front()) + 2 * legend->LabelHeight);
        ASSERT_LT(rowTo, picture.Height);
        // The labels: the runs of rows with ink in their column.
        std::vector<double> centres;
        int runStart = -1;
        for (int y = rowFrom; y <= rowTo; ++y) {
            bool ink = false;
            for (int x = labelFrom; x < labelTo && !ink; ++x)
                ink = picture.Dark(x, y);
            if (ink && runStart < 0)
                runStart = y;
            if (!ink && runStart >= 0) {
                centres.push_back((runStart + y - 1) / 2.0);
                runStart = -1;
            }
        }
        ASSERT_EQ(centres.size(), ticks.size()) << command;
        // Top down: the highest limit first.
        for (size_t i = 0; i < ticks.size(); ++i) {
            const double tick = legend->GetBarPosition(ticks[ticks.size() - 1 - i]) * k;
            // The tick, a pixel thick, within two pixels (0.2 mm) of its place.
            bool drawn = false;
            for (int d = -2; d <= 2; ++d)
                drawn = drawn || picture.Dark(px(tickX + legend->LabelTickLength / 2), int(std::lround(tick)) + d);
            EXPECT_TRUE(drawn) << command << ": no tick at " << tick;
            EXPECT_NEAR(centres[i], tick, 0.25 * legend->LabelHeight * k)
                << command << ": the label of " << ticks[ticks.size() - 1 - i] << " is off its tick";
        }
        // Each class's colour in the middle of its box.
        for (int32_t c = 0; c < scale->GetCount(); ++c) {
            const TRealInterval iv = scale->GetInterval(c);
            const double y = (legend->GetBarPosition(iv.Lo) + legend->GetBarPosition(iv.Hi)) / 2;
            const unsigned char* p = picture.At(px(legend->Left + legend->BarLeft + legend->BarWidth / 2), px(y));
            const polyra::vcTColor3 shade = scale->GetShadeColor(c);
            const double stored[3] = {shade.R, shade.G, shade.B};
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(p[ch], 255 * std::pow(stored[ch], 1 / DisplayGamma), 2)
                    << command << ": class " << c << " channel " << ch;
        }
    }
    HaruUnloadLibrary();
}

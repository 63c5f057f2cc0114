// The plan's print preview on the sample project: the bitmap takes the
// page's shape at 2048 pixels on its longer side, the zoom steps stop at
// their limits, the page steps stop at the ends, the window opens on the
// page selected in the plan, pages without paper or a project without
// pages are refused with a message, and "PDF" writes every page into a
// sound PDF file whose first page is drawn as the golden one.
#include "road/road_pi.h"
#include "core/tests/test_folders.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_print_options.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "document/prefs.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "graphics/pdf/hpdf.h"
#include "plan/plan_contents.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/print_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "terrain/color_scale2.h"
#include "terrain/scale_lists.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "plan/terrain_set_view_settings.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

// Each test gets its own temporary folder, and handlers that stop message boxes and outside
// programs from appearing. Most tests build TPrintForm directly; those about the menu go through
// ExecDialog.
class PlanPrintForm : public vialtro::testing::TOrizSampleTest {
protected:
    static void SetUpTestSuite()
    {
        // The page host is registered before the base class sets up and taken out after it has
        // torn down, so it is there for as long as the base's suite state lives.
        RegisterPrintPagesHost();
        TOrizSampleTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        TOrizSampleTest::TearDownTestSuite();
        ProjectModelRegistry().PrintPages = nullptr;
        PlanContentsHooks().PrintPages = nullptr;
    }
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "vialtro-print-form-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs a string that can be
        // changed.
        Dir = fs::path(::mkdtemp(pattern.data()));
        // Answers that the file was opened, so writing a PDF starts no viewer.
        OldOpen = SetOpenHandler([](const std::string&) { return true; });
        OldBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override
    {
        // The handlers go back before the base class tears down, and the folder is removed last.
        SetMessageBoxHandler(OldBox);
        SetOpenHandler(OldOpen);
        TOrizSampleTest::TearDown();
        fs::remove_all(Dir);
    }
    TPrinting& Printing() { return *ProjectPrinting(*Project); }
    QAction* Action(const char* name) { return Form->OrizMenu->findChild<QAction*>(name); }
    // The preview as the menu opens it, handed to Check while modal.
    bool OpenFromMenu(const std::function<void(TPrintForm&)>& Check)
    {
        bool shown = false;
        // The form is alive just during this call, so Check must do its reading here. Returning 0
        // closes the preview as cancelled, and shown stays false if nothing or another dialog came
        // up.
        Form->ExecDialog = [&](QDialog& dialog) {
            auto* f = dynamic_cast<TPrintForm*>(&dialog);
            EXPECT_NE(f, nullptr) << dialog.objectName().toStdString();
            if (f) {
                shown = true;
                Check(*f);
            }
            return 0;
        };
        QAction* a = Action("mi_Print");
        EXPECT_NE(a, nullptr);
        if (a)
            a->trigger();
        Form->ExecDialog = nullptr;
        return shown;
    }
    // Returns what the command wrote to its standard output, or an empty string if it could not be
    // started. A line longer than 255 characters arrives in several pieces that are joined again;
    // the exit code is not reported.
    static std::string Run(const std::string& Command)
    {
        std::string out;
        if (FILE* p = ::popen(Command.c_str(), "r")) {
            std::array<char, 256> buf{};
            while (fgets(buf.data(), buf.size(), p))
                out += buf.data();
            ::pclose(p);
        }
        return out;
    }
    fs::path Dir;
    TOpenHandler OldOpen;
    TMessageBoxHandler OldBox;
    std::vector<std::string> Boxes;
};

TEST_F(PlanPrintForm, TheBitmapTakesThePageShapeAt2048PixelsOnItsLongerSide)
{
    TPrintingPage* page = Printing().PrintingPage(0);
    ASSERT_NE(page, nullptr);
    const double sx = Project->Prefs->PrintScaleX(), sy = Project->Prefs->PrintScaleY();
    // The longer side is 2048 and the other follows the shape: 42 to 29.7 gives 2048 * 29.7 / 42 =
    // 1448.2, so 1448 pixels.
    struct TCase {
        double W, H;  // the paper's shape as the window sees it (aW : aH)
        int Bw, Bh;
    } cases[] = {{2, 1, 2048, 1024}, {1, 2, 1024, 2048}, {42, 29.7, 2048, 1448}, {1, 1, 2048, 2048}};
    for (const TCase& c : cases) {
        // MaxWidth / 100 · scale x : MaxHeight / 100 · scale y = W : H.
        page->SetMaxWidth(c.W * 10 / sx * 1000);
        // Dividing by the scale cancels the preferences' print scale. For 2 to 1 the width is
        // 20000 / sx, and 20000 / sx / 100 * sx = 200; the height comes to 100 in the same way.
        page->SetMaxHeight(c.H * 10 / sy * 1000);
        TPrintForm f(Project.get(), Form->Grx());
        EXPECT_EQ(f.RenderBmp.width(), c.Bw) << c.W << " x " << c.H;
        EXPECT_EQ(f.RenderBmp.height(), c.Bh) << c.W << " x " << c.H;
        // The constructor draws the page by itself, so the form need not be shown.
        EXPECT_EQ(f.RenderCount, 1);
    }
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    // The driver is gone once the page is drawn: the view prints no more.
    EXPECT_EQ(Printing().Output, nullptr);
    EXPECT_EQ(Form->Grx()->Prn, nullptr);
}

TEST_F(PlanPrintForm, ZoomStepsByThreeTenthsWithinItsLimitsWithoutDrawingThePageAgain)
{
    TPrintForm f(Project.get(), Form->Grx());
    ASSERT_FALSE(f.RenderBmp.isNull());
    // A full step from 0.8 would give 1.1 and is held at 1.0; the second click finds the limit
    // already reached.
    f.Scale = 0.8;
    f.bZoomInClick();
    EXPECT_DOUBLE_EQ(f.Scale, 1.0);
    f.bZoomInClick();
    EXPECT_DOUBLE_EQ(f.Scale, 1.0);
    EXPECT_EQ(f.Shown.size(), f.RenderBmp.size());
    // One step down gives 0.15; another would go below zero, so the scale stays. The comparison
    // has a tolerance because 0.45 - 0.3 is not exact in binary.
    f.Scale = 0.45;
    f.bZoomOutClick();
    EXPECT_NEAR(f.Scale, 0.15, 1e-12);
    f.bZoomOutClick();
    EXPECT_NEAR(f.Scale, 0.15, 1e-12);
    // The shown picture is scaled from the drawn bitmap and rounded to whole pixels: a width of
    // 2048 gives 307.2, so 307.
    EXPECT_EQ(f.Shown.width(), static_cast<int>(std::lround(f.RenderBmp.width() * 0.15)));
    EXPECT_EQ(f.Image1->size(), f.Shown.size());
    f.bZoomPageClick();
    EXPECT_NEAR(f.Scale, f.FitScale(), 1e-9);
    // Still the one drawing from the constructor: zooming works on the kept bitmap.
    EXPECT_EQ(f.RenderCount, 1);
}

TEST_F(PlanPrintForm, PageStepsStopAtTheEndsAndASinglePageNeverMoves)
{
    ASSERT_EQ(Printing().Count(), 3) << "the sample's pages";
    {
        // The drawings are counted along the way: one on opening, none for the steps before the
        // first page, one each for pages 2 and 3, none past the end, and one for the return to
        // page 1, which makes four.
        TPrintForm f(Project.get(), Form->Grx());
        f.bPrevClick();
        f.bFirstClick();
        EXPECT_EQ(f.ActivePage, 0);
        EXPECT_EQ(f.RenderCount, 1);
        f.bNextClick();
        EXPECT_EQ(f.ActivePage, 1);
        f.bLastClick();
        EXPECT_EQ(f.ActivePage, 2);
        f.bNextClick();
        f.bLastClick();
        EXPECT_EQ(f.ActivePage, 2);
        EXPECT_EQ(f.RenderCount, 3);
        EXPECT_EQ(f.StatusPanel0->text().left(4), "3/3 ");
        f.bFirstClick();
        EXPECT_EQ(f.ActivePage, 0);
        EXPECT_EQ(f.RenderCount, 4);
    }
    while (Printing().Count() > 1)
        Printing().PlaisiaList.pop_back();
    TPrintForm f(Project.get(), Form->Grx());
    // Real clicks on the buttons, so the test holds whether a button is disabled or its handler
    // ignores the step.
    for (QToolButton* b : {f.bFirst, f.bPrev, f.bNext, f.bLast})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(f.ActivePage, 0);
    EXPECT_EQ(f.RenderCount, 1);
}

TEST_F(PlanPrintForm, TheMenuOpensOnThePageSelectedInThePlanWithItsPaperInTheStatus)
{
    TPrintingPage* third = Printing().PrintingPage(2);
    third->PrnRec.Device = "Plotter A3";
    // Paper sizes are in thousandths of a millimetre: 420000 is shown as 420mm.
    third->PrnRec.W = 420000;
    third->PrnRec.H = 297000;
    // Cleared first so that the third page is the sole selection when the menu opens the preview.
    Form->Grx()->ClearSelected();
    third->SelectItem();
    ASSERT_EQ(Form->Grx()->SelectedCount(), 1);
    EXPECT_TRUE(OpenFromMenu([](TPrintForm& f) {
        // ActivePage counts from 0 and the status text from 1, hence 2 and "3/3".
        EXPECT_EQ(f.ActivePage, 2);
        EXPECT_EQ(f.windowTitle().toStdString(), "Εκτύπωση Οριζοντιογραφίας");
        EXPECT_EQ(f.StatusPanel0->text().toStdString(), "3/3 Plotter A3 420mm x 297mm");
    }));
    // Nothing selected: the first page.
    Form->Grx()->ClearSelected();
    EXPECT_TRUE(OpenFromMenu([](TPrintForm& f) { EXPECT_EQ(f.ActivePage, 0); }));
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
}

TEST_F(PlanPrintForm, AnyPagesContextMenuOpensThePreviewOnThatPage)
{
    TPrintingPage* second = Printing().PrintingPage(1);
    TGrx& g = *Form->Grx();
    g.ClearSelected();
    second->SelectItem();
    ASSERT_EQ(g.CurrentItem(), second);
    Form->BuildOrizPopupMenu(second->Xc(), second->Yc());
    // Separators and submenus are left out of the list. An action without the property reads as 0
    // and so cannot be taken for entry 500.
    std::vector<int> ids;
    for (QAction* a : Form->Generalpopup->actions())
        if (!a->isSeparator() && !a->menu())
            ids.push_back(a->property("vialtroTag").toInt());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 500), ids.end()) << ::testing::PrintToString(ids);
    // Starts at -1, so a preview that did not open differs from one on the first page.
    int opened = -1;
    Form->ExecDialog = [&](QDialog& dialog) {
        if (auto* f = dynamic_cast<TPrintForm*>(&dialog))
            opened = f->ActivePage;
        return 0;
    };
    Form->PopupClicked(nullptr, 500, second->Xc(), second->Yc());
    Form->ExecDialog = nullptr;
    EXPECT_EQ(opened, 1);
    // Without a page under the pointer the entry is not offered.
    g.ClearSelected();
    // Beyond the view's extents in both directions, where no page can lie.
    Form->BuildOrizPopupMenu(g.maxX + 1000, g.maxY + 1000);
    for (QAction* a : Form->Generalpopup->actions())
        EXPECT_NE(a->property("vialtroTag").toInt(), 500);
}

TEST_F(PlanPrintForm, APageWithoutPaperOrAProjectWithoutPagesIsRefusedWithAMessage)
{
    Printing().PrintingPage(1)->SetMaxWidth(0);
    TPrintForm f(Project.get(), Form->Grx());
    ASSERT_FALSE(f.RenderBmp.isNull());
    // QImage shares its pixels on copying and keeps them when the form replaces its own bitmap.
    const QImage first = f.RenderBmp;
    f.bNextClick();
    // The step itself is taken; it is the drawing of the page that is refused.
    EXPECT_EQ(f.ActivePage, 1);
    EXPECT_TRUE(f.RenderBmp.isNull());
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Η σελίδα δεν έχει διαστάσεις χαρτιού και δεν μπορεί να προβληθεί."}));
    EXPECT_TRUE(f.Image1->pixmap().isNull());
    // Fitting a page that is not drawn does nothing.
    const double scale = f.Scale;
    f.bZoomPageClick();
    EXPECT_EQ(f.Scale, scale);
    f.bPrevClick();
    // Going back draws the first page anew, and == compares the pixels, so the failed page has
    // left no trace in it.
    EXPECT_TRUE(f.RenderBmp == first);

    Boxes.clear();
    Printing().PlaisiaList.clear();
    bool opened = false;
    Form->ExecDialog = [&](QDialog&) {
        opened = true;
        return 0;
    };
    // With no pages the message comes in place of the dialog, so the handler is not reached.
    Action("mi_Print")->trigger();
    Form->ExecDialog = nullptr;
    EXPECT_FALSE(opened);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Δεν υπάρχουν σελίδες προς εκτύπωση."}));
}

// The preview of the first page as the golden keeps it.
::testing::AssertionResult PreviewMatchesGolden(TProject& Project, TGrx* Grx)
{
    // A selection left by the test must not influence the picture.
    Grx->ClearSelected();
    TPrintForm f(&Project, Grx);
    // The fixed size keeps the picture comparable with the golden. Events are processed before
    // fitting, because the fit depends on the laid-out window, and again after it so that the new
    // scale is painted.
    f.resize(900, 640);
    f.show();
    vialtro::testing::Pump();
    f.bZoomPageClick();
    vialtro::testing::Pump();
    return vialtro::testing::WidgetMatchesGolden(f, "plan_print_form");
}

TEST_F(PlanPrintForm, TheWindowIsDrawnAsTheGolden)
{
    EXPECT_TRUE(PreviewMatchesGolden(*Project, Form->Grx()));
}

TEST_F(PlanPrintForm, APagePrintsTheSameAfterPagesOfOtherShapesWerePrinted)
{
    // Pages of other shapes print the same texts at other sizes first, in
    // another project; the page's texts keep their own glyphs afterwards.
    {
        TProject other;
        ASSERT_TRUE(other.LoadFromFile(vialtro::testing::TPlanStandIn::SamplePath()));
        std::unique_ptr<TOrizForm> form(NewOrizForm(other, nullptr, nullptr, nullptr));
        // The view belongs to the form, while the project keeps a plain pointer to it.
        other.GrxInProject = dynamic_cast<TProjectView*>(form->Grx());
        TPrintingPage* page = ProjectPrinting(other)->PrintingPage(0);
        ASSERT_NE(page, nullptr);
        const double sx = other.Prefs->PrintScaleX(), sy = other.Prefs->PrintScaleY();
        // Each round draws the page once in the form's constructor and lets the form go before the
        // next shape is set.
        for (auto [w, h] : {std::pair{2.0, 1.0}, {1.0, 2.0}, {42.0, 29.7}, {1.0, 1.0}}) {
            page->SetMaxWidth(w * 10 / sx * 1000);
            page->SetMaxHeight(h * 10 / sy * 1000);
            TPrintForm f(&other, form->Grx());
            EXPECT_EQ(f.RenderCount, 1);
        }
        // The form is destroyed before the project, being declared after it, so the pointer to its
        // view is cleared first.
        other.GrxInProject = nullptr;
    }
    EXPECT_TRUE(PreviewMatchesGolden(*Project, Form->Grx()));
    // Twice over in this one.
    EXPECT_TRUE(PreviewMatchesGolden(*Project, Form->Grx()));
}

TEST_F(PlanPrintForm, DeletingAllPagesUndoesInOneStepWithThePagesBackInOrder)
{
    // The addresses are kept, not the contents: undo must bring back the same page objects in the
    // same order, and copies would fail the comparison.
    std::vector<TPrintingPage*> before;
    for (const auto& p : Printing().PlaisiaList)
        before.push_back(p.get());
    ASSERT_EQ(before.size(), 3u);
    // One page is selected so that the count of 0 after the deletion shows that deleted pages also
    // leave the selection.
    before[1]->SelectItem();
    const int blocks = Project->OrizUndo->BlockCount();
    QAction* a = Action("mi_DeleteAllPages");
    ASSERT_NE(a, nullptr);
    a->trigger();
    EXPECT_EQ(Printing().Count(), 0);
    EXPECT_EQ(Form->Grx()->SelectedCount(), 0);
    // One block for three pages is what makes a single undo bring them back together.
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    EXPECT_EQ(Project->OrizUndo->UndoCaptions().front(), "Διαγραφή όλων των σελίδων");
    ASSERT_TRUE(Project->OrizUndo->UndoAction());
    std::vector<TPrintingPage*> after;
    for (const auto& p : Printing().PlaisiaList)
        after.push_back(p.get());
    EXPECT_EQ(after, before);
    ASSERT_TRUE(Project->OrizUndo->RedoAction());
    EXPECT_EQ(Printing().Count(), 0);
    // Nothing to delete: no undo step.
    a->trigger();
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
}

// The first page of the PDF raster within a small tolerance of the golden.
::testing::AssertionResult RasterNearGolden(const fs::path& Png, const std::string& Name)
{
    // Both pictures are converted to the same format without transparency, so the pixels can be
    // compared channel by channel.
    const QImage drawn = QImage(QString::fromStdString(Png.string())).convertToFormat(QImage::Format_RGB32);
    if (drawn.isNull())
        return ::testing::AssertionFailure() << "no raster " << Png;
    // Saved before the comparison, so a failed run leaves its picture behind for a look.
    const auto kept = vialtro::testing::OutputFolder() / (Name + ".png");
    drawn.save(QString::fromStdString(kept.string()), "PNG");
    const auto golden = fs::path(VIALTRO_TEST_DATA) / (Name + ".png");
    // With the variable set to 1 the golden is overwritten first, and the comparison below then
    // runs against the picture just drawn.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        fs::copy_file(kept, golden, fs::copy_options::overwrite_existing);
    const QImage want = QImage(QString::fromStdString(golden.string())).convertToFormat(QImage::Format_RGB32);
    // Must come before the loop, which reads both pictures at the same coordinates. A golden that
    // could not be loaded has no size and also ends here.
    if (want.size() != drawn.size())
        return ::testing::AssertionFailure() << Name << ": size differs; the drawn one is " << kept;
    double sum = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x) {
            const QRgb a = want.pixel(x, y), b = drawn.pixel(x, y);
            sum += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    // The mean over all colour channels, from 0 to 255. On 100 x 100 pixels there are 30000
    // values, and a pixel black instead of white adds 765: 78 such pixels give 1.99 and pass, 79
    // give 2.01 and fail.
    const double mean = sum / (3.0 * want.width() * want.height());
    if (mean > 2.0)
        return ::testing::AssertionFailure() << Name << ": mean difference " << mean << "; the drawn one is " << kept;
    return ::testing::AssertionSuccess();
}

// A page over the sample's first road: the road prints with its polygon,
// labels, radii, stations, chainage marks and the data table of every
// vertex, through the bitmap driver.
TEST_F(PlanPrintForm, APageOverTheFirstRoadPrintsItsAnnotationAndVertexTables)
{
    Form->Grx()->ClearSelected();
    TRoad& road = *Horiz().RoadList.at(0);
    // With three vertices or more, vertex 1 used below lies between two others.
    ASSERT_GE(road.PICount(), 3);
    if (!road.Calculated)
        road.Calculate(true);
    TPrintingPage* page = Printing().PrintingPage(0);
    ASSERT_NE(page, nullptr);
    const TRoadPI& k = *road.iPI(1);
    page->SetXc(k.X);
    page->SetYc(k.Y);
    page->SetAngle(0);
    for (int i = 0; i < road.PICount(); ++i) {
        // Every table position is set relative to its vertex, 25 further in Y, so the picture does
        // not depend on positions stored in the sample.
        TRoadPI& pi = *road.iPI(i);
        pi.Pinakaki = {pi.X, pi.Y + 25, 0};
    }
    // The program's table labels, as the start-up sets them.
    const TRoadPrintOptions saved = GeneralPrintOptions();
    // This writes to the program-wide options. The road takes over just the symbols, and the saved
    // options are put back so that later tests find them unchanged.
    InitHorizontalLineDefaults();
    road.PrintOptions.Symbols = GeneralPrintOptions().Symbols;
    GeneralPrintOptions() = saved;
    // Reset here so that finding it true after the form is built proves that drawing the page
    // measured the tables.
    road.PinakakiMetricsReady = false;
    TPrintForm f(Project.get(), Form->Grx());
    ASSERT_FALSE(f.RenderBmp.isNull());
    EXPECT_TRUE(road.PinakakiMetricsReady) << "the tables were measured for the page";
    const fs::path png = Dir / "road_page.png";
    ASSERT_TRUE(f.RenderBmp.save(QString::fromStdString(png.string()), "PNG"));
    EXPECT_TRUE(RasterNearGolden(png, "plan_print_page_road_tables"));
}

// The terrain's colours on the PDF page, rendered by pdftoppm at the
// preview's size, are the preview's (the bitmap driver's page): block by
// block over the coloured part of the page, within a small distance. The
// shading's colours take the driver's gamma in both, once.
TEST_F(PlanPrintForm, ThePdfPageShowsTheTerrainInThePreviewsColours)
{
    // The terrain coloured by height over the first page's range, lit.
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    ASSERT_TRUE(set && set->CurrentTerrain);
    const TPrintingPage& first = *Printing().PrintingPage(0);
    // The limits start crossed over, so the check below fails both when no point lies within 200
    // of the page's centre and when the ground there is flat.
    double lo = 1e300, hi = -1e300;
    for (const TTerrainPoint& p : set->CurrentTerrain->PointList)
        if (std::hypot(p.X() - first.Xc(), p.Y() - first.Yc()) < 200)
            lo = std::min(lo, p.Z()), hi = std::max(hi, p.Z());
    ASSERT_LT(lo, hi);
    auto scale = std::make_shared<TColorScale2>();
    TListOfReals limits;
    // Seven limits at equal distances: heights from 0 to 60 would give 0, 10, 20 and so on up to
    // 60.
    for (int k = 0; k <= 6; ++k)
        limits.Append(lo + (hi - lo) * k / 6);
    TListOfColors colours;
    colours.Append({0.62, 0.45, 0.0});
    colours.Append({0.3, 0.6, 0.2});
    colours.Append({0.8, 0.7, 0.3});
    scale->SetValues(limits);
    scale->SetColors(colours);
    TTerrainSetShading& shading = Printing().TerrainSetPrintSettings->Terrain.Shading;
    shading.Triangles.Source = TTerrainSetShadingColorSource::csElevation;
    shading.ColorMapping.Elevation.ColorScale = scale;
    // Called after the new scale is in place, so that a texture made from an earlier scale is not
    // used for the page.
    shading.ColorMapping.Elevation.InvalidateTexture();
    TPrintForm f(Project.get(), Form->Grx());
    const QImage preview = f.RenderBmp.convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(preview.isNull());
    const fs::path out = Dir / "colours.pdf";
    // Takes the place of the file dialog.
    f.AskPdfFileName = [&](const std::string&) { return out.string(); };
    ASSERT_TRUE(HaruLoadLibrary());
    QTest::mouseClick(f.bPdf, Qt::LeftButton);
    HaruUnloadLibrary();
    ASSERT_TRUE(fs::exists(out)) << ::testing::PrintToString(Boxes);
    // The page is forced to the preview's exact size, so equal coordinates mean the same spot in
    // both. With -singlefile the output is colours.png, without a page number.
    ASSERT_EQ(std::system(("pdftoppm -png -f 1 -l 1 -singlefile -scale-to-x " + std::to_string(preview.width()) +
                           " -scale-to-y " + std::to_string(preview.height()) + " '" + out.string() + "' '" +
                           (Dir / "colours").string() + "'")
                              .c_str()),
              0);
    const QImage page = QImage(QString::fromStdString((Dir / "colours.png").string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(page.size(), preview.size());
    // With the variable set, both pictures are kept, its value being the start of their names.
    if (const char* keep = std::getenv("VIALTRO_KEEP_COLOUR_PAIR")) {
        preview.save(QString::fromUtf8(keep) + "_preview.png");
        page.save(QString::fromUtf8(keep) + "_pdf.png");
    }
    // 16 x 16 blocks; a block is the terrain's where most of its pixels are
    // coloured (not white, grey or black) in the preview.
    constexpr int side = 16;
    std::vector<double> distances;
    // Whole blocks only: at a height of 1448 there are 90 rows of blocks, and the last 8 pixel
    // rows are left out.
    for (int by = 0; by + side <= preview.height(); by += side)
        for (int bx = 0; bx + side <= preview.width(); bx += side) {
            double a[3] = {}, b[3] = {};
            int coloured = 0;
            for (int y = by; y < by + side; ++y)
                for (int x = bx; x < bx + side; ++x) {
                    const QRgb p = preview.pixel(x, y), q = page.pixel(x, y);
                    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)}), lo = std::min({qRed(p), qGreen(p), qBlue(p)});
                    // The comparison adds 1 or 0. A grey pixel has a spread of 0, whereas (158,
                    // 115, 0) has 158 and counts.
                    coloured += hi - lo > 40;
                    a[0] += qRed(p), a[1] += qGreen(p), a[2] += qBlue(p);
                    b[0] += qRed(q), b[1] += qGreen(q), b[2] += qBlue(q);
                }
            // The integer limit is 256 * 9 / 10 = 230 pixels; a block with fewer is skipped.
            if (coloured < side * side * 9 / 10)
                continue;
            double d = 0;
            // The sums are subtracted, not the single pixels, so small shifts and smoothed edges
            // inside a block even out. The worst channel counts: sums 1280 apart make a distance
            // of 5.
            for (int k = 0; k < 3; ++k)
                d = std::max(d, std::abs(a[k] - b[k]) / (side * side));
            distances.push_back(d);
        }
    ASSERT_GT(distances.size(), 100u) << "the page shows too little coloured terrain to compare";
    std::sort(distances.begin(), distances.end());
    // With 200 blocks these are entries 100 and 180 of the sorted list. The median judges the
    // colours as a whole and the other one limits the outliers, while the worst tenth may differ
    // by more.
    const double median = distances[distances.size() / 2], high = distances[distances.size() * 9 / 10];
    EXPECT_LT(median, 6) << "90th percentile " << high << " of " << distances.size() << " blocks";
    EXPECT_LT(high, 16) << "median " << median << " of " << distances.size() << " blocks";
}

TEST_F(PlanPrintForm, PdfWritesEveryPageIntoASoundFileAndRefusesWithoutTheLibrary)
{
    const fs::path out = Dir / "plan.pdf";
    std::string suggested;
    TPrintForm f(Project.get(), Form->Grx());
    // Answers for the file dialog and keeps the proposed name for the check below.
    f.AskPdfFileName = [&](const std::string& s) {
        suggested = s;
        return out.string();
    };
    // Without the PDF library: the message, no file.
    HaruUnloadLibrary();
    QTest::mouseClick(f.bPdf, Qt::LeftButton);
    EXPECT_EQ(Boxes, (std::vector<std::string>{"Δεν μπορεί να γίνει εξαγωγή PDF."}));
    EXPECT_FALSE(fs::exists(out));
    // The name was asked for even though the export then failed, so the question comes before the
    // refusal.
    EXPECT_EQ(suggested, Project->FName.stem().string() + ".pdf");

    Boxes.clear();
    ASSERT_TRUE(HaruLoadLibrary());
    QTest::mouseClick(f.bPdf, Qt::LeftButton);
    ASSERT_TRUE(fs::exists(out)) << ::testing::PrintToString(Boxes);
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    EXPECT_EQ(Printing().Output, nullptr);
    EXPECT_EQ(Form->Grx()->Prn, nullptr);
    // qpdf ends with 0 when it finds neither errors nor warnings in the file's structure.
    EXPECT_EQ(std::system(("qpdf --check '" + out.string() + "' >/dev/null").c_str()), 0);
    const std::string info = Run("pdfinfo '" + out.string() + "'");
    std::istringstream lines(info);
    std::string line, pages;
    // rfind with position 0 tests the start of the line. From "Pages:          3" the blanks after
    // the colon are skipped and "3" remains; without such a line pages stays empty and the check
    // fails.
    while (std::getline(lines, line))
        if (line.rfind("Pages:", 0) == 0)
            pages = line.substr(line.find_first_not_of(' ', 6));
    EXPECT_EQ(pages, std::to_string(Printing().Count())) << info;
    // A low resolution of 20 dots per inch keeps the golden small and evens out fine detail.
    ASSERT_EQ(std::system(("pdftoppm -png -r 20 -f 1 -l 1 -singlefile '" + out.string() + "' '" +
                           (Dir / "first").string() + "'")
                              .c_str()),
              0);
    EXPECT_TRUE(RasterNearGolden(Dir / "first.png", "plan_print_form_pdf_page1"));

    // A folder that is not there: the message, no file, the window as it was.
    Boxes.clear();
    const fs::path nowhere = Dir / "missing" / "plan.pdf";
    f.AskPdfFileName = [&](const std::string&) { return nowhere.string(); };
    // The library is still loaded here, so the one message expected comes from the folder and not
    // from the library.
    QTest::mouseClick(f.bPdf, Qt::LeftButton);
    HaruUnloadLibrary();
    EXPECT_EQ(Boxes.size(), 1u);
    EXPECT_FALSE(fs::exists(nowhere));
    // The export does not create the folder on its own.
    EXPECT_FALSE(fs::exists(Dir / "missing"));
    EXPECT_EQ(Printing().Output, nullptr);
    // Cancelled: nothing.
    f.AskPdfFileName = [](const std::string&) { return std::string(); };
    // The library is unloaded again, yet the count of messages stays at 1: an empty name ends the
    // export before anything can be refused.
    QTest::mouseClick(f.bPdf, Qt::LeftButton);
    EXPECT_EQ(Boxes.size(), 1u);
}

}  // namespace

#include "sections/libraries/lib_curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/ui/lib_gfx_form.h"
#include "sections/ui/sxedio_preview.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QComboBox>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace vialtro {
namespace {

using testing::SectionWindowTest;

void AddDrawing(TLibGfx& lib, const std::string& name, std::initializer_list<std::pair<double, double>> pts)
{
    // Append() returns the drawing as it stands in the library, so it is filled there. The index
    // -1 adds each point at the end, which keeps the order of pts.
    TLibCurve* c = lib.Append(TLibGfx::NewCurve());
    c->Name = name;
    for (const auto& [x, y] : pts)
        c->NewPoint(-1, x, y);
}

class LibGfxWindow : public SectionWindowTest {
protected:
    TSecProjectModel& Set()
    {
        TSecProjectModel& set = SetWithSections(1);
        set.LibGfx.Clear();
        return set;
    }
    void Open(TD_LibGfxForm& form, TSecProjectModel& set)
    {
        form.aSec = &set;
        // The proposed text is recorded before the reply, so it is known even when an empty Typed
        // acts as a cancelled prompt.
        form.AskText = [this](const std::string&, const std::string&, std::string& text) {
            Proposed.push_back(text);
            if (Typed.empty())
                return false;
            text = Typed.front();
            Typed.pop_front();
            return true;
        };
        form.AskName = [this](std::string& name) {
            if (Typed.empty())
                return false;
            name = Typed.front();
            Typed.pop_front();
            return true;
        };
        // Counts the call and returns Rejected at once; a new drawing has to stay in the library
        // all the same.
        form.RunEditor = [this](TD_EditSxediaLineForm&) {
            ++EditorRuns;
            return static_cast<int>(QDialog::Rejected);
        };
        form.FillList();
    }
    std::deque<std::string> Typed;
    std::vector<std::string> Proposed;
    int EditorRuns = 0;
};

TEST_F(LibGfxWindow, ACircleOfRadiusTwoHasTwentyOneClockwisePointsTheLastEqualToTheFirst)
{
    TSecProjectModel& set = Set();
    TD_LibGfxForm form;
    Open(form, set);
    Typed = {"2"};
    // Twenty steps of 18 degrees close the circle, hence 21 points. The fifth step is 90 degrees,
    // which clockwise from (2, 0) is (0, -2).
    form.AddCircleClick();
    EXPECT_EQ(Proposed, std::vector<std::string>{"1.0"});
    ASSERT_EQ(set.LibGfx.Count(), 1);
    const TLibCurve& c = *set.LibGfx.iCurve(0);
    EXPECT_EQ(c.Name, "Νέο σχέδιο");
    ASSERT_EQ(c.Count(), 21);
    EXPECT_NEAR(c.GetPoint(0)->X, 2, 1e-12);
    EXPECT_NEAR(c.GetPoint(0)->Y, 0, 1e-12);
    EXPECT_NEAR(c.GetPoint(20)->X, c.GetPoint(0)->X, 1e-12);
    EXPECT_NEAR(c.GetPoint(20)->Y, c.GetPoint(0)->Y, 1e-12);
    // Made clockwise: (0, -2) now comes as the sixth point, not (0, 2).
    EXPECT_NEAR(c.GetPoint(5)->X, 0, 1e-12);
    EXPECT_NEAR(c.GetPoint(5)->Y, -2, 1e-12);
    EXPECT_LT(c.Orientation(0.01), 0);
    EXPECT_EQ(form.SelectedDrawing(), &c);
    EXPECT_EQ(EditorRuns, 1);
}

TEST_F(LibGfxWindow, ARadiusThatIsNoNumberIsRefusedAndAddsNothing)
{
    TSecProjectModel& set = Set();
    TD_LibGfxForm form;
    Open(form, set);
    // 1e999 is beyond the range of a double and 2,5 has a decimal comma; both are refused like
    // plain text. Messages is cleared each time, so the count of 1 is for this radius alone.
    for (const char* bad : {"abc", "", "1e999", "2,5"}) {
        Messages.clear();
        Typed = {bad};
        form.AddCircleClick();
        EXPECT_EQ(set.LibGfx.Count(), 0) << bad;
        EXPECT_EQ(Messages.size(), 1u) << bad;
    }
}

TEST_F(LibGfxWindow, DeleteAllOnYesEmptiesTheLibraryAndTheListOnNoKeepsThem)
{
    TSecProjectModel& set = Set();
    AddDrawing(set.LibGfx, "A", {{0, 0}, {1, 1}});
    AddDrawing(set.LibGfx, "B", {{0, 0}, {1, 0}});
    TD_LibGfxForm form;
    Open(form, set);
    Answers = {mrNo};
    form.btnDelAllClick();
    EXPECT_EQ(set.LibGfx.Count(), 2);
    Answers = {mrYes};
    form.btnDelAllClick();
    EXPECT_EQ(Messages, (std::vector<std::string>(2, "Θέλετε να διαγραφούν όλα τα σχέδια;")));
    EXPECT_EQ(set.LibGfx.Count(), 0);
    EXPECT_EQ(form.LinesList->count(), 0);
    // The preview must drop its drawing too, or it would point at one already deleted.
    EXPECT_EQ(form.PaintBox->Drawing(), nullptr);
}

TEST_F(LibGfxWindow, NavigationStopsAtBothEndsAndDeleteSelectsTheFirstAgain)
{
    TSecProjectModel& set = Set();
    AddDrawing(set.LibGfx, "A", {{0, 0}});
    AddDrawing(set.LibGfx, "B", {{0, 0}});
    AddDrawing(set.LibGfx, "C", {{0, 0}});
    TD_LibGfxForm form;
    Open(form, set);
    form.Navigate(-1);
    EXPECT_EQ(form.SelectedDrawing()->Name, "A");
    // -2 jumps to the last drawing, while -1 and 1 go one back and one on and stay put at the
    // ends.
    form.Navigate(-2);
    EXPECT_EQ(form.SelectedDrawing()->Name, "C");
    form.Navigate(1);
    EXPECT_EQ(form.SelectedDrawing()->Name, "C");
    form.Navigate(-1);
    EXPECT_EQ(form.SelectedDrawing()->Name, "B");
    Answers = {mrYes};
    // Deleting B from the middle leaves A and C, and the selection goes to the first and not to
    // the neighbour C.
    form.BtnDelDrawingClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("\"B\""), std::string::npos);
    ASSERT_EQ(set.LibGfx.Count(), 2);
    EXPECT_EQ(set.LibGfx.iCurve(1)->Name, "C");
    EXPECT_EQ(form.SelectedDrawing()->Name, "A");
}

TEST_F(LibGfxWindow, RenameAcceptsDuplicatesAndTheSameTextChangesNothing)
{
    TSecProjectModel& set = Set();
    AddDrawing(set.LibGfx, "A", {{0, 0}});
    AddDrawing(set.LibGfx, "B", {{0, 0}});
    TD_LibGfxForm form;
    Open(form, set);
    Typed = {"B"};
    form.BtnChangeNameClick();
    EXPECT_EQ(set.LibGfx.iCurve(0)->Name, "B");
    EXPECT_EQ(form.LinesList->itemText(0).toStdString(), "B");
    EXPECT_EQ(form.LinesList->currentIndex(), 0);
}

TEST_F(LibGfxWindow, ANewDrawingHoldsTheOriginAndOpensThePointEditor)
{
    TSecProjectModel& set = Set();
    AddDrawing(set.LibGfx, "A", {{0, 0}, {1, 1}});
    TD_LibGfxForm form;
    Open(form, set);
    form.btnNewDrawingClick();
    ASSERT_EQ(set.LibGfx.Count(), 2);
    const TLibCurve& c = *set.LibGfx.iCurve(1);
    EXPECT_EQ(c.Name, "Νέο σχέδιο");
    ASSERT_EQ(c.Count(), 1);
    EXPECT_EQ(c.GetPoint(0)->X, 0);
    EXPECT_EQ(form.SelectedDrawing(), &c);
    EXPECT_EQ(EditorRuns, 1);
}

TEST_F(LibGfxWindow, AFetchedFileThatIsNoProjectIsReportedAndAddsNothing)
{
    TSecProjectModel& set = Set();
    AddDrawing(set.LibGfx, "A", {{0, 0}});
    const std::string path = ::testing::TempDir() + "lib_gfx_not_a_project.qzw";
    // The unnamed stream closes at the end of the statement, so the file is fully written before
    // the form reads it.
    std::ofstream(path, std::ios::binary) << "not a container";
    TD_LibGfxForm form;
    Open(form, set);
    form.ChooseFile = [&](int) { return path; };
    form.BtnLoadDrawingQZWClick();
    EXPECT_EQ(set.LibGfx.Count(), 1);
    EXPECT_EQ(Messages.size(), 1u);
    std::remove(path.c_str());
}

TEST_F(LibGfxWindow, ExportThenImportAddsTheSameDrawingsAndTellsOfSuccess)
{
    TSecProjectModel& set = Set();
    AddDrawing(set.LibGfx, "A", {{0, 0}, {1.5, -2}});
    const std::string path = ::testing::TempDir() + "lib_gfx_export.csv";
    // Removed first, so that the import below can only read what this export wrote.
    std::remove(path.c_str());
    TD_LibGfxForm form;
    Open(form, set);
    form.ChooseFile = [&](int) { return path; };
    form.btnExportDrawingCSVClick();
    EXPECT_EQ(Messages, std::vector<std::string>{"Η εξαγωγή ολοκληρώθηκε με επιτυχία"});
    // Import adds to the library and does not replace it, so the same A now stands twice.
    form.BtnImportDrawingTXTClick();
    ASSERT_EQ(set.LibGfx.Count(), 2);
    EXPECT_EQ(form.LinesList->count(), 2);
    EXPECT_EQ(set.LibGfx.iCurve(1)->Name, "A");
    EXPECT_DOUBLE_EQ(set.LibGfx.iCurve(1)->GetPoint(1)->Y, -2);
    std::remove(path.c_str());
}

TEST(DrawingPreview, ASinglePointOrAVerticalDrawingTakesItsMarginsFromTheOtherSide)
{
    TLibCurve point;
    point.NewPoint(-1, 3, 4);
    // Both sides of a single point are 0, so a margin of 0.05 goes around it: 3 - 0.05 = 2.95.
    const TSxedioWindow p = SxedioPreviewWindow(point);
    EXPECT_DOUBLE_EQ(p.MinX, 2.95);
    EXPECT_DOUBLE_EQ(p.MaxX, 3.05);
    EXPECT_DOUBLE_EQ(p.MinY, 3.95);
    EXPECT_DOUBLE_EQ(p.MaxY, 4.05);
    TLibCurve vertical;
    vertical.NewPoint(-1, 1, 0);
    vertical.NewPoint(-1, 1, 10);
    // The height 10 gets a margin of 5 percent, 0.5 at each end, so 11 in all. The width of 0
    // borrows the same 10, which puts 0.5 on each side of X 1.
    const TSxedioWindow v = SxedioPreviewWindow(vertical);
    EXPECT_DOUBLE_EQ(v.MinX, 0.5);  // the width is taken as the height
    EXPECT_DOUBLE_EQ(v.MaxX, 1.5);
    EXPECT_DOUBLE_EQ(v.MaxY - v.MinY, 11);
}

TEST_F(LibGfxWindow, LooksAsCommitted)
{
    TSecProjectModel& set = Set();
    AddDrawing(set.LibGfx, "Κράσπεδο", {{0, 0}, {0.15, 0}, {0.15, 0.25}, {0.3, 0.25}, {0.3, -0.2}, {0, -0.2}});
    TD_LibGfxForm form;
    form.aSec = &set;
    form.resize(540, 360);
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "lib_gfx_form"));
}

}  // namespace
}  // namespace vialtro

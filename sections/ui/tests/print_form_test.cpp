// The print preview of the cross-section print: what it shows of a page,
// its zoom and navigation, when it does not appear, and its picture.
#include "sections/ui/print_form.h"

#include "core/global_texts.h"
#include "graphics/graphics_start.h"
#include "graphics/line_type.h"
#include "sec_window_fixture.h"
#include "sections/print/section_print_job.h"
#include "sections/section_index.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QStatusBar>
#include <QStyleFactory>
#include <QToolButton>

namespace vialtro {
namespace {

class PrintPreview : public testing::SectionWindowTest {
protected:
    static void SetUpTestSuite()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        SetGlobalTexts();
    }
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        CreateLineTypes();
    }
    void TearDown() override
    {
        FreeLineTypes();
        SectionWindowTest::TearDown();
    }
    void Mark(TSecProjectModel& set, std::initializer_list<const char*> names)
    {
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            set.SecIndex[i]->Checked = false;
            for (const char* n : names)
                if (set.SecIndex[i]->Name == n)
                    set.SecIndex[i]->Checked = true;
        }
    }
};

TEST_F(PrintPreview, APortraitPageRendersAt1448By2048AndTheStatusNamesTheSections)
{
    TSecProjectModel& set = SetWithSections(3);
    Mark(set, {"Δ1", "Δ3"});
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 210000, 297000, "HP", "A4", false);
    ASSERT_TRUE(form.OkToShow);
    EXPECT_EQ(form.RenderBmp.width(), 1448);
    EXPECT_EQ(form.RenderBmp.height(), 2048);
    const std::string status = form.StatusBar1->currentMessage().toStdString();
    EXPECT_EQ(status.rfind("Σελίδα 1/1 Εκτυπωτής : HP Σελ.Εκτύπωσης : A4 Κατακόρυφα", 0), 0u) << status;
    const std::string tail = "Διατομές:  Δ1, Δ3";
    ASSERT_GE(status.size(), tail.size());
    EXPECT_EQ(status.substr(status.size() - tail.size()), tail);
    // One page: the navigation changes nothing.
    form.Next();
    form.Last();
    form.Prev();
    EXPECT_EQ(form.ActivePage, 0);
    // The DXF mode's status holds only the counter and the sections.
    TD_PrintForm dxf(&Project, &set, nullptr, false, nullptr, 1, 297000, 210000);
    ASSERT_TRUE(dxf.OkToShow);
    EXPECT_EQ(dxf.StatusBar1->currentMessage().toStdString().find("Εκτυπωτής"), std::string::npos);
    EXPECT_FALSE(dxf.bPrint->isVisibleTo(&dxf));
    EXPECT_TRUE(dxf.bDxf->isVisibleTo(&dxf));
}

TEST_F(PrintPreview, ZoomStepsByThreeTenthsWithinItsLimits)
{
    TSecProjectModel& set = SetWithSections(1);
    Mark(set, {"Δ1"});
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 297000, 210000);
    ASSERT_TRUE(form.OkToShow);
    EXPECT_EQ(form.RenderBmp.width(), 2048);
    EXPECT_EQ(form.RenderBmp.height(), 1448);
    const std::pair<double, double> in[] = {{0.85, 1}, {1, 1}};
    for (const auto& [from, to] : in) {
        form.Scale = from;
        form.ZoomIn();
        EXPECT_DOUBLE_EQ(form.Scale, to) << from;
    }
    const std::pair<double, double> out[] = {{0.5, 0.2}, {0.35, 0.35}};
    for (const auto& [from, to] : out) {
        form.Scale = from;
        form.ZoomOut();
        EXPECT_NEAR(form.Scale, to, 1e-12) << from;
    }
    // The shown image follows the zoom.
    form.Scale = 0.25;
    form.ShowScaledPage();
    EXPECT_EQ(form.Image1->width(), 512);
}

TEST_F(PrintPreview, NothingMarkedShowsNothingAndASectionThatDoesNotFitSaysSo)
{
    TSecProjectModel& set = SetWithSections(2);
    Mark(set, {});
    {
        TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0);
        EXPECT_FALSE(form.OkToShow);
    }
    EXPECT_TRUE(Messages.empty());
    Mark(set, {"Δ1"});
    set.PrintPrefs.ScaleEnabled = {false, false, false, false, false};
    {
        TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0);
        EXPECT_FALSE(form.OkToShow);
    }
    EXPECT_EQ(Messages, (std::vector<std::string>{"Η επιλεγμένη διατομή δεν χωρά στη σελίδα."}));
    Mark(set, {"Δ1", "Δ2"});
    {
        TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0);
        EXPECT_FALSE(form.OkToShow);
    }
    EXPECT_EQ(Messages.back(), "Οι επιλεγμένες διατομές δεν χωρούν στη σελίδα.");
    // No printer: no paper size, no page, and the missing printer said.
    set.PrintPrefs.ScaleEnabled = {false, true, true, false, false};
    {
        TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 0, 0);
        EXPECT_FALSE(form.OkToShow);
    }
    EXPECT_EQ(Messages.back(), "Δεν βρέθηκε εκτυπωτής.");
}

TEST_F(PrintPreview, ThePreviewLooksAsCommitted)
{
    TSecProjectModel& set = SetWithSections(3);
    Mark(set, {"Δ1", "Δ2", "Δ3"});
    TD_PrintForm form(&Project, &set, nullptr, false, nullptr, 0, 297000, 210000, "Printer", "A4", true);
    ASSERT_TRUE(form.OkToShow);
    form.resize(760, 600);
    form.show();
    QApplication::processEvents();
    form.ZoomPage();
    QApplication::processEvents();
    EXPECT_TRUE(::vialtro::testing::WidgetMatchesGolden(form, "section_print_preview"));
}

}  // namespace
}  // namespace vialtro

// The boundary adjustment window: hints by line kind and mouse function,
// the steps of its buttons and wheel, the range controls and Cancel.
#include "terrain/ui/boundaries_form.h"

#include "terrain/terrain.h"
#include "terrain/terrain_boundary_adjust.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <cmath>

namespace vialtro {
namespace {

using V = std::vector<int32_t>;

// A ring of twelve with every other vertex pulled in: six notches.
struct TStarFixture {
    TTerrain T{nullptr};
    int32_t Line = -1;
    // Point names are off and a new layer is made current before the first NewPoint, so the points
    // are created under those settings.
    explicit TStarFixture(int32_t Kind)
    {
        T.Settings.PointNaming = false;
        T.CurrentLayer = T.NewLayer();
        for (int i = 0; i < 12; ++i) {
            // Vertices stand 30 degrees apart, even ones at radius 10 and odd ones at 8. The chord
            // between two even neighbours passes 10 * cos 30 = 8.66 from the centre, so an odd
            // vertex at 8 lies inside it and makes a notch.
            const double r = i % 2 ? 8 : 10, a = i * 2 * M_PI / 12;
            TTerrainPoint& p = T.NewPoint();
            p.FX = r * std::cos(a);
            p.FY = r * std::sin(a);
        }
        // The index is kept rather than the reference NewLine returns; L() looks the line up again
        // in POBList.
        Line = T.NewLine(Kind).Index;
        for (int i = 0; i < 12; ++i)
            T.POBList[static_cast<size_t>(Line)].NewPoint(T, i);
    }
    const TTerrainLine& L() const { return T.POBList[static_cast<size_t>(Line)]; }
};

}  // namespace

TEST(BoundariesForm, HintsFollowTheKindAndTheMouseFunctionAsTheGolden)
{
    // First belongs to the button that makes a step, Second to the one that takes it back. The
    // same function works in opposite directions on the two kinds: 510 expands a perimeter but
    // contracts an oasis.
    struct TCase {
        int32_t Kind, Function;
        const char *First, *Second;
    };
    const TCase cases[] = {
        {pobPerimeter, 510, "Διαστολή (ροδέλα πάνω)", "Επαναφορά (ροδέλα κάτω)"},
        {pobPerimeter, 520, "Συστολή (ροδέλα κάτω)", "Επαναφορά (ροδέλα πάνω)"},
        {pobOasis, 510, "Συστολή (ροδέλα κάτω)", "Επαναφορά (ροδέλα πάνω)"},
        {pobOasis, 520, "Διαστολή (ροδέλα πάνω)", "Επαναφορά (ροδέλα κάτω)"},
    };
    for (const TCase& c : cases) {
        TStarFixture f(c.Kind);
        // The form only points at the adjustment, so the adjustment is declared first and outlives
        // it.
        TBoundaryAdjustment a(f.T, f.L());
        TBoundariesForm form;
        form.Adjustment = &a;
        form.MouseFunction = c.Function;
        // The adjustment and the mouse function are set before this call, as the hints checked
        // next depend on both.
        form.FormShow();
        EXPECT_EQ(form.sbBoundary1->toolTip().toStdString(), c.First);
        EXPECT_EQ(form.sbBoundary2->toolTip().toStdString(), c.Second);
        EXPECT_TRUE(form.rbGlobalRange->isChecked());
        EXPECT_EQ(form.edRange->text().toStdString(), "7");
        EXPECT_EQ(form.lbEdges->text().toStdString(), "πλευρές");
        EXPECT_FALSE(form.sbRangeDec->isEnabled());
        // No step has been made yet, so there is nothing to take back.
        EXPECT_FALSE(form.sbBoundary2->isEnabled());
        if (c.Kind == pobPerimeter && c.Function == 510) {
            EXPECT_EQ(form.windowTitle().toStdString(), "Προσαρμογή Ορίου");
            form.resize(260, 150);
            EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "boundaries_form"));
        }
    }
}

TEST(BoundariesForm, ButtonsAndWheelStepAndTakeBack)
{
    TStarFixture f(pobPerimeter);
    TBoundaryAdjustment a(f.T, f.L());
    TBoundariesForm form;
    form.Adjustment = &a;
    int refreshes = 0;
    form.OnRefresh = [&] { ++refreshes; };
    form.FormShow();
    // The count runs 12, 11 by the button, 10 by the wheel, 11 by the wheel back and 12 by the
    // second button, so both controls work on one sequence of steps.
    form.sbBoundary1->click();
    EXPECT_EQ(a.Boundary().size(), 11u);
    EXPECT_TRUE(form.sbBoundary2->isEnabled());
    form.Wheel(-120, false);  // toward the user: the first step
    EXPECT_EQ(a.Boundary().size(), 10u);
    form.Wheel(120, false);  // away: the second
    form.sbBoundary2->click();
    EXPECT_EQ(a.Boundary().size(), 12u);
    EXPECT_FALSE(form.sbBoundary2->isEnabled());
    // The four steps alone give fewer than five if each refreshes once; the callback is set before
    // FormShow, so a refresh during showing counts too.
    EXPECT_GE(refreshes, 5);
}

TEST(BoundariesForm, LocalRangeNarrowsToFiveAndShiftWheelWidensIt)
{
    TStarFixture f(pobPerimeter);
    TBoundaryAdjustment a(f.T, f.L());
    TBoundariesForm form;
    form.Adjustment = &a;
    form.FormShow();
    form.rbLocalRange->click();
    EXPECT_TRUE(a.Local());
    EXPECT_TRUE(form.sbRangeDec->isEnabled());
    // The range moves by two, from 7 to 5, and 5 is the lowest, so the button goes off.
    form.sbRangeDec->click();
    EXPECT_EQ(form.edRange->text().toStdString(), "5");
    EXPECT_FALSE(form.sbRangeDec->isEnabled());
    // With Shift the same wheel movement changes the range instead of making a step.
    form.Wheel(-120, true);
    EXPECT_EQ(form.edRange->text().toStdString(), "7");
    form.rbGlobalRange->click();
    EXPECT_FALSE(form.edRange->isEnabled());
}

TEST(BoundariesForm, CancelAfterStepsGivesTheInitialVertices)
{
    TStarFixture f(pobPerimeter);
    TBoundaryAdjustment a(f.T, f.L());
    TBoundariesForm form;
    form.Adjustment = &a;
    form.FormShow();
    form.sbBoundary1->click();
    form.sbBoundary1->click();
    form.bnCancelClick();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    // The list is compared in order, so the two removed vertices must return to their own places.
    EXPECT_EQ(a.Boundary(), (V{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

}  // namespace vialtro

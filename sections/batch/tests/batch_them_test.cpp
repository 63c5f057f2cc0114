// The batch wall foundations dialog: the foundation and bedding lines
// under a wall's base, the cut/fill choice, and the count of its report.
#include "sections/batch/maz_them_form.h"
#include "sections/curve.h"
#include "sections/sec_messages.h"
#include "sections/works/wall_foundations.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vialtro {
namespace {

using TPts = std::vector<std::pair<double, double>>;

TPts Points(const TCurve& c)
{
    TPts p;
    for (int32_t i = 0; i < c.Count(); ++i)
        p.emplace_back(c.GetX(i), c.GetY(i));
    return p;
}

// Compares a curve with the expected points in order. The ASSERTs guard the null pointer and the
// indexing below, but they return from this helper only, so the calling test goes on. The
// tolerance fits expected values rounded to five decimals, such as 1.74667.
void ExpectPoints(const TCurve* c, const TPts& expected, const char* what)
{
    ASSERT_NE(c, nullptr) << what;
    const TPts got = Points(*c);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, 0.000005) << what << " point " << i;
        EXPECT_NEAR(got[i].second, expected[i].second, 0.000005) << what << " point " << i;
    }
}

class BatchThemTest : public testing::SectionWindowTest {
protected:
    // A closed wall whose base runs from (2, 10) to (2.5, 10).
    static TCurve* Wall(TDiatomh& d, int32_t orygEpix)
    {
        TCurve* w = d.NewCurveByEKS(11, 0, 0);
        // The first two points are the base; the last repeats the first to close the outline.
        for (const auto& [x, y] : TPts{{2, 10}, {2.5, 10}, {2.5, 12}, {2.2, 12}, {2, 10}})
            w->NewPoint(-1, spPoint, x, y, 0);
        // In these tests 0 puts the wall in cut and 1 in fill.
        w->OrygEpix = orygEpix;
        return w;
    }
    // Picks the i-th curve of a code, counted from 0. A missing one comes back null, which
    // ExpectPoints reports as a failure.
    static TCurve* Line(const TDiatomh& d, int32_t code, int32_t i = 0)
    {
        int32_t at = 0;
        return d.CurveByEKS(i, at, code, 0, 0);
    }
};

TEST_F(BatchThemTest, DefaultFoundationUnderAWallBaseAndItsBeddingLine)
{
    TSecProjectModel& set = SetWithSections(1);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    Wall(d, 0);
    TD_MazThemForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    ASSERT_NE(form.ToLine, nullptr);
    EXPECT_EQ(form.ToLine->eCode(), 29);
    ASSERT_NE(form.YlikoEdrasis, nullptr);
    EXPECT_EQ(form.YlikoEdrasis->eCode(), 30);
    EXPECT_DOUBLE_EQ(form.LeftPitch, 300);
    EXPECT_TRUE(form.WithYlikoEdrasis);
    form.CalcBtnClick();
    // The bottom lies 0.15 under the base and runs 0.25 past it on both sides, from 1.75 to 2.75.
    // Each end then rises 0.01 at 300 percent, moving 0.01 / 3 = 0.00333 outwards, hence 1.74667.
    ExpectPoints(Line(d, 29), {{1.74667, 9.86}, {1.75, 9.85}, {2.75, 9.85}, {2.75333, 9.86}}, "foundation");
    ExpectPoints(Line(d, 30), {{2, 10}, {2.5, 10}}, "bedding");
    // The report is expected as the last message of the run.
    EXPECT_EQ(set.Errors->Item(set.Errors->Count() - 1)->Msg.Mess,
              "[Πληροφορία] Ολοκληρώθηκε η εισαγωγή θεμελιώσεων σε 1 διατομές.");
}

TEST_F(BatchThemTest, FoundationEndsFollowThePitchesAndTheBeddingItsChoices)
{
    TSecProjectModel& set = SetWithSections(1);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    const TCurve* w = Wall(d, 0);
    TWallFoundationRec r;
    r.LeftPitch = 0;
    r.RightPitch = 100000;
    r.WithSlopes = true;
    ASSERT_TRUE(AddWallFoundation(d, w, r));
    // Pitch 0 makes the left end run 0.01 flat, to 1.74; the very large right pitch makes its end
    // rise 0.01 straight up at 2.75.
    ExpectPoints(Line(d, 29), {{1.74, 9.85}, {1.75, 9.85}, {2.75, 9.85}, {2.75, 9.86}}, "flat and vertical ends");
    // With slopes the bedding reaches 0.1 past the base on both sides, then drops 0.01 over 0.005.
    ExpectPoints(Line(d, 30), {{1.895, 9.99}, {1.9, 10}, {2.6, 10}, {2.605, 9.99}}, "bedding with slopes");

    r.OrygEpix = 1;  // a wall in cut is left alone while fill is chosen
    EXPECT_FALSE(AddWallFoundation(d, w, r));
    EXPECT_FALSE(AddWallFoundation(d, nullptr, r));
    // Still the one foundation of the first call: the refused calls added nothing.
    EXPECT_EQ(d.CurveByEKSCount(29, 0, 0), 1);
}

TEST_F(BatchThemTest, NoBottomDistanceNoBeddingFillWallsIgnoredInCutAndEverySectionCounted)
{
    // One section with two cut walls, one with a fill wall and one with none.
    TSecProjectModel& set = SetWithSections(3);
    TDiatomh& cut = *set.SecIndex[0]->Diatomh;
    TDiatomh& fill = *set.SecIndex[1]->Diatomh;
    Wall(cut, 0);
    Wall(cut, 0);
    Wall(fill, 1);
    TD_MazThemForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    // Slopes come first, so that the pitch box is enabled and the zero distance can be seen to
    // disable it.
    form.rbWithSlopes->setChecked(true);
    EXPECT_TRUE(form.edYEPitch->isEnabled());
    form.edBottomDist->setText("0");
    EXPECT_FALSE(form.WithYlikoEdrasis);
    EXPECT_FALSE(form.cbYlikoEdrasis->isEnabled());
    EXPECT_FALSE(form.edYEPitch->isEnabled());
    // -1 takes the last wall of a section, 0 the first.
    form.udFromLineNo->setValue(-1);
    form.CalcBtnClick();
    // Sections that got no foundation are counted too.
    EXPECT_EQ(form.okCount, 3);
    EXPECT_EQ(cut.CurveByEKSCount(29, 0, 0), 1);  // the last wall only
    EXPECT_EQ(cut.CurveByEKSCount(30, 0, 0), 0);
    EXPECT_EQ(fill.CurveByEKSCount(29, 0, 0) + fill.CurveByEKSCount(25, 0, 0), 0);

    // Choosing fill switches both target works, and the next run passes over the cut walls.
    form.rbEpix->click();
    EXPECT_EQ(form.ToLine->eCode(), 25);
    EXPECT_EQ(form.YlikoEdrasis->eCode(), 20);
    form.udFromLineNo->setValue(0);
    form.CalcBtnClick();
    EXPECT_EQ(fill.CurveByEKSCount(25, 0, 0), 1);
    EXPECT_EQ(cut.CurveByEKSCount(25, 0, 0), 0);
}

TEST_F(BatchThemTest, BatchFoundationFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(5);
    TD_MazThemForm form(&set, nullptr, nullptr);
    // A fixed size keeps the picture comparable with the stored one.
    form.resize(900, 600);
    form.show();
    // Lets the pending show and layout events run before the picture is taken.
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_foundation_form"));
}

}  // namespace
}  // namespace vialtro

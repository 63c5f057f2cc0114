// The batch crop of section lines: the offset found where the ground meets
// the pavement never lies closer to the axis than the roadway edge, a fixed
// offset crops every chosen section, and the closing report counts them.
#include "sections/batch/maz_crop_diats_form.h"
#include "sections/curve.h"
#include "sections/sec_messages.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace vialtro {
namespace {

class BatchCropTest : public testing::SectionWindowTest {
protected:
    static std::string Report(const TSecProjectModel& set)
    {
        std::string report;
        for (int32_t i = 0; i < set.Errors->Count(); ++i)
            if (const TSecError* e = set.Errors->Item(i); e->Kind == secInfo)
                report = e->Msg.Mess;
        return report;
    }

    static TCurve* Line(TDiatomh& d, std::initializer_list<std::pair<double, double>> pts, int32_t fCode,
                        int32_t eCode)
    {
        TCurve* c = d.NewCurve();
        c->fCode = fCode;
        c->SeteCode(eCode);
        for (const auto& [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        c->ReCalcLimits();
        return c;
    }

    // Level ground at height 0 from -20 to 20.
    static void FlatGround(TDiatomh& d)
    {
        d.Fys()->ClearPoints();
        d.Fys()->NewPoint(-1, spPoint, -20, 0, 0);
        d.Fys()->NewPoint(-1, spPoint, 20, 0, 0);
        d.Fys()->ReCalcLimits();
    }
};

TEST_F(BatchCropTest, GroundOffsetIsTheOutermostPavementCrossingButNeverInsideTheRoadwayEdge)
{
    TSecProjectModel& set = SetWithSections(1);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    FlatGround(d);
    d.Tex()->ClearPoints();
    // Two pavement courses meeting the ground at 3.2 and 4.1 on the right
    // and at -3.2 and -4.1 on the left; a unique line of the same family
    // reaching further out does not count.
    Line(d, {{0, 1}, {6.4, -1}}, 6, 5);
    Line(d, {{0, 1}, {8.2, -1}}, 6, 6);
    Line(d, {{-6.4, -1}, {0, 1}}, 6, 5);
    Line(d, {{-8.2, -1}, {0, 1}}, 6, 6);
    Line(d, {{0, 1}, {18, -1}}, 6, 1);
    d.XomStateL = d.XomStateR = 0;
    struct Case {
        int32_t Side;
        double Kat;
        double Offset;
    };
    for (const Case& c : {Case{2, 5.0, 5.0}, Case{2, 3.0, 4.1}, Case{1, 5.0, -5.0}, Case{1, 3.0, -4.1}}) {
        d.ObliqueKatRight = d.ObliqueKatLeft = c.Kat;
        EXPECT_NEAR(CropOffsetAtGround(d, c.Side), c.Offset, 1e-9) << c.Side << " " << c.Kat;
    }
}

TEST_F(BatchCropTest, DesignLineCountsOnlyOnASideThatIsNotInCut)
{
    TSecProjectModel& set = SetWithSections(1);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    FlatGround(d);
    d.Tex()->ClearPoints();
    for (const auto& [x, y] : {std::pair{-12.0, -2.0}, {-6.0, 1.0}, {6.0, 1.0}, {12.0, -2.0}})
        d.Tex()->NewPoint(-1, spPoint, x, y, 0);
    d.Tex()->ReCalcLimits();
    d.ObliqueKatLeft = 2.5;
    d.ObliqueKatRight = 2.5;
    d.XomStateL = 0;  // cut: no pavement lines, the roadway edge
    d.XomStateR = 1;  // fill: the design line meets the ground at 8
    EXPECT_NEAR(CropOffsetAtGround(d, 1), -2.5, 1e-9);
    EXPECT_NEAR(CropOffsetAtGround(d, 2), 8.0, 1e-9);
}

// Three computable sections: ground at 100, a design line from -20 to 20,
// a pavement course and a drawing line on the right.
void MakeComputable(TSecProjectModel& set)
{
    for (TIndexItem* e : set.SecIndex) {
        TDiatomh& d = *e->Diatomh;
        d.Fys()->ClearPoints();
        d.FysPer()->ClearPoints();
        for (int32_t i = 0; i <= 60; ++i) {
            d.Fys()->NewPoint(-1, spPoint, -30 + i, 100, 0);
            d.FysPer()->NewPoint(-1, spPoint, -30 + i, 100, 0);
        }
        d.Tex()->ClearPoints();
        for (const auto& [x, y] : {std::pair{-20.0, 95.0}, {-6.0, 101.0}, {6.0, 101.0}, {20.0, 95.0}})
            d.Tex()->NewPoint(-1, spPoint, x, y, 0);
        // The empty courses the new section starts with get points.
        for (TCurve* c : d.Curves)
            if (c->eCode() > 0 && c != d.Tex() && c->Count() < 2)
                for (const auto& [x, y] : {std::pair{-5.0, 100.5}, {5.0, 100.5}})
                    c->NewPoint(-1, spPoint, x, y, 0);
        TCurve* p = d.NewCurve();
        p->fCode = 6;
        p->SeteCode(5);
        for (const auto& [x, y] : {std::pair{-5.0, 101.0}, {5.0, 101.0}})
            p->NewPoint(-1, spPoint, x, y, 0);
        TCurve* w = d.NewCurve();
        w->fCode = 5;
        w->SeteCode(9);
        for (const auto& [x, y] : {std::pair{2.0, 101.0}, {4.0, 102.0}})
            w->NewPoint(-1, spPoint, x, y, 0);
        d.MeTypikh = 1;
    }
}

// Whether every point of every cut line lies on the kept side of x.
bool NothingBeyond(TDiatomh& d, int32_t side, double x)
{
    for (TCurve* c : d.Curves) {
        // The ground and the outlines the computation draws are not cut.
        if (c == d.Fys() || c->eCode() < 0)
            continue;
        for (int32_t i = 0; i < c->Count(); ++i)
            if (side == 2 ? c->GetX(i) > x + 1e-9 : c->GetX(i) < x - 1e-9)
                return false;
    }
    return true;
}

TEST_F(BatchCropTest, ChosenSectionsAreCroppedAndFreedFromTheirTypicalAndFailedComputationsAreCounted)
{
    struct Case {
        int32_t Side;
        double Offset;
        int32_t Chosen;
        const char* Report;
    };
    // The fixture's sections keep an empty base course, so every computation
    // after the crop fails: the sections are cropped all the same and the
    // report counts the failures, in the singular for one.
    const Case cases[] = {
        {2, 0, 3, "[Πληροφορία] Ολοκληρώθηκε η αφαίρεση τμήματος 3 διατομών. Υπήρξαν προβλήματα σε 3 διατομές."},
        {1, -3, 1, "[Πληροφορία] Ολοκληρώθηκε η αφαίρεση τμήματος 1 διατομών. Υπήρξε πρόβλημα σε 1 διατομή."},
    };
    for (const Case& c : cases) {
        TSecProjectModel& set = SetWithSections(3);
        MakeComputable(set);
        TD_MazCropDiatsForm form(&set, nullptr, nullptr);
        form.InitializeForm();
        for (int32_t i = c.Chosen; i < set.SecIndex.Count(); ++i)
            form.ToggleRow(i);
        form.CropFrame->SetFrameData(c.Side, c.Offset);
        form.CalcBtnClick();
        EXPECT_EQ(form.CropSide, c.Side);
        EXPECT_EQ(form.CropAxis, c.Offset);
        EXPECT_EQ(form.errcount, c.Chosen);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            TDiatomh& d = *set.SecIndex[i]->Diatomh;
            const bool chosen = i < c.Chosen;
            EXPECT_EQ(d.MeTypikh, chosen ? 0 : 1) << i;
            EXPECT_EQ(d.FytType == 4, chosen) << i;
            EXPECT_EQ(NothingBeyond(d, c.Side, c.Offset), chosen) << i << " " << c.Offset;
        }
        EXPECT_EQ(Report(set), c.Report) << c.Offset;
    }
}

TEST_F(BatchCropTest, FrameReadsTheSideAndTheOffsetAndLocksTheOffsetInGroundMode)
{
    TSecProjectModel& set = SetWithSections(1);
    TD_MazCropDiatsForm form(&set, nullptr, nullptr);
    int32_t side = 0;
    double offset = -1;
    form.CropFrame->GetFrameData(side, offset);
    EXPECT_EQ(side, 1);
    EXPECT_EQ(offset, 0);
    form.CropFrame->edOffset->setText("-2.75");
    emit form.CropFrame->edOffset->textEdited("-2.75");
    form.CropFrame->rbRight->setChecked(true);
    form.CropFrame->GetFrameData(side, offset);
    EXPECT_EQ(side, 2);
    EXPECT_DOUBLE_EQ(offset, -2.75);
    form.CropFrame->rbGround->setChecked(true);
    EXPECT_FALSE(form.CropFrame->edOffset->isEnabled());
    form.CropFrame->SetFrameData(1, 3);
    EXPECT_TRUE(form.CropFrame->edOffset->isEnabled());
    EXPECT_FALSE(form.CropFrame->AtGround());
}

TEST_F(BatchCropTest, BatchCropFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(5);
    TD_MazCropDiatsForm form(&set, nullptr, nullptr);
    form.resize(900, 600);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_crop_form"));
}

}  // namespace
}  // namespace vialtro

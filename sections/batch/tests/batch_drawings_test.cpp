// The batch drawing assignment: a drawing placed by its base point at the
// position the modes give (no reference line needed with the axis and an
// absolute diagram height), a missing diagram value counting as 0, the
// design line replaced and other works added to, and the library's import
// renaming drawings whose names are taken.
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/batch/maz_sxedia_form.h"
#include "sections/curve.h"
#include "sections/libraries/lib_gfx.h"
#include "sections/sec_messages.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

class BatchDrawingsTest : public testing::SectionWindowTest {
protected:
    // A drawing of three points, the middle one at (1, 1).
    static void AddDrawing(TSecProjectModel& set, const std::string& name)
    {
        auto c = TLibGfx::NewCurve();
        c->Name = name;
        c->NewPoint(-1, 0, 0);
        c->NewPoint(-1, 1, 1);
        c->NewPoint(-1, 2, 0);
        set.LibGfx.Append(std::move(c));
    }
    static std::vector<std::pair<double, double>> Points(const TCurve& c)
    {
        std::vector<std::pair<double, double>> p;
        for (int32_t i = 0; i < c.Count(); ++i)
            p.emplace_back(c.GetX(i), c.GetY(i));
        return p;
    }
};

TEST_F(BatchDrawingsTest, AxisAndAbsoluteDiagramNeedNoReferenceLineAndAMissingValueCountsZero)
{
    TSecProjectModel& set = SetWithSections(2);  // 0 and 20
    set.LibGfx.Clear();
    AddDrawing(set, "ABC");
    TDiagramma& diag = set.Diagrammata()->NewDiagramma(100, "h");
    diag.AddPoint(-1, 0, 50, 0);
    diag.AddPoint(-1, 10, 50, 0);  // no value at 20
    for (TIndexItem* e : set.SecIndex)
        e->Diatomh->Axes[2].X = 3;
    TD_MazSxediaForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    ASSERT_NE(form.CurDrawing, nullptr);
    form.BasePntNo = 2;  // the middle point goes exactly to (X, H)
    form.DxMode = 1;
    form.DyMode = 1;
    form.Dx = 0.5;
    form.Dy = 2;
    form.DyDiag = &diag;
    form.RefLineeCode = 77;  // a work no section has
    const int32_t work = form.DrawingeCode;
    form.CalcBtnClick();
    const std::vector<std::pair<double, double>> want[2] = {{{2.5, 51}, {3.5, 52}, {4.5, 51}},
                                                            {{2.5, 1}, {3.5, 2}, {4.5, 1}}};
    for (int32_t i = 0; i < 2; ++i) {
        TDiatomh& d = *set.SecIndex[i]->Diatomh;
        ASSERT_EQ(d.CurveByEKSCount(work, 3, 0) + d.CurveByEKSCount(work, 0, 0) > 0, true) << i;
        int32_t at = -1;
        const TCurve* c = d.CurveByEKS(0, at, work, 0, 0);
        ASSERT_NE(c, nullptr);
        const auto got = Points(*c);
        ASSERT_EQ(got.size(), 3u);
        // Clockwise: the order may be reversed.
        const bool same = got[0] == want[i][0] || got[0] == want[i][2];
        EXPECT_TRUE(same) << i;
        EXPECT_EQ(got[1], want[i][1]) << i;
    }
    const std::string last = set.Errors->Item(set.Errors->Count() - 1)->Msg.Mess;
    EXPECT_EQ(last, "[Πληροφορία] Ολοκληρώθηκε η ανάθεση σχεδίων σε 2 διατομές.");
}

TEST_F(BatchDrawingsTest, TheDesignLineIsReplacedEachTimeAndOtherWorksAddALineEachTime)
{
    TSecProjectModel& set = SetWithSections(1);
    set.LibGfx.Clear();
    AddDrawing(set, "ABC");
    TD_MazSxediaForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    const int32_t other = form.DrawingeCode;
    for (int run = 0; run < 2; ++run)
        form.CalcBtnClick();
    EXPECT_EQ(d.CurveByEKSCount(other, 0, 0), 2);
    form.DrawingeCode = 2;
    d.MeTypikh = 1;
    for (int run = 0; run < 2; ++run) {
        Answers = {mrYes};
        form.CalcBtnClick();
    }
    EXPECT_EQ(d.CurveByEKSCount(2, 0, 0), 1);
    EXPECT_EQ(d.Tex()->Count(), 3);
    EXPECT_EQ(d.MeTypikh, 0);
    // Without a drawing: the message, nothing placed.
    set.LibGfx.Clear();
    form.FillList();
    EXPECT_EQ(form.CurDrawing, nullptr);
    EXPECT_EQ(form.BasePntNo, -1);
    Messages.clear();
    form.DrawingeCode = other;
    form.CalcBtnClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].rfind("Δεν έχετε επιλέξει :", 0), 0u);
    EXPECT_EQ(d.CurveByEKSCount(other, 0, 0), 2);
}

TEST_F(BatchDrawingsTest, ImportedNamesTakeAOneWhileTakenAndABadFileAddsNothing)
{
    TSecProjectModel& set = SetWithSections(1);
    set.LibGfx.Clear();
    AddDrawing(set, "ABC");
    AddDrawing(set, "abc1");
    TLibGfx other;
    auto c = TLibGfx::NewCurve();
    c->Name = "ABC";
    c->NewPoint(-1, 5, 5);
    other.Append(std::move(c));
    EXPECT_EQ(ImportLibDrawings(other, set.LibGfx), 1);
    ASSERT_EQ(set.LibGfx.Count(), 3);
    EXPECT_EQ(set.LibGfx.iCurve(2)->Name, "ABC11");
    EXPECT_EQ(set.LibGfx.iCurve(2)->GetPoint(0)->X, 5);
    // A file that is no container: a message and nothing added.
    const std::filesystem::path bad = std::filesystem::temp_directory_path() / "vialtro_not_a_project.qzw";
    std::ofstream(bad) << "not a container";
    TD_MazSxediaForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    EXPECT_FALSE(form.ImportFromProject(bad));
    std::filesystem::remove(bad);
    EXPECT_EQ(set.LibGfx.Count(), 3);
    EXPECT_EQ(Messages.size(), 1u);
}

TEST_F(BatchDrawingsTest, DrawingAssignmentFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(5);
    set.LibGfx.Clear();
    AddDrawing(set, "ABC");
    AddDrawing(set, "Τοίχος");
    TD_MazSxediaForm form(&set, nullptr, nullptr);
    form.resize(900, 560);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_drawings_form"));
}

}  // namespace
}  // namespace vialtro

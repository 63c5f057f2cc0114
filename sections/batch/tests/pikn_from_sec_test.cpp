// "Πύκνωση με Θέσεις από Διατομές" on the sample: stations go where the
// chosen sections lie; with deletion on, the road's stations are deleted
// only over the runs of chosen sections (a section not chosen, or one that
// does not project on the road, ends a run); names come from the sections,
// or the stations after the first new one are renumbered; one undo block.
#include "core/message_box.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "profile/model/lse_project_model.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/batch/pikn_from_sec_form.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain_start.h"
#include "sample_sections_fixture.h"
#include "ui/tests/widget_golden.h"
#include "updates/profile_section_updates.h"
#include "updates/sections_from_plan.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
namespace {

class PiknFromSecTest : public testing::TSampleSectionsTest {
protected:
    void SetUp() override
    {
        TSampleSectionsTest::SetUp();
        if (HasFatalFailure())
            return;
        Answer = mrOk;
        ASSERT_GE(Sec->SecIndex.Count(), 8);
    }
    // The chainage of section i projected on the road.
    double SectionXth(int32_t i)
    {
        const TDiatomh* d = Sec->GetCSectionByIndex(i);
        double dist = 0;
        return d ? Road->KmPosOfPoint(TRealPoint{d->HorX, d->HorY}, dist) : Undefined;
    }
    std::vector<double> Stations() const
    {
        std::vector<double> s;
        for (const auto& d : Road->DiaPlaceList)
            s.push_back(d->KiloPos);
        return s;
    }
    int CountWithin(double a, double b) const
    {
        int n = 0;
        for (double s : Stations())
            n += a - 1e-3 <= s && s <= b + 1e-3;
        return n;
    }

};

TEST_F(PiknFromSecTest, WithDeletionOnlyTheStationsOverTheRunsOfChosenSectionsGoAndTheNewOnesTakeTheirNames)
{
    const std::vector<double> x = {SectionXth(0), SectionXth(2), SectionXth(3), SectionXth(5), SectionXth(6)};
    ASSERT_LT(x[1], x[2]);
    // A station of the road's own between sections 3 and 6, and one inside
    // each run: those inside go, the one between stays.
    Road->AddDiaPlace((x[1] + x[2]) / 2)->Name = "between";
    Road->AddDiaPlace((x[0] + x[1]) / 2)->Name = "inside1";
    Road->AddDiaPlace((x[3] + x[4]) / 2)->Name = "inside2";
    const int betweenBefore = CountWithin(x[1] + 1e-2, SectionXth(5) - 1e-2);
    for (int32_t i = 0; i < Sec->SecIndex.Count(); ++i)
        Sec->SecIndex[i]->Checked = i <= 2 || i == 5 || i == 6;
    TPiknFromSecForm form(Sec, nullptr, nullptr);
    form.myRoad = Road;
    ASSERT_TRUE(form.chkDeleteExisting->isChecked());
    ASSERT_TRUE(form.chkNamesFromCSec->isChecked());
    const int64_t blocks = Project->OrizUndo->BlockCount();
    form.CalcBtnClick();
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks + 1);
    EXPECT_FALSE(Road->AutoDiaPlace);
    // Over the runs: exactly the chosen sections' stations, by their names.
    EXPECT_EQ(CountWithin(x[0], x[1]), 3);
    EXPECT_EQ(CountWithin(x[3], x[4]), 2);
    for (int32_t i : {0, 1, 2, 5, 6}) {
        const double s = SectionXth(i);
        const auto it = std::find_if(Road->DiaPlaceList.begin(), Road->DiaPlaceList.end(),
                                     [&](const auto& d) { return std::abs(d->KiloPos - s) < 1e-6; });
        ASSERT_NE(it, Road->DiaPlaceList.end()) << i;
        EXPECT_EQ((*it)->Name, Sec->SecIndex[i]->Name);
    }
    // Between the runs the road keeps what it had.
    EXPECT_EQ(CountWithin(x[1] + 1e-2, SectionXth(5) - 1e-2), betweenBefore);
    EXPECT_TRUE(std::any_of(Road->DiaPlaceList.begin(), Road->DiaPlaceList.end(),
                            [](const auto& d) { return d->Name == "between"; }));
}

TEST_F(PiknFromSecTest, ASectionThatDoesNotProjectEndsARunAndWithoutNamesTheStationsAfterTheFirstNewOneAreRenumbered)
{
    TRoad& road = *Road;
    const double end = road.EndXth();
    road.DiaPlaceList.clear();
    for (int i = 0; i <= 10; ++i)
        road.AddDiaPlace(end * i / 10)->Name = "old" + std::to_string(i);
    // Chosen sections at 0.2, 0.3, one that does not project, 0.6, 0.7 of
    // the road; one not chosen at 0.9.
    const std::vector<double> x = {0.2 * end, 0.3 * end, Undefined, 0.6 * end, 0.7 * end, 0.9 * end};
    const std::vector<bool> chosen = {true, true, true, true, true, false};
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f"};
    EXPECT_EQ(PlaceStationsAtSections(road, x, chosen, names, true, false), 4);
    // The stations at 0.2, 0.3, 0.6, 0.7 (old and new) were replaced; 0.4
    // and 0.5 lie between the runs and stay.
    std::vector<double> at;
    for (const auto& d : road.DiaPlaceList)
        at.push_back(d->KiloPos / end);
    ASSERT_EQ(at.size(), 11u);
    // Renumbered from the first new one (at 0.2) on, following the name
    // of the station before it; the two before keep their names.
    EXPECT_EQ(road.DiaPlaceList[0]->Name, "old0");
    EXPECT_EQ(road.DiaPlaceList[1]->Name, "old1");
    for (size_t i = 2; i < road.DiaPlaceList.size(); ++i)
        EXPECT_EQ(road.DiaPlaceList[i]->Name, "old" + road.Options.cDiaName[0] + std::to_string(i))
            << i;
    // Without deletion nothing goes, names come from the sections.
    const size_t before = road.DiaPlaceList.size();
    EXPECT_EQ(PlaceStationsAtSections(road, {0.15 * end}, {true}, {"g"}, false, true), 1);
    EXPECT_EQ(road.DiaPlaceList.size(), before + 1);
    // Nothing chosen: the message, nothing changed.
    for (int32_t i = 0; i < Sec->SecIndex.Count(); ++i)
        Sec->SecIndex[i]->Checked = false;
    TPiknFromSecForm form(Sec, nullptr, nullptr);
    form.myRoad = Road;
    const int64_t blocks = Project->OrizUndo->BlockCount();
    form.CalcBtnClick();
    EXPECT_EQ(Asked.back(), "Δεν έχετε επιλέξει καμία διατομή.");
    EXPECT_EQ(Project->OrizUndo->BlockCount(), blocks);
}

TEST_F(PiknFromSecTest, TheFormMatchesItsGoldenImage)
{
    TPiknFromSecForm form(Sec, nullptr, nullptr);
    form.myRoad = Road;
    form.resize(620, 480);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "pikn_from_sec_form"));
}

}  // namespace
}  // namespace vialtro

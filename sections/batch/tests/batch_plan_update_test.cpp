// The batch computation on the sample carries the computed widths to the
// plan road's stations when the road set asks for it, with its report in
// the set's messages, and leaves the plan alone when it does not.
#include "core/message_box.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "profile/model/lse_project_model.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "terrain/terrain_start.h"
#include "updates/profile_section_updates.h"
#include "updates/sections_from_plan.h"
#include "updates/update_messages.h"
#include "sample_sections_fixture.h"
#include "sections/pipeline/tests/section_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {


namespace {

class BatchPlanUpdateTest : public testing::TSampleSectionsTest {
protected:
    void SetUp() override
    {
        TSampleSectionsTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UpdateSectionsFromProfile(*Project, Set->Id, true, false));
    }
    // The pavement edges of every station, to see whether they changed.
    std::vector<double*> Widths() const
    {
        std::vector<double*> e;
        for (const auto& p : Road->DiaPlaceList)
            for (double* w : {&p->OdoUserLeft, &p->OdoUserRight, &p->KatUserLeft, &p->KatUserRight, &p->TexBeginLeft,
                              &p->TexBeginRight, &p->TexEndLeft, &p->TexEndRight})
                e.push_back(w);
        return e;
    }
    std::vector<double> Edges() const
    {
        std::vector<double> e;
        for (double* w : Widths())
            e.push_back(*w);
        return e;
    }
    std::vector<std::string> Infos() const
    {
        std::vector<std::string> out;
        for (int32_t i = 0; i < Sec->Errors->Count(); ++i)
            if (const TSecError* e = Sec->Errors->Item(i); e->Kind == secInfo)
                out.push_back(e->Msg.Mess);
        return out;
    }
    // The batch computation of every section as it stands.
    void RunBatch()
    {
        TD_MazCalcForm form(Sec, nullptr, nullptr);
        form.InitializeForm();
        form.SetWay(2);
        form.CalcBtnClick();
        Computed = 0;
        for (const TIndexItem* e : Sec->SecIndex)
            Computed += e->Diatomh && e->Diatomh->CalcOk ? 1 : 0;
    }

    int32_t Computed = 0;
};

TEST_F(BatchPlanUpdateTest, ComputedWidthsGoToThePlanStationsWithTheirReport)
{
    for (double* w : Widths())
        *w = 0;
    Set->AutoUpdateSecToOriz = true;
    RunBatch();
    ASSERT_GT(Computed, 0);
    const std::vector<std::string> infos = Infos();
    ASSERT_FALSE(infos.empty());
    const std::string stations = std::to_string(Road->DiaPlaceList.size());
    EXPECT_EQ(infos.back(), "[Πληροφορία] Δρόμος \"" + Set->Name + "\": Έγινε ενημέρωση σε " +
                                std::to_string(Computed) + " από τις " + stations +
                                " διατομές του Δρόμου από Διατομές.");
    int32_t given = 0;
    for (double* w : Widths())
        given += *w != 0 ? 1 : 0;
    EXPECT_GT(given, 0);
}

TEST_F(BatchPlanUpdateTest, RoadSetWithoutTheAutomaticUpdateKeepsThePlan)
{
    Set->AutoUpdateSecToOriz = false;
    const std::vector<double> before = Edges();
    RunBatch();
    ASSERT_GT(Computed, 0);
    EXPECT_EQ(Edges(), before);
    for (const std::string& m : Infos())
        EXPECT_EQ(m.find("Έγινε ενημέρωση"), std::string::npos) << m;
}

// The batch computation runs every chosen section on every core: the
// sample's sections computed with their typical section on six workers
// are those computed on one, with the same messages, report and build
// number.
TEST_F(BatchPlanUpdateTest, EveryCoreComputesWhatOneWorkerComputes)
{
    Set->AutoUpdateSecToOriz = false;
    const auto run = [&](int32_t workers, std::string& dump, int32_t& errors) {
        ASSERT_TRUE(UpdateSectionsFromPlan(*Project, Set->Id, psRebuild | psSilent));
        ASSERT_TRUE(UpdateSectionsFromProfile(*Project, Set->Id, true, false));
        Sec->Errors->ClearMsgs(secAll);
        TD_MazCalcForm form(Sec, nullptr, nullptr);
        form.InitializeForm();
        ASSERT_EQ(form.Way(), 0);
        ASSERT_NE(form.DTyp, nullptr);
        form.Workers = workers;
        form.CalcBtnClick();
        errors = form.errcount;
        dump = "build " + std::to_string(Sec->BuildInfo().SecBuildNo) + "\n";
        for (const TIndexItem* e : Sec->SecIndex)
            dump += test::DumpSection(*e->Diatomh, e->Diatomh->CalcOk);
        for (int32_t i = 0; i < Sec->Errors->Count(); ++i)
            dump += "message " + Sec->Errors->Item(i)->Msg.Mess + "\n";
    };
    std::string one, many;
    int32_t errorsOne = -1, errorsMany = -2;
    run(1, one, errorsOne);
    run(6, many, errorsMany);
    EXPECT_EQ(errorsMany, errorsOne);
    EXPECT_EQ(many, one);
    int32_t computed = 0;
    for (const TIndexItem* e : Sec->SecIndex)
        computed += e->Diatomh->CalcOk ? 1 : 0;
    EXPECT_GT(computed, Sec->SecIndex.Count() / 2);
}

}  // namespace
}  // namespace vialtro

// A batch of sections with the form's defaults on the untouched samples
// gives the areas the samples keep, on one worker as on several: the
// samples' generator stored its sections with the axis at a fixed height
// rounded to the millimetre, where a batch takes it from the grade line.
#include "sample_sections_fixture.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/diatomh.h"
#include "sections/embado.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {
namespace {

struct TArea {
    std::string Section;
    int32_t Index = 0;
    double Value = 0;
};

std::vector<TArea> Areas(TSecProjectModel& Set)
{
    std::vector<TArea> all;
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i) {
        TDiatomh* d = Set.GetCSectionByIndex(i);
        if (!d)
            continue;
        for (int32_t k = 0; k < d->Embada.Count(); ++k)
            all.push_back({d->Name(), k, d->Embada[k]->Embado()});
    }
    return all;
}

struct TSampleRun {
    const char* File;
    int32_t Workers;
};

class BatchSampleAreasTest : public testing::TSampleSectionsTest, public ::testing::WithParamInterface<TSampleRun> {
protected:
    const char* SampleFile() const override { return GetParam().File; }
    bool RebuildsSections() const override { return false; }
};

TEST_P(BatchSampleAreasTest, BatchWithTheDefaultsMovesAnAreaTheSampleKeeps)
{
    const std::vector<TArea> stored = Areas(*Sec);
    ASSERT_GT(stored.size(), 1000u);
    TD_MazCalcForm form(Sec, nullptr, nullptr);
    form.InitializeForm();
    ASSERT_EQ(form.Way(), 0);
    form.Workers = GetParam().Workers;
    form.CalcBtnClick();
    EXPECT_EQ(form.errcount, 0);
    const std::vector<TArea> batch = Areas(*Sec);
    ASSERT_EQ(batch.size(), stored.size());
    int32_t moved = 0;
    for (size_t i = 0; i < stored.size(); ++i) {
        ASSERT_EQ(batch[i].Section, stored[i].Section);
        if (std::fabs(batch[i].Value - stored[i].Value) > 1e-6 && ++moved <= 5)
            ADD_FAILURE() << "section " << stored[i].Section << ", area " << stored[i].Index + 1 << ": "
                          << stored[i].Value << " stored, " << batch[i].Value << " computed";
    }
    EXPECT_EQ(moved, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, BatchSampleAreasTest,
                         ::testing::Values(TSampleRun{"Sample.qzw", 1}, TSampleRun{"Sample.qzw", 4},
                                           TSampleRun{"Sample_EN.qzw", 1}, TSampleRun{"Sample_EN.qzw", 4}));

}  // namespace
}  // namespace vialtro

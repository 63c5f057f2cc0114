// A batch of sections with the form's defaults on the untouched samples
// gives the areas the samples keep, on one worker as on several: the
// samples' generator stored its sections with the axis at a fixed height
// rounded to the millimetre, where a batch takes it from the grade line.
#include "sample_sections_fixture.h"
#include "sections/batch/maz_calc_form.h"
#include "sections/diatomh.h"
#include "sections/earthworks/xom_pinakas.h"
#include "sections/embado.h"

#include <gtest/gtest.h>

#include <array>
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

// The Greek sample was made without the texts the program sets at its start,
// so its section sets had no material names and the earthworks table's
// sub-columns read "Ποσ.", "Εμβ.", "Όγκ." five times over with nothing to
// tell them apart. Each sample names its materials in its own language, as a
// set made in the running program does.
struct TSampleMaterials {
    const char* File;
    std::array<const char*, 3> Names;
    std::array<const char*, 3> Columns;
};

class SampleMaterialNames : public testing::TSampleSectionsTest,
                            public ::testing::WithParamInterface<TSampleMaterials> {
protected:
    const char* SampleFile() const override { return GetParam().File; }
    bool RebuildsSections() const override { return false; }
};

TEST_P(SampleMaterialNames, EachSampleNamesItsMaterialsAndTheEarthworksColumnsTellThemApart)
{
    const TSampleMaterials& c = GetParam();
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(Sec->PosostaName[k], c.Names[k]) << k;
    ASSERT_NE(Sec->Xomatismoi, nullptr);
    ASSERT_GT(Sec->Xomatismoi->Count(), 0);
    for (int32_t t = 0; t < Sec->Xomatismoi->Count(); ++t) {
        const TXomPinakas* table = Sec->Xomatismoi->Item(t);
        ASSERT_NE(table, nullptr);
        for (size_t k = 0; k < 3; ++k)
            for (size_t j = 0; j < 3; ++j)
                EXPECT_EQ(table->Yposthlh[5 + 3 * k + j], std::string(c.Columns[j]) + " " + c.Names[k]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Samples, SampleMaterialNames,
    ::testing::Values(TSampleMaterials{"Sample.qzw", {"Γαίες", "Ημίβραχος", "Βράχος"}, {"Ποσ.", "Εμβ.", "Όγκ."}},
                      TSampleMaterials{"Sample_EN.qzw", {"Earth", "Soft rock", "Rock"}, {"Perc.", "Area", "Vol."}}));

}  // namespace
}  // namespace vialtro

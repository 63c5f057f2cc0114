// The library files a section set exports: its typical sections as a
// typical-sections library, read back by the library's own readers (the
// index and the set defaults' loader), and a file that cannot be written
// leaving the earlier one as it was.
#include "sections/catalogue/typ_ergasies_file.h"
#include "sections/catalogue/typikh_import.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/works/set_defaults.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vialtro;

namespace {

std::vector<std::pair<std::string, int32_t>> NamesAndIds(const TSecProjectModel& set)
{
    std::vector<std::pair<std::string, int32_t>> out;
    for (int32_t i = 0; i < set.TypikhCount(); ++i)
        out.emplace_back(set.TypikhAt(i)->Name(), set.TypikhAt(i)->id);
    return out;
}

}  // namespace

TEST(LibraryFiles, TypicalSectionsLibraryReadsBackWithItsIndexAndEveryTypical)
{
    vialtro::testing::TempFolder dir;
    TSecProjectModel source(nullptr);
    source.Typikes.Clear();
    source.TypikesDefaults();
    source.TypikhAt(0)->SetName("Ορεινή 'Α'");
    ASSERT_EQ(source.TypikhCount(), 2);
    const std::filesystem::path file = dir.Path / "Export.KTD";
    ASSERT_EQ(SaveTypikesLibrary(source, file), "");

    auto archive = TKesFile::CreateRead(file);
    ASSERT_TRUE(archive);
    const std::vector<TTypIndexEntry> index = ReadTypikhIndex(*archive);
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index[0].Name, "Ορεινή 'Α'");
    EXPECT_EQ(index[1].id, source.TypikhAt(1)->id);
    archive.reset();

    TSecProjectModel target(nullptr);
    target.Typikes.Clear();
    EXPECT_EQ(LoadDefaultTypikes(target, file), 2);
    EXPECT_EQ(NamesAndIds(target), NamesAndIds(source));
    // Every carriageway and slope set came with its typical section.
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(target.TypikhAt(i)->Odostrosies.Count(), source.TypikhAt(i)->Odostrosies.Count()) << i;
        EXPECT_EQ(target.TypikhAt(i)->Pranh.Count(), source.TypikhAt(i)->Pranh.Count()) << i;
    }
}

// The file cannot be made (its temporary name is taken by a folder): the
// reason comes back and the earlier file is as it was.
TEST(LibraryFiles, ALibraryThatCannotBeWrittenLeavesTheEarlierFileAsItWas)
{
    vialtro::testing::TempFolder dir;
    const std::filesystem::path file = dir.Path / "Export.KTD";
    std::ofstream(file) << "earlier";
    std::filesystem::create_directories(dir.Path / "Export.KTD.tmp" / "x");
    TSecProjectModel source(nullptr);
    source.TypikesDefaults();
    EXPECT_NE(SaveTypikesLibrary(source, file), "");
    std::ifstream in(file);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "earlier");
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "Export.KTD.old"));
}

// The table of damage: the saved English sample with one change in one
// block of its directory (a letter of the name, the version, the first byte
// of the data, the length), opened through the program's open (the open of
// File > Open, its messages answered). Each copy is refused with a reason,
// opens whole (it saves the blocks the undamaged sample saves) or opens
// with a message naming the block's part (in words, without a Greek letter
// in the English interface); it never opens a half project without a
// word, and no open changes the file. A row is a block of the directory.
#include "app/tests/damaged_file.h"
#include "app/tests/interface_walk.h"
#include "app/tests/started_program_fixture.h"

#include "core/message_box.h"
#include "document/project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace vialtro::testing {
namespace {

namespace fs = std::filesystem;

const fs::path TableSample = TStartedProgram::SourceSample("Sample_EN.qzw");

const std::vector<TDirectoryBlock>& SampleDirectory()
{
    static const std::vector<TDirectoryBlock> blocks = DirectoryBlocks(TableSample);
    return blocks;
}

std::string FileBytes(const fs::path& File)
{
    std::ifstream in(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A letter and digit name for a row: the entry and the name's ASCII.
std::string RowName(size_t Row)
{
    const TDirectoryBlock& block = SampleDirectory()[Row];
    std::string name = "Entry" + std::to_string(block.Entry) + "_";
    for (const char c : block.Name)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            name += c;
    return name;
}

constexpr TFileDamage TableDamages[] = {TFileDamage::NameLetter, TFileDamage::Version, TFileDamage::FirstByte,
                                        TFileDamage::Length};

class DamagedSampleOpen : public ::testing::TestWithParam<std::tuple<size_t, size_t>> {
public:
    static void SetUpTestSuite()
    {
        Program = std::make_unique<TStartedProgram>(TStartedProgram::InLanguage("EN"));
        // What the undamaged sample saves, opened the same way.
        TProject clean;
        ASSERT_TRUE(clean.LoadFromFile(TableSample));
        CleanBlocks = clean.SavedBlocks();
    }
    static void TearDownTestSuite()
    {
        Program.reset();
        CleanBlocks.clear();
    }
    static std::unique_ptr<TStartedProgram> Program;
    static std::vector<TProject::TSavedBlock> CleanBlocks;
};
std::unique_ptr<TStartedProgram> DamagedSampleOpen::Program;
std::vector<TProject::TSavedBlock> DamagedSampleOpen::CleanBlocks;

TEST_P(DamagedSampleOpen, IsRefusedWholeOrToldNeverAHalfProjectAndLeavesTheFile)
{
    ASSERT_TRUE(Program && Program->Started);
    const TDirectoryBlock& block = SampleDirectory()[std::get<0>(GetParam())];
    const TFileDamage damage = TableDamages[std::get<1>(GetParam())];
    const fs::path file = Program->Root / "Damaged.qzw";
    fs::copy_file(TableSample, file, fs::copy_options::overwrite_existing);
    if (!DamageFile(file, block, damage))
        GTEST_SKIP() << "nothing of the block to change";
    const std::string before = FileBytes(file);

    struct TShown {
        std::string Text;
        std::vector<std::string> List;
    };
    std::vector<TShown> shown;
    const TMessageBoxHandler old = SetMessageBoxHandler([&shown](const TMessageRequest& r) {
        shown.push_back({r.Text, r.List});
        return static_cast<int>(mrOk);
    });
    std::string outcome;
    {
        TProject project;
        const bool opened = project.LoadFromFile(file);
        const std::string damagedName = damage == TFileDamage::NameLetter ? DamagedName(block) : block.Name;
        // The open's message names the parts it could not read, the block
        // among them (in words; the block's own name goes to the log).
        const bool listed = std::any_of(project.UnreadParts.begin(), project.UnreadParts.end(),
                                        [&](const TProject::TUnreadPart& p) {
                                            return p.Block == block.Name || p.Block == damagedName;
                                        });
        const bool named = listed && std::any_of(shown.begin(), shown.end(), [&](const TShown& s) {
            return !s.List.empty() && s.List == project.UnreadPartLines();
        });
        // In the English interface, no message shows a Greek letter.
        for (const TShown& s : shown) {
            EXPECT_FALSE(HasGreekLetter(QString::fromStdString(s.Text))) << s.Text;
            for (const std::string& line : s.List)
                EXPECT_FALSE(HasGreekLetter(QString::fromStdString(line))) << line;
        }
        if (!opened)
            outcome = shown.empty() || shown.back().Text.empty() ? "refused without a reason" : "refused";
        else if (named)
            outcome = project.OpenedWithoutParts || project.SavedBlocks() == CleanBlocks ? "told"
                                                                                          : "told, Save not asking";
        else if (project.SavedBlocks() == CleanBlocks)
            outcome = "whole";
        else
            outcome = "silent";
    }
    SetMessageBoxHandler(old);
    std::cout << "damage table: " << block.Name << " " << FileDamageName(damage) << ": " << outcome << "\n";
    EXPECT_TRUE(outcome == "refused" || outcome == "whole" || outcome == "told")
        << block.Name << " " << FileDamageName(damage) << ": " << outcome;
    EXPECT_TRUE(FileBytes(file) == before) << "the open changed the file";
}

INSTANTIATE_TEST_SUITE_P(EveryBlock, DamagedSampleOpen,
                         ::testing::Combine(::testing::Range<size_t>(0, SampleDirectory().size()),
                                            ::testing::Range<size_t>(0, std::size(TableDamages))),
                         [](const ::testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
                             return RowName(std::get<0>(info.param)) + "_" +
                                    FileDamageName(TableDamages[std::get<1>(info.param)]);
                         });

}  // namespace
}  // namespace vialtro::testing

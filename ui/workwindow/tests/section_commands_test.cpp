#include "ui/workwindow/section_commands.h"

#include "ui/workwindow/test_work_form.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

TEST(SectionCommands, AnEmptyFunctionCountsAsUnregisteredAndRunsNothing)
{
    const std::string name = "test: empty command";
    SectionCommands()[name] = {};
    EXPECT_FALSE(SectionCommandRegistered(name));
    TTestWorkForm form;
    EXPECT_FALSE(RunSectionCommand(name, form, nullptr));
    SectionCommands().erase(name);
    EXPECT_FALSE(RunSectionCommand("test: never registered", form, nullptr));
}

TEST(SectionCommands, ACommandThatRemovesItselfWhileRunningFinishesSafely)
{
    const std::string name = "test: self-removing";
    int ran = 0;
    SectionCommands()[name] = [&](TCommonForm&, TSec* Sec) {
        EXPECT_EQ(Sec, nullptr);
        SectionCommands().erase(name);
        ++ran;
    };
    ASSERT_TRUE(SectionCommandRegistered(name));
    TTestWorkForm form;
    EXPECT_TRUE(RunSectionCommand(name, form, nullptr));
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(SectionCommandRegistered(name));
}

}  // namespace
}  // namespace vialtro

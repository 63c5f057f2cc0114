#include "core/my_ini_file.h"
#include "script/ide/ide_options.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

TEST(IDESettings, AMissingFileGivesTheDefaults)
{
    TMyIniFile ini("/nonexistent/Language.ini", std::string_view());
    TIDESettings s;
    ReadIDESettings(ini, s);
    EXPECT_EQ(s.Editor.Pages[ptFile].Edit.TabLength, 2);
    EXPECT_EQ(s.Options.RunTime.ProcessMessagesInterval, 100);
    EXPECT_FALSE(s.Options.RunTime.RunInThread);
}

}  // namespace
}  // namespace vialtro

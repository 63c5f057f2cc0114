// The shared open and save dialog: its request as the dialog service gets
// it, and the file name it hands back or keeps.
#include "app/file_dialogs.h"

#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// Runs SelectFileDialog against stub Open and Save handlers and checks the request they receive
// and what becomes of the caller's name. Answer installs both stubs; each copies the request into
// Seen, raises its own flag and returns the given file. The handlers and RememberLastExportDir
// outlive a single test, so the fixture keeps the old values and puts them back in TearDown. That
// also removes the stubs, which hold a pointer to the fixture, before it is destroyed.
class SelectFile : public ::testing::Test {
protected:
    void SetUp() override { Old = FileDialogs(); }
    void TearDown() override
    {
        FileDialogs() = Old;
        RememberLastExportDir = OldRemember;
    }
    TFileDialogs Old;
    bool OldRemember = RememberLastExportDir;
    TFileDialogRequest Seen;
    bool SawSave = false, SawOpen = false;
    void Answer(std::optional<std::filesystem::path> file)
    {
        FileDialogs().Open = [this, file](QWidget*, const TFileDialogRequest& r) {
            Seen = r;
            SawOpen = true;
            return file;
        };
        FileDialogs().Save = [this, file](QWidget*, const TFileDialogRequest& r) {
            Seen = r;
            SawSave = true;
            return file;
        };
    }
};

TEST_F(SelectFile, EmptyFilterOffersAllFilesAndStartsInTheProjectsFolder)
{
    Answer(std::filesystem::path("/data/points.txt"));
    TProject project;
    project.FName = "/home/engineer/roads/project.qzw";
    // With remembering off and no folder given, the start folder comes from the project's path,
    // here its parent "/home/engineer/roads".
    RememberLastExportDir = false;
    std::string name = "old.txt";
    EXPECT_TRUE(SelectFileDialog(name, "", "txt", "Title", "", false, 4, &project));
    EXPECT_TRUE(SawOpen);
    EXPECT_FALSE(SawSave);
    EXPECT_EQ(Seen.Filter, TranslateText("Όλα τα αρχεία") + " (*.*)|*.*");
    EXPECT_EQ(Seen.InitialFolder, std::filesystem::path("/home/engineer/roads"));
    EXPECT_EQ(Seen.FileName, "old.txt");
    EXPECT_EQ(Seen.DefaultExtension, "txt");
    EXPECT_EQ(Seen.Title, "Title");
    EXPECT_EQ(Seen.Options, 4u);
    EXPECT_EQ(name, "/data/points.txt");
    // A given folder wins; a remembered folder leaves the start to the dialog.
    EXPECT_TRUE(SelectFileDialog(name, "Text|*.txt", "", "", "/given", true, 0, &project));
    // The flags are not reset between calls, but SawSave was still false above, so this call must
    // have raised it.
    EXPECT_TRUE(SawSave);
    EXPECT_EQ(Seen.InitialFolder, std::filesystem::path("/given"));
    EXPECT_EQ(Seen.Filter, "Text|*.txt");
    RememberLastExportDir = true;
    EXPECT_TRUE(SelectFileDialog(name, "", "", "", "", false, 0, &project));
    EXPECT_TRUE(Seen.InitialFolder.empty());
    RememberLastExportDir = false;
    // Without a project there is no path to take a folder from, so the request leaves it empty.
    EXPECT_TRUE(SelectFileDialog(name, "", "", "", "", false, 0, nullptr));
    EXPECT_TRUE(Seen.InitialFolder.empty());
}

TEST_F(SelectFile, CancelledDialogKeepsTheName)
{
    Answer(std::nullopt);
    std::string name = "kept.txt";
    EXPECT_FALSE(SelectFileDialog(name, "", "", "", "", true, 0, nullptr));
    EXPECT_EQ(name, "kept.txt");
}

}  // namespace
}  // namespace vialtro

// The resource builder's window, offscreen, by its visible texts.
#include "graphics/ui/resource_builder_form.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>

#include <fstream>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Gives each test a form whose builder works in a temporary folder, with message boxes collected
// in Boxes instead of shown. The handler is global, so SetUp keeps the earlier one and TearDown
// puts it back.
struct BuilderForm : ::testing::Test {
    vialtro::testing::TempFolder Folder;
    std::vector<std::string> Boxes;
    TMessageBoxHandler Previous;
    TResourceBuilderForm Form;
    void SetUp() override
    {
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            // Answers at once, so an error box cannot block the test waiting for a click.
            return 1;
        });
        Form.Builder.SourceFolder = Folder.Path / "dev";
        Form.Builder.TargetFolder = Folder.Path / "shared";
        fs::create_directories(Form.Builder.SourceFolder);
        fs::create_directories(Form.Builder.TargetFolder);
        // The four characters are the "4 bytes total" that the build test expects.
        std::ofstream(Form.Builder.SourceFolder / "a.txt") << "abcd";
    }
    void TearDown() override { SetMessageBoxHandler(Previous); }
    std::string Status(int panel) const
    {
        return (panel == 0 ? Form.FilePanel : Form.StatePanel)->text().toStdString();
    }
    fs::path Config(const std::string& text)
    {
        const fs::path p = Folder.Path / "packs.cfg";
        // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of
        // the statement, so the file is complete before the form reads it.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
};

}  // namespace

TEST_F(BuilderForm, WithoutAFileOnlyOpeningIsOffered)
{
    EXPECT_EQ(Form.windowTitle().toStdString(), "Resource Builder");
    EXPECT_EQ(Status(0), "No file loaded");
    EXPECT_EQ(Status(1), "");
    EXPECT_TRUE(Form.tbOpen->isEnabled());
    EXPECT_FALSE(Form.tbVerify->isEnabled());
    EXPECT_FALSE(Form.miBuild->isEnabled());
    // The tool bar and menu actions are separate objects, so checks on either kind show that
    // UpdateControls reaches both.
    EXPECT_FALSE(Form.miSave->isEnabled());
    EXPECT_EQ(Form.tbBuild->toolTip().toStdString(), "Build package(s)");
}

TEST_F(BuilderForm, VerifyReportsTheErrorAndKeepsTheState)
{
    ASSERT_TRUE(Form.LoadFile(Config("[Files\r\na.txt\r\n").string()));
    EXPECT_EQ(Status(0), "packs.cfg");
    EXPECT_EQ(Status(1), "Ready");
    EXPECT_TRUE(Form.tbVerify->isEnabled());
    Form.miVerify->trigger();
    ASSERT_EQ(Boxes.size(), 1u);
    // The line "[Files" lacks its closing bracket, and the message names the keyword without its
    // last letter.
    EXPECT_EQ(Boxes[0], "Unknown keyword 'File' in line 1");
    EXPECT_EQ(Status(1), "Ready");
    // The log holds just the first pass, so the run ended there.
    EXPECT_EQ(Form.meLog->toPlainText().toStdString(), "Pass 1: Verifying...");
}

TEST_F(BuilderForm, BuildWritesThePackageAndShowsTheTotals)
{
    ASSERT_TRUE(Form.LoadFile(Config("[Version]\r\n2\r\n[Name]\r\np.dat\r\n[Files]\r\na.txt\r\n").string()));
    Form.tbBuild->trigger();
    EXPECT_TRUE(Boxes.empty());
    // One [Name] section with one listed file of four bytes gives these totals.
    EXPECT_EQ(Status(1), "Compiled (1 packages, 1 files, 4 bytes total)");
    EXPECT_TRUE(fs::exists(Form.Builder.TargetFolder / "p.dat"));
    EXPECT_TRUE(Form.meLog->toPlainText().endsWith("Done."));
    // Editing and saving keep the state; the file gets the memo's text.
    Form.meConfiguration->appendPlainText("' edited");
    Form.miSave->trigger();
    // Saving leaves the builder's state alone, so the totals of the last build stay although the
    // memo has changed.
    EXPECT_EQ(Status(1), "Compiled (1 packages, 1 files, 4 bytes total)");
    EXPECT_NE(vialtro::testing::ReadFile(Folder.Path / "packs.cfg").find("' edited"), std::string::npos);
}

TEST_F(BuilderForm, Picture)
{
    QApplication::setCursorFlashTime(0);  // a steady caret in the picture
    ASSERT_TRUE(Form.LoadFile(Config("' packs\r\n[Name]\r\np.dat\r\n[Files]\r\na.txt\r\n").string()));
    // Puts lines into the log, so the picture covers more than the configuration.
    Form.miVerify->trigger();
    Form.resize(480, 320);
    Form.show();
    // Lets the pending show and layout events run before the window is grabbed.
    QApplication::processEvents();
    const QImage actual = Form.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const std::string golden = std::string(VIALTRO_TEST_DATA) + "/golden/resource_builder_form.png";
    // With the variable set to 1 the picture is stored first, so the comparison below then reads
    // back what this run drew.
    if (const char* update = std::getenv("VIALTRO_UPDATE_GOLDEN"); update && std::string(update) == "1")
        actual.save(QString::fromStdString(golden), "PNG");
    // Both images are brought to one pixel format first, since the comparison is exact and a
    // different format could fail it. A missing golden file loads as a null image and fails too.
    EXPECT_EQ(QImage(QString::fromStdString(golden)).convertToFormat(QImage::Format_ARGB32), actual)
        << "differs from " << golden;
}

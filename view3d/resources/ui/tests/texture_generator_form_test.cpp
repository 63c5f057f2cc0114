// The texture generator: workspace numbering when tabs close, the current
// workspace after closing in the middle, the recent files read from the
// ini file (and a file that cannot be read), the texture and filter
// commands with the status line, saving the texture, and the window with
// a composed arrow.
#include "view3d/resources/ui/texture_generator_form.h"

#include "core/message_box.h"
#include "core/tests/shell_output.h"
#include "engine/surface.h"
#include "ui/tests/widget_golden.h"
#include "ui/tests/widget_texts.h"
#include "view3d/resources/procedural_texture.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QTabBar>

#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, and the messages shown meanwhile.
struct TGeneratorFixture : ::testing::Test {
    fs::path Folder = fs::temp_directory_path() / ("texture_generator_test_" + std::to_string(::getpid()));
    std::vector<std::string> Messages;
    TMessageBoxHandler Previous;
    void SetUp() override
    {
        fs::create_directories(Folder);
        Previous = SetMessageBoxHandler([this](const TMessageRequest& R) {
            Messages.push_back(R.Text);
            return 1;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        fs::remove_all(Folder);
    }
    fs::path Ini(const std::string& Text)
    {
        const fs::path p = Folder / "TextureGenerator.INI";
        std::ofstream(p) << Text;
        return p;
    }
    static void Trigger(QWidget& W, const char* Name)
    {
        QAction* a = W.findChild<QAction*>(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
    }
};

TEST_F(TGeneratorFixture, ClosingTheNewestWorkspaceReusesItsNumberAndClosingAnOlderOneDoesNot)
{
    TT3dTextureGeneratorForm f(nullptr, Folder / "none.ini");
    EXPECT_EQ(f.windowTitle(), "Texture Generator r2006.06.05");
    f.NewWorkspace();
    f.NewWorkspace();
    EXPECT_EQ(f.CurrentWorkspace->Name, "Workspace 2");
    f.CloseSelected();
    f.NewWorkspace();
    EXPECT_EQ(f.CurrentWorkspace->Name, "Workspace 2");
    EXPECT_EQ(f.CurrentWorkspace->Id, 2);
    f.SelectWorkspace(0);
    f.CloseSelected();  // workspace 1: the counter stays
    f.NewWorkspace();
    EXPECT_EQ(f.CurrentWorkspace->Name, "Workspace 3");
    // Closing all from the first tab: only the newest gives its number back.
    f.CloseAll();
    EXPECT_TRUE(f.Workspaces.empty());
    EXPECT_EQ(f.CurrentWorkspace, nullptr);
    f.NewWorkspace();
    EXPECT_EQ(f.CurrentWorkspace->Name, "Workspace 3");
}

TEST_F(TGeneratorFixture, ClosingATabInTheMiddleKeepsTheWorkspaceOfTheTabThenSelected)
{
    TT3dTextureGeneratorForm f(nullptr, Folder / "none.ini");
    for (int i = 0; i < 4; ++i)
        f.NewWorkspace();
    auto* tabs = f.findChild<QTabBar*>("tcFiles");
    f.SelectWorkspace(1);
    f.CloseSelected();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(f.CurrentWorkspace, f.Workspaces[1].get());
    EXPECT_EQ(f.CurrentWorkspace->Name, "Workspace 3");
    // The selected last tab closed: the previous one.
    f.SelectWorkspace(2);
    f.CloseSelected();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(f.CurrentWorkspace->Name, "Workspace 3");
    // A tab before the selected one closed: the selection stays on its workspace.
    f.CloseWorkspace(0);
    EXPECT_EQ(f.CurrentWorkspace->Name, "Workspace 3");
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "Workspace 3");
}

TEST_F(TGeneratorFixture, TheRecentFilesComeFromTheIniFileAndReopenIsDisabledWithoutThem)
{
    {
        TT3dTextureGeneratorForm f(nullptr, Folder / "none.ini");
        EXPECT_FALSE(f.findChild<QMenu*>("miReopen")->isEnabled());
    }
    TT3dTextureGeneratorForm f(nullptr, Ini("[Recent]\r\nFile0=C:\\Textures\\a.bmp\r\nFile1=/tmp/b.bmp\r\n"
                                           "File3=/tmp/after-a-gap.bmp\r\n"));
    QMenu* reopen = f.findChild<QMenu*>("miReopen");
    EXPECT_TRUE(reopen->isEnabled());
    ASSERT_EQ(reopen->actions().size(), 2);  // up to the first empty name
    EXPECT_EQ(reopen->actions()[1]->text(), "1 b.bmp");
    EXPECT_EQ(reopen->actions()[1]->shortcut(), QKeySequence("Alt+2"));
    EXPECT_EQ(f.RecentFiles[3], "/tmp/after-a-gap.bmp");
    EXPECT_TRUE(Messages.empty());
    // A file that cannot be read: a message and no recent files.
    fs::create_directories(Folder / "folder.ini");
    TT3dTextureGeneratorForm bad(nullptr, Folder / "folder.ini");
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_FALSE(bad.findChild<QMenu*>("miReopen")->isEnabled());
    EXPECT_TRUE(bad.RecentFiles[0].empty());
}

TEST_F(TGeneratorFixture, TextureCommandsNeedAWorkspaceAndFiltersATextureAndTheStatusLineNamesTheSizes)
{
    TT3dTextureGeneratorForm f(nullptr, Folder / "none.ini");
    Trigger(f, "miArrow");  // no workspace: nothing
    Trigger(f, "miGaussianBlur");
    EXPECT_TRUE(f.StatusText().isEmpty());
    f.NewWorkspace();
    Trigger(f, "miPaint");  // no texture yet
    EXPECT_EQ(f.CurrentWorkspace->Texture, nullptr);
    Trigger(f, "miZebra");
    ASSERT_NE(f.CurrentWorkspace->Texture, nullptr);
    const TProceduralTexture& t = *f.CurrentWorkspace->Texture;
    EXPECT_NE(dynamic_cast<const TRoadMarkingZebra*>(&t), nullptr);
    EXPECT_EQ(t.Resolution, 256);
    EXPECT_EQ(f.StatusText(), QString::asprintf("Resolution: 256 Image: [%d x %d] Texture: [%d x %d]", t.Image->Width,
                                                t.Image->Height, t.Texture->Width, t.Texture->Height));
    const uint32_t before = t.Image->GetPixel(t.Image->Width / 2, t.Image->Height / 2);
    for (int i = 0; i < 4; ++i)
        Trigger(f, "miAverageBlur");
    Trigger(f, "miScratches3");
    int32_t changed = 0;
    for (int32_t y = 0; y < t.Image->Height; y += 7)
        for (int32_t x = 0; x < t.Image->Width; x += 7)
            changed += t.Image->GetPixel(x, y) != before;
    EXPECT_GT(changed, 0);
    // Stripe and line are the same painted line.
    Trigger(f, "miStripePainted");
    EXPECT_NE(dynamic_cast<const TRoadLine*>(f.CurrentWorkspace->Texture.get()), nullptr);
    // Closing the workspace empties the picture and the status line.
    f.CloseSelected();
    EXPECT_TRUE(f.StatusText().isEmpty());
}

TEST_F(TGeneratorFixture, SaveAsWritesTheTextureAsABitmapAndAPlaceThatCannotBeWrittenGivesAMessage)
{
    TT3dTextureGeneratorForm f(nullptr, Folder / "none.ini");
    f.NewWorkspace();
    EXPECT_FALSE(f.SaveTextureAs((Folder / "none.bmp").string()));  // no texture
    Trigger(f, "miLineRoundPainted");
    const fs::path out = Folder / "round.bmp";
    ASSERT_TRUE(f.SaveTextureAs(out.string()));
    std::ifstream in(out, std::ios::binary);
    char magic[2] = {};
    in.read(magic, 2);
    EXPECT_EQ(std::string(magic, 2), "BM");
    EXPECT_GT(fs::file_size(out), 54u);
    // As an image program reads it (ImageMagick): a bitmap of the texture's
    // size whose pixels are the texture's.
    const polyra::vcTSurface& texture = *f.CurrentWorkspace->Texture->Texture;
    int status = 0;
    const std::string size = testing::Shell("identify -format '%w %h' '" + out.string() + "'", status);
    EXPECT_EQ(size, std::to_string(texture.Width) + " " + std::to_string(texture.Height));
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{texture.Width / 2, texture.Height / 2},
                              std::pair{texture.Width / 3, texture.Height - 1}}) {
        const uint32_t p = texture.GetPixel(x, y);
        const std::string at = testing::Shell("convert '" + out.string() + "' -alpha off -format '%[pixel:p{" +
                                                  std::to_string(x) + "," + std::to_string(y) + "}]' info:",
                                              status);
        EXPECT_EQ(at, "srgb(" + std::to_string(p >> 16 & 0xFF) + "," + std::to_string(p >> 8 & 0xFF) + "," +
                          std::to_string(p & 0xFF) + ")")
            << x << ", " << y;
    }
    std::ofstream(Folder / "file") << "x";
    EXPECT_FALSE(f.SaveTextureAs((Folder / "file" / "x.bmp").string()));
    EXPECT_EQ(Messages.size(), 1u);
    EXPECT_NE(f.CurrentWorkspace->Texture, nullptr);  // the workspace as it was
}

TEST_F(TGeneratorFixture, TheWindowWithAComposedArrowInTheSecondWorkspace)
{
    TT3dTextureGeneratorForm f(nullptr, Ini("[Recent]\nFile0=/tmp/arrow.bmp\n"));
    f.NewWorkspace();
    f.NewWorkspace();
    Trigger(f, "miArrow");
    f.resize(640, 480);
    std::vector<std::pair<std::string, QString>> texts;
    testing::CollectWidgetTexts(f, texts);
    for (const auto& [name, text] : texts)
        EXPECT_FALSE(testing::HasGreek(text)) << name;
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "texture_generator_form"));
}

}  // namespace
}  // namespace vialtro

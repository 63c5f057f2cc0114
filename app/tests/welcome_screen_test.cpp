// The start page: file lists and their thumbnails, the area framework, the
// sections' justified text, the page layout, the sidebar's rules, a golden
// picture of the whole page and its life in the first main window.
#include "app/file_dialogs.h"
#include "app/file_list.h"
#include "app/main_form.h"
#include "app/main_form_welcome.h"
#include "app/recent_files.h"
#include "app/screencasts_form.h"
#include "app/sidebar.h"
#include "app/start_page_areas.h"
#include "app/start_page_drawing.h"
#include "app/start_page_sections.h"
#include "app/welcome_screen.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/rgb_image.h"
#include "document/translation_file.h"
#include "engine/context.h"
#include "engine/qt/polyra_control.h"
#include "engine/off_screen.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "online/get_inet_file.h"
#include "platform/network_mounts.h"
#include "ui/tests/widget_golden.h"
#include "visuals/startup_textures.h"

#include "welcome_test_support.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>

using namespace vialtro;
using namespace vialtro::welcome;
namespace fs = std::filesystem;

namespace {

// The block every save writes its thumbnail into.
constexpr const char* ThumbnailBlockName = "Thumbnail (2008-10-29)";

using TTemp = vialtro::testing::TWelcomeTemp;
using vialtro::testing::TCurrentContext;

std::string Le32(int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

TRgbImage Gradient(int w, int h, int hue)
{
    TRgbImage image;
    image.Width = w;
    image.Height = h;
    image.Pixels.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = image.Pixels.data() + (size_t(y) * w + x) * 3;
            p[0] = static_cast<uint8_t>((x * 255 / std::max(1, w - 1) + hue) % 256);
            p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
            p[2] = static_cast<uint8_t>(255 - hue);
        }
    return image;
}

void WriteContainer(const fs::path& file, const std::vector<std::pair<std::string, std::string>>& blocks)
{
    auto archive = TKesFile::Rewrite(file);
    for (const auto& [name, bytes] : blocks) {
        TBlockHandlePtr h = archive->NewBlock(name);
        archive->WriteBlock(h.get(), bytes.data(), static_cast<int32_t>(bytes.size()));
        archive->CloseBlock(h);
    }
    archive->Close();
}

// A project file whose thumbnail block holds the picture.
void WriteProjectWithThumbnail(const fs::path& file, const TRgbImage& picture)
{
    const std::string jpeg = EncodeJpeg(picture, 95);
    WriteContainer(file, {{"Other", "x"}, {ThumbnailBlockName, Le32(int32_t(jpeg.size())) + jpeg}});
}

bool SamePixels(const polyra::vcTSurface& a, const polyra::vcTSurface& b)
{
    if (a.Width != b.Width || a.Height != b.Height)
        return false;
    for (int32_t y = 0; y < a.Height; ++y)
        for (int32_t x = 0; x < a.Width; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}


}  // namespace

// ---- thumbnails ---------------------------------------------------------------

TEST(FileEntry, TheThumbnailIsReadFromTheProjectFile)
{
    TTemp t;
    const fs::path file = t.Path / "Road.qzw";
    WriteProjectWithThumbnail(file, Gradient(512, 384, 40));
    TFileEntry entry;
    entry.Filename = file;
    ASSERT_TRUE(entry.ReadThumbnail());
    // The JPEG comes back close to the picture written.
    const uint32_t p = entry.Thumbnail->GetPixel(256, 100);
    EXPECT_NEAR(int((p >> 16) & 0xFF), (256 * 255 / 511 + 40) % 256, 12);
    EXPECT_NEAR(int((p >> 8) & 0xFF), 100 * 255 / 383, 12);
}

TEST(FileEntry, PlaceholdersTellAMissingPictureFromAFileInUse)
{
    TTemp t;
    const fs::path none = t.Path / "none.qzw", text = t.Path / "text.qzw", damaged = t.Path / "damaged.qzw",
                   held = t.Path / "held.qzw";
    WriteContainer(none, {{"Other", "x"}});
    std::ofstream(text) << "not a project";
    WriteContainer(damaged, {{ThumbnailBlockName, Le32(2000) + "\xFF\xD8 broken"}});
    WriteProjectWithThumbnail(held, Gradient(64, 48, 0));
    const auto missing = GetErrorBitmap("");
    const auto inUse = GetErrorBitmap("Το αρχείο χρησιμοποιείται");
    ASSERT_FALSE(SamePixels(*missing, *inUse));
    for (const fs::path& file : {none, text, damaged, t.Path / "gone.qzw", t.Path}) {
        TFileEntry entry;
        entry.Filename = file;
        EXPECT_FALSE(entry.ReadThumbnail()) << file;
        EXPECT_TRUE(SamePixels(*entry.Thumbnail, *missing)) << file;
    }
    // Another holder's write lock on the whole file, as a project open
    // elsewhere holds it.
    const int fd = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &lock), 0);
    TFileEntry entry;
    entry.Filename = held;
    EXPECT_FALSE(entry.ReadThumbnail());
    EXPECT_TRUE(SamePixels(*entry.Thumbnail, *inUse));
    ::close(fd);
    EXPECT_TRUE(entry.ReadThumbnail());
}

TEST(FileEntry, APictureLargerThanTheThumbnailIsClippedNotCopiedPastIt)
{
    polyra::vcTSurface big(700, 500, 32, true);
    for (int32_t y = 0; y < 500; ++y)
        for (int32_t x = 0; x < 700; ++x)
            big.SetPixel(x, y, 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF));
    TFileEntry entry;
    entry.UpdateThumbnail(big);
    ASSERT_EQ(entry.Thumbnail->Width, 512);
    ASSERT_EQ(entry.Thumbnail->Height, 384);
    EXPECT_EQ(entry.Thumbnail->GetPixel(511, 383), big.GetPixel(511, 383));
    EXPECT_EQ(entry.Thumbnail->GetPixel(10, 20), big.GetPixel(10, 20));
    // A smaller one lies at the top-left corner on a cleared thumbnail.
    polyra::vcTSurface small(10, 10, 32, true);
    small.Fill(0xFF102030u, 1);
    entry.UpdateThumbnail(small);
    EXPECT_EQ(entry.Thumbnail->GetPixel(9, 9), 0xFF102030u);
    EXPECT_EQ(entry.Thumbnail->GetPixel(10, 10), 0u);
}

TEST(FileEntry, ShrinkingAveragesTheSourceUnderEachPixel)
{
    // Columns alternate black and white: halved, every pixel is mid grey.
    polyra::vcTSurface stripes(512, 384, 32, true);
    for (int32_t y = 0; y < 384; ++y)
        for (int32_t x = 0; x < 512; ++x)
            stripes.SetPixel(x, y, x % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    TFileEntry entry;
    entry.UpdateThumbnail(stripes);
    const auto half = entry.GetThumbnailAsSurface(256, 192);
    EXPECT_EQ(half->GetPixel(0, 0), 0xFF7F7F7Fu);
    EXPECT_EQ(half->GetPixel(255, 191), 0xFF7F7F7Fu);
    const auto small = entry.GetThumbnailAsSurface(128, 96);
    EXPECT_EQ(small->GetPixel(64, 48), 0xFF7F7F7Fu);
}

TEST(FileEntry, NetThumbnailsOffLeavesFilesOnNetworkMountsUnopened)
{
    // This machine's own folders are not network mounts: with the setting off
    // a local project still shows its picture.
    TTemp t;
    const fs::path file = t.Path / "Local.qzw";
    WriteProjectWithThumbnail(file, Gradient(64, 48, 0));
    const bool saved = NetThumbnails;
    NetThumbnails = false;
    TFileEntry entry;
    entry.Filename = file;
    EXPECT_EQ(entry.ReadThumbnail(), !platform::IsOnNetworkMount(fs::absolute(file)));
    NetThumbnails = saved;
}

// ---- file lists ------------------------------------------------------------------

TEST(FileList, FillSkipsMissingFilesAndUpdateKeeps101)
{
    TTemp t;
    welcome::TSection section(1);
    TArea area(&section);
    TFileList list(&area);
    list.RegisterActiveAreas();
    std::vector<fs::path> names;
    for (int i = 0; i < 102; ++i) {
        names.push_back(t.Path / ("P" + std::to_string(i) + ".qzw"));
        std::ofstream(names.back()) << "x";
    }
    names.insert(names.begin() + 3, t.Path / "deleted.qzw");
    std::vector<fs::path> first(names.begin(), names.begin() + 102);  // 101 files and the missing one
    list.Fill(first);
    ASSERT_EQ(list.FileEntries.size(), 101u);
    EXPECT_EQ(list.Find(t.Path / "deleted.qzw"), nullptr);
    // Two scroll areas and one per thumbnail.
    EXPECT_EQ(area.ActiveAreas.size(), 103u);
    // A file not in the list: the last drops, the file comes first.
    const fs::path extra = names.back();
    list.Update(extra);
    ASSERT_EQ(list.FileEntries.size(), 101u);
    EXPECT_EQ(list.FileEntries.front()->Filename, extra);
    EXPECT_EQ(list.Find(extra.parent_path() / "p101.QZW"), list.FileEntries.front().get());
    // A file already listed moves to the front, once.
    list.Update(names[50]);
    EXPECT_EQ(list.FileEntries.size(), 101u);
    EXPECT_EQ(list.FileEntries.front()->Filename, names[50]);
    EXPECT_EQ(area.ActiveAreas.size(), 103u);
}

TEST(FileList, ThumbnailSizeFollowsTheSmallerSideOfTheContext)
{
    welcome::TSection section(1);
    TArea area(&section);
    TFileList list(&area);
    struct TCase {
        int32_t W, H, ThumbW, ThumbH;
    } cases[] = {{1400, 816, 128, 96}, {800, 1200, 128, 96}, {1600, 912, 256, 192}, {1600, 864, 192, 144}};
    for (const TCase& c : cases) {
        TCurrentContext context(c.W, c.H);
        list.CalculateAreas(0, 0, 800);
        EXPECT_EQ(list.ThumbnailWidth, c.ThumbW) << c.W << "x" << c.H;
        EXPECT_EQ(list.ThumbnailHeight, c.ThumbH) << c.W << "x" << c.H;
    }
    list.Scalable = false;
    list.CalculateAreas(0, 0, 800);
    EXPECT_EQ(list.ThumbnailWidth, 64);
}

TEST(FileList, ShiftClickShowsTheFileInTheFileManagerInsteadOfLoadingIt)
{
    TTemp t;
    const fs::path file = t.Path / "A.qzw";
    std::ofstream(file) << "x";
    welcome::TSection section(1);
    TArea area(&section);
    TFileList list(&area);
    list.RegisterActiveAreas();
    list.Fill({file});
    bool shift = false;
    std::vector<std::string> loaded, shown;
    list.ShiftDown = [&] { return shift; };
    list.OnFileLoad = [&](const fs::path& f) { loaded.push_back(f.string()); };
    list.ShowInFileManager = [&](const fs::path& f) { shown.push_back(f.string()); };
    ASSERT_EQ(list.arThumbnails.size(), 1u);
    list.arThumbnails[0]->OnClick(list.arThumbnails[0]);
    shift = true;
    list.arThumbnails[0]->OnClick(list.arThumbnails[0]);
    EXPECT_EQ(loaded, std::vector<std::string>{file.string()});
    EXPECT_EQ(shown, std::vector<std::string>{file.string()});
    // The scroll areas at the ends of the list.
    list.UpdateControls();
    EXPECT_FALSE(list.arScrollLeft->Visible);
    EXPECT_FALSE(list.arScrollRight->Visible);
}

// ---- areas and sections -------------------------------------------------------------

TEST(StartPageAreas, TheLastHitAreaWinsAndAnInvisibleOneKeepsItsState)
{
    welcome::TSection section(1);
    TArea area(&section);
    TActiveArea* a = area.RegisterActiveArea(nullptr, nullptr);
    TActiveArea* b = area.RegisterActiveArea(nullptr, nullptr);
    TActiveArea* hidden = area.RegisterActiveArea(nullptr, nullptr);
    a->SetBounds(0, 0, 20, 20);
    b->SetBounds(10, 10, 20, 20);
    hidden->SetBounds(0, 0, 100, 100);
    hidden->Visible = false;
    hidden->Down = true;
    TActiveArea* found = nullptr;
    EXPECT_TRUE(area.DoPicking(15, 15, found));
    EXPECT_TRUE(a->Hit && b->Hit);
    EXPECT_EQ(found, b);
    EXPECT_FALSE(hidden->Hit);
    EXPECT_TRUE(hidden->Down);
    // Right and bottom edges are outside.
    EXPECT_FALSE(a->ContainsPoint(20, 5));
    EXPECT_TRUE(a->ContainsPoint(19, 19));
    // Leaving an area clears its pressed look.
    a->Down = true;
    found = nullptr;
    area.DoPicking(50, 50, found);
    EXPECT_FALSE(a->Down);
    EXPECT_EQ(found, nullptr);
}

TEST(StartPageAreas, TheUnderlineFadesFromOneMinusAStepToNothing)
{
    TCurrentContext context(300, 10);
    context.Context.Surface->Fill(0xFF000000u, 1);
    DrawFadingUnderline(0, 2, 256, 2);
    // Orange at alpha 1 - 1/256 over black, fading, nothing at the last pixel.
    const polyra::vcTSurface& s = *context.Context.Surface;
    const uint32_t first = s.GetPixel(0, 2);
    EXPECT_GE((first >> 16) & 0xFF, 250u);
    EXPECT_NEAR(double((first >> 8) & 0xFF), 127, 3);
    EXPECT_EQ(first & 0xFF, 0u);
    for (int32_t x = 1; x < 256; ++x)
        EXPECT_LE((s.GetPixel(x, 3) >> 16) & 0xFF, (s.GetPixel(x - 1, 3) >> 16) & 0xFF) << x;
    EXPECT_EQ(s.GetPixel(255, 3), 0xFF000000u);
    EXPECT_EQ(context.Context.Surface->GetPixel(0, 4), 0xFF000000u);
}

TEST(JustifiedText, AWordWiderThanTheColumnStandsAloneAndTheTextEnds)
{
    // Every character 10 pixels wide.
    auto width = [](const std::string& t) { return 10.0 * t.size(); };
    const auto lines = JustifyParagraph("ab Supercalifragilistic cd", 60, width);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].Text, "ab");
    EXPECT_EQ(lines[1].Text, "Supercalifragilistic");
    EXPECT_EQ(lines[2].Text, "cd");
    EXPECT_FALSE(lines[2].Broken);
    // One long word alone, first or last.
    EXPECT_EQ(JustifyParagraph("Supercalifragilistic", 60, width).size(), 1u);
    EXPECT_EQ(JustifyParagraph("a Supercalifragilistic", 60, width).back().Text, "Supercalifragilistic");
}

TEST(JustifiedText, SpreadingOnlyOnBrokenLinesAndAtMost12PixelsABlank)
{
    auto width = [](const std::string& t) { return 10.0 * t.size(); };
    // "aa bb" (50 px) in 80: broken, 30 px over one blank is more than 12.
    auto lines = JustifyParagraph("aa bb ccccccc", 80, width);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].Broken);
    EXPECT_EQ(lines[0].ExtraPerBlank, 0);
    // "aa bb cc" (80 px) in 100: 20 px over two blanks, 10 each.
    lines = JustifyParagraph("aa bb cc dddddd", 100, width);
    EXPECT_EQ(lines[0].Text, "aa bb cc");
    EXPECT_DOUBLE_EQ(lines[0].ExtraPerBlank, 10);
    // The last line of a paragraph is never spread; an empty one is a line.
    EXPECT_EQ(lines.back().ExtraPerBlank, 0);
    EXPECT_EQ(JustifyParagraph("", 100, width).size(), 1u);
}

TEST(WelcomeLayout, SidebarWidthContentWidthAndTheOtherOptions)
{
    struct TCase {
        int32_t W, H;
        double S;
        int32_t Sidebar, Content;
        bool Other;
    } cases[] = {
        {1200, 900, 1, 304, 920, true},   // narrower than 1024 + 304: the smallest band
        {1400, 807, 1, 376, 960, false},  // between: W - 1024; lower than 808 hides the options
        {2400, 808, 1, 512, 1824, true},  // very wide: at most 512
        {1500, 1600, 2, 608, 920, false}, // scaled: 304 * 2, content never below 920 px
    };
    for (const TCase& c : cases) {
        const TWelcomeLayout l = WelcomeLayout(c.W, c.H, c.S);
        EXPECT_EQ(l.SidebarWidth, c.Sidebar) << c.W;
        EXPECT_EQ(l.ContentWidth, c.Content) << c.W;
        EXPECT_EQ(l.OtherOptionsVisible, c.Other) << c.W;
        EXPECT_EQ(l.ProjectsTop, ScaleBy(c.S, 400));
    }
}

// ---- training videos ------------------------------------------------------------------

TEST(Screencasts, OnlyBareVideoFileNamesAreAccepted)
{
    const auto items = ParseScreencastList("Intro , intro.mp4\r\n"
                                           "No comma line\n"
                                           "Escape, ../../etc/passwd.mp4\n"
                                           "Absolute, /usr/bin/xterm\n"
                                           "Option, --help.mp4\n"
                                           "Script, run.sh\n"
                                           "Url, http://host/x.mp4\n"
                                           "Two, a, b.avi\n");
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items[0].Title, "Intro");
    EXPECT_EQ(items[0].FileName, "intro.mp4");
    EXPECT_EQ(items[1].Title, "No comma line");
    for (size_t i = 1; i < 7; ++i)
        EXPECT_EQ(items[i].FileName, "") << items[i].Title;
    // Everything after the first comma is the name.
    EXPECT_EQ(items[7].FileName, "a, b.avi");
    EXPECT_TRUE(IsBareVideoFileName("Road design 1.WMV"));
    EXPECT_FALSE(IsBareVideoFileName(".."));
    EXPECT_FALSE(IsBareVideoFileName("a\\b.mp4"));
}

// ---- the page -------------------------------------------------------------------------

namespace {

struct WelcomePage : ::testing::Test {
    TTemp Temp;
    TMessageBoxHandler Old;
    static void SetUpTestSuite()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        if (!PaperTexture)
            InitializeStartupTextures(2.2);
    }
    WelcomePage()
    {
        Old = SetMessageBoxHandler([](const TMessageRequest&) { return static_cast<int>(mrOk); });
    }
    ~WelcomePage() override
    {
        if (StartPage) {
            WelcomeScreen = SavedWelcomeScreen;
            log_internal::Restart();
        }
        SetMessageBoxHandler(Old);
    }
    // The program's folders made under the temporary folder and the start
    // page on for the main windows made next, as the program starts.
    void StartPageOn()
    {
        fs::create_directories(Temp.Path / "Development");
        TFolderSources sources;
        sources.ExecutablePath = Temp.Path / "vialtro";
        log_internal::Restart();
        BuildProgramFolders(sources);
        fs::create_directories(ProjectsFolder / "Backup");
        SavedWelcomeScreen = WelcomeScreen;
        WelcomeScreen = true;
        StartPage = true;
    }
    bool StartPage = false;
    bool SavedWelcomeScreen = false;
    fs::path Project(const std::string& name, int hue, int day)
    {
        const fs::path file = Temp.Path / name;
        WriteProjectWithThumbnail(file, Gradient(512, 384, hue));
        using namespace std::chrono;
        const sys_seconds when = sys_days{year{2026} / 5 / day} + hours{9} + minutes{30};
        fs::last_write_time(file, file_clock::from_sys(when));
        return file;
    }
};

}  // namespace

TEST_F(WelcomePage, ThePageWithRecentFilesAndExamples)
{
    QWidget host;
    host.resize(1400, 900);
    TStartPageCommands commands;
    std::vector<std::string> loaded;
    commands.LoadFile = [&](const fs::path& f) { loaded.push_back(f.filename().string()); };
    TWelcomeScreen page(&host, commands);
    page.Sidebar->StaticMode = true;
    page.Sidebar->Now = [] { return 1000.0; };
    page.HowToStart->Examples->Files.Fill({Project("Example.qzw", 120, 2)});
    page.Projects->Recent->Files.Fill(
        {Project("Motorway.qzw", 0, 20), Project("Junction.qzw", 60, 19), Temp.Path / "deleted.qzw",
         Project("Bypass.qzw", 200, 3)});
    host.show();
    page.Show();
    QApplication::processEvents();
    EXPECT_TRUE(page.Visible());
    EXPECT_EQ(page.Projects->Recent->Files.FileEntries.size(), 3u);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(host, "welcome_screen"));

    // Hover and release over the first recent thumbnail loads it.
    TActiveArea* first = page.Projects->Recent->Files.arThumbnails.at(0);
    ASSERT_TRUE(first->Visible);
    EXPECT_EQ(page.MouseMove(first->X + 5, first->Y + 5), first);
    EXPECT_TRUE(first->Hit);
    page.MouseDown(first->X + 5, first->Y + 5);
    page.MouseUp(first->X + 5, first->Y + 5);
    EXPECT_EQ(loaded, std::vector<std::string>{"Motorway.qzw"});
    // Pressing outside and releasing over an area clicks that one.
    page.MouseMove(1, 1);
    page.MouseDown(1, 1);
    page.MouseMove(first->X + 5, first->Y + 5);
    page.MouseUp(first->X + 5, first->Y + 5);
    EXPECT_EQ(loaded.size(), 2u);
    // A release while the sidebar waits postpones the presentation.
    page.Sidebar->SidebarTime = 10;
    page.MouseUp(1, 1);
    EXPECT_EQ(page.Sidebar->SidebarTime, 5);
}

// The date under a recent project on the page, in each interface language
// on an English machine: the Greek interface wrote it in English
// ("Saturday, 2 May 2026").
TEST_F(WelcomePage, TheRecentProjectsDateIsWrittenInTheInterfacesLanguage)
{
    QWidget host;
    TStartPageCommands commands;
    TWelcomeScreen page(&host, commands);
    page.Projects->Recent->Files.Fill({Project("Bypass.qzw", 200, 2)});
    ASSERT_EQ(page.Projects->Recent->Files.FileEntries.size(), 1u);
    const fs::file_time_type date = page.Projects->Recent->Files.FileEntries.front()->Date;
    const TTranslationFile table =
        ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
    SetTranslations(table.Entries, table.Present);
    const struct {
        const char* Language;
        const char* Date;
    } rows[] = {{"EN", "Saturday, 2 May 2026 09:30"},
                {"EL", "Σάββατο 2 Μαΐου 2026 9:30 Π.Μ."},
                {"FR", "samedi 2 mai 2026 09:30"}};
    for (const auto& row : rows) {
        SetTranslationLanguages("EL", row.Language);
        EXPECT_EQ(FileDateText(date), row.Date) << row.Language;
    }
    FreeTranslations();
    // The machine's locale is left as it was.
    EXPECT_EQ(QLocale().name(), "en_GB");
}

TEST_F(WelcomePage, TheFirstMainWindowShowsThePageUntilAProjectOpens)
{
    StartPageOn();
    const fs::path sample = Project("Recent.qzw", 30, 4);
    {
        auto* form = new TMainForm();
        form->RecentFiles->Recent = {sample.string()};
        form->show();
        QApplication::processEvents();
        TWelcomeScreen* page = WelcomeScreenOf(*form);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->Visible());
        // A new plan project hides it; closing the project brings it back
        // with the recent files.
        form->NewFileOriz();
        EXPECT_FALSE(page->Visible());
        form->CloseFile(false);
        EXPECT_TRUE(page->Visible());
        EXPECT_EQ(page->Projects->Recent->Files.FileEntries.size(), 1u);

        // A click on a recent thumbnail opens it in this window; the load
        // shows its blocks on the page, which then hides.
        const fs::path road = Temp.Path / "Road.qzw";
        fs::copy_file(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw",
                      road);
        page->Projects->Recent->Files.Fill({road});
        TActiveArea* thumb = page->Projects->Recent->Files.arThumbnails.at(0);
        thumb->OnClick(thumb);
        ASSERT_NE(form->Project, nullptr);
        EXPECT_EQ(form->Project->FName.filename(), "Road.qzw");
        EXPECT_FALSE(page->Visible());
        EXPECT_EQ(page->RenderMode, 0);
        const auto& lines = page->Projects->Recent->Files.LoadingText;
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front().rfind("Ανάγνωση ", 0), 0u) << lines.front();
        EXPECT_EQ(lines.back(), "Ολοκλήρωση διαδικασίας.");
        EXPECT_EQ(page->Projects->Recent->Heading.Text, "Πρόσφατα Έργα");
        form->CloseFile(false);
        EXPECT_TRUE(page->Visible());
        EXPECT_EQ(page->Projects->Recent->Files.FileEntries.front()->Filename.filename(), "Road.qzw");
        delete form;
        EXPECT_EQ(TheWelcomeScreen, nullptr);
    }
}

// A click on a recent project opens it; File > Close brings the page back
// with its recent projects read again, which makes their areas anew. The
// page kept the area the click had hit, freed by then, and took the next
// release that reached it, one whose press went elsewhere (the press on the
// page that closes an open menu), for a click of that area: it wrote into
// the freed area and called its click handler.
TEST_F(WelcomePage, AReleaseAfterAProjectOpenedFromThePageClosedClicksNoAreaOfTheListBefore)
{
    StartPageOn();
    const fs::path road = Temp.Path / "Road.qzw";
    fs::copy_file(fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "samples" / "Sample.qzw", road);
    auto* form = new TMainForm();
    form->RecentFiles->Recent = {road.string()};
    form->resize(1400, 900);
    form->show();
    QApplication::processEvents();
    TWelcomeScreen* page = WelcomeScreenOf(*form);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    page->Projects->Recent->Files.Fill({road});
    page->UpdateSectionProjects();
    TActiveArea* thumb = page->Projects->Recent->Files.arThumbnails.at(0);
    const QPoint onThumb(thumb->X + 5, thumb->Y + 5);
    QTest::mouseMove(page->Control, onThumb);
    QTest::mouseClick(page->Control, Qt::LeftButton, {}, onThumb);
    ASSERT_NE(form->Project, nullptr);
    EXPECT_EQ(form->Project->FName.filename(), "Road.qzw");
    form->Action("mi_CloseFile")->trigger();
    ASSERT_EQ(form->Project, nullptr);
    ASSERT_TRUE(page->Visible());
    page->UpdateSectionProjects();
    // A release on the page's blank paper whose press went elsewhere: the
    // press that closed an open menu is the popup's, and the release that
    // follows comes to the widget under the pointer. (QTest hands events
    // to the widget itself, past the popup's routing: the release is sent
    // alone.)
    const QPoint blank(page->Sidebar->TotalWidth + 8, 8);
    QTest::mouseRelease(page->Control, Qt::LeftButton, {}, blank);
    EXPECT_EQ(form->Project, nullptr) << "the release opened a project";
    // A click on the thumbnail as the page shows it now opens it again.
    TActiveArea* again = page->Projects->Recent->Files.arThumbnails.at(0);
    QTest::mouseClick(page->Control, Qt::LeftButton, {}, QPoint(again->X + 5, again->Y + 5));
    ASSERT_NE(form->Project, nullptr);
    form->CloseFile(false);
    delete form;
}

// File > Open from the start page of a text file renamed .qzw: the page
// kept the picture of the load ("Reading ... Process complete.", a full bar
// and the file's "Picture not found") in place of the recent projects, and
// the message did not say what was wrong with the file. The page is drawn
// again with its recent projects, and the message says it is no project.
TEST_F(WelcomePage, AFailedOpenFromThePageShowsTheRecentProjectsAgain)
{
    StartPageOn();
    const fs::path recent = Project("Recent.qzw", 30, 4);
    const fs::path notes = Temp.Path / "notes.qzw";
    std::ofstream(notes) << "Notes of the survey\n";
    std::vector<std::string> told;
    const TMessageBoxHandler quiet = SetMessageBoxHandler([&told](const TMessageRequest& r) {
        told.push_back(r.Text);
        return static_cast<int>(mrOk);
    });
    {
        auto* form = new TMainForm();
        form->RecentFiles->Recent = {recent.string()};
        form->show();
        QApplication::processEvents();
        TWelcomeScreen* page = WelcomeScreenOf(*form);
        ASSERT_NE(page, nullptr);
        page->Projects->Recent->Files.Fill({recent});
        page->Control->repaint();
        ASSERT_EQ(page->Projects->Recent->LoadingMode, 0);
        const TFileDialogs old = FileDialogs();
        FileDialogs().Open = [&notes](QWidget*, const TFileDialogRequest&) { return std::optional<fs::path>(notes); };
        form->Action("mi_OpenFile")->trigger();
        FileDialogs() = old;
        QApplication::processEvents();
        EXPECT_EQ(form->Project, nullptr);
        EXPECT_EQ(told, std::vector<std::string>{"Πρόβλημα κατά την ανάγνωση του αρχείου.\nΤο αρχείο δεν είναι "
                                                 "αρχείο έργου."});
        EXPECT_TRUE(page->Visible());
        // What the page last drew: its list of recent projects.
        EXPECT_EQ(page->Projects->Recent->LoadingMode, 0) << "the page still shows the load";
        EXPECT_EQ(page->Projects->Recent->Heading.Text, "Πρόσφατα Έργα");
        EXPECT_EQ(page->Projects->Recent->Files.LoadingEntry, nullptr);
        ASSERT_EQ(page->Projects->Recent->Files.FileEntries.size(), 1u);
        EXPECT_EQ(page->Projects->Recent->Files.FileEntries.front()->Filename, recent);
        delete form;
    }
    SetMessageBoxHandler(quiet);
}

TEST(Screencasts, PresentVideosOpenMissingOnesOfferADownloadAndADownloadHoldsTheWindow)
{
    TTemp t;
    const fs::path saved = DocumentationFolder;
    DocumentationFolder = t.Path;
    fs::create_directories(t.Path / "Screencasts");
    std::ofstream(t.Path / "Screencasts" / "Screencasts.cfg") << "Here, here.mp4\nMissing, missing.mp4\nBad, ../x.mp4\n";
    std::ofstream(t.Path / "Screencasts" / "here.mp4") << "video";
    std::vector<std::string> questions;
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        questions.push_back(r.Text);
        return static_cast<int>(mrNo);
    });
    {
        TScreencastsForm form;
        std::vector<std::string> opened;
        form.OpenVideo = [&](const std::string& f) {
            opened.push_back(fs::path(f).filename().string());
            return true;
        };
        ASSERT_EQ(form.Labels.size(), 3u);
        form.LabelClick(0);
        EXPECT_EQ(opened, std::vector<std::string>{"here.mp4"});
        EXPECT_TRUE(form.Labels[1]->text().contains("(λήψη από το Internet)"));
        EXPECT_FALSE(form.Labels[2]->isEnabled());
        // Declined: nothing is downloaded.
        form.DownloadClick(1);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_FALSE(form.Downloading);
        // While a download runs the window refuses to close and the close
        // button cancels it.
        TGetInetFile download;
        form.Downloading = true;
        form.GetInetFile = &download;
        form.show();
        form.close();
        EXPECT_TRUE(form.isVisible());
        form.btnCloseClick();
        EXPECT_TRUE(download.GetInetFileCanceled());
        EXPECT_TRUE(form.isVisible());
        form.Downloading = false;
        form.GetInetFile = nullptr;
    }
    SetMessageBoxHandler(old);
    DocumentationFolder = saved;
}

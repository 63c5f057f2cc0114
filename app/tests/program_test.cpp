// The program itself, started as the user starts it: in an installation of
// its own (a hard link of the built program beside a "Development" folder),
// on the offscreen platform, with a runtime folder of its own.
#include "online/tests/local_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::string ReadLogText(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

enum class TLayout { Portable, PerUser };

struct Installation {
    fs::path Root;
    fs::path Program;
    fs::path Runtime;
    // The per-user layout: a home folder of its own, with no XDG variables set.
    fs::path Home;
    fs::path Settings;
    // The programs started, ended when the installation goes.
    mutable std::vector<pid_t> Started;

    explicit Installation(TLayout layout = TLayout::Portable)
    {
        fs::path base = fs::path(VIALTRO_BINARY_DIR) / "test-installations";
        fs::create_directories(base);
        std::string pattern = (base / "XXXXXX").string();
        // Absolute, as the program names the files it is handed.
        Root = fs::absolute(::mkdtemp(pattern.data())).lexically_normal();
        Program = Root / "vialtro";
        fs::path built = fs::path(VIALTRO_BINARY_DIR) / "bin" / "vialtro";
        std::error_code ec;
        fs::create_hard_link(built, Program, ec);
        if (ec)
            fs::copy_file(built, Program);
        Runtime = Root / "run";
        fs::create_directory(Runtime);
        ::chmod(Runtime.c_str(), 0700);
        if (layout == TLayout::Portable) {
            fs::create_directory(Root / "Development");
            Settings = Root;
        } else {
            Home = Root / "home";
            Settings = Home / ".local" / "share" / "Kestomar Vialtro";
        }
        // The translation table and the hatch patterns the build made for its
        // own installation, where an installer would put them.
        fs::create_directories(Settings / "Resources" / "Common");
        for (const char* file : {"i18n.alf", "Kestomar.pat"})
            fs::copy_file(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / file,
                          Settings / "Resources" / "Common" / file);
        // No test reaches the maker's server: the automatic version check is
        // off, or asks the stand-in server of the test that turns it on.
        UseVersionServer("");
    }
    // The start-up check on, asking Server ("" turns it off).
    void UseVersionServer(const std::string& Server) const
    {
        std::ofstream(Settings / "Vialtro.ini", std::ios::binary)
            << "[Startup Settings]\r\nAutomatic Version Check=" << (Server.empty() ? 0 : 1)
            << "\r\nVersion Check Server=" << (Server.empty() ? std::string("http://127.0.0.1:9") : Server) << "\r\n";
    }
    // A program a failed test left running is ended first: it would keep
    // the test's output open, and the test runner waiting on it for good.
    ~Installation()
    {
        for (pid_t pid : Started) {
            int status = 0;
            if (::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
        }
        std::error_code ec;
        fs::remove_all(Root, ec);
    }

    fs::path Log() const { return Settings / "VialtroLog.txt"; }

    // Starts the program; `locale` (when given) becomes its LC_ALL.
    pid_t Start(const std::vector<std::string>& args, const std::string& locale = "") const
    {
        std::vector<std::string> env;
        auto replaced = [&](const std::string& v) {
            for (const char* name : {"XDG_RUNTIME_DIR=", "QT_QPA_PLATFORM="})
                if (v.rfind(name, 0) == 0)
                    return true;
            if (!locale.empty() && v.rfind("LC_ALL=", 0) == 0)
                return true;
            if (!Home.empty())
                for (const char* name : {"HOME=", "XDG_DATA_HOME=", "XDG_CONFIG_HOME=", "XDG_CACHE_HOME="})
                    if (v.rfind(name, 0) == 0)
                        return true;
            return false;
        };
        for (char** e = environ; *e; ++e) {
            std::string v(*e);
            if (!replaced(v))
                env.push_back(v);
        }
        env.push_back("XDG_RUNTIME_DIR=" + Runtime.string());
        if (!Home.empty())
            env.push_back("HOME=" + Home.string());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        if (!locale.empty())
            env.push_back("LC_ALL=" + locale);
        std::vector<char*> envp, argv;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program = Program.string();
        argv.push_back(program.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
            return -1;
        Started.push_back(pid);
        return pid;
    }

    bool WaitForLogLine(const std::string& line, std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        return WaitForLog([&](const std::string& log) { return HasLine(log, line); }, limit);
    }

    template <class Predicate>
    bool WaitForLog(Predicate done, std::chrono::seconds limit = std::chrono::seconds(60)) const
    {
        auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (done(ReadLogText(Log())))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    static bool HasLine(const std::string& log, const std::string& line)
    {
        return log.find("\r\n" + line + "\r\n") != std::string::npos;
    }
};

int WaitExit(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A later start given the file hands it to the running program and exits
// at once; the running program logs the request.
void ExpectFileHandedOver(const Installation& inst, const fs::path& file)
{
    std::ofstream(file) << "x";
    pid_t pid = inst.Start({file.string()});
    ASSERT_GT(pid, 0);
    EXPECT_EQ(WaitExit(pid), 0);
    EXPECT_TRUE(inst.WaitForLogLine("Open request: " + file.string(), std::chrono::seconds(20)))
        << ReadLogText(inst.Log());
}

std::vector<std::string> LogLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

TEST(Program, StartsInOrderAndSecondStartHandsItsFileToFirst)
{
    Installation inst;
    pid_t first = inst.Start({});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(inst.WaitForLogLine("Application running")) << ReadLogText(inst.Log());

    const std::vector<std::string> expected = {
        "Kestomar Vialtro log file",
        "",  // (the date line is checked apart)
        "",
        "Initializing I18N",
        "Initializing program directories",
        "Vista+ file structure assumed",
        "Initializing language",
        "Initializing localised directories",
        "Initializing localization",
        "Setting localization parameters",
        "Initializing I18N done",
        "Initializating variables",
        "Initializating procedural images",
        "Property guid creation",
        "Creating dock settings list",
        "Loading settings",
        "Setting country specifications",
        "Setting language",
        "Loading settings done",
        "Creating colors",
        "Initializating help system",
        "Loading road templates",
        "::",  // the build line, checked apart
        "Initializating textures",
        "Getting dock images",
        "Initializing GDAL",
        "Checking for splash screen",
        "Checking for running instances",
        "Checking for read only media",
        "Initializating DDE",
        "Initializating application",
        "Creating forms",
        "Creating boundaries form",
        "Creating pi form",
        "Creating main form",
        "Creating form components",
        // The script windows are made with the main form; this installation
        // has no script library, so the console cannot start (one line) and
        // the program goes on without it. The evaluator's console works on a
        // paused run's state and needs no library of its own.
        "Script console: File System.txt not found",
        "Initializing layout",
        "Creating welcome screen",
        "Creating welcome screen done",
        "Creating main form done",
        "Forms created",
        "Application running",
    };
    // Up to the line the start ends with: what the running program does in
    // the background (the welcome screen's side bar) may log after it.
    auto lines = LogLines(ReadLogText(inst.Log()));
    if (const auto end = std::find(lines.begin(), lines.end(), "Application running"); end != lines.end())
        lines.erase(end + 1, lines.end());
    ASSERT_EQ(lines.size(), expected.size()) << ReadLogText(inst.Log());
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i != 1 && expected[i] != "::") {
            EXPECT_EQ(lines[i], expected[i]) << "line " << i;
        }
    }
    EXPECT_EQ(lines[1].size(), 19u) << lines[1];
    const auto build = std::find(expected.begin(), expected.end(), "::") - expected.begin();
    EXPECT_EQ(lines[static_cast<size_t>(build)], "::" + inst.Program.string() + " :: 3.9.1 :: 0x-7e55e2a-");
    EXPECT_FALSE(fs::exists(inst.Root / "tmp.tmp"));

    ExpectFileHandedOver(inst, inst.Root / "Οδός Α 1.qzw");
    // The second start created no window of its own.
    EXPECT_EQ(ReadLogText(inst.Log()).find("Creating forms"), std::string::npos);

    // Ended as the session ends it, the program still writes its settings.
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first), 0);
    EXPECT_NE(ReadLogText(inst.Root / "Vialtro.ini").find("[Interface Settings]"), std::string::npos);
}

// The start-up check runs in the background once the window shows: the
// stand-in server is asked once, the program runs meanwhile, and only the
// success is kept as the time of the last check.
TEST(Program, TheStartUpVersionCheckAsksTheServerInTheBackgroundAndKeepsItsTime)
{
    vialtro::testing::TLocalServer server({{"/download/VialtroVersion.txt", {200, "EN,Vialtro64,3.9.1,2026.05.20\r\n"}}});
    Installation inst;
    inst.UseVersionServer(server.Address());
    pid_t pid = inst.Start({});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(inst.WaitForLogLine("Version check: success")) << ReadLogText(inst.Log());
    const std::string log = ReadLogText(inst.Log());
    EXPECT_LT(log.find("Starting version check"), log.find("Application running"));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_NE(server.LastRequest().find("GET /download/VialtroVersion.txt"), std::string::npos);
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    const std::string settings = ReadLogText(inst.Root / "Vialtro.ini");
    EXPECT_EQ(settings.find("Last Checked Version=1899-12-30\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Last Checked Version=20"), std::string::npos) << settings;

    // A server that cannot be reached leaves the time as it was.
    Installation other;
    other.UseVersionServer("http://127.0.0.1:9");
    pid = other.Start({});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(other.WaitForLogLine("Version check: could not connect")) << ReadLogText(other.Log());
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    EXPECT_NE(ReadLogText(other.Root / "Vialtro.ini").find("Last Checked Version=1899-12-30\r\n"), std::string::npos);
}

// A start-up that cannot finish (here: the program's hatch patterns are
// missing) tells why and makes no window.
TEST(Program, AStartUpFailureIsToldAndMakesNoWindow)
{
    Installation inst;
    fs::remove(inst.Settings / "Resources" / "Common" / "Kestomar.pat");
    pid_t pid = inst.Start({});
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(inst.WaitForLog([](const std::string& log) { return log.find("Start-up failed: ") != std::string::npos; }))
        << ReadLogText(inst.Log());
    // The box waits for the user; ended by the session, no window came.
    ::kill(pid, SIGTERM);
    WaitExit(pid);
    EXPECT_EQ(ReadLogText(inst.Log()).find("Creating forms"), std::string::npos);
}

// With no settings file, the user's locale decides the language, which the
// settings keep from then on.
TEST(Program, FirstStartTakesTheLanguageOfTheLocale)
{
    for (auto [locale, language] : {std::pair{"el_GR.UTF-8", "EL"}, {"en_US.UTF-8", "EN"}}) {
        Installation inst;
        pid_t pid = inst.Start({}, locale);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(inst.WaitForLogLine("Application running")) << ReadLogText(inst.Log());
        ::kill(pid, SIGTERM);
        EXPECT_EQ(WaitExit(pid), 0);
        const std::string log = ReadLogText(inst.Log());
        EXPECT_EQ(log.find("I18N not initialized"), std::string::npos) << log;
        const std::string settings = ReadLogText(inst.Root / "Vialtro.ini");
        EXPECT_NE(settings.find(std::string("\r\nLanguage=") + language + "\r\n"), std::string::npos) << settings;
        EXPECT_NE(settings.find(std::string("\r\nNextLanguage=") + language + "\r\n"), std::string::npos);
        EXPECT_TRUE(fs::is_directory(inst.Root / "Projects" / "Backup"));
        // The built-in road templates were written, and the setting names one.
        const std::string templates = ReadLogText(inst.Root / "Library" / "Common" / "RoadTemplates.ini");
        EXPECT_NE(templates.find("[Τύπος η1]"), std::string::npos);
        EXPECT_NE(settings.find(std::string("Road Template=") + (language == std::string("EL") ? "Τύπος 1" : "Type 1")),
                  std::string::npos);
    }
}

// A quit signal that comes while the box of a damaged file named on the
// command line waits for the user, before the main loop runs, still ends the
// program through its normal exit: the box closes and the settings are written.
TEST(Program, QuitSignalDuringStartUpBoxStillWritesTheSettings)
{
    Installation inst;
    const fs::path damaged = inst.Root / "damaged.qzw";
    std::ofstream(damaged) << "not a project";
    pid_t pid = inst.Start({damaged.string()});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(inst.WaitForLog([](const std::string& log) { return log.find("Not a project file") != std::string::npos; }))
        << ReadLogText(inst.Log());
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    EXPECT_TRUE(fs::exists(inst.Settings / "Vialtro.ini")) << ReadLogText(inst.Log());
}

// A second start given no file is refused with a box that waits for the user;
// it creates no window, and the first program keeps its lock and its socket.
TEST(Program, SecondStartWithoutFilesIsRefusedAndFirstKeepsRunning)
{
    Installation inst;
    pid_t first = inst.Start({});
    ASSERT_GT(first, 0);
    ASSERT_TRUE(inst.WaitForLogLine("Application running")) << ReadLogText(inst.Log());

    pid_t second = inst.Start({});
    ASSERT_GT(second, 0);
    // The second run begins a new log and stops at the refusal.
    ASSERT_TRUE(inst.WaitForLog([](const std::string& log) {
        return !Installation::HasLine(log, "Application running") &&
               Installation::HasLine(log, "Checking for running instances");
    })) << ReadLogText(inst.Log());
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::string log = ReadLogText(inst.Log());
    EXPECT_FALSE(Installation::HasLine(log, "Checking for read only media")) << log;
    EXPECT_FALSE(Installation::HasLine(log, "Creating forms")) << log;
    int status = 0;
    EXPECT_EQ(::waitpid(second, &status, WNOHANG), 0) << "the refused start did not wait at its message";
    ::kill(second, SIGKILL);
    ::waitpid(second, &status, 0);

    // The first still runs and still takes the files of a later start.
    ExpectFileHandedOver(inst, inst.Root / "Έργο.qzw");
    ::kill(first, SIGTERM);
    EXPECT_EQ(WaitExit(first), 0);
}

// Started outside a development installation, under a fresh home, the program
// makes its settings folder in the user's data folder and its projects and
// exports in the user's documents folder.
TEST(Program, PerUserCopyKeepsItsFilesInTheUsersFolders)
{
    Installation inst(TLayout::PerUser);
    pid_t pid = inst.Start({});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(inst.WaitForLogLine("Application running")) << ReadLogText(inst.Log());
    const fs::path documents = inst.Home / "Documents" / "Kestomar Vialtro";
    for (const fs::path& folder :
         {documents / "Projects" / "Backup", documents / "Export" / "AutoCAD" / "Hatches",
          documents / "Export" / "AutoCAD" / "Video", documents / "Export" / "Video" / "AVI",
          documents / "Export" / "Video" / "Renders", documents / "Export" / "Video" / "States",
          inst.Settings / "Cache", inst.Settings / "Library" / "Common" / "SweptPathCars"})
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    // The vehicle library was built: the built-in vehicles are written there.
    int vehicles = 0;
    for (const auto& e : fs::directory_iterator(inst.Settings / "Library" / "Common" / "SweptPathCars"))
        vehicles += e.path().extension() == ".json";
    EXPECT_EQ(vehicles, 34);
    EXPECT_FALSE(fs::exists(inst.Root / "VialtroLog.txt"));
    EXPECT_TRUE(Installation::HasLine(ReadLogText(inst.Log()), "Vista+ file structure assumed"));
    ::kill(pid, SIGTERM);
    EXPECT_EQ(WaitExit(pid), 0);
    EXPECT_TRUE(fs::is_regular_file(inst.Settings / "Vialtro.ini"));
}

#include "platform/atomic_file.h"
#include "platform/file_faults.h"
#include "platform/instance_lock.h"
#include "platform/local_service.h"
#include "platform/process_info.h"
#include "platform/stack_trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <cstring>
#include <sched.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace vialtro::platform;

namespace {

// A fresh folder of the test's own, removed afterwards.
struct TempFolder {
    fs::path Path;
    TempFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "vialtro-platform-XXXXXX").string();
        Path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(Path); }
};

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Sets an environment variable for one scope.
struct EnvOverride {
    std::string Name;
    std::optional<std::string> Old;
    EnvOverride(const std::string& name, const std::optional<std::string>& value) : Name(name), Old(GetEnv(name.c_str()))
    {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    ~EnvOverride()
    {
        if (Old)
            ::setenv(Name.c_str(), Old->c_str(), 1);
        else
            ::unsetenv(Name.c_str());
    }
};

}  // namespace

TEST(ProcessInfo, ExecutablePathIsThisTestProgram)
{
    fs::path exe = ExecutablePath();
    ASSERT_TRUE(exe.is_absolute());
    EXPECT_EQ(exe.filename(), "vialtro_platform_tests");
}

TEST(ProcessInfo, XdgFoldersFollowVariablesThenHome)
{
    EnvOverride home("HOME", "/home/someone");
    {
        EnvOverride data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(*XdgDataHome(), "/home/someone/.local/share");
    }
    {
        EnvOverride data("XDG_DATA_HOME", "/elsewhere/data");
        EXPECT_EQ(*XdgDataHome(), "/elsewhere/data");
    }
    {
        // A relative value is not valid by the XDG rules and is ignored.
        EnvOverride data("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(*XdgDataHome(), "/home/someone/.local/share");
    }
    EnvOverride noHome("HOME", std::nullopt);
    EnvOverride noData("XDG_DATA_HOME", std::nullopt);
    EXPECT_FALSE(XdgDataHome());
    EXPECT_FALSE(UserDocumentsDir());
}

TEST(ProcessInfo, DocumentsFolderFromUserDirsFile)
{
    TempFolder t;
    EnvOverride home("HOME", t.Path.string());
    EnvOverride config("XDG_CONFIG_HOME", (t.Path / "cfg").string());
    EXPECT_EQ(*UserDocumentsDir(), t.Path / "Documents");
    fs::create_directories(t.Path / "cfg");
    std::ofstream(t.Path / "cfg" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        "XDG_DOCUMENTS_DIR=\"$HOME/Έγγραφα\"\n";
    EXPECT_EQ(*UserDocumentsDir(), t.Path / "Έγγραφα");
}

TEST(ProcessInfo, RuntimeFolderMustBePrivate)
{
    TempFolder t;
    fs::path open = t.Path / "open";
    fs::create_directory(open);
    ::chmod(open.c_str(), 0755);
    fs::path closed = t.Path / "closed";
    fs::create_directory(closed);
    ::chmod(closed.c_str(), 0700);
    {
        EnvOverride run("XDG_RUNTIME_DIR", closed.string());
        EXPECT_EQ(*UserRuntimeDir(), closed);
    }
    EnvOverride run("XDG_RUNTIME_DIR", open.string());
    auto fallback = UserRuntimeDir();
    ASSERT_TRUE(fallback);
    EXPECT_NE(*fallback, open);
    struct stat st {};
    ASSERT_EQ(::stat(fallback->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(InstanceLock, SecondHolderIsRefusedUntilFirstGoes)
{
    TempFolder t;
    fs::path file = t.Path / "x.lock";
    auto first = std::make_unique<TInstanceLock>(file);
    EXPECT_TRUE(first->Held());
    {
        TInstanceLock second(file);
        EXPECT_FALSE(second.Held());
        EXPECT_TRUE(second.HeldByOther());
    }
    first.reset();
    TInstanceLock third(file);
    EXPECT_TRUE(third.Held());
}

TEST(InstanceLock, UnopenableFileIsNotTakenForAnotherHolder)
{
    TInstanceLock lock("/nonexistent-folder-of-vialtro/x.lock");
    EXPECT_FALSE(lock.Held());
    EXPECT_FALSE(lock.HeldByOther());
}

TEST(LocalService, FramesRejectWrongLengths)
{
    EXPECT_EQ(*DecodeRequestFrame(EncodeRequestFrame("abc")), "abc");
    EXPECT_EQ(*DecodeRequestFrame(EncodeRequestFrame("")), "");
    EXPECT_FALSE(DecodeRequestFrame("ab"));
    std::string frame = EncodeRequestFrame("abc");
    EXPECT_FALSE(DecodeRequestFrame(frame.substr(0, 6)));  // shorter than its length
    EXPECT_FALSE(DecodeRequestFrame(frame + "x"));         // longer
    std::string huge(4, '\xFF');
    EXPECT_FALSE(DecodeRequestFrame(huge));
}

TEST(LocalService, RequestReachesServerAndResultComesBack)
{
    TempFolder t;
    fs::path socket = t.Path / "s.sock";
    TLocalServer server;
    ASSERT_TRUE(server.Listen(socket));
    struct stat st {};
    ASSERT_EQ(::lstat(socket.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::string received;
    std::optional<std::uint8_t> result;
    std::thread client([&] { result = SendLocalRequest(socket, "hello"); });
    // Serve until the one request has been answered.
    while (received.empty())
        server.ProcessPending([&](const std::string& r) {
            received = r;
            return std::uint8_t{42};
        });
    client.join();
    EXPECT_EQ(received, "hello");
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 42);
}

TEST(LocalService, StaleSocketFileIsReplacedButOtherFilesAreNot)
{
    TempFolder t;
    fs::path socket = t.Path / "s.sock";
    {
        // A server that ended without removing its socket file, as a crashed
        // process leaves it.
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd);
        ASSERT_TRUE(fs::is_socket(socket));
    }
    TLocalServer server;
    EXPECT_TRUE(server.Listen(socket));
    std::optional<std::uint8_t> result;
    std::thread client([&] { result = SendLocalRequest(socket, "x"); });
    bool served = false;
    while (!served)
        server.ProcessPending([&](const std::string&) {
            served = true;
            return std::uint8_t{1};
        });
    client.join();
    EXPECT_EQ(result, std::optional<std::uint8_t>(1));
    server.Close();
    EXPECT_FALSE(fs::exists(socket));

    fs::path regular = t.Path / "plain";
    std::ofstream(regular) << "keep me";
    TLocalServer refused;
    EXPECT_FALSE(refused.Listen(regular));
    EXPECT_EQ(ReadFile(regular), "keep me");
}

// Another user's process cannot even connect: the socket file is open to its
// owner alone, even in a folder others may enter. Needs root to become
// another user.
TEST(LocalService, AnotherUserCannotReachTheSocket)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    TempFolder t;
    ::chmod(t.Path.c_str(), 0755);
    fs::path socket = t.Path / "s.sock";
    TLocalServer server;
    ASSERT_TRUE(server.Listen(socket));
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, socket.c_str(), sizeof addr.sun_path - 1);

    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only system calls from here: the child of a threaded process.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        int rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::_exit(rc == 0 ? 1 : 0);
    }
    bool asked = false;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0)
        server.ProcessPending([&](const std::string&) {
            asked = true;
            return std::uint8_t{1};
        });
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "this system lets no process become another user";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the other user connected";
    EXPECT_FALSE(asked);
}

TEST(LocalService, NoServerMeansNoResult)
{
    TempFolder t;
    EXPECT_FALSE(SendLocalRequest(t.Path / "nobody.sock", "x", 200));
}

TEST(AtomicFile, NewDataReplacesOldWithoutTemporaryLeft)
{
    TempFolder t;
    fs::path target = t.Path / "a.txt";
    ASSERT_FALSE(WriteFileAtomically(target, "first"));
    ASSERT_FALSE(WriteFileAtomically(target, "second"));
    EXPECT_EQ(ReadFile(target), "second");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path), fs::directory_iterator()), 1);
}

TEST(AtomicFile, AbandonedWriterLeavesTargetUntouched)
{
    TempFolder t;
    fs::path target = t.Path / "a.txt";
    ASSERT_FALSE(WriteFileAtomically(target, "original"));
    {
        TAtomicFileWriter writer(target);
        ASSERT_FALSE(writer.Error());
        writer.Write("partial", 7);
    }
    EXPECT_EQ(ReadFile(target), "original");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path), fs::directory_iterator()), 1);
}

TEST(AtomicFile, FailureInUnwritablePlaceReportsError)
{
    TempFolder t;
    fs::path file = t.Path / "file";
    std::ofstream(file) << "x";
    // A folder below a regular file cannot exist, even for root.
    EXPECT_TRUE(WriteFileAtomically(file / "sub.txt", "data"));
    EXPECT_EQ(ReadFile(file), "x");
}

// A folder named as the file, with or without its final slash, was written
// into (a temporary file left inside) and the rename over it said "System
// error 39" (the folder not empty). It says the name is a folder and leaves
// the folder as it was.
TEST(AtomicFile, AFolderNamedAsTheFileIsSaidToBeAFolderAndKeptAsItWas)
{
    TempFolder t;
    const fs::path folder = t.Path / "pages";
    fs::create_directories(folder);
    std::ofstream(folder / "kept.txt") << "kept";
    const fs::path empty = t.Path / "empty";
    fs::create_directories(empty);
    for (const fs::path& target : {folder, folder / "", empty, empty / ""}) {
        SCOPED_TRACE(target.string());
        const std::error_code ec = WriteFileAtomically(target, "data");
        EXPECT_EQ(ec, std::make_error_code(std::errc::is_a_directory)) << ec.message();
    }
    // A folder that is not there is said so.
    EXPECT_EQ(WriteFileAtomically(t.Path / "missing" / "", "data"),
              std::make_error_code(std::errc::no_such_file_or_directory));
    EXPECT_EQ(ReadFile(folder / "kept.txt"), "kept");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    EXPECT_TRUE(fs::is_empty(empty));
    EXPECT_FALSE(fs::exists(t.Path / "missing"));
}

TEST(AtomicFile, ALinkIsSavedThroughAndStays)
{
    // links.txt -> sub/chain.txt -> real.txt, relative to each link's folder.
    TempFolder t;
    fs::create_directories(t.Path / "sub");
    const fs::path real = t.Path / "sub" / "real.txt";
    ASSERT_FALSE(WriteFileAtomically(real, "old"));
    ::chmod(real.c_str(), 0604);
    fs::create_symlink("real.txt", t.Path / "sub" / "chain.txt");
    fs::create_symlink("sub/chain.txt", t.Path / "links.txt");
    ASSERT_FALSE(WriteFileAtomically(t.Path / "links.txt", "new"));
    EXPECT_TRUE(fs::is_symlink(t.Path / "links.txt"));
    EXPECT_TRUE(fs::is_symlink(t.Path / "sub" / "chain.txt"));
    EXPECT_EQ(ReadFile(real), "new");
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path / "sub"), fs::directory_iterator()), 2);
    // A link to a file not there yet makes it.
    fs::create_symlink("made.txt", t.Path / "dangling.txt");
    ASSERT_FALSE(WriteFileAtomically(t.Path / "dangling.txt", "made"));
    EXPECT_TRUE(fs::is_symlink(t.Path / "dangling.txt"));
    EXPECT_EQ(ReadFile(t.Path / "made.txt"), "made");
}

TEST(AtomicFile, EveryInjectedFailureIsReportedAndLeavesTheTargetAsItWas)
{
    TempFolder t;
    const fs::path target = t.Path / "a.txt";
    ASSERT_FALSE(WriteFileAtomically(target, "old"));
    for (const TFileOperation op : {TFileOperation::Write, TFileOperation::Sync, TFileOperation::Rename}) {
        for (const int error : {ENOSPC, EIO}) {
            SetFileFaultSeam([op, error](TFileOperation o, const fs::path&) { return o == op ? error : 0; });
            const std::error_code ec = WriteFileAtomically(target, "new");
            SetFileFaultSeam(nullptr);
            EXPECT_EQ(ec.value(), error);
            EXPECT_EQ(ReadFile(target), "old");
            EXPECT_EQ(std::distance(fs::directory_iterator(t.Path), fs::directory_iterator()), 1)
                << "a temporary file was left";
        }
    }
    // The folder flush comes after the rename: the new bytes are in place,
    // and the failure is reported all the same.
    SetFileFaultSeam([](TFileOperation o, const fs::path&) { return o == TFileOperation::SyncFolder ? EIO : 0; });
    EXPECT_EQ(WriteFileAtomically(target, "new").value(), EIO);
    SetFileFaultSeam(nullptr);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path), fs::directory_iterator()), 1);
}

// A set of files goes in whole or not at all: a failure at any step of any
// file leaves every target as it was (an absent one absent) and nothing
// else in the folder.
TEST(AtomicFileSet, AFailureAnywhereLeavesEveryTargetAsItWas)
{
    TempFolder t;
    const fs::path a = t.Path / "a.grd", b = t.Path / "b.trg", c = t.Path / "c.bkl";
    ASSERT_FALSE(WriteFileAtomically(a, "old a"));
    const std::vector<std::pair<fs::path, std::string>> set = {{a, "new a"}, {b, "new b"}, {c, "new c"}};
    const auto unchanged = [&](const std::string& why) {
        EXPECT_EQ(ReadFile(a), "old a") << why;
        EXPECT_FALSE(fs::exists(b)) << why;
        EXPECT_FALSE(fs::exists(c)) << why;
        EXPECT_EQ(std::distance(fs::directory_iterator(t.Path), fs::directory_iterator()), 1) << why;
    };
    // A file that cannot be made at all: the last one, in no folder.
    size_t failed = 99;
    std::vector<std::pair<fs::path, std::string>> bad = set;
    bad[2].first = t.Path / "missing" / "c.bkl";
    EXPECT_TRUE(WriteFilesAtomically(bad, &failed));
    EXPECT_EQ(failed, 2u);
    unchanged("no folder");
    // Each step of each file.
    for (const TFileOperation op :
         {TFileOperation::Write, TFileOperation::Sync, TFileOperation::Rename, TFileOperation::SyncFolder})
        for (size_t k = 0; k < set.size(); ++k) {
            size_t seen = 0;
            SetFileFaultSeam([op, k, &seen](TFileOperation o, const fs::path&) {
                return o == op && seen++ == k ? EIO : 0;
            });
            const std::error_code ec = WriteFilesAtomically(set, &failed);
            SetFileFaultSeam(nullptr);
            EXPECT_EQ(ec.value(), EIO);
            EXPECT_EQ(failed, k);
            unchanged("operation " + std::to_string(int(op)) + " of file " + std::to_string(k));
        }
    // And through.
    EXPECT_FALSE(WriteFilesAtomically(set));
    EXPECT_EQ(ReadFile(a), "new a");
    EXPECT_EQ(ReadFile(b), "new b");
    EXPECT_EQ(ReadFile(c), "new c");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.Path), fs::directory_iterator()), 3);
}

TEST(StackTrace, NamesThisTest)
{
    std::string trace = CurrentStackTrace(0);
    EXPECT_NE(trace.find("CurrentStackTrace"), std::string::npos) << trace;
}

namespace {

// Runs Body with the calling thread allowed only the first Count processors
// of its present set, and puts the set back afterwards.
template <class F>
bool WithProcessors(int Count, F Body)
{
    cpu_set_t saved;
    CPU_ZERO(&saved);
    if (sched_getaffinity(0, sizeof saved, &saved) != 0 || CPU_COUNT(&saved) < Count)
        return false;
    cpu_set_t fewer;
    CPU_ZERO(&fewer);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < Count; ++cpu)
        if (CPU_ISSET(cpu, &saved)) {
            CPU_SET(cpu, &fewer);
            ++taken;
        }
    if (sched_setaffinity(0, sizeof fewer, &fewer) != 0)
        return false;
    Body();
    sched_setaffinity(0, sizeof saved, &saved);
    return true;
}

}  // namespace

// A process started with taskset, or in a container's CPU set, may run on
// fewer processors than the machine has: pools sized from the machine's
// count start threads that only wait for each other.
TEST(ProcessInfo, UsableProcessorsFollowTheAffinitySetNotTheMachine)
{
    EXPECT_GE(UsableProcessors(), 1);
    int one = 0, two = 0;
    ASSERT_TRUE(WithProcessors(1, [&] { one = UsableProcessors(); }));
    EXPECT_EQ(one, 1);
    if (!WithProcessors(2, [&] { two = UsableProcessors(); }))
        GTEST_SKIP() << "one processor";
    EXPECT_EQ(two, 2);
}

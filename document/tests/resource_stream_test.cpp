/*
 * Writes packs and reads them back, and also feeds the reader packs put together by hand. Entry
 * and Pack build the expected byte layout without using TResourceStream, so a mistake shared by
 * its writer and its reader still shows. The tests go from a writer's Store and Close to a
 * reader's GetFiles and GetMemoryStream, then through the errors of damaged packs and of calls in
 * the wrong mode. The folder modes put loose files through the same calls. Each test works in its
 * own TempFolder.
 */
#include "document/resource_stream.h"

#include "core/file_error_text.h"
#include "core/memory_stream.h"
#include "document_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

using namespace vialtro;
using vialtro::testing::TempFolder;
namespace vt = vialtro::testing;

namespace {

TMemoryStream StreamOf(const std::string& bytes)
{
    TMemoryStream s;
    s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    return s;  // position at the end, as a writer leaves it
}

std::string Content(TMemoryStream& s)
{
    return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// The low byte comes first: 258 gives 02 01 00 00. The cast to unsigned lets negative values be
// cut up the same way, so -5 gives FB FF FF FF.
std::string LE32(int32_t v)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[static_cast<size_t>(i)] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return out;
}

// One directory record: name length, name bytes without a terminator, offset and size. Entry("a",
// 0, 2) takes 4 + 1 + 4 + 4 = 13 bytes. The offset counts from the start of the data, not of the
// file.
std::string Entry(const std::string& name, int32_t position, int32_t size)
{
    return LE32(static_cast<int32_t>(name.size())) + name + LE32(position) + LE32(size);
}

// The header is 16 bytes: signature, version, directory size and data size. Both sizes are taken
// from the strings given, so a test that needs a wrong size in the header has to write the header
// out itself.
std::string Pack(int32_t version, const std::string& directory, const std::string& data)
{
    return "KVRF" + LE32(version) + LE32(static_cast<int32_t>(directory.size())) +
           LE32(static_cast<int32_t>(data.size())) + directory + data;
}

// Compares the whole message, so a changed error text fails here too. An exception that is not an
// EVialtroError is not caught and fails the test through Google Test.
void ExpectError(const std::function<void()>& f, const std::string& message)
{
    try {
        f();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const EVialtroError& e) {
        EXPECT_EQ(e.what(), message);
    }
}

}  // namespace

TEST(ResourceStream, SmallPackMatchesTheCommittedBytes)
{
    TempFolder tmp;
    const auto path = tmp / "small.dat";
    {
        TResourceStream pack(path, TFileMode::fmWrite);
        pack.Version = 20211021;
        auto a = StreamOf("first entry");
        auto b = StreamOf("");
        // The length is given because the bytes begin with a zero; without it the string would end
        // there and be empty.
        auto c = StreamOf(std::string("\x00\x01\xFF", 3));
        pack.Store(a, "Common\\Images\\First.tga");
        pack.Store(b, "Empty");
        pack.Store(c, "Σχήμα.bin");  // stored in the ANSI code page
        pack.Close();
    }
    const std::string bytes = vt::ReadFile(path);
    EXPECT_EQ(bytes, vt::Golden("small_pack.dat", bytes));

    TResourceStream pack(path, TFileMode::fmRead);
    EXPECT_EQ(pack.Version, 20211021);
    const auto files = pack.GetFiles();
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0].Name, "Common\\Images\\First.tga");
    // "first entry" is 11 bytes long, so the next entry starts at 11. That one is empty and takes
    // no room, which is why the third starts at 11 too.
    EXPECT_EQ(files[1].Position, 11);
    EXPECT_EQ(files[1].Size, 0);
    EXPECT_EQ(files[2].Name, "Σχήμα.bin");
    EXPECT_EQ(files[2].Position, 11);
    EXPECT_EQ(files[2].Size, 3);
    EXPECT_EQ(Content(pack.GetMemoryStream("Σχήμα.bin")), std::string("\x00\x01\xFF", 3));
    pack.Close();
}

TEST(ResourceStream, EmptyPackIsSixteenBytes)
{
    TempFolder tmp;
    TResourceStream pack(tmp / "empty.dat", TFileMode::fmWrite);
    pack.Version = 7;
    pack.Close();
    EXPECT_EQ(vt::ReadFile(tmp / "empty.dat"), Pack(7, "", ""));
    TResourceStream again(tmp / "empty.dat", TFileMode::fmRead);
    EXPECT_EQ(again.Version, 7);
    EXPECT_TRUE(again.GetFiles().empty());
}

TEST(ResourceStream, StoreTakesTheWholeStreamWhateverItsPosition)
{
    TempFolder tmp;
    auto s = StreamOf("abcdef");
    // A Store that copied from the current position would keep only "ef".
    s.SetPosition(4);
    {
        TResourceStream pack(tmp / "p.dat", TFileMode::fmWrite);
        pack.Store(s, "x");
        pack.Close();
    }
    TResourceStream pack(tmp / "p.dat", TFileMode::fmRead);
    auto& entry = pack.GetMemoryStream("x");
    EXPECT_EQ(entry.Position(), 0);
    EXPECT_EQ(Content(entry), "abcdef");
}

TEST(ResourceStream, LookupIgnoresTheCaseOfAsciiLettersOnlyAndTheFirstDuplicateWins)
{
    TempFolder tmp;
    // The offsets 0, 3 and 6 cut "onetwo!" into "one", "two" and "!". The first two names differ
    // only in case, so a lookup matches both and must give "one", while GetFiles still lists all
    // three.
    const std::string dir = Entry("Icon[Hot].tga", 0, 3) + Entry("icon[hot].TGA", 3, 3) +
                            Entry("\xD3\xF7\xDE\xEC\xE1", 6, 1);  // "Σχήμα" in the ANSI code page
    vt::WriteFile(tmp / "p.dat", Pack(1, dir, "onetwo!") + "trailing bytes are ignored");
    TResourceStream pack(tmp / "p.dat", TFileMode::fmRead);
    EXPECT_EQ(Content(pack.GetMemoryStream("ICON[HOT].tga")), "one");
    EXPECT_EQ(pack.GetFiles().size(), 3u);
    EXPECT_EQ(Content(pack.GetMemoryStream("Σχήμα")), "!");
    // Greek capitals are not folded: a different name.
    ExpectError([&] { pack.GetMemoryStream("σχήμα"); }, "File σχήμα not found");
}

TEST(ResourceStream, PushKeepsTheOuterEntryWhilePopBringsItBack)
{
    TempFolder tmp;
    vt::WriteFile(tmp / "p.dat", Pack(1, Entry("a", 0, 2) + Entry("b", 2, 3), "AABBB"));
    TResourceStream pack(tmp / "p.dat", TFileMode::fmRead);
    // The reference belongs to the pack, and the next lookup replaces what it shows. A caller that
    // needs an entry during another lookup has to Push first.
    TMemoryStream* first = &pack.GetMemoryStream("a");
    EXPECT_EQ(&pack.GetMemoryStream("b"), first);  // the same stream, refilled
    EXPECT_EQ(Content(*first), "BBB");
    pack.GetMemoryStream("a");
    pack.Push();
    EXPECT_EQ(Content(pack.GetMemoryStream("b")), "BBB");
    // Close is refused while a Push has no matching Pop. The refusal leaves the pack usable: the
    // Pop, the lookup and the second Close below still work.
    ExpectError([&] { pack.Close(); }, "Stream stack is not empty");
    pack.Pop();
    EXPECT_EQ(Content(pack.GetMemoryStream("a")), "AA");
    ExpectError([&] { pack.Pop(); }, "Stream stack is empty");
    pack.Close();
}

TEST(ResourceStream, OperationsOutsideTheirModeAreRefused)
{
    TempFolder tmp;
    TResourceStream writer(tmp / "w.dat", TFileMode::fmWrite);
    const std::string mode = "Cannot perform operation in current file mode";
    ExpectError([&] { writer.GetFiles(); }, mode);
    ExpectError([&] { writer.GetMemoryStream("a"); }, mode);
    ExpectError([&] { writer.Push(); }, mode);
    // With nothing pushed, Pop reports the empty stack and not the mode, in a writer as in a
    // folder.
    ExpectError([&] { writer.Pop(); }, "Stream stack is empty");
    // The refused calls do the writer no harm: it closes into a valid pack without entries, which
    // the reader then opens.
    writer.Close();
    TResourceStream reader(tmp / "w.dat", TFileMode::fmRead);
    auto s = StreamOf("x");
    ExpectError([&] { reader.Store(s, "a"); }, mode);
    TResourceStream folder(tmp.Path.string() + "/", TFileMode::fmWriteToFileSystem);
    ExpectError([&] { folder.Pop(); }, "Stream stack is empty");
}

TEST(ResourceStream, DamagedPacksFailWithAClearErrorAndReadNothingOutside)
{
    TempFolder tmp;
    struct Case {
        const char* what;
        std::string bytes;
        // Faults in the signature or the header sizes show in the constructor; faults inside the
        // directory show only when the directory is first needed.
        bool failsAtOpen;
    };
    const std::string good = Entry("a", 0, 2);
    // The overflow cases catch sums made in 32 bits: INT32_MAX + INT32_MAX would wrap to -2, and 1
    // + INT32_MAX to the lowest negative number, and both would pass a plain "not past the end"
    // check. "entry past data" is the simple case: 1 + 2 = 3, with 2 bytes there.
    const std::vector<Case> cases = {
        {"bad signature", "KVRG" + LE32(1) + LE32(0) + LE32(0), true},
        {"three bytes", "KVR", true},
        {"header cut", "KVRF" + LE32(1), true},
        {"directory longer than file", "KVRF" + LE32(1) + LE32(100) + LE32(0), true},
        {"negative data size", "KVRF" + LE32(1) + LE32(0) + LE32(-5), true},
        {"sizes overflow when added", "KVRF" + LE32(1) + LE32(INT32_MAX) + LE32(INT32_MAX), true},
        {"negative name length", Pack(1, LE32(-1) + "xxxxxxxx", ""), false},
        {"name past directory", Pack(1, LE32(50) + "ab", ""), false},
        {"entry cut in its offset", Pack(1, LE32(1) + "a" + std::string("\x01\x00", 2), "zz"), false},
        {"entry past data", Pack(1, Entry("a", 1, 2), "zz"), false},
        {"negative offset", Pack(1, Entry("a", -1, 1), "zz"), false},
        {"offset plus size overflows", Pack(1, Entry("a", 1, INT32_MAX), "zz"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vt::WriteFile(tmp / "bad.dat", c.bytes);
        if (c.failsAtOpen) {
            EXPECT_THROW(TResourceStream(tmp / "bad.dat", TFileMode::fmRead), EResourceStreamError);
            continue;
        }
        TResourceStream pack(tmp / "bad.dat", TFileMode::fmRead);
        EXPECT_THROW(pack.GetFiles(), EResourceStreamError);
        // Asked again after GetFiles has failed, the pack must fail again and not work from a
        // half-read directory.
        EXPECT_THROW(pack.GetMemoryStream("a"), EResourceStreamError);
    }
    ExpectError([&] { TResourceStream(tmp / "bad2.dat", TFileMode::fmRead); },
                FileErrorText(TFileStep::OpenFile, (tmp / "bad2.dat").string(), ENOENT));
    vt::WriteFile(tmp / "sig.dat", "MZ");
    ExpectError([&] { TResourceStream(tmp / "sig.dat", TFileMode::fmRead); },
                "Not a valid Kestomar Vialtro resource file");
}

TEST(ResourceStream, FolderModesWriteAndListLooseFilesAndRefuseNamesOutsideTheFolder)
{
    TempFolder tmp;
    const std::string root = tmp.Path.string() + "/";
    {
        TResourceStream out(root, TFileMode::fmWriteToFileSystem);
        auto s = StreamOf("deep");
        out.Store(s, "One\\Two\\file.txt");
        auto t = StreamOf("top");
        out.Store(t, ".hidden");
        // The second name starts inside the folder and climbs out: one step down, two up. The
        // empty name stands for no file at all.
        for (const char* bad : {"..\\escape.txt", "One\\..\\..\\x", "/etc/passwd", "\\abs", ""})
            EXPECT_THROW(out.Store(t, bad), EResourceStreamError) << bad;
        // The listing below must leave this folder out, yet keep the file .hidden, so a leading
        // dot alone does not hide a file.
        std::filesystem::create_directories(tmp.Path / ".git");
        vt::WriteFile(tmp / ".git/skipped", "x");
        out.Close();
    }
    EXPECT_EQ(vt::ReadFile(tmp / "One/Two/file.txt"), "deep");
    EXPECT_FALSE(std::filesystem::exists(tmp.Path.parent_path() / "escape.txt"));

    TResourceStream in(root, TFileMode::fmReadFromFileSystem);
    auto files = in.GetFiles();
    std::vector<std::string> names;
    for (const auto& f : files) {
        names.push_back(f.Name);
        // Loose files have no place in a pack, so the listing gives 0 for both numbers, even for a
        // file with content.
        EXPECT_EQ(f.Position, 0);
        EXPECT_EQ(f.Size, 0);
    }
    // The order in which a file system lists its files is not fixed, so the names are sorted
    // before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".hidden", "One\\Two\\file.txt"}));
    EXPECT_EQ(Content(in.GetMemoryStream("One\\Two\\file.txt")), "deep");
    EXPECT_THROW(in.GetMemoryStream("missing"), EStreamError);
}

TEST(ResourceStream, ClosingAWriterReplacesTheOldPackAndAnUnclosedOneWritesNothing)
{
    TempFolder tmp;
    // The old file must stay whole until Close, and then nothing of it may remain, so the contents
    // are compared in full both times.
    vt::WriteFile(tmp / "p.dat", "old bytes");
    {
        TResourceStream pack(tmp / "p.dat", TFileMode::fmWrite);
        auto s = StreamOf("x");
        pack.Store(s, "x");
    }  // no Close: abandoned
    EXPECT_EQ(vt::ReadFile(tmp / "p.dat"), "old bytes");
    {
        TResourceStream pack(tmp / "p.dat", TFileMode::fmWrite);
        pack.Version = 3;
        pack.Close();
    }
    EXPECT_EQ(vt::ReadFile(tmp / "p.dat"), Pack(3, "", ""));
}

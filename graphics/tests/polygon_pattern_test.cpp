// Hatch pattern references: their record in project files, the .pat files
// the program reads and writes, the system list and a project's patterns.
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"

#include "core/codepage.h"
#include "core/tests/test_folders.h"
#include "core/translate.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "engine/pattern_parser.h"
#include "engine/polygon_pattern.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

// Sends hatch patterns through real files in a temporary folder and compares what comes back with
// what went in: a pattern built in memory is stored in a project file or a .pat file, the writer
// is closed, and a fresh reader or list takes it up again. The system list is reached through free
// functions and not held by the fixture, so it outlives a single call and is released after each
// test. Tests that fill it first copy the program's library into their folder as Kestomar.pat,
// because InitPolygonPatterns throws without it.
const fs::path ProgramLibrary =
    fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "resources" / "patterns" / "vialtro.pat";

// The definition holds the lines in radians, while the placement around it (scale, angle, offsets)
// belongs to TPolygonPattern. The name goes to both objects, so it is copied into the definition
// before the last use moves it away.
std::unique_ptr<TPolygonPattern> Geometric(std::string ns, std::string name)
{
    auto def = std::make_unique<polyra::vcTPolygonPattern>();
    def->Name = name;
    def->Description = "two families";
    const double dashes[] = {3, -1.5, 0};
    // The arguments are the angle, origin x and y, delta x and y, then the dashes. The first angle
    // is pi/4, or 45 degrees. The second line passes no dashes and so has a segment count of 0.
    // Neighbouring values differ, so two swapped fields show up in a comparison.
    def->AddLine(0.7853981633974483, 0.5, -1, 1.5, 2, dashes);
    def->AddLine(-1.25, 0, 0, 0, 4);
    auto p = std::make_unique<TPolygonPattern>(ppGeometric, std::move(ns), std::move(name), std::move(def));
    p->Scale = 2.5;
    p->Angle = 30;
    p->OffsetX = -7;
    p->OffsetY = 11.25;
    return p;
}

void WriteFile(const fs::path& p, const std::string& text)
{
    // Binary mode keeps "\r\n" and "\n" as the test wrote them. The stream closes when the
    // function returns, so the file is complete before a loader opens it.
    std::ofstream out(p, std::ios::binary);
    out << text;
}

struct PatternFiles : ::testing::Test {
    vialtro::testing::TempFolder Folder;
    fs::path File(const std::string& name) const { return Folder.Path / name; }
    void TearDown() override { FreePolygonPatterns(); }
    // Reads the patterns block of a project file; whether the file came out corrupt.
    bool LoadProject(const fs::path& file, TProjectPolygonPatterns& patterns)
    {
        // Corrupt is asked after Load because damage found while loading is marked on the file and
        // not thrown: a block with an impossible count returns normally and gives true here.
        auto c = TKesFile::CreateRead(file);
        patterns.Load(*c);
        return c->Corrupt();
    }
};

}  // namespace

TEST_F(PatternFiles, PatternRecordReadsBackEveryFieldAndLine)
{
    const auto saved = Geometric("Kestomar", "ΤΟΥΒΛΟ");
    const fs::path file = File("p.qzw");
    {
        // The inner scope ends the writing side before the same path is opened for reading. The
        // record stream is closed before the file that carries it.
        auto c = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*c, "P");
        SavePolygonPattern(s, *saved);
        s.Close();
        c->Close();
    }
    auto c = TKesFile::CreateRead(file);
    TRecordStream s(*c, "P");
    // The kind has to be geometric before the call, since LoadPolygonPattern refuses others. The
    // definition starts as null and is created by the load. The doubles below are compared
    // exactly, so the record has to keep them in full precision.
    TPolygonPattern loaded(ppGeometric, "", "", nullptr);
    ASSERT_TRUE(LoadPolygonPattern(s, loaded));
    EXPECT_EQ(loaded.Namespace, "Kestomar");
    EXPECT_EQ(loaded.Name, "ΤΟΥΒΛΟ");
    EXPECT_EQ(loaded.Scale, 2.5);
    EXPECT_EQ(loaded.Angle, 30);
    EXPECT_EQ(loaded.OffsetX, -7);
    EXPECT_EQ(loaded.OffsetY, 11.25);
    ASSERT_TRUE(loaded.Pattern);
    EXPECT_EQ(loaded.Pattern->Name, "ΤΟΥΒΛΟ");
    EXPECT_EQ(loaded.Pattern->Description, "") << "the definition of a loaded pattern has no description";
    ASSERT_EQ(loaded.Pattern->LineCount, 2);
    const polyra::hpTLine& a = loaded.Pattern->Line[0];
    EXPECT_EQ(a.Angle, 0.7853981633974483);
    EXPECT_EQ(a.Origin.X, 0.5);
    EXPECT_EQ(a.Origin.Y, -1);
    EXPECT_EQ(a.Delta.X, 1.5);
    EXPECT_EQ(a.Delta.Y, 2);
    ASSERT_EQ(a.SegmentCount, 3);
    EXPECT_EQ(a.Segment[0], 3);
    EXPECT_EQ(a.Segment[1], -1.5);
    EXPECT_EQ(a.Segment[2], 0);
    EXPECT_EQ(loaded.Pattern->Line[1].SegmentCount, 0);
    EXPECT_EQ(loaded.Pattern->Line[1].Delta.Y, 4);
}

TEST_F(PatternFiles, AnEmptyPatternRecordInsideAnotherLeavesTheReaderInStep)
{
    const fs::path file = File("p.qzw");
    {
        auto c = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*c, "P");
        // The layout is an outer record holding an empty record and the byte 7, followed by a
        // second outer record holding the byte 9.
        StreamBeginRecord(s);
        StreamBeginRecord(s);  // a pattern record holding nothing
        StreamEndRecord(s);
        const uint8_t after = 7;
        s.WriteBuffer(&after, 1);
        StreamEndRecord(s);
        StreamBeginRecord(s);
        const uint8_t next = 9;
        s.WriteBuffer(&next, 1);
        StreamEndRecord(s);
        s.Close();
        c->Close();
    }
    auto c = TKesFile::CreateRead(file);
    TRecordStream s(*c, "P");
    ASSERT_GE(StreamReadRecord(s), 0);
    TPolygonPattern p(ppGeometric, "", "", nullptr);
    // False means that no pattern was found, yet the empty record has to be entered and left
    // again. If it stayed open, or if the load took bytes beyond it, the next read would not give
    // 7 and the StreamEndRecord after it would close the wrong level.
    EXPECT_FALSE(LoadPolygonPattern(s, p));
    uint8_t b = 0;
    EXPECT_EQ(s.Read(&b, 1), 1);
    EXPECT_EQ(b, 7) << "the byte after the pattern record";
    StreamEndRecord(s);
    ASSERT_GE(StreamReadRecord(s), 0);
    EXPECT_EQ(s.Read(&b, 1), 1);
    EXPECT_EQ(b, 9) << "the next record at the top";
    StreamEndRecord(s);
}

TEST_F(PatternFiles, OnlyGeometricPatternsAreStoredOrRead)
{
    const fs::path file = File("p.qzw");
    auto c = TKesFile::Rewrite(file);
    TRecordStream s = TRecordStream::CreateNew(*c, "P");
    TPolygonPattern solid(ppSolid, "Basic", "Solid", nullptr);
    // The exception is caught by hand because its text is compared as well as its type. FAIL
    // leaves the test at once if the call returns.
    try {
        SavePolygonPattern(s, solid);
        FAIL() << "a solid pattern was saved";
    } catch (const EPolygonPatternError& e) {
        EXPECT_STREQ(e.what(), "SavePolygonPattern: Pattern not ppGeometric");
    }
    // A default-constructed pattern is of kind none, so it cannot be handed to LoadPolygonPattern
    // as an empty target; the kind has to be given first.
    TPolygonPattern none;
    try {
        LoadPolygonPattern(s, none);
        FAIL() << "a pattern of kind none was loaded";
    } catch (const EPolygonPatternError& e) {
        EXPECT_STREQ(e.what(), "LoadPolygonPattern: Pattern not ppGeometric");
    }
    s.Close();
    c->Close();
}

TEST_F(PatternFiles, FindingIgnoresLetterCaseOfNamespaceAndName)
{
    TPolygonPatternList list;
    list.push_back(Geometric("Kestomar", "Brick"));
    list.push_back(Geometric("Other", "ΔΙΑΓΩΝΙΟΣ"));
    EXPECT_EQ(IndexOfPolygonPattern("kESTOMAR", "BRICK", list), 0);
    // Both words have the same letters, but the one searched for carries an accent on its omega
    // and the stored one does not. A miss gives -1 from the index function and null from
    // FindPolygonPattern.
    EXPECT_EQ(IndexOfPolygonPattern("OTHER", "διαγώνιος", list), -1) << "accents are not letter case";
    EXPECT_EQ(IndexOfPolygonPattern("other", "ΔΙΑΓΩΝΙΟΣ", list), 1);
    EXPECT_EQ(FindPolygonPattern("Kestomar", "Wall", list), nullptr);
    EXPECT_EQ(list[0]->GetFullName(), "Kestomar.Brick");
}

TEST_F(PatternFiles, CopyAlwaysOwnsAFreshDefinition)
{
    const auto source = Geometric("A", "X");
    TPolygonPattern copy;
    copy.CopyFrom(*source);
    ASSERT_TRUE(copy.Pattern);
    EXPECT_NE(copy.Pattern.get(), source->Pattern.get());
    EXPECT_EQ(copy.Pattern->LineCount, 2);
    EXPECT_EQ(copy.Scale, 2.5);
    TPolygonPattern empty(ppSolid, "Basic", "S", nullptr);
    // The second copy goes into an object that already owns two lines. They are replaced and not
    // added to, so the count falls to 0, and the kind changes to solid with them. Code that copies
    // a pattern can therefore use Pattern without testing it for null.
    copy.CopyFrom(empty);
    ASSERT_TRUE(copy.Pattern) << "a copy of a pattern without definition owns an empty one";
    EXPECT_EQ(copy.Pattern->LineCount, 0);
    EXPECT_EQ(copy.Tag, ppSolid);
}

TEST_F(PatternFiles, SavedFileHoldsHeaderDegreesAndDashesAndReadsBack)
{
    const auto p = Geometric("ns", "BRICK");
    TPolygonPattern* list[] = {p.get()};
    SavePatFile(File("out.pat"), list, true);
    // The file is in the ANSI code page, so it is converted to UTF-8 before the Greek header is
    // compared. The eight lines are five of header, the pattern's name and its two lines.
    const auto lines = vialtro::testing::Lines(AnsiToUtf8(vialtro::testing::ReadFile(File("out.pat"))));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], ";");
    EXPECT_EQ(lines[1], "; Kestomar Vialtro - Διαγραμμίσεις");
    EXPECT_EQ(lines[3], "; Πηγή διαγραμμίσεων: out.pat");
    EXPECT_EQ(lines[5], "*BRICK");
    // pi/4 is written as 45 degrees. The pattern's own scale of 2.5 and angle of 30 do not enter
    // these numbers: the origin stays 0.5, -1 and the delta 1.5, 2.
    EXPECT_EQ(lines[6], "45, 0.5, -1, 1.5, 2, 3, -1.5, 0");
    EXPECT_EQ(lines[7], PatNumberText(-1.25 * 57.29577951308232) + ", 0, 0, 0, 4");
    TPolygonPatternList back;
    LoadPatFile(File("out.pat"), back);
    ASSERT_EQ(back.size(), 1u);
    // The namespace comes from the file's name without its extension, so "ns" is lost on the way.
    // The second angle went from radians to decimal degrees and back, which costs the last digits;
    // hence the tolerance.
    EXPECT_EQ(back[0]->Namespace, "out");
    EXPECT_EQ(back[0]->Name, "BRICK");
    EXPECT_EQ(back[0]->Tag, ppGeometric);
    EXPECT_NEAR(back[0]->Pattern->Line[1].Angle, -1.25, 1e-13);
    EXPECT_EQ(polyra::vcPolygonPatternCount, 0) << "the engine's registry is emptied again";
}

TEST_F(PatternFiles, NumbersNeverGetAnExponentTheReaderRefuses)
{
    // As a double the sum is 0.30000000000000004. Getting "0.3" shows that the number is rounded
    // to at most 16 significant digits and that trailing zeros are dropped.
    EXPECT_EQ(PatNumberText(0.1 + 0.2), "0.3");
    EXPECT_EQ(PatNumberText(1e-7), "0.0000001");
    EXPECT_EQ(PatNumberText(-2.5e16), "-25000000000000000");
    EXPECT_EQ(PatNumberText(1200.5), "1200.5");
}

TEST_F(PatternFiles, HeaderNameAndDescriptionAreTrimmedWithoutTheComment)
{
    // The text up to the comma is the name, and the text from there to the semicolon is the
    // description. Both lose their outer blanks while the single blank inside "two words" stays.
    // The lines end in "\r\n", which the reader accepts as well as "\n".
    WriteFile(File("h.pat"), "*  WALL ,  two words  ; a comment\r\n0, 0, 0, 0, 1\r\n");
    TPolygonPatternList list;
    LoadPatFile(File("h.pat"), list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Name, "WALL");
    EXPECT_EQ(list[0]->Pattern->Description, "two words");
}

TEST_F(PatternFiles, NamespacesWriteOneFilePerNamespaceInSortedOrder)
{
    // "A" and "a" differ only in case and share one file, which takes the spelling A. Two files
    // would collide on a file system that ignores case. The solid pattern has no lines to write,
    // so no Basic.pat appears.
    const auto b = Geometric("b", "P1"), A = Geometric("A", "P2"), a = Geometric("a", "P3");
    TPolygonPattern solid(ppSolid, "Basic", "S", nullptr);
    TPolygonPattern* list[] = {b.get(), A.get(), &solid, a.get()};
    const fs::path out = File("export");
    fs::create_directories(out);
    SavePatFilesByNamespace(out, list);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(out))
        names.push_back(e.path().filename().string());
    // A directory iterator promises no order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A.pat", "b.pat"}));
    const std::string upper = vialtro::testing::ReadFile(out / "A.pat");
    EXPECT_LT(upper.find("*P2"), upper.find("*P3")) << "A's patterns, then a's";
    EXPECT_EQ(upper.find("*P1"), std::string::npos);
    EXPECT_NE(vialtro::testing::ReadFile(out / "b.pat").find("*P1"), std::string::npos);

    const TPolygonPattern* exported[] = {b.get()};
    // The export makes its own subfolders below the target, one file for each pattern. It runs
    // after the directory was listed, since the new folder would otherwise be counted among the
    // names.
    EXPECT_TRUE(ExportPatternsToAutoCAD(exported, out).empty());
    const auto lines = vialtro::testing::Lines(AnsiToUtf8(vialtro::testing::ReadFile(out / "AutoCAD" / "Hatches" / "P1.pat")));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[1], "; Kestomar Vialtro - Διαγράμμιση P1");
    EXPECT_EQ(lines[3], "*P1");
}

TEST_F(PatternFiles, SystemListIsBasicThenProgramLibraryThenTheOtherFiles)
{
    // A log of its own: test programs running beside this one would otherwise
    // start the shared log again between the parse and the check.
    vialtro::testing::PortableInstallation installation;
    // The library is copied under the name that becomes its namespace. Beside it stand a file with
    // an upper-case extension, which is still read, a line of three numbers, which the parser
    // refuses, and a name that ends in .txt.
    fs::copy_file(ProgramLibrary, File("Kestomar.pat"));
    WriteFile(File("extra.PAT"), "*ONE\n0, 0, 0, 0, 1\n");
    WriteFile(File("broken.pat"), "*BAD\n0, 0, 0\n");
    WriteFile(File("kestomar.pat.txt"), "not a pattern file");
    InitPolygonPatterns(Folder.Path);
    const auto& list = SystemPolygonPatterns();
    // Five is the least possible: by layer, none, solid, one or more library patterns, and ONE.
    // The first entry is compared by address, so the list holds the shared by-layer object itself
    // and not a copy.
    ASSERT_GE(list.size(), 5u);
    EXPECT_EQ(list[0], &ByLayerPolygonPattern());
    EXPECT_EQ(list[0]->Tag, ppByLayer);
    EXPECT_EQ(list[0]->Name, TranslateText("Ενότητας#By Layer#"));
    EXPECT_EQ(list[1]->Tag, ppNone);
    EXPECT_EQ(list[1]->Name, TranslateText("Κενή"));
    EXPECT_EQ(list[2]->Tag, ppSolid);
    EXPECT_EQ(list[2]->Namespace, "Basic");
    EXPECT_EQ(list[3]->Namespace, "Kestomar");
    EXPECT_EQ(list[3]->Name, "DIAGONAL");
    EXPECT_EQ(list.back()->Namespace, "extra") << "the other files follow, the broken one skipped";
    EXPECT_EQ(list.back()->Name, "ONE");
    EXPECT_EQ(IndexOfPolygonPattern("broken", "BAD", list), -1);
    EXPECT_NE(vialtro::testing::ReadFile(LogFilePath()).find("broken.pat skipped: [Error] broken.pat("),
              std::string::npos)
        << "the parser's report is logged";
}

TEST_F(PatternFiles, MissingProgramLibraryIsReported)
{
    // The temporary folder is still empty here. A missing program library stops the start with an
    // exception, unlike a broken extra file, which is logged and skipped.
    EXPECT_THROW(InitPolygonPatterns(Folder.Path), EPolygonPatternError);
}

TEST_F(PatternFiles, ImportChecksTheFileBeforeCopyingIt)
{
    fs::copy_file(ProgramLibrary, File("Kestomar.pat"));
    InitPolygonPatterns(Folder.Path);
    const size_t before = SystemPolygonPatterns().size();
    // The sources stand in a subfolder, so a file found directly in the pattern folder afterwards
    // can only have come from the import.
    const fs::path source = File("source");
    fs::create_directories(source);
    WriteFile(source / "bad.pat", "*X\n1, 2\n");
    // Here the parser's exception reaches the caller, and it comes before the copy, so a refused
    // file leaves nothing behind in the pattern folder.
    EXPECT_THROW(ImportPatFile(source / "bad.pat", Folder.Path), polyra::patterns::EPatternSyntaxError);
    EXPECT_FALSE(fs::exists(File("bad.pat")));
    WriteFile(source / "good.pat", "*Y\n90, 0, 0, 0, 2\n");
    ImportPatFile(source / "good.pat", Folder.Path);
    EXPECT_TRUE(fs::exists(File("good.pat")));
    // The list has grown without another call of InitPolygonPatterns, so the import refreshes it.
    // Pointers into the list taken before an import are best looked up again.
    EXPECT_EQ(SystemPolygonPatterns().size(), before + 1);
    EXPECT_EQ(SystemPolygonPatterns().back()->Namespace, "good");
}

TEST_F(PatternFiles, InternalPatternsAreSingleLinesWithTheirPlacement)
{
    CreateVolumePatterns();
    CreateIslandPattern();
    CreateDockSitePattern();
    ASSERT_TRUE(VolumeCuttingsPattern() && IslandPattern() && DockSitePattern());
    // This angle is not pi/4, which is 0.78539816 to eight decimals against 0.78539818 here. The
    // comparison is exact, so putting M_PI / 4 in its place would fail.
    EXPECT_EQ(VolumeCuttingsPattern()->Pattern->Line[0].Angle, -0.7853981852531433);
    EXPECT_EQ(VolumeFillingsPattern()->Pattern->Line[0].Angle, 0.7853981852531433);
    EXPECT_EQ(IslandPattern()->Scale, 0.05);
    EXPECT_EQ(DockSitePattern()->Pattern->Line[0].Delta.Y, 6);
    EXPECT_EQ(DockSitePattern()->Namespace, "");
    FreeVolumePatterns();
    FreeIslandPattern();
    FreeDockSitePattern();
    EXPECT_EQ(IslandPattern(), nullptr);
}

TEST_F(PatternFiles, ProjectBlockPutsSystemPatternsInTheirPlaces)
{
    fs::copy_file(ProgramLibrary, File("Kestomar.pat"));
    InitPolygonPatterns(Folder.Path);
    TPolygonPattern* diagonal = FindPolygonPattern("kestomar", "diagonal", SystemPolygonPatterns());
    ASSERT_TRUE(diagonal);
    const auto own = Geometric("Mine", "OWN");
    // This pattern has the system pattern's name in other letter case but its own lines and
    // placement. After loading, its entry is the system object itself, and only OWN is kept as a
    // custom pattern.
    const auto copyOfSystem = Geometric("KESTOMAR", "Diagonal");
    const fs::path file = File("project.qzw");
    {
        TProjectPolygonPatterns saving;
        // The list holds plain pointers, so both patterns have to live until Save is done. On
        // loading, entries may point into the system list, which therefore has to outlive the
        // project's patterns.
        saving.UsedPolygonPatterns = {own.get(), copyOfSystem.get()};
        auto c = TKesFile::Rewrite(file);
        saving.Save(*c);
        c->Close();
    }
    TProjectPolygonPatterns loading;
    EXPECT_FALSE(LoadProject(file, loading));
    ASSERT_EQ(loading.UsedPolygonPatterns.size(), 2u);
    EXPECT_EQ(loading.UsedPolygonPatterns[0]->Name, "OWN");
    EXPECT_EQ(loading.UsedPolygonPatterns[1], diagonal) << "code 5 keeps pointing at the second pattern";
    ASSERT_EQ(loading.CustomPatterns.size(), 1u);
    EXPECT_EQ(loading.GetDrawingPolygonPattern("mine", "own"), loading.UsedPolygonPatterns[0]);
    EXPECT_EQ(loading.GetDrawingPolygonPattern("Kestomar", "DIAGONAL"), diagonal);
    // The return value is an index into the used list. A pattern that is already there gives its
    // existing place, 1, and is not added again; a solid one is refused with -1.
    EXPECT_EQ(loading.AddUsed(&SolidPolygonPattern()), -1) << "only geometric patterns are listed";
    EXPECT_EQ(loading.AddUsed(diagonal), 1);
}

TEST_F(PatternFiles, DamagedProjectBlockKeepsWhatWasReadAndMarksTheFile)
{
    const fs::path file = File("project.qzw");
    {
        auto c = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*c, PolygonPatternsBlock);
        StreamBeginRecord(s);
        // The count promises a million patterns but the record ends right after it. The load has
        // to stop at the end of the data and not trust the count.
        int32_t count = 1000000;
        s.WriteBuffer(&count, 4);
        StreamEndRecord(s);
        s.Close();
        c->Close();
    }
    TProjectPolygonPatterns loading;
    EXPECT_TRUE(LoadProject(file, loading));
    EXPECT_TRUE(loading.UsedPolygonPatterns.empty());
}

TEST_F(PatternFiles, ProjectBlockBytesFollowTheStoredLayout)
{
    // A block written byte by byte in the layout of the project files.
    const fs::path seed = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "fuzz" / "corpus" /
                          "polygon_patterns_block" / "two_patterns";
    const std::string bytes = vialtro::testing::ReadFile(seed);
    ASSERT_FALSE(bytes.empty());
    const fs::path file = File("project.qzw");
    {
        auto c = TKesFile::Rewrite(file);
        // The bytes already are the block's stored form, so they go in through a plain block
        // stream, which adds no records around them.
        TBlockStream block = TBlockStream::CreateNew(*c, PolygonPatternsBlock);
        block.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        block.Close();
        c->Close();
    }
    TProjectPolygonPatterns loading;
    EXPECT_FALSE(LoadProject(file, loading));
    ASSERT_EQ(loading.UsedPolygonPatterns.size(), 2u);
    EXPECT_EQ(loading.UsedPolygonPatterns[1]->Namespace, "Δικά");
    EXPECT_EQ(loading.UsedPolygonPatterns[1]->Pattern->Line[1].SegmentCount, 2);
    EXPECT_EQ(loading.UsedPolygonPatterns[1]->Pattern->Line[1].Segment[1], -4);
}

// The hatch pattern editors, the hatch dialog's pages, picks, edits and
// export, and the image cache.
#include "properties/pattern_editors.h"

#include "core/global_texts.h"
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "engine/polygon_pattern.h"
#include "engine/surface.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"
#include "memory_paint_canvas.h"
#include "properties/cached_image_list.h"
#include "properties/hatch_form_model.h"
#include "properties/typed_editor_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace vialtro {
namespace {

namespace fs = std::filesystem;

// Three steps up from the test data folder lead to the folder that holds the resources. The path
// in the macro must not end in a slash, as the first step would then take off only that slash.
fs::path OwnLibrary()
{
    return fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path() / "resources" / "patterns" /
           "vialtro.pat";
}

// Gives each test a pattern folder of its own with a copy of the library in it, so that files
// written or imported there never reach the resources.
struct Patterns : ::testing::Test {
    void SetUp() override
    {
        // The stem of a pattern file becomes the namespace of its patterns, so the name given to
        // the copy is the one the tests look for.
        fs::copy_file(OwnLibrary(), Folder.Path / "Kestomar.pat");
        InitPolygonPatterns(Folder.Path);
        // The registration comes before the project is made, so that the project is created from a
        // registry that knows its patterns.
        RegisterPolygonPatterns(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    void TearDown() override
    {
        // The project goes first, while the global patterns it was working with still exist.
        Project.reset();
        FreePolygonPatterns();
        // A test may have set a service that refers to its local variables, and such a service
        // must not outlive the test.
        TypedEditorServices() = {};
    }
    TProjectPolygonPatterns& Own() { return *ProjectPolygonPatterns(*Project); }
    TPolygonPattern* AddOwn(const std::string& ns, const std::string& name)
    {
        TPolygonPattern p(ppGeometric, ns, name, nullptr);
        return Own().AdoptCustomPattern(p);
    }
    // The value under edit. Editors read and write it through the two methods below, so a test
    // sees here what an edit has stored.
    std::string Value = "Basic.Κενή";
    std::string GetValue() const { return Value; }
    void SetValue(const std::string& v) { Value = v; }
    // Makes an editor bound to Value and to the project, the way the tests use it without an
    // inspector around it.
    template <class P>
    std::unique_ptr<P> Editor()
    {
        auto p = std::make_unique<P>();
        p->OwnerProject = Project.get();
        p->ReadF = MakeGetter<&Patterns::GetValue>(this);
        p->WriteP = MakeSetter<&Patterns::SetValue>(this);
        return p;
    }
    testing::TempFolder Folder;
    std::unique_ptr<TProject> Project;
};

TEST_F(Patterns, TheThreeListsStartAtByLayerEmptyAndTheFirstLibraryPatternAndEndWithTheDialogEntry)
{
    const std::vector<TPolygonPattern*>& system = SystemPolygonPatterns();
    // The tests use the patterns at index 3 and 4, so there have to be at least five.
    ASSERT_GT(system.size(), 4u);
    auto all = Editor<TPatternProperty>();
    auto layer = Editor<TLayerPatternProperty>();
    auto geometric = Editor<TGeometricPatternProperty>();
    // Each list is the system list with a different start: all from 0, the layer list without the
    // by-layer entry from 1, and the geometric list from 3.
    EXPECT_EQ(all->GetListValue(0), "Basic." + ByLayerText);
    EXPECT_EQ(layer->GetListValue(0), "Basic.Κενή");
    EXPECT_EQ(geometric->GetListValue(0), system[3]->GetFullName());
    EXPECT_EQ(system[3]->Namespace, "Kestomar");
    const int n = static_cast<int>(system.size());
    // The n patterns take the indexes 0 to n - 1, the dialog entry follows at n, and an index past
    // it gives an empty text.
    EXPECT_EQ(all->GetListValue(n), OtherPatternText());
    EXPECT_EQ(all->GetListValue(n + 1), "");
    // Three patterns fewer put the dialog entry three places earlier.
    EXPECT_EQ(geometric->GetListValue(n - 3), "Άλλη διαγράμμιση...");
    // The project's own follow the system ones.
    AddOwn("a", "Δικό");
    // The editor was made before this pattern was added and still lists it, with the dialog entry
    // moved on by one.
    EXPECT_EQ(all->GetListValue(n), "a.Δικό");
    EXPECT_EQ(all->GetListValue(n + 1), OtherPatternText());
}

TEST_F(Patterns, FullNamesSplitAtTheFirstPoint)
{
    std::string ns, name;
    // Only the first point splits, so the name of a pattern may contain points itself.
    TPatternProperty::GetNamespaceAndName("Basic.A.B", ns, name);
    EXPECT_EQ(ns, "Basic");
    EXPECT_EQ(name, "A.B");
    // Without a point the whole text is the name, and the namespace left over from the call before
    // is cleared.
    TPatternProperty::GetNamespaceAndName("Χωρίς", ns, name);
    EXPECT_EQ(ns, "");
    EXPECT_EQ(name, "Χωρίς");
    EXPECT_EQ(UpperText("Kestomar"), "KESTOMAR");
    // Greek capitals lose their accent here, so ή becomes Η.
    EXPECT_EQ(UpperText("Κενή"), "ΚΕΝΗ");
}

TEST_F(Patterns, OtherPatternOpensTheHatchDialogAtTheStoredPatternAndCancelKeepsTheValue)
{
    auto layer = Editor<TLayerPatternProperty>();
    TPolygonPattern* chosen = SystemPolygonPatterns()[4];
    std::string askedNs, askedName;
    // Null plays the part of a cancelled dialog.
    TPolygonPattern* answer = nullptr;
    // Takes the place of the dialog: it keeps what the editor asked for and gives back the
    // prepared answer.
    TypedEditorServices().ChoosePattern = [&](TProject* p, const std::string& ns, const std::string& name) {
        EXPECT_EQ(p, Project.get());
        askedNs = ns;
        askedName = name;
        return answer;
    };
    // The text of the dialog entry is never stored as a value. The editor splits the stored value
    // and asks the service with its two parts; a null answer makes SetValue return false.
    EXPECT_FALSE(layer->SetValue(-1, OtherPatternText()));
    EXPECT_EQ(Value, "Basic.Κενή");
    EXPECT_EQ(askedNs, "Basic");
    EXPECT_EQ(askedName, "Κενή");
    answer = chosen;
    EXPECT_TRUE(layer->SetValue(-1, OtherPatternText()));
    EXPECT_EQ(Value, chosen->GetFullName());
}

TEST_F(Patterns, RowsOf40And600PixelsGetSamplesOf32And256)
{
    auto all = Editor<TPatternProperty>();
    const std::string name = SystemPolygonPatterns()[3]->GetFullName();
    test::TMemoryPaintCanvas narrow(40, 27);
    all->ListDrawValue(name, narrow, TPropRect{0, 0, 40, 27}, false, true);
    ASSERT_EQ(narrow.Texts.size(), 2u);
    // The name starts 4 pixels to the right of the sample, which is 32 wide here and 256 wide in
    // the other row.
    EXPECT_EQ(narrow.Texts[0].X, 32 + 4);
    EXPECT_EQ(narrow.Texts[0].Text, SystemPolygonPatterns()[3]->Name);
    // The namespace is a second text of its own, in brackets, in capitals and in grey.
    EXPECT_EQ(narrow.Texts[1].Text, "(KESTOMAR)");
    EXPECT_EQ(narrow.Texts[1].Color, 0xC0C0C0u);
    test::TMemoryPaintCanvas wide(600, 27);
    all->ListDrawValue(name, wide, TPropRect{0, 0, 600, 27}, false, true);
    EXPECT_EQ(wide.Texts[0].X, 256 + 4);
    // The sample's box outline, x 8 .. width - 4.
    EXPECT_NE(wide.Rgb(8, 13), 0xFFFFFFu);
    // x 6 lies left of the outline and keeps the background; the right side of the outline is at
    // 256 - 4 = 252. Row 13 is the middle of the 27.
    EXPECT_EQ(wide.Rgb(6, 13), 0xFFFFFFu);
    EXPECT_NE(wide.Rgb(252, 13), 0xFFFFFFu);
    EXPECT_EQ(all->ListHeight(), 32);
    EXPECT_EQ(all->GetVisualHeight(), 27);
}

// ---- the hatch dialog ----

TEST_F(Patterns, NineteenPatternsMakeThreePagesWithOneLiveCellOnTheLast)
{
    // Patterns of the project fill up whatever the library has until there are 19. At nine cells a
    // page this makes pages of 9, 9 and 1.
    while (SystemPolygonPatterns().size() + Own().CustomPatterns.size() < 19)
        AddOwn("p", "P" + std::to_string(Own().CustomPatterns.size()));
    THatchFormModel m;
    m.ImportPattern(Project.get(), "Basic", "Κενή");
    // The empty pattern is the second entry, after the by-layer one.
    EXPECT_EQ(m.PatternIndex, 1);
    EXPECT_EQ(m.PatternPageCount, 3);
    EXPECT_FALSE(m.FirstEnabled);
    EXPECT_TRUE(m.NextEnabled);
    m.Last();
    EXPECT_EQ(m.PatternPage, 2);
    EXPECT_FALSE(m.NextEnabled);
    EXPECT_FALSE(m.LastEnabled);
    EXPECT_TRUE(m.PreviousEnabled);
    // The last page starts at entry 2 * 9 = 18, the nineteenth pattern; a cell without a pattern
    // answers -1.
    EXPECT_EQ(m.CellEntry(0), 18);
    EXPECT_EQ(m.CellEntry(1), -1);
    // Cell 0 at x 12..134, y 317..439 upward; cell 1 is empty.
    EXPECT_FALSE(m.Click(12 + 147, 320));
    // A click that misses a pattern leaves the selection as it was.
    EXPECT_EQ(m.PatternIndex, 1);
    EXPECT_FALSE(m.Click(140, 320));  // between cells
    EXPECT_TRUE(m.Click(12, 317));
    EXPECT_EQ(m.PatternIndex, 18);
    // The cell is 123 pixels wide, so 134 is its last column and 135 is outside.
    EXPECT_FALSE(m.Click(135, 317));
    // On the last page Next changes nothing. Pages count from 0 inside and from 1 in the text, so
    // page 2 reads as 3.
    m.Next();
    EXPECT_EQ(m.PatternPage, 2);
    EXPECT_EQ(m.PageText(), "Σελίδα 3 από 3");
    // Cells are 147 apart, three to a row, with y counted upward. Cell 5 is the third in the
    // second row, at x 12 + 294 = 306 and y 317 - 147 = 170; cell 8, one row lower, is at 317 -
    // 294 = 23.
    EXPECT_EQ(THatchFormModel::CellX(5), 12 + 2 * 147);
    EXPECT_EQ(THatchFormModel::CellY(5), 170);
    EXPECT_EQ(THatchFormModel::CellY(8), 23);
}

TEST_F(Patterns, ZoomingTwiceGivesScaleFourAndCancelLeavesTheSharedPatternAlone)
{
    // This object belongs to the system list and is shared by everything that uses the pattern, so
    // edits have to wait in the model until they are applied.
    TPolygonPattern* p = SystemPolygonPatterns()[3];
    ASSERT_EQ(p->Scale, 1);
    THatchFormModel m;
    // The name is passed in capitals and still finds the pattern, so the lookup ignores case.
    m.ImportPattern(Project.get(), p->Namespace, UpperText(p->Name));
    ASSERT_EQ(m.ExportPattern(), p);
    // Each zoom doubles the scale: 1, 2, 4.
    m.ZoomIn();
    m.ZoomIn();
    EXPECT_EQ(m.ScaleText, "4");
    // Look gives the pattern with the waiting edits in it, while p itself still has scale 1.
    EXPECT_EQ(m.Look(*p).Scale, 4);
    EXPECT_TRUE(m.FieldLeft(THatchField::Angle, "30"));
    EXPECT_EQ(m.Look(*p).Angle, 30);
    // A field that is not a number keeps the value.
    EXPECT_FALSE(m.FieldLeft(THatchField::Scale, "abc"));
    EXPECT_EQ(m.ScaleText, "4");
    // Nothing reached the shared pattern: a Cancel keeps it.
    EXPECT_EQ(p->Scale, 1);
    EXPECT_EQ(p->Angle, 0);
    m.ApplyEdits();
    EXPECT_EQ(p->Scale, 4);
    EXPECT_EQ(p->Angle, 30);
    p->Scale = 1;
    p->Angle = 0;
    // The non-geometric patterns are never edited.
    m.ImportPattern(Project.get(), "Basic", "Κενή");
    m.ZoomIn();
    EXPECT_EQ(NonePolygonPattern().Scale, 1);
    EXPECT_FALSE(m.Edited());
}

TEST_F(Patterns, ExportWritesOneFilePerNamespaceIgnoringCase)
{
    // The setup has already loaded the folder, so the patterns are freed and loaded again once the
    // two new files are in it.
    FreePolygonPatterns();
    std::ofstream(Folder.Path / "A.pat") << "*ONE, one\n45, 0, 0, 0, 3\n";
    std::ofstream(Folder.Path / "b.pat") << "*TWO, two\n0, 0, 0, 0, 2\n";
    InitPolygonPatterns(Folder.Path);
    {
        // THREE is read on its own and handed to the project under the namespace a, in small
        // letters, while the system list has ONE under A. The export thus meets one namespace in
        // two spellings and from two sources.
        TPolygonPatternList read;
        std::ofstream(Folder.Path / "x.txt") << "*THREE, three\n90, 0, 0, 0, 1\n";
        LoadPatFile(Folder.Path / "x.txt", read);
        ASSERT_EQ(read.size(), 1u);
        read[0]->Namespace = "a";
        Own().CustomPatterns.push_back(std::move(read[0]));
    }
    THatchFormModel m;
    m.ImportPattern(Project.get(), "A", "ONE");
    EXPECT_TRUE(m.ExportEnabled);
    const fs::path out = Folder.Path / "out";
    fs::create_directory(out);
    m.ExportTo(out);
    std::vector<std::string> files;
    for (const auto& f : fs::directory_iterator(out))
        files.push_back(f.path().filename().string());
    // A directory is listed in no fixed order. This sort compares bytes, which puts capitals
    // before small letters and b.pat last, whereas ExportFiles ignores case and puts it second.
    std::sort(files.begin(), files.end());
    // The program's library is a namespace of its own.
    ASSERT_EQ(files, (std::vector<std::string>{"A.pat", "Kestomar.pat", "b.pat"}));
    // The files the export's question names are those it writes, in its
    // order (namespaces sorted ignoring case).
    EXPECT_EQ(m.ExportFiles(out), (std::vector<fs::path>{out / "A.pat", out / "b.pat", out / "Kestomar.pat"}));
    // Both spellings of the namespace end up in this one file.
    const std::string a = testing::ReadFile(out / "A.pat");
    EXPECT_NE(a.find("*ONE"), std::string::npos);
    EXPECT_NE(a.find("*THREE"), std::string::npos);
    EXPECT_EQ(testing::ReadFile(out / "b.pat").find("*THREE"), std::string::npos);
}

TEST_F(Patterns, ImportAsksBeforeReplacingAndRefusesTheOwnLibraryAndALoadedNamespace)
{
    const fs::path outside = Folder.Path / "outside";
    fs::create_directory(outside);
    std::ofstream(outside / "New.pat") << "*N, n\n0, 0, 0, 0, 2\n";
    std::ofstream(outside / "Kestomar.pat") << "*N, n\n0, 0, 0, 0, 2\n";
    EXPECT_EQ(CheckHatchImport(outside / "New.pat", Folder.Path), THatchImportCheck::Go);
    // The name in small letters is still recognised as the own library.
    EXPECT_EQ(CheckHatchImport(outside / "kestomar.pat", Folder.Path), THatchImportCheck::OwnLibrary);
    ImportPatFile(outside / "New.pat", Folder.Path);
    // The import has loaded the namespace New, so the same file is now refused.
    EXPECT_EQ(CheckHatchImport(outside / "New.pat", Folder.Path), THatchImportCheck::AlreadyLoaded);
    std::ofstream(outside / "Other.pat") << "*N, n\n0, 0, 0, 0, 2\n";
    // This file is written after the folder was loaded: it is there to be overwritten, but its
    // namespace is not loaded, so the answer is to ask and not to refuse.
    std::ofstream(Folder.Path / "Other.pat") << "*N, n\n0, 0, 0, 0, 2\n";
    EXPECT_EQ(CheckHatchImport(outside / "Other.pat", Folder.Path), THatchImportCheck::AskReplace);
}

TEST_F(Patterns, ProjectWithoutFileNameIsTitledNewProject)
{
    THatchFormModel m;
    m.ImportPattern(Project.get(), "Basic", "Κενή");
    EXPECT_EQ(m.Title(), "Νέο Έργο");
    Project->FName = "/tmp/x/Οδός.qzw";
    // The title is the file name without its folder, in capitals without accents. It follows FName
    // at each call, with no new import needed.
    EXPECT_EQ(m.Title(), "ΟΔΟΣ.QZW");
}

// ---- the image cache ----

std::unique_ptr<polyra::vcTSurface> Surface(int w, int h) { return std::make_unique<polyra::vcTSurface>(w, h, 32, false); }

TEST(CachedImageList, TheBudgetFillsExactlyAndTheOldestLeaveFirst)
{
    TCachedImageList cache;
    EXPECT_EQ(cache.MaxSize, 33554432);
    // Only the addresses matter here, as keys that tell the owners apart.
    int owners[6];
    for (int i = 0; i < 4; ++i) {
        auto s = Surface(1024, 2048);  // 8 MiB
        ASSERT_TRUE(cache.AddImage(&owners[i], 0, s));
        // On success the cache takes the surface over and leaves the caller's pointer null.
        EXPECT_EQ(s, nullptr);
    }
    // Four times 1024 * 2048 * 4 bytes is exactly 32 MiB, so a cache filled to the limit is still
    // within it.
    EXPECT_EQ(cache.Size, 33554432);
    auto s = Surface(256, 128);
    ASSERT_TRUE(cache.AddImage(&owners[4], 0, s));
    // The new image needs 256 * 128 * 4 = 131072 bytes. Dropping the first owner's 8 MiB makes
    // enough room, so one leaves and one comes.
    EXPECT_EQ(cache.Count(), 4);
    EXPECT_EQ(cache.GetImage(&owners[0], 1024, 2048, 0), nullptr);
    EXPECT_NE(cache.GetImage(&owners[1], 1024, 2048, 0), nullptr);
    // 4097 * 2048 * 4 bytes is 8192 more than the whole budget, so no amount of dropping makes it
    // fit; the cache is emptied all the same.
    auto huge = Surface(4097, 2048);
    EXPECT_FALSE(cache.AddImage(&owners[5], 0, huge));
    EXPECT_NE(huge, nullptr);  // still the caller's
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_EQ(cache.Size, 0);
}

TEST(CachedImageList, AStaleSizeOrVersionIsNeverFoundAndIsDroppedOnTheNextAdd)
{
    TCachedImageList cache;
    int owner = 0, other = 0;
    auto a = Surface(256, 128);
    ASSERT_TRUE(cache.AddImage(&owner, 7, a));
    EXPECT_NE(cache.GetImage(&owner, 256, 128, 7), nullptr);
    // The owner alone is not enough for a hit: width, height and version have to match too.
    EXPECT_EQ(cache.GetImage(&owner, 256, 200, 7), nullptr);  // resized row
    EXPECT_EQ(cache.GetImage(&owner, 256, 128, 8), nullptr);  // build numbers changed
    auto b = Surface(256, 200);
    ASSERT_TRUE(cache.AddImage(&owner, 7, b));
    // Adding for an owner drops its older image of another size, so the count stays at one.
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_NE(cache.GetImage(&owner, 256, 200, 7), nullptr);
    auto c = Surface(10, 10);
    ASSERT_TRUE(cache.AddImage(&other, 0, c));
    cache.ForgetOwner(&owner);
    EXPECT_EQ(cache.Count(), 1);
    // What remains is the other owner's image, 10 * 10 * 4 bytes.
    EXPECT_EQ(cache.Size, 400);
}

}  // namespace
}  // namespace vialtro

#include "document/project.h"

#include "core/program_settings.h"
#include "core/thumbnail_cache.h"
#include "core/translate.h"
#include "document/backups.h"
#include "document/color_scale.h"
#include "document/foreign_blocks.h"
#include "document/prefs.h"
#include "project_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace vialtro;
using namespace vialtro::testing;
namespace fs = std::filesystem;

namespace {

struct ProjectFile : ::testing::Test {
    TestInstallation Installation;
    ScriptedMessages Messages;
    TempFolder Folder;
    fs::path Path = Folder / "Έργο.qzw";

    std::vector<std::string> BlockNames(const fs::path& path)
    {
        auto arc = TKesFile::CreateRead(path);
        std::vector<std::string> names;
        for (int32_t i = 0; i < arc->FileCount(); ++i)
            names.push_back(arc->FileName(i));
        return names;
    }
};

TEST_F(ProjectFile, ANewProjectHasTheDefaultScalesAndNoModels)
{
    TProject project;
    const char* names[] = {"Κλίσεις Οδοστρώματος 1", "Κλίσεις Οδοστρώματος 2", "Κλίσεις Οδοστρώματος 3",
                           "Κλίσεις Οδοστρώματος 4", "Κλίσεις Οδοστρώματος 5", "Κλίσεις Εδάφους 1",
                           "Κλίσεις Εδάφους 2",      "Ορατότητα 1",            "Ορατότητα 2",
                           "Κλίσεις δακτυλίου"};
    ASSERT_EQ(project.ColorScales.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(project.ColorScales[i].Name, names[i]);
    const TColorScale& third = project.ColorScales[2];
    ASSERT_EQ(third.Stops.size(), 12u);
    EXPECT_EQ(third.Stops[5].Value, 3);
    EXPECT_EQ(third.Stops[5].G, 0.5);
    EXPECT_EQ(third.Stops[6].G, 0.5);  // the end of one range starts the next
    EXPECT_EQ(third.Stops[1].G, 0.9);  // white to orange in 5 steps
    EXPECT_EQ(project.AddCustomColor(0xFF0000, "Κόκκινο"), 0);
    EXPECT_EQ(project.AddCustomColor(0x00FF00, "Πράσινο"), 1);
    EXPECT_EQ(project.Horiz, nullptr);
    EXPECT_EQ(project.TerrainSet, nullptr);
    EXPECT_TRUE(project.ListOfGrx.empty());
    EXPECT_EQ(project.FindOrCreateGrxOriz(), nullptr);  // no view class registered
    EXPECT_EQ(project.GetOpenedOn(), "");
}

// The whole project: road sets, preferences, colours, widths and scales.
TEST_F(ProjectFile, SavedProjectOpensEqual)
{
    TProject saved;
    TRoadSet* a = saved.Manager->AddRoadSet(-1);
    a->Name = "Παράκαμψη";
    saved.Manager->AddRoadSet(-1);
    saved.Manager->AllocateTexnikoID();
    saved.Prefs->SetPrintScaleX(200);
    saved.Prefs->PlGrid.GridType = 1;
    // Every layer named: a load gives blank names their defaults.
    for (std::string* layer : {&saved.Prefs->DxfLayerTriangles, &saved.Prefs->DxfLayerPoints,
                               &saved.Prefs->DxfLayerRoadKatastroma, &saved.Prefs->DxfLayerRoadPrani,
                               &saved.Prefs->DxfLayerRoadOria})
        *layer = "ΣΤΡΩΣΗ";
    saved.Prefs->DxfLayerRoad = "AXONAS";
    saved.Prefs->PlGrid.CrossLabel = true;
    saved.Prefs->PrnRoadAngleAcc = 4;
    saved.Prefs->UseTriangles = false;
    saved.Prefs->DefaultParabolaType = 1;
    saved.Prefs->Bookmarks[0][0] = 7;
    saved.AddCustomColor(0x123456, "Δικό μου");
    saved.AddCustomLineWidth(0.35);
    saved.ColorScales.resize(2);
    saved.ColorScales[1].Name = "Κλίμακα";
    saved.ColorScales[1].Stops = {{0, 0, 0, 0}, {10, 1, 0, 0}};
    saved.OrizUndo->NewBlock("Αλλαγή");
    saved.OrizUndo->AddAction(atModified, saved.Manager->RoadSets[0].get());
    saved.OrizUndo->BlockDone();
    EXPECT_FALSE(saved.OrizUndo->AtSavedPos());
    saved.ForceSave = true;
    ASSERT_TRUE(saved.SaveToFile(Path, false, nullptr));
    EXPECT_TRUE(saved.OrizUndo->AtSavedPos());
    EXPECT_FALSE(saved.ForceSave);
    EXPECT_NE(saved.GetSavedOn(), "");

    TProject loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Path));
    EXPECT_TRUE(Messages.Seen.empty());
    EXPECT_EQ(loaded.FName, Path);
    ASSERT_EQ(loaded.Manager->RoadSets.size(), 2u);
    EXPECT_EQ(loaded.Manager->RoadSets[0]->Name, "Παράκαμψη");
    EXPECT_EQ(loaded.Manager->RoadSets[1]->Name, "Δρόμος 1");
    EXPECT_EQ(loaded.Manager->MaxId, 1);
    EXPECT_EQ(loaded.Manager->MaxTexnikoID, 1);
    EXPECT_EQ(loaded.Prefs->PrintScaleX(), 200);
    EXPECT_EQ(loaded.Prefs->PlGrid.GridType, 1);
    EXPECT_EQ(loaded.Prefs->DxfLayerRoad, "AXONAS");
    EXPECT_EQ(loaded.CustomColors, saved.CustomColors);
    EXPECT_EQ(loaded.CustomLineWidths, saved.CustomLineWidths);
    ASSERT_EQ(loaded.ColorScales.size(), 2u);
    EXPECT_EQ(loaded.ColorScales[1].Name, "Κλίμακα");
    EXPECT_EQ(loaded.ColorScales[1].Stops[1].R, 1.0);
    EXPECT_EQ(loaded.ColorScales[0].Stops.size(), saved.ColorScales[0].Stops.size());
    EXPECT_FALSE(loaded.FileLocaleMismatch);
    EXPECT_NE(loaded.GetOpenedOn(), "");
    EXPECT_TRUE(loaded.Thumbnail.Empty());  // no view to take it from

    // Everything stored came back: saved again, the project gives the same bytes.
    const fs::path again = Folder / "Ξανά.qzw";
    ASSERT_TRUE(loaded.SaveToFile(again, false, nullptr));
    EXPECT_TRUE(ReadFile(again) == ReadFile(Path));
}

TEST_F(ProjectFile, BlocksNoModelReadsSurviveASave)
{
    {
        TProject project;
        project.Manager->AddRoadSet(-1);
        ASSERT_TRUE(project.SaveToFile(Path, false, nullptr));
    }
    // Blocks of models this program does not have: one in the older record
    // encoding, and a numbered series.
    {
        auto arc = TKesFile::Create(Path);
        auto write = [&](TBlockHandlePtr h, const std::string& bytes) {
            const int32_t entry = h->BlockEntry;
            arc->WriteBlock(h.get(), bytes.data(), static_cast<int32_t>(bytes.size()));
            arc->CloseBlock(h);
            return entry;
        };
        arc->SetBlockVersions(write(arc->OpenBlock(arc->AllocSingleEntry("Έδαφος (2099-01-01)")), "ground\x01\x02"),
                              101, 0);
        write(arc->NewBlock("Τμήμα"), "first");
        write(arc->NewBlock("Τμήμα"), std::string(5000, 'x'));
        arc->Close();
    }
    // Read as the program reads them, every model of it there.
    struct TEveryModel {
        TEveryModel() { ProjectModelRegistry().EveryModel = true; }
        ~TEveryModel() { ProjectModelRegistry().EveryModel = false; }
    } everyModel;
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(Path));
    EXPECT_EQ(project.ForeignBlocks.size(), 3u);
    // The open counts them in one line (their names go to the log) and
    // says the project opened without them; the save asks first, and Yes
    // writes them back as they were.
    ASSERT_EQ(Messages.Seen.size(), 1u);
    EXPECT_EQ(Messages.Seen[0].List,
              std::vector<std::string>{TranslateTextFmt("%s μέρη του αρχείου που δεν τα διαβάζει κανένα μέρος του "
                                                        "προγράμματος (τα ονόματά τους είναι στο ημερολόγιο του "
                                                        "προγράμματος).",
                                                        {"3"})});
    EXPECT_TRUE(project.OpenedWithoutParts);
    Messages.Answer = mrYes;
    const fs::path other = Folder / "Αντίγραφο.qzw";
    ASSERT_TRUE(project.SaveToFile(other, false, nullptr));
    EXPECT_EQ(Messages.Seen.size(), 2u) << "the save asked";
    EXPECT_FALSE(project.OpenedWithoutParts);
    ASSERT_TRUE(project.SaveToFile(other, false, nullptr));  // and again, from the new file

    auto arc = TKesFile::CreateRead(other);
    auto read = [&](int32_t entry) {
        auto h = arc->OpenBlock(entry);
        std::string bytes(static_cast<size_t>(h->BlockSize), '\0');
        arc->ReadBlock(h.get(), bytes.data(), h->BlockSize);
        arc->CloseBlock(h);
        return bytes;
    };
    const int32_t ground = arc->FindEntry("Έδαφος (2099-01-01)");
    ASSERT_GT(ground, 0);
    EXPECT_EQ(read(ground), "ground\x01\x02");
    EXPECT_EQ(arc->Directory()[ground].BlockVersion, 0);
    EXPECT_EQ(arc->Directory()[ground].FileVersion, 101);
    EXPECT_EQ(arc->FileCount("Τμήμα"), 2);
    EXPECT_EQ(read(arc->FindEntry("Τμήμα", 0)), "first");
    EXPECT_EQ(read(arc->FindEntry("Τμήμα", 1)), std::string(5000, 'x'));
    EXPECT_EQ(arc->FileCount("Έδαφος (2099-01-01)"), 1);
}

// A block of a road set's model names its road set by the number after
// the prefix: a name of another form (no number, no "_v", another prefix,
// a number too long for an id) names none, so that the open's message never
// names a road the block does not belong to, nor fails on a long number.
TEST(RoadSetBlockNames, OnlyABlockOfTheFormNamesARoadSet)
{
    struct TRow {
        const char* Name;
        const char* Prefix;
        std::optional<int32_t> Id;
        const char* Rest;
    };
    const TRow rows[] = {
        {"Sec0_v0_Index", "Sec", 0, "_Index"},
        {"Sec12_v3", "Sec", 12, ""},
        {"Lse2_v0_Drawing", "Lse", 2, "_Drawing"},
        {"ComSec1_v0_Diatomh7", "Sec", std::nullopt, ""},
        {"SEc0_v0", "Sec", std::nullopt, ""},
        {"Sec_v0", "Sec", std::nullopt, ""},
        {"Sec0v0", "Sec", std::nullopt, ""},
        {"Sec0_v", "Sec", std::nullopt, ""},
        {"Sec12345678901_v0", "Sec", std::nullopt, ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::optional<TRoadSetBlockName> block = RoadSetBlockName(row.Name, row.Prefix);
        ASSERT_EQ(block.has_value(), row.Id.has_value());
        if (block) {
            EXPECT_EQ(block->RoadSetId, *row.Id);
            EXPECT_EQ(block->Rest, row.Rest);
        }
    }
}

// A block that says it was written by the present container in the older
// record encoding (its version changed from 1 to 0) was read in that
// encoding as something else, without a word. Now no model sees it: the
// open names it and its version, its model reads as without its block, and
// a save that is told No writes nothing; a block of the older encoding from
// an older container is read as before.
TEST_F(ProjectFile, ABlockOfTheOlderEncodingFromThePresentContainerIsNamedNotMisread)
{
    RegisteredTestModels models;
    {
        TProject project;
        static_cast<TTestModel&>(*project.TerrainSet).Value = 7;
        static_cast<TTestModel&>(*project.Vialtro3d).Value = 8;
        ASSERT_TRUE(project.SaveToFile(Path, false, nullptr));
    }
    const auto versions = [&](const char* block, int32_t fileVersion, int32_t blockVersion) {
        auto arc = TKesFile::Create(Path);
        arc->SetBlockVersions(arc->FindEntry(block), fileVersion, blockVersion);
        arc->Close();
    };
    versions("Έδαφος (r2003.29.07)", KesFileVersion, 0);
    versions("Vialtro3d (2006.12.22)", KesFileVersion - 1, 0);
    const std::string bytes = ReadFile(Path);
    TProject project;
    ASSERT_TRUE(project.LoadFromFile(Path));
    EXPECT_EQ(static_cast<TTestModel&>(*project.TerrainSet).Value, 0) << "not read";
    EXPECT_EQ(static_cast<TTestModel&>(*project.Vialtro3d).Value, 8) << "read in the older encoding";
    // (The stand-in drawing never opens its block.)
    std::erase_if(project.UnreadParts, [](const TProject::TUnreadPart& p) { return p.Block == "Σχέδιο"; });
    EXPECT_EQ(project.UnreadParts, (std::vector<TProject::TUnreadPart>{
                                       {"Έδαφος (r2003.29.07)", TProject::TUnreadPart::OtherVersion, 0, false}}));
    ASSERT_EQ(Messages.Seen.size(), 1u);
    EXPECT_NE(std::find(Messages.Seen[0].List.begin(), Messages.Seen[0].List.end(), project.UnreadPartLines()[0]),
              Messages.Seen[0].List.end());
    Messages.Answer = mrNo;
    EXPECT_FALSE(project.SaveToFile(Path, false, nullptr));
    EXPECT_TRUE(ReadFile(Path) == bytes) << "No writes nothing";
}

// The comparison with the file names each saved block that differs: one
// whose bytes changed, one of the same name but another part, one that is
// new, and one the file held that is gone; blocks as the file holds them,
// also among a series of parts and after others were added before them,
// are not named. The file's state is that of a project with thousands of
// blocks (a long road's sections), so that a comparison of every block with
// every other would show.
TEST_F(ProjectFile, TheComparisonWithTheFileNamesTheChangedTheNewAndTheGoneBlocks)
{
    TProject project;
    for (int32_t i = 0; i < 3000; ++i)
        project.ForeignBlocks.push_back({"Section", i, KesFileVersion, KesBlockVersion, "section " + std::to_string(i)});
    project.ForeignBlocks.push_back({"Kept", -1, KesFileVersion, KesBlockVersion, "as it was"});
    project.ForeignBlocks.push_back({"Changed", -1, KesFileVersion, KesBlockVersion, "before"});
    project.ForeignBlocks.push_back({"Gone", -1, KesFileVersion, KesBlockVersion, "in the file only"});
    project.TakeFileState();
    ASSERT_EQ(project.BlocksChangedSinceFile(), std::vector<std::string>{});

    auto& blocks = project.ForeignBlocks;
    blocks.insert(blocks.begin(), {"New", -1, KesFileVersion, KesBlockVersion, "added"});
    std::erase_if(blocks, [](const TForeignBlock& b) { return b.Name == "Gone"; });
    for (TForeignBlock& b : blocks) {
        if (b.Name == "Changed")
            b.Bytes = "after";
        if (b.Name == "Section" && b.Index == 1234)
            b.Bytes = "section 1234 moved";
    }
    // A part after the last: a series one longer.
    blocks.push_back({"Section", 3000, KesFileVersion, KesBlockVersion, "section 3000"});
    const std::vector<std::string> expected = {"New -1", "Section 1234", "Changed -1", "Section 3000", "Gone -1 (gone)"};
    EXPECT_EQ(project.BlocksChangedSinceFile(), expected);
}

TEST_F(ProjectFile, BlocksAreWrittenAndReadInTheirOrder)
{
    RegisteredTestModels models;
    TTestWindow window;
    {
        TProject project;
        project.MainForm = &window;
        TRoadSet* rs = project.Manager->AddRoadSet(-1);
        PlanOf(project).AddRoad(rs->Id);
        auto lse = std::make_unique<TTestProfile>(project);
        lse->Id = rs->Id;
        project.LseList.push_back(std::move(lse));
        rs->LseExists = true;
        for (bool composite : {true, false}) {
            auto sec = std::make_unique<TTestSections>(project);
            sec->Id = rs->Id;
            sec->Comp = composite;
            project.SecList.push_back(std::move(sec));
        }
        rs->SecExists = rs->CompSecExists = true;
        project.Prefs->SetPageType(2);  // kept by the print pages
        TProjectView* plan = project.FindOrCreateGrxOriz();
        ASSERT_NE(plan, nullptr);
        project.FindOrCreateGrx3d();
        ASSERT_TRUE(project.SaveToFile(Path, false, plan));
    }
    const std::vector<std::string> expected = {
        "Thumbnail (2008-10-29)", "ImageListPNG", "Polygon patterns (r2011.03.03)", "Custom colors (r2010.07.13)",
        "Custom line widths (r2010.07.13)", "ColorScales (r2006.12.19)", "Manager", "DrawingLineTypes", "Σχέδιο",
        "Έδαφος (r2003.29.07)", "Χάραξη", "Vialtro3d (2006.12.22)", "Εκτύπωση", "KTHMATOLOGIO", "Sec0", "CompSec0",
        "Lse0_v1",
        "GrxMain", "Grx0", "Grx1", "Επιλογές"};
    EXPECT_EQ(BlockNames(Path), expected);

    ModelLog().clear();
    TProject loaded;
    ASSERT_TRUE(loaded.ReadDocument(Path));
    const std::vector<std::string> order = {
        "load ImageListPNG", "load Polygon patterns (r2011.03.03)", "load DrawingLineTypes", "load Σχέδιο",
        "load Έδαφος (r2003.29.07)", "load plan", "load Εκτύπωση", "load KTHMATOLOGIO", "load Sec0", "load CompSec0",
        "structure CompSec0", "load lse 0", "load Vialtro3d (2006.12.22)", "fix plan", "fix lse 0",
        "fix Έδαφος (r2003.29.07)", "fix Σχέδιο", "fix KTHMATOLOGIO"};
    EXPECT_EQ(ModelLog(), order);
    EXPECT_EQ(loaded.Prefs->PageType(), 2);
    EXPECT_NE(loaded.SecByRoadSetId(0, false), nullptr);
    EXPECT_NE(loaded.SecByRoadSetId(0, true), nullptr);
    ASSERT_EQ(loaded.ListOfGrx.size(), 2u);
    EXPECT_EQ(loaded.ListOfGrx[0]->ViewType(), ViewTypePlan);
    EXPECT_EQ(loaded.ListOfGrx[1]->ViewType(), ViewType3d);
    EXPECT_EQ(loaded.LseByRoadSetId(0)->RoadSetId(), 0);
}

// A project's whole life: created, edited under undo, saved twice (the
// second save keeps the first as backup 001, both with the thumbnail of the
// view) and opened again.
TEST_F(ProjectFile, EditedProjectIsSavedWithBackupAndThumbnailAndOpensAgain)
{
    RegisteredTestModels models;
    TTestWindow window;
    std::string first;
    {
        TProject project;
        project.MainForm = &window;
        window.Active = project.OrizUndo.get();
        TProjectView* plan = project.FindOrCreateGrxOriz();
        TUndo& undo = *project.OrizUndo;
        undo.NewBlock("Νέος δρόμος");
        TRoadSet* rs = project.Manager->AddRoadSet(-1);
        undo.AddAction(atCreated, rs);
        undo.AddAction(atCreated, PlanOf(project).AddRoad(rs->Id));
        undo.BlockDone();
        ASSERT_TRUE(project.SaveToFile(Path, false, plan));
        EXPECT_TRUE(undo.AtSavedPos());
        first = ReadFile(Path);

        undo.NewBlock("Αρχή χιλιομέτρησης");
        undo.AddAction(atModified, rs);
        rs->Options.StartKilometer = 2000;  // a change the road set's copy holds
        undo.BlockDone();
        EXPECT_FALSE(undo.AtSavedPos());
        ASSERT_TRUE(undo.UndoAction());
        EXPECT_EQ(rs->Options.StartKilometer, 0);
        EXPECT_TRUE(undo.AtSavedPos());
        ASSERT_TRUE(undo.RedoAction());
        project.Prefs->SetPrintScaleX(250);
        ASSERT_TRUE(project.SaveToFile(Path, false, plan));
    }
    EXPECT_TRUE(Messages.Seen.empty());
    std::vector<std::unique_ptr<TQZWBackupFileRec>> backups;
    ListBackupFiles(BackupFolder(Path, false), "Έργο", ".qzw", backups);
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(backups[0]->Rank, 1);
    EXPECT_TRUE(ReadFile(BackupFolder(Path, false) / "Έργο.Backup.001.qzw") == first);

    ModelLog().clear();
    TProject loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Path));
    EXPECT_EQ(loaded.Thumbnail.Width, TProject::ThumbnailWidth);
    EXPECT_EQ(loaded.Thumbnail.Height, TProject::ThumbnailHeight);
    ASSERT_EQ(loaded.Manager->RoadSets.size(), 1u);
    EXPECT_EQ(loaded.Manager->RoadSets[0]->Name, "Δρόμος 1");
    EXPECT_EQ(PlanOf(loaded).Roads.size(), 1u);
    EXPECT_EQ(loaded.Prefs->PrintScaleX(), 250);
    EXPECT_EQ(ModelLog().back(), "fix KTHMATOLOGIO");  // every block read, the links repaired last
    TProject older;
    ASSERT_TRUE(older.ReadDocument(BackupFolder(Path, false) / "Έργο.Backup.001.qzw"));
    EXPECT_EQ(older.Prefs->PrintScaleX(), 1000);
}

TEST_F(ProjectFile, ThumbnailIsA512By384JpegAndFillsTheCache)
{
    RegisteredTestModels models;
    TTestWindow window;
    {
        TProject project;
        project.MainForm = &window;
        ASSERT_TRUE(project.SaveToFile(Path, false, project.FindOrCreateGrxOriz()));
    }
    {
        auto arc = TKesFile::CreateRead(Path);
        TBlockStream block(*arc, TProject::ThumbnailBlock);
        ASSERT_TRUE(block.HasBlock());
        TFieldReader r(block, block.Size());
        const int32_t length = r.Int32();
        EXPECT_EQ(length + 4, block.Size());
        std::string jpeg(static_cast<size_t>(length), '\0');
        r.Bytes(jpeg.data(), length);
        EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
        auto image = DecodeJpeg(jpeg);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, 512);
        EXPECT_EQ(image->Height, 384);
        EXPECT_NEAR(image->Pixels[0], 200, 3);
    }
    const fs::path cache = ThumbnailCacheFileName(Path);
    EXPECT_FALSE(fs::exists(cache));
    TProject loaded;
    ASSERT_TRUE(loaded.ReadDocument(Path));
    EXPECT_EQ(loaded.Thumbnail.Width, 512);
    EXPECT_TRUE(fs::exists(cache));
    // The next load takes the cached picture.
    TProject again;
    ASSERT_TRUE(again.ReadDocument(Path));
    EXPECT_EQ(again.Thumbnail.Height, 384);
}

TEST_F(ProjectFile, LoadFailuresGiveTheirMessages)
{
    TProject missing;
    EXPECT_FALSE(missing.LoadFromFile(Folder / "none.qzw"));
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Πρόβλημα κατά την ανάγνωση του αρχείου."});
    EXPECT_EQ(Messages.Seen[0].Kind, TMsgKind::Warning);

    WriteFile(Path, "not a container at all");
    TProject garbage;
    EXPECT_FALSE(garbage.LoadFromFile(Path));
    EXPECT_EQ(Messages.Seen.size(), 2u);

    TProject().SaveToFile(Path, false, nullptr);
    auto writer = TKesFile::Create(Path);  // another open holds it
    TProject held;
    EXPECT_FALSE(held.LoadFromFile(Path));
    EXPECT_EQ(Messages.Texts().back(), "Το αρχείο χρησιμοποιείται");
    writer->Close();
    writer.reset();

    // A file that is not a whole number of clusters reports itself corrupt.
    std::ofstream(Path, std::ios::binary | std::ios::app) << 'x';
    int endLoads = 0;
    TProject corrupt;
    corrupt.OnEndLoad = [&](TProject&) { ++endLoads; };
    EXPECT_FALSE(corrupt.ReadDocument(Path));
    EXPECT_EQ(endLoads, 1);
}

// A file that could not be read got the same message whether it was empty,
// another program's file or a project cut short: the message says which.
TEST_F(ProjectFile, AFileThatCannotBeReadIsToldEmptyForeignOrCutShort)
{
    TProject().SaveToFile(Path, false, nullptr);
    std::ifstream in(Path, std::ios::binary);
    const std::string whole{std::istreambuf_iterator<char>(in), {}};
    in.close();
    ASSERT_GT(whole.size(), 4096u);
    const std::string problem = "Πρόβλημα κατά την ανάγνωση του αρχείου.";
    const std::string empty = problem + "\nΤο αρχείο είναι κενό.";
    const std::string foreign = problem + "\nΤο αρχείο δεν είναι αρχείο έργου.";
    const std::string cut = problem + "\nΤο αρχείο είναι κομμένο ή κατεστραμμένο.";
    struct TCase {
        const char* Name;
        std::string Bytes;
        std::string Told;
    };
    const TCase cases[] = {
        {"empty", "", empty},
        {"a text file", "Notes of the survey, 12 May\n", foreign},
        {"two letters", "ab", foreign},
        {"a project cut inside its header", whole.substr(0, 20), cut},
        {"a project cut in half", whole.substr(0, whole.size() / 2), cut},
        {"a project with a byte more", whole + "x", cut},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteFile(Path, c.Bytes);
        Messages.Seen.clear();
        TProject project;
        EXPECT_FALSE(project.LoadFromFile(Path));
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{c.Told});
    }
}

TEST_F(ProjectFile, DamagedOwnBlocksFailTheLoadButKeepTheRest)
{
    {
        TProject project;
        project.Manager->AddRoadSet(-1);
        project.SaveToFile(Path, false, nullptr);
    }
    {
        auto arc = TKesFile::Create(Path);
        TRecordStream rs = TRecordStream::CreateNew(*arc, TProject::CustomColorsBlock);
        StreamBeginRecord(rs);
        TFieldWriter(rs).Int32(1000000);  // far more colours than bytes
        StreamEndRecord(rs);
        rs.Close();
        arc->Close();
    }
    TProject loaded;
    EXPECT_FALSE(loaded.ReadDocument(Path));
    EXPECT_TRUE(loaded.CustomColors.empty());
    EXPECT_EQ(loaded.Manager->RoadSets.size(), 1u);
}

TEST_F(ProjectFile, MissingBlocksGiveDefaults)
{
    RegisteredTestModels models;
    {
        auto arc = TKesFile::Rewrite(Path);
        TRecordStream rs = TRecordStream::CreateNew(*arc, TProject::ColorScalesBlock);
        TFieldWriter w(rs);
        StreamBeginRecord(rs);
        w.Int32(1);
        w.AnsiText("??? 1");  // Greek letters written under another code page
        w.Int32(0);
        StreamEndRecord(rs);
        rs.Close();
        arc->Close();
    }
    TProject loaded;
    loaded.AddCustomColor(1, "προηγούμενο");
    ASSERT_TRUE(loaded.ReadDocument(Path));
    EXPECT_TRUE(loaded.CustomColors.empty());
    EXPECT_TRUE(loaded.FileLocaleMismatch);
    ASSERT_EQ(loaded.ListOfGrx.size(), 1u);  // no "GrxMain": one visible plan view
    EXPECT_TRUE(loaded.ListOfGrx[0]->Workspace && loaded.ListOfGrx[0]->WorkspaceVisible);
    EXPECT_TRUE(loaded.Thumbnail.Empty());
}

TEST_F(ProjectFile, UnknownViewTypesLeaveGapsAndSafeModeSkipsTheViews)
{
    RegisteredTestModels models;
    {
        TProject project;
        auto arc = TKesFile::Rewrite(Path);
        TRecordStream rs = TRecordStream::CreateNew(*arc, TProject::GrxMainBlock);
        TFieldWriter w(rs);
        StreamBeginRecord(rs);
        w.Int32(0);
        StreamEndRecord(rs);
        StreamBeginMultiRecord(rs);
        for (int32_t type : {4, 77, ViewType3d}) {
            StreamBeginRecord(rs);
            w.Int32(type);
            StreamEndRecord(rs);
        }
        StreamEndMultiRecord(rs);
        rs.Close();
        TTestView view(ViewType3d);
        view.Tag = 42;
        view.Save(*arc, "Grx2");
        arc->Close();
    }
    TProject loaded;
    ASSERT_TRUE(loaded.ReadDocument(Path));
    ASSERT_EQ(loaded.ListOfGrx.size(), 1u);
    EXPECT_EQ(static_cast<TTestView&>(*loaded.ListOfGrx[0]).Tag, 42);

    SafeOpenMode = true;
    TProject safe;
    ASSERT_TRUE(safe.ReadDocument(Path));
    SafeOpenMode = false;
    ASSERT_EQ(safe.ListOfGrx.size(), 1u);
    EXPECT_EQ(safe.ListOfGrx[0]->ViewType(), ViewTypePlan);
}

TEST_F(ProjectFile, AnAutosaveCopyChangesNothingOfTheDocument)
{
    TProject project;
    project.SaveToFile(Path, false, nullptr);
    project.Manager->AddRoadSet(-1);
    project.OrizUndo->NewBlock("x");
    project.OrizUndo->AddAction(atModified, project.Manager->RoadSets[0].get());
    project.OrizUndo->BlockDone();
    project.ForceSave = true;
    const fs::path copy = AutoSaveFileName(Path);
    ASSERT_TRUE(project.SaveToFile(copy, true, nullptr));
    EXPECT_EQ(project.FName, Path);
    EXPECT_FALSE(project.OrizUndo->AtSavedPos());
    EXPECT_TRUE(project.ForceSave);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_EQ(copy.filename().string(), "Έργο.qzw AutoSave.qzw");
    std::vector<std::unique_ptr<TQZWBackupFileRec>> backups;
    ListBackupFiles(BackupFolder(Path, false), "Έργο", ".qzw", backups);
    EXPECT_TRUE(backups.empty());

    TProject unnamed;
    EXPECT_FALSE(unnamed.SaveToFile(nullptr));  // no name: nothing happens
    EXPECT_EQ(AutoSaveFileName({}).filename().string(), "NoName AutoSave.qzw");
}

TEST_F(ProjectFile, AReadOnlyFileIsRefused)
{
    TProject().SaveToFile(Path, false, nullptr);
    const std::string before = ReadFile(Path);
    fs::permissions(Path, fs::perms::owner_read | fs::perms::group_read);
    TProject project;
    project.Manager->AddRoadSet(-1);
    const fs::path other = Folder / "other.qzw";
    project.FName = other;
    EXPECT_FALSE(project.SaveToFile(Path, false, nullptr));
    EXPECT_EQ(Messages.Texts().back(),
              "Το αρχείο είναι μόνο για ανάγνωση. Για να σώσετε το αρχείο πατήστε Αποθήκευση ως.");
    EXPECT_EQ(project.FName, other);  // nothing written: the name it had
    EXPECT_EQ(ReadFile(Path), before);
}

TEST_F(ProjectFile, LockedDocumentsRefuseOtherOpens)
{
    const bool old = LockFiles;
    LockFiles = true;
    TProject project;
    ASSERT_TRUE(project.SaveToFile(Path, false, nullptr));
    EXPECT_TRUE(project.HoldsLock());
    EXPECT_THROW(TKesFile::CreateRead(Path), EOldQZWOpenError_Locked);
    ASSERT_TRUE(project.SaveToFile(Path, false, nullptr));  // its own save still works
    EXPECT_TRUE(project.HoldsLock());
    project.DoUnLockFile();
    EXPECT_NO_THROW(TKesFile::CreateRead(Path));
    LockFiles = old;
}

TEST_F(ProjectFile, SymbolTemplatesCarryTheDrawingsComponents)
{
    RegisteredTestModels models;
    TProject source;
    static_cast<TTestDrawing&>(*source.PlanDrawing).Components = {5, 6, 7};
    source.SaveTemplate(Path);
    EXPECT_EQ(BlockNames(Path), std::vector<std::string>{"SymbolComponents"});

    TProject target;
    auto& drawing = static_cast<TTestDrawing&>(*target.PlanDrawing);
    drawing.Components = {1};
    ASSERT_TRUE(target.LoadTemplate(Path));
    EXPECT_EQ(drawing.Components, (std::vector<int32_t>{1, 5, 6, 7}));  // appended

    // A stored number beyond the components the block holds: those there are
    // come, and the template counts as damaged.
    {
        auto arc = TKesFile::Rewrite(Path);
        TRecordStream rs = TRecordStream::CreateNew(*arc, TProject::SymbolComponentsBlock);
        StreamBeginRecord(rs);
        TFieldWriter(rs).Int32(1000000);
        StreamEndRecord(rs);
        StreamBeginRecord(rs);
        TFieldWriter(rs).Int32(9);
        StreamEndRecord(rs);
        rs.Close();
        arc->Close();
    }
    drawing.Components.clear();
    EXPECT_FALSE(target.LoadTemplate(Path));
    EXPECT_EQ(drawing.Components, std::vector<int32_t>{9});

    WriteFile(Path, "no container");
    EXPECT_FALSE(target.LoadTemplate(Path));
    EXPECT_FALSE(target.LoadTemplate(Folder / "missing.qzw"));
}

TEST_F(ProjectFile, DemonstrationFilesHoldTheirSections)
{
    RegisteredTestModels models;
    TProject project;
    // A road set with its road: one of nothing is no road set a file keeps.
    PlanOf(project).AddRoad(project.Manager->AddRoadSet(-1)->Id);
    TProjectFileSectionSet sections;
    sections.Road = true;
    project.SaveDemonstrationFile(Path, sections);
    EXPECT_EQ(BlockNames(Path), (std::vector<std::string>{"Manager", "Χάραξη", "Έδαφος (r2003.29.07)"}));
    TProject loaded;
    ASSERT_TRUE(loaded.LoadDemonstrationFile(Path, sections));
    EXPECT_EQ(loaded.Manager->RoadSets.size(), 1u);
}

}  // namespace

namespace {

TEST(ProjectViews, InitialisingRecomputesLimitsAndANewDocumentZooms)
{
    RegisteredTestModels models;
    TProject project;
    auto* plan = static_cast<TTestView*>(project.FindOrCreateGrxOriz());
    auto* scene = static_cast<TTestView*>(project.FindOrCreateGrx3d());
    ASSERT_TRUE(plan && scene);
    project.InitializeGrxObjects(false);
    EXPECT_EQ(plan->Calls, std::vector<std::string>{"forced limits"});
    EXPECT_EQ(scene->Calls, std::vector<std::string>{"limits"});
    EXPECT_EQ(project.GrxInProject, nullptr);  // given back
    project.InitializeGrxObjects(true);
    EXPECT_EQ(scene->Calls, (std::vector<std::string>{"limits", "limits", "zoom"}));
    project.AllGrxClearZSearchSeed();
    project.AllGrxClearSelected();
    EXPECT_EQ(plan->Calls.back(), "selection");
    EXPECT_EQ(scene->Calls[scene->Calls.size() - 2], "seed");

    // Only a cross-section view answers with the set it shows.
    TTestSections shown(project);
    auto sections = std::make_unique<TTestView>(ViewTypeSections);
    sections->Shown = &shown;
    project.GrxInProject = sections.get();
    EXPECT_EQ(project.GetSecInProject(), &shown);
    project.GrxInProject = plan;
    EXPECT_EQ(project.GetSecInProject(), nullptr);
}

// A change of the project that left its views showing the old picture until
// something else asked for a redraw.
TEST(ProjectViews, AChangeRedrawsEveryViewBeforeTellingTheProgram)
{
    RegisteredTestModels models;
    TProject project;
    auto* plan = static_cast<TTestView*>(project.FindOrCreateGrxOriz());
    auto* scene = static_cast<TTestView*>(project.FindOrCreateGrx3d());
    ASSERT_TRUE(plan && scene);
    std::vector<std::string> order;
    project.OnChange = [&] { order.push_back(plan->Calls.empty() ? "" : plan->Calls.back()); };
    project.Change();
    EXPECT_EQ(plan->Calls, std::vector<std::string>{"world"});
    EXPECT_EQ(scene->Calls, std::vector<std::string>{"world"});
    EXPECT_EQ(order, std::vector<std::string>{"world"});
}

// A thread that holds the project's changes (one decoding a project's
// objects beside others) tells the views nothing; other threads, and the
// thread once it lets go, tell them as ever. Held changes told from a work
// thread would redraw windows off the interface's thread.
TEST(ProjectViews, ChangesHeldOnAThreadAreNotToldThere)
{
    RegisteredTestModels models;
    TProject project;
    auto* plan = static_cast<TTestView*>(project.FindOrCreateGrxOriz());
    ASSERT_TRUE(plan);
    int told = 0;
    project.OnChange = [&] { ++told; };
    {
        const THeldProjectChanges held;
        {
            const THeldProjectChanges again;
            project.Change();
        }
        project.Change();
        EXPECT_EQ(told, 0);
        EXPECT_TRUE(plan->Calls.empty());
    }
    project.Change();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(plan->Calls, std::vector<std::string>{"world"});
}

// Finding the cross section of one list of a road set in another.
TEST(ProjectSections, CorrespondingSectionsByStationNameOrPosition)
{
    RegisteredTestModels models;
    TProject project;
    TRoadSet* rs = project.Manager->AddRoadSet(-1);
    rs->Options.StartKilometer = 1000;
    PlanOf(project).AddRoad(rs->Id);
    PlanOf(project).Stations[rs->Id] = {{"Δ1", 0}, {"Δ2", 20}, {"Δ3", 40}};
    auto lse = std::make_unique<TTestProfile>(project);
    lse->Id = rs->Id;
    lse->Sections = {{"Α", 20}, {"Β", 30}, {"δ3", 40 + 1e-10}};
    project.LseList.push_back(std::move(lse));
    auto comp = std::make_unique<TTestSections>(project);
    comp->Id = rs->Id;
    comp->Comp = true;
    comp->Stations = {{"Δ1", 0}, {"Ζ", 99}};
    project.SecList.push_back(std::move(comp));

    struct Case {
        int32_t Index;
        int From, To;
        int Result;
        int32_t Target;
    };
    const Case cases[] = {
        {1, 0, 1, 0, 0},    // the same station, found at another position
        {0, 1, 0, 0, 1},    // from the profile back to the plan
        {2, 0, 1, 0, 2},    // no exact match: at the same position, the name in
        {2, 1, 0, 0, 2},    // other letter case and a station within 1e-12 agree
        {1, 1, 0, 1, 1},    // nothing at 1030 and no "Β": the entry at 1 differs
        {0, 0, 3, 0, 0},    // the composite list goes by position: same name, same station
        {1, 0, 3, 1, 1},    // by position: another name
        {2, 0, 3, -2, 2},   // by position, beyond the list
        {-1, 1, 0, -2, -1}, // no source entry: only a station 0 or an empty name would match
        {0, 0, 2, -1, 0},   // no ordinary section set
    };
    for (const Case& c : cases) {
        int32_t target = -99;
        EXPECT_EQ(project.XSectionExist(rs->Id, c.Index, c.From, c.To, target), c.Result)
            << c.Index << " " << c.From << " " << c.To;
        EXPECT_EQ(target, c.Target) << c.Index << " " << c.From << " " << c.To;
    }
    rs->Options.StartKilometer = 0;
    int32_t target = -1;
    EXPECT_EQ(project.XSectionExist(rs->Id, -1, 1, 0, target), 0);  // the plan station at 0
    EXPECT_EQ(target, 0);
    EXPECT_EQ(project.XSectionExist(77, 0, 0, 1, target), -1);  // no such road set
    TRoadSet* roadless = project.Manager->AddRoadSet(-1);
    EXPECT_EQ(project.XSectionExist(roadless->Id, 0, 1, 1, target), -1);  // no plan road
}

}  // namespace

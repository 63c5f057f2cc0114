// A set's works catalogue replaced from a works file or from a road of a
// project file; the default typical sections.
#include "sections/works/set_defaults.h"
#include "sections/works/tests/works_fixture.h"

#include "core/message_box.h"
#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "sections/project/sec_project_model.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::test::TBoxes;

namespace {

// A works file whose work 13 is renamed, or a container without any
// catalogue.
std::filesystem::path WorksFile(const std::filesystem::path& folder, bool withCatalogue)
{
    const std::filesystem::path f = folder / (withCatalogue ? "works.KTE" : "empty.KTE");
    auto file = TKesFile::Create(f);
    TErgasies e;
    e.Defaults();
    e.Ergasia(13).Name = "Renamed bench";
    if (withCatalogue)
        e.Save(*file, "");
    else
        e.Save(*file, "Other");
    // The container is released before the path goes back, so the loader under test opens a
    // finished file and not one still held for writing.
    file.reset();
    return f;
}

}  // namespace

TEST(WorksImport, FileWithoutACatalogueSaysNothingWasImported)
{
    vialtro::testing::TempFolder folder;
    TBoxes boxes;
    TSecProjectModel set(nullptr);
    const std::string before = set.Ergasies->Ergasia(13).Name;
    // The last argument is the silent flag, off here. TBoxes answers a confirmation with mrYes by
    // default, so the load goes on past the question to the search for a catalogue.
    EXPECT_FALSE(LoadDefErgasies(set, WorksFile(folder.Path, false), false));
    EXPECT_EQ(set.Ergasies->Ergasia(13).Name, before);
    // Two boxes are expected: the question comes first and the report second. That is why the
    // checks below read texts[1], which must name the missing catalogue and must not speak of
    // success.
    ASSERT_EQ(boxes.texts.size(), 2u);
    EXPECT_NE(boxes.texts[1].find("δεν περιέχει"), std::string::npos);
    EXPECT_EQ(boxes.texts[1].find("επιτυχία"), std::string::npos);
}

TEST(WorksImport, CatalogueIsReplacedAfterTheQuestion)
{
    vialtro::testing::TempFolder folder;
    TBoxes boxes;
    TSecProjectModel set(nullptr);
    const std::filesystem::path f = WorksFile(folder.Path, true);
    // Refusing the question must return false and leave the set's own work 13 in place. The same
    // file is then loaded with mrYes, so the answer alone makes the difference.
    boxes.answer = mrNo;
    EXPECT_FALSE(LoadDefErgasies(set, f, false));
    EXPECT_NE(set.Ergasies->Ergasia(13).Name, "Renamed bench");
    boxes.answer = mrYes;
    EXPECT_TRUE(LoadDefErgasies(set, f, false));
    EXPECT_EQ(set.Ergasies->Ergasia(13).Name, "Renamed bench");
    EXPECT_NE(boxes.texts.back().find("επιτυχία"), std::string::npos);
    // Silent: no box at all; a missing file changes nothing.
    boxes.texts.clear();
    // The two calls share one check for boxes: the silent load succeeds without a question or
    // report, and the missing file fails without a box even though its silent flag is off.
    EXPECT_TRUE(LoadDefErgasies(set, f, true));
    EXPECT_FALSE(LoadDefErgasies(set, folder.Path / "none.KTE", false));
    EXPECT_TRUE(boxes.texts.empty());
}

#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "document/field_stream.h"
#include "sections/typical/typ_typikh.h"

namespace {

// A typical-sections file listing ids 4, 9 (twice) and 12, with blocks for
// 4 and 9 only.
std::filesystem::path TypicalsFile(const std::filesystem::path& folder)
{
    const std::filesystem::path f = folder / "Default.KTD";
    auto file = TKesFile::Create(f);
    {
        TRecordStream s = TRecordStream::CreateNew(*file, "_Typikh");
        TFieldWriter w(s);
        StreamBeginRecord(s);
        // The count comes before the entries and includes the repeated one: 4 for A, B, B and C.
        w.Int32(4);
        for (auto [name, id] : std::vector<std::pair<std::string, int32_t>>{{"A", 4}, {"B", 9}, {"B", 9}, {"C", 12}}) {
            w.AnsiText(name);
            w.Int32(id);
        }
        StreamEndRecord(s);
        // The list's stream is closed before the loop below saves the typicals into the same
        // container as blocks of their own.
        s.Close();
    }
    for (int32_t id : {4, 9}) {
        TTypikh t;
        t.id = id;
        t.SetName("T" + std::to_string(id));
        // A typical's block name is the list's name followed by its id, giving _Typikh4 and
        // _Typikh9. Id 12 stays listed without a block.
        t.Save(*file, "_Typikh" + std::to_string(id));
    }
    file.reset();
    return f;
}

}  // namespace

TEST(DefaultTypicals, EveryListedTypicalWithABlockIsTakenOnce)
{
    vialtro::testing::TempFolder folder;
    TSecProjectModel set(nullptr);
    // Of the listed ids 4, 9, 9 and 12, the second 9 is a repeat and 12 has no block, which leaves
    // 2.
    EXPECT_EQ(LoadDefaultTypikes(set, TypicalsFile(folder.Path)), 2);
    ASSERT_EQ(set.TypikhCount(), 2);
    EXPECT_EQ(set.TypikhAt(0)->id, 4);
    EXPECT_EQ(set.TypikhAt(1)->id, 9);
    // The set's highest id has to move past the loaded ids, of which 9 is the largest.
    EXPECT_GT(set.Typikes.idMax, 9);
    ASSERT_NE(set.TypDiatomh, nullptr);
    // The current typical is the last one taken, 9, and not the first in the list.
    EXPECT_EQ(set.TypDiatomh->TypikhId, 9);
    // A missing file keeps them.
    EXPECT_EQ(LoadDefaultTypikes(set, folder.Path / "none.KTD"), 0);
    EXPECT_EQ(set.TypikhCount(), 2);
}

#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/works/road_pick.h"

TEST(WorksImport, ProjectFileRoadIsPickedAndItsCatalogueRead)
{
    vialtro::testing::TempFolder folder;
    const std::filesystem::path f = folder.Path / "other.qzw";
    {
        TProject project;
        TRoadSet* rs = project.Manager->AddRoadSet(7);
        rs->Name = "Road seven";
        // Both flags are needed for the two choices checked below: the road's own sections and its
        // composite set.
        rs->SecExists = true;
        rs->CompSecExists = true;
        ASSERT_TRUE(project.SaveToFile(f, true, nullptr));
    }
    {
        // The project saved above has to survive this second Create on the same path, because the
        // road list offered later is read from it.
        auto file = TKesFile::Create(f);
        TErgasies e;
        e.Defaults();
        e.Ergasia(13).Name = "Bench of seven";
        // The block name carries the road set's id, 7. This is the catalogue found through choice
        // 0; the composite set gets none.
        e.Save(*file, "Sec7_v0");
    }
    TBoxes boxes;
    std::vector<TRoadPickRequest> asked;
    // The handler returns an index into Choices, and -1 stands for nothing picked. The lambda
    // captures it by reference, so later assignments change what the next call gets.
    int answer = -1;
    const TRoadPickHandler old = SetRoadPickHandler([&](const TRoadPickRequest& r) {
        asked.push_back(r);
        return answer;
    });
    TSecProjectModel set(nullptr);
    // With nothing picked the load ends quietly: the road was asked for once, but no message box
    // appeared.
    EXPECT_FALSE(LoadDefErgasies(set, f, false));
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].Choices.size(), 2u);
    EXPECT_EQ(asked[0].Choices[0], "Road seven");
    EXPECT_NE(asked[0].Choices[1].find("Road seven"), std::string::npos);
    EXPECT_TRUE(boxes.texts.empty());
    // The composite set of road 7 holds no catalogue: nothing is imported,
    // and the user is told so.
    answer = 1;
    EXPECT_FALSE(LoadDefErgasies(set, f, false));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("δεν περιέχει"), std::string::npos);
    answer = 0;
    EXPECT_TRUE(LoadDefErgasies(set, f, false));
    EXPECT_EQ(set.Ergasies->Ergasia(13).Name, "Bench of seven");
    // The handler refers to locals of this test, so the previous one is put back before they go
    // out of scope.
    SetRoadPickHandler(old);
}

#include "sections/curve.h"
#include "sections/diatomh.h"

TEST(DrawingLibrary, NameInAnotherCaseIsAskedAgain)
{
    TBoxes boxes;
    TSecProjectModel set(nullptr);
    TDiatomh d(nullptr);
    TCurve* c = d.NewCurveByEKS(16, 0, 0);
    c->NewPoint(-1, spPoint, 2, 3, 0);
    c->NewPoint(-1, spPoint, 4, 3, 0);
    std::vector<std::string> answers{"ABC", "abc", "def"}, presets;
    size_t next = 0;
    const TTextInputHandler old = SetTextInputHandler([&](const std::string&, const std::string&, std::string& v) {
        // The text arrives holding the proposed name and leaves holding the typed one, so the
        // preset is kept before it is overwritten.
        presets.push_back(v);
        // Once the three answers are used up the handler returns false, which acts as a cancelled
        // dialog for the last call below.
        if (next >= answers.size())
            return false;
        v = answers[next++];
        return true;
    });
    ASSERT_TRUE(AddLibGfx(set, *c));
    // "abc" against "ABC" asked again; "def" taken.
    EXPECT_TRUE(AddLibGfx(set, *c));
    // The first call stores ABC. The second is given abc, refuses it with the single box counted
    // below, asks again and stores def, so two entries remain.
    ASSERT_EQ(set.LibGfx.CList.size(), 2u);
    EXPECT_EQ(set.LibGfx.CList[1]->Name, "def");
    EXPECT_EQ(boxes.texts.size(), 1u);
    // The first name proposed is the curve's own.
    EXPECT_EQ(presets[0], c->GetName());
    // Cancelled: nothing.
    EXPECT_FALSE(AddLibGfx(set, *c));
    EXPECT_EQ(set.LibGfx.CList.size(), 2u);
    SetTextInputHandler(old);
}

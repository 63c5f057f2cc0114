// The parcels work: names of new zones and axes, option defaults,
// renumbering, lookups, the repair after loading, the view list, the
// delete commands and their undo, and its block, alone and in a project
// file.
#include "parcels/ergo/kthm_ergo.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "graphics/graphics_start.h"
#include "parcels/kernel/kernel_utils.h"
#include "parcels/ergo/epiv_calculator.h"
#include "project_test_support.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "parcels/kernel/kernel_streams.h"

#include "parcels/ergo/tests/geos_poly_sets.h"

#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

// Adds one line to the set without clearing it, so repeated calls build a set of several rings. A
// closed ring is given without repeating its first point: four points make a square.
void Ring(TPolySet& Set, std::initializer_list<TVector2> Points, bool Closed = true)
{
    TVertexList* l = Set.NewLine(Closed);
    for (const TVector2& p : Points)
        l->AddAfterLast(p);
}

// (x, y) is the lower left corner and the vertices run counter-clockwise, which gives a positive
// surface. The points go in through the poly set, past the item itself, so the item has to be told
// that its limits changed.
void Square(TKthmPolygon& Item, double x, double y, double s)
{
    Ring(*Item.PolySet(), {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}});
    Item.SetLimitsInvalidated(true);
}

// Every message box answered with Answer; the texts kept.
struct TBoxes {
    TBoxes()
    {
        // The handler captures this, so the object must stay at its address while it is installed.
        // Answer is read when a box is shown, not here, so a test can change it between two calls.
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Texts.push_back(r.Text);
            return Answer;
        });
    }
    // Puts back the handler found at construction. Objects of this type that overlap in time must
    // therefore end in reverse order, as locals and fixture members do.
    ~TBoxes() { SetMessageBoxHandler(Old); }
    TMessageBoxHandler Old;
    std::vector<std::string> Texts;
    int Answer = mrYes;
};

// The bytes of what Write puts into a block, and that block read back.
template <class F>
std::string BlockBytes(const std::filesystem::path& Path, F Write)
{
    {
        // The writing has a scope of its own, so both the stream and the file object are gone
        // before the same path is opened for reading.
        auto f = TKesFile::Rewrite(Path);
        TRecordStream s = TRecordStream::CreateNew(*f, "B");
        Write(s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(Path);
    // Written as a record stream but read back as a plain block, so the bytes keep the record
    // headers. Tests that look for a position inside the block have to count those in.
    TBlockStream b(*f, "B");
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// A work with something of every kind.
void Fill(TKthmErgo& w)
{
    // The options set here differ from the defaults that a new work has (1000, "INDICATORS", 4.0
    // and a split on the axes), so a value that is not loaded back shows up as its default.
    w.Options.fStartVertexNumberingAt = 500;
    w.Options.fApalLabelsLayer = "MARKS";
    w.Options.fAxisSampling = 2.5;
    w.Options.fSplitonAxis = false;
    w.ViewOptions.KthmataRemVisible = true;
    w.ViewOptions.SnapApalAxisLine = true;
    w.PrintOptionsRef().Kthmata.LineColor = 0x123456;
    // The parcels are 10 m squares 20 m apart. Each gets an expropriated part of 4 x 4 = 16, a
    // self-compensating area of 2 x 2 = 4 and a remaining part of 5 x 5 = 25; side, debtor and
    // place depend on i, so parts swapped between parcels can be told apart.
    for (int i = 0; i < 3; ++i) {
        TKthma* k = w.NewKthma(true);
        Square(*k, 20.0 * i, 0, 10);
        k->SetNamePos(TVector2{20.0 * i + 5, 5});
        TKthmaApalPart* a = k->NewApalPart();
        a->SetSide(i);
        Square(*a, 20.0 * i, 0, 4);
        Square(*a->ApalEpivPart(), 20.0 * i, 0, 2);
        auto* t = new TVertexList();
        t->Closed = true;
        t->AddAfterLast(TVector2{1, 1});
        t->AddAfterLast(TVector2{2, 1});
        t->AddAfterLast(TVector2{2, 2});
        a->AddTrigono(t, 77 + i);
        Square(*k->NewRemPart(), 20.0 * i + 5, 5, 5);
        // One parcel of the three is public, the middle one, so a flag that lands on a neighbour
        // is noticed.
        k->SetIsPublic(i == 1);
    }
    w.Kthma(2)->SetKthmaName("B-7");
    w.VertexLabels().Items.AddAfterLast("1000", polyra::vcTVector2{1, 2});
    w.VertexLabels().Items.AddAfterLast("1001", polyra::vcTVector2{3, 4});
    TApal* z = w.NewApal(TApalLevel::apalUser);
    Square(*z, -5, -5, 100);
    z->SetRoads({4, 9});
    z->SetMaxLamda(12);
    TApal* f = w.NewApal(TApalLevel::apalFrozen);
    Square(*f, 0, 0, 1);
    w.SetApalLevel(TApalLevel::apalFrozen);
    Square(*w.NewOldRoad(), 1, 1, 1);
    Square(*w.NewEpiv(), 2, 2, 2);
    // An open line of two points; the round trip test looks for the 10 of its last vertex.
    Ring(w.EpivExtraPoints(), {{7, 8}, {9, 10}}, false);
    TApalBaseLine* b = w.NewApalBaseLine(4);
    Ring(*b->PolySet(), {{0, 0}, {100, 0}}, false);
}

}  // namespace

// Zones count from 1 separately for each kind: after two expropriation zones the first burden zone
// and the first old road are still number 1. Axes count from 0.
TEST(KthmErgo, NewItemsAreNamedByCountTheAxesFromZero)
{
    TKthmErgo w;
    EXPECT_EQ(w.NewApal(TApalLevel::apalUser)->Name(), "Ζώνη απαλλοτρίωσης 1");
    EXPECT_EQ(w.NewApal(TApalLevel::apalUser)->Name(), "Ζώνη απαλλοτρίωσης 2");
    EXPECT_EQ(w.NewEpiv()->Name(), "Ζώνη επιβάρυνσης 1");
    EXPECT_EQ(w.NewOldRoad()->Name(), "Ζώνη παλιού δρόμου 1");
    TApalBaseLine* b = w.NewApalBaseLine(7);
    EXPECT_EQ(b->Name(), "Άξονας απαλλοτρίωσης 0");
    EXPECT_EQ(w.NewApalBaseLine(8)->Name(), "Άξονας απαλλοτρίωσης 1");
    EXPECT_FALSE(b->Closed());
    EXPECT_EQ(b->RoadSetID(), 7);
    TKthma* k = w.NewKthma(true);
    EXPECT_EQ(k->KthmaName(), "1");
    EXPECT_EQ(k->ID(), 0);
    // A parcel made with false gets no ID from the broker but still has its label, which is why
    // two labels are expected for the two parcels.
    EXPECT_EQ(w.NewKthma(false)->ID(), NoKthmaID);
    EXPECT_EQ(w.KthmLabels().Items.Count(), 2);
    EXPECT_EQ(w.FinalApal().Name(), "Τελική ζώνη απαλλοτρίωσης");
    EXPECT_EQ(w.FinalEpiv().Name(), "Τελική ζώνη επιβάρυνσης");

    // The defaults of the options.
    EXPECT_EQ(w.Options.fStartVertexNumberingAt, 1000);
    EXPECT_EQ(w.Options.fApalLabelsLayer, "INDICATORS");
    EXPECT_EQ(w.Options.fAxisSampling, 4.0);
    EXPECT_EQ(w.Options.fSortKthmata, 1);
    EXPECT_EQ(w.Options.fVertexDelimiter, " ");
    EXPECT_EQ(w.Options.fGridVersion, 2);
    EXPECT_TRUE(w.Options.fCombineApal && w.Options.fFullApalDimosia && w.Options.fSplitonAxis);
    EXPECT_FALSE(w.Options.fSkipTrigona);
    EXPECT_FALSE(w.ViewOptions.KthmataRemVisible || w.ViewOptions.KthmataApalVisible);
    EXPECT_EQ(w.ApalLevel(), TApalLevel::apalUser);
}

// Deleting leaves a null slot, so indexes held by a caller stay valid until the list is packed.
// Code that walks the parcels between the two steps must expect null entries, and the count still
// includes them.
TEST(KthmErgo, DeletedSlotsStayUntilPackedAndParcelsTakeTheirLabelsWithThem)
{
    TKthmErgo w;
    for (int i = 0; i < 3; ++i) {
        w.NewKthma(true);
        w.NewEpiv();
        w.NewApalBaseLine(i);
    }
    w.DelKthma(1);
    EXPECT_EQ(w.KthmaCount(), 3);
    EXPECT_EQ(w.Kthma(1), nullptr);
    EXPECT_EQ(w.KthmLabels().Items.Count(), 2);
    w.PackKthmata();
    EXPECT_EQ(w.KthmaCount(), 2);
    // The parcels were named "1", "2" and "3"; with the middle one deleted, packing moves "3" from
    // index 2 to index 1. Its name does not change with its index.
    EXPECT_EQ(w.Kthma(1)->KthmaName(), "3");
    // A burden zone goes with the axis of the same index.
    w.DelEpiv(0);
    w.PackEpivs();
    ASSERT_EQ(w.EpivCount(), 2);
    ASSERT_EQ(w.ApalBaseLineCount(), 2);
    // The axes were made for road sets 0, 1 and 2. Deleting burden zone 0 took axis 0 with it, and
    // PackEpivs closed the gap in both lists, so index 0 now holds the axis of road set 1.
    EXPECT_EQ(w.ApalBaseLine(0)->RoadSetID(), 1);
}

// Names that differ in case alone count as equal, and the earliest in the list wins: "BeTa" finds
// "beta" and not the later "BETA". Vertex labels follow the same rule, "p1" finding "P1".
TEST(KthmErgo, LookupsIgnoreCaseAndAnswerNothingForUnknownNames)
{
    TKthmErgo w;
    w.NewKthma(true)->SetKthmaName("Alpha");
    TKthma* b = w.NewKthma(true);
    b->SetKthmaName("beta");
    w.NewKthma(true)->SetKthmaName("BETA");
    EXPECT_EQ(w.KthmaByName("BeTa"), b);
    EXPECT_EQ(w.KthmaByName("gamma"), nullptr);
    EXPECT_EQ(w.KthmaByID(b->ID()), b);
    EXPECT_EQ(w.KthmaByID(99), nullptr);
    TTextGridItem* first = w.VertexLabels().Items.AddAfterLast("P1", polyra::vcTVector2{0, 0});
    w.VertexLabels().Items.AddAfterLast("p1", polyra::vcTVector2{1, 1});
    EXPECT_EQ(w.VertexLabelByName("p1"), first);
    EXPECT_EQ(w.VertexLabelByName("none"), nullptr);
}

TEST(KthmErgo, RenumberingFollowsTheListAndLeavesNamesThatAreNoNumbers)
{
    struct Case {
        int Answer;
        std::vector<std::string> After;
        size_t Questions;
    };
    // Numbering starts at the parcel after the one passed in, with 13. On yes, 20 becomes 13, 13
    // becomes 14 and 30 becomes 15; "A" is no number and 5 lies below the starting parcel's 12, so
    // both stay. On no, the list is as it was, after the one question.
    const Case cases[] = {
        {mrYes, {"12", "13", "A", "14", "5", "15"}, 1},
        {mrNo, {"12", "20", "A", "13", "5", "30"}, 1},
    };
    for (const Case& c : cases) {
        TBoxes boxes;
        boxes.Answer = c.Answer;
        TKthmErgo w;
        for (const char* n : {"12", "20", "A", "13", "5", "30"})
            w.NewKthma(true)->SetKthmaName(n);
        w.RenumberKthmata(*w.Kthma(0), 13);
        std::vector<std::string> names;
        for (int32_t i = 0; i < w.KthmaCount(); ++i)
            names.push_back(w.Kthma(i)->KthmaName());
        EXPECT_EQ(names, c.After);
        EXPECT_EQ(boxes.Texts.size(), c.Questions);
    }
    // From a parcel whose name is no number nothing happens.
    TBoxes boxes;
    // The starting parcel has no number to compare with, so the call ends before the question:
    // neither a new name nor a message box.
    TKthmErgo w;
    w.NewKthma(true)->SetKthmaName("X");
    w.NewKthma(true)->SetKthmaName("40");
    w.RenumberKthmata(*w.Kthma(0), 1);
    EXPECT_EQ(w.Kthma(1)->KthmaName(), "40");
    EXPECT_TRUE(boxes.Texts.empty());
}

// Four repairs in one run: the parcel without a ring goes, a name placed at (500, 500) outside its
// square returns to the middle (5, 5), the one-point ring of the zone is dropped, and the old road
// loses the vertex lying 0.0001 m off the straight edge from (0, 0) to (10, 0).
TEST(KthmErgo, RepairDropsEmptyParcelsAndDegenerateRingsAndPlacesLostNames)
{
    TKthmErgo w;
    w.NewKthma(true);  // no ring
    TKthma* k = w.NewKthma(true);
    Square(*k, 0, 0, 10);
    k->SetNamePos(TVector2{500, 500});
    TKthma* kept = w.NewKthma(true);
    Square(*kept, 20, 0, 10);
    kept->SetNamePos(TVector2{21, 1});
    TApal* z = w.NewApal(TApalLevel::apalUser);
    Square(*z, 0, 0, 5);
    Ring(*z->PolySet(), {{1, 1}});
    TOldRoad* o = w.NewOldRoad();
    Ring(*o->PolySet(), {{0, 0}, {5, 0.0001}, {10, 0}, {10, 10}});
    w.FixIntegrity();
    ASSERT_EQ(w.KthmaCount(), 2);
    EXPECT_EQ(w.Kthma(0), k);
    EXPECT_EQ(k->NamePos().X, 5);
    EXPECT_EQ(k->NamePos().Y, 5);
    // This name was already inside its own square, which starts at x = 20, so the repair leaves it
    // where it was put, though it is not in the middle.
    EXPECT_EQ(kept->NamePos().X, 21);
    EXPECT_EQ(z->PolySet()->Count(), 1);
    EXPECT_EQ(o->PolySet()->Line(0)->Count(), 3);
}

TEST(KthmErgo, TheViewListFollowsTheSwitchesAndTheWorksLevel)
{
    TKthmErgo w;
    TKthma* k = w.NewKthma(true);
    Square(*k, 0, 0, 10);
    TKthmaApalPart* a = k->NewApalPart();
    Square(*a, 0, 0, 5);
    Square(*a->EpivPart(), 0, 0, 2);
    k->NewRemPart();  // empty: never listed
    TApal* user = w.NewApal(TApalLevel::apalUser);
    TApal* frozen = w.NewApal(TApalLevel::apalFrozen);
    TApalBaseLine* emptyAxis = w.NewApalBaseLine(1);
    TEpiv* e = w.NewEpiv();
    TOldRoad* o = w.NewOldRoad();
    std::vector<TGrxItem*> list;
    w.FillGrxList(list, false, true);
    // The order of the list is checked as well as its content. Missing are the expropriated part,
    // whose switch is off by default, the frozen zone, which is not of the work's level, and the
    // axis without a line.
    EXPECT_EQ(list, (std::vector<TGrxItem*>{k, a->EpivPart(), user, e, o, &w.KthmLabelsView()}));
    (void)emptyAxis;

    w.SetApalLevel(TApalLevel::apalFrozen);
    w.ViewOptions.KthmataApalVisible = true;
    w.VertexLabels().Items.AddAfterLast("1", polyra::vcTVector2{0, 0});
    list.clear();
    w.FillGrxList(list, false, false);
    // At the frozen level the frozen zone takes the place of the user's, and the expropriated part
    // now comes before its own public area. The vertex labels view is listed once a label exists.
    EXPECT_EQ(list, (std::vector<TGrxItem*>{k, a, a->EpivPart(), frozen, e, o, &w.VertexLabelsView()}));

    // Switching Selectable off empties the list in the call that passes true as its second
    // argument. Visible, switched off below, empties it even when that argument is false.
    w.ViewOptions.Selectable = false;
    list.clear();
    w.FillGrxList(list, true, true);
    EXPECT_TRUE(list.empty());
    w.ViewOptions.Visible = false;
    w.FillGrxList(list, false, true);
    EXPECT_TRUE(list.empty());
}

// Checks the block in two ways. Writing the loaded work again must give identical bytes, which
// catches a field read into the wrong place, and the values compared afterwards catch a field left
// out of both writing and reading.
TEST(KthmErgo, TheBlockGivesBackEverythingItHolds)
{
    vialtro::testing::TempFolder folder;
    TKthmErgo w;
    Fill(w);
    const std::string first = BlockBytes(folder.Path / "a.qzw", [&](TStream& s) { w.SaveToStream(s); });

    TKthmErgo r;
    {
        auto f = TKesFile::CreateRead(folder.Path / "a.qzw");
        TRecordStream s(*f, "B");
        ASSERT_TRUE(r.LoadFromStream(s));
        EXPECT_FALSE(f->Corrupt());
    }
    // Written again, the same bytes.
    EXPECT_TRUE(BlockBytes(folder.Path / "b.qzw", [&](TStream& s) { r.SaveToStream(s); }) == first);

    ASSERT_EQ(r.KthmaCount(), 3);
    EXPECT_EQ(r.Kthma(2)->KthmaName(), "B-7");
    EXPECT_EQ(r.Kthma(2)->ID(), 2);
    // The name of parcel i was put at x = 20 i + 5, so 25 for parcel 1.
    EXPECT_EQ(r.Kthma(1)->NamePos().X, 25);
    EXPECT_TRUE(r.Kthma(1)->IsPublic());
    EXPECT_EQ(r.Kthma(0)->ApalPart(0)->GetTrigonoDebtor(0), 77);
    EXPECT_EQ(r.Kthma(2)->ApalPart(0)->Side(), 2u);
    // The 2 x 2 and 5 x 5 squares of Fill: surfaces follow from the loaded rings, so these two
    // also show that the rings came back whole.
    EXPECT_DOUBLE_EQ(r.Kthma(1)->CalcTotalApalEpivSurface(), 4);
    EXPECT_DOUBLE_EQ(r.Kthma(1)->CalcTotalRemSurface(), 25);
    EXPECT_EQ(r.KthmLabels().Items.Count(), 3);
    EXPECT_EQ(r.KthmaByName("b-7"), r.Kthma(2));
    ASSERT_EQ(r.VertexLabels().Items.Count(), 2);
    EXPECT_EQ(r.VertexLabelByName("1001")->Point.Y, 4);
    ASSERT_EQ(r.ApalCount(), 2);
    EXPECT_EQ(r.Apal(0)->RoadSetIDcount(), 2);
    EXPECT_EQ(r.Apal(0)->RoadsetID(1), 9);
    EXPECT_EQ(r.Apal(0)->MaxLamda(), 12);
    EXPECT_EQ(r.Apal(0)->Name(), "Ζώνη απαλλοτρίωσης 1");
    EXPECT_EQ(r.Apal(1)->Level(), TApalLevel::apalFrozen);
    EXPECT_EQ(r.ApalLevel(), TApalLevel::apalFrozen);
    EXPECT_EQ(r.OldRoadCount(), 1);
    EXPECT_EQ(r.EpivCount(), 1);
    ASSERT_EQ(r.EpivExtraPoints().Count(), 1);
    EXPECT_EQ(r.EpivExtraPoints().Line(0)->Last()->Point.Y, 10);
    EXPECT_EQ(r.EpivExtraPoints().Line(0)->First()->KthmIndex, -2);
    ASSERT_EQ(r.ApalBaseLineCount(), 1);
    EXPECT_EQ(r.ApalBaseLine(0)->RoadSetID(), 4);
    EXPECT_EQ(r.Options.fStartVertexNumberingAt, 500);
    EXPECT_EQ(r.Options.fApalLabelsLayer, "MARKS");
    EXPECT_EQ(r.Options.fAxisSampling, 2.5);
    EXPECT_FALSE(r.Options.fSplitonAxis);
    EXPECT_TRUE(r.ViewOptions.KthmataRemVisible && r.ViewOptions.SnapApalAxisLine);
    EXPECT_EQ(r.PrintOptions().Kthmata.LineColor, 0x123456);
    // The broker goes on after the stored ids.
    EXPECT_EQ(r.NewKthma(true)->ID(), 3);
}

TEST(KthmErgo, TheViewOptionsRecordHoldsTwentyBytesInItsOrder)
{
    vialtro::testing::TempFolder folder;
    TKthmViewOptions v;
    // One switch per position, so that a byte out of place shows.
    v = TKthmViewOptions{};
    v.Visible = false;
    v.SnapZoneLine = true;
    v.ApalBaseLinesVisible = false;
    const std::string bytes = BlockBytes(folder.Path / "v.qzw", [&](TStream& s) { v.SaveToStream(s); });
    // Four bytes of the record header stand before the twenty switches. They are left out of the
    // comparison below.
    ASSERT_EQ(bytes.size(), 4u + 20u);
    // The braces build the string from a list of characters, so its zero bytes are kept and it is
    // twenty long; a string literal passed as a plain pointer would end at the first zero.
    const std::string expected{0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0};
    EXPECT_EQ(bytes.substr(4), expected);
}

// The block is written by hand, record by record, because a work would write its general options
// too. The order and the nesting of the records must match what Load reads, so a change in the
// format has to be repeated here.
TEST(KthmErgo, AHeaderWithoutGeneralOptionsKeepsTheDefaults)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "h.qzw";
    {
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, TKthmErgo::BlockName);
        StreamBeginRecord(s);
        for (int i = 0; i < 20; ++i) {
            const uint8_t b = i == 16 ? 0 : 1;  // HasGenOptions 0
            s.Write(&b, 1);
        }
        StreamEndRecord(s);
        // One parcel stored without an id, then a level of 5.
        StreamBeginRecord(s);
        const int32_t one = 1;
        s.Write(&one, 4);
        // This parcel belongs to no work, so no broker gave it an ID; after loading it must have
        // one all the same.
        TKthma k;
        Square(k, 0, 0, 1);
        k.SaveToStream(s);
        StreamBeginRecord(s);
        const int32_t none = 0;
        s.Write(&none, 4);
        StreamEndRecord(s);
        StreamEndRecord(s);
        StreamBeginRecord(s);
        s.Write(&none, 4);
        // The loader does not keep this level: the work must come out at apalUser.
        const int32_t level = 5;
        s.Write(&level, 4);
        StreamEndRecord(s);
        for (int i = 0; i < 2; ++i) {
            StreamBeginRecord(s);
            s.Write(&none, 4);
            StreamEndRecord(s);
        }
        TKthmPrintOptions().SavetoStream(s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    TKthmErgo w;
    // Uses up ID 0, so the loaded parcel must get 1. Without this line a correct new ID could not
    // be told from a plain zero.
    w.KthmIDBroker().Allocate();  // so the fresh id shows
    w.Load(*f);
    EXPECT_FALSE(f->Corrupt());
    EXPECT_EQ(w.Options.fStartVertexNumberingAt, 1000);
    EXPECT_EQ(w.Options.fApalLabelsLayer, "INDICATORS");
    ASSERT_EQ(w.KthmaCount(), 1);
    EXPECT_EQ(w.Kthma(0)->ID(), 1);
    EXPECT_EQ(w.ApalLevel(), TApalLevel::apalUser);
    EXPECT_EQ(w.ApalBaseLineCount(), 0);
}

// The container must be marked as corrupt by the load itself, without an exception reaching the
// test, and what was read before the damage may stay in the work.
TEST(KthmErgo, ADamagedBlockMarksTheContainerAndImpossibleCountsAreRefused)
{
    vialtro::testing::TempFolder folder;
    TKthmErgo full;
    Fill(full);
    std::string bytes = BlockBytes(folder.Path / "a.qzw", [&](TStream& s) { full.SaveToStream(s); });
    struct Case {
        std::string Name;
        std::string Bytes;
    };
    // Starts as a full valid block; four bytes are overwritten below, so the length and the other
    // records stay right and the count alone is impossible.
    std::string huge = bytes;
    // The parcel count right after the header's records: a billion.
    {
        TKthmErgo w;
        // Writes just the records that come before the parcels, to learn how long they are. The
        // view options may come from an empty work, since their record has the same size whatever
        // the switches are, but the general options and the broker must be those of the full work.
        const std::string head = BlockBytes(folder.Path / "h.qzw", [&](TStream& s) {
            w.ViewOptions.SaveToStream(s);
            StreamBeginRecord(s);
            full.Options.SaveToStream(s);
            full.KthmIDBroker().SaveToStream(s);
            StreamEndRecord(s);
        });
        const int32_t billion = 1000000000;
        // The parcel list opens with its own four-byte record header, hence head.size() + 4 to
        // reach the count behind it.
        std::memcpy(huge.data() + head.size() + 4, &billion, 4);
    }
    const Case cases[] = {
        {"cut in the parcels", bytes.substr(0, bytes.size() / 3)},
        {"cut in the axes", bytes.substr(0, bytes.size() - 10)},
        {"a billion parcels", huge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = folder.Path / "d.qzw";
        {
            auto f = TKesFile::Rewrite(path);
            // A plain block stream adds no record headers of its own, so the prepared bytes go in
            // exactly as they are. The block is well formed as a block; the damage lies in the
            // records inside it.
            TBlockStream b = TBlockStream::CreateNew(*f, TKthmErgo::BlockName);
            b.Write(c.Bytes.data(), static_cast<int32_t>(c.Bytes.size()));
            b.Close();
            f->Close();
        }
        auto f = TKesFile::CreateRead(path);
        TKthmErgo w;
        w.Load(*f);
        EXPECT_TRUE(f->Corrupt());
        // Fill made three parcels. Fewer may survive a cut, but a count of a billion must not lead
        // to more than were stored.
        EXPECT_LE(w.KthmaCount(), 3);
        // The repair has to cope with a half-loaded work too, one whose last items may have been
        // cut short.
        w.FixIntegrity();
    }
    // No block at all: an empty work.
    auto f = TKesFile::Rewrite(folder.Path / "e.qzw");
    f->Close();
    auto g = TKesFile::CreateRead(folder.Path / "e.qzw");
    TKthmErgo w;
    w.Load(*g);
    EXPECT_FALSE(g->Corrupt());
    EXPECT_EQ(w.KthmaCount(), 0);
}

struct KthmErgoInAProject : ::testing::Test {
    void SetUp() override
    {
        // The registry is shared by the whole process. It is kept aside and replaced by an empty
        // one, so the projects of these tests have the models registered here and no others.
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterGraphicsModels(ProjectModelRegistry());
        RegisterParcelsWork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
    }
    void TearDown() override
    {
        // The project goes first, so that it is destroyed while the registry it was built with is
        // still in place.
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    // The cast to a reference throws if the project's parcels work is of another type, so a wrong
    // registration fails the test at once.
    TKthmErgo& Work() const { return dynamic_cast<TKthmErgo&>(*Project->KthmErgo); }
    TProjectModelRegistry Saved;
    std::unique_ptr<TProject> Project;
    // Constructed anew with the fixture for each test, with yes as the answer; tests that need a
    // no set Answer themselves.
    TBoxes Boxes;
};

TEST_F(KthmErgoInAProject, DeletingAllZonesOrParcelsCanBeUndone)
{
    TKthmErgo& w = Work();
    for (int i = 0; i < 2; ++i) {
        Square(*w.NewApal(TApalLevel::apalUser), i, 0, 1);
        Square(*w.NewKthma(true), i, 0, 1);
    }
    TApal* first = w.Apal(0);
    ASSERT_TRUE(w.DeleteAllApals());
    EXPECT_EQ(w.ApalCount(), 0);
    w.DeleteAllKthmata();
    EXPECT_EQ(w.KthmaCount(), 0);
    EXPECT_EQ(w.KthmLabels().Items.Count(), 0);
    // The two deletions are separate steps, undone in reverse: the first undo returns the parcels
    // with their labels, the second the zones. Zone 0 must be the very same object as before, so
    // pointers to it outlast the deletion and its undo.
    TUndo& undo = *Project->GetUndo();
    undo.UndoAction();
    EXPECT_EQ(w.KthmaCount(), 2);
    EXPECT_EQ(w.KthmLabels().Items.Count(), 2);
    undo.UndoAction();
    ASSERT_EQ(w.ApalCount(), 2);
    EXPECT_EQ(w.Apal(0), first);
    undo.RedoAction();
    EXPECT_EQ(w.ApalCount(), 0);

    // While frozen the zones stay.
    undo.UndoAction();
    w.SetApalLevel(TApalLevel::apalFrozen);
    EXPECT_FALSE(w.DeleteAllApals());
    EXPECT_EQ(w.ApalCount(), 2);
    EXPECT_EQ(Boxes.Texts.back(), "Πρέπει να γίνει αναίρεση υπολογισμού");
}

TEST_F(KthmErgoInAProject, ParcelsAreMadeFromClosedDrawingLinesOnly)
{
    auto& drawing = dynamic_cast<TDrawing&>(*Project->PlanDrawing);
    TDrawingLayer& layer = *drawing.CurrentLayer();
    auto line = [&](std::initializer_list<TVector2> Points, bool Closed) {
        TDrawingLine* l = layer.NewLine();
        for (const TVector2& p : Points)
            l->AddPoint(-1, p.X, p.Y, 0, false);
        l->SetClosed(Closed);
        return l;
    };
    // Clockwise, closed by its repeated first point.
    TDrawingLine* cw = line({{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, false);
    TDrawingLine* flagged = line({{20, 0}, {30, 0}, {30, 10}}, true);
    TDrawingLine* open = line({{40, 0}, {50, 0}, {50, 10}}, false);
    // The open line is passed over without a message, and the other two become parcels. The first
    // line repeats its start, so its five points give four vertices, and its clockwise order is
    // turned round.
    Work().NewKthmFromDrawingLines({cw, flagged, open});
    ASSERT_EQ(Work().KthmaCount(), 2);
    TKthma* k = Work().Kthma(0);
    EXPECT_EQ(k->PolySet()->Line(0)->Count(), 4);
    EXPECT_GT(k->CalcSurface(), 0);  // made counter-clockwise
    EXPECT_EQ(k->NamePos().X, 5);
    EXPECT_NE(Work().Kthma(0)->ID(), Work().Kthma(1)->ID());
    EXPECT_TRUE(Boxes.Texts.empty());

    // A zone needs closed lines only; several lines ask whether one zone
    // each is wanted.
    Work().NewApalFromDrawingLines({cw, open});
    EXPECT_EQ(Work().ApalCount(), 0);
    EXPECT_EQ(Boxes.Texts.back(), "Μία τουλάχιστον από τις επιλεγμένες γραμμές σχεδίου δεν είναι κλειστή");
    Boxes.Answer = mrNo;
    // With no as the answer both lines go into a single zone, which therefore has two rings.
    Work().NewApalFromDrawingLines({cw, flagged});
    ASSERT_EQ(Work().ApalCount(), 1);
    EXPECT_EQ(Work().Apal(0)->PolySet()->Count(), 2);
    Work().NewApalFromDrawingLines({});
    EXPECT_EQ(Boxes.Texts.back(), "Πρέπει να επιλέξετε τουλάχιστον μία γραμμή σχεδίου");
    // An axis keeps the direction of its line.
    Boxes.Answer = mrYes;
    // An axis may be an open line. It belongs to no road yet, which its road set ID of -1 shows,
    // and it starts at x = 40 like the line it came from.
    Work().NewApalBaseLineFromDrawingLines({open});
    ASSERT_EQ(Work().ApalBaseLineCount(), 1);
    EXPECT_EQ(Work().ApalBaseLine(0)->RoadSetID(), -1);
    EXPECT_EQ(Work().ApalBaseLine(0)->PolySet()->Line(0)->First()->X(), 40);

    // One drawing line is added for each of the two parcels; they go to the layer that was
    // current, as its own count shows.
    const int32_t before = layer.Count();
    Work().ExportAllKthmToDrawing(nullptr);
    EXPECT_EQ(layer.Count(), before + 2);
}

TEST_F(KthmErgoInAProject, TheWorkIsSavedAndOpenedWithTheProjectFile)
{
    vialtro::testing::TestInstallation installation;
    Fill(Work());
    const auto path = installation.Root.Path / "p.qzw";
    ASSERT_TRUE(Project->SaveToFile(path, false, nullptr));
    Project = std::make_unique<TProject>();
    ASSERT_TRUE(Project->LoadFromFile(path));
    ASSERT_EQ(Work().KthmaCount(), 3);
    EXPECT_EQ(Work().Kthma(2)->KthmaName(), "B-7");
    EXPECT_EQ(Work().ApalCount(), 2);
    EXPECT_EQ(Work().ApalBaseLineCount(), 1);

    // A project saved without a parcels work opens with an empty one.
    ProjectModelRegistry().ParcelsWork = nullptr;
    Project = std::make_unique<TProject>();
    ASSERT_TRUE(Project->SaveToFile(path, false, nullptr));
    RegisterParcelsWork(ProjectModelRegistry());
    Project = std::make_unique<TProject>();
    ASSERT_TRUE(Project->LoadFromFile(path));
    EXPECT_EQ(Work().KthmaCount(), 0);
}

// ---- the parts calculation ----

namespace {

struct KthmPartsInAPlan : KthmErgoInAProject {
    void SetUp() override
    {
        KthmErgoInAProject::SetUp();
        // The base SetUp has already made a project, but before the plan network was registered.
        // MakeProject replaces it with one made after the registration, which is why the order of
        // these three calls matters.
        RegisterPlanNetwork(ProjectModelRegistry());
        MakeProject();
    }
    // A fresh project of one road, one zone, one burden zone and one axis.
    void MakeProject()
    {
        Project = std::make_unique<TProject>();
        // A straight road east along the X axis, 200 m long.
        THoriz& plan = static_cast<THoriz&>(*Project->Horiz);
        Road = plan.NewRoad(true);
        for (double x : {0.0, 200.0}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        // The road needs both of its points before it is calculated; the calculations tested below
        // take stations from it.
        Road->Calculate();
        TApal* zone = Work().NewApal(TApalLevel::apalUser);
        // The zone reaches 15 m to each side of the road and the burden zone 10 m, which leaves a
        // self-compensating strip 5 m wide on both sides. The areas expected in the tests follow
        // from these widths.
        Rect(*zone, 0, -15, 200, 15);
        zone->SetRoads({Road->RoadSetID});
        Rect(*Work().NewEpiv(), 0, -10, 200, 10);
        TApalBaseLine* axis = Work().NewApalBaseLine(Road->RoadSetID);
        // The axis runs 20 m past both ends of the road, because a parcel that contains its first
        // vertex makes the calculation refuse.
        Ring(*axis->PolySet(), {{-20, 0}, {220, 0}}, false);
    }
    static void Rect(TKthmPolygon& Item, double x1, double y1, double x2, double y2)
    {
        Ring(*Item.PolySet(), {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
        Item.SetLimitsInvalidated(true);
    }
    TKthma* Parcel(double x1, double y1, double x2, double y2)
    {
        TKthma* k = Work().NewKthma(true);
        Rect(*k, x1, y1, x2, y2);
        return k;
    }
    // Points into the current project and is not owned. MakeProject replaces the project and this
    // pointer together, so a copy taken before a call to it must not be used afterwards.
    TRoad* Road = nullptr;
};

}  // namespace

TEST_F(KthmPartsInAPlan, ParcelsSplitIntoExpropriatedPublicSelfCompensatingAndRemainingParts)
{
    TKthma* north = Parcel(50, 5, 70, 40);
    TKthma* across = Parcel(80, -40, 100, 40);
    TKthma* away = Parcel(120, 20, 140, 40);
    std::vector<std::string> captions;
    Work().CalcProgress = [&](const std::string& c, double) {
        // The progress is told many times within a step, so a caption is kept when it differs from
        // the last one.
        if (captions.empty() || captions.back() != c)
            captions.push_back(c);
    };
    ASSERT_TRUE(Work().CalcKthmParts());
    EXPECT_EQ(Work().ApalLevel(), TApalLevel::apalFrozen);
    EXPECT_EQ(captions, (std::vector<std::string>{"Βήμα 1/5", "Βήμα 2/5", "Βήμα 3/5", "Βήμα 4/5", "Βήμα 5/5"}));
    // The final zones are working results: empty afterwards, not listed.
    EXPECT_EQ(Work().FinalApal().PolySet()->Count(), 0);
    EXPECT_EQ(Work().FinalEpiv().PolySet()->Count(), 0);

    // The parcel is 20 m wide and runs from y = 5 to 40. Up to the zone's edge at 15 it gives 20 x
    // 10 = 200, half of it up to the burden edge at 10 and half beyond, and 20 x 25 = 500 remains.
    ASSERT_EQ(north->ApalPartCount(), 1);
    EXPECT_EQ(north->ApalPart(0)->Side(), 1u);
    EXPECT_NEAR(north->CalcTotalApalSurface(), 200, 1e-9);
    EXPECT_NEAR(north->CalcTotalEpivSurface(), 100, 1e-9);
    EXPECT_NEAR(north->CalcTotalApalEpivSurface(), 100, 1e-9);
    EXPECT_NEAR(north->CalcTotalRemSurface(), 500, 1e-9);

    // Crossed by the axis: a left piece (side 1) and a right one (side 0).
    ASSERT_EQ(across->ApalPartCount(), 2);
    EXPECT_TRUE(across->HasSide(0) && across->HasSide(1));
    // On either side of the axis 20 x 15 = 300 is expropriated, of which 20 x 10 = 200 is public
    // and 20 x 5 = 100 self-compensating. The totals over both sides are 400 and 200, and what
    // remains is 2 x 20 x 25 = 1000.
    EXPECT_NEAR(across->CalcTotalApalSurface(1), 300, 1e-9);
    EXPECT_NEAR(across->CalcTotalApalSurface(0), 300, 1e-9);
    EXPECT_NEAR(across->CalcTotalApalEpivSurface(), 200, 1e-9);
    // Combined: each part got the whole public area and the copy went.
    EXPECT_NEAR(across->CalcTotalEpivSurface(), 400, 1e-9);
    EXPECT_EQ(across->UniApalPartCount(), 1);
    EXPECT_NEAR(across->CalcTotalRemSurface(), 1000, 1e-9);
    EXPECT_TRUE(across->GetisCombinable(true));

    // From y = 20 up the parcel lies outside the zone, so its whole 20 x 20 = 400 is one remaining
    // part and there is no expropriated one.
    EXPECT_EQ(away->ApalPartCount(), 0);
    ASSERT_EQ(away->RemPartCount(), 1);
    EXPECT_NEAR(away->CalcTotalRemSurface(), 400, 1e-9);

    // The merged frozen zone, and the vertices numbered from 1000.
    ASSERT_EQ(Work().ApalCount(), 2);
    EXPECT_EQ(Work().Apal(1)->Name(), "Ζώνη απαλλοτρίωσης 2 (Τελική)");
    ASSERT_GT(Work().VertexLabels().Items.Count(), 0);
    EXPECT_EQ(Work().VertexLabels().Items.First()->Text(), "1000");

    // Frozen: no new calculation of burden zones, zones not deleted.
    EXPECT_FALSE(Work().DeleteAllApals());

    // Taking the calculation back removes the merged zone, the parts and the vertex labels and
    // returns the level to the user's, which makes the zones open to change again.
    Work().UnCalcKthmParts();
    EXPECT_EQ(Work().ApalLevel(), TApalLevel::apalUser);
    EXPECT_EQ(Work().ApalCount(), 1);
    EXPECT_EQ(across->ApalPartCount(), 0);
    EXPECT_EQ(across->RemPartCount(), 0);
    EXPECT_EQ(Work().VertexLabels().Items.Count(), 0);
}

TEST_F(KthmPartsInAPlan, ARoadsideParcelOwesTheStripOfItsNeighbourBeforeIt)
{
    // C runs along the road inside the zone; D lies behind it.
    TKthma* c = Parcel(0, 5, 200, 12);
    TKthma* d = Parcel(50, 12, 70, 40);
    ASSERT_TRUE(Work().CalcKthmParts());
    ASSERT_EQ(c->ApalPartCount(), 1);
    TKthmaApalPart& a = *c->ApalPart(0);
    ASSERT_EQ(a.Trigono()->PolySet()->Count(), 1);
    EXPECT_EQ(a.GetTrigonoDebtor(0), d->ID());
    // The part of D beyond the zone spans x = 50 to 70. C's self-compensating area between those
    // lines is the strip from y = 10 to 12, so D owes 20 x 2 = 40, which is taken from C's 200 x 2
    // = 400.
    EXPECT_NEAR(a.Trigono()->GetSurface(), 40, 1e-9);
    // The self-compensating area gave up the strip.
    EXPECT_NEAR(c->CalcTotalApalEpivSurface(), 200 * 2 - 40, 1e-9);
    EXPECT_NEAR(d->CalcTotalTrigonaToOthers(Work().Kthmata(), 1), 40, 1e-9);

    // Without the trigona the same parts, and the last step still shows.
    Work().UnCalcKthmParts();
    Work().Options.fSkipTrigona = true;
    std::string last;
    Work().CalcProgress = [&](const std::string& caption, double) { last = caption; };
    ASSERT_TRUE(Work().CalcKthmParts());
    EXPECT_EQ(last, "Βήμα 5/5");
    EXPECT_EQ(c->ApalPart(0)->Trigono()->PolySet()->Count(), 0);
    EXPECT_NEAR(c->CalcTotalApalEpivSurface(), 400, 1e-9);
}

TEST_F(KthmPartsInAPlan, RefusedCalculationsLeaveTheOutlinesAsTheyWere)
{
    // A parcel over the axis's first vertex, with a short edge that the
    // clean-up would remove.
    TKthma* k = Work().NewKthma(true);
    Ring(*k->PolySet(), {{-30, -5}, {-10, -5}, {-10, 5}, {-10.0005, 5}, {-30, 5}});
    ASSERT_FALSE(Work().CalcKthmParts());
    EXPECT_EQ(Boxes.Texts.back(), "Το πρώτο σημείο του άξονα απαλλοτρίωσης βρίσκεται μέσα στο Kτήμα 1");
    // Five vertices mean that the edge of 0.0005 m is still there: a refused calculation must not
    // leave its clean-up behind in the parcel.
    EXPECT_EQ(k->PolySet()->Line(0)->Count(), 5);
    EXPECT_EQ(Work().ApalLevel(), TApalLevel::apalUser);
    EXPECT_EQ(Work().ApalCount(), 1);

    struct Case {
        std::string Name;
        std::function<void(TKthmErgo&)> Change;
        std::string Message;
    };
    // Each change breaks one condition on a fresh project. The new axis for road set 999 is called
    // 1 although it is the second, since axes are numbered from 0.
    const Case cases[] = {
        {"no zone", [](TKthmErgo& w) { w.DelApal(0); w.PackApals(); }, "Δεν υπάρχει ζώνη απαλλοτρίωσης"},
        {"no burden zone", [](TKthmErgo& w) { w.DelEpiv(0); w.PackEpivs(); }, "Δεν υπάρχει ζώνη επιβάρυνσης"},
        {"an axis of no road", [](TKthmErgo& w) { w.NewApalBaseLine(999); },
         "Ο Άξονας απαλλοτρίωσης 1 δεν έχει αντιστοιχιθεί με δρόμο"},
        {"33 axes", [&](TKthmErgo& w) {
             // These 32 come on top of the project's own axis and make 33. A side code has 32
             // bits, one for each axis, so a further axis would share a bit with the first.
             for (int i = 0; i < 32; ++i)
                 Ring(*w.NewApalBaseLine(Road->RoadSetID)->PolySet(), {{-20, 1.0 + i}, {220, 1.0 + i}}, false);
         },
         "Οι άξονες απαλλοτρίωσης είναι περισσότεροι από 32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts every case from a complete project, so the change of the case before has no
        // effect. Road is read when the change runs and is by then the road of the new project.
        MakeProject();
        c.Change(Work());
        EXPECT_FALSE(Work().CalcKthmParts());
        EXPECT_EQ(Boxes.Texts.back(), c.Message);
        EXPECT_EQ(Work().ApalLevel(), TApalLevel::apalUser);
    }
}

// A calculation that fails part way said only "The calculation of the areas
// failed", with nothing in Messages: the reason the calculation gave (and
// the step it failed at) goes with it, in the box and in the messages, and
// the outlines stay as they were.
TEST_F(KthmPartsInAPlan, AFailedCalculationSaysItsReason)
{
    // A vertex ten million kilometres away: the point-in-polygon test of the
    // axis's ends gives up.
    TKthma* fine = Parcel(80, 5, 100, 40);
    TKthma* far = Work().NewKthma(true);
    Ring(*far->PolySet(), {{120, 5}, {1e10, 5}, {140, 40}});
    far->SetLimitsInvalidated(true);
    EXPECT_FALSE(Work().CalcKthmParts());
    ASSERT_FALSE(Boxes.Texts.empty());
    const std::string generic = "Απέτυχε ο υπολογισμός των εμβαδών";
    // rfind with position 0 looks for the text at the very start and nowhere else. The box has the
    // reason on a line after the general sentence; the message list has it after a colon.
    EXPECT_EQ(Boxes.Texts.back().rfind(generic + "\n", 0), 0u) << Boxes.Texts.back();
    // The length shows that some reason really follows the line break. Its wording is left open.
    EXPECT_GT(Boxes.Texts.back().size(), generic.size() + 2) << Boxes.Texts.back();
    ASSERT_FALSE(Work().MessageList.empty());
    EXPECT_EQ(Work().MessageList.back().rfind(generic + ": ", 0), 0u) << Work().MessageList.back();
    EXPECT_EQ(fine->ApalPartCount(), 0);
    EXPECT_EQ(fine->PolySet()->Line(0)->Count(), 4);
}

// The edges from (50, 20) to (70, 40) and from (70, 20) to (50, 40) cross at (60, 30). Such a
// parcel does not stop the run: the calculation still succeeds, says which parcel it was, and
// gives the other one its part.
TEST_F(KthmPartsInAPlan, ASelfIntersectingParcelIsReportedAtItsFirstVertex)
{
    TKthma* bow = Work().NewKthma(true);
    bow->SetKthmaName("8");
    Ring(*bow->PolySet(), {{50, 20}, {70, 40}, {70, 20}, {50, 40}});
    TKthma* fine = Parcel(80, 5, 100, 40);
    ASSERT_TRUE(Work().CalcKthmParts());
    ASSERT_FALSE(Work().MessageList.empty());
    EXPECT_EQ(Work().MessageList.front(), "[Κτημα 8]: Τέμνει τον εαυτό του");
    EXPECT_EQ(bow->ApalPartCount(), 0);
    EXPECT_EQ(fine->ApalPartCount(), 1);
}

// ---- the burden zones ----

TEST_F(KthmPartsInAPlan, TheBurdenZoneIsTheZoneLessItsCountedWidthLessTheOldRoad)
{
    struct Case {
        std::string Name;
        double MaxLamda;
        bool OldRoad;
        // 15 m less Delta / 2. Counting 20 m leaves 15 - 10 = 5; with a 6 m old road Delta is 14
        // and leaves 8; a limit of 40 m is cut to the zone's 30 and leaves 0.
        double HalfWidth;
    };
    // The zone is 30 m wide: the burden boundary lies Delta / 2 inside it,
    // Delta = max(0, min(MaxLamda, 30) - old road width).
    const Case cases[] = {
        {"width counted up to 20 m", 20, false, 5},
        {"less a 6 m old road", 20, true, 8},
        {"the whole zone counted", 40, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeProject();
        TKthmErgo& w = Work();
        w.Apal(0)->SetMaxLamda(c.MaxLamda);
        if (c.OldRoad)
            Rect(*w.NewOldRoad(), -10, -3, 210, 3);
        std::vector<std::string> captions;
        w.CalcProgress = [&](const std::string& caption, double) {
            if (captions.empty() || captions.back() != caption)
                captions.push_back(caption);
        };
        // The refusal comes in the last stage, after the work has been done, so the captions reach
        // 4/4 although the old zones and axes have to survive.
        if (c.HalfWidth == 0) {
            // Collapsed everywhere: no ring, and the calculation is refused
            // with its reason, leaving no axis (the calculation of the
            // areas would stop later with "There is no burden zone"): the
            // zones and axes stay as they were.
            const int32_t epivs = w.EpivCount(), axes = w.ApalBaseLineCount();
            EXPECT_FALSE(w.CalcEpiv());
            EXPECT_EQ(captions.back(), Road->Name() + ", στάδιο 4/4");
            EXPECT_EQ(w.EpivCount(), epivs);
            EXPECT_EQ(w.ApalBaseLineCount(), axes);
            EXPECT_EQ(Boxes.Texts.back(),
                      TranslateTextFmt("Ο δρόμος \"%s\" δεν έχει ζώνη επιβάρυνσης: η ζώνη απαλλοτρίωσής του δεν "
                                       "είναι πουθενά πλατύτερη από το Μέγιστο λ (%s m).",
                                       {Road->Name(), "40.00"}));
            continue;
        }
        ASSERT_TRUE(w.CalcEpiv());
        EXPECT_EQ(captions.front(), Road->Name() + ", στάδιο 1/4");
        EXPECT_EQ(captions.back(), Road->Name() + ", στάδιο 4/4");
        ASSERT_EQ(w.ApalBaseLineCount(), 1);
        {
            ASSERT_EQ(w.EpivCount(), 1);
            const TBox2 box = w.Epiv(0)->PolySet()->FindBoundingBox();
            EXPECT_NEAR(box.P2.Y, c.HalfWidth, 1e-6);
            EXPECT_NEAR(box.P1.Y, -c.HalfWidth, 1e-6);
            // At the zone's ends the old road lies along the perpendicular
            // and counts no width: the boundary narrows within 0.01 m.
            EXPECT_NEAR(w.Epiv(0)->PolySet()->CalcSurface(), 200 * 2 * c.HalfWidth, 0.5);
        }
        // The road's own axis, 20 m longer at both ends.
        const TVertexList& axis = *w.ApalBaseLine(0)->PolySet()->Line(0);
        EXPECT_EQ(w.ApalBaseLine(0)->RoadSetID(), Road->RoadSetID);
        EXPECT_NEAR(axis.First()->X(), -20, 1e-6);
        EXPECT_NEAR(axis.Last()->X(), 220, 1e-6);
        EXPECT_NEAR(axis.First()->Y(), 0, 1e-6);
    }
}

TEST_F(KthmPartsInAPlan, BurdenZonesAreRefusedWithoutRoadsOrWhileFrozenAndKeptThen)
{
    Work().Apal(0)->SetMaxLamda(20);
    ASSERT_TRUE(Work().CalcEpiv());
    const int32_t epivs = Work().EpivCount();
    ASSERT_GT(epivs, 0);
    Work().SetApalLevel(TApalLevel::apalFrozen);
    EXPECT_FALSE(Work().CalcEpiv());
    EXPECT_EQ(Boxes.Texts.back(), "Πρέπει να γίνει αναίρεση υπολογισμού");
    EXPECT_EQ(Work().EpivCount(), epivs);
    // A project without roads keeps its burden zones and axes.
    Project = std::make_unique<TProject>();
    Rect(*Work().NewEpiv(), 0, 0, 1, 1);
    Work().NewApalBaseLine(3);
    EXPECT_FALSE(Work().CalcEpiv());
    EXPECT_EQ(Boxes.Texts.back(), "Το έργο δεν περιέχει δρόμους.");
    EXPECT_EQ(Work().EpivCount(), 1);
    EXPECT_EQ(Work().ApalBaseLineCount(), 1);
}

TEST_F(KthmPartsInAPlan, ACalculationOfBurdenZonesIsOneUndoStep)
{
    Work().Apal(0)->SetMaxLamda(20);
    // Gives the existing burden zone a second ring. The calculation also yields one zone, so the
    // number of zones could not tell old from new; the ring count can, being 1 after the
    // calculation and 2 after the undo.
    Rect(*Work().Epiv(0), 0, -1, 1, 1);
    const int32_t before = Work().EpivCount();
    ASSERT_TRUE(Work().CalcEpiv());
    EXPECT_EQ(Work().Epiv(0)->PolySet()->Count(), 1);
    Project->GetUndo()->UndoAction();
    ASSERT_EQ(Work().EpivCount(), before);
    EXPECT_EQ(Work().Epiv(0)->PolySet()->Count(), 2);
    EXPECT_EQ(Work().ApalBaseLineCount(), 1);
}

// ---- against GEOS ----

namespace {

using vialtro::parcels::geos_check::GeosArea;
using vialtro::parcels::geos_check::GeosOf;

}  // namespace

TEST_F(KthmPartsInAPlan, PartsHaveTheAreasOfGeosOverlaysOfTheSameParcels)
{
    Work().Apal(0)->SetMaxLamda(20);
    // Slanted parcels of 6 vertices on both sides, some across the axis.
    for (int i = 0; i < 12; ++i) {
        const double x = 15.0 * i + 2;
        // Every third parcel starts at y = -25 and so crosses the axis and the whole zone; the
        // others start at 4 and meet its northern side alone.
        const double y0 = i % 3 == 0 ? -25 : 4;
        Ring(*Work().NewKthma(true)->PolySet(),
             {{x, y0}, {x + 7, y0 + 0.5}, {x + 14, y0}, {x + 15, 35}, {x + 7, 37}, {x + 1, 35}});
        Ring(*Work().NewKthma(true)->PolySet(), {{x + 1, -35}, {x + 7, -37}, {x + 15, -35}, {x + 14, -6}, {x, -6.5}});
    }
    // The burden zone must be renewed first, since the split into public and self-compensating
    // areas uses it. With 20 m counted it reaches 5 m to each side, not the 10 m of the fixture.
    ASSERT_TRUE(Work().CalcEpiv());
    ASSERT_TRUE(Work().CalcKthmParts());
    // The calculation empties the final zones when it is done, so they are built again here for
    // GEOS to work on the same outlines.
    Work().FindFinalApal();
    Work().FindFinalEpiv();
    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSGeometry* apal = GeosOf(ctx, *Work().FinalApal().PolySet());
    GEOSGeometry* epiv = GeosOf(ctx, *Work().FinalEpiv().PolySet());
    double trigona = 0, selfComp = 0, geosSelfComp = 0;
    for (TKthma* k : Work().Kthmata()) {
        SCOPED_TRACE(k->KthmaName());
        GEOSGeometry* p = GeosOf(ctx, *k->PolySet());
        GEOSGeometry* in = GEOSIntersection_r(ctx, p, apal);
        // GeosArea destroys the geometry it measures. The intersection is needed twice more below,
        // so a clone is measured; the overlay results in the next lines are passed straight in and
        // are freed that way.
        const double inArea = GeosArea(ctx, GEOSGeom_clone_r(ctx, in));
        const double rem = GeosArea(ctx, GEOSDifference_r(ctx, p, apal));
        const double pub = GeosArea(ctx, GEOSIntersection_r(ctx, in, epiv));
        geosSelfComp += GeosArea(ctx, GEOSDifference_r(ctx, in, epiv));
        // The tolerance is relative for areas above 1 and a fixed 1e-9 below that, so a parcel
        // without such an area is still compared sensibly with zero.
        EXPECT_NEAR(k->CalcTotalApalSurface(), inArea, 1e-9 * std::max(1.0, inArea));
        EXPECT_NEAR(k->CalcTotalRemSurface(), rem, 1e-9 * std::max(1.0, rem));
        EXPECT_NEAR(k->CalcTotalEpivSurface(), pub, 1e-9 * std::max(1.0, pub));
        trigona += k->CalcTotalTrigonoSurface();
        selfComp += k->CalcTotalApalEpivSurface();
        GEOSGeom_destroy_r(ctx, in);
        GEOSGeom_destroy_r(ctx, p);
    }
    // The trigona are cut from the self-compensating areas: together they
    // keep GEOS's total.
    EXPECT_NEAR(selfComp + trigona, geosSelfComp, 1e-9 * geosSelfComp);
    // Every geometry belongs to the context, so the two zones are destroyed before it is finished.
    GEOSGeom_destroy_r(ctx, apal);
    GEOSGeom_destroy_r(ctx, epiv);
    GEOS_finish_r(ctx);
}

TEST_F(KthmErgoInAProject, RenamingAParcelRenamesItsPartsAndRenumbersTheFollowingOnes)
{
    TKthmErgo& w = Work();
    TKthma* seven = w.NewKthma(true);
    seven->SetKthmaName("7");
    seven->NewApalPart();
    w.NewKthma(true)->SetKthmaName("8");
    w.NewKthma(true)->SetKthmaName("A");
    w.NewKthma(true)->SetKthmaName("12");
    w.NewKthma(true)->SetKthmaName("3");
    // Unlike SetKthmaName, this setter also renames the parts and offers to renumber what follows.
    // With yes, 8 becomes 10 and 12 becomes 11. "A" is skipped, and 3 stays, being below the
    // parcel's old number 7.
    seven->SetNameProp("9");
    EXPECT_EQ(seven->ApalPart(0)->Name(), "Συν. απαλλοτριούμενο (Κτήμα 9)");
    std::vector<std::string> names;
    for (TKthma* k : w.Kthmata())
        names.push_back(k->KthmaName());
    EXPECT_EQ(names, (std::vector<std::string>{"9", "10", "A", "11", "3"}));
    EXPECT_EQ(Boxes.Texts.size(), 1u);
    // A parcel whose name is no number asks for nothing.
    w.Kthma(2)->SetNameProp("B");
    EXPECT_EQ(Boxes.Texts.size(), 1u);
}

TEST_F(KthmPartsInAPlan, CrowdedVerticesAreSpreadAndACollapsedBurdenSplitsItsRing)
{
    // Two right-side vertices 0.05 m of station apart: the second, by vertex
    // order, moves to 0.01 m past the first at its own offset.
    TApal& z = *Work().Apal(0);
    // Ring adds to a set, so the fixture's rectangle has to go first.
    z.PolySet()->Clear();
    Ring(*z.PolySet(), {{0, -15}, {50, -15}, {50.05, -20}, {200, -20}, {200, 15}, {0, 15}});
    z.SetMaxLamda(20);
    TEpivCalculator calculator;
    TPolySet burden, axis, extra;
    calculator.Calculate(*Road, burden, axis, Work(), extra.NewLine(false));
    // The third vertex, given as (50.05, -20). The calculator moves it in the work's own zone and
    // not in a copy. Since the road runs along the X axis, x is the station and y the offset, so
    // 50 + 0.01 is expected with -20 kept.
    const TVertex* moved = z.PolySet()->Line(0)->First()->NextV()->NextV();
    EXPECT_NEAR(moved->X(), 50.01, 1e-9);
    EXPECT_NEAR(moved->Y(), -20, 1e-9);

    // A zone 30 m wide at its ends and 20 m in the middle: with 20 m
    // counted the burden closes there, and the ring splits in two.
    z.PolySet()->Clear();
    // Half of the counted 20 m is taken from each side: 15 - 10 = 5 m is left at the ends and 10 -
    // 10 = 0 at x = 100, where the burden area pinches to a point and falls into two rings.
    Ring(*z.PolySet(), {{0, -15}, {100, -10}, {200, -15}, {200, 15}, {100, 10}, {0, 15}});
    TPolySet split;
    calculator.Calculate(*Road, split, axis, Work(), extra.NewLine(false));
    EXPECT_EQ(split.Count(), 2);
    // Straight boundaries between the critical points need no extra point.
    EXPECT_EQ(extra.TotalPointCount(), 0);
}

TEST_F(KthmPartsInAPlan, ACalculationOfTheAreasIsOneUndoStep)
{
    TKthma* k = Parcel(50, 5, 70, 40);
    ASSERT_TRUE(Work().CalcKthmParts());
    ASSERT_EQ(k->ApalPartCount(), 1);
    ASSERT_EQ(Work().ApalCount(), 2);
    TUndo& undo = *Project->GetUndo();
    // A single undo must take back the level, the merged zone, the parts and the vertex labels
    // together; a second one here would reach past the calculation.
    undo.UndoAction();
    EXPECT_EQ(Work().ApalLevel(), TApalLevel::apalUser);
    EXPECT_EQ(Work().ApalCount(), 1);
    EXPECT_EQ(k->ApalPartCount(), 0);
    EXPECT_EQ(Work().VertexLabels().Items.Count(), 0);
    undo.RedoAction();
    EXPECT_EQ(Work().ApalLevel(), TApalLevel::apalFrozen);
    EXPECT_EQ(Work().ApalCount(), 2);
    ASSERT_EQ(k->ApalPartCount(), 1);
    EXPECT_NEAR(k->CalcTotalApalSurface(), 200, 1e-9);
    // A second calculation replaces the merged zones of the first.
    ASSERT_TRUE(Work().CalcKthmParts());
    EXPECT_EQ(Work().ApalCount(), 2);
    EXPECT_EQ(k->ApalPartCount(), 1);
}

namespace {

// East 400 m, then a tight clothoid-arc-clothoid group into north-east.
TRoad* CurvedRoad(TProject& Project)
{
    THoriz& plan = static_cast<THoriz&>(*Project.Horiz);
    TRoad* curved = plan.NewRoad(true);
    for (const TVector2& p : {TVector2{0, 0}, TVector2{400, 0}, TVector2{800, 300}}) {
        TRoadPI* pi = curved->NewPI();
        pi->X = p.X;
        pi->Y = p.Y;
    }
    TRoadPI* v = curved->iPI(1);
    v->KorType = KorClassic;
    // Creates the elements of the curve, which have to exist before their radii and parameters can
    // be set below.
    v->DefaultElements();
    for (int k : {0, 2}) {
        auto* t = static_cast<TKlothElement*>(v->Element(k));
        t->R = 50;
        t->A = 40;
        // Takes the radius and the parameter set just above. By the clothoid law A² = R L, a
        // clothoid with A = 40 and R = 50 is 40² / 50 = 32 m long.
        KlothParams(50, t->A, t->L, t->e, 0);
    }
    // The same radius as at the inner ends of both clothoids, so the curvature runs on without a
    // jump.
    static_cast<TCycleElement*>(v->Element(1))->R = 50;
    curved->Calculate(true);
    return curved;
}

}  // namespace

TEST_F(KthmPartsInAPlan, ASimpleAxisOnACurvedRoadIsTheAxisSampledEveryFourMetresAndLonger)
{
    TRoad* curved = CurvedRoad(*Project);
    ASSERT_TRUE(curved->Calculated);
    const TCycleElement* arc = static_cast<const TCycleElement*>(curved->iPI(1)->Element(1));
    TApal* zone = Work().NewApal(TApalLevel::apalUser);
    // Wide enough to hold the whole road, which stays within x = 0 to 800 and y = 0 to 300.
    Rect(*zone, -10, -100, 810, 400);
    zone->SetRoads({curved->RoadSetID});
    // The sampling expected below rests on these two defaults; if they change, the test stops here
    // with a clear cause.
    ASSERT_TRUE(Work().Options.fSimpleApalAxis);
    ASSERT_EQ(Work().Options.fAxisSampling, 4.0);

    TEpivCalculator calculator;
    TPolySet burden, axis, extra;
    // Called directly and not through CalcEpiv, so the results land in local sets and the work
    // keeps its own burden zones and axes.
    calculator.Calculate(*curved, burden, axis, Work(), extra.NewLine(false));
    ASSERT_EQ(axis.Count(), 1);
    std::vector<TVector2> pts;
    for (const TVertex* q = axis.Line(0)->First(); q; q = q->NextV())
        pts.push_back(q->Point);
    ASSERT_GT(pts.size(), 4u);
    // 20 m more before the start and past the end, along the road.
    EXPECT_NEAR(pts.front().X, -20, 1e-6);
    EXPECT_NEAR(pts.front().Y, 0, 1e-6);
    // The last leg runs 400 m east and 300 m north, a direction of (0.8, 0.6). Twenty metres
    // further along it add (16, 12) to the end at (800, 300).
    EXPECT_NEAR(pts.back().X, 816, 1e-6);
    EXPECT_NEAR(pts.back().Y, 312, 1e-6);
    // Between them the road axis, sampled every 4 m: on the arc, where
    // every sample bends by more than the simplification keeps, no gap is
    // longer.
    const double a0 = arc->Kilopos, a1 = arc->EndKiloPos();
    double last = -1;
    int onArc = 0;
    // Leaves out the first and last points, which lie beyond the ends of the road and have no
    // station on it.
    for (size_t k = 1; k + 1 < pts.size(); ++k) {
        double d = 0;
        // Gives the station and puts the distance from the axis into d. A distance of about zero
        // shows that the point is on the road, and growing stations show that the samples follow
        // its direction.
        const double s = curved->KmPosOfPoint(vialtro::TRealPoint{pts[k].X, pts[k].Y}, d);
        EXPECT_NEAR(d, 0, 1e-6) << k;
        EXPECT_GT(s, last) << k;
        if (s > a0 + 4 && s < a1 - 4) {
            ++onArc;
            EXPECT_LE(s - last, 4 + 1e-6) << k;
        }
        last = s;
    }
    EXPECT_GE(onArc, static_cast<int>((a1 - a0) / 4) - 3);
}

TEST_F(KthmPartsInAPlan, TheWidthsOfTheCriticalPointsAreExportedAsLinesOfStationAndValue)
{
    Work().Apal(0)->SetMaxLamda(25);
    TEpivCalculator calculator;
    TPolySet burden, axis, extra;
    calculator.Calculate(*Road, burden, axis, Work(), extra.NewLine(false));
    // With no critical points the comparisons in the loops below would have nothing to check.
    ASSERT_FALSE(calculator.CriticalPoints().empty());
    struct Case {
        int32_t ID;
        double Value;
    };
    // The zone is 30 m wide, 25 m of it counted, and no old road lies in it.
    for (const Case c : {Case{1, 15}, Case{2, 15}, Case{3, 30}, Case{4, 0}, Case{5, 25}, Case{6, 25}, Case{7, 25}}) {
        TPolySet s;
        calculator.ToPolySet(s, c.ID);
        ASSERT_EQ(s.Count(), 1) << c.ID;
        const TVertexList& l = *s.Line(0);
        EXPECT_FALSE(l.Closed);
        // One vertex for each critical point, with its station as x and the width as y.
        EXPECT_EQ(l.Count(), static_cast<int32_t>(calculator.CriticalPoints().size())) << c.ID;
        double last = -1;
        for (const TVertex* q = l.First(); q; q = q->NextV()) {
            EXPECT_NEAR(q->Y(), c.Value, 1e-9) << c.ID;
            // Equal stations are allowed, since several critical points can share one, as the
            // opposite corners of this zone do.
            EXPECT_GE(q->X(), last);
            last = q->X();
        }
    }
    // The values just outside the range 1 to 7 add no line at all, not even an empty one.
    for (int32_t id : {0, 8}) {
        TPolySet s;
        calculator.ToPolySet(s, id);
        EXPECT_EQ(s.Count(), 0) << id;
    }
}

TEST_F(KthmPartsInAPlan, AVertexInsideACurveIsACriticalPointOnEveryElementThatTakesIt)
{
    // (380, 60) lies 59.58 m left of both clothoids of the curve, between
    // the normals at their ends: at stations 388.69 and 409.69.
    TRoad* curved = CurvedRoad(*Project);
    ASSERT_TRUE(curved->Calculated);
    TApal* zone = Work().NewApal(TApalLevel::apalUser);
    Ring(*zone->PolySet(), {{-10, -100}, {810, -100}, {810, 400}, {380, 60}, {-10, 400}});
    zone->SetRoads({curved->RoadSetID});
    // The vertex (380, 60), last but one in the ring. The pointer can be compared with those of
    // the critical points because they refer to the zone's own vertices.
    const TVertex* notch = zone->PolySet()->Line(0)->Last()->PrevV();
    TEpivCalculator calculator;
    TPolySet burden, axis, extra;
    calculator.Calculate(*curved, burden, axis, Work(), extra.NewLine(false));
    std::vector<double> stations;
    for (const TApalCriticalPoint& p : calculator.CriticalPoints())
        if (p.Vertex == notch) {
            stations.push_back(p.KmPos);
            EXPECT_EQ(p.Side, TPointPos::pntInner);
        }
    // One vertex gives two critical points, about 21 m of station apart: it has a foot on each of
    // the two clothoids, and both are kept.
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_NEAR(stations[0], 388.6947, 1e-3);
    EXPECT_NEAR(stations[1], 409.6891, 1e-3);
}

// The zone items: a zone drawn in a plan of one road belongs to it, the
// width refused when not positive, no edits while the work is frozen, the
// zone's road and station, undo clones that keep the zone's own fields,
// printing on the zone layers and the records.
#include "parcels/items/zone_items.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "graphics/generic_output.h"
#include "grx_test_support.h"
#include "parcels/items/kthm_print_options.h"
#include "inspector_test_support.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

// The parcels work as its items see it.
class TWorkStandIn final : public TProjectModel, public IKthmErgoState {
public:
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    TApalLevel ApalLevel() const override { return Level; }
    const TKthmPrintOptions& PrintOptions() const override { return Options; }
    std::vector<TApal*> Apals() const override
    {
        std::vector<TApal*> out;
        for (const auto& a : Zones)
            out.push_back(a.get());
        return out;
    }
    // Finds the zone by its address and frees it along with its list entry, so the caller must not
    // touch Item afterwards. A polygon that is not in Zones changes nothing.
    void DeleteItem(TKthmPolygon& Item) override
    {
        std::erase_if(Zones, [&](const auto& a) { return a.get() == &Item; });
    }
    std::vector<TKthma*> Kthmata() const override { return {}; }
    void RenumberKthmata(TKthma&, int32_t) override {}
    void InvalidateNameLabels() override {}
    TApalLevel Level = TApalLevel::apalUser;
    std::vector<std::unique_ptr<TApal>> Zones;
    TKthmPrintOptions Options;
};

class ZonesInAPlan : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry();
        RegisterPlanNetwork(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        auto work = std::make_unique<TWorkStandIn>();
        Work = work.get();
        Project->KthmErgo = std::move(work);
        // The setter hands back the previous handler, which is kept for TearDown. The new one
        // captures this, so it must not outlive the fixture.
        Boxes = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 1;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Boxes);
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    // A calculated straight road east from (0, 0), 200 m long.
    TRoad* AddRoad(double y)
    {
        // Both vertices share the given y, so roads at 0 and 100 run parallel. Calculate comes
        // after the two vertices are in, and as the road starts at x 0, a station on it equals x.
        TRoad* road = Plan().NewRoad(true);
        for (double x : {0.0, 200.0}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        return road;
    }
    TProjectModelRegistry Saved;
    TMessageBoxHandler Boxes;
    std::unique_ptr<TProject> Project;
    TWorkStandIn* Work = nullptr;
    std::vector<std::string> Shown;
};

// Writes the print calls into one string, in order, so a single comparison covers the pens, the
// layers and the number of points. Coordinates are left out: a point is one dot.
class TPenOutput final : public TGenericOutput {
public:
    TPenOutput() : TGenericOutput(nullptr) {}
    void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double, bool) override
    {
        Log += "pen " + std::to_string(AColor) + " " + std::to_string(static_cast<int>(ALineWidth)) + " " +
               std::to_string(ALineType) + ";";
    }
    void SetLayer(const std::string& aLayer) override { Log += "layer " + aLayer + ";"; }
    void PrnPolylineBegin(bool) override { Log += "["; }
    void PrnPolyPoint(double, double) override { Log += "."; }
    void PrnPolylineEnd(double) override { Log += "]"; }
    std::string Log;
};

}  // namespace

TEST(ZoneItems, FreshZonesTheirColoursNamesAndCaptions)
{
    TApal a;
    EXPECT_TRUE(a.Closed());
    EXPECT_EQ(a.Level(), TApalLevel::apalUser);
    EXPECT_EQ(a.MaxLamda(), 30.0);
    EXPECT_EQ(a.RoadSetIDcount(), 0);
    EXPECT_EQ(a.RoadsetID(), -1);
    EXPECT_EQ(a.GetHelpId(), 2254);
    EXPECT_EQ(a.ViewSettings.fEdgeColor, (std::array<double, 3>{1, 0, 0}));
    EXPECT_TRUE(a.Undoable());
    EXPECT_TRUE(std::isnan(a.GetXth()));
    TFloatData fd;
    EXPECT_EQ(a.ObjectName(true, fd), "Ζώνες απαλλοτρίωσης");
    EXPECT_EQ(a.ObjectName(false, fd), a.Name());
    EXPECT_EQ(a.ObjectIdentifier(), "Apal");
    EXPECT_EQ(a.ActBeginStr(0), "Εισαγωγή ζώνης απαλλοτρίωσης");
    EXPECT_EQ(a.ActBeginStr(1), "");
    TEpiv e;
    EXPECT_EQ(e.GetHelpId(), 2255);
    EXPECT_EQ(e.ViewSettings.fEdgeColor, (std::array<double, 3>{1, 1, 0}));
    EXPECT_EQ(e.ObjectName(true, fd), "Ζώνες επιβάρυνσης");
    EXPECT_EQ(e.ActBeginStr(0), "Εισαγωγή ζώνης επιβάρυνσης");
    EXPECT_EQ(e.ObjectIdentifier(), "KthmPolygon");
    TOldRoad o;
    EXPECT_EQ(o.GetHelpId(), 2253);
    EXPECT_EQ(o.ViewSettings.fEdgeColor, (std::array<double, 3>{0.5, 0.25, 0}));
    EXPECT_EQ(o.ObjectName(true, fd), "Ζώνες παλιού δρόμου");
    EXPECT_EQ(o.ActBeginStr(0), "Εισαγωγή ζώνης παλιού δρόμου");
    TApalBaseLine b;
    EXPECT_EQ(b.RoadSetID(), 0);
    EXPECT_EQ(b.ObjectIdentifier(), "ApalBaseLine");
    EXPECT_EQ(b.ViewSettings.fEdgeColor, (std::array<double, 3>{0.3, 0, 0}));
    EXPECT_EQ(b.ObjectName(true, fd), "Πολυγωνικές κτηματολογίου");
}

TEST_F(ZonesInAPlan, AZoneDrawnInAPlanOfOneRoadBelongsToItAndGivesTheStationOfItsVertex)
{
    TRoad* road = AddRoad(0);
    TApal a(Project.get());
    // The vertex lies 5 to the side of the road that runs along y 0. Its foot on the axis is at x
    // 50, and that is the station expected below.
    a.NewLine()->AddAfterLast(TVector2{50, 5});
    // The end of a drawing of a new zone (the work window's protocol is not
    // running here: the answer -3 is what a finished drawing gives).
    a.AssignRoad(Plan().IndexOfRoad(road));
    EXPECT_EQ(a.RoadsetID(), road->RoadSetID);
    EXPECT_EQ(a.RoadSetIDcount(), 1);
    EXPECT_EQ(a.RoadIndex(), 0);
    a.SetCurrentVertex(a.PolySet()->Line(0)->First());
    EXPECT_NEAR(a.GetXth(), 50, 1e-9);
    // A zone whose first id names no road.
    TApal lost(Project.get());
    lost.SetRoads({12345});
    EXPECT_EQ(lost.RoadIndex(), -1);
    EXPECT_TRUE(std::isnan(lost.GetXth()));
    TApalBaseLine axis(Project.get());
    axis.AssignRoad(0);
    EXPECT_EQ(axis.RoadSetID(), road->RoadSetID);
    EXPECT_EQ(axis.RoadIndex(), 0);
}

TEST_F(ZonesInAPlan, AZoneDrawnWithOneRoadInThePlanBelongsToItWithTwoToNone)
{
    auto view = std::make_unique<vialtro::testing::TTestView>(Project.get());
    // GrxInProject gets the plain pointer before the move into ListOfGrx, which then owns the
    // view; the other way round it would be set to null.
    Project->GrxInProject = view.get();
    Project->ListOfGrx.push_back(std::move(view));
    // Plays the calls of a drawing in their order: select the zone, begin with mode 0, insert
    // three vertices, finish. The result of PreDone is returned so that both cases can check that
    // the drawing ended with -3.
    auto draw = [&](TApal& a) {
        a.SelectItem();
        EXPECT_EQ(a.PreCreate(0), -3);
        a.PreInsert(0, 5, true);
        a.PreInsert(20, 5, true);
        a.PreInsert(20, 15, true);
        return a.PreDone();
    };
    TRoad* road = AddRoad(0);
    TApal one(Project.get());
    EXPECT_EQ(draw(one), -3);
    EXPECT_EQ(one.RoadsetID(), road->RoadSetID);
    AddRoad(100);
    TApal two(Project.get());
    EXPECT_EQ(draw(two), -3);
    EXPECT_EQ(two.RoadSetIDcount(), 0) << "with two roads the zone belongs to none";
}

TEST_F(ZonesInAPlan, TheWidthMustBePositiveAndAFrozenWorkRefusesVertexEdits)
{
    TApal a(Project.get());
    TVertexList* l = a.NewLine();
    for (const TVector2& p : {TVector2{0, 0}, TVector2{10, 0}, TVector2{10, 10}})
        l->AddAfterLast(p);
    // Zero is refused as well as a negative. Each attempt shows one message and leaves the default
    // of 30 in place.
    for (double bad : {0.0, -3.0}) {
        a.SetMaxLamda(bad);
        EXPECT_EQ(a.MaxLamda(), 30.0);
    }
    ASSERT_EQ(Shown.size(), 2u);
    EXPECT_EQ(Shown[0], "Πρέπει να δώσετε θετική τιμή");
    a.SetMaxLamda(12.5);
    EXPECT_EQ(a.MaxLamda(), 12.5);
    Work->Level = TApalLevel::apalFrozen;
    a.SetCurrentVertex(l->First());
    a.DeleteCurrentVertex();
    EXPECT_EQ(l->Count(), 3) << "a vertex of a frozen work's zone was deleted";
    // Each of these modes is refused with -1 and a message. With the two width refusals and the
    // refused deletion that makes 2 + 1 + 3 = 6 messages.
    for (int mode : {1, 2, 3})
        EXPECT_EQ(a.PreCreate(mode), -1);
    EXPECT_EQ(Shown.size(), 6u);
    EXPECT_EQ(Shown.back(), "Θα πρέπει να γίνει αναίρεση υπολογισμού");
    // Drawing a new zone or a new ring is the item's own business: it only
    // needs to be the view's current item (there is no view here).
    a.PreCreate(0);
    a.PreCreate(4);
    EXPECT_EQ(Shown.size(), 6u);
    // The same deletion goes through once the work is no longer frozen, which shows that the
    // refusal came from the level and that the current vertex was still set.
    Work->Level = TApalLevel::apalUser;
    a.DeleteCurrentVertex();
    EXPECT_EQ(l->Count(), 2);
}

TEST_F(ZonesInAPlan, ZonesPrintWithThePenAndLayerOfTheirKind)
{
    // 0x0000FF is the 255 in the log. It appears for TApal and also for TApalBaseLine, which
    // shares that pen; the other two kinds print with the 16777215 of their untouched options.
    Work->Options.Apal.LineColor = 0x0000FF;
    TApal a(Project.get());
    TEpiv e(Project.get());
    TOldRoad o(Project.get());
    TApalBaseLine b(Project.get());
    // The list type is spelled out because the four addresses have different types, from which no
    // common one could be deduced. Each triangle has three vertices but logs four dots, since a
    // closed ring returns to its first point.
    for (TKthmPolygon* k : std::initializer_list<TKthmPolygon*>{&a, &e, &o, &b}) {
        TVertexList* l = k->NewLine();
        for (const TVector2& p : {TVector2{0, 0}, TVector2{10, 0}, TVector2{10, 10}})
            l->AddAfterLast(p);
    }
    TPenOutput out;
    a.PrintTo(out);
    e.PrintTo(out);
    o.PrintTo(out);
    // The expropriation axis printed with whatever pen and layer came
    // before it: it has the zones' pen and a layer of its own.
    b.PrintTo(out);
    EXPECT_EQ(out.Log, "pen 255 10 1;layer ZONH_APAL;[....]pen 16777215 10 1;layer ZONH_EPIV;[....]"
                       "pen 16777215 10 1;layer ZONH_PALIOU_DROMOU;[....]pen 255 10 1;layer AXONES_APAL;[....]");
}

TEST(ZoneItems, AnUndoCloneKeepsTheZonesRoadsAndWidth)
{
    TApal a;
    a.NewLine()->AddAfterLast(TVector2{1, 2});
    a.SetName("Ζ 1");
    // No project is needed to hold road ids, so 7 and 9 are stored without any such road. Two ids
    // show that the whole list is copied, not just the first.
    a.SetRoads({7, 9});
    a.SetMaxLamda(14);
    a.SetLevel(TApalLevel::apalFrozen);
    std::unique_ptr<TCloneable> c = a.CloneObject(nullptr);
    auto* z = dynamic_cast<TApal*>(c.get());
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->Name(), "Ζ 1");
    EXPECT_EQ(z->PolySet()->Line(0)->First()->X(), 1);
    EXPECT_EQ(z->RoadSetIDcount(), 2);
    EXPECT_EQ(z->RoadsetID(1), 9);
    EXPECT_EQ(z->MaxLamda(), 14);
    EXPECT_EQ(z->Level(), TApalLevel::apalFrozen);
    TApalBaseLine b;
    b.SetRoadSetID(5);
    b.SetClosed(false);
    auto bc = b.CloneObject(nullptr);
    auto* bz = dynamic_cast<TApalBaseLine*>(bc.get());
    ASSERT_NE(bz, nullptr);
    EXPECT_EQ(bz->RoadSetID(), 5);
    EXPECT_FALSE(bz->Closed());
    // The temporary clone lives until the end of the whole statement, so the pointer from get is
    // still good when it is compared. These two kinds are checked for their type only.
    EXPECT_NE(dynamic_cast<TEpiv*>(TEpiv().CloneObject(nullptr).get()), nullptr);
    EXPECT_NE(dynamic_cast<TOldRoad*>(TOldRoad().CloneObject(nullptr).get()), nullptr);
}

TEST(ZoneItems, RecordsKeepLevelsWidthsAndRoadsAndRefuseImpossibleCounts)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "zones.qzw";
    {
        TApal a;
        a.NewLine()->AddAfterLast(TVector2{3, 4});
        a.PolySet()->Line(0)->AddAfterLast(TVector2{5, 6});
        a.SetRoads({11, 12, 13});
        a.SetMaxLamda(22);
        a.SetLevel(TApalLevel::apalFrozen);
        TApal none;
        TApalBaseLine b;
        b.SetRoadSetID(42);
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Zones");
        a.SaveToStream(s);
        none.SaveToStream(s);
        b.SaveToStream(s);
        // A zone whose level is 7 and whose road count is a billion.
        StreamBeginRecord(s);
        // The qualified call writes only the polygon part, without the virtual call that would
        // write a whole TApal. What follows by hand is the width, an inner record with the road
        // count, and the level.
        TApal().TKthmPolygon::SaveToStream(s);
        const double lamda = 5;
        s.Write(&lamda, 8);
        StreamBeginRecord(s);
        const int32_t count = 1000000000;
        s.Write(&count, 4);
        StreamEndRecord(s);
        const int32_t level = 7;
        s.Write(&level, 4);
        StreamEndRecord(s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    TRecordStream s(*f, "Zones");
    TApal a;
    // The records are read in the order they were written, each into an object of the matching
    // kind; reading one out of turn would put the later ones out of step.
    ASSERT_TRUE(a.LoadRecord(s));
    EXPECT_EQ(a.RoadSetIDcount(), 3);
    EXPECT_EQ(a.RoadsetID(2), 13);
    EXPECT_EQ(a.MaxLamda(), 22);
    EXPECT_EQ(a.Level(), TApalLevel::apalFrozen);
    EXPECT_EQ(a.PolySet()->Line(0)->First()->Y(), 4);
    TApal none;
    ASSERT_TRUE(none.LoadRecord(s));
    EXPECT_EQ(none.RoadsetID(), -1);
    EXPECT_EQ(none.RoadSetIDcount(), 0);
    TApalBaseLine b;
    ASSERT_TRUE(b.LoadRecord(s));
    EXPECT_EQ(b.RoadSetID(), 42);
    TApal bad;
    // The load reports failure and the zone has no roads and its starting level, so neither the
    // impossible count nor the level 7 gets in.
    EXPECT_FALSE(bad.LoadRecord(s));
    EXPECT_EQ(bad.RoadSetIDcount(), 0);
    EXPECT_EQ(bad.Level(), TApalLevel::apalUser);
}

TEST_F(ZonesInAPlan, TheRoadRowListsThePlansRoadsAndAssignsTheChosenOne)
{
    AddRoad(0);
    TRoad* second = AddRoad(100);
    TApal a(Project.get());
    TObjectInspector oi;
    vialtro::testing::RegisterAlone(oi, a);
    auto item = vialtro::testing::Row;
    auto* page = dynamic_cast<TPropertyGroup*>(item(*oi.CurrentMix, TranslateText("Γενικά#Standard#")));
    ASSERT_NE(page, nullptr);
    auto* basic = dynamic_cast<TPropertyGroup*>(item(*page, "Βασικά"));
    ASSERT_NE(basic, nullptr);
    auto* road = dynamic_cast<TKthmRoadProperty*>(item(*basic, "Δρόμος"));
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->GetValue(-1), "") << "a zone without a road shows none";
    // The list index counts the plan's roads from 0, so with two roads 1 is the second and 2 lies
    // past the end, which gives an empty text.
    EXPECT_EQ(road->GetListValue(1), second->Name());
    EXPECT_EQ(road->GetListValue(2), "");
    ASSERT_TRUE(road->SetValue(-1, second->Name()));
    EXPECT_EQ(a.RoadsetID(), second->RoadSetID);
    EXPECT_EQ(road->GetValue(-1), second->Name());
    auto* lamda = dynamic_cast<TGeneralProperty*>(item(*basic, "Μέγιστο λ"));
    ASSERT_NE(lamda, nullptr);
    // The row meets the same refusal as the setter: the value stays 30 and one message is shown.
    // It is the only one, so choosing the road above raised none.
    lamda->SetValue(-1, "-1");
    EXPECT_EQ(a.MaxLamda(), 30);
    EXPECT_EQ(Shown.size(), 1u);
}

TEST_F(ZonesInAPlan, TheZonesOfARoadInListOrderAndAZoneDeletedThroughTheWork)
{
    TRoad* road = AddRoad(0);
    TRoad* other = AddRoad(100);
    // Zones 0, 1, 2, 3, 5 and 7 carry the other road first and this one second, 4 only the other,
    // 6 this one twice and 8 none. A road must therefore be found at any place in the id list, not
    // only the first.
    for (int i = 0; i < 9; ++i) {
        Work->Zones.push_back(std::make_unique<TApal>(Project.get()));
        Work->Zones.back()->SetName(std::to_string(i));
        if (i == 4)
            Work->Zones.back()->SetRoads({other->RoadSetID});
        else if (i == 6)
            Work->Zones.back()->SetRoads({road->RoadSetID, road->RoadSetID});
        else if (i != 8)
            Work->Zones.back()->SetRoads({other->RoadSetID, road->RoadSetID});
    }
    std::string names;
    for (const TApal* a : RoadApals(*road))
        names += a->Name();
    EXPECT_EQ(names, "01235667") << "seven zones, the one that carries the id twice listed twice";
    TApal* gone = Work->Zones[2].get();
    gone->DeleteItem();
    EXPECT_EQ(Work->Zones.size(), 8u);
    EXPECT_EQ(RoadApals(*road).size(), 7u);
    TRoad lone;
    EXPECT_TRUE(RoadApals(lone).empty()) << "a road without a project has no zones";
}

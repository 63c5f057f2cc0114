// The parcel polygon item: picking by vertex, edge or a click inside, the
// current vertex's navigation and deletion, the five insertion modes, its
// names, printing and its record.
#include "parcels/items/kthm_polygon.h"

#include "core/tests/test_folders.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "graphics/generic_output.h"
#include "core/translate.h"
#include "grx_test_support.h"
#include "inspector_test_support.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::parcels;

namespace {

TVector2 V(double x, double y) { return TVector2{x, y}; }

TVertexList* Ring(TKthmPolygon& k, const std::vector<TVector2>& p)
{
    TVertexList* l = k.NewLine();
    for (const TVector2& q : p)
        l->AddAfterLast(q);
    return l;
}

class KthmPolygonInAView : public ::testing::Test, public vialtro::testing::TViewFixture {
protected:
    void SetUp() override
    {
        View->MouseClickNearX = View->MouseClickNearY = 1;
        View->MouseSnapNearX = View->MouseSnapNearY = 0.5;
        Square = Ring(Item, {V(0, 0), V(10, 0), V(10, 10), V(0, 10)});
    }
    TKthmPolygon Item{&Project};
    TVertexList* Square = nullptr;
};

class TPolylineOutput final : public TGenericOutput {
public:
    TPolylineOutput() : TGenericOutput(nullptr) {}
    void PrnPolylineBegin(bool) override { Log += "["; }
    void PrnPolygonBegin() override { Log += "{"; }
    void PrnPolyPoint(double X, double Y) override
    {
        Log += std::to_string(static_cast<int>(X)) + "," + std::to_string(static_cast<int>(Y)) + " ";
    }
    void PrnPolylineEnd(double) override { Log += "]"; }
    void PrnPolygonEnd() override { Log += "}"; }
    std::string Log;
};

}  // namespace

TEST(KthmPolygon, AFreshItemAndItsNames)
{
    TKthmPolygon k;
    EXPECT_TRUE(k.Closed());
    EXPECT_TRUE(k.OwnsPolySet());
    EXPECT_EQ(k.SelMode(), 0);
    EXPECT_EQ(k.CurrentVertex(), nullptr);
    EXPECT_EQ(k.Name(), "Πολυγωνική κτηματολογίου");
    EXPECT_EQ(k.ObjectIdentifier(), "KthmPolygon");
    EXPECT_EQ(k.ViewSettings.fMarkers, -1);
    EXPECT_EQ(k.SelViewSettings.fMarkers, 3);
    EXPECT_EQ(k.PrePrompt(), "Δώστε σημείο γραμμής.");
    TFloatData fd;
    EXPECT_EQ(k.ObjectName(true, fd), "Πολυγωνικές κτηματολογίου");
    Ring(k, {V(0, 0), V(1, 0), V(1, 1)});
    EXPECT_EQ(k.ObjectName(false, fd), "Πολυγωνική κτηματολογίου (1 πολυγωνική)");
    Ring(k, {});
    Ring(k, {});
    EXPECT_EQ(k.ObjectName(false, fd), "Πολυγωνική κτηματολογίου (3 πολυγωνικές)");
}

TEST_F(KthmPolygonInAView, HitsVerticesBeforeEdgesInABoxAndEdgeHitsNameTheEdgesEnd)
{
    struct TCase {
        TVector2 p;
        int32_t Res;
        TVector2 Vertex;  // the vertex reported
    };
    const TCase cases[] = {
        {V(10.9, 10.9), 152, V(10, 10)},  // 0.9 right and up: inside the 1 x 1 box
        {V(11, 10.5), 150, {}},            // 1.0 away: outside it, and past the edges' ends
        {V(0.5, 0.4), 152, V(0, 0)},      // near a vertex and two edges: the vertex
        {V(5, 0.5), 151, V(10, 0)},       // the first edge: its end vertex
        {V(0.5, 5), 151, V(0, 0)},        // the closing edge: the ring's first vertex
    };
    for (const TCase& c : cases) {
        TVector2 snap;
        int32_t res = 0;
        TVertex* v = nullptr;
        Item.HitTest(c.p, 1, 1, snap, res, v, true, true);
        EXPECT_EQ(res, c.Res) << c.p.X << "," << c.p.Y;
        if (res != 150) {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->X(), c.Vertex.X) << c.p.X << "," << c.p.Y;
            EXPECT_EQ(v->Y(), c.Vertex.Y) << c.p.X << "," << c.p.Y;
        }
    }
    // A foot exactly at an edge's end is no edge hit; vertices off.
    TVector2 snap;
    int32_t res = 0;
    TVertex* v = nullptr;
    Item.HitTest(V(10.5, 0), 1, 1, snap, res, v, false, true);
    EXPECT_EQ(res, 150);
    // Snapping: the snap tolerances, +infinity when nothing is near.
    double sx = 7, sy = 7;
    EXPECT_EQ(Item.KthmSnapOnItem(5, 0.7, sx, sy, res, true, true), std::numeric_limits<double>::infinity());
    EXPECT_EQ(sx, 7);
    EXPECT_NEAR(Item.KthmSnapOnItem(5, 0.3, sx, sy, res, true, true), 0.3, 1e-12);
    EXPECT_EQ(res, 151);
    EXPECT_EQ(sx, 5);
    EXPECT_EQ(sy, 0);
}

TEST_F(KthmPolygonInAView, AClickInsideAClosedPartPicksItAndAnOpenRingTurnsThatOff)
{
    TFloatData fd;
    Item.SetSelMode(1);
    EXPECT_EQ(Item.DistFromItem(5, 5, fd), 0.5);
    EXPECT_EQ(Item.CurrentVertex(), Square->First());
    EXPECT_EQ(Item.DistFromItem(5, 0, fd), std::numeric_limits<double>::infinity()) << "the boundary is not inside";
    EXPECT_EQ(Item.DistFromItem(50, 5, fd), std::numeric_limits<double>::infinity());
    Ring(Item, {V(20, 20), V(30, 20)})->Closed = false;
    EXPECT_EQ(Item.DistFromItem(5, 5, fd), std::numeric_limits<double>::infinity());
    EXPECT_NEAR(Item.DistFromItem(5, 0.5, fd), 0.5, 1e-12) << "near an edge it is still picked";
    // Selection at a point: a vertex twice answers true the second time.
    EXPECT_FALSE(Item.SelectItemAt(10.2, 0.1));
    EXPECT_EQ(Item.CurrentVertex(), Square->ItemT(1));
    EXPECT_TRUE(Item.SelectItemAt(10.2, 0.1));
    EXPECT_FALSE(Item.SelectItemAt(5, 10.3));
    EXPECT_EQ(Item.CurrentVertex(), Square->ItemT(3)) << "an edge hit makes its end vertex current";
}

TEST_F(KthmPolygonInAView, NavigationAndDeletionOfTheCurrentVertex)
{
    TKthmPolygon k;
    k.SetClosed(false);
    TVertexList* open = Ring(k, {V(0, 0), V(1, 0), V(2, 0)});
    k.SetCurrentVertex(open->Last());
    k.SelectNextVertex();
    EXPECT_EQ(k.CurrentVertex(), open->First()) << "an open ring is walked round too";
    k.SelectPrevVertex();
    EXPECT_EQ(k.CurrentVertex(), open->Last());
    k.DeleteCurrentVertex();
    EXPECT_EQ(k.CurrentVertex(), open->ItemT(1)) << "the last vertex of an open ring: its predecessor";
    EXPECT_EQ(open->Count(), 2);
    // The last vertex of a closed ring: the first.
    Item.SetCurrentVertex(Square->Last());
    Item.DeleteCurrentVertex();
    EXPECT_EQ(Item.CurrentVertex(), Square->First());
    // The only vertex: nothing current, an empty ring that printing skips.
    TKthmPolygon one;
    TVertexList* single = Ring(one, {V(3, 3)});
    one.SetCurrentVertex(single->First());
    one.DeleteCurrentVertex();
    EXPECT_EQ(one.CurrentVertex(), nullptr);
    EXPECT_EQ(one.PolySet()->Count(), 1);
    Ring(one, {V(1, 1), V(2, 1), V(2, 2)});
    TPolylineOutput out;
    one.PrintTo(out);
    one.PrintArea(out);
    EXPECT_EQ(out.Log, "[1,1 2,1 2,2 1,1 ]{1,1 2,1 2,2 1,1 }");
    // Without a current vertex nothing happens.
    one.SelectNextVertex();
    one.DeleteCurrentVertex();
    one.ToggleClosedVertexList();
    EXPECT_EQ(one.CurrentVertex(), nullptr);
}

TEST_F(KthmPolygonInAView, InsertionModes)
{
    // Mode 0 ended without a click: the empty new item is deleted.
    TKthmPolygon fresh(&Project);
    fresh.SelectItem();
    EXPECT_EQ(fresh.PreCreate(0), -3);
    EXPECT_EQ(fresh.PreDone(), -2);
    // Mode 0 with clicks: a ring of the points.
    EXPECT_EQ(fresh.PreCreate(0), -3);
    EXPECT_EQ(fresh.PreInsert(1, 1, false), -3) << "a move adds nothing";
    EXPECT_EQ(fresh.PolySet()->Count(), 0);
    EXPECT_EQ(fresh.PreInsert(1, 1, true), 2);
    EXPECT_EQ(fresh.PreInsert(4, 1, true), 2);
    EXPECT_EQ(fresh.PreInsert(4, 5, true), 2);
    EXPECT_EQ(fresh.PreDone(), -3);
    ASSERT_EQ(fresh.PolySet()->Count(), 1);
    EXPECT_EQ(fresh.PolySet()->Line(0)->Count(), 3);
    EXPECT_TRUE(fresh.PolySet()->Line(0)->Closed);
    EXPECT_EQ(fresh.GetmaxY(), 5);
    // Mode 1: one click, and the move happens at the end.
    fresh.SetCurrentVertex(fresh.PolySet()->Line(0)->First());
    EXPECT_EQ(fresh.PreCreate(1), -4);
    EXPECT_EQ(fresh.PreInsert(-2, -3, true), 0);
    EXPECT_EQ(fresh.PolySet()->Line(0)->First()->X(), 1);
    EXPECT_EQ(fresh.PreDone(), -4);
    EXPECT_EQ(fresh.PolySet()->Line(0)->First()->X(), -2);
    EXPECT_EQ(fresh.GetminY(), -3);
    // Modes 2 and 3 insert before and after the current vertex; 4 starts a
    // new ring.
    TVertex* c = fresh.PolySet()->Line(0)->ItemT(1);
    fresh.SetCurrentVertex(c);
    EXPECT_EQ(fresh.PreCreate(2), -4);
    fresh.PreInsert(7, 7, true);
    EXPECT_EQ(fresh.PreDone(), -4);
    EXPECT_EQ(fresh.PolySet()->Line(0)->ItemT(1)->X(), 7);
    EXPECT_EQ(fresh.PreCreate(3), -4);
    fresh.PreInsert(8, 8, true);
    fresh.PreDone();
    EXPECT_EQ(fresh.PolySet()->Line(0)->ItemT(2)->X(), 8);
    EXPECT_EQ(fresh.PreCreate(4), -4);
    EXPECT_EQ(fresh.CurrentVertex(), nullptr);
    fresh.PreInsert(20, 20, true);
    fresh.PreInsert(21, 20, true);
    EXPECT_EQ(fresh.PreDone(), -4);
    EXPECT_EQ(fresh.PolySet()->Count(), 2);
    EXPECT_EQ(fresh.PreCreate(4), -4);
    EXPECT_EQ(fresh.PreDone(), -1) << "no point placed";
    EXPECT_EQ(fresh.PreCreate(9), 0);
    fresh.PreDone();
    // An item that is not the view's current one is refused.
    EXPECT_EQ(Item.PreCreate(0), -1);
}

TEST(KthmPolygon, ARecordKeepsRingsNumbersAndTheClosedFlagAndADamagedOneIsRefused)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "polygon.qzw";
    {
        TKthmPolygon k;
        k.SetName("Κ 12");
        Ring(k, {V(480000.5, 4200000.25), V(480010, 4200000), V(480010, 4200010)})->First()->KthmIndex = 1000;
        TVertexList* second = Ring(k, {V(1, 1), V(2, 1), V(2, 2)});
        k.SetCurrentVertex(second->First());
        k.ToggleClosedVertexList();
        EXPECT_FALSE(second->Closed);
        auto f = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*f, "Polygon");
        k.SaveToStream(s);
        // A record that claims a billion rings.
        StreamBeginRecord(s);
        StreamWriteAnsiText("x", s);
        const uint8_t closed = 1;
        s.Write(&closed, 1);
        const int32_t rings = 1000000000;
        s.Write(&rings, 4);
        StreamEndRecord(s);
        s.Close();
        f->Close();
    }
    auto f = TKesFile::CreateRead(path);
    TRecordStream s(*f, "Polygon");
    TKthmPolygon k;
    ASSERT_TRUE(k.LoadRecord(s));
    EXPECT_EQ(k.Name(), "Κ 12");
    ASSERT_EQ(k.PolySet()->Count(), 2);
    EXPECT_TRUE(k.PolySet()->Line(1)->Closed) << "a ring's own flag is not stored";
    EXPECT_EQ(k.PolySet()->Line(0)->First()->X(), 480000.5);
    EXPECT_EQ(k.PolySet()->Line(0)->First()->KthmIndex, 1000);
    EXPECT_EQ(k.PolySet()->Line(0)->ItemT(1)->KthmIndex, -1);
    TKthmPolygon damaged;
    EXPECT_FALSE(damaged.LoadRecord(s));
    EXPECT_EQ(damaged.PolySet()->Count(), 0);
}

TEST(KthmPolygon, TheInspectorEditsItsName)
{
    TKthmPolygon k;
    TObjectInspector oi;
    vialtro::testing::RegisterAlone(oi, k);
    auto item = vialtro::testing::Row;
    auto* page = dynamic_cast<TPropertyGroup*>(item(*oi.CurrentMix, TranslateText("Γενικά#Standard#")));
    ASSERT_NE(page, nullptr);
    auto* basic = dynamic_cast<TPropertyGroup*>(item(*page, TranslateText("Βασικά")));
    ASSERT_NE(basic, nullptr);
    auto* name = dynamic_cast<TGeneralProperty*>(item(*basic, TranslateText("Όνομα")));
    ASSERT_NE(name, nullptr);
    name->SetValue(-1, "Ζώνη 3");
    EXPECT_EQ(k.Name(), "Ζώνη 3");
}

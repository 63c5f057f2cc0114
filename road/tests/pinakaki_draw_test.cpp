// The vertex tables in the plan view: a table beside each vertex of a
// calculated road whose view shows its print pages, a two-column table twice
// as wide with its middle line, the end tables three rows high without a
// split; nothing on a road not calculated, with the pages hidden, with the
// tables off in the print options or at a view scale below 0.1.
#include "blank_plan_view.h"
#include "drawing_test_support.h"
#include "document/project.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "geometry/kloth_element.h"
#include "graphics/grx.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "road/road.h"
#include "road/road_draw_pinakakia.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/tests/test_road_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace vialtro;

namespace {

// A plan view on a 200 x 160 pixel surface showing x -100..100, y -80..80,
// a road of three vertices (the middle one with unequal clothoids, so a
// two-column table) with its tables placed and measured, and the view's
// print pages shown; the service is put back after.
struct TTablePlan : public ::testing::Test {
    std::unique_ptr<test_junction::TPlanOnSurface> Plan;
    test_junction::TBlankPlanView* View = nullptr;
    polyra::vcTOffScreen* Off = nullptr;
    std::unique_ptr<TRoad> Road;
    std::function<bool(const TRoad&)> SavedPages = RoadServices().PrintPagesVisible;
    bool PagesShown = true;
    void SetUp() override
    {
        Plan = std::make_unique<test_junction::TPlanOnSurface>();
        View = Plan->View;
        Off = Plan->Off.get();
        View->ViewScaleX = View->ViewScaleY = 1;
        RoadServices().PrintPagesVisible = [this](const TRoad&) { return PagesShown; };
        Road = std::make_unique<TRoad>(&Plan->Project);
        test_road::PlainLineOptions(*Road);
        TRoadPI* a = Road->NewPI();
        a->X = -90, a->Y = -60;
        test_road::ClothoidVertex(*Road, 0, 40, 60, 40);
        TRoadPI* c = Road->NewPI();
        c->X = 90, c->Y = -60;
        Road->Calculate(true);
        static_cast<TKlothElement*>(Road->iPI(1)->Element(2))->A = 55;
        for (auto& m : Road->PinakakiMetrics)
            m = {30, 24, 12, 4, 10, 20};
        Road->PinakakiMetricsReady = true;
        Road->PrintOptions.LineOptions[15].Print = Road->PrintOptions.LetterOptions[3].Print = true;
        const double places[3][2] = {{-60, -40}, {0, -10}, {60, -40}};
        for (int i = 0; i < 3; ++i)
            Road->iPI(i)->Pinakaki = {places[i][0], places[i][1], 0};
    }
    void TearDown() override
    {
        Road.reset();
        RoadServices().PrintPagesVisible = SavedPages;
        Plan.reset();
    }
    // The number of pixels painted.
    int Paint()
    {
        polyra::vcSetContext(Off);
        Off->Surface->Fill(0, 1);
        DrawPinakakia(*Road);
        const std::vector<uint32_t> pixels = polyra::testing::SurfacePixels(*Off->Surface);
        int painted = 0;
        for (uint32_t p : pixels)
            painted += (p & 0xFFFFFF) != 0;
        return painted;
    }
};

TEST_F(TTablePlan, TablesLieBesideTheirVerticesAsTheGoldenAndNotWhereTheyCannotBeSeen)
{
    ASSERT_TRUE(Road->Calculated);
    ASSERT_TRUE(Road->PinakakiIsDouble(1));
    EXPECT_DOUBLE_EQ(Road->PinakakiWidth(1), 2 * Road->PinakakiWidth(0));
    EXPECT_DOUBLE_EQ(Road->PinakakiHeight(0), 12);
    const int painted = Paint();
    EXPECT_GT(painted, 0);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Off->Surface, "road_pinakakia"));
    PagesShown = false;
    EXPECT_EQ(Paint(), 0) << "the print pages hidden";
    PagesShown = true;
    View->ViewScaleX = 0.05;
    EXPECT_EQ(Paint(), 0) << "a view scale below 0.1";
    View->ViewScaleX = 1;
    Road->PrintOptions.LetterOptions[3].Print = false;
    EXPECT_EQ(Paint(), 0) << "the tables off in the print options";
    Road->PrintOptions.LetterOptions[3].Print = true;
    Road->Calculated = false;
    EXPECT_EQ(Paint(), 0) << "a road not calculated";
    Road->Calculated = true;
    // A table turned by 90 degrees stands upright: taller than wide.
    Road->iPI(1)->Pinakaki.Angle = 90;
    Road->iPI(0)->Pinakaki = {200, 200, 0};
    Road->iPI(2)->Pinakaki = {200, 200, 0};
    Paint();
    int minX = 200, maxX = -1, minY = 160, maxY = -1;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if ((Off->Surface->GetPixel(x, y) & 0xFFFFFF) != 0) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    EXPECT_GT(maxY - minY, maxX - minX) << "the turned table";
}

// The pick distance of a hit and of a miss.
bool Hit(TPinakaki& Table, double X, double Y)
{
    TFloatData fd;
    return std::isfinite(Table.DistFromItem(X, Y, fd));
}

TEST_F(TTablePlan, ATableIsPickedOnlyInsideItsTurnedFrameOnACalculatedRoad)
{
    View->MouseClickNearX = View->MouseClickNearY = 6;
    TPinakaki& t = Road->iPI(1)->Pinakaki;  // 60 x 24 about (0, -10)
    ASSERT_DOUBLE_EQ(t.Width(), 60);
    ASSERT_DOUBLE_EQ(t.Height(), 24);
    EXPECT_TRUE(Hit(t, 0, -10));
    EXPECT_TRUE(Hit(t, 29, 1));
    EXPECT_FALSE(Hit(t, 31, -10)) << "beyond the right edge";
    EXPECT_FALSE(Hit(t, 0, 3)) << "above the top";
    t.SetAngle(90);
    EXPECT_FALSE(Hit(t, 29, 1)) << "the turned table stands upright";
    EXPECT_TRUE(Hit(t, 0, 19));
    t.SetAngle(0);
    Road->Calculated = false;
    EXPECT_FALSE(Hit(t, 0, -10)) << "a road not calculated";
    EXPECT_EQ(t.ObjectIdentifier(), "PI table");
    EXPECT_EQ(t.ObjectName(true, {}), "Πίνακες κορυφών");
    EXPECT_EQ(t.ObjectName(false, {}), "Πίνακας κορυφής (" + Road->Name() + ")");
}

TEST_F(TTablePlan, TheHandleOfTheCurrentTableIsPickedBeyondItsTopRightCornerOnly)
{
    View->MouseClickNearX = View->MouseClickNearY = 6;
    TPinakaki& t = Road->iPI(1)->Pinakaki;  // top-right corner (30, 2); handle 10 units
    EXPECT_FALSE(Hit(t, 35, 7)) << "no handle before the table is the current item";
    EXPECT_FALSE(t.SelectItemAt(0, -10)) << "the first click only selects";
    ASSERT_EQ(View->CurrentItem(), &t);
    EXPECT_TRUE(t.GetSelected());
    EXPECT_TRUE(Hit(t, 35, 7));
    EXPECT_EQ(View->CurrentData.Item, 1) << "the pointer over the handle";
    EXPECT_FALSE(Hit(t, 41, 7));
    EXPECT_EQ(View->CurrentData.Item, -1) << "the pointer off the handle";
    EXPECT_FALSE(t.SelectItemAt(35, 7)) << "the part changed to the handle";
    EXPECT_TRUE(t.SelectItemAt(35, 7)) << "a second click on the handle picks it up";
    EXPECT_FALSE(t.SelectItemAt(0, -10));
    EXPECT_EQ(View->CurrentData.Item, -1);
}

// The move (kind 3 by the body) and the turn (by the handle) as the plan
// window runs them: the table changes only when a final point ends it.
TEST_F(TTablePlan, DraggingTheBodyMovesTheTableAndTheHandleTurnsItsCornerToThePoint)
{
    // The first vertex's table is square: 30 wide, three rows of 10.
    for (auto& m : Road->PinakakiMetrics)
        m.RowHeight = 10;
    TPinakaki& t = Road->iPI(0)->Pinakaki;
    ASSERT_DOUBLE_EQ(t.Width(), t.Height());
    struct TCase {
        int Part;
        bool Final;
        double X, Y, Angle;
    } cases[] = {{-1, true, -20, 30, 0}, {1, true, -60, -40, 315}, {1, false, -60, -40, 0}, {-1, false, -60, -40, 0}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "part " << c.Part << " final " << c.Final);
        t = TPinakakiPlace{-60, -40, 0};
        t.SelectItem();
        View->CurrentData.Item = c.Part;
        ASSERT_EQ(t.PreCreate(3), -4);
        // Straight above the centre for the handle, elsewhere for the body.
        const double px = c.Part == 1 ? -60 : -20, py = c.Part == 1 ? 10 : 30;
        t.PreInsert(px - 5, py - 5, false);
        EXPECT_DOUBLE_EQ(t.X, -60) << "nothing changes while dragging";
        if (c.Final) {
            EXPECT_EQ(t.PreInsert(px, py, true), 0);
        }
        EXPECT_EQ(t.PreDone(), c.Final ? -4 : -1);
        EXPECT_NEAR(t.X, c.X, 1e-12);
        EXPECT_NEAR(t.Y, c.Y, 1e-12);
        EXPECT_NEAR(t.Angle, c.Angle, 1e-9);
        EXPECT_FALSE(View->PreviewMode);
        t.DeselectItem();
    }
}

TEST_F(TTablePlan, TheInspectorsCentreAndAngleMoveTheTableAndTheAngleStaysIn0To360)
{
    TPinakaki& t = Road->iPI(1)->Pinakaki;
    TObjectInspector oi;
    oi.DisplayMode = dmShowAll;
    oi.NewMerge();
    oi.NewBlock("table");
    oi.PushOwnerObject(&t);
    t.RegisterProperties(oi);
    oi.PopOwnerObject();
    oi.EndBlock();
    oi.EndMerge();
    const auto group = [](TPropertyGroup& g, const std::string& name) -> TPropertyGroup* {
        const int i = g.FindProperty(name);
        return i < 0 ? nullptr : dynamic_cast<TPropertyGroup*>(g.Properties[static_cast<size_t>(i)]);
    };
    TPropertyGroup* page = group(*oi.CurrentMix, "Γενικά#Standard#");
    ASSERT_NE(page, nullptr);
    TPropertyGroup* place = group(*page, "Θέση");
    ASSERT_NE(place, nullptr);
    int changes = 0;
    Plan->Project.OnChange = [&] { ++changes; };
    struct TCase {
        const char* Row;
        const char* Typed;
        double TPinakaki::*Field;
        double Stored;
    } cases[] = {{"X Κέντρου", "12.5", &TPinakaki::X, 12.5},
                 {"Y Κέντρου", "-7", &TPinakaki::Y, -7},
                 {"Γωνία", "370", &TPinakaki::Angle, 10},
                 {"Γωνία", "-30", &TPinakaki::Angle, 330}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Row);
        const int i = place->FindProperty(c.Row);
        ASSERT_GE(i, 0);
        auto* row = dynamic_cast<TGeneralProperty*>(place->Properties[static_cast<size_t>(i)]);
        ASSERT_NE(row, nullptr);
        const int before = changes;
        row->SetValue(-1, c.Typed);
        EXPECT_DOUBLE_EQ(t.*c.Field, c.Stored);
        EXPECT_GT(changes, before) << "the project is marked changed";
        EXPECT_TRUE(t.GetLimitsInvalidated());
    }
    Plan->Project.OnChange = nullptr;
}

TEST_F(TTablePlan, ASelectedTableShowsItsBlueOutlineAndRotationHandleAsTheGolden)
{
    TPinakaki& t = Road->iPI(1)->Pinakaki;
    t.SetAngle(20);
    t.SelectItem();
    polyra::vcSetContext(Off);
    Off->Surface->Fill(0, 1);
    t.DrawSelected();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Off->Surface, "road_pinakaki_selected"));
    // A clone keeps the place; the vertex's clone clones its table.
    const std::unique_ptr<TCloneable> copy = Road->iPI(1)->CloneObject(nullptr);
    const TPinakaki& c = static_cast<TRoadPI&>(*copy).Pinakaki;
    EXPECT_EQ(c.Owner, copy.get());
    EXPECT_DOUBLE_EQ(c.X, 0);
    EXPECT_DOUBLE_EQ(c.Y, -10);
    EXPECT_DOUBLE_EQ(c.Angle, 20);
}

}  // namespace

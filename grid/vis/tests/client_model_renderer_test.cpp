// The client diagram: where server cards and connectors go, which items the
// server lists show, how rings share their degrees, the texts of times not
// reached, the palette, and what suspension greys.
#include "drawing_test_support.h"
#include "vis_fixtures.h"

#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "grid/vis/client_model_renderer.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing;

TEST(ClientRendererTest, ConnectorsLeaveSideBySideAndTurnHigherTowardTheEnds)
{
    const vcTVector2i origin = Vi(0, 1536);
    const auto one = gridvis::ClientServerCardPlace(1, 0, origin);
    EXPECT_EQ(one.X, -(2112 - 64) / 2 + 1024);
    EXPECT_EQ(one.Connector[0].X, 0);  // ox + round(-0.5 * 64) + 32
    EXPECT_EQ(one.Connector[0].Y, 1536 - 288);
    EXPECT_EQ(one.Connector[1].Y, 1536 - 512);
    EXPECT_EQ(one.Connector[3].Y, 416);
    for (int32_t i = 0; i < 2; ++i) {
        const auto p = gridvis::ClientServerCardPlace(2, i, origin);
        EXPECT_EQ(p.Connector[0].X, i == 0 ? -32 : 32) << i;
        EXPECT_EQ(p.Connector[1].Y, 1536 - 512 + 32) << i;
        EXPECT_EQ(p.Connector[2].X, p.X) << i;
    }
    EXPECT_EQ(gridvis::ClientServerCardPlace(2, 1, origin).X - gridvis::ClientServerCardPlace(2, 0, origin).X, 2112);
}

TEST(ClientRendererTest, CompletedListHoldsTheEightNewestDispatchedListHoldsAll)
{
    TGridMsgClientModel model;
    auto group = std::make_unique<TGridNetGroupDesc>();
    group->Name = "g";
    auto task = std::make_unique<TGridNetTaskDesc>();
    for (int32_t i = 0; i < 30; ++i) {
        auto item = std::make_unique<TGridNetClientItemDesc>();
        item->Id = i;
        item->ServerId = 4;
        item->State = uint8_t(i < 12 ? 3 : 2);
        item->Retired = i < 12 ? (i == 11 ? 5 : i) : -1;  // item 11 retired with item 5
        item->Dispatched = 100 - i;
        task->Items.push_back(std::move(item));
    }
    group->Tasks.push_back(std::move(task));
    model.Groups.push_back(std::move(group));
    const gridvis::TServerItemIndex index = gridvis::IndexItemsByServer(model);
    ASSERT_EQ(index.size(), 1u);
    const gridvis::TServerItems& items = index.at(4);
    ASSERT_EQ(items.Completed.size(), 8u);
    std::vector<int32_t> completed, dispatched;
    for (const auto& e : items.Completed)
        completed.push_back(e.Item->Id);
    for (const auto& e : items.Dispatched)
        dispatched.push_back(e.Item->Id);
    // Newest first; of two retired at the same time the later one first.
    EXPECT_EQ(completed, (std::vector<int32_t>{10, 9, 8, 7, 6, 11, 5, 4}));
    ASSERT_EQ(dispatched.size(), 18u);
    EXPECT_EQ(dispatched.front(), 29);  // the earliest dispatch
    EXPECT_EQ(dispatched.back(), 12);
}

TEST(ClientRendererTest, TinySharesLeaveNoGapInTheRing)
{
    // Of 360 items: server 1 has 2 (2 degrees), server 2 has 100, server 5 has 1.
    const std::vector<TServerEntry> tally{{1, 0, 0, 2}, {2, 0, 0, 100}, {5, 0, 0, 1}};
    const gridvis::TRing ring = gridvis::RingSectors(tally, 360);
    ASSERT_EQ(ring.Sectors.size(), 1u);
    EXPECT_EQ(ring.Sectors[0].ServerId, 2);
    EXPECT_DOUBLE_EQ(ring.Sectors[0].Start, -90);
    EXPECT_DOUBLE_EQ(ring.Sectors[0].End, 10);
    EXPECT_DOUBLE_EQ(ring.Rest, 10);
    // No items completed: only the grey rest.
    const gridvis::TRing empty = gridvis::RingSectors({}, 10);
    EXPECT_TRUE(empty.Sectors.empty());
    EXPECT_DOUBLE_EQ(empty.Rest, -90);
    EXPECT_TRUE(gridvis::RingSectors(tally, 0).Sectors.empty());
}

TEST(ClientRendererTest, TallyKeepsServersInAscendingIdOrder)
{
    TGridNetTaskDesc task;
    for (int32_t id : {7, 2, 7, 0, 2, 2}) {
        auto item = std::make_unique<TGridNetClientItemDesc>();
        item->ServerId = id;
        item->State = 3;
        item->CPUWork = 1;
        task.Items.push_back(std::move(item));
    }
    auto waiting = std::make_unique<TGridNetClientItemDesc>();
    waiting->ServerId = 1;
    waiting->State = 1;
    task.Items.push_back(std::move(waiting));
    const auto tally = gridvis::TallyTask(task);
    ASSERT_EQ(tally.size(), 3u);
    EXPECT_EQ(tally[0].Id, 0);
    EXPECT_EQ(tally[1].Id, 2);
    EXPECT_EQ(tally[1].ItemCount, 3);
    EXPECT_DOUBLE_EQ(tally[1].CPUWork, 3);
    EXPECT_EQ(tally[2].Id, 7);
}

TEST(ClientRendererTest, TimeNotReachedPrintsADash)
{
    EXPECT_EQ(gridvis::TimeText(-1), "-");
    EXPECT_NE(gridvis::TimeText(FixtureDay), "-");
}

TEST(ClientRendererTest, PaletteRunsInEightStepsFromDarkToLightGreen)
{
    const auto& c = gridvis::ServerColors();
    EXPECT_DOUBLE_EQ(c[0].R, 0.25);
    EXPECT_DOUBLE_EQ(c[0].G, 0.5);
    EXPECT_DOUBLE_EQ(c[7].R, 0.5);
    EXPECT_DOUBLE_EQ(c[7].G, 1.0);
    EXPECT_DOUBLE_EQ(c[7].B, 0.0);
    EXPECT_NEAR(c[1].G, 0.5 + 0.5 / 7, 1e-12);
    // Ids beyond the palette wrap.
    EXPECT_DOUBLE_EQ(gridvis::ServerColor(9).G, c[1].G);
    EXPECT_DOUBLE_EQ(gridvis::ServerColor(-1).G, c[7].G);
}

// The client diagram at a fifth of its size, (0, 0) of the diagram at
// (460, 400) of the surface.
class ClientDiagramTest : public TDiagramTest {
protected:
    void SetUp() override { OpenDiagram(920, 1000, 460, 400); }
    static bool Grey(uint32_t p)
    {
        const int32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        return std::abs(r - g) <= 2 && std::abs(g - b) <= 2;
    }
};

TEST_F(ClientDiagramTest, SuspensionGreysExactlyItsOwnParts)
{
    auto model = MakeClientFixture();
    // Server 1 is suspended, server 0 not; group 1 is suspended, group 0 not.
    TGridNetVisContacts contacts;
    RenderClientModel(Vi(0, 0), *model, MakeLogFixture(3), contacts, false);
    const int32_t x0 = gridvis::ClientServerCardPlace(2, 0, Vi(0, 1536)).X;
    const int32_t x1 = gridvis::ClientServerCardPlace(2, 1, Vi(0, 1536)).X;
    // Server cards' title bars at (x - 1248 + 800, -1536 + 16).
    EXPECT_FALSE(Grey(At(x0 - 1248 + 800, -1536 + 16)));
    EXPECT_TRUE(Grey(At(x1 - 1248 + 800, -1536 + 16)));
    EXPECT_NE(At(x1 - 1248 + 800, -1536 + 16), 0xFFFFFFFFu);
    // Group bars at (-1024 + 2000, 768 + 16): the first coloured; the second,
    // below the first group's task rows, grey. The client's identity stays
    // coloured.
    EXPECT_FALSE(Grey(At(-1024 + 2000, 768 + 16)));
    EXPECT_FALSE(Grey(At(320 + 250, -256 + 16)));
    // The connectors up to the cards follow their servers.
    EXPECT_FALSE(Grey(At(x0, -800)));
    EXPECT_TRUE(Grey(At(x1, -800)));
    EXPECT_NE(At(x1, -800), 0xFFFFFFFFu);
    // The down line from the client's row is coloured while the client runs...
    EXPECT_FALSE(Grey(At(0, 500)));
    // ...and grey once it is suspended, as are all groups.
    model->Client.Suspended = true;
    Surface->Fill(0xFFFFFFFFu, 1);
    RenderClientModel(Vi(0, 0), *model, MakeLogFixture(3), contacts, false);
    EXPECT_TRUE(Grey(At(0, 500)));
    EXPECT_TRUE(Grey(At(-1024 + 2000, 768 + 16)));
    EXPECT_FALSE(Grey(At(x0 - 1248 + 800, -1536 + 16)));
    EXPECT_FALSE(Grey(At(320 + 250, -256 + 16)));
}

TEST_F(ClientDiagramTest, ASuspendedGroupGreysItsOwnBarAndTasksOnly)
{
    auto model = MakeClientFixture();
    // Group 0 runs without tasks, so group 1 (suspended) follows at 128.
    model->Groups[0]->Tasks.clear();
    TGridNetVisContacts contacts;
    RenderClientModel(Vi(0, 0), *model, {}, contacts, false);
    EXPECT_FALSE(Grey(At(-1024 + 2000, 768 + 16)));
    EXPECT_TRUE(Grey(At(-1024 + 2000, 768 + 128 + 16)));
    EXPECT_NE(At(-1024 + 2000, 768 + 128 + 16), 0xFFFFFFFFu);
    // Its task's information panel, title bar at 128 + 64 + 64, is grey too.
    EXPECT_TRUE(Grey(At(-1024 + 16 + 200, 768 + 256 + 16)));
    EXPECT_NE(At(-1024 + 16 + 200, 768 + 256 + 16), 0xFFFFFFFFu);
}

TEST_F(ClientDiagramTest, ACardClosesTheContactOfItsBoundAddressOnly)
{
    auto model = MakeClientFixture();
    TGridNetVisContacts contacts(3);
    contacts[0].ServerAddress = {FixtureClientAddress().IP, 1};
    contacts[1].ServerAddress = FixtureClientAddress();
    contacts[2].ServerAddress = FixtureClientAddress();
    RenderClientModel(Vi(100, 3072), *model, {}, contacts, true);
    EXPECT_FALSE(contacts[0].Closed);
    EXPECT_TRUE(contacts[1].Closed);
    EXPECT_FALSE(contacts[2].Closed);  // only the first match
    EXPECT_EQ(contacts[1].ClientPoint.X, 100 + gridvis::ClientServerCardPlace(2, 0, Vi(0, 1536)).X);
    EXPECT_EQ(contacts[1].ClientPoint.Y, 3072 - 1536 - 304);
}

TEST_F(ClientDiagramTest, ClientDiagramMatchesItsGolden)
{
    auto model = MakeClientFixture();
    TGridNetVisContacts contacts;
    RenderClientModel(Vi(0, 0), *model, MakeLogFixture(5), contacts, false);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "grid_vis_client_diagram"));
}

TEST_F(ClientDiagramTest, CompactClientDiagramMatchesItsGolden)
{
    auto model = MakeClientFixture();
    TGridNetVisContacts contacts;
    RenderClientModel(Vi(0, 0), *model, MakeLogFixture(5), contacts, true);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "grid_vis_client_diagram_compact"));
}

}  // namespace
}  // namespace vialtro

// The server diagram: the benchmarking slot, the reddish colour of
// benchmarking items and contexts, and one open contact per client card.
#include "drawing_test_support.h"
#include "vis_fixtures.h"

#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "grid/vis/server_model_renderer.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing;

TEST(ServerRendererTest, WithoutClientsTheBenchmarkingPanelSitsAt896PastMinus1024)
{
    EXPECT_EQ(gridvis::ServerClientSlotX(0, 0), -1024);
    EXPECT_EQ(gridvis::ServerClientSlotX(2, 0), -(3 * 2112 - 64) / 2);
    EXPECT_EQ(gridvis::ServerClientSlotX(2, 2) - gridvis::ServerClientSlotX(2, 1), 2112);
    EXPECT_EQ(gridvis::WorkerCardX(3, 0), -(3 * 1536 - 64) / 2);
    EXPECT_EQ(gridvis::WorkerCardX(1, 0), -736);
}

// The server diagram at a fifth of its size, (0, 0) of the diagram at
// (500, 420) of the surface.
class ServerDiagramTest : public TDiagramTest {
protected:
    void SetUp() override { OpenDiagram(1000, 900, 500, 420); }
};

TEST_F(ServerDiagramTest, EveryClientCardAnnouncesAnOpenContactBelowItsItems)
{
    auto model = MakeServerFixture();
    TGridNetVisContacts contacts;
    RenderServerModel(Vi(-4096, -3072), *model, {}, contacts);
    ASSERT_EQ(contacts.size(), 2u);
    for (size_t j = 0; j < 2; ++j) {
        EXPECT_FALSE(contacts[j].Closed);
        EXPECT_EQ(contacts[j].ServerAddress, model->Clients[j]->Address);
        EXPECT_EQ(contacts[j].ServerPoint.X, -4096 + gridvis::ServerClientSlotX(2, int32_t(j) + 1) + 640);
        EXPECT_EQ(contacts[j].ServerPoint.Y, -3072 + 1280 + 1280);
    }
}

TEST_F(ServerDiagramTest, BenchmarkingItemsAndContextsDrawInTheReddishColour)
{
    TGridMsgServerModel model;
    auto item = std::make_unique<TGridNetServerItemDesc>();
    item->Valid = true;
    item->ClientId = -1;
    model.BenchItems.push_back(std::move(item));
    auto context = std::make_unique<TGridNetServerContextDesc>();
    context->RemoteId = -1;
    model.BenchContexts.push_back(std::move(context));
    TGridNetVisContacts contacts;
    RenderServerModel(Vi(0, 0), model, {}, contacts);
    EXPECT_TRUE(contacts.empty());
    // The panel at x0 + 896 = -128 from y 1280: its item's and context's
    // bands are reddish, and nothing in it is the blue of a client's item.
    int32_t reddish = 0, bluish = 0;
    for (int32_t y = 1280; y < 1900; y += 2) {
        const uint32_t p = At(-128 + 240, y);
        const int32_t r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
        reddish += r > g + 8 && std::abs(g - b) <= 3;
        bluish += b > r + 8;
    }
    EXPECT_GT(reddish, 20);
    EXPECT_EQ(bluish, 0);
}

TEST_F(ServerDiagramTest, ServerDiagramMatchesItsGolden)
{
    auto model = MakeServerFixture();
    TGridNetVisContacts contacts;
    RenderServerModel(Vi(0, 0), *model, MakeLogFixture(4), contacts);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "grid_vis_server_diagram"));
}

}  // namespace
}  // namespace vialtro

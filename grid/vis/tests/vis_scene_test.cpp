// The scene: where the nodes sit, the camera's zoom, rotation and reset,
// the copies taken of the receivers' models, the whole scene against its
// golden, and random valid models drawn without a fault.
#include "drawing_test_support.h"
#include "vis_fixtures.h"

#include "engine/state_setters.h"
#include "engine/viewport.h"
#include "grid/msg_receiver.h"
#include "grid/vis/vis_scene.h"

#include <gtest/gtest.h>

#include <random>

namespace vialtro {
namespace {

using namespace polyra;
using namespace vialtro::testing;

TEST(VisSceneTest, ThreeServersSitAtMinus12288Minus4096And4096)
{
    // Nodes stand 8192 apart and the row is centred on x 0: three of them start at -3 * 8192 / 2 =
    // -12288. The last argument chooses the row, -3072 for servers and 3072 for clients.
    for (int32_t k = 0; k < 3; ++k) {
        const vcTVector2i p = TGridNetVisScene::NodeOrigin(3, k, true);
        EXPECT_EQ(p.X, -12288 + 8192 * k);
        EXPECT_EQ(p.Y, -3072);
    }
    EXPECT_EQ(TGridNetVisScene::NodeOrigin(1, 0, false).Y, 3072);
}

TEST(VisSceneTest, ZoomingInStopsAtScaleTwoAndOutHasNoLimit)
{
    TGridNetVisScene scene;
    // Far more turns than are needed, so the scale is held at exactly 2 and does not creep past
    // it.
    for (int32_t i = 0; i < 20; ++i)
        scene.Wheel(1200, 300, 200, 800, 600);
    EXPECT_DOUBLE_EQ(scene.Camera.Scale, 2);
    for (int32_t i = 0; i < 60; ++i)
        scene.Wheel(-1200, 300, 200, 800, 600);
    // Zooming out may go on without end but has to stay above 0, as a scale of 0 would leave no
    // way back from the screen to the world.
    EXPECT_LT(scene.Camera.Scale, 1e-15);
    EXPECT_GT(scene.Camera.Scale, 0);
}

TEST(VisSceneTest, ThePointUnderTheMouseStaysInPlaceWhileZooming)
{
    TGridNetVisScene scene;
    // A turned and moved camera and a mouse away from the centre make the test cover the whole
    // transform. With the plain camera and the mouse at (400, 300), a zoom that ignored the mouse
    // would pass as well.
    scene.Camera.Rotation = 0.7;
    scene.Camera.Position = gridvis::V2(100, -40);
    const vcTVector2 before = scene.ScreenToWorld(123, 456, 800, 600);
    scene.Wheel(240, 123, 456, 800, 600);
    const vcTVector2 after = scene.ScreenToWorld(123, 456, 800, 600);
    EXPECT_NEAR(before.X, after.X, 1e-9);
    EXPECT_NEAR(before.Y, after.Y, 1e-9);
    // A wheel turn of 240 takes the scale from 1 to 1.24.
    EXPECT_DOUBLE_EQ(scene.Camera.Scale, 1.24);
}

TEST(VisSceneTest, F4RestoresTheCameraButNotCompactAndCTogglesCompact)
{
    TGridNetVisScene scene;
    // KeyDown returns true for a key the scene handles. Compact is switched on before the reset so
    // that its survival can be seen at the end.
    EXPECT_TRUE(scene.KeyDown(TGridNetVisScene::KeyCompact));
    EXPECT_TRUE(scene.Compact);
    scene.Camera.Position = gridvis::V2(5, 6);
    scene.Camera.Rotation = 1;
    scene.Camera.Scale = 0.3;
    EXPECT_TRUE(scene.KeyDown(TGridNetVisScene::KeyHome));
    EXPECT_EQ(scene.Camera.Position.X, 0);
    EXPECT_EQ(scene.Camera.Position.Y, 0);
    EXPECT_EQ(scene.Camera.Rotation, 0);
    EXPECT_EQ(scene.Camera.Scale, 1);
    EXPECT_TRUE(scene.Compact);
    // A key the scene has no use for returns false.
    EXPECT_FALSE(scene.KeyDown(65));
}

TEST(VisSceneTest, ReleasingTheRightButtonAndMovingWithoutButtonsEndsTheRotation)
{
    TGridNetVisScene scene;
    // The press is 100 to the right of the centre (400, 300), and the move below goes to 100 under
    // it. As y grows downwards, that is a turn from 0 to a quarter, pi / 2.
    scene.MouseDown(TVisMouseButton::mbRight, 500, 300, 800, 600);
    EXPECT_EQ(scene.Camera.Action.Tag, TCameraActionTag::caRotate);
    TVisMouseButtons right;
    right.Right = true;
    // A quarter turn about the centre.
    EXPECT_TRUE(scene.MouseMove(right, 400, 400, 800, 600));
    EXPECT_NEAR(scene.Camera.Rotation, 3.14159265358979 / 2, 1e-12);
    // Releasing the right button leaves the action as it is; the next move without buttons ends
    // it.
    scene.MouseUp(TVisMouseButton::mbRight);
    EXPECT_EQ(scene.Camera.Action.Tag, TCameraActionTag::caRotate);
    // From (300, 300) a rotation still under way would turn on to a half turn. The move returns
    // false and the angle stays at a quarter.
    EXPECT_FALSE(scene.MouseMove({}, 300, 300, 800, 600));
    EXPECT_EQ(scene.Camera.Action.Tag, TCameraActionTag::caNone);
    EXPECT_NEAR(scene.Camera.Rotation, 3.14159265358979 / 2, 1e-12);
}

TEST(VisSceneTest, MiddleButtonPansTheGrabbedPointAlongWithTheMouse)
{
    TGridNetVisScene scene;
    // At scale 0.5 a move of 80 pixels is 160 world units, so a pan that forgot the scale would
    // lose the grabbed point.
    scene.Camera.Scale = 0.5;
    const vcTVector2 grabbed = scene.ScreenToWorld(100, 100, 800, 600);
    scene.MouseDown(TVisMouseButton::mbMiddle, 100, 100, 800, 600);
    TVisMouseButtons middle;
    middle.Middle = true;
    scene.MouseMove(middle, 180, 60, 800, 600);
    const vcTVector2 now = scene.ScreenToWorld(180, 60, 800, 600);
    EXPECT_NEAR(now.X, grabbed.X, 1e-9);
    EXPECT_NEAR(now.Y, grabbed.Y, 1e-9);
    scene.MouseUp(TVisMouseButton::mbMiddle);
    // Unlike the right button, the middle one ends its action at the release, without waiting for
    // a move.
    EXPECT_EQ(scene.Camera.Action.Tag, TCameraActionTag::caNone);
}

TEST(VisSceneTest, ModelIsCopiedOnceAFrameAndOnlyWhenItChanged)
{
    TGridNetVisScene scene;
    // A receiver made with 0 holds a client model and one made with 1 a server model. The casts in
    // these tests rely on that, as they check nothing themselves.
    TGridNetMsgReceiver receiver(0);
    static_cast<TGridMsgClientModel&>(receiver.Model()).Client.Name = "first";
    scene.NewEntry(&receiver);
    // Refresh returns how many models it copied: one for the new entry, then none while nothing is
    // reported as changed.
    EXPECT_EQ(scene.Refresh(), 1);
    EXPECT_EQ(static_cast<TGridMsgClientModel&>(*scene.GetEntry(&receiver)->Model).Client.Name, "first");
    EXPECT_EQ(scene.Refresh(), 0);
    static_cast<TGridMsgClientModel&>(receiver.Model()).Client.Name = "second";
    // UpdateEntry only marks the entry, so fifty calls between two frames cost a single copy, and
    // that copy has the newest name.
    for (int32_t i = 0; i < 50; ++i)
        scene.UpdateEntry(&receiver);
    EXPECT_EQ(scene.Refresh(), 1);
    EXPECT_EQ(static_cast<TGridMsgClientModel&>(*scene.GetEntry(&receiver)->Model).Client.Name, "second");
    // Entries: a receiver without one changes nothing.
    TGridNetMsgReceiver other(1);
    // For a receiver without an entry the index is the number of entries, here 1, and not -1. A
    // caller has to compare it with the size before using it.
    EXPECT_EQ(scene.GetEntryIndex(&other), 1);
    scene.DeleteEntry(&other);
    EXPECT_EQ(scene.Entries.size(), 1u);
    scene.DeleteEntry(&receiver);
    EXPECT_TRUE(scene.Entries.empty());
}

class VisSceneDrawingTest : public polyra::testing::TDrawingTest {
protected:
    void SetUp() override
    {
        // Black, so that a surface the scene did not clear can be told from its grey background.
        Open(800, 600, 0xFF000000u);
        // Glyphs pinned, as in the engine's own golden sheets.
        vcSetTextFont("DejaVu Sans");
        vcSetTransformation(true);
    }
    // Members are built before SetUp runs, so the font is selected in the fresh glyph manager and
    // not in the program's.
    TPinnedClock Clock;
    TFreshGlyphs Glyphs;
};

TEST_F(VisSceneDrawingTest, EmptySceneIsTheClearedBackgroundOnly)
{
    TGridNetVisScene scene;
    scene.RenderScene(800, 600, {0.5, 0.5, 0.5});
    // No pixel differs from the middle one, so the surface has a single colour, and the next line
    // shows that it is no longer the black it was opened with.
    EXPECT_EQ(CountOther(Pixel(400, 300)), 0);
    EXPECT_NE(Pixel(400, 300), 0xFF000000u);
}

TEST_F(VisSceneDrawingTest, SceneOfAServerAndAClientWithTheirContactMatchesItsGolden)
{
    TGridNetVisScene scene;
    TGridNetMsgReceiver server(1), client(0);
    static_cast<TGridMsgServerModel&>(server.Model()).CopyFrom(*MakeServerFixture());
    static_cast<TGridMsgClientModel&>(client.Model()).CopyFrom(*MakeClientFixture());
    // The client is entered before the server, so the contacts must come out right whichever of
    // the two was added first.
    scene.NewEntry(&client);
    scene.NewEntry(&server);
    // At 0.05 the surface shows 16000 by 12000 world units, enough to take in the origins of both
    // nodes at y -3072 and 3072.
    scene.Camera.Scale = 0.05;
    scene.RenderScene(800, 600, {0.8, 0.8, 0.8});
    // The two contacts come from the server's two client cards. The first closes because its
    // address is also the bound address of the client's first server; the second finds no such
    // server.
    ASSERT_EQ(scene.Contacts.size(), 2u);
    EXPECT_TRUE(scene.Contacts[0].Closed);
    EXPECT_FALSE(scene.Contacts[1].Closed);
    EXPECT_TRUE(polyra::testing::MatchesGolden(*Surface, "grid_vis_scene"));
}

// Random valid models: empty names, counts 0, times -1, odd states and ids,
// up to 10 000 items.
TEST_F(VisSceneDrawingTest, RandomValidModelsDrawWithoutAFault)
{
    // The fixed seed brings a failing round back on the next run. One more call of pick shifts the
    // numbers of all that follow, and so changes the later models.
    std::mt19937 random(151);
    // Gives 0 to n - 1, so n must be at least 1; where the bound may be 0, the calls below add 1
    // to it.
    const auto pick = [&](int32_t n) { return int32_t(random() % uint32_t(n)); };
    // About one time in three is -1, the mark for a time that has not come.
    const auto time = [&] { return pick(3) == 0 ? -1.0 : FixtureDay + pick(1000) / 86400.0; };
    for (int32_t round = 0; round < 12; ++round) {
        TGridNetVisScene scene;
        scene.Compact = round % 2 == 1;
        TGridNetMsgReceiver server(1), client(0);
        auto& c = static_cast<TGridMsgClientModel&>(client.Model());
        auto& s = static_cast<TGridMsgServerModel&>(server.Model());
        c.Client.Suspended = pick(2);
        for (int32_t i = pick(12); i > 0; --i) {
            auto d = std::make_unique<TGridNetClientServerDesc>();
            // Ids run from -2 to 17 and may repeat, so the drawing cannot use them as positions in
            // a list.
            d->Id = pick(20) - 2;
            d->Workers = pick(3) == 0 ? 0 : pick(300);
            d->LastTransaction = time();
            d->Suspended = pick(2);
            // A log gets 0 to 299 samples at random ticks in no order, so empty logs, single
            // samples and times running backwards all occur. About a third of the values are 0.
            for (auto& log : d->Logs)
                for (int32_t k = pick(300); k > 0; --k)
                    log.AddAt(FixtureNow - pick(200000), pick(3) == 0 ? 0 : pick(100000) / 7.0);
            c.Servers.push_back(std::move(d));
        }
        // The last round gives each task the full 10000 items; in the others a task has between 0
        // and the budget.
        const int32_t itemBudget = round == 11 ? 10000 : pick(400);
        for (int32_t g = pick(4); g > 0; --g) {
            auto group = std::make_unique<TGridNetGroupDesc>();
            group->State = uint8_t(pick(6));
            group->Created = time();
            // The added 1 makes sure that a group in the last round has at least one task to carry
            // the large item count.
            for (int32_t t = pick(4) + (round == 11); t > 0; --t) {
                auto task = std::make_unique<TGridNetTaskDesc>();
                task->State = uint8_t(pick(6));
                task->Created = time();
                task->Retired = time();
                const int32_t items = round == 11 ? itemBudget : pick(itemBudget + 1);
                for (int32_t i = 0; i < items; ++i) {
                    auto item = std::make_unique<TGridNetClientItemDesc>();
                    item->State = uint8_t(pick(6));
                    // -1 to 10, often an id that no server in the model has.
                    item->ServerId = pick(12) - 1;
                    item->Dispatched = time();
                    item->Retired = time();
                    task->Items.push_back(std::move(item));
                }
                // The completed count is drawn apart from the items' states, and the total may be
                // 0 while it is not, so a share of completed items must not divide by the total
                // unchecked.
                task->ItemCountCompleted = pick(3) == 0 ? 0 : pick(items + 1);
                task->ItemCountTotal = pick(4) == 0 ? 0 : items;
                // Up to three ids from 0 to 8, which may repeat or name no server at all.
                for (int32_t k = pick(4); k > 0; --k)
                    task->BoundServers.push_back(pick(9));
                for (auto& log : task->Logs)
                    for (int32_t k = pick(100); k > 0; --k)
                        log.AddAt(FixtureNow - pick(100000), pick(1000) / 3.0);
                group->Tasks.push_back(std::move(task));
            }
            c.Groups.push_back(std::move(group));
        }
        for (int32_t w = pick(5); w > 0; --w) {
            auto worker = std::make_unique<TGridNetServerWorkerDesc>();
            worker->State = uint8_t(pick(6));
            worker->Item.Valid = pick(2);
            worker->Item.State = uint8_t(pick(4));
            // -1, 0 or 1, so an item may have no worker, or one other than the worker that holds
            // it.
            worker->Item.WorkerId = pick(3) - 1;
            s.Workers.push_back(std::move(worker));
        }
        for (int32_t k = pick(5); k > 0; --k) {
            auto cl = std::make_unique<TGridNetServerClientDesc>();
            cl->State = uint8_t(pick(5));
            for (int32_t i = pick(10); i > 0; --i)
                cl->Items.push_back(std::make_unique<TGridNetServerItemDesc>());
            s.Clients.push_back(std::move(cl));
        }
        for (int32_t k = pick(4); k > 0; --k) {
            auto svc = std::make_unique<TGridNetServiceDesc>();
            // Protocol 2 is neither of the two the fixtures use, and connections are added
            // whatever the protocol is.
            svc->Protocol = pick(3);
            svc->Running = pick(2);
            for (int32_t i = pick(20); i > 0; --i)
                svc->Connections.push_back(std::make_unique<TGridNetConnectionDesc>());
            s.Services.push_back(std::move(svc));
        }
        scene.NewEntry(&server);
        scene.NewEntry(&client);
        // The scale lies between 0.02 and 1.01 and so is never 0. The rotation is a whole number
        // of radians from 0 to 6, nearly the full circle.
        scene.Camera.Scale = 0.02 + pick(100) / 100.0;
        scene.Camera.Rotation = pick(7);
        scene.RenderScene(800, 600, {1, 1, 1});
        // Drawing has to pop each state it pushed, whatever the model holds. An entry left on the
        // stack would be carried into the next round.
        EXPECT_EQ(vcGlobalStateStackDepth(), 0) << round;
    }
}

}  // namespace
}  // namespace vialtro

/*
 * Builds the client and server models the drawing tests render, and holds still what else would
 * change a picture: the clock and the glyph cache. Both models are put together from the same
 * helpers for services, sessions and logs, with times counted from FixtureDay and FixtureNow, so
 * two calls give equal contents. The client's first server and the server's first client share one
 * address, which lets a scene join them by a contact. The clock and glyph classes swap
 * program-wide state in their constructors and put it back in their destructors, so they must
 * outlive the drawing. A changed number here changes the golden pictures.
 */
#include "vis_fixtures.h"

#include "engine/application.h"
#include "engine/current_state.h"
#include "engine/font_manager.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "grid/net.h"

namespace vialtro::testing {

namespace {

// Handed over as a plain function pointer, so it can hold no state. Logs are filled relative to
// the same constant, which keeps the age of their samples equal in each run.
int32_t PinnedTick() { return FixtureNow; }

// Grid times and durations count in days, so 43200 seconds become 0.5.
double Seconds(double s) { return s / 86400.0; }

// Fills a log with scattered but repeatable values above 0 and up to scale. As 37 and 23 have no
// common factor, i * 37 % 23 takes each value from 0 to 22 once in 23 samples. With scale 20,
// sample 1 gives 37 % 23 = 14 and so 20 * 15 / 23, about 13.04.
void FillLog(TGridNetLogReal& log, int32_t count, double scale, bool timed)
{
    for (int32_t i = 0; i < count; ++i) {
        const double v = scale * (1 + (i * 37 % 23)) / 23.0;
        // Samples go in oldest first, 1000 ticks apart, and the newest is 1000 ticks before
        // FixtureNow. Timed logs take the value as seconds and store it in days.
        log.AddAt(FixtureNow - (count - i) * 1000, timed ? Seconds(v) : v);
    }
}

// The rows become connections for protocol 0 and datagrams for any other, so a service fills just
// one of its two lists. With rows 0 both stay empty.
std::unique_ptr<TGridNetServiceDesc> Service(const std::string& name, int32_t protocol, bool running,
                                             uint16_t port, int32_t rows)
{
    auto s = std::make_unique<TGridNetServiceDesc>();
    s->Name = name;
    s->Protocol = protocol;
    s->Running = running;
    s->Port = port;
    for (int32_t i = 0; i < rows; ++i) {
        if (protocol == 0) {
            auto c = std::make_unique<TGridNetConnectionDesc>();
            c->Peer = {MakeIP(192, 168, 1, 20 + i), uint16_t(50000 + i)};
            // Steps of 61 seconds change both the minutes and the seconds from row to row: row 1
            // starts 1:01 after FixtureDay and was last active at 1:31.
            c->TimeEst = FixtureDay + Seconds(i * 61);
            c->TimeLast = FixtureDay + Seconds(i * 61 + 30);
            c->BytesSent = 1000 * (i + 1);
            c->BytesReceived = 4000 * (i + 1);
            s->Connections.push_back(std::move(c));
        } else {
            auto d = std::make_unique<TGridNetDatagramDesc>();
            d->Time = FixtureDay + Seconds(i * 5);
            // The ids repeat after four rows, and the directions alternate starting with an
            // incoming datagram.
            d->Id = TGridNetDatagramId(i % 4);
            d->Incoming = i % 2 == 0;
            d->Address = {MakeIP(192, 168, 1, 255), 6001};
            d->Size = 64;
            d->Text = "Discovery " + std::to_string(i);
            s->Datagrams.push_back(std::move(d));
        }
    }
    return s;
}

// Gives both kinds of model the same two sessions: a local one, logged in and with three queries,
// and a remote one with a peer address and no queries, so that a filled and an empty session panel
// are both drawn.
void AddSessions(TGridMsgModel& m)
{
    auto local = std::make_unique<TGridNetSessionDesc>();
    local->Id = 0;
    local->LoggedIn = true;
    local->UserName = "admin";
    for (int32_t i = 0; i < 3; ++i) {
        auto q = std::make_unique<TGridNetSessionQueryDesc>();
        q->Time = FixtureDay + Seconds(i * 7);
        q->Strings = {"task list " + std::to_string(i)};
        local->Queries.push_back(std::move(q));
    }
    m.Sessions.push_back(std::move(local));
    auto remote = std::make_unique<TGridNetSessionDesc>();
    remote->Id = 1;
    remote->Remote = true;
    remote->Peer = {MakeIP(10, 0, 0, 7), 40123};
    m.Sessions.push_back(std::move(remote));
}

}  // namespace

polyra::vcTVector2i Vi(int32_t x, int32_t y)
{
    polyra::vcTVector2i v{};
    v.X = x;
    v.Y = y;
    return v;
}

// Used as the bound address of the client's server 0 and as the address of the server's client 0.
// The two must stay equal, or the contact between the diagrams would no longer close.
TNetAddress FixtureClientAddress() { return {MakeIP(192, 168, 1, 10), 41000}; }

std::unique_ptr<TGridMsgClientModel> MakeClientFixture()
{
    auto m = std::make_unique<TGridMsgClientModel>();
    m->Services.push_back(Service("main", 0, true, 80, 2));
    m->Services.push_back(Service("discovery", 1, true, 6000, 3));
    // Stopped and without connections, which is the case where the service panel is left out of
    // the diagram.
    m->Services.push_back(Service("visualizer", 0, false, 85, 0));
    AddSessions(*m);
    m->Client.Name = "Client 3";
    // 3725 seconds are 1 h 2 min 5 s, so each part of a printed duration differs.
    m->Client.ServiceTime = Seconds(3725);
    m->Client.CPUTime = Seconds(1800.5);
    m->Client.CPUWork = 1234.5;
    FillLog(m->Client.Logs, 50, 20, true);
    for (int32_t i = 0; i < 2; ++i) {
        auto s = std::make_unique<TGridNetClientServerDesc>();
        s->Id = i;
        s->Name = "Server " + std::to_string(i + 1);
        s->Suspended = i == 1;
        // The second server's address is that of no client in the server fixture, so it finds no
        // partner there.
        s->Bound = i == 0 ? FixtureClientAddress() : TNetAddress{MakeIP(192, 168, 1, 11), 41001};
        s->Workers = 2 + i;
        s->Performance = 10 + i;
        s->ServiceTime = Seconds(600 + i * 60);
        s->ItemCount = 5 + i;
        s->CPUTime = Seconds(300 + i * 30);
        s->CPUWork = 50 + i;
        s->BytesSent = 20000;
        s->BytesReceived = 3 << 20;
        // -1 stands for a time that has not come, here a server without a transaction. The same
        // value is used below for dispatch and retirement.
        s->LastTransaction = i == 0 ? FixtureDay + Seconds(100) : -1;
        // The logs get 30, 40 and 50 samples. The first two hold times and the third plain
        // numbers, the same split as in the logs of tasks and of the server's clients.
        for (int32_t k = 0; k < 3; ++k)
            FillLog(s->Logs[k], 30 + 10 * k, 5 + k, k < 2);
        m->Servers.push_back(std::move(s));
    }
    for (int32_t g = 0; g < 2; ++g) {
        auto group = std::make_unique<TGridNetGroupDesc>();
        group->Id = g;
        group->Name = g == 0 ? "videos" : "stills";
        group->State = g == 0 ? 1 : 0;
        group->Created = FixtureDay;
        group->LastDispatched = g == 0 ? FixtureDay + Seconds(90) : -1;
        group->LastRetired = -1;
        group->CPUTime = Seconds(200);
        group->CPUWork = 20;
        // Group 0 gets two tasks and group 1 one.
        for (int32_t t = 0; t < 2 - g; ++t) {
            auto task = std::make_unique<TGridNetTaskDesc>();
            task->Id = t;
            task->GroupId = g;
            task->State = 1;
            task->Priority = 1.5;
            task->Created = FixtureDay;
            task->Retired = -1;
            task->LastDispatched = FixtureDay + Seconds(80);
            task->LastRetired = FixtureDay + Seconds(70);
            // These are the ids of the two servers built above, and the items' ServerId below
            // keeps to the same two.
            task->BoundServers = {0, 1};
            const int32_t items = 20 + 10 * t;
            for (int32_t i = 0; i < items; ++i) {
                auto item = std::make_unique<TGridNetClientItemDesc>();
                item->Id = i;
                item->TaskId = t;
                item->GroupId = g;
                // Items 0 to 11 have state 3 and 12 to 15 state 2, and from 16 on even ones have 0
                // and odd ones 1. Both task sizes, 20 and 30, therefore show all four states.
                item->State = uint8_t(i < 12 ? 3 : i < 16 ? 2 : i % 2);
                item->ServerId = i % 3 == 0 ? 1 : 0;
                item->WorkerId = i % 2;
                item->Created = FixtureDay;
                item->Dispatched = FixtureDay + Seconds(i);
                // Only items in state 3 have a retirement time and CPU figures. Item 4 is
                // dispatched at 4 s and retired at 14 s.
                item->Retired = item->State == 3 ? FixtureDay + Seconds(10 + i) : -1;
                item->CPUTime = item->State == 3 ? Seconds(12 + i) : 0;
                item->CPUWork = item->State == 3 ? 1.5 + i : 0;
                // The task's totals are summed from its items so that the two agree: twelve
                // completed items add 210 s of CPU time and 84 of work. This has to come before
                // the item is moved into the task, as the pointer is null afterwards.
                if (item->State == 3) {
                    task->CPUTime += item->CPUTime;
                    task->CPUWork += item->CPUWork;
                    ++task->ItemCountCompleted;
                }
                task->Items.push_back(std::move(item));
            }
            task->ItemCountTotal = items;
            for (int32_t k = 0; k < 3; ++k)
                FillLog(task->Logs[k], 40, 3 + k, k < 2);
            group->Tasks.push_back(std::move(task));
        }
        m->Groups.push_back(std::move(group));
    }
    return m;
}

// Builds the server's side of the same small grid. Its clients are numbered 0 and 1 but named
// Client 3 and Client 4, and the first matches the client fixture in both name and address.
std::unique_ptr<TGridMsgServerModel> MakeServerFixture()
{
    auto m = std::make_unique<TGridMsgServerModel>();
    m->Services.push_back(Service("main", 0, true, 7001, 2));
    m->Services.push_back(Service("discovery", 1, true, 6001, 2));
    AddSessions(*m);
    m->Server.Name = "Server 1";
    m->Server.Performance = 12.5;
    m->Server.ServiceTime = Seconds(7200);
    m->Server.CPUTime = Seconds(3000);
    m->Server.CPUWork = 321;
    FillLog(m->Server.Logs, 60, 30, true);
    for (int32_t w = 0; w < 3; ++w) {
        auto worker = std::make_unique<TGridNetServerWorkerDesc>();
        worker->Id = w;
        worker->State = uint8_t(w == 2 ? 0 : 1);
        worker->TimeStarted = FixtureDay;
        worker->CPUTime = Seconds(100 * (w + 1));
        worker->CPUWork = 10.25 * (w + 1);
        worker->ItemsProcessed = 4 * w;
        // Only worker 0 is given an item, so the diagram shows a worker card with an item and a
        // context beside two without.
        if (w == 0) {
            worker->Item.Valid = true;
            worker->Item.Id = 17;
            worker->Item.ClientId = 0;
            worker->Item.RemoteId = 5;
            worker->Item.RemoteTaskId = 0;
            worker->Item.RemoteGroupId = 0;
            worker->Item.WorkerId = 0;
            worker->Item.State = 2;
            worker->Item.Created = FixtureDay;
            worker->Item.Dispatched = FixtureDay + Seconds(3);
            auto context = std::make_unique<TGridNetServerContextDesc>();
            context->Id = 2;
            context->RemoteId = 1;
            context->ClassId = 7;
            worker->Item.Contexts.push_back(std::move(context));
        }
        FillLog(worker->Logs[0], 25, 4, true);
        FillLog(worker->Logs[1], 25, 8, false);
        m->Workers.push_back(std::move(worker));
    }
    for (int32_t c = 0; c < 2; ++c) {
        auto client = std::make_unique<TGridNetServerClientDesc>();
        client->Id = c;
        client->Name = "Client " + std::to_string(3 + c);
        // The second client's address belongs to nothing in the client fixture, so its contact
        // stays open when both diagrams are drawn in one scene.
        client->Address = c == 0 ? FixtureClientAddress() : TNetAddress{MakeIP(192, 168, 1, 12), 42000};
        client->State = uint8_t(c == 0 ? 1 : 0);
        client->Priority = 1;
        client->TimeEst = FixtureDay;
        client->TimeLast = FixtureDay + Seconds(50);
        client->ItemsReceived = 9;
        client->ItemsCompleted = 6;
        client->ItemsSent = 6;
        client->ContextsReceived = 2;
        for (int32_t i = 0; i < 2; ++i) {
            auto item = std::make_unique<TGridNetServerItemDesc>();
            item->Valid = true;
            // Both clients get items 20 and 21, so an item is told apart by its ClientId together
            // with its id.
            item->Id = 20 + i;
            item->ClientId = c;
            item->RemoteId = i;
            item->RemoteTaskId = 1;
            item->RemoteGroupId = 0;
            item->State = uint8_t(i == 0 ? 2 : 1);
            // The item in state 2 runs on worker 1. The one in state 1 has no worker yet, which -1
            // says.
            item->WorkerId = i == 0 ? 1 : -1;
            item->Created = FixtureDay;
            client->Items.push_back(std::move(item));
        }
        auto context = std::make_unique<TGridNetServerContextDesc>();
        context->Id = 3;
        context->RemoteId = 0;
        context->ClassId = 7;
        client->Contexts.push_back(std::move(context));
        for (int32_t k = 0; k < 3; ++k)
            FillLog(client->Logs[k], 20, 2 + k, k < 2);
        m->Clients.push_back(std::move(client));
    }
    auto bench = std::make_unique<TGridNetServerItemDesc>();
    bench->Valid = true;
    bench->Id = 1;
    // A ClientId of -1 marks a benchmarking item, and a RemoteId of -1 does the same for the
    // context below. The renderer draws these two in their own colour and not as a client's.
    bench->ClientId = -1;
    bench->State = 3;
    bench->Created = FixtureDay;
    bench->Retired = FixtureDay + Seconds(2);
    m->BenchItems.push_back(std::move(bench));
    auto benchContext = std::make_unique<TGridNetServerContextDesc>();
    benchContext->Id = 1;
    benchContext->RemoteId = -1;
    benchContext->ClassId = 3;
    m->BenchContexts.push_back(std::move(benchContext));
    return m;
}

// Lines are one second apart and numbered from 0; a count of 0 gives an empty log.
TGridNetVisLog MakeLogFixture(int32_t lines)
{
    TGridNetVisLog log;
    for (int32_t i = 0; i < lines; ++i)
        log.push_back({FixtureDay + Seconds(i), "Event " + std::to_string(i)});
    return log;
}

TFreshGlyphs::TFreshGlyphs()
{
    polyra::vcTApplication& app = polyra::vcGetApplication();
    // The old manager must be taken out first, since the new one is built on its texture manager,
    // or on none if there was no manager.
    FPrevious = std::move(app.FontManager);
    app.FontManager = std::make_unique<polyra::vcTFontManager>(FPrevious ? FPrevious->TextureManager : nullptr);
    if (FPrevious)
        app.FontManager->CharacterCache->SetCapacity(8388608, 65536);
    // Without this the next text could go on with a font selected in the manager just taken away.
    polyra::vcCurrentState.TextChanged = true;
}

TFreshGlyphs::~TFreshGlyphs()
{
    // The move destroys the fresh manager with its glyphs and puts the kept one back, or leaves
    // none if there was none before.
    polyra::vcGetApplication().FontManager = std::move(FPrevious);
    // The next text selects its font in the program's manager again.
    polyra::vcCurrentState.TextChanged = true;
}

// Setting a source returns the one it replaces, which is kept for the destructor. Nested clocks
// must therefore end in the reverse order of their start, as locals and members do.
TPinnedClock::TPinnedClock() : FPrevious(gridvis::SetVisTickSource(&PinnedTick)) {}
TPinnedClock::~TPinnedClock() { gridvis::SetVisTickSource(FPrevious); }

// Sets up a surface on which diagram point (x, y) lands at the origin plus a fifth of (x, y), with
// y growing downwards. The clock and the glyph cache are already pinned, being members built
// before a test's SetUp runs.
void TDiagramTest::OpenDiagram(int32_t width, int32_t height, int32_t originX, int32_t originY)
{
    Open(width, height, 0xFFFFFFFFu);
    using namespace polyra;
    vcSetTextFont("DejaVu Sans");
    vcSetTransformation(true);
    vcSetWindow(0, width, height, 0);
    // The move has to come before the scaling. The other way round the origin would shrink too,
    // and 500 would end up at 100.
    vcTranslate(originX, originY);
    vcScale(0.2, 0.2);
    FOriginX = originX;
    FOriginY = originY;
}

uint32_t TDiagramTest::At(double x, double y) const
{
    // Repeats the mapping of OpenDiagram, so the factor 0.2 must be the same in both. With the
    // origin at (500, 420), point (112, 1280) gives 522.4 and 676, cut to pixel (522, 676).
    return Pixel(int32_t(FOriginX + x * 0.2), int32_t(FOriginY + y * 0.2));
}

}  // namespace vialtro::testing

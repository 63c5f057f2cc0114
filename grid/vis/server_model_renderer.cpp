/*
 * Draws one server's state about a local origin, from top to bottom: the worker cards, the node's
 * own panels, then the benchmarking column beside the client cards. RenderServerModel places each
 * row with At and tells the two outer rows where the node lies in their own coordinates, which is
 * what their connectors are laid out from. Within a column a running cursor is passed from panel
 * to panel, so the order of calls is the order down the page. The item and context routines serve
 * worker cards, benchmarking and client cards alike, so a change to them shows in all three. The
 * model is only read; contacts are appended to the caller's list.
 */
#include "grid/vis/server_model_renderer.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "grid/net.h"
#include "grid/server.h"
#include "grid/server_visualiser.h"
#include "grid/utils.h"
#include "grid/vis/client_model_renderer.h"
#include "grid/vis/vis_charts.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;
using namespace gridvis;

namespace {

constexpr vcTColor3 ClientColor{0.25, 0.5, 0.0};
constexpr vcTColor3 BenchColor{0.5, 0.5, 0.25};
// Items and contexts take the first of these two colours when their id test yields -1, as for
// benchmarking, and the second when they belong to a client.
constexpr vcTColor3 BenchItemColor{0.5, 0.25, 0.25};
constexpr vcTColor3 RemoteItemColor{0.25, 0.25, 0.5};


const char* WorkerStateName(uint8_t state)
{
    // The raw byte is checked before the cast, so a value of 4 or more prints as "Unknown" and is
    // not turned into an enumerator.
    return state < 4 ? GridServerWorkerStateName(static_cast<TGridServerWorkerState>(state)) : "Unknown";
}

const char* ClientStateName(uint8_t state)
{
    // Indexed by the state byte, so the order is fixed: 0 is the state that greys a client's card
    // and connector. A fourth name also needs the bound below raised.
    static const char* const names[] = {"Suspended", "Running", "Disconnected"};
    return state < 3 ? names[state] : "Unknown";
}

void RenderServerIdentity(const TGridMsgServerModel& model)
{
    TStateGuard guard;
    int32_t c = 0;
    DrawTitleBar(c, 256, IdentityColor, "Identity");
    DrawSubtitleBar(c, 256, IdentityColor, "Capacity");
    DrawPanelBackground(c, 256, 64, IdentityColor);
    DrawWorkersLine(c, 32, int32_t(model.Workers.size()));
    // The figure is for the whole server, the per-worker performance times the worker count: 8
    // workers at 2.5 print 20.0, and no workers print 0.0.
    DrawLabelValue(c, 32, 16, 128, "Performance",
                   NetFormat("%.1f", double(model.Workers.size()) * model.Server.Performance));
    DrawLinesPanel(c, IdentityColor, "Load", 32, 32, {{"Clients", IntText(int64_t(model.Clients.size()))}});
    DrawLinesPanel(c, IdentityColor, "Statistics", 128, 32,
                   {{"Service time", FormatDuration(model.Server.ServiceTime)},
                    {"CPU time", FormatDuration(model.Server.CPUTime)},
                    {"CPU work", NetFormat("%.1f", model.Server.CPUWork)}});
}

void RenderServerHistory(const TGridMsgServerModel& model)
{
    int32_t c = 0;
    DrawHistoryCard(c, HistoryColor, {{"Service time", &model.Server.Logs}});
}

void RenderServerContext(int32_t& cursor, const TGridNetServerContextDesc& context, bool greyed)
{
    // A context has no client id to test, so RemoteId decides here, whereas RenderServerItem
    // decides by ClientId.
    const vcTColor3 color = Greyed(context.RemoteId == -1 ? BenchItemColor : RemoteItemColor, greyed);
    DrawLinesPanel(cursor, color, "Context", 72, 24,
                   {{"Id", IntText(context.Id)},
                    {"Remote Id", IntText(context.RemoteId)},
                    {"Class Id", IntText(context.ClassId)}});
}

// Draws the item's lines and context table from the cursor down and leaves the cursor below them,
// without a gap; callers that stack items add 64 themselves. The worker tag is drawn beside the
// item and takes no height.
void RenderServerItem(int32_t& cursor, const TGridNetServerItemDesc& item, bool showWorker, bool greyed)
{
    TStateGuard guard;
    const int32_t start = cursor;
    const vcTColor3 color = Greyed(item.ClientId == -1 ? BenchItemColor : RemoteItemColor, greyed);
    DrawLinesPanel(cursor, color, "Item", 120, 24,
                   {{"Id", IntText(item.Id)},
                    {"Remote Id", NetFormat("%d.%d.%d", item.RemoteGroupId, item.RemoteTaskId, item.RemoteId)},
                    {"Received", TimeText(item.Created)},
                    {"Dispatched", TimeText(item.Dispatched)},
                    {"Completed", TimeText(item.Retired)}});
    DrawSubtitleBar(cursor, 256, color, "Contexts");
    // The head returns the height of the row area. It is added to the cursor only after the rows
    // are drawn, because the first row starts where the cursor stands now.
    const int32_t rows =
        DrawListHead(cursor, 256, color, {{"Id", 64}, {"Remote Id", 64}, {"Class Id", 64}}, int32_t(item.Contexts.size()));
    vcSetTextAlignment(vcalBottomLeft);
    int32_t row = cursor;
    for (const auto& c : item.Contexts) {
        // The text offsets 16, 80 and 144 are the column starts 0, 64 and 128 plus a margin of 16,
        // so they must follow the widths given to the list head.
        Text(16, row + 16, 8, 8, IntText(c->Id));
        Text(80, row + 16, 8, 8, IntText(c->RemoteId));
        Text(144, row + 16, 8, 8, IntText(c->ClassId));
        row += TableRowHeight;
    }
    cursor += rows;
    // The tag needs both an item in state 2 and a worker id. It is 64 high and centred on the
    // whole item: for one running from 100 to 500 it starts at 100 + 200 - 32 = 268.
    if (showWorker && item.State == 2 && item.WorkerId != -1)
        At(320, start + (cursor - start) / 2 - 32, [&] {
            SetColor(Greyed(ClientColor, greyed), 0.5);
            FillRect(32, 0, 128, 64);
            vcTriangleFilled(0, 32, 32, 64, 32, 0);
            vcSetTextAlignment(vcalMiddleLeft);
            Text(48, 32, 10, 10, "Worker " + IntText(item.WorkerId));
        });
}

void RenderWorkerCard(const TGridNetServerWorkerDesc& w)
{
    TStateGuard guard;
    // A worker in state 0 that still holds a valid item keeps its colours. Its connector goes by
    // the state alone.
    const bool greyed = w.State == 0 && !w.Item.Valid;
    SetColor(ConnectorColor, 0.5);
    FillRect(0, 0, 1472, 64);
    vcSetTextAlignment(vcalCenter);
    Text(736, 32, 24, 24, "Worker " + IntText(w.Id));
    At(0, 128, [&] {
        const vcTColor3 color = Greyed(IdentityColor, greyed);
        int32_t c = 0;
        DrawTitleBar(c, 256, color, "Information");
        DrawLinesPanel(c, color, "Identity", 72, 24,
                       {{"Id", IntText(w.Id)},
                        {"State", WorkerStateName(w.State)},
                        {"Time started", FormatLogTime(w.TimeStarted)}});
        DrawLinesPanel(c, color, "Statistics", 48, 24,
                       {{"CPU time", FormatDuration(w.CPUTime)}, {"CPU work", NetFormat("%.2f", w.CPUWork)}});
        DrawLinesPanel(c, color, "Items", 24, 24, {{"Processed", IntText(w.ItemsProcessed)}});
    });
    if (w.Item.Valid) {
        At(320, 128, [&] {
            int32_t c = 0;
            // No worker tag here: the card already names the worker, and the tag would start at
            // 320 + 320 = 640, on top of the context column. Greying is false because a valid item
            // rules out a greyed card.
            RenderServerItem(c, w.Item, false, false);
        });
        At(640, 128, [&] {
            int32_t c = 0;
            for (const auto& context : w.Item.Contexts) {
                RenderServerContext(c, *context, false);
                c += 64;
            }
        });
    }
    At(960, 128, [&] {
        int32_t c = 0;
        // The log order is the worker's own: 0 is CPU time and 1 CPU work, while a client's logs
        // begin with service time.
        DrawHistoryCard(c, Greyed(HistoryColor, greyed), {{"CPU time", &w.Logs[0]}, {"CPU work", &w.Logs[1], false}});
    });
}

void RenderWorkerCards(const vcTVector2i& rowOrigin, const TGridMsgServerModel& model)
{
    const int32_t n = static_cast<int32_t>(model.Workers.size());
    for (int32_t i = 0; i < n; ++i) {
        const TGridNetServerWorkerDesc& w = *model.Workers[size_t(i)];
        const int32_t x = WorkerCardX(n, i);
        At(x, 0, [&] { RenderWorkerCard(w); });
        // c1 spreads the lower ends 64 apart about the node's centre, and c2 sets the height of
        // the turn. For 3 workers the ends lie at -64, 0 and 64 and the turns at 784, 720 and 784.
        // Outer lines turn nearer the node, so their level runs pass outside the inner lines'
        // uprights and nothing crosses. Dividing by 2.0 keeps the half steps of odd counts.
        const double c1 = RoundEven((i - n / 2.0) * 64), c2 = RoundEven(std::fabs((n - 1) / 2.0 - i) * 64);
        DrawConnector({V2(rowOrigin.X + c1 + 32, rowOrigin.Y - 32), V2(rowOrigin.X + c1 + 32, 720 + c2),
                       V2(x + 736, 720 + c2), V2(x + 736, 624)},
                      32, w.State == 0);
    }
}

void RenderBenchmark(const TGridMsgServerModel& model)
{
    int32_t c = 0;
    DrawTitleBar(c, 256, BenchColor, "Benchmarking");
    DrawSubtitleBar(c, 256, BenchColor, "Items");
    c += 64;
    for (const auto& item : model.BenchItems) {
        // Benchmarking items show their worker tag, since this column says nothing else about
        // where an item runs.
        RenderServerItem(c, *item, true, false);
        c += 64;
    }
    DrawSubtitleBar(c, 256, BenchColor, "Contexts");
    c += 64;
    for (const auto& context : model.BenchContexts) {
        RenderServerContext(c, *context, false);
        c += 64;
    }
}

void RenderServerClientCard(const TGridNetServerClientDesc& client)
{
    const bool greyed = client.State == 0;
    int32_t c = 0;
    const vcTColor3 color = Greyed(ClientColor, greyed);
    DrawNodeCardHead(c, 2048, color, client.Name, client.Id, client.Address);
    c += 64;
    // All four columns start at the same c below the head and count their own y from 0, so a long
    // item list does not push the others down.
    At(0, c, [&] {
        const vcTColor3 info = Greyed(IdentityColor, greyed);
        int32_t y = 0;
        DrawTitleBar(y, 256, info, "Information");
        DrawLinesPanel(y, info, "Identity", 24, 24, {{"Id", IntText(client.Id)}});
        DrawLinesPanel(y, info, "Scheduler", 48, 24,
                       {{"State", ClientStateName(client.State)}, {"Priority", NetFormat("%.2f", client.Priority)}});
        DrawLinesPanel(y, info, "Statistics", 96, 24,
                       {{"Service time", FormatDuration(client.ServiceTime)},
                        {"CPU time", FormatDuration(client.CPUTime)},
                        {"CPU work", NetFormat("%.2f", client.CPUWork)}});
        DrawLinesPanel(y, info, "Items", 96, 24,
                       {{"Received", IntText(client.ItemsReceived)},
                        {"Completed", IntText(client.ItemsCompleted)},
                        {"Aborted", IntText(client.ItemsAborted)},
                        {"Sent", IntText(client.ItemsSent)}});
        DrawLinesPanel(y, info, "Contexts", 48, 24,
                       {{"Received", IntText(client.ContextsReceived)},
                        {"Cached", IntText(int64_t(client.Contexts.size()))}});
        DrawLinesPanel(y, info, "Connection", 96, 24,
                       {{"Established", FormatLogTime(client.TimeEst)},
                        {"Last transaction", FormatLogTime(client.TimeLast)},
                        {"Sent", FormatByteSize(client.BytesSent)},
                        {"Received", FormatByteSize(client.BytesReceived)}});
    });
    // The columns are 512 apart, which leaves room for the worker tag: it ends at 512 + 320 + 160
    // = 992, short of the contexts at 1024.
    At(512, c, [&] {
        int32_t y = 0;
        for (const auto& item : client.Items) {
            RenderServerItem(y, *item, true, greyed);
            y += 64;
        }
    });
    At(1024, c, [&] {
        int32_t y = 0;
        for (const auto& context : client.Contexts) {
            RenderServerContext(y, *context, greyed);
            y += 64;
        }
    });
    At(1536, c, [&] {
        int32_t y = 0;
        DrawHistoryCard(y, Greyed(HistoryColor, greyed),
                        {{"Service time", &client.Logs[0]}, {"CPU time", &client.Logs[1]},
                         {"CPU work", &client.Logs[2], false}});
    });
}

void RenderServerClientCards(const vcTVector2i& position, const vcTVector2i& rowOrigin,
                             const TGridMsgServerModel& model, TGridNetVisContacts& contacts)
{
    const int32_t n = static_cast<int32_t>(model.Clients.size());
    // There is one more slot than clients, since slot 0 is the benchmarking column; it is drawn
    // even when no client is connected. Client j - 1 belongs to slot j.
    for (int32_t j = 0; j <= n; ++j) {
        const int32_t x = ServerClientSlotX(n, j);
        const TGridNetServerClientDesc* client = j > 0 ? model.Clients[size_t(j - 1)].get() : nullptr;
        if (client)
            At(x, 0, [&] { RenderServerClientCard(*client); });
        else
            At(x + 896, 0, [&] { RenderBenchmark(model); });
        // The same fan as for the workers, mirrored downwards and counted over n + 1 slots. With
        // one client the upper ends lie at -32 and 32, and both lines turn at -128 - 32 = -160.
        const double c1 = RoundEven((j - (n + 1) / 2.0) * 64), c2 = RoundEven(std::fabs(n / 2.0 - j) * 64);
        DrawConnector({V2(x + 1024, -32), V2(x + 1024, -128 - c2), V2(rowOrigin.X + c1 + 32, -128 - c2),
                       V2(rowOrigin.X + c1 + 32, rowOrigin.Y + 288)},
                      32, client && client->State == 0);
        if (client) {
            // Contacts are appended in client order, and a client diagram closes the first one
            // that matches, so the order matters when two clients share an address. Their points
            // are in scene coordinates, hence the added position.
            TGridNetVisContact contact;
            contact.ServerAddress = client->Address;
            contact.ServerPoint.X = position.X + rowOrigin.X + x + 640;
            contact.ServerPoint.Y = position.Y - rowOrigin.Y + 1280;
            contacts.push_back(contact);
        }
    }
}

}  // namespace

namespace gridvis {

// Slots are 2048 wide with gaps of 64, and the row is centred on 0. One client gives -2080 and 32.
// The halved number is even for any n, so the division loses nothing.
int32_t ServerClientSlotX(int32_t n, int32_t j) { return -((n + 1) * 2112 - 64) / 2 + 2112 * j; }

// Cards are 1472 wide with gaps of 64: two workers start at -1504 and 32, with their centres at
// -768 and 768.
int32_t WorkerCardX(int32_t n, int32_t i) { return -(n * 1536 - 64) / 2 + 1536 * i; }

}  // namespace gridvis

// The position is not applied to the drawing, only to the contacts, so the caller must already
// have translated to it.
void RenderServerModel(const vcTVector2i& position, const TGridMsgServerModel& model, const TGridNetVisLog& log,
                       TGridNetVisContacts& contacts)
{
    TStateGuard guard;
    vcSetColor4f(0, 0, 0, 1);
    DrawWatermark(model.Server.Name);
    vcTVector2i workers{}, clients{};
    // The node as seen from each row, tied to the row offsets below. For the workers -1536 + 1280
    // = -256 is the top of the node's panels; for the clients 1280 - 1280 = 0 is its middle.
    // Moving a row means changing its origin too, or the connectors miss the node.
    workers.X = 0, workers.Y = 1280;
    clients.X = 0, clients.Y = -1280;
    At(0, -1536, [&] { RenderWorkerCards(workers, model); });
    At(-1344, -256, [&] { DrawModelServices(model); });
    At(-1920, -256, [&] { DrawModelSessions(model); });
    // The 512 wide square is centred on the origin, where both fans of connectors meet the node.
    At(-256, -256, [&] { RenderSchedulerBox(); });
    At(320, -256, [&] { RenderServerIdentity(model); });
    At(640, -256, [&] { RenderServerHistory(model); });
    At(1216, -256, [&] { DrawEventLog(log); });
    At(0, 1280, [&] { RenderServerClientCards(position, clients, model, contacts); });
}

}  // namespace vialtro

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
constexpr vcTColor3 BenchItemColor{0.5, 0.25, 0.25};
constexpr vcTColor3 RemoteItemColor{0.25, 0.25, 0.5};


const char* WorkerStateName(uint8_t state)
{
    return state < 4 ? GridServerWorkerStateName(static_cast<TGridServerWorkerState>(state)) : "Unknown";
}

const char* ClientStateName(uint8_t state)
{
    static const char* const names[] = {"Suspended", "Running", "Disconnected"};
    return state < 3 ? names[state] : "Unknown";
}

void WorkerSquares(int32_t count, int32_t cursor, const vcTColor3& color)
{
    SetColor(color, 0.5);
    for (int32_t i = 0; i < std::min(count, MaxWorkerSquares); ++i)
        FillRect(128 + 10 * i, cursor - 8, 136 + 10 * i, cursor - 18);
}

void RenderServerIdentity(const TGridMsgServerModel& model)
{
    TStateGuard guard;
    int32_t c = 0;
    DrawTitleBar(c, 256, IdentityColor, "Identity");
    DrawSubtitleBar(c, 256, IdentityColor, "Capacity");
    DrawPanelBackground(c, 256, 64, IdentityColor);
    vcSetTextAlignment(vcalBottomLeft);
    Text(16, c + 24, 8, 8, "Workers");
    c += 32;
    WorkerSquares(int32_t(model.Workers.size()), c, IdentityColor);
    DrawLabelValue(c, 32, 16, 128, "Performance",
                   NetFormat("%.1f", double(model.Workers.size()) * model.Server.Performance));
    DrawSubtitleBar(c, 256, IdentityColor, "Load");
    DrawPanelBackground(c, 256, 32, IdentityColor);
    DrawLabelValue(c, 32, 16, 128, "Clients", IntText(int64_t(model.Clients.size())));
    DrawSubtitleBar(c, 256, IdentityColor, "Statistics");
    DrawPanelBackground(c, 256, 128, IdentityColor);
    DrawLabelValue(c, 32, 16, 128, "Service time", FormatDuration(model.Server.ServiceTime));
    DrawLabelValue(c, 32, 16, 128, "CPU time", FormatDuration(model.Server.CPUTime));
    DrawLabelValue(c, 32, 16, 128, "CPU work", NetFormat("%.1f", model.Server.CPUWork));
}

void RenderServerHistory(const TGridMsgServerModel& model)
{
    int32_t c = 0;
    DrawTitleBar(c, 512, HistoryColor, "History");
    DrawSubtitleBar(c, 512, HistoryColor, "Service time");
    DrawLogChart(model.Server.Logs, false, HistoryColor, 512, true, c);
}

void RenderServerContext(int32_t& cursor, const TGridNetServerContextDesc& context, bool greyed)
{
    const vcTColor3 color = Greyed(context.RemoteId == -1 ? BenchItemColor : RemoteItemColor, greyed);
    DrawSubtitleBar(cursor, 256, color, "Context");
    DrawPanelBackground(cursor, 256, 72, color);
    DrawLabelValue(cursor, 24, 16, 128, "Id", IntText(context.Id));
    DrawLabelValue(cursor, 24, 16, 128, "Remote Id", IntText(context.RemoteId));
    DrawLabelValue(cursor, 24, 16, 128, "Class Id", IntText(context.ClassId));
}

void RenderServerItem(int32_t& cursor, const TGridNetServerItemDesc& item, bool showWorker, bool greyed)
{
    TStateGuard guard;
    const int32_t start = cursor;
    const vcTColor3 color = Greyed(item.ClientId == -1 ? BenchItemColor : RemoteItemColor, greyed);
    DrawSubtitleBar(cursor, 256, color, "Item");
    DrawPanelBackground(cursor, 256, 120, color);
    DrawLabelValue(cursor, 24, 16, 128, "Id", IntText(item.Id));
    DrawLabelValue(cursor, 24, 16, 128, "Remote Id",
                   NetFormat("%d.%d.%d", item.RemoteGroupId, item.RemoteTaskId, item.RemoteId));
    DrawLabelValue(cursor, 24, 16, 128, "Received", TimeText(item.Created));
    DrawLabelValue(cursor, 24, 16, 128, "Dispatched", TimeText(item.Dispatched));
    DrawLabelValue(cursor, 24, 16, 128, "Completed", TimeText(item.Retired));
    DrawSubtitleBar(cursor, 256, color, "Contexts");
    DrawHeaderRow(cursor, 256, color, {{"Id", 64}, {"Remote Id", 64}, {"Class Id", 64}});
    const int32_t rows = int32_t(item.Contexts.size()) * TableRowHeight;
    DrawPanelBackground(cursor, 256, rows, color);
    vcSetTextAlignment(vcalBottomLeft);
    int32_t row = cursor;
    for (const auto& c : item.Contexts) {
        Text(16, row + 16, 8, 8, IntText(c->Id));
        Text(80, row + 16, 8, 8, IntText(c->RemoteId));
        Text(144, row + 16, 8, 8, IntText(c->ClassId));
        row += TableRowHeight;
    }
    cursor += rows;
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
    const bool greyed = w.State == 0 && !w.Item.Valid;
    SetColor(ConnectorColor, 0.5);
    FillRect(0, 0, 1472, 64);
    vcSetTextAlignment(vcalCenter);
    Text(736, 32, 24, 24, "Worker " + IntText(w.Id));
    At(0, 128, [&] {
        const vcTColor3 color = Greyed(IdentityColor, greyed);
        int32_t c = 0;
        DrawTitleBar(c, 256, color, "Information");
        DrawSubtitleBar(c, 256, color, "Identity");
        DrawPanelBackground(c, 256, 72, color);
        DrawLabelValue(c, 24, 16, 128, "Id", IntText(w.Id));
        DrawLabelValue(c, 24, 16, 128, "State", WorkerStateName(w.State));
        DrawLabelValue(c, 24, 16, 128, "Time started", FormatLogTime(w.TimeStarted));
        DrawSubtitleBar(c, 256, color, "Statistics");
        DrawPanelBackground(c, 256, 48, color);
        DrawLabelValue(c, 24, 16, 128, "CPU time", FormatDuration(w.CPUTime));
        DrawLabelValue(c, 24, 16, 128, "CPU work", NetFormat("%.2f", w.CPUWork));
        DrawSubtitleBar(c, 256, color, "Items");
        DrawPanelBackground(c, 256, 24, color);
        DrawLabelValue(c, 24, 16, 128, "Processed", IntText(w.ItemsProcessed));
    });
    if (w.Item.Valid) {
        At(320, 128, [&] {
            int32_t c = 0;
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
        const vcTColor3 color = Greyed(HistoryColor, greyed);
        int32_t c = 0;
        DrawTitleBar(c, 512, color, "History");
        DrawSubtitleBar(c, 512, color, "CPU time");
        DrawLogChart(w.Logs[0], false, color, 512, true, c);
        DrawSubtitleBar(c, 512, color, "CPU work");
        DrawLogChart(w.Logs[1], false, color, 512, false, c);
    });
}

void RenderWorkerCards(const vcTVector2i& rowOrigin, const TGridMsgServerModel& model)
{
    const int32_t n = static_cast<int32_t>(model.Workers.size());
    for (int32_t i = 0; i < n; ++i) {
        const TGridNetServerWorkerDesc& w = *model.Workers[size_t(i)];
        const int32_t x = WorkerCardX(n, i);
        At(x, 0, [&] { RenderWorkerCard(w); });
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
    DrawTitleBar(c, 2048, color, client.Name);
    DrawFieldRow(c, 2048, color,
                 {{"Id", 32, IntText(client.Id), 32},
                  {"IP", 32, IPToStr(client.Address.IP), 144},
                  {"Port", 64, IntText(client.Address.Port), 96}});
    c += 64;
    At(0, c, [&] {
        const vcTColor3 info = Greyed(IdentityColor, greyed);
        int32_t y = 0;
        DrawTitleBar(y, 256, info, "Information");
        DrawSubtitleBar(y, 256, info, "Identity");
        DrawPanelBackground(y, 256, 24, info);
        DrawLabelValue(y, 24, 16, 128, "Id", IntText(client.Id));
        DrawSubtitleBar(y, 256, info, "Scheduler");
        DrawPanelBackground(y, 256, 48, info);
        DrawLabelValue(y, 24, 16, 128, "State", ClientStateName(client.State));
        DrawLabelValue(y, 24, 16, 128, "Priority", NetFormat("%.2f", client.Priority));
        DrawSubtitleBar(y, 256, info, "Statistics");
        DrawPanelBackground(y, 256, 96, info);
        DrawLabelValue(y, 24, 16, 128, "Service time", FormatDuration(client.ServiceTime));
        DrawLabelValue(y, 24, 16, 128, "CPU time", FormatDuration(client.CPUTime));
        DrawLabelValue(y, 24, 16, 128, "CPU work", NetFormat("%.2f", client.CPUWork));
        DrawSubtitleBar(y, 256, info, "Items");
        DrawPanelBackground(y, 256, 96, info);
        DrawLabelValue(y, 24, 16, 128, "Received", IntText(client.ItemsReceived));
        DrawLabelValue(y, 24, 16, 128, "Completed", IntText(client.ItemsCompleted));
        DrawLabelValue(y, 24, 16, 128, "Aborted", IntText(client.ItemsAborted));
        DrawLabelValue(y, 24, 16, 128, "Sent", IntText(client.ItemsSent));
        DrawSubtitleBar(y, 256, info, "Contexts");
        DrawPanelBackground(y, 256, 48, info);
        DrawLabelValue(y, 24, 16, 128, "Received", IntText(client.ContextsReceived));
        DrawLabelValue(y, 24, 16, 128, "Cached", IntText(int64_t(client.Contexts.size())));
        DrawSubtitleBar(y, 256, info, "Connection");
        DrawPanelBackground(y, 256, 96, info);
        DrawLabelValue(y, 24, 16, 128, "Established", FormatLogTime(client.TimeEst));
        DrawLabelValue(y, 24, 16, 128, "Last transaction", FormatLogTime(client.TimeLast));
        DrawLabelValue(y, 24, 16, 128, "Sent", FormatByteSize(client.BytesSent));
        DrawLabelValue(y, 24, 16, 128, "Received", FormatByteSize(client.BytesReceived));
    });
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
        const vcTColor3 history = Greyed(HistoryColor, greyed);
        int32_t y = 0;
        DrawTitleBar(y, 512, history, "History");
        DrawSubtitleBar(y, 512, history, "Service time");
        DrawLogChart(client.Logs[0], false, history, 512, true, y);
        DrawSubtitleBar(y, 512, history, "CPU time");
        DrawLogChart(client.Logs[1], false, history, 512, true, y);
        DrawSubtitleBar(y, 512, history, "CPU work");
        DrawLogChart(client.Logs[2], false, history, 512, false, y);
    });
}

void RenderServerClientCards(const vcTVector2i& position, const vcTVector2i& rowOrigin,
                             const TGridMsgServerModel& model, TGridNetVisContacts& contacts)
{
    const int32_t n = static_cast<int32_t>(model.Clients.size());
    for (int32_t j = 0; j <= n; ++j) {
        const int32_t x = ServerClientSlotX(n, j);
        const TGridNetServerClientDesc* client = j > 0 ? model.Clients[size_t(j - 1)].get() : nullptr;
        if (client)
            At(x, 0, [&] { RenderServerClientCard(*client); });
        else
            At(x + 896, 0, [&] { RenderBenchmark(model); });
        const double c1 = RoundEven((j - (n + 1) / 2.0) * 64), c2 = RoundEven(std::fabs(n / 2.0 - j) * 64);
        DrawConnector({V2(x + 1024, -32), V2(x + 1024, -128 - c2), V2(rowOrigin.X + c1 + 32, -128 - c2),
                       V2(rowOrigin.X + c1 + 32, rowOrigin.Y + 288)},
                      32, client && client->State == 0);
        if (client) {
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

int32_t ServerClientSlotX(int32_t n, int32_t j) { return -((n + 1) * 2112 - 64) / 2 + 2112 * j; }

int32_t WorkerCardX(int32_t n, int32_t i) { return -(n * 1536 - 64) / 2 + 1536 * i; }

}  // namespace gridvis

void RenderServerModel(const vcTVector2i& position, const TGridMsgServerModel& model, const TGridNetVisLog& log,
                       TGridNetVisContacts& contacts)
{
    TStateGuard guard;
    vcSetColor4f(0, 0, 0, 1);
    DrawWatermark(model.Server.Name);
    vcTVector2i workers{}, clients{};
    workers.X = 0, workers.Y = 1280;
    clients.X = 0, clients.Y = -1280;
    At(0, -1536, [&] { RenderWorkerCards(workers, model); });
    At(-1344, -256, [&] { DrawModelServices(model); });
    At(-1920, -256, [&] { DrawModelSessions(model); });
    At(-256, -256, [&] { RenderSchedulerBox(); });
    At(320, -256, [&] { RenderServerIdentity(model); });
    At(640, -256, [&] { RenderServerHistory(model); });
    At(1216, -256, [&] { DrawEventLog(log); });
    At(0, 1280, [&] { RenderServerClientCards(position, clients, model, contacts); });
}

}  // namespace vialtro

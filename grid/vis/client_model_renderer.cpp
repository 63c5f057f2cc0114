/*
 * Draws the model of a grid client as one large diagram around a scheduler box, with information
 * panels beside it, a row of server cards above and the task groups below. RenderClientModel
 * computes the server totals and the per-server item index first and hands them down to the cards.
 * Within a block, a cursor passed by reference holds the y where the next part begins, while At
 * places whole blocks. Suspended clients and servers, and groups and tasks in state 0, are greyed.
 * Drawing has one output besides the picture: contacts that match a server are closed and given an
 * end point.
 */
#include "grid/vis/client_model_renderer.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "grid/client.h"
#include "grid/client_visualiser.h"
#include "grid/net.h"
#include "grid/utils.h"
#include "grid/vis/vis_charts.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;
using namespace gridvis;

namespace {

constexpr vcTColor3 TaskColor{0.25, 0.5, 0.0};
constexpr vcTColor3 GroupColor{0.5, 0.5, 0.0};


// Sums over the model's servers, used as the denominators of the shares on each server card. A sum
// of zero makes the card show the plain figure without a percentage.
struct TServerTotals {
    int32_t Workers = 0;
    double Performance = 0, CPUTime = 0, CPUWork = 0;
    int32_t ItemCount = 0;
};

TServerTotals ComputeServerTotals(const TGridMsgClientModel& model)
{
    TServerTotals t;
    for (const auto& s : model.Servers) {
        t.Workers += s->Workers;
        // Performance counts per worker, so a server with 4 workers at 2.5 adds 10.
        t.Performance += s->Workers * s->Performance;
        t.CPUTime += s->CPUTime;
        t.CPUWork += s->CPUWork;
        t.ItemCount += s->ItemCount;
    }
    return t;
}

// The format needs two floating-point conversions, as both values are doubles: 10 and 25 with
// "%.1f (%.1f%%)" give "10.0 (25.0%)".
std::string Share(const char* format, double value, double share) { return NetFormat(format, value, share); }

void RenderClientIdentity(const TGridMsgClientModel& model, const TServerTotals& totals)
{
    int32_t c = 0;
    DrawTitleBar(c, 256, IdentityColor, "Identity");
    DrawLinesPanel(c, IdentityColor, "Capacity", 96, 32,
                   {{"Workers", IntText(totals.Workers)},
                    {"Servers", IntText(int64_t(model.Servers.size()))},
                    {"Performance", NetFormat("%.1f", totals.Performance)}});
    DrawLinesPanel(c, IdentityColor, "Statistics", 128, 32,
                   {{"Service time", FormatDuration(model.Client.ServiceTime)},
                    {"CPU time", FormatDuration(model.Client.CPUTime)},
                    {"CPU work", NetFormat("%.1f", model.Client.CPUWork)}});
}

// The CPU-work logs of all tasks over the last 90 seconds.
void RenderTaskWorkChart(const TGridMsgClientModel& model, bool tall, int32_t now, const vcTColor3& color,
                         int32_t width, bool isTime, int32_t& cursor)
{
    const int32_t cellH = tall ? 4 : 2;
    const int32_t height = 60 * cellH + 76;
    DrawPanelBackground(cursor, width, height, color);
    // The cursor passes the panel before the early return below, so a chart without data keeps its
    // place and the parts after it do not move. The plot is then anchored 60 above the panel's
    // lower edge.
    cursor += height;
    const int32_t start = now - 90000;
    struct TWindow {
        const TGridNetLogReal* Log;
        int32_t First, Last;
    };
    std::vector<TWindow> windows;
    double maximum = 0;
    for (const auto& g : model.Groups)
        for (const auto& t : g->Tasks) {
            const TGridNetLogReal& log = t->Logs[2];
            int32_t first = 0, last = 0;
            if (!log.GetRange(start, now, first, last))
                continue;
            double lo = 0, hi = 0;
            log.GetExtremes(first, last, lo, hi);
            // The first peak replaces the initial 0 rather than competing with it, so the scale
            // comes from logged values alone. The windows are collected before anything is plotted
            // because the lines of all tasks share one vertical scale.
            maximum = windows.empty() ? hi : std::max(maximum, hi);
            windows.push_back({&log, first, last});
        }
    if (windows.empty())
        return;
    if (isTime)
        maximum = ChartSeconds(maximum);
    // The value of one of the 60 vertical cells: a peak of 120 asks for 2 per cell before
    // NiceStep. The plot below spans 90 seconds at 4 units each, hence the width of 360, and a
    // value range of 60 * step.
    const double step = NiceStep(maximum / 60);
    At(128, cursor - 60, [&] {
        DrawTimeAxisX("Time", 90, 4, 1, 60, 15);
        if (isTime)
            DrawTimeAxisY("Time", 60, cellH, step, 60, 15);
        else
            DrawValueAxisY("Work", 60, cellH, step, 60, 15);
        vcTVector2i counts{}, major{}, minor{};
        counts.X = 90, counts.Y = 60, major.X = 60, major.Y = 60, minor.X = 15, minor.Y = 15;
        DrawChartGrid(counts, V2(4, cellH), major, minor);
        vcTVector2i size{};
        size.X = 360, size.Y = 60 * cellH;
        for (const TWindow& w : windows)
            PlotLogWindow(*w.Log, w.First, w.Last, size, V2(start / 1000.0, 0), V2(90, 60 * step), isTime, false,
                          color);
    });
}

void RenderClientHistory(const TGridMsgClientModel& model, int32_t now)
{
    int32_t c = 0;
    DrawTitleBar(c, 512, HistoryColor, "History");
    DrawSubtitleBar(c, 512, HistoryColor, "Service time");
    DrawLogChart(model.Client.Logs, true, HistoryColor, 512, true, c);
    DrawSubtitleBar(c, 512, HistoryColor, "CPU work");
    RenderTaskWorkChart(model, true, now, HistoryColor, 512, false, c);
}

// The time, group, task and item columns of a row of an item list.
void DrawItemColumns(int32_t y, TDateTime time, const TServerItem& e)
{
    // The "Item" heading of 144 covers three columns of 48. With a margin of 16 the group stands
    // at 96 + 16 = 112, the task at 160 and the item at 208, so a caller's further columns begin
    // at 256.
    Text(16, y, 8, 8, FormatLogTime(time));
    Text(112, y, 8, 8, e.Group ? e.Group->Name : std::string());
    Text(160, y, 8, 8, IntText(e.Item->TaskId));
    Text(208, y, 8, 8, IntText(e.Item->Id));
}

void RenderClientServerDispatched(const TServerItems* items, bool greyed)
{
    TStateGuard guard;
    const vcTColor3 color = Greyed(ConnectorColor, greyed);
    int32_t c = 0;
    DrawTitleBar(c, 256, color, "Dispatched");
    DrawListHead(c, 256, color, {{"Time", 96}, {"Item", 144}}, 0, 8);
    // A server without dispatched or completed items has no entry in the index and comes as null;
    // its card still shows the title and the list head.
    if (!items)
        return;
    vcSetTextAlignment(vcalBottomLeft);
    for (const TServerItem& e : items->Dispatched) {
        const int32_t y = c + 16;
        DrawItemColumns(y, e.Item->Dispatched, e);
        c += TableRowHeight;
    }
}

void RenderClientServerCompleted(const TServerItems* items, bool greyed)
{
    TStateGuard guard;
    const vcTColor3 color = Greyed(ConnectorColor, greyed);
    int32_t c = 0;
    DrawTitleBar(c, 512, color, "Completed");
    DrawListHead(c, 512, color, {{"Time", 96}, {"Item", 144}, {"Worker", 64}, {"CPU time", 96}, {"CPU power", 96}}, 0,
                 int32_t(CompletedListRows));
    if (!items)
        return;
    vcSetTextAlignment(vcalBottomLeft);
    // IndexItemsByServer has sorted these newest first and cut them to CompletedListRows, the same
    // count the head was given, so the loop needs no limit of its own.
    for (const TServerItem& e : items->Completed) {
        const int32_t y = c + 16;
        DrawItemColumns(y, e.Item->Retired, e);
        Text(256, y, 8, 8, IntText(e.Item->WorkerId));
        Text(320, y, 8, 8, FormatDuration(e.Item->CPUTime));
        Text(416, y, 8, 8, NetFormat("%f", e.Item->CPUWork));
        c += TableRowHeight;
    }
}

void RenderClientServerInformation(const TGridNetClientServerDesc& s, const TServerTotals& totals)
{
    TStateGuard guard;
    const vcTColor3 color = Greyed(IdentityColor, s.Suspended);
    int32_t c = 0;
    DrawTitleBar(c, 256, color, "Information");
    DrawSubtitleBar(c, 256, color, "Capacity");
    DrawPanelBackground(c, 256, 48, color);
    DrawWorkersLine(c, 24, s.Workers);
    // The share is of the whole client: 4 workers at 2.5 make 10, and with a total of 40 the text
    // is "10.0 (25.0%)". The test on the total keeps a zero out of the division, as do the tests
    // in the statistics below.
    const std::string performance =
        totals.Performance > 0
            ? Share("%.1f (%.1f%%)", s.Workers * s.Performance, s.Workers * 100 * s.Performance / totals.Performance)
            : NetFormat("%.1f", s.Performance);
    DrawLabelValue(c, 24, 16, 128, "Performance", performance);
    // The text behind c_str() is a temporary that lives until the end of the full expression.
    // Formatting has to finish within this statement; the pointer must not be kept in a variable.
    DrawLinesPanel(
        c, color, "Statistics", 96, 24,
        {{"Service time", FormatDuration(s.ServiceTime)},
         {"CPU time", totals.CPUTime > 0 ? NetFormat("%s (%.1f%%)", FormatDuration(s.CPUTime).c_str(),
                                                     s.CPUTime * 100 / totals.CPUTime)
                                         : FormatDuration(s.CPUTime)},
         {"CPU work", totals.CPUWork > 0 ? Share("%.1f (%.1f%%)", s.CPUWork, s.CPUWork * 100 / totals.CPUWork)
                                         : NetFormat("%.1f", s.CPUWork)},
         {"Items retired", totals.ItemCount >= 1
                               ? NetFormat("%d (%.1f%%)", s.ItemCount, s.ItemCount * 100.0 / totals.ItemCount)
                               : NetFormat("%d", s.ItemCount)}});
    DrawLinesPanel(c, color, "Connection", 72, 24,
                   {{"Last transaction", TimeText(s.LastTransaction)},
                    {"Sent", FormatByteSize(s.BytesSent)},
                    {"Received", FormatByteSize(s.BytesReceived)}});
}

void RenderClientServerHistory(const TGridNetClientServerDesc& s)
{
    int32_t c = 0;
    DrawHistoryCard(c, Greyed(HistoryColor, s.Suspended),
                    {{"Service time", &s.Logs[0]}, {"CPU time", &s.Logs[1]}, {"CPU work", &s.Logs[2], false}});
}

void RenderClientServerCard(const TGridNetClientServerDesc& s, const TServerItems* items,
                            const TServerTotals& totals)
{
    const bool greyed = s.Suspended;
    At(-352, 0, [&] { RenderClientServerDispatched(items, greyed); });
    At(-32, 0, [&] { RenderClientServerCompleted(items, greyed); });
    // The middles of the two lists: -352 + 256 / 2 = -224 and -32 + 512 / 2 = 224. The upper
    // bracket joins the lists to the stub that ends at -304, the height used for a contact's
    // ClientPoint. The lower one runs at 400 and, with half its width of 32, reaches 416, where
    // the connector of ClientServerCardPlace ends.
    const double x1 = -224, x2 = 224;
    DrawConnector({V2(x1, -32), V2(x1, -160), V2(x2, -160), V2(x2, -32)}, 32, greyed);
    DrawConnector({V2(0, -176), V2(0, -304)}, 32, greyed);
    DrawConnector({V2(x1, 272), V2(x1, 400), V2(x2, 400), V2(x2, 272)}, 32, greyed);
    At(-1248, 0, [&] {
        int32_t c = 0;
        DrawNodeCardHead(c, 832, Greyed(TaskColor, greyed), s.Name, s.Id, s.Bound);
    });
    At(-1248, 128, [&] { RenderClientServerInformation(s, totals); });
    At(-928, 128, [&] { RenderClientServerHistory(s); });
}

void RenderClientServerCards(const vcTVector2i& position, const vcTVector2i& rowOrigin,
                             const TGridMsgClientModel& model, const TServerItemIndex& index,
                             const TServerTotals& totals, TGridNetVisContacts& contacts)
{
    const int32_t n = static_cast<int32_t>(model.Servers.size());
    for (int32_t i = 0; i < n; ++i) {
        const TGridNetClientServerDesc& s = *model.Servers[size_t(i)];
        const TServerCardPlace place = ClientServerCardPlace(n, i, rowOrigin);
        const auto found = index.find(s.Id);
        At(place.X, 0, [&] { RenderClientServerCard(s, found == index.end() ? nullptr : &found->second, totals); });
        const auto& p = place.Connector;
        DrawConnector({p[0], p[1], p[2], p[3]}, 32, s.Suspended);
        // A contact belongs to the server bound to the same address, and the search stops at the
        // first match. Its point is the tip of the card's upper stub, moved from card coordinates
        // into those of position: with position.Y 0 and rowOrigin.Y 1536, y is -1536 - 304 =
        // -1840.
        for (TGridNetVisContact& contact : contacts)
            if (contact.ServerAddress == s.Bound) {
                contact.Closed = true;
                contact.ClientPoint.X = position.X + rowOrigin.X + place.X;
                contact.ClientPoint.Y = position.Y - rowOrigin.Y - 304;
                break;
            }
    }
}

// Each task's estimates as texts, "-" while no item is done.
struct TTaskTexts {
    std::string TimePerItem, TimeTotal, TimeLeft, WorkPerItem, WorkTotal, WorkLeft, PerItem, Left, Progress, Bound;
};

// Both the full and the compact row take their texts from here, so the two views show the same
// figures for a task.
TTaskTexts TaskTexts(const TGridNetTaskDesc& task)
{
    TTaskTexts t;
    const int32_t c = task.ItemCountCompleted, total = task.ItemCountTotal;
    if (c < 1) {
        t.TimePerItem = t.TimeTotal = t.TimeLeft = t.WorkPerItem = t.WorkTotal = t.WorkLeft = t.PerItem = t.Left = "-";
    } else {
        TGridTaskEstimates e;
        CalcGridTaskEstimates(e, task);
        t.TimePerItem = FormatDuration(e.CPUTimePerItem);
        t.TimeTotal = FormatDuration(e.CPUTimeTotal);
        t.TimeLeft = FormatDuration(e.CPUTimeRemaining);
        t.WorkPerItem = NetFormat("%.2f", e.CPUWorkPerItem);
        t.WorkTotal = NetFormat("%.2f", e.CPUWorkTotal);
        t.WorkLeft = NetFormat("%.2f", e.CPUWorkRemaining);
        t.PerItem = FormatDuration(e.TimePerItem);
        t.Left = FormatDuration(e.TimeRemaining);
    }
    // A task without items is 0 % done.
    t.Progress = NetFormat("%d/%d (%.1f%%)", c, total, total > 0 ? c * 100.0 / total : 0.0);
    t.Bound = "[";
    // Servers 3 and 5 give "[3 5]"; a task bound to no server gives "[]".
    for (size_t i = 0; i < task.BoundServers.size(); ++i)
        t.Bound += (i ? " " : "") + IntText(task.BoundServers[i]);
    t.Bound += "]";
    return t;
}

void RenderTaskInformation(const TGridNetTaskDesc& task, const TTaskTexts& t, bool greyed, int32_t& c)
{
    const vcTColor3 color = Greyed(TaskColor, greyed);
    DrawTitleBar(c, 256, color, "Task " + IntText(task.Id));
    DrawLinesPanel(c, color, "Identity", 48, 24, {{"Id", IntText(task.Id)}});
    DrawLinesPanel(c, color, "Scheduler", 72, 24,
                   {{"State", TaskStateName(task.State)},
                    {"Priority", NetFormat("%.2f", task.Priority)},
                    {"Bound Servers", t.Bound}});
    DrawLinesPanel(c, color, "Tracking", 120, 24,
                   {{"Created", TimeText(task.Created)},
                    {"Retired", TimeText(task.Retired)},
                    {"Last transaction", TimeText(task.LastDispatched)},
                    {"Progress", t.Progress}});
    DrawLinesPanel(c, color, "CPU time", 96, 24,
                   {{"Used", FormatDuration(task.CPUTime)},
                    {"Per item", t.TimePerItem},
                    {"Total", t.TimeTotal},
                    {"Left", t.TimeLeft}});
    DrawLinesPanel(c, color, "CPU work", 96, 24,
                   {{"Used", NetFormat("%.2f", task.CPUWork)},
                    {"Per item", t.WorkPerItem},
                    {"Total", t.WorkTotal},
                    {"Left", t.WorkLeft}});
    DrawLinesPanel(c, color, "Time", 48, 24, {{"Per item", t.PerItem}, {"Left", t.Left}});
}

void RenderTaskItems(const TGridNetTaskDesc& task, bool greyed, int32_t& c)
{
    TStateGuard guard;
    const vcTColor3 color = Greyed(TaskColor, greyed);
    DrawTitleBar(c, 512, color, "Items");
    DrawSubtitleBar(c, 512, color, "Distribution");
    int32_t x = 0;
    for (size_t i = 0; i < task.Items.size(); ++i) {
        // Sixteen cells of 32 fill the title's width of 512. The first item also opens a row, so
        // the squares begin 32 below the subtitle; the item with index 17 stands at x 32 in the
        // second row.
        if (i % 16 == 0) {
            x = 0;
            c += 32;
        } else {
            x += 32;
        }
        const TGridNetClientItemDesc& item = *task.Items[i];
        // State 2 is an item dispatched to a server, drawn as a small square, and state 3 a
        // completed one, drawn at full size, both in the server's colour. Other states get an
        // outline, darker for state 0. IndexItemsByServer and TallyTask test the same numbers, so
        // a change to the states has to reach them too.
        switch (item.State) {
        case 2:
            SetColor(Greyed(ServerColor(item.ServerId), greyed), 0.5);
            FillRect(x + 4, c + 4, x + 20, c + 20);
            break;
        case 3:
            SetColor(Greyed(ServerColor(item.ServerId), greyed), 0.5);
            FillRect(x, c, x + 24, c + 24);
            break;
        default:
            if (item.State == 0)
                vcSetColor4f(0.2f, 0.2f, 0.2f, 0.5f);
            else
                vcSetColor4f(0.5f, 0.5f, 0.5f, 0.5f);
            vcRectangleOutline(x, c, x + 24, c + 24);
        }
    }
}

void RenderTaskServers(const TGridNetTaskDesc& task, const std::vector<TServerEntry>& tally, bool greyed, int32_t& c)
{
    TStateGuard guard;
    const vcTColor3 color = Greyed(TaskColor, greyed);
    const int32_t done = task.ItemCountCompleted;
    DrawTitleBar(c, 576, color, "Servers");
    // The returned height is added to c after the loop, while row walks through the lines. A short
    // tally therefore still takes up the whole area the head has set aside.
    const int32_t rows = DrawListHead(c, 576, color,
                                      {{"Id", 64}, {"Color", 64}, {"Items", 96}, {"Time", 160}, {"Work", 128}},
                                      int32_t(tally.size()), 8);
    vcSetTextAlignment(vcalBottomLeft);
    int32_t row = c;
    for (const TServerEntry& e : tally) {
        Text(16, row + 16, 8, 8, IntText(e.Id));
        SetColor(Greyed(ServerColor(e.Id), greyed), 0.5);
        FillRect(80, row + 8, 112, row + 16);
        // This percentage is of the completed items, whereas the ring below divides by all items:
        // 5 items of 10 completed, in a task of 40, read 50.0% here and span 45 degrees there.
        std::string items = NetFormat("%d", e.ItemCount);
        if (done > 0)
            items += NetFormat(" (%.1f%%)", e.ItemCount * 100.0 / done);
        std::string time = FormatDuration(e.CPUTime);
        if (task.CPUTime > 0)
            time += NetFormat(" (%.1f%%)", e.CPUTime * 100 / task.CPUTime);
        std::string work = NetFormat("%.1f", e.CPUWork);
        if (task.CPUWork > 0)
            work += NetFormat(" (%.1f%%)", e.CPUWork * 100 / task.CPUWork);
        Text(144, row + 16, 8, 8, items);
        Text(240, row + 16, 8, 8, time);
        Text(400, row + 16, 8, 8, work);
        row += TableRowHeight;
    }
    c += rows;
    DrawSubtitleBar(c, 576, color, "Percentages");
    DrawPanelBackground(c, 576, 480, color);
    const TRing ring = RingSectors(tally, task.ItemCountTotal);
    const double cx = 288, cy = c + 240;
    constexpr double Deg = 3.14159265358979323846 / 180;
    // The three radii repeat the same sectors as concentric bands 8 thick; they do not stand for
    // different quantities.
    for (double r : {128.0, 160.0, 192.0}) {
        for (const TRingSector& s : ring.Sectors) {
            SetColor(Greyed(ServerColor(s.ServerId), greyed), 0.5);
            // One degree is cut off at each end to leave a gap between neighbours. RingSectors
            // passes on only sweeps above 2 degrees, so the start stays below the end.
            vcRingSectorFilled(cx, cy, r - 4, r + 4, (s.Start + 1) * Deg, (s.End - 1) * Deg, true);
            vcRingSectorOutline(cx, cy, r - 4, r + 4, (s.Start + 1) * Deg, (s.End - 1) * Deg, true);
        }
        // The ring closes at 270, a full turn after its start at -90. The grey remainder is drawn
        // only if some length is left after the same cuts: when one server has completed every
        // item, Rest is 270 and there is no outline.
        if (ring.Rest + 1 < 269) {
            vcSetColor4f(0.5f, 0.5f, 0.5f, 0.5f);
            vcRingSectorOutline(cx, cy, r - 4, r + 4, (ring.Rest + 1) * Deg, (270 - 1) * Deg, true);
        }
    }
    c += 480;
}

void RenderTaskHistory(const TGridNetTaskDesc& task, bool greyed, int32_t& c)
{
    DrawHistoryCard(c, Greyed(TaskColor, greyed),
                    {{"Service time", &task.Logs[0]}, {"CPU time", &task.Logs[1]}, {"CPU power", &task.Logs[2], false}});
}

// Draws the panels of one task side by side from the same y. Each panel works on its own copy of
// the cursor, and the furthest end becomes the new cursor, so the next task starts below the
// tallest panel.
void RenderTaskRow(int32_t& cursor, const TGridNetTaskDesc& task, bool greyedIn)
{
    const bool greyed = greyedIn || task.State == 0;
    const TTaskTexts texts = TaskTexts(task);
    const std::vector<TServerEntry> tally = TallyTask(task);
    int32_t end = cursor;
    const auto panel = [&](double x, auto draw) {
        int32_t c = cursor;
        At(x, 0, [&] { draw(c); });
        end = std::max(end, c);
    };
    panel(16, [&](int32_t& c) { RenderTaskInformation(task, texts, greyed, c); });
    panel(320, [&](int32_t& c) { RenderTaskItems(task, greyed, c); });
    panel(896, [&](int32_t& c) { RenderTaskServers(task, tally, greyed, c); });
    panel(1536, [&](int32_t& c) { RenderTaskHistory(task, greyed, c); });
    cursor = end;
}

void RenderTaskRowCompact(int32_t row, const TGridNetTaskDesc& task, bool greyedIn)
{
    TStateGuard guard;
    const bool greyed = greyedIn || task.State == 0;
    const TTaskTexts t = TaskTexts(task);
    vcSetTextAlignment(vcalBottomLeft);
    const int32_t y = row + 16;
    // Each text starts 16 inside its column, and the columns follow the head drawn in
    // RenderGroups: 16 + 64 = 80, then 80 + 96 = 176. A changed width there shifts every x after
    // it here.
    Text(16, y, 8, 8, NetFormat("%d", task.Id));
    Text(80, y, 8, 8, TaskStateName(task.State));
    Text(176, y, 8, 8, NetFormat("%.2f", task.Priority));
    Text(240, y, 8, 8, TimeText(task.LastDispatched));
    const int32_t total = task.ItemCountTotal;
    double x = 368;
    if (total > 0)
        for (const TServerEntry& e : TallyTask(task)) {
            // The bar is 192 wide, from 368 to 560, so 3 of 8 items make 72. Widths are rounded
            // one by one and their sum can pass the end, hence the limit at 560. The grey part
            // that follows covers the items not completed, or the whole bar when the task has no
            // items.
            const double w = RoundEven(e.ItemCount * 192.0 / total);
            SetColor(Greyed(ServerColor(e.Id), greyed), 0.5);
            FillRect(x, row + 8, std::min(x + w, 560.0), row + 16);
            x += w;
        }
    if (x < 560) {
        vcSetColor4f(0.5f, 0.5f, 0.5f, 1);
        FillRect(x, row + 8, 560, row + 16);
    }
    Text(576, y, 8, 8, t.Progress);
    Text(688, y, 8, 8, FormatDuration(task.CPUTime) + " / " + NetFormat("%.2f", task.CPUWork));
    Text(848, y, 8, 8, t.TimePerItem + " / " + t.WorkPerItem);
    Text(1008, y, 8, 8, t.TimeTotal + " / " + t.WorkTotal);
    Text(1168, y, 8, 8, t.TimeLeft + " / " + t.WorkLeft);
    Text(1328, y, 8, 8, t.PerItem);
    Text(1456, y, 8, 8, t.Left);
    Text(1584, y, 8, 8, t.Bound);
}

void RenderGroups(const TGridMsgClientModel& model, bool compact)
{
    int32_t cursor = 0;
    for (const auto& g : model.Groups) {
        // Greying is handed down: a suspended client greys its groups and their tasks, and a group
        // in state 0 greys its own tasks, whatever state those are in.
        const bool greyed = model.Client.Suspended || g->State == 0;
        const vcTColor3 color = Greyed(GroupColor, greyed);
        DrawTitleBar(cursor, 2048, color, g->Name);
        DrawFieldRow(cursor, 2048, color,
                     {{"Id", 64, IntText(g->Id), 64},
                      {"State", 64, TaskStateName(g->State), 96},
                      {"Priority", 64, NetFormat("%.2f", g->Priority), 96},
                      {"Created", 64, TimeText(g->Created), 128},
                      {"Last dispatched", 96, TimeText(g->LastDispatched), 128},
                      {"Last retired", 96, TimeText(g->LastRetired), 128},
                      {"CPU time", 64, FormatDuration(g->CPUTime), 96},
                      {"CPU work", 64, NetFormat("%.2f", g->CPUWork), 96}});
        // Full rows are as tall as their panels, so RenderTaskRow moves the cursor itself. Compact
        // rows have the fixed TableRowHeight; there a separate row position is used and the cursor
        // steps over the list as a whole.
        if (!compact) {
            cursor += 64;
            for (const auto& t : g->Tasks) {
                RenderTaskRow(cursor, *t, greyed);
                cursor += 64;
            }
            continue;
        }
        cursor += 32;
        const int32_t rows =
            DrawListHead(cursor, 2048, Greyed(TaskColor, greyed),
                         {{"Id", 64}, {"State", 96}, {"Priority", 64}, {"LastTransaction", 128}, {"Progress", 320},
                          {"Used", 160}, {"Per item", 160}, {"Total", 160}, {"Left", 160}, {"Per item", 128},
                          {"Left", 128}, {"Bound servers", 128}},
                         int32_t(g->Tasks.size()), 4);
        int32_t row = cursor;
        for (const auto& t : g->Tasks) {
            RenderTaskRowCompact(row, *t, greyed);
            row += TableRowHeight;
        }
        cursor += rows + 32;
    }
}

}  // namespace

namespace gridvis {

// Draws from its own origin to 512 in both directions. RenderClientModel places that origin at
// -256, which centres the box on the model's origin; the connectors start at 288, 32 outside its
// edge.
void RenderSchedulerBox()
{
    TStateGuard guard;
    SetColor(ConnectorColor, 0.5);
    FillRect(0, 0, 512, 512);
    vcSetTextAlignment(vcalCenter);
    Text(256, 256, 16, 16, "Scheduler", true);
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The shades run in seven equal steps from {0.25, 0.5, 0} to {0.5, 1, 0}.
const std::array<vcTColor3, 8>& ServerColors()
{
    static const std::array<vcTColor3, 8> colors = [] {
        std::array<vcTColor3, 8> c{};
        for (int32_t i = 0; i < 8; ++i) {
            const double f = i / 7.0;
            c[size_t(i)] = {0.25 + f * 0.25, 0.5 + f * 0.5, 0.0};
        }
        return c;
    }();
    return colors;
}

// In C++ the remainder of a negative id is negative or zero, so 8 is added before the second
// division: -3 gives index 5. Ids that differ by a multiple of 8 share a colour.
vcTColor3 ServerColor(int32_t id) { return ServerColors()[size_t(((id % 8) + 8) % 8)]; }

TServerCardPlace ClientServerCardPlace(int32_t n, int32_t i, const vcTVector2i& rowOrigin)
{
    TServerCardPlace p;
    // Places are 2112 apart, 2048 plus a gap of 64, and the row is centred on 0: one server gets X
    // 0, three get -2112, 0 and 2112.
    p.X = -(n * 2112 - 64) / 2 + 1024 + 2112 * i;
    // c1 sets the starting points 64 apart at the scheduler, and c2 shifts the horizontal run
    // towards the scheduler with the distance from the middle. With rowOrigin.X 0, three servers
    // start at x -64, 0 and 64 and run at oy - 448, oy - 512 and oy - 448. The outer lines turn
    // off first, so the inner ones pass without crossing them.
    const double c1 = RoundEven((i - n / 2.0) * 64), c2 = RoundEven(std::fabs((n - 1) / 2.0 - i) * 64);
    const double ox = rowOrigin.X, oy = rowOrigin.Y;
    p.Connector = {V2(ox + c1 + 32, oy - 288), V2(ox + c1 + 32, oy - 512 + c2), V2(p.X, oy - 512 + c2),
                   V2(p.X, 416)};
    return p;
}

// Groups the items in states 2 and 3 under their server's id; items in other states are left out.
// The entries are pointers into the model, so the index must not outlive it, nor be used after its
// items or groups have been replaced.
TServerItemIndex IndexItemsByServer(const TGridMsgClientModel& model)
{
    TServerItemIndex index;
    for (const auto& g : model.Groups)
        for (const auto& t : g->Tasks)
            for (const auto& item : t->Items) {
                if (item->State == 2)
                    index[item->ServerId].Dispatched.push_back({item.get(), g.get()});
                else if (item->State == 3)
                    index[item->ServerId].Completed.push_back({item.get(), g.get()});
            }
    for (auto& [id, items] : index) {
        std::stable_sort(items.Dispatched.begin(), items.Dispatched.end(),
                         [](const TServerItem& a, const TServerItem& b) { return a.Item->Dispatched < b.Item->Dispatched; });
        // A later item goes before earlier ones of the same time.
        std::reverse(items.Completed.begin(), items.Completed.end());
        std::stable_sort(items.Completed.begin(), items.Completed.end(),
                         [](const TServerItem& a, const TServerItem& b) { return a.Item->Retired > b.Item->Retired; });
        // The cut comes after the sort, so the most recently retired items are the ones that stay.
        if (items.Completed.size() > CompletedListRows)
            items.Completed.resize(CompletedListRows);
    }
    return index;
}

// Sums the completed items of a task per server. The result is in ascending order of Id at every
// step, which the binary search requires and which also fixes the order of the table lines, bar
// pieces and ring sectors. Items of servers 5, 2 and 5 give Id 2 with one item and Id 5 with two.
std::vector<TServerEntry> TallyTask(const TGridNetTaskDesc& task)
{
    std::vector<TServerEntry> tally;
    for (const auto& item : task.Items) {
        if (item->State != 3)
            continue;
        auto it = std::lower_bound(tally.begin(), tally.end(), item->ServerId,
                                   [](const TServerEntry& e, int32_t id) { return e.Id < id; });
        // Inserting invalidates the old iterator, so it is replaced by the returned one, which
        // points at the new entry; the sums below then work for both cases.
        if (it == tally.end() || it->Id != item->ServerId)
            it = tally.insert(it, TServerEntry{item->ServerId, 0, 0, 0});
        it->CPUTime += item->CPUTime;
        it->CPUWork += item->CPUWork;
        ++it->ItemCount;
    }
    return tally;
}

TRing RingSectors(const std::vector<TServerEntry>& tally, int32_t total)
{
    TRing ring;
    if (total <= 0)
        return ring;
    double start = -90;
    for (const TServerEntry& e : tally) {
        const double sweep = e.ItemCount * 360.0 / total;
        // A sweep of 2 degrees or less would vanish in the gaps cut by RenderTaskServers. It is
        // skipped without moving start, so its share goes to the rest: 1 item of 200 is 1.8
        // degrees and gets no sector, 2 items are 3.6 and get one.
        if (sweep > 2) {
            ring.Sectors.push_back({start, start + sweep, e.Id});
            start += sweep;
        }
    }
    ring.Rest = start;
    return ring;
}

const char* TaskStateName(uint8_t state)
{
    // The test comes before the cast, so a number above 3 turns into "Unknown" and is never passed
    // on as an enum value.
    return state < 4 ? GridClientTaskStateName(static_cast<TGridClientTaskState>(state)) : "Unknown";
}

}  // namespace gridvis

void RenderClientModel(const vcTVector2i& position, const TGridMsgClientModel& model, const TGridNetVisLog& log,
                       TGridNetVisContacts& contacts, bool compact)
{
    TStateGuard guard;
    const TServerTotals totals = ComputeServerTotals(model);
    const TServerItemIndex index = IndexItemsByServer(model);
    // Taken once, so the windows of all tasks in the work chart end at the same tick.
    const int32_t now = VisTickCount();
    vcSetColor4f(0, 0, 0, 1);
    DrawWatermark(model.Client.Name);
    At(-1344, -256, [&] { DrawModelServices(model); });
    At(-1920, -256, [&] { DrawModelSessions(model); });
    At(-256, -256, [&] { RenderSchedulerBox(); });
    At(320, -256, [&] { RenderClientIdentity(model, totals); });
    At(640, -256, [&] { RenderClientHistory(model, now); });
    At(1216, -256, [&] { DrawEventLog(log); });
    vcTVector2i rowOrigin{};
    // The model's origin as seen from the server row, hence the opposite sign of the -1536 in the
    // At below. The two have to change together: connectors start at 1536 - 288 = 1248 in row
    // coordinates, which is -288 in the model, just above the scheduler box.
    rowOrigin.X = 0, rowOrigin.Y = 1536;
    At(0, -1536, [&] { RenderClientServerCards(position, rowOrigin, model, index, totals, contacts); });
    // Leads from 32 below the scheduler box, whose lower edge is at 256, to 32 above the groups,
    // which begin at 768. Moving either block means moving these ends.
    DrawConnector({V2(0, 288), V2(0, 736)}, 32, model.Client.Suspended);
    At(-1024, 768, [&] { RenderGroups(model, compact); });
}

}  // namespace vialtro

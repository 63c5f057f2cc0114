// One frame of the visualiser's diagram of a large client node: 64 servers,
// 16 tasks and 5,000 items, with full value logs, drawn on a 1920 x 1080
// software surface at a quarter of its size around the client's row, beside
// Qt's raster QPainter drawing the same panels, rows, texts, item squares,
// rings and chart lines into a QImage. A second case draws the node at two
// sizes (16 servers and 1,250 items, 64 and 5,000): the frame grows with
// servers plus items, not with their product.
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "engine/viewport.h"
#include "grid/client_visualiser.h"
#include "grid/utils.h"
#include "grid/vis/client_model_renderer.h"

#include "bench_application.h"
#include "painter_comparison.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <chrono>
#include <cmath>
#include <memory>
#include <unordered_map>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1920, Height = 1080;
constexpr double Scale = 0.25;
constexpr int32_t Now = 5000000;

std::unique_ptr<TGridMsgClientModel> MakeModel(int32_t servers, int32_t tasks, int32_t items)
{
    auto m = std::make_unique<TGridMsgClientModel>();
    m->Client.Name = "Client 1";
    for (int32_t k = 0; k < 256; ++k)
        m->Client.Logs.AddAt(Now - (256 - k) * 500, (k % 17) / 86400.0);
    for (int32_t s = 0; s < servers; ++s) {
        auto d = std::make_unique<TGridNetClientServerDesc>();
        d->Id = s;
        d->Name = "Server " + std::to_string(s);
        d->Workers = 4;
        d->Performance = 10;
        d->LastTransaction = 46386.5;
        for (auto& log : d->Logs)
            for (int32_t k = 0; k < 256; ++k)
                log.AddAt(Now - (256 - k) * 1000, ((k * 7 + s) % 23) / 86400.0);
        m->Servers.push_back(std::move(d));
    }
    int32_t made = 0;
    for (int32_t g = 0; g < 2; ++g) {
        auto group = std::make_unique<TGridNetGroupDesc>();
        group->Id = g;
        group->Name = "group " + std::to_string(g);
        group->State = 1;
        for (int32_t t = 0; t < tasks / 2; ++t) {
            auto task = std::make_unique<TGridNetTaskDesc>();
            task->Id = t;
            task->State = 1;
            task->Created = 46386.5;
            task->LastRetired = 46386.6;
            const int32_t n = items / tasks + ((g * tasks / 2 + t) < items % tasks ? 1 : 0);
            for (int32_t i = 0; i < n; ++i, ++made) {
                auto item = std::make_unique<TGridNetClientItemDesc>();
                item->Id = i;
                item->TaskId = t;
                item->GroupId = g;
                item->ServerId = made % servers;
                item->State = uint8_t(i % 10 < 4 ? 3 : i % 10 == 4 ? 2 : 1);
                item->Dispatched = 46386.5 + i / 86400.0;
                item->Retired = item->State == 3 ? 46386.5 + (i + 5) / 86400.0 : -1;
                item->CPUTime = 3 / 86400.0;
                item->CPUWork = 2;
                if (item->State == 3) {
                    ++task->ItemCountCompleted;
                    task->CPUTime += item->CPUTime;
                    task->CPUWork += item->CPUWork;
                }
                task->Items.push_back(std::move(item));
            }
            task->ItemCountTotal = n;
            for (auto& log : task->Logs)
                for (int32_t k = 0; k < 256; ++k)
                    log.AddAt(Now - (256 - k) * 300, (k % 13) / 86400.0);
            group->Tasks.push_back(std::move(task));
        }
        m->Groups.push_back(std::move(group));
    }
    return m;
}

int32_t PinnedNow() { return Now; }

void EngineFrame(const TGridMsgClientModel& model)
{
    using namespace polyra;
    vcSetTransformation(true);
    vcSetWindow(0, Width, Height, 0);
    vcLoadIdentity();
    vcTranslate(Width / 2.0, Height / 2.0);
    vcScale(Scale, Scale);
    vcTranslate(0, 1000);
    TGridNetVisContacts contacts;
    polyra::vcTVector2i origin{};
    RenderClientModel(origin, model, {}, contacts, false);
}

// The same content through the painter, in the diagram's own units.
class TPainterDiagram {
public:
    explicit TPainterDiagram(QPainter& p) : P(p) {}

    void Frame(const TGridMsgClientModel& m)
    {
        P.setTransform(QTransform().translate(Width / 2.0, Height / 2.0).scale(Scale, Scale).translate(0, 1000));
        Text(0, 0, 1024, QString::fromStdString(m.Client.Name), QColor(0, 0, 0, 13));
        P.fillRect(QRectF(-256, -256, 512, 512), Color(0.25, 0.25, 0.5, 0.5));
        Text(200, 0, 16, "Scheduler", Qt::black);
        double y = -256;
        Title(640, y, 512, "History", HistoryBlue);
        Chart(640, y, m.Client.Logs, true);
        // The items of each server counted once, as the engine's diagram does.
        std::unordered_map<int32_t, std::pair<int32_t, int32_t>> counts;
        for (const auto& g : m.Groups)
            for (const auto& t : g->Tasks)
                for (const auto& i : t->Items)
                    if (i->State == 2)
                        ++counts[i->ServerId].first;
                    else if (i->State == 3)
                        ++counts[i->ServerId].second;
        const int32_t n = int32_t(m.Servers.size());
        for (int32_t i = 0; i < n; ++i) {
            const auto& c = counts[m.Servers[size_t(i)]->Id];
            ServerCard(*m.Servers[size_t(i)], c.first, c.second, -(n * 2112 - 64) / 2 + 1024 + 2112 * i, -1536);
        }
        double gy = 768;
        for (const auto& g : m.Groups) {
            Title(-1024, gy, 2048, QString::fromStdString(g->Name), QColor(128, 128, 0));
            Field(-1024, gy, 2048, 8);
            gy += 64;
            for (const auto& t : g->Tasks) {
                gy = TaskRow(*t, -1024, gy) + 64;
            }
        }
    }

private:
    static QColor Color(double r, double g, double b, double a) { return QColor::fromRgbF(r, g, b, a); }
    void Text(double x, double y, double height, const QString& s, const QColor& c)
    {
        QFont f("DejaVu Sans");
        f.setPixelSize(std::max(1, int(height)));
        P.setFont(f);
        P.setPen(c);
        P.drawText(QPointF(x, y), s);
    }
    void Band(double x, double y, double w, double h, const QColor& c, double a)
    {
        QColor k = c;
        k.setAlphaF(a);
        P.fillRect(QRectF(x, y, w, h), k);
    }
    void Title(double x, double& y, double w, const QString& s, const QColor& c)
    {
        Band(x, y, w, 32, c, 0.5);
        Text(x + 8, y + 24, 16, s, Qt::black);
        y += 32;
        Band(x, y, w, 20, c, 0.25);
        Text(x + 8, y + 16, 10, "Subtitle", Qt::black);
        y += 20;
    }
    void Field(double x, double& y, double w, int32_t fields)
    {
        Band(x, y, w, 32, Qt::darkGreen, 0.25);
        for (int32_t i = 0; i < fields; ++i) {
            Text(x + 16 + 160 * i, y + 24, 8, "Label", Qt::black);
            Text(x + 80 + 160 * i, y + 24, 12, "Value", Qt::black);
        }
        y += 32;
    }
    void Rows(double x, double& y, double w, int32_t rows, int32_t columns)
    {
        Band(x, y, w, 20, Qt::darkBlue, 0.25);
        y += 20;
        Band(x, y, w, 24 * std::max(rows, 8), Qt::darkBlue, 0.1);
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < columns; ++c)
                Text(x + 16 + 96 * c, y + 16 + 24 * r, 8, "Dec 30 14:00:00", Qt::black);
        y += 24 * std::max(rows, 8);
    }
    void Chart(double x, double& y, const TGridNetLogReal& log, bool tall)
    {
        const double h = 60 * (tall ? 4 : 2) + 76;
        Band(x, y, 512, h, HistoryBlue, 0.1);
        y += h;
        P.setPen(QColor(0, 0, 0, 128));
        P.drawLine(QPointF(x + 128, y - 60), QPointF(x + 448, y - 60));
        for (int32_t i = 0; i <= 80; ++i)
            P.drawLine(QPointF(x + 128 + 4 * i, y - 60), QPointF(x + 128 + 4 * i, y - 60 - 120));
        for (int32_t i = 0; i <= 60; ++i)
            P.drawLine(QPointF(x + 128, y - 60 - 2 * i), QPointF(x + 448, y - 60 - 2 * i));
        for (int32_t i = 0; i <= 80; i += 10)
            Text(x + 128 + 4 * i, y - 48, 6, QString::number(-i), Qt::black);
        QPolygonF line;
        const size_t first = log.Entries.size() > 80 ? log.Entries.size() - 80 : 0;
        for (size_t j = first; j < log.Entries.size(); ++j)
            line << QPointF(x + 128 + 4 * double(j - first), y - 60 - log.Entries[j].Value * 86400);
        P.setPen(HistoryBlue);
        P.drawPolyline(line);
    }
    void ServerCard(const TGridNetClientServerDesc& s, int32_t dispatched, int32_t completed, double x, double y0)
    {
        double y = y0;
        Title(x - 352, y, 256, "Dispatched", QColor(64, 64, 128));
        Rows(x - 352, y, 256, dispatched, 4);
        y = y0;
        Title(x - 32, y, 512, "Completed", QColor(64, 64, 128));
        Rows(x - 32, y, 512, std::min(completed, 8), 7);
        y = y0;
        Title(x - 1248, y, 832, QString::fromStdString(s.Name), QColor(64, 128, 0));
        Field(x - 1248, y, 832, 3);
        y = y0 + 128;
        Title(x - 1248, y, 256, "Information", QColor(192, 128, 0));
        Rows(x - 1248, y, 256, 10, 2);
        y = y0 + 128;
        Title(x - 928, y, 512, "History", HistoryBlue);
        for (const auto& log : s.Logs)
            Chart(x - 928, y, log, false);
        P.setPen(QPen(QColor(64, 64, 128, 128), 32));
        P.drawLine(QPointF(x, y0 + 416), QPointF(x, y0 + 1536 - 512));
    }
    double TaskRow(const TGridNetTaskDesc& t, double x, double y0)
    {
        double y = y0;
        Title(x + 16, y, 256, "Task", QColor(64, 128, 0));
        Rows(x + 16, y, 256, 22, 2);
        double end = y;
        y = y0;
        Title(x + 320, y, 512, "Items", QColor(64, 128, 0));
        for (size_t i = 0; i < t.Items.size(); ++i) {
            const double ix = x + 320 + 32 * double(i % 16), iy = y + 32 * double(i / 16 + 1);
            if (t.Items[i]->State >= 2)
                P.fillRect(QRectF(ix, iy, 24, 24), QColor(64, 128, 0, 128));
            else {
                P.setPen(QColor(128, 128, 128, 128));
                P.drawRect(QRectF(ix, iy, 24, 24));
            }
        }
        end = std::max(end, y + 32 * double(t.Items.size() / 16 + 1));
        y = y0;
        Title(x + 896, y, 576, "Servers", QColor(64, 128, 0));
        Rows(x + 896, y, 576, 8, 5);
        for (double r : {128.0, 160.0, 192.0}) {
            P.setPen(QPen(QColor(64, 128, 0, 128), 8));
            P.drawEllipse(QPointF(x + 896 + 288, y + 240), r, r);
        }
        end = std::max(end, y + 480);
        y = y0;
        Title(x + 1536, y, 512, "History", HistoryBlue);
        for (const auto& log : t.Logs)
            Chart(x + 1536, y, log, false);
        return std::max(end, y);
    }

    const QColor HistoryBlue = QColor(0, 64, 128);
    QPainter& P;
};

void BM_ClientDiagramFrame(benchmark::State& state)
{
    bench::BenchApplication();
    const auto previous = gridvis::SetVisTickSource(&PinnedNow);
    const auto model = MakeModel(64, 16, 5000);
    bench::ComparePainters(
        state, Width, Height, [&] { EngineFrame(*model); },
        [&](QPainter& p) { TPainterDiagram(p).Frame(*model); });
    gridvis::SetVisTickSource(previous);
}
BENCHMARK(BM_ClientDiagramFrame)->Unit(benchmark::kMillisecond);

// The engine's frame of a node four times the servers and four times the
// items of another: 4 x when it grows with their sum, 16 x with their product.
void BM_ClientDiagramGrowth(benchmark::State& state)
{
    const auto previous = gridvis::SetVisTickSource(&PinnedNow);
    const auto small = MakeModel(16, 16, 1250), large = MakeModel(64, 16, 5000);
    bench::TEngineTarget target(Width, Height);
    double smallMs = 0, largeMs = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        EngineFrame(*small);
        auto t1 = std::chrono::steady_clock::now();
        EngineFrame(*large);
        auto t2 = std::chrono::steady_clock::now();
        smallMs += bench::Milliseconds(t1 - t0);
        largeMs += bench::Milliseconds(t2 - t1);
    }
    const double n = double(state.iterations());
    state.counters["s64i5000_ms"] = largeMs / n;
    state.counters["s16i1250_ms"] = smallMs / n;
    state.counters["s64i5000_over_s16i1250"] = smallMs > 0 ? largeMs / smallMs : 0;
    state.counters["s64i5000_over_s16i1250_limit"] = 8;
    gridvis::SetVisTickSource(previous);
}
BENCHMARK(BM_ClientDiagramGrowth)->Unit(benchmark::kMillisecond);

}  // namespace

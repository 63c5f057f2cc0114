// The user drawing's hot paths beside their peers in the same run:
// - a plan of 100,000 drawing lines of 2 to 50 vertices (a tenth with arcs,
//   1% hatched closed lines), 10,000 circles and 10,000 arcs drawn through
//   the items into a 1920 x 1080 software surface, beside Qt's QPainter
//   drawing the same primitives into a QImage (no antialiasing on either);
// - DistFromItem and SnapOnItem of a 100,000-vertex line beside GEOS's
//   point-to-line distance on the same points;
// - saving and reloading that plan as a drawing block, beside writing and
//   reading its coordinates as one plain file.
#include "drawing_bench_view.h"
#include "painter_comparison.h"

#include "document/kes_file.h"
#include "document/project.h"
#include "engine/polygon_pattern.h"
#include "engine/transforms_2d.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "graphics/drawing_view.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern.h"

#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1920, Height = 1080;
constexpr double WorldW = 19200, WorldH = 10800;

struct TPlan {
    std::unique_ptr<TDrawing> Drawing;
    std::unique_ptr<TPolygonPattern> Hatch;
};

TPlan MakePlan()
{
    TPlan plan;
    auto def = std::make_unique<polyra::vcTPolygonPattern>();
    def->AddLine(M_PI / 4, 0, 0, 0, 20);
    plan.Hatch = std::make_unique<TPolygonPattern>(ppGeometric, "b", "diagonal", std::move(def));
    plan.Drawing = std::make_unique<TDrawing>(nullptr);
    TDrawingLayer& layer = *plan.Drawing->GetDefaultLayer();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> x(0, WorldW), y(0, WorldH), step(-60, 60), bulge(-0.8, 0.8);
    std::uniform_int_distribution<int> n(2, 50);
    for (int i = 0; i < 100000; ++i) {
        TDrawingLine* l = layer.NewLine();
        l->SetColor(0x204060);
        double px = x(rng), py = y(rng);
        const bool hatched = i % 100 == 0;
        const int count = hatched ? 4 : n(rng);
        for (int k = 0; k < count; ++k) {
            l->AddPoint(-1, px, py, 0, false);
            if (hatched) {
                px += k % 2 ? 0 : 150;
                py += k % 2 ? 150 : 0;
                if (k == 1)
                    px -= 150;
            } else {
                px += step(rng);
                py += step(rng);
            }
        }
        if (hatched) {
            l->Items[2]->SetX(l->Items[1]->x());
            l->Items[3]->SetX(l->Items[0]->x());
            l->SetClosed(true);
            l->SetPattern(plan.Hatch.get());
        } else if (i % 10 == 1) {
            for (auto& v : l->Items)
                v->SetBulge(bulge(rng));
        }
    }
    std::uniform_real_distribution<double> r(5, 120), a(0, 360);
    for (int i = 0; i < 20000; ++i) {
        TDrawingCircle* c = layer.NewArc();
        c->SetClosed(i % 2 == 0);
        c->SetPoint(0, {x(rng), y(rng)});
        c->SetRad(r(rng));
        if (i % 2) {
            const double s = a(rng);
            c->SetStartAngle(s);
            c->SetEndAngle(s + a(rng) / 2 + 10);
        }
        c->SetColor(0x602020);
    }
    for (auto& item : layer.List)
        item->ReCalcLimits();
    return plan;
}

const TPlan& Plan()
{
    static TPlan plan = MakePlan();
    return plan;
}

void DrawWithQt(QPainter& p, const TDrawing& d)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setWorldTransform(QTransform(Width / WorldW, 0, 0, -Height / WorldH, 0, Height));
    QPen pen(QColor(0x20, 0x40, 0x60));
    pen.setCosmetic(true);
    std::vector<QPointF> pts;
    for (const auto& item : d.GetDefaultLayer()->List) {
        if (auto* l = dynamic_cast<const TDrawingLine*>(item.get())) {
            pts.clear();
            const int n = l->Count();
            for (int i = 0; i < n; ++i) {
                const TDrawingVertexR& v = *l->Items[i];
                pts.push_back({v.x(), v.y()});
                if (v.bulge() != 0 && i + 1 < n) {
                    // The arc as the painter's path would flatten it.
                    const TDrawingVertexR& w = *l->Items[i + 1];
                    const double c = std::hypot(w.x() - v.x(), w.y() - v.y());
                    const double th = 4 * std::atan(v.bulge());
                    const double R = c / (2 * std::sin(th / 2));
                    const double mx = (v.x() + w.x()) / 2, my = (v.y() + w.y()) / 2;
                    const double h = R * std::cos(th / 2);
                    const double nx = -(w.y() - v.y()) / c, ny = (w.x() - v.x()) / c;
                    const double cx = mx + nx * h, cy = my + ny * h;
                    const double a0 = std::atan2(v.y() - cy, v.x() - cx);
                    const int steps = std::max(4, static_cast<int>(std::fabs(th) * std::fabs(R) * Width / WorldW / 4));
                    for (int s = 1; s < steps; ++s) {
                        const double t = a0 + th * s / steps;
                        pts.push_back({cx + std::fabs(R) * std::cos(t), cy + std::fabs(R) * std::sin(t)});
                    }
                }
            }
            if (l->Closed) {
                p.setPen(Qt::NoPen);
                p.setBrush(QBrush(QColor(0x20, 0x40, 0x60), Qt::BDiagPattern));
                p.drawPolygon(pts.data(), static_cast<int>(pts.size()));
                p.setBrush(Qt::NoBrush);
            } else {
                p.setPen(pen);
                p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
            }
        } else {
            auto* c = static_cast<const TDrawingCircle*>(item.get());
            const TRealPoint o = c->GetPoint(0);
            const QRectF box(o.xi - c->Rad, o.yi - c->Rad, 2 * c->Rad, 2 * c->Rad);
            p.setPen(pen);
            if (c->Closed)
                p.drawEllipse(box);
            else
                p.drawArc(box, static_cast<int>(-c->StartAngle * 16),
                          static_cast<int>(-(c->EndAngle - c->StartAngle) * 16));
        }
    }
}

void BM_DrawingPlan(benchmark::State& state)
{
    CreateLineTypes();
    const TPlan& plan = Plan();
    bench::ComparePainters(
        state, Width, Height,
        [&] {
            polyra::vcSetWindow(0, WorldW, 0, WorldH);
            polyra::vcSetTransformation(true);
            for (const auto& item : plan.Drawing->GetDefaultLayer()->List)
                item->Draw();
            polyra::vcSetTransformation(false);
        },
        [&](QPainter& p) { DrawWithQt(p, *plan.Drawing); });
}

struct TLongLine {
    TProject Project;
    std::unique_ptr<TDrawing> Drawing;
    TDrawingLine* Line = nullptr;
    std::vector<TRealPoint> Queries;
    TLongLine()
    {
        auto view = std::make_unique<bench::TDrawingBenchView>();
        Project.GrxInProject = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Drawing = std::make_unique<TDrawing>(&Project);
        Line = Drawing->GetDefaultLayer()->NewLine();
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> step(-10, 10), q(-2000, 2000);
        double x = 0, y = 0;
        for (int i = 0; i < 100000; ++i) {
            Line->AddPoint(-1, x, y, 0, false);
            x += 5 + step(rng);
            y += step(rng);
        }
        std::uniform_int_distribution<int> at(0, 99999);
        for (int i = 0; i < 200; ++i) {
            const TDrawingVertexR& v = *Line->Items[at(rng)];
            Queries.push_back({v.x() + step(rng), v.y() + step(rng)});
        }
    }
};

template <class F>
void CompareWithGeos(benchmark::State& state, const char* ours, F query)
{
    static TLongLine data;
    GEOSContextHandle_t ctx = GEOS_init_r();
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, 100000, 2);
    for (int i = 0; i < 100000; ++i)
        GEOSCoordSeq_setXY_r(ctx, seq, i, data.Line->Items[i]->x(), data.Line->Items[i]->y());
    GEOSGeometry* line = GEOSGeom_createLineString_r(ctx, seq);
    double oursMs = 0, geosMs = 0, sink = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        for (const TRealPoint& p : data.Queries)
            sink += query(*data.Line, p);
        auto t1 = std::chrono::steady_clock::now();
        for (const TRealPoint& p : data.Queries) {
            GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(ctx, p.xi, p.yi);
            double d = 0;
            GEOSDistance_r(ctx, pt, line, &d);
            sink += d;
            GEOSGeom_destroy_r(ctx, pt);
        }
        auto t2 = std::chrono::steady_clock::now();
        oursMs += bench::Milliseconds(t1 - t0);
        geosMs += bench::Milliseconds(t2 - t1);
    }
    benchmark::DoNotOptimize(sink);
    GEOSGeom_destroy_r(ctx, line);
    GEOS_finish_r(ctx);
    const double n = double(state.iterations());
    state.counters[std::string(ours) + "_ms"] = oursMs / n;
    state.counters["geos_ms"] = geosMs / n;
    state.counters[std::string("geos_per_") + ours] = oursMs > 0 ? geosMs / oursMs : 0;
}

void BM_DistFromLongLine(benchmark::State& state)
{
    CompareWithGeos(state, "dist", [](TDrawingLine& l, TRealPoint p) {
        TFloatData fd;
        return l.DistFromItem(p.xi, p.yi, fd);
    });
}

void BM_SnapOnLongLine(benchmark::State& state)
{
    CompareWithGeos(state, "snap", [](TDrawingLine& l, TRealPoint p) {
        double sx = 0, sy = 0;
        int32_t code = 0;
        return l.SnapOnItem(p.xi, p.yi, sx, sy, code);
    });
}

void BM_SaveAndReload(benchmark::State& state)
{
    CreateLineTypes();
    const TPlan& plan = Plan();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vialtro_bench_drawing";
    std::filesystem::create_directories(dir);
    const auto qzw = dir / "plan.qzw", plain = dir / "plan.bin";
    double drawingMs = 0, plainMs = 0, saveMs = 0;
    size_t items = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            auto c = TKesFile::Rewrite(qzw);
            plan.Drawing->Save(*c);
            c->Close();
        }
        saveMs += bench::Milliseconds(std::chrono::steady_clock::now() - t0);
        // What was read is freed after the clocks stop, on both sides.
        auto loaded = std::make_unique<TDrawing>(nullptr);
        {
            auto c = TKesFile::CreateRead(qzw);
            loaded->Load(*c);
            items = static_cast<size_t>(loaded->TotalCount());
        }
        auto t1 = std::chrono::steady_clock::now();
        loaded.reset();
        std::vector<std::vector<double>> back;
        const auto tPlain = std::chrono::steady_clock::now();
        {
            std::FILE* f = std::fopen(plain.c_str(), "wb");
            for (const auto& item : plan.Drawing->GetDefaultLayer()->List) {
                if (auto* l = dynamic_cast<const TDrawingLine*>(item.get())) {
                    const int32_t n = l->Count();
                    std::fwrite(&n, 4, 1, f);
                    for (const auto& v : l->Items) {
                        const double xyzb[4] = {v->x(), v->y(), v->z(), v->bulge()};
                        std::fwrite(xyzb, 8, 4, f);
                    }
                } else {
                    auto* c = static_cast<const TDrawingCircle*>(item.get());
                    const int32_t n = -1;
                    std::fwrite(&n, 4, 1, f);
                    const double v[4] = {c->GetPoint(0).xi, c->GetPoint(0).yi, c->Rad, c->StartAngle};
                    std::fwrite(v, 8, 4, f);
                }
            }
            std::fflush(f);
            std::fclose(f);
            std::FILE* g = std::fopen(plain.c_str(), "rb");
            int32_t n;
            while (std::fread(&n, 4, 1, g) == 1) {
                std::vector<double> v(n < 0 ? 4 : static_cast<size_t>(n) * 4);
                if (std::fread(v.data(), 8, v.size(), g) != v.size())
                    break;
                back.push_back(std::move(v));
            }
            std::fclose(g);
            benchmark::DoNotOptimize(back.data());
        }
        auto t2 = std::chrono::steady_clock::now();
        back.clear();
        drawingMs += bench::Milliseconds(t1 - t0);
        plainMs += bench::Milliseconds(t2 - tPlain);
    }
    std::filesystem::remove_all(dir);
    const double n = double(state.iterations());
    state.counters["drawing_ms"] = drawingMs / n;
    state.counters["plain_ms"] = plainMs / n;
    state.counters["plain_per_drawing"] = drawingMs > 0 ? plainMs / drawingMs : 0;
    state.counters["items"] = static_cast<double>(items);
    state.counters["save_ms"] = saveMs / n;
}

}  // namespace

BENCHMARK(BM_DrawingPlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DistFromLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapOnLongLine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveAndReload)->Unit(benchmark::kMillisecond)->Iterations(3);

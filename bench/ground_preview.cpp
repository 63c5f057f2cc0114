// A frame of the plan's ground previews: the ground profile of a 20 km
// road (10,000 ground points, a grade line of 21 points with its gradient
// labels, a marker at every point) and a 100-point ground section with its
// axis, drawn by the previews' own routines on a 1024 x 512 software
// surface, beside Qt's raster QPainter drawing the same polylines, markers
// and labels.
#include "plan/ui/ground_previews.h"

#include "diagrams/model/diagramma.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "sections/curve.h"
#include "sections/sec_point.h"

#include "platform/work_pieces.h"

#include "bench_application.h"
#include "painter_comparison.h"

#include <benchmark/benchmark.h>

#include <QFont>
#include <QPainter>
#include <QPointF>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

constexpr int32_t Width = 1024, Height = 512, GroundPoints = 10000, GradePoints = 21, SectionPoints = 100;
constexpr double Length = 20000;
// Pixels per metre: the whole road across, heights ten times as tall.
constexpr double ScaleX = Width / Length, ScaleY = 10 * ScaleX * 10;

struct TScene {
    TDiagramma Ground, Grade;
    TCurve Section;
    TScene()
    {
        Ground.Code = 11;
        Grade.Code = 0;
        for (int i = 0; i < GroundPoints; ++i) {
            const double x = i * Length / (GroundPoints - 1);
            Ground.NewPoint(x, 100 + 20 * std::sin(x / 900) + 3 * std::sin(x / 37));
        }
        for (int i = 0; i < GradePoints; ++i) {
            const double x = i * Length / (GradePoints - 1);
            Grade.NewPoint(x, 100 + (i % 2 ? 12.0 : -8.0));
        }
        for (int i = 0; i < SectionPoints; ++i) {
            const double x = -50 + i;
            Section.NewPoint(-1, spPoint, x, 100 + 0.05 * x + std::sin(x / 7), 0);
        }
    }
};

TScene& Scene()
{
    static TScene scene;
    return scene;
}

// World to surface: the profile across the whole width, the section in
// the right quarter.
void EngineFrame()
{
    using namespace polyra;
    vcPushState(vcsmMatrix | vcsmColor | vcsmLine);
    vcLoadIdentity();
    vcTranslate(0, Height / 2.0);
    vcScale(ScaleX, ScaleY / 10);
    vcTranslate(0, -100);
    vcSetTransformation(true);
    TLseGroundForm::DrawDiagram(Scene().Ground);
    TLseGroundForm::DrawDiagram(Scene().Grade);
    vcLoadIdentity();
    vcTranslate(Width * 0.875, Height / 2.0);
    vcScale(2, 2);
    vcTranslate(0, -100);
    TSecGroundForm::DrawSection(Scene().Section);
    vcPopState();
}

QPointF ProfilePoint(double X, double Y) { return {X * ScaleX, Height / 2.0 + (Y - 100) * ScaleY / 10}; }

void QtFrame(QPainter& P)
{
    const auto polyline = [&](const TDiagramma& D, const QColor& C, bool Labels) {
        std::vector<QPointF> points;
        points.reserve(D.Points().size());
        for (const auto& p : D.Points())
            points.push_back(ProfilePoint(p.X, p.Y));
        P.setPen(QPen(C, 1));
        P.drawPolyline(points.data(), int(points.size()));
        if (Labels) {
            QFont font("DejaVu Sans");
            font.setPixelSize(11);
            P.setFont(font);
            for (size_t i = 1; i < points.size(); ++i) {
                const auto& a = D.Points()[i - 1];
                const auto& b = D.Points()[i];
                const QPointF sa = points[i - 1], sb = points[i];
                if (std::hypot(sb.x() - sa.x(), sb.y() - sa.y()) < 32)
                    continue;
                char text[32];
                std::snprintf(text, sizeof text, "%.2f %%", (b.Y - a.Y) / (b.X - a.X) * 100);
                P.save();
                P.translate((sa + sb) / 2);
                P.rotate(std::atan2(sb.y() - sa.y(), sb.x() - sa.x()) * 180 / M_PI);
                P.drawText(QPointF(0, -5), QString::fromLatin1(text));
                P.restore();
            }
        }
        for (const QPointF& q : points)
            P.drawRect(QRectF(q.x() - 2, q.y() - 2, 4, 4));
    };
    polyline(Scene().Ground, QColor(0, 255, 0), true);
    polyline(Scene().Grade, QColor(255, 0, 0), true);
    const auto section = [&](double X, double Y) { return QPointF(Width * 0.875 + 2 * X, Height / 2.0 + 2 * (Y - 100)); };
    P.setPen(QPen(Qt::white, 1, Qt::DashDotLine));
    P.drawLine(section(0, -9999), section(0, 9999));
    std::vector<QPointF> points;
    for (int32_t i = 0; i < Scene().Section.Count(); ++i)
        points.push_back(section(Scene().Section.GetX(i), Scene().Section.GetY(i)));
    P.setPen(QPen(QColor(0, 204, 0), 1));
    P.drawPolyline(points.data(), int(points.size()));
}

void BM_GroundPreviewFrame(benchmark::State& State)
{
    bench::BenchApplication();
    Scene();
    bench::ComparePainters(State, Width, Height, EngineFrame, QtFrame);
}
BENCHMARK(BM_GroundPreviewFrame)->Unit(benchmark::kMillisecond);

// The same frame with the engine's drawing on the calling thread alone.
void BM_GroundPreviewFrameOneThread(benchmark::State& State)
{
    bench::BenchApplication();
    Scene();
    platform::SetWorkThreadLimit(1);
    bench::ComparePainters(State, Width, Height, EngineFrame, QtFrame);
    platform::SetWorkThreadLimit(0);
}
BENCHMARK(BM_GroundPreviewFrameOneThread)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Draws the visualiser's value charts: pure functions work out steps, labels, points and line
 * styles, and the drawing functions turn these into axes, grids and plots. DrawLogChart takes one
 * step from the newest samples and uses it for both the Y labels and the plot's scale, so the two
 * must change together. Samples pass through LogTailPoints into local coordinates and then into
 * bars or PlotPoints. Panels stack through a cursor passed by reference.
 */
#include "grid/vis/vis_charts.h"

#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/text_output.h"
#include "engine/transforms_2d.h"
#include "grid/thread_log.h"
#include "grid/utils.h"
#include "grid/vis/vis_renderer.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

using namespace polyra;
using namespace gridvis;

namespace {

double SampleValue(double v, bool timed) { return timed ? ChartSeconds(v) : v; }

enum class TAxisLabels { Values, Times };

// The right end is zero and labels count back from it, as the newest sample is plotted near that
// end. With n = 80 and u = 1, the tick at i = 0 reads -80 and the one at i = 80 reads 0.
void AxisX(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor,
           TAxisLabels kind)
{
    TStateGuard guard;
    vcSetLineSmoothing(false);
    vcSetColor4f(0, 0, 0, 0.5f);
    vcLine(0, 0, n * s, 0);
    vcSetTextAlignment(vcalTopMiddle);
    // The unit is chosen once from the whole span, so labels and caption agree: 60 ticks of 0.5
    // make 30 and stay in seconds, 60 ticks of 1 switch to minutes.
    const bool inSeconds = TimeAxisInSeconds(n, u);
    for (int32_t i = 0; i <= n; ++i) {
        const int32_t k = n - i;
        const double x = i * s;
        int32_t length = 2;
        const auto label = [&](int32_t size, double y) {
            std::string text = kind == TAxisLabels::Values ? NetFormat("%g", -k * u)
                                                           : TimeAxisLabel(k * u, inSeconds, true);
            vcSetTextFontSize(size);
            vcSetColor4f(0, 0, 0, 0.5f);
            vcTextOutHeight(x, y, size, text);
        };
        // Major is tested first because a tick can be a multiple of both. A zero interval switches
        // its kind off and must not reach the remainder, which would divide by zero.
        if (major != 0 && k % major == 0) {
            length = 8;
            label(6, 12);
        } else if (minor != 0 && k % minor == 0) {
            length = 4;
            label(4, 8);
        }
        vcLine(x, 1, x, length + 1);
    }
    const std::string text =
        kind == TAxisLabels::Values ? caption : caption + " (" + (inSeconds ? "sec" : "min") + ")";
    vcSetTextFontSize(12);
    vcTextOutHeight(static_cast<int32_t>(n * s / 2), 32, 12, text);
}

void AxisY(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor,
           TAxisLabels kind)
{
    TStateGuard guard;
    vcSetLineSmoothing(false);
    vcSetColor4f(0, 0, 0, 0.5f);
    vcLine(0, 0, 0, -n * s);
    vcSetTextAlignment(vcalMiddleRight);
    const bool inSeconds = TimeAxisInSeconds(n, u);
    for (int32_t i = 0; i <= n; ++i) {
        const double y = -i * s;
        int32_t length = 2;
        const auto label = [&](int32_t size) {
            std::string text = kind == TAxisLabels::Values ? NetFormat("%g", i * u)
                                                           : TimeAxisLabel(i * u, inSeconds, false);
            vcSetTextFontSize(size);
            vcTextOutHeight(-12, y, size, text);
        };
        if (major != 0 && i % major == 0) {
            length = 8;
            label(6);
        } else if (minor != 0 && i % minor == 0) {
            length = 4;
            label(4);
        }
        vcLine(-1, y, -1 - length, y);
    }
    const std::string text =
        kind == TAxisLabels::Values ? caption : caption + " (" + (inSeconds ? "sec" : "min") + ")";
    vcSetTextFontSize(12);
    vcTextOutHeight(-32, -static_cast<int32_t>(n * s / 2), 12, text);
}

// Leaves colour and line pattern changed, so callers need a guard around it. The pattern offset
// goes back to 0 so that each dotted line starts alike.
void StyledLine(int32_t i, int32_t major, int32_t minor, double x1, double y1, double x2, double y2)
{
    const TGridLineStyle style = GridLineStyle(i, major, minor);
    vcSetColor4f(0, 0, 0, float(style.Alpha));
    vcSetLinePatternIndex(style.Pattern);
    vcSetLinePatternOffset(0);
    vcLine(x1, y1, x2, y2);
}

// Joins consecutive points by opaque lines, with the optional filled
// quadrilateral down to the baseline under each at alpha 0.5.
void PlotPoints(const std::vector<vcTVector2>& points, bool filled, const vcTColor3& color)
{
    // Starting at 1 makes an empty or one-point list draw nothing. Each fill comes before its own
    // line, so the opaque line lies on top.
    for (size_t j = 1; j < points.size(); ++j) {
        const vcTVector2& a = points[j - 1];
        const vcTVector2& b = points[j];
        if (filled) {
            SetColor(color, 0.5);
            vcQuadFilled(a.X, a.Y, b.X, b.Y, b.X, 0, a.X, 0);
        }
        SetColor(color, 1);
        vcLine(a.X, a.Y, b.X, b.Y);
    }
}

}  // namespace

namespace gridvis {

double ChartSeconds(double value)
{
    // Subtracting the floor drops whole days and keeps the fraction from going below zero for
    // negative values: 1.25 gives 0.25, which is 21600 seconds. Adding 0.5 before the next floor
    // rounds to the nearest millisecond.
    const double fraction = value - std::floor(value);
    return std::floor(fraction * 86400000.0 + 0.5) / 1000.0;
}

bool TimeAxisInSeconds(int32_t n, double u) { return n * u < 60; }

// Both parts are cut off, not rounded, so no carry is needed: 12.5 seconds gives 12.50, and 90
// seconds shown in minutes gives 01:30.
std::string TimeAxisLabel(double seconds, bool inSeconds, bool horizontal)
{
    int32_t a, b;
    if (inSeconds) {
        a = static_cast<int32_t>(seconds);
        b = static_cast<int32_t>((seconds - a) * 100);
        return horizontal ? NetFormat("%s%.2d.%.2d", "", a, b) : NetFormat("%.2d.%.2d", a, b);
    }
    a = static_cast<int32_t>(seconds / 60);
    b = static_cast<int32_t>(seconds - a * 60.0);
    return horizontal ? NetFormat("%s%.2d:%.2d", "", a, b) : NetFormat("%.2d:%.2d", a, b);
}

// Fits the samples to an axis of 60 ticks: a largest value of 45 gives 0.75, so the step is 1 and
// the sample reaches tick 45. For an empty log last is -1, the loop does not run and the step is
// 0.01.
double LogChartStep(const TGridNetLogReal& log, bool timed)
{
    const int32_t count = static_cast<int32_t>(log.Entries.size());
    const int32_t first = std::max(0, count - 80), last = std::min(first + 80, count) - 1;
    double largest = 0;
    bool any = false;
    for (int32_t j = first; j <= last; ++j) {
        const double v = SampleValue(log.Entries[size_t(j)].Value, timed);
        // The first sample replaces the starting 0, so a tail of negative values keeps its true
        // largest.
        largest = any ? std::max(largest, v) : v;
        any = true;
    }
    return NiceStep(largest / 60);
}

// Points are aligned to the right: with n = 80 and dx = 4, a log of three samples puts them at
// 308, 312 and 316 and leaves the left side empty.
std::vector<vcTVector2> LogTailPoints(const TGridNetLogReal& log, int32_t n, double dx, double yScale, bool timed)
{
    std::vector<vcTVector2> points;
    const int32_t count = static_cast<int32_t>(log.Entries.size());
    const int32_t first = std::max(0, count - n), last = std::min(first + n, count) - 1;
    for (int32_t j = first; j <= last; ++j) {
        const double v = SampleValue(log.Entries[size_t(j)].Value, timed);
        points.push_back(V2((n - (last - j) - 1) * dx, -RoundEven(yScale * v)));
    }
    return points;
}

TGridLineStyle GridLineStyle(int32_t i, int32_t major, int32_t minor)
{
    if (major != 0 && i % major == 0)
        return {0.2, 0xFFFFFFFFu};
    if (minor != 0 && i % minor == 0)
        return {0.1, 0xFFFFFFFFu};
    return {0.1, 0x11111111u};
}

}  // namespace gridvis

double NiceStep(double value)
{
    static constexpr double Steps[] = {0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10};
    // The comparison is strict, so 0.05 moves on to 0.1. Zero and negative values give 0.01, which
    // lets DrawLogChart divide by the step.
    for (double s : Steps)
        if (s > value)
            return s;
    return value;
}

void DrawValueAxisX(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor)
{
    AxisX(caption, n, s, u, major, minor, TAxisLabels::Values);
}

void DrawValueAxisY(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor)
{
    AxisY(caption, n, s, u, major, minor, TAxisLabels::Values);
}

void DrawTimeAxisX(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor)
{
    AxisX(caption, n, s, u, major, minor, TAxisLabels::Times);
}

void DrawTimeAxisY(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor)
{
    AxisY(caption, n, s, u, major, minor, TAxisLabels::Times);
}

void DrawGridLinesX(double height, int32_t n, double s, int32_t major, int32_t minor)
{
    for (int32_t i = 0; i <= n; ++i)
        StyledLine(i, major, minor, i * s, 0, i * s, -height);
}

void DrawGridLinesY(double width, int32_t n, double s, int32_t major, int32_t minor)
{
    for (int32_t i = 0; i <= n; ++i)
        StyledLine(i, major, minor, 0, -i * s, width, -i * s);
}

void DrawChartGrid(const vcTVector2i& counts, const vcTVector2& spacing, const vcTVector2i& major,
                   const vcTVector2i& minor)
{
    TStateGuard guard(vcsmColor | vcsmLine);
    vcSetLineSmoothing(false);
    DrawGridLinesX(counts.Y * spacing.Y, counts.X, spacing.X, major.X, minor.X);
    DrawGridLinesY(counts.X * spacing.X, counts.Y, spacing.Y, major.Y, minor.Y);
}

void PlotLogTail(const TGridNetLogReal& log, int32_t mode, int32_t n, double dx, double barWidth, double yScale,
                 bool timed, const vcTColor3& color)
{
    TStateGuard guard(vcsmColor | vcsmLine);
    const std::vector<vcTVector2> points = LogTailPoints(log, n, dx, yScale, timed);
    // Bars need only one sample, while the line modes need two. barWidth counts only here, and a
    // mode other than 0 or 2 gives a plain line.
    if (mode == 0) {
        SetColor(color, 0.5);
        for (const vcTVector2& p : points)
            FillRect(p.X, 0, p.X + barWidth, p.Y);
        return;
    }
    PlotPoints(points, mode == 2, color);
}

void PlotLogWindow(const TGridNetLogReal& log, int32_t first, int32_t last, const vcTVector2i& size,
                   const vcTVector2& origin, const vcTVector2& range, bool timed, bool filled, const vcTColor3& color)
{
    TStateGuard guard(vcsmColor | vcsmLine);
    std::vector<vcTVector2> points;
    const int32_t count = static_cast<int32_t>(log.Entries.size());
    // The window is cut to the log's bounds, so first and last may reach past either end.
    for (int32_t j = std::max(first, 0); j <= last && j < count; ++j) {
        const TGridNetLogEntryReal& e = log.Entries[size_t(j)];
        // Time over 1000 must share its unit with origin.X and range.X: with size.X 320, origin 10
        // and range 20, a Time of 15000 gives t = 15 and x = 80. A zero range maps to 0 instead of
        // dividing.
        const double t = e.Time / 1000.0, v = SampleValue(e.Value, timed);
        const double x = range.X != 0 ? RoundEven(size.X * (t - origin.X) / range.X) : 0;
        const double y = range.Y != 0 ? -RoundEven(size.Y * (v - origin.Y) / range.Y) : 0;
        points.push_back(V2(x, y));
    }
    PlotPoints(points, filled, color);
}

void DrawLogChart(const TGridNetLogReal& log, bool tall, const vcTColor3& color, int32_t width, bool timed,
                  int32_t& cursor)
{
    const int32_t spacingY = tall ? 4 : 2;
    const int32_t height = 60 * spacingY + 76;
    DrawPanelBackground(cursor, width, height, color);
    // The cursor moves before the early return, so a log too short to plot still takes up its full
    // panel.
    cursor += height;
    if (log.Entries.size() < 2)
        return;
    const double step = LogChartStep(log, timed);
    vcPushMatrix();
    // The baseline lies 60 above the panel's bottom, leaving room for tick labels and caption. In
    // both sizes the plot's top is then 16 below the panel's top.
    vcTranslate(128, cursor - 60);
    DrawValueAxisX("Items", 80, 4, 1, 40, 10);
    if (timed)
        DrawTimeAxisY("Time", 60, spacingY, step, 60, 15);
    else
        DrawValueAxisY("Time", 60, spacingY, step, 60, 15);
    vcTVector2i counts{}, major{}, minor{};
    counts.X = 80, counts.Y = 60, major.X = 40, major.Y = 60, minor.X = 10, minor.Y = 15;
    DrawChartGrid(counts, V2(4, spacingY), major, minor);
    // spacingY / step turns a value into drawn height: with step 1 and spacing 2, a sample of 45
    // is 90 high, level with tick 45.
    PlotLogTail(log, 1, 80, 4, 3, spacingY / step, timed, color);
    vcPopMatrix();
}

// Each chart needs its Log set, since the pointer defaults to null and is dereferenced here.
void DrawHistoryCard(int32_t& cursor, const vcTColor3& color, std::initializer_list<TGridVisHistoryChart> charts)
{
    DrawTitleBar(cursor, 512, color, "History");
    for (const TGridVisHistoryChart& chart : charts) {
        DrawSubtitleBar(cursor, 512, color, chart.Caption);
        DrawLogChart(*chart.Log, false, color, 512, chart.Timed, cursor);
    }
}

}  // namespace vialtro

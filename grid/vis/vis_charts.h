#pragma once
// Charts of the visualiser's value logs: axes with ticks and labels (numbers
// or times), a chart grid, bar, line and filled plots, and the chart panel
// of a log's newest 80 samples. A chart draws in a local frame whose origin
// is its baseline's left end; values go up, to negative y.
#include "engine/colors.h"
#include "engine/vector_types.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace vialtro {

class TGridNetLogReal;

// The first of 0.01, 0.02, 0.05, 0.1, 0.2, 0.5, 1, 2, 5 and 10 above the
// value; a value of 10 or more is its own step.
double NiceStep(double value);

void DrawValueAxisX(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor);
void DrawValueAxisY(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor);
// u in seconds.
void DrawTimeAxisX(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor);
void DrawTimeAxisY(const std::string& caption, int32_t n, double s, double u, int32_t major, int32_t minor);
void DrawGridLinesX(double height, int32_t n, double s, int32_t major, int32_t minor);
void DrawGridLinesY(double width, int32_t n, double s, int32_t major, int32_t minor);
void DrawChartGrid(const polyra::vcTVector2i& counts, const polyra::vcTVector2& spacing,
                   const polyra::vcTVector2i& major, const polyra::vcTVector2i& minor);
// mode 0 bars, 1 line, 2 filled line.
void PlotLogTail(const TGridNetLogReal& log, int32_t mode, int32_t n, double dx, double barWidth, double yScale,
                 bool timed, const polyra::vcTColor3& color);
void PlotLogWindow(const TGridNetLogReal& log, int32_t first, int32_t last, const polyra::vcTVector2i& size,
                   const polyra::vcTVector2& origin, const polyra::vcTVector2& range, bool timed, bool filled,
                   const polyra::vcTColor3& color);
// A panel of width by 60 * (2, or 4 when tall) + 76 at the cursor, which it
// advances; the newest 80 samples plotted over it when there are two or more.
void DrawLogChart(const TGridNetLogReal& log, bool tall, const polyra::vcTColor3& color, int32_t width, bool timed,
                  int32_t& cursor);
// One chart of a history card: its log under a subtitle bar.
struct TGridVisHistoryChart {
    std::string Caption;
    const TGridNetLogReal* Log = nullptr;
    bool Timed = true;
};
// A "History" card 512 wide at the cursor, which it advances: its title
// bar, then each chart (not tall) under its caption.
void DrawHistoryCard(int32_t& cursor, const polyra::vcTColor3& color,
                     std::initializer_list<TGridVisHistoryChart> charts);

namespace gridvis {

// A time value (a date-time duration) in seconds: the milliseconds of its
// time of day over 1000.
double ChartSeconds(double value);
// The unit of a time axis of n ticks of u seconds: "sec" below 60 seconds,
// else "min"; and a label of a value in seconds in that unit.
bool TimeAxisInSeconds(int32_t n, double u);
std::string TimeAxisLabel(double seconds, bool inSeconds, bool horizontal);
// The chart panel's vertical step of a log: NiceStep of its newest 80
// samples' largest value over 60 (seconds when timed).
double LogChartStep(const TGridNetLogReal& log, bool timed);
// The plotted points of a log's tail, as PlotLogTail places them.
std::vector<polyra::vcTVector2> LogTailPoints(const TGridNetLogReal& log, int32_t n, double dx, double yScale,
                                              bool timed);
// The style of grid line i: alpha 0.2 solid for a major line, 0.1 solid for
// a minor one, else 0.1 dotted.
struct TGridLineStyle {
    double Alpha = 0.1;
    uint32_t Pattern = 0xFFFFFFFFu;
};
TGridLineStyle GridLineStyle(int32_t i, int32_t major, int32_t minor);

}  // namespace gridvis

}  // namespace vialtro

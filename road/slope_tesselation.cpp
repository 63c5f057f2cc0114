// The road's surface slope colouring.
#include "road/slope_tesselation.h"

#include "document/color_scale.h"
#include "document/project.h"
#include "engine/immediate_2d.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// Metres; the floor of both the root step and the smallest step.
constexpr double MinSamplingStep = 0.01;

// The signed offset of an edge line at a station; nothing without the line
// or where it has no offset.
bool EdgeAt(const TParLine* line, double station, double& w)
{
    if (!line)
        return false;
    double x = 0, y = 0;
    if (!line->GetWidthXYAtXth(station, w, x, y) || w == Undefined || !std::isfinite(w))
        return false;
    return true;
}

}  // namespace

double TSlopeTesselation::SamplePoint(double X, double Y)
{
    if (!ColorScale || !Road)
        return -1;
    const auto& slope = RoadServices().SlopeAtXth;
    // The service takes the station first and the offset second, the reverse of this method's X
    // and Y. The result is a zone index, not a slope, so two places with different slopes in the
    // same zone compare as equal.
    double s = slope ? slope(*Road, Y, X) : -1;
    if (s == Undefined || !std::isfinite(s))
        s = -1;
    return ColorScale->GetIndexFromValue(s);
}

// Road must be set; Calculate tests it before calling. This has to run before GetSamplePoints,
// which reads FRootStep, and before Sample, which gets FMaxLevel.
void TSlopeTesselation::ChooseSteps()
{
    const TRoadOptions& o = Road->Options;
    double s = o.SlopeMaxSamplingStep;
    if (!std::isfinite(s) || s <= 0)
        s = 1.0;
    s = std::max(s, MinSamplingStep);
    double m = o.SlopeMinSamplingStep;
    if (!std::isfinite(m) || m <= 0)
        m = 0.05;
    // s has already been raised to MinSamplingStep, so the bounds of clamp are in order, as it
    // requires.
    m = std::clamp(m, MinSamplingStep, s);
    // The level is worked out from the stored steps, as before.
    const double level = -std::ceil(std::log2(s) + std::log2(m));
    // Kept within 0 to 12, with 0 for a result that is not finite. Steps of 1 and 0.05 give
    // -ceil(0 - 4.32) = 4. The level is fixed before the root step may be widened below and does
    // not follow that change.
    FMaxLevel = static_cast<int32_t>(std::clamp(std::isfinite(level) ? level : 0.0, 0.0, 12.0));
    // A root step so small that the grid would not fit in memory widens.
    const TRoadPI* last = Road->iPI(-1);
    const double L = last ? last->KKiloPos : 0;
    // Twice the largest offset found on either edge, so an uneven road is overestimated rather
    // than underestimated: edges at -4 and 6 count as 12.
    double width = 0;
    for (int id : {-51, 51})
        if (const TParLine* line = Road->ParLineByID(id))
            for (const auto& p : line->ParPoints)
                if (std::isfinite(p->_W))
                    width = std::max(width, std::fabs(p->_W) * 2);
    // Rows and columns with the part cells at both ends and both edges.
    const auto cells = [&](double step) { return (L / step + 2) * (width / step + 2); };
    const double most = static_cast<double>(std::max<int64_t>(MaxRootCells, 1));
    if (L > 0 && width > 0 && cells(s) > most) {
        // The square root is the step at which the plain area makes exactly the permitted number
        // of cells; the loop then adds a tenth at a time until the part cells fit too. For 10000 m
        // by 20 m and a limit of 1000000, a step of 0.01 becomes 0.447 and, after one round,
        // 0.492.
        s = std::max(s, std::sqrt(L * width / most));
        while (cells(s) > most)
            s *= 1.1;
    }
    FRootStep = s;
}

void TSlopeTesselation::GetSamplePoints()
{
    // Cleared first, so that each early return reports no root cells.
    FRootCells = 0;
    const TRoadPI* last = Road ? Road->iPI(-1) : nullptr;
    if (!last)
        return;
    const double L = last->KKiloPos;
    const double s = FRootStep;
    if (!(L > 0) || !std::isfinite(L))
        return;
    // One station more than there are rows, the last one held at L. With L 10.5 and s 1 there are
    // 12 stations: 0 to 10, then 10.5.
    const int64_t n = static_cast<int64_t>(std::ceil(L / s)) + 1;
    const TParLine* left = Road->ParLineByID(-51);
    const TParLine* right = Road->ParLineByID(51);
    std::vector<double> y(static_cast<size_t>(n)), wl(y.size()), wr(y.size());
    std::vector<int64_t> cl(y.size()), cr(y.size());
    // Per station, the edge offsets and the number of columns reaching them, part columns
    // included: an edge at -3.4 with step 1 gives 4 columns on the left. A missing edge, or one on
    // the wrong side of the axis, leaves both at 0 and so no cells there.
    for (int64_t i = 0; i < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        y[k] = std::min(static_cast<double>(i) * s, L);
        double w = 0;
        if (EdgeAt(left, y[k], w) && w < 0) {
            wl[k] = w;
            cl[k] = static_cast<int64_t>(-std::floor(w / s));
        }
        if (EdgeAt(right, y[k], w) && w > 0) {
            wr[k] = w;
            cr[k] = static_cast<int64_t>(std::ceil(w / s));
        }
    }
    // A first pass over the rows only counts the cells, because the edge table is sized before the
    // first NewCell. Its row test and column limits must match those of the building loop.
    int64_t cells = 0;
    for (int64_t i = 0; i + 1 < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (y[k + 1] > y[k])
            cells += std::min(cl[k], cl[k + 1]) + std::min(cr[k], cr[k + 1]);
    }
    // The edges of a grid are about twice its cells.
    CreateEdgeTable(std::max<int64_t>(64, 2 * cells + 2 * n + 16), false);
    for (int64_t i = 0; i + 1 < n; ++i) {
        const size_t k = static_cast<size_t>(i);
        // A last station that falls on the one before it makes no row.
        if (!(y[k + 1] > y[k]))
            continue;
        PushVertexIndex();
        // A row gets just the columns that both of its stations have. With 4 and 3 on the left and
        // 4 and 5 on the right, j runs from -3 to 3; negative j lies left of the axis.
        const int64_t from = -std::min(cl[k], cl[k + 1]), to = std::min(cr[k], cr[k + 1]);
        for (int64_t j = from; j < to; ++j) {
            const double x0 = static_cast<double>(j) * s, x1 = static_cast<double>(j + 1) * s;
            polyra::vcTVector2 p1{}, p2{}, p3{}, p4{};
            // Corners go left and right at the near station, then right and left at the far one.
            // Each is held at the edge of its own station, so an outer cell can be a trapezoid:
            // for x0 -4 and an edge at -3.4 the corner lies at -3.4.
            p1.X = std::max(x0, wl[k]);
            p1.Y = y[k];
            p2.X = std::min(x1, wr[k]);
            p2.Y = y[k];
            p3.X = std::min(x1, wr[k + 1]);
            p3.Y = y[k + 1];
            p4.X = std::max(x0, wl[k + 1]);
            p4.Y = y[k + 1];
            NewCell(0, p1, p2, p3, p4);
            ++FRootCells;
        }
    }
    // The table serves all rows and is freed only after the last cell.
    FreeEdgeTable();
}

void TSlopeTesselation::TransformVertices()
{
    for (int32_t i = 0; i < VertexCount; ++i) {
        TCellVertex& v = Vertices[static_cast<size_t>(i)];
        double x = 0, y = 0;
        int koryfi = -1, element = -1;
        const double a = Road->ItemsofAxis(v.PosT.Y, x, y, koryfi, element, 0);
        // A vertex whose station has no axis point keeps the plan position it had.
        if (a == Undefined)
            continue;
        // The offset is laid off square to the axis, whose direction a is in degrees. With a 0 and
        // an offset of 3 the vertex lands at (x, y - 3). PosT stays as it is, so offset and
        // station remain readable afterwards.
        const double b = (a + 90) * M_PI / 180;
        v.PosW.X = x - v.PosT.X * std::cos(b);
        v.PosW.Y = y - v.PosT.X * std::sin(b);
    }
}

void TSlopeTesselation::GetColors()
{
    const auto colour = [this](double value) {
        const TColorScaleRgb c = ColorScale ? ColorScale->GetColorFromPosition(value) : TColorScaleRgb{};
        return polyra::vcTColor3{c.R, c.G, c.B};
    };
    // Cells come before triangles, which copy the colour of their cell. Value holds the zone index
    // that SamplePoint returned, and it is what the scale is asked with.
    for (const auto& cell : Cells)
        if (cell->Valid)
            cell->Color = colour(cell->Value);
    for (const auto& t : Triangles)
        if (t->Cell)
            t->Color = t->Cell->Color;
}

void TSlopeTesselation::Calculate()
{
    // Done before the test of Road, so a colouring without a road ends up empty instead of keeping
    // the earlier result.
    Clear();
    if (!Road)
        return;
    const TProject* project = Road->Project();
    const int32_t index = Road->Options.SlopeColorScaleIndex;
    // An index outside the project's list means no scale, and SamplePoint then gives -1
    // everywhere. The pointer leads into that list, so it must not be used after the list has
    // moved or dropped its scales; every Calculate looks it up anew.
    ColorScale = project && index >= 0 && index < static_cast<int32_t>(project->ColorScales.size())
                     ? &project->ColorScales[static_cast<size_t>(index)]
                     : nullptr;
    // Each step builds on the ones before it: steps, root cells, samples, merged cells, then
    // outlines, which are simplified once the vertices have their plan positions.
    ChooseSteps();
    GetSamplePoints();
    Sample(TCellSamplePattern::sp5x, FMaxLevel);
    Merge();
    GetBoundaries();
    TransformVertices();
    SimplifyBoundaries(0.1);
    GetColors();
}

// Uses the outlines, plan positions and colours Calculate left behind and computes nothing itself,
// so a changed road or scale shows only after another Calculate.
void TSlopeTesselation::Draw() const
{
    for (const auto& cell : Cells) {
        if (!cell->Valid || cell->Boundary.empty())
            continue;
        polyra::vcSetColor4f(static_cast<float>(cell->Color.R), static_cast<float>(cell->Color.G),
                             static_cast<float>(cell->Color.B), 1);
        polyra::vcBegin(polyra::vcpmPolygonFilled);
        // Boundary holds indexes into Vertices, not points, so both must come from the same build.
        for (int32_t v : cell->Boundary) {
            const TCellVertex& p = Vertices[static_cast<size_t>(v)];
            polyra::vcVertex2(p.PosW.X, p.PosW.Y);
        }
        polyra::vcEnd();
    }
}

std::vector<std::string> TSlopeTesselation::GetStatistics()
{
    // Without a road the lines are still made, under an empty name.
    return StatisticsLines(Road ? Road->Name() : std::string());
}

}  // namespace vialtro

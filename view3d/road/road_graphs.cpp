/*
 * Turns sight distances and surface slopes of a road into coloured geometry. The sight graph is
 * lazy: its setters mark it stale, and Generate samples a band along the road, cuts it wherever
 * the colour class changes and stores points at two heights above the surface. The slope map is
 * rebuilt in full by Calculate, which lays a grid between the pavement edges, lets the
 * tessellation base class refine it through SamplePoint, drapes the vertices on the surface and
 * then colours them. Both read their data through the owning section list.
 */
#include "view3d/road/road_graphs.h"

#include "engine/quad_tree.h"
#include "engine/utils.h"
#include "engine/vectors.h"
#include "view3d/road/road_furniture.h"
#include "view3d/road/road_model.h"
#include "view3d/tuning/tuning_switches.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vialtro {

using namespace polyra;

namespace {

// More rows than this is not a road: the map stays empty.
constexpr double MaxSlopeRows = 4e6;

// One grid row across the road. The column counts are measured outwards from the axis in sampling
// steps: a left edge at -3.2 with step 0.5 gives 7 columns. A left edge to the right of the axis
// gives a negative count.
struct TSlopeRow {
    double Y = 0;
    double Left = 0, Right = 0;  // signed pavement edges
    int32_t ColumnsLeft = 0, ColumnsRight = 0;
};

}  // namespace

// ------------------------------------------------------ sight graph

namespace {

// The road stripe lifts its edge samples this far above the surface.
constexpr double SamplerLift = 0.01;

// Replaces positive infinity by a huge finite number, so that an unlimited sight distance can be
// looked up in the colour scale. NaN passes unchanged.
double Unlimited(double V) { return std::isinf(V) && V > 0 ? 1e100 : V; }

}  // namespace

TCSectionGraph::TCSectionGraph(TCSectionList* AOwner) : Owner(AOwner) {}

// Defined here because the header only forward-declares the sampler's class, and destroying the
// unique_ptr needs the complete type.
TCSectionGraph::~TCSectionGraph() = default;

void TCSectionGraph::SetRangeLo(double Value)
{
    FRangeLo = Value;
    Invalidate();
}
void TCSectionGraph::SetRangeHi(double Value)
{
    FRangeHi = Value;
    Invalidate();
}
void TCSectionGraph::SetDisplacement(double Value)
{
    FDisplacement = Value;
    Invalidate();
}
void TCSectionGraph::SetRoadAsSource(bool Value)
{
    FRoadAsSource = Value;
    Invalidate();
}
// The graph keeps the pointer, so the scale must outlive its use in Generate. Edits made inside
// the scale go unnoticed until Invalidate is called.
void TCSectionGraph::SetColorScale(const TColorScale* Value)
{
    FColorScale = Value;
    Invalidate();
}

void TCSectionGraph::Generate()
{
    if (!FInvalidated)
        return;
    // Cleared before the checks below, so a graph with nothing to show stays empty without being
    // tried again until something invalidates it.
    FInvalidated = false;
    Segments.clear();
    // The negated comparison also turns away a NaN range, which a plain FRangeLo > FRangeHi would
    // let through.
    if (!FColorScale || FColorScale->Count() == 0 || Owner->CSections.size() < 2 || !(FRangeLo <= FRangeHi))
        return;
    if (!Sampler)
        Sampler = std::make_unique<TCSectionStripe>(Owner->GetStripeRoad());
    TCSectionStripe& s = *Sampler;
    s.SetDisplacement(FDisplacement);
    s.SetRoadAsSource(FRoadAsSource);
    s.SetDiagram(nullptr);
    const auto [first, second] = Owner->GetStripeRoad()->GetCSectionsFromPosition(FRangeLo);
    s.GetSegmentPoints(FRangeLo, FRangeHi, 0, 0.5, first, second);
    // A copy, because finalize overwrites the sampler's own points when it simplifies a segment.
    const std::vector<TCSectionStripePoint> samples(s.Points.begin(), s.Points.begin() + s.PointCount);

    // The sight distance of the side the sample lies on.
    const auto valueAt = [this](double Position, double Lateral) {
        const TT3dRoadFrame f = Owner->GetFrame(Position);
        return Unlimited(Lateral < 0 ? f.VisibilityL : f.VisibilityR);
    };
    struct TOpen {
        int32_t Index = 0;
        std::vector<TCSectionStripePoint> Points;
        std::vector<double> Values;
    };
    const bool lod = T3dSwitches().StripesLod;
    // Turns the open run of samples into a finished segment. With Drop the first and last samples
    // are left out, so a run of five keeps its middle three, and a run of one or two becomes an
    // empty segment that is still added to the list.
    const auto finalize = [&](TOpen& Open, bool Drop) {
        auto seg = std::make_unique<TCSectionGraphSegment>();
        seg->Index = Open.Index;
        std::vector<TCSectionStripePoint> pts = std::move(Open.Points);
        std::vector<double> vals = std::move(Open.Values);
        if (Drop) {
            if (pts.size() < 3) {
                pts.clear();
                vals.clear();
            } else {
                pts = std::vector<TCSectionStripePoint>(pts.begin() + 1, pts.end() - 1);
                vals = std::vector<double>(vals.begin() + 1, vals.end() - 1);
            }
            if (lod && pts.size() > 2) {
                s.Points = pts;
                s.PointCount = int32_t(pts.size());
                s.Simplify();
                // The kept samples, in order, with their values.
                std::vector<double> kept;
                // Simplify returns points without their values, so these are found again by exact
                // chainage. One forward walk is enough as long as both lists keep the same order.
                size_t j = 0;
                for (int32_t k = 0; k < s.PointCount; ++k) {
                    while (j < pts.size() && pts[j].Center.Pos.Y != s.Points[size_t(k)].Center.Pos.Y)
                        ++j;
                    kept.push_back(j < pts.size() ? vals[j] : 0.0);
                }
                pts.assign(s.Points.begin(), s.Points.begin() + s.PointCount);
                vals = std::move(kept);
            }
        }
        for (size_t k = 0; k < pts.size(); ++k) {
            const TCSectionStripePoint& p = pts[k];
            TCSectionGraphPoint g;
            g.Required = p.Required;
            g.Center.Pos = p.Center.Pos;
            g.Center.WorldG = p.Center.World;
            for (int32_t e = 0; e < 2; ++e) {
                vcTVector3 lateral, up, forward;
                Owner->GetFrame(p.Sides[e].Pos.Y).GetBasis(p.Sides[e].Pos.X, lateral, up, forward);
                // Taking off the sampler's lift first makes both offsets below count from the
                // surface itself.
                const vcTVector3 surface = vcVector3Subtract(p.Sides[e].World, vcVector3Scale(up, SamplerLift));
                g.Sides[e].Pos = p.Sides[e].Pos;
                g.Sides[e].WorldS = vcVector3Add(surface, vcVector3Scale(up, 0.05));
                g.Sides[e].WorldG = vcVector3Add(surface, vcVector3Scale(up, 0.5));
            }
            g.Value = vals[k];
            const TColorScaleRgb c = FColorScale->GetColorFromValue(g.Value, 0);
            g.Color = vcColor3(c.R, c.G, c.B);
            seg->Points.push_back(g);
        }
        Segments.push_back(std::move(seg));
    };

    TOpen open;
    open.Index = FColorScale->GetIndexFromValue(valueAt(FRangeLo, 0));
    for (const TCSectionStripePoint& p : samples) {
        const double v = valueAt(p.Center.Pos.Y, p.Center.Pos.X);
        // The sample that changes the class ends the old run and also starts the new one.
        open.Points.push_back(p);
        open.Values.push_back(v);
        const int32_t k = FColorScale->GetIndexFromValue(v);
        if (k != open.Index) {
            finalize(open, true);
            open = TOpen{};
            open.Index = k;
            open.Points.push_back(p);
            open.Values.push_back(v);
        }
    }
    // Sampling that ran out of sections stops short of Hi: its last
    // segment is kept as it is.
    const bool reachedHi = !samples.empty() && samples.back().Center.Pos.Y == FRangeHi;
    finalize(open, reachedHi);
}

// ------------------------------------------------------------ slope map

int64_t SlopeGridEdgeCapacity(int64_t Rows, int64_t Cells)
{
    // A cell adds at most two edges and a vertex beyond the row's first;
    // the table keeps half its slots free.
    return std::max<int64_t>(64, 4 * (2 * Cells + Rows + 1));
}

TCSectionGraph2d::TCSectionGraph2d(TCSectionList* AOwner) : Owner(AOwner)
{
    const TColorScaleRgb colours[6] = {{1, 0, 0}, {1, 0.5, 0}, {1, 1, 0}, {0.5, 1, 0}, {0, 1, 0}, {0, 1, 0}};
    for (int32_t i = 0; i < 6; ++i)
        ColorScale.Stops.push_back({0.005 * i, colours[i].R, colours[i].G, colours[i].B, false});
}

// Called by the tessellation for the value that decides whether a cell is split. A missing source
// counts as slope 0, whereas a source that returns a non-finite slope gives -1.
double TCSectionGraph2d::SamplePoint(double X, double Y)
{
    const double s = Owner->Source ? Owner->Source->SlopeAt(Y, X) : 0.0;
    if (!std::isfinite(s))
        return -1;  // no class: equal to every other unknown sample
    if (SampleAtVertices)
        return ColorScale.GetPositionFromValue(s, 0);
    return ColorScale.GetIndexFromValue(s);
}

void TCSectionGraph2d::GetSamplePoints()
{
    const TRoadModelSource* src = Owner->Source;
    if (!src)
        return;
    const double L = src->LastVertexChainage();
    const double t = src->SlopeMaxSamplingStep();
    // Bounding the row count here also keeps the conversion to int32_t below in range.
    if (!(t > 0) || !std::isfinite(t) || !(L > 0) || !std::isfinite(L) || L / t > MaxSlopeRows)
        return;
    const int32_t count = int32_t(std::ceil(L / t)) + 1;
    std::vector<TSlopeRow> rows(static_cast<size_t>(count));
    int64_t cells = 0;
    for (int32_t k = 0; k < count; ++k) {
        TSlopeRow& r = rows[size_t(k)];
        // The last row is pulled back to the end of the road: length 10 with step 3 gives rows at
        // 0, 3, 6, 9 and 10.
        r.Y = std::min(k * t, L);
        double wl = 0, wr = 0;
        // A row whose edges are unknown or absurdly far out keeps zero columns, so no cells are
        // made on either side of it.
        if (src->PavementEdgesAt(r.Y, wl, wr) && std::isfinite(wl) && std::isfinite(wr) &&
            std::fabs(wl) / t < 1e6 && std::fabs(wr) / t < 1e6) {
            r.Left = wl;
            r.Right = wr;
            r.ColumnsLeft = int32_t(-std::floor(wl / t));
            r.ColumnsRight = int32_t(std::ceil(wr / t));
        }
        cells += std::max(0, r.ColumnsLeft) + std::max(0, r.ColumnsRight);
    }
    // Sized from the grid, not for the largest road there could be.
    CreateEdgeTable(SlopeGridEdgeCapacity(count, cells), false);
    for (int32_t i = 0; i + 1 < count; ++i) {
        const TSlopeRow& a = rows[size_t(i)];
        const TSlopeRow& b = rows[size_t(i + 1)];
        PushVertexIndex();
        const int32_t m = std::min(a.ColumnsLeft, b.ColumnsLeft);
        const int32_t c = std::min(a.ColumnsRight, b.ColumnsRight);
        for (int32_t j = -m; j < c; ++j) {
            const double x0 = j * t, x1 = (j + 1) * t;
            // Corners run round the cell, along row a and back along row b. With step 0.5 and
            // right edges at 3.2 and 3.4, the column starting at 3.0 ends at 3.2 on one row and
            // 3.4 on the other.
            NewCell(0, vcVector2(std::max(x0, a.Left), a.Y), vcVector2(std::min(x1, a.Right), a.Y),
                    vcVector2(std::min(x1, b.Right), b.Y), vcVector2(std::max(x0, b.Left), b.Y));
        }
    }
    FreeEdgeTable();
}

void TCSectionGraph2d::TransformVertices()
{
    T3dVertices.assign(size_t(VertexCount), TCSectionGraph2dVertex{});
    vcTQuadTree* tree = Owner->T3dObject ? Owner->T3dObject->QuadTree() : nullptr;
    // The mask belongs to the shared tree, so it is set to 3 again once the picks are done.
    if (tree)
        tree->QueryMask = 2;
    for (int32_t i = 0; i < VertexCount; ++i) {
        const TCellVertex& v = Vertices[size_t(i)];
        const double x = v.PosT.X, y = v.PosT.Y;
        const TT3dRoadFrame f = Owner->GetFrame(y);
        vcTVector3 lateral, up, forward;
        f.GetBasis(x, lateral, up, forward);
        vcTVector3 p = f.GetPointAtDistance(x);
        double height = 0;
        if (tree) {
            int32_t id = 0, kind = 0;
            vcTVector3 hit{};
            if (tree->PickTriangle(p.X, p.Z, id, kind, hit) && std::isfinite(hit.Y))
                height = hit.Y;
        }
        // The height comes from the picked triangle, not from the road frame. Without a tree or a
        // hit the vertex lies at height 0.
        p.Y = height;
        TCSectionGraph2dVertex& o = T3dVertices[size_t(i)];
        o.Pos = vcVector2(x, y);
        o.WorldS = vcVector3Add(p, vcVector3Scale(up, 0.05));
        o.WorldG = vcVector3Add(p, vcVector3Scale(up, 0.5));
        o.Value = v.Value;
    }
    if (tree)
        tree->QueryMask = 3;
}

void TCSectionGraph2d::GetColors()
{
    const auto colour = [this](double Position) {
        const TColorScaleRgb c = ColorScale.GetColorFromPosition(Position);
        return vcColor3(c.R, c.G, c.B);
    };
    for (TCSectionGraph2dVertex& v : T3dVertices)
        v.Color = colour(v.Value);
    // Cells come before triangles, which copy their cell's class and colour. A cell value is a
    // position on the scale, so 2.7 belongs to class 2.
    for (auto& c : Cells) {
        if (!c->Valid)
            continue;
        c->Index = int32_t(std::floor(c->Value));
        c->Color = colour(c->Value);
    }
    for (auto& t : Triangles) {
        t->Index = t->Cell->Index;
        t->Color = t->Cell->Color;
    }
}

void TCSectionGraph2d::GetStatistics()
{
    for (const std::string& line : StatisticsLines(Owner->Source ? Owner->Source->RoadName() : std::string()))
        vcDebugOutput(line);
}

void TCSectionGraph2d::Calculate()
{
    Clear();
    T3dVertices.clear();
    const TRoadModelSource* src = Owner->Source;
    if (!src)
        return;
    const double level = -std::ceil(std::log2(src->SlopeMaxSamplingStep()) + std::log2(src->SlopeMinSamplingStep()));
    // Clamped before the cast, since converting an out-of-range double to an integer is undefined.
    // A step of zero or less makes the level non-finite and gives depth 0.
    const int32_t maxLevel = std::isfinite(level) ? int32_t(std::clamp(level, -1.0, 16.0)) : 0;
    GetSamplePoints();
    Sample(TCellSamplePattern::sp5x, maxLevel);
    Merge();
    GetBoundaries();
    TransformVertices();
    TesselateCells();
    // Colouring comes last because it writes to the draped vertices, the cells and the triangles,
    // which must all exist by then.
    GetColors();
}

}  // namespace vialtro

/*
 * Finds the rims of a set of terrain triangles and can fill the holes among them. GetBoundaries
 * collects the edges that have no opposite, joins them end to end into strips and drops the
 * repeated last point of closed ones. ClassifyBoundaries then sets the flags that the drawing, the
 * checked conversion to perimeter lines and TriangulateLineStrips depend on, so it has to run
 * before them. The steps hand over their results through LineStrips, whose strips hold point
 * indexes into Terrain, which must be set first.
 */
#include "terrain/simplification/terrain_boundary_calculator.h"

#include "core/translate.h"

#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/triangulation/triangulate_boundary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <unordered_map>

namespace vialtro {
namespace {

// The merge of two adjacent strips; the shared point once.
std::unique_ptr<TTerrainLineStrip> Merge(const TTerrainLineStrip& A, const TTerrainLineStrip& B, int32_t k)
{
    auto s = std::make_unique<TTerrainLineStrip>();
    auto& p = s->Points;
    p.reserve(A.Points.size() + B.Points.size() + 7);
    // k is the answer of A.IsAdjacentTo(B). B is reversed where needed so that the shared point
    // falls in the middle, and the + 1 leaves out its second copy. With A = {5, 6}, B = {5, 9} and
    // k = 1 the result is {9, 5, 6}.
    switch (k) {
    case 1:
        p.assign(B.Points.rbegin(), B.Points.rend());
        p.insert(p.end(), A.Points.begin() + 1, A.Points.end());
        break;
    case 2:
        p = B.Points;
        p.insert(p.end(), A.Points.begin() + 1, A.Points.end());
        break;
    case 3:
        p = A.Points;
        p.insert(p.end(), B.Points.begin() + 1, B.Points.end());
        break;
    default:
        p = A.Points;
        p.insert(p.end(), B.Points.rbegin() + 1, B.Points.rend());
        break;
    }
    return s;
}

// Even-odd test of a point against the closed polygon of plan positions.
bool InsidePolygon(double x, double y, const std::vector<double>& xs, const std::vector<double>& ys)
{
    bool in = false;
    const size_t n = xs.size();
    // j trails i, starting at the last vertex, so the polygon closes itself. An edge counts when
    // its ends lie on different sides of y; a level edge never does, which avoids a division by
    // zero.
    for (size_t i = 0, j = n - 1; i < n; j = i++)
        if ((ys[i] > y) != (ys[j] > y) && x < (xs[j] - xs[i]) * (y - ys[i]) / (ys[j] - ys[i]) + xs[i]) in = !in;
    return in;
}

}  // namespace

int32_t TTerrainLineStrip::IsAdjacentTo(const TTerrainLineStrip& Other) const
{
    if (Points.empty() || Other.Points.empty()) return 0;
    // When both ends meet, the first match wins. {1, 2, 3} against {3, 4, 1} gives 2, and Merge
    // builds {3, 4, 1, 2, 3}, which MarkClosedLineStrips recognises as closed.
    if (Points.front() == Other.Points.front()) return 1;
    if (Points.front() == Other.Points.back()) return 2;
    if (Points.back() == Other.Points.front()) return 3;
    if (Points.back() == Other.Points.back()) return 4;
    return 0;
}

void TTerrainBoundaryCalculator::UseAllTriangles()
{
    Triangles.clear();
    for (int32_t i = 0; i < Terrain->TriangleCount(); ++i) Triangles.push_back(i);
}

void TTerrainBoundaryCalculator::GetBoundaries()
{
    CollectBoundaryEdges();
    JoinLineStrips();
    // Comes last because joining needs the repeated end point still in place.
    MarkClosedLineStrips();
}

// An edge is a rim when the opposite edge is met nowhere in the triangles
// (each interior edge is met once in each direction when the triangles turn
// the same way). The directed edges are bucketed by their first point, so
// that the opposite of an edge is looked for among the few edges leaving its
// last point. The rims keep the order in which their triangles come.
void TTerrainBoundaryCalculator::CollectBoundaryEdges()
{
    const int32_t np = Terrain->PointCount();
    std::vector<std::array<int32_t, 2>> edges;
    edges.reserve(Triangles.size() * 3);
    for (int32_t t : Triangles) {
        if (t < 0 || t >= Terrain->TriangleCount()) continue;
        const auto& p = Terrain->TriangleList[static_cast<size_t>(t)].Points;
        // The points index the start table below, so a triangle with a bad one is left out whole.
        bool valid = true;
        for (int32_t v : p) valid = valid && v >= 0 && v < np;
        if (!valid) continue;
        edges.push_back({p[0], p[1]});
        edges.push_back({p[1], p[2]});
        edges.push_back({p[2], p[0]});
    }
    // After the running sum, the slice of to from start[v] up to, not including, start[v + 1]
    // holds the points reached by edges leaving v. For the edges 0-1, 1-2, 2-0 and three points,
    // start is {0, 1, 2, 3} and to is {1, 2, 0}.
    std::vector<int32_t> start(static_cast<size_t>(np) + 1, 0), to(edges.size());
    for (const auto& e : edges) ++start[static_cast<size_t>(e[0]) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    {
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (const auto& e : edges) to[static_cast<size_t>(fill[static_cast<size_t>(e[0])]++)] = e[1];
    }
    LineStrips.clear();
    // With triangles {0, 1, 2} and {2, 1, 3}, 1-2 meets 2-1 and both drop out; 0-1, 2-0, 1-3 and
    // 3-2 remain as strips of two points.
    for (const auto& [a, b] : edges) {
        bool shared = false;
        for (int32_t k = start[static_cast<size_t>(b)]; k < start[static_cast<size_t>(b) + 1] && !shared; ++k)
            shared = to[static_cast<size_t>(k)] == a;
        if (shared) continue;
        auto s = std::make_unique<TTerrainLineStrip>();
        s->Points = {a, b};
        s->Boundary = true;
        LineStrips.push_back(std::move(s));
    }
}

// The strips that a rescan from the start after every merge would make, in
// the same order: the first strip (in list order) that has a partner is
// joined with its first partner, and the merge goes to the end of the list.
// Strips are found through an index of their end points, and the list
// order is the order of creation.
void TTerrainBoundaryCalculator::JoinLineStrips()
{
    std::map<int64_t, std::unique_ptr<TTerrainLineStrip>> list;  // creation order -> strip
    std::unordered_map<int32_t, std::set<int64_t>> ends;         // point -> strips ending there
    std::set<int64_t> ready;                                     // strips with a partner
    int64_t next = 0;
    auto endsOf = [&](int64_t id) {
        const TTerrainLineStrip& s = *list.at(id);
        return std::pair{s.Points.front(), s.Points.back()};
    };
    // A closed strip is listed once at its single end point, so a set holding just its own id
    // means no partner.
    auto hasPartner = [&](int64_t id) {
        const auto [f, l] = endsOf(id);
        for (int32_t p : {f, l}) {
            const auto& set = ends[p];
            if (set.size() > 1 || (set.size() == 1 && *set.begin() != id)) return true;
        }
        return false;
    };
    // Whether a strip has a partner depends on the strips listed at its two ends, so after a
    // change it is enough to refresh the points where a strip ended or now ends.
    auto refresh = [&](int32_t p) {
        for (int64_t id : ends[p]) {
            if (hasPartner(id))
                ready.insert(id);
            else
                ready.erase(id);
        }
    };
    auto insert = [&](std::unique_ptr<TTerrainLineStrip> s) {
        const int64_t id = next++;
        const int32_t f = s->Points.front(), l = s->Points.back();
        list[id] = std::move(s);
        ends[f].insert(id);
        ends[l].insert(id);
        return std::pair{f, l};
    };
    auto remove = [&](int64_t id) {
        const auto [f, l] = endsOf(id);
        ends[f].erase(id);
        ends[l].erase(id);
        ready.erase(id);
        std::unique_ptr<TTerrainLineStrip> s = std::move(list.at(id));
        list.erase(id);
        return s;
    };
    std::vector<int32_t> touched;
    for (auto& s : LineStrips)
        if (!s->Points.empty()) {
            const auto [f, l] = insert(std::move(s));
            touched.push_back(f);
            touched.push_back(l);
        }
    LineStrips.clear();
    for (int32_t p : touched) refresh(p);
    while (!ready.empty()) {
        // Ids grow with creation, so the smallest is the first strip in list order; the search
        // below takes the smallest id at either end for the same reason. Each merge turns two
        // strips into one, so the loop ends.
        const int64_t i = *ready.begin();
        const auto [f, l] = endsOf(i);
        int64_t j = -1;
        for (int32_t p : {f, l})
            for (int64_t c : ends[p])
                if (c != i && (j < 0 || c < j)) j = c;
        if (j < 0) {
            ready.erase(i);
            continue;
        }
        // Must come before remove, which takes both strips out of the list.
        const int32_t k = list.at(i)->IsAdjacentTo(*list.at(j));
        const auto [jf, jl] = endsOf(j);
        std::unique_ptr<TTerrainLineStrip> a = remove(i), b = remove(j);
        const auto [mf, ml] = insert(Merge(*a, *b, k));
        for (int32_t p : {f, l, jf, jl, mf, ml}) refresh(p);
    }
    for (auto& [id, s] : list) LineStrips.push_back(std::move(s));
}

void TTerrainBoundaryCalculator::MarkClosedLineStrips()
{
    for (auto& s : LineStrips) {
        // {1, 2, 3, 1} becomes {1, 2, 3} with Closed set. A second run over the same strips would
        // find different ends and reset Closed, so this runs once after each join.
        s->Closed = s->Points.size() > 1 && s->Points.front() == s->Points.back();
        if (s->Closed) s->Points.pop_back();
    }
}

void TTerrainBoundaryCalculator::ClassifyBoundaries()
{
    CountClosed = CountSimple = CountComplex = CountEmpty = 0;
    const int32_t np = Terrain->PointCount();
    std::vector<int32_t> counter(static_cast<size_t>(std::max(0, np)), 0);
    // The centroids of every triangle of the terrain in a uniform grid.
    const int32_t nt = Terrain->TriangleCount();
    std::vector<double> cx(static_cast<size_t>(nt)), cy(static_cast<size_t>(nt));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int32_t t = 0; t < nt; ++t) {
        const auto& p = Terrain->TriangleList[static_cast<size_t>(t)].Points;
        const TTerrainPoint &a = Terrain->PointList[static_cast<size_t>(p[0])],
                            &b = Terrain->PointList[static_cast<size_t>(p[1])],
                            &c = Terrain->PointList[static_cast<size_t>(p[2])];
        cx[static_cast<size_t>(t)] = (a.FX + (b.FX + c.FX)) * 0.3333333333333333;
        cy[static_cast<size_t>(t)] = (a.FY + (b.FY + c.FY)) * 0.3333333333333333;
        if (t == 0) {
            x0 = x1 = cx[0];
            y0 = y1 = cy[0];
        }
        x0 = std::min(x0, cx[static_cast<size_t>(t)]);
        x1 = std::max(x1, cx[static_cast<size_t>(t)]);
        y0 = std::min(y0, cy[static_cast<size_t>(t)]);
        y1 = std::max(y1, cy[static_cast<size_t>(t)]);
    }
    // Gives about one centroid per cell: 100 triangles make 10 by 10 cells. The lower bound of 1
    // keeps side usable as a divisor when there are no triangles.
    const int32_t side = std::max(1, static_cast<int32_t>(std::sqrt(static_cast<double>(nt))));
    const double w = std::max((x1 - x0) / side, 1e-12), h = std::max((y1 - y0) / side, 1e-12);
    // The clamp brings the largest centroid back into the grid: with x0 = 0, w = 2 and side = 5, x
    // = 10 falls in column 5 and is moved to 4.
    auto col = [&](double x) { return std::clamp(static_cast<int32_t>(std::floor((x - x0) / w)), 0, side - 1); };
    auto row = [&](double y) { return std::clamp(static_cast<int32_t>(std::floor((y - y0) / h)), 0, side - 1); };
    std::vector<int32_t> start(static_cast<size_t>(side) * side + 1, 0), cell(static_cast<size_t>(nt));
    for (int32_t t = 0; t < nt; ++t)
        ++start[static_cast<size_t>(row(cy[static_cast<size_t>(t)])) * side + col(cx[static_cast<size_t>(t)]) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    {
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (int32_t t = 0; t < nt; ++t)
            cell[static_cast<size_t>(fill[static_cast<size_t>(row(cy[static_cast<size_t>(t)])) * side +
                                          col(cx[static_cast<size_t>(t)])]++)] = t;
    }
    std::vector<double> xs, ys;
    const std::string caption = TranslateText("Ανίχνευση περιμέτρων");
    if (Progress) Progress(caption, 0);
    for (size_t k = 0; k < LineStrips.size(); ++k) {
        TTerrainLineStrip* s = LineStrips[k].get();
        s->Simple = true;
        s->Complex = false;
        // Resetting just this strip's points keeps out the counts of earlier strips without
        // clearing the whole table.
        for (int32_t p : s->Points)
            if (p >= 0 && p < np) counter[static_cast<size_t>(p)] = 0;
        for (int32_t p : s->Points) {
            if (p < 0 || p >= np) continue;
            // Two loops that touch at point 5 can arrive joined as {5, 9, 8, 5, 6, 7}; the second
            // visit to 5 clears Simple, and a third would set Complex.
            const int32_t c = ++counter[static_cast<size_t>(p)];
            if (c > 1) s->Simple = false;
            if (c > 2) s->Complex = true;
        }
        s->Counts.clear();
        for (int32_t p : s->Points) s->Counts.push_back(p >= 0 && p < np ? counter[static_cast<size_t>(p)] : 0);
        // Empty holds until the centroid of some terrain triangle lies inside, so a hole stays
        // empty and an outer perimeter does not. Centroids are tested rather than corners, because
        // corners of adjoining triangles lie on the strip itself. A strip with fewer than three
        // usable points stays empty.
        s->Empty = true;
        xs.clear();
        ys.clear();
        for (int32_t p : s->Points) {
            if (p < 0 || p >= np) continue;
            xs.push_back(Terrain->PointList[static_cast<size_t>(p)].FX);
            ys.push_back(Terrain->PointList[static_cast<size_t>(p)].FY);
        }
        if (xs.size() >= 3 && nt > 0) {
            const double bx0 = *std::min_element(xs.begin(), xs.end()), bx1 = *std::max_element(xs.begin(), xs.end());
            const double by0 = *std::min_element(ys.begin(), ys.end()), by1 = *std::max_element(ys.begin(), ys.end());
            // Visits just the cells that the strip's bounding box touches, and the first hit ends
            // the loops.
            for (int32_t r = row(by0); r <= row(by1) && s->Empty; ++r)
                for (int32_t q = col(bx0); q <= col(bx1) && s->Empty; ++q) {
                    const size_t c = static_cast<size_t>(r) * side + q;
                    for (int32_t k = start[c]; k < start[c + 1]; ++k) {
                        const int32_t t = cell[static_cast<size_t>(k)];
                        if (InsidePolygon(cx[static_cast<size_t>(t)], cy[static_cast<size_t>(t)], xs, ys)) {
                            s->Empty = false;
                            break;
                        }
                    }
                }
        }
        CountClosed += s->Closed;
        CountSimple += s->Simple;
        CountComplex += s->Complex;
        CountEmpty += s->Empty;
        if (Progress) Progress(caption, static_cast<double>(k) / static_cast<double>(LineStrips.size()));
    }
}

void TTerrainBoundaryCalculator::ConvertLineStripsToLines(TDrawing& Drawing) const
{
    TDrawingLayer* layer = Drawing.GetDefaultLayer();
    if (!layer) return;
    for (const auto& s : LineStrips) {
        if (s->Points.empty()) continue;
        TDrawingLine* l = layer->NewLine();
        // White marks the strips that TriangulateLineStrips would try to fill.
        l->SetColor(s->Simple && s->Empty ? BoundaryWhite : BoundaryBlue);
        for (int32_t p : s->Points) {
            const TTerrainPoint& q = Terrain->GetPoint(p);
            l->AddPoint(-1, q.FX, q.FY, 0, false);
        }
        // MarkClosedLineStrips removed the repeated point, so the first is added again to close
        // the line; an open strip gets closed too.
        const TTerrainPoint& q = Terrain->GetPoint(s->Points.front());
        l->AddPoint(-1, q.FX, q.FY, 0, false);
    }
}

void TTerrainBoundaryCalculator::ConvertLineStripsToBoundaries(bool Check) const
{
    for (const auto& s : LineStrips) {
        if (Check && !(s->Simple && s->Empty)) continue;
        const int32_t li = Terrain->NewLine(pobPerimeter).Index;
        // The line is fetched by index for each point, so no reference to it is held while the
        // terrain changes.
        for (int32_t p : s->Points) Terrain->GetLine(li).NewPoint(*Terrain, p);
    }
}

int32_t TTerrainBoundaryCalculator::TriangulateLineStrips()
{
    int32_t count = 0;
    const std::string caption = TranslateText("Υπολογισμός τριγώνων");
    if (Progress) Progress(caption, 0);
    for (size_t k = 0; k < LineStrips.size(); ++k) {
        const TTerrainLineStrip* s = LineStrips[k].get();
        if (s->Simple && s->Empty) {
            const int32_t li = Terrain->NewLine(pobPerimeter).Index;
            for (int32_t p : s->Points) Terrain->GetLine(li).NewPoint(*Terrain, p);
            Terrain->GetLine(li).Flags.SetExcluded(true);
            if (TriangulateBoundary(*Terrain, Terrain->GetLine(li), nullptr, true)) ++count;
            // The perimeter line is just input for TriangulateBoundary and is deleted whether or
            // not that succeeds. The strips still to come hold point indexes, so this relies on
            // PerformDelete leaving the point numbering as it is.
            Terrain->GetLine(li).Flags.SetDeleted(true);
            Terrain->PerformDelete();
        }
        if (Progress) Progress(caption, static_cast<double>(k) / static_cast<double>(LineStrips.size()));
    }
    // The derived data is rebuilt once, after the last strip. LineStrips still describes the rims
    // as they were before filling; GetBoundaries has to run again for the new ones.
    Terrain->SetVertexOrder();
    Terrain->LinkTriangles();
    Terrain->LinkPointsToTriangles();
    Terrain->LinkPointsToLines();
    Terrain->GenerateNormals();
    Terrain->CalculateExtents();
    return count;
}

}  // namespace vialtro

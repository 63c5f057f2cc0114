/*
 * Places parcel names, numbers the vertices of zones and parcel parts, and draws the annotated
 * leader of a zone vertex. A name position comes from cutting the set with horizontal lines and
 * taking the middle of the widest inner piece. Numbering is one Refresh: the parcels' boxes become
 * a filter region, the accepted vertices go into a list and a search grid under the same indices,
 * and the grid then finds coincident vertices so that a place gets one number. The numbers end up
 * both in the label list and in the vertices' KthmIndex. The leader shares no state with either
 * and works from the road's axis.
 */
#include "parcels/items/kthm_names.h"

#include "core/translate.h"
#include "engine/vectors.h"
#include "geometry/kor_element.h"
#include "geometry/uniform_grid.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "parcels/kernel/poly_intersect.h"
#include "parcels/items/text_grid.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

namespace vialtro::parcels {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The counter-clockwise ring of a box.
void BoxRing(const TBox2& b, TPolySet& Set)
{
    TVertexList* l = Set.NewLine(true);
    l->AddAfterLast(TVector2{b.P1.X, b.P1.Y});
    l->AddAfterLast(TVector2{b.P2.X, b.P1.Y});
    l->AddAfterLast(TVector2{b.P2.X, b.P2.Y});
    l->AddAfterLast(TVector2{b.P1.X, b.P2.Y});
}

bool FiniteBox(const TBox2& b)
{
    return std::isfinite(b.P1.X) && std::isfinite(b.P1.Y) && std::isfinite(b.P2.X) && std::isfinite(b.P2.Y);
}

}  // namespace

// ---- parcel names ----

TVector2 TKthmNamePosFinder::CalcNamePos(const TPolySet& Set)
{
    if (Set.Count() == 0 || !Set.Line(0) || !Set.Line(0)->First())
        throw EGeometricError(TranslateText("Το κτήμα δεν έχει κορυφές"));
    const TVertexList& ring = *Set.Line(0);
    const TBox2 box = ring.FindBoundingBox();
    // The lines reach one unit past the first ring's box on both sides, so their end points lie
    // outside that ring.
    const double left = box.P1.X - 1, right = box.P2.X + 1;
    TVertexList sorted;
    ring.CopyTo(sorted);
    // The set is const, so a copy is sorted. The halfway lines below need Y to rise from entry to
    // entry.
    sorted.Sort();
    std::vector<double> lines;
    for (const TVertex* v = sorted.First(); v; v = v->NextV())
        lines.push_back(v->Y());
    TVector2 best = WidestRun(Set, left, right, lines);
    // A NaN in X is WidestRun's sign that no line had an inner piece.
    if (!std::isnan(best.X))
        return best;
    // Lines through the vertices that all run along edges (a rectangle with
    // sides along the axes): the lines halfway between them.
    std::vector<double> middles;
    // Levels closer than GeomTolerance count as one, so vertices that share a Y add no line.
    // Vertices at Y 0, 0, 10, 10 leave the single line Y = 5.
    for (size_t i = 1; i < lines.size(); ++i)
        if (lines[i] - lines[i - 1] >= GeomTolerance)
            middles.push_back((lines[i] + lines[i - 1]) / 2);
    return WidestRun(Set, left, right, middles);
}

TVector2 TKthmNamePosFinder::WidestRun(const TPolySet& Set, double Left, double Right,
                                       const std::vector<double>& Lines)
{
    // NaN stands for "nothing found yet". A comparison with NaN is false, so the tests below ask
    // isnan before comparing widths.
    double bestWidth = NaN;
    TVector2 best{NaN, NaN};
    TVertexList parts;
    for (const double y : Lines) {
        double width = NaN;
        TVector2 point{NaN, NaN};
        try {
            fLinePosFinder.LinePos(TVector2{Left, y}, TVector2{Right, y}, Set, parts);
        } catch (const EGeometricError&) {
            continue;
        }
        for (const TVertex* p = parts.First(); p; p = p->NextV()) {
            const TVertex* q = p->NextV();
            // The EdgePos of a point describes the piece from it to the next point, so the last
            // point has no piece of its own.
            if (p->EdgePos != TEdgePos::edgeInner || !q)
                continue;
            const double w = PointDistance(p->Point, q->Point);
            if (std::isnan(width) || w > width) {
                width = w;
                point = TVector2{(p->X() + q->X()) / 2, (p->Y() + q->Y()) / 2};
            }
        }
        // The comparison is strict: of equally wide runs the first line in Lines wins.
        if (!std::isnan(width) && (std::isnan(bestWidth) || width > bestWidth)) {
            bestWidth = width;
            best = point;
        }
    }
    return best;
}

std::optional<TVector2> TKthmNamePosFinder::CalcNamePosSimple(const TPolySet& Set)
{
    if (Set.Count() == 0 || !Set.Line(0) || !Set.Line(0)->First())
        return std::nullopt;
    // A plain mean of vertices, not the centre of the area. The square (0,0), (10,0), (10,10),
    // (0,10) gives (5,5), and one more vertex at (5,0) pulls it to (5,4). The guard above ensures
    // that n is at least 1.
    double x = 0, y = 0;
    int32_t n = 0;
    for (const TVertex* v = Set.Line(0)->First(); v; v = v->NextV()) {
        x += v->X();
        y += v->Y();
        ++n;
    }
    return TVector2{x / n, y / n};
}

// ---- vertex numbers ----

TKthmVertexLabelsFinder::TKthmVertexLabelsFinder() = default;
// Defined here and not in the header, which only forward-declares gdTGrid2D: unique_ptr needs the
// complete type to delete the grid.
TKthmVertexLabelsFinder::~TKthmVertexLabelsFinder() = default;

// Drops the working data but leaves fFilterRegion, so FilterRegion() still answers after Refresh
// has ended.
void TKthmVertexLabelsFinder::Clear()
{
    fVertices.clear();
    fVertices.shrink_to_fit();
    fGrid.reset();
}

void TKthmVertexLabelsFinder::BuildFilterRegion(const std::vector<const TPolySet*>& Parcels)
{
    // Emptied first: with no usable box the region stays without lines, and CollectVertices then
    // takes nothing from the filtered sets.
    fFilterRegion.Clear();
    // The boxes are united in pairs, then the pairs in pairs and so on: each
    // union meets operands of like size, where one growing region would be
    // copied and walked again for every box.
    std::vector<std::unique_ptr<TPolySet>> level;
    for (const TPolySet* p : Parcels) {
        if (!p)
            continue;
        const TBox2 box = p->FindBoundingBox();
        // A parcel without vertices (or with a vertex that is not finite)
        // has no box.
        if (!FiniteBox(box))
            continue;
        auto ring = std::make_unique<TPolySet>();
        BoxRing(box, *ring);
        level.push_back(std::move(ring));
    }
    if (level.empty())
        return;
    TPolyIntersector intersector;
    // Each pass about halves the number of regions: 5 boxes become 3, then 2, then 1.
    while (level.size() > 1) {
        std::vector<std::unique_ptr<TPolySet>> next;
        next.reserve((level.size() + 1) / 2);
        for (size_t i = 0; i + 1 < level.size(); i += 2) {
            auto united = std::make_unique<TPolySet>();
            intersector.Union(*level[i], *level[i + 1], *united);
            next.push_back(std::move(united));
        }
        // With an odd count the pair loop leaves the last region untouched, so it moves up to the
        // next pass as it is.
        if (level.size() % 2 == 1)
            next.push_back(std::move(level.back()));
        level.swap(next);
    }
    level.front()->SwapLines(fFilterRegion);
}

void TKthmVertexLabelsFinder::CollectVertices(const TVertexLabelSources& Sources)
{
    // An upper bound for the reserve, since vertices may still be filtered out.
    int64_t total = 0;
    for (const TPolySet* s : Sources.Filtered)
        total += s ? s->TotalPointCount() : 0;
    for (const TPolySet* s : Sources.Unfiltered)
        total += s ? s->TotalPointCount() : 0;
    fVertices.clear();
    fVertices.reserve(static_cast<size_t>(total));
    const bool useFilter = fFilterRegion.Count() > 0;
    for (TPolySet* s : Sources.Filtered) {
        if (!s || !useFilter)
            continue;
        s->ProcessVertices([&](TVertex* v, TVertexList&, bool&) {
            if (!std::isfinite(v->X()) || !std::isfinite(v->Y()))
                return;
            TPointPos pos = TPointPos::pntOuter;
            try {
                pos = fPointPosFinder.PointInPolygon(fFilterRegion, v->Point);
            } catch (const EGeometricError&) {
                return;
            }
            // A point on the region's border counts as inside. The outermost vertices of a parcel
            // lie exactly on its box and would otherwise be lost.
            if (pos == TPointPos::pntInner || pos == TPointPos::pntCoincident)
                fVertices.push_back(v);
        });
    }
    for (TPolySet* s : Sources.Unfiltered)
        if (s)
            s->ProcessVertices([&](TVertex* v, TVertexList&, bool&) {
                if (std::isfinite(v->X()) && std::isfinite(v->Y()))
                    fVertices.push_back(v);
            });
    // The item id is the index in fVertices, which Refresh uses to get from a search result back
    // to the vertex. Class 1 must match the ItemClass that Refresh searches for. fGrid must exist
    // before this runs.
    for (size_t i = 0; i < fVertices.size(); ++i)
        fGrid->CreateItem(static_cast<int32_t>(i), 1, fVertices[i]->X(), fVertices[i]->Y());
}

void TKthmVertexLabelsFinder::Refresh(const TVertexLabelSources& Sources, TTextGridItemList& Items)
{
    fGrid = std::make_unique<vialtro::gdTGrid2D>(1.0);
    try {
        BuildFilterRegion(Sources.Parcels);
        CollectVertices(Sources);
        // Emptied only after the vertices are collected: if an earlier step throws, the previous
        // labels stay.
        Items.Clear();
        int32_t number = Sources.StartNumber;
        if (!fVertices.empty()) {
            vialtro::gdTGrid2D& g = *fGrid;
            g.Calibrate();
            g.Search.Options.ItemClass = 1;
            g.InsertAll();
            g.CalculateStats();
            // Room for more results than there are vertices, so even a search that finds them all
            // fits.
            g.SearchResult.assign(std::max<size_t>(256, fVertices.size() + 1), vialtro::gdTResult{});
            // Numbered vertices are struck out in this copy. fVertices must stay whole, because
            // the search results index into it.
            std::vector<TVertex*> entries = fVertices;  // cleared once numbered
            for (size_t k = 0; k < entries.size(); ++k) {
                TVertex* vk = entries[k];
                if (!vk)
                    continue;
                g.SearchCircle(vk->X(), vk->Y(), SamePlace);
                g.GetItems();
                std::vector<size_t> found;
                for (int32_t r = 0; r < g.SearchResultCount; ++r) {
                    const size_t j = static_cast<size_t>(g.SearchResult[static_cast<size_t>(r)].ItemId);
                    if (j != k && PointDistance(fVertices[j]->Point, vk->Point) <= SamePlace)
                        found.push_back(j);
                }
                // One vertex with -2 is enough to leave the whole place unlabelled.
                bool unlabelled = vk->KthmIndex == -2;
                for (size_t j : found)
                    unlabelled = unlabelled || fVertices[j]->KthmIndex == -2;
                if (unlabelled) {
                    vk->KthmIndex = -2;
                    for (size_t j : found)
                        fVertices[j]->KthmIndex = -2;
                    // These vertices are not struck out of entries. When their turn comes they
                    // find the -2 again and are passed over in the same way.
                    continue;
                }
                Items.AddAfterLast(std::to_string(number), polyra::vcVector2(vk->X(), vk->Y()));
                vk->KthmIndex = number;
                entries[k] = nullptr;
                for (size_t j : found) {
                    fVertices[j]->KthmIndex = number;
                    entries[j] = nullptr;
                }
                // Advances only for a labelled place. With StartNumber 1, two vertices at one
                // place and a third elsewhere use the numbers 1 and 2.
                ++number;
            }
        }
    } catch (...) {
        Clear();
        throw;
    }
    // The list holds plain pointers to vertices owned by the sources, so it is emptied on both
    // ways out and none is kept between runs.
    Clear();
}

// ---- zone vertex annotation ----

bool TApalLabelInserter::AnnotateVertex(const vialtro::TRoad& Road, const TVector2& P, vialtro::TDrawingLayer& Layer)
{
    if (!std::isfinite(P.X) || !std::isfinite(P.Y))
        return false;
    double distance = 0;
    const double station = Road.KmPosOfPoint(vialtro::TRealPoint{P.X, P.Y}, distance);
    if (station == Undefined || !std::isfinite(station))
        return false;
    double ax = 0, ay = 0;
    int koryfi = -1, element = -1;
    Road.ItemsofAxis(station, ax, ay, koryfi, element, 0);
    // koryfi starts at -1; a negative value after the call means there is no axis point to lead
    // to.
    if (koryfi < 0)
        return false;
    const double dx = ax - P.X, dy = ay - P.Y, len = std::hypot(dx, dy);
    // On the axis there is no direction to lead from.
    if (!(len > 1e-9))
        return false;
    // u points from P to the axis, n is u turned a quarter counter-clockwise, and S is the far end
    // of the leader. With P (100,0) and axis point (100,50), u is (0,1), S is (100,-80) and the
    // arrow's corners are (95,-10) and (105,-10).
    const TVector2 u{dx / len, dy / len};
    const TVector2 n{-u.Y, u.X};
    const TVector2 S{P.X - 80 * u.X, P.Y - 80 * u.Y};
    vialtro::TDrawingLine* line = Layer.NewLine();
    // One polyline makes the shaft from S to P and then the arrow head, which starts and ends at
    // P.
    for (const TVector2& q : {S, P, TVector2{P.X - 10 * u.X + 5 * n.X, P.Y - 10 * u.Y + 5 * n.Y},
                              TVector2{P.X - 10 * u.X - 5 * n.X, P.Y - 10 * u.Y - 5 * n.Y}, P})
        line->AddPoint(-1, q.X, q.Y, 0, false);

    double angle = std::atan2(u.Y, u.X) * 180 / std::numbers::pi;
    TVector2 o{0.5 * u.X, 0.5 * u.Y};
    bool turned = false;
    // Text that would stand upside down is turned by 180 degrees: 135 becomes -45. Exactly 90 and
    // -90 stay as they are.
    if (angle > 90) {
        angle -= 180;
        turned = true;
    } else if (angle < -90) {
        angle += 180;
        turned = true;
    }
    if (turned)
        o = TVector2{-o.X, -o.Y};
    const TVector2 G{S.X + 2.0 / 3.0 * (P.X - S.X), S.Y + 2.0 / 3.0 * (P.Y - S.Y)};
    auto text = [&](const std::string& s, const TVector2& at, polyra::vcTRectAlignment alignment) {
        vialtro::TDrawingString* t = Layer.NewString();
        t->SetText(s);
        t->SetX(at.X);
        t->SetY(at.Y);
        t->SetAngle(angle);
        t->SetAlignment(alignment);
    };
    // Turned text runs against u, so its right end, not its left, is anchored at S.
    text("X=" + FixedText(P.X, 3), TVector2{S.X + o.X, S.Y + o.Y},
         turned ? polyra::vcalBottomRight : polyra::vcalBottomLeft);
    text("Y=" + FixedText(P.Y, 3), TVector2{S.X - o.X, S.Y - o.Y}, turned ? polyra::vcalTopRight : polyra::vcalTopLeft);
    text(TranslateText("Χ.θ.=") + FixedText(station, 3), TVector2{G.X + o.X, G.Y + o.Y}, polyra::vcalBottomMiddle);
    // The distance is shown without its sign, so the text doesn't tell the side of the axis.
    text(FixedText(std::fabs(distance), 3), TVector2{G.X - o.X, G.Y - o.Y}, polyra::vcalTopMiddle);
    return true;
}

}  // namespace vialtro::parcels

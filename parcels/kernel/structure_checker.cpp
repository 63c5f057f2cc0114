/*
 * Finds vertices of neighbouring polygon sets that should fall together and either joins them or
 * lists them. Calculate copies the sets and runs a fixed chain on the copies: short edges out,
 * vertex table, vertex snapping, short edges out again, table with edges, edge snapping. Both
 * snapping steps work on fVertices and fEdges, whose indices double as grid item ids, so
 * AddVertices must have run before either. The tables point into the copies and are good only
 * while those live. With a report the copies are thrown away.
 */
#include "parcels/kernel/structure_checker.h"

#include "core/translate.h"
#include "parcels/kernel/error_reports.h"
#include "parcels/kernel/kernel_utils.h"
#include "parcels/kernel/structure_checks.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vialtro::parcels {

bool TKthmGrid::PointIntersectsLineSegment(double X, double Y, double X1, double Y1, double X2, double Y2)
{
    const TSegmentProjection p = ProjectPointOnSegment(TVector2{X1, Y1}, TVector2{X2, Y2}, TVector2{X, Y});
    return std::fabs(p.Across) < Epsilon && p.Along >= 0 && p.Along <= p.Length;
}

std::string TStructureReport::ToString() const
{
    if (!OnEdge)
        return PointText(Target, 3) + " <-> " + PointText(Vertex, 3);
    return PointText(Target, 3) + " close to " + PointText(Edge1, 3) + " -> " + PointText(Edge2, 3);
}

namespace {

// Room for every result of a search, and the end marker.
void SizeResults(gdTGrid2D& g, size_t n) { g.SearchResult.assign(std::max<size_t>(256, n + 1), gdTResult{}); }

}  // namespace

// Flattens all lines into one table where the vertices of a line are adjacent, so an edge is a
// pair of indices. A closed line of 3 vertices and then one of 4 give edges 0-1, 1-2, 2-0 and 3-4,
// 4-5, 5-6, 6-3. The records are new on each call, which drops the snap flags; Calculate carries
// them over itself.
void TStructureChecker::AddVertices(const std::vector<TPolySet*>& Sets, bool WithEdges)
{
    fVertices.clear();
    fEdges.clear();
    for (size_t s = 0; s < Sets.size(); ++s)
        for (int32_t i = 0; i < Sets[s]->Count(); ++i) {
            TVertexList* l = Sets[s]->Line(i);
            if (!l)
                continue;
            const int32_t first = static_cast<int32_t>(fVertices.size());
            for (TVertex* v = l->First(); v; v = v->NextV()) {
                if (!std::isfinite(v->X()) || !std::isfinite(v->Y()))
                    throw EGeometricError(TranslateText("Μη πεπερασμένη συντεταγμένη") + " " + PointText(v->Point, 7));
                const int32_t id = static_cast<int32_t>(fVertices.size());
                fVertices.push_back(TPointRec{v, static_cast<int32_t>(s)});
                if (WithEdges && id > first) {
                    if (PointDistance(fVertices[static_cast<size_t>(id - 1)].v->Point, v->Point) < GeomTolerance)
                        throw EGeometricError("");
                    fEdges.push_back(TLineSegRec{id - 1, id});
                }
            }
            const int32_t last = static_cast<int32_t>(fVertices.size()) - 1;
            if (WithEdges && l->Closed && last > first)
                fEdges.push_back(TLineSegRec{last, first});
        }
}

// Each vertex not yet snapped pulls the vertices of other sets around it onto its own point. Of
// two that find each other the earlier in the table stays and the later moves. The flag then keeps
// the later one from pulling in turn, and in reporting mode it keeps the pair from being listed
// from both ends.
void TStructureChecker::SnapVertexToVertex()
{
    if (fVertices.empty())
        throw EGeometricError(TranslateText("Ο πίνακας κορυφών είναι κενός"));
    auto g = std::make_unique<TKthmGrid>(1.0);
    for (size_t i = 0; i < fVertices.size(); ++i)
        g->CreateItem(static_cast<int32_t>(i), 1, fVertices[i].v->X(), fVertices[i].v->Y());
    g->Calibrate();
    g->Search.Options.ItemClass = 1;
    g->InsertAll();
    SizeResults(*g, fVertices.size());
    for (size_t i = 0; i < fVertices.size(); ++i) {
        if (fVertices[i].SnapedToVertex)
            continue;
        const TVertex* vi = fVertices[i].v;
        g->SearchCircle(vi->X(), vi->Y(), fTolerance);
        g->GetItems();
        for (int32_t k = 0; k < g->SearchResultCount; ++k) {
            TPointRec& w = fVertices[static_cast<size_t>(g->SearchResult[static_cast<size_t>(k)].ItemId)];
            if (w.Set == fVertices[i].Set)
                continue;
            // Points already within GeomTolerance are not counted or listed, yet their coordinates
            // are still made identical, which the exact comparison in SnapVertexToEdge relies on.
            if (PointDistance(w.v->Point, vi->Point) > GeomTolerance) {
                ++fVertexVertexSnaps;
                if (fReportingMode)
                    fReport->push_back(TStructureReport{vi->Point, w.v->Point, {}, {}, false});
            }
            if (!fReportingMode)
                w.v->Point = vi->Point;
            w.SnapedToVertex = true;
        }
    }
}

void TStructureChecker::SnapVertexToEdge()
{
    auto g = std::make_unique<TKthmGrid>(1.0);
    for (size_t i = 0; i < fVertices.size(); ++i)
        g->CreateItem(static_cast<int32_t>(i), 1, fVertices[i].v->X(), fVertices[i].v->Y());
    for (size_t e = 0; e < fEdges.size(); ++e)
        g->CreateItemIndex(static_cast<int32_t>(e), 2, fEdges[e].ID1, 1, fEdges[e].ID2, 1);
    g->Epsilon = fTolerance;
    g->Calibrate();
    g->Search.Options.ItemClass = 3;
    g->InsertAll();
    g->SearchGrid();
    g->Search.Options.ItemClass = 2;
    SizeResults(*g, fEdges.size());
    // Vertices waiting to go into an edge, by the edge's start vertex: the
    // position along the edge and the point.
    std::vector<std::vector<std::pair<double, TVector2>>> waiting(fVertices.size());
    for (size_t i = 0; i < fVertices.size(); ++i) {
        TPointRec& r = fVertices[i];
        // The edges in every cell within the tolerance of the vertex (an
        // edge just across a cell border from it is as near as one in its
        // own cell), in edge order.
        std::vector<int32_t> found;
        const gdTGrid2D::TCellRange cells =
            g->CellsOf(r.v->X() - fTolerance, r.v->Y() - fTolerance, r.v->X() + fTolerance, r.v->Y() + fTolerance);
        for (int32_t cy = cells.Y1; cy <= cells.Y2; ++cy)
            for (int32_t cx = cells.X1; cx <= cells.X2; ++cx)
                for (int32_t index : g->CellItems(cx, cy)) {
                    const gdTItem& item = g->Item[static_cast<size_t>(index)];
                    if (item.GridClass != gdSegment || item.ItemClass != 2)
                        continue;
                    if (g->PointIntersectsLineSegment(r.v->X(), r.v->Y(), item.Vertex[0].X, item.Vertex[0].Y,
                                                      item.Vertex[1].X, item.Vertex[1].Y))
                        found.push_back(item.ItemId);
                }
        // An edge running through several of the cells is found once in each.
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        for (int32_t e : found) {
            const TLineSegRec& edge = fEdges[static_cast<size_t>(e)];
            const TPointRec& a = fVertices[static_cast<size_t>(edge.ID1)];
            const TPointRec& b = fVertices[static_cast<size_t>(edge.ID2)];
            // A vertex lying exactly on an end of the edge is already joined to it, usually by the
            // vertex snapping before, which copies coordinates bit for bit.
            if (a.Set == r.Set || (a.v->Point.X == r.v->Point.X && a.v->Point.Y == r.v->Point.Y) ||
                (b.v->Point.X == r.v->Point.X && b.v->Point.Y == r.v->Point.Y))
                continue;
            // Uses the ends as they lie now: the grid still holds them as they were when it was
            // built, and earlier turns of this loop may have moved them.
            const TSegmentProjection p = ProjectPointOnSegment(a.v->Point, b.v->Point, r.v->Point);
            if (fReportingMode) {
                if (p.Across > GeomTolerance)
                    fReport->push_back(TStructureReport{r.v->Point, p.Foot, a.v->Point, b.v->Point, true});
            } else if (r.SnapedToVertex || r.SnapedToEdge) {
                // Moving a vertex that already shares a point with another set would break that
                // join, so it stays and the edge takes up its point as a new vertex.
                r.SnapedToEdge = true;
                // Each vertex starts at most one edge, so the start index is enough to name the
                // edge.
                waiting[static_cast<size_t>(edge.ID1)].emplace_back(p.Along, r.v->Point);
            } else {
                r.v->Point = p.Foot;
                r.SnapedToEdge = true;
            }
            ++fVertexSegmentSnaps;
        }
    }
    if (fReportingMode)
        return;
    for (size_t i = 0; i < waiting.size(); ++i) {
        auto& queue = waiting[i];
        if (queue.empty())
            continue;
        // Points at 3 and 1 along an edge go in as 1, 3, each behind the one before, so the line
        // does not double back. For the edge that closes a ring the start is the last vertex, and
        // the points go to the end of the list.
        std::stable_sort(queue.begin(), queue.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        TVertex* after = fVertices[i].v;
        for (const auto& [along, point] : queue)
            after = after->List()->AddAfter(after, point);
    }
}

void TStructureChecker::Calculate(const std::vector<TPolySet*>& PolySets, double Tolerance,
                                  std::vector<TStructureReport>* Report)
{
    fTolerance = Tolerance;
    fReport = Report;
    fReportingMode = Report != nullptr;
    fVertexVertexSnaps = fVertexSegmentSnaps = 0;
    if (fReport)
        fReport->clear();
    // Copies to work on; written back only after every step succeeded.
    std::vector<std::unique_ptr<TPolySet>> copies;
    std::vector<TPolySet*> work;
    for (TPolySet* s : PolySets) {
        copies.push_back(std::make_unique<TPolySet>());
        // A null set gets an empty copy, which keeps copies and PolySets in step by index.
        if (s)
            s->CopyTo(*copies.back());
        work.push_back(copies.back().get());
    }
    try {
        RemoveShortEdges(work, fTolerance);
        AddVertices(work, false);
        SnapVertexToVertex();
        // Snapping can bring neighbours in a line onto one point, and AddVertices refuses edges
        // that short.
        RemoveShortEdges(work, fTolerance);
        // The vertices snapped so far stay marked in the new table.
        std::vector<TVertex*> snapped;
        for (const TPointRec& r : fVertices)
            if (r.SnapedToVertex)
                snapped.push_back(r.v);
        // These serve as addresses only and must not be followed: the pass above may have deleted
        // some of the vertices. None is created before the lookup, so an address cannot have come
        // to mean another vertex.
        std::sort(snapped.begin(), snapped.end());
        AddVertices(work, true);
        for (TPointRec& r : fVertices)
            r.SnapedToVertex = std::binary_search(snapped.begin(), snapped.end(), r.v);
        SnapVertexToEdge();
    } catch (...) {
        fVertices.clear();
        fEdges.clear();
        if (fReport)
            fReport->clear();
        AddPlanMessage(TranslateText("Απέτυχε η γεωμετρική διόρθωση"), PlanMessageError, TVector2{});
        throw;
    }
    fVertices.clear();
    fEdges.clear();
    // The copies lost their short edges in reporting mode too, so they must not be written back
    // then.
    if (!fReportingMode)
        for (size_t i = 0; i < PolySets.size(); ++i)
            if (PolySets[i])
                PolySets[i]->SwapLines(*copies[i]);
}

void TStructureChecker::Calculate(const std::vector<TPolySet*>& PolySets, double Tolerance, TErrorReportList* Report)
{
    if (!Report) {
        Calculate(PolySets, Tolerance, static_cast<std::vector<TStructureReport>*>(nullptr));
        return;
    }
    Report->Clear();
    std::vector<TStructureReport> findings;
    // If this raises, Report stays empty.
    Calculate(PolySets, Tolerance, &findings);
    Report->AddReports(findings);
}

}  // namespace vialtro::parcels

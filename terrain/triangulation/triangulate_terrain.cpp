#include "terrain/triangulation/triangulate_terrain.h"

#include "core/busy_state.h"
#include "core/log.h"
#include "core/text_format.h"
#include "core/translate.h"
#include "geometry/plane_geometry.h"
#include "geometry/uniform_grid.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"
#include "terrain/triangulation/delaunay_mesh.h"
#include "terrain/validation/ring_nesting.h"
#include "terrain/validation/validate_terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>
#include <utility>

namespace vialtro {
namespace {

struct TRing {
    std::vector<double> X, Y;
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool Inside(double x, double y) const
    {
        if (x < X0 || x > X1 || y < Y0 || y > Y1) return false;
        return PointInPolygonXY(x, y, X, Y);
    }
};

// The progress panel's state of a run, drawn when there is a view.
struct TProgress {
    TTriangulationView* View;
    TTriangulationProgress State;
    void Set(int32_t Stage, double Fraction)
    {
        if (!View) return;
        State.Stage = Stage;
        State.Fraction[static_cast<size_t>(Stage)] = Fraction;
        View->DrawProgress(State);
    }
};

// Switches the view's caching off on every way out of a run.
struct TViewGuard {
    TTriangulationView* View;
    explicit TViewGuard(TTriangulationView* v) : View(v)
    {
        if (View) View->CachingOn();
    }
    ~TViewGuard()
    {
        if (View) View->CachingOff();
    }
};

TValidationWindowHook ValidationWindow = nullptr;

}  // namespace

TValidationWindowHook SetValidationWindowHook(TValidationWindowHook Hook) { return std::exchange(ValidationWindow, Hook); }

bool TriangulateTerrain(TTerrain& T, TTriangulationView* Grx, bool Mode)
{
    if (T.PointCount() < 3) return false;
    // The hourglass for the whole run, restored on every way out.
    TBusyState busy;
    T.ClearTriangleTree();
    // The points and lines must be sound; the old TIN is not looked at.
    // The window shows every finding: the full check runs for it.
    bool valid = PrecheckTerrain(T, Grx);
    if (!valid && Mode && ValidationWindow) {
        FreeValidationData();
        ValidateTerrain(T, Grx, true);
        const bool repaired = ValidationWindow(T, Grx);
        FreeValidationData();
        // OK has repaired the terrain as the window showed: the run goes on
        // when the check finds it sound now.
        if (repaired) {
            valid = PrecheckTerrain(T, Grx);
            if (!valid && Grx)
                Grx->Report(TranslateText("Ο έλεγχος εδάφους βρίσκει ακόμα σφάλματα: τα τρίγωνα δεν υπολογίστηκαν."));
        }
    }
    FreeValidationData();
    if (!valid) return false;
    // The repair may have merged or removed points.
    const int32_t n = T.PointCount();
    if (n < 3) return false;
    TViewGuard guard(Grx);
    TProgress progress{Grx, {}};
    if (Grx) progress.State.Title = TranslateTextFmt("Υπολογισμός - %s", {T.Name});
    progress.Set(0, 0);

    // Origin: the truncated minimum over all points, so whole-unit shifts of
    // the terrain give the same working coordinates.
    double mx = T.GetPoint(0).FX, my = T.GetPoint(0).FY;
    for (const TTerrainPoint& p : T.PointList) {
        mx = std::min(mx, p.FX);
        my = std::min(my, p.FY);
    }
    const double ox = std::trunc(mx), oy = std::trunc(my);
    std::vector<double> X(n), Y(n);
    std::vector<uint8_t> included(n, 0);
    std::vector<int32_t> lineOf(n, -1);
    for (int32_t i = 0; i < n; ++i) {
        X[i] = T.GetPoint(i).FX - ox;
        Y[i] = T.GetPoint(i).FY - oy;
    }

    // Closed lines, their rings and nesting levels: the number of other
    // closed lines that hold a vertex of the line.
    const int32_t lines = T.POBCount();
    std::vector<TRing> rings(lines);
    std::vector<int32_t> closed;
    for (int32_t l = 0; l < lines; ++l) {
        const TTerrainLine& L = T.GetLine(l);
        if (L.FPOBType == pobBreakline) continue;
        TRing& r = rings[l];
        for (int32_t v : L.POBPointList) {
            if (v < 0 || v >= n) continue;
            r.X.push_back(X[v]);
            r.Y.push_back(Y[v]);
        }
        if (r.X.empty()) continue;
        r.X0 = *std::min_element(r.X.begin(), r.X.end());
        r.X1 = *std::max_element(r.X.begin(), r.X.end());
        r.Y0 = *std::min_element(r.Y.begin(), r.Y.end());
        r.Y1 = *std::max_element(r.Y.begin(), r.Y.end());
        closed.push_back(l);
    }
    {
        std::vector<TRingXY> closedRings(closed.size());
        for (size_t c = 0; c < closed.size(); ++c) {
            closedRings[c].X = rings[closed[c]].X;
            closedRings[c].Y = rings[closed[c]].Y;
        }
        const std::vector<std::vector<int32_t>> holders = RingsHoldingVertices(closedRings);
        for (size_t c = 0; c < closed.size(); ++c) T.GetLine(closed[c]).FLevel = static_cast<int32_t>(holders[c].size());
    }
    progress.Set(0, 0.2);
    bool oasesOutermost = true;
    for (int32_t l : closed)
        if (T.GetLine(l).FLevel == 0 && T.GetLine(l).FPOBType != pobOasis) oasesOutermost = false;
    const int32_t O = oasesOutermost ? 1 : 0;

    // The points of the area: inside an odd number of rings when perimeters
    // are outermost, an even number when oases are; ring vertices always.
    // The enabled points go into a grid, and each ring's polygon search
    // toggles the points inside it: the work grows with the points near
    // each ring, not with the rings times all points.
    for (int32_t i = 0; i < n; ++i) included[i] = O;
    if (!closed.empty()) {
        gdTGrid2D grid(4);
        for (int32_t i = 0; i < n; ++i)
            if (T.GetPoint(i).GetEnabled()) grid.CreateItem(i, 1, X[i], Y[i]);
        if (grid.Items > 2) {
            grid.Calibrate();
            grid.CalculateStats();
            grid.SearchGrid();
            grid.Search.Options.ItemClass = -1;
            grid.InsertAll();
            std::vector<gdTVertex> polygon;
            for (int32_t l : closed) {
                polygon.clear();
                for (size_t v = 0; v < rings[l].X.size(); ++v) polygon.push_back({-1, -1, rings[l].X[v], rings[l].Y[v]});
                grid.SearchPolygon(polygon.data(), static_cast<int32_t>(polygon.size()));
                grid.Search.Options.ItemClass = 1;
                grid.Search.Options.SearchItems = -1;
                grid.GetItems();
                for (int32_t k = 0; k < grid.SearchResultCount; ++k)
                    included[grid.SearchResult[static_cast<size_t>(k)].ItemId] ^= 1;
            }
        }
    }
    for (int32_t l : closed)
        for (int32_t v : T.GetLine(l).POBPointList)
            if (v >= 0 && v < n) {
                included[v] = 1;
                lineOf[v] = l;
            }
    std::vector<int32_t> insert;
    for (int32_t i = 0; i < n; ++i)
        if (T.GetPoint(i).GetEnabled() && included[i]) insert.push_back(i);
    progress.Set(0, 1);
    if (insert.size() < 3) return false;

    // Insertion.
    progress.Set(1, 0);
    TDelaunayMesh mesh;
    mesh.Reset(X, Y);
    int32_t failed = -1;
    struct TInsertProgress {
        TProgress* Progress;
        double Count;
        static void Hear(void* Context, size_t Done)
        {
            auto* p = static_cast<TInsertProgress*>(Context);
            p->Progress->Set(1, static_cast<double>(Done) / p->Count);
        }
    } insertProgress{&progress, static_cast<double>(insert.size())};
    if (!mesh.InsertAll(insert, failed, Grx ? &TInsertProgress::Hear : nullptr, &insertProgress)) {
        LogRealPair("Could not insert delaunay point at ", T.GetPoint(failed).FX, T.GetPoint(failed).FY);
        progress.Set(1, 1);
        return false;
    }
    if (!mesh.RestoreHull()) {
        LogLine("The convex hull of the terrain's points could not be made edges of the triangulation");
        progress.Set(1, 1);
        return false;
    }
    // Points all on one line make no triangle: the run fails and the old TIN
    // stays (an empty TIN would lose every point).
    bool flat = true;
    for (const TDelaunayMesh::TTri& r : mesh.Triangles())
        if (!r.Dead && !mesh.IsSuper(r.V[0]) && !mesh.IsSuper(r.V[1]) && !mesh.IsSuper(r.V[2])) {
            flat = false;
            break;
        }
    progress.Set(1, 1);
    if (flat) {
        LogLine("The points of the terrain lie on one line: no triangle can be made");
        return false;
    }

    // The sides over the maximum edge length, taken from the Delaunay
    // triangulation of the points before any line is forced into it: the
    // limit trims the triangles that join points far apart (round the
    // survey's edge, over its gaps). The sides that forcing a line makes are
    // not among them, so a long line segment and the fans beside it leave
    // no hole in the terrain.
    const bool lengthCheck = T.Settings.MaximumEdgeLengthCheck;
    const double maxLen2 = T.Settings.MaximumEdgeLength * T.Settings.MaximumEdgeLength;
    auto sideKey = [](int32_t a, int32_t b) {
        return static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32 |
               static_cast<uint32_t>(std::max(a, b));
    };
    std::unordered_set<uint64_t> longSides;
    if (lengthCheck)
        for (const TDelaunayMesh::TTri& r : mesh.Triangles()) {
            if (r.Dead || mesh.IsSuper(r.V[0]) || mesh.IsSuper(r.V[1]) || mesh.IsSuper(r.V[2])) continue;
            for (int32_t i = 0; i < 3; ++i) {
                const int32_t a = r.V[i], b = r.V[(i + 1) % 3];
                const double dx = X[a] - X[b], dy = Y[a] - Y[b];
                if (dx * dx + dy * dy > maxLen2) longSides.insert(sideKey(a, b));
            }
        }

    // Forced segments, in line order.
    progress.Set(2, 0);
    int32_t segments = 0, forced = 0;
    for (int32_t l = 0; l < lines; ++l)
        segments += std::max(T.GetLine(l).FPOBType == pobBreakline ? T.GetLine(l).Count() - 1 : T.GetLine(l).Count(), 0);
    for (int32_t l = 0; l < lines; ++l) {
        const TTerrainLine& L = T.GetLine(l);
        const int32_t c = L.Count();
        const int32_t segs = L.FPOBType == pobBreakline ? c - 1 : c;
        for (int32_t k = 0; k < segs; ++k) {
            const int32_t a = L.POBPointList[k], b = L.POBPointList[(k + 1) % c];
            if (++forced % 4096 == 0) progress.Set(2, static_cast<double>(forced) / segments);
            if (a < 0 || b < 0 || a >= n || b >= n || a == b) continue;
            const TDelaunayMesh::TForce f = mesh.ForceSegment(a, b);
            const std::string what = "Segment " + std::to_string(a) + "-" + std::to_string(b) + " of terrain line " +
                                     std::to_string(l);
            if (f == TDelaunayMesh::TForce::NotInserted) LogLine(what + " left out of the triangulation");
            // A segment that crosses one forced before, or that the mesh
            // cannot take, fails the run: the old TIN stays.
            if (f == TDelaunayMesh::TForce::Crosses) LogLine(what + " crosses another terrain line");
            if (f == TDelaunayMesh::TForce::Failed) LogLine(what + " could not be forced into the triangulation");
            if (f == TDelaunayMesh::TForce::Crosses || f == TDelaunayMesh::TForce::Failed) return false;
        }
    }

    progress.Set(2, 1);

    // Area and edge-length rules on the finished triangles.
    progress.Set(3, 0);
    const auto& tris = mesh.Triangles();
    std::vector<uint8_t> keep(tris.size(), 0);
    int32_t tooLong = 0;
    for (size_t t = 0; t < tris.size(); ++t) {
        if (t % 16384 == 16383) progress.Set(3, static_cast<double>(t) / static_cast<double>(tris.size()));
        const TDelaunayMesh::TTri& r = tris[t];
        if (r.Dead || mesh.IsSuper(r.V[0]) || mesh.IsSuper(r.V[1]) || mesh.IsSuper(r.V[2])) continue;
        // A long side the points' own triangulation had, unless a line was
        // forced along it: a line segment is the user's own edge. The sides
        // of the hull were forced before the lines and count.
        bool tooLongSide = false;
        if (!longSides.empty())
            for (int32_t i = 0; i < 3 && !tooLongSide; ++i) {
                const int32_t a = r.V[i], b = r.V[(i + 1) % 3];
                const double dx = X[a] - X[b], dy = Y[a] - Y[b];
                if (dx * dx + dy * dy <= maxLen2 || !longSides.count(sideKey(a, b))) continue;
                const int32_t u = r.N[i];
                const bool hull = u < 0 || mesh.IsSuper(tris[static_cast<size_t>(u)].V[0]) ||
                                  mesh.IsSuper(tris[static_cast<size_t>(u)].V[1]) ||
                                  mesh.IsSuper(tris[static_cast<size_t>(u)].V[2]);
                tooLongSide = !(r.C >> i & 1) || hull;
            }
        bool del = false;
        // Without closed lines no vertex lies on one.
        const int32_t la = closed.empty() ? -1 : lineOf[r.V[0]];
        const int32_t lb = la < 0 ? -1 : lineOf[r.V[1]], lc = lb < 0 ? -1 : lineOf[r.V[2]];
        if (la >= 0 && lb >= 0 && lc >= 0) {
            const int32_t ea = T.GetLine(la).FLevel, eb = T.GetLine(lb).FLevel, ec = T.GetLine(lc).FLevel;
            if (la == lb && lb == lc) {
                const double cx = (X[r.V[0]] + X[r.V[1]] + X[r.V[2]]) / 3;
                const double cy = (Y[r.V[0]] + Y[r.V[1]] + Y[r.V[2]]) / 3;
                const bool inside = rings[la].Inside(cx, cy);
                del = (ea % 2 != O) ? inside : !inside;
            } else if (ea == eb && eb == ec) {
                del = ea % 2 == O;
            } else {
                del = std::min({ea, eb, ec}) % 2 == 1 - O;
            }
        }
        // Counted as the limit's when the area keeps the triangle.
        tooLong += tooLongSide && !del;
        keep[t] = del || tooLongSide ? 0 : 1;
    }

    progress.Set(3, 1);
    // What the limit took away is said, with the limit that took it.
    if (tooLong > 0) {
        const std::string limit = FixedDecimalsText(T.Settings.MaximumEdgeLength, 2);
        LogLine("The maximum edge length of " + limit + " left out " + std::to_string(tooLong) +
                " triangles of terrain " + T.Name);
        if (Grx)
            Grx->Report(TranslateTextFmt(
                "%d τρίγωνα με πλευρά μεγαλύτερη από το μέγιστο μήκος πλευράς (%s m) αφαιρέθηκαν από το τριγωνικό δίκτυο.",
                {tooLong, limit}));
    }

    // Emission: clockwise terrain triangles (V2, V1, V0) with Lines[i]
    // joining Points[i] and Points[i+1], in the order of the mesh, and their
    // edges, numbered in the same walk: a side gets its edge at the first
    // kept triangle that has it, running from that triangle's V[i] to
    // V[i+1]; the kept neighbour across, made later, finds it among that
    // triangle's edges. Each record is written once, as it is made.
    int32_t kept = 0, open = 0;
    for (size_t t = 0; t < tris.size(); ++t) {
        if (!keep[t]) continue;
        ++kept;
        for (int32_t u : tris[t].N) open += u < 0 || !keep[static_cast<size_t>(u)];
    }
    // The terrain triangle made of each mesh triangle, -1 for none yet.
    std::vector<int32_t> terrainTri(tris.size(), -1);
    T.TriangleList.clear();
    T.TriangleShading.clear();
    T.TriangleIntensity.clear();
    T.ClearTriangleEdges();
    T.ForgetAcross();
    // Both lists at their final sizes, plain pages: on a machine short of
    // free memory huge-page advice stalls their faults on compaction. Every
    // side is an edge, a side shared by two kept triangles once.
    std::vector<TTerrainTriangleEdge>& edgeList = T.TriangleEdges();
    T.TriangleList.reserve(static_cast<size_t>(kept));
    edgeList.reserve((3 * static_cast<size_t>(kept) + static_cast<size_t>(open)) / 2);
    // The mesh side i of a terrain triangle is its Lines[lineOfSide[i]].
    constexpr std::array<size_t, 3> lineOfSide{1, 0, 2};
    // A triangle's neighbours lie anywhere in the mesh: each triangle asks
    // for those of one a few places on before it reads its own.
    constexpr size_t ahead = 8;
    for (size_t t = 0; t < tris.size(); ++t) {
        if (t + ahead < tris.size())
            for (int32_t u : tris[t + ahead].N)
                if (u >= 0) {
                    __builtin_prefetch(&tris[static_cast<size_t>(u)]);
                    __builtin_prefetch(&terrainTri[static_cast<size_t>(u)]);
                }
        if (!keep[t]) continue;
        const TDelaunayMesh::TTri& r = tris[t];
        const int32_t index = T.TriangleCount();
        std::array<int32_t, 3> side{};
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t u = r.N[i];
            int32_t slot = -1;
            if (u >= 0 && terrainTri[static_cast<size_t>(u)] >= 0) {
                // Made before: its side facing this one holds the edge.
                const auto& q = tris[static_cast<size_t>(u)];
                for (size_t j = 0; j < 3; ++j)
                    if (q.V[j] == r.V[(i + 1) % 3] && q.V[(j + 1) % 3] == r.V[i])
                        slot = T.LinesOf(terrainTri[static_cast<size_t>(u)])[lineOfSide[j]];
            }
            if (slot >= 0) {
                edgeList[static_cast<size_t>(slot)].Triangles[1] = index;
            } else {
                slot = static_cast<int32_t>(edgeList.size());
                TTerrainTriangleEdge& E = edgeList.emplace_back();
                E.Index = slot;
                E.Points = {r.V[i], r.V[(i + 1) % 3]};
                E.Triangles = {index, -1};
            }
            side[static_cast<size_t>(i)] = slot;
        }
        terrainTri[t] = index;
        TTerrainTriangle& tt = T.TriangleList.emplace_back();
        tt.Index = index;
        tt.Points = {r.V[2], r.V[1], r.V[0]};
        T.LinesOf(tt) = {side[1], side[0], side[2]};
    }
    mesh = TDelaunayMesh{};
    terrainTri = {};
    keep = {};
    T.InvalidatePointFans();
    T.InvalidateStreams();

    // Finishing.
    T.CreateTriangleData(true);
    T.SetVertexOrder();
    T.LinkPointsToTriangles();
    T.LinkPointsToLines();
    // SetVertexOrder has computed every triangle's normal already.
    T.CalculateExtents();
    if (Grx) Grx->ChangeWorld();
    return true;
}

}  // namespace vialtro

#include "terrain/clipping/terrain_clip.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "geometry/space_helpers.h"
#include "geometry/uniform_grid.h"
#include "platform/memory_advice.h"
#include "graphics/drawing_line.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"
#include "terrain/terrain_triangle_edge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

namespace vialtro {
namespace {

enum TVertexKind : uint8_t {
    vkClipPolygon = 0,
    vkTerrain = 1,
    vkIntTerrain = 2,
    vkIntTerrainZ = 3,
    vkIntPOB = 4,
    vkIntCapZ = 5,
};

constexpr int32_t Unclassified = INT32_MAX;

struct TPolygonVertex {
    polyra::vcTVector3 Pos;
    int32_t UniqueId = 0;
};

struct TIntersection {
    double U = 0;
    int32_t Vertex = -1;
};

struct TVertex {
    TVertexKind Kind = vkTerrain;
    double X = 0, Y = 0;
    double Z1 = 0, Z2 = 0;
    int32_t Side = 0;
    int32_t Nodes[2] = {0, 0};
    int32_t UniqueId = 0;
    bool Used = false;
    bool Kept = false;  // gets a target point
    int32_t SkipCount = 0;
};

// An edge from its first end (U 0) to its last (U 1) with the crossings
// found on it in between, sorted by U. The entries are held only once a
// crossing arrives: most terrain edges never get one.
struct TEdge {
    int32_t A = -1, B = -1;
    std::vector<TIntersection> P;

    int32_t Count() const { return P.empty() ? 2 : static_cast<int32_t>(P.size()); }
    TIntersection Entry(int32_t i) const
    {
        if (P.empty()) return i == 0 ? TIntersection{0, A} : TIntersection{1, B};
        return P[static_cast<size_t>(i)];
    }
    // After every entry whose U is not above the new one, so that equal
    // parameters keep their order of arrival.
    void AddIntersection(double U, int32_t Vertex)
    {
        if (P.empty()) P = {{0, A}, {1, B}};
        size_t at = 0;
        while (at < P.size() && P[at].U <= U) ++at;
        P.insert(P.begin() + static_cast<std::ptrdiff_t>(at), {U, Vertex});
    }
};

// The working copy of one source terrain line.
struct TPOBLine {
    int32_t POBType = pobBreakline;
    int32_t LType = 1;
    double LTypeFactor = 1;
    bool LTypeInvert = false;
    std::vector<int32_t> V;
    std::vector<TEdge> E;
};

// The module's working state, one set for the whole program.
struct TClipState {
    std::vector<TPolygonVertex> ClipPolygonVertices;
    int32_t Orientation = 1;
    int32_t AnomalyCount = 0;
    // The road whose outline is the clip polygon, for a road run.
    TTerrainClipRoadOutline* Road = nullptr;
    std::vector<TVertex> WorkVertices;
    std::vector<int32_t> ClipVertexIndex;
    // The polygon's vertices where the caller gave them, before the outline
    // was moved off the terrain's points.
    std::vector<polyra::vcTVector3> ClipPolygonGiven;
    // Cut points on a road's side where a terrain edge crosses the moved
    // outline next to a corner that stood on that edge: (cut point, corner),
    // work vertices. Those the copy can take as the corner itself are
    // marked in CutAtCorner (the corner's work vertex, -1 elsewhere; empty
    // when there are none).
    std::vector<std::pair<int32_t, int32_t>> CornerCuts;
    std::vector<int32_t> CutAtCorner;
    // A plain outline moved whole off the terrain's points (by Shift): the
    // crossings it made, each on the segment between two terrain points
    // and on one clip edge, so that the split can be laid back onto the
    // outline as given; and after that, the terrain point or vertex each
    // work vertex at the same place was taken as (-1 for itself; empty
    // when nothing was).
    struct TCrossingOf {
        int32_t W = -1, A = -1, B = -1, Clip = -1;
    };
    bool LayBack = false;
    double ShiftX = 0, ShiftY = 0;
    std::vector<TCrossingOf> Crossings;
    std::vector<int32_t> TakenAs;
    int32_t Representative(int32_t v) const
    {
        while (static_cast<size_t>(v) < TakenAs.size() && TakenAs[static_cast<size_t>(v)] >= 0)
            v = TakenAs[static_cast<size_t>(v)];
        return v;
    }
    std::vector<TEdge> ClipEdges;     // edge list 0
    // Edge list 1, the terrain's triangle edges: their ends are read from the
    // source's edges; an edge that gets a crossing gets a slot in CrossedEdges.
    const std::vector<TTerrainTriangleEdge>* TerrainEdges = nullptr;
    std::vector<int32_t> TerrainEdgeSlot;
    std::vector<TEdge> CrossedEdges;
    const std::array<int32_t, 2>& TerrainEdgeEnds(int32_t e) const { return (*TerrainEdges)[static_cast<size_t>(e)].Points; }
    int32_t TerrainEdgeCount() const { return TerrainEdges ? static_cast<int32_t>(TerrainEdges->size()) : 0; }
    TEdge& CrossedEdge(int32_t e)
    {
        int32_t& slot = TerrainEdgeSlot[static_cast<size_t>(e)];
        if (slot < 0) {
            slot = static_cast<int32_t>(CrossedEdges.size());
            TEdge& c = CrossedEdges.emplace_back();
            c.A = TerrainEdgeEnds(e)[0];
            c.B = TerrainEdgeEnds(e)[1];
        }
        return CrossedEdges[static_cast<size_t>(slot)];
    }
    std::vector<TPOBLine> POBLines;
    // The pieces of the split triangles are tessellated as they are traced,
    // straight into the target's triangle list (working vertex indexes until
    // the renumbering).
    std::vector<TTerrainTriangle>* Triangles = nullptr;
    std::vector<int32_t> TessRing;
    std::vector<int32_t> ClipPoly;  // the refined clip polygon's vertices

    // The terrain edges and their crossings, once every triangle is split.
    void ReleaseTerrainEdges()
    {
        TerrainEdges = nullptr;
        TerrainEdgeSlot.clear();
        TerrainEdgeSlot.shrink_to_fit();
        CrossedEdges.clear();
        CrossedEdges.shrink_to_fit();
    }
    void Release()
    {
        WorkVertices.clear();
        WorkVertices.shrink_to_fit();
        ClipVertexIndex.clear();
        ClipEdges.clear();
        ReleaseTerrainEdges();
        POBLines.clear();
        Triangles = nullptr;
        TessRing.clear();
        TessRing.shrink_to_fit();
        ClipPoly.clear();
        CornerCuts.clear();
        CutAtCorner.clear();
        Crossings.clear();
        Crossings.shrink_to_fit();
        TakenAs.clear();
        TakenAs.shrink_to_fit();
        LayBack = false;
        Road = nullptr;
    }
    // The corner of the road's outline that a cut point is taken as, or -1.
    int32_t CornerOfCut(int32_t w) const
    {
        return static_cast<size_t>(w) < CutAtCorner.size() ? CutAtCorner[static_cast<size_t>(w)] : -1;
    }
};

// Offers a large vector's pages as huge pages before they are first
// touched: the working arrays of a large clip are written once, in order.
template <class T>
void OfferLargePages(std::vector<T>& v)
{
    platform::AdviseHugePages(v.data(), v.capacity() * sizeof(T));
}

TClipState& State()
{
    static TClipState s;
    return s;
}

// The crossing test of the point buffer over a strip index of its edges, so
// that a point meets only the edges of its own band of Y.
class TStripTest {
public:
    void Load()
    {
        const TPointBuffer& b = PointBuffer();
        const int n = b.Count;
        Edges.clear();
        Start.assign(1, 0);
        Items.clear();
        if (n == 0) return;
        Y0 = b.Storage[0].Y;
        double y1 = Y0;
        for (int i = 0; i < n; ++i) {
            Y0 = std::min(Y0, b.Storage[static_cast<size_t>(i)].Y);
            y1 = std::max(y1, b.Storage[static_cast<size_t>(i)].Y);
        }
        for (int i = 0; i < n; ++i) {
            const TBufferPoint& a = b.Storage[static_cast<size_t>(i)];
            const TBufferPoint& c = b.Storage[static_cast<size_t>(i + 1 == n ? 0 : i + 1)];
            if (std::abs(a.Y - c.Y) > 1e-5) Edges.push_back({a, c});
        }
        Strips = std::max<int32_t>(1, static_cast<int32_t>(Edges.size()));
        H = (y1 - Y0) / Strips;
        if (!(H > 0)) {
            Strips = 1;
            H = 1;
        }
        std::vector<int32_t> count(static_cast<size_t>(Strips) + 1, 0);
        auto range = [&](const TEdgeXY& e, int32_t& s0, int32_t& s1) {
            s0 = StripOf(std::min(e.A.Y, e.B.Y));
            s1 = StripOf(std::max(e.A.Y, e.B.Y));
        };
        for (const TEdgeXY& e : Edges) {
            int32_t s0, s1;
            range(e, s0, s1);
            for (int32_t s = s0; s <= s1; ++s) ++count[static_cast<size_t>(s) + 1];
        }
        Start.assign(static_cast<size_t>(Strips) + 1, 0);
        for (int32_t s = 0; s < Strips; ++s) Start[static_cast<size_t>(s) + 1] = Start[static_cast<size_t>(s)] + count[static_cast<size_t>(s) + 1];
        Items.assign(static_cast<size_t>(Start.back()), 0);
        std::vector<int32_t> fill(Start.begin(), Start.end() - 1);
        for (int32_t k = 0; k < static_cast<int32_t>(Edges.size()); ++k) {
            int32_t s0, s1;
            range(Edges[static_cast<size_t>(k)], s0, s1);
            for (int32_t s = s0; s <= s1; ++s) Items[static_cast<size_t>(fill[static_cast<size_t>(s)]++)] = k;
        }
    }
    // The same answer as PointInPointBuffer.
    bool Inside(double x, double y) const
    {
        if (Edges.empty()) return false;
        const int32_t s = StripOf(y);
        int crossings = 0;
        for (int32_t k = Start[static_cast<size_t>(s)]; k < Start[static_cast<size_t>(s) + 1]; ++k) {
            const TEdgeXY& e = Edges[static_cast<size_t>(Items[static_cast<size_t>(k)])];
            const TBufferPoint &a = e.A, &b = e.B;
            const double lo = std::min(a.Y, b.Y), hi = std::max(a.Y, b.Y);
            if (y > lo && y <= hi && x > a.X + (y - a.Y) / (b.Y - a.Y) * (b.X - a.X)) ++crossings;
        }
        return crossings % 2 == 1;
    }

private:
    struct TEdgeXY {
        TBufferPoint A, B;
    };
    int32_t StripOf(double y) const
    {
        const double s = std::floor((y - Y0) / H);
        if (!(s >= 0)) return 0;
        if (s >= Strips) return Strips - 1;
        return static_cast<int32_t>(s);
    }
    std::vector<TEdgeXY> Edges;
    std::vector<int32_t> Start{0}, Items;
    int32_t Strips = 1;
    double Y0 = 0, H = 1;
};

TStripTest& Strips()
{
    static TStripTest s;
    return s;
}

bool InsideCut(double x, double y)
{
    const bool in = Strips().Inside(x, y);
    return State().Orientation == 1 ? in : !in;
}

// The id of a vertex the clip makes: the road's next one in a road run.
int32_t NewVertexId()
{
    TClipState& s = State();
    return s.Road ? s.Road->NewUniqueId() : 0;
}

void LoadPointBuffer(const std::vector<std::pair<double, double>>& pts)
{
    ClearPointBuffer();
    for (const auto& [x, y] : pts) AddToPointBuffer(x, y);
    TrimPointBuffer();
    Strips().Load();
}

int32_t AddWorkVertex(TVertexKind Kind, double X, double Y, double Z1, double Z2, int32_t UniqueId)
{
    TVertex v;
    v.Kind = Kind;
    v.X = X;
    v.Y = Y;
    v.Z1 = Z1;
    v.Z2 = Z2;
    v.Side = Kind == vkTerrain ? Unclassified : 0;
    v.UniqueId = UniqueId;
    std::vector<TVertex>& W = State().WorkVertices;
    if (W.size() == W.capacity()) {
        W.reserve(W.capacity() * 2 + 256);
        OfferLargePages(W);
    }
    W.push_back(v);
    return static_cast<int32_t>(State().WorkVertices.size()) - 1;
}

// The clip edges in a uniform grid: the clip edges a segment may cross are
// those met by its box, tested in ascending clip-edge order so that new
// vertices are made in the order of a test of every pair.
class TClipEdgeIndex {
public:
    void Build(const std::vector<TEdge>& ClipEdges, const std::vector<TVertex>& W)
    {
        Edges = &ClipEdges;
        Work = &W;
        Grid = std::make_unique<gdTGrid2D>(0.05);
        Brute = false;
        const int32_t n = static_cast<int32_t>(ClipEdges.size());
        X0 = Y0 = DBL_MAX;
        X1 = Y1 = -DBL_MAX;
        for (int32_t i = 0; i < n; ++i) {
            const TVertex& a = W[static_cast<size_t>(ClipEdges[static_cast<size_t>(i)].A)];
            const TVertex& b = W[static_cast<size_t>(ClipEdges[static_cast<size_t>(i)].B)];
            Grid->CreateItem(i, 1, a.X, a.Y, b.X, b.Y);
            X0 = std::min({X0, a.X, b.X});
            Y0 = std::min({Y0, a.Y, b.Y});
            X1 = std::max({X1, a.X, b.X});
            Y1 = std::max({Y1, a.Y, b.Y});
        }
        Pad = 1e-7 * std::max({1.0, std::abs(X0), std::abs(Y0), std::abs(X1), std::abs(Y1)});
        try {
            Grid->Calibrate();
            Grid->Search.Options.ItemClass = 1;
            Grid->InsertAll();
        } catch (const std::exception&) {
            Brute = true;  // too few or degenerate edges to size cells: test them all
        }
        if (Brute) return;
        // The grid's cells with the clip edges listed in each, flat; the
        // grid stays to tell a box's cells.
        CountX = Grid->CellCountX;
        CountY = Grid->CellCountY;
        CellStart.assign(static_cast<size_t>(CountX) * CountY + 1, 0);
        CellEdges.clear();
        for (int32_t y = 0; y < CountY; ++y)
            for (int32_t x = 0; x < CountX; ++x) {
                for (int32_t item : Grid->CellItems(x, y)) CellEdges.push_back(Grid->Item[static_cast<size_t>(item)].ItemId);
                CellStart[static_cast<size_t>(y) * CountX + x + 1] = static_cast<int32_t>(CellEdges.size());
            }
    }

    // The clip edges listed in the cells that a segment's box meets, ascending.
    const std::vector<int32_t>& Candidates(double ax, double ay, double bx, double by)
    {
        Found.clear();
        const double x0 = std::min(ax, bx) - Pad, x1 = std::max(ax, bx) + Pad;
        const double y0 = std::min(ay, by) - Pad, y1 = std::max(ay, by) + Pad;
        if (x1 < X0 || x0 > X1 || y1 < Y0 || y0 > Y1) return Found;
        if (Brute) {
            for (int32_t i = 0; i < static_cast<int32_t>(Edges->size()); ++i) Found.push_back(i);
            return Found;
        }
        const gdTGrid2D::TCellRange cells = Grid->CellsOf(x0, y0, x1, y1);
        for (int32_t y = cells.Y1; y <= cells.Y2; ++y)
            for (int32_t x = cells.X1; x <= cells.X2; ++x) {
                const size_t c = static_cast<size_t>(y) * CountX + x;
                Found.insert(Found.end(), CellEdges.begin() + CellStart[c], CellEdges.begin() + CellStart[c + 1]);
            }
        if (Found.size() > 1) {
            std::sort(Found.begin(), Found.end());
            Found.erase(std::unique(Found.begin(), Found.end()), Found.end());
        }
        return Found;
    }

    void Release()
    {
        Grid.reset();
        CellStart.clear();
        CellEdges.clear();
    }

private:
    const std::vector<TEdge>* Edges = nullptr;
    const std::vector<TVertex>* Work = nullptr;
    std::unique_ptr<gdTGrid2D> Grid;
    std::vector<int32_t> CellStart, CellEdges, Found;
    int32_t CountX = 0, CountY = 0;
    bool Brute = false;
    double X0 = 0, Y0 = 0, X1 = 0, Y1 = 0, Pad = 0;
};

// The working vertices by plan position, in cells of 1e-5: the first vertex
// (lowest index) within a squared distance of 1e-10 of a place.
class TVertexHash {
public:
    static constexpr double Cell = 1e-5;
    void Build(const std::vector<TVertex>& W)
    {
        Heads.clear();
        Next.clear();
        Heads.reserve(W.size());
        for (int32_t i = 0; i < static_cast<int32_t>(W.size()); ++i) Add(W, i);
        Built = true;
    }
    void Add(const std::vector<TVertex>& W, int32_t i)
    {
        if (Next.size() <= static_cast<size_t>(i)) Next.resize(static_cast<size_t>(i) + 1, -1);
        const uint64_t k = Key(CellOf(W[static_cast<size_t>(i)].X), CellOf(W[static_cast<size_t>(i)].Y));
        auto [it, fresh] = Heads.try_emplace(k, i);
        if (!fresh) {
            Next[static_cast<size_t>(i)] = it->second;
            it->second = i;
        }
    }
    int32_t Find(const std::vector<TVertex>& W, double x, double y) const
    {
        const int64_t cx = CellOf(x), cy = CellOf(y);
        int32_t best = -1;
        for (int64_t dy = -1; dy <= 1; ++dy)
            for (int64_t dx = -1; dx <= 1; ++dx) {
                const auto it = Heads.find(Key(cx + dx, cy + dy));
                if (it == Heads.end()) continue;
                for (int32_t i = it->second; i >= 0; i = Next[static_cast<size_t>(i)]) {
                    const double ex = W[static_cast<size_t>(i)].X - x, ey = W[static_cast<size_t>(i)].Y - y;
                    if (ex * ex + ey * ey < 1e-10 && (best < 0 || i < best)) best = i;
                }
            }
        return best;
    }
    bool Built = false;
    void Release()
    {
        Heads.clear();
        Next.clear();
        Built = false;
    }

private:
    static int64_t CellOf(double v)
    {
        const double c = std::floor(v / Cell);
        if (!(c > -4e18 && c < 4e18)) return 0;
        return static_cast<int64_t>(c);
    }
    static uint64_t Key(int64_t x, int64_t y)
    {
        return static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ (static_cast<uint64_t>(y) + 0x632BE59BD9B4E019ull);
    }
    std::unordered_map<uint64_t, int32_t> Heads;
    std::vector<int32_t> Next;
};

TClipEdgeIndex& ClipIndex()
{
    static TClipEdgeIndex i;
    return i;
}

TVertexHash& VertexHash()
{
    static TVertexHash h;
    return h;
}

void Tesselate(const int32_t* Ring, int32_t Count, int32_t Direction, std::vector<int32_t>& L);

// A piece of a split triangle: its ring of working vertices, clockwise,
// tessellated at once. Rings of fewer than 3 vertices make nothing.
void AddSubject(const std::vector<int32_t>& Ring)
{
    TClipState& s = State();
    if (Ring.size() < 3) return;
    Tesselate(Ring.data(), static_cast<int32_t>(Ring.size()), 1, s.TessRing);
}

// Splits the triangle ring Tri (working vertices, clockwise, its crossings
// in place) along the refined clip polygon into subject polygons.
void SplitTriangle(const std::vector<int32_t>& Tri, std::vector<uint8_t>& Visited, std::vector<int32_t>& S)
{
    TClipState& st = State();
    std::vector<TVertex>& W = st.WorkVertices;
    const std::vector<int32_t>& Clip = st.ClipPoly;
    const int32_t n = static_cast<int32_t>(Tri.size()), m = static_cast<int32_t>(Clip.size());
    auto V = [&](int32_t v) -> TVertex& { return W[static_cast<size_t>(v)]; };
    if (n == 0) {
        ++st.AnomalyCount;
        return;
    }
    if (m == 0) {
        AddSubject(Tri);
        ++st.AnomalyCount;
        return;
    }
    bool crossed = false;
    for (int32_t v : Tri)
        if (V(v).Side == 0) crossed = true;
    if (!crossed) {
        if (V(Tri[0]).Side == -1) AddSubject(Tri);
        return;
    }
    Visited.assign(static_cast<size_t>(n), 0);
    for (;;) {
        S.clear();
        int32_t b = 0;
        bool started = false;
        while (b < n) {
            const TVertex& vb = V(Tri[static_cast<size_t>(b)]);
            if (!Visited[static_cast<size_t>(b)] && vb.Side == 0) {
                const int32_t nx = (b + 1) % n;
                const TVertex& vn = V(Tri[static_cast<size_t>(nx)]);
                if (vn.Side == -1) {
                    started = true;
                    break;
                }
                if (vn.Side == 0) {
                    if (vn.Nodes[1] != (vb.Nodes[1] + 1) % m && !InsideCut((vb.X + vn.X) / 2, (vb.Y + vn.Y) / 2)) {
                        started = true;
                        break;
                    }
                }
            }
            ++b;
        }
        if (!started) {
            AddSubject(S);  // empty
            return;
        }
        for (;;) {
            if (Visited[static_cast<size_t>(b)]) break;
            do {
                S.push_back(Tri[static_cast<size_t>(b)]);
                Visited[static_cast<size_t>(b)] = 1;
                b = (b + 1) % n;
            } while (!Visited[static_cast<size_t>(b)] && V(Tri[static_cast<size_t>(b)]).Kind != vkIntTerrain);
            if (Visited[static_cast<size_t>(b)]) break;
            // A crossing: follow the clip polygon to the next crossing.
            int32_t c = V(Tri[static_cast<size_t>(b)]).Nodes[1];
            if (c < 0 || c >= m) {
                ++st.AnomalyCount;  // the piece cannot be traced: its ground is lost, counted
                return;
            }
            do {
                S.push_back(Clip[static_cast<size_t>(c)]);
                c = (c + 1) % m;
            } while (V(Clip[static_cast<size_t>(c)]).Kind != vkIntTerrain);
            b = V(Clip[static_cast<size_t>(c)]).Nodes[0];
            if (b < 0 || b >= n) {
                ++st.AnomalyCount;
                return;
            }
        }
        AddSubject(S);
    }
}

// Ear clipping of a ring with the turning sense Direction (1 clockwise).
void Tesselate(const int32_t* Ring, int32_t Count, int32_t Direction, std::vector<int32_t>& L)
{
    TClipState& st = State();
    const std::vector<TVertex>& W = st.WorkVertices;
    std::vector<TTerrainTriangle>& out = *st.Triangles;
    auto emit = [&](int32_t a, int32_t b, int32_t c) {
        TTerrainTriangle& t = out.emplace_back();
        t.Index = static_cast<int32_t>(out.size()) - 1;
        if (Direction == 1)
            t.Points = {a, b, c};
        else
            t.Points = {c, b, a};
    };
    if (Count == 3) {
        emit(Ring[0], Ring[1], Ring[2]);
        return;
    }
    L.assign(Ring, Ring + Count);
    int32_t k = Count;
    while (k > 3) {
        int32_t ear = -1;
        for (int32_t j = 0; j <= k - 3 && ear < 0; ++j) {
            const TVertex &a = W[static_cast<size_t>(L[static_cast<size_t>(j)])],
                          &b = W[static_cast<size_t>(L[static_cast<size_t>(j + 1)])],
                          &c = W[static_cast<size_t>(L[static_cast<size_t>(j + 2)])];
            if (PointSide(a.X, a.Y, b.X, b.Y, c.X, c.Y) != Direction) continue;
            bool empty = true;
            for (int32_t q = 0; q < k && empty; ++q) {
                if (q >= j && q <= j + 2) continue;
                const TVertex& p = W[static_cast<size_t>(L[static_cast<size_t>(q)])];
                if (PointInTriangleTol(p.X, p.Y, a.X, a.Y, b.X, b.Y, c.X, c.Y)) empty = false;
            }
            if (empty) ear = j;
        }
        if (ear < 0) {
            // What is left cannot be cut into ears: its ground is lost, counted.
            ++st.AnomalyCount;
            return;
        }
        emit(L[static_cast<size_t>(ear)], L[static_cast<size_t>(ear + 1)], L[static_cast<size_t>(ear + 2)]);
        L.erase(L.begin() + ear + 1);
        --k;
    }
    if (k == 3) emit(L[0], L[1], L[2]);
}

void NewEdge(std::vector<TEdge>& list, int32_t A, int32_t B)
{
    TEdge& e = list.emplace_back();
    e.A = A;
    e.B = B;
}

// Stage 5: a terrain line's crossings with the clip polygon, on the line only.
void GetIntersections(TPOBLine& L)
{
    TClipState& st = State();
    for (TEdge& e : L.E) {
        const TVertex a = st.WorkVertices[static_cast<size_t>(e.A)];
        const TVertex b = st.WorkVertices[static_cast<size_t>(e.B)];
        for (int32_t ci : ClipIndex().Candidates(a.X, a.Y, b.X, b.Y)) {
            const TEdge& ce = st.ClipEdges[static_cast<size_t>(ci)];
            const TVertex& c = st.WorkVertices[static_cast<size_t>(ce.A)];
            const TVertex& d = st.WorkVertices[static_cast<size_t>(ce.B)];
            double u, v;
            if (!SegmentsIntersectParams(a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y, u, v)) continue;
            const double px = a.X + u * (b.X - a.X), py = a.Y + u * (b.Y - a.Y);
            if (!VertexHash().Built) VertexHash().Build(st.WorkVertices);
            int32_t w = VertexHash().Find(st.WorkVertices, px, py);
            if (w < 0) {
                const double z = a.Z1 + u * (b.Z1 - a.Z1);
                w = AddWorkVertex(vkIntPOB, px, py, z, z, NewVertexId());
                VertexHash().Add(st.WorkVertices, w);
                if (st.LayBack) st.Crossings.push_back({w, e.A, e.B, ci});
            }
            e.AddIntersection(u, w);
        }
    }
}

void GetVertices(TPOBLine& L)
{
    const TClipState& st = State();
    L.V.clear();
    // Vertices taken as another at the same place count once.
    const auto add = [&](int32_t v) {
        v = st.Representative(v);
        if (L.V.empty() || L.V.back() != v) L.V.push_back(v);
    };
    for (const TEdge& e : L.E)
        for (int32_t i = 0; i + 1 < e.Count(); ++i) add(e.Entry(i).Vertex);
    if (L.POBType == pobBreakline && !L.E.empty()) add(L.E.back().Entry(L.E.back().Count() - 1).Vertex);
    if (L.POBType != pobBreakline)
        while (L.V.size() > 1 && L.V.back() == L.V.front()) L.V.pop_back();
}

void GetGroundPOBLines(TPOBLine& L, TTerrain& Target, std::vector<int32_t>& Made)
{
    const std::vector<TVertex>& W = State().WorkVertices;
    auto side = [&](int32_t v) { return W[static_cast<size_t>(v)].Side; };
    auto midCut = [&](int32_t a, int32_t b) {
        const TVertex &p = W[static_cast<size_t>(a)], &q = W[static_cast<size_t>(b)];
        return InsideCut((p.X + q.X) / 2, (p.Y + q.Y) / 2);
    };
    if (L.POBType != pobBreakline && !L.V.empty()) {
        const size_t n = L.V.size();
        for (size_t i = 0; i < n; ++i) {
            const int32_t a = L.V[i], b = L.V[(i + 1) % n];
            if ((side(a) == 0 && side(b) == 1) || (side(a) == 0 && side(b) == 0 && midCut(a, b))) {
                L.POBType = pobBreakline;
                L.V.push_back(L.V.front());
                break;
            }
        }
    }
    const size_t n = L.V.size();
    int32_t cur = -1;  // the target line being filled
    for (size_t i = 0; i + 1 < n; ++i) {
        const int32_t a = L.V[i], b = L.V[i + 1];
        const int32_t sa = side(a), sb = side(b);
        const bool emit = sa == -1 || (sa == 0 && sb == -1) || (sa == 0 && sb == 0 && !midCut(a, b));
        if (emit) {
            if (cur < 0) {
                TTerrainLine& t = Target.NewLine(L.POBType);
                t.SetLType(Target, L.LType);
                t.SetLTypeFactor(Target, L.LTypeFactor);
                t.SetLTypeInvert(Target, L.LTypeInvert);
                t.POBPointList.push_back(a);
                cur = t.Index;
                Made.push_back(cur);
            }
            Target.GetLine(cur).POBPointList.push_back(b);
        } else if (sa == 0 && (sb == 1 || sb == 0)) {
            cur = -1;
        }
    }
}

}  // namespace

void ClearClipPolygon() { State().ClipPolygonVertices.clear(); }

void AddClipPolygonVertex(const polyra::vcTVector3& Pos, int32_t UniqueId)
{
    State().ClipPolygonVertices.push_back({Pos, UniqueId});
}

void CloseClipPolygon(int32_t Orientation)
{
    TClipState& s = State();
    s.Orientation = Orientation;
    std::vector<std::pair<double, double>> pts;
    for (const TPolygonVertex& v : s.ClipPolygonVertices) pts.emplace_back(v.Pos.X, v.Pos.Y);
    LoadPointBuffer(pts);
    auto& c = s.ClipPolygonVertices;
    // A vertex on the one before it makes a side of no length, which the
    // split cannot follow.
    const auto same = [](const TPolygonVertex& a, const TPolygonVertex& b) {
        return std::abs(a.Pos.X - b.Pos.X) <= 1e-7 && std::abs(a.Pos.Y - b.Pos.Y) <= 1e-7;
    };
    c.erase(std::unique(c.begin(), c.end(), same), c.end());
    while (c.size() > 1 && same(c.back(), c.front()))
        c.pop_back();
    const double area = PointBufferArea();
    if ((Orientation == 1 && area < 0) || (Orientation == -1 && area > 0)) std::reverse(c.begin(), c.end());
}

int32_t ClipPolygonVertexCount() { return static_cast<int32_t>(State().ClipPolygonVertices.size()); }

polyra::vcTVector3 ClipPolygonVertex(int32_t Index)
{
    return State().ClipPolygonVertices.at(static_cast<size_t>(Index)).Pos;
}

namespace {

// How near a terrain point or edge may come to the outline before the
// outline is moved off it.
constexpr double OutlineTouchTolerance = 2e-5;
// How far apart the two runs of an outline through one place are opened.
constexpr double SlitOpening = 5e-5;

// Which of the corners lie on a triangle edge of the terrain (within
// Tolerance of its line, inside its box); with Inside, only those on an
// edge away from both of its ends.
std::vector<bool> CornersOnTerrainEdges(const std::vector<std::pair<double, double>>& Corners, const TTerrain& Source,
                                        double Tolerance, bool Inside)
{
    std::vector<bool> on(Corners.size(), false);
    std::vector<size_t> order;
    order.reserve(Corners.size());
    for (size_t k = 0; k < Corners.size(); ++k)
        if (std::isfinite(Corners[k].first) && std::isfinite(Corners[k].second)) order.push_back(k);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return Corners[a] < Corners[b]; });
    const int32_t np = Source.PointCount();
    for (const TTerrainTriangleEdge& e : Source.TriangleEdges()) {
        if (e.Points[0] < 0 || e.Points[0] >= np || e.Points[1] < 0 || e.Points[1] >= np) continue;
        const TTerrainPoint &a = Source.PointList[static_cast<size_t>(e.Points[0])],
                            &b = Source.PointList[static_cast<size_t>(e.Points[1])];
        const double x0 = std::min(a.FX, b.FX) - Tolerance, x1 = std::max(a.FX, b.FX) + Tolerance;
        const double y0 = std::min(a.FY, b.FY) - Tolerance, y1 = std::max(a.FY, b.FY) + Tolerance;
        const double dx = b.FX - a.FX, dy = b.FY - a.FY, len = std::hypot(dx, dy);
        if (!(len > 0)) continue;
        for (auto it = std::lower_bound(order.begin(), order.end(), x0,
                                        [&](size_t k, double x) { return Corners[k].first < x; });
             it != order.end() && Corners[*it].first <= x1; ++it) {
            const auto [px, py] = Corners[*it];
            if (py < y0 || py > y1) continue;
            if (std::abs(dx * (py - a.FY) - dy * (px - a.FX)) / len > Tolerance) continue;
            if (Inside && (std::hypot(px - a.FX, py - a.FY) <= Tolerance || std::hypot(px - b.FX, py - b.FY) <= Tolerance))
                continue;
            on[*it] = true;
        }
    }
    return on;
}

// Whether a terrain point lies on the polygon's outline (on a vertex or a
// side, within Tolerance), or a vertex of the outline on a triangle edge:
// the split then meets the points and edges of the terrain exactly, which
// it cannot trace.
bool OutlineTouchesTerrainPoints(const std::vector<TPolygonVertex>& Polygon, const TTerrain& Source, double Tolerance)
{
    const size_t n = Polygon.size();
    if (n < 2)
        return false;
    // Points in x order, so that each side looks only at its own x range.
    std::vector<std::pair<double, double>> pts;
    pts.reserve(Source.PointList.size());
    for (const TTerrainPoint& p : Source.PointList)
        if (std::isfinite(p.FX) && std::isfinite(p.FY))
            pts.emplace_back(p.FX, p.FY);
    std::sort(pts.begin(), pts.end());
    for (size_t i = 0; i < n; ++i) {
        const polyra::vcTVector3& a = Polygon[i].Pos;
        const polyra::vcTVector3& b = Polygon[(i + 1) % n].Pos;
        const double x0 = std::min(a.X, b.X) - Tolerance, x1 = std::max(a.X, b.X) + Tolerance;
        const double y0 = std::min(a.Y, b.Y) - Tolerance, y1 = std::max(a.Y, b.Y) + Tolerance;
        const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
        for (auto it = std::lower_bound(pts.begin(), pts.end(), std::make_pair(x0, -HUGE_VAL));
             it != pts.end() && it->first <= x1; ++it) {
            const auto [px, py] = *it;
            if (py < y0 || py > y1)
                continue;
            const double d = len > 0 ? std::abs(dx * (py - a.Y) - dy * (px - a.X)) / len : std::hypot(px - a.X, py - a.Y);
            if (d <= Tolerance)
                return true;
        }
    }
    // A triangle edge through a vertex of the outline would cross both of
    // the vertex's sides at their shared end: two crossings at one place.
    std::vector<std::pair<double, double>> corners;
    corners.reserve(n);
    for (const TPolygonVertex& v : Polygon) corners.emplace_back(v.Pos.X, v.Pos.Y);
    const std::vector<bool> on = CornersOnTerrainEdges(corners, Source, Tolerance, false);
    return std::find(on.begin(), on.end(), true) != on.end();
}

// For each vertex, the first vertex of the outline at the same place
// (itself when none): an outline that runs back along itself (a slit to an
// inner ring, a closed ring road's outline, whose last section lies on its
// first) meets such places twice.
std::vector<size_t> CoincidentLeaders(const std::vector<TPolygonVertex>& Polygon)
{
    const size_t n = Polygon.size();
    std::vector<size_t> order(n), leader(n);
    for (size_t k = 0; k < n; ++k) order[k] = leader[k] = k;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return Polygon[a].Pos.X < Polygon[b].Pos.X || (Polygon[a].Pos.X == Polygon[b].Pos.X && a < b);
    });
    constexpr double same = 1e-7;
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n && Polygon[order[j]].Pos.X - Polygon[order[i]].Pos.X <= same; ++j) {
            const size_t a = order[i], b = order[j];
            if (std::abs(Polygon[a].Pos.Y - Polygon[b].Pos.Y) > same) continue;
            const size_t first = std::min(leader[a], leader[b]);
            leader[a] = leader[b] = first;
        }
    for (size_t k = 0; k < n; ++k) leader[k] = leader[leader[k]];
    return leader;
}

// Moves the outline by a tenth of a millimetre or so, in directions that
// share no line with a grid, until no terrain point lies on it (within
// twice the 1e-5 at which the split takes two places as one). Whole, the
// outline moves as one and keeps its shape and area; otherwise (a road's
// outline, whose points the road keeps where they are) every vertex moves
// by its own step, those at one place together, so that the outline never
// crosses itself where it runs back along itself. Whether it moved, and
// by how much in all when whole.
struct TOutlineShift {
    bool Moved = false;
    double X = 0, Y = 0;
};
TOutlineShift SeparateOutlineFromTerrainPoints(std::vector<TPolygonVertex>& Polygon, const TTerrain& Source, bool Whole)
{
    constexpr double Tolerance = OutlineTouchTolerance;
    uint32_t seed = 0x9E3779B9u;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return 0.5 + (seed >> 8) / double(1u << 24) / 2;  // 0.5 .. 1
    };
    const std::vector<size_t> leader = CoincidentLeaders(Polygon);
    std::vector<std::pair<double, double>> moves(Polygon.size());
    TOutlineShift shift;
    for (int attempt = 0; attempt < 8 && OutlineTouchesTerrainPoints(Polygon, Source, Tolerance); ++attempt) {
        const double step = 1e-4 * (attempt + 1);
        const double wx = step * next() * (attempt % 2 ? -1 : 1), wy = step * next() * 0.7548776662;
        shift.Moved = true;
        if (Whole) {
            shift.X += wx;
            shift.Y += wy;
        }
        for (size_t k = 0; k < Polygon.size(); ++k) {
            if (Whole) {
                moves[k] = {wx, wy};
            } else if (leader[k] == k) {
                moves[k] = {step * next() * (k % 2 ? 1 : -1), step * next() * (k % 3 ? 1 : -1) * 0.7548776662};
            } else {
                moves[k] = moves[leader[k]];
            }
            Polygon[k].Pos.X += moves[k].first;
            Polygon[k].Pos.Y += moves[k].second;
        }
    }
    return shift;
}

// Opens every place the outline meets twice by a twentieth of a millimetre:
// each vertex there moves into the kept side of its own corner, so that
// the two runs of the outline through it part and the outline is simple
// (a slit becomes a gap that thin, its area below 1e-4 per metre of
// slit).
void OpenCoincidentVertices(std::vector<TPolygonVertex>& Polygon)
{
    const size_t n = Polygon.size();
    if (n < 4) return;
    const std::vector<size_t> leader = CoincidentLeaders(Polygon);
    std::vector<bool> shared(n, false);
    for (size_t k = 0; k < n; ++k)
        if (leader[k] != k) shared[k] = shared[leader[k]] = true;
    if (std::none_of(shared.begin(), shared.end(), [](bool b) { return b; })) return;
    double area = 0;
    for (size_t k = 0; k < n; ++k) {
        const polyra::vcTVector3 &a = Polygon[k].Pos, &b = Polygon[(k + 1) % n].Pos;
        area += (a.X - Polygon[0].Pos.X) * (b.Y - Polygon[0].Pos.Y) - (b.X - Polygon[0].Pos.X) * (a.Y - Polygon[0].Pos.Y);
    }
    // The polygon's own inside lies left of its sides when it runs
    // counter-clockwise.
    const double side = area > 0 ? 1 : -1;
    constexpr double Opening = SlitOpening;
    std::vector<polyra::vcTVector3> moved(n);
    for (size_t k = 0; k < n; ++k) {
        moved[k] = Polygon[k].Pos;
        if (!shared[k]) continue;
        const polyra::vcTVector3 &a = Polygon[(k + n - 1) % n].Pos, &p = Polygon[k].Pos, &b = Polygon[(k + 1) % n].Pos;
        const auto inward = [&](const polyra::vcTVector3& u, const polyra::vcTVector3& v, double& x, double& y) {
            const double dx = v.X - u.X, dy = v.Y - u.Y, l = std::hypot(dx, dy);
            x = l > 0 ? -dy / l * side : 0;
            y = l > 0 ? dx / l * side : 0;
        };
        double x1, y1, x2, y2;
        inward(a, p, x1, y1);
        inward(p, b, x2, y2);
        double mx = x1 + x2, my = y1 + y2;
        const double l = std::hypot(mx, my);
        if (!(l > 1e-9)) continue;
        moved[k].X += mx / l * Opening;
        moved[k].Y += my / l * Opening;
    }
    for (size_t k = 0; k < n; ++k) Polygon[k].Pos = moved[k];
}

// The outline was moved whole off the terrain's points so that the split
// could trace it; the split is laid back onto the outline as given: its
// corners go back (but for one that would then stand inside a triangle
// edge, which the split did not cut there), every crossing to where the
// given side meets its terrain segment, and a crossing or corner that then
// stands on a terrain point (or on another) is taken as that point, so that
// the outline runs through the terrain's own points and adds none beside
// them. The pieces left without area go; should any piece turn over, the
// moved split is kept as it was.
void LayTheSplitBackOntoTheOutline(const TTerrain& Source, size_t FirstTriangle)
{
    TClipState& st = State();
    std::vector<TVertex>& W = st.WorkVertices;
    std::vector<TTerrainTriangle>& tris = *st.Triangles;
    // Within twice the opening of a place the outline meets twice, so that
    // a slit through the terrain's points closes on them.
    constexpr double Tolerance = 2 * SlitOpening;
    const int32_t np = Source.PointCount();
    const size_t n = st.ClipVertexIndex.size();
    if (n < 3 || static_cast<size_t>(np) > W.size()) return;
    const std::vector<TVertex> moved(W.begin() + np, W.end());
    auto at = [&](int32_t v) -> TVertex& { return W[static_cast<size_t>(v)]; };
    auto old = [&](int32_t v) -> const TVertex& {
        return v < np ? W[static_cast<size_t>(v)] : moved[static_cast<size_t>(v - np)];
    };
    std::vector<int32_t>& taken = st.TakenAs;
    taken.assign(W.size(), -1);
    const auto undo = [&] {
        std::copy(moved.begin(), moved.end(), W.begin() + np);
        taken.clear();
    };

    // The corners back where they were given.
    std::vector<std::pair<double, double>> corners(n);
    for (size_t i = 0; i < n; ++i) {
        const TVertex& v = at(st.ClipVertexIndex[i]);
        corners[i] = {v.X - st.ShiftX, v.Y - st.ShiftY};
    }
    // Those inside a triangle edge: the triangle across that edge, which the
    // split did not cut there, is cut at the corner below.
    const std::vector<bool> onEdge = CornersOnTerrainEdges(corners, Source, Tolerance, true);
    {
        for (size_t i = 0; i < n; ++i) {
            TVertex& v = at(st.ClipVertexIndex[i]);
            v.X = corners[i].first;
            v.Y = corners[i].second;
        }
        // The crossings, on their terrain segments.
        for (const TClipState::TCrossingOf& c : st.Crossings) {
            const TVertex &a = at(c.A), &b = at(c.B);
            const size_t k = static_cast<size_t>(c.Clip), k1 = (k + 1) % n;
            const auto [px, py] = corners[k];
            const auto [qx, qy] = corners[k1];
            const double ex = b.X - a.X, ey = b.Y - a.Y, fx = qx - px, fy = qy - py;
            const double den = ex * fy - ey * fx;
            if (!(std::abs(den) > 0)) continue;
            const double u = std::clamp(((px - a.X) * fy - (py - a.Y) * fx) / den, 0.0, 1.0);
            const double t = std::clamp(((px - a.X) * ey - (py - a.Y) * ex) / den, 0.0, 1.0);
            TVertex& w = at(c.W);
            w.X = a.X + u * ex;
            w.Y = a.Y + u * ey;
            w.Z1 = a.Z1 + u * (b.Z1 - a.Z1);
            const TVertex &cp = at(st.ClipVertexIndex[k]), &cq = at(st.ClipVertexIndex[k1]);
            w.Z2 = w.Kind == vkIntTerrain ? cp.Z2 + t * (cq.Z2 - cp.Z2) : w.Z1;
            if (std::hypot(w.X - a.X, w.Y - a.Y) <= Tolerance) taken[static_cast<size_t>(c.W)] = c.A;
            else if (std::hypot(w.X - b.X, w.Y - b.Y) <= Tolerance) taken[static_cast<size_t>(c.W)] = c.B;
        }

        // Corners on terrain points, and new vertices at one place, in x order.
        std::vector<int32_t> order;
        const auto finite = [&](int32_t i) { return std::isfinite(at(i).X) && std::isfinite(at(i).Y); };
        for (int32_t i = 0; i < np; ++i)
            if (finite(i)) order.push_back(i);
        for (int32_t i = np; i < static_cast<int32_t>(W.size()); ++i)
            if (taken[static_cast<size_t>(i)] < 0 && finite(i)) order.push_back(i);
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return at(a).X < at(b).X || (at(a).X == at(b).X && a < b); });
        for (size_t i = 0; i < order.size(); ++i)
            for (size_t j = i + 1; j < order.size() && at(order[j]).X - at(order[i]).X <= Tolerance; ++j) {
                const int32_t a = order[i], b = order[j];
                if (a < np && b < np) continue;  // the terrain's own points stay as they are
                if (std::hypot(at(a).X - at(b).X, at(a).Y - at(b).Y) > Tolerance) continue;
                const int32_t ra = st.Representative(a), rb = st.Representative(b);
                if (ra == rb || (ra < np && rb < np)) continue;
                // A terrain point first, else the lower index.
                const bool keepA = ra < np || (rb >= np && ra < rb);
                taken[static_cast<size_t>(keepA ? rb : ra)] = keepA ? ra : rb;
            }
    }

    // The pieces: none may turn over; those left without area go.
    const auto area2 = [](const TVertex& p, const TVertex& q, const TVertex& r) {
        return (q.X - p.X) * (r.Y - p.Y) - (r.X - p.X) * (q.Y - p.Y);
    };
    const auto flat = [&](const TVertex& p, const TVertex& q, const TVertex& r, double a) {
        const double l = std::max({std::hypot(q.X - p.X, q.Y - p.Y), std::hypot(r.X - p.X, r.Y - p.Y),
                                   std::hypot(r.X - q.X, r.Y - q.Y)});
        return std::abs(a) <= 1e-10 * l * l;
    };
    std::vector<uint8_t> drop(tris.size() - FirstTriangle, 0);
    for (size_t i = FirstTriangle; i < tris.size(); ++i) {
        std::array<int32_t, 3> p = tris[i].Points;
        for (int32_t& v : p) v = st.Representative(v);
        if (p[0] == p[1] || p[1] == p[2] || p[0] == p[2]) {
            drop[i - FirstTriangle] = 1;
            continue;
        }
        const double now = area2(at(p[0]), at(p[1]), at(p[2]));
        if (flat(at(p[0]), at(p[1]), at(p[2]), now)) {
            drop[i - FirstTriangle] = 1;
            continue;
        }
        const TVertex &o0 = old(tris[i].Points[0]), &o1 = old(tris[i].Points[1]), &o2 = old(tris[i].Points[2]);
        const double before = area2(o0, o1, o2);
        if (!flat(o0, o1, o2, before) && (now > 0) != (before > 0)) {
            undo();
            return;
        }
    }
    // The corners standing inside a side of a piece that does not have them,
    // in x order: that piece is cut in two there.
    std::vector<int32_t> split;
    for (size_t i = 0; i < n; ++i) {
        const int32_t v = st.Representative(st.ClipVertexIndex[i]);
        if (onEdge[i] && std::isfinite(at(v).X) && std::isfinite(at(v).Y)) split.push_back(v);
    }
    std::sort(split.begin(), split.end(), [&](int32_t a, int32_t b) { return at(a).X < at(b).X; });
    split.erase(std::unique(split.begin(), split.end()), split.end());
    // The corner inside side k of the triangle, or -1.
    const auto inside = [&](const std::array<int32_t, 3>& p, int k) {
        const TVertex &a = at(p[static_cast<size_t>(k)]), &b = at(p[static_cast<size_t>((k + 1) % 3)]);
        const double x0 = std::min(a.X, b.X), x1 = std::max(a.X, b.X);
        const double dx = b.X - a.X, dy = b.Y - a.Y, len = std::hypot(dx, dy);
        if (!(len > 0)) return -1;
        for (auto it = std::lower_bound(split.begin(), split.end(), x0 - Tolerance,
                                        [&](int32_t v, double x) { return at(v).X < x; });
             it != split.end() && at(*it).X <= x1 + Tolerance; ++it) {
            const TVertex& c = at(*it);
            if (*it == p[0] || *it == p[1] || *it == p[2]) continue;
            if (std::abs(dx * (c.Y - a.Y) - dy * (c.X - a.X)) / len > 1e-7) continue;
            const double t = ((c.X - a.X) * dx + (c.Y - a.Y) * dy) / (len * len);
            if (t * len > Tolerance && (1 - t) * len > Tolerance) return *it;
        }
        return -1;
    };
    std::vector<TTerrainTriangle> kept;
    kept.reserve(tris.size() - FirstTriangle);
    std::vector<std::array<int32_t, 3>> pending;
    for (size_t i = FirstTriangle; i < tris.size(); ++i) {
        if (drop[i - FirstTriangle]) continue;
        std::array<int32_t, 3> p = tris[i].Points;
        for (int32_t& v : p) v = st.Representative(v);
        pending.assign(1, p);
        while (!pending.empty()) {
            const std::array<int32_t, 3> q = pending.back();
            pending.pop_back();
            int k = 0, c = -1;
            for (; k < 3 && c < 0 && !split.empty(); ++k) c = inside(q, k);
            if (c < 0) {
                TTerrainTriangle& t = kept.emplace_back(tris[i]);
                t.Points = q;
                continue;
            }
            --k;  // side k, from q[k] to q[k + 1], has the corner
            const int32_t a = q[static_cast<size_t>(k)], b = q[static_cast<size_t>((k + 1) % 3)],
                          r = q[static_cast<size_t>((k + 2) % 3)];
            pending.push_back({a, c, r});
            pending.push_back({c, b, r});
        }
    }
    tris.resize(FirstTriangle);
    for (TTerrainTriangle& t : kept) {
        t.Index = static_cast<int32_t>(tris.size());
        tris.push_back(t);
    }
    // A vertex taken as another gets no point of its own; a terrain point
    // that took one lies on the outline.
    std::vector<uint8_t> used(W.size(), 0);
    for (size_t i = FirstTriangle; i < tris.size(); ++i)
        for (int32_t v : tris[i].Points) used[static_cast<size_t>(v)] = 1;
    for (size_t i = 0; i < W.size(); ++i) {
        if (taken[i] < 0) continue;
        W[i].Side = 1;
        const int32_t r = st.Representative(static_cast<int32_t>(i));
        if (r < np && used[static_cast<size_t>(r)]) at(r).Side = 0;
    }
}

}  // namespace

namespace {

int32_t RunClip(TTerrain& Source, TTerrain& Target, const TProgressCallback& Progress,
                TTerrainClipRoadOutline* Road, bool IncludeTerrain);

}  // namespace

int32_t ClipTerrainAgainstPolygon(TTerrain& Source, TTerrain& Target, const TProgressCallback& Progress)
{
    return RunClip(Source, Target, Progress, nullptr, false);
}

namespace {

// Whether the prepared polygon is the road's outline as ClipAgainstRoad
// builds it: two sections at least, 2N vertices from the first section's
// right edge, left as given (counter-clockwise). Only then do the polygon's
// edges stand for the road's sides and end sections.
bool PolygonIsRoadOutline(const TTerrainClipRoadOutline& Road)
{
    const std::vector<TPolygonVertex>& c = State().ClipPolygonVertices;
    const int32_t sections = Road.SectionCount();
    if (sections < 2 || c.size() != static_cast<size_t>(2 * sections)) return false;
    const std::vector<polyra::vcTVector3> first = Road.SectionProfile(0);
    return !first.empty() && c.front().Pos.X == first.front().X && c.front().Pos.Y == first.front().Y;
}

// Stage 4: the places on the road's sides where the road edge and the
// ground are at one height, on every clip edge but the two end sections.
void AddHeightCrossings()
{
    TClipState& st = State();
    const int32_t n = static_cast<int32_t>(st.ClipEdges.size());
    std::vector<TIntersection> found;
    for (int32_t i = 0; i <= n - 2; ++i) {
        if (i == (n - 2) / 2) continue;  // the last section
        TEdge& e = st.ClipEdges[static_cast<size_t>(i)];
        found.clear();
        for (int32_t k = 0; k + 1 < e.Count(); ++k) {
            const TIntersection ea = e.Entry(k), eb = e.Entry(k + 1);
            const TVertex a = st.WorkVertices[static_cast<size_t>(ea.Vertex)];
            const TVertex b = st.WorkVertices[static_cast<size_t>(eb.Vertex)];
            const double da = a.Z1 - a.Z2, db = b.Z1 - b.Z2;
            if (!(std::abs(da) > 1e-9) || !(std::abs(db) > 1e-9) || (da > 0) == (db > 0)) continue;
            const double t = -da / (db - da);
            const double z = a.Z1 + t * (b.Z1 - a.Z1);
            const int32_t w =
                AddWorkVertex(vkIntTerrainZ, a.X + t * (b.X - a.X), a.Y + t * (b.Y - a.Y), z, z, NewVertexId());
            found.push_back({ea.U + t * (eb.U - ea.U), w});
        }
        for (const TIntersection& f : found) e.AddIntersection(f.U, f.Vertex);
    }
}

// One end section's ground line as handed to the road: its working
// vertices in the road's order (right edge to left) with U across the
// section.
struct TCapRow {
    int32_t Section = 0;
    std::vector<int32_t> Vertex;
    std::vector<double> U;
};

// Stage 8: the ground line across the first and the last section, from the
// entries of the two end-section edges, right edge (U 0) to left (U 1). The
// start section's edge runs from the left edge to the right one. A ground
// point the road shares with its own point takes that point's id.
void AddCapGroundLines(TCapRow Rows[2])
{
    TClipState& st = State();
    const int32_t n = static_cast<int32_t>(st.ClipEdges.size());
    const int32_t sections = n / 2;
    auto add = [&](TCapRow& Row, int32_t Entry, const TEdge& e, bool Reverse) {
        const TIntersection x = e.Entry(Entry);
        TVertex& v = st.WorkVertices[static_cast<size_t>(x.Vertex)];
        polyra::vcTVector3 p;
        p.X = v.X;
        p.Y = v.Y;
        p.Z = v.Z1;
        const double u = Reverse ? 1 - x.U : x.U;
        v.UniqueId = st.Road->AddCapPoint(Row.Section, p, u, v.UniqueId);
        Row.Vertex.push_back(x.Vertex);
        Row.U.push_back(u);
    };
    Rows[0] = TCapRow{0, {}, {}};
    Rows[1] = TCapRow{sections - 1, {}, {}};
    const TEdge& start = st.ClipEdges[static_cast<size_t>(n - 1)];
    for (int32_t b = 0; b < start.Count(); ++b) add(Rows[0], start.Count() - 1 - b, start, true);
    const TEdge& end = st.ClipEdges[static_cast<size_t>((n - 2) / 2)];
    for (int32_t b = 0; b < end.Count(); ++b) add(Rows[1], b, end, false);
}

// Splits the kept ground's triangle on the side A - B by the new vertices
// Between (in order from A to B): the ground then shares them with the
// road. Triangles holds the target's triangles from First on, with working
// indexes; without such a triangle (no ground there) nothing changes.
void SplitGroundSide(std::vector<TTerrainTriangle>& Triangles, size_t First, int32_t A, int32_t B,
                     std::vector<int32_t> Between)
{
    for (size_t i = First; i < Triangles.size(); ++i) {
        const std::array<int32_t, 3> t = Triangles[i].Points;
        for (int k = 0; k < 3; ++k) {
            const int32_t p = t[static_cast<size_t>(k)], q = t[static_cast<size_t>((k + 1) % 3)];
            const int32_t r = t[static_cast<size_t>((k + 2) % 3)];
            if (!((p == A && q == B) || (p == B && q == A))) continue;
            if (p == B) std::reverse(Between.begin(), Between.end());
            Between.push_back(q);
            Triangles[i].Points = {p, Between.front(), r};
            for (size_t j = 0; j + 1 < Between.size(); ++j) {
                TTerrainTriangle& n = Triangles.emplace_back();
                n.Index = static_cast<int32_t>(Triangles.size()) - 1;
                n.Points = {Between[j], Between[j + 1], r};
            }
            return;
        }
    }
}

// Stages 9 to 13: where the ground line across an end section crosses the
// road's profile in the section's plane (U across, height up), the road
// gets a point shared by its profile and its ground line, and the kept
// ground's triangle along that piece of the ground line is split there, so
// that road and ground meet at the same vertices.
void AddCapCrossings(const TCapRow Rows[2], std::vector<TTerrainTriangle>& Triangles, size_t FirstTriangle)
{
    TClipState& st = State();
    for (int cap = 0; cap < 2; ++cap) {
        const TCapRow& row = Rows[cap];
        const std::vector<polyra::vcTVector3> profile = st.Road->SectionProfile(row.Section);
        const std::vector<int32_t> ids = st.Road->SectionProfileIds(row.Section);
        if (profile.size() < 2 || ids.size() != profile.size() || row.Vertex.size() < 2) continue;
        // The profile's U as the road has it: plan distance from its first
        // point over the plan distance of its two ends.
        const auto plan = [](const polyra::vcTVector3& a, const polyra::vcTVector3& b) {
            return std::hypot(b.X - a.X, b.Y - a.Y);
        };
        const double width = plan(profile.front(), profile.back());
        std::vector<double> pu(profile.size());
        for (size_t k = 0; k < profile.size(); ++k) pu[k] = width > 0 ? plan(profile.front(), profile[k]) / width : 0;
        const auto vertex = [&](size_t j) -> const TVertex& { return st.WorkVertices[static_cast<size_t>(row.Vertex[j])]; };
        std::vector<TTerrainClipCapCrossing> found;
        std::vector<uint8_t> profilePointTaken(profile.size(), 0);
        for (size_t j = 0; j + 1 < row.Vertex.size(); ++j) {
            const int32_t ca = vertex(j).UniqueId, cb = vertex(j + 1).UniqueId;
            const double cu = row.U[j], cv = vertex(j).Z1, du = row.U[j + 1], dv = vertex(j + 1).Z1;
            for (size_t k = 0; k + 1 < profile.size(); ++k) {
                if (ids[k] == ca || ids[k] == cb || ids[k + 1] == ca || ids[k + 1] == cb) continue;
                double t, v;
                if (!SegmentsIntersectParams(pu[k], profile[k].Z, pu[k + 1], profile[k + 1].Z, cu, cv, du, dv, t, v))
                    continue;
                // On the ground line's own points the road has shared
                // already; a crossing exactly at a profile point names it.
                if (!(v > 1e-9 && v < 1 - 1e-9)) continue;
                TTerrainClipCapCrossing c;
                c.ProfileSegment = static_cast<int32_t>(k);
                c.GroundSegment = static_cast<int32_t>(j);
                c.GroundT = v;
                const size_t at = t <= 1e-9 ? k : (t >= 1 - 1e-9 ? k + 1 : profile.size());
                if (at < profile.size()) {
                    if (profilePointTaken[at]) continue;
                    profilePointTaken[at] = 1;
                    c.ProfileT = at == k ? 0 : 1;
                    c.Pos = profile[at];
                    c.U = pu[at];
                    c.UniqueId = ids[at];
                } else {
                    c.ProfileT = t;
                    const polyra::vcTVector3 &a = profile[k], &b = profile[k + 1];
                    c.Pos.X = a.X + t * (b.X - a.X);
                    c.Pos.Y = a.Y + t * (b.Y - a.Y);
                    c.Pos.Z = a.Z + t * (b.Z - a.Z);
                    c.U = pu[k] + t * (pu[k + 1] - pu[k]);
                    c.UniqueId = NewVertexId();
                }
                found.push_back(c);
            }
        }
        if (found.empty()) continue;
        st.Road->AddCapCrossings(row.Section, found);
        // The ground's side of each piece of the ground line, split in the
        // ground line's order.
        std::stable_sort(found.begin(), found.end(), [](const TTerrainClipCapCrossing& a, const TTerrainClipCapCrossing& b) {
            return a.GroundSegment != b.GroundSegment ? a.GroundSegment < b.GroundSegment : a.GroundT < b.GroundT;
        });
        for (size_t i = 0; i < found.size();) {
            const int32_t seg = found[i].GroundSegment;
            std::vector<int32_t> between;
            for (; i < found.size() && found[i].GroundSegment == seg; ++i) {
                const TTerrainClipCapCrossing& c = found[i];
                between.push_back(AddWorkVertex(vkIntCapZ, c.Pos.X, c.Pos.Y, c.Pos.Z, c.Pos.Z, c.UniqueId));
            }
            SplitGroundSide(Triangles, FirstTriangle, row.Vertex[static_cast<size_t>(seg)],
                            row.Vertex[static_cast<size_t>(seg) + 1], std::move(between));
        }
    }
}

// Stage 14: the cut points along the road's two sides, each strip's from its
// section towards the next: the right side's edges run that way, the left
// side's the other way.
void AddSidePoints()
{
    TClipState& st = State();
    const int32_t n = static_cast<int32_t>(st.ClipEdges.size());
    const int32_t sections = n / 2;
    auto add = [&](int32_t Section, int32_t Side, const TIntersection& x) {
        if (st.CornerOfCut(x.Vertex) >= 0) return;  // the road's corner itself
        const TVertex& v = st.WorkVertices[static_cast<size_t>(x.Vertex)];
        const double d = v.Z2 - v.Z1;
        const int32_t sideZ = v.Kind == vkIntTerrainZ ? 0 : (d > 0 ? 1 : (d < 0 ? -1 : 0));
        polyra::vcTVector3 p;
        p.X = v.X;
        p.Y = v.Y;
        p.Z = v.Z1;
        st.Road->AddSidePoint(Section, Side, sideZ, p, v.UniqueId);
    };
    for (int32_t s = 0; s + 1 < sections; ++s) {
        const TEdge& right = st.ClipEdges[static_cast<size_t>(s)];
        for (int32_t k = 1; k + 1 < right.Count(); ++k) add(s, 0, right.Entry(k));
        const TEdge& left = st.ClipEdges[static_cast<size_t>(n - 2 - s)];
        for (int32_t k = left.Count() - 2; k >= 1; --k) add(s, 1, left.Entry(k));
    }
}

// The plan positions of the work vertices as the road has them: the corners
// of its outline where the caller gave them, not where the cut moved them
// (a tenth of a millimetre or so off the terrain's points and edges).
class TRoadPlanPositions {
public:
    explicit TRoadPlanPositions(const TClipState& St) : st(St), corner(St.WorkVertices.size(), -1)
    {
        for (size_t k = 0; k < st.ClipVertexIndex.size() && k < st.ClipPolygonGiven.size(); ++k)
            corner[static_cast<size_t>(st.ClipVertexIndex[k])] = static_cast<int32_t>(k);
    }
    void At(int32_t w, double& X, double& Y) const
    {
        const int32_t k = corner[static_cast<size_t>(w)];
        const TVertex& v = st.WorkVertices[static_cast<size_t>(w)];
        X = k >= 0 ? st.ClipPolygonGiven[static_cast<size_t>(k)].X : v.X;
        Y = k >= 0 ? st.ClipPolygonGiven[static_cast<size_t>(k)].Y : v.Y;
    }
    // Twice the signed area, positive for the network's clockwise turn.
    double Turn(const std::array<int32_t, 3>& t) const
    {
        double x[3], y[3];
        for (int k = 0; k < 3; ++k) At(t[static_cast<size_t>(k)], x[k], y[k]);
        return (x[2] - x[0]) * (y[1] - y[0]) - (x[1] - x[0]) * (y[2] - y[0]);
    }
    // No area, or the other turn: its area against its longest side squared.
    bool Flat(const std::array<int32_t, 3>& t) const
    {
        double len2 = 0;
        for (int32_t k = 0; k < 3; ++k) {
            double ax, ay, bx, by;
            At(t[static_cast<size_t>(k)], ax, ay);
            At(t[static_cast<size_t>((k + 1) % 3)], bx, by);
            len2 = std::max(len2, (bx - ax) * (bx - ax) + (by - ay) * (by - ay));
        }
        return Turn(t) <= 1e-12 * len2;
    }
    // A corner of the outline that the cut moved.
    bool MovedCorner(int32_t w) const
    {
        const int32_t k = corner[static_cast<size_t>(w)];
        if (k < 0) return false;
        const TVertex& v = st.WorkVertices[static_cast<size_t>(w)];
        const polyra::vcTVector3& g = st.ClipPolygonGiven[static_cast<size_t>(k)];
        return v.X != g.X || v.Y != g.Y;
    }
    int32_t CornerIndex(int32_t w) const { return corner[static_cast<size_t>(w)]; }

private:
    const TClipState& st;
    std::vector<int32_t> corner;
};

// A terrain edge that ran through a corner of the road's side crosses the
// moved outline a fraction of a millimetre from the corner, on one of the
// corner's sides: noted here (stage 3) as the corner's cut, where the edge
// from A to B passes within the touch tolerance of the corner as given.
// The end sections are left alone: their ground line is the road's.
void NoteCutAtCorner(int32_t ClipEdge, int32_t Cut, const TVertex& A, const TVertex& B)
{
    TClipState& st = State();
    const int32_t n = static_cast<int32_t>(st.ClipEdges.size());
    const int32_t sections = n / 2;
    if (n < 4 || ClipEdge == sections - 1 || ClipEdge == n - 1) return;
    const TVertex& c = st.WorkVertices[static_cast<size_t>(Cut)];
    const double dx = B.X - A.X, dy = B.Y - A.Y, len2 = dx * dx + dy * dy;
    if (!(len2 > 0)) return;
    for (const int32_t k : {ClipEdge, (ClipEdge + 1) % n}) {
        if (static_cast<size_t>(k) >= st.ClipPolygonGiven.size()) continue;
        const polyra::vcTVector3& g = st.ClipPolygonGiven[static_cast<size_t>(k)];
        const TVertex& moved = st.WorkVertices[static_cast<size_t>(st.ClipVertexIndex[static_cast<size_t>(k)])];
        if (moved.X == g.X && moved.Y == g.Y) continue;
        const double along = ((g.X - A.X) * dx + (g.Y - A.Y) * dy) / len2;
        const double off = std::abs(dx * (g.Y - A.Y) - dy * (g.X - A.X)) / std::sqrt(len2);
        // Near the corner: the cut is where the corner's move put the edge's
        // crossing, a few millimetres at most.
        if (!(along > 0 && along < 1 && off <= OutlineTouchTolerance) || std::hypot(c.X - g.X, c.Y - g.Y) > 1e-2)
            continue;
        st.CornerCuts.emplace_back(Cut, st.ClipVertexIndex[static_cast<size_t>(k)]);
        return;
    }
}

// Before the cut points go to the road (stage 14): a corner's cut is taken
// as the corner itself where every kept triangle at the cut, with the cut
// at the corner's own place, keeps its turn and some area or holds the
// corner already (it then goes). The road then gets no side point a
// fraction of a millimetre from its corner, which moving the side points
// outward would push across the thin ground beside it.
void TakeCornerCutsAsTheCorners(const std::vector<TTerrainTriangle>& Triangles, size_t First)
{
    TClipState& st = State();
    st.CutAtCorner.clear();
    if (st.CornerCuts.empty()) return;
    std::vector<int32_t> candidate(st.WorkVertices.size(), -1);
    for (size_t i = 0; i < st.CornerCuts.size(); ++i) candidate[static_cast<size_t>(st.CornerCuts[i].first)] = static_cast<int32_t>(i);
    std::vector<std::vector<size_t>> at(st.CornerCuts.size());
    for (size_t i = First; i < Triangles.size(); ++i)
        for (const int32_t v : Triangles[i].Points)
            if (candidate[static_cast<size_t>(v)] >= 0) at[static_cast<size_t>(candidate[static_cast<size_t>(v)])].push_back(i);
    const TRoadPlanPositions plan(st);
    st.CutAtCorner.assign(st.WorkVertices.size(), -1);
    for (size_t i = 0; i < st.CornerCuts.size(); ++i) {
        const auto [cut, corner] = st.CornerCuts[i];
        bool sound = !at[i].empty();
        for (const size_t t : at[i]) {
            std::array<int32_t, 3> p = Triangles[t].Points;
            for (int32_t& v : p) {
                const int32_t taken = st.CornerOfCut(v);
                v = v == cut ? corner : (taken >= 0 ? taken : v);
            }
            if (p[0] == p[1] || p[1] == p[2] || p[2] == p[0]) continue;
            if (!(plan.Turn(p) > 0) || plan.Flat(p)) sound = false;
        }
        if (sound) st.CutAtCorner[static_cast<size_t>(cut)] = corner;
    }
}

// The road knows the corners of its outline where they are, not where the
// cut moved them (a tenth of a millimetre off the terrain's points and
// edges). A kept triangle between a moved corner and a triangle edge the
// corner was moved off has no area there, or turns the other way: it goes,
// and the triangle across that edge is split at the corner instead, so that
// no side of the copy runs through the road's point. Triangles are work
// vertex triples in the target's clockwise order.
void MeetTheRoadsOwnCorners(std::vector<std::array<int32_t, 3>>& Triangles)
{
    TClipState& st = State();
    const TRoadPlanPositions plan(st);
    auto at = [&](int32_t w, double& X, double& Y) { plan.At(w, X, Y); };
    auto turn = [&](const std::array<int32_t, 3>& t) { return plan.Turn(t); };
    auto flat = [&](const std::array<int32_t, 3>& t) { return plan.Flat(t); };
    auto movedCorner = [&](int32_t w) { return plan.MovedCorner(w); };
    for (size_t i = 0; i < Triangles.size();) {
        const std::array<int32_t, 3> t = Triangles[i];
        int32_t c = -1;
        for (int32_t k = 0; k < 3; ++k)
            if (movedCorner(t[static_cast<size_t>(k)])) c = k;
        if (c < 0 || !flat(t)) {
            ++i;
            continue;
        }
        // The side facing the corner, and the triangle across it.
        const int32_t w = t[static_cast<size_t>(c)];
        const int32_t a = t[static_cast<size_t>((c + 1) % 3)], b = t[static_cast<size_t>((c + 2) % 3)];
        Triangles.erase(Triangles.begin() + static_cast<std::ptrdiff_t>(i));
        for (std::array<int32_t, 3>& n : Triangles) {
            int32_t e = -1;
            for (int32_t k = 0; k < 3; ++k)
                if (n[static_cast<size_t>(k)] == b && n[static_cast<size_t>((k + 1) % 3)] == a) e = k;
            if (e < 0 || std::count(n.begin(), n.end(), w)) continue;
            const int32_t d = n[static_cast<size_t>((e + 2) % 3)];
            // A part with no area (the corner on the line to the far
            // corner) is left out: the other side then meets the corner.
            const std::array<int32_t, 3> one{b, w, d}, two{w, a, d};
            const bool keepOne = turn(one) > 0 && !flat(one), keepTwo = turn(two) > 0 && !flat(two);
            const bool outOne = keepOne || (flat(one) && turn(one) > -1e-9), outTwo = keepTwo || (flat(two) && turn(two) > -1e-9);
            if (outOne && outTwo && (keepOne || keepTwo)) {
                if (keepOne && keepTwo) {
                    n = one;
                    Triangles.push_back(two);
                } else
                    n = keepOne ? one : two;
            }
            break;
        }
        // Whatever replaced it is looked at from the start again.
        i = 0;
    }
    // A corner the cut moved off a side of the kept ground that runs from a
    // ground point (along the terrain's own edge, where no triangle lies
    // across) still stands on it: that triangle is split at the corner.
    std::vector<std::pair<double, int32_t>> corners;
    for (size_t w = 0; w < st.WorkVertices.size(); ++w)
        if (movedCorner(static_cast<int32_t>(w)))
            corners.emplace_back(st.ClipPolygonGiven[static_cast<size_t>(plan.CornerIndex(static_cast<int32_t>(w)))].X,
                                 static_cast<int32_t>(w));
    std::sort(corners.begin(), corners.end());
    for (size_t i = 0; i < Triangles.size() && !corners.empty(); ++i)
        for (int32_t k = 0; k < 3; ++k) {
            const std::array<int32_t, 3> t = Triangles[i];
            const int32_t a = t[static_cast<size_t>(k)], b = t[static_cast<size_t>((k + 1) % 3)];
            const int32_t d = t[static_cast<size_t>((k + 2) % 3)];
            double ax, ay, bx, by;
            at(a, ax, ay);
            at(b, bx, by);
            const double len = std::hypot(bx - ax, by - ay);
            // A side between two of the road's points borders the road,
            // which meets it with its own triangles.
            if (!(len > 0) || (st.WorkVertices[static_cast<size_t>(a)].Kind != vkTerrain &&
                               st.WorkVertices[static_cast<size_t>(b)].Kind != vkTerrain))
                continue;
            for (auto it = std::lower_bound(corners.begin(), corners.end(), std::make_pair(std::min(ax, bx) - 1e-7, -1));
                 it != corners.end() && it->first <= std::max(ax, bx) + 1e-7; ++it) {
                const int32_t w = it->second;
                if (std::count(t.begin(), t.end(), w)) continue;
                double cx, cy;
                at(w, cx, cy);
                const double along = ((cx - ax) * (bx - ax) + (cy - ay) * (by - ay)) / (len * len);
                const double off = std::abs((bx - ax) * (cy - ay) - (by - ay) * (cx - ax)) / len;
                if (!(along > 0 && along < 1 && off < 1e-7)) continue;
                const std::array<int32_t, 3> one{a, w, d}, two{w, b, d};
                if (turn(one) > 0 && turn(two) > 0) {
                    Triangles[i] = one;
                    Triangles.push_back(two);
                    k = -1;  // the sides of the narrower triangle again
                }
                break;
            }
        }
}

// Stage 17: the kept ground copied into the road.// Stage 17: the kept ground copied into the road. A ground point becomes a
// point of the road's own; every other vertex is known to the road by its
// id (a point of a section, or a cut point handed to it). Lines keep only
// the points the target keeps, as the target's lines do.
void IncludeTerrainInRoad(const TTerrain& Target, int32_t FirstTriangle, const std::vector<int32_t>& MadeLines)
{
    TClipState& st = State();
    std::vector<int32_t> roadIndex(st.WorkVertices.size(), 0);
    for (size_t i = 0; i < st.WorkVertices.size(); ++i) {
        const TVertex& v = st.WorkVertices[i];
        if (v.Side == 1) continue;
        if (v.Kind == vkTerrain) {
            polyra::vcTVector3 p;
            p.X = v.X;
            p.Y = v.Y;
            p.Z = v.Z1;
            roadIndex[i] = st.Road->NewTerrainVertex(p);
        } else
            roadIndex[i] = v.UniqueId;
    }
    // A cut taken as its corner is the corner: the triangle between them
    // goes.
    const auto own = [&](int32_t w) {
        const int32_t c = st.CornerOfCut(w);
        return c >= 0 ? c : w;
    };
    for (size_t i = 0; i < st.WorkVertices.size(); ++i)
        if (st.CornerOfCut(static_cast<int32_t>(i)) >= 0) roadIndex[i] = roadIndex[static_cast<size_t>(own(static_cast<int32_t>(i)))];
    std::vector<std::array<int32_t, 3>> triangles;
    triangles.reserve(static_cast<size_t>(std::max(0, Target.TriangleCount() - FirstTriangle)));
    for (int32_t i = FirstTriangle; i < Target.TriangleCount(); ++i) {
        std::array<int32_t, 3> t = Target.TriangleList[static_cast<size_t>(i)].Points;
        for (int32_t& v : t) v = own(v);
        if (t[0] != t[1] && t[1] != t[2] && t[2] != t[0]) triangles.push_back(t);
    }
    MeetTheRoadsOwnCorners(triangles);
    for (const std::array<int32_t, 3>& t : triangles)
        st.Road->NewTerrainTriangle(roadIndex[static_cast<size_t>(t[0])], roadIndex[static_cast<size_t>(t[1])],
                                    roadIndex[static_cast<size_t>(t[2])]);
    std::vector<int32_t> points;
    for (int32_t li : MadeLines) {
        const TTerrainLine& l = Target.POBList.at(static_cast<size_t>(li));
        points.clear();
        for (int32_t p : l.POBPointList)
            if (st.WorkVertices[static_cast<size_t>(p)].Kept &&
                (points.empty() || points.back() != roadIndex[static_cast<size_t>(p)]))
                points.push_back(roadIndex[static_cast<size_t>(p)]);
        if (static_cast<int32_t>(points.size()) >= l.MinimumCount()) st.Road->NewTerrainLine(l.FPOBType, points);
    }
}

int32_t RunClip(TTerrain& Source, TTerrain& Target, const TProgressCallback& Progress,
                TTerrainClipRoadOutline* Road, bool IncludeTerrain)
{
    // An outline through terrain points or along triangle edges is moved off
    // them by a tenth of a millimetre first: a plain one whole, so that the
    // area it keeps stays its own; a road's vertex by vertex, the kept area
    // changing by that times its length at most.
    Source.EnsureTriangleEdges();
    State().ClipPolygonGiven.clear();
    State().CornerCuts.clear();
    State().CutAtCorner.clear();
    for (const TPolygonVertex& v : State().ClipPolygonVertices) State().ClipPolygonGiven.push_back(v.Pos);
    const TOutlineShift shift = SeparateOutlineFromTerrainPoints(State().ClipPolygonVertices, Source, Road == nullptr);
    OpenCoincidentVertices(State().ClipPolygonVertices);
    {
        std::vector<std::pair<double, double>> pts;
        for (const TPolygonVertex& v : State().ClipPolygonVertices)
            pts.emplace_back(v.Pos.X, v.Pos.Y);
        LoadPointBuffer(pts);
    }
    // The clip reads the source's edges and writes the target's triangles
    // straight into its list.
    Source.EnsureTriangleEdges();
    Target.EnsureTriangleEdges();
    TClipState& st = State();
    auto step = [&](int32_t k) {
        if (Progress) Progress(k, ClipStageCount);
    };
    struct TRelease {
        TClipState& S;
        ~TRelease()
        {
            S.Release();
            ClipIndex().Release();
            VertexHash().Release();
        }
    } release{st};
    st.AnomalyCount = 0;
    st.Road = Road;
    st.LayBack = shift.Moved && Road == nullptr;
    st.ShiftX = shift.X;
    st.ShiftY = shift.Y;
    std::vector<TVertex>& W = st.WorkVertices;
    const int32_t firstTriangle = Target.TriangleCount();

    // 0. Source vertices: working index = source point index, then the clip vertices.
    step(0);
    W.clear();
    // Room for the crossings too, so that the array is not moved while filled.
    W.reserve(static_cast<size_t>(Source.PointCount()) + 17 * st.ClipPolygonVertices.size() + 65536);
    OfferLargePages(W);
    for (const TTerrainPoint& p : Source.PointList) AddWorkVertex(vkTerrain, p.FX, p.FY, p.FZ, p.FZ, 0);
    st.ClipVertexIndex.clear();
    for (const TPolygonVertex& v : st.ClipPolygonVertices)
        st.ClipVertexIndex.push_back(AddWorkVertex(vkClipPolygon, v.Pos.X, v.Pos.Y, v.Pos.Z, v.Pos.Z, v.UniqueId));
    st.ClipPolygonVertices.clear();

    // 1. Edges.
    step(1);
    const int32_t n = static_cast<int32_t>(st.ClipVertexIndex.size());
    st.ClipEdges.clear();
    for (int32_t i = 0; i < n; ++i)
        NewEdge(st.ClipEdges, st.ClipVertexIndex[static_cast<size_t>(i)],
                st.ClipVertexIndex[static_cast<size_t>((i + 1) % n)]);
    st.TerrainEdges = &Source.TriangleEdges();
    st.TerrainEdgeSlot.clear();
    st.TerrainEdgeSlot.reserve(Source.TriangleEdges().size());
    OfferLargePages(st.TerrainEdgeSlot);
    st.TerrainEdgeSlot.assign(Source.TriangleEdges().size(), -1);
    st.CrossedEdges.clear();
    const int32_t np = Source.PointCount();

    // 2. Terrain lines.
    step(2);
    st.POBLines.clear();
    for (const TTerrainLine& l : Source.POBList) {
        TPOBLine& w = st.POBLines.emplace_back();
        w.POBType = l.FPOBType;
        w.LType = l.FLType;
        w.LTypeFactor = l.FLTypeFactor;
        w.LTypeInvert = l.FLTypeInvert;
        const int32_t c = l.Count();
        const int32_t edges = l.FPOBType == pobBreakline ? c - 1 : c;
        for (int32_t k = 0; k < edges; ++k) {
            const int32_t a = l.POBPointList[static_cast<size_t>(k)], b = l.POBPointList[static_cast<size_t>((k + 1) % c)];
            if (a < 0 || a >= np || b < 0 || b >= np) continue;  // a broken line vertex is left out
            NewEdge(w.E, a, b);
        }
    }

    // 3. Terrain edges against clip edges.
    step(3);
    ClipIndex().Build(st.ClipEdges, W);
    for (int32_t ei = 0; ei < st.TerrainEdgeCount(); ++ei) {
        const auto [ea, eb] = st.TerrainEdgeEnds(ei);
        if (ea < 0 || ea >= np || eb < 0 || eb >= np) continue;
        const TVertex a = W[static_cast<size_t>(ea)], b = W[static_cast<size_t>(eb)];
        for (int32_t ci : ClipIndex().Candidates(a.X, a.Y, b.X, b.Y)) {
            TEdge& ce = st.ClipEdges[static_cast<size_t>(ci)];
            const TVertex c = W[static_cast<size_t>(ce.A)], d = W[static_cast<size_t>(ce.B)];
            double u, v;
            if (!SegmentsIntersectParams(a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y, u, v)) continue;
            const int32_t w = AddWorkVertex(vkIntTerrain, a.X + u * (b.X - a.X), a.Y + u * (b.Y - a.Y),
                                            a.Z1 + u * (b.Z1 - a.Z1), c.Z2 + v * (d.Z2 - c.Z2), NewVertexId());
            st.CrossedEdge(ei).AddIntersection(u, w);
            ce.AddIntersection(v, w);
            if (Road) NoteCutAtCorner(ci, w, a, b);
            if (st.LayBack) st.Crossings.push_back({w, ea, eb, ci});
        }
    }

    // 4. The road's height crossings along its sides.
    if (Road) {
        step(4);
        AddHeightCrossings();
    }

    // 5. Terrain lines against clip edges.
    step(5);
    for (TPOBLine& l : st.POBLines) GetIntersections(l);

    // 6. Classification against the refined clip polygon.
    step(6);
    std::vector<std::pair<double, double>> refined;
    st.ClipPoly.clear();
    for (const TEdge& e : st.ClipEdges)
        for (int32_t i = 0; i + 1 < e.Count(); ++i) {
            const int32_t v = e.Entry(i).Vertex;
            refined.emplace_back(W[static_cast<size_t>(v)].X, W[static_cast<size_t>(v)].Y);
            st.ClipPoly.push_back(v);
        }
    LoadPointBuffer(refined);
    for (TVertex& v : W)
        if (v.Kind == vkTerrain) v.Side = InsideCut(v.X, v.Y) ? 1 : -1;

    // 7. Split every triangle along the refined clip polygon.
    step(7);
    for (int32_t i = 0; i < static_cast<int32_t>(st.ClipPoly.size()); ++i)
        W[static_cast<size_t>(st.ClipPoly[static_cast<size_t>(i)])].Nodes[1] = i;
    // Every kept source triangle and the pieces of the split ones, each
    // piece of k corners in k - 2 triangles: room for them all at once.
    Target.TriangleList.reserve(Target.TriangleList.size() + Source.TriangleList.size() +
                                4 * (W.size() - static_cast<size_t>(np)) + 1024);
    OfferLargePages(Target.TriangleList);
    st.Triangles = &Target.TriangleList;
    std::vector<int32_t> tri, ring;
    std::vector<uint8_t> visited;
    const int32_t ne = st.TerrainEdgeCount();
    for (const TTerrainTriangle& t : Source.TriangleList) {
        tri.clear();
        bool broken = false;
        for (int k = 0; k < 3 && !broken; ++k) {
            const int32_t a = t.Points[static_cast<size_t>(k)], b = t.Points[static_cast<size_t>((k + 1) % 3)];
            int32_t found = -1;
            bool forward = true;
            for (int q = 0; q < 3 && found < 0; ++q) {
                const int32_t e = Source.LinesOf(t)[static_cast<size_t>((k + q) % 3)];
                if (e < 0 || e >= ne) continue;
                const auto [ta, tb] = st.TerrainEdgeEnds(e);
                if (ta == a && tb == b) found = e;
                else if (ta == b && tb == a) {
                    found = e;
                    forward = false;
                }
            }
            if (found < 0) {
                broken = true;
                break;
            }
            const int32_t slot = st.TerrainEdgeSlot[static_cast<size_t>(found)];
            if (slot < 0) {
                tri.push_back(a);
                continue;
            }
            const TEdge& te = st.CrossedEdges[static_cast<size_t>(slot)];
            const int32_t c = te.Count();
            if (forward)
                for (int32_t j = 0; j + 1 < c; ++j) tri.push_back(te.Entry(j).Vertex);
            else
                for (int32_t j = c - 1; j > 0; --j) tri.push_back(te.Entry(j).Vertex);
        }
        if (broken) {
            ++st.AnomalyCount;  // a triangle without its edges cannot be split
            continue;
        }
        for (int32_t j = 0; j < static_cast<int32_t>(tri.size()); ++j) W[static_cast<size_t>(tri[static_cast<size_t>(j)])].Nodes[0] = j;
        SplitTriangle(tri, visited, ring);
    }
    if (st.LayBack) LayTheSplitBackOntoTheOutline(Source, static_cast<size_t>(firstTriangle));

    // The working memory goes as soon as it has served, so that the
    // target's lists take pages that were just written instead of fresh ones
    // (much cheaper to fill).
    st.ReleaseTerrainEdges();
    ClipIndex().Release();
    VertexHash().Release();

    // 8. The ground line across the end sections, 9 to 13. its crossings
    // with the sections' profiles, and 14. the cut points along the road's
    // sides, into the road.
    if (Road) {
        step(8);
        TCapRow rows[2];
        AddCapGroundLines(rows);
        for (int32_t k = 9; k <= 13; ++k)
            if (k != 12) step(k);
        AddCapCrossings(rows, Target.TriangleList, static_cast<size_t>(firstTriangle));
        step(14);
        TakeCornerCutsAsTheCorners(Target.TriangleList, static_cast<size_t>(firstTriangle));
        AddSidePoints();
    }

    // 15. Tessellation: done piece by piece above, in the same order.
    step(15);

    // 16. Target elements.
    step(16);
    for (TVertex& v : W) v.Used = v.Kept = false;
    for (size_t i = static_cast<size_t>(firstTriangle); i < Target.TriangleList.size(); ++i)
        for (int32_t v : Target.TriangleList[i].Points) W[static_cast<size_t>(v)].Used = true;
    int32_t skip = 0;
    // Every target point is named below: no automatic names in between.
    const bool naming = Target.Settings.PointNaming;
    Target.Settings.PointNaming = false;
    Target.PointList.reserve(Target.PointList.size() + W.size());
    Target.PointPOBData.reserve(Target.PointList.size() + W.size());
    OfferLargePages(Target.PointList);
    OfferLargePages(Target.PointPOBData);
    for (int32_t i = 0; i < static_cast<int32_t>(W.size()); ++i) {
        TVertex& v = W[static_cast<size_t>(i)];
        if (v.Side == 1 || (v.Kind == vkClipPolygon && !v.Used)) {
            ++skip;
            continue;
        }
        v.Kept = true;
        TTerrainPoint& p = Target.NewPoint();
        p.FX = v.X;
        p.FY = v.Y;
        p.FZ = v.Z1;
        v.SkipCount = skip;
        switch (v.Kind) {
        case vkTerrain: {
            const TTerrainPoint& s = Source.PointList[static_cast<size_t>(i)];
            p.FName = s.FName;
            p.SetEnabled(s.GetEnabled());
            break;
        }
        case vkClipPolygon: p.FName = "(C" + std::to_string(i) + ")"; break;
        case vkIntTerrain: p.FName = "(I" + std::to_string(i) + ")"; break;
        case vkIntTerrainZ: p.FName = "(Z" + std::to_string(i) + ")"; break;
        case vkIntPOB: p.FName = "(P" + std::to_string(i) + ")"; break;
        case vkIntCapZ: p.FName = "(X" + std::to_string(i) + ")"; break;
        }
    }
    Target.Settings.PointNaming = naming;
    // The new triangles are in the list as NewTriangle would have made them
    // one by one; what it does besides is done here once.
    if (Target.TriangleTree)
        for (int32_t i = firstTriangle; i < Target.TriangleCount(); ++i) Target.InvalidateTriangle(i, true);
    Target.ForgetAcross();
    Target.InvalidatePointFans();
    Target.InvalidateStreams();
    std::vector<int32_t> madeLines;
    for (TPOBLine& l : st.POBLines) {
        GetVertices(l);
        GetGroundPOBLines(l, Target, madeLines);
    }

    // 17. The kept ground into the road.
    if (Road && IncludeTerrain) {
        step(17);
        IncludeTerrainInRoad(Target, firstTriangle, madeLines);
    }

    // 18. Renumbering to target indices.
    step(18);
    for (int32_t i = firstTriangle; i < Target.TriangleCount(); ++i)
        for (int32_t& p : Target.TriangleList[static_cast<size_t>(i)].Points) p -= W[static_cast<size_t>(p)].SkipCount;
    for (int32_t li : madeLines) {
        std::vector<int32_t>& pts = Target.GetLine(li).POBPointList;
        // A line point that got no target point (a clip vertex reused by a
        // line crossing but no triangle corner) is left out of the line.
        std::erase_if(pts, [&](int32_t p) { return !W[static_cast<size_t>(p)].Kept; });
        for (int32_t& p : pts) p -= W[static_cast<size_t>(p)].SkipCount;
    }
    std::erase_if(Target.POBList, [](const TTerrainLine& l) { return l.Count() < l.MinimumCount(); });
    for (int32_t i = 0; i < Target.POBCount(); ++i) Target.POBList[static_cast<size_t>(i)].Index = i;

    // The working state has served: its memory goes to the linking.
    st.Release();

    // 19. Linking.
    step(19);
    Target.SetVertexOrder();
    Target.LinkTriangles();
    Target.LinkPointsToTriangles();
    Target.LinkPointsToLines();
    // SetVertexOrder has given every triangle with its points in the list
    // its normal; one that names a point outside the list has none.
    const int32_t targetPoints = Target.PointCount();
    for (TTerrainTriangle& t : Target.TriangleList)
        if (std::any_of(t.Points.begin(), t.Points.end(), [&](int32_t p) { return p < 0 || p >= targetPoints; })) {
            t.Normal = TVector3pack{};
            t.Slope = 0;
        }
    Target.CalculateExtents();

    // 20. Release.
    step(20);
    return st.AnomalyCount;
}

}  // namespace

std::unique_ptr<TTerrain> ClipAgainstLine(TTerrain& Terrain, const TDrawingLine& Line, int32_t Mode,
                                          int32_t& Anomalies)
{
    auto t = std::make_unique<TTerrain>(Terrain.OwnerSet());
    t->CurrentLayer = t->NewLayer();
    ClearClipPolygon();
    for (int32_t i = 0; i < Line.Count(); ++i) {
        const double x = Line.GetPointX(i), y = Line.GetPointY(i);
        double z = 0;
        if (!Terrain.GetZFromXY(x, y, z)) z = 0;
        polyra::vcTVector3 p;
        p.X = x;
        p.Y = y;
        p.Z = z;
        AddClipPolygonVertex(p, 0);
    }
    CloseClipPolygon(Mode);
    Anomalies = ClipTerrainAgainstPolygon(Terrain, *t, nullptr);
    return t;
}

int32_t ClipTerrainAgainstRoad(TTerrain& Source, TTerrain& Target, TTerrainClipRoadOutline& Road, bool IncludeTerrain,
                               const TProgressCallback& Progress)
{
    if (PolygonIsRoadOutline(Road)) return RunClip(Source, Target, Progress, &Road, IncludeTerrain);
    // An outline that cannot stand for the road's sides (one section, a
    // section of no width, a road turning the wrong way) still cuts the
    // terrain, as a plain polygon; that the road is left unstitched counts.
    const bool empty = State().ClipPolygonVertices.empty();
    const int32_t anomalies = RunClip(Source, Target, Progress, nullptr, false);
    return empty ? 1 : anomalies + 1;
}

std::unique_ptr<TTerrain> ClipAgainstRoad(TTerrain& Terrain, TTerrainClipRoadOutline& Road, bool IncludeTerrain,
                                          const TProgressCallback& Progress)
{
    auto t = std::make_unique<TTerrain>(Terrain.OwnerSet());
    t->Name = TranslateText("Νέο") + " " + Terrain.Name;
    t->CurrentLayer = t->NewLayer();
    ClearClipPolygon();
    // The outline's vertices are the road's own edge points, by their ids.
    const int32_t sections = Road.SectionCount();
    std::vector<std::pair<polyra::vcTVector3, int32_t>> left;
    bool complete = sections >= 2;
    for (int32_t i = 0; i < sections && complete; ++i) {
        const std::vector<polyra::vcTVector3> p = Road.SectionProfile(i);
        const std::vector<int32_t> ids = Road.SectionProfileIds(i);
        if (p.empty() || ids.size() != p.size()) {
            complete = false;
            break;
        }
        AddClipPolygonVertex(p.front(), ids.front());
        left.emplace_back(p.back(), ids.back());
    }
    if (complete)
        for (auto it = left.rbegin(); it != left.rend(); ++it) AddClipPolygonVertex(it->first, it->second);
    else
        ClearClipPolygon();  // nothing of the road can be cut out
    CloseClipPolygon(1);
    if (ClipTerrainAgainstRoad(Terrain, *t, Road, IncludeTerrain, Progress) > 0)
        ShowMessageBox(TranslateText("Υπήρξε πρόβλημα κατά την ενημέρωση του 3D με αυτό το έδαφος."), TMsgKind::Error);
    return t;
}

}  // namespace vialtro

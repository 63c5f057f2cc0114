// The materials, texture maps and meshes of 3D Studio models, and the steps
// that prepare a mesh for drawing. Welding, T-junction marking and normals
// look for their neighbours through spatial indexes and give what comparing
// every pair would give.
#include "engine/model_3ds.h"

#include "engine/gl/opengl_entry_points.h"
#include "engine/matrices.h"
#include "engine/ray_queries.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

namespace polyra {

namespace {

constexpr double SingleMax = 3.4028234663852886e38;

vcTVector3 Position(const TVertex3ds& V) { return vcVector3(V.X, V.Y, V.Z); }

bool Finite(const TVertex3ds& V) { return std::isfinite(V.X) && std::isfinite(V.Y) && std::isfinite(V.Z); }

vcTColor3 BaseColor(const TMaterial3ds* M)
{
    if (M->TextureMap || M->ReflectionMap)
        return {1, 1, 1};
    return {M->Diffuse.R, M->Diffuse.G, M->Diffuse.B};
}

double Clamp01(double X) { return X < 0 ? 0 : (X > 1 ? 1 : X); }

// Cells of a cubic grid of side Size, keyed by their three (double) cell
// numbers; for the finite coordinates of single-precision vertices no cell
// number overflows.
struct TCellKey {
    double X, Y, Z;
    bool operator==(const TCellKey&) const = default;
};

struct TCellHash {
    size_t operator()(const TCellKey& K) const
    {
        const std::hash<double> h;
        size_t s = h(K.X);
        s ^= h(K.Y) + 0x9e3779b97f4a7c15ull + (s << 6) + (s >> 2);
        s ^= h(K.Z) + 0x9e3779b97f4a7c15ull + (s << 6) + (s >> 2);
        return s;
    }
};

TCellKey CellOf(const TVertex3ds& V, double Size)
{
    // Adding 0 turns -0 into +0, so that both hash alike.
    return {std::floor(V.X / Size) + 0.0, std::floor(V.Y / Size) + 0.0, std::floor(V.Z / Size) + 0.0};
}

// A k-d tree over vertex positions, for the vertices near a segment. Each
// node counts the vertices below it that are not marked yet, so that a walk
// that only wants unmarked vertices passes whole marked subtrees by.
class TPointTree {
public:
    explicit TPointTree(const std::vector<TVertex3ds>& Vertices, int32_t Count)
        : FVertices(Vertices), FLeafOf(size_t(Count), -1)
    {
        for (int32_t i = 0; i < Count; ++i)
            if (Finite(Vertices[size_t(i)]))
                FOrder.push_back(i);
        if (!FOrder.empty())
            Build(0, int32_t(FOrder.size()), -1);
    }

    // Calls Visit for every vertex that may lie within Epsilon of segment
    // A-B; once OnlyUnmarked turns true, for the unmarked ones only.
    template <typename F>
    void Near(const vcTVector3& A, const vcTVector3& B, double Epsilon, const bool& OnlyUnmarked, F&& Visit) const
    {
        if (FNodes.empty())
            return;
        int32_t stack[64];
        int depth = 0;
        stack[depth++] = 0;
        while (depth > 0) {
            const TNode& n = FNodes[size_t(stack[--depth])];
            if ((OnlyUnmarked && n.Unmarked == 0) || !SegmentMeetsBox(A, B, n.Min, n.Max, Epsilon))
                continue;
            if (n.Left < 0) {
                for (int32_t i = n.Lo; i < n.Hi; ++i)
                    Visit(FOrder[size_t(i)]);
            } else {
                stack[depth++] = n.Left;
                stack[depth++] = n.Right;
            }
        }
    }

    // Counts a vertex as marked (once).
    void Mark(int32_t Vertex)
    {
        for (int32_t n = FLeafOf[size_t(Vertex)]; n >= 0; n = FNodes[size_t(n)].Parent)
            --FNodes[size_t(n)].Unmarked;
    }

private:
    struct TNode {
        vcTVector3 Min, Max;
        int32_t Lo, Hi, Left = -1, Right = -1, Parent = -1, Unmarked = 0;
    };
    const std::vector<TVertex3ds>& FVertices;
    std::vector<int32_t> FOrder, FLeafOf;
    std::vector<TNode> FNodes;

    int32_t Build(int32_t Lo, int32_t Hi, int32_t Parent)
    {
        TNode n;
        n.Lo = Lo;
        n.Hi = Hi;
        n.Parent = Parent;
        n.Unmarked = Hi - Lo;
        n.Min = n.Max = Position(FVertices[size_t(FOrder[size_t(Lo)])]);
        for (int32_t i = Lo; i < Hi; ++i) {
            const vcTVector3 p = Position(FVertices[size_t(FOrder[size_t(i)])]);
            n.Min = vcVector3Min(n.Min, p);
            n.Max = vcVector3Max(n.Max, p);
        }
        const int32_t index = int32_t(FNodes.size());
        FNodes.push_back(n);
        if (Hi - Lo <= 8) {
            for (int32_t i = Lo; i < Hi; ++i)
                FLeafOf[size_t(FOrder[size_t(i)])] = index;
            return index;
        }
        int axis = 0;
        for (int k = 1; k < 3; ++k)
            if (n.Max.Coords[k] - n.Min.Coords[k] > n.Max.Coords[axis] - n.Min.Coords[axis])
                axis = k;
        const int32_t mid = Lo + (Hi - Lo) / 2;
        std::nth_element(FOrder.begin() + Lo, FOrder.begin() + mid, FOrder.begin() + Hi, [&](int32_t a, int32_t b) {
            return Position(FVertices[size_t(a)]).Coords[axis] < Position(FVertices[size_t(b)]).Coords[axis];
        });
        const int32_t left = Build(Lo, mid, index);
        const int32_t right = Build(mid, Hi, index);
        FNodes[size_t(index)].Left = left;
        FNodes[size_t(index)].Right = right;
        return index;
    }

    // Whether the segment meets the box grown by Epsilon on every side.
    static bool SegmentMeetsBox(const vcTVector3& A, const vcTVector3& B, const vcTVector3& Mn, const vcTVector3& Mx,
                                double Epsilon)
    {
        double t0 = 0, t1 = 1;
        for (int k = 0; k < 3; ++k) {
            const double lo = Mn.Coords[k] - Epsilon, hi = Mx.Coords[k] + Epsilon;
            const double d = B.Coords[k] - A.Coords[k];
            if (d == 0) {
                if (A.Coords[k] < lo || A.Coords[k] > hi)
                    return false;
                continue;
            }
            double ta = (lo - A.Coords[k]) / d, tb = (hi - A.Coords[k]) / d;
            if (ta > tb)
                std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1)
                return false;
        }
        return true;
    }
};

// A uniform grid over the bounding box of the finite vertices, with about
// one cell to two vertices (an axis without extent gets one cell), each
// cell's vertices in one array, cell by cell: the candidates of a segment
// are the vertices of the cells along it. Vertices that crowd into a few
// cells of a box made wide by far ones would make every segment look at
// most of them: Crowded tells, and the caller takes the k-d tree then.
class TVertexGrid {
public:
    TVertexGrid(const std::vector<TVertex3ds>& Vertices, int32_t Count, double Epsilon)
    {
        std::vector<int32_t> finite;
        finite.reserve(size_t(Count));
        for (int32_t i = 0; i < Count; ++i)
            if (Finite(Vertices[size_t(i)]))
                finite.push_back(i);
        if (finite.empty())
            return;
        vcTVector3 mx = Position(Vertices[size_t(finite[0])]);
        FMin = mx;
        for (const int32_t i : finite) {
            FMin = vcVector3Min(FMin, Position(Vertices[size_t(i)]));
            mx = vcVector3Max(mx, Position(Vertices[size_t(i)]));
        }
        const double extent[3] = {mx.X - FMin.X, mx.Y - FMin.Y, mx.Z - FMin.Z};
        for (int k = 0; k < 3; ++k)
            FScale = std::max({FScale, std::fabs(FMin.Coords[k]), std::fabs(mx.Coords[k])});
        const double longest = std::max({extent[0], extent[1], extent[2]});
        const double wanted = double(finite.size()) / 2;
        const auto cells = [&](double Side) {
            double n = 1;
            for (const double e : extent)
                n *= std::floor(e / Side) + 1;
            return n;
        };
        // The side whose cells number at most about that, found
        // between one that gives more and one that gives a few.
        double side = longest > 0 ? longest : 1;
        if (longest > 0) {
            double lo = longest / (2 * wanted + 2), hi = longest;
            for (int k = 0; k < 60; ++k) {
                const double mid = std::sqrt(lo * hi);
                (cells(mid) > wanted ? lo : hi) = mid;
            }
            side = hi;
        }
        // Cells narrower than the tolerance only add cells to walk.
        FSide = std::max(side, Epsilon);
        int64_t total = 1;
        for (int k = 0; k < 3; ++k) {
            FCells[k] = int64_t(std::floor(extent[k] / FSide)) + 1;
            total *= FCells[k];
        }
        FStart.assign(size_t(total) + 1, 0);
        std::vector<int64_t> cellOf(finite.size());
        for (size_t n = 0; n < finite.size(); ++n) {
            const vcTVector3 p = Position(Vertices[size_t(finite[n])]);
            cellOf[n] = CellIndex(Clamp(0, p.X), Clamp(1, p.Y), Clamp(2, p.Z));
            ++FStart[size_t(cellOf[n]) + 1];
        }
        int32_t most = 0;
        for (size_t c = 1; c < FStart.size(); ++c) {
            most = std::max(most, FStart[c]);
            FStart[c] += FStart[c - 1];
        }
        FCrowded = most > 256;
        FOrder.resize(finite.size());
        FPoints.resize(finite.size());
        std::vector<int32_t> fill(FStart.begin(), FStart.end() - 1);
        for (size_t n = 0; n < finite.size(); ++n) {
            const int32_t at = fill[size_t(cellOf[n])]++;
            FOrder[size_t(at)] = finite[n];
            FPoints[size_t(at)] = Position(Vertices[size_t(finite[n])]);
        }
    }

    bool Crowded() const { return FCrowded; }

    // Calls Visit for every vertex that may lie within Epsilon of segment
    // A-B (of non-zero length) with its nearest point strictly between the
    // ends, each once (vertices whose nearest point is an end are left
    // out, exactly as vcDistancePointSegment3 decides it, and so are those
    // clearly farther than Epsilon from the segment's line). The segment is
    // walked slab by slab of cells across its longest axis: a vertex of a
    // slab lies
    // within Epsilon of the segment only where the segment's coordinate on
    // that axis is within Epsilon of the slab, and there its other two
    // coordinates are within Epsilon of the segment's.
    template <typename F>
    void Near(const vcTVector3& A, const vcTVector3& B, double Epsilon, F&& Visit) const
    {
        if (FOrder.empty())
            return;
        const double d[3] = {B.X - A.X, B.Y - A.Y, B.Z - A.Z};
        int major = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(d[k]) > std::fabs(d[major]))
                major = k;
        const int u = (major + 1) % 3, v = (major + 2) % 3;
        // Room for the rounding of the cell borders and of the segment's
        // coordinates at them.
        const double grow = Epsilon + FSide * 1e-9 + FScale * 1e-14;
        const double a0 = std::min(A.Coords[major], B.Coords[major]), a1 = std::max(A.Coords[major], B.Coords[major]);
        const int64_t first = Clamp(major, a0 - grow), last = Clamp(major, a1 + grow);
        const vcTVector3 e = vcVector3Subtract(B, A);
        const double ee = vcVector3Dot(e, e);
        const double reach = Epsilon * Epsilon * (1 + 1e-9);
        int64_t at[3];
        for (int64_t i = first; i <= last; ++i) {
            // The part of the segment within the slab grown by Epsilon.
            const double s0 = FMin.Coords[major] + double(i) * FSide - grow;
            const double s1 = FMin.Coords[major] + double(i + 1) * FSide + grow;
            double t0 = (s0 - A.Coords[major]) / d[major], t1 = (s1 - A.Coords[major]) / d[major];
            if (t0 > t1)
                std::swap(t0, t1);
            t0 = std::max(t0, 0.0);
            t1 = std::min(t1, 1.0);
            if (t0 > t1)
                continue;
            const auto range = [&](int Axis, int64_t& Lo, int64_t& Hi) {
                const double p0 = A.Coords[Axis] + t0 * d[Axis], p1 = A.Coords[Axis] + t1 * d[Axis];
                Lo = Clamp(Axis, std::min(p0, p1) - grow);
                Hi = Clamp(Axis, std::max(p0, p1) + grow);
            };
            int64_t u0, u1, v0, v1;
            range(u, u0, u1);
            range(v, v0, v1);
            at[major] = i;
            for (int64_t j = u0; j <= u1; ++j) {
                at[u] = j;
                for (int64_t k = v0; k <= v1; ++k) {
                    at[v] = k;
                    const int64_t c = CellIndex(at[0], at[1], at[2]);
                    for (int32_t n = FStart[size_t(c)]; n < FStart[size_t(c) + 1]; ++n) {
                        const vcTVector3 w = vcVector3Subtract(FPoints[size_t(n)], A);
                        const double we = vcVector3Dot(w, e);
                        if (we <= 0 || we >= ee)
                            continue;
                        const double ww = vcVector3Dot(w, w);
                        if (ww - we * (we / ee) > reach + ww * 1e-12)
                            continue;
                        Visit(FOrder[size_t(n)]);
                    }
                }
            }
        }
    }

private:
    vcTVector3 FMin{};
    double FSide = 1, FScale = 0;
    int64_t FCells[3] = {1, 1, 1};
    std::vector<int32_t> FStart, FOrder;
    std::vector<vcTVector3> FPoints;  // the positions of FOrder
    bool FCrowded = false;

    // The cell number on an axis of a coordinate, within the grid.
    int64_t Clamp(int Axis, double X) const
    {
        const double c = std::floor((X - FMin.Coords[Axis]) / FSide);
        if (!(c > 0))
            return 0;
        return c >= double(FCells[Axis] - 1) ? FCells[Axis] - 1 : int64_t(c);
    }
    int64_t CellIndex(int64_t I, int64_t J, int64_t K) const { return (K * FCells[1] + J) * FCells[0] + I; }
};

}  // namespace

// Maps and materials.

TMap3ds::~TMap3ds()
{
    if (Id != 0 && Manager)
        Manager->UnloadSharedTexture(Id);
}

TMaterial3ds& vcDefaultMaterial3ds()
{
    static TMaterial3ds material = [] {
        TMaterial3ds m;
        m.Name = "DefaultMaterial";
        return m;
    }();
    return material;
}

void TMeshMaterial3ds::AddFace(int32_t Index)
{
    Faces.push_back(Index);
    ++FaceCount;
}

// Meshes.

struct TMesh3ds::TEdgeTable {
    std::unordered_map<uint64_t, int32_t> Pairs;
};

TMesh3ds::TMesh3ds(TFile3ds* AOwner) : Owner(AOwner), LocalMatrix(vcMatrix3Identity()) {}

TMesh3ds::~TMesh3ds() = default;

TMeshMaterial3ds* TMesh3ds::NewMeshMaterial(TMaterial3ds* Material)
{
    auto group = std::make_unique<TMeshMaterial3ds>();
    group->Material = Material;
    Materials.push_back(std::move(group));
    ++MaterialCount;
    return Materials.back().get();
}

TMeshMaterial3ds* TMesh3ds::GetMeshMaterial(TMaterial3ds* Material)
{
    for (int32_t i = 0; i < MaterialCount; ++i)
        if (Materials[size_t(i)]->Material == Material)
            return Materials[size_t(i)].get();
    return NewMeshMaterial(Material);
}

void TMesh3ds::WeldVertices(double Epsilon)
{
    DuplicateCount = 0;
    // The representatives so far, by cell of side Epsilon: a vertex closer
    // than Epsilon lies in the same or a neighbouring cell.
    std::unordered_map<TCellKey, std::vector<int32_t>, TCellHash> cells;
    cells.reserve(size_t(VertexCount));
    for (int32_t i = 0; i < VertexCount; ++i) {
        TVertex3ds& v = Vertices[size_t(i)];
        v.Index = i;
        const bool finite = Finite(v) && Epsilon > 0;
        if (finite) {
            const TCellKey c = CellOf(v, Epsilon);
            const vcTVector3 p = Position(v);
            int32_t best = -1;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dz = -1; dz <= 1; ++dz) {
                        const TCellKey k{c.X + dx, c.Y + dy, c.Z + dz};
                        // Far from the origin neighbours collapse onto one cell.
                        if ((dx && k.X == c.X) || (dy && k.Y == c.Y) || (dz && k.Z == c.Z))
                            continue;
                        const auto found = cells.find(k);
                        if (found == cells.end())
                            continue;
                        for (const int32_t j : found->second)
                            if ((best < 0 || j < best) &&
                                vcVector3Length(vcVector3Subtract(p, Position(Vertices[size_t(j)]))) < Epsilon)
                                best = j;
                    }
            if (best >= 0) {
                v.Index = best;
                ++DuplicateCount;
            } else {
                cells[c].push_back(i);
            }
        }
        if (Owner && Owner->ProgressCallBack) {
            ++Owner->WeldingIndex;
            Owner->ProgressCallBack(TProgressStage3ds::pgWelding, Name, Owner->WeldingIndex, Owner->VertexCount);
        }
    }
}

void TMesh3ds::GetDegenerateFaces()
{
    DegenerateCount = 0;
    for (int32_t i = 0; i < FaceCount; ++i) {
        TFace3ds& f = Faces[size_t(i)];
        const int32_t a = Vertices[f.Vertex[0]].Index, b = Vertices[f.Vertex[1]].Index,
                      c = Vertices[f.Vertex[2]].Index;
        f.Degenerate = a == b || b == c || c == a;
        if (f.Degenerate)
            ++DegenerateCount;
    }
}

int32_t TMesh3ds::LinkEdge(int32_t Face, int32_t P1, int32_t P2)
{
    if (Owner && Owner->ReqWelding) {
        P1 = Vertices[size_t(P1)].Index;
        P2 = Vertices[size_t(P2)].Index;
    }
    const uint64_t key = (uint64_t(uint32_t(std::min(P1, P2))) << 32) | uint32_t(std::max(P1, P2));
    if (!EdgeTable)
        EdgeTable = std::make_unique<TEdgeTable>();
    const auto [found, inserted] = EdgeTable->Pairs.try_emplace(key, EdgeCount);
    if (!inserted) {
        TEdge3ds& e = Edges[size_t(found->second)];
        e.Face[1] = Face;
        ++e.FaceCount;
        return found->second;
    }
    TEdge3ds e;
    e.Vertex[0] = P1;
    e.Vertex[1] = P2;
    e.Face[0] = Face;
    e.FaceCount = 1;
    Edges.push_back(e);
    return EdgeCount++;
}

void TMesh3ds::LinkEdges()
{
    EdgeTable = std::make_unique<TEdgeTable>();
    EdgeTable->Pairs.reserve(size_t(FaceCount) * 3);
    EdgeCount = 0;
    Edges.clear();
    for (int32_t i = 0; i < FaceCount; ++i) {
        TFace3ds& f = Faces[size_t(i)];
        if (f.Degenerate)
            continue;
        f.Edge[0] = LinkEdge(i, f.Vertex[0], f.Vertex[1]);
        f.Edge[1] = LinkEdge(i, f.Vertex[1], f.Vertex[2]);
        f.Edge[2] = LinkEdge(i, f.Vertex[2], f.Vertex[0]);
    }
    Edges.shrink_to_fit();
    EdgeTable.reset();
    OneConnectedCount = NConnectedCount = 0;
    for (const TEdge3ds& e : Edges) {
        if (e.FaceCount == 1)
            ++OneConnectedCount;
        else if (e.FaceCount > 2)
            ++NConnectedCount;
    }
}

void TMesh3ds::GetTJunctions(double Epsilon)
{
    TJunctionCount = 0;
    for (int32_t i = 0; i < VertexCount; ++i)
        Vertices[size_t(i)].TJunction = false;
    // Edge by edge over the vertices near it: the same marks as every
    // vertex against every edge. The grid walks a segment's cells; vertices
    // crowded into a few of them are left to the k-d tree.
    const TVertexGrid grid(Vertices, VertexCount, Epsilon > 0 ? Epsilon : 0);
    std::unique_ptr<TPointTree> tree;
    if (grid.Crowded())
        tree = std::make_unique<TPointTree>(Vertices, VertexCount);
    // Once an edge is marked, only vertices not marked yet can change
    // anything.
    const auto test = [&](TEdge3ds& E, int32_t A, int32_t B, const vcTVector3& PA, const vcTVector3& PB, int32_t I) {
        TVertex3ds& v = Vertices[size_t(I)];
        if ((E.TJunction && v.TJunction) || v.Index == A || v.Index == B)
            return;
        double t;
        const double d = vcDistancePointSegment3(Position(v), PA, PB, t);
        if (t > 0.00001 && t < 0.99999 && d < Epsilon) {
            if (!v.TJunction) {
                ++TJunctionCount;
                if (tree)
                    tree->Mark(I);
            }
            v.TJunction = true;
            E.TJunction = true;
        }
    };
    for (TEdge3ds& e : Edges) {
        if (!(Epsilon > 0))
            break;  // no distance is below it
        const int32_t a = Vertices[size_t(e.Vertex[0])].Index, b = Vertices[size_t(e.Vertex[1])].Index;
        const TVertex3ds& va = Vertices[size_t(a)];
        const TVertex3ds& vb = Vertices[size_t(b)];
        if (!Finite(va) || !Finite(vb))
            continue;
        const vcTVector3 pa = Position(va), pb = Position(vb);
        if (pa.X == pb.X && pa.Y == pb.Y && pa.Z == pb.Z)
            continue;  // every nearest point is its start
        if (tree)
            tree->Near(pa, pb, Epsilon, e.TJunction, [&](int32_t i) { test(e, a, b, pa, pb, i); });
        else
            grid.Near(pa, pb, Epsilon, [&](int32_t i) { test(e, a, b, pa, pb, i); });
    }
    if (Owner && Owner->ProgressCallBack)
        for (int32_t i = 0; i < VertexCount; ++i) {
            ++Owner->TJunctionIndex;
            Owner->ProgressCallBack(TProgressStage3ds::pgTJunctions, Name, Owner->TJunctionIndex, Owner->VertexCount);
        }
}

void TMesh3ds::AssignMaterials()
{
    TMaterial3ds* fallback = &vcDefaultMaterial3ds();
    for (int32_t i = 0; i < FaceCount; ++i)
        if (!Faces[size_t(i)].Material) {
            NewMeshMaterial(fallback);
            break;
        }
    for (int32_t i = 0; i < FaceCount; ++i) {
        TFace3ds& f = Faces[size_t(i)];
        if (!f.Material)
            f.Material = fallback;
        GetMeshMaterial(f.Material)->AddFace(i);
    }
    Materials.shrink_to_fit();
    for (auto& group : Materials)
        group->Faces.shrink_to_fit();
}

void TMesh3ds::TransformVertices()
{
    const vcTMatrix3 inverse = vcInvert3(LocalMatrix);
    for (int32_t i = 0; i < VertexCount; ++i) {
        TVertex3ds& v = Vertices[size_t(i)];
        const vcTVector3 p = vcMatrix3Transform(inverse, vcVector3Subtract(Position(v), LocalVector));
        v.X = float(p.X);
        v.Y = float(p.Y);
        v.Z = float(p.Z);
    }
}

void TMesh3ds::TransformTexCoords()
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        TFace3ds& f = Faces[size_t(i)];
        const TMap3ds* map = f.Material ? f.Material->TextureMap.get() : nullptr;
        double su = 1, sv = -1, ou = 0, ov = 0, a = 0;
        bool mirror = false;
        if (map) {
            su = map->ScaleU;
            sv = -double(map->ScaleV);
            ou = -double(map->OffsetU);
            ov = map->OffsetV;
            a = -double(map->Angle) * 0.017453292519943295;
            mirror = map->Mirror;
        }
        double gu, gv;
        if (mirror) {
            su *= 2;
            sv *= 2;
            gu = (2 - std::fabs(su)) / (2 * std::fabs(su));
            gv = 0.5;
        } else {
            gu = (1 - std::fabs(su)) / (2 * std::fabs(su));
            gv = (1 - std::fabs(sv)) / (2 * std::fabs(sv));
        }
        const double c = std::cos(a), s = std::sin(a);
        float* out[3][2] = {{&f.U1, &f.V1}, {&f.U2, &f.V2}, {&f.U3, &f.V3}};
        for (int k = 0; k < 3; ++k) {
            const TVertex3ds& v = Vertices[f.Vertex[k]];
            const float u = v.U - 0.5f, w = v.V - 0.5f;
            *out[k][0] = float(su * (c * u - s * w + 0.5 + ou + gu));
            *out[k][1] = float(sv * (s * u + c * w + 0.5 + ov + gv));
        }
    }
}

void TMesh3ds::CalculateBoundingVolumes()
{
    BoundingBox.C1 = vcVector3(SingleMax, SingleMax, SingleMax);
    BoundingBox.C2 = vcVector3(-SingleMax, -SingleMax, -SingleMax);
    for (int32_t i = 0; i < VertexCount; ++i) {
        const vcTVector3 p = Position(Vertices[size_t(i)]);
        BoundingBox.C1 = vcVector3Min(BoundingBox.C1, p);
        BoundingBox.C2 = vcVector3Max(BoundingBox.C2, p);
    }
    BoundingSphere.C = vcVector3Scale(vcVector3Add(BoundingBox.C1, BoundingBox.C2), 0.5);
    BoundingSphere.R = vcVector3Length(vcVector3Subtract(BoundingBox.C2, BoundingSphere.C));
}

void TMesh3ds::GenerateNormals()
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        TFace3ds& f = Faces[size_t(i)];
        if (f.Degenerate)
            continue;
        const vcTVector3 p0 = Position(Vertices[size_t(Vertices[f.Vertex[0]].Index)]);
        const vcTVector3 p1 = Position(Vertices[size_t(Vertices[f.Vertex[1]].Index)]);
        const vcTVector3 p2 = Position(Vertices[size_t(Vertices[f.Vertex[2]].Index)]);
        f.Normal = vcVector3Normalize(vcVector3Cross(vcVector3Subtract(p1, p0), vcVector3Subtract(p2, p0)));
        for (auto& n : f.Normals)
            n = f.Normal;
    }
    // The faces at every vertex (by Index), in face order: two faces that
    // share a corner meet in its list.
    std::vector<int32_t> start(size_t(VertexCount) + 1, 0), list;
    for (int32_t i = 0; i < FaceCount; ++i)
        if (!Faces[size_t(i)].Degenerate)
            for (int k = 0; k < 3; ++k)
                ++start[size_t(Vertices[Faces[size_t(i)].Vertex[k]].Index) + 1];
    for (size_t v = 1; v < start.size(); ++v)
        start[v] += start[v - 1];
    list.resize(size_t(start.back()));
    {
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (int32_t i = 0; i < FaceCount; ++i)
            if (!Faces[size_t(i)].Degenerate)
                for (int k = 0; k < 3; ++k)
                    list[size_t(fill[size_t(Vertices[Faces[size_t(i)].Vertex[k]].Index)]++)] = i;
    }
    // At a vertex of many faces the neighbours' normals are summed once per
    // distinct smoothing-group word.
    constexpr int32_t Crowded = 32;
    struct TGroupSum {
        uint32_t Groups;
        vcTVector3 Sum;
    };
    std::unordered_map<int32_t, std::vector<TGroupSum>> sums;
    auto groupsAt = [&](int32_t v) -> const std::vector<TGroupSum>& {
        auto [it, inserted] = sums.try_emplace(v);
        if (inserted) {
            std::vector<int32_t> faces(list.begin() + start[size_t(v)], list.begin() + start[size_t(v) + 1]);
            std::stable_sort(faces.begin(), faces.end(), [&](int32_t a, int32_t b) {
                return Faces[size_t(a)].SmoothingGroups < Faces[size_t(b)].SmoothingGroups;
            });
            for (const int32_t j : faces) {
                const TFace3ds& g = Faces[size_t(j)];
                if (it->second.empty() || it->second.back().Groups != g.SmoothingGroups)
                    it->second.push_back({g.SmoothingGroups, vcVector3(0, 0, 0)});
                it->second.back().Sum = vcVector3Add(it->second.back().Sum, g.Normal);
            }
        }
        return it->second;
    };
    for (int32_t i = 0; i < FaceCount; ++i) {
        if (Owner && Owner->ProgressCallBack) {
            ++Owner->NormalsIndex;
            Owner->ProgressCallBack(TProgressStage3ds::pgGeneratingNormals, Name, Owner->NormalsIndex,
                                    Owner->FaceCount);
        }
        TFace3ds& f = Faces[size_t(i)];
        if (f.Degenerate || f.SmoothingGroups == 0)
            continue;
        for (int k = 0; k < 3; ++k) {
            const int32_t v = Vertices[f.Vertex[k]].Index;
            const int32_t first = start[size_t(v)], last = start[size_t(v) + 1];
            if (last - first <= Crowded) {
                for (int32_t n = first; n < last; ++n) {
                    const int32_t j = list[size_t(n)];
                    if (j != i && (Faces[size_t(j)].SmoothingGroups & f.SmoothingGroups))
                        f.Normals[k] = vcVector3Add(f.Normals[k], Faces[size_t(j)].Normal);
                }
            } else {
                vcTVector3 sum = vcVector3(0, 0, 0);
                for (const TGroupSum& g : groupsAt(v))
                    if (g.Groups & f.SmoothingGroups)
                        sum = vcVector3Add(sum, g.Sum);
                f.Normals[k] = vcVector3Add(f.Normals[k], vcVector3Subtract(sum, f.Normal));
            }
        }
    }
    for (int32_t i = 0; i < FaceCount; ++i) {
        TFace3ds& f = Faces[size_t(i)];
        if (f.Degenerate)
            continue;
        for (auto& n : f.Normals) {
            const double length = vcVector3Length(n);
            if (length != 0)
                n = vcVector3Scale(n, 1 / length);
        }
    }
}

void TMesh3ds::ResetColors()
{
    for (int32_t i = 0; i < FaceCount; ++i) {
        TFace3ds& f = Faces[size_t(i)];
        const TMaterial3ds* m = f.Material ? f.Material : &vcDefaultMaterial3ds();
        const vcTColor3 base = BaseColor(m);
        for (auto& c : f.Colors)
            c = {base.R * m->SelfIllumination, base.G * m->SelfIllumination, base.B * m->SelfIllumination};
    }
}

namespace {

void AddLight(TFace3ds& F, const vcTColor3& Color, double Factor)
{
    const TMaterial3ds* m = F.Material ? F.Material : &vcDefaultMaterial3ds();
    const vcTColor3 base = BaseColor(m);
    for (auto& c : F.Colors) {
        c.R = Clamp01(c.R + base.R * Color.R * Factor);
        c.G = Clamp01(c.G + base.G * Color.G * Factor);
        c.B = Clamp01(c.B + base.B * Color.B * Factor);
    }
}

}  // namespace

void TMesh3ds::Light(const vcTColor3& Color, double Intensity)
{
    for (int32_t i = 0; i < FaceCount; ++i)
        AddLight(Faces[size_t(i)], Color, Intensity);
}

void TMesh3ds::Light(const vcTVector3& Direction, const vcTColor3& Color, double Intensity, const vcTMatrix4& M)
{
    const vcTMatrix4 inverse = vcInvert4(M);
    // The transpose of the inverse times (Direction, 0).
    vcTVector3 d;
    for (int r = 0; r < 3; ++r)
        d.Coords[r] = inverse[0][size_t(r)] * Direction.X + inverse[1][size_t(r)] * Direction.Y +
                      inverse[2][size_t(r)] * Direction.Z;
    d = vcVector3Normalize(d);
    for (int32_t i = 0; i < FaceCount; ++i) {
        TFace3ds& f = Faces[size_t(i)];
        const double s = vcVector3Dot(f.Normal, d);
        if (s < 0)
            AddLight(f, Color, Intensity * -s);
    }
}

void TMesh3ds::ClearShadowFaces() { ShadowFaceCount = 0; }

void TMesh3ds::AddShadowFace(const vcTVector3& P1, const vcTVector3& P2, const vcTVector3& P3)
{
    if (ShadowFaceCount == int32_t(ShadowFaces.size())) {
        ShadowFaces.push_back({P1, P2, P3});
    } else {
        ShadowFaces[size_t(ShadowFaceCount)] = {P1, P2, P3};
    }
    ++ShadowFaceCount;
}

void TMesh3ds::GenerateDisplayList()
{
    if (!vcGL.glGenLists)
        return;
    OpenGLListId = vcGL.glGenLists(1);
    vcGL.glNewList(OpenGLListId, GL_COMPILE);
    for (const auto& group : Materials) {
        const TMaterial3ds* m = group->Material;
        if (m->TextureMap && m->TextureMap->Id != 0 && m->TextureMap->Manager)
            m->TextureMap->Manager->SetTexture(m->TextureMap->Id);
        else
            vcGL.glBindTexture(GL_TEXTURE_2D, 0);
        vcGL.glBegin(GL_TRIANGLES);
        for (const int32_t i : group->Faces) {
            const TFace3ds& f = Faces[size_t(i)];
            const float uv[3][2] = {{f.U1, f.V1}, {f.U2, f.V2}, {f.U3, f.V3}};
            for (int k = 0; k < 3; ++k) {
                vcGL.glNormal3f(float(f.Normals[k].X), float(f.Normals[k].Y), float(f.Normals[k].Z));
                vcGL.glColor4f(float(f.Colors[k].R), float(f.Colors[k].G), float(f.Colors[k].B),
                               1 - m->Transparency);
                vcGL.glTexCoord2f(uv[k][0], uv[k][1]);
                const TVertex3ds& v = Vertices[f.Vertex[k]];
                vcGL.glVertex3f(v.X, v.Y, v.Z);
            }
        }
        vcGL.glEnd();
    }
    vcGL.glEndList();
    Compiled = true;
}

void TMesh3ds::ReleaseDisplayList()
{
    if (vcGL.glDeleteLists && OpenGLListId != 0)
        vcGL.glDeleteLists(OpenGLListId, 1);
}

}  // namespace polyra

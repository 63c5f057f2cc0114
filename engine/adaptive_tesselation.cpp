/*
 * Divides an area of four-sided cells adaptively by sampled values, joins neighbours of equal
 * value and cuts the results into triangles. The stages run in the order Sample, Merge,
 * GetBoundaries, SimplifyBoundaries, TesselateCells, and work on the shared vertex, edge and cell
 * lists. Neighbouring cells share edge objects, so splitting a side changes the neighbour's side
 * too. Replaced cells and edges are marked not Valid and stay listed until Clear, which keeps raw
 * pointers and stored indices usable. Sides are numbered bottom, right, top, left, and their edges
 * run towards growing X or Y.
 */
#include "engine/adaptive_tesselation.h"

#include <cmath>

#include "core/error.h"

namespace vialtro {

namespace {

// The slots of the merge stage's table of directed cell sides.
constexpr int64_t MergeEdgeTableCapacity = 1048573;

// Whether a side compares positions by X (bottom and top) or by Y.
bool SideRunsAlongX(int32_t Side) { return Side == 0 || Side == 2; }

// Twice the signed area of ABC, positive when the corners run counterclockwise: (0,0), (4,0),
// (0,3) gives 4 * 3 - 0 * 0 = 12.
double Cross(const polyra::vcTVector2& A, const polyra::vcTVector2& B, const polyra::vcTVector2& C)
{
    return (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
}

// Distance of P to the infinite line through A and B (to A when they coincide).
double LineDistance(const polyra::vcTVector2& P, const polyra::vcTVector2& A, const polyra::vcTVector2& B)
{
    const double dx = B.X - A.X;
    const double dy = B.Y - A.Y;
    const double len = std::hypot(dx, dy);
    if (len == 0.0)
        return std::hypot(P.X - A.X, P.Y - A.Y);
    // The numerator is twice the area of triangle ABP, so dividing by the base AB leaves the
    // height: P (1,3) over A (0,0), B (4,0) gives |4 * 3 - 0 * 1| / 4 = 3.
    return std::fabs(dx * (P.Y - A.Y) - dy * (P.X - A.X)) / len;
}

// Whether P lies in the closed triangle ABC of positive doubled area Area2
// (every barycentric coordinate at least -1e-9).
bool InClosedTriangle(const polyra::vcTVector2& P, const polyra::vcTVector2& A, const polyra::vcTVector2& B,
                      const polyra::vcTVector2& C, double Area2)
{
    constexpr double eps = -1e-9;
    // Each coordinate is a share of the whole area, so the tolerance grows with the triangle. A
    // point on a side or at a corner counts as inside.
    const double la = Cross(P, B, C) / Area2;
    const double lb = Cross(A, P, C) / Area2;
    const double lc = Cross(A, B, P) / Area2;
    return la >= eps && lb >= eps && lc >= eps;
}

}  // namespace

// ---------------------------------------------------------------- TCellSide

int32_t TCellSide::GetEdgeIndex(const TCellEdge* E) const
{
    for (size_t i = 0; i < Edges.size(); ++i)
        if (Edges[i] == E)
            return static_cast<int32_t>(i);
    // Split uses the result as an insert position, so a missing edge has to stop the work instead
    // of yielding an index.
    throw EVialtroError("Edge not found");
}

// Makes sure a vertex stands at (X, Y) on this side and returns it; EdgeIndex becomes the index of
// the edge starting there. A side 0-8 split at 4 becomes 0-4, 4-8 with EdgeIndex 1. Where the
// neighbour has already split it into 0-2, 2-4, 4-8, nothing is created and EdgeIndex is 2.
int32_t TCellSide::Split(double X, double Y, int32_t& EdgeIndex)
{
    TTesselation& t = *Tesselation;
    const bool alongX = SideRunsAlongX(Side);
    int32_t index = 0;
    const int32_t count = static_cast<int32_t>(Edges.size());
    // Finds the first edge that starts at or beyond the point; this relies on the edges being
    // sorted along the side. Reaching count means the point lies past the start of the last edge.
    while (index < count) {
        const polyra::vcTVector2& s = t.Vertices[Edges[index]->Vertices[0]].PosT;
        if (alongX ? s.X >= X : s.Y >= Y)
            break;
        ++index;
    }
    if (index < count) {
        const int32_t start = Edges[index]->Vertices[0];
        const polyra::vcTVector2& s = t.Vertices[start].PosT;
        // Exact comparison is enough: a neighbour with the same two corners computes the same
        // midpoint, as swapping the operands of a sum does not change it.
        if (s.X == X && s.Y == Y) {
            EdgeIndex = index;
            return start;
        }
    }
    // The point lies before the first edge, or the side is empty, so there is no edge to cut.
    if (index == 0)
        throw EVialtroError("Edge not found");

    TCellEdge* old = Edges[index - 1];
    const int32_t v = t.NewVertex(X, Y);
    TCellEdge* e1 = t.NewEdge(old->Vertices[0], v);
    TCellEdge* e2 = t.NewEdge(v, old->Vertices[1]);
    // Both halves keep the cells of the old edge, so RemoveSelfFromEdges still finds each cell on
    // them.
    e1->Cells = old->Cells;
    e2->Cells = old->Cells;
    old->Valid = false;

    // The neighbour's position of the old edge, read before this side changes.
    TCell* other = old->Cells[0] == Cell ? old->Cells[1] : old->Cells[0];
    Edges[index - 1] = e1;
    Edges.insert(Edges.begin() + index, e2);
    if (other != nullptr) {
        // The shared edge lies on the opposite side of the neighbour (right 1 against left 3).
        // Both lists run in the same direction, so e1 goes before e2 there as well.
        TCellSide& opposite = other->Sides[(Side + 2) % 4];
        const int32_t at = opposite.GetEdgeIndex(old);
        opposite.Edges[at] = e1;
        opposite.Edges.insert(opposite.Edges.begin() + at + 1, e2);
    }
    EdgeIndex = index;
    return v;
}

// -------------------------------------------------------------------- TCell

TCell::TCell(TTesselation* ATesselation, int32_t ALevel) : Tesselation(ATesselation), Level(ALevel)
{
    for (int32_t s = 0; s < 4; ++s) {
        // The sides point back at their cell, so a cell must stay at its address; the tesselation
        // holds it through a unique_ptr for that reason.
        Sides[s].Tesselation = ATesselation;
        Sides[s].Cell = this;
        Sides[s].Side = s;
    }
}

// Claims a free cell slot of the edge and appends the edge to the side. Callers must add edges in
// growing X or Y, since nothing sorts them here. An edge borders at most two cells, and which slot
// a cell gets carries no meaning.
void TCell::SetSide(int32_t Side, TCellEdge* Edge)
{
    if (Edge->Cells[0] == nullptr)
        Edge->Cells[0] = this;
    else if (Edge->Cells[1] == nullptr)
        Edge->Cells[1] = this;
    else
        throw EVialtroError("Edge already in use");
    Sides[Side].Edges.push_back(Edge);
}

// Takes over a whole side of another cell, which must have released its edges first
// (RemoveSelfFromEdges); its own side lists remain readable after that.
void TCell::SetSide(int32_t Side, const TCell* Cell)
{
    for (TCellEdge* e : Cell->Sides[Side].Edges)
        SetSide(Side, e);
}

void TCell::SetSide(int32_t Side, const TCell* Cell, int32_t EdgeIndex1, int32_t EdgeIndex2)
{
    for (int32_t i = EdgeIndex1; i <= EdgeIndex2; ++i)
        SetSide(Side, Cell->Sides[Side].Edges.at(i));
}

// The four corners counterclockwise from the bottom left. Sides 2 and 3 run left to right and
// upwards, so the top corners are the end vertices of their last edges.
void TCell::GetVertices(int32_t& V0, int32_t& V1, int32_t& V2, int32_t& V3) const
{
    V0 = Sides[0].Edges.front()->Vertices[0];
    V1 = Sides[1].Edges.front()->Vertices[0];
    V2 = Sides[2].Edges.back()->Vertices[1];
    V3 = Sides[3].Edges.back()->Vertices[1];
}

// Frees this cell's slot on its edges but leaves the side lists as they are, because Split and
// Merge copy from them afterwards.
void TCell::RemoveSelfFromEdges()
{
    for (TCellSide& side : Sides)
        for (TCellEdge* e : side.Edges) {
            if (e->Cells[0] == this)
                e->Cells[0] = nullptr;
            else if (e->Cells[1] == this)
                e->Cells[1] = nullptr;
            else
                throw EVialtroError("Self not found in edge");
        }
}

// Replaces the cell by four children of the next level, which TTesselation::Sample reaches later
// because they are appended to Cells.
void TCell::Split()
{
    TTesselation& t = *Tesselation;
    int32_t v[4];
    GetVertices(v[0], v[1], v[2], v[3]);
    // Positions are copied because NewVertex may enlarge Vertices and so invalidate references
    // into it.
    polyra::vcTVector2 p[4];
    for (int32_t i = 0; i < 4; ++i)
        p[i] = t.Vertices[v[i]].PosT;

    int32_t m[4];
    int32_t at[4];
    for (int32_t s = 0; s < 4; ++s) {
        const polyra::vcTVector2& a = p[s];
        const polyra::vcTVector2& b = p[(s + 1) % 4];
        m[s] = Sides[s].Split((a.X + b.X) * 0.5, (a.Y + b.Y) * 0.5, at[s]);
    }

    const int32_t c = t.NewVertex((p[0].X + p[1].X + p[2].X + p[3].X) * 0.25,
                                  (p[0].Y + p[1].Y + p[2].Y + p[3].Y) * 0.25);
    // The inner edges also run towards growing X or Y, so each fits the two children it separates:
    // m0c is the right side of bl and the left side of br.
    TCellEdge* m0c = t.NewEdge(m[0], c);
    TCellEdge* cm2 = t.NewEdge(c, m[2]);
    TCellEdge* m3c = t.NewEdge(m[3], c);
    TCellEdge* cm1 = t.NewEdge(c, m[1]);

    // Must come after the side splits and before the children are built: with the old cell still
    // in its slot, an edge shared with a neighbour would be full and SetSide would throw.
    RemoveSelfFromEdges();
    const int32_t level = Level + 1;
    const auto last = [this](int32_t s) { return static_cast<int32_t>(Sides[s].Edges.size()) - 1; };

    TCell* bl = t.NewCell(level);
    bl->SetSide(0, this, 0, at[0] - 1);
    bl->SetSide(1, m0c);
    bl->SetSide(2, m3c);
    bl->SetSide(3, this, 0, at[3] - 1);

    TCell* br = t.NewCell(level);
    br->SetSide(0, this, at[0], last(0));
    br->SetSide(1, this, 0, at[1] - 1);
    br->SetSide(2, cm1);
    br->SetSide(3, m0c);

    TCell* tr = t.NewCell(level);
    tr->SetSide(0, cm1);
    tr->SetSide(1, this, at[1], last(1));
    tr->SetSide(2, this, at[2], last(2));
    tr->SetSide(3, cm2);

    TCell* tl = t.NewCell(level);
    tl->SetSide(0, m3c);
    tl->SetSide(1, cm2);
    tl->SetSide(2, this, 0, at[2] - 1);
    tl->SetSide(3, this, at[3], last(3));

    Valid = false;
}

// Joins this cell with Cell, its neighbour across Side, into one new cell. The caller has checked
// that both share the two corners of that side, so the union has four corners again.
void TCell::Merge(int32_t Side, TCell* Cell)
{
    TTesselation& t = *Tesselation;
    RemoveSelfFromEdges();
    Cell->RemoveSelfFromEdges();
    // The joined cell belongs to no subdivision level. Being appended to Cells, it is visited
    // later by the running merge loop and can grow further.
    TCell* n = t.NewCell(-1);
    switch (Side) {
    case 0:
        // Where two cells feed one side, the lower or left one goes first to keep the edges in
        // growing order. Here Cell lies below, so its right and left edges precede those of this
        // cell.
        n->SetSide(0, Cell);
        n->SetSide(1, Cell);
        n->SetSide(1, this);
        n->SetSide(2, this);
        n->SetSide(3, Cell);
        n->SetSide(3, this);
        break;
    case 1:
        n->SetSide(0, this);
        n->SetSide(0, Cell);
        n->SetSide(1, Cell);
        n->SetSide(2, this);
        n->SetSide(2, Cell);
        n->SetSide(3, this);
        break;
    case 2:
        n->SetSide(0, this);
        n->SetSide(1, this);
        n->SetSide(1, Cell);
        n->SetSide(2, Cell);
        n->SetSide(3, this);
        n->SetSide(3, Cell);
        break;
    default:
        n->SetSide(0, Cell);
        n->SetSide(0, this);
        n->SetSide(1, this);
        n->SetSide(2, Cell);
        n->SetSide(2, this);
        n->SetSide(3, Cell);
        break;
    }
    n->Value = Value;
    // The edges between the two cells now lie inside the new one and are on none of its sides.
    for (TCellEdge* e : Sides[Side].Edges)
        e->Valid = false;

    int32_t v[4];
    Cell->GetVertices(v[0], v[1], v[2], v[3]);
    // Cell was entered in the table when the loop passed it, whereas this cell has not been
    // entered yet. Leaving the entries would let a later lookup find a replaced cell.
    for (int32_t s = 0; s < 4; ++s)
        if (!t.EdgeTable->RemoveItem(v[s], v[(s + 1) % 4]))
            throw EVialtroError("Edge not found in edge table");
    Valid = false;
    Cell->Valid = false;
}

// Gives the cell a value or splits it. Samples and SampleCount are scratch space shared by the
// whole tesselation, so they hold one cell's samples at a time.
void TCell::Sample(TCellSamplePattern SamplePattern, int32_t MaxSubdivisionLevel)
{
    TTesselation& t = *Tesselation;
    t.SampleCount = 0;
    // With this pattern the cell is neither split nor given a new value.
    if (SamplePattern == TCellSamplePattern::sp4x)
        return;
    int32_t v[4];
    GetVertices(v[0], v[1], v[2], v[3]);
    polyra::vcTVector2 p[4];
    for (int32_t i = 0; i < 4; ++i)
        p[i] = t.Vertices[v[i]].PosT;
    const double cx = (p[0].X + p[1].X + p[2].X + p[3].X) * 0.25;
    const double cy = (p[0].Y + p[1].Y + p[2].Y + p[3].Y) * 0.25;

    switch (SamplePattern) {
    // A single sample has nothing to differ from, so this pattern does not subdivide.
    case TCellSamplePattern::sp1x:
        t.GetSample(cx, cy);
        Value = t.Samples[0];
        return;
    case TCellSamplePattern::sp2x:
        t.GetSample(p[0].X, p[0].Y);
        t.GetSample(cx, cy);
        break;
    case TCellSamplePattern::sp5x:
        for (const auto& q : p)
            t.GetSample(q.X, q.Y);
        t.GetSample(cx, cy);
        break;
    default:
        for (const auto& q : p)
            t.GetSample(q.X, q.Y);
        t.GetSample(cx, cy);
        for (int32_t i = 0; i < 4; ++i) {
            const polyra::vcTVector2& a = p[i];
            const polyra::vcTVector2& b = p[(i + 1) % 4];
            t.GetSample((a.X + b.X) * 0.5, (a.Y + b.Y) * 0.5);
        }
        break;
    }

    // Equality is exact, so a smoothly varying value subdivides down to the limit. With a limit of
    // 2, a level 0 cell can become 16 cells, and those still mixed take the mean of their samples.
    if (t.SamplesEqual())
        Value = t.Samples[0];
    else if (Level < MaxSubdivisionLevel)
        Split();
    else
        Value = t.CombineSamples();
}

// Lists the outline counterclockwise, each vertex once. The bottom and right sides give start
// vertices; the top and left are walked backwards and give end vertices. With one edge per side
// this yields V0, V1, V2, V3.
void TCell::GetBoundary()
{
    Boundary.clear();
    for (int32_t s = 0; s < 2; ++s)
        for (const TCellEdge* e : Sides[s].Edges)
            Boundary.push_back(e->Vertices[0]);
    for (int32_t s = 2; s < 4; ++s)
        for (auto it = Sides[s].Edges.rbegin(); it != Sides[s].Edges.rend(); ++it)
            Boundary.push_back((*it)->Vertices[1]);
}

// Measures how far an outline vertex stands from the line through its current neighbours, in PosW.
// Corners get 0 but are kept through their flag, not their distance.
void TCell::GetVertexDistance(int32_t Index)
{
    TTesselation& t = *Tesselation;
    const int32_t n = static_cast<int32_t>(Boundary.size());
    TSampleVertexDistance& d = t.Distances[Index];
    const TCellVertex& vx = t.Vertices[Boundary[Index]];
    d.Corner = vx.Corner;
    d.Value = 0.0;
    if (d.Corner)
        return;
    const TCellVertex& a = t.Vertices[Boundary[(Index + n - 1) % n]];
    const TCellVertex& b = t.Vertices[Boundary[(Index + 1) % n]];
    d.Value = LineDistance(vx.PosW, a.PosW, b.PosW);
}

// Removes the vertex nearest to its neighbours' line again and again until none is within
// Tolerance. Corner flags must be set for all cells beforehand.
void TCell::SimplifyBoundary(double Tolerance)
{
    TTesselation& t = *Tesselation;
    if (t.Distances.size() < Boundary.size())
        t.Distances.resize(Boundary.size());
    int32_t n = static_cast<int32_t>(Boundary.size());
    for (int32_t i = 0; i < n; ++i)
        GetVertexDistance(i);
    for (;;) {
        int32_t best = -1;
        for (int32_t i = 0; i < n; ++i) {
            const TSampleVertexDistance& d = t.Distances[i];
            // The negated comparison also keeps a vertex whose distance is not a number.
            if (d.Corner || !(d.Value <= Tolerance))
                continue;
            // Among equal distances the last index wins.
            if (best < 0 || d.Value <= t.Distances[best].Value)
                best = i;
        }
        if (best < 0)
            break;
        Boundary.erase(Boundary.begin() + best);
        t.Distances.erase(t.Distances.begin() + best);
        --n;
        // Keep the scratch array at its grown length for the next outline.
        t.Distances.emplace_back();
        if (n == 0)
            break;
        // Only the two vertices beside the gap have new neighbours. Removing index 7 of 8 leaves n
        // = 7, so they are 6 and 7 % 7 = 0.
        GetVertexDistance((best + n - 1) % n);
        GetVertexDistance(best % n);
    }
}

// Cuts the outline into triangles by clipping ears, working on a copy so that Boundary survives
// for StatisticsLines. An outline of n vertices gives n - 2 triangles; one with fewer than three
// gives none.
void TCell::Tesselate()
{
    TTesselation& t = *Tesselation;
    std::vector<int32_t> copy = Boundary;
    while (copy.size() > 3) {
        bool clipped = false;
        for (size_t i = 0; i + 2 < copy.size(); ++i) {
            const polyra::vcTVector2& a = t.Vertices[copy[i]].PosT;
            const polyra::vcTVector2& b = t.Vertices[copy[i + 1]].PosT;
            const polyra::vcTVector2& c = t.Vertices[copy[i + 2]].PosT;
            const double area2 = Cross(a, b, c);
            // Skips straight and inward corners, so clipped triangles run counterclockwise. For
            // (0,0), (2,0), (4,0), (4,4), (0,4) the first triple has area 0 and is passed over;
            // the second, with doubled area 8, is clipped.
            if (!(area2 > 1e-9))
                continue;
            bool empty = true;
            for (size_t j = 0; j < copy.size() && empty; ++j) {
                if (j == i || j == i + 1 || j == i + 2)
                    continue;
                // A vertex lying on the triangle's border blocks it too; otherwise the cut could
                // run through an outline vertex that still has to be connected.
                if (InClosedTriangle(t.Vertices[copy[j]].PosT, a, b, c, area2))
                    empty = false;
            }
            if (!empty)
                continue;
            t.NewTriangle(this, copy[i], copy[i + 1], copy[i + 2]);
            // The middle vertex is finished; the search restarts from the front because its
            // neighbours now form new triples.
            copy.erase(copy.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            clipped = true;
            break;
        }
        // No ear was found, so another pass would repeat forever. Triangles already made for this
        // cell stay in the list.
        if (!clipped)
            throw EVialtroError("Tesselation failed");
    }
    if (copy.size() == 3)
        t.NewTriangle(this, copy[0], copy[1], copy[2]);
}

// -------------------------------------------------------------- TTesselation

TTesselation::TTesselation() = default;

TTesselation::~TTesselation() = default;

// Vertices keeps its storage, and NewVertex resets each slot it reuses. The length in use is
// VertexCount, not Vertices.size().
void TTesselation::Clear()
{
    VertexIndex[1] = -1;
    VertexCount = 0;
    Edges.clear();
    Cells.clear();
    Triangles.clear();
}

// Moves the window GetVertex searches: it starts at the count noted by the push before the last.
// Pushes at 0, 10 and 15 vertices after Clear leave 10, so vertices 0 to 9 are no longer matched.
void TTesselation::PushVertexIndex()
{
    VertexIndex[0] = VertexIndex[1];
    VertexIndex[1] = VertexCount;
}

int32_t TTesselation::NewVertex(double X, double Y)
{
    // Grows in steps of 1024, which moves the vertices; references into Vertices do not survive
    // this call.
    if (VertexCount >= static_cast<int32_t>(Vertices.size()))
        Vertices.resize(Vertices.size() + 1024);
    TCellVertex& v = Vertices[VertexCount];
    v = TCellVertex{};
    v.PosT = polyra::vcTVector2{{{X, Y}}};
    // The two positions start equal. Outline simplification measures in PosW, while splitting and
    // triangulation use PosT.
    v.PosW = v.PosT;
    if (SampleAtVertices)
        v.Value = SamplePoint(X, Y);
    return VertexCount++;
}

// Reuses a vertex at exactly this position within the search window, so that cells built from
// points share their corners.
int32_t TTesselation::GetVertex(double X, double Y)
{
    for (int32_t i = VertexIndex[0] < 0 ? 0 : VertexIndex[0]; i < VertexCount; ++i) {
        const polyra::vcTVector2& p = Vertices[i].PosT;
        if (p.X == X && p.Y == Y)
            return i;
    }
    return NewVertex(X, Y);
}

TCellEdge* TTesselation::NewEdge(int32_t V1, int32_t V2)
{
    auto e = std::make_unique<TCellEdge>();
    e->Tesselation = this;
    e->Vertices = {V1, V2};
    Edges.push_back(std::move(e));
    return Edges.back().get();
}

// Needs a table from CreateEdgeTable, which maps a vertex pair to an index in Edges. Merge
// replaces and then frees that table.
TCellEdge* TTesselation::GetEdge(int32_t V1, int32_t V2)
{
    int64_t index = 0;
    if (EdgeTable->QueryItem(V1, V2, index))
        return Edges[static_cast<size_t>(index)].get();
    TCellEdge* e = NewEdge(V1, V2);
    EdgeTable->InsertItem(V1, V2, static_cast<int64_t>(Edges.size() - 1));
    return e;
}

TCell* TTesselation::NewCell(int32_t Level)
{
    Cells.push_back(std::make_unique<TCell>(this, Level));
    return Cells.back().get();
}

// Takes the corners counterclockwise from the bottom left. The top edge is requested as v4 to v3
// and the left as v1 to v4, the direction in which the cells above and to the left ask for the
// same edges.
TCell* TTesselation::NewCell(int32_t Level, const polyra::vcTVector2& P1, const polyra::vcTVector2& P2,
                             const polyra::vcTVector2& P3, const polyra::vcTVector2& P4)
{
    const int32_t v1 = GetVertex(P1.X, P1.Y);
    const int32_t v2 = GetVertex(P2.X, P2.Y);
    const int32_t v3 = GetVertex(P3.X, P3.Y);
    const int32_t v4 = GetVertex(P4.X, P4.Y);
    TCellEdge* e0 = GetEdge(v1, v2);
    TCellEdge* e1 = GetEdge(v2, v3);
    TCellEdge* e2 = GetEdge(v4, v3);
    TCellEdge* e3 = GetEdge(v1, v4);
    TCell* c = NewCell(Level);
    c->SetSide(0, e0);
    c->SetSide(1, e1);
    c->SetSide(2, e2);
    c->SetSide(3, e3);
    return c;
}

TCellTriangle* TTesselation::NewTriangle(TCell* Cell, int32_t V1, int32_t V2, int32_t V3)
{
    auto tr = std::make_unique<TCellTriangle>();
    tr->Tesselation = this;
    tr->Cell = Cell;
    tr->V = {V1, V2, V3};
    Triangles.push_back(std::move(tr));
    return Triangles.back().get();
}

void TTesselation::CreateEdgeTable(int64_t Capacity, bool OrderSensitive)
{
    EdgeTable = std::make_unique<hash_table::htTHashTable>(Capacity);
    EdgeTable->OrderSensitive = OrderSensitive;
}

void TTesselation::FreeEdgeTable() { EdgeTable.reset(); }

void TTesselation::GetSample(double X, double Y)
{
    const double s = SamplePoint(X, Y);
    // Samples beyond the array's length are dropped.
    if (SampleCount < static_cast<int32_t>(Samples.size()))
        Samples[SampleCount++] = s;
}

// True for fewer than two samples. A value that is not a number differs even from itself, so such
// samples count as unequal.
bool TTesselation::SamplesEqual() const
{
    for (int32_t i = 0; i + 1 < SampleCount; ++i)
        if (!(Samples[i] == Samples[i + 1]))
            return false;
    return true;
}

double TTesselation::CombineSamples() const
{
    if (SampleCount == 0)
        return 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < SampleCount; ++i)
        sum += Samples[i];
    return sum / SampleCount;
}

void TTesselation::Sample(TCellSamplePattern SamplePattern, int32_t MaxSubdivisionLevel)
{
    // Goes by index and reads the size each time because Split appends to Cells; the children are
    // thus sampled in the same pass.
    for (size_t i = 0; i < Cells.size(); ++i) {
        TCell* c = Cells[i].get();
        if (c->Valid)
            c->Sample(SamplePattern, MaxSubdivisionLevel);
    }
}

void TTesselation::Merge()
{
    CreateEdgeTable(MergeEdgeTableCapacity, true);
    // Frees the table on leaving Merge, also when an exception ends it.
    struct TFree {
        TTesselation* T;
        ~TFree() { T->FreeEdgeTable(); }
    } freeTable{this};
    // The table holds the directed sides of cells already passed and still unmerged. Each merge
    // turns two valid cells into one, so the loop ends although it appends.
    for (size_t i = 0; i < Cells.size(); ++i) {
        TCell* c = Cells[i].get();
        if (!c->Valid)
            continue;
        int32_t v[4];
        c->GetVertices(v[0], v[1], v[2], v[3]);
        bool merged = false;
        for (int32_t s = 0; s < 4 && !merged; ++s) {
            int64_t other = 0;
            // Corners run counterclockwise in both cells, so a neighbour holds the shared side
            // reversed: side (1,0) to (1,1) of one cell is (1,1) to (1,0) of the cell to its
            // right. Both ends must match, so a neighbour touching only part of the side is not
            // found.
            if (!EdgeTable->QueryItem(v[(s + 1) % 4], v[s], other))
                continue;
            TCell* o = Cells[static_cast<size_t>(other)].get();
            if (o->Value == c->Value) {
                c->Merge(s, o);
                merged = true;
            }
        }
        if (merged)
            continue;
        for (int32_t s = 0; s < 4; ++s)
            EdgeTable->InsertItem(v[s], v[(s + 1) % 4], static_cast<int64_t>(i));
    }
}

void TTesselation::GetBoundaries()
{
    for (auto& c : Cells)
        if (c->Valid)
            c->GetBoundary();
}

// Marks the corners of all valid cells before any outline is simplified. A corner of one cell may
// lie midway along a neighbour's side and must stay there for the triangles of both to meet.
void TTesselation::SimplifyBoundaries(double Tolerance)
{
    for (int32_t i = 0; i < VertexCount; ++i)
        Vertices[i].Corner = false;
    for (auto& c : Cells) {
        if (!c->Valid)
            continue;
        int32_t v[4];
        c->GetVertices(v[0], v[1], v[2], v[3]);
        for (int32_t k : v)
            Vertices[k].Corner = true;
    }
    for (auto& c : Cells)
        if (c->Valid)
            c->SimplifyBoundary(Tolerance);
}

void TTesselation::TesselateCells()
{
    for (size_t i = 0; i < Cells.size(); ++i) {
        TCell* c = Cells[i].get();
        if (c->Valid)
            c->Tesselate();
    }
}

int32_t TTesselation::ValidCellCount() const
{
    int32_t n = 0;
    for (const auto& c : Cells)
        n += c->Valid ? 1 : 0;
    return n;
}

// Counts the Corner flags, then reuses them to count distinct outline vertices, so one shared by
// several cells counts once. Call it after SimplifyBoundaries is done, as the corner marks are
// overwritten.
std::vector<std::string> TTesselation::StatisticsLines(const std::string& Title)
{
    const auto count = [this] {
        int32_t n = 0;
        for (int32_t i = 0; i < VertexCount && size_t(i) < Vertices.size(); ++i)
            n += Vertices[size_t(i)].Corner ? 1 : 0;
        return n;
    };
    const int32_t corners = count();
    for (int32_t i = 0; i < VertexCount && size_t(i) < Vertices.size(); ++i)
        Vertices[size_t(i)].Corner = false;
    int32_t valid = 0;
    for (const auto& c : Cells) {
        if (!c->Valid)
            continue;
        ++valid;
        for (int32_t v : c->Boundary)
            if (v >= 0 && size_t(v) < Vertices.size())
                Vertices[size_t(v)].Corner = true;
    }
    const int32_t outline = count();
    // The first Cells figure includes replaced cells, the Valid line below it does not.
    return {Title,
            "  Vertices " + std::to_string(VertexCount),
            "    Corner " + std::to_string(corners),
            "    Valid " + std::to_string(outline),
            "  Cells " + std::to_string(Cells.size()),
            "    Valid " + std::to_string(valid),
            "  Triangles " + std::to_string(Triangles.size())};
}

}  // namespace vialtro

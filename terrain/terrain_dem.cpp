// The height mesh: heights, normals, slopes and texture weights, lighting
// and shadows, the light map, the patches with their level errors and
// arrays, the box tree and ray picking, and the two packed formats.
#include "terrain/terrain_dem.h"

#include "core/log.h"
#include "core/stream.h"
#include "engine/ray_queries.h"
#include "engine/surface.h"
#include "engine/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vialtro {

using polyra::vcTVector3;
using polyra::vcVector3;

namespace {

// Distance in plan between neighbouring vertices, along columns and along rows. A mesh of 257
// vertices a side is 16 * 256 = 4096 wide.
constexpr double Spacing = 16;

vcTVector3 Sub(const vcTVector3& a, const vcTVector3& b) { return vcVector3(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }
vcTVector3 Cross(const vcTVector3& a, const vcTVector3& b)
{
    return vcVector3(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X);
}
double Dot(const vcTVector3& a, const vcTVector3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
vcTVector3 Unit(const vcTVector3& v)
{
    const double l = std::sqrt(Dot(v, v));
    // A zero vector comes back as it is instead of dividing by zero. A component that is not a
    // number stays in the result, which callers catch with isfinite.
    return l > 0 ? vcVector3(v.X / l, v.Y / l, v.Z / l) : v;
}

// rnd(v) saturated to 0..Max; a value that is not a number gives 0.
uint32_t Quantise(double v, uint32_t Max)
{
    // Written as a negation so that a value that is not a number, for which each comparison fails,
    // also ends up here.
    if (!(v > 0))
        return 0;
    if (v >= Max)
        return Max;
    return static_cast<uint32_t>(std::lround(v));
}

void Put16(std::vector<uint8_t>& b, uint32_t v)
{
    // The low byte goes first whatever the machine: 0x1234 is written as 34 12.
    b.push_back(static_cast<uint8_t>(v & 0xFF));
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
uint32_t Get16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

uint32_t White(double Alpha) { return polyra::vcPackARGB(255, 255, 255, static_cast<uint8_t>(polyra::vcChannelToByte(Alpha))); }

// The bytes left in the stream from its position.
int64_t BytesLeft(TStream& St) { return std::max<int64_t>(0, St.Size() - St.Position()); }

// The next Bytes bytes of the stream, checked against what is left before
// anything is sized; false, logged under What, when they are not there.
bool ReadRecords(TStream& St, int64_t Bytes, const char* What, std::vector<uint8_t>& Data)
{
    if (BytesLeft(St) < Bytes) {
        LogLine(std::string(What) + ": " + std::to_string(Bytes) + " bytes of records wanted, " +
                std::to_string(BytesLeft(St)) + " left");
        return false;
    }
    Data.resize(static_cast<size_t>(Bytes));
    // The stream takes a 32-bit count. The largest request, 8 * 4097 * 4097 = 134283272 bytes,
    // fits in it.
    if (Bytes > 0 && St.Read(Data.data(), static_cast<int32_t>(Bytes)) != Bytes) {
        LogLine(std::string(What) + ": the records are cut short");
        return false;
    }
    return true;
}

}  // namespace

// ---- the tree ----

TTerrainDEMTreeNode::TTerrainDEMTreeNode(TTerrainDEM* AOwner, int32_t X, int32_t Y, int32_t Count, int32_t MinCount)
    : Owner(AOwner)
{
    Generate(X, Y, Count, MinCount);
}

// Builds a quadtree over a square of cells. For a mesh of 17 and a MinCount of 4, the root covers
// 16 cells a side, its children 8 and the leaves 4, which makes 16 leaves. Count is a power of
// two, so the halves cover the square exactly.
void TTerrainDEMTreeNode::Generate(int32_t X, int32_t Y, int32_t Count, int32_t MinCount)
{
    CellX = X;
    CellY = Y;
    CellCount = Count;
    P1.X = Spacing * X;
    P1.Y = Spacing * Y;
    P2.X = Spacing * (X + Count);
    P2.Y = Spacing * (Y + Count);
    // A MinCount of zero or less is taken as 1, which ends the recursion at single cells.
    Leaf = Count <= std::max(MinCount, 1);
    for (auto& c : Children)
        c.reset();
    if (!Leaf) {
        const int32_t h = Count / 2;
        Children[0] = std::make_unique<TTerrainDEMTreeNode>(Owner, X, Y, h, MinCount);
        Children[1] = std::make_unique<TTerrainDEMTreeNode>(Owner, X + h, Y, h, MinCount);
        Children[2] = std::make_unique<TTerrainDEMTreeNode>(Owner, X + h, Y + h, h, MinCount);
        Children[3] = std::make_unique<TTerrainDEMTreeNode>(Owner, X, Y + h, h, MinCount);
        // A parent takes its height range from its children, so vertices are read in the leaves
        // alone. The range is unscaled; VerticalScale is applied when a ray is tested.
        MinHeight = Children[0]->MinHeight;
        MaxHeight = Children[0]->MaxHeight;
        for (const auto& c : Children) {
            MinHeight = std::min(MinHeight, c->MinHeight);
            MaxHeight = std::max(MaxHeight, c->MaxHeight);
        }
        return;
    }
    MinHeight = std::numeric_limits<double>::infinity();
    MaxHeight = -MinHeight;
    const int32_t last = Owner->Size - 1;
    // The upper bound is included because Count cells have Count + 1 vertices in a row.
    // Neighbouring leaves both read the vertices on their common border.
    for (int32_t r = Y; r <= std::min(Y + Count, last); ++r)
        for (int32_t c = X; c <= std::min(X + Count, last); ++c) {
            const double h = Owner->Vertex(c, r).Height;
            MinHeight = std::min(MinHeight, h);
            MaxHeight = std::max(MaxHeight, h);
        }
}

void TTerrainDEMTreeNode::Clear()
{
    Hit = false;
    if (!Leaf)
        for (auto& c : Children)
            if (c)
                c->Clear();
}

// Descends through the boxes the ray hits and keeps the nearest triangle in the owner's Current
// fields. CurrentCoords.Z is the ray parameter of the best hit so far and is shared by the whole
// search, so a hit in one child shortens the work in the next. The caller has to reset it
// beforehand.
void TTerrainDEMTreeNode::PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd)
{
    TTerrainDEM& m = *Owner;
    const double s = m.VerticalScale;
    // Rows of the mesh run along Z and heights along Y, so the Y of P1 and P2 becomes the Z of the
    // box.
    const vcTVector3 mn = vcVector3(P1.X, s * MinHeight, P1.Y), mx = vcVector3(P2.X, s * MaxHeight, P2.Y);
    double t = 0;
    vcTVector3 point{};
    Hit = polyra::vcIntersectRayBox(Ro, Rd, mn, mx, t, point);
    ++m.RayBoxCount;
    if (!Hit)
        return;
    // A box wholly beyond the nearest hit so far holds nothing nearer.
    if (t > m.CurrentCoords.Z)
        return;
    if (!Leaf) {
        for (auto& c : Children)
            c->PickTriangle(Ro, Rd);
        return;
    }
    const auto at = [&](int32_t c, int32_t r) {
        return vcVector3(Spacing * c, s * m.Vertex(c, r).Height, Spacing * r);
    };
    // Only the cells whose plan squares the ray crosses inside the box and
    // before the nearest hit so far can hold a nearer hit: per row of cells,
    // the span of columns the ray's plan passes over there (widened by a
    // margin against rounding). They are tested in the order of a full scan.
    const double margin = 1e-6 * (Spacing + std::fabs(Ro.X) + std::fabs(Ro.Z) + std::fabs(Ro.Y));
    // The stretch of the ray still worth searching: from its origin to the nearest hit, narrowed
    // by each slab below.
    double ta = 0, tb = m.CurrentCoords.Z;
    // Cuts the interval a..b down to where the ray lies between lo and hi, and returns false when
    // nothing is left. Ignoring the margin, an origin of 0 and a direction of 2 against 16..32
    // leave 8..16. A ray almost parallel to the slab is only tested for lying within it, which
    // avoids dividing by nearly zero.
    const auto slab = [&](double o, double d, double lo, double hi, double& a, double& b) {
        lo -= margin, hi += margin;
        if (std::fabs(d) < 1e-300)
            return o >= lo && o <= hi;
        double t1 = (lo - o) / d, t2 = (hi - o) / d;
        if (t1 > t2)
            std::swap(t1, t2);
        a = std::max(a, t1);
        b = std::min(b, t2);
        return a <= b;
    };
    if (!slab(Ro.X, Rd.X, P1.X, P2.X, ta, tb) || !slab(Ro.Y, Rd.Y, s * MinHeight, s * MaxHeight, ta, tb) ||
        !slab(Ro.Z, Rd.Z, P1.Y, P2.Y, ta, tb)) {
        // The counter grows by both triangles of each cell in the leaf, even for those that were
        // skipped.
        m.RayTriangleCount += 2 * CellCount * CellCount;
        return;
    }
    for (int32_t r = CellY; r < CellY + CellCount; ++r) {
        // Each row starts from the interval of the whole box, so narrowing one row does not affect
        // the next.
        double ra = ta, rb = tb;
        if (!slab(Ro.Z, Rd.Z, Spacing * r, Spacing * (r + 1), ra, rb))
            continue;
        const double xa = Ro.X + ra * Rd.X, xb = Ro.X + rb * Rd.X;
        // If the ray passes from x = 20 to x = 50 within this row, columns floor(20 / 16) = 1 to
        // floor(50 / 16) = 3 are tested. Clamping before the cast keeps large values within the
        // leaf and within the integer range.
        const int32_t c0 = static_cast<int32_t>(
            std::clamp(std::floor((std::min(xa, xb) - margin) / Spacing), double(CellX), double(CellX + CellCount - 1)));
        const int32_t c1 = static_cast<int32_t>(
            std::clamp(std::floor((std::max(xa, xb) + margin) / Spacing), double(CellX), double(CellX + CellCount - 1)));
        for (int32_t c = c0; c <= c1; ++c) {
            // The cell is split along its diagonal from A to C, as in GetTriangleVertices.
            // Triangle 0 is A, D, C and triangle 1 is A, C, B.
            const vcTVector3 A = at(c, r), B = at(c, r + 1), C = at(c + 1, r + 1), D = at(c + 1, r);
            double u = 0, v = 0, tt = 0;
            // The comparison is strict, so of two hits at the same distance, as on a common edge,
            // the first one tested stays. Hits behind the origin are dropped.
            if (polyra::vcIntersectRayTriangle(A, D, C, Ro, Rd, u, v, tt) && tt >= 0 && tt < m.CurrentCoords.Z) {
                m.CurrentCell.X = c, m.CurrentCell.Y = r;
                m.CurrentTriangle = 0;
                m.CurrentCoords = vcVector3(u, v, tt);
            }
            if (polyra::vcIntersectRayTriangle(A, C, B, Ro, Rd, u, v, tt) && tt >= 0 && tt < m.CurrentCoords.Z) {
                m.CurrentCell.X = c, m.CurrentCell.Y = r;
                m.CurrentTriangle = 1;
                m.CurrentCoords = vcVector3(u, v, tt);
            }
        }
    }
    m.RayTriangleCount += 2 * CellCount * CellCount;
}

// ---- the mesh ----

TTerrainDEM::TTerrainDEM() = default;
TTerrainDEM::~TTerrainDEM() = default;

// The number of cells a side must be a power of two from 16 up. 17, 33 and 4097 pass; 49 is
// refused, as 48 has two bits set. The 64-bit parameter keeps ASize - 1 from overflowing for a
// size read from a stream.
bool TTerrainDEM::ValidSize(int64_t ASize)
{
    const int64_t n = ASize - 1;
    return ASize <= MaxSize && n >= 16 && n % 16 == 0 && (n & (n - 1)) == 0;
}

// The precondition that most passes below test first: a valid Size and a vertex list that matches
// it.
bool TTerrainDEM::Usable() const
{
    return ValidSize(Size) && Vertices.size() == size_t(Size) * size_t(Size);
}

// A refused size leaves the mesh as it was. An accepted one discards the old vertices, and
// patches, tree and light map have to be generated again from the new heights.
bool TTerrainDEM::SetSize(int32_t ASize)
{
    if (!ValidSize(ASize))
        return false;
    Size = ASize;
    Vertices.assign(size_t(Size) * size_t(Size), TTerrainDEMVertex{});
    return true;
}

// Finds the triangle under a plan position on a grid coarsened to every 2^Level-th vertex. The
// position is first wrapped into the mesh and the corners lie around the wrapped position, so a
// caller must use the wrapped coordinates with them. An unusable mesh or a position that is not
// finite gives three zero points.
void TTerrainDEM::GetTriangleVertices(int32_t Level, double X, double Y, vcTVector3& P1, vcTVector3& P2,
                                      vcTVector3& P3) const
{
    P1 = P2 = P3 = vcVector3(0, 0, 0);
    if (!Usable() || !std::isfinite(X) || !std::isfinite(Y))
        return;
    const double e = Spacing * (Size - 1);
    const auto wrap = [e](double v) {
        // With a width of 256, -1 becomes 255. The line after it catches a result that rounding
        // has pushed onto the width itself and makes it 0.
        v -= std::floor(v / e) * e;
        return v >= e || v < 0 ? 0.0 : v;
    };
    X = wrap(X);
    Y = wrap(Y);
    int32_t k = std::clamp(Level, 0, 30);
    // The step is lowered until it fits the mesh: with 17 vertices a side, a level of 6 is used as
    // 4.
    while (k > 0 && (1 << k) > Size - 1)
        --k;
    const int32_t b = 1 << k, mask = Size - 2;
    // Snaps down to the coarse grid. With b = 4 a step is 64 wide, so X = 100 gives floor(100 /
    // 64) * 4 = column 4.
    const int32_t c = static_cast<int32_t>(std::floor(X / (Spacing * b))) * b;
    const int32_t r = static_cast<int32_t>(std::floor(Y / (Spacing * b))) * b;
    // The mask works because Size - 1 is a power of two. With 17 vertices, column 12 and a step of
    // 4, 16 & 15 gives 0, so the far border reads its height from the first column while its
    // position stays at column 16.
    const int32_t c2 = (c + b) & mask, r2 = (r + b) & mask;
    const double s = VerticalScale;
    const vcTVector3 A = vcVector3(Spacing * c, s * Vertex(c, r).Height, Spacing * r);
    const vcTVector3 B = vcVector3(Spacing * c, s * Vertex(c, r2).Height, Spacing * (r + b));
    const vcTVector3 C = vcVector3(Spacing * (c + b), s * Vertex(c2, r2).Height, Spacing * (r + b));
    const vcTVector3 D = vcVector3(Spacing * (c + b), s * Vertex(c2, r).Height, Spacing * r);
    P1 = A;
    // Beyond the diagonal the triangle is A, B, C. A point exactly on the diagonal goes to the
    // other one, which gives the same height there.
    if (Y - Spacing * r > X - Spacing * c) {
        P2 = B;
        P3 = C;
    } else {
        P2 = C;
        P3 = D;
    }
}

// Gives the scaled height of the triangle under the position, by solving the plane through its
// corners for the vertical coordinate. Outside a mesh that does not tile the answer is 0.
double TTerrainDEM::GetHeightFromXY(int32_t Level, double X, double Y) const
{
    if (!Usable() || !std::isfinite(X) || !std::isfinite(Y))
        return 0;
    const double e = Spacing * (Size - 1);
    if (!Tiling && (X < 0 || Y < 0 || X > e || Y > e))
        return 0;
    // Wrapped here as well, because the plane below is evaluated at X and Y and must use the same
    // copy of the mesh as the corners.
    X -= std::floor(X / e) * e;
    Y -= std::floor(Y / e) * e;
    vcTVector3 a, b, c;
    GetTriangleVertices(Level, X, Y, a, b, c);
    const vcTVector3 n = Cross(Sub(b, a), Sub(c, a));
    // A triangle without plan area would divide by zero; its first corner then stands for the
    // height.
    if (n.Y == 0)
        return a.Y;
    const double d = -Dot(n, a);
    return -(n.X * X + n.Z * Y + d) / n.Y;
}

// Each vertex normal is the normalised sum of the unit normals of the triangles around it, so
// large and small triangles weigh the same. CalculateSlopes and the directional light read the
// result.
void TTerrainDEM::CalculateNormals()
{
    if (!Usable())
        return;
    for (TTerrainDEMVertex& v : Vertices)
        v.Normal = vcVector3(0, 0, 0);
    const double s = VerticalScale;
    const auto add = [](vcTVector3& n, const vcTVector3& f) { n = vcVector3(n.X + f.X, n.Y + f.Y, n.Z + f.Z); };
    for (int32_t r = 0; r + 1 < Size; ++r)
        for (int32_t c = 0; c + 1 < Size; ++c) {
            const double ha = Vertex(c, r).Height;
            // B, C and D are taken relative to corner A, so the cross products need no further
            // subtraction. On flat ground B = (0, 0, 16) and C = (16, 0, 16) give (0, 256, 0), a
            // normal pointing up.
            const vcTVector3 B = vcVector3(0, s * (Vertex(c, r + 1).Height - ha), Spacing);
            const vcTVector3 C = vcVector3(Spacing, s * (Vertex(c + 1, r + 1).Height - ha), Spacing);
            const vcTVector3 D = vcVector3(Spacing, s * (Vertex(c + 1, r).Height - ha), 0);
            const vcTVector3 f1 = Unit(Cross(B, C)), f2 = Unit(Cross(C, D));
            add(Vertex(c, r).Normal, f1);
            add(Vertex(c, r + 1).Normal, f1);
            add(Vertex(c + 1, r + 1).Normal, f1);
            add(Vertex(c, r).Normal, f2);
            add(Vertex(c + 1, r + 1).Normal, f2);
            add(Vertex(c + 1, r).Normal, f2);
        }
    for (TTerrainDEMVertex& v : Vertices)
        v.Normal = Unit(v.Normal);
}

// Maps the angle from the vertical to 0..1: level ground gives 0, 45 degrees 0.5 and a vertical
// face 1. The clamp keeps rounding just above 1 out of acos, so the normals must be calculated
// before.
void TTerrainDEM::CalculateSlopes()
{
    for (TTerrainDEMVertex& v : Vertices)
        v.Slope = std::acos(std::clamp(v.Normal.Y, 0.0, 1.0)) * 2 / 3.14159265358979323846;
}

// The two weights add up to 1. Level ground is all texture 0; a slope of 0.5 gives 0.25 and 0.75.
// The slopes have to be current.
void TTerrainDEM::CalculateTextures()
{
    for (TTerrainDEMVertex& v : Vertices) {
        const double t = 1 - v.Slope;
        v.Textures[0] = t * t;
        v.Textures[1] = 1 - t * t;
    }
}

// Overwrites the intensity, so it starts a lighting pass, and directional lights add to it
// afterwards. Clearing the flag tells ComputeShadows that the new intensities carry no shadow yet.
void TTerrainDEM::LightAmbient(double Intensity)
{
    for (TTerrainDEMVertex& v : Vertices)
        v.Intensity = Intensity;
    FShadowsApplied = false;
}

void TTerrainDEM::LightDirectional(const vcTVector3& L, double Intensity)
{
    const vcTVector3 l = Unit(L);
    if (!std::isfinite(l.X + l.Y + l.Z))
        return;
    // L points the way the light travels, hence the minus: light going straight down on level
    // ground adds the full Intensity. Faces turned away add nothing, and the sum is held within
    // 0..1.
    for (TTerrainDEMVertex& v : Vertices)
        v.Intensity = std::clamp(v.Intensity + std::max(0.0, -Dot(l, v.Normal)) * Intensity, 0.0, 1.0);
    FShadowsApplied = false;
}

void TTerrainDEM::ApplyShadows(double Factor)
{
    for (TTerrainDEMVertex& v : Vertices)
        v.Intensity *= 1 - Factor + Factor * (1 - v.Shadow);
    FShadowsApplied = true;
}

double TTerrainDEM::HighestHeight() const
{
    double top = -std::numeric_limits<double>::infinity();
    // Patches store scaled heights, so their maximum is divided by the scale to compare with
    // vertex heights. Reading them saves a scan of the vertices, but the patches must match the
    // present heights.
    if (!Patches.empty() && VerticalScale != 0) {
        for (const TTerrainDEMPatch& p : Patches)
            top = std::max(top, p.MaxHeight);
        return top / VerticalScale;
    }
    for (const TTerrainDEMVertex& v : Vertices)
        top = std::max(top, v.Height);
    return top;
}

// From each vertex a walk over the grid goes towards the light and looks for ground higher than
// the ray. The shade found is smoothed with neighbouring vertices and then multiplied into the
// intensity, so the lights have to be set before. Unusable settings return without changing
// anything.
void TTerrainDEM::ComputeShadows(const vcTVector3& L, double Factor, int32_t MaxSteps)
{
    if (!Usable() || MaxSteps <= 0 || !std::isfinite(Factor) || !(VerticalScale != 0))
        return;
    const vcTVector3 u = Unit(L);
    // Turned round to point at the light, since L points away from it.
    const vcTVector3 d = vcVector3(-u.X, -u.Y, -u.Z);
    if (!std::isfinite(d.X + d.Y + d.Z))
        return;
    // Dividing by the larger plan component moves the walk one whole column or row a step: with X
    // = 0.6 and Z = 0.3 it goes 1 column and 0.5 row. Light from straight above has no plan
    // direction and casts no shadow.
    const double m = std::max(std::fabs(d.X), std::fabs(d.Z));
    if (m == 0)
        return;
    if (ShadowCache.Valid && ShadowCache.Direction.X == d.X && ShadowCache.Direction.Y == d.Y &&
        ShadowCache.Direction.Z == d.Z && ShadowCache.Factor == Factor && ShadowCache.MaxSteps == MaxSteps) {
        // The walk is not repeated; a lighting pass that lit the vertices
        // anew still gets its shadows.
        if (!FShadowsApplied)
            ApplyShadows(Factor);
        return;
    }
    const double top = HighestHeight();
    const vcTVector3 step = vcVector3(d.X / m, d.Y * Spacing / VerticalScale, d.Z / m);
    const int32_t period = Size - 1;
    // A tiling mesh wraps an index that left the grid; the walk is shorter
    // than a period in practice, yet a long one wraps as often as it needs.
    const auto wrap = [&](int32_t i) {
        if (i < 0)
            i += period;
        else if (i >= Size)
            i -= Size;
        if (i < 0 || i >= Size)
            i = ((i % period) + period) % period;
        return i;
    };
    for (int32_t r = 0; r < Size; ++r)
        for (int32_t c = 0; c < Size; ++c) {
            // The position is in columns, unscaled height and rows, to match the vertices it is
            // compared with.
            double px = c, py = Vertex(c, r).Height, pz = r;
            double g = 1;
            for (int32_t k = 0; k < MaxSteps; ++k) {
                px += step.X;
                py += step.Y;
                pz += step.Z;
                int32_t i = static_cast<int32_t>(std::lround(px)), j = static_cast<int32_t>(std::lround(pz));
                if (Tiling) {
                    i = wrap(i);
                    j = wrap(j);
                } else if (i < 0 || j < 0 || i >= Size || j >= Size) {
                    // Past the border of a mesh that does not tile nothing can block the light, so
                    // the vertex is fully lit.
                    g = 0;
                    break;
                }
                // Above the highest vertex no later step can be blocked, so the walk ends early.
                if (py > top) {
                    g = 0;
                    break;
                }
                // The shade reached so far stays when the ray is blocked. With MaxSteps of 10,
                // ground in the way at the first step leaves 1 and at the fourth 0.7, so a near
                // obstacle shades more than a distant one.
                if (Vertex(i, j).Height > py)
                    break;
                g -= 1.0 / MaxSteps;
            }
            Vertex(c, r).Shadow = g;
        }
    // Smoothing with the four diagonal neighbours.
    const auto around = [&](int32_t i) { return i < 0 ? Size - 2 : i >= Size ? 0 : i; };
    const int32_t lo = Tiling ? 0 : 1, hi = Tiling ? Size : Size - 1;
    for (int32_t r = lo; r < hi; ++r)
        for (int32_t c = lo; c < hi; ++c) {
            const double sum = Vertex(c, r).Shadow + Vertex(around(c - 1), around(r - 1)).Shadow +
                               Vertex(around(c + 1), around(r - 1)).Shadow +
                               Vertex(around(c + 1), around(r + 1)).Shadow +
                               Vertex(around(c - 1), around(r + 1)).Shadow;
            // Written to a second field so that later vertices still average the unsmoothed shade
            // of their neighbours.
            Vertex(c, r).Placeholder = sum / 5;
        }
    for (TTerrainDEMVertex& v : Vertices)
        v.Shadow = v.Placeholder;
    ApplyShadows(Factor);
    ShadowCache.Valid = true;
    ShadowCache.Direction = d;
    ShadowCache.Factor = Factor;
    ShadowCache.MaxSteps = MaxSteps;
}

void TTerrainDEM::CreateLightmap(const polyra::vcTColor3& Color, bool Tiles)
{
    // Dropped first, so an unusable mesh ends up without a light map rather than with an outdated
    // one.
    Lightmap.reset();
    if (!Usable())
        return;
    // One pixel for each vertex except those of the last row and column, so 257 vertices give 256
    // pixels a side.
    const int32_t n = Size - 1;
    Lightmap = std::make_unique<polyra::vcTSurface>(n, n, 32, true);
    // Stored as they are, whatever the engine's current pixel combiner.
    polyra::vcTSurface& map = *Lightmap;
    const auto put = [&map](int32_t x, int32_t y, uint32_t c) { std::memcpy(map.GetPixelOffset(x, y), &c, 4); };
    const auto colour = [&](int32_t j, int32_t i) {
        const double e = Vertex(j, i).Intensity;
        return polyra::vcPackARGBf(e * Color.R, e * Color.G, e * Color.B, 1);
    };
    if (Tiles && Tiling) {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                put(j, i, 0xFFFFFFFFu);
        // Leaves a white frame one pixel wide around the map. With 17 vertices the map has 16
        // pixels a side; 1 to 14 take the lighting, 0 and 15 stay white.
        for (int32_t i = 1; i <= Size - 3; ++i)
            for (int32_t j = 1; j <= Size - 3; ++j)
                put(j, i, colour(j, i));
    } else {
        for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j)
                put(j, i, colour(j, i));
    }
    LightmapInvalidated = true;
}

// Cuts the mesh into patches of 16 by 16 cells and records, for each level from 1 to 4, where the
// coarse surface differs most in height from the exact one. Positions and height ranges hold
// scaled heights, so a change of the heights or of VerticalScale calls for another run.
void TTerrainDEM::GeneratePatches()
{
    Patches.clear();
    PatchCount = 0;
    if (!Usable())
        return;
    PatchCount = (Size - 1) / 16;
    Patches.assign(size_t(PatchCount) * size_t(PatchCount), TTerrainDEMPatch{});
    const double s = VerticalScale;
    for (int32_t pi = 0; pi < PatchCount; ++pi)
        for (int32_t pj = 0; pj < PatchCount; ++pj) {
            TTerrainDEMPatch& p = Patch(pi, pj);
            p.P1[0] = p.P2[0] = vcVector3(0, 0, 0);
            for (int32_t k = 1; k <= 4; ++k) {
                const int32_t b = 1 << k;
                bool found = false;
                double worst = 0;
                for (int32_t r = 0; r <= 16; ++r)
                    for (int32_t c = 0; c <= 16; ++c) {
                        // These vertices belong to the coarse grid itself and have no error. At
                        // level 4 only the four corners are left out, so 289 - 4 = 285 vertices
                        // are compared.
                        if (c % b == 0 && r % b == 0)
                            continue;
                        const double x = Spacing * (16 * pj + c), z = Spacing * (16 * pi + r);
                        const double coarse = GetHeightFromXY(k, x, z), exact = GetHeightFromXY(0, x, z);
                        const double error = std::fabs(coarse - exact);
                        // The first candidate is taken even with an error of 0, so flat ground
                        // still gets a real position. Later ones must be strictly worse.
                        if (found && !(error > worst))
                            continue;
                        found = true;
                        worst = error;
                        // A tiling mesh stores positions relative to the patch, others relative to
                        // the mesh: column 3 of patch 2 is at 48 or at 16 * 35 = 560.
                        const double px = Tiling ? Spacing * c : x, pz = Tiling ? Spacing * r : z;
                        // The two points share their plan position: P1 lies on the coarse surface
                        // and P2 on the exact one, so their distance is the error.
                        p.P1[k] = vcVector3(px, coarse, pz);
                        p.P2[k] = vcVector3(px, exact, pz);
                    }
            }
            double lo = std::numeric_limits<double>::infinity(), hi = -lo;
            for (int32_t r = 0; r <= 16; ++r)
                for (int32_t c = 0; c <= 16; ++c) {
                    const double h = s * Vertex(16 * pj + c, 16 * pi + r).Height;
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            p.MinHeight = lo;
            p.MaxHeight = hi;
        }
}

void TTerrainDEM::GenerateArrays()
{
    // Patches made for another size would lead outside the vertex list, so nothing is written
    // until GeneratePatches has run for this one.
    if (!Usable() || Patches.size() != size_t(PatchCount) * size_t(PatchCount) || PatchCount != (Size - 1) / 16)
        return;
    for (int32_t pi = 0; pi < PatchCount; ++pi)
        for (int32_t pj = 0; pj < PatchCount; ++pj) {
            TTerrainDEMPatch& p = Patch(pi, pj);
            for (int32_t r = 0; r <= 16; ++r)
                for (int32_t c = 0; c <= 16; ++c) {
                    const TTerrainDEMVertex& v = Vertex(16 * pj + c, 16 * pi + r);
                    // Each patch has its own 17 by 17 vertices stored row by row, border included.
                    // The tables of MakeTables index into this layout, so the two must change
                    // together.
                    float* pos = p.Positions[17 * r + c];
                    pos[0] = static_cast<float>(Tiling ? Spacing * c : Spacing * (16 * pj + c));
                    pos[1] = static_cast<float>(VerticalScale * v.Height);
                    pos[2] = static_cast<float>(Tiling ? Spacing * r : Spacing * (16 * pi + r));
                    p.Colors1[17 * r + c] = White(v.Textures[0]);
                    p.Colors2[17 * r + c] = White(v.Textures[1]);
                }
        }
}

// Rewrites the colours alone; the positions stay from GenerateArrays. The texture weight is scaled
// by the distance to the viewer, rising from 0 to 1 at 100 units. At 25 units the factor is 0.25,
// or 0.75 with a Mode of 1.
void TTerrainDEM::UpdateArrays(int32_t Mode, const vcTVector3& ViewerPos)
{
    if (!Usable() || Patches.size() != size_t(PatchCount) * size_t(PatchCount) || PatchCount != (Size - 1) / 16)
        return;
    for (int32_t pi = 0; pi < PatchCount; ++pi)
        for (int32_t pj = 0; pj < PatchCount; ++pj) {
            TTerrainDEMPatch& p = Patch(pi, pj);
            for (int32_t r = 0; r <= 16; ++r)
                for (int32_t c = 0; c <= 16; ++c) {
                    const int32_t mc = 16 * pj + c, mr = 16 * pi + r;
                    const TTerrainDEMVertex& v = Vertex(mc, mr);
                    // The distance is measured from the vertex's place in the whole mesh, even
                    // when the stored positions are relative to the patch.
                    const vcTVector3 w = vcVector3(Spacing * mc, VerticalScale * v.Height, Spacing * mr);
                    const vcTVector3 dv = Sub(w, ViewerPos);
                    double f = std::min(1.0, 0.01 * std::sqrt(Dot(dv, dv)));
                    if (Mode == 1)
                        f = 1 - f;
                    p.Colors1[17 * r + c] = White(f * v.Textures[0]);
                    p.Colors2[17 * r + c] = White(f * v.Textures[1]);
                }
        }
}

// The nodes keep copies of the height range and a plain pointer to this mesh. The tree must
// therefore be generated again after the heights change.
void TTerrainDEM::GenerateTree(int32_t MinCount)
{
    Root.reset();
    if (!Usable())
        return;
    Root = std::make_unique<TTerrainDEMTreeNode>(this, 0, 0, Size - 1, MinCount);
}

// Finds the nearest triangle the ray hits and returns its two triangle coordinates, the ray
// parameter and the point. On a miss the output parameters are left as they were.
bool TTerrainDEM::PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd, double& U, double& V, double& T,
                               vcTVector3& P)
{
    CurrentCell.X = CurrentCell.Y = -1;
    CurrentTriangle = -1;
    // The largest double stands for no hit yet, so the first real hit is nearer.
    CurrentCoords = vcVector3(0, 0, std::numeric_limits<double>::max());
    // One sum tests all six numbers, as an infinite or undefined part keeps the total from being
    // finite.
    if (!Root || !Usable() || !std::isfinite(Ro.X + Ro.Y + Ro.Z + Rd.X + Rd.Y + Rd.Z))
        return false;
    if (Tiling) {
        const double e = Spacing * (Size - 1);
        const double range = std::isfinite(RayRange) ? std::fabs(RayRange) : 0;
        // The first and last copies of the mesh within reach on one axis. With a width of 256, a
        // range of 300 and an origin at 100, floor(-200 / 256) = -1 and floor(400 / 256) = 1, so
        // three copies are searched.
        const auto first = [&](double o) { return std::floor((o - range) / e); };
        const auto last = [&](double o) { return std::floor((o + range) / e); };
        // At most 64 copies along each axis are searched around the origin.
        const double z0 = std::max(first(Ro.Z), std::floor(Ro.Z / e) - 32), z1 = std::min(last(Ro.Z), z0 + 63);
        const double x0 = std::max(first(Ro.X), std::floor(Ro.X / e) - 32), x1 = std::min(last(Ro.X), x0 + 63);
        // The origin is shifted instead of the mesh. The Current fields carry over from copy to
        // copy, so the nearest hit among all of them remains; CurrentCell does not tell which copy
        // it was in.
        for (double tz = z0; tz <= z1; ++tz)
            for (double tx = x0; tx <= x1; ++tx)
                Root->PickTriangle(vcVector3(Ro.X - tx * e, Ro.Y, Ro.Z - tz * e), Rd);
    } else {
        Root->PickTriangle(Ro, Rd);
    }
    if (CurrentTriangle < 0)
        return false;
    U = CurrentCoords.X;
    V = CurrentCoords.Y;
    T = CurrentCoords.Z;
    // Taken from the unshifted origin, so the point lies in the copy that was hit.
    P = vcVector3(Ro.X + T * Rd.X, Ro.Y + T * Rd.Y, Ro.Z + T * Rd.Z);
    return true;
}

bool TTerrainDEM::PickTriangle(const vcTVector3& Ro, const vcTVector3& Rd, double& T, vcTVector3& P)
{
    double u = 0, v = 0;
    return PickTriangle(Ro, Rd, u, v, T, P);
}

// ---- the formats ----

void TTerrainDEM::SaveDataToStream(TStream& Stream) const
{
    // An unusable mesh is written as a header with size 0, which LoadDataFromStream refuses.
    const int32_t n = Usable() ? Size : 0;
    std::vector<uint8_t> b;
    // The header is 24 bytes: signature, version and size of 4 each, the scale of 8, the tiling
    // flag and 3 bytes of padding. Each vertex adds 8.
    b.reserve(24 + 8 * size_t(n) * size_t(n));
    b.insert(b.end(), {'K', 'V', 'D', 'M'});
    Put32(b, 1);
    Put32(b, static_cast<uint32_t>(n));
    uint64_t scale = 0;
    // The bits of the double are stored, so the scale comes back exactly.
    std::memcpy(&scale, &VerticalScale, 8);
    Put32(b, static_cast<uint32_t>(scale & 0xFFFFFFFFu));
    Put32(b, static_cast<uint32_t>(scale >> 32));
    b.push_back(Tiling ? 1 : 0);
    b.insert(b.end(), {0, 0, 0});
    // Maps -1..1 to 0..255. A component of 0 becomes 128 and reads back as about 0.004, which is
    // why the loader normalises again.
    const auto normal = [](double v) { return static_cast<uint8_t>(Quantise(255 * std::clamp(v * 0.5 + 0.5, 0.0, 1.0), 255)); };
    for (size_t i = 0; i < size_t(n) * size_t(n); ++i) {
        const TTerrainDEMVertex& v = Vertices[i];
        // Heights are kept within 0..1 in steps of 1 / 65535; anything outside is stored as the
        // nearer limit.
        Put16(b, Quantise(v.Height * 65535, 65535));
        b.push_back(normal(v.Normal.X));
        b.push_back(normal(v.Normal.Y));
        b.push_back(normal(v.Normal.Z));
        b.push_back(static_cast<uint8_t>(Quantise(v.Slope * 255, 255)));
        b.push_back(static_cast<uint8_t>(Quantise(v.Textures[0] * 255, 255)));
        b.push_back(static_cast<uint8_t>(Quantise(v.Textures[1] * 255, 255)));
    }
    // Split into blocks because the stream takes a 32-bit count.
    for (size_t at = 0; at < b.size(); at += 1 << 30)
        Stream.WriteBuffer(b.data() + at, static_cast<int32_t>(std::min<size_t>(b.size() - at, 1 << 30)));
}

// The header and the records are checked before the first member changes, so a refusal leaves the
// mesh as it was. The stream may have moved on by then.
bool TTerrainDEM::LoadDataFromStream(TStream& Stream)
{
    uint8_t h[24];
    if (BytesLeft(Stream) < 24 || Stream.Read(h, 24) != 24) {
        LogLine("Height mesh refused: the header is cut short");
        return false;
    }
    if (std::memcmp(h, "KVDM", 4) != 0) {
        LogLine("Height mesh refused: no KVDM signature");
        return false;
    }
    if (Get32(h + 4) != 1) {
        LogLine("Height mesh refused: version " + std::to_string(Get32(h + 4)) + " is not known");
        return false;
    }
    // Read as signed, so a value with the top bit set becomes negative and ValidSize refuses it.
    const int64_t size = static_cast<int32_t>(Get32(h + 8));
    if (!ValidSize(size)) {
        LogLine("Height mesh refused: size " + std::to_string(size) + " is not 16 times a power of two plus one up to 4097");
        return false;
    }
    if (h[20] > 1) {
        LogLine("Height mesh refused: the tiling flag is neither 0 nor 1");
        return false;
    }
    std::vector<uint8_t> data;
    if (!ReadRecords(Stream, 8 * size * size, "Height mesh refused", data))
        return false;
    uint64_t scale = uint64_t(Get32(h + 12)) | (uint64_t(Get32(h + 16)) << 32);
    double vs = 0;
    std::memcpy(&vs, &scale, 8);
    // The other vertex fields keep their values when the size is the same.
    if (Size != size || Vertices.size() != size_t(size) * size_t(size))
        Vertices.assign(size_t(size) * size_t(size), TTerrainDEMVertex{});
    Size = static_cast<int32_t>(size);
    VerticalScale = vs;
    Tiling = h[20] == 1;
    const auto unitByte = [](uint8_t v) { return (v / 255.0 - 0.5) * 2; };
    for (size_t i = 0; i < Vertices.size(); ++i) {
        const uint8_t* p = data.data() + 8 * i;
        TTerrainDEMVertex& v = Vertices[i];
        v.Height = Get16(p) / 65535.0;
        v.Normal = Unit(vcVector3(unitByte(p[2]), unitByte(p[3]), unitByte(p[4])));
        v.Slope = p[5] / 255.0;
        v.Textures[0] = p[6] / 255.0;
        v.Textures[1] = p[7] / 255.0;
    }
    return true;
}

// Each patch takes 28 bytes: four levels of 6 and the height range of 4. Without matching patches
// the header is written alone.
void TTerrainDEM::SavePatchesToStream(TStream& Stream) const
{
    const bool ok = Usable() && PatchCount == (Size - 1) / 16 && Patches.size() == size_t(PatchCount) * size_t(PatchCount);
    std::vector<uint8_t> b;
    b.insert(b.end(), {'K', 'V', 'D', 'P'});
    Put32(b, 1);
    // Turns scaled heights back into the 0..65535 range of the vertex format. A scale of 0 would
    // divide by zero and stores 0 throughout.
    const double q = VerticalScale != 0 ? 65535 / VerticalScale : 0;
    for (size_t i = 0; ok && i < Patches.size(); ++i) {
        const TTerrainDEMPatch& p = Patches[i];
        for (int32_t k = 1; k <= 4; ++k) {
            // Keeps the column within the patch: a mesh position of 560 gives 35, and 35 & 15 is
            // 3. The loader adds the patch offset again. The clamp keeps lround within its range.
            b.push_back(static_cast<uint8_t>(static_cast<int64_t>(std::lround(std::clamp(p.P1[k].X / 16, -1e9, 1e9))) & 15));
            b.push_back(static_cast<uint8_t>(static_cast<int64_t>(std::lround(std::clamp(p.P1[k].Z / 16, -1e9, 1e9))) & 15));
            Put16(b, Quantise(q * p.P1[k].Y, 65535));
            Put16(b, Quantise(q * p.P2[k].Y, 65535));
        }
        Put16(b, Quantise(q * p.MinHeight, 65535));
        Put16(b, Quantise(q * p.MaxHeight, 65535));
    }
    Stream.WriteBuffer(b.data(), static_cast<int32_t>(b.size()));
}

bool TTerrainDEM::LoadPatchesFromStream(TStream& Stream)
{
    // The number of patches, the scale and the tiling flag are not in this block, so the height
    // data has to be loaded first.
    if (!Usable()) {
        LogLine("Height mesh patches refused: no height data read before them");
        return false;
    }
    uint8_t h[8];
    if (BytesLeft(Stream) < 8 || Stream.Read(h, 8) != 8) {
        LogLine("Height mesh patches refused: the header is cut short");
        return false;
    }
    if (std::memcmp(h, "KVDP", 4) != 0 || Get32(h + 4) != 1) {
        LogLine("Height mesh patches refused: no KVDP signature of version 1");
        return false;
    }
    // A mesh of 257 has 16 patches a side, so 256 * 28 = 7168 bytes are expected.
    const int32_t count = (Size - 1) / 16;
    std::vector<uint8_t> data;
    if (!ReadRecords(Stream, 28 * int64_t(count) * count, "Height mesh patches refused", data))
        return false;
    PatchCount = count;
    Patches.assign(size_t(count) * size_t(count), TTerrainDEMPatch{});
    const double q = VerticalScale / 65535;
    for (int32_t pi = 0; pi < count; ++pi)
        for (int32_t pj = 0; pj < count; ++pj) {
            TTerrainDEMPatch& p = Patch(pi, pj);
            const uint8_t* r = data.data() + 28 * (size_t(pi) * size_t(count) + size_t(pj));
            // The pointer moves 6 bytes a level and so stands on the height range when the loop
            // ends.
            for (int32_t k = 1; k <= 4; ++k, r += 6) {
                const double x = Tiling ? Spacing * r[0] : Spacing * (16 * pj + r[0]);
                const double z = Tiling ? Spacing * r[1] : Spacing * (16 * pi + r[1]);
                p.P1[k] = vcVector3(x, q * Get16(r + 2), z);
                p.P2[k] = vcVector3(x, q * Get16(r + 4), z);
            }
            p.MinHeight = q * Get16(r);
            p.MaxHeight = q * Get16(r + 2);
        }
    return true;
}

// ---- the patch tables ----

namespace {

// Builds index lists for a patch of 17 by 17 vertices: the full grid at each level, the grid
// without its outer ring of cells, and strips that fill the ring. A strip joins an outer edge at a
// coarser or equal level to the inner grid, so that patches of different levels can meet without
// gaps.
TTerrainDEMTables MakeTables()
{
    TTerrainDEMTables t{};
    const auto cell = [](uint16_t* out, int32_t& n, int32_t x, int32_t y, int32_t s) {
        // For s = 4, x = 1 and y = 2 this is 4 * 35 = 140, which is column 4 of row 8, as 17 * 8 +
        // 4 = 140. The two triangles use the same diagonal as the picking and height code.
        const int32_t v = s * (x + 17 * y);
        const int32_t tri[6] = {v, v + 17 * s, v + 18 * s, v, v + 18 * s, v + s};
        for (int32_t i = 0; i < 6; ++i)
            out[3 * n + i] = static_cast<uint16_t>(tri[i]);
        n += 2;
    };
    for (int32_t k = 0; k <= 4; ++k) {
        const int32_t s = 1 << k, n = 16 / s;
        int32_t count = 0;
        for (int32_t y = 0; y < n; ++y)
            for (int32_t x = 0; x < n; ++x)
                cell(t.PatchTriangles[k], count, x, y, s);
        t.PatchTriangleCounts[k] = count;
        // Level 4 is a single cell and has no ring to leave out. Level 3 has two cells a side, all
        // of them in the ring, so its inner count is 0.
        const int32_t m = k < 4 ? 1 : 0;
        count = 0;
        for (int32_t y = m; y < n - m; ++y)
            for (int32_t x = m; x < n - m; ++x)
                cell(t.PatchInnerTriangles[k], count, x, y, s);
        t.PatchInnerTriangleCounts[k] = count;
    }
    const auto index = [](int32_t column, int32_t row) { return static_cast<uint16_t>(17 * row + column); };
    // Here b is the level of the patch and a the level of its outer edge, which is never finer.
    for (int32_t b = 0; b <= 3; ++b)
        for (int32_t a = b; a <= 4; ++a) {
            const int32_t na = 16 >> a, nb = 16 >> b, sb = 1 << b;
            for (int32_t side = 0; side < 4; ++side) {
                // The sides follow one another as quarter turns, each with the inner grid on the
                // same hand. One vertex order therefore gives the same winding on all four.
                const auto edge = [&](int32_t j) {
                    const int32_t d = j << a;
                    switch (side) {
                    case 0: return index(d, 0);
                    case 1: return index(0, 16 - d);
                    case 2: return index(16 - d, 16);
                    default: return index(16, d);
                    }
                };
                const auto inner = [&](int32_t k) {
                    const int32_t e = (k + 1) * sb;
                    switch (side) {
                    case 0: return index(e, sb);
                    case 1: return index(sb, 16 - e);
                    case 2: return index(16 - e, 16 - sb);
                    default: return index(16 - sb, e);
                    }
                };
                int32_t n = 0, k = 0;
                const auto add = [&](uint16_t p, uint16_t q, uint16_t r) {
                    uint16_t* out = t.PatchLinkTriangles[a][b][side][n++];
                    out[0] = p, out[1] = q, out[2] = r;
                };
                for (int32_t j = 0; j < na; ++j) {
                    // Each outer segment spans this many inner steps. The end segments have one
                    // less, because the inner row is shorter by a cell at each end.
                    int32_t l = 1 << (a - b);
                    if (j == 0 || j == na - 1)
                        --l;
                    // These triangles fan from one outer point, and the one after the loop closes
                    // the segment. With a = 2 and b = 1 the fans hold 1, 2, 2 and 1 triangles, and
                    // the 4 closing ones make 10. The test on k matters when one outer segment
                    // spans the side: with a = 4 and b = 2 it stops at 2 rather than 3.
                    for (int32_t made = 0; made < l && k < nb - 2; ++made, ++k)
                        add(edge(j), inner(k), inner(k + 1));
                    add(edge(j), inner(k), edge(j + 1));
                }
                // The four sides give the same number, so one count serves them all.
                t.PatchLinkTriangleCounts[a][b] = n;
            }
        }
    return t;
}

}  // namespace

const TTerrainDEMTables& TerrainDEMTables()
{
    // Built on the first call and not destroyed, so the reference stays valid even while other
    // static objects are being torn down.
    static const auto* tables = new TTerrainDEMTables(MakeTables());
    return *tables;
}

}  // namespace vialtro

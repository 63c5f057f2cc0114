/*
 * Turns a closed 3D line and a ground surface into a side-slope terrain, with a small parser for
 * slope texts and a step rule for large rasters. The builder's public Line, Ground, slopes and
 * LodStep are its input, and Toe carries the result from one stage to the next. Orient has to come
 * first, because CastRays takes its outward direction from the vertex order. CastRays then fills
 * Toe, SimplifyToe and ThinToe rewrite it in place, and BuildTerrain copies Line and Toe into the
 * target. Line must stay unchanged after CastRays, since TopIndex in the toe points refers to its
 * positions.
 */
#include "terrain/clipping/terrain_from_line_slope.h"

#include "core/shared_tools.h"
#include "geometry/plane_geometry.h"
#include "geometry/space_helpers.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {
namespace {

using V3 = polyra::vcTVector3;

V3 Vec(double x, double y, double z)
{
    V3 v;
    v.X = x;
    v.Y = y;
    v.Z = z;
    return v;
}
V3 Sub(const V3& a, const V3& b) { return Vec(a.X - b.X, a.Y - b.Y, a.Z - b.Z); }
double Dot(const V3& a, const V3& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
V3 Cross(const V3& a, const V3& b) { return Vec(a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X); }

// Strips every byte up to and including the space, so tabs and line ends go too. The unsigned cast
// keeps bytes above 127 from counting as negative and being stripped. A text of blanks only gives
// an empty string.
std::string Trim(const std::string& s)
{
    size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
    return s.substr(a, b - a);
}

}  // namespace

int32_t SlopeLodStep(int64_t Cells)
{
    // Integer division: 65,000,000 cells give 3, and anything below 20,000,000 gives 0, which the
    // next line raises to 1. The upper clamp keeps the narrowing to 32 bits from overflowing.
    const int64_t step = Cells / 20000000;
    return step < 1 ? 1 : static_cast<int32_t>(std::min<int64_t>(step, std::numeric_limits<int32_t>::max()));
}

// Value is written only on success, so a caller's earlier value survives a bad text.
bool SlopeFromText(const std::string& Text, double& Value)
{
    const std::string t = Trim(Text);
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = t.find('/', from);
        parts.push_back(t.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) break;
        from = at + 1;
    }
    double v = 0;
    // Exactly one slash makes a fraction, with blanks allowed round either number: "2 / 3" gives
    // 0.667. With no slash, or more than one, the whole text goes to the number parser.
    if (parts.size() == 2) {
        double a = 0, b = 0;
        if (!TryTextToReal(Trim(parts[0]), a) || !TryTextToReal(Trim(parts[1]), b) || b == 0) return false;
        v = a / b;
    } else if (!TryTextToReal(t, v)) {
        return false;
    }
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused as well.
    if (!(v > 0) || !std::isfinite(v)) return false;
    Value = v;
    return true;
}

bool TSlopeTerrainBuilder::Orient()
{
    // Shoelace sum, twice the signed area. The square (0,0), (0,1), (1,1), (1,0) adds up to -2, so
    // its area is -1 and it is reversed. A line of zero area is reversed too.
    double area = 0;
    const size_t n = Line.size();
    for (size_t i = 0; i < n; ++i) {
        const TSlopeLineVertex &a = Line[i], &b = Line[(i + 1) % n];
        area += a.X * b.Y - b.X * a.Y;
    }
    if (area / 2 > 0) return false;
    std::reverse(Line.begin(), Line.end());
    return true;
}

double TSlopeTerrainBuilder::GroundZ(double X, double Y, bool& Found) const
{
    // Raster ground is read with the same step that the ray test samples with; the clamp turns the
    // default -1 into 1. Without a height, Found is false and the result is 0.
    if (Ground->TerrainMode == 1) {
        const double z = Ground->DEM2.GetZAtWithLod(X, Y, std::max(1, LodStep));
        Found = z != Ground->DEM2.NoDataHeight && z != -98765.0;
        return Found ? z : 0;
    }
    double z = 0;
    Found = Ground->GetZFromXY(X, Y, z);
    return Found ? z : 0;
}

double TSlopeTerrainBuilder::SideSlopeAt(double X, double Y, double Z) const
{
    bool found = false;
    const double g = GroundZ(X, Y, found);
    // The sign is the direction of the ray: ground at 12 over a point at 10 climbs at CutSlope,
    // ground at 9 descends at FillSlope. Equal heights count as fill.
    return g > Z ? CutSlope : -FillSlope;
}

int TSlopeTerrainBuilder::RayHitsTriangle(const V3& P0, const V3& P1, const V3& P2, const V3& A, const V3& B, V3& Hit,
                                          double& R)
{
    const V3 u = Sub(P1, P0), w = Sub(P2, P0);
    const V3 n = Cross(u, w);
    // The cross product vanishes when the corners coincide or lie on one line; such a triangle has
    // no plane to intersect.
    if (std::abs(n.X) <= 1e-9 && std::abs(n.Y) <= 1e-9 && std::abs(n.Z) <= 1e-9) return -1;
    const V3 d = Sub(B, A);
    const double nd = Dot(n, d), na = Dot(n, Sub(A, P0));
    if (std::abs(nd) < 1e-9) return na == 0 ? 2 : 0;
    // Position along the ray in units of A to B: 0 is A, 1 is B, and values above 1 still count,
    // because B only gives the direction.
    const double r = -na / nd;
    if (r < 0) return 0;
    const V3 h = Vec(A.X + r * d.X, A.Y + r * d.Y, A.Z + r * d.Z);
    const V3 t = Sub(h, P0);
    const double uw = Dot(u, w), uu = Dot(u, u), ww = Dot(w, w), tw = Dot(t, w), tu = Dot(t, u);
    const double den = uw * uw - uu * ww;
    if (den == 0) return 0;
    // The hit expressed as P0 + s u + s2 w; it is inside when neither is negative and their sum is
    // at most 1. With P0 (0,0,0), P1 (1,0,0), P2 (0,1,0) and a hit at (0.25, 0.25, 0), den is -1
    // and both come out as 0.25.
    const double s = (uw * tw - ww * tu) / den, s2 = (uw * tu - uu * tw) / den;
    if (s < 0 || s > 1 || s2 < 0 || s + s2 > 1) return 0;
    Hit = h;
    R = r;
    return 1;
}

// Hit is written only when a nearer hit turns up, so it stays as it was when the result is false.
bool TSlopeTerrainBuilder::RayHitsTerrain(const V3& A, const V3& B, V3& Hit) const
{
    // The nearest hit beyond the ray's start: the first hit in scan order
    // may lie on a far slope of the ground. A raster ground is walked cell
    // by cell along the ray's plan line from its start.
    double best = std::numeric_limits<double>::infinity();
    V3 h{};
    double r = 0;
    const double dx = B.X - A.X, dy = B.Y - A.Y;
    // A triangle whose plan box lies wholly behind the ray's start cannot be hit.
    auto behind = [&](double x0, double y0, double x1, double y1) {
        // A box is behind when all four corners have a negative dot product with the plan
        // direction. For a vertical ray the products are 0, so nothing is skipped.
        const double c[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
        for (const auto& p : c)
            if ((p[0] - A.X) * dx + (p[1] - A.Y) * dy >= 0) return false;
        return true;
    };
    auto consider = [&](const V3& p0, const V3& p1, const V3& p2) {
        const double x0 = std::min({p0.X, p1.X, p2.X}), x1 = std::max({p0.X, p1.X, p2.X});
        const double y0 = std::min({p0.Y, p1.Y, p2.Y}), y1 = std::max({p0.Y, p1.Y, p2.Y});
        if (behind(x0, y0, x1, y1)) return;
        // Only a proper crossing counts; triangles in the ray's plane and degenerate ones are
        // passed over. The strict r > 0 also refuses a hit at the start point itself.
        if (RayHitsTriangle(p0, p1, p2, A, B, h, r) == 1 && r > 0 && r < best) {
            best = r;
            Hit = h;
        }
    };
    if (Ground->TerrainMode == 1) {
        const TTerrainDEM2& d = Ground->DEM2;
        const int32_t L = std::max(1, LodStep);
        if (!d.Sized()) return false;
        auto node = [&](int32_t j, int32_t i) {
            return Vec(d.XPosition + j * d.XDistance, d.YPosition + i * d.YDistance, d.Height(j, i));
        };
        auto valid = [&](int32_t j, int32_t i) { return d.Height(j, i) != d.NoDataHeight; };
        // Cell (cu, cv) of the sampled grid has the corners (cu L, cv L) to
        // ((cu + 1) L, (cv + 1) L); only cells with four valid corners count.
        auto cell = [&](int64_t cu, int64_t cv) {
            const int32_t j = static_cast<int32_t>(cu * L), i = static_cast<int32_t>(cv * L);
            if (!valid(j, i) || !valid(j + L, i) || !valid(j, i + L) || !valid(j + L, i + L)) return;
            // The cell is split along the diagonal from (j + L, i) to (j, i + L), so the two
            // triangles cover it without a gap.
            consider(node(j, i), node(j + L, i), node(j, i + L));
            consider(node(j + L, i), node(j + L, i + L), node(j, i + L));
        };
        // Whole sampled cells only: 11 columns with L = 3 make 10 / 3 = 3 cells on nodes 0 to 9,
        // and the last column is left out. This also keeps j + L inside the raster.
        const int64_t ncu = (d.XCount - 1) / L, ncv = (d.YCount - 1) / L;
        const double su = L * d.XDistance, sv = L * d.YDistance;
        if (ncu <= 0 || ncv <= 0 || su == 0 || sv == 0) return false;
        // The ray's plan half-line in cell units: only the cells it crosses
        // can hold a hit, and the hits of a cell lie farther along the ray
        // than those of the cells before it.
        const double u0 = (A.X - d.XPosition) / su, v0 = (A.Y - d.YPosition) / sv;
        const double du = dx / su, dv = dy / sv;
        // Must precede the casts to integers below, which are undefined for NaN or infinite
        // values.
        if (!std::isfinite(u0) || !std::isfinite(v0) || !std::isfinite(du) || !std::isfinite(dv)) return false;
        if (du == 0 && dv == 0) {
            // A vertical ray meets only the cells round its plan point.
            const int64_t cu = static_cast<int64_t>(std::floor(u0)), cv = static_cast<int64_t>(std::floor(v0));
            for (int64_t a = std::max<int64_t>(cu - 1, 0); a <= std::min(cu + 1, ncu - 1); ++a)
                for (int64_t b = std::max<int64_t>(cv - 1, 0); b <= std::min(cv + 1, ncv - 1); ++b)
                    cell(a, b);
            return std::isfinite(best);
        }
        double tIn = 0, tOut = std::numeric_limits<double>::infinity();
        // Narrows tIn and tOut to the stretch where one coordinate lies within 0 to hi. With o =
        // -2, dd = 0.5 and hi = 10 the ray is inside from t = 4 to t = 24. Starting tIn at 0 keeps
        // out everything behind the start. A ray parallel to the borders is either inside
        // throughout or misses.
        auto slab = [&](double o, double dd, double hi) {
            if (dd == 0) return o >= 0 && o <= hi;
            double t0 = (0 - o) / dd, t1 = (hi - o) / dd;
            if (t0 > t1) std::swap(t0, t1);
            tIn = std::max(tIn, t0);
            tOut = std::min(tOut, t1);
            return tIn <= tOut;
        };
        if (!slab(u0, du, static_cast<double>(ncu)) || !slab(v0, dv, static_cast<double>(ncv))) return false;
        const double ue = u0 + tIn * du, ve = v0 + tIn * dv;
        // An entry exactly on the far border floors to ncu, one past the last cell; the clamp
        // brings it back, and absorbs rounding at the near border too.
        int64_t cu = std::clamp<int64_t>(static_cast<int64_t>(std::floor(ue)), 0, ncu - 1);
        int64_t cv = std::clamp<int64_t>(static_cast<int64_t>(std::floor(ve)), 0, ncv - 1);
        const int64_t stepU = du > 0 ? 1 : du < 0 ? -1 : 0, stepV = dv > 0 ? 1 : dv < 0 ? -1 : 0;
        const double inf = std::numeric_limits<double>::infinity();
        double tMaxU = stepU == 0 ? inf : ((stepU > 0 ? cu + 1 : cu) - u0) / du;
        double tMaxV = stepV == 0 ? inf : ((stepV > 0 ? cv + 1 : cv) - v0) / dv;
        const double tDeltaU = stepU == 0 ? inf : 1 / std::abs(du), tDeltaV = stepV == 0 ? inf : 1 / std::abs(dv);
        // Each crossed cell with the cells round it: a ray along a grid line
        // meets the triangles on both sides of it, and rounding may take a
        // hit on a shared border to either. One cell more after the first
        // hit, as a hit on the border of the next one may be nearer.
        auto around = [&](int64_t a0, int64_t b0) {
            for (int64_t a = std::max<int64_t>(a0 - 1, 0); a <= std::min(a0 + 1, ncu - 1); ++a)
                for (int64_t b = std::max<int64_t>(b0 - 1, 0); b <= std::min(b0 + 1, ncv - 1); ++b)
                    cell(a, b);
        };
        int32_t after = -1;
        while (cu >= 0 && cu < ncu && cv >= 0 && cv < ncv) {
            around(cu, cv);
            if (after >= 0) {
                if (++after >= 1) break;
            } else if (std::isfinite(best)) {
                after = 0;
            }
            // Crosses whichever grid line comes first and stops once that crossing lies past the
            // point where the ray leaves the grid.
            if (tMaxU < tMaxV) {
                if (tMaxU > tOut) break;
                cu += stepU;
                tMaxU += tDeltaU;
            } else {
                if (tMaxV > tOut) break;
                cv += stepV;
                tMaxV += tDeltaV;
            }
        }
    } else {
        // Triangles come in no order along the ray, so all of them are tested and best picks the
        // nearest.
        for (const TTerrainTriangle& t : Ground->TriangleList) {
            const TTerrainPoint& a = Ground->PointList[static_cast<size_t>(t.Points[0])];
            const TTerrainPoint& b = Ground->PointList[static_cast<size_t>(t.Points[1])];
            const TTerrainPoint& c = Ground->PointList[static_cast<size_t>(t.Points[2])];
            consider(Vec(a.FX, a.FY, a.FZ), Vec(b.FX, b.FY, b.FZ), Vec(c.FX, c.FY, c.FZ));
        }
    }
    return std::isfinite(best);
}

// On false, Toe holds just the hits made before the miss and is no complete toe.
bool TSlopeTerrainBuilder::CastRays()
{
    Toe.clear();
    Miss = {};
    const int32_t n = static_cast<int32_t>(Line.size());
    auto progress = [&](double f) {
        if (Progress) Progress(f);
    };
    auto ray = [&](double qx, double qy, double qz, double angle, double s, V3& hit, V3& to) {
        // The second point lies 5 away in plan, its height following the gradient: with s = -2/3
        // it is 3.33 below the start. The distance sets only the scale of r, not the reach of the
        // ray.
        const TRealPoint r = PolarPoint({qx, qy}, 5.0, angle);
        const V3 a = Vec(qx, qy, qz);
        to = Vec(r.xi, r.yi, qz + s * PointDistanceXY(r.xi, r.yi, qx, qy));
        return RayHitsTerrain(a, to, hit);
    };
    for (int32_t pos = 0; pos < n; ++pos) {
        const TSlopeLineVertex& p = Line[static_cast<size_t>(pos)];
        // Each pass handles the segment that ends at vertex pos, then the corner there, so pass 0
        // covers the closing segment from the last vertex.
        const TSlopeLineVertex& p0 = Line[static_cast<size_t>((pos + n - 1) % n)];
        const TSlopeLineVertex& p2 = Line[static_cast<size_t>((pos + 1) % n)];
        progress(static_cast<double>(pos) / n);
        const double aIn = PointBearing({p0.X, p0.Y}, {p.X, p.Y}) - 90;
        // Rounded to whole steps, so the spacing adapts: a length of 1.2 gives 2 steps of 0.6. A
        // length of 0.2 gives 0 steps, which would divide by zero below.
        const int32_t steps = static_cast<int32_t>(std::nearbyint(PointDistanceXY(p0.X, p0.Y, p.X, p.Y) / 0.5));
        if (steps == 0) {
            Miss.From = Vec(p0.X, p0.Y, p0.Z);
            Miss.TooShort = true;
            return false;
        }
        // Both ends are included, so a vertex is sampled once for each adjoining segment, with
        // that segment's own normal. Cut or fill is chosen afresh at each sample and may change
        // along a segment.
        for (int32_t k = 0; k <= steps; ++k) {
            progress(static_cast<double>(pos) / n + static_cast<double>(k) / (2.0 * n * steps));
            const double f = static_cast<double>(k) / steps;
            const double qx = p0.X + (p.X - p0.X) * f, qy = p0.Y + (p.Y - p0.Y) * f, qz = p0.Z + (p.Z - p0.Z) * f;
            V3 hit{}, to{};
            if (!ray(qx, qy, qz, aIn, SideSlopeAt(qx, qy, qz), hit, to)) {
                Miss.From = Vec(qx, qy, qz);
                Miss.To = to;
                return false;
            }
            Toe.push_back({hit, -1});
        }
        const double aOut = PointBearing({p.X, p.Y}, {p2.X, p2.Y}) - 90;
        const double turn = DirectionDifference(aIn, aOut);
        if (PointSide(p0.X, p0.Y, p.X, p.Y, p2.X, p2.Y) != 1) {
            const double s = SideSlopeAt(p.X, p.Y, p.Z);
            // A turn of 90 gives 45 parts and rays 1 to 44; the outer two directions are already
            // cast by the adjoining segments. With 0 or 1 parts the loop does not run, so fan
            // never divides as zero. All rays of a corner share the slope found at the vertex.
            const int32_t fan = static_cast<int32_t>(std::nearbyint(turn / 2.0));
            for (int32_t i = 1; i < fan; ++i) {
                progress(0.5 / n + static_cast<double>(pos) / n + static_cast<double>(i) / (2.0 * n * fan));
                V3 hit{}, to{};
                if (!ray(p.X, p.Y, p.Z, aIn + i * turn / fan, s, hit, to)) {
                    Miss.From = Vec(p.X, p.Y, p.Z);
                    Miss.To = to;
                    Miss.Corner = true;
                    return false;
                }
                // Every tenth ray, 20 degrees apart in that example, is tied to the corner's
                // vertex.
                Toe.push_back({hit, i % 10 == 0 ? pos : -1});
            }
        }
    }
    return true;
}

// Walks the toe and switches between keeping and dropping at each self-crossing. Keep is the state
// at the first point: true when it lies on the outer toe, false when the walk starts inside a
// loop.
bool TSlopeTerrainBuilder::RemoveToeLoops(bool Keep)
{
    const int32_t m = static_cast<int32_t>(Toe.size());
    std::vector<TSlopeToePoint> out;
    if (m == 0) return true;
    if (Keep) out.push_back(Toe.front());
    bool keep = Keep;
    bool haveC = false;
    double cx = -98765, cy = -98765;
    for (int32_t j = 0; j + 1 < m; ++j) {
        const V3 &a = Toe[static_cast<size_t>(j)].v, &b = Toe[static_cast<size_t>(j + 1)].v;
        bool crossed = false;
        double x = 0, y = 0;
        for (int32_t k = 0; k + 1 < m && !crossed; ++k) {
            // Neighbouring segments share an end point and would always appear to cross.
            if (k == j || k == j + 1 || k + 1 == j) continue;
            const V3 &c = Toe[static_cast<size_t>(k)].v, &d = Toe[static_cast<size_t>(k + 1)].v;
            double px, py;
            if (!SegmentIntersectionPoint(a.X, a.Y, b.X, b.Y, c.X, c.Y, d.X, d.Y, px, py)) continue;
            // Inside a loop only the crossing where it began, within 0.001, may end it; other
            // crossings met on the way are ignored.
            if (haveC && PointDistanceXY(px, py, cx, cy) >= 0.001) continue;
            crossed = true;
            x = px;
            y = py;
        }
        if (crossed) {
            if (keep) {
                bool found = false;
                // The crossing is known in plan only, so its height comes from the ground, or from
                // the mean of the segment's ends where there is none.
                double z = GroundZ(x, y, found);
                if (!found) z = (a.Z + b.Z) / 2;
                out.push_back({Vec(x, y, z), -1});
                keep = false;
                haveC = true;
                cx = x;
                cy = y;
            } else {
                out.push_back(Toe[static_cast<size_t>(j + 1)]);
                keep = true;
                haveC = false;
            }
        } else if (keep) {
            out.push_back(Toe[static_cast<size_t>(j + 1)]);
        }
    }
    // Too few points left suggests the wrong starting state. With 100 points, 19 kept fail and 20
    // pass; Toe is untouched on failure, so the other pass starts from the same data.
    if (static_cast<int32_t>(out.size()) * 5 < m) return false;
    Toe = std::move(out);
    return true;
}

// The second pass runs only if the first one fails.
bool TSlopeTerrainBuilder::SimplifyToe() { return RemoveToeLoops(true) || RemoveToeLoops(false); }

void TSlopeTerrainBuilder::ThinToe(double Tolerance)
{
    const int32_t m = static_cast<int32_t>(Toe.size());
    if (m < 3) return;
    std::vector<TSlopeToePoint> out;
    int32_t i = 0;
    out.push_back(Toe[0]);
    while (i + 2 < m) {
        const V3 &a = Toe[static_cast<size_t>(i)].v, &b = Toe[static_cast<size_t>(i + 1)].v;
        int32_t c = i + 2;
        for (; c < m; ++c) {
            const TSlopeToePoint& before = Toe[static_cast<size_t>(c - 1)];
            const V3& q = Toe[static_cast<size_t>(c)].v;
            // The line runs through the anchor and the point after it. A tied point ends the run,
            // becoming the next anchor and so being kept. For (0,0), (1,0), (2,0), (3,1) and
            // tolerance 0.1 the last point breaks the run, and (1,0) is dropped.
            if (before.TopIndex >= 0 || DistanceToLine(q.X, q.Y, a.X, a.Y, b.X, b.Y) > Tolerance) break;
        }
        if (c >= m) break;
        i = c - 1;
        out.push_back(Toe[static_cast<size_t>(i)]);
    }
    out.push_back(Toe.back());
    Toe.clear();
    for (const TSlopeToePoint& p : out) {
        if (!Toe.empty() && PointDistanceXY(p.v.X, p.v.Y, Toe.back().v.X, Toe.back().v.Y) < 0.001) continue;
        Toe.push_back(p);
    }
}

void TSlopeTerrainBuilder::BuildTerrain(TTerrain& T) const
{
    T.Settings.MaximumEdgeLengthCheck = false;
    std::vector<int32_t> linePoint;
    // Lines are kept by index and looked up at each use, so no reference has to outlive later
    // NewPoint or NewLine calls.
    const int32_t top = T.NewLine(pobBreakline).Index;
    for (const TSlopeLineVertex& v : Line) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = v.X;
        p.FY = v.Y;
        p.FZ = v.Z;
        linePoint.push_back(p.Index);
        T.GetLine(top).POBPointList.push_back(p.Index);
    }
    // Repeating the first index closes the line: four vertices give five entries.
    if (!linePoint.empty()) T.GetLine(top).POBPointList.push_back(linePoint.front());
    const int32_t toe = T.NewLine(pobPerimeter).Index;
    for (const TSlopeToePoint& t : Toe) {
        TTerrainPoint& p = T.NewPoint();
        p.FX = t.v.X;
        p.FY = t.v.Y;
        p.FZ = t.v.Z;
        const int32_t pi = p.Index;
        T.GetLine(toe).POBPointList.push_back(pi);
        // linePoint follows the order of Line, so TopIndex picks the point made for that vertex.
        if (t.TopIndex >= 0 && t.TopIndex < static_cast<int32_t>(linePoint.size())) {
            TTerrainLine& tie = T.NewLine(pobBreakline);
            tie.POBPointList = {pi, linePoint[static_cast<size_t>(t.TopIndex)]};
        }
    }
    // Comes last, when every line has its full point list.
    T.LinkPointsToLines();
}

}  // namespace vialtro

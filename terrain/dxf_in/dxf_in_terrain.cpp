// The terrain data of a DXF import: candidate points, texts, faces and
// breaklines collected while reading, then matched, merged and built into a
// temporary terrain; the texts no point took go to the drawing.
#include "terrain/dxf_in/dxf_in.h"

#include "core/case_fold.h"
#include "core/text_helpers.h"
#include "core/log.h"
#include "core/real_point.h"
#include "engine/geometry.h"
#include "geometry/uniform_grid.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_string.h"
#include "terrain/terrain.h"
#include "terrain/terrain_element_kind.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_triangle.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

// The whole text as a number with '.'; false when it is not one.
bool ReadWholeNumber(std::string_view s, double& v)
{
    // Blanks around the number are allowed, but anything else left over rejects the text: "12.5m"
    // and "12,5" both stop from_chars before the end. The value may already be written by then, so
    // callers must use v only when the result is true.
    s = TrimBlanks(s);
    // std::from_chars takes a leading minus but not a plus, so the plus is taken off first.
    if (!s.empty() && s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    // The finiteness test is needed because from_chars also reads words such as "inf" and "nan" as
    // numbers.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

// Digits after the decimal point of the value printed with up to 15
// significant digits; none without a decimal point.
int FractionDigits(double v)
{
    char buf[64];
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3 and counts one digit.
    // Trailing zeros are not printed, so a height read from "123.40" also counts one.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    const std::string_view s(buf, static_cast<size_t>(r.ptr - buf));
    // Very small or very large values print with an exponent, where the characters after the point
    // are not all decimals; they count as having none.
    if (s.find('e') != std::string_view::npos)
        return 0;
    const size_t dot = s.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<int>(s.size() - dot - 1);
}

// Vertex numbers of points merged in plan: points closer than the search
// radius take the number of the first one entered.
std::vector<int32_t> MergeVertices(const std::vector<TPoint3f>& points, std::vector<TPoint3f>& unique)
{
    constexpr double tolerance = 0.001, radius = 0.0001;
    // The result has one number per input point, an index into unique, which is filled in order of
    // first appearance. Only plan distance decides, so points at the same place with different
    // heights become one and keep the Z of the first.
    std::vector<int32_t> number(points.size(), -1);
    unique.clear();
    if (points.empty())
        return number;
    gdTGrid2D grid(1);
    grid.Epsilon = tolerance;
    // The item id is the point's index, which the search below relies on. Points that are not
    // finite stay out of the grid, find no match and so each get a number of their own.
    for (size_t i = 0; i < points.size(); ++i)
        if (std::isfinite(points[i].X) && std::isfinite(points[i].Y))
            grid.CreateItem(static_cast<int32_t>(i), 1, points[i].X, points[i].Y);
    if (grid.Items > 0) {
        grid.Calibrate();
        grid.Search.Options.ItemClass = -1;
        grid.InsertAll();
        grid.CalculateStats();
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const TPoint3f& p = points[i];
        int32_t match = -1;
        if (std::isfinite(p.X) && std::isfinite(p.Y) && grid.Items > 0) {
            grid.SearchCircle(p.X, p.Y, radius);
            grid.GetItems();
            int32_t first = -1;
            for (int32_t r = 0; r < grid.SearchResultCount; ++r) {
                const gdTResult& res = grid.SearchResult[static_cast<size_t>(r)];
                const auto j = static_cast<size_t>(res.ItemId);
                // Only earlier points count, as they already have their number; this also skips
                // the point itself.
                if (j >= i || number[j] < 0)
                    continue;
                const TPoint3f& q = points[j];
                if (std::hypot(q.X - p.X, q.Y - p.Y) > radius)
                    continue;
                if (first < 0 || res.ItemId < first)
                    first = res.ItemId;
            }
            // The match takes over the number of the earliest neighbour, not the neighbour's own
            // index, so merging can chain. With x = 0, 0.00008 and 0.00016 the third is near the
            // second only, yet gets number 0 because the second already has it.
            if (first >= 0)
                match = number[static_cast<size_t>(first)];
        }
        if (match < 0) {
            match = static_cast<int32_t>(unique.size());
            unique.push_back(p);
        }
        number[i] = match;
    }
    return number;
}

}  // namespace

// ---- registration ----
// Terrain data outside the project's coordinate range (or not finite) is
// left out: the terrain could not hold it.
namespace {

bool InRange(double X, double Y, double Z)
{
    return IsProjectCoordinate(X) && IsProjectCoordinate(Y) && IsProjectCoordinate(Z);
}

void LogOutOfRange(const char* what)
{
    LogRepeatedLine(std::string("DxfIn: ") + what + " outside the project's coordinate range left out");
}

}  // namespace

void TDXFin::RegisterPoint(const std::string& LayerSelf, const std::string& LayerParent, double X, double Y,
                           double Z)
{
    if (!InRange(X, Y, Z)) {
        LogOutOfRange("point");
        return;
    }
    // DxfIndex keeps points (class 0) and texts (class 1) in one sequence, in the order they were
    // registered; MatchTextToPoints1 depends on that order. The index is taken before the push, so
    // it is that of the new entry.
    DxfIndex.push_back({0, static_cast<int32_t>(DxfPoint.size())});
    TDxfTerrainPoint p;
    p.LayerSelf = LayerSelf;
    p.LayerParent = LayerParent;
    p.X = X;
    p.Y = Y;
    p.Z = Z;
    DxfPoint.push_back(std::move(p));
}

// Takes ownership of the item. Unlike points, texts are not tested against the coordinate range
// here, so MatchTextToPoints2 filters out positions that are not finite.
void TDXFin::RegisterText(const std::string& LayerParent, std::unique_ptr<TDrawingString> Item)
{
    if (!Item)
        return;
    DxfIndex.push_back({1, static_cast<int32_t>(DxfText.size())});
    TDxfText t;
    t.LayerSelf = Item->GetLayerName();
    t.LayerParent = LayerParent;
    t.X = Item->X;
    t.Y = Item->Y;
    t.Text = Item->Text;
    // The move comes after the reads above, since it leaves Item null.
    t.Item = std::move(Item);
    DxfText.push_back(std::move(t));
}

void TDXFin::Register3DFace(double X1, double Y1, double Z1, double X2, double Y2, double Z2, double X3, double Y3,
                            double Z3)
{
    // One corner out of range drops the whole face, whereas a breakline loses only the point
    // concerned.
    if (!InRange(X1, Y1, Z1) || !InRange(X2, Y2, Z2) || !InRange(X3, Y3, Z3)) {
        LogOutOfRange("face");
        return;
    }
    TDxf3DFace f;
    f.Vertex = {TPoint3f{X1, Y1, Z1}, TPoint3f{X2, Y2, Z2}, TPoint3f{X3, Y3, Z3}};
    Dxf3DFace.push_back(f);
}

// Points left out do not split the line: their neighbours become consecutive. A closed line is
// stored as an open one that repeats its first kept point at the end, so later steps need no
// closed flag.
void TDXFin::RegisterBreakline(const std::vector<TPoint3f>& Points, bool Closed)
{
    auto b = std::make_unique<TDxfBreakline>();
    b->Point.reserve(Points.size() + 1);
    for (const TPoint3f& p : Points) {
        if (InRange(p.X, p.Y, p.Z))
            b->Point.push_back(p);
        else
            LogOutOfRange("breakline point");
    }
    if (Closed && !b->Point.empty())
        b->Point.push_back(b->Point.front());
    DxfBreakline.push_back(std::move(b));
}

// ---- acceptance and matching ----

void TDXFin::PostProcess1()
{
    // Sets Accepted for points and texts and clears Assigned, and only then matches, because both
    // matching methods read these marks. For texts 0 means unused, 1 a height and 2 a name. A
    // matching mode other than 0 or 1 pairs nothing.
    const std::string& points = ImportClassLayer[dxcPoints];
    const std::string& heights = ImportClassLayer[dxcHeights];
    const std::string& names = ImportClassLayer[dxcNames];
    for (TDxfTerrainPoint& p : DxfPoint)
        p.Accepted = SameTextIgnoringAsciiCase(p.LayerSelf, points) || SameTextIgnoringAsciiCase(p.LayerParent, points);
    for (TDxfText& t : DxfText) {
        t.Assigned = false;
        double v = 0;
        // Heights are tested first. When both classes share a layer, a text such as "P12" that is
        // no number gets 0 there and is not tried as a name.
        if (ImportClass[dxcHeights] && (SameTextIgnoringAsciiCase(t.LayerSelf, heights) || SameTextIgnoringAsciiCase(t.LayerParent, heights)))
            t.Accepted = ReadWholeNumber(t.Text, v) ? 1 : 0;
        else if (ImportClass[dxcNames] && (SameTextIgnoringAsciiCase(t.LayerSelf, names) || SameTextIgnoringAsciiCase(t.LayerParent, names)))
            t.Accepted = 2;
        else
            t.Accepted = 0;
    }
    if (PointTextMatching == 0)
        MatchTextToPoints1();
    else if (PointTextMatching == 1)
        MatchTextToPoints2();
}

bool TDXFin::TestHeight(const TDxfTerrainPoint& P, const TDxfText& T) const
{
    // The distance is measured in plan and the limit itself still passes; without a limit every
    // text does.
    return !MaxTextDistanceUsed || std::hypot(P.X - T.X, P.Y - T.Y) <= MaxTextDistance;
}

bool TDXFin::TestName(const TDxfTerrainPoint& P, const TDxfText& T) const { return TestHeight(P, T); }

// Pairs by file order: a point may take texts from the unbroken run that follows it in DxfIndex,
// up to the next point. Runs do not overlap, so no text can go to two points.
void TDXFin::MatchTextToPoints1()
{
    const size_t n = DxfIndex.size();
    for (size_t i = 0; i < n; ++i) {
        if (DxfIndex[i].ItemClass != 0)
            continue;
        TDxfTerrainPoint& p = DxfPoint[static_cast<size_t>(DxfIndex[i].ItemIndex)];
        if (!p.Accepted)
            continue;
        for (size_t k = i + 1; k < n && DxfIndex[k].ItemClass == 1; ++k) {
            const int32_t ti = DxfIndex[k].ItemIndex;
            TDxfText& t = DxfText[static_cast<size_t>(ti)];
            // Until both kinds are found, a later text of the same kind replaces the earlier one.
            // With heights 5 and 6 followed by a name, the point takes 6, and both heights stay
            // marked as assigned.
            if (t.Accepted == 1 && TestHeight(p, t)) {
                p.IndexH = ti;
                t.Assigned = true;
            } else if (t.Accepted == 2 && TestName(p, t)) {
                p.IndexN = ti;
                t.Assigned = true;
            }
            if (p.IndexH >= 0 && p.IndexN >= 0)
                break;
        }
    }
}

// Points choose in the order of DxfPoint, and a text once taken is gone for the rest, so a later
// point may get a farther text or none. Heights and names are matched in separate passes.
void TDXFin::MatchTextToPoints2()
{
    // The texts of each kind in a grid of about one text per cell, kept
    // flat cell by cell (in text order within a cell) with their positions
    // beside them, searched in widening rings; the nearest unassigned one
    // wins, the first in text order on a tie.
    struct TEntry {
        double X, Y;
        int32_t Index;
        bool Taken;
    };
    for (int32_t kind = 1; kind <= 2; ++kind) {
        std::vector<int32_t> texts;
        for (size_t i = 0; i < DxfText.size(); ++i)
            if (DxfText[i].Accepted == kind && std::isfinite(DxfText[i].X) && std::isfinite(DxfText[i].Y))
                texts.push_back(static_cast<int32_t>(i));
        if (texts.empty())
            continue;
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (int32_t i : texts) {
            minX = std::min(minX, DxfText[static_cast<size_t>(i)].X);
            minY = std::min(minY, DxfText[static_cast<size_t>(i)].Y);
            maxX = std::max(maxX, DxfText[static_cast<size_t>(i)].X);
            maxY = std::max(maxY, DxfText[static_cast<size_t>(i)].Y);
        }
        // The floor keeps the cell sizes above zero when all texts share one X or one Y.
        const double w = std::max(maxX - minX, 1e-9), h = std::max(maxY - minY, 1e-9);
        // Columns and rows follow the shape of the extent: 100 texts over 400 x 100 give cells =
        // 10, so nx = 20, ny = 5 and square cells of 20 x 20. The cap of 4096 holds the count down
        // when the texts lie almost on a line.
        const double cells = std::max(1.0, std::sqrt(static_cast<double>(texts.size())));
        const int nx = static_cast<int>(std::clamp(std::ceil(cells * std::sqrt(w / h)), 1.0, 4096.0));
        const int ny = static_cast<int>(std::clamp(std::ceil(cells * std::sqrt(h / w)), 1.0, 4096.0));
        const double cw = w / nx, ch = h / ny;
        // Clamping puts the text at maxX, whose quotient is nx, into the last column, and points
        // outside the extent into an edge cell. It is done on the double, since converting a value
        // too large for int is undefined.
        const auto cellOf = [&](double x, double y, int& cx, int& cy) {
            cx = static_cast<int>(std::clamp(std::floor((x - minX) / cw), 0.0, static_cast<double>(nx - 1)));
            cy = static_cast<int>(std::clamp(std::floor((y - minY) / ch), 0.0, static_cast<double>(ny - 1)));
        };
        const size_t cellCount = static_cast<size_t>(nx) * static_cast<size_t>(ny);
        // Counting sort: counts are stored one place to the right and then summed, so the texts of
        // cell c lie at start[c] up to start[c + 1]. Counts of 2, 0 and 3 give 0, 2, 2, 5.
        std::vector<int32_t> start(cellCount + 1, 0);
        std::vector<int32_t> cellOfText(texts.size());
        for (size_t k = 0; k < texts.size(); ++k) {
            int cx, cy;
            const TDxfText& tx = DxfText[static_cast<size_t>(texts[k])];
            cellOf(tx.X, tx.Y, cx, cy);
            cellOfText[k] = cy * nx + cx;
            ++start[static_cast<size_t>(cellOfText[k]) + 1];
        }
        for (size_t c = 0; c < cellCount; ++c)
            start[c + 1] += start[c];
        std::vector<TEntry> entries(texts.size());
        // A working copy of the cell starts, advanced as entries are placed; start itself must
        // stay intact for the search.
        std::vector<int32_t> fill(start.begin(), start.end() - 1);
        for (size_t k = 0; k < texts.size(); ++k) {
            const TDxfText& tx = DxfText[static_cast<size_t>(texts[k])];
            entries[static_cast<size_t>(fill[static_cast<size_t>(cellOfText[k])]++)] = {tx.X, tx.Y, texts[k],
                                                                                       tx.Assigned};
        }
        const double limit = MaxTextDistanceUsed ? MaxTextDistance : std::numeric_limits<double>::infinity();
        // Counts the texts still free, so that the remaining points are skipped quickly once none
        // is left.
        size_t left = texts.size();
        for (TDxfTerrainPoint& p : DxfPoint) {
            if (!p.Accepted || left == 0 || !std::isfinite(p.X) || !std::isfinite(p.Y))
                continue;
            int pcx, pcy;
            cellOf(p.X, p.Y, pcx, pcy);
            int32_t best = -1;
            TEntry* bestEntry = nullptr;
            double bestD = 0;
            const int maxRing = std::max(nx, ny);
            for (int ring = 0; ring <= maxRing; ++ring) {
                // Cells of this ring are at least (ring - 1) cells away:
                // beyond the nearest found, or beyond the distance limit,
                // nothing nearer can come.
                const double reach = (ring - 1) * std::min(cw, ch);
                // The comparison with bestD is strict, so a text at exactly the same distance in a
                // farther ring is still seen and the tie goes to the lower index. The bound also
                // holds for a point outside the extent, which is even farther from each cell than
                // its nearest place on the edge.
                if ((best >= 0 && reach > bestD) || reach > limit)
                    break;
                for (int cy = std::max(pcy - ring, 0); cy <= std::min(pcy + ring, ny - 1); ++cy) {
                    const bool edgeRow = std::abs(cy - pcy) == ring;
                    // Top and bottom rows of the ring are walked in full, the rows between only at
                    // their two ends, so no cell is visited twice. For ring 2 around column 5, the
                    // outer rows cover 3 to 7 and the others just 3 and 7.
                    const int step = edgeRow || ring == 0 ? 1 : 2 * ring;
                    for (int cx = pcx - ring; cx <= pcx + ring; cx += step) {
                        if (cx < 0 || cx >= nx)
                            continue;
                        const size_t c = static_cast<size_t>(cy) * static_cast<size_t>(nx) + static_cast<size_t>(cx);
                        for (int32_t k = start[c]; k < start[c + 1]; ++k) {
                            TEntry& en = entries[static_cast<size_t>(k)];
                            if (en.Taken)
                                continue;
                            const double d = std::hypot(p.X - en.X, p.Y - en.Y);
                            if (d > limit)
                                continue;
                            if (best < 0 || d < bestD || (d == bestD && en.Index < best)) {
                                best = en.Index;
                                bestEntry = &en;
                                bestD = d;
                            }
                        }
                    }
                }
            }
            // The text is marked twice: Assigned keeps PostProcess5 from drawing it, and Taken
            // hides it from the points that follow in this pass.
            if (best >= 0) {
                (kind == 1 ? p.IndexH : p.IndexN) = best;
                DxfText[static_cast<size_t>(best)].Assigned = true;
                bestEntry->Taken = true;
                --left;
            }
        }
    }
}

// ---- terrain elements ----

void TDXFin::PostProcess2()
{
    // Makes the accepted points in the terrain, using the texts the matching left in IndexH and
    // IndexN; a negative index means no text.
    if (!GroundBase)
        return;
    TTerrain& g = *GroundBase;
    for (const TDxfTerrainPoint& p : DxfPoint) {
        if (!p.Accepted)
            continue;
        double z = p.Z;
        if (p.IndexH >= 0) {
            double h = 0;
            if (ReadWholeNumber(DxfText[static_cast<size_t>(p.IndexH)].Text, h)) {
                // A point at zero height takes the text's value. Otherwise the text wins only if
                // it is less than about one unit away and has more decimals: Z 123 with "123.45"
                // becomes 123.45, while Z 123.46 with "123.5" stays.
                if (std::fabs(z) <= 1e-9)
                    z = h;
                else if (std::fabs(z - h) <= 0.999999999 && FractionDigits(h) > FractionDigits(z))
                    z = h;
            }
        }
        TTerrainPoint& t = g.NewPoint();
        if (p.IndexN >= 0)
            t.SetName(g, DxfText[static_cast<size_t>(p.IndexN)].Text);
        t.SetX(g, p.X);
        t.SetY(g, p.Y);
        t.SetZ(g, z);
    }
}

void TDXFin::PostProcess3()
{
    // Builds the faces in a temporary terrain of their own and merges that into GroundBase, so the
    // vertex numbers here need not fit the points already there.
    if (!GroundBase || Dxf3DFace.empty())
        return;
    std::vector<TPoint3f> corners;
    corners.reserve(Dxf3DFace.size() * 3);
    for (const TDxf3DFace& f : Dxf3DFace)
        for (const TPoint3f& v : f.Vertex)
            corners.push_back(v);
    const std::vector<int32_t> number = MergeVertices(corners, UniqueVertex);
    // Corners were listed three to a face in face order, so corner k of face i is entry 3 * i + k:
    // corner 1 of face 2 is entry 7.
    for (size_t i = 0; i < Dxf3DFace.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            Dxf3DFace[i].Point[k] = number[3 * i + k];
    TTerrain second(GroundBase->OwnerSet());
    second.Settings.PointNaming = false;
    second.CurrentLayer = second.NewLayer();
    // The points must be made in the order of UniqueVertex, because the triangles refer to them by
    // these numbers.
    for (const TPoint3f& v : UniqueVertex) {
        TTerrainPoint& p = second.NewPoint();
        p.SetX(second, v.X);
        p.SetY(second, v.Y);
        p.SetZ(second, v.Z);
    }
    for (const TDxf3DFace& f : Dxf3DFace)
        second.NewTriangle().Points = f.Point;
    // The merge rules are set on the receiving terrain before the call. Faces and breaklines use
    // different rules for Z, so each step sets its own.
    GroundBase->MergePointName = TTerrainMergePointName::mnKeep;
    GroundBase->MergePointZ = TTerrainMergePointZ::mzReplaceOnZeroOrSelect;
    GroundBase->MergeWith(second);
}

void TDXFin::PostProcess4()
{
    if (!GroundBase)
        return;
    size_t total = 0;
    for (const auto& b : DxfBreakline)
        total += b->Point.size();
    if (total == 0)
        return;
    // Thins each line before its vertices are numbered. MinPointAngle serves here as a limit on
    // the distance from PointLineDistance, in the units of the coordinates.
    if (MinPointAngleUsed) {
        for (auto& b : DxfBreakline) {
            const std::vector<TPoint3f>& pts = b->Point;
            if (pts.size() <= 2)
                continue;
            b->FilteredPoint.clear();
            size_t a = 0, bi = 1;
            b->AddFilteredPoint(pts[0].X, pts[0].Y, pts[0].Z);
            size_t k = 2;
            // Points are compared with the line through a and bi. When one is beyond the limit,
            // the point before it is kept and the line restarts there. With (0,0), (1,0), (2,0),
            // (3,1) and a limit of 0.1, the third passes and the fourth does not, so (2,0) is kept
            // and (1,0) dropped.
            while (k < pts.size()) {
                const double d = polyra::PointLineDistance(pts[k].X, pts[k].Y, pts[a].X, pts[a].Y, pts[bi].X,
                                                           pts[bi].Y);
                if (d <= MinPointAngle || !std::isfinite(d)) {
                    ++k;
                    continue;
                }
                a = k - 1;
                bi = k;
                b->AddFilteredPoint(pts[a].X, pts[a].Y, pts[a].Z);
                ++k;
            }
            b->AddFilteredPoint(pts.back().X, pts.back().Y, pts.back().Z);
            // pts refers to b->Point, so the result is gathered apart and copied back only after
            // the last read. First and last points are always kept.
            b->Point = b->FilteredPoint;
            b->FilteredPoint.clear();
        }
    }
    // The total was counted before thinning, which never lengthens a line, so the reservation is
    // enough.
    std::vector<TPoint3f> all;
    all.reserve(total);
    for (const auto& b : DxfBreakline)
        all.insert(all.end(), b->Point.begin(), b->Point.end());
    const std::vector<int32_t> number = MergeVertices(all, UniqueVertex);
    TTerrain second(GroundBase->OwnerSet());
    second.Settings.PointNaming = false;
    second.CurrentLayer = second.NewLayer();
    for (const TPoint3f& v : UniqueVertex) {
        TTerrainPoint& p = second.NewPoint();
        p.SetX(second, v.X);
        p.SetY(second, v.Y);
        p.SetZ(second, v.Z);
    }
    // Without LoadPOB the vertices still reach the terrain as points; only the lines joining them
    // are left out.
    if (LoadPOB) {
        size_t at = 0;
        for (const auto& b : DxfBreakline) {
            if (b->Point.size() >= 2) {
                TTerrainLine& l = second.NewLine(pobBreakline);
                for (size_t k = 0; k < b->Point.size(); ++k)
                    l.NewPoint(second, number[at + k]);
            }
            // The offset moves on for lines too short to be made as well, since their points also
            // take up places in number.
            at += b->Point.size();
        }
    }
    GroundBase->MergePointName = TTerrainMergePointName::mnKeep;
    GroundBase->MergePointZ = TTerrainMergePointZ::mzKeep;
    GroundBase->MergeWith(second);
}

void TDXFin::PostProcess5()
{
    // Runs after the matching, as Assigned decides: texts used as a height or name are not drawn,
    // while all others, including those on layers of no import class, are copied to the layer that
    // owns the item.
    for (TDxfText& t : DxfText) {
        if (t.Assigned || !ImportDrawing || !t.Item)
            continue;
        auto* layer = dynamic_cast<TDrawingLayer*>(t.Item->Owner);
        if (!layer)
            continue;
        // The layer gets a new string with the properties copied over; the registered item itself
        // stays with DxfText.
        TDrawingString* s = layer->NewString();
        const TDrawingString& src = *t.Item;
        s->SetX(src.X);
        s->SetY(src.Y);
        s->SetColor(src.Color);
        s->SetSize(src.Size);
        s->SetWidth(src.Width);
        s->SetAngle(src.Angle);
        s->SetDisplacement(src.Displacement);
        s->SetAlignment(src.Alignment);
        s->SetFontName(src.FontName);
        s->SetFontStyle(src.FontStyle);
        s->SetText(src.Text);
        ++ItemsCreated;
    }
}

}  // namespace vialtro

/*
 * Cuts a polyline into dashes and keeps each one as a TThickLine of its own, with its own joins
 * and caps. The setters only mark the object as invalidated; Compose then rebuilds Lines, through
 * ContinuousSplit or AdjustedSplit when the pattern has gaps to cut. Both splits collect points in
 * SegPoints and dash limits in SegIndices, from which DashLine makes the pieces. Drawing and hit
 * testing read Lines as the last Compose left it, so Compose has to run first.
 */
#include "engine/styled_thick_line.h"

#include "engine/vectors.h"

#include <cmath>
#include <limits>

namespace polyra {

namespace {

double Distance(const vcTVector2& A, const vcTVector2& B) { return vcVector2Length(vcVector2Subtract(B, A)); }

// The point at Length along the segment from A to B of length L.
vcTVector2 Along(const vcTVector2& A, const vcTVector2& B, double Length, double L)
{
    // L must not be zero; the callers see to that.
    return vcVector2Add(A, vcVector2Scale(vcVector2Subtract(B, A), Length / L));
}

}  // namespace

// Even entries are dashes and odd ones gaps. {6, 2} gives a cycle of 8 and laSegments, {6, 0} has
// no gap and is laSolid, and {0, 4} has no dash and is laClear, as is an empty list.
TStyledThickLinePattern StyledThickLinePattern(const std::vector<double>& Lengths)
{
    TStyledThickLinePattern p;
    p.Segments = Lengths;
    p.SegmentCount = int32_t(Lengths.size());
    double dashes = 0, gaps = 0;
    for (size_t i = 0; i < Lengths.size(); ++i) {
        p.CycleLength += Lengths[i];
        (i % 2 == 0 ? dashes : gaps) += Lengths[i];
    }
    p.Axis = dashes == 0 ? laClear : gaps == 0 ? laSolid : laSegments;
    return p;
}

// The one-entry pattern has no gap, so a new object is solid until SetPattern is called.
TStyledThickLine::TStyledThickLine() : TThickLineSettings(tmSingle), FPattern(StyledThickLinePattern({1})) {}

TStyledThickLine::~TStyledThickLine() = default;

void TStyledThickLine::SetStyle(TStyledThickLineStyle Value)
{
    FStyle = Value;
    if (FPattern.Axis == laSegments)
        FInvalidated = true;
}

void TStyledThickLine::SetPattern(const TStyledThickLinePattern& Value)
{
    FPattern = Value;
    FInvalidated = true;
}

void TStyledThickLine::SetPatternOffset(double Value)
{
    FPatternOffset = Value;
    FInvalidated = true;
}

void TStyledThickLine::SetPatternScale(double Value)
{
    FPatternScale = Value;
    FInvalidated = true;
}

// Code that fills Vertices directly does not set the flag and needs a setter that does before
// Compose.
void TStyledThickLine::AddVertex(const vcTVector2& P)
{
    Vertices.push_back(P);
    FInvalidated = true;
}

// Gives the piece this object's settings but leaves it open, since a dash has two ends; Compose
// closes it again when the whole line is one piece. The reference stays valid while Lines grows,
// because the vector holds pointers.
TThickLine& TStyledThickLine::NewDashLine()
{
    auto line = std::make_unique<TThickLine>();
    line->SetWidth(FWidth);
    line->SetJoinStyle(FJoinStyle);
    line->SetCapStyle(FCapStyle);
    line->SetCapAlignment(FCapAlignment);
    line->SetArcQuality(FArcQuality);
    line->SetTextureMode(FTextureMode);
    line->SetTextureLine(FTextureLine);
    line->SetTextureJoinRound(FTextureJoinRound);
    line->SetTextureScaled(FTextureScaled);
    line->SetClosed(false);
    Lines.push_back(std::move(line));
    return *Lines.back();
}

// Last is included, hence the + 1.
void TStyledThickLine::DashLine(int32_t First, int32_t Last)
{
    TThickLine& line = NewDashLine();
    line.Vertices.assign(SegPoints.begin() + First, SegPoints.begin() + Last + 1);
}

// Runs the pattern along the whole path without restarting at corners. With {6, 2} at scale 1 on
// (0,0), (10,0), (10,10), the dashes cover 0 to 6, 8 to 14 and 16 to 20; the second bends round
// the corner as (8,0), (10,0), (10,4). With an odd number of entries dashes and gaps swap roles on
// each pass: {6, 2, 4} goes on with a gap of 6.
void TStyledThickLine::ContinuousSplit(const std::vector<vcTVector2>& V)
{
    const int32_t n = int32_t(V.size());
    const double s = FPatternScale;
    const std::vector<double>& seg = FPattern.Segments;
    const int32_t count = FPattern.SegmentCount;
    std::vector<double> d(size_t(n) + 1);
    for (int32_t k = 1; k < n; ++k)
        d[size_t(k)] = d[size_t(k - 1)] + Distance(V[size_t(k - 1)], V[size_t(k)]);
    // d[k] is the path length up to vertex k. The extra last entry is larger than any dash end, so
    // the corner loop below stops at k = n without reading past V.
    d[size_t(n)] = std::numeric_limits<double>::max();
    const double total = d[size_t(n - 1)];
    vcTVector2 a = V[0];
    double p = 0;
    int32_t h = 0, k = 1;
    while (p < total) {
        SegIndices.push_back(int32_t(SegPoints.size()));
        double m = s * seg[size_t(h)];
        h = (h + 1) % count;
        SegPoints.push_back(a);
        // Corners inside the dash become points of it, which lets the piece form a join there.
        while (d[size_t(k)] < p + m) {
            SegPoints.push_back(V[size_t(k)]);
            ++k;
        }
        // The last dash is cut at the end of the path. The loop above has then already added the
        // last vertex, so o becomes 0 and no second point follows.
        if (p + m > total)
            m = total - p;
        const double o = p + m - d[size_t(k - 1)];
        // A dash that ends on a corner just added gets no duplicate point. Otherwise the segment
        // is at least o long, so the division in Along is sound.
        if (o > 1e-4 && k < n)
            SegPoints.push_back(Along(V[size_t(k - 1)], V[size_t(k)], o, d[size_t(k)] - d[size_t(k - 1)]));
        p = p + m + s * seg[size_t(h)];
        while (k < n && p > d[size_t(k)])
            ++k;
        if (k >= n)
            break;
        h = (h + 1) % count;
        const double l = d[size_t(k)] - d[size_t(k - 1)];
        if (std::fabs(l) > 1e-10)
            a = Along(V[size_t(k - 1)], V[size_t(k)], p - d[size_t(k - 1)], l);
    }
    // A closing index, so that every dash ends just before the next entry.
    SegIndices.push_back(int32_t(SegPoints.size()));
    for (size_t j = 0; j + 1 < SegIndices.size(); ++j)
        if (SegIndices[j + 1] > SegIndices[j])
            DashLine(SegIndices[j], SegIndices[j + 1] - 1);
}

// Restarts the pattern on each segment, so that corners fall inside dashes. With {6, 2} at scale
// 1, a segment of 20 is cut at 6, 8, 14 and 16, and the last dash takes the remaining 4. A segment
// no longer than one cycle gets no cut at all.
void TStyledThickLine::AdjustedSplit(const std::vector<vcTVector2>& V)
{
    const double s = FPatternScale, cycle = s * FPattern.CycleLength;
    const std::vector<double>& seg = FPattern.Segments;
    const int32_t count = FPattern.SegmentCount;
    SegIndices.push_back(0);
    SegPoints.push_back(V[0]);
    for (size_t k = 0; k + 1 < V.size(); ++k) {
        const vcTVector2 &from = V[k], &to = V[k + 1];
        const double b = Distance(from, to);
        if (b <= 1e-10)
            continue;
        // u is the position on the segment from 0 to 1, r the length still left. The centred style
        // shortens the first dash by half: a segment of 16 with {6, 2} gets dashes 0 to 3, 5 to 11
        // and 13 to 16.
        double e = FStyle == lsAdjustedCentered ? seg[0] * 0.5 : 0, u = 0, r = b;
        int32_t i = 0;
        while (r > cycle) {
            for (const int32_t entry : {i, (i + 1) % count}) {
                const double g = s * (seg[size_t(entry)] - e);
                e = 0;
                u += g / b;
                SegIndices.push_back(int32_t(SegPoints.size()));
                SegPoints.push_back(vcVector2Add(from, vcVector2Scale(vcVector2Subtract(to, from), u)));
                r -= g;
            }
            i = (i + 2) % count;
        }
        // No index is stored for the corner, so the dash stays open and runs on to the first cut
        // of the next segment.
        SegPoints.push_back(to);
    }
    SegIndices.push_back(int32_t(SegPoints.size()) - 1);
    // The indices alternate between the start and the end of a dash; stepping by two leaves out
    // the gaps.
    for (size_t j = 0; j + 1 < SegIndices.size(); j += 2)
        DashLine(SegIndices[j], SegIndices[j + 1]);
}

void TStyledThickLine::Compose()
{
    if (!FInvalidated)
        return;
    Lines.clear();
    if (Vertices.size() < 2)
        return;
    SegIndices.clear();
    SegPoints.clear();
    // A pattern that cannot advance along the line composes to nothing.
    bool usable = FPattern.SegmentCount > 0 && FPattern.SegmentCount == int32_t(FPattern.Segments.size()) &&
                  std::isfinite(FPatternScale) && FPatternScale * FPattern.CycleLength > 0 &&
                  std::isfinite(FPatternScale * FPattern.CycleLength);
    // Each entry is checked as well as the sum, because {10, -2} would pass with a cycle of 8.
    for (const double l : FPattern.Segments)
        usable = usable && std::isfinite(l) && l >= 0;
    double length = 0;
    for (size_t k = 0; k + 1 < Vertices.size(); ++k)
        length += Distance(Vertices[k], Vertices[k + 1]);
    if (FClosed)
        length += Distance(Vertices.back(), Vertices[0]);
    // Estimates the number of pattern entries along the path: a length of 1000 with {1, 1} at
    // scale 0.001 gives 500000 cycles and 1000000 entries. Above MaxDashes the line is drawn
    // solid, which bounds time and memory.
    const bool fine = usable && length / (FPatternScale * FPattern.CycleLength) * FPattern.SegmentCount > MaxDashes;
    if (usable && (FPattern.Axis == laSolid || fine || !std::isfinite(length))) {
        TThickLine& line = NewDashLine();
        line.SetClosed(FClosed);
        line.Vertices = Vertices;
    } else if (usable) {
        std::vector<vcTVector2> v = Vertices;  // the closing segment is dashed too
        if (FClosed)
            v.push_back(Vertices[0]);
        if (FStyle == lsContinuous)
            ContinuousSplit(v);
        else
            AdjustedSplit(v);
        // The dash across the closing vertex is one piece.
        if (FClosed && Lines.size() > 1) {
            // The pieces meet when the path both starts and ends in a dash: (0,3), (0,0) and
            // (0,0), (6,0) become (0,3), (0,0), (6,0). The shared point is taken once, and the
            // first piece is erased only after its points are copied.
            TThickLine &first = *Lines.front(), &last = *Lines.back();
            const vcTVector2 &end = last.Vertices.back(), &start = first.Vertices.front();
            if (std::fabs(end.X - start.X) <= 1e-9 && std::fabs(end.Y - start.Y) <= 1e-9) {
                last.Vertices.insert(last.Vertices.end(), first.Vertices.begin() + 1, first.Vertices.end());
                Lines.erase(Lines.begin());
            }
        }
    }
    TotalVertexCount = TotalLineCount = TotalTriangleCount = 0;
    for (const auto& line : Lines) {
        line->Compose();
        TotalVertexCount += line->MeshVertexCount();
        TotalLineCount += line->LineCount();
        TotalTriangleCount += line->TriangleCount();
    }
    FInvalidated = false;
}

// Points in a gap are outside, since only the dashes are tested.
bool TStyledThickLine::ContainsPoint(const vcTVector2& P) const
{
    for (const auto& line : Lines)
        if (line->ContainsPoint(P))
            return true;
    return false;
}

void DrawStyledThickLineTriangles(const TStyledThickLine& Line)
{
    for (const auto& line : Line.Lines)
        DrawThickLineTriangles(*line);
}

void DrawStyledThickLineOutline(const TStyledThickLine& Line)
{
    for (const auto& line : Line.Lines)
        DrawThickLineOutline(*line);
}

void DrawStyledThickPolyline(double Width, bool Closed, TStyledThickLineStyle Style,
                             const TStyledThickLinePattern& Pattern, TThickLineJoinStyle JoinStyle,
                             TThickLineCapStyle CapStyle, const TListOfVector2& Points, bool Outline)
{
    const int32_t count = vcStrokedPointCount(Points, Closed);
    TStyledThickLine line;
    line.SetWidth(Width);
    line.SetClosed(Closed);
    line.SetStyle(Style);
    line.SetPattern(Pattern);
    line.SetJoinStyle(JoinStyle);
    line.SetCapStyle(CapStyle);
    // Vertices is filled directly; SetPattern above has already set the flag that makes Compose
    // run.
    line.Vertices.assign(Points.Data(), Points.Data() + count);
    line.Compose();
    DrawStyledThickLineTriangles(line);
    // The outline comes second so that the triangles do not cover it.
    if (Outline)
        DrawStyledThickLineOutline(line);
}

void DrawStyledThickSegment(double Width, TStyledThickLineStyle Style, const TStyledThickLinePattern& Pattern,
                            TThickLineCapStyle CapStyle, double X1, double Y1, double X2, double Y2, bool Outline)
{
    TListOfVector2 points;
    points.Add(X1, Y1);
    points.Add(X2, Y2);
    // Two points have no corner between them, so no join style is needed.
    DrawStyledThickPolyline(Width, false, Style, Pattern, jsNone, CapStyle, points, Outline);
}

}  // namespace polyra

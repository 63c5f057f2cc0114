/*
 * Turns parsed pattern definitions into registered pattern objects, and lays the current pattern
 * over a polygon as dots and dashes. For a hatch, vcHatchReset empties the boundary, vcHatchVertex
 * adds its points in order and vcHatchGenerate runs one THatch over the pattern's families. A
 * family is worked out in a frame where its lines are horizontal: Family cuts the rows against the
 * boundary, Span walks the dash list between two crossings, and the results are mapped back to
 * world coordinates. The boundary, the work lists and the output are shared globals, so only one
 * hatch can be built at a time.
 */
#include "engine/polygon_pattern.h"

#include "engine/current_state.h"
#include "engine/pattern_parser.h"

#include <algorithm>
#include <cmath>

namespace polyra {

std::vector<std::unique_ptr<vcTPolygonPattern>> vcPolygonPatterns;
int32_t vcPolygonPatternCount = 0;
std::vector<vcTVector2> vcHatchDots;
int32_t vcHatchDotCount = 0;
std::vector<hpTDash> vcHatchDashes;
int32_t vcHatchDashCount = 0;

namespace {

constexpr size_t Growth = 256;
constexpr double DegreesToRadians = 0.017453292519943295;

// Value must not refer to an element of List, because reserve may move the elements before the
// copy is made.
template <class T>
void Append(std::vector<T>& List, const T& Value)
{
    if (List.size() == List.capacity())
        List.reserve(List.size() + Growth);
    List.push_back(Value);
}

// The boundary in world coordinates and in the frame of one family, and the
// crossings of one row.
std::vector<vcTVector2> Boundary;
std::vector<vcTVector2> Frame;
std::vector<double> Crossings;

// a - b floor(a / b), 0 when either is within 1e-9 of 0.
double FMod(double A, double B)
{
    // Floor gives the result the sign of B: -1 by 3 gives 2, and 14 by -3 gives -1. Family needs
    // this to find its first row, Span to get a phase that is not negative.
    if (std::fabs(A) <= 1e-9 || std::fabs(B) <= 1e-9)
        return 0;
    return A - B * std::floor(A / B);
}

bool Finite(const hpTLine& L)
{
    if (!std::isfinite(L.Angle) || !std::isfinite(L.Origin.X) || !std::isfinite(L.Origin.Y) ||
        !std::isfinite(L.Delta.X) || !std::isfinite(L.Delta.Y) || !std::isfinite(L.Length))
        return false;
    return std::all_of(L.Segment.begin(), L.Segment.end(), [](double V) { return std::isfinite(V); });
}

vcTVector2 Rotate(double C, double S, double X, double Y)
{
    vcTVector2 v;
    v.X = X * C - Y * S;
    v.Y = X * S + Y * C;
    return v;
}

// The generation of one call, with its step budget.
class THatch {
public:
    // Undoes the placement (subtract O, turn by -A, divide by S), then the family's own angle and
    // origin, so that its lines lie at multiples of Delta.Y. S must not be 0. On false the lists
    // may hold points still in the family's frame, so the caller has to empty them.
    bool Family(const hpTLine& L, const vcTVector2& O, double A, double S)
    {
        const double cl = std::cos(-L.Angle), sl = std::sin(-L.Angle);
        const double ca = std::cos(-A), sa = std::sin(-A);
        const vcTVector2 o = Rotate(cl, sl, L.Origin.X, L.Origin.Y);
        const size_t n = Boundary.size();
        Frame.resize(n);
        double ymin = INFINITY, ymax = -INFINITY;
        for (size_t i = 0; i < n; ++i) {
            const vcTVector2 p = Rotate(ca, sa, Boundary[i].X - O.X, Boundary[i].Y - O.Y);
            vcTVector2 q = Rotate(cl, sl, p.X / S, p.Y / S);
            q.X -= o.X;
            q.Y -= o.Y;
            Frame[i] = q;
            ymin = std::min(ymin, q.Y);
            ymax = std::max(ymax, q.Y);
        }
        const double dy = L.Delta.Y;
        if (dy == 0 || !std::isfinite(ymin) || !std::isfinite(ymax))
            return true;
        // The walk starts on the multiple of dy at or just outside the boundary. For heights 7 to
        // 14, dy 3 starts at 6 and gives rows 6, 9 and 12; dy -3 starts at 15 and gives 15, 12 and
        // 9.
        const double y0 = dy > 0 ? ymin - FMod(ymin, dy) : ymax - FMod(ymax, dy);
        const double rows = std::floor((dy > 0 ? ymax - y0 : y0 - ymin) / std::fabs(dy)) + 1;
        if (!std::isfinite(rows))
            return true;
        // Rows are paid for before the walk, with more charged for long outlines since each row
        // tests every edge. Passing also bounds rows, which keeps the int64_t conversion below in
        // range.
        if (!Spend(rows * double(std::max<size_t>(1, n / 16))))
            return false;

        // This family's output begins here. Earlier entries are already in world coordinates and
        // must not be mapped again.
        const size_t firstDot = vcHatchDots.size(), firstDash = vcHatchDashes.size();
        // y0 / dy is the number of the row counted from the line through the origin, so with
        // Delta.X 1, dy 3 and y0 6 the dashes start shifted by 2.
        const double m0 = y0 * L.Delta.X / dy;
        for (int64_t k = 0; k <= int64_t(rows); ++k) {
            // Rows by index, so that a distance below the precision of y
            // cannot stall the walk.
            const double y = y0 + double(k) * dy, m = m0 + double(k) * L.Delta.X;
            if (dy > 0 ? !(y <= ymax) : !(y >= ymin))
                break;
            Crossings.clear();
            for (size_t i = 0; i < n; ++i) {
                const vcTVector2& p1 = Frame[i];
                const vcTVector2& p2 = Frame[i + 1 < n ? i + 1 : 0];
                // An edge covers the heights above its lower end up to and including its upper
                // end. A corner the outline passes straight through thus counts once, a top corner
                // twice and a bottom corner not at all, which keeps the crossings in pairs.
                // Horizontal edges drop out, as they would divide by 0.
                if (p1.Y == p2.Y || y > std::max(p1.Y, p2.Y) || y <= std::min(p1.Y, p2.Y))
                    continue;
                Append(Crossings, p1.X + (y - p1.Y) / (p2.Y - p1.Y) * (p2.X - p1.X));
            }
            // Equal crossings give the same spans in whatever order they come.
            std::sort(Crossings.begin(), Crossings.end());
            for (size_t k = 0; k + 1 < Crossings.size(); k += 2)
                if (!Span(L, Crossings[k], Crossings[k + 1], y, m))
                    return false;
        }
        // Back to world coordinates.
        const double cb = std::cos(L.Angle), sb = std::sin(L.Angle), cA = std::cos(A), sA = std::sin(A);
        // Reverses the mapping into the frame, last step first: add the origin, turn by the line
        // angle, scale, turn by A, add O.
        auto world = [&](vcTVector2& P) {
            const vcTVector2 r = Rotate(cb, sb, P.X + o.X, P.Y + o.Y);
            const vcTVector2 w = Rotate(cA, sA, S * r.X, S * r.Y);
            P.X = O.X + w.X;
            P.Y = O.Y + w.Y;
        };
        for (size_t i = firstDot; i < vcHatchDots.size(); ++i)
            world(vcHatchDots[i]);
        for (size_t i = firstDash; i < vcHatchDashes.size(); ++i) {
            world(vcHatchDashes[i].P1);
            world(vcHatchDashes[i].P2);
        }
        return true;
    }

private:
    bool Spend(double Steps)
    {
        // The negated comparison also refuses a value that is not a number.
        if (!(Steps <= double(vcMaxHatchSteps - Used)))
            return false;
        Used += int64_t(Steps);
        return true;
    }

    static void Dash(double X1, double X2, double Y)
    {
        hpTDash d;
        d.P1.X = X1;
        d.P1.Y = Y;
        d.P2.X = X2;
        d.P2.Y = Y;
        Append(vcHatchDashes, d);
    }

    // The dots and dashes of one span from A to B on row Y, M the row's dash shift.
    bool Span(const hpTLine& L, double A, double B, double Y, double M)
    {
        const double d = B - A;
        // The smallest of the three sizes bounds the index into both lists.
        const int32_t count = std::min<int32_t>(L.SegmentCount, int32_t(std::min(L.Segment.size(), L.SegmentEnd.size())));
        if (count <= 0 || !(L.Length > 0)) {
            if (A != B)
                Dash(A, B, Y);
            return true;
        }
        // Estimates the entries to walk: those of the periods in d, plus two rounds for partial
        // periods at the ends. A span of 6 with period 4 and 2 entries gives 8.
        const double steps = d / L.Length * count + 2 * double(count) + 1;
        if (!Spend(steps))
            return false;
        // h is how far into the period the span begins. With entries 3, -1 (ends 3, 4), M 0 and a
        // span from 7.5 to 13.5, h is 3.5, so 0.5 of the gap remains; dashes follow from 8 to 11
        // and from 12 to 13.5, the last one cut at the crossing.
        const double h = FMod(A - M, L.Length);
        int32_t i = 0;
        // The strict comparison stays on an entry that ends exactly at h, with nothing left of it,
        // so a dot that follows at the same place is still drawn.
        while (i < count && L.SegmentEnd[size_t(i)] < h)
            ++i;
        double r;
        if (i < count) {
            r = L.SegmentEnd[size_t(i)] - h;
        } else {
            // Rounding can leave h beyond the last end; the walk then begins a new period.
            i = 0;
            r = std::fabs(L.Segment[0]);
        }
        int64_t taken = 0;
        // A dot uses no length, and a tiny r may not change s at all, so the count of steps taken
        // is what guarantees an end.
        for (double s = 0; s < d && double(++taken) <= steps;) {
            r = std::min(r, d - s);
            const double e = L.Segment[size_t(i)];
            if (e == 0) {
                vcTVector2 p;
                p.X = A + s;
                p.Y = Y;
                Append(vcHatchDots, p);
            } else if (e > 0 && r != 0) {
                Dash(A + s, A + s + r, Y);
            }
            s += r;
            i = (i + 1) % count;
            r = std::fabs(L.Segment[size_t(i)]);
        }
        return true;
    }

    int64_t Used = 0;
};

}  // namespace

void vcTPolygonPattern::AddLine(double Angle, double OriginX, double OriginY, double DeltaX, double DeltaY,
                                std::span<const double> Segments)
{
    hpTLine line;
    line.Angle = Angle;
    line.Origin.X = OriginX;
    line.Origin.Y = OriginY;
    line.Delta.X = DeltaX;
    line.Delta.Y = DeltaY;
    line.Segment.assign(Segments.begin(), Segments.end());
    line.SegmentEnd.resize(Segments.size());
    // SegmentEnd receives the running sum: entries 3, -1 give ends 3, 4 and a period of 4.
    for (size_t i = 0; i < Segments.size(); ++i) {
        line.Length += std::fabs(Segments[i]);
        line.SegmentEnd[i] = line.Length;
    }
    line.SegmentCount = int32_t(Segments.size());
    Append(Line, line);
    LineCount = int32_t(Line.size());
}

void vcTPolygonPattern::AddLine(double Angle, double OriginX, double OriginY, double DeltaX, double DeltaY)
{
    AddLine(Angle, OriginX, OriginY, DeltaX, DeltaY, {});
}

void vcTPolygonPattern::CopyFrom(const vcTPolygonPattern& Pattern)
{
    Name = Pattern.Name;
    Description = Pattern.Description;
    // The count is fixed before anything is appended, so copying a pattern onto itself doubles its
    // families once instead of looping on.
    const int32_t count = std::min<int32_t>(Pattern.LineCount, int32_t(Pattern.Line.size()));
    for (int32_t i = 0; i < count; ++i) {
        const hpTLine& l = Pattern.Line[size_t(i)];
        std::vector<double> segments(l.Segment.begin(),
                                     l.Segment.begin() + std::clamp<int32_t>(l.SegmentCount, 0, int32_t(l.Segment.size())));
        // AddLine recomputes the ends and the period, so they match the list as cut to
        // SegmentCount.
        AddLine(l.Angle, l.Origin.X, l.Origin.Y, l.Delta.X, l.Delta.Y, segments);
    }
}

// The returned pointer stays valid while the list grows, since only the owning pointers move; it
// ends with vcFreePolygonPatterns.
vcTPolygonPattern* vcTPolygonPattern::Register(std::unique_ptr<vcTPolygonPattern> Pattern)
{
    vcTPolygonPattern* p = Pattern.get();
    if (vcPolygonPatterns.size() == vcPolygonPatterns.capacity())
        vcPolygonPatterns.reserve(vcPolygonPatterns.size() + Growth);
    vcPolygonPatterns.push_back(std::move(Pattern));
    vcPolygonPatternCount = int32_t(vcPolygonPatterns.size());
    return p;
}

namespace {

// One pattern per parsed record, with the name and folder of the file read
// (both empty for a text from memory).
void RegisterRecords(const std::vector<patterns::hpTPattern>& parsed, int32_t count, const std::string& fileName,
                     const std::string& filePath)
{
    for (int32_t k = 0; k < count; ++k) {
        const patterns::hpTPattern& record = parsed[size_t(k)];
        auto pattern = std::make_unique<vcTPolygonPattern>();
        pattern->FileName = fileName;
        pattern->FilePath = filePath;
        pattern->Name = record.Name;
        pattern->Description = record.Description;
        for (int32_t i = 0; i < record.LineCount; ++i) {
            const patterns::hpTLine& l = record.Line[size_t(i)];
            pattern->AddLine(l.Angle * DegreesToRadians, l.OriginX, l.OriginY, l.DeltaX, l.DeltaY, l.Segment);
        }
        vcTPolygonPattern::Register(std::move(pattern));
    }
}

// Reads the parser's global result, so it has to run directly after the parse it belongs to.
void RegisterParsed()
{
    using namespace patterns;
    RegisterRecords(hpPatterns, hpPatternCount, SourceFile.Name, SourceFile.Path);
}

}  // namespace

void vcLoadPolygonPatternsFromText(const std::string& Text)
{
    patterns::hpParsePatternText(Text);
    RegisterParsed();
}

void vcLoadPolygonPatternsFromFile(const std::string& FileName)
{
    patterns::hpParsePatternFile(FileName);
    RegisterParsed();
}

std::vector<patterns::hpTPatternFileError> vcLoadPolygonPatternsFromFolder(const std::string& Folder)
{
    patterns::hpTPatternFolder folder = patterns::hpParsePatternFolder(Folder);
    for (const patterns::hpTPatternFile& file : folder.Files) {
        const size_t slash = file.FileName.find_last_of('/');
        // The path keeps its slash: "a/b.pat" splits into "a/" and "b.pat".
        const std::string path = slash == std::string::npos ? std::string() : file.FileName.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? file.FileName : file.FileName.substr(slash + 1);
        RegisterRecords(file.Patterns, int32_t(file.Patterns.size()), name, path);
    }
    return std::move(folder.Errors);
}

void vcFreePolygonPatterns()
{
    vcPolygonPatterns.clear();
    vcPolygonPatternCount = 0;
}

void vcHatchReset() { Boundary.clear(); }

// The last point joins the first by itself. Repeating the first point does no harm, as the extra
// edge has no height and is skipped.
void vcHatchVertex(double X, double Y)
{
    vcTVector2 p;
    p.X = X;
    p.Y = Y;
    Append(Boundary, p);
}

bool vcHatchGenerate()
{
    vcHatchDots.clear();
    vcHatchDashes.clear();
    vcHatchDotCount = 0;
    vcHatchDashCount = 0;
    const vcTPolygonPattern* pattern = vcCurrentState.PolygonPattern;
    if (!pattern || Boundary.empty())
        return true;
    const vcTVector2 o = vcCurrentState.PolygonPatternOffset;
    const double a = vcCurrentState.PolygonPatternAngle, s = vcCurrentState.PolygonPatternScale;
    bool dense = s == 0;
    // One budget serves all families, so many moderately fine ones can together be too dense.
    THatch hatch;
    const int32_t count = std::min<int32_t>(pattern->LineCount, int32_t(pattern->Line.size()));
    // A placement that is not finite yields an empty hatch and true, not a dense one.
    if (std::isfinite(s) && std::isfinite(a) && std::isfinite(o.X) && std::isfinite(o.Y))
        for (int32_t i = 0; i < count && !dense; ++i)
            if (Finite(pattern->Line[size_t(i)]))
                dense = !hatch.Family(pattern->Line[size_t(i)], o, a, s);
    // Drops the finished families as well, so a dense hatch never leaves partial output.
    if (dense) {
        vcHatchDots.clear();
        vcHatchDashes.clear();
    }
    vcHatchDotCount = int32_t(vcHatchDots.size());
    vcHatchDashCount = int32_t(vcHatchDashes.size());
    return !dense;
}

}  // namespace polyra

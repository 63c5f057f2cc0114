// The loops of an ordinate line (the mass-haul diagram of a road): every
// horizontal chord that cuts the line off closes a hill above it or a
// valley below it, within which cut and fill balance. The loops become
// perimeters arranged in a containment tree; the distribution chords pass
// through the peaks, and the free-haul chords of a given length lie inside
// the loops.
#include "geometry/line.h"

#include "geometry/line_segment_levels.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace vialtro {

namespace {

constexpr int32_t BisectionSteps = 100;
constexpr double SampleOffset = 0.00015;

// The path from A to T along the line's points and its chords, taking a
// point's chord before its successor: a depth-first search with
// backtracking, kept on a stack of its own (its depth grows with the
// points along a loop). A point from which T cannot be reached is
// remembered, so that no point is searched twice. The path runs from A to
// T; false when T cannot be reached.
class TTracer {
public:
    explicit TTracer(int32_t points) : FDead(static_cast<size_t>(points), 0), FOnPath(static_cast<size_t>(points), 0)
    {
    }

    // A link met that leads back onto the path (a ring of links): the
    // trace abandons that way, and the line is reported.
    bool MetRing() const { return FMetRing; }

    bool Trace(TLinePoint* A, TLinePoint* T, std::vector<TLinePoint*>& path)
    {
        path.clear();
        ++FTrace;
        if (!A || !T)
            return false;
        struct TFrame {
            TLinePoint* Point;
            int Stage;  // 0 entering, 1 its chord tried, 2 both ways tried
        };
        std::vector<TFrame> stack{{A, 0}};
        while (!stack.empty()) {
            TFrame& f = stack.back();
            TLinePoint* p = f.Point;
            if (f.Stage == 0) {
                if (!p || CompareReal1e4(p->X, T->X) == 1 || Dead(p) || !Known(p)) {
                    stack.pop_back();
                    continue;
                }
                if (FOnPath[static_cast<size_t>(p->Index)] == FTrace) {
                    FMetRing = true;
                    stack.pop_back();
                    continue;
                }
                FOnPath[static_cast<size_t>(p->Index)] = FTrace;
                if (p == T) {
                    for (const TFrame& g : stack)
                        path.push_back(g.Point);
                    return true;
                }
                f.Stage = 1;
                stack.push_back({p->Corresponding, 0});
            } else if (f.Stage == 1) {
                f.Stage = 2;
                stack.push_back({p->Next(), 0});
            } else {
                FDead[static_cast<size_t>(p->Index)] = FTrace;
                FOnPath[static_cast<size_t>(p->Index)] = 0;
                stack.pop_back();
            }
        }
        return false;
    }

private:
    bool Known(const TLinePoint* p) const { return p->Index >= 0 && static_cast<size_t>(p->Index) < FDead.size(); }
    bool Dead(const TLinePoint* p) const { return Known(p) && FDead[static_cast<size_t>(p->Index)] == FTrace; }
    std::vector<int32_t> FDead;    // the trace in which a point was found to lead nowhere
    std::vector<int32_t> FOnPath;  // the trace on whose current path a point lies
    int32_t FTrace = 0;
    bool FMetRing = false;
};

std::unique_ptr<TLine> Chord(double x1, double x2, double y)
{
    auto chord = std::make_unique<TLine>();
    chord->Add(x1, y);
    chord->Add(x2, y);
    return chord;
}

bool LevelTest(const TLine& line, double a, double b, double c, bool below)
{
    auto onSide = [&](double y) {
        const int r = CompareReal1e4(y, c);
        return r == 0 || r == (below ? 2 : 1);
    };
    if (CompareReal1e4(a, b) == 0) {
        double y;
        int32_t nBefore, nAfter, nClosest;
        if (!line.AcquireX(a, y, nBefore, nAfter, nClosest))
            return false;
        const TLinePoint* p = line.getpoint(nClosest);
        if (CompareReal1e4(p->X, a) != 0)
            return onSide(y);
        return p->EndOfProperty != nullptr || onSide(p->Y);
    }
    TLine part(line, a, b);
    part.MixWithInterceptionsAtY(c, -LineInfinity, LineInfinity);
    const int32_t n = part.Count();
    if (n == 0)
        return false;
    // A sample to the right must fall on the part; one to the left counts
    // only when it does.
    auto right = [&](double x) {
        double y;
        return part.YAtX(x, y) >= 0 && onSide(y);
    };
    auto left = [&](double x) {
        double y;
        return part.YAtX(x, y) < 0 || onSide(y);
    };
    const TLinePoint* first = part.getpoint(0);
    const TLinePoint* last = part.getpoint(n - 1);
    if (!right(first->X + SampleOffset) || !left(last->X - SampleOffset))
        return false;
    const int32_t from = first->EndOfProperty ? first->EndOfProperty->Index + 1 : 1;
    const int32_t to = last->BelongsTo ? last->BelongsTo->Index - 1 : n - 2;
    for (int32_t i = from; i <= to; ++i) {
        const TLinePoint* p = part.getpoint(i);
        if (!right(p->X + SampleOffset) || !left(p->X - SampleOffset))
            return false;
    }
    return true;
}

// Whether perimeter L contains perimeter A: L's x range covers A's, and A
// hangs below L (both valleys) or sits on it (A a hill).
bool Contains(const TLine& L, const TLine& A)
{
    if (CompareReal1e4(L.fMinX, A.fMinX) == 1 || CompareReal1e4(A.fMaxX, L.fMaxX) == 1)
        return false;
    if (L.fArea() > 0 && A.fArea() > 0 && CompareReal1e4(A.fMaxY, L.fMinY) == 0)
        return true;
    return A.fArea() < 0 && CompareReal1e4(A.fMinY, L.fMaxY) == 0;
}

// The two leftmost crossings of the level with the perimeter, apart by
// the tolerance at least, as the line of all its crossings would hold them;
// false when there are fewer than two. Without that line: the bisection
// asks for a hundred levels, and building each line cost an allocation
// per crossing.
bool LeftmostCrossings(const TLine& perimeter, double level, std::vector<double>& xs, double& x0, double& x1)
{
    xs.clear();
    double x = 0;
    for (int32_t i = 0; i + 1 < perimeter.Count(); ++i) {
        const TLinePoint* p = perimeter.getpoint(i);
        const TLinePoint* q = perimeter.getpoint(i + 1);
        if (LevelCrossingOfSegment(p->X, p->Y, q->X, q->Y, level, x))
            xs.push_back(x);
    }
    if (xs.size() < 2)
        return false;
    const auto first = std::min_element(xs.begin(), xs.end());
    x0 = *first;
    bool found = false;
    for (double v : xs)
        if (CompareReal1e4(v, x0) != 0 && v > x0 && (!found || v < x1)) {
            x1 = v;
            found = true;
        }
    return found;
}

// The chord of length Lf between the levels topY and bottomY of a
// perimeter, by bisection of the level.
std::unique_ptr<TLine> BisectChord(const TLine& perimeter, double Lf, double topY, double bottomY, bool topWider)
{
    std::vector<double> xs;
    double x0 = 0, x1 = 0, level = 0;
    bool found = false;
    for (int32_t step = 0; step < BisectionSteps; ++step) {
        level = (topY + bottomY) / 2;
        found = LeftmostCrossings(perimeter, level, xs, x0, x1);
        const double length = found ? x1 - x0 : 0;
        if (CompareReal1e4(length, Lf) == 0)
            break;
        if ((length < Lf) != topWider)
            topY = level;
        else
            bottomY = level;
    }
    if (!found)
        return nullptr;
    return Chord(x0, x1, level);
}

// The chord of length Lf in a perimeter, or the perimeters that take its
// place (its children), appended to next.
void PlaceChord(const TLine& perimeter, double Lf, TLineList& chords, std::vector<const TLine*>& next)
{
    double tx1 = 0, tx2 = 0, ty = 0, bx1 = 0, bx2 = 0, by = 0;
    const bool sides = perimeter.FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by);
    const double area = perimeter.fArea();
    if (area == 0)
        return;
    // The side of the chord (the top of a valley, the bottom of a hill) and
    // the opposite side, the peak.
    const bool valley = area > 0;
    const double chordWidth = valley ? tx2 - tx1 : bx2 - bx1;
    if (Lf >= chordWidth || CompareReal1e4(Lf, chordWidth) == 0) {
        chords.Add(valley ? Chord(tx1, tx2, ty) : Chord(bx1, bx2, by));
        return;
    }
    if (!sides)
        return;
    const double peakWidth = valley ? bx2 - bx1 : tx2 - tx1;
    switch (CompareReal1e4(Lf, peakWidth)) {
    case 2:
        for (int32_t i = perimeter.ChildLines.Count() - 1; i >= 0; --i)
            next.push_back(perimeter.ChildLines.getline(i));
        break;
    case 1:
        if (auto chord = BisectChord(perimeter, Lf, ty, by, tx2 - tx1 > bx2 - bx1))
            chords.Add(std::move(chord));
        break;
    default: break;
    }
}

}  // namespace

bool TLine::FindTopBottomWidth(double& TopX1, double& TopX2, double& TopY, double& BottomX1, double& BottomX2,
                               double& BottomY) const
{
    const double area = fArea();
    if (Count() == 0 || area == 0)
        return false;
    const TLinePoint* first = getpoint(0);
    const TLinePoint* last = getpoint(Count() - 1);
    const bool valley = area > 0;
    // The lowest peak of a valley, the highest of a hill; a later point
    // replaces the best only when beyond it by more than 1e-4.
    const TLinePoint* best = nullptr;
    for (const auto& p : FPoints)
        if (p->PeakStart() && (!best || CompareReal1e4(p->Y, best->Y) == (valley ? 2 : 1)))
            best = p;
    double& chordX1 = valley ? TopX1 : BottomX1;
    double& chordX2 = valley ? TopX2 : BottomX2;
    double& chordY = valley ? TopY : BottomY;
    chordX1 = first->X;
    chordX2 = last->X;
    chordY = first->Y;
    if (!best)
        return false;
    (valley ? BottomX1 : TopX1) = best->PeakStart()->X;
    (valley ? BottomX2 : TopX2) = best->PeakEnd()->X;
    (valley ? BottomY : TopY) = best->Y;
    return true;
}

int32_t TLine::MixWithInterceptionsAtYofPeaks()
{
    // The peaks are taken once, before any crossing goes in: a crossing
    // lies on a segment and makes no peak (reading the marks after each
    // insertion recomputed them every time).
    std::vector<std::pair<TLinePoint*, TLinePoint*>> peaks;
    for (int32_t i = 0; i < Count(); ++i) {
        TLinePoint* P = FPoints[static_cast<size_t>(i)];
        if (!P->PeakStart())
            continue;
        TLinePoint* end = P->PeakEnd();
        if (!end || end->Index < P->Index)
            end = P;
        peaks.emplace_back(P, end);
        i = end->Index;
    }
    // Every crossing is found on the line as it stands (the crossings
    // already found lie on its segments and change no level), by the tree
    // of segment levels.
    const int32_t n = Count();
    std::vector<const TLinePoint*> points;
    points.reserve(FPoints.size());
    for (const auto& p : FPoints)
        points.push_back(p);
    const detail::TSegmentLevels levels(points.size(), [&](size_t j) { return points[j]->Y; });
    // The first segment from `from` towards `to` that crosses the level, as
    // the segment walk of the line would find it; its crossing in xc (x,
    // the point's abscissa, clamps a level segment).
    const auto find = [&](size_t from, size_t to, bool forward, double level, double x, double& xc) {
        return levels.First(from, to, forward, level, [&](size_t j) {
            double cx = x;
            if (!LevelCrossingOfSegment(points[j]->X, points[j]->Y, points[j + 1]->X, points[j + 1]->Y, level, cx))
                return false;
            xc = cx;
            return true;
        });
    };
    struct TCrossing {
        double X, Y;
        TLinePoint* From;  // the peak's point the chord starts at
        bool Back;
        TLinePoint* Point = nullptr;
    };
    std::vector<TCrossing> crossings;
    for (auto [P, E] : peaks) {
        double xc = 0;
        // Backwards from the peak's first point over the segments (j - 1, j)
        // for j from its predecessor down to 1, forwards from its last point
        // over (j, j + 1) from its successor on: the peak's own segments are
        // never its crossing.
        if (P->Index > 1 && find(static_cast<size_t>(P->Index - 2), 0, false, P->Y, P->X, xc))
            crossings.push_back({xc, P->Y, P, true});
        if (E->Index < n - 2 && find(static_cast<size_t>(E->Index + 1), static_cast<size_t>(n - 2), true, E->Y, E->X, xc))
            crossings.push_back({xc, E->Y, E, false});
    }
    std::vector<std::pair<double, double>> at;
    at.reserve(crossings.size());
    for (const TCrossing& c : crossings)
        at.emplace_back(c.X, c.Y);
    const std::vector<TLinePoint*> made = AddPoints(at);
    for (size_t i = 0; i < crossings.size(); ++i)
        crossings[i].Point = made[i];
    // The chords in the order of the peaks; a point is never linked to
    // itself nor against the direction.
    int32_t added = 0;
    for (const TCrossing& c : crossings) {
        if (!c.Point || (c.Back ? c.Point->Index >= c.From->Index : c.Point->Index <= c.From->Index))
            continue;
        if (c.Back)
            c.Point->Corresponding = c.From;
        else
            c.From->Corresponding = c.Point;
        ++added;
    }
    return added;
}

std::unique_ptr<TLineList> TLine::FindAllPerimeters() const
{
    auto result = std::make_unique<TLineList>();
    TLine copy(*this, -1, -1);
    copy.FindPeaks();
    copy.MixWithInterceptionsAtYofPeaks();
    copy.Add(0, dirFront);
    copy.Add(copy.Count() - 1, dirBack);
    std::vector<TLinePoint*> points;
    for (const auto& p : copy.FPoints)
        points.push_back(p);
    TTracer tracer(copy.Count());
    std::vector<TLinePoint*> path;
    for (TLinePoint* P : points) {
        if (!P->Corresponding || !tracer.Trace(P->Next(), P->Corresponding, path))
            continue;
        auto perimeter = std::make_unique<TLine>();
        perimeter->Add(P->X, P->Y);
        for (const TLinePoint* q : path)
            perimeter->Add(q->X, q->Y);
        result->Add(std::move(perimeter));
    }
    if (tracer.MetRing())
        throw ELineError("The perimeters of the line cannot be traced: its chords form a ring");
    result->OrganizeTree();
    return result;
}

void TLineList::DecomposeTree()
{
    for (TLine* line : FLines) {
        line->ChildLines.Clear();
        line->Parent = nullptr;
    }
}

namespace {

// Levels in cells of 1e-4: two levels within the tolerance fall in the
// same cell or in neighbouring ones. Levels too large for the cells share
// one cell, the exact test deciding.
constexpr int64_t HugeLevelCell = std::numeric_limits<int64_t>::min();

int64_t LevelCell(double y)
{
    if (!(std::fabs(y) < 1e14))
        return HugeLevelCell;
    return static_cast<int64_t>(std::floor(y * 1e4));
}

// The lines of a list by the cell of one of their levels, each cell's
// lines in list order.
class TLevelIndex {
public:
    void Add(double level, int32_t index) { FEntries.push_back({LevelCell(level), index}); }
    void Sort() { std::sort(FEntries.begin(), FEntries.end()); }

    // The first line in list order, other than A, among those whose level
    // lies in the cells near A's level, that contains A; -1 when none.
    template <class TAccept>
    int32_t FirstNear(double level, int32_t self, TAccept accept) const
    {
        const int64_t cell = LevelCell(level);
        int32_t best = -1;
        auto scan = [&](int64_t c) {
            auto it = std::lower_bound(FEntries.begin(), FEntries.end(), TEntry{c, std::numeric_limits<int32_t>::min()});
            for (; it != FEntries.end() && it->Cell == c; ++it) {
                if (best >= 0 && it->Index >= best)
                    return;
                if (it->Index != self && accept(it->Index)) {
                    best = it->Index;
                    return;
                }
            }
        };
        if (cell == HugeLevelCell) {
            scan(cell);
        } else {
            scan(cell - 1);
            scan(cell);
            scan(cell + 1);
        }
        return best;
    }

private:
    struct TEntry {
        int64_t Cell;
        int32_t Index;
        bool operator<(const TEntry& o) const { return Cell != o.Cell ? Cell < o.Cell : Index < o.Index; }
    };
    std::vector<TEntry> FEntries;
};

}  // namespace

void TLineList::OrganizeTree()
{
    DecomposeTree();
    // A perimeter's parent is the first one of the list that contains it.
    // Containment asks for matching levels (a valley hangs from the lowest
    // level of a valley, a hill sits on the highest level of any
    // perimeter), so only the perimeters at a level near A's are tried,
    // found by their cells, instead of the whole list for every perimeter.
    TLevelIndex valleysByLowest, allByHighest;
    for (int32_t i = 0; i < Count(); ++i) {
        const TLine* L = FLines[static_cast<size_t>(i)];
        if (L->fArea() > 0)
            valleysByLowest.Add(L->fMinY, i);
        allByHighest.Add(L->fMaxY, i);
    }
    valleysByLowest.Sort();
    allByHighest.Sort();
    for (int32_t a = 0; a < Count(); ++a) {
        TLine* A = FLines[static_cast<size_t>(a)];
        const double area = A->fArea();
        auto accept = [&](int32_t l) { return Contains(*FLines[static_cast<size_t>(l)], *A); };
        int32_t parent = -1;
        if (area > 0)
            parent = valleysByLowest.FirstNear(A->fMaxY, a, accept);
        else if (area < 0)
            parent = allByHighest.FirstNear(A->fMinY, a, accept);
        if (parent >= 0) {
            TLine* L = FLines[static_cast<size_t>(parent)];
            A->Parent = L;
            L->ChildLines.Add(A);
        }
    }
}

namespace {

// For every point i, the nearest point before it (after it, with forward)
// that lies at or above lo(i) when above is set, at or below hi(i) else;
// -1 when none. A stack of the points no nearer point has passed, searched
// by bisection: n log n in all.
std::vector<int32_t> NearestReaching(const std::vector<double>& y, double margin, bool above, bool forward)
{
    const int32_t n = static_cast<int32_t>(y.size());
    std::vector<int32_t> result(static_cast<size_t>(n), -1), stack;
    const auto beyond = [&](double a, double b) { return above ? a >= b : a <= b; };
    for (int32_t k = 0; k < n; ++k) {
        const int32_t i = forward ? n - 1 - k : k;
        const double level = y[static_cast<size_t>(i)] + (above ? -margin : margin);
        // The stack holds strictly falling values (rising, for below) from
        // bottom to top: the nearest reaching point is the topmost that does.
        size_t lo = 0, hi = stack.size();
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (beyond(y[static_cast<size_t>(stack[mid])], level))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo > 0)
            result[static_cast<size_t>(i)] = stack[lo - 1];
        while (!stack.empty() && beyond(y[static_cast<size_t>(i)], y[static_cast<size_t>(stack.back())]))
            stack.pop_back();
        stack.push_back(i);
    }
    return result;
}

}  // namespace

std::unique_ptr<TLineList> TLine::FindHelpDistrLines() const
{
    // The crossings at a peak's level are searched only over the segments
    // around it up to the nearest ones that can reach the level: a segment
    // wholly more than twice the tolerance above or below it has none. The
    // window grows until the crossings found on both sides of the peak lie
    // inside it, so the chords are those of a search over the whole line.
    auto result = std::make_unique<TLineList>();
    const int32_t n = Count();
    std::vector<double> ys(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        ys[static_cast<size_t>(i)] = FPoints[static_cast<size_t>(i)]->Y;
    constexpr double Margin = 2 * 1e-4 * (1 + 1e-9);
    const std::vector<int32_t> upBefore = NearestReaching(ys, Margin, true, false);
    const std::vector<int32_t> downBefore = NearestReaching(ys, Margin, false, false);
    const std::vector<int32_t> upAfter = NearestReaching(ys, Margin, true, true);
    const std::vector<int32_t> downAfter = NearestReaching(ys, Margin, false, true);
    const auto X = [this](int32_t i) { return FPoints[static_cast<size_t>(i)]->X; };
    for (int32_t ip = 0; ip < n; ++ip) {
        const TLinePoint* P = FPoints[static_cast<size_t>(ip)];
        if (!P->PeakStart())
            continue;
        const double level = P->Y;
        // The nearest point on the far side of the level (or near it) on
        // each side: the points between lie wholly beyond it.
        const auto reaching = [&](int32_t next, const std::vector<int32_t>& up, const std::vector<int32_t>& down) {
            const double v = ys[static_cast<size_t>(next)];
            if (std::fabs(v - level) <= Margin)
                return next;
            return v < level ? up[static_cast<size_t>(ip)] : down[static_cast<size_t>(ip)];
        };
        const int32_t jb = ip > 0 ? reaching(ip - 1, upBefore, downBefore) : -1;
        const int32_t ja = ip + 1 < n ? reaching(ip + 1, upAfter, downAfter) : -1;
        // No point before (after) reaches the level: the only crossing on
        // that side is the peak's own, and there is no chord.
        if (jb < 0 || ja < 0)
            continue;
        int32_t first = std::max(jb - 1, 0), last = std::min(ja + 1, n - 1);
        for (;;) {
            int32_t start = 0;
            const std::unique_ptr<TLine> crossings = IntersectionsOfSegments(level, first, last, start);
            double y;
            int32_t nBefore = -1, nAfter = -1, nClosest = -1;
            crossings->AcquireX(P->X, y, nBefore, nAfter, nClosest);
            const bool whole = start == 0 && last >= n - 1;
            const bool beforeInside = start == 0 || (nBefore >= 0 && crossings->getpoint(nBefore)->X > X(start) + 1e-4);
            const bool afterInside = last >= n - 1 || (nAfter >= 0 && crossings->getpoint(nAfter)->X < X(last) - 1e-4);
            if (whole || (beforeInside && afterInside)) {
                if (nBefore >= 0 && nAfter >= 0)
                    result->Add(Chord(crossings->getpoint(nBefore)->X, crossings->getpoint(nAfter)->X, level));
                break;
            }
            if (!beforeInside)
                first = std::max(0, start - std::max(ip - start, 2));
            if (!afterInside)
                last = std::min(n - 1, last + std::max(last - ip, 2));
        }
    }
    return result;
}

std::unique_ptr<TLineList> TLine::FindFreeDistances(double Lf) const
{
    return FreeDistancesIn(*FindAllPerimeters(), Lf);
}

std::unique_ptr<TLineList> TLine::FreeDistancesIn(const TLineList& perimeters, double Lf)
{
    auto chords = std::make_unique<TLineList>();
    // The roots first, each perimeter's children in place of it where the
    // chord does not fit, in the order of a depth-first walk.
    std::vector<const TLine*> pending;
    for (int32_t i = perimeters.Count() - 1; i >= 0; --i)
        if (!perimeters.getline(i)->Parent)
            pending.push_back(perimeters.getline(i));
    while (!pending.empty()) {
        const TLine* p = pending.back();
        pending.pop_back();
        PlaceChord(*p, Lf, *chords, pending);
    }
    return chords;
}

bool TLine::OnOppositeSidesOfLevel(const TLine& other, double a, double b, double c) const
{
    return (LineAtOrBelowLevel(*this, a, b, c) && LineAtOrAboveLevel(other, a, b, c)) ||
           (LineAtOrBelowLevel(other, a, b, c) && LineAtOrAboveLevel(*this, a, b, c));
}

bool LineAtOrBelowLevel(const TLine& line, double a, double b, double c) { return LevelTest(line, a, b, c, true); }

bool LineAtOrAboveLevel(const TLine& line, double a, double b, double c) { return LevelTest(line, a, b, c, false); }

bool PerimeterSidesSeparate(const TLine& perimeter, double a, double b, double c)
{
    double tx1, tx2, ty, bx1, bx2, by;
    if (!perimeter.FindTopBottomWidth(tx1, tx2, ty, bx1, bx2, by))
        return false;
    return perimeter.OnOppositeSidesOfLevel(*Chord(tx1, tx2, ty), a, b, c) ||
           perimeter.OnOppositeSidesOfLevel(*Chord(bx1, bx2, by), a, b, c);
}

}  // namespace vialtro

// The geometry of a section curve: limits, heights and offsets, the
// crossings with another curve, extension and cutting back, orientation and
// the plane transforms.
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/sec_messages.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"
#include "sections/tomes.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vialtro {

// ---- names and family rules ----

const TErgasies& TCurve::Catalogue() const
{
    // The owner is asked through the host interface. With no owner, another kind of owner or a
    // host without a catalogue, the built-in one answers, so the reference is valid even for
    // scratch curves.
    const auto* host = dynamic_cast<const TCurveHost*>(Owner);
    const TErgasies* c = host != nullptr ? host->CurveCatalogue() : nullptr;
    return c != nullptr ? *c : BuiltInErgasies();
}

std::string TCurve::GetName() const { return Catalogue().Ergasia(_eCode).Name; }
std::string TCurve::GetNameId() const { return std::to_string(id) + "." + GetName(); }
// The join and trim rules are looked up by family code, while the name goes by work code.
int32_t TCurve::GetJoinWay() const { return Catalogue().Family(fCode).TargetJoinWay; }
int32_t TCurve::GetTrimSide() const { return Catalogue().Family(fCode).TSSide; }
int32_t TCurve::GetFirstTOrder() const { return Catalogue().Family(fCode).FTSOrder; }
int32_t TCurve::GetLastTOrder() const { return Catalogue().Family(fCode).LTSOrder; }
int32_t TCurve::GetFirstTDepth() const { return Catalogue().Family(fCode).FTScope; }
int32_t TCurve::GetLastTDepth() const { return Catalogue().Family(fCode).LTScope; }

void TCurve::AddMsg(int32_t kind, const std::string& text, int32_t item) const
{
    auto* host = dynamic_cast<TCurveHost*>(Owner);
    // Without a host or an error list the message is dropped, so methods such as Offset can report
    // from a curve that stands alone.
    TSecErrorList* errors = host != nullptr ? host->CurveErrors() : nullptr;
    if (errors != nullptr)
        errors->AddMsg(static_cast<SecMsgKind>(kind), host->CurveMsgOwner(), text, this, item);
}

// ---- limits and simple queries ----

void TCurve::ReCalcLimits()
{
    ClearLimits();
    ForEachLimitCorner(PList, [this](double x, double y) { ExpandLimits(x, y); });
    SetLimitsInvalidated(false);
}

bool TCurve::isClosed() const
{
    // An empty curve is not closed, while a single point, being its own first and last, is.
    return Count() > 0 && SamePoint(PList.First()->X(), PList.First()->Y(), PList.Last()->X(), PList.Last()->Y());
}

void TCurve::FindLength()
{
    const TSecPoint* q = nullptr;
    for (TSecPoint* p : PList) {
        // A running length from point to point: (0,0), (3,4), (3,10) get 0, 5 and 11.
        p->DistF = q == nullptr ? 0 : q->DistF + DistanceXY(q->X(), q->Y(), p->X(), p->Y());
        q = p;
    }
}

void TCurve::SortByX()
{
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (int32_t i = 0; i + 1 < Count(); ++i)
            if (GetX(i + 1) < GetX(i) - SectionTolerance) {
                // Only neighbours out of order by more than the tolerance change places, so the
                // points of a vertical face keep their order along the line, which PrintCoords
                // relies on.
                PList.Exchange(i, i + 1);
                exchanged = true;
            }
    }
    SetLimitsInvalidated(true);
}

void TCurve::ReversePointOrder()
{
    for (int32_t i = 0, j = Count() - 1; i < j; ++i, --j)
        PList.Exchange(i, j);
    // The cached limits are marked stale after any change of the list, and the next reader works
    // them out again.
    SetLimitsInvalidated(true);
}

namespace {

// For these families MakeClockWise judges even an open curve by its own points alone;
// MakeAntiClockWise makes no such exception.
bool OrientationExempt(int32_t fCode) { return fCode == 5 || fCode == 8 || fCode == 12 || fCode == 14; }

// The orientation of the curve closed from below: a point under the last
// and one under the first, 10 below the lowest point.
double OrientationClosedBelow(const TCurve& c)
{
    TSecPoint below0, belowN;
    below0.SetX(c.GetX(0));
    below0.SetY(c.minY() - 10);
    belowN.SetX(c.GetX(c.Count() - 1));
    belowN.SetY(c.minY() - 10);
    // The list is made not to own its points: two of them live on the stack and the others belong
    // to the curve. The caller must have fresh limits, since minY places the two lower points.
    TSecPointList ring(false);
    ring.Add(&below0);
    for (TSecPoint* p : c.PList)
        ring.Add(p);
    ring.Add(&belowN);
    return Orientation(ring);
}

}  // namespace

void TCurve::MakeClockWise()
{
    if (Count() == 0)
        return;
    // The limits are needed at once for the closing points below the curve.
    ReCalcLimits();
    const double o = !isClosed() && !OrientationExempt(fCode) ? OrientationClosedBelow(*this) : Orientation(PList);
    // A positive orientation is anticlockwise. An open line from (10,0) to (0,0), closed 10 below,
    // runs anticlockwise and is reversed, so an ordinary open line ends up going from left to
    // right.
    if (o > 0)
        ReversePointOrder();
}

// The mirror of MakeClockWise: an ordinary open line ends up going from right to left.
void TCurve::MakeAntiClockWise()
{
    if (Count() == 0)
        return;
    ReCalcLimits();
    const double o = !isClosed() ? OrientationClosedBelow(*this) : Orientation(PList);
    if (o < 0)
        ReversePointOrder();
}

void TCurve::SetPointsSide(double xAxis)
{
    // An exact comparison: a point off the axis by a rounding error already counts as left or
    // right. FixPointsSide counts such a point as centre.
    for (TSecPoint* p : PList)
        p->Side = p->X() < xAxis ? sdLeft : (p->X() > xAxis ? sdRight : sdCentre);
}

void TCurve::FixPointsSide(double xAxis)
{
    for (TSecPoint* p : PList)
        p->Side = p->X() < xAxis - SectionTolerance ? sdLeft : (p->X() > xAxis + SectionTolerance ? sdRight : sdCentre);
}

// ---- heights ----

bool TCurve::YatX(double ax, double& aY, int32_t& index, int32_t Start) const
{
    aY = SecPointUnset;
    index = -1;
    // Written as a negated range test so that a NaN is refused too. It reads the cached limits,
    // and on refusal aY stays unset and index -1.
    if (!(ax >= minX() && ax <= maxX()))
        return false;
    const auto probe = [&](int32_t from, int32_t to) {
        double X, Y;
        bool found = false;
        int codeA = 0, codeB = 0;
        // The height comes from crossing the segment with a vertical line at ax that reaches 1e9
        // both ways.
        IntersectSegments(GetX(from), GetY(from), GetX(to), GetY(to), ax, -1e9, ax, 1e9, X, Y, found, codeA, codeB);
        if (found)
            aY = Y;
        return found;
    };
    if (Start == 1) {
        // The walk from the start gives the index of the end point of the segment found.
        for (int32_t i = 1; i < Count(); ++i)
            if (Typos(i) == spPoint && probe(i - 1, i)) {
                index = i;
                return true;
            }
    } else {
        // The walk from the end gives the lower index, where the segment begins: for the segment
        // between 2 and 3 it answers 2, while the forward walk answers 3.
        for (int32_t i = Count() - 2; i >= 0; --i)
            if (Typos(i) == spPoint && probe(i + 1, i)) {
                index = i;
                return true;
            }
    }
    return false;
}

bool TCurve::XatY(double aY, double& aX, int32_t& index, int32_t SearchSide, int32_t StartId) const
{
    aX = SecPointUnset;
    index = -1;
    if (!(aY >= minY() && aY <= maxY()))
        return false;
    const int32_t last = Count() - 1;
    const auto probe = [&](int32_t s) {
        if (Typos(s) != spPoint)
            return false;
        double X, Y;
        bool found = false;
        int codeA = 0, codeB = 0;
        IntersectSegments(GetX(s - 1), GetY(s - 1), GetX(s), GetY(s), -1e9, aY, 1e9, aY, X, Y, found, codeA, codeB);
        if (!found)
            return false;
        aX = X;
        // A crossing right at the segment's start is reported under that start point, otherwise
        // under the segment's end.
        index = codeA == 1 ? s - 1 : s;
        return true;
    };
    if (SearchSide == 2) {
        // Search side 2 goes forward from StartId, another value goes back from it. Both starts
        // are clamped, so a StartId outside the curve is harmless and a segment always has a point
        // before it.
        for (int32_t s = std::max(StartId, 1); s <= last; ++s)
            if (probe(s))
                return true;
    } else {
        for (int32_t s = std::min(StartId, last); s >= 1; --s)
            if (probe(s))
                return true;
    }
    return false;
}

// Answers 2 when A is the higher, 1 when this curve is higher or level, and -1 when a height is
// missing at the chosen X. With two crossings or more, the X is midway between the first and the
// last.
int32_t TCurve::isUpDownFrom(TCurve& A)
{
    // YatX tests against the cached limits of both curves, so they are renewed first.
    ReCalcLimits();
    A.ReCalcLimits();
    int32_t overlap = 0;
    const int32_t r = XRangeRelation(A, *this, overlap);
    TTomes tomes;
    FindTomes(A, tomes);
    const int32_t n = tomes.GetCount();
    double yS = 0, yA = 0;
    const auto heightsAt = [&](double x) {
        int32_t i = -1;
        return YatX(x, yS, i, 1) && A.YatX(x, yA, i, 1);
    };
    bool ok = true;
    if (n == 2)
        ok = heightsAt((tomes.GetTomh(0, swId)->X + tomes.GetTomh(1, swId)->X) / 2);
    else if (overlap == 0) {
        // The X ranges have nothing in common, so no X has both heights and the highest points are
        // compared instead.
        yA = A.maxY();
        yS = maxY();
    } else if (n > 2)
        ok = heightsAt((tomes.GetTomh(0, swId)->X + tomes.GetTomh(n - 1, swId)->X) / 2);
    else {
        double x;
        // With fewer than two crossings the middle of the shared X range is used: this curve over
        // 0 to 10 and A over 6 to 20 give case 1 and X = 8.
        switch (r) {
        case 1: x = (maxX() + A.minX()) / 2; break;
        case 2: x = (minX() + A.maxX()) / 2; break;
        case 3: x = (minX() + maxX()) / 2; break;
        default: x = (A.minX() + A.maxX()) / 2; break;
        }
        ok = heightsAt(x);
    }
    if (!ok)
        return -1;
    return yA > yS ? 2 : 1;
}

// ---- crossings ----

namespace {

// One segment with its ends in the curve's order and its box with sorted bounds, so the quick
// tests never go back to the point list.
struct TSegBox {
    int32_t k;  // the index of the segment's end point
    double ax, ay, bx, by;
    double x0, x1, y0, y1;
};

// The straight segments (both ends plain points) of a curve with their
// boxes, every point's DistF filled on the way (as FindLength does).
void StraightSegments(TCurve& c, bool& finite, std::vector<TSegBox>& s)
{
    s.clear();
    const int32_t n = c.Count();
    s.reserve(static_cast<size_t>(std::max(n - 1, 0)));
    TSecPoint* prev = n > 0 ? c.PList.GetItem(0) : nullptr;
    if (prev != nullptr)
        prev->DistF = 0;
    for (int32_t k = 1; k < n; ++k) {
        TSecPoint* cur = c.PList.GetItem(k);
        const double ax = prev->X(), ay = prev->Y(), bx = cur->X(), by = cur->Y();
        // The running length covers every segment, including those beside a point that is not
        // plain and that are left out of the list below.
        cur->DistF = prev->DistF + DistanceXY(ax, ay, bx, by);
        if (prev->Typos() == spPoint && cur->Typos() == spPoint) {
            // The flag is only ever cleared, so one flag set to true beforehand can gather the
            // answer for both curves.
            if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by))
                finite = false;
            s.push_back({k, ax, ay, bx, by, std::min(ax, bx), std::max(ax, bx), std::min(ay, by), std::max(ay, by)});
        }
        prev = cur;
    }
}

// The working arrays of the crossing search, kept from call to call so
// that a search allocates nothing once they have grown.
struct TCrossingScratch {
    std::vector<TSegBox> a, b;
    std::vector<int32_t> start, wide, slots, fill, seen, candidates;
    std::vector<std::pair<int32_t, int32_t>> spans;
};

TCrossingScratch& Scratch()
{
    // One set of arrays for each thread. A search started inside another on the same thread would
    // overwrite the arrays in use.
    thread_local TCrossingScratch scratch;
    return scratch;
}

// The slack of the box test: a crossing is confirmed on both segments
// within 0.00001, so it lies in both boxes widened by that much.
constexpr double BoxSlack = 1e-4;

bool BoxesMeet(const TSegBox& a, const TSegBox& b)
{
    return a.x0 <= b.x1 + BoxSlack && b.x0 <= a.x1 + BoxSlack && a.y0 <= b.y1 + BoxSlack && b.y0 <= a.y1 + BoxSlack;
}

// Whether segment b lies wholly on one side of the line of segment a,
// farther from it than the crossing tolerance (with a margin): then the two
// neither cross nor touch.
bool ApartByLine(const TSegBox& a, const TSegBox& b)
{
    const double dx = a.bx - a.ax, dy = a.by - a.ay;
    const double len = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no line to be on one side of, so it is never ruled out here.
    if (!(len > 0))
        return false;
    // The products below are distances times len, so the margin is multiplied by len as well and
    // no division is needed. For a from (0,0) to (10,0) and b at heights 1 and 3 they are 10 and
    // 30, both above the margin: apart.
    const double margin = 4 * SectionTolerance * len;
    const double s0 = dx * (b.ay - a.ay) - dy * (b.ax - a.ax);
    const double s1 = dx * (b.by - a.ay) - dy * (b.bx - a.ax);
    return (s0 > margin && s1 > margin) || (s0 < -margin && s1 < -margin);
}

// One crossing of segment a of c1 with segment b of c2 into the set.
void AddCrossing(TCurve& c1, const TSegBox& a, TCurve& c2, const TSegBox& b, TTomes& Tomes)
{
    double X, Y;
    bool found = false;
    int p1 = 0, p2 = 0;
    const int32_t i = a.k, j = b.k;
    if (i == 1) {
        // The first segment is handed over from end to start, and the end codes are swapped back
        // afterwards so that 1 means its start again.
        IntersectSegments(a.bx, a.by, a.ax, a.ay, b.ax, b.ay, b.bx, b.by, X, Y, found, p1, p2);
        if (p1 == 1)
            p1 = 2;
        else if (p1 == 2)
            p1 = 1;
    } else
        IntersectSegments(a.ax, a.ay, a.bx, a.by, b.ax, b.ay, b.bx, b.by, X, Y, found, p1, p2);
    if (!found)
        return;
    TSecPoint* before = c1.PList.GetItem(i - 1);
    TSecPoint* at = c1.PList.GetItem(i);
    int32_t inOut1;
    // A crossing between the two ends counts as on the extension when either end is marked InOut;
    // one at an end takes the mark of that end.
    if (p1 == 3)
        inOut1 = before->InOut != 0 || at->InOut != 0 ? 1 : 0;
    else
        inOut1 = (p1 == 1 ? before : at)->InOut;
    // A crossing at a segment's start is stored as lying on the end of the point before: segment 4
    // with code 1 becomes point 3 with code 2, just as segment 3 would report it. A shared corner
    // so has one description.
    const int32_t t1 = p1 == 1 ? i - 1 : i, s1 = p1 == 1 ? 2 : p1;
    const int32_t t2 = p2 == 1 ? j - 1 : j, s2 = p2 == 1 ? 2 : p2;
    Tomes.NewTomh(X, Y, inOut1, t1, s1, t2, s2, c1.PList.GetItem(t1), c2.PList.GetItem(t2));
}

// Crossings that coincide with the one before them along curve 1 dropped.
void DropCoincidentCrossings(TTomes& Tomes)
{
    if (Tomes.GetCount() < 2)
        return;
    const TTomhPoint* current = Tomes.GetTomh(0, swCurve1);
    for (int32_t k = 1; k < Tomes.GetCount();) {
        TTomhPoint* t = Tomes.GetTomh(k, swCurve1);
        // A corner can be reported by both segments that meet there. After a deletion k stays,
        // because the next crossing has moved into its place.
        if (SamePoint(current->X, current->Y, t->X, t->Y))
            Tomes.Delete(k, swCurve1);
        else {
            current = t;
            ++k;
        }
    }
}

void StartCrossings(TCurve& c1, TCurve& c2, TTomes& Tomes)
{
    Tomes.Clear();
    Tomes.MainL.c1 = nullptr;
    Tomes.MainL.c2 = nullptr;
}

}  // namespace

void FindTomesAllPairs(TCurve& c1, TCurve& c2, TTomes& Tomes)
{
    StartCrossings(c1, c2, Tomes);
    bool finite = true;
    std::vector<TSegBox> a, b;
    StraightSegments(c1, finite, a);
    StraightSegments(c2, finite, b);
    // Each segment of c1 in turn against those of c2 in order, with no filter before the crossing
    // test; FindTomes adds its crossings in this same order.
    for (const TSegBox& sa : a)
        for (const TSegBox& sb : b)
            AddCrossing(c1, sa, c2, sb, Tomes);
    DropCoincidentCrossings(Tomes);
}

void TCurve::FindTomes(TCurve& LCurve, TTomes& Tomes)
{
    StartCrossings(*this, LCurve, Tomes);
    bool finite = true;
    TCrossingScratch& w = Scratch();
    std::vector<TSegBox>& a = w.a;
    std::vector<TSegBox>& b = w.b;
    StraightSegments(*this, finite, a);
    StraightSegments(LCurve, finite, b);
    // Small or non-finite curves: every pair. Otherwise LCurve's segments
    // go into buckets of X; a segment wider than a few buckets (an
    // extension) is met by every segment of this curve.
    constexpr size_t SmallCount = 16;
    constexpr int64_t WideSpan = 8;
    double lo = EmptyLimitMin, hi = EmptyLimitMax;
    for (const TSegBox& s : b) {
        lo = std::min(lo, s.x0);
        hi = std::max(hi, s.x1);
    }
    // About two of LCurve's segments a bucket.
    const int64_t nb = std::max<int64_t>(static_cast<int64_t>(b.size()) / 2, 1);
    const double width = nb > 0 ? (hi - lo) / static_cast<double>(nb) : 0;
    // A width that is not above zero arises when LCurve has no segments or all of them stand on
    // one vertical; buckets would be useless there, and the negated test refuses a NaN as well.
    if (!finite || (a.size() < SmallCount && b.size() < SmallCount) || !(width > 0) || !std::isfinite(width)) {
        // Boxes apart cannot cross; with coordinates that are not finite
        // every pair is asked.
        for (const TSegBox& sa : a)
            for (const TSegBox& sb : b)
                if (!finite || BoxesMeet(sa, sb))
                    AddCrossing(*this, sa, LCurve, sb, Tomes);
        DropCoincidentCrossings(Tomes);
        return;
    }
    // Bucket numbers computed in doubles, so that an extension 1e9 long
    // cannot overflow. The buckets are one flat array with a start per
    // bucket.
    const auto bucket = [&](double x) {
        // With lo = 0, width 5 and 20 buckets, X = 12 goes to bucket 2, X = -50 to 0 and X = 1e9
        // to 19. What lies outside LCurve's range thus lands in an end bucket, where the box test
        // drops it.
        const double q = std::floor((x - lo) / width);
        return static_cast<int64_t>(std::clamp(q, 0.0, static_cast<double>(nb - 1)));
    };
    std::vector<int32_t>& start = w.start;
    start.assign(static_cast<size_t>(nb) + 1, 0);
    std::vector<int32_t>& wide = w.wide;
    wide.clear();
    std::vector<std::pair<int32_t, int32_t>>& spans = w.spans;
    spans.resize(b.size());
    for (size_t q = 0; q < b.size(); ++q) {
        const int64_t b0 = bucket(b[q].x0 - BoxSlack), b1 = bucket(b[q].x1 + BoxSlack);
        if (b1 - b0 > WideSpan) {
            wide.push_back(static_cast<int32_t>(q));
            // An empty span, so the filling loop below passes over a wide segment; it is reached
            // through the wide list instead.
            spans[q] = {0, -1};
            continue;
        }
        spans[q] = {static_cast<int32_t>(b0), static_cast<int32_t>(b1)};
        // Counts go one place up, so that after the running sum each entry is the start of its
        // bucket: counts 2, 0, 3 give starts 0, 2, 2, 5. The last entry is the total number of
        // slots.
        for (int64_t k = b0; k <= b1; ++k)
            ++start[static_cast<size_t>(k) + 1];
    }
    for (size_t k = 1; k < start.size(); ++k)
        start[k] += start[k - 1];
    std::vector<int32_t>& slots = w.slots;
    slots.resize(static_cast<size_t>(start.back()));
    std::vector<int32_t>& fill = w.fill;
    // The next free slot of each bucket, advanced while filling; it is a copy because the starts
    // themselves are needed for reading.
    fill.assign(start.begin(), start.end() - 1);
    for (size_t q = 0; q < b.size(); ++q)
        for (int32_t k = spans[q].first; k <= spans[q].second; ++k)
            slots[static_cast<size_t>(fill[static_cast<size_t>(k)]++)] = static_cast<int32_t>(q);
    std::vector<int32_t>& seen = w.seen;
    // Holds the last segment of this curve that took each segment of LCurve. One lying in several
    // buckets is so taken once, and nothing has to be reset between segments.
    seen.assign(b.size(), -1);
    std::vector<int32_t>& candidates = w.candidates;
    for (size_t p = 0; p < a.size(); ++p) {
        const TSegBox& sa = a[p];
        const int64_t b0 = bucket(sa.x0 - BoxSlack), b1 = bucket(sa.x1 + BoxSlack);
        candidates.clear();
        // A segment this wide would visit many buckets, so LCurve's list is walked straight
        // through, which also keeps its order and takes each segment once.
        if (b1 - b0 > WideSpan) {
            for (size_t q = 0; q < b.size(); ++q)
                if (BoxesMeet(sa, b[q]))
                    candidates.push_back(static_cast<int32_t>(q));
        } else if (b0 == b1 && wide.empty()) {
            // One bucket: its segments in LCurve's order, each once.
            for (int32_t at = start[static_cast<size_t>(b0)]; at < start[static_cast<size_t>(b0) + 1]; ++at) {
                const int32_t q = slots[static_cast<size_t>(at)];
                if (BoxesMeet(sa, b[static_cast<size_t>(q)]))
                    candidates.push_back(q);
            }
        } else {
            const auto take = [&](int32_t q) {
                if (seen[static_cast<size_t>(q)] != static_cast<int32_t>(p) && BoxesMeet(sa, b[static_cast<size_t>(q)])) {
                    seen[static_cast<size_t>(q)] = static_cast<int32_t>(p);
                    candidates.push_back(q);
                }
            };
            for (int64_t k = b0; k <= b1; ++k)
                for (int32_t at = start[static_cast<size_t>(k)]; at < start[static_cast<size_t>(k) + 1]; ++at)
                    take(slots[static_cast<size_t>(at)]);
            for (int32_t q : wide)
                take(q);
            // LCurve's order within this segment, as the full loop has it.
            if (!std::is_sorted(candidates.begin(), candidates.end()))
                std::sort(candidates.begin(), candidates.end());
        }
        // The side test is the last cheap filter before the full crossing calculation.
        for (int32_t q : candidates)
            if (!ApartByLine(sa, b[static_cast<size_t>(q)]))
                AddCrossing(*this, sa, LCurve, b[static_cast<size_t>(q)], Tomes);
    }
    DropCoincidentCrossings(Tomes);
}

// ---- extension and cutting back ----

namespace {

// A copy of the end point moved Mhkos on from its neighbour, with InOut 1.
void ExtendEnd(TCurve& c, bool first, double Mhkos)
{
    const int32_t n = c.Count();
    if (n < 2)
        return;
    const TSecPoint& e = c.Point(first ? 0 : n - 1);
    const TSecPoint& nb = c.Point(first ? 1 : n - 2);
    double X = e.X(), Y = e.Y();
    // When the end and its neighbour coincide there is no direction to extend in, so the added
    // point stays on the end.
    if (!SamePoint(nb.X(), nb.Y(), e.X(), e.Y()))
        ExtendSegment(nb.X(), nb.Y(), e.X(), e.Y(), Mhkos, X, Y);
    TSecPoint* p = c.NewPoint(first ? 0 : -1, e);
    if (p == nullptr)
        return;
    p->SetX(X);
    p->SetY(Y);
    // The mark by which AddCrossing later recognises a crossing on the extension.
    p->InOut = 1;
}

bool OnSegment(const TCurve& c, int32_t a, int32_t b, const TSecPoint& p, int& code)
{
    return PointOnSegment(c.GetX(a), c.GetY(a), c.GetX(b), c.GetY(b), p.X(), p.Y(), code, SectionTolerance);
}

}  // namespace

void TCurve::ExtentCurve(double Mhkos, int32_t aSide)
{
    // An earlier extension goes first, so extensions never pile up and the remembered ends are
    // real points of the curve.
    RemoveExtent(aSide);
    PList.OrgFirst = PList.First();
    PList.OrgLast = PList.Last();
    // The marks are cleared before the new ends are added, so only the added points carry InOut 1.
    if (Count() > 0)
        SetPointFlags({pfInOut}, {0}, -1, -1);
    if (SelectsFirstEnd(aSide))
        ExtendEnd(*this, true, Mhkos);
    if (SelectsLastEnd(aSide))
        ExtendEnd(*this, false, Mhkos);
    SetLimitsInvalidated(true);
}

void TCurve::RemoveExtent(int32_t aSide)
{
    if (SelectsLastEnd(aSide) && PList.OrgLast != nullptr) {
        const int32_t at = PList.IndexOf(PList.OrgLast);
        // The points after the remembered end are deleted. If that end is no longer in the list,
        // nothing is deleted and only the memory of it is dropped.
        if (at >= 0)
            while (Count() - 1 > at)
                PList.Delete(Count() - 1);
        PList.OrgLast = nullptr;
    }
    if (SelectsFirstEnd(aSide) && PList.OrgFirst != nullptr) {
        const int32_t at = PList.IndexOf(PList.OrgFirst);
        // An index of -1 or 0 makes the loop run not at all; 1, the usual case after an extension,
        // removes the one added point.
        for (int32_t k = 0; k < at; ++k)
            PList.Delete(0);
        PList.OrgFirst = nullptr;
    }
    SetLimitsInvalidated(true);
}

void TCurve::RemoveOriginalEnd(int32_t aSide)
{
    const auto drop = [this](TSecPoint*& org) {
        const int32_t at = org != nullptr ? PList.IndexOf(org) : -1;
        // The remembered pointer is cleared before the point may be deleted, so it cannot outlive
        // it. The point goes only when it lies straight between its two neighbours and thus adds
        // nothing to the shape.
        org = nullptr;
        int code = 0;
        if (at >= 1 && at + 1 < Count() && OnSegment(*this, at - 1, at + 1, Point(at), code))
            DeletePoint(at);
    };
    if (SelectsLastEnd(aSide))
        drop(PList.OrgLast);
    if (SelectsFirstEnd(aSide))
        drop(PList.OrgFirst);
}

void TCurve::ExtentReduceCurve(double Mhkos, int32_t aSide, const TCurve& lc)
{
    RemoveExtent(aSide);
    bool frontFree = true;
    for (int32_t k = 0; k + 1 < lc.Count() && Count() > 1;) {
        int code = 0;
        // A point on the segment's end (code 2) is left to the next segment of lc, which begins
        // there.
        if (OnSegment(lc, k, k + 1, Point(0), code) && code != 2) {
            // The front is cut only while the next point lies on the same segment as well, so the
            // last point still touching lc remains as the new end.
            if (!OnSegment(lc, k, k + 1, Point(1), code))
                break;
            DeletePoint(0);
            frontFree = false;
        } else
            ++k;
    }
    // Cut down to a single point or less: the whole line ran along lc, and nothing of it is kept.
    if (Count() <= 1 && !frontFree) {
        ClearPoints();
        return;
    }
    bool backFree = true;
    for (int32_t k = lc.Count() - 1; k >= 1 && Count() > 1;) {
        int code = 0;
        // The mirror of the front: lc is walked from its end, and a point on a segment's start
        // (code 1) is left to the segment before.
        if (OnSegment(lc, k - 1, k, Point(Count() - 1), code) && code != 1) {
            if (!OnSegment(lc, k - 1, k, Point(Count() - 2), code))
                break;
            DeletePoint(Count() - 1);
            backFree = false;
        } else
            --k;
    }
    if (Count() <= 1 && !backFree) {
        ClearPoints();
        return;
    }
    PList.OrgFirst = PList.First();
    PList.OrgLast = PList.Last();
    if (Count() > 0)
        SetPointFlags({pfInOut}, {0}, -1, -1);
    // An end that was cut back already rests on lc, so only an end that lost no point is extended.
    if (frontFree && SelectsFirstEnd(aSide))
        ExtendEnd(*this, true, Mhkos);
    if (backFree && SelectsLastEnd(aSide))
        ExtendEnd(*this, false, Mhkos);
    SetLimitsInvalidated(true);
}

void TCurve::Arrange()
{
    ReCalcLimits();
    for (int32_t i = 0; i + 1 < Count();) {
        TSecPoint* next = PList.GetItem(i + 1);
        if (!SecPointsEqual(PList.GetItem(i), next)) {
            ++i;
            continue;
        }
        // The later of two equal points is deleted, so a remembered end pointing to it moves to
        // the one that stays; otherwise it would point to a deleted point.
        if (next == PList.OrgFirst)
            PList.OrgFirst = PList.GetItem(i);
        if (next == PList.OrgLast)
            PList.OrgLast = PList.GetItem(i);
        // i stays where it is after a deletion, so three equal points in a row shrink to one.
        DeletePoint(i + 1);
    }
}

// ---- parallel offset ----

namespace {

// The points a and b moved d along the direction of a to b turned by +90
// degrees.
void OffsetPair(const TSecPoint& a, const TSecPoint& b, double d, double& ax, double& ay, double& bx, double& by)
{
    // A positive d moves to the left of the direction of travel: (0,0) to (10,0) with d = 2
    // becomes (0,2) to (10,2).
    const double t = (DirectionDegrees(&a, &b) + 90) * std::numbers::pi / 180;
    ax = a.X() + d * std::cos(t);
    ay = a.Y() + d * std::sin(t);
    bx = b.X() + d * std::cos(t);
    by = b.Y() + d * std::sin(t);
}

TSecPoint* AppendMoved(TCurve& c, const TSecPoint& org, double x, double y)
{
    // The new point is a copy of org in which only the coordinates differ.
    TSecPoint* p = c.NewPoint(-1, org);
    if (p != nullptr) {
        p->SetX(x);
        p->SetY(y);
    }
    return p;
}

bool SameDirection(double a, double b)
{
    // The shift by 540 and back by 180 brings the difference into -180 to 180, so directions on
    // either side of 0 compare as near: 359.9996 and 0.0002 differ by 0.0006.
    const double diff = std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0);
    return diff <= 0.001;
}

}  // namespace

bool TCurve::Offset(double d)
{
    const int32_t count = Count();
    if (count < 2 || !std::isfinite(d))
        return false;
    // The moved line grows in a scratch curve, so a failure part of the way leaves this curve's
    // points unchanged.
    TCurve cln(Owner);
    CopyPropertiesTo(&cln);
    TCurve limit(Owner);
    const auto startChain = [&](int32_t i) {
        cln.ClearPoints();
        double ax, ay, bx, by;
        OffsetPair(Point(i), Point(i + 1), d, ax, ay, bx, by);
        AppendMoved(cln, Point(i), ax, ay);
        AppendMoved(cln, Point(i + 1), bx, by);
    };
    startChain(0);
    int32_t c = 0;
    for (int32_t i = 1; i <= count - 2; ++i) {
        double ax, ay, bx, by;
        OffsetPair(Point(i), Point(i + 1), d, ax, ay, bx, by);
        double px, py, qx, qy;
        // The moved segment is lengthened far both ways, so that the chain's last segment, itself
        // lengthened below, can be cut at the corner where the two lines meet.
        ExtendSegment(ax, ay, bx, by, 1e9, px, py);
        ExtendSegment(bx, by, ax, ay, 1e9, qx, qy);
        limit.ClearPoints();
        limit.NewPoint(-1, Typos(i + 1), px, py, 0);
        limit.NewPoint(-1, Typos(i), qx, qy, 0);
        cln.ExtentCurve(1e9, esLast);
        if (cln.TrimCurve(limit, esLast, 4, 4, -1, -1, false)) {
            TSecPoint b;
            b.SetX(bx);
            b.SetY(by);
            TSecPoint a;
            a.SetX(ax);
            a.SetY(ay);
            // If the step from the new corner to the segment's moved end runs against the segment,
            // the shift has used the segment up. Its end is left out, and the next segment is cut
            // against the chain as it stands.
            if (SameDirection(DirectionDegrees(cln.PList.Last(), &b), DirectionDegrees(&a, &b)))
                AppendMoved(cln, Point(i + 1), bx, by);
        } else if (i == c + 1) {
            // No cut right after a start: the chain is begun anew from segment i and c remembers
            // where. A failure later in the chain ends with a message and false.
            startChain(i);
            c = i;
        } else {
            AddMsg(secError,
                   TranslateTextFmt("Για την γραμμή \"%s\" δεν μπορεί να υπολογιστεί το Offset για τα τμήματα %s και %s",
                                    {GetNameId(), std::to_string(i), std::to_string(i + 1)}),
                   i);
            return false;
        }
    }
    // Only now, with the whole chain built, are the curve's own points replaced; Arrange then
    // merges any that coincide.
    ClearPoints();
    for (const TSecPoint* q : cln.PList)
        if (TSecPoint* p = NewPointXY(-1, *q)) {
            p->DimSet = q->DimSet;
            p->TypPointRec = q->TypPointRec;
        }
    Arrange();
    return true;
}

// ---- the area item ----

TEmbado* TCurve::CreateEmbado(bool SelfCheck)
{
    // The area is made by the section, so a curve without one has nowhere to put it and returns
    // nullptr.
    auto* section = dynamic_cast<TDiatomh*>(Owner);
    if (section == nullptr)
        return nullptr;
    TEmbado* e = section->NewEmbado(ekComputed);
    e->SeteCode(_eCode);
    e->CurveId = id;
    e->Road = Road;
    for (const TSecPoint* p : PList)
        e->NewPoint(-1, *p);
    // Crossing itself gives a warning only; the area is still calculated and returned.
    if (SelfCheck && PointListSelfCrosses(PList, 1e-9))
        AddMsg(secWarning, TranslateTextFmt("Η \"%s\" τέμνει τον εαυτό της.", {GetName()}));
    e->CalcEmbado();
    e->CalcMhkos(_Side, EpendKind);
    return e;
}

// ---- transforms ----

void TCurve::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    for (TSecPoint* p : PList) {
        p->SetX(p->X() + XOff);
        p->SetY(p->Y() + YOff);
        // An arc point carries two further coordinate pairs, which must move along or the arc
        // would lose its shape.
        if (auto* a = AsArc(p)) {
            a->Setxk(a->xk() + XOff);
            a->Setyk(a->yk() + YOff);
            a->Setxt(a->xt() + XOff);
            a->Setyt(a->yt() + YOff);
        }
    }
    ReCalcLimits();
}

void TCurve::Rotate(double XOff, double YOff, double aAngle)
{
    const double t = aAngle * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t);
    for (TSecPoint* p : PList) {
        // Both differences are taken before X is set, because the new Y needs the old X. A
        // positive angle turns anticlockwise: (1,0) about the origin by 90 goes to (0,1).
        const double dx = p->X() - XOff, dy = p->Y() - YOff;
        p->SetX(XOff + dx * c - dy * s);
        p->SetY(YOff + dx * s + dy * c);
    }
    // A turn can make a line run from right to left, by 180 for instance, so the order is
    // restored. MakeClockWise also renews the limits.
    MakeClockWise();
}

void TCurve::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    for (TSecPoint* p : PList) {
        // The centre stays fixed and distances from it grow: with XOff = 10 and ScaleX = 3, X = 12
        // becomes 16.
        p->SetX(XOff + (p->X() - XOff) * ScaleX);
        p->SetY(YOff + (p->Y() - YOff) * ScaleY);
    }
    // A negative factor mirrors the line and so turns its direction round, which is put right
    // here.
    MakeClockWise();
}

}  // namespace vialtro

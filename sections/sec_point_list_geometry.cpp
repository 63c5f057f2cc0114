/*
 * Measures and classifies lines held as point lists, finds the side of walls and inserts
 * intersection records into curves. Segment i runs from point i - 1 to point i and, where kind or
 * work code matters, takes them from its end point, so the loops start at 1. Areas and lengths
 * count straight segments and circles; an arc adds nothing. The wall routines, GroundHeightAt,
 * PointAtDistanceAlongCurve and the TomhToSecPoint family change the curves handed to them. That
 * family shares InsertTomh and differs by its marking mode.
 */
#include "sections/sec_point_list_geometry.h"

#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/sec_messages.h"
#include "sections/section_line_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <typeinfo>

namespace vialtro {

namespace {

double CircleRadius(const TSecPoint& p)
{
    const auto* c = AsCircle(&p);
    return c != nullptr ? c->r() : 0.0;
}

double CircleArea(const TSecPoint& p) { return std::numbers::pi * CircleRadius(p) * CircleRadius(p); }
double CircleLength(const TSecPoint& p) { return 2 * std::numbers::pi * CircleRadius(p); }

double SegmentLength(const TSecPointList& list, int32_t i)
{
    const TSecPoint& a = *list.GetItem(i - 1);
    const TSecPoint& b = *list.GetItem(i);
    return DistanceXY(a.X(), a.Y(), b.X(), b.Y());
}

// The last index that counts: a closing point repeating the first left out.
int32_t LastOpenIndex(const TSecPointList& list)
{
    // An empty list gives -1 and a closed triangle of four points gives 2. A single point is left
    // alone, because it would equal itself.
    int32_t n = list.Count() - 1;
    if (n >= 1 && SecPointsEqual(list.First(), list.Last()))
        --n;
    return n;
}

int SignBeyond(double v, double tol) { return v > tol ? 1 : (v < -tol ? -1 : 0); }

}  // namespace

bool SecPointsEqual(const TSecPoint* a, const TSecPoint* b)
{
    // Two null pointers are not equal, nor are a circle and a plain point at the same place.
    // Radius and codes are not compared.
    return a != nullptr && b != nullptr && typeid(*a) == typeid(*b) && SamePoint(a->X(), a->Y(), b->X(), b->Y());
}

namespace {

bool XRange(const TCurve& c, double& lo, double& hi)
{
    lo = EmptyLimitMin;
    hi = EmptyLimitMax;
    for (int32_t i = 0; i < c.Count(); ++i) {
        lo = std::min(lo, c.GetX(i));
        hi = std::max(hi, c.GetX(i));
    }
    return c.Count() > 0;
}

// Self spans a to b, other c to f. The result is 1 when self lies to the right, 2 to the left, 3
// when it covers the other, 4 when it lies within it, else 0. Against 5 to 20, self 10 to 30 gives
// 1, 0 to 10 gives 2, 0 to 30 gives 3 and 6 to 10 gives 4. Equal ranges give 4, which is tested
// before 3.
int32_t RangeRelation(const TCurve& self, const TCurve& other, int32_t& overlap, double leftMargin)
{
    overlap = 0;
    double a, b, c, f;
    if (!XRange(self, a, b) || !XRange(other, c, f))
        return 0;
    if (b < c)
        return 2;
    if (a > f)
        return 1;
    overlap = 1;
    if (a >= c && b <= f)
        return 4;
    if (c >= a - SectionTolerance && b >= f)
        return 3;
    // leftMargin decides ranges that just touch: self 0 to 5 against 5 to 20 gives 0 with a
    // positive margin and 2 with margin 0.
    if (b >= c + leftMargin && a < c)
        return 2;
    if (b > f && a <= f)
        return 1;
    return 0;
}

}  // namespace

int32_t XRangeRelation(const TCurve& self, const TCurve& other, int32_t& overlap)
{
    return RangeRelation(self, other, overlap, SectionTolerance);
}

int32_t XRangeRelationJoin(const TCurve& self, const TCurve& other, int32_t& overlap)
{
    return RangeRelation(self, other, overlap, 0);
}

double CrossProduct2D(const TSecPoint& a, const TSecPoint& b, const TSecPoint& c)
{
    return VectorCross(b.X() - a.X(), b.Y() - a.Y(), c.X() - a.X(), c.Y() - a.Y());
}

bool SegmentsCrossStrictly(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           double tol)
{
    // tol bounds cross products, which are areas, not distances. One result of 0 makes its product
    // 0, so segments that only touch, share an end or lie in line do not count as crossing.
    const int o = SignBeyond(VectorCross(x2 - x1, y2 - y1, x3 - x1, y3 - y1), tol);
    const int r = SignBeyond(VectorCross(x2 - x1, y2 - y1, x4 - x1, y4 - y1), tol);
    const int t = SignBeyond(VectorCross(x4 - x3, y4 - y3, x1 - x3, y1 - y3), tol);
    const int u = SignBeyond(VectorCross(x4 - x3, y4 - y3, x2 - x3, y2 - y3), tol);
    return o * r < 0 && t * u < 0;
}

bool PointListSelfCrosses(const TSecPointList& list, double tol)
{
    if (list.Count() <= 3)
        return false;
    for (int32_t i = 1; i < list.Count(); ++i) {
        const TSecPoint& a = *list.GetItem(i - 1);
        const TSecPoint& b = *list.GetItem(i);
        if (b.Typos() != spPoint)
            continue;
        // Stopping at i - 2 leaves out the neighbour, which shares a vertex, and meets each pair
        // once. In a closed list the first and last segments are compared too, but their common
        // end is no strict crossing.
        for (int32_t j = 1; j <= i - 2; ++j) {
            const TSecPoint& c = *list.GetItem(j - 1);
            const TSecPoint& d = *list.GetItem(j);
            if (d.Typos() == spPoint &&
                SegmentsCrossStrictly(a.X(), a.Y(), b.X(), b.Y(), c.X(), c.Y(), d.X(), d.Y(), tol))
                return true;
        }
    }
    return false;
}

double Orientation(const TSecPointList& list)
{
    if (list.Count() - 1 < 2)
        return 0;
    const int32_t n = LastOpenIndex(list);
    if (n < 2)
        return 0;
    // The lowest vertex is a corner of the hull, so the turn there has the sign of the whole ring.
    // Of equally low ones the rightmost is taken, because one in the middle of a level bottom edge
    // would give 0. In the square (0,0), (4,0), (4,4), (0,4) the pivot is (4,0), and reversing the
    // order flips the sign.
    int32_t pivot = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const TSecPoint& p = *list.GetItem(i);
        const TSecPoint& best = *list.GetItem(pivot);
        if (p.Y() < best.Y() || (p.Y() == best.Y() && p.X() >= best.X()))
            pivot = i;
    }
    const int32_t prev = pivot == 0 ? n : pivot - 1;
    const int32_t next = pivot == n ? 0 : pivot + 1;
    return CrossProduct2D(*list.GetItem(prev), *list.GetItem(pivot), *list.GetItem(next));
}

bool PointInsideCurveArea(double x, double y, const TSecPointList& list)
{
    struct Vertex {
        double x, y;
        bool straight;
    };
    std::vector<Vertex> ring;
    ring.reserve(list.Count() + 3);
    for (int32_t i = 0; i < list.Count(); ++i) {
        const TSecPoint& p = *list.GetItem(i);
        ring.push_back({p.X(), p.Y(), p.Typos() == spPoint});
    }
    if (ring.empty())
        return false;
    if (!SamePoint(ring.front().x, ring.front().y, ring.back().x, ring.back().y)) {
        // Closed downwards, far below any section.
        constexpr double Below = -1e10;
        // An open line from (0,5) to (10,5) becomes the ring (0,Below), (0,5), (10,5), (10,Below)
        // and back, so everything under it between X 0 and 10 is inside.
        ring.insert(ring.begin(), Vertex{ring.front().x, Below, true});
        ring.push_back({ring.back().x, Below, true});
        ring.push_back(ring.front());
    }
    for (size_t i = 1; i < ring.size(); ++i) {
        int code = 0;
        if (ring[i].straight &&
            PointOnSegment(ring[i - 1].x, ring[i - 1].y, ring[i].x, ring[i].y, x, y, code, SectionTolerance))
            return true;
    }
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vertex& a = ring[i];
        const Vertex& b = ring[j];
        // Counts the edges left of the point. An edge counts when its lower end is strictly below
        // y and its upper end is not, so a peak at height y counts twice, a foot not at all and a
        // vertex passed through once. A level edge fails both halves, which keeps the divisor from
        // being 0. Arcs count by their chord.
        if (((a.y < y && y <= b.y) || (b.y < y && y <= a.y)) && a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x) < x)
            inside = !inside;
    }
    return inside;
}

// The area is signed by the direction of walking: from (0,12) to (10,14) over level 10 the step is
// 10 * (4 + 2) / 2 = 30, and -30 walked back. In a closed ring of straight segments the level
// cancels out.
double AreaAboveLevel(const TSecPointList& list, double level)
{
    const int32_t count = list.Count();
    if (count == 1)
        return CircleArea(*list.First());
    if (count == 2)
        return list.Last()->Typos() == spCircle ? CircleArea(*list.Last()) : 0.0;
    double area = 0;
    for (int32_t i = 1; i < count; ++i) {
        const TSecPoint& a = *list.GetItem(i - 1);
        const TSecPoint& b = *list.GetItem(i);
        if (b.Typos() == spPoint)
            area += (b.X() - a.X()) * ((b.Y() - level) + (a.Y() - level)) / 2;
        else if (b.Typos() == spCircle)
            area += CircleArea(b);
    }
    return area;
}

double LengthOfWork(const TSecPointList& list, int32_t code)
{
    // A lone point has no segment before it, so its own code decides. In a longer list the first
    // point's code is not looked at.
    if (list.Count() == 1)
        return list.First()->eCode == code ? CircleLength(*list.First()) : 0.0;
    double length = 0;
    for (int32_t i = 1; i < list.Count(); ++i) {
        const TSecPoint& b = *list.GetItem(i);
        if (b.eCode != code)
            continue;
        if (b.Typos() == spPoint)
            length += SegmentLength(list, i);
        else if (b.Typos() == spCircle)
            length += CircleLength(b);
    }
    return length;
}

double LengthOfMarkedWork(const TSecPointList& list, int32_t code)
{
    double length = 0;
    for (int32_t i = 1; i < list.Count(); ++i) {
        const TSecPoint& b = *list.GetItem(i);
        if (b.Typos() == spPoint && b.eCode == code && b.FytFlag == 2)
            length += SegmentLength(list, i);
    }
    return length;
}

double FlatWidth(const TSecPointList& list, double slope)
{
    const auto gentle = [&](int32_t i) {
        const TSecPoint& a = *list.GetItem(i - 1);
        const TSecPoint& b = *list.GetItem(i);
        return b.Typos() == spPoint && b.X() != a.X() && slope / 100 >= std::fabs((b.Y() - a.Y()) / (b.X() - a.X()));
    };
    int32_t first = -1, last = -1;
    for (int32_t i = 1; i < list.Count() && first < 0; ++i)
        if (gentle(i))
            first = i;
    for (int32_t i = list.Count() - 1; i >= 1 && last < 0; --i)
        if (gentle(i))
            last = i;
    if (first < 0 || last < 0)
        return 0;
    // Steep segments between the first and last gentle ones are included. For slope 10, in
    // percent, and points (0,0), (1,3), (9,3.2), (10,0), only the middle segment is gentle and the
    // width is 9 - 1 = 8.
    return std::fabs(list.GetItem(last)->X() - list.GetItem(first - 1)->X());
}

double LengthSkippingEnd(const TSecPointList& list, int32_t side, int32_t kind)
{
    const int32_t count = list.Count();
    if (count == 1)
        return list.First()->Typos() == spCircle ? CircleLength(*list.First()) : 0.0;
    int32_t from = 1, to = count - 1;
    // Kind 2 leaves out one end segment, so a line of two points then has length 0.
    if (kind == 2) {
        if (side == 1)
            --to;
        else
            ++from;
    }
    double length = 0;
    for (int32_t i = from; i <= to; ++i) {
        const TSecPoint& b = *list.GetItem(i);
        if (b.Typos() == spPoint)
            length += SegmentLength(list, i);
        else if (b.Typos() == spCircle)
            length += CircleLength(b);
    }
    return length;
}

// kind 1 seeks the highest point, 2 the lowest; of equally high ones tieSide 1 takes the leftmost,
// 2 the rightmost. Bad arguments and an empty curve also give 0, which a caller cannot tell from
// the first point.
int32_t ExtremePointIndex(const TCurve& curve, int32_t tieSide, int32_t kind)
{
    if ((kind != 1 && kind != 2) || (tieSide != 1 && tieSide != 2) || curve.Count() == 0)
        return 0;
    const int32_t n = LastOpenIndex(curve.PList);
    int32_t best = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const double y = curve.GetY(i), by = curve.GetY(best);
        const double x = curve.GetX(i), bx = curve.GetX(best);
        if (kind == 1 ? y > by : y < by)
            best = i;
        else if (y == by) {
            if (tieSide == 2 ? x >= bx : (kind == 2 ? x < bx : x <= bx))
                best = i;
        }
    }
    return best;
}

void SetWallSideByAxis(TCurve& wall, double x)
{
    if (wall.Count() < 3)
        return;
    // xa and xb are the right and left ends of the wall's top. With a top from 4 to 5, x = 0 gives
    // sdRight, x = 6 gives sdLeft and x = 4.5 leaves -1.
    const double xa = wall.GetX(ExtremePointIndex(wall, 2, 1));
    const double xb = wall.GetX(ExtremePointIndex(wall, 1, 1));
    int32_t side = -1;
    if (x <= xb)
        side = sdRight;
    else if (x >= xa)
        side = sdLeft;
    wall.SetSide(side);
}

void DetectWallSideAndKind(TCurve& line, TCurve& wall)
{
    const auto* section = dynamic_cast<const TDiatomh*>(wall.Owner);
    if (line.Count() < 2 || wall.Count() < 3 || section == nullptr)
        return;
    // Worked out on a copy, so that the trial side and the search for crossings leave the wall
    // alone. Only the side and OrygEpix go back at the end, even when they are still -1.
    TCurve copy(wall.Owner);
    wall.CopyTo(&copy);
    copy.SetSide(-1);
    copy.OrygEpix = -1;
    copy.ReCalcLimits();
    const double xa = copy.GetX(ExtremePointIndex(copy, 2, 1));
    const double xb = copy.GetX(ExtremePointIndex(copy, 1, 1));
    const double axis = section->Axes[2].X;
    if (xb >= axis)
        copy.SetSide(sdRight);
    else if (xa <= axis)
        copy.SetSide(sdLeft);
    TTomes tomes;
    line.FindTomes(copy, tomes);
    line.ReCalcLimits();
    double y = 0;
    int32_t index = -1;
    if (line.YatX((xa + xb) / 2, y, index, 1)) {
        if (copy.minY() > y)
            copy.OrygEpix = 1;
        else if (copy.maxY() < y)
            copy.OrygEpix = 0;
    }
    if (copy.OrygEpix == -1 && tomes.GetCount() > 0) {
        double ymin = EmptyLimitMin, ymax = EmptyLimitMax;
        for (int32_t k = 0; k < tomes.GetCount(); ++k) {
            ymin = std::min(ymin, tomes.GetTomh(k, swId)->Y);
            ymax = std::max(ymax, tomes.GetTomh(k, swId)->Y);
        }
        // The crossings decide by the end of the wall they lie nearer to. For a wall from Y 0 to 6
        // crossed at 1 and 1.5, h is 1 and m is 4.5, so OrygEpix becomes 1. Equal distances leave
        // -1.
        const double h = std::fabs(copy.minY() - ymin), m = std::fabs(copy.maxY() - ymax);
        if (!EqualTol(h, m, SectionTolerance))
            copy.OrygEpix = h < m ? 1 : 0;
    }
    wall.SetSide(copy.Side());
    wall.OrygEpix = copy.OrygEpix;
}

double GroundHeightAt(double x, TDiatomh& section)
{
    TCurve* ground = section.Fys();
    ground->ReCalcLimits();
    double y = SecPointUnset;
    int32_t index = -1;
    return ground->YatX(x, y, index, 1) ? y : SecPointUnset;
}

bool FindSegmentOfPoint(double x, double y, const TCurve& curve, int32_t& index, int32_t& code)
{
    index = -1;
    code = 0;
    for (int32_t i = 1; i < curve.Count(); ++i) {
        int c = 0;
        if (PointOnSegment(curve.GetX(i - 1), curve.GetY(i - 1), curve.GetX(i), curve.GetY(i), x, y, c,
                           SectionTolerance)) {
            // A hit on the start point is reported as the end of the segment before, so that code
            // 2 means the point lies on vertex index. The very first vertex gives index 0 and code
            // 2.
            if (c == 1) {
                index = i - 1;
                code = 2;
            } else {
                index = i;
                code = c;
            }
            return true;
        }
    }
    return false;
}

double DirectionDegrees(const TSecPoint* p, const TSecPoint* q)
{
    if (p == nullptr || q == nullptr)
        return Undefined;
    const double dx = q->X() - p->X(), dy = q->Y() - p->Y();
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return Undefined;
    if (dx == 0) {
        // Coincident points face along the X axis.
        return dy > 0 ? 90 : (dy < 0 ? 270 : 0);
    }
    // atan covers only -90 to 90 degrees, so the quadrant is added: (-1,-1) gives 45 and then 225,
    // (1,-1) gives -45 and then 315.
    double a = std::atan(dy / dx) * 180 / std::numbers::pi;
    if (dx < 0)
        a += 180;
    if (a < 0)
        a += 360;
    return a;
}

bool PointOnStraightSegment(const TSecPoint& start, const TSecPoint& end, const TSecPoint& p, int& code, double tol)
{
    return end.Typos() == spPoint && PointOnSegment(start.X(), start.Y(), end.X(), end.Y(), p.X(), p.Y(), code, tol);
}

namespace {

enum class TomhMarking { Plain, Signed, WithFlags };

// The record list knows its curves as the owners of their points.
const TCurve* CurveOfRecord(const void* owner)
{
    // A void pointer must be cast back to the type it was stored from, so the record list has to
    // be given its owners as TCloneable pointers.
    return dynamic_cast<const TCurve*>(static_cast<const TCloneable*>(owner));
}

// Into the section's messages: the insertion runs inside a computation,
// on a worker of a pass.
void InsertionError(const char* text, const TCurve& curve)
{
    curve.AddMsg(secError, TranslateTextFmt(text, {curve.GetNameId()}));
}

// Places the crossing on curve and returns its point there, or nullptr when it cannot be placed.
// The record's s1 and s2 tell where it falls on the segment of each line: 3 is inside and needs a
// new point, 1 reuses the start vertex, anything else the end vertex.
TSecPoint* InsertTomh(const TTomhPoint& record, TCurve& curve, int32_t which, TomhMarking marking, int32_t prop,
                      int32_t value, const std::vector<int32_t>* props, const std::vector<int32_t>* values)
{
    const TTomesList* owner = record.Owner;
    const TCurve* c1 = owner != nullptr ? CurveOfRecord(owner->c1) : nullptr;
    const TCurve* c2 = owner != nullptr ? CurveOfRecord(owner->c2) : nullptr;
    if (c1 == nullptr || c2 == nullptr) {
        InsertionError("Δεν υπάρχουν οι γραμμές αναφοράς της τομής.#13Η τομή δεν προστέθηκε στην γραμμή %s", curve);
        return nullptr;
    }
    const int32_t i1 = record.p1 != nullptr ? c1->PList.IndexOf(record.p1) : -1;
    const int32_t i2 = record.p2 != nullptr ? c2->PList.IndexOf(record.p2) : -1;
    // A which of -1 is settled by identity. If curve is neither line, reference becomes nullptr
    // and the call ends at the k < 0 test.
    if (which == -1)
        which = &curve == c1 ? 1 : (&curve == c2 ? 2 : -1);
    if (which == 1 && i1 < 0) {
        InsertionError("Δεν υπάρχει το σημείο αναφοράς p1 της τομής.#13Η τομή δεν προστέθηκε στην γραμμή %s", curve);
        return nullptr;
    }
    if (which == 2 && i2 < 0) {
        InsertionError("Δεν υπάρχει το σημείο αναφοράς p2 της τομής.#13Η τομή δεν προστέθηκε στην γραμμή %s", curve);
        return nullptr;
    }
    // Read before anything changes, since result may turn out to be p1 or p2 itself. A line
    // crossed inside a segment contributes no marks.
    const TDimSet d1 = i1 >= 0 && record.s1 != 3 ? record.p1->DimSet : 0;
    const TDimSet d2 = i2 >= 0 && record.s2 != 3 ? record.p2->DimSet : 0;
    int32_t side = sdCentre;
    if (marking == TomhMarking::Plain) {
        if (which == 1)
            side = record.p1->Side;
        else if (which == 2)
            side = record.p2->Side;
        else
            curve.AddMsg(secError, TranslateText("Λάθος στην προσπάθεια εισαγωγής μίας τομής σε γραμμή."));
    } else if (i1 >= 0 && record.p1->Side != sdCentre)
        side = record.p1->Side;
    else if (i2 >= 0)
        side = record.p2->Side;
    else
        side = c2->Side();
    const int32_t code = which == 1 ? record.s1 : record.s2;
    const TSecPoint* reference = which == 1 ? record.p1 : (which == 2 ? record.p2 : nullptr);
    const int32_t k = reference != nullptr ? curve.PList.IndexOf(reference) : -1;
    const bool signedMarks = marking == TomhMarking::Signed;
    const auto mark = [&](TSecPoint& p, bool carriedHere) {
        // The shift by one gives record 0 a sign as well: id 0 becomes 1 or -1, id 4 becomes 5 or
        // -5. Negative marks a new point or a reference at index 0, positive a vertex reused after
        // the search.
        p.Tomh = signedMarks ? (carriedHere ? record.id + 1 : -(record.id + 1)) : record.id;
        p.InOut = record.inOut1;
    };
    TSecPoint* result = nullptr;
    bool inserted = false;
    if (k == 0) {
        result = &curve.Point(0);
        mark(*result, false);
    } else {
        // Points inserted for other crossings may have split the reference's segment, so the
        // search walks back from it. If an insertion pushed the reference from 3 to 4, a crossing
        // on the front piece fails at 4 and is found at 3.
        int32_t seg = k;
        if (k > 0) {
            for (; seg >= 1; --seg) {
                int c = 0;
                if (PointOnSegment(curve.GetX(seg - 1), curve.GetY(seg - 1), curve.GetX(seg), curve.GetY(seg),
                                   record.X, record.Y, c, SectionTolerance))
                    break;
            }
        }
        if (k < 0 || seg < 1) {
            InsertionError("Η τομή ΔΕΝ ανήκει στη γραμμή %s", curve);
            return nullptr;
        }
        if (code == 3) {
            const TSecPoint& org = curve.Point(seg);
            // Compared before the insertion, which takes over index seg. The link to the typical
            // section survives only when both ends of the segment share it.
            const bool sameLink = org.TypPointRec == curve.Point(seg - 1).TypPointRec;
            result = curve.NewPoint(seg, org);
            if (result == nullptr)
                return nullptr;
            result->SetX(record.X);
            result->SetY(record.Y);
            result->isNew = true;
            if (!sameLink)
                result->TypPointRec = TTypPointRec{};
            mark(*result, false);
            inserted = true;
        } else {
            result = &curve.Point(code == 1 ? seg - 1 : seg);
            mark(*result, true);
        }
    }
    const int32_t at = curve.PList.IndexOf(result);
    // prop and value apply to a new point only, props and values to a reused vertex as well. The
    // other modes pass null lists, so they are dereferenced here alone.
    if (marking == TomhMarking::WithFlags) {
        if (inserted)
            curve.SetPointFlags({prop}, {value}, at, at);
        curve.SetPointFlags(*props, *values, at, at);
    }
    // Replaces any set the point had: a crossing inside both segments ends with none, one on a
    // vertex of either line gets that vertex's marks.
    result->DimSet = d1 | d2;
    result->Side = side;
    if (marking == TomhMarking::Plain && inserted && side == sdCentre && at >= 1)
        result->Side = curve.Point(at - 1).Side;
    return result;
}

}  // namespace

TSecPoint* TomhToSecPoint(const TTomhPoint& record, TCurve& curve, int32_t which)
{
    return InsertTomh(record, curve, which, TomhMarking::Plain, 0, 0, nullptr, nullptr);
}

TSecPoint* TomhToSecPointSigned(const TTomhPoint& record, TCurve& curve, int32_t which)
{
    return InsertTomh(record, curve, which, TomhMarking::Signed, 0, 0, nullptr, nullptr);
}

TSecPoint* TomhToSecPointWithFlags(const TTomhPoint& record, TCurve& curve, int32_t prop, int32_t value,
                                   const std::vector<int32_t>& props, const std::vector<int32_t>& values,
                                   int32_t which)
{
    return InsertTomh(record, curve, which, TomhMarking::WithFlags, prop, value, &props, &values);
}

// r is measured straight from (x, y), not along the line. On (0,0), (3,0), (3,10) from (0,0) with
// r = 5 the first segment ends at distance 3, and the second gives (3,4) with segments = 2. The
// curve keeps the new move settings.
bool PointAtDistanceAlongCurve(TCurve& curve, double r, double x, double y, int32_t dir, double& X, double& Y,
                               int32_t& segments)
{
    segments = 1;
    curve.MoveDirection = dir;
    curve.MoveInCircle = false;
    const int32_t n = curve.Count();
    if (n < 2)
        return false;
    const int32_t step = dir == mdTowardsLast ? 1 : -1;
    const int32_t first = dir == mdTowardsLast ? 0 : n - 1;
    const auto valid = [&](int32_t i) { return i >= 0 && i < n; };
    int32_t far = -1;
    for (int32_t i = first; valid(i + step); i += step) {
        int code = 0;
        // Code 2 is the far end, from where the next segment is the one to follow. A point on the
        // last vertex in this direction therefore ends in false.
        if (PointOnSegment(curve.GetX(i), curve.GetY(i), curve.GetX(i + step), curve.GetY(i + step), x, y, code,
                           SectionTolerance) &&
            code != 2) {
            far = i + step;
            break;
        }
    }
    if (far < 0)
        return false;
    double fx = x, fy = y;
    for (int32_t q = far; valid(q); q += step) {
        double X1, Y1, X2, Y2;
        int count = 0, code1 = 0, code2 = 0;
        IntersectSegmentCircle(fx, fy, curve.GetX(q), curve.GetY(q), x, y, r, X1, Y1, X2, Y2, count, code1, code2);
        if (count == 0) {
            fx = curve.GetX(q);
            fy = curve.GetY(q);
            ++segments;
            continue;
        }
        // Of two hits, the one nearer to the start of this piece is taken.
        if (count == 1 || DistanceXY(fx, fy, X1, Y1) < DistanceXY(fx, fy, X2, Y2)) {
            X = X1;
            Y = Y1;
        } else {
            X = X2;
            Y = Y2;
        }
        return true;
    }
    return false;
}

// k runs from 0 at a0 to n at a1, in degrees: 0 to 90 in 3 steps puts k = 1 at 30.
void PointOnArcStep(double cx, double cy, double r, double a0, double a1, int32_t n, int32_t k, double& X, double& Y)
{
    // No steps: the start of the arc.
    const double degrees = n != 0 ? a0 + (a1 - a0) / n * k : a0;
    const double angle = degrees * std::numbers::pi / 180;
    X = cx + r * std::cos(angle);
    Y = cy + r * std::sin(angle);
}

// Measures to the endless line, not the segment: for (0,0) to (10,0) the point (20,3) is at
// distance 3 although it lies past the end. Two equal points define no line, so the distance to
// them is given.
double DistancePointToLine(double x1, double y1, double x2, double y2, double qx, double qy)
{
    const double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0)
        return DistanceXY(qx, qy, x1, y1);
    return std::fabs(dy * qx - dx * qy + (dx * y1 - dy * x1)) / std::sqrt(dx * dx + dy * dy);
}

}  // namespace vialtro

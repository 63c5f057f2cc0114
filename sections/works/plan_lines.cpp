/*
 * Turns points picked in consecutive cross sections into 3D lines in plan. Each of the three entry
 * functions empties the caller's list, resolves two stations to a range of index positions and
 * hands a callback to a stringer. The stringer walks that range and asks the callback for one
 * section's points at a time. The callback reads the section and converts offset and height to
 * plan coordinates, while the stringer alone creates lines, appends points and sets the end
 * distances.
 */
#include "sections/works/plan_lines.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/sec_set.h"
#include "sections/works/existing_road.h"
#include "sections/works/from_sec_update.h"
#include "sections/works/walls.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace vialtro {

namespace {

// The index positions of the sections between the two stations.
bool SectionRange(TSec& Set, double KmAAStart, double KmAAStop, int32_t& First, int32_t& Last)
{
    const int32_t n = Set.SecIndex.Count();
    First = 0;
    Last = -1;
    if (n == 0)
        return false;
    const double from = KmAAStart == WholeSetStation ? Set.SecIndex.GetItem(0)->KmAA : KmAAStart;
    const double to = KmAAStop == WholeSetStation ? Set.SecIndex.GetItem(n - 1)->KmAA : KmAAStop;
    if (to < from)
        return false;
    // First starts past the end, so a start station beyond the last section gives First > Last and
    // false. With stations 0, 20 and 40, the range 10 to 30 gives First = Last = 1, but 21 to 39
    // gives First 2 and Last 1, which is empty.
    First = n;
    for (int32_t i = 0; i < n; ++i)
        if (Set.SecIndex.GetItem(i)->KmAA >= from) {
            First = i;
            break;
        }
    for (int32_t i = n - 1; i >= 0; --i)
        if (Set.SecIndex.GetItem(i)->KmAA <= to) {
            Last = i;
            break;
        }
    return First <= Last;
}

double HalfGap(TSec& Set, int32_t a, int32_t b)
{
    return (Set.SecIndex.GetItem(b)->KmAA - Set.SecIndex.GetItem(a)->KmAA) / 2;
}

// X is the offset from the axis point and Azimuth is in degrees. A positive X moves against (cos,
// sin): at azimuth 0, X = 5 lands at HorX - 5 with HorY unchanged.
TXYZPnt PlanPoint(const TDiatomh& D, double X, double Z)
{
    const double a = D.Azimuth * std::numbers::pi / 180;
    return {D.HorX - X * std::cos(a), D.HorY - X * std::sin(a), Z};
}

// Strings the points of consecutive sections into groups of Width lines:
// a section's points go to the current group unless the section before it
// gave none, when a new group starts. A group that ends before the set's
// last section reaches half the gap after its own last section; one that
// starts after the first, half the gap before its first.
class TStringer {
public:
    TStringer(TSec& Set, TToixioLines& Lines, size_t Width, const char* Name)
        : FSet(Set), FLines(Lines), FWidth(Width), FName(Name)
    {
    }
    // One pass over the sections First..Last; Points gives a section's
    // points (Width of them) or false.
    void Pass(int32_t First, int32_t Last, const std::function<bool(int32_t, std::vector<TXYZPnt>&)>& Points)
    {
        FGroup = 0;
        bool before = false;
        std::vector<TXYZPnt> points;
        for (int32_t i = First; i <= Last; ++i) {
            points.clear();
            // A callback that returns true with a number of points other than FWidth counts as a
            // gap, so the indexing below stays within points.
            const bool yields = Points(i, points) && points.size() == FWidth;
            if (yields) {
                if (!before)
                    Start(i);
                for (size_t k = 0; k < FWidth; ++k)
                    FLines[FGroup + k]->NewPnt(points[k].X, points[k].Y, points[k].Z);
                FLastSection = i;
            } else if (before) {
                End();
            }
            before = yields;
        }
        if (before)
            End();
    }

private:
    void Start(int32_t i)
    {
        // The group's lines are appended together, so FGroup + k finds them until the next Start.
        // The name carries this index, so pairs are numbered 0, 2, 4.
        FGroup = FLines.size();
        const std::string name = std::string(FName) + " " + std::to_string(FGroup);
        for (size_t k = 0; k < FWidth; ++k) {
            auto line = std::make_unique<TToixioLine>();
            line->name = name;
            // The neighbour is taken from the whole set, so a line starting at the edge of a
            // partial range still gets its half gap.
            if (i > 0)
                line->dxFirst = HalfGap(FSet, i - 1, i);
            FLines.push_back(std::move(line));
        }
    }
    void End()
    {
        // FLastSection is needed because the pass may already stand on the section that gave no
        // points.
        if (FLastSection + 1 < FSet.SecIndex.Count())
            for (size_t k = 0; k < FWidth; ++k)
                FLines[FGroup + k]->dxLast = HalfGap(FSet, FLastSection, FLastSection + 1);
    }

    TSec& FSet;
    TToixioLines& FLines;
    size_t FWidth;
    const char* FName;
    size_t FGroup = 0;
    int32_t FLastSection = -1;
};

TCurve* WallOfSide(const TDiatomh& D, int32_t Side)
{
    for (TCurve* c : D.CurvesOfFamily(WallFamily))
        if (c->Side() == Side)
            return c;
    return nullptr;
}

}  // namespace

void MakeHorToixiaLines(TSec& Set, TToixioLines& Lines, int32_t ToixioSide, int32_t PointUD, bool PointIO,
                        double KmAAStart, double KmAAStop)
{
    Lines.clear();
    int32_t first = 0, last = -1;
    if (!SectionRange(Set, KmAAStart, KmAAStop, first, last))
        return;
    // Outer is the leftmost of a left wall and the rightmost of a right one.
    const int32_t tieSide = (ToixioSide == 1) == PointIO ? 1 : 2;
    // For equally high points, a left wall's inner one uses tieSide 2 and a right wall's inner one
    // uses 1.
    TStringer(Set, Lines, 1, "Wall").Pass(first, last, [&](int32_t i, std::vector<TXYZPnt>& out) {
        const TDiatomh* d = Set.GetCSectionByIndex(i);
        const TCurve* wall = d ? WallOfSide(*d, ToixioSide) : nullptr;
        if (!wall || wall->Count() == 0)
            return false;
        const int32_t k = ExtremePointIndex(*wall, tieSide, PointUD);
        out.push_back(PlanPoint(*d, wall->GetX(k), wall->GetY(k)));
        return true;
    });
}

void MakeHorPaginesLines(TSec& Set, TToixioLines& Lines, int32_t PaginaSide, double KmAAStart, double KmAAStop)
{
    Lines.clear();
    int32_t first = 0, last = -1;
    if (!SectionRange(Set, KmAAStart, KmAAStop, first, last))
        return;
    // One read position per section, kept across passes. Sections with 4, 2 and 4 points give one
    // pair of lines through all three, then two separate pairs because the middle one is
    // exhausted. A third pass finds nothing and ends the loop.
    std::vector<size_t> cursor(size_t(last - first + 1), 0);
    TStringer stringer(Set, Lines, 2, "Pagina");
    for (bool any = true; any;) {
        any = false;
        stringer.Pass(first, last, [&](int32_t i, std::vector<TXYZPnt>& out) {
            const TDiatomh* d = Set.GetCSectionByIndex(i);
            if (!d)
                return false;
            const std::vector<TXHPoint>& side = PaginaSide == 1 ? d->PaginesL : d->PaginesR;
            size_t& at = cursor[size_t(i - first)];
            // An odd last point has no partner and is left out.
            if (at + 2 > side.size())
                return false;
            out.push_back(PlanPoint(*d, side[at].X, side[at].H));
            out.push_back(PlanPoint(*d, side[at + 1].X, side[at + 1].H));
            // Advancing only when a pair is taken makes the loop end, since each repeated pass has
            // used up points.
            at += 2;
            any = true;
            return true;
        });
    }
}

void MakeSelectiveLines(TSec& Set, TToixioLines& Lines, int32_t /*PaginaSide*/, const TFromSecUpdateRec& Upd,
                        double KmAAStart, double KmAAStop)
{
    Lines.clear();
    int32_t first = 0, last = -1;
    if (!SectionRange(Set, KmAAStart, KmAAStop, first, last))
        return;
    TStringer(Set, Lines, 1, "Line").Pass(first, last, [&](int32_t i, std::vector<TXYZPnt>& out) {
        TDiatomh* d = Set.GetCSectionByIndex(i);
        if (!d)
            return false;
        // This refills the section's own DimPoints before the point is looked up, so the call
        // changes the section in this mode.
        if (Upd.xMode == 0)
            FillDimPoints(*d, d->DimPoints);
        double x = 0, z = 0;
        if (!PointFromSection(*d, Upd, x, z))
            return false;
        out.push_back(PlanPoint(*d, x, z));
        return true;
    });
}

}  // namespace vialtro

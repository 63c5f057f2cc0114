#include "sections/trim_to_curve.h"

#include "core/translate.h"
#include "sections/curve.h"
#include "sections/curve_trim.h"
#include "sections/curve_walk.h"
#include "sections/sec_messages.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/section_line_geometry.h"
#include "sections/tomes.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace vialtro {

namespace {

inline constexpr int32_t WallFamily = 12;

// The crossing record a point of C carries: Tomh -(id + 1) for a point
// inserted there, id + 1 for an existing point.
const TTomhPoint* CarriedCrossing(const TTomes& T, const TSecPoint& p)
{
    return p.Tomh != 0 ? T.TomhByID(std::abs(p.Tomh) - 1) : nullptr;
}

bool OnWall(const TTomhPoint* t, int32_t side)
{
    return t && t->p2 && t->p2->fCode == WallFamily && t->p2->Side == side;
}

void MarksCut(TTomes& T, bool useMarks)
{
    if (!useMarks)
        return;
    std::vector<TTomhPoint*> along = CrossingsInOrder(T, swCurve1);
    for (size_t i = 0; i < along.size(); ++i) {
        const TSecPoint* p = along[i]->p1;
        if (p && p->IsWhat == 1 && p->IsWhatSide == 2) {
            for (size_t k = i + 1; k < along.size(); ++k)
                T.Remove(along[k]);
            along.resize(i + 1);
            break;
        }
    }
    for (size_t i = along.size(); i-- > 0;) {
        const TSecPoint* p = along[i]->p1;
        if (p && p->IsWhat == 1 && p->IsWhatSide == 1) {
            for (size_t k = 0; k < i; ++k)
                T.Remove(along[k]);
            break;
        }
    }
}

// The index of the first (from the start) or last point of C coinciding
// with a crossing; -1 when none.
int32_t PointAtCrossing(const TCurve& C, const TTomhPoint* t, bool fromStart)
{
    if (!t)
        return -1;
    for (int32_t k = 0; k < C.Count(); ++k) {
        const int32_t i = fromStart ? k : C.Count() - 1 - k;
        if (SamePoint(C.GetX(i), C.GetY(i), t->X, t->Y))
            return i;
    }
    return -1;
}

}  // namespace

bool TrimCurveToCurve(TCurve& C, TCurve& L, int32_t side, bool useMarks)
{
    const int32_t needed = side == esBoth ? 2 : 1;
    C.FirstTomhOK = !SelectsFirstEnd(side);
    C.LastTomhOK = !SelectsLastEnd(side);
    const int32_t trimSide = C.GetTrimSide();
    const auto giveUp = [&] {
        C.RemoveExtent(trimSide);
        C.Arrange();
        return false;
    };
    if (C.Count() < 2) {
        C.AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" έχει λιγότερα από 2 σημεία.", {C.GetNameId()}));
        return giveUp();
    }
    // A line that cannot be measured is not cut.
    if (!CurveIsFinite(C) || !CurveIsFinite(L)) {
        C.AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" έχει σημεία με συντεταγμένες που δεν είναι αριθμοί.",
                                            {(CurveIsFinite(C) ? L : C).GetNameId()}));
        return giveUp();
    }
    TSecPoint* P0 = C.PList.OrgFirst ? C.PList.OrgFirst : C.PList.First();
    TSecPoint* PN = C.PList.OrgLast ? C.PList.OrgLast : C.PList.Last();
    if (C.PList.IndexOf(PN) < C.PList.IndexOf(P0))
        return giveUp();
    TTomes T;
    C.FindTomes(L, T);
    DropInvalidCrossings(C, T);
    MarksCut(T, useMarks);
    if (T.GetCount() < needed) {
        C.AddMsg(secError, TranslateTextFmt("Η γραμμή \"%s\" δεν έχει αρκετές τομές με την \"%s\".",
                                            {C.GetNameId(), L.GetName()}));
        return giveUp();
    }
    C.SetPointFlags({pfTomh}, {0}, -1, -1);
    const std::vector<TTomhPoint*> along = CrossingsInOrder(T, swCurve1);
    for (auto it = along.rbegin(); it != along.rend(); ++it)
        TomhToSecPointSigned(**it, C, 1);
    C.MoveInCircle = false;
    const int32_t i0 = C.PList.IndexOf(P0), iN = C.PList.IndexOf(PN);
    if (i0 < 0 || iN < 0)
        C.AddMsg(secError, TranslateTextFmt("Λάθος στον υπολογισμό της γραμμής \"%s\" στη διατομή %s.",
                                            {C.GetNameId(), C.SectionName()}));

    TSecPoint* firstAt = nullptr;
    TSecPoint* lastAt = nullptr;
    if (useMarks) {
        const int32_t f = PointAtCrossing(C, along.front(), true);
        const int32_t l = PointAtCrossing(C, along.back(), false);
        firstAt = !C.FirstTomhOK && f >= 0 ? &C.Point(f) : nullptr;
        lastAt = !C.LastTomhOK && l >= 0 ? &C.Point(l) : nullptr;
    } else {
        if (!C.LastTomhOK)
            for (TSecPoint* p : C.PList)
                if (OnWall(CarriedCrossing(T, *p), 2)) {
                    lastAt = p;
                    break;
                }
        if (!C.FirstTomhOK)
            for (int32_t i = C.Count() - 1; i >= 0; --i)
                if (OnWall(CarriedCrossing(T, C.Point(i)), 1)) {
                    firstAt = &C.Point(i);
                    break;
                }
    }
    const auto crossing = [](const TSecPoint& p) { return p.Tomh != 0; };
    const auto own = [](const TSecPoint& p) { return p.Tomh >= 0; };
    if (!C.FirstTomhOK && !firstAt && i0 >= 0) {
        const int32_t at =
            SearchTrimCrossing(C, i0, true, C.GetFirstTOrder(), C.GetFirstTDepth(), crossing, own);
        firstAt = at >= 0 ? &C.Point(at) : nullptr;
    }
    // The point the first end is kept at: the last end must be cut beyond
    // it, or the line would shrink to a point.
    const int32_t firstKept = firstAt ? C.PList.IndexOf(firstAt) : i0;
    if (!C.LastTomhOK && !lastAt && iN >= 0) {
        const int32_t at =
            SearchTrimCrossing(C, iN, false, C.GetLastTOrder(), C.GetLastTDepth(), crossing, own, firstKept);
        lastAt = at >= 0 ? &C.Point(at) : nullptr;
    }
    if (lastAt && firstKept >= 0 && C.PList.IndexOf(lastAt) <= firstKept)
        lastAt = nullptr;

    bool result = true;
    if (!C.LastTomhOK) {
        if (lastAt) {
            const int32_t at = C.PList.IndexOf(lastAt);
            while (C.Count() - 1 > at)
                C.DeletePoint(C.Count() - 1);
            C.RemoveOriginalEnd(esLast);
            C.LastTomhOK = true;
        } else {
            C.RemoveExtent(esLast);
            C.AddMsg(secError, TranslateTextFmt("Το τελευταίο τμήμα της \"%s\" δεν τέμνει την \"%s\".",
                                                {C.GetNameId(), L.GetName()}));
            result = false;
        }
    }
    if (!C.FirstTomhOK) {
        // A crossing cut away with the last end counts as none.
        const int32_t at = firstAt ? C.PList.IndexOf(firstAt) : -1;
        if (at >= 0) {
            for (int32_t k = 0; k < at; ++k)
                C.DeletePoint(0);
            C.RemoveOriginalEnd(esFirst);
            C.FirstTomhOK = true;
        } else {
            C.RemoveExtent(esFirst);
            C.AddMsg(secError, TranslateTextFmt("Το πρώτο τμήμα της \"%s\" δεν τέμνει την \"%s\".",
                                                {C.GetNameId(), L.GetName()}));
            result = false;
        }
    }
    C.Arrange();
    for (int32_t i = C.Count() - 2; i >= 1; --i)
        if (C.Point(i).Tomh < 0)
            C.DeletePoint(i);
    C.SetPointFlags({pfTomh}, {-1}, -1, -1);
    if (result && C.Count() > 0) {
        C.SetPointFlags({pfInOut}, {0}, -1, -1);
        C.PList.First()->IsWhat = 1;
        C.PList.First()->IsWhatSide = 1;
        C.PList.Last()->IsWhat = 1;
        C.PList.Last()->IsWhatSide = 2;
    }
    return result;
}

void TrimCurveOverlap(TCurve& C, const TCurve& L)
{
    if (C.Count() < 3 || L.Count() < 2)
        return;
    const auto onSegment = [&](const TSecPoint& p, int32_t a, int32_t b, int& code) {
        return PointOnSegment(L.GetX(a), L.GetY(a), L.GetX(b), L.GetY(b), p.X(), p.Y(), code, SectionTolerance);
    };
    bool deleted = false;
    for (int32_t k = L.Count() - 1; k >= 1 && C.Count() > 1;) {
        int code = 0, code2 = 0;
        if (onSegment(*C.PList.Last(), k - 1, k, code) && code != 1) {
            if (onSegment(C.Point(C.Count() - 2), k - 1, k, code2)) {
                C.DeletePoint(C.Count() - 1);
                deleted = true;
                continue;
            }
            break;
        }
        --k;
    }
    if (deleted && C.Count() < 2) {
        C.ClearPoints();
        return;
    }
    deleted = false;
    for (int32_t k = 0; k < L.Count() - 2 && C.Count() > 1;) {
        int code = 0, code2 = 0;
        if (onSegment(*C.PList.First(), k, k + 1, code) && code != 2) {
            if (onSegment(C.Point(1), k, k + 1, code2)) {
                C.DeletePoint(0);
                deleted = true;
                continue;
            }
            break;
        }
        ++k;
    }
    if (deleted && C.Count() < 2)
        C.ClearPoints();
}

namespace {

// The line's first (last) end trimmed to the vertical at x; the cut point
// then.
bool CropEnd(TCurve& line, double x, bool firstEnd, double& cx, double& cy)
{
    TCurve vertical(line.Owner);
    vertical.NewPoint(-1, spPoint, x, -1e9, 0);
    vertical.NewPoint(-1, spPoint, x, 1e9, 0);
    vertical.ReCalcLimits();
    if (!line.TrimCurve(vertical, firstEnd ? esFirst : esLast, 0, 0, -1, -1, false) || line.Count() == 0)
        return false;
    const TSecPoint& p = firstEnd ? *line.PList.First() : *line.PList.Last();
    cx = p.X();
    cy = p.Y();
    return true;
}

// A copy of the end point moved dy, put before (after) it.
void Step(TCurve& line, bool firstEnd, double dy)
{
    const TSecPoint& end = firstEnd ? *line.PList.First() : *line.PList.Last();
    TSecPoint* p = line.NewPoint(firstEnd ? 0 : -1, end);
    if (p)
        p->SetY(end.Y() + dy);
}

}  // namespace

void CropCurveToX(TCurve& line, int32_t direction, double left, double right)
{
    line.ReCalcLimits();
    const double dy = direction == 1 ? 0.01 : -0.01;
    double cx = 0, cy = 0;
    if (left > -1e9 && CropEnd(line, left, true, cx, cy))
        Step(line, true, dy);
    if (right < 1e9 && CropEnd(line, right, false, cx, cy))
        Step(line, false, dy);
}

bool CropCurveToXFollowing(TCurve& line, TCurve& reference, double left, double right)
{
    line.ReCalcLimits();
    reference.ReCalcLimits();
    bool ok = true;
    const auto follow = [&](double x, bool firstEnd) {
        double cx = 0, cy = 0;
        if (!CropEnd(line, x, firstEnd, cx, cy))
            return;
        double h = 0;
        int32_t index = -1;
        // Where the reference crosses the vertical more than once, the first
        // crossing from its start counts.
        if (!reference.YatX(cx, h, index, 1)) {
            ok = false;
            return;
        }
        Step(line, firstEnd, h > cy ? 0.01 : -0.01);
    };
    if (left > -1e9)
        follow(left, true);
    if (right < 1e9)
        follow(right, false);
    return ok;
}

}  // namespace vialtro

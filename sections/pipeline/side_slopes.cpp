/*
 * Joins a side slope to the outer edge of the design line, in fill or in cut, from the steps of a
 * slope set. Both calculations set the side's state to -1, scale the step slopes and look for the
 * ground on separate curves; only then is the design line changed and the state set to 1 for fill
 * or 0 for cut. Step 0 lies next to the ground in a fill but next to the edge in a cut, so the
 * fill search shifts the ground while the cut search builds the slope outward.
 */
#include "sections/pipeline/side_slopes.h"

#include "diagrams/model/diagrammata.h"
#include "sections/diatomh.h"
#include "sections/sec_point_list_geometry.h"
#include "sections/sec_set.h"
#include "sections/tomes.h"
#include "sections/typical/typ_typikh.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace vialtro {

namespace {

constexpr double Tol = 0.00001;

double StepValue(const TTypikh& typ, double fixed, int32_t flag, int32_t code)
{
    if (flag == 0 || flag == 4)
        return fixed;
    if (flag != 2)
        return NoStepValue;
    const TDiagrammata* d = typ.CurDiagrammata();
    if (!d || !d->DiagrammaByCode(code))
        return NoStepValue;
    const double v = d->ValueAt(code, typ.KmAA);
    return std::isfinite(v) ? fixed + v : NoStepValue;
}

// The movement of one step of slope s (percent) and height h in a fill:
// outward dx, down dy.
void FillStepMove(double s, double h, double& dx, double& dy)
{
    // Only the size of s counts: slope 50 and height 2 give dx 2 / 0.5 = 4 and dy 2. A flat step
    // has no drop, so its height is taken as its width: slope 0 and height 3 give dx 3 and dy 0.
    const double a = std::fabs(s);
    const double hh = std::fabs(h);
    if (a <= Tol) {
        dx = hh;
        dy = 0;
    } else if (a < 100000) {
        dx = hh / (a / 100);
        dy = hh;
    } else {
        dx = 0;
        dy = hh;
    }
}

TTypPointRec StepRef(int32_t setId, int32_t index)
{
    TTypPointRec r;
    r.OdoId = TypRecSlopeSet;
    r.LvlId = TypRecSlopeSet;
    r.ModId = setId;
    r.PntId = index;
    return r;
}

bool Near(double ax, double ay, double bx, double by)
{
    return std::fabs(ax - bx) <= Tol && std::fabs(ay - by) <= Tol;
}

// Whether a crossing lies on the segment that ends at point `last` of
// curve 1 (its start point included).
bool OnLastSegment(const TTomhPoint& t, int32_t last)
{
    // Kind 3 is a crossing inside the segment that ends at point t1, kind 2 one on point t1
    // itself.
    return (t.s1 == 3 && t.t1 == last) || (t.s1 == 2 && (t.t1 == last || t.t1 == last - 1));
}

bool IsWallPoint(const TCurve& ground, int32_t index, int32_t side)
{
    if (index < 0 || index >= ground.Count())
        return false;
    const TSecPoint& p = ground.Point(index);
    return p.fCode == 12 && p.Side == side;
}

// The movement of one step in a cut: outward dx, up dy (a negative slope
// goes down).
void CutStepMove(double s, double h, double& dx, double& dy)
{
    FillStepMove(s, h, dx, dy);
    if (s < 0)
        dy = -dy;
}

bool InsideOrUnder(const TCurve& ground, const TSecPoint& p)
{
    return PointInsideCurveArea(p.X(), p.Y(), ground.PList);
}

}  // namespace

double KlishValue(const TTypikh& typ, const TTypKlish& step)
{
    return StepValue(typ, step.Klish, step.KlishF, step.KlishCalcCode);
}

double DValue(const TTypikh& typ, const TTypKlish& step) { return StepValue(typ, step.D, step.DF, step.DCalcCode); }

bool CalcPranhEpix(TDiatomh& section, TTypikh& typ, int32_t aSide, int32_t aPranId)
{
    if (aSide != 1 && aSide != 2)
        return false;
    const bool left = aSide == 1;
    int32_t& state = left ? section.XomStateL : section.XomStateR;
    state = -1;
    const TTypPranes* set = typ.PranesById(aPranId);
    TCurve* tex = section.Tex();
    TCurve* fys = section.FysPer();
    if (!set || !tex || tex->Count() == 0 || fys->Count() < 2)
        return false;
    const int32_t count = std::clamp(set->Count, 0, TypKliseisMax);
    // The step values in the geometry: slopes times the section's factor.
    std::vector<double> slope(static_cast<size_t>(count)), height(static_cast<size_t>(count));
    for (int32_t k = 0; k < count; ++k) {
        const double s = KlishValue(typ, set->KliseisDy[k]);
        const double h = DValue(typ, set->KliseisDy[k]);
        // A step without a value would place the slope anywhere.
        if (s == NoStepValue || h == NoStepValue || !std::isfinite(s) || !std::isfinite(h))
            return false;
        // The factor scales the slope alone: 50 with a factor of 2 becomes 100, while the height
        // keeps its value.
        slope[static_cast<size_t>(k)] = s * section.KlisiFactor;
        height[static_cast<size_t>(k)] = h;
    }
    const double out = left ? -1 : 1;
    const double axisX = section.Axes[2].X;

    // The design line's half on this side, from the axis outward.
    auto half = section.NewCurveByEKSNoAdd(tex->eCode(), tex->Klados, aSide);
    // Design line indices from the axis outward, descending on the left because the line runs from
    // left to right. The first entry is the innermost point, which stays in place when the rest is
    // replaced further down.
    std::vector<int32_t> halfIdx;
    if (left) {
        for (int32_t i = tex->Count() - 1; i >= 0; --i)
            if (tex->Point(i).X() <= axisX + Tol)
                halfIdx.push_back(i);
    } else {
        for (int32_t i = 0; i < tex->Count(); ++i)
            if (tex->Point(i).X() >= axisX - Tol)
                halfIdx.push_back(i);
    }
    if (halfIdx.empty())
        return false;
    for (int32_t i : halfIdx)
        half->NewPoint(-1, tex->Point(i));
    const int32_t edgeAt = half->Count() - 1;
    const double ex = half->Point(edgeAt).X(), ey = half->Point(edgeAt).Y();

    // Does the design line reach the ground or a wall of this side itself?
    bool bySelf = false;
    {
        auto ground = section.NewCurveByEKSNoAdd(fys->eCode(), fys->Klados, fys->Side());
        fys->CopyPointsTo(ground.get());
        TTomes tomes;
        half->FindTomes(*ground, tomes);
        for (int32_t k = 0; k < tomes.GetCount(); ++k) {
            const TTomhPoint& t = *tomes.GetTomh(k, swCurve1);
            // A crossing inside a ground segment counts as a wall when either end of the segment
            // is a wall point of this side. Without a wall, only a crossing at the design line's
            // edge is taken.
            const bool wall = IsWallPoint(*ground, t.t2, aSide) || (t.s2 == 3 && IsWallPoint(*ground, t.t2 - 1, aSide));
            if (!wall && !Near(t.X, t.Y, ex, ey))
                continue;
            // The crossing becomes the half's end.
            const int32_t keep = t.s1 == 2 ? t.t1 : t.t1 - 1;
            // For a crossing inside the segment ending at point 3, keep is 2: the points from 3 on
            // go and the crossing is appended as the new point 3. A crossing on point 3 itself
            // needs no new point.
            while (half->Count() > keep + 1)
                half->DeletePoint(half->Count() - 1);
            if (t.s1 == 3) {
                TSecPoint* p = half->NewPoint(-1, half->Point(keep));
                p->SetX(t.X);
                p->SetY(t.Y);
                p->DimSet = 0;
                p->TypPointRec = {};
            }
            bySelf = true;
            break;
        }
    }

    // The slope: points after the edge with their step's index.
    struct TSlopePoint {
        double x, y;
        int32_t step;
    };
    std::vector<TSlopePoint> slopePts;
    if (!bySelf) {
        bool retried = false;
        bool found = false;
        // The first crossing of step i from the edge with the ground moved
        // by the steps below it; false without one.
        const auto tryStep = [&](int32_t i, bool unbounded, double& cx, double& cy) {
            double sdx = 0, sdy = 0;
            for (int32_t k = 0; k < i; ++k) {
                double dx, dy;
                FillStepMove(slope[static_cast<size_t>(k)], height[static_cast<size_t>(k)], dx, dy);
                sdx += dx;
                sdy += dy;
            }
            auto ground = section.NewCurveByEKSNoAdd(fys->eCode(), fys->Klados, fys->Side());
            fys->CopyPointsTo(ground.get());
            // Moving the ground in and up stands in for building the lower steps. If step 0 moves
            // 4 out and 2 down, the ground goes 4 in and 2 up, and from a crossing found there
            // step 0 ends on the real ground.
            ground->Translate(-out * sdx, sdy, 0);
            auto line = section.NewCurveByEKSNoAdd(tex->eCode(), tex->Klados, aSide);
            line->NewPoint(-1, spPoint, ex, ey, 0);
            double dx, dy;
            // The unbounded height keeps a high fill from running out of steps; otherwise the step
            // stops at its own height.
            FillStepMove(slope[static_cast<size_t>(i)], unbounded ? 1e9 : height[static_cast<size_t>(i)], dx, dy);
            line->NewPoint(-1, spPoint, ex + out * dx, ey - dy, 0);
            TTomes tomes;
            line->FindTomes(*ground, tomes);
            for (int32_t k = 0; k < tomes.GetCount(); ++k) {
                const TTomhPoint& t = *tomes.GetTomh(k, swCurve1);
                if (OnLastSegment(t, 1)) {
                    cx = t.X;
                    cy = t.Y;
                    return true;
                }
            }
            return false;
        };
        // Steps are added from the ground up and the first to meet the moved ground ends the
        // search. With heights 2 and 3 and the edge 4 above flat ground, step 0 falls short; for
        // step 1 the ground is raised by 2 and the crossing lies 2 below the edge.
        for (int32_t i = 0; i < count && !found; ++i) {
            double cx = 0, cy = 0;
            if (!tryStep(i, i == count - 1, cx, cy))
                continue;
            int32_t top = i;
            // A top step lower than DyLimmit is given up if the step below can be stretched
            // instead. With a limit of 0.5, a step 0 of height 2 and a fill of 2.3, step 0 takes
            // the remaining 0.3. If the second try finds nothing, the first crossing stands.
            if (!retried && i > 0 && std::fabs(cy - ey) < set->DyLimmit) {
                retried = true;
                double rx = 0, ry = 0;
                if (tryStep(i - 1, true, rx, ry)) {
                    top = i - 1;
                    cx = rx;
                    cy = ry;
                }
            }
            // The top step down to the crossing, then the steps below it.
            const double sTop = slope[static_cast<size_t>(top)];
            // A flat top step is measured by its width, because FillStepMove reads its height as a
            // width.
            const double hTop = std::fabs(sTop) <= Tol ? std::fabs(cx - ex) : std::fabs(ey - cy);
            double x = ex, y = ey;
            for (int32_t k = top; k >= 0; --k) {
                double dx, dy;
                FillStepMove(slope[static_cast<size_t>(k)], k == top ? hTop : height[static_cast<size_t>(k)], dx, dy);
                x += out * dx;
                y -= dy;
                slopePts.push_back({x, y, k});
            }
            found = true;
        }
        if (!found)
            return false;
        // Low fills end in one segment of a width of their own.
        const TSlopePoint& last = slopePts.back();
        const TSlopePoint& before = slopePts.size() > 1 ? slopePts[slopePts.size() - 2] : TSlopePoint{ex, ey, 0};
        const double dxl = std::fabs(last.x - before.x);
        const double lastSlope = dxl > 0 ? std::fabs(last.y - before.y) / dxl * 100 : INFINITY;
        if (set->CalcMode == 1 && std::fabs(ey - last.y) < set->Hlim && lastSlope > Tol) {
            // The run per unit of height times Bfac, up to Bmax: a last slope of 50 and Bfac 1.5
            // give 2 * 1.5 = 3. A vertical last segment gives 0.
            const double width = std::min(set->Bfac * std::fabs(100 / lastSlope), set->Bmax);
            const double x = ex + out * width;
            double y = 0;
            int32_t at = -1;
            // The height query reads the stored limits.
            fys->ReCalcLimits();
            if (!fys->YatX(x, y, at, 1))
                return false;
            const int32_t step = slopePts.front().step;
            slopePts.assign(1, {x, y, step});
        }
    }

    // Into the design line.
    if (bySelf) {
        // The innermost point stays and those beyond it are put back from the shortened half. On
        // the left the deletion runs downward so that the indices still to be deleted stay valid.
        const int32_t innermost = halfIdx.front();
        if (left) {
            for (int32_t i = innermost - 1; i >= 0; --i)
                tex->DeletePoint(i);
        } else {
            while (tex->Count() > innermost + 1)
                tex->DeletePoint(tex->Count() - 1);
        }
    }
    state = 1;
    if (left) {
        section.PranhLid = aPranId;
        section.PranhELid = aPranId;
        // On the left a point carries the kind of the segment outward of it, so the old edge needs
        // the mark too.
        tex->Point(0).IsWhat = 1;
        tex->Point(0).IsWhatSide = 1;
    } else {
        section.PranhRid = aPranId;
        section.PranhERid = aPranId;
    }
    TSecPoint* lastInserted = nullptr;
    const auto insert = [&](const TSecPoint& org, double x, double y, TDimSet dims, const TTypPointRec& ref) {
        TSecPoint* p = tex->NewPoint(left ? 0 : -1, org);
        p->SetX(x);
        p->SetY(y);
        p->IsWhat = 1;
        p->IsWhatSide = aSide;
        p->Side = aSide;
        p->DimSet = dims;
        p->TypPointRec = ref;
        lastInserted = p;
    };
    if (bySelf) {
        for (int32_t i = 1; i < half->Count(); ++i) {
            const TSecPoint& h = half->Point(i);
            insert(h, h.X(), h.Y(), h.DimSet, h.TypPointRec);
        }
    } else {
        // The slope points take the edge's codes.
        auto scratch = section.NewCurveByEKSNoAdd(tex->eCode(), tex->Klados, aSide);
        // The codes come from a scratch copy, because each insertion on the left puts another
        // point at index 0 of the design line.
        const TSecPoint& edge = *scratch->NewPoint(-1, tex->Point(left ? 0 : tex->Count() - 1));
        for (const TSlopePoint& s : slopePts)
            insert(edge, s.x, s.y, set->KliseisDy[s.step].DimSet, StepRef(aPranId, s.step));
    }
    TSecPoint& marked = lastInserted ? *lastInserted : tex->Point(tex->Count() - 1);
    marked.DimSet |= DimFlagBit(dfTexEnd);
    return true;
}

// The slope is built on its own curve, cut at an accepted crossing, widened for a low cut and then
// shifted to the shoulder. The shift is the first stage that touches the design line, and false is
// returned only before it.
bool CalcPranhOryg(TDiatomh& section, TTypikh& typ, int32_t aSide, int32_t aPranId)
{
    if (aSide != 1 && aSide != 2)
        return false;
    const bool left = aSide == 1;
    int32_t& state = left ? section.XomStateL : section.XomStateR;
    state = -1;
    TTypPranes* set = typ.PranesById(aPranId);
    TCurve* tex = section.Tex();
    TCurve* fys = section.FysPer();
    if (!set || !tex || tex->Count() == 0 || fys->Count() < 2)
        return false;
    const int32_t count = std::clamp(set->Count, 0, TypKliseisMax);
    std::vector<double> slope(static_cast<size_t>(count)), height(static_cast<size_t>(count));
    const double maxBerm = typ.RoadOptions().MaxPaginaKlish;
    for (int32_t k = 0; k < count; ++k) {
        TTypKlish& step = set->KliseisDy[k];
        const double s = KlishValue(typ, step);
        const double h = DValue(typ, step);
        if (s == NoStepValue || h == NoStepValue || !std::isfinite(s) || !std::isfinite(h))
            return false;
        slope[static_cast<size_t>(k)] = s * section.KlisiFactor;
        height[static_cast<size_t>(k)] = h;
        // Judged after scaling and stored in the typical section's set, so berm() reads the result
        // for this section.
        step.Pagina = std::fabs(slope[static_cast<size_t>(k)]) <= maxBerm;
    }
    const auto required = [&](int32_t k) { return k >= 0 && k < count && set->KliseisDy[k].Required; };
    const auto berm = [&](int32_t k) { return k >= 0 && k < count && set->KliseisDy[k].Pagina; };
    const double out = left ? -1 : 1;
    const TSecPoint& edge = tex->Point(left ? 0 : tex->Count() - 1);
    const double ex = edge.X(), ey = edge.Y();
    fys->ReCalcLimits();

    // The slope line: the edge, then the end of each step built; the step
    // of segment k is k.
    auto line = section.NewCurveByEKSNoAdd(tex->eCode(), tex->Klados, aSide);
    // Point k + 1 of the line ends step k, so a crossing on point 3, or inside the segment ending
    // there, belongs to step 2. One on the edge counts for step 0.
    const auto stepOf = [](const TTomhPoint& t) { return t.s1 == 3 ? t.t1 - 1 : std::max(t.t1 - 1, 0); };
    const auto cutAt = [&](int32_t k, double x, double y) {
        while (line->Count() > k + 2)
            line->DeletePoint(line->Count() - 1);
        line->Point(k + 1).SetX(x);
        line->Point(k + 1).SetY(y);
    };
    bool found = false;
    for (int32_t i = 0; i < count && !found; ++i) {
        line->ClearPoints();
        line->NewPoint(-1, spPoint, ex, ey, 0);
        if (berm(i) || required(i))
            continue;
        double x = ex, y = ey;
        for (int32_t k = 0; k <= i; ++k) {
            double h = height[static_cast<size_t>(k)];
            if (k == i) {
                // The last step is made long enough for high ground. An earlier one is stretched
                // by DyLimmit when the next has another slope: with height 5 and a limit of 0.5, a
                // cut of 5.3 still ends on this step.
                if (i == count - 1)
                    h = 1e9;
                else if (std::fabs(slope[static_cast<size_t>(i)] - slope[static_cast<size_t>(i + 1)]) > Tol)
                    h += set->DyLimmit;
            }
            double dx, dy;
            CutStepMove(slope[static_cast<size_t>(k)], h, dx, dy);
            x += out * dx;
            y += dy;
            TSecPoint* p = line->NewPoint(-1, spPoint, x, y, 0);
            p->DimSet = set->KliseisDy[k].DimSet;
            p->TypPointRec = StepRef(aPranId, k);
        }
        TTomes tomes;
        line->FindTomes(*fys, tomes);
        const int32_t n = tomes.GetCount();
        int32_t accepted = -1;
        for (int32_t c = 0; c < n; ++c) {
            const TTomhPoint& t = *tomes.GetTomh(c, swCurve1);
            const int32_t k = stepOf(t);
            const TSecPoint& end = line->Point(std::min(k + 1, line->Count() - 1));
            // A required step must be built in full, so only a crossing at its end can finish the
            // slope there; on a berm only the last crossing can.
            if (required(k) && !Near(t.X, t.Y, end.X(), end.Y()))
                continue;
            if (berm(k) && c != n - 1)
                continue;
            accepted = c;
            break;
        }
        if (accepted < 0)
            continue;
        const TTomhPoint& acc = *tomes.GetTomh(accepted, swCurve1);
        cutAt(stepOf(acc), acc.X, acc.Y);
        // The shape: the end of the leading required steps and the point
        // before the end lie in the cut.
        int32_t lead = 0;
        // With two leading required steps lead is 2, and point 2 is their end; with none the check
        // falls on point 1.
        while (lead < count && required(lead))
            ++lead;
        const int32_t leadEnd = std::max(lead, 1);
        if (leadEnd < line->Count() - 1 && !InsideOrUnder(*fys, line->Point(leadEnd)))
            continue;
        if (line->Count() >= 2 && !InsideOrUnder(*fys, line->Point(line->Count() - 2))) {
            bool ended = false;
            // Earlier crossings are tried from the nearest back. The step must still be in the
            // shortened line, which keeps cutAt within its points, and must start in the cut.
            for (int32_t c = accepted - 1; c >= 0 && !ended; --c) {
                const TTomhPoint& t = *tomes.GetTomh(c, swCurve1);
                const int32_t k = stepOf(t);
                if (required(k) || k + 1 >= line->Count() || !InsideOrUnder(*fys, line->Point(k)))
                    continue;
                cutAt(k, t.X, t.Y);
                ended = true;
            }
            if (!ended)
                continue;
        }
        found = true;
    }
    if (!found)
        return false;

    // Low cuts end in one segment of a width of their own.
    {
        const int32_t m = line->Count();
        const TSecPoint& a = line->Point(m - 2);
        const TSecPoint& b = line->Point(m - 1);
        const double dxl = std::fabs(b.X() - a.X());
        const double lastSlope = dxl > 0 ? std::fabs(b.Y() - a.Y()) / dxl * 100 : INFINITY;
        if (set->CalcMode == 1 && std::fabs(b.Y() - ey) < set->Hlim && lastSlope > Tol) {
            const double width = std::min(set->Bfac * std::fabs(100 / lastSlope), set->Bmax);
            // Drops steps from the end until the one before the last is required or a single
            // segment is left. With only step 0 required, four points shrink to three: the edge,
            // the end of step 0 and the end that moves.
            while (line->Count() > 2 && !required(line->Count() - 3))
                line->DeletePoint(line->Count() - 1);
            const double x = line->Point(line->Count() - 2).X() + out * width;
            double y = 0;
            int32_t at = -1;
            if (!fys->YatX(x, y, at, 1))
                return false;
            line->Point(line->Count() - 1).SetX(x);
            line->Point(line->Count() - 1).SetY(y);
        }
    }

    // The automatic shoulder line moves the slope through its point.
    const TTypOdostrosia* odo = typ.OdostrosiaById(left ? section.OdoLid : section.OdoRid);
    const TTypPoint* zak = odo && odo->AutoZAK ? odo->AutoZAKPoint() : nullptr;
    if (zak) {
        const bool leftOdo = odo->Side == 1;
        const double target = zak->X + (leftOdo ? -odo->AutoZAKDx : odo->AutoZAKDx);
        double sx = 0;
        int32_t at = -1;
        line->ReCalcLimits();
        // Finds where the slope passes the shoulder's height and shifts it sideways by the
        // difference: from 6.0 to a target of 6.5 is 0.5. If it finds no such place, the slope is
        // not shifted.
        if (line->XatY(zak->Y, sx, at, 2, 0)) {
            line->Translate(target - sx, 0, 0);
            const int32_t texEnd = leftOdo ? esFirst : esLast;
            // The shifted slope no longer starts at the design line's edge, so both are extended
            // and trimmed against each other to meet again, and the extensions are removed
            // afterwards.
            line->ExtentCurve(1e9, esFirst);
            tex->ExtentCurve(1e9, texEnd);
            if (line->TrimCurve(*tex, esFirst, 4, 4, 0, 0, false))
                tex->TrimCurve(*line, texEnd, 4, 4, 0, 0, false);
            line->RemoveExtent(esFirst);
            tex->RemoveExtent(texEnd);
            tex->PList.OrgFirst = nullptr;
            tex->PList.OrgLast = nullptr;
        }
    }

    // Into the design line.
    state = 0;
    if (left) {
        section.PranhLid = aPranId;
        section.PranhOLid = aPranId;
    } else {
        section.PranhRid = aPranId;
        section.PranhORid = aPranId;
    }
    const auto kindOf = [&](int32_t k) { return required(k) ? 5 : berm(k) ? 6 : 1; };
    const int32_t m = line->Count();
    auto scratch = section.NewCurveByEKSNoAdd(tex->eCode(), tex->Klados, aSide);
    const TSecPoint& codes = *scratch->NewPoint(-1, tex->Point(left ? 0 : tex->Count() - 1));
    // Point 0 is the edge, already in the design line. For steps plain, berm and plain, going
    // outward, the right side gets kinds 1, 6 and 1 and the left side 6, 1 and 1.
    for (int32_t j = 1; j < m; ++j) {
        const TSecPoint& s = line->Point(j);
        TSecPoint* p = tex->NewPoint(left ? 0 : -1, codes);
        p->SetX(s.X());
        p->SetY(s.Y());
        p->IsWhatSide = aSide;
        p->Side = aSide;
        p->DimSet = s.DimSet;
        p->TypPointRec = s.TypPointRec;
        // The kind of the step on the point's left: on the right the step
        // that ends at it, on the left the step outward of it.
        p->IsWhat = left ? (j == m - 1 ? 1 : kindOf(j)) : kindOf(j - 1);
    }
    // The m - 1 insertions at the front have pushed the old edge to index m - 1, where it takes
    // the kind of step 0.
    if (left && m > 1)
        tex->Point(m - 1).IsWhat = kindOf(0);
    return true;
}

bool CalcPranh(TDiatomh& section, TTypikh& typ, int32_t aSide, int32_t aPranId)
{
    const TTypPranes* set = typ.PranesById(aPranId);
    // Without a set there is no kind to choose by, so the side is marked as failed here.
    if (!set) {
        (aSide == 1 ? section.XomStateL : section.XomStateR) = -1;
        return false;
    }
    return set->Kind == 1 ? CalcPranhEpix(section, typ, aSide, aPranId) : CalcPranhOryg(section, typ, aSide, aPranId);
}

}  // namespace vialtro

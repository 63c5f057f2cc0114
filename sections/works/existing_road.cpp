/*
 * Fits a section's design line to the curves of an existing road, and reads dimension points and
 * 3D points off computed curves. CalcYfistameno uses the ground outline and the design outline as
 * working surfaces: it saves points, lets the TWorksClosing cut the old pavement strip and the
 * existing-road curves in, takes the design line from the result and then overwrites both
 * outlines. Whatever needs the fitted outline must therefore read it before that last step.
 * FillDimPoints relies on the marks and sides that the design outline's points carry when it is
 * called. Fill3DPoints works on one curve and needs just the main axis of its section.
 */
#include "sections/works/existing_road.h"

#include "core/text_helpers.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/curve.h"
#include "sections/curve_trim_shape.h"
#include "sections/diatomh.h"
#include "sections/land_take.h"
#include "sections/works/walls.h"
#include "sections/works/works_closing.h"

#include <cmath>
#include <optional>

namespace vialtro {

namespace {

// Coordinates are in metres, so points closer than a hundredth of a millimetre count as one.
constexpr double Tol = 1e-5;

bool Near(double a, double b) { return std::fabs(a - b) <= Tol; }

// The value of a limit diagram at the section's station; nothing when the
// diagram is missing or gives no value there.
std::optional<double> LimitValue(const TDiagrammata* diagrams, int32_t code, double km)
{
    const TDiagramma* d = diagrams ? diagrams->DiagrammaByCode(code) : nullptr;
    if (!d)
        return std::nullopt;
    const double v = d->ValueAt(km);
    // An infinite or NaN value is refused too, since the result goes straight into an X
    // coordinate.
    if (v == Undefined || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Serves both to save points into a local curve and to put them back, hence the clearing first and
// the fresh limits after.
void CopyPoints(const TCurve& from, TCurve& to)
{
    to.ClearPoints();
    from.CopyPointsTo(&to);
    to.ReCalcLimits();
}

// Echo switched off for the closings; the old state back afterwards.
struct TEchoOff {
    TSecErrorList* list;
    bool was = true;
    explicit TEchoOff(TSecErrorList* l) : list(l)
    {
        if (list) {
            was = list->Echo();
            list->EchoOff();
        }
    }
    ~TEchoOff()
    {
        // Echo returns only if it was on at the start, so a silence set further out survives this
        // one.
        if (list && was)
            list->EchoOn();
    }
};

void DeleteCurvesWithId(TDiatomh& section, int32_t id)
{
    // Runs backwards because a deletion moves the later curves down by one.
    for (int32_t i = section.Curves.Count() - 1; i >= 0; --i)
        if (section.Curves.GetItem(i)->id == id)
            section.DelCurve(section.Curves.GetItem(i));
}

// The pavement of the existing road between the limits cut out of the
// design outline by a closed strip under the ground outline.
bool RemoveOldPavement(TDiatomh& section, const TDiagrammata* diagrams, TWorksClosing& closing)
{
    const std::optional<double> vl = LimitValue(diagrams, -5, section.KmAA());
    const std::optional<double> vr = LimitValue(diagrams, 5, section.KmAA());
    // With neither limit given there is nothing to remove, which counts as success.
    if (!vl && !vr)
        return true;
    TCurve* ground = section.Fys();
    TCurve* fp = section.FysPer();
    ground->ReCalcLimits();
    fp->ReCalcLimits();
    const double ax = section.Axes[2].X;
    // With the axis at 0, a factor of 1 and limits of 3.5 and 4, the strip runs from -3.5 to 4.
    double leftX = vl ? ax - *vl * section.DxFactor : ground->minX();
    double rightX = vr ? ax + *vr * section.DxFactor : ground->maxX();
    if (rightX < leftX - Tol) {
        if (section.Errors) {
            // Echo is forced on so that this warning shows even in a silent calculation, then
            // switched off again if it was off.
            const bool was = section.Errors->Echo();
            section.Errors->EchoOn();
            section.Errors->AddMsg(
                secWarning, &section,
                TranslateTextFmt("Ελέγξτε τα διαγράμματα υφιστάμενου δρόμου στη Χ.Θ. %s για δίπλωμα μεταξύ τους.",
                                 {StationTextDec(section.GetKmPos())}));
            if (!was)
                section.Errors->EchoOff();
        }
        std::swap(leftX, rightX);
    }
    double hL, hR;
    int32_t at = -1;
    if (!fp->YatX(leftX, hL, at, 1) || !fp->YatX(rightX, hR, at, 2))
        return true;
    const int32_t n = fp->Count();
    int32_t start = 0;
    // Picks the outline points between the limits. For points at -5, -3, 0, 3, 5 and limits of
    // -3.5 and 3.5, start becomes 1 and end becomes 3. Where several points share a limit's X, the
    // last one is taken on the left and the first one on the right, so vertical steps at the
    // limits stay out.
    for (int32_t i = n - 1; i >= 0; --i) {
        if (Near(fp->GetX(i), leftX)) {
            start = i;
            break;
        }
        if (fp->GetX(i) < leftX - Tol) {
            start = i + 1;
            break;
        }
    }
    int32_t end = n - 1;
    for (int32_t i = 0; i < n; ++i) {
        if (Near(fp->GetX(i), rightX)) {
            end = i;
            break;
        }
        if (fp->GetX(i) > rightX + Tol) {
            end = i - 1;
            break;
        }
    }
    TCurve* strip = section.NewCurveByEKS(ExistingRoadStripWork, klSingle, 3);
    strip->AutoRemove = true;
    for (int32_t i = start; i <= end; ++i)
        strip->NewPoint(-1, spPoint, fp->GetX(i), fp->GetY(i), 0);
    // The strip has to end exactly on the limits, so the interpolated heights are added where no
    // outline point lies there. An empty range, with start above end, also gets its two ends this
    // way.
    if (strip->Count() == 0 || !Near(strip->GetX(0), leftX))
        strip->NewPoint(0, spPoint, leftX, hL, 0);
    if (!Near(strip->GetX(strip->Count() - 1), rightX))
        strip->NewPoint(-1, spPoint, rightX, hR, 0);
    // Both limits fell on one spot, so there is no width to remove.
    if (strip->Count() <= 1) {
        section.DelCurve(strip);
        return true;
    }
    // Short legs 0.1 downwards at both ends give the strip depth. They are marked by side, 1 for
    // the left and 2 for the right.
    TSecPoint* a = strip->NewPoint(0, spPoint, strip->GetX(0), strip->GetY(0) - 0.1, 0);
    a->IsWhat = 1;
    a->IsWhatSide = 1;
    const int32_t last = strip->Count() - 1;
    TSecPoint* b = strip->NewPoint(-1, spPoint, strip->GetX(last), strip->GetY(last) - 0.1, 0);
    b->IsWhat = 1;
    b->IsWhatSide = 2;
    strip->ReCalcLimits();
    bool ok;
    {
        TEchoOff quiet(section.Errors);
        ok = closing.CloseCurve(*strip, false);
    }
    // The id is passed by value, so it stays usable after the strip itself is deleted.
    DeleteCurvesWithId(section, strip->id);
    return ok;
}

// The design line anew from the design outline between its design-line
// points; false when there are none.
bool DesignFromOutline(TDiatomh& section)
{
    TCurve* tp = section.TexPer();
    TCurve* tex = section.Tex();
    const int32_t n = tp->Count();
    int32_t i1 = -1, i2 = -1;
    // A point's fCode is taken as that of the segment ending at it, so the design line starts one
    // point before the first point of family 1.
    for (int32_t j = 1; j < n; ++j)
        if (tp->Point(j).fCode == 1) {
            i1 = j - 1;
            break;
        }
    for (int32_t j = n - 1; j >= 0; --j)
        if (tp->Point(j).fCode == 1) {
            i2 = j;
            break;
        }
    if (i1 < 0 || i2 < 0)
        return false;
    // A vertical existing-road step that rises from either end is taken in as well, so the line
    // starts and ends at the top of it.
    while (i1 > 0 && Near(tp->GetX(i1 - 1), tp->GetX(i1)) && tp->Point(i1).fCode == ExistingRoadFamily &&
           tp->GetY(i1 - 1) >= tp->GetY(i1) - Tol)
        --i1;
    while (i2 < n - 1 && Near(tp->GetX(i2 + 1), tp->GetX(i2)) && tp->Point(i2 + 1).fCode == ExistingRoadFamily &&
           tp->GetY(i2 + 1) >= tp->GetY(i2) - Tol)
        ++i2;
    if (i1 >= i2)
        return false;
    tex->ClearPoints();
    for (int32_t i = i1; i <= i2; ++i)
        tex->NewPoint(-1, tp->Point(i));
    // The first point's own codes belong to the segment before it, which is not part of the design
    // line, so it takes those of the second point.
    TSecPoint& first = tex->Point(0);
    const TSecPoint& second = tex->Point(1);
    first.IsWhat = second.IsWhat;
    first.IsWhatSide = second.IsWhatSide;
    first.FytFlag = second.FytFlag;
    first.fCode = second.fCode;
    first.eCode = second.eCode;
    first.eId = second.eId;
    first.Side = second.Side;
    first.Klados = second.Klados;
    first.Road = second.Road;
    if (tex->Count() > 2) {
        // A vertical start keeps one step of 1 mm.
        int32_t k = 0;
        // k counts the points after the first that share its X. For heights 101, 100.5, 100 at one
        // X, k is 2: one point is deleted, the corner at 100 stays and the new start lies at
        // 100.001. A line that is vertical throughout is left alone.
        while (k + 1 < tex->Count() && Near(tex->GetX(k + 1), tex->GetX(0)))
            ++k;
        if (k >= 1 && k + 1 < tex->Count()) {
            const double y0 = tex->GetY(0);
            for (int32_t d = 0; d < k - 1; ++d)
                tex->DeletePoint(0);
            const double yr = tex->GetY(1);
            tex->SetY(0, yr + (y0 > yr ? 0.001 : -0.001));
            tex->Point(0).IsWhat = 1;
            tex->Point(0).IsWhatSide = 1;
        }
    }
    if (tex->Count() > 2) {
        const int32_t m = tex->Count() - 1;
        int32_t k = 0;
        // The same shortening from the other end; y0 is read before the deletions because it
        // decides whether the step goes up or down.
        while (m - k - 1 >= 0 && Near(tex->GetX(m - k - 1), tex->GetX(m)))
            ++k;
        if (k >= 1 && m - k > 0) {
            const double y0 = tex->GetY(m);
            for (int32_t d = 0; d < k - 1; ++d)
                tex->DeletePoint(tex->Count() - 1);
            const int32_t e = tex->Count() - 1;
            const double yr = tex->GetY(e - 1);
            tex->SetY(e, yr + (y0 > yr ? 0.001 : -0.001));
            tex->Point(e).IsWhat = 1;
            tex->Point(e).IsWhatSide = 2;
        }
    }
    tex->ReCalcLimits();
    return true;
}

}  // namespace

bool CalcYfistameno(TDiatomh& section, const TDiagrammata* diagrams, TWorksClosing& closing)
{
    TCurve* tex = section.Tex();
    TCurve* fp = section.FysPer();
    TCurve* tp = section.TexPer();
    // Working copies, needed because the steps below change both curves in place.
    TCurve texCopy(&section), fpCopy(&section);
    CopyPoints(*tex, texCopy);
    CopyPoints(*fp, fpCopy);
    tex->ReCalcLimits();
    tp->ReCalcLimits();
    bool result = TrimAndShapeTexSecondStage(*tex, *tp, false, false, false);
    bool fitted = false;
    if (result) {
        const bool echo = section.Errors ? section.Errors->Echo() : true;
        if (section.OdoYfistamenosDel)
            result = RemoveOldPavement(section, diagrams, closing);
        for (TCurve* c : section.CurvesOfFamily(ExistingRoadFamily)) {
            if (c->UsedState != 0)
                continue;
            TCurve own(&section);
            // The curve gets its own points back after the closing, whatever the closing did to
            // them. A failed closing turns the result false, but the remaining curves are still
            // closed and the fit is still tried.
            CopyPoints(*c, own);
            bool ok;
            {
                TEchoOff quiet(section.Errors);
                ok = closing.CloseCurve(*c, false);
            }
            CopyPoints(own, *c);
            if (!ok)
                result = false;
        }
        if (section.Errors) {
            if (echo)
                section.Errors->EchoOn();
            else
                section.Errors->EchoOff();
        }
        // Has to come before the outlines are reset below, since it reads the design outline that
        // the closings shaped.
        fitted = DesignFromOutline(section);
    }
    // Also undoes the trimming at the top when that step itself failed.
    if (!fitted)
        CopyPoints(texCopy, *tex);
    CopyPoints(fpCopy, *fp);
    CopyPoints(*fp, *tp);
    return result;
}

void FillDimPoints(TDiatomh& section, TDimPointArray& DimPoints)
{
    section.PaginesL.clear();
    section.PaginesR.clear();
    for (auto& kind : DimPoints)
        for (TDimPoint& d : kind)
            d = TDimPoint{false, -1, 0, -1, -1};
    TCurve* tp = section.TexPer();
    const int32_t n = tp->Count();
    // Every flag from dfOdo to dfPagina, used to pass over points without any mark of interest.
    const TDimSet marked = [] {
        TDimSet s = 0;
        for (int32_t f = dfOdo; f <= dfPagina; ++f)
            s |= DimFlagBit(static_cast<TDimFlag>(f));
        return s;
    }();
    const auto take = [&](int32_t i, int32_t lr) {
        const TSecPoint& p = tp->Point(i);
        for (int32_t kind : {6, 7, 5, 4, 3, 2, 1}) {
            // Kind k is stored at index k - 1 and belongs to the flag with value k + 1, so kind 7
            // sits at index 6 and answers to flag 8. A slot already valid is not overwritten.
            TDimPoint& d = DimPoints[static_cast<size_t>(kind - 1)][static_cast<size_t>(lr)];
            if (DimSetHas(p.DimSet, static_cast<TDimFlag>(kind + 1)) && !d.valid)
                d = TDimPoint{true, p.X(), p.Y(), tp->id, i};
        }
    };
    for (int32_t i = 0; i < n; ++i)
        if (tp->Point(i).Side == 1 && (tp->Point(i).DimSet & marked) != 0)
            take(i, 0);
    for (int32_t i = n - 1; i >= 0; --i)
        if (tp->Point(i).Side == 2 && (tp->Point(i).DimSet & marked) != 0)
            take(i, 1);
    // Pairs are stored as the neighbour towards the other side first, then the marked point. A
    // mark on either of the last two points gives no pair here, nor does one on the first two
    // points in the loop for the right.
    for (int32_t i = n - 1; i >= 0; --i) {
        const TSecPoint& p = tp->Point(i);
        if (p.Side == 1 && DimSetHas(p.DimSet, dfPagina) && i < n - 2) {
            section.PaginesL.push_back({tp->GetX(i + 1), tp->GetY(i + 1), 0});
            section.PaginesL.push_back({p.X(), p.Y(), 0});
        }
    }
    for (int32_t i = 0; i < n; ++i) {
        const TSecPoint& p = tp->Point(i);
        if (p.Side == 2 && DimSetHas(p.DimSet, dfPagina) && i >= 2) {
            section.PaginesR.push_back({tp->GetX(i - 1), tp->GetY(i - 1), 0});
            section.PaginesR.push_back({p.X(), p.Y(), 0});
        }
    }
    const auto edgeFamily = [](int32_t f) { return f == 1 || f == 6 || f == 8 || f == 13; };
    TDimPoint& left7 = DimPoints[6][0];
    // Without a marked point, kind 7 falls back to the outer ends of the edge families. On the
    // left that is the point before the first such segment, on the right the end point of the last
    // one.
    if (!left7.valid)
        for (int32_t i = 1; i < n; ++i)
            if (edgeFamily(tp->Point(i).fCode) && tp->Point(i).Side != 2) {
                left7 = TDimPoint{true, tp->GetX(i - 1), tp->GetY(i - 1), tp->id, i - 1};
                break;
            }
    TDimPoint& right7 = DimPoints[6][1];
    if (!right7.valid)
        for (int32_t i = n - 1; i >= 0; --i)
            if (edgeFamily(tp->Point(i).fCode) && tp->Point(i).Side != 1) {
                right7 = TDimPoint{true, tp->GetX(i), tp->GetY(i), tp->id, i};
                break;
            }
    FillKatastroma(section);
}

// Dimension points already filled keep their values until FillDimPoints runs again.
void ClearAllDimPoints(TDiatomh& section)
{
    for (TCurve* c : section.Curves)
        if (c->fCode > 0)
            for (TSecPoint* p : c->PList)
                p->DimSet = 0;
}

bool Fill3DPoints(TCurve& tc, T3DSecArray& p)
{
    p.clear();
    const TDiatomh* section = tc.Section();
    const double ax = section ? section->Axes[2].X : 0;
    int32_t side = -1;
    int32_t axisAt = -1;
    tc.ReCalcLimits();
    for (int32_t i = 0; i < tc.Count(); ++i) {
        const TSecPoint& q = tc.Point(i);
        // Left out of the result, though such a point still shapes the curve that YatX reads.
        if (q.eCode < 0)
            continue;
        // The curve has passed the axis without a point on it, so one is interpolated. With the
        // axis at 0, points at -2 and 3 give -2 with side -1, 0 with side 0 and 3 with side 1.
        if (axisAt < 0 && q.X() > ax + Tol) {
            double y;
            int32_t index = -1;
            if (!tc.YatX(ax, y, index, 1) || index < 0) {
                p.clear();
                return false;
            }
            axisAt = static_cast<int32_t>(p.size());
            p.push_back({ax, y, tc.Point(index).eCode, 0, false});
            side = 1;
        }
        // Further points at the axis, as in a vertical step there, count as right of it, which
        // keeps the axis point single.
        if (axisAt < 0 && Near(q.X(), ax)) {
            axisAt = static_cast<int32_t>(p.size());
            p.push_back({q.X(), q.Y(), q.eCode, 0, false});
            side = 1;
            continue;
        }
        p.push_back({q.X(), q.Y(), q.eCode, side, false});
    }
    if (axisAt < 0) {
        p.clear();
        return false;
    }
    p[static_cast<size_t>(axisAt)].Axis = true;
    return true;
}

}  // namespace vialtro

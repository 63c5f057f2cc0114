/*
 * Derives diagrams of a road from others it already has or from the ground of its sections. Two
 * functions only set up defaults over the range the existing diagrams cover, sharing Widen and
 * Fallbacks for it. The other two renew their target diagrams first and then fill them point by
 * point with slopes in percent.
 */
#include "sections/works/diagram_tools.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"

#include <cmath>
#include <memory>

namespace vialtro {

namespace {

constexpr double SlopeTol = 0.00001;

void Widen(const TDiagramma& d, double& start, double& end)
{
    // Needs at least one point, which callers check first, and takes the first and last points as
    // the extremes, so points must run in order of X.
    start = std::min(start, d.iPoint(0)->X);
    end = std::max(end, d.iPoint(d.Count() - 1)->X);
}

void Fallbacks(double& start, double& end)
{
    // A seed still in place means no diagram widened the range; it is then opened to -1e9 and 1e9
    // instead of staying inverted.
    if (start == 1e9)
        start = -1e9;
    if (end == -1e9)
        end = 1e9;
}

}  // namespace

double MakeTypDiagrammata(const TDiagrammata& road, TDiagrammata& typ)
{
    typ.Clear();
    double start = 1e9, end = -1e9;
    for (const auto& d : road.Diags) {
        if (d->Count() < 1)
            continue;
        Widen(*d, start, end);
        auto copy = std::make_unique<TDiagramma>(&typ);
        d->CopyTo(*copy);
        copy->Name = d->Name + "(T)";
        if (d->Code == 0) {
            copy->ClearPoints();
            copy->AddPoint(-1, start, 2, 0);
            copy->AddPoint(-1, end, 2, 0);
        }
        typ.Diags.push_back(std::move(copy));
    }
    Fallbacks(start, end);
    typ.MakeDefaults(start, end, " (T)");
    // Middle of the covered range, rounded: 100 to 351 gives 226, and a road without usable
    // diagrams gives 0.
    return std::round((start + end) / 2);
}

void MakeFakeDiagrammata(TDiagrammata& road)
{
    double start = 1e9, end = -1e9;
    for (const auto& d : road.Diags)
        if (d->Count() > 1)
            Widen(*d, start, end);
    Fallbacks(start, end);
    road.MakeDefaults(start, end, " (O)");
}

void CreateYfistEpikliseis(const TSec& set, TDiagrammata& road, int32_t dcCode, int32_t dcNewCode)
{
    const TDiagramma* source = road.DiagrammaByCode(dcCode);
    TDiagramma& target = road.ReNewDiagramma(dcNewCode, DiagramKindNames(dcNewCode).Full);
    int32_t withoutGround = 0;
    for (const TIndexItem* entry : set.SecIndex) {
        TDiatomh* d = entry->Diatomh.get();
        if (!d || d->KmAA() == UnsetKmAA)
            continue;
        TCurve* ground = d->Fys();
        ground->ReCalcLimits();
        const double a = source ? source->ValueAt(d->KmAA()) : Undefined;
        if (a == Undefined || !std::isfinite(a))
            continue;
        // A negative dcCode measures on the negative side of the axis, with the same distance a.
        const double offset = dcCode < 0 ? -a : a;
        double h0, ha;
        int32_t at = -1;
        // The slope runs from the axis outwards: heights 100 at 0 and 99.9 at a = 4 give -2.5. A
        // zero distance is excluded before the division and counted with the sections lacking
        // ground.
        if (a != 0 && ground->YatX(0, h0, at, 1) && ground->YatX(offset, ha, at, 1))
            target.AddPoint(-1, d->KmAA(), (ha - h0) * 100 / a, 0);
        else
            ++withoutGround;
    }
    if (withoutGround > 0)
        ShowMessageBox(TranslateTextFmt("Το %s δημιουργήθηκε. Δεν βρέθηκε έδαφος σε %d διατομη(ές).#Existing road "
                                        "superelevation diagramm#",
                                        {target.Name, withoutGround}),
                       TMsgKind::Warning);
    else
        ShowMessageBox(TranslateTextFmt("Το %s δημιουργήθηκε κανονικά.#Existing road superelevation diagramm#",
                                        {target.Name}),
                       TMsgKind::Information);
}

bool CreateEpikliseisFromSuperElevation(TDiagrammata& road, double RailDistance)
{
    const TDiagramma* source = road.DiagrammaByCode(16);
    TDiagramma& left = road.ReNewDiagramma(-4, DiagramKindNames(-4).Full);
    TDiagramma& right = road.ReNewDiagramma(4, DiagramKindNames(4).Full);
    // Written as a negation so that a NaN distance is refused too. Both targets have been renewed
    // by then, even when false is returned.
    if (!source || source->Count() == 0 || !(RailDistance > 0) || !std::isfinite(RailDistance))
        return false;
    for (const TDiagrammaPoint& p : source->Points()) {
        const double v = p.Y;
        if (std::fabs(v) <= SlopeTol || !std::isfinite(v)) {
            left.AddPoint(-1, p.X, 0, 0);
            right.AddPoint(-1, p.X, 0, 0);
            continue;
        }
        // The sign picks the side and the other side gets 0, so both diagrams have a point at
        // every X of the source. A value of -0.15 over a distance of 1.5 gives 10 on the right and
        // 0 on the left.
        const double e = std::fabs(v) / RailDistance * 100;
        if (v < -SlopeTol) {
            right.AddPoint(-1, p.X, e, 0);
            left.AddPoint(-1, p.X, 0, 0);
        } else {
            left.AddPoint(-1, p.X, e, 0);
            right.AddPoint(-1, p.X, 0, 0);
        }
    }
    return true;
}

}  // namespace vialtro

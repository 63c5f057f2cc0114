/*
 * Moves points between the offsets of two sections of a composite group, with TransferX as the one
 * formula behind both the curve and the area version.
 */
#include "sections/works/composite_transfer.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"

namespace vialtro {

void CopyGroupPointMarks(const TSecPoint& from, TSecPoint& to)
{
    to.SetPenUp(from.PenUp());
    to.Klados = from.Klados;
    to.IsWhat = from.IsWhat;
    to.IsWhatSide = from.IsWhatSide;
    to.Side = from.Side;
    to.DimSet = from.DimSet;
}

double TransferX(const TDiatomh& source, const TDiatomh& target, double X)
{
    // With distances 0 and 10 and neither reversed, X = 12 becomes 2; with only the target
    // reversed, -2; with only the source reversed, -22.
    double shift = target.DistFromMain - source.DistFromMain;
    if (source.ReversedKPos)
        shift = -shift;
    const double factor = source.ReversedKPos == target.ReversedKPos ? 1 : -1;
    return factor * (X - shift);
}

void TransferCurveX(const TDiatomh& source, const TDiatomh& target, TCurve& curve)
{
    for (TSecPoint* p : curve.PList)
        p->SetX(TransferX(source, target, p->X()));
    curve.ReCalcLimits();
    curve.MakeClockWise();
    curve.ReCalcLimits();
}

void TransferAreaX(const TDiatomh& source, const TDiatomh& target, TEmbado& area)
{
    for (TSecPoint* p : area.PList)
        p->SetX(TransferX(source, target, p->X()));
    area.ReCalcLimits();
}

}  // namespace vialtro

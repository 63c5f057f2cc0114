#include "sections/land_take.h"

#include "geometry/section_constants.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"

namespace vialtro {

void FillKatastroma(TDiatomh& section) { FillKatastroma(section, *section.Kat()); }

void FillKatastroma(TDiatomh& section, TCurve& kat)
{
    TCurve* tp = section.TexPer();
    kat.ClearPoints();
    const TDimSet marks = DimFlagBit(dfDx) | DimFlagBit(dfKliseis);
    for (const TSecPoint* p : tp->PList)
        if ((p->DimSet & marks) != 0)
            kat.NewPoint(-1, *p);
    kat.SortByX();
    kat.Arrange();
    kat.ReCalcLimits();
}

}  // namespace vialtro

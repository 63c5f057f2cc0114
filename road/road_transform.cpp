// Moving a whole road.
#include "road/road.h"

#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/road_pi.h"

namespace vialtro {

void TRoad::Translate(double XOff, double YOff, double ZOff)
{
    TBoundedGrxItem::Translate(XOff, YOff, ZOff);
    if (GradeOptions.Center.xi != Undefined && GradeOptions.Center.yi != Undefined) {
        GradeOptions.Center.xi += XOff;
        GradeOptions.Center.yi += YOff;
    }
    for (const auto& pi : PIList)
        pi->Translate(XOff, YOff, ZOff);
    for (const auto& line : ParLinesList)
        line->Translate(XOff, YOff, ZOff);
    for (const auto& station : DiaPlaceList)
        station->Translate(XOff, YOff, ZOff);
    for (const auto& widening : DiaplatList)
        widening->Translate(XOff, YOff, ZOff);
    // Structures are kept as their stored records until their own code
    // reads them, and are not moved.
    PranhTickCountL = PranhTickCountR = 0;
    Calculate(false);
}

}  // namespace vialtro

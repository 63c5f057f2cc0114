#pragma once
// A 10 km main road of three legs, its two inner vertices curves of radius
// 3000 between clothoids of parameter 400, 7.5 m of pavement, 1.5 m of
// shoulder and a 2.5 m hard-shoulder lane either side: the road that the
// junction rebuild is measured and checked on.
#include "core/road_options.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"

namespace vialtro::test_plan {

inline TRoad* CurvedMainRoad(THoriz& plan)
{
    TRoad* road = plan.NewRoad(true);
    TRoadOptions& o = road->Options;
    o.PlatosLeft = o.PlatosRight = 7.5;
    o.ErismaLeft = o.ErismaRight = 1.5;
    o.LeaLeft = o.LeaRight = 2.5;
    const double pts[4][2] = {{0, 0}, {3500, 0}, {6800, 400}, {10100, 0}};
    for (const auto& p : pts) {
        TRoadPI* pi = road->NewPI();
        pi->X = p[0];
        pi->Y = p[1];
    }
    for (int k : {1, 2}) {
        TRoadPI& pi = *road->iPI(k);
        pi.KorType = KorClassic;
        pi.DefaultElements();
        for (const int e : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi.Element(e));
            t->R = 3000;
            t->A = 400;
            KlothParams(3000, t->A, t->L, t->e, 0);
        }
        static_cast<TCycleElement*>(pi.Element(1))->R = 3000;
    }
    road->Calculate();
    return road;
}

}  // namespace vialtro::test_plan

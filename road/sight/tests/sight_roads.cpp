#include "road/sight/tests/sight_roads.h"

#include "core/road_options.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/road.h"
#include "road/road_pi.h"

namespace vialtro::sight::test {

void PlainOptions(TRoad& road)
{
    TRoadOptions& o = road.Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1;
    o.LeaLeft = o.LeaRight = 0;
    o.CircLane = 3.5;
    o.SecAxisLeft = o.SecAxisRight = 0;
    o.NisidaLeft = o.NisidaRight = 0;
    o.SweptPathDistLeft = o.SweptPathDistRight = 0;
    o.OriogrFollowAxes = o.NisidesFollowAxes = false;
    road.AutoDiaPlace = false;
}

void BuildRoad(TRoad& road, std::initializer_list<TVertex> vertices)
{
    BuildRoad(road, std::vector<TVertex>(vertices));
}

void BuildRoad(TRoad& road, const std::vector<TVertex>& vertices)
{
    for (const TVertex& v : vertices) {
        TRoadPI* pi = road.NewPI();
        pi->X = v.X;
        pi->Y = v.Y;
        if (v.R <= 0)
            continue;
        pi->KorType = KorClassic;
        pi->DefaultElements();
        auto* in = static_cast<TKlothElement*>(pi->Element(0));
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        auto* out = static_cast<TKlothElement*>(pi->Element(2));
        for (TKlothElement* t : {in, out}) {
            t->R = v.R;
            t->A = v.A;
            KlothParams(v.R, t->A, t->L, t->e, 0);
        }
        arc->R = v.R;
        arc->e1 = in->e;
        arc->e2 = out->e;
    }
    road.Calculate(true);
}

void StationsEvery(TRoad& road, double Step)
{
    const double end = road.iPI(-1)->KKiloPos;
    for (long k = 0;; ++k) {
        const double x = Step * static_cast<double>(k);
        if (!(x < end - 1e-6))
            break;
        road.AddDiaPlace(x);
    }
    road.AddDiaPlace(end);
}

}  // namespace vialtro::sight::test

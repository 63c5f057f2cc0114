#include "road/tests/test_road_builder.h"

#include "core/road_options.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>
#include <random>

namespace vialtro::test_road {

std::vector<TVertexDesign> BuildAccuracyRoad(TRoad& road, uint32_t seed, int vertices, int basketEvery)
{
    // mt19937's sequence is fixed by the standard; the mapping to reals is ours.
    std::mt19937 rng(seed);
    auto uniform = [&rng](double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); };
    std::vector<TVertexDesign> design;
    double x = 1000, y = 2000, heading = 0;  // degrees
    for (int k = 0; k < vertices; ++k) {
        TVertexDesign d;
        d.X = x;
        d.Y = y;
        const bool inner = k > 0 && k < vertices - 1;
        if (inner) {
            const double gamma = uniform(6, 14);
            double side = rng() & 1 ? 1.0 : -1.0;
            if (heading > 25)
                side = -1;
            else if (heading < -25)
                side = 1;
            const double L1 = uniform(15, 35), L2 = uniform(15, 35);
            // Tangent lengths of about 38 m at most on legs of at least 95 m.
            const double R = (38 - std::max(L1, L2) / 2) / std::tan(gamma * M_PI / 360);
            d.R = R;
            d.A1 = std::sqrt(R * L1);
            d.A2 = std::sqrt(R * L2);
            d.Basket = basketEvery > 0 && k % basketEvery == 0;
            d.Shift = 0.4 * R * (1 - std::cos(gamma / 4 * M_PI / 180));
            heading += side * gamma;
        }
        design.push_back(d);
        const double leg = uniform(95, 110);
        x += leg * std::cos(heading * M_PI / 180);
        y += leg * std::sin(heading * M_PI / 180);
    }
    for (const TVertexDesign& d : design) {
        TRoadPI* pi = road.NewPI();
        pi->X = d.X;
        pi->Y = d.Y;
        if (d.R == 0)
            continue;
        if (d.Basket) {
            pi->KorType = KorKanistr;
            pi->DefaultElements();
            const double Rm = 0.6 * d.R;
            static_cast<TCycleSideElement*>(pi->Element(0))->R = d.R;
            static_cast<TCycleSideElement*>(pi->Element(2))->R = d.R;
            auto* mid = static_cast<TCycleElement*>(pi->Element(1));
            mid->R = Rm;
            mid->e1 = mid->e2 = d.Shift;
            continue;
        }
        pi->KorType = KorClassic;
        pi->DefaultElements();
        auto* in = static_cast<TKlothElement*>(pi->Element(0));
        auto* arc = static_cast<TCycleElement*>(pi->Element(1));
        auto* out = static_cast<TKlothElement*>(pi->Element(2));
        for (auto [t, a] : {std::pair{static_cast<TTransitionFields*>(in), d.A1}, {out, d.A2}}) {
            t->R = d.R;
            t->A = a;
            KlothParams(d.R, t->A, t->L, t->e, 0);
        }
        arc->R = d.R;
        arc->e1 = in->e;
        arc->e2 = out->e;
    }
    return design;
}

TRoadPI& TwoVertexGroup(TRoad& road, int i, int kind, double R1, double R2, double A1, double A2)
{
    TRoadPI& pi = *road.iPI(i);
    pi.KorType = kind;
    road.CheckSlavery();
    pi.DefaultElements();
    auto* in = static_cast<TKlothElement*>(pi.Element(0));
    auto* out = static_cast<TKlothElement*>(pi.Element(4));
    static_cast<TCycleElement*>(pi.Element(1))->R = R1;
    static_cast<TCycleElement*>(pi.Element(3))->R = R2;
    in->A = A1;
    out->A = A2;
    KlothParams(R1, in->A, in->L, in->e, 0);
    KlothParams(R2, out->A, out->L, out->e, 0);
    static_cast<TCycleElement*>(pi.Element(1))->e1 = in->e;
    static_cast<TCycleElement*>(pi.Element(3))->e2 = out->e;
    return pi;
}

TRoadPI& ArcVertex(TRoad& road, double x, double y, double R)
{
    TRoadPI& pi = *road.NewPI();
    pi.X = x;
    pi.Y = y;
    pi.KorType = KorClassic;
    pi.DefaultElements();
    if (auto* arc = dynamic_cast<TCycleElement*>(pi.Element(1)))
        arc->R = R;
    for (int k : {0, 2})
        if (auto* kloth = dynamic_cast<TKlothElement*>(pi.Element(k)))
            kloth->A = kloth->L = kloth->e = 0;
    return pi;
}

void CornerVertex(TRoad& road, int i)
{
    TRoadPI& pi = *road.iPI(i);
    pi.KorType = KorClassic;
    pi.DefaultElements();
    static_cast<TCycleElement*>(pi.Element(1))->R = 0;
    for (int k : {0, 2}) {
        auto* t = static_cast<TKlothElement*>(pi.Element(k));
        t->R = t->A = t->L = t->e = 0;
    }
}

TRoadPI& ClothoidVertex(TRoad& road, double x, double y, double R, double A)
{
    TRoadPI& pi = ArcVertex(road, x, y, R);
    auto* arc = static_cast<TCycleElement*>(pi.Element(1));
    for (int k : {0, 2})
        if (auto* kloth = dynamic_cast<TKlothElement*>(pi.Element(k))) {
            kloth->R = R;
            kloth->A = A;
            KlothParams(R, kloth->A, kloth->L, kloth->e, 0);
            (k == 0 ? arc->e1 : arc->e2) = kloth->e;
        }
    return pi;
}

void PlainLineOptions(TRoad& road)
{
    TRoadOptions& o = road.Options;
    o.PlatosLeft = o.PlatosRight = 3.5;
    o.ErismaLeft = o.ErismaRight = 1;
    o.LeaLeft = o.LeaRight = 0;
    o.SecAxisLeft = o.SecAxisRight = 0;
    o.NisidaLeft = o.NisidaRight = 0;
    o.SweptPathDistLeft = o.SweptPathDistRight = 0;
    o.OriogrFollowAxes = o.NisidesFollowAxes = false;
    road.AutoDiaPlace = false;
}

}  // namespace vialtro::test_road

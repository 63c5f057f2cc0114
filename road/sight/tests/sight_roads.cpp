/*
 * Builds the roads the sight-distance tests measure, from bare vertices up to a full fixture.
 * Vertices and Calculate come before stations, since StationsEvery takes the road's end from the
 * calculated chainage of the last vertex. BuildSafetyFixture runs that chain and adds speeds, free
 * space and a grade diagram.
 */
#include "road/sight/tests/sight_roads.h"

#include "core/road_options.h"
#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/dia_place.h"
#include "geometry/clothoid.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <memory>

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
        // The vertex is already placed, so a plain corner only skips the curve elements.
        if (v.R <= 0)
            continue;
        pi->KorType = KorClassic;
        // The three elements must exist before the casts below, which make no run-time check of
        // the type.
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

void BuildSafetyFixture(TProject& Project, TRoad& Road)
{
    TRoadSet* set = Project.Manager->AddRoadSet(-1);
    auto diags = std::make_unique<TDiagrammata>(&Project);
    diags->RoadSetID = static_cast<uint32_t>(set->Id);
    TDiagrammata* d = diags.get();
    set->Diagrammata = std::move(diags);
    Road.RoadSetID = set->Id;
    PlainOptions(Road);
    // Overrides come after PlainOptions, which would set the hard shoulders back to 0.
    TRoadOptions& o = Road.Options;
    o.LeaLeft = 0.5;
    o.LeaRight = 1.5;
    o.RoadType = 2;
    o.DesignSpeed = 70;
    BuildRoad(Road, {{0, 0}, {400, 60, 250, 120}, {800, -60, 180, 100}, {1200, 80, 300, 140}, {1600, 60}});
    const double speeds[] = {60, 50, 70, 40, 60};
    // The table holds five speeds, so Road must come in without vertices.
    for (int i = 0; i < Road.PICount(); ++i) {
        Road.iPI(i)->DesignSpeed = speeds[i] + 10;
        Road.iPI(i)->AllowedSpeed = speeds[i];
    }
    StationsEvery(Road, 20);
    int k = 0;
    for (auto& s : Road.DiaPlaceList) {
        // The cycles of 7 and 5 give every mix: k 3 lacks the right side, 1 the left, 31 both.
        // Left distances are negative.
        s->FreeSpaceR = k % 7 == 3 ? Undefined : 7.0 + (k % 3);
        s->FreeSpaceL = k % 5 == 1 ? Undefined : -6.5 - (k % 4) * 0.5;
        ++k;
    }
    const double end = Road.iPI(-1)->CurveEnd();
    // Slopes of +4 %, -2.25 % and +3.5 %, then a fall, make 300 and 1100 crests and 700 a sag.
    TDiagramma& grade = d->ReNewDiagramma(0, "grade");
    grade.NewPoint(0, 100).R = 0;
    grade.NewPoint(300, 112).R = 3000;
    grade.NewPoint(700, 103).R = 2500;
    grade.NewPoint(1100, 117).R = 4000;
    grade.NewPoint(end, 110).R = 0;
}

}  // namespace vialtro::sight::test

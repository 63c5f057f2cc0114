#pragma once
// The roads the profile tests of an access share: a main road along x with
// its grade and cross falls, a secondary road leaving it at 300 northwards
// and an entry helper road 5 m west of it, each with diagrams of straight
// runs; the access with quarters 1 and 3 (the main road's left) and the
// points of quarter 1 its guide lines need.
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "core/road_options.h"
#include "road/road_pi.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace vialtro::test_access {

// A calculated road through the points, with a diagram set of its own;
// Pavement its pavement width on each side.
inline TRoad* Road(TProject& project, std::initializer_list<std::pair<double, double>> points, double Pavement = 0)
{
    TRoad* road = static_cast<THoriz&>(*project.Horiz).NewRoad(true);
    road->Options.PlatosLeft = road->Options.PlatosRight = Pavement;
    for (auto [x, y] : points) {
        TRoadPI* pi = road->NewPI();
        pi->X = x;
        pi->Y = y;
    }
    road->Calculate();
    road->GetRoadSet()->Diagrammata = std::make_unique<TDiagrammata>(&project);
    return road;
}

// A straight diagram over the first 600 m.
inline void Diagram(TRoad* road, int code, double y0, double y600)
{
    auto& d = dynamic_cast<TDiagrammata&>(*road->GetRoadSet()->Diagrammata);
    TDiagramma& diagram = d.NewDiagramma(code, "d" + std::to_string(code));
    diagram.NewPoint(0, y0);
    diagram.NewPoint(600, y600);
}

// The main road at grade 100 with cross falls of -3 % on the left and -2 %
// on the right, the secondary road's grade rising 2 %, and the access of
// the secondary road with the helper road as its entry.
inline TIntersection* PlaceAccess(TProject& project, TRoad* Main, TRoad* Sec, TRoad* Helper)
{
    Diagram(Main, 0, 100, 100);
    Diagram(Main, -4, -3, -3);
    Diagram(Main, 4, -2, -2);
    Diagram(Sec, 0, 100, 112);
    using F = TConnectedQuarterRec;
    TIntersection* X = static_cast<THoriz&>(*project.Horiz).NewInterSection(true);
    X->ConnectedRoad = true;
    X->MainRoadId = Main->RoadSetID;
    X->SecondaryRoadId = Sec->RoadSetID;
    X->InterX = 300;
    X->InterY = 0;
    X->MainXth = 300;
    X->SecXth = 0;
    X->Options[2].Active = X->Options[4].Active = false;
    X->InRoadId = Helper->RoadSetID;
    TConnectedQuarterRec& v = X->V_Connected[1];
    v.SetPointAt(F::fStart, {295, 10});
    v.SetPointAt(F::fMainEdgePoint, {295, 5});
    v.SetPointAt(F::fCornerPoint, {292, 4});
    X->ROdo.Main[1] = {290, -3};
    X->RKat.Main[1] = {296, 2};
    return X;
}

}  // namespace vialtro::test_access

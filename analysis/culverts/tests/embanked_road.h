#pragma once
// The culvert tests' road: a straight road eastwards along Y = 100 (deck
// edges ±4.5, pavement ±3.5, land take ±12), its grade line level at Grade
// with flat cross slopes, over the plane z = 0.1 x + 0.2 y + 3 (10 m grid,
// 0 to 390): at the station 200 the ground stands at 23 + 0.2 y.
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/sight/tests/sight_roads.h"
#include "terrain/terrain_set.h"
#include "terrain/tests/terrain_test_support.h"

#include <memory>
#include <string>

namespace vialtro::culvert_test {

// Builds the road on Project's road set made for it.
inline void BuildEmbankedRoad(TProject& project, TRoad& road, double Grade, bool LandTake = true)
{
    TRoadSet* set = project.Manager->AddRoadSet(-1);
    road.RoadSetID = set->Id;
    auto diagrams = std::make_unique<TDiagrammata>(&project);
    for (int code : {0, -4, 4}) {
        TDiagramma& d = diagrams->NewDiagramma(code, "d" + std::to_string(code));
        d.NewPoint(0, code == 0 ? Grade : 0);
        d.NewPoint(400, code == 0 ? Grade : 0);
    }
    set->Diagrammata = std::move(diagrams);
    sight::test::PlainOptions(road);
    sight::test::BuildRoad(road, {{0, 100}, {400, 100}});
    for (int side : {-1, 1}) {
        if (!LandTake)
            break;
        TParLine* l = road.NewParLine(121 * side);
        for (double at : {0.0, 400.0}) {
            TParPoint* p = l->NewPoint();
            p->_SetXth(at);
            p->_SetW(12 * side);
        }
    }
    road.Calculated = true;
}

struct TEmbankedRoad {
    TProject project;
    TRoad road{&project};
    TTerrain terrain{nullptr};
    explicit TEmbankedRoad(double Grade, bool LandTake = true)
    {
        BuildEmbankedRoad(project, road, Grade, LandTake);
        terrain_test::PlaneGrid(terrain, 40);
    }
    // The same plane as the project's current terrain, which the road's
    // own culverts read.
    void GiveProjectTerrain()
    {
        auto set = std::make_unique<TTerrainSet>(&project);
        auto t = std::make_unique<TTerrain>(set.get());
        terrain_test::PlaneGrid(*t, 40);
        set->CurrentTerrain = t.get();
        set->Terrains.push_back(std::move(t));
        project.TerrainSet = std::move(set);
    }
};

}  // namespace vialtro::culvert_test

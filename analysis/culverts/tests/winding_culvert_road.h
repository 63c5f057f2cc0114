/*
 * Builds a whole project in one constructor: diagrams, road axis and stations, grade line,
 * land-take lines, terrain and finally the culverts. HillyGround() feeds both the grade line and
 * the terrain grid, which ties the two together at the grade points. The order matters: the grade
 * line needs the built axis to find its plan positions, and the culverts are placed after
 * Road->Calculate().
 */
#pragma once
// A winding road of 490 m legs over a hilly ground, its grade line 8 m
// above the ground, a station every 20 m and a box culvert every Step
// metres from First: the culvert benchmark's road and, smaller, the tests'.
#include "analysis/culverts/orz_texniko_item.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/tests/sight_roads.h"
#include "terrain/terrain_set.h"
#include "terrain/tests/terrain_test_support.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vialtro::culvert_test {

inline double HillyGround(double x, double y)
{
    return 50 + 0.002 * x + 0.001 * y + 2 * std::sin(x / 300) * std::cos(y / 400);
}

struct TWindingRoadShape {
    int Vertices = 42;
    int GridSide = 708;  // ground points per side
    // There are 707 gaps between 708 points, so the grid spans 22 km. Changing GridSide alone
    // changes that span too.
    double GridSpacing = 22000.0 / 707;
    // The last default culvert stands at 50 + 199 * 100 = 19950, inside the 41 legs' 20090 m.
    // Fewer vertices call for fewer culverts if the last is to stay on the road.
    int Culverts = 200;
    double First = 50, Step = 100;
    bool LandTake = true;  // land-take lines 30 m either side before the first calculation
};

struct TWindingCulvertRoad {
    // Declared first and so destroyed last, after the road in Owned that was built on its address.
    // Road and Grade are plain pointers that own nothing.
    TProject Project;
    std::unique_ptr<TRoad> Owned;
    TRoad* Road = nullptr;
    TDiagramma* Grade = nullptr;

    explicit TWindingCulvertRoad(const TWindingRoadShape& shape)
    {
        TOrzTexnikoItem::Register();
        TRoadSet* set = Project.Manager->AddRoadSet(-1);
        auto diagrams = std::make_unique<TDiagrammata>(&Project);
        Grade = &diagrams->NewDiagramma(0, "grade");
        for (int code : {-4, 4}) {
            TDiagramma& d = diagrams->NewDiagramma(code, "d" + std::to_string(code));
            d.NewPoint(0, 0);
            d.NewPoint(30000, 0);
        }
        set->Diagrammata = std::move(diagrams);
        Owned = std::make_unique<TRoad>(&Project);
        Road = Owned.get();
        Road->RoadSetID = set->Id;
        sight::test::PlainOptions(*Road);
        std::vector<sight::test::TVertex> vertices;
        double x = 200, y = 2000, heading = 0;
        for (int i = 0; i < shape.Vertices; ++i) {
            const bool end = i == 0 || i == shape.Vertices - 1;
            vertices.push_back({x, y, end ? 0.0 : 450.0 + 50 * (i % 5), end ? 0.0 : 220.0});
            // The heading swings between 0.26 and 0, so every second leg moves y by about 126 m.
            heading += (i % 2 ? -1 : 1) * 0.26;
            x += 490 * std::cos(heading);
            y += 490 * std::sin(heading);
        }
        sight::test::BuildRoad(*Road, vertices);
        sight::test::StationsEvery(*Road, 20);
        const double end = Road->iPI(-1)->CurveEnd();
        // The min() puts the last grade point exactly at the road's end: an end at 600 gives
        // points at 0, 250, 500 and 600.
        for (double s = 0; s < end + 250; s += 250) {
            TRealPoint p;
            Road->ItemsofAxis(std::min(s, end), p);
            Grade->NewPoint(std::min(s, end), HillyGround(p.xi, p.yi) + 8);
        }
        for (int side : {-1, 1}) {
            if (!shape.LandTake)
                break;
            TParLine* l = Road->NewParLine(121 * side);
            for (double at : {0.0, end}) {
                TParPoint* p = l->NewPoint();
                p->_SetXth(at);
                p->_SetW(30 * side);
            }
        }
        auto terrains = std::make_unique<TTerrainSet>(&Project);
        auto terrain = std::make_unique<TTerrain>(terrains.get());
        terrain_test::GridNetwork(*terrain, shape.GridSide, shape.GridSpacing, HillyGround,
                                  [](int, int) { return false; });
        terrain->CalculateExtents();
        // Set before the move below, since terrain.get() is null afterwards.
        terrains->CurrentTerrain = terrain.get();
        terrains->Terrains.push_back(std::move(terrain));
        Project.TerrainSet = std::move(terrains);
        Road->Calculate();
        for (int i = 0; i < shape.Culverts; ++i) {
            TOrzTexniko* t = Road->NewTexniko();
            t->Calculator().SetKmPos(shape.First + shape.Step * i);
        }
    }
};

}  // namespace vialtro::culvert_test

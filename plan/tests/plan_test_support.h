/*
 * Builds a project with one plan view whose content queries are answered from plain public
 * containers, so a test changes what the view sees by assigning to a field. The fixture hands the
 * contents to the view and the view to the project's list, and keeps raw pointers to both. Look
 * sets the centre and scale; Paint then makes the off-screen context current, updates the world
 * and renders, after which the pixels can be read. Roads and items that a test adds are held by
 * pointer, so they must live as long as the view may use them.
 */
#pragma once
// A plan view over contents the test sets up: roads, a drawing, a terrain
// set and stand-in junctions and print pages that log their drawing. The
// view renders into an off-screen context of the fixture's size.
#include "plan/grx_oriz.h"
#include "plan/plan_contents.h"

#include "document/project.h"
#include "engine/context.h"
#include "engine/immediate_2d.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "graphics/drawing.h"
#include "terrain/terrain_set.h"

#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vialtro::plan_test {

class TTestContents : public TPlanContents {
public:
    std::vector<TRoad*> Roads() const override { return RoadList; }
    TDrawing* Drawing() const override { return DrawingPtr; }
    TTerrainSet* TerrainSet() const override { return Set; }
    std::vector<TGrxItem*> Intersections() const override { return AtGrade; }
    std::vector<TGrxItem*> Interchanges() const override { return Changes; }
    std::vector<TGrxItem*> Merges() const override { return MergeList; }
    std::vector<TGrxItem*> PrintPages() const override { return Pages; }
    // The pair holds the main road first and the secondary road second; an item with no entry
    // answers null for both.
    TRoad* JunctionMainRoad(const TGrxItem& j) const override
    {
        auto it = JunctionRoads.find(&j);
        return it == JunctionRoads.end() ? nullptr : it->second.first;
    }
    TRoad* JunctionSecRoad(const TGrxItem& j) const override
    {
        auto it = JunctionRoads.find(&j);
        return it == JunctionRoads.end() ? nullptr : it->second.second;
    }
    // Stored by item instead of acted on, so a test can read the last count afterwards; a second
    // call for the same item replaces the first.
    void SetJunctionDrawCount(TGrxItem& j, int32_t count) override { DrawCounts[&j] = count; }
    bool HasSectionSet(int32_t roadSetId) const override { return SectionSets.count(roadSetId) > 0; }

    std::vector<TRoad*> RoadList;
    TDrawing* DrawingPtr = nullptr;
    TTerrainSet* Set = nullptr;
    std::vector<TGrxItem*> AtGrade, Changes, MergeList, Pages;
    std::map<const TGrxItem*, std::pair<TRoad*, TRoad*>> JunctionRoads;
    std::map<const TGrxItem*, int32_t> DrawCounts;
    std::set<int32_t> SectionSets;
};

// A square item that logs its name when drawn and is picked within its box.
class TLogItem : public TBoundedGrxItem {
public:
    TLogItem(std::string aName, std::vector<std::string>* aLog, double x0, double y0, double x1, double y1)
        : Name(std::move(aName)), Log(aLog)
    {
        SetminX(x0);
        SetminY(y0);
        SetmaxX(x1);
        SetmaxY(y1);
    }
    std::string ObjectIdentifier() const override { return Name; }
    void Draw() override
    {
        // A null log is allowed, for items that are there to be seen or picked.
        if (Log)
            Log->push_back(Name);
        if (Fill) {
            polyra::vcSetColor(Color);
            polyra::vcBegin(polyra::vcpmPolygonFilled);
            polyra::vcVertex2(GetminX(), GetminY());
            polyra::vcVertex2(GetmaxX(), GetminY());
            polyra::vcVertex2(GetmaxX(), GetmaxY());
            polyra::vcVertex2(GetminX(), GetmaxY());
            polyra::vcEnd();
        }
    }
    // The distance from the box centre.
    double DistFromItem(double xi, double yi, TFloatData& fd) override
    {
        fd.SelMode = 7;
        // The box does not limit the answer: for a box from (0, 0) to (10, 10) the point (5, 25)
        // still gets 20.
        return std::hypot(xi - (GetminX() + GetmaxX()) / 2, yi - (GetminY() + GetmaxY()) / 2);
    }
    // The constructor fixes the box, so there is nothing to work out again.
    void ReCalcLimits() override {}

    std::string Name;
    std::vector<std::string>* Log;
    bool Fill = false;
    uint32_t Color = 0xFFFFFFFF;
};

// The view drawing into the fixture's off-screen context.
class TTestPlanView : public TGrxOriz {
public:
    using TGrxOriz::TGrxOriz;
    polyra::vcTContext* GetContext() override { return Target; }
    polyra::vcTContext* Target = nullptr;
};

// Project comes first because the drawing and the terrain set take its address; being destroyed
// last, it outlives both.
struct TPlanFixture {
    TProject Project;
    TDrawing Drawing{&Project};
    TTerrainSet Terrains{&Project};
    TTestContents* Contents = nullptr;
    TTestPlanView* View = nullptr;
    std::unique_ptr<polyra::vcTOffScreen> Off;

    explicit TPlanFixture(int32_t w = 200, int32_t h = 200)
    {
        auto contents = std::make_unique<TTestContents>();
        // Taken before the move, after which the view owns the contents and this pointer is the
        // test's way to them.
        Contents = contents.get();
        Contents->DrawingPtr = &Drawing;
        Contents->Set = &Terrains;
        auto view = std::make_unique<TTestPlanView>(&Project, std::move(contents));
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
        Off = std::make_unique<polyra::vcTOffScreen>(w, h);
        View->Target = Off.get();
        polyra::vcSetContext(Off.get());
        // One unit a pixel with the origin in the middle: 200 x 200 gives -100 to 100 both ways.
        polyra::vcSetWindow(-w / 2.0, w / 2.0, -h / 2.0, h / 2.0);
        View->TGrx::MouseClickNearX = View->MouseClickNearY = 1;
        View->TGrx::MouseSnapNearX = View->TGrx::MouseSnapNearY = 2;
    }
    ~TPlanFixture()
    {
        // This runs before the members go, so the current context is dropped before Off is freed.
        polyra::vcSetContext(nullptr);
        View->ClearSelected();
    }
    // The view centred on (x, y) at scale s (pixels per unit).
    void Look(double x, double y, double s)
    {
        View->ViewX = x;
        View->ViewY = y;
        View->ViewScaleX = View->ViewScaleY = s;
    }
    void Paint()
    {
        // A second fixture may have made its own context current since the last paint.
        polyra::vcSetContext(Off.get());
        View->ChangeWorld();
        View->RenderScene();
    }
};

}  // namespace vialtro::plan_test

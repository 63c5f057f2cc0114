#pragma once
// The checks that a value's program object of the plan still exists: road
// sets, plan roads and their vertices, plan drawings, layers and items,
// views and the items they show, each found again among the open projects
// at every use. A value whose object is gone raises "Object no longer
// exists"; a value bound to nothing raises the message given.
namespace vialtro {

class TDrawing;
class TDrawingLayer;
class TGrx;
class TGrxItem;
class THoriz;
class TProject;
class TRoad;
class TRoadPI;
class TRoadSet;

TRoadSet& LiveRoadSet(const void* object);
// The project whose manager holds the road set.
TProject& ProjectOfRoadSet(const TRoadSet& roadSet);
// The project's plan network; none while the project has none.
THoriz* PlanOf(TProject& project);
TDrawing* DrawingOf(TProject& project);
TRoad& LiveRoad(const void* object);
TRoadPI& LivePI(const void* object);
TDrawing& LiveDrawing(const void* object);
TDrawingLayer& LiveLayer(const void* object);
TGrx& LiveView(const void* object);
// A drawable item: a drawing item on a layer, a plan road or vertex, or an
// item a view lists.
TGrxItem& LiveItem(const void* object);

}  // namespace vialtro

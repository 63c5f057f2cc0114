#pragma once
// Picking a road in a view: how far a point is from the road and which of
// its sub-items (a vertex, an arc centre handle, a straight of the vertex
// polygon, a cross-section station, the filled surface, the centre of a
// roundabout ring) lies under it, and the selection of that sub-item.
//
// What the road needs of the view that asks is the small interface below;
// the view implements it (tests use a stand-in).
#include "road/road_insert.h"
#include "road/road_pick_visibility.h"

namespace vialtro {

class TDiaPlace;
class TRoad;
struct TFloatData;

class TRoadPickView {
public:
    virtual ~TRoadPickView() = default;
    virtual bool Is3D() const = 0;
    // The pick tolerances in world units.
    virtual double MouseClickNearX() const = 0;
    virtual double MouseClickNearY() const = 0;
    // The view's sub-item state (Item, Count, SelMode, SelMode2).
    virtual TRoadEditState& CurrentData() = 0;
    virtual bool IsCurrentItem(const TRoad& road) const = 0;
    // Selects the road; true when it already was the current item. When it
    // was not, the sub-item state is reset (Item -1).
    virtual bool SelectItem(TRoad& road) = 0;
    virtual void Redraw() = 0;
    virtual TRoadPickVisibility Visibility(const TRoad& road) const = 0;
    // Whether the plan view shows the handles of intersections.
    virtual bool IntersectionsHandlesVisible() const = 0;
};

// 0 on a handle, 1e100 when nothing of the road is near; the picked
// sub-item in floatData.
double RoadDistFromItem(TRoad& road, TRoadPickView& view, double xi, double yi, TFloatData& floatData);
// Selects the road and the sub-item at the point; true only when the road
// already was current and its current vertex was clicked again.
bool RoadSelectItemAt(TRoad& road, TRoadPickView& view, double xi, double yi);
// The signed distance of the point from the station's section line;
// -98765 when the foot of the perpendicular falls outside it.
double DistanceFromDiaplaceLine(const TRoad& road, const TDiaPlace& station, double xi, double yi);
// The point of the current sub-item (a vertex or a station); false when
// there is none (Item < 0 or another kind).
bool RoadSubObjectCenter(const TRoad& road, const TRoadEditState& s, double& xc, double& yc);

}  // namespace vialtro

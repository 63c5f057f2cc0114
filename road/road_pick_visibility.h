#pragma once
// The road's view settings in the plan view that picking the road reads.

namespace vialtro {

struct TRoadPickVisibility {
    bool PolyLineVisible = true;  // the vertex polygon
    bool SecVisible = true;       // the cross-section stations
    bool SecLinesVisible = true;  // their section lines
    bool KatastrVisible = false;
    bool RoadFilled = false;
    // The plan view's snap switches for the road's lines and their points.
    bool SnapRoadLine = false;
    bool SnapRoadLinePoint = false;
    // The plan view's snap switches for the road's vertices and stations.
    bool SnapRoadKor = false;
    bool SnapRoadDia = false;
};

}  // namespace vialtro

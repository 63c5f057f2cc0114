#pragma once
// What one 2D view shows of one drawing layer (TLayerViewVars) or, in a plan
// view, of one road (TRoadLayerViewVars). The project makes one object per
// view and per layer or road when the layer or road is registered; the
// views keep them in their settings in the order of the layers or roads.
#include "engine/colors.h"

#include <cstdint>

namespace vialtro {

class TLayerViewVars {
public:
    explicit TLayerViewVars(void* aLayer);
    virtual ~TLayerViewVars() = default;
    // Visible and selectable.
    void SetDefaults();

    bool Visible = true;
    bool Selectable = true;
    void* LayerObj = nullptr;  // the drawing layer or road; not owned
};

class TRoadLayerViewVars : public TLayerViewVars {
public:
    explicit TRoadLayerViewVars(void* aLayer);
    // The layer defaults, then the road defaults.
    void SetDefaults();
    // Every road display field and Visible; not Selectable nor LayerObj.
    void CopyFrom(const TRoadLayerViewVars& Other);

    bool PolyLineVisible = true;
    bool AxisVisible = true;
    bool KatastrVisible = true;
    bool PranhVisible = true;
    bool KthmOriaVisible = true;
    bool SecVisible = true;
    bool MhkoVisible = true;
    bool MhkoMandatoryVisible = true;
    bool ShowNeededFreeSpace = false;
    bool ShowAvailFreeSpace = false;
    bool ShowSweptPathDetails = false;
    bool ShowSweptPathFrontWheels = false;
    bool ShowSweptPathEdges = true;
    bool ShowSweptPathAxis = true;
    bool ShowOpticalRays = false;
    bool DiaplatVisible = true;
    bool RoadHelpersVisible = true;
    bool SecLinesVisible = false;
    bool SecNamesVisible = true;
    bool KorDetail = false;
    bool SecMode = false;
    bool RoadFilled = true;
    bool RoadSlopes = false;
    bool ShowTexnika = true;
    bool ShowTexnikaCaption = true;
    bool ShowTexnikaFilled = true;
    polyra::vcTColor4 SketchColor{0.8, 0.8, 1.0, 1.0};
    int32_t ShowPathAllLeftRight = 0;  // 0 both sides, 1 left, 2 right

private:
    struct TNoDefaults {};
    TRoadLayerViewVars(TNoDefaults, void* aLayer) : TLayerViewVars(aLayer) {}
};

}  // namespace vialtro

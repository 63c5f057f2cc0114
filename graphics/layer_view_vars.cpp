#include "graphics/layer_view_vars.h"

namespace vialtro {

TLayerViewVars::TLayerViewVars(void* aLayer) : LayerObj(aLayer) { TLayerViewVars::SetDefaults(); }

void TLayerViewVars::SetDefaults()
{
    Visible = true;
    Selectable = true;
}

TRoadLayerViewVars::TRoadLayerViewVars(void* aLayer) : TLayerViewVars(aLayer) { SetDefaults(); }

void TRoadLayerViewVars::SetDefaults()
{
    // The member initialisers hold the defaults of the layer and the road.
    *this = TRoadLayerViewVars(TNoDefaults{}, LayerObj);
}

void TRoadLayerViewVars::CopyFrom(const TRoadLayerViewVars& Other)
{
    const bool selectable = Selectable;
    void* const layer = LayerObj;
    *this = Other;
    Selectable = selectable;
    LayerObj = layer;
}

}  // namespace vialtro

#pragma once
// TGrxLseViewVars: the display, snapping and decimal settings of a profile
// view. The view keeps one; the band rows it draws read the one of the view
// being drawn.
#include "graphics/layer_view_vars.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vialtro {

struct TGrxLseViewVars {
    bool PLinesVisible = true;
    bool MLinesVisible = true;
    bool MandatoryPointsVisible = true;
    bool GridVisible = false;
    bool RulersVisible = true;
    bool ScrollBarsVisible = true;
    bool CarpetVisible = true;
    bool ShowDiagramms = true;
    bool ShowLEpikl = true;
    bool ShowREpikl = true;
    bool ShowEk = true;
    bool ShowZeroLevel = true;
    bool TexnikaVisible = true;
    bool TexnikaFrontBack = true;
    bool SnapToPLine = false;
    bool SnapToRedLine = false;
    bool SnapToMLine = false;
    bool SnapToMPoint = false;
    bool SnapToSec = false;
    bool SnapToDrawingPoint = false;
    bool SnapToDrawingLine = false;
    bool SnapToDrawingLineExt = false;
    bool SnapToMiddleOfDrawingLine = false;
    bool SnapHorizontal = false;
    bool SnapVertical = false;
    bool SnapPerp = false;
    int32_t XDecs = 3;
    int32_t YDecs = 3;
    int32_t SlopeDecs = 3;
    bool DrawingVisible = true;
    bool DrawingSelectable = true;
    bool DrawingPointsVisible = true;
};

}  // namespace vialtro

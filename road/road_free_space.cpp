// The road's free-space lines painted and copied into the plan drawing,
// and its profile diagram's points copied there as ticks and numbers.
#include "road/road.h"

#include "core/program_settings.h"
#include "document/road_set.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "document/road_set_diagrams_read.h"
#include "document/project.h"
#include "document/prefs.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "road/dia_place.h"
#include "road/horiz.h"
#include "road/road_services.h"

#include <cmath>
#include <string>
#include <vector>

namespace vialtro {

namespace {

// The plan drawing's layer of the visibility results, made when missing.
TDrawingLayer* VisibilityLayer(const TRoad& Road)
{
    // A road whose owner is not a plan, or a plan without a drawing, gives null, and the two
    // converters then return false.
    const auto* plan = dynamic_cast<const THoriz*>(Road.Owner);
    TDrawing* drawing = plan ? plan->Drawing() : nullptr;
    if (!drawing)
        return nullptr;
    // An existing layer is reused as it is, so each conversion adds its lines to those already
    // there.
    if (TDrawingLayer* layer = drawing->LayerByName(DxfVisibilityLayer))
        return layer;
    return drawing->NewLayer(DxfVisibilityLayer);
}

// The available free space as lines, the left side's first: a line a run
// of stations with a value at their offset; a station without one ends it.
std::vector<std::vector<TRealPoint>> AvailableFreeSpaceRuns(const TRoad& Road)
{
    std::vector<std::vector<TRealPoint>> runs;
    for (const bool left : {true, false}) {
        // Reset for each side, so the end of the left side is not joined to the start of the
        // right.
        bool open = false;
        for (const auto& d : Road.DiaPlaceList) {
            const double f = left ? d->FreeSpaceL : d->FreeSpaceR;
            double x = 0, y = 0;
            int koryfi = -1, element = -1;
            // The value is tested before it is used as an offset. It goes to PointPerpToAxis as
            // stored, with no change of sign for the left side. Values 5, 6, Undefined, 7 give a
            // run of two points and a run of one.
            if (f == Undefined || !std::isfinite(f) ||
                Road.PointPerpToAxis(d->KiloPos, f, x, y, koryfi, element, 0) == Undefined) {
                open = false;
                continue;
            }
            // A run is added when its first point is known, so no run is ever empty and the
            // converter makes no line without points.
            if (!open)
                runs.emplace_back();
            open = true;
            runs.back().push_back({x, y});
        }
    }
    return runs;
}

}  // namespace

void TRoad::DrawAvailableFreeSpace()
{
    polyra::vcPushState(polyra::vcsmColor | polyra::vcsmLine);
    polyra::vcSetColor(0xFFA8A804u);
    for (const std::vector<TRealPoint>& run : AvailableFreeSpaceRuns(*this)) {
        // One strip per run; a single strip would draw across the stations without a value.
        polyra::vcBegin(polyra::vcpmLineStrip);
        for (const TRealPoint& p : run)
            polyra::vcVertex2(p.xi, p.yi);
        polyra::vcEnd();
    }
    polyra::vcPopState();
}

bool TRoad::ConvertAvailFreeSpaceToDrawing()
{
    TDrawingLayer* layer = VisibilityLayer(*this);
    if (!layer)
        return false;
    for (const std::vector<TRealPoint>& run : AvailableFreeSpaceRuns(*this)) {
        TDrawingLine* line = layer->NewLine();
        for (const TRealPoint& p : run)
            line->AddPoint(-1, p.xi, p.yi, 0, false);
    }
    // Success means the layer was available; a road without any free-space value also returns
    // true.
    return true;
}

bool TRoad::ConvertNeededFreeSpaceToDrawing()
{
    TDrawingLayer* layer = VisibilityLayer(*this);
    if (!layer)
        return false;
    // Either curve may be missing and is then passed over. Each one present becomes a single
    // unbroken line at height 0, unlike the available free space with its gaps.
    for (const auto* curve : {NeededFreeSpaceL.get(), NeededFreeSpaceR.get()}) {
        if (!curve)
            continue;
        TDrawingLine* line = layer->NewLine();
        for (int i = 0; i < curve->Count(); ++i) {
            double x = 0, y = 0;
            curve->Point(i, x, y);
            line->AddPoint(-1, x, y, 0, false);
        }
    }
    return true;
}

// Returns the number of points drawn, which is below the diagram's count when some have no place
// on the axis or no finite height.
int TRoad::LseDiagrammataToDrawing(TDrawingLayer& Layer)
{
    const TRoadSet* set = GetRoadSet();
    const IRoadSetDiagramsRead* diagrams = set ? DiagramsReadOf(*set) : nullptr;
    if (!Calculated || !diagrams || !diagrams->HasDiagram(0))
        return 0;
    // A millimetre of paper at the print scale.
    const TProject* project = Project();
    // Without project preferences the scale is 1000, which makes the tick 1 long; 500 makes it
    // 0.5. A scale that is not finite also gives 1.
    const double scale = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    const double t = std::isfinite(scale) ? scale / 1000 : 1;
    const std::vector<TRealPoint> points = diagrams->DiagramPoints(0);
    int made = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const TRealPoint& p = points[i];
        double x = 0, y = 0;
        int koryfi = -1, element = -1;
        const double a = ExtItemsofAxis(p.xi, x, y, koryfi, element, 0);
        if (koryfi < 0 || a == Undefined || !std::isfinite(a) || !std::isfinite(p.yi))
            continue;
        // Square to the axis on its left: for a direction of 0 the tick runs from (x, y) to (x, y
        // + t). The point's height p.yi becomes the Z of tick and text.
        const double n = (a + 90) * M_PI / 180;
        const double ex = x + t * std::cos(n), ey = y + t * std::sin(n);
        TDrawingLine* line = Layer.NewLine();
        line->AddPoint(-1, x, y, p.yi, false);
        line->AddPoint(-1, ex, ey, p.yi, false);
        TDrawingString* text = Layer.NewString();
        // The number is the point's place in the diagram, not the count of ticks made, so if the
        // third point is skipped the texts read 1, 2, 4.
        text->SetText(std::to_string(i + 1));
        text->SetSize(0.05);
        text->SetX(ex);
        text->SetY(ey);
        text->SetZ(p.yi);
        ++made;
    }
    return made;
}

}  // namespace vialtro

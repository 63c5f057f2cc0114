// The station pointers of a road, added to the plan drawing, and the labels
// drawn beside its vertices.
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "document/prefs.h"
#include "document/project.h"
#include "engine/state.h"
#include "engine/transforms_2d.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cmath>

namespace vialtro {

// Appends one arrow per station to the station pointer layer of the plan drawing, its head on the
// station's point, and returns how many were added. With no project, no plan drawing or no layer
// it returns 0. What the layer already holds stays there.
int TRoad::AddDiaplacePointers()
{
    TProject* project = Project();
    auto* drawing = project ? dynamic_cast<TDrawing*>(project->PlanDrawing.get()) : nullptr;
    if (!drawing)
        return 0;
    const std::string layerName = DxfStationPointersLayer;
    TDrawingLayer* layer = drawing->LayerByName(layerName);
    if (!layer)
        layer = drawing->NewLayer(layerName);
    if (!layer)
        return 0;
    const double scale = project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    // Reach and head are multiples of b, so they follow the print scale: at 1000, b is 0.2, the
    // reach 300 * b is 60, and the head is 2 long and 1 wide to each side.
    const double b = scale * 0.2 / 1000;
    int added = 0;
    for (const auto& d : DiaPlaceList) {
        // A goes in as the station's own point and comes back as the arrow's tail. A vertex index
        // still negative, or an angle that is not finite, skips the station.
        TRealPoint A{d->X, d->Y};
        int koryfi = -1;
        const double a = PointPerpToAxis(d->KiloPos, 300 * b, A, koryfi);
        if (koryfi < 0 || !std::isfinite(a))
            continue;
        const TRealPoint S{d->X, d->Y};
        const double len = std::hypot(S.xi - A.xi, S.yi - A.yi);
        // The negated test also catches a NaN length, before the divisions by len.
        if (!(len > 0))
            continue;
        const TRealPoint u{(S.xi - A.xi) / len, (S.yi - A.yi) / len};
        const TRealPoint v{-u.yi, u.xi};
        TDrawingLine* line = layer->NewLine();
        const TRealPoint head1{S.xi - 10 * b * u.xi + 5 * b * v.xi, S.yi - 10 * b * u.yi + 5 * b * v.yi};
        const TRealPoint head2{S.xi - 10 * b * u.xi - 5 * b * v.xi, S.yi - 10 * b * u.yi - 5 * b * v.yi};
        // One polyline draws it all: the shaft from A to S, then the head as a triangle closed at
        // S.
        for (const TRealPoint& q : {A, S, head1, head2, S})
            line->AddPoint(-1, q.xi, q.yi, 0, false);
        TDrawingString* text = layer->NewString();
        text->SetX(A.xi + 0.5 * v.xi);
        text->SetY(A.yi + 0.5 * v.yi);
        text->SetText(d->Name + "   " + StationText(d->KiloPos + StartKilometer()));
        text->SetAngle(a - 90);
        text->SetAlignment(polyra::vcalTopRight);
        ++added;
    }
    return added;
}

void TRoad::DrawTopLabels()
{
    const TGrx* grx = GetGrx();
    const double viewScale = grx ? grx->ViewScaleX : 1;
    if (!(viewScale > 0.05) || PIList.size() < 2)
        return;
    const double dpi = grx ? grx->DPIScale : 1;
    // Turns a screen distance into plan units, so the labels keep the same gap from their vertices
    // at any zoom.
    const double r = polyra::vcInverseTransformDistance(15 * dpi, 15 * dpi);
    if (!std::isfinite(r))
        return;
    const double c = IsRoadClosed() ? 90 : 0;
    const int n = PICount();
    for (int i = 0; i < n; ++i) {
        TRoadPI& pi = *PIList[static_cast<size_t>(i)];
        double angle = 0;
        if (i == 0) {
            const TRoadPI& next = *PIList[1];
            // The end vertices have one neighbour, so their angle starts from the direction
            // pointing off the road's end. The two ends face opposite ways, hence the opposite
            // signs for the same turn: both labels fall on the same side of travel. An open road
            // puts them 45 degrees off that direction, beyond the end; a closed one 135, back
            // beside the road.
            angle = AngleOfVector(pi.X - next.X, pi.Y - next.Y);
            angle += PIList[1]->LeftTurnKor() ? 45 + c : -(45 + c);
        } else if (i == n - 1) {
            TRoadPI& before = *PIList[static_cast<size_t>(n - 2)];
            angle = AngleOfVector(pi.X - before.X, pi.Y - before.Y);
            angle += before.LeftTurnKor() ? -(45 + c) : 45 + c;
        } else {
            angle = pi.Lamda + 180;
        }
        const TRealPoint at = PolarPoint({pi.X, pi.Y}, r, angle);
        DrawTextAt(at.xi, at.yi, pi.TopLabel, polyra::vcalCenter, 0, 0, {});
    }
}

}  // namespace vialtro

/*
 * Collects the outlines within which a terrain's contours, and for roads its points as well, are
 * clipped. They come from flagged drawing lines and from the polygons of printed roads, each
 * becoming one clipper on the terrain. The terrain class reaches this code through a callback,
 * which has to be registered first.
 */
#include "plan/contour_clippers.h"

#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_vertex.h"
#include "road/horiz.h"
#include "road/road.h"
#include "terrain/terrain.h"
#include "terrain/terrain_clipper.h"

namespace vialtro {

void AddDrawingClippers(TTerrain& T, const TDrawing* Drawing)
{
    if (!Drawing)
        return;
    for (int32_t l = 0; l < Drawing->Count(); ++l) {
        const TDrawingLayer* layer = Drawing->Layer(l);
        for (int32_t i = 0; layer && i < layer->Count(); ++i) {
            const auto* line = dynamic_cast<const TDrawingLine*>(layer->Item(i));
            if (!line || !line->ContourClipping)
                continue;
            TTerrainClipper& clipper = T.NewClipper(ClipContoursMode);
            for (const auto& v : line->Items)
                clipper.Vertex(v->x(), v->y());
        }
    }
}

void AddProjectClippers(TTerrain& T)
{
    TProject* project = T.Project();
    if (!project)
        return;
    // The cast gives null for a missing drawing or one of another type; that adds nothing, and the
    // roads are still handled.
    AddDrawingClippers(T, dynamic_cast<const TDrawing*>(project->PlanDrawing.get()));
    auto* plan = dynamic_cast<THoriz*>(project->Horiz.get());
    if (!plan)
        return;
    TDrawPntArray outline;
    for (int32_t i = 0; i < plan->Count(); ++i) {
        TRoad& road = *plan->Road(i);
        const TRoadPrintOptions& o = road.PrintOptions;
        // The polygon is built last, only for roads that are printed and hide something; a result
        // of 0 skips the road.
        if (!o.Print || (o.PointsInRoad && o.IsoInRoad) || road.BuildRoadPolygon(outline) == 0)
            continue;
        // With PointsInRoad off and IsoInRoad on, the mode is ClipPointsMode alone.
        const TTerrainClipperModeSet mode =
            static_cast<TTerrainClipperModeSet>((o.PointsInRoad ? 0 : ClipPointsMode) | (o.IsoInRoad ? 0 : ClipContoursMode));
        TTerrainClipper& clipper = T.NewClipper(mode);
        for (const TDrawPnt& p : outline)
            clipper.Vertex(p.X, p.Y);
    }
}

void RegisterContourClippers() { TTerrain::ClipperSource = AddProjectClippers; }

}  // namespace vialtro

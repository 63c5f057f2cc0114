/*
 * Draws the culvert's section into its own drawing layer, replacing what the layer held. The
 * shapes come ready-made from SectionOutline in section coordinates and are added as lines; a last
 * pass moves the whole layer to the right of the given extents.
 */
#include "analysis/culverts/texniko_section_drawing.h"

#include "analysis/culverts/texniko_record.h"
#include "analysis/culverts/texniko_section_outline.h"
#include "engine/vectors.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/polygon_pattern_library.h"

#include <initializer_list>
#include <vector>

namespace vialtro {

namespace {

constexpr int32_t GroundColor = 0x00AA00, PranesColor = 0xFF0000;

// Returns the new line so that the caller can still change it, as the slabs do to get their fill.
TDrawingLine* Line(TDrawingLayer& layer, const std::vector<vcTVector2>& points, int32_t color, bool closed)
{
    TDrawingLine* l = layer.NewLine();
    for (const vcTVector2& p : points)
        l->AddPoint(-1, p.X, p.Y, 0, false);
    l->Color = color;
    if (closed)
        l->SetClosed(true);
    return l;
}

}  // namespace

void DrawingDrawSec(const TOrzTexnikoData& Data, TDrawing& Drawing, double MaxX, double MaxY, double MinY)
{
    TDrawingLayer* layer = Drawing.LayerByName("Texniko");
    // Emptying the layer also matters for the final move, which shifts every item in it: leftovers
    // from an earlier call would be shifted again.
    if (layer)
        layer->DeleteAll();
    else
        layer = Drawing.NewLayer("Texniko");
    const TTexnikoSectionOutline o = SectionOutline(Data);
    if (!o.Ground.empty()) {
        Line(*layer, o.Terrain, GroundColor, false);
        Line(*layer, o.Ground, GroundColor, false);
    }
    if (!o.PranesMiddle.empty() || !o.PranesFirst.empty()) {
        Line(*layer, o.PranesFirst, PranesColor, false);
        Line(*layer, o.PranesMiddle, PranesColor, false);
        Line(*layer, o.PranesLast, PranesColor, false);
    }
    for (const vcTVector2* slab : {o.BottomSlab, o.TopSlab}) {
        TDrawingLine* l = Line(*layer, {slab[0], slab[1], slab[2], slab[3]}, WhiteColor, true);
        l->SetPattern(&SolidPolygonPattern());
    }
    Line(*layer, {o.H0Line[0], o.H0Line[1]}, WhiteColor, false);
    Line(*layer, {o.TopLine[0], o.TopLine[1]}, WhiteColor, false);
    if (o.LeftCoping)
        Line(*layer, {o.LeftCopingMark[0], o.LeftCopingMark[1]}, WhiteColor, false);
    if (o.RightCoping)
        Line(*layer, {o.RightCopingMark[0], o.RightCopingMark[1]}, WhiteColor, false);
    // An open L with arms of 10 units marks the section's origin.
    Line(*layer, {polyra::vcVector2(0, 10), polyra::vcVector2(0, 0), polyra::vcVector2(10, 0)}, WhiteColor, false);
    // Places the origin 10 units right of MaxX and midway between MinY and MaxY: for MaxX = 200,
    // MaxY = 80 and MinY = 20 it lands at (210, 50).
    const double dx = MaxX + 10, dy = MaxY - (MaxY - MinY) / 2;
    for (int32_t i = 0; i < layer->Count(); ++i)
        if (TDrawingItem* item = layer->Item(i)) {
            item->Translate(dx, dy, 0);
            item->ReCalcLimits();
        }
}

}  // namespace vialtro

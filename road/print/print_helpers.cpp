/*
 * Turns a road's print options into driver state and paper sizes into world units, so that each
 * print routine sets layer and pen through the same calls before it draws.
 */
#include "road/print/print_helpers.h"

#include "document/prefs.h"
#include "document/project.h"
#include "graphics/generic_output.h"
#include "graphics/grx.h"
#include "road/road.h"

namespace vialtro::roadprint {

TGenericOutput* OutputOf(const TRoad& road)
{
    const TGrx* grx = road.GetGrx();
    return grx ? grx->Prn : nullptr;
}

double PrintScale(const TRoad& road)
{
    const TProject* project = road.Project();
    const double s = project && project->Prefs ? project->Prefs->PrintScaleX() : 1000;
    // A zero or negative scale also becomes 1000, so sizes derived from it stay positive.
    return s > 0 ? s : 1000;
}

// At scale 1000 this is 1000 * 0.1 / 100 = 1 world unit; at 500 it is 0.5.
double PaperMillimetre(const TRoad& road) { return PrintScale(road) * 0.1 / 100; }

void UseLineItem(const TRoad& road, TGenericOutput& out, const TLinesPrintOption& item)
{
    out.SetLayer(road.LayerWithSuffixDxf(item.Layer));
    out.PrnSetPen(item.Color, item.LnWidth, item.LnType, 1.0, false);
}

void UseTextItem(const TRoad& road, TGenericOutput& out, const TLettersPrintOption& item)
{
    out.SetLayer(road.LayerWithSuffixDxf(item.Layer));
    out.PrnSetPen(item.Color, 10, 1, 1.0, false);
}

polyra::vcTFontStyles StylesOf(const TLettersPrintOption& item)
{
    // Only the bold and italics bits pass; other bits of the option are dropped.
    return polyra::vcTFontStyles{static_cast<uint8_t>(item.FontStyle & (PrintFontBold | PrintFontItalics))};
}

void PrintText(TGenericOutput& out, const TLettersPrintOption& item, const std::string& text,
               polyra::vcTRectAlignment align, double angle, double x, double y, double displacement)
{
    out.PrnString(text, align, item.FontName, StylesOf(item), item.Color, item.Size, angle, x, y, displacement);
}

}  // namespace vialtro::roadprint

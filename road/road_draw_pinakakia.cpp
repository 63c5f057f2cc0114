// The vertex tables in the plan view: each table's frame, its header and
// split lines, a translucent fill and the vertex's name above it; the rows
// of values are printed only.
#include "road/road_draw_pinakakia.h"

#include "road/road.h"

#include "engine/immediate_2d.h"
#include "engine/line_pattern.h"
#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/transforms_2d.h"
#include "graphics/grx.h"
#include "graphics/screen_drawing.h"
#include "road/road_pi.h"
#include "road/road_services.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <string>
#include <utility>

namespace vialtro {

namespace {

// Marks a table type without a split line. It is compared exactly, so a SplitOffset must hold this
// very value to suppress the line.
constexpr double NoSplit = -999;

}  // namespace

void DrawPinakaki(TRoad& Road, int iKor, double Xc, double Yc, double Angle, bool Filled, const std::string& Text,
                  double OfsX, double OfsY)
{
    const TRoadPI* pi = Road.iPI(iKor);
    if (!pi)
        return;
    // Has to come before the metrics and the table's width and height are read below. The early
    // returns all precede the matrix push, which keeps push and pop paired.
    Road.PreparePinakakiMetrics();
    const TGrx* grx = Road.GetGrx();
    if (grx && grx->ViewScaleX < 0.1)
        return;
    // The clamp keeps the index within the three entries: a type of -1 reads entry 0, a type of 5
    // entry 2.
    const TRoad::TPinakakiMetrics& m = Road.PinakakiMetrics[static_cast<size_t>(std::clamp(pi->KorTypeTosgType(), 0, 2))];
    const double w = Road.PinakakiWidth(iKor) / 2, h = Road.PinakakiHeight(iKor) / 2;
    const double cx = Xc - OfsX, cy = Yc - OfsY;
    // The pivot is (Xc, Yc), not the table's centre, so an offset table swings round it. With
    // Angle 90, OfsX 10 and OfsY 0, the centre moves from (Xc - 10, Yc) to (Xc, Yc + 10).
    polyra::vcPushMatrix();
    polyra::vcTranslate(Xc, Yc);
    polyra::vcRotate(-Angle * std::numbers::pi / 180);
    polyra::vcTranslate(-Xc, -Yc);
    polyra::vcSetLinePattern(polyra::vcTLinePattern(0xFFFFFFFFu));
    polyra::vcSetLinePatternOffset(0);
    if (Filled) {
        if (grx && grx->Demonstration)
            polyra::vcSetColor4f(1, 1, 1, 0.5f);
        else
            polyra::vcSetColor4f(0, 0, 1, 0.1f);
        polyra::vcBegin(polyra::vcpmPolygonFilled);
        for (const auto& [x, y] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}})
            polyra::vcVertex2(cx + x, cy + y);
        polyra::vcEnd();
    }
    if (Filled)
        polyra::vcSetColor4f(1, 1, 1, 1);
    else
        polyra::vcSetColor4f(0, 0, 1, 1);
    polyra::vcBegin(polyra::vcpmLineStrip);
    // The first corner is repeated to close the strip.
    for (const auto& [x, y] : {std::pair{-w, -h}, {w, -h}, {w, h}, {-w, h}, {-w, -h}})
        polyra::vcVertex2(cx + x, cy + y);
    polyra::vcEnd();
    const auto line = [](double x1, double y1, double x2, double y2) {
        polyra::vcBegin(polyra::vcpmLines);
        polyra::vcVertex2(x1, y1);
        polyra::vcVertex2(x2, y2);
        polyra::vcEnd();
    };
    const double top = cy + h;
    line(cx - w, top - m.RowHeight, cx + w, top - m.RowHeight);
    // SplitOffset is measured down from the top edge. The middle line starts at the split, so a
    // double table without one gets no middle line.
    if (!Road.PinakakiIsFirstOrLast(iKor) && m.SplitOffset != NoSplit) {
        line(cx - w, top - m.SplitOffset, cx + w, top - m.SplitOffset);
        if (Road.PinakakiIsDouble(iKor))
            line(cx, top - m.SplitOffset, cx, cy - h);
    }
    if (!Text.empty()) {
        polyra::vcSetColor4f(1, 1, 1, 1);
        // World length of one pixel, which keeps the text's gap constant on screen: at scale 4 it
        // is 0.25, giving 0.5 right and 0.75 up. Without a TGrx it is 1.
        const double pixel = grx && grx->ViewScaleX > 0 ? 1 / grx->ViewScaleX : 1;
        DrawTextAt(cx - w + 2 * pixel, top + 3 * pixel, Text, polyra::vcalBottomLeft, 0, 0, polyra::vcTFontStyles{});
    }
    polyra::vcPopMatrix();
}

bool PinakakiaShown(const TRoad& Road)
{
    const TRoadPrintOptions& o = Road.PrintOptions;
    const auto& pagesVisible = RoadServices().PrintPagesVisible;
    // The callback is tested before it is called; when unset, the tables stay hidden.
    return Road.Calculated && o.LineOptions[15].Print && o.LetterOptions[3].Print && pagesVisible &&
           pagesVisible(Road);
}

void DrawPinakakia(TRoad& Road)
{
    if (!PinakakiaShown(Road))
        return;
    // Keeps the colour and line pattern set while drawing from reaching later drawing.
    polyra::vcPushState(polyra::vcsmAll);
    for (int i = 0; i < Road.PICount(); ++i)
        Road.iPI(i)->Pinakaki.Draw();
    polyra::vcPopState();
}

}  // namespace vialtro

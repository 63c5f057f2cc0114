/*
 * Measures and places text through the engine's global text state. PrintedTextExtent works between
 * a push and a pop, so the caller's settings survive it. PlacedTextQuad reads whatever state is
 * current, so the caller sets font, height and alignment first, and it moves the engine's cursor.
 */
#include "graphics/drivers/text_extent.h"

#include "graphics/text_line_codes.h"

#include "engine/current_state.h"
#include "engine/curves.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_placement.h"

#include <cmath>
#include <vector>

namespace vialtro {

polyra::vcTVector2 PrintedTextExtent(const std::string& Text, const std::string& FontType,
                                     polyra::vcTFontStyles FontStyle, double Size, double Angle, double ScaleY)
{
    polyra::vcPushState(polyra::vcsmText);
    polyra::vcSetTextFont(FontType);
    polyra::vcSetTextFontStyles(FontStyle);
    polyra::vcSetTextOrientation(Angle * M_PI / 180);
    polyra::vcSetTextHeight(Size * ScaleY / 100);
    const std::vector<std::string> lines = SplitTextLines(Text);
    polyra::vcTVector2 extent = polyra::vcTextLinesExtent(lines);
    extent.Y = polyra::vcCurrentState.TextHeight;
    polyra::vcPopState();
    return extent;
}

polyra::vcTQuad PlacedTextQuad(std::span<const std::string> Lines, double X, double Y, bool YDown, double YStretch)
{
    // With YDown and a stretch of 2, s is -2: a Y of 10 is placed at -5 and the corners are
    // multiplied back. A zero, negative or non-finite stretch counts as 1.
    const double s = (YDown ? -1 : 1) * (std::isfinite(YStretch) && YStretch > 0 ? YStretch : 1);
    polyra::vcMoveTo(X, Y / s);
    polyra::vcTQuad q = polyra::vcTextLinesQuadAtCursor(Lines);
    for (polyra::vcTVector2* p : {&q.P1, &q.P2, &q.P3, &q.P4})
        p->Y *= s;
    return q;
}

}  // namespace vialtro

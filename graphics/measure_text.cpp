#include "graphics/measure_text.h"

#include "engine/state.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_placement.h"

namespace vialtro {

void MeasureText(const std::string& Text, const std::string& FontName, polyra::vcTFontStyles Styles, double Size,
                 double Scale, double& Width, double& Height)
{
    // The engine keeps its state stack on the current viewport: without one
    // (a print or an export) the text settings are kept and put back here.
    const bool stack = polyra::vcGetViewport() != nullptr;
    polyra::vcTState saved;
    if (stack)
        polyra::vcPushState(polyra::vcsmText);
    else
        saved.Load(polyra::vcsmText);
    // Measured in the engine's own text settings, whatever the last drawing
    // left (its glyph size, smoothing and units): the widths go into what
    // Save writes (a profile's flag sizes), which must not depend on what
    // was drawn or loaded before.
    polyra::vcTState(polyra::vcsmText).Store();
    polyra::vcSetTextFont(FontName);
    polyra::vcSetTextFontStyles(Styles);
    Height = Size * Scale / 100;
    polyra::vcSetTextHeight(Height);
    Width = polyra::vcTextExtent(Text).X;
    if (stack)
        polyra::vcPopState();
    else
        saved.Store();
}

}  // namespace vialtro

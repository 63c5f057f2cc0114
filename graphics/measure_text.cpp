#include "graphics/measure_text.h"

#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_placement.h"

namespace vialtro {

void MeasureText(const std::string& Text, const std::string& FontName, polyra::vcTFontStyles Styles, double Size,
                 double Scale, double& Width, double& Height)
{
    polyra::vcPushState(32);
    polyra::vcSetTextFont(FontName);
    polyra::vcSetTextFontStyles(Styles);
    Height = Size * Scale / 100;
    polyra::vcSetTextHeight(Height);
    Width = polyra::vcTextExtent(Text).X;
    polyra::vcPopState();
}

}  // namespace vialtro

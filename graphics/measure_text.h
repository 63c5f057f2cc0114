#pragma once
// MeasureText: the width and height in world units that a text takes in a
// font, as the engine lays it out in its own text settings (whatever the
// last drawing left set): the size is in centimetres of paper and
// Scale turns it into world units (Size * Scale / 100).
#include "engine/state.h"

#include <string>

namespace vialtro {

void MeasureText(const std::string& Text, const std::string& FontName, polyra::vcTFontStyles Styles, double Size,
                 double Scale, double& Width, double& Height);

}  // namespace vialtro

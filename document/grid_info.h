#pragma once
// GridInfoRec: the grid and ruler settings of plan prints, as the project's
// preferences keep them (their values for a new project are set there) and
// as the output drivers draw them. Every field starts at zero here.
#include <cstdint>
#include <string>

namespace vialtro {

struct GridInfoRec {
    int32_t GridType = 0;   // 0 none, 1 full lines, 2 crosses
    double GridStep = 0;    // world units
    int32_t CrossUnit = 0;  // 0 centimetres of paper, 1 world units, else a half-length of 1
    double CrossLen = 0;
    uint32_t CrossColor = 0;
    bool CrossLabel = false;
    uint32_t CrossLabelColor = 0;
    std::string CrossLabelX, CrossLabelY;  // suffixes of the ruler labels
    std::string CrossFont;
    double CrossFontSize = 0;
    bool Rulers = false;
    std::string RulerFont;
    double RulerFontSize = 0;
    uint32_t RulerColor = 0;
    double RulerBorder = 0, RulerTickLen = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

}  // namespace vialtro

#pragma once
// The program's mouse cursors, drawn by the icon kit: 32 x 32 pictures, black
// outlines around white shapes (readable on any ground), each with the
// pixel the pointer acts at. The windows take them by resource name through
// the cursor table of the user interface (LoadResourceCursors).
#include "ui/icons/icons32.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

struct TCursorPicture {
    std::string Name;
    std::unique_ptr<polyra::vcTSurface> Image;
    int32_t HotX = 0, HotY = 0;  // from the top left corner
};

constexpr int32_t CursorSize = 32;

// The names of the cursor resources the program draws: "RES_NORMAL",
// "RES_ZOOM", "RES_PAN", "RES_INSERT", "RES_SELECTOBJECT",
// "RES_ONITEMSMALL", "RES_ROTATE", "RES_ROTATEPHI", "RES_ROTATETHETA".
const std::vector<std::string>& ProgramCursorNames();

class TCursors32 : public TIconsUniform32 {
public:
    TCursors32();
    // The cursor of the resource name (ASCII case ignored); an unknown name
    // gives a picture without image.
    TCursorPicture Draw(std::string_view Name);

private:
    // Outlined shapes: each contour filled white inside a black line.
    void Outlined(const std::vector<TPointList>& Contours);
    // A stroke of white inside a black edge of one pixel each side.
    void OutlinedStroke(const TPointList& Points, double Width, polyra::TThickLineCapStyle Cap);
    void Arrow(double X, double Y, double Scale);
    void RotationArrow(double RX, double RY, double From, double To);
};

}  // namespace vialtro

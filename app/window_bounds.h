#pragma once
// The bounds a new main window takes from the stored window settings.

namespace vialtro {

struct TWindowBounds {
    int Left = 0, Top = 0, Width = 0, Height = 0;
};

// The stored left, top, width and height (-1: unset) against a work area of
// AreaWidth by AreaHeight: an unset width or height becomes the window's
// current one, an unset left or top centres the window; then left and top
// are clamped to the area, width and height to 256 .. the area's size (the
// clamped values written back), and the rectangle is moved left and up by
// what passes the area's right and bottom edges.
TWindowBounds RestoreWindowBounds(int& Left, int& Top, int& Width, int& Height, int AreaWidth, int AreaHeight,
                                  int CurrentWidth, int CurrentHeight);

}  // namespace vialtro

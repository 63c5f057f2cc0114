#pragma once
// The vertex tables of a road in the plan view.
#include <string>

namespace vialtro {

class TRoad;

// The frame of vertex iKor's table centred at (Xc - OfsX, Yc - OfsY) and
// turned clockwise by Angle degrees about (Xc, Yc): its outline, the line
// under the header and, but at the road's ends, the split line (and the
// middle line of a two-column table). Filled adds a translucent fill, draws
// the lines white and Text above the top-left corner; not Filled draws the
// outline in blue. Nothing at a view scale below 0.1. The road's table
// metrics are measured first when they are not ready.
void DrawPinakaki(TRoad& Road, int iKor, double Xc, double Yc, double Angle, bool Filled, const std::string& Text,
                  double OfsX, double OfsY);
// Whether the road's tables show: a calculated road whose tables print, in
// a view that shows the print pages.
bool PinakakiaShown(const TRoad& Road);
// Every vertex's table at its place, filled and named, on a calculated road
// whose tables print, in a view that shows the print pages.
void DrawPinakakia(TRoad& Road);

}  // namespace vialtro

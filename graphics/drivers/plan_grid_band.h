#pragma once
// The ruler band of a project's plan grid on printed pages.

namespace vialtro {

class TProject;

// RulerFontSize + RulerBorder + RulerTickLen (centimetres of paper) of the
// project's plan grid when its type is 1 (lines) or 2 (crosses), else 0.
double PlanGridRulerBand(const TProject* Project);

}  // namespace vialtro

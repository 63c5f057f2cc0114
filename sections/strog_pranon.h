#pragma once
// Slope rounding: a short line that rounds the corner where a cut or fill
// slope of a computed section meets the ground, a circular arc from a
// point of the ground outline to a point of the design line drawn as four
// points from left to right, with the work the user chose for fills or for
// cuts. The parameters are filled in by the rounding dialog, which calls
// DoAdd once per side.
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiatomh;
class TErgasiaItem;
class TSec;

class TStrogPranon {
public:
    // The section set; set by the dialog.
    TSec* Sec = nullptr;
    // The section to work on; set before each call.
    TDiatomh* mDiatomh = nullptr;
    // Method 1: the horizontal distances of the inner and the outer point
    // from the catch point.
    double a = 1;
    double b = 1;
    // Method 2: the radius of the circle around the catch point.
    double InRad = 1;
    // Where the third point that fixes the arc lies between the catch point
    // and the chord.
    double Proportion = 0.5;
    bool useMethod1 = true;
    // The works of the new line on a fill and on a cut slope (the
    // catalogue's; not owned).
    const TErgasiaItem* ToLineEpix = nullptr;
    const TErgasiaItem* ToLineOryg = nullptr;

    // Side 1 left, 2 right; which 0 every slope, 1 cut slopes only, 2 fill
    // slopes only. The new line, nullptr when none was added.
    TCurve* DoAdd(int32_t side, int32_t which);
    // The ends at a and b from the catch point on the design line and the
    // ground outline, the arc through the point at Proportion between the
    // chord and the catch point.
    TCurve* DoAddMethod1(int32_t side, bool isFill);
    // The ends where the circle of InRad around the catch point crosses the
    // ground outline and the design line, the arc through the point at
    // Proportion between the catch point and the chord.
    TCurve* DoAddMethod2(int32_t side, bool isFill);

private:
    // What both constructions start from: the new line, the design line
    // and the ground outline of the section, and the catch point.
    struct TStart {
        TCurve* Line = nullptr;
        const TCurve* Tex = nullptr;
        const TCurve* Ground = nullptr;
        bool Left = true;
        double Cx = 0, Cy = 0;
    };
    // False, nothing made, for a design line of fewer than two points.
    bool Begin(int32_t side, bool isFill, TStart& st);
    TCurve* NewLine(int32_t side, bool isFill);
};

// The two points inserted between the two points of line, on the circle
// through them and (mx, my), at a third and two thirds of the arc that
// passes (mx, my). The line keeps its chord when the three do not make a
// circle.
void RoundChordThrough(TCurve& line, double mx, double my);

}  // namespace vialtro

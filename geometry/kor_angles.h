#pragma once
// The four angles of a road vertex (degrees, counter-clockwise from +x):
// Alpha the direction to the previous vertex, Delta to the next one, Beta the
// interior angle between the two legs (0..180) and Lamda their bisector on the
// inner side.

namespace vialtro {

struct TKorAngles {
    double Alpha = 0.0;
    double Delta = 0.0;
    double Beta = 0.0;
    double Lamda = 0.0;
};

}  // namespace vialtro

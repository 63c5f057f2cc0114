// The schematic of a whole vehicle in plan, as the vehicle library window
// shows it under the profile drawing: every unit drawn by its part
// drawing, the units bent a little at their couplings.
#include "analysis/swept/car.h"
#include "analysis/swept/car_part_drawing.h"

#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

// The bend of each unit against the one in front (degrees).
constexpr double Bend = 0.2 * 30;
constexpr int32_t HighlightColour = 0x404080, UnitColour = 0x202020;

double Rad(double Degrees) { return Degrees * std::numbers::pi / 180; }

// The point at distance D from Q in direction A (degrees), and back.
TRealPoint Forward(TRealPoint Q, double D, double A) { return {Q.xi + D * std::cos(Rad(A)), Q.yi + D * std::sin(Rad(A))}; }
TRealPoint Back(TRealPoint Q, double D, double A) { return Forward(Q, -D, A); }
// The direction from A to B (degrees).
double Direction(TRealPoint A, TRealPoint B) { return std::atan2(B.yi - A.yi, B.xi - A.xi) * 180 / std::numbers::pi; }

}  // namespace

// Lays the units out from the origin towards negative x, each one hung on the rear axle or
// coupling of the one before. The entries must keep the order of Part, since DrawSchematic draws
// entry k as part k + 1. Couplings may be null; otherwise its pairs are appended to what it holds.
std::vector<TCar::TSchematicUnit> TCar::SchematicUnits(std::vector<std::pair<TRealPoint, TRealPoint>>* Couplings) const
{
    std::vector<TSchematicUnit> units;
    // The cases below index Part without a check of their own, so a vehicle with fewer parts than
    // its type calls for gives an empty list here.
    const int32_t n = CarTypeUnits(CarType);
    if (n == 0 || Part.size() < static_cast<size_t>(n))
        return units;
    const auto couple = [Couplings](TRealPoint A, TRealPoint B) {
        if (Couplings)
            Couplings->emplace_back(A, B);
    };
    const double b = Bend;
    const TRealPoint O{0, 0};
    const TPartFrame& p1 = Part[0];
    // With b = 6 the headings alternate: 6 for the first unit, -6 for the second, 6 for the third
    // and -6 for the fourth, while the drawbars lie at 0.
    units.push_back({O, b, 0});
    switch (CarType) {
    case ctArtic: {
        const TRealPoint R = Back(O, p1.WB, b);
        const TRealPoint J = Back(R, p1.Car_S, b);
        const TRealPoint A = Back(R, p1.Rear, b);
        const TRealPoint B = Back(J, Part[1].Front, -b);
        units.push_back({J, -b, 0});
        couple(J, A);
        couple(J, B);
        break;
    }
    case ctComb2: {
        const TRealPoint R = Back(O, p1.WB, b);
        TRealPoint F = R;
        // A positive Car_S lies behind the rear axle, a negative one in front of it. Car_S = 1
        // with Car_T = 2 puts F about 3 behind R at the end of a drawbar; Car_S = -0.5 puts it 0.5
        // ahead of R, with no coupling line.
        if (p1.Car_S > 0 && Part[1].Car_T > 0) {
            const TRealPoint P = Back(R, p1.Car_S, b);
            F = Back(P, Part[1].Car_T, 0);
            couple(P, F);
        } else if (p1.Car_S < 0) {
            F = Forward(R, -p1.Car_S, b);
        }
        units.push_back({F, -b, 0});
        break;
    }
    case ctComb3:
    case ctComb4: {
        const TRealPoint R1 = Back(O, p1.WB, b);
        const TRealPoint K = p1.Car_S != 0 ? Forward(R1, -p1.Car_S, b) : R1;
        const TRealPoint R2 = Back(K, Part[1].WB, -b);
        const double theta2 = Direction(R2, K);
        const TRealPoint G1 = Back(R2, Part[1].Car_S, theta2);
        const TRealPoint F3 = Back(G1, Part[2].Car_T, 0);
        const TRealPoint R3 = Back(F3, Part[2].WB, b);
        const double theta3 = Direction(R3, F3);
        units.push_back({K, theta2, 0});
        couple(G1, F3);
        if (CarType == ctComb3) {
            units.push_back({F3, theta3, 0});
            break;
        }
        // A fourth unit hangs on this one, so its rear axle R3 and heading theta3 also fix the
        // next coupling G2.
        units.push_back({F3, theta3, Direction(F3, G1)});
        const TRealPoint G2 = Back(R3, Part[2].Car_S, theta3);
        const TRealPoint F4 = Back(G2, Part[3].Car_T, 0);
        const TRealPoint R4 = Back(F4, Part[3].WB, -b);
        couple(G2, F4);
        units.push_back({F4, Direction(R4, F4), Direction(F4, G2)});
        break;
    }
    default: break;
    }
    return units;
}

void TCar::DrawSchematic(int32_t Highlighted)
{
    if (Part.empty())
        return;
    // These two values stay in the first part after the drawing; they are not restored.
    Part[0].Calc_CarAngle = Bend;
    Part[0].Calc_WheelAngle = 0;
    std::vector<std::pair<TRealPoint, TRealPoint>> couplings;
    const std::vector<TSchematicUnit> units = SchematicUnits(&couplings);
    for (size_t k = 0; k < units.size(); ++k) {
        // Highlighted counts from 0, so -1 highlights no unit.
        const int32_t colour = static_cast<int32_t>(k) == Highlighted ? HighlightColour : UnitColour;
        DrawCarPart(*this, units[k].P, units[k].Theta, units[k].Phi, 0, static_cast<int>(k) + 1, colour, true, nullptr,
                    false);
    }
    for (const auto& [a, b] : couplings)
        AddDrawingSegment(nullptr, a, b, -1);
}

}  // namespace vialtro

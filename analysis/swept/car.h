#pragma once
// A design vehicle: a single unit or a combination of up to four units,
// each with its overall dimensions, axle groups, tyres and steering. All
// lengths in metres, angles in degrees.
#include "core/real_point.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vialtro {

// Tyres on each side of every axle of a group (1 single, 2 twin), front
// to back.
using TWheelsArray = std::vector<uint8_t>;

// One unit of a vehicle.
struct TPartFrame {
    double Width = 0;         // body width
    double WhWidth = 0;       // track width
    double Front = 0;         // front overhang ahead of the front reference
    double Rear = 0;          // rear overhang behind the rear axle (group)
    double Length = 0;        // stated body length; <= 0 not used, < 0 exempt from the length check
    double Car_S = 0;         // pin for the next unit from the rear axle, behind it positive
    double Car_T = 0;         // own pin from the front axle (drawbar), or from the pin to the axle when WB is 0
    double TireWidth = 0.25;
    double TireDiameter = 1.05;
    double TireSpacing = 0.125;  // gap between the tyres of a twin wheel
    double WB = 0;               // wheelbase; 0 for a unit turning about a pin
    double LRA = 0;              // spacing of the axles inside a group
    TWheelsArray FrontWheels{1};
    TWheelsArray BackWheels{1};
    uint8_t BackWheelBlock = 0;     // 0 each wheel, 1 by axle, 2 all together
    uint8_t BackWheelTurn = 0;      // 0 fixed, 1 steered, 2 along the tangent, 3 parallel to the axis, 4 parallel to the path
    uint8_t BackWheelCorridor = 0;  // with BackWheelTurn 4: 0 parallel to the path, 1 to the carriageway
    double BackWheelOffset = 0;     // distance kept from the path (0 to 5)
    double StAngle = 0;             // maximum steering (or articulation) angle
    double BackStAngle = 0;         // maximum rear steering angle
    std::vector<TRealPoint> BackStAngleDiagram;  // (front angle, rear angle)
    double Calc_CarAngle = 0;    // working values of the computation, never stored
    double Calc_WheelAngle = 0;
};

// Car types.
inline constexpr int32_t ctSingle = 1, ctArtic = 2, ctComb2 = 3, ctComb3 = 4, ctComb4 = 5;

// "Single", "Artic", "Comb2", "Comb3", "Comb4" for 1..5, else empty.
std::string CarTypeToString(int32_t CarType);
// The exact string of a type, else -1.
int32_t StringToCarType(std::string_view S);
// The number of units a type has; 0 for an unknown type.
int32_t CarTypeUnits(int32_t CarType);
// The digits of the entries one after another ("222").
std::string WheelsToString(const TWheelsArray& Wheels);
// The reverse; EVialtroError for a character that is no digit.
TWheelsArray StringToWheels(std::string_view S);

class TCar {
public:
    explicit TCar(int32_t PartsNo = 0);

    // The length of unit iPart: its stated Length unless IgnoreUser or not
    // positive, else the sum of its parts.
    double CalcPartLength(int32_t iPart, bool IgnoreUser) const;
    // The length of the combination standing straight.
    double CalcTotalLength() const;
    TPartFrame GetPartClone(int32_t iPart) const { return Part.at(static_cast<size_t>(iPart)); }
    void SetPartFromClone(int32_t iPart, const TPartFrame& PartClone) { Part.at(static_cast<size_t>(iPart)) = PartClone; }
    // Appends one line per problem found; sets BackWheelTurn where the type
    // does not allow the one given. Only the units present are checked.
    void CheckIntegrity(std::vector<std::string>& Messages);
    // The whole combination in plan with the engine, its front axle at the
    // origin heading +x, each unit bent 6 degrees against the one before at
    // its coupling; unit Highlighted (0-based, -1 none) in another colour.
    // Sets the working angles of the first unit.
    void DrawSchematic(int32_t Highlighted);
    // The reference point and heading of every unit in that drawing, and
    // each unit's second angle (the heading of the unit or drawbar in front).
    struct TSchematicUnit {
        TRealPoint P;
        double Theta = 0, Phi = 0;
    };
    std::vector<TSchematicUnit> SchematicUnits(std::vector<std::pair<TRealPoint, TRealPoint>>* Couplings) const;

    std::string CarFamily;
    std::string Parent;
    int32_t CarType = 0;
    std::vector<TPartFrame> Part;
    double TotalLength = 0;
    double CabLength = 0;
    double RearWidth = 0;
    double FRack = 0;
    bool Default = true;
};

}  // namespace vialtro

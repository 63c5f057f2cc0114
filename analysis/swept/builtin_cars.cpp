// The built-in catalogue of design vehicles.
#include "analysis/swept/car_library.h"

#include <initializer_list>

namespace vialtro {

namespace {

// One unit of a vehicle, filled by position from the table's braces: a member moved or added here
// shifts the meaning of the values after it, often without a compile error, as nearly all are
// numbers. Front, WB and Rear add up to the length of a unit such as LBUS12: 2.85 + 5.8 + 3.35 =
// 12. Car_S counts from the rear axle backwards to the coupling, so Sattelzug's -0.73 puts the pin
// ahead of that axle; Car_T counts from the front axle forwards.
struct TUnitRow {
    double Width, Track, Front, Rear, WB, AxleSpacing, Length, Car_S, Car_T, StAngle;
    const char* FrontWheels;
    const char* BackWheels;
    double TireWidth, TireDiameter, TireSpacing;
    uint8_t BackWheelTurn;
    double BackStAngle;
    bool Diagram;  // the one-point rear steering diagram (70, 70)
};

// A vehicle with its units from front to rear. The number of entries in Units decides how many
// parts the car gets and CarType is not consulted, so the two must agree with CarTypeUnits: a
// ctComb3 row needs three. TotalLength is typed, not summed, and leaves the rack out: BUS-12 has
// 1.93 + 7.7 + 2.73 = 12.36 beside an FRack of 1.07. An initializer_list does not own its
// elements, so rows belong in a static table like the one below.
struct TCarRow {
    const char* Name;
    const char* Family;
    int32_t CarType;
    double TotalLength, CabLength, RearWidth, FRack;
    std::initializer_list<TUnitRow> Units;
};

// Name, family, type, total length, cab length, rear width, front rack; then
// per unit: width, track, front, rear, wheelbase, axle spacing, length, Car_S,
// Car_T, steering angle, wheels, tyres, rear steering.
const TCarRow BuiltInCars[] = {
    {"PKW_Personenkraftwagen", "FGSV", ctSingle, 4.74, 0, 0, 0, {
        {1.76, 1.76, 0.94, 1.1, 2.7, 0, 4.74, 0, 0, 28, "1", "1", 0.16, 0.7, 0.125, 0, 0, false},
    }},
    {"LBUS12_LinienBus", "FGSV", ctSingle, 12, 0, 0, 0, {
        {2.5, 2.5, 2.85, 3.35, 5.8, 0, 12, 0, 0, 39.3, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"LBUS14_LinienBus", "FGSV", ctSingle, 13.7, 0, 0, 0, {
        {2.5, 2.5, 2.87, 3.84, 6.99, 1.28, 13.7, 0, 0, 39.3, "1", "21", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"LBUS15_LinienBus", "FGSV", ctSingle, 14.95, 0, 0, 0, {
        {2.5, 2.5, 3.1, 4.26, 7.59, 1.28, 14.95, 0, 0, 39.3, "1", "21", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"WBT-48_Wind-Blade_Truck", "Special", ctComb2, 48.44, 3.05, 1.016, 0, {
        {2.44, 2.44, 0.82, 2.24, 6.4, 1.6, 9.46, -0.08, 0, 39.1, "1", "222", 0.254, 1.016, 0.203, 0, 0, false},
        {0.914, 2.44, 0.46, 5.33, 35.97, 3.05, 41.76, 0, 0, 70, "", "2222", 0.254, 1.016, 0.203, 1, 40, true},
    }},
    {"WBT-48F_Wind-Blade_Truck", "Special", ctComb2, 48.55, 3.44, 1.016, 0, {
        {2.44, 2.44, 1.14, 2.2, 6.32, 1.52, 9.66, -0.08, 0, 39.1, "1", "222", 0.254, 1.016, 0.203, 0, 0, false},
        {0.914, 2.44, 0.49, 8.43, 32.73, 3.08, 41.65, 0, 0, 70, "", "2222", 0.254, 1.016, 0.203, 1, 40, true},
    }},
    {"WBT-35F_Wind-Blade_Truck", "Special", ctComb2, 34.84, 3.44, 1.016, 0, {
        {2.44, 2.44, 1.14, 1.37, 4.6, 1.4, 7.11, -0.27, 0, 39.1, "1", "22", 0.254, 1.016, 0.203, 0, 0, false},
        {0.914, 2.44, 0.49, 5.35, 24.02, 3.08, 29.86, 0, 0, 70, "", "22", 0.254, 1.016, 0.203, 1, 40, true},
    }},
    {"WBT-60_Wind-Blade_Truck", "Special", ctComb2, 60.21, 3.44, 1.016, 0, {
        {2.44, 2.44, 1.58, 2.3, 4.02, 1.425, 7.9, 0.08, 0, 39.1, "1", "222", 0.254, 1.016, 0.203, 0, 0, false},
        {0.914, 2.44, 1.94, 3.65, 50.88, 1.36, 56.47, 0, 0, 70, "", "22222", 0.254, 1.016, 0.203, 1, 40, true},
    }},
    {"Sattelzug", "FGSV", ctComb2, 16.5, 2.4, 1, 0, {
        {2.5, 2.5, 1.43, 0.9, 3.8, 0, 6.13, -0.73, 0, 39.1, "1", "2", 0.25, 1.05, 0.125, 0, 0, false},
        {2.5, 2.5, 1.61, 4.25, 7.75, 1.34, 13.61, 0, 0, 70, "", "222", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"Lastzug_2", "FGSV", ctComb2, 18, 0, 0, 0, {
        {2.5, 2.5, 1.3, 2.9, 5.3, 1.42, 9.5, 2.5, 0, 30, "1", "11", 0.25, 1.05, 0.125, 0, 0, false},
        {2.5, 2.5, 1.1, 1.2, 5, 0, 7.3, 0, 2.7, 70, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"Lastzug", "FGSV", ctComb2, 18.71, 0, 0, 0, {
        {2.5, 2.5, 1.5, 2.92, 5.28, 1.42, 9.7, 2.92, 0, 38.9, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
        {2.5, 2.5, 1.35, 1.26, 4.84, 0, 7.45, 0, 2.91, 70, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"GBUS_Gelenkbus", "FGSV", ctArtic, 17.99, 0, 0, 0, {
        {2.5, 2.5, 2.65, 1.17, 5.98, 0, 9.8, 1.98, 0, 38.3, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
        {2.5, 2.5, 0.81, 3.37, 0, 0, 6.57, 0, 4.01, 38.1, "", "1", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"KLEINER-LKW", "FGSV", ctSingle, 9.46, 0, 0, 0, {
        {2.29, 2.29, 1.4, 2.86, 5.2, 0, 9.46, 0, 0, 31.8, "1", "2", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"GROSSER-LKW", "FGSV", ctSingle, 10.1, 0, 0, 0, {
        {2.5, 2.5, 1.48, 3.32, 5.3, 1.28, 10.1, 0, 0, 31.8, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"P_PassengerCar", "GB2011", ctSingle, 5.79, 0, 0, 0, {
        {2.13, 1.83, 0.91, 1.52, 3.35, 0, 5.79, 0, 0, 31.6, "1", "1", 0.16, 0.7, 0.125, 0, 0, false},
    }},
    {"SU-9_SingleUnitTrack", "GB2011", ctSingle, 9.14, 0, 0, 0, {
        {2.44, 2.44, 1.22, 1.83, 6.1, 0, 9.14, 0, 0, 31.8, "1", "2", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"SU-12_SingleUnitTrack", "GB2011", ctSingle, 12.04, 0, 0, 0, {
        {2.44, 2.44, 1.22, 3.2, 7.62, 1.22, 12.04, 0, 0, 31.8, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"BUS-12_IntercityBus", "GB2011", ctSingle, 12.36, 0, 0, 1.07, {
        {2.59, 2.59, 1.93, 2.73, 7.7, 1.22, 12.36, 0, 0, 41.9, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"BUS-14_IntercityBus", "GB2011", ctSingle, 13.86, 0, 0, 1.07, {
        {2.59, 2.59, 1.89, 3.28, 8.69, 1.22, 13.86, 0, 0, 45.2, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"CITY-BUS_CityTransitBus", "GB2011", ctSingle, 12.19, 0, 0, 1.07, {
        {2.59, 2.59, 2.13, 2.44, 7.62, 0, 12.19, 0, 0, 41.4, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"S-BUS-11_ConventionalSchoolBus", "GB2011", ctSingle, 10.91, 0, 0, 0, {
        {2.44, 2.44, 0.76, 3.66, 6.49, 0, 10.91, 0, 0, 37.6, "1", "2", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"S-BUS-12_LargeSchoolBus", "GB2011", ctSingle, 12.19, 0, 0, 0, {
        {2.44, 2.44, 2.13, 3.96, 6.1, 0, 12.19, 0, 0, 34.4, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"MH_MotorHome", "GB2011", ctSingle, 9.14, 0, 0, 0, {
        {2.44, 2.44, 1.22, 1.83, 6.1, 0, 9.14, 0, 0, 33.8, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"A-BUS_ArticulatedBus", "GB2011", ctArtic, 18.29, 0, 0, 0, {
        {2.59, 2.59, 2.62, 1.28, 6.71, 0, 10.61, 1.89, 0, 38.3, "1", "1", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.61, 3.05, 0, 0, 6.46, 0, 4.02, 38.1, "", "1", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"P-T_Passenger&Camper", "GB2011", ctArtic, 14.84, 0, 0, 0, {
        {2.13, 1.83, 0.91, 1.52, 3.35, 0, -1, 1.52, 0, 21.5, "1", "1", 0.16, 0.7, 0.125, 0, 0, false},
        {2.44, 2.44, 1.22, 3.66, 0, 1.22, -1, 0, 5.39, 47.2, "", "11", 0.16, 0.7, 0.125, 0, 0, false},
    }},
    {"P-B_Passenger&Boat", "GB2011", ctArtic, 12.8, 0, 0, 0, {
        {2.13, 1.83, 0.91, 1.52, 3.35, 0, -1, 1.52, 0, 31.6, "1", "1", 0.16, 0.7, 0.125, 0, 0, false},
        {2.44, 2.44, 0.91, 2.44, 0, 0, -1, 0, 4.57, 61.1, "", "1", 0.16, 0.7, 0.125, 0, 0, false},
    }},
    {"MH-B_MotorHome&Boat", "GB2011", ctArtic, 16.15, 0, 0, 0, {
        {2.44, 2.44, 1.22, 1.83, 6.1, 0, -1, 1.83, 0, 25.8, "1", "1", 0.16, 0.7, 0.125, 0, 0, false},
        {2.44, 2.44, 0.91, 2.44, 0, 0, -1, 0, 4.57, 30, "", "1", 0.16, 0.7, 0.125, 0, 0, false},
    }},
    {"WB-12_IntermediateSemitrailer", "GB2011", ctComb2, 13.87, 2.29, 1, 0, {
        {2.44, 2.44, 0.91, 0.71, 3.81, 0, 5.43, 0, 0, 20.3, "1", "2", 0.25, 1.05, 0.125, 0, 0, false},
        {2.44, 2.44, 0.91, 1.37, 7.77, 1.22, 10.06, 0, 0, 46, "", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"WB-19_InterstateSemitrailer", "GB2011", ctComb2, 21.03, 4.57, 1, 0, {
        {2.59, 2.59, 1.22, 1.35, 5.94, 1.22, 8.51, 0, 0, 28.4, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.76, 1.37, 12.5, 1.22, 14.63, 0, 0, 65, "", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"WB-20_InterstateSemitrailer", "GB2011", ctComb2, 22.4, 4.57, 1, 0, {
        {2.59, 2.59, 1.22, 1.35, 5.94, 1.22, 8.51, 0, 0, 28.4, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.91, 1.37, 13.87, 1.22, 16.15, 0, 0, 68.5, "", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"WB-20D_DoubleTrailerCombination", "GB2011", ctComb3, 22.04, 1.98, 1, 0, {
        {2.44, 2.44, 0.71, 0.71, 3.35, 1.22, 4.77, 0, 0, 15.6, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.76, 0.91, 7.01, 1.22, 8.69, 0.91, 0, 35.1, "", "22", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.76, 0.91, 7.01, 1.22, 8.69, 0, 2.13, 56, "22", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"WB-28D_RMountainDoubleTrailerCombination", "GB2011", ctComb3, 29.67, 2.9, 1, 0, {
        {2.44, 2.44, 0.71, 1.35, 5.33, 1.28, 7.39, -0.15, 0, 13, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.91, 1.37, 12.34, 1.22, 14.63, 1.37, 0, 45, "", "22", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.76, 0.91, 7.01, 0, 8.69, 0, 2.13, 70, "2", "2", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"WB-33D_TurnpikeDoubleCombination", "GB2011", ctComb3, 34.75, 1.98, 1, 0, {
        {2.44, 2.44, 0.71, 1.35, 3.72, 1.28, 5.78, -0.15, 0, 12.6, "1", "22", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.91, 1.37, 12.34, 1.22, 14.63, 1.37, 0, 45, "", "22", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.91, 1.37, 12.34, 1.22, 14.63, 0, 3.05, 70, "22", "22", 0.25, 1.05, 0.125, 0, 0, false},
    }},
    {"WB-30T_TripleTrailerCombination", "GB2011", ctComb4, 31.94, 1.98, 1, 0, {
        {2.44, 2.44, 0.71, 0.71, 3.35, 0, 4.77, -0.15, 0, 15.6, "1", "2", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.76, 0.91, 7.01, 0, 8.69, 0.91, 0, 35, "", "2", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.76, 0.91, 7.01, 0, 8.69, 0.91, 2.13, 56, "1", "2", 0.25, 1.05, 0.125, 0, 0, false},
        {2.59, 2.59, 0.76, 0.91, 7.01, 0, 8.69, 0, 2.13, 60, "1", "2", 0.25, 1.05, 0.125, 0, 0, false},
    }},
};

// The two articulated buses whose section lengths follow from their other
// dimensions.
bool LengthsComputed(std::string_view Name)
{
    // Exact names: renaming either row in the table means changing it here too, or that car keeps
    // the lengths typed there. CreateBuiltInCars relies on both rows having two units and type
    // ctArtic. The other ctArtic rows, P-T, P-B and MH-B, need no entry, because their lengths are
    // -1 and CalcPartLength works them out on each call: 3.66 + 5.39 - 1.22 = 7.83 for the second
    // unit of P-T.
    return Name == "GBUS_Gelenkbus" || Name == "A-BUS_ArticulatedBus";
}

}  // namespace

// Turns each table row into a TCar and hands it to CarLibrary in table order. A car is handed over
// only when complete, so if a wheel text raises in StringToWheels that car is freed, while the
// rows before it have already been added. Nothing here calls CheckIntegrity, so the sums of a new
// row have to be worked out when it is typed.
void CreateBuiltInCars()
{
    for (const TCarRow& row : BuiltInCars) {
        // The part count is taken from the row itself, which keeps the Part[i++] of the unit loop
        // in range.
        auto car = std::make_unique<TCar>(static_cast<int32_t>(row.Units.size()));
        car->CarFamily = row.Family;
        // Must be set before a length is computed, since CalcPartLength picks the articulated
        // formula by it. With a type other than ctArtic the rear section of GBUS would come out as
        // 0.81 + 3.37 + 0 = 4.18 instead of 6.57.
        car->CarType = row.CarType;
        car->TotalLength = row.TotalLength;
        car->CabLength = row.CabLength;
        car->RearWidth = row.RearWidth;
        car->FRack = row.FRack;
        size_t i = 0;
        for (const TUnitRow& u : row.Units) {
            TPartFrame& p = car->Part[i++];
            p.Width = u.Width;
            // CheckIntegrity divides this by the space of two tyres to see how many fit: 2.5 /
            // ((0.25 + 0.125) * 2) = 3.33, so a wheel entry may be 3 at most. It may differ from
            // Width: the second units of the WBT rows are 0.914 wide on a track of 2.44.
            p.WhWidth = u.Track;
            p.Front = u.Front;
            p.Rear = u.Rear;
            p.WB = u.WB;
            // Has to be above 0 when either wheel text has two or more digits, or CheckIntegrity
            // reports the unit. It is no part of the length sums: GROSSER-LKW gives 1.48 + 5.3 +
            // 3.32 = 10.1 without its 1.28.
            p.LRA = u.AxleSpacing;
            // A -1 is stored as it stands and means not given: CalcPartLength then computes the
            // length and CheckIntegrity skips the comparison. A positive value is returned as
            // typed, so it should match the unit's other dimensions.
            p.Length = u.Length;
            p.Car_S = u.Car_S;
            p.Car_T = u.Car_T;
            p.StAngle = u.StAngle;
            // Each digit becomes one entry, so "21" gives {2, 1}. An empty text gives an empty
            // array, as for the semitrailers, which have no front wheels of their own.
            p.FrontWheels = StringToWheels(u.FrontWheels);
            p.BackWheels = StringToWheels(u.BackWheels);
            p.TireWidth = u.TireWidth;
            p.TireDiameter = u.TireDiameter;
            p.TireSpacing = u.TireSpacing;
            p.BackWheelTurn = u.BackWheelTurn;
            p.BackStAngle = u.BackStAngle;
            // True only for the second units of the four WBT rows, which also have BackWheelTurn
            // 1. CheckIntegrity leaves that value alone, because for ctComb2 it resets the first
            // unit only. Other units keep the diagram TPartFrame starts with.
            if (u.Diagram)
                p.BackStAngleDiagram = {TRealPoint{70, 70}};
        }
        // Comes after the unit loop because the sums need the dimensions of both sections; the
        // results replace the typed lengths.
        if (LengthsComputed(row.Name)) {
            TPartFrame& first = car->Part[0];
            // GBUS gives 2.65 + 1.17 + 5.98 = 9.8. The rear section then passes true for
            // IgnoreUser, as its typed length is positive and would otherwise just be returned;
            // computed, it is 3.37 + 4.01 - 0.81 = 6.57.
            first.Length = first.Front + first.Rear + first.WB;
            car->Part[1].Length = car->CalcPartLength(1, true);
        }
        // Gives up ownership: car is null afterwards, so any change to the vehicle has to be made
        // above this line.
        CarLibrary.Add(row.Name, std::move(car));
    }
}

}  // namespace vialtro

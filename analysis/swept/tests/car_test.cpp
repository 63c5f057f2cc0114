#include "analysis/swept/car.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vialtro {
namespace {

// The articulated bus: a front section and a rear section turning about
// the pin 1.98 m behind the front section's rear axle.
TCar ArticulatedBus()
{
    TCar car(2);
    car.CarType = ctArtic;
    car.TotalLength = 17.99;
    TPartFrame& a = car.Part[0];
    a.Front = 2.65;
    a.Rear = 1.17;
    a.WB = 5.98;
    a.Car_S = 1.98;
    a.Length = 9.8;
    TPartFrame& b = car.Part[1];
    b.Front = 0.81;
    b.Rear = 3.37;
    b.WB = 0;
    b.Car_T = 4.01;
    b.Length = 6.57;
    for (TPartFrame& p : car.Part) {
        p.Width = p.WhWidth = 2.55;
        p.StAngle = 45;
    }
    return car;
}

TEST(DesignVehicle, TheArticulatedBusMeasuresItsStatedLengths)
{
    const TCar bus = ArticulatedBus();
    EXPECT_NEAR(bus.CalcTotalLength(), 17.99, 1e-9);
    EXPECT_NEAR(bus.CalcPartLength(1, true), 6.57, 1e-9);
    EXPECT_NEAR(bus.CalcPartLength(0, true), 9.8, 1e-9);
    TCar stated = bus;
    stated.Part[1].Length = 7;
    EXPECT_EQ(stated.CalcPartLength(1, false), 7);
    stated.Part[1].Length = -1;  // not used
    EXPECT_NEAR(stated.CalcPartLength(1, false), 6.57, 1e-9);
}

TEST(DesignVehicle, APlausibleVehicleGetsNoMessage)
{
    TCar bus = ArticulatedBus();
    std::vector<std::string> messages;
    bus.CheckIntegrity(messages);
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST(DesignVehicle, TyresThatDoNotFitTheTrackAreReportedWithTheUnitNumber)
{
    TCar bus = ArticulatedBus();
    for (TPartFrame& p : bus.Part) {
        p.WhWidth = 2.44;
        p.TireWidth = 0.254;
        p.TireSpacing = 0.203;
        p.BackWheels = {2};
    }
    std::vector<std::string> messages;
    bus.CheckIntegrity(messages);
    EXPECT_TRUE(messages.empty());  // room for 2 tyres a side
    bus.Part[1].BackWheels = {2, 3};
    bus.Part[1].LRA = 1.3;
    bus.CheckIntegrity(messages);
    EXPECT_EQ(messages, std::vector<std::string>{"Δεν υπάρχει αρκετός χώρος για τις πίσω ρόδες στο όχημα 2"});
    // Without tyre width and spacing no tyre fits, and nothing divides by zero.
    messages.clear();
    bus.Part[0].TireWidth = bus.Part[0].TireSpacing = 0;
    bus.CheckIntegrity(messages);
    EXPECT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "Δεν υπάρχει αρκετός χώρος για τις μπροστινές ρόδες στο όχημα 1");
}

TEST(DesignVehicle, ASingleWithRearWheelsParallelToTheAxisIsSetToSteeredOnce)
{
    TCar car(1);
    car.CarType = ctSingle;
    TPartFrame& p = car.Part[0];
    p.Front = 1;
    p.Rear = 1;
    p.WB = 3;
    p.Length = 5;
    p.WhWidth = 2;
    p.StAngle = 40;
    p.BackWheelTurn = 3;
    p.BackStAngle = 5;
    car.TotalLength = 5;
    std::vector<std::string> messages;
    car.CheckIntegrity(messages);
    EXPECT_EQ(messages, std::vector<std::string>{"Λάθος τύπος στο πεδίο \"Πίσω τροχοί\". Θα θεωρηθεί 1."});
    EXPECT_EQ(p.BackWheelTurn, 1);
    messages.clear();
    car.CheckIntegrity(messages);
    EXPECT_TRUE(messages.empty());
}

TEST(DesignVehicle, EachRuleReportsInItsOrderWithTheUnitPrefix)
{
    TCar bus = ArticulatedBus();
    bus.Part[1].BackWheelTurn = 1;         // not allowed on an Artic: set to 0
    bus.Part[0].BackWheelCorridor = 1;     // only with steering along the path
    bus.Part[0].BackWheelOffset = 6;       // not used and out of range
    bus.Part[1].StAngle = 0.5;
    bus.Part[0].Length = 9;                // against 9.80
    bus.TotalLength = 18.5;                // against 17.99
    bus.Part[0].Car_T = 0.5;               // the leading unit has no drawbar
    std::vector<std::string> messages;
    bus.CheckIntegrity(messages);
    const std::vector<std::string> want = {
        "Όχημα 2: Λάθος τύπος στο πεδίο \"Πίσω τροχοί\". Θα θεωρηθεί 0.",
        "Όχημα 1: Λάθος τύπος \"Τρόπος στροφής\". Θα θεωρηθεί \"Παραλ. τροχιά\".",
        "Όχημα 1: Λάθος πεδίο \"Απόσταση από τροχιά\". Θα θεωρηθεί 0.",
        "Όχημα 1: Λάθος πεδίο \"Απόσταση από τροχιά\". Θα θεωρηθεί 5.",
        "Όχημα 2: Λάθος πεδίο \"Μέγιστη γωνία\".",
        "Όχημα 1: Το μήκος (9.00) διαφέρει από το άθροισμα των επιμέρους στοιχείων (9.80).",
        "Το συνολικό μήκος οχήματος (18.50) διαφέρει από το άθροισμα των μηκών των οχημάτων (17.99).",
        "Όχημα 1: Η τιμή του πεδίου \"Πείρος από εμπρ. αξ.\" δεν θα ληφθεί υπόψη.",
    };
    EXPECT_EQ(messages, want);
    EXPECT_EQ(bus.Part[1].BackWheelTurn, 0);
}

TEST(DesignVehicle, ALengthWithinElevenMillimetresIsAccepted)
{
    TCar bus = ArticulatedBus();
    bus.TotalLength = 17.99 + 0.0105;
    bus.Part[0].Length = 9.8 - 0.0105;
    std::vector<std::string> messages;
    bus.CheckIntegrity(messages);
    EXPECT_TRUE(messages.empty());
}

TEST(DesignVehicle, StringFormsOfTypesAndWheels)
{
    struct Case {
        const char* Text;
        int32_t Type;
    };
    for (const Case c : {Case{"Single", 1}, Case{"Artic", 2}, Case{"Comb2", 3}, Case{"Comb3", 4}, Case{"Comb4", 5},
                         Case{"single", -1}, Case{"", -1}, Case{"Comb5", -1}}) {
        EXPECT_EQ(StringToCarType(c.Text), c.Type) << c.Text;
        if (c.Type > 0) {
            EXPECT_EQ(CarTypeToString(c.Type), c.Text);
        }
    }
    EXPECT_EQ(CarTypeToString(6), "");
    EXPECT_EQ(CarTypeToString(0), "");
    EXPECT_EQ(WheelsToString({2, 2, 2}), "222");
    EXPECT_EQ(StringToWheels("2212"), (TWheelsArray{2, 2, 1, 2}));
    EXPECT_TRUE(StringToWheels("").empty());
    for (const char* bad : {"2a", "-1", " 2", "1.5"})
        EXPECT_THROW(StringToWheels(bad), EVialtroError) << bad;
}

TEST(DesignVehicle, ANewVehicleHasItsUnitsSetToTheDefaults)
{
    const TCar car(3);
    ASSERT_EQ(car.Part.size(), 3u);
    for (const TPartFrame& p : car.Part) {
        EXPECT_EQ(p.FrontWheels, TWheelsArray{1});
        EXPECT_EQ(p.BackWheels, TWheelsArray{1});
        EXPECT_EQ(p.TireWidth, 0.25);
        EXPECT_EQ(p.TireDiameter, 1.05);
        EXPECT_EQ(p.TireSpacing, 0.125);
        EXPECT_EQ(p.WB, 0);
    }
    EXPECT_TRUE(car.Default);
    EXPECT_EQ(car.CarType, 0);
    TCar copy = car;
    TPartFrame clone = copy.GetPartClone(1);
    clone.BackWheels.push_back(2);
    copy.SetPartFromClone(2, clone);
    EXPECT_EQ(copy.Part[2].BackWheels, (TWheelsArray{1, 2}));
    EXPECT_EQ(copy.Part[1].BackWheels, TWheelsArray{1});
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

// The direction from A to B, degrees.
double Heading(TRealPoint A, TRealPoint B) { return std::atan2(B.yi - A.yi, B.xi - A.xi) * 180 / 3.14159265358979323846; }

TEST(VehicleSchematic, TheArticulatedBusBendsBothSectionsSixDegreesEachWayWithTwoJointLines)
{
    const TCar bus = ArticulatedBus();
    std::vector<std::pair<TRealPoint, TRealPoint>> joints;
    const std::vector<TCar::TSchematicUnit> units = bus.SchematicUnits(&joints);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_DOUBLE_EQ(units[0].Theta, 6);
    EXPECT_DOUBLE_EQ(units[1].Theta, -6);
    EXPECT_EQ(units[0].P.xi, 0);
    // The joint lies WB + Car_S behind the front axle along the first
    // section; both lines start there, one back along each section.
    const double d = bus.Part[0].WB + bus.Part[0].Car_S;
    EXPECT_NEAR(units[1].P.xi, -d * std::cos(6 * 3.14159265358979323846 / 180), 1e-12);
    EXPECT_NEAR(units[1].P.yi, -d * std::sin(6 * 3.14159265358979323846 / 180), 1e-12);
    ASSERT_EQ(joints.size(), 2u);
    for (const auto& [a, b] : joints) {
        EXPECT_NEAR(a.xi, units[1].P.xi, 1e-12);
        EXPECT_NEAR(a.yi, units[1].P.yi, 1e-12);
    }
    // J to A points forward along the first section, J to B back along the second.
    EXPECT_NEAR(Heading(joints[0].first, joints[0].second), 6, 1e-9);
    EXPECT_NEAR(Heading(joints[1].first, joints[1].second), 180 - 6, 1e-9);
}

TEST(VehicleSchematic, AVehicleWithFewerUnitsThanItsTypeHasOrAnUnknownTypeDrawsNothing)
{
    TCar car(1);
    car.CarType = ctComb3;
    EXPECT_TRUE(car.SchematicUnits(nullptr).empty());
    car.CarType = 9;
    EXPECT_TRUE(car.SchematicUnits(nullptr).empty());
    car.CarType = ctSingle;
    EXPECT_EQ(car.SchematicUnits(nullptr).size(), 1u);
}

TEST(VehicleSchematic, ATractorWithTwoTrailersHangsEachTrailerOnItsDrawbar)
{
    TCar car(3);
    car.CarType = ctComb3;
    car.Part[0].WB = 4;
    car.Part[0].Car_S = -0.5;
    car.Part[1].WB = 6;
    car.Part[1].Car_S = 1;
    car.Part[2].Car_T = 3;
    car.Part[2].WB = 5;
    std::vector<std::pair<TRealPoint, TRealPoint>> drawbars;
    const std::vector<TCar::TSchematicUnit> units = car.SchematicUnits(&drawbars);
    ASSERT_EQ(units.size(), 3u);
    ASSERT_EQ(drawbars.size(), 1u);
    // The drawbar is horizontal, the third unit hangs on its end.
    EXPECT_NEAR(drawbars[0].first.yi, drawbars[0].second.yi, 1e-12);
    EXPECT_NEAR(drawbars[0].first.xi - drawbars[0].second.xi, 3, 1e-12);
    EXPECT_EQ(units[2].P.xi, drawbars[0].second.xi);
    EXPECT_NEAR(units[2].Theta, 6, 1e-9);
}

}  // namespace
}  // namespace vialtro

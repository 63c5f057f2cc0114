/*
 * Exercises the swept-path vehicle library against real files: built-in vehicles are created in
 * memory and written out as JSON, user files are read from the same folder, and malformed ones are
 * refused with a log line. The library, the current vehicle name and the folder path are globals,
 * so the fixture resets the first two around its tests. Fixture tests typically write files, run a
 * load, then compare lookups, serialised text or log lines. UserCar empties the library as a side
 * effect, so its JSON has to be prepared before the load under test.
 */
#include "analysis/swept/car_library.h"

#include "core/folders.h"
#include "core/program_settings.h"
#include "core/tests/test_folders.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>

namespace vialtro {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;
using testing::ReadFile;

// A fresh installation with an empty vehicles folder and an empty library.
class CarLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildLanguageFolders();
        // The library and the current name are globals that outlive a test, so they are reset here
        // as well as in TearDown; leftovers from code run earlier would otherwise change counts
        // such as the 34 built-ins.
        CarLibrary.Clear();
        SweptPathCar = "PassengerCar";
    }
    void TearDown() override
    {
        CarLibrary.Clear();
        SweptPathCar = "PassengerCar";
    }
    void Write(const std::string& file, const std::string& text)
    {
        // Binary mode keeps the bytes exactly as given, which the malformed cases rely on. The
        // temporary stream closes at the end of the statement, so the file is complete before a
        // load reads it.
        std::ofstream(VehiclesFolder / file, std::ios::binary) << text;
    }
    std::vector<std::string> LogLines() const { return Inst.LogLines(); }
    // Constructed before SetUp and destroyed after TearDown, so the installation exists for the
    // whole of both.
    testing::PortableInstallation Inst;
};

std::vector<std::string> JsonFiles(const fs::path& folder)
{
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder))
        files.push_back(e.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted; callers must sort their
    // expected list the same way.
    std::sort(files.begin(), files.end());
    return files;
}

TEST_F(CarLibraryTest, EmptyFolderGetsTheBuiltInFilesAndTheFirstVehicleIsCurrent)
{
    InitCarLibrary();
    // The built-in count is repeated in other tests, also as 36 with two user files, so adding a
    // built-in means changing all of them.
    ASSERT_EQ(CarLibrary.Count(), 34u);
    std::vector<std::string> expected;
    for (const std::string& name : CarLibrary.Names())
        expected.push_back(name + ".json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(JsonFiles(VehiclesFolder), expected);
    // "PassengerCar" is no built-in name: the first vehicle is current, and
    // the saved name is kept.
    EXPECT_EQ(CarLibrary.Find("PassengerCar"), nullptr);
    EXPECT_EQ(CurrentCar(), CarLibrary.Find(CarLibrary.Names().front()));
    EXPECT_EQ(SweptPathCar, "PassengerCar");
    SweptPathCar = "WB-19_InterstateSemitrailer";
    EXPECT_EQ(CurrentCar(), CarLibrary.Find("WB-19_InterstateSemitrailer"));
    // A removed current vehicle is never referred to afterwards.
    CarLibrary.Remove("WB-19_InterstateSemitrailer");
    EXPECT_EQ(CurrentCar(), CarLibrary.Find(CarLibrary.Names().front()));
    // With no first vehicle to fall back on, CurrentCar returns null, so its callers have to allow
    // for that.
    CarLibrary.Clear();
    EXPECT_EQ(CurrentCar(), nullptr);
}

TEST_F(CarLibraryTest, OnlyTheRockyMountainDoubleFailsItsCheckAmongTheBuiltIns)
{
    CreateBuiltInCars();
    std::set<std::string> families;
    for (const std::string& name : CarLibrary.Names()) {
        TCar& car = *CarLibrary.Find(name);
        families.insert(car.CarFamily);
        EXPECT_TRUE(car.Default) << name;
        // The number of units must agree with the vehicle type; the cast avoids comparing signed
        // with unsigned.
        EXPECT_EQ(static_cast<int32_t>(car.Part.size()), CarTypeUnits(car.CarType)) << name;
        std::vector<std::string> messages;
        car.CheckIntegrity(messages);
        if (name == "WB-28D_RMountainDoubleTrailerCombination") {
            // ASSERT rather than EXPECT, because the next lines index messages[0] and must not run
            // on an empty list.
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_NE(messages[0].find("29.67"), std::string::npos) << messages[0];
            EXPECT_NE(messages[0].find("29.65"), std::string::npos) << messages[0];
        } else {
            EXPECT_TRUE(messages.empty()) << name << ": " << (messages.empty() ? "" : messages[0]);
        }
    }
    EXPECT_EQ(families, (std::set<std::string>{"FGSV", "GB2011", "Special"}));
    const TCar& bus = *CarLibrary.Find("GBUS_Gelenkbus");
    EXPECT_NEAR(bus.Part[0].Length, 9.8, 1e-12);
    EXPECT_NEAR(bus.Part[1].Length, 6.57, 1e-12);
}

TEST_F(CarLibraryTest, WindBladeTruckFileHasItsGoldenBytesAndLoadsBackEqual)
{
    InitCarLibrary();
    const std::string name = "WBT-48_Wind-Blade_Truck";
    const std::string got = ReadFile(VehiclesFolder / (name + ".json"));
    const fs::path golden = fs::path(VIALTRO_TEST_DATA) / (name + ".json");
    // A missing golden file, or the environment variable being set, writes the current output as
    // the new reference. ADD_FAILURE keeps that run from passing, since the comparison below would
    // only match the output with itself.
    if (!fs::exists(golden) || std::getenv("VIALTRO_UPDATE_GOLDEN")) {
        std::ofstream(golden, std::ios::binary) << got;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(got, ReadFile(golden));
    // No byte-order mark; every line ends in CR LF; the diagram on its key's line.
    EXPECT_EQ(got.substr(0, 3), "{\r\n");
    EXPECT_EQ(got.find('\n'), got.find("\r\n") + 1);
    EXPECT_EQ(got.substr(got.size() - 3), "}\r\n");
    EXPECT_NE(got.find("\r\n            \"BackStAngleDiagram\": [[70,70]],\r\n"), std::string::npos);
    EXPECT_NE(got.find("\r\n    \"Parts\": [\r\n        {\r\n            \"Width\": 2.44,\r\n"), std::string::npos);

    // Taken before Clear, because the built-in object is gone afterwards. The texts match although
    // Default is true for the built-in and false once loaded, so that flag is not part of the JSON
    // text.
    const std::string builtIn = CarToJsonText(*CarLibrary.Find(name));
    CarLibrary.Clear();
    ASSERT_TRUE(LoadCarFromJson(name, VehiclesFolder / (name + ".json")));
    const TCar& car = *CarLibrary.Find(name);
    EXPECT_FALSE(car.Default);
    EXPECT_EQ(CarToJsonText(car), builtIn);
    ASSERT_EQ(car.Part[1].BackStAngleDiagram.size(), 1u);
    EXPECT_EQ(car.Part[1].BackStAngleDiagram[0].xi, 70);
    EXPECT_EQ(car.Part[1].BackStAngleDiagram[0].yi, 70);
    EXPECT_EQ(car.Part[0].BackWheels, (TWheelsArray{2, 2, 2}));
    EXPECT_TRUE(car.Part[1].FrontWheels.empty());
}

TEST_F(CarLibraryTest, EveryBuiltInFileLoadsBackAsTheSameVehicle)
{
    InitCarLibrary();
    std::map<std::string, std::string> texts;
    for (const std::string& name : CarLibrary.Names())
        texts[name] = CarToJsonText(*CarLibrary.Find(name));
    CarLibrary.Clear();
    // LoadCarLibrary only reads the folder. InitCarLibrary would create the built-ins in memory
    // again, and the comparison would no longer prove anything about the files.
    LoadCarLibrary();
    ASSERT_EQ(CarLibrary.Count(), 34u);
    for (const auto& [name, text] : texts) {
        ASSERT_NE(CarLibrary.Find(name), nullptr) << name;
        EXPECT_EQ(CarToJsonText(*CarLibrary.Find(name)), text) << name;
    }
}

// A valid user vehicle, a copy of a built-in one under another family.
json UserCar()
{
    // Builds the vehicle by serialising a built-in one and parsing the text back, so it has every
    // key a saved file has. The global library is filled and then emptied on the way: anything
    // loaded before this call is lost.
    CreateBuiltInCars();
    json j = json::parse(CarToJsonText(*CarLibrary.Find("WB-19_InterstateSemitrailer")));
    CarLibrary.Clear();
    j["CarFamily"] = "Custom";
    j["Parent"] = "WB-19_InterstateSemitrailer";
    return j;
}

TEST_F(CarLibraryTest, UserFilesLoadUnderTheirNameWithoutTheExtensionInAnyCase)
{
    // Indented and compact JSON both load, and the upper-case extension counts as a vehicle file.
    Write("Mein Λεωφορείο.JSON", UserCar().dump(2));
    Write("Two.json.json", UserCar().dump());
    Write("Ignored.txt", UserCar().dump());
    InitCarLibrary();
    // 34 built-ins plus the two .JSON/.json files; the .txt file adds nothing.
    EXPECT_EQ(CarLibrary.Count(), 36u);
    ASSERT_NE(CarLibrary.Find("Mein Λεωφορείο"), nullptr);
    EXPECT_FALSE(CarLibrary.Find("Mein Λεωφορείο")->Default);
    EXPECT_EQ(CarLibrary.Find("Mein Λεωφορείο")->Parent, "WB-19_InterstateSemitrailer");
    EXPECT_NE(CarLibrary.Find("Two.json"), nullptr);
    EXPECT_EQ(CarLibrary.Find("Ignored"), nullptr);
    EXPECT_EQ(CarNameOfFile("a.Json"), "a");
    // The first ".json" is removed wherever it stands, not the last one: "a.jsonx.json" loses the
    // part after "a" and becomes "ax.json". In the same way "Two.json.json" is stored as
    // "Two.json".
    EXPECT_EQ(CarNameOfFile("a.jsonx.json"), "ax.json");
}

TEST_F(CarLibraryTest, UserFileNamedLikeABuiltInIsOverwrittenAndNeverLoads)
{
    json j = UserCar();
    Write("SU-9_SingleUnitTrack.json", j.dump());
    InitCarLibrary();
    EXPECT_EQ(CarLibrary.Count(), 34u);
    EXPECT_TRUE(CarLibrary.Find("SU-9_SingleUnitTrack")->Default);
    // The user JSON described a two-unit vehicle, so finding "Single" shows that the built-in text
    // replaced it on disk.
    EXPECT_EQ(json::parse(ReadFile(VehiclesFolder / "SU-9_SingleUnitTrack.json"))["CarType"], "Single");
}

TEST_F(CarLibraryTest, UnknownCarTypeIsSkippedWithoutALogLine)
{
    json j = UserCar();
    j["CarType"] = "comb2";
    Write("Odd.json", j.dump());
    // The log may already hold lines from the setup, so only the growth is compared.
    const size_t before = LogLines().size();
    LoadCarLibrary();
    EXPECT_EQ(CarLibrary.Count(), 0u);
    EXPECT_EQ(LogLines().size(), before);
}

TEST_F(CarLibraryTest, MissingRearWidthLoadsAsOneBehindACabAndTheFileIsRewritten)
{
    json j = UserCar();
    // These three keys may be absent without the file being refused, unlike "Track" or "CarFamily"
    // in the refusal cases.
    j.erase("RearWidth");
    j.erase("Parent");
    j["Parts"][0].erase("BackWheelOffset");
    Write("Old.json", j.dump());
    LoadCarLibrary();
    ASSERT_NE(CarLibrary.Find("Old"), nullptr);
    EXPECT_EQ(CarLibrary.Find("Old")->RearWidth, 1.0);
    EXPECT_EQ(CarLibrary.Find("Old")->Parent, "");
    // The file was written compact and without these keys; after loading it holds the full CR LF
    // text of the vehicle, with the default width filled in.
    const std::string text = ReadFile(VehiclesFolder / "Old.json");
    EXPECT_EQ(text, CarToJsonText(*CarLibrary.Find("Old")));
    EXPECT_NE(text.find("\"RearWidth\": 1,\r\n"), std::string::npos);
}

// Each case changes a valid file; every one is refused with the log line,
// adds nothing, and the valid file beside it still loads.
TEST_F(CarLibraryTest, BadVehicleFilesAreRefusedWithTheLogLineAndTheOthersLoad)
{
    using Edit = std::function<void(json&)>;
    // The explicit reference return type matters: without it the lambda would return a copy, and
    // the edits would leave the file valid. Index 1 is the semitrailer, the second of two units.
    auto unit = [](json& j) -> json& { return j["Parts"][1]; };
    // Each edit makes one change, so an accepted file points at one missing check. Some sit right
    // at a limit: 256 is refused here while 255 loads in the whole-number test, and 1.5 is refused
    // where 1.0 loads.
    const std::vector<std::pair<std::string, Edit>> jsonCases = {
        {"missing key", [&](json& j) { unit(j).erase("Track"); }},
        {"missing family", [](json& j) { j.erase("CarFamily"); }},
        {"number as string", [&](json& j) { unit(j)["Width"] = "2.5"; }},
        {"family as number", [](json& j) { j["CarFamily"] = 3; }},
        {"parent as array", [](json& j) { j["Parent"] = json::array(); }},
        {"parts as object", [](json& j) { j["Parts"] = json::object(); }},
        {"unit as array", [](json& j) { j["Parts"][0] = json::array({1, 2}); }},
        {"letter in wheels", [&](json& j) { unit(j)["BackWheels"] = "2a"; }},
        {"minus in wheels", [&](json& j) { unit(j)["FrontWheels"] = "-1"; }},
        {"wheels as number", [&](json& j) { unit(j)["BackWheels"] = 22; }},
        {"huge wheels", [&](json& j) { unit(j)["BackWheels"] = std::string(100000, '2'); }},
        {"fractional integer key", [&](json& j) { unit(j)["BackWheelTurn"] = 1.5; }},
        {"integer key above 255", [&](json& j) { unit(j)["BackWheelBlock"] = 256; }},
        {"negative integer key", [&](json& j) { unit(j)["BackWheelCorridor"] = -1; }},
        {"boolean integer key", [&](json& j) { unit(j)["BackWheelTurn"] = true; }},
        {"negative width", [&](json& j) { unit(j)["Width"] = -2.5; }},
        {"negative wheelbase", [&](json& j) { unit(j)["WheelBase"] = -1; }},
        {"zero wheelbase of a semitrailer", [&](json& j) { unit(j)["WheelBase"] = 0; }},
        {"negative tyre", [&](json& j) { unit(j)["TireDiameter"] = -1; }},
        {"negative total", [](json& j) { j["TotalLength"] = -21; }},
        {"negative rear width", [](json& j) { j["RearWidth"] = -1; }},
        {"diagram point single", [&](json& j) { unit(j)["BackStAngleDiagram"] = json::array({json::array({70})}); }},
        {"diagram point text", [&](json& j) { unit(j)["BackStAngleDiagram"] = json::array({json::array({"a", 1})}); }},
        {"diagram as number", [&](json& j) { unit(j)["BackStAngleDiagram"] = 70; }},
        {"huge diagram", [&](json& j) {
             // The existing diagram is replaced first, so the total is exactly 5000 points, each a
             // proper pair.
             unit(j)["BackStAngleDiagram"] = json::array();
             for (int i = 0; i < 5000; ++i)
                 unit(j)["BackStAngleDiagram"].push_back(json::array({i, i}));
         }},
        {"three units for a two-unit type", [](json& j) { j["Parts"].push_back(j["Parts"][1]); }},
        {"one unit for a two-unit type", [](json& j) { j["Parts"].erase(1); }},
        {"no units", [](json& j) { j["Parts"] = json::array(); }},
        {"huge parts", [](json& j) {
             // Ends with 2002 units, the original two plus 2000 copies.
             for (int i = 0; i < 2000; ++i)
                 j["Parts"].push_back(j["Parts"][0]);
         }},
    };
    // The indented form is required: dump(4) puts a space after each colon, and the search strings
    // below contain it. With compact output find would return npos and replace would throw
    // std::out_of_range.
    const std::string good = UserCar().dump(4);
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    std::vector<std::pair<std::string, std::string>> cases;
    for (const auto& [name, edit] : jsonCases) {
        // A new vehicle for each case, so edits do not accumulate.
        json j = UserCar();
        edit(j);
        cases.emplace_back(name, j.dump(4));
    }
    // From here on the cases are built as text, because several cannot be produced by dumping a
    // json value: truncated input, 1e400 (a double ends near 1.8e308) or broken UTF-8.
    cases.emplace_back("empty file", "");
    cases.emplace_back("not JSON", "{\"CarFamily\": ");
    cases.emplace_back("array at the top", "[" + good + "]");
    cases.emplace_back("overflowing number", replaced("\"TotalLength\": 21.03", "\"TotalLength\": 1e400"));
    cases.emplace_back("nested deep", replaced("\"Parent\": \"WB-19_InterstateSemitrailer\"",
                                               "\"Parent\": " + std::string(100000, '[') + std::string(100000, ']')));
    // 2 << 20 is 2,097,152, so this one string already makes the file larger than 2 MiB.
    cases.emplace_back("too big", replaced("\"Custom\"", "\"" + std::string(2 << 20, 'x') + "\""));
    // C3 opens a two-byte sequence and needs a continuation byte from 80 to BF; 28 is not one. The
    // "m" after it is no hex digit, so it ends the escape.
    cases.emplace_back("ill-formed UTF-8", replaced("\"Custom\"", "\"Cust\xC3\x28m\""));

    Write("Good.json", good);
    // Files are named by index, and the check loop rebuilds the same name from the same index; the
    // case title serves only for failure messages.
    for (size_t i = 0; i < cases.size(); ++i)
        Write("Bad" + std::to_string(i) + ".json", cases[i].second);
    LoadCarLibrary();
    EXPECT_EQ(CarLibrary.Count(), 1u);
    EXPECT_NE(CarLibrary.Find("Good"), nullptr);
    const std::vector<std::string> lines = LogLines();
    for (size_t i = 0; i < cases.size(); ++i) {
        const fs::path file = VehiclesFolder / ("Bad" + std::to_string(i) + ".json");
        EXPECT_EQ(CarLibrary.Find(file.stem().string()), nullptr) << cases[i].first;
        // Whole lines are compared, so Bad1 does not match the line for Bad10, and the count of 1
        // also rules out a file being reported twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Error in swept cars loading: " + file.string()), 1)
            << cases[i].first;
    }
}

TEST_F(CarLibraryTest, TakenNameIsRefusedWithTheLogLine)
{
    Write("Same.json", UserCar().dump());
    EXPECT_TRUE(LoadCarFromJson("Same", VehiclesFolder / "Same.json"));
    EXPECT_FALSE(LoadCarFromJson("Same", VehiclesFolder / "Same.json"));
    EXPECT_EQ(LogLines().back(), "Error in swept cars loading: " + (VehiclesFolder / "Same.json").string());
    // A file that does not exist gives false and the same log line, not an exception.
    EXPECT_FALSE(LoadCarFromJson("Gone", VehiclesFolder / "Gone.json"));
    EXPECT_EQ(LogLines().back(), "Error in swept cars loading: " + (VehiclesFolder / "Gone.json").string());
}

TEST_F(CarLibraryTest, WholeNumbersWrittenWithAFractionLoadInIntegerKeys)
{
    json j = UserCar();
    // Stored as a floating-point value, so the file contains 1.0 rather than 1.
    j["Parts"][1]["BackWheelTurn"] = 1.0;
    j["Parts"][1]["BackWheelBlock"] = 255;
    Write("Whole.json", j.dump());
    LoadCarLibrary();
    ASSERT_NE(CarLibrary.Find("Whole"), nullptr);
    EXPECT_EQ(CarLibrary.Find("Whole")->Part[1].BackWheelTurn, 1);
    EXPECT_EQ(CarLibrary.Find("Whole")->Part[1].BackWheelBlock, 255);
}

TEST(CompactJsonDiagram, OnlyTheFirstDiagramMovesAndATextWithoutOneStays)
{
    // An array of plain numbers is not taken for a diagram; only an array of arrays is.
    const std::string plain = "{\r\n    \"a\": [\r\n        1\r\n    ]\r\n}\r\n";
    EXPECT_EQ(CompactJsonDiagram(plain), plain);
    const std::string two =
        "{\r\n    \"d\": [\r\n        [\r\n            1,\r\n            2\r\n        ]\r\n    ],\r\n"
        "    \"e\": [\r\n        [\r\n            3,\r\n            4\r\n        ]\r\n    ],\r\n    \"f\": 0\r\n}\r\n";
    // The match goes by shape, not by key: "d" is joined to [[1,2]] with its inner line breaks and
    // indentation removed, while "e", equally shaped but second, keeps its lines.
    EXPECT_EQ(CompactJsonDiagram(two),
              "{\r\n    \"d\": [[1,2]],\r\n"
              "    \"e\": [\r\n        [\r\n            3,\r\n            4\r\n        ]\r\n    ],\r\n    \"f\": 0\r\n}\r\n");
}

}  // namespace
}  // namespace vialtro

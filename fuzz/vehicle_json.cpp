// A vehicle file as it may be found in the vehicles folder: any bytes. The
// loader either adds one vehicle or refuses the file; a vehicle it adds has
// the units its type needs, passes the plausibility check without failing,
// and what is written of it reads back as the same file.
#include "analysis/swept/car_library.h"
#include "core/folders.h"
#include "fuzz_temp_file.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    static const std::filesystem::path& folder = [] () -> const std::filesystem::path& {
        const auto& f = fuzz::TempFilePath("vehicles");
        std::filesystem::create_directories(f);
        return f;
    }();
    VehiclesFolder = folder;
    CarLibrary.Clear();
    const auto& input = fuzz::WriteTempFile("vehicle.json", data, size);
    if (!LoadCarFromJson("Fuzz", input))
        return 0;
    TCar* car = CarLibrary.Find("Fuzz");
    if (!car || static_cast<int32_t>(car->Part.size()) != CarTypeUnits(car->CarType))
        __builtin_trap();
    std::vector<std::string> messages;
    car->CheckIntegrity(messages);
    (void)car->CalcTotalLength();
    if (!SaveCarToJson("Fuzz"))
        __builtin_trap();
    std::ifstream in(folder / "Fuzz.json", std::ios::binary);
    std::stringstream saved;
    saved << in.rdbuf();
    CarLibrary.Clear();
    if (!LoadCarFromJson("Fuzz", folder / "Fuzz.json"))
        __builtin_trap();
    std::string again = CarToJsonText(*CarLibrary.Find("Fuzz"));
    if (saved.str() != CompactJsonDiagram(again) && saved.str() != again)
        __builtin_trap();
    return 0;
}

// A road's structures read from a text file (";"-separated, in the ANSI
// code page or behind a byte-order mark) into a calculated straight road of
// 1000 m. The file is refused whole or read whole: every structure made
// lies on the road with finite sizes, and the road's export writes them
// back.
#include "core/error.h"
#include "fuzz_temp_file.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/texniko.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("road_texnika.csv");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    TRoad road;
    road.AutoDiaPlace = false;
    road.NewPI()->X = 0;
    road.NewPI()->X = 1000;
    road.Calculate(true);
    road.Calculated = true;
    try {
        road.ImportTexnikaFromAscii(file.string());
    } catch (const EVialtroError&) {
        if (!road.Texnika.empty())
            std::abort();  // a refused file makes nothing
        return 0;
    }
    for (const auto& t : road.Texnika)
        if (!(t->KmPos() >= 0 && t->KmPos() <= 1000 + 1e-9) || !std::isfinite(t->Width()) ||
            !std::isfinite(t->Height()) || !std::isfinite(t->Diameter()))
            std::abort();
    road.ExportTexnikaToAscii(file.string());
    return 0;
}

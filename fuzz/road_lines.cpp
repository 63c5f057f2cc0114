// A road's parallel line with its points, a cross-section station and a
// widening, read from the bytes of one block in that order, as a road's
// stream holds them. Reading never reads past a record and keeps every
// value finite or undefined; the loaded objects then answer their queries
// on a small calculated road without running on.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"
#include "road/dia_place.h"
#include "road/diaplat.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("road_lines.qzw");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, "Road");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        TRoad road;
        road.AutoDiaPlace = false;
        road.NewPI()->X = 0;
        TRoadPI* end = road.NewPI();
        end->X = 100;
        road.Calculate(true);
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "Road");
        TParLine* line = road.NewParLine(-1);
        line->LoadFromStream(s);
        TDiaPlace* station = road.NewDiaPlace();
        station->LoadFromStream(s);
        TDiaplat* widening = road.NewDiaplat(0, -1);
        widening->LoadFromStream(s);
        road.LinkDiaplats();

        // The queries on what was read.
        int hint = 0;
        for (double x = -5; x <= 105; x += 7.5) {
            (void)line->GetWidthAtXth(x);
            (void)line->GetWidthAtXthHinted(x, hint);
        }
        (void)line->ParPointAtXth(50);
        (void)station->Azimuth(1, 1);
        (void)station->GetEdgePoint(141);
        (void)station->DistFromProper(111, true);
        station->SetKilopos(station->KiloPos, false);
        if (line->Count() < 64)
            line->PenUpSegment(10, 20);
        int code = 0;
        (void)widening->DiafPlatos(1, code);
        road.DiaplatChanged();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}

// An alignment element as a road vertex stores it: a record holding the
// element's code and the element's two records. The input is the bytes of
// the block. Reading creates the element of the code (nothing for another
// code), reads what the records hold and never reads past them; the loaded
// element then answers its queries without running on.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "fuzz_temp_file.h"
#include "geometry/kor_element.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("road_element.qzw");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, "Element");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "Element");
        for (int n = 0; n < 64 && StreamReadRecord(s) >= 0; ++n) {
            int32_t code = 0;
            if (s.Read(&code, 4) != 4) {
                StreamEndRecord(s);
                break;
            }
            auto element = CreateKorElement(code, nullptr);
            if (element) {
                element->LoadFromStream(s);
                double x = 0, y = 0, km = 0, d = 0;
                element->AngleXYOfKiloPos(element->Kilopos + element->Length / 2, x, y);
                element->KmPosOfPoint(x + 1, y + 1, km, d);
                element->RadiusAtKiloPos(element->Kilopos);
                (void)element->GetString();
            }
            StreamEndRecord(s);
        }
        container->Close();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}

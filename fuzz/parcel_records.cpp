// The records of the parcels work's items as a project block holds them:
// the input is the bytes of a block, read as parcel polygon, print option,
// zone and axis records in turn. Reading stays inside each record, refuses
// counts the record cannot hold, and the loaded items then answer their
// queries.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_temp_file.h"
#include "graphics/grx_item.h"
#include "parcels/items/kthm_polygon.h"
#include "parcels/items/kthm_print_options.h"
#include "parcels/items/zone_items.h"

#include <cstdint>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    using namespace vialtro::parcels;
    if (size > (1u << 20))
        return 0;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath("parcel_records.qzw");
    try {
        {
            auto container = TKesFile::Rewrite(file);
            TBlockStream block = TBlockStream::CreateNew(*container, "Parcels");
            block.Write(data, static_cast<int32_t>(size));
            block.Close();
            container->Close();
        }
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "Parcels");
        for (int n = 0; n < 64 && !container->Corrupt() && s.Position() < s.Size(); ++n) {
            if (n % 4 == 2) {
                TApal a;
                a.LoadRecord(s);
                for (int32_t i = 0; i < a.RoadSetIDcount(); ++i)
                    (void)a.RoadsetID(i);
                (void)a.GetXth();
            } else if (n % 4 == 3) {
                TApalBaseLine b;
                b.LoadRecord(s);
                (void)b.RoadIndex();
            } else if (n % 2 == 0) {
                TKthmPolygon k;
                k.LoadRecord(s);
                k.ReCalcLimits();
                TFloatData fd;
                (void)k.ObjectName(false, fd);
                k.SetSelMode(1);
                try {
                    (void)k.PointPos(TVector2{k.GetminX(), k.GetminY()});
                } catch (const EVialtroError&) {
                }
                TVector2 snap;
                int32_t res = 0;
                TVertex* v = nullptr;
                k.HitTest(TVector2{0, 0}, 1, 1, snap, res, v, true, true);
            } else {
                TKthmPrintOptions o;
                o.LoadFromStream(s);
            }
        }
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return 0;
}

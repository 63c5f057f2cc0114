// A diagram set read from the bytes of its record, asked for values, slopes
// and straight runs along and beyond its stations, then written and read
// again. Reading believes a count only as far as records follow, makes a
// non-finite number undefined and sorts the stations; no query gives a
// value that is not finite.
#include "diagrams/model/diagrammata.h"
#include "document/kes_file.h"
#include "fuzz_block_file.h"
#include "fuzz_temp_file.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        TDiagrammata set;
        {
            auto container = fuzz::BlockFile("diagram_set.qzw", "UniDiagrams 1", data, size);
            set.Load(*container, "UniDiagrams 1", true);
        }
        for (const auto& d : set.Diags) {
            double minX = 0, minY = 0, maxX = 0, maxY = 0;
            if (!d->CalculateLimits(minX, minY, maxX, maxY) || d->Count() > 5000)
                continue;
            const double step = std::isfinite(maxX - minX) && maxX > minX ? (maxX - minX) / 64 : 1;
            for (int k = -4; k <= 68; ++k) {
                const double s = minX + k * step;
                double slope = 0, y = 0, r = 0;
                if (!std::isfinite(d->ValueAt(s)) || !std::isfinite(d->SlopeAt(s)))
                    std::abort();
                (void)d->PolySlopeAt(s, slope);
                (void)d->YRValueAt(s, y, r);
                (void)d->ExtValueAt(s, 10);
            }
            if (d->Segment(minX) != d->SegmentByScan(minX))
                std::abort();
            (void)d->FindStraightLines();
        }
        set.UpdateDefaults(" (T)");

        const std::filesystem::path& file = fuzz::TempFilePath("diagram_set_again.qzw");
        {
            auto container = TKesFile::Rewrite(file);
            set.Save(*container, "UniDiagrams 1");
            container->Close();
        }
        TDiagrammata again;
        auto container = TKesFile::CreateRead(file);
        again.Load(*container, "UniDiagrams 1", true);
    } catch (const EVialtroError&) {
        // A damaged container is refused with a typed error.
    }
    return 0;
}

// A grade line, a ground line and a mandatory-point list of a profile, read
// from the bytes of one block in that order. Reading never reads past a
// record, believes a count only as far as records follow and keeps every
// station and radius finite or undefined; the lines read then answer their
// recomputation and lookups without running on.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "profile/model/lse.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        auto container = fuzz::BlockFile("profile_lines.qzw", "Lse", data, size);
        TRecordStream s(*container, "Lse");
        TLse lse;
        TPolyLine* grade = lse.NewPLine();
        grade->LoadFromStream(s);
        TMhkoLine* ground = lse.NewMLine();
        ground->LoadFromStream(s);
        lse.MandatoryPoints.LoadFromStream(s);

        // Stations for the ground points, then the repairs of a load.
        for (int64_t i = 0; i < ground->Points.Count(); ++i)
            lse.NewSection(-1)->x = static_cast<double>(i);
        lse.FixIntegrity();

        double y = 0, slope = 0;
        for (double x = -50; x <= 1000; x += 37.5) {
            (void)grade->Curve.YatX(x, y);
            (void)grade->Curve.SlopeAtX(x, slope);
            (void)grade->PIList.YatX(x, y);
            (void)grade->PIList.LengthAtX(x);
            (void)ground->Points.YatX(x, y);
        }
        if (grade->PIList.Count() < 2000) {
            grade->CalcAllPIs();
            for (double x = -50; x <= 1000; x += 37.5)
                (void)grade->Curve.YatX(x, y);
            for (int i = 1; i + 1 < grade->PIList.Count() && i < 50; ++i) {
                (void)grade->CalculateMinHk(i);
                (void)grade->CheckPI(i);
            }
        }
        double minY = 0, maxY = 0;
        ground->CalcYLimits(0, 100, minY, maxY);
    } catch (const EVialtroError&) {
        // A damaged container is refused with a typed error.
    }
    return 0;
}

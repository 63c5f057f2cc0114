// The records of the superelevation and of the mass-haul print job as
// they may be found inside a profile's record: the first byte chooses the
// job (even: superelevation, odd: mass haul), the rest is a block of the
// record's bytes. Reading never reads out of bounds, never makes more
// styles than the bytes can hold, always leaves every band and print item
// the job needs, and what it read, written and read again, comes back
// equal.
#include "fuzz_block_file.h"
#include "profile/model/lse.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/print/superelevation_print.h"

#include "document/block_stream.h"
#include "document/record_stream.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace {

const char* const Block = "P";

template <class Job>
std::string Written(const Job& job, const char* fileName)
{
    using namespace vialtro;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath(fileName);
    {
        auto out = TKesFile::Rewrite(file);
        TRecordStream s = TRecordStream::CreateNew(*out, Block);
        job.SaveToStream(s);
        s.Close();
        out->Close();
    }
    auto in = TKesFile::CreateRead(file);
    TBlockStream b(*in, Block);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

bool Sound(const vialtro::TSuperElevationPrint& job)
{
    for (int code : {2, 0, 1, -3, -1, 3, 7, 8, 9, 10, 5, 11, 12, 37})
        if (!job.DefAxes.ByCode(code))
            return false;
    return job.DefPrints.ByCode(3) && job.DefPrints.ByCode(4) && job.PrintScaleX >= 1 &&
           std::isfinite(job.Epikl41cm) && job.Epikl41cm > 0 && std::isfinite(job.GridStepX) && job.GridStepX > 0 &&
           std::isfinite(job.GridStepY) && job.GridStepY > 0 && std::isfinite(job.SuperElScale) &&
           job.SuperElScale > 0;
}

bool Sound(const vialtro::TBrucknerPrint& job)
{
    for (int code : {2, 0, 1, 17, 18, 19, 14, 15, 16, 13})
        if (!job.DefAxes.ByCode(code))
            return false;
    for (int code : {4, 3, 23, 24})
        if (!job.DefPrints.ByCode(code))
            return false;
    return job.PrintScaleX >= 1 && (job.PrnScaleYBruckner == -1 || job.PrnScaleYBruckner > 0) &&
           (job.PrnScaleYSurf == -1 || job.PrnScaleYSurf > 0);
}

template <class Job>
void Check(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    auto container = vialtro::fuzz::BlockFile("profile_print_jobs.qzw", Block, data, size);
    TLse lse;
    Job job(lse);
    {
        TRecordStream s(*container, Block);
        job.LoadFromStream(s);
    }
    container->Close();
    if (job.DefAxes.Count() + job.DefPrints.Count() > size / 40 + 16 || !Sound(job))
        __builtin_trap();
    const std::string first = Written(job, "profile_print_jobs_1.qzw");
    Job back(lse);
    {
        auto again = TKesFile::CreateRead(vialtro::fuzz::TempFilePath("profile_print_jobs_1.qzw"));
        TRecordStream s(*again, Block);
        if (!back.LoadFromStream(s))
            __builtin_trap();
    }
    if (Written(back, "profile_print_jobs_2.qzw") != first)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    if (size == 0)
        return 0;
    try {
        RegisterProfilePrintJob();
        if (data[0] % 2 == 0)
            Check<TSuperElevationPrint>(data + 1, size - 1);
        else
            Check<TBrucknerPrint>(data + 1, size - 1);
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    TLse::NewPrintJob = nullptr;
    return 0;
}

// The profile print job's block (descriptor + "_Print") as it may be found
// in a file: the input is the block's bytes. Reading it never reads out of
// bounds, never makes more pages than the bytes left can hold, keeps no
// printer device name longer than the printer record's field, and what it
// read, written and read again, comes back equal.
#include "fuzz_block_file.h"
#include "profile/model/lse.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"

#include "document/block_stream.h"

#include <cstdint>
#include <string>

namespace {

const char* const Descriptor = "Lse_1";
const char* const Block = "Lse_1_Print";

std::string Written(vialtro::TLEktyp& job, const char* fileName)
{
    using namespace vialtro;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath(fileName);
    {
        auto out = TKesFile::Rewrite(file);
        job.Save(*out);
        out->Close();
    }
    auto in = TKesFile::CreateRead(file);
    TBlockStream b(*in, Block);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

size_t Characters(const std::string& s)
{
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    try {
        RegisterProfilePrintJob();
        auto container = vialtro::fuzz::BlockFile("profile_print_record.qzw", Block, data, size);
        TLse lse;
        lse.LseDescriptor = Descriptor;
        auto& job = dynamic_cast<TLEktyp&>(lse.Printing);
        job.Load(*container);
        if (static_cast<size_t>(job.Count()) > size / profileprint::PageRecordBytes + 1)
            __builtin_trap();  // more pages than the bytes can hold
        if (Characters(job.PrnRec.Device) > MaxPrinterDeviceLength)
            __builtin_trap();
        container->Close();
        const std::string first = Written(job, "profile_print_record_1.qzw");
        auto again = TKesFile::CreateRead(vialtro::fuzz::TempFilePath("profile_print_record_1.qzw"));
        TLse back;
        back.LseDescriptor = Descriptor;
        auto& backJob = dynamic_cast<TLEktyp&>(back.Printing);
        backJob.Load(*again);
        if (backJob.Count() != job.Count() || again->Corrupt())
            __builtin_trap();
        again->Close();
        if (Written(backJob, "profile_print_record_2.qzw") != first)
            __builtin_trap();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}

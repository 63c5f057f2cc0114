// The print pages' block "Εκτύπωση" as it may be found in a file: the input
// is the block's bytes. Reading it never reads out of bounds, never makes
// more pages than the bytes left can hold, keeps no printer device name
// longer than the printer record's field, and what it read, written and
// read again, comes back equal.
#include "fuzz_block_file.h"
#include "plan/printing.h"
#include "plan/printing_page.h"

#include "document/block_stream.h"
#include "document/project.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

// The bytes of the block as the pages write it.
std::string Written(vialtro::TPrinting& printing, const char* fileName)
{
    using namespace vialtro;
    const std::filesystem::path& file = vialtro::fuzz::TempFilePath(fileName);
    {
        auto out = TKesFile::Rewrite(file);
        printing.Save(*out);
        out->Close();
    }
    auto in = TKesFile::CreateRead(file);
    TBlockStream b(*in, PrintingBlockName);
    std::string bytes(static_cast<size_t>(b.Size()), '\0');
    b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    return bytes;
}

// The number of characters of a UTF-8 text.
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
        auto container = vialtro::fuzz::BlockFile("print_pages_record.qzw", PrintingBlockName, data, size);
        TProject project;
        TPrinting printing(&project);
        printing.Load(*container);
        if (static_cast<size_t>(printing.Count()) > size / 144 + 1)
            __builtin_trap();  // more pages than the bytes can hold
        for (int32_t i = 0; i < printing.Count(); ++i)
            if (Characters(printing.PrintingPage(i)->PrnRec.Device) > MaxPrinterDeviceLength)
                __builtin_trap();
        container->Close();
        // What was read goes out and comes back the same.
        const std::string first = Written(printing, "print_pages_record_1.qzw");
        auto again = TKesFile::CreateRead(vialtro::fuzz::TempFilePath("print_pages_record_1.qzw"));
        TPrinting back(&project);
        back.Load(*again);
        if (back.Count() != printing.Count() || again->Corrupt())
            __builtin_trap();
        again->Close();
        if (Written(back, "print_pages_record_2.qzw") != first)
            __builtin_trap();
    } catch (const std::exception&) {
        // A container that cannot be made or read is refused with an error.
    }
    return 0;
}

// A block's bytes read through a record stream. The first bytes of the input
// are a program of record controls and reads, the rest is the block; a first
// byte with its low bit set marks the block as written in the older encoding.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "fuzz_temp_file.h"

#include <fstream>
#include <string>

using namespace vialtro;

namespace {

constexpr size_t ProgramLength = 24;

void Run(TRecordStream& s, const uint8_t* program, size_t length)
{
    char buffer[256];
    std::string text;
    TMemoryStream memory;
    for (size_t i = 0; i < length; ++i) {
        switch (program[i] % 12) {
        case 0: StreamReadRecord(s); break;
        case 1: StreamEndRecord(s); break;
        case 2: StreamReadMultiRecord(s); break;
        case 3: StreamEndMultiRecord(s); break;
        case 4: s.Read(buffer, 4); break;
        case 5: s.Read(buffer, static_cast<int32_t>(program[i] % 200)); break;
        case 6: s.ResetRecord(); break;
        case 7: s.ReadNestedRecord(); break;
        case 8: StreamReadAnsiText(text, s); break;
        case 9: StreamReadMemory(memory, s); break;
        case 10: StreamBlockVersion(s); break;
        case 11: s.Seek(program[i] / 12, TSeekOrigin::soBeginning); break;
        }
    }
    // Then every record to the end, as a reader that knows nothing would.
    for (int r = 0; r < 1000; ++r) {
        const int32_t n = StreamReadMultiRecord(s);
        for (int32_t e = 0; e < n && e < 1000; ++e) {
            StreamReadRecord(s);
            StreamEndRecord(s);
        }
        if (StreamEndMultiRecord(s) < 0 && StreamReadRecord(s) < 0)
            break;
        StreamEndRecord(s);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < ProgramLength || size > (1u << 20))
        return 0;
    const auto& path = vialtro::fuzz::TempFilePath("record_stream");
    try {
        {
            auto arc = TKesFile::Rewrite(path);
            TBlockStream block = TBlockStream::CreateNew(*arc, "Block");
            block.WriteBuffer(data + ProgramLength, static_cast<int32_t>(size - ProgramLength));
            block.Close();
            arc->Close();
        }
        if (data[0] & 1) {
            // BlockVersion of directory entry 1.
            std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
            f.seekp(2 * 2048 + 48 + 24);
            f.write("\0\0\0\0", 4);
        }
        auto arc = TKesFile::CreateRead(path);
        TRecordStream s(*arc, "Block");
        Run(s, data + 1, ProgramLength - 1);
    } catch (const EVialtroError&) {
    }
    return 0;
}

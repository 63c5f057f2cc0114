// A container file as it comes from disk: opened read-only, every block read
// through plain and record streams, then opened for update and changed.
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "fuzz_temp_file.h"

#include <algorithm>
#include <string>

using namespace vialtro;

namespace {

void ReadEveryBlock(TKesFile& arc)
{
    // No block can deliver more than the file holds, whatever its entry claims.
    std::string buffer(static_cast<size_t>(std::min<int64_t>(arc.FileSize(), 1 << 20)), '\0');
    const int32_t count = arc.FileCount();
    for (int32_t i = 0; i < count && i < 200; ++i) {
        (void)arc.FileName(i);
        TBlockStream plain(arc, i);
        plain.Read(buffer.data(), static_cast<int32_t>(std::min<int64_t>(plain.Size(), buffer.size())));
        plain.Seek(plain.Size() / 2, TSeekOrigin::soBeginning);
        plain.Read(buffer.data(), 16);

        TRecordStream records(arc, i);
        for (int r = 0; r < 64; ++r) {
            const int32_t n = StreamReadRecord(records);
            std::string text;
            StreamReadAnsiText(text, records);
            StreamEndRecord(records);
            if (n < 0)
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (4u << 20))
        return 0;
    const auto& path = vialtro::fuzz::WriteTempFile("kes_file", data, size);
    try {
        auto arc = TKesFile::CreateRead(path);
        ReadEveryBlock(*arc);
    } catch (const EVialtroError&) {
    }
    try {
        auto arc = TKesFile::Create(path);
        {
            TRecordStream s = TRecordStream::CreateNew(*arc, "Fuzz block with a long name (2024)");
            StreamBeginRecord(s);
            StreamWriteAnsiText(std::string(3000, 'x'), s);
            StreamEndRecord(s);
        }
        if (arc->FileCount() > 1)
            arc->DeleteBlock(arc->FileEntry(0));
        ReadEveryBlock(*arc);
        arc->Close();
        auto again = TKesFile::CreateRead(path);
        ReadEveryBlock(*again);
    } catch (const EVialtroError&) {
    }
    return 0;
}

// A road model's stream as a scene object keeps it in the project: the
// input is the bytes of a record-stream block read into a fresh model. A
// stream that is refused raises only the model's error; one that is
// accepted holds the model's invariants once moved into its object space,
// and what it writes reads back and writes the same bytes again.
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"
#include "fuzz_block_file.h"
#include "fuzz_temp_file.h"
#include "view3d/road/road_model.h"
#include "view3d/road/road_model_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace vialtro;

struct TIdentitySpace : TRoadModelObjectSpace {
    polyra::vcTVector3 TransformVector(const polyra::vcTVector3& V) const override { return V; }
};

// The bytes the model writes into a block of its own.
std::string Written(const TCSectionList& L, const std::filesystem::path& File)
{
    {
        auto container = TKesFile::Rewrite(File);
        TRecordStream s = TRecordStream::CreateNew(*container, "Road");
        L.SaveToStream(s);
        s.Close();
        container->Close();
    }
    auto container = TKesFile::CreateRead(File);
    TBlockStream b(*container, "Road");
    std::string bytes(size_t(b.Size()), '\0');
    b.Read(bytes.data(), int32_t(bytes.size()));
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    TIdentitySpace space;
    TCSectionList model(nullptr, &space);
    try {
        auto container = fuzz::BlockFile("road_model_stream.qzw", "Road", data, size);
        TRecordStream s(*container, "Road");
        model.LoadFromStream(s);
    } catch (const EVialtroError&) {
        return 0;
    }
    model.TransformHalCoordinates();
    const std::string check = CheckRoadModel(model);
    if (!check.empty()) {
        std::fprintf(stderr, "accepted model breaks an invariant: %s\n", check.c_str());
        std::abort();
    }
    const std::filesystem::path& file = fuzz::TempFilePath("road_model_stream_out.qzw");
    const std::string first = Written(model, file);
    TCSectionList again(nullptr, &space);
    {
        auto container = TKesFile::CreateRead(file);
        TRecordStream s(*container, "Road");
        again.LoadFromStream(s);
    }
    if (Written(again, file) != first) {
        std::fprintf(stderr, "a written model reads back into other bytes\n");
        std::abort();
    }
    return 0;
}

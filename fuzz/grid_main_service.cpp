// The server side of one main-service connection fed a byte script: the
// client's name, then tokens, items, contexts and goodbyes as a peer may send
// them. The script goes in through a socketpair, whose far end then closes;
// whatever the server answers is read and dropped.
#include "grid/server.h"
#include "grid_socket_feed.h"

#include <cstdint>
#include <cstring>

namespace {

class TBytes : public vialtro::TGridSerializable {
public:
    void Serialize(vialtro::TMemoryStream& s) override
    {
        if (!Bytes.empty())
            s.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    }
    void Deserialize(vialtro::TMemoryStream& s) override { Bytes.assign(s.Memory(), s.Memory() + s.DataSize()); }
    std::vector<uint8_t> Bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    TGridServer server;
    server.ClassInput = [] { return new TBytes; };
    server.ClassOutput = [] { return new TBytes; };
    server.NewClassContext(1, [] { return new TBytes; });
    server.TurnPauseMs = 0;
    server.SleepPauseMs = 0;
    server.ClientTimeoutMs = 2000;
    server.MaxStream = 1 << 20;
    fuzz::FeedThroughSocketPair(data, size, [&server](int fd) { server.ServeMainConnection(fd); });
    return 0;
}

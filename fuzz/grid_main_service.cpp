// The server side of one main-service connection fed a byte script: the
// client's name, then tokens, items, contexts and goodbyes as a peer may send
// them. The script goes in through a socketpair, whose far end then closes;
// whatever the server answers is read and dropped.
#include "grid/server.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <thread>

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
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return 0;
    TGridServer server;
    server.ClassInput = [] { return new TBytes; };
    server.ClassOutput = [] { return new TBytes; };
    server.NewClassContext(1, [] { return new TBytes; });
    server.TurnPauseMs = 0;
    server.SleepPauseMs = 0;
    server.ClientTimeoutMs = 2000;
    server.MaxStream = 1 << 20;
    int peer = fds[1];
    std::thread client([peer, data, size] {
        size_t sent = 0;
        while (sent < size) {
            ssize_t n = ::send(peer, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += size_t(n);
        }
        ::shutdown(peer, SHUT_WR);
        char sink[4096];
        while (::recv(peer, sink, sizeof sink, 0) > 0) {
        }
        ::close(peer);
    });
    server.ServeMainConnection(fds[0]);
    client.join();
    return 0;
}

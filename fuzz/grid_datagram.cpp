// Discovery datagrams as a server's and a client's reading loops handle them,
// and the same bytes read as a reply (tag byte and body) and as each server
// descriptor.
#include "grid/client.h"
#include "grid/replies.h"
#include "grid/server.h"
#include "grid/server_replies.h"

#include <cstdint>

namespace {

template <class T>
void ReadAs(const uint8_t* data, size_t size)
{
    vialtro::TNetStream s;
    if (size)
        s.WriteBuffer(data, static_cast<int32_t>(size));
    s.SetPosition(0);
    try {
        T d;
        d.Deserialize(s);
        vialtro::TNetStream again;
        d.Serialize(again);
    } catch (const vialtro::EStreamError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > 1 << 16)
        return 0;
    {
        static TGridServer server;  // no discovery sender: nothing goes out
        TNetStream s;
        if (size)
            s.WriteBuffer(data, static_cast<int32_t>(size));
        try {
            server.HandleDatagram(NetLoopbackIP, 6000, s);
        } catch (const EStreamError&) {
        }
    }
    {
        TGridClient client;  // discovery stopped: nothing goes out
        TNetStream s;
        if (size)
            s.WriteBuffer(data, static_cast<int32_t>(size));
        try {
            client.HandleDatagram(NetLoopbackIP, s);
        } catch (const EStreamError&) {
        }
    }
    {
        TNetStream s;
        if (size)
            s.WriteBuffer(data, static_cast<int32_t>(size));
        s.SetPosition(0);
        try {
            if (auto r = TGridNetReply::Read(s)) {
                TNetStream again;
                r->Serialize(again);
                (void)r->ToText();
            }
        } catch (const EStreamError&) {
        }
    }
    ReadAs<TGridNetServerClientDesc>(data, size);
    ReadAs<TGridNetServerItemDesc>(data, size);
    ReadAs<TGridNetServerWorkerDesc>(data, size);
    ReadAs<TGridNetServerDesc>(data, size);
    ReadAs<TGridNetServiceDesc>(data, size);
    ReadAs<TGridNetSessionDesc>(data, size);
    ReadAs<TGridNetDatagramDesc>(data, size);
    return 0;
}

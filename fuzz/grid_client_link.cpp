// The client side of one server connection fed a byte script: item requests,
// context requests, results and goodbyes as a server may send them, against a
// client holding a task of three items that need one context. The script goes
// in through a socketpair whose far end then stops writing; whatever the
// client answers is read and dropped.
#include "grid/client.h"
#include "grid_socket_feed.h"

#include <cstdint>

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
    if (size > (1u << 20))
        return 0;
    TGridClient client;
    client.ClassInput = [] { return new TBytes; };
    client.ClassOutput = [] { return new TBytes; };
    client.NewClassContext(1, [] { return new TBytes; });
    client.LinkTimeoutMs = 2000;
    client.MaxStream = 1 << 20;
    TGridClientContext* context = client.NewContext(1);
    static_cast<TBytes*>(context->Data.get())->Bytes = {1, 2, 3};
    TGridClientTaskGroup* group = client.NewTaskGroup();
    TGridClientTask* task = group->NewTask();
    for (int i = 0; i < 3; ++i) {
        TGridClientTaskItem* item = task->NewItem();
        item->Requires(context);
        static_cast<TBytes*>(item->Input.get())->Bytes = {static_cast<uint8_t>(i)};
        item->Thaw();
    }
    task->Close();
    task->Resume();
    group->Close();
    group->Resume();
    TGridClientServer* server = client.NewServer();
    fuzz::FeedThroughSocketPair(data, size, [server](int fd) { server->ServeLink(fd); });
    client.DeleteContext(context);
    return 0;
}

#pragma once
// A client session of the node tests and tools: "task create N" makes a task
// of N items whose inputs are their numbers (bytes payloads), closes it and
// lets it run.
#include "grid/client_node.h"
#include "grid_test_support.h"

namespace vialtro::gridtest {

class TBytesTaskSession : public TGridNetClientSession {
public:
    using TGridNetClientSession::TGridNetClientSession;
    TGridNetClientTask* TaskCreate() override
    {
        if (!ValidateArgCount(1) || !ValidateArgType(0, TGridNetCommandArgTag::atInteger))
            return nullptr;
        auto& user = static_cast<TGridNetClientUser&>(*GetCurrentUser());
        TGridNetClientTask* w = user.NewTask(std::make_unique<TGridNetClientTask>(user));
        for (int32_t i = 0; i < Command->Args[0].AsInteger; ++i) {
            TGridClientTaskItem* item = w->NewItem();
            static_cast<TBytes*>(item->Input.get())->Bytes = {static_cast<uint8_t>(i)};
            item->Thaw();
        }
        w->Close();
        w->Resume();
        return w;
    }
};

// Bytes payloads for the client's task items and sessions whose "task create N"
// makes a task of numbered byte items.
inline void UseBytesTasks(TGridNetClient& client)
{
    client.Client.ClassInput = [] { return new TBytes; };
    client.Client.ClassOutput = [] { return new TBytes; };
    client.ClassSession = [](TGridNetClient& n, TNetTCPServerClient* c) { return new TBytesTaskSession(n, c); };
}

}  // namespace vialtro::gridtest

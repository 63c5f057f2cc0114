#pragma once
// Payloads, a digest worker and a client that speaks the client side of the
// main service, for the grid's tests. Everything runs on 127.0.0.1.
#include "grid/server.h"

#include <sys/socket.h>

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace vialtro::gridtest {

// A payload of raw bytes.
class TBytes : public TGridSerializable {
public:
    void Serialize(TMemoryStream& s) override
    {
        if (!Bytes.empty())
            s.WriteBuffer(Bytes.data(), static_cast<int32_t>(Bytes.size()));
    }
    void Deserialize(TMemoryStream& s) override
    {
        Bytes.assign(s.Memory(), s.Memory() + s.DataSize());
    }
    std::vector<uint8_t> Bytes;
};

inline uint64_t Digest(const std::vector<uint8_t>& input, const std::vector<std::vector<uint8_t>>& contexts)
{
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const std::vector<uint8_t>& b) {
        for (uint8_t c : b)
            h = (h ^ c) * 1099511628211ull;
        h = (h ^ 0xFF) * 1099511628211ull;
    };
    mix(input);
    for (const auto& c : contexts)
        mix(c);
    return h;
}

// Output = digest of the input and of its contexts in order.
class TDigestWorker : public TGridServerWorker {
public:
    using TGridServerWorker::TGridServerWorker;
    void Process() override
    {
        std::vector<std::vector<uint8_t>> ctx;
        for (TGridServerContext* c : Item->ContextsSnapshot())
            ctx.push_back(static_cast<TBytes*>(c->Data.get())->Bytes);
        uint64_t d = Digest(static_cast<TBytes*>(Item->Input.get())->Bytes, ctx);
        auto* out = static_cast<TBytes*>(Item->Output.get());
        out->Bytes.resize(8);
        std::memcpy(out->Bytes.data(), &d, 8);
    }
};

inline void UseBytes(TGridServer& s)
{
    s.ClassInput = [] { return new TBytes; };
    s.ClassOutput = [] { return new TBytes; };
    s.ClassWorker = [](TGridServer* p) { return new TDigestWorker(p); };
}

// Bytes payloads, context class 1, the main service on 127.0.0.1 at a port the
// system picks, and `workers` running workers (digest workers unless a class
// is given).
inline void StartHost(TGridServer& s, int workers, TGridClassWorker workerClass = nullptr)
{
    UseBytes(s);
    if (workerClass)
        s.ClassWorker = std::move(workerClass);
    s.NewClassContext(1, [] { return new TBytes; });
    s.ServiceMainStart(0);
    s.Start();
    for (int i = 0; i < workers; ++i) {
        TGridServerWorker* w = s.NewWorker();
        w->Start();
        w->Resume();
    }
}

struct TItemPlan {
    int32_t Group = 0, Task = 0, Id = 0;
    std::vector<int32_t> Contexts;
    std::vector<uint8_t> Input;
};

struct TResult {
    int32_t Group, Task, Id, Worker;
    std::vector<uint8_t> Output;
};

// The client side of the main service: offers its items while asked, answers
// context requests, collects results and says goodbye when every result is in.
class TTestClient {
public:
    std::string Name = "test";
    std::vector<TItemPlan> Items;
    std::map<int32_t, std::pair<int32_t, std::vector<uint8_t>>> ContextData;  // id -> class, bytes
    std::vector<int32_t> ContextRequests;
    std::vector<TResult> Results;
    int32_t ItemRequests = 0;
    bool GotGoodbye = false;
    // Bytes counted as the server counts them.
    int64_t BytesSent = 0, BytesReceived = 0;
    // When set, answers each 104 with this token instead of a context.
    int WrongContextAnswer = -1;
    // Answers 105 with 202 this many times before offering anything.
    int SleepAnswers = 0;

    void Run(uint16_t port)
    {
        TNetTCPClient tcp;
        tcp.Local = {NetLoopbackIP, 0};
        tcp.Peer = {NetLoopbackIP, port};
        tcp.TimeoutMs = 60000;
        tcp.OnExecute = [this](TNetTCPBase* b) { Speak(static_cast<TNetTCPClient*>(b)->Connection); };
        tcp.Connect();
    }

private:
    void Speak(TNetTCPConnection& c)
    {
        c.SendString(Name);
        size_t next = 0;
        for (;;) {
            uint8_t t = c.ReceiveByte();
            BytesReceived += 1;
            if (t == gtItemRequest) {
                ++ItemRequests;
                if (SleepAnswers > 0) {
                    --SleepAnswers;
                    c.SendByte(gtNoItem);
                    BytesSent += 1;
                } else if (next < Items.size()) {
                    const TItemPlan& it = Items[next++];
                    c.SendByte(gtItem);
                    c.SendInteger(it.Group);
                    c.SendInteger(it.Task);
                    c.SendInteger(it.Id);
                    c.SendInteger(static_cast<int32_t>(it.Contexts.size()));
                    for (int32_t id : it.Contexts)
                        c.SendInteger(id);
                    TMemoryStream s;
                    if (!it.Input.empty())
                        s.WriteBuffer(it.Input.data(), static_cast<int32_t>(it.Input.size()));
                    c.SendStream(s);
                    BytesSent += 1 + 12 + 4 * int64_t(it.Contexts.size()) + 4 + int64_t(it.Input.size());
                } else if (Results.size() == Items.size()) {
                    c.SendByte(gtClientGoodbye);
                    BytesSent += 1;
                    if (c.ReceiveByte() != gtServerGoodbye)
                        throw std::runtime_error("no goodbye");
                    BytesReceived += 1;
                    GotGoodbye = true;
                    return;
                } else {
                    c.SendByte(gtNoItem);
                    BytesSent += 1;
                }
            } else if (t == gtContextRequest) {
                int32_t id = c.ReceiveInteger();
                BytesReceived += 4;
                ContextRequests.push_back(id);
                if (WrongContextAnswer >= 0) {
                    c.SendByte(static_cast<uint8_t>(WrongContextAnswer));
                    continue;
                }
                auto& d = ContextData[id];
                c.SendByte(gtContext);
                c.SendInteger(id);
                c.SendInteger(d.first);
                TMemoryStream s;
                if (!d.second.empty())
                    s.WriteBuffer(d.second.data(), static_cast<int32_t>(d.second.size()));
                c.SendStream(s);
                BytesSent += 1 + 8 + int64_t(d.second.size());
            } else if (t == gtItemResult) {
                TResult r;
                r.Group = c.ReceiveInteger();
                r.Task = c.ReceiveInteger();
                r.Id = c.ReceiveInteger();
                r.Worker = c.ReceiveInteger();
                c.ReceiveReal();
                c.ReceiveReal();
                c.ReceiveReal();
                TMemoryStream s;
                c.ReceiveStream(s);
                r.Output.assign(s.Memory(), s.Memory() + s.DataSize());
                BytesReceived += 40 + int64_t(r.Output.size());
                Results.push_back(std::move(r));
            } else if (t == gtServerGoodbye) {
                GotGoodbye = true;
                c.SendByte(gtClientGoodbye);
                BytesSent += 1;
                return;
            } else {
                throw std::runtime_error("unexpected token " + std::to_string(t));
            }
        }
    }
};

}  // namespace vialtro::gridtest

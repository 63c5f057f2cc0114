#include "grid/client_msg_sender.h"

#include "grid/client.h"

#include <algorithm>

namespace vialtro {

TGridNetClientMsgSender::TGridNetClientMsgSender(TGridClient& client)
{
    FDecoder.Model.Client.CopyFrom(client);
    for (auto [name, protocol] : {std::pair<const char*, int32_t>{"broadcast", 1}, {"remote", 0}, {"visualizer", 0}}) {
        auto s = std::make_unique<TGridNetServiceDesc>();
        s->Name = name;
        s->Protocol = protocol;
        FDecoder.Model.Services.push_back(std::move(s));
    }
}

TGridNetClientMsgSender::~TGridNetClientMsgSender()
{
    if (FLog)
        FLog->Release();
}

void TGridNetClientMsgSender::SetLog(TThreadLog* log)
{
    std::lock_guard lock(Critical);
    if (log)
        log->AddRef();
    if (FLog)
        FLog->Release();
    FLog = log;
}

void TGridNetClientMsgSender::LogMessage(const std::string& text)
{
    if (FLog)
        FLog->Add(text);
}

void TGridNetClientMsgSender::SendStateMessage(TGridNetMsgListener* listener)
{
    auto state = std::make_unique<TGridMsgClientState>();
    state->Time = DateTimeNow();
    state->Model.CopyFrom(FDecoder.Model);
    auto* entry = new TGridNetMsgEntry;
    entry->Created = state->Time;
    entry->Content = std::move(state);
    entry->AddRef();
    listener->Deliver(entry);
}

void TGridNetClientMsgSender::AddHandle(TGridNetMsgListener* listener)
{
    std::lock_guard lock(Critical);
    if (std::find(FListeners.begin(), FListeners.end(), listener) != FListeners.end())
        return;
    FListeners.push_back(listener);
    SendStateMessage(listener);
}

void TGridNetClientMsgSender::RemoveHandle(TGridNetMsgListener* listener)
{
    std::lock_guard lock(Critical);
    auto it = std::find(FListeners.begin(), FListeners.end(), listener);
    if (it == FListeners.end())
        throw EGridException("Handle not found");
    FListeners.erase(it);
}

void TGridNetClientMsgSender::SendMessage(std::unique_ptr<TGridMsg> msg)
{
    std::lock_guard lock(Critical);
    msg->Time = DateTimeNow();
    // The node's own thread handed the message over: a fault in the picture
    // of the node must not reach it.
    try {
        FDecoder.DecodeMessage(*msg);
    } catch (const std::exception& e) {
        LogMessage(std::string("Visualiser message not applied: ") + e.what());
    }
    auto* entry = new TGridNetMsgEntry;
    entry->Created = msg->Time;
    entry->Content = std::move(msg);
    entry->AddRef();
    for (TGridNetMsgListener* l : std::vector<TGridNetMsgListener*>(FListeners)) {
        entry->AddRef();
        l->Deliver(entry);
    }
    entry->Release();
}

}  // namespace vialtro

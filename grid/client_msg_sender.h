#pragma once
// A client node's visualiser service, in-process part: it keeps the node's
// model up to date from every message and hands each message, wrapped in a
// reference-counted entry, to the visualiser windows registered with it.
#include "grid/client_decoders.h"

namespace vialtro {

class TGridClient;

// What a visualiser window registers: Deliver runs on the sender's thread
// with one reference on the entry, which the window releases when done (the
// UI layer queues it to its own thread).
class TGridNetMsgListener {
public:
    virtual ~TGridNetMsgListener() = default;
    virtual void Deliver(TGridNetMsgEntry* entry) = 0;
};

class TGridNetClientMsgSender : public TGridMsgSender {
public:
    explicit TGridNetClientMsgSender(TGridClient& client);
    ~TGridNetClientMsgSender() override;
    void SetLog(TThreadLog* log);
    void LogMessage(const std::string& text);

    // Registers a window and sends it the whole current model first.
    void AddHandle(TGridNetMsgListener* listener);
    // Raises EGridException "Handle not found" for a window not registered.
    void RemoveHandle(TGridNetMsgListener* listener);
    // Stamps, decodes into the node's model and delivers the message. A
    // message the model cannot take is logged and still delivered.
    void SendMessage(std::unique_ptr<TGridMsg> msg) override;

    // The node's model; read it under Critical.
    const TGridMsgClientModel& Model() const { return FDecoder.Model; }

private:
    void SendStateMessage(TGridNetMsgListener* listener);
    TGridNetMsgClientDecoderModel FDecoder;
    std::vector<TGridNetMsgListener*> FListeners;
    TThreadLog* FLog = nullptr;
};

}  // namespace vialtro

#include "grid/msg_receiver.h"

#include <sys/socket.h>

namespace vialtro {

TGridNetMsgReceiver::TGridNetMsgReceiver(int32_t protocol)
    : Protocol(protocol), Signature(GridVisualiserSignature(protocol))
{
    if (protocol == 0) {
        MsgDecoderModel = std::make_unique<TGridNetMsgClientDecoderModel>();
        MsgDecoderLog = std::make_unique<TGridNetMsgClientDecoderLog>();
    } else {
        MsgDecoderModel = std::make_unique<TGridNetMsgServerDecoderModel>();
        MsgDecoderLog = std::make_unique<TGridNetMsgServerDecoderLog>();
    }
}

TGridNetMsgReceiver::~TGridNetMsgReceiver() { Disconnect(); }

TGridMsgModel& TGridNetMsgReceiver::Model() const
{
    if (Protocol == 0)
        return static_cast<TGridNetMsgClientDecoderModel&>(*MsgDecoderModel).Model;
    return static_cast<TGridNetMsgServerDecoderModel&>(*MsgDecoderModel).Model;
}

const std::deque<TGridNetMsgDecoderLogEntry>& TGridNetMsgReceiver::Log() const
{
    if (Protocol == 0)
        return static_cast<TGridNetMsgClientDecoderLog&>(*MsgDecoderLog).Entries;
    return static_cast<TGridNetMsgServerDecoderLog&>(*MsgDecoderLog).Entries;
}

bool TGridNetMsgReceiver::PerformHandshake()
{
    TNetTCPConnection& c = FTCPClient->Connection;
    try {
        c.SendString(Signature);
        c.SendInteger(Version);
        int32_t answer = c.ReceiveInteger();
        if (answer == 0)
            State = TGridNetMsgState::msConnected;
        else if (answer == 1)
            State = TGridNetMsgState::msError;
    } catch (const ENetShutdown&) {
        State = TGridNetMsgState::msError;
    } catch (const ENetDisconnected&) {
        State = TGridNetMsgState::msError;  // the node closed the link
    } catch (const ENetException& e) {
        if (e.Code == 10060 || e.Code == 10061 || e.Code == 10065)
            State = TGridNetMsgState::msError;
    }
    return State == TGridNetMsgState::msConnected;
}

void TGridNetMsgReceiver::Connect(const TNetAddress& address)
{
    Disconnect();
    State = TGridNetMsgState::msConnecting;
    FTCPClient = std::make_unique<TNetTCPClient>();
    FTCPClient->Local = {0, 0};
    FTCPClient->Peer = address;
    FTCPClient->TimeoutMs = HandshakeTimeoutMs;
    FTCPClient->MaxStream = MaxEntry;
    // The reading thread is this object's own, so that Disconnect can wait
    // for it: the connection runs no thread of its own.
    FTCPClient->Threaded = false;
    bool accepted = false;
    FTCPClient->OnConnect = [this, &accepted](TNetTCPBase* b) {
        accepted = PerformHandshake();
        b->RejectConnection = true;
    };
    try {
        FTCPClient->Connect();
    } catch (...) {
        State = TGridNetMsgState::msFailed;
        FTCPClient.reset();
        throw;
    }
    if (!accepted) {
        State = TGridNetMsgState::msFailed;
        FTCPClient->DoAbort();
        FTCPClient.reset();
        return;
    }
    FTCPClient->RejectConnection = false;
    FTCPClient->TimeoutMs = -1;
    FTCPClient->OnExecute = [this](TNetTCPBase*) { ReadLoop(); };
    FReader = std::thread([this] {
        FTCPClient->DoExecute();
        State = TGridNetMsgState::msReady;
    });
}

void TGridNetMsgReceiver::ReadLoop()
{
    BytesReceived = 0;
    TNetStream block;
    while (State == TGridNetMsgState::msConnected) {
        FTCPClient->Connection.ReceiveStream(block);
        BytesReceived += 8 + block.DataSize();
        block.SetPosition(0);
        TGridNetMsgEntry entry;
        entry.Deserialize(block);
        DecodeEntry(entry);
    }
}

void TGridNetMsgReceiver::Disconnect()
{
    if (!FTCPClient)
        return;
    if (FReader.joinable()) {
        State = TGridNetMsgState::msDisconnecting;
        // Ends a read that waits for the next entry.
        ::shutdown(FTCPClient->Socket(), SHUT_RDWR);
        FReader.join();
    }
    FTCPClient.reset();
    State = TGridNetMsgState::msReady;
}

void TGridNetMsgReceiver::DecodeEntry(const TGridNetMsgEntry& entry)
{
    {
        std::lock_guard lock(Critical);
        MsgDecoderModel->DecodeMessage(*entry.Content);
        MsgDecoderLog->DecodeMessage(*entry.Content);
        // Updates for visualisers the model does not show (yet) are passed over.
        if (TGridNetServiceDesc* service = Model().GetService("visualizer"))
            for (const auto& u : entry.Updates)
                if (TGridNetConnectionDesc* c = gridmodel::ConnectionByPeer(service, u->Address)) {
                    c->TimeLast = u->TimeLast;
                    c->BytesSent = u->BytesSent;
                }
    }
    if (OnMessage)
        OnMessage(this);
}

void TGridNetMsgReceiver::DecodeMessage(TGridNetMsgEntry* entry)
{
    TRef<TGridNetMsgEntry> hold(entry);
    entry->Release();
    DecodeEntry(*entry);
}

}  // namespace vialtro

#pragma once
// The visualiser's end of one link to a node: it decodes every entry into a
// model of the node and a short event log and tells its owner. A remote link
// has its own connection and reading thread; a local one is fed by its
// window.
#include "grid/client_decoders.h"
#include "grid/msg_sender.h"
#include "grid/server_decoders.h"

#include <thread>

namespace vialtro {

enum class TGridNetMsgState { msReady, msConnecting, msConnected, msDisconnecting, msError, msFailed };

class TGridNetMsgReceiver : public TRefCounted {
public:
    // 0 for a client node, 1 for a server node.
    explicit TGridNetMsgReceiver(int32_t protocol);
    ~TGridNetMsgReceiver() override;

    // Connects to a node's visualiser service and hands over the handshake;
    // on return State is msConnected (the reading thread runs) or msFailed.
    // A refused or unreachable node raises ENetException.
    void Connect(const TNetAddress& address);
    // Closes the link; returns once the reading thread has ended.
    void Disconnect();
    // Decodes one entry into the model and the log, then calls OnMessage.
    void DecodeEntry(const TGridNetMsgEntry& entry);
    // The window-message form: decodes, then releases the entry.
    void DecodeMessage(TGridNetMsgEntry* entry);

    TGridNetMsgState GetState() const { return State.load(); }
    // The decoded model and log; read them under Critical from another
    // thread than the link's.
    TGridMsgModel& Model() const;
    const std::deque<TGridNetMsgDecoderLogEntry>& Log() const;

    std::atomic<TGridNetMsgState> State{TGridNetMsgState::msReady};
    const int32_t Protocol;
    std::atomic<int64_t> BytesReceived{0};
    std::unique_ptr<TGridNetMsgDecoder> MsgDecoderModel, MsgDecoderLog;
    std::function<void(TGridNetMsgReceiver*)> OnMessage;
    // What the handshake announces; a test may change them.
    std::string Signature;
    int32_t Version = GridVisualiserVersion;
    // How long the handshake may take; the entries that follow come when the
    // node has something to say.
    int HandshakeTimeoutMs = GridMessageTimeoutMs;
    // The largest entry taken from a node.
    int64_t MaxEntry = 64 << 20;

private:
    bool PerformHandshake();
    void ReadLoop();
    std::unique_ptr<TNetTCPClient> FTCPClient;
    std::thread FReader;
};

}  // namespace vialtro

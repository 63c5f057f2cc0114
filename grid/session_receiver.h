#pragma once
// The console's end of a remote command session: it connects to a node's
// remote service, hands over the handshake, then sends one query at a time
// and brings back its reply. Everything runs on the caller's thread; Cancel
// may come from another.
#include "grid/query.h"
#include "grid/replies.h"

namespace vialtro {

enum class TGridSessionClientState { csDisconnected, csConnecting, csConnected, csDisconnecting };

enum class TGridSessionClientStateCode {
    scSuccess, scProtocolUnsupported, scDisconnectedByPeer, scTimeOut, scConnectionRefused, scHostUnreachable,
    scConnectionAborted, scUnexpectedException, scInvalidReply, scUnknownReply, scCancelled, scCancelledByPeer
};

class TGridSessionReceiver {
public:
    TGridSessionReceiver();
    ~TGridSessionReceiver();

    // 0 reaches a client node, 1 a server node.
    void Connect(int32_t protocol, const TNetAddress& address);
    void Disconnect();
    void Cancel();
    // Sends the query and reads its reply; false (and no reply) when a
    // transfer was cancelled or the reply cannot be read. A node that goes
    // away raises the transport's exception.
    bool QueryReply(TGridQuery& query, std::unique_ptr<TGridNetReply>& reply);

    TGridSessionClientState State = TGridSessionClientState::csDisconnected;
    TGridSessionClientStateCode StateCode = TGridSessionClientStateCode::scSuccess;
    TNetTCPTransferState TransferState = TNetTCPTransferState::tsNone;
    bool TransferSending = false;
    int32_t TransferCount = 0, TransferLast = 0;
    int64_t TransferTotal = 0;
    void* Data = nullptr;
    int32_t Protocol = 0;
    std::string Name;
    std::function<void(TGridSessionReceiver*, TNetTCPTransferState, bool)> OnTransferStateChange;
    std::function<void(TGridSessionReceiver*, int32_t, int64_t, int32_t)> OnTransferProgress;
    // How long one read or write may wait.
    int TimeoutMs = GridMessageTimeoutMs;
    // The largest reply taken from a node.
    int64_t MaxReply = 256 << 20;

private:
    bool Transfer(TMemoryStream& stream, bool sending);
    std::unique_ptr<TNetTCPClient> FTCPClient;
    TNetTCPTransfer FTransfer;
};

}  // namespace vialtro

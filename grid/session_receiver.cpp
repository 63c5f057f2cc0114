#include "grid/session_receiver.h"

namespace vialtro {

TGridSessionReceiver::TGridSessionReceiver()
{
    FTransfer.ReqBlockSize = 65536;
    FTransfer.OnStateChange = [this](TNetTCPTransfer*, TNetTCPTransferState state, bool sending) {
        TransferState = state;
        TransferSending = sending;
        if (state == TNetTCPTransferState::tsHandshaking)
            TransferCount = 0, TransferTotal = 0;
        if (OnTransferStateChange)
            OnTransferStateChange(this, state, sending);
    };
    FTransfer.OnProgress = [this](TNetTCPTransfer*, int32_t count, int64_t total, int32_t last) {
        TransferCount = count;
        TransferTotal = total;
        TransferLast = last;
        if (OnTransferProgress)
            OnTransferProgress(this, count, total, last);
    };
}

TGridSessionReceiver::~TGridSessionReceiver()
{
    if (FTCPClient && FTCPClient->GetState() != TNetTCPBaseState::bsDisconnected)
        FTCPClient->DoAbort();
}

void TGridSessionReceiver::Connect(int32_t protocol, const TNetAddress& address)
{
    using C = TGridSessionClientStateCode;
    Protocol = protocol;
    State = TGridSessionClientState::csConnecting;
    FTCPClient = std::make_unique<TNetTCPClient>();
    FTCPClient->Local = {0, 0};
    FTCPClient->Peer = address;
    FTCPClient->TimeoutMs = TimeoutMs;
    FTCPClient->MaxStream = MaxReply;
    // The caller's thread does all the talking: no reading step of its own.
    FTCPClient->OnConnect = [](TNetTCPBase* b) { b->RejectConnection = true; };
    try {
        FTCPClient->Connect();
        TNetTCPConnection& c = FTCPClient->Connection;
        c.SendString(protocol == 0 ? "GridNetClientSession" : "GridNetServerSession");
        c.SendInteger(1);
        const int32_t status = c.ReceiveInteger();
        if (status == 0) {
            Name = c.ReceiveString();
            StateCode = C::scSuccess;
        } else {
            StateCode = C::scProtocolUnsupported;
        }
    } catch (const ENetShutdown&) {
        StateCode = C::scDisconnectedByPeer;
    } catch (const ENetDisconnected&) {
        StateCode = C::scDisconnectedByPeer;
    } catch (const ENetException& e) {
        switch (e.Code) {
        case 10053: StateCode = C::scConnectionAborted; break;
        case 10060: StateCode = C::scTimeOut; break;
        case 10061: StateCode = C::scConnectionRefused; break;
        case 10065: StateCode = C::scHostUnreachable; break;
        default: StateCode = C::scUnexpectedException;
        }
    }
    if (StateCode == C::scSuccess) {
        State = TGridSessionClientState::csConnected;
        FTransfer.Connection = &FTCPClient->Connection;
        return;
    }
    State = TGridSessionClientState::csDisconnected;
    if (FTCPClient->GetState() != TNetTCPBaseState::bsDisconnected)
        FTCPClient->DoAbort();
    FTCPClient.reset();
}

void TGridSessionReceiver::Disconnect()
{
    if (!FTCPClient)
        return;
    try {
        FTCPClient->Disconnect(1);
    } catch (const ENetException&) {
        if (FTCPClient->GetState() != TNetTCPBaseState::bsDisconnected)
            FTCPClient->DoAbort();
    }
    FTCPClient.reset();
    FTransfer.Connection = nullptr;
    State = TGridSessionClientState::csDisconnected;
}

void TGridSessionReceiver::Cancel() { FTransfer.Cancel(); }

bool TGridSessionReceiver::Transfer(TMemoryStream& stream, bool sending)
{
    // A cancel asked for before this transfer began belongs to the one before.
    if (FTransfer.GetState() == TNetTCPTransferState::tsCancelled)
        FTransfer.SetState(TNetTCPTransferState::tsNone);
    if (sending)
        FTransfer.Send(stream);
    else
        FTransfer.Receive(stream);
    switch (FTransfer.GetState()) {
    case TNetTCPTransferState::tsCompleted: return true;
    case TNetTCPTransferState::tsCancelledByPeer: StateCode = TGridSessionClientStateCode::scCancelledByPeer; break;
    default: StateCode = TGridSessionClientStateCode::scCancelled; break;
    }
    return false;
}

bool TGridSessionReceiver::QueryReply(TGridQuery& query, std::unique_ptr<TGridNetReply>& reply)
{
    reply.reset();
    if (!FTCPClient)
        throw EGridException("Not connected");
    TNetStream out;
    query.Serialize(out);
    if (!Transfer(out, true))
        return false;
    TNetStream in;
    if (!Transfer(in, false))
        return false;
    if (in.DataSize() == 0) {
        StateCode = TGridSessionClientStateCode::scInvalidReply;
        return false;
    }
    in.SetPosition(0);
    try {
        reply = TGridNetReply::Read(in);
    } catch (const EStreamError&) {
        StateCode = TGridSessionClientStateCode::scInvalidReply;
        return false;
    }
    if (!reply) {
        StateCode = TGridSessionClientStateCode::scUnknownReply;
        return false;
    }
    StateCode = TGridSessionClientStateCode::scSuccess;
    return true;
}

}  // namespace vialtro

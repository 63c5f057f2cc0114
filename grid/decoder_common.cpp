#include "grid/decoder_common.h"

#include "grid/common.h"
#include "grid/utils.h"

#include <algorithm>

namespace vialtro {

void GridLogAdd(std::deque<TGridNetMsgDecoderLogEntry>& entries, TDateTime time, const std::string& text)
{
    while (entries.size() >= GridLogMaxEntries)
        entries.pop_front();
    entries.push_back({time, text});
}

const char* GridDatagramName(TGridNetDatagramId id)
{
    switch (id) {
    case TGridNetDatagramId::diServerOnline: return "ServerOnline";
    case TGridNetDatagramId::diServerOffline: return "ServerOffline";
    case TGridNetDatagramId::diServerQuery: return "ServerQuery";
    case TGridNetDatagramId::diServerReply: return "ServerReply";
    }
    return "unknown message";
}

namespace gridmodel {

TGridNetConnectionDesc* ConnectionByPeer(TGridNetServiceDesc* service, const TNetAddress& peer)
{
    if (!service)
        return nullptr;
    for (auto& c : service->Connections)
        if (c->Peer == peer)
            return c.get();
    return nullptr;
}

void AddDatagram(TGridMsgModel& model, TDateTime time, TGridNetDatagramId id, bool incoming,
                 const TNetAddress& address, int32_t size, const std::string& text)
{
    TGridNetServiceDesc* service = model.GetService("broadcast");
    if (!service)
        return;
    while (service->Datagrams.size() >= MaxDatagrams)
        service->Datagrams.erase(service->Datagrams.begin());
    auto d = std::make_unique<TGridNetDatagramDesc>();
    d->Time = time;
    d->Id = id;
    d->Incoming = incoming;
    d->Address = address;
    d->Size = size;
    d->Text = text;
    service->Datagrams.push_back(std::move(d));
}

namespace {

// The remote service's connection of a remote session; nil for a local one
// or a session the model does not hold.
TGridNetConnectionDesc* SessionConnection(TGridMsgModel& model, int32_t sessionId)
{
    TGridNetSessionDesc* session = model.GetSession(sessionId);
    if (!session || !session->Remote)
        return nullptr;
    TGridNetConnectionDesc* c = ConnectionByPeer(model.GetService("remote"), session->Peer);
    if (!c)
        throw EGridException("Connection not found");
    return c;
}

}  // namespace

void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgBroadcast& m)
{
    AddDatagram(model, time, m.Id, m.Incoming, m.Peer, m.Size, "None");
}

void Apply(TGridMsgModel& model, TDateTime, const TGridMsgService& m)
{
    TGridNetServiceDesc* s = model.GetService(m.ServiceName);
    if (!s)
        return;
    s->Running = m.Action == TGridMsgServiceAction::vaStarted;
    s->Port = s->Running ? m.ServicePort : 0;
}

void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgServiceClient& m)
{
    TGridNetServiceDesc* s = model.GetService(m.ServiceName);
    if (!s)
        return;
    if (m.Action == TGridMsgServiceClientAction::scConnected) {
        auto c = std::make_unique<TGridNetConnectionDesc>();
        c->CopyFrom(m.Connection);
        c->TimeLast = time;
        s->Connections.push_back(std::move(c));
        return;
    }
    auto it = std::find_if(s->Connections.begin(), s->Connections.end(),
                           [&](const auto& c) { return c->Peer == m.Connection.Peer; });
    if (it == s->Connections.end())
        throw EGridException("Connection not found");
    s->Connections.erase(it);
}

void Apply(TGridMsgModel& model, TDateTime, const TGridMsgSession& m)
{
    if (m.Action == TGridMsgSessionAction::saCreated) {
        auto s = std::make_unique<TGridNetSessionDesc>();
        s->CopyFrom(m.Session);
        model.Sessions.push_back(std::move(s));
    } else {
        EraseById(model.Sessions, m.Session.Id);
    }
}

void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgSessionQuery& m)
{
    TGridNetSessionDesc* session = model.GetSession(m.SessionId);
    if (!session)
        return;
    auto q = std::make_unique<TGridNetSessionQueryDesc>();
    q->Time = time;
    q->Strings = m.QueryText;
    session->Queries.push_back(std::move(q));
    if (TGridNetConnectionDesc* c = SessionConnection(model, m.SessionId)) {
        c->TimeLast = time;
        c->BytesReceived = m.BytesReceived;
    }
}

void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgSessionReply& m)
{
    if (TGridNetConnectionDesc* c = SessionConnection(model, m.SessionId)) {
        c->TimeLast = time;
        c->BytesSent = m.BytesSent;
    }
}

void Apply(TGridMsgModel& model, TDateTime, const TGridMsgSessionUser& m)
{
    if (TGridNetSessionDesc* s = model.GetSession(m.SessionId)) {
        s->LoggedIn = m.Login;
        s->UserName = m.UserName;
    }
}

void Apply(TGridMsgModel& model, TDateTime, const TGridMsgTransfer& m)
{
    if (TGridNetConnectionDesc* c = SessionConnection(model, m.SessionId)) {
        if (m.Action == TGridMsgTransferAction::taStart) {
            c->Transfer.Active = true;
            c->Transfer.Sending = m.Sending;
            c->Transfer.Count = 0;
            c->Transfer.Total = m.Size;
            c->Transfer.BlockSize = m.BlockSize;
        } else {
            c->Transfer.Active = false;
        }
    }
}

void Apply(TGridMsgModel& model, TDateTime, const TGridMsgTransferProgress& m)
{
    if (TGridNetConnectionDesc* c = SessionConnection(model, m.SessionId))
        c->Transfer.Count = m.Count;
}

}  // namespace gridmodel

namespace gridlog {

std::string Line(const TGridMsgBroadcast& m)
{
    if (m.Peer.IP == NetBroadcastIP)
        return NetFormat("Broadcasted %s on port %d", GridDatagramName(m.Id), m.Peer.Port);
    if (m.Incoming)
        return NetFormat("Received %s from %s", GridDatagramName(m.Id), NetAddressToStr(m.Peer).c_str());
    return NetFormat("Sent %s to %s", GridDatagramName(m.Id), NetAddressToStr(m.Peer).c_str());
}

std::string Line(const TGridMsgService& m)
{
    if (m.Action == TGridMsgServiceAction::vaStarted)
        return NetFormat("Service %s started (port %d)", m.ServiceName.c_str(), m.ServicePort);
    return NetFormat("Service %s stopped", m.ServiceName.c_str());
}

std::string Line(const TGridMsgServiceClient& m)
{
    return NetFormat("Service %s: Peer %s %s", m.ServiceName.c_str(), NetAddressToStr(m.Connection.Peer).c_str(),
                     m.Action == TGridMsgServiceClientAction::scConnected ? "connected" : "disconnected");
}

std::string Line(const TGridMsgSession& m)
{
    return NetFormat("Session %d %s", m.Session.Id,
                     m.Action == TGridMsgSessionAction::saCreated ? "created" : "terminated");
}

std::string Line(const TGridMsgSessionQuery& m)
{
    std::string lines;
    for (size_t i = 0; i < m.QueryText.size(); ++i)
        lines += (i ? " / " : "") + m.QueryText[i];
    return NetFormat("Session %d query: ", m.SessionId) + lines;
}

std::string Line(const TGridMsgSessionReply& m)
{
    return NetFormat("Session %d reply: ", m.SessionId) + m.ReplyText;
}

std::string Line(const TGridMsgSessionUser& m)
{
    if (m.Login)
        return NetFormat("Session %d login as '", m.SessionId) + m.UserName + "'";
    return NetFormat("Session %d logout", m.SessionId);
}

std::string Line(const TGridMsgTransfer& m)
{
    if (m.Action == TGridMsgTransferAction::taStart)
        return NetFormat("Session %d transfer started (%s %s in blocks of %s)", m.SessionId,
                         m.Sending ? "sending" : "receiving", FormatByteSize(m.Size).c_str(),
                         FormatByteSize(m.BlockSize).c_str());
    return NetFormat("Session %d transfer finished", m.SessionId);
}

std::string Line(const TGridMsgTransferProgress& m)
{
    std::string line = NetFormat("Session %d transfer %s %s of %s", m.SessionId, m.Sending ? "sent" : "received",
                                 FormatByteSize(m.Count).c_str(), FormatByteSize(m.Total).c_str());
    // An empty stream goes as one block of 0 bytes: no share to show.
    if (m.Total > 0)
        line += NetFormat(" (%.1f%%)", 100.0 * double(m.Count) / double(m.Total));
    return line;
}

}  // namespace gridlog

}  // namespace vialtro

/*
 * Turns the messages a node reports, the entries that carry them and the shared model into a byte
 * stream and back. The stream holds bare values in sequence, so each Deserialize must read the
 * same fields in the same order and widths as its Serialize writes. A message writes neither its
 * tag nor its time: TGridNetMsgEntry writes both ahead of it, and on reading hands the tag to
 * GridMsgCreate for an empty object of the right class, which then reads its own fields.
 */
#include "grid/visualiser.h"

#include "grid/client_visualiser.h"
#include "grid/server_visualiser.h"
#include "grid/common.h"

namespace vialtro {

void TGridMsgBroadcast::Serialize(TNetStream& s) const
{
    // Enums travel as one byte, so the numbers of their values are part of the format and
    // reordering them changes what a reader sees.
    s.WriteByte(static_cast<uint8_t>(Id));
    s.WriteBoolean(Incoming);
    WriteNetAddress(s, Peer);
    s.WriteInteger(Size);
}

void TGridMsgBroadcast::Deserialize(TNetStream& s)
{
    Id = static_cast<TGridNetDatagramId>(s.ReadByte());
    Incoming = s.ReadBoolean();
    Peer = ReadNetAddress(s);
    Size = s.ReadInteger();
}

void TGridMsgService::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteString(ServiceName);
    s.WriteWord(ServicePort);
}

void TGridMsgService::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgServiceAction>(s.ReadByte());
    ServiceName = s.ReadString();
    ServicePort = s.ReadWord();
}

void TGridMsgServiceClient::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteString(ServiceName);
    // The connection writes itself in its own format, so a change to that format changes this
    // message too.
    Connection.Serialize(s);
}

void TGridMsgServiceClient::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgServiceClientAction>(s.ReadByte());
    ServiceName = s.ReadString();
    Connection.Deserialize(s);
}

void TGridMsgSession::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    Session.Serialize(s);
}

void TGridMsgSession::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgSessionAction>(s.ReadByte());
    Session.Deserialize(s);
}

void TGridMsgSessionQuery::Serialize(TNetStream& s) const
{
    s.WriteInteger(SessionId);
    WriteStrings(s, QueryText);
    s.WriteInteger(BytesReceived);
}

void TGridMsgSessionQuery::Deserialize(TNetStream& s)
{
    SessionId = s.ReadInteger();
    ReadStrings(s, QueryText);
    BytesReceived = s.ReadInteger();
}

void TGridMsgSessionReply::Serialize(TNetStream& s) const
{
    s.WriteInteger(SessionId);
    s.WriteString(ReplyText);
    s.WriteInteger(BytesSent);
}

void TGridMsgSessionReply::Deserialize(TNetStream& s)
{
    SessionId = s.ReadInteger();
    ReplyText = s.ReadString();
    BytesSent = s.ReadInteger();
}

void TGridMsgSessionUser::Serialize(TNetStream& s) const
{
    s.WriteInteger(SessionId);
    s.WriteBoolean(Login);
    s.WriteString(UserName);
}

void TGridMsgSessionUser::Deserialize(TNetStream& s)
{
    SessionId = s.ReadInteger();
    Login = s.ReadBoolean();
    UserName = s.ReadString();
}

void TGridMsgTransfer::Serialize(TNetStream& s) const
{
    s.WriteByte(static_cast<uint8_t>(Action));
    s.WriteInteger(SessionId);
    s.WriteBoolean(Sending);
    // Size has 64 bits, so a transfer above 2147483647 bytes keeps its full size; BlockSize has
    // 32.
    s.WriteInt64(Size);
    s.WriteInteger(BlockSize);
}

void TGridMsgTransfer::Deserialize(TNetStream& s)
{
    Action = static_cast<TGridMsgTransferAction>(s.ReadByte());
    SessionId = s.ReadInteger();
    Sending = s.ReadBoolean();
    Size = s.ReadInt64();
    BlockSize = s.ReadInteger();
}

void TGridMsgTransferProgress::Serialize(TNetStream& s) const
{
    s.WriteInteger(SessionId);
    s.WriteBoolean(Sending);
    // Count and Last have the same width, so swapping them in only one of the two methods would
    // raise no error and just exchange their values.
    s.WriteInteger(Count);
    s.WriteInt64(Total);
    s.WriteInteger(Last);
}

void TGridMsgTransferProgress::Deserialize(TNetStream& s)
{
    SessionId = s.ReadInteger();
    Sending = s.ReadBoolean();
    Count = s.ReadInteger();
    Total = s.ReadInt64();
    Last = s.ReadInteger();
}

void TGridMsgModel::CopyFrom(const TGridMsgModel& m)
{
    // Only the two shared lists are handled here and in the two methods below; whatever else a
    // derived model holds is up to its overrides.
    CopyList(Services, m.Services);
    CopyList(Sessions, m.Sessions);
}

void TGridMsgModel::Serialize(TNetStream& s) const
{
    WriteList(s, Services);
    WriteList(s, Sessions);
}

void TGridMsgModel::Deserialize(TNetStream& s)
{
    ReadList(s, Services, 19);
    ReadList(s, Sessions, 34);
}

int32_t TGridMsgModel::GetServiceIndex(const std::string& name) const
{
    for (size_t i = 0; i < Services.size(); ++i)
        if (Services[i]->Name == name)
            return static_cast<int32_t>(i);
    return static_cast<int32_t>(Services.size());
}

TGridNetServiceDesc* TGridMsgModel::GetService(const std::string& name) const
{
    // A name not found gives the list's size as index, which the next line turns into a null
    // pointer. The model keeps ownership of the service, so the pointer is good only while the
    // list still holds it.
    size_t i = static_cast<size_t>(GetServiceIndex(name));
    return i < Services.size() ? Services[i].get() : nullptr;
}

int32_t TGridMsgModel::GetSessionIndex(int32_t id) const { return IndexOfId(Sessions, id); }

TGridNetSessionDesc* TGridMsgModel::GetSession(int32_t id) const { return ObjectOfId(Sessions, id); }

void TGridNetMsgEntryUpdate::Serialize(TNetStream& s) const
{
    WriteNetAddress(s, Address);
    s.WriteDouble(TimeLast);
    s.WriteInteger(BytesSent);
}

void TGridNetMsgEntryUpdate::Deserialize(TNetStream& s)
{
    Address = ReadNetAddress(s);
    TimeLast = s.ReadDouble();
    BytesSent = s.ReadInteger();
}

void TGridNetMsgEntry::Serialize(TNetStream& s) const
{
    // Content must be set: a newly constructed entry has none and cannot be written. The tag goes
    // ahead of the content because the reader needs it to choose the class.
    s.WriteDouble(Created);
    s.WriteByte(Content->Tag);
    s.WriteDouble(Content->Time);
    Content->Serialize(s);
    s.WriteInteger(static_cast<int32_t>(Updates.size()));
    for (const auto& u : Updates)
        u->Serialize(s);
}

void TGridNetMsgEntry::Deserialize(TNetStream& s)
{
    // Everything is read into locals first, so an exception at any point leaves the entry's old
    // members as they were.
    TDateTime created = s.ReadDouble();
    uint8_t tag = s.ReadByte();
    std::unique_ptr<TGridMsg> msg = GridMsgCreate(tag);
    // Without a class the length of the content is unknown, so the rest of the entry cannot be
    // skipped and reading has to stop.
    if (!msg)
        throw EGridException(NetFormat("Unknown message tag (%d)", tag));
    msg->Time = s.ReadDouble();
    msg->Deserialize(s);
    std::vector<std::unique_ptr<TGridNetMsgEntryUpdate>> updates;
    int32_t n = s.ReadCount(18);
    for (int32_t i = 0; i < n; ++i) {
        auto u = std::make_unique<TGridNetMsgEntryUpdate>();
        u->Deserialize(s);
        updates.push_back(std::move(u));
    }
    // Reached only once the whole entry has been read; the moves replace the old content and
    // updates.
    Created = created;
    Content = std::move(msg);
    Updates = std::move(updates);
}

namespace {

// T needs a default constructor, which sets the tag. The result may be deleted through the base
// pointer because TGridMsg has a virtual destructor.
template <class T>
std::unique_ptr<TGridMsg> Make()
{
    return std::make_unique<T>();
}

}  // namespace

std::unique_ptr<TGridMsg> GridMsgCreate(uint8_t tag)
{
    // The cases cover the tags both node kinds send, 0 to 8. The numbers follow from the order of
    // TGridMsgTag, so a tag inserted in the middle renumbers the later ones in the stream.
    switch (tag) {
    case mtBroadcast: return Make<TGridMsgBroadcast>();
    case mtService: return Make<TGridMsgService>();
    case mtServiceClient: return Make<TGridMsgServiceClient>();
    case mtSession: return Make<TGridMsgSession>();
    case mtSessionQuery: return Make<TGridMsgSessionQuery>();
    case mtSessionReply: return Make<TGridMsgSessionReply>();
    case mtSessionUser: return Make<TGridMsgSessionUser>();
    case mtTransfer: return Make<TGridMsgTransfer>();
    case mtTransferProgress: return Make<TGridMsgTransferProgress>();
    default:
        // The server tags stand last in the enum, so one comparison splits the rest: 9 to 20 go to
        // the client's factory, 21 and above to the server's, including numbers beyond the last
        // tag. Deserialize relies on a null result for a tag without a class.
        if (tag >= mtServerState)
            return GridServerMsgCreate(tag);
        return GridClientMsgCreate(tag);
    }
}

}  // namespace vialtro

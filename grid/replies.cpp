#include "grid/replies.h"

namespace vialtro {

void WriteNetAddress(TNetStream& s, const TNetAddress& a)
{
    s.WriteLongInt(a.IP);
    s.WriteWord(a.Port);
}

TNetAddress ReadNetAddress(TNetStream& s)
{
    TNetAddress a;
    a.IP = s.ReadLongInt();
    a.Port = s.ReadWord();
    return a;
}

void WriteTransferDesc(TNetStream& s, const TGridNetTransferDesc& d)
{
    s.WriteBoolean(d.Active);
    s.WriteBoolean(d.Sending);
    s.WriteInteger(d.Count);
    s.WriteInt64(d.Total);
    s.WriteInteger(d.BlockSize);
}

TGridNetTransferDesc ReadTransferDesc(TNetStream& s)
{
    TGridNetTransferDesc d;
    d.Active = s.ReadBoolean();
    d.Sending = s.ReadBoolean();
    d.Count = s.ReadInteger();
    d.Total = s.ReadInt64();
    d.BlockSize = s.ReadInteger();
    return d;
}

void WriteStrings(TNetStream& s, const std::vector<std::string>& lines)
{
    s.WriteInteger(static_cast<int32_t>(lines.size()));
    for (const std::string& l : lines)
        s.WriteString(l);
}

void ReadStrings(TNetStream& s, std::vector<std::string>& lines)
{
    int32_t n = s.ReadCount(4);
    for (int32_t i = 0; i < n; ++i)
        lines.push_back(s.ReadString());
}

void TGridNetDatagramDesc::Serialize(TNetStream& s) const
{
    s.WriteReal(Time);
    s.WriteByte(static_cast<uint8_t>(Id));
    s.WriteBoolean(Incoming);
    WriteNetAddress(s, Address);
    s.WriteInteger(Size);
    s.WriteString(Text);
}

void TGridNetDatagramDesc::Deserialize(TNetStream& s)
{
    Time = s.ReadReal();
    uint8_t id = s.ReadByte();
    if (id > 3)
        throw EReadError("Stream read error");
    Id = static_cast<TGridNetDatagramId>(id);
    Incoming = s.ReadBoolean();
    Address = ReadNetAddress(s);
    Size = s.ReadInteger();
    Text = s.ReadString();
}

std::unique_ptr<TGridNetConnectionDesc> TGridNetConnectionDesc::Make(const TNetAddress& bound, const TNetAddress& peer,
                                                                     TDateTime est, TDateTime last, TDateTime now)
{
    auto d = std::make_unique<TGridNetConnectionDesc>();
    d->Bound = bound;
    d->Peer = peer;
    d->TimeEst = est;
    d->TimeLast = last;
    d->TimeIdle = now - last;
    d->TimeDuration = now - est;
    return d;
}

void TGridNetConnectionDesc::Serialize(TNetStream& s) const
{
    WriteNetAddress(s, Bound);
    WriteNetAddress(s, Peer);
    s.WriteReal(TimeEst);
    s.WriteReal(TimeIdle);
    s.WriteReal(TimeDuration);
    s.WriteReal(TimeLast);
    s.WriteInteger(BytesSent);
    s.WriteInteger(BytesReceived);
    WriteTransferDesc(s, Transfer);
}

void TGridNetConnectionDesc::Deserialize(TNetStream& s)
{
    Bound = ReadNetAddress(s);
    Peer = ReadNetAddress(s);
    TimeEst = s.ReadReal();
    TimeIdle = s.ReadReal();
    TimeDuration = s.ReadReal();
    TimeLast = s.ReadReal();
    BytesSent = s.ReadInteger();
    BytesReceived = s.ReadInteger();
    Transfer = ReadTransferDesc(s);
}

void TGridNetServiceDesc::Serialize(TNetStream& s) const
{
    s.WriteString(Name);
    s.WriteInteger(Protocol);
    s.WriteBoolean(Running);
    s.WriteWord(Port);
    WriteList(s, Datagrams);
    WriteList(s, Connections);
}

void TGridNetServiceDesc::Deserialize(TNetStream& s)
{
    Name = s.ReadString();
    Protocol = s.ReadInteger();
    Running = s.ReadBoolean();
    Port = s.ReadWord();
    ReadList(s, Datagrams, 23);
    ReadList(s, Connections, 70);
}

void TGridNetServiceDesc::CopyFrom(const TGridNetServiceDesc& o)
{
    Name = o.Name;
    Protocol = o.Protocol;
    Running = o.Running;
    Port = o.Port;
    CopyList(Datagrams, o.Datagrams);
    CopyList(Connections, o.Connections);
}

TGridNetDatagramDesc* TGridNetServiceDesc::GetDatagram(const TNetAddress& a) const
{
    for (const auto& d : Datagrams)
        if (d->Address == a)
            return d.get();
    return nullptr;
}

TGridNetConnectionDesc* TGridNetServiceDesc::GetConnection(const TNetAddress& a) const
{
    for (const auto& c : Connections)
        if (c->Peer == a)
            return c.get();
    return nullptr;
}

void TGridNetSessionQueryDesc::Serialize(TNetStream& s) const
{
    s.WriteReal(Time);
    WriteStrings(s, Strings);
}

void TGridNetSessionQueryDesc::Deserialize(TNetStream& s)
{
    Time = s.ReadReal();
    Strings.clear();
    ReadStrings(s, Strings);
}

void TGridNetSessionDesc::Serialize(TNetStream& s) const
{
    s.WriteInteger(Id);
    s.WriteBoolean(LoggedIn);
    s.WriteString(UserName);
    s.WriteBoolean(Remote);
    WriteNetAddress(s, Bound);
    WriteNetAddress(s, Peer);
    WriteList(s, Queries);
    s.WriteInteger(BytesSent);
    s.WriteInteger(BytesReceived);
}

void TGridNetSessionDesc::Deserialize(TNetStream& s)
{
    Id = s.ReadInteger();
    LoggedIn = s.ReadBoolean();
    UserName = s.ReadString();
    Remote = s.ReadBoolean();
    Bound = ReadNetAddress(s);
    Peer = ReadNetAddress(s);
    ReadList(s, Queries, 12);
    BytesSent = s.ReadInteger();
    BytesReceived = s.ReadInteger();
}

void TGridNetSessionDesc::CopyFrom(const TGridNetSessionDesc& o)
{
    Id = o.Id;
    LoggedIn = o.LoggedIn;
    UserName = o.UserName;
    Remote = o.Remote;
    Bound = o.Bound;
    Peer = o.Peer;
    CopyList(Queries, o.Queries);
    BytesSent = o.BytesSent;
    BytesReceived = o.BytesReceived;
}

const char* const GridNetErrorMessages[GridNetErrorCount] = {
    "Failed to decode query",
    "Failed to validate query",
    "Not implemented",
    "Not logged in",
    "Already logged in",
    "User is already logged in",
    "Bad username or password",
    "Priority must be a real number greater than zero",
    "Service is already running",
    "Service is not running",
    "Service unknown",
    "Service is connectionless",
    "Main service must be started first",
    "Broadcast service is still running",
    "Port out of range",
    "Item not found",
    "Incorrect parameter count",
    "Incorrect parameter type",
    "Task not found",
    "File not found",
    "Parameter out of range",
    "Server not found",
    "Command is privileged",
    "User not found",
    "User does not own any tasks",
    "Not in masquerading mode",
    "Can not masquerade as privileged user",
    "Image not found",
    "Filename is already in use",
    "Group not found",
    "Access denied",
    "Client not found",
    "Worker not found",
    "Server already started",
    "Server not running",
    "Worker already started",
};

TGridNetReplyFailure::TGridNetReplyFailure(int32_t code) : TGridNetReply(1), ErrorCode(code)
{
    if (code >= 0 && code < GridNetErrorCount)
        ErrorMessage = GridNetErrorMessages[code];
}

void TGridNetReplyFailure::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    s.WriteInteger(ErrorCode);
    s.WriteString(ErrorMessage);
    s.WriteInteger(ParseLineCol);
    s.WriteInteger(ParseLineIndex);
    s.WriteString(ParseErrorMessage);
}

void TGridNetReplyFailure::Deserialize(TNetStream& s)
{
    ErrorCode = s.ReadInteger();
    ErrorMessage = s.ReadString();
    ParseLineCol = s.ReadInteger();
    ParseLineIndex = s.ReadInteger();
    ParseErrorMessage = s.ReadString();
}

void TGridNetReplyConnections::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    WriteList(s, Connections);
}

void TGridNetReplyConnections::Deserialize(TNetStream& s) { ReadList(s, Connections, 70); }

void TGridNetReplyIdentity::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    s.WriteString(UserName);
    s.WriteString(MasqName);
}

void TGridNetReplyIdentity::Deserialize(TNetStream& s)
{
    UserName = s.ReadString();
    MasqName = s.ReadString();
}

void TGridNetReplyServices::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    WriteList(s, Services);
}

void TGridNetReplyServices::Deserialize(TNetStream& s) { ReadList(s, Services, 19); }

void TGridNetReplySessions::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    WriteList(s, Sessions);
}

void TGridNetReplySessions::Deserialize(TNetStream& s) { ReadList(s, Sessions, 34); }

void TGridNetReplyText::Serialize(TNetStream& s) const
{
    TGridNetReply::Serialize(s);
    WriteStrings(s, Strings);
}

void TGridNetReplyText::Deserialize(TNetStream& s) { ReadStrings(s, Strings); }

std::unique_ptr<TGridNetReply> TGridNetReply::Read(TNetStream& s)
{
    Class cls = DeserializeClass(s);
    if (!cls)
        return nullptr;
    std::unique_ptr<TGridNetReply> r = cls();
    r->Deserialize(s);
    return r;
}

}  // namespace vialtro

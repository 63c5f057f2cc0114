#pragma once
// The replies of command sessions and the descriptors they carry: a tag byte
// naming the reply's class, then the class's fields in TNetStream encodings.
#include "core/date_time.h"
#include "grid/net.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TGridNetSerializable {
public:
    virtual ~TGridNetSerializable() = default;
    virtual void Serialize(TNetStream& s) const = 0;
    virtual void Deserialize(TNetStream& s) = 0;
};

class TGridNetReply : public TGridNetSerializable {
public:
    explicit TGridNetReply(int32_t tag) : Tag(tag) {}
    void Serialize(TNetStream& s) const override { s.WriteByte(static_cast<uint8_t>(Tag)); }
    void Deserialize(TNetStream&) override {}
    virtual std::string ToText() const { return "#" + std::to_string(Tag); }

    // The class of the reply whose tag the next byte is; none for another byte.
    using Class = std::unique_ptr<TGridNetReply> (*)();
    static Class DeserializeClass(TNetStream& s);
    // The whole reply; none for an unknown tag.
    static std::unique_ptr<TGridNetReply> Read(TNetStream& s);

    const int32_t Tag;
};
using TGridNetReplyClass = TGridNetReply::Class;

void WriteNetAddress(TNetStream& s, const TNetAddress& a);
TNetAddress ReadNetAddress(TNetStream& s);
// A list of strings: the count, then each string; reading appends.
void WriteStrings(TNetStream& s, const std::vector<std::string>& lines);
void ReadStrings(TNetStream& s, std::vector<std::string>& lines);

// A list of descriptors: the count, then each element.
template <class T>
void WriteList(TNetStream& s, const std::vector<std::unique_ptr<T>>& list)
{
    s.WriteInteger(static_cast<int32_t>(list.size()));
    for (const auto& e : list)
        e->Serialize(s);
}
template <class T>
void ReadList(TNetStream& s, std::vector<std::unique_ptr<T>>& list, int32_t minBytesEach)
{
    list.clear();
    int32_t n = s.ReadCount(minBytesEach);
    for (int32_t i = 0; i < n; ++i) {
        auto e = std::make_unique<T>();
        e->Deserialize(s);
        list.push_back(std::move(e));
    }
}
template <class T>
void CopyList(std::vector<std::unique_ptr<T>>& to, const std::vector<std::unique_ptr<T>>& from)
{
    to.clear();
    for (const auto& e : from) {
        auto c = std::make_unique<T>();
        c->CopyFrom(*e);
        to.push_back(std::move(c));
    }
}

struct TGridNetTransferDesc {
    bool Active = false, Sending = false;
    int32_t Count = 0;
    int64_t Total = 0;
    int32_t BlockSize = 0;
};
void WriteTransferDesc(TNetStream& s, const TGridNetTransferDesc& d);
TGridNetTransferDesc ReadTransferDesc(TNetStream& s);

enum class TGridNetDatagramId : uint8_t { diServerOnline, diServerOffline, diServerQuery, diServerReply };

class TGridNetDatagramDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetDatagramDesc& o) { *this = o; }

    TDateTime Time = 0;
    TGridNetDatagramId Id = TGridNetDatagramId::diServerOnline;
    bool Incoming = false;
    TNetAddress Address;
    int32_t Size = 0;
    std::string Text;
};

class TGridNetConnectionDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetConnectionDesc& o) { *this = o; }
    // One of a live connection, its idle time and duration measured to now.
    static std::unique_ptr<TGridNetConnectionDesc> Make(const TNetAddress& bound, const TNetAddress& peer,
                                                        TDateTime est, TDateTime last, TDateTime now);

    TNetAddress Bound, Peer;
    TDateTime TimeEst = 0;
    double TimeIdle = 0, TimeDuration = 0;
    TDateTime TimeLast = -1;
    int32_t BytesSent = 0, BytesReceived = 0;
    TGridNetTransferDesc Transfer;
};

class TGridNetServiceDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetServiceDesc& o);
    TGridNetDatagramDesc* GetDatagram(const TNetAddress& a) const;
    TGridNetConnectionDesc* GetConnection(const TNetAddress& a) const;

    std::string Name;
    int32_t Protocol = 0;
    bool Running = false;
    uint16_t Port = 0;
    std::vector<std::unique_ptr<TGridNetDatagramDesc>> Datagrams;
    std::vector<std::unique_ptr<TGridNetConnectionDesc>> Connections;
};

class TGridNetSessionQueryDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetSessionQueryDesc& o) { *this = o; }

    TDateTime Time = 0;
    std::vector<std::string> Strings;
};

class TGridNetSessionDesc : public TGridNetSerializable {
public:
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    void CopyFrom(const TGridNetSessionDesc& o);

    int32_t Id = 0;
    bool LoggedIn = false;
    std::string UserName;
    bool Remote = false;
    TNetAddress Bound, Peer;
    std::vector<std::unique_ptr<TGridNetSessionQueryDesc>> Queries;
    int32_t BytesSent = 0, BytesReceived = 0;
};

// The texts of failure replies, indexed by their code.
inline constexpr int32_t GridNetErrorCount = 36;
extern const char* const GridNetErrorMessages[GridNetErrorCount];

class TGridNetReplySuccess : public TGridNetReply {
public:
    TGridNetReplySuccess() : TGridNetReply(0) {}
    std::string ToText() const override { return "Success"; }
};

class TGridNetReplyFailure : public TGridNetReply {
public:
    TGridNetReplyFailure() : TGridNetReply(1) {}
    // A failure with the table's text for the code.
    explicit TGridNetReplyFailure(int32_t code);
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Failure"; }

    int32_t ErrorCode = 0;
    std::string ErrorMessage;
    int32_t ParseLineCol = 0, ParseLineIndex = 0;
    std::string ParseErrorMessage;
};

class TGridNetReplyConnections : public TGridNetReply {
public:
    TGridNetReplyConnections() : TGridNetReply(2) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Connections"; }
    std::vector<std::unique_ptr<TGridNetConnectionDesc>> Connections;
};

class TGridNetReplyIdentity : public TGridNetReply {
public:
    TGridNetReplyIdentity() : TGridNetReply(3) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Identity"; }
    std::string UserName, MasqName;

protected:
    explicit TGridNetReplyIdentity(int32_t tag) : TGridNetReply(tag) {}
};

class TGridNetReplyIdentityState : public TGridNetReplyIdentity {
public:
    TGridNetReplyIdentityState() : TGridNetReplyIdentity(4) {}
    std::string ToText() const override { return "IdentityState"; }
};

class TGridNetReplyServices : public TGridNetReply {
public:
    TGridNetReplyServices() : TGridNetReply(5) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Services"; }
    std::vector<std::unique_ptr<TGridNetServiceDesc>> Services;
};

class TGridNetReplySessions : public TGridNetReply {
public:
    TGridNetReplySessions() : TGridNetReply(6) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Sessions"; }
    std::vector<std::unique_ptr<TGridNetSessionDesc>> Sessions;
};

class TGridNetReplyText : public TGridNetReply {
public:
    TGridNetReplyText() : TGridNetReply(7) {}
    void Serialize(TNetStream& s) const override;
    void Deserialize(TNetStream& s) override;
    std::string ToText() const override { return "Text"; }
    std::vector<std::string> Strings;
};

}  // namespace vialtro

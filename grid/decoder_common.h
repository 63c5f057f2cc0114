#pragma once
// What the decoders of both node kinds do alike: the decoder base, the log
// line list, and the model changes and log lines of the messages that client
// and server nodes both send (discovery datagrams, services, sessions and
// block transfers).
#include "grid/visualiser.h"

#include <deque>

namespace vialtro {

class TGridNetMsgDecoder {
public:
    virtual ~TGridNetMsgDecoder() = default;
    virtual void DecodeMessage(const TGridMsg& msg) = 0;
};

struct TGridNetMsgDecoderLogEntry {
    double Time = 0;
    std::string Text;
};

// The last lines of an event log: the oldest goes when a new one would
// make more than GridLogMaxEntries.
inline constexpr size_t GridLogMaxEntries = 16;
void GridLogAdd(std::deque<TGridNetMsgDecoderLogEntry>& entries, TDateTime time, const std::string& text);

// The text of a discovery datagram's kind.
const char* GridDatagramName(TGridNetDatagramId id);

// Applies a shared message to the services and sessions of a node's model at
// the message's time. Messages naming a service or session the model does not
// hold change nothing; "Connection not found" is raised for a connection
// that should be there.
namespace gridmodel {

inline constexpr size_t MaxDatagrams = 16;

template <class T>
void EraseById(std::vector<std::unique_ptr<T>>& list, int32_t id)
{
    size_t i = static_cast<size_t>(IndexOfId(list, id));
    if (i < list.size())
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
}

TGridNetConnectionDesc* ConnectionByPeer(TGridNetServiceDesc* service, const TNetAddress& peer);
// Appends to the broadcast service's history, which keeps the last 16.
void AddDatagram(TGridMsgModel& model, TDateTime time, TGridNetDatagramId id, bool incoming,
                 const TNetAddress& address, int32_t size, const std::string& text);

void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgBroadcast& m);
void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgService& m);
void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgServiceClient& m);
void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgSession& m);
void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgSessionQuery& m);
void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgSessionReply& m);
void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgSessionUser& m);
void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgTransfer& m);
void Apply(TGridMsgModel& model, TDateTime time, const TGridMsgTransferProgress& m);

}  // namespace gridmodel

// The log lines of the shared messages.
namespace gridlog {

std::string Line(const TGridMsgBroadcast& m);
std::string Line(const TGridMsgService& m);
std::string Line(const TGridMsgServiceClient& m);
std::string Line(const TGridMsgSession& m);
std::string Line(const TGridMsgSessionQuery& m);
std::string Line(const TGridMsgSessionReply& m);
std::string Line(const TGridMsgSessionUser& m);
std::string Line(const TGridMsgTransfer& m);
std::string Line(const TGridMsgTransferProgress& m);

}  // namespace gridlog

}  // namespace vialtro

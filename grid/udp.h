#pragma once
// The datagram socket of discovery: broadcast and reuse-address options, a
// reading loop on a thread of its own, whole datagrams as memory streams.
#include "grid/net.h"

namespace vialtro {

inline constexpr int32_t NetMaxDatagram = 1024;

class TNetUDPBase;
using TNetUDPBaseEvent = std::function<void(TNetUDPBase*)>;

class TNetUDPConnection {
public:
    explicit TNetUDPConnection(TNetUDPBase* parent) : Parent(parent) {}
    int32_t Send(int32_t ip, uint16_t port, const void* buffer, int32_t count);
    int32_t Send(int32_t ip, uint16_t port, TMemoryStream& stream);
    // The byte count; -1 when the wait was interrupted by Stop. A datagram
    // longer than `count` raises ENetException WSAEMSGSIZE.
    int32_t Receive(int32_t& ip, uint16_t& port, void* buffer, int32_t count);
    int32_t Receive(int32_t& ip, uint16_t& port, TMemoryStream& stream);

    TNetUDPBase* Parent;
    std::vector<uint8_t> Scratch;
};

class TNetUDPBase {
public:
    TNetUDPBase();
    ~TNetUDPBase();
    TNetUDPBase(const TNetUDPBase&) = delete;
    TNetUDPBase& operator=(const TNetUDPBase&) = delete;

    void SetBroadcastEnabled(bool on);
    void SetReuseAddress(bool on);
    bool BroadcastEnabled() const { return FBroadcast; }
    bool ReuseAddress() const { return FReuse; }
    void Bind();
    void Start(TThreadLog* log = nullptr);
    void Stop();
    void LogMessage(const std::string& text);
    TThreadLog* GetLog() const { return Log; }

    bool Threaded = false;
    // A reader of broadcasts: bound to an address of a network (neither
    // loopback nor any), it binds to any address on that address's
    // interface instead, since a socket bound to the address itself never
    // receives a broadcast. Loopback stays bound to its address.
    bool HearsBroadcasts = false;
    NetSocket Sock;
    TNetUDPConnection Connection;
    TNetUDPBaseEvent OnExecute;
    TNetAddress Local, Bound;
    void* Data = nullptr;

private:
    void ApplyOptions();
    bool FBroadcast = false;
    bool FReuse = false;
    TNetThread* Thread = nullptr;
    TThreadLog* Log = nullptr;
};

}  // namespace vialtro

#pragma once
// A node's visualiser service: it keeps the node's model up to date from
// every message, wraps each message in a reference-counted entry and hands
// it to the visualiser windows of this process and, over its TCP service, to
// remote visualisers. A visualiser that attaches gets the whole model first.
#include "grid/common.h"
#include "grid/decoder_common.h"

#include <condition_variable>
#include <deque>

namespace vialtro {

// What a visualiser window registers: Deliver runs on the sender's thread
// with one reference on the entry, which the window releases when done (the
// UI layer queues it to its own thread).
class TGridNetMsgListener {
public:
    virtual ~TGridNetMsgListener() = default;
    virtual void Deliver(TGridNetMsgEntry* entry) = 0;
};

// The handshake signatures of the two node kinds; the version both speak.
const char* GridVisualiserSignature(int32_t protocol);
inline constexpr int32_t GridVisualiserVersion = 1;

// One attached visualiser. A remote one is written by its connection's own
// thread from a bounded queue, so a visualiser that stops reading holds up
// only itself: when its queue is full it is dropped.
struct TGridNetMsgSenderClient {
    bool Remote = false;
    TGridNetMsgListener* Handle = nullptr;
    TNetTCPServerClient* TCPOut = nullptr;
    TNetAddress Bound, Peer;
    TDateTime TimeEst = 0, TimeLast = 0;
    int32_t BytesSent = 0;

    std::mutex QueueLock;
    std::condition_variable QueueChanged;
    std::deque<std::shared_ptr<TNetStream>> Queue;
    bool Closing = false, Overflowed = false;
};

class TGridNetMsgSender : public TGridMsgSender {
public:
    // 0 for a client node, 1 for a server node.
    explicit TGridNetMsgSender(int32_t protocol);
    ~TGridNetMsgSender() override;

    void SetLog(TThreadLog* log);
    void LogMessage(const std::string& text);

    // Registers a window and sends it the whole current model first.
    void AddHandle(TGridNetMsgListener* listener);
    // Raises EGridException "Handle not found" for a window not registered.
    void RemoveHandle(TGridNetMsgListener* listener);
    // Stamps, decodes into the node's model and delivers the message. A
    // message the model cannot take is logged and still delivered.
    void SendMessage(std::unique_ptr<TGridMsg> msg) override;

    // The TCP visualiser service on BindAddress, from port upward; Stop
    // disconnects every remote visualiser and waits until they are gone.
    void ServiceRemoteStart(uint16_t port);
    void ServiceRemoteStop();
    uint16_t RemotePort() const { return FRemotePort; }
    int32_t RemoteCount() const;
    // One descriptor per remote visualiser, its times measured to now.
    void GetConnections(std::vector<std::unique_ptr<TGridNetConnectionDesc>>& out) const;

    const int32_t Protocol;
    bool ServiceRemote = false;
    int32_t BindAddress = NetLoopbackIP;
    // Entries waiting for one remote visualiser before it is dropped.
    size_t RemoteQueueLimit = 1024;
    // How long a remote visualiser may take to hand over its handshake, or
    // to take one entry.
    int RemoteTimeoutMs = GridMessageTimeoutMs;
    int32_t BytesSent = 0;

protected:
    // The derived class stops the service in its destructor, while its
    // decoder still exists.
    void Close();
    void AddServices(std::vector<std::unique_ptr<TGridNetServiceDesc>>& services) const;
    virtual void DecodeOwn(const TGridMsg& msg) = 0;
    // A state message holding a copy of the node's model.
    virtual std::unique_ptr<TGridMsg> MakeStateMessage() const = 0;

private:
    void SendStateMessage(TGridNetMsgSenderClient& client);
    // Counts a remote visualiser's share of an entry and notes it as an update.
    void AddShare(TGridNetMsgSenderClient& client, TGridNetMsgEntry& entry, int32_t share);
    std::shared_ptr<TNetStream> SerializeEntry(TGridNetMsgEntry& entry);
    void Enqueue(TGridNetMsgSenderClient& client, std::shared_ptr<TNetStream> stream);
    bool PerformHandshake(TNetTCPServerClient& conn);
    void TCPServerClientConnect(TNetTCPBase* sender);
    void TCPServerClientExecute(TNetTCPBase* sender);
    void TCPServerClientDisconnect(TNetTCPBase* sender);

    std::vector<std::unique_ptr<TGridNetMsgSenderClient>> FClients;
    TNetTCPServer* FTCPServer = nullptr;
    uint16_t FRemotePort = 0;
    TThreadLog* FLog = nullptr;
    std::condition_variable_any FClientsChanged;
};

}  // namespace vialtro

#pragma once
// The grid's TCP transport: addresses, the three network exceptions, the
// typed little-endian encodings of message bodies (TNetStream) and of a
// connection (TNetTCPConnection), the three socket roles (outgoing client,
// listener with its accept loop, accepted connection) and the block transfer
// of large streams.
#include "core/error.h"
#include "core/memory_stream.h"
#include "grid/thread_log.h"
#include "platform/net_socket.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace vialtro {

struct TNetAddress {
    int32_t IP = 0;
    uint16_t Port = 0;
    bool operator==(const TNetAddress&) const = default;
};

inline constexpr int32_t NetBroadcastIP = -1;          // 255.255.255.255
inline constexpr int32_t NetLoopbackIP = 0x7F000001;   // 127.0.0.1
// The most bytes one stream, string or list may announce on a connection.
inline constexpr int64_t GridMaxStreamDefault = 512ll * 1024 * 1024;
// Once a message has begun, the most its rest may take to arrive.
inline constexpr int GridMessageTimeoutMs = 30000;

class ENetException : public EVialtroError {
public:
    ENetException(const std::string& message, int32_t code, std::string name)
        : EVialtroError(message), Code(code), Name(std::move(name)) {}
    int32_t Code;
    std::string Name;
};
class ENetShutdown : public ENetException {
public:
    explicit ENetShutdown(const std::string& message) : ENetException(message, 10058, "WSAESHUTDOWN") {}
};
class ENetDisconnected : public ENetException {
public:
    explicit ENetDisconnected(const std::string& message) : ENetException(message, 10101, "WSAEDISCON") {}
};

// The Winsock constant's name of a code, "Unknown" for any other.
std::string NetErrorName(int32_t code);
// The English words of a code (the grid's windows speak English), the
// same on every machine: the system's texts of the C locale, never those of
// the machine's language.
std::string NetErrorReason(int32_t code);
[[noreturn]] void RaiseNetError(int32_t code);
// The Winsock code of a negative errno from the socket class.
int32_t NetErrorFromErrno(int negErrno);
[[noreturn]] void RaiseNetErrno(int negErrno);
// Opens the socket when it is not, binds it to `local` and returns the
// address actually bound; failures raise ENetException.
TNetAddress BindNetSocket(NetSocket& socket, NetSocket::Kind kind, const TNetAddress& local);

void NetStartup();
void NetCleanup();

inline int32_t MakeIP(int a, int b, int c, int d)
{
    return static_cast<int32_t>((uint32_t(a & 255) << 24) | (uint32_t(b & 255) << 16) |
                                (uint32_t(c & 255) << 8) | uint32_t(d & 255));
}
std::string IPToStr(int32_t ip);
int32_t StrToIP(const std::string& text);
inline TNetAddress MakeNetAddress(int32_t ip, uint16_t port) { return {ip, port}; }
inline uint64_t NetAddressKey(const TNetAddress& a)
{
    return uint64_t(uint32_t(a.IP)) | (uint64_t(a.Port) << 32);
}
std::string NetAddressToStr(const TNetAddress& a);
std::string LocalComputerName();
int32_t LocalIP();

// A message body: typed values without tags, strings as a 32-bit count of
// UTF-16 units and the units, nested streams as a 32-bit byte count and the
// bytes. A read past the end raises EReadError; a count larger than the bytes
// that remain raises it before anything is allocated.
class TNetStream : public TMemoryStream {
public:
    bool ReadBoolean();
    uint8_t ReadByte();
    uint16_t ReadWord();
    uint32_t ReadLongWord();
    uint32_t ReadCardinal() { return ReadLongWord(); }
    int8_t ReadShortInt();
    int16_t ReadSmallInt();
    int32_t ReadLongInt();
    int64_t ReadInt64();
    int32_t ReadInteger() { return ReadLongInt(); }
    float ReadSingle();
    double ReadDouble();
    double ReadReal() { return ReadDouble(); }
    std::string ReadString();  // UTF-8
    TNetStream* ReadStream();  // a new stream at position 0, owned by the caller

    void WriteBoolean(bool v);
    void WriteByte(uint8_t v);
    void WriteWord(uint16_t v);
    void WriteLongWord(uint32_t v);
    void WriteCardinal(uint32_t v) { WriteLongWord(v); }
    void WriteShortInt(int8_t v);
    void WriteSmallInt(int16_t v);
    void WriteLongInt(int32_t v);
    void WriteInt64(int64_t v);
    void WriteInteger(int32_t v) { WriteLongInt(v); }
    void WriteSingle(float v);
    void WriteDouble(double v);
    void WriteReal(double v) { WriteDouble(v); }
    void WriteString(const std::string& v);
    void WriteStream(TMemoryStream& v);

    int64_t Remaining() { return Size() - Position(); }
    // A list count: raises EReadError when even `minBytesEach` bytes per
    // element cannot remain.
    int32_t ReadCount(int32_t minBytesEach);
};

enum class TNetTCPBaseState { bsConnected, bsShutdown, bsDisconnected };

class TNetTCPBase;
class TNetTCPServer;

class TNetTCPConnection {
public:
    explicit TNetTCPConnection(TNetTCPBase* parent) : Parent(parent) {}

    void Send(const void* buffer, size_t count);
    void Receive(void* buffer, size_t count);

    void SendBoolean(bool v);
    void SendByte(uint8_t v);
    void SendWord(uint16_t v);
    void SendLongWord(uint32_t v);
    void SendCardinal(uint32_t v);
    void SendShortInt(int8_t v);
    void SendSmallInt(int16_t v);
    void SendLongInt(int32_t v);
    void SendInt64(int64_t v);
    void SendInteger(int32_t v);
    void SendSingle(float v);
    void SendDouble(double v);
    void SendReal(double v);
    void SendString(const std::string& v);
    void SendStream(TMemoryStream& v);

    bool ReceiveBoolean();
    uint8_t ReceiveByte();
    uint16_t ReceiveWord();
    uint32_t ReceiveLongWord();
    uint32_t ReceiveCardinal();
    int8_t ReceiveShortInt();
    int16_t ReceiveSmallInt();
    int32_t ReceiveLongInt();
    int64_t ReceiveInt64();
    int32_t ReceiveInteger();
    float ReceiveSingle();
    double ReceiveDouble();
    double ReceiveReal();
    std::string ReceiveString();
    void ReceiveStream(TMemoryStream& target);
    void ReceiveLinger();

    void LogMessage(const std::string& text);

    TNetTCPBase* Parent;
    std::vector<uint8_t> Scratch;

private:
    template <class T> void SendValue(T v);
    template <class T> T ReceiveValue();
};

using TNetTCPBaseEvent = std::function<void(TNetTCPBase*)>;

class TNetTCPBase {
public:
    TNetTCPBase();
    virtual ~TNetTCPBase();
    TNetTCPBase(const TNetTCPBase&) = delete;
    TNetTCPBase& operator=(const TNetTCPBase&) = delete;

    void Bind();
    void LogMessage(const std::string& text);
    void SetLog(TThreadLog* log);
    TThreadLog* GetLog() const { return Log; }
    int Socket() const { return Sock.Handle(); }
    TNetTCPBaseState GetState() const { return State.load(); }

    std::atomic<TNetTCPBaseState> State{TNetTCPBaseState::bsDisconnected};
    int32_t Channels = 0;
    bool Threaded = false;
    TNetThread* Thread = nullptr;
    NetSocket Sock;
    TNetTCPBaseEvent OnConnect, OnDisconnect, OnExecute;
    TNetAddress Local, Bound, Peer;
    void* Data = nullptr;
    bool RejectConnection = false;
    // How long one receive or send may wait; -1 without limit.
    int TimeoutMs = -1;
    // The most bytes a received stream or string may announce.
    int64_t MaxStream = GridMaxStreamDefault;

    virtual void DoShutdownSocket();
    virtual void DoLinger();
    virtual void DoConnect();
    virtual void DoShutdown(int32_t channels);
    virtual void DoDisconnect();
    virtual void DoAbort();
    virtual void DoExecute();

protected:
    void CloseSocket();
    TThreadLog* Log = nullptr;
};

// An outgoing or accepted connection: typed I/O, shutdown and disconnect.
class TNetTCPConnected : public TNetTCPBase {
public:
    TNetTCPConnected() : Connection(this) {}
    void Shutdown(int32_t channels) { DoShutdown(channels); }
    void Disconnect(int32_t channels);
    void DoShutdownSocket() override;
    void DoLinger() override { Connection.ReceiveLinger(); }

    TNetTCPConnection Connection;
};

class TNetTCPClient : public TNetTCPConnected {
public:
    void Connect(TThreadLog* log = nullptr);
};

class TNetTCPServerClient : public TNetTCPConnected {
public:
    explicit TNetTCPServerClient(TNetTCPServer* parent) : Parent(parent) {}
    // True when the connection went on to its own thread: from then on that
    // thread removes it, and the caller must not touch it again.
    bool Start(TThreadLog* log);
    void DoConnect() override { ConnectStep(); }

private:
    bool ConnectStep();

    TNetTCPServer* Parent;
};

// A listener. Its owner ends it with Stop and lets it go with Free; the object
// lives on until the last accepted connection has been removed.
class TNetTCPServer : public TNetTCPBase {
public:
    TNetTCPServer();
    ~TNetTCPServer() override;
    void Start(TThreadLog* log = nullptr);
    void Stop();
    void Free();

    bool ClientsThreaded = false;
    int32_t BackLog = 0;
    // The timeout and stream limit handed to each accepted connection.
    int ClientTimeoutMs = GridMessageTimeoutMs;
    TNetTCPBaseEvent OnClientConnect, OnClientDisconnect, OnClientExecute, OnClientListChanged;

    int32_t ClientCount() const;
    std::vector<TNetTCPServerClient*> ClientsSnapshot() const;

    void DoExecute() override;  // the accept loop
    void DoConnect() override;
    void DoDisconnect() override;
    void DoAbort() override { DoDisconnect(); }
    // Removes and destroys an ended connection.
    void RemoveClient(TNetTCPServerClient* client);

private:
    void AcceptOne(int fd, uint32_t ip, uint16_t port);
    mutable std::mutex FClientsLock;
    std::vector<TNetTCPServerClient*> FClients;
    int32_t FRemoving = 0;
    bool FOwnerGone = false;
    std::thread FAcceptThread;
};

enum class TNetTCPTransferState { tsNone, tsHandshaking, tsInProgress, tsCancelled, tsCancelledByPeer, tsCompleted };

class TNetTCPTransfer {
public:
    void Send(TMemoryStream& stream);
    void Receive(TMemoryStream& stream);
    void Cancel() { SetState(TNetTCPTransferState::tsCancelled); }
    TNetTCPTransferState GetState() const;
    void SetState(TNetTCPTransferState state);

    bool Sending = false;
    TNetTCPConnection* Connection = nullptr;
    int32_t ReqBlockSize = 65536;
    std::function<void(TNetTCPTransfer*, TNetTCPTransferState, bool)> OnStateChange;
    std::function<void(TNetTCPTransfer*, int64_t, int32_t)> OnStart;
    std::function<void(TNetTCPTransfer*, int32_t, int64_t, int32_t)> OnProgress;
    std::function<void(TNetTCPTransfer*, int32_t, int64_t)> OnFinish;

private:
    bool Handshake(int64_t& size, int32_t& block);
    mutable std::recursive_mutex Critical;
    TNetTCPTransferState State = TNetTCPTransferState::tsNone;
};

}  // namespace vialtro

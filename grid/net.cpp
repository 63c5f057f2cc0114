#include "grid/net.h"

#include "core/codepage.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <netdb.h>
#include <thread>
#include <unistd.h>

namespace vialtro {

namespace {

struct ErrorName {
    int32_t Code;
    const char* Name;
    int Errno;  // the nearest POSIX error, for the system's text
};

constexpr ErrorName ErrorNames[] = {
    {10004, "WSAEINTR", EINTR},
    {10009, "WSAEBADF", EBADF},
    {10013, "WSAEACCES", EACCES},
    {10014, "WSAEFAULT", EFAULT},
    {10022, "WSAEINVAL", EINVAL},
    {10024, "WSAEMFILE", EMFILE},
    {10035, "WSAEWOULDBLOCK", EWOULDBLOCK},
    {10036, "WSAEINPROGRESS", EINPROGRESS},
    {10037, "WSAEALREADY", EALREADY},
    {10038, "WSAENOTSOCK", ENOTSOCK},
    {10039, "WSAEDESTADDRREQ", EDESTADDRREQ},
    {10040, "WSAEMSGSIZE", EMSGSIZE},
    {10041, "WSAEPROTOTYPE", EPROTOTYPE},
    {10042, "WSAENOPROTOOPT", ENOPROTOOPT},
    {10043, "WSAEPROTONOSUPPORT", EPROTONOSUPPORT},
    {10044, "WSAESOCKTNOSUPPORT", ESOCKTNOSUPPORT},
    {10045, "WSAEOPNOTSUPP", EOPNOTSUPP},
    {10046, "WSAEPFNOSUPPORT", EPFNOSUPPORT},
    {10047, "WSAEAFNOSUPPORT", EAFNOSUPPORT},
    {10048, "WSAEADDRINUSE", EADDRINUSE},
    {10049, "WSAEADDRNOTAVAIL", EADDRNOTAVAIL},
    {10050, "WSAENETDOWN", ENETDOWN},
    {10051, "WSAENETUNREACH", ENETUNREACH},
    {10052, "WSAENETRESET", ENETRESET},
    {10053, "WSAECONNABORTED", ECONNABORTED},
    {10054, "WSAECONNRESET", ECONNRESET},
    {10055, "WSAENOBUFS", ENOBUFS},
    {10056, "WSAEISCONN", EISCONN},
    {10057, "WSAENOTCONN", ENOTCONN},
    {10058, "WSAESHUTDOWN", ESHUTDOWN},
    {10059, "WSAETOOMANYREFS", ETOOMANYREFS},
    {10060, "WSAETIMEDOUT", ETIMEDOUT},
    {10061, "WSAECONNREFUSED", ECONNREFUSED},
    {10062, "WSAELOOP", ELOOP},
    {10063, "WSAENAMETOOLONG", ENAMETOOLONG},
    {10064, "WSAEHOSTDOWN", EHOSTDOWN},
    {10065, "WSAEHOSTUNREACH", EHOSTUNREACH},
    {10066, "WSAENOTEMPTY", ENOTEMPTY},
    {10067, "WSAEPROCLIM", EAGAIN},
    {10068, "WSAEUSERS", EUSERS},
    {10069, "WSAEDQUOT", EDQUOT},
    {10070, "WSAESTALE", ESTALE},
    {10071, "WSAEREMOTE", EREMOTE},
    {10091, "WSASYSNOTREADY", 0},
    {10092, "WSAVERNOTSUPPORTED", 0},
    {10093, "WSANOTINITIALISED", 0},
    {10101, "WSAEDISCON", 0},
    {11001, "WSAHOST_NOT_FOUND", 0},
    {11002, "WSATRY_AGAIN", 0},
    {11003, "WSANO_RECOVERY", 0},
    {11004, "WSANO_DATA", 0},
};

const ErrorName* FindError(int32_t code)
{
    for (const ErrorName& e : ErrorNames)
        if (e.Code == code)
            return &e;
    return nullptr;
}

}  // namespace

std::string NetErrorName(int32_t code)
{
    const ErrorName* e = FindError(code);
    return e ? e->Name : "Unknown";
}

std::string NetErrorReason(int32_t code)
{
    const ErrorName* e = FindError(code);
    // A code made of an errno value the table does not name (10000 + errno).
    const int err = e ? e->Errno : code > 10000 && code < 11000 ? code - 10000 : 0;
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (err && english)
        return ::strerror_l(err, english);
    if (code == 10101)
        return "Graceful shutdown in progress";
    if (code >= 11001 && code <= 11004)
        return "Host name lookup failed";
    return NetFormat("Socket error %d", code);
}

void RaiseNetError(int32_t code)
{
    const std::string name = NetErrorName(code);
    throw ENetException("(" + name + ") " + NetErrorReason(code), code, name);
}

int32_t NetErrorFromErrno(int negErrno)
{
    int err = -negErrno;
    switch (err) {
    case EADDRINUSE: return 10048;
    case ECONNREFUSED: return 10061;
    case ETIMEDOUT: return 10060;
    case EHOSTUNREACH: return 10065;
    case ECONNRESET: return 10053;
    case EPIPE: return 10053;
    case EINTR: return 10004;
    default: break;
    }
    for (const ErrorName& e : ErrorNames)
        if (e.Errno == err && e.Code != 10067)
            return e.Code;
    return 10000 + err;
}

void RaiseNetErrno(int negErrno) { RaiseNetError(NetErrorFromErrno(negErrno)); }

TNetAddress BindNetSocket(NetSocket& socket, NetSocket::Kind kind, const TNetAddress& local)
{
    int r = socket.IsOpen() ? 0 : socket.Open(kind);
    if (r == 0)
        r = socket.Bind(static_cast<uint32_t>(local.IP), local.Port);
    uint32_t ip = 0;
    uint16_t port = 0;
    if (r == 0)
        r = socket.LocalAddress(ip, port);
    if (r < 0)
        RaiseNetErrno(r);
    return {static_cast<int32_t>(ip), port};
}

void NetStartup() {}
void NetCleanup() {}

std::string IPToStr(int32_t ip)
{
    uint32_t u = static_cast<uint32_t>(ip);
    return NetFormat("%u.%u.%u.%u", u >> 24, (u >> 16) & 255, (u >> 8) & 255, u & 255);
}

int32_t StrToIP(const std::string& text)
{
    size_t pos = 0;
    int octets[4] = {0, 0, 0, 0};
    for (int& octet : octets) {
        int64_t value = 0;
        bool digits = false;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            if (value > 255)
                throw EVialtroError("Not a valid IP");
            digits = true;
            ++pos;
        }
        (void)digits;
        octet = static_cast<int>(value);
        if (pos < text.size())
            ++pos;  // the one separator
    }
    return MakeIP(octets[0], octets[1], octets[2], octets[3]);
}

std::string NetAddressToStr(const TNetAddress& a) { return IPToStr(a.IP) + ":" + std::to_string(a.Port); }

std::string LocalComputerName()
{
    char buffer[16];
    return NetHostName(buffer);
}

int32_t LocalIP()
{
    std::string name = LocalComputerName();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* res = nullptr;
    if (getaddrinfo(name.c_str(), nullptr, &hints, &res) != 0 || !res)
        return 0;
    int32_t ip = static_cast<int32_t>(ntohl(reinterpret_cast<sockaddr_in*>(res->ai_addr)->sin_addr.s_addr));
    freeaddrinfo(res);
    return ip;
}

// --- TNetStream --------------------------------------------------------------

namespace {

template <class T>
T ReadRaw(TNetStream& s)
{
    T v;
    s.ReadBuffer(&v, sizeof v);
    return v;
}

template <class T>
void WriteRaw(TNetStream& s, T v)
{
    s.WriteBuffer(&v, sizeof v);
}

}  // namespace

bool TNetStream::ReadBoolean() { return ReadRaw<uint8_t>(*this) != 0; }
uint8_t TNetStream::ReadByte() { return ReadRaw<uint8_t>(*this); }
uint16_t TNetStream::ReadWord() { return ReadRaw<uint16_t>(*this); }
uint32_t TNetStream::ReadLongWord() { return ReadRaw<uint32_t>(*this); }
int8_t TNetStream::ReadShortInt() { return ReadRaw<int8_t>(*this); }
int16_t TNetStream::ReadSmallInt() { return ReadRaw<int16_t>(*this); }
int32_t TNetStream::ReadLongInt() { return ReadRaw<int32_t>(*this); }
int64_t TNetStream::ReadInt64() { return ReadRaw<int64_t>(*this); }
float TNetStream::ReadSingle() { return ReadRaw<float>(*this); }
double TNetStream::ReadDouble() { return ReadRaw<double>(*this); }

std::string TNetStream::ReadString()
{
    int32_t n = ReadLongInt();
    if (n <= 0)
        return {};
    if (int64_t(n) * 2 > Remaining())
        throw EReadError("Stream read error");
    std::u16string text(static_cast<size_t>(n), u'\0');
    ReadBuffer(text.data(), n * 2);
    return Utf16ToUtf8(text);
}

TNetStream* TNetStream::ReadStream()
{
    int32_t n = ReadLongInt();
    if (n < 0 || n > Remaining())
        throw EReadError("Stream read error");
    auto* s = new TNetStream;
    s->SetSize(n);
    if (n > 0)
        ReadBuffer(s->Memory(), n);
    s->SetPosition(0);
    return s;
}

int32_t TNetStream::ReadCount(int32_t minBytesEach)
{
    int32_t n = ReadLongInt();
    if (n < 0 || int64_t(n) * std::max(minBytesEach, 1) > Remaining())
        throw EReadError("Stream read error");
    return n;
}

void TNetStream::WriteBoolean(bool v) { WriteRaw<uint8_t>(*this, v ? 1 : 0); }
void TNetStream::WriteByte(uint8_t v) { WriteRaw(*this, v); }
void TNetStream::WriteWord(uint16_t v) { WriteRaw(*this, v); }
void TNetStream::WriteLongWord(uint32_t v) { WriteRaw(*this, v); }
void TNetStream::WriteShortInt(int8_t v) { WriteRaw(*this, v); }
void TNetStream::WriteSmallInt(int16_t v) { WriteRaw(*this, v); }
void TNetStream::WriteLongInt(int32_t v) { WriteRaw(*this, v); }
void TNetStream::WriteInt64(int64_t v) { WriteRaw(*this, v); }
void TNetStream::WriteSingle(float v) { WriteRaw(*this, v); }
void TNetStream::WriteDouble(double v) { WriteRaw(*this, v); }

void TNetStream::WriteString(const std::string& v)
{
    std::u16string text = Utf8ToUtf16(v);
    WriteLongInt(static_cast<int32_t>(text.size()));
    if (!text.empty())
        WriteBuffer(text.data(), static_cast<int32_t>(text.size() * 2));
}

void TNetStream::WriteStream(TMemoryStream& v)
{
    int32_t n = static_cast<int32_t>(v.DataSize());
    WriteLongInt(n);
    if (n > 0)
        WriteBuffer(v.Memory(), n);
}

// --- TNetTCPConnection ---------------------------------------------------------

void TNetTCPConnection::LogMessage(const std::string& text) { Parent->LogMessage(text); }

void TNetTCPConnection::Send(const void* buffer, size_t count)
{
    if (count == 0)
        return;
    int r = Parent->Sock.SendAll(buffer, count, Parent->TimeoutMs);
    if (r < 0) {
        if ((r == -EPIPE || r == -ESHUTDOWN) && Parent->GetState() == TNetTCPBaseState::bsShutdown)
            throw ENetShutdown("Connection closed");
        if (r == -EBADF && Parent->GetState() != TNetTCPBaseState::bsConnected)
            throw ENetShutdown("Connection closed");
        RaiseNetErrno(r);
    }
}

void TNetTCPConnection::Receive(void* buffer, size_t count)
{
    auto* p = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        ssize_t n = Parent->Sock.ReceiveSome(p, count, Parent->TimeoutMs);
        if (n < 0) {
            if (n == -EBADF && Parent->GetState() != TNetTCPBaseState::bsConnected)
                throw ENetShutdown("Connection closed");
            RaiseNetErrno(static_cast<int>(n));
        }
        if (n == 0) {
            if (Parent->GetState() == TNetTCPBaseState::bsConnected)
                throw ENetDisconnected("Connection closed by peer");
            throw ENetShutdown("Connection closed");
        }
        p += n;
        count -= static_cast<size_t>(n);
    }
}

template <class T>
void TNetTCPConnection::SendValue(T v)
{
    Send(&v, sizeof v);
}

template <class T>
T TNetTCPConnection::ReceiveValue()
{
    T v;
    Receive(&v, sizeof v);
    return v;
}

#define NET_TRACE(fmt, ...)                                      \
    do {                                                         \
        if (Parent->GetLog())                                    \
            LogMessage(NetFormat(fmt, __VA_ARGS__));             \
    } while (0)

void TNetTCPConnection::SendBoolean(bool v) { SendValue<uint8_t>(v ? 1 : 0); NET_TRACE("< Boolean  %s", v ? "True" : "False"); }
void TNetTCPConnection::SendByte(uint8_t v) { SendValue(v); NET_TRACE("< Byte     %d", v); }
void TNetTCPConnection::SendWord(uint16_t v) { SendValue(v); NET_TRACE("< Word     %d", v); }
void TNetTCPConnection::SendLongWord(uint32_t v) { SendValue(v); NET_TRACE("< LongWord %u", v); }
void TNetTCPConnection::SendCardinal(uint32_t v) { SendValue(v); NET_TRACE("< Cardinal %u", v); }
void TNetTCPConnection::SendShortInt(int8_t v) { SendValue(v); NET_TRACE("< ShortInt %d", v); }
void TNetTCPConnection::SendSmallInt(int16_t v) { SendValue(v); NET_TRACE("< SmallInt %d", v); }
void TNetTCPConnection::SendLongInt(int32_t v) { SendValue(v); NET_TRACE("< LongInt  %d", v); }
void TNetTCPConnection::SendInt64(int64_t v) { SendValue(v); NET_TRACE("< Int64    %lld", static_cast<long long>(v)); }
void TNetTCPConnection::SendInteger(int32_t v) { SendValue(v); NET_TRACE("< Integer  %d", v); }
void TNetTCPConnection::SendSingle(float v) { SendValue(v); NET_TRACE("< Single   %.2f", double(v)); }
void TNetTCPConnection::SendDouble(double v) { SendValue(v); NET_TRACE("< Double   %.2f", v); }
void TNetTCPConnection::SendReal(double v) { SendValue(v); NET_TRACE("< Real     %.2f", v); }

void TNetTCPConnection::SendString(const std::string& v)
{
    std::u16string text = Utf8ToUtf16(v);
    size_t need = 4 + 2 * text.size();
    if (Scratch.size() < need)
        Scratch.resize(need);
    int32_t n = static_cast<int32_t>(text.size());
    std::memcpy(Scratch.data(), &n, 4);
    if (!text.empty())
        std::memcpy(Scratch.data() + 4, text.data(), 2 * text.size());
    Send(Scratch.data(), need);
    NET_TRACE("< String   %s", v.c_str());
}

void TNetTCPConnection::SendStream(TMemoryStream& v)
{
    int64_t n = v.DataSize();
    SendValue<int64_t>(n);
    Send(v.Memory(), static_cast<size_t>(n));
    NET_TRACE("< Stream   (%lld)", static_cast<long long>(n));
}

bool TNetTCPConnection::ReceiveBoolean() { bool v = ReceiveValue<uint8_t>() != 0; NET_TRACE("> Boolean  %s", v ? "True" : "False"); return v; }
uint8_t TNetTCPConnection::ReceiveByte() { auto v = ReceiveValue<uint8_t>(); NET_TRACE("> Byte     %d", v); return v; }
uint16_t TNetTCPConnection::ReceiveWord() { auto v = ReceiveValue<uint16_t>(); NET_TRACE("> Word     %d", v); return v; }
uint32_t TNetTCPConnection::ReceiveLongWord() { auto v = ReceiveValue<uint32_t>(); NET_TRACE("> LongWord %u", v); return v; }
uint32_t TNetTCPConnection::ReceiveCardinal() { auto v = ReceiveValue<uint32_t>(); NET_TRACE("> Cardinal %u", v); return v; }
int8_t TNetTCPConnection::ReceiveShortInt() { auto v = ReceiveValue<int8_t>(); NET_TRACE("> ShortInt %d", v); return v; }
int16_t TNetTCPConnection::ReceiveSmallInt() { auto v = ReceiveValue<int16_t>(); NET_TRACE("> SmallInt %d", v); return v; }
int32_t TNetTCPConnection::ReceiveLongInt() { auto v = ReceiveValue<int32_t>(); NET_TRACE("> LongInt  %d", v); return v; }
int64_t TNetTCPConnection::ReceiveInt64() { auto v = ReceiveValue<int64_t>(); NET_TRACE("> Int64    %lld", static_cast<long long>(v)); return v; }
int32_t TNetTCPConnection::ReceiveInteger() { auto v = ReceiveValue<int32_t>(); NET_TRACE("> Integer  %d", v); return v; }
float TNetTCPConnection::ReceiveSingle() { auto v = ReceiveValue<float>(); NET_TRACE("> Single   %.2f", double(v)); return v; }
double TNetTCPConnection::ReceiveDouble() { auto v = ReceiveValue<double>(); NET_TRACE("> Double   %.2f", v); return v; }
double TNetTCPConnection::ReceiveReal() { auto v = ReceiveValue<double>(); NET_TRACE("> Real     %.2f", v); return v; }

std::string TNetTCPConnection::ReceiveString()
{
    int32_t n = ReceiveValue<int32_t>();
    std::string v;
    if (n > 0) {
        if (int64_t(n) * 2 > Parent->MaxStream)
            RaiseNetError(10040);
        std::u16string text(static_cast<size_t>(n), u'\0');
        Receive(text.data(), 2 * static_cast<size_t>(n));
        v = Utf16ToUtf8(text);
    }
    NET_TRACE("> String   %s", v.c_str());
    return v;
}

void TNetTCPConnection::ReceiveStream(TMemoryStream& target)
{
    int64_t n = ReceiveValue<int64_t>();
    if (n < 0 || n > Parent->MaxStream)
        RaiseNetError(10040);
    // Memory grows with the bytes that arrive, not with what the peer announces.
    constexpr int64_t Step = 1 << 20;
    target.SetSize(std::min(n, Step));
    for (int64_t got = 0; got < n;) {
        int64_t part = std::min(Step, n - got);
        if (target.DataSize() < got + part)
            target.SetSize(got + part);
        Receive(target.Memory() + got, static_cast<size_t>(part));
        got += part;
    }
    target.SetPosition(0);
    NET_TRACE("> Stream   (%lld)", static_cast<long long>(n));
}

void TNetTCPConnection::ReceiveLinger()
{
    if (Scratch.size() < 1024)
        Scratch.resize(1024);
    for (;;) {
        ssize_t n = Parent->Sock.ReceiveSome(Scratch.data(), Scratch.size(), Parent->TimeoutMs);
        if (n == 0)
            return;
        if (n < 0)
            RaiseNetErrno(static_cast<int>(n));
    }
}

// --- TNetTCPBase ---------------------------------------------------------------

TNetTCPBase::TNetTCPBase() { NetStartup(); }

TNetTCPBase::~TNetTCPBase()
{
    Sock.Close();
    SetLog(nullptr);
    NetCleanup();
}

void TNetTCPBase::SetLog(TThreadLog* log)
{
    if (log)
        log->AddRef();
    if (Log)
        Log->Release();
    Log = log;
}

void TNetTCPBase::LogMessage(const std::string& text)
{
    if (Log)
        Log->Add("[TCP] " + text);
}

void TNetTCPBase::Bind() { Bound = BindNetSocket(Sock, NetSocket::Kind::Stream, Local); }

void TNetTCPBase::DoShutdownSocket() {}
void TNetTCPBase::DoLinger() {}

void TNetTCPBase::DoConnect()
{
    State = TNetTCPBaseState::bsConnected;
    if (OnConnect)
        OnConnect(this);
    if (RejectConnection)
        return;
    if (Threaded) {
        Thread = new TNetThread([this] { DoExecute(); }, true);
        Thread->Start();
    } else {
        DoExecute();
    }
}

void TNetTCPBase::DoExecute()
{
    try {
        if (OnExecute)
            OnExecute(this);
        if (GetState() == TNetTCPBaseState::bsConnected)
            DoShutdown(1);
        if (GetState() == TNetTCPBaseState::bsShutdown)
            DoDisconnect();
    } catch (const ENetShutdown&) {
        if (GetState() != TNetTCPBaseState::bsDisconnected)
            DoDisconnect();
    } catch (const ENetDisconnected&) {
        if (GetState() != TNetTCPBaseState::bsDisconnected)
            DoAbort();
    } catch (const std::exception& e) {
        // Any other failure ends this connection, not the thread with the
        // socket left open: close it so that the peer sees the end and the
        // disconnect handler runs.
        LogMessage(std::string("# ") + e.what());
        if (GetState() != TNetTCPBaseState::bsDisconnected)
            DoAbort();
    }
}

void TNetTCPBase::DoShutdown(int32_t channels)
{
    State = TNetTCPBaseState::bsShutdown;
    Channels = channels;
    DoShutdownSocket();
}

void TNetTCPBase::CloseSocket()
{
    Sock.Close();
    Bound = {};
    SetLog(nullptr);
    State = TNetTCPBaseState::bsDisconnected;
    if (OnDisconnect)
        OnDisconnect(this);
}

void TNetTCPBase::DoDisconnect()
{
    if (Channels == 1) {
        try {
            DoLinger();
        } catch (const ENetException&) {
            // The peer went away without its orderly close; close ours anyway.
        }
    }
    CloseSocket();
}

void TNetTCPBase::DoAbort()
{
    Channels = 1;
    try {
        DoShutdownSocket();
    } catch (const ENetException&) {
    }
    CloseSocket();
}

// --- TNetTCPClient -------------------------------------------------------------

void TNetTCPClient::Connect(TThreadLog* log)
{
    if (log)
        SetLog(log);
    if (!Sock.IsOpen())
        Bind();
    int r = Sock.Connect(static_cast<uint32_t>(Peer.IP), Peer.Port, TimeoutMs);
    if (r < 0)
        RaiseNetErrno(r);
    Sock.SetNoDelay(true);
    DoConnect();
}

void TNetTCPConnected::Disconnect(int32_t channels)
{
    DoShutdown(channels);
    DoDisconnect();
}

void TNetTCPConnected::DoShutdownSocket()
{
    int r = Sock.Shutdown(Channels);
    if (r < 0 && r != -ENOTCONN)
        RaiseNetErrno(r);
}

// --- TNetTCPServerClient -------------------------------------------------------

bool TNetTCPServerClient::Start(TThreadLog* log)
{
    SetLog(log);
    return ConnectStep();
}

bool TNetTCPServerClient::ConnectStep()
{
    if (Parent->OnClientListChanged)
        Parent->OnClientListChanged(Parent);
    State = TNetTCPBaseState::bsConnected;
    if (OnConnect)
        OnConnect(this);
    if (RejectConnection)
        return false;
    if (Threaded) {
        TNetTCPServer* listener = Parent;
        Thread = new TNetThread(
            [this, listener] {
                DoExecute();
                listener->RemoveClient(this);
            },
            true);
        Thread->Start();
        return true;
    }
    DoExecute();
    return false;
}

// --- TNetTCPServer -------------------------------------------------------------

TNetTCPServer::TNetTCPServer() = default;

TNetTCPServer::~TNetTCPServer()
{
    if (FAcceptThread.joinable())
        FAcceptThread.join();
}

void TNetTCPServer::Start(TThreadLog* log)
{
    if (log)
        SetLog(log);
    if (!Sock.IsOpen())
        Bind();
    int r = Sock.Listen(BackLog);
    if (r < 0)
        RaiseNetErrno(r);
    DoConnect();
}

void TNetTCPServer::DoConnect()
{
    State = TNetTCPBaseState::bsConnected;
    if (OnConnect)
        OnConnect(this);
    if (Threaded)
        FAcceptThread = std::thread([this] { DoExecute(); });
    else
        DoExecute();
}

void TNetTCPServer::DoExecute()
{
    for (;;) {
        int fd = -1;
        uint32_t ip = 0;
        uint16_t port = 0;
        int r = Sock.Accept(fd, ip, port);
        if (r == -EINTR)
            return;  // Stop
        if (r < 0) {
            if (r == -EMFILE || r == -ENFILE || r == -ENOBUFS || r == -ENOMEM) {
                // Out of descriptors for now: the backlog waits.
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            LogMessage("# Accept failed: " + NetErrorName(NetErrorFromErrno(r)));
            return;
        }
        AcceptOne(fd, ip, port);
    }
}

void TNetTCPServer::AcceptOne(int fd, uint32_t ip, uint16_t port)
{
    auto* c = new TNetTCPServerClient(this);
    if (c->Sock.Adopt(fd) < 0) {
        ::close(fd);
        delete c;
        return;
    }
    c->Sock.SetNoDelay(true);
    c->Peer = {static_cast<int32_t>(ip), port};
    uint32_t bip;
    uint16_t bport;
    if (c->Sock.LocalAddress(bip, bport) == 0)
        c->Bound = {static_cast<int32_t>(bip), bport};
    c->Threaded = ClientsThreaded;
    c->TimeoutMs = ClientTimeoutMs;
    c->MaxStream = MaxStream;
    c->OnConnect = OnClientConnect;
    c->OnDisconnect = OnClientDisconnect;
    c->OnExecute = OnClientExecute;
    {
        std::lock_guard lock(FClientsLock);
        FClients.push_back(c);
    }
    bool handedOver = false;
    try {
        handedOver = c->Start(Log);
    } catch (const std::exception& e) {
        // A failing connect step costs this connection, not the accept loop.
        LogMessage(std::string("# ") + e.what());
    }
    // A connection on its own thread may already be gone: only one that
    // stayed here (rejected, served in place or failed) is ended here.
    if (handedOver)
        return;
    if (c->GetState() != TNetTCPBaseState::bsDisconnected)
        c->DoAbort();
    RemoveClient(c);
}

void TNetTCPServer::RemoveClient(TNetTCPServerClient* client)
{
    {
        std::lock_guard lock(FClientsLock);
        for (size_t i = 0; i < FClients.size(); ++i)
            if (FClients[i] == client) {
                FClients.erase(FClients.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        // While this removal runs the listener stays: another connection
        // leaving, or the owner letting go, would otherwise free it under us.
        ++FRemoving;
    }
    delete client;
    if (OnClientListChanged)
        OnClientListChanged(this);
    bool destroySelf;
    {
        std::lock_guard lock(FClientsLock);
        destroySelf = --FRemoving == 0 && FOwnerGone && FClients.empty();
    }
    if (destroySelf)
        delete this;
}

void TNetTCPServer::Stop()
{
    DoShutdown(1);
    DoDisconnect();
}

void TNetTCPServer::DoDisconnect()
{
    Sock.Wake();
    if (FAcceptThread.joinable())
        FAcceptThread.join();
    CloseSocket();
}

void TNetTCPServer::Free()
{
    if (GetState() != TNetTCPBaseState::bsDisconnected)
        Stop();
    bool now;
    {
        std::lock_guard lock(FClientsLock);
        FOwnerGone = true;
        now = FClients.empty() && FRemoving == 0;
    }
    if (now)
        delete this;
}

int32_t TNetTCPServer::ClientCount() const
{
    std::lock_guard lock(FClientsLock);
    return static_cast<int32_t>(FClients.size());
}

std::vector<TNetTCPServerClient*> TNetTCPServer::ClientsSnapshot() const
{
    std::lock_guard lock(FClientsLock);
    return FClients;
}

// --- TNetTCPTransfer -----------------------------------------------------------

TNetTCPTransferState TNetTCPTransfer::GetState() const
{
    std::lock_guard lock(Critical);
    return State;
}

void TNetTCPTransfer::SetState(TNetTCPTransferState state)
{
    std::lock_guard lock(Critical);
    State = state;
    if (OnStateChange)
        OnStateChange(this, state, Sending);
}

// After the sizes: each side sends its cancel flag and reads the other's.
// Returns true when the blocks are to move.
bool TNetTCPTransfer::Handshake(int64_t& size, int32_t& block)
{
    if (OnStart)
        OnStart(this, size, block);
    bool cancelled = GetState() == TNetTCPTransferState::tsCancelled;
    Connection->SendInteger(cancelled ? 1 : 0);
    int32_t other = Connection->ReceiveInteger();
    if (cancelled)
        return false;
    if (other == 1) {
        SetState(TNetTCPTransferState::tsCancelledByPeer);
        return false;
    }
    SetState(TNetTCPTransferState::tsInProgress);
    return true;
}

void TNetTCPTransfer::Send(TMemoryStream& stream)
{
    Sending = true;
    if (GetState() != TNetTCPTransferState::tsCancelled)
        SetState(TNetTCPTransferState::tsHandshaking);
    int64_t size = stream.DataSize();
    Connection->SendInt64(size);
    Connection->SendInteger(ReqBlockSize);
    int32_t other = Connection->ReceiveInteger();
    int32_t block = std::max(1, std::min(ReqBlockSize, other));
    int64_t offset = 0;
    if (Handshake(size, block)) {
        for (;;) {
            if (GetState() == TNetTCPTransferState::tsCancelled) {
                Connection->SendInteger(1);
                break;
            }
            int32_t len = static_cast<int32_t>(std::min<int64_t>(block, size - offset));
            Connection->SendInteger(2);
            Connection->Send(stream.Memory() + offset, static_cast<size_t>(len));
            int32_t ack = Connection->ReceiveInteger();
            if (ack == 0) {
                offset += len;
                if (OnProgress)
                    OnProgress(this, static_cast<int32_t>(offset), size, len);
                if (offset == size) {
                    SetState(TNetTCPTransferState::tsCompleted);
                    break;
                }
            } else if (ack == 1) {
                SetState(TNetTCPTransferState::tsCancelledByPeer);
                break;
            }
        }
    }
    if (OnFinish)
        OnFinish(this, static_cast<int32_t>(offset), size);
}

void TNetTCPTransfer::Receive(TMemoryStream& stream)
{
    Sending = false;
    if (GetState() != TNetTCPTransferState::tsCancelled)
        SetState(TNetTCPTransferState::tsHandshaking);
    int64_t size = Connection->ReceiveInt64();
    int32_t other = Connection->ReceiveInteger();
    if (size < 0 || size > Connection->Parent->MaxStream)
        RaiseNetError(10040);
    Connection->SendInteger(ReqBlockSize);
    int32_t block = std::max(1, std::min(ReqBlockSize, other));
    int64_t offset = 0;
    if (Handshake(size, block)) {
        stream.SetSize(size);
        for (;;) {
            int32_t len = static_cast<int32_t>(std::min<int64_t>(block, size - offset));
            int32_t tag = Connection->ReceiveInteger();
            if (tag == 1) {
                SetState(TNetTCPTransferState::tsCancelledByPeer);
                break;
            }
            if (tag != 2)
                continue;
            Connection->Receive(stream.Memory() + offset, static_cast<size_t>(len));
            if (GetState() == TNetTCPTransferState::tsCancelled) {
                Connection->SendInteger(1);
                break;
            }
            Connection->SendInteger(0);
            offset += len;
            if (OnProgress)
                OnProgress(this, static_cast<int32_t>(offset), size, len);
            if (offset == size) {
                SetState(TNetTCPTransferState::tsCompleted);
                break;
            }
        }
        stream.SetPosition(0);
    }
    if (OnFinish)
        OnFinish(this, static_cast<int32_t>(offset), size);
}

}  // namespace vialtro

#include "grid/udp.h"

#include <cerrno>
#include <cstring>

namespace vialtro {

TNetUDPBase::TNetUDPBase() : Connection(this) { NetStartup(); }

TNetUDPBase::~TNetUDPBase()
{
    if (Thread)
        Stop();
    Sock.Close();
    if (Log)
        Log->Release();
    NetCleanup();
}

void TNetUDPBase::LogMessage(const std::string& text)
{
    if (Log)
        Log->Add("[UDP] " + text);
}

void TNetUDPBase::ApplyOptions()
{
    int r = Sock.SetBroadcast(FBroadcast);
    if (r < 0)
        RaiseNetErrno(r);
    r = Sock.SetReuseAddress(FReuse);
    if (r < 0)
        RaiseNetErrno(r);
}

void TNetUDPBase::SetBroadcastEnabled(bool on)
{
    FBroadcast = on;
    if (Sock.IsOpen())
        ApplyOptions();
}

void TNetUDPBase::SetReuseAddress(bool on)
{
    FReuse = on;
    if (Sock.IsOpen())
        ApplyOptions();
}

void TNetUDPBase::Bind()
{
    if (!Sock.IsOpen()) {
        int r = Sock.Open(NetSocket::Kind::Datagram);
        if (r < 0)
            RaiseNetErrno(r);
        ApplyOptions();
    }
    TNetAddress at = Local;
    if (HearsBroadcasts && Local.IP != 0 && (uint32_t(Local.IP) >> 24) != 127) {
        // Without the right to keep to one interface (an old kernel) the
        // reader hears every interface.
        const int r = Sock.BindToInterfaceOf(static_cast<uint32_t>(Local.IP));
        if (r == 0 || r == -EPERM)
            at.IP = 0;
        if (r == -EPERM)
            LogMessage("# Listening for broadcasts on every interface");
    }
    Bound = BindNetSocket(Sock, NetSocket::Kind::Datagram, at);
}

void TNetUDPBase::Start(TThreadLog* log)
{
    if (log) {
        log->AddRef();
        if (Log)
            Log->Release();
        Log = log;
    }
    if (!Sock.IsOpen())
        Bind();
    if (!OnExecute)
        return;
    if (Threaded) {
        Thread = new TNetThread([this] { OnExecute(this); });
        Thread->Start();
    } else {
        OnExecute(this);
    }
}

void TNetUDPBase::Stop()
{
    // The reader's wait ends through the wake-up descriptor; the socket is
    // closed only once no thread waits on it.
    Sock.Wake();
    if (Thread) {
        Thread->WaitFor();
        delete Thread;
        Thread = nullptr;
    }
    if (Sock.IsOpen()) {
        Sock.Shutdown(1);
        Sock.Close();
    }
    Sock.ClearWake();
    Bound = {};
    if (Log) {
        Log->Release();
        Log = nullptr;
    }
}

int32_t TNetUDPConnection::Send(int32_t ip, uint16_t port, const void* buffer, int32_t count)
{
    ssize_t n = Parent->Sock.SendTo(static_cast<uint32_t>(ip), port, buffer, static_cast<size_t>(count));
    if (n < 0)
        RaiseNetErrno(static_cast<int>(n));
    if (Parent->GetLog())
        Parent->LogMessage(NetFormat("< (%d)", static_cast<int>(n)));
    return static_cast<int32_t>(n);
}

int32_t TNetUDPConnection::Send(int32_t ip, uint16_t port, TMemoryStream& stream)
{
    return Send(ip, port, stream.Memory(), static_cast<int32_t>(stream.DataSize()));
}

int32_t TNetUDPConnection::Receive(int32_t& ip, uint16_t& port, void* buffer, int32_t count)
{
    uint32_t uip = 0;
    ssize_t n = Parent->Sock.ReceiveFrom(buffer, static_cast<size_t>(count), uip, port);
    if (n == -EINTR) {
        Parent->LogMessage("# Blocking receive interrupted");
        return -1;
    }
    ip = static_cast<int32_t>(uip);
    if (n < 0)
        RaiseNetErrno(static_cast<int>(n));
    if (Parent->GetLog())
        Parent->LogMessage(NetFormat("> (%d)", static_cast<int>(n)));
    return static_cast<int32_t>(n);
}

int32_t TNetUDPConnection::Receive(int32_t& ip, uint16_t& port, TMemoryStream& stream)
{
    if (Scratch.size() < static_cast<size_t>(NetMaxDatagram))
        Scratch.resize(NetMaxDatagram);
    int32_t n = Receive(ip, port, Scratch.data(), NetMaxDatagram);
    if (n > 0) {
        stream.SetSize(n);
        std::memcpy(stream.Memory(), Scratch.data(), static_cast<size_t>(n));
        stream.SetPosition(0);
    }
    return n;
}

}  // namespace vialtro

/*
 * Wraps one IPv4 socket so that a thread can block on it with a time limit and be called back by
 * another thread. Open or Adopt makes the descriptor non-blocking; accepting, sending and
 * receiving try the system call first, go to WaitFor when the kernel says it would block, and then
 * try again. WaitFor polls the socket together with an eventfd that Wake makes readable. That
 * eventfd is made once and outlives Close, so it belongs to the object and not to one connection.
 */
#include "platform/net_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace vialtro {

namespace {

// The network interface that holds the address (host order), without the
// label of an alias ("eth0" for "eth0:1"); empty when none does.
std::string InterfaceOfIPv4(uint32_t ip)
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return {};
    std::string name;
    // Stops at the first match. The name is copied because freeifaddrs releases the strings
    // ifa_name points to; ifa_addr may be null for an interface without an address.
    for (const ifaddrs* i = list; i && name.empty(); i = i->ifa_next)
        if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET && i->ifa_name &&
            ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr) == ip)
            name = std::string(i->ifa_name).substr(0, std::string(i->ifa_name).find(':'));
    ::freeifaddrs(list);
    return name;
}

sockaddr_in MakeAddress(uint32_t ip, uint16_t port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(ip);
    a.sin_port = htons(port);
    return a;
}

int SetNonBlocking(int fd)
{
    // F_SETFL replaces the status flags as a whole, so the present ones are read first and kept.
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return -errno;
    return 0;
}

}  // namespace

NetSocket::~NetSocket()
{
    Close();
    if (FWakeFd >= 0)
        ::close(FWakeFd);
}

int NetSocket::EnsureWaiter()
{
    // Open, Adopt and Wake all come through here, so a Wake given before Open is kept and ends the
    // first wait.
    if (FWakeFd >= 0)
        return 0;
    FWakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return FWakeFd < 0 ? -errno : 0;
}

int NetSocket::Open(Kind kind)
{
    if (FFd >= 0)
        return -EISCONN;
    int r = EnsureWaiter();
    if (r < 0)
        return r;
    int type = (kind == Kind::Stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC | SOCK_NONBLOCK;
    int fd = ::socket(AF_INET, type, 0);
    if (fd < 0)
        return -errno;
    FFd = fd;
    return 0;
}

int NetSocket::Adopt(int fd)
{
    if (FFd >= 0)
        return -EISCONN;
    int r = EnsureWaiter();
    if (r < 0)
        return r;
    // FFd is set only once this has succeeded: after an error the descriptor is still the caller's
    // to close.
    r = SetNonBlocking(fd);
    if (r < 0)
        return r;
    FFd = fd;
    return 0;
}

int NetSocket::Bind(uint32_t ip, uint16_t port)
{
    sockaddr_in a = MakeAddress(ip, port);
    return ::bind(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) < 0 ? -errno : 0;
}

int NetSocket::LocalAddress(uint32_t& ip, uint16_t& port) const
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(FFd, reinterpret_cast<sockaddr*>(&a), &len) < 0)
        return -errno;
    ip = ntohl(a.sin_addr.s_addr);
    port = ntohs(a.sin_port);
    return 0;
}

int NetSocket::Listen(int backlog)
{
    return ::listen(FFd, backlog > 0 ? backlog : SOMAXCONN) < 0 ? -errno : 0;
}

// A result of 0 means that the socket has something to report, which may be an error or a hang-up
// as well as the events asked for. Callers find out which by repeating their system call, or, in
// Connect, by reading SO_ERROR.
int NetSocket::WaitFor(uint32_t events, int timeoutMs)
{
    pollfd fds[2];
    fds[0] = {FFd, static_cast<short>(events), 0};
    fds[1] = {FWakeFd, POLLIN, 0};
    for (;;) {
        int n = ::poll(fds, 2, timeoutMs);
        if (n < 0) {
            // A signal is not passed on, because callers take -EINTR to mean Wake.
            if (errno == EINTR)
                continue;
            return -errno;
        }
        if (n == 0)
            return -ETIMEDOUT;
        // Looked at before the socket, so Wake wins when both are ready. The counter is not read
        // here, which is what keeps later waits ending until ClearWake.
        if (fds[1].revents & POLLIN)
            return -EINTR;
        return 0;
    }
}

int NetSocket::Accept(int& accepted, uint32_t& peerIp, uint16_t& peerPort, int timeoutMs)
{
    for (;;) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        // Tried before any wait, so a connection already queued is returned even after Wake. The
        // new descriptor does not inherit non-blocking mode; Adopt sets it.
        int fd = ::accept4(FFd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC);
        if (fd >= 0) {
            accepted = fd;
            peerIp = ntohl(a.sin_addr.s_addr);
            peerPort = ntohs(a.sin_port);
            return 0;
        }
        // ECONNABORTED concerns one client that gave up while queued, so the next one is tried.
        if (errno == ECONNABORTED || errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -errno;
        int r = WaitFor(POLLIN, timeoutMs);
        if (r < 0)
            return r;
    }
}

int NetSocket::Connect(uint32_t ip, uint16_t port, int timeoutMs)
{
    sockaddr_in a = MakeAddress(ip, port);
    if (::connect(FFd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return 0;
    // A non-blocking connect normally reports EINPROGRESS; any other error is final.
    if (errno != EINPROGRESS)
        return -errno;
    int r = WaitFor(POLLOUT, timeoutMs);
    if (r < 0)
        return r;
    // Becoming writable only says that the attempt has ended. SO_ERROR says how: 0 when connected,
    // or for example ECONNREFUSED, returned negated.
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(FFd, SOL_SOCKET, SO_ERROR, &err, &len) < 0)
        return -errno;
    return err ? -err : 0;
}

// The time limit applies to each wait, not to the whole transfer. After an error some bytes may
// already have gone out, and the caller is not told how many.
int NetSocket::SendAll(const void* data, size_t count, int timeoutMs)
{
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        // MSG_NOSIGNAL turns a closed peer into -EPIPE; otherwise SIGPIPE would by default end the
        // process. A send may take only part: of 100 bytes it may take 60, and the loop goes on
        // with the other 40.
        ssize_t n = ::send(FFd, p, count, MSG_NOSIGNAL);
        if (n > 0) {
            p += n;
            count -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return -errno;
        int r = WaitFor(POLLOUT, timeoutMs);
        if (r < 0)
            return r;
    }
    return 0;
}

ssize_t NetSocket::ReceiveSome(void* data, size_t count, int timeoutMs)
{
    for (;;) {
        ssize_t n = ::recv(FFd, data, count, 0);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -errno;
        int r = WaitFor(POLLIN, timeoutMs);
        if (r < 0)
            return r;
    }
}

int NetSocket::Shutdown(int how)
{
    int h = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
    return ::shutdown(FFd, h) < 0 ? -errno : 0;
}

int NetSocket::Close()
{
    if (FFd < 0)
        return 0;
    int r = ::close(FFd);
    // Forgotten even when close reports an error: Linux has released the number by then, and a
    // second close could hit a descriptor another thread has just been given.
    FFd = -1;
    return r < 0 ? -errno : 0;
}

int NetSocket::SetBroadcast(bool on)
{
    int v = on ? 1 : 0;
    return ::setsockopt(FFd, SOL_SOCKET, SO_BROADCAST, &v, sizeof v) < 0 ? -errno : 0;
}

int NetSocket::BindToInterfaceOf(uint32_t ip)
{
    const std::string device = InterfaceOfIPv4(ip);
    if (device.empty())
        return -ENODEV;
    // The option takes the name with its length, so the terminating zero is not counted.
    return ::setsockopt(FFd, SOL_SOCKET, SO_BINDTODEVICE, device.c_str(), static_cast<socklen_t>(device.size())) < 0
               ? -errno
               : 0;
}

int NetSocket::SetReuseAddress(bool on)
{
    int v = on ? 1 : 0;
    if (::setsockopt(FFd, SOL_SOCKET, SO_REUSEADDR, &v, sizeof v) < 0)
        return -errno;
    // Datagram readers share a port only with SO_REUSEPORT on Linux.
    return ::setsockopt(FFd, SOL_SOCKET, SO_REUSEPORT, &v, sizeof v) < 0 ? -errno : 0;
}

int NetSocket::SetNoDelay(bool on)
{
    int v = on ? 1 : 0;
    return ::setsockopt(FFd, IPPROTO_TCP, TCP_NODELAY, &v, sizeof v) < 0 ? -errno : 0;
}

ssize_t NetSocket::SendTo(uint32_t ip, uint16_t port, const void* data, size_t count)
{
    sockaddr_in a = MakeAddress(ip, port);
    for (;;) {
        ssize_t n = ::sendto(FFd, data, count, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -errno;
        // There is no time limit parameter here: a full send buffer is waited for up to 30
        // seconds, then the call gives -ETIMEDOUT.
        int r = WaitFor(POLLOUT, 30000);
        if (r < 0)
            return r;
    }
}

ssize_t NetSocket::ReceiveFrom(void* data, size_t count, uint32_t& ip, uint16_t& port, int timeoutMs)
{
    for (;;) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        msghdr msg{};
        iovec iov{data, count};
        msg.msg_name = &a;
        msg.msg_namelen = len;
        msg.msg_iov = &iov;
        msg.msg_iovlen = 1;
        // recvmsg is used because it hands back msg_flags, where MSG_TRUNC marks a cut datagram.
        // The sender's address is filled in for a cut one too, and a result of 0 is an empty
        // datagram, not a closed peer.
        ssize_t n = ::recvmsg(FFd, &msg, 0);
        if (n >= 0) {
            ip = ntohl(a.sin_addr.s_addr);
            port = ntohs(a.sin_port);
            return (msg.msg_flags & MSG_TRUNC) ? -EMSGSIZE : n;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return -errno;
        int r = WaitFor(POLLIN, timeoutMs);
        if (r < 0)
            return r;
    }
}

void NetSocket::Wake()
{
    if (EnsureWaiter() < 0)
        return;
    uint64_t one = 1;
    // The result can be ignored: the write would block only with the counter near its maximum, and
    // then the eventfd is readable anyway.
    [[maybe_unused]] ssize_t n = ::write(FWakeFd, &one, sizeof one);
}

void NetSocket::ClearWake()
{
    if (FWakeFd < 0)
        return;
    uint64_t v;
    // One read sets the counter back to zero, so several Wakes are cleared together. With none
    // pending the non-blocking read returns at once.
    [[maybe_unused]] ssize_t n = ::read(FWakeFd, &v, sizeof v);
}

const char* NetHostName(char (&buffer)[16])
{
    char name[256] = {};
    // The last byte of the zeroed array is never offered, so the name stays terminated. On failure
    // the result is an empty string.
    if (::gethostname(name, sizeof name - 1) < 0)
        name[0] = 0;
    std::strncpy(buffer, name, 15);
    buffer[15] = 0;
    return buffer;
}

bool NetParseIPv4(const char* text, uint32_t& ip)
{
    in_addr a{};
    // inet_pton takes exactly four decimal octets, with no blanks around.
    if (!text || ::inet_pton(AF_INET, text, &a) != 1)
        return false;
    ip = ntohl(a.s_addr);
    return true;
}

bool NetIsLocalIPv4(uint32_t ip) { return (ip >> 24) == 127 || !InterfaceOfIPv4(ip).empty(); }

}  // namespace vialtro

#pragma once
// IPv4 stream and datagram sockets over POSIX, for threads that block on one
// socket at a time. Every blocking call waits in an epoll set of its own on the
// socket and on the socket's wake-up eventfd, so that another thread can end
// the wait (Wake) without closing the descriptor under it, and so that a wait
// can have a time limit.
//
// Calls return a count or 0 on success and -errno on failure; a wait ended by
// Wake gives -EINTR, a wait past its time limit -ETIMEDOUT.
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

namespace vialtro {

class NetSocket {
public:
    enum class Kind { Stream, Datagram };

    NetSocket() = default;
    ~NetSocket();
    NetSocket(const NetSocket&) = delete;
    NetSocket& operator=(const NetSocket&) = delete;

    // A new socket of the kind; fails when one is open already.
    int Open(Kind kind);
    // Takes over an accepted or paired descriptor.
    int Adopt(int fd);
    bool IsOpen() const { return FFd >= 0; }
    int Handle() const { return FFd; }

    // Addresses are in host order (first octet most significant).
    int Bind(uint32_t ip, uint16_t port);
    int LocalAddress(uint32_t& ip, uint16_t& port) const;
    int Listen(int backlog);
    // Waits for a connection; the accepted descriptor goes to `accepted`.
    int Accept(int& accepted, uint32_t& peerIp, uint16_t& peerPort, int timeoutMs = -1);
    int Connect(uint32_t ip, uint16_t port, int timeoutMs = -1);
    // All `count` bytes, or an error.
    int SendAll(const void* data, size_t count, int timeoutMs = -1);
    // Some bytes (at least one), 0 when the peer closed, or an error.
    ssize_t ReceiveSome(void* data, size_t count, int timeoutMs = -1);
    int Shutdown(int how);  // 0 receive, 1 send, 2 both
    int Close();

    int SetBroadcast(bool on);
    int SetReuseAddress(bool on);
    // Receives only what arrives on the network interface that holds the
    // address (host order); -ENODEV when no interface holds it.
    int BindToInterfaceOf(uint32_t ip);
    int SetNoDelay(bool on);
    ssize_t SendTo(uint32_t ip, uint16_t port, const void* data, size_t count);
    // One datagram; a longer one than `count` is cut and reported as -EMSGSIZE
    // (the datagram is consumed).
    ssize_t ReceiveFrom(void* data, size_t count, uint32_t& ip, uint16_t& port, int timeoutMs = -1);

    // Ends the present and every later wait of this socket with -EINTR until
    // ClearWake.
    void Wake();
    void ClearWake();

private:
    int WaitFor(uint32_t events, int timeoutMs);
    int EnsureWaiter();

    int FFd = -1;
    int FWakeFd = -1;
};

// The computer's host name cut to 15 characters.
const char* NetHostName(char (&buffer)[16]);

// A dotted IPv4 address of four decimal octets ("192.168.1.20"), in host
// order; false for anything else.
bool NetParseIPv4(const char* text, uint32_t& ip);
// Whether the address (host order) belongs to this computer: a loopback
// address, or one that a network interface holds now.
bool NetIsLocalIPv4(uint32_t ip);

}  // namespace vialtro

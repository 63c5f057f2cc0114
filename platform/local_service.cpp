/*
 * Passes short requests between processes of one user over a Unix socket. A client connects, sends
 * a frame (four length bytes, lowest first, then the request) and waits for a single result byte.
 * The server does not run a thread: its owner calls Listen once and then ProcessPending
 * repeatedly, which serves the waiting clients one after another and calls the handler on the
 * calling thread. A request the server refuses gets no reply, only a closed connection, which the
 * client reports as nullopt.
 */
#include "platform/local_service.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vialtro::platform {

namespace {

constexpr int ServerReadTimeoutMs = 2000;

bool MakeAddress(const std::filesystem::path& socketFile, sockaddr_un& addr)
{
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    const std::string& s = socketFile.native();
    // The path must leave room for the closing zero that the memset provides: with the 108 bytes
    // of sun_path on Linux, 107 characters fit and 108 do not.
    if (s.empty() || s.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, s.data(), s.size());
    return true;
}

// Waits until fd is readable (or writable) or the time is up.
bool WaitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        int r = ::poll(&p, 1, timeoutMs);
        // A hang-up or an error on the socket also counts as ready; the recv or send that follows
        // then reports it.
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

bool ReadExactly(int fd, char* data, size_t size, int timeoutMs)
{
    size_t done = 0;
    while (done < size) {
        if (!WaitFor(fd, POLLIN, timeoutMs))
            return false;
        ssize_t n = ::recv(fd, data + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // 0 means the peer closed before sending everything, which is a failure here. timeoutMs is
        // granted anew for each piece.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

bool WriteAll(int fd, const char* data, size_t size, int timeoutMs)
{
    size_t done = 0;
    while (done < size) {
        if (!WaitFor(fd, POLLOUT, timeoutMs))
            return false;
        // Without MSG_NOSIGNAL a peer that has already closed would end the process with SIGPIPE;
        // with it, send fails with EPIPE.
        ssize_t n = ::send(fd, data + done, size - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::uint32_t ReadLength(const char* p)
{
    // Each byte goes through unsigned char first, as a negative char would spread its sign over
    // the higher bytes. The bytes 2C 01 00 00 (hex) give 44 + 256 = 300.
    return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24;
}

bool PeerIsThisUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // The kernel supplies the peer's credentials, so they do not depend on anything the client
    // sends. If they can't be had, the client counts as foreign.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

}  // namespace

std::optional<std::string> DecodeRequestFrame(std::string_view frame)
{
    // Comes first because ReadLength reads four bytes and size() - 4 would wrap around on a
    // shorter frame.
    if (frame.size() < 4)
        return std::nullopt;
    std::uint32_t len = ReadLength(frame.data());
    // The length must match exactly: a 7-byte frame is accepted only with length 3, so both
    // missing and surplus bytes are refused.
    if (len > MaxRequestSize || frame.size() - 4 != len)
        return std::nullopt;
    return std::string(frame.substr(4));
}

std::string EncodeRequestFrame(std::string_view request)
{
    std::string out(4, '\0');
    auto len = static_cast<std::uint32_t>(request.size());
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<char>((len >> (8 * i)) & 0xFF);
    out.append(request);
    return out;
}

TLocalServer::~TLocalServer() { Close(); }

bool TLocalServer::Listen(const std::filesystem::path& socketFile)
{
    Close();
    sockaddr_un addr;
    if (!MakeAddress(socketFile, addr))
        return false;
    // Non-blocking, so that accept4 in ProcessPending returns EAGAIN when nobody is waiting and
    // does not hold up the caller.
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A socket file left by an ended process would make bind fail. Only a
    // socket is removed, never another kind of file.
    struct stat st {};
    if (::lstat(socketFile.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(socketFile.c_str());
    // bind creates the socket file, and this mask leaves it at most 0600 from the start, not just
    // after the chmod.
    mode_t old = ::umask(0177);
    int rc = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::umask(old);
    if (rc != 0 || ::chmod(socketFile.c_str(), 0600) != 0 || ::listen(fd, 8) != 0) {
        ::close(fd);
        return false;
    }
    FFd = fd;
    FSocketFile = socketFile;
    return true;
}

void TLocalServer::Close()
{
    // Makes a second Close harmless, and keeps one without a successful Listen from unlinking
    // anything.
    if (FFd < 0)
        return;
    ::close(FFd);
    FFd = -1;
    ::unlink(FSocketFile.c_str());
    FSocketFile.clear();
}

void TLocalServer::ProcessPending(const THandler& handler)
{
    if (FFd < 0)
        return;
    for (;;) {
        int client = ::accept4(FFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            return;  // EAGAIN: nothing more waiting
        }
        if (PeerIsThisUser(client)) {
            char head[4];
            if (ReadExactly(client, head, 4, ServerReadTimeoutMs)) {
                std::uint32_t len = ReadLength(head);
                // Checked before the string is allocated, so a client can't make the server
                // reserve more than MaxRequestSize. Length 0 is valid and reaches the handler as
                // an empty string.
                if (len <= MaxRequestSize) {
                    std::string request(len, '\0');
                    if (ReadExactly(client, request.data(), len, ServerReadTimeoutMs)) {
                        char result = static_cast<char>(handler(request));
                        WriteAll(client, &result, 1, ServerReadTimeoutMs);
                    }
                }
            }
        }
        ::close(client);
    }
}

std::optional<std::uint8_t> SendLocalRequest(const std::filesystem::path& socketFile, std::string_view request,
                                             int timeoutMs)
{
    if (request.size() > MaxRequestSize)
        return std::nullopt;
    sockaddr_un addr;
    if (!MakeAddress(socketFile, addr))
        return std::nullopt;
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    std::optional<std::uint8_t> result;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::string frame = EncodeRequestFrame(request);
        char reply = 0;
        // The reply is awaited only after the whole frame has gone out. The byte is turned back to
        // unsigned, so a result of 200 arrives as 200 and not as -56.
        if (WriteAll(fd, frame.data(), frame.size(), timeoutMs) && ReadExactly(fd, &reply, 1, timeoutMs))
            result = static_cast<std::uint8_t>(reply);
    }
    ::close(fd);
    return result;
}

}  // namespace vialtro::platform

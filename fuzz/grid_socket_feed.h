#pragma once
// The grid fuzz targets that serve one connection: the input goes in through
// a socketpair, whose far end then closes its sending side and reads and
// drops whatever the served side answers.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <thread>

namespace vialtro::fuzz {

// Runs `serve` with the near end's descriptor, which it then owns.
template <class F>
void FeedThroughSocketPair(const uint8_t* data, size_t size, F serve)
{
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return;
    const int peer = fds[1];
    std::thread feeder([peer, data, size] {
        size_t sent = 0;
        while (sent < size) {
            ssize_t n = ::send(peer, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0)
                break;
            sent += size_t(n);
        }
        ::shutdown(peer, SHUT_WR);
        char sink[4096];
        while (::recv(peer, sink, sizeof sink, 0) > 0) {
        }
        ::close(peer);
    });
    serve(fds[0]);
    feeder.join();
}

}  // namespace vialtro::fuzz

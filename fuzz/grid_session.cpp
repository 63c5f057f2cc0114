// The node side of one remote command session fed a byte script: the
// handshake, then block transfers of queries as a console may send them. The
// script goes in through a socketpair, whose far end then closes; whatever
// the node answers is read and dropped.
#include "grid/server_node.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        return 0;
    TGridNetServer node(1);
    node.NewUser("anna", GridHashPassword("pw", 1), true);
    node.MaxQuery = 1 << 20;
    int peer = fds[1];
    std::thread console([peer, data, size] {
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
    node.ServeSessionConnection(fds[0]);
    console.join();
    return 0;
}

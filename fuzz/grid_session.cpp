// The node side of one remote command session fed a byte script: the
// handshake, then block transfers of queries as a console may send them. The
// script goes in through a socketpair, whose far end then closes; whatever
// the node answers is read and dropped.
#include "grid/server_node.h"
#include "grid_socket_feed.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace vialtro;
    if (size > (1u << 20))
        return 0;
    TGridNetServer node(1);
    node.NewUser("anna", GridHashPassword("pw", 1), true);
    node.MaxQuery = 1 << 20;
    fuzz::FeedThroughSocketPair(data, size, [&node](int fd) { node.ServeSessionConnection(fd); });
    return 0;
}

// Round trips of 1 KB and 1 MB over loopback through the grid's connection
// (exact sends and receives over the socket class) beside a bare blocking
// send/recv loop, against the same echo peer in the same run; and items per
// second through one host with no-op items, 8 clients on 127.0.0.1.
#include "grid/net.h"
#include "grid/server.h"
#include "grid/tests/grid_test_support.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace vialtro;

namespace {

// A stream socket may deliver a block in several pieces, so this loops until all n bytes are in.
// It returns false when the peer closes (0) or recv fails (negative), with the buffer perhaps
// partly filled. For n = 0 it returns true without a call.
bool ExactRecv(int fd, uint8_t* p, size_t n)
{
    while (n > 0) {
        ssize_t r = ::recv(fd, p, n, 0);
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

bool ExactSend(int fd, const uint8_t* p, size_t n)
{
    while (n > 0) {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE
        // and end the process; with it send returns -1 and the function false.
        ssize_t r = ::send(fd, p, n, MSG_NOSIGNAL);
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

// Echoes blocks of a fixed size on 127.0.0.1, one thread per connection.
class EchoPeer {
public:
    // Binds to port 0, so the system picks a free port, and listens before the constructor
    // returns. A client can therefore connect at once, even before the accept thread runs. The
    // threads hold this, so the object must stay in place while they live.
    explicit EchoPeer(size_t block) : FBlock(block)
    {
        FListen = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(FListen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(FListen, reinterpret_cast<sockaddr*>(&a), &len);
        // Readable only after getsockname has filled in the port the system chose; kept in host
        // byte order.
        Port = ntohs(a.sin_port);
        ::listen(FListen, 8);
        FAccept = std::thread([this] {
            for (;;) {
                int fd = ::accept(FListen, nullptr, nullptr);
                // The destructor's shutdown of the listening socket makes accept fail, which is
                // how this thread ends.
                if (fd < 0)
                    return;
                // Sends small replies at once instead of holding them back until earlier data is
                // acknowledged, which would distort the 1 KB times.
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                // Captures fd by value, since the accept loop goes on to the next connection while
                // this thread runs.
                FConns.emplace_back([this, fd] {
                    std::vector<uint8_t> buf(FBlock);
                    // A whole block is read before any of it is sent back, so the client must use
                    // the same block size or both sides wait. The loop ends when the client shuts
                    // its side down.
                    while (ExactRecv(fd, buf.data(), FBlock) && ExactSend(fd, buf.data(), FBlock)) {
                    }
                    ::close(fd);
                });
            }
        });
    }
    // The accept thread is joined first, because it appends to FConns and the loop below walks
    // that vector. The connection threads finish only after their clients have hung up, so both
    // connections must be ended before the peer is destroyed.
    ~EchoPeer()
    {
        ::shutdown(FListen, SHUT_RDWR);
        ::close(FListen);
        FAccept.join();
        for (auto& t : FConns)
            t.join();
    }
    uint16_t Port = 0;

private:
    size_t FBlock;
    int FListen;
    std::thread FAccept;
    std::vector<std::thread> FConns;
};

// Takes the port in host byte order; the caller owns the returned descriptor and closes it.
int BareConnect(uint16_t port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void BM_RoundTripBesideBareSocket(benchmark::State& state)
{
    const size_t block = size_t(state.range(0));
    // Fewer trips for large blocks keep the run short: 20 of 1 MB move about 21 MB each way, 2000
    // of 1 KB about 2 MB.
    const int tripsPerRun = block >= (1 << 20) ? 20 : 2000;
    EchoPeer peer(block);
    std::vector<uint8_t> out(block, 0x5A), in(block);
    double grid = 0, bare = 0;
    int runs = 0;

    int fd = BareConnect(peer.Port);
    TNetTCPClient client;
    client.Local = {NetLoopbackIP, 0};
    client.Peer = {NetLoopbackIP, peer.Port};
    // The timing loop runs inside the connection's callback, so connecting is not timed. The
    // counters below rely on the callback having finished when Connect returns.
    client.OnExecute = [&](TNetTCPBase*) {
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            for (int i = 0; i < tripsPerRun; ++i) {
                client.Connection.Send(out.data(), block);
                client.Connection.Receive(in.data(), block);
            }
            auto t1 = std::chrono::steady_clock::now();
            for (int i = 0; i < tripsPerRun; ++i) {
                ExactSend(fd, out.data(), block);
                ExactRecv(fd, in.data(), block);
            }
            auto t2 = std::chrono::steady_clock::now();
            grid += std::chrono::duration<double>(t1 - t0).count();
            bare += std::chrono::duration<double>(t2 - t1).count();
            ++runs;
        }
        // Closing our side ends the peer's loop; the linger drains nothing.
        client.Connection.Parent->Sock.Shutdown(2);
    };
    client.Connect();
    ::close(fd);
    const double trips = double(runs) * tripsPerRun;
    state.counters["grid_ms"] = 1000 * grid / trips;
    state.counters["bare_ms"] = 1000 * bare / trips;
    // Below 1 the grid is slower: 0.8 means a trip takes 1.25 times as long as over the bare
    // socket.
    state.counters["bare_per_grid"] = bare / grid;
}
// The library's own time column covers both loops together; the counters separate them.
BENCHMARK(BM_RoundTripBesideBareSocket)->Arg(1024)->Arg(1 << 20)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_HostItemsPerSecond(benchmark::State& state)
{
    using namespace vialtro::gridtest;
    constexpr int Clients = 8;
    constexpr int ItemsEach = 200;
    double seconds = 0;
    for (auto _ : state) {
        TGridServer server;
        // The base worker's Process does nothing: no-op items.
        StartHost(server, 4, [](TGridServer* p) { return new TGridServerWorker(p); });
        std::vector<TTestClient> clients(Clients);
        for (auto& c : clients) {
            c.ContextData[1] = {1, {1, 2, 3}};
            // ItemsEach is below 256, so uint8_t(i) gives each of a client's items a different
            // byte.
            for (int i = 0; i < ItemsEach; ++i)
                c.Items.push_back({0, 0, i, {1}, {uint8_t(i)}});
        }
        // The clock starts once the host is up and the items are filled in, and stops when the
        // slowest client has joined. Thread start and connecting are included, the server's
        // shutdown is not.
        auto t0 = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        for (auto& c : clients)
            threads.emplace_back([&c, &server] { c.Run(server.MainPort()); });
        for (auto& t : threads)
            t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        server.Shutdown();
    }
    // Divides by the hand-measured seconds, as the library's time also holds setup and shutdown.
    // Two iterations of 8 * 200 items make 3200; in 0.8 s that is 4000 per second.
    state.counters["items_per_second"] = double(Clients) * ItemsEach * double(state.iterations()) / seconds;
}
BENCHMARK(BM_HostItemsPerSecond)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Tests how a client discovers servers and how it serves one server's connection, at three levels:
 * hand-made datagrams and byte scripts, real hosts over loopback, and a private network namespace
 * for true broadcasts. Script holds the server's half of a conversation, written in advance;
 * RunScript plays it through ServeLink on the calling thread and returns the client's bytes, so
 * exact counts can be checked. With real hosts the state changes on other threads, so those tests
 * poll with WaitUntil and shut both sides down before reading unlocked results or leaving scope.
 */
#include "grid/client.h"
#include "grid_test_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <net/route.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <thread>

using namespace vialtro;
using namespace vialtro::gridtest;

namespace {

bool WaitUntil(const std::function<bool()>& done, int ms = 20000)
{
    // Polls every 5 ms, so the default allows 4000 tries, and checks once more after the last
    // sleep. Time spent inside the predicate is not counted, so the real wait can be longer than
    // ms.
    for (int i = 0; i < ms / 5; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

struct LinkFixture {
    TGridClient Client;
    TThreadLog* Log = new TThreadLog;
    LinkFixture()
    {
        Log->AddRef();
        Client.SetLog(Log);
        Client.ClassInput = [] { return new TBytes; };
        Client.ClassOutput = [] { return new TBytes; };
        Client.NewClassContext(1, [] { return new TBytes; });
    }
    // This body runs before Client is destroyed, so only the fixture's own reference is given back
    // here.
    ~LinkFixture() { Log->Release(); }
    bool Logged(const std::string& text) const
    {
        // A substring match over the whole log: a text logged earlier in the same test also
        // counts.
        for (int32_t i = 0; i < Log->Count(); ++i)
            if (Log->GetEntry(i)->Text.find(text) != std::string::npos)
                return true;
        return false;
    }
    // A running, closed task of `items` waiting items, each with a one-byte
    // input and, when given, the context.
    TGridClientTask* Task(int items, TGridClientContext* context = nullptr)
    {
        TGridClientTaskGroup* g = Client.NewTaskGroup();
        TGridClientTask* t = g->NewTask();
        for (int i = 0; i < items; ++i) {
            TGridClientTaskItem* item = t->NewItem();
            if (context)
                item->Requires(context);
            // Input and context are set before Thaw, while the item is not yet offered to servers.
            // The input is two bytes, the 2 in the byte sums of the link tests.
            static_cast<TBytes*>(item->Input.get())->Bytes = {static_cast<uint8_t>(i), 0x5A};
            item->Thaw();
        }
        t->Close();
        t->Resume();
        g->Resume();
        return t;
    }
};

// A server's side of a main-service connection written ahead as bytes.
struct Script {
    std::vector<uint8_t> Bytes;
    template <class T>
    Script& Put(T v)
    {
        // Copies the value's raw bytes in host order, so the argument's type decides the width on
        // the wire: int32_t writes 4 bytes, double 8. Callers cast where the literal's own type
        // would be wrong.
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        Bytes.insert(Bytes.end(), p, p + sizeof v);
        return *this;
    }
    Script& Token(uint8_t t) { return Put(t); }
    Script& Result(int32_t g, int32_t t, int32_t i, int32_t worker, double cpu, double perf, double service,
                   const std::vector<uint8_t>& payload)
    {
        // One token byte, four 4-byte ids and three doubles make 1 + 40, then an 8-byte length and
        // the payload. A five-byte output thus takes 54 bytes, of which the client counts 46
        // because the length is left out.
        Token(gtItemResult).Put(g).Put(t).Put(i).Put(worker).Put(cpu).Put(perf).Put(service);
        Put(static_cast<int64_t>(payload.size()));
        Bytes.insert(Bytes.end(), payload.begin(), payload.end());
        return *this;
    }
};

// Runs the server record's connection over a socketpair fed the script; the
// far end stops writing after it, so the link then meets the end of the
// stream. Returns what the client wrote.
std::vector<uint8_t> RunScript(TGridClientServer* server, const Script& script)
{
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
    // The whole script is written before anyone reads, and the client's answers wait unread until
    // ServeLink returns, so both must fit the socket buffers or this single thread would block.
    EXPECT_EQ(write(fds[1], script.Bytes.data(), script.Bytes.size()), static_cast<ssize_t>(script.Bytes.size()));
    // Closes only the writing direction; the client can still send its answers, which are read
    // below.
    shutdown(fds[1], SHUT_WR);
    server->ServeLink(fds[0]);
    std::vector<uint8_t> out;
    uint8_t buf[4096];
    ssize_t n;
    // Ends at the end of the stream or on an error, and both need ServeLink to have closed its
    // end; otherwise this read would wait forever.
    while ((n = read(fds[1], buf, sizeof buf)) > 0)
        out.insert(out.end(), buf, buf + n);
    close(fds[1]);
    return out;
}

// The name string the client sends first: a count of UTF-16 units and the units.
size_t NameBytes(const TGridClient& c) { return 4 + 2 * c.Name.size(); }

}  // namespace

TEST(GridClientDiscovery, AnnouncementsRegisterUpdateAndUnregisterByAddressAndPort)
{
    LinkFixture f;
    int registered = 0, updated = 0, unregistered = 0;
    f.Client.FOnServerRegister = [&](TGridClient*, TGridClientServer*) { ++registered; };
    f.Client.FOnServerUpdate = [&](TGridClient*, TGridClientServer*) { ++updated; };
    f.Client.FOnServerUnregister = [&](TGridClient*, TGridClientServer*) { ++unregistered; };
    // The address comes from the datagram's sender and the port from its body. Without info only
    // the id and port are written, which is complete for an offline or a query but a cut message
    // for an online.
    auto announce = [&](uint8_t id, uint16_t port, int32_t workers, bool info = true) {
        TNetStream s;
        s.WriteByte(id);
        s.WriteWord(port);
        if (info) {
            s.WriteString("render-7");
            s.WriteInteger(workers);
            s.WriteReal(12.5);
            s.WriteReal(0.25);
        }
        f.Client.HandleDatagram(MakeIP(10, 0, 0, 5), s);
    };
    struct TSender : TGridMsgSender {
        void SendMessage(std::unique_ptr<TGridMsg> m) override { Messages.push_back(std::move(m)); }
        std::vector<std::unique_ptr<TGridMsg>> Messages;
    };
    auto* sender = new TSender;
    f.Client.SetMsgSender(sender);
    announce(diServerOnline, 90, 2);
    TGridClientServer* s = f.Client.DoGetServer(TNetAddress{MakeIP(10, 0, 0, 5), 90});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name, "render-7");
    EXPECT_EQ(s->Workers, 2);
    EXPECT_EQ(s->Performance, 12.5);
    EXPECT_EQ(s->ServiceTime, 0.25);
    EXPECT_EQ(s->GetState(), TGridClientServerState::cssDisconnected);
    EXPECT_TRUE(f.Logged("Registered server 10.0.0.5:90"));
    // A reply from a known address and port changes the existing record, so s stays valid and only
    // the update handler runs.
    announce(diServerReply, 90, 4);
    EXPECT_EQ(s->Workers, 4);
    EXPECT_EQ(registered, 1);
    EXPECT_EQ(updated, 1);
    // A second main port on the same computer is a second server.
    announce(diServerOnline, 91, 1);
    EXPECT_EQ(f.Client.Servers.Count(), 2);
    // The sum over servers of workers times performance: 50 + 12.5 = 62.5.
    EXPECT_EQ(f.Client.GetPerformance(), 4 * 12.5 + 1 * 12.5);
    // A cut announcement registers nothing.
    EXPECT_ANY_THROW(announce(diServerOnline, 92, 1, false));
    EXPECT_EQ(f.Client.Servers.Count(), 2);
    announce(diServerOffline, 90, 0, false);
    EXPECT_EQ(unregistered, 1);
    EXPECT_EQ(f.Client.DoGetServer(TNetAddress{MakeIP(10, 0, 0, 5), 90}), nullptr);
    announce(diServerOffline, 90, 0, false);
    EXPECT_TRUE(f.Logged("Server 10.0.0.5:90 unknown"));
    // A query is meant for servers, so the client only logs it and its list stays as it was.
    announce(diServerQuery, 90, 0, false);
    EXPECT_TRUE(f.Logged("Unknown command"));
    EXPECT_EQ(f.Client.Servers.Count(), 1);
    // Register, update, register; then the offline of a known and an unknown one.
    std::vector<std::pair<int, bool>> seen;
    for (auto& m : sender->Messages) {
        if (auto* u = dynamic_cast<TGridMsgClientServerUpdate*>(m.get()))
            seen.push_back({u->Tag, u->Known});
        if (auto* o = dynamic_cast<TGridMsgClientServer*>(m.get())) {
            EXPECT_EQ(o->Action, TGridMsgClientServerAction::saOffline);
            seen.push_back({o->Tag, o->Known});
        }
    }
    // The cut announcement and the query leave no entry here, while the offline of a server
    // already gone is still reported, with Known false.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{mtClientServerUpdate, false},
                                                       {mtClientServerUpdate, true},
                                                       {mtClientServerUpdate, false},
                                                       {mtClientServer, true},
                                                       {mtClientServer, false}}));
    auto* reply = dynamic_cast<TGridMsgClientServerUpdate*>(sender->Messages[1].get());
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->Id, TGridNetDatagramId::diServerReply);
    EXPECT_EQ(reply->Server.Workers, 4);
    EXPECT_EQ(reply->Peer.Port, 90);
}

TEST(GridClientDiscovery, QueryOverLoopbackRegistersEachHostsMainPort)
{
    TGridServer hosts[2];
    LinkFixture f;
    for (TGridServer& h : hosts) {
        StartHost(h, 1);
        h.ServiceBroadcastStart(0);
        // Port 0 lets the system choose, so several hosts can share one machine; the client must
        // then be given each host's real port, before it sends the query.
        f.Client.BroadcastTargets.push_back({NetLoopbackIP, h.BroadcastPort()});
    }
    struct TSender : TGridMsgSender {
        void SendMessage(std::unique_ptr<TGridMsg> m) override
        {
            // Messages may come from the client's own threads. The ports are read without the lock
            // below, which is sound only because Shutdown has ended by then.
            std::lock_guard l(Lock);
            if (auto* s = dynamic_cast<TGridMsgService*>(m.get()))
                Ports.push_back(s->ServicePort);
        }
        std::mutex Lock;
        std::vector<uint16_t> Ports;
    };
    auto* sender = new TSender;
    sender->AddRef();
    f.Client.SetMsgSender(sender);
    f.Client.ServiceBroadcastStart(0);
    EXPECT_NE(f.Client.BroadcastPort(), 0);
    f.Client.BroadcastServerQuery(6001);
    ASSERT_TRUE(WaitUntil([&] { return f.Client.Servers.Count() == 2; }));
    for (TGridServer& h : hosts) {
        TGridClientServer* s = f.Client.DoGetServer(TNetAddress{NetLoopbackIP, h.MainPort()});
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Workers, 1);
    }
    // Read before Shutdown, since the stop is reported with port 0 and the expected list needs the
    // real one.
    const uint16_t bound = f.Client.BroadcastPort();
    f.Client.Shutdown();
    for (TGridServer& h : hosts)
        h.Shutdown();
    // The start names the port really bound, the stop 0.
    EXPECT_EQ(sender->Ports, (std::vector<uint16_t>{bound, 0}));
    sender->Release();
}

namespace {

// The address of a network that the tests make for themselves.
constexpr uint32_t PrivateNetworkIP = 0x0A4D0001;  // 10.77.0.1

// Runs body in a child process inside a network namespace of its own: its
// loopback device up and holding PrivateNetworkIP/24 beside 127.0.0.1, and
// a default route through it, so that a broadcast sent from that address
// goes round on this machine alone and comes back. The child's exit code
// (body's answer), or 77 when no namespace may be made here.
int InPrivateNetwork(const std::function<int()>& body)
{
    // Text still buffered at the fork would be copied into the child and printed a second time by
    // its own flush.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        return 77;
    if (child == 0) {
        // A new network namespace needs privileges. The second attempt adds a user namespace, in
        // which an ordinary user has them where the system permits it. The child has a single
        // thread here, which a new user namespace requires.
        if (::unshare(CLONE_NEWNET) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            ::_exit(77);
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        ifreq up{};
        std::strncpy(up.ifr_name, "lo", IFNAMSIZ - 1);
        ifreq address{};
        std::strncpy(address.ifr_name, "lo:1", IFNAMSIZ - 1);
        auto* in = reinterpret_cast<sockaddr_in*>(&address.ifr_addr);
        in->sin_family = AF_INET;
        in->sin_addr.s_addr = htonl(PrivateNetworkIP);
        // The copy brings along the interface name and address family. Address and netmask share
        // one union, so only the address part is then overwritten, giving /24 and the broadcast
        // address 10.77.0.255.
        ifreq mask = address;
        reinterpret_cast<sockaddr_in*>(&mask.ifr_netmask)->sin_addr.s_addr = htonl(0xFFFFFF00);
        // Destination and mask stay zero, which makes this the default route; only their address
        // families have to be filled in.
        rtentry route{};
        for (sockaddr* a : {&route.rt_dst, &route.rt_genmask})
            reinterpret_cast<sockaddr_in*>(a)->sin_family = AF_INET;
        route.rt_flags = RTF_UP;
        char device[] = "lo";
        route.rt_dev = device;
        // The order matters: the flags are read first so that IFF_UP is added to them, the address
        // must exist before its mask can be set, and the route needs the device up. The chain
        // stops at the first failure, leaving its errno for perror.
        if (fd < 0 || ::ioctl(fd, SIOCGIFFLAGS, &up) != 0 || (up.ifr_flags |= IFF_UP, ::ioctl(fd, SIOCSIFFLAGS, &up)) != 0 ||
            ::ioctl(fd, SIOCSIFADDR, &address) != 0 || ::ioctl(fd, SIOCSIFNETMASK, &mask) != 0 ||
            ::ioctl(fd, SIOCADDRT, &route) != 0) {
            // A setup that fails halfway also answers 77, so the caller skips the test instead of
            // failing it.
            std::perror("private network");
            ::_exit(77);
        }
        ::close(fd);
        const int result = body();
        // _exit skips the parent's inherited exit handlers but also the stdio flush, so that is
        // done by hand.
        std::fflush(nullptr);
        ::_exit(result);
    }
    int status = 0;
    // A child killed by a signal gives -1, which no exit code can equal, so a crash fails the test
    // and is not taken for a skip.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

}  // namespace

// Bound to an address of a network, the server's and the client's
// discovery readers were bound to that address itself, which never
// receives a broadcast: the server was never found ("Server not found").
// On a network of the test's own (no datagram leaves this machine), the
// client's one broadcast query is heard and answered by broadcast.
TEST(GridClientDiscovery, AServerBoundToANetworkAddressIsFoundByBroadcast)
{
    // The body runs in another process, where a failed expectation would not reach this test's
    // result, so it answers through its exit code. Server and client are created inside it because
    // their threads would not survive a fork.
    const int result = InPrivateNetwork([] {
        TGridServer server;
        server.BindAddress = static_cast<int32_t>(PrivateNetworkIP);
        StartHost(server, 1);
        server.ServiceBroadcastStart(0);
        LinkFixture f;
        f.Client.BindAddress = static_cast<int32_t>(PrivateNetworkIP);
        f.Client.ServiceBroadcastStart(0);
        f.Client.BroadcastServerQuery(server.BroadcastPort());
        const bool found = WaitUntil([&] { return f.Client.Servers.Count() == 1; }, 5000);
        // Being found is not enough: the record must carry the bound network address and the
        // server's main port, not the loopback address.
        const bool atItsAddress =
            found && f.Client.DoGetServer(TNetAddress{static_cast<int32_t>(PrivateNetworkIP), server.MainPort()}) != nullptr;
        f.Client.Shutdown();
        server.Shutdown();
        if (!found)
            std::fprintf(stderr, "no server found\n");
        return found && atItsAddress ? 0 : 1;
    });
    if (result == 77)
        GTEST_SKIP() << "no network namespace may be made here";
    EXPECT_EQ(result, 0);
}

TEST(GridClientLink, RequestWithNothingWaitingIsAnsweredNoItemAndCountsOneByte)
{
    LinkFixture f;
    TGridClientServer* s = f.Client.NewServer();
    std::vector<uint8_t> out = RunScript(s, Script().Token(gtItemRequest));
    ASSERT_EQ(out.size(), NameBytes(f.Client) + 1);
    EXPECT_EQ(out.back(), gtNoItem);
    // The name sent at the start is not part of the count, only the one-byte answer is.
    EXPECT_EQ(s->BytesSent, 1);
    EXPECT_EQ(s->BytesReceived, 1);
    EXPECT_EQ(s->GetState(), TGridClientServerState::cssDisconnected);
}

TEST(GridClientLink, LostServersThreeItemsWaitAgain)
{
    LinkFixture f;
    TGridClientTask* t = f.Task(3);
    TGridClientServer* s = f.Client.NewServer();
    // Each request takes one item, and the script then ends without a goodbye, so the client sees
    // a lost server holding three.
    RunScript(s, Script().Token(gtItemRequest).Token(gtItemRequest).Token(gtItemRequest));
    EXPECT_TRUE(f.Logged("Reissued 1 tasks, 3 items"));
    int32_t waiting = 0, total = 0;
    EXPECT_TRUE(t->GetItemCount(TGridClientTaskItemState::cisWaiting, waiting, total));
    EXPECT_EQ(total, 3);
    for (int32_t id = 0; id < 3; ++id) {
        EXPECT_EQ(t->DoGetItem(id)->ServerId, -1);
        EXPECT_EQ(t->DoGetItem(id)->WorkerId, -1);
    }
    // 17 bytes, no contexts, and a two-byte input, per item.
    EXPECT_EQ(s->BytesSent, 3 * (17 + 2));
}

TEST(GridClientLink, ResultCompletesTheItemAndCountsItsBytesAndWork)
{
    LinkFixture f;
    TGridClientContext* ctx = f.Client.NewContext(1);
    static_cast<TBytes*>(ctx->Data.get())->Bytes = {1, 2, 3};
    TGridClientTask* t = f.Task(1, ctx);
    TGridClientServer* s = f.Client.NewServer();
    const std::vector<uint8_t> output{9, 8, 7, 6, 5};
    Script script;
    // The request must come first: a result is accepted only for an item dispatched to this same
    // server.
    script.Token(gtItemRequest).Token(gtContextRequest).Put(ctx->Id);
    script.Result(t->GroupId, t->Id, 0, 1, 0.004, 2.0, 0.5, output).Token(gtServerGoodbye);
    std::vector<uint8_t> out = RunScript(s, script);
    TGridClientTaskItem* item = t->DoGetItem(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetState(), TGridClientTaskItemState::cisCompleted);
    EXPECT_EQ(static_cast<TBytes*>(item->Output.get())->Bytes, output);
    EXPECT_EQ(item->WorkerId, 1);
    // CPU time times 1440 times the reported performance, here 11.52.
    EXPECT_DOUBLE_EQ(item->CPUWork, 0.004 * 1440 * 2.0);
    EXPECT_EQ(s->ItemCount, 1);
    EXPECT_EQ(s->Performance, 2.0);
    EXPECT_EQ(t->GetState(), TGridClientTaskState::ctsCompleted);
    // 105, 104 and its id, the result, 106.
    EXPECT_EQ(s->BytesReceived, 1 + 5 + (1 + 40 + 5) + 1);
    // The item with one context, the context reply, the goodbye.
    EXPECT_EQ(s->BytesSent, (17 + 4 + 2) + (9 + 3) + 1);
    EXPECT_EQ(out.back(), gtClientGoodbye);
    EXPECT_EQ(out.size(), NameBytes(f.Client) + (17 + 4 + 2 + 8) + (9 + 3 + 8) + 1);
    f.Client.DeleteContext(ctx);
}

TEST(GridClientLink, ResultsForAbortedUnknownOrForeignItemsChangeNothing)
{
    LinkFixture f;
    TGridClientTask* t = f.Task(2);
    TGridClientServer* s = f.Client.NewServer();
    TGridClientServer* other = f.Client.NewServer();
    TGridClientTaskItem* foreign = f.Client.Schedule(other);
    // Puts the item in the other server's hands, so the first scripted result names a real,
    // dispatched item that this link does not own.
    foreign->SetStateFrom(TGridClientTaskItemState::cisWaiting, TGridClientTaskItemState::cisDispatched, other->Id);
    Script script;
    // Four complete results, each failing at a different lookup: owner, item, task, group. The
    // four log texts show that the link reads past a refused payload and goes on to the next
    // message.
    script.Result(t->GroupId, t->Id, foreign->Id, 0, 0.001, 1, 0, {1});
    script.Result(t->GroupId, t->Id, 99, 0, 0.001, 1, 0, {});
    script.Result(t->GroupId, 42, 0, 0, 0.001, 1, 0, {});
    script.Result(77, 0, 0, 0, 0.001, 1, 0, {});
    RunScript(s, script);
    EXPECT_EQ(foreign->GetState(), TGridClientTaskItemState::cisDispatched);
    EXPECT_TRUE(f.Logged("not dispatched to this server"));
    EXPECT_TRUE(f.Logged("Item 99 not found in task 0.0"));
    EXPECT_TRUE(f.Logged("Task 42 not found in group 0"));
    EXPECT_TRUE(f.Logged("Group 77 not found"));

    // Keeps the item readable after the abort, when its task may let go of it.
    foreign->AddRef();
    t->Abort();
    RunScript(s, Script().Result(t->GroupId, t->Id, foreign->Id, 0, 0.001, 1, 0, {1}));
    EXPECT_TRUE(f.Logged("Item 0.0.0 ignored, task 0.0 has been aborted"));
    EXPECT_EQ(foreign->GetState(), TGridClientTaskItemState::cisAborted);
    // The late payload was read off the link but never attached to the item.
    EXPECT_EQ(foreign->Output, nullptr);
    foreign->Release();
}

TEST(GridClientLink, BadAnswerClosesTheLinkAndReturnsItsItems)
{
    // One token that is no message at all, and one valid request for a context that does not
    // exist; both must end the link.
    for (uint8_t bad : {uint8_t(7), uint8_t(gtContextRequest)}) {
        LinkFixture f;
        TGridClientTask* t = f.Task(2);
        TGridClientServer* s = f.Client.NewServer();
        Script script;
        script.Token(gtItemRequest).Token(bad);
        if (bad == gtContextRequest)
            script.Put(int32_t(5));  // a context the client does not have
        // This request must not be served. Had the link gone on, two items would have been
        // dispatched and the log would say 2 items instead of 1.
        script.Token(gtItemRequest);
        RunScript(s, script);
        EXPECT_EQ(s->GetState(), TGridClientServerState::cssDisconnected);
        EXPECT_TRUE(f.Logged("Reissued 1 tasks, 1 items")) << int(bad);
        int32_t waiting = 0, total = 0;
        EXPECT_TRUE(t->GetItemCount(TGridClientTaskItemState::cisWaiting, waiting, total)) << int(bad);
    }
}

TEST(GridClientHosts, ItemsSpreadOverHostsBindingHoldsAndALostHostsItemsArriveOnce)
{
    constexpr int Hosts = 4, Items = 48;
    std::unique_ptr<TGridServer> hosts[Hosts];
    LinkFixture f;
    for (int h = 0; h < Hosts; ++h) {
        hosts[h] = std::make_unique<TGridServer>();
        hosts[h]->Name = "host" + std::to_string(h);
        hosts[h]->SleepPauseMs = 20;
        StartHost(*hosts[h], 2);
        hosts[h]->ServiceBroadcastStart(0);
        f.Client.BroadcastTargets.push_back({NetLoopbackIP, hosts[h]->BroadcastPort()});
    }
    f.Client.ServiceBroadcastStart(0);
    f.Client.BroadcastServerQuery(6001);
    ASSERT_TRUE(WaitUntil([&] { return f.Client.Servers.Count() == Hosts; }));

    TGridClientContext* ctx = f.Client.NewContext(1);
    static_cast<TBytes*>(ctx->Data.get())->Bytes = {4, 4, 4};
    TGridClientTask* t = f.Task(Items, ctx);
    // A second task bound to the first two hosts.
    TGridClientTask* bound = t->Parent->NewTask();
    TGridClientServer* servers[Hosts];
    for (int h = 0; h < Hosts; ++h)
        servers[h] = f.Client.DoGetServer(TNetAddress{NetLoopbackIP, hosts[h]->MainPort()});
    // Bound to hosts 0 and 1 only. Host 3 is the one stopped later, so this task can still finish.
    bound->BindServer(servers[0]->Id);
    bound->BindServer(servers[1]->Id);
    for (int i = 0; i < 8; ++i) {
        TGridClientTaskItem* item = bound->NewItem();
        static_cast<TBytes*>(item->Input.get())->Bytes = {static_cast<uint8_t>(100 + i)};
        item->Thaw();
    }
    bound->Close();
    bound->Resume();

    std::mutex lock;
    std::map<std::pair<int32_t, int32_t>, int> completions;
    std::map<std::pair<int32_t, int32_t>, int32_t> completedBy;
    f.Client.FOnItemTerminate = [&](TGridClientTaskItem* item) {
        // Completions arrive from the threads of several connections at once. The server id is
        // noted at this moment, for the check of the binding.
        std::lock_guard l(lock);
        if (item->GetState() == TGridClientTaskItemState::cisCompleted) {
            ++completions[{item->TaskId, item->Id}];
            completedBy[{item->TaskId, item->Id}] = item->ServerId;
        }
    };
    // Items made before the handler was set carry none.
    for (TGridClientTask* task : {t, bound})
        for (TGridClientTaskItem* item : task->Items.Snapshot())
            item->OnTerminate = f.Client.FOnItemTerminate;

    // Connecting comes last, after both tasks and the handlers are in place, so that no completion
    // goes uncounted.
    for (TGridClientServer* s : servers)
        s->Connect();
    // Midway one host goes away: its items are returned and done elsewhere.
    ASSERT_TRUE(WaitUntil([&] {
        std::lock_guard l(lock);
        // Twelve distinct items of either task, which leaves most of the 56 to be done when the
        // host goes.
        return completions.size() >= Items / 4;
    }));
    hosts[3]->Shutdown();
    ASSERT_TRUE(WaitUntil([&] {
        return t->GetState() == TGridClientTaskState::ctsCompleted &&
               bound->GetState() == TGridClientTaskState::ctsCompleted;
    }, 120000)) << "completed " << completions.size() << " of " << Items + 8;

    std::lock_guard l(lock);
    EXPECT_EQ(completions.size(), static_cast<size_t>(Items + 8));
    // The map's size shows that no item was lost; a count of 1 shows that an item returned by the
    // lost host was not completed twice.
    for (auto& [key, n] : completions)
        EXPECT_EQ(n, 1) << "item " << key.first << "." << key.second << " completed " << n << " times";
    for (TGridClientTaskItem* item : t->Items.Snapshot()) {
        std::vector<uint8_t> in = static_cast<TBytes*>(item->Input.get())->Bytes;
        // Recomputes the answer from the item's own input and the context bytes, so a mixed-up
        // input or a missing context would show.
        uint64_t d = Digest(in, {{4, 4, 4}});
        const auto& outBytes = static_cast<TBytes*>(item->Output.get())->Bytes;
        ASSERT_EQ(outBytes.size(), 8u);
        uint64_t got;
        std::memcpy(&got, outBytes.data(), 8);
        EXPECT_EQ(got, d) << item->ToString();
    }
    for (TGridClientTaskItem* item : bound->Items.Snapshot()) {
        int32_t by = completedBy[{item->TaskId, item->Id}];
        EXPECT_TRUE(by == servers[0]->Id || by == servers[1]->Id) << item->ToString() << " done by " << by;
    }
    std::set<int32_t> used;
    for (auto& [key, by] : completedBy)
        used.insert(by);
    // Host 3 may have finished nothing before it stopped, so three different hosts are required
    // and not four.
    EXPECT_GE(used.size(), 3u) << "items did not spread over the hosts";
    // The hosts end their connections first: a host waits for each client's
    // goodbye, while a connection that the client ends may still be leaving
    // the host when the host is destroyed.
    for (int h = 0; h < 3; ++h)
        hosts[h]->Shutdown();
    f.Client.Shutdown();
    // Deleted after the shutdown, when no connection can still be sending the context.
    f.Client.DeleteContext(ctx);
}

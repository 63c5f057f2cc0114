/*
 * Drives the networking code over real sockets and checks exact bytes, error codes and the
 * hand-over between threads. The connection tests use a Pair, two ends joined inside one process,
 * so one thread can send on A and then read on B. The transfer tests go through RunTransfer, which
 * puts the sending side on a second thread and gathers what both ends reported. The listener and
 * datagram tests bind to loopback with port 0, take the chosen port from Bound, and poll with a
 * deadline for counters that other threads raise.
 */
#include "grid/net.h"
#include "grid/udp.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <chrono>
#include <thread>

using namespace vialtro;

namespace {

// Two connected socket objects over a socketpair, both in the connected state.
struct Pair {
    TNetTCPClient A, B;
    Pair()
    {
        // No address or listener is involved: the kernel joins the two descriptors directly, and
        // bytes written before the other side reads wait in its buffer. That is what lets a test
        // send and receive on one thread.
        int fds[2];
        EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        A.Sock.Adopt(fds[0]);
        B.Sock.Adopt(fds[1]);
        // Connect never runs for these objects, so the state it would lead to is set by hand.
        A.State = TNetTCPBaseState::bsConnected;
        B.State = TNetTCPBaseState::bsConnected;
    }
    // Reads the raw bytes that A sent, without decoding them. The receive wants n bytes in full,
    // so n must not be more than A has already written, or the call waits for the rest.
    std::vector<uint8_t> Drain(size_t n)
    {
        std::vector<uint8_t> out(n);
        B.Connection.Receive(out.data(), n);
        return out;
    }
};

}  // namespace

TEST(GridNetStream, StringsAndStreamsHaveTheirExactWireForm)
{
    TNetStream s;
    s.WriteString("");
    s.WriteString("Οδός5");  // five letters, non-ASCII
    TNetStream empty;
    s.WriteStream(empty);
    // Two empty values and one text: a count of 4 bytes, a count of 4 with five 2-byte units (10),
    // and a stream length of 4, which makes 22 bytes.
    ASSERT_EQ(s.DataSize(), 4 + 4 + 10 + 4);
    const uint8_t* m = s.Memory();
    EXPECT_EQ(std::vector<uint8_t>(m, m + 4), std::vector<uint8_t>(4, 0));
    // The count is in characters, not bytes: 5 here, although the text takes 10 bytes. It starts
    // at offset 4, right behind the zero count of the empty string.
    EXPECT_EQ(m[4], 5);
    EXPECT_EQ(m[8], 0x9F);  // Ο = U+039F, low byte first
    EXPECT_EQ(m[9], 0x03);
    // Reading back from the start has to follow the order of writing, because nothing in the bytes
    // tells a string from a stream.
    s.SetPosition(0);
    EXPECT_EQ(s.ReadString(), "");
    EXPECT_EQ(s.ReadString(), "Οδός5");
    // ReadStream returns a new stream that the caller owns, hence the unique_ptr here and the
    // delete in the next test.
    std::unique_ptr<TNetStream> inner(s.ReadStream());
    EXPECT_EQ(inner->DataSize(), 0);
}

TEST(GridNetStream, CountsLargerThanTheRemainingBytesAreRefusedBeforeAllocating)
{
    struct Case {
        int32_t Count;
        // Two bytes follow each count, so even 3 is too many for a stream. 0x7FFFFFFF characters
        // would need 4294967294 bytes, a product that does not fit a signed 32-bit size, so the
        // check must not be made on a wrapped number.
        bool AsString;
    } cases[] = {{0x7FFFFFFF, true}, {1000, true}, {0x7FFFFFFF, false}, {-5, false}, {3, false}};
    for (const Case& c : cases) {
        TNetStream s;
        s.WriteLongInt(c.Count);
        s.WriteWord(0);
        s.SetPosition(0);
        if (c.AsString)
            EXPECT_THROW(s.ReadString(), EReadError) << c.Count;
        else
            EXPECT_THROW(delete s.ReadStream(), EReadError) << c.Count;
    }
    // A negative count is treated differently by the two readers: a string reads as empty, while a
    // stream with -5 is refused above.
    TNetStream neg;
    neg.WriteLongInt(-3);
    neg.SetPosition(0);
    EXPECT_EQ(neg.ReadString(), "");
}

TEST(GridConnection, EmptyStringIsFourZeroBytesAndEmptyStreamIsItsLengthAlone)
{
    Pair p;
    p.A.Connection.SendString("");
    EXPECT_EQ(p.Drain(4), std::vector<uint8_t>(4, 0));
    TMemoryStream empty;
    p.A.Connection.SendStream(empty);
    // A stream on a connection is announced by an 8-byte length, where TNetStream uses 4 bytes for
    // a nested one.
    EXPECT_EQ(p.Drain(8), std::vector<uint8_t>(8, 0));
    p.A.Connection.SendString("Οδός5");
    p.A.Connection.SendInt64(-2);
    p.A.Connection.SendReal(3.25);
    // The receives mirror the sends one by one. A receive of another width would shift each value
    // after it.
    EXPECT_EQ(p.B.Connection.ReceiveString(), "Οδός5");
    EXPECT_EQ(p.B.Connection.ReceiveInt64(), -2);
    EXPECT_EQ(p.B.Connection.ReceiveReal(), 3.25);
}

TEST(GridConnection, PeerCloseMidReceiveIsDisconnectedButAfterOwnShutdownIsShutdown)
{
    {
        Pair p;
        // A Word is 2 of the 4 bytes an Integer needs, so the end of the connection falls inside
        // the value and not between two messages.
        p.A.Connection.SendWord(7);
        p.A.Sock.Close();
        try {
            p.B.Connection.ReceiveInteger();
            FAIL();
        } catch (const ENetDisconnected& e) {
            EXPECT_STREQ(e.what(), "Connection closed by peer");
        }
    }
    {
        Pair p;
        // B shuts down before A closes, and this order is the point: B meets the same end of data
        // as above, but now reports it as its own shutdown with another exception type and text.
        p.B.Shutdown(1);
        p.A.Sock.Close();
        try {
            p.B.Connection.ReceiveInteger();
            FAIL();
        } catch (const ENetShutdown& e) {
            EXPECT_STREQ(e.what(), "Connection closed");
        }
    }
}

TEST(GridConnection, PeerStoppingMidMessageTimesOutInsteadOfHoldingTheThread)
{
    Pair p;
    // The limit is kept short because the test has to sit through it. A stays open and silent, so
    // the timeout is the one thing that can end this receive.
    p.B.TimeoutMs = 100;
    p.A.Connection.SendWord(1);  // half of an Integer
    try {
        p.B.Connection.ReceiveInteger();
        FAIL();
    } catch (const ENetException& e) {
        EXPECT_EQ(e.Code, 10060);
        EXPECT_EQ(e.Name, "WSAETIMEDOUT");
    }
}

TEST(GridConnection, AnnouncedStreamBeyondTheLimitIsRefusedWithoutAllocating)
{
    Pair p;
    p.B.MaxStream = 1024;
    // Just the length is sent, 1 TiB against a limit of 1024, and no body follows. The refusal
    // therefore has to come from the announced number.
    p.A.Connection.SendInt64(int64_t(1) << 40);
    TMemoryStream target;
    try {
        p.B.Connection.ReceiveStream(target);
        FAIL();
    } catch (const ENetException& e) {
        EXPECT_EQ(e.Code, 10040);
    }
    EXPECT_EQ(target.DataSize(), 0);
    // The refused length has been read in full, so these 4 bytes are the next thing B sees.
    // 0x40000000 characters of 2 bytes make 2^31 bytes, one more than a signed 32-bit size can
    // hold.
    p.A.Connection.SendInteger(0x40000000);  // a string of 2 GiB
    EXPECT_THROW(p.B.Connection.ReceiveString(), ENetException);
}

// The reasons the grid's English windows and logs show: the same English
// words on every machine (the system's own texts are in the machine's
// language), and words for an errno the Winsock table does not name, which
// said "Socket error 10123".
TEST(GridNetErrors, ReasonsAreEnglishWordsOnEveryMachineNeverBareNumbers)
{
    const struct {
        int32_t Code;
        const char* Reason;
    } rows[] = {
        {10061, "Connection refused"},
        {10060, "Connection timed out"},
        {10065, "No route to host"},
        {NetErrorFromErrno(-ENOMEDIUM), "No medium found"},
        {11001, "Host name lookup failed"},
        {10101, "Graceful shutdown in progress"},
        {10091, "Socket error 10091"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Code);
        EXPECT_EQ(NetErrorReason(row.Code), row.Reason);
        try {
            RaiseNetError(row.Code);
        } catch (const ENetException& e) {
            // The exception text is the symbolic name in brackets followed by the same reason that
            // NetErrorReason gives, so windows and logs agree.
            EXPECT_EQ(std::string(e.what()), "(" + NetErrorName(row.Code) + ") " + row.Reason);
        }
    }
}

TEST(GridNetErrors, WinsockNamesAndAddressTexts)
{
    try {
        RaiseNetError(10048);
        FAIL();
    } catch (const ENetException& e) {
        // A search backwards from position 0 can match at the very start and nowhere else, so this
        // is a prefix test.
        EXPECT_EQ(std::string(e.what()).rfind("(WSAEADDRINUSE) ", 0), 0u) << e.what();
        // The prefix with its brackets and blank is 16 characters long, so a longer text proves
        // that a reason follows it.
        EXPECT_GT(std::string(e.what()).size(), 16u);
        EXPECT_EQ(e.Name, "WSAEADDRINUSE");
        EXPECT_EQ(e.Code, 10048);
    }
    EXPECT_EQ(NetErrorName(10004), "WSAEINTR");
    EXPECT_EQ(NetErrorName(10093), "WSANOTINITIALISED");
    EXPECT_EQ(NetErrorName(11001), "WSAHOST_NOT_FOUND");
    EXPECT_EQ(NetErrorName(10071), "WSAEREMOTE");
    // Codes outside the table give a fixed word instead of an empty name; 10072 is the direct
    // neighbour of a known code.
    EXPECT_EQ(NetErrorName(10072), "Unknown");
    EXPECT_EQ(NetErrorFromErrno(-ECONNREFUSED), 10061);
    EXPECT_EQ(NetErrorFromErrno(-ECONNRESET), 10053);
    EXPECT_EQ(NetErrorFromErrno(-EHOSTUNREACH), 10065);

    int32_t ip = StrToIP("192.168.1.2");
    EXPECT_EQ(ip, MakeIP(192, 168, 1, 2));
    EXPECT_EQ(uint32_t(ip) >> 24, 192u);
    EXPECT_EQ(NetAddressToStr({ip, 6001}), "192.168.1.2:6001");
    // Octets missing at the end count as zero, so a shortened address is accepted.
    EXPECT_EQ(StrToIP("10.1.2"), MakeIP(10, 1, 2, 0));
    try {
        // An octet above 255 is refused and does not spill over into its neighbour.
        StrToIP("10.300.0.1");
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Not a valid IP");
    }
    EXPECT_EQ(IPToStr(NetBroadcastIP), "255.255.255.255");
}

namespace {

// What one side of a transfer reported. The counters start at -1 so that a finish with 0 bytes can
// be told from an OnFinish that never ran.
struct TransferRun {
    int32_t FinishCount = -1;
    int64_t FinishTotal = -1;
    TNetTCPTransferState End = TNetTCPTransferState::tsNone;
};

// Runs one whole transfer over a fresh Pair and fills both results. A cancel flag takes effect
// before either side starts, so it is met at the handshake and not at some block that depends on
// timing. A non-null blocks collects the size of each block the receiver reports.
void RunTransfer(TMemoryStream& source, TMemoryStream& target, bool cancelSender, bool cancelReceiver,
                 TransferRun& sent, TransferRun& received, int32_t receiverBlock = 65536,
                 std::vector<int32_t>* blocks = nullptr)
{
    Pair p;
    TNetTCPTransfer tx, rx;
    tx.Connection = &p.A.Connection;
    rx.Connection = &p.B.Connection;
    rx.ReqBlockSize = receiverBlock;
    tx.OnFinish = [&](TNetTCPTransfer*, int32_t c, int64_t t) { sent.FinishCount = c; sent.FinishTotal = t; };
    rx.OnFinish = [&](TNetTCPTransfer*, int32_t c, int64_t t) { received.FinishCount = c; received.FinishTotal = t; };
    if (blocks)
        rx.OnProgress = [&](TNetTCPTransfer*, int32_t, int64_t, int32_t last) { blocks->push_back(last); };
    if (cancelSender)
        tx.Cancel();
    if (cancelReceiver)
        rx.Cancel();
    // Both sides exchange a handshake and wait for each other's answers, so they cannot run one
    // after the other on one thread.
    std::thread t([&] { tx.Send(source); });
    rx.Receive(target);
    // The join comes before the states are read, so the sender has left Send by then. The lambda
    // also refers to locals of this function, which must outlive the thread.
    t.join();
    sent.End = tx.GetState();
    received.End = rx.GetState();
}

}  // namespace

TEST(GridTransfer, BlocksAreTheSmallerRequestAndTheStreamArrivesWhole)
{
    TMemoryStream source, target;
    source.SetSize(1 << 20);
    for (int i = 0; i < (1 << 20); ++i)
        source.Memory()[i] = uint8_t(i * 7);
    TransferRun s, r;
    std::vector<int32_t> blocks;
    RunTransfer(source, target, false, false, s, r, 40000, &blocks);
    EXPECT_EQ(s.End, TNetTCPTransferState::tsCompleted);
    EXPECT_EQ(r.End, TNetTCPTransferState::tsCompleted);
    ASSERT_EQ(target.DataSize(), source.DataSize());
    EXPECT_EQ(std::memcmp(target.Memory(), source.Memory(), 1 << 20), 0);
    EXPECT_EQ(blocks.front(), 40000);
    // 1048576 bytes make 26 blocks of 40000, which is 1040000, and a last one of 8576: 27 in all.
    EXPECT_EQ(blocks.size(), size_t((1 << 20) / 40000 + 1));
    EXPECT_EQ(r.FinishCount, 1 << 20);

    TMemoryStream none, none2;
    TransferRun s0, r0;
    RunTransfer(none, none2, false, false, s0, r0);
    EXPECT_EQ(r0.End, TNetTCPTransferState::tsCompleted);
    // An empty stream still completes and reports 0, not the -1 of a callback that never came.
    EXPECT_EQ(r0.FinishCount, 0);
}

TEST(GridTransfer, CancelBeforeTheHandshakeMovesNothingAndThePeerSeesCancelledByPeer)
{
    TMemoryStream source, target;
    source.SetSize(5000);
    TransferRun s, r;
    RunTransfer(source, target, true, false, s, r);
    // OnFinish runs for a cancelled transfer too, on both sides, with nothing counted.
    EXPECT_EQ(s.FinishCount, 0);
    EXPECT_EQ(r.FinishCount, 0);
    EXPECT_EQ(s.End, TNetTCPTransferState::tsCancelled);
    EXPECT_EQ(r.End, TNetTCPTransferState::tsCancelledByPeer);

    TransferRun s2, r2;
    // The same source serves again, now with the receiver cancelling, so the two end states change
    // sides.
    RunTransfer(source, target, false, true, s2, r2);
    EXPECT_EQ(s2.FinishCount, 0);
    EXPECT_EQ(r2.FinishCount, 0);
    EXPECT_EQ(s2.End, TNetTCPTransferState::tsCancelledByPeer);
}

TEST(GridListener, FailingConnectStepCostsOnlyThatConnectionNotTheAcceptLoop)
{
    // The server is made with new and given up through Free at the end, not by delete or by
    // leaving the scope.
    auto* server = new TNetTCPServer;
    server->Local = {NetLoopbackIP, 0};
    server->Threaded = true;
    server->ClientsThreaded = true;
    server->ClientTimeoutMs = 2000;
    std::atomic<int> served{0}, disconnected{0};
    server->OnClientConnect = [](TNetTCPBase* c) {
        auto* sc = static_cast<TNetTCPServerClient*>(c);
        // The first byte decides the connect step and the second the execution, so a client can
        // choose the stage at which its connection fails.
        if (sc->Connection.ReceiveByte() == 0)
            throw std::runtime_error("bad hello");
    };
    server->OnClientExecute = [&](TNetTCPBase* c) {
        auto* sc = static_cast<TNetTCPServerClient*>(c);
        uint8_t b = sc->Connection.ReceiveByte();
        if (b == 9)
            throw std::runtime_error("not a transport failure");
        sc->Connection.SendByte(uint8_t(b + 1));
        ++served;
    };
    server->OnClientDisconnect = [&](TNetTCPBase*) { ++disconnected; };
    server->Start();
    uint16_t port = server->Bound.Port;
    // Bound holds the real port after Start, while Local still says 0.
    ASSERT_NE(port, 0);

    auto talk = [&](uint8_t hello, uint8_t value, int expect) {
        TNetTCPClient c;
        c.Local = {NetLoopbackIP, 0};
        c.Peer = {NetLoopbackIP, port};
        c.TimeoutMs = 5000;
        // -2 lies outside the range of a byte, so it stays in place exactly when ReceiveByte did
        // not return.
        int got = -2;
        c.OnExecute = [&](TNetTCPBase*) {
            c.Connection.SendByte(hello);
            c.Connection.SendByte(value);
            got = c.Connection.ReceiveByte();
        };
        c.Connect();
        // The check relies on OnExecute having run by the time Connect returns.
        EXPECT_EQ(got, expect);
    };
    talk(0, 1, -2);  // the connect step fails: the peer sees the end
    talk(1, 9, -2);  // the execution fails: closed, not left open
    // Value 4 is answered with 5. This passes only if the two failures before it left the accept
    // loop running.
    talk(1, 4, 5);   // the loop still accepts and serves
    EXPECT_EQ(served.load(), 1);
    // Until the last client has gone (the bound only ends one that never
    // goes).
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (server->ClientCount() > 0 && std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server->ClientCount(), 0);
    server->Free();
}

TEST(GridListener, AConnectionThatEndsOnItsOwnThreadAtOnceIsNotTouchedByTheAcceptLoopAfterwards)
{
    // Each accepted connection is served on its own thread, which removes it
    // when it ends; these end at once, so the accept loop must not look at
    // one again after handing it over.
    auto* server = new TNetTCPServer;
    server->Local = {NetLoopbackIP, 0};
    server->Threaded = true;
    server->ClientsThreaded = true;
    server->ClientTimeoutMs = 2000;
    // Atomic because many connection threads may raise it at the same moment.
    std::atomic<int> executed{0};
    server->OnClientExecute = [&](TNetTCPBase*) { ++executed; };
    server->Start();
    const uint16_t port = server->Bound.Port;
    ASSERT_NE(port, 0);
    // The hand-over is a matter of timing, so it is repeated many times to give the threads a
    // chance to meet.
    constexpr int connections = 300;
    for (int i = 0; i < connections; ++i) {
        TNetTCPClient c;
        c.Local = {NetLoopbackIP, 0};
        c.Peer = {NetLoopbackIP, port};
        c.TimeoutMs = 5000;
        c.Connect();
    }
    const auto gone = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Both conditions are needed: the client count can be 0 while connections still wait to be
    // accepted, and an execution can be counted before its connection has been removed.
    while ((executed.load() < connections || server->ClientCount() > 0) &&
           std::chrono::steady_clock::now() < gone)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(executed.load(), connections);
    EXPECT_EQ(server->ClientCount(), 0);
    server->Free();
}

TEST(GridDatagram, StopEndsTheReadingLoopAndOversizedDatagramsRaiseMessageSize)
{
    // Declared before the reader, so on leaving the scope the reader is destroyed first and the
    // log it writes to is still there.
    auto log = TRef<TThreadLog>(new TThreadLog);
    TNetUDPBase reader;
    reader.Threaded = true;
    reader.SetReuseAddress(true);
    reader.Local = {NetLoopbackIP, 0};
    std::atomic<int> small{0}, oversized{0};
    reader.OnExecute = [&](TNetUDPBase* u) {
        TNetStream s;
        for (;;) {
            int32_t ip;
            uint16_t port;
            try {
                int32_t n = u->Connection.Receive(ip, port, s);
                // A negative result is the sign that Stop ended the receive. An exception, in
                // contrast, leaves the loop running, so one oversized datagram does not stop the
                // reader.
                if (n < 0)
                    return;
                ++small;
            } catch (const ENetException& e) {
                if (e.Code == 10040)
                    ++oversized;
            }
        }
    };
    reader.Start(log.get());
    TNetUDPBase sender;
    sender.Local = {NetLoopbackIP, 0};
    sender.Bind();
    std::vector<uint8_t> big(2000, 1);
    sender.Connection.Send(NetLoopbackIP, reader.Bound.Port, big.data(), 2000);
    sender.Connection.Send(NetLoopbackIP, reader.Bound.Port, big.data(), 10);
    // Until the small datagram has come (the bound only ends a reader that
    // never reads it); the large one, sent first, came before it.
    const auto read = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (small.load() == 0 && std::chrono::steady_clock::now() < read)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(oversized.load(), 1);
    EXPECT_EQ(small.load(), 1);
    // Stop comes before the log is searched, because the entry looked for is written when the
    // blocked receive is broken off.
    reader.Stop();
    bool interrupted = false;
    // The text is searched and not compared whole, since the log puts the elapsed time in front of
    // it.
    for (int i = 0; i < log->Count(); ++i)
        if (log->GetEntry(i)->Text.find("[UDP] # Blocking receive interrupted") != std::string::npos)
            interrupted = true;
    EXPECT_TRUE(interrupted);

    // Two readers with reuse-address share a port.
    TNetUDPBase a, b;
    a.SetReuseAddress(true);
    b.SetReuseAddress(true);
    a.Local = {NetLoopbackIP, 0};
    a.Bind();
    // Bound carries the port the system picked for a. Copying Local would hand over port 0 and
    // give b a port of its own.
    b.Local = a.Bound;
    EXPECT_NO_THROW(b.Bind());
}

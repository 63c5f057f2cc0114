/*
 * Runs a load test over loopback in which 64 clients give 32 items each to the same four hosts,
 * 2048 items in all. Each client has its own context and task, and its completion callback counts
 * results by item id under the node's lock. The test thread polls those counts, shuts one host
 * down after about a third of the results, and waits for the rest. At the end it recomputes the
 * digests and compares them with the outputs.
 */
#include "grid/client.h"
#include "grid_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

using namespace vialtro;
using namespace vialtro::gridtest;

// Many client schedulers share four hosts; one host goes away midway. Every
// item must come back exactly once with the digest of its input and context.
TEST(GridClientLoad, SixtyFourClientsOnFourHostsLoseOneAndGetEveryResultOnce)
{
    constexpr int Hosts = 4, Clients = 64, Items = 32;
    std::unique_ptr<TGridServer> hosts[Hosts];
    for (int h = 0; h < Hosts; ++h) {
        hosts[h] = std::make_unique<TGridServer>();
        hosts[h]->Name = "load" + std::to_string(h);
        hosts[h]->SleepPauseMs = 20;
        StartHost(*hosts[h], 2);
    }
    struct Node {
        std::unique_ptr<TGridClient> Client;
        TGridClientTask* Task = nullptr;
        std::vector<uint8_t> Context;
        std::mutex Lock;
        std::map<int32_t, int> Completions;
    };
    std::vector<std::unique_ptr<Node>> nodes;
    for (int c = 0; c < Clients; ++c) {
        auto n = std::make_unique<Node>();
        n->Client = std::make_unique<TGridClient>();
        TGridClient& client = *n->Client;
        client.Name = "c" + std::to_string(c);
        client.ClassInput = [] { return new TBytes; };
        client.ClassOutput = [] { return new TBytes; };
        client.NewClassContext(1, [] { return new TBytes; });
        // Moving n into nodes later moves only the unique_ptr, so this address stays good for the
        // callback.
        Node* raw = n.get();
        client.FOnItemTerminate = [raw](TGridClientTaskItem* item) {
            if (item->GetState() != TGridClientTaskItemState::cisCompleted)
                return;
            std::lock_guard l(raw->Lock);
            ++raw->Completions[item->Id];
        };
        TGridClientContext* ctx = client.NewContext(1);
        // Item 5 of client 2 has input {5, 2} and context {2, 0xC7, 6}, so a result that reached
        // the wrong item or client shows up as a wrong digest.
        n->Context = {static_cast<uint8_t>(c), 0xC7, static_cast<uint8_t>(c * 3)};
        static_cast<TBytes*>(ctx->Data.get())->Bytes = n->Context;
        TGridClientTaskGroup* g = client.NewTaskGroup();
        n->Task = g->NewTask();
        for (int i = 0; i < Items; ++i) {
            TGridClientTaskItem* item = n->Task->NewItem();
            item->Requires(ctx);
            static_cast<TBytes*>(item->Input.get())->Bytes = {static_cast<uint8_t>(i), static_cast<uint8_t>(c)};
            item->Thaw();
        }
        // The items keep the context they require, so the client can drop it before any of them
        // has run.
        client.DeleteContext(ctx);
        // Only a closed task can complete, and the ctsCompleted check below depends on that.
        n->Task->Close();
        n->Task->Resume();
        g->Close();
        g->Resume();
        for (int h = 0; h < Hosts; ++h) {
            TGridClientServer* s = client.NewServer();
            s->Peer = {NetLoopbackIP, hosts[h]->MainPort()};
            s->Workers = 2;
        }
        nodes.push_back(std::move(n));
    }
    for (auto& n : nodes) {
        std::vector<TGridClientServer*> servers;
        n->Client->GetServers(servers);
        for (TGridClientServer* s : servers)
            s->Connect();
    }
    // Counts distinct ids, so an item that completes twice cannot stand in for a missing one; it
    // shows up later as times == 2.
    auto completed = [&] {
        int done = 0;
        for (auto& n : nodes) {
            std::lock_guard l(n->Lock);
            done += static_cast<int>(n->Completions.size());
        }
        return done;
    };
    // Both waits share this start, so the 120 s cover the whole run and not each wait.
    const auto start = std::chrono::steady_clock::now();
    auto waitFor = [&](int count) {
        while (completed() < count) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(120))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    };
    // 2048 / 3 gives 682, so at most 1366 results are still due when host 2 goes.
    ASSERT_TRUE(waitFor(Clients * Items / 3)) << completed() << " results before the loss";
    hosts[2]->Shutdown();
    if (!waitFor(Clients * Items)) {
        std::ostringstream missing;
        for (size_t c = 0; c < nodes.size(); ++c) {
            std::lock_guard l(nodes[c]->Lock);
            for (int32_t i = 0; i < Items; ++i)
                if (!nodes[c]->Completions.count(i))
                    missing << " " << c << "." << i;
        }
        FAIL() << "missing after 120 s:" << missing.str();
    }
    for (auto& n : nodes) {
        std::lock_guard l(n->Lock);
        EXPECT_EQ(n->Task->GetState(), TGridClientTaskState::ctsCompleted);
        for (auto& [id, times] : n->Completions)
            EXPECT_EQ(times, 1) << n->Client->Name << " item " << id;
        for (TGridClientTaskItem* item : n->Task->Items.Snapshot()) {
            uint64_t want = Digest(static_cast<TBytes*>(item->Input.get())->Bytes, {n->Context});
            const auto& out = static_cast<TBytes*>(item->Output.get())->Bytes;
            ASSERT_EQ(out.size(), 8u);
            uint64_t got;
            std::memcpy(&got, out.data(), 8);
            EXPECT_EQ(got, want) << n->Client->Name << " " << item->ToString();
        }
    }
    for (int h = 0; h < Hosts; ++h)
        if (h != 2)
            hosts[h]->Shutdown();
    // Members are destroyed in reverse order, so Lock and Completions go before Client; the
    // shutdown comes here, while all that the callback touches still exists.
    for (auto& n : nodes)
        n->Client->Shutdown();
}

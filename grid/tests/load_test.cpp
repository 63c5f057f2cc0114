// 64 clients, each submitting 50 items that share one context, against one
// host with 4 workers. Every result is checked; a 120 s deadline guards
// against a hang and lists what is missing.
#include "grid/server.h"
#include "grid_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <set>
#include <thread>

using namespace vialtro;
using namespace vialtro::gridtest;

TEST(GridLoad, SixtyFourClientsGetEveryResultOnceAndCorrect)
{
    constexpr int ClientCount = 64;
    constexpr int ItemsEach = 50;
    TGridServer server;
    StartHost(server, 4);
    uint16_t port = server.MainPort();

    std::vector<TTestClient> clients(ClientCount);
    for (int c = 0; c < ClientCount; ++c) {
        TTestClient& tc = clients[size_t(c)];
        tc.Name = "client " + std::to_string(c);
        tc.ContextData[1] = {1, std::vector<uint8_t>(64 + c, uint8_t(c))};
        for (int i = 0; i < ItemsEach; ++i)
            tc.Items.push_back({c, 1, i, {1}, {uint8_t(i), uint8_t(c), 7}});
    }
    std::mutex lock;
    std::condition_variable done;
    int finished = 0;
    std::vector<std::string> errors(ClientCount);
    std::vector<std::thread> threads;
    for (int c = 0; c < ClientCount; ++c)
        threads.emplace_back([&, c] {
            try {
                clients[size_t(c)].Run(port);
            } catch (const std::exception& e) {
                errors[size_t(c)] = e.what();
            }
            std::lock_guard l(lock);
            ++finished;
            done.notify_all();
        });
    bool inTime;
    {
        std::unique_lock l(lock);
        inTime = done.wait_for(l, std::chrono::seconds(120), [&] { return finished == ClientCount; });
    }
    if (!inTime) {
        std::string missing;
        for (int c = 0; c < ClientCount; ++c)
            if (clients[size_t(c)].Results.size() != ItemsEach)
                missing += " client " + std::to_string(c) + " has " +
                           std::to_string(clients[size_t(c)].Results.size()) + ";";
        ADD_FAILURE() << "not done in 120 s:" << missing;
        server.Shutdown();  // ends the connections so that the threads end
    }
    for (auto& t : threads)
        t.join();

    int64_t total = 0;
    for (int c = 0; c < ClientCount; ++c) {
        TTestClient& tc = clients[size_t(c)];
        EXPECT_EQ(errors[size_t(c)], "") << c;
        EXPECT_TRUE(tc.GotGoodbye) << c;
        EXPECT_EQ(tc.ContextRequests, std::vector<int32_t>{1}) << c;
        std::set<int32_t> seen;
        for (const TResult& r : tc.Results) {
            EXPECT_EQ(r.Group, c);
            EXPECT_TRUE(seen.insert(r.Id).second) << "client " << c << " got item " << r.Id << " twice";
            ASSERT_GE(r.Id, 0);
            ASSERT_LT(r.Id, ItemsEach);
            uint64_t d = Digest(tc.Items[size_t(r.Id)].Input, {tc.ContextData[1].second});
            std::vector<uint8_t> expect(8);
            std::memcpy(expect.data(), &d, 8);
            EXPECT_EQ(r.Output, expect) << "client " << c << " item " << r.Id;
        }
        EXPECT_EQ(seen.size(), size_t(ItemsEach)) << c;
        total += int64_t(tc.Results.size());
    }
    EXPECT_EQ(total, ClientCount * ItemsEach);
    // Until every client has gone, however long the machine takes (the
    // bound only ends a client that never goes).
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (server.Clients.Count() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(server.Clients.Count(), 0);
    EXPECT_EQ(server.ItemsCompleted, ClientCount * ItemsEach);
    EXPECT_EQ(server.ItemsAborted, 0);
    if (server.GetState() != TGridServerState::sssTerminated)
        server.Shutdown();
}

#include "platform/work_pieces.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <numeric>
#include <set>
#include <stdexcept>
#include <thread>
#include <ctime>
#include <vector>

using namespace vialtro::platform;

namespace {

struct TLimit {
    explicit TLimit(std::size_t n) { SetWorkThreadLimit(n); }
    ~TLimit() { SetWorkThreadLimit(0); }
};

// The threads that ran the pieces of a batch. A piece notes its thread and
// waits until a second thread has taken one: the workers must take part,
// however busy the machine is (the bound only ends a batch they never join).
class TThreadsSeen {
public:
    void Note()
    {
        std::lock_guard lock(FLock);
        FThreads.insert(std::this_thread::get_id());
    }
    void NoteAndWaitForASecond()
    {
        Note();
        while (Count() < 2 && std::chrono::steady_clock::now() < FUntil)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::size_t Count()
    {
        std::lock_guard lock(FLock);
        return FThreads.size();
    }

private:
    std::mutex FLock;
    std::set<std::thread::id> FThreads;
    const std::chrono::steady_clock::time_point FUntil = std::chrono::steady_clock::now() + std::chrono::seconds(60);
};

TEST(WorkPieces, PieceRangesCoverEveryItemOnceInOrder)
{
    for (std::size_t count : {0u, 1u, 7u, 1000u, 1001u})
        for (std::size_t pieces : {1u, 2u, 3u, 8u}) {
            std::size_t next = 0;
            for (std::size_t i = 0; i < pieces; ++i) {
                const TPieceRange r = PieceRange(count, pieces, i);
                EXPECT_EQ(r.First, next) << count << " " << pieces << " " << i;
                EXPECT_LE(r.Last - r.First, count / pieces + 1);
                next = r.Last;
            }
            EXPECT_EQ(next, count) << count << " " << pieces;
        }
}

TEST(WorkPieces, EveryPieceRunsExactlyOnceWhateverTheThreads)
{
    for (std::size_t threads : {1u, 2u, 8u}) {
        TLimit limit(threads);
        for (int round = 0; round < 50; ++round) {
            std::vector<std::atomic<int>> runs(37);
            RunPieces(runs.size(), [&](std::size_t i) { runs[i].fetch_add(1); });
            for (std::size_t i = 0; i < runs.size(); ++i)
                ASSERT_EQ(runs[i].load(), 1) << threads << " threads, piece " << i;
        }
    }
}

TEST(WorkPieces, PiecesRunOnMoreThanOneThreadWhenAllowed)
{
    TLimit limit(4);
    if (WorkThreads() < 2)
        GTEST_SKIP() << "one processor";
    TThreadsSeen seen;
    // Each piece waits until a second thread has taken one, so that the
    // workers get some however busy the machine is.
    RunPieces(64, [&](std::size_t) { seen.NoteAndWaitForASecond(); });
    EXPECT_GT(seen.Count(), 1u);
}

TEST(WorkPieces, NestedPiecesRunOnTheirThreadWithoutDeadlock)
{
    TLimit limit(4);
    std::atomic<int> inner{0};
    RunPieces(8, [&](std::size_t) { RunPieces(5, [&](std::size_t) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 40);
}

TEST(WorkPieces, AFailingPieceIsThrownToTheCallerAndThePoolStaysUsable)
{
    TLimit limit(4);
    EXPECT_THROW(RunPieces(16,
                           [&](std::size_t i) {
                               if (i == 3)
                                   throw std::runtime_error("piece 3");
                           }),
                 std::runtime_error);
    std::atomic<int> runs{0};
    RunPieces(16, [&](std::size_t) { runs.fetch_add(1); });
    EXPECT_EQ(runs.load(), 16);
}

TEST(WorkPieces, CallersOnTwoThreadsBothGetTheirPiecesDone)
{
    TLimit limit(4);
    std::atomic<int> a{0}, b{0};
    std::thread other([&] {
        for (int k = 0; k < 100; ++k)
            RunPieces(9, [&](std::size_t) { a.fetch_add(1); });
    });
    for (int k = 0; k < 100; ++k)
        RunPieces(7, [&](std::size_t) { b.fetch_add(1); });
    other.join();
    EXPECT_EQ(a.load(), 900);
    EXPECT_EQ(b.load(), 700);
}

// Batches that follow each other closely meet workers still looking for
// work: every piece of every batch runs once, and the workers take part.
TEST(WorkPieces, BackToBackBatchesRunEveryPieceOnceAndUseTheWorkers)
{
    TLimit limit(4);
    TThreadsSeen seen;
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::atomic<int>> runs(6);
        RunPieces(runs.size(), [&](std::size_t i) {
            runs[i].fetch_add(1);
            if (round % 100 == 0)
                seen.Note();
        });
        for (std::size_t i = 0; i < runs.size(); ++i)
            ASSERT_EQ(runs[i].load(), 1) << "round " << round << ", piece " << i;
        // Now and then a pause longer than the workers look for work: they
        // sleep and must be woken.
        if (round % 500 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A batch whose pieces each wait (a bounded time) until a second thread
    // has taken one: a worker must take part, however busy the machine is.
    if (WorkThreads() >= 2) {
        RunPieces(4, [&](std::size_t) { seen.NoteAndWaitForASecond(); });
        EXPECT_GT(seen.Count(), 1u);
    }
}

// The workers look for the next batch only briefly: a pool left without
// work does not keep the processors busy.
TEST(WorkPieces, IdleWorkersStopSpinningSoon)
{
    TLimit limit(4);
    if (WorkThreads() < 2)
        GTEST_SKIP() << "one processor";
    RunPieces(8, [](std::size_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    auto processTime = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
    };
    const auto before = processTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto used = processTime() - before;
    // Workers spinning the whole time would use 900 ms of processor time.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(used).count(), 150);
}

// The work beside the pieces stays on the calling thread, runs once, and
// overlaps the pieces where there are workers; its failure reaches the caller
// only after the pieces that started are done.
TEST(WorkPieces, WorkBesideThePiecesRunsOnceOnTheCallingThread)
{
    for (std::size_t threads : {1u, 4u}) {
        TLimit limit(threads);
        const auto caller = std::this_thread::get_id();
        std::atomic<int> pieces{0}, besides{0};
        std::atomic<bool> besideOnCaller{false};
        RunPiecesBeside(
            12, [&](std::size_t) { pieces.fetch_add(1); },
            [&] {
                besides.fetch_add(1);
                besideOnCaller = std::this_thread::get_id() == caller;
            });
        EXPECT_EQ(pieces.load(), 12) << threads;
        EXPECT_EQ(besides.load(), 1) << threads;
        EXPECT_TRUE(besideOnCaller.load()) << threads;

        std::atomic<int> running{0}, leftRunning{0};
        EXPECT_THROW(RunPiecesBeside(
                         8,
                         [&](std::size_t) {
                             running.fetch_add(1);
                             std::this_thread::sleep_for(std::chrono::milliseconds(2));
                             running.fetch_sub(1);
                         },
                         [&] { throw std::runtime_error("beside"); }),
                     std::runtime_error);
        leftRunning = running.load();
        EXPECT_EQ(leftRunning.load(), 0) << "a piece still running after the throw, " << threads << " threads";
    }
    TLimit limit(4);
    // Pieces run from the work beside, as from a piece, do not wait for the
    // batch they are beside.
    std::atomic<int> nested{0}, outer{0};
    RunPiecesBeside(
        6, [&](std::size_t) { outer.fetch_add(1); },
        [&] { RunPieces(5, [&](std::size_t) { nested.fetch_add(1); }); });
    EXPECT_EQ(nested.load(), 5);
    EXPECT_EQ(outer.load(), 6);
    if (WorkThreads() < 2)
        GTEST_SKIP() << "one processor";
    // The pieces go on while the caller is busy beside them.
    std::atomic<int> doneWhileBusy{0};
    std::atomic<bool> busy{true};
    RunPiecesBeside(
        4,
        [&](std::size_t) {
            if (busy.load())
                doneWhileBusy.fetch_add(1);
        },
        [&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (doneWhileBusy.load() == 0 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            busy = false;
        });
    EXPECT_GT(doneWhileBusy.load(), 0);
}

TEST(WorkPieces, PiecesForKeepsAMinimumSizeAndAtLeastOnePiece)
{
    TLimit limit(8);
    EXPECT_EQ(PiecesFor(0, 100), 1u);
    EXPECT_EQ(PiecesFor(250, 100), std::min<std::size_t>(2, WorkThreads()));
    EXPECT_LE(PiecesFor(1000000, 100), WorkThreads());
}

}  // namespace

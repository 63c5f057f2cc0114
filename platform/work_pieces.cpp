#include "platform/work_pieces.h"

#include "platform/process_info.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace vialtro::platform {

namespace {

constexpr std::size_t MaxThreads = 8;

std::size_t ProcessorThreads()
{
    return std::clamp<std::size_t>(static_cast<std::size_t>(UsableProcessors()), 1, MaxThreads);
}

std::atomic<std::size_t> ThreadLimit{0};

thread_local bool InsidePiece = false;

// How long a worker that finished its pieces, and a caller waiting for the
// workers, keep looking before they sleep: long enough for the next of a
// run of batches to find the workers awake, short enough to leave the
// processors alone when no batch comes.
constexpr std::chrono::microseconds SpinTime{50};

inline void Pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// Spins until Done() or for SpinTime, whichever comes first.
template <class F>
void SpinUntil(F Done)
{
    const auto until = std::chrono::steady_clock::now() + SpinTime;
    for (;;) {
        for (int k = 0; k < 64; ++k) {
            if (Done())
                return;
            Pause();
        }
        if (std::chrono::steady_clock::now() >= until)
            return;
    }
}

// One batch of pieces: the next piece to take, the pieces not yet finished,
// and the first failure.
struct TBatch {
    const std::function<void(std::size_t)>* Piece = nullptr;
    std::size_t Pieces = 0;
    std::atomic<std::size_t> Next{0};
    // Changed under the pool's lock; read without it while spinning.
    std::atomic<std::size_t> Unfinished{0};
    std::exception_ptr Failure;  // under the pool's lock
    std::atomic<bool> Failed{false};
};

class TPool {
public:
    static TPool& Instance()
    {
        // Left to the system at exit: joining workers from a static
        // destructor can wait on threads the exit already stopped.
        static TPool* pool = new TPool;
        return *pool;
    }

    void Run(TBatch& b, std::size_t threads, const std::function<void()>* beside)
    {
        {
            std::unique_lock lock(M);
            // One batch at a time: a second caller waits for the first.
            Idle.wait(lock, [&] { return Current == nullptr; });
            while (Workers.size() + 1 < threads)
                Workers.emplace_back([this] { Work(); });
            Current = &b;
            Wanted = threads - 1;
            Generation.store(Generation.load() + 1);
        }
        // Workers still spinning from the batch before take it without a
        // wake-up; the call costs nothing when no worker sleeps.
        Wake.notify_all();
        std::exception_ptr besideFailure;
        if (beside) {
            // Runs inside Beside stay on this thread: the pool is taken.
            InsidePiece = true;
            try {
                (*beside)();
            } catch (...) {
                besideFailure = std::current_exception();
                b.Failed = true;
            }
            InsidePiece = false;
        }
        TakePieces(b);
        auto finished = [&] { return b.Unfinished.load() == 0 && Inside.load() == 0; };
        SpinUntil(finished);
        std::unique_lock lock(M);
        Done.wait(lock, finished);
        Current = nullptr;
        Idle.notify_one();
        if (besideFailure)
            b.Failure = besideFailure;
    }

private:
    void Work()
    {
        InsidePiece = true;
        std::size_t seen = 0;
        std::unique_lock lock(M);
        auto posted = [&] { return Generation.load() != seen && Current && Wanted > 0; };
        for (;;) {
            if (!posted()) {
                lock.unlock();
                SpinUntil([&] { return Generation.load(std::memory_order_acquire) != seen; });
                lock.lock();
                Wake.wait(lock, posted);
            }
            seen = Generation.load();
            --Wanted;
            TBatch& b = *Current;
            ++Inside;
            lock.unlock();
            TakePieces(b);
            lock.lock();
            if (--Inside == 0 && b.Unfinished == 0)
                Done.notify_all();
        }
    }

    void TakePieces(TBatch& b)
    {
        for (;;) {
            const std::size_t i = b.Next.fetch_add(1, std::memory_order_relaxed);
            if (i >= b.Pieces)
                return;
            std::exception_ptr failure;
            if (!b.Failed.load(std::memory_order_relaxed)) {
                const bool inside = InsidePiece;
                InsidePiece = true;
                try {
                    (*b.Piece)(i);
                } catch (...) {
                    failure = std::current_exception();
                }
                InsidePiece = inside;
            }
            std::lock_guard lock(M);
            if (failure && !b.Failure) {
                b.Failure = failure;
                b.Failed = true;
            }
            if (--b.Unfinished == 0)
                Done.notify_all();
        }
    }

    std::mutex M;
    std::condition_variable Wake, Done, Idle;
    std::vector<std::thread> Workers;
    TBatch* Current = nullptr;
    std::size_t Wanted = 0;
    // Changed under the lock; the spinning read them without it.
    std::atomic<std::size_t> Generation{0};
    std::atomic<std::size_t> Inside{0};
};

}  // namespace

std::size_t WorkThreads()
{
    static const std::size_t processors = ProcessorThreads();
    const std::size_t limit = ThreadLimit.load(std::memory_order_relaxed);
    return limit == 0 ? processors : std::min(limit, MaxThreads);
}

void SetWorkThreadLimit(std::size_t Threads) { ThreadLimit.store(Threads, std::memory_order_relaxed); }

namespace {

void Run(std::size_t Pieces, const std::function<void(std::size_t)>& Piece, const std::function<void()>* Beside)
{
    const std::size_t threads = std::min(WorkThreads(), Pieces);
    if (threads <= 1 || InsidePiece) {
        if (Beside)
            (*Beside)();
        for (std::size_t i = 0; i < Pieces; ++i)
            Piece(i);
        return;
    }
    TBatch b;
    b.Piece = &Piece;
    b.Pieces = Pieces;
    b.Unfinished = Pieces;
    TPool::Instance().Run(b, threads, Beside);
    if (b.Failure)
        std::rethrow_exception(b.Failure);
}

}  // namespace

void RunPieces(std::size_t Pieces, const std::function<void(std::size_t)>& Piece) { Run(Pieces, Piece, nullptr); }

void RunPiecesBeside(std::size_t Pieces, const std::function<void(std::size_t)>& Piece,
                     const std::function<void()>& Beside)
{
    Run(Pieces, Piece, &Beside);
}

std::size_t PiecesFor(std::size_t Count, std::size_t MinItems)
{
    const std::size_t most = MinItems == 0 ? Count : Count / MinItems;
    return std::clamp<std::size_t>(most, 1, WorkThreads());
}

TPieceRange PieceRange(std::size_t Count, std::size_t Pieces, std::size_t i)
{
    if (Pieces == 0)
        return {};
    const std::size_t share = Count / Pieces, rest = Count % Pieces;
    const std::size_t first = i * share + std::min(i, rest);
    return {first, first + share + (i < rest ? 1 : 0)};
}

}  // namespace vialtro::platform

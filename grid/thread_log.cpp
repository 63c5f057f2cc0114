/*
 * Provides reference counting, a thread wrapper, a tick clock with its formatter, a thread-safe
 * log and printf-style formatting into a string. The log ties them together: Add stamps a text
 * with the time since the log was made, keeps the entry with one reference and passes it to each
 * registered window with another. An entry therefore lives until the log and the windows have
 * released it.
 */
#include "grid/thread_log.h"

#include <chrono>
#include <cstdio>
#include <fstream>

namespace vialtro {

void TRefCounted::AddRef()
{
    std::lock_guard lock(Critical);
    ++FRefCount;
}

// The decision is made under the lock, so just one caller sees the count reach 0. The delete waits
// until the guard is gone, since the guard must not unlock a mutex that was destroyed with the
// object.
void TRefCounted::Release()
{
    bool last;
    {
        std::lock_guard lock(Critical);
        last = --FRefCount == 0;
    }
    if (last)
        delete this;
}

int32_t TRefCounted::RefCount() const
{
    std::lock_guard lock(Critical);
    return FRefCount;
}

TNetThread::TNetThread(std::function<void()> callback, bool freeOnTerminate)
    : Callback(std::move(callback)), FFree(freeOnTerminate)
{
}

TNetThread::~TNetThread()
{
    // A std::thread destroyed while joinable ends the process. An object deleted from its own
    // callback cannot join itself, so it detaches instead.
    if (FThread.joinable()) {
        if (FThread.get_id() == std::this_thread::get_id())
            FThread.detach();
        else
            FThread.join();
    }
}

// With FFree set the object deletes itself after the callback, so it must come from new and must
// not be touched by the caller after this call; FThread stays empty and WaitFor returns at once.
// In both cases an exception that leaves Callback ends the process.
void TNetThread::Start()
{
    if (FFree) {
        std::thread([this] {
            Callback();
            delete this;
        }).detach();
    } else {
        FThread = std::thread([this] { Callback(); });
    }
}

void TNetThread::WaitFor()
{
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id())
        FThread.join();
}

int64_t PerformanceCounter()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Cuts the fraction off without rounding: 3725.5 seconds with 4 digits give 1:02:05.5000. The
// microseconds are padded to six places first, so 1500 of them become 001500 and then 0015. Zero
// or fewer digits leave the fraction out, and more than 6 count as 6.
std::string FormatTicks(int64_t t, int digits)
{
    const int64_t f = PerformanceFrequency;
    int64_t hours = t / (3600 * f);
    t -= hours * 3600 * f;
    int64_t minutes = t / (60 * f);
    t -= minutes * 60 * f;
    int64_t seconds = t / f;
    t -= seconds * f;
    int64_t micro = t / (f / 1000000);
    char buf[64];
    if (digits > 0) {
        char frac[32];
        std::snprintf(frac, sizeof frac, "%.6lld", static_cast<long long>(micro));
        std::string cut(frac, 0, static_cast<size_t>(std::min(digits, 6)));
        std::snprintf(buf, sizeof buf, "%lld:%.2lld:%.2lld.%s", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(seconds), cut.c_str());
    } else {
        std::snprintf(buf, sizeof buf, "%lld:%.2lld:%.2lld", static_cast<long long>(hours),
                      static_cast<long long>(minutes), static_cast<long long>(seconds));
    }
    return buf;
}

TThreadLog::TThreadLog() : FCreated(PerformanceCounter()) {}

TThreadLog::~TThreadLog() { Clear(); }

void TThreadLog::Add(void* data, const std::string& text)
{
    std::lock_guard lock(Critical);
    auto* e = new TThreadLogEntry;
    e->Owner = this;
    e->Data = data;
    // The time is taken under the lock, so entries stand in the list in order of time.
    e->Created = PerformanceCounter() - FCreated;
    e->Text = FormatTicks(e->Created, 4) + " " + text;
    e->AddRef();
    FEntries.push_back(e);
    for (TThreadLogWindow* w : FHandles) {
        // The reference is taken before Notify, so the window can keep the entry even if the log
        // is cleared.
        e->AddRef();
        w->Notify(e);
    }
}

int32_t TThreadLog::Count() const
{
    std::lock_guard lock(Critical);
    return static_cast<int32_t>(FEntries.size());
}

// Gives null for an index out of range. No reference is added, so the pointer is good only while
// the log or someone else holds the entry.
TThreadLogEntry* TThreadLog::GetEntry(int32_t index) const
{
    std::lock_guard lock(Critical);
    if (index < 0 || index >= static_cast<int32_t>(FEntries.size()))
        return nullptr;
    return FEntries[static_cast<size_t>(index)];
}

void TThreadLog::Clear()
{
    std::vector<TThreadLogEntry*> old;
    {
        std::lock_guard lock(Critical);
        // The list is emptied under the lock, but the entries are released after it, so other
        // threads do not wait while they are destroyed.
        old.swap(FEntries);
    }
    for (TThreadLogEntry* e : old)
        e->Release();
}

void TThreadLog::AddHandle(TThreadLogWindow* window)
{
    std::lock_guard lock(Critical);
    FHandles.push_back(window);
}

void TThreadLog::RemoveHandle(TThreadLogWindow* window)
{
    std::lock_guard lock(Critical);
    for (size_t i = 0; i < FHandles.size(); ++i)
        if (FHandles[i] == window) {
            // The last window fills the gap, so the order of the windows is not kept.
            FHandles[i] = FHandles.back();
            FHandles.pop_back();
            return;
        }
}

bool TThreadLog::SaveToFile(const std::string& fileName) const
{
    std::lock_guard lock(Critical);
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    for (const TThreadLogEntry* e : FEntries)
        out << e->Text << "\n";
    return static_cast<bool>(out);
}

}  // namespace vialtro

#include <cstdarg>

namespace vialtro {

std::string NetFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The arguments are walked twice, first to measure and then to write, and a va_list cannot be
    // reused after a pass, hence the copy. A failed measurement gives a negative n and so an empty
    // string.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    if (n > 0)
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    va_end(args);
    return out;
}

}  // namespace vialtro

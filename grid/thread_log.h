#pragma once
// The grid's foundations shared between its threads: a thread that runs one
// callback, objects with a lock and a reference count of their own, and a
// thread-safe log whose lines carry the time since the log was made and are
// pushed to the windows that show them.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vialtro {

// An object shared between threads. A new object has the count 0; every holder
// takes one reference and gives it back; the release that brings the count to
// 0 destroys the object.
class TRefCounted {
public:
    virtual ~TRefCounted() = default;
    void AddRef();
    void Release();
    int32_t RefCount() const;

    // The object's own lock.
    mutable std::recursive_mutex Critical;

private:
    int32_t FRefCount = 0;
};

// Holds one reference for its lifetime.
template <class T>
class TRef {
public:
    TRef() = default;
    explicit TRef(T* p) : FP(p) { if (FP) FP->AddRef(); }
    TRef(const TRef& o) : TRef(o.FP) {}
    TRef& operator=(const TRef& o) { TRef t(o); std::swap(FP, t.FP); return *this; }
    ~TRef() { if (FP) FP->Release(); }
    T* operator->() const { return FP; }
    T* get() const { return FP; }
    explicit operator bool() const { return FP != nullptr; }
    // Takes over a reference the caller already holds.
    static TRef Adopt(T* p) { TRef r; r.FP = p; return r; }

private:
    T* FP = nullptr;
};

// A thread that runs its callback once. Created idle; Start runs it. A thread
// that frees itself is detached; the others are joined by WaitFor.
class TNetThread {
public:
    explicit TNetThread(std::function<void()> callback, bool freeOnTerminate = false);
    ~TNetThread();
    void Start();
    void WaitFor();
    bool FreeOnTerminate() const { return FFree; }

    std::function<void()> Callback;

private:
    bool FFree;
    std::thread FThread;
};

// The high-resolution counter, in nanoseconds of the steady clock.
int64_t PerformanceCounter();
inline constexpr int64_t PerformanceFrequency = 1000000000;
// A counter interval as h:mm:ss and `digits` digits of the fraction.
std::string FormatTicks(int64_t ticks, int digits);

class TThreadLog;

class TThreadLogEntry : public TRefCounted {
public:
    TThreadLog* Owner = nullptr;
    int64_t Created = 0;
    void* Data = nullptr;
    std::string Text;
};

// What a window registers to receive a log's new lines. Notify runs on the
// writer's thread and receives one reference on the entry, which the window
// releases when it has shown the line (the UI layer queues it to its thread).
class TThreadLogWindow {
public:
    virtual ~TThreadLogWindow() = default;
    virtual void Notify(TThreadLogEntry* entry) = 0;
};

class TThreadLog : public TRefCounted {
public:
    TThreadLog();
    ~TThreadLog() override;

    void Add(const std::string& text) { Add(nullptr, text); }
    void Add(void* data, const std::string& text);
    int32_t Count() const;
    // The entry, without a reference.
    TThreadLogEntry* GetEntry(int32_t index) const;
    void Clear();
    void AddHandle(TThreadLogWindow* window);
    void RemoveHandle(TThreadLogWindow* window);
    // Every line in order, one a line; false when the file cannot be written.
    bool SaveToFile(const std::string& fileName) const;

private:
    std::vector<TThreadLogEntry*> FEntries;
    int64_t FCreated;
    std::vector<TThreadLogWindow*> FHandles;
};

}  // namespace vialtro

namespace vialtro {
// printf-style formatting of the grid's log and trace lines.
std::string NetFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace vialtro

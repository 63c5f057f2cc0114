#pragma once
// File streams with a memory cache between many small accesses and the
// system's file calls.
//
// TReadOnlyCachedFileStream reads through a cache and may present a window of
// the file as the whole stream. It holds the file shared for reading: while
// it is open, nobody can open the file for writing. A read that needs at
// least the cache's size beyond what is cached goes to the caller's buffer
// in one system read. TWriteCachedFileStream
// collects writes in a cache (one contiguous run of bytes written since the
// last flush) and reads through a read-only stream that shares its file; it
// holds the file exclusively. A write of at least the cache's size goes to
// the file at once, after what is cached, without a copy into the cache. The hold is an open-file-description lock, so
// it also refuses a second open of the same file in this process; a refused
// open raises EStreamError with SharingViolation() set.
//
// Errors raise EStreamError whose text is the message followed directly by
// the system's description of the error ("Cannot open x.qzw.No such file or
// directory"). A read that fails or meets the end of the file delivers fewer
// bytes without an exception.
//
// A write stream writes its cache when it is destroyed but cannot report a
// failure from there (it is logged); call Flush or Close first to learn of it.
#include "core/file_error_text.h"
#include "core/stream.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

// A way for tests to make a write fail part-way: while a hook is set, it sees
// every low-level write of every file stream (the file, the offset and the
// byte count) and answers 0 to let it through or an errno value that the
// write then fails with. Pass nullptr to remove it.
using TFileWriteFaultHook = std::function<int(const std::filesystem::path& file, int64_t offset, int64_t count)>;
void SetFileWriteFaultHook(TFileWriteFaultHook hook);

// Switching a stream's read cache off and on again, counted: each disable
// needs one enable.
class IDisableStreamReadCache {
public:
    virtual void DisableStreamReadCache() = 0;
    virtual void EnableStreamReadCache() = 0;

protected:
    ~IDisableStreamReadCache() = default;
};

class TBaseCachedFileStream : public TStream {
public:
    static constexpr int32_t DefaultCacheSize = 16384;
    // The value of LastError after a read at the end of the file.
    static constexpr uint32_t ErrorHandleEof = 38;
    static constexpr int NoHandle = -1;

    ~TBaseCachedFileStream() override;
    TBaseCachedFileStream(const TBaseCachedFileStream&) = delete;
    TBaseCachedFileStream& operator=(const TBaseCachedFileStream&) = delete;

    // The base class reads and writes nothing: "Cannot read from this stream",
    // "Cannot write to this stream" (EAssertionFailed).
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    // Writes what is cached, then ends the file at newSize; the position
    // becomes newSize.
    void SetSize(int64_t newSize) override;
    int64_t Size() override { return GetFileSize(); }

    virtual int64_t GetFileSize();
    int32_t CacheSize() const { return FCacheSize; }
    const std::filesystem::path& FileName() const { return FFileName; }
    // The errno of the last low-level read or write; 0 after success,
    // ErrorHandleEof after a read at the end.
    uint32_t LastError() const { return FLastError; }
    int Handle() const { return FHandle; }
    int64_t CacheStart() const { return FCacheStart; }
    int64_t CacheEnd() const { return FCacheEnd; }

protected:
    // A cache size of 0 or less gives 16384 bytes.
    TBaseCachedFileStream(const std::filesystem::path& fileName, int32_t cacheSize, bool rewrite);
    // Opens the file with the class's access and sharing; raises on failure.
    virtual int CreateHandle() = 0;
    // Run by the derived constructors: opens the file itself when handle is
    // NoHandle (and then owns it), else uses the handle given.
    void OpenHandle(int handle);

    // The low-level calls: the bytes moved, or -1 with LastError set.
    int64_t FileRead(void* buffer, int64_t count, int64_t offset);
    int64_t FileWrite(const void* buffer, int64_t count, int64_t offset);
    int64_t DiskFileSize();
    [[noreturn]] void RaiseError(TFileStep step, int error) const;

    int FHandle = NoHandle;
    bool FOwnsHandle = false;
    std::unique_ptr<uint8_t[]> FCache;
    int32_t FCacheSize = 0;
    size_t FCacheBytes = 0;  // the cache's buffer, at least FCacheSize bytes
    bool FRewrite = false;
    int64_t FPosition = 0;
    int64_t FCacheStart = 0;
    int64_t FCacheEnd = 0;
    std::filesystem::path FFileName;
    uint32_t FLastError = 0;
};

// How a reader holds its file. Shared takes a shared lock for as long as the
// stream is open, so no writer can take the file meanwhile. ProbeOnly only
// looks whether a writer holds the file, and then refuses like Shared, but
// takes no lock of its own: a passing reader such as the thumbnailer must
// never make the program's own lock on its project fail.
enum class TReadLock : int { Shared, ProbeOnly };

class TReadOnlyCachedFileStream : public TBaseCachedFileStream, public IDisableStreamReadCache {
public:
    // Raises "Cannot open %s." when the file cannot be opened for reading,
    // also when someone holds it for writing (SharingViolation()).
    explicit TReadOnlyCachedFileStream(const std::filesystem::path& fileName, int32_t cacheSize = 0,
                                       int handle = NoHandle, TReadLock lock = TReadLock::Shared);

    int32_t Read(void* buffer, int32_t count) override;
    int64_t GetFileSize() override { return FViewLength; }

    // The stream shows the file bytes from viewStart on: position 0 is file
    // offset viewStart and the size is viewLength. Raises EAssertionFailed
    // "Invalid view window" for a window outside the file on disk. Reads are
    // not clipped to the window's length.
    void SetViewWindow(int64_t viewStart, int64_t viewLength);
    int64_t ViewStart() const { return FViewStart; }
    int64_t ViewLength() const { return FViewLength; }

    bool UseAlignedCache() const { return FUseAlignedCache; }
    void SetUseAlignedCache(bool value) { FUseAlignedCache = value; }

    void DisableStreamReadCache() override { ++FDisableStreamReadCacheRefCount; }
    void EnableStreamReadCache() override { --FDisableStreamReadCacheRefCount; }
    // Forgets what is cached (after the file changed underneath).
    void DropCache() { FCacheStart = FCacheEnd = 0; }

protected:
    int CreateHandle() override;

private:
    bool FUseAlignedCache = false;
    TReadLock FLock = TReadLock::Shared;
    int64_t FViewStart = 0;
    int64_t FViewLength = 0;
    int32_t FDisableStreamReadCacheRefCount = 0;
};

class TWriteCachedFileStream : public TBaseCachedFileStream, public IDisableStreamReadCache {
public:
    // Opens the file for reading and writing, held exclusively: created empty
    // (an existing file emptied) when rewrite is set, else opened, or created
    // when it does not exist. Raises "Cannot create %s." on failure, also when
    // the file is held by another open (SharingViolation()); a refused open
    // leaves an existing file untouched.
    explicit TWriteCachedFileStream(const std::filesystem::path& fileName, int32_t cacheSize = 0,
                                    int32_t readStreamCacheSize = 0, bool readStreamUseAlignedCache = false,
                                    bool rewrite = false);
    ~TWriteCachedFileStream() override;

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    void SetSize(int64_t newSize) override;
    // In rewrite mode the highest position written (cached bytes included);
    // otherwise the size on disk, without the bytes still cached.
    int64_t GetFileSize() override;

    // Writes the cache to the file; raises "FileWrite failed for %s." when
    // the system takes fewer bytes.
    void Flush();
    // Flushes and closes the file; the stream can do nothing afterwards.
    // Raises "FileWrite failed for %s." also when an earlier flush failed.
    void Close();

    void DisableStreamReadCache() override;
    void EnableStreamReadCache() override;

protected:
    int CreateHandle() override;

private:
    TReadOnlyCachedFileStream& ReadStream();

    int64_t FFileSize = 0;
    std::unique_ptr<TReadOnlyCachedFileStream> FReadStream;
    int32_t FReadStreamCacheSize = 0;
    bool FReadStreamUseAlignedCache = false;
    int FFailedError = 0;  // the error of a failed flush, raised again by Close
};

}  // namespace vialtro

/*
 * Puts one block of memory between many small reads or writes and the system's file calls. The
 * base class holds the handle, the position, the cached range FCacheStart..FCacheEnd and the
 * low-level FileRead and FileWrite; the derived classes decide how the file is opened and when the
 * cache is filled or emptied. The writer gathers one contiguous run and, to read, flushes it and
 * lends its handle to an inner reader. Whatever changes the file must therefore drop the reader's
 * cache, and that reader must go before the handle is closed.
 */
#include "document/cached_file_stream.h"

#include "core/file_error_text.h"
#include "core/log.h"
#include "platform/file_faults.h"
#include "platform/kept_buffers.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vialtro {

namespace {

std::atomic<bool> FaultHookSet{false};

// Built on the first call, so it is ready even when a static initializer elsewhere sets a hook.
TFileWriteFaultHook& FaultHook()
{
    static TFileWriteFaultHook hook;
    return hook;
}

}  // namespace

void SetFileWriteFaultHook(TFileWriteFaultHook hook)
{
    FaultHookSet.store(false, std::memory_order_release);
    FaultHook() = std::move(hook);
    // An empty hook, as from nullptr, leaves the flag false, so FileWrite skips the call, which on
    // an empty std::function would throw. The release store pairs with the acquire load in
    // FileWrite: a write that reads true from here also sees the new hook.
    FaultHookSet.store(static_cast<bool>(FaultHook()), std::memory_order_release);
}

namespace {

// Takes an open-file-description lock on the whole file: shared for a reader,
// exclusive for a writer. Returns false when another open holds a lock that
// conflicts. File systems without such locks open unlocked.
bool LockFile(int fd, bool exclusive, int& error)
{
    // The braces matter: these locks require l_pid to be 0.
    struct flock lock {};
    lock.l_type = exclusive ? F_WRLCK : F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    // A length of 0 reaches to the end of the file however far it grows, so bytes appended later
    // are covered too.
    lock.l_len = 0;
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    error = errno;
    // A conflict may be reported with either code. With another code the result is true although
    // error is filled, so callers look at error only after false.
    return error != EAGAIN && error != EACCES;
}

// Asks whether some open holds a lock that a shared lock would conflict with,
// that is a writer's, without taking one. Returns false (error EAGAIN) then.
// File systems without such locks answer that nobody holds the file.
bool NoWriterHolds(int fd, int& error)
{
    struct flock lock {};
    // Asked as a would-be reader, so the shared locks of other readers do not count as a conflict.
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    // The call overwrites lock with the conflicting lock it found, or sets l_type to F_UNLCK when
    // there is none. Finding one is a successful call that sets no errno, hence the EAGAIN
    // supplied below.
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK)
        return true;
    error = EAGAIN;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// TBaseCachedFileStream

TBaseCachedFileStream::TBaseCachedFileStream(const std::filesystem::path& fileName, int32_t cacheSize, bool rewrite)
    : FCacheSize(cacheSize <= 0 ? DefaultCacheSize : cacheSize), FRewrite(rewrite), FFileName(fileName)
{
    // Left as it comes: a byte of the cache is always filled before it is
    // used, and a small file then touches only the pages it needs. The
    // thread's stream before may have left one.
    FCache = platform::TakeKeptBuffer(static_cast<size_t>(FCacheSize), FCacheBytes);
    if (!FCache) {
        FCacheBytes = static_cast<size_t>(FCacheSize);
        // The plain make_unique would zero the whole block and so touch all its pages.
        FCache = std::make_unique_for_overwrite<uint8_t[]>(FCacheBytes);
    }
}

TBaseCachedFileStream::~TBaseCachedFileStream()
{
    if (FOwnsHandle && FHandle != NoHandle)
        ::close(FHandle);
    // FCacheBytes goes along because the block may be larger than FCacheSize.
    platform::KeepBuffer(std::move(FCache), FCacheBytes);
}

// CreateHandle is pure virtual in the base, so the base constructor cannot call it; from a derived
// constructor's body the call reaches that class's own version. If it throws, FHandle is still
// NoHandle and the base destructor closes nothing.
void TBaseCachedFileStream::OpenHandle(int handle)
{
    if (handle == NoHandle) {
        FHandle = CreateHandle();
        FOwnsHandle = true;
    } else {
        FHandle = handle;
        FOwnsHandle = false;
    }
}

void TBaseCachedFileStream::RaiseError(TFileStep step, int error) const
{
    throw EStreamError(FileErrorText(step, FFileName.string(), error), error);
}

int32_t TBaseCachedFileStream::Read(void*, int32_t)
{
    throw EAssertionFailed("Cannot read from this stream");
}

int32_t TBaseCachedFileStream::Write(const void*, int32_t)
{
    throw EAssertionFailed("Cannot write to this stream");
}

int64_t TBaseCachedFileStream::Seek(int64_t offset, TSeekOrigin origin)
{
    switch (origin) {
    case TSeekOrigin::soBeginning: FPosition = offset; break;
    case TSeekOrigin::soCurrent: FPosition += offset; break;
    // GetFileSize is virtual, so a reader counts from the end of its window: with a window of 1000
    // bytes, offset -10 gives position 990. The result is stored unchecked; FileRead and FileWrite
    // raise on a negative file offset.
    case TSeekOrigin::soEnd: FPosition = GetFileSize() + offset; break;
    }
    return FPosition;
}

int64_t TBaseCachedFileStream::DiskFileSize()
{
    struct stat info {};
    if (fstat(FHandle, &info) != 0)
        RaiseError(TFileStep::ReadFile, errno);
    return info.st_size;
}

int64_t TBaseCachedFileStream::GetFileSize()
{
    return DiskFileSize();
}

int64_t TBaseCachedFileStream::FileRead(void* buffer, int64_t count, int64_t offset)
{
    if (offset < 0)
        RaiseError(TFileStep::ReadFile, EINVAL);
    int64_t done = 0;
    auto* bytes = static_cast<uint8_t*>(buffer);
    while (done < count) {
        // pread takes its offset as an argument and leaves the descriptor's own position alone,
        // which lets a writer and its inner reader share one handle.
        const ssize_t n = ::pread(FHandle, bytes + done, static_cast<size_t>(count - done), offset + done);
        if (n < 0) {
            // A signal arrived before any byte was moved; the same piece is asked for again.
            if (errno == EINTR)
                continue;
            FLastError = static_cast<uint32_t>(errno);
            return -1;
        }
        // The end of the file is no error at this level: the count comes back short with LastError
        // 0, and the caller judges what that means.
        if (n == 0)
            break;
        done += n;
    }
    FLastError = 0;
    return done;
}

int64_t TBaseCachedFileStream::FileWrite(const void* buffer, int64_t count, int64_t offset)
{
    if (offset < 0)
        RaiseError(TFileStep::WriteFile, EINVAL);
    if (FaultHookSet.load(std::memory_order_acquire)) {
        // The hook is asked once per call, with the whole count and before the first byte, not
        // once per system write. An error from it means nothing was written.
        if (const int error = FaultHook()(FFileName, offset, count)) {
            FLastError = static_cast<uint32_t>(error);
            return -1;
        }
    }
    int64_t done = 0;
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    while (done < count) {
        const ssize_t n =
            platform::SysWriteAt(FHandle, bytes + done, static_cast<size_t>(count - done), offset + done, FFileName);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            FLastError = static_cast<uint32_t>(errno);
            return -1;
        }
        // Taking no bytes without an error would repeat this loop forever, so it is reported as a
        // full disk. Callers compare the returned count with what they asked for.
        if (n == 0) {
            FLastError = ENOSPC;
            return done;
        }
        done += n;
    }
    FLastError = 0;
    return done;
}

void TBaseCachedFileStream::SetSize(int64_t newSize)
{
    FPosition = newSize;
    if (newSize < 0)
        RaiseError(TFileStep::WriteFile, EINVAL);
    if (::ftruncate(FHandle, newSize) != 0)
        RaiseError(TFileStep::WriteFile, errno);
}

// ---------------------------------------------------------------------------
// TReadOnlyCachedFileStream

TReadOnlyCachedFileStream::TReadOnlyCachedFileStream(const std::filesystem::path& fileName, int32_t cacheSize,
                                                     int handle, TReadLock lock)
    : TBaseCachedFileStream(fileName, cacheSize, false), FLock(lock)
{
    // The file must be open before the next line, which asks the handle for its size.
    OpenHandle(handle);
    SetViewWindow(0, DiskFileSize());
}

int TReadOnlyCachedFileStream::CreateHandle()
{
    const int fd = ::open(FFileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RaiseError(TFileStep::OpenFile, errno);
    int error = 0;
    const bool free = FLock == TReadLock::Shared ? LockFile(fd, false, error) : NoWriterHolds(fd, error);
    if (!free) {
        ::close(fd);
        throw EStreamError(FileErrorText(TFileStep::OpenFile, FFileName.string(), error), error, true);
    }
    return fd;
}

void TReadOnlyCachedFileStream::SetViewWindow(int64_t viewStart, int64_t viewLength)
{
    // Checked against the file on disk at this moment; a window of length 0 at the very end is
    // accepted.
    if (viewStart < 0 || viewLength < 0 || viewStart + viewLength > DiskFileSize())
        throw EAssertionFailed("Invalid view window");
    FViewStart = viewStart;
    FViewLength = viewLength;
    FPosition = 0;
    // Cache positions count from viewStart, so bytes cached under the old window would stand for
    // the wrong file offsets. With viewStart 100, position 5 is file offset 105.
    DropCache();
}

int32_t TReadOnlyCachedFileStream::Read(void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    // With the cache switched off, the cached range stays as it is and only the position moves.
    if (FDisableStreamReadCacheRefCount > 0) {
        const int64_t n = FileRead(out, count, FPosition + FViewStart);
        if (n <= 0)
            return 0;
        FPosition += n;
        return static_cast<int32_t>(n);
    }
    int32_t done = 0;
    while (done < count) {
        // Example with a cache of 16384 holding 0 to 16384: a read of 40000 at position 10000
        // first copies 6384 bytes from the cache, and on the next round the remaining 33616 are
        // read directly.
        if ((FPosition < FCacheStart || FPosition >= FCacheEnd) && count - done >= FCacheSize) {
            // At least a cache's worth beyond what is cached: straight into
            // the caller's buffer, without a copy through the cache, which
            // keeps what it holds.
            const int64_t want = count - done;
            const int64_t n = FileRead(out + done, want, FPosition + FViewStart);
            if (n < 0)
                break;
            FPosition += n;
            done += static_cast<int32_t>(n);
            if (n < want)
                FLastError = ErrorHandleEof;
            break;
        }
        if (FPosition < FCacheStart || FPosition >= FCacheEnd) {
            // Aligned, a cache of 16384 and position 20000 load the block from 16384 on; otherwise
            // loading starts at 20000. The alignment is relative to the window's start, not to the
            // file's.
            FCacheStart = FUseAlignedCache ? FPosition - FPosition % FCacheSize : FPosition;
            // The buffer is about to be overwritten, so the range is emptied first; after a failed
            // read it then claims no bytes.
            FCacheEnd = FCacheStart;
            const int64_t n = FileRead(FCache.get(), FCacheSize, FCacheStart + FViewStart);
            if (n < 0)
                break;
            FCacheEnd = FCacheStart + n;
            // An aligned block can deliver bytes and still end before the position: in a file of
            // 17000 bytes, position 20000 loads 16384 to 17000, which does not reach it. Without
            // this test the copy below would get a negative length.
            if (n == 0 || FPosition >= FCacheEnd) {
                FLastError = ErrorHandleEof;
                break;
            }
        }
        const auto piece = static_cast<int32_t>(std::min<int64_t>(FCacheEnd - FPosition, count - done));
        std::memcpy(out + done, FCache.get() + (FPosition - FCacheStart), static_cast<size_t>(piece));
        FPosition += piece;
        done += piece;
    }
    return done;
}

// ---------------------------------------------------------------------------
// TWriteCachedFileStream

TWriteCachedFileStream::TWriteCachedFileStream(const std::filesystem::path& fileName, int32_t cacheSize,
                                               int32_t readStreamCacheSize, bool readStreamUseAlignedCache,
                                               bool rewrite)
    : TBaseCachedFileStream(fileName, cacheSize, rewrite),
      FReadStreamCacheSize(readStreamCacheSize),
      FReadStreamUseAlignedCache(readStreamUseAlignedCache)
{
    OpenHandle(NoHandle);
}

TWriteCachedFileStream::~TWriteCachedFileStream()
{
    // Flushing has to happen here, while the handle is open and the buffer still belongs to the
    // stream; the base destructor gives up both. An exception leaving a destructor would end the
    // program, so it is caught.
    try {
        Flush();
    } catch (const std::exception& e) {
        LogLine(e.what());
    }
}

int TWriteCachedFileStream::CreateHandle()
{
    const int fd = ::open(FFileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        RaiseError(TFileStep::CreateFile, errno);
    int error = 0;
    if (!LockFile(fd, true, error)) {
        ::close(fd);
        throw EStreamError(FileErrorText(TFileStep::CreateFile, FFileName.string(), error), error, true);
    }
    // Emptied only once the file is held, so that a refused open destroys
    // nothing. A file already empty (one just made) is left as it is: the
    // file system takes emptying one as the start of a file's replacement
    // and writes all of it out as it is closed.
    struct stat st{};
    // When the size cannot be learned, the file is treated as not empty and is cut.
    if (FRewrite && (::fstat(fd, &st) != 0 || st.st_size != 0) && ::ftruncate(fd, 0) != 0) {
        // Saved first, because close may change errno.
        error = errno;
        ::close(fd);
        RaiseError(TFileStep::CreateFile, error);
    }
    return fd;
}

int64_t TWriteCachedFileStream::GetFileSize()
{
    return FRewrite ? FFileSize : DiskFileSize();
}

void TWriteCachedFileStream::Flush()
{
    const int64_t cached = FCacheEnd - FCacheStart;
    const int64_t start = FCacheStart;
    // The run is marked empty before it is written, so a failed flush is not tried again;
    // FFailedError keeps the error for Close. With nothing cached, this just moves the empty run
    // to the current position.
    FCacheStart = FCacheEnd = FPosition;
    if (cached <= 0)
        return;
    if (FReadStream)
        FReadStream->DropCache();
    if (FHandle == NoHandle || FileWrite(FCache.get(), cached, start) != cached) {
        FFailedError = FHandle == NoHandle ? EBADF : static_cast<int>(FLastError);
        RaiseError(TFileStep::WriteFile, FFailedError);
    }
}

void TWriteCachedFileStream::Close()
{
    Flush();
    // The reader uses this stream's handle without owning it, so it goes before the handle is
    // closed.
    FReadStream.reset();
    const int handle = FHandle;
    // Cleared before the close, so that the destructor does not close the same number again, which
    // by then may belong to another file.
    FHandle = NoHandle;
    // Some file systems report a failed write only on close, so its result counts as a write
    // error.
    if (FOwnsHandle && handle != NoHandle && ::close(handle) != 0)
        FFailedError = errno;
    if (FFailedError != 0)
        RaiseError(TFileStep::WriteFile, FFailedError);
}

int32_t TWriteCachedFileStream::Write(const void* buffer, int32_t count)
{
    if (count <= 0)
        return 0;
    if (count >= FCacheSize) {
        // What is cached goes first, then the caller's bytes straight from
        // its buffer: a long run would otherwise be copied once more, and
        // reach the system in as many calls.
        Flush();
        // Needed besides Flush, which returns before dropping the reader's cache when nothing was
        // cached.
        if (FReadStream)
            FReadStream->DropCache();
        if (FHandle == NoHandle || FileWrite(buffer, count, FPosition) != count) {
            FFailedError = FHandle == NoHandle ? EBADF : static_cast<int>(FLastError);
            RaiseError(TFileStep::WriteFile, FFailedError);
        }
        FPosition += count;
        FCacheStart = FCacheEnd = FPosition;
        FFileSize = std::max(FFileSize, FPosition);
        return count;
    }
    const auto* in = static_cast<const uint8_t*>(buffer);
    int32_t done = 0;
    while (done < count) {
        // The run must stay free of gaps. With 0 to 100 cached, a write at 50 overwrites in place
        // and one at 100 extends the run, but one at 200 flushes and starts a new run there. A
        // full cache is flushed only when a further byte arrives.
        if (FPosition < FCacheStart || FPosition > FCacheEnd || FPosition == FCacheStart + FCacheSize)
            Flush();
        const auto piece = static_cast<int32_t>(std::min<int64_t>(FCacheSize - (FPosition - FCacheStart), count - done));
        std::memcpy(FCache.get() + (FPosition - FCacheStart), in + done, static_cast<size_t>(piece));
        FPosition += piece;
        // The maximum keeps the tail when bytes inside the run are overwritten.
        FCacheEnd = std::max(FCacheEnd, FPosition);
        done += piece;
    }
    FFileSize = std::max(FFileSize, FPosition);
    return count;
}

TReadOnlyCachedFileStream& TWriteCachedFileStream::ReadStream()
{
    if (!FReadStream) {
        // Passing the handle avoids a second open, whose shared lock would conflict with this
        // stream's own exclusive one.
        FReadStream = std::make_unique<TReadOnlyCachedFileStream>(FFileName, FReadStreamCacheSize, FHandle);
        FReadStream->SetUseAlignedCache(FReadStreamUseAlignedCache);
    }
    return *FReadStream;
}

int32_t TWriteCachedFileStream::Read(void* buffer, int32_t count)
{
    // The reader sees only what is in the file, so cached writes must get there first.
    Flush();
    TReadOnlyCachedFileStream& reader = ReadStream();
    if (reader.ViewLength() != FFileSize)
        reader.SetViewWindow(0, FFileSize);
    // Has to follow SetViewWindow, which puts the reader's position back to 0.
    reader.Seek(FPosition, TSeekOrigin::soBeginning);
    const int32_t n = reader.Read(buffer, count);
    FPosition += n;
    return n;
}

void TWriteCachedFileStream::SetSize(int64_t newSize)
{
    // Bytes still cached would otherwise be written after the cut and could lengthen the file
    // again.
    Flush();
    TBaseCachedFileStream::SetSize(newSize);
    // The size now ends here, also in rewrite mode.
    FFileSize = newSize;
    // The base call moved the position to newSize, so the empty run has to follow it.
    FCacheStart = FCacheEnd = FPosition;
    if (FReadStream)
        FReadStream->DropCache();
}

void TWriteCachedFileStream::DisableStreamReadCache()
{
    // The count is kept in the reader, which is created here if nothing has been read yet, so the
    // setting is in place for the first Read.
    ReadStream().DisableStreamReadCache();
}

void TWriteCachedFileStream::EnableStreamReadCache()
{
    ReadStream().EnableStreamReadCache();
}

}  // namespace vialtro

#pragma once
// The stream interface that every reader and writer of bytes uses: the
// document layer's file streams, block streams of the container and record
// streams, the engine's image and model readers, and memory streams.
//
// Read and Write take a signed count. A count of 0 or more moves bytes; a
// negative count is a control that only record streams understand (records,
// multi-records, versions) and that every other stream answers with 0.
#include "core/error.h"

#include <cstdint>
#include <string>

namespace vialtro {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

// A failure of the file or stream machinery; the message ends with the
// system's description of the error where there is one.
class EStreamError : public EVialtroError {
public:
    explicit EStreamError(const std::string& message, int systemError = 0, bool sharingViolation = false)
        : EVialtroError(message), FSystemError(systemError), FSharingViolation(sharingViolation)
    {
    }
    // The errno value of the failed system call, 0 when none.
    int SystemError() const { return FSystemError; }
    // True when the file is held by another open that does not share it.
    bool SharingViolation() const { return FSharingViolation; }

private:
    int FSystemError;
    bool FSharingViolation;
};

// A stream used against its nature (reading a write-only stream, a view
// window outside the file).
class EAssertionFailed : public EVialtroError {
public:
    using EVialtroError::EVialtroError;
};

// ReadBuffer or WriteBuffer moved fewer bytes than asked.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

class TStream {
public:
    virtual ~TStream() = default;

    // Bytes delivered (fewer at the end), or a control's result.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Bytes taken, or a control's result.
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // The new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    virtual void SetSize(int64_t newSize) = 0;
    // The size: the position at the end, the position kept.
    virtual int64_t Size();

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

    // Read and Write that raise EReadError "Stream read error" or EWriteError
    // "Stream write error" when fewer than count bytes move.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);
};

}  // namespace vialtro

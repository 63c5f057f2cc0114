#pragma once
// TGetInetFile: one HTTP or HTTPS download, synchronous in the caller's
// thread, into a file, a caller's memory stream or a string, through
// libcurl with the peer's certificate and host name verified and the proxy
// of the environment. The program's only HTTP client (version check,
// training videos, map servers).
//
// Result codes: 0 the whole response arrived (and the file was written),
// 1 the address could not be opened, the transfer broke off or the reply
// outgrew MaxBytes, 2 the server answered with a status other than 200,
// 3 cancelled (Cancel, or Terminated answering true).
//
// A cancelled instance ends every later download at once with 3: create one
// per download.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vialtro {

class TMemoryStream;

class TGetInetFile {
public:
    // Keep a copy of an existing target file (NAME.bak) and put it back
    // when the download is cancelled.
    bool DoBackup = false;
    // 0x80000000: ask the server itself, never a cache on the way.
    uint32_t OpenURLFlags = 0;
    // The largest reply accepted, in bytes.
    int64_t MaxBytes = int64_t(64) << 20;
    // Called after every chunk with the bytes received and the expected
    // total (10000000 when the server does not tell); may be empty.
    std::function<void(int64_t Received, int64_t Total)> OnProgress;
    // Asked after every chunk on a worker thread: true ends the download
    // with 3 (the thread is to terminate).
    std::function<bool()> Terminated;

    TGetInetFile() = default;
    TGetInetFile(const TGetInetFile&) = delete;
    TGetInetFile& operator=(const TGetInetFile&) = delete;

    // From any thread while a download runs.
    void Cancel() { FCanceled = true; }
    bool GetInetFileCanceled() const { return FCanceled; }

    // The file is written (safely) only after the last byte has arrived.
    int32_t DownloadToFile(const std::string& fileURL, const std::filesystem::path& SavePos);
    // Appends to the stream from its current position.
    int32_t DownloadToStream(const std::string& fileURL, TMemoryStream& AMemoryStream);
    // The bytes as text of the ANSI code page, converted to UTF-8; AString
    // is set in every case (empty when nothing arrived).
    int32_t DownloadToString(const std::string& fileURL, std::string& AString);

    // The user agent for an address: for the maker's own addresses (those
    // that contain "kestomar") the program's name and version, else empty.
    static std::string UserAgent(const std::string& fileURL);

private:
    int32_t DoDownload(const std::string& fileURL, const std::filesystem::path& SavePos, TMemoryStream& Stream);
    std::atomic<bool> FCanceled{false};
};

}  // namespace vialtro

/*
 * Every public download call ends in DoDownload, which sets up a libcurl handle, runs it to its
 * end in the calling thread and turns the outcome into the result code. Meanwhile libcurl hands
 * the body to WriteChunk, which appends it to the memory stream, reports progress and decides
 * whether to go on; the two share a TTransfer on DoDownload's stack. Cancel may come from another
 * thread through an atomic flag, read before the start, after each stored chunk and once more at
 * the end. A target file is written only after a complete reply with status 200.
 */
#include "online/get_inet_file.h"

#include "core/codepage.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/text_helpers.h"
#include "core/memory_stream.h"
#include "platform/atomic_file.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <system_error>

namespace vialtro {

namespace {

constexpr int64_t UnknownTotal = 10000000;
constexpr size_t ChunkLimit = 16384;

void GlobalInit()
{
    // libcurl's global set-up should run once before other use; call_once makes threads that start
    // downloads together wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TTransfer {
    TGetInetFile* Owner;
    TMemoryStream* Stream;
    CURL* Curl;
    int64_t Received = 0;
    int64_t Total = UnknownTotal;
    bool TotalKnown = false;
    bool Stopped = false;   // cancelled or terminated
    bool TooLarge = false;
    int64_t MaxBytes = 0;
    const std::function<void(int64_t, int64_t)>* Progress = nullptr;
    const std::function<bool()>* Terminated = nullptr;
};

size_t WriteChunk(char* Data, size_t Size, size_t Count, void* User)
{
    auto& t = *static_cast<TTransfer*>(User);
    const size_t n = Size * Count;
    if (t.Stopped)
        return 0;
    // The length is asked for at the first chunk, when the headers are in. A reply without
    // Content-Length leaves Total at UnknownTotal, which limits nothing, so Received may pass it.
    if (!t.TotalKnown) {
        curl_off_t length = -1;
        if (curl_easy_getinfo(t.Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
            t.Total = length;
        t.TotalKnown = true;
    }
    // libcurl refuses a declared length above MaxBytes by itself; this test catches a reply that
    // declares none. The whole chunk is turned away, so one download adds no more than MaxBytes to
    // the stream.
    if (t.Received + int64_t(n) > t.MaxBytes) {
        t.TooLarge = true;
        return 0;
    }
    // Bytes are stored in pieces no larger than a chunk.
    for (size_t done = 0; done < n;) {
        // A chunk of 40000 bytes would be stored as 16384, 16384 and 7232.
        const size_t piece = std::min(ChunkLimit, n - done);
        t.Stream->WriteBuffer(Data + done, int32_t(piece));
        done += piece;
    }
    t.Received += int64_t(n);
    if (t.Progress && *t.Progress)
        (*t.Progress)(t.Received, t.Total);
    // Asked after the progress call, so a Cancel made inside OnProgress stops the transfer at this
    // same chunk, whose bytes are already in the stream. Returning 0 for a non-empty chunk makes
    // libcurl abort with a write error.
    if (t.Owner->GetInetFileCanceled() || (t.Terminated && *t.Terminated && (*t.Terminated)())) {
        t.Stopped = true;
        return 0;
    }
    return n;
}

// Only web addresses, and no redirection to anything else.
constexpr const char* Protocols = "http,https";

}  // namespace

std::string TGetInetFile::UserAgent(const std::string& fileURL)
{
    if (fileURL.find("kestomar") == std::string::npos)
        return "";
    return "vialtro-64bit " + ProgramVersionText() + " -";
}

int32_t TGetInetFile::DoDownload(const std::string& fileURL, const std::filesystem::path& SavePos,
                                 TMemoryStream& Stream)
{
    GlobalInit();
    if (FCanceled)
        return 3;
    CURL* curl = curl_easy_init();
    if (!curl)
        return 1;
    TTransfer transfer{this, &Stream, curl};
    transfer.MaxBytes = MaxBytes;
    transfer.Progress = &OnProgress;
    transfer.Terminated = &Terminated;
    char error[CURL_ERROR_SIZE] = {};
    const std::string agent = UserAgent(fileURL);
    curl_slist* headers = nullptr;
    if (OpenURLFlags & 0x80000000u) {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
    }
    curl_easy_setopt(curl, CURLOPT_URL, fileURL.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, Protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, Protocols);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    // A stalled server: under 1 byte per second for a minute ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(MaxBytes));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    if (OnProgress)
        OnProgress(0, UnknownTotal);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // libcurl keeps only a pointer to this list, so it is freed after the transfer has ended.
    curl_slist_free_all(headers);

    int32_t result = 0;
    // The order matters: a stopped transfer also ends with a write error, usually under status
    // 200, and would otherwise count as 1. Status 0 means no response came, so a refused
    // connection falls through to 1, while a 404 gives 2 even if its body broke off.
    if (transfer.Stopped || FCanceled) {
        result = 3;
    } else if (status != 0 && status != 200) {
        result = 2;
    } else if (code != CURLE_OK || status != 200) {
        LogLine(std::string("Download of ") + fileURL + " failed: " +
                (transfer.TooLarge || code == CURLE_FILESIZE_EXCEEDED ? std::string("too large")
                                                                      : std::string(error[0] ? error : curl_easy_strerror(code))));
        result = 1;
    }

    if (SavePos.empty())
        return result;
    std::error_code ec;
    const std::filesystem::path backup = SavePos.string() + ".bak";
    if (result == 0) {
        if (DoBackup && std::filesystem::exists(SavePos, ec))
            std::filesystem::copy_file(SavePos, backup, std::filesystem::copy_options::overwrite_existing, ec);
        const std::string_view bytes(reinterpret_cast<const char*>(Stream.Memory()), size_t(Stream.DataSize()));
        if (std::error_code wec = platform::WriteFileAtomically(SavePos, bytes)) {
            LogLine("Download not saved to " + SavePos.string() + ": " + wec.message());
            result = 1;
        }
    }
    return result;
}

int32_t TGetInetFile::DownloadToFile(const std::string& fileURL, const std::filesystem::path& SavePos)
{
    TMemoryStream stream;
    return DoDownload(fileURL, SavePos, stream);
}

int32_t TGetInetFile::DownloadToStream(const std::string& fileURL, TMemoryStream& AMemoryStream)
{
    return DoDownload(fileURL, {}, AMemoryStream);
}

int32_t TGetInetFile::DownloadToString(const std::string& fileURL, std::string& AString)
{
    TMemoryStream stream;
    const int32_t result = DoDownload(fileURL, {}, stream);
    // Whatever arrived is converted, even after a failure: with result 2 the text may be the body
    // of the server's error page, so callers have to look at the result first.
    AString = AnsiToUtf8(std::string_view(reinterpret_cast<const char*>(stream.Memory()), size_t(stream.DataSize())));
    return result;
}

}  // namespace vialtro

#pragma once
// Requests between processes of one user over a Unix-domain socket in the
// user's runtime folder. The socket file is created with mode 0600 and every
// peer's user id is checked, so only the user's own processes are heard.
//
// One request is one connection: the client sends a frame (a 4-byte
// little-endian length, then that many bytes, at most MaxRequestSize) and
// reads back one byte of result. The server reads with a time limit, so a
// silent or slow peer cannot hold it up for long.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vialtro::platform {

inline constexpr std::uint32_t MaxRequestSize = 64 * 1024;

// Decodes one frame. nullopt when the frame is short, longer than its
// length says, or its length exceeds MaxRequestSize.
std::optional<std::string> DecodeRequestFrame(std::string_view frame);
std::string EncodeRequestFrame(std::string_view request);

class TLocalServer {
public:
    // Answers one request with a result byte.
    using THandler = std::function<std::uint8_t(const std::string& request)>;

    TLocalServer() = default;
    ~TLocalServer();
    TLocalServer(const TLocalServer&) = delete;
    TLocalServer& operator=(const TLocalServer&) = delete;

    // Binds and listens on socketFile, replacing a stale socket file left by a
    // process that has ended. Call only while holding the instance lock, so
    // that no live server is replaced. False when the socket cannot be made.
    bool Listen(const std::filesystem::path& socketFile);
    void Close();

    // The listening descriptor, for an event loop to watch for readability.
    int Descriptor() const { return FFd; }

    // Accepts the connections that are waiting and answers each request with
    // the handler. Peers of another user are dropped unanswered.
    void ProcessPending(const THandler& handler);

private:
    int FFd = -1;
    std::filesystem::path FSocketFile;
};

// Sends one request to the server at socketFile and returns its result byte;
// nullopt when no server answers.
std::optional<std::uint8_t> SendLocalRequest(const std::filesystem::path& socketFile, std::string_view request,
                                             int timeoutMs = 5000);

}  // namespace vialtro::platform

#pragma once
// The request service through which another start of the program hands the
// running program the files it was asked to open. It answers on a socket in
// the user's runtime folder named after the service; only the user's own
// processes can reach it (see platform/local_service.h).
//
// A request names the service and the topic, and carries a command text. On
// topic "System" the command is an execute request: its first 9 characters
// are a prefix, the rest is the file name. Only an absolute path to an
// existing regular file is accepted.
#include "platform/local_service.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

inline const std::string DdeServiceName = "KestomarVialtro";
inline const std::string DdeTopicSystem = "System";
// The 9-character prefix of the execute requests this program sends.
inline const std::string DdeOpenPrefix = "FileOpen:";
// The result of an accepted execute request.
inline constexpr std::uint8_t DdeAck = 0x80;

struct TDdeRequest {
    std::string Service;
    std::string Topic;
    std::string Command;
};

// Requests travel as service, NUL, topic, NUL, command.
std::string EncodeDdeRequest(const TDdeRequest& request);
std::optional<TDdeRequest> DecodeDdeRequest(std::string_view bytes);

// The connection test: topic "System" and the service name, both in any
// letter case.
bool DdeAcceptsConnection(std::string_view topic, std::string_view service);

// The file named by an execute request: the command without its first 9
// characters. nullopt when the topic is not "System" or nothing is left.
std::optional<std::string> DdeExecuteFileName(std::string_view topic, std::string_view command);

std::filesystem::path DdeSocketPath(const std::filesystem::path& runtimeFolder);

class TDdeService {
public:
    // Opens a file for the service; returns whether the file was taken.
    using TOpenHandler = std::function<bool(const std::filesystem::path& file)>;

    // Starts answering on the socket in runtimeFolder. Call only while
    // holding the single-instance lock.
    bool Start(const std::filesystem::path& runtimeFolder, TOpenHandler handler);
    void Stop();
    int Descriptor() const { return FServer.Descriptor(); }
    // Answers every request that is waiting.
    void ProcessPending();

    // Answers one request as the service does; for the socket and for tests.
    std::uint8_t Answer(const std::string& bytes);

private:
    platform::TLocalServer FServer;
    TOpenHandler FHandler;
};

// Hands each file to the program that runs the service in runtimeFolder.
// Returns the number of files it took; files that are not regular files are
// not sent.
int HandFilesToRunningProgram(const std::filesystem::path& runtimeFolder,
                              const std::vector<std::filesystem::path>& files);

}  // namespace vialtro

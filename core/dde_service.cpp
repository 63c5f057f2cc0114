/*
 * Carries file names from a second start of the program to the running one, with one request and
 * one answer byte for each file. HandFilesToRunningProgram encodes and sends; ProcessPending
 * passes received bytes to Answer, which decodes and checks them before the open handler sees a
 * path. An answer of 0 stands for a refusal or a failure alike, DdeAck for a file taken.
 */
#include "core/dde_service.h"

#include "core/case_fold.h"
#include "core/log.h"

#include <system_error>

namespace vialtro {

namespace fs = std::filesystem;

std::string EncodeDdeRequest(const TDdeRequest& request)
{
    std::string out = request.Service;
    // Appended as a char: the literal "\0" would count as an empty text and add nothing.
    out += '\0';
    out += request.Topic;
    out += '\0';
    out += request.Command;
    return out;
}

std::optional<TDdeRequest> DecodeDdeRequest(std::string_view bytes)
{
    auto first = bytes.find('\0');
    if (first == std::string_view::npos)
        return std::nullopt;
    // With this program's own names the NULs sit at 15 and 22, so the command starts at 23. Only
    // the first two NULs divide the request; later ones stay in the command.
    auto second = bytes.find('\0', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    TDdeRequest r;
    r.Service = std::string(bytes.substr(0, first));
    r.Topic = std::string(bytes.substr(first + 1, second - first - 1));
    r.Command = std::string(bytes.substr(second + 1));
    return r;
}

bool DdeAcceptsConnection(std::string_view topic, std::string_view service)
{
    return SameTextIgnoringAsciiCase(topic, DdeTopicSystem) && SameTextIgnoringAsciiCase(service, DdeServiceName);
}

std::optional<std::string> DdeExecuteFileName(std::string_view topic, std::string_view command)
{
    if (!SameTextIgnoringAsciiCase(topic, DdeTopicSystem))
        return std::nullopt;
    // The shell's own requests could not carry a blank inside a file name;
    // ours carry the name whole, since folder names with blanks are common here.
    if (command.size() <= 9)
        return std::nullopt;
    // The prefix FileOpen: is nine characters long, so FileOpen:/a/b yields /a/b.
    return std::string(command.substr(9));
}

fs::path DdeSocketPath(const fs::path& runtimeFolder) { return runtimeFolder / (DdeServiceName + ".sock"); }

bool TDdeService::Start(const fs::path& runtimeFolder, TOpenHandler handler)
{
    // Stored before listening starts, so that the handler is there for the first request.
    FHandler = std::move(handler);
    return FServer.Listen(DdeSocketPath(runtimeFolder));
}

void TDdeService::Stop() { FServer.Close(); }

void TDdeService::ProcessPending()
{
    FServer.ProcessPending([this](const std::string& bytes) { return Answer(bytes); });
}

std::uint8_t TDdeService::Answer(const std::string& bytes)
{
    auto request = DecodeDdeRequest(bytes);
    if (!request || !DdeAcceptsConnection(request->Topic, request->Service))
        return 0;
    auto name = DdeExecuteFileName(request->Topic, request->Command);
    if (!name)
        return 0;
    fs::path file(*name);
    std::error_code ec;
    // A relative name would be resolved against this process's working folder, not the sender's.
    if (!file.is_absolute() || !fs::is_regular_file(file, ec)) {
        LogLine("DDE request refused: " + *name);
        return 0;
    }
    if (!FHandler)
        return 0;
    // Stays false when the handler throws, so the sender gets 0 and does not count the file.
    bool taken = false;
    try {
        taken = FHandler(file);
    } catch (...) {
        // A failed open inside the service has nowhere to go but the log.
        LogLine("DDE open failed: " + *name);
    }
    return taken ? DdeAck : 0;
}

int HandFilesToRunningProgram(const fs::path& runtimeFolder, const std::vector<fs::path>& files)
{
    int taken = 0;
    for (const fs::path& f : files) {
        std::error_code ec;
        // Made absolute here, where the sender's working folder applies, since Answer refuses
        // relative names.
        fs::path file = fs::absolute(f, ec);
        if (ec || !fs::is_regular_file(file, ec))
            continue;
        TDdeRequest request{DdeServiceName, DdeTopicSystem, DdeOpenPrefix + file.string()};
        auto result = platform::SendLocalRequest(DdeSocketPath(runtimeFolder), EncodeDdeRequest(request));
        if (result && *result == DdeAck)
            ++taken;
    }
    return taken;
}

}  // namespace vialtro

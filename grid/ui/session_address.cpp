/*
 * Turns a typed node address into a protocol number, a host name to show and a network address to
 * connect to. GridParseSessionAddress runs the two halves in order: splitting, which is pure text
 * work, and resolving, which asks the system's resolver and can block the calling thread. Each
 * half reports its failure as a TGridAddressError, which is then mapped to one of the caller's
 * texts.
 */
#include "grid/ui/session_address.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace vialtro {

bool GridSplitSessionAddress(const std::string& text, TGridSessionAddress& address, TGridAddressError& error)
{
    error = TGridAddressError::aeNone;
    std::string rest = text;
    address.Protocol = 0;
    if (const std::size_t at = rest.find("://"); at != std::string::npos) {
        std::string scheme = rest.substr(0, at);
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (scheme == "mugc")
            address.Protocol = 0;
        else if (scheme == "mugs")
            address.Protocol = 1;
        else {
            error = TGridAddressError::aeProtocol;
            return false;
        }
        rest = rest.substr(at + 3);
    }
    address.Port = address.Protocol == 0 ? 80 : 90;
    if (const std::size_t colon = rest.find(':'); colon != std::string::npos) {
        const std::string port = rest.substr(colon + 1);
        rest = rest.substr(0, colon);
        // The length limit comes before std::stoi, which throws on numbers too big for an int;
        // "99999" passes it and fails the 65535 check.
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(port) > 65535) {
            error = TGridAddressError::aePort;
            return false;
        }
        address.Port = static_cast<uint16_t>(std::stoi(port));
    }
    address.Host = rest.empty() ? std::string("localhost") : rest;
    return true;
}

bool GridResolveSessionAddress(const TGridSessionAddress& address, std::string& hostName, TNetAddress& resolved,
                               TGridAddressError& error)
{
    error = TGridAddressError::aeNone;
    const std::string& host = address.Host;
    // A leading digit decides for the dotted form, so such a host is never looked up as a name.
    if (!host.empty() && host[0] >= '0' && host[0] <= '9') {
        in_addr a{};
        if (inet_pton(AF_INET, host.c_str(), &a) != 1) {
            error = TGridAddressError::aeInvalidIP;
            return false;
        }
        // The number is what connects; a reverse name only names it.
        resolved = MakeNetAddress(static_cast<int32_t>(ntohl(a.s_addr)), address.Port);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr = a;
        char name[NI_MAXHOST];
        // NI_NAMEREQD makes the call fail when there is no reverse name; the typed number is then
        // shown.
        hostName = getnameinfo(reinterpret_cast<sockaddr*>(&sa), sizeof sa, name, sizeof name, nullptr, 0,
                               NI_NAMEREQD) == 0
                       ? std::string(name)
                       : host;
        return true;
    }
    addrinfo hints{};
    // IPv4 only, so the cast of ai_addr to sockaddr_in below holds.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_CANONNAME;
    addrinfo* answer = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &answer) != 0 || !answer) {
        error = TGridAddressError::aeLookup;
        return false;
    }
    const auto* sa = reinterpret_cast<const sockaddr_in*>(answer->ai_addr);
    resolved = MakeNetAddress(static_cast<int32_t>(ntohl(sa->sin_addr.s_addr)), address.Port);
    // The name is copied before freeaddrinfo releases the list it belongs to.
    hostName = answer->ai_canonname ? std::string(answer->ai_canonname) : host;
    freeaddrinfo(answer);
    return true;
}

bool GridParseSessionAddress(const std::string& text, const TGridAddressTexts& texts,
                             const std::function<void(const std::string&)>& status, int32_t& protocol,
                             std::string& hostName, TNetAddress& address)
{
    TGridSessionAddress a;
    TGridAddressError error;
    if (!GridSplitSessionAddress(text, a, error)) {
        status(error == TGridAddressError::aeProtocol ? texts.UnknownProtocol : texts.InvalidPort);
        return false;
    }
    std::string looking = texts.LookingUp;
    if (const std::size_t at = looking.find("%s"); at != std::string::npos)
        looking.replace(at, 2, a.Host);
    status(looking);
    if (!GridResolveSessionAddress(a, hostName, address, error)) {
        status(error == TGridAddressError::aeInvalidIP ? texts.InvalidIP : texts.LookupFailed);
        return false;
    }
    // Stored last, so a failed parse leaves all three of the caller's results as they were.
    protocol = a.Protocol;
    return true;
}

std::string GridSessionFullPath(int32_t protocol, const std::string& hostName, uint16_t port)
{
    return std::string(protocol == 1 ? "mugs" : "mugc") + "://" + hostName + ":" + std::to_string(port);
}

}  // namespace vialtro

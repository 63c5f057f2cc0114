#pragma once
// The addresses users type to reach a node's remote session service:
// [scheme "://"] host [":" port], the scheme "mugc" (a client node, port 80
// by default) or "mugs" (a server node, port 90), compared without case; an
// empty host is "localhost". A host name is looked up; a dotted address is
// used as it stands and looked up in reverse only for the name shown.
#include "grid/net.h"

#include <functional>
#include <string>

namespace vialtro {

enum class TGridAddressError { aeNone, aeProtocol, aePort, aeInvalidIP, aeLookup };

struct TGridSessionAddress {
    int32_t Protocol = 0;
    std::string Host;
    uint16_t Port = 80;
};

// The scheme, host and port of a typed address; false with the reason.
bool GridSplitSessionAddress(const std::string& text, TGridSessionAddress& address, TGridAddressError& error);
// The host's official name and its address with the port; false with the
// reason (a malformed dotted address, a name that finds no IPv4 address).
bool GridResolveSessionAddress(const TGridSessionAddress& address, std::string& hostName, TNetAddress& resolved,
                               TGridAddressError& error);
// The texts a window shows for each step; LookingUp holds "%s" for the host.
struct TGridAddressTexts {
    std::string UnknownProtocol, InvalidPort, LookingUp, LookupFailed, InvalidIP;
};
// The typed address split and resolved, each step and failure told through
// `status`.
bool GridParseSessionAddress(const std::string& text, const TGridAddressTexts& texts,
                             const std::function<void(const std::string&)>& status, int32_t& protocol,
                             std::string& hostName, TNetAddress& address);

// "mugc" or "mugs", "://", the host name, ":" and the port.
std::string GridSessionFullPath(int32_t protocol, const std::string& hostName, uint16_t port);

}  // namespace vialtro

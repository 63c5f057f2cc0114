#pragma once
// What the grid window tests share: a free loopback port and a video window
// host that does nothing.
#include "view3d/video/ui/video_form_client.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace vialtro::gridtest {

// A loopback port on which nothing listens.
inline uint16_t FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);
    return ntohs(sa.sin_port);
}

class NullHost : public TVideoFormHost {
public:
    bool QueryModalResult(bool) override { return false; }
    void EnterFullScreen() override {}
    void LeaveFullScreen() override {}
    void SetPageSelectorEnabled(bool) override {}
    QWidget* FullScreenParent() override { return nullptr; }
    void OpenInPage(int32_t, const std::string&) override {}
};

}  // namespace vialtro::gridtest

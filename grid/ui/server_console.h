#pragma once
// The console of a server node's session windows: the replies only server
// nodes send (its clients, items and workers).
#include "grid/ui/console_frame.h"

namespace vialtro {

class TGridNetServerConsoleFrame : public TGridNetConsoleFrame {
    Q_OBJECT
public:
    using TGridNetConsoleFrame::TGridNetConsoleFrame;
    void DoReply(const TGridNetReply& reply) override;
};

}  // namespace vialtro

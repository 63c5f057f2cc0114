#pragma once
// The console of a client node's session windows: the replies only client
// nodes send, as detail blocks and tables.
#include "grid/ui/console_frame.h"

namespace vialtro {

class TGridNetClientConsoleFrame : public TGridNetConsoleFrame {
    Q_OBJECT
public:
    using TGridNetConsoleFrame::TGridNetConsoleFrame;
    void DoReply(const TGridNetReply& reply) override;
    // Where a fetched result file is written; the program's current folder
    // when empty.
    std::string DownloadDirectory;
};

// The final component of a file name from a node, with either separator;
// empty when nothing is left of it.
std::string GridFileNameLeaf(const std::string& name);
// A whole number with thousands separators.
std::string GridThousands(int64_t value);

}  // namespace vialtro

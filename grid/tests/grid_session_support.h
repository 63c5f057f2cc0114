#pragma once
// A console's query for the grid's node tests.
#include "grid/session_receiver.h"

#include <memory>
#include <string>

namespace vialtro::gridtest {

// Runs one query text on a connected receiver: the failure code, -1 for a
// reply that is no failure, -2 when no reply came.
inline int32_t Ask(TGridSessionReceiver& r, const std::string& text, std::unique_ptr<TGridNetReply>* out = nullptr)
{
    TGridQuery q;
    q.Scanner.Scan(text);
    std::unique_ptr<TGridNetReply> reply;
    if (!r.QueryReply(q, reply))
        return -2;
    int32_t code = -1;
    if (auto* f = dynamic_cast<TGridNetReplyFailure*>(reply.get()))
        code = f->ErrorCode;
    if (out)
        *out = std::move(reply);
    return code;
}

}  // namespace vialtro::gridtest

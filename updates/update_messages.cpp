#include "updates/update_messages.h"

namespace vialtro {

void ReportUpdateMessage(const std::string& Text, std::vector<std::string>* Messages, TMsgKind Kind)
{
    if (Messages)
        Messages->push_back(Text);
    else
        ShowMessageBoxEx(Text, Kind, MsgButtons({TMsgButton::OK}));
}

TUpdateHooks& UpdateHooks()
{
    static TUpdateHooks hooks;
    return hooks;
}

}  // namespace vialtro

#include "grid/client_msg_sender.h"

#include "grid/client.h"

namespace vialtro {

TGridNetClientMsgSender::TGridNetClientMsgSender(TGridClient& client) : TGridNetMsgSender(0)
{
    FDecoder.Model.Client.CopyFrom(client);
    AddServices(FDecoder.Model.Services);
}

TGridNetClientMsgSender::~TGridNetClientMsgSender() { Close(); }

std::unique_ptr<TGridMsg> TGridNetClientMsgSender::MakeStateMessage() const
{
    auto state = std::make_unique<TGridMsgClientState>();
    state->Model.CopyFrom(FDecoder.Model);
    return state;
}

}  // namespace vialtro

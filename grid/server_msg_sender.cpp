/*
 * Keeps a model of the server, seeded from its current state and updated by decoded messages, and
 * copies it whole into a state message on request.
 */
#include "grid/server_msg_sender.h"

#include "grid/server.h"

namespace vialtro {

TGridNetServerMsgSender::TGridNetServerMsgSender(TGridServer& server) : TGridNetMsgSender(1)
{
    FDecoder.Model.Server.CopyFrom(server);
    AddServices(FDecoder.Model.Services);
}

// Close is called here while FDecoder and the overrides still exist; by the time the base
// destructor runs, both are gone.
TGridNetServerMsgSender::~TGridNetServerMsgSender() { Close(); }

std::unique_ptr<TGridMsg> TGridNetServerMsgSender::MakeStateMessage() const
{
    auto state = std::make_unique<TGridMsgServerState>();
    state->Model.CopyFrom(FDecoder.Model);
    return state;
}

}  // namespace vialtro

#pragma once
// A server node's visualiser service.
#include "grid/msg_sender.h"
#include "grid/server_decoders.h"

namespace vialtro {

class TGridServer;

class TGridNetServerMsgSender : public TGridNetMsgSender {
public:
    explicit TGridNetServerMsgSender(TGridServer& server);
    ~TGridNetServerMsgSender() override;

    // The node's model; read it under Critical.
    const TGridMsgServerModel& Model() const { return FDecoder.Model; }

protected:
    void DecodeOwn(const TGridMsg& msg) override { FDecoder.DecodeMessage(msg); }
    std::unique_ptr<TGridMsg> MakeStateMessage() const override;

private:
    TGridNetMsgServerDecoderModel FDecoder;
};

}  // namespace vialtro

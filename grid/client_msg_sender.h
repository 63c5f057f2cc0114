#pragma once
// A client node's visualiser service.
#include "grid/client_decoders.h"
#include "grid/msg_sender.h"

namespace vialtro {

class TGridClient;

class TGridNetClientMsgSender : public TGridNetMsgSender {
public:
    explicit TGridNetClientMsgSender(TGridClient& client);
    ~TGridNetClientMsgSender() override;

    // The node's model; read it under Critical.
    const TGridMsgClientModel& Model() const { return FDecoder.Model; }

protected:
    void DecodeOwn(const TGridMsg& msg) override { FDecoder.DecodeMessage(msg); }
    std::unique_ptr<TGridMsg> MakeStateMessage() const override;

private:
    TGridNetMsgClientDecoderModel FDecoder;
};

}  // namespace vialtro

#pragma once
// Decoders of a server node's visualiser messages: one keeps a model of the
// node as the last message left it, one keeps a short event log.
#include "grid/decoder_common.h"
#include "grid/server_visualiser.h"

namespace vialtro {

// Calls the handler of the message's kind. The client node's kinds and
// unknown tags are passed over.
class TGridNetMsgServerDecoder : public TGridNetMsgDecoder {
public:
    void DecodeMessage(const TGridMsg& msg) override;

    TDateTime MsgTime = 0;

protected:
    virtual void DecodeServerState(const TGridMsgServerState& m) = 0;
    virtual void DecodeBroadcast(const TGridMsgBroadcast& m) = 0;
    virtual void DecodeService(const TGridMsgService& m) = 0;
    virtual void DecodeServiceClient(const TGridMsgServiceClient& m) = 0;
    virtual void DecodeSession(const TGridMsgSession& m) = 0;
    virtual void DecodeSessionQuery(const TGridMsgSessionQuery& m) = 0;
    virtual void DecodeSessionReply(const TGridMsgSessionReply& m) = 0;
    virtual void DecodeSessionUser(const TGridMsgSessionUser& m) = 0;
    virtual void DecodeTransfer(const TGridMsgTransfer& m) = 0;
    virtual void DecodeTransferProgress(const TGridMsgTransferProgress& m) = 0;
    virtual void DecodeServerBenchContext(const TGridMsgServerBenchContext& m) = 0;
    virtual void DecodeServerBenchItem(const TGridMsgServerBenchItem& m) = 0;
    virtual void DecodeServerClient(const TGridMsgServerClient& m) = 0;
    virtual void DecodeServerClientTransaction(const TGridMsgServerClientTransaction& m) = 0;
    virtual void DecodeServerWorker(const TGridMsgServerWorker& m) = 0;
    virtual void DecodeServerWorkerTransaction(const TGridMsgServerWorkerTransaction& m) = 0;
};

// Applies each message to Model. A message that names a client, worker or
// item the model does not hold changes nothing of it; "Client not found" and
// "Benchmarking item not found" are raised where a worker's record names
// one that should be there.
class TGridNetMsgServerDecoderModel : public TGridNetMsgServerDecoder {
public:
    TGridMsgServerModel Model;

protected:
    void DecodeServerState(const TGridMsgServerState& m) override { Model.CopyFrom(m.Model); }
    void DecodeBroadcast(const TGridMsgBroadcast& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeService(const TGridMsgService& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeServiceClient(const TGridMsgServiceClient& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeSession(const TGridMsgSession& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeSessionQuery(const TGridMsgSessionQuery& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeSessionReply(const TGridMsgSessionReply& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeSessionUser(const TGridMsgSessionUser& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeTransfer(const TGridMsgTransfer& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeTransferProgress(const TGridMsgTransferProgress& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeServerBenchContext(const TGridMsgServerBenchContext& m) override;
    void DecodeServerBenchItem(const TGridMsgServerBenchItem& m) override;
    void DecodeServerClient(const TGridMsgServerClient& m) override;
    void DecodeServerClientTransaction(const TGridMsgServerClientTransaction& m) override;
    void DecodeServerWorker(const TGridMsgServerWorker& m) override;
    void DecodeServerWorkerTransaction(const TGridMsgServerWorkerTransaction& m) override;

private:
    // Steps of a worker's transaction: the finished record, then the new one.
    bool CompleteItem(TGridNetServerWorkerDesc& worker, const TGridMsgServerWorkerItemDesc& done);
    void DispatchItem(TGridNetServerWorkerDesc& worker, const TGridMsgServerWorkerItemDesc& taken);
};

// The last 16 lines of what happened. Transfer progress writes no line.
class TGridNetMsgServerDecoderLog : public TGridNetMsgServerDecoder {
public:
    static constexpr size_t MaxEntries = GridLogMaxEntries;
    std::deque<TGridNetMsgDecoderLogEntry> Entries;

protected:
    void AddEntry(const std::string& text) { GridLogAdd(Entries, MsgTime, text); }
    void DecodeServerState(const TGridMsgServerState&) override { AddEntry("State updated"); }
    void DecodeBroadcast(const TGridMsgBroadcast& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeService(const TGridMsgService& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeServiceClient(const TGridMsgServiceClient& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeSession(const TGridMsgSession& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeSessionQuery(const TGridMsgSessionQuery& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeSessionReply(const TGridMsgSessionReply& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeSessionUser(const TGridMsgSessionUser& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeTransfer(const TGridMsgTransfer& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeTransferProgress(const TGridMsgTransferProgress&) override {}
    void DecodeServerBenchContext(const TGridMsgServerBenchContext& m) override;
    void DecodeServerBenchItem(const TGridMsgServerBenchItem& m) override;
    void DecodeServerClient(const TGridMsgServerClient& m) override;
    void DecodeServerClientTransaction(const TGridMsgServerClientTransaction& m) override;
    void DecodeServerWorker(const TGridMsgServerWorker& m) override;
    void DecodeServerWorkerTransaction(const TGridMsgServerWorkerTransaction& m) override;
};

}  // namespace vialtro

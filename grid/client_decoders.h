/*
 * Defines a dispatcher with one pure virtual handler per message kind, and two classes that
 * implement the full set. Messages enter through the public DecodeMessage, which records the time
 * and calls the protected handler for the tag. The two classes share no state, so to have both
 * views a caller passes each message to both objects. Handlers for kinds specific to the client
 * are written out in the source file, while the rest forward in one line to gridmodel or gridlog
 * helpers.
 */
#pragma once
// Decoders of a client node's visualiser messages: one keeps a model of the
// node as the last message left it, one keeps a short event log.
#include "grid/client_visualiser.h"
#include "grid/decoder_common.h"

namespace vialtro {

// Calls the handler of the message's kind; a tag that is not a client
// node's raises EGridException "Unknown message".
class TGridNetMsgClientDecoder : public TGridNetMsgDecoder {
public:
    // The one public way in. Messages should be passed in the order they were sent, since later
    // ones refer to records that earlier ones create.
    void DecodeMessage(const TGridMsg& msg) override;

    // Time of the message being decoded, and of the last one between calls. It starts at 0 and is
    // overwritten before a handler runs, so a handler called by any other path would stamp a stale
    // time.
    TDateTime MsgTime = 0;

protected:
    // Pure virtual so that a derived class cannot leave out a kind unnoticed. A new kind needs a
    // handler here, a case in DecodeMessage and an override in both classes below.
    virtual void DecodeClientState(const TGridMsgClientState& m) = 0;
    virtual void DecodeBroadcast(const TGridMsgBroadcast& m) = 0;
    virtual void DecodeClient(const TGridMsgClient& m) = 0;
    virtual void DecodeService(const TGridMsgService& m) = 0;
    virtual void DecodeServiceClient(const TGridMsgServiceClient& m) = 0;
    virtual void DecodeSession(const TGridMsgSession& m) = 0;
    virtual void DecodeSessionQuery(const TGridMsgSessionQuery& m) = 0;
    virtual void DecodeSessionReply(const TGridMsgSessionReply& m) = 0;
    virtual void DecodeSessionUser(const TGridMsgSessionUser& m) = 0;
    virtual void DecodeTransfer(const TGridMsgTransfer& m) = 0;
    virtual void DecodeTransferProgress(const TGridMsgTransferProgress& m) = 0;
    virtual void DecodeClientServerUpdate(const TGridMsgClientServerUpdate& m) = 0;
    virtual void DecodeClientServer(const TGridMsgClientServer& m) = 0;
    virtual void DecodeClientGroupCreate(const TGridMsgClientGroupCreate& m) = 0;
    virtual void DecodeClientGroup(const TGridMsgClientGroup& m) = 0;
    virtual void DecodeClientTaskCreate(const TGridMsgClientTaskCreate& m) = 0;
    virtual void DecodeClientTask(const TGridMsgClientTask& m) = 0;
    virtual void DecodeClientItemCreate(const TGridMsgClientItemCreate& m) = 0;
    virtual void DecodeClientItem(const TGridMsgClientItem& m) = 0;
    virtual void DecodeClientContextCreate(const TGridMsgClientContextCreate& m) = 0;
    virtual void DecodeClientContext(const TGridMsgClientContext& m) = 0;
};

// Applies each message to Model. A message that names a server, group,
// task, item, session or service the model does not hold changes nothing;
// "Connection not found" is raised for a connection that should be there.
class TGridNetMsgClientDecoderModel : public TGridNetMsgClientDecoder {
public:
    static constexpr size_t MaxDatagrams = gridmodel::MaxDatagrams;
    // Readable at any point between messages. A client state message replaces its content through
    // CopyFrom, and the other messages then change it piece by piece. No lock guards it here, so a
    // reader on another thread has to arrange its own.
    TGridMsgClientModel Model;

protected:
    void DecodeClientState(const TGridMsgClientState& m) override;
    // The static type of m selects the Apply overload, which is why these one-line handlers look
    // alike but act differently. MsgTime is passed along because the helpers cannot see this
    // object.
    void DecodeBroadcast(const TGridMsgBroadcast& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeClient(const TGridMsgClient& m) override;
    void DecodeService(const TGridMsgService& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeServiceClient(const TGridMsgServiceClient& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeSession(const TGridMsgSession& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeSessionQuery(const TGridMsgSessionQuery& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeSessionReply(const TGridMsgSessionReply& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeSessionUser(const TGridMsgSessionUser& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeTransfer(const TGridMsgTransfer& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeTransferProgress(const TGridMsgTransferProgress& m) override { gridmodel::Apply(Model, MsgTime, m); }
    void DecodeClientServerUpdate(const TGridMsgClientServerUpdate& m) override;
    void DecodeClientServer(const TGridMsgClientServer& m) override;
    void DecodeClientGroupCreate(const TGridMsgClientGroupCreate& m) override;
    void DecodeClientGroup(const TGridMsgClientGroup& m) override;
    void DecodeClientTaskCreate(const TGridMsgClientTaskCreate& m) override;
    void DecodeClientTask(const TGridMsgClientTask& m) override;
    void DecodeClientItemCreate(const TGridMsgClientItemCreate& m) override;
    void DecodeClientItem(const TGridMsgClientItem& m) override;
    void DecodeClientContextCreate(const TGridMsgClientContextCreate& m) override;
    // Sending a context to a server alters nothing the model keeps, so the message is accepted and
    // dropped. The override is still needed, as the class would otherwise be abstract.
    void DecodeClientContext(const TGridMsgClientContext&) override {}
};

// The last 16 lines of what happened.
class TGridNetMsgClientDecoderLog : public TGridNetMsgClientDecoder {
public:
    static constexpr size_t MaxEntries = GridLogMaxEntries;
    // Holds finished text with its time, not the messages themselves, so it can outlive the
    // messages it reports.
    std::deque<TGridNetMsgDecoderLogEntry> Entries;

protected:
    // The common end of the handlers below: each makes one line of text and passes it here, where
    // the current MsgTime is attached.
    void AddEntry(const std::string& text) { GridLogAdd(Entries, MsgTime, text); }
    // The new state is not described, only the fact that it came.
    void DecodeClientState(const TGridMsgClientState&) override { AddEntry("State updated"); }
    // As with the model's helpers, the message type selects the Line overload that words the
    // entry.
    void DecodeBroadcast(const TGridMsgBroadcast& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeClient(const TGridMsgClient& m) override;
    void DecodeService(const TGridMsgService& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeServiceClient(const TGridMsgServiceClient& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeSession(const TGridMsgSession& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeSessionQuery(const TGridMsgSessionQuery& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeSessionReply(const TGridMsgSessionReply& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeSessionUser(const TGridMsgSessionUser& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeTransfer(const TGridMsgTransfer& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeTransferProgress(const TGridMsgTransferProgress& m) override { AddEntry(gridlog::Line(m)); }
    void DecodeClientServerUpdate(const TGridMsgClientServerUpdate& m) override;
    void DecodeClientServer(const TGridMsgClientServer& m) override;
    void DecodeClientGroupCreate(const TGridMsgClientGroupCreate& m) override;
    void DecodeClientGroup(const TGridMsgClientGroup& m) override;
    void DecodeClientTaskCreate(const TGridMsgClientTaskCreate& m) override;
    void DecodeClientTask(const TGridMsgClientTask& m) override;
    void DecodeClientItemCreate(const TGridMsgClientItemCreate& m) override;
    void DecodeClientItem(const TGridMsgClientItem& m) override;
    void DecodeClientContextCreate(const TGridMsgClientContextCreate& m) override;
    // Adds a line although the model ignores this kind, so the log can grow while the model stays
    // the same.
    void DecodeClientContext(const TGridMsgClientContext& m) override;
};

}  // namespace vialtro

#pragma once
// TGridNetVisLocalForm ("Client 3", "Server 1"): follows one node of this
// process. It registers with the node's visualiser sender, which sends the
// whole state at once and then every message, each as an entry holding one
// reference; the entries reach the main thread through Qt's queue, where an
// unconnected receiver decodes them (releasing each) into the scene.
#include "grid/msg_sender.h"

#include <QWidget>

#include <mutex>
#include <vector>

namespace vialtro {

class TGridNet;
class TGridNetMsgReceiver;
class TGridNetVisForm;

class TGridNetVisLocalForm : public QWidget, public TGridNetMsgListener {
    Q_OBJECT
public:
    TGridNetVisLocalForm(QWidget* parent, TGridNet* node);
    ~TGridNetVisLocalForm() override;

    // On the sender's thread, with one reference on the entry.
    void Deliver(TGridNetMsgEntry* entry) override;
    // On the main thread: decodes the entries that arrived.
    void VisualizerMessage();

    std::unique_ptr<TGridNetMsgReceiver> MsgReceiver;
    TGridNetVisForm* VisForm = nullptr;
    TGridNet* Net = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The camera was put on the node's diagram.
    bool FFitted = false;
    std::mutex FPendingLock;
    std::vector<TGridNetMsgEntry*> FPending;
    TGridNetMsgSender* FSender = nullptr;
};

}  // namespace vialtro

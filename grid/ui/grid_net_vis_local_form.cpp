#include "grid/ui/grid_net_vis_local_form.h"

#include "grid/client_node.h"
#include "grid/msg_receiver.h"
#include "grid/node.h"
#include "engine/qt/polyra_control.h"
#include "grid/ui/grid_net_vis_form.h"

#include <QLayout>
#include <QVBoxLayout>

namespace vialtro {

TGridNetVisLocalForm::TGridNetVisLocalForm(QWidget* parent, TGridNet* node) : QWidget(parent, Qt::Window), Net(node)
{
    setAttribute(Qt::WA_DeleteOnClose);
    const bool client = dynamic_cast<TGridNetClient*>(node) != nullptr;
    MsgReceiver = std::make_unique<TGridNetMsgReceiver>(client ? 0 : 1);
    setWindowTitle(QString::fromStdString((client ? "Client " : "Server ") + std::to_string(node->Id)));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    VisForm = new TGridNetVisForm(this);
    layout->addWidget(VisForm);
    VisForm->Scene.NewEntry(MsgReceiver.get());
    resize(900, 640);
    if (node->MsgSender) {
        FSender = node->MsgSender;
        FSender->AddRef();
        FSender->AddHandle(this);
    }
}

TGridNetVisLocalForm::~TGridNetVisLocalForm()
{
    if (FSender) {
        FSender->RemoveHandle(this);
        FSender->Release();
    }
    // Entries that arrived after the last turn of the queue.
    std::lock_guard lock(FPendingLock);
    for (TGridNetMsgEntry* e : FPending)
        e->Release();
    FPending.clear();
    VisForm->Scene.DeleteEntry(MsgReceiver.get());
}

void TGridNetVisLocalForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Opened on its node's diagram: the scene's origin, where the camera
    // starts, lies between the rows of servers and clients.
    if (!FFitted) {
        if (QLayout* l = layout())
            l->activate();
        FFitted = VisForm->Scene.FitEntries(VisForm->PaintBox1->width(), VisForm->PaintBox1->height());
        VisForm->RequestRepaint();
    }
}

void TGridNetVisLocalForm::Deliver(TGridNetMsgEntry* entry)
{
    bool first = false;
    {
        std::lock_guard lock(FPendingLock);
        first = FPending.empty();
        FPending.push_back(entry);
    }
    if (first)
        QMetaObject::invokeMethod(this, [this] { VisualizerMessage(); }, Qt::QueuedConnection);
}

void TGridNetVisLocalForm::VisualizerMessage()
{
    std::vector<TGridNetMsgEntry*> entries;
    {
        std::lock_guard lock(FPendingLock);
        entries.swap(FPending);
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        try {
            // Decodes and releases the entry's reference.
            MsgReceiver->DecodeMessage(entries[i]);
        } catch (const std::exception&) {
            // A message the model cannot take changes nothing of it.
        }
    }
    if (entries.empty())
        return;
    VisForm->Scene.UpdateEntry(MsgReceiver.get());
    VisForm->RequestRepaint();
}

}  // namespace vialtro

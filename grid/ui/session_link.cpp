/*
 * Keeps the state of one remote link for a window's tab; Open has to come first, since it sets the
 * Receiver and TabSheet that BindTransfers and SetContent use.
 */
#include "grid/ui/session_link.h"

#include "grid/ui/session_address.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

void TGridSessionLinkEntry::Open(std::unique_ptr<TGridSessionReceiver> link, int32_t protocol,
                                 const std::string& hostName, const TNetAddress& address, QTabWidget& tabs)
{
    Receiver = std::move(link);
    // The receiver keeps a plain pointer to this entry, so the entry must not move while the link
    // is in use.
    Receiver->Data = this;
    HostName = hostName;
    HostPort = address.Port;
    FullPath = GridSessionFullPath(protocol, hostName, address.Port);
    TabSheet = new QWidget(&tabs);
    auto* layout = new QVBoxLayout(TabSheet);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TGridSessionLinkEntry::SetContent(QWidget* content) { TabSheet->layout()->addWidget(content); }

void TGridSessionLinkEntry::BindTransfers(std::function<void()> changed, std::function<void()> progressed)
{
    Receiver->OnTransferStateChange = [changed](TGridSessionReceiver*, TNetTCPTransferState, bool) { changed(); };
    // Adds each call's `last` to the sent or the received total, so the counts run on across
    // transfers.
    Receiver->OnTransferProgress = [this, progressed](TGridSessionReceiver* r, int32_t, int64_t, int32_t last) {
        (r->TransferSending ? BytesSent : BytesReceived) += last;
        progressed();
    };
}

void TGridSessionLinkEntry::SetQueryEnd(TGridNetQueryStatus status)
{
    // 1 is success, 2 a local error, 3 any other end.
    QueryState = status == TGridNetQueryStatus::qsSuccess ? 1 : status == TGridNetQueryStatus::qsErrorLocal ? 2 : 3;
}

int GridTransferPercent(const TGridSessionReceiver& link)
{
    const bool known = link.TransferState == TNetTCPTransferState::tsInProgress && link.TransferTotal > 0;
    // nearbyint rounds halves to even by default, so 1 of 8 gives 12, not 13. A total of 0 gives 0
    // without dividing.
    return known ? static_cast<int>(std::nearbyint(100.0 * link.TransferCount / double(link.TransferTotal))) : 0;
}

bool GridEnterPressed(QObject* watched, QEvent* event, QObject* edit)
{
    if (watched != edit || event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace vialtro

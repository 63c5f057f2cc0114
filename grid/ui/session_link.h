#pragma once
// What the windows with one tab per remote session share: the session's
// link with its names and byte counts, its tab page, finding and removing
// sessions by tab, and the progress of a running transfer.
#include "grid/session_receiver.h"

#include <QTabWidget>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TGridSessionLinkEntry {
public:
    virtual ~TGridSessionLinkEntry() = default;
    // Takes the connected link, names the session and makes its tab page
    // (not yet added to the tabs).
    void Open(std::unique_ptr<TGridSessionReceiver> link, int32_t protocol, const std::string& hostName,
              const TNetAddress& address, QTabWidget& tabs);
    // Puts the session's content on its tab page, filling it.
    void SetContent(QWidget* content);
    // A state change of the link calls `changed`; a progress report adds
    // its block to the byte count of its direction, then calls `progressed`.
    void BindTransfers(std::function<void()> changed, std::function<void()> progressed);
    // 0 a line runs, 1 it succeeded, 2 a local error, 3 a remote error.
    void SetQueryEnd(TGridNetQueryStatus status);

    QWidget* TabSheet = nullptr;
    std::unique_ptr<TGridSessionReceiver> Receiver;
    std::string HostName;
    int32_t HostPort = 0;
    std::string FullPath;
    std::atomic<int32_t> BytesSent{0}, BytesReceived{0};
    std::atomic<int32_t> QueryState{1};
};

template <class E>
E* GridFindSessionEntry(const std::vector<std::unique_ptr<E>>& sessions, QWidget* tab)
{
    for (const auto& e : sessions)
        if (e->TabSheet == tab)
            return e.get();
    return nullptr;
}

// Takes the session's tab off and frees it with its content, then the
// session; the active one is cleared when it was this one.
template <class E>
void GridRemoveSessionEntry(std::vector<std::unique_ptr<E>>& sessions, E* entry, QTabWidget& tabs, E*& active)
{
    const int index = tabs.indexOf(entry->TabSheet);
    if (index >= 0)
        tabs.removeTab(index);
    delete entry->TabSheet;
    if (active == entry)
        active = nullptr;
    sessions.erase(std::remove_if(sessions.begin(), sessions.end(), [entry](const auto& p) { return p.get() == entry; }),
                   sessions.end());
}

// The percentage of a transfer in progress with a known total, else 0.
int GridTransferPercent(const TGridSessionReceiver& link);
// Whether the event is the Enter key pressed in `edit`.
bool GridEnterPressed(QObject* watched, QEvent* event, QObject* edit);

}  // namespace vialtro

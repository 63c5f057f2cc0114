/*
 * Builds the windows that steer a node of this process, with a console on the left and the node's
 * logs on the right. A query goes from the console through OnQueryReply to the local session,
 * whose reply is handed back. Log lines take another path: Notify collects them on the writer's
 * thread and DeliverLogEntries shows them on the window's. The window holds a reference to each
 * log and a session on the node; the destructor gives both back, but leaves the session alone
 * after ReleaseNode.
 */
#include "grid/ui/session_forms.h"

#include "grid/client_node.h"
#include "grid/server_node.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QPlainTextEdit* LogMemo(QWidget* parent, const char* name)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    m->setFont(font);
    return m;
}

}  // namespace

// The console is initialised and prompts before the session exists; a query in between is answered
// with false by the check in OnQueryReply. The window deletes itself when closed, so a pointer to
// it must not be used after that.
TGridNodeForm::TGridNodeForm(QWidget* owner, const TGridConsoleFrameClass& consoleClass,
                             TGridNetQueryLitRawEvent rawLiterals, TGridNet& node)
    : QWidget(owner, Qt::Window), FNode(&node)
{
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 560);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter);
    pnControl = new QWidget(splitter);
    pnControl->setObjectName("pnControl");
    auto* controlLayout = new QVBoxLayout(pnControl);
    controlLayout->setContentsMargins(0, 0, 0, 0);
    auto* logPanel = new QWidget(splitter);
    auto* logLayout = new QVBoxLayout(logPanel);
    logLayout->setContentsMargins(0, 0, 0, 0);
    pcLog = new QTabWidget(logPanel);
    pcLog->setObjectName("pcLog");
    logLayout->addWidget(pcLog);
    splitter->addWidget(pnControl);
    splitter->addWidget(logPanel);
    splitter->setSizes({560, 440});

    Console = consoleClass(this);
    Console->setParent(pnControl);
    controlLayout->addWidget(Console);
    Console->OnQueryLitRaw = std::move(rawLiterals);
    Console->OnQueryReply = [this](QObject*, TGridQuery& query, std::unique_ptr<TGridNetReply>& reply) {
        if (!FNode || !Session)
            return false;
        Session->ExecuteQuery(query);
        // The reply is moved out, so the console owns it and the session keeps none.
        reply = std::move(Session->Reply);
        return true;
    };
    Console->Initialize();
    Console->Prompt();
    Session = node.NewSession(nullptr);
}

// The order matters. The session is closed only while the node is still known. The handles are
// removed before the waiting entries are collected, so that a log does not add another one
// afterwards. Entries still in FPending hold a reference each and must be released here, because
// Qt discards a queued DeliverLogEntries call together with its window.
TGridNodeForm::~TGridNodeForm()
{
    Console->Shutdown();
    if (FNode && Session)
        FNode->CloseSession(Session);
    Session = nullptr;
    LogsReleased = true;
    for (TLogPage& p : FPages) {
        p.Log->RemoveHandle(this);
        p.Log->Release();
    }
    std::vector<TThreadLogEntry*> left;
    {
        std::lock_guard lock(FPendingLock);
        left.swap(FPending);
    }
    for (TThreadLogEntry* e : left)
        e->Release();
    Console->Finalize();
}

TGridNodeForm::TLogPage& TGridNodeForm::AddLogPage(const char* caption, const char* memoName, const char* clearName,
                                                   const char* saveName, TThreadLog* log, std::string fileName)
{
    auto* page = new QWidget(pcLog);
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    QPlainTextEdit* memo = LogMemo(page, memoName);
    v->addWidget(memo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* clear = new QPushButton(QStringLiteral("Clear"), page);
    clear->setObjectName(clearName);
    auto* save = new QPushButton(QStringLiteral("Save"), page);
    save->setObjectName(saveName);
    buttons->addWidget(save);
    buttons->addWidget(clear);
    v->addLayout(buttons);
    pcLog->addTab(page, QString::fromLatin1(caption));
    log->AddRef();
    FPages.push_back({log, memo, clear, save, std::move(fileName)});
    // The buttons keep the index, not a reference, because the next AddLogPage may move the
    // vector's elements. For the same reason callers read Memo from the returned reference at
    // once.
    const std::size_t index = FPages.size() - 1;
    connect(clear, &QPushButton::clicked, this, [this, index] { FPages[index].Memo->clear(); });
    connect(save, &QPushButton::clicked, this, [this, index] {
        if (!SaveLog(FPages[index]))
            QMessageBox::critical(this, windowTitle(), Q("Cannot create file " + FPages[index].FileName));
    });
    {
        // The lines written before the window opened show first; the log's
        // lock keeps a line from arriving twice or not at all meanwhile.
        std::lock_guard lock(log->Critical);
        for (int32_t i = 0; i < log->Count(); ++i)
            memo->appendPlainText(Q(log->GetEntry(i)->Text));
        log->AddHandle(this);
    }
    return FPages.back();
}

// The two names are joined as they are, so a LogDirectory has to end with its separator: "logs/"
// gives "logs/Log (Server 1).txt".
bool TGridNodeForm::SaveLog(const TLogPage& page)
{
    return page.Log->SaveToFile(LogDirectory.empty() ? page.FileName : LogDirectory + page.FileName);
}

void TGridNodeForm::Notify(TThreadLogEntry* entry)
{
    bool first;
    {
        std::lock_guard lock(FPendingLock);
        first = FPending.empty();
        FPending.push_back(entry);
    }
    // Only the entry that finds the list empty queues a delivery, so 50 lines written before the
    // window gets to run arrive through one call.
    if (first)
        QMetaObject::invokeMethod(this, [this] { DeliverLogEntries(); }, Qt::QueuedConnection);
}

void TGridNodeForm::DeliverLogEntries()
{
    std::vector<TThreadLogEntry*> entries;
    {
        std::lock_guard lock(FPendingLock);
        // Swapping keeps the lock short: writers can go on while the memos are filled, and their
        // next entry finds an empty list and queues a new delivery.
        entries.swap(FPending);
    }
    for (TThreadLogEntry* e : entries) {
        if (!LogsReleased)
            for (TLogPage& p : FPages)
                if (e->Owner == p.Log) {
                    // An entry of a log the window does not show is dropped.
                    p.Memo->appendPlainText(Q(e->Text));
                    break;
                }
        // Released whether or not it was shown; each entry waits with one reference that ends
        // here.
        e->Release();
    }
}

void TGridNodeForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Console->SetFocus();
}

TGridClientForm::TGridClientForm(QWidget* owner, const TGridConsoleFrameClass& consoleClass,
                                 TGridNetQueryLitRawEvent rawLiterals, TGridNetClient& node)
    : TGridNodeForm(owner, consoleClass, std::move(rawLiterals), node)
{
    setObjectName("GridClientForm");
    setWindowTitle(Q(NetFormat("Client %d", node.Id)));
    meLogMain = AddLogPage("Application", "meLogMain", "bnClearLogMain", "bnSaveLogMain", node.LogMain, "Log (Main).txt")
                    .Memo;
    meLogClient = AddLogPage("Client", "meLogClient", "bnClearLogClient", "bnSaveLogClient", node.LogNet,
                             NetFormat("Log (Client %d).txt", node.Id))
                      .Memo;
    // Page 1 is "Client", added second; the window opens on it rather than on "Application".
    pcLog->setCurrentIndex(1);
}

// The constructor takes only a TGridNetClient, so the cast holds; after ReleaseNode the result is
// null.
TGridNetClient* TGridClientForm::NetClient() const { return static_cast<TGridNetClient*>(Node()); }

TGridServerForm::TGridServerForm(QWidget* owner, const TGridConsoleFrameClass& consoleClass,
                                 TGridNetQueryLitRawEvent rawLiterals, TGridNetServer& node)
    : TGridNodeForm(owner, consoleClass, std::move(rawLiterals), node)
{
    setObjectName("GridServerForm");
    setWindowTitle(Q(NetFormat("Server %d", node.Id)));
    meLogServer = AddLogPage("Server", "meLogServer", "bnClearLogServer", "bnSaveLogServer", node.LogNet,
                             NetFormat("Log (Server %d).txt", node.Id))
                      .Memo;
}

TGridNetServer* TGridServerForm::NetServer() const { return static_cast<TGridNetServer*>(Node()); }

}  // namespace vialtro

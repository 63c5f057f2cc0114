#include "grid/ui/video_remote_frame.h"

#include "core/folders.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "grid/thread_log.h"
#include "grid/ui/client_console.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QThread>
#include <QToolBar>
#include <QVBoxLayout>

#include <cstdio>
#include <fstream>
#include <strings.h>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

QToolBar* PaneBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setIconSize(QSize(16, 16));
    return bar;
}

}  // namespace

std::string GridGeneralNumber(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

TT3dVideoRemoteFrame::TT3dVideoRemoteFrame(QWidget* owner) : QWidget(owner)
{
    setObjectName("T3dVideoRemoteFrame");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    gbAccount = new QGroupBox(Tr("Λογαριασμός"), this);
    auto* account = new QFormLayout(gbAccount);
    edUserName = new QLineEdit(gbAccount);
    edUserName->setObjectName("edUserName");
    edPassword = new QLineEdit(gbAccount);
    edPassword->setObjectName("edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    account->addRow(Tr("Όνομα"), edUserName);
    account->addRow(Tr("Κωδικός"), edPassword);
    auto* buttons = new QHBoxLayout;
    bnLogin = new QPushButton(Tr("Έισοδος"), gbAccount);
    bnLogin->setObjectName("bnLogin");
    bnLogout = new QPushButton(Tr("Έξοδος#Logout#"), gbAccount);
    bnLogout->setObjectName("bnLogout");
    buttons->addWidget(bnLogin);
    buttons->addWidget(bnLogout);
    account->addRow(buttons);
    top->addWidget(gbAccount);
    gbNode = new QGroupBox(Tr("Κόμβος"), this);
    auto* node = new QFormLayout(gbNode);
    lbHostName = new QLabel("-", gbNode);
    lbHostPerformance = new QLabel("-", gbNode);
    lbHostServiceTime = new QLabel("-", gbNode);
    node->addRow(Tr("Όνομα"), lbHostName);
    node->addRow(Tr("Απόδοση#Performance#"), lbHostPerformance);
    node->addRow(Tr("Απόκριση"), lbHostServiceTime);
    top->addWidget(gbNode);
    gbStream = new QGroupBox(Tr("Επικοινωνία#Stream#"), this);
    auto* stream = new QVBoxLayout(gbStream);
    meStream = new QPlainTextEdit(gbStream);
    meStream->setObjectName("meStream");
    meStream->setReadOnly(true);
    meStream->setLineWrapMode(QPlainTextEdit::NoWrap);
    meStream->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meStream->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPixelSize(13);
    meStream->setFont(fixed);
    stream->addWidget(meStream);
    top->addWidget(gbStream, 1);
    layout->addLayout(top);

    gbTasks = new QGroupBox(Tr("Εργασίες"), this);
    auto* tasksLayout = new QVBoxLayout(gbTasks);
    auto* splitter = new QSplitter(Qt::Horizontal, gbTasks);
    splitter->setChildrenCollapsible(false);
    tasksLayout->addWidget(splitter);
    auto* taskPane = new QWidget(splitter);
    taskPane->setMinimumWidth(256);
    auto* taskLayout = new QVBoxLayout(taskPane);
    taskLayout->setContentsMargins(0, 0, 0, 0);
    sgTasks = new TTaskGrid(taskPane);
    taskLayout->addWidget(sgTasks);
    QToolBar* taskBar = PaneBar(taskPane);
    const auto action = [this](QToolBar* bar, const char* name, QStyle::StandardPixmap icon, const char* hint) {
        QAction* a = bar->addAction(style()->standardIcon(icon), Tr(hint));
        a->setObjectName(name);
        a->setToolTip(Tr(hint));
        return a;
    };
    tbRecordVideo = action(taskBar, "tbRecordVideo", QStyle::SP_ArrowUp, "Αποστολή εργασίας");
    tbPriorityRaise = action(taskBar, "tbPriorityRaise", QStyle::SP_ArrowRight, "Αύξηση προτεραιότητας");
    tbPriorityLower = action(taskBar, "tbPriorityLower", QStyle::SP_ArrowLeft, "Μείωση προτεραιότητας");
    tbSuspendResume = action(taskBar, "tbSuspendResume", QStyle::SP_MediaPause, "Παύση εργασίας");
    tbAbort = action(taskBar, "tbAbort", QStyle::SP_BrowserStop, "Ακύρωση εργασίας");
    tbResizeColumnsTasks = action(taskBar, "tbResizeColumnsTasks", QStyle::SP_FileDialogDetailedView, "Αυτόματο μέγεθος στηλών");
    taskLayout->addWidget(taskBar);
    auto* filePane = new QWidget(splitter);
    filePane->setMinimumWidth(256);
    auto* fileLayout = new QVBoxLayout(filePane);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    sgFiles = new TFileGrid(filePane);
    fileLayout->addWidget(sgFiles);
    QToolBar* fileBar = PaneBar(filePane);
    tbDownload = action(fileBar, "tbDownload", QStyle::SP_ArrowDown, "Λήψη αρχείου");
    tbDelete = action(fileBar, "tbDelete", QStyle::SP_TrashIcon, "Διαγραφή αρχείου");
    tbResizeColumnsFiles = action(fileBar, "tbResizeColumnsFiles", QStyle::SP_FileDialogDetailedView, "Αυτόματο μέγεθος στηλών");
    fileLayout->addWidget(fileBar);
    splitter->addWidget(taskPane);
    splitter->addWidget(filePane);
    splitter->setSizes({560, 300});
    layout->addWidget(gbTasks, 1);

    sgTasks->Tasks = &Tasks;
    sgFiles->Files = &Files;
    sgTasks->OnSelectionChanged = [this] { UpdateControls(); };
    sgFiles->OnSelectionChanged = [this] { UpdateControls(); };
    connect(bnLogin, &QPushButton::clicked, this, [this] { bnLoginClick(); });
    connect(bnLogout, &QPushButton::clicked, this, [this] { bnLogoutClick(); });
    connect(tbRecordVideo, &QAction::triggered, this, [this] { tbRecordVideoClick(); });
    connect(tbPriorityRaise, &QAction::triggered, this, [this] { tbPriorityRaiseClick(); });
    connect(tbPriorityLower, &QAction::triggered, this, [this] { tbPriorityLowerClick(); });
    connect(tbSuspendResume, &QAction::triggered, this, [this] { tbSuspendResumeClick(); });
    connect(tbAbort, &QAction::triggered, this, [this] { tbAbortClick(); });
    connect(tbDownload, &QAction::triggered, this, [this] { tbDownloadClick(); });
    connect(tbDelete, &QAction::triggered, this, [this] { tbDeleteClick(); });
    connect(tbResizeColumnsTasks, &QAction::triggered, this, [this] { sgTasks->ResizeColumns(); });
    connect(tbResizeColumnsFiles, &QAction::triggered, this, [this] { sgFiles->ResizeColumns(); });
    AskSaveFileName = [this](std::string& name) {
        const TPath folder = ExportFolder / "Video" / "AVI";
        const QString chosen = AskFileToWrite(this, QString(), Q((folder / name).string()),
                                                            Tr("Αρχεία video") + " (*.avi)");
        if (chosen.isEmpty())
            return false;
        name = chosen.toStdString();
        return true;
    };
    UpdateControls();
}

TT3dVideoRemoteFrame::~TT3dVideoRemoteFrame() { Shutdown(); }

void TT3dVideoRemoteFrame::Shutdown()
{
    FClosing = true;
    for (const auto& d : FDownloads) {
        d->FileName.clear();
        d->FileNameValid = true;
    }
    if (FRunning > 0 && Receiver)
        Receiver->Cancel();
    for (std::thread& t : FThreads)
        if (t.joinable())
            t.join();
    FThreads.clear();
}

void TT3dVideoRemoteFrame::AddQueryRefresh(std::vector<std::string>& lines)
{
    lines.push_back("query");
    lines.push_back("tasks");
    lines.push_back("files");
}

void TT3dVideoRemoteFrame::AddText(const std::string& text)
{
    if (QThread::currentThread() == thread()) {
        meStream->appendPlainText(Q(text));
        return;
    }
    QMetaObject::invokeMethod(this, [this, text] { meStream->appendPlainText(Q(text)); }, Qt::QueuedConnection);
}

std::shared_ptr<TT3dVideoRemoteDownload> TT3dVideoRemoteFrame::Execute(std::vector<std::string> lines)
{
    auto download = std::make_shared<TT3dVideoRemoteDownload>();
    if (!Threaded) {
        download->FileNameValid = true;
        DoQuery(download.get(), lines);
        return download;
    }
    // Finished batch threads are joined before a new one starts.
    for (auto it = FThreads.begin(); it != FThreads.end();)
        if (FRunning == 0 && it->joinable()) {
            it->join();
            it = FThreads.erase(it);
        } else {
            ++it;
        }
    FDownloads.push_back(download);
    ++FRunning;
    FThreads.emplace_back([this, download, lines = std::move(lines)] {
        DoQuery(download.get(), lines);
        --FRunning;
    });
    return download;
}

bool TT3dVideoRemoteFrame::LitRaw(const std::string& name, TNetStream& stream)
{
    if (strcasecmp(name.c_str(), "object") == 0)
        return WriteObject && WriteObject(stream);
    if (strcasecmp(name.c_str(), "state") == 0)
        return WriteState && WriteState(stream);
    return false;
}

void TT3dVideoRemoteFrame::DoQuery(TT3dVideoRemoteDownload* sender, const std::vector<std::string>& lines)
{
    std::lock_guard lock(Critical);
    if (OnQueryBatchBegin)
        OnQueryBatchBegin();
    try {
        for (const std::string& line : lines) {
            if (FClosing)
                break;
            // A login's echo leaves the password out.
            AddText("> " + GridMaskedQueryLine(line));
            Status = TGridNetQueryStatus::qsSuccess;
            TGridQuery query;
            query.Scanner.OnGetLitRaw = [this](TGridQueryScanner&, const std::string& name, TNetStream& s) {
                return LitRaw(name, s);
            };
            if (OnQueryBegin)
                OnQueryBegin();
            try {
                query.Scanner.Scan(line);
                std::unique_ptr<TGridNetReply> reply;
                if (OnQueryReply && OnQueryReply(this, query, reply) && reply)
                    DoReply(sender, *reply);
                else
                    AddText("Cancelled.");
            } catch (const EGridQueryScanError& e) {
                Status = TGridNetQueryStatus::qsErrorLocal;
                ErrorPos = e.LineCol;
                ErrorMessage = e.what();
                AddText(ErrorMessage);
            }
            if (OnQueryEnd)
                OnQueryEnd(Status);
        }
    } catch (const std::exception&) {
        // The node went away: the rest of the batch is skipped.
    }
    if (OnQueryBatchEnd)
        OnQueryBatchEnd();
}

void TT3dVideoRemoteFrame::DoReply(TT3dVideoRemoteDownload* sender, const TGridNetReply& reply)
{
    LastReply = DateTimeNow();
    const bool main = QThread::currentThread() == thread();
    // The lists change on the main thread, between its refreshes.
    const auto onMain = [this, main](std::function<void()> f) {
        if (main)
            f();
        else
            QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
    };
    switch (reply.Tag) {
    case 0:
        AddText("Ok.");
        break;
    case 1: {
        GridFailureText(static_cast<const TGridNetReplyFailure&>(reply), ErrorMessage, Status, ErrorPos);
        AddText(ErrorMessage);
        break;
    }
    case 4: {
        const auto& r = static_cast<const TGridNetReplyIdentityState&>(reply);
        onMain([this, user = r.UserName, masq = r.MasqName] {
            UserName = user;
            MasqName = masq;
        });
        AddText("Identity received.");
        break;
    }
    case 100: {
        auto copy = std::make_shared<TGridNetClientDesc>();
        copy->CopyFrom(static_cast<const TGridNetReplyClientQuery&>(reply).Client);
        onMain([this, copy] {
            Client.CopyFrom(*copy);
            ClientValid = true;
        });
        AddText("Client information received.");
        break;
    }
    case 102: {
        const auto& f = static_cast<const TGridNetReplyFileGet&>(reply);
        while (sender && !sender->FileNameValid && !FClosing)
            std::this_thread::yield();
        const std::string name = sender && !FClosing ? sender->FileName : std::string();
        if (name.empty()) {
            AddText("File discarded.");
            break;
        }
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        if (f.FileData && f.FileData->DataSize() > 0)
            out.write(reinterpret_cast<const char*>(f.FileData->Memory()), f.FileData->DataSize());
        out.close();
        AddText(out ? "File transferred." : "Cannot create file " + name);
        break;
    }
    case 103: {
        auto files = std::make_shared<std::vector<std::unique_ptr<TGridNetFileDesc>>>();
        CopyList(*files, static_cast<const TGridNetReplyFiles&>(reply).Files);
        onMain([this, files] { Files.swap(*files); });
        AddText("Files received.");
        break;
    }
    case 109:
        AddText("Task created.");
        break;
    case 111: {
        auto tasks = std::make_shared<std::vector<std::unique_ptr<TGridNetTaskDesc>>>();
        CopyList(*tasks, static_cast<const TGridNetReplyTasks&>(reply).Tasks);
        onMain([this, tasks] { Tasks.swap(*tasks); });
        AddText("Tasks received.");
        break;
    }
    default:
        break;
    }
}

const TGridNetTaskDesc* TT3dVideoRemoteFrame::GetTask(int32_t id) const
{
    for (const auto& t : Tasks)
        if (t->Id == id)
            return t.get();
    return nullptr;
}

const TGridNetFileDesc* TT3dVideoRemoteFrame::GetFile(const std::string& name) const
{
    for (const auto& f : Files)
        if (strcasecmp(f->Name.c_str(), name.c_str()) == 0)
            return f.get();
    return nullptr;
}

void TT3dVideoRemoteFrame::UpdateControls()
{
    const bool in = LoggedIn();
    edUserName->setEnabled(!in);
    edPassword->setEnabled(!in);
    bnLogin->setEnabled(!in);
    bnLogout->setEnabled(in);
    gbNode->setEnabled(in);
    gbTasks->setEnabled(in);
    sgTasks->setEnabled(in);
    sgFiles->setEnabled(in);
    if (!in) {
        ClientValid = false;
        Tasks.clear();
        Files.clear();
    }
    tbRecordVideo->setEnabled(in && CanRecord && CanRecord());
    if (ClientValid) {
        lbHostName->setText(Q(Client.Name));
        lbHostPerformance->setText(Client.Performance == 0 ? QStringLiteral("-")
                                                           : Q(NetFormat("%.1f cu", Client.Performance)));
        lbHostServiceTime->setText(Client.ServiceTime == 0 ? QStringLiteral("-") : Q(FormatDuration(Client.ServiceTime)));
    } else {
        lbHostName->setText("-");
        lbHostPerformance->setText("-");
        lbHostServiceTime->setText("-");
    }
    sgTasks->UpdateItems();
    sgFiles->UpdateItems();
    const TGridNetTaskDesc* task = GetTask(sgTasks->TaskId);
    if (!task) {
        tbSuspendResume->setText(Tr("Παύση εργασίας"));
        tbSuspendResume->setToolTip(Tr("Παύση εργασίας"));
    } else {
        const bool suspended = task->State == 0;
        const QString hint = Tr(suspended ? "Επανέναρξη εργασίας" : "Παύση εργασίας");
        tbSuspendResume->setToolTip(hint);
        tbSuspendResume->setText(hint);
        tbSuspendResume->setIcon(style()->standardIcon(suspended ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    }
    for (QAction* a : {tbPriorityRaise, tbPriorityLower, tbSuspendResume, tbAbort, tbResizeColumnsTasks})
        a->setEnabled(in && task);
    const bool file = GetFile(sgFiles->FileName) != nullptr;
    for (QAction* a : {tbDownload, tbDelete, tbResizeColumnsFiles})
        a->setEnabled(in && file);
}

void TT3dVideoRemoteFrame::bnLoginClick()
{
    std::vector<std::string> lines{"login '" + edUserName->text().toStdString() + "' '" +
                                   edPassword->text().toStdString() + "'"};
    AddQueryRefresh(lines);
    Execute(std::move(lines));
}

void TT3dVideoRemoteFrame::bnLogoutClick() { Execute({"logout"}); }

void TT3dVideoRemoteFrame::tbRecordVideoClick()
{
    std::vector<std::string> lines{"task create <object> <state> '" + (TaskName ? TaskName() : std::string()) + "'"};
    AddQueryRefresh(lines);
    Execute(std::move(lines));
}

void TT3dVideoRemoteFrame::TaskLine(const char* action, const std::string& argument)
{
    const TGridNetTaskDesc* task = GetTask(sgTasks->TaskId);
    if (!task)
        return;
    std::vector<std::string> lines{"task " + std::to_string(task->Id) + " " + action +
                                   (argument.empty() ? std::string() : " " + argument)};
    AddQueryRefresh(lines);
    Execute(std::move(lines));
}

void TT3dVideoRemoteFrame::tbSuspendResumeClick()
{
    if (const TGridNetTaskDesc* task = GetTask(sgTasks->TaskId))
        TaskLine(task->State == 0 ? "resume" : "suspend");
}

void TT3dVideoRemoteFrame::tbAbortClick() { TaskLine("abort"); }

void TT3dVideoRemoteFrame::tbPriorityRaiseClick()
{
    if (const TGridNetTaskDesc* task = GetTask(sgTasks->TaskId))
        TaskLine("priority", GridGeneralNumber(task->Priority * 2));
}

void TT3dVideoRemoteFrame::tbPriorityLowerClick()
{
    if (const TGridNetTaskDesc* task = GetTask(sgTasks->TaskId))
        TaskLine("priority", GridGeneralNumber(task->Priority * 0.5));
}

void TT3dVideoRemoteFrame::tbDownloadClick()
{
    const TGridNetFileDesc* file = GetFile(sgFiles->FileName);
    if (!file)
        return;
    const std::string name = file->Name;
    const bool threaded = Threaded;
    std::shared_ptr<TT3dVideoRemoteDownload> download;
    std::string chosen = name;
    if (threaded) {
        download = Execute({"file '" + name + "' get"});
        const bool accepted = AskSaveFileName && AskSaveFileName(chosen);
        download->FileName = accepted ? chosen : std::string();
        if (!accepted && Receiver)
            Receiver->Cancel();
        download->FileNameValid = true;
        return;
    }
    // Without a thread the name is asked first.
    const bool accepted = AskSaveFileName && AskSaveFileName(chosen);
    auto d = std::make_shared<TT3dVideoRemoteDownload>();
    d->FileName = accepted ? chosen : std::string();
    d->FileNameValid = true;
    DoQuery(d.get(), {"file '" + name + "' get"});
}

void TT3dVideoRemoteFrame::tbDeleteClick()
{
    const TGridNetFileDesc* file = GetFile(sgFiles->FileName);
    if (!file)
        return;
    std::vector<std::string> lines{"file '" + file->Name + "' delete"};
    AddQueryRefresh(lines);
    Execute(std::move(lines));
}

}  // namespace vialtro

#include "grid/ui/console_frame.h"

#include "grid/client.h"
#include "grid/query.h"
#include "grid/thread_log.h"
#include "grid/ui/console_script.h"
#include "grid/utils.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

const char* GridTaskStateName(int32_t state)
{
    return state >= 0 && state < 4 ? GridClientTaskStateName(static_cast<TGridClientTaskState>(state)) : "-";
}

const char* GridItemStateName(int32_t state)
{
    return state >= 0 && state < 5 ? GridClientTaskItemStateName(static_cast<TGridClientTaskItemState>(state)) : "-";
}

const char* GridYesNo(bool value) { return value ? "Yes" : "No"; }

bool GridFailureText(const TGridNetReplyFailure& failure, std::string& text, TGridNetQueryStatus& status,
                     int32_t& errorPos)
{
    if (failure.ErrorCode != 0 && failure.ErrorCode != 1) {
        text = failure.ErrorMessage;
        return false;
    }
    status = TGridNetQueryStatus::qsErrorRemote;
    errorPos = failure.ParseLineCol;
    text = failure.ErrorMessage + ": " + failure.ParseErrorMessage;
    return true;
}

std::string GridStampText(TDateTime time) { return time < 0 ? std::string("-") : FormatLogTime(time); }

// ---- TConsoleFrame ----

TConsoleFrame::TConsoleFrame(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    meConsole = new QPlainTextEdit(this);
    meConsole->setObjectName("meConsole");
    meConsole->setFrameShape(QFrame::NoFrame);
    meConsole->setLineWrapMode(QPlainTextEdit::NoWrap);
    meConsole->setUndoRedoEnabled(false);
    meConsole->setContextMenuPolicy(Qt::NoContextMenu);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    meConsole->setFont(font);
    layout->addWidget(meConsole);
    meConsole->installEventFilter(this);
    meConsole->viewport()->installEventFilter(this);
    connect(meConsole, &QPlainTextEdit::textChanged, this, [this] { LinePos = CaretPosition(); });
}

TConsoleFrame::~TConsoleFrame() = default;

void TConsoleFrame::Initialize()
{
    meConsole->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meConsole->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    History.clear();
    HistoryCount = 0;
    HistoryIndex = 0;
}

void TConsoleFrame::Finalize()
{
    History.clear();
    HistoryCount = 0;
    HistoryIndex = 0;
}

void TConsoleFrame::SetFocus() { meConsole->setFocus(); }

void TConsoleFrame::Clear()
{
    meConsole->clear();
    History.clear();
    HistoryCount = 0;
    HistoryIndex = 0;
    LineStart = LinePos = 0;
}

int32_t TConsoleFrame::CaretPosition() const { return meConsole->textCursor().position(); }

int32_t TConsoleFrame::EndPosition() const
{
    QTextCursor c(meConsole->document());
    c.movePosition(QTextCursor::End);
    return c.position();
}

void TConsoleFrame::SetCaret(int32_t position)
{
    QTextCursor c = meConsole->textCursor();
    c.setPosition(std::clamp(position, 0, EndPosition()));
    meConsole->setTextCursor(c);
}

void TConsoleFrame::Write(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (char ch : text)
        if (ch != '\r')
            shown += ch;
    QTextCursor c = meConsole->textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(Q(shown));
    meConsole->setTextCursor(c);
    meConsole->ensureCursorVisible();
    if (OnWrite)
        OnWrite(this, text);
}

void TConsoleFrame::WriteLn(const std::string& text) { Write(text + "\r\n"); }

void TConsoleFrame::Prompt()
{
    Write("> ");
    SetCaret(EndPosition());
    LineStart = LinePos = CaretPosition();
    LineCaret = meConsole->cursorRect().topLeft();
}

void TConsoleFrame::PromptRedo(const std::string& line, int32_t column)
{
    Write("> " + GridMaskedQueryLine(line));
    const QTextBlock last = meConsole->document()->lastBlock();
    LineStart = last.position() + 2;
    LinePos = LineStart;
    SetCaret(LineStart);
    LineCaret = meConsole->cursorRect().topLeft();
    SetCaret(LineStart + std::max(column, 1) - 1);
    LinePos = CaretPosition();
}

void TConsoleFrame::ScriptBegin() { meConsole->setReadOnly(true); }

void TConsoleFrame::ScriptEnd() { meConsole->setReadOnly(false); }

std::string TConsoleFrame::Text() const { return meConsole->toPlainText().toStdString(); }

std::string TConsoleFrame::InputLine() const
{
    QTextCursor c(meConsole->document());
    c.setPosition(std::min(LineStart, EndPosition()));
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    return c.selectedText().toStdString();
}

void TConsoleFrame::AddHistory(const std::string& line)
{
    if (History.size() == History.capacity())
        History.reserve(History.size() + 256);
    History.push_back(line);
    HistoryCount = static_cast<int32_t>(History.size());
    HistoryIndex = HistoryCount;
}

void TConsoleFrame::RunLine()
{
    const std::string line = InputLine();
    // What stays on the screen, in the history and in a log carries no
    // password; only the command itself gets the line as typed.
    const std::string shown = GridMaskedQueryLine(line);
    if (shown != line)
        ShowLine(shown);
    AddHistory(shown);
    if (OnWrite)
        OnWrite(this, shown);
    if (OnExecute)
        OnExecute(this, line);
}

void TConsoleFrame::Enter(const std::string& line)
{
    const std::string shown = GridMaskedQueryLine(line);
    Write(shown);
    AddHistory(shown);
    if (OnExecute)
        OnExecute(this, line);
}

void TConsoleFrame::ShowLine(const std::string& text)
{
    QTextCursor c(meConsole->document());
    c.setPosition(std::min(LineStart, EndPosition()));
    c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    c.insertText(Q(text));
    meConsole->setTextCursor(c);
}

void TConsoleFrame::HistoryPrevious()
{
    if (HistoryIndex == 0)
        return;
    if (HistoryIndex == HistoryCount)
        CurrentText = InputLine();
    --HistoryIndex;
    ShowLine(History[static_cast<std::size_t>(HistoryIndex)]);
}

void TConsoleFrame::HistoryNext()
{
    if (HistoryIndex == HistoryCount)
        return;
    ++HistoryIndex;
    ShowLine(HistoryIndex == HistoryCount ? CurrentText : History[static_cast<std::size_t>(HistoryIndex)]);
}

bool TConsoleFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == meConsole && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (KeysDisabled)
            return true;
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        const int32_t caret = CaretPosition();
        bool swallow = false;
        switch (k->key()) {
        case Qt::Key_End:
            SetCaret(EndPosition());
            swallow = true;
            break;
        case Qt::Key_Home:
            SetCaret(LineStart);
            swallow = true;
            break;
        case Qt::Key_Left:
            swallow = caret <= LineStart;
            break;
        case Qt::Key_Right:
            swallow = caret >= EndPosition();
            break;
        case Qt::Key_Up:
            if (ctrl) {
                SetCaret(LineStart);
            } else {
                HistoryPrevious();
                swallow = true;
            }
            break;
        case Qt::Key_Down:
            if (ctrl) {
                SetCaret(EndPosition());
            } else {
                HistoryNext();
                swallow = true;
            }
            break;
        case Qt::Key_Backspace:
            swallow = caret <= LineStart || meConsole->isReadOnly();
            break;
        case Qt::Key_Delete:
            swallow = caret < LineStart || meConsole->isReadOnly();
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!meConsole->isReadOnly())
                RunLine();
            swallow = true;
            break;
        default:
            // Text may only go into the input line.
            if (!k->text().isEmpty() && caret < LineStart)
                SetCaret(EndPosition());
            break;
        }
        if (swallow) {
            LinePos = CaretPosition();
            return true;
        }
        const bool handled = QWidget::eventFilter(watched, event);
        if (!handled) {
            static_cast<QObject*>(meConsole)->event(event);
            LinePos = CaretPosition();
            return true;
        }
        return handled;
    }
    if (watched == meConsole->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove)) {
        if (event->type() != QEvent::MouseMove || static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) {
            meConsole->setFocus();
            SetCaret(LinePos);
            return true;
        }
    }
    if (watched == meConsole && event->type() == QEvent::FocusIn)
        SetCaret(LinePos);
    return QWidget::eventFilter(watched, event);
}

// ---- TGridNetConsoleFrame ----

TGridNetConsoleFrame::TGridNetConsoleFrame(QWidget* parent) : TConsoleFrame(parent)
{
    OnExecute = [this](QObject*, const std::string& line) { LineHandler(line); };
}

TGridNetConsoleFrame::~TGridNetConsoleFrame() { Shutdown(); }

void TGridNetConsoleFrame::Shutdown()
{
    FClosing = true;
    FScript.clear();
    if (FBusy && OnCancel)
        OnCancel();
    // The thread may be handing a write to this thread: serve it until the
    // thread is done.
    while (FBusy)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    if (FThread.joinable())
        FThread.join();
}

void TGridNetConsoleFrame::OnMain(const std::function<void()>& f)
{
    if (QThread::currentThread() == thread()) {
        f();
        return;
    }
    if (FClosing)
        return;
    QMetaObject::invokeMethod(
        this, [this, &f] {
            if (!FClosing)
                f();
        },
        Qt::BlockingQueuedConnection);
}

void TGridNetConsoleFrame::LineHandler(const std::string& line)
{
    WriteLn("");
    if (line.empty()) {
        Prompt();
        return;
    }
    if (line[0] == '#') {
        const std::vector<std::string> words = SplitDirectiveWords(line.substr(1));
        const std::string first = words.empty() ? std::string() : Lower(words[0]);
        if (first == "script") {
            PerformScript(words);
            return;
        }
        if (first == "delay" && PerformDelay(words))
            WriteLn("Ok.");
        else
            WriteLn("Script error.");
        Prompt();
        return;
    }
    if (!Threaded) {
        DoQuery(this, line);
        return;
    }
    if (FThread.joinable())
        FThread.join();
    FBusy = true;
    KeysDisabled = true;
    auto job = std::make_shared<TConsoleThread>(this, line, this);
    FThread = std::thread([this, job] {
        job->Execute();
        FBusy = false;
    });
}

void TGridNetConsoleFrame::PerformScript(const std::vector<std::string>& words)
{
    if (words.size() != 2) {
        WriteLn("Filename expected.");
        Prompt();
        return;
    }
    if (FDepth >= ConsoleScriptMaxDepth) {
        WriteLn("Script error.");
        Prompt();
        return;
    }
    std::string name = ScriptDirectory + words[1];
    if (std::filesystem::path(words[1]).extension().empty())
        name += ".txt";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(name, ec)) {
        WriteLn("File not found.");
        Prompt();
        return;
    }
    std::vector<std::string> lines;
    std::string error;
    if (!ReadConsoleScript(name, lines, error)) {
        WriteLn(error);
        Prompt();
        return;
    }
    WriteLn("Ok.");
    Prompt();
    // The file's lines run before what the calling script still holds.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        FScript.push_front({*it, FDepth + 1});
    PumpScript();
}

void TGridNetConsoleFrame::PumpScript()
{
    if (FPumping)
        return;
    FPumping = true;
    while (!FScript.empty() && !FBusy && !FClosing) {
        if (!FScriptRunning) {
            ScriptBegin();
            FScriptRunning = true;
        }
        TScriptLine line = std::move(FScript.front());
        FScript.pop_front();
        FDepth = line.Depth;
        Enter(line.Text);
    }
    if (!FBusy && FScriptRunning && FScript.empty()) {
        ScriptEnd();
        FScriptRunning = false;
    }
    if (!FBusy)
        FDepth = 0;
    FPumping = false;
}

bool TGridNetConsoleFrame::PerformDelay(const std::vector<std::string>& words)
{
    if (words.size() != 2 || words[1].empty() || words[1].size() > 9)
        return false;
    for (char c : words[1])
        if (c < '0' || c > '9')
            return false;
    const int64_t ms = std::stoll(words[1]);
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !FClosing)
        QCoreApplication::processEvents(QEventLoop::AllEvents,
                                        static_cast<int>(std::clamp<int64_t>(ms - timer.elapsed(), 1, 50)));
    return true;
}

void TGridNetConsoleFrame::QueryFinished()
{
    if (Threaded) {
        KeysDisabled = false;
        // The thread is still handing this over: carry on with a script
        // once it has gone.
        QMetaObject::invokeMethod(this, [this] {
            if (FThread.joinable())
                FThread.join();
            PumpScript();
        }, Qt::QueuedConnection);
    }
}

void TGridNetConsoleFrame::DoQuery(QObject* sender, const std::string& text)
{
    Status = TGridNetQueryStatus::qsSuccess;
    auto query = std::make_unique<TGridQuery>();
    query->Scanner.OnGetLitRaw = OnQueryLitRaw;
    if (Threaded)
        OnMain([this] { KeysDisabled = true; });
    if (OnQueryBegin)
        OnQueryBegin(sender);
    bool scanned = true;
    try {
        query->Scanner.Scan(text);
    } catch (const EGridQueryScanError& e) {
        Status = TGridNetQueryStatus::qsErrorLocal;
        ErrorPos = e.LineCol;
        const std::string message = std::string(e.what()) + ".";
        OnMain([this, &message] { WriteLn(message); });
        scanned = false;
    }
    if (scanned) {
        std::unique_ptr<TGridNetReply> reply;
        bool answered = false;
        std::string failure;
        try {
            answered = OnQueryReply && OnQueryReply(sender, *query, reply);
        } catch (const std::exception& e) {
            failure = e.what();
            if (failure.empty())
                failure = "Query failed";
        }
        if (!failure.empty())
            OnMain([this, &failure] { WriteLn(failure + "."); });
        else if (answered && reply)
            OnMain([this, &reply] {
                try {
                    DoReply(*reply);
                } catch (const std::exception& e) {
                    WriteLn(std::string(e.what()) + ".");
                }
            });
        else
            OnMain([this] { WriteLn("Cancelled."); });
    }
    query.reset();
    if (OnQueryEnd)
        OnQueryEnd(sender, Status);
    OnMain([this, &text] {
        if (Status != TGridNetQueryStatus::qsSuccess)
            PromptRedo(text, ErrorPos);
        else
            Prompt();
        QueryFinished();
    });
}

void TGridNetConsoleFrame::DoReply(const TGridNetReply& reply)
{
    switch (reply.Tag) {
    case 0:
        WriteLn("Ok.");
        break;
    case 1: {
        std::string text;
        GridFailureText(static_cast<const TGridNetReplyFailure&>(reply), text, Status, ErrorPos);
        WriteLn(text + ".");
        break;
    }
    case 2: {
        const auto& r = static_cast<const TGridNetReplyConnections&>(reply);
        WriteLn(NetFormat("  %4s  %16s  %5s  %19s  %8s  %8s  %10s  %10s", "Id", "IP", "Port", "Established", "Idle",
                          "Duration", "Sent", "Received"));
        int32_t i = 0;
        for (const auto& c : r.Connections)
            WriteLn(NetFormat("  %4d  %16s  %5d  %19s  %8s  %8s  %10s  %10s", i++, IPToStr(c->Peer.IP).c_str(),
                              c->Peer.Port, FormatLogTime(c->TimeEst).c_str(), FormatDuration(c->TimeIdle).c_str(),
                              FormatDuration(c->TimeDuration).c_str(), FormatByteSize(c->BytesSent).c_str(),
                              FormatByteSize(c->BytesReceived).c_str()));
        break;
    }
    case 3: {
        const auto& r = static_cast<const TGridNetReplyIdentity&>(reply);
        WriteLn(r.MasqName.empty() ? r.UserName : r.UserName + " as " + r.MasqName);
        break;
    }
    case 4: {
        const auto& r = static_cast<const TGridNetReplyIdentityState&>(reply);
        UserName = r.UserName;
        MasqName = r.MasqName;
        WriteLn("Ok.");
        break;
    }
    case 5: {
        const auto& r = static_cast<const TGridNetReplyServices&>(reply);
        const char* format = "  %12s  %8s  %8s  %5s  %11s";
        WriteLn(NetFormat(format, "Name", "Running", "Protocol", "Port", "Connections"));
        for (const auto& s : r.Services) {
            const std::string port = s->Running ? std::to_string(s->Port) : std::string("-");
            const std::string connections =
                s->Protocol == 0 && s->Running ? std::to_string(s->Connections.size()) : std::string("-");
            WriteLn(NetFormat(format, s->Name.c_str(), s->Running ? "True" : "False", s->Protocol == 0 ? "TCP" : "UDP",
                              port.c_str(), connections.c_str()));
        }
        break;
    }
    case 6: {
        const auto& r = static_cast<const TGridNetReplySessions&>(reply);
        WriteLn(NetFormat("  %4s  %10s  %6s  %16s  %5s  %10s  %10s", "Id", "Login", "Remote", "IP", "Port", "Sent",
                          "Received"));
        for (const auto& s : r.Sessions) {
            const bool remote = s->Remote;
            WriteLn(NetFormat("  %4d  %10s  %6s  %16s  %5s  %10s  %10s", s->Id,
                              s->LoggedIn ? s->UserName.c_str() : "-", GridYesNo(remote),
                              remote ? IPToStr(s->Peer.IP).c_str() : "-",
                              remote ? std::to_string(s->Peer.Port).c_str() : "-",
                              remote ? FormatByteSize(s->BytesSent).c_str() : "-",
                              remote ? FormatByteSize(s->BytesReceived).c_str() : "-"));
        }
        break;
    }
    case 7:
        for (const std::string& line : static_cast<const TGridNetReplyText&>(reply).Strings)
            WriteLn(line);
        break;
    default:
        break;
    }
}

}  // namespace vialtro

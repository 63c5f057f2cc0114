#pragma once
// The consoles of grid nodes. TConsoleFrame is a line console on a plain
// text memo: a "> " prompt, an input line that cannot be left or edited
// outside it, a history and script lines run as if typed.
// TGridNetConsoleFrame runs the console's own directives ("#script",
// "#delay"), scans every other line into a query, has its owner answer it
// and prints the reply; a threaded console runs each query on a thread of
// its own and does all its writing on the main thread.
#include "grid/query.h"
#include "grid/replies.h"

#include <QPoint>
#include <QWidget>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class QPlainTextEdit;

namespace vialtro {

using TConsoleOnWrite = std::function<void(QObject* sender, const std::string& text)>;
using TConsoleOnExecute = std::function<void(QObject* sender, const std::string& text)>;

class TConsoleFrame : public QWidget {
    Q_OBJECT
public:
    explicit TConsoleFrame(QWidget* parent = nullptr);
    ~TConsoleFrame() override;

    void Initialize();
    void Finalize();
    void SetFocus();
    void Clear();
    void Write(const std::string& text);
    void WriteLn(const std::string& text);
    void Prompt();
    // The prompt with the line given back and the caret at its 1-based
    // column.
    void PromptRedo(const std::string& line, int32_t column);
    void ScriptBegin();
    void ScriptEnd();
    // As if the user had typed the line behind the prompt and pressed Enter.
    void Enter(const std::string& line);
    // The memo's whole text, lines joined with "\n".
    std::string Text() const;
    // The current input line.
    std::string InputLine() const;
    int32_t CaretPosition() const;

    QPlainTextEdit* meConsole = nullptr;
    int32_t LineStart = 0, LinePos = 0;
    QPoint LineCaret;
    std::vector<std::string> History;
    int32_t HistoryCount = 0, HistoryIndex = 0;
    std::string CurrentText;
    bool KeysDisabled = false;
    TConsoleOnWrite OnWrite, OnWriteLn;
    TConsoleOnExecute OnExecute;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void RunLine();

private:
    void SetCaret(int32_t position);
    int32_t EndPosition() const;
    void ShowLine(const std::string& text);
    void HistoryPrevious();
    void HistoryNext();
    void AddHistory(const std::string& line);
};

using TGridNetQueryBeginEvent = std::function<void(QObject* sender)>;
using TGridNetQueryEndEvent = std::function<void(QObject* sender, TGridNetQueryStatus status)>;
// Answers a query: true with a reply, false when none came.
using TGridNetQueryReplyEvent =
    std::function<bool(QObject* sender, TGridQuery& query, std::unique_ptr<TGridNetReply>& reply)>;

// Scripts may run scripts; deeper than this the line fails.
inline constexpr int32_t ConsoleScriptMaxDepth = 16;

class TGridNetConsoleFrame : public TConsoleFrame {
    Q_OBJECT
public:
    explicit TGridNetConsoleFrame(QWidget* parent = nullptr);
    ~TGridNetConsoleFrame() override;

    // Both write their lines and give back the prompt.
    void PerformScript(const std::vector<std::string>& words);
    bool PerformDelay(const std::vector<std::string>& words);
    // Scans, has the owner answer and prints; on the console's thread when
    // threaded.
    void DoQuery(QObject* sender, const std::string& text);
    virtual void DoReply(const TGridNetReply& reply);
    // A threaded query is under way.
    bool QueryRunning() const { return FBusy; }
    // Ends a threaded query that still runs: cancels it through OnCancel and
    // waits for its thread; nothing is written from then on.
    void Shutdown();

    bool Threaded = false;
    TGridNetQueryStatus Status = TGridNetQueryStatus::qsSuccess;
    int32_t ErrorPos = 0;
    TGridNetQueryBeginEvent OnQueryBegin;
    TGridNetQueryEndEvent OnQueryEnd;
    TGridNetQueryLitRawEvent OnQueryLitRaw;
    TGridNetQueryReplyEvent OnQueryReply;
    // Stops the exchange of a running threaded query (the session link's
    // cancel).
    std::function<void()> OnCancel;
    std::string ScriptDirectory;
    std::string UserName, MasqName;

protected:
    // Runs on the main thread: at once there, else handed over and waited for.
    void OnMain(const std::function<void()>& f);

private:
    void LineHandler(const std::string& line);
    void QueryFinished();
    void PumpScript();

    struct TScriptLine {
        std::string Text;
        int32_t Depth;
    };
    std::deque<TScriptLine> FScript;
    int32_t FDepth = 0;
    bool FPumping = false, FScriptRunning = false;
    std::atomic<bool> FBusy{false}, FClosing{false};
    std::thread FThread;
};

// Runs one query of a console on a thread of its own.
class TConsoleThread {
public:
    TConsoleThread(QObject* sender, std::string text, TGridNetConsoleFrame* console)
        : Sender(sender), Text(std::move(text)), Console(console) {}
    void Execute() { Console->DoQuery(Sender, Text); }

    QObject* Sender;
    std::string Text;
    TGridNetConsoleFrame* Console;
};

// State names of the consoles' tables.
const char* GridTaskStateName(int32_t state);
const char* GridItemStateName(int32_t state);
// "Yes" or "No".
const char* GridYesNo(bool value);
// The text of a failure reply: a query the node could not decode or
// validate carries the parse message and sets the remote error and its
// column (true then).
bool GridFailureText(const TGridNetReplyFailure& failure, std::string& text, TGridNetQueryStatus& status,
                     int32_t& errorPos);
// A time stamp, "-" for one not yet reached.
std::string GridStampText(TDateTime time);

}  // namespace vialtro

// The grid consoles: the input line that cannot be left, the history, the
// directives with their errors and the script depth cap, scan and parse
// errors that give the line back, the printing of general, client and
// server replies, and threaded queries that end cleanly when the console
// goes away.
#include "grid/ui/client_console.h"
#include "grid/ui/console_script.h"
#include "grid/ui/server_console.h"

#include "core/tests/test_folders.h"
#include "grid/client_replies.h"
#include "grid/server_replies.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>

namespace vialtro {
namespace {

using testing::TempFolder;

// The memo's lines.
std::vector<std::string> MemoLines(const TConsoleFrame& c)
{
    // Splits the text by line feeds, so a vector entry is one row of the memo without its line
    // end. "> \n> " gives {"> ", "> "}. Each call reads the text afresh and returns a new vector,
    // so take a new one after more has been typed.
    std::vector<std::string> lines;
    std::string text = c.Text(), line;
    for (char ch : text) {
        if (ch == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += ch;
        }
    }
    // What follows the last line feed counts as a line too, even when it is empty. The result
    // therefore has at least one entry, and back() is the row that holds the current prompt and
    // input.
    lines.push_back(line);
    return lines;
}

// Compares whole lines, leading blanks included. A table row therefore has to be given with its
// exact padding, and a line that merely contains the wanted text does not count.
bool HasLine(const TConsoleFrame& c, const std::string& wanted)
{
    for (const std::string& l : MemoLines(c))
        if (l == wanted)
            return true;
    return false;
}

// Sends the text key by key and then Return, so it goes through the console's own key handling.
// Without Threaded the reply is already printed when this returns, and tests look at the memo at
// once; with Threaded the query may still be running.
void Type(TConsoleFrame& c, const char* text)
{
    QTest::keyClicks(c.meConsole, QString::fromLatin1(text));
    QTest::keyClick(c.meConsole, Qt::Key_Return);
}

// A console whose owner answers every query with the reply the test gives.
struct ConsoleFixture {
    // Takes ownership of the console. The reply handler is set before Initialize and Prompt, and
    // it captures this, so a fixture has to stay where it was built: a copy or a move would leave
    // the handler pointing at the old object.
    explicit ConsoleFixture(TGridNetConsoleFrame* console) : Console(console)
    {
        Console->resize(600, 300);
        // The query is counted before Next is looked at, so one that gets no reply still shows in
        // Queries.
        Console->OnQueryReply = [this](QObject*, TGridQuery& q, std::unique_ptr<TGridNetReply>& reply) {
            ++Queries;
            LastTokens = q.TokenCount;
            // With no Next the reply stays untouched and false is returned, which the console
            // reports as "Cancelled.".
            if (!Next)
                return false;
            reply = Next();
            return true;
        };
        Console->Initialize();
        Console->Prompt();
    }
    // The console goes in the destructor's body, before the members are destroyed, so Next and
    // Queries still exist if the handler runs while the console is taken down.
    ~ConsoleFixture() { delete Console; }
    TGridNetConsoleFrame* Console;
    // Makes a fresh reply for every query, because the console is handed ownership through the
    // unique_ptr. Tests change it between lines to change the answer.
    std::function<std::unique_ptr<TGridNetReply>()> Next;
    int Queries = 0;
    int32_t LastTokens = 0;
};

// Return on an untouched prompt reaches no handler, as Queries stays 0, yet the empty line is
// stored as a history entry.
TEST(GridConsoleTest, EmptyLineGivesAnEmptyLineANewPromptAndAnEmptyHistoryLine)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    QTest::keyClick(f.Console->meConsole, Qt::Key_Return);
    EXPECT_EQ(MemoLines(*f.Console), (std::vector<std::string>{"> ", "> "}));
    ASSERT_EQ(f.Console->HistoryCount, 1);
    EXPECT_EQ(f.Console->History[0], "");
    EXPECT_EQ(f.Queries, 0);
}

TEST(GridConsoleTest, HistoryBrowsesBackAndReturnsToTheLineBeingTyped)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    // The history is still empty here, so Up has nothing to show and must leave the input line as
    // it is.
    QTest::keyClick(f.Console->meConsole, Qt::Key_Up);
    EXPECT_EQ(f.Console->InputLine(), "");
    Type(*f.Console, "first");
    Type(*f.Console, "second");
    // Typed without Return, so "draft" is not in the history. The last Down has to bring it back
    // from wherever the console kept it when browsing began.
    QTest::keyClicks(f.Console->meConsole, "draft");
    std::vector<std::string> shown;
    // Two steps back and two forward: "second", "first", "second", then past the newest entry to
    // "draft".
    for (Qt::Key k : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down}) {
        QTest::keyClick(f.Console->meConsole, k);
        shown.push_back(f.Console->InputLine());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"second", "first", "second", "draft"}));
}

TEST(GridConsoleTest, HomeLeftAndBackspaceStopBehindThePrompt)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    // One finished line comes first, so the tested prompt is not at the top of the memo and
    // LineStart differs from a position counted within the row.
    Type(*f.Console, "services");
    QTest::keyClicks(f.Console->meConsole, "ab");
    // Kept to show that Backspace at the start of the input changes nothing; without a stop there
    // it would eat into the "> ".
    const std::string before = f.Console->Text();
    QTest::keyClick(f.Console->meConsole, Qt::Key_Home);
    EXPECT_EQ(f.Console->CaretPosition(), f.Console->LineStart);
    // The block's position is where the row begins, in front of the prompt. LineStart has to be
    // greater, or Home would put the caret before the "> ".
    EXPECT_GT(f.Console->LineStart, f.Console->meConsole->document()->lastBlock().position());
    QTest::keyClick(f.Console->meConsole, Qt::Key_Left);
    EXPECT_EQ(f.Console->CaretPosition(), f.Console->LineStart);
    QTest::keyClick(f.Console->meConsole, Qt::Key_Backspace);
    EXPECT_EQ(f.Console->Text(), before);
    // A click elsewhere puts the caret back where it was.
    QTest::mouseClick(f.Console->meConsole->viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(f.Console->CaretPosition(), f.Console->LinePos);
    // The caret is at the start of the input after Home, Left and Backspace. Without End the "c"
    // would go in front and give "cab".
    QTest::keyClick(f.Console->meConsole, Qt::Key_End);
    QTest::keyClicks(f.Console->meConsole, "c");
    EXPECT_EQ(f.Console->InputLine(), "abc");
}

TEST(GridConsoleTest, BadDirectivesPrintScriptErrorAndGoodDelayPrintsOk)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    struct Case {
        const char* Line;
        const char* Printed;
    };
    // A negative, a non-numeric and a missing delay give the same error as an unknown directive.
    // "#SCRIPT missing" is answered with "File not found.", which shows that the directive's name
    // is matched without regard to case.
    for (const Case& c : {Case{"#delay -1", "Script error."}, Case{"#delay abc", "Script error."},
                          Case{"#delay", "Script error."}, Case{"#frobnicate", "Script error."},
                          Case{"#delay 30", "Ok."}, Case{"#script", "Filename expected."},
                          Case{"#script a b", "Filename expected."}, Case{"#SCRIPT missing", "File not found."}}) {
        // A cleared memo with a new prompt for each case makes the expected text exactly three
        // lines: the typed line, its answer and the next prompt.
        f.Console->Clear();
        f.Console->Prompt();
        Type(*f.Console, c.Line);
        EXPECT_EQ(MemoLines(*f.Console), (std::vector<std::string>{std::string("> ") + c.Line, c.Printed, "> "}))
            << c.Line;
    }
    // Directives are dealt with inside the console. Even the accepted "#delay 30" does not reach
    // the query handler.
    EXPECT_EQ(f.Queries, 0);
}

TEST(GridConsoleTest, ScriptEchoesAndRunsEachLineThenTheEditorIsWritableAgain)
{
    TempFolder dir;
    // Binary mode keeps the CR LF pairs as written on every platform. The quotes in the last line
    // hold a file name with a blank together as one word.
    std::ofstream(dir.Path / "setup.txt", std::ios::binary) << "services\r\n#delay 0\r\n#script \"inner one\"\r\n";
    // No line end after "sessions": the last line of a script has to run without one.
    std::ofstream(dir.Path / "inner one.txt", std::ios::binary) << "sessions";
    ConsoleFixture f(new TGridNetConsoleFrame);
    // The directory is given with its closing slash. The typed name "setup" has no extension, yet
    // it finds setup.txt.
    f.Console->ScriptDirectory = dir.Path.string() + "/";
    f.Next = [] { return std::make_unique<TGridNetReplySuccess>(); };
    Type(*f.Console, "#script setup");
    // The "Ok." of a #script comes before the lines it runs, and the inner file's lines follow
    // directly after the inner directive. Each script line is echoed behind a prompt as if typed,
    // and one empty prompt remains at the end.
    EXPECT_EQ(MemoLines(*f.Console),
              (std::vector<std::string>{"> #script setup", "Ok.", "> services", "Ok.", "> #delay 0", "Ok.",
                                        "> #script \"inner one\"", "Ok.", "> sessions", "Ok.", "> "}));
    // "services" and "sessions" are the two queries; the typed #script, the inner one and "#delay
    // 0" add none.
    EXPECT_EQ(f.Queries, 2);
    EXPECT_FALSE(f.Console->meConsole->isReadOnly());
}

TEST(GridConsoleTest, ScriptThatRunsItselfStopsAtSixteenLevelsWithScriptError)
{
    TempFolder dir;
    // The file's single line starts the same file again, so without a depth limit the nesting
    // would not end.
    std::ofstream(dir.Path / "loop.txt", std::ios::binary) << "#script loop\n";
    ConsoleFixture f(new TGridNetConsoleFrame);
    f.Console->ScriptDirectory = dir.Path.string() + "/";
    Type(*f.Console, "#script loop");
    const std::vector<std::string> lines = MemoLines(*f.Console);
    // Every accepted level prints one "Ok.", the typed line's included. The directive after the
    // last allowed level is refused, and its error appears once rather than again for each level
    // that unwinds.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Ok."), ConsoleScriptMaxDepth);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Script error."), 1);
    EXPECT_EQ(lines.back(), "> ");
    EXPECT_FALSE(f.Console->meConsole->isReadOnly());
}

TEST(GridConsoleTest, UnterminatedLiteralIsShownLocallyAndTheLineComesBackAtTheErrorColumn)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    Type(*f.Console, "login 'abc");
    const std::vector<std::string> lines = MemoLines(*f.Console);
    // Three rows are expected: the typed line, the message and the line given back. The rows are
    // indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), 3u);
    // Just the closing full stop is checked, which leaves the wording of the scan error free to
    // change.
    EXPECT_EQ(lines[1].back(), '.');
    EXPECT_EQ(lines[2], "> login 'abc");
    EXPECT_EQ(f.Console->Status, TGridNetQueryStatus::qsErrorLocal);
    // ErrorPos counts columns from 1 and the caret's offset counts from 0, hence the difference of
    // one: an ErrorPos of 7 would put the caret 6 characters behind the prompt.
    EXPECT_EQ(f.Console->CaretPosition() - f.Console->LineStart, f.Console->ErrorPos - 1);
    // The scan fails before a query is handed out, which is also why the status is the local error
    // and not the remote one.
    EXPECT_EQ(f.Queries, 0);
}

TEST(GridConsoleTest, ALoginLineNeverLeavesItsPasswordOnTheScreenInTheHistoryOrInTheWrittenText)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    std::string written;
    // Collects what the console passes to its writer. This is a second way out for the text, so it
    // is searched for the passwords as well as the memo.
    f.Console->OnWrite = [&](QObject*, const std::string& text) { written += text; };
    std::vector<std::string> sent;
    // Replaces the fixture's handler, so Next and Queries play no part in this test.
    f.Console->OnQueryReply = [&](QObject*, TGridQuery& q, std::unique_ptr<TGridNetReply>& reply) {
        // The tokens are login, the user's name and the password, so index 2 is the password as
        // the query carries it.
        sent.push_back(q.Tokens[2].Value.AsString);
        reply = std::make_unique<TGridNetReplySuccess>();
        return true;
    };
    // Typed, and entered by a program.
    Type(*f.Console, "login 'anna' 's3cret'");
    f.Console->Enter("login 'anna' 'pa55word'");
    // A line that fails to parse comes back for editing, masked too.
    f.Console->OnQueryReply = [&](QObject*, TGridQuery&, std::unique_ptr<TGridNetReply>& reply) {
        // From here on each query is answered with a parse failure. This handler does not add to
        // sent, so "h1dden" is absent from the list checked below.
        auto r = std::make_unique<TGridNetReplyFailure>(0);
        r->ParseLineCol = 22;
        r->ParseErrorMessage = "Expected an end of line";
        reply = std::move(r);
        return true;
    };
    Type(*f.Console, "login 'anna' 'h1dden' x");
    // The node got the passwords as typed.
    EXPECT_EQ(sent, (std::vector<std::string>{"s3cret", "pa55word"}));
    const std::vector<std::string> lines = MemoLines(*f.Console);
    // The mask is eight asterisks whatever the password's length: "s3cret" has six characters,
    // "pa55word" has eight, and both give the same line.
    EXPECT_TRUE(HasLine(*f.Console, "> login 'anna' '********'")) << f.Console->Text();
    EXPECT_EQ(lines.back(), "> login 'anna' '********' x");
    // Searches the whole text and not line by line, so a password would be found in an echo, a
    // message or a line given back.
    for (const char* password : {"s3cret", "pa55word", "h1dden"}) {
        EXPECT_EQ(f.Console->Text().find(password), std::string::npos) << password;
        EXPECT_EQ(written.find(password), std::string::npos) << password;
    }
    // The history recalls the masked line.
    f.Console->Clear();
    f.Console->Prompt();
    Type(*f.Console, "login 'anna' 's3cret'");
    QTest::keyClick(f.Console->meConsole, Qt::Key_Up);
    EXPECT_EQ(f.Console->InputLine(), "login 'anna' '********'");
}

TEST(GridConsoleTest, FailuresPrintTheirTextAndParseFailuresGiveTheLineBack)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    // A failure with a code and no parse message prints the text of that code and then an ordinary
    // empty prompt; the typed line is not given back.
    f.Next = [] { return std::make_unique<TGridNetReplyFailure>(22); };
    Type(*f.Console, "users");
    EXPECT_EQ(MemoLines(*f.Console), (std::vector<std::string>{"> users", "Command is privileged.", "> "}));
    f.Console->Clear();
    f.Console->Prompt();
    // A failure with a parse message takes the other path: the message is printed and the line
    // returns for editing.
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyFailure>(0);
        // Column 6, counted from 1, is the "f" of "frob" behind "task " with its five characters.
        // The caret is therefore expected at offset 5.
        r->ParseLineCol = 6;
        r->ParseErrorMessage = "Expected an identifier";
        return r;
    };
    Type(*f.Console, "task frob");
    EXPECT_EQ(MemoLines(*f.Console),
              (std::vector<std::string>{"> task frob", "Failed to decode query: Expected an identifier.", "> task frob"}));
    // The line scanned without error and the failure came with the reply, so the status is the
    // remote error.
    EXPECT_EQ(f.Console->Status, TGridNetQueryStatus::qsErrorRemote);
    EXPECT_EQ(f.Console->CaretPosition() - f.Console->LineStart, 5);
    // No reply at all.
    f.Console->Clear();
    f.Console->Prompt();
    // An empty function makes the fixture's handler return false without a reply.
    f.Next = nullptr;
    Type(*f.Console, "identity");
    EXPECT_TRUE(HasLine(*f.Console, "Cancelled."));
}

TEST(GridConsoleTest, IdentityRepliesJoinMasqueradeAndIdentityStateIsKept)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyIdentity>();
        r->UserName = "anna";
        r->MasqName = "bob";
        return r;
    };
    Type(*f.Console, "identity");
    EXPECT_TRUE(HasLine(*f.Console, "anna as bob"));
    // This reply carries no masquerade name. Unlike the one above, it has to set the console's own
    // UserName and MasqName fields, which are read directly below.
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyIdentityState>();
        r->UserName = "anna";
        return r;
    };
    Type(*f.Console, "login 'anna' 'x'");
    EXPECT_EQ(f.Console->UserName, "anna");
    EXPECT_EQ(f.Console->MasqName, "");
}

TEST(GridConsoleTest, ServicesTableShowsDashesForStoppedServices)
{
    ConsoleFixture f(new TGridNetConsoleFrame);
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyServices>();
        auto tcp = std::make_unique<TGridNetServiceDesc>();
        tcp->Name = "remote";
        tcp->Running = true;
        tcp->Port = 80;
        // The description stays empty because the table shows just the number of connections, here
        // 1.
        tcp->Connections.push_back(std::make_unique<TGridNetConnectionDesc>());
        // Running is not set and the row prints False, so the port and the connections become
        // dashes. Protocol 1 prints as UDP, while the service above, which leaves it at its
        // default, prints as TCP.
        auto udp = std::make_unique<TGridNetServiceDesc>();
        udp->Name = "broadcast";
        udp->Protocol = 1;
        r->Services.push_back(std::move(tcp));
        r->Services.push_back(std::move(udp));
        return r;
    };
    Type(*f.Console, "services");
    // The columns are aligned to the right, so the blanks belong to the expected text: "remote"
    // has eight blanks in front to fill a name column of 14.
    EXPECT_TRUE(HasLine(*f.Console, "          Name   Running  Protocol   Port  Connections"));
    EXPECT_TRUE(HasLine(*f.Console, "        remote      True       TCP     80            1"));
    EXPECT_TRUE(HasLine(*f.Console, "     broadcast     False       UDP      -            -"));
}

TEST(GridClientConsoleTest, TaskWithoutCompletedItemsPrintsDashesAndZeroProgress)
{
    ConsoleFixture f(new TGridNetClientConsoleFrame);
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyTaskQuery>();
        r->Task.Id = 3;
        r->Task.ItemCountTotal = 8;
        r->Task.State = 1;
        return r;
    };
    Type(*f.Console, "task 3 query");
    // Kept in one variable because the search below needs begin and end from the same vector; two
    // calls of MemoLines would give iterators of two different ones.
    const std::vector<std::string> lines = MemoLines(*f.Console);
    // Nothing is completed, so 0 of 8 gives 0.0%. The estimates have no finished item to be worked
    // out from and print as dashes.
    EXPECT_TRUE(HasLine(*f.Console, "  Progress         0/8 (0.0%)"));
    EXPECT_TRUE(HasLine(*f.Console, "  State            Running"));
    int dashes = 0;
    // Values start at column 19, after the indented and padded label. The size test comes first
    // because substr throws when the start lies beyond the end. The Retired, Last and Created rows
    // are left out so that a dash there does not add to the count.
    for (const std::string& l : lines)
        if (l.size() > 19 && l.substr(19) == "-" && l.find("Retired") == std::string::npos &&
            l.find("Last") == std::string::npos && l.find("Created") == std::string::npos)
            ++dashes;
    // Per item, total and left of time and work, and the two of "Time".
    EXPECT_EQ(dashes, 8);
    const auto time = std::find(lines.begin(), lines.end(), "Time");
    // Has to hold before the two lines after the heading are read through the iterator.
    ASSERT_NE(time, lines.end());
    EXPECT_EQ(*(time + 1), "  Per item         -");
    EXPECT_EQ(*(time + 2), "  Left             -");
}

TEST(GridClientConsoleTest, TaskProgressAndEstimatesFromCompletedItems)
{
    ConsoleFixture f(new TGridNetClientConsoleFrame);
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyTasks>();
        auto t = std::make_unique<TGridNetTaskDesc>();
        t->Id = 1;
        // 3 of 8 items are 37.5%. In the table the counts are padded to three places and the
        // percentage to five, which gives "  3/  8 ( 37.5%)".
        t->ItemCountCompleted = 3;
        t->ItemCountTotal = 8;
        t->Priority = 1;
        t->Index = 2;
        r->Tasks.push_back(std::move(t));
        return r;
    };
    Type(*f.Console, "tasks");
    EXPECT_TRUE(HasLine(*f.Console, "    Id       State     Sp      Ss          Progress          Tc"));
    bool found = false;
    // Looks for a part of the row, so the other columns can change without breaking this test.
    for (const std::string& l : MemoLines(*f.Console))
        found |= l.find("  3/  8 ( 37.5%)") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST(GridClientConsoleTest, FileReplyWritesOnlyTheLastComponentOfTheName)
{
    TempFolder dir;
    ConsoleFixture f(new TGridNetClientConsoleFrame);
    // The fixture holds the base type, while DownloadDirectory belongs to the client console. The
    // cast is valid because the fixture was given a client console just above.
    static_cast<TGridNetClientConsoleFrame*>(f.Console)->DownloadDirectory = dir.Path.string() + "/";
    // Captured by reference, so assigning a new name changes the next reply without a new factory.
    // The backslash has to count as a separator here, leaving "frame001.jpg".
    std::string name = "results\\frame001.jpg";
    f.Next = [&name] {
        auto r = std::make_unique<TGridNetReplyFileGet>();
        r->FileName = name;
        r->FileData->WriteBuffer("JPEG", 4);
        return r;
    };
    Type(*f.Console, "file 'frame001.jpg' get");
    EXPECT_TRUE(HasLine(*f.Console, "File transfered."));
    EXPECT_EQ(testing::ReadFile(dir.Path / "frame001.jpg"), "JPEG");
    // Only "evil" may remain of this name. The file has to appear in the download directory and
    // not in its parent.
    name = "../../etc/evil";
    Type(*f.Console, "file 'x' get");
    EXPECT_TRUE(std::filesystem::exists(dir.Path / "evil"));
    EXPECT_FALSE(std::filesystem::exists(dir.Path.parent_path() / "evil"));
    // The last component is ".." itself, which names no file, so it is refused. The message ends
    // in three dots: the two of the name and its own full stop.
    name = "..";
    Type(*f.Console, "file 'x' get");
    EXPECT_TRUE(HasLine(*f.Console, "Invalid file name ..."));
}

// The files table writes its dates in the program's locale, which the
// program sets to the interface's: they were in the machine's, Greek in the
// English interface on a Greek machine.
TEST(GridClientConsoleTest, FilesTableWritesItsDatesInTheProgramsLocaleNotTheMachines)
{
    // A default-constructed QLocale is the program's current default. setDefault works for the
    // whole process, so the value is put back at the end for the tests that follow.
    const QLocale saved;
    // Two locales with different date forms are tried, so a console that used the machine's locale
    // could match at most one of them.
    for (const QLocale& program : {QLocale(QLocale::Greek, QLocale::Greece), QLocale(QLocale::English, QLocale::Europe)}) {
        SCOPED_TRACE(program.name().toStdString());
        QLocale::setDefault(program);
        // Built after setDefault, and anew for each locale.
        ConsoleFixture f(new TGridNetClientConsoleFrame);
        f.Next = [] {
            auto r = std::make_unique<TGridNetReplyFiles>();
            auto file = std::make_unique<TGridNetFileDesc>();
            file->Name = "frame001.jpg";
            file->Size = 1234567;
            // 5 March 2026, 14:07.
            file->Time = 46086.0 + (14 * 60 + 7) / 1440.0;
            r->Files.push_back(std::move(file));
            return r;
        };
        Type(*f.Console, "files");
        const std::string date = program.language() == QLocale::Greek ? "5/3/26 2:07 Μ.Μ." : "05/03/2026 14:07";
        bool found = false;
        // The row is recognised by its name, its size and the date at its end. The size has commas
        // in both locales. Lengths are in bytes, which suits the Greek letters of the date, and
        // the size test keeps the unsigned subtraction from wrapping on a short line.
        for (const std::string& l : MemoLines(*f.Console))
            found |= l.find("frame001.jpg") != std::string::npos && l.find("1,234,567") != std::string::npos &&
                     l.size() >= date.size() && l.compare(l.size() - date.size(), date.size(), date) == 0;
        EXPECT_TRUE(found) << f.Console->Text();
    }
    QLocale::setDefault(saved);
}

TEST(GridClientConsoleTest, UsersWithoutGroupAndServersWithoutWorkPrintPlainForms)
{
    ConsoleFixture f(new TGridNetClientConsoleFrame);
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyUsers>();
        auto u = std::make_unique<TGridNetUserDesc>();
        u->Name = "anna";
        r->Users.push_back(std::move(u));
        return r;
    };
    Type(*f.Console, "users");
    // The name is the one value set. No group and no work give dashes, not zeros or blanks.
    EXPECT_TRUE(HasLine(*f.Console, "        anna        No      -           -      -       -"));
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyServers>();
        auto s = std::make_unique<TGridNetClientServerDesc>();
        s->Id = 2;
        s->Workers = 4;
        s->Name = "box";
        r->Servers.push_back(std::move(s));
        return r;
    };
    Type(*f.Console, "servers");
    bool row = false;
    // rfind with position 0 tests for a beginning. row starts as false, so a missing line fails
    // the test just as a percent sign in it does.
    for (const std::string& l : MemoLines(*f.Console))
        if (l.rfind("   2         No", 0) == 0)
            row = l.find('%') == std::string::npos;
    EXPECT_TRUE(row);
    EXPECT_TRUE(HasLine(*f.Console, "  Workers      4"));
    EXPECT_TRUE(HasLine(*f.Console, "  Performance  0.0"));
}

TEST(GridServerConsoleTest, ClientsBeforeWorkIdleWorkerAndQueuedItemPrintDashes)
{
    ConsoleFixture f(new TGridNetServerConsoleFrame);
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyClients>();
        auto c = std::make_unique<TGridNetServerClientDesc>();
        c->Id = 0;
        // State 1 prints as "Running", the word by which the row is found below.
        c->State = 1;
        c->Index = 0;
        r->Clients.push_back(std::move(c));
        return r;
    };
    Type(*f.Console, "clients");
    bool row = false;
    // Counts the dashes of the row, so their order and the widths of the columns do not matter.
    for (const std::string& l : MemoLines(*f.Console))
        if (l.find("Running") != std::string::npos)
            row = std::count(l.begin(), l.end(), '-') == 3;
    EXPECT_TRUE(row);
    EXPECT_TRUE(HasLine(*f.Console, "  Items processed  0"));
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyWorkerQuery>();
        r->Worker.Id = 1;
        return r;
    };
    Type(*f.Console, "worker 1 query");
    std::vector<std::string> lines = MemoLines(*f.Console);
    // The rows are addressed from the end, with the prompt last. Without this check a shorter memo
    // would make the unsigned index wrap.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Item");
    EXPECT_EQ(lines[lines.size() - 2], "  None");
    f.Next = [] {
        auto r = std::make_unique<TGridNetReplyItems>();
        auto i = std::make_unique<TGridNetServerItemDesc>();
        i->ClientId = 0;
        i->Id = 5;
        // Group 1, task 2 and item 3 are printed together as "1.2.3".
        i->RemoteGroupId = 1;
        i->RemoteTaskId = 2;
        i->RemoteId = 3;
        i->Created = 46000.5;
        r->Items.push_back(std::move(i));
        return r;
    };
    Type(*f.Console, "items");
    lines = MemoLines(*f.Console);
    // The last table row is the one before the prompt.
    const std::string& item = lines[lines.size() - 2];
    EXPECT_NE(item.find("1.2.3"), std::string::npos);
    // The last 29 characters are two right-aligned columns of 21 and 8, both without a value
    // because the item is still waiting.
    EXPECT_EQ(item.substr(item.size() - 29), "                    -       -");
}

TEST(GridConsoleTest, ThreadedQueryRunsOffTheMainThreadAndGivesThePromptBack)
{
    ConsoleFixture f(new TGridNetClientConsoleFrame);
    f.Console->Threaded = true;
    // Written in the query's thread and read in this one, hence atomic.
    std::atomic<bool> offMain{false};
    const std::thread::id main = std::this_thread::get_id();
    f.Console->OnQueryReply = [&](QObject*, TGridQuery&, std::unique_ptr<TGridNetReply>& reply) {
        offMain = std::this_thread::get_id() != main;
        // Keeps the query running long enough for the check of KeysDisabled after the typed line
        // to see it at work.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        reply = std::make_unique<TGridNetReplyTaskCreate>();
        static_cast<TGridNetReplyTaskCreate&>(*reply).Id = 7;
        return true;
    };
    Type(*f.Console, "task create 'a'");
    EXPECT_TRUE(f.Console->KeysDisabled);
    // The macro keeps processing events while it waits. A plain sleep here would stop the main
    // thread from handling what the query's thread leaves for it.
    QTRY_VERIFY_WITH_TIMEOUT(!f.Console->QueryRunning() && HasLine(*f.Console, "Task 7 created."), 5000);
    // Waited for on its own, so the test does not depend on the keys being given back at the same
    // moment as the reply is printed.
    QTRY_VERIFY_WITH_TIMEOUT(!f.Console->KeysDisabled, 5000);
    EXPECT_TRUE(offMain);
    EXPECT_EQ(MemoLines(*f.Console).back(), "> ");
}

TEST(GridConsoleTest, ConsoleClosedDuringAThreadedQueryCancelsItAndWaitsForItsThread)
{
    // No fixture here, because the test deletes the console itself and then looks at what
    // happened.
    auto* console = new TGridNetConsoleFrame;
    console->Threaded = true;
    console->Initialize();
    console->Prompt();
    // The query's thread uses both through references, so they have to outlive it. That holds
    // because the console's destructor is expected to wait for the thread.
    std::atomic<bool> cancelled{false}, returned{false};
    console->OnQueryReply = [&](QObject*, TGridQuery&, std::unique_ptr<TGridNetReply>&) {
        // Waits for the cancellation in steps of 10 ms, 500 at most, so about five seconds. If
        // OnCancel were not called, the test would fail and not hang.
        for (int i = 0; i < 500 && !cancelled; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        returned = true;
        return false;
    };
    console->OnCancel = [&] { cancelled = true; };
    Type(*console, "identity");
    // If the query had already ended, deleting the console would show nothing about cancelling.
    ASSERT_TRUE(console->QueryRunning());
    // returned is set at the very end of the handler, so finding it true directly after this line
    // means that the destructor waited and did not just ask for the stop.
    delete console;
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(returned);
}

TEST(GridConsoleScriptTest, ReaderTakesEveryLineEndAndABomAndRefusesHugeFiles)
{
    std::vector<std::string> lines;
    std::string error;
    // The literal is split after the byte order mark because a hex escape takes in every hex digit
    // that follows, and the "a" would become part of it.
    const std::string text = "\xEF\xBB\xBF" "a\r\nb\rc\n\nd";
    ASSERT_TRUE(ParseConsoleScript(text.data(), text.size(), lines, error));
    // CR LF ends one line and not two, and a lone CR or LF ends one as well. Two LFs in a row
    // leave an empty line between them, and "d" counts without a line end.
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d"}));
    // One line feed above the limit. The file below is likewise one byte too long, which tests
    // both limits at their edge.
    const std::string many(ConsoleScriptMaxLines + 1, '\n');
    EXPECT_FALSE(ParseConsoleScript(many.data(), many.size(), lines, error));
    TempFolder dir;
    std::ofstream(dir.Path / "big.txt", std::ios::binary) << std::string(ConsoleScriptMaxBytes + 1, 'x');
    EXPECT_FALSE(ReadConsoleScript((dir.Path / "big.txt").string(), lines, error));
    // A run of blanks separates once, while blanks within quotes stay in the word and the quotes
    // are dropped.
    EXPECT_EQ(SplitDirectiveWords("script  \"a b\"  c"), (std::vector<std::string>{"script", "a b", "c"}));
}

}  // namespace
}  // namespace vialtro

#include "script/interpreter/compound_values.h"
#include "script/interpreter/run_time.h"
#include "script/interpreter/value.h"
#include "script_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

using namespace vialtro;
using vialtro::test::RunScript;
using vialtro::test::ScriptLibFolder;

namespace {

namespace fs = std::filesystem;

class TTempFolder {
public:
    TTempFolder()
    {
        Path = fs::temp_directory_path() / ("vialtro-script-" + std::to_string(::getpid()) + "-" +
                                            std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(Path);
    }
    ~TTempFolder()
    {
        std::error_code error;
        fs::remove_all(Path, error);
    }
    std::string Write(const std::string& relative, const std::string& text) const
    {
        const fs::path file = Path / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
    std::string Folder() const { return Path.string() + "/"; }
    fs::path Path;
};

std::string ReadLib(const std::string& name)
{
    std::ifstream in(ScriptLibFolder() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(ScriptRunTime, SearchPathEntriesAreJoinedWithoutADelimiter)
{
    TTempFolder temp;
    temp.Write("first/System.txt", ReadLib("System.txt"));
    temp.Write("second/System.txt", ReadLib("System.txt"));
    {
        // The first entry lacks its trailing "/" and never matches.
        TRunTime runTime;
        runTime.SearchPath = (temp.Path / "first").string() + ";" + (temp.Path / "second").string() + "/";
        std::vector<std::string> files;
        runTime.OnFile = [&](TRunTime&, const std::string& file) { files.push_back(file); };
        const auto run = RunScript(runTime, "", "writeLn(1)");
        EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0], (temp.Path / "second" / "System.txt").string());
    }
    {
        TRunTime runTime;
        runTime.SearchPath = (temp.Path / "first").string();
        const auto run = RunScript(runTime, "", "writeLn(1)");
        EXPECT_EQ(run.Errors, 1);
        EXPECT_EQ(run.Results.ErrorClass, ecRuntimeError);
        EXPECT_EQ(run.Results.ErrorMsg, "File System.txt not found");
        EXPECT_EQ(run.Results.LineIndex, 0);
    }
}

TEST(ScriptRunTime, AModuleIsImportedOnceIntoARootAndSharedBetweenImporters)
{
    TTempFolder temp;
    temp.Write("Shared.txt", "count = 0\r\ndef bump()\r\n  count += 1\r\n  return count\r\nwriteLn('loaded')\r\n");
    temp.Write("Other.txt", "import Shared\r\ndef twice()\r\n  return Shared::bump()\r\n");
    const std::string main = temp.Write("Main.txt", "import Shared, Other\r\nwriteLn(bump())\r\nwriteLn(twice())\r\n");
    {
        TRunTime runTime;
        runTime.SearchPath = ScriptLibFolder();
        const auto run = RunScript(runTime, main, "");
        EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
        // Found beside the importing script; run once; one counter.
        EXPECT_EQ(run.Output, "loaded\r\n1\r\n2\r\n");
    }
    const std::string twice = temp.Write("Twice.txt", "import Shared\r\nimport Shared\r\n");
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    const auto run = RunScript(runTime, twice, "");
    EXPECT_EQ(run.Results.ErrorMsg, "Module 'Shared' already imported");
    EXPECT_EQ(run.Results.LineIndex, 2);
    const auto missing = RunScript("import Nowhere");
    EXPECT_EQ(missing.Results.ErrorMsg, "File Nowhere.txt not found");
}

TEST(ScriptRunTime, RunWithAFileNameRunsTheFileNotTheText)
{
    TTempFolder temp;
    const std::string file = temp.Write("Given.txt", "writeLn(getModuleName())\r\n");
    TRunTime runTime;
    const auto run = RunScript(runTime, file, "writeLn('text')");
    EXPECT_EQ(run.Output, "Given\r\n");
    EXPECT_EQ(RunScript("writeLn(getModuleName())").Output, "_InternalModule\r\n");
}

TEST(ScriptRunTime, EnumerationValuesCountOnFromTheLastNumber)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    TSymbolTable* module = nullptr;
    runTime.OnTerminate = [&](TRunTime& rt) { module = rt.GetModule("_InternalModule"); };
    const auto run = RunScript(runTime, "", "enum E(A, B = 5, C)");
    ASSERT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
    ASSERT_NE(module, nullptr);
    auto* type = dynamic_cast<TType*>(module->LookUpSymbol("E"));
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->OfNames.size(), 3u);
    const std::vector<std::pair<std::string, int>> expected = {{"A", 0}, {"B", 5}, {"C", 6}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(type->OfNames[i]->Name, expected[i].first);
        EXPECT_EQ(type->OfNames[i]->Data, expected[i].second);
    }
}

// An enumeration's values are used by their names, in the declaring scope
// and in the functions below it: they were never looked up and every use
// failed as an unknown identifier.
TEST(ScriptRunTime, EnumerationValuesAreFoundByTheirNames)
{
    const auto run = RunScript("enum E(A, B = 5, C)\r\nwriteLn(B == 5)\r\nwriteLn(C == 6)\r\nwriteLn(A < B)\r\n"
                               "def f()\r\n  return C - 1\r\nwriteLn(f() == B)\r\nwriteLn(D)\r\n");
    EXPECT_EQ(run.Output, "true\r\ntrue\r\ntrue\r\ntrue\r\n");
    EXPECT_EQ(run.Results.ErrorMsg, "Unknown identifier: 'D'");
}

// An enumeration's values are members of its type, reached with the member
// operator (E.A) and the module operator (E::A): E.A named no member of a
// class and failed as an unknown identifier, also where two enumerations
// have a value of the same name.
TEST(ScriptRunTime, EnumerationValuesAreReachedThroughTheirType)
{
    struct RCase {
        std::string Script;
        std::string Output;
        std::string Error;
    };
    const std::string declare = "enum E(A, B = 5, C)\r\n";
    const RCase cases[] = {
        {"writeLn(E.A)\r\nwriteLn(E.B == 5)\r\nwriteLn(E.C == 6)\r\n", "A\r\ntrue\r\ntrue\r\n", ""},
        // A bare name finds the first enumeration's value; the type tells
        // which one is meant.
        {"enum F(Z, A)\r\nwriteLn(F.A == 1)\r\nwriteLn(A == E.A)\r\nwriteLn(F.A < E.B)\r\n", "true\r\ntrue\r\ntrue\r\n", ""},
        {"x: E = E.C\r\nwriteLn(x)\r\n", "C\r\n", ""},
        {"def f()\r\n  return E.B + 1\r\nwriteLn(f() == E.C)\r\n", "true\r\n", ""},
        {"writeLn(E.D)\r\n", "", "Unknown identifier: 'D'"},
        {"writeLn(_InternalModule::E.B)\r\n", "B\r\n", ""},
        // The module operator qualifies an enumeration's values as it does
        // a module's names: E::B was taken for a module E and failed with
        // "Unknown module: 'E'".
        {"writeLn(E::B)\r\nwriteLn(E::B == 5)\r\nwriteLn(E::C == E.C)\r\n", "B\r\ntrue\r\ntrue\r\n", ""},
        {"enum F(Z, A)\r\nwriteLn(F::A == 1)\r\nwriteLn(E::A == 0)\r\n", "true\r\ntrue\r\n", ""},
        {"def f()\r\n  x: E = E::C\r\n  return x\r\nwriteLn(f())\r\n", "C\r\n", ""},
        {"writeLn(E::D)\r\n", "", "Unknown identifier: 'D'"},
        // A name that is neither a module nor an enumeration stays an
        // unknown module, also a variable's or a class's; a module's own
        // names keep their qualifier.
        {"writeLn(Nowhere::A)\r\n", "", "Unknown module: 'Nowhere'"},
        {"v = 1\r\nwriteLn(v::A)\r\n", "", "Unknown module: 'v'"},
        {"class K\r\n  A: Integer\r\nwriteLn(K::A)\r\n", "", "Unknown module: 'K'"},
        {"import Math\r\nwriteLn(Math::sqrt(4.0) == 2.0)\r\n", "true\r\n", ""},
    };
    for (const RCase& c : cases) {
        const auto run = RunScript(declare + c.Script);
        EXPECT_EQ(run.Output, c.Output) << c.Script;
        EXPECT_EQ(run.Results.ErrorMsg, c.Error) << c.Script;
    }
}

TEST(ScriptRunTime, ConsoleInputsRunStatementByStatementAndKeepTheirDeclarations)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    std::string output;
    int errors = 0;
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.OnStdError = [&](TRunTime&, TRunResults&) { ++errors; };
    runTime.InteractiveBegin();
    runTime.InteractiveRun("a = 1");
    runTime.InteractiveRun("a");
    EXPECT_EQ(output, "Integer: 1\r\n");
    output.clear();
    // A comma list starting with a literal prints one inspect line each.
    runTime.InteractiveRun("1, a");
    EXPECT_EQ(output, "Integer: 1\r\nInteger: 1\r\n");
    runTime.InteractiveRun("def f(x)\r\n  return x * 2\r\n");
    TValue* value = runTime.InteractiveEvaluate("f(21)");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetWriteText(), "42");
    EXPECT_EQ(errors, 0);
    runTime.InteractiveRun("zz");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(runTime.RunResults.ErrorMsg, "Unknown identifier: 'zz'");
    // The module text form of the same list is a syntax error.
    const auto run = RunScript("1, a");
    EXPECT_EQ(run.Results.ErrorClass, ecSyntaxError);
    runTime.InteractiveEnd();
}

// Appending to a list that only its variable holds extends that list:
// l += [x] made a new list of all the elements every time, so that n
// appends copied n * n / 2 elements. A list that something else holds too
// is never changed under it.
TEST(ScriptRunTime, AppendingToAListItsVariableAloneHoldsExtendsThatList)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    std::string output;
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.OnStdError = [&](TRunTime& rt, TRunResults&) { output += "error: " + rt.RunResults.ErrorMsg; };
    runTime.InteractiveBegin();
    const auto text = [&](const std::string& expression) {
        TValue* value = runTime.InteractiveEvaluate(expression);
        return value != nullptr ? value->GetWriteText() : "error: " + runTime.RunResults.ErrorMsg;
    };
    runTime.InteractiveRun("l = [1]");
    TValue* const list = runTime.InteractiveEvaluate("l");
    ASSERT_NE(list, nullptr);
    for (int i = 2; i <= 4; ++i) {
        runTime.InteractiveRun("l += [" + std::to_string(i) + "]");
        EXPECT_EQ(runTime.InteractiveEvaluate("l"), list) << i;
    }
    EXPECT_EQ(text("l"), "[1, 2, 3, 4]");
    runTime.InteractiveRun("l += l");
    EXPECT_EQ(runTime.InteractiveEvaluate("l"), list);
    EXPECT_EQ(text("l"), "[1, 2, 3, 4, 1, 2, 3, 4]");
    // Held by a second variable, by a list or as its own element: a new
    // list, the old one as it was.
    runTime.InteractiveRun("a = [5]\r\nb = a\r\na += [6]");
    EXPECT_EQ(text("[a, b]"), "[[5, 6], [5]]");
    runTime.InteractiveRun("c = [7]\r\nd = [c]\r\nc += [8]");
    EXPECT_EQ(text("[c, d]"), "[[7, 8], [[7]]]");
    runTime.InteractiveRun("e = [9]\r\ne += [e]");
    EXPECT_EQ(text("e"), "[9, [9]]");
    // A function's local list and an element list, in place as well.
    runTime.InteractiveRun("def f(n)\r\n  r = []\r\n  for i in 0..n - 1 do\r\n    r += [i]\r\n  return r\r\n");
    EXPECT_EQ(text("sizeof f(20000)"), "20000");
    EXPECT_EQ(text("f(3)"), "[0, 1, 2]");
    runTime.InteractiveRun("m = [[1], [2]]\r\nm[1] += [3]");
    EXPECT_EQ(text("m"), "[[1], [2, 3]]");
    EXPECT_EQ(output, "");
    runTime.InteractiveEnd();
}

TEST(ScriptRunTime, EverySixteenthStatementCollectsTheHeap)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    // Each statement makes a value: a String (a number stored over the
    // number a variable alone holds takes its place without one).
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "x = '" + std::to_string(i) + "'\r\n";
    std::vector<size_t> entries;
    bool counting = false;
    runTime.OnRun = [&](TRunTime&) { counting = true; };
    runTime.OnStatement = [&](TRunTime& rt) {
        if (counting)
            entries.push_back(rt.Heap->EntryCount());
    };
    const auto run = RunScript(runTime, "", text);
    ASSERT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
    ASSERT_EQ(entries.size(), 40u);
    // The statement counter starts with the run, System's text included;
    // find the statements of the script by the counter's phase.
    const int32_t systemStatements = runTime.StatementCount - 40;
    for (size_t i = 1; i < entries.size(); ++i) {
        const int32_t count = systemStatements + static_cast<int32_t>(i);  // statements done before entry i
        if (count % 16 == 0)
            EXPECT_LT(entries[i], entries[i - 1]) << "statement " << count;
        else
            EXPECT_GT(entries[i], entries[i - 1]) << "statement " << count;
    }
}

TEST(ScriptRunTime, RunToLineStopsAtTheNextRowAndComparesFileNamesWithoutCase)
{
    TTempFolder temp;
    std::string text;
    for (int i = 1; i <= 12; ++i)
        text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    const std::string file = temp.Write("Lines.txt", text);
    TRunTime runTime;
    std::string upper = file;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    runTime.Command = NewRunToLineCommand(upper, 9);
    std::vector<int> stops;
    runTime.OnSuspend = [&](TRunTime& rt) {
        stops.push_back(rt.RunResults.LineIndex);
        rt.Command = NewParserCommand(pcRun);
    };
    const auto run = RunScript(runTime, file, "");
    EXPECT_EQ(run.Errors, 0);
    EXPECT_EQ(stops, std::vector<int>{10});
}

TEST(ScriptRunTime, StopWhilePausedEndsTheRunQuietly)
{
    TRunTime runTime;
    runTime.Command = NewParserCommand(pcTraceInto);
    int suspends = 0;
    int terminates = 0;
    int resets = 0;
    runTime.OnSuspend = [&](TRunTime& rt) {
        ++suspends;
        rt.Command.Id = pcStop;
    };
    runTime.OnTerminate = [&](TRunTime&) { ++terminates; };
    runTime.OnReset = [&](TRunTime&) { ++resets; };
    const auto run = RunScript(runTime, "", "writeLn(1)\r\nwriteLn(2)\r\n");
    EXPECT_EQ(run.Errors, 0);
    EXPECT_EQ(run.Output, "");
    EXPECT_EQ(terminates, 1);
    EXPECT_EQ(resets, 1);
    // System's text is stepped over; the first stop is the script's.
    EXPECT_EQ(suspends, 1);
    EXPECT_EQ(runTime.RunResults.LineIndex, 1);
}

TEST(ScriptRunTime, DeepRecursionIsARunTimeErrorNotACrash)
{
    const auto run = RunScript("def f(n)\r\n  return f(n + 1)\r\nf(0)\r\n");
    EXPECT_EQ(run.Errors, 1);
    EXPECT_EQ(run.Results.ErrorMsg, "Calls nested too deep: more than 1000 levels");
}

TEST(ScriptMath, MaxValueOfNegativeInfinityIsTheLargestNegativeReal)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    runTime.InteractiveBegin();
    runTime.InteractiveRun("import Math");
    TValue* value = runTime.InteractiveEvaluate("maxValue([negInfinity])");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->ToReal(), -1.7976931348623157E308);
    value = runTime.InteractiveEvaluate("arcTan2(0, 1)");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->ToReal(), 3.141592653589793 / 2);
    runTime.InteractiveEnd();
}

TEST(ScriptRunTime, AConsoleWithScopeMakesFieldsPlainNamesUntilTheConsoleEnds)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    std::string output;
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.InteractiveBegin();
    runTime.InteractiveRun("class P\r\n  x: Integer\r\np = P()\r\np.x = 4\r\n");
    runTime.PersistentWith = "p";
    runTime.EnterInteractiveWith("p");
    runTime.InteractiveRun("y = x + 1");
    runTime.InteractiveRun("y");
    EXPECT_EQ(output, "Integer: 5\r\n");
    TSymbolTable* console = runTime.GetModule(".Interactive");
    EXPECT_NE(runTime.Scope, console);
    runTime.InteractiveEnd();
    EXPECT_EQ(runTime.Scope, console);
}

TEST(ScriptRunTime, ScriptFilesInUtf8BecomeSingleByteTextWithCrLfLines)
{
    // "Ωμέγα" in Windows-1253 and in UTF-8.
    const std::string greek1253 = "\xD9\xEC\xDD\xE3\xE1";
    const std::string greekUtf8 = "\xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1";
    const struct {
        const char* Name;
        std::string Bytes;
        std::string Text;
    } cases[] = {
        {"line ends", "a\r\nb\nc\rd", "a\r\nb\r\nc\r\nd\r\n"},
        {"CR CR LF is two line ends", "a\r\r\nb\r\n", "a\r\n\r\nb\r\n"},
        {"empty file", "", ""},
        {"byte-order mark only", "\xEF\xBB\xBF", ""},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFx = '" + greekUtf8 + "'\n", "x = '" + greek1253 + "'\r\n"},
        {"UTF-8 without byte-order mark", "x = '" + greekUtf8 + "'", "x = '" + greek1253 + "'\r\n"},
        {"Windows-1253 stays as it is", "x = '" + greek1253 + "'", "x = '" + greek1253 + "'\r\n"},
        {"Windows-1253 that is no UTF-8 keeps every byte", "\xC1\xFF\x80", "\xC1\xFF\x80\r\n"},
        {"invalid bytes after a byte-order mark", "\xEF\xBB\xBF" "a\xFF" "b\xCE", "a?b?\r\n"},
        {"a character the code page lacks", "\xEF\xBB\xBF\xC3\xBC", "?\r\n"},
        {"UTF-16 with byte-order mark", std::string("\xFF\xFE" "a\0\n\0\xA9\x03", 8), "a\r\n\xD9\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TRunTime::ScriptTextFromBytes(c.Bytes), c.Text) << c.Name;

    // A whole run of a UTF-8 file: one character, one byte.
    TTempFolder temp;
    const std::string file =
        temp.Write("Greek.txt", "\xEF\xBB\xBFwriteLn(sizeof '" + greekUtf8 + "')\r\n");
    TRunTime runTime;
    const auto run = RunScript(runTime, file, "");
    EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
    EXPECT_EQ(run.Output, "5\r\n");
}

// A UTF-8 script writeLn('Οδός é 1') printed "Οδός ? 1": the file was turned
// into the script's code page, which lacks é, though the editor keeps it.
// Such a file does not run: the run says which characters it cannot take,
// each once; a Greek UTF-8 file and a Windows-1253 one run as before.
TEST(ScriptRunTime, AScriptFileWithCharactersTheScriptCannotTakeSaysWhichInsteadOfRunningThemAsQuestionMarks)
{
    const std::string odos = "\xCE\x9F\xCE\xB4\xCF\x8C\xCF\x82";  // Οδός
    const struct {
        const char* Name;
        std::string Bytes, Lacked;
    } cases[] = {
        {"UTF-8 with é", "writeLn('" + odos + " \xC3\xA9 1')\n", "\xC3\xA9"},
        {"UTF-8 with a mark, é twice, € and an arrow", "\xEF\xBB\xBFwriteLn('\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x86\x92')\n",
         "\xC3\xA9 \xE2\x86\x92"},
        {"UTF-16 with ü", std::string("\xFF\xFEw\0r\0i\0t\0e\0L\0n\0(\0'\0\xFC\0'\0)\0", 26), "\xC3\xBC"},
        {"Greek UTF-8", "writeLn('" + odos + " 1')\n", ""},
        {"Windows-1253", "writeLn('\xCF\xE4\xFC\xF2 1')\n", ""},
    };
    TTempFolder temp;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TRunTime::CharactersScriptsLack(c.Bytes), c.Lacked);
        const std::string file = temp.Write("lack.txt", c.Bytes);
        TRunTime runTime;
        const auto run = RunScript(runTime, file, "");
        if (c.Lacked.empty()) {
            EXPECT_EQ(run.Errors, 0) << run.Results.ErrorMsg;
            EXPECT_NE(run.Output.find(" 1"), std::string::npos) << run.Output;
            continue;
        }
        EXPECT_EQ(run.Output, "") << "nothing runs";
        EXPECT_NE(run.Results.ErrorMsg.find(c.Lacked), std::string::npos) << run.Results.ErrorMsg;
        EXPECT_NE(run.Results.ErrorMsg.find("lack.txt"), std::string::npos) << run.Results.ErrorMsg;
    }
}

// Numbers and truth values are worked out without making values where the
// operands allow it; every result and every error must be what the value
// operators give. The same operations are asked once directly (literals,
// then variables) and once through a function, whose results are values.
TEST(ScriptRunTime, ArithmeticWithoutValuesGivesTheValueOperatorsResultsAndErrors)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    std::string output;
    std::string error;
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.OnStdError = [&](TRunTime&, TRunResults& results) { error = results.ErrorMsg; };
    runTime.InteractiveBegin();
    runTime.InteractiveRun("def id(x)\r\n  return x\r\n");
    ASSERT_EQ(error, "");
    const auto answer = [&](const std::string& input) {
        output.clear();
        error.clear();
        runTime.InteractiveRun(input);
        return output + "|" + error;
    };
    const std::vector<std::string> operands = {"1", "(-3)", "2147483647", "2.5", "(-0.0)", "(0.0 / 0.0)",
                                               "true", "false", "'a'", "nil"};
    const std::vector<std::string> binary = {"+", "-", "*", "/", "==", "!=", "<", "<=", ">", ">=", "and", "or"};
    for (const std::string& a : operands) {
        runTime.InteractiveRun("va = " + a + "\r\n");
        for (const std::string unary : {"-", "+", "not "}) {
            const std::string expected = answer("id(" + unary + "id(" + a + "))");
            EXPECT_EQ(answer(unary + a), expected) << unary << a;
            EXPECT_EQ(answer(unary + "va"), expected) << unary << "va = " << a;
        }
        for (const std::string& b : operands) {
            runTime.InteractiveRun("vb = " + b + "\r\n");
            for (const std::string& op : binary) {
                const std::string expected = answer("id(" + a + ") " + op + " id(" + b + ")");
                EXPECT_EQ(answer(a + " " + op + " " + b), expected) << a << " " << op << " " << b;
                EXPECT_EQ(answer("va " + op + " vb"), expected) << "va " << op << " vb = " << a << ", " << b;
                const std::string condition = " then\r\n  writeLn('yes')\r\nelse\r\n  writeLn('no')\r\n";
                EXPECT_EQ(answer("if va " + op + " vb" + condition), answer("if id(va) " + op + " id(vb)" + condition))
                    << "if " << a << " " << op << " " << b;
            }
            for (const std::string op : {"+=", "-=", "*=", "/="}) {
                const std::string expected = answer("v = id(va)\r\nv " + op + " id(vb)\r\nv\r\n");
                EXPECT_EQ(answer("v = va\r\nv " + op + " vb\r\nv\r\n"), expected) << a << " " << op << " " << b;
                EXPECT_EQ(answer("v = va\r\nv " + op + " " + b + "\r\nv\r\n"), expected) << a << " " << op << " " << b;
            }
        }
    }
    runTime.InteractiveEnd();
}

// A number stored over a value that only its variable holds may take the
// value's place; a value that another variable, a list, an argument or a
// loop's earlier pass still holds must keep its number.
TEST(ScriptRunTime, ANumberStoredInPlaceNeverChangesAValueHeldElsewhere)
{
    struct RCase {
        std::string Script;
        std::string Output;
    };
    const RCase cases[] = {
        {"a = 1\r\nb = a\r\nb += 1\r\nwriteLn(a)\r\nwriteLn(b)\r\n", "1\r\n2\r\n"},
        {"x = 2\r\ny = [x]\r\nx += 1\r\nx *= 10\r\nwriteLn(y)\r\nwriteLn(x)\r\n", "[2]\r\n30\r\n"},
        {"l = []\r\nfor i in 1..3 do\r\n  l = l + [i]\r\nwriteLn(l)\r\n", "[1, 2, 3]\r\n"},
        {"l = []\r\nfor i in 1..3 do\r\n  k = i\r\n  l = l + [k]\r\nwriteLn(l)\r\n", "[1, 2, 3]\r\n"},
        {"def f(v)\r\n  v += 1\r\n  return v\r\nz = 7\r\nwriteLn(f(z))\r\nwriteLn(z)\r\n", "8\r\n7\r\n"},
        {"s = 0.5\r\nt = [s, s]\r\ns += 1\r\nt[0] += 2\r\nwriteLn(t)\r\nwriteLn(s)\r\n", "[2.5, 0.5]\r\n1.5\r\n"},
    };
    for (const RCase& c : cases) {
        const auto run = RunScript(c.Script);
        EXPECT_EQ(run.Output, c.Output) << c.Script;
        EXPECT_EQ(run.Results.ErrorMsg, "") << c.Script;
    }
}

// The left side of an assignment that names a variable is read in place;
// a name that is no variable, or none at all, or a variable that a
// function's argument hides, ends or runs as it does through the general
// evaluation, with the error at the statement's row.
TEST(ScriptRunTime, AssignmentToANameReadsTheVariableTheScopeSees)
{
    struct RCase {
        std::string Script;
        std::string Output;
        std::string Error;
        int Line;
    };
    const RCase cases[] = {
        {"a = 1\r\nq += 1\r\n", "", "Unknown identifier: 'q'", 2},
        // Without a declaration of its own the function assigns the module's n.
        {"n = 1\r\ndef f()\r\n  n = 5\r\n  n += 1\r\n  return n\r\nwriteLn(f())\r\nwriteLn(n)\r\n", "6\r\n6\r\n", "",
         0},
        {"n = 1\r\ndef f(n)\r\n  n *= 3\r\n  return n\r\nfor i in 1..2 do\r\n  n += f(i)\r\nwriteLn(n)\r\n",
         "10\r\n", "", 0},
        {"enum E(A, B)\r\nx = 0\r\nA += 1\r\n", "", "", 3},
        // What a name names changes after the statement first ran: the
        // module declares it after a call declared it for itself, a loop
        // deletes it, a called function stores into it.
        {"def f()\r\n  y = 1\r\n  y += 1\r\n  return y\r\nwriteLn(f())\r\ny = 10\r\nwriteLn(f())\r\nwriteLn(y)\r\n",
         "2\r\n2\r\n2\r\n", "", 0},
        {"for i in 1..3 do\r\n  x = i * 2\r\n  writeLn(x)\r\n  delete x\r\n", "2\r\n4\r\n6\r\n", "", 0},
        {"s = 0\r\ndef g()\r\n  s = 100\r\nfor i in 1..3 do\r\n  s = s + i\r\n  g()\r\n  s = s + 1\r\nwriteLn(s)\r\n",
         "101\r\n", "", 0},
    };
    for (const RCase& c : cases) {
        const auto run = RunScript(c.Script);
        EXPECT_EQ(run.Output, c.Output) << c.Script;
        if (c.Line == 0) {
            EXPECT_EQ(run.Results.ErrorMsg, "") << c.Script;
            continue;
        }
        if (!c.Error.empty())
            EXPECT_EQ(run.Results.ErrorMsg, c.Error) << c.Script;
        else
            EXPECT_NE(run.Results.ErrorMsg, "") << c.Script;
        EXPECT_EQ(run.Results.LineIndex, c.Line) << c.Script << run.Results.ErrorMsg;
    }
}

// A number stored with a plain assignment over one that only its slot
// holds takes its place, and truth values are shared; a value another variable, element or loop iterator still
// holds must keep what it holds, and a store the slot refuses or an index
// out of the list's bounds raises as before.
TEST(ScriptRunTime, AStoreInPlaceLeavesEveryOtherHolderItsValue)
{
    struct RCase {
        std::string Script;
        std::string Output;
        std::string Error;
    };
    const RCase cases[] = {
        {"x = 5\r\ny = x\r\nx = 6\r\nwriteLn(y)\r\nwriteLn(x)\r\n", "5\r\n6\r\n", ""},
        {"a = [false]\r\nl = a + a\r\nl[0] = true\r\nl[0] = false\r\nl[0] = true\r\nwriteLn(l[1])\r\n"
         "writeLn(a[0])\r\nwriteLn(l[0])\r\n",
         "false\r\nfalse\r\ntrue\r\n", ""},
        {"l = [1, 2]\r\nl[0] = 3\r\nfor v in l do\r\n  l[0] = 7\r\n  writeLn(v)\r\nwriteLn(l[0])\r\n",
         "3\r\n2\r\n7\r\n", ""},
        {"l = [1, 2]\r\nl[1] = l[0] + 4\r\nl[1] = 2.5\r\nwriteLn(l[1])\r\nl[0] = 'a'\r\nwriteLn(l)\r\n",
         "2.5\r\n[a, 2.5]\r\n", ""},
        // Truth values are shared: the one stored over must not change, nor
        // be collected while no variable holds it.
        {"a = true\r\na = false\r\nb = true\r\nwriteLn(b)\r\n", "true\r\n", ""},
        {"for i in 1..40 do\r\n  a = i < 20\r\n  a = not a\r\nwriteLn(1 < 2)\r\nwriteLn(a)\r\n", "true\r\ntrue\r\n", ""},
        {"x: Integer = 1\r\nx = 2\r\nx = true\r\n", "", "Expression must evaluate to type System.Integer (instead of System.Boolean)"},
        {"l = [1]\r\nl[0] = 2\r\nl[1] = 2\r\n", "", "List index out of bounds [0..0]: 1"},
        {"l = [1]\r\ni = -1\r\nl[i] = 2\r\n", "", "List index out of bounds [0..0]: -1"},
        {"l = [true]\r\nif l[1] then\r\n  writeLn(1)\r\n", "", "List index out of bounds [0..0]: 1"},
    };
    for (const RCase& c : cases) {
        const auto run = RunScript(c.Script);
        EXPECT_EQ(run.Output, c.Output) << c.Script;
        EXPECT_EQ(run.Results.ErrorMsg, c.Error) << c.Script;
    }
}

// A finished call's scope is taken again by the next call of its function,
// the deeper calls of a recursion included: a name a call declared must
// not outlive that call, each call's arguments are its own and tested
// against their declaration, and a call that failed leaves the next one
// sound.
TEST(ScriptCalls, ACallsScopeTakenAgainHoldsOnlyItsArguments)
{
    struct RCase {
        std::string Script;
        std::string Output;
        std::string Error;
    };
    const RCase cases[] = {
        {"def g(n)\r\n  if n == 2 then\r\n    y = 5\r\n  if n == 3 then\r\n    return y\r\n  return n\r\n"
         "writeLn(g(1))\r\nwriteLn(g(2))\r\nwriteLn(g(3))\r\n",
         "1\r\n2\r\n", "Unknown identifier: 'y'"},
        // The same name read from a deeper call that declared it, then from
        // the call around it, which did not.
        {"def h(n)\r\n  if n > 0 then\r\n    h(n - 1)\r\n  if n == 0 then\r\n    z = 7\r\n  writeLn(z)\r\nh(2)\r\n",
         "7\r\n", "Unknown identifier: 'z'"},
        {"def fib(n)\r\n  if n < 2 then\r\n    return n\r\n  return fib(n - 1) + fib(n - 2)\r\n"
         "writeLn(fib(15))\r\nwriteLn(fib(10))\r\n",
         "610\r\n55\r\n", ""},
        {"def d(n, s)\r\n  if n == 0 then\r\n    return s\r\n  return d(n - 1, s + 1) + 1\r\n"
         "writeLn(d(100, 0))\r\nwriteLn(d(3, 10))\r\n",
         "200\r\n16\r\n", ""},
        {"def h(n: Integer)\r\n  return n * 2\r\nwriteLn(h(1))\r\nwriteLn(h(2))\r\nwriteLn(h('a'))\r\n", "2\r\n4\r\n",
         "Argument 'n' must evaluate to type System.Integer (instead of System.String)"},
        {"def k(l, i)\r\n  return l[i]\r\nl = [1, 2]\r\nwriteLn(k(l, 1))\r\nwriteLn(k(l, 0))\r\nwriteLn(k(l, 5))\r\n",
         "2\r\n1\r\n", "List index out of bounds [0..1]: 5"},
        // An argument changed by its call while collections run: the
        // caller's variable keeps its number, a passed result is the
        // call's own.
        {"def f(n)\r\n  for i in 1..20 do\r\n    n += i\r\n  return n\r\nt = 0\r\nfor j in 1..3 do\r\n  t += f(j * 2000)\r\n"
         "a = 5000\r\nwriteLn(f(a) + f(a))\r\nwriteLn(a)\r\nwriteLn(t)\r\n",
         "10420\r\n5000\r\n12630\r\n", ""},
    };
    for (const RCase& c : cases) {
        const auto run = RunScript(c.Script);
        EXPECT_EQ(run.Output, c.Output) << c.Script;
        EXPECT_EQ(run.Results.ErrorMsg, c.Error) << c.Script;
    }
}

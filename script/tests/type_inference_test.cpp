/*
 * Checks the types that completion sees at a row of a script, and that finding them runs no script
 * code. Most tests build a TInference, whose constructor runs the type pass over a text up to the
 * row and keeps where it stopped and what it reported. TypeOf then asks the same run time for an
 * expression's type, so the scope left by the pass decides which names are known. The last part
 * drives TRunTime directly, for a console that does run its statements and for a start that only
 * declares.
 */
#include "script/interpreter/run_time.h"
#include "script/interpreter/value.h"
#include "script_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;
using vialtro::test::ScriptLibFolder;

namespace {

// Given to the pass as the source's name and expected back in Stop.SourceFile.
const std::string kFile = "/scripts/Main.txt";

// Each line ends with CR LF, the last one too, so the index of a line in the list is its 0-based
// row in the text.
std::string Join(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// A run time prepared for completion at a row of a text, with the errors
// it reported.
struct TInference {
    // The handlers and the search path are set before the pass starts, because the pass itself
    // resolves imports and can report errors. The handlers capture this, so an instance must stay
    // where it was built: a copy's handlers would still write to the first object.
    TInference(const std::string& text, int row)
    {
        RunTime.SearchPath = ScriptLibFolder();
        RunTime.OnStdOut = [this](TRunTime&, const std::string& s) { Output += s; };
        RunTime.OnStdError = [this](TRunTime&, TRunResults& results) { Errors.push_back(results.ErrorMsg); };
        RunTime.InitializeTypeInference(kFile, row, text);
        // A copy, taken before any TypeOf call, since a later query can overwrite RunResults with
        // its own error.
        Stop = RunTime.RunResults;
    }
    // The name of the expression's static type, "none", or "error: " and
    // the message it raised.
    std::string TypeOf(const std::string& expression, bool evaluate = false)
    {
        // Errors grows over the life of the object, so a query has failed when the count rose, not
        // when the list is non-empty. One instance can thus answer more queries after a failed
        // one.
        const size_t before = Errors.size();
        // The result is null for a failed query as well as for an expression without a static
        // type; the error count has to be looked at first to tell "error: ..." from "none".
        TType* type = RunTime.GetTypeOfTextSection(expression, evaluate);
        if (Errors.size() > before)
            return "error: " + Errors.back();
        return type != nullptr ? type->Name : "none";
    }
    TRunTime RunTime;
    TRunResults Stop;
    std::vector<std::string> Errors;
    std::string Output;
};

// The numbers at the right are the rows that the cases below refer to. A line put in or taken out
// shifts all rows after it, and the cases must follow.
const std::vector<std::string> kScript = {
    "import Math",                            // 0
    "class Point",                            // 1
    "  x: Real",                              // 2
    "  y: Integer",                           // 3
    "  def norm(): Real",                     // 4
    "    return 0.0",                         // 5
    "def make(a: Integer; s: String): Point", // 6
    "  n = a",                                // 7
    "  t = s",                                // 8
    "  return Point()",                       // 9
    "p = make(1, 'a')",                       // 10
    "q = Point()",                            // 11
    "names = ['a']",                          // 12
    "with q do",                              // 13
    "  r = x",                                // 14
    "for i in 1..2 do",                       // 15
    "  k = i",                                // 16
    "for item in names do",                   // 17
    "  writeLn(item)",                        // 18
    "writeLn(p)",                             // 19
};

// Type holds what TypeOf returns: a type's name, "none", or "error: " with the full message.
struct RTypeCase {
    int Row;
    std::string Expression;
    std::string Type;
};

}  // namespace

// The pass stops before the statement at the row, so at row 8 the n of row 7 is known while t,
// assigned on row 8 itself, is not. Row 100 lies behind the script's 20 lines and stands for its
// end.
TEST(ScriptTypeInference, TheTypeAtARowSeesTheNamesVisibleThereWithTheirTypes)
{
    const RTypeCase cases[] = {
        // Arguments and locals of the function around the row; a local of
        // a later row is not declared yet.
        {8, "a", "Integer"},
        {8, "n", "Integer"},
        {8, "s", "String"},
        {8, "t", "error: Unknown identifier: 't'"},
        {8, "p", "error: Unknown identifier: 'p'"},
        // Back in the module: the function's scope is gone.
        {10, "a", "error: Unknown identifier: 'a'"},
        {10, "make(1, 'a')", "Point"},
        // Members, method calls, module values, types, literals.
        {12, "p", "Point"},
        {12, "q", "Point"},
        {12, "p.x", "Real"},
        {12, "q.y", "Integer"},
        {12, "p.norm()", "Real"},
        {12, "Math::pi", "Real"},
        {12, "Point", "Point"},
        {12, "[1, 2]", "List"},
        {12, "p.x < 2", "Boolean"},
        {12, "p.x * 2", "none"},
        {12, "p.z", "error: Unknown identifier: 'z'"},
        {12, "p[0]", "error: Not a list"},
        {12, "p.x()", "error: Not a function"},
        // Inside a with statement its fields are plain names.
        {14, "x", "Real"},
        {14, "y", "Integer"},
        // Loop iterators: Integer over a range, the element type over a list.
        {16, "i", "Integer"},
        {18, "item", "Variant"},
        {18, "names[0]", "Variant"},
        // After the loops: what the with-scope declared is gone, what the
        // loop bodies declared stays.
        {19, "r", "error: Unknown identifier: 'r'"},
        {19, "k", "Integer"},
        {100, "i", "Integer"},
        {100, "names", "List"},
    };
    const std::string text = Join(kScript);
    for (const RTypeCase& c : cases) {
        // Each case needs a pass of its own, because the scope depends on the row where the pass
        // stopped.
        TInference inference(text, c.Row);
        // The message reads front() when the expectation fails, which is just when there is an
        // error to read.
        EXPECT_TRUE(inference.Errors.empty()) << c.Row << ": " << inference.Errors.front();
        EXPECT_EQ(inference.TypeOf(c.Expression), c.Type) << "row " << c.Row << ": " << c.Expression;
        // Cases past row 18 go over the loop with writeLn, so a pass that executed calls would
        // leave text here.
        EXPECT_EQ(inference.Output, "") << "the type pass ran a statement";
    }
}

TEST(ScriptTypeInference, ThePassStopsAtTheFirstStatementAtOrAfterTheRow)
{
    // Rows 1, 2 and 5 hold no statement. A pass asked to stop there has to go on to the next one,
    // which makes the row asked for differ from the line reported.
    const std::string text = Join({
        "a = 1",           // 0
        "",                // 1
        "// a comment",    // 2
        "b = 'x'",         // 3
        "def f(v: Real)",  // 4
        "",                // 5
        "  w = v",         // 6
        "c = 2.5",         // 7
    });
    struct RStop {
        int Row;
        int StopLine;  // 1-based, 0 when the pass ran to the end
        std::string Visible;
        std::string Hidden;
    };
    const RStop stops[] = {
        {0, 1, "", "a"},
        {1, 4, "a", "b"},
        {3, 4, "a", "b"},
        // Inside the function body: its argument is visible.
        {5, 7, "v", "w"},
        {7, 8, "f", "c"},
        // After the last statement: the whole pass, the module current.
        {8, 0, "c", ""},
    };
    for (const RStop& stop : stops) {
        TInference inference(text, stop.Row);
        EXPECT_TRUE(inference.Errors.empty());
        EXPECT_EQ(inference.Stop.LineIndex, stop.StopLine) << "row " << stop.Row;
        if (stop.StopLine != 0) {
            EXPECT_EQ(inference.Stop.SourceFile, kFile);
        }
        if (!stop.Visible.empty()) {
            // rfind with position 0 tests for a prefix: it gives 0 when the answer starts with
            // "error". Any other answer will do here, "none" included, as the name just has to be
            // visible.
            EXPECT_NE(inference.TypeOf(stop.Visible).rfind("error", 0), 0u) << "row " << stop.Row;
        }
        if (!stop.Hidden.empty()) {
            // The hidden name is the one that the statement at the stop would assign.
            EXPECT_EQ(inference.TypeOf(stop.Hidden), "error: Unknown identifier: '" + stop.Hidden + "'")
                << "row " << stop.Row;
        }
    }
    TInference atEnd(text, 8);
    // An assertion, as the next line goes through the pointer.
    ASSERT_NE(atEnd.RunTime.Scope, nullptr);
    EXPECT_EQ(atEnd.RunTime.Scope->Parent, nullptr) << "the module is the scope after the last statement";
}

TEST(ScriptTypeInference, ARedeclarationReplacesTheStaticTypeAndADeclaredTypeIsKept)
{
    const std::string text = Join({
        "class Point",       // 0
        "  x: Real",         // 1
        "v = 1",             // 2
        "v = 'a'",           // 3
        "p: Point",          // 4
        "n: Integer = 2 * 3",// 5
        "m = 2 * 3",         // 6
        "pts: Point[]",      // 7
        "for pt in pts do",  // 8
        "  writeLn(pt)",     // 9
        "writeLn(v)",        // 10
    });
    // Row 3 stops before v gets its string, so the type from row 2 still holds; the pass to row 10
    // has gone over both assignments.
    EXPECT_EQ(TInference(text, 3).TypeOf("v"), "Integer");
    // A list declared of a class: its items and a loop's iterator over it
    // are of that class.
    TInference inLoop(text, 9);
    // Row 9 is in the loop's body, where pt is declared. Reaching the field x shows that the item
    // type is Point and not Variant.
    EXPECT_EQ(inLoop.TypeOf("pt.x"), "Real");
    EXPECT_EQ(inLoop.TypeOf("pts[0].x"), "Real");
    TInference inference(text, 10);
    EXPECT_EQ(inference.TypeOf("v"), "String");
    EXPECT_EQ(inference.TypeOf("p.x"), "Real");
    // n and m have the same expression, whose product has no static type. The declaration gives n
    // its type regardless, while m is left with none.
    EXPECT_EQ(inference.TypeOf("n"), "Integer");
    EXPECT_EQ(inference.TypeOf("m"), "none");
}

TEST(ScriptTypeInference, ElseBranchesAreNotVisitedAndFaultyStatementsDoNotEndThePass)
{
    const std::string text = Join({
        "if true then",          // 0
        "  a = 1",               // 1
        "elseif false then",     // 2
        "  b = 1",               // 3
        "else",                  // 4
        "  c = 1",               // 5
        "d = undefinedName",     // 6
        "e = = 1",               // 7
        "for z in 5 do",         // 8
        "  y = 1",               // 9
        "for w in 2 * 3 do",     // 10
        "  u = 1",               // 11
        "f = 'x'",               // 12
        "writeLn(f)",            // 13
    });
    // A cursor in the else branch gets no stop there: the pass stops at
    // the next statement after the if.
    TInference inElse(text, 5);
    EXPECT_EQ(inElse.Stop.LineIndex, 7);
    // The first branch is visited and leaves a behind.
    EXPECT_EQ(inElse.TypeOf("a"), "Integer");
    EXPECT_EQ(inElse.TypeOf("b"), "error: Unknown identifier: 'b'");
    EXPECT_EQ(inElse.TypeOf("c"), "error: Unknown identifier: 'c'");

    TInference inference(text, 13);
    EXPECT_TRUE(inference.Errors.empty()) << "errors of the type pass are not reported";
    // A name whose statement fails is not declared: d has an unknown right side, z runs over a
    // number and w over a product without a static type. That f on row 12 has its type shows that
    // the pass went on behind them.
    EXPECT_EQ(inference.TypeOf("d"), "error: Unknown identifier: 'd'");
    EXPECT_EQ(inference.TypeOf("z"), "error: Unknown identifier: 'z'");
    EXPECT_EQ(inference.TypeOf("w"), "error: Unknown identifier: 'w'");
    EXPECT_EQ(inference.TypeOf("f"), "String");
}

TEST(ScriptTypeInference, ATextThatDoesNotScanLeavesNoScope)
{
    // The digit 2 can't stand in a binary literal. The bad line is row 1, yet a from row 0 is lost
    // too, since the text fails as a whole.
    TInference inference(Join({"a = 1", "x = 0b102", "b = 2"}), 2);
    ASSERT_EQ(inference.Errors.size(), 1u);
    EXPECT_EQ(inference.Errors[0], "Invalid integer literal");
    // Another message than for an unknown name: there is no scope to look in.
    EXPECT_EQ(inference.TypeOf("a"), "error: Cannot lookup symbol 'a' (not inside valid scope)");
}

TEST(ScriptTypeInference, WithTypeOverAStructureDeclaresItsFieldsForCompletion)
{
    // Row 10 is past the end, so the pass leaves the module as the current scope.
    TInference inference(Join({"class Point", "  x: Real", "  y: Integer", "s = 'a'"}), 10);
    TRunTime& runTime = inference.RunTime;
    TSymbolTable* module = runTime.Scope;
    TType* point = runTime.LookUpType({}, "Point");
    // Without an alias the fields become plain names; with "pt", further down, they are reached
    // through that name alone. Each successful entry needs its LeaveWithType to bring the former
    // scope back.
    runTime.EnterWithType(point);
    EXPECT_EQ(inference.TypeOf("x"), "Real");
    EXPECT_EQ(inference.TypeOf("y"), "Integer");
    runTime.LeaveWithType();
    EXPECT_EQ(runTime.Scope, module);
    EXPECT_EQ(inference.TypeOf("x"), "error: Unknown identifier: 'x'");
    runTime.EnterWithType(point, "pt", {});
    EXPECT_EQ(inference.TypeOf("pt.y"), "Integer");
    EXPECT_EQ(inference.TypeOf("x"), "error: Unknown identifier: 'x'");
    runTime.LeaveWithType();
    TType* string = runTime.LookUpType({}, "String");
    try {
        runTime.EnterWithType(string);
        ADD_FAILURE() << "a with-scope over String";
    } catch (const ELangRuntimeError& error) {
        EXPECT_STREQ(error.what(), "Not a structure");
    }
    // The refused entry has no matching leave, so the scope has to be the module already.
    EXPECT_EQ(runTime.Scope, module) << "a refused with-scope leaves the scopes as they were";
}

TEST(ScriptTypeInference, AConsoleAnswersTheTypeOfAValueOrOfAnExpression)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    std::vector<std::string> errors;
    runTime.OnStdError = [&](TRunTime&, TRunResults& results) { errors.push_back(results.ErrorMsg); };
    runTime.InteractiveBegin();
    // Unlike the type pass, this executes the statements, so a and b have values that a query can
    // evaluate.
    runTime.InteractiveRun("a = 1.5\r\nb = [1]\r\n");
    ASSERT_TRUE(errors.empty());
    // The second argument chooses the source of the answer: true evaluates the expression and
    // takes the type of its value, false takes the static type.
    TType* type = runTime.GetTypeOfTextSection("a", true);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Name, "Real");
    type = runTime.GetTypeOfTextSection("b[0]", true);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Name, "Integer") << "evaluated: the item's own type";
    type = runTime.GetTypeOfTextSection("b[0]", false);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Name, "Variant") << "static: the element type of the list";
    // The plus lacks its right operand, so this fails in parsing.
    EXPECT_EQ(runTime.GetTypeOfTextSection("a +", false), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(runTime.RunResults.ErrorClass, ecSyntaxError);
    // b has one item, so index 5 fails on evaluation and is reported as a runtime error. The count
    // of 2 below includes the syntax error before it.
    EXPECT_EQ(runTime.GetTypeOfTextSection("b[5]", true), nullptr);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(runTime.RunResults.ErrorClass, ecRuntimeError);
    // The console goes on after the errors.
    runTime.InteractiveRun("a = 'x'\r\n");
    // a was a Real before the last run; the static type follows the new assignment.
    type = runTime.GetTypeOfTextSection("a", false);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Name, "String");
    runTime.InteractiveEnd();
}

TEST(ScriptTypeInference, AnImportsOnlyRunDeclaresWithoutRunning)
{
    TRunTime runTime;
    runTime.SearchPath = ScriptLibFolder();
    std::string output;
    int errors = 0;
    runTime.OnStdOut = [&](TRunTime&, const std::string& s) { output += s; };
    runTime.OnStdError = [&](TRunTime&, TRunResults&) { ++errors; };
    // The final true asks for declarations without execution. writeLn stands both at module level
    // and in f, so running either would show in the output.
    runTime.Start("", Join({"import Math", "writeLn('ran')", "def f(): Integer", "  writeLn('ran')", "v = f()"}),
                  true);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(output, "");
    TSymbolTable* module = runTime.GetModule("_InternalModule");
    ASSERT_NE(module, nullptr);
    EXPECT_NE(module->LookUpModule("Math"), nullptr);
    // The cast gives null for a missing symbol as well as for one that is no variable.
    auto* v = dynamic_cast<TVariable*>(module->LookUpSymbol("v"));
    ASSERT_NE(v, nullptr);
    // f was not called, so v has no value, but the declared return type of f still gives it a
    // static form.
    EXPECT_EQ(v->Value, nullptr);
    ASSERT_NE(v->StaticForm, nullptr);
    EXPECT_EQ(v->StaticForm->Name, "Integer");
}

// The type pass gives a value named through its enumeration type (E.A) the
// enumeration's type; it asked a class member of E and failed.
TEST(ScriptTypeInference, AnEnumerationValueNamedThroughItsTypeIsOfThatType)
{
    TInference inference(Join({"enum E(A, B = 5)", "e = E.B", "writeLn(e)"}), 2);
    ASSERT_TRUE(inference.Errors.empty()) << inference.Errors.front();
    // All cases share the row and so one pass; the failed lookups among them don't disturb the
    // later ones, as TypeOf compares error counts.
    const RTypeCase cases[] = {
        {2, "E.A", "E"},
        {2, "e", "E"},
        {2, "E.Z", "error: Unknown identifier: 'Z'"},
        {2, "E::A", "E"},
        {2, "E::Z", "error: Unknown identifier: 'Z'"},
    };
    for (const RTypeCase& c : cases)
        EXPECT_EQ(inference.TypeOf(c.Expression), c.Type) << c.Expression;
}

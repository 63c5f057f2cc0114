/*
 * Parses script texts and compares the resulting trees, written out as text, with the expected
 * ones. Parse scans a text, picks the parser's entry point by mode and returns either the dump or
 * the syntax error with its line and column. A large table covers the grammar through it. The
 * tests after the table use the parser directly to check node positions, very deep or long input,
 * tolerant parsing and reuse of one parser. Tokens belong to the scanner and are handed to the
 * parser for each parse.
 */
#include "script/interpreter/parser.h"

#include "script/interpreter/lang_error.h"
#include "script/interpreter/scanner.h"
#include "tree_dump.h"

#include <gtest/gtest.h>

#include <string>

using namespace vialtro;
using vialtro::test::DumpExpression;
using vialtro::test::DumpStatements;

namespace {

// Module and Tolerant share ParseModule and differ in the ParseTo flag. Console and Expression
// have entry points of their own.
enum class TMode { Module, Console, Expression, Tolerant };

std::string Parse(std::string_view text, TMode mode)
{
    TScanner scanner;
    // Scanning stands outside the try block, so an exception raised by the scanner is not turned
    // into a text but fails the test.
    scanner.Scan("", text);
    TParser parser;
    parser.ParseTo = mode == TMode::Tolerant;
    try {
        switch (mode) {
        case TMode::Module:
        // The parsed module is a temporary that lives until the end of the full expression, so its
        // statements are still there while they are dumped.
        case TMode::Tolerant: return DumpStatements(parser.ParseModule(scanner.Tokens)->Statements);
        case TMode::Console: return DumpStatements(parser.ParseInteractiveStatements(scanner.Tokens));
        case TMode::Expression: return DumpExpression(parser.ParseInteractiveExpression(scanner.Tokens).get());
        }
    } catch (const ELangSyntaxError& e) {
        // The position comes from the token the error carries. For "a + 1" in a module this is
        // 1:5, the last token and not the operator.
        return "error " + std::string(e.what()) + " @" + std::to_string(e.Token.LineIndex) + ":" +
               std::to_string(e.Token.LineCol);
    }
    return {};
}

struct RParseCase {
    TMode Mode;
    const char* Text;
    const char* Expected;
};

constexpr TMode M = TMode::Module;
constexpr TMode C = TMode::Console;
constexpr TMode E = TMode::Expression;
constexpr TMode T = TMode::Tolerant;

}  // namespace

// Among the expressions, the minus sign binds tighter than the multiplication, so -a * b negates a
// first, while not binds looser than the comparison and covers all of a == b. Operators of equal
// rank group from the left: 1 - 2 - 3 is (1 - 2) - 3. A second minus or not directly after the
// first is a syntax error.
TEST(ScriptParser, TextsParseIntoTheirTreeOrTheirSyntaxError)
{
    // A carriage return in a text starts a new line, and leading spaces form the indent. In the
    // dumps, assigning to a plain name with = gives var, with Variant where no type is written,
    // while a member, an element or a compound operator gives set. Loops that test at the end
    // appear as do0 for while, do1 for until and do2 without a condition. A tolerant parse puts
    // "incorrect" where a statement failed and goes on with the next one.
    const RParseCase cases[] = {
        // Declarations, assignments and calls.
        {M, "x = 1", "(var x:Variant = 1)"},
        {M, "x: Integer = 1\r", "(var x:Integer = 1)"},
        {M, "x: Real[] external", "(var x:Real[] external)"},
        {M, "x += 1\ra.b = 2\ra[0] /= 3", "(set x += 1); (set (. a b) = 2); (set (index a 0) /= 3)"},
        {M, "f(1, 'a')", "(call f 1 'a')"},
        {M, "a + 1", "error Stand alone expression must use the function call operator @1:5"},
        {C, "a + 1", "(print (+ a 1))"},
        {C, "1, 2 * 3\rf(x)\ry = 2", "(print 1 (* 2 3)); (print (call f x)); (var y:Variant = 2)"},
        {C, "-a", "(print (neg a))"},
        {M, "-a", "error A statement was expected (a minus sign was found instead) @1:1"},
        {M, "x = 1,", "error An end of line was expected (a comma was found instead) @1:6"},
        {M, "a = = 1", "error A literal, an identifier or a left parenthesis was expected (an equal sign was found "
                       "instead) @1:5"},
        // Control statements.
        {M, "if x then\r  y = 1", "(if x {(var y:Variant = 1)})"},
        {M, "if x then y = 1", "(if x (var y:Variant = 1))"},
        {M, "if x\r  y = 1", "error Then was expected (an end of line was found instead) @1:5"},
        {M, "if a then f()\relseif b then g()\relse h()", "(if a (call f) elseif b (call g) else (call h))"},
        {M, "do\r  f()\rloop until done", "(do1 {(call f)} done)"},
        {M, "do\r  f()\rloop", "(do2 {(call f)} -)"},
        {M, "do\r  f()\rloop while x", "(do0 {(call f)} x)"},
        {M, "do f() loop", "error An end of line was expected (loop was found instead) @1:8"},
        {M, "for i in 1..10 do f(i)", "(for i 1 .. 10 (call f i))"},
        {M, "for items do\r  f()", "(for _ items {(call f)})"},
        {M, "while a < 3 do a += 1", "(while (< a 3) (set a += 1))"},
        {M, "until a do\r  break\r  continue", "(until a {break; continue})"},
        {M, "with p as q do q.x = 1", "(with p as q (set (. q x) = 1))"},
        {M, "return\rreturn 1 + 2", "(return -); (return (+ 1 2))"},
        {M, "import Math, IO\rdelete a, b", "(import Math IO); (delete a b)"},
        {M, "enum Color (Red, Green = 5, Blue)", "(enum Color Red Green=5 Blue)"},
        {M, "items :~ e | f(e)", "(each items e| (call f e))"},
        {M, "items :~\r  f()", "(each items {(call f)})"},
        // Functions and classes.
        {M, "def f(a, b: Integer; c: String[]): Real\r  return a", "(def f(a:Integer b:Integer c:String[]):Real "
                                                                   "{(return a)})"},
        {M, "def g() external", "(def g():Variant external)"},
        {M, "def g()\rh()", "error An indent token was expected (an identifier was found instead) @2:1"},
        {M, "class P(Base)\r  x: Integer\r  include Q\r  def P(a) external\r  def m(): Real static\r    return 1",
         "(class P(Base) x:Integer include Q (def ctor static P(a:Variant):P external) (def static m():Real "
         "{(return 1)}))"},
        {M, "class P\rx: Integer", "error An indent token was expected (an identifier was found instead) @2:1"},
        {M, "class P\r  def P() external\r  def P() external",
         "error Class already has a constructor @3:7"},
        {M, "class P\r  def P() static external", "error Constructor is already static @2:11"},
        // Expressions.
        {E, "not a == b", "(not (== a b))"},
        {E, "-a * b", "(* (neg a) b)"},
        {E, "sizeof layer.items", "(sizeof (. layer items))"},
        {E, "a or b and c", "(or a (and b c))"},
        {E, "1 - 2 - 3", "(- (- 1 2) 3)"},
        {E, "a < b <= c", "(<= (< a b) c)"},
        {E, "Math::pi", "Math::pi"},
        {E, "x:{ e | e > 3 }", "(filter e| x (> e 3))"},
        {E, "x:{ e > 3 }", "(filter x (> e 3))"},
        {E, "x:[ e | e * 2 ]", "(map e| x (* e 2))"},
        {E, "f(1)(2)[0].m", "(. (index (call (call f 1) 2) 0) m)"},
        {E, "[1, 2.5, 'a', nil, true, []]", "[1 r2.5 'a' nil true []]"},
        {E, "\r\r(a + b) * c\r", "(* (+ a b) c)"},
        {E, "- -a", "error A literal, an identifier or a left parenthesis was expected (a minus sign was found "
                    "instead) @1:3"},
        {E, "not not a", "error A literal, an identifier or a left parenthesis was expected (not was found instead) "
                         "@1:5"},
        {E, "a b", "error The end of the text was expected (an identifier was found instead) @1:3"},
        {E, "", "error A literal, an identifier or a left parenthesis was expected (the end of the text was found "
                "instead) @1:1"},
        // Tolerant mode goes on after a statement that does not parse.
        {T, "a = = 1\rb = 2", "incorrect; (var b:Variant = 2)"},
        {T, "if x then\r  a = = 1\r  b = 2\rc = 3", "(if x {incorrect; (var b:Variant = 2)}); (var c:Variant = 3)"},
        {T, "a + 1\rf()", "incorrect; (call f)"},
        {T, "if a then\r  if x then\rc = 3", "(if a {(if x incorrect)}); (var c:Variant = 3)"},
        {T, "class P\r  if x then y()\rz = 1", "incorrect; incorrect; (var z:Variant = 1)"},
    };
    // The loop uses EXPECT_EQ, so a failing row does not hide the rows after it. The text is added
    // to the message because the table has no names.
    for (const RParseCase& c : cases)
        EXPECT_EQ(Parse(c.Text, c.Mode), c.Expected) << "text: " << c.Text;
}

TEST(ScriptParser, LastLineWithoutLineBreakParsesLikeOneWithIt)
{
    EXPECT_EQ(Parse("x = 1\rif x then\r  f()", M), Parse("x = 1\rif x then\r  f()\r", M));
    // CR LF counts as one line break like a lone CR, and an empty line at the end adds no
    // statement.
    EXPECT_EQ(Parse("x = 1\rif x then\r  f()", M), Parse("x = 1\r\nif x then\r\n  f()\r\n\r\n", M));
}

TEST(ScriptParser, NodesAreLocatedAtTheirTokens)
{
    TScanner scanner;
    scanner.Scan("lib/Geo.txt", "x = 1\rif a then\r  f(b + 2)");
    TParser parser;
    auto module = parser.ParseModule(scanner.Tokens);
    // The module name is the file name without folder and extension, while SourceFile keeps the
    // path as given.
    EXPECT_EQ(module->ModuleName, "Geo");
    EXPECT_EQ(module->SourceFile, "lib/Geo.txt");
    ASSERT_EQ(module->Statements.size(), 2u);
    EXPECT_EQ(module->Statements[1]->Location.LineIndex, 2);
    auto* ifNode = dynamic_cast<TParserIf*>(module->Statements[1].get());
    // Stops the test when the cast fails, as the next line would use a null pointer.
    ASSERT_NE(ifNode, nullptr);
    auto* block = dynamic_cast<TParserBlockStatement*>(ifNode->ClauseIf->Statement.get());
    ASSERT_NE(block, nullptr);
    // A block is located at the token after its indent.
    EXPECT_EQ(block->Location.LineIndex, 3);
    EXPECT_EQ(block->Location.LineCol, 3);
    auto* call = dynamic_cast<TParserVarExpression*>(block->Statements[0].get());
    ASSERT_NE(call, nullptr);
    // The call is located at its parenthesis, the sum at its operator.
    EXPECT_EQ(call->LSide->Location.LineCol, 4);
    EXPECT_EQ(call->LSide->Arguments[0]->Location.LineCol, 7);
}

TEST(ScriptParser, ConsolePrintOfABareExpressionIsLocatedAtItsLastToken)
{
    TScanner scanner;
    scanner.Scan("", "f(a)");
    TParser parser;
    auto statements = parser.ParseInteractiveStatements(scanner.Tokens);
    ASSERT_EQ(statements.size(), 1u);
    // Column 4 is the closing parenthesis of f(a).
    EXPECT_EQ(statements[0]->Location.LineCol, 4);
}

TEST(ScriptParser, DeepNestingRaisesASyntaxErrorInsteadOfOverflowingTheStack)
{
    const int depth = 100000;
    // 100000 open parentheses would need as many nested calls in a recursive parser. The depth
    // limit has to end this with a syntax error, since a stack overflow cannot be caught.
    const std::string deep = std::string(depth, '(') + "1" + std::string(depth, ')');
    const std::string result = Parse(deep, E);
    // rfind with position 0 tests whether the result starts with the text, so the error position
    // after it does not matter. Only 80 characters are shown on failure, as a dump could be huge.
    EXPECT_EQ(result.rfind("error Nesting too deep", 0), 0u) << result.substr(0, 80);
    // The cap leaves room for any realistic nesting.
    const std::string fine = std::string(900, '[') + std::string(900, ']');
    EXPECT_EQ(Parse(fine, E).rfind("[[[", 0), 0u);
    std::string blocks;
    // Line i is indented by i spaces, so each if opens a block inside the one before, 3000 levels
    // deep.
    for (int i = 0; i < 3000; ++i)
        blocks += std::string(static_cast<size_t>(i), ' ') + "if a then\r";
    EXPECT_EQ(Parse(blocks, M).rfind("error Nesting too deep", 0), 0u);
    // The same text in tolerant mode must not end as a nesting error; npos means the result does
    // not start with that message.
    EXPECT_EQ(Parse(blocks, T).rfind("error Nesting too deep", 0), std::string::npos);
}

TEST(ScriptParser, LongOperatorChainsParseAndFreeWithoutRecursion)
{
    std::string chain = "a";
    // Left grouping puts each sum into the left side of the next, so the tree is 200000 levels
    // deep on that side. Parsing it and freeing it at the end of the test must both avoid one call
    // per level.
    for (int i = 0; i < 200000; ++i)
        chain += " + a";
    TScanner scanner;
    scanner.Scan("", chain);
    TParser parser;
    auto expression = parser.ParseInteractiveExpression(scanner.Tokens);
    // The root is the last plus sign of the chain.
    EXPECT_EQ(expression->Code, opBinaryPlus);
}

TEST(ScriptParser, ConsoleInputIsParsedStrictlyEvenForATolerantParser)
{
    TScanner scanner;
    scanner.Scan("", "a = = 1");
    TParser parser;
    parser.ParseTo = true;
    EXPECT_THROW(parser.ParseInteractiveStatements(scanner.Tokens), ELangSyntaxError);
    // The flag has to be back to true although the call ended with an exception. The parse below
    // depends on it: the bad line gives one statement there instead of an error.
    EXPECT_TRUE(parser.ParseTo);
    EXPECT_EQ(parser.ParseModule(scanner.Tokens)->Statements.size(), 1u);
}

TEST(ScriptParser, AParserIsReusedFromTheFirstTokenEachTime)
{
    TScanner scanner;
    scanner.Scan("", "f()");
    TParser parser;
    EXPECT_EQ(parser.ParseModule(scanner.Tokens)->Statements.size(), 1u);
    // Parses the same tokens again with the same parser. If it went on from where the first call
    // stopped, it would find no statement.
    EXPECT_EQ(parser.ParseModule(scanner.Tokens)->Statements.size(), 1u);
    EXPECT_EQ(parser.ParseInteractiveExpression(scanner.Tokens)->Code, opCall);
}

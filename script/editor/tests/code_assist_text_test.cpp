/*
 * Checks the text side of code assistance without an editor: how the section around a caret is cut
 * out of a row, how it splits into an expression and a filter, and how types and run errors are
 * put into words. Most cases are tables of input and expected text, and the bounds functions,
 * which share one signature, go through one helper. Positions count from 1, so the end of a
 * seven-character row is position 8.
 */
#include "script/editor/code_assist_text.h"
#include "script/interpreter/symbol.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vialtro;

namespace {

struct RBoundsCase {
    std::string Text;
    int Position;
    bool Found;
    std::string Section;
};

// Turns the 1-based start and the length that a bounds function reports into the text they cover.
// An empty result stands for a failure as well as for a section of no characters, so found is
// handed back to be tested apart: completion in "f(" at 3 succeeds with an empty section.
std::string Section(bool (*bounds)(std::string_view, int, int&, int&), const RBoundsCase& c, bool& found)
{
    int start = 0, length = 0;
    found = bounds(c.Text, c.Position, start, length);
    return found && length > 0 ? c.Text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length))
                               : std::string();
}

}  // namespace

TEST(CodeAssistText, SectionsStopAtTheRightCharactersAroundThePosition)
{
    // Completion: the run before the caret (Position = caret + 1).
    const RBoundsCase completion[] = {
        {"x = p.f", 8, true, "p.f"},      {"x = p.", 7, true, "p."},
        {"x = a[1].b", 11, true, "a[1].b"}, {"f(", 3, true, ""},
        {"", 1, true, ""},                 {"x = ", 5, true, ""},
    };
    for (const RBoundsCase& c : completion) {
        bool found = false;
        EXPECT_EQ(Section(GetCompletionSectionBounds, c, found), c.Section) << c.Text;
        EXPECT_EQ(found, c.Found) << c.Text;
    }
    // Assist: the run before the "(" in front of the caret.
    const RBoundsCase assist[] = {{"x = p.f(", 9, true, "p.f"}, {"(", 2, false, ""}, {"x = (", 6, false, ""}};
    for (const RBoundsCase& c : assist) {
        bool found = false;
        EXPECT_EQ(Section(GetAssistSectionBounds, c, found), c.Section) << c.Text;
        EXPECT_EQ(found, c.Found) << c.Text;
    }
    // Hints: a.bc on c is the whole of it, on a just a, on the dot a; a
    // blank or a place outside the text finds nothing.
    const RBoundsCase hints[] = {
        {"a.bc", 4, true, "a.bc"}, {"a.bc", 1, true, "a"}, {"a.b", 2, true, "a"},   {"x y", 2, false, ""},
        {"a.bc", 0, false, ""},    {"a.bc", 5, false, ""}, {"l[0]", 1, true, "l[0]"},
    };
    for (const RBoundsCase& c : hints) {
        bool found = false;
        EXPECT_EQ(Section(GetHintSectionBounds, c, found), c.Section) << c.Text << " at " << c.Position;
        EXPECT_EQ(found, c.Found) << c.Text << " at " << c.Position;
    }
    // The declaration look-up takes no brackets to the right.
    bool found = false;
    // The helper reads just the text and the position, so the last two values of this case are
    // fillers.
    EXPECT_EQ(Section(GetTextSectionBounds, {"l[0]", 1, true, ""}, found), "l");
}

TEST(CodeAssistText, ASectionSplitsAtItsLastDotAndFailsAtABracketOrApostrophe)
{
    // A bracket before the last dot belongs to the expression, so a[1].x splits into a[1] and x;
    // without a dot it would fall into the filter, and the split fails.
    struct RCase {
        std::string Section;
        bool Ok;
        std::string Expression, Filter;
    } cases[] = {
        {"abc", true, "", "abc"},     {"p.f", true, "p", "f"}, {"a.b.", true, "a.b", ""},
        {"a[1]", false, "", ""},      {"a'", false, "", ""},   {"a[1].x", true, "a[1]", "x"},
    };
    for (const RCase& c : cases) {
        // The question marks show that a successful split writes both results, even an empty one:
        // abc has to clear the expression.
        std::string expression = "?", filter = "?";
        EXPECT_EQ(SplitTextSection(c.Section, expression, filter), c.Ok) << c.Section;
        if (c.Ok) {
            EXPECT_EQ(expression, c.Expression) << c.Section;
            EXPECT_EQ(filter, c.Filter) << c.Section;
        }
    }
}

TEST(CodeAssistText, TypeTextsGroupOnlyTheSignatureAndEndAStructureWithoutALineBreak)
{
    TType integer("Integer", tgInteger), real("Real", tgReal), text("String", tgString);
    TType list("List", tgList, &real);
    TType function("f", &real, nullptr);
    function.AddArgument("a", &integer, {});
    function.AddArgument("b", &integer, {});
    function.AddArgument("s", &text, {});
    function.AddArgument("c", &integer, {});
    EXPECT_EQ(TypeToText(&integer), ": Integer");
    EXPECT_EQ(TypeToText(&list), ": Real[]");
    // Grouping joins neighbours alone: a and b share one Integer, while c, parted from them by s,
    // names its type again.
    EXPECT_EQ(SignatureToText(&function), "(a, b: Integer; s: String; c: Integer): Real");
    EXPECT_EQ(PrototypeToText(&function), "(a: Integer; b: Integer; s: String; c: Integer): Real");
    function.FunctionStatic = true;
    function.FunctionImported = true;
    EXPECT_EQ(FunctionToText("f", &function), "def f(a: Integer; b: Integer; s: String; c: Integer): Real static external");

    TType point("Point", nullptr);
    TType method("f", &integer, &point);
    point.Add("x", &integer, {});
    point.Add("f", &method, {});
    EXPECT_EQ(StructureToText(&point), "<Structure>\r\nclass Point\r\n  x: Integer\r\n  def f(): Integer");
}

TEST(CodeAssistText, ErrorTextsMarkTheFaultyCharacter)
{
    TRunResults results;
    results.ErrorClass = ecSyntaxError;
    results.CharIndex = 3;
    results.ErrorMsg = "Unexpected";
    results.SourceText = "p.)";
    EXPECT_EQ(ErrorResultsText(results), "[Syntax error] (3): Unexpected\r\n\r\np.>)");
    results.SourceFile = "/scripts/Main.txt";
    results.SourceText = "a = 1\r\nb = (\r\n";
    results.LineIndex = 2;
    results.LineCol = 5;
    // The mark now comes from the row and column, not from CharIndex, which still holds 3: column
    // 5 of row 2 is the bracket. The file is shown without its folder.
    EXPECT_EQ(InitializationErrorText(results), "[Syntax error] Main.txt (2): Unexpected\r\n\r\nb = >(");
    EXPECT_EQ(MarkedAt("ab", 99), "ab>");
    EXPECT_EQ(MarkedAt("ab", 0), ">ab");
}

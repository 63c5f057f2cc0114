// The line-break code of drawing texts.
#include "graphics/text_line_codes.h"

#include <gtest/gtest.h>

using namespace vialtro;

// Checks that splitting at the code \P keeps empty pieces, and that codes become CR LF and back.
TEST(TextLineCodes, SplitKeepsEmptyLines)
{
    using L = std::vector<std::string>;
    EXPECT_EQ(SplitTextLines("\\Pa"), (L{"", "a"}));
    EXPECT_EQ(SplitTextLines("one"), (L{"one"}));
    EXPECT_EQ(SplitTextLines("a\\P"), (L{"a", ""}));
    EXPECT_EQ(SplitTextLines(""), (L{""}));
    EXPECT_EQ(SplitTextLines("α\\P\\Pβ\\p"), (L{"α", "", "β\\p"})) << "the code is a capital P";
}

TEST(TextLineCodes, CodesAndLineBreaksRoundTrip)
{
    for (const char* s : {"", "a\\Pb", "\\P\\P", "x\\Py\\P", "\\", "\\\\P", "no code"}) {
        EXPECT_EQ(TextToLineBreakCodes(LineBreakCodesToText(s)), s) << s;
    }
    EXPECT_EQ(LineBreakCodesToText("a\\Pb"), "a\r\nb");
    // A single line feed is no line break here: the pair before b turns into a code, the \n before
    // c stays.
    EXPECT_EQ(TextToLineBreakCodes("a\r\nb\nc"), "a\\Pb\nc");
}

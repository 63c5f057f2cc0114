#include "visuals/hint_markup.h"

#include "core/codepage.h"
#include "visuals/hint_layout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A renderer with four colours and a theme of eight templates (template n
// has text size 10 + n and text colour n mod 4); a character is 6 pixels
// wide at size 10.
class TTestHints : public THintLayoutOwner {
public:
    TTestHints()
    {
        for (int32_t i = 0; i < 8; ++i) {
            auto& t = Templates.emplace_back();
            t.Owner = this;
            t.Index = i;
            t.TextSize = 10 + i;
            t.FgColor = i % 4;
        }
    }
    std::vector<THintLayoutTemplate> Templates;
    int32_t ColorCount() const override { return 4; }
    int32_t TemplateCount() const override { return int32_t(Templates.size()); }
    const THintLayoutTemplate& GetTemplate(int32_t Index) const override { return Templates[size_t(Index)]; }
    double TextWidth(const std::string& Text, const THintLayoutTemplate& T) const override
    {
        return 0.6 * T.TextSize * double(Utf8Length(Text));
    }
};

struct HintMarkup : ::testing::Test {
    TTestHints Hints;
    std::unique_ptr<THintLayout> Layout;

    THintLayout& Parse(const std::string& Text)
    {
        Layout = std::make_unique<THintLayout>(&Hints, Hints.Templates[0]);
        ParseHintLayout(*Layout, Text);
        return *Layout;
    }
    // The message of the error that parsing and finalising raise.
    std::string Error(const std::string& Text)
    {
        try {
            Parse(Text).Finalize();
        } catch (const EHmlError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(HintMarkup, TheSingleTextHintIsOneRowOfOneTextCell)
{
    const THintLayout& l = Parse(HintSingleText("Κλίση 2.5%"));
    EXPECT_EQ(l.BorderColor, 0);
    EXPECT_EQ(l.ShadowType, stFull);
    EXPECT_EQ(l.Template.TextSize, 11);  // template 1
    ASSERT_EQ(l.Rows.size(), 1u);
    ASSERT_EQ(l.Rows[0]->Columns.size(), 1u);
    const THintLayoutColumn& c = *l.Rows[0]->Columns[0];
    EXPECT_EQ(c.Text, "Κλίση 2.5%");
    EXPECT_EQ(c.Template.TextSize, 11);  // the row's copy of the layout's template
    EXPECT_EQ(c.Width, 66 + 16);         // 0.6 * 11 * 10 characters, plus both slacks
    EXPECT_EQ(c.Height, 11 + 4);
    EXPECT_EQ(l.Rows[0]->Height, 15);
    EXPECT_FALSE(l.Sidebar);
}

TEST_F(HintMarkup, KeywordsFollowEachOtherAndCascadeIntoRowsCellsAndTheSidebar)
{
    const THintLayout& l =
        Parse("{Bc0LSt3|(T7W32L|Έδαφος)[L|<G1T3LW64|Y><G2 T5 Ti|12.50>]  [H30|<:1><~2>]}");
    EXPECT_TRUE(l.Line);
    EXPECT_EQ(l.ShadowType, stFull);
    ASSERT_TRUE(l.Sidebar);
    EXPECT_EQ(l.Sidebar->Template.TextSize, 17);
    EXPECT_EQ(l.Sidebar->Width, 32);
    EXPECT_TRUE(l.Sidebar->Line);
    EXPECT_EQ(l.Sidebar->Text, "Έδαφος");
    ASSERT_EQ(l.Rows.size(), 2u);
    const THintLayoutRow& r = *l.Rows[0];
    EXPECT_TRUE(r.Line);
    const THintLayoutColumn& a = *r.Columns[0];
    EXPECT_EQ(a.GroupId, 1);
    EXPECT_EQ(a.Template.TextSize, 13);
    EXPECT_TRUE(a.Line);
    EXPECT_EQ(a.Width, 64);  // given, not measured
    const THintLayoutColumn& b = *r.Columns[1];
    EXPECT_EQ(b.GroupId, 2);
    EXPECT_TRUE(b.Line);  // from the layout's line, not the row's
    EXPECT_TRUE(b.Template.TextStyles.Contains(polyra::vcfsItalics));
    EXPECT_EQ(b.Text, "12.50");
    const THintLayoutRow& s = *l.Rows[1];
    EXPECT_EQ(s.Height, 30);
    EXPECT_EQ(s.Columns[0]->CustomDraw, 1);
    EXPECT_FALSE(s.Columns[0]->CustomDrawTexture);
    EXPECT_EQ(s.Columns[1]->CustomDraw, 2);
    EXPECT_TRUE(s.Columns[1]->CustomDrawTexture);
    EXPECT_EQ(s.Columns[1]->Height, 30);
    EXPECT_EQ(s.Y, r.Height + 1);  // below the first row and its line
}

TEST_F(HintMarkup, AttributesApplyInTheOrderWritten)
{
    // T replaces every style value: what comes before it is lost.
    const THintLayout& l = Parse("{|[C3S20T2Ax2|<|a>][T2C3Ay0Ax1|<Ay2Ax0Pl1Pr2Po5Co4Tb Ts1Tx3Ty1|b>]}");
    const THintLayoutTemplate& first = l.Rows[0]->Template;
    EXPECT_EQ(first.FgColor, 2);
    EXPECT_EQ(first.TextSize, 12);
    EXPECT_EQ(first.TextAlignment, polyra::vcalBottomRight);  // horizontal 2, vertical kept
    const THintLayoutTemplate& second = l.Rows[1]->Template;
    EXPECT_EQ(second.FgColor, 3);
    EXPECT_EQ(second.TextAlignment, polyra::vcalBottomMiddle);  // Ay0 is the bottom row
    const THintLayoutTemplate& cell = l.Rows[1]->Columns[0]->Template;
    EXPECT_EQ(cell.TextAlignment, polyra::vcalTopLeft);  // Ay2 the top row
    EXPECT_EQ(cell.BgColor[0], 1);
    EXPECT_EQ(cell.BgColor[1], 2);
    EXPECT_EQ(cell.BgOpacity, 5);
    EXPECT_EQ(cell.FgOpacity, 4);
    EXPECT_TRUE(cell.TextStyles.Contains(polyra::vcfsBold));
    EXPECT_TRUE(cell.TextSmoothing);
    EXPECT_EQ(cell.TextSlackX, 3);
    EXPECT_EQ(l.Rows[1]->Columns[0]->Width, 7 + 6);  // measured with the size and slacks given before the text
    EXPECT_EQ(l.Template.TextSize, 10);  // rows do not reach back into the layout
}

TEST_F(HintMarkup, TextsTakeEscapedCharactersLiterally)
{
    const THintLayout& l = Parse("{|[<|a/>b//c/) d)>](|x>y/)z)}");
    EXPECT_EQ(l.Rows[0]->Columns[0]->Text, "a>b/c) d)");
    EXPECT_EQ(l.Sidebar->Text, "x>y)z");
}

TEST_F(HintMarkup, NamesInBuiltHintsCannotBreakOrInjectMarkup)
{
    // Names were put into hints as they were: ">" ended the cell and the
    // rest read as markup.
    for (const std::string name : {"A>B", "ramp (left)", "a/b", "x>][<C3|evil", "//>)", ""}) {
        const THintLayout& l = Parse(HintSingleText(name));
        ASSERT_EQ(l.Rows.size(), 1u) << name;
        ASSERT_EQ(l.Rows[0]->Columns.size(), 1u) << name;
        EXPECT_EQ(l.Rows[0]->Columns[0]->Text, name);
    }
    EXPECT_EQ(HintEscapeText("a/b>c)d"), "a//b/>c/)d");
}

TEST_F(HintMarkup, ErrorsNameTheirPositionAndShowTheTextAroundIt)
{
    struct TCase {
        std::string Text, Message;
    };
    const TCase cases[] = {
        {"{}", "[Error] (2): Unexpected token\r\r{_}"},
        {"{|}", "[Error] (4): No rows have been defined\r\r{|}_"},
        {"{|[|]}", "[Error] (6): No columns have been defined\r\r{|[|]_}"},
        {"{|[]}", "[Error] (4): Unexpected token\r\r{|[_]}"},
        {"{|[<|a>]} ", "[Error] (10): Extraneous characters\r\r{|[<|a>]}_ "},
        {"[|]", "[Error] (2): Syntax error\r\r[_|]"},
        // A value's error stands at its keyword, spaces before it included.
        {"{|[<G0|a>]}", "[Error] (5): Parameter out of range (1..256)\r\r{|[<_G0|a>]}"},
        {"{|[<  G257|a>]}", "[Error] (5): Parameter out of range (1..256)\r\r{|[<_  G257|a>]}"},
        {"{Ao11|[<|a>]}", "[Error] (2): Parameter out of range (0..10)\r\r{_Ao11|[<|a>]}"},
        {"{Xy|[<|a>]}", "[Error] (2): Unknown keyword 'Xy'\r\r{_Xy|[<|a>]}"},
        {"{H3|[<|a>]}", "[Error] (2): Unexpected token\r\r{_H3|[<|a>]}"},
        {"{Bc4|[<|a>]}", "[Error] (2): Parameter out of range (0..3)\r\r{_Bc4|[<|a>]}"},
        {"{T8|[<|a>]}", "[Error] (2): Parameter out of range (0..7)\r\r{_T8|[<|a>]}"},
        {"{S 4|[<|a>]}", "[Error] (2): Parameter not a valid integer\r\r{_S 4|[<|a>]}"},
        {"{S2147483648|[<|a>]}", "[Error] (2): Parameter not a valid integer\r\r{_S2147483648|[<|a>]}"},
        {"{a|[<|a>]}", "[Error] (2): Keyword must start with an upper case letter\r\r{_a|[<|a>]}"},
        {"{|[<|abc", "[Error] (6): Unterminated string\r\r{|[<|_abc"},
        {"{|[<|a/b>]}", "[Error] (7): Unrecognised escape character\r\r{|[<|a_/b>]}"},
        {"{|[<G1>]}", "[Error] (8): '/' or ':' expected\r\r{|[<G1>_]}"},
        {"{|[<:1]}", "[Error] (8): Syntax error\r\r{|[<:1]_}"},
        {"{|[<|a>(|b)]}", "[Error] (8): Unexpected token\r\r{|[<|a>_(|b)]}"},
        {"{|[<G1|a><Wx9|b>]}", "[Error] (19): Column cannot belong in a group\r\r{|[<G1|a><Wx9|b>]}_"},
        {"{|[<:5><|x><:5>]}", "[Error]: Could not merge all columns with an id of 5"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Error(c.Text), c.Message) << c.Text;
}

TEST_F(HintMarkup, LongTextsShowSixteenCharactersEitherSideOfTheError)
{
    // 100 characters, the error at 40: "...", the text's characters 24 to
    // 39, "_", its characters 40 to 55, "...".
    std::string text = "{|[<|";
    while (text.size() < 39)
        text += char('a' + text.size() % 26);
    text += "/q";
    while (text.size() < 100)
        text += char('A' + text.size() % 26);
    ASSERT_EQ(text.size(), 100u);
    const std::string m = Error(text);
    const std::string excerpt = "..." + text.substr(23, 16) + "_" + text.substr(39, 16) + "...";
    EXPECT_EQ(m, "[Error] (40): Unrecognised escape character\r\r" + excerpt);
    // Near the start nothing is cut in front; near the end nothing behind.
    EXPECT_THAT(Error("{|[<|a/qbcdefghijklmnopqrstuvwxyz0123456789>]}"),
                ::testing::EndsWith("\r\r{|[<|a_/qbcdefghijklmno..."));
    EXPECT_THAT(Error("{|[<|abcdefghijklmnopqrstuvwxyz0123456789>]}x"),
                ::testing::EndsWith("\r\r...xyz0123456789>]}_x"));
}

TEST_F(HintMarkup, PositionsCountCharactersNotBytes)
{
    EXPECT_THAT(Error("{|[<|Έδαφος>]}!"), StartsWith("[Error] (15): Extraneous characters\r\r{|[<|Έδαφος>]}_!"));
}

TEST_F(HintMarkup, FinalizeEqualisesGroupsPlacesCellsAndSizesTheBox)
{
    // Group 1 spans both rows; "Wx" fixes where the last cell of the second
    // row starts; the first row's last cell takes up the difference; the
    // sidebar shifts every cell. Text cells are 6 px a character plus 16.
    THintLayout& l = Parse("{L|(W20|s)[<G1|ab><|c>][<G1|abcd><|e><Wx90|d>]}");
    l.Finalize();
    const auto& r0 = l.Rows[0]->Columns;
    const auto& r1 = l.Rows[1]->Columns;
    const int32_t shift = 21;  // the sidebar and its line
    EXPECT_EQ(r0[0]->Width, 40);  // "abcd"'s width
    EXPECT_EQ(r1[1]->Width, 90 - 41 - 1);  // stretched to the fixed start, less its line
    EXPECT_EQ(r1[2]->X, 90 + shift);
    EXPECT_EQ(r0[1]->X, 41 + shift);
    EXPECT_EQ(r0[1]->Width, 22 + 49);  // up to the wider row's end
    EXPECT_FALSE(r0[1]->Line);         // the last cell of a row has none
    EXPECT_TRUE(l.Rows[0]->Line);
    EXPECT_FALSE(l.Rows[1]->Line);     // nor the last row
    EXPECT_EQ(l.Width, 112 + 4 + shift);
    EXPECT_EQ(l.Height, 14 + 1 + 14 + 4);
    EXPECT_EQ(l.Rows[1]->Y, 15);
    EXPECT_EQ(l.Sidebar->Height, l.Height);
    EXPECT_EQ(l.Sidebar->RectFull.X2, 20);
    // Backgrounds reach the border slack at the box's edges.
    EXPECT_EQ(r0[0]->RectCanvas.X1, shift + 2);
    EXPECT_EQ(r0[0]->RectBackground.X1, shift);
    EXPECT_EQ(r0[0]->RectBackground.Y1, 0);
    EXPECT_EQ(r0[0]->RectFull.X2, r0[0]->RectCanvas.X2 + 1);
    EXPECT_EQ(r0[0]->RectFull.Y2, r0[0]->RectCanvas.Y2 + 1);
    EXPECT_EQ(r1[2]->RectBackground.Y2, l.Height - 1);
    EXPECT_EQ(r1[2]->RectBackground.X2, l.Width - 1);
    EXPECT_EQ(l.HintGroups[1].size(), 2u);
}

TEST_F(HintMarkup, TouchingCustomCellsOfOneIdJoinIntoOneArea)
{
    THintLayout& l = Parse("{|[<W10:7><W10:7><|x>][<W20:7><|y>]}");
    l.Finalize();
    ASSERT_EQ(l.CustomDrawn.size(), 1u);
    const THintLayoutColumn& c = *l.CustomDrawn[0];
    EXPECT_EQ(c.Width, 20);
    EXPECT_EQ(c.RectFull.Y2, l.Height - 1);  // down through the second row
    EXPECT_EQ(c.Parent, l.Rows[1].get());

    struct TCase {
        std::string Text;
        size_t Areas;  // 0: the merge error
    };
    const TCase cases[] = {
        {"{|[<W5:1><W5:1>][<W5:1><W5:1>]}", 1},                // a block, row by row
        {"{|[H9|<W5:1>][H9|<W5:1>][H9|<W5:1>]}", 1},           // a column
        {"{|[<W5:1><W5:2>][<W5:2><W5:1>]}", 0},                // a checkerboard
        {"{|[<W5:1><W5:2><W5:3>][<W5:1><W5:2><W5:3>]}", 3},    // three columns
        {"{|[<W5:1><W5T2:1>]}", 0},                            // another look does not join
        {"{|[<W5:1><W5:1><|x>][<W5:1><W9|y><W5:1>]}", 0},      // an L cannot be one area
        {"{|[<W5:4><|x>][<W5:4><|y>][<W5:4><|z>]}", 1},
    };
    for (const TCase& k : cases) {
        const std::string error = Error(k.Text);
        if (k.Areas == 0)
            EXPECT_THAT(error, StartsWith("[Error]: Could not merge")) << k.Text;
        else {
            ASSERT_EQ(error, "no error") << k.Text;
            EXPECT_EQ(Layout->CustomDrawn.size(), k.Areas) << k.Text;
        }
    }
}

TEST_F(HintMarkup, ThousandsOfCustomCellsJoinWithoutTryingEveryPair)
{
    // Every join used to start the scan of all pairs again.
    std::string text = "{|";
    for (int r = 0; r < 60; ++r) {
        text += "[";
        for (int c = 0; c < 60; ++c)
            text += "<W4:9>";
        text += "]";
    }
    text += "}";
    ASSERT_EQ(Error(text), "no error");
    ASSERT_EQ(Layout->CustomDrawn.size(), 1u);
    EXPECT_EQ(Layout->CustomDrawn[0]->Width, 240);
    EXPECT_EQ(Layout->CustomDrawn[0]->RectFull.Y2, Layout->Height - 1);
}

TEST_F(HintMarkup, AnyTextEndsInALayoutOrAPositionedError)
{
    // Valid hints with characters of the markup inserted, replaced and
    // dropped at random.
    const std::vector<std::string> bases = {
        "{Bc0LSt3|(T7W32L|Έδαφος)[L|<G1T3LW64|Y><G2T6|12.5>][<G1|X><G2|3>]}",
        "{|[H20|<W10~7><W10~7><|x>][<W20~7><Wx20|y/>z>]}",
        "{Ac1Ao5As4At2Bo3Bs1Bt0Lc2Lo4|[Pl1Pr2Po3C1Co2S12Tx1Ty0TbTiTs1|<Ax1Ay2|a>]}",
    };
    const std::vector<std::string> alphabet = {"<", ">", "/", "{", "}", "[", "]", "|", ":", "~", "(",
                                               ")", " ", "L", "G", "T", "W", "x", "1", "0", "9", "Έ"};
    std::mt19937 random(106);
    int parsed = 0;
    for (int trial = 0; trial < 8000; ++trial) {
        std::u16string text = Utf8ToUtf16(bases[size_t(trial) % bases.size()]);
        for (int m = trial % 4; m > 0; --m) {
            const size_t at = random() % (text.size() + 1);
            const std::u16string piece = Utf8ToUtf16(alphabet[random() % alphabet.size()]);
            switch (random() % 3) {
            case 0: text.insert(at, piece); break;
            case 1: if (at < text.size()) text.replace(at, 1, piece); break;
            default: if (at < text.size()) text.erase(at, 1); break;
            }
        }
        try {
            Parse(Utf16ToUtf8(text)).Finalize();
            ++parsed;
        } catch (const EHmlError& e) {
            ASSERT_THAT(e.what(), StartsWith("[Error]")) << Utf16ToUtf8(text);
        }
    }
    EXPECT_GE(parsed, 2000);  // at least every unchanged hint
    for (const std::string& base : bases)
        EXPECT_EQ(Error(base), "no error") << base;
}

}  // namespace
}  // namespace vialtro

#include "core/translate.h"
#include "test_folders.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vialtro;
using vialtro::testing::PortableInstallation;

namespace {

TGroupEntry Entry(std::string el, std::string en, std::vector<std::string> formKeys = {})
{
    TGroupEntry e;
    e.Texts[0] = std::move(el);
    e.Texts[1] = std::move(en);
    e.FormKeys = std::move(formKeys);
    return e;
}

struct TranslationTable : ::testing::Test {
    PortableInstallation Installation;
    void Load(std::vector<TGroupEntry> entries, const char* language = "EN")
    {
        SetTranslations(std::move(entries), {true, true, false, false});
        SetTranslationLanguages("EL", language);
    }
    ~TranslationTable() override { FreeTranslations(); }
    bool Logged(const std::string& line) const
    {
        auto lines = Installation.LogLines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

}  // namespace

TEST(FinishText, RemovesOnlyTheLastTagAndTurnsHash13IntoCarriageReturn)
{
    struct Case {
        const char* In;
        const char* Out;
    };
    const Case cases[] = {
        {"x#13y", "x\ry"},      {"#tag#", ""},         {"a#b#c#", "a#b"},   {"abc#", "abc#"},
        {"#", "#"},             {"", ""},              {"Κ#PI#", "Κ"},      {"a#13#13b", "a\r\rb"},
        {"x#13y#t#", "x\ry"},   {"100%", "100%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FinishText(c.In), c.Out) << c.In;
}

TEST_F(TranslationTable, BeforeLoadingTextComesBackAsItIsAndIsLoggedOnceNotAtEveryCall)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TranslateText("x#13y#t#"), "x#13y#t#");
    EXPECT_TRUE(Logged("I18N not initialized for x#13y#t#"));
    const auto lines = Installation.LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "I18N not initialized for x#13y#t#"), 1);
    // The formatted lookup still finishes its text.
    EXPECT_EQ(TranslateTextFmt("x#13y#t#"), "x\ry");
    EXPECT_EQ(TranslateTextFmt("%d μέρες#t#", {3}), "3 μέρες");
}

TEST_F(TranslationTable, LooksUpTheCurrentLanguageAndFinishesTheResult)
{
    Load({Entry("Σφάλμα", "Error"), Entry("Κ#PI#", "P#PI#"), Entry("Κενό", ""), Entry("Διπλό", "First"),
          Entry("Διπλό", "Second"), Entry("", "Empty key"), Entry("Γραμμή#13δύο", "Line#13two")});
    EXPECT_EQ(TranslateText("Σφάλμα"), "Error");
    EXPECT_EQ(TranslateText("Κ#PI#"), "P");
    EXPECT_EQ(TranslateText("Κενό"), "");          // an empty translation is taken as it is
    EXPECT_EQ(TranslateText("Διπλό"), "Second");   // the later entry answers
    EXPECT_EQ(TranslateText(""), "Empty key");     // the empty text is a key like any other
    EXPECT_EQ(TranslateText("Γραμμή#13δύο"), "Line\rtwo");
    EXPECT_EQ(TranslateText("ΑΤ#Station Name#"), "ΑΤ");  // no entry: the text itself, finished
    EXPECT_EQ(TranslateText("σφάλμα"), "σφάλμα");         // keys compare with case
    EXPECT_EQ(TranslateTextTo("Σφάλμα", GreekLanguageIndex), "Σφάλμα");
    EXPECT_TRUE(TranslationLanguagePresent(EnglishLanguageIndex));
    EXPECT_FALSE(TranslationLanguagePresent(2));
}

TEST_F(TranslationTable, UnknownCurrentLanguageGivesGreek)
{
    Load({Entry("Σφάλμα", "Error")}, "XX");
    EXPECT_EQ(CurrentLanguageIndex(), GreekLanguageIndex);
    EXPECT_EQ(TranslateText("Σφάλμα"), "Σφάλμα");
    EXPECT_EQ(TranslateTextTo("Σφάλμα", EnglishLanguageIndex), "Error");
}

TEST_F(TranslationTable, FormatsAfterTheTagIsRemovedAndNeverWithoutArguments)
{
    Load({Entry("%d σημεία#pts#", "%d points#pts#"), Entry("100% έτοιμο", "100% done")});
    EXPECT_EQ(TranslateTextFmt("%d σημεία#pts#", {12}), "12 points");
    EXPECT_EQ(TranslateTextFmt("100% έτοιμο"), "100% done");
    EXPECT_EQ(TranslateText("100% έτοιμο"), "100% done");
}

// A translation is data: placeholders that do not fit the arguments must not
// reach the formatter, and the Greek text is shown instead.
TEST_F(TranslationTable, TranslationWithBadPlaceholdersFallsBackToGreek)
{
    Load({Entry("Ο δρόμος %s έχει %d κορυφές", "Road %d has %s vertices %s"),
          Entry("Κακό %d", "Bad %d %d"), Entry("Σημείο %s στη θέση %.2f", "Point %s"),
          Entry("Από %s έως %s", "%1:s to %0:s"), Entry("Τιμή %d", "Value")});
    EXPECT_EQ(TranslateTextFmt("Ο δρόμος %s έχει %d κορυφές", {"Α1", 7}), "Ο δρόμος Α1 έχει 7 κορυφές");
    EXPECT_TRUE(Logged("Translation does not fit its arguments: Ο δρόμος %s έχει %d κορυφές"));
    // A translation that leaves out a value the Greek text shows does not fit
    // either; one that only reorders them does.
    EXPECT_EQ(TranslateTextFmt("Σημείο %s στη θέση %.2f", {"Σ1", 12.5}), "Σημείο Σ1 στη θέση 12.50");
    EXPECT_EQ(TranslateTextFmt("Τιμή %d", {4}), "Τιμή 4");
    EXPECT_EQ(TranslateTextFmt("Από %s έως %s", {"Α", "Β"}), "Β to Α");
    // When the Greek text does not fit either, the text is shown unformatted.
    EXPECT_EQ(TranslateTextFmt("Κακό %d", {"x"}), "Bad %d %d");
}

TEST(FormKeyOfName, DropsOnlyAWholeNumberAfterTheLastUnderscore)
{
    EXPECT_EQ(FormKeyOfName("MainForm_1"), "MainForm");
    EXPECT_EQ(FormKeyOfName("A_1_2"), "A_1");
    EXPECT_EQ(FormKeyOfName("Road_Form"), "Road_Form");
    EXPECT_EQ(FormKeyOfName("Form_"), "Form_");
    EXPECT_EQ(FormKeyOfName("MainForm"), "MainForm");
    EXPECT_EQ(FormKeyOfName("Sec_12x"), "Sec_12x");
}

TEST_F(TranslationTable, FormPropertyFallsBackToTheParentKey)
{
    Load({Entry("Κύριο", "Main", {"MainForm.Caption"}), Entry("Κλείσιμο", "Close", {"CommonForm.BtnClose.Caption"}),
          Entry("Γραμμή 0", "Line 0", {"MainForm.List.Items.Strings.[0]"})});
    EXPECT_EQ(TranslateFormText("MainForm", "", ".Caption", "Κύριο"), "Main");
    EXPECT_EQ(TranslateFormText("PlanForm", "CommonForm", ".BtnClose.Caption", "Κλείσιμο"), "Close");
    EXPECT_EQ(TranslateFormText("PlanForm", "", ".BtnClose.Caption", "Κλείσιμο#x#"), "Κλείσιμο");
    EXPECT_EQ(TranslateFormText("MainForm", "", ".List.Items.Strings.[0]", "x"), "Line 0");
}

TEST(TranslationLanguages, CodesAndNamesCompareWithoutCase)
{
    EXPECT_EQ(LanguageIndexByCode("en"), 1);
    EXPECT_EQ(LanguageIndexByCode("HR"), 3);
    EXPECT_EQ(LanguageIndexByName("croatian (beta)"), 3);
    EXPECT_FALSE(LanguageIndexByCode("DE").has_value());
    EXPECT_FALSE(LanguageIndexByCode("").has_value());
}

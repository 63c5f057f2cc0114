// The general popup menu built from path strings, the entry chosen from it,
// and the lines of the items under the pointer in the hint.
#include "editing_test_support.h"

#include <QMenu>
#include <QTimer>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

int32_t Tag(const QAction* a) { return a->property("vialtroTag").toInt(); }

}  // namespace

TEST_F(EditingWindow, PopupPathsMakeTheirSubMenusOnceAndTagTheirLeaves)
{
    Form->ClearPopup();
    Form->AddPopupItem("Μετασχηματισμοί\\Ευθυγράμμιση\\Μετακίνηση");
    Form->AddPopupItem("Μετασχηματισμοί\\Ευθυγράμμιση\\Μετακίνηση");
    ASSERT_EQ(Form->Generalpopup->actions().size(), 1);
    QMenu* first = Form->Generalpopup->actions()[0]->menu();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->actions().size(), 1);
    QMenu* second = first->actions()[0]->menu();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(second->actions().size(), 2);
    EXPECT_EQ(Tag(second->actions()[0]), 1);
    EXPECT_EQ(Tag(second->actions()[1]), 2);

    QAction* tagged = Form->AddPopupItem("40:Zoom Window");
    EXPECT_EQ(Tag(tagged), 40);
    EXPECT_EQ(Form->PopupCount, 3);
    QAction* separator = Form->AddPopupItem("-");
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_EQ(Form->PopupCount, 3);
    QAction* radio = Form->AddPopupItem("-Πλέγμα");
    EXPECT_EQ(radio->text(), "Πλέγμα");
    EXPECT_TRUE(radio->isCheckable());
    EXPECT_FALSE(radio->isChecked());
    QAction* ticked = Form->AddPopupItem("*Σημεία");
    EXPECT_TRUE(ticked->isChecked());
    // A path that ends in a backslash adds only its sub-menus.
    EXPECT_EQ(Form->AddPopupItem("Άλλα\\"), nullptr);
    EXPECT_EQ(Form->PopupCount, 5);
    EXPECT_THROW(Form->AddPopupItem("x1:Λάθος"), EVialtroError);
    Form->ClearPopup();
    EXPECT_TRUE(Form->Generalpopup->actions().isEmpty());
    EXPECT_EQ(Form->PopupCount, 0);
}

TEST_F(EditingWindow, ShowPopupAnswersTheChosenTagOrMinusOne)
{
    Form->ClearPopup();
    Form->AddPopupItem("250:Μετακίνηση");
    QAction* chosen = Form->AddPopupItem("7:Περιστροφή");
    QTimer::singleShot(0, [&] {
        chosen->trigger();
        Form->Generalpopup->close();
    });
    EXPECT_EQ(Form->ShowPopup(), 7);
    QTimer::singleShot(0, [&] { Form->Generalpopup->close(); });
    EXPECT_EQ(Form->ShowPopup(), -1);
    // An entry with its own handler leaves the result alone.
    bool ran = false;
    QAction* own = Form->AddPopupItem("9:Δική", [&] { ran = true; });
    QTimer::singleShot(0, [&] {
        own->trigger();
        Form->Generalpopup->close();
    });
    EXPECT_EQ(Form->ShowPopup(), -1);
    EXPECT_TRUE(ran);
}

TEST_F(EditingWindow, TheHintListsTwoItemsUnderThePointerAndCountsTheRest)
{
    const std::pair<int, std::string> cases[] = {
        {0, "Δώστε"},
        {2, "Δώστε\n α\n β"},
        {3, "Δώστε\n α\n β\n γ"},
        {5, "Δώστε\n α\n β\n +3 αντικείμενα"},
    };
    const std::vector<std::string> lines = {"α", "β", "γ", "δ", "ε"};
    for (const auto& [n, expected] : cases) {
        Grx().FloatTexts.assign(lines.begin(), lines.begin() + n);
        std::string hint = "Δώστε";
        Form->AddFloatObjectsToHint(hint);
        EXPECT_EQ(hint, expected) << n;
    }
}

#include "ui/message_form.h"

#include "core/folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace vialtro;

namespace {

std::vector<std::string> ButtonTexts(const TMessageForm& form)
{
    std::vector<const QPushButton*> buttons(form.Buttons.begin(), form.Buttons.end());
    std::sort(buttons.begin(), buttons.end(), [](auto a, auto b) { return a->x() < b->x(); });
    std::vector<std::string> texts;
    for (const QPushButton* b : buttons)
        texts.push_back(b->text().toStdString());
    return texts;
}

const TMsgButtons YesNo = MsgButtons({TMsgButton::Yes, TMsgButton::No});
const TMsgButtons YesNoCancel = MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel});

TEST(MessageForm, LayoutInDialogUnits)
{
    TMessageMetrics m;
    m.CharWidth = 8;
    m.CharHeight = 16;
    m.TextWidth = 300;
    m.TextHeight = 20;
    m.HasIcon = true;
    m.ButtonCount = 2;
    m.WidestCaption = 60;
    m.ScreenWidth = 1000;
    m.ScreenHeight = 800;
    const TMessageLayout l = LayoutMessageDialog(m);
    EXPECT_EQ(l.ButtonWidth, 100);   // 50 units of 8/4 pixels beat the caption
    EXPECT_EQ(l.ButtonHeight, 28);   // 14 units of 16/8
    EXPECT_EQ(l.ButtonSpacing, 8);
    EXPECT_EQ(l.ClientWidth, 300 + 20 + 32 + 2 * 16);  // text, spacing, icon, margins
    EXPECT_EQ(l.ClientHeight, 32 + 28 + 20 + 2 * 16);  // the icon is taller than the text
    EXPECT_EQ(l.TextLeft, 16 + 52);
    EXPECT_EQ(l.ButtonLeft, (l.ClientWidth - 208) / 2);
    EXPECT_EQ(l.ButtonTop, 16 + 32 + 20);
    EXPECT_EQ(l.Left, 500 - l.ClientWidth / 2);

    m.HasIcon = false;
    m.TextWidth = 10;  // one short word: the buttons set the width
    const TMessageLayout narrow = LayoutMessageDialog(m);
    EXPECT_EQ(narrow.ClientWidth, 208 + 32);
    EXPECT_EQ(narrow.TextLeft, 16);
    m.RightToLeft = true;
    EXPECT_EQ(LayoutMessageDialog(m).TextLeft, narrow.ClientWidth - 16 - 10);
}

TEST(MessageForm, YesNoEscapeAnswersNo)
{
    auto form = BuildMessageDialog("Να σωθεί το αρχείο;", TMsgKind::Confirmation, YesNo, -1);
    EXPECT_EQ(ButtonTexts(*form), (std::vector<std::string>{"Ναι", "Όχι"}));
    EXPECT_TRUE(form->findChild<QPushButton*>("Yes")->isDefault());
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->result(), mrNo);
    EXPECT_NE(form->findChild<QLabel*>("Image"), nullptr);
}

TEST(MessageForm, ButtonOrderAndCancel)
{
    auto form = BuildMessageDialog("x", TMsgKind::Warning, YesNoCancel, -1);
    EXPECT_EQ(ButtonTexts(*form), (std::vector<std::string>{"Ναι", "Όχι", "Άκυρο"}));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(form->result(), mrCancel);

    auto okCancel = BuildMessageDialog("x", TMsgKind::Warning, MsgButtons({TMsgButton::OK, TMsgButton::Cancel}), -1);
    EXPECT_TRUE(okCancel->findChild<QPushButton*>("OK")->isDefault());

    // Abort and Ignore: no default button, and Esc does nothing.
    auto none = BuildMessageDialog("x", TMsgKind::Error, MsgButtons({TMsgButton::Abort, TMsgButton::Ignore}), -1);
    EXPECT_FALSE(none->findChild<QPushButton*>("Abort")->isDefault());
    EXPECT_FALSE(none->findChild<QPushButton*>("Ignore")->isDefault());
    none->setResult(-5);
    QTest::keyClick(none.get(), Qt::Key_Escape);
    EXPECT_EQ(none->result(), -5);
    none->reject();  // closed from the title bar
    EXPECT_EQ(none->result(), mrCancel);
}

TEST(MessageForm, LongTextWrapsAtHalfTheScreenAndCustomHasNoIcon)
{
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "λέξη ";
    auto form = BuildMessageDialog(text, TMsgKind::Custom, MsgButtons({TMsgButton::OK}), -1);
    const int half = QGuiApplication::primaryScreen()->size().width() / 2;
    EXPECT_LE(form->Message->width(), half);
    EXPECT_GT(form->Message->height(), 3 * form->fontMetrics().height());
    EXPECT_EQ(form->findChild<QLabel*>("Image"), nullptr);
    EXPECT_EQ(form->Message->x(), form->Message->geometry().left());
    EXPECT_EQ(form->windowTitle().toStdString(), ProgramTitle);

    auto small = BuildMessageDialog("ok", TMsgKind::Information, YesNoCancel, -1);
    const auto* last = small->Buttons.back();
    EXPECT_LE(last->geometry().right(), small->width());
    EXPECT_GE(small->Buttons.front()->x(), 0);
}

// The print's question named 15 of 126 sections and hid the rest behind
// "...": a message's list holds every line, below its text, in a list at
// most ListRows rows high that scrolls; the dialog stays within the screen
// and Ctrl+C copies every line.
TEST(MessageForm, AListOfLinesShowsEveryLineInAListThatScrolls)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= 126; ++i)
        lines.push_back("Δ" + std::to_string(i) + ": 1:" + std::to_string(i <= 60 ? 500 : 1000));
    auto form = BuildMessageDialog("Διατομές: 126\n\nΝα εκτυπωθούν;", TMsgKind::Confirmation, YesNoCancel, -1, lines);
    ASSERT_NE(form->List, nullptr);
    ASSERT_EQ(form->List->count(), 126);
    for (int i = 0; i < 126; ++i)
        EXPECT_EQ(form->List->item(i)->text().toStdString(), lines[size_t(i)]);
    form->show();
    QApplication::processEvents();
    EXPECT_LE(form->List->height(), ListRows * form->List->sizeHintForRow(0) + 2 * form->List->frameWidth());
    EXPECT_GT(form->List->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(form->List->y(), form->Message->geometry().bottom());
    EXPECT_LT(form->List->geometry().bottom(), form->Buttons.front()->y());
    EXPECT_LE(form->height(), QGuiApplication::primaryScreen()->size().height());
    // The widest line shows whole.
    EXPECT_GE(form->List->viewport()->width(), form->fontMetrics().horizontalAdvance(QString::fromStdString(lines.back())));
    // The last line scrolled into sight.
    form->List->scrollToBottom();
    EXPECT_TRUE(form->List->viewport()->rect().intersects(form->List->visualItemRect(form->List->item(125))));
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find(lines.back()), std::string::npos);
    // Without a list there is none.
    EXPECT_EQ(BuildMessageDialog("x", TMsgKind::Warning, YesNoCancel, -1)->List, nullptr);
}

// A list of two lines, one wider than the list can be (half the screen),
// showed its first line only: the list's scroll bar along the bottom took
// the second row's height. The list is as much higher as the bar takes,
// and the wide line wraps nowhere but scrolls.
TEST(MessageForm, AListWiderThanItsBoxShowsEveryRowAboveItsScrollBar)
{
    const int half = QGuiApplication::primaryScreen()->size().width() / 2;
    std::string wide = "Η διατομή 0+200.00 της οδού Κεντρικός άξονας:";
    while (QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(wide)) < 2 * half)
        wide += " τα δεδομένα λείπουν από το αρχείο.";
    const std::vector<std::string> lines = {"Ένα μέρος του αρχείου.", wide};
    auto form = BuildMessageDialog("Το έργο άνοιξε χωρίς αυτά τα μέρη του αρχείου:", TMsgKind::Warning,
                                   MsgButtons({TMsgButton::OK}), -1, lines);
    ASSERT_NE(form->List, nullptr);
    form->show();
    QApplication::processEvents();
    EXPECT_TRUE(form->List->horizontalScrollBar()->isVisible());
    for (int i = 0; i < 2; ++i) {
        const QRect row = form->List->visualItemRect(form->List->item(i));
        EXPECT_GE(row.top(), 0) << "row " << i;
        EXPECT_LE(row.bottom(), form->List->viewport()->rect().bottom()) << "row " << i << " in sight";
    }
    EXPECT_LT(form->List->geometry().bottom(), form->Buttons.front()->y());
}

TEST(MessageForm, ALineBreakOfATranslatedTextBreaksTheMessagesLine)
{
    // "#13" of a translated text is a carriage return: a line of its own,
    // as a new line is.
    auto broken = BuildMessageDialog("Πρώτη γραμμή\rΔεύτερη γραμμή", TMsgKind::Warning, MsgButtons({TMsgButton::OK}), -1);
    auto oneLine = BuildMessageDialog("Πρώτη γραμμή", TMsgKind::Warning, MsgButtons({TMsgButton::OK}), -1);
    EXPECT_EQ(broken->Message->text().toStdString(), "Πρώτη γραμμή\nΔεύτερη γραμμή");
    EXPECT_GE(broken->Message->height(), 2 * oneLine->Message->height());
    auto windowsBreak = BuildMessageDialog("α\r\nβ", TMsgKind::Warning, MsgButtons({TMsgButton::OK}), -1);
    EXPECT_EQ(windowsBreak->Message->text().toStdString(), "α\nβ");
}

TEST(MessageForm, CtrlCCopiesTheDialog)
{
    auto form = BuildMessageDialog("Κείμενο", TMsgKind::Error, MsgButtons({TMsgButton::OK}), -1);
    form->setWindowTitle("Σφάλμα");
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
    const std::string divider(27, '-');
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              divider + "\r\nΣφάλμα\r\n" + divider + "\r\nΚείμενο\r\n" + divider + "\r\nΕντάξει   \r\n" + divider +
                  "\r\n");
}

TEST(MessageForm, ShownModallyWithTheKindsCaption)
{
    std::string caption;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        caption = modal->windowTitle().toStdString();
        modal->findChild<QPushButton*>("No")->click();
    });
    TMessageRequest request;
    request.Text = "Διαγραφή;";
    request.Kind = TMsgKind::Confirmation;
    request.Buttons = YesNo;
    EXPECT_EQ(ShowMessageDialog(request), mrNo);
    EXPECT_EQ(caption, "Επιβεβαίωση");
}

}  // namespace

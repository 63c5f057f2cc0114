// The command replay: menu items remember their commands before running,
// the repeat entry runs the last one without replacing it, popup commands
// replay through the work window against an item of the same class, and a
// remembered item that is gone is never touched.
#include "editing_test_support.h"

#include "core/translate.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/menu_tools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QMenuBar>
#include <QToolButton>

#include <cmath>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

class CommandReplay : public EditingWindow {
protected:
    // The edit pop-up filled for the selection, and its entry of this tag.
    QAction* EditPopupAction(int Tag)
    {
        Form->FillEditPopup();
        for (QAction* a : Form->Generalpopup->findChildren<QAction*>())
            if (a->property("vialtroTag").toInt() == Tag)
                return a;
        return nullptr;
    }
    void SetUp() override
    {
        EditingWindow::SetUp();
        InstallCommandReplay();
        Main = std::make_unique<QWidget>();
        Replay = new TCommandReplay(Main.get());
        Bar = new QMenuBar(Main.get());
        Form->ParentForm = Main.get();
        Replay->ClientForm = [this] { return Form.get(); };
    }
    void TearDown() override
    {
        MenuItemClickHook() = nullptr;
        Form->ParentForm = nullptr;
        Main.reset();
        EditingWindow::TearDown();
    }
    std::unique_ptr<QWidget> Main;
    TCommandReplay* Replay = nullptr;
    QMenuBar* Bar = nullptr;
};

}  // namespace

TEST_F(CommandReplay, MenuCommandsAreRememberedByTheirShownNames)
{
    int runs = 0;
    TMenuItem* file = InsertMenuItem(Bar, -1, 0, "&Σχέδιο", nullptr, "", 0);
    TMenuItem* line = InsertMenuItem(file, -1, 0, "@BΝέα &γραμμή", [&] { ++runs; }, "", 0);
    line->trigger();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Replay->LastCommand.Caption, "Σχέδιο ⮞ Νέα γραμμή");
    EXPECT_TRUE(Replay->mi_ReplayLastCommand->isEnabled());
    const std::string repeat = TranslateText("Επανάληψη#Redo#");
    EXPECT_EQ(Replay->mi_ReplayLastCommand->text().toStdString(), repeat + ": Σχέδιο ⮞ Νέα γραμμή");
    const int width = static_cast<int>(std::nearbyint(Main->logicalDpiX() / 96.0 * 60)) +
                      Replay->b_ReplayButton->fontMetrics().horizontalAdvance(Replay->b_ReplayButton->text());
    EXPECT_EQ(Replay->b_ReplayButton->width(), width);

    // The repeat entry runs the command and leaves it remembered.
    TMenuItem* other = InsertMenuItem(Bar, -1, 0, "Άλλη", [] {}, "", 0);
    (void)other;
    Replay->mi_ReplayLastCommand->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(Replay->LastCommand.Caption, "Σχέδιο ⮞ Νέα γραμμή");
    // An item named like the repeat entry is never remembered.
    TMenuItem* entry = InsertMenuItem(Bar, -1, 0, "Επανάληψη", [] {}, "", 0);
    entry->setObjectName("mi_ReplayLastCommand");
    entry->trigger();
    EXPECT_EQ(Replay->LastCommand.Caption, "Σχέδιο ⮞ Νέα γραμμή");
    Replay->ClearLastCommand();
    EXPECT_FALSE(Replay->mi_ReplayLastCommand->isEnabled());
    EXPECT_EQ(Replay->mi_ReplayLastCommand->text().toStdString(), repeat + ": -");
}

TEST_F(CommandReplay, AToolButtonWithoutCommandIsNotRemembered)
{
    QToolButton button(Main.get());
    button.setToolTip("Μέτρηση");
    TCommandReplay::ToolButtonClick(button, nullptr);
    EXPECT_FALSE(Replay->LastCommand.Event);
    int runs = 0;
    TCommandReplay::ToolButtonClick(button, [&] { ++runs; });
    EXPECT_EQ(Replay->LastCommand.Caption, "Μέτρηση");
    Replay->mi_ReplayLastCommandClick();
    EXPECT_EQ(runs, 2);
}

TEST_F(CommandReplay, PopupCommandsReplayOnAnItemOfTheSameClassOnly)
{
    TScriptedItem& item = AddScripted(0, 0);
    item.SelectItem();
    QAction* mirror = EditPopupAction(5);
    ASSERT_NE(mirror, nullptr);
    mirror->trigger();
    ASSERT_TRUE(Replay->LastCommand.Event);
    EXPECT_EQ(Replay->LastCommand.SelectedItem, &item);

    // The same class current: the command applies to it.
    Form->SetMouseFunc(0);
    Replay->mi_ReplayLastCommandClick();
    EXPECT_EQ(Form->MouseFunc(), 111);

    // A line current: refused with the message.
    Form->SetMouseFunc(0);
    Grx().ClearSelected();
    TDrawingLine& line = *Drawing().GetDefaultLayer()->NewLine();
    line.AddPoint(-1, 0, 0, 0, false);
    line.AddPoint(-1, 1, 1, 0, false);
    line.SelectItem();
    Replay->mi_ReplayLastCommandClick();
    EXPECT_EQ(Form->MouseFunc(), 0);
    ASSERT_EQ(Form->Messages.size(), 1u);
    EXPECT_EQ(Form->Messages[0], "Επανάληψη εντολής: Πρέπει να επιλέξετε αντικείμενο ίδιου τύπου.");

    // Nothing current: the remembered item is selected again...
    Grx().ClearSelected();
    Replay->mi_ReplayLastCommandClick();
    EXPECT_EQ(Grx().CurrentItem(), &item);
    EXPECT_EQ(Form->MouseFunc(), 111);
    // ...unless it is gone: then it is not touched.
    Form->SetMouseFunc(0);
    Grx().ClearSelected();
    Drawing().GetDefaultLayer()->RemoveItem(&item);
    Replay->mi_ReplayLastCommandClick();
    EXPECT_EQ(Form->MouseFunc(), 0);
    EXPECT_EQ(Form->Messages.size(), 2u);
}

// The popup is built anew each time it opens, and its entries of the last
// time go: a popup command remembered before is replayed all the same (the
// repeat entry stayed enabled and did nothing once the popup had opened
// again, even when it was closed without a choice).
TEST_F(CommandReplay, APopupCommandIsReplayedAfterThePopupWasBuiltAgain)
{
    TScriptedItem& item = AddScripted(0, 0);
    item.SelectItem();
    QPointer<QAction> mirror = EditPopupAction(5);
    ASSERT_NE(mirror, nullptr);
    mirror->trigger();
    ASSERT_TRUE(Replay->LastCommand.Event);
    Form->FillEditPopup();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(mirror.isNull()) << "the entry went with the popup built again";
    Form->SetMouseFunc(0);
    EXPECT_TRUE(Replay->mi_ReplayLastCommand->isEnabled());
    Replay->mi_ReplayLastCommandClick();
    EXPECT_EQ(Form->MouseFunc(), 111);
}

// A deletion forgets a popup command remembered on the item it deletes (a
// new item at the same address would take the command); a menu command
// stays, and so does a popup command remembered on another item.
TEST_F(CommandReplay, APopupCommandOnTheDeletedItemIsForgotten)
{
    TScriptedItem& item = AddScripted(0, 0);
    TScriptedItem& other = AddScripted(5, 5);
    item.SelectItem();
    QAction* mirror = EditPopupAction(5);
    ASSERT_NE(mirror, nullptr);
    mirror->trigger();
    ASSERT_TRUE(Replay->LastCommand.Event);
    Replay->ForgetCommandOn(&other);
    EXPECT_TRUE(Replay->LastCommand.Event);
    Replay->ForgetCommandOn(&item);
    EXPECT_FALSE(Replay->LastCommand.Event);
    EXPECT_FALSE(Replay->mi_ReplayLastCommand->isEnabled());

    TMenuItem* entry = InsertMenuItem(Bar, -1, 0, "Εντολή", [] {}, "", 0);
    entry->trigger();
    ASSERT_EQ(Replay->LastCommand.SelectedItem, &item);
    Replay->ForgetCommandOn(&item);
    EXPECT_TRUE(Replay->LastCommand.Event);
}

// The repeat button showed the sub-menu sign of a caption as a box where
// no font of the system has it.
TEST_F(CommandReplay, TheSubMenuSignIsShownWithAGlyphTheFontHas)
{
    QFont plain("DejaVu Sans");
    plain.setStyleStrategy(QFont::NoFontMerging);
    ASSERT_FALSE(QFontMetrics(plain).inFontUcs4(0x2B9E));
    EXPECT_EQ(ShownReplayCaption(QString::fromUtf8("Σχέδιο ⮞ Νέα γραμμή"), plain), QString::fromUtf8("Σχέδιο ► Νέα γραμμή"));
    EXPECT_EQ(ShownReplayCaption(QString::fromUtf8("Νέα γραμμή"), plain), QString::fromUtf8("Νέα γραμμή"));
    // A font that draws it, through the system's fallback fonts, keeps it.
    QFont merged("DejaVu Sans");
    if (QFontMetrics(merged).inFontUcs4(0x2B9E)) {
        EXPECT_EQ(ShownReplayCaption(QString::fromUtf8("Σχέδιο ⮞ Νέα γραμμή"), merged),
                  QString::fromUtf8("Σχέδιο ⮞ Νέα γραμμή"));
    }
}

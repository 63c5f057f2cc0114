#pragma once
// The command replay of a main window: every menu item and tool button of
// the main window and its work windows remembers its command before it
// runs; the repeat entry, the repeat button and the Enter key of a work
// window with no mouse function run it again. A command from a work
// window's popup is replayed through that window against an item of the
// class it was first applied to. The item remembered may be freed since
// (deleted, undone): it is found again in the view's items, never touched
// through the stored pointer.
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>

class QAction;
class QFont;
class QString;
class QToolBar;
class QToolButton;
class QWidget;

namespace vialtro {

class TCommonForm;
class TGrxItem;
class TMenuItem;

struct TLastCommand {
    std::function<void()> Event;
    std::string Caption;
    QPointer<QObject> Control;
    // The current item of the current work window's view at the time, as
    // an address to look for (never dereferenced) and its class.
    const TGrxItem* SelectedItem = nullptr;
    std::type_index SelectedClass = typeid(void);
    int32_t SelectedItemPoint = -1;
    // The command works on that item (a work window's popup command, which
    // is replayed against it).
    bool OnSelectedItem = false;
    // A popup command's tag, kept apart from its entry: the popup is built
    // anew each time it opens, and the entry goes with the next one.
    int32_t PopupTag = 0;
};

class TCommandReplay : public QObject {
    Q_OBJECT
public:
    // A child of the main window, which findChild finds.
    explicit TCommandReplay(QWidget* MainWindow);
    TLastCommand LastCommand;
    // "Επανάληψη τελευταίας εντολής" and "Επανάληψη εντολής (Enter)".
    QAction* mi_ReplayLastCommand;
    QToolButton* b_ReplayButton;
    // The current work window.
    std::function<TCommonForm*()> ClientForm;

    // The command store: the item's or button's command, its caption.
    void RememberCommand(std::function<void()> Event, const std::string& Caption, QObject* Component, bool InPopup);
    void ClearLastCommand();
    // Forgets the command when it works on the item (deleted or about to be).
    void ForgetCommandOn(const TGrxItem* Item);
    // Forgets the command when its entry or button belongs to the window
    // (a work window about to go), whose objects its command may reach.
    void ForgetCommandsOf(const QObject& Window);
    // The repeat entry's command.
    void mi_ReplayLastCommandClick();
    // The replay object of the window that owns the component (through a
    // work window's ParentForm); inPopup when a popup menu was passed.
    static TCommandReplay* FindOwnerMainForm(QObject* Component, bool& InPopup);
    // The menu item's click: remembered unless it has sub-items or is the
    // repeat entry ("@B" and the accelerator dropped, a sub-menu's item as
    // "parent ⮞ name").
    static void MenuItemClick(TMenuItem& Item);
    // The tool button's click: remembered by its hint when it has a command.
    static void ToolButtonClick(QToolButton& Button, std::function<void()> Command);

private:
    void UpdateControls();
};

// A remembered caption as the repeat entry and button show it: the
// sub-menu sign " ⮞ " becomes "►" (or ">") where no font of the system
// draws it, in place of a missing-glyph box.
QString ShownReplayCaption(const QString& caption, const QFont& font);

// Installs the menu-item hook of the command replay (at start-up).
void InstallCommandReplay();

// Runs the command when the tool bar's entry is triggered, through the
// entry's button (ToolButtonClick), so that the main window's replay
// remembers it by the button's hint first.
void ConnectToolButtonCommand(QToolBar& Bar, QAction& Action, std::function<void()> Command);

}  // namespace vialtro

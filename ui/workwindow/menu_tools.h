#pragma once
// Helpers that insert, append and delete menu items, copy them and merge two
// menus by group index. A menu is a QMenuBar or a QMenu; an item is a
// QAction (with a QMenu of sub-items when it has any). The group index and
// the tag are properties of the action.
#include <QAction>
#include <QIcon>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QObject;
class QWidget;

namespace vialtro {

// The program's own menu item.
class TMenuItem : public QAction {
    Q_OBJECT
public:
    using QAction::QAction;
};

// Runs before the command of every menu item made by InsertMenuItem (and of
// the popup entries of the work windows): the command replay remembers it.
std::function<void(TMenuItem&)>& MenuItemClickHook();

uint8_t GroupIndex(const QAction& Item);
void SetGroupIndex(QAction& Item, uint8_t Index);
int32_t MenuTag(const QAction& Item);
void SetMenuTag(QAction& Item, int32_t Tag);

// The items of a menu, menu bar or item (an item's sub-items).
std::vector<QAction*> MenuItems(QObject* Owner);

using TMenuClick = std::function<void()>;
// Item's triggering runs OnClick as a command of its window, named by the
// item's caption and object name (see core/command_guard.h).
void ConnectMenuCommand(QAction& Item, TMenuClick OnClick);

// Owner: a QMenuBar, a QMenu or an item; anything else raises
// "InsertMenuItem: Invalid menu item owner". Index -1 appends.
TMenuItem* InsertMenuItem(QObject* Owner, int32_t Index, int32_t Tag, const QString& Caption, TMenuClick OnClick,
                          const QString& ShortCut, uint8_t GroupIndex);
TMenuItem* InsertPopupMenuItem(QMenu* Popup, int32_t Index, const QString& Caption, TMenuClick OnClick,
                               const QString& ShortCut, uint8_t GroupIndex);
TMenuItem* InsertMenuSeparator(QObject* Owner, int32_t Index, uint8_t GroupIndex);
TMenuItem* AddMenuItem(QObject* Owner, int32_t Tag, const QString& Caption, TMenuClick OnClick, const QString& ShortCut,
                       uint8_t GroupIndex);
TMenuItem* AddPopupMenuItem(QMenu* Popup, const QString& Caption, TMenuClick OnClick, const QString& ShortCut,
                            uint8_t GroupIndex);
TMenuItem* AddMenuSeparator(QObject* Owner, uint8_t GroupIndex);
// Deletes the direct sub-items of the group; the count that remains.
int32_t DeleteMenuGroup(QObject* Item, uint8_t GroupIndex);

// Copies the item's settings (and, when Deep, copies of its sub-items) into Target.
void CopyMenuItem(QAction* Target, const QAction* Source, bool Deep);
// Appends deep copies of Source's sub-items from First on.
void CopyMenuItemsFrom(QObject* Target, QObject* Source, int32_t First);

// Copying merges: Target gets copies of A's and B's items merged by group index.
void MergeMenuItemsInto(QAction* Target, QAction* A, QAction* B);
void CopyMainMenuItemsFrom(QMenuBar* Target, QMenuBar* Source, int32_t First);
void MergeMainMenus(QMenuBar* Target, QMenuBar* A, QMenuBar* B);
// The same merge for a menu bar that is shown while both sources live on:
// Target holds A's and B's items themselves, not copies, so their state,
// shortcuts and sub-menus stay live and each shortcut exists once. Only two
// items of equal group index that both have sub-items become a new item of
// Target (its caption, name "CopyOf" + A's name, enabled and visible state
// following A's) whose sub-menu merges both lists the same way and, opening,
// first lets both sources' sub-menus prepare themselves (aboutToShow). Of two
// leaves of one group A's is taken. Target's new items go with Target.
void MergeMainMenusShared(QMenuBar* Target, QMenuBar* A, QMenuBar* B);
// Destructive merges: Other's items move into Item (Menu); Other ends empty.
void MergeMenuItem(QAction* Item, QAction* Other);
void MergeMainMenu(QMenuBar* Menu, QMenuBar* Other);

// The picture of the program's icon store (its normal and, when there is
// one, its disabled look); none without the store or the icon.
QIcon StoreIcon(const std::string& Name);

QString ComponentPath(const QObject* Item);
// Debug output only (nothing the user sees); kept for tests.
void MenuDebugOut(const QString& Text);
const std::vector<QString>& MenuDebugLines();

}  // namespace vialtro

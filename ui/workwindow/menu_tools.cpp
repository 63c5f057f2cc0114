/*
 * Builds, copies and merges Qt menus whose actions carry a group number and a tag as dynamic
 * properties. An owner may be a menu bar, a menu or an action; ItemList turns it into the widget
 * that holds its actions, so the insert, delete and merge code needs no case per owner type. The
 * merges walk two lists side by side by group index: one fills the target with copies, one moves
 * the second list's actions into the first, and one lists the original actions in the target. The
 * walks look only at the front item of each list, so group order holds in the result only when
 * both lists already ascend.
 */
#include "ui/workwindow/menu_tools.h"

#include "core/command_guard.h"
#include "core/error.h"
#include "engine/surface.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"

#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>

namespace vialtro {

namespace {

constexpr const char* GroupProperty = "vialtroGroupIndex";
constexpr const char* TagProperty = "vialtroTag";

std::vector<QString>& DebugLines()
{
    // A function-local static is built at the first call, so logging works even during static
    // initialisation of other code.
    static std::vector<QString> lines;
    return lines;
}

// The widget that lists an owner's items: the menu bar or menu itself, or
// an item's sub-menu (made when Create and there is none).
QWidget* ItemList(QObject* Owner, bool Create)
{
    if (auto* w = qobject_cast<QMenuBar*>(Owner))
        return w;
    if (auto* m = qobject_cast<QMenu*>(Owner))
        return m;
    // An action without a sub-menu gives null unless Create is set, so callers that only read a
    // leaf leave it without a sub-menu.
    if (auto* a = qobject_cast<QAction*>(Owner)) {
        if (!a->menu() && Create) {
            auto* menu = new QMenu();
            menu->setTitle(a->text());
            a->setMenu(menu);
            // setMenu does not take ownership, so this menu without a parent must go with its
            // action. The menu is also the connection's context: if it is deleted first, the
            // connection goes with it and nothing is deleted twice.
            QObject::connect(a, &QObject::destroyed, menu, [menu] { delete menu; });
        }
        return a->menu();
    }
    return nullptr;
}

void InsertAt(QWidget* List, int32_t Index, QAction* Item)
{
    const QList<QAction*> items = List->actions();
    // insertAction with a null "before" appends. In a list of 3, Index 1 goes in front of the
    // second item, while 3 and -1 both go to the end.
    QAction* before = Index >= 0 && Index < items.size() ? items[Index] : nullptr;
    List->insertAction(before, Item);
}

void Append(QObject* Owner, QAction* Item) { InsertAt(ItemList(Owner, true), -1, Item); }

void RemoveFrom(QObject* Owner, QAction* Item)
{
    // Create is false because an owner without a list has nothing to remove. removeAction only
    // unlists the action; the caller decides whether it is deleted or listed elsewhere.
    if (QWidget* list = ItemList(Owner, false))
        list->removeAction(Item);
}

QAction* DeepCopy(QObject* TargetOwner, const QAction* Source)
{
    // The copy is a child of TargetOwner and dies with it, but it is not listed yet: the caller
    // appends it. Sub-items follow by recursion, DeepCopy to CopyMenuItem to CopyMenuItemsFrom and
    // back.
    auto* copy = new TMenuItem(TargetOwner);
    CopyMenuItem(copy, Source, true);
    return copy;
}

// The copying merge of two item lists into Target's list.
void MergeCopies(QObject* Target, const std::vector<QAction*>& A, const std::vector<QAction*>& B)
{
    // Groups 1, 3 in A and 2, 3 in B give a copy of 1, a copy of 2 and one item merged from both
    // 3s.
    size_t i = 0, j = 0;
    while (i < A.size() && j < B.size()) {
        const uint8_t ga = GroupIndex(*A[i]), gb = GroupIndex(*B[j]);
        // Items pair off one to one: with group 5 twice in A and once in B, the first 5 is merged
        // and the second is copied alone.
        if (ga == gb) {
            auto* item = new TMenuItem(Target);
            MergeMenuItemsInto(item, A[i], B[j]);
            Append(Target, item);
            ++i, ++j;
        } else if (ga < gb) {
            Append(Target, DeepCopy(Target, A[i++]));
        } else {
            Append(Target, DeepCopy(Target, B[j++]));
        }
    }
    // At least one list is used up by now, so at most one of these two loops does any work.
    for (; i < A.size(); ++i)
        Append(Target, DeepCopy(Target, A[i]));
    for (; j < B.size(); ++j)
        Append(Target, DeepCopy(Target, B[j]));
}

// The destructive merge: Other's items move into Target's list.
void MergeMoving(QObject* Target, QObject* Other)
{
    size_t k = 0;
    for (;;) {
        // Both lists are read again on each pass because the moves below change them.
        const std::vector<QAction*> targets = MenuItems(Target), others = MenuItems(Other);
        if (k >= targets.size() || others.empty())
            break;
        QAction* t = targets[k];
        QAction* o = others.front();
        // k stays put here, so further items of the same group in Other merge into the same t.
        // Target 1, 3 with Other 1, 1, 2 merges both 1s into the first item, then places 2 before
        // 3.
        if (GroupIndex(*o) == GroupIndex(*t)) {
            RemoveFrom(Other, o);
            // Only the sub-items of o move into t; the caption and handlers of t remain.
            MergeMenuItem(t, o);
        } else if (GroupIndex(*o) < GroupIndex(*t)) {
            RemoveFrom(Other, o);
            // The moved item takes place k and pushes t to k + 1, so the step after it returns to
            // t. Moving changes the list, not the QObject parent: the item still lives only as
            // long as its parent does.
            InsertAt(ItemList(Target, true), static_cast<int32_t>(k), o);
            ++k;
        } else {
            ++k;
        }
    }
    // MenuItems returns its own vector, so unlisting items inside the loop does not disturb it.
    for (QAction* o : MenuItems(Other)) {
        RemoveFrom(Other, o);
        Append(Target, o);
    }
}

// Declared ahead because SharedMergedItem and MergeShared call each other, once per level of
// sub-menus.
void MergeShared(QWidget* Target, const std::vector<QAction*>& A, const std::vector<QAction*>& B);

// Two items of one group in the sharing merge.
QAction* SharedMergedItem(QWidget* Owner, QAction* A, QAction* B)
{
    // Different captions are only logged; the merge goes on under A's caption.
    if (A->text() != B->text())
        MenuDebugOut(QString("%1 cannot be merged with %2").arg(ComponentPath(A), ComponentPath(B)));
    // B is taken only when it alone has a sub-menu. With neither or only A having one, A stands
    // for both.
    if (!A->menu() || !B->menu())
        return A->menu() || !B->menu() ? A : B;
    // The menu belongs to Owner and its menuAction belongs to the menu, so the whole merged branch
    // is deleted with Owner.
    auto* menu = new QMenu(Owner);
    menu->setTitle(A->text());
    menu->setObjectName("CopyOf" + A->menu()->objectName());
    QAction* item = menu->menuAction();
    item->setObjectName("CopyOf" + A->objectName());
    item->setText(A->text());
    SetGroupIndex(*item, GroupIndex(*A));
    SetMenuTag(*item, MenuTag(*A));
    // With item as the connection's context, the link ends when either action is destroyed, so the
    // captured pointers are not used after that.
    const auto follow = [item, A] {
        item->setEnabled(A->isEnabled());
        item->setVisible(A->isVisible());
    };
    // changed reports later changes only, so the present state is taken over once by hand.
    follow();
    QObject::connect(A, &QAction::changed, item, follow);
    // Signals are chained to signals: opening the merged menu makes both source menus emit
    // aboutToShow, and their handlers update the very actions listed here.
    QObject::connect(menu, &QMenu::aboutToShow, A->menu(), &QMenu::aboutToShow);
    QObject::connect(menu, &QMenu::aboutToShow, B->menu(), &QMenu::aboutToShow);
    QObject::connect(menu, &QMenu::aboutToHide, A->menu(), &QMenu::aboutToHide);
    QObject::connect(menu, &QMenu::aboutToHide, B->menu(), &QMenu::aboutToHide);
    MergeShared(menu, MenuItems(A), MenuItems(B));
    return item;
}

void MergeShared(QWidget* Target, const std::vector<QAction*>& A, const std::vector<QAction*>& B)
{
    // addAction does not take ownership, and one action may sit in several widgets. An action
    // deleted by its source menu drops out of Target by itself.
    size_t i = 0, j = 0;
    while (i < A.size() && j < B.size()) {
        const uint8_t ga = GroupIndex(*A[i]), gb = GroupIndex(*B[j]);
        if (ga == gb)
            Target->addAction(SharedMergedItem(Target, A[i++], B[j++]));
        else if (ga < gb)
            Target->addAction(A[i++]);
        else
            Target->addAction(B[j++]);
    }
    for (; i < A.size(); ++i)
        Target->addAction(A[i]);
    for (; j < B.size(); ++j)
        Target->addAction(B[j]);
}

}  // namespace

// An action on which the property was never set reads as group 0, because an invalid QVariant
// converts to 0.
uint8_t GroupIndex(const QAction& Item) { return static_cast<uint8_t>(Item.property(GroupProperty).toUInt()); }
void SetGroupIndex(QAction& Item, uint8_t Index) { Item.setProperty(GroupProperty, Index); }
int32_t MenuTag(const QAction& Item) { return Item.property(TagProperty).toInt(); }
void SetMenuTag(QAction& Item, int32_t Tag) { Item.setProperty(TagProperty, Tag); }

std::vector<QAction*> MenuItems(QObject* Owner)
{
    // An item without a sub-menu yields an empty vector, which lets the recursive merges and
    // copies stop at leaves.
    QWidget* list = ItemList(Owner, false);
    if (!list)
        return {};
    const QList<QAction*> items = list->actions();
    return std::vector<QAction*>(items.begin(), items.end());
}

std::function<void(TMenuItem&)>& MenuItemClickHook()
{
    // Returned by reference so that a caller can assign it. It is looked up at each click, so a
    // hook set later also covers items made earlier.
    static std::function<void(TMenuItem&)> hook;
    return hook;
}

void ConnectMenuCommand(QAction& Item, TMenuClick OnClick)
{
    // The label is put together at the click, so it follows later caption changes: caption "&Open"
    // with object name "X" gives "Open (X)". Item as context ends the connection when the item is
    // destroyed.
    QObject::connect(&Item, &QAction::triggered, &Item, [item = &Item, OnClick = std::move(OnClick)] {
        RunCommand(QString(item->text()).remove('&').toStdString() + " (" + item->objectName().toStdString() + ")",
                   OnClick);
    });
}

TMenuItem* InsertMenuItem(QObject* Owner, int32_t Index, int32_t Tag, const QString& Caption, TMenuClick OnClick,
                          const QString& ShortCut, uint8_t Group)
{
    // Checked before anything is created. A null owner fails all three casts and throws too.
    if (!qobject_cast<QMenuBar*>(Owner) && !qobject_cast<QMenu*>(Owner) && !qobject_cast<QAction*>(Owner))
        throw EVialtroError("InsertMenuItem: Invalid menu item owner");
    // Inserting under a leaf action gives that action its sub-menu here.
    QWidget* list = ItemList(Owner, true);
    const int32_t count = static_cast<int32_t>(list->actions().size());
    auto* item = new TMenuItem(Owner);
    SetMenuTag(*item, Tag);
    // The number is the count before insertion, whatever Index is: a third item under "File" is
    // named "FileMenuItem2".
    item->setObjectName(Owner->objectName() + "MenuItem" + QString::number(count));
    if (Caption == "-")
        item->setSeparator(true);
    else
        item->setText(Caption);
    SetGroupIndex(*item, Group);
    // An item without a command gets neither connection, so separators and plain sub-menu parents
    // do not reach the hook.
    if (OnClick) {
        // The command is remembered before it runs.
        QObject::connect(item, &QAction::triggered, item, [item] {
            if (const auto& hook = MenuItemClickHook())
                hook(*item);
        });
        // Qt calls slots in the order they were connected, so this must stay after the hook's
        // connection.
        ConnectMenuCommand(*item, OnClick);
    }
    if (!ShortCut.isEmpty())
        item->setShortcut(QKeySequence(ShortCut));
    InsertAt(list, Index, item);
    return item;
}

TMenuItem* InsertPopupMenuItem(QMenu* Popup, int32_t Index, const QString& Caption, TMenuClick OnClick,
                               const QString& ShortCut, uint8_t Group)
{
    return InsertMenuItem(Popup, Index, 0, Caption, std::move(OnClick), ShortCut, Group);
}

TMenuItem* InsertMenuSeparator(QObject* Owner, int32_t Index, uint8_t Group)
{
    return InsertMenuItem(Owner, Index, 0, "-", nullptr, QString(), Group);
}

TMenuItem* AddMenuItem(QObject* Owner, int32_t Tag, const QString& Caption, TMenuClick OnClick, const QString& ShortCut,
                       uint8_t Group)
{
    return InsertMenuItem(Owner, -1, Tag, Caption, std::move(OnClick), ShortCut, Group);
}

TMenuItem* AddPopupMenuItem(QMenu* Popup, const QString& Caption, TMenuClick OnClick, const QString& ShortCut,
                            uint8_t Group)
{
    return AddMenuItem(Popup, 0, Caption, std::move(OnClick), ShortCut, Group);
}

TMenuItem* AddMenuSeparator(QObject* Owner, uint8_t Group) { return InsertMenuSeparator(Owner, -1, Group); }

int32_t DeleteMenuGroup(QObject* Item, uint8_t Group)
{
    for (QAction* a : MenuItems(Item))
        if (GroupIndex(*a) == Group) {
            // Unlisted and then deleted, which is possible inside the loop because it runs over a
            // snapshot of the list. An owner without a list returns 0.
            RemoveFrom(Item, a);
            delete a;
        }
    return static_cast<int32_t>(MenuItems(Item).size());
}

// State is copied once; later changes of Source's enabled, visible or checked state do not reach
// Target.
void CopyMenuItem(QAction* Target, const QAction* Source, bool Deep)
{
    SetMenuTag(*Target, MenuTag(*Source));
    Target->setObjectName("CopyOf" + Source->objectName());
    Target->setSeparator(Source->isSeparator());
    Target->setText(Source->text());
    Target->setIcon(Source->icon());
    Target->setCheckable(Source->isCheckable());
    Target->setChecked(Source->isChecked());
    Target->setEnabled(Source->isEnabled());
    Target->setVisible(Source->isVisible());
    Target->setShortcut(Source->shortcut());
    Target->setStatusTip(Source->statusTip());
    Target->setToolTip(Source->toolTip());
    Target->setActionGroup(Source->actionGroup());
    SetGroupIndex(*Target, GroupIndex(*Source));
    // The copy's click runs the source's handlers.
    QObject::connect(Target, &QAction::triggered, Source, &QAction::trigger);
    // The cast is needed only because the list functions take a mutable owner; Source's list is
    // read, not changed.
    if (Deep)
        CopyMenuItemsFrom(Target, const_cast<QAction*>(Source), 0);
}

void CopyMenuItemsFrom(QObject* Target, QObject* Source, int32_t First)
{
    // The list is fixed before the first append. A negative First counts as 0, and one past the
    // end copies nothing: First 2 of 5 items copies three.
    const std::vector<QAction*> items = MenuItems(Source);
    for (size_t i = static_cast<size_t>(std::max(First, 0)); i < items.size(); ++i)
        Append(Target, DeepCopy(Target, items[i]));
}

void MergeMenuItemsInto(QAction* Target, QAction* A, QAction* B)
{
    // A supplies all of Target's settings and its click; B contributes only its sub-items.
    CopyMenuItem(Target, A, false);
    // MergeCopies calls this only for equal groups, so this message comes from direct callers.
    if (GroupIndex(*A) != GroupIndex(*B))
        MenuDebugOut(QString("%1 (%2) merged with %3 (%4)")
                         .arg(ComponentPath(A))
                         .arg(GroupIndex(*A))
                         .arg(ComponentPath(B))
                         .arg(GroupIndex(*B)));
    if (A->text() != B->text())
        MenuDebugOut(QString("%1 cannot be merged with %2").arg(ComponentPath(A), ComponentPath(B)));
    MergeCopies(Target, MenuItems(A), MenuItems(B));
}

void CopyMainMenuItemsFrom(QMenuBar* Target, QMenuBar* Source, int32_t First) { CopyMenuItemsFrom(Target, Source, First); }

void MergeMainMenus(QMenuBar* Target, QMenuBar* A, QMenuBar* B)
{
    // The raw QVariant is passed on, so a tag that was never set on A stays unset on Target.
    Target->setProperty(TagProperty, A->property(TagProperty));
    Target->setObjectName(A->objectName() + B->objectName());
    Target->setNativeMenuBar(A->isNativeMenuBar());
    MergeCopies(Target, MenuItems(A), MenuItems(B));
}

void MergeMainMenusShared(QMenuBar* Target, QMenuBar* A, QMenuBar* B)
{
    Target->setProperty(TagProperty, A->property(TagProperty));
    Target->setObjectName(A->objectName() + B->objectName());
    Target->setNativeMenuBar(A->isNativeMenuBar());
    MergeShared(Target, MenuItems(A), MenuItems(B));
}

void MergeMenuItem(QAction* Item, QAction* Other) { MergeMoving(Item, Other); }

void MergeMainMenu(QMenuBar* Menu, QMenuBar* Other) { MergeMoving(Menu, Other); }

QString ComponentPath(const QObject* Item)
{
    QString path = Item->objectName();
    // Names are put in front while climbing, so an action "Open" in "FileMenu" of "Main" gives
    // "Main.FileMenu.Open". The application object ends the walk and is left out.
    for (const QObject* o = Item->parent(); o && o != QCoreApplication::instance(); o = o->parent())
        path = o->objectName() + "." + path;
    return path;
}

void MenuDebugOut(const QString& Text)
{
    DebugLines().push_back(Text);
    qDebug().noquote() << Text;
}

const std::vector<QString>& MenuDebugLines() { return DebugLines(); }

QIcon StoreIcon(const std::string& Name)
{
    if (!ImageManager)
        return {};
    // The name "Save" is looked up as "Save[]" and, for the disabled look, "Save[Disabled]".
    // Without the second, QIcon derives a disabled look from the normal picture.
    const polyra::vcTSurface* normal = ImageManager->Find(Name + "[]");
    if (!normal)
        return {};
    QIcon icon(QPixmap::fromImage(PremultipliedBitmap(*normal)));
    if (const polyra::vcTSurface* grey = ImageManager->Find(Name + "[Disabled]"))
        icon.addPixmap(QPixmap::fromImage(PremultipliedBitmap(*grey)), QIcon::Disabled);
    return icon;
}

}  // namespace vialtro

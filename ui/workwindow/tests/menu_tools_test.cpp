#include "ui/workwindow/menu_tools.h"

#include "core/error.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

using namespace vialtro;

namespace {

std::vector<int> Groups(QObject* Owner)
{
    std::vector<int> g;
    for (QAction* a : MenuItems(Owner))
        g.push_back(GroupIndex(*a));
    return g;
}

std::vector<QString> Captions(QObject* Owner)
{
    std::vector<QString> c;
    for (QAction* a : MenuItems(Owner))
        c.push_back(a->text());
    return c;
}

// A main menu with top items of the given groups, each holding two items.
// A main menu with top items of the given groups, each holding two items of
// the sub-groups First and First + 2.
void Fill(QMenuBar& Bar, const std::vector<std::pair<int, QString>>& Tops, const QString& Prefix, int First)
{
    for (const auto& [group, caption] : Tops) {
        TMenuItem* top = AddMenuItem(&Bar, 0, caption, nullptr, "", static_cast<uint8_t>(group));
        AddMenuItem(top, 0, Prefix + caption + " 1", nullptr, "", static_cast<uint8_t>(First));
        AddMenuItem(top, 0, Prefix + caption + " 2", nullptr, "", static_cast<uint8_t>(First + 2));
    }
}

}  // namespace

TEST(MenuTools, AnItemInsertedAtTheEndOfAnEmptyOwnerIsNamedAfterIt)
{
    QMenu popup;
    popup.setObjectName("pmView");
    int clicks = 0;
    TMenuItem* item = InsertMenuItem(&popup, -1, 7, "Zoom", [&] { ++clicks; }, "Ctrl+Z", 3);
    EXPECT_EQ(item->objectName(), "pmViewMenuItem0");
    EXPECT_EQ(MenuTag(*item), 7);
    EXPECT_EQ(GroupIndex(*item), 3);
    EXPECT_EQ(item->shortcut(), QKeySequence("Ctrl+Z"));
    item->trigger();
    EXPECT_EQ(clicks, 1);
    TMenuItem* first = InsertMenuItem(&popup, 0, 0, "First", nullptr, "", 0);
    EXPECT_EQ(first->objectName(), "pmViewMenuItem1");
    EXPECT_EQ(Captions(&popup), (std::vector<QString>{"First", "Zoom"}));
    EXPECT_TRUE(AddMenuSeparator(&popup, 0)->isSeparator());

    QObject notAMenu;
    try {
        InsertMenuItem(&notAMenu, -1, 0, "x", nullptr, "", 0);
        FAIL();
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "InsertMenuItem: Invalid menu item owner");
    }
    EXPECT_EQ(DeleteMenuGroup(&popup, 0), 1);
}

TEST(MenuTools, MergingGroups05With25Gives025WithTheGroup5ItemsMerged)
{
    QMenuBar a, b, target, moved, other;
    a.setObjectName("A");
    b.setObjectName("B");
    Fill(a, {{0, "File"}, {5, "Window"}}, "a ", 1);
    Fill(b, {{2, "Edit"}, {5, "Window"}}, "b ", 2);

    MergeMainMenus(&target, &a, &b);
    EXPECT_EQ(target.objectName(), "AB");
    EXPECT_EQ(Groups(&target), (std::vector<int>{0, 2, 5}));
    QAction* window = MenuItems(&target)[2];
    EXPECT_EQ(Captions(window), (std::vector<QString>{"a Window 1", "b Window 1", "a Window 2", "b Window 2"}));
    EXPECT_EQ(MenuItems(&a).size(), 2u);  // the copying merge leaves its sources
    // A copy's click runs the source's handler.
    int clicks = 0;
    QObject::connect(MenuItems(MenuItems(&a)[0])[0], &QAction::triggered, [&] { ++clicks; });
    MenuItems(MenuItems(&target)[0])[0]->trigger();
    EXPECT_EQ(clicks, 1);

    Fill(moved, {{0, "File"}, {5, "Window"}}, "a ", 1);
    Fill(other, {{2, "Edit"}, {5, "Window"}}, "b ", 2);
    MergeMainMenu(&moved, &other);
    EXPECT_EQ(Groups(&moved), (std::vector<int>{0, 2, 5}));
    EXPECT_EQ(Captions(MenuItems(&moved)[2]),
              (std::vector<QString>{"a Window 1", "b Window 1", "a Window 2", "b Window 2"}));
    EXPECT_TRUE(MenuItems(&other).empty());
}

TEST(MenuTools, ItemsOfDifferentCaptionsInOneGroupMergeWithADebugLine)
{
    QMenuBar a, b, target;
    Fill(a, {{1, "View"}}, "", 1);
    Fill(b, {{1, "Show"}}, "", 2);
    const size_t before = MenuDebugLines().size();
    MergeMainMenus(&target, &a, &b);
    ASSERT_EQ(MenuItems(&target).size(), 1u);
    EXPECT_EQ(MenuItems(&target)[0]->text(), "View");
    ASSERT_EQ(MenuDebugLines().size(), before + 1);
    EXPECT_TRUE(MenuDebugLines().back().endsWith("cannot be merged with " + ComponentPath(MenuItems(&b)[0])));
}

TEST(MenuTools, TheSharedMergeShowsTheSourcesOwnItemsSoTheirStateAndShortcutsStayLive)
{
    QMenuBar a, b;
    a.setObjectName("A");
    b.setObjectName("B");
    Fill(a, {{0, "File"}, {5, "Window"}}, "a ", 1);
    Fill(b, {{2, "Edit"}, {5, "Window"}}, "b ", 2);
    QAction* edit = MenuItems(&b)[0];
    QAction* aWindow = MenuItems(&a)[1];
    int aShown = 0, bShown = 0;
    QObject::connect(aWindow->menu(), &QMenu::aboutToShow, [&] { ++aShown; });
    QObject::connect(MenuItems(&b)[1]->menu(), &QMenu::aboutToShow, [&] { ++bShown; });
    {
        QMenuBar target;
        MergeMainMenusShared(&target, &a, &b);
        EXPECT_EQ(target.objectName(), "AB");
        EXPECT_EQ(Groups(&target), (std::vector<int>{0, 2, 5}));
        // An item of one source is that item itself.
        EXPECT_EQ(MenuItems(&target)[0], MenuItems(&a)[0]);
        EXPECT_EQ(MenuItems(&target)[1], edit);
        // Two of one group: a new item holding both sources' own sub-items.
        QAction* window = MenuItems(&target)[2];
        EXPECT_NE(window, aWindow);
        EXPECT_EQ(Captions(window), (std::vector<QString>{"a Window 1", "b Window 1", "a Window 2", "b Window 2"}));
        EXPECT_EQ(MenuItems(window)[1], MenuItems(MenuItems(&b)[1])[0]);
        // The new item follows its first source's state; opening it lets
        // both sources' sub-menus prepare themselves.
        aWindow->setEnabled(false);
        EXPECT_FALSE(window->isEnabled());
        aWindow->setEnabled(true);
        EXPECT_TRUE(window->isEnabled());
        emit window->menu()->aboutToShow();
        EXPECT_EQ(aShown, 1);
        EXPECT_EQ(bShown, 1);
        // The sources keep their items.
        EXPECT_EQ(MenuItems(&a).size(), 2u);
        EXPECT_EQ(MenuItems(aWindow).size(), 2u);
    }
    // The merged bar gone, the sources still hold everything.
    EXPECT_EQ(Captions(&b), (std::vector<QString>{"Edit", "Window"}));
    EXPECT_EQ(Captions(MenuItems(&b)[1]), (std::vector<QString>{"b Window 1", "b Window 2"}));
}

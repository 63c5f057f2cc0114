// Dialogs that fit their screen: a tall scrolled page, a dialog placed off
// the screen, and one that cannot be made smaller than its minimum.
#include "ui/screen_fit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

using namespace vialtro;

namespace {

QWidget* TallPage(int Height)
{
    auto* page = new QWidget;
    page->setObjectName("Page");
    page->setMinimumSize(300, Height);
    return page;
}

TEST(ScreenFit, ATallDialogShowsWithinItsScreenAndItsPageScrolls)
{
    InstallScreenFit();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    QScrollArea* page = ScrolledPage(TallPage(area.height() * 2));
    layout->addWidget(page);
    EXPECT_GE(dialog.sizeHint().height(), area.height() * 2) << "where there is room the page shows whole";
    dialog.move(area.right() - 50, area.bottom() - 50);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_TRUE(area.contains(dialog.frameGeometry()));
    EXPECT_TRUE(page->verticalScrollBar()->isVisible());
    EXPECT_EQ(page->objectName(), "PageScroll");
}

TEST(ScreenFit, ADialogLargerThanItsMinimumAllowsStaysAtItsMinimumAtTheTopLeft)
{
    InstallScreenFit();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QDialog dialog;
    dialog.setMinimumSize(area.width() + 100, 200);
    dialog.move(area.left() + 40, area.top() + 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.width(), area.width() + 100);
    EXPECT_LE(dialog.frameGeometry().left(), area.left());
}

}  // namespace

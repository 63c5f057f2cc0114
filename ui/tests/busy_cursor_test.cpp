// The hourglass shows while a model run holds the busy state, once for
// nested runs, and the cursor that showed before comes back after it.
#include "ui/busy_cursor.h"

#include "core/busy_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>

using namespace vialtro;

TEST(BusyCursor, HourglassShowsForTheRunAndTheEarlierCursorComesBack)
{
    InstallBusyCursor();
    QApplication::setOverrideCursor(Qt::CrossCursor);  // what showed before the run
    {
        TBusyState run;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            TBusyState check;  // a check inside the run
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor) << "the run goes on";
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the run left no cursor of its own behind";
    RemoveBusyCursor();
    {
        TBusyState headless;
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

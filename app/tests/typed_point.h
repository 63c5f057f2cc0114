#pragma once
// A point typed in a coordinates dialog as a user types it: X at once, Tab,
// Y, Enter, the keys going where the dialog's focus is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QtTest/QTest>

namespace vialtro::testing {

// The dialog shown and the point typed into its X box and, after Tab, its
// Y box; the dialog's result (Rejected when the focus is in neither).
inline int TypePointInDialog(QDialog& Dialog, QLineEdit* XBox, QLineEdit* YBox, double X, double Y)
{
    Dialog.show();
    Dialog.activateWindow();
    QApplication::processEvents();
    QWidget* keys = Dialog.focusWidget();
    EXPECT_EQ(keys, XBox) << "the keys are not in the X box";
    if (!keys)
        return int(QDialog::Rejected);
    QTest::keyClicks(keys, QString::number(X, 'f', 3));
    QTest::keyClick(keys, Qt::Key_Tab);
    keys = Dialog.focusWidget();
    EXPECT_EQ(keys, YBox) << "Tab does not lead to the Y box";
    if (!keys)
        return int(QDialog::Rejected);
    QTest::keyClicks(keys, QString::number(Y, 'f', 3));
    QTest::keyClick(keys, Qt::Key_Return);
    QApplication::processEvents();
    return Dialog.result();
}

}  // namespace vialtro::testing

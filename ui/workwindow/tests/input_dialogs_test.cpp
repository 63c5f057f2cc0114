// The small input dialogs: values shown with their decimals, read back on
// every edit, -98765 in the asked fields on Cancel; the message list saved.
#include "ui/workwindow/input_dialogs.h"

#include "core/tests/test_folders.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <fstream>
#include <vector>
#include <sstream>

using namespace vialtro;

TEST(InputDialogs, CancelMarksXAndYUndefinedAndLeavesZ)
{
    TInpXYForm form;
    form.X = 1;
    form.Y = 2;
    form.Z = 3;
    form.show();
    EXPECT_EQ(form.edtZ->text(), "3.000");
    form.Cancel();
    EXPECT_EQ(form.X, -98765);
    EXPECT_EQ(form.Y, -98765);
    EXPECT_EQ(form.Z, 3);
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST(InputDialogs, TypedTextIsReadAtOnceAndInfIsABillion)
{
    TInpAngleForm angle;
    angle.show();
    angle.edtAngle->setText("INF");
    EXPECT_EQ(angle.Angle, 1e9);
    angle.edtAngle->clear();
    QTest::keyClicks(angle.edtAngle, "45.5x");
    EXPECT_EQ(angle.Angle, 45.5);
    EXPECT_EQ(angle.edtAngle->text(), "45.5");
    angle.accept();
    EXPECT_EQ(angle.Angle, 45.5);

    TInpScaleForm scale;
    scale.show();
    EXPECT_EQ(scale.edtScale->text(), "100.000");
    scale.Cancel();
    EXPECT_EQ(scale.Scale, -98765);
}

// The input dialogs opened with the keys on their OK button (made before
// the boxes): a point typed at once went nowhere and Enter closed the
// dialog with the pointer's position, or Tab led to Cancel. The keys go to
// the first box with its value selected, Tab to the next box, Enter is OK.
TEST(InputDialogs, TheKeysTypedAtOnceGoToTheBoxesInTheirOrder)
{
    TInpXYForm xyz;
    TInpXYCForm point;
    TInpScaleForm scale;
    TInpAngleForm angle;
    const struct {
        const char* Name;
        QDialog* Form;
        std::vector<double*> Fields;
    } rows[] = {{"TInpXYForm", &xyz, {&xyz.X, &xyz.Y, &xyz.Z}},
                {"TInpXYCForm", &point, {&point.X, &point.Y}},
                {"TInpScaleForm", &scale, {&scale.Scale}},
                {"TInpAngleForm", &angle, {&angle.Angle}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        for (double* f : row.Fields)
            *f = 477.125;
        QDialog& d = *row.Form;
        d.show();
        d.activateWindow();
        QApplication::processEvents();
        for (size_t i = 0; i < row.Fields.size(); ++i) {
            QWidget* keys = d.focusWidget();
            ASSERT_NE(qobject_cast<QLineEdit*>(keys), nullptr) << "box " << i << " has not the keys";
            if (i == 0) {
                EXPECT_TRUE(static_cast<QLineEdit*>(keys)->hasSelectedText());
            }
            if (i > 0)
                static_cast<QLineEdit*>(keys)->selectAll();
            QTest::keyClicks(keys, QString::number(-1300.5 - static_cast<double>(i)));
            if (i + 1 < row.Fields.size())
                QTest::keyClick(keys, Qt::Key_Tab);
        }
        QTest::keyClick(d.focusWidget(), Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        for (size_t i = 0; i < row.Fields.size(); ++i)
            EXPECT_EQ(*row.Fields[i], -1300.5 - static_cast<double>(i)) << i;
    }
}

TEST(InputDialogs, TheRelativeBoxRetitlesThePointDialog)
{
    TInpXYCForm form;
    EXPECT_EQ(form.windowTitle(), "Δώστε σημείο");
    form.chkRel->setChecked(true);
    EXPECT_EQ(form.windowTitle(), "Μετατόπιση κατά");
    form.chkRel->setChecked(false);
    EXPECT_EQ(form.windowTitle(), "Δώστε σημείο");
}

TEST(InputDialogs, TheMessageListIsSavedLineByLine)
{
    vialtro::testing::TempFolder folder;
    TErrMsgForm form;
    form.ListBox1->addItem("Πρώτο");
    form.ListBox1->addItem("second");
    std::string error;
    const std::string file = (folder.Path / "messages.txt").string();
    ASSERT_TRUE(form.SaveLines(file, error));
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "Πρώτο\nsecond\n");
    EXPECT_FALSE(form.SaveLines((folder.Path / "missing" / "m.txt").string(), error));
    EXPECT_FALSE(error.empty());
}

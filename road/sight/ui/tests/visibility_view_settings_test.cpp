// The display options of the sight-distance diagram: each box carries its
// own switch both ways, Cancel changes nothing; its picture.
#include "road/sight/ui/visibility_view_settings.h"

#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>

namespace vialtro::sight {
namespace {

// Drives the settings form first through its fill and read calls, then as a modal dialog, and last
// compares it with a stored picture. The two arrays run in parallel, so a switch wired to another
// box shows up as the wrong box being clear. The accepted run starts from the switches that the
// cancelled run had to leave alone.
TEST(VisibilityViewSettings, EachBoxCarriesItsOwnSwitchAndCancelKeepsThem)
{
    // Style and font are fixed before the first widget is built, because the picture compared at
    // the end depends on both.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans", 9));
    TfrmVisibilityViewSettings f;
    bool TVisibilityViewSwitches::*fields[] = {
        &TVisibilityViewSwitches::ViewOrzAvail, &TVisibilityViewSwitches::ViewLseAvail,
        &TVisibilityViewSwitches::ViewTtlAvail, &TVisibilityViewSwitches::ViewNeeded,
        &TVisibilityViewSwitches::ViewNeededMul};
    QCheckBox* boxes[] = {f.chkOrzAvailVisLength, f.chkLseAvailVisLength, f.chkTtlAvailVisLength,
                          f.chkNeededVisLength, f.chkNeededVisLengthMul};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // A fresh set each round: expecting every box but i to be ticked relies on all five
        // switches starting true.
        TVisibilityViewSwitches s;
        s.*fields[i] = false;
        f.FillFormFromData(s);
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(boxes[j]->isChecked(), j != i);
        boxes[i]->setChecked(true);
        // The neighbour wraps round, so for i = 4 it is box 0.
        boxes[(i + 1) % 5]->setChecked(false);
        f.FillDataFromForm(s);
        EXPECT_TRUE(s.*fields[i]);
        EXPECT_FALSE(s.*fields[(i + 1) % 5]);
    }
    TVisibilityViewSwitches s;
    // The call below blocks in the dialog's event loop, so the clicks are queued first and run
    // inside that loop.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            d->findChild<QCheckBox*>("chkNeededVisLength")->setChecked(false);
            d->findChild<QPushButton*>("cmdCancel")->click();
        }
    });
    EXPECT_FALSE(ShowVisibilityViewSettings(s, nullptr));
    EXPECT_TRUE(s.ViewNeeded);
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            d->findChild<QCheckBox*>("chkNeededVisLength")->setChecked(false);
            d->findChild<QPushButton*>("cmdOK")->click();
        }
    });
    EXPECT_TRUE(ShowVisibilityViewSettings(s, nullptr));
    EXPECT_FALSE(s.ViewNeeded);
    EXPECT_TRUE(s.ViewNeededMul);

    TfrmVisibilityViewSettings g;
    g.FillFormFromData(TVisibilityViewSwitches{});
    g.show();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(g, "visibility_view_settings"));
}

}  // namespace
}  // namespace vialtro::sight

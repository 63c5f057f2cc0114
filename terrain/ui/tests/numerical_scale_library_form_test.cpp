/*
 * Checks the editor of the numerical scale library: categories hold scales, and scales hold
 * ascending limits that may end in infinities. The fixture puts its own library in place of the
 * global one and answers the message boxes itself. A form takes the library in with ImportLists,
 * which has to come before any selection, then edits its own tree, and ExportLists carries the
 * result back. Tests drive the tables and buttons and compare the tables with the tree behind
 * them.
 */
#include "terrain/ui/numerical_scale_library_form.h"

#include "core/message_box.h"
#include "terrain/scale_libraries.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

namespace vialtro {
namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();

// The library of the test: a built-in category with a built-in scale, and a
// user category with two scales; the program's library comes back after.
struct LibraryFixture : ::testing::Test {
    // Takes the program's library when the fixture is constructed, which leaves the global pointer
    // empty until SetUp fills it.
    std::unique_ptr<TListOfRealsGroup> Saved = std::move(NumericalScaleLibrary);
    TMessageBoxHandler OldBoxes;
    std::vector<std::string> Asked;
    // The answer given to each question; a test changes it before the click that asks.
    int Reply = mrYes;
    void SetUp() override
    {
        NumericalScaleLibrary = std::make_unique<TListOfRealsGroup>();
        TListOfRealsGroup& system = NumericalScaleLibrary->NewGroup();
        system.Name = "Built in";
        system.System = true;
        TListOfReals& s = system.NewList();
        s.Name = "Levels";
        s.System = true;
        for (double v : {-Inf, 0.0, 10.0, Inf})
            s.Append(v);
        TListOfRealsGroup& user = NumericalScaleLibrary->NewGroup();
        user.Name = "Mine";
        for (const char* n : {"A", "B"}) {
            TListOfReals& l = user.NewList();
            l.Name = n;
            l.Append(1);
            l.Append(2);
        }
        TListOfRealsGroup& last = NumericalScaleLibrary->NewGroup();
        last.Name = "Last";
        last.NewList().Name = "C";
        last.GetList(0).Append(5);
        // The handler holds this fixture's address, so TearDown has to take it out before the
        // fixture is destroyed.
        OldBoxes = SetMessageBoxHandler([this](const TMessageRequest& R) {
            Asked.push_back(R.Text);
            return Reply;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(OldBoxes);
        NumericalScaleLibrary = std::move(Saved);
    }
};

using NumericalScaleLibraryForm = LibraryFixture;

TEST_F(NumericalScaleLibraryForm, ABuiltInScaleOffersNoEditingButItsCopyDoesAndIsNamedApartAsTheGolden)
{
    TNumericalScaleLibraryForm form;
    form.ImportLists();
    EXPECT_EQ(form.windowTitle().toStdString(), "Αριθμητικές Κλίμακες");
    ASSERT_EQ(form.sgListOfRealsGroups->rowCount(), 3);
    ASSERT_EQ(form.sgListOfReals->rowCount(), 4);
    // An infinity is shown as a word and a finite limit with two decimals. The first category and
    // its first scale are already selected after the import.
    EXPECT_EQ(form.sgListOfReals->item(0, 2)->text().toStdString(), "-Άπειρο");
    EXPECT_EQ(form.sgListOfReals->item(2, 2)->text().toStdString(), "10.00");
    // The selected category and scale both carry the System flag, which turns off deleting as well
    // as the value box.
    EXPECT_FALSE(form.bnDeleteGroup->isEnabled());
    EXPECT_FALSE(form.bnDeleteList->isEnabled());
    EXPECT_FALSE(form.edValue->isEnabled());
    EXPECT_FALSE(form.bnDeleteValue->isEnabled());
    form.resize(560, 380);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "numerical_scale_library_form"));

    form.bnCopyList->click();
    // The copy is selected; copying the built-in one again numbers on.
    form.sgListsOfReals->selectRow(0);
    form.bnCopyList->click();
    ASSERT_EQ(form.sgListsOfReals->rowCount(), 3);
    EXPECT_EQ(form.sgListsOfReals->item(1, 0)->text().toStdString(), "Levels (1)");
    EXPECT_EQ(form.sgListsOfReals->item(2, 0)->text().toStdString(), "Levels (2)");
    // A copy goes to the end of the list and becomes the selection, so the edits below act on the
    // copy and not on the built-in scale.
    EXPECT_EQ(form.ListOfRealsIndex, 2);
    ASSERT_NE(form.GetSelectedScale(), nullptr);
    EXPECT_FALSE(form.GetSelectedScale()->System);
    EXPECT_TRUE(form.edValue->isEnabled());
    form.edValue->setText("5");
    QTest::keyClick(form.edValue, Qt::Key_Return);
    // The value goes to its sorted place, 5 between 0 and 10, not to the end.
    EXPECT_EQ(form.GetSelectedScale()->Values(), (std::vector<double>{-Inf, 0, 5, 10, Inf}));
    EXPECT_TRUE(form.edValue->text().isEmpty());
    // Return in the value box inserts only; it must not accept the dialog as well.
    EXPECT_EQ(form.result(), 0);
    // Copying a built-in category clears the flag on all it holds.
    form.bnCopyGroup->click();
    EXPECT_EQ(form.sgListOfRealsGroups->item(3, 0)->text().toStdString(), "Built in (1)");
    EXPECT_FALSE(form.ListOfRealsRoot->GetGroup(3).System);
    EXPECT_FALSE(form.ListOfRealsRoot->GetGroup(3).GetList(0).System);
    // The library changes only by export.
    EXPECT_EQ(NumericalScaleLibrary->GetGroup(0).ListCount(), 1);
}

TEST_F(NumericalScaleLibraryForm, NewScalesTakeNumberedNamesAndDeletingAMiddleCategorySelectsTheNext)
{
    TNumericalScaleLibraryForm form;
    form.ImportLists();
    form.sgListOfRealsGroups->selectRow(1);
    EXPECT_EQ(form.ListOfRealsGroupIndex, 1);
    form.bnNewList->click();
    form.bnNewList->click();
    form.bnNewList->click();
    ASSERT_EQ(form.sgListsOfReals->rowCount(), 5);
    // The first new scale takes the plain name; numbers start at 1 with the second.
    EXPECT_EQ(form.sgListsOfReals->item(2, 0)->text().toStdString(), "Νέα κλίμακα");
    EXPECT_EQ(form.sgListsOfReals->item(3, 0)->text().toStdString(), "Νέα κλίμακα (1)");
    EXPECT_EQ(form.sgListsOfReals->item(4, 0)->text().toStdString(), "Νέα κλίμακα (2)");
    // A new scale starts with both infinities, so it covers the whole number line before any limit
    // is typed.
    EXPECT_EQ(form.GetSelectedScale()->Values(), (std::vector<double>{-Inf, Inf}));

    Reply = mrNo;
    form.bnDeleteGroup->click();
    ASSERT_EQ(Asked.size(), 1u);
    EXPECT_EQ(Asked[0], "Να διαγραφεί η κατηγορία 'Mine';");
    EXPECT_EQ(form.ListOfRealsRoot->GroupCount(), 3);
    Reply = mrYes;
    form.bnDeleteGroup->click();
    ASSERT_EQ(form.ListOfRealsRoot->GroupCount(), 2);
    // The index stays 1 while the list closes up, so it now means the category that was at 2, and
    // the scale table is refilled from that one.
    EXPECT_EQ(form.ListOfRealsGroupIndex, 1);
    EXPECT_EQ(form.sgListOfRealsGroups->item(1, 0)->text().toStdString(), "Last");
    EXPECT_EQ(form.sgListsOfReals->item(0, 0)->text().toStdString(), "C");
    form.ExportLists();
    EXPECT_EQ(NumericalScaleLibrary->GroupCount(), 2);
}

TEST_F(NumericalScaleLibraryForm, InfinityWordsInAnyCaseInsertAtTheirEndOnceAndOtherTextIsRefused)
{
    using F = TNumericalScaleLibraryForm;
    // Infinity may be written with or without a plus sign, in Latin or Greek letters.
    EXPECT_EQ(F::ReadValue("-inf"), -Inf);
    EXPECT_EQ(F::ReadValue("+InF"), Inf);
    EXPECT_EQ(F::ReadValue("INF"), Inf);
    EXPECT_EQ(F::ReadValue("-Άπειρο"), -Inf);
    EXPECT_EQ(F::ReadValue("2.5"), 2.5);
    // Refusal is an empty optional, not zero, so the caller can tell it from a typed 0. A decimal
    // comma, the full English word and a number too large for a double, such as 1e999, are all
    // refused.
    for (const char* bad : {"", "2,5", "infinity", "--inf", "1e999", "nan"})
        EXPECT_FALSE(F::ReadValue(bad).has_value()) << bad;

    TNumericalScaleLibraryForm form;
    form.ImportLists();
    form.sgListOfRealsGroups->selectRow(2);
    ASSERT_EQ(form.GetSelectedScale()->Name, "C");
    form.edValue->setText("x");
    EXPECT_FALSE(form.bnInsertValue->isEnabled());
    QTest::keyClick(form.edValue, Qt::Key_Return);
    // Refused text stays in the box for correction, whereas an inserted value clears it.
    EXPECT_EQ(form.edValue->text().toStdString(), "x");
    form.edValue->setText("-inf");
    form.bnInsertValue->click();
    form.edValue->setText("-INF");
    form.bnInsertValue->click();
    // The second -INF equals the limit already there and is dropped, and the first one went before
    // the 5.
    EXPECT_EQ(form.GetSelectedScale()->Values(), (std::vector<double>{-Inf, 5}));
    EXPECT_FALSE(form.bnDeleteValue->isEnabled());
}

}  // namespace
}  // namespace vialtro

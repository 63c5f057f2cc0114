// The colour scale definition frame and the colour scale library dialog:
// the intervals shown from the limits, the colour operations and their
// selection, scales taken from the libraries, and the library's built-in
// scales that keep their colour list.
#include "terrain/ui/color_scale_definition_frame.h"

#include "core/message_box.h"
#include "terrain/scale_libraries.h"
#include "terrain/ui/color_scale_library_form.h"
#include "terrain/ui/numerical_scale_library_form.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <limits>
#include <vector>

namespace vialtro {
namespace {

// Stands for the open ends of a scale, below the first finite limit and above the last.
constexpr double Inf = std::numeric_limits<double>::infinity();
using polyra::vcTColor3;

// Exact comparison is enough here: the colours are set from constants and copied, not calculated.
bool Same(const vcTColor3& A, const vcTColor3& B) { return A.R == B.R && A.G == B.G && A.B == B.B; }

// The program's two libraries replaced for the test: a built-in category
// with a built-in scale, and a user category.
struct ScaleLibraries : ::testing::Test {
    // These initialisers run when the fixture is constructed, before SetUp, and leave both global
    // pointers null until SetUp fills them. The test body must therefore not run without SetUp.
    std::unique_ptr<TListOfRealsGroup> SavedReals = std::move(NumericalScaleLibrary);
    std::unique_ptr<TListOfColorsGroup> SavedColors = std::move(ColorScaleLibrary);
    void SetUp() override
    {
        NumericalScaleLibrary = std::make_unique<TListOfRealsGroup>();
        TListOfRealsGroup& rg = NumericalScaleLibrary->NewGroup();
        rg.Name = "Built in";
        rg.System = true;
        TListOfReals& r = rg.NewList();
        r.Name = "Levels";
        r.System = true;
        // Four limits bound three intervals, which matches the three colours of "Traffic" below.
        for (double v : {-Inf, 0.0, 10.0, Inf})
            r.Append(v);
        ColorScaleLibrary = std::make_unique<TListOfColorsGroup>();
        TListOfColorsGroup& cg = ColorScaleLibrary->NewGroup();
        cg.Name = "Built in";
        cg.System = true;
        TListOfColors& c = cg.NewList();
        c.Name = "Traffic";
        c.System = true;
        for (const vcTColor3& v : {vcTColor3{0, 1, 0}, vcTColor3{1, 1, 0}, vcTColor3{1, 0, 0}})
            c.Append(v);
        // This category and its scale leave System unset, so they count as the user's own.
        TListOfColorsGroup& user = ColorScaleLibrary->NewGroup();
        user.Name = "Mine";
        TListOfColors& m = user.NewList();
        m.Name = "Blue";
        m.Append(vcTColor3{0, 0, 1});
    }
    void TearDown() override
    {
        // The assignment destroys the test's library and puts the saved one back. GoogleTest calls
        // TearDown after a failed ASSERT as well, so later tests still find the program's
        // libraries.
        NumericalScaleLibrary = std::move(SavedReals);
        ColorScaleLibrary = std::move(SavedColors);
    }
};

std::vector<std::string> Row(const QTableWidget& G, int R)
{
    // A cell without an item is read as an empty string, so a missing text shows up as a failed
    // comparison and not as a null access.
    std::vector<std::string> out;
    for (int c = 0; c < G.columnCount(); ++c)
        out.push_back(G.item(R, c) ? G.item(R, c)->text().toStdString() : "");
    return out;
}

TEST_F(ScaleLibraries, TheIntervalsFollowTheLimitsAndTheColourOperationsKeepTheirSelectionAsTheGolden)
{
    TColorScaleDefinitionFrame f;
    f.ListOfReals.Clear();
    for (double v : {-Inf, 0.0, Inf})
        f.ListOfReals.Append(v);
    f.ListOfColors.Clear();
    f.ListOfColors.Append({0, 0, 1});
    f.UpdateControls();
    // Three limits give two intervals; a row shows a limit, the dots and the next limit.
    ASSERT_EQ(f.sgColorScale->rowCount(), 2);
    EXPECT_EQ(Row(*f.sgColorScale, 0), (std::vector<std::string>{"-Άπειρο", "..", "0.00"}));
    EXPECT_EQ(Row(*f.sgColorScale, 1), (std::vector<std::string>{"0.00", "..", "+Άπειρο"}));
    EXPECT_EQ(f.sgListOfReals->item(0, 2)->text().toStdString(), "-Άπειρο");
    // One colour: no deletion, no reversal; a new colour is mid grey.
    EXPECT_FALSE(f.bnDeleteColor->isEnabled());
    EXPECT_FALSE(f.bnReverse->isEnabled());
    f.bnInsertColor->click();
    f.bnInsertColor->click();
    ASSERT_EQ(f.ListOfColors.Count(), 3);
    EXPECT_TRUE(Same(f.ListOfColors.GetColor(2), {0.5, 0.5, 0.5}));
    // Red in the middle keeps the colours apart; otherwise the check after the move up could not
    // tell the grey one from its neighbour.
    f.ListOfColors.SetColor(1, {1, 0, 0});
    // Reversing keeps the same colour selected: the middle stays, the first
    // goes to the last row.
    f.ColorIndex = 1;
    f.bnReverse->click();
    EXPECT_EQ(f.ColorIndex, 1);
    EXPECT_TRUE(Same(f.ListOfColors.GetColor(0), {0.5, 0.5, 0.5}));
    f.ColorIndex = 0;
    // Reversing n colours sends index k to n - 1 - k, here 0 to 2, and the selection goes with it.
    f.bnReverse->click();
    EXPECT_EQ(f.ColorIndex, 2);
    EXPECT_TRUE(Same(f.ListOfColors.GetColor(2), {0.5, 0.5, 0.5}));
    // The selection follows the moved colour from 2 to 1, so repeated clicks would keep moving the
    // same one.
    f.bnMoveUp->click();
    EXPECT_EQ(f.ColorIndex, 1);
    EXPECT_TRUE(Same(f.ListOfColors.GetColor(1), {0.5, 0.5, 0.5}));
    // Shades are counted by the intervals, not by the colours: three limits give two shades
    // although three colours are listed.
    EXPECT_EQ(f.ColorScale.Shades().Count(), 2);

    // A present limit is not added twice; two limits allow no deletion.
    f.edValue->setText("0");
    // The button only judges whether the text is a number; the duplicate is refused by the click,
    // which leaves the count at 3.
    EXPECT_TRUE(f.bnInsertValue->isEnabled());
    f.bnInsertValue->click();
    EXPECT_EQ(f.ListOfReals.Count(), 3);
    f.edValue->setText("x1");
    EXPECT_FALSE(f.bnInsertValue->isEnabled());
    // Minus infinity is accepted as text even though it is already a limit.
    f.edValue->setText("-inf");
    EXPECT_TRUE(f.bnInsertValue->isEnabled());
    f.edValue->setText("25");
    // The limits are now minus infinity, 0, 25 and plus infinity, so the table grows to three
    // rows.
    f.bnInsertValue->click();
    EXPECT_EQ(f.ListOfReals.Count(), 4);
    EXPECT_EQ(f.sgColorScale->rowCount(), 3);
    // The golden image needs a fixed size, but not one smaller than the layout can take.
    f.resize(f.minimumSizeHint().expandedTo(QSize(420, 260)));
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "color_scale_definition_frame"));
    f.RealIndex = 1;
    f.bnDeleteValue->click();
    // The second click relies on the selection still standing on a limit that may be deleted. The
    // count goes from 4 to 2, the fewest that bound an interval.
    f.bnDeleteValue->click();
    EXPECT_EQ(f.ListOfReals.Count(), 2);
    EXPECT_FALSE(f.bnDeleteValue->isEnabled());
}

TEST_F(ScaleLibraries, ScalesTakenFromEitherLibraryAreNeverBuiltInAndSelectTheirFirstEntry)
{
    TColorScaleDefinitionFrame f;
    f.ListOfReals.Clear();
    for (double v : {-Inf, 1.0, 2.0, 3.0, 4.0, 5.0, Inf})
        f.ListOfReals.Append(v);
    // The last of seven rows is selected on purpose: the library scale has only four limits, so an
    // index kept from before would point past its end.
    f.RealIndex = 6;
    f.ColorIndex = 0;
    f.UpdateControls();
    // Takes the place of running the dialog modally. The two library buttons share this hook, so
    // the cast finds out which dialog was opened; returning true stands for OK.
    f.RunDialog = [](QDialog& D) {
        if (auto* lib = dynamic_cast<TNumericalScaleLibraryForm*>(&D)) {
            EXPECT_EQ(lib->GetSelectedScale()->Name, "Levels");
        }
        if (auto* lib = dynamic_cast<TColorScaleLibraryForm*>(&D)) {
            EXPECT_EQ(lib->GetSelectedScale()->Name, "Traffic");
            // A built-in scale keeps its list; a colour may be picked anew.
            EXPECT_FALSE(lib->bnInsertColor->isEnabled());
            EXPECT_FALSE(lib->bnReverse->isEnabled());
            // The picker writes its choice into the argument and returns true to have it taken,
            // which turns the first colour from green to black.
            lib->PickColor = [](vcTColor3& C) {
                C = {0, 0, 0};
                return true;
            };
            lib->ColorDoubleClick();
        }
        return true;
    };
    f.bnNumericalLibrary->click();
    EXPECT_EQ(f.ListOfReals.Count(), 4);
    // "Levels" is built in, but the frame's copy must not be, or its limits would be locked
    // against editing here.
    EXPECT_FALSE(f.ListOfReals.System);
    EXPECT_EQ(f.RealIndex, 0);
    EXPECT_TRUE(f.bnDeleteValue->isEnabled());
    f.bnColorLibrary->click();
    ASSERT_EQ(f.ListOfColors.Count(), 3);
    EXPECT_FALSE(f.ListOfColors.System);
    // The frame receives the scale as edited in the dialog, with black in place of green.
    EXPECT_TRUE(Same(f.ListOfColors.GetColor(0), {0, 0, 0}));
    EXPECT_TRUE(f.bnReverse->isEnabled());
    // OK wrote the dialog's copy back to the library.
    EXPECT_TRUE(Same(ColorScaleLibrary->GetGroup(0).GetList(0).GetColor(0), {0, 0, 0}));

    // Cancel changes nothing.
    f.ListOfColors.Clear();
    f.ListOfColors.Append({1, 1, 1});
    // False stands for Cancel, so the single white colour set above must survive the click.
    f.RunDialog = [](QDialog&) { return false; };
    f.bnColorLibrary->click();
    EXPECT_EQ(f.ListOfColors.Count(), 1);
}

TEST_F(ScaleLibraries, NewColourCategoriesAndScalesHoldOneWhiteColourAndCopiesAreNamedApartAsTheGolden)
{
    std::vector<std::string> asked;
    // Answers yes to each question and keeps its text. The handler refers to the local list, so
    // the old handler has to be back before the test ends.
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        asked.push_back(r.Text);
        return int(mrYes);
    });
    TColorScaleLibraryForm form;
    form.ImportLists();
    EXPECT_EQ(form.windowTitle().toStdString(), "Χρωματικές Κλίμακες");
    // The selection starts in the built-in category, which may not be deleted.
    EXPECT_FALSE(form.bnDeleteGroup->isEnabled());
    form.bnNewGroup->click();
    // The new category follows the two from SetUp and becomes the selected one, already holding a
    // scale.
    ASSERT_EQ(form.ListOfColorsRoot->GroupCount(), 3);
    EXPECT_EQ(form.ListOfColorsGroupIndex, 2);
    const TListOfColors* made = form.GetSelectedScale();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name, "Νέα κλίμακα");
    ASSERT_EQ(made->Count(), 1);
    EXPECT_TRUE(Same(made->GetColor(0), {1, 1, 1}));
    form.bnNewList->click();
    EXPECT_EQ(form.GetSelectedScale()->Name, "Νέα κλίμακα (1)");
    form.bnCopyList->click();
    // The copy adds a suffix to the full name of its source, so "(1)" is followed by a second
    // "(1)" and not raised to "(2)".
    EXPECT_EQ(form.GetSelectedScale()->Name, "Νέα κλίμακα (1) (1)");
    form.bnInsertColor->click();
    form.bnInsertColor->click();
    EXPECT_EQ(form.GetSelectedScale()->Count(), 3);
    EXPECT_EQ(form.ColorIndex, 0);
    form.ColorIndex = 2;
    // Deleting the last of three rows moves the selection to the new last row, 1, instead of
    // leaving it past the end.
    form.bnDeleteColor->click();
    EXPECT_EQ(form.ColorIndex, 1);
    form.resize(520, 360);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(form, "color_scale_library_form"));
    form.bnDeleteList->click();
    // Exactly one question has been asked, so deleting the colour above needed no confirmation.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Να διαγραφεί η κλίμακα 'Νέα κλίμακα (1) (1)';");
    // Without OK the library is untouched.
    EXPECT_EQ(ColorScaleLibrary->GroupCount(), 2);
    // The edits so far were made on the form's own copy; this call is what carries the third
    // category into the library.
    form.ExportLists();
    EXPECT_EQ(ColorScaleLibrary->GroupCount(), 3);
    SetMessageBoxHandler(old);
}

}  // namespace
}  // namespace vialtro

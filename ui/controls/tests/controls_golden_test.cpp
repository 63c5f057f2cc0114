// Golden images of the import wizard with a preview and of a typed grid,
// on the offscreen platform with Fusion and DejaVu Sans pinned.
#include "ui/controls/grid_extra.h"
#include "ui/controls/import_ascii_form.h"

#include "core/program_settings.h"
#include "core/tests/test_folders.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QRadioButton>
#include <QStyleFactory>

#include <filesystem>
#include <fstream>

using namespace vialtro;

namespace {

// Pins style and font for each test, since the pictures are compared with stored ones and text
// drawn in another font would differ.
class ControlsGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        SavedFont = QApplication::font();
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QFont f("DejaVu Sans");
        // A size in pixels does not depend on the screen's resolution, as one in points would.
        f.setPixelSize(12);
        QApplication::setFont(f);
    }
    void TearDown() override { QApplication::setFont(SavedFont); }
    QFont SavedFont;
};

::testing::AssertionResult MatchesGolden(QWidget& W, const std::string& Name)
{
    return vialtro::testing::WidgetMatchesGolden(W, Name);
}

}  // namespace

TEST_F(ControlsGolden, TheImportWizardShowsItsPreviewAsCommitted)
{
    vialtro::testing::TempFolder tmp;
    const auto path = tmp.Path / "points.txt";
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the form opens it. The empty third line and the Greek names are part of what is pictured.
    std::ofstream(path, std::ios::binary) << "1000.25,2000.50,101.3,Σ1\n1010.00,2004.75,102.1,Σ2\n\n1020.5,2010,103,Σ3\n";
    // These options are program-wide and are set here so that settings left by another test cannot
    // alter the picture.
    AsciiDelimiters = ",";
    AsciiDelimiters2.clear();
    AsciiMergeDelimiters = false;
    TImportASCIIForm form;
    form.PrepareImportForm(true, path.string(), "Εισαγωγή σημείων", {"X", "Y", "Z", "Όνομα"}, {0, 1});
    form.radUtf8->setChecked(true);
    form.ReadOptions();
    form.resize(720, 360);
    EXPECT_TRUE(MatchesGolden(form, "import_wizard"));
}

TEST_F(ControlsGolden, ATypedGridShowsItsTitlesNumbersAndValuesAsCommitted)
{
    TGridExtra grid(nullptr);
    grid.resize(320, 160);
    grid.SetColCount(4);
    // The third column holds text, the other two numbers.
    grid.ColKind[3] = geCellKind::geString;
    grid.SetCell(1, 0, std::string("Χ/Θ"));
    grid.SetCell(2, 0, std::string("Κλίση %"));
    grid.SetCell(3, 0, std::string("Σχόλιο"));
    // The count includes the title row, so the data rows are 1 to 3. Cell (3, 2) is never filled,
    // which puts an untouched cell in the picture.
    grid.SetRowCount(4);
    grid.SetCell(1, 1, 0.0);
    grid.SetCell(2, 1, 2.5);
    grid.SetCell(3, 1, std::string("αρχή"));
    grid.SetCell(1, 2, 120.0);
    grid.SetCell(2, 2, -3.25);
    grid.SetCellColor(2, 2, 0x000000C0);
    grid.SetCell(1, 3, 245.5);
    grid.SetCell(2, 3, 1.0);
    grid.SetCell(3, 3, std::string("τέλος"));
    grid.InitializeCols();
    EXPECT_TRUE(MatchesGolden(grid, "typed_grid"));
}

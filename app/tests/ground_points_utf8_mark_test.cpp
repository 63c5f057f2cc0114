// Ground points from a text file that opens with the UTF-8 mark, given as
// the user gives them in the main window: the plan's Import > Ground points,
// its column dialog, and the points' names in the terrain.
#include "app/tests/ground_points_import.h"
#include "app/tests/started_program_fixture.h"

#include "app/main_form.h"
#include "core/codepage.h"
#include "core/program_settings.h"
#include "document/project.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "ui/controls/import_ascii_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QRadioButton>
#include <QTableWidget>

#include <filesystem>
#include <fstream>
#include <string>

namespace vialtro::testing {
namespace {

// The started program is a member of the fixture, so it exists before the test body runs and lasts
// until the body has ended.
struct GroundPointsUtf8Mark : ::testing::Test {
    TStartedProgram Program{TStartedProgram::WithWelcomeScreen(false)};
};

TEST_F(GroundPointsUtf8Mark, TheMarkChoosesUtf8AndStaysOutOfTheFirstName)
{
    // NewProjectPlan takes the front of MainFormList without checking for an empty list, so a
    // failed start has to end the test here.
    ASSERT_TRUE(Program.Started);
    const struct {
        const char* Name;
        bool Mark;
        std::string FirstName;  // UTF-8, as the file holds it
        bool Utf8Chosen;
    } rows[] = {
        {"with the mark", true, "Σημείο1", true},
        {"plain ASCII", false, "P1", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TMainForm* form = nullptr;
        // Each row gets its own new project, so the two points counted below come from that row's
        // file alone.
        TOrizForm* plan = NewProjectPlan(form);
        ASSERT_NE(plan, nullptr);
        const std::filesystem::path file = Program.Root / (std::string(row.Name) + ".csv");
        {
            // The inner scope closes the stream, so the whole file is on disk before the import
            // reads it.
            std::ofstream out(file, std::ios::binary);
            if (row.Mark)
                out << Utf8ByteOrderMark;
            out << "1000,2000,100," << row.FirstName << "\n1010,2000,101,P2\n";
        }
        // ImportGroundPoints is not used because its dialog handler reports nothing back, and this
        // test has to look inside the column dialog.
        plan->ChooseFile = [file](bool, const std::string&, const std::string&) { return file.string(); };
        AsciiDelimiters = ",";
        AsciiDelimiters2.clear();
        AsciiMergeDelimiters = false;
        // Starts as the opposite of the expected value, so the check fails if the column dialog
        // never opens.
        bool utf8 = !row.Utf8Chosen;
        std::string preview;
        plan->ExecDialog = [&](QDialog& d) {
            if (auto* columns = dynamic_cast<TImportASCIIForm*>(&d)) {
                columns->ReadOptions();
                utf8 = columns->radUtf8->isChecked();
                // The name is the fourth field, yet sits in column 4 because column 0 holds no
                // field; an unset cell gives null and leaves the preview empty.
                if (QTableWidgetItem* cell = columns->StringGrid1->item(1, 4))
                    preview = cell->text().toStdString();
            }
            return int(QDialog::Accepted);
        };
        plan->findChild<QAction*>("mi_LoadASCIIGroundPoints")->trigger();
        QApplication::processEvents();
        // The handler holds references to this pass's locals, so it is removed before they go out
        // of scope.
        plan->ExecDialog = nullptr;
        EXPECT_EQ(utf8, row.Utf8Chosen) << "the dialog's file type";
        EXPECT_EQ(preview, row.FirstName) << "the preview's first name";
        TTerrain* ground = dynamic_cast<TTerrainSet&>(*form->Project->TerrainSet).CurrentTerrain;
        ASSERT_NE(ground, nullptr);
        ASSERT_EQ(ground->PointCount(), 2);
        EXPECT_EQ(std::string(ground->GetPoint(0).FName), row.FirstName)
            << "the first point's name";
    }
}

}  // namespace
}  // namespace vialtro::testing

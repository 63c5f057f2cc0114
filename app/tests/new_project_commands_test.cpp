// Commands of the plan and of the main window run on a new, empty project
// (File > New Project), each in a main window of its own: a command that has
// nothing to work on (no terrain, a terrain without points, no parcels, no
// expropriation zone, no roads, no pages, no drawing items, nothing
// selected) says why in a message and leaves the project as it was: no
// undo step, no mark of a change. They did nothing and said nothing, and
// the deletions of a terrain's triangles or contours marked the project
// changed.
#include "sample_window_fixture.h"

#include "core/translate.h"
#include "document/undo.h"
#include "parcels/ergo/kthm_ergo.h"
#include "plan/printing.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

#include <QAction>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

// The program's models, the parcels' work and the print pages among them,
// as the program registers them at its start.
struct NewProjectCommands : vialtro::testing::SampleWindow {
    NewProjectCommands()
    {
        parcels::RegisterParcelsWork(ProjectModelRegistry());
        RegisterPrintPages(ProjectModelRegistry());
    }
};

// What the project holds when the command runs.
enum class TStart {
    Empty,         // a new project as File > New Project makes it
    EmptyTerrain,  // and a terrain made by Terrain > New Terrain
};

struct TCase {
    const char* Entry;    // a command of the plan, else an action of the main window
    TStart Start;
    const char* Message;  // its text (in the translation table's key language); %s the terrain's name
};

const TCase Cases[] = {
    {"mi_CalculateTriangulation", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"tbCalculateTriangles", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_CalculateContours", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_ValidateTerrain", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_GetHeights", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_GapsToLines", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_LoadAsciiGround", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_SaveAsciiGround", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_DeleteTerrainPoints", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_DeleteTerrainTriangles", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_DeleteTerrainBreaklines", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_DeleteTerrainContours", TStart::Empty, "Δεν υπάρχει φυσικό έδαφος."},
    {"mi_DeleteTerrainVolume", TStart::Empty, "Δεν υπάρχουν ογκομετρικές διαφορές."},
    {"mi_CalculateTriangulation", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει σημεία."},
    {"tbCalculateContours", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει σημεία."},
    {"mi_CalculateConvexHull", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει σημεία."},
    {"tbValidateTerrain", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει σημεία."},
    {"mi_GapsToPerimeters", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει σημεία."},
    {"mi_GapsTriangulate", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει σημεία."},
    {"mi_SaveAsciiGround", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει σημεία."},
    {"mi_DeleteTerrainPoints", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει σημεία."},
    {"mi_DeleteTerrainTriangles", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει τρίγωνα."},
    {"mi_DeleteTerrainBreaklines", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει γραμμές αλλαγής κλίσης."},
    {"mi_DeleteTerrainPerimeters", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει περιμέτρους."},
    {"mi_DeleteTerrainOases", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει οάσεις."},
    {"mi_DeleteTerrainContours", TStart::EmptyTerrain, "Το έδαφος \"%s\" δεν έχει ισοϋψείς."},
    {"mi_UnCalcKthmParts", TStart::Empty, "Δεν υπάρχουν κτήματα στο έργο."},
    {"m_KExportKthmToDrawing", TStart::Empty, "Δεν υπάρχουν κτήματα στο έργο."},
    {"mi_RenumberKthmata", TStart::Empty, "Δεν υπάρχουν κτήματα στο έργο."},
    {"mi_KthmNamePositions", TStart::Empty, "Δεν υπάρχουν κτήματα στο έργο."},
    {"mi_DeleteCadastreProperties", TStart::Empty, "Δεν υπάρχουν κτήματα στο έργο."},
    {"mi_InsertApalLabels", TStart::Empty, "Δεν υπάρχει ζώνη απαλλοτρίωσης"},
    {"mi_DeleteCadastreZones", TStart::Empty, "Δεν υπάρχει ζώνη απαλλοτρίωσης"},
    {"mi_RoadPrintPrefs", TStart::Empty, "Δεν βρέθηκαν δρόμοι στο έργο."},
    {"mi_ResetPinakakia", TStart::Empty, "Δεν βρέθηκαν δρόμοι στο έργο."},
    {"mi_ArrayPinakakiaVertical", TStart::Empty, "Δεν βρέθηκαν δρόμοι στο έργο."},
    {"mi_ArrayPinakakiaHorizontal", TStart::Empty, "Δεν βρέθηκαν δρόμοι στο έργο."},
    {"mi_DelAllRoads", TStart::Empty, "Δεν βρέθηκαν δρόμοι στο έργο."},
    {"mi_ShowLse", TStart::Empty, "Δεν βρέθηκαν δρόμοι στο έργο."},
    {"mi_DeleteAllPages", TStart::Empty, "Δεν υπάρχουν σελίδες προς εκτύπωση."},
    {"mi_PreviewPage", TStart::Empty, "Δεν υπάρχουν σελίδες προς εκτύπωση."},
    {"mi_Print", TStart::Empty, "Δεν υπάρχουν σελίδες προς εκτύπωση."},
    // A file question came instead, and a PDF of no page was written with
    // nothing said; the printer's dialog, the drawing and the pages' DXF
    // likewise.
    {"mi_PrintPdf", TStart::Empty, "Δεν υπάρχουν σελίδες προς εκτύπωση."},
    {"mi_PrintPdf2", TStart::Empty, "Δεν υπάρχουν σελίδες προς εκτύπωση."},
    {"mi_PrintPages", TStart::Empty, "Δεν υπάρχουν σελίδες προς εκτύπωση."},
    {"mi_PrintToDrawing", TStart::Empty, "Δεν υπάρχουν σελίδες προς εκτύπωση."},
    {"mi_DxfOutPages", TStart::Empty, "Δεν υπάρχουν σελίδες προς εκτύπωση."},
    {"mi_DeleteDrawingItems", TStart::Empty, "Δεν υπάρχουν στοιχεία σχεδίου."},
    {"mi_DeleteEmptyLayers", TStart::Empty, "Δεν υπάρχουν κενές ενότητες."},
    {"mi_DeleteDrawingPolygonPatterns", TStart::Empty, "Δεν υπάρχουν διαγραμμίσεις."},
    {"mi_CenterObject", TStart::Empty, "Δεν έχετε επιλέξει κανένα στοιχείο."},
    {"mi_PrevItem", TStart::Empty, "Δεν έχετε επιλέξει κανένα στοιχείο."},
    {"mi_NextItem", TStart::Empty, "Δεν έχετε επιλέξει κανένα στοιχείο."},
};

// Every step of every history of the project.
std::vector<int32_t> Steps(TProject& Project)
{
    std::vector<int32_t> steps;
    for (TUndo* u : Project.Histories())
        steps.push_back(u ? u->ActPos() : -2);
    return steps;
}

TEST_F(NewProjectCommands, ACommandWithNothingToWorkOnSaysWhyAndChangesNothing)
{
    for (const TCase& c : Cases) {
        SCOPED_TRACE(std::string(c.Entry) + (c.Start == TStart::EmptyTerrain ? " on an empty terrain" : ""));
        Form = new TMainForm();
        Form->show();
        Form->Action("mi_NewFileOriz")->trigger();
        ASSERT_NE(Form->Project, nullptr);
        Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
        ASSERT_NE(Plan, nullptr);
        auto* set = dynamic_cast<TTerrainSet*>(Form->Project->TerrainSet.get());
        ASSERT_NE(set, nullptr);
        std::string text = TranslateText(c.Message);
        if (c.Start == TStart::EmptyTerrain) {
            Plan->Command("mi_NewTerrain")->trigger();
            ASSERT_NE(set->CurrentTerrain, nullptr) << "New Terrain made the current terrain";
            ASSERT_EQ(set->CurrentTerrain->PointCount(), 0);
            text = TranslateTextFmt(c.Message, {set->CurrentTerrain->Name});
        }
        // What the project is before the command: steps and mark.
        Form->Project->MarkHistoriesSaved();
        Form->Project->ForceSave = false;
        const std::vector<int32_t> before = Steps(*Form->Project);
        ASSERT_FALSE(Form->Project->Modified());
        Messages.clear();
        QAction* entry = Plan->Command(c.Entry);
        if (!entry)
            entry = Form->Action(c.Entry);
        ASSERT_NE(entry, nullptr);
        entry->setEnabled(true);  // the main tool bar's steps are on while a project is open
        entry->trigger();
        PumpEvents();
        EXPECT_EQ(Messages.size(), 1u) << "one message says why";
        EXPECT_EQ(Messages.empty() ? std::string() : Messages[0].Text, text);
        // Nothing to work on is no failure: the message informs.
        EXPECT_TRUE(Messages.empty() || Messages[0].Kind != TMsgKind::Error) << "an error box";
        EXPECT_EQ(Steps(*Form->Project), before) << "no undo step";
        EXPECT_FALSE(Form->Project->Modified()) << "the project is not marked changed";
        delete Form;
        Form = nullptr;
        Plan = nullptr;
    }
}

}  // namespace

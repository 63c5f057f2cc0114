// The terrain manager: reached from the plan window's Terrain menu on the
// sample, its grids of terrains and layers, its edits, its commands and the
// layer export.
#include "app/terrain_manager_form.h"
#include "sample_window_fixture.h"
#include "started_program_fixture.h"

#include "core/folders.h"
#include "core/log.h"
#include "document/translation_file.h"
#include "core/language.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/undo.h"
#include "document/project.h"
#include "graphics/graphics_start.h"
#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "plan/terrain_set_view_settings.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "platform/file_faults.h"
#include "properties/general_property.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_start.h"
#include "terrain/terrain_items.h"
#include "ui/controls/import_ascii_form.h"
#include "ui/propgrid/property_grid2.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/inspector_grid_view.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/workspaces.h"
#include "view3d/scene/project/project_scene.h"
#include "view3d/scene/scene_objects.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <sstream>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How far a button's picture on stands from its greyed picture: the
// largest difference of one colour channel at one pixel, both laid on white
// (0 when the two look alike).
int EnabledLookDiffers(const QAction& Button)
{
    const QSize side(16, 16);
    const auto onWhite = [&](QIcon::Mode Mode) {
        QImage image(side, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        Button.icon().paint(&painter, QRect(QPoint(0, 0), side), Qt::AlignCenter, Mode);
        painter.end();
        return image;
    };
    const QImage on = onWhite(QIcon::Normal), off = onWhite(QIcon::Disabled);
    int most = 0;
    for (int y = 0; y < side.height(); ++y)
        for (int x = 0; x < side.width(); ++x) {
            const QColor a = on.pixelColor(x, y), b = off.pixelColor(x, y);
            most = std::max({most, std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                             std::abs(a.blue() - b.blue())});
        }
    return most;
}

QAction* FindAction(const QList<QAction*>& actions, const QString& name)
{
    for (QAction* a : actions) {
        if (a->objectName() == name)
            return a;
        if (a->menu())
            if (QAction* found = FindAction(a->menu()->actions(), name))
                return found;
    }
    return nullptr;
}

struct TerrainManager : vialtro::testing::SampleWindow {
    TTerrainSet* Set = nullptr;

    void OpenSample()
    {
        SampleWindow::OpenSample();
        Set = dynamic_cast<TTerrainSet*>(Form->Project->TerrainSet.get());
        ASSERT_TRUE(Set && Set->Count() > 0);
    }
    // The dialog as the main window's command sets it up, not shown.
    std::unique_ptr<TTerrainManagerForm2> NewDialog()
    {
        auto dialog = std::make_unique<TTerrainManagerForm2>(Form);
        dialog->AlignDecimalNumbers = true;
        dialog->IndicateApproximation = 1;
        dialog->ParentForm = Plan;
        dialog->Project = Form->Project.get();
        dialog->Grx = Plan->Grx();
        dialog->TerrainSetViewSettings = dynamic_cast<TGrxOriz*>(Plan->Grx())->ViewVars.TerrainSet.get();
        dialog->resize(720, 420);
        dialog->UpdateTerrains();
        return dialog;
    }
    static int Column(TPropertyGrid2& Grid, const std::string& Name)
    {
        for (size_t c = 0; c < Grid.Columns.size(); ++c)
            if (Grid.Columns[c]->Names.back() == Name)
                return static_cast<int>(c);
        return -1;
    }
    static int RowOf(TPropertyGrid2& Grid, const std::string& Name)
    {
        const int c = Column(Grid, "Όνομα");
        for (int r = 1; r < Grid.RowCount(); ++r)
            if (TGeneralProperty* p = Grid.CellProperty(c, r); p && p->GetValue(-1) == Name)
                return r;
        return -1;
    }
};

TEST_F(TerrainManager, ThePlanWindowsTerrainMenuOpensItOverTheSampleAsTheGoldenShows)
{
    OpenSample();
    QAction* entry = FindAction(Form->menuBar()->actions(), "mi_TerrainManager2");
    ASSERT_NE(entry, nullptr) << "the Terrain menu of the plan merges into the main menu";
    EXPECT_EQ(entry->text().toStdString(), "Διαχείριση Εδάφους");
    ASSERT_NE(Plan->findChild<QAction*>("tbTerrainManager"), nullptr);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TTerrainManagerForm2*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->pgTerrains->Items.size(), size_t(Set->Count()));
        EXPECT_NE(dialog->CurrentTerrain, nullptr);
        dialog->resize(760, 440);
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*dialog, "terrain_manager"));
        dialog->accept();
    });
    entry->trigger();
    EXPECT_TRUE(seen);
}

// A new project has no terrain: the plan's "Terrain manager" button ended in
// the box "Cannot find selectable cell ... restart the program" and no
// manager. It opens with no terrain listed and only "New terrain" on; the
// terrain it makes is listed, current in the manager and in the project.
TEST_F(TerrainManager, OnANewProjectItOpensEmptyAndItsFirstTerrainBecomesTheCurrentOne)
{
    Form = new TMainForm();
    Form->show();
    Form->Action("mi_NewFileOriz")->trigger();
    ASSERT_NE(Form->Project, nullptr);
    Plan = dynamic_cast<TOrizForm*>(Form->CurrentWorkspace());
    ASSERT_NE(Plan, nullptr);
    auto* set = dynamic_cast<TTerrainSet*>(Form->Project->TerrainSet.get());
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->Count(), 0) << "a new project has no terrain";
    QAction* button = Plan->findChild<QAction*>("tbTerrainManager");
    ASSERT_NE(button, nullptr);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TTerrainManagerForm2*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_TRUE(dialog->pgTerrains->Items.empty());
        EXPECT_EQ(dialog->CurrentTerrain, nullptr);
        EXPECT_TRUE(dialog->tbNewTerrain->isEnabled());
        // On as it looks: its picture stands clearly apart from its greyed
        // one (the style's pale page barely changed when greyed).
        EXPECT_GT(EnabledLookDiffers(*dialog->tbNewTerrain), 100) << "New terrain looks greyed";
        for (QAction* off : {dialog->tbCopyTerrain, dialog->tbDeleteTerrain, dialog->tbSelectTerrain,
                             dialog->tbCopySelected, dialog->tbNewTerrainLayer, dialog->tbDeleteTerrainLayer,
                             dialog->tbSelectTerrainLayer, dialog->tbExportTerrainLayer,
                             dialog->tbImportTerrainLayer})
            EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
        dialog->tbNewTerrainClick();
        EXPECT_EQ(set->Count(), 1);
        EXPECT_EQ(dialog->pgTerrains->Items.size(), 1u);
        EXPECT_EQ(dialog->CurrentTerrain, set->GetTerrain(0));
        EXPECT_EQ(set->CurrentTerrain, set->GetTerrain(0));
        EXPECT_TRUE(dialog->tbCopyTerrain->isEnabled());
        EXPECT_TRUE(dialog->tbNewTerrainLayer->isEnabled());
        dialog->accept();
    });
    button->trigger();
    EXPECT_TRUE(seen) << "the terrain manager opened";
    for (const TMessageRequest& m : Messages)
        ADD_FAILURE() << "a message: " << m.Text;
}

// New project, the terrain manager, "abc" typed into the one empty cell,
// Enter: «TPropertyGrid2.SetEditText: ObjectProperty is nil.» with the
// advice to Save As and restart, in either language. An empty grid has no
// cell to edit: the keys change nothing and nothing is said.
void TypingIntoAnEmptyGridOfTheTerrainManagerSaysNothingAndChangesNothing(TerrainManager& t)
{
    t.Form = new TMainForm();
    t.Form->show();
    t.Form->Action("mi_NewFileOriz")->trigger();
    ASSERT_NE(t.Form->Project, nullptr);
    t.Plan = dynamic_cast<TOrizForm*>(t.Form->CurrentWorkspace());
    ASSERT_NE(t.Plan, nullptr);
    auto* set = dynamic_cast<TTerrainSet*>(t.Form->Project->TerrainSet.get());
    ASSERT_NE(set, nullptr);
    const bool changed = t.Form->Project->Modified();
    int typed = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TTerrainManagerForm2*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        for (TPropertyGrid2* grid : {dialog->pgTerrains, dialog->pgTerrainLayers}) {
            grid->setFocus();
            QApplication::processEvents();
            QWidget* keys = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
            QTest::keyClicks(keys, "abc");
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_TRUE(grid->Items.empty());
            ++typed;
        }
        dialog->accept();
    });
    t.Plan->findChild<QAction*>("tbTerrainManager")->trigger();
    EXPECT_EQ(typed, 2) << "the terrain manager opened";
    EXPECT_EQ(set->Count(), 0);
    EXPECT_EQ(t.Form->Project->Modified(), changed);
    for (const TMessageRequest& m : t.Messages)
        ADD_FAILURE() << "a message: " << m.Text;
}

TEST_F(TerrainManager, TypingIntoAnEmptyGridSaysNothingAndChangesNothing)
{
    TypingIntoAnEmptyGridOfTheTerrainManagerSaysNothingAndChangesNothing(*this);
}

struct TerrainManagerInEnglish : TerrainManager {
    std::string SavedLanguage = CurrentLanguage;
    TerrainManagerInEnglish()
    {
        const TTranslationFile table =
            ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", "EN");
    }
    ~TerrainManagerInEnglish() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
};

TEST_F(TerrainManagerInEnglish, TypingIntoAnEmptyGridSaysNothingAndChangesNothing)
{
    TypingIntoAnEmptyGridOfTheTerrainManagerSaysNothingAndChangesNothing(*this);
}

// The terrains' list was one row high: a second terrain needed the scroll
// bar. In the dialog's first size the list holds four terrains' rows.
TEST_F(TerrainManager, TheTerrainListHoldsSeveralRowsInTheDialogsFirstSize)
{
    OpenSample();
    for (int i = 0; i < 3; ++i)
        Set->NewTerrain();
    auto dialog = NewDialog();
    dialog->show();
    QApplication::processEvents();
    TPropertyGrid2& terrains = *dialog->pgTerrains;
    ASSERT_EQ(terrains.RowCount(), 5);
    int rows = 0;
    for (int r = 0; r < terrains.RowCount(); ++r)
        rows += terrains.RowHeight(r);
    EXPECT_GE(terrains.viewport()->height(), rows) << "the header and four rows";
    dialog->hide();
}

TEST_F(TerrainManager, TheGridsShowEveryTerrainAndTheCurrentTerrainsLayersAndADemHidesTheLayers)
{
    OpenSample();
    auto dialog = NewDialog();
    TPropertyGrid2& terrains = *dialog->pgTerrains;
    std::vector<std::string> titles;
    for (const auto& c : terrains.Columns)
        titles.push_back(FinishText(c->Names.back()));
    // Without a print job's settings the printable column is left out.
    EXPECT_EQ(titles, (std::vector<std::string>{"Id", "Όνομα", "Ορατό", "Επιλέξιμο", "Χρώμα", "Σημεία", "Ελάχιστο Z",
                                                "Μέγιστο Z", "Εμβαδό", "Επιφάνεια"}));
    EXPECT_EQ(terrains.RowCount(), Set->Count() + 1);
    ASSERT_NE(dialog->CurrentTerrain, nullptr);
    TTerrain& terrain = *dialog->CurrentTerrain;
    EXPECT_EQ(dialog->pgTerrainLayers->Items.size(), terrain.Layers.size());
    EXPECT_EQ(dialog->lbTerrainLayers->text().toStdString(), "Ενότητες - " + terrain.Name);
    EXPECT_FALSE(dialog->pnTerrainLayers->isHidden());
    // The sort button sits on "Id" while the grid sorts by name, and moves
    // to the name column after a click.
    EXPECT_EQ(terrains.SortColumn, 1);
    ASSERT_EQ(terrains.Columns[0]->Buttons.size(), 1u);
    EXPECT_TRUE(terrains.Columns[1]->Buttons.empty());
    terrains.Columns[0]->Buttons[0]->OnClick(*terrains.Columns[0]);
    EXPECT_EQ(terrains.SortColumn, 0);
    EXPECT_TRUE(terrains.Columns[0]->Buttons.empty());
    ASSERT_EQ(terrains.Columns[1]->Buttons.size(), 1u);

    // A grid (DEM) terrain shows no layers.
    const int32_t mode = terrain.TerrainMode;
    terrain.TerrainMode = 1;
    dialog->UpdateTerrainLayers();
    EXPECT_TRUE(dialog->pnTerrainLayers->isHidden());
    EXPECT_TRUE(dialog->tbTerrainLayers->isHidden());
    EXPECT_TRUE(dialog->lbTerrainLayers->isHidden());
    terrain.TerrainMode = mode;
    dialog->UpdateTerrainLayers();
    EXPECT_FALSE(dialog->pnTerrainLayers->isHidden());
}

// The name "Έδαφος μελέτης" showed as "μελέτης" and the titles as
// "Επιλέξιμο" cut short: the columns kept their first widths. Each column
// holds its title and its values whole, also after a rename.
TEST_F(TerrainManager, EveryColumnHoldsItsTitleAndItsValuesWhole)
{
    OpenSample();
    auto dialog = NewDialog();
    const auto check = [](TPropertyGrid2& Grid, const char* Which) {
        Grid.CalculateRequiredColumnWidths();
        for (size_t c = 0; c < Grid.Columns.size(); ++c) {
            const TPropertyGridColumn& column = *Grid.Columns[c];
            EXPECT_GE(Grid.ColWidth(static_cast<int>(c)), std::max(column.ReqWidthName, column.ReqWidthValues))
                << Which << " " << column.Identifier;
        }
    };
    check(*dialog->pgTerrains, "terrains");
    check(*dialog->pgTerrainLayers, "layers");
    ASSERT_NE(dialog->CurrentTerrain, nullptr);
    dialog->CurrentTerrain->Name = "Έδαφος μελέτης με πολύ μακρύτερο όνομα από πριν";
    dialog->UpdateTerrains();
    check(*dialog->pgTerrains, "terrains after a rename");
}

TEST_F(TerrainManager, EditsReachTheRowBeingEditedAndTheViewSettings)
{
    OpenSample();
    auto dialog = NewDialog();
    TPropertyGrid2& g = *dialog->pgTerrains;
    TTerrain* first = dialog->CurrentTerrain;
    ASSERT_NE(first, nullptr);
    const int row = RowOf(g, first->Name);
    ASSERT_GE(row, 1);
    // The name, through the grid's editor on its cell.
    g.SetCurrentCell(Column(g, "Όνομα"), row);
    ASSERT_EQ(dialog->GetCurrentTerrain(), first);
    g.SetEditText(Column(g, "Όνομα"), row, "Βουνό");
    EXPECT_EQ(first->Name, "Βουνό");
    EXPECT_EQ(dialog->lbTerrainLayers->text().toStdString(), "Ενότητες - Βουνό");
    // Visibility and selectability go into the plan view's settings; the
    // select command follows selectability.
    TTerrainViewSettings& settings = dialog->TerrainSetViewSettings->Terrain.GetViewSettings(first);
    const int visible = Column(g, "Ορατό");
    g.SetCurrentCell(visible, row);
    g.SetEditText(visible, row, "Όχι");
    EXPECT_FALSE(settings.Visible);
    g.OnToggleProperty(visible, row);
    EXPECT_TRUE(settings.Visible) << "a toggle takes the next value of the list";
    const int selectable = Column(g, "Επιλέξιμο");
    g.SetCurrentCell(selectable, row);
    g.SetEditText(selectable, row, "Όχι");
    EXPECT_FALSE(settings.Selectable);
    EXPECT_FALSE(dialog->tbSelectTerrain->isEnabled());
    EXPECT_FALSE(dialog->tbSelectTerrainLayer->isEnabled());
    g.SetEditText(selectable, row, "Ναι");
    EXPECT_TRUE(dialog->tbSelectTerrain->isEnabled());

    // Selecting the terrain's points in the plan.
    dialog->tbSelectTerrainClick();
    EXPECT_EQ(Plan->Grx()->SelectedCount(), first->PointCount());

    // A layer: made, named "Ενότητα %d", then deleted after the question;
    // Cancel keeps it.
    const size_t layers = first->Layers.size();
    dialog->tbNewTerrainLayerClick();
    ASSERT_EQ(first->Layers.size(), layers + 1);
    EXPECT_EQ(dialog->pgTerrainLayers->Items.size(), layers + 1);
    EXPECT_TRUE(dialog->tbDeleteTerrainLayer->isEnabled());
    TPropertyGrid2& l = *dialog->pgTerrainLayers;
    const int fresh = RowOf(l, first->Layers.back()->Name);
    ASSERT_GE(fresh, 1);
    l.SetCurrentCell(Column(l, "Όνομα"), fresh);
    EXPECT_EQ(dialog->CurrentTerrainLayer, first->Layers.back().get());
    Answers = {mrCancel};
    dialog->tbDeleteTerrainLayerClick();
    EXPECT_EQ(first->Layers.size(), layers + 1);
    dialog->tbDeleteTerrainLayerClick();
    EXPECT_EQ(first->Layers.size(), layers);
    EXPECT_EQ(Messages.back().Text.rfind("Να διαγραφεί η ενότητα", 0), 0u) << Messages.back().Text;
    EXPECT_EQ(Plan->Grx()->SelectedCount(), 0) << "the plan's selection goes before a layer";
}

// A terrain point selected in the plan, its terrain or its layer renamed in
// the terrain manager (Terrain > Terrain manager): the toolbar and the 3D
// list took the new name, while the plan's Properties panel kept showing
// the old one until the selection changed.
TEST_F(TerrainManager, ARenameReachesThePropertiesOfTheSelectedTerrainPoint)
{
    struct TCase {
        const char* Name;
        bool Layer;  // the layers grid, else the terrains grid
        const char* NewName;
    };
    const TCase cases[] = {
        {"the terrain renamed", false, "Renamed ground"},
        {"the layer renamed", true, "Renamed layer"},
    };
    OpenSample();
    TInspector2Form& inspector = *Form->HorInspectorForm;
    inspector.show();
    TTerrain& terrain = *Set->CurrentTerrain;
    ASSERT_GT(terrain.PointCount(), 5);
    ASSERT_EQ(terrain.Layers.size(), 1u) << "the point's layer";
    Plan->Grx()->ClearSelected();
    terrain.ElementItem(TTerrainElementKind::tePoint, 5).SelectItem();
    Plan->SelectionChanged();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string old = c.Layer ? terrain.Layers.front()->Name : terrain.Name;
        // The value cells of the Properties panel as it shows them.
        const auto shown = [&inspector] {
            std::vector<std::string> values;
            TInspectorGridView& grid = inspector.Grid();
            for (int r = 0; r < grid.GetRowCount(); ++r)
                values.push_back(grid.Cell(1, r));
            return values;
        };
        const auto holds = [](const std::vector<std::string>& Values, const std::string& Text) {
            return std::find(Values.begin(), Values.end(), Text) != Values.end();
        };
        ASSERT_TRUE(holds(shown(), old)) << ::testing::PrintToString(shown());
        bool renamed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TTerrainManagerForm2*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            TPropertyGrid2& grid = c.Layer ? *dialog->pgTerrainLayers : *dialog->pgTerrains;
            const int row = RowOf(grid, old);
            ASSERT_GE(row, 1);
            grid.SetCurrentCell(Column(grid, "Όνομα"), row);
            grid.SetEditText(Column(grid, "Όνομα"), row, c.NewName);
            renamed = true;
            // While the manager is open, and after it closes.
            EXPECT_TRUE(holds(shown(), c.NewName)) << ::testing::PrintToString(shown());
            EXPECT_FALSE(holds(shown(), old));
            dialog->accept();
        });
        FindAction(Form->menuBar()->actions(), "mi_TerrainManager2")->trigger();
        ASSERT_TRUE(renamed);
        EXPECT_EQ(c.Layer ? terrain.Layers.front()->Name : terrain.Name, c.NewName);
        EXPECT_TRUE(holds(shown(), c.NewName)) << ::testing::PrintToString(shown());
        EXPECT_FALSE(holds(shown(), old));
        EXPECT_EQ(Plan->Grx()->SelectedCount(), 1) << "the point stays selected";
    }
}

TEST_F(TerrainManager, TerrainsAreMadeCopiedAndDeletedButNeverTheLast)
{
    OpenSample();
    auto dialog = NewDialog();
    const int32_t count = Set->Count();
    dialog->tbNewTerrainClick();
    ASSERT_EQ(Set->Count(), count + 1);
    EXPECT_EQ(dialog->pgTerrains->RowCount(), count + 2);
    EXPECT_TRUE(dialog->tbDeleteTerrain->isEnabled());
    TTerrain* source = Set->GetTerrain(0);
    dialog->CurrentTerrain = source;
    Answers = {mrCancel};
    dialog->tbCopyTerrainClick();
    EXPECT_EQ(Set->Count(), count + 1);
    dialog->CurrentTerrain = source;
    dialog->tbCopyTerrainClick();
    ASSERT_EQ(Set->Count(), count + 2);
    EXPECT_EQ(Set->GetTerrain(count + 1)->PointCount(), source->PointCount());
    // Delete every terrain but one: the last one's button is disabled.
    while (Set->Count() > 1) {
        dialog->CurrentTerrain = Set->GetTerrain(Set->Count() - 1);
        dialog->tbDeleteTerrainClick();
    }
    EXPECT_FALSE(dialog->tbDeleteTerrain->isEnabled());
    EXPECT_EQ(Set->CurrentTerrain, Set->GetTerrain(0));
    EXPECT_EQ(dialog->pgTerrains->Items.size(), 1u);
    dialog->tbDeleteTerrainClick();
    EXPECT_EQ(Set->Count(), 1);
}

// The export writes 3 decimals, ", " or for ".csv" in any letter case the
// list separator and a space, UTF-8, names quoted where they hold the
// separator, a quote or a line end; an empty layer gives an empty file.
TEST_F(TerrainManager, TheLayerExportQuotesNamesInUtf8WithTheSeparatorOfItsExtension)
{
    TTerrainSet set;
    TTerrain& terrain = *set.NewTerrain();
    TTerrainLayer* layer = terrain.CurrentLayer;
    TTerrainLayer* other = terrain.NewLayer();
    terrain.RegisterLayer(other);
    const auto add = [&](double x, double y, double z, const std::string& name, TTerrainLayer* in) {
        TTerrainPoint p;
        p.FX = x, p.FY = y, p.FZ = z;
        p.FName = name;
        p.FLayer = in;
        terrain.PointList.push_back(p);
    };
    add(1.23456, -2.5, 100, "Σ1", layer);
    add(7, 8, 9, "skip", other);
    add(1e6 + 0.0006, 0, -0.25, "a,b", layer);
    add(0, 0, 0, "say \"x\"", layer);
    add(0, 0, 0, "two\nlines", layer);
    add(0, 0, 0, "x;y", layer);
    const char saved = CsvSeparator;
    CsvSeparator = ';';
    const std::string txt = TerrainLayerExportText(terrain, layer, "points.txt");
    EXPECT_EQ(txt, "1.235, -2.500, 100.000, Σ1\r\n"
                   "1000000.001, 0.000, -0.250, \"a,b\"\r\n"
                   "0.000, 0.000, 0.000, \"say \"\"x\"\"\"\r\n"
                   "0.000, 0.000, 0.000, \"two\nlines\"\r\n"
                   "0.000, 0.000, 0.000, x;y\r\n");
    for (const char* name : {"points.csv", "POINTS.CSV", "p.Csv"}) {
        const std::string csv = TerrainLayerExportText(terrain, layer, name);
        EXPECT_EQ(csv, "1.235; -2.500; 100.000; Σ1\r\n"
                       "1000000.001; 0.000; -0.250; a,b\r\n"
                       "0.000; 0.000; 0.000; \"say \"\"x\"\"\"\r\n"
                       "0.000; 0.000; 0.000; \"two\nlines\"\r\n"
                       "0.000; 0.000; 0.000; \"x;y\"\r\n")
            << name;
    }
    CsvSeparator = saved;
    TTerrainLayer* empty = terrain.NewLayer();
    terrain.RegisterLayer(empty);
    EXPECT_EQ(TerrainLayerExportText(terrain, empty, "e.txt"), "");
}

// The export goes through the dialog's save choice and replaces the file
// whole; a file that cannot be written is reported and the old one stays.
TEST_F(TerrainManager, TheExportReplacesTheFileSafelyAndReportsAFailure)
{
    OpenSample();
    auto dialog = NewDialog();
    ASSERT_NE(dialog->CurrentTerrainLayer, nullptr);
    const fs::path file = Root / "layer.txt";
    std::ofstream(file) << "old";
    dialog->ChooseExportFile = [&] { return std::optional<fs::path>(file); };
    dialog->tbExportTerrainLayerClick();
    EXPECT_EQ(ReadText(file), TerrainLayerExportText(*dialog->CurrentTerrain, dialog->CurrentTerrainLayer, file));
    EXPECT_NE(ReadText(file), "old");
    EXPECT_TRUE(Messages.empty());
    // A folder that does not exist.
    const fs::path nowhere = Root / "missing" / "layer.txt";
    EXPECT_FALSE(dialog->ExportTerrainLayer(nowhere));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].Text.find(nowhere.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(nowhere));
    // Cancel in the save dialog writes nothing.
    dialog->ChooseExportFile = [] { return std::optional<fs::path>(); };
    std::ofstream(file) << "kept";
    dialog->tbExportTerrainLayerClick();
    EXPECT_EQ(ReadText(file), "kept");
}

}  // namespace

TEST_F(TerrainManager, SelectedTerrainObjectsAreCopiedIntoTheChosenTerrainAfterTheQuestion)
{
    OpenSample();
    auto dialog = NewDialog();
    TTerrain* source = Set->GetTerrain(0);
    ASSERT_GT(source->TriangleCount(), 0);
    dialog->tbNewTerrainClick();
    TTerrain* target = Set->GetTerrain(Set->Count() - 1);
    Plan->Grx()->ClearSelected();
    source->ElementItem(TTerrainElementKind::teTriangle, 0).SelectItem();
    dialog->CurrentTerrain = target;
    Messages.clear();
    Answers = {mrCancel};
    dialog->tbCopySelectedClick();
    EXPECT_EQ(target->PointCount(), 0);
    dialog->tbCopySelectedClick();
    ASSERT_EQ(Messages.size(), 2u);
    EXPECT_NE(Messages[1].Text.find("    3 σημεία\n    1 τρίγωνο\n"), std::string::npos) << Messages[1].Text;
    EXPECT_EQ(target->PointCount(), 3);
    EXPECT_EQ(target->TriangleCount(), 1);
    EXPECT_EQ(target->GetPoint(0).FX, source->GetPoint(source->TriangleList[0].Points[0]).FX);
    // The copy is one step of the plan's history, which Undo takes back; it
    // made no step and no mark before.
    ASSERT_FALSE(Form->Project->OrizUndo->UndoCaptions().empty());
    EXPECT_EQ(Form->Project->OrizUndo->UndoCaptions().front(), TranslateText("Αντιγραφή στοιχείων εδάφους"));
    EXPECT_TRUE(Form->ProjectModified());
    Form->Action("mi_Undo")->trigger();
    EXPECT_EQ(target->PointCount(), 0);
    EXPECT_EQ(target->TriangleCount(), 0);
    // Into the terrain the triangle is of: refused, nothing copied.
    source->ElementItem(TTerrainElementKind::teTriangle, 0).SelectItem();
    dialog->CurrentTerrain = source;
    const int32_t points = source->PointCount();
    Messages.clear();
    dialog->tbCopySelectedClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].Text.find(source->Name), std::string::npos) << Messages[0].Text;
    EXPECT_EQ(source->PointCount(), points);
}

TEST_F(TerrainManager, PointsImportedFromATextFileJoinTheCurrentLayerAndTheCountsFollow)
{
    OpenSample();
    auto dialog = NewDialog();
    TTerrain* terrain = dialog->CurrentTerrain;
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(dialog->CurrentTerrainLayer, nullptr);
    const fs::path file = Root / "more.txt";
    std::ofstream(file, std::ios::binary) << "1,2,3,N1\n4,5,6,N2\n";
    AsciiDelimiters = ",";
    AsciiDelimiters2.clear();
    dialog->ImportCalls.ChooseFile = [&](const std::string&, const std::string&) { return file.string(); };
    dialog->ImportCalls.RunColumns = [](TImportASCIIForm& Columns) {
        Columns.ReadOptions();
        return int(QDialog::Accepted);
    };
    const int32_t before = terrain->PointCount(), inLayer = dialog->CurrentTerrainLayer->PointCount;
    ASSERT_TRUE(dialog->tbImportTerrainLayer->isEnabled());
    dialog->tbImportTerrainLayer->trigger();
    EXPECT_EQ(terrain->PointCount(), before + 2);
    EXPECT_EQ(dialog->CurrentTerrainLayer->PointCount, inLayer + 2);
    EXPECT_EQ(terrain->GetPoint(before).FName, "N1");
}

// A terrain without points has no heights: the manager printed its
// "Minimum Z" as the largest double (1797693134862315708... in a column
// as wide as the dialog) and "Maximum Z" as its negative; they are empty,
// its points 0. The first button, which makes a terrain, said "New ground
// line" in English.
struct TEmptyTerrainCase {
    const char* Name;
    const char* Language;
    const char* NewTerrainHint;
};

struct TerrainManagerEmptyTerrain : ::testing::TestWithParam<TEmptyTerrainCase> {
    vialtro::testing::TStartedProgram Program{[] {
        auto options = vialtro::testing::TStartedProgram::WithWelcomeScreen(false);
        options.Language = GetParam().Language;
        return options;
    }()};
};

TEST_P(TerrainManagerEmptyTerrain, ANewTerrainShowsNoHeightsAndTheButtonSaysWhatItMakes)
{
    const TEmptyTerrainCase& c = GetParam();
    ASSERT_TRUE(Program.Started);
    TMainForm* form = Program.Main;
    ASSERT_NE(form, nullptr);
    form->Action("mi_NewFileOriz")->trigger();
    QApplication::processEvents();
    ASSERT_NE(form->Project, nullptr);
    auto* plan = dynamic_cast<TOrizForm*>(form->CurrentWorkspace());
    ASSERT_NE(plan, nullptr);
    auto* set = dynamic_cast<TTerrainSet*>(form->Project->TerrainSet.get());
    ASSERT_NE(set, nullptr);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<TTerrainManagerForm2*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->tbNewTerrain->toolTip().toStdString(), c.NewTerrainHint);
        dialog->tbNewTerrain->trigger();
        ASSERT_EQ(set->Count(), 1);
        TPropertyGrid2& g = *dialog->pgTerrains;
        ASSERT_EQ(g.RowCount(), 2);
        const auto cell = [&](const char* Title) {
            const std::string title = TranslateText(Title);
            for (size_t col = 0; col < g.Columns.size(); ++col)
                if (g.Columns[col]->Names.back() == title)
                    if (TGeneralProperty* p = g.CellProperty(static_cast<int>(col), 1))
                        return p->GetValue(-1);
            ADD_FAILURE() << "no column " << title;
            return std::string("?");
        };
        EXPECT_EQ(cell("Σημεία"), "0");
        EXPECT_EQ(cell("Ελάχιστο Z"), "");
        EXPECT_EQ(cell("Μέγιστο Z"), "");
        // No column is widened by a number of hundreds of digits.
        for (int col = 0; col < g.ColCount(); ++col)
            EXPECT_LT(g.ColWidth(col), 250) << "column " << col;
        dialog->accept();
    });
    plan->findChild<QAction*>("tbTerrainManager")->trigger();
    EXPECT_TRUE(seen) << "the terrain manager opened";
}

const TEmptyTerrainCase EmptyTerrainCases[] = {
    {"English", "EN", "New terrain"},
    {"Greek", "EL", "Νέο έδαφος"},
};

INSTANTIATE_TEST_SUITE_P(EachLanguage, TerrainManagerEmptyTerrain, ::testing::ValuesIn(EmptyTerrainCases),
                         [](const ::testing::TestParamInfo<TEmptyTerrainCase>& info) { return info.param.Name; });

// The terrain manager's deletion of the terrain a road object of the 3D
// scene was built on: the 3D dock went on naming the road object after it
// ("Main alignment, Survey ground"); its name keeps the roads, and Undo
// gives it back with the terrain.
struct TerrainManagerWith3d : TerrainManager {
    TerrainManagerWith3d() { RegisterProjectScene3d(); }
};

TEST_F(TerrainManagerWith3d, ADeletedTerrainLeavesNoRoadObjectNamedAfterIt)
{
    OpenSample();
    const std::string name = Set->GetTerrain(0)->Name;
    auto* scene = dynamic_cast<TVialtro3d*>(Form->Project->Vialtro3d.get());
    ASSERT_NE(scene, nullptr);
    const auto names = [scene] {
        std::vector<std::string> n;
        for (const auto& o : scene->T3dObjects)
            if (o->CSectionListSet)
                n.push_back(o->Name);
        return n;
    };
    const std::vector<std::string> before = names();
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(std::all_of(before.begin(), before.end(),
                            [&](const std::string& n) { return n.ends_with(", " + name); }))
        << ::testing::PrintToString(before);
    auto dialog = NewDialog();
    dialog->tbNewTerrainClick();
    dialog->CurrentTerrain = Set->GetTerrain(0);
    Answers = {mrOk};
    dialog->tbDeleteTerrainClick();
    ASSERT_EQ(Set->Count(), 1);
    ASSERT_NE(Set->GetTerrain(0)->Name, name);
    std::vector<std::string> expected;
    for (const std::string& n : before)
        expected.push_back(n.substr(0, n.size() - name.size() - 2));
    EXPECT_EQ(names(), expected);
    Form->Action("mi_Undo")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(names(), before) << "Undo gives the names back";
}

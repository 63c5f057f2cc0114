// The run-off commands of the plan window over the sample project with a
// roundabout ring placed in it: the step dialog and its memory, the layers
// they fill and reuse, the ring's model terrain, the grade-line checks and
// the context entries. The ring's surface is a stand-in (a crown falling
// 2.5 % to both sides), put back after each test.
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_insert.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "plan/ui/tests/oriz_sample_fixture.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/project_models.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "plan/ui/runoff_commands.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "ui/tests/widget_golden.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

constexpr double HalfPi = 1.5707963267948966;

class RunOffCommands : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        // The road sets get their diagrams (and the roads the diagrams'
        // services), as in the program.
        Saved = RoadServices();
        SavedFactory = ProjectModelRegistry().Diagrams;
        RegisterDiagrams(ProjectModelRegistry());
        TOrizSampleTest::SetUp();
        SavedAlong = RunOffStepAlong;
        SavedAcross = RunOffStepAcross;
        SavedInternal = InternalFeaturesEnabled;
        RoadServices().FallAtXth = [](const TRoad&, double, double offset, double& angle) {
            angle = offset >= 0 ? -HalfPi : HalfPi;
            return 2.5;
        };
        RoadServices().ZAtXth = [](const TRoad&, double, double offset, double) {
            return 100 - 0.025 * std::fabs(offset);
        };
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return int(mrOk);
        });
        // A ring of radius 40 at the middle of the sample, with its grade
        // line, selected.
        TGrx& g = *Form->Grx();
        Ring = Horiz().NewRoad(true);
        TRoadEditState drawn;
        cx = (g.minX + g.maxX) / 2;
        cy = (g.minY + g.maxY) / 2;
        drawn.PrePnt = {{cx, cy}, {cx + 40, cy}};
        CreateCircularPIs(*Ring, drawn, false, Undefined, false);
        Ring->Calculate();
        Ring->GradeOptions.RoundAbout = true;
        Grade(*Ring);
        Select(*Ring);
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Previous);
        Form->ExecDialog = nullptr;
        RunOffStepAlong = SavedAlong;
        RunOffStepAcross = SavedAcross;
        InternalFeaturesEnabled = SavedInternal;
        TOrizSampleTest::TearDown();
        ProjectModelRegistry().Diagrams = SavedFactory;
        RoadServices() = Saved;
    }
    static void Grade(TRoad& Road)
    {
        TDiagramma& z = RoadDiagrams(Road)->ReNewDiagramma(0, "Z");
        z.NewPoint(0, 100);
        z.NewPoint(Road.EndXth(), 100);
    }
    void Select(TGrxItem& Item)
    {
        TGrx& g = *Form->Grx();
        g.ClearSelected();
        Item.SelectItem();
        g.SetCurrentItem(&Item);
    }
    // Answers the step dialog with the two texts (Cancel when Along is
    // empty), noting its caption and what it offered.
    void Answer(const QString& Along, const QString& Across)
    {
        Form->ExecDialog = [this, Along, Across](QDialog& d) {
            auto& f = dynamic_cast<TRunOffStepsDialog&>(d);
            Captions.push_back(f.windowTitle().toStdString());
            Offered.push_back({f.edAlong->text().toStdString(), f.edAcross->text().toStdString()});
            if (Along.isEmpty())
                return int(QDialog::Rejected);
            f.edAlong->setText(Along);
            f.edAcross->setText(Across);
            return int(QDialog::Accepted);
        };
    }
    TDrawingLayer* Layer(const std::string& Name) const { return Form->GetDrawing()->LayerByName(Name); }
    int LayersNamed(const std::string& Prefix) const
    {
        int n = 0;
        for (const auto& l : Form->GetDrawing()->LayerList)
            n += l->Name.rfind(Prefix, 0) == 0;
        return n;
    }
    std::vector<int> ContextIds()
    {
        Form->BuildOrizPopupMenu(Ring->iPI(0)->X, Ring->iPI(0)->Y);
        std::vector<int> ids;
        std::function<void(QMenu&)> collect = [&](QMenu& m) {
            for (QAction* a : m.actions()) {
                if (a->menu())
                    collect(*a->menu());
                else if (!a->isSeparator())
                    ids.push_back(a->property("vialtroTag").toInt());
            }
        };
        collect(*Form->Generalpopup);
        return ids;
    }
    static bool Has(const std::vector<int>& Ids, int Id) { return std::find(Ids.begin(), Ids.end(), Id) != Ids.end(); }

    TRoadServices Saved;
    decltype(ProjectModelRegistry().Diagrams) SavedFactory;
    double SavedAlong = 0, SavedAcross = 0;
    bool SavedInternal = false;
    TMessageBoxHandler Previous;
    std::vector<std::string> Messages, Captions;
    std::vector<std::pair<std::string, std::string>> Offered;
    TRoad* Ring = nullptr;
    double cx = 0, cy = 0;
};

}  // namespace

TEST_F(RunOffCommands, ASecondRunEmptiesAndReusesTheLayersAndTheStepsAreOfferedAgain)
{
    Answer("4", "0.5");
    const std::string lines = Ring->LayerWithSuffix("RunOffLines"), arrows = Ring->LayerWithSuffix("RunOffArrows");
    ASSERT_EQ(lines, "RunOffLines_" + Ring->Name());
    CreateRunOffLines(*Form, Ring, nullptr);
    ASSERT_NE(Layer(lines), nullptr);
    ASSERT_NE(Layer(arrows), nullptr);
    const int count = Layer(lines)->Count();
    EXPECT_GT(count, 50);
    EXPECT_EQ(Layer(arrows)->Count(), 2 * count);
    // Red 167, green 128, blue 45, in the drawing's packing.
    EXPECT_EQ(Layer(lines)->Color, 0xA7802D);
    EXPECT_EQ(Layer(arrows)->Color, 0xA7802D);
    // The defaults were offered the first time, the typed steps after it.
    ASSERT_EQ(Offered.size(), 1u);
    EXPECT_EQ(Offered[0], (std::pair<std::string, std::string>{"1.5", "0.5"}));
    EXPECT_EQ(Captions[0], "Δημιουργία γραμμών ροής");
    CreateRunOffLines(*Form, Ring, nullptr);
    EXPECT_EQ(Offered[1], (std::pair<std::string, std::string>{"4", "0.5"}));
    EXPECT_EQ(LayersNamed(lines), 1);
    EXPECT_EQ(LayersNamed(arrows), 1);
    EXPECT_EQ(Layer(lines)->Count(), count);
    // The ring command offers what the road command kept.
    Answer("", "");
    CreateRoundaboutRunOff(*Form, *Ring, false);
    EXPECT_EQ(Offered[2], (std::pair<std::string, std::string>{"4", "0.5"}));
    EXPECT_EQ(Layer(lines)->Count(), count);  // cancelled: nothing changed
    // The run is one undo step: undoing it takes the lines and arrows and
    // brings back those of the first run.
    Form->GetUndo()->UndoAction();
    EXPECT_EQ(Layer(lines)->Count(), count);
    EXPECT_EQ(Layer(arrows)->Count(), 2 * count);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(RunOffCommands, StepsThatAreNoPositiveNumberAreRefusedBeforeAnyLayerIsTouched)
{
    for (const auto& [along, across] : std::vector<std::pair<QString, QString>>{
             {"abc", "0.5"}, {"1.5", "INF"}, {"0", "0.5"}, {"1.5", "-1"}, {"nan", "0.5"}}) {
        Messages.clear();
        Answer(along, across);
        CreateRunOffLines(*Form, Ring, nullptr);
        EXPECT_EQ(Messages, std::vector<std::string>{"Μη αποδεκτός αριθμός."}) << along.toStdString();
        EXPECT_EQ(Layer(Ring->LayerWithSuffix("RunOffLines")), nullptr);
        EXPECT_EQ(RunOffStepAlong, SavedAlong);
        EXPECT_EQ(RunOffStepAcross, SavedAcross);
    }
}

TEST_F(RunOffCommands, TheRingModelReusesItsTerrainAndLeavesNoTemporaryLayerOrArrows)
{
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    ASSERT_NE(set, nullptr);
    const int terrains = set->Count();
    Answer("6", "0.5");
    CreateRoundaboutRunOff(*Form, *Ring, true);
    EXPECT_EQ(Captions.back(), "Δημιουργία μοντέλου");
    ASSERT_EQ(set->Count(), terrains + 1);
    TTerrain* model = set->CurrentTerrain;
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Name, "Μοντέλο δακτυλίου " + Ring->Name());
    const int points = model->PointCount();
    EXPECT_GT(points, 100);
    EXPECT_EQ(LayersNamed(Ring->LayerWithSuffix("RunOffLines")), 0);
    EXPECT_EQ(LayersNamed(Ring->LayerWithSuffix("RunOffBkLines")), 0);
    EXPECT_EQ(Layer(Ring->LayerWithSuffix("RunOffArrows")), nullptr);
    // Built again: the same terrain, started from no points.
    CreateRoundaboutRunOff(*Form, *Ring, true);
    EXPECT_EQ(set->Count(), terrains + 1);
    EXPECT_EQ(set->CurrentTerrain, model);
    EXPECT_EQ(model->PointCount(), points);
    EXPECT_EQ(LayersNamed(Ring->LayerWithSuffix("RunOffLines")), 0);
}

TEST_F(RunOffCommands, ARoadWithoutGradeLineIsNamedAndTheRingCommandsDrawNothing)
{
    RoadDiagrams(*Ring)->ReNewDiagramma(0, "Z").NewPoint(0, 100);  // one point is no grade line
    Answer("4", "0.5");
    CreateRoundaboutRunOff(*Form, *Ring, false);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν βρέθηκε μηκοτομή στον δρόμο " + Ring->Name() +
                               ".\rΧρειάζεται Υψομετρική διαμόρφωση δακτυλίου.");
    EXPECT_TRUE(Captions.empty());  // stopped before the steps were asked
    Messages.clear();
    CreateRunOffLines(*Form, Ring, nullptr);
    EXPECT_EQ(Messages, std::vector<std::string>{"Δεν βρέθηκε μηκοτομή στον δρόμο " + Ring->Name() + "."});
    EXPECT_EQ(Layer(Ring->LayerWithSuffix("RunOffLines")), nullptr);
    // A road set that is not in the plan draws nothing and says nothing.
    Messages.clear();
    EXPECT_FALSE(CreateRoadRunOffLines(*Form, 987654, 1.5, 0.5, true, false));
    EXPECT_TRUE(Messages.empty());
}

TEST_F(RunOffCommands, TheContextMenuOffersTheRingEntriesAndTheRoadMenuReachesThem)
{
    InternalFeaturesEnabled = false;
    std::vector<int> ids = ContextIds();
    EXPECT_TRUE(Has(ids, 604));
    EXPECT_TRUE(Has(ids, 605));
    EXPECT_TRUE(Has(ids, 485));
    EXPECT_FALSE(Has(ids, 602));  // an internal feature
    InternalFeaturesEnabled = true;
    EXPECT_TRUE(Has(ContextIds(), 602));
    // An open road offers neither the ring entries nor its lines.
    TRoad& open = *Horiz().RoadList.front();
    Select(open);
    Form->BuildOrizPopupMenu(open.iPI(0)->X, open.iPI(0)->Y);
    ids.clear();
    for (QAction* a : Form->Generalpopup->actions())
        ids.push_back(a->property("vialtroTag").toInt());
    EXPECT_FALSE(Has(ids, 602));
    EXPECT_FALSE(Has(ids, 604));
    // 605 by its id draws the ring's lines.
    Select(*Ring);
    Answer("4", "0.5");
    Form->PopupClicked(nullptr, 605, Ring->iPI(0)->X, Ring->iPI(0)->Y);
    ASSERT_NE(Layer(Ring->LayerWithSuffix("RunOffLines")), nullptr);
    EXPECT_GT(Layer(Ring->LayerWithSuffix("RunOffLines"))->Count(), 0);
    // The road menu's entries, and its line command refuses an open road.
    for (const char* name : {"mi_RunOffLines", "mi_RunOffRingLines", "mi_RunOffRingModel"})
        ASSERT_NE(Form->findChild<QAction*>(name), nullptr) << name;
    Select(open);
    Captions.clear();
    Form->findChild<QAction*>("mi_RunOffLines")->trigger();
    EXPECT_TRUE(Captions.empty());
    EXPECT_EQ(Messages.back(), "Ο δρόμος δεν είναι δακτύλιος ή βοηθητικός δρόμος πρόσβασης.");
    Form->findChild<QAction*>("mi_RunOffRingModel")->trigger();
    EXPECT_EQ(Messages.back(), "Ο δρόμος δεν είναι κλειστός.");
}

TEST_F(RunOffCommands, NewUniqueLayersTakeTheNextFreeNumber)
{
    TDrawing& d = *Form->GetDrawing();
    TDrawingLayer* a = NewUniqueDrawingLayer(d, "RunOffLinesX");
    TDrawingLayer* b = NewUniqueDrawingLayer(d, "RunOffLinesX");
    TDrawingLayer* c = NewUniqueDrawingLayer(d, "RunOffLinesX");
    EXPECT_EQ(a->Name, "RunOffLinesX");
    EXPECT_EQ(b->Name, "RunOffLinesX 1");
    EXPECT_EQ(c->Name, "RunOffLinesX 2");
    EXPECT_EQ(d.LayerList.back().get(), c);
}

TEST_F(RunOffCommands, TheRunOffLinesOfTheRingInTheSampleAndTheStepDialogLookAsTheirGoldens)
{
    Answer("3", "0.5");
    CreateRunOffLines(*Form, Ring, nullptr);
    // The ring sent behind everything ("Μεταφορά πίσω"), so that its filled
    // surface shows the lines drawn over it.
    TGrx& g = *Form->Grx();
    Select(*Ring);
    Form->PopupClicked(nullptr, 280, Ring->iPI(0)->X, Ring->iPI(0)->Y);
    // and the terrain behind the ring.
    auto* set = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    ASSERT_TRUE(set && set->CurrentTerrain);
    set->CurrentTerrain->ZIndex = Ring->zIndex - 1;
    g.ClearSelected();
    Form->show();
    Pump();
    g.SetExtents(cx - 48, cx + 48, cy - 48, cy + 48);
    g.ChangeWorld();
    const QImage frame = Form->PolyraControl->grab().toImage();
    EXPECT_TRUE(vialtro::testing::ImageMatchesGolden(frame, "runoff_lines_ring"));
    TRunOffStepsDialog dialog("Δημιουργία γραμμών ροής");
    dialog.edAlong->setText("1.5");
    dialog.edAcross->setText("0.5");
    dialog.show();
    Pump();
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(dialog, "runoff_steps_dialog"));
}

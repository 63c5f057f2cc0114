// The plan's Parcels menu over outlines that enclose nothing. "Calculate
// Burden Limit" over a zone without vertices let the kernel's error ("the
// vertex table is empty") escape to the program's last-resort box, with an
// undo block left open; a new zone ended after one click stayed as a zone of
// one vertex, recorded as a step.
#include "sample_window_fixture.h"
#include "command_checks.h"
#include "saved_blocks.h"
#include "vertex_table_edit.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/drawable_panel.h"
#include "graphics/drawable_panel_manager.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "engine/qt/polyra_control.h"
#include "parcels/ergo/kthm_ergo.h"
#include "parcels/items/kthma.h"
#include "parcels/items/zone_items.h"
#include "parcels/kernel/poly_set.h"
#include "plan/grx_oriz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "properties/inspector_presenter.h"
#include "ui/inspector/inspector2_form.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace vialtro;
using vialtro::testing::ChangedBlocks;
using vialtro::testing::SampleWindow;

namespace {

struct ParcelsMenu : SampleWindow {
    ParcelsMenu() { parcels::RegisterParcelsWork(ProjectModelRegistry()); }
    parcels::TKthmErgo* WorkOrNone() const
    {
        return dynamic_cast<parcels::TKthmErgo*>(Form->Project->KthmErgo.get());
    }
    parcels::TKthmErgo& Work() const { return *WorkOrNone(); }
    TUndo& History() const { return *Form->Project->OrizUndo; }
    void Run(const char* Entry)
    {
        QAction* entry = Plan->Command(Entry);
        ASSERT_NE(entry, nullptr) << Entry;
        entry->trigger();
        PumpEvents();
    }
    // Save after the main window's Undo writes Before, after its Redo After.
    void UndoAndRedoGiveBack(const std::map<std::string, std::string>& Before,
                             const std::map<std::string, std::string>& After)
    {
        Form->Action("mi_Undo")->trigger();
        PumpEvents();
        EXPECT_EQ(ChangedBlocks(Before, vialtro::testing::SavedData(*Form->Project, Root / "undone.qzw")), "");
        Form->Action("mi_Redo")->trigger();
        PumpEvents();
        EXPECT_EQ(ChangedBlocks(After, vialtro::testing::SavedData(*Form->Project, Root / "redone.qzw")), "");
    }
};

TEST_F(ParcelsMenu, TheBurdenLimitOverAZoneWithoutVerticesSaysWhyAndChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    ASSERT_NE(WorkOrNone(), nullptr);
    parcels::TApal& zone = *Work().NewApal(parcels::TApalLevel::apalUser);
    zone.NewLine();
    const std::vector<std::string> steps = History().UndoCaptions();
    const int32_t zones = Work().ApalCount(), burdens = Work().EpivCount();
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Messages[0].Text.rfind(TranslateText("Η εντολή δεν εκτελέστηκε"), 0), 0u) << Messages[0].Text;
    EXPECT_NE(Messages[0].Text.find(TranslateText("Ο πίνακας κορυφών είναι κενός")), std::string::npos)
        << Messages[0].Text;
    EXPECT_FALSE(History().StartedBlock()) << "no block is left open";
    EXPECT_EQ(History().UndoCaptions(), steps) << "a refused calculation leaves no step";
    EXPECT_EQ(Work().ApalCount(), zones);
    EXPECT_EQ(Work().EpivCount(), burdens);
    // The next edit is a step of its own.
    ASSERT_NO_FATAL_FAILURE(Run("mi_DeleteCadastreZones"));
    ASSERT_EQ(History().UndoCaptions().size(), steps.size() + 1);
    EXPECT_EQ(History().UndoCaptions().front(), TranslateText("Διαγραφή ζωνών απαλλοτρίωσης"));
}

// Parcels > New Expropriation Zone, one click in the plan, Esc.
TEST_F(ParcelsMenu, ANewZoneEndedAfterOneClickLeavesNoZoneAndNoStep)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    ASSERT_NE(WorkOrNone(), nullptr);
    const std::vector<std::string> steps = History().UndoCaptions();
    const int32_t zones = Work().ApalCount();
    QWidget* control = Plan->PolyraControl;
    for (int clicks : {1, 2, 3}) {
        ASSERT_NO_FATAL_FAILURE(Run("mi_NewApal"));
        ASSERT_NE(Plan->MouseFunc(), 0) << "the zone is drawn by clicks";
        for (int k = 0; k < clicks; ++k) {
            const QPoint at(control->width() / 3 + 40 * k, control->height() / 3 + (k == 2 ? 40 : 0));
            QTest::mouseMove(control, at);
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
        }
        QTest::keyClick(control, Qt::Key_Escape);
        PumpEvents();
        EXPECT_EQ(Plan->MouseFunc(), 0);
        if (clicks < 3) {
            EXPECT_EQ(Work().ApalCount(), zones) << clicks << " clicks make no zone";
            EXPECT_EQ(History().UndoCaptions(), steps) << clicks << " clicks make no step";
        } else {
            EXPECT_EQ(Work().ApalCount(), zones + 1) << "three vertices make a zone";
            ASSERT_EQ(History().UndoCaptions().size(), steps.size() + 1);
            EXPECT_EQ(History().UndoCaptions().front(), TranslateText("Εισαγωγή ζώνης απαλλοτρίωσης"));
        }
    }
    Form->Action("mi_Undo")->trigger();
    EXPECT_EQ(Work().ApalCount(), zones);
}

// Parcels > Tools > Renumber Parcels: over parcels already numbered in
// order it left an undo step that changed nothing and said nothing; now it
// says that nothing changed and leaves no step, and over parcels out of
// order it numbers them 1, 2, ... as one step of its name.
TEST_F(ParcelsMenu, RenumberingSaysWhenNothingChangedAndIsAStepOfItsNameWhenItRenumbers)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
    ASSERT_NE(WorkOrNone(), nullptr);
    // Three parcels side by side, as the parcel tools draw them.
    for (double x : {0.0, 40.0, 80.0}) {
        parcels::TKthma* parcel = Work().NewKthma(true);
        parcels::TVertexList* ring = parcel->PolySet()->NewLine(true);
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {30.0, 0.0}, {30.0, 30.0}, {0.0, 30.0}})
            ring->AddAfterLast(parcels::TVector2{477000 + x + dx, 4205500 + dy});
        parcel->SetLimitsInvalidated(true);
        parcel->FindNamePos();
    }
    std::vector<parcels::TKthma*> parcels = Work().Kthmata();
    ASSERT_EQ(parcels.size(), 3u);
    const auto names = [this] {
        std::vector<std::string> out;
        for (parcels::TKthma* k : Work().Kthmata())
            out.push_back(k->KthmaName());
        return out;
    };
    std::vector<std::string> ordered;
    for (size_t i = 0; i < parcels.size(); ++i)
        ordered.push_back(std::to_string(i + 1));
    // Numbered in order first, as the command leaves them.
    for (size_t i = 0; i < parcels.size(); ++i)
        parcels[i]->SetKthmaName(ordered[i]);
    const std::vector<std::string> steps = History().UndoCaptions();
    const std::string caption = TranslateText("Επαναρίθμηση Κτημάτων");
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("mi_RenumberKthmata"));
    ASSERT_EQ(Messages.size(), 1u) << "the user reads that nothing changed";
    EXPECT_EQ(Messages[0].Text, TranslateTextFmt("%s: δεν άλλαξε τίποτα.", {caption}));
    EXPECT_EQ(History().UndoCaptions(), steps) << "no step";
    EXPECT_EQ(names(), ordered);
    // Out of order: renumbered, one step of the command's name.
    parcels.back()->SetKthmaName("17");
    parcels.front()->SetKthmaName("9");
    const std::vector<std::string> before = names();
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("mi_RenumberKthmata"));
    EXPECT_TRUE(Messages.empty());
    EXPECT_EQ(names(), ordered);
    ASSERT_EQ(History().UndoCaptions().size(), steps.size() + 1);
    EXPECT_EQ(History().UndoCaptions().front(), caption);
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    EXPECT_EQ(names(), before);
}

// A parcels job on the sample: six parcels side by side across the Main
// alignment between P6 and P7, and an expropriation zone of the road.
struct ParcelsJob : ParcelsMenu {
    TRoad* Road = nullptr;
    int32_t RoadSet = -1;
    parcels::TVector2 From{}, Along{}, Left{};
    double Length = 0;
    // The point at Share of the tangent P6-P7, Across metres to its left.
    parcels::TVector2 At(double Share, double Across) const
    {
        return parcels::TVector2{From.X + Share * Length * Along.X + Across * Left.X,
                                 From.Y + Share * Length * Along.Y + Across * Left.Y};
    }
    static void Ring(parcels::TKthmPolygon& Item, const std::vector<parcels::TVector2>& Points)
    {
        parcels::TVertexList* line = Item.PolySet()->NewLine(true);
        for (const parcels::TVector2& p : Points)
            line->AddAfterLast(p);
        Item.SetLimitsInvalidated(true);
    }
    // The zone of the Main alignment, HalfWidth metres each side of P6-P7.
    void AddZone(double HalfWidth)
    {
        parcels::TApal& zone = *Work().NewApal(parcels::TApalLevel::apalUser);
        Ring(zone, {At(0.25, -HalfWidth), At(0.75, -HalfWidth), At(0.75, HalfWidth), At(0.25, HalfWidth)});
        zone.SetRoads({RoadSet});
    }
    void MakeJob(double HalfWidth = 25)
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
        ASSERT_NE(WorkOrNone(), nullptr);
        const TRoadSet* set = nullptr;
        for (const auto& s : Form->Project->Manager->RoadSets)
            if (s->Name == "Main alignment")
                set = s.get();
        ASSERT_NE(set, nullptr);
        RoadSet = set->Id;
        Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(set->Id));
        ASSERT_NE(Road, nullptr);
        int k = -1;
        for (int i = 0; i + 1 < Road->PICount(); ++i)
            if (Road->GetKorName(i) == "P6")
                k = i;
        ASSERT_GE(k, 0);
        const parcels::TVector2 a{Road->iPI(k)->X, Road->iPI(k)->Y}, b{Road->iPI(k + 1)->X, Road->iPI(k + 1)->Y};
        From = a;
        Length = std::hypot(b.X - a.X, b.Y - a.Y);
        Along = parcels::TVector2{(b.X - a.X) / Length, (b.Y - a.Y) / Length};
        Left = parcels::TVector2{-Along.Y, Along.X};
        for (int i = 0; i < 6; ++i) {
            const double from = 0.3 + 0.4 * i / 6, to = 0.3 + 0.4 * (i + 1) / 6;
            parcels::TKthma* parcel = Work().NewKthma(true);
            Ring(*parcel, {At(from, -60), At(to, -60), At(to, 60), At(from, 60)});
            parcel->SetKthmaName(std::to_string(i + 1));
            parcel->FindNamePos();
        }
        AddZone(HalfWidth);
        Form->Project->ForceSave = false;
    }
};

// An expropriation zone picked in the plan showed its name twice in the
// Properties panel: two "Name" rows editing the same name, one above the
// other. It shows one, with its maximum lambda and its road.
TEST_F(ParcelsJob, AZoneInThePropertiesShowsItsNameOnce)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    ASSERT_GE(Work().ApalCount(), 1);
    parcels::TApal& zone = *Work().Apal(Work().ApalCount() - 1);
    Plan->Grx()->ClearSelected();
    zone.SelectItem();
    Plan->SelectionChanged();
    if (!Form->HorInspectorForm->isVisible())
        Form->Action("mi_Properties")->trigger();
    TInspector2Form& inspector = *Form->HorInspectorForm;
    inspector.Refill();
    PumpEvents();
    TInspectorPresenter& rows = inspector.Presenter();
    std::vector<std::string> names;
    for (int r = 0; r < 200; ++r)
        if (TGeneralProperty* p = rows.GetProperty(r))
            names.push_back(p->Name);
    const auto count = [&](const char* Caption) {
        return std::count(names.begin(), names.end(), TranslateText(Caption));
    };
    EXPECT_EQ(count("Όνομα"), 1) << ::testing::PrintToString(names);
    EXPECT_EQ(count("Μέγιστο λ"), 1);
    EXPECT_EQ(count("Δρόμος"), 1);
}

// Insert Boundary Markers on a calculated job recorded no step: the Undo
// after it took Calculate Areas back and left the markers. Each command of
// the job is one step of its name; Undo takes its work back and leaves the
// earlier steps', Redo brings it again.
TEST_F(ParcelsJob, EachCommandOfTheJobIsOneStepOfItsName)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    TDrawing* drawing = dynamic_cast<TDrawing*>(Form->Project->PlanDrawing.get());
    ASSERT_NE(drawing, nullptr);
    const std::string markers = Work().Options.fApalLabelsLayer;
    const auto markerCount = [&] {
        TDrawingLayer* layer = drawing->LayerByName(markers);
        return layer ? layer->Count() : -1;
    };
    ASSERT_EQ(markerCount(), -1);
    struct TRow {
        const char* Entry;
        const char* Caption;
    };
    const TRow rows[] = {
        {"m_CalcEpivForRoad", "Υπολογισμός Ορίου Επιβάρυνσης"},
        {"mi_CalcKthmParts", "Υπολογισμός Εμβαδών"},
        {"mi_InsertApalLabels", "Εισαγωγή Δεικτών Ορίων"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Entry);
        const std::vector<std::string> steps = History().UndoCaptions();
        Messages.clear();
        ASSERT_NO_FATAL_FAILURE(Run(row.Entry));
        for (const auto& m : Messages)
            EXPECT_NE(m.Kind, TMsgKind::Error) << m.Text;
        ASSERT_EQ(History().UndoCaptions().size(), steps.size() + 1) << "one step";
        EXPECT_EQ(History().UndoCaptions().front(), TranslateText(row.Caption));
    }
    EXPECT_FALSE(Work().Epivs().empty()) << "a burden zone";
    EXPECT_EQ(Work().ApalLevel(), parcels::TApalLevel::apalFrozen) << "the areas calculated";
    const int32_t made = markerCount();
    ASSERT_GT(made, 0) << "the markers are drawn";
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    EXPECT_EQ(markerCount(), -1) << "Undo takes the markers back";
    EXPECT_EQ(Work().ApalLevel(), parcels::TApalLevel::apalFrozen) << "and leaves Calculate Areas";
    EXPECT_EQ(History().UndoCaptions().front(), TranslateText("Υπολογισμός Εμβαδών"));
    Form->Action("mi_Redo")->trigger();
    PumpEvents();
    EXPECT_EQ(markerCount(), made) << "Redo draws them again";
}

// Calculate Burden Limit run again over zones that have not changed
// recorded a step that held nothing Save writes (Undo then did nothing the
// user could see): it is no step and no change mark.
TEST_F(ParcelsJob, TheBurdenLimitCalculatedAgainOverTheSameZonesIsNoStep)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    const std::vector<std::string> steps = History().UndoCaptions();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), TranslateText("Υπολογισμός Ορίου Επιβάρυνσης"));
    const auto before = vialtro::testing::SavedData(*Form->Project, Root / "before.qzw");
    Form->Action("mi_SaveFile")->trigger();
    PumpEvents();
    ASSERT_FALSE(Form->Project->Modified());
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    EXPECT_EQ(History().UndoCaptions(), steps) << "no step of nothing";
    EXPECT_FALSE(Form->Project->Modified()) << "no change mark";
    EXPECT_EQ(vialtro::testing::ChangedBlocks(before, vialtro::testing::SavedData(*Form->Project, Root / "again.qzw")), "");
}

// Undo then Redo of Calculate Areas lost the vertex numbers the
// calculation gave.
TEST_F(ParcelsJob, RedoOfCalculateAreasBringsTheVertexNumbersBack)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    ASSERT_NO_FATAL_FAILURE(Run("mi_CalcKthmParts"));
    const int32_t numbers = Work().VertexLabels().Items.Count();
    ASSERT_GT(numbers, 0);
    Form->Action("mi_Undo")->trigger();
    PumpEvents();
    EXPECT_EQ(Work().VertexLabels().Items.Count(), 0);
    Form->Action("mi_Redo")->trigger();
    PumpEvents();
    EXPECT_EQ(Work().VertexLabels().Items.Count(), numbers);
}


// Calculate Areas over a parcel that crosses itself, taken back and given
// again (the parcel mended or not), wrote each "[Error] [Parcel N]: ..."
// line once more in the plan's messages at every run: the lines of the
// runs before stayed under the new ones. Each calculation shows what it
// said, each line once, as Recalculate Road does.
TEST_F(ParcelsJob, CalculateAreasWritesEachParcelsFaultOnceInMessages)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    parcels::TKthma* bow = Work().NewKthma(true);
    Ring(*bow, {At(0.32, 30), At(0.36, 50), At(0.36, 30), At(0.32, 50)});
    bow->SetKthmaName("99");
    bow->FindNamePos();
    const std::string fault =
        TranslateTextFmt("[Λάθος] %s", {TranslateText("[Κτημα ") + "99]: " + TranslateText("Τέμνει τον εαυτό του")});
    // The lines of the plan's messages, less their time of day.
    const auto lines = [&] {
        std::vector<std::string> texts;
        if (QTreeWidget* tree = Plan->OutputControl)
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                const std::string t = tree->topLevelItem(i)->text(0).toStdString();
                texts.push_back(t.substr(std::min(t.size(), t.find(' ') + 1)));
            }
        return texts;
    };
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    for (const char* run : {"first", "again after Undo Calculation", "again after Undo"}) {
        SCOPED_TRACE(run);
        if (std::string(run) == "again after Undo Calculation") {
            ASSERT_NO_FATAL_FAILURE(Run("mi_UnCalcKthmParts"));
        } else if (std::string(run) == "again after Undo") {
            Form->Action("mi_Undo")->trigger();
            PumpEvents();
        }
        ASSERT_EQ(Work().ApalLevel(), parcels::TApalLevel::apalUser);
        ASSERT_NO_FATAL_FAILURE(Run("mi_CalcKthmParts"));
        const std::vector<std::string> said = lines();
        EXPECT_EQ(std::count(said.begin(), said.end(), fault), 1) << ::testing::PrintToString(said);
        for (const std::string& line : said)
            EXPECT_EQ(std::count(said.begin(), said.end(), line), 1) << line;
    }
}

// Insert Boundary Markers where no expropriation zone is tied to a road
// drew nothing, said nothing, recorded a step and left an empty layer of
// markers, which the DXF then wrote. It says why, and makes no layer and no
// step; the zones tied to a road get their markers, and the user reads
// which zones had none.
TEST_F(ParcelsJob, BoundaryMarkersOnAZoneTiedToNoRoadSayWhyAndMakeNoEmptyLayer)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    TDrawing* drawing = dynamic_cast<TDrawing*>(Form->Project->PlanDrawing.get());
    ASSERT_NE(drawing, nullptr);
    const std::string markers = Work().Options.fApalLabelsLayer;
    parcels::TApal& tied = *Work().Apal(Work().ApalCount() - 1);
    tied.SetRoads({});
    const std::vector<std::string> steps = History().UndoCaptions();
    const int32_t layers = drawing->Count();
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("mi_InsertApalLabels"));
    EXPECT_EQ(drawing->LayerByName(markers), nullptr) << "no empty layer";
    EXPECT_EQ(drawing->Count(), layers);
    EXPECT_EQ(History().UndoCaptions(), steps) << "no step";
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].Text.find(tied.Name()), std::string::npos) << Messages[0].Text;
    EXPECT_EQ(Messages[0].Text,
              TranslateTextFmt("Δεν μπήκαν δείκτες ορίων: καμία ζώνη απαλλοτρίωσης δεν αντιστοιχεί σε δρόμο (%s).",
                               {tied.Name()}));
    // A second zone, tied to the road: its markers come, and the first is
    // named as left without.
    tied.SetRoads({});
    AddZone(10);
    parcels::TApal& second = *Work().Apal(Work().ApalCount() - 1);
    ASSERT_NE(&second, &tied);
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("mi_InsertApalLabels"));
    TDrawingLayer* layer = drawing->LayerByName(markers);
    ASSERT_NE(layer, nullptr);
    EXPECT_GT(layer->Count(), 0);
    ASSERT_EQ(History().UndoCaptions().size(), steps.size() + 1);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text,
              TranslateTextFmt("Δεν μπήκαν δείκτες ορίων στις ζώνες απαλλοτρίωσης που δεν αντιστοιχούν σε δρόμο (%s).",
                               {tied.Name()}));
}

// Each command of the parcels job that changes the file, given through the
// plan window's menu on a job of the sample: one step of its name, Close
// asks, and Undo, Redo and Undo again give back every block Save writes.
// Calculate Burden Limit left the burden's extra points out of its step;
// Delete all > Parcels on a calculated job left the vertex numbers and the
// merged zones, and Undo Calculation then said there were no parcels while
// a new zone said that the calculation must be undone.
struct ParcelsSteps : ParcelsJob {
    std::map<std::string, std::string> Blocks() { return vialtro::testing::SavedData(*Form->Project, Root / "copy.qzw"); }
    bool CloseAsks()
    {
        if (!Form->Project->Modified() && !Form->Project->DiffersFromFile())
            return false;
        Messages.clear();
        Answers = {mrCancel};
        Form->Action("mi_CloseFile")->trigger();
        PumpEvents();
        const bool asked = !Messages.empty();
        Answers.clear();
        EXPECT_NE(Form->Project, nullptr);
        return asked;
    }
    void Step(const char* Name)
    {
        Form->Action(Name)->trigger();
        PumpEvents();
    }
};

TEST_F(ParcelsSteps, EveryCommandOfTheJobIsOneStepOfItsNameThatUndoAndRedoGiveBackByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    struct TRow {
        const char* Entry;
        const char* Caption;
    };
    const TRow rows[] = {
        {"m_CalcEpivForRoad", "Υπολογισμός Ορίου Επιβάρυνσης"},
        {"mi_CalcKthmParts", "Υπολογισμός Εμβαδών"},
        {"mi_InsertApalLabels", "Εισαγωγή Δεικτών Ορίων"},
        {"mi_UnCalcKthmParts", "Αναίρεση Υπολογισμού"},
        {"mi_CalcKthmParts", "Υπολογισμός Εμβαδών"},
        {"mi_DeleteCadastreProperties", "Διαγραφή κτημάτων"},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Entry);
        const std::map<std::string, std::string> before = Blocks();
        const std::vector<std::string> steps = History().UndoCaptions();
        Messages.clear();
        ASSERT_NO_FATAL_FAILURE(Run(row.Entry));
        for (const auto& m : Messages)
            EXPECT_NE(m.Kind, TMsgKind::Error) << m.Text;
        ASSERT_EQ(History().UndoCaptions().size(), steps.size() + 1) << "one step";
        EXPECT_EQ(History().UndoCaptions().front(), TranslateText(row.Caption));
        const std::map<std::string, std::string> after = Blocks();
        EXPECT_NE(after, before) << "the command changes the file";
        EXPECT_TRUE(CloseAsks());
        Step("mi_Undo");
        EXPECT_EQ(ChangedBlocks(before, Blocks()), "") << "Undo";
        Step("mi_Redo");
        EXPECT_EQ(ChangedBlocks(after, Blocks()), "") << "Redo";
        Step("mi_Undo");
        EXPECT_EQ(ChangedBlocks(before, Blocks()), "") << "Undo again";
        Step("mi_Redo");
        EXPECT_EQ(ChangedBlocks(after, Blocks()), "") << "Redo again";
    }
    // All parcels gone: the calculation went with them, the work is
    // editable again and the two commands agree.
    EXPECT_EQ(Work().KthmaCount(), 0);
    EXPECT_EQ(Work().ApalLevel(), parcels::TApalLevel::apalUser);
    EXPECT_EQ(Work().VertexLabels().Items.Count(), 0) << "the vertex numbers go with the parcels";
    const std::vector<std::string> steps = History().UndoCaptions();
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("mi_UnCalcKthmParts"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, TranslateText("Δεν υπάρχουν κτήματα στο έργο."));
    EXPECT_EQ(History().UndoCaptions(), steps) << "nothing to take back, no step";
    // A new zone is drawn: the work is editable.
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("mi_NewApal"));
    EXPECT_TRUE(Messages.empty()) << Messages.front().Text;
    EXPECT_NE(Plan->MouseFunc(), 0) << "the zone is drawn by clicks";
    QTest::keyClick(Plan->PolyraControl, Qt::Key_Escape);
    PumpEvents();
}

// A job saved with its parcels deleted under its calculation (as the
// program did before): Undo Calculation takes the calculation back, one
// step, and the work is editable again. Over a job not calculated it says
// that nothing changed and leaves no step.
TEST_F(ParcelsSteps, UndoCalculationTakesBackACalculationWhoseParcelsAreGoneAndSaysWhenThereIsNone)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    const std::vector<std::string> steps = History().UndoCaptions();
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("mi_UnCalcKthmParts"));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, TranslateTextFmt("%s: δεν άλλαξε τίποτα.", {TranslateText("Αναίρεση Υπολογισμού")}));
    EXPECT_EQ(History().UndoCaptions(), steps);
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    ASSERT_NO_FATAL_FAILURE(Run("mi_CalcKthmParts"));
    ASSERT_EQ(Work().ApalLevel(), parcels::TApalLevel::apalFrozen);
    while (Work().KthmaCount() > 0)
        Work().DelKthma(0), Work().PackKthmata();
    ASSERT_GT(Work().VertexLabels().Items.Count(), 0);
    const std::map<std::string, std::string> before = Blocks();
    const size_t count = History().UndoCaptions().size();
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("mi_UnCalcKthmParts"));
    EXPECT_TRUE(Messages.empty()) << Messages.front().Text;
    ASSERT_EQ(History().UndoCaptions().size(), count + 1);
    EXPECT_EQ(History().UndoCaptions().front(), TranslateText("Αναίρεση Υπολογισμού"));
    EXPECT_EQ(Work().ApalLevel(), parcels::TApalLevel::apalUser);
    EXPECT_EQ(Work().VertexLabels().Items.Count(), 0);
    Step("mi_Undo");
    EXPECT_EQ(ChangedBlocks(before, Blocks()), "") << "Undo";
}

// A zone no wider than its Maximum lambda gives no burden zone: Calculate
// Burden Limit made none and said nothing, and Calculate Areas then
// stopped with "There is no burden zone". It says why at once, in its box
// and in the plan's messages, and leaves the project as it was.
TEST_F(ParcelsSteps, AZoneNoWiderThanItsMaximumLambdaSaysWhyAtTheBurdenLimitAndMakesNoStep)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob(14.58));  // 29.16 m, as drawn in the issue
    ASSERT_EQ(Work().Apal(0)->MaxLamda(), 30.0);
    const std::map<std::string, std::string> before = Blocks();
    const std::vector<std::string> steps = History().UndoCaptions();
    const bool modified = Form->Project->Modified();
    Plan->ClearOrizMessages();
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    const std::string why =
        TranslateTextFmt("Ο δρόμος \"%s\" δεν έχει ζώνη επιβάρυνσης: η ζώνη απαλλοτρίωσής του δεν είναι πουθενά "
                         "πλατύτερη από το Μέγιστο λ (%s m).",
                         {"Main alignment", "30.00"});
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Kind, TMsgKind::Error);
    EXPECT_EQ(Messages[0].Text, why);
    ASSERT_NE(Plan->OutputControl, nullptr);
    std::string listed;
    for (int i = 0; i < Plan->OutputControl->topLevelItemCount(); ++i)
        listed += Plan->OutputControl->topLevelItem(i)->text(0).toStdString() + "\n";
    EXPECT_NE(listed.find(why), std::string::npos) << listed;
    EXPECT_EQ(History().UndoCaptions(), steps) << "no step";
    EXPECT_TRUE(History().RedoCaptions().empty());
    EXPECT_FALSE(Form->Action("mi_Redo")->isEnabled()) << "nothing to redo";
    EXPECT_EQ(ChangedBlocks(before, Blocks()), "");
    EXPECT_EQ(Form->Project->Modified(), modified) << "the project is not marked changed";
    EXPECT_TRUE(Work().Epivs().empty());
    EXPECT_TRUE(Work().ApalBaseLines().empty());
    // A zone wider than lambda gives its burden zone, as before.
    Work().DelApal(0);
    Work().PackApals();
    AddZone(17.5);
    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    for (const auto& m : Messages)
        EXPECT_NE(m.Kind, TMsgKind::Error) << m.Text;
    EXPECT_EQ(Work().Epivs().size(), 1u);
    EXPECT_EQ(History().UndoCaptions().front(), TranslateText("Υπολογισμός Ορίου Επιβάρυνσης"));
}

// A road vertex moved under a calculated job (P7 typed 10 m north in the
// Road Vertex Table): the burden zone and the expropriation axis stay on
// the road as it was, and nothing said so. The plan's messages now say
// that the job must be calculated again (after Undo Calculation when the
// areas are calculated); once Undo has brought the road back, its
// recalculation says nothing of it.
TEST_F(ParcelsSteps, ARoadVertexMovedUnderACalculatedJobSaysThatTheJobMustBeCalculatedAgain)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
    const auto listed = [this] {
        std::string all;
        for (int i = 0; Plan->OutputControl && i < Plan->OutputControl->topLevelItemCount(); ++i)
            all += Plan->OutputControl->topLevelItem(i)->text(0).toStdString() + "\n";
        return all;
    };
    const std::string burdenOnly = TranslateTextFmt(
        "Ο δρόμος \"%s\" άλλαξε μετά τον υπολογισμό του ορίου επιβάρυνσης: η ζώνη επιβάρυνσης και ο άξονας "
        "απαλλοτρίωσης έμειναν στον δρόμο όπως ήταν. Υπολογίστε ξανά το όριο επιβάρυνσης και τα εμβαδά.",
        {"Main alignment"});
    const std::string withAreas = TranslateTextFmt(
        "Ο δρόμος \"%s\" άλλαξε μετά τον υπολογισμό του ορίου επιβάρυνσης: η ζώνη επιβάρυνσης και ο άξονας "
        "απαλλοτρίωσης έμειναν στον δρόμο όπως ήταν. Κάντε Αναίρεση Υπολογισμού και υπολογίστε ξανά το όριο "
        "επιβάρυνσης και τα εμβαδά.",
        {"Main alignment"});
    int p7 = -1;
    for (int i = 0; i < Road->PICount(); ++i)
        if (Road->GetKorName(i) == "P7")
            p7 = i;
    ASSERT_GE(p7, 0);
    for (const bool areas : {false, true}) {
        SCOPED_TRACE(areas ? "areas calculated" : "burden limit calculated");
        if (areas) {
            ASSERT_NO_FATAL_FAILURE(Run("mi_CalcKthmParts"));
        }
        const size_t burdens = Work().Epivs().size(), axes = Work().ApalBaseLines().size();
        const double x = Road->iPI(p7)->X, y = Road->iPI(p7)->Y;
        ASSERT_TRUE(vialtro::testing::TypeVertexInTheTable(*Plan, *Road, p7, x, y + 10));
        ASSERT_NEAR(Road->iPI(p7)->Y, y + 10, 0.001);
        const std::string after = listed();
        EXPECT_NE(after.find(areas ? withAreas : burdenOnly), std::string::npos) << after;
        // The job is as it was: its zones are not recalculated by the edit.
        EXPECT_EQ(Work().Epivs().size(), burdens);
        EXPECT_EQ(Work().ApalBaseLines().size(), axes);
        // Undo brings the road back: Recalculate Road then finds it where
        // the job was calculated, and says nothing of it.
        Step("mi_Undo");
        ASSERT_NEAR(Road->iPI(p7)->Y, y, 0.001);
        Plan->Grx()->ClearSelected();
        Plan->Grx()->SetCurrentItem(Road);
        Messages.clear();
        ASSERT_NO_FATAL_FAILURE(Run("mi_RecalcRoad"));
        const std::string undone = listed();
        EXPECT_NE(undone.find(TranslateText("Υπολογισμός δρόμου")), std::string::npos) << undone;
        EXPECT_EQ(undone.find(burdenOnly), std::string::npos) << undone;
        EXPECT_EQ(undone.find(withAreas), std::string::npos) << undone;
    }
}

}  // namespace

// A zone exactly as wide as its Maximum lambda (30.00 m across the road,
// lambda 30) has a burden band of no width: Calculate Burden Limit refused
// it for "the calculation gave none", where a narrower zone is told that
// it is nowhere wider than lambda. "No wider than" holds to the 0.01 m in
// which the calculation's two burden boundaries meet: up to it the zone is
// refused for that reason, with no step; a zone wider gives the band of
// its excess as its burden zone. The zones run 15 m (or so) each side of
// the road's axis, measured across it as the calculation measures.
TEST_F(ParcelsSteps, AZoneAsWideAsItsMaximumLambdaIsRefusedAsANarrowerOneIs)
{
    ASSERT_NO_FATAL_FAILURE(MakeJob());
    const std::string why =
        TranslateTextFmt("Ο δρόμος \"%s\" δεν έχει ζώνη επιβάρυνσης: η ζώνη απαλλοτρίωσής του δεν είναι πουθενά "
                         "πλατύτερη από το Μέγιστο λ (%s m).",
                         {"Main alignment", "30.00"});
    // From 0+760 to 0+900 of the road, every 2 m, HalfWidth each side.
    constexpr double From = 1760, To = 1900;
    const auto zoneAcross = [&](double HalfWidth) {
        while (!Work().Apals().empty()) {
            Work().DelApal(0);
            Work().PackApals();
        }
        parcels::TApal& zone = *Work().NewApal(parcels::TApalLevel::apalUser);
        const auto beside = [&](double Station, double Offset) {
            double x = 0, y = 0;
            int k = -1, e = -1;
            Road->PointPerpToAxis(Station, Offset, x, y, k, e, 0);
            return parcels::TVector2{x, y};
        };
        std::vector<parcels::TVector2> ring;
        for (double st = From; st <= To + 1e-6; st += 2)
            ring.push_back(beside(st, -HalfWidth));
        for (double st = To; st >= From - 1e-6; st -= 2)
            ring.push_back(beside(st, HalfWidth));
        Ring(zone, ring);
        zone.SetRoads({RoadSet});
        ASSERT_EQ(zone.MaxLamda(), 30.0);
    };
    struct TRow {
        double Width;
        bool Burden;
    };
    for (const TRow row : {TRow{29.98, false}, TRow{30.0, false}, TRow{30.002, false}, TRow{30.04, true},
                           TRow{30.2, true}}) {
        SCOPED_TRACE(std::to_string(row.Width) + " m wide");
        ASSERT_NO_FATAL_FAILURE(zoneAcross(row.Width / 2));
        const std::map<std::string, std::string> before = Blocks();
        const std::vector<std::string> steps = History().UndoCaptions();
        Messages.clear();
        ASSERT_NO_FATAL_FAILURE(Run("m_CalcEpivForRoad"));
        if (!row.Burden) {
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0].Kind, TMsgKind::Error);
            EXPECT_EQ(Messages[0].Text, why);
            EXPECT_TRUE(Work().Epivs().empty());
            EXPECT_EQ(History().UndoCaptions(), steps) << "no step";
            EXPECT_EQ(ChangedBlocks(before, Blocks()), "");
            continue;
        }
        for (const auto& m : Messages)
            EXPECT_NE(m.Kind, TMsgKind::Error) << m.Text;
        ASSERT_EQ(Work().Epivs().size(), 1u);
        double area = 0;
        for (int32_t r = 0; r < Work().Epivs()[0]->PolySet()->Count(); ++r)
            area += std::fabs(Work().Epivs()[0]->PolySet()->Line(r)->CalcSurface());
        // The band of the excess along the zone, tapered at its ends.
        const double band = (row.Width - 30) * (To - From);
        EXPECT_GT(area, band / 2);
        EXPECT_LT(area, band * 1.05);
        EXPECT_EQ(History().UndoCaptions().front(), TranslateText("Υπολογισμός Ορίου Επιβάρυνσης"));
        Step("mi_Undo");
        EXPECT_EQ(ChangedBlocks(before, Blocks()), "") << "Undo";
    }
}

// Parcels > New Parcel, given up with Esc after one click: the id it took
// went on being used, so that Save wrote another parcels' block with no
// step; drawn whole and undone, the same. Save writes, after Esc and
// after Undo, what it wrote before, and after Redo what it wrote after the
// parcel was made.
TEST_F(ParcelsMenu, AParcelGivenUpOrUndoneLeavesTheParcelsAsSaveWroteThem)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    ASSERT_NE(WorkOrNone(), nullptr);
    QWidget* control = Plan->PolyraControl;
    const auto saved = [&](const char* Name) { return vialtro::testing::SavedData(*Form->Project, Root / Name); };
    const std::map<std::string, std::string> before = saved("before.qzw");
    const auto draw = [&](int Clicks) {
        ASSERT_NO_FATAL_FAILURE(Run("mi_NewKthma"));
        for (int k = 0; k < Clicks; ++k) {
            const QPoint at(control->width() / 3 + 40 * k, control->height() / 3 + (k == 2 ? 40 : 0));
            QTest::mouseMove(control, at);
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
        }
        QTest::keyClick(control, Qt::Key_Escape);
        PumpEvents();
    };
    ASSERT_NO_FATAL_FAILURE(draw(1));
    EXPECT_EQ(ChangedBlocks(before, saved("given up.qzw")), "");
    const size_t parcels = Work().Kthmata().size();
    ASSERT_NO_FATAL_FAILURE(draw(3));
    ASSERT_EQ(Work().Kthmata().size(), parcels + 1);
    const std::map<std::string, std::string> made = saved("made.qzw");
    UndoAndRedoGiveBack(before, made);
}

// A parcel or zone begun from the Parcels menu, its vertices clicked, then a
// drag that began on a panel's caption in the plan: the press made the
// panel's move the window's mouse function in place of the drawing, which
// was never ended; once the panel was dropped, the window had no command
// under way and the parcels held an outline no step recorded. The press
// ends the drawing first, as one on the view's scroll controls does: an
// outline of too few vertices goes, one of three is one step of its name,
// which Undo and Redo give back byte for byte.
struct TPanelDragCase {
    const char* Entry;
    const char* Step;
    Qt::MouseButton Button;
};

struct ParcelsMenuPanelDrag : ParcelsMenu, ::testing::WithParamInterface<TPanelDragCase> {
    bool SavedInternal = InternalFeaturesEnabled;
    ~ParcelsMenuPanelDrag() override { InternalFeaturesEnabled = SavedInternal; }
};

TEST_P(ParcelsMenuPanelDrag, ADrawingEndedByAPanelsMoveIsAStepOrLeavesTheParcelsAsSaveWroteThem)
{
    const TPanelDragCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
    ASSERT_NE(WorkOrNone(), nullptr);
    Form->resize(1366, 728);
    // The plan's statistics panel, which the About box's switch of the
    // internal features offers.
    InternalFeaturesEnabled = true;
    dynamic_cast<TGrxOriz&>(*Plan->Grx()).ViewVars.DebugPanelVisible = true;
    QWidget* control = Plan->PolyraControl;
    control->repaint();
    PumpEvents();
    std::vector<TDrawablePanel*> panels;
    Plan->Grx()->GetVisiblePanels(panels);
    ASSERT_EQ(panels.size(), 1u);
    // A pixel of its caption bar away from its buttons, as the view lays
    // the panel out.
    const auto onCaption = [&](QPoint P) {
        TDrawablePanel* panel = nullptr;
        int32_t button = -1;
        return Plan->Grx()->PanelManager->GetPanelFromPoint(P.x(), P.y(), panel) &&
               !panel->GetPanelButtonFromPoint(P.x(), P.y(), button);
    };
    const auto findCaption = [&] {
        for (int y = 0; y < control->height(); y += 2)
            for (int x = 0; x < control->width(); x += 2)
                if (onCaption(QPoint(x, y)) && onCaption(QPoint(x + 8, y + 4)))
                    return QPoint(x + 8, y + 4);
        return QPoint(-1, -1);
    };
    const auto saved = [&](const std::string& Name) { return vialtro::testing::SavedData(*Form->Project, Root / Name); };
    for (int clicks : {1, 3}) {
        SCOPED_TRACE(std::to_string(clicks) + " vertices");
        const std::map<std::string, std::string> before = saved("before" + std::to_string(clicks) + ".qzw");
        const std::vector<std::string> steps = History().UndoCaptions();
        ASSERT_NO_FATAL_FAILURE(Run(c.Entry));
        ASSERT_NE(Plan->MouseFunc(), 0) << "the outline is drawn by clicks";
        for (int k = 0; k < clicks; ++k) {
            const QPoint at(control->width() / 2 + 60 * k, control->height() / 2 + (k == 2 ? 60 : 0));
            QTest::mouseMove(control, at);
            QTest::mouseClick(control, Qt::LeftButton, {}, at);
        }
        // (Where the last case's drag left it.)
        const QPoint caption = findCaption();
        ASSERT_GE(caption.x(), 0) << "the panel's caption is in the view";
        const QPoint to = caption + QPoint(80, 60);
        QTest::mouseMove(control, caption);
        QTest::mousePress(control, c.Button, {}, caption);
        for (int step = 1; step <= 4; ++step) {
            const QPoint p = caption + (to - caption) * step / 4;
            QMouseEvent move(QEvent::MouseMove, p, control->mapToGlobal(p), Qt::NoButton, c.Button, Qt::NoModifier);
            QApplication::sendEvent(control, &move);
        }
        // The right button's release opens the plan's pop-up, given up.
        QTimer popup;
        QObject::connect(&popup, &QTimer::timeout, [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
        popup.start(0);
        QTest::mouseRelease(control, c.Button, {}, to);
        PumpEvents();
        popup.stop();
        EXPECT_FALSE(Plan->Grx()->PreviewMode) << "the drawing ended";
        if (clicks < 3) {
            EXPECT_EQ(History().UndoCaptions(), steps) << "an outline of one vertex is no step";
            EXPECT_EQ(ChangedBlocks(before, saved("ended.qzw")), "");
            continue;
        }
        ASSERT_EQ(History().UndoCaptions().size(), steps.size() + 1);
        EXPECT_EQ(History().UndoCaptions().front(), TranslateText(c.Step));
        const std::map<std::string, std::string> made = saved("made.qzw");
        EXPECT_NE(ChangedBlocks(before, made), "");
        UndoAndRedoGiveBack(before, made);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachEntry, ParcelsMenuPanelDrag,
    ::testing::Values(TPanelDragCase{"mi_NewKthma", "Εισαγωγή κτήματος", Qt::RightButton},
                      TPanelDragCase{"mi_NewApal", "Εισαγωγή ζώνης απαλλοτρίωσης", Qt::RightButton},
                      TPanelDragCase{"mi_NewEpiv", "Εισαγωγή ζώνης επιβάρυνσης", Qt::RightButton},
                      TPanelDragCase{"mi_NewOldRoad", "Εισαγωγή ζώνης παλιού δρόμου", Qt::RightButton},
                      TPanelDragCase{"mi_NewKthma", "Εισαγωγή κτήματος", Qt::LeftButton}),
    [](const ::testing::TestParamInfo<TPanelDragCase>& i) {
        return std::string(i.param.Entry + 6) + (i.param.Button == Qt::LeftButton ? "Left" : "Right");
    });

// The plan's Parcels menu over outlines that enclose nothing. "Calculate
// Burden Limit" over a zone without vertices let the kernel's error ("the
// vertex table is empty") escape to the program's last-resort box, with an
// undo block left open; a new zone ended after one click stayed as a zone of
// one vertex, recorded as a step.
#include "sample_window_fixture.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "engine/qt/polyra_control.h"
#include "parcels/ergo/kthm_ergo.h"
#include "parcels/items/kthma.h"
#include "parcels/items/zone_items.h"
#include "parcels/kernel/poly_set.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <QAction>
#include <QtTest/QTest>

#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace vialtro;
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
    void MakeJob(double HalfWidth = 25)
    {
        ASSERT_NO_FATAL_FAILURE(OpenSample("Sample_EN.qzw"));
        ASSERT_NE(WorkOrNone(), nullptr);
        const TRoadSet* set = nullptr;
        for (const auto& s : Form->Project->Manager->RoadSets)
            if (s->Name == "Main alignment")
                set = s.get();
        ASSERT_NE(set, nullptr);
        Road = dynamic_cast<TRoad*>(Form->Project->Horiz->RoadByRoadSetId(set->Id));
        ASSERT_NE(Road, nullptr);
        int k = -1;
        for (int i = 0; i + 1 < Road->PICount(); ++i)
            if (Road->GetKorName(i) == "P6")
                k = i;
        ASSERT_GE(k, 0);
        const parcels::TVector2 a{Road->iPI(k)->X, Road->iPI(k)->Y}, b{Road->iPI(k + 1)->X, Road->iPI(k + 1)->Y};
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        const parcels::TVector2 u{(b.X - a.X) / length, (b.Y - a.Y) / length}, n{-u.Y, u.X};
        // The point at Along of the tangent's length, Across metres to its left.
        const auto at = [&](double Along, double Across) {
            return parcels::TVector2{a.X + Along * length * u.X + Across * n.X,
                                     a.Y + Along * length * u.Y + Across * n.Y};
        };
        const auto ring = [](parcels::TKthmPolygon& Item, const std::vector<parcels::TVector2>& Points) {
            parcels::TVertexList* line = Item.PolySet()->NewLine(true);
            for (const parcels::TVector2& p : Points)
                line->AddAfterLast(p);
            Item.SetLimitsInvalidated(true);
        };
        for (int i = 0; i < 6; ++i) {
            const double from = 0.3 + 0.4 * i / 6, to = 0.3 + 0.4 * (i + 1) / 6;
            parcels::TKthma* parcel = Work().NewKthma(true);
            ring(*parcel, {at(from, -60), at(to, -60), at(to, 60), at(from, 60)});
            parcel->SetKthmaName(std::to_string(i + 1));
            parcel->FindNamePos();
        }
        parcels::TApal& zone = *Work().NewApal(parcels::TApalLevel::apalUser);
        ring(zone, {at(0.25, -HalfWidth), at(0.75, -HalfWidth), at(0.75, HalfWidth), at(0.25, HalfWidth)});
        zone.SetRoads({set->Id});
        Form->Project->ForceSave = false;
    }
};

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

}  // namespace

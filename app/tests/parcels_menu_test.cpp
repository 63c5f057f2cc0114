// The plan's Parcels menu over outlines that enclose nothing. "Calculate
// Burden Limit" over a zone without vertices let the kernel's error ("the
// vertex table is empty") escape to the program's last-resort box, with an
// undo block left open; a new zone ended after one click stayed as a zone of
// one vertex, recorded as a step.
#include "sample_window_fixture.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/undo.h"
#include "engine/qt/polyra_control.h"
#include "parcels/ergo/kthm_ergo.h"
#include "parcels/items/kthma.h"
#include "parcels/items/zone_items.h"
#include "parcels/kernel/poly_set.h"

#include <QAction>
#include <QtTest/QTest>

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

}  // namespace

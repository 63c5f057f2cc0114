// The culvert section view: showing without a culvert, the caption with
// the road set's start chainage, the measure texts, the fixed quantity of
// the radio items, the edits' problems and what they refresh, the check of
// a structure whose invert has no length, and the window as a golden image.
#include "analysis/culverts/orz_texniko_item.h"
#include "analysis/culverts/texniko_calculator.h"
#include "analysis/culverts/texniko_section_paint.h"
#include "analysis/culverts/tests/embanked_road.h"
#include "road/road_services.h"

#include "analysis/culverts/ui/debug_texnika_form.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/translation_file.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/polyra_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace vialtro {
namespace {

using culvert_test::TEmbankedRoad;

polyra::vcTVector2 WorldPoint(double X, double Y)
{
    polyra::vcTVector2 v;
    v.X = X;
    v.Y = Y;
    return v;
}

struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Saved;
    TMessages()
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 1;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Saved); }
};

// A complete culvert at station 200 of the embanked road, in its section
// view.
struct TShownCulvert : TEmbankedRoad {
    TMessages messages;
    TOrzTexnikoItem* t = nullptr;
    TfrmDebugTexnika form;
    explicit TShownCulvert(double StartChainage = 0) : TEmbankedRoad(60)
    {
        TOrzTexnikoItem::Register();
        GiveProjectTerrain();
        road.GetRoadSet()->Options.StartKilometer = StartChainage;
        t = dynamic_cast<TOrzTexnikoItem*>(road.NewTexniko());
        t->Calculator().SetKmPos(StartChainage + 200);
        form.Texniko = t;
        form.FormShow();
    }
    ~TShownCulvert() { RoadServices().NewTexniko = nullptr; }
    const TOrzTexnikoData& d() const { return t->Data(); }
};

TEST(SectionView, ShowingWithoutACulvertRaisesItsMessage)
{
    TfrmDebugTexnika form;
    try {
        form.FormShow();
        FAIL() << "shown without a culvert";
    } catch (const EVialtroError& e) {
        EXPECT_STREQ(e.what(), "Δεν έχει οριστεί τεχνικό.");
    }
}

TEST(SectionView, TheCaptionCarriesTheStationWithTheRoadSetsStartChainage)
{
    TShownCulvert c(1000);
    ASSERT_EQ(c.t->CalcLevel(), 3);
    EXPECT_EQ(c.d().fKmPos, 200);
    EXPECT_EQ(c.form.windowTitle().toStdString(), "Διατομή τεχνικού  \"Κιβωτοειδής οχετός\" (Χ.Θ.=1+200.00)");
}

TEST(SectionView, MeasuresShowLengthSlopeAndDifferencesWithoutDividingByZero)
{
    const struct {
        polyra::vcTVector2 A, B;
        const char* Text;
    } cases[] = {
        {{-2, 100}, {3, 101}, "L=5.099  s=20.000%  dX=5.000  dH=1.000"},
        {{1, 100}, {1, 102}, "L=2.000  s=+Inf  dX=0.000  dH=2.000"},
        {{1, 100}, {1, 97}, "L=3.000  s=-Inf  dX=0.000  dH=-3.000"},
        {{4, 4}, {4, 4}, "L=0.000  s=NaN  dX=0.000  dH=0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TfrmDebugTexnika::MeasureText(c.A, c.B), c.Text);
}

TEST(SectionView, RadioItemsNameTheFixedQuantityAndDisableItsEdit)
{
    const int fixed[4] = {0, 2, 1, 3};
    for (int item = 0; item < 4; ++item) {
        EXPECT_EQ(TfrmDebugTexnika::FixedPointOfItem(item), fixed[item]);
        EXPECT_EQ(TfrmDebugTexnika::ItemOfFixedPoint(fixed[item]), item);
    }
    TShownCulvert c;
    QLineEdit* edits[4] = {c.form.txtHeightL, c.form.txtHeightR, c.form.txtHeightMiddle, c.form.txtSlope};
    for (int item : {1, 2, 3, 0}) {
        c.form.optFixedButtons[item]->click();
        EXPECT_EQ(c.d().fFixedPoint, fixed[item]) << item;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(edits[i]->isEnabled(), i != item) << item << " " << i;
    }
}

TEST(SectionView, TextsThatAreNotNumbersOrNegativeAreMarkedAndNotApplied)
{
    TShownCulvert c;
    const double height = c.d().fHeight, slab = c.d().fPlakaH;
    c.form.txtHeight->setText("1,5");
    EXPECT_EQ(c.form.ProblemOf(c.form.txtHeight), TfrmDebugTexnika::NotNumeric);
    EXPECT_EQ(c.form.txtHeight->toolTip().toStdString(), "Πρέπει να εισάγετε αριθμητική τιμή.");
    c.form.txtHeight->setText("");
    EXPECT_EQ(c.form.ProblemOf(c.form.txtHeight), TfrmDebugTexnika::NotNumeric);
    EXPECT_EQ(c.d().fHeight, height);
    c.form.txtPlakaH->setText("-0.1");
    EXPECT_EQ(c.form.ProblemOf(c.form.txtPlakaH), TfrmDebugTexnika::NotPositive);
    EXPECT_EQ(c.d().fPlakaH, slab);
    // A number clears the mark and is applied.
    c.form.txtHeight->setText("1.5e0");
    EXPECT_EQ(c.form.ProblemOf(c.form.txtHeight), TfrmDebugTexnika::NoProblem);
    EXPECT_EQ(c.d().fHeight, 1.5);
    // A falling slope is taken.
    c.form.txtSlope->setText("-2");
    EXPECT_EQ(c.form.ProblemOf(c.form.txtSlope), TfrmDebugTexnika::NoProblem);
    EXPECT_NEAR(c.d().fState.fSlope, -2, 1e-9);
    // A coping margin above the coping height is applied and marked.
    c.form.txtKoronidaPer->setText("0.3");
    EXPECT_EQ(c.d().fKoronidaPer, 0.3);
    EXPECT_EQ(c.form.ProblemOf(c.form.txtKoronidaPer), TfrmDebugTexnika::CopingProblem);
    c.form.txtKoronidaH->setText("0.4");
    EXPECT_EQ(c.form.ProblemOf(c.form.txtKoronidaPer), TfrmDebugTexnika::NoProblem);
    EXPECT_TRUE(c.messages.Shown.empty());
}

TEST(SectionView, ALevelEditRefreshesTheOtherThreeAndTheTopsoilAllFour)
{
    TShownCulvert c;
    // The left level is fixed: the axis level turns the invert line about it.
    c.form.txtHeightMiddle->setText("43");
    EXPECT_EQ(c.form.txtHeightMiddle->text().toStdString(), "43");
    EXPECT_NEAR(c.d().fState.fAxisAltitude, 43, 1e-9);
    char right[32];
    std::snprintf(right, sizeof right, "%.3f", c.d().fState.fBottomR.Z);
    EXPECT_EQ(c.form.txtHeightR->text().toStdString(), right);
    std::snprintf(right, sizeof right, "%.3f", c.d().fState.fSlope);
    EXPECT_EQ(c.form.txtSlope->text().toStdString(), right);
    // The topsoil reruns the calculation; every level follows.
    c.form.txtFytika->setText("0.5");
    EXPECT_EQ(c.d().fFytika, 0.5);
    std::snprintf(right, sizeof right, "%.3f", c.d().fState.fBottomL.Z);
    EXPECT_EQ(c.form.txtHeightL->text().toStdString(), right);
}

TEST(SectionView, AnInvertOfNoPlanLengthFailsTheStructureCheckInsteadOfDividingByZero)
{
    TShownCulvert c;
    EXPECT_TRUE(c.form.StructureValid());
    auto& s = const_cast<TOrzTexnikoData&>(c.d()).fState;
    s.fBottomR.X = s.fBottomL.X;
    s.fBottomR.Y = s.fBottomL.Y;
    EXPECT_FALSE(c.form.StructureValid());
    // Below level 3 the check fails, and showing marks the height.
    TShownCulvert failed;
    failed.t->Calc()->SetHeight(40);
    ASSERT_LT(failed.t->CalcLevel(), 3);
    TfrmDebugTexnika form;
    form.Texniko = failed.t;
    form.FormShow();
    EXPECT_EQ(form.ProblemOf(form.txtHeight), TfrmDebugTexnika::StructureProblem);
}

// Opened from the plan, the view fitted its scale to the panel before the
// window had its size: the culvert came out a few pixels wide. Shown as the
// program shows it (FormShow, then the window), the structure and its
// embankment fill the panel.
TEST(SectionView, OpensFittedToTheCulvertAndItsEmbankmentNotAFewPixelsWide)
{
    for (auto [w, h] : {std::pair{900, 560}, {1300, 700}}) {
        SCOPED_TRACE(w);
        TShownCulvert c;
        c.form.resize(w, h);
        c.form.show();
        QApplication::processEvents();
        const TPolyraPanel& p = *c.form.pnl;
        double x0, y0, x1, y1;
        ASSERT_TRUE(TexnikoStructureExtent(c.d(), x0, y0, x1, y1));
        const polyra::vcTVector2 a = p.WorldToScreen(WorldPoint(x0, y0)), b = p.WorldToScreen(WorldPoint(x1, y1));
        const double across = std::abs(b.X - a.X), up = std::abs(b.Y - a.Y);
        // One of the two fills nine tenths of the panel, and both fit in it.
        EXPECT_GT(std::max(across / p.width(), up / p.height()), 0.85);
        EXPECT_LE(across, p.width() + 1);
        EXPECT_LE(up, p.height() + 1);
        for (const polyra::vcTVector2& q : {a, b}) {
            EXPECT_GE(q.X, -1);
            EXPECT_LE(q.X, p.width() + 1);
            EXPECT_GE(q.Y, -1);
            EXPECT_LE(q.Y, p.height() + 1);
        }
        // The slab is a wide box, not a few pixels.
        EXPECT_GT(across, 200);
    }
}

TEST(SectionView, TheComputedCulvertShowsAsTheGoldenWindow)
{
    TShownCulvert c(1000);
    c.form.show();
    QApplication::processEvents();
    c.form.FormShow();
    c.form.CanvasVisible = true;
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(c.form, "culvert_section_view"));
}

// The view's captions went through Qt's own lookup, which has no
// translator here: title, side panel and "Επαναφορα" stayed Greek in
// English.
TEST(SectionView, InEnglishTheViewShowsEnglishAsItsGoldenWindow)
{
    const TTranslationFile table = ReadTranslationFile(std::filesystem::path(VIALTRO_TEST_DATA) / ".." / ".." / ".." /
                                                       ".." / ".." / "resources" / "i18n" / "i18n.txt");
    SetTranslations(table.Entries, table.Present);
    SetTranslationLanguages("EL", "EN");
    struct TGreekAgain {
        ~TGreekAgain() { FreeTranslations(); }
    } greekAgain;
    TShownCulvert c(1000);
    EXPECT_EQ(c.form.windowTitle().toStdString(), "Culvert section  \"Box culvert\" (Station=1+200.00)");
    for (const QLabel* l : c.form.findChildren<QLabel*>())
        for (QChar ch : l->text())
            EXPECT_FALSE(ch.unicode() >= 0x370 && ch.unicode() <= 0x3FF) << l->text().toStdString();
    c.form.show();
    QApplication::processEvents();
    c.form.FormShow();
    c.form.CanvasVisible = true;
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(c.form, "culvert_section_view_en"));
}

}  // namespace
}  // namespace vialtro

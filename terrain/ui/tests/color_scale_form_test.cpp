// The project colour scales dialog: zones shown through the display gamma,
// inserted, deleted, graded and reversed on working copies, and written
// back only on export.
#include "terrain/ui/color_scale_form.h"

#include "document/project.h"
#include "ui/context_help.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>

#include <cmath>
#include <limits>

namespace vialtro {
namespace {

// Builds a scale whose zone k has red k / 10, green 0.5 and blue 1 - k / 10. Zone 1 is (0.1, 0.5,
// 0.9), so red or blue tells which zone a colour came from, while green does not.
TColorScale Scale(const char* Name, std::initializer_list<double> Values)
{
    TColorScale s;
    s.Name = Name;
    int k = 0;
    for (double v : Values) {
        const double c = k / 10.0;
        s.Stops.push_back({v, c, 0.5, 1 - c});
        ++k;
    }
    return s;
}

struct TScalesFixture {
    TProject Project;
    TColorScaleForm Form;
    TScalesFixture()
    {
        // One scale of three zones and one of eight; after the import the first is shown, and
        // tests that need more zones switch to index 1.
        Project.ColorScales = {Scale("Κλίσεις", {0, 10, 20}), Scale("Ορατότητα", {0, 1, 2, 3, 4, 5, 6, 7})};
        Form.ImportColorScales(Project);
    }
    // Refers to the scale chosen at the moment of the call, so it has to be called again after the
    // combo box changes.
    TColorScale& Shown() { return *Form.Shown(); }
    std::vector<double> Values()
    {
        std::vector<double> v;
        for (const TColorScaleStop& z : Shown().Stops)
            v.push_back(z.Value);
        return v;
    }
    void Type(const char* Text)
    {
        Form.edLimit->setText(QString::fromUtf8(Text));
    }
};

// A missing item and an empty text both come back as an empty string.
std::string Cell(const QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* i = g->item(r, c);
    return i ? i->text().toStdString() : std::string();
}

}  // namespace

TEST(ColorScaleForm, ZonesShowThroughTheDisplayGammaAsTheGolden)
{
    TScalesFixture f;
    EXPECT_EQ(f.Form.windowTitle().toStdString(), "Ρύθμιση Χρωματικών Κλιμάκων");
    EXPECT_EQ(HelpContextOf(&f.Form), 2222);
    EXPECT_FALSE(f.Form.windowFlags() & Qt::WindowCloseButtonHint);
    ASSERT_EQ(f.Form.cbColorScale->count(), 2);
    EXPECT_EQ(f.Form.cbColorScale->currentText().toStdString(), "Κλίσεις");
    // 0.5 shows as round(255 * 0.5^(1/2.2)) = 186; 0 and 1 stay.
    TColorScaleStop z{0, 0.5, 0, 1};
    EXPECT_EQ(TColorScaleForm::DisplayColor(z), QColor(186, 0, 255));
    EXPECT_EQ(f.Form.Shapes[1]->palette().color(QPalette::Window), TColorScaleForm::DisplayColor(f.Shown().Stops[1]));
    // The form is not on screen, so isVisible would be false for its children; isVisibleTo tells
    // whether a swatch would appear with the form. Zones 0 to 2 have one, 3 does not.
    EXPECT_TRUE(f.Form.Shapes[2]->isVisibleTo(&f.Form));
    EXPECT_FALSE(f.Form.Shapes[3]->isVisibleTo(&f.Form));
    // A row runs from the zone's own limit to the limit of the next zone. The last zone has no
    // next one and ends at plus infinity.
    EXPECT_EQ(Cell(f.Form.sgLeft, 1, 0), "10.00");
    EXPECT_EQ(Cell(f.Form.sgLeft, 1, 1), "-");
    EXPECT_EQ(Cell(f.Form.sgLeft, 1, 2), "20.00");
    EXPECT_EQ(Cell(f.Form.sgLeft, 2, 2), "+Άπειρο");
    EXPECT_EQ(Cell(f.Form.sgLeft, 3, 0), "");
    // Deleting and grading wait for marked zones, while reversing works on the whole scale and
    // needs none.
    EXPECT_FALSE(f.Form.bnDeleteZone->isEnabled());
    EXPECT_FALSE(f.Form.bnGrade->isEnabled());
    EXPECT_TRUE(f.Form.bnReverse->isEnabled());
    EXPECT_FALSE(f.Form.bnInsertZone->isEnabled());
    // False marks the zone; true, used further down, opens the colour choice instead.
    f.Form.SwatchClick(1, false);
    EXPECT_TRUE(f.Form.bnDeleteZone->isEnabled());
    f.Form.resize(360, 330);
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f.Form, "color_scale_form"));
}

TEST(ColorScaleForm, ALimitSplitsItsZoneAndOneBelowTheFirstLeadsInsteadOfLandingSecond)
{
    struct TCase {
        const char* Text;
        std::vector<double> Values;
        int32_t At;        // the new zone
        int32_t ColourOf;  // the zone whose colour it takes, before the insertion
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 12.5 falls in the zone from 10 to 20, so it becomes zone 2 with the colour of zone 1. An
    // equal limit goes after the one already there, and a limit below the first takes the first
    // zone's colour.
    const TCase cases[] = {
        {"12.5", {0, 10, 12.5, 20}, 2, 1},
        {"10", {0, 10, 10, 20}, 2, 1},
        {"25", {0, 10, 20, 25}, 3, 2},
        {"-5", {-5, 0, 10, 20}, 0, 0},
        {"-inf", {-inf, 0, 10, 20}, 0, 0},
    };
    for (const TCase& c : cases) {
        TScalesFixture f;
        // Copied rather than referred to, because the insertion shifts the stops and may move them
        // in memory.
        const TColorScaleStop before = f.Shown().Stops[static_cast<size_t>(c.ColourOf)];
        f.Type(c.Text);
        ASSERT_TRUE(f.Form.bnInsertZone->isEnabled()) << c.Text;
        f.Form.bnInsertZoneClick();
        EXPECT_EQ(f.Values(), c.Values) << c.Text;
        const TColorScaleStop& made = f.Shown().Stops[static_cast<size_t>(c.At)];
        EXPECT_EQ(made.R, before.R) << c.Text;
        EXPECT_EQ(made.B, before.B) << c.Text;
        EXPECT_TRUE(f.Form.edLimit->text().isEmpty());
    }
    // A decimal comma, an overflowing number, NaN and plus infinity are refused; of the infinities
    // only the negative one may be a lower limit.
    for (const char* bad : {"", "abc", "1,5", "1e999", "nan", "inf", "+INF", "-INFINITY"}) {
        TScalesFixture f;
        f.Type(bad);
        EXPECT_FALSE(f.Form.bnInsertZone->isEnabled()) << bad;
        // The handler is called directly, past the disabled button, so it must check the text by
        // itself.
        f.Form.bnInsertZoneClick();
        EXPECT_EQ(f.Values().size(), 3u) << bad;
    }
}

TEST(ColorScaleForm, EnterInsertsMinusInfinityInAnyCaseAndIsSwallowed)
{
    TScalesFixture f;
    f.Type("-InF");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the result can be checked at once.
    QApplication::sendEvent(f.Form.edLimit, &enter);
    ASSERT_EQ(f.Shown().Count(), 4);
    EXPECT_TRUE(std::isinf(f.Shown().Stops[0].Value) && f.Shown().Stops[0].Value < 0);
    EXPECT_EQ(Cell(f.Form.sgLeft, 0, 0), "-Άπειρο");
    // The new first zone ends where the former first zone begins.
    EXPECT_EQ(Cell(f.Form.sgLeft, 0, 2), "0.00");
    // Enter on an invalid text does nothing and goes no further.
    f.Type("x");
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(f.Form.edLimit, &again);
    EXPECT_EQ(f.Shown().Count(), 4);
    // Had the key reached the dialog, a default button could have closed it as accepted.
    EXPECT_NE(f.Form.result(), QDialog::Accepted);
}

TEST(ColorScaleForm, TwelveZonesShowSixInEachColumnAndTakeNoMore)
{
    TProject p;
    p.ColorScales = {Scale("Δώδεκα", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
                     Scale("Δεκατέσσερις", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})};
    TColorScaleForm form;
    form.ImportColorScales(p);
    // The right table continues after the six rows of the left one, so its row 5 is zone 6 + 5 =
    // 11.
    EXPECT_EQ(Cell(form.sgRight, 5, 0), "11.00");
    EXPECT_EQ(Cell(form.sgRight, 5, 2), "+Άπειρο");
    EXPECT_TRUE(form.Shapes[11]->isVisibleTo(&form));
    form.edLimit->setText("3.5");
    EXPECT_FALSE(form.bnInsertZone->isEnabled());
    EXPECT_FALSE(form.edLimit->isEnabled());
    // Called directly with a valid number in the box: the handler itself has to hold the limit of
    // twelve.
    form.bnInsertZoneClick();
    EXPECT_EQ(form.Shown()->Count(), 12);
    // A scale of more zones than places shows its first twelve and no more.
    form.cbColorScale->setCurrentIndex(1);
    EXPECT_EQ(Cell(form.sgRight, 5, 0), "11.00");
    // Zone 11 is the last one shown but not the last of the scale, so it ends at the limit of the
    // hidden zone 12 and not at plus infinity.
    EXPECT_EQ(Cell(form.sgRight, 5, 2), "12.00");
    // Stop 13 exists in the scale, so only the lack of a swatch keeps it from being marked.
    form.SwatchClick(13, false);  // no swatch of its own: nothing happens
    EXPECT_FALSE(form.Shown()->Stops[13].Specified);
    // Fourteen zones also close the insertion, so the test for room must cover counts above twelve
    // and not only twelve itself.
    EXPECT_FALSE(form.bnInsertZone->isEnabled());
}

TEST(ColorScaleForm, DeletionTakesTheMarkedZonesButNeverTheFirstAlsoByTheDeleteKey)
{
    TScalesFixture f;
    f.Form.cbColorScale->setCurrentIndex(1);
    // Only the first marked: the button is on, deletes nothing, clears the mark.
    f.Form.SwatchClick(0, false);
    EXPECT_TRUE(f.Form.bnDeleteZone->isEnabled());
    f.Form.bnDeleteZoneClick();
    EXPECT_EQ(f.Shown().Count(), 8);
    EXPECT_FALSE(f.Shown().Stops[0].Specified);
    EXPECT_FALSE(f.Form.bnDeleteZone->isEnabled());
    // Of the marked zones 0, 2 and 5 the first is spared, so eight zones become six and the limits
    // 2 and 5 disappear.
    for (int32_t k : {0, 2, 5})
        f.Form.SwatchClick(k, false);
    // The Delete key in the edit box deletes the zones, not a character.
    f.Type("12");
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    // The key goes to the edit box, where it would normally remove text; the unchanged "12" below
    // shows that it was taken before that.
    QApplication::sendEvent(f.Form.edLimit, &del);
    EXPECT_EQ(f.Values(), (std::vector<double>{0, 1, 3, 4, 6, 7}));
    EXPECT_EQ(f.Form.edLimit->text().toStdString(), "12");
    // Marks stay with their scale across a change of the list.
    f.Form.SwatchClick(3, false);
    f.Form.cbColorScale->setCurrentIndex(0);
    // The button follows the marks of the scale now shown, which has none, while the mark on the
    // other scale is kept in its stop.
    EXPECT_FALSE(f.Form.bnDeleteZone->isEnabled());
    f.Form.cbColorScale->setCurrentIndex(1);
    EXPECT_TRUE(f.Shown().Stops[3].Specified);
}

TEST(ColorScaleForm, GradingRecoloursTheZonesBetweenMarkedPairs)
{
    TScalesFixture f;
    f.Form.cbColorScale->setCurrentIndex(1);
    // The reference stays good through the test, since grading changes colours in place and adds
    // no stops.
    TColorScale& s = f.Shown();
    s.Stops[0].R = 0;
    s.Stops[3].R = 0.9;
    s.Stops[7].R = 0.1;
    const TColorScaleStop before = s.Stops[1];
    // One mark: nothing changes, the mark goes.
    f.Form.SwatchClick(3, false);
    f.Form.bnGradeClick();
    EXPECT_EQ(s.Stops[1].R, before.R);
    EXPECT_FALSE(s.Stops[3].Specified);
    // Three marks make two runs that share zone 3. Red rises from 0 to 0.9 by 0.3 over three
    // zones, then falls to 0.1 by 0.2 over four.
    for (int32_t k : {0, 3, 7})
        f.Form.SwatchClick(k, false);
    f.Form.bnGradeClick();
    const double expected[8] = {0, 0.3, 0.6, 0.9, 0.7, 0.5, 0.3, 0.1};
    for (int k = 0; k < 8; ++k) {
        EXPECT_NEAR(s.Stops[static_cast<size_t>(k)].R, expected[k], 1e-12) << k;
        EXPECT_FALSE(s.Stops[static_cast<size_t>(k)].Specified) << k;
    }
    // Grading used up the marks, so it cannot be repeated without new ones.
    EXPECT_FALSE(f.Form.bnGrade->isEnabled());
}

TEST(ColorScaleForm, ReversingSwapsColoursAndKeepsValuesAndMarks)
{
    TProject p;
    // An odd count has a middle zone, which is swapped with itself and keeps its red of 0.2.
    p.ColorScales = {Scale("Πέντε", {0, 1, 2, 3, 4})};
    TColorScaleForm form;
    form.ImportColorScales(p);
    form.SwatchClick(1, false);
    form.bnReverseClick();
    const TColorScale& s = *form.Shown();
    const double r[5] = {0.4, 0.3, 0.2, 0.1, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(s.Stops[static_cast<size_t>(k)].R, r[k], 1e-15) << k;
        EXPECT_EQ(s.Stops[static_cast<size_t>(k)].Value, k);
    }
    // The mark belongs to the place, not to the colour: it stays at 1 although that colour is now
    // at 3.
    EXPECT_TRUE(s.Stops[1].Specified);
}

TEST(ColorScaleForm, APickedColourIsStoredThroughTheGammaAndCancelKeepsIt)
{
    TScalesFixture f;
    // A reference to the stop, so that changes by the form are seen here; the next line takes a
    // copy to compare with.
    TColorScaleStop& z = f.Shown().Stops[1];
    const TColorScaleStop before = z;
    QColor offered;
    // An empty result stands for a cancelled choice. The colour offered is the one on the swatch,
    // after the gamma, not the stored one.
    f.Form.PickColor = [&](const QColor& c) -> std::optional<QColor> {
        offered = c;
        return std::nullopt;
    };
    f.Form.SwatchClick(1, true);
    EXPECT_EQ(offered, TColorScaleForm::DisplayColor(before));
    EXPECT_EQ(z.R, before.R);
    EXPECT_EQ(z.G, before.G);
    // Accepted unchanged: the swatch shows the same colour.
    f.Form.PickColor = [](const QColor& c) -> std::optional<QColor> { return c; };
    f.Form.SwatchClick(1, true);
    EXPECT_EQ(TColorScaleForm::DisplayColor(z), TColorScaleForm::DisplayColor(before));
    // The way through whole display steps loses a little: 0.5 shows as 186 and comes back as (186
    // / 255)^2.2, about 0.4995. It still shows as 186, so the swatch does not change.
    EXPECT_NEAR(z.G, before.G, 0.01);
    f.Form.PickColor = [](const QColor&) -> std::optional<QColor> { return QColor(128, 255, 0); };
    f.Form.SwatchClick(1, true);
    // 128 is stored as about 0.22, the inverse of the display gamma; the ends 255 and 0 come back
    // as exactly 1 and 0.
    EXPECT_NEAR(z.R, std::pow(128 / 255.0, 2.2), 1e-12);
    EXPECT_EQ(z.G, 1);
    EXPECT_EQ(z.B, 0);
    // Choosing a colour leaves the zone unmarked.
    EXPECT_FALSE(z.Specified);
}

TEST(ColorScaleForm, ExportReplacesTheProjectsScalesAndForgetsTheRoadColouring)
{
    TScalesFixture f;
    f.Type("15");
    f.Form.bnInsertZoneClick();
    // 15 was inserted between 10 and 20, so this marks the new zone itself, to see that the mark
    // is not exported.
    f.Form.SwatchClick(2, false);
    // Until exported the project keeps its own.
    EXPECT_EQ(f.Project.ColorScales[0].Count(), 3);
    int forgotten = 0;
    f.Form.ForgetRoadSlopeColouring = [&](TProject& p) {
        // The hook must receive the very project being written to, not a copy.
        EXPECT_EQ(&p, &f.Project);
        ++forgotten;
    };
    f.Form.ExportColorScales(f.Project);
    EXPECT_EQ(forgotten, 1);
    ASSERT_EQ(f.Project.ColorScales.size(), 2u);
    const TColorScale& s = f.Project.ColorScales[0];
    EXPECT_EQ(s.Name, "Κλίσεις");
    ASSERT_EQ(s.Count(), 4);
    EXPECT_EQ(s.Stops[2].Value, 15);
    // Marks serve only the dialog and are cleared on the way out.
    for (const TColorScaleStop& z : s.Stops)
        EXPECT_FALSE(z.Specified);
    // The form is left without scales after the export, so the checks above read the project and
    // not Shown().
    EXPECT_TRUE(f.Form.ColorScales.empty());
}

}  // namespace vialtro

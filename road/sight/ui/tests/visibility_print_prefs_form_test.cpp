// The print preferences of the sight-distance diagram: a display step that
// is no positive number falls back to 50 m with a message, a horizontal
// scale of 0 is refused, the editors write back into the road's job, the
// font of one row changes that row only; its picture.
#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "profile/print/lektyp.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/sight/sight_curve.h"
#include "road/sight/visibility_print.h"
#include "road/sight/ui/visibility_print_prefs_form.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleFactory>
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

namespace vialtro::sight {
namespace {

// Opens the preferences form on a road's print job, edits its widgets directly, presses OK through
// btnOKClick and reads the result back from the job. SetUp builds the road with stations and one
// curve of available distance, and replaces the message box handler by one that stores each text
// in Messages and answers OK, so no dialog blocks a run. Tests set the job's values before
// InitForm, because that call fills the editors from them. TearDown puts back the handler and the
// global road services.
class VisibilityPrefs : public ::testing::Test {
protected:
    TRoadServices Saved = RoadServices();
    TProject Project;
    std::unique_ptr<TRoad> Road;
    // The handler that was active before SetUp. The replacement captures this fixture, so it has
    // to be removed before the fixture is destroyed.
    TMessageBoxHandler Old;
    std::vector<std::string> Messages;

    void SetUp() override
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setFont(QFont("DejaVu Sans", 9));
        RegisterVisibilityPrint();
        TLEktyp::Printer = nullptr;
        Project.Manager->AddRoadSet(-1);
        Road = std::make_unique<TRoad>(&Project);
        for (const double x : {0.0, 1200.0}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x;
            pi->Y = 0;
        }
        Road->Calculate();
        Road->DiaPlaceList.clear();
        for (int k = 0; k <= 1000; k += 100)
            Road->NewDiaPlace()->KiloPos = k;
        auto c = std::make_unique<TCurve>(16);
        for (int x = 0; x <= 1000; x += 100)
            c->AddAfterLast(x, 120 + (x % 300) / 2.0);
        Road->OrzAvailableVisLengthL = std::move(c);
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Messages.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Old);
        RoadServices() = Saved;
    }
    TVisibilityPrint& Job() { return dynamic_cast<TVisibilityPrint&>(*Road->GetVisibilityPrint()); }
};

TEST_F(VisibilityPrefs, AStepThatIsNoPositiveNumberFallsBackTo50WithAMessage)
{
    const std::string msg =
        "Μη έγκυρος αριθμός για το βήμα απεικόνισης. Θα χρησιμοποιηθεί η προεπιλεγμένη τιμή (50 μέτρα)";
    struct Case {
        const char* text;
        double expected;
        bool message;
    };
    // Text that is not a number, zero, a negative number and an empty box all end at 50 with one
    // message; 25.5 is taken as typed, without one.
    for (const Case c : {Case{"abc", 50, true}, Case{"0", 50, true}, Case{"-20", 50, true}, Case{"", 50, true},
                         Case{"25.5", 25.5, false}}) {
        SCOPED_TRACE(c.text);
        Messages.clear();
        // The start value differs from every expected result, so a step that was never written
        // back would show as 10. PerSection is off because the step box is ignored when it is on.
        Job().dXth = 10;
        Job().PerSection = false;
        TR_VisibilityPrintPrefsFrm f;
        ASSERT_TRUE(f.InitForm(Road.get()));
        f.txtStep->setText(c.text);
        f.btnOKClick(false);
        EXPECT_DOUBLE_EQ(Job().dXth, c.expected);
        if (c.message) {
            ASSERT_EQ(Messages.size(), 1u);
            // The expected text goes through the same translation as the form's message, so the
            // comparison does not depend on the language in use.
            EXPECT_EQ(TranslateText(msg.c_str()), Messages[0]);
        } else {
            EXPECT_TRUE(Messages.empty());
        }
    }
}

TEST_F(VisibilityPrefs, PerSectionLeavesTheStepAloneAndDisablesItsBox)
{
    Job().dXth = 30;
    TR_VisibilityPrintPrefsFrm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    EXPECT_EQ(f.txtStep->text(), "30.000");
    EXPECT_TRUE(f.txtStep->isEnabled());
    f.optPerSection->click();
    EXPECT_FALSE(f.txtStep->isEnabled());
    // setText works on a disabled box too. With PerSection on, OK must not read this text: the
    // step stays 30 and no message appears.
    f.txtStep->setText("abc");
    f.btnOKClick(false);
    EXPECT_TRUE(Job().PerSection);
    EXPECT_DOUBLE_EQ(Job().dXth, 30);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(VisibilityPrefs, AHorizontalScaleOfZeroIsRefusedAndTheOldOneKept)
{
    Job().PrintScaleX = 1000;
    Job().PrintScaleY = 200;
    TR_VisibilityPrintPrefsFrm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    // Both boxes hold 0, yet one message is expected. Neither scale reaches the job, and the
    // horizontal box goes back to the stored 1000.
    f.ScaleX->setText("0");
    f.ScaleY->setText("0");
    f.btnOKClick(false);
    EXPECT_EQ(Job().PrintScaleX, 1000);
    EXPECT_EQ(Job().PrintScaleY, 200);
    EXPECT_EQ(f.ScaleX->text(), "1000");
    EXPECT_EQ(Messages.size(), 1u);
    Messages.clear();
    // The same form accepts a second OK after the refusal. A vertical scale of -1 is allowed and
    // stored as it is, unlike a horizontal 0.
    f.ScaleX->setText("500");
    f.ScaleY->setText("-1");
    f.btnOKClick(false);
    EXPECT_EQ(Job().PrintScaleX, 500);
    EXPECT_EQ(Job().PrintScaleY, -1);
    EXPECT_TRUE(Messages.empty());
}

TEST_F(VisibilityPrefs, EveryDefaultBandIsListedAndNoVerticalScaleGetsOneChosen)
{
    // With -1 no vertical scale is set, so InitForm has to choose a positive one, store it in the
    // job and show it in the box.
    Job().PrintScaleY = -1;
    TR_VisibilityPrintPrefsFrm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    EXPECT_EQ(Job().Axes.size(), Job().DefAxes.Count());
    EXPECT_EQ(f.AxisOption.size(), Job().DefAxes.Count());
    EXPECT_EQ(f.LineOption.size(), 8u);
    // Addresses are compared, not contents: a row must point at the job's own style, or its edits
    // would end up elsewhere. The first and last rows pin the ends of the order.
    EXPECT_EQ(f.LineOption[0].data, &Job().PropsNeededL);
    EXPECT_EQ(f.LineOption[7].data, &Job().PropsLseAvailR);
    EXPECT_GT(Job().PrintScaleY, 0);
    EXPECT_EQ(f.ScaleY->text(), QString::number(Job().PrintScaleY));
}

TEST_F(VisibilityPrefs, EditedStylesAreWrittenBackAndItemsTwoAndFourShowNoFont)
{
    TR_VisibilityPrintPrefsFrm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    f.LineOption[2].name->setText("Total L");
    // Inverting the current value makes this a real change whatever the default is.
    f.LineOption[2].print->setChecked(!Job().PropsTtlAvailL.PrintLine);
    const bool printed = f.LineOption[2].print->isChecked();
    f.btnOKClick(false);
    EXPECT_EQ(Job().PropsTtlAvailL.Name, "Total L");
    EXPECT_EQ(Job().PropsTtlAvailL.PrintLine, printed);
    // isVisible is true only when the window is shown and the widget's tab is the current one, so
    // both come before the checks.
    f.show();
    f.Pages->setCurrentIndex(2);
    for (const auto& g : f.GenOption) {
        const bool plain = g.data->code == 2 || g.data->code == 4;
        SCOPED_TRACE(g.data->code);
        EXPECT_EQ(g.FontName->isVisible(), !plain);
        EXPECT_EQ(g.FontButton->isVisible(), !plain);
        EXPECT_TRUE(g.Color != nullptr);
    }
}

TEST_F(VisibilityPrefs, AFontPickedOnAPageItemChangesThatRowOnly)
{
    TR_VisibilityPrintPrefsFrm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    ASSERT_EQ(f.GenOption.size(), 2u);
    std::vector<QString> bands;
    for (const auto& a : f.AxisOption)
        bands.push_back(a.FontName->text());
    // Stands in for the font dialog: it sets the font and returns true, as if the user had
    // accepted the choice.
    f.PickFont = [](QFont& Font) {
        Font = QFont("DejaVu Serif");
        return true;
    };
    const QString first = f.GenOption[0].FontName->text();
    // The first argument selects the page items rather than the bands, the second the row. The
    // band labels saved above prove that no band row was touched.
    f.FontClick(true, 1);
    EXPECT_EQ(f.GenOption[1].FontName->text(), "DejaVu Serif");
    EXPECT_EQ(f.GenOption[0].FontName->text(), first);
    for (size_t i = 0; i < f.AxisOption.size(); ++i)
        EXPECT_EQ(f.AxisOption[i].FontName->text(), bands[i]);
}

TEST_F(VisibilityPrefs, LeavingTheLinesPageRenamesTheBandRowOfThatCurve)
{
    TR_VisibilityPrintPrefsFrm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    f.show();
    // Line 0 is the needed distance on the left, the band row of code 27.
    f.LineOption[0].name->setText("Needed L");
    // The rename comes from the change of tab alone; OK is not pressed here.
    f.Pages->setCurrentIndex(1);
    int renamed = 0;
    for (const auto& a : f.AxisOption) {
        if (Job().CurveStyle(a.data->code) == &Job().PropsNeededL) {
            EXPECT_EQ(a.Label->text(), "Needed L");
            ++renamed;
        } else {
            EXPECT_NE(a.Label->text(), "Needed L");
        }
    }
    // Without this count the loop would also pass if no band belonged to the needed curve.
    EXPECT_EQ(renamed, 1);
}

TEST_F(VisibilityPrefs, EachPageLooksAsCommitted)
{
    // A positive scale set beforehand is kept by InitForm, so the picture of the parameters page
    // does not depend on the automatic choice.
    Job().PrintScaleY = 500;
    TR_VisibilityPrintPrefsFrm f;
    ASSERT_TRUE(f.InitForm(Road.get()));
    f.show();
    // The names follow the tab order, since the loop index selects both the tab and the stored
    // picture.
    const char* names[] = {"visibility_prefs_lines", "visibility_prefs_bands", "visibility_prefs_items",
                           "visibility_prefs_parameters"};
    for (int i = 0; i < 4; ++i) {
        f.Pages->setCurrentIndex(i);
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, names[i])) << names[i];
    }
}

}  // namespace
}  // namespace vialtro::sight

// The ring dialog's limits, its filling from a radius and from the road, its
// figure layers, and the texts and read-back of the three small road
// dialogs.
#include "road/road.h"

#include "plan/ui/ring_form.h"

#include "core/message_box.h"
#include "core/translate.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;

namespace {

// Drives four road dialogs without showing them: a test builds a form, fills it from a road or its
// grade options, types into its edits and compares what StoreFormData writes back. Bad ring
// dimensions are handled in two ways. LimitRingDimensions corrects them silently and StoreFormData
// yields the same limits, while the OK button refuses them with a message. The message box handler
// and the translation table are shared beyond one test, so the test that changes one of them also
// puts it back or frees it.
void Type(QLineEdit* e, const char* text) { e->setText(QString::fromUtf8(text)); }

// Works on the plain options, without a form. The first half gives values that have to be
// corrected, the second a ring that is too narrow inside a diameter that is large enough.
TEST(RingDialog, LimitsRaiseTheRingAndTheDiameterAndZeroNegatives)
{
    TGradeOptions g;
    g.InnMargin = 1;
    g.Margin = 0.75;
    g.RingWidth = 1.2;
    g.Apron = -2;
    g.Shoulder = -1;
    g.StationStep = 0;
    g.ICD = 3;
    LimitRingDimensions(g);
    EXPECT_DOUBLE_EQ(g.Apron, 0);
    EXPECT_DOUBLE_EQ(g.Shoulder, 0);
    EXPECT_DOUBLE_EQ(g.StationStep, 0.1);
    // The two margins add up to 1 + 0.75 = 1.75, more than the 1.2 given, so the ring is raised to
    // their sum.
    EXPECT_DOUBLE_EQ(g.RingWidth, 1.75);
    // The smallest diameter is twice the apron, ring and both margins: 2 * 3.5 = 7, above the 3
    // given. It counts the corrected apron and ring, so those must be limited before the diameter;
    // the raw -2 and 1.2 would give only 1.9.
    EXPECT_DOUBLE_EQ(g.ICD, 2 * (0 + 1.75 + 1 + 0.75));
    // Never below 1, and a diameter large enough is kept.
    g.InnMargin = g.Margin = 0;
    // With both margins zero their sum no longer sets the ring's minimum, and the fixed floor of 1
    // takes over. The smallest diameter is then 2, so 40 stays.
    g.RingWidth = 0.2;
    g.ICD = 40;
    LimitRingDimensions(g);
    EXPECT_DOUBLE_EQ(g.RingWidth, 1);
    EXPECT_DOUBLE_EQ(g.ICD, 40);
}

TEST(RingDialog, FillsFromARadiusAndStoresWithLimits)
{
    TRoad road;
    // The widths and offsets below all differ from one another, so an edit filled from the wrong
    // field shows up as a wrong text.
    road.Options.RightTrafficDirection = true;
    road.Options.PlatosLeft = 4;
    road.Options.PlatosRight = 5;
    road.Options.LeaLeft = 0.5;
    road.Options.LeaRight = 1;
    road.Options.ErismaLeft = 1.5;
    road.Options.ErismaRight = 0.75;
    road.GradeOptions.StationStep = 2.5;
    TInpRoundRoadForm f;
    EXPECT_EQ(f.windowTitle().toStdString(), "Διόρθωση δακτυλίου");
    f.FillFormData(20, road);
    EXPECT_EQ(f.lblICD->text().toStdString(), "50");
    // The apron takes ErismaLeft, the inner margin LeaLeft, the margin LeaRight and the shoulder
    // ErismaRight, as set above.
    EXPECT_EQ(f.lblApron->text().toStdString(), "1.5");
    EXPECT_EQ(f.lblInnMargin->text().toStdString(), "0.5");
    EXPECT_EQ(f.lblRingWidth->text().toStdString(), "7.5");
    EXPECT_EQ(f.lblMargin->text().toStdString(), "1");
    EXPECT_EQ(f.lblShoulder->text().toStdString(), "0.75");
    EXPECT_EQ(f.lblStationStep->text().toStdString(), "2.5");
    EXPECT_TRUE(f.radDirectionRight->isChecked());
    EXPECT_TRUE(f.radCircPraniTransition->isChecked());
    EXPECT_TRUE(f.radDirection->isEnabled());
    // Without a radius the road's ring data are shown.
    road.GradeOptions.ICD = 33;
    // The form is filled a second time, so this also shows that the edits are overwritten: the 50
    // and 7.5 that came with the radius must give way to the road's own values.
    f.FillFormData(Undefined, road);
    EXPECT_EQ(f.lblICD->text().toStdString(), "33");
    EXPECT_EQ(f.lblRingWidth->text().toStdString(), "5.5");

    // These texts go straight to StoreFormData, past the OK button, so they are corrected and not
    // refused. "abc" reads as 0, the step 0 becomes 0.1 and the ring 0.5 becomes 1. The diameter 4
    // just meets its minimum of 2 * (0 + 1 + 0 + 1) = 4.
    Type(f.lblApron, "-3");
    Type(f.lblShoulder, "abc");
    Type(f.lblStationStep, "0");
    Type(f.lblRingWidth, "0.5");
    Type(f.lblICD, "4");
    f.radDirectionLeft->setChecked(true);
    f.radCircPraniHelper->setChecked(true);
    f.StoreFormData(road);
    const TGradeOptions& g = road.GradeOptions;
    EXPECT_DOUBLE_EQ(g.Apron, 0);
    EXPECT_DOUBLE_EQ(g.Shoulder, 0);
    EXPECT_DOUBLE_EQ(g.StationStep, 0.1);
    EXPECT_DOUBLE_EQ(g.RingWidth, 1);
    EXPECT_DOUBLE_EQ(g.ICD, 2 * (0 + 1 + 0 + 1));
    EXPECT_FALSE(road.Options.RightTrafficDirection);
    EXPECT_TRUE(road.Options.FullHelpPrani);
}

// OK on the ring dialog refuses a dimension no ring can have (a coordinate
// typed as the diameter, a negative width, no number) and stays open, the
// edit selected; sound values, the bounds themselves among them, close it.
TEST(RingDialog, OkRefusesADimensionOutsideItsBoundsAndNamesIt)
{
    // One text typed into one edit, found by its object name, and the whole message expected for
    // it.
    struct TCase {
        const char* Edit;
        const char* Text;
        const char* Said;  // empty when accepted
    };
    // The message repeats the number as it was read, not the text as typed: "abc" is reported as 0
    // and "1e300" as 1e+300. A negative apron is refused here, although LimitRingDimensions would
    // turn it into 0.
    const TCase cases[] = {
        {"lblICD", "4205417.1", "«Διάμετρος εγγεγραμμένου κύκλου (m)»: η τιμή πρέπει να είναι από 10 έως 3000· δόθηκε 4205417.1."},
        {"lblICD", "1e300", "«Διάμετρος εγγεγραμμένου κύκλου (m)»: η τιμή πρέπει να είναι από 10 έως 3000· δόθηκε 1e+300."},
        {"lblICD", "-60", "«Διάμετρος εγγεγραμμένου κύκλου (m)»: η τιμή πρέπει να είναι από 10 έως 3000· δόθηκε -60."},
        {"lblICD", "0", "«Διάμετρος εγγεγραμμένου κύκλου (m)»: η τιμή πρέπει να είναι από 10 έως 3000· δόθηκε 0."},
        {"lblICD", "abc", "«Διάμετρος εγγεγραμμένου κύκλου (m)»: η τιμή πρέπει να είναι από 10 έως 3000· δόθηκε 0."},
        {"lblApron", "-1.5", "«Υπερβατή ζώνη (m)»: η τιμή πρέπει να είναι από 0 έως 20· δόθηκε -1.5."},
        {"lblApron", "4205417.1", "«Υπερβατή ζώνη (m)»: η τιμή πρέπει να είναι από 0 έως 20· δόθηκε 4205417.1."},
        {"lblRingWidth", "478600", "«Πλάτος δακτυλίου κυκλοφορίας (m)»: η τιμή πρέπει να είναι από 1 έως 30· δόθηκε 478600."},
        {"lblStationStep", "0.01", "«Πύκνωση ανά (m)»: η τιμή πρέπει να είναι από 0.1 έως 100· δόθηκε 0.01."},
        {"lblICD", "60", ""},
        {"lblICD", "10", ""},
        {"lblICD", "3000", ""},
        {"lblApron", "0", ""},
        {"lblRingWidth", "12.5", ""},
    };
    std::vector<std::string> boxes;
    // Collects the texts instead of showing a box, which would wait for a user. The handler writes
    // into the local vector above.
    const TMessageBoxHandler old = SetMessageBoxHandler([&](const TMessageRequest& r) {
        boxes.push_back(r.Text);
        return mrOk;
    });
    for (const TCase& c : cases) {
        TRoad road;
        TInpRoundRoadForm f;
        // The radius puts sound values into the other edits, so a refusal can come only from the
        // text typed below. The road and the form are new for each case, and nothing carries over.
        f.FillFormData(20, road);
        auto* edit = f.findChild<QLineEdit*>(c.Edit);
        ASSERT_NE(edit, nullptr) << c.Edit;
        Type(edit, c.Text);
        boxes.clear();
        f.findChild<QPushButton*>("OKButton")->click();
        if (*c.Said) {
            EXPECT_NE(f.result(), QDialog::Accepted) << c.Edit << " " << c.Text;
            ASSERT_EQ(boxes.size(), 1u) << c.Edit << " " << c.Text;
            EXPECT_EQ(boxes[0], c.Said);
            // Setting an edit's text clears its selection, so a selection found here was made by
            // the refusal, ready for the user to type over.
            EXPECT_TRUE(edit->hasSelectedText()) << c.Edit << " " << c.Text;
        } else {
            EXPECT_EQ(f.result(), QDialog::Accepted) << c.Edit << " " << c.Text;
            EXPECT_TRUE(boxes.empty()) << c.Edit << " " << c.Text;
        }
    }
    SetMessageBoxHandler(old);
}

TEST(RingDialog, EachDimensionNamesItsLayerOfTheFigureWithItsPrefix)
{
    // A loaded (empty) table, so that the texts are finished as in the program.
    SetTranslations({}, {true, true, true, true});
    SetTranslationLanguages("EL", "EL");
    TInpRoundRoadForm f;
    // The form took its texts while it was built, so the table can be freed at once and the
    // captions checked further down are still the finished ones.
    FreeTranslations();
    EXPECT_EQ(f.LayerOfEdit(f.lblICD), "Inscribed_circle_diameter");
    EXPECT_EQ(f.LayerOfEdit(f.lblApron), "Apron");
    EXPECT_EQ(f.LayerOfEdit(f.lblInnMargin), "Inner_clearance");
    EXPECT_EQ(f.LayerOfEdit(f.lblRingWidth), "Circulatory_roadway_width");
    EXPECT_EQ(f.LayerOfEdit(f.lblMargin), "Clearance_from_wheels");
    EXPECT_EQ(f.LayerOfEdit(f.lblShoulder), "Outer_shoulder_width");
    // The station step and the driving side have no part in the figure; an empty layer name says
    // so.
    EXPECT_EQ(f.LayerOfEdit(f.lblStationStep), "");
    EXPECT_EQ(f.LayerOfEdit(f.radDirection), "");
    std::vector<std::pair<std::string, bool>> seen;
    f.OnHighlightLayer = [&](const std::string& layer, bool undo) { seen.emplace_back(layer, undo); };
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    // sendEvent delivers at once, without a visible window or an event loop. Entering reports the
    // layer with undo false and leaving reports it with undo true. The station step has no layer
    // and reports nothing, hence two records for three events.
    QCoreApplication::sendEvent(f.lblApron, &enter);
    QCoreApplication::sendEvent(f.lblApron, &leave);
    QCoreApplication::sendEvent(f.lblStationStep, &enter);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(std::string("Apron"), false));
    EXPECT_EQ(seen[1], std::make_pair(std::string("Apron"), true));
    std::vector<std::string> captions;
    for (QLabel* l : f.findChildren<QLabel*>())
        captions.push_back(l->text().toStdString());
    // An edit with a layer carries a letter prefix in its caption, here "f. "; the station step,
    // which has none, keeps the bare text.
    EXPECT_NE(std::find(captions.begin(), captions.end(), "f. Διάμετρος εγγεγραμμένου κύκλου (m)"), captions.end());
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Πύκνωση ανά (m)"), captions.end());
    EXPECT_EQ(f.radDirection->title().toStdString(), "Πλευρά οδήγησης");
    EXPECT_EQ(f.radDirectionRight->text().toStdString(), "Δεξιά");
}

TEST(SmallRoadDialogs, ShowTheirTextsAndReadBack)
{
    TRoadDeflectionForm d;
    EXPECT_EQ(d.windowTitle().toStdString(), "Εκτροπή δρόμου");
    ASSERT_NE(d.lblXth, nullptr);
    EXPECT_EQ(d.lblXth->text().toStdString(), "Χ.θ. Μετατόπισης");

    TRoadRotateTangentForm r;
    EXPECT_EQ(r.windowTitle().toStdString(), "Στροφή επόμενης ευθυγραμμίας");
    // -1 means that no choice has been made yet.
    EXPECT_EQ(r.RotateFrom(), -1);
    r.SetRotateFrom(3);
    EXPECT_EQ(r.RotateFrom(), 3);
    EXPECT_EQ(r.RotateFromItems[4]->text().toStdString(), "την επόμενη κορυφή πολυγωνικής");

    TRoundAboutProfileForm p;
    EXPECT_EQ(p.windowTitle().toStdString(), "Μηκοτομή δακτυλίου");
    TGradeOptions g;
    g.Direction1 = 30;
    g.Slope1 = 2;
    g.SlopeCount = 1;
    p.FillFormData(g, 101.25);
    EXPECT_EQ(p.edHeight->text().toStdString(), "101.25");
    // SlopeCount is 1, so the box for the second slope starts unchecked. Checking it below makes
    // StoreFormData write 2.
    EXPECT_FALSE(p.chkEnabled->isChecked());
    Type(p.edAngle1, "-90");
    Type(p.edAngle2, "725");
    Type(p.EdSlope1, "-2.5");
    Type(p.edSlope2, "3");
    p.chkEnabled->setChecked(true);
    p.StoreFormData(g);
    EXPECT_DOUBLE_EQ(g.Height, 101.25);
    // Directions are brought into one turn: -90 + 360 = 270 and 725 - 720 = 5. A slope loses its
    // sign, so -2.5 is stored as 2.5.
    EXPECT_DOUBLE_EQ(g.Direction1, 270);
    EXPECT_DOUBLE_EQ(g.Direction2, 5);
    EXPECT_DOUBLE_EQ(g.Slope1, 2.5);
    EXPECT_DOUBLE_EQ(g.Slope2, 3);
    EXPECT_EQ(g.SlopeCount, 2);
}

TEST(SmallRoadDialogs, TheRingProfileStoresDirectionsBelow360AbsoluteSlopesAndTheSlopeCount)
{
    struct TCase {
        const char *angle1, *angle2, *slope1, *slope2;
        bool two;
        double direction1, direction2, s1, s2;
    };
    // Full turns fold to 0. Adding 360 to the tiny negative angle rounds to exactly 360 in a
    // double, and that too must end as 0. "abc" and "1,5" read as 0, so a decimal comma is not
    // taken. The second slope is stored even when the box is unchecked; only SlopeCount tells
    // whether there are two.
    const TCase cases[] = {
        {"360", "720", "2", "-3", false, 0, 0, 2, 3},
        {"-0.00000000000000000001", "-360", "-1.5", "0", true, 0, 0, 1.5, 0},
        {"359.999", "-0.5", "4", "2", true, 359.999, 359.5, 4, 2},
        {"1080.25", "90", "abc", "1,5", false, 0.25, 90, 0, 0},
    };
    for (const TCase& c : cases) {
        TRoundAboutProfileForm p;
        TGradeOptions g;
        p.FillFormData(g, 0);
        Type(p.edHeight, "55.125");
        Type(p.edAngle1, c.angle1);
        Type(p.edAngle2, c.angle2);
        Type(p.EdSlope1, c.slope1);
        Type(p.edSlope2, c.slope2);
        p.chkEnabled->setChecked(c.two);
        p.StoreFormData(g);
        // An exact comparison is right here, since 55.125 has an exact binary form.
        EXPECT_EQ(g.Height, 55.125) << c.angle1;
        EXPECT_DOUBLE_EQ(g.Direction1, c.direction1) << c.angle1;
        EXPECT_DOUBLE_EQ(g.Direction2, c.direction2) << c.angle2;
        EXPECT_LT(g.Direction1, 360) << c.angle1;
        EXPECT_LT(g.Direction2, 360) << c.angle2;
        EXPECT_EQ(g.Slope1, c.s1) << c.slope1;
        EXPECT_EQ(g.Slope2, c.s2) << c.slope2;
        EXPECT_EQ(g.SlopeCount, c.two ? 2 : 1);
    }
}

}  // namespace

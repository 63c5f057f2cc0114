// The road options dialog of a profile: filling, reading back, the limit of
// economic haul and the refused OK.
#include "profile/ui/lse_options_form.h"
#include "core/tests/test_folders.h"

#include "core/message_box.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "profile/model/lse.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// A mass-haul line that keeps what it is given.
class TFakeMassHaul : public ILseMassHaul {
public:
    TMassHaulCosts Costs() const override { return C; }
    // Keeps the five inputs and lets MassHaulTransferLimit put the limit in C.x0, so a test reads
    // back what those inputs give. With Lf 100, Cf 3, Lap 80, Ldan 150 and m 10 it becomes 1000 ×
    // 3 / 10 + 100 + 50 = 450.
    void SetCosts(double Lf, double Cf, double Lap, double Ldan, double m) override
    {
        C.Lf = Lf;
        C.Cf = Cf;
        C.Lap = Lap;
        C.Ldan = Ldan;
        C.m = m;
        MassHaulTransferLimit(Lf, Cf, Lap, Ldan, m, C.x0);
        ++Recomputed;
    }
    TMassHaulCosts C;
    // Counts the SetCosts calls, so a test can tell values written once from values written on
    // each keystroke.
    int Recomputed = 0;
};

// A profile of a project with its road set.
struct TProfile {
    TProject Project;
    // Takes the address of Project, so Project has to stay declared above it: it is then built
    // first and destroyed last.
    TLse Lse{&Project};
    TRoadSet* Set = nullptr;
    TProfile()
    {
        Set = Project.Manager->AddRoadSet(-1);
        // The start chainage lives in the road set and not in the profile; this id is the link
        // through which the form reaches it.
        Lse.SetRoadSetId(Set->Id);
        Set->Options.StartKilometer = 1250.5;
        Lse.Options.Description = "Κεντρικός άξονας";
        Lse.DefaultArcRadius = 400;
        Lse.Options.PlatosCircLeft = 3.5;
        // 1 is the railway choice and 0 the road one, as the radio buttons of the form show them.
        Lse.Options.CorridorType = 1;
        Lse.Options.PerMilSlopes = true;
    }
};

// Collects the messages shown instead of showing them.
struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Old;
    TMessages()
    {
        // The handler captures this, so the object must stay where it was built until the
        // destructor puts the old handler back. Every message is answered with 0.
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 0;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Old); }
};

// Types key by key, so the form's handling of changed text runs after each character and not just
// on the final value. An empty text leaves the box cleared.
void Type(QLineEdit* edit, const char* text)
{
    edit->clear();
    QTest::keyClicks(edit, QString::fromUtf8(text));
}

}  // namespace

TEST(LseOptionsForm, FillsTheControlsFromTheProfileAndDisablesTheMassHaulPageWithoutALine)
{
    TProfile p;
    TLseOptionsForm form;
    form.ProgramToForm(p.Lse);
    EXPECT_EQ(form.windowTitle().toStdString(), "Ιδιότητες Δρόμου");
    EXPECT_EQ(form.edtDescription->text().toStdString(), "Κεντρικός άξονας");
    EXPECT_EQ(form.EdtArcRadius->text().toStdString(), "400.000");
    EXPECT_EQ(form.edtStartKilometer->text().toStdString(), "1250.500");
    EXPECT_EQ(form.edPlatosCircLeft->text().toStdString(), "3.500");
    EXPECT_TRUE(form.radCorridorRail->isChecked());
    EXPECT_TRUE(form.chkPerMilSlopes->isChecked());
    // No mass-haul line was passed to ProgramToForm, so there are no costs to edit on this page.
    EXPECT_FALSE(form.TabSheet2->isEnabled());
    // OK is accepted: the X0 panel does not show the undefined text.
    TMessages messages;
    form.show();
    QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.Shown.empty());
}

TEST(LseOptionsForm, TransferLimitFollowsTheBoxes)
{
    TProfile p;
    TFakeMassHaul haul;
    // The last value, x0, is 0 on purpose: it disagrees with the 350 these costs give, so a
    // recomputation during filling would show.
    haul.C = {100, 2, 80, 150, 10, 0};
    TLseOptionsForm form;
    form.ProgramToForm(p.Lse, &haul);
    EXPECT_TRUE(form.TabSheet2->isEnabled());
    // Filling the boxes does not recompute: the panel shows the line's own X0.
    EXPECT_EQ(form.pnlX0->text().toStdString(), "0.000");
    // The box already holds 150; typing the same number again is what starts the computation. The
    // 50 is what 150 has above 100, while the 80 of txtLap lies below 100 and adds nothing.
    Type(form.txtLdan, "150");
    EXPECT_EQ(form.pnlX0->text().toStdString(), "350.000");  // 1000 × 2 / 10 + 100 + 50
    Type(form.txtLap, "100.00005");
    EXPECT_EQ(form.pnlX0->text().toStdString(), "350.000");  // within the tolerance: nothing added
    // Now 30 above 100, so 350 + 30 = 380.
    Type(form.txtLap, "130");
    EXPECT_EQ(form.pnlX0->text().toStdString(), "380.000");
}

TEST(LseOptionsForm, MZeroRefusesOKWithTheMessage)
{
    TProfile p;
    TFakeMassHaul haul;
    haul.C = {100, 2, 80, 150, 10, 350};
    TLseOptionsForm form;
    form.ProgramToForm(p.Lse, &haul);
    // m is the divisor of the limit, so at 0 there is no number to show and the panel carries the
    // undefined text that makes OK refuse.
    Type(form.txtM, "0");
    EXPECT_EQ(form.pnlX0->text(), TLseOptionsForm::UndefinedText());
    // Installed after the typing, so the count below covers the OK clicks alone.
    TMessages messages;
    form.show();
    QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_NE(messages.Shown[0].find("οριακής απόστασης μεταφοράς"), std::string::npos);
    // The limit is defined again, 1000 × 2 / 5 + 100 + 50 = 550, and the same dialog can now be
    // accepted without filling it anew.
    Type(form.txtM, "5");
    QTest::mouseClick(form.BtnOK, Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST(LseOptionsForm, NumericBoxesAreCleanedAsTyped)
{
    TProfile p;
    TLseOptionsForm form;
    form.ProgramToForm(p.Lse);
    // setText skips the key events, so this shows that the cleaning hangs on the text and not on
    // the keys. The infinite value is brought down to 1e9.
    form.edtDesignSpeed->setText("INF");  // pasted
    EXPECT_EQ(form.edtDesignSpeed->text().toStdString(), "1000000000.000");
    Type(form.edPlatosCircRight, "-3.2");
    EXPECT_EQ(form.edPlatosCircRight->text().toStdString(), "3.2");
    Type(form.edtStartKilometer, "-20x");
    EXPECT_EQ(form.edtStartKilometer->text().toStdString(), "-20");
}

TEST(LseOptionsForm, FormToProgramWritesTheProfileTheRoadSetAndTheMassHaulLine)
{
    TProfile p;
    TFakeMassHaul haul;
    haul.C = {100, 2, 80, 150, 10, 350};
    TLseOptionsForm form;
    form.ProgramToForm(p.Lse, &haul);
    form.edtDescription->setText("Δεξιός κλάδος");
    form.edtDesignSpeed->setText("INF");  // pasted
    Type(form.edPlatosCircRight, "-3.2");
    Type(form.edtStartKilometer, "-20");
    Type(form.edtHa, "");
    // This and the next line reverse what TProfile set, so a control that is not read back leaves
    // the old value and fails the check.
    form.radCorridorRoad->setChecked(true);
    form.chkPerMilSlopes->setChecked(false);
    Type(form.txtCf, "3");
    int changes = 0;
    // Hooked up after the filling, so the count belongs to FormToProgram alone: one notice for the
    // whole write, though both the profile and the road set change.
    p.Project.OnChange = [&changes] { ++changes; };
    // The mass-haul line is not passed here; the form still holds the pointer it got from
    // ProgramToForm, so haul must live until this call is done.
    form.FormToProgram(p.Lse);
    EXPECT_EQ(p.Lse.Options.Description, "Δεξιός κλάδος");
    EXPECT_DOUBLE_EQ(p.Lse.Options.DesignSpeed, 1e9);
    EXPECT_DOUBLE_EQ(p.Lse.Options.PlatosCircRight, 3.2);  // a width loses its sign
    EXPECT_DOUBLE_EQ(p.Set->Options.StartKilometer, -20);  // the chainage keeps it
    EXPECT_DOUBLE_EQ(p.Lse.Options.Ha, 0);                 // an empty box reads 0
    // Nobody touched this box: 400 has to survive the trip through its text "400.000".
    EXPECT_DOUBLE_EQ(p.Lse.DefaultArcRadius, 400);
    EXPECT_EQ(p.Lse.Options.CorridorType, 0);
    EXPECT_FALSE(p.Lse.Options.PerMilSlopes);
    EXPECT_EQ(haul.Recomputed, 1);
    EXPECT_DOUBLE_EQ(haul.C.Cf, 3);
    EXPECT_DOUBLE_EQ(haul.C.x0, 450);
    EXPECT_EQ(changes, 1);
}

TEST(LseOptionsForm, LooksAsCommitted)
{
    TProfile p;
    TLseOptionsForm form;
    form.ProgramToForm(p.Lse);
    // The comparison is pixel by pixel, so the size has to be the one the stored picture was taken
    // at.
    form.resize(520, 480);
    form.show();
    const QImage picture = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QString file = QString(VIALTRO_TEST_DATA) + "/golden/lse_options_form.png";
    // With the variable set the stored picture is rewritten before it is read below, so such a run
    // compares the new picture with itself.
    if (std::getenv("VIALTRO_UPDATE_GOLDEN"))
        picture.save(file, "PNG");
    const QImage expected = QImage(file).convertToFormat(QImage::Format_RGB32);
    // A missing or unreadable file gives a null image, reported here apart from a mere difference
    // in pixels.
    EXPECT_FALSE(expected.isNull());
    if (expected != picture)
        picture.save(QString::fromStdString(vialtro::testing::OutputFolder().string()) + "/lse_options_form_actual.png");
    EXPECT_TRUE(expected == picture);
}

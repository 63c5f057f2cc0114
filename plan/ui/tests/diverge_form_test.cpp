// The interchange dialog: the defaults command of the plan window and the
// settings it writes, the limits of reading it back, the angle unit and the
// station with the main road's start chainage.
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/folders.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "document/road_set.h"
#include "plan/ui/diverge_form.h"
#include "road/plan_junctions.h"
#include "ui/tests/widget_golden.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>
#include <sstream>

using namespace vialtro;
using vialtro::testing::Pump;

namespace {

// Drives the interchange dialog through its fields and checks what reaches the record, the
// settings file and the screen. SetUp points the settings folder at a temporary one and keeps
// copies of the global default record and angle unit, which TearDown puts back, since the tests
// change them. One test goes through the plan window's menu command; the others build the form
// directly, fill it from a record, edit the fields and read them back into the record.
class DivergeDialog : public vialtro::testing::TOrizSampleTest {
protected:
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        SavedFolder = SettingsFolder;
        SettingsFolder = Settings.Path;
        SavedRec = DefaultDivergeRec();
        SavedDegrees = AnglesInDegrees;
    }
    void TearDown() override
    {
        DefaultDivergeRec() = SavedRec;
        SettingsFolder = SavedFolder;
        AnglesInDegrees = SavedDegrees;
        TOrizSampleTest::TearDown();
    }
    // toStdString gives UTF-8, so the Greek titles and the degree sign compare directly with the
    // literals.
    static std::string Text(const QString& s) { return s.toStdString(); }

    vialtro::testing::TempFolder Settings;
    std::filesystem::path SavedFolder;
    TDivergeRec SavedRec;
    bool SavedDegrees = true;
};

TEST_F(DivergeDialog, TheDefaultsCommandHidesTheStationAndSavesTheLimitedLengthsInKeyOrder)
{
    AnglesInDegrees = true;
    bool shown = false;
    // This handler stands in for the modal loop and runs inside trigger() below. The cast to a
    // reference throws if the command opens any other dialog.
    Form->ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TDivergeForm&>(d);
        shown = true;
        EXPECT_EQ(Text(f.windowTitle()), "Προδιαγραφές Μερισμών/Συμβολών (εξ ορισμού)");
        const QWidget* hidden[] = {f.edXth, f.radSide, f.radType, f.edCriticalAngle, f.btnApply};
        // isHidden tells the widget's own state, so it can be checked before show(); isVisible
        // would be false for every field at this point.
        for (const QWidget* w : hidden)
            EXPECT_TRUE(w->isHidden()) << Text(w->objectName());
        EXPECT_EQ(Text(f.edDecTotalLength->text()), "210");
        f.show();
        f.btnOk->setFocus();
        Pump();
        EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(f, "diverge_form_defaults"));
        // A lane of 50 m with a 60 m taper: 0.01, then the common length
        // and 0.11.
        f.edDecTotalLength->setText("50");
        f.edTransLength->setText("60");
        return int(QDialog::Accepted);
    };
    QAction* a = Form->Command("mi_DivergeDefaultProperties");
    ASSERT_NE(a, nullptr);
    a->trigger();
    // Without this check a command that opened nothing would skip the expectations inside the
    // handler unnoticed.
    ASSERT_TRUE(shown);
    // 50 less the taper of 60 leaves no positive lane, so the length is raised: a common length of
    // 10 plus 0.11 gives 10.11.
    EXPECT_NEAR(DefaultDivergeRec().DecelerationLength, 10.11, 1e-12);
    EXPECT_TRUE(DefaultDivergeRec().ManuallyEdited);
    // The settings file: the section's keys in their order.
    std::ifstream in(Settings.Path / "Vialtro.ini", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string file = ss.str();
    const char* keys[] = {"Chainage",
                          "Div. Side",
                          "Diverge",
                          "Div. Road Width",
                          "Div. Road Shoulder",
                          "Main Road Lane Width",
                          "Main Total Road Lane Width",
                          "Main Road Trans. Lane Width",
                          "Div. Road Trans. Lane Width",
                          "Deceleration Length",
                          "Transition Length",
                          "Div. Road Widen Length",
                          "Div Road Radius",
                          "Common Length",
                          "Div Road In Cloth. Param.",
                          "Div Road Out Cloth. Param.",
                          "Div Road Angle"};
    size_t at = file.find("[Diverge Options]");
    ASSERT_NE(at, std::string::npos);
    for (const char* k : keys) {
        // The newline and the equals sign make the whole key match, so "Diverge" cannot match
        // inside a longer name. Each search starts after the previous hit, so a key out of order
        // is not found; other keys in between would pass.
        const size_t next = file.find(std::string("\n") + k + "=", at);
        ASSERT_NE(next, std::string::npos) << k;
        at = next + 1;
    }
    // Read back into a fresh record; Pelvo.ini is read only without it.
    TDivergeRec back;
    back.Load();
    EXPECT_NEAR(back.DecelerationLength, 10.11, 1e-12);
    std::filesystem::remove(Settings.Path / "Vialtro.ini");
    {
        TMyIniFile old(Settings.Path / "Pelvo.ini");
        old.WriteFloat("Diverge Options", "Div Road Radius", 77);
        // Side 5 is refused and the record keeps its 1, while the radius 77 from the same section
        // is taken. The angle is not in the file and stays 90.
        old.WriteInteger("Diverge Options", "Div. Side", 5);  // no side: kept
        old.UpdateFile();
    }
    TDivergeRec older;
    older.Load();
    EXPECT_EQ(older.DstRadius, 77);
    EXPECT_EQ(older.SrcSide, 1);
    EXPECT_EQ(older.DstAngle, 90);
}

TEST_F(DivergeDialog, ReadingRaisesTheRadiusAndTheRampWidthAndKeepsDisabledParameters)
{
    struct TCase {
        const char* radius;
        const char* width;
        double R, W;
    };
    // A radius of 3 rises to 5 and a width of 3 to 3.75, a radius of exactly 5 stays, and a width
    // that is no number ends at 3.75. The last row passes unchanged.
    for (const TCase c : {TCase{"3", "5", 5, 5}, TCase{"5", "3", 5, 3.75}, TCase{"6", "abc", 6, 3.75},
                          TCase{"12.5", "7", 12.5, 7}}) {
        TDivergeForm f;
        TDivergeRec d;
        f.FillFormFromIntersection(d, nullptr, false, true);
        EXPECT_FALSE(f.btnApply->isHidden());
        f.edDstRadius->setText(c.radius);
        f.edDstRoadWidth->setText(c.width);
        f.edDstParam->setText("99");
        // A disabled field is not read: the 99 typed into it is dropped and the record keeps 30,
        // while the enabled second parameter takes 44.
        f.edDstParam->setEnabled(false);
        f.edDstParam2->setText("44");
        f.FillIntersectionFromForm(d, nullptr);
        EXPECT_EQ(d.DstRadius, c.R) << c.radius;
        EXPECT_EQ(d.DstRoadWidth, c.W) << c.width;
        EXPECT_EQ(d.DstParam, 30);
        EXPECT_EQ(d.DstParam2, 44);
    }
    // Side and kind from the radio buttons.
    TDivergeForm f;
    TDivergeRec d;
    // Left and merge are set so that the buttons must follow the record: a fresh record has side
    // 1. Changing the side afterwards must leave the kind at merge.
    d.SrcSide = -1;
    d.Diverge = false;
    f.FillFormFromIntersection(d, nullptr, false, false);
    EXPECT_TRUE(f.radSideLeft->isChecked());
    EXPECT_TRUE(f.radTypeMerge->isChecked());
    f.radSideRight->setChecked(true);
    f.FillIntersectionFromForm(d, nullptr);
    EXPECT_EQ(d.SrcSide, 1);
    EXPECT_FALSE(d.Diverge);
}

TEST_F(DivergeDialog, AnglesInGonAndTheEntryAngleShownOnlyWhenFound)
{
    AnglesInDegrees = false;
    TDivergeForm f;
    TDivergeRec d;
    // Zero stands for an entry angle that was not found, which hides its field; the 12 set further
    // down shows it.
    d.CriticalAngle = 0;
    f.FillFormFromIntersection(d, nullptr, false, false);
    EXPECT_EQ(Text(f.edDstAngle->text()), "100");
    EXPECT_TRUE(Text(f.LabelOf(f.edDstAngle)->text()).ends_with(" (gon)"));
    EXPECT_TRUE(f.edCriticalAngle->isHidden());
    f.edDstAngle->setText("100");
    f.FillIntersectionFromForm(d, nullptr);
    // The record holds degrees whatever the unit shown: 90 degrees appear as 90 / 0.9 = 100 gon,
    // and 100 gon are read back as 90.
    EXPECT_NEAR(d.DstAngle, 90, 1e-12);
    AnglesInDegrees = true;
    d.CriticalAngle = 12;
    TDivergeForm g;
    g.FillFormFromIntersection(d, nullptr, false, false);
    EXPECT_FALSE(g.edCriticalAngle->isHidden());
    EXPECT_EQ(Text(g.edCriticalAngle->text()), "12");
    EXPECT_TRUE(Text(g.LabelOf(g.edDstAngle)->text()).ends_with(" (°)"));
}

TEST_F(DivergeDialog, TheStationShowsTheMainRoadsStartChainage)
{
    TRoad& road = *Horiz().RoadList.at(0);
    TRoadSet* set = road.GetRoadSet();
    ASSERT_NE(set, nullptr);
    set->Options.StartKilometer = 1000;
    TInterchange& i = *Horiz().NewInterchange();
    // The interchange names its main road by this id, through which the form finds the start
    // chainage.
    i.MainRoadId = road.RoadSetID;
    i.DivergeRec.Xth = 250;
    TDivergeForm f;
    f.FillFormFromIntersection(i.DivergeRec, &i, false, true);
    // The record's station counts from the road's start: 1000 + 250 is shown as 1250, and 1350
    // typed in is stored as 1350 - 1000 = 350.
    EXPECT_EQ(Text(f.edXth->text()), "1250");
    f.edXth->setText("1350");
    f.FillIntersectionFromForm(i.DivergeRec, &i);
    EXPECT_EQ(i.DivergeRec.Xth, 350);
    Horiz().DeleteJunction(&i);
}

}  // namespace

/*
 * Checks the single-point editor and the dimension-flag dialog by calling their handlers on a
 * section's design line. The point editor works from a reference point, held in index, and a mode:
 * 0 edits the point before it, 1 the reference itself and 2 the point after it. Before the first
 * point, the fields describe a new point instead. Leaving a field applies it to the line and
 * records an undo step in the section. The flag dialog writes DimSet of one point.
 */
#include "document/undo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/sec_point.h"
#include "sections/ui/edit_point_form.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QCheckBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>

namespace vialtro {
namespace {

class PointEditing : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Set = &NewSet();
        TDiatomh* d = nullptr;
        Set->NewDiatByKmAA("Α1", 0, DiaMode::dmIndexed, d);
        Line = Set->Diatomh->Tex();
        // The line is a symmetric roof with its top at (0, 101), falling 0.5 over each 3 units;
        // the expected slopes and lengths below follow from that.
        for (auto [x, y] : {std::pair{-6.0, 100.0}, {-3.0, 100.5}, {0.0, 101.0}, {3.0, 100.5}, {6.0, 100.0}})
            Line->NewPoint(-1, spPoint, x, y, 0);
    }
    void Mode(TD_EditPointForm& f, int m)
    {
        f.cbisPrev->setCurrentIndex(m);
        f.cbisPrevChange();
    }
    // A field typed and left.
    static void Type(TD_EditPointForm& f, QLineEdit* e, const char* text)
    {
        // QLineEdit::setText() does not count as finished editing, so FieldExit() is called to
        // apply the text.
        e->setText(text);
        f.FieldExit(e);
    }
    std::vector<std::string> Captions() { return Set->Diatomh->SecUndo->UndoCaptions(); }
    TSecProjectModel* Set = nullptr;
    TCurve* Line = nullptr;
};

TEST_F(PointEditing, DxBeforeTheFirstPointInsertsANewPointAndTheReferenceMovesOn)
{
    TD_EditPointForm f;
    f.Initialize(Set, nullptr, nullptr, Line, 0);
    Mode(f, 0);
    EXPECT_EQ(f.gbCurPnt->title().toStdString(), "Σημείο για διόρθωση : Νέο");
    EXPECT_EQ(f.windowTitle().toStdString(), "Διόρθωση Προηγούμενου");
    // There is no point before index 0, so Dx makes one: X -6 - 2 = -8 at the reference height
    // 100. It goes in front, so index must become 1 to stay on the same reference point.
    Type(f, f.edDx, "2");
    ASSERT_EQ(Line->Count(), 6);
    EXPECT_DOUBLE_EQ(Line->GetX(0), -8);
    EXPECT_DOUBLE_EQ(Line->GetY(0), 100);
    EXPECT_EQ(f.index, 1);
    EXPECT_EQ(f.gbBasePnt->title().toStdString(), "Σημείο αναφοράς : 2/6");
    EXPECT_EQ(Captions(), std::vector<std::string>{"Νέο σημείο \"" + Line->GetNameId() + "\""});
}

TEST_F(PointEditing, ANewPointTypedOntoTheReferenceIsNotMade)
{
    TD_EditPointForm f;
    f.Initialize(Set, nullptr, nullptr, Line, 4);
    Mode(f, 2);
    // A step of 0.0000001 and an X equal to the reference's 6 would both put the new point on the
    // reference, so the line keeps five points and gets no undo step.
    Type(f, f.edDx, "0.0000001");
    Type(f, f.edCurX, "6");
    EXPECT_EQ(Line->Count(), 5);
    EXPECT_TRUE(Captions().empty());
}

TEST_F(PointEditing, MovingTheNextPointWithTheRestMovesEveryLaterPointInOneStep)
{
    TD_EditPointForm f;
    // With point 1 as reference, point 2 is edited and points 3 and 4 follow by the same 0.5.
    // Points 0 and 1 have to stay.
    f.Initialize(Set, nullptr, nullptr, Line, 1);
    Mode(f, 2);
    EXPECT_EQ(f.chbMoveRest->text().toStdString(), "μετατόπιση επομένων");
    f.chbMoveRest->setChecked(true);
    Type(f, f.edDy, "1");  // 0.5 above the reference: 0.5 up from 101
    EXPECT_DOUBLE_EQ(Line->GetY(2), 101.5);
    EXPECT_DOUBLE_EQ(Line->GetY(3), 101);
    EXPECT_DOUBLE_EQ(Line->GetY(4), 100.5);
    EXPECT_DOUBLE_EQ(Line->GetY(1), 100.5);
    EXPECT_DOUBLE_EQ(Line->GetY(0), 100);
    EXPECT_EQ(Captions(), std::vector<std::string>{"Αλλαγή σημείου \"" + Line->GetNameId() + "\""});
}

TEST_F(PointEditing, CurrentModeEditsOnlyXAndH)
{
    TD_EditPointForm f;
    f.Initialize(Set, nullptr, nullptr, Line, 2);
    Mode(f, 1);
    EXPECT_EQ(f.windowTitle().toStdString(), "Διόρθωση Τρέχοντος");
    EXPECT_TRUE(f.edCurX->isEnabled());
    EXPECT_TRUE(f.edCurY->isEnabled());
    // In this mode the edited point is its own reference, so the fields measured from a reference
    // are disabled.
    for (QWidget* w : std::initializer_list<QWidget*>{f.edDx, f.edDy, f.edKlish, f.edMhkos, f.cbKind, f.chbMoveRest})
        EXPECT_FALSE(w->isEnabled());
    Type(f, f.edCurY, "102");
    EXPECT_DOUBLE_EQ(Line->GetY(2), 102);
    EXPECT_DOUBLE_EQ(Line->GetY(3), 100.5);
}

TEST_F(PointEditing, SlopeIsPositiveTowardsAHigherPointOnEitherSideAndKindSwitchKeepsThePoint)
{
    TD_EditPointForm f;
    f.Initialize(Set, nullptr, nullptr, Line, 0);
    Mode(f, 2);
    EXPECT_NEAR(f.aKlish, 16.6666667, 1e-6);
    f.Initialize(Set, nullptr, nullptr, Line, 4);
    // The previous point (3, 100.5) is higher than the reference (6, 100), so the slope is 0.5 / 3
    // = 16.67 percent and positive, although the point lies to the left. aDx is likewise the plain
    // distance 3.
    Mode(f, 0);
    EXPECT_NEAR(f.aKlish, 16.6666667, 1e-6);
    EXPECT_DOUBLE_EQ(f.aDx, 3);
    f.cbKind->setCurrentIndex(3);
    f.cbKindChange();
    EXPECT_NEAR(f.aMhkos, std::hypot(3, 0.5), 1e-9);
    EXPECT_FALSE(f.edDx->isVisibleTo(&f));
    EXPECT_TRUE(f.edMhkos->isVisibleTo(&f));
    EXPECT_TRUE(f.edKlish->isVisibleTo(&f));
    EXPECT_DOUBLE_EQ(Line->GetX(3), 3);
    EXPECT_TRUE(Captions().empty());
    // Length and slope place the previous point on the left of the reference.
    Type(f, f.edMhkos, "6.0827625");
    // 6.0827625 is twice the former length of 3.0413813 at an unchanged slope, so the offsets
    // double to 6 and 1: X 6 - 6 = 0 and height 100 + 1 = 101.
    EXPECT_NEAR(Line->GetX(3), 0, 1e-6);
    EXPECT_NEAR(Line->GetY(3), 101, 1e-6);
}

TEST_F(PointEditing, WithoutALineEverythingIsDisabledAndNothingIsApplied)
{
    TD_EditPointForm f;
    // Index 3 means nothing without a line, so the title reads 0/0 and leaving a field must do
    // nothing.
    f.Initialize(Set, nullptr, nullptr, nullptr, 3);
    EXPECT_EQ(f.gbCurPnt->title().toStdString(), "Σημείο για διόρθωση : Κανένα");
    EXPECT_EQ(f.gbBasePnt->title().toStdString(), "Σημείο αναφοράς : 0/0");
    EXPECT_FALSE(f.edCurX->isEnabled());
    Type(f, f.edCurX, "5");
    EXPECT_TRUE(Captions().empty());
}

TEST_F(PointEditing, NavigationAppliesTheFocusedFieldAndMovesTheReference)
{
    TD_EditPointForm f;
    f.Initialize(Set, nullptr, nullptr, Line, 2);
    f.btn_lastClick();
    EXPECT_EQ(f.index, 4);
    EXPECT_FALSE(f.btn_next->isEnabled());
    f.btn_firstClick();
    EXPECT_EQ(f.index, 0);
    EXPECT_FALSE(f.btn_prev->isEnabled());
    EXPECT_EQ(f.gbBasePnt->title().toStdString(), "Σημείο αναφοράς : 1/5");
}

TEST_F(PointEditing, HandEditOfATypicalComputedDesignLineSwitchesTheSectionToPoints)
{
    TD_EditPointForm f;
    Set->Diatomh->MeTypikh = 1;
    f.Initialize(Set, nullptr, nullptr, Line, 2);
    Type(f, f.edCurX, "0.5");
    EXPECT_EQ(Set->Diatomh->MeTypikh, 0);
    EXPECT_DOUBLE_EQ(Line->GetX(2), 0.5);
}

TEST_F(PointEditing, PointEditorLooksAsCommitted)
{
    TD_EditPointForm f;
    f.Initialize(Set, nullptr, nullptr, Line, 2);
    Mode(f, 2);
    f.cbKind->setCurrentIndex(1);
    f.cbKindChange();
    f.show();
    f.resize(f.sizeHint());
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "edit_point_form"));
}

}  // namespace
}  // namespace vialtro

#include "sections/ui/set_point_flags_form.h"

namespace vialtro {
namespace {

class PointFlags : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        Set = &NewSet();
        TDiatomh* d = nullptr;
        Set->NewDiatByKmAA("Α1", 0, DiaMode::dmIndexed, d);
        Line = Set->Diatomh->Tex();
        Line->NewPoint(-1, spPoint, -6, 100, 0);
        Line->NewPoint(-1, spPoint, 6, 100, 0);
    }
    TSecProjectModel* Set = nullptr;
    TCurve* Line = nullptr;
};

TEST_F(PointFlags, SlopeStartIsBitSevenAndTakesTheSectionToPointsInOneUndoStep)
{
    TD_SetPointFlagsForm f;
    Set->Diatomh->MeTypikh = 1;
    Line->Point(1).DimSet = DimFlagBit(dfDx);
    f.PointToSetFlagsForm(Set, nullptr, &Line->Point(1));
    EXPECT_TRUE(f.Boxes[0]->isChecked());
    EXPECT_TRUE(Set->DimShow);
    for (QCheckBox* b : f.Boxes)
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(f.Boxes[7]->text().toStdString(), "Αρχή πρανούς");
    // The click adds bit 7 and keeps the dfDx bit already set. The flag and the switch of MeTypikh
    // to 0 form one undo step.
    f.Boxes[7]->click();
    EXPECT_EQ(Line->Point(1).DimSet, DimFlagBit(dfDx) | (1u << 7));
    EXPECT_EQ(Set->Diatomh->MeTypikh, 0);
    EXPECT_EQ(Set->Diatomh->SecUndo->UndoCaptions(), std::vector<std::string>{"Υπολογισμός "});
    // Undo gives the flags and the computation way back together.
    Set->Diatomh->SecUndo->UndoAction();
    // The design line is fetched anew, so the check does not rely on Line still being valid after
    // the undo.
    TCurve* design = Set->Diatomh->Tex();
    EXPECT_EQ(design->Point(1).DimSet, DimFlagBit(dfDx));
    EXPECT_EQ(Set->Diatomh->MeTypikh, 1);
}

TEST_F(PointFlags, APointThatIsGoneIsNeverWrittenAndWithoutOneAllIsDisabled)
{
    TD_SetPointFlagsForm f;
    f.PointToSetFlagsForm(Set, nullptr, nullptr);
    for (QCheckBox* b : f.Boxes) {
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(b->isChecked());
    }
    f.PointToSetFlagsForm(Set, nullptr, &Line->Point(0));
    // The point is deleted while the dialog still refers to it. The first click has to notice this
    // and clear aPoint without writing; the second then runs with no point at all.
    Line->DeletePoint(0);
    f.Boxes[2]->click();
    EXPECT_EQ(f.aPoint, nullptr);
    EXPECT_TRUE(Set->Diatomh->SecUndo->UndoCaptions().empty());
    f.Boxes[3]->click();
    EXPECT_TRUE(Messages.empty());
}

TEST_F(PointFlags, FlagDialogLooksAsCommitted)
{
    TD_SetPointFlagsForm f;
    Line->Point(0).DimSet = DimFlagBit(dfOdo) | DimFlagBit(dfTexEnd);
    f.PointToSetFlagsForm(Set, nullptr, &Line->Point(0));
    f.show();
    f.resize(f.sizeHint());
    EXPECT_TRUE(testing::WidgetMatchesGolden(f, "set_point_flags_form"));
}

}  // namespace
}  // namespace vialtro

/*
 * Runs the form that assigns ranges of sections to typical sections, from the groups it derives on
 * opening to the computing of their sections. The form edits its own copy of the groups, and the
 * set gets them when OK finds no overlap. Where computing is tested, ComputeSections is replaced
 * by a counter, so the checks are about which sections are chosen and what is said. A change made
 * through Groups() bypasses the edit boxes, which keep the current group's old values until
 * SetEditData.
 */
#include "sections/ui/xth_group_form.h"

#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"
#include "ui/workwindow/section_commands.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTest>
#include <QLineEdit>
#include <QTableView>

namespace vialtro {
namespace {

// Sections at 0, 20 and 40 on the typical "Α" and one at 60 on "Β".
class GroupsForm : public testing::SectionWindowTest {
protected:
    // SetWithSections(3) gives the sections at 0, 20 and 40, and the loop over the indexes puts
    // those on A and the added one at 60 on B. A and B point into the set, so they last no longer
    // than it does.
    TSecProjectModel& TwoTypicalSet()
    {
        TSecProjectModel& set = SetWithSections(3);
        A = &AddTypical(set, "Α");
        B = &AddTypical(set, "Β");
        for (TTypikh* t : {A, B}) {
            t->DefOdosEL = t->DefOdosOL = 1;
            t->DefOdosER = t->DefOdosOR = 2;
            t->DefPranEpixL = t->DefPranOrygL = t->DefPranEpixR = t->DefPranOrygR = 1;
        }
        AddSection(set, "Δ4", 60);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i) {
            TDiatomh* d = set.GetCSectionByIndex(i);
            d->TypikhId = i < 3 ? A->id : B->id;
        }
        return set;
    }

    // Reads what the grid shows through its model, so the window need not be open; a cell with two
    // values holds them on two lines.
    static QString Cell(const TXThGroupForm& form, int row, int col)
    {
        return form.Grid->model()->index(row, col).data().toString();
    }

    TTypikh* A = nullptr;
    TTypikh* B = nullptr;
};

TEST_F(GroupsForm, OpensWithGroupsDerivedFromTheSectionsAndListsThemInTheGrid)
{
    TSecProjectModel& set = TwoTypicalSet();
    TXThGroupForm form(set);
    ASSERT_EQ(form.Groups().Count(), 2);
    // The border falls at 50, halfway between the last section on A at 40 and the first on B at
    // 60. The next range starts 0.001 later, since ranges that touch count as overlapping, and the
    // last ends 0.001 past its section.
    EXPECT_DOUBLE_EQ(form.Groups().Group(0)->XThEnd, 50);
    EXPECT_DOUBLE_EQ(form.Groups().Group(1)->XThStart, 50.001);
    EXPECT_DOUBLE_EQ(form.Groups().Group(1)->XThEnd, 60.001);
    EXPECT_EQ(form.CurrentGroup(), 1);
    EXPECT_EQ(form.Grid->model()->rowCount(), 2);
    EXPECT_EQ(Cell(form, 0, 3), "Α");
    EXPECT_EQ(Cell(form, 1, 3), "Β");
    EXPECT_EQ(Cell(form, 0, 5), "Αριστερά\nΑριστερά");
    EXPECT_EQ(form.edFrom->text(), "50.001");
    EXPECT_TRUE(set.XThGroup->Count() == 0) << "the set's groups change only on OK";
}

// 50.000 is also the end of the first group, and sharing that one point is enough to refuse.
// Moving the start to 50.500 leaves a gap, which is allowed, and OK then stores both groups.
TEST_F(GroupsForm, TouchingRangesAreRefusedOnOkAndNothingIsStored)
{
    TSecProjectModel& set = TwoTypicalSet();
    TXThGroupForm form(set);
    form.edFrom->setText("50.000");
    Answers = {mrYes};
    form.OkClick();
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "Υπάρχει επικάλυψη των Χ.Θ. στις ομάδες 1 και 2");
    EXPECT_EQ(set.XThGroup->Count(), 0);
    EXPECT_NE(form.result(), QDialog::Accepted);

    form.edFrom->setText("50.500");
    Messages.clear();
    Answers = {mrYes};
    form.OkClick();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    ASSERT_EQ(set.XThGroup->Count(), 2);
    EXPECT_DOUBLE_EQ(set.XThGroup->Group(1)->XThStart, 50.5);
}

// From 50 To 0 typed for a group: it became 50 -> 0, a copy of it added by
// Add Group overlapped it unseen, and computing it found no section and
// said nothing. The range is taken in order, the overlap is found, and a
// group whose range holds no section says so.
TEST_F(GroupsForm, ARangeTypedBackwardsIsTakenInOrderAndAGroupWithoutSectionsSaysSo)
{
    TSecProjectModel& set = TwoTypicalSet();
    TXThGroupForm form(set);
    int32_t computed = 0;
    form.ComputeSections = [&](const std::vector<TDiatomh*>& sections, TTypikh&,
                               const std::function<void(int32_t)>& progress) {
        computed += static_cast<int32_t>(sections.size());
        progress(static_cast<int32_t>(sections.size()));
    };
    form.Grid->setCurrentIndex(form.Grid->model()->index(0, 0));
    QApplication::processEvents();
    ASSERT_EQ(form.CurrentGroup(), 0);
    form.edFrom->setText("50.000");
    form.edTo->setText("0.000");
    Answers = {mrYes};
    // AddGroup takes the boxes into the current group before adding the copy; 50 to 0 is stored as
    // 0 to 50, and there are then two groups over the same range.
    form.AddGroup();
    ASSERT_EQ(form.Groups().Count(), 3);
    EXPECT_DOUBLE_EQ(form.Groups().Group(0)->XThStart, 0);
    EXPECT_DOUBLE_EQ(form.Groups().Group(0)->XThEnd, 50);
    Messages.clear();
    Answers = {mrYes};
    form.OkClick();
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find("επικάλυψη"), std::string::npos) << Messages.back();

    // The first group computes its three sections.
    form.Grid->setCurrentIndex(form.Grid->model()->index(0, 0));
    QApplication::processEvents();
    form.Groups().Group(form.CurrentGroup())->TypId = A->id;
    Messages.clear();
    Answers = {mrYes, mrYes};
    form.ComputeGroup();
    EXPECT_EQ(computed, 3);

    // A group past the last section: nothing computed, and the word why.
    TXThGroupItem* far = form.Groups().Group(form.CurrentGroup());
    far->XThStart = 500;
    far->XThEnd = 600;
    // The range was changed in the item and not in the boxes, so the boxes are filled from it;
    // otherwise they would still hold the first group's 0 to 50.
    form.SetEditData();
    computed = 0;
    Messages.clear();
    Answers = {mrYes, mrYes};
    form.ComputeGroup();
    EXPECT_EQ(computed, 0);
    ASSERT_FALSE(Messages.empty());
    EXPECT_EQ(Messages.back(), "Δεν υπάρχουν διατομές στις Χ.Θ. των ομάδων 1");
}

// 77 is put on the group, not on the typical section, whose own value is 1. The hook sees 77 while
// it runs and the test finds 1 again afterwards, so the typical section lends its fields for the
// computing and gets them back. The second group has TypId -1 and is skipped, so 3 sections are
// computed and the one at 60 stays on B.
TEST_F(GroupsForm, GroupWithoutTypicalIsRefusedAndComputingLeavesTheTypicalDefaults)
{
    TSecProjectModel& set = TwoTypicalSet();
    TXThGroupForm form(set);
    int32_t computed = 0;
    form.ComputeSections = [&](const std::vector<TDiatomh*>& sections, TTypikh& typ,
                               const std::function<void(int32_t)>& progress) {
        // The typical section holds the group's choices while they compute.
        EXPECT_EQ(typ.DefPranEpixL, 77);
        computed += static_cast<int32_t>(sections.size());
        progress(static_cast<int32_t>(sections.size()));
    };
    form.Groups().Group(0)->DefPranEpixL = 77;
    form.Groups().Group(0)->TypId = A->id;
    form.Groups().Group(1)->TypId = -1;
    Answers = {mrYes, mrOk, mrYes};
    form.ComputeAll();
    EXPECT_EQ(computed, 3) << "only the sections of the group with a typical";
    EXPECT_EQ(set.GetCSectionByIndex(3)->TypikhId, B->id);
    EXPECT_EQ(A->DefPranEpixL, 1);
    ASSERT_FALSE(Messages.empty());
    EXPECT_NE(Messages.back().find("2"), std::string::npos);
    EXPECT_EQ(set.GetCSectionByIndex(0)->MeTypikh, 1);
}

TEST_F(GroupsForm, MissingSlopeSetIsNamedAtStartAndShownAsUnknown)
{
    TSecProjectModel& set = TwoTypicalSet();
    auto g = std::make_unique<TXThGroupItem>();
    g->XThStart = 0;
    g->XThEnd = 60;
    g->TypId = A->id;
    g->DefOdosEL = g->DefOdosOL = 1;
    g->DefOdosER = g->DefOdosOR = 2;
    g->DefPranEpixL = g->DefPranOrygL = g->DefPranOrygR = 1;
    g->DefPranEpixR = 9;
    set.XThGroup->Add(std::move(g));
    TXThGroupForm form(set);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0], "Δεν βρέθηκαν οι τυπικές διατομές στις ομάδες 1");
    EXPECT_EQ(form.Groups().Group(0)->DefPranEpixR, -1);
    EXPECT_EQ(Cell(form, 0, 8), "??\nΠρανή");
}

TEST_F(GroupsForm, IsRegisteredWithTheSectionWindowUnderItsEntry)
{
    // Removed first, so finding it afterwards shows that this call registered it.
    SectionCommands().erase("Διαχείριση Ομάδων Διατομών");
    RegisterXThGroupForm();
    EXPECT_TRUE(SectionCommandRegistered("Διαχείριση Ομάδων Διατομών"));
}

// The chainages of a long road and the work names in full fit their
// columns: nothing of a cell is clipped by the opening widths.
TEST_F(GroupsForm, CellsOfLongChainagesAndWorkNamesFitTheirColumns)
{
    TSecProjectModel& set = TwoTypicalSet();
    for (const auto& [from, to] : {std::pair{12345.678, 19876.543}, std::pair{19876.544, 123456.789}}) {
        auto g = std::make_unique<TXThGroupItem>();
        g->XThStart = from;
        g->XThEnd = to;
        g->TypId = A->id;
        g->DefOdosEL = g->DefOdosOL = 1;
        g->DefOdosER = g->DefOdosOR = 2;
        g->DefPranEpixL = g->DefPranOrygL = g->DefPranEpixR = g->DefPranOrygR = 1;
        set.XThGroup->Add(std::move(g));
    }
    TXThGroupForm form(set);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QFontMetrics cells(form.Grid->font());
    const QFontMetrics header(form.Grid->horizontalHeader()->font());
    for (int c = 0; c < form.Grid->model()->columnCount(); ++c) {
        const int width = form.Grid->columnWidth(c);
        const QString title = form.Grid->model()->headerData(c, Qt::Horizontal).toString();
        // Four pixels are kept for the space around the text. Cells are measured line by line,
        // since a two-line cell needs only the width of its longer line.
        EXPECT_LE(header.horizontalAdvance(title) + 4, width) << title.toStdString();
        for (int r = 0; r < form.Grid->model()->rowCount(); ++r)
            for (const QString& line : Cell(form, r, c).split('\n'))
                EXPECT_LE(cells.horizontalAdvance(line) + 4, width) << r << " " << c << " " << line.toStdString();
    }
    // Makes sure the long chainage 123456.789 really was in the measured column.
    EXPECT_EQ(Cell(form, 1, 2).toStdString().find("123"), 0u) << Cell(form, 1, 2).toStdString();
}

TEST_F(GroupsForm, LooksAsCommitted)
{
    TSecProjectModel& set = TwoTypicalSet();
    TXThGroupForm form(set);
    form.resize(860, 520);
    form.show();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "xth_group_form"));
}

}  // namespace
}  // namespace vialtro

// The batch line management: the extensions, interpolations and cuts of
// the alterations, the unique lines emptied and never removed, the
// extension to a crossing that makes no line when it has none to meet, and
// the confirmation that lists what is lost.
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "sections/batch/maz_diax_form.h"
#include "sections/curve.h"
#include "sections/sec_messages.h"
#include "sections/works_catalogue.h"
#include "sec_window_fixture.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>
#include <QComboBox>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vialtro {
namespace {

using TPoints = std::vector<std::pair<double, double>>;

// Drives the line management form without a user: a test puts lines into the sections, sets the
// form's fields directly, queues the answer to the confirmation in Answers and calls CalcBtnClick,
// then compares the points left in the sections. Source and target are each a catalogue work plus
// an ordinal, where 0 stands for a new line as target and for every line as source, and negative
// ordinals count from the end. In aMode the tests use 0 for copy, 1 for cut, 3 for alter and 4 for
// delete. The last tests work through the combo boxes and spin boxes instead, and compare the form
// with a stored image.
class BatchLinesTest : public testing::SectionWindowTest {
protected:
    // A work of the catalogue whose new lines need no placement.
    const TErgasiaItem* PlainWork(TSecProjectModel& set, int32_t not_code = -1)
    {
        // Looks through a fixed range of codes and returns the first that qualifies, or null when
        // none does, so callers assert on the result. The pointer refers to the catalogue's own
        // item, which lets a later test find the work in a combo box by comparing addresses.
        const TErgasies& erg = *set.Ergasies;
        for (int32_t code : {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30})
            if (code != not_code) {
                // The eCode comparison rejects an item that comes back under another code than the
                // one asked for.
                const TErgasiaItem& w = erg.Ergasia(code);
                if (w.eCode() == code && w.fCode() > 3 && w.fCode() != 6 && w.fCode() != 8 && w.fCode() != 12)
                    return &w;
            }
        return nullptr;
    }
    static TCurve* AddLine(TDiatomh& d, int32_t code, const TPoints& pts)
    {
        // The section owns the curve; the returned pointer is only for looking at it after the
        // run.
        TCurve* c = d.NewCurveByEKS(code, 0, 0);
        c->AutoRemove = false;
        for (auto [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        return c;
    }
    static TPoints Points(const TCurve& c)
    {
        TPoints p;
        for (int32_t i = 0; i < c.Count(); ++i)
            p.emplace_back(c.GetX(i), c.GetY(i));
        return p;
    }
    static void ExpectPoints(const TCurve& c, const TPoints& want)
    {
        // Points are compared by position, so a reversed line fails even with the same points.
        const TPoints got = Points(c);
        // A differing count leaves this helper before the loop can index past the shorter list;
        // the calling test itself goes on.
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
        }
    }
    // The form set to alter the first line of the work by the kind.
    static void Alter(TD_MazDiaxForm& f, const TErgasiaItem* w, int32_t kind, double x, double y = 0, int32_t ref = 1)
    {
        // Comes first so that the form's own initial values can't overwrite the fields set below.
        // ToLine and ToLineNo are left as the form sets them, so a kind that needs a target must
        // set them after this call.
        f.InitializeForm();
        f.aMode = 3;
        f.AlterOK = true;
        f.FromLine = w;
        f.FromLineNo = 1;
        f.AllFrom = 0;
        f.AlterMode = kind;
        f.X = x;
        f.Y = y;
        f.RefPointNo = ref;
    }
};

TEST_F(BatchLinesTest, AlterationsExtendInterpolateAndCutAsTheirKindsSay)
{
    TSecProjectModel& set = SetWithSections(1);
    const TErgasiaItem* w = PlainWork(set);
    ASSERT_NE(w, nullptr);
    // Chosen for easy numbers: the first segment is 5 long (3 across, 4 up), the second is level
    // and the last falls at 45 degrees.
    const TPoints line = {{0, 0}, {3, 4}, {10, 4}, {12, 2}};
    struct Case {
        const char* What;
        int32_t Kind;
        double X, Y;
        int32_t Ref;
        TPoints Want;
    };
    // In the extensions a Y of -1000 asks for a length along the segment: 5 back along the 3-4-5
    // segment gives (-3, -4), and the root of 8 along the last one gives (14, 0). At -999.99 Y is
    // already an ordinary height difference. Kind 7 counts X from the reference point, so 2 from x
    // = 3 gives 5. Translating the last point from 2 to 7 lifts the whole line by 5. Reference -2
    // is the point before the last, here (10, 4).
    const Case cases[] = {
        {"extension at the start along the first segment", 4, -5, -1000, 1, {{-3, -4}, {0, 0}, {3, 4}, {10, 4}, {12, 2}}},
        {"extension at the start by dx and dh", 4, -5, -999.99, 1, {{-5, -999.99}, {0, 0}, {3, 4}, {10, 4}, {12, 2}}},
        {"extension at the end along the last segment", 5, std::sqrt(8.0), -1000, 1,
         {{0, 0}, {3, 4}, {10, 4}, {12, 2}, {14, 0}}},
        {"interpolation inside", 6, 1.5, 0, 1, {{0, 0}, {1.5, 2}, {3, 4}, {10, 4}, {12, 2}}},
        {"interpolation from the second point", 7, 2, 0, 2, {{0, 0}, {3, 4}, {5, 4}, {10, 4}, {12, 2}}},
        // 3 along the sloping first segment: the new start lies short of -3.
        {"interpolation beyond the start along the first segment", 6, -3, 0, 1,
         {{-1.8, -2.4}, {0, 0}, {3, 4}, {10, 4}, {12, 2}}},
        {"cut before X left of the line", 8, -1, 0, 1, line},
        {"cut before X right of the line", 8, 20, 0, 1, {{12, 2}}},
        {"cut before X inside", 8, 1.5, 0, 1, {{1.5, 2}, {3, 4}, {10, 4}, {12, 2}}},
        {"cut after X inside", 9, 11, 0, 1, {{0, 0}, {3, 4}, {10, 4}, {11, 3}}},
        {"cut at no distance before the third point", 10, 0, 0, 3, {{10, 4}, {12, 2}}},
        {"cut at no distance after the second point", 11, 0, 0, 2, {{0, 0}, {3, 4}}},
        {"translation of the last point to H", 2, 0, 7, -1, {{0, 5}, {3, 9}, {10, 9}, {12, 7}}},
        {"deletion of the one before the last", 15, 0, 0, -2, {{0, 0}, {3, 4}, {12, 2}}},
    };
    for (const Case& c : cases) {
        TDiatomh& d = *set.SecIndex[0]->Diatomh;
        // The cases share one section, so the previous line goes first; otherwise the fresh one
        // would not be line number 1, which Alter picks.
        d.DelCurveByEKS(-1, w->eCode(), 0, 0);
        TCurve* l = AddLine(d, w->eCode(), line);
        // Both start at the values of a computed section, so the checks after the run show that
        // altering a line marks the section as needing a new computation.
        d.CalcOk = true;
        d.MeTypikh = 1;
        TD_MazDiaxForm form(&set, nullptr, nullptr);
        Alter(form, w, c.Kind, c.X, c.Y, c.Ref);
        Answers = {mrYes};
        form.CalcBtnClick();
        SCOPED_TRACE(c.What);
        ExpectPoints(*l, c.Want);
        EXPECT_FALSE(d.CalcOk);
        EXPECT_EQ(d.MeTypikh, 0);
    }
}

TEST_F(BatchLinesTest, UniqueLinesAreEmptiedNeverRemovedByCutAndDelete)
{
    TSecProjectModel& set = SetWithSections(2);
    const TErgasiaItem* w = PlainWork(set);
    ASSERT_NE(w, nullptr);
    const TErgasiaItem* design = &set.Ergasies->Ergasia(2);
    // Copied by value before the run, because the cut empties the design line and there would be
    // nothing left to compare with.
    const TPoints designPoints = Points(*set.SecIndex[0]->Diatomh->Tex());
    TD_MazDiaxForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    form.aMode = 1;
    form.FromLine = design;
    form.FromLineNo = 1;
    form.ToLine = w;
    // Ordinal 0 makes a new line in each section, so no target is lost and the confirmation names
    // only the source.
    form.ToLineNo = 0;
    Answers = {mrYes};
    form.CalcBtnClick();
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_NE(Messages[0].find("(Αφετηρίας) θα διαγραφεί οριστικά."), std::string::npos) << Messages[0];
    for (TIndexItem* e : set.SecIndex) {
        TDiatomh& d = *e->Diatomh;
        // The count stays 1 while the points are gone: the curve object must survive because Tex()
        // still has to return a line.
        EXPECT_EQ(d.CurveByEKSCount(2, 0, 0), 1);
        EXPECT_EQ(d.Tex()->Count(), 0);
        ASSERT_EQ(d.CurveByEKSCount(w->eCode(), 0, 0), 1);
        int32_t at = -1;
        ExpectPoints(*d.CurveByEKS(0, at, w->eCode(), 0, 0), designPoints);
    }
    // Deleting the ground line empties it too.
    form.aMode = 4;
    // FromLineNo is still 1 from the cut above; only mode and work change.
    form.FromLine = &set.Ergasies->Ergasia(1);
    Answers = {mrYes};
    form.CalcBtnClick();
    for (TIndexItem* e : set.SecIndex) {
        EXPECT_EQ(e->Diatomh->CurveByEKSCount(1, 0, 0), 1);
        EXPECT_EQ(e->Diatomh->Fys()->Count(), 0);
    }
    // The summary is the last entry of the set's message list, and its count covers both sections.
    const std::string last = set.Errors->Item(set.Errors->Count() - 1)->Msg.Mess;
    EXPECT_EQ(last, "[Πληροφορία] Ολοκληρώθηκε η διαγραφή γραμμών σε 2 διατομές.");
}

TEST_F(BatchLinesTest, ExtensionToACrossingMeetsTheTargetAndWithoutOneMakesNoLine)
{
    TSecProjectModel& set = SetWithSections(1);
    const TErgasiaItem* w = PlainWork(set);
    // The second call skips the first work's code, so the two differ. The null guard is needed
    // because the assertions only follow afterwards.
    const TErgasiaItem* wall = PlainWork(set, w ? w->eCode() : -1);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(wall, nullptr);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    TCurve* l = AddLine(d, w->eCode(), {{0, 0}, {4, 0}});
    AddLine(d, wall->eCode(), {{7, -5}, {7, 5}});
    TD_MazDiaxForm form(&set, nullptr, nullptr);
    // Kind 14 is the extension to a crossing. X stays 0 here, which leaves the default length in
    // force.
    Alter(form, w, 14, 0);
    form.ToLine = wall;
    form.ToLineNo = 0;  // a new line: nothing to meet
    // Taken before the run so that a wall line created by mistake would show in the count.
    const int32_t walls = d.CurveByEKSCount(wall->eCode(), 0, 0);
    Answers = {mrYes};
    form.CalcBtnClick();
    EXPECT_EQ(d.CurveByEKSCount(wall->eCode(), 0, 0), walls);
    ExpectPoints(*l, {{0, 0}, {4, 0}});
    // The first line of the wall work: the end moves onto it.
    form.ToLineNo = 1;
    Answers = {mrYes};
    form.CalcBtnClick();
    ExpectPoints(*l, {{0, 0}, {7, 0}});
    // Beyond the default length of 10 there is no crossing: the end stays.
    TCurve* far = AddLine(d, w->eCode(), {{-30, 1}, {-25, 1}});
    // The far line was added second for this work, hence ordinal 2. Its end at -25 is 32 away from
    // the wall at 7.
    form.FromLineNo = 2;
    Answers = {mrYes};
    form.CalcBtnClick();
    ExpectPoints(*far, {{-30, 1}, {-25, 1}});
}

TEST_F(BatchLinesTest, ConfirmationListsWhatIsLostAndNoEndsTheCommandUntouched)
{
    TSecProjectModel& set = SetWithSections(1);
    const TErgasiaItem* w = PlainWork(set);
    ASSERT_NE(w, nullptr);
    TDiatomh& d = *set.SecIndex[0]->Diatomh;
    AddLine(d, w->eCode(), {{0, 0}, {1, 1}});
    TD_MazDiaxForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    // The work holds a single line, so source number 1 and target number -1 are the same line
    // here; the text still lists both, as it names each by work and ordinal.
    form.FromLine = w;
    form.FromLineNo = 1;
    form.ToLine = w;
    // Copy onto the last line of the work: nothing is lost.
    form.aMode = 0;
    form.ToLineNo = -1;
    EXPECT_EQ(form.ConfirmText(), "");
    // Cut: the source and, named by its ordinal, the target.
    form.aMode = 1;
    EXPECT_EQ(form.ConfirmText(), " - Η 1η γραμμή \"" + w->Name + "\" (Αφετηρίας) θα διαγραφεί οριστικά.\r - Η -1η γραμμή \"" +
                                      w->Name + "\" (Προορισμού) θα διαγραφεί οριστικά.");
    form.aMode = 4;
    // Ordinal 0 goes together with AllFrom = 1; setting the fields by hand means setting both,
    // which the form does itself when the spin box is edited.
    form.FromLineNo = 0;
    form.AllFrom = 1;
    EXPECT_EQ(form.ConfirmText(), " - Όλες οι γραμμές \"" + w->Name + "\" θα διαγραφούν οριστικά.");
    Answers = {mrNo};
    form.CalcBtnClick();
    EXPECT_EQ(d.CurveByEKSCount(w->eCode(), 0, 0), 1);
    ASSERT_EQ(Messages.size(), 1u);
    // Position 0 as the search start makes this a test of how the text begins; the list of losses
    // may follow.
    EXPECT_EQ(Messages[0].rfind("Για κάθε επιλεγμένη διατομή :", 0), 0u);
}

TEST_F(BatchLinesTest, ADiagramThatEndsBeforeTheStationAddsNothingThere)
{
    TSecProjectModel& set = SetWithSections(2);  // 0 and 20
    const TErgasiaItem* w = PlainWork(set);
    ASSERT_NE(w, nullptr);
    // The diagram has the constant value 2 from 0 to 10, so it covers the first station and ends
    // before the second.
    TDiagramma& diag = set.Diagrammata()->NewDiagramma(100, "δ");
    diag.AddPoint(-1, 0, 2, 0);
    diag.AddPoint(-1, 10, 2, 0);
    std::vector<TCurve*> lines;
    for (TIndexItem* e : set.SecIndex)
        lines.push_back(AddLine(*e->Diatomh, w->eCode(), {{0, 0}, {1, 0}}));
    TD_MazDiaxForm form(&set, nullptr, nullptr);
    Alter(form, w, 0, 1, 0);
    form.XDiag = &diag;
    // The sign makes the diagram's value count against X: at station 0 the shift is 1 - 2 = -1, at
    // station 20 it is just 1.
    form.XDiagSign = -1;
    Answers = {mrYes};
    form.CalcBtnClick();
    ExpectPoints(*lines[0], {{-1, 0}, {0, 0}});  // 1 - 2
    ExpectPoints(*lines[1], {{1, 0}, {2, 0}});   // no value at 20
}

TEST_F(BatchLinesTest, SourceOrdinalZeroTakesEveryLineAndDropsTheSingleLineWorksFromTheTargets)
{
    TSecProjectModel& set = SetWithSections(1);
    const TErgasiaItem* w = PlainWork(set);
    ASSERT_NE(w, nullptr);
    TD_MazDiaxForm form(&set, nullptr, nullptr);
    form.InitializeForm();
    // Reads the list anew at each call, since the form refills it when the source changes. Each
    // entry carries its work as an untyped pointer.
    const auto targets = [&form] {
        std::vector<int32_t> codes;
        for (int i = 0; i < form.cbTo->count(); ++i)
            codes.push_back(static_cast<const TErgasiaItem*>(form.cbTo->itemData(i).value<void*>())->eCode());
        return codes;
    };
    // Codes 1 to 3 are the works with a single line per section, which can't take the many lines
    // of an ordinal 0 source.
    const auto hasSingle = [](const std::vector<int32_t>& codes) {
        for (int32_t c : codes)
            if (c >= 1 && c <= 3)
                return true;
        return false;
    };
    EXPECT_TRUE(hasSingle(targets()));
    EXPECT_EQ(form.ToLine ? form.ToLine->eCode() : -1, 16);  // "Σχέδιο" first
    // Selected through the combo box and not by setting FromLine, so the form's own reaction to
    // the change is what gets tested.
    for (int i = 0; i < form.cbFrom->count(); ++i)
        if (static_cast<const TErgasiaItem*>(form.cbFrom->itemData(i).value<void*>()) == w)
            form.cbFrom->setCurrentIndex(i);
    ASSERT_EQ(form.FromLine, w);
    EXPECT_TRUE(form.seFromNo->isEnabled());
    // A value other than 0 is entered first, so that the reset to 0 below is a visible change.
    form.seToNo->setValue(2);
    form.seFromNo->setValue(0);
    // Setting a spin box value from code doesn't emit editingFinished, and the form reacts to that
    // signal, so it is sent by hand.
    emit form.seFromNo->editingFinished();
    EXPECT_EQ(form.AllFrom, 1);
    EXPECT_EQ(form.ToLineNo, 0);
    EXPECT_EQ(form.seToNo->value(), 0);
    EXPECT_FALSE(form.seToNo->isEnabled());
    EXPECT_FALSE(hasSingle(targets()));
    // The design work has one line: its ordinal is 1 and fixed.
    for (int i = 0; i < form.cbFrom->count(); ++i)
        if (static_cast<const TErgasiaItem*>(form.cbFrom->itemData(i).value<void*>())->eCode() == 2)
            form.cbFrom->setCurrentIndex(i);
    // The ordinal was 0 just before, so selecting the design work has to raise it to 1 as well as
    // lock it.
    EXPECT_EQ(form.FromLineNo, 1);
    EXPECT_FALSE(form.seFromNo->isEnabled());
}

TEST_F(BatchLinesTest, LineManagementFormMatchesItsGoldenImage)
{
    TSecProjectModel& set = SetWithSections(5);
    TD_MazDiaxForm form(&set, nullptr, nullptr);
    // Size and number of sections are part of the stored image; changing either needs a new one.
    form.resize(900, 720);
    form.show();
    QApplication::processEvents();
    EXPECT_TRUE(testing::WidgetMatchesGolden(form, "batch_lines_form"));
}

}  // namespace
}  // namespace vialtro

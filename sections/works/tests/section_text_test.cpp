// Section lines and percentages exchanged as text: cumulative and own
// chainages, the chainage tolerance of a header, polylines broken by
// -98765, the XYH point lists' sides, the percentage files both ways, and
// the summaries the imports leave.
#include "sections/works/section_text.h"

#include "core/codepage.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/sec_point.h"
#include "sections/sec_messages.h"
#include "sections/sec_set.h"
#include "sections/section_index.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

struct TextSet {
    TSec set;
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> t;
        for (int32_t i = 0; i < set.Errors->Count(); ++i)
        {
            // The text without the kind the list shows before it.
            std::string m = set.Errors->Item(i)->Msg.Mess;
            // Cuts through the first "] ": "[x] Done" has it at position 2, so the text is kept
            // from 4 on, "Done". A message that starts with '[' but has no "] " stays whole.
            if (!m.empty() && m[0] == '[' && m.find("] ") != std::string::npos)
                m = m.substr(m.find("] ") + 2);
            t.push_back(m);
        }
        return t;
    }
    std::vector<double> Stations() const
    {
        std::vector<double> r;
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
            r.push_back(set.SecIndex.GetItem(i)->KmAA);
        return r;
    }
    // Hands back what NewDiatByKmAA puts in its out parameter. The pointer starts as null, so a
    // call that sets nothing gives null; the tests use the result without checking it, and so need
    // a chainage that is still free.
    TDiatomh* Add(const std::string& name, double km)
    {
        TDiatomh* d = nullptr;
        set.NewDiatByKmAA(name, km, DiaMode::dmIndexed, d);
        return d;
    }
    // Call this after Add: the entry at UnsetKmAA goes only when the set holds another section, so
    // on a new set it does nothing. Removing it moves the real sections to the indexes the tests
    // then use, from 0.
    void DropPlaceholder()
    {
        const int32_t at = set.SecIndex.KmAAExist(UnsetKmAA, 0.0005);
        if (at >= 0 && set.SecIndex.Count() > 1)
            set.DelDiatByIndex(at);
    }
};

std::vector<double> Xs(const TCurve& c)
{
    std::vector<double> r;
    for (int32_t i = 0; i < c.Count(); ++i)
        r.push_back(c.GetX(i));
    return r;
}

const TDCurveParams NoParams{};
const TDDiagOpts NoShift{};

}  // namespace

// A start value with blocks adding 0, 20 and 20; the placeholder goes and
// the first new section is current.
TEST(SectionText, CumulativeChainagesFromTheFirstLineAndThePlaceholderGoes)
{
    TextSet s;
    ASSERT_EQ(s.set.SecIndex.Count(), 1);
    // The placeholder is made current first, so the check further down proves that the import
    // moves the current section to A when it takes the placeholder out.
    s.set.Diatomh = s.set.GetCSectionByIndex(0);
    // The first line is a number instead of "*", so each header's value is added to the running
    // chainage: 100 + 0 = 100, 100 + 20 = 120, 120 + 20 = 140. Block A separates its coordinates
    // by a space, a semicolon and a comma with a tab, and all three must be read.
    const std::string text = "100\r\n"
                             "A 0\r\n-5 10\r\n0;10\r\n5,\t11\r\n*\r\n"
                             "B 20\r\n-5 10\r\nnot a point\r\n5 11\r\n*\r\n"
                             "C 20\r\n-5 10\r\n5 11\r\n*\r\n";
    ImportAsciiText(s.set, text, 1, imCreate, NoParams, NoShift, FindByName);
    EXPECT_EQ(s.Stations(), (std::vector<double>{100, 120, 140}));
    ASSERT_NE(s.set.Diatomh, nullptr);
    EXPECT_EQ(s.set.Diatomh->Name(), "A");
    EXPECT_EQ(Xs(*s.set.GetCSectionByIndex(0)->Fys()), (std::vector<double>{-5, 0, 5}));
    EXPECT_EQ(Xs(*s.set.GetCSectionByIndex(1)->Fys()), (std::vector<double>{-5, 5})) << "a bad line is skipped";
    // The space at the end belongs to the expected text: it follows the created count even when no
    // excluded count comes after it.
    EXPECT_EQ(s.Messages().back(), TranslateTextFmt("Δημιουργήθηκαν %d διατομές.", {3}) + " ");
}

TEST(SectionText, ATakenChainageExcludesTheBlockAndCountsIt)
{
    TextSet s;
    s.Add("old", 50);
    s.DropPlaceholder();
    // With "*" as the first line the headers hold their own chainages, 50 and 60. A is refused for
    // its chainage alone: its name differs from "old", and FindByName does not let it through.
    ImportAsciiText(s.set, "*\nA 50\n0 1\n1 1\n*\nB 60\n0 1\n1 1\n*\n", 1, imCreate, NoParams, NoShift, FindByName);
    EXPECT_EQ(s.Stations(), (std::vector<double>{50, 60}));
    EXPECT_EQ(s.set.GetCSectionByIndex(0)->Name(), "old") << "a real current section is never dropped";
    const std::vector<std::string> m = s.Messages();
    // One message for the refused block and one summary, in that order; the summary joins the
    // created and the excluded counts.
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], TranslateTextFmt("Η διατομή %s εξαιρέθηκε γιατί υπάρχει άλλη στην ίδια Χ.Θ. (%.3f)", {"A", 50.0}));
    EXPECT_EQ(m[1], TranslateTextFmt("Δημιουργήθηκαν %d διατομές.", {1}) + " " +
                        TranslateTextFmt("Εξαιρέθηκαν %d διατομές.", {1}));
}

// A header of 120.25 finds, by chainage, a section within a hundredth.
TEST(SectionText, AHeaderMatchesWithinOneUnitOfItsLastDecimal)
{
    struct Case {
        double at;
        bool found;
    };
    // The header's two decimals give a tolerance of 0.01. 120.255 is 0.005 away and 120.2599 is
    // 0.0099 away, so both are found; 120.27 is 0.02 away and is not.
    for (const Case& c : {Case{120.255, true}, Case{120.27, false}, Case{120.2599, true}}) {
        TextSet s;
        TDiatomh* d = s.Add("X", c.at);
        s.DropPlaceholder();
        // The header's name Q differs from the section's X, so a match can come only from the
        // chainage.
        ImportAsciiText(s.set, "*\nQ 120.25\n-1 7\n1 7\n*\n", 2, imUpdate, NoParams, NoShift, FindByChainage);
        EXPECT_EQ(d->Tex()->Count() == 2, c.found) << c.at;
        EXPECT_EQ(s.set.SecIndex.Count(), 1) << "a design line never creates";
    }
}

// -98765 breaks a block into two polylines: two curves of another work;
// the ground keeps the last one.
TEST(SectionText, ABreakMakesTwoCurvesOfAWorkAndTheGroundKeepsTheLast)
{
    const std::string text = "*\nS 10\n-5 10\n0 10\n-98765 0\n2 11\n6 12\n*\n";
    TextSet s;
    TDiatomh* d = s.Add("S", 10);
    s.DropPlaceholder();
    ImportAsciiText(s.set, text, 4, imUpdate, NoParams, NoShift, FindByName);
    EXPECT_EQ(d->CurveByEKSCount(4, 0, 0), 2);
    // The same text as work 1 goes to the section's single ground line, so the points at 2 and 6
    // replace those at -5 and 0 instead of standing beside them.
    ImportAsciiText(s.set, text, 1, imUpdate, NoParams, NoShift, FindByName);
    EXPECT_EQ(Xs(*d->Fys()), (std::vector<double>{2, 6}));
    // The summary counts sections, not polylines: the block held two, yet the number is 1.
    EXPECT_EQ(s.Messages().back(), TranslateTextFmt("Ενημερώθηκαν %d διατομές.", {1}) + " ");
    // A missing section is made for the ground, not for another work.
    ImportAsciiText(s.set, "*\nT 30\n0 1\n1 1\n*\n", 4, imUpdate, NoParams, NoShift, FindByName);
    EXPECT_EQ(s.set.SecIndex.Count(), 1);
    ImportAsciiText(s.set, "*\nT 30\n0 1\n1 1\n*\n", 1, imUpdate, NoParams, NoShift, FindByName);
    EXPECT_EQ(s.Stations(), (std::vector<double>{10, 30}));
}

TEST(SectionText, AnUpdatedLineIsShiftedByTheFixedShifts)
{
    TextSet s;
    TDiatomh* d = s.Add("S", 10);
    s.DropPlaceholder();
    TDDiagOpts shift;
    shift.Dx = 1.5;
    shift.Dy = -2;
    ImportAsciiText(s.set, "*\nS 10\n0 10\n4 12\n*\n", 1, imUpdate, NoParams, shift, FindByName);
    // Dx is added to the offsets, 0 + 1.5 and 4 + 1.5; Dy is added to the heights, so the second
    // point's 12 becomes 10.
    EXPECT_EQ(Xs(*d->Fys()), (std::vector<double>{1.5, 5.5}));
    EXPECT_EQ(d->Fys()->GetY(1), 10);
}

TEST(SectionText, XyhPointsFallOnTheSideOfTheirDirection)
{
    TextSet s;
    std::vector<TXYZDiat> lists(3);
    lists[0].name = "P";
    // The first point is the section's axis and the second sets the positive direction, here +X.
    // The point at 5 lies the same way and stays positive, while -4 lies opposite and becomes a
    // negative offset, so the ground runs -4, 0, 3, 5 although -4 came last.
    for (auto [x, z] : std::initializer_list<std::pair<double, double>>{{0, 1}, {3, 2}, {5, 3}, {-4, 4}})
        lists[0].NewPnt(x, 0, z);
    lists[1].name = "empty";
    lists[2].name = "R";
    // This section runs along Y, so its offsets cannot be read from X alone. Its expected chainage
    // of 30 is also the plan distance from P's first point to this one, and the list without
    // points between them adds no section.
    lists[2].NewPnt(0, 30, 1);
    lists[2].NewPnt(0, 31, 1);
    ImportAsciiXYH(s.set, lists, 1, imCreate, NoParams, NoShift, false, FindByName);
    ASSERT_EQ(s.Stations(), (std::vector<double>{0, 30}));
    TDiatomh* p = s.set.GetCSectionByIndex(0);
    EXPECT_EQ(Xs(*p->Fys()), (std::vector<double>{-4, 0, 3, 5}));
    EXPECT_EQ(p->Fys()->GetY(0), 4);
    EXPECT_EQ(s.set.Diatomh, p);
    TDiatomh* r = s.set.GetCSectionByIndex(1);
    EXPECT_EQ(r->HorY, 30);
    // The second point left of the first.
    ImportAsciiXYH(s.set, lists, 1, imCreate, NoParams, NoShift, true, FindByName);
    // With the flag set the second point counts as left, so every sign turns: 3, 5 and -4 become
    // -3, -5 and 4, again ordered by offset.
    EXPECT_EQ(Xs(*s.set.GetCSectionByIndex(0)->Fys()), (std::vector<double>{-5, -3, 0, 4}));
}

// A creation import of lists without points keeps the set's sections.
TEST(SectionText, AnXyhCreationWithNothingToBuildKeepsTheSet)
{
    TextSet s;
    s.Add("kept", 5);
    s.DropPlaceholder();
    std::vector<TXYZDiat> lists(2);
    ImportAsciiXYH(s.set, lists, 1, imCreate, NoParams, NoShift, false, FindByName);
    EXPECT_EQ(s.Stations(), (std::vector<double>{5}));
}

// The ';' form with its header and quoted names, read back by name and by
// chainage; a short line changes only the values it has.
TEST(SectionText, PercentagesGoOutAndComeBackByNameOrChainage)
{
    // The decimals are a program-wide setting, so the old value is kept and put back at the end;
    // otherwise later tests in the same run would export with 3.
    const int decimals = SecExportAsciiKMDecs;
    SecExportAsciiKMDecs = 3;
    TextSet s;
    TDiatomh* a = s.Add("Δ 5", 10);
    TDiatomh* b = s.Add("B", 20.5);
    s.DropPlaceholder();
    a->Pososta = {10, 20, 30, 40, 0};
    b->Pososta = {1.25, 2, 3, 4, 89.75};
    const std::string csv = ExportPosostaText(s.set, false);
    // Only the name with a space is quoted. The chainage follows the setting's three decimals
    // while the percentages have two, and every data row ends with a separator.
    EXPECT_EQ(csv, "#" + Utf8ToAnsi("Διατομή;Χ.Θ.;Κ1;Κ2;Κ3;Κ4;Κ5") + "\r\n" +
                       Utf8ToAnsi("\"Δ 5\"") + ";10.000;10.00;20.00;30.00;40.00;0.00;\r\n" +
                       "B;20.500;1.25;2.00;3.00;4.00;89.75;\r\n");
    const std::string aps = ExportPosostaText(s.set, true);
    // Dropping the first line must leave B's row alone. The columns are aligned by width, each
    // percentage filling 8 characters, as in "    1.25" and "   89.75".
    EXPECT_EQ(aps.substr(aps.find("\r\n") + 2), "         B       20.500    1.25    2.00    3.00    4.00   89.75 \r\n");
    for (int32_t by : {FindByName, FindByChainage}) {
        // Both arrays are cleared before each reading, or the second pass could succeed on values
        // left by the first.
        a->Pososta = {};
        b->Pososta = {};
        ImportPosostaText(s.set, AnsiToUtf8(csv), by);
        EXPECT_EQ(a->Pososta, (TPosostaArray{10, 20, 30, 40, 0})) << by;
        EXPECT_EQ(b->Pososta, (TPosostaArray{1.25, 2, 3, 4, 89.75})) << by;
    }
    ImportPosostaText(s.set, "'Δ 5' 10 7 8 9\n", FindByName);
    // After the name and the chainage 10 come three values, which replace the first three; 40 and
    // 0 remain from the loop above.
    EXPECT_EQ(a->Pososta, (TPosostaArray{7, 8, 9, 40, 0}));
    ImportPosostaText(s.set, "B 20.5 5 x 6\n", FindByChainage);
    // The 5 is stored, "x" ends the line, and the 6 after it is not used, so 2, 3, 4 and 89.75
    // stay.
    EXPECT_EQ(b->Pososta, (TPosostaArray{5, 2, 3, 4, 89.75})) << "stops at the first unreadable value";
    SecExportAsciiKMDecs = decimals;
}

// The area outlines of the checked sections only: the first point's line
// carries the area and the length, the others one more separator.
TEST(SectionText, AreaPointsOfTheCheckedSections)
{
    const int km = SecExportAsciiKMDecs, xy = SecExportAsciiXYDecs;
    SecExportAsciiKMDecs = 2;
    SecExportAsciiXYDecs = 3;
    TextSet s;
    TDiatomh* a = s.Add("A", 10);
    TDiatomh* b = s.Add("B", 20);
    s.DropPlaceholder();
    // Only A is checked. B gets the same outline below, so its rows would show up in the exact
    // comparison if the mark were ignored.
    s.set.SecIndex.GetItem(0)->Checked = true;
    for (TDiatomh* d : {a, b}) {
        TEmbado* area = d->NewEmbado(ekComputed);
        ASSERT_NE(area, nullptr);
        area->NewPoint(-1, spPoint, -1, 5, 0);
        area->NewPoint(-1, spPoint, 1, 5, 0);
        area->NewPoint(-1, spPoint, 0, 4, 0);
        // The values agree with the triangle drawn: base 2 and depth 1 give an area of 1, and the
        // sides 2 + 2√2 give 4.8284, written as 4.828 with three decimals.
        area->SetEmbado(1);
        area->SetMhkos(4.8284);
    }
    const std::string line = Utf8ToAnsi(a->Embada.GetItem(0)->Name());
    const std::string csv = ExportShmeiaEmvadonText(s.set, true);
    EXPECT_EQ(csv, Utf8ToAnsi("#" + TranslateText("Διατομή") + ";" + TranslateText("Χ.Θ.") + ";" + TranslateText("Γραμμή") +
                              ";" + TranslateText("Χ") + ";H;" + TranslateText("Εμβαδό") + ";" + TranslateText("Μήκος")) +
                       "\r\n"
                       "A;10.00;" + line + ";-1.000;5.000;1.000;4.828\r\n"
                       "A;10.00;" + line + ";1.000;5.000;;\r\n"
                       "A;10.00;" + line + ";0.000;4.000;;\r\n");
    const std::string text = ExportShmeiaEmvadonText(s.set, false);
    const std::string first = "A 10.00 " + line + " -1.000 5.000 1.000 4.828\r\n";
    // Only the first data row of the space-separated form is compared, after skipping the header
    // line.
    EXPECT_EQ(text.substr(text.find("\r\n") + 2, first.size()), first);
    SecExportAsciiKMDecs = km;
    SecExportAsciiXYDecs = xy;
}

// A coordinate that rounds to zero is written as zero, with no minus.
TEST(SectionText, ACoordinateThatRoundsToZeroIsWrittenWithoutAMinus)
{
    const int km = SecExportAsciiKMDecs, xy = SecExportAsciiXYDecs;
    SecExportAsciiKMDecs = 2;
    SecExportAsciiXYDecs = 2;
    TextSet s;
    TDiatomh* a = s.Add("A", 10);
    s.DropPlaceholder();
    s.set.SecIndex.GetItem(0)->Checked = true;
    TEmbado* area = a->NewEmbado(ekComputed);
    ASSERT_NE(area, nullptr);
    // At two decimals -0.0004 and, in the next point, -0.003 both round to zero, once as an offset
    // and once as a height, so both columns are covered.
    area->NewPoint(-1, spPoint, -0.0004, 5, 0);
    area->NewPoint(-1, spPoint, 1, -0.003, 0);
    area->NewPoint(-1, spPoint, 0, 4, 0);
    area->SetEmbado(1);
    area->SetMhkos(4.8284);
    const std::string csv = ExportShmeiaEmvadonText(s.set, true);
    EXPECT_EQ(csv.find("-0.00"), std::string::npos) << csv;
    // Finding no "-0.00" would also hold if the points were missing, so this and the next check
    // require both rows with their plain zeros.
    EXPECT_NE(csv.find(";0.00;5.00;"), std::string::npos) << csv;
    EXPECT_NE(csv.find(";1.00;0.00;"), std::string::npos) << csv;
    SecExportAsciiKMDecs = km;
    SecExportAsciiXYDecs = xy;
}

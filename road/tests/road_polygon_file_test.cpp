// The road polygon file (and its CSV form), the version-3 layout and the S01
// file: a road of every curve kind written and read back gives its names,
// coordinates, kinds and given values; writing leaves the stored values as
// they are; an S01 export of a road with another curve between its ends, and
// a bad S01 row, change nothing and name the vertex, file and line.
#include "core/codepage.h"
#include "core/error.h"
#include "core/program_globals.h"
#include "document/prefs.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "road/files/road_text_file.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/plan_test_project.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

using test_plan::TPlanProject;

// One vertex of every kind, the basket curve's side-arc values and the
// two-vertex curves among them.
const char* EveryKind = "0,Αρχή,1000.5,2000.25,\r\n"
                        "1,K1,1400,2100,60,250,70\r\n"
                        "2,K2,1800,1950,40,300,45\r\n"
                        "3,K3,2300,2200,20,400,300,450,25\r\n"
                        "4,K4,2800,2000,50,350,220,55\r\n"
                        "10,K4b,3200,2150,\r\n"
                        "5,K5,3600,1900,45,280,260,48\r\n"
                        "10,K5b,4000,2050,\r\n"
                        "6,K6,4400,1850,42,300,240,44\r\n"
                        "10,K6b,4800,2000,\r\n"
                        "0,Τέλος,5200,1900,\r\n";

// What a vertex carries in a file: name, place, kind and every radius and
// transition value of its elements.
std::vector<double> Values(const TRoadPI& pi)
{
    // The kind comes first and the rest follows in element order, so vectors of equal length can
    // be compared place by place. Their length changes with the element types, and a differing
    // size already shows a differing curve.
    std::vector<double> v = {pi.X, pi.Y, static_cast<double>(pi.KorType)};
    for (const auto& e : pi.Elements) {
        // The three casts are tried independently, not as alternatives: an element that fits more
        // than one type adds the values of each.
        if (const auto* arc = dynamic_cast<const TGeneralCycleElement*>(e.get()))
            v.push_back(arc->R);
        if (const auto* side = dynamic_cast<const TCycleSideElement*>(e.get())) {
            v.push_back(side->f);
            v.push_back(side->e);
            v.push_back(side->KA);
        }
        if (const auto* t = dynamic_cast<const TTransitionFields*>(e.get())) {
            v.push_back(t->R);
            v.push_back(t->A);
            v.push_back(t->L);
            v.push_back(t->e);
        }
    }
    return v;
}

void ExpectSameVertices(const TRoad& a, const TRoad& b, double Tolerance)
{
    // Has to hold before the loop, which indexes both roads by the count of the first. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_EQ(a.PICount(), b.PICount());
    for (int i = 0; i < a.PICount(); ++i) {
        SCOPED_TRACE(a.iPI(i)->TopLabel);
        EXPECT_EQ(a.iPI(i)->TopLabel, b.iPI(i)->TopLabel);
        const std::vector<double> va = Values(*a.iPI(i)), vb = Values(*b.iPI(i));
        ASSERT_EQ(va.size(), vb.size());
        for (size_t k = 0; k < va.size(); ++k)
            EXPECT_NEAR(va[k], vb[k], Tolerance) << "value " << k;
    }
}

std::string ReadAll(const std::filesystem::path& file)
{
    // Binary mode keeps each \r\n as it is on disk, so the result can be compared byte for byte
    // with the text of an export.
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

TEST(RoadPolygonFile, EveryCurveKindWrittenAndReadBackGivesTheSameVerticesAndValuesUnderEachEditType)
{
    for (const bool csv : {false, true}) {
        for (const int editType : {0, 1, 2}) {
            SCOPED_TRACE(std::string(csv ? "csv" : "xyv") + " edit type " + std::to_string(editType));
            TPlanProject pp;
            // The edit type decides which quantity a transition value in a row stands for, so it
            // is set before the road is loaded. The same digits then describe different curves in
            // the three passes.
            pp.Project->Prefs->KlothEditType = editType;
            pp.Project->Prefs->KanistrEditType = editType;
            TRoad& road = *pp.Plan().NewRoad(true);
            // The reader takes text in the 8-bit code page, while the literals here are UTF-8.
            road.LoadFromASCIIPolyText(Utf8ToAnsi(EveryKind), false);
            // Each row gives one vertex, also the rows of kind 10 that follow the two-vertex
            // curves.
            ASSERT_EQ(road.PICount(), 11);
            std::vector<std::vector<double>> before;
            // Taken before the export, so that a writer that rounds or converts the stored values
            // in place is caught by the exact comparison below.
            for (int i = 0; i < road.PICount(); ++i)
                before.push_back(Values(*road.iPI(i)));
            const std::string text = road.ASCIIPolyText(csv);
            for (int i = 0; i < road.PICount(); ++i)
                EXPECT_EQ(Values(*road.iPI(i)), before[static_cast<size_t>(i)]) << "writing changed vertex " << i;
            // The given values come out as they went in.
            const std::string sep(1, csv ? CsvSeparator : ',');
            // The rows hold the numbers as typed, with three decimals, in all three edit types: a
            // value is written in the same quantity in which it was read.
            for (const std::string row : {"1,K1,1400.000,2100.000,60.000,250.000,70.000",
                                          "3,K3,2300.000,2200.000,20.000,400.000,300.000,450.000,25.000",
                                          "6,K6,4400.000,1850.000,42.000,300.000,240.000,44.000"}) {
                std::string expected = row;
                // The rows are spelled with commas and changed to the separator of the form under
                // test.
                for (char& ch : expected)
                    if (ch == ',')
                        ch = sep[0];
                // The line ends on both sides make this a match of a whole row: a curve row stops
                // after its last value, with nothing behind it.
                EXPECT_NE(text.find("\r\n" + expected + "\r\n"), std::string::npos) << expected << "\n" << text;
            }
            TRoad& back = *pp.Plan().NewRoad(true);
            back.LoadFromASCIIPolyText(text, csv);
            // The file keeps three decimals, so values derived from them can differ slightly from
            // the stored ones.
            ExpectSameVertices(road, back, 1e-3);
            // Writing what was read must give the same bytes, so repeated saving and loading does
            // not drift.
            EXPECT_EQ(back.ASCIIPolyText(csv), text);
        }
    }
}

TEST(RoadPolygonFile, TheHeaderNamesItsFieldsWithCommasAndEveryRowEndsInTheSeparator)
{
    TPlanProject pp;
    // The header follows these two settings: 1 lists the transitions of the classic curve as L1
    // and L2, and 2 lists those of the basket curve as ΚΑ1 and ΚΑ2.
    pp.Project->Prefs->KlothEditType = 1;
    pp.Project->Prefs->KanistrEditType = 2;
    TRoad& road = *pp.Plan().NewRoad(true);
    // Numbers may come in other spellings: 1e3 is written back as 1000.000 and -0 as 0.000 without
    // its sign.
    road.LoadFromASCIIPolyText("0,A,0,0,\r\n6,B,1e3,-0,0,0,0,0\r\n10,C,2000,0,\r\n", false);
    const std::string sep(1, CsvSeparator);
    // The export is in the 8-bit code page and is turned into UTF-8 to be compared with the Greek
    // literals.
    const std::string csv = AnsiToUtf8(road.ASCIIPolyText(true));
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "# Στήλη 1: Τύπος");
    EXPECT_NE(csv.find("#   Κλωθοειδής Κύκλος Κύκλος Κλωθοειδής (2 κορυφές)= 6\r\n"), std::string::npos);
    EXPECT_NE(csv.find("#   Βοηθητική= 10\r\n"), std::string::npos);
    EXPECT_NE(csv.find("# Κλασσική, Κυβ. παραβολή: Όνομα,Χ,Υ,L1,R,L2\r\n"), std::string::npos);
    EXPECT_NE(csv.find("# Κανιστροειδής: Όνομα,Χ,Υ,ΚΑ1,R1,R2,R3,ΚΑ2\r\n"), std::string::npos);
    // A vertex without a curve still has the separator after its Y, as the rows of A and C show.
    EXPECT_NE(csv.find("\r\n0" + sep + "A" + sep + "0.000" + sep + "0.000" + sep + "\r\n6" + sep + "B" + sep +
                       "1000.000" + sep + "0.000" + sep),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("\r\n10" + sep + "C" + sep + "2000.000" + sep + "0.000" + sep + "\r\n"), std::string::npos);
    const std::string xyv = road.ASCIIPolyText(false);
    // Comment lines begin with // in this form and with # in the CSV form.
    EXPECT_EQ(xyv.substr(0, 2), "//");
    EXPECT_NE(xyv.find("\r\n0,A,0.000,0.000,\r\n"), std::string::npos);
    // A name that holds the separator would shift its row's fields.
    road.iPI(1)->TopLabel = "B,1";
    // Only the separator of the form being written matters: "B,1" breaks a comma row, but the CSV
    // form uses another separator and can hold it.
    EXPECT_THROW(road.ASCIIPolyText(false), EVialtroError);
    EXPECT_NO_THROW(road.ASCIIPolyText(true));
}

TEST(RoadPolygonFile, ExchangeNumbersRoundTo12DigitsBeforeTheirDecimals)
{
    // Rounding to 12 significant digits comes first: 123456789012.4 loses its .4 before the three
    // decimals are added. 1e13 has more than 12 digits before the point and changes to exponent
    // form. A result of zero carries no minus sign, so -0.0004 gives 0.000.
    const struct {
        double Value;
        int Decimals;
        const char* Text;
    } cases[] = {
        {0.1 + 0.2, 3, "0.300"}, {-0.0, 3, "0.000"},  {-0.0004, 3, "0.000"},     {1234.5678, 3, "1234.568"},
        {2.0005, 3, "2.001"},    {-12.25, 2, "-12.25"}, {123456789012.4, 3, "123456789012.000"},
        {1e13, 3, "1.00000000000e+13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExchangeNumberText(c.Value, c.Decimals), c.Text) << c.Value;
}

TEST(RoadPolygonFile, TheVersion3LayoutGivesAClothoidCurveItsRadiusLengthAndShiftInDosGreek)
{
    TPlanProject pp;
    TRoad& road = *pp.Plan().NewRoad(true);
    road.LoadFromASCIIPolyText("0,\xC1\x31,0,0,\r\n1,K1,400,100,60,250,70\r\n3,K2,800,0,20,400,300,450,25\r\n", false);
    // The layout stores length and shift whatever quantity the row gave, so the expected text
    // takes both from the calculated element.
    const auto* in = dynamic_cast<const TTransitionFields*>(road.iPI(1)->Element(0));
    ASSERT_NE(in, nullptr);
    const std::string text = road.ASCIIPolyV3Text();
    // The first byte of the name changes from C1 to 80 with the code page, while the digit stays.
    // The basket curve K2 has no place in this layout and is written with zeros, like a vertex
    // without a curve.
    EXPECT_EQ(text, "\x80\x31 0.000 0.000    0     0      0\r\n"
                    "K1 400.000 100.000    250.000     " +
                        ExchangeNumberText(in->L, 3) + "      " + ExchangeNumberText(in->e, 3) +
                        "\r\n"
                        "K2 800.000 0.000    0     0      0\r\n");
}

// The version-3 export writes the ".XYV" extension too: the road polygon
// import knows its layout and reads back the names, places, radii and
// entering clothoid lengths it holds; the curves it cannot hold (a leaving
// clothoid unlike the entering one, another kind of curve) are named before
// anything is written, and only they read back otherwise; a row of another
// shape refuses the file and adds nothing.
TEST(RoadPolygonFile, AVersion3FileReadsBackThroughTheRoadPolygonImport)
{
    TPlanProject pp;
    pp.Project->Prefs->KlothEditType = 0;
    TRoad& road = *pp.Plan().NewRoad(true);
    road.LoadFromASCIIPolyText(Utf8ToAnsi(EveryKind), false);
    // K1 is listed although it is a classic curve, because its transitions are 60 and 70. The ends
    // and the helper vertices have no curve to lose and are left out.
    EXPECT_EQ(road.ASCIIPolyV3Unheld(), (std::vector<std::string>{"K1", "K2", "K3", "K4", "K5", "K6"}));
    // A curve of two alike clothoids is held whole, in either edit type.
    for (int edit : {0, 1}) {
        pp.Project->Prefs->KlothEditType = edit;
        TRoad& alike = *pp.Plan().NewRoad(true);
        // Equal values on both sides of the arc are what the layout can hold, since it has room
        // for one clothoid only.
        alike.LoadFromASCIIPolyText(edit == 0 ? "0,A,0,0,\r\n1,B,400,100,120,250,120\r\n0,C,800,0,\r\n"
                                              : "0,A,0,0,\r\n1,B,400,100,60,250,60\r\n0,C,800,0,\r\n",
                                    false);
        EXPECT_TRUE(alike.ASCIIPolyV3Unheld().empty()) << edit;
        TRoad& again = *pp.Plan().NewRoad(true);
        again.LoadFromASCIIPolyV3Text(alike.ASCIIPolyV3Text());
        // Compared through the polygon text, which shows both transitions, so a leaving clothoid
        // lost on the way would be seen.
        EXPECT_EQ(again.ASCIIPolyText(false), alike.ASCIIPolyText(false)) << edit;
    }
    pp.Project->Prefs->KlothEditType = 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vialtro_v3_test";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "road.xyv";
    road.SaveToASCIIPolyV3(file.string());
    // Both layouts share one extension, so the import has to tell them apart by their content. The
    // two checks after this one make sure that neither form of the newer layout is taken for
    // version 3.
    EXPECT_TRUE(TRoad::IsASCIIPolyV3Text(ReadAll(file)));
    EXPECT_FALSE(TRoad::IsASCIIPolyV3Text(road.ASCIIPolyText(false)));
    EXPECT_FALSE(TRoad::IsASCIIPolyV3Text(road.ASCIIPolyText(true)));
    TRoad& back = *pp.Plan().NewRoad(true);
    // Called through the general import, not the version-3 reader, to test that the layout is
    // recognised on the way in.
    back.LoadFromASCIIPoly(file.string());
    ASSERT_EQ(back.PICount(), road.PICount());
    for (int i = 0; i < road.PICount(); ++i) {
        const TRoadPI& a = *road.iPI(i);
        const TRoadPI& b = *back.iPI(i);
        SCOPED_TRACE(a.TopLabel);
        EXPECT_EQ(b.TopLabel, a.TopLabel);
        EXPECT_NEAR(b.X, a.X, 1e-3);
        EXPECT_NEAR(b.Y, a.Y, 1e-3);
        // Of the vertices in EveryKind, those that pass this test come back with a curve. The
        // others come back as bare vertices with name and place only.
        const bool classic = a.KorType == KorClassic && a.Elements.size() == 3;
        EXPECT_EQ(b.KorType, classic ? KorClassic : KorNone);
        if (!classic)
            continue;
        // K1's leaving clothoid (70) differs from its entering one (60):
        // named above, it reads back with the entering one twice.
        const auto* ain = dynamic_cast<const TTransitionFields*>(a.Element(0));
        // Both clothoids read back are compared with the entering one of the source, since that is
        // the only length the file carries.
        for (int k : {0, 2}) {
            const auto* t = dynamic_cast<const TTransitionFields*>(b.Element(k));
            ASSERT_NE(t, nullptr);
            EXPECT_NEAR(t->L, ain->L, 1e-3) << "clothoid " << k;
            EXPECT_NEAR(t->R, 250, 1e-9);
        }
    }
    // The leaving clothoid was already lost in the first export, so a second one loses nothing
    // more and gives the same bytes.
    EXPECT_EQ(back.ASCIIPolyV3Text(), ReadAll(file)) << "what was read writes the same file";
    // The setting belongs to the whole project. If an import left its own value there, the next
    // polygon file would be read in the wrong quantity.
    EXPECT_EQ(pp.Project->Prefs->KlothEditType, 0) << "the edit type is put back";
    // A row of another shape: the line named, nothing added.
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is loaded. Row A is good and row B has an x for its Y, which shows whether the rows
        // before a bad one are kept.
        std::ofstream(dir / "bad.xyv", std::ios::binary) << "A 1.000 2.000    0     0      0\r\nB 3.000 x    0 0 0\r\n";
    }
    TRoad& bad = *pp.Plan().NewRoad(true);
    try {
        bad.LoadFromASCIIPoly((dir / "bad.xyv").string());
        // Reached only if the load did not throw.
        ADD_FAILURE() << "no refusal";
    } catch (const EVialtroError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.xyv"), std::string::npos) << e.what();
    }
    // Row A was readable, yet it must not stay in the road either.
    EXPECT_EQ(bad.PICount(), 0);
    std::filesystem::remove_all(dir);
}

TEST(RoadS01File, AClothoidRoadWrittenAndReadBackGivesItsVerticesAndStartChainage)
{
    TPlanProject pp;
    // Edit type 1 gives the transitions as lengths, so K1 has clothoids of 80 and 90 beside a
    // radius of 300.
    pp.Project->Prefs->KlothEditType = 1;
    TRoad& road = *pp.Plan().NewRoad(true);
    road.LoadFromASCIIPolyText(Utf8ToAnsi("1,Αρχή,0,0,0,0,0\r\n1,K1,400,100,80,300,90\r\n1,K2,900,-50,70,250,60\r\n"
                                          "1,Τέλος,1300,0,0,0,0\r\n"),
                               false);
    EXPECT_EQ(road.iPI(0)->TopLabel, "Αρχή") << "names are read in the 8-bit code page";
    // The start chainage is kept in the road set, not in the road itself.
    road.GetRoadSet()->Options.StartKilometer = 1234.5;
    const std::string text = road.S01PolyText();
    // The first line with its line end takes 10 characters, so the search from there finds the end
    // of the second line, and the 2 takes that line end in. An end vertex is written without any
    // curve fields.
    EXPECT_EQ(text.substr(0, text.find("\r\n", 10) + 2), "1234.500\r\n0.000 0.000 \xC1\xF1\xF7\xDE\r\n");
    // Fields in order: place, radius, then each transition followed by its kind, and the name
    // last. Kind 1 stands for a length, as set by the edit type above.
    EXPECT_NE(text.find("\r\n400.000 100.000 300.000 80.000 1 90.000 1 K1\r\n"), std::string::npos) << text;
    // Changed before reading, so that the lengths come back right only if the file's own kinds
    // decide and not the project's setting.
    pp.Project->Prefs->KlothEditType = 0;
    TRoad& back = *pp.Plan().NewRoad(true);
    back.LoadFromS01PolyText(text, "road.s01");
    EXPECT_EQ(pp.Project->Prefs->KlothEditType, 0) << "the edit type is put back";
    EXPECT_DOUBLE_EQ(back.StartKilometer(), 1234.5);
    ASSERT_EQ(back.PICount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(back.iPI(i)->TopLabel, road.iPI(i)->TopLabel);
        // The file gives the ends no curve.
        EXPECT_EQ(back.iPI(i)->KorType, i == 0 || i == 3 ? KorNone : KorClassic);
        EXPECT_DOUBLE_EQ(back.iPI(i)->X, road.iPI(i)->X);
        EXPECT_DOUBLE_EQ(back.iPI(i)->Y, road.iPI(i)->Y);
    }
    for (int k : {0, 2}) {
        const auto* a = dynamic_cast<const TTransitionFields*>(road.iPI(1)->Element(k));
        const auto* b = dynamic_cast<const TTransitionFields*>(back.iPI(1)->Element(k));
        // The length stands in the file and returns almost exactly. The parameter is derived from
        // it as the root of length times radius, about 154.9 for 80 and 300, and gets a wider
        // tolerance.
        EXPECT_NEAR(a->L, b->L, 1e-9);
        EXPECT_NEAR(a->A, b->A, 1e-6);
        EXPECT_DOUBLE_EQ(b->R, 300);
    }
    const auto* arc = dynamic_cast<const TCycleElement*>(back.iPI(1)->Element(1));
    EXPECT_DOUBLE_EQ(arc->R, 300);
    // The arc holds a copy of the shift of its neighbouring clothoid, which the import has to fill
    // in, as the file has no field for it. The check above zero rules out that both were simply
    // left empty.
    EXPECT_DOUBLE_EQ(arc->e1, dynamic_cast<const TTransitionFields*>(back.iPI(1)->Element(0))->e);
    EXPECT_GT(arc->e1, 0);
}

TEST(RoadS01File, KindsGiveParametersLengthsOrShiftsOfClothoidsOrParabolasAndOthersNoCurve)
{
    TPlanProject pp;
    pp.Project->Prefs->KlothEditType = 2;
    TRoad& road = *pp.Plan().NewRoad(true);
    // An empty first line means a start chainage of 0, and a later empty line is skipped. Repeated
    // spaces count as one separator, and two fields are enough for a vertex.
    road.LoadFromS01PolyText("\r\n"
                             "0 0 Start\r\n"
                             "100 0 300 60 2 70 1 P\r\n"
                             "200 50 300 0.5 5 0.6 1 Q first word\r\n"
                             "300   80   300  60  9  70  0  N\r\n"
                             "\r\n"
                             "400 0\r\n",
                             "k.s01");
    EXPECT_EQ(pp.Project->Prefs->KlothEditType, 2);
    EXPECT_DOUBLE_EQ(road.StartKilometer(), 0);
    ASSERT_EQ(road.PICount(), 5);
    EXPECT_EQ(road.iPI(0)->TopLabel, "Start");
    EXPECT_EQ(road.iPI(2)->TopLabel, "Q") << "a name keeps its first word";
    EXPECT_EQ(road.iPI(0)->KorType, KorNone) << "an end has no curve";
    EXPECT_EQ(road.iPI(4)->KorType, KorNone);
    // Written again as a road polygon file, the ends stay without curves.
    const std::string again = road.ASCIIPolyText(false);
    EXPECT_NE(again.find("\r\n0,Start,0.000,0.000,\r\n"), std::string::npos) << again;
    EXPECT_NE(again.find("\r\n0,,400.000,0.000,\r\n"), std::string::npos) << again;
    const TRoadPI& p = *road.iPI(1);
    EXPECT_EQ(p.KorType, KorClassic);
    // The fifth field decides for both transitions. Its 2 makes 60 and 70 parameters, although the
    // seventh field of this row is 1.
    EXPECT_DOUBLE_EQ(dynamic_cast<const TTransitionFields*>(p.Element(0))->A, 60);
    EXPECT_DOUBLE_EQ(dynamic_cast<const TTransitionFields*>(p.Element(2))->A, 70);
    const TRoadPI& q = *road.iPI(2);
    // Kind 5 changes the curve to a cubic parabola and reads 0.5 and 0.6 as shifts.
    EXPECT_EQ(q.KorType, KorCubic);
    EXPECT_NE(dynamic_cast<const TCubicElement*>(q.Element(0)), nullptr);
    EXPECT_DOUBLE_EQ(dynamic_cast<const TTransitionFields*>(q.Element(0))->e, 0.5);
    EXPECT_DOUBLE_EQ(dynamic_cast<const TTransitionFields*>(q.Element(2))->e, 0.6);
    // Kind 9 gives no curve, but the row is not refused: place and name are kept and the other
    // values are dropped.
    EXPECT_EQ(road.iPI(3)->KorType, KorNone);
    EXPECT_EQ(road.iPI(3)->TopLabel, "N");
    EXPECT_EQ(road.iPI(4)->TopLabel, "");
}

TEST(RoadS01File, ABadRowRefusesTheWholeFileNamingItAndItsLine)
{
    const struct {
        const char* What;
        const char* Text;
        const char* Line;
    } cases[] = {
        {"start no number", "1km\r\n0 0 A\r\n", "1"},
        {"short line", "0\r\n0 0 A\r\n100\r\n", "3"},
        {"no number", "0\r\n0 0 A\r\n1x0 0 B\r\n", "3"},
        {"infinity", "0\r\n0 0 A\r\n100 0 300 inf 1 60 1 B\r\n", "3"},
        {"nan", "0\r\n0 0 A\r\n100 0 nan 50 1 60 1 B\r\n", "3"},
        {"kind no integer", "0\r\n0 0 A\r\n100 0 300 50 1.5 60 1 B\r\n", "3"},
        {"seventh field missing", "0\r\n0 0 A\r\n100 0 300 50 1 60\r\n", "3"},
        {"byte-order mark", "\xEF\xBB\xBF" "0\r\n0 0 A\r\n", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        TPlanProject pp;
        pp.Project->Prefs->KlothEditType = 2;
        TRoad& road = *pp.Plan().NewRoad(true);
        // A value unlike the 0 in the texts, so that a start chainage taken over before the bad
        // row was found would show.
        road.GetRoadSet()->Options.StartKilometer = 77;
        try {
            road.LoadFromS01PolyText(c.Text, "bad.s01");
            ADD_FAILURE() << "not refused";
        } catch (const EVialtroError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("bad.s01"), std::string::npos) << m;
            EXPECT_NE(m.find(std::string(" ") + c.Line + ": "), std::string::npos) << m;
        }
        // In most cases the row of A is valid and comes before the bad one, so this shows that
        // nothing is added until the whole text has been read.
        EXPECT_EQ(road.PICount(), 0);
        EXPECT_DOUBLE_EQ(road.StartKilometer(), 77);
        // The setting has to be put back on the way out through an exception as well.
        EXPECT_EQ(pp.Project->Prefs->KlothEditType, 2);
    }
}

TEST(RoadS01File, ARoadWithAnotherCurveBetweenItsEndsIsRefusedNamingTheVertexAndNoFileIsWritten)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vialtro_s01_test";
    std::filesystem::create_directories(dir);
    // Between the ends a basket curve is refused, and so is a vertex with no curve.
    for (const char* curve : {"3,Κανίστρι,400,100,20,400,300,450,25\r\n", "0,Κανίστρι,400,100,\r\n"}) {
        SCOPED_TRACE(curve);
        TPlanProject pp;
        TRoad& road = *pp.Plan().NewRoad(true);
        // The last vertex is a basket curve as well, but the file gives its ends no curve, so the
        // message has to name the inner vertex.
        road.LoadFromASCIIPolyText(Utf8ToAnsi(std::string("1,A,0,0,0,0,0\r\n") + curve +
                                              "1,B,800,0,50,300,50\r\n3,C,1200,100,20,400,300,450,25\r\n"),
                                   false);
        const std::filesystem::path file = dir / "road.s01";
        // Removes what an earlier run may have left, so that the check for the file below speaks
        // only of this export.
        std::filesystem::remove(file);
        try {
            road.SaveToS01Poly(file.string());
            ADD_FAILURE() << "not refused";
        } catch (const EVialtroError& e) {
            // The vertex name is stored in the 8-bit code page, but the message carries it in
            // UTF-8.
            EXPECT_NE(std::string(e.what()).find("Κανίστρι"), std::string::npos) << e.what();
        }
        // The refusal has to come before the file is opened, or an empty file would be left
        // behind.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
    // A road of one vertex gives it as both ends.
    TPlanProject pp;
    TRoad& road = *pp.Plan().NewRoad(true);
    road.LoadFromASCIIPolyText("1,A,5,6,0,0,0\r\n", false);
    const std::filesystem::path file = dir / "one.S01";
    road.SaveToS01Poly(file.string());
    // The layout has a first and a last row, so the single vertex is written twice. Its zero curve
    // values do not appear, as it counts as an end.
    EXPECT_EQ(ReadAll(file), "0.000\r\n5.000 6.000 A\r\n5.000 6.000 A\r\n");
    std::filesystem::remove_all(dir);
}

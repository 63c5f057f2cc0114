// The section set's text exports read back by the program's own readers:
// the lines of a work imported again into another set (by name and, with a
// start chainage, by chainage), the section data, the computed columns, the
// applied walls, and the ditch channels of the hydraulic data, whose areas
// and perimeters are worked out by hand.
#include "sections/works/section_exports.h"

#include "core/codepage.h"
#include "core/program_settings.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/section_index.h"
#include "sections/works/section_text.h"
#include "sections/works/walls.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

using TXY = std::vector<std::pair<double, double>>;

TCurve* AddCurve(TDiatomh& d, int32_t eCode, const TXY& points)
{
    // The ground, the design line and the outlines are the section's own.
    TCurve* c = eCode == 1    ? d.Fys()
                : eCode == 2  ? d.Tex()
                : eCode == -2 ? d.TexPer()
                : eCode == -6 ? d.Kat()
                              : d.NewCurveByEKS(eCode, 0, 0);
    c->ClearPoints();
    for (auto [x, y] : points)
        c->NewPoint(-1, spPoint, x, y, 0);
    c->ReCalcLimits();
    return c;
}

TXY PointsOf(const TCurve& c)
{
    TXY p;
    for (int32_t i = 0; i < c.Count(); ++i)
        p.emplace_back(c.GetX(i), c.GetY(i));
    return p;
}

std::vector<const TCurve*> Curves(const TDiatomh& d, int32_t eCode)
{
    std::vector<const TCurve*> out;
    for (const TCurve* c : d.Curves)
        if (c->eCode() == eCode)
            out.push_back(c);
    return out;
}

// The lines of a ";"-separated export, its header first, split into fields
// (quotes taken off).
std::vector<std::vector<std::string>> Rows(const std::string& ansi)
{
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(AnsiToUtf8(ansi));
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> f;
        std::string cell;
        bool quoted = false;
        for (char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ';' && !quoted) {
                f.push_back(cell);
                cell.clear();
            } else
                cell += c;
        }
        f.push_back(cell);
        rows.push_back(f);
    }
    return rows;
}

double Num(const std::string& s) { return std::stod(s); }

struct Decimals {
    int km = SecExportAsciiKMDecs, xy = SecExportAsciiXYDecs;
    Decimals()
    {
        SecExportAsciiKMDecs = 3;
        SecExportAsciiXYDecs = 4;
    }
    ~Decimals()
    {
        SecExportAsciiKMDecs = km;
        SecExportAsciiXYDecs = xy;
    }
};

// Three sections with a ground, a design line and two drawing lines (work
// 16) each; the second is not checked.
struct LineSet {
    TSecProjectModel set;
    explicit LineSet(bool withLines = true, TCloneable* owner = nullptr) : set(owner)
    {
        for (int i = 0; i < 3; ++i) {
            TDiatomh* d = nullptr;
            set.NewDiatByKmAA("Δ " + std::to_string(i + 1), 20.0 * i + 0.125, DiaMode::dmIndexed, d);
            if (!withLines)
                continue;
            AddCurve(*d, 1, {{-20, 100 + i}, {0, 101.25 + i}, {20, 99.5 + i}});
            AddCurve(*d, 2, {{-6, 101}, {6, 101}});
            AddCurve(*d, 16, {{-3, 102}, {-1, 103.5}});
            AddCurve(*d, 16, {{1, 104}, {2, 104}, {3, 103.0625}});
        }
        for (int32_t at = set.SecIndex.IndexOfName("??"); at >= 0; at = set.SecIndex.IndexOfName("??"))
            set.DelDiatByIndex(at);
        for (int32_t i = 0; i < set.SecIndex.Count(); ++i)
            set.SecIndex[i]->Checked = i != 1;
    }
};

}  // namespace

// The lines of a work go into another set's sections of the same names,
// each curve as it was, the two curves of a section apart; the unchecked
// section is not written, and a ground replaces the ground.
TEST(SectionExports, LinesOfAWorkReadBackIntoTheSectionsOfTheSameNames)
{
    Decimals decimals;
    LineSet source;
    LineSet target(false);
    const std::string text = ExportSectionLinesText(source.set, 16);
    EXPECT_EQ(text.substr(0, 3), "*\r\n");
    ImportAsciiText(target.set, AnsiToUtf8(text), 16, imUpdate, TDCurveParams{}, TDDiagOpts{}, FindByName);
    for (int32_t i = 0; i < 3; ++i) {
        const TDiatomh& from = *source.set.SecIndex[i]->Diatomh;
        const TDiatomh& to = *target.set.SecIndex[i]->Diatomh;
        const std::vector<const TCurve*> got = Curves(to, 16);
        if (i == 1) {
            EXPECT_TRUE(got.empty()) << "an unchecked section is left out";
            continue;
        }
        const std::vector<const TCurve*> want = Curves(from, 16);
        ASSERT_EQ(got.size(), 2u) << to.Name();
        for (size_t k = 0; k < 2; ++k)
            EXPECT_EQ(PointsOf(*got[k]), PointsOf(*want[k])) << to.Name() << " curve " << k;
    }
    ImportAsciiText(target.set, AnsiToUtf8(ExportSectionLinesText(source.set, 1)), 1, imUpdate, TDCurveParams{},
                    TDDiagOpts{}, FindByName);
    EXPECT_EQ(PointsOf(*target.set.SecIndex[2]->Diatomh->Fys()), (TXY{{-20, 102}, {0, 103.25}, {20, 101.5}}));
}

// The headers carry the absolute chainage: with a start of 1000 the lines
// find their sections by chainage.
TEST(SectionExports, LinesCarryTheStartChainageAndFindTheirSectionsByIt)
{
    Decimals decimals;
    TProject project;
    TRoadSet* rs = project.Manager->AddRoadSet(1);
    rs->Options.StartKilometer = 1000;
    LineSet source(true, &project), target(false, &project);
    source.set.SetRoadSetId(1);
    target.set.SetRoadSetId(1);
    ASSERT_DOUBLE_EQ(source.set.SetStartKilometer(), 1000);
    const std::string text = ExportSectionLinesText(source.set, 16);
    EXPECT_NE(text.find(Utf8ToAnsi("Δ 3") + " 1040.125\r\n"), std::string::npos) << text;
    // Names that no section has: only the chainage finds them.
    std::string renamed = AnsiToUtf8(text);
    for (size_t at = renamed.find("Δ "); at != std::string::npos; at = renamed.find("Δ ", at))
        renamed.replace(at, std::string("Δ ").size(), "X");
    ImportAsciiText(target.set, renamed, 16, imUpdate, TDCurveParams{}, TDDiagOpts{}, FindByChainage);
    EXPECT_EQ(Curves(*target.set.SecIndex[0]->Diatomh, 16).size(), 2u);
    EXPECT_EQ(Curves(*target.set.SecIndex[2]->Diatomh, 16).size(), 2u);
}

// The section data in the columns the section information table imports:
// the name as it is, the plan values with their decimals.
TEST(SectionExports, SectionDataHoldTheElevenColumnsOfTheInformationTable)
{
    Decimals decimals;
    LineSet s;
    TDiatomh& d = *s.set.SecIndex[2]->Diatomh;
    d.HorX = 412345.5;
    d.HorY = 4234567.25;
    d.Azimuth = 87.5;
    d.Gonia = 100;
    d.DistFromMain = -2.5;
    d.ObliqueOdoLeft = 1;
    d.ObliqueOdoRight = 2;
    d.ObliqueKatLeft = 3;
    d.ObliqueKatRight = 4;
    const std::string text = ExportSectionInfoText(s.set);
    EXPECT_NE(text.find(Utf8ToAnsi("Δ 3;40.125;")), std::string::npos) << text;
    const auto rows = Rows(text);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].substr(0, 1), "#");
    EXPECT_EQ(rows[0].size(), 11u);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"Δ 3", "40.125", "412345.5000", "4234567.2500", "87.5000",
                                                 "100.0000", "-2.5000", "1.0000", "2.0000", "3.0000", "4.0000"}));
}

// The computed columns: area and length of each catalogue column, the
// pluses added, 0 where the section has none.
TEST(SectionExports, ComputationDataGiveEachColumnsAreaAndLength)
{
    Decimals decimals;
    LineSet s;
    s.set.Ergasies->Defaults();
    TDiatomh& d = *s.set.SecIndex[0]->Diatomh;
    d.CalcOk = true;
    auto col = std::make_unique<TCalcedSthlh>();
    col->sCode = 2;
    col->Embado = 12.5;
    col->ePlus = 0.25;
    col->Mhkos = 30;
    col->mPlus = 1;
    d.CalcedSthles.Add(std::move(col));
    const auto rows = Rows(ExportCalcDataText(s.set));
    ASSERT_EQ(rows.size(), 3u);
    const std::vector<std::string>& h = rows[0];
    int areaAt = -1;
    const std::string cuts = s.set.Ergasies->GetsName(2) + " (m²)";
    for (size_t k = 0; k < h.size(); ++k)
        if (h[k] == cuts)
            areaAt = static_cast<int>(k);
    ASSERT_GE(areaAt, 4) << "no column " << cuts;
    EXPECT_EQ(h.size(), 4 + 2 * static_cast<size_t>(s.set.Ergasies->Sthles.Count()));
    EXPECT_EQ(rows[1][3], "1");
    EXPECT_DOUBLE_EQ(Num(rows[1][areaAt]), 12.75);
    EXPECT_DOUBLE_EQ(Num(rows[1][areaAt + 1]), 31);
    EXPECT_EQ(rows[1][areaAt + 2], "0.0000");
    EXPECT_EQ(rows[2][3], "0");
}

// A wall's top is its highest point, its foot its lowest; the height the
// difference; the side named.
TEST(SectionExports, AppliedWallsGiveTopFootAndHeightOfEveryWallLine)
{
    Decimals decimals;
    LineSet s;
    s.set.Ergasies->Defaults();
    TDiatomh& d = *s.set.SecIndex[0]->Diatomh;
    TCurve* wall = AddCurve(d, 11, {{8, 98}, {8, 102.5}, {8.4, 102.5}, {9.5, 98}, {8, 98}});
    ASSERT_EQ(wall->fCode, WallFamily);
    wall->SetSide(2);
    const auto rows = Rows(ExportAppliedWallsText(s.set));
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::string>& r = rows[1];
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[0], "Δ 1");
    EXPECT_EQ(r[2], "Δεξιά");
    EXPECT_DOUBLE_EQ(Num(r[5]), 102.5);
    EXPECT_DOUBLE_EQ(Num(r[7]), 98);
    EXPECT_DOUBLE_EQ(Num(r[8]), 4.5);
}

// Channels of a surface below a level, from a start outwards: a V whose
// area is half base times depth, a flat-bottomed box, one that starts
// above the level behind a kerb, one that never comes back (an
// embankment), one that never goes below, and the mirror to the left.
TEST(SectionExports, DitchChannelAreaPerimeterAndWidthOfSurfacesBelowALevel)
{
    struct TCase {
        const char* Name;
        TXY Surface;
        double Start, Level;
        int Direction;
        bool Found;
        double Area, Perimeter, Width, InvertX, InvertH;
    };
    const double r5 = std::sqrt(5.0);
    const TCase cases[] = {
        // The V from (5, 10) down to (6, 8) and up to (8, 12): wet from 5
        // to 7 (where the rise passes 10), depth 2 at 6.
        {"V", {{0, 10.5}, {5, 10}, {6, 8}, {8, 12}, {20, 12}}, 5, 10, 1, true, 2, r5 + r5, 2, 6, 8},
        // A box 1 deep and 2 wide: vertical faces.
        {"box", {{0, 10}, {3, 10}, {3, 9}, {5, 9}, {5, 11}}, 3, 10, 1, true, 2, 4, 2, 3, 9},
        // A kerb above the level first, then the V beyond it.
        {"kerb", {{0, 10}, {1, 10.2}, {2, 10}, {3, 9}, {4, 10}, {6, 11}}, 0, 10, 1, true, 1, 2 * std::sqrt(2.0), 2, 3, 9},
        // Down the embankment and on below the level: no ditch.
        {"embankment", {{0, 10}, {5, 10}, {10, 5}, {30, 4}}, 5, 10, 1, false, 0, 0, 0, 0, 0},
        // Rising from the start: no ditch.
        {"cut face", {{0, 10}, {5, 10}, {8, 13}}, 5, 10, 1, false, 0, 0, 0, 0, 0},
        // The V to the left.
        {"left", {{-20, 12}, {-8, 12}, {-6, 8}, {-5, 10}, {0, 10.5}}, -5, 10, -1, true, 2, r5 + r5, 2, -6, 8},
        // A point that is not a number is left out.
        {"nan", {{0, 10}, {5, 10}, {5.5, std::numeric_limits<double>::quiet_NaN()}, {6, 8}, {8, 12}}, 5, 10, 1, true, 2,
         r5 + r5, 2, 6, 8},
        // The start beyond the surface.
        {"beyond", {{0, 10}, {5, 9}}, 6, 10, 1, false, 0, 0, 0, 0, 0},
    };
    for (const TCase& c : cases) {
        const auto ch = DitchChannel(c.Surface, c.Start, c.Level, c.Direction);
        ASSERT_EQ(ch.has_value(), c.Found) << c.Name;
        if (!ch)
            continue;
        EXPECT_NEAR(ch->Area, c.Area, 1e-9) << c.Name;
        EXPECT_NEAR(ch->WettedPerimeter, c.Perimeter, 1e-9) << c.Name;
        EXPECT_NEAR(ch->Width, c.Width, 1e-9) << c.Name;
        EXPECT_NEAR(ch->InvertX, c.InvertX, 1e-9) << c.Name;
        EXPECT_NEAR(ch->InvertH, c.InvertH, 1e-9) << c.Name;
    }
    EXPECT_FALSE(DitchChannel({{0, 10}, {1, 9}, {2, 10}}, std::numeric_limits<double>::infinity(), 10, 1));
    EXPECT_FALSE(DitchChannel({}, 0, 10, 1));
}

// The hydraulic data of a cut section: the ditch of each side beyond the
// end of the roadway, at the roadway end's height; no row for a side
// whose surface falls away.
TEST(SectionExports, HydraulicDataNameEachSidesDitchBeyondTheRoadway)
{
    Decimals decimals;
    LineSet s;
    TDiatomh& d = *s.set.SecIndex[0]->Diatomh;
    // The roadway from -5 to 5 at 100; a V ditch on the left down to 99 at
    // -6 and up the cut face; on the right the embankment goes down.
    AddCurve(d, -6, {{-5, 100}, {0, 100.1}, {5, 100}});
    AddCurve(d, -2, {{-20, 103}, {-9, 103}, {-6, 99}, {-5, 100}, {0, 100.1}, {5, 100}, {12, 95}, {20, 95}});
    const auto rows = Rows(ExportHydraulicsText(s.set));
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::string>& r = rows[1];
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[2], "Αριστερά");
    EXPECT_DOUBLE_EQ(Num(r[3]), -6);
    EXPECT_DOUBLE_EQ(Num(r[4]), 99);
    EXPECT_DOUBLE_EQ(Num(r[5]), 100);
    EXPECT_DOUBLE_EQ(Num(r[6]), 1);
    // Wet from -5 to -6.75 (a quarter of the way up the face): width 1.75,
    // area 1 x 1.75 / 2.
    EXPECT_NEAR(Num(r[7]), 1.75, 1e-4);
    EXPECT_NEAR(Num(r[8]), 0.875, 1e-4);
    const double p = std::sqrt(2.0) + std::hypot(0.75, 1.0);
    EXPECT_NEAR(Num(r[9]), p, 1e-4);
    EXPECT_NEAR(Num(r[10]), 0.875 / p, 1e-4);
}

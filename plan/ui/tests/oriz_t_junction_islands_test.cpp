// A T junction placed from the plan window's menu and its plan exported to
// DXF, read back by ezdxf as a CAD user's program reads it: every island
// outline on the islands' layer closes.
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/tests/shell_output.h"
#include "document/project.h"
#include "document/project_models.h"
#include "plan/plan_contents.h"
#include "graphics/grx.h"

#include <gtest/gtest.h>

#include <QAction>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {
// A namespace of its own: the test programs compile several files as one.
namespace tjunction {

namespace fs = std::filesystem;
using vialtro::testing::Pump;

// The polylines of the layers whose name ends in NHSIDES, one a line:
// "line|layer|closed|x1 y1 x2 y2 ...", coordinates in full.
const char* ReadIslands = R"(import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
print('errors', len(auditor.errors))
for e in doc.modelspace():
    if not e.dxf.layer.upper().endswith('NHSIDES'):
        continue
    if e.dxftype() == 'LWPOLYLINE':
        pts = [(p[0], p[1]) for p in e.get_points('xy')]
        closed = e.closed
    elif e.dxftype() == 'POLYLINE':
        pts = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
        closed = e.is_closed
    elif e.dxftype() == 'LINE':
        pts = [(e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y)]
        closed = False
    else:
        continue
    print('line|%s|%d|%s' % (e.dxf.layer, int(closed), ' '.join('%.9f %.9f' % p for p in pts)))
)";

struct TPolyline {
    std::string Layer;
    bool Closed = false;
    std::vector<std::pair<double, double>> P;
};

std::string Fixed(double v)
{
    char b[40];
    std::snprintf(b, sizeof b, "%.4f", v);
    return b;
}

bool Same(std::pair<double, double> a, std::pair<double, double> b)
{
    return std::hypot(a.first - b.first, a.second - b.second) <= 1e-6;
}

class OrizTJunctionIslands : public vialtro::testing::TOrizSampleTest {
protected:
    // The plan's printing, which writes the DXF file.
    static void SetUpTestSuite()
    {
        RegisterPrintPagesHost();
        TOrizSampleTest::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        TOrizSampleTest::TearDownTestSuite();
        ProjectModelRegistry().PrintPages = nullptr;
        PlanContentsHooks().PrintPages = nullptr;
    }
    void SetUp() override
    {
        TOrizSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return int(mrOk);
        });
        std::string pattern = (fs::temp_directory_path() / "vialtro-tjunction-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
        Form->AskSaveFileName = [this](const std::string& ext) { return (Dir / ("out." + ext)).string(); };
        InitHorizontalLineDefaults();
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Old);
        GeneralPrintOptions() = SavedPrintDefaults;
        fs::remove_all(Dir);
        TOrizSampleTest::TearDown();
    }
    TRoad& Road(std::initializer_list<TRealPoint> Points)
    {
        TRoad& r = *Horiz().NewRoad(true);
        // The print options the program gives a new road: its lines on
        // their layers.
        r.CopyFromGeneralPrintOptions();
        for (TRealPoint p : Points) {
            TRoadPI* pi = r.NewPI();
            pi->X = p.xi;
            pi->Y = p.yi;
        }
        r.Calculate();
        return r;
    }
    // The islands' polylines of the plan's DXF export, as ezdxf reads them.
    std::vector<TPolyline> ExportedIslands()
    {
        Form->findChild<QAction*>("mi_DxfOut")->trigger();
        const fs::path dxf = Dir / "out.dxf";
        if (!fs::exists(dxf)) {
            ADD_FAILURE() << "no DXF file " << ::testing::PrintToString(Boxes);
            return {};
        }
        const fs::path script = Dir / "islands.py";
        std::ofstream(script) << ReadIslands;
        int status = 0;
        const std::string out =
            vialtro::testing::Shell("/usr/bin/python3 '" + script.string() + "' '" + dxf.string() + "'", status);
        EXPECT_EQ(status, 0) << out.substr(0, 2000);
        std::vector<TPolyline> lines;
        std::istringstream in(out);
        std::string row;
        while (std::getline(in, row)) {
            if (row.rfind("errors ", 0) == 0) {
                EXPECT_EQ(row, "errors 0") << out.substr(0, 2000);
            } else if (row.rfind("line|", 0) == 0) {
                const size_t a = row.find('|', 5), b = a == std::string::npos ? a : row.find('|', a + 1);
                if (b == std::string::npos)
                    continue;
                TPolyline p;
                p.Layer = row.substr(5, a - 5);
                p.Closed = row.substr(a + 1, b - a - 1) == "1";
                std::istringstream l(row.substr(b + 1));
                double x, y;
                while (l >> x >> y) p.P.emplace_back(x, y);
                lines.push_back(std::move(p));
            }
        }
        return lines;
    }
    fs::path Dir;
    TRoadPrintOptions SavedPrintDefaults = GeneralPrintOptions();
    std::vector<std::string> Boxes;
    TMessageBoxHandler Old = nullptr;
};

// A row of the table: the side the stem comes from (1 north of the main
// road, -1 south), its angle with the main road's direction (degrees) and
// the number of T's on the main road.
struct TTRow {
    const char* Name;
    int Side;
    double Angle;
    int Ts;
};

const TTRow TRows[] = {
    {"North90", 1, 90, 1},       {"North70", 1, 70, 1},       {"North110", 1, 110, 1},
    {"North60", 1, 60, 1},       {"South90", -1, 90, 1},      {"South70", -1, 70, 1},
    {"South110", -1, 110, 1},    {"South60", -1, 60, 1},      {"TwoNorth90", 1, 90, 2},
    {"TwoNorth70", 1, 70, 2},    {"TwoNorth110", 1, 110, 2},  {"TwoNorth60", 1, 60, 2},
    {"TwoSouth90", -1, 90, 2},   {"TwoSouth70", -1, 70, 2},   {"TwoSouth110", -1, 110, 2},
    {"TwoSouth60", -1, 60, 2},
};
// The crossings of the T's with the main road, west to east.
constexpr double MainY = 4205650;
constexpr double Crossings[] = {478800, 479100};

class OrizTJunctionTable : public OrizTJunctionIslands, public ::testing::WithParamInterface<size_t> {
protected:
    const TTRow& Row() const { return TRows[GetParam()]; }
    // The stem of the T at the crossing: 150 m from the main road on the
    // row's side at the row's angle, ending 1 m past the main road's axis.
    void Stem(double X, double Y)
    {
        const double a = Row().Angle * M_PI / 180, dx = std::cos(a), dy = Row().Side * std::sin(a);
        Road({{X + 150 * dx, Y + 150 * dy}, {X - dx, Y - dy}});
    }
    // New At-grade Intersection from the plan's menu and a click at the
    // crossing.
    void NewT(double X, double Y)
    {
        TGrx& g = *Form->Grx();
        g.SetExtents(X - 80, X + 80, Y - 60, Y + 60);
        g.MouseClickNearX = 6 / g.ViewScaleX;
        g.MouseSnapNearX = 15 / g.ViewScaleX;
        const size_t before = Horiz().InterSectionList.size();
        Form->findChild<QAction*>("mi_NewIntersection")->trigger();
        Pump();
        ClickAt({X, Y});
        ASSERT_EQ(Horiz().InterSectionList.size(), before + 1) << ::testing::PrintToString(Boxes);
        ASSERT_TRUE(Horiz().InterSectionList.back()->Calculated);
    }
    // The islands' polylines of the DXF export within 150 m of a crossing.
    static std::vector<TPolyline> Near(const std::vector<TPolyline>& Lines, double X, double Y)
    {
        std::vector<TPolyline> near;
        for (const TPolyline& p : Lines) {
            bool in = !p.P.empty();
            for (auto [px, py] : p.P) in = in && std::hypot(px - X, py - Y) < 150;
            if (in)
                near.push_back(p);
        }
        return near;
    }
    static std::string Dump(const std::vector<TPolyline>& Near)
    {
        std::string s;
        for (const TPolyline& p : Near) {
            s += p.Layer + (p.Closed ? " closed" : " open");
            for (auto [x, y] : p.P) s += " " + Fixed(x) + "/" + Fixed(y);
            s += "\n";
        }
        return s;
    }
    // Each outline is a closed polyline, or polylines whose every free end
    // meets the free end of exactly one other.
    static void ExpectClosed(const std::vector<TPolyline>& Near, const std::string& What)
    {
        std::vector<std::pair<double, double>> ends;
        for (const TPolyline& p : Near)
            if (!p.Closed && !Same(p.P.front(), p.P.back())) {
                ends.push_back(p.P.front());
                ends.push_back(p.P.back());
            }
        for (size_t i = 0; i < ends.size(); ++i) {
            int meets = 0;
            for (size_t j = 0; j < ends.size(); ++j)
                meets += j != i && j != (i ^ 1) && Same(ends[i], ends[j]);
            EXPECT_EQ(meets, 1) << What << ": free end " << Fixed(ends[i].first) << "/" << Fixed(ends[i].second)
                                << "\n" << Dump(Near);
        }
    }
    // The length along the main road of the median's island beside the
    // T: the stretch over which the outlines drawn within 4 m of the main
    // road's axis (its median and the island's nose) run.
    static double MedianLength(const std::vector<TPolyline>& Near, double Y)
    {
        double from = HUGE_VAL, to = -HUGE_VAL;
        for (const TPolyline& p : Near) {
            bool median = true;
            for (auto [px, py] : p.P) median = median && std::fabs(py - Y) < 4;
            if (median)
                for (auto [px, py] : p.P) {
                    from = std::min(from, px);
                    to = std::max(to, px);
                }
        }
        return to > from ? to - from : 0;
    }
};

// The main road west to east, the stem from the north at 70 to 110
// degrees, ending 1 m past it, one T or two 300 m apart. The median beside
// the left turn had no nose on the stem's far side: its two lines ran on
// together (an island of no width), one crossed the turn to reach the
// other side, their tips ended 1 cm apart, and the nose was a hook whose
// free ends lay 7.0 m apart. A second T on the same main road hid the
// median of both (0.00 m of island where one T alone draws 50 m): the
// lines that run together beyond one T's island were hidden to the road's
// start or end, over the other's island. Now the median begins at the
// nose, its sides meet at its tip, and each T's island is the one it has
// alone. With the stem from the south the median's tip stood open 14.6 mm:
// its two sides, which part from the axis together, began to be drawn one
// step past it; their widenings past a hidden stretch ran straight to
// their ends, not along the widening; and a stem at 60 degrees put a
// second nose on the carriageway's crossover, which kept the lines beyond
// it.
TEST_P(OrizTJunctionTable, TheMedianOfEveryTJunctionClosesInTheDxfAsWithThatTAlone)
{
    // A main road of 300 m; 600 m for two T's 300 m apart, and for each of
    // them alone a main road of its own 1 km and 2 km further south.
    const int ts = Row().Ts;
    const double end = ts > 1 ? 479250 : 478950;
    const std::vector<double> alone = ts > 1 ? std::vector<double>{MainY - 1000, MainY - 2000}
                                             : std::vector<double>{MainY};
    if (ts > 1)
        Road({{478650, MainY}, {end, MainY}});
    for (double y : alone) Road({{478650, y}, {end, y}});
    for (int t = 0; t < ts; ++t) {
        if (ts > 1)
            Stem(Crossings[t], MainY);
        Stem(Crossings[t], alone[t]);
    }
    TGrx& g = *Form->Grx();
    g.ReCalcLimits(true);
    Form->show();
    Pump();
    for (int t = 0; t < ts; ++t) {
        ASSERT_NO_FATAL_FAILURE(NewT(Crossings[t], alone[t]));
        if (ts > 1) {
            ASSERT_NO_FATAL_FAILURE(NewT(Crossings[t], MainY));
        }
    }
    const std::vector<TPolyline> lines = ExportedIslands();
    for (int t = 0; t < ts; ++t) {
        SCOPED_TRACE("T " + std::to_string(t + 1));
        // The T alone: its island closes.
        const std::vector<TPolyline> own = Near(lines, Crossings[t], alone[t]);
        ASSERT_FALSE(own.empty());
        ExpectClosed(own, "alone");
        const double length = MedianLength(own, alone[t]);
        RecordProperty("IslandAlone" + std::to_string(t + 1), Fixed(length));
        EXPECT_GT(length, 30) << Dump(own);
        if (ts < 2)
            continue;
        // Beside the other: closed, and as long as alone.
        const std::vector<TPolyline> near = Near(lines, Crossings[t], MainY);
        ExpectClosed(near, "beside the other");
        EXPECT_NEAR(MedianLength(near, MainY), length, 1e-6) << Dump(near);
    }
}

INSTANTIATE_TEST_SUITE_P(SidesAnglesAndCounts, OrizTJunctionTable, ::testing::Range<size_t>(0, std::size(TRows)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return TRows[info.param].Name; });

}  // namespace tjunction
}  // namespace

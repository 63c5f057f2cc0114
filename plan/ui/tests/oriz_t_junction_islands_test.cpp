// A T junction placed from the plan window's menu and its plan exported to
// DXF, read back by ezdxf as a CAD user's program reads it: every island
// outline on the islands' layer closes.
#include "road/axis_sampler.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"

#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "core/tests/shell_output.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/undo.h"
#include "plan/plan_contents.h"
#include "plan/printing.h"
#include "graphics/grx.h"
#include "terrain/export/terrain_dxf_settings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The plan's DXF file read once (the read is most of the time these rows
// take), strictly: a file whose structure would need mending fails the
// read, which the recovering reader would mend unseen and took half as
// long again over. First "errors <n>", the auditor's count; then the polylines of the
// layers whose name ends in NHSIDES, one a line:
// "line|layer|closed|x1 y1 x2 y2 ...", coordinates in full; then the
// islands' outlines and the roads' pavement and deck edges, arcs flattened
// to 1 cm: "island|layer|closed|x1 y1 ..." and "edge|layer|closed|x1 y1 ...".
const char* ReadIslandsAndEdges = R"(import sys, ezdxf
from ezdxf import path
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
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
for e in doc.modelspace():
    layer = e.dxf.layer.upper()
    what = 'island' if layer.endswith('NHSIDES') else 'edge' if layer.endswith(('ODOSTROMA', 'KATASTROMA')) else None
    if what is None or e.dxftype() not in ('LWPOLYLINE', 'POLYLINE', 'LINE', 'ARC'):
        continue
    pts = [(v.x, v.y) for v in path.make_path(e).flattening(0.01)]
    closed = int(bool(getattr(e, 'closed', False) or (e.dxftype() == 'POLYLINE' and e.is_closed)))
    print('%s|%s|%d|%s' % (what, e.dxf.layer, closed, ' '.join('%.9f %.9f' % p for p in pts)))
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

class OrizTJunctionIslands : public vialtro::testing::TOrizPrintingSampleTest {
protected:
    void SetUp() override
    {
        TOrizPrintingSampleTest::SetUp();
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return int(mrOk);
        });
        std::string pattern = (fs::temp_directory_path() / "vialtro-tjunction-XXXXXX").string();
        Dir = fs::path(::mkdtemp(pattern.data()));
        Form->AskSaveFileName = [this](const std::string& ext) { return (Dir / ("out." + ext)).string(); };
        InitHorizontalLineDefaults();
        // The sample's terrain unticked on the DXF page of the terrain
        // options, as a user exporting the junctions alone leaves it: these
        // rows read the islands and the pavement edges, and the terrain's
        // forty thousand faces and as many points and names were nearly the
        // whole file and most of what its read took. The project and its
        // roads stay as they are; only what the export writes changes.
        TPrinting* printing = ProjectPrinting(*Project);
        ASSERT_NE(printing, nullptr);
        ASSERT_FALSE(printing->TerrainDxfExportSettings->Terrains.empty());
        for (const auto& terrain : printing->TerrainDxfExportSettings->Terrains)
            terrain->Output = false;
    }
    void TearDown() override
    {
        SetMessageBoxHandler(Old);
        GeneralPrintOptions() = SavedPrintDefaults;
        fs::remove_all(Dir);
        TOrizPrintingSampleTest::TearDown();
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
        std::ofstream(script) << ReadIslandsAndEdges;
        ReadStatus = 0;
        Read = vialtro::testing::Shell("/usr/bin/python3 '" + script.string() + "' '" + dxf.string() + "'", ReadStatus);
        const std::string& out = Read;
        EXPECT_EQ(ReadStatus, 0) << out.substr(0, 2000);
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
    // The flattened islands and edges of the DXF file the last
    // ExportedIslands wrote, from its read.
    std::pair<std::vector<TPolyline>, std::vector<TPolyline>> ExportedIslandsAndEdges()
    {
        const std::string& out = Read;
        EXPECT_EQ(ReadStatus, 0) << out.substr(0, 2000);
        EXPECT_FALSE(out.empty()) << "ExportedIslands read the DXF file";
        std::pair<std::vector<TPolyline>, std::vector<TPolyline>> read;
        std::istringstream in(out);
        std::string row;
        while (std::getline(in, row)) {
            const size_t k = row.find('|'), a = k == std::string::npos ? k : row.find('|', k + 1),
                         b = a == std::string::npos ? a : row.find('|', a + 1);
            if (b == std::string::npos || (row.substr(0, k) != "island" && row.substr(0, k) != "edge"))
                continue;
            TPolyline p;
            p.Layer = row.substr(k + 1, a - k - 1);
            p.Closed = row.substr(a + 1, b - a - 1) == "1";
            std::istringstream l(row.substr(b + 1));
            double x, y;
            while (l >> x >> y) p.P.emplace_back(x, y);
            (row.substr(0, k) == "island" ? read.first : read.second).push_back(std::move(p));
        }
        return read;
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
    // The two ends of each polyline that is neither closed nor ends where
    // it begins, one after the other.
    static std::vector<std::pair<double, double>> FreeEnds(const std::vector<TPolyline>& Near)
    {
        std::vector<std::pair<double, double>> ends;
        for (const TPolyline& p : Near)
            if (!p.Closed && !Same(p.P.front(), p.P.back())) {
                ends.push_back(p.P.front());
                ends.push_back(p.P.back());
            }
        return ends;
    }
    static void ExpectClosed(const std::vector<TPolyline>& Near, const std::string& What)
    {
        const std::vector<std::pair<double, double>> ends = FreeEnds(Near);
        for (size_t i = 0; i < ends.size(); ++i) {
            int meets = 0;
            for (size_t j = 0; j < ends.size(); ++j)
                meets += j != i && j != (i ^ 1) && Same(ends[i], ends[j]);
            EXPECT_EQ(meets, 1) << What << ": free end " << Fixed(ends[i].first) << "/" << Fixed(ends[i].second)
                                << "\n" << Dump(Near);
        }
    }
    fs::path Dir;
    // What the read of the last DXF file printed, and its exit status.
    std::string Read;
    int ReadStatus = 0;
    TRoadPrintOptions SavedPrintDefaults = GeneralPrintOptions();
    std::vector<std::string> Boxes;
    TMessageBoxHandler Old = nullptr;
};

// A row of the table: the angle of the stems with the main road's
// direction (degrees) and the side each T's stem comes from (1 north of the
// main road, -1 south); a second side of 0 for one T alone.
struct TTRow {
    std::string Name;
    double Angle;
    int Side;
    int SecondSide;
};

// Every 5 degrees from First to Last: one T from the north, one from the
// south, two T's from the north, two from the south, and two from either
// side.
std::vector<TTRow> TRowsOfAngles(int First, int Last)
{
    std::vector<TTRow> rows;
    for (int a = First; a <= Last; a += 5) {
        const std::string n = std::to_string(a);
        rows.push_back({"North" + n, double(a), 1, 0});
        rows.push_back({"South" + n, double(a), -1, 0});
        rows.push_back({"TwoNorth" + n, double(a), 1, 1});
        rows.push_back({"TwoSouth" + n, double(a), -1, -1});
        rows.push_back({"NorthThenSouth" + n, double(a), 1, -1});
    }
    return rows;
}
// 55 to 125 degrees; the steeper stems, 45 and 50 degrees and 130 and
// 135, below, and flatter ones still, down to the 30 degrees a junction
// takes: 30 to 40 and 140 to 150, one T from either side and one on each.
const std::vector<TTRow> TRows = TRowsOfAngles(55, 125);
const std::vector<TTRow> SteepRows = [] {
    std::vector<TTRow> rows = TRowsOfAngles(45, 50);
    for (TTRow& r : TRowsOfAngles(130, 135)) rows.push_back(r);
    return rows;
}();
const std::vector<TTRow> FlatRows = [] {
    std::vector<TTRow> rows;
    for (int first : {30, 140})
        for (TTRow& r : TRowsOfAngles(first, first + 10))
            if (r.Side != r.SecondSide)
                rows.push_back(r);
    return rows;
}();
// The crossings of the T's with the main road, west to east.
constexpr double MainY = 4205650;
constexpr double Crossings[] = {478800, 479100};

class OrizTJunctionTable : public OrizTJunctionIslands, public ::testing::WithParamInterface<TTRow> {
protected:
    const TTRow& Row() const { return GetParam(); }
    // The stem of the T at the crossing: 150 m from the main road on the
    // side at the row's angle, ending 1 m past the main road's axis.
    void Stem(double X, double Y, int Side)
    {
        const double a = Row().Angle * M_PI / 180, dx = std::cos(a), dy = Side * std::sin(a);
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
    // The longest stretch over which one of the islands' lines runs on
    // the main road's axis (a median of no width), between X0 and X1.
    static double OnTheAxis(const std::vector<TPolyline>& Lines, double Y, double X0, double X1)
    {
        double longest = 0;
        for (const TPolyline& p : Lines) {
            double run = 0;
            for (size_t i = 1; i < p.P.size(); ++i) {
                const auto [ax, ay] = p.P[i - 1];
                const auto [bx, by] = p.P[i];
                const bool on = std::fabs(ay - Y) < 1e-4 && std::fabs(by - Y) < 1e-4 && std::min(ax, bx) >= X0 &&
                                std::max(ax, bx) <= X1;
                run = on ? run + std::hypot(bx - ax, by - ay) : 0;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }
    // The outlines written more than once: the same points, either way
    // round.
    static std::string Twice(const std::vector<TPolyline>& Near)
    {
        const auto same = [](const TPolyline& a, const TPolyline& b) {
            if (a.P.size() != b.P.size())
                return false;
            bool forward = true, backward = true;
            for (size_t k = 0; k < a.P.size(); ++k) {
                forward = forward && Same(a.P[k], b.P[k]);
                backward = backward && Same(a.P[k], b.P[b.P.size() - 1 - k]);
            }
            return forward || backward;
        };
        std::string twice;
        for (size_t i = 0; i < Near.size(); ++i)
            for (size_t j = i + 1; j < Near.size(); ++j)
                if (same(Near[i], Near[j]))
                    twice += Dump({Near[i]});
        return twice;
    }
};

// The stem's teardrop island of one junction: whether it has an outline,
// or else whether the junction's messages say why it was left out.
bool StemIslandOrWhy(const TIntersection& X, std::string& Why)
{
    for (const auto& island : X.IslandList)
        if ((island->iType == 5 || island->iType == 6) && !island->Helper && island->Count() > 0)
            return true;
    for (const TJunctionMessage& m : X.MessageList)
        for (int side : {1, 2})
            if (m.Text.find(TranslateTextFmt("Η σταγόνα %d δεν χωρά μέσα στα άκρα οδοστρώματος των γωνιών και "
                                             "παραλείφθηκε.",
                                             {side})) != std::string::npos)
                Why = m.Text;
    return !Why.empty();
}

// Whether p lies inside the closed outline P (crossing count).
bool InsideOutline(std::pair<double, double> p, const std::vector<std::pair<double, double>>& P)
{
    bool in = false;
    for (size_t i = 0, j = P.size() - 1; i < P.size(); j = i++) {
        const auto [xi, yi] = P[i];
        const auto [xj, yj] = P[j];
        if ((yi > p.second) != (yj > p.second) && p.first < (xj - xi) * (p.second - yi) / (yj - yi) + xi)
            in = !in;
    }
    return in;
}

double DistanceToOutline(std::pair<double, double> p, const std::vector<std::pair<double, double>>& P)
{
    double best = HUGE_VAL;
    for (size_t i = 0, j = P.size() - 1; i < P.size(); j = i++) {
        const auto [ax, ay] = P[j];
        const auto [bx, by] = P[i];
        const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
        const double t = len2 > 0 ? std::clamp(((p.first - ax) * dx + (p.second - ay) * dy) / len2, 0.0, 1.0) : 0;
        best = std::min(best, std::hypot(p.first - ax - t * dx, p.second - ay - t * dy));
    }
    return best;
}

// How far the edges on the layers whose name ends in Layer run inside
// the islands' closed outlines standing off the main road's axis (the
// stem's teardrop, not the median beside it): the largest distance from an
// island's outline of an edge point inside it, the edges walked in steps
// of 5 cm; 0 when every island lies on the pavement.
double LargestOverlap(const std::vector<TPolyline>& Islands, const std::vector<TPolyline>& Edges,
                      const std::string& Layer, double X, double Y)
{
    double largest = 0;
    for (const TPolyline& island : Islands) {
        if (island.P.size() < 3 || !Same(island.P.front(), island.P.back()))
            continue;
        bool near = true, off = false;
        for (auto [px, py] : island.P) {
            near = near && std::hypot(px - X, py - Y) < 150;
            off = off || std::fabs(py - Y) > 6;
        }
        if (!near || !off)
            continue;
        for (const TPolyline& edge : Edges) {
            if (edge.Layer.size() < Layer.size() ||
                edge.Layer.compare(edge.Layer.size() - Layer.size(), Layer.size(), Layer) != 0)
                continue;
            for (size_t i = 1; i < edge.P.size(); ++i) {
                const auto [ax, ay] = edge.P[i - 1];
                const auto [bx, by] = edge.P[i];
                const int n = std::max(1, int(std::ceil(std::hypot(bx - ax, by - ay) / 0.05)));
                for (int k = 0; k <= n; ++k) {
                    const std::pair<double, double> p{ax + (bx - ax) * k / n, ay + (by - ay) * k / n};
                    if (std::hypot(p.first - X, p.second - Y) < 150 && InsideOutline(p, island.P))
                        largest = std::max(largest, DistanceToOutline(p, island.P));
                }
            }
        }
    }
    return largest;
}

// The main road west to east, the stem from the north or the south at 45
// to 135 degrees, ending 1 m past it, one T or two 300 m apart on one side
// or on either. The median beside the left turn had no nose on the stem's
// far side: its two lines ran on together (an island of no width), one
// crossed the turn to reach the other side, their tips ended 1 cm apart,
// and the nose was a hook whose free ends lay 7.0 m apart. A second T on
// the same main road hid the median of both (0.00 m of island where one T
// alone draws 50 m): the lines that run together beyond one T's island
// were hidden to the road's start or end, over the other's island. Now the
// median begins at the nose, its sides meet at its tip, and each T's island
// is the one it has alone. With the stem from the south the median's tip
// stood open 14.6 mm: its two sides, which part from the axis together,
// began to be drawn one step past it; their widenings past a hidden stretch
// ran straight to their ends, not along the widening; and a stem at 60
// degrees put a second nose on the carriageway's crossover, which kept the
// lines beyond it. The stem's hatched island was written twice at every
// angle: the closed outline its hatch lies on, and the same points again
// as an open line. At 45 and 50 degrees (130 and 135 the other way round)
// the exit circle of the stem's island reached the main road past the
// crossover of the carriageway, where the median's lines step across each
// other: a round nose stood there closing 6 m of median, and both lines ran
// on the axis from the island's tip to the road's end. Flatter still, at 30
// to 40 degrees, the tangent of the island's tail touched its exit circle
// before the head ended there, and the island's outline stayed open on
// that side. The stem's island was built from the roads' axes and the main
// road's edge alone, not from the corners: at 30 to 50 degrees (130 to 150
// the other way round) its side towards the sharp corner ran across that
// corner's pavement and deck edges, the red line inside the white island
// and ground off the pavement inside its outline.
TEST_P(OrizTJunctionTable, TheMedianOfEveryTJunctionClosesInTheDxfAsWithThatTAlone)
{
    // A main road of 300 m; 600 m for two T's 300 m apart, and for each of
    // them alone a main road of its own 1 km and 2 km further south.
    const int ts = Row().SecondSide ? 2 : 1;
    const int sides[] = {Row().Side, Row().SecondSide};
    const double end = ts > 1 ? 479250 : 478950;
    const std::vector<double> alone = ts > 1 ? std::vector<double>{MainY - 1000, MainY - 2000}
                                             : std::vector<double>{MainY};
    if (ts > 1)
        Road({{478650, MainY}, {end, MainY}});
    for (double y : alone) Road({{478650, y}, {end, y}});
    for (int t = 0; t < ts; ++t) {
        if (ts > 1)
            Stem(Crossings[t], MainY, sides[t]);
        Stem(Crossings[t], alone[t], sides[t]);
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
    const auto [islands, edges] = ExportedIslandsAndEdges();
    for (int t = 0; t < ts; ++t) {
        SCOPED_TRACE("T " + std::to_string(t + 1));
        // Every island on the pavement its corners bound: no pavement edge
        // (the grey line) nor deck edge (the red one) runs inside it, alone
        // or beside the other T.
        for (double y : ts > 1 ? std::vector<double>{alone[t], MainY} : std::vector<double>{alone[t]})
            for (const char* layer : {"ODOSTROMA", "KATASTROMA"}) {
                const double overlap = LargestOverlap(islands, edges, layer, Crossings[t], y);
                std::printf("island-overlap %s T%d %s %s %.3f\n", Row().Name.c_str(), t + 1,
                            y == MainY && ts > 1 ? "beside" : "alone", layer, overlap);
                EXPECT_LT(overlap, 0.001) << layer << " inside an island at " << (y == MainY ? "the pair" : "alone");
            }
        // The T alone: its island closes, no side of it runs on the axis
        // and none is written twice.
        const std::vector<TPolyline> own = Near(lines, Crossings[t], alone[t]);
        ASSERT_FALSE(own.empty());
        ExpectClosed(own, "alone");
        EXPECT_LT(OnTheAxis(lines, alone[t], 478650, end), 1) << Dump(own);
        EXPECT_EQ(Twice(own), "");
        const double length = MedianLength(own, alone[t]);
        RecordProperty("IslandAlone" + std::to_string(t + 1), Fixed(length));
        // The flatter the stem, the further its island's nose stands from
        // the crossing and the shorter the median before its tip: 16.6 m
        // at 30 degrees.
        const bool flat = Row().Angle < 45 || Row().Angle > 135;
        EXPECT_GT(length, flat ? 15 : 30) << Dump(own);
        if (ts < 2)
            continue;
        // Beside the other: closed, and as long as alone.
        const std::vector<TPolyline> near = Near(lines, Crossings[t], MainY);
        ExpectClosed(near, "beside the other");
        EXPECT_EQ(Twice(near), "");
        EXPECT_NEAR(MedianLength(near, MainY), length, 1e-6) << Dump(near);
    }
    if (ts > 1) {
        EXPECT_LT(OnTheAxis(lines, MainY, 478650, end), 1);
    }
    // Every T has its stem's island, or says why it has none.
    for (const auto& x : Horiz().InterSectionList) {
        std::string why;
        EXPECT_TRUE(StemIslandOrWhy(*x, why)) << x->InterName() << ": no island and no word of it";
        std::printf("stem-island %s %s: %s\n", Row().Name.c_str(), x->InterName().c_str(),
                    why.empty() ? "island kept" : why.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(SidesAnglesAndCounts, OrizTJunctionTable, ::testing::ValuesIn(TRows),
                         [](const ::testing::TestParamInfo<TTRow>& info) { return info.param.Name; });
INSTANTIATE_TEST_SUITE_P(SteepStems, OrizTJunctionTable, ::testing::ValuesIn(SteepRows),
                         [](const ::testing::TestParamInfo<TTRow>& info) { return info.param.Name; });
INSTANTIATE_TEST_SUITE_P(FlatStems, OrizTJunctionTable, ::testing::ValuesIn(FlatRows),
                         [](const ::testing::TestParamInfo<TTRow>& info) { return info.param.Name; });

// Below 30 degrees the two roads hardly part and no junction is built
// there: the click says so in the interface's language, and once the
// command is left no junction and no undo step remain.
TEST_F(OrizTJunctionIslands, AStemBelowThirtyDegreesIsRefusedWithAWordAndLeavesNothing)
{
    for (double angle : {25.0, 155.0}) {
        SCOPED_TRACE(angle);
        // From the north at 25 degrees, from the south at 155.
        const double y = MainY - (angle < 90 ? 0 : 1000), a = angle * M_PI / 180, side = angle < 90 ? 1 : -1;
        const double dx = std::cos(a), dy = side * std::sin(a);
        Road({{478650, y}, {478950, y}});
        Road({{478800 + 150 * dx, y + 150 * dy}, {478800 - dx, y - dy}});
        TGrx& g = *Form->Grx();
        g.ReCalcLimits(true);
        g.SetExtents(478720, 478880, y - 60, y + 60);
        g.MouseClickNearX = 6 / g.ViewScaleX;
        g.MouseSnapNearX = 15 / g.ViewScaleX;
        Form->show();
        Pump();
        TUndo& undo = *Project->OrizUndo;
        const size_t junctions = Horiz().InterSectionList.size(), steps = undo.UndoCaptions().size();
        Boxes.clear();
        Form->findChild<QAction*>("mi_NewIntersection")->trigger();
        Pump();
        ClickAt({478800, y});
        ASSERT_EQ(Boxes.size(), 1u);
        EXPECT_EQ(Boxes[0], TranslateText("Μη αποδεκτή γωνία μεταξύ των δρόμων."));
        if (Form->MouseFunc() != 0) {
            QTest::keyClick(Form->PolyraControl, Qt::Key_Escape);
            Pump();
        }
        EXPECT_EQ(Horiz().InterSectionList.size(), junctions);
        EXPECT_EQ(undo.UndoCaptions().size(), steps);
    }
}

// The same T wherever it lies: a main road (0, Y)-(300, Y), a stem
// through (150, Y) at 146 degrees from the main road's direction (from
// (25.644, Y + 83.879) to (150.829, Y - 0.559)), and at 60 and 120, New
// At-grade Intersection at (150, Y). Whether the stem's island was left
// out or made smaller hung on Y: the clearance found the outline crossing
// itself where two of its sides ran along one clearance line, by the
// sign of cross products no larger than the rounding of coordinates some
// kilometres from the origin (left out at Y = 1,000, made smaller at 5,000
// to 20,000 here). Every place gives the island the first gives, and each
// has its island or says why not (each stem's places 500 m north of the
// last stem's).
TEST_F(OrizTJunctionIslands, TheStemsIslandIsTheSameWhereverTheJunctionLies)
{
    struct TStem {
        const char* Name;
        TRealPoint Far, Past;  // from (150, 0)
    };
    const auto at = [](double degrees) {
        const double a = degrees * M_PI / 180;
        return TStem{"", {150 + 150 * std::cos(a), 150 * std::sin(a)}, {150 - std::cos(a), -std::sin(a)}};
    };
    TStem stems[] = {{"146 degrees", {25.644, 83.879}, {150.829, -0.559}}, at(60), at(120)};
    stems[1].Name = "60 degrees";
    stems[2].Name = "120 degrees";
    for (size_t i = 0; i < std::size(stems); ++i) {
        const TStem& stem = stems[i];
        SCOPED_TRACE(stem.Name);
        std::string first;
        // Each stem's junctions 500 m north of the last stem's.
        for (const double place : {1000.0, 5000.0, 9000.0, 20000.0}) {
            const double Y = place + 500.0 * double(i);
            SCOPED_TRACE("Y " + std::to_string(Y));
            Road({{0, Y}, {300, Y}});
            Road({{stem.Far.xi, Y + stem.Far.yi}, {stem.Past.xi, Y + stem.Past.yi}});
            TGrx& g = *Form->Grx();
            g.ReCalcLimits(true);
            Form->show();
            Pump();
            g.SetExtents(150 - 80, 150 + 80, Y - 60, Y + 60);
            g.MouseClickNearX = 6 / g.ViewScaleX;
            g.MouseSnapNearX = 15 / g.ViewScaleX;
            const size_t before = Horiz().InterSectionList.size();
            Form->findChild<QAction*>("mi_NewIntersection")->trigger();
            Pump();
            ClickAt({150, Y});
            Pump();
            ASSERT_EQ(Horiz().InterSectionList.size(), before + 1) << ::testing::PrintToString(Boxes);
            const TIntersection& x = *Horiz().InterSectionList.back();
            ASSERT_TRUE(x.Calculated);
            std::string why;
            EXPECT_TRUE(StemIslandOrWhy(x, why)) << "no island and no word of it";
            // The islands' outlines element by element, relative to the
            // crossing, to the millimetre, and the warnings about them.
            std::ostringstream outcome;
            for (const auto& island : x.IslandList) {
                outcome << int(island->iType) << ":" << island->Count();
                for (int k = 0; k < island->Count(); ++k) {
                    const TIslandElement* e = island->Element(k);
                    const TRealPoint p = e->Kind == TIslandElement::TKind::Point
                                             ? static_cast<const TIslandPoint*>(e)->P
                                         : e->Kind == TIslandElement::TKind::Arc
                                             ? static_cast<const TIslandArc*>(e)->FirstPoint()
                                             : static_cast<const TIslandLine*>(e)->P1;
                    outcome << " " << Fixed(std::round((p.xi - 150) * 1000) / 1000) << "/"
                            << Fixed(std::round((p.yi - Y) * 1000) / 1000);
                }
                outcome << "\n";
            }
            for (const TJunctionMessage& m : x.MessageList)
                if (m.Kind == 3)
                    outcome << m.Text << "\n";
            if (first.empty())
                first = outcome.str();
            else
                EXPECT_EQ(outcome.str(), first);
            std::printf("stem-island %s Y %.0f: %s\n", stem.Name, Y, why.empty() ? "island kept" : why.c_str());
            RecordProperty(std::string(stem.Name) + " Y " + std::to_string(int(Y)),
                           why.empty() ? "island kept" : why);
        }
    }
}

// How far apart the free ends of the outlines lie at most (FreeEnds):
// each free end against the nearest free end of another polyline; 0 when
// every outline closes.
double LargestGap(const std::vector<std::pair<double, double>>& ends)
{
    double largest = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        double nearest = HUGE_VAL;
        for (size_t j = 0; j < ends.size(); ++j)
            if (j != i && j != (i ^ 1))
                nearest = std::min(nearest, std::hypot(ends[i].first - ends[j].first, ends[i].second - ends[j].second));
        largest = std::max(largest, nearest);
    }
    return largest;
}

// A T on a curved main road: the main road (X, Y) - (X + 200, Y) - 45
// degrees to the north-east, its curve of R 150 with no clothoids or with
// clothoids of A 80, or no curve (a straight from the first vertex to the
// last), the stem square to the main road at its middle from the curve's
// inside (north) or its outside, 100 m long and ending 1 m past the axis;
// near the origin, some 30 km north of it and at the sample's coordinates.
// The nose of the median beside the left turn touched a chord of the
// median's line, 1 m long, and the line was cut at the station of the
// touching point: on a curve the chord stands inside the line by up to its
// sagitta, and the outline stood open by 0.8 mm (R 150) between the nose
// and the line, which CAD programs do not hatch. Now every outline closes.
TEST_F(OrizTJunctionIslands, TheMedianOfATOnACurvedMainRoadClosesInTheDxf)
{
    struct TShape {
        const char* Name;
        double R, A;
    };
    const TShape shapes[] = {{"straight", 0, 0}, {"R 150", 150, 0}, {"R 150, A 80", 150, 80}};
    const double places[][2] = {{0, 1000}, {0, 30000}, {478000, 4195000}};
    struct TAt {
        std::string Name;
        TRealPoint P;
    };
    std::vector<TAt> rows;
    for (const TShape& shape : shapes)
        for (int side : {1, -1})
            for (const auto& place : places) {
                const double X = place[0], Y = place[1] + 1000.0 * double(rows.size());
                TRoad& main = Road({{X, Y}, {X + 200, Y}, {X + 200 + 200 * M_SQRT1_2, Y + 200 * M_SQRT1_2}});
                if (shape.R > 0) {
                    TRoadPI& pi = *main.iPI(1);
                    pi.KorType = KorClassic;
                    pi.DefaultElements();
                    pi.SetPlainArc(shape.R);
                    if (shape.A > 0) {
                        ASSERT_TRUE(pi.SetTransitionFrom(shape.A, 0, true));
                        ASSERT_TRUE(pi.SetTransitionFrom(shape.A, 0, false));
                    }
                } else {
                    main.DeletePI(1);
                }
                main.Calculate();
                // The crossing at the main road's middle, the stem square
                // to it there.
                TAxisSampler axis(main);
                const double m = main.EndXth() / 2;
                double px = 0, py = 0, ax = 0, ay = 0, bx = 0, by = 0;
                ASSERT_TRUE(axis.At(m - 0.5, ax, ay) && axis.At(m, px, py) && axis.At(m + 0.5, bx, by));
                const double d = std::hypot(bx - ax, by - ay), nx = -(by - ay) / d * side, ny = (bx - ax) / d * side;
                Road({{px + 100 * nx, py + 100 * ny}, {px - nx, py - ny}});
                rows.push_back({std::string(shape.Name) + (side > 0 ? ", stem inside" : ", stem outside") +
                                    ", Y " + std::to_string(int(place[1])),
                                {px, py}});
            }
    TGrx& g = *Form->Grx();
    g.ReCalcLimits(true);
    Form->show();
    Pump();
    for (const TAt& row : rows) {
        SCOPED_TRACE(row.Name);
        g.SetExtents(row.P.xi - 80, row.P.xi + 80, row.P.yi - 60, row.P.yi + 60);
        g.MouseClickNearX = 6 / g.ViewScaleX;
        g.MouseSnapNearX = 15 / g.ViewScaleX;
        const size_t before = Horiz().InterSectionList.size();
        Form->findChild<QAction*>("mi_NewIntersection")->trigger();
        Pump();
        ClickAt(row.P);
        ASSERT_EQ(Horiz().InterSectionList.size(), before + 1) << ::testing::PrintToString(Boxes);
        const TIntersection& x = *Horiz().InterSectionList.back();
        ASSERT_TRUE(x.Calculated);
        std::string why;
        EXPECT_TRUE(StemIslandOrWhy(x, why)) << "no island and no word of it";
    }
    const std::vector<TPolyline> lines = ExportedIslands();
    for (const TAt& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::vector<TPolyline> near = Near(lines, row.P.xi, row.P.yi);
        // The stem's teardrop, the median's two lines and its nose.
        ASSERT_GE(near.size(), 4u) << Dump(near);
        ExpectClosed(near, row.Name);
        std::printf("median-gap %s: %.3g m\n", row.Name.c_str(), LargestGap(FreeEnds(near)));
    }
}

}  // namespace tjunction
}  // namespace

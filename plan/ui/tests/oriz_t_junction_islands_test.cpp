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

// The main road west to east, the stem from the north ending 1 m past it.
// The median beside the left turn had no nose on the stem's far side: its
// two lines ran on together west of the stem (an island of no width), one
// crossed the turn to reach the other side, their tips ended 1 cm apart,
// and the nose was a hook whose free ends lay 7.0 m apart. Now the median
// begins at the nose and its sides meet at its tip.
TEST_F(OrizTJunctionIslands, TheMedianOfATJunctionClosesWithItsNoseAndTipInTheDxf)
{
    Road({{478650, 4205650}, {478950, 4205650}});
    Road({{478800, 4205800}, {478800, 4205649}});
    TGrx& g = *Form->Grx();
    g.ReCalcLimits(true);
    Form->show();
    Pump();
    g.SetExtents(478720, 478880, 4205590, 4205710);
    g.MouseClickNearX = 6 / g.ViewScaleX;
    g.MouseSnapNearX = 15 / g.ViewScaleX;
    const size_t before = Horiz().InterSectionList.size();
    Form->findChild<QAction*>("mi_NewIntersection")->trigger();
    Pump();
    ClickAt({478800, 4205650});
    ASSERT_EQ(Horiz().InterSectionList.size(), before + 1) << ::testing::PrintToString(Boxes);
    TIntersection& x = *Horiz().InterSectionList.back();
    ASSERT_TRUE(x.Calculated);
    const std::vector<TPolyline> lines = ExportedIslands();
    // The T's own outlines, the main road's median beside it among them:
    // those within 150 m of the crossing (the sample's lie kilometres away).
    std::vector<TPolyline> near;
    for (const TPolyline& p : lines) {
        bool in = !p.P.empty();
        for (auto [px, py] : p.P) in = in && std::hypot(px - 478800, py - 4205650) < 150;
        if (in)
            near.push_back(p);
    }
    ASSERT_FALSE(near.empty()) << lines.size() << " polylines on the islands' layers";
    // Each outline is a closed polyline, or polylines whose every free end
    // meets the free end of exactly one other.
    std::vector<std::pair<double, double>> ends;
    for (const TPolyline& p : near)
        if (!p.Closed && !Same(p.P.front(), p.P.back())) {
            ends.push_back(p.P.front());
            ends.push_back(p.P.back());
        }
    for (size_t i = 0; i < ends.size(); ++i) {
        int meets = 0;
        for (size_t j = 0; j < ends.size(); ++j)
            meets += j != i && j != (i ^ 1) && Same(ends[i], ends[j]);
        EXPECT_EQ(meets, 1) << "free end " << Fixed(ends[i].first) << "/" << Fixed(ends[i].second);
    }
}

}  // namespace tjunction
}  // namespace

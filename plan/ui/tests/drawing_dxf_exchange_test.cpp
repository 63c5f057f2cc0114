// The plan drawing through DXF both ways, as a CAD user meets it: a file
// written by ezdxf imported through the plan window, the plan exported to
// DXF through its menu, the result read back by ezdxf and compared with
// hand figures of the curves.
#include "plan/ui/oriz_form.h"
#include "plan/ui/tests/oriz_sample_fixture.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/tests/shell_output.h"
#include "core/tests/test_folders.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "engine/polygon_pattern.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "platform/gdal_library.h"

#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;
namespace fs = std::filesystem;

namespace {

class DrawingDxfExchange : public vialtro::testing::TOrizPrintingSampleTest {
protected:
    void SetUp() override
    {
        TOrizPrintingSampleTest::SetUp();
        OldBox = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.push_back(r.Text);
            return static_cast<int>(mrOk);
        });
        OldOpen = SetOpenHandler([](const std::string&) { return true; });
        Form->AskSaveFileName = [this](const std::string& ext) { return (Folder.Path / ("out." + ext)).string(); };
        Form->ChooseFile = [this](bool, const std::string&, const std::string&) { return Input.string(); };
        Python = vialtro::testing::PythonWith("ezdxf");
    }
    void TearDown() override
    {
        SetOpenHandler(OldOpen);
        SetMessageBoxHandler(OldBox);
        TOrizPrintingSampleTest::TearDown();
    }
    // Runs a python script with ezdxf on the two files given; its output.
    std::string RunPython(const std::string& Script, const fs::path& File)
    {
        const fs::path script = Folder.Path / "script.py";
        std::ofstream(script) << Script;
        int status = 0;
        const std::string out =
            vialtro::testing::Shell(Python + " '" + script.string() + "' '" + File.string() + "'", status);
        EXPECT_EQ(status, 0) << out.substr(0, 2000);
        return out;
    }
    // Writes the input drawing with ezdxf from the body of a script that
    // has `msp` and `doc`.
    void WriteInput(const std::string& Body)
    {
        Input = Folder.Path / "in.dxf";
        RunPython("import sys, math, ezdxf\ndoc = ezdxf.new('R2000')\nmsp = doc.modelspace()\n" + Body +
                      "doc.saveas(sys.argv[1])\n",
                  Input);
        ASSERT_TRUE(fs::exists(Input));
    }
    TDrawing& Drawing() { return *Form->GetDrawing(); }
    TDrawingEllipse* FirstEllipse(const std::string& Layer)
    {
        TDrawingLayer* l = Drawing().LayerByName(Layer);
        if (l)
            for (const auto& i : l->List)
                if (auto* e = dynamic_cast<TDrawingEllipse*>(i.get()))
                    return e;
        return nullptr;
    }

    vialtro::testing::TempFolder Folder;
    fs::path Input;
    std::string Python;
    std::vector<std::string> Boxes;
    TMessageBoxHandler OldBox = nullptr;
    TOpenHandler OldOpen = nullptr;
};

// The start of the readers below: each entity of the plan DXF as ezdxf
// reads it, an ELLIPSE's parameter span and 17 points along it.
const std::string ReadEntities = R"(import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace():
    t, layer = e.dxftype(), e.dxf.layer
    if t == 'ELLIPSE':
        s, p = e.dxf.start_param, e.dxf.end_param
        span = p - s if p > s else p - s + 2 * math.pi
        pts = list(e.vertices([s + span * k / 16 for k in range(17)]))
)";

// The plan DXF's entities as ezdxf reads them, one a line: ELLIPSE with its
// layer, parameter span, its ends and points along it; LINE with its ends;
// any other kind by its name and layer.
const std::string ReadCurves = ReadEntities + R"(        print('ELLIPSE', layer, repr(span), ' '.join('%r %r' % (v.x, v.y) for v in pts))
    elif t == 'LINE':
        print('LINE', layer, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)
    else:
        print(t, layer)
)";

struct TCurveRow {
    const char* Layer;
    double CX, CY, RX, RY, Rotation;  // the item, degrees
    double From, To;                  // polar angles from the X radius
    bool Chord;
    double Span;  // the ELLIPSE's parameter span, radians
};

// The point of the ellipse at a polar angle from its X radius, by hand:
// r = ab / sqrt(b^2 cos^2 + a^2 sin^2) along the angle, turned by the rotation.
std::pair<double, double> AtPolar(const TCurveRow& r, double Polar)
{
    const double a = Polar * M_PI / 180, t = r.Rotation * M_PI / 180;
    const double d = r.RX * r.RY / std::hypot(r.RY * std::cos(a), r.RX * std::sin(a));
    const double x = d * std::cos(a), y = d * std::sin(a);
    return {r.CX + x * std::cos(t) - y * std::sin(t), r.CY + x * std::sin(t) + y * std::cos(t)};
}

}  // namespace

// A whole ellipse came back from the DXF reader as an open arc a hair short
// of a turn, and the plan's DXF wrote every elliptic arc as a polygon of a
// few chords sized in paper units (a triangle 29 m inside a 40 m ellipse, a
// half ellipse of 7 chords 13 m off and a closing chord the plan never
// draws). Each leaves as one ELLIPSE on its curve: whole ones closed, arcs
// open at their ends, a chord only where the item draws one.
TEST_F(DrawingDxfExchange, EllipsesLeaveAsEllipsesOnTheirCurveAndTheFilesExtentsAreThePlans)
{
    ASSERT_FALSE(Python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    WriteInput("msp.add_ellipse((478600, 4206000), major_axis=(40, 0), ratio=0.5, dxfattribs={'layer': 'W'})\n"
               "msp.add_ellipse((478450, 4206300), major_axis=(100, 0), ratio=0.4, start_param=math.pi / 2,\n"
               "                end_param=3 * math.pi / 2, dxfattribs={'layer': 'A'})\n"
               "for layer in ('T', 'C'):\n"
               "    msp.add_ellipse((478700, 4206100), major_axis=(30, 0), ratio=0.5, start_param=0,\n"
               "                    end_param=1, dxfattribs={'layer': layer})\n");
    Form->findChild<QAction*>("mi_ImportDXF")->trigger();
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    const std::vector<TCurveRow> rows = {
        {"W", 478600, 4206000, 40, 20, 0, 0, 360, false, 2 * M_PI},
        {"A", 478450, 4206300, 100, 40, 0, 90, 270, false, M_PI},
        // The Y radius the larger, turned: the file's major axis is the item's Y.
        {"T", 478700, 4206100, 30, 60, 30, 0, 90, false, M_PI / 2},
        {"C", 478700, 4206100, 50, 20, 0, 0, 90, true, M_PI / 2},
    };
    for (const TCurveRow& r : rows) {
        TDrawingEllipse* e = FirstEllipse(r.Layer);
        ASSERT_NE(e, nullptr) << r.Layer;
        if (r.To - r.From >= 360) {
            EXPECT_TRUE(e->Closed) << r.Layer << " read as an arc of " << e->StartAngle << ".."
                                        << e->EndAngle;
            continue;
        }
        // The drawing tool's own settings for the other rows.
        e->SetRX(r.RX);
        e->SetRY(r.RY);
        e->SetAngle(r.Rotation);
        e->SetStartAngle(r.From);
        e->SetEndAngle(r.To);
        e->SetDrawChord(r.Chord);
    }
    Form->findChild<QAction*>("mi_DxfOut")->trigger();
    const fs::path out = Folder.Path / "out.dxf";
    ASSERT_TRUE(fs::exists(out)) << ::testing::PrintToString(Boxes);
    std::map<std::string, std::vector<std::string>> read;
    {
        std::istringstream lines(RunPython(ReadCurves, out));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream w(line);
            std::string kind, layer;
            w >> kind >> layer;
            read[layer].push_back(line);
        }
    }
    for (const TCurveRow& r : rows) {
        const std::vector<std::string>& entities = read[r.Layer];
        ASSERT_EQ(entities.size(), r.Chord ? 2u : 1u) << r.Layer << ::testing::PrintToString(entities);
        std::istringstream w(entities[0]);
        std::string kind, layer;
        double span = 0;
        w >> kind >> layer >> span;
        ASSERT_EQ(kind, "ELLIPSE") << r.Layer;
        EXPECT_NEAR(span, r.Span, 1e-9) << r.Layer;
        std::vector<std::pair<double, double>> points;
        for (double x, y; w >> x >> y;)
            points.emplace_back(x, y);
        ASSERT_EQ(points.size(), 17u) << r.Layer;
        // Every point on the item's curve, in its own axes.
        const double t = r.Rotation * M_PI / 180;
        for (const auto& [x, y] : points) {
            const double u = (x - r.CX) * std::cos(t) + (y - r.CY) * std::sin(t);
            const double v = -(x - r.CX) * std::sin(t) + (y - r.CY) * std::cos(t);
            EXPECT_NEAR(std::hypot(u / r.RX, v / r.RY), 1, 1e-9) << r.Layer << " at " << x << " " << y;
        }
        // The ends where the item's polar angles put them.
        const auto from = AtPolar(r, r.From), to = AtPolar(r, r.To);
        EXPECT_NEAR(points.front().first, from.first, 1e-6) << r.Layer;
        EXPECT_NEAR(points.front().second, from.second, 1e-6) << r.Layer;
        EXPECT_NEAR(points.back().first, to.first, 1e-6) << r.Layer;
        EXPECT_NEAR(points.back().second, to.second, 1e-6) << r.Layer;
        if (r.Chord) {
            std::istringstream c(entities[1]);
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            c >> kind >> layer >> x1 >> y1 >> x2 >> y2;
            EXPECT_EQ(kind, "LINE");
            EXPECT_NEAR(x1, to.first, 1e-6);
            EXPECT_NEAR(y1, to.second, 1e-6);
            EXPECT_NEAR(x2, from.first, 1e-6);
            EXPECT_NEAR(y2, from.second, 1e-6);
        }
    }
    // The header's extents were the template's (0, 0)-(1000, 1000) whatever
    // the plan covers: they hold every entity as ezdxf measures them, and
    // no more than a hair beyond.
    std::istringstream box(RunPython("import sys, ezdxf\nfrom ezdxf import bbox\n"
                                     "doc = ezdxf.readfile(sys.argv[1])\n"
                                     "b = bbox.extents(doc.modelspace(), fast=True)\n"
                                     "h = doc.header\n"
                                     "print(h['$EXTMIN'][0], h['$EXTMIN'][1], h['$EXTMAX'][0], h['$EXTMAX'][1])\n"
                                     "print(b.extmin.x, b.extmin.y, b.extmax.x, b.extmax.y)\n",
                                     out));
    double hx1 = 0, hy1 = 0, hx2 = 0, hy2 = 0, bx1 = 0, by1 = 0, bx2 = 0, by2 = 0;
    ASSERT_TRUE(box >> hx1 >> hy1 >> hx2 >> hy2 >> bx1 >> by1 >> bx2 >> by2);
    const double size = std::max(bx2 - bx1, by2 - by1), slack = 0.02 * size;
    EXPECT_LE(hx1, bx1 + slack);
    EXPECT_LE(hy1, by1 + slack);
    EXPECT_GE(hx2, bx2 - slack);
    EXPECT_GE(hy2, by2 - slack);
    EXPECT_GE(hx1, bx1 - slack);
    EXPECT_GE(hy1, by1 - slack);
    EXPECT_LE(hx2, bx2 + slack);
    EXPECT_LE(hy2, by2 + slack);
}

// Kinds the drawing has no item for went without a word, and a block's
// items on layer "0" landed on layer "0" instead of the layer of the
// insertion that places them. The import now says how many of which kind it
// left out, and a block's layer-"0" items take their insertion's layer (an
// outer one's through an insertion on "0"), its other items keeping theirs.
TEST_F(DrawingDxfExchange, LeftOutKindsAreToldAndABlocksLayerZeroItemsTakeTheInsertionsLayer)
{
    ASSERT_FALSE(Python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    WriteInput("msp.add_spline([(0, 0), (10, 10), (20, 0), (30, 10)], dxfattribs={'layer': 'S'})\n"
               "msp.add_spline([(0, 20), (10, 30), (20, 20)], dxfattribs={'layer': 'S'})\n"
               "h = msp.add_hatch(color=1, dxfattribs={'layer': 'H'})\n"
               "h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)\n"
               "msp.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(10, 0), dxfattribs={'layer': 'D'}).render()\n"
               "msp.add_3dface([(0, 0, 1), (10, 0, 2), (10, 10, 3)], dxfattribs={'layer': 'F'})\n"
               "b = doc.blocks.new('MARK', base_point=(0, 0))\n"
               "b.add_line((0, 0), (1, 0), dxfattribs={'layer': '0'})\n"
               "b.add_line((0, 0), (0, 1), dxfattribs={'layer': 'Own'})\n"
               "o = doc.blocks.new('OUTER', base_point=(0, 0))\n"
               "o.add_blockref('MARK', (5, 0), dxfattribs={'layer': '0'})\n"
               "msp.add_blockref('MARK', (100, 0), dxfattribs={'layer': 'Blk'})\n"
               "msp.add_blockref('OUTER', (200, 0), dxfattribs={'layer': 'Outer'})\n");
    const size_t zero = Drawing().LayerByName("0") ? Drawing().LayerByName("0")->Count() : 0;
    Form->findChild<QAction*>("mi_ImportDXF")->trigger();
    EXPECT_EQ(Boxes, (std::vector<std::string>{
                         "Δεν εισήχθησαν από το DXF, γιατί το σχέδιο δεν έχει αντίστοιχο στοιχείο: 3DFACE 1, "
                         "DIMENSION 1, HATCH 1, SPLINE 2"}));
    const auto count = [this](const char* layer) {
        TDrawingLayer* l = Drawing().LayerByName(layer);
        return l ? static_cast<size_t>(l->Count()) : 0u;
    };
    EXPECT_EQ(count("Blk"), 1u);
    EXPECT_EQ(count("Outer"), 1u);
    EXPECT_EQ(count("Own"), 2u);
    EXPECT_EQ(count("0"), zero);
    // The same file again, as a file of those kinds alone: the message, not
    // "nothing read".
    Boxes.clear();
    WriteInput("msp.add_spline([(0, 0), (10, 10), (20, 0), (30, 10)])\n");
    Form->findChild<QAction*>("mi_ImportDXF")->trigger();
    EXPECT_EQ(Boxes, (std::vector<std::string>{
                         "Δεν εισήχθησαν από το DXF, γιατί το σχέδιο δεν έχει αντίστοιχο στοιχείο: SPLINE 1"}));
}

namespace {

// The plan DXF's entities as ezdxf reads them, one a line: the kind, the
// layer, then points along it (ELLIPSE, CIRCLE and ARC from start to end;
// LWPOLYLINE its vertices, each with its bulge; TEXT and MTEXT the insertion).
const std::string ReadShapes = ReadEntities + R"(    elif t == 'CIRCLE':
        pts = list(e.vertices([22.5 * k for k in range(17)]))
    elif t == 'ARC':
        pts = list(e.vertices(e.angles(17)))
    elif t == 'LWPOLYLINE':
        print(t, layer, ' '.join('%r %r %r' % (x, y, b) for x, y, b in e.get_points('xyb')))
        continue
    elif t in ('TEXT', 'MTEXT'):
        pts = [e.dxf.insert]
    else:
        pts = []
    print(t, layer, ' '.join('%r %r' % (v.x, v.y) for v in pts))
)";

// A block's insertion by hand: its scale, then its turn, then its place.
struct TPlacement {
    double X, Y, ScaleX, ScaleY, Angle;  // degrees
    std::pair<double, double> Forward(double x, double y) const
    {
        const double a = Angle * M_PI / 180, sx = x * ScaleX, sy = y * ScaleY;
        return {X + sx * std::cos(a) - sy * std::sin(a), Y + sx * std::sin(a) + sy * std::cos(a)};
    }
    std::pair<double, double> Back(double x, double y) const
    {
        const double a = Angle * M_PI / 180, dx = x - X, dy = y - Y;
        return {(dx * std::cos(a) + dy * std::sin(a)) / ScaleX, (-dx * std::sin(a) + dy * std::cos(a)) / ScaleY};
    }
};

// How a point of the plan lies off a curve of the block, as an ellipse
// (centre, semi-axes) of the block's own frame.
struct TBlockCurve {
    double CX, CY, A, B;
    double Off(std::pair<double, double> q) const { return std::hypot((q.first - CX) / A, (q.second - CY) / B) - 1; }
};

}  // namespace

// A block inserted with X scale 2 and Y scale 1 kept its circles round (r 5
// became a circle of r 10, not the 10 x 5 ellipse) and its bulge-1 segment
// a semicircle 20 m deep instead of the half-ellipse 10 m deep. Under an
// uneven scale a circle, arc or ellipse of a block is the ellipse or
// elliptic arc the insertion makes of it, a bulged segment chords of that
// within the arc tolerance; a mirrored and turned block stays exact.
TEST_F(DrawingDxfExchange, ABlockScaledUnevenlyKeepsItsCurvesOnTheirScaledShapes)
{
    ASSERT_FALSE(Python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    WriteInput("b = doc.blocks.new('SHAPES', base_point=(0, 0))\n"
               "b.add_circle((0, 0), 5)\n"
               "b.add_arc((30, 0), 5, 0, 90)\n"
               "b.add_ellipse((0, -20), major_axis=(8, 0), ratio=0.5)\n"
               "b.add_lwpolyline([(0, 20, 0, 0, 1), (20, 20, 0, 0, 0)], format='xyseb')\n"
               "b.add_text('T', dxfattribs={'insert': (3, 4), 'height': 1})\n"
               "w = doc.blocks.new('WRAP', base_point=(0, 0))\n"
               "w.add_blockref('SHAPES', (0, 0), dxfattribs={'rotation': 30})\n"
               "msp.add_blockref('SHAPES', (478600, 4206000), dxfattribs={'layer': 'NU', 'xscale': 2, 'yscale': 1})\n"
               "msp.add_blockref('SHAPES', (478700, 4206000), dxfattribs={'layer': 'MR', 'xscale': -1, 'rotation': 30})\n"
               "msp.add_blockref('WRAP', (478800, 4206000), dxfattribs={'layer': 'SH', 'xscale': 2, 'yscale': 1})\n");
    Form->findChild<QAction*>("mi_ImportDXF")->trigger();
    EXPECT_TRUE(Boxes.empty()) << ::testing::PrintToString(Boxes);
    Form->findChild<QAction*>("mi_DxfOut")->trigger();
    const fs::path out = Folder.Path / "out.dxf";
    ASSERT_TRUE(fs::exists(out)) << ::testing::PrintToString(Boxes);
    std::map<std::string, std::vector<std::pair<std::string, std::vector<double>>>> read;
    {
        std::istringstream lines(RunPython(ReadShapes, out));
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream w(line);
            std::string kind, layer;
            w >> kind >> layer;
            std::vector<double> values;
            for (double v; w >> v;)
                values.push_back(v);
            read[layer].emplace_back(kind, values);
        }
    }
    const TBlockCurve circle{0, 0, 5, 5}, arc{30, 0, 5, 5}, ellipse{0, -20, 8, 4}, bulge{10, 20, 10, 10};
    struct TRow {
        const char* Layer;
        std::vector<TPlacement> Chain;  // innermost first
        bool Even;                      // scaled the same along every direction
    };
    const std::vector<TRow> rows = {
        {"NU", {{478600, 4206000, 2, 1, 0}}, false},
        {"MR", {{478700, 4206000, -1, 1, 30}}, true},
        {"SH", {{0, 0, 1, 1, 30}, {478800, 4206000, 2, 1, 0}}, false},
    };
    for (const TRow& r : rows) {
        const auto forward = [&](double x, double y) {
            std::pair<double, double> p{x, y};
            for (const TPlacement& in : r.Chain)
                p = in.Forward(p.first, p.second);
            return p;
        };
        const auto back = [&](double x, double y) {
            std::pair<double, double> p{x, y};
            for (auto in = r.Chain.rbegin(); in != r.Chain.rend(); ++in)
                p = in->Back(p.first, p.second);
            return p;
        };
        const auto near = [](std::pair<double, double> p, double x, double y) {
            return std::hypot(p.first - x, p.second - y) < 1e-6;
        };
        std::map<std::string, int> kinds;
        for (const auto& [kind, v] : read[r.Layer]) {
            ++kinds[kind];
            SCOPED_TRACE(std::string(r.Layer) + " " + kind);
            if (kind == "ELLIPSE" || kind == "CIRCLE" || kind == "ARC") {
                ASSERT_EQ(v.size(), 34u);
                // Every point on the block's curve its first point lies on.
                const auto first = back(v[0], v[1]), last = back(v[32], v[33]);
                const TBlockCurve* curve = &circle;
                for (const TBlockCurve* c : {&arc, &ellipse})
                    if (std::fabs(c->Off(first)) < std::fabs(curve->Off(first)))
                        curve = c;
                for (size_t k = 0; k + 1 < v.size(); k += 2)
                    EXPECT_NEAR(curve->Off(back(v[k], v[k + 1])), 0, 1e-9) << "at " << v[k] << " " << v[k + 1];
                if (curve == &arc) {
                    // From one end of the quarter to the other, through it.
                    EXPECT_TRUE((near(first, 35, 0) && near(last, 30, 5)) || (near(first, 30, 5) && near(last, 35, 0)))
                        << first.first << " " << first.second << " .. " << last.first << " " << last.second;
                    const auto middle = back(v[16], v[17]);
                    EXPECT_GT(middle.first, 30);
                    EXPECT_GT(middle.second, 0);
                }
            } else if (kind == "LWPOLYLINE") {
                ASSERT_GE(v.size(), 6u);
                const size_t n = v.size() / 3;
                EXPECT_TRUE(near(back(v[0], v[1]), 0, 20));
                EXPECT_TRUE(near(back(v[3 * n - 3], v[3 * n - 2]), 20, 20));
                if (r.Even) {
                    ASSERT_EQ(n, 2u);
                    EXPECT_NEAR(v[2], -1, 1e-12) << "mirrored, the bulge turns";
                    continue;
                }
                // Chords of the half-ellipse the semicircle becomes: their
                // vertices on it, on the side the bulge puts it, no chord
                // more than the arc tolerance (0.1 m) off it.
                std::vector<std::pair<double, double>> curve;
                for (int k = 0; k <= 20000; ++k) {
                    const double t = M_PI + M_PI * k / 20000;
                    curve.push_back(forward(10 + 10 * std::cos(t), 20 + 10 * std::sin(t)));
                }
                for (size_t k = 0; k < n; ++k) {
                    const auto q = back(v[3 * k], v[3 * k + 1]);
                    EXPECT_NEAR(bulge.Off(q), 0, 1e-9);
                    EXPECT_LE(q.second, 20 + 1e-6);
                    EXPECT_EQ(v[3 * k + 2], 0);
                    if (k + 1 == n)
                        continue;
                    for (int s = 1; s < 4; ++s) {
                        const double f = s / 4.0;
                        const double x = v[3 * k] + (v[3 * k + 3] - v[3 * k]) * f;
                        const double y = v[3 * k + 1] + (v[3 * k + 4] - v[3 * k + 1]) * f;
                        double d = 1e9;
                        for (const auto& [cx, cy] : curve)
                            d = std::min(d, std::hypot(x - cx, y - cy));
                        EXPECT_LE(d, 0.1 + 1e-3) << "chord " << k;
                    }
                }
                if (r.Chain.size() == 1) {
                    // 10 m deep, not 20.
                    double lowest = 1e18;
                    for (size_t k = 0; k < n; ++k)
                        lowest = std::min(lowest, v[3 * k + 1]);
                    EXPECT_NEAR(lowest, 4206000 + 10, 0.1);
                }
            } else if (kind == "TEXT" || kind == "MTEXT") {
                ASSERT_EQ(v.size(), 2u);
                const auto at = forward(3, 4);
                EXPECT_NEAR(v[0], at.first, 1e-6);
                EXPECT_NEAR(v[1], at.second, 1e-6);
            }
        }
        const int curves = kinds["ELLIPSE"] + kinds["CIRCLE"] + kinds["ARC"];
        EXPECT_EQ(curves, 3) << r.Layer;
        EXPECT_EQ(kinds["LWPOLYLINE"], 1) << r.Layer;
        EXPECT_EQ(kinds["TEXT"] + kinds["MTEXT"], 1) << r.Layer;
        if (!r.Even) {
            EXPECT_EQ(kinds["ELLIPSE"], 3) << r.Layer << ": a circle kept round";
        }
    }
}

// A SPLINE or HATCH inside a block went uncounted: the import told only
// what the model space itself left out. A block's left-out entities count
// once for each insertion that places them, a nested one's too, and a block
// nothing inserts counts for nothing.
TEST_F(DrawingDxfExchange, KindsLeftOutInsideABlockAreToldOnceForEachInsertion)
{
    ASSERT_FALSE(Python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    WriteInput("b = doc.blocks.new('CURVY', base_point=(0, 0))\n"
               "b.add_spline([(0, 0), (10, 10), (20, 0), (30, 10)])\n"
               "b.add_line((0, 0), (1, 0))\n"
               "h = b.add_hatch(color=1)\n"
               "h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)\n"
               "o = doc.blocks.new('OUTER', base_point=(0, 0))\n"
               "o.add_blockref('CURVY', (5, 0))\n"
               "o.add_spline([(0, 20), (10, 30), (20, 20)])\n"
               "u = doc.blocks.new('UNUSED', base_point=(0, 0))\n"
               "u.add_spline([(0, 20), (10, 30), (20, 20)])\n"
               "msp.add_blockref('CURVY', (478600, 4206000))\n"
               "msp.add_blockref('CURVY', (478700, 4206000))\n"
               "msp.add_blockref('OUTER', (478800, 4206000))\n"
               "msp.add_spline([(478600, 4206100), (478610, 4206110), (478620, 4206100)])\n");
    Form->findChild<QAction*>("mi_ImportDXF")->trigger();
    EXPECT_EQ(Boxes, (std::vector<std::string>{
                         "Δεν εισήχθησαν από το DXF, γιατί το σχέδιο δεν έχει αντίστοιχο στοιχείο: HATCH 3, "
                         "SPLINE 5"}));
}

// A polygon's hole came in as a second closed line with a solid fill of its
// own, drawn filled over the outline's fill: in the plan and in the DXF the
// hole was not there. The outline and its holes are one closed fill whose
// holes stay open (a bridge joins each hole to the outline), whichever GIS
// file brings them; the fill has no border, so the bridge is drawn nowhere,
// and the outline and the hole are lines of their own: the DXF's polylines
// on the layer are the two squares, the bridge in none.
TEST_F(DrawingDxfExchange, APolygonsHoleStaysOpenInThePlansFillAndItsDxfHatch)
{
    ASSERT_FALSE(Python.empty()) << "python3 with ezdxf is missing (scripts/install-deps.sh installs python3-ezdxf)";
    ASSERT_TRUE(platform::LoadGdal());
    platform::Gdal().GDALAllRegister();
    const std::string savedCrs = ProjectCrs;
    ProjectCrs = "EPSG:2100";
    // A 100 m square with a 40 m square hole, in the project's coordinates.
    const fs::path json = Folder.Path / "p_json.json";
    std::ofstream(json) << R"({"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"EPSG:2100"}},)"
                           R"("features":[{"type":"Feature","properties":{},"geometry":{"type":"Polygon","coordinates":[)"
                           R"([[478500,4206000],[478600,4206000],[478600,4206100],[478500,4206100],[478500,4206000]],)"
                           R"([[478530,4206030],[478530,4206070],[478570,4206070],[478570,4206030],[478530,4206030]]]}}]})";
    int status = 0;
    for (const char* ext : {"shp", "kml"}) {
        const std::string name = std::string("p_") + ext;
        const std::string to = (Folder.Path / (name + "." + ext)).string();
        const std::string out = vialtro::testing::Shell(
            "ogr2ogr -nln " + name + (std::string(ext) == "kml" ? " -t_srs EPSG:4326 '" : " '") + to + "' '" +
                json.string() + "' 2>&1",
            status);
        ASSERT_EQ(status, 0) << out;
    }
    // The HATCH entities of the plan DXF's layer: the area of each
    // one's boundary, and whether it holds the hole's centre and a point
    // between the hole and the outline.
    const char* readHatches = R"(import sys, ezdxf
from ezdxf.math import is_point_in_polygon_2d, Vec2
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query('HATCH'):
    if e.dxf.layer.lower() != sys.argv[2]:
        continue
    for path in e.paths:
        pts = [Vec2(v[0], v[1]) for v in path.vertices] if hasattr(path, 'vertices') else []
        area = sum(a.x * b.y - b.x * a.y for a, b in zip(pts, pts[1:] + pts[:1])) / 2
        print('PATH %r %d %d' % (abs(area), is_point_in_polygon_2d(Vec2(478550, 4206050), pts),
                                 is_point_in_polygon_2d(Vec2(478510, 4206050), pts)))
for e in doc.modelspace().query('LWPOLYLINE'):
    if e.dxf.layer.lower() != sys.argv[2]:
        continue
    pts = [Vec2(p[0], p[1]) for p in e.get_points('xy')]
    area = sum(a.x * b.y - b.x * a.y for a, b in zip(pts, pts[1:] + pts[:1])) / 2
    print('LINE %d %d %r' % (len(pts), e.closed, abs(area)))
)";
    for (const char* ext : {"json", "shp", "kml"}) {
        SCOPED_TRACE(ext);
        const std::string name = std::string("p_") + ext;
        Input = Folder.Path / (name + "." + ext);
        Form->findChild<QAction*>("mi_ImportSHP")->trigger();
        TDrawingLayer* layer = Drawing().LayerByName(name);
        ASSERT_NE(layer, nullptr) << ::testing::PrintToString(Boxes);
        ASSERT_EQ(layer->Count(), 3) << "one fill, the outline and the hole";
        EXPECT_FALSE(layer->Item(0)->Border) << "the fill draws no bridge";
        EXPECT_TRUE(static_cast<const TDrawingLine&>(*layer->Item(0)).Closed);
        Form->findChild<QAction*>("mi_DxfOut")->trigger();
        const std::string read = RunPython(readHatches, (Folder.Path / "out.dxf").string() + "' '" + name);
        std::istringstream lines(read);
        std::vector<std::string> paths, outlines;
        for (std::string line; std::getline(lines, line);)
            (line.rfind("PATH", 0) == 0 ? paths : outlines).push_back(line);
        ASSERT_EQ(paths.size(), 1u) << read;
        // Four corners each, closed: 100 x 100 and 40 x 40.
        ASSERT_EQ(outlines.size(), 2u) << read;
        std::vector<double> outlineAreas;
        for (const std::string& o : outlines) {
            std::istringstream l(o);
            std::string tag;
            int corners = 0, closed = 0;
            double a = 0;
            l >> tag >> corners >> closed >> a;
            EXPECT_EQ(corners, 4) << o;
            EXPECT_EQ(closed, 1) << o;
            outlineAreas.push_back(a);
        }
        std::sort(outlineAreas.begin(), outlineAreas.end());
        EXPECT_NEAR(outlineAreas[0], 1600, 0.5);
        EXPECT_NEAR(outlineAreas[1], 10000, 0.5);
        std::istringstream w(paths[0]);
        std::string kind;
        double area = 0;
        int hole = 0, ring = 0;
        w >> kind >> area >> hole >> ring;
        // 100 x 100 less 40 x 40 (the KML's round trip through WGS 84 moves
        // its corners by under half a millimetre).
        EXPECT_NEAR(area, 8400, 0.5);
        EXPECT_EQ(hole, -1) << "the hole's centre lies outside the fill";
        EXPECT_EQ(ring, 1) << "the ring between lies inside it";
    }
    ProjectCrs = savedCrs;
}

// Every DXF export writes the hatch patterns it uses as .pat files into
// AutoCAD/Hatches of the export folder, a folder of the user's documents: a
// file of the same name there (the surveyor's own pattern, or one edited for
// the CAD program) was written over without a word. One that holds another
// text is replaced only after a question naming it; No keeps it and the DXF
// is written all the same; a file that already holds the program's text
// asks nothing.
TEST_F(DrawingDxfExchange, ADxfExportAsksBeforeAPatternFileOfTheUsersInTheHatchesFolderIsReplaced)
{
    // A pattern of the project's, lines at 45 degrees 2 units apart.
    auto lines = std::make_unique<polyra::vcTPolygonPattern>();
    lines->Name = "DIAG45";
    lines->AddLine(M_PI / 4, 0, 0, 0, 2);
    TPolygonPattern pattern(ppGeometric, "Survey", "DIAG45", std::move(lines));
    const TPath savedExport = ExportFolder;
    ExportFolder = Folder.Path / "export";
    TDrawingLine* line = Drawing().CurrentLayer()->NewLine();
    for (const auto& [x, y] : {std::pair{478500.0, 4206000.0}, {478600.0, 4206000.0}, {478600.0, 4206100.0}})
        line->AddPoint(-1, x, y, 0, false);
    line->SetClosed(true);
    line->SetPattern(&pattern);
    const fs::path file = ExportFolder / "AutoCAD" / "Hatches" / PatFileNameOf(pattern.Name);
    fs::create_directories(file.parent_path());
    const std::string own = "; the surveyor's own\r\n*" + pattern.Name + "\r\n0, 0, 0, 0, 1\r\n";
    std::ofstream(file, std::ios::binary) << own;
    const fs::path dxf = Folder.Path / "out.dxf";
    std::vector<std::string> questions;
    int answer = mrNo;
    const TMessageBoxHandler fixtures = SetMessageBoxHandler([&](const TMessageRequest& r) {
        if (r.Kind != TMsgKind::Confirmation)
            return static_cast<int>(mrOk);
        questions.push_back(r.Text);
        return answer;
    });
    const std::string asked = "Το αρχείο " + file.string() + " υπάρχει ήδη. Να αντικατασταθεί;";
    struct TRow {
        int Answer;
        std::vector<std::string> Questions;
        bool Kept;
    };
    // No keeps the user's file; Yes writes the program's over it; the
    // program's own text again asks nothing.
    const TRow rows[] = {{mrNo, {asked}, true}, {mrYes, {asked}, false}, {mrNo, {}, false}};
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Answer == mrYes ? "Yes" : row.Questions.empty() ? "the program's text" : "No");
        answer = row.Answer;
        questions.clear();
        fs::remove(dxf);
        Form->findChild<QAction*>("mi_DxfOut")->trigger();
        EXPECT_TRUE(fs::exists(dxf)) << ::testing::PrintToString(Boxes);
        EXPECT_EQ(questions, row.Questions);
        const std::string held = vialtro::testing::ReadFile(file);
        if (row.Kept) {
            EXPECT_EQ(held, own);
            continue;
        }
        EXPECT_NE(held.find("; Kestomar Vialtro - "), std::string::npos) << held;
        EXPECT_NE(held.find("*" + pattern.Name), std::string::npos) << held;
        EXPECT_EQ(held.find("the surveyor's own"), std::string::npos) << held;
    }
    SetMessageBoxHandler(fixtures);
    ExportFolder = savedExport;
    line->SetPattern(&NonePolygonPattern());
}

namespace {

// A GeoJSON file without "crs" is read in WGS 84 longitudes and latitudes;
// one written in the project's own metres has coordinates no transformation
// takes, and every point of it came in as NaN: a layer of items of no place
// that Save wrote into the project, and not a word. Such features are left
// out and counted, the valid ones come in, and a file of nothing valid
// makes no layer and no step.
TEST_F(DrawingDxfExchange, AGisFeatureWhosePointsDoNotConvertIsLeftOutAndCountedNotMadeOfNaN)
{
    ASSERT_TRUE(platform::LoadGdal());
    platform::Gdal().GDALAllRegister();
    const std::string savedCrs = ProjectCrs;
    ProjectCrs = "EPSG:2100";
    const auto feature = [](const std::string& Geometry) {
        return R"({"type":"Feature","properties":{},"geometry":)" + Geometry + "}";
    };
    const std::string square = feature(R"({"type":"Polygon","coordinates":[[[478300,4206000],[478500,4206000],)"
                                       R"([478500,4206200],[478300,4206200],[478300,4206000]]]})");
    const std::string line = feature(R"({"type":"LineString","coordinates":[[478300,4206000],[478500,4206200]]})");
    const std::string point = feature(R"({"type":"Point","coordinates":[478300,4206000]})");
    // Athens, which the project's system takes.
    const std::string athens = feature(R"({"type":"Point","coordinates":[23.7275,37.9838]})");
    struct TRow {
        const char* Name;
        std::vector<std::string> Features;
        int Made;
        const char* Told;
    };
    const TRow rows[] = {
        {"mixed", {square, line, athens, point}, 1, ": 3 ("},
        {"none", {square, line, point}, 0, ": 3 ("},
        {"valid", {athens}, 1, nullptr},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        Boxes.clear();
        Input = Folder.Path / (std::string(row.Name) + ".json");
        std::string features;
        for (const std::string& f : row.Features)
            features += (features.empty() ? "" : ",") + f;
        std::ofstream(Input) << R"({"type":"FeatureCollection","features":[)" << features << "]}";
        const int steps = Form->GetUndo()->BlockCount();
        Form->findChild<QAction*>("mi_ImportSHP")->trigger();
        TDrawingLayer* layer = Drawing().LayerByName(row.Name);
        if (row.Made == 0) {
            EXPECT_EQ(layer, nullptr) << "no layer of nothing";
            EXPECT_EQ(Form->GetUndo()->BlockCount(), steps) << "no step";
        } else {
            ASSERT_NE(layer, nullptr);
            ASSERT_EQ(layer->Count(), row.Made);
            const auto* p = dynamic_cast<const TDrawingPoint*>(layer->Item(0));
            ASSERT_NE(p, nullptr);
            // Athens in the Greek grid: about E 476,000, N 4,203,000.
            EXPECT_NEAR(p->X, 476000, 2000);
            EXPECT_NEAR(p->Y, 4203000, 2000);
            EXPECT_EQ(Form->GetUndo()->BlockCount(), steps + 1);
        }
        if (!row.Told) {
            for (const std::string& b : Boxes)
                EXPECT_EQ(b.find("GeoJSON"), std::string::npos) << b;
            continue;
        }
        ASSERT_EQ(Boxes.size(), 1u) << ::testing::PrintToString(Boxes);
        EXPECT_NE(Boxes[0].find(row.Name), std::string::npos) << Boxes[0];
        EXPECT_NE(Boxes[0].find(row.Told), std::string::npos) << Boxes[0];
        EXPECT_NE(Boxes[0].find("GeoJSON"), std::string::npos) << Boxes[0];
    }
    ProjectCrs = savedCrs;
}

}  // namespace

// A road's plan print into DXF: with block tables each vertex table is one
// anonymous block named after its road, family, columns and vertex, with
// one INSERT at the table; without them the tables are drawn into model
// space; the file passes ezdxf's audit either way and has no fills. Every
// printed line, read back by ezdxf, lies on the road's geometry: the axis's
// arcs as bulges, its transitions and the other lines as close polylines.
#include "dxf_test_support.h"
#include "ezdxf_audit.h"
#include "document/project.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "graphics/drivers/dxf_output.h"
#include "geometry/space_helpers.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "road/tests/blank_plan_view.h"
#include "road/tests/plan_test_project.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

struct TDxfRoad {
    // The program-wide print defaults, put back afterwards.
    TRoadPrintOptions SavedDefaults = GeneralPrintOptions();
    test_plan::TPlanProject P;
    std::unique_ptr<polyra::vcTOffScreen> Off = std::make_unique<polyra::vcTOffScreen>(64, 64);
    test_junction::TBlankPlanView* View = nullptr;
    TRoad* Road = nullptr;
    explicit TDxfRoad(bool Transitions = true)
    {
        polyra::vcSetContext(Off.get());
        polyra::vcSetWindow(0, 64, 0, 64);
        auto view = std::make_unique<test_junction::TBlankPlanView>(P.Project.get());
        View = view.get();
        P.Project->ListOfGrx.push_back(std::move(view));
        P.Project->GrxInProject = View;
        InitHorizontalLineDefaults();
        Road = P.Plan().NewRoad(true);
        Road->CopyFromGeneralPrintOptions();
        for (auto [x, y] : {std::pair{0.0, 0.0}, {400.0, 0.0}, {700.0, 300.0}, {1000.0, 200.0}}) {
            TRoadPI* pi = Road->NewPI();
            pi->X = x, pi->Y = y;
            pi->Pinakaki = {x, y + 80, 15};
        }
        if (!Transitions)
            Road->Options.Classic_A = Road->Options.Classic_L = 0;
        for (int i : {1, 2}) {
            Road->iPI(i)->KorType = KorClassic;
            Road->iPI(i)->DefaultElements();
        }
        Road->Calculate(true);
    }
    ~TDxfRoad()
    {
        polyra::vcSetContext(nullptr);
        GeneralPrintOptions() = SavedDefaults;
    }
    std::filesystem::path Write(const std::string& name)
    {
        const auto dir = dxftest::ScratchDir("road_print");
        const auto file = dir / (name + ".dxf");
        TDxfOutput out{P.Project.get(), "0", file, TAcadVersion::AutoCadv2000,
                       dxftest::TemplateOf(TAcadVersion::AutoCadv2000)};
        EXPECT_TRUE(out.DXF && out.DXF->Ready);
        out.BeginOut("");
        out.SetWorld(0, 0, 0, 0, 0, 1000, 1000, TPageMargins{});
        View->Prn = &out;
        Road->Print();
        // Its lines as the plan print gives them, each printing when its
        // row is ticked.
        for (int32_t k = 0; k < Road->ParLinesCount(); ++k)
            Road->ParLine(k)->Print();
        View->Prn = nullptr;
        out.EndOut();
        return file;
    }
};

TEST(RoadPrintDxf, BlockTablesGiveOneAnonymousBlockAndInsertPerVertexAndPassTheAudit)
{
    TDxfRoad t;
    ASSERT_TRUE(t.Road->Calculated);
    t.Road->PrintOptions.BlockTables = true;
    const auto file = t.Write("blocks");
    const std::string text = dxftest::ReadBytes(file);
    for (int i = 0; i < 4; ++i) {
        const std::string name = "*U" + t.Road->PinakakiBlockName(0, t.Road->PinakakiIsDouble(i),
                                                                 t.Road->PinakakiIsFirstOrLast(i)) +
                                 "K" + std::to_string(i);
        EXPECT_NE(text.find("\r\n" + name + "\r\n"), std::string::npos) << name;
    }
    EXPECT_EQ(text.find("\r\nHATCH\r\n"), std::string::npos) << "DXF gets no fills";
    const auto audit = dxftest::AuditWithEzdxf(file);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    int inserts = 0;
    for (const auto& [key, n] : audit.Counts)
        if (key.second == "INSERT")
            inserts += n;
    EXPECT_EQ(inserts, 4) << audit.Output;
}

TEST(RoadPrintDxf, WithoutBlockTablesTheTablesAreDrawnIntoModelSpace)
{
    TDxfRoad t;
    t.Road->PrintOptions.BlockTables = false;
    const auto file = t.Write("drawn");
    const std::string text = dxftest::ReadBytes(file);
    EXPECT_EQ(text.find("PIT_R"), std::string::npos);
    const auto audit = dxftest::AuditWithEzdxf(file);
    ASSERT_TRUE(audit.Ran) << audit.Output;
    EXPECT_TRUE(audit.Clean) << audit.Output;
    const std::string tables = t.Road->LayerWithSuffixDxf(t.Road->PrintOptions.LetterOptions[3].Layer);
    int texts = 0;
    for (const auto& [key, n] : audit.Counts)
        if (key.first == tables && (key.second == "MTEXT" || key.second == "TEXT"))
            texts += n;
    EXPECT_GT(texts, 4 * 3) << audit.Output;
}

// The LWPOLYLINEs of a DXF's model space as ezdxf reads them: per layer
// the polylines with their arcs sampled to a micrometre, and the count of
// arc vertices.
struct TReadBack {
    bool Ran = false;
    std::string Output;
    std::map<std::string, std::vector<std::vector<TRealPoint>>> Lines;
    std::map<std::string, int> ArcVertices;
};

TReadBack ReadPolylinesWithEzdxf(const std::filesystem::path& File)
{
    TReadBack r;
    const std::string python = vialtro::testing::PythonWith("ezdxf");
    if (python.empty()) {
        r.Output = "python3 with ezdxf is missing";
        return r;
    }
    int status = 0;
    // An arc is sampled on its circle (ezdxf's own paths approximate arcs
    // by Bezier curves, a millimetre off on a long arc).
    r.Output = vialtro::testing::Shell(python + " -c 'import sys, math, ezdxf\n"
                                                "from ezdxf.math import bulge_to_arc\n"
                                                "doc = ezdxf.readfile(sys.argv[1])\n"
                                                "for e in doc.modelspace().query(\"LWPOLYLINE\"):\n"
                                                "    v = list(e.get_points(\"xyb\"))\n"
                                                "    print(\"P\", sum(1 for p in v if p[2] != 0), e.dxf.layer)\n"
                                                "    for i, p in enumerate(v):\n"
                                                "        print(\"%.6f %.6f\" % (p[0], p[1]))\n"
                                                "        if p[2] == 0 or i + 1 == len(v):\n"
                                                "            continue\n"
                                                "        c, a, b, r = bulge_to_arc(p[:2], v[i + 1][:2], p[2])\n"
                                                "        if b < a:\n"
                                                "            b += 2 * math.pi\n"
                                                "        n = int((b - a) / math.sqrt(8e-6 / r)) + 1\n"
                                                "        t = [a + (b - a) * k / n for k in range(1, n)]\n"
                                                "        if p[2] < 0:\n"
                                                "            t.reverse()\n"
                                                "        for u in t:\n"
                                                "            print(\"%.6f %.6f\" % (c.x + r * math.cos(u), c.y + r * math.sin(u)))\n' '" +
                                           File.string() + "'",
                                       status);
    r.Ran = status == 0;
    std::istringstream in(r.Output);
    std::string line;
    std::vector<TRealPoint>* cur = nullptr;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        if (line.rfind("P ", 0) == 0) {
            std::string tag, layer;
            int arcs = 0;
            l >> tag >> arcs;
            std::getline(l, layer);
            layer.erase(0, layer.find_first_not_of(' '));
            r.ArcVertices[layer] += arcs;
            cur = &r.Lines[layer].emplace_back();
        } else if (cur) {
            TRealPoint p;
            if (l >> p.xi >> p.yi)
                cur->push_back(p);
        }
    }
    return r;
}

double DistanceToPolylines(const std::vector<std::vector<TRealPoint>>& Lines, double X, double Y)
{
    double best = 1e300;
    for (const auto& pl : Lines)
        for (size_t i = 1; i < pl.size(); ++i)
            best = std::min(best, DistanceToSegment(X, Y, pl[i - 1].xi, pl[i - 1].yi, pl[i].xi, pl[i].yi));
    return best;
}

TEST(RoadPrintDxf, EveryPrintedLineReadBackByEzdxfLiesWithinAMillimetreOfTheRoad)
{
    TDxfRoad t;
    ASSERT_TRUE(t.Road->Calculated);
    const auto file = t.Write("lines");
    const TReadBack back = ReadPolylinesWithEzdxf(file);
    ASSERT_TRUE(back.Ran) << back.Output;
    const double s0 = t.Road->PIList.front()->KKiloPos, s1 = t.Road->PIList.back()->KKiloPos;
    int checked = 0;
    for (const auto& line : t.Road->ParLinesList) {
        const int row = line->ParIdToPrnIdx(false);
        if (row < 0 || !t.Road->PrintOptions.LineOptions[static_cast<size_t>(row)].Print || line->Count() < 2)
            continue;
        const std::string layer =
            t.Road->LayerWithSuffixDxf(t.Road->PrintOptions.LineOptions[static_cast<size_t>(row)].Layer);
        const auto found = back.Lines.find(layer);
        if (found == back.Lines.end()) {
            EXPECT_EQ(line->ID != 0 ? line->GetWidthAtXth((s0 + s1) / 2) : 1, 0) << "line " << line->ID << " on " << layer;
            continue;
        }
        // The line's true place at every half metre lies on what ezdxf reads.
        double worst = 0, worstAt = 0;
        for (double s = s0; s <= s1; s += 0.5) {
            const double w = line->GetWidthAtXth(s);
            // A line other than the axis is not drawn where it lies on it.
            if (w == Undefined || (line->ID != 0 && w == 0))
                continue;
            double x = 0, y = 0;
            int k = 0, m = 0;
            t.Road->PointPerpToAxis(s, w, x, y, k, m, 0);
            const double d = DistanceToPolylines(found->second, x, y);
            if (d > worst)
                worst = d, worstAt = s;
        }
        EXPECT_LT(worst, 0.001) << "line " << line->ID << " at station " << worstAt;
        ++checked;
    }
    EXPECT_GE(checked, 3) << "the axis and the edges are printed";
    // The axis: its two arcs are one bulge vertex each, and every point
    // ezdxf reads lies on the axis, which it spans end to end.
    const std::string axis = t.Road->LayerWithSuffixDxf(t.Road->PrintOptions.LineOptions[1].Layer);
    EXPECT_EQ(back.ArcVertices.at(axis), 2);
    double length = 0, worst = 0;
    for (const auto& pl : back.Lines.at(axis))
        for (size_t i = 0; i < pl.size(); ++i) {
            double off = 0;
            t.Road->KmPosOfPoint(pl[i].xi, pl[i].yi, off, 0);
            worst = std::max(worst, std::abs(off));
            if (i > 0)
                length += PointDistanceXY(pl[i - 1].xi, pl[i - 1].yi, pl[i].xi, pl[i].yi);
        }
    EXPECT_LT(worst, 0.001);
    EXPECT_NEAR(length, s1 - s0, 0.001);
}

// Every polyline vertex of the file as ezdxf reads it starts a segment of a
// length, and every bulge is finite and of an arc no longer than a half
// circle. A curve without transitions began with a segment of no length
// whose bulge was 1.633e16, the tangent of a right angle: a reader that
// draws bulges drew a whole circle there or divided by nothing.
TEST(RoadPrintDxf, NoPolylineSegmentHasNoLengthOrABulgeOfAWholeCircle)
{
    for (const bool transitions : {true, false}) {
        SCOPED_TRACE(transitions ? "clothoids" : "circular curves alone");
        TDxfRoad t(transitions);
        ASSERT_TRUE(t.Road->Calculated);
        const dxftest::TEzdxfSegments read =
            dxftest::PolylineSegmentsWithEzdxf(t.Write(transitions ? "segments" : "segments_arcs"));
        ASSERT_TRUE(read.Ran) << read.Output;
        EXPECT_GT(read.Lines, 3) << read.Output;
        EXPECT_EQ(read.Short, 0) << "segments of no length";
        EXPECT_EQ(read.Wild, 0) << "bulges not finite or of 1e6 and more";
        EXPECT_EQ(read.Arcs, 2) << "the axis's two arcs, one bulge each";
    }
}

}  // namespace

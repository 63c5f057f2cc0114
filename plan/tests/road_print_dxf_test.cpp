// A road's plan print into DXF: with block tables each vertex table is one
// anonymous block named after its road, family, columns and vertex, with
// one INSERT at the table; without them the tables are drawn into model
// space; the file passes ezdxf's audit either way and has no fills.
#include "dxf_test_support.h"
#include "ezdxf_audit.h"
#include "document/project.h"
#include "engine/off_screen.h"
#include "engine/state_stack.h"
#include "engine/viewport.h"
#include "graphics/drivers/dxf_output.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_print_options.h"
#include "road/tests/blank_plan_view.h"
#include "road/tests/plan_test_project.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vialtro;

namespace {

struct TDxfRoad {
    // The program-wide print defaults, put back afterwards.
    TRoadPrintOptions SavedDefaults = GeneralPrintOptions();
    test_plan::TPlanProject P;
    std::unique_ptr<polyra::vcTOffScreen> Off = std::make_unique<polyra::vcTOffScreen>(64, 64);
    test_junction::TBlankPlanView* View = nullptr;
    TRoad* Road = nullptr;
    TDxfRoad()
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

}  // namespace

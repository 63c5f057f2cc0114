// Sections made from a drawing of sections: lines joined end to end in
// every orientation, drawn points mapped through the reference point and
// scales, and the listed definitions made into sections with each line on
// its layer's work, a taken chainage skipped and a faulty list making
// nothing.
#include "sections/dxf_section_maker.h"

#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/dxf_sections.h"
#include "sections/sec_set.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

using TPts = std::vector<std::pair<double, double>>;

std::unique_ptr<TDxfLine> Line(const TPts& pts, const std::string& layer = "L")
{
    auto l = std::make_unique<TDxfLine>();
    l->LayerName = layer;
    for (const auto& [x, y] : pts)
        l->AddPoint(x, y);
    return l;
}

TPts Points(const TDxfLine& l)
{
    TPts out;
    for (const auto& p : l.Points)
        out.emplace_back(p->x, p->y);
    return out;
}

TPts Points(const TCurve& c)
{
    TPts out;
    for (int32_t i = 0; i < c.Count(); ++i)
        out.emplace_back(c.GetX(i), c.GetY(i));
    return out;
}

TEST(DxfSectionMaker, LinesMeetingEndToEndJoinInEveryOrientationWithoutRepeatingTheCommonPoint)
{
    struct TCase {
        const char* Name;
        TPts A, B, Joined;
    };
    const std::vector<TCase> cases = {
        {"start on start", {{1, 0}, {0, 0}}, {{1, 0}, {2, 0}}, {{2, 0}, {1, 0}, {0, 0}}},
        {"start on end", {{1, 0}, {0, 0}}, {{2, 0}, {1, 0}}, {{2, 0}, {1, 0}, {0, 0}}},
        {"end on start", {{0, 0}, {1, 0}}, {{1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
        {"end on end", {{0, 0}, {1, 0}}, {{2, 0}, {1.000009, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<std::unique_ptr<TDxfLine>> lines;
        lines.push_back(Line(c.A, "first"));
        lines.push_back(Line(c.B, "second"));
        JoinCommonEndLines(lines);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Points(*lines[0]), c.Joined);
        EXPECT_EQ(lines[0]->LayerName, "first");
    }
    // Three lines, the third joining the union of the first two.
    std::vector<std::unique_ptr<TDxfLine>> lines;
    lines.push_back(Line({{1, 1}, {2, 2}}));
    lines.push_back(Line({{3, 3}, {2, 2}}));
    lines.push_back(Line({{3, 3}, {4, 0}}));
    JoinCommonEndLines(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(Points(*lines[0]), (TPts{{1, 1}, {2, 2}, {3, 3}, {4, 0}}));
    // Ends 0.00002 apart stay two lines.
    lines.clear();
    lines.push_back(Line({{0, 0}, {1, 0}}));
    lines.push_back(Line({{1.00002, 0}, {2, 0}}));
    JoinCommonEndLines(lines);
    EXPECT_EQ(lines.size(), 2u);
}

std::unique_ptr<TDiatFromDxf> Definition(const std::string& name, double km)
{
    auto d = std::make_unique<TDiatFromDxf>();
    d->TargetName = name;
    d->TargetKmPos = km;
    d->LayerP1X = 100;
    d->LayerP1Y = 50;
    d->DesiredP1X = 0;
    d->DesiredP1Y = 200;
    d->KlimakaX = 2;
    d->KlimakaY = 2;
    d->LineList.push_back(Line({{90, 51}, {100, 52}, {110, 55}}, "EG"));
    d->LineList.push_back(Line({{95, 50}, {100, 50.5}}, "TOP"));
    d->LineList.push_back(Line({{105, 50}, {100, 50.5}}, "TOP"));
    d->LineList.push_back(Line({{0, 0}, {1, 1}}, "unmapped"));
    return d;
}

TEST(DxfSectionMaker, DrawnPointsMapThroughTheReferencePointAndScales)
{
    const auto d = Definition("A", 0);
    TSec set;
    TDiatomh section(&set);
    TCurve* c = section.NewCurveByEKS(16, 0, 0);
    ASSERT_TRUE(DxfLineToCurve(*d, *d->LineList[0], *c));
    EXPECT_EQ(Points(*c), (TPts{{-5, 200.5}, {0, 201}, {5, 202.5}}));
    d->KlimakaY = 0;
    TCurve* none = section.NewCurveByEKS(16, 0, 0);
    EXPECT_FALSE(DxfLineToCurve(*d, *d->LineList[0], *none));
    EXPECT_EQ(none->Count(), 0);
}

TEST(DxfSectionMaker, DefinitionsBecomeSectionsWithEachLineOnItsLayersWorkAndATakenChainageIsSkipped)
{
    TSec set;
    TDiatomh* taken = nullptr;
    ASSERT_TRUE(set.NewDiatByKmPos("old", 40, DiaMode::dmIndexed, taken));
    TDxfLayerList layers;
    auto ground = std::make_unique<TDxfLayerItem>();
    ground->LayerName = "EG";
    ground->TaskId = 1;
    layers.Add(std::move(ground));
    auto top = std::make_unique<TDxfLayerItem>();
    top->LayerName = "TOP";
    top->TaskId = 3;
    top->JoinEndPoints = true;
    layers.Add(std::move(top));
    std::vector<std::unique_ptr<TDiatFromDxf>> defs;
    defs.push_back(Definition("A", 20));
    defs.push_back(Definition("B", 40.0003));
    defs.push_back(Definition("C", 60));
    defs.back()->AddAsDrawing = true;

    const TDxfSectionsOutcome out = MakeSectionsFromDxf(set, defs, layers);
    EXPECT_TRUE(out.Error.empty());
    EXPECT_EQ(out.Made, 2);
    ASSERT_EQ(out.Notes.size(), 1u);
    EXPECT_NE(out.Notes[0].find("40"), std::string::npos);
    TDiatomh* a = set.GetCSectionByIndex(set.SecIndex.KmPosExist(20, 0.0005));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Points(*a->Fys()), (TPts{{-5, 200.5}, {0, 201}, {5, 202.5}}));
    // The two topsoil pieces meet at (100, 50.5): one topsoil line.
    ASSERT_NE(a->Fyt(), nullptr);
    EXPECT_EQ(Points(*a->Fyt()), (TPts{{-2.5, 200}, {0, 200.25}, {2.5, 200}}));
    // The drawing section gets one work-16 curve per line, mapped or not.
    TDiatomh* c = set.GetCSectionByIndex(set.SecIndex.KmPosExist(60, 0.0005));
    ASSERT_NE(c, nullptr);
    int drawings = 0;
    for (const TCurve* curve : c->Curves)
        drawings += curve->eCode() == 16;
    EXPECT_EQ(drawings, 4);
    // The drawing's sections are the user's, not the plan's; the one that
    // was there keeps its record.
    for (const TIndexItem* e : set.SecIndex)
        EXPECT_EQ(e->Diatomh->HandEdited, e->Diatomh.get() == a || e->Diatomh.get() == c) << e->Name;
}

// A definition whose selected lines all lie on unmapped layers was saved
// as an empty section and counted as made: it is skipped with its note,
// not counted, and the set keeps no section at its chainage; a drawing
// without lines likewise.
TEST(DxfSectionMaker, ADefinitionWithNoLineOnAMappedLayerIsSkippedAndNotCounted)
{
    TSec set;
    TDxfLayerList layers;
    auto ground = std::make_unique<TDxfLayerItem>();
    ground->LayerName = "EG";
    ground->TaskId = 1;
    layers.Add(std::move(ground));
    std::vector<std::unique_ptr<TDiatFromDxf>> defs;
    defs.push_back(Definition("A", 20));
    defs.push_back(Definition("Unmapped", 30));
    defs.back()->LineList.erase(defs.back()->LineList.begin());  // its EG line
    defs.push_back(Definition("Drawing", 50));
    defs.back()->AddAsDrawing = true;
    defs.back()->LineList.clear();
    const TDxfSectionsOutcome out = MakeSectionsFromDxf(set, defs, layers);
    EXPECT_TRUE(out.Error.empty());
    EXPECT_EQ(out.Made, 1);
    EXPECT_TRUE(out.Notes.empty());
    ASSERT_EQ(out.Empty.size(), 2u);
    EXPECT_NE(out.Empty[0].find("Unmapped"), std::string::npos) << out.Empty[0];
    EXPECT_NE(out.Empty[1].find("Drawing"), std::string::npos) << out.Empty[1];
    EXPECT_GE(set.SecIndex.KmPosExist(20, 0.0005), 0);
    EXPECT_LT(set.SecIndex.KmPosExist(30, 0.0005), 0);
    EXPECT_LT(set.SecIndex.KmPosExist(50, 0.0005), 0);
}

TEST(DxfSectionMaker, ADefinitionWithoutANameOrAZeroScaleMakesNothingAtAll)
{
    for (int fault = 0; fault < 2; ++fault) {
        SCOPED_TRACE(fault ? "zero scale" : "no name");
        TSec set;
        const int32_t before = set.SecIndex.Count();
        std::vector<std::unique_ptr<TDiatFromDxf>> defs;
        defs.push_back(Definition("A", 20));
        defs.push_back(Definition(fault ? "B" : "  ", 30));
        if (fault)
            defs.back()->KlimakaX = 0;
        const TDxfSectionsOutcome out = MakeSectionsFromDxf(set, defs, TDxfLayerList{});
        EXPECT_FALSE(out.Error.empty());
        EXPECT_EQ(out.Made, 0);
        EXPECT_EQ(set.SecIndex.Count(), before);
    }
}

}  // namespace

// The topsoil line of a section on ground that rises from 0 at -20 to 2 at
// 20 through a knee at 0 (height 1), stripped 0.3 deep.
#include "sections/pipeline/topsoil.h"

#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "graphics/grx2d.h"
#include "sections/pipeline/closing.h"
#include "sections/pipeline/tests/section_test_support.h"
#include "sections/tests/curve_fixture.h"
#include "sections/works_catalogue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

inline constexpr double D = 0.3;

struct TTopsoilSection : TCurveTestSection {
    TErgasies works;
    TDiagrammata diagrams;
    TTopsoilSection()
    {
        works.Defaults();
        set.Catalogue = &works;
        SetPoints(section.Fys(), {{-20, 0}, {0, 1}, {20, 2}});
        RefillGroundOutline(section);
        section.FytDepth = D;
        section.Set_KmAA(1250);
    }
    void Diagram(int32_t code, double value)
    {
        TDiagramma& d = diagrams.ReNewDiagramma(code, "d");
        d.NewPoint(0, value);
        d.NewPoint(5000, value);
    }
    // A topsoil line with its flags.
    TCurve* Topsoil(const TXY& pts, const std::vector<int32_t>& flags)
    {
        TCurve* c = section.NewCurveByEKS(3, klSingle, sdCentre);
        SetPoints(c, pts);
        for (size_t i = 0; i < flags.size(); ++i)
            c->Point(static_cast<int32_t>(i)).FytFlag = flags[i];
        return c;
    }
    static std::vector<int32_t> Flags(const TCurve& c)
    {
        std::vector<int32_t> f;
        for (const TSecPoint* p : c.PList)
            f.push_back(p->FytFlag);
        return f;
    }
};

}  // namespace

TEST(AddFytika, FullStrippedCurveRunsAtDepthBetweenStepsFromTheGround)
{
    TTopsoilSection s;
    s.section.FytType = 3;
    ASSERT_TRUE(AddFytika(s.section, nullptr)) << ::testing::PrintToString(s.set.Texts());
    TCurve* c = s.section.Fyt();
    ASSERT_NE(c, nullptr);
    ExpectXYNear(*c, {{-20, 0}, {-20, -D}, {0, 1 - D}, {20, 2 - D}, {20, 2}}, 1e-9);
    EXPECT_EQ(TTopsoilSection::Flags(*c), (std::vector<int32_t>{1, 4, 2, 2, 4}));
    EXPECT_EQ(c->UsedState, 1);
}

TEST(AddFytika, NoDepthDeletesEveryTopsoilLineInTheComputedModes)
{
    for (int32_t mode : {1, 2, 3}) {
        TTopsoilSection s;
        s.section.FytType = mode;
        s.section.FytDepth = 0;
        s.Topsoil({{-5, 0.75}, {-5, 0.45}, {5, 0.95}, {5, 1.25}}, {1, 4, 2, 4});
        s.Topsoil({{-5, 0.75}, {-5, 0.45}, {5, 0.95}, {5, 1.25}}, {1, 4, 2, 4});
        EXPECT_TRUE(AddFytika(s.section, nullptr));
        EXPECT_EQ(s.section.CurveByFKSCount(3, 0, 0), 0) << mode;
    }
}

TEST(AddFytika, BySegmentsKeepsTheFirstLineAndDeletesFurtherOnes)
{
    TTopsoilSection s;
    s.section.FytType = 1;
    TCurve* kept = s.Topsoil({{-20, 0}, {-20, -D}, {-10, 0.5 - D}, {-10, 0.5}, {20, 2}}, {1, 4, 2, 4, 1});
    s.Topsoil({{-5, 0.75}, {-5, 0.45}, {5, 0.95}, {5, 1.25}}, {1, 4, 2, 4});
    ASSERT_TRUE(AddFytika(s.section, nullptr)) << ::testing::PrintToString(s.set.Texts());
    ASSERT_EQ(s.section.CurveByFKSCount(3, 0, 0), 1);
    EXPECT_EQ(s.section.Fyt(), kept);
    // The unstripped tail on the ground is trimmed away.
    ExpectXYNear(*kept, {{-20, 0}, {-20, -D}, {-10, 0.5 - D}, {-10, 0.5}}, 1e-9);
}

TEST(AddFytika, ZoneFromTheAxisStopsAtTheGroundsEnds)
{
    TTopsoilSection s;
    s.section.FytType = 2;
    s.section.FytEpixLeft = 50;
    s.section.FytEpixRight = 10;
    ASSERT_TRUE(AddFytika(s.section, nullptr));
    TCurve* c = s.section.Fyt();
    ASSERT_NE(c, nullptr);
    ExpectXYNear(*c, {{-20, 0}, {-20, -D}, {0, 1 - D}, {10, 1.5 - D}, {10, 1.5}}, 1e-9);
    EXPECT_EQ(TTopsoilSection::Flags(*c), (std::vector<int32_t>{1, 4, 2, 2, 4}));
}

// A zone on one side of the axis only still gets its line; an empty zone
// none.
TEST(AddFytika, ZoneOnOneSideOfTheAxisIsStrippedAndAnEmptyZoneIsNot)
{
    TTopsoilSection s;
    s.section.FytType = 2;
    s.section.FytEpixLeft = 5;
    s.section.FytEpixRight = 0;
    ASSERT_TRUE(AddFytika(s.section, nullptr));
    ASSERT_NE(s.section.Fyt(), nullptr);
    ExpectXYNear(*s.section.Fyt(), {{-5, 0.75}, {-5, 0.75 - D}, {0, 1 - D}, {0, 1}}, 1e-9);
    TTopsoilSection t;
    t.section.FytType = 2;
    t.section.FytEpixLeft = -3;
    t.section.FytEpixRight = 0;
    EXPECT_TRUE(AddFytika(t.section, nullptr));
    EXPECT_EQ(t.section.Fyt(), nullptr);
}

TEST(AddFytika, FreePointsOfTwoPointsAreDeleted)
{
    TTopsoilSection s;
    s.section.FytType = 4;
    s.Topsoil({{-5, 0.75}, {5, 1.25}}, {1, 1});
    EXPECT_TRUE(AddFytika(s.section, nullptr));
    EXPECT_EQ(s.section.Fyt(), nullptr);
}

TEST(AddFytika, MissingExistingRoadDiagramFailsWithTheChainage)
{
    TTopsoilSection s;
    s.section.FytType = 3;
    s.section.FytYfistamenosDel = true;
    s.Diagram(5, 4);
    EXPECT_FALSE(AddFytika(s.section, &s.diagrams));
    ASSERT_EQ(s.set.Texts().size(), 1u);
    EXPECT_EQ(MessageText(s.set, 0), "Η Εξαίρεση Φυτικών απέτυχε. Ελέγξτε τα διαγράμματα υφιστάμενου δρόμου στη Χ.Θ. "
                              "1+250.00 για έλλειψη τιμών.");
    // Echo off does not hide it.
    s.set.Errors.ClearMsgs(secAll);
    s.set.Errors.EchoOff();
    EXPECT_FALSE(AddFytika(s.section, &s.diagrams));
    EXPECT_EQ(s.set.Texts().size(), 1u);
    EXPECT_FALSE(s.set.Errors.Echo());
}

// A road without existing-road diagrams (an imported one, say) has no
// existing road: the exclusion the typical section asks for by default
// leaves the topsoil as it is, in the zone modes and with free points,
// without a message.
TEST(AddFytika, ExclusionUnderAnExistingRoadOfARoadWithoutItsDiagramsLeavesTheTopsoilAsItIs)
{
    for (int32_t type : {2, 3, 4})
        for (bool none : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(std::make_pair(type, none)));
            std::string dumps[2];
            for (bool exclude : {false, true}) {
                TTopsoilSection s;
                s.section.FytType = type;
                s.section.FytEpixLeft = s.section.FytEpixRight = 5;
                s.section.FytYfistamenosDel = exclude;
                if (type == 4)
                    s.Topsoil({{-5, 0.75}, {0, 0.7}, {5, 1.25}}, {1, 1, 1});
                // Some other diagram, or none at all; none of the existing road.
                s.Diagram(2, 3.5);
                EXPECT_TRUE(AddFytika(s.section, none ? nullptr : &s.diagrams));
                EXPECT_TRUE(s.set.Texts().empty()) << ::testing::PrintToString(s.set.Texts());
                if (const TCurve* c = s.section.Fyt())
                    for (int32_t i = 0; i < c->Count(); ++i)
                        dumps[exclude] += std::to_string(c->GetX(i)) + " " + std::to_string(c->GetY(i)) + "\n";
            }
            EXPECT_FALSE(dumps[0].empty());
            EXPECT_EQ(dumps[1], dumps[0]);
        }
}

TEST(AddFytika, ExistingRoadLiftsTheTopsoilAndLimitsTheWrongWayRoundGiveTheSameAfterAWarning)
{
    std::vector<std::pair<double, double>> results[2];
    for (int32_t k : {0, 1}) {
        TTopsoilSection s;
        s.section.FytType = 3;
        s.section.FytYfistamenosDel = true;
        // Left 4, right 6 from the axis; the wrong way: left -6, right -4.
        s.Diagram(-5, k == 0 ? 4 : -6);
        s.Diagram(5, k == 0 ? 6 : -4);
        ASSERT_TRUE(AddFytika(s.section, &s.diagrams)) << ::testing::PrintToString(s.set.Texts());
        EXPECT_EQ(s.set.Texts().size(), k == 0 ? 0u : 1u);
        if (k == 1) {
            EXPECT_NE(MessageText(s.set, 0).find("για δίπλωμα μεταξύ τους."), std::string::npos);
        }
        if (k == 0) {
            TCurve* c = s.section.Fyt();
            ASSERT_NE(c, nullptr);
            // Stripped up to -4, on the ground to 6, stripped after.
            bool lifted = false;
            for (const TSecPoint* p : c->PList)
                if (p->X() > -4 && p->X() < 6)
                    lifted = lifted || std::abs(p->Y() - (1 + p->X() / (p->X() < 0 ? 20 : 20))) < 1e-9;
            EXPECT_TRUE(lifted) << ::testing::PrintToString(XYs(*c));
        }
        results[k] = XYs(*s.section.Fyt());
    }
    EXPECT_EQ(results[0].size(), results[1].size());
}

TEST(SetFytikaUp, LimitsCloserThanTheToleranceOrUndefinedChangeNothing)
{
    TTopsoilSection s;
    TCurve* c = s.Topsoil({{-20, 0}, {-20, -D}, {0, 1 - D}, {20, 2 - D}, {20, 2}}, {1, 4, 2, 2, 4});
    const TXY before = XYs(*c);
    EXPECT_TRUE(SetFytikaUp(s.section, c, 3, 3 + 5e-6));
    EXPECT_TRUE(SetFytikaUp(s.section, c, -98765, 3));
    EXPECT_TRUE(SetFytikaUp(s.section, c, 30, 40));
    EXPECT_EQ(XYs(*c), before);
    EXPECT_FALSE(SetFytikaUp(s.section, nullptr, -5, 5));
}

TEST(SetFytikaUp, MiddleRunsAlongTheGroundBetweenSteps)
{
    TTopsoilSection s;
    TCurve* c = s.Topsoil({{-20, 0}, {-20, -D}, {0, 1 - D}, {20, 2 - D}, {20, 2}}, {1, 4, 2, 2, 4});
    ASSERT_TRUE(SetFytikaUp(s.section, c, 10, -10));
    ExpectXYNear(*c, {{-20, 0},
                      {-20, -D},
                      {-10, 0.5 - D},
                      {-10, 0.5},
                      {0, 1},
                      {10, 1.5},
                      {10, 1.5 - D},
                      {20, 2 - D},
                      {20, 2}},
                 1e-9);
    EXPECT_EQ(TTopsoilSection::Flags(*c), (std::vector<int32_t>{1, 4, 2, 4, 1, 1, 4, 2, 4}));
    EXPECT_EQ(c->Point(4).IsWhat, 3);
}

TEST(TrimFytikaEnds, RedundantEndPointsGo)
{
    TTopsoilSection s;
    // Three points on one vertical at each end.
    TCurve* c = s.Topsoil({{-5, 0}, {-5, 1}, {-5, 0.5}, {0, 0.7}, {5, 1}, {5, 2}, {5, 1.2}}, {1, 4, 4, 2, 2, 4, 4});
    TrimFytikaEnds(*c);
    ExpectXYNear(*c, {{-5, 0.5}, {0, 0.7}, {5, 1}});
    // Leading points not stripped up to the next and trailing ground points.
    TCurve* d = s.Topsoil({{-9, 0}, {-8, 0}, {-7, 0}, {-7, -1}, {0, -1}, {0, 0}, {3, 0}}, {1, 1, 1, 4, 2, 4, 1});
    TrimFytikaEnds(*d);
    ExpectXYNear(*d, {{-7, 0}, {-7, -1}, {0, -1}, {0, 0}});
}

TEST(FixFytikaApoPranh, ZoneBeyondTheSlopesKeepsTheTopsoilThereClosedToTheGround)
{
    TTopsoilSection s;
    s.section.FytType = 3;
    s.section.XomStateL = 1;
    s.section.XomStateR = 0;
    s.section.FytEpixLeft = 2;
    s.section.FytOrygRight = 3;
    ASSERT_TRUE(AddFytika(s.section, nullptr));
    // A design outline with works from -8 to 6.
    TCurve* tp = s.section.TexPer();
    SetPoints(tp, {{-20, 0}, {-8, 0.6}, {-4, 3}, {6, 3}, {12, 1.6}, {20, 2}});
    for (int32_t i : {0, 1, 4, 5})
        tp->Point(i).fCode = 2;
    for (int32_t i : {2, 3})
        tp->Point(i).fCode = 1;
    FixFytikaApoPranh(s.section);
    TCurve* c = s.section.Fyt();
    ASSERT_NE(c, nullptr);
    // From -8 - 2 to 6 + 3 (the last work point is at 6).
    EXPECT_NEAR(c->GetX(0), -10, 1e-9);
    EXPECT_NEAR(c->GetX(c->Count() - 1), 9, 1e-9);
    EXPECT_EQ(c->Point(0).FytFlag, 1);
    EXPECT_EQ(c->Point(1).FytFlag, 4);
    EXPECT_EQ(c->Point(c->Count() - 1).FytFlag, 4);
    EXPECT_NEAR(c->GetY(0), 0.5, 1e-9);
    EXPECT_NEAR(c->GetY(1), 0.5 - D, 1e-9);
}

// The toggles on a line stripped from -10 to 0 and on the ground beyond.
TEST(ToggleFyt, EachSituationChangesTheLineAsTabled)
{
    struct TCase {
        TXY pts;
        std::vector<int32_t> flags;
        int32_t index;
        TXY want;
        std::vector<int32_t> wantFlags;
    };
    const double g5 = 1.25;  // ground at 5
    const double g10 = 1.5;  // ground at 10
    const std::vector<TCase> cases = {
        // 65: P and C on the ground, no N: C stripped up to.
        {{{0, 1}, {5, g5}}, {1, 1}, 1, {{0, 1}, {0, 1 - D}, {5, g5 - D}, {5, g5}}, {1, 4, 2, 4}},
        // 73: P, C and N on the ground.
        {{{0, 1}, {5, g5}, {10, g10}},
         {1, 1, 1},
         1,
         {{0, 1}, {0, 1 - D}, {5, g5 - D}, {5, g5}, {10, g10}},
         {1, 4, 2, 4, 1}},
        // 66: P a step point, C on the ground: the stripping reaches C.
        {{{0, 1 - D}, {0, 1}, {5, g5}}, {2, 4, 1}, 2, {{0, 1 - D}, {5, g5 - D}, {5, g5}}, {1, 2, 4}},
        // 81: P on the ground, N a step point: stripping starts at P.
        {{{0, 1}, {5, g5}, {5, g5 - D}, {10, g10 - D}},
         {1, 1, 4, 2},
         1,
         {{0, 1}, {0, 1 - D}, {5, g5 - D}, {10, g10 - D}},
         {1, 4, 2, 2}},
        // 82: two stripped runs joined.
        {{{0, 1 - D}, {0, 1}, {5, g5}, {5, g5 - D}, {10, g10 - D}},
         {2, 4, 1, 4, 2},
         2,
         {{0, 1 - D}, {5, g5 - D}, {10, g10 - D}},
         {1, 2, 2}},
        // 146: two unstripped runs joined.
        {{{0, 1}, {0, 1 - D}, {5, g5 - D}, {5, g5}, {10, g10}},
         {1, 4, 2, 4, 1},
         2,
         {{0, 1}, {5, g5}, {10, g10}},
         {1, 1, 1}},
        // 148: stripping shrunk back from N.
        {{{-5, 0.75}, {-5, 0.75 - D}, {0, 1 - D}, {5, g5 - D}, {5, g5}, {10, g10}},
         {1, 4, 2, 2, 4, 1},
         3,
         {{-5, 0.75}, {-5, 0.75 - D}, {0, 1 - D}, {0, 1}, {5, g5}, {10, g10}},
         {1, 4, 2, 4, 1, 1}},
        // 162: stripping shrunk from P.
        {{{0, 1}, {0, 1 - D}, {5, g5 - D}, {10, g10 - D}},
         {1, 4, 2, 2},
         2,
         {{0, 1}, {5, g5}, {5, g5 - D}, {10, g10 - D}},
         {1, 1, 4, 2}},
        // 164: P-C unstripped inside a stripped run.
        {{{-10, 0.5}, {-10, 0.5 - D}, {-5, 0.75 - D}, {0, 1 - D}, {5, g5 - D}, {5, g5}},
         {1, 4, 2, 2, 2, 4},
         3,
         {{-10, 0.5}, {-10, 0.5 - D}, {-5, 0.75 - D}, {-5, 0.75}, {0, 1}, {0, 1 - D}, {5, g5 - D}, {5, g5}},
         {1, 4, 2, 4, 1, 4, 2, 4}},
    };
    for (size_t k = 0; k < cases.size(); ++k) {
        const TCase& c = cases[k];
        TTopsoilSection s;
        TCurve* t = s.Topsoil(c.pts, c.flags);
        ToggleFyt(s.section, c.index, nullptr);
        SCOPED_TRACE(k);
        ExpectXYNear(*t, c.want, 1e-9);
        EXPECT_EQ(TTopsoilSection::Flags(*t), c.wantFlags);
    }
}

namespace {

// A view that draws nothing: the current-item record is what the toggle
// updates.
class TBareView : public TGrx2d {
public:
    TBareView() : TGrx2d(nullptr) {}
    int32_t ViewType() const override { return 0; }
    bool Load(TKesFile&, const std::string&) override { return false; }
    void Save(TKesFile&, const std::string&) override {}
    void Draw() override {}
    void DrawDemonstration() override {}
    void FillGrxList(int) override {}
    void ReCalcLimits() override {}
    void SelectItemsInBox(double, double, double, double) override {}
    std::vector<TGrxItem*> FindItemListNear(double, double, double) override { return {}; }
    TGrxItem* FindItemNear(double, double, double, TFloatData&) override { return nullptr; }
    double SnapOnItem(double, double, double&, double&) override { return -98765; }
};

}  // namespace

TEST(ToggleFyt, ViewsCurrentItemFollowsTheNextPointOrTheToggledOne)
{
    TBareView grx;
    TTopsoilSection s;
    s.Topsoil({{0, 1}, {5, 1.25}, {10, 1.5}}, {1, 1, 1});
    ToggleFyt(s.section, 1, &grx);
    EXPECT_EQ(grx.CurrentData.Count, 5);
    EXPECT_EQ(grx.CurrentData.Item, 4);
    TTopsoilSection u;
    u.Topsoil({{0, 1}, {5, 1.25}}, {1, 1});
    ToggleFyt(u.section, 1, &grx);
    EXPECT_EQ(grx.CurrentData.Count, 4);
    EXPECT_EQ(grx.CurrentData.Item, 3);
}

TEST(ToggleFyt, StepPointFirstPointAndOutsideIndexChangeNothing)
{
    TTopsoilSection s;
    TCurve* t = s.Topsoil({{0, 1}, {0, 1 - D}, {5, 1.25 - D}}, {2, 4, 2});
    for (int32_t index : {1, 0, -1, 3}) {
        ToggleFyt(s.section, index, nullptr);
        EXPECT_EQ(TTopsoilSection::Flags(*t), (std::vector<int32_t>{2, 4, 2})) << index;
        EXPECT_EQ(t->Count(), 3);
    }
}

#include "analysis/culverts/texniko_calc.h"

#include "embanked_road.h"

#include "analysis/culverts/texniko_calculator.h"
#include "analysis/culverts/texniko_cut.h"
#include "analysis/culverts/orz_texniko_item.h"
#include "road/road_services.h"
#include "road/tests/blank_plan_view.h"
#include "terrain/terrain_set.h"
#include "document/project_models.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_set.h"
#include "core/message_box.h"
#include "core/translate.h"

#include "analysis/culverts/texniko_placing.h"
#include "analysis/culverts/texniko_record.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "diagrams/model/road_diagrams.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "road/par_line.h"
#include "road/par_point.h"
#include "core/real_point.h"
#include "road/road.h"
#include "road/sight/tests/sight_roads.h"
#include "terrain/tests/terrain_test_support.h"

#include "drawing_test_support.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/surface.h"
#include "graphics/generic_output.h"
#include "graphics/grx2d.h"
#include "road/road_pi.h"
#include "graphics/layer_view_vars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace vialtro {
namespace {

using culvert_test::TEmbankedRoad;

TEST(TexnikoCalc, TheEmbankmentSectionFollowsTheDeckAndTheLandTake)
{
    TEmbankedRoad a(60);
    TOrzTexnikoData d;
    d.fKmPos = 200;
    ASSERT_TRUE(PlaceOnRoad(d, a.road, 2));
    ASSERT_TRUE(PranesFromParLines(d, a.road, &a.terrain));
    ASSERT_EQ(d.fPranes.size(), 9u);
    const double xs[] = {-12, -12, -4.5, -3.5, 0, 3.5, 4.5, 12, 12};
    // Fill both sides: the ground at the land take lies below the deck.
    // The deck edges 1 m beyond the pavement (widths signed, negative on
    // the left) at the road's shoulder slope: 4 cm lower.
    const double zL = 60 + ErEpiklFromEpikl(a.road, 0, -1) / 100, zR = 60 + ErEpiklFromEpikl(a.road, 0, 1) / 100;
    const double ys[] = {45.4 - 1000, 45.4 - 0.3, zL, 60, 60, 60, zR, 40.6 - 0.3, 40.6 - 1000};
    for (size_t k = 0; k < 9; ++k) {
        EXPECT_NEAR(d.fPranes[k].X, xs[k], 1e-6) << k;
        EXPECT_NEAR(d.fPranes[k].Y, ys[k], 1e-6) << k;
    }
    EXPECT_EQ(d.fState.fLeftSideType, 0);
    EXPECT_EQ(d.fState.fRightSideType, 0);

    // At grade 43 the ground at the left land take (45.4) stands above the
    // deck: the left side is in cut, the right (40.6) in fill.
    TEmbankedRoad b(43);
    TOrzTexnikoData e;
    e.fKmPos = 200;
    ASSERT_TRUE(PlaceOnRoad(e, b.road, 2));
    ASSERT_TRUE(PranesFromParLines(e, b.road, &b.terrain));
    EXPECT_EQ(e.fState.fLeftSideType, 1);
    EXPECT_EQ(e.fState.fRightSideType, 0);
    EXPECT_NEAR(e.fPranes.front().X, -4.5, 1e-6);
    EXPECT_NEAR(e.fPranes.front().Y, 43 + ErEpiklFromEpikl(b.road, 0, -1) / 100 - 1000, 1e-6);
}

TEST(TexnikoCalc, WithoutLandTakeLinesTheCrossSlopesGiveTheEmbankment)
{
    TEmbankedRoad a(60, false);
    TOrzTexnikoData d;
    d.fKmPos = 200;
    d.fState.fLeftSideType = d.fState.fRightSideType = 1;
    ASSERT_TRUE(PlaceOnRoad(d, a.road, 2));
    EXPECT_FALSE(PranesFromParLines(d, a.road, &a.terrain));
    ASSERT_TRUE(PranesFromDiagrams(d, a.road, &a.terrain, 2.195));
    ASSERT_EQ(d.fPranes.size(), 5u);
    const double xs[] = {-1004.5, -4.5, 0, 4.5, 1004.5};
    const double ys[] = {60 - 1000 / 1.5, 60, 60, 60, 60 - 1000 / 1.5};
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_NEAR(d.fPranes[k].X, xs[k], 1e-6) << k;
        EXPECT_NEAR(d.fPranes[k].Y, ys[k], 1e-6) << k;
    }
    EXPECT_EQ(d.fState.fLeftSideType, 0);
    EXPECT_EQ(d.fState.fRightSideType, 0);
    // The whole calculation then completes on the 2:3 slopes.
    TTexnikoSizes sizes;
    std::vector<std::string> errors;
    EXPECT_TRUE(CalcTexnikoGeometry(d, a.road, &a.terrain, sizes, errors));
    EXPECT_EQ(d.fState.fCalcLevel, 3);
}

TEST(TexnikoCalc, ASkewedCulvertReachesTheToeOfTheEmbankmentByHand)
{
    // Deck at 50 out to 4.5 m from the axis, then 2:3 slopes, over the
    // ground 23 + 0.2 y at the station 200 (z = 0.1 x + 0.2 y + 3). Along
    // the culvert turned clockwise by phi, a point t from the centre lies
    // t cos(phi) from the axis: the embankment there stands at
    // 50 - (t cos(phi) - 4.5) / 1.5 and the ground at
    // 43 +- t (0.1 sin(phi) + 0.2 cos(phi)). The invert ends lie where the
    // embankment lowered by H0 meets the ground lowered by the topsoil.
    for (double phi : {0.0, 30.0, 45.0}) {
        TEmbankedRoad a(50, false);
        TOrzTexnikoData d;
        d.fKmPos = 200;
        d.fPhi = phi;
        TTexnikoSizes sizes;
        std::vector<std::string> errors;
        ASSERT_TRUE(CalcTexnikoGeometry(d, a.road, &a.terrain, sizes, errors)) << phi;
        const double c = std::cos(phi * M_PI / 180), sn = std::sin(phi * M_PI / 180);
        const double rise = 50 + 4.5 / 1.5 - d.fH0 - (43 - d.fFytika);
        const double tL = rise / (c / 1.5 + 0.1 * sn + 0.2 * c), tR = rise / (c / 1.5 - 0.1 * sn - 0.2 * c);
        const TOrzTexnikoState& s = d.fState;
        EXPECT_NEAR(std::hypot(s.fBottomL.X - 200, s.fBottomL.Y - 100), tL, 1e-4) << phi;
        EXPECT_NEAR(std::hypot(s.fBottomR.X - 200, s.fBottomR.Y - 100), tR, 1e-4) << phi;
        EXPECT_NEAR(s.fBottomL.X, 200 + tL * sn, 1e-4) << phi;
        EXPECT_NEAR(s.fBottomR.Y, 100 - tR * c, 1e-4) << phi;
        EXPECT_NEAR(s.fBottomL.Z, 43 - d.fFytika + tL * (0.1 * sn + 0.2 * c), 1e-4) << phi;
    }
}

// A culvert where the road runs in cut (the deck 13 m below the ground)
// failed with no word.
TEST(TexnikoCalc, ACulvertInCutSaysWhyItCannotBeCalculated)
{
    TEmbankedRoad a(30, false);
    TOrzTexnikoData d;
    d.fKmPos = 200;
    d.fName = "C1";
    TTexnikoSizes sizes;
    std::vector<std::string> errors;
    EXPECT_FALSE(CalcTexnikoGeometry(d, a.road, &a.terrain, sizes, errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("C1"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(TranslateText("Η γραμμή του τεχνικού δεν συναντά το έδαφος κάτω από τα πρανή επιχώματος "
                                           "(ο δρόμος είναι σε όρυγμα εκεί)")),
              std::string::npos)
        << errors[0];
}

TEST(TexnikoCalc, OnlyTheExplicitResetTakesTheEmbankmentFromTheCrossSection)
{
    TEmbankedRoad a(60);
    RegisterSectionSet(ProjectModelRegistry());
    a.road.GetRoadSet()->SecExists = true;
    auto model = ProjectModelRegistry().SectionSet(a.project);
    model->SetComposite(false);
    model->SetRoadSetId(a.road.RoadSetID);
    a.project.SecList.push_back(std::move(model));
    auto* set = dynamic_cast<TSec*>(a.project.SecList.back().get());
    ASSERT_NE(set, nullptr);
    TDiatomh* dia = nullptr;
    ASSERT_TRUE(set->NewDiatByKmAA("a", 200, DiaMode::dmIndexed, dia));
    ASSERT_NE(dia, nullptr);
    for (const auto& p : {std::pair{-20.0, 50.0}, {-5.0, 58.0}, {0.0, 58.5}, {5.0, 58.0}, {20.0, 50.0}})
        dia->Tex()->NewPoint(-1, 1, p.first, p.second, 0);
    TOrzTexnikoData d;
    d.fKmPos = 200;
    d.fState.fLeftSideType = 1;  // kept by this source
    ASSERT_TRUE(PlaceOnRoad(d, a.road, 2));
    ASSERT_TRUE(PranesFromSection(d, a.road));
    ASSERT_EQ(d.fPranes.size(), 7u);
    EXPECT_EQ(d.fPranes.front().X, -20);
    EXPECT_EQ(d.fPranes.front().Y, 50 - 1000);
    EXPECT_EQ(d.fPranes[3].Y, 58.5);
    EXPECT_EQ(d.fPranes.back().Y, 50 - 1000);
    EXPECT_EQ(d.fState.fLeftSideType, 1);
    // A skew the section does not have finds none.
    TOrzTexnikoData skewed = d;
    skewed.fPhi = 1;
    EXPECT_FALSE(PranesFromSection(skewed, a.road));
    // The automatic calculation uses the road's lines; the reset the section.
    TTexnikoSizes sizes;
    std::vector<std::string> errors;
    TOrzTexnikoData automatic;
    automatic.fKmPos = 200;
    CalcTexnikoGeometry(automatic, a.road, &a.terrain, sizes, errors);
    EXPECT_EQ(automatic.fPranes.size(), 9u);
    TOrzTexnikoData reset;
    reset.fKmPos = 200;
    CalcTexnikoGeometry(reset, a.road, &a.terrain, sizes, errors, true);
    EXPECT_EQ(reset.fPranes.size(), 7u);
}

TEST(TexnikoCalc, ACulvertUnderAnEmbankmentIsComputedCompletely)
{
    TEmbankedRoad a(60);
    TOrzTexnikoData d;
    d.fName = "n";
    d.fKmPos = 200;
    TTexnikoSizes sizes;
    std::vector<std::string> errors;
    ASSERT_TRUE(CalcTexnikoGeometry(d, a.road, &a.terrain, sizes, errors)) << (errors.empty() ? "" : errors[0]);
    EXPECT_TRUE(errors.empty());
    const TOrzTexnikoState& s = d.fState;
    EXPECT_EQ(s.fCalcLevel, 3);
    EXPECT_DOUBLE_EQ(sizes.HeightCalc, 2 + 0.07 + 0.25 - 0.125);
    // Section X of a plan point on the culvert (it runs south from the
    // road's left): X = 100 - y; the ground section is 42.7 - 0.2 X.
    const auto X = [](const vcTVector3& p) { return 100 - p.Y; };
    for (const vcTVector3* b : {&s.fBottomL, &s.fBottomR}) {
        EXPECT_NEAR(b->X, 200, 1e-6);
        EXPECT_NEAR(b->Z, 42.7 - 0.2 * X(*b), 1e-6);
        EXPECT_GT(std::fabs(X(*b)), 4.5);
        EXPECT_LT(std::fabs(X(*b)), 12);
    }
    EXPECT_NEAR(s.fSlope, -20, 1e-9);
    EXPECT_NEAR(s.fAxisAltitude, 42.7, 1e-9);
    // The top ends lie on the invert line raised by the design height,
    // inside the invert ends.
    for (const vcTVector3* t : {&s.fTopL, &s.fTopR}) {
        EXPECT_NEAR(t->Z, 42.7 + sizes.HeightCalc - 0.2 * X(*t), 1e-6);
    }
    EXPECT_GT(X(s.fTopL), X(s.fBottomL));
    EXPECT_LT(X(s.fTopR), X(s.fBottomR));
    // The outline is closed around the axis, 2 m wide at the heads.
    EXPECT_NEAR(std::hypot(s.fFront[2].X - s.fBack[2].X, s.fFront[2].Y - s.fBack[2].Y), 2, 1e-6);
    EXPECT_NEAR(std::hypot(s.fFront[3].X - s.fBack[3].X, s.fFront[3].Y - s.fBack[3].Y), 2, 1e-6);
}

TEST(TexnikoCalc, FailingStepsLeaveTheLevelWhereTheyStoppedWithTheirMessage)
{
    TEmbankedRoad a(60);
    TOrzTexnikoData d;
    d.fName = "n";
    d.fKmPos = 200;
    TTexnikoSizes sizes;
    std::vector<std::string> errors;
    // No terrain: placed, but no ground.
    EXPECT_FALSE(CalcTexnikoGeometry(d, a.road, nullptr, sizes, errors));
    EXPECT_EQ(d.fState.fCalcLevel, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[Τεχνικό \"n\" (0+200)] Δεν ήταν δυνατή η λήψη εδάφους");
    // A structure higher than the embankment.
    errors.clear();
    d.fHeight = 40;
    EXPECT_FALSE(CalcTexnikoGeometry(d, a.road, &a.terrain, sizes, errors));
    EXPECT_EQ(d.fState.fCalcLevel, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "[Τεχνικό \"n\" (0+200)] Πολύ μεγάλο ύψος για το πάνω μέρος του τεχνικού");
    // A road that is not calculated changes nothing.
    a.road.Calculated = false;
    d.fState.fCalcLevel = 3;
    errors.clear();
    EXPECT_FALSE(CalcTexnikoGeometry(d, a.road, &a.terrain, sizes, errors));
    EXPECT_EQ(d.fState.fCalcLevel, 3);
    EXPECT_TRUE(errors.empty());
}

struct TMessages {
    std::vector<std::string> Shown;
    TMessageBoxHandler Saved;
    TMessages()
    {
        Saved = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 1;
        });
    }
    ~TMessages() { SetMessageBoxHandler(Saved); }
};

// A complete culvert at station 200 of the embanked road.
struct TComputedCulvert : TEmbankedRoad {
    TOrzTexnikoData d;
    TTexnikoCalculator c{d, road};
    TMessages messages;
    TComputedCulvert() : TEmbankedRoad(60)
    {
        d.fName = "Κιβωτοειδής οχετός";
        d.fKmPos = 200;
        c.Terrain = &terrain;
        EXPECT_TRUE(c.CalcTexnikoAuto());
    }
};

TEST(TexnikoCalculator, RefusedValuesShowTheirMessageAndChangeNothing)
{
    TComputedCulvert a;
    const std::string positive = "Πρέπει να εισάγετε θετικό αριθμό.";
    const std::string angle = "Μη έγκυρη γωνία (πρέπει -90 < φ < 90)";
    struct Case {
        const char* what;
        std::function<void()> set;
        const double* field;
        const std::string* message;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        {"width 0", [&] { a.c.SetWidth(0); }, &a.d.fWidth, &positive},
        {"width NaN", [&] { a.c.SetWidth(nan); }, &a.d.fWidth, &positive},
        {"height -1", [&] { a.c.SetHeight(-1); }, &a.d.fHeight, &positive},
        {"grating 0", [&] { a.c.SetSxaraWidthL(0); }, &a.d.fSxaraWidthL, &positive},
        {"return 0", [&] { a.c.SetFinalL(0); }, &a.d.fFinalL, &positive},
        {"skew 90", [&] { a.c.SetPhi(90); }, &a.d.fPhi, &angle},
        {"skew -90", [&] { a.c.SetPhi(-90); }, &a.d.fPhi, &angle},
        {"skew NaN", [&] { a.c.SetPhi(nan); }, &a.d.fPhi, &angle},
        {"wing 90", [&] { a.c.SetPhi1(90); }, &a.d.fPhi1, &angle},
        {"head -90", [&] { a.c.SetPhiL(-90); }, &a.d.fPhiL, &angle},
    };
    for (const Case& c : cases) {
        a.messages.Shown.clear();
        const double before = *c.field;
        c.set();
        EXPECT_EQ(*c.field, before) << c.what;
        ASSERT_EQ(a.messages.Shown.size(), 1u) << c.what;
        EXPECT_EQ(a.messages.Shown[0], *c.message) << c.what;
        EXPECT_EQ(a.d.fState.fCalcLevel, 3) << c.what;
    }
    // A height of 0 is accepted; a skew just inside the limit is stored.
    a.messages.Shown.clear();
    a.c.SetHeight(0);
    EXPECT_EQ(a.d.fHeight, 0);
    a.c.SetPhi(89.9);
    EXPECT_EQ(a.d.fPhi, 89.9);
    EXPECT_TRUE(a.messages.Shown.empty());
}

TEST(TexnikoCalculator, AStationBeforeTheStartChainageIsRefusedByWhatIsStored)
{
    TComputedCulvert a;
    a.road.GetRoadSet()->Options.StartKilometer = 1000;
    a.c.SetKmPos(500);  // not negative, but 500 before the road's start
    ASSERT_EQ(a.messages.Shown.size(), 1u);
    EXPECT_EQ(a.messages.Shown[0], "Μη έγκυρη χιλιομετρική θέση");
    EXPECT_EQ(a.d.fKmPos, 200);
    a.c.SetKmPos(1250);
    EXPECT_EQ(a.d.fKmPos, 250);
    EXPECT_DOUBLE_EQ(a.c.GetKmPos(), 1250);
    EXPECT_EQ(a.d.fState.fCalcLevel, 3);
    a.c.SetKmPos(1400.001);
    EXPECT_EQ(a.d.fKmPos, 250);
}

TEST(TexnikoCalculator, TypesOutsideTheTableKeepTheNameAndTheSizes)
{
    TComputedCulvert a;
    a.c.SetType(2);
    EXPECT_EQ(a.d.fTexType, -1);
    EXPECT_EQ(a.d.fName, "Κιβωτοειδής οχετός");
    EXPECT_DOUBLE_EQ(a.c.Sizes.HeightCalc, 2 + 0.07 + 0.25 - 0.125);
    EXPECT_EQ(a.d.fState.fCalcLevel, 3);
    a.c.SetType(1);
    EXPECT_EQ(a.d.fTexType, 1);
    EXPECT_EQ(a.d.fName, "Σωληνωτός οχετός");
    a.d.fName = "x";
    a.c.SetType(1);  // unchanged: nothing happens
    EXPECT_EQ(a.d.fName, "x");
    a.c.SetFixedPoint(7);
    EXPECT_EQ(a.d.fFixedPoint, 0);
}

TEST(TexnikoCalculator, AHeightChangeKeepsTheStoredInvertLevels)
{
    TComputedCulvert a;
    const vcTVector3 L = a.d.fState.fBottomL, R = a.d.fState.fBottomR;
    const vcTVector3 top = a.d.fState.fTopL;
    a.c.SetHeight(3);
    EXPECT_EQ(a.d.fState.fCalcLevel, 3);
    EXPECT_NEAR(a.d.fState.fBottomL.Z, L.Z, 1e-9);
    EXPECT_NEAR(a.d.fState.fBottomR.Z, R.Z, 1e-9);
    EXPECT_NEAR(a.d.fState.fBottomL.X, L.X, 1e-9);
    EXPECT_NEAR(a.d.fState.fBottomL.Y, L.Y, 1e-9);
    EXPECT_NEAR(a.d.fState.fBottomR.Y, R.Y, 1e-9);
    EXPECT_GT(a.d.fState.fTopL.Z, top.Z);
}

TEST(TexnikoCalculator, WithTheSlopeFixedTheAxisLevelMovesTheInvertLineThroughIt)
{
    TComputedCulvert a;
    a.c.SetFixedPoint(3);
    const double slope = a.d.fState.fSlope;
    a.c.SetAltitude(43.5);
    EXPECT_EQ(a.d.fState.fCalcLevel, 3);
    EXPECT_NEAR(a.d.fState.fSlope, slope, 1e-9);
    EXPECT_NEAR(a.d.fState.fAxisAltitude, 43.5, 1e-9);
    // With the left level fixed a new slope keeps the left level.
    a.c.SetFixedPoint(0);
    const double zL = a.d.fState.fBottomL.Z;
    a.c.SetSlope(-10);
    EXPECT_EQ(a.d.fState.fCalcLevel, 3);
    EXPECT_NEAR(a.d.fState.fBottomL.Z, zL, 1e-9);
    EXPECT_NEAR(a.d.fState.fSlope, -10, 1e-9);
    // Editing the fixed quantity itself applies nothing: placed only.
    a.c.SetAltitudeL(44);
    EXPECT_EQ(a.d.fState.fCalcLevel, 1);
}

TEST(TexnikoCalculator, TheLandTakeLinesFollowTheWingsOfAHeadInFill)
{
    TComputedCulvert a;
    TParLine* right = a.road.ParLineByID(121);
    TParLine* left = a.road.ParLineByID(-121);
    ASSERT_EQ(right->Count(), 2);
    CutParLines(a.d, a.road);
    // Both ends of the line, the two return ends and four outline points.
    ASSERT_EQ(right->Count(), 8);
    ASSERT_EQ(left->Count(), 8);
    for (TParLine* line : {right, left})
        for (int i = 1; i < line->Count(); ++i)
            EXPECT_LE(line->iPoint(i - 1)->_Xth, line->iPoint(i)->_Xth + 1e-9);
    // The points lie on the outline: the width from the deck line plus the
    // deck's 4.5 m is the outline point's distance from the axis.
    const TOrzTexnikoState& s = a.d.fState;
    double dist = 0;
    const double st = a.road.KmPosOfPoint(TRealPoint{s.fBack[5].X, s.fBack[5].Y}, dist);
    bool found = false;
    for (int i = 0; i < right->Count(); ++i)
        if (std::fabs(right->iPoint(i)->_Xth - st) < 1e-9 && std::fabs(right->iPoint(i)->_W + 4.5 - dist) < 1e-6)
            found = true;
    EXPECT_TRUE(found);
}

// A road calculation ends with its culverts computed again on the new road:
// after a lower grade line the culvert's top ends are where a calculation
// of the culvert on the new road puts them, no longer where they were.
TEST(TexnikoCalculator, ACalculationOfTheRoadRecalculatesItsCulverts)
{
    TOrzTexnikoItem::Register();
    TEmbankedRoad a(60);
    a.GiveProjectTerrain();
    TMessages messages;
    TOrzTexniko* t = a.road.NewTexniko();
    t->Calculator().SetKmPos(200);
    ASSERT_EQ(t->CalcLevel(), 3);
    const double top = t->TopL().Z;
    TDiagramma* grade = static_cast<TDiagrammata*>(a.road.GetRoadSet()->Diagrammata.get())->DiagrammaByCode(0);
    ASSERT_NE(grade, nullptr);
    grade->ClearPoints();
    grade->NewPoint(0, 55);
    grade->NewPoint(400, 55);
    a.road.Calculate();
    ASSERT_TRUE(a.road.Calculated);
    EXPECT_EQ(t->CalcLevel(), 3);
    const double after = t->TopL().Z;
    EXPECT_GT(std::fabs(after - top), 0.1);
    ASSERT_TRUE(t->Calculator().CalcTexnikoAuto());
    EXPECT_NEAR(t->TopL().Z, after, 1e-9);
    RoadServices().NewTexniko = nullptr;
}

TEST(TexnikoCalculator, TheRoadRecalculatesItsCulvertsOverTheProjectsCurrentTerrain)
{
    TOrzTexnikoItem::Register();
    TEmbankedRoad a(60);
    auto set = std::make_unique<TTerrainSet>(&a.project);
    auto terrain = std::make_unique<TTerrain>(set.get());
    terrain_test::PlaneGrid(*terrain, 40);
    set->CurrentTerrain = terrain.get();
    set->Terrains.push_back(std::move(terrain));
    a.project.TerrainSet = std::move(set);
    TMessages messages;
    TOrzTexniko* t = a.road.NewTexniko();
    t->Calculator().SetKmPos(200);
    EXPECT_EQ(t->CalcLevel(), 3);
    a.road.RecalcAllTexnika();
    EXPECT_EQ(t->CalcLevel(), 3);
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_LT(t->TopL().Z, 60);
    RoadServices().NewTexniko = nullptr;
}

// On the plan a complete culvert is white with its flow arrow and caption,
// one whose calculation failed is red, and both are filled when the road's
// settings ask; with the filling and caption off less is drawn.
TEST(TexnikoPlanDrawing, ACompleteAndAFailedCulvertOnAStraightRoadDrawAsTheGoldenFrame)
{
    TOrzTexnikoItem::Register();
    TEmbankedRoad a(60);
    auto set = std::make_unique<TTerrainSet>(&a.project);
    auto terrain = std::make_unique<TTerrain>(set.get());
    terrain_test::PlaneGrid(*terrain, 40);
    set->CurrentTerrain = terrain.get();
    set->Terrains.push_back(std::move(terrain));
    a.project.TerrainSet = std::move(set);
    TMessages messages;
    TOrzTexniko* complete = a.road.NewTexniko();
    complete->Calculator().SetKmPos(200);
    ASSERT_EQ(complete->CalcLevel(), 3);
    TOrzTexniko* failed = a.road.NewTexniko();
    failed->Calculator().SetKmPos(170);
    failed->Calculator().SetHeight(40);
    ASSERT_LT(failed->CalcLevel(), 3);
    ASSERT_GE(failed->CalcLevel(), 1);
    a.road.PrintOptions.LetterOptions[6].Size = 0.25;
    a.road.PrintOptions.LetterOptions[6].FontName = "DejaVu Sans";

    TRoadLayerViewVars vars(nullptr);
    TOrzTexnikoItem::RoadViewSettings = [&vars](const TRoad&) { return &vars; };
    polyra::vcTOffScreen off(800, 600);
    polyra::vcSetContext(&off);
    polyra::vcSetWindow(150, 250, 62.5, 137.5);
    const auto draw = [&] {
        off.Surface->Fill(0xFF000000u, 1);
        for (const auto& t : a.road.Texnika)
            t->Draw();
        return polyra::testing::SurfacePixels(*off.Surface);
    };
    const std::vector<uint32_t> full = draw();
    EXPECT_TRUE(polyra::testing::MatchesGolden(*off.Surface, "culverts_complete_and_failed"));
    size_t white = 0, red = 0;
    for (uint32_t p : full) {
        const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        white += r > 200 && g > 200 && b > 200;
        red += r > 200 && g < 60 && b < 60;
    }
    EXPECT_GT(white, 100u);
    EXPECT_GT(red, 20u);
    vars.ShowTexnikaFilled = false;
    vars.ShowTexnikaCaption = false;
    const std::vector<uint32_t> bare = draw();
    EXPECT_NE(bare, full);
    polyra::vcSetContext(nullptr);
    TOrzTexnikoItem::RoadViewSettings = nullptr;
    RoadServices().NewTexniko = nullptr;
}

// Every call of the driver that a culvert's print makes, in order.
class TPrintCalls : public TGenericOutput {
public:
    explicit TPrintCalls(TProject* p) : TGenericOutput(p) {}
    void SetLayer(const std::string& aLayer) override { Log << "layer " << aLayer << "\n"; }
    void PrnSetPen(int32_t AColor, double ALineWidth, int32_t ALineType, double Scale, bool Invert) override
    {
        Log << "pen " << AColor << " " << ALineWidth << " " << ALineType << " " << Scale << " " << Invert << "\n";
    }
    void PrnPolylineBegin(bool Closed) override { Log << "begin " << Closed << "\n"; }
    void PrnPolyPoint(double, double) override { Log << "point\n"; }
    void PrnPolylineEnd(double) override { Log << "end\n"; }
    void PrnLine(double, double, double, double) override { Log << "line\n"; }
    void PrnString(const std::string& Text, polyra::vcTRectAlignment Align, const std::string&, polyra::vcTFontStyles,
                   int32_t, double Size, double Angle, double, double, double Displacement) override
    {
        Log << "text " << Text << " " << Align << " " << Size << " " << std::lround(Angle) << " " << Displacement
            << "\n";
    }
    void PrnStringF(const std::string& Text, polyra::vcTRectAlignment Align, const std::string&,
                    polyra::vcTFontStyles, int32_t, double Size, double Angle, double, double,
                    double Displacement) override
    {
        Log << "textf " << Text << " " << Align << " " << Size << " " << std::lround(Angle) << " " << Displacement
            << "\n";
    }
    std::ostringstream Log;
};

// A complete culvert prints both sides, the four cross lines and its three
// labels; a failed one only its lines; with the line option off nothing.
TEST(TexnikoPlanPrinting, ACompleteCulvertPrintsItsLinesAndLabelsAFailedOneOnlyItsLines)
{
    TOrzTexnikoItem::Register();
    TEmbankedRoad a(60);
    auto set = std::make_unique<TTerrainSet>(&a.project);
    auto terrain = std::make_unique<TTerrain>(set.get());
    terrain_test::PlaneGrid(*terrain, 40);
    set->CurrentTerrain = terrain.get();
    set->Terrains.push_back(std::move(terrain));
    a.project.TerrainSet = std::move(set);
    TMessages messages;
    auto* complete = static_cast<TOrzTexnikoItem*>(a.road.NewTexniko());
    complete->Calculator().SetKmPos(200);
    ASSERT_EQ(complete->CalcLevel(), 3);
    auto* failed = static_cast<TOrzTexnikoItem*>(a.road.NewTexniko());
    failed->Calculator().SetKmPos(170);
    failed->Calculator().SetHeight(40);
    ASSERT_LT(failed->CalcLevel(), 3);
    auto& line = a.road.PrintOptions.LineOptions[17];
    line.Print = true;
    line.Color = 3;
    line.LnWidth = 2;
    line.LnType = 1;
    auto& letters = a.road.PrintOptions.LetterOptions[6];
    letters.Print = true;
    letters.Size = 2;
    const std::string lines = "pen 3 2 1 1 0\nbegin 0\npoint\npoint\npoint\npoint\npoint\npoint\nend\n"
                              "begin 0\npoint\npoint\npoint\npoint\npoint\npoint\nend\nline\nline\nline\nline\n";
    const std::string layer = "layer " + a.road.LayerWithSuffixDxf(line.Layer) + "\n";
    {
        TPrintCalls out(&a.project);
        failed->PrintTo(out);
        EXPECT_EQ(out.Log.str(), layer + lines);
    }
    {
        TPrintCalls out(&a.project);
        complete->PrintTo(out);
        const auto& s = complete->Data().fState;
        // The culvert crosses the eastward road from right to left or back:
        // its labels stand at +-90 degrees, never turned past them.
        const double angle = std::atan2(s.fBottomR.Y - s.fBottomL.Y, s.fBottomR.X - s.fBottomL.X) * 180 / M_PI;
        const bool flipped = angle < -90 || angle > 90;
        const long shown = std::lround(flipped ? angle + 180 : angle);
        char right[32], left[32];
        std::snprintf(right, sizeof right, "%.2f", s.fBottomR.Z);
        std::snprintf(left, sizeof left, "%.2f", s.fBottomL.Z);
        ASSERT_NE(s.fSlope, 0);
        const std::string in = s.fSlope > 0 ? "Ηεισ." : "Ηεξ.", out_ = s.fSlope > 0 ? "Ηεξ." : "Ηεισ.";
        const int bottom = flipped ? polyra::vcalBottomRight : polyra::vcalBottomLeft;
        const int middle = flipped ? polyra::vcalMiddleLeft : polyra::vcalMiddleRight;
        std::ostringstream expected;
        expected << layer << lines << "text Κιβωτοειδής οχετός (Χ.Θ. 0+200.00) " << bottom << " 2 " << shown
                 << " 1\n"
                 << "textf " << in << " " << right << " " << bottom << " 2 " << shown << " 1\n"
                 << "text " << out_ << " " << left << " " << middle << " 2 " << shown << " 1\n";
        EXPECT_EQ(out.Log.str(), expected.str());
    }
    line.Print = false;
    {
        TPrintCalls out(&a.project);
        complete->PrintTo(out);
        EXPECT_EQ(out.Log.str(), "");
    }
    RoadServices().NewTexniko = nullptr;
}

using TCulvertView = test_junction::TBlankPlanView;

// A new culvert is placed at the clicked station (the road's end included,
// a millimetre beyond refused), calculated when placed, and deleted when
// abandoned; a second click on the selected culvert starts a move, which
// moves it, or, abandoned, restores it exactly.
TEST(TexnikoInsertion, PlacingMovingAndAbandoningFollowTheClickedStation)
{
    TOrzTexnikoItem::Register();
    TEmbankedRoad a(60);
    auto set = std::make_unique<TTerrainSet>(&a.project);
    auto terrain = std::make_unique<TTerrain>(set.get());
    terrain_test::PlaneGrid(*terrain, 40);
    set->CurrentTerrain = terrain.get();
    set->Terrains.push_back(std::move(terrain));
    a.project.TerrainSet = std::move(set);
    auto view = std::make_unique<TCulvertView>(&a.project);
    TCulvertView* v = view.get();
    v->MouseClickNearX = v->MouseClickNearY = 2;
    a.project.ListOfGrx.push_back(std::move(view));
    a.project.GrxInProject = v;
    TMessages messages;
    const double end = a.road.iPI(-1)->CurveEnd();

    auto* t = static_cast<TOrzTexnikoItem*>(a.road.NewTexniko());
    EXPECT_EQ(t->Name(), "Κιβωτοειδής οχετός");
    v->SetCurrentItem(t);
    ASSERT_EQ(t->PreCreate(0), 1);
    EXPECT_EQ(t->PreInsert(end + 0.001, 100, true), 1);  // beyond the end: nothing
    EXPECT_EQ(t->KmPos(), 0);
    EXPECT_EQ(t->PreInsert(end, 100, true), 0);
    EXPECT_DOUBLE_EQ(t->KmPos(), end);
    t->PreInsert(200, 105, false);
    EXPECT_DOUBLE_EQ(t->KmPos(), 200);
    EXPECT_EQ(t->CalcLevel(), 1);
    EXPECT_EQ(t->PreInsert(200, 105, true), 0);
    EXPECT_EQ(t->PreDone(), -3);
    EXPECT_EQ(t->CalcLevel(), 3);

    // Clicks: outside the outline, however near, no hit; the first inside
    // selects, the second starts a move.
    const auto& s = t->Data().fState;
    const double cx = s.fCenter.X, cy = s.fCenter.Y;
    TFloatData fd;
    EXPECT_EQ(t->DistFromItem(cx, cy, fd), 0.99 * 2);
    EXPECT_EQ(t->DistFromItem(cx + 10, cy, fd), 1e100);
    v->SetCurrentItem(nullptr);
    EXPECT_FALSE(t->SelectItemAt(cx, cy));
    EXPECT_TRUE(t->SelectItemAt(cx, cy));
    const TOrzTexnikoState before = t->Data().fState;
    ASSERT_EQ(t->PreCreate(1), 1);
    EXPECT_EQ(t->PreInsert(250, 100, false), 0);
    EXPECT_DOUBLE_EQ(t->KmPos(), 250);
    EXPECT_EQ(t->PreDone(), -1);  // abandoned: as it was
    EXPECT_DOUBLE_EQ(t->KmPos(), 200);
    EXPECT_EQ(t->Data().fState.fCenter.X, before.fCenter.X);
    EXPECT_EQ(t->CalcLevel(), 3);
    ASSERT_EQ(t->PreCreate(1), 1);
    EXPECT_EQ(t->PreInsert(250, 100, true), 0);
    EXPECT_EQ(t->PreDone(), -4);
    EXPECT_DOUBLE_EQ(t->KmPos(), 250);
    EXPECT_EQ(t->CalcLevel(), 3);

    // A new culvert abandoned before its click is to be deleted.
    auto* n = static_cast<TOrzTexnikoItem*>(a.road.NewTexniko());
    v->SetCurrentItem(n);
    ASSERT_EQ(n->PreCreate(0), 1);
    EXPECT_EQ(n->PreInsert(100, 100, false), 0);
    EXPECT_EQ(n->PreDone(), -2);
    n->DeleteItem();
    EXPECT_EQ(a.road.Texnika.size(), 1u);
    v->SetCurrentItem(nullptr);
    RoadServices().NewTexniko = nullptr;
}

}  // namespace
}  // namespace vialtro

// Two roads crossing at different levels: the mandatory points written into
// both profiles at the axis and edge crossings, their renewal, the height
// fallbacks and the single-crossing routine of the at-grade junctions.
#include "profile/model/two_level_crossing.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "document/road_set_diagrams_read.h"
#include "document/undo.h"
#include "profile/model/lse.h"
#include "profile/model/lse_project_model.h"
#include "profile/model/mandatory_point.h"
#include "profile/model/mhko_line.h"
#include "road/horiz.h"
#include "road/par_line.h"
#include "road/plan_junctions.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

// A road set's diagrams as station-value polygons; Undefined outside them.
class TFakeDiagrams : public TRoadSetDiagrams, public IRoadSetDiagramsRead {
public:
    using TRoadSetDiagrams::TRoadSetDiagrams;
    // The overrides that take a road set id or a file do nothing here: the polygons are whatever a
    // test puts into Codes, and nothing is read or written.
    void SetRoadSetId(int32_t) override {}
    void Clear() override { Codes.clear(); }
    void Load(TKesFile&, const std::string&) override {}
    void Save(TKesFile&, const std::string&) override {}
    bool HasDiagram(int32_t Code) const override { return Codes.count(Code) != 0; }
    std::vector<TRealPoint> DiagramPoints(int32_t Code) const override
    {
        auto it = Codes.find(Code);
        return it == Codes.end() ? std::vector<TRealPoint>{} : it->second;
    }
    // Straight-line interpolation on the first segment holding s, both ends included. With {0,
    // 100}, {2000, 120} station 1000 gives 100 + 20 * 1000 / 2000 = 110. The points must stand in
    // rising station order with the first two at different stations, or the division is by zero.
    double ValueAt(int32_t Code, double s) const override
    {
        auto it = Codes.find(Code);
        if (it == Codes.end())
            return Undefined;
        const auto& p = it->second;
        // Starting at the second point leaves an empty or one-point polygon without a segment, so
        // it falls through to Undefined.
        for (size_t i = 1; i < p.size(); ++i)
            if (s >= p[i - 1].xi && s <= p[i].xi)
                return p[i - 1].yi + (p[i].yi - p[i - 1].yi) * (s - p[i - 1].xi) / (p[i].xi - p[i - 1].xi);
        return Undefined;
    }
    // Polygons by diagram code: 0 is the grade line's height, -4 and 4 the left and right cross
    // slopes in percent, positive when the edge lies above the axis.
    std::map<int32_t, std::vector<TRealPoint>> Codes;
};

// A project with plan and profiles for one test. It swaps the global model registry and message
// box handler for its own and restores both, so fixtures may be nested as long as they end in
// reverse order. Message boxes land in Boxes, where the tests read the last text and kind.
struct TCrossingProject {
    // Copied by the member initialiser, that is, before the constructor body empties the global
    // registry.
    TProjectModelRegistry Saved = ProjectModelRegistry();
    std::unique_ptr<TProject> Project;
    TMessageBoxHandler SavedBoxes;
    std::vector<std::pair<std::string, TMsgKind>> Boxes;

    TCrossingProject()
    {
        ProjectModelRegistry() = TProjectModelRegistry();
        // Both models are registered before the project is made; Plan() later casts the project's
        // Horiz to THoriz without a check.
        RegisterPlanNetwork(ProjectModelRegistry());
        RegisterProfileModel(ProjectModelRegistry());
        Project = std::make_unique<TProject>();
        // The handler keeps a pointer to this fixture and answers 1 to every box, so it must be
        // taken out before Boxes is destroyed.
        SavedBoxes = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Boxes.emplace_back(r.Text, r.Kind);
            return 1;
        });
    }
    ~TCrossingProject()
    {
        SetMessageBoxHandler(SavedBoxes);
        // Reset by hand so that the project is destroyed while its own registry is still in place;
        // left to the member destructors, it would outlive the restoring line below.
        Project.reset();
        ProjectModelRegistry() = Saved;
    }
    THoriz& Plan() { return static_cast<THoriz&>(*Project->Horiz); }
    // Builds a road from its plan points, then its profile if wanted, then an empty set of fake
    // diagrams. Until a test fills Codes, each height or slope asked of the diagrams is Undefined.
    TRoad* Road(const char* name, std::initializer_list<std::pair<double, double>> points, bool profile = true)
    {
        TRoad* road = Plan().NewRoad(true);
        road->GetRoadSet()->Name = name;
        for (auto [x, y] : points) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        if (profile) {
            auto lse = std::make_unique<TLseProjectModel>(Project.get());
            // The shared road set id is what ties a profile to its road: Lse() looks it up by that
            // id. It is set here because the pointer is empty after the move.
            lse->SetRoadSetId(road->RoadSetID);
            Project->LseList.push_back(std::move(lse));
        }
        road->GetRoadSet()->Diagrammata = std::make_unique<TFakeDiagrams>(Project.get());
        return road;
    }
    static TFakeDiagrams& Diagrams(TRoad* road) { return dynamic_cast<TFakeDiagrams&>(*road->GetRoadSet()->Diagrammata); }
    // Ground() and Points() dereference this result unchecked, so they are meant for roads made
    // with a profile.
    TLse* Lse(const TRoad* road) const { return dynamic_cast<TLse*>(Project->LseByRoadSetId(road->RoadSetID)); }
    // A ground line of constant height over the road's length.
    void Ground(const TRoad* road, double y)
    {
        TLse& lse = *Lse(road);
        TMhkoLine* line = lse.NewMLine();
        // The small tolerance keeps the last station when the computed length falls a hair short
        // of a multiple of 100. A 2 km road gets 21 stations, 0 to 2000.
        for (double x = 0; x <= road->EndXth() + 1e-9; x += 100) {
            lse.NewSection(-1)->x = x;
            line->Addpoint(-1, y, true);
        }
    }
    // A copy of the values, not a pointer to the mandatory point, so a list taken before a second
    // run or an undo still holds the earlier state.
    struct TPoint {
        std::string Caption;
        double X, Y;
    };
    std::vector<TPoint> Points(const TRoad* road) const
    {
        std::vector<TPoint> out;
        for (const auto& p : Lse(road)->MandatoryPoints)
            out.push_back({p->fCaption, p->fX, p->fY});
        return out;
    }
};

std::string Axis(const char* name) { return TranslateTextFmt("Άξονας Δρόμου \"%s\"", {std::string(name)}); }
std::string Left(const char* name) { return TranslateTextFmt("Αριστ. Οριογρ. Δρόμου \"%s\"", {std::string(name)}); }
std::string Right(const char* name) { return TranslateTextFmt("Δεξιά Οριογρ. Δρόμου \"%s\"", {std::string(name)}); }

// Compares position by position, so the order of the points counts; a caller that can't rely on
// the order sorts both lists first.
void ExpectPoints(const std::vector<TCrossingProject::TPoint>& got, const std::vector<TCrossingProject::TPoint>& want)
{
    // On a mismatch this leaves only this helper, not the calling test, and keeps the loop from
    // indexing past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].Caption, want[i].Caption) << i;
        EXPECT_NEAR(got[i].X, want[i].X, 1e-6) << want[i].Caption;
        EXPECT_NEAR(got[i].Y, want[i].Y, 1e-6) << want[i].Caption;
    }
}

// Road A runs east along y = 0, road B north along x = 0; both 2 km long,
// crossing at their stations 1000. A's grade is level at 100, B's rises
// from 100 to 120; A slopes 2 % up to the left and 3 % down to the right,
// B 4 % up to the left and 1 % down to the right.
struct TCross : TCrossingProject {
    TRoad* A = Road("A", {{-1000, 0}, {1000, 0}});
    TRoad* B = Road("B", {{0, -1000}, {0, 1000}});
    TCross()
    {
        Diagrams(A).Codes = {{0, {{0, 100}, {2000, 100}}}, {-4, {{0, 2}, {2000, 2}}}, {4, {{0, -3}, {2000, -3}}}};
        Diagrams(B).Codes = {{0, {{0, 100}, {2000, 120}}}, {-4, {{0, 4}, {2000, 4}}}, {4, {{0, -1}, {2000, -1}}}};
    }
    // Distance of an edge line from its axis at station 1000, where the axes cross. Id -51 is the
    // left edge and 51 the right; the sign is dropped because the tests add or subtract the width
    // themselves.
    double Edge(const TRoad* road, int id) const { return std::fabs(road->ParLineByID(id)->ExtGetWidthAtXtH(1000)); }
};

}  // namespace

TEST(TwoLevelCrossing, EachProfileGetsTheOtherRoadsAxisAndEdgeHeights)
{
    TCross t;
    const double wBl = t.Edge(t.B, -51), wBr = t.Edge(t.B, 51), wAl = t.Edge(t.A, -51), wAr = t.Edge(t.A, 51);
    // The edges must lie clear of the axis, or the edge points would coincide with the axis point
    // and prove nothing.
    ASSERT_GT(wBl, 1);
    ASSERT_GT(wAl, 1);
    const std::vector<TCloneable*> sel{t.A, t.B};
    // Six is three points, axis and two edges, in each of the two profiles.
    EXPECT_EQ(CreateTwoLevelCrossing(t.Plan(), sel), 6);
    // B's left edge lies west of its axis, A's north of its own.
    ExpectPoints(t.Points(t.A), {{Axis("B"), 1000, 110},
                                 {Left("B"), 1000 - wBl, 110 + wBl * 4 / 100},
                                 {Right("B"), 1000 + wBr, 110 - wBr * 1 / 100}});
    // B's stations grow northwards, so A's left edge comes after the axis. For a width of 5 m the
    // points would be (1005, 100.10) and (995, 99.85). B's axis meets all three lines at A's
    // station 1000, so they share the base height 100.
    ExpectPoints(t.Points(t.B), {{Axis("A"), 1000, 100},
                                 {Left("A"), 1000 + wAl, 100 + wAl * 2 / 100},
                                 {Right("A"), 1000 - wAr, 100 - wAr * 3 / 100}});
    ASSERT_FALSE(t.Boxes.empty());
    EXPECT_EQ(t.Boxes.back().first, TranslateTextFmt("Έγινε εισαγωγή %d υποχρεωτικών σημείων.", {6}));
    // Neither road was ever built from its profile: a warning on each.
    for (TRoad* road : {t.A, t.B}) {
        ASSERT_FALSE(road->RoadMsg.empty());
        EXPECT_NE(road->RoadMsg.back().Text.find(road->Name()), std::string::npos);
    }
}

TEST(TwoLevelCrossing, ASecondRunRenewsThePointsAndEachProfileUndoesItsBlockAtOnce)
{
    TCross t;
    const std::vector<TCloneable*> sel{t.A, t.B};
    CreateTwoLevelCrossing(t.Plan(), sel);
    const auto first = t.Points(t.A);
    // Lifts B's grade by 100 at every station, so only the heights written into A's profile should
    // move, from 110 to 210 at the axis.
    TCrossingProject::Diagrams(t.B).Codes[0] = {{0, 200}, {2000, 220}};
    EXPECT_EQ(CreateTwoLevelCrossing(t.Plan(), sel), 6);
    const auto second = t.Points(t.A);
    // An equal count shows that the second run replaced the points; adding to them would give six.
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(second[i].Caption, first[i].Caption);
        EXPECT_NEAR(second[i].Y, first[i].Y + 100, 1e-6);
    }
    EXPECT_EQ(t.Points(t.B).size(), 3u);
    TUndo* undo = t.Lse(t.A)->GetUndo();
    ASSERT_NE(undo, nullptr);
    // The front caption is the latest action: one run is one undo step in this profile, however
    // many points it replaced.
    EXPECT_EQ(undo->UndoCaptions().front(), TranslateText("Ανταλλαγή στοιχείων μηκοτομών"));
    undo->UndoAction();
    // The first run's points are back (in whatever order the history puts
    // them).
    auto byCaption = [](std::vector<TCrossingProject::TPoint> v) {
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.Caption < b.Caption; });
        return v;
    };
    ExpectPoints(byCaption(t.Points(t.A)), byCaption(first));
    // The second step back goes behind the first run, when A had no mandatory points.
    undo->UndoAction();
    EXPECT_TRUE(t.Points(t.A).empty());
    EXPECT_EQ(t.Points(t.B).size(), 3u);  // B's history is its own
}

TEST(TwoLevelCrossing, TwoAxisCrossingsAreNumberedAndOneIsNot)
{
    TCrossingProject t;
    TRoad* A = t.Road("A", {{-1000, 0}, {1000, 0}});
    // The legs of V cut A's axis at x = -180 and x = 180, stations 820 and 1180 of A.
    TRoad* V = t.Road("V", {{-300, -200}, {0, 300}, {300, -200}});
    TCrossingProject::Diagrams(A).Codes = {{0, {{0, 100}, {2000, 100}}}};
    TCrossingProject::Diagrams(V).Codes = {{0, {{0, 90}, {2000, 90}}}};
    const std::vector<TCloneable*> sel{A, V};
    CreateTwoLevelCrossing(t.Plan(), sel);
    std::vector<std::string> captions;
    // Keeps only captions beginning with the axis text; the edge points are left out.
    for (const auto& p : t.Points(A))
        if (p.Caption.rfind(Axis("V"), 0) == 0)
            captions.push_back(p.Caption);
    EXPECT_EQ(captions, (std::vector<std::string>{Axis("V") + " 1", Axis("V") + " 2"}));
    for (const auto& p : t.Points(A))
        EXPECT_NEAR(p.Y, 90, 1e-9) << p.Caption;  // no cross slopes: edges at the axis height
}

TEST(TwoLevelCrossing, AGradeLineShortOfTheCrossingTakesTheGroundAndNoCrossSlope)
{
    TCross t;
    // B's grade line now stops at station 500, so it has no height at the crossing at 1000. A's
    // profile falls back on its own ground, 50, for all three points, although B's cross slopes
    // are still defined.
    TCrossingProject::Diagrams(t.B).Codes[0] = {{0, 100}, {500, 105}};
    t.Ground(t.A, 50);
    const std::vector<TCloneable*> sel{t.A, t.B};
    CreateTwoLevelCrossing(t.Plan(), sel);
    const auto points = t.Points(t.A);
    ASSERT_EQ(points.size(), 3u);
    for (const auto& p : points)
        EXPECT_NEAR(p.Y, 50, 1e-9) << p.Caption;
    // Without a ground line either, no point is written in place of a height.
    TCross u;
    // This fixture saved the registry and handler of the first one and is destroyed before it, so
    // both are handed back in order.
    TCrossingProject::Diagrams(u.B).Codes[0] = {{0, 100}, {500, 105}};
    const std::vector<TCloneable*> sel2{u.A, u.B};
    // The three are B's points, whose heights come from A's grade line, which does reach the
    // crossing.
    EXPECT_EQ(CreateTwoLevelCrossing(u.Plan(), sel2), 3);
    EXPECT_TRUE(u.Points(u.A).empty());
}

TEST(TwoLevelCrossing, AxesThatDoNotCrossStillGiveEdgePoints)
{
    // B ends 2 m short of A's axis; A's right edge (south) still meets B.
    TCrossingProject t;
    TRoad* A = t.Road("A", {{-1000, 0}, {1000, 0}});
    TRoad* B = t.Road("B", {{0, -1000}, {0, -2}});
    TCrossingProject::Diagrams(A).Codes = {{0, {{0, 100}, {2000, 100}}}};
    TCrossingProject::Diagrams(B).Codes = {{0, {{0, 90}, {2000, 90}}}};
    const std::vector<TCloneable*> sel{A, B};
    // Only a lower bound on the total; the exact contents of each profile are checked below.
    EXPECT_GE(CreateTwoLevelCrossing(t.Plan(), sel), 1);
    const auto points = t.Points(B);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].Caption, Right("A"));
    EXPECT_TRUE(t.Points(A).empty());  // B's edges end short of A's axis too
}

TEST(TwoLevelCrossing, TheCommandNeedsTwoRoadsNeitherDivergingFromTheOther)
{
    TCrossingProject t;
    TRoad* A = t.Road("A", {{-1000, 0}, {1000, 0}});
    TRoad* B = t.Road("B", {{0, -1000}, {0, 1000}});
    TRoad* C = t.Road("C", {{-1000, 500}, {1000, 500}});
    TInterchange* inter = t.Plan().NewInterchange();
    // B diverges from C, so that pair is refused in either order, although the two axes do cross
    // at (0, 500). A with B is still offered, since the junction does not join those two.
    inter->MainRoadId = C->RoadSetID;
    inter->DivergeRoadId = B->RoadSetID;
    struct TCase {
        std::vector<TCloneable*> Sel;
        bool Offered;
    };
    const std::vector<TCase> cases = {
        {{A}, false}, {{A, B, C}, false}, {{A, inter}, false}, {{A, B}, true}, {{B, C}, false}, {{C, B}, false},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ShowCreateTwoLevelCrossing(t.Plan(), c.Sel), c.Offered) << c.Sel.size();
    // Run without two roads, or without any profile: an error, nothing written.
    EXPECT_EQ(CreateTwoLevelCrossing(t.Plan(), {A}), -1);
    EXPECT_EQ(t.Boxes.back().first, TranslateText("Πρέπει να επιλέξετε δύο δρόμους."));
    EXPECT_EQ(t.Boxes.back().second, TMsgKind::Error);
    // D and E cross at (-500, -500), so the missing profiles are the only thing that can stop the
    // command.
    TRoad* D = t.Road("D", {{-500, -1000}, {-500, 1000}}, false);
    TRoad* E = t.Road("E", {{-1000, -500}, {1000, -500}}, false);
    EXPECT_EQ(CreateTwoLevelCrossing(t.Plan(), {D, E}), -1);
    EXPECT_EQ(t.Boxes.back().first, TranslateText("Δεν έχει γίνει ενημέρωση Μηκοτομής και στους 2 δρόμους."));
}

TEST(NewMandAtRoadCross, AnEdgeOfRoad1GivesRoad2ItsEdgeHeightAndRoad1TheAxisHeight)
{
    TCross t;
    TRealPoint sec{-1, -1};
    const double w = t.Edge(t.A, 51);
    // The first caption goes to road 2's point and the second to road 1's. A's right edge lies to
    // the south, so it meets B's axis before station 1000. With a width of 5 m B would get (995,
    // 99.85) and A (1000, 109.95).
    EXPECT_EQ(NewMandAtRoadCross(t.Plan(), t.A->ParLineByID(51), t.B->ParLineByID(0), sec, "on B", "on A", true, 0,
                                 0),
              2);
    ExpectPoints(t.Points(t.B), {{"on B", 1000 - w, 100 - w * 3 / 100}});
    // Road 1's point takes road 2's grade height, without edge correction.
    ExpectPoints(t.Points(t.A), {{"on A", 1000, 100 + 20 * (1000 - w) / 2000}});
    // The output point is the one written for road 2: its station and its height, cross slope
    // included.
    EXPECT_NEAR(sec.xi, 1000 - w, 1e-6);
    EXPECT_NEAR(sec.yi, 100 - w * 3 / 100, 1e-6);
    // Without BothRoads only road 2 is written.
    EXPECT_EQ(NewMandAtRoadCross(t.Plan(), t.A->ParLineByID(51), t.B->ParLineByID(0), sec, "on B", "x", false, 0, 0),
              1);
    // A still has just its point from the first call, and B's point with the repeated caption was
    // not doubled.
    EXPECT_EQ(t.Points(t.A).size(), 1u);
    EXPECT_EQ(t.Points(t.B).size(), 1u);
}

TEST(NewMandAtRoadCross, AMissingCrossSlopeIsReportedAndWritesNoPointWithoutAHeight)
{
    TCross t;
    // Code 4 is the right-hand slope, the one that edge 51 needs. Without it neither road gets a
    // point, though road 1's height would not depend on the slope.
    TCrossingProject::Diagrams(t.A).Codes.erase(4);
    // Starts at -1 so that the zeros checked at the end must have been written by the call.
    TRealPoint sec{-1, -1};
    EXPECT_EQ(NewMandAtRoadCross(t.Plan(), t.A->ParLineByID(51), t.B->ParLineByID(0), sec, "on B", "on A", true, 0,
                                 0),
              0);
    EXPECT_EQ(t.Boxes.back().first, TranslateText("Δεν βρέθηκε διάγραμμα επικλίσεων"));
    EXPECT_TRUE(t.Points(t.A).empty());
    EXPECT_TRUE(t.Points(t.B).empty());
    EXPECT_EQ(sec.xi, 0);
    EXPECT_EQ(sec.yi, 0);
}

TEST(NewMandAtRoadCross, TheNearestOfSeveralCrossingsOrTheGivenPointWithoutOne)
{
    TCrossingProject t;
    TRoad* A = t.Road("A", {{-1000, 0}, {1000, 0}});
    TRoad* V = t.Road("V", {{-300, -200}, {0, 300}, {300, -200}});
    TCrossingProject::Diagrams(A).Codes = {{0, {{0, 100}, {2000, 100}}}};
    TCrossingProject::Diagrams(V).Codes = {{0, {{0, 90}, {2000, 90}}}};
    TRealPoint sec;
    // A is road 2 here, so the output station is A's. The given point (170, 1) is about 10 m from
    // the crossing at x = 180 and 350 m from the one at x = -180.
    ASSERT_EQ(NewMandAtRoadCross(t.Plan(), V->ParLineByID(0), A->ParLineByID(0), sec, "m", "n", false, 170, 1), 1);
    // The crossing east of the apex, at x = 180.
    EXPECT_NEAR(sec.xi, 1180, 1e-6);
    ASSERT_EQ(NewMandAtRoadCross(t.Plan(), V->ParLineByID(0), A->ParLineByID(0), sec, "m", "n", false, 0, 0), 1);
    // From (0, 0) both crossings are 180 m away; the tie goes to the western one, which comes
    // first along both roads.
    EXPECT_NEAR(sec.xi, 820, 1e-6);
    // Parallel lines: nothing, unless both roads take the given point.
    TRoad* P = t.Road("P", {{-1000, 50}, {1000, 50}});
    TCrossingProject::Diagrams(P).Codes = {{0, {{0, 80}, {2000, 80}}}};
    EXPECT_EQ(NewMandAtRoadCross(t.Plan(), P->ParLineByID(0), A->ParLineByID(0), sec, "m", "n", false, 100, 25), 0);
    // With no crossing, the given point (100, 25), midway between the lines, is projected onto
    // each road: station 1100 on A, with P's grade height of 80.
    EXPECT_EQ(NewMandAtRoadCross(t.Plan(), P->ParLineByID(0), A->ParLineByID(0), sec, "m", "n", true, 100, 25), 2);
    EXPECT_NEAR(sec.xi, 1100, 1e-6);
    EXPECT_NEAR(sec.yi, 80, 1e-9);
}

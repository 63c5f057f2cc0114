// Grade lines projected from another road: from its profile's current grade
// line, or from its road set's grade-line diagram, across the section
// stations of this road.
#include "profile/model/lse.h"

#include "core/message_box.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "profile/model/lse_poly_pi.h"
#include "road/dia_place.h"
#include "road/road.h"
#include "road/road_pi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

class TTwoRoadPlan : public TPlanNetworkModel {
public:
    void Load(TKesFile&) override {}
    void Save(TKesFile&) override {}
    TCloneable* RoadByRoadSetId(int32_t id) const override
    {
        for (const auto& r : Roads)
            if (r->RoadSetID == id)
                return r.get();
        return nullptr;
    }
    std::vector<int32_t> RoadSetIds() const override { return {}; }
    std::optional<TBuildInfo> RoadBuildInfo(int32_t) const override { return std::nullopt; }
    bool DeletingRoad(TCloneable&, bool) override { return false; }
    std::optional<std::vector<TSectionStation>> RoadSectionStations(int32_t) const override { return {}; }
    std::vector<std::unique_ptr<TRoad>> Roads;
};

// A road set's grade-line diagram: 200 + the station.
class TGradeDiagram : public TRoadSetDiagrams, public ILseDiagrams {
public:
    void SetRoadSetId(int32_t) override {}
    void Clear() override {}
    void Load(TKesFile&, const std::string&) override {}
    void Save(TKesFile&, const std::string&) override {}
    bool HasDiagram(int code) const override { return code == 0; }
    void ResetDiagram(int, const std::string&) override {}
    void AddDiagramPoint(int, double, double, double) override {}
    int PolySlopeAt(int, double, double&) const override { return -1; }
    double ValueAt(int code, double x) const override { return code == 0 && x <= 150 ? 200 + x : Undefined; }
};

// Road A runs east from (0, 0) to (200, 0) with section stations every 50 m;
// road B runs east 30 m north of it, from (-10, 30) to (160, 30), so that
// A's section line at station k crosses B at B's station k + 10, and A's
// last one (200) lies beyond B's end.
struct TTwoRoads {
    TProject Project;
    TTwoRoadPlan* Plan = nullptr;
    TRoad* A = nullptr;
    TRoad* B = nullptr;
    TRoadSet* SetA = nullptr;
    TRoadSet* SetB = nullptr;
    TLse LseA{&Project};
    TLse LseB{&Project};
    std::vector<std::string> Shown;
    TMessageBoxHandler Previous;

    TTwoRoads()
    {
        auto plan = std::make_unique<TTwoRoadPlan>();
        Plan = plan.get();
        Project.Horiz = std::move(plan);
        SetA = Project.Manager->AddRoadSet(-1);
        SetA->Name = "Κύριος";
        SetB = Project.Manager->AddRoadSet(-1);
        SetB->Name = "Παράπλευρος";
        A = Road(SetA->Id, 0, 0, 200, 0);
        B = Road(SetB->Id, -10, 30, 160, 30);
        A->DiaPlaceList.clear();  // the stations the calculation placed
        for (double k = 0; k <= 200; k += 50) {
            auto place = std::make_unique<TDiaPlace>(A);
            place->KiloPos = k;
            place->X = k;
            place->Y = 0;
            A->DiaPlaceList.push_back(std::move(place));
        }
        LseA.SetRoadSetId(SetA->Id);
        LseB.SetRoadSetId(SetB->Id);
        Previous = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Shown.push_back(r.Text);
            return 0;
        });
    }
    ~TTwoRoads() { SetMessageBoxHandler(Previous); }

    TRoad* Road(int32_t set, double x1, double y1, double x2, double y2)
    {
        auto road = std::make_unique<TRoad>(&Project);
        road->RoadSetID = set;
        for (auto [x, y] : {std::pair{x1, y1}, std::pair{x2, y2}}) {
            TRoadPI* pi = road->NewPI();
            pi->X = x;
            pi->Y = y;
        }
        road->Calculate();
        Plan->Roads.push_back(std::move(road));
        return Plan->Roads.back().get();
    }
};

std::vector<std::pair<double, double>> PIs(const TPolyLine& line)
{
    std::vector<std::pair<double, double>> out;
    for (const auto& pi : line.PIList)
        out.emplace_back(pi->x, pi->y);
    return out;
}

void ExpectPIs(const TPolyLine& line, const std::vector<std::pair<double, double>>& want)
{
    const auto got = PIs(line);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-6) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-6) << i;
    }
    for (const auto& pi : line.PIList)
        EXPECT_EQ(pi->Radius(), 0);
}

}  // namespace

TEST(ProjectedGradeLines, AStationOfThisRoadTakesTheElevationAcrossFromItOnTheOtherRoad)
{
    TTwoRoads t;
    ASSERT_TRUE(t.A->Calculated);
    ASSERT_TRUE(t.B->Calculated);
    double sign = 0;
    EXPECT_NEAR(t.B->KmPosOfMainRoadDiaplace(*t.A->DiaPlaceList[1], sign), 60, 1e-6);
    EXPECT_EQ(sign, 1);
    // Past B's end the walk follows its prolonged last tangent: station 210,
    // where neither B's grade line nor its diagram gives an elevation.
    EXPECT_NEAR(t.B->KmPosOfMainRoadDiaplace(*t.A->DiaPlaceList[4], sign), 210, 1e-6);

    // B's profile: 100 at its start, 117 at its end (+10 %).
    TPolyLine* grade = t.LseB.NewPLine();
    grade->Addpoint(-1, 0, 100);
    grade->Addpoint(-1, 170, 117);
    grade->CalcAllPIs();
    const int64_t before = t.LseA.PLines.Count();
    TPolyLine* fromLse = t.LseA.NewPLineFromLseRoad(&t.LseB);
    ASSERT_NE(fromLse, nullptr);
    EXPECT_EQ(t.LseA.PLines.Count(), before + 1);
    ExpectPIs(*fromLse, {{0, 101}, {50, 106}, {100, 111}, {150, 116}});

    TPolyLine* fromPlan = t.LseA.NewPLineFromOrzRoad(t.B);
    EXPECT_EQ(fromPlan, nullptr);
    t.SetB->Diagrammata = std::make_unique<TGradeDiagram>();
    fromPlan = t.LseA.NewPLineFromOrzRoad(t.B);
    ASSERT_NE(fromPlan, nullptr);
    ExpectPIs(*fromPlan, {{0, 210}, {50, 260}, {100, 310}});
    EXPECT_EQ(t.Shown, std::vector<std::string>{
                           "Δεν βρέθηκε το διάγραμμα μηκοτομής για το δρόμο \"Παράπλευρος\" στην οριζοντιογραφία"});
}

TEST(ProjectedGradeLines, AMissingRoadOrGradeLineWarnsAndMakesNoLine)
{
    TTwoRoads t;
    // B's profile has no grade line.
    EXPECT_EQ(t.LseA.NewPLineFromLseRoad(&t.LseB), nullptr);
    // B's road is gone from the plan.
    TLse orphan(&t.Project);
    orphan.SetRoadSetId(t.SetB->Id + 50);
    EXPECT_EQ(t.LseA.NewPLineFromLseRoad(&orphan), nullptr);
    // This road is gone from the plan.
    t.LseA.SetRoadSetId(t.SetA->Id + 50);
    EXPECT_EQ(t.LseA.NewPLineFromLseRoad(&t.LseB), nullptr);
    EXPECT_EQ(t.LseA.NewPLineFromOrzRoad(t.B), nullptr);
    EXPECT_TRUE(t.LseA.PLines.Empty());
    EXPECT_EQ(t.Shown, (std::vector<std::string>{"Δεν υπάρχει τρέχουσα πολυγωνική για τον δρόμο \"Παράπλευρος\"",
                                                 "Δεν βρέθηκε ο δρόμος για την επιλεγμένη Μηκοτομή στην οριζοντιογραφία",
                                                 "Δεν βρέθηκε ο τρέχων δρόμος στην οριζοντιογραφία",
                                                 "Δεν βρέθηκε ο τρέχων δρόμος στην οριζοντιογραφία"}));
}

// Curve groups on vertices that cannot carry them: collinear, coincident and
// reversing vertices, for every curve type. A vertex that cannot be solved
// fails with a message of its own and leaves no value that is not a number.
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/kloth_element.h"
#include "geometry/transition_curve.h"
#include "road/diaplat.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/tests/test_road_builder.h"

#include "core/stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace vialtro;

namespace {

// A stream that keeps every 8-byte field written to it as a number: the
// records of a vertex and of its elements write their reals one by one.
class TRealFields : public TStream {
public:
    std::vector<double> Values;
    int32_t Read(void*, int32_t) override { return 0; }
    int32_t Write(const void* data, int32_t count) override
    {
        if (count == 8) {
            double v;
            std::memcpy(&v, data, 8);
            Values.push_back(v);
        }
        return count;
    }
    int64_t Seek(int64_t, TSeekOrigin) override { return 0; }
    void SetSize(int64_t) override {}
};

// The reals of the vertex and its elements that are not numbers.
int NonFinite(const TRoadPI& pi)
{
    TRealFields fields;
    pi.SaveToStream(fields);
    int bad = 0;
    for (double v : fields.Values)
        bad += !std::isfinite(v);
    return bad;
}

// The curve of `kind` on vertex 1 with radii and transitions that fit a
// usual turn.
void SetCurve(TRoad& road, int kind)
{
    TRoadPI& pi = *road.iPI(1);
    switch (kind) {
    case KorClassic: {
        pi.KorType = KorClassic;
        pi.DefaultElements();
        static_cast<TCycleElement*>(pi.Element(1))->R = 60;
        for (int k : {0, 2}) {
            auto* t = static_cast<TKlothElement*>(pi.Element(k));
            t->R = 60;
            t->A = 30;
            KlothParams(60, t->A, t->L, t->e, 0);
        }
        break;
    }
    case KorCubic: {
        pi.KorType = KorCubic;
        pi.DefaultElements();
        static_cast<TCycleElement*>(pi.Element(1))->R = 60;
        for (int k : {0, 2}) {
            auto* e = static_cast<TCubicElement*>(pi.Element(k));
            e->R = 60;
            e->L = 15;
            TransitionParams(60, e->A, e->L, e->e, 1, 0);
        }
        break;
    }
    case KorKanistr: {
        pi.KorType = KorKanistr;
        pi.DefaultElements();
        static_cast<TCycleSideElement*>(pi.Element(0))->R = 90;
        static_cast<TCycleSideElement*>(pi.Element(2))->R = 90;
        auto* mid = static_cast<TCycleElement*>(pi.Element(1));
        mid->R = 50;
        mid->e1 = mid->e2 = 0.5;
        break;
    }
    default:
        test_road::TwoVertexGroup(road, 1, kind, 80, 60, 40, 35);
        break;
    }
}

struct TShape {
    const char* Name;
    std::vector<std::pair<double, double>> Points;
    // Nearly in line but a true turn: the vertices may also turn to opposite
    // sides, which fails a two-vertex curve without a message of its own.
    bool Turning = false;
};

}  // namespace

TEST(DegenerateVertices, EveryCurveTypeFailsWithAMessageOrGivesNumbers)
{
    const std::vector<TShape> shapes = {
        {"collinear", {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
        {"four collinear", {{0, 0}, {100, 0}, {200, 0}, {300, 0}}},
        {"collinear to a micrometre", {{0, 0}, {100, 1e-6}, {200, 0}, {300, 1e-6}, {400, 0}}},
        {"collinear to a centimetre", {{0, 0}, {100, 0.01}, {200, 0}, {300, 0.01}, {400, 0}}, true},
        {"collinear with a turn after", {{0, 0}, {100, 0}, {200, 0}, {300, 60}, {400, 60}}},
        {"coincident with the one before", {{0, 0}, {0, 0}, {100, 50}, {200, 0}, {300, 0}}},
        {"coincident with the one after", {{0, 0}, {100, 0}, {100, 0}, {200, 60}, {300, 60}}},
        {"three coincident", {{50, 50}, {50, 50}, {50, 50}, {150, 0}, {250, 0}}},
        {"reversing", {{0, 0}, {100, 0}, {20, 0}, {120, 0}, {40, 0}}},
        {"reversing on the second", {{0, 0}, {100, 0}, {200, 30}, {100, 60}, {0, 60}}},
        {"almost reversing", {{0, 0}, {100, 0}, {0, 1e-7}, {100, 2e-7}, {0, 3e-7}}},
    };
    for (int kind : {KorClassic, KorCubic, KorKanistr, KorEgg, KorTwoClassic, KorTwoArcs})
        for (const TShape& shape : shapes) {
            const std::string what = std::string(shape.Name) + ", curve type " + std::to_string(kind);
            TRoad road;
            road.AutoDiaPlace = false;
            for (auto [x, y] : shape.Points) {
                TRoadPI* pi = road.NewPI();
                pi->X = x;
                pi->Y = y;
            }
            SetCurve(road, kind);
            road.Calculate();
            for (int i = 0; i < road.PICount(); ++i)
                EXPECT_EQ(NonFinite(*road.iPI(i)), 0) << what << ", vertex " << i;
            if (road.Calculated || shape.Turning) {
                EXPECT_TRUE(std::isfinite(road.EndXth())) << what;
                continue;
            }
            // Not calculated: an error names a vertex of the road.
            int errors = 0;
            for (const TRoadMessage& m : road.RoadMsg)
                errors += m.Text.rfind("[Λάθος]", 0) == 0 && m.Text.find("Κ") != std::string::npos;
            EXPECT_GT(errors, 0) << what;
        }
}

namespace {

TRoad& Polygon(TRoad& road, std::initializer_list<std::pair<double, double>> points)
{
    road.AutoDiaPlace = false;
    for (auto [x, y] : points) {
        TRoadPI* pi = road.NewPI();
        pi->X = x;
        pi->Y = y;
    }
    return road;
}

int Messages(const TRoad& road, const std::string& part)
{
    int n = 0;
    for (const TRoadMessage& m : road.RoadMsg)
        n += m.Text.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(DegenerateVertices, EggCurveOnCollinearVerticesFailsWithoutNaN)
{
    TRoad road;
    Polygon(road, {{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    TRoadPI& pi = test_road::TwoVertexGroup(road, 1, KorEgg, 80, 60, 40, 35);
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    EXPECT_EQ(Messages(road, "[Λάθος] Κορυφή Κ2: Μη μηδενική ακτίνα σε ευθεία."), 1);
    EXPECT_EQ(Messages(road, "[Λάθος] Κορυφή Κ3: Μη μηδενική ακτίνα σε ευθεία."), 1);
    EXPECT_DOUBLE_EQ(pi.KKiloPos, 100);
    EXPECT_EQ(pi.KA, 0);
    EXPECT_EQ(pi.KAT, 0);
    for (const auto& e : pi.Elements) {
        EXPECT_EQ(e->X1, 100);
        EXPECT_EQ(e->Y2, 0);
        EXPECT_EQ(e->Length, 0);
    }
    EXPECT_TRUE(std::isfinite(road.EndXth()));
    // The values entered stay.
    EXPECT_EQ(static_cast<TCycleElement*>(pi.Element(1))->R, 80);
    EXPECT_EQ(static_cast<TKlothElement*>(pi.Element(0))->A, 40);
}

TEST(DegenerateVertices, CoordinatesBeyondTheProjectRangeAreRefused)
{
    for (double far : {1e300, 1e12, MaxProjectCoordinate + 1}) {
        TRoad road;
        Polygon(road, {{0, 0}, {100, 0}, {far, 50}, {300, 0}, {400, 10}, {500, 0}});
        road.Calculate();
        EXPECT_FALSE(road.Calculated) << far;
        EXPECT_EQ(Messages(road, "[Λάθος] Κορυφή Κ3: Οι συντεταγμένες της κορυφής είναι εκτός της περιοχής του έργου."), 1)
            << far;
        for (int i = 0; i < road.PICount(); ++i)
            EXPECT_EQ(NonFinite(*road.iPI(i)), 0) << far << ", vertex " << i;
        EXPECT_TRUE(std::isfinite(road.EndXth())) << far;
    }
    // Every vertex far out: each is refused.
    TRoad all;
    Polygon(all, {{1e300, 0}, {2e300, 1e299}, {3e300, 0}});
    all.Calculate();
    EXPECT_FALSE(all.Calculated);
    EXPECT_EQ(Messages(all, "είναι εκτός της περιοχής του έργου."), 3);
    EXPECT_TRUE(std::isfinite(all.EndXth()));
    // At the edge of the range the road is calculated.
    TRoad edge;
    const double m = MaxProjectCoordinate;
    Polygon(edge, {{m - 300, -m}, {m - 200, -m + 20}, {m - 100, -m}, {m, -m + 10}});
    edge.Calculate();
    EXPECT_TRUE(edge.Calculated);
    // Its stations keep their millimetres.
    EXPECT_NEAR(edge.EndXth(), 2 * std::hypot(100.0, 20.0) + std::hypot(100.0, 10.0), 1e-3);
}

TEST(DegenerateVertices, CoincidentVerticesAreSaidToCoincideNotToOverlap)
{
    TRoad road;
    Polygon(road, {{0, 0}, {100, 0}, {100, 0}, {200, 50}, {300, 0}});
    // Corners without curves.
    for (int i : {1, 2, 3})
        test_road::CornerVertex(road, i);
    road.Calculate();
    EXPECT_FALSE(road.Calculated);
    EXPECT_EQ(Messages(road, "[Λάθος] Οι κορυφές Κ2 και Κ3 συμπίπτουν."), 1);
    EXPECT_EQ(Messages(road, "Επικάλυψη καμπυλών"), 0);
    EXPECT_EQ(Messages(road, "0.00 + 0.00"), 0);
}

TEST(DegenerateVertices, WideningWithoutLengthOrWidthIsSaidSoNotAnOverlapOfRadii)
{
    TRoad road;
    Polygon(road, {{0, 0}, {300, 0}});
    road.Calculate(true);
    ASSERT_TRUE(road.Calculated);
    TDiaplat* parabolas = road.NewDiaplat(-101, 50, 1, 0, 0, 0, DiaplParabolas, nullptr);
    TDiaplat* arcs = road.NewDiaplat(101, 120, 1, 0, 2, 2, DiaplArcs, nullptr);
    TDiaplat* flat = road.NewDiaplat(51, 200, 0, 30, 2, 2, DiaplParabolas, nullptr);
    road.ClearRoadMsg();
    road.DiaplatChanged();
    EXPECT_FALSE(parabolas->Valid);
    EXPECT_FALSE(arcs->Valid);
    EXPECT_FALSE(flat->Valid);
    EXPECT_EQ(Messages(road, "Μηδενικό μήκος διαπλάτυνσης."), 2);
    EXPECT_EQ(Messages(road, "Μηδενικό πλάτος διαπλάτυνσης."), 1);
    EXPECT_EQ(Messages(road, "Επικάλυψη ακτίνων"), 0);
    // A real overlap of the radii keeps its message.
    road.NewDiaplat(-51, 250, 1, 3, 2, 2, DiaplParabolas, nullptr);
    road.ClearRoadMsg();
    road.DiaplatChanged();
    EXPECT_EQ(Messages(road, "Επικάλυψη ακτίνων κατά 1.00 m."), 1);
}

// The alignment elements of a curve group: texts, radii, point searches and
// their records.
#include "geometry/clothoid.h"
#include "geometry/cubic_element.h"
#include "geometry/cycle_element.h"
#include "geometry/egg_element.h"
#include "geometry/kloth_element.h"
#include "geometry/plane_geometry.h"

#include "core/tests/test_folders.h"
#include "document/block_stream.h"
#include "document/kes_file.h"
#include "document/record_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace vialtro;

namespace {

// A vertex at the origin whose road runs along one arc of the element.
class TArcVertex : public TElementVertex {
public:
    TKorAngles Angles;
    TRealPoint Point;
    int32_t Kind = 1;
    // Null until a test sets it; AxisAt then answers Undefined and leaves x and y unwritten, so a
    // test that searches along the axis must set it or override AxisAt.
    const TKorElement* AxisElement = nullptr;
    TKorAngles StoredAngles() const override { return Angles; }
    TRealPoint VertexPoint() const override { return Point; }
    int32_t VertexKorType() const override { return Kind; }
    // The vertex stands in as its own successor: both Next methods answer from its own Angles.
    double NextVertexDelta() const override { return Angles.Delta; }
    TKorAngles NextVertexAngles() const override { return Angles; }
    double AxisAt(double s, double& x, double& y) const override
    {
        return AxisElement ? AxisElement->AngleXYOfKiloPos(s, x, y) : Undefined;
    }
};

// A left turn at the origin: from the west, turning 90 degrees to the north.
TKorAngles LeftQuarterTurn()
{
    // Alpha points back west along the incoming leg, Beta north along the outgoing one; Lamda 135
    // lies halfway between 180 and 90.
    TKorAngles a;
    a.Alpha = 180;
    a.Delta = 90;
    a.Beta = 90;
    a.Lamda = 135;
    return a;
}

TEST(KorElement, TextsAndRadii)
{
    TCycleElement arc;
    arc.R = 250;
    EXPECT_EQ(arc.GetString(), "R = 250.000");
    TEggElement egg;
    EXPECT_EQ(egg.GetString(), "");
    TKlothElement k;
    k.ElementType = ElementKlothIn;
    k.L = 40.5;
    k.A = 90;
    k.Kilopos = 100;
    k.Length = 40.5;
    EXPECT_EQ(k.GetString(), "L = 40.500");
    // An entry clothoid starts straight, so the radius at its first station is infinite and -1 is
    // answered in its place.
    EXPECT_EQ(k.RadiusAtKiloPos(100), -1);
    // The radius is A^2 / l with l measured from the straight end: station 120 is 20 past Kilopos
    // 100, giving 8100 / 20 = 405.
    EXPECT_NEAR(k.RadiusAtKiloPos(120), 90.0 * 90 / 20, 1e-12);
    k.ElementType = ElementKlothOut;
    // On an exit clothoid the straight end is the last station, 100 + 40.5 = 140.5.
    EXPECT_EQ(k.RadiusAtKiloPos(140.5), -1);
    EXPECT_EQ(k.AxisKlothAngle(200), 0);
    EXPECT_EQ(CreateKorElement(99, nullptr), nullptr);
    EXPECT_EQ(CreateKorElement(31, nullptr)->ElementType, 31);
    EXPECT_EQ(k.CurveType(), 1);
    EXPECT_EQ(arc.CurveType(), 0);
    EXPECT_EQ(TCubicElement().CurveType(), 4);
}

TEST(KorElement, ArcAnswersPointsInsideItsSweepOnly)
{
    TArcVertex v;
    v.Angles = LeftQuarterTurn();
    TCycleElement arc;
    arc.Koryfi = &v;
    arc.ElementType = ElementArc;
    // Centre (0, 100), from (0, 0) heading east to (100, 100) heading north.
    arc.R = 100;
    arc.XO = 0;
    arc.YO = 100;
    arc.X1 = 0;
    arc.Y1 = 0;
    arc.X2 = 100;
    arc.Y2 = 100;
    arc.Kilopos = 10;
    // A quarter of the circumference: 100 * pi / 2 = 50 pi, about 157.08, so the stations run from
    // 10 to 167.08.
    arc.Length = M_PI * 50;
    double x, y;
    const double az = arc.AngleXYOfKiloPos(10 + M_PI * 25, x, y);
    EXPECT_NEAR(x, 100 * std::sin(M_PI / 4), 1e-9);
    EXPECT_NEAR(az, 45, 1e-9);
    double km = -1, d = 0;
    // The mid-arc point (70.71, 29.29) is moved away from the centre by a factor of 1.1, to 110
    // from it. The station must stay that of the middle and the offset must be 110 - 100 = 10.
    ASSERT_TRUE(arc.KmPosOfPoint(x * 1.1, 100 - (100 - y) * 1.1, km, d));
    EXPECT_NEAR(km, 10 + M_PI * 25, 1e-9);
    EXPECT_NEAR(d, 10, 1e-9);  // outside the turn: to the right
    // The -1 is a marker: (-50, 50) lies west of the start radius, outside the sweep, and a
    // refused point must leave km untouched.
    km = -1;
    EXPECT_FALSE(arc.KmPosOfPoint(-50, 50, km, d));
    EXPECT_EQ(km, -1);
    // A point on the start radius.
    ASSERT_TRUE(arc.KmPosOfPoint(0, 20, km, d));
    EXPECT_EQ(km, 10);
    // (0, 20) is 80 from the centre, so 20 inside the left turn; offsets to the left are negative.
    EXPECT_NEAR(d, -20, 1e-12);
    // The centre is offered as a snap.
    double sx, sy;
    EXPECT_TRUE(arc.SnapOnFeature(sx, sy, 1, 101, 2));
    EXPECT_EQ(sy, 100);
}

// An entry clothoid on the x axis from the origin, left turn.
struct TClothoidFixture {
    // Vertex and element point at each other once the constructor has run. A copy of the fixture
    // would still point into the one it was copied from, so use it in place.
    TArcVertex v;
    TKlothElement k;
    TClothoidFixture()
    {
        v.Angles = LeftQuarterTurn();
        v.Point = {200, 0};
        k.Koryfi = &v;
        k.ElementType = ElementKlothIn;
        // A, L and R must agree through A^2 = R * L: 100 * 100 = 200 * 50. Changing one of them
        // alone breaks the end point and the centre worked out below.
        k.A = 100;
        k.L = 50;
        k.R = 200;
        k.Length = 50;
        k.Kilopos = 0;
        double x, y;
        KlothXY(50, 100, x, y);
        k.X2 = x;
        k.Y2 = y;
        // The centre of the joined arc, on the normal at the end.
        const double tau = 50.0 * 50 / (2 * 100 * 100);
        // tau is the turn at the end, 2500 / 20000 = 0.125 radians. The left normal there is (-sin
        // tau, cos tau), and the centre lies R = 200 along it.
        k.XO = x - 200 * std::sin(tau);
        k.YO = y + 200 * std::cos(tau);
        v.AxisElement = &k;
    }
};

TEST(KorElement, ClothoidStationOfAPointAndItsShortcuts)
{
    TClothoidFixture f;
    double x, y;
    const double az = f.k.AngleXYOfKiloPos(30, x, y);
    // The heading after l metres is l^2 / (2 A^2) radians; the factor is 90 / pi, which gives it
    // in degrees. At 30 m that is 0.09 * 28.648 = 2.578 degrees.
    EXPECT_NEAR(az, 30.0 * 30 / (100 * 100) * 28.64788975654116, 1e-9);
    // The point is set off 7 m along the left normal, so the search must return station 30 and an
    // offset of -7.
    const double n = DegToRad(az + 90);
    double km = 0, d = 0;
    ASSERT_TRUE(f.k.KmPosOfPoint(x + 7 * std::cos(n), y + 7 * std::sin(n), km, d));
    EXPECT_NEAR(km, 30, 1e-7);
    EXPECT_NEAR(d, -7, 1e-7);
    // On the start normal: the start, without a search.
    ASSERT_TRUE(f.k.KmPosOfPoint(0, 5, km, d));
    EXPECT_EQ(km, 0);
    EXPECT_NEAR(d, -5, 1e-12);
    // Before the start normal: not this element's point.
    km = 77;
    EXPECT_FALSE(f.k.KmPosOfPoint(-10, 5, km, d));
    EXPECT_EQ(km, 77);
}

TEST(KorElement, TransitionSearchesGiveUpAfterTheirEvaluationLimit)
{
    // An axis that always answers a point just ahead of the searched one:
    // the bracket shrinks by a few millionths a step and never closes.
    class TStuckVertex : public TArcVertex {
    public:
        double AxisAt(double, double& x, double& y) const override
        {
            // The answer ignores the station asked for: with heading 0 the axis point stays 1e-6
            // ahead of (20, 3), so no station brings the remaining distance to zero.
            x = 20 + 1e-6;
            y = 3;
            return 0;
        }
    };
    TClothoidFixture f;
    TStuckVertex stuck;
    stuck.Angles = f.v.Angles;
    stuck.Point = f.v.Point;
    f.k.Koryfi = &stuck;
    double km = 5, d = 0;
    EXPECT_FALSE(f.k.KmPosOfPoint(20, 3, km, d));
    TCubicElement c;
    c.Koryfi = &stuck;
    c.ElementType = ElementCubicIn;
    c.L = c.Length = 50;
    c.R = 200;
    c.A = 100;
    // The cubic borrows the clothoid's end point and centre, so the same query point (20, 3) suits
    // both elements.
    c.X2 = f.k.X2;
    c.Y2 = f.k.Y2;
    c.XO = f.k.XO;
    c.YO = f.k.YO;
    EXPECT_FALSE(c.KmPosOfPoint(20, 3, km, d));
    // Checked after both searches: neither may overwrite the 5 when it gives up.
    EXPECT_EQ(km, 5);
}

// ---- records ----

std::string ReadAll(const std::filesystem::path& p)
{
    // Binary mode keeps the bytes as stored; newline translation would spoil the comparison on
    // some platforms.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every element class with distinct values, written as a vertex writes it:
// one record per element holding its code and its two records.
std::vector<std::unique_ptr<TKorElement>> SampleElements()
{
    std::vector<std::unique_ptr<TKorElement>> list;
    // The counter runs on across all elements, so no two doubles set here are equal and a swapped
    // or skipped field shows up. The order of codes and assignments therefore fixes the golden
    // bytes.
    double v = 1;
    for (int32_t code : {10, 11, 21, 41, 30}) {
        auto e = CreateKorElement(code, nullptr);
        for (double* p : {&e->Length, &e->Kilopos, &e->X1, &e->Y1, &e->X2, &e->Y2, &e->XZ1, &e->YZ1, &e->XZ2,
                          &e->YZ2, &e->XK, &e->YK, &e->f})
            *p = v++;
        if (auto* c = dynamic_cast<TCycleElement*>(e.get())) {
            c->R = v++;
            c->e2 = v++;
            c->YE0T = v++;
        } else if (auto* s = dynamic_cast<TCycleSideElement*>(e.get())) {
            s->KA = v++;
            s->e = v++;
        } else if (auto* t = dynamic_cast<TTransitionFields*>(e.get())) {
            t->R = v++;
            t->MT = v++;
            t->XE = v++;
            // The cubic shares the transition fields, so it is picked out inside this branch; a
            // later else-if for it would not be reached.
            if (auto* cu = dynamic_cast<TCubicElement*>(e.get()))
                cu->ParabolaType = 3;
        } else if (auto* g = dynamic_cast<TEggElement*>(e.get())) {
            g->R1 = v++;
            g->MT = v++;
            g->XO2 = v++;
        }
        list.push_back(std::move(e));
    }
    return list;
}

// Checks the layout in two ways, by total size and byte for byte against a stored file, then reads
// the elements back and clones the originals.
TEST(KorElement, RecordsKeepTheirByteLayoutAndReadBack)
{
    vialtro::testing::TempFolder folder;
    const auto path = folder.Path / "elements.qzw";
    const auto elements = SampleElements();
    {
        auto container = TKesFile::Rewrite(path);
        TRecordStream s = TRecordStream::CreateNew(*container, "Elements");
        for (const auto& e : elements) {
            s.BeginRecord();
            const int32_t code = e->ElementType;
            s.Write(&code, 4);
            e->SaveToStream(s);
            s.EndRecord();
        }
        // The stream is closed before its container, and the scope ends before the file is opened
        // for reading.
        s.Close();
        container->Close();
    }
    std::string bytes;
    {
        auto container = TKesFile::CreateRead(path);
        TBlockStream b(*container, "Elements");
        bytes.resize(static_cast<size_t>(b.Size()));
        b.Read(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
    // 13 doubles, then 9, 7, 12, 12 and an int32, 16 by class, each record
    // after its packed size.
    const size_t expected = 5 * (4 + 4 + 4 + 13 * 8 + 4) + 9 * 8 + 7 * 8 + 12 * 8 + 12 * 8 + 4 + 16 * 8;
    // Each element takes 16 bytes for three record sizes and its code, plus 104 for the shared
    // doubles: 5 * 120 = 600. The class parts add 452, making 1052.
    EXPECT_EQ(bytes.size(), expected);
    const auto golden = std::filesystem::path(VIALTRO_TEST_DATA) / "element_records.bin";
    // A missing golden file is written from the current bytes and the test fails for that run, so
    // a new reference cannot pass unnoticed. The comparison after it then reads the file just
    // written.
    if (!std::filesystem::exists(golden)) {
        std::ofstream(golden, std::ios::binary) << bytes;
        ADD_FAILURE() << "wrote the golden file " << golden;
    }
    EXPECT_EQ(bytes, ReadAll(golden));

    auto container = TKesFile::CreateRead(path);
    TRecordStream s(*container, "Elements");
    for (const auto& e : elements) {
        ASSERT_GE(s.ReadRecord(), 0);
        int32_t code = 0;
        // The code comes first because it selects the class that must read the rest of the record.
        s.Read(&code, 4);
        auto copy = CreateKorElement(code, nullptr);
        ASSERT_NE(copy, nullptr);
        copy->LoadFromStream(s);
        s.EndRecord();
        EXPECT_EQ(copy->f, e->f);
        EXPECT_EQ(copy->YK, e->YK);
        // CloneObject hands over ownership through a base pointer; release and the cast move it
        // into a pointer of the element type without a second owner.
        auto clone = std::unique_ptr<TKorElement>(static_cast<TKorElement*>(e->CloneObject(nullptr).release()));
        ASSERT_NE(clone, nullptr);
        if (auto* c = dynamic_cast<TCycleElement*>(copy.get())) {
            // The static cast holds because the copy was created from the code that e wrote, so
            // both have the same class.
            EXPECT_EQ(c->YE0T, static_cast<TCycleElement&>(*e).YE0T);
            EXPECT_EQ(static_cast<TCycleElement&>(*clone).YE0T, c->YE0T);
        }
        if (auto* c = dynamic_cast<TCubicElement*>(copy.get())) {
            EXPECT_EQ(c->ParabolaType, 3);
        }
        if (auto* c = dynamic_cast<TEggElement*>(copy.get())) {
            EXPECT_EQ(c->XO2, static_cast<TEggElement&>(*e).XO2);
        }
    }
}

}  // namespace

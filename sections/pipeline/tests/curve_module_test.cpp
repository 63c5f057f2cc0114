// A drawn curve turned into a module of the typical section being edited,
// placed back at the section's station, and moved with its module.
#include "sections/diatomh.h"
#include "sections/pipeline/module_curve.h"
#include "sections/pipeline/tests/section_fixture.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// The module's points placed at the station.
std::vector<std::pair<double, double>> Placed(TTypikh& typ, TTypModule& m)
{
    // The points are placed by the typical section itself, so comparing the result with the drawn
    // coordinates tests the stored offsets as a round trip.
    std::vector<std::pair<double, double>> pts;
    for (int32_t i = 0; i < m.Points.Count(); ++i) {
        double x = 0, y = 0;
        // An empty text means the point was placed. A failed expectation does not stop the loop,
        // so the pair is still appended and the indices stay aligned with the expected list.
        EXPECT_EQ(typ.FindXYfromTypPoint(x, y, *m.Point(i)), "") << i;
        pts.emplace_back(x, y);
    }
    return pts;
}

void ExpectNear(const std::vector<std::pair<double, double>>& got, const std::vector<std::pair<double, double>>& want)
{
    // A size mismatch ends this helper before the loop can index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, want[i].first, 1e-9) << i;
        EXPECT_NEAR(got[i].second, want[i].second, 1e-9) << i;
    }
}

}  // namespace

TEST(CurveModules, ADrawnCurveBecomesAModuleThatPlacesItBackAndMovesWithIt)
{
    for (int32_t odoSide : {1, 2}) {
        TypicalSectionFixture f({{-40, 100}, {40, 100}});
        TTypikh& typ = *f.typ;
        typ.CurDia = f.dia;
        typ.CalcNormal();
        TTypOdostrosia& odo = *typ.OdostrosiaById(odoSide == 1 ? typ.DefOdosEL : typ.DefOdosER);
        TTypLevel& lvl = *odo.Level(0);
        typ.EditLevel = &lvl;
        // Place the level's axis point.
        lvl.LevelAxis()->X = 0;
        lvl.LevelAxis()->Y = 100;
        // The sign mirrors the shape, so both sides run outward from the axis: x is -4, -5, -6 on
        // side 1 and 4, 5, 6 on side 2.
        const double s = odoSide == 1 ? -1 : 1;
        TCurve* c = f.dia->NewCurveByEKS(22, 3, odoSide);
        // Snapping is switched on first so that the later check for 0 shows that the conversion
        // cleared it.
        c->SetSnapTo(1);
        const std::vector<std::pair<double, double>> pts{{4 * s, 100}, {5 * s, 99}, {6 * s, 99.5}};
        for (auto [x, y] : pts)
            c->NewPoint(-1, spPoint, x, y, 0);
        // The count before the conversion is also the index of the module it appends.
        const int32_t before = lvl.Modules.Count();
        ConvertCurveToModule(typ, *c, nullptr);
        ASSERT_EQ(lvl.Modules.Count(), before + 1);
        TTypModule& m = *lvl.Module(before);
        EXPECT_EQ(c->SnapTo(), 0);
        EXPECT_EQ(m.eCode, 22);
        // The link runs both ways: the module keeps the curve's id, and the curve keeps the ids of
        // module, level and carriageway. The move below is given only the curve, so it depends on
        // the second half.
        EXPECT_EQ(m.CurveId, c->id);
        EXPECT_EQ(c->Ref.Norm.ModId, m.id);
        EXPECT_EQ(c->Ref.Norm.LvlId, lvl.id);
        EXPECT_EQ(c->Ref.Norm.OdoId, odo.id);
        ExpectNear(Placed(typ, m), pts);

        // The shift is 1 outward and 0.5 down, so the first point goes from (4s, 100) to (5s,
        // 99.5).
        RegenModuleFromCurve(typ, *c, s * 1, -0.5, nullptr);
        const std::vector<std::pair<double, double>> moved{{5 * s, 99.5}, {6 * s, 98.5}, {7 * s, 99}};
        ExpectNear(Placed(typ, m), moved);
        // The curve's own points must follow too, or the drawing and the module would disagree.
        for (int32_t i = 0; i < c->Count(); ++i) {
            EXPECT_NEAR(c->Point(i).X(), moved[i].first, 1e-9);
            EXPECT_NEAR(c->Point(i).Y(), moved[i].second, 1e-9);
        }
    }
}

TEST(CurveModules, ACurveWithoutItsModuleIsNotMoved)
{
    TypicalSectionFixture f({{-40, 100}, {40, 100}});
    TCurve* c = f.dia->NewCurveByEKS(22, 3, 2);
    c->NewPoint(-1, spPoint, 1, 1, 0);
    // The reference is filled in but leads to no module, which differs from a curve that never had
    // one.
    c->Ref.Norm = {9999, 1, 1};
    RegenModuleFromCurve(*f.typ, *c, 5, 5, nullptr);
    // A move by 5 would have given 6.
    EXPECT_EQ(c->Point(0).X(), 1);
    // No level being edited: the curve only loses its snapping.
    c->SetSnapTo(1);
    f.typ->EditLevel = nullptr;
    ConvertCurveToModule(*f.typ, *c, nullptr);
    EXPECT_EQ(c->SnapTo(), 0);
}

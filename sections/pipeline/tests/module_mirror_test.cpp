// A module of the left carriageway of a typical section mirrored onto the
// right one, new or over a module of its own.
#include "sections/pipeline/module_mirror.h"

#include "sections/tests/curve_fixture.h"
#include "sections/typical/tests/typ_station_support.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vialtro;
using namespace vialtro::testing;

namespace {

// The stations are declared before the typical section, which holds their address, so they are
// destroyed after it. The raw pointers are shortcuts into objects owned elsewhere and live no
// longer than the fixture.
struct TMirrorFixture : TCurveTestSection {
    vialtro::test::TStationSet stations;
    std::unique_ptr<TTypikh> typ;
    TTypOdostrosia* left = nullptr;
    TTypOdostrosia* right = nullptr;
    TTypModule* source = nullptr;
    TCurve* line = nullptr;
    TMirrorFixture()
    {
        typ = std::make_unique<TTypikh>(&stations);
        left = &typ->NewOdostrosia(-1, "L");
        left->Side = 1;
        right = &typ->NewOdostrosia(-1, "R");
        right->Side = 2;
        left->NewLevel(0);
        right->NewLevel(0);
        source = left->Level(0)->NewModule(0);
        // The codes differ from one another, so a value copied into the wrong field shows up in
        // the checks.
        source->eCode = 5;
        source->fCode = 6;
        source->SnapTo = 1;
        source->CurveId = 7;
        // Offsets are positive on the left side as well: Dx 3.5 belongs to the line's point at x =
        // -3.5.
        for (double dx : {3.5, 4.5}) {
            TTypPoint* p = source->NewPoint(-1);
            p->Kind = 0;
            p->Dx = dx;
            p->Dy = -0.2;
        }
        // The section has to name both carriageways; with the right id at -1 nothing is mirrored.
        section.OdoLid = left->id;
        section.OdoRid = right->id;
        line = Curve({{-3.5, -0.2}, {-4.5, -0.2}}, 6, 5);
        // Only point 0 refers to the source module. Point 1 stays without a reference and serves
        // as the refused case.
        SetTypPointRef(source->Point(0), line->Point(0).TypPointRec);
    }
};

}  // namespace

TEST(MirrorModule, NewModuleOnTheOtherSideTakesTheSourcesPointsAndCodes)
{
    TMirrorFixture f;
    // The line's point 0 leads to the source module, and -1 asks for a new module instead of an
    // existing index.
    MirrorModule(f.section, *f.typ, *f.line, 0, -1, 3);
    TTypLevel* dl = f.right->Level(0);
    ASSERT_EQ(dl->Modules.Count(), 1);
    TTypModule* m = dl->Module(0);
    ASSERT_EQ(m->Points.Count(), 2);
    // The offset is copied without a change of sign, because it is measured outward on either
    // side.
    EXPECT_DOUBLE_EQ(m->Point(1)->Dx, 4.5);
    EXPECT_EQ(m->eCode, 5);
    EXPECT_EQ(m->fCode, 6);
    EXPECT_EQ(m->SnapTo, 1);
    // The source's curve 7 is not taken over, otherwise two modules would claim the same curve.
    EXPECT_EQ(m->CurveId, -1);
    EXPECT_FALSE(m->ModuleIsChecked);
    // The source is left as it was.
    EXPECT_EQ(f.left->Level(0)->Modules.Count(), 1);
    EXPECT_EQ(f.source->CurveId, 7);
}

TEST(MirrorModule, OverwrittenModuleLosesItsSurplusPointsAndEveryReferenceToThem)
{
    TMirrorFixture f;
    TTypModule* target = f.right->Level(0)->NewModule(0);
    // The target starts with three points at 1, 2 and 3 against two in the source, so index 2 is
    // the surplus one.
    for (int32_t k = 0; k < 3; ++k)
        target->NewPoint(-1)->Dx = 1 + k;
    // This pointer is for use before the mirroring only, since that call takes the point out of
    // the target.
    TTypPoint* surplus = target->Point(2);
    TTypModule* other = f.right->Level(0)->NewModule(1);
    TTypPoint* user = other->NewPoint(-1);
    SetTypPointRef(surplus, user->DxPointRec);
    // A nonzero value is needed here for the reset to 0 to be visible afterwards.
    user->DxF = 1;
    SetTypPointRef(surplus, user->SegPointRec);
    // Confirms that the reference really was set, so that finding it cleared later proves
    // something.
    ASSERT_TRUE(RecRefersToPoint(user->DxPointRec, *surplus));
    MirrorModule(f.section, *f.typ, *f.line, 0, 0, 3);
    ASSERT_EQ(target->Points.Count(), 2);
    EXPECT_DOUBLE_EQ(target->Point(0)->Dx, 3.5);
    // The two references are released differently: the one for Dx is emptied and its DxF zeroed,
    // while the segment one is turned to the point that holds it.
    EXPECT_EQ(user->DxPointRec.OdoId, -1);
    EXPECT_EQ(user->DxF, 0);
    EXPECT_TRUE(RecRefersToPoint(user->SegPointRec, *user));
}

TEST(MirrorModule, UnknownDestinationOrPointWithoutModuleDoesNothing)
{
    TMirrorFixture f;
    // Four refusals in a row: an unknown destination 4, a point without a reference, an index past
    // the two-point line, and a section without a right carriageway. None may add a module, so the
    // single count at the end covers them all.
    MirrorModule(f.section, *f.typ, *f.line, 0, -1, 4);
    MirrorModule(f.section, *f.typ, *f.line, 1, -1, 3);
    MirrorModule(f.section, *f.typ, *f.line, 9, -1, 3);
    f.section.OdoRid = -1;
    MirrorModule(f.section, *f.typ, *f.line, 0, -1, 3);
    EXPECT_EQ(f.right->Level(0)->Modules.Count(), 0);
}

// The order of computation of a carriageway's points: which references a
// point may have, and the reordering of modules that makes the order hold.
#include "sections/typical/typ_odostrosia.h"

#include "sections/typical/tests/typ_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// Carriageway 1: three levels of three modules of three points each.
struct TFixture {
    TTypikhStandIn typ;
    TTypOdostrosia* odo;
    TFixture() : odo(&typ.NewOdostrosia(1, 1))
    {
        for (int32_t l = 0; l < 3; ++l) {
            TTypLevel* lvl = odo->NewLevel(-1);
            for (int32_t m = 0; m < 3; ++m) {
                TTypModule* mod = lvl->NewModule(-1);
                mod->eCode = 20 + m;
                for (int32_t p = 0; p < 3; ++p)
                    mod->NewPoint(-1);
            }
        }
        odo->GenericLevel->NewModule(-1)->NewPoint(-1);
    }
    TTypPoint* P(int32_t l, int32_t m, int32_t p) const { return odo->Level(l)->Module(m)->Point(p); }
    TTypPoint* Axis(int32_t l) const { return odo->Level(l)->LevelAxisPnt.get(); }
    TTypPoint* Generic() const { return odo->GenericLevel->Module(0)->Point(0); }
    // cur defined by offset from ref.
    static void DxFrom(TTypPoint* cur, const TTypPoint* ref)
    {
        cur->Kind = 0;
        cur->DxF = 1;
        SetTypPointRef(ref, cur->DxPointRec);
    }
};

const char* const FromNextLevel = "[Ορισμός σημείου από επόμενο επίπεδο]";
const char* const Circular = "[Κυκλική αναφορά στον ορισμό γραμμών]";
const char* const FromSuccessor = "[Ορισμός σημείου από επόμενό του]";
const char* const EmptyRef = "[Σημείο αναφοράς κενό]";
const char* const AxisText = "[Ο Άξονας του επιπέδου εξαρτάται από το τρέχον ή επομένο επιπέδο]";

}  // namespace

TEST(TypChecks, WhichReferencesTheOrderAllows)
{
    TFixture f;
    struct TCase {
        const char* what;
        TTypPoint* cur;
        TTypPoint* ref;
        std::string expected;
    } cases[] = {
        {"level 0 from level 1", f.P(0, 1, 1), f.P(1, 0, 0), FromNextLevel},
        {"level 1 from level 0", f.P(1, 0, 0), f.P(0, 2, 2), ""},
        {"generic from a level", f.Generic(), f.P(2, 2, 2), ""},
        {"a level from generic", f.P(2, 0, 0), f.Generic(), FromNextLevel},
        {"axis 2 from axis 1", f.Axis(2), f.Axis(1), ""},
        {"axis 2 from its level", f.Axis(2), f.P(2, 0, 0), AxisText},
        {"axis 1 from level 2", f.Axis(1), f.P(2, 0, 0), AxisText},
        {"from the level's axis", f.P(1, 2, 0), f.Axis(1), ""},
        {"from an earlier module", f.P(1, 2, 0), f.P(1, 0, 2), ""},
        {"from the point before", f.P(1, 1, 2), f.P(1, 1, 1), ""},
        {"from the point after", f.P(1, 1, 1), f.P(1, 1, 2), FromSuccessor},
        {"from itself", f.P(1, 1, 1), f.P(1, 1, 1), "[Σημείο προσδιορίζεται από τον εαυτό του]"},
        {"empty reference", f.P(1, 1, 1), nullptr, EmptyRef},
        {"no point", nullptr, f.P(1, 1, 1), "[Κενό σημείο]"},
        {"a later module, not moved", f.P(1, 0, 0), f.P(1, 2, 0), Circular},
    };
    for (const TCase& c : cases) {
        int32_t moved = 0;
        EXPECT_EQ(f.odo->PointsAreValid(c.cur, c.ref, false, moved), c.expected) << c.what;
        EXPECT_EQ(moved, 0) << c.what;
    }
}

TEST(TypChecks, CheckPointLooksAtTheReferencesOfTheKind)
{
    TFixture f;
    int32_t moved = 0;
    TTypPoint* p = f.P(1, 1, 1);
    p->Kind = 4;  // the segment point is used whatever the flags
    EXPECT_EQ(f.odo->CheckPoint(p, moved), EmptyRef);
    SetTypPointRef(f.P(1, 1, 0), p->SegPointRec);
    EXPECT_EQ(f.odo->CheckPoint(p, moved), "");
    p->Kind = 3;
    p->MhkosF = 1;
    SetTypPointRef(f.P(1, 1, 2), p->MhkosPointRec);
    EXPECT_EQ(f.odo->CheckPoint(p, moved), FromSuccessor);
    p->MhkosF = 0;  // the reference is not used then
    EXPECT_EQ(f.odo->CheckPoint(p, moved), "");
    p->KlishF = 1;
    EXPECT_EQ(f.odo->CheckPoint(p, moved), EmptyRef);
    p->Kind = 9;
    EXPECT_EQ(f.odo->CheckPoint(p, moved), "");
}

TEST(TypChecks, SortModulesMovesTheReferredModuleFirstAndMakesTheBottomLineEarthworks)
{
    TFixture f;
    f.odo->Level(2)->Module(0)->eCode = 5;
    TTypModule* m2 = f.odo->Level(1)->Module(2);
    TTypModule* m0 = f.odo->Level(1)->Module(0);
    TTypModule* m1 = f.odo->Level(1)->Module(1);
    TFixture::DxFrom(f.P(1, 0, 1), f.P(1, 2, 0));
    const TTypCheckMsg msg = f.odo->SortModules();
    EXPECT_EQ(msg.Mess, "");
    EXPECT_EQ(msg.Data1, nullptr);
    EXPECT_EQ(msg.Item1, -1);
    TTypLevel* lvl = f.odo->Level(1);
    EXPECT_EQ(lvl->Module(0), m2);
    EXPECT_EQ(lvl->Module(1), m0);
    EXPECT_EQ(lvl->Module(2), m1);
    EXPECT_EQ(m2->id, 3);
    EXPECT_EQ(f.odo->Level(2)->Module(0)->eCode, 2);
    // The reference still leads to the same point.
    EXPECT_EQ(m0->Point(1)->DxPoint(), m2->Point(0));
}

TEST(TypChecks, SortModulesRefusesModulesThatReferToEachOther)
{
    TFixture f;
    TFixture::DxFrom(f.P(1, 0, 1), f.P(1, 1, 0));
    TFixture::DxFrom(f.P(1, 1, 2), f.P(1, 0, 0));
    const TTypCheckMsg msg = f.odo->SortModules();
    EXPECT_EQ(msg.Mess.rfind(Circular, 0), 0u) << msg.Mess;
    EXPECT_NE(msg.Mess.find("Επίπεδο : 1"), std::string::npos) << msg.Mess;
    EXPECT_EQ(msg.Owner, &f.typ);
    ASSERT_NE(msg.Data1, nullptr);
    // A point from its successor stops the sort as well.
    TFixture g;
    TFixture::DxFrom(g.P(0, 0, 0), g.P(0, 0, 1));
    const TTypCheckMsg next = g.odo->SortModules();
    EXPECT_EQ(next.Mess, std::string(FromSuccessor) + "  Επίπεδο : 0, Γραμμή : 0, Σημείο : 0");
    EXPECT_EQ(next.Data1, g.P(0, 0, 0));
}

TEST(TypChecks, SortModulesOnEmptyCarriagewayChangesNothing)
{
    TTypikhStandIn typ;
    TTypOdostrosia& odo = typ.NewOdostrosia(1, 1);
    EXPECT_EQ(odo.SortModules().Mess, "");
    odo.NewLevel(-1);
    EXPECT_EQ(odo.SortModules().Mess, "");
}

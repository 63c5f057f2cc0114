// The curves of the typical-section view edit the typical section behind it
// through the answers the section set's registration installs: inserted
// points become module points, a moved point rewrites its definition, and a
// drawn curve becomes a module of the level being edited.
#include "sections/project/sec_project_model.h"

#include "diagrams/model/diagrammata.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "graphics/grx2d.h"
#include "sections/curve.h"
#include "sections/curve_view.h"
#include "sections/typical/typ_editing.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_typikh.h"
#include "sections/typical_editing.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

class TTypViewStandIn : public TGrx2d, public ISectionCurveView {
public:
    explicit TTypViewStandIn(TCloneable* owner) : TGrx2d(owner) {}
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
    double SnapOnItem(double, double, double&, double&) override { return Undefined; }

    const TSecCurveViewVars& CurveViewVars() const override { return Vars; }
    void SetSnapSecPoint(TSecPoint*) override {}
    TSecPoint* FirstCurveRefPnt() const override { return RefPnt; }
    void SetFirstCurveRefPntOK(bool v) override { RefOK = v; }

    TSecCurveViewVars Vars;
    TSecPoint* RefPnt = nullptr;
    bool RefOK = true;
};

// A section set in its typical-section state, its typical section of one
// left carriageway whose first level has one module of two points, (-2,
// 100) and (-5, 99.5), and a curve of the typical section built from it.
class TypicalEditingCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        Saved = ProjectModelRegistry();
        ProjectModelRegistry() = TProjectModelRegistry{};
        RegisterDiagrams(ProjectModelRegistry());
        RegisterSectionSet(ProjectModelRegistry());

        auto view = std::make_unique<TTypViewStandIn>(&Project);
        View = view.get();
        Project.ListOfGrx.push_back(std::move(view));
        Project.GrxInProject = View;
        View->MouseClickNearX = View->MouseClickNearY = 0.5;

        TRoadSet* rs = Project.Manager->AddRoadSet(1);
        rs->SecExists = true;
        Project.SecList.push_back(ProjectModelRegistry().SectionSet(Project));
        Set = &dynamic_cast<TSecProjectModel&>(*Project.SecList.back());
        Set->SetRoadSetId(1);
        Set->Typikes.Clear();
        auto typ = std::make_unique<TTypikh>(Set);
        Typ = typ.get();
        Set->AddTypikh(std::move(typ));
        TTypOdostrosia& left = Typ->NewOdostrosia(-1, "Αριστερά");
        left.Side = sdLeft;
        Level = left.NewLevel(-1);
        Level->LevelAxisPnt->X = 0;
        Level->LevelAxisPnt->Y = 100;
        Module = Level->NewModule(-1);
        Module->eCode = 4;
        Module->fCode = 6;
        for (auto [x, y] : {std::pair{-2.0, 100.0}, std::pair{-5.0, 99.5}}) {
            TTypPoint* p = Module->NewPoint(-1);
            p->X = x;
            p->Y = y;
        }
        Set->SetState(ssTypicals);
        Section = Set->TypDiatomh.get();
        Section->TypikhId = Typ->id;

        Line = Section->NewCurve();
        Line->fCode = 6;
        Line->SeteCode(4);
        Line->Ref.Norm = {left.id, Level->id, Module->id};
        for (int32_t i = 0; i < 2; ++i) {
            const TTypPoint* tp = Module->Point(i);
            TSecPoint* p = Line->NewPoint(-1, spPoint, tp->X, tp->Y, 0);
            SetTypPointRef(tp, p->TypPointRec);
        }
    }
    void TearDown() override
    {
        ProjectModelRegistry() = Saved;
        SetTypicalEditing(nullptr);
    }

    TTypPoint* TypPointOf(const TCurve& c, int32_t i) const { return ResolveTypPointRef(c.Point(i).TypPointRec, Typ); }

    TProjectModelRegistry Saved;
    TProject Project;
    TTypViewStandIn* View = nullptr;
    TSecProjectModel* Set = nullptr;
    TTypikh* Typ = nullptr;
    TTypLevel* Level = nullptr;
    TTypModule* Module = nullptr;
    TDiatomh* Section = nullptr;
    TCurve* Line = nullptr;
};

TEST_F(TypicalEditingCurves, PointsInsertedBeforeAndAfterBecomeModulePoints)
{
    ASSERT_EQ(TypikhOfSection(*Section), Typ);
    // After the outer point (on the left, "after" in the curve is before
    // the first module point, as the module runs from the axis outward and
    // the left exchanges the two).
    Line->SelectItemAt(-5, 99.5);
    ASSERT_EQ(View->CurrentData.Item, 1);
    ASSERT_EQ(Line->PreCreate(2), -4);
    EXPECT_EQ(Line->PreInsert(-7, 99, true), 2);
    EXPECT_EQ(Line->PreDone(), -4);
    ASSERT_EQ(Line->Count(), 3);
    ASSERT_EQ(Module->Points.Count(), 3);
    const TTypPoint* added = TypPointOf(*Line, 2);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Module(), Module);
    EXPECT_DOUBLE_EQ(added->X, -7);
    EXPECT_DOUBLE_EQ(added->Y, 99);
    EXPECT_EQ(added->DxF, 1);
    EXPECT_EQ(added->DyF, 1);

    // Before the first point of the line.
    Line->SelectItemAt(-2, 100);
    ASSERT_EQ(View->CurrentData.Item, 0);
    ASSERT_EQ(Line->PreCreate(1), -4);
    EXPECT_EQ(Line->PreInsert(-1, 100.2, true), 2);
    EXPECT_EQ(Line->PreDone(), -4);
    ASSERT_EQ(Module->Points.Count(), 4);
    const TTypPoint* first = TypPointOf(*Line, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->X, -1);
    EXPECT_DOUBLE_EQ(first->Y, 100.2);
}

TEST_F(TypicalEditingCurves, MovedPointRewritesItsTypicalDefinition)
{
    TTypPoint* outer = Module->Point(1);
    const double dx = outer->Dx, dy = outer->Dy;
    Line->SelectItemAt(-5, 99.5);
    ASSERT_EQ(Line->PreCreate(3), -4);
    EXPECT_EQ(Line->PreInsert(-6, 99, true), 0);
    EXPECT_EQ(Line->PreDone(), -4);
    // Offset and height: one metre farther out on the left, half a metre
    // lower.
    EXPECT_DOUBLE_EQ(outer->Dx, dx + 1);
    EXPECT_DOUBLE_EQ(outer->Dy, dy + 0.5);
    EXPECT_DOUBLE_EQ(outer->X, -6);
    EXPECT_DOUBLE_EQ(outer->Y, 99);
}

TEST_F(TypicalEditingCurves, DrawnCurveBecomesAModuleOfTheLevelBeingEdited)
{
    Typ->EditLevel = Level;
    TCurve* drawn = Section->NewCurve();
    drawn->fCode = 5;
    drawn->SeteCode(9);
    drawn->SetSnapTo(1);
    drawn->SelectItem();
    ASSERT_EQ(drawn->PreCreate(0), -3);
    drawn->PreInsert(-3, 99, true);
    drawn->PreInsert(-4, 98, true);
    EXPECT_EQ(drawn->PreDone(), -3);
    EXPECT_FALSE(View->RefOK);

    ASSERT_EQ(Level->Modules.Count(), 2);
    const TTypModule* m = Level->Module(1);
    EXPECT_EQ(m->eCode, 9);
    EXPECT_EQ(m->fCode, 5);
    EXPECT_EQ(m->SnapTo, 0);
    EXPECT_EQ(m->SSide, sdLeft);
    EXPECT_EQ(m->CurveId, drawn->id);
    EXPECT_EQ(drawn->SnapTo(), 0);
    EXPECT_EQ(drawn->Ref.Norm.OdoId, Level->Odostr()->id);
    EXPECT_EQ(drawn->Ref.Norm.LvlId, Level->id);
    EXPECT_EQ(drawn->Ref.Norm.ModId, m->id);
    ASSERT_EQ(m->Points.Count(), 2);
    // The first from the level's axis (0, 100), the left side counting
    // outward; the second from the first.
    const TTypPoint* a = m->Point(0);
    const TTypPoint* b = m->Point(1);
    EXPECT_DOUBLE_EQ(a->Dx, 3);
    EXPECT_DOUBLE_EQ(a->Dy, 1);
    EXPECT_EQ(a->DxPoint(), Level->LevelAxisPnt.get());
    EXPECT_DOUBLE_EQ(b->Dx, 1);
    EXPECT_DOUBLE_EQ(b->Dy, 1);
    EXPECT_EQ(b->DyPoint(), a);
    EXPECT_EQ(a->DxF, 1);
    EXPECT_EQ(b->DyF, 1);
}

TEST_F(TypicalEditingCurves, DrawnCurveFromABasePointAndWithoutALevelBeingEdited)
{
    // No level being edited: the curve stays a plain curve.
    TCurve* drawn = Section->NewCurve();
    drawn->SelectItem();
    ASSERT_EQ(drawn->PreCreate(0), -3);
    drawn->PreInsert(-3, 99, true);
    EXPECT_EQ(drawn->PreDone(), -3);
    EXPECT_EQ(Level->Modules.Count(), 1);

    // From the outer point of the line as the module's base.
    Typ->EditLevel = Level;
    View->RefPnt = &Line->Point(1);
    TCurve* based = Section->NewCurve();
    based->SelectItem();
    ASSERT_EQ(based->PreCreate(0), -3);
    based->PreInsert(-8, 99, true);
    EXPECT_EQ(based->PreDone(), -3);
    ASSERT_EQ(Level->Modules.Count(), 2);
    const TTypPoint* a = Level->Module(1)->Point(0);
    EXPECT_EQ(a->DxPoint(), Module->Point(1));
    EXPECT_DOUBLE_EQ(a->Dx, 3);
    EXPECT_DOUBLE_EQ(a->Dy, 0.5);
}

TEST_F(TypicalEditingCurves, SectionsOutsideTypicalEditingLeaveTheTypicalAlone)
{
    Set->SetState(ssSections);
    Line->SelectItemAt(-5, 99.5);
    ASSERT_EQ(Line->PreCreate(2), -4);
    Line->PreInsert(-7, 99, true);
    EXPECT_EQ(Line->PreDone(), -4);
    EXPECT_EQ(Line->Count(), 3);
    EXPECT_EQ(Module->Points.Count(), 2);
    EXPECT_EQ(Line->Point(2).TypPointRec.OdoId, -1);

    // Nobody registered: the typical-section view edits only the curve.
    Set->SetState(ssTypicals);
    SetTypicalEditing(nullptr);
    Line->SelectItemAt(-7, 99);
    ASSERT_EQ(Line->PreCreate(3), -4);
    Line->PreInsert(-9, 99, true);
    EXPECT_EQ(Line->PreDone(), -4);
    EXPECT_EQ(Module->Points.Count(), 2);
}

}  // namespace
}  // namespace vialtro

namespace vialtro {
namespace {

TEST_F(TypicalEditingCurves, PointOnTheLevelsAxisStandsForTheFirstPointOfTheFirstModule)
{
    // The line's first point lies on the axis with no typical point of its
    // own: a point inserted before it goes beside the first point of the
    // first module of the curve's level.
    TSecPoint& axisPoint = Line->Point(0);
    axisPoint.TypPointRec = {};
    axisPoint.IsWhat = 2;
    Line->SelectItemAt(-2, 100);
    ASSERT_EQ(View->CurrentData.Item, 0);
    ASSERT_EQ(Line->PreCreate(1), -4);
    EXPECT_EQ(Line->PreInsert(-1, 100.1, true), 2);
    EXPECT_EQ(Line->PreDone(), -4);
    ASSERT_EQ(Module->Points.Count(), 3);
    const TTypPoint* added = TypPointOf(*Line, 0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Module(), Module);
    EXPECT_DOUBLE_EQ(added->X, -1);

    // Moving a point of a centre line that has a typical point and lies on
    // an axis also moves the first point of the first module of the level
    // of its second reference.
    Line->SetSide(sdCentre);
    Line->Ref.Aux = Line->Ref.Norm;
    TSecPoint& moved = Line->Point(2);
    TTypPoint* own = TypPointOf(*Line, 2);
    ASSERT_NE(own, nullptr);
    moved.IsWhat = 2;
    Line->SelectItemAt(moved.X(), moved.Y());
    ASSERT_EQ(View->CurrentData.Item, 2);
    ASSERT_EQ(Line->PreCreate(3), -4);
    EXPECT_EQ(Line->PreInsert(-5.5, 99.2, true), 0);
    EXPECT_EQ(Line->PreDone(), -4);
    for (const TTypPoint* p : {own, Module->Point(0)}) {
        EXPECT_DOUBLE_EQ(p->X, -5.5);
        EXPECT_DOUBLE_EQ(p->Y, 99.2);
    }
}

}  // namespace
}  // namespace vialtro

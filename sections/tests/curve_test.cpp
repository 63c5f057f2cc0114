#include "sections/curve.h"

#include "block_files.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

// A section of a set with road-set id 4 that holds its curves in a list.
class FakeSection : public TCloneable, public TCurveHost {
public:
    TCurveList Curves;
    int32_t CurveRoadId() const override { return 4; }
    std::vector<TCurve*> CurvesOfFamily(int32_t fCode) const override
    {
        std::vector<TCurve*> found;
        for (TCurve* c : Curves)
            if (c->fCode == fCode)
                found.push_back(c);
        return found;
    }
    TCurve* NewCurve()
    {
        auto* c = new TCurve(this);
        Curves.Add(c);
        return c;
    }
};

std::vector<double> Xs(const TCurve& c)
{
    std::vector<double> xs;
    for (const TSecPoint* p : c.PList)
        xs.push_back(p->X());
    return xs;
}

}  // namespace

TEST(Curves, NewCurveDefaultsAndIds)
{
    FakeSection section;
    TCurve c(&section);
    EXPECT_EQ(c.Road, 4);
    EXPECT_EQ(c.Side(), 3);
    EXPECT_EQ(c.Klados, klSingle);
    EXPECT_EQ(c.SnapTo(), 0);
    EXPECT_EQ(c.id2SnapTo(), -1);
    EXPECT_EQ(c.CalcOrder(), -1);
    EXPECT_EQ(c.KlishToixioy, 300);
    EXPECT_EQ(c.ToixioH, -1);
    EXPECT_EQ(c.id, 0);
    TCurve orphan;
    EXPECT_EQ(orphan.Road, -1);

    TCurveList list;
    list.idMax = 7;
    auto* added = new TCurve(&section);
    EXPECT_EQ(list.Add(added), 0);
    EXPECT_EQ(added->id, 7);
    EXPECT_EQ(list.idMax, 8);
    auto* inserted = new TCurve(&section);
    EXPECT_EQ(list.Insert(0, inserted), 0);
    EXPECT_EQ(inserted->id, 8);
    TCurveList selection(false);
    selection.AddNotOwned(added);
    EXPECT_EQ(added->id, 7);
    EXPECT_EQ(list.GetItem(2), nullptr);
}

TEST(Curves, FixIdMaxAfterLoad)
{
    FakeSection section;
    for (int32_t id : {3, 9, 4})
        section.NewCurve()->id = id;
    section.Curves.FixIdMaxAfterLoad();
    EXPECT_EQ(section.Curves.idMax, 10);
    TCurveList empty;
    empty.idMax = 5;
    empty.FixIdMaxAfterLoad();
    EXPECT_EQ(empty.idMax, 0);
}

TEST(Curves, CalcOrderMakesRoomAmongTheFamily)
{
    FakeSection section;
    std::vector<TCurve*> layers;
    for (int32_t order = 0; order < 4; ++order) {
        TCurve* c = section.NewCurve();
        c->fCode = 7;
        c->_CalcOrder = order;
        layers.push_back(c);
    }
    TCurve* other = section.NewCurve();
    other->fCode = 8;
    other->_CalcOrder = 3;
    TCurve* fifth = section.NewCurve();
    fifth->fCode = 7;
    fifth->SetCalcOrder(2);
    EXPECT_EQ((std::vector{layers[0]->CalcOrder(), layers[1]->CalcOrder(), layers[2]->CalcOrder(),
                           layers[3]->CalcOrder(), fifth->CalcOrder()}),
              (std::vector{0, 1, 3, 4, 2}));
    EXPECT_EQ(other->CalcOrder(), 3);
    layers[3]->SetCalcOrder(0);
    EXPECT_EQ(layers[3]->CalcOrder(), 0);
    EXPECT_EQ(layers[0]->CalcOrder(), 1);
}

TEST(Curves, PointsTakeTheCurvesCodesAndSidesFollowOnlyItsOwn)
{
    FakeSection section;
    TCurve* c = section.NewCurve();
    c->fCode = 2;
    c->SeteCode(1102);
    c->SetKlados(klLeft);
    TSecPoint* p = c->NewPoint(-1, spPoint, 1, 2, 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((std::array{p->fCode, p->eCode, p->eId, p->Side, p->Klados, p->Road}),
              (std::array{2, 1102, c->id, 3, klLeft, 4}));
    TSecPoint foreign;
    foreign.eId = 99;
    foreign.Side = 2;
    foreign.SetX(5);
    TSecPoint* copied = c->NewPoint(c->Count(), foreign);
    EXPECT_EQ(copied->eId, 99);
    TSecPoint* xy = c->NewPointXY(0, foreign);
    EXPECT_EQ(xy->eId, c->id);
    EXPECT_EQ(Xs(*c), (std::vector<double>{5, 1, 5}));
    c->SetSide(1);
    EXPECT_EQ(p->Side, 1);
    EXPECT_EQ(xy->Side, 1);
    EXPECT_EQ(copied->Side, 2);
    EXPECT_EQ(c->NewPoint(-1, 5, 0, 0, 0), nullptr);
    TSecPoint* circle = c->NewPoint(-1, spCircle, 0, 0, -2);
    EXPECT_EQ(c->GetR(c->PList.IndexOf(circle)), 2);
    c->SetR(0, 7);  // not a circle: ignored
    EXPECT_EQ(c->GetR(0), 0);
    EXPECT_EQ(p->GetIndex(), 2);
    EXPECT_THROW(c->GetX(10), EListIndexError);
    c->ConverteCodes(std::vector<int32_t>(2000, 0));
    EXPECT_EQ(c->eCode(), 0);
    EXPECT_EQ(copied->eCode, 0);
    EXPECT_EQ(c->fCode, 2);
}

TEST(Curves, SetPointFlags)
{
    TCurve c;
    c._Side = 2;
    for (int i = 0; i < 3; ++i)
        c.NewPoint(-1, spPoint, i, 0, 0)->Side = 1;
    c.SetPointFlags({pfSide, pfPenUp}, {PointFlagDefault, 1}, -1, -1);
    for (const TSecPoint* p : c.PList) {
        EXPECT_EQ(p->Side, 2);
        EXPECT_TRUE(p->PenUp());
    }
    c.SetPointFlags({pfTomh, 40}, {5, 1}, 1, 1);
    EXPECT_EQ(c.Point(1).Tomh, 5);
    EXPECT_EQ(c.Point(0).Tomh, -1);
    c.Point(2).DimSet = 3;
    c.SetPointFlags({-1}, {}, 2, -1);
    EXPECT_EQ(c.Point(2).DimSet, 0u);
    EXPECT_FALSE(c.Point(2).PenUp());
    c.SetPointFlags({pfTomh}, {9}, 2, 1);  // istop before istart
    EXPECT_EQ(c.Point(2).Tomh, -1);
}

TEST(Curves, SteppingWrapsInACircleOrEnds)
{
    TCurve c;
    for (int i = 0; i < 3; ++i)
        c.NewPoint(-1, spPoint, i, 0, 0);
    int32_t pos = -1;
    std::vector<double> seen;
    for (int i = 0; i < 5; ++i)
        seen.push_back(c.NextPoint(pos)->X());
    EXPECT_EQ(seen, (std::vector<double>{0, 1, 2, 0, 1}));
    c.MoveInCircle = false;
    pos = -1;
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(c.NextPoint(pos), nullptr);
    EXPECT_EQ(c.NextPoint(pos), nullptr);
    EXPECT_EQ(pos, -1);
    pos = 0;
    EXPECT_EQ(c.PrevPoint(pos), nullptr);  // towards the first, past it
    c.ChangeMoveDirection();
    pos = 3;
    EXPECT_EQ(c.NextPoint(pos)->X(), 2);
    TCurve empty;
    pos = 2;
    EXPECT_EQ(empty.NextPoint(pos), nullptr);
    EXPECT_EQ(pos, -1);
}

TEST(Curves, CloneCopiesEverythingButTheId)
{
    FakeSection section;
    TCurve* c = section.NewCurve();
    c->fCode = 5;
    c->SeteCode(501);
    c->Ref.Norm = {1, 2, 3};
    c->AutoRemove = true;
    c->EpendKind = 4;
    c->aa = 6;
    for (int i = 0; i < 3; ++i)
        c->NewPoint(-1, i == 1 ? spArc : spPoint, i, i * 2, 1.5);
    c->PList.OrgLast = c->PList.GetItem(1);
    auto clone = c->CloneObject(nullptr);
    auto* t = dynamic_cast<TCurve*>(clone.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Owner, &section);
    EXPECT_EQ(t->id, 0);
    EXPECT_EQ(t->aa, -1);
    EXPECT_EQ(t->eCode(), 501);
    EXPECT_TRUE(CurveRefEquals(t->Ref, c->Ref));
    EXPECT_EQ(t->EpendKind, 4);
    EXPECT_EQ(Xs(*t), Xs(*c));
    EXPECT_EQ(t->Typos(1), spArc);
    EXPECT_EQ(t->PList.OrgLast, t->PList.GetItem(1));
    EXPECT_EQ(t->Point(0).eId, c->id);  // the source's codes
    TCurve xy;
    xy.id = 42;
    c->CopyXYPointsTo(&xy);
    EXPECT_EQ(xy.Point(2).eId, 42);
    TSecItem notACurve;
    EXPECT_THROW(c->CloneObject(notACurve), EInvalidCast);
}

TEST(Curves, RecordsReadBackWithBranchThreeAndEmptyReferences)
{
    FakeSection section;
    TCurve* c = section.NewCurve();
    c->id = 12;
    c->fCode = 3;
    c->SeteCode(301);
    c->_Side = 1;
    c->Road = 2;
    c->_SnapTo = 1;
    c->_id2SnapTo = 5;
    c->_CalcOrder = 4;
    c->OrygEpix = 0;
    c->KlishToixioy = 150;
    c->EpendAuto = true;
    c->EpendKind = 3;
    c->ToixioActive = false;
    c->isCompCurve = true;
    c->ToixioH = 2.5;
    c->Klados = klRight;
    c->Ref.Norm = {1, 1, 1};
    c->AutoRemove = true;
    c->NewPoint(-1, spPoint, 1, 2, 0);
    c->NewPoint(-1, spCircle, 3, 4, 0.5);
    TBlockFile file;
    file.Write("Curve", [&](TRecordStream& s) { c->SaveToStream(s); });
    auto r = file.Read("Curve");
    TCurve t(&section);
    t.LoadFromStream(*r.Stream);
    EXPECT_EQ((std::array{t.id, t.fCode, t.eCode(), t.Side(), t.Road, t.SnapTo(), t.id2SnapTo(), t.CalcOrder(),
                          t.OrygEpix, t.EpendKind}),
              (std::array{12, 3, 301, 1, 2, 1, 5, 4, 0, 3}));
    EXPECT_EQ(t.KlishToixioy, 150);
    EXPECT_EQ(t.ToixioH, 2.5);
    EXPECT_TRUE(t.EpendAuto);
    EXPECT_FALSE(t.ToixioActive);
    EXPECT_TRUE(t.isCompCurve);
    EXPECT_TRUE(t.AutoRemove);
    EXPECT_EQ(t.Klados, klSingle);
    EXPECT_TRUE(CurveRefIsEmpty(t.Ref));
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.GetR(1), 0.5);
    EXPECT_EQ(t.Point(1).eId, c->id);
    EXPECT_TRUE(t.GetLimitsInvalidated());
}

TEST(Curves, FlagGroupOverridesTheTrimFlagsAndUnknownPointKindsAreSkipped)
{
    TBlockFile file;
    file.Write("Curve", [&](TRecordStream& s) {
        TFieldWriter w(s);
        s.BeginRecord();
        TSecItem().SaveToStream(s);
        for (int32_t v : {1, 2, 3, 0})
            w.Int32(v);
        w.AnsiText("");
        w.Int32(0);
        w.Bool(true);  // fields 9 and 10
        w.Bool(true);
        w.Int32(0);
        w.Int32(-1);
        w.Bool(true);  // the flag group
        w.Bool(false);
        w.Bool(false);
        w.Byte(7);
        w.Int32(-1);
        w.Int32(1);
        w.Double(300);
        w.Int32(3);
        s.EndRecord();  // older: ends after the point count
        for (int32_t kind : {1, 5, 2}) {
            s.BeginRecord();
            w.Int32(kind);
            TSecCircle p;
            p.SetX(kind);
            p.SaveToStream(s);
            s.EndRecord();
        }
    });
    auto r = file.Read("Curve");
    TCurve t;
    t.LoadFromStream(*r.Stream);
    EXPECT_TRUE(t.AutoRemove);
    EXPECT_FALSE(t.FirstTomhOK);
    EXPECT_FALSE(t.LastTomhOK);
    EXPECT_EQ(t.EpendKind, 1);
    EXPECT_EQ(t.ToixioH, -1);
    EXPECT_EQ(Xs(t), (std::vector<double>{1, 2}));
}

TEST(Curves, ListSortsAndComparisons)
{
    FakeSection section;
    for (int32_t f : {3, 1, 2})
        section.NewCurve()->fCode = f;
    section.Curves.Sort_fCode();
    EXPECT_EQ(section.Curves.GetItem(0)->fCode, 1);
    section.Curves.Sort_id();
    EXPECT_EQ(section.Curves.GetItem(0)->fCode, 3);
    TSecPoint a, b;
    a.SetX(1);
    b.SetX(1.000009);
    EXPECT_EQ(CompareSecPointsByX(a, b), 0);
    b.SetX(1.00002);
    EXPECT_EQ(CompareSecPointsByX(a, b), -1);

    TSUList axes;
    axes.SortKey = suKey::kInteger;
    axes.UniqueKey = suKey::kInteger;
    auto first = std::make_unique<TMultiAxisItem>();
    first->order = 2;
    first->eCode = 10;
    axes.Add(std::move(first));
    auto second = std::make_unique<TMultiAxisItem>();
    second->order = 1;
    second->eCode = 10;
    EXPECT_EQ(axes.Add(std::move(second)), -1);
}

TEST(Curves, PointRecordsAreThoseOfNestedRecords)
{
    TCurve c;
    c.NewPoint(-1, spPoint, 1, 2, 0)->DimSet = 5;
    c.NewPoint(-1, spCircle, 3, 4, 2);
    c.NewPoint(-1, spArc, 5, 6, 1);
    TBlockFile nested, curve;
    nested.Write("P", [&](TRecordStream& s) {
        for (const TSecPoint* p : c.PList) {
            s.BeginRecord();
            const int32_t kind = p->Typos();
            s.Write(&kind, 4);
            p->SaveToStream(s);
            s.EndRecord();
        }
    });
    curve.Write("P", [&](TRecordStream& s) { c.SaveToStream(s); });
    const std::string points = nested.Bytes("P");
    const std::string whole = curve.Bytes("P");
    ASSERT_GT(whole.size(), points.size());
    EXPECT_EQ(whole.substr(whole.size() - points.size()), points);
}

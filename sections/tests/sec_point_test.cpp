#include "sections/sec_point.h"

#include "block_files.h"
#include "document/field_stream.h"

#include <gtest/gtest.h>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

// An owner that hands its codes and list to its points, as a curve does,
// and counts the times its limits were invalidated.
class FakeCurve : public TBoundedGrxItem, public TSecPointOwner {
public:
    bool Hands = true;
    int Invalidated = 0;
    TSecPointList Points;
    bool NewPointCodes(RSecPointCodes& codes) const override
    {
        if (Hands)
            codes = {11, 1102, 7, 2, 4};
        return Hands;
    }
    const TSecPointList* IndexedPoints() const override { return Hands ? &Points : nullptr; }
    void SetLimitsInvalidated(bool value) override
    {
        Invalidated += value;
        TBoundedGrxItem::SetLimitsInvalidated(value);
    }
    std::string ObjectIdentifier() const override { return "Fake curve"; }
};

void FillAttributes(TSecPoint& p)
{
    p.SetX(-3.25);
    p.SetY(101.5);
    p.SetPenUp(true);
    p.fCode = 5;
    p.eCode = 503;
    p.eId = 12;
    p.Side = sdLeft;
    p.Klados = 1;
    p.Road = 2;
    p.FytFlag = 4;
    p.DimSet = DimFlagBit(dfOdo) | DimFlagBit(dfPagina);
    p.Tomh = 8;
    p.IsWhat = 6;
    p.IsWhatSide = 2;
    p.TypPointRec = {1, 2, 3, 4};
    p.DistF = 9.5;
    p.InOut = 1;
    p.isNew = true;
}

}  // namespace

TEST(SecPoints, NewPointsTakeTheCodesOnlyOfACurve)
{
    FakeCurve curve;
    TSecPoint p(&curve);
    EXPECT_EQ(p.fCode, 11);
    EXPECT_EQ(p.eCode, 1102);
    EXPECT_EQ(p.eId, 7);
    EXPECT_EQ(p.Klados, 2);
    EXPECT_EQ(p.Road, 4);
    EXPECT_EQ(p.X(), SecPointUnset);
    EXPECT_EQ(p.Typos(), spPoint);

    curve.Hands = false;  // an area, or a class derived from the curve
    TSecArc a(&curve);
    EXPECT_EQ(a.Typos(), spArc);
    EXPECT_EQ((std::array{a.fCode, a.eCode, a.eId, a.Klados, a.Road}), (std::array{0, 0, -1, -1, 0}));
    EXPECT_EQ(a.Side, sdCentre);
    EXPECT_EQ(a.FytFlag, -1);
    EXPECT_EQ(a.GetIndex(), 0);
    TSecCircle orphan;
    EXPECT_EQ(orphan.Typos(), spCircle);
    EXPECT_EQ(orphan.eId, -1);
}

TEST(SecPoints, GeometrySettersInvalidateTheOwnersLimits)
{
    FakeCurve curve;
    TSecArc a(&curve);
    using TSetter = void (TSecArc::*)(double);
    const std::pair<const char*, TSetter> setters[] = {
        {"X", &TSecArc::SetX}, {"Y", &TSecArc::SetY}, {"r", &TSecArc::Setr},   {"xk", &TSecArc::Setxk},
        {"yk", &TSecArc::Setyk}, {"xt", &TSecArc::Setxt}, {"yt", &TSecArc::Setyt}};
    for (const auto& [name, set] : setters) {
        curve.TBoundedGrxItem::SetLimitsInvalidated(false);
        (a.*set)(1);
        EXPECT_TRUE(curve.GetLimitsInvalidated()) << name;
    }
    // Already invalid, the owner is not told again.
    const int told = curve.Invalidated;
    a.SetX(2);
    EXPECT_EQ(curve.Invalidated, told);
    curve.TBoundedGrxItem::SetLimitsInvalidated(false);
    a.SetPenUp(true);
    EXPECT_FALSE(curve.GetLimitsInvalidated());
}

TEST(SecPoints, CircleRadiusIsAbsoluteArcRadiusKeepsItsSign)
{
    TSecCircle c;
    c.Setr(-2.5);
    EXPECT_EQ(c.r(), 2.5);
    TSecArc a;
    a.Setr(-2.5);
    EXPECT_EQ(a.r(), -2.5);
}

// Circles and arcs are told apart by their class, never by the stored
// kind a plain point takes from the one it copies or from a record: taken
// for an arc, a plain point would be read past its end.
TEST(SecPoints, OnlyCirclesAndArcsAreTakenForThemWhateverTheStoredKind)
{
    TSecPoint plain;
    TSecCircle circle;
    TSecArc arc;
    arc.CloneObject(plain);
    EXPECT_EQ(plain.Typos(), spArc) << "the stored kind follows the copy";
    EXPECT_EQ(AsArc(&plain), nullptr);
    EXPECT_EQ(AsCircle(&plain), nullptr);
    EXPECT_EQ(AsArc(&arc), &arc);
    EXPECT_EQ(AsCircle(&arc), nullptr);
    EXPECT_EQ(AsCircle(&circle), &circle);
    EXPECT_EQ(AsArc(&circle), nullptr);
    const TSecPoint* none = nullptr;
    EXPECT_EQ(AsArc(none), nullptr);
    // Made from a record's kind, through their own copies, they stay what they are.
    for (int32_t kind : {spPoint, spCircle, spArc}) {
        std::unique_ptr<TSecPoint> made = NewSecPointOfKind(kind, nullptr);
        ASSERT_NE(made, nullptr);
        auto copy = std::unique_ptr<TCloneable>(made->CloneObject(nullptr));
        auto* point = dynamic_cast<TSecPoint*>(copy.get());
        ASSERT_NE(point, nullptr);
        EXPECT_EQ(AsCircle(point) != nullptr, kind == spCircle) << kind;
        EXPECT_EQ(AsArc(point) != nullptr, kind == spArc) << kind;
    }
}

TEST(SecPoints, CloneOfACircleKeepsOwnerGeometryAndAttributes)
{
    FakeCurve curve;
    TSecCircle c(&curve);
    FillAttributes(c);
    c.Setr(1.75);
    auto clone = c.CloneObject(nullptr);
    auto* copy = dynamic_cast<TSecCircle*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Owner, &curve);
    EXPECT_EQ(copy->X(), -3.25);
    EXPECT_EQ(copy->Y(), 101.5);
    EXPECT_EQ(copy->r(), 1.75);
    EXPECT_EQ(copy->TypPointRec, (TTypPointRec{1, 2, 3, 4}));
    EXPECT_EQ(copy->DimSet, c.DimSet);
    EXPECT_TRUE(copy->isNew);
    EXPECT_EQ(copy->DistF, 9.5);

    // CopyXY treats the target as its own kind; CopyProperties leaves X, Y.
    TSecArc arc;
    TSecArc target;
    arc.SetX(1);
    arc.Setxt(5);
    arc.CopyXY(&target);
    EXPECT_EQ(target.xt(), 5);
    TSecPoint plain;
    c.CopyProperties(&plain);
    EXPECT_EQ(plain.X(), SecPointUnset);
    EXPECT_EQ(plain.Tomh, 8);
    c.CopyXY(nullptr);
    c.CopyProperties(nullptr);
}

TEST(SecPoints, RecordsKeepTheSixteenFieldsAndDropTheLinks)
{
    TBlockFile file;
    TSecPoint p;
    FillAttributes(p);
    TSecArc a;
    FillAttributes(a);
    a.Setr(-2);
    a.Setxk(1);
    a.Setyk(2);
    a.Setxt(3);
    a.Setyt(4);
    file.Write("Points", [&](TRecordStream& s) {
        p.SaveToStream(s);
        a.SaveToStream(s);
    });
    // 4 + 8 + 8 + 6 * 4 + 1 + 6 * 4 bytes, after its packed size; the arc
    // five doubles more.
    EXPECT_EQ(file.Bytes("Points").size(), (4u + 69u) + (4u + 69u + 40u));
    auto r = file.Read("Points");
    TSecPoint q;
    q.LoadFromStream(*r.Stream);
    EXPECT_EQ(q.X(), -3.25);
    EXPECT_EQ(q.Y(), 101.5);
    EXPECT_TRUE(q.PenUp());
    EXPECT_EQ((std::array{q.fCode, q.eCode, q.eId, q.Side, q.Klados, q.Road, q.FytFlag, q.Tomh, q.IsWhat, q.IsWhatSide}),
              (std::array{5, 503, 12, sdLeft, 1, 2, 4, 8, 6, 2}));
    EXPECT_EQ(q.DimSet, p.DimSet);
    EXPECT_EQ(q.TypPointRec, TTypPointRec{});
    EXPECT_EQ(q.DistF, 0);
    EXPECT_EQ(q.InOut, 0);
    EXPECT_FALSE(q.isNew);
    TSecArc b;
    b.LoadFromStream(*r.Stream);
    EXPECT_EQ((std::array{b.r(), b.xk(), b.yk(), b.xt(), b.yt()}), (std::array{-2.0, 1.0, 2.0, 3.0, 4.0}));
}

// A point's record, of each kind, written where a save puts it: at the top
// of a block (a curve's points), inside a record (an area's), and as an
// element of a multi-record, where the record stream takes the record
// through its stack. Each is the kind, then the point's own record as
// SaveToStream writes it, and reads back as the point it was.
TEST(SecPoints, EachKindsRecordIsItsKindAndItsFieldsWhereverItIsWritten)
{
    const auto bytes32 = [](int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // Every kind the reader makes, so that a kind added later is a row too.
    std::vector<std::unique_ptr<TSecPoint>> kinds;
    for (int32_t kind = -1; kind < 64; ++kind)
        if (auto p = NewSecPointOfKind(kind, nullptr))
            kinds.push_back(std::move(p));
    ASSERT_EQ(kinds.size(), 3u);
    for (const auto& kind : kinds) {
        TSecPoint* p = kind.get();
        FillAttributes(*p);
        if (auto* c = dynamic_cast<TSecCircle*>(p))
            c->Setr(3);
        if (auto* a = dynamic_cast<TSecArc*>(p)) {
            a->Setr(-2);
            a->Setxk(1);
            a->Setyk(2);
            a->Setxt(3);
            a->Setyt(4);
        }
        TBlockFile own;
        own.Write("Own", [&](TRecordStream& s) { p->SaveToStream(s); });
        const std::string fields = own.Bytes("Own");
        const std::string record = bytes32(static_cast<int32_t>(4 + fields.size())) + bytes32(p->Typos()) + fields;
        for (int where = 0; where < 3; ++where) {
            SCOPED_TRACE("kind " + std::to_string(p->Typos()) + ", place " + std::to_string(where));
            TBlockFile file;
            file.Write("Points", [&](TRecordStream& s) {
                if (where == 1)
                    StreamBeginRecord(s);
                if (where == 2)
                    StreamBeginMultiRecord(s);
                SaveSecPointRecord(s, *p);
                if (where == 1)
                    StreamEndRecord(s);
                if (where == 2)
                    StreamEndMultiRecord(s);
            });
            const std::string expected =
                where == 0   ? record
                : where == 1 ? bytes32(static_cast<int32_t>(record.size())) + record
                             : bytes32(static_cast<int32_t>(0x10000000 | (record.size() - 4))) + bytes32(1) +
                                   record.substr(4);
            EXPECT_EQ(file.Bytes("Points"), expected);
            auto r = file.Read("Points");
            if (where == 1)
                StreamReadRecord(*r.Stream);
            if (where == 2)
                StreamReadMultiRecord(*r.Stream);
            std::unique_ptr<TSecPoint> back;
            ASSERT_TRUE(ReadSecPointRecord(*r.Stream, [&](int32_t kind) {
                back = NewSecPointOfKind(kind, nullptr);
                return back.get();
            }));
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->Typos(), p->Typos());
            EXPECT_EQ(back->X(), -3.25);
            EXPECT_EQ(back->Y(), 101.5);
            // Its kind's geometry too: it writes the fields it was written with.
            TBlockFile again;
            again.Write("Own", [&](TRecordStream& s) { back->SaveToStream(s); });
            EXPECT_EQ(again.Bytes("Own"), fields);
        }
    }
}

TEST(SecPoints, OlderRecordsHoldTwoDimensionCodes)
{
    TBlockFile file;
    file.Write("Old", [&](TRecordStream& s) {
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(spPoint);
        w.Double(1);
        w.Double(2);
        for (int i = 0; i < 6; ++i)
            w.Int32(0);
        w.Bool(false);
        w.Int32(-1);
        w.Int32(3);  // dfDx and dfKliseis
        w.Int32(5);  // dfTaf
        w.Int32(17);
        w.Int32(6);
        w.Int32(1);
        s.EndRecord();
    });
    auto r = file.Read("Old");
    TSecPoint q;
    q.LoadFromStream(*r.Stream);
    EXPECT_EQ(q.DimSet, DimFlagBit(dfDx) | DimFlagBit(dfKliseis) | DimFlagBit(dfTaf));
    EXPECT_EQ(q.Tomh, 17);
    EXPECT_EQ(q.IsWhat, 6);
    EXPECT_EQ(q.IsWhatSide, 1);
}

TEST(SecPointLists, EndsOfAnExtendedCurveAreForgottenAsTheyLeave)
{
    FakeCurve curve;
    TSecPointList& list = curve.Points;
    auto* a = new TSecPoint(&curve);
    auto* b = new TSecCircle(&curve);
    auto* c = new TSecPoint(&curve);
    EXPECT_EQ(list.Add(a), 0);
    list.Insert(-1, c);
    list.Insert(1, b);
    list.Insert(list.Count(), new TSecArc(&curve));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetItem(1), b);
    EXPECT_EQ(b->GetIndex(), 2);
    EXPECT_EQ(list.FindInstanceOf<TSecPoint>(false, 1), 1);
    EXPECT_EQ(list.FindInstanceOf<TSecPoint>(true, 1), 2);
    EXPECT_EQ(list.FindInstanceOf<TSecArc>(true, 0), 3);
    EXPECT_EQ(list.FindInstanceOf<TSecArc>(true, 4), -1);

    list.OrgFirst = a;
    list.OrgLast = c;
    list.Delete(1);
    EXPECT_EQ(list.OrgLast, c);
    EXPECT_EQ(list.Remove(c), 1);
    EXPECT_EQ(list.OrgLast, nullptr);
    EXPECT_EQ(list.OrgFirst, a);
    std::unique_ptr<TSecPoint> taken = list.Extract(a);
    EXPECT_EQ(taken.get(), a);
    EXPECT_EQ(list.OrgFirst, nullptr);
    list.OrgFirst = list.First();
    list.Clear();
    EXPECT_EQ(list.OrgFirst, nullptr);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(NewSecPointOfKind(5, nullptr), nullptr);
    EXPECT_EQ(NewSecPointOfKind(spCircle, nullptr)->Typos(), spCircle);
}

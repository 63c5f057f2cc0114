#include "sections/curve.h"

#include "block_files.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "road/record_reader.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

// Points of every kind with distinct values.
void FillCurve(TCurve& c, int32_t count, double base)
{
    for (int32_t i = 0; i < count; ++i) {
        TSecPoint* p = c.NewPoint(-1, 1 + i % 3, base + i, -base - 0.5 * i, 0.25 + i % 7);
        p->DimSet = static_cast<TDimSet>(i % 5);
        p->Tomh = i;
    }
}

void ExpectSamePoints(const TCurve& a, const TCurve& b)
{
    ASSERT_EQ(a.Count(), b.Count());
    for (int32_t i = 0; i < a.Count(); ++i) {
        const TSecPoint& p = a.Point(i);
        const TSecPoint& q = b.Point(i);
        ASSERT_EQ(p.Typos(), q.Typos()) << i;
        EXPECT_EQ(p.X(), q.X()) << i;
        EXPECT_EQ(p.Y(), q.Y()) << i;
        EXPECT_EQ(a.GetR(i), b.GetR(i)) << i;
        EXPECT_EQ(p.DimSet, q.DimSet) << i;
        EXPECT_EQ(p.Tomh, q.Tomh) << i;
        EXPECT_EQ(p.eId, q.eId) << i;
    }
}

}  // namespace

// Points read in runs straight from the block leave the stream where the
// last point record ends: two long curves one after the other and a record
// after them read back whole, whatever the buffer took ahead.
TEST(CurvePointRecords, RunsOfPointsLeaveTheStreamAtTheNextRecord)
{
    TCurve first, second;
    first.id = 3;
    second.id = 4;
    FillCurve(first, 7000, 10);
    FillCurve(second, 3, -20);
    TBlockFile file;
    file.Write("C", [&](TRecordStream& s) {
        first.SaveToStream(s);
        second.SaveToStream(s);
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(424242);
        s.EndRecord();
    });
    auto r = file.Read("C");
    TCurve a, b;
    ASSERT_TRUE(a.ReadFromStream(*r.Stream));
    ASSERT_TRUE(b.ReadFromStream(*r.Stream));
    ExpectSamePoints(first, a);
    ExpectSamePoints(second, b);
    const int32_t length = StreamReadRecord(*r.Stream);
    ASSERT_GE(length, 0);
    TRecordReader tail(*r.Stream, length);
    int32_t marker = 0;
    tail.Int32(marker);
    EXPECT_EQ(marker, 424242);
}

// A point record of another shape in the middle of the points (the older
// form, of a kind that is skipped and of a circle) is read by itself, and
// the points around it come as they were stored; a current record cut short
// keeps what it holds.
TEST(CurvePointRecords, RecordsOfTheOlderFormAmongCurrentOnesReadInTheirPlace)
{
    // The current form; keep, when not negative, is the bytes of the point's
    // fields kept.
    const auto current = [](TRecordStream& s, const TSecPoint& p, int32_t keep) {
        uint8_t bytes[8 + TSecPoint::MostFieldBytes];
        const int32_t kind = p.Typos();
        std::memcpy(bytes, &kind, 4);
        const uint8_t* end = p.PutFields(bytes + 8);
        const auto size = keep >= 0 ? keep : static_cast<int32_t>(end - bytes - 8);
        const uint32_t packed = TRecordStream::PackRecSize(size, 0);
        std::memcpy(bytes + 4, &packed, 4);
        s.BeginRecord();
        s.WriteBuffer(bytes, 8 + size);
        s.EndRecord();
    };
    const auto older = [](TRecordStream& s, const TSecPoint& p, int32_t kind) {
        TFieldWriter w(s);
        s.BeginRecord();
        w.Int32(kind);
        p.SaveToStream(s);
        s.EndRecord();
    };
    TCurve source;
    FillCurve(source, 7, 1);
    TBlockFile file;
    file.Write("C", [&](TRecordStream& s) {
        TFieldWriter w(s);
        s.BeginRecord();
        TSecItem().SaveToStream(s);
        for (int32_t v : {9, 2, 3, 0})
            w.Int32(v);
        w.AnsiText("");
        w.Int32(0);
        w.Bool(false);
        w.Bool(false);
        w.Int32(0);
        w.Int32(-1);
        w.Bool(false);
        w.Bool(false);
        w.Bool(false);
        w.Byte(0);
        w.Int32(-1);
        w.Int32(1);
        w.Double(0);
        w.Int32(8);
        s.EndRecord();
        for (int32_t i = 0; i < 3; ++i)
            current(s, source.Point(i), -1);
        older(s, source.Point(3), 5);
        older(s, source.Point(4), source.Point(4).Typos());
        current(s, source.Point(5), -1);
        // Cut after X and Y: the codes and the rest are the curve's and the
        // new point's.
        current(s, source.Point(6), 20);
        current(s, source.Point(0), -1);
    });
    auto r = file.Read("C");
    TCurve t;
    t.id = 9;
    ASSERT_TRUE(t.ReadFromStream(*r.Stream));
    ASSERT_EQ(t.Count(), 7);
    const double xs[] = {1, 2, 3, 5, 6, 7, 1};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(t.Point(i).X(), xs[i]) << i;
    EXPECT_EQ(t.Point(3).Typos(), source.Point(4).Typos());
    EXPECT_EQ(t.Point(3).Tomh, 4);
    EXPECT_EQ(t.Point(4).Tomh, 5);
    // The short record: its place and the curve's codes, the rest new.
    EXPECT_EQ(t.Point(5).Y(), source.Point(6).Y());
    EXPECT_EQ(t.Point(5).eId, 9);
    EXPECT_EQ(t.Point(5).Tomh, TSecPoint().Tomh);
    EXPECT_EQ(t.Point(6).Tomh, 0);
}

#include "sections/sec_item.h"

#include "block_files.h"
#include "document/field_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace vialtro;
using vialtro::testing::TBlockFile;

namespace {

// A section that holds splitters and items and, when composite, the roads
// it is joined from.
class FakeSection : public TCloneable, public TSectionItemHost {
public:
    bool Composite = true;
    std::vector<std::pair<int32_t, double>> Joins;  // road id, axis offset
    std::vector<std::unique_ptr<TCloneable>> Items;

    bool RemoveSectionItem(TCloneable* item) override
    {
        auto at = std::find_if(Items.begin(), Items.end(), [item](const auto& p) { return p.get() == item; });
        if (at == Items.end())
            return false;
        Items.erase(at);
        return true;
    }
    bool IsComposite() const override { return Composite; }
    int32_t JoinCount() const override { return static_cast<int32_t>(Joins.size()); }
    int32_t JoinRoadId(int32_t k) const override { return Joins[static_cast<size_t>(k)].first; }
    double JoinAxisX(int32_t k) const override { return Joins[static_cast<size_t>(k)].second; }
    std::string RoadShortName(int32_t roadId) const override
    {
        return roadId == 30 ? std::string() : "Δ" + std::to_string(roadId);
    }
};

}  // namespace

TEST(Splitters, NeighbourRoadsFromTheSplittersOwnRoad)
{
    FakeSection section;
    section.Joins = {{10, -10}, {20, 0}, {30, 12}};
    TSplitterItem s(&section);
    s.Roadid = 20;
    struct Case {
        double x;
        int32_t left, right;
        const char *leftName, *rightName;
    };
    for (const Case& c : {Case{5, 20, 30, "Δ20", ""}, Case{-4, 10, 20, "Δ10", "Δ20"}, Case{0, -1, -1, "", ""}}) {
        s.Setx(c.x);
        EXPECT_EQ(s.RoadidL, c.left) << c.x;
        EXPECT_EQ(s.RoadidR, c.right) << c.x;
        EXPECT_EQ(s.RoadL, c.leftName) << c.x;
        EXPECT_EQ(s.RoadR, c.rightName) << c.x;
        EXPECT_EQ(s.minX(), c.x);
        EXPECT_EQ(s.maxX(), c.x);
    }
    s.Setx(20);
    s.SetRoadIdsByX();
    EXPECT_EQ(s.RoadidL, 30);
    EXPECT_EQ(s.RoadidR, -1);
    s.Setx(5);
    s.SetRoadIdsByX();
    EXPECT_EQ(s.RoadidL, 20);
    EXPECT_EQ(s.RoadidR, 30);

    // A road not in the join order leaves both sides empty.
    s.Roadid = 99;
    s.Setx(1);
    EXPECT_EQ(s.RoadidL, -1);
    EXPECT_EQ(s.RoadidR, -1);
}

TEST(Splitters, LockedOrOutsideACompositeSectionNothingMoves)
{
    FakeSection section;
    section.Joins = {{10, -10}, {20, 0}};
    section.Composite = false;
    TSplitterItem s(&section);
    s.Roadid = 20;
    s.SetRoadidL(7);
    s.SetRoadidR(8);
    s.Setx(5);
    s.SetRoadIdsByX();
    EXPECT_EQ(s.RoadidL, 7);
    EXPECT_EQ(s.RoadidR, 8);
    s.Locked = true;
    s.Setx(9);
    EXPECT_EQ(s.x(), 5);
    EXPECT_EQ(s.maxX(), 5);
}

TEST(Splitters, HitTestsIncludeBothEnds)
{
    TSplitterItem s;
    s.Setx(2);
    EXPECT_TRUE(s.NearLimits(1.5, 0, 0.5));
    EXPECT_TRUE(s.NearLimits(2.5, 0, 0.5));
    EXPECT_FALSE(s.NearLimits(2.5001, 0, 0.5));
    TFloatData data;
    data.SelMode = 4;
    // Without a view nothing is within a click.
    EXPECT_EQ(s.DistFromItem(2, 0, data), 1e100);
    EXPECT_EQ(data.SelMode, -1);
}

TEST(Splitters, DeletedSplitterLeavesItsList)
{
    FakeSection section;
    auto s = std::make_unique<TSplitterItem>(&section);
    TSplitterItem* splitter = s.get();
    section.Items.push_back(std::move(s));
    auto item = std::make_unique<TSecItem>(&section);
    TSecItem* secItem = item.get();
    section.Items.push_back(std::move(item));
    splitter->DeleteItem();
    ASSERT_EQ(section.Items.size(), 1u);
    secItem->DeleteItem();
    EXPECT_TRUE(section.Items.empty());
}

TEST(Splitters, RecordsAndClones)
{
    FakeSection section;
    TSplitterItem s(&section);
    s.Setx(-3.5);
    s.Locked = true;
    s.Kind = skAboveDesign;
    s.RoadidL = 4;
    s.RoadidR = 5;
    s.Roadid = 6;
    s.RoadL = "name";
    TBlockFile file;
    file.Write("Splitters", [&](TRecordStream& st) { s.SaveToStream(st); });
    EXPECT_EQ(file.Bytes("Splitters").size(), 4u + 8 + 1 + 16);
    auto r = file.Read("Splitters");
    TSplitterItem t(&section);
    t.LoadFromStream(*r.Stream);
    EXPECT_EQ((std::array{t.x(), double(t.RoadidL), double(t.RoadidR), double(t.Kind), double(t.Roadid)}),
              (std::array{-3.5, 4.0, 5.0, 2.0, 6.0}));
    EXPECT_TRUE(t.Locked);
    EXPECT_TRUE(t.GetLimitsInvalidated());
    EXPECT_EQ(t.minX(), EmptyLimitMin);  // the reading does not pass the setter

    auto clone = s.CloneObject(nullptr);
    auto* c = dynamic_cast<TSplitterItem*>(clone.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Owner, &section);
    EXPECT_EQ(c->x(), -3.5);
    EXPECT_EQ(c->maxX(), -3.5);
    EXPECT_EQ(c->Kind, skAboveDesign);
    EXPECT_TRUE(c->RoadL.empty());
}

TEST(SecItems, BaseRecordGivesTheWorkCodeWhateverTheReservedFieldsHold)
{
    TBlockFile file;
    file.Write("Items", [&](TRecordStream& st) {
        TSecItem item;
        item.SeteCode(1203);
        item.SaveToStream(st);
        TFieldWriter w(st);
        st.BeginRecord();
        w.Int32(-7);
        w.Byte(9);
        w.Int32(99);
        w.Int32(-99);
        w.Double(3.25);
        w.Int32(1);
        w.Int32(504);
        st.EndRecord();
    });
    const std::string bytes = file.Bytes("Items");
    ASSERT_EQ(bytes.size(), 2 * (4u + 29u));
    EXPECT_EQ(bytes.substr(4, 25), std::string(25, '\0'));
    auto r = file.Read("Items");
    TSecItem a, b;
    a.ItemType = 3;
    a.LoadFromStream(*r.Stream);
    b.LoadFromStream(*r.Stream);
    EXPECT_EQ(a.eCode(), 1203);
    EXPECT_EQ(a.ItemType, 3);
    EXPECT_EQ(b.eCode(), 504);
    auto clone = a.CloneObject(nullptr);
    EXPECT_EQ(dynamic_cast<TSecItem&>(*clone).ItemType, 3);
    EXPECT_EQ(dynamic_cast<TSecItem&>(*clone).eCode(), 1203);
}

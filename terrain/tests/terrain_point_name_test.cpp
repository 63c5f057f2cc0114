// A point's name is kept in 8 bytes, in place up to 7 bytes and in a block
// of its own beyond: every name must come back byte for byte through copies,
// moves, assignments from itself and the record of a saved terrain.
#include "terrain/terrain.h"
#include "terrain/terrain_point_name.h"

#include "core/memory_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace vialtro;

namespace {

// Names at both sides of the in-place limit, with zero bytes, Greek text
// (two bytes a letter) and a long one.
std::vector<std::string> Names()
{
    return {"",
            "1",
            "P105",
            "ABCDEFG",
            "ABCDEFGH",
            std::string("A\0B", 3),
            std::string("\0", 1),
            "Σ12",
            "Σημείο 1",
            std::string(300, 'x')};
}

}  // namespace

TEST(TerrainPointName, EveryNameComesBackThroughCopiesMovesAndSelfAssignment)
{
    for (const std::string& s : Names()) {
        SCOPED_TRACE("name of " + std::to_string(s.size()) + " bytes");
        TTerrainPointName n(s);
        EXPECT_EQ(std::string(n.View()), s);
        EXPECT_EQ(n.size(), s.size());
        EXPECT_EQ(n.empty(), s.empty());
        TTerrainPointName copy = n;
        EXPECT_EQ(copy.str(), s);
        TTerrainPointName moved = std::move(copy);
        EXPECT_EQ(moved.str(), s);
        EXPECT_TRUE(copy.empty()) << "a moved-from name is empty";
        moved = moved;
        EXPECT_EQ(moved.str(), s);
        moved = moved.View();  // from its own bytes
        EXPECT_EQ(moved.str(), s);
        for (const std::string& other : Names()) {
            TTerrainPointName m(other);
            m = n;
            EXPECT_EQ(m.str(), s);
            m = other;
            EXPECT_EQ(m.str(), other);
            EXPECT_EQ(m == n, other == s);
        }
        EXPECT_EQ(n + "!", s + "!");
        EXPECT_EQ("(" + n, "(" + s);
    }
}

TEST(TerrainPointName, NamesOfEveryLengthLoadFromTheRecordAsSaved)
{
    TTerrain saved(nullptr);
    saved.UsingMemoryStream = true;
    for (const std::string& s : Names()) {
        TTerrainPoint& p = saved.NewPoint();
        p.FName = s;
        p.FX = static_cast<double>(saved.PointCount());
    }
    TMemoryStream m;
    saved.SaveToStream(m);
    m.SetPosition(0);
    TTerrain got(nullptr);
    got.UsingMemoryStream = true;
    ASSERT_TRUE(got.ReadTerrainRecord(m));
    ASSERT_EQ(got.PointCount(), saved.PointCount());
    for (int32_t i = 0; i < got.PointCount(); ++i)
        EXPECT_EQ(got.GetPoint(i).FName.str(), saved.GetPoint(i).FName.str()) << "point " << i;
    // Saving again gives the same bytes.
    TMemoryStream again;
    got.SaveToStream(again);
    ASSERT_EQ(again.Size(), m.Size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.Memory()), static_cast<size_t>(again.Size())),
              std::string(reinterpret_cast<const char*>(m.Memory()), static_cast<size_t>(m.Size())));
}

/*
 * Checks copying selected elements from one terrain to another, from the confirmation question to
 * the state of the target. A shared fixture supplies a source with two triangles and a breakline,
 * and a scoped message box handler answers the question and records its text. The copy takes the
 * points that the chosen lines and triangles need, gives them new indexes in the target and
 * relinks it. Cancelling, or choosing elements that already belong to the target, must leave the
 * target unchanged.
 */
#include "terrain/terrain_copy_objects.h"

#include "core/message_box.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_layer.h"
#include "terrain_test_support.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::terrain_test;

namespace {

// Two triangles over four named points, and a breakline 0-3.
void Source(TTerrain& t)
{
    // The layer comes first, so that there is a current layer when the points are added.
    t.CurrentLayer = t.NewLayer();
    AddPoints(t, {{0, 0, 1}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}});
    for (int32_t i = 0; i < 4; ++i)
        t.GetPoint(i).FName = "S" + std::to_string(i);
    // One disabled point lets the tests see whether the enabled state is copied.
    t.GetPoint(3).SetEnabled(false);
    AddTriangles(t, {{0, 2, 1}, {0, 3, 2}});
    TTerrainLine& l = t.NewLine(pobBreakline);
    // The values differ from those of a new line, so a copied attribute can be told from a default
    // one.
    l.FLType = 4;
    l.FLTypeFactor = 2.5;
    l.FLTypeInvert = true;
    l.FLevel = 7;
    const int32_t line = l.Index;
    t.GetLine(line).NewPoint(t, 0);
    t.GetLine(line).NewPoint(t, 3);
    Relink(t);
}

// The answer given and the question asked.
struct TAnswer {
    int Result;
    std::string Asked;
    TMessageBoxHandler Old;
    // The handler refers to this object through this, so it must stay in place for as long as the
    // handler is installed.
    explicit TAnswer(int AResult) : Result(AResult)
    {
        Old = SetMessageBoxHandler([this](const TMessageRequest& r) {
            Asked = r.Text;
            return Result;
        });
    }
    // Puts the previous handler back, also when a fatal check leaves the test early, so no later
    // message box call reaches a destroyed object.
    ~TAnswer() { SetMessageBoxHandler(Old); }
};

}  // namespace

TEST(TerrainCopyObjects, OneTriangleTakesItsThreePointsAndTheQuestionListsOnlyWhatIsTaken)
{
    TTerrain source(nullptr), target(nullptr);
    Source(source);
    target.CurrentLayer = target.NewLayer();
    target.Name = "Νέο";
    target.Settings.PointNaming = true;
    TAnswer answer(mrOk);
    std::vector<TGrxItem*> items{&source.ElementItem(TTerrainElementKind::teTriangle, 1)};
    ASSERT_TRUE(CopyTerrainObjectsToTerrain(items, target));
    // Kinds with a count of zero, here the terrain lines, get no row in the question.
    EXPECT_EQ(answer.Asked, "Θέλετε να αντιγραφούν τα παρακάτω στοιχεία:\n\n    3 σημεία\n    1 τρίγωνο\n\nστο έδαφος Νέο?");
    ASSERT_EQ(target.PointCount(), 3);
    ASSERT_EQ(target.TriangleCount(), 1);
    // Names, coordinates and the enabled state come along; the naming switch is restored.
    EXPECT_EQ(target.GetPoint(0).FName, "S0");
    EXPECT_EQ(target.GetPoint(1).FName, "S3");
    EXPECT_FALSE(target.GetPoint(1).GetEnabled());
    EXPECT_EQ(target.GetPoint(2).FZ, 3);
    EXPECT_EQ(target.GetPoint(2).FLayer, target.CurrentLayer);
    EXPECT_TRUE(target.Settings.PointNaming);
    // The target is relinked: the triangle has its three edges.
    for (const int32_t e : target.LinesOf(0))
        EXPECT_GE(e, 0);
    // Height 4 comes from the copied point S3, so the target's extents were brought up to date as
    // well.
    EXPECT_EQ(target.MaximumZ, 4);
}

TEST(TerrainCopyObjects, APointAlsoUsedByACopiedLineOrTriangleIsCopiedOnce)
{
    TTerrain source(nullptr), target(nullptr);
    Source(source);
    target.CurrentLayer = target.NewLayer();
    TAnswer answer(mrOk);
    // The point, the line and the triangle name 1 + 2 + 3 = 6 points, but 3 and 0 each occur
    // twice, which leaves four. The edge adds nothing to the counts.
    std::vector<TGrxItem*> items{&source.ElementItem(TTerrainElementKind::tePoint, 3),
                                 &source.ElementItem(TTerrainElementKind::teLine, 0),
                                 &source.ElementItem(TTerrainElementKind::teTriangle, 0),
                                 &source.ElementItem(TTerrainElementKind::teEdge, 0)};
    ASSERT_TRUE(CopyTerrainObjectsToTerrain(items, target));
    EXPECT_NE(answer.Asked.find("    4 σημεία\n    1 γραμμή εδάφους\n    1 τρίγωνο\n"), std::string::npos);
    ASSERT_EQ(target.PointCount(), 4);
    // Points in the order taken: 3 (the point), 0 (the line), then 2 and 1.
    EXPECT_EQ(target.GetPoint(0).FName, "S3");
    EXPECT_EQ(target.GetPoint(1).FName, "S0");
    ASSERT_EQ(target.POBCount(), 1);
    const TTerrainLine& l = target.GetLine(0);
    // The source line runs 0, 3. Point 0 became 1 and point 3 became 0, so the copied line reads
    // 1, 0 and keeps its direction.
    EXPECT_EQ(l.POBPointList, (std::vector<int32_t>{1, 0}));
    EXPECT_EQ(l.FLType, 4);
    EXPECT_EQ(l.FLTypeFactor, 2.5);
    EXPECT_TRUE(l.FLTypeInvert);
    EXPECT_EQ(l.FLevel, 0);  // the level is not copied
}

TEST(TerrainCopyObjects, CancelChangesNothingAndNoItemsStillAsksWithTheHeaderOnly)
{
    TTerrain source(nullptr), target(nullptr);
    Source(source);
    target.CurrentLayer = target.NewLayer();
    target.Name = "T";
    {
        TAnswer answer(mrCancel);
        std::vector<TGrxItem*> items{&source.ElementItem(TTerrainElementKind::teTriangle, 0)};
        EXPECT_FALSE(CopyTerrainObjectsToTerrain(items, target));
        EXPECT_EQ(target.PointCount(), 0);
    }
    TAnswer answer(mrOk);
    // An empty selection is no failure: once confirmed, the call returns true although nothing is
    // copied.
    EXPECT_TRUE(CopyTerrainObjectsToTerrain({}, target));
    EXPECT_EQ(answer.Asked, "Θέλετε να αντιγραφούν τα παρακάτω στοιχεία:\n\n\nστο έδαφος T?");
    EXPECT_EQ(target.PointCount(), 0);
}

// A copy into the terrain the elements are of laid coincident duplicates
// over them: it is refused with a word, asks nothing and adds nothing, also
// when only some of the elements are of it.
TEST(TerrainCopyObjects, CopyingIntoTheSourceTerrainIsRefusedAndAddsNothing)
{
    TTerrain t(nullptr), other(nullptr);
    Source(t);
    Source(other);
    t.Name = "Survey";
    const std::vector<std::vector<TGrxItem*>> selections{
        {&t.ElementItem(TTerrainElementKind::tePoint, 1)},
        {&t.ElementItem(TTerrainElementKind::teLine, 0), &t.ElementItem(TTerrainElementKind::teTriangle, 0)},
        {&other.ElementItem(TTerrainElementKind::tePoint, 0), &t.ElementItem(TTerrainElementKind::teTriangle, 1)}};
    // One terrain serves all three rounds, so anything added by an earlier round would show in the
    // later counts. The last selection starts with an element of the other terrain, which means
    // that looking at the first element alone is not enough. The answer is OK each time, so the
    // refusal cannot come from a cancelled question.
    for (const auto& items : selections) {
        TAnswer answer(mrOk);
        EXPECT_FALSE(CopyTerrainObjectsToTerrain(items, t));
        EXPECT_EQ(answer.Asked, "Τα στοιχεία ανήκουν ήδη στο έδαφος Survey. Ορίστε ως τρέχον το έδαφος στο οποίο "
                                "θα αντιγραφούν.");
        EXPECT_EQ(t.PointCount(), 4);
        EXPECT_EQ(t.POBCount(), 1);
        EXPECT_EQ(t.TriangleCount(), 2);
    }
}

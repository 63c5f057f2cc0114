/*
 * Compiles script conditions and evaluates them against items of a terrain. SetSource parses the
 * text and leaves a status in the condition; Evaluate, called after the evaluator's Begin, binds
 * it to one item and gives its truth or raises. The second test keeps a single evaluator through
 * several failures, since one bad condition must not spoil the next.
 */
#include "bindings_fixture.h"

#include "script/bindings/script_conditions.h"

#include "core/error.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"

#include <gtest/gtest.h>

using namespace vialtro;
using namespace vialtro::test;

namespace {

// Gives the message of what the call raises. A call that returns normally yields "nothing raised",
// which matches none of the expected messages.
std::string Failure(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "nothing raised";
}

}  // namespace

TEST(ScriptConditions, AConditionSelectsTheTerrainPointsThatMeetIt)
{
    TBindingsFixture f;
    TTerrain& t = *dynamic_cast<TTerrainSet*>(f.AddProject().TerrainSet.get())->Terrains[0];
    // Heights equal the indices 0 to 3. The height test rules out point 0, and being disabled
    // rules out point 3, which leaves 0110.
    for (int i = 0; i < 4; ++i)
        t.NewPoint().FZ = i;
    t.PointList[3].SetEnabled(false);
    TScriptConditionCompiler compiler;
    TScriptCondition condition;
    condition.SetSource("position.z >= 1 and enabled", compiler);
    ASSERT_EQ(condition.Status, csValid) << condition.ErrorMessage;
    TScriptConditionEvaluator evaluator;
    evaluator.SearchPath = BindingsSearchPath();
    evaluator.Begin();
    std::string met;
    for (int i = 0; i < 4; ++i) {
        TTerrainElementItem item(t, TTerrainElementKind::tePoint, i);
        met += evaluator.Evaluate(condition, item) ? '1' : '0';
    }
    EXPECT_EQ(met, "0110");
    // Other modules are at hand through the root's imports.
    condition.SetSource("sizeof projects == 1", compiler);
    TTerrainElementItem first(t, TTerrainElementKind::tePoint, 0);
    EXPECT_TRUE(evaluator.Evaluate(condition, first));
    evaluator.End();
}

// Faults of the text are found when it is typed; faults of the evaluation
// are raised for the inspector to count, and leave the run time usable.
TEST(ScriptConditions, BadConditionsAreReportedWithoutBreakingTheEvaluator)
{
    TBindingsFixture f;
    TTerrain& t = *dynamic_cast<TTerrainSet*>(f.AddProject().TerrainSet.get())->Terrains[0];
    t.NewPoint();
    TScriptConditionCompiler compiler;
    TScriptCondition lexical;
    lexical.SetSource("name == 'open", compiler);
    EXPECT_EQ(lexical.Status, csLexicalError);
    TScriptCondition syntax;
    syntax.SetSource("position.z >", compiler);
    EXPECT_EQ(syntax.Status, csSyntaxError);
    // The text breaks off after the operator, so the position must lie beyond the start.
    EXPECT_GT(syntax.ErrorPos, 0);
    TScriptConditionEvaluator evaluator;
    evaluator.SearchPath = BindingsSearchPath();
    evaluator.Begin();
    // These two are faulty only in evaluation: one gives a number, the other uses a name that a
    // point lacks.
    TScriptCondition notBoolean;
    notBoolean.SetSource("position.z + 1", compiler);
    TScriptCondition unknown;
    unknown.SetSource("height > 1", compiler);
    TScriptCondition valid;
    valid.SetSource("index == 0", compiler);
    TTerrainElementItem point(t, TTerrainElementKind::tePoint, 0);
    EXPECT_EQ(Failure([&] { evaluator.Evaluate(notBoolean, point); }),
              "Expression must evaluate to type System.Boolean (instead of System.Real)");
    EXPECT_EQ(Failure([&] { evaluator.Evaluate(unknown, point); }), "Unknown identifier: 'height'");
    EXPECT_TRUE(evaluator.Evaluate(valid, point));
    // The terrain holds one point. An item for index 5 can still be made; the fault shows on
    // evaluation.
    TTerrainElementItem gone(t, TTerrainElementKind::tePoint, 5);
    EXPECT_EQ(Failure([&] { evaluator.Evaluate(valid, gone); }), "Object no longer exists");
    TTerrainElementItem edge(t, TTerrainElementKind::teEdge, 0);
    // An edge has no type of its own: a Drawable, without an index.
    EXPECT_EQ(Failure([&] { evaluator.Evaluate(valid, edge); }), "Unknown identifier: 'index'");
    // The same condition and point as before the last two failures must still give true.
    EXPECT_TRUE(evaluator.Evaluate(valid, point));
}

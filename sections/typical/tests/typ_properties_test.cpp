#include "sections/typical/typ_typikh.h"

#include "core/property_types.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/typed_editors.h"
#include "sections/typical/typ_odostrosia.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// A typical section of two carriageways with three levels each.
std::unique_ptr<TTypikh> ThreeLevels(bool twoBranches)
{
    auto typ = std::make_unique<TTypikh>();
    typ->NewOdostrosia(-1, "Α").Side = 1;
    typ->NewOdostrosia(-1, "Β").Side = 2;
    for (int32_t i = 0; i < 3; ++i)
        typ->NewLevelForAllOdos(i);
    typ->DyoKladoi = twoBranches;
    return typ;
}

// The inspector's grid shows one row per level: the level name and its
// thickness, which a write sets in every carriageway; the merged flag only
// with two branches, as a glyph of its state.
TEST(TypikhProperties, TheLevelGridHasARowPerLevelAndTheMergedFlagOnlyWithTwoBranches)
{
    BuildPropertyTypes();
    for (bool twoBranches : {false, true}) {
        SCOPED_TRACE(twoBranches);
        auto typ = ThreeLevels(twoBranches);
        TObjectInspector grid;
        ASSERT_EQ(typ->RegisterMultiProperties(grid), 3);
        grid.Finish(3);
        ASSERT_EQ(grid.PropEditors.size(), twoBranches ? 3u : 2u);
        EXPECT_EQ(grid.PropEditors[0]->GUID, ptTypicalLevel);
        EXPECT_EQ(grid.PropEditors[1]->GUID, ptTypicalLineWidth);
        EXPECT_EQ(grid.PropertyEditor(0)->Properties[0]->GetValue(2), typ->GetLevelName(2));
        EXPECT_TRUE(grid.PropertyEditor(1)->Properties[0]->SetValue(1, "0.35"));
        for (int32_t k = 0; k < 2; ++k)
            EXPECT_DOUBLE_EQ(static_cast<TTypLevel*>(typ->Odostrosia(k)->Levels[1])->Paxos, 0.35);
        if (!twoBranches)
            continue;
        EXPECT_EQ(grid.PropEditors[2]->GUID, ptTypicalUniform);
        auto* merged = dynamic_cast<TGlyphBooleanProperty*>(grid.PropertyEditor(2)->Properties[0].get());
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(merged->BitmapResTrue, "LEVEL_ENIAIO");
        EXPECT_EQ(merged->BitmapResFalse, "LEVEL_SPLIT");
    }
}

// Without carriageways there are no levels to show.
TEST(TypikhProperties, ATypicalSectionWithoutCarriagewaysRegistersNoRows)
{
    TTypikh typ;
    TObjectInspector grid;
    EXPECT_EQ(typ.RegisterMultiProperties(grid), 0);
    grid.Finish(0);
    EXPECT_TRUE(grid.PropEditors.empty());
}

}  // namespace
}  // namespace vialtro

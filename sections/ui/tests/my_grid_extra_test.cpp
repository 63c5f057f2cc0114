// The grid of the DXF section definitions: chainages kept apart, rows
// written back into their definitions, deletion freeing the definition.
#include "sections/ui/my_grid_extra.h"

#include "core/translate.h"
#include "sections/dxf_sections.h"
#include "sec_window_fixture.h"

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// Grid only points at Defs, so Defs is declared first and is destroyed after it. Row 0 is the
// heading, so row r shows Defs[r - 1].
class DxfDefinitionsGrid : public testing::SectionWindowTest {
protected:
    void SetUp() override
    {
        SectionWindowTest::SetUp();
        for (double km : {0.0, 20.0, 40.0}) {
            auto d = std::make_unique<TDiatFromDxf>();
            // The cast gives "Δ20"; std::to_string of the double itself would give "Δ20.000000".
            d->TargetName = "Δ" + std::to_string(int(km));
            d->TargetKmPos = km;
            Defs.push_back(std::move(d));
        }
        Grid.DiatList = &Defs;
        Grid.FillFromList();
    }
    std::vector<std::unique_ptr<TDiatFromDxf>> Defs;
    TMyGridExtra Grid{nullptr};
};

TEST_F(DxfDefinitionsGrid, WithoutDefinitionsItsOneRowShowsNoNumberUnderTheName)
{
    Defs.clear();
    Grid.FillFromList();
    // An empty list still leaves the heading and one blank row, to which no definition belongs.
    ASSERT_EQ(Grid.RowCount(), 2);
    ASSERT_NE(Grid.item(0, 0), nullptr);
    EXPECT_TRUE(Grid.item(0, 0)->text().isEmpty()) << Grid.item(0, 0)->text().toStdString();
    EXPECT_EQ(Grid.GetCellS(1, 1), "");
    EXPECT_EQ(Grid.RowObject(1), nullptr);
}

TEST_F(DxfDefinitionsGrid, AChainageWithinHalfAMillimetreOfAnotherRowIsRefused)
{
    ASSERT_EQ(Grid.RowCount(), 4);
    struct TCase {
        double km;
        bool valid;
    };
    for (const TCase& c : {TCase{20.0005, false}, TCase{19.9995, false}, TCase{20.0006, true}, TCase{40, false}}) {
        // The arguments are column, then row: row 1 tries each chainage against 20 in row 2 and 40
        // in row 3.
        Grid.SetCell(2, 1, c.km);
        Messages.clear();
        EXPECT_EQ(Grid.isCellValid(2, 1), c.valid) << c.km;
        EXPECT_EQ(Messages.empty(), c.valid) << c.km;
        if (!c.valid) {
            EXPECT_EQ(Messages.back(), TranslateText("Η Χ.Θ. υπάρχει ήδη"));
        }
    }
    // A row's own chainage is not another's.
    Grid.SetCell(2, 2, 20.0);
    // Row 1 still holds 40 from the last case, so no other row stands at 20.
    EXPECT_TRUE(Grid.isCellValid(2, 2));
}

TEST_F(DxfDefinitionsGrid, RowsWriteBackDeletionFreesTheDefinitionAndInsertionIsRefused)
{
    Grid.SetCell(1, 2, std::string("Νέα"));
    Grid.SetCell(2, 2, 25.5);
    Grid.mUpdateData(2);
    EXPECT_EQ(Defs[1]->TargetName, "Νέα");
    EXPECT_DOUBLE_EQ(Defs[1]->TargetKmPos, 25.5);
    EXPECT_FALSE(Grid.mInsertRow(2));
    EXPECT_EQ(Grid.RowCount(), 4);
    // Deleting row 2 also erases Defs[1]. The vector owns its definitions, so the object is
    // destroyed with it and the former row 3 moves up.
    Grid.mDeleteRow(2);
    ASSERT_EQ(Defs.size(), 2u);
    EXPECT_EQ(Defs[1]->TargetName, "Δ40");
    EXPECT_EQ(Grid.RowCount(), 3);
    EXPECT_EQ(Grid.RowObject(2), Defs[1].get());
}

}  // namespace
}  // namespace vialtro

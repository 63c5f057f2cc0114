// The earth-movement sheet: its size and header, the free-haul headings,
// empty zero cells, stations as chainage texts, and its picture.
#include "profile/ui/movement_sheet.h"

#include "core/text_helpers.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/tests/mass_haul_test_support.h"
#include "profile/model/lse.h"
#include "profile/print/bruckner_print.h"
#include "ui/kesgrid/work_grid.h"
#include "ui/tests/widget_golden.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vialtro;
using kesgrid::TWorkGrid;

namespace {

// Each test gets a fresh TLse with its mass-haul curve generated from the sections fixture. The
// print jobs are registered before the TLse is built. The destructor frees Lse first and then
// clears the static TLse hooks, which would otherwise outlive the test.
struct TMovementSheet : ::testing::Test {
    TMovementSheet()
    {
        RegisterProfilePrintJob();
        RegisterBrucknerPrintJob();
        Lse = std::make_unique<TLse>();
        EXPECT_TRUE(Lse->GenerateBrucknerFromSections(&Sections));
    }
    ~TMovementSheet() override
    {
        Lse.reset();
        TLse::NewPrintJob = nullptr;
        TLse::NewBrucknerPrint = nullptr;
    }
    // The cast to a reference throws std::bad_cast when the job is of another class, so a wrong
    // registration cannot pass unnoticed.
    TBrucknerPrint& Job() const { return dynamic_cast<TBrucknerPrint&>(*Lse->BrucknerPrint); }
    TBrucknerLine& Curve() const { return *Lse->BrucknerLine; }
    std::string At(int32_t c, int32_t r) { return Grid.Cells(c, r)->Text(); }
    ::testing::AssertionResult ImageMatches()
    {
        Grid.resize(980, 330);
        Grid.show();
        QApplication::processEvents();
        return vialtro::testing::WidgetMatchesGolden(Grid, "movement_sheet");
    }
    test::TSectionsStandIn Sections = test::FixtureSections();
    std::unique_ptr<TLse> Lse;
    TWorkGrid Grid;
};

}  // namespace

TEST_F(TMovementSheet, HasAFourRowHeaderARowPerTableRowAndTotals)
{
    ASSERT_EQ(Curve().InsertDistributionLine(100, 0, 1), 0);
    const TMovementTable& t = Curve().MovementTable;
    const int32_t n = t.RowCount();
    // With an empty table the row loop below would check nothing.
    ASSERT_GT(n, 1);
    GenerateMovementTable(Job(), Grid);
    // Four header rows, n table rows and one totals row. With n = 3 the data fills rows 4 to 6,
    // the totals stand in row 7 and RowCount is 8.
    EXPECT_EQ(Grid.RowCount(), n + 5);
    EXPECT_EQ(Grid.ColCount(), 9);
    EXPECT_EQ(Grid.FixedRows(), 4);
    EXPECT_EQ(At(2, 1), "x<=0.100");
    EXPECT_EQ(At(3, 1), "x>0.100");
    EXPECT_EQ(At(8, 2), "9");
    EXPECT_EQ(At(6, 3), "km*m3");
    EXPECT_EQ(At(0, n + 4), "Σύνολα:");
    EXPECT_TRUE(Grid.Cells(0, n + 4)->TextBold());
    for (int32_t k = 0; k < n; ++k) {
        const TMovementTableRec& row = t.Item(k);
        EXPECT_EQ(At(0, 4 + k), ChainageText(row.Col(1)));
        EXPECT_EQ(At(1, 4 + k), ChainageText(row.Col(2)));
        EXPECT_EQ(Grid.Cells(0, 4 + k)->TextHorAlign(), kesgrid::HorRight);
        // Sheet columns count from 0 and Col from 1, hence c + 1. A cell must be empty exactly
        // when CompareReal1e4 finds its value equal to zero.
        for (int32_t c = 2; c <= 8; ++c)
            EXPECT_EQ(At(c, 4 + k).empty(), CompareReal1e4(row.Col(c + 1), 0) == 0) << "row " << k << " col " << c;
    }
    // Columns 4 and 5 have no total.
    EXPECT_EQ(At(4, n + 4), "");
    EXPECT_EQ(At(5, n + 4), "");
    EXPECT_TRUE(ImageMatches());
}

TEST_F(TMovementSheet, FreeHaulDistanceIsWrittenInKilometresWithThreeDecimals)
{
    // 1234.5678 / 1000 = 1.2345678, which rounds to 1.235; cutting the digits off would give
    // 1.234.
    Curve().Option_Lf = 1234.5678;
    GenerateMovementTable(Job(), Grid);
    EXPECT_EQ(At(2, 1), "x<=1.235");
    EXPECT_EQ(At(3, 1), "x>1.235");
    EXPECT_NE(At(5, 3).find("1.235"), std::string::npos);
}

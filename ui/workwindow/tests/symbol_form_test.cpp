// The symbol dialog: pages of 15 cells, the page text, the cell a press
// chooses, and a golden of the first page of 16 symbols.
#include "ui/workwindow/symbol_form.h"

#include "engine/curves.h"
#include "engine/qt/polyra_control.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStyleFactory>

#include <cmath>

using namespace vialtro;

namespace {

// Squares, crosses and circles of growing size.
class TSymbols : public ISymbolSource {
public:
    explicit TSymbols(int32_t n) : N(n) {}
    int32_t SymbolCount() const override { return N; }
    std::string SymbolName(int32_t i) const override { return "S" + std::to_string(i + 1); }
    void SymbolBounds(int32_t i, double& minX, double& minY, double& maxX, double& maxY) const override
    {
        const double r = 1 + i % 4;
        minX = minY = -r;
        maxX = maxY = r;
    }
    void DrawSymbol(int32_t i) const override
    {
        const double r = 1 + i % 4;
        switch (i % 3) {
        case 0: polyra::vcRectangleOutline(-r, -r, r, r); break;
        case 1:
            polyra::vcLine(-r, -r, r, r);
            polyra::vcLine(-r, r, r, -r);
            break;
        default: polyra::vcCircleOutline(0, 0, r); break;
        }
    }
    int32_t N;
};

}  // namespace

TEST(SymbolForm, SixteenSymbolsMakeTwoPagesAndAPressChoosesItsCell)
{
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("DejaVu Sans", 9));
    TSymbols symbols(16);
    TSymbolForm form(&symbols);
    form.resize(540, 400);
    form.show();
    QApplication::processEvents();
    EXPECT_EQ(form.Label1->text().toStdString(), "Σελίδα 1 από 2");
    EXPECT_TRUE(vialtro::testing::WidgetMatchesGolden(*form.PaintBox1, "symbol_page"));
    const int32_t w = form.PaintBox1->width(), h = form.PaintBox1->height();
    form.PaintBoxMouseDown(w * 3 / 5 + 2, h * 2 / 3 + 2);
    EXPECT_EQ(form.Selected, 13);
    form.NextPage();
    EXPECT_EQ(form.Page, 1);
    EXPECT_EQ(form.Selected, 15);
    EXPECT_EQ(form.Label1->text().toStdString(), "Σελίδα 2 από 2");
    form.NextPage();
    EXPECT_EQ(form.Page, 1);
    form.PaintBoxMouseDown(w - 3, h - 3);
    EXPECT_EQ(form.Selected, 29);  // beyond the last symbol: the command inserts nothing
    form.PreviousPage();
    EXPECT_EQ(form.Page, 0);
    EXPECT_EQ(form.Selected, 0);
}

TEST(SymbolForm, WithoutSymbolsTheNextPageStaysAtTheFirst)
{
    TSymbols none(0);
    TSymbolForm form(&none);
    form.NextPage();
    EXPECT_EQ(form.Page, 0);
    EXPECT_EQ(form.PageCount(), 0);
}

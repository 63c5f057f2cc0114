// The style pickers and their tables: descriptors selected and read back,
// unlisted colours and widths kept or added to the project, the by-layer
// and custom line-type errors, and goldens of the three lists.
#include "ui/controls/drawing_tables.h"
#include "ui/controls/vialtro_selectors.h"

#include "core/global_texts.h"
#include "core/program_globals.h"
#include "core/shared_tools.h"
#include "document/project.h"
#include "graphics/line_type.h"
#include "ui/tests/widget_golden.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QStyleFactory>

using namespace vialtro;

namespace {

// The line types live for the whole suite, while the colour and width tables are set up again for
// each test, so a test may change these without touching the next.
class Selectors : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Style and font are fixed because the goldens compare pixels and the size test measures
        // names.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QFont f("DejaVu Sans");
        f.setPixelSize(12);
        QApplication::setFont(f);
        BuildGammaTable();
        // Fill copies this text into the by-layer row, so it must be set before a picker is
        // filled.
        ByLayerText = "Ενότητας";
        CreateLineTypes();
    }
    static void TearDownTestSuite() { FreeLineTypes(); }
    void SetUp() override
    {
        // The colours are put back as they were found; the widths are only cleared afterwards.
        Saved = DrawingColors;
        InitDrawingColors();
        InitLineWidths();
    }
    void TearDown() override
    {
        DrawingColors = Saved;
        ClearLineWidths();
    }
    // The picker's rows drawn one under the other, as its list shows them.
    static ::testing::AssertionResult ListMatches(TStyleSelector& s, int Rows, const std::string& Name)
    {
        // Heights are summed row by row because they can differ: the colour picker's last row is
        // twice as high as the others.
        int h = 0;
        for (int i = 0; i < Rows; ++i)
            h += s.RowHeight(i);
        QPixmap pixmap(200, h);
        pixmap.fill(Qt::white);
        {
            // The painter lives in its own block so that it has ended before the pixmap is handed
            // to the label.
            QPainter p(&pixmap);
            int y = 0;
            for (int i = 0; i < Rows; ++i) {
                // Row 1 is drawn as selected, so each golden also covers the highlighted look.
                s.DrawRow(p, i, QRect(0, y, 200, s.RowHeight(i)), i == 1);
                y += s.RowHeight(i);
            }
        }
        QLabel label;
        label.setContentsMargins(0, 0, 0, 0);
        label.setPixmap(pixmap);
        label.resize(pixmap.size());
        return vialtro::testing::WidgetMatchesGolden(label, Name);
    }
    std::vector<TDrawingColor> Saved;
    // Googletest builds a new fixture for each test, so custom colours added to this project do
    // not reach another test.
    TProject Project;
};

}  // namespace

TEST_F(Selectors, TheTablesHoldFortyTwoColoursAndTwentyFiveWidths)
{
    EXPECT_EQ(DrawingColors.size(), 42u);
    EXPECT_EQ(LineWidths.size(), 25u);
    EXPECT_EQ(IndexOfDrawingColor(0x000000), 0);
    // Pure black and pure white share row 0, and the top byte is ignored. The separate black and
    // white rows are stored one step off, as 0x000001 and 0xFFFFFE, to stay distinct from it.
    EXPECT_EQ(IndexOfDrawingColor(0xFF000000u | 0xFFFFFF), 0);
    EXPECT_EQ(DrawingColors[static_cast<size_t>(IndexOfDrawingColor(0x000001))].Name, "Μαύρο");
    EXPECT_EQ(DrawingColors[static_cast<size_t>(IndexOfDrawingColor(0xFFFFFE))].Name, "Λευκό");
    EXPECT_EQ(IndexOfDrawingColor(0x123456), -1);
    // The bytes are written in decimal from the highest down: 0x12 is 18, 0x34 is 52, 0x56 is 86.
    EXPECT_EQ(RGBText(0x123456), "[18, 52, 86]");
    EXPECT_EQ(IndexOfLineWidth(0.7), 6);
    EXPECT_EQ(IndexOfLineWidth(2.5), 24);
}

TEST_F(Selectors, ColourDescriptorsSelectTheirRowsAndUnlistedOnesAreKept)
{
    TColorSelector s;
    s.Options = clsIncludeOtherColor;
    s.Fill(&Project);
    // 42 table colours and the row for another colour.
    ASSERT_EQ(s.count(), 43);
    s.SelectColorDescriptor(0x000000);
    EXPECT_EQ(s.currentIndex(), 0);
    s.SelectColorDescriptor(0x000001);
    EXPECT_EQ(s.Rows[static_cast<size_t>(s.currentIndex())].Text, "Μαύρο");
    s.SelectColorDescriptor(0xFFFFFE);
    EXPECT_EQ(s.Rows[static_cast<size_t>(s.currentIndex())].Text, "Λευκό");
    s.SelectColorDescriptor(0x123456);
    // The unlisted colour takes row 42, after the table, and pushes the row for another colour to
    // 43.
    ASSERT_EQ(s.count(), 44);
    EXPECT_EQ(s.currentIndex(), 42);
    EXPECT_EQ(s.Rows[42].Text, "[18, 52, 86]");
    EXPECT_EQ(s.Rows[43].Tag, clsOtherColor);
    EXPECT_EQ(s.GetSelectedColorDescriptor(), 0x123456);
    s.SelectColorDescriptor(0x654321);
    // The picker has a single row for an unlisted colour, so the second one replaces the first and
    // the count stays at 44.
    EXPECT_EQ(s.count(), 44);
    EXPECT_EQ(s.Rows[42].Text, "[101, 67, 33]");
    EXPECT_TRUE(Project.CustomColors.empty());
    // -1 asks for the by-layer row, which these options leave out.
    EXPECT_THROW(s.SelectColorDescriptor(-1), ESelectorError);

    TColorSelector adding;
    adding.Options = clsAddCustomColors | clsIncludeByLayer;
    adding.Fill(&Project);
    adding.SelectColorDescriptor(0x123456);
    // With clsAddCustomColors the colour goes into the project instead of the picker's own row.
    ASSERT_EQ(Project.CustomColors.size(), 1u);
    EXPECT_EQ(adding.GetSelectedColorDescriptor(), 0x123456);
    adding.SelectColorDescriptor(-1);
    EXPECT_EQ(adding.currentIndex(), 0);
    EXPECT_EQ(adding.GetSelectedColorDescriptor(), -1);
}

TEST_F(Selectors, WidthDescriptorsAreHundredthsOfAMillimetre)
{
    TLineWidthSelector s;
    s.Fill(&Project);
    s.SelectLineWidthDescriptor(70);
    EXPECT_EQ(s.Rows[static_cast<size_t>(s.currentIndex())].Text, "0.7 mm");
    // 5 is 0.05 mm, which is raised to 0.1 mm and so lands on the first row.
    s.SelectLineWidthDescriptor(5);
    EXPECT_EQ(s.currentIndex(), 0);
    // Thinner than the thinnest row, shown as that row: given back as it
    // came while the row stays chosen (a dialog's OK writes what was
    // there), the row's own width once another row was chosen and it again.
    EXPECT_EQ(s.GetSelectedLineWidthDescriptor(), 5);
    s.setCurrentIndex(1);
    s.setCurrentIndex(0);
    EXPECT_EQ(s.GetSelectedLineWidthDescriptor(), 10);
    // 0.35 mm is not in the table and gets a row of its own after the 25 listed ones.
    s.SelectLineWidthDescriptor(35);
    EXPECT_EQ(s.count(), 26);
    EXPECT_EQ(s.Rows[25].Text, "0.3 mm");  // shown with one decimal
    EXPECT_EQ(s.GetSelectedLineWidthDescriptor(), 35);
    s.TypedLineWidth("0.25");
    EXPECT_EQ(s.GetSelectedLineWidthDescriptor(), 25);
    // "nan" does parse as a floating-point number, so this row checks that a value that is not
    // finite is refused and the earlier choice stays.
    s.TypedLineWidth("nan");
    EXPECT_EQ(s.GetSelectedLineWidthDescriptor(), 25);
    EXPECT_THROW(s.SelectLineWidthDescriptor(-1), ESelectorError);
}

TEST_F(Selectors, LineTypesBeyondTheListRaiseInsteadOfSelectingTheFirst)
{
    TLineTypeSelector s;
    s.Fill(&Project);
    EXPECT_EQ(s.count(), LineTypeCount());
    // Line types are numbered from 1, as 0 stands for by-layer; without that row, descriptor 3 is
    // at index 2.
    s.SelectLineTypeDescriptor(3);
    EXPECT_EQ(s.GetSelectedLineTypeDescriptor(), 3);
    EXPECT_THROW(s.SelectLineTypeDescriptor(0), ESelectorError);
    try {
        s.SelectLineTypeDescriptor(LineTypeCount() + 1);
        FAIL();
    } catch (const ESelectorError& e) {
        EXPECT_STREQ(e.what(), "TLineTypeSelector.SelectLineTypeDescriptor: Custom linetypes not supported");
    }
    // Neither refused call has moved the selection.
    EXPECT_EQ(s.GetSelectedLineTypeDescriptor(), 3);
}

TEST_F(Selectors, PickerListGoldens)
{
    TColorSelector colors;
    colors.Options = clsIncludeByLayer | clsIncludeOtherColor;
    colors.Fill(&Project);
    EXPECT_TRUE(ListMatches(colors, 8, "color_selector"));
    TLineTypeSelector types;
    types.Options = ltsIncludeByLayer;
    types.Fill(&Project);
    EXPECT_TRUE(ListMatches(types, 8, "line_type_selector"));
    TLineWidthSelector widths;
    widths.Options = lwsIncludeByLayer | lwsIncludeOtherLineWidth;
    widths.Fill(&Project);
    EXPECT_TRUE(ListMatches(widths, 8, "line_width_selector"));
}

// A picker laid out at no more than the room it asks for shows the name of
// whichever row is chosen whole beside its sample.
TEST_F(Selectors, APickerSqueezedToItsMinimumStillShowsEveryRowsNameWhole)
{
    TColorSelector colors;
    colors.Options = clsIncludeByLayer | clsIncludeOtherColor;
    TLineTypeSelector types;
    types.Options = ltsIncludeByLayer;
    TLineWidthSelector widths;
    widths.Options = lwsIncludeByLayer | lwsIncludeOtherLineWidth;
    colors.Fill(&Project);
    types.Fill(&Project);
    widths.Fill(&Project);
    for (TStyleSelector* s : std::initializer_list<TStyleSelector*>{&colors, &types, &widths}) {
        // The size is taken after Fill because the hint is measured from the rows' names.
        s->resize(s->minimumSizeHint());
        // Guards against a picker with hardly any rows, for which the loop below would prove
        // little.
        ASSERT_GT(s->count(), 2) << s->metaObject()->className();
        for (int i = 0; i < s->count(); ++i) {
            s->setCurrentIndex(i);
            const std::vector<TPaintedText> shown = s->PaintedTexts();
            ASSERT_EQ(shown.size(), 1u);
            // The text reported as painted must be the one the hint was measured with, or the
            // width check would say nothing about the field.
            EXPECT_EQ(shown[0].Text.toStdString(), s->RowName(i));
            EXPECT_FALSE(shown[0].Cut) << s->metaObject()->className() << " row " << i << " \""
                                       << s->RowName(i) << "\" in " << shown[0].Room.width() << " px";
        }
    }
}

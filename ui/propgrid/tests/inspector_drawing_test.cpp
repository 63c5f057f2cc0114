// The shared property painting: measuring without drawing, aligned integer
// parts, the approximation marks, differing values and value stepping.
#include "ui/propgrid/inspector_drawing.h"

#include "core/translate.h"
#include "properties/general_property.h"
#include "properties/inspector_grid.h"
#include "properties/object_inspector.h"
#include "properties/property_editor.h"
#include "properties/property_group.h"
#include "properties/property_procs.h"
#include "properties/value_kinds.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace vialtro {
namespace {

// The image is declared before the painter, so it is destroyed after it; a QPainter must not
// outlive the device it paints on. Tests that read pixels end the painter first.
struct Canvas {
    QImage image{200, 24, QImage::Format_RGB32};
    QPainter p;
    Canvas()
    {
        image.fill(Qt::white);
        p.begin(&image);
        p.setFont(QFont("DejaVu Sans", 8));
    }
    // Measures with the same family and size as the painter's font, and against the image as
    // device, so that the resolution matches and the widths can be compared exactly.
    int Width(const std::string& text, bool bold = false)
    {
        QFont f("DejaVu Sans", 8);
        f.setBold(bold);
        return QFontMetrics(f, &image).horizontalAdvance(QString::fromStdString(text));
    }
    bool Blank()
    {
        // An RGB32 image reads back with full alpha, as qRgb builds it, so the whole pixel value
        // can be compared at once.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return false;
        return true;
    }
    // The first column holding ink other than white.
    int FirstInk()
    {
        // Columns are the outer loop, so the first hit is the leftmost ink whatever its row. A
        // blank image answers -1.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return x;
        return -1;
    }
};

struct TValues {
    double Real = 0;
    std::string Choice = "Β";
    void SetReal(double v) { Real = v; }
    void SetChoice(std::string v) { Choice = std::move(v); }
};

// A text property with a list of three values.
class TChoiceProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TChoiceProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList; }
    std::string GetListValue(int i) override
    {
        static const char* const values[] = {"Α", "Β", "Γ"};
        return i >= 0 && i < 3 ? values[i] : std::string();
    }
};

TEST(InspectorDrawing, MeasuringNamePartsDrawsNothingAndCountsTheSeparatorAndMark)
{
    Canvas c;
    const int width = DrawPropertyNameParts(c.p, MeasureOnlyRect(), {"Άξονας", "Κλίση"}, nsArrow, 0, false);
    // The expected width is 8 pixels in front, then for each part its text and 16 more. The last
    // part gets its 16 as well, so two parts make 8 + w1 + 16 + w2 + 16.
    EXPECT_EQ(width, 8 + c.Width("Άξονας") + 16 + c.Width("Κλίση") + 16);
    c.p.end();
    EXPECT_TRUE(c.Blank());
    // The same parts drawn in a real cell need the same width, highlighted
    // ones the bold width.
    Canvas d;
    EXPECT_EQ(DrawPropertyNameParts(d.p, QRect(0, 0, 200, 24), {"Άξονας", "Κλίση"}, nsArrow, 1, false), width);
    EXPECT_EQ(DrawPropertyNameParts(d.p, MeasureOnlyRect(), {"Άξονας"}, nsDot, 0, true),
              8 + d.Width("Άξονας", true) + 16);
    d.p.end();
    EXPECT_FALSE(d.Blank());
}

// Two real properties of one object block, over the two values.
struct TTwoReals {
    TValues First, Second;
    TObjectInspector Inspector;
    TRealProperty *A = nullptr, *B = nullptr;
    // The inspector is given the addresses of First and Second, so an instance must stay where it
    // was built: a copy's properties would still refer to the first one's values. The casts rely
    // on AddReal making a TRealProperty.
    TTwoReals(double first, double second)
    {
        First.Real = first;
        Second.Real = second;
        Inspector.NewMerge();
        Inspector.NewBlock("A");
        Inspector.OpenPage("P");
        A = static_cast<TRealProperty*>(Inspector.AddReal("a", &First.Real, MakeSetter<&TValues::SetReal>(&First)));
        B = static_cast<TRealProperty*>(
            Inspector.AddReal("b", &Second.Real, MakeSetter<&TValues::SetReal>(&Second)));
        Inspector.ClosePage();
        Inspector.EndBlock();
        Inspector.EndMerge();
    }
};

TEST(InspectorDrawing, AlignedIntegerPartsEndAtTheWidestOne)
{
    TTwoReals values(7.5, 1234.5);
    TRealProperty *a = values.A, *b = values.B;
    Canvas measure;
    // Only the digits before the decimal point count: 1234.5 measures as "1234" and 7.5 as "7".
    const int wide = RealIntegerPartWidth(measure.p, 1234.5);
    const int narrow = RealIntegerPartWidth(measure.p, 7.5);
    EXPECT_EQ(wide, measure.Width("1234"));
    EXPECT_EQ(narrow, measure.Width("7"));
    // The narrow value starts (wide - narrow) further right when aligned.
    Canvas aligned, plain;
    // Both calls pass the same wide width and differ only in the align flag, so the flag alone
    // must cause the shift.
    DrawPropertyValue(aligned.p, QRect(0, 0, 200, 24), *a, 0, true, wide);
    DrawPropertyValue(plain.p, QRect(0, 0, 200, 24), *a, 0, false, wide);
    aligned.p.end();
    plain.p.end();
    // Comparing two drawings of the same value cancels the cell's margin and the blank space at
    // the left of the glyph, leaving just the shift.
    EXPECT_EQ(aligned.FirstInk() - plain.FirstInk(), wide - narrow);
    Canvas m;
    // The value with the widest integer part gets no shift, so its width is the text with three
    // decimals plus 8. The narrow one below adds its shift of wide - narrow to that.
    EXPECT_EQ(DrawPropertyValue(m.p, MeasureOnlyRect(), *b, 0, true, wide), m.Width("1234.500") + 8);
    EXPECT_EQ(DrawPropertyValue(m.p, MeasureOnlyRect(), *a, 0, true, wide),
              wide - narrow + m.Width("7.500") + 8);
}

TEST(InspectorDrawing, OnlyAValueRoundedForDisplayCarriesTheApproximationMark)
{
    // With three decimals shown, 2.125 loses nothing, while 2.12549 also appears as 2.125 and so
    // is an approximation.
    TTwoReals values(2.125, 2.12549);
    TRealProperty *e = values.A, *r = values.B;
    Canvas c;
    const int plainExact = DrawPropertyValue(c.p, MeasureOnlyRect(), *e, 0, false, 0);
    // For an exact value, indications 0 to 3 must all measure the same, since there is nothing to
    // mark.
    for (int indication = 0; indication <= 3; ++indication)
        EXPECT_EQ(DrawPropertyValue(c.p, MeasureOnlyRect(), *e, indication, false, 0), plainExact) << indication;
    const int plainRounded = DrawPropertyValue(c.p, MeasureOnlyRect(), *r, 0, false, 0);
    EXPECT_EQ(plainRounded, c.Width("2.125") + 8);
    EXPECT_GT(DrawPropertyValue(c.p, MeasureOnlyRect(), *r, 1, false, 0), plainRounded);  // "+"
    std::string common, further;
    r->GetValueParts(common, further, 5);
    // Indication 2 shows the two texts from GetValueParts one after the other, so the width is
    // their sum plus the usual 8.
    EXPECT_EQ(DrawPropertyValue(c.p, MeasureOnlyRect(), *r, 2, false, 0), 8 + c.Width(common) + c.Width(further));
    EXPECT_GT(DrawPropertyValue(c.p, MeasureOnlyRect(), *r, 3, false, 0),
              DrawPropertyValue(c.p, MeasureOnlyRect(), *r, 1, false, 0));
    // An indication past 3 draws nothing for a rounded value and measures 0, without even the
    // margin.
    EXPECT_EQ(DrawPropertyValue(c.p, MeasureOnlyRect(), *r, 4, false, 0), 0);
}

TEST(InspectorDrawing, AnEditorOverDifferingObjectsShowsTheDifferingText)
{
    TValues one, two;
    one.Real = 1;
    two.Real = 2;
    TObjectInspector oi;
    oi.NewMerge();
    // Both objects register the same block, page and property name within one merge, so they end
    // up sharing a single editor whose values, 1 and 2, differ.
    for (TValues* v : {&one, &two}) {
        oi.NewBlock("A");
        oi.OpenPage("P");
        oi.AddReal("x", &v->Real, MakeSetter<&TValues::SetReal>(v));
        oi.ClosePage();
        oi.EndBlock();
    }
    oi.EndMerge();
    // An assertion rather than an expectation, because the next line takes the first editor and
    // would be undefined on an empty list.
    ASSERT_EQ(oi.PropertyEditors.size(), 1u);
    TPropertyEditor& editor = *oi.PropertyEditors.front();
    TRowData row;
    Canvas c;
    const int width = DrawPropertyEditorValue(c.p, MeasureOnlyRect(), &row, editor, 1, true);
    EXPECT_EQ(MixedValuesText(), "<" + TranslateText("διάφορα") + ">");
    EXPECT_EQ(width, c.Width(MixedValuesText()) + 8);
    // The measured width is also left in the row data, where it can be read without measuring
    // again.
    EXPECT_EQ(row.ReqWidthValue, width);
}

TEST(InspectorDrawing, SteppingWrapsBothWaysAndLeavesAValueOffTheList)
{
    TValues v;
    TObjectInspector oi;
    oi.NewMerge();
    oi.NewBlock("A");
    oi.OpenPage("P");
    TGeneralProperty* choice =
        oi.Add("c", PropertyClassOf<TChoiceProperty>(), &v.Choice, MakeSetter<&TValues::SetChoice>(&v));
    oi.ClosePage();
    oi.EndBlock();
    oi.EndMerge();
    struct Case {
        std::string From;
        bool Forward;
        std::string To;
        bool Result;
    };
    // The list is Α, Β, Γ. Forward from Γ wraps to Α and backward from Α wraps to Γ. The
    // lower-case β is matched without regard to case, so backward from it gives Α. Ω is not in the
    // list: both directions answer false and leave it alone.
    for (const Case& k : {Case{"Γ", true, "Α", true}, Case{"Α", false, "Γ", true}, Case{"Α", true, "Β", true},
                          Case{"β", false, "Α", true}, Case{"Ω", true, "Ω", false}, Case{"Ω", false, "Ω", false}}) {
        // Written straight into the field to reset the start of each case, so no case depends on
        // the result of the one before.
        v.Choice = k.From;
        EXPECT_EQ(StepPropertyValue(k.Forward, *choice), k.Result) << k.From;
        EXPECT_EQ(v.Choice, k.To) << k.From << (k.Forward ? " forward" : " backward");
    }
}

TEST(InspectorDrawing, TheColourSchemeMixesTheSystemColours)
{
    const TInspectorColorScheme s = MakeInspectorColors(QColor(0xF0, 0xF0, 0xF0), Qt::white);
    EXPECT_EQ(s.HighlightColor, MixColors(QColor(0xF0, 0xF0, 0xF0), QColor::fromRgbF(1, 0.5, 0), 0.5));
    // Halfway between the two colours, rounded: red (240 + 255) / 2 = 247.5 gives 248, green (240
    // + 127.5) / 2 = 183.75 gives 184, and blue (240 + 0) / 2 = 120.
    EXPECT_EQ(s.HighlightColor, QColor(248, 184, 120));
    EXPECT_EQ(s.AccentColor, QColor(156, 108, 60));
    EXPECT_EQ(s.CellColors[1][0], QColor(Qt::white));
    EXPECT_EQ(s.CellColors[1][2], QColor(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(s.GroupColors[0][1], QColor(0xDD, 0xDD, 0xDD));
}

}  // namespace
}  // namespace vialtro

/*
 * Paints the cells of a property grid and reports how wide each text would like to be, with one
 * code path for both jobs. Callers pass an inverted rectangle to measure; the text helpers then
 * skip the drawing while the x arithmetic runs on as usual. Names go through DrawNameParts, and
 * values pass from the editor to the property and then to a custom, real or plain text painter.
 * The results land in the row data when a row is given. Font, pen and brush are state shared
 * through the painter, so a font has to be set before anything is measured with it.
 */
#include "ui/propgrid/inspector_drawing.h"

#include "core/case_fold.h"
#include "properties/general_property.h"
#include "properties/inspector_grid.h"
#include "properties/object_property.h"
#include "properties/property_group.h"
#include "properties/property_editor.h"
#include "properties/value_kinds.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <charconv>
#include <cmath>

namespace vialtro {

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);

// The monospaced face of the approximation marks.
const QString MarkFamily = QStringLiteral("Liberation Mono");

// Measures in whatever font the painter holds now, so the matching SetCanvasFont call must come
// first.
int TextHeight(QPainter& p) { return QFontMetrics(p.font()).height(); }

int TextWidth(QPainter& p, const std::string& text)
{
    return QFontMetrics(p.font()).horizontalAdvance(QString::fromStdString(text));
}

// Text with its top-left corner at (x, y), clipped to the rectangle;
// nothing in an inverted one.
void TextOut(QPainter& p, const QRect& r, int x, int y, const std::string& text)
{
    // This test is what lets callers run their drawing code unchanged while measuring.
    if (RectIsInverted(r) || text.empty())
        return;
    p.save();
    // Intersecting keeps a clip that is already set on the painter; replacing it would let text
    // spill outside the area being repainted.
    p.setClipRect(r, Qt::IntersectClip);
    // drawText takes the baseline, so the ascent turns the top edge y into one.
    p.drawText(x, y + QFontMetrics(p.font()).ascent(), QString::fromStdString(text));
    p.restore();
}

// For a cell with top 20 and height 17 and a text 13 high, the result is 20 + 4 / 2 = 22.
int Centred(const QRect& r, int textHeight) { return r.top() + (r.height() - textHeight) / 2; }

// A value's text from x on: one that runs past the cell ends in an ellipsis
// a few pixels short of the cell's border, as a cut name does.
void ValueTextOut(QPainter& p, const QRect& r, int x, int y, const std::string& text)
{
    // QRect::right() is the last pixel inside, so a cell at 0 that is 100 wide has right 99, and
    // its text may reach 96.
    const int end = r.right() - 3;
    if (RectIsInverted(r) || x + TextWidth(p, text) <= end) {
        TextOut(p, r, x, y, text);
        return;
    }
    // Alignment or a narrow cell can put x beyond the end, hence the floor of 0 for the room left.
    TextOut(p, r, x, y,
            QFontMetrics(p.font()).elidedText(QString::fromStdString(text), Qt::ElideRight, std::max(0, end - x))
                .toStdString());
}

std::string ShortestText(double v)
{
    // Without a precision to_chars writes the fewest digits that read back as the same double,
    // which fits easily in 64 characters.
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Paints a real in one of four styles and returns the distance from the cell's left edge to the
// end of what was written, including the alignment shift. The marks appear only when the property
// reports a nonzero disparity.
int DrawRealValue(QPainter& p, const QRect& r, TRealProperty& property, int indication, bool align,
                  int widestIntegerPart)
{
    SetCanvasFont(p, false, 8, Qt::black);
    // Shifts the number right by what its integer part lacks to the widest one: with a widest part
    // of 21 pixels and an own part of 7 the shift is 14, so the decimal points line up.
    const int offset = align ? widestIntegerPart - RealIntegerPartWidth(p, property.GetRealValue(-1)) : 0;
    const std::string text = property.GetValue(-1);
    const int disparity = property.ValueDisparity();
    const int x = r.left() + offset + 8;
    if (disparity == 0 || indication <= 0) {
        const int y = Centred(r, TextHeight(p));
        ValueTextOut(p, r, x, y, text);
        return offset + TextWidth(p, text) + 8;
    }
    const int y = Centred(r, TextHeight(p));
    // Zero was handled above, so less than 1 means a negative disparity here.
    const std::string sign = disparity < 1 ? "-" : "+";
    switch (indication) {
    case 1: {
        TextOut(p, r, x, y, text);
        const int textWidth = TextWidth(p, text);
        SetCanvasFontNamed(p, MarkFamily, false, 10, Silver);
        const int signWidth = TextWidth(p, sign);
        TextOut(p, r, x + textWidth + 4, y - 2, sign);
        // SetCanvasFont leaves the family alone, so the application's face has to be put back by
        // name or later text would appear in the mark face.
        SetCanvasFontNamed(p, QApplication::font().family(), false, 8, Qt::black);
        return x + textWidth + signWidth - r.left() + 4;
    }
    case 2: {
        std::string common, further;
        // The two strings are painted end to end, the first in black and the second in silver, so
        // the width is their sum without a gap.
        property.GetValueParts(common, further, 5);
        const int y2 = Centred(r, TextHeight(p));
        TextOut(p, r, x, y2, common);
        const int commonWidth = TextWidth(p, common);
        p.setPen(Silver);
        TextOut(p, r, x + commonWidth, y2, further);
        const int furtherWidth = TextWidth(p, further);
        p.setPen(Qt::black);
        return x + commonWidth + furtherWidth - r.left();
    }
    case 3: {
        const double value = property.GetRealValue(-1);
        // The distance to the value rounded to three decimals: 1.23456 rounds to 1.235, which
        // gives 0.00044. It carries no sign because the mark before it shows the direction.
        const double d = std::fabs(value - std::round(value * 1000.0) / 1000.0);
        TextOut(p, r, x, y, text);
        const int textWidth = TextWidth(p, text);
        SetCanvasFontNamed(p, MarkFamily, false, 8, Silver);
        const int signWidth = TextWidth(p, sign);
        TextOut(p, r, x + textWidth + 8, y, sign);
        SetCanvasFontNamed(p, QApplication::font().family(), false, 8, Silver);
        char buffer[64];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, 5);
        const std::string difference = ec == std::errc() ? std::string(buffer, end) : std::string();
        // The difference starts right where the sign ends; the 8 is the gap between the value and
        // the sign.
        const int at = x + textWidth + signWidth + 8;
        TextOut(p, r, at, y, difference);
        const int end2 = at + TextWidth(p, difference);
        p.setPen(Qt::black);
        return end2 - r.left();
    }
    default:
        return 0;
    }
}

}  // namespace

// Each channel is mixed on its own, so 100 and 200 with t 0.25 give 125. The clamp keeps a t
// outside 0 to 1 within the byte range, and the alpha of the inputs is dropped, leaving an opaque
// colour.
QColor MixColors(const QColor& a, const QColor& b, double t)
{
    const auto mix = [t](double x, double y) {
        return std::clamp(static_cast<int>(std::lround((x + t * (y - x)) * 255.0)), 0, 255);
    };
    return QColor(mix(a.redF(), b.redF()), mix(a.greenF(), b.greenF()), mix(a.blueF(), b.blueF()));
}

TInspectorColorScheme MakeInspectorColors(const QColor& buttonFace, const QColor& window)
{
    TInspectorColorScheme s;
    // Set before the cell colours, which are mixed from it.
    s.HighlightColor = MixColors(buttonFace, QColor::fromRgbF(1, 0.5, 0), 0.5);
    s.AccentColor = MixColors(buttonFace, QColor::fromRgbF(0.5, 0.25, 0), 0.75);
    const QColor name(0xF0, 0xF0, 0xF0);
    s.CellColors[0][0] = name;
    s.CellColors[0][1] = MixColors(name, s.HighlightColor, 0.5);
    s.CellColors[0][2] = name;
    s.CellColors[1][0] = window;
    s.CellColors[1][1] = MixColors(window, s.HighlightColor, 0.5);
    // A read-only value cell takes the name column's grey instead of the window colour.
    s.CellColors[1][2] = name;
    s.GroupColors[0][0] = Qt::white;
    s.GroupColors[0][1] = QColor(0xDD, 0xDD, 0xDD);
    // Both colours are equal at the deeper levels, so only level 0 has two different ones.
    for (int level = 1; level < 3; ++level)
        s.GroupColors[level][0] = s.GroupColors[level][1] = QColor(0xEE, 0xEE, 0xEE);
    s.TitleButtonColor = Silver;
    s.TitleButtonHotColor = s.HighlightColor;
    return s;
}

const TInspectorColorScheme& InspectorColors()
{
    // The first call fixes the colours for the rest of the run; a palette changed afterwards is
    // not picked up.
    static const TInspectorColorScheme scheme = [] {
        const QPalette palette = QApplication::palette();
        return MakeInspectorColors(palette.color(QPalette::Button), palette.color(QPalette::Base));
    }();
    return scheme;
}

// One reversed direction is enough. A QRect of width 0 has its right edge one left of its left
// edge, so an empty cell counts as inverted too and is only measured.
bool RectIsInverted(const QRect& r) { return r.right() < r.left() || r.bottom() < r.top(); }

// Changes the painter for good, without save and restore, and keeps the font family. The name and
// heading routines therefore end by setting regular 8 points in black again.
void SetCanvasFont(QPainter& p, bool bold, int pointSize, const QColor& color)
{
    QFont f = p.font();
    f.setBold(bold);
    f.setPointSize(pointSize);
    p.setFont(f);
    p.setPen(color);
    p.setBrush(Qt::NoBrush);
}

void SetCanvasFontNamed(QPainter& p, const QString& family, bool bold, int pointSize, const QColor& color)
{
    QFont f = p.font();
    f.setFamily(family);
    p.setFont(f);
    SetCanvasFont(p, bold, pointSize, color);
}

void DrawBitmapInColor(QPainter& p, int x, int y, const QImage& bitmap, const QColor& color)
{
    // This format holds one QRgb per pixel with colours not multiplied by alpha, as the cast and
    // the test below require. Writing to it leaves the caller's image untouched.
    QImage tinted = bitmap.convertToFormat(QImage::Format_ARGB32);
    for (int j = 0; j < tinted.height(); ++j) {
        auto* line = reinterpret_cast<QRgb*>(tinted.scanLine(j));
        for (int i = 0; i < tinted.width(); ++i) {
            const QRgb c = line[i];
            // Any black pixel that is not fully transparent becomes fully opaque in the new
            // colour, since rgb() carries alpha 255; 0 is a transparent pixel.
            line[i] = qAlpha(c) > 0 && qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0 ? color.rgb() : 0;
        }
    }
    p.drawImage(x, y, tinted);
}

// The shapes lie within the 16 pixels that the name routines reserve between two texts, so offsets
// changed here must stay inside that gap. It does not test for measuring; callers must skip it
// then.
void DrawNameSeparator(QPainter& p, int x, int y, const QColor& color, TPropertyNameSeparator separator)
{
    p.save();
    p.setPen(QPen(color, 1));
    p.setBrush(color);
    switch (separator) {
    case nsDot:
        p.fillRect(QRect(x + 6, y + 6, 2, 2), color);
        break;
    case nsArrow: {
        const QPoint corners[3] = {{x + 6, y + 5}, {x + 8, y + 7}, {x + 6, y + 9}};
        p.drawPolygon(corners, 3);
        break;
    }
    case nsBar:
        p.drawLine(x + 7, y + 3, x + 7, y + 10);
        break;
    case nsSlash:
        p.drawLine(x + 8, y + 4, x + 5, y + 10);
        break;
    }
    p.restore();
}

// Walks x over the parts and keeps adding widths even after the text was cut, so the result does
// not depend on the cell. Two parts of 30 and 40 pixels without a star need 8 + 30 + 16 + 40 + 16
// = 110.
int DrawNameParts(QPainter& p, const QRect& r, const std::vector<std::string>& parts,
                  TPropertyNameSeparator separator, int sortMark, bool star, bool highlighted, bool* cut)
{
    const bool measuring = RectIsInverted(r);
    SetCanvasFont(p, false, 8, Qt::black);
    int x = r.left() + 8;
    const int y = Centred(r, TextHeight(p));
    // A name longer than its cell ends in an ellipsis at the cell's end,
    // a few pixels short of the border; nothing is drawn after it.
    const int end = r.right() - 3;
    bool elided = false;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Highlighting means bold, so a highlighted name is also measured wider.
        SetCanvasFont(p, highlighted, 8, Qt::black);
        const int w = TextWidth(p, parts[i]);
        if (!measuring && !elided) {
            const bool last = i + 1 == parts.size();
            // The star or the next separator must fit after the part too.
            const int after = last ? (star ? 2 + TextWidth(p, "*") : 0) : 16;
            // With an end of 96, a last part starting at 8 and a star 5 wide, a part of 80 fits (8
            // + 80 + 7 = 95) while one of 82 gives 97 and is cut.
            if (x + w + after > end) {
                elided = true;
                const QString shown = QFontMetrics(p.font()).elidedText(QString::fromStdString(parts[i]),
                                                                        Qt::ElideRight, std::max(0, end - x));
                TextOut(p, r, x, y, shown.toStdString());
            } else {
                TextOut(p, r, x, y, parts[i]);
            }
        }
        x += w;
        if (i + 1 < parts.size()) {
            if (!measuring && !elided)
                DrawNameSeparator(p, x, y, highlighted ? QColor(Qt::black) : Silver, separator);
            x += 16;
        }
    }
    if (star) {
        SetCanvasFont(p, false, 8, InspectorColors().AccentColor);
        x += 2;
        if (!measuring && !elided)
            TextOut(p, r, x, y, "*");
        x += TextWidth(p, "*");
    }
    if (cut)
        *cut = elided;
    // The mark does not move x: it sits 8 to 16 pixels after the name, in the 16 that the result
    // adds whether or not there is a mark.
    if (sortMark != 0 && !measuring) {
        p.save();
        p.setPen(Silver);
        p.setBrush(Silver);
        const QPoint down[3] = {{x + 8, y + 5}, {x + 16, y + 5}, {x + 12, y + 9}};
        const QPoint up[3] = {{x + 8, y + 9}, {x + 16, y + 9}, {x + 12, y + 5}};
        p.drawPolygon(sortMark == 1 ? down : up, 3);
        p.restore();
    }
    SetCanvasFont(p, false, 8, Qt::black);
    return x - r.left() + 16;
}

int DrawPropertyNameParts(QPainter& p, const QRect& r, const std::vector<std::string>& parts,
                          TPropertyNameSeparator separator, int sortMark, bool highlighted)
{
    return DrawNameParts(p, r, parts, separator, sortMark, false, highlighted);
}

int DrawPropertyName(QPainter& p, const QRect& r, TRowData* row, TObjectProperty& property, bool fullName,
                     TPropertyNameSeparator separator, bool star, bool highlighted)
{
    std::vector<std::string> parts;
    if (fullName)
        property.GetFullNameStrings(parts);
    else
        parts.push_back(property.Name);
    bool cut = false;
    const int width = DrawNameParts(p, r, parts, separator, 0, star, highlighted, &cut);
    if (row) {
        row->RowLeft = r.left();
        row->ReqWidthName = width;
        // A measuring pass cannot tell whether the name fits, so it must not overwrite what the
        // last drawing found.
        if (!RectIsInverted(r))
            row->NameCut = cut;
    }
    return width;
}

int DrawPropertyNameWrapped(QPainter& p, const QRect& r, TRowData* row, TObjectProperty& property, bool star,
                            bool highlighted)
{
    const auto oneLine = [&] { return DrawPropertyName(p, r, row, property, false, nsArrow, star, highlighted); };
    if (RectIsInverted(r))
        return oneLine();
    // Measured without a row, so nothing is stored before the layout is chosen. The width holds 8
    // pixels before the name and 16 after it, hence the 24 taken off below: a name of 76 measures
    // 100 and needs a cell of at least 88 to stay on one line.
    const int width = DrawPropertyName(p, MeasureOnlyRect(), nullptr, property, false, nsArrow, star, highlighted);
    // The text from 8 pixels in to 3 before the border, as on one line.
    const QRect text(r.left() + 8, r.top(), r.width() - 12, r.height());
    SetCanvasFont(p, highlighted, 8, Qt::black);
    const QFontMetrics metrics(p.font());
    // The star is joined to the text so that it wraps along with the last word.
    const QString name = QString::fromStdString(property.Name) + (star ? "*" : "");
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const QRect needs = metrics.boundingRect(text, flags, name);
    // On one line the name fits from 8 pixels in to 3 before the border.
    if (width - 24 <= r.width() - 12 || needs.width() > text.width() || needs.height() > text.height()) {
        SetCanvasFont(p, false, 8, Qt::black);
        return oneLine();
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawText(text, flags, name);
    p.restore();
    SetCanvasFont(p, false, 8, Qt::black);
    // Stores the one-line width even though the name was wrapped, so the row still reports the
    // room it would need unbroken.
    if (row) {
        row->RowLeft = r.left();
        row->ReqWidthName = width;
        row->NameCut = false;
    }
    return width;
}

int TwoLineNameHeight(const QFont& font)
{
    QFont f = font;
    // Must match the size the names are painted in; a font height of 13 gives 2 * 13 + 4 = 30.
    f.setPointSize(8);
    return 2 * QFontMetrics(f).height() + 4;
}

int DrawPropertyGroupName(QPainter& p, const QRect& r, TRowData* row, TObjectProperty& group, bool withOwner,
                          TPropertyNameSeparator separator)
{
    const bool top = group.Level == 0;
    SetCanvasFont(p, top, top ? 10 : 8, InspectorColors().AccentColor);
    const int y = Centred(r, TextHeight(p));
    TextOut(p, r, r.left() + 8, y, group.Name);
    // Taken before the font changes below, while the heading's own font is still set.
    int x = r.left() + 8 + TextWidth(p, group.Name);
    if (withOwner && top && group.Owner) {
        // The separator is guarded here because only TextOut checks the rectangle itself.
        if (!RectIsInverted(r))
            DrawNameSeparator(p, x, y + 2, Silver, separator);
        SetCanvasFont(p, false, 8, Silver);
        // The extra 2 pixels lower the smaller owner name next to the 10 point heading.
        TextOut(p, r, x + 16, y + 2, group.Owner->Name);
        x += TextWidth(p, group.Owner->Name) + 16;
    }
    SetCanvasFont(p, false, 8, Qt::black);
    if (row) {
        row->RowLeft = r.left();
        row->ReqWidthName = x - r.left();
    }
    return x - r.left();
}

// Returns the whole text's width even if an ellipsis was painted.
int DrawTextValue(QPainter& p, const QRect& r, const std::string& text)
{
    SetCanvasFont(p, false, 8, Qt::black);
    ValueTextOut(p, r, r.left() + 8, Centred(r, TextHeight(p)), text);
    return TextWidth(p, text) + 8;
}

int RealIntegerPartWidth(QPainter& p, double value)
{
    SetCanvasFont(p, false, 8, Qt::black);
    // Truncation keeps the sign: -12.7 is measured as "-12" and -0.5 as "-0". A value that is not
    // shown as a number has width 0.
    return IsShownReal(value) ? TextWidth(p, ShortestText(std::trunc(value))) : 0;
}

int DrawPropertyValue(QPainter& p, const QRect& r, TGeneralProperty& property, int indication, bool align,
                      int widestIntegerPart)
{
    // Custom drawing is tested first, so it also wins for a real property.
    if (property.GetAttributes() & paCustomDrawValue) {
        if (!RectIsInverted(r)) {
            TQtPropCanvas canvas(p);
            // QRect's right and bottom are inside the rectangle while the canvas gets edges one
            // past it, hence the + 1.
            property.PropDrawValue(-1, canvas, TPropRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, false,
                                   false);
        }
        // A fixed width, the same for measuring and drawing, as the custom painter reports none.
        return 128;
    }
    if (auto* real = dynamic_cast<TRealProperty*>(&property))
        return DrawRealValue(p, r, *real, indication, align, widestIntegerPart);
    return DrawTextValue(p, r, property.GetValue(-1));
}

int DrawPropertyEditorValue(QPainter& p, const QRect& r, TRowData* row, TPropertyEditor& editor, int indication,
                            bool align)
{
    // The property is asked for its value only when all objects agree. For aligned reals the row's
    // RealValueMaxWidth must be filled in beforehand.
    const int width = editor.AllEqual()
                          ? DrawPropertyValue(p, r, *editor.GetProperty(), indication, align,
                                              row ? row->RealValueMaxWidth : 0)
                          : DrawTextValue(p, r, MixedValuesText());
    if (row)
        row->ReqWidthValue = width;
    return width;
}

// Works out the step without writing to the property, and leaves the output string untouched when
// it returns false.
bool SteppedPropertyValue(bool forward, TGeneralProperty& property, std::string& value)
{
    std::vector<std::string> values;
    property.GetValues([&](const std::string& v) { values.push_back(v); });
    const std::string current = property.GetValue(-1);
    int i = -1;
    // The search ignores case and stops at the first match, so of repeated entries the earliest
    // counts as the current one.
    for (size_t k = 0; k < values.size() && i < 0; ++k)
        if (SameTextIgnoringCase(values[k], current))
            i = static_cast<int>(k);
    // Off the list or on an empty one the step would leave the list: the
    // value stays.
    if (i < 0)
        return false;
    const int count = static_cast<int>(values.size());
    // With three entries, forward from 2 goes to 0, and backward from 0 goes through 3 to 2. A
    // single entry steps to itself and still returns true.
    if (forward) {
        i = i + 1 == count ? 0 : i + 1;
    } else {
        if (i == 0)
            i = count;
        i = i - 1;
    }
    value = values[static_cast<size_t>(i)];
    return true;
}

bool StepPropertyValue(bool forward, TGeneralProperty& property)
{
    std::string value;
    // SetValue runs only if there is an entry to step to.
    return SteppedPropertyValue(forward, property, value) && property.SetValue(-1, value);
}

}  // namespace vialtro

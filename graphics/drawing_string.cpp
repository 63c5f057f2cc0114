/*
 * Draws, measures, hit-tests, places, edits and streams a block of text hung on one anchor point.
 * Setters such as SetX and SetText store a value and flag the limits as out of date; DistFromItem
 * has ReCalcLimits rebuild them before it tests a point. Screen drawing and previews go through
 * DrawAt, which takes the position as arguments and the look from the fields, while the caller
 * sets the colour first. DrawAt and ReCalcLimits borrow the text engine's shared state and must
 * lay the block out alike, or clicks miss the visible text.
 */
#include "graphics/drawing_string.h"

#include "core/translate.h"
#include "document/field_stream.h"
#include "document/stream_helpers.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/text_output.h"
#include "engine/text_placement.h"
#include "engine/transforms_2d.h"
#include "geometry/plane_geometry.h"
#include "graphics/drawing_view.h"
#include "graphics/gamma_colors.h"
#include "graphics/generic_output.h"
#include "graphics/one_click_placement.h"
#include "graphics/screen_drawing.h"
#include "graphics/text_line_codes.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace vialtro {

namespace {

// Inside the triangle or on its border.
bool InTriangleOrOnBorder(double px, double py, const polyra::vcTVector2& a, const polyra::vcTVector2& b,
                          const polyra::vcTVector2& c)
{
    // Each value tells on which side of one edge the point lies. With a (0,0), b (4,0), c (0,4),
    // the point (1,1) gives 4, 8, 4: one sign, inside. The point (5,1) gives 4, -8, 20: mixed
    // signs, outside. A zero lies on an edge line and counts for neither sign, so the winding of
    // the corners does not matter.
    const double d1 = (b.X - a.X) * (py - a.Y) - (b.Y - a.Y) * (px - a.X);
    const double d2 = (c.X - b.X) * (py - b.Y) - (c.Y - b.Y) * (px - b.X);
    const double d3 = (a.X - c.X) * (py - c.Y) - (a.Y - c.Y) * (px - c.X);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// The text state of the block: font, alignment, displacement and rotation,
// heights and displacements in world units of the block's own frame.
void SetBlockState(const TDrawingString& t, polyra::vcTFontStyles Styles, double Height)
{
    polyra::vcSetTextFontStyles(Styles);
    polyra::vcSetTextFont(t.FontName);
    polyra::vcSetTextHeightUnits(2);
    polyra::vcSetTextDisplacementUnits(2);
    polyra::vcSetTextDisplacementMode(0);
    polyra::vcSetTextDisplacement(t.Displacement / 100);
    // SetAlignment and LoadFromStream store the code unchecked, so it is clamped here before the
    // cast: 12 acts as 8, -1 as 0.
    polyra::vcSetTextAlignment(static_cast<polyra::vcTRectAlignment>(std::clamp(t.Alignment, 0, 8)));
    polyra::vcSetTextOrientation(t.Angle * M_PI / 180);
    polyra::vcSetTextMode(1);
    polyra::vcSetTextHeight(Height);
}

// Rejects zero, infinite and NaN scales; negative ones pass.
bool UsableScales(double sx, double sy)
{
    return std::isfinite(sx) && std::isfinite(sy) && sx != 0 && sy != 0;
}

}  // namespace

// One dialog shared by all text items. While it is empty EditText does nothing; returning false
// leaves the item's text as it was.
std::function<bool(std::string& Text)> TDrawingString::EditTextDialog;

const char* const* TextAlignmentNames()
{
    // Indexed by alignment code, row by row from the top: code 5 is 1 * 3 + 2, the middle row's
    // right entry. Reordering the names would change what stored codes show.
    static const char* const names[9] = {"Πάνω αριστερά",   "Πάνω κέντρο", "Πάνω δεξιά",
                                         "Κέντρο αριστερά", "Κέντρο",      "Κέντρο δεξιά",
                                         "Κάτω αριστερά",   "Κάτω κέντρο", "Κάτω δεξιά"};
    return names;
}

std::string CoordinateLabel(double X, double Y)
{
    auto fixed3 = [](double v) {
        // Rounded to the thousandth, halves to even, then written with three decimals.
        const double r = std::nearbyint(v * 1000) / 1000;
        char buf[64];
        // to_chars writes no terminating zero, so the string is built from the returned end
        // pointer. A tie such as 0.0625 becomes 62.5, rounds to 62 and reads 0.062.
        auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, 3);
        return std::string(buf, res.ptr);
    };
    return fixed3(X) + " , " + fixed3(Y);
}

TDrawingString::TDrawingString(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingStringKind)
{
    Attributes = diaColor;
    SetHelpId(1650);
}

void TDrawingString::SetX(double aX)
{
    X = aX;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetY(double aY)
{
    Y = aY;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetZ(double aZ)
{
    Z = aZ;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetAngle(double aAngle)
{
    Angle = aAngle;
    SetLimitsInvalidated(true);
}

// A size below MinTextSize is raised to it, so shrinking through Scale cannot reach zero or the
// sizes DrawAt skips.
void TDrawingString::SetSize(double aSize)
{
    Size = aSize < MinTextSize ? MinTextSize : aSize;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetWidth(double aWidth)
{
    Width = aWidth;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetDisplacement(double aDisplacement)
{
    Displacement = aDisplacement;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetAlignment(int32_t aAlignment)
{
    Alignment = aAlignment;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetText(const std::string& aText)
{
    Text = aText;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetFontName(const std::string& aFontName)
{
    FontName = aFontName;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetFontStyle(polyra::vcTFontStyles aFontStyle)
{
    FontStyle = aFontStyle;
    SetLimitsInvalidated(true);
}

void TDrawingString::SetPaperSpace(bool aPaperSpace)
{
    PaperSpace = aPaperSpace;
    SetLimitsInvalidated(true);
}

// Changes bit 1 alone: Bits 3 with false becomes 2, so italic stays. The limits are measured
// without styles, hence a notification and no limits flag.
void TDrawingString::SetBold(bool Value)
{
    FontStyle.Bits = static_cast<uint8_t>(Value ? FontStyle.Bits | 1 : FontStyle.Bits & ~1);
    Notify();
}

void TDrawingString::SetItalic(bool Value)
{
    FontStyle.Bits = static_cast<uint8_t>(Value ? FontStyle.Bits | 2 : FontStyle.Bits & ~2);
    Notify();
}

// ---- drawing ----------------------------------------------------------------------------

void TDrawingString::DrawAt(double x, double y)
{
    IDrawingView* view = View();
    const double viewScale = view ? view->ViewScaleX() : 1;
    // Text is skipped when the view is zoomed out this far. Without a view the scale counts as 1,
    // so only the size can stop it here.
    if (viewScale < 0.005 || Size < MinTextSize)
        return;
    double sx, sy;
    GetPrintScales(sx, sy);
    // A print scale of 0 has no glyph size: nothing to draw.
    if (!UsableScales(sx, sy))
        return;
    const double dpi = view ? view->DPIScale() : 1;
    const std::vector<std::string> lines = SplitTextLines(Text);
    // The line spacing is a global of the text engine. It is multiplied by the DPI scale because
    // the height is divided by it, which keeps the line step unchanged: with Size 250, spacing 1.5
    // and DPI scale 2, the height is 1.25, the spacing 3 and the step 3.75, again 1.5 * 2.5. The
    // early returns must stay above this change, since only the end of the method restores it.
    const double spacing = polyra::vcTextLineSpacing;
    polyra::vcTextLineSpacing = spacing * dpi;
    polyra::vcPushState(polyra::vcsmText);
    SetBlockState(*this, FontStyle, Size / 100 / dpi);
    // The block's own frame: paper units / 100 stretched by the print
    // scales; the world matrix carries the stretch to the glyphs as well.
    polyra::vcPushMatrix();
    // Moving comes before scaling so that the print scales stretch the text about its anchor and
    // leave the anchor's own position alone.
    polyra::vcTranslate(x, y);
    polyra::vcScale(sx, sy);
    if (view && view->Demonstration()) {
        // Vector glyphs from the block's first corner, the lines turned
        // with the text about it.
        const polyra::vcTQuad q = polyra::vcTextLinesQuad(0, 0, Size / 100 / dpi, lines);
        // Line k sits (count - 1 - k) steps above the last one: three lines get offsets of 2, 1
        // and 0 steps.
        const double step = polyra::vcTextLineSpacing * Size / 100 / dpi;
        polyra::vcTranslate(q.X1, q.Y1);
        polyra::vcRotate(Angle * M_PI / 180);
        for (size_t k = 0; k < lines.size(); ++k)
            DrawVectorText(0, step * double(lines.size() - 1 - k), Size / 100 / dpi / 32, lines[k], false);
    } else {
        polyra::vcTextOutLines(0, 0, lines);
    }
    // Undone in the reverse order of the pushes: matrix first, then text state, then the global
    // spacing.
    polyra::vcPopMatrix();
    polyra::vcPopState();
    polyra::vcTextLineSpacing = spacing;
}

void TDrawingString::Draw()
{
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    DrawAt(X, Y);
}

void TDrawingString::DrawSelected()
{
    // Replaces the item's own colour with half-transparent blue; the marker shows the anchor,
    // which need not be the middle of the text.
    polyra::vcSetColor4f(0, 0, 1, 0.5f);
    DrawAt(X, Y);
    DrawPointMarker(X, Y, 1);
}

void TDrawingString::DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY)
{
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 0.6);
    // The callback receives just a position; DrawAt still reads the angle and size from the item.
    one_click::PreviewAnchored(X, Y, Angle, Size, XOff, YOff, aAngle, ScaleX, ScaleY,
                               [this](double x, double y) { DrawAt(x, y); });
}

void TDrawingString::Print()
{
    IDrawingView* view = View();
    TGenericOutput* prn = view ? view->Prn() : nullptr;
    if (!prn)
        return;
    // The layer and pen are set before the string is sent. Size goes out as stored, without the
    // division by 100 that DrawAt makes.
    prn->SetLayer(GetLayerName());
    prn->PrnSetPen(GetRealColor(), GetRealLWidth(), GetRealLType(), LTypeFactor, LTypeInvert);
    prn->PrnString(Text, static_cast<polyra::vcTRectAlignment>(std::clamp(Alignment, 0, 8)), FontName, FontStyle,
                   GetRealColor(), Size, Angle, X, Y, Displacement);
}

// Measures the unturned block around the origin, then turns, stretches and moves its four corners
// to the anchor. Rect keeps the turned corners for hit tests, while the minima and maxima form the
// upright box around them.
void TDrawingString::ReCalcLimits()
{
    double sx, sy;
    GetPrintScales(sx, sy);
    IDrawingView* view = View();
    const double dpi = view ? view->DPIScale() : 1;
    polyra::vcTQuad q{};
    if (UsableScales(sx, sy)) {
        const std::vector<std::string> lines = SplitTextLines(Text);
        // The matrix is saved along with the text state because measuring changes the
        // transformation too; one pop restores both.
        polyra::vcPushState(polyra::vcsmText | polyra::vcsmMatrix);
        // Bold and italic do not widen the limits.
        SetBlockState(*this, polyra::vcTFontStyles{}, Size / 100 / dpi);
        // The level block in paper units, whatever the current viewport's
        // mapping (a view's turns the box over for its downward rows),
        // turned here as the drawing turns the glyphs: by Angle
        // counter-clockwise in paper space, about the anchor.
        polyra::vcSetTransformation(false);
        polyra::vcSetTextAdjustment(false);
        // Overrides the angle SetBlockState has just set. Otherwise the turn would count twice: a
        // text at 30 degrees would be measured at 60.
        polyra::vcSetTextOrientation(0);
        q = polyra::vcTextLinesQuad(0, 0, Size / 100 / dpi, lines);
        polyra::vcPopState();
    }
    // A non-finite angle is measured as 0, so it cannot turn the corners into NaN.
    const double a = std::isfinite(Angle) ? Angle * M_PI / 180 : 0, c = std::cos(a), s = std::sin(a);
    // The box starts inside out, so the first corner sets both its ends.
    double x0 = 1e100, y0 = 1e100, x1 = -1e100, y1 = -1e100;
    for (polyra::vcTVector2& p : q.P) {
        // Turning must precede stretching, as in DrawAt. At 90 degrees the corner (2,0) becomes
        // (0,2); with scales 1 and 3 and a DPI scale of 1 it lands at (X, Y + 6).
        const double u = c * p.X - s * p.Y, v = s * p.X + c * p.Y;
        p.X = X + sx * u;
        p.Y = Y + sy * dpi * v;
        x0 = std::min(x0, p.X);
        y0 = std::min(y0, p.Y);
        x1 = std::max(x1, p.X);
        y1 = std::max(y1, p.Y);
    }
    Rect = q;
    SetminX(x0);
    SetminY(y0);
    SetmaxX(x1);
    SetmaxY(y1);
    SetLimitsInvalidated(false);
    if (view)
        view->WidenLimits(x0, y0, x1, y1);
}

// ---- hits ---------------------------------------------------------------------------------

double TDrawingString::DistFromItem(double xi, double yi, TFloatData&)
{
    if (GetLimitsInvalidated())
        ReCalcLimits();
    const polyra::vcTQuad& q = Rect;
    // The quad is split along the diagonal P1 to P3. A hit gives distance 0 and a miss gives
    // Undefined; no nearness in between is reported.
    if (InTriangleOrOnBorder(xi, yi, q.P1, q.P2, q.P3) || InTriangleOrOnBorder(xi, yi, q.P3, q.P4, q.P1))
        return 0;
    return Undefined;
}

bool TDrawingString::IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    return LimitsInBox(aX1, aY1, aX2, aY2, PartialSelect);
}

void TDrawingString::Translate(double XOff, double YOff, double ZOff)
{
    TDrawingItem::Translate(XOff, YOff, ZOff);
    SetX(X + XOff);
    SetY(Y + YOff);
    SetZ(Z + ZOff);
}

void TDrawingString::Rotate(double XOff, double YOff, double aAngle)
{
    double x, y;
    // The results go to locals so that both old coordinates are still there for the computation.
    // The text's own angle then grows by the same amount, so it turns with its surroundings.
    RotatePoint(XOff, YOff, X, Y, aAngle, x, y);
    SetX(x);
    SetY(y);
    SetAngle(NormalizeAngle360(Angle + aAngle));
}

// A zero factor leaves the item untouched. Both factors move the anchor, but the size follows
// ScaleX alone and without its sign: Size 200 with factors -2 and 3 becomes 400.
void TDrawingString::Scale(double XOff, double YOff, double ScaleX, double ScaleY)
{
    if (ScaleX == 0 || ScaleY == 0)
        return;
    double x, y;
    LerpPoint(XOff, YOff, X, Y, ScaleX, ScaleY, x, y);
    SetX(x);
    SetY(y);
    SetSize(Size * std::fabs(ScaleX));
}

// ---- insertion ------------------------------------------------------------------------------

int32_t TDrawingString::PreCreate(int32_t Mode)
{
    const int32_t r = TDrawingItem::PreCreate(Mode);
    // A negative result from the base class is passed on and placement does not start.
    return r < 0 ? r : one_click::Create(*this, Mode, X, Y);
}

int32_t TDrawingString::PreInsert(double px, double py, bool pfinal) { return one_click::Insert(*this, px, py, pfinal); }

void TDrawingString::PreDraw()
{
    double x, y;
    // Draws at the candidate position, not at X and Y; without one there is nothing to show.
    if (!one_click::PreviewAt(*this, x, y))
        return;
    SetColorRGB(static_cast<uint32_t>(GetRealColor()), 1);
    DrawAt(x, y);
    DrawPointMarker(x, y, 3);
}

int32_t TDrawingString::PreDone() { return one_click::PlaceDone(*this); }

std::string TDrawingString::PrePrompt() { return TranslateText("Δώστε θέση κειμένου"); }

int32_t TDrawingStringXY::PreDone()
{
    // The base call comes first because the label is made from the X and Y it leaves behind.
    // Results other than -3 and -4 keep the text as it is.
    const int32_t r = TDrawingString::PreDone();
    if (r == -3 || r == -4)
        SetText(CoordinateLabel(X, Y));
    return r;
}

std::string TDrawingString::ObjectName(bool Plural, const TFloatData&) const
{
    return Plural ? TranslateText("Κείμενα") : TranslateText("Κείμενο");
}

void TDrawingString::EditText()
{
    if (!EditTextDialog)
        return;
    // The dialog edits a copy with real line breaks; Text changes only at the end, after the
    // dialog has accepted.
    std::string text = LineBreakCodesToText(Text);
    if (!EditTextDialog(text))
        return;
    // Trimmed, and every line break (CR LF or a lone LF) back to the code.
    const size_t b = text.find_first_not_of(" \t\r\n");
    const size_t e = text.find_last_not_of(" \t\r\n");
    // Text of nothing but blanks has no first character to keep and becomes empty.
    text = b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
    std::string crlf;
    for (size_t i = 0; i < text.size(); ++i) {
        // Adds a CR only where one is lacking, so an existing CR LF is not doubled: "a\nb\r\nc"
        // becomes "a\r\nb\r\nc".
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            crlf += '\r';
        crlf += text[i];
    }
    SetText(TextToLineBreakCodes(crlf));
}

// ---- stream ---------------------------------------------------------------------------------

void TDrawingString::SaveToStream(TStream& St) const
{
    // The field order and widths are the format: LoadFromStream reads the same sequence, so any
    // change must be made in both. The base class's data comes first inside this record.
    StreamBeginRecord(St);
    TDrawingItem::SaveToStream(St);
    TFieldWriter w(St);
    w.AnsiText(Text);
    w.Int32(Alignment);
    w.Double(Angle);
    w.Double(Size);
    w.Double(Displacement);
    w.Double(X);
    w.Double(Y);
    w.AnsiText(FontName);
    w.Byte(FontStyle.Contains(polyra::vcfsBold) ? 1 : 0);
    w.Byte(FontStyle.Contains(polyra::vcfsItalics) ? 1 : 0);
    w.Bool(PaperSpace);
    w.Double(Width);
    StreamEndRecord(St);
}

void TDrawingString::LoadFromStream(TStream& St)
{
    // A negative result leaves the item unchanged. Otherwise the fields are filled directly,
    // without the setters, so the size check and the limits flag follow at the end.
    if (StreamReadRecord(St) < 0)
        return;
    TDrawingItem::LoadFromStream(St);
    TFieldReader r(St, -1);
    Text = r.AnsiText();
    Alignment = r.Int32();
    Angle = r.Double();
    Size = r.Double();
    Displacement = r.Double();
    X = r.Double();
    Y = r.Double();
    FontName = r.AnsiText();
    FontStyle = {};
    if (r.Byte())
        FontStyle.Include(polyra::vcfsBold);
    if (r.Byte())
        FontStyle.Include(polyra::vcfsItalics);
    PaperSpace = r.Bool();
    Width = r.Double();
    StreamEndRecord(St);
    // Written as a negation so that NaN is replaced by the default as well as zero and negative
    // sizes.
    if (!(Size > 0))
        Size = DefaultTextSize;
    SetLimitsInvalidated(true);
}

std::unique_ptr<TCloneable> TDrawingString::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingString>(Owner);
}

void TDrawingString::AssignTo(TCloneable& clone) const
{
    TDrawingItem::AssignTo(clone);
    auto* c = dynamic_cast<TDrawingString*>(&clone);
    // A target of another type keeps just what the base class copied.
    if (!c)
        return;
    c->Text = Text;
    c->Alignment = Alignment;
    c->Angle = Angle;
    c->Size = Size;
    c->Width = Width;
    c->PaperSpace = PaperSpace;
    c->Displacement = Displacement;
    c->FontName = FontName;
    c->FontStyle = FontStyle;
    c->X = X;
    c->Y = Y;
    c->SetLimitsInvalidated(true);
    // The source is flagged too, despite the const method, so its limits are measured again before
    // its next hit test.
    const_cast<TDrawingString*>(this)->SetLimitsInvalidated(true);
}

}  // namespace vialtro

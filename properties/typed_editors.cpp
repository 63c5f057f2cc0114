/*
 * Translates the stored numbers and names of drawing attributes into the texts, list entries and
 * pictures of the inspector, and back again. Text is the link between the steps: an entry from
 * GetListValue is what SetValue reads and what ListDrawValue draws, so a change of wording or list
 * order must be made in all of them together. Drawing asks whether the canvas can paint and falls
 * back to bare text if it cannot. Dialogs, fonts and the width table come from one shared services
 * record, looked up at each use, and an entry left empty there leads to a refusal or an empty
 * text.
 */
#include "properties/typed_editors.h"

#include "core/global_texts.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "engine/curves.h"
#include "engine/immediate_2d.h"
#include "engine/state_setters.h"
#include "engine/viewport.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/line_type.h"
#include "properties/engine_sample.h"
#include "properties/object_inspector.h"
#include "properties/pixel_block.h"
#include "properties/prop_paint_canvas.h"
#include "properties/property_editor.h"
#include "properties/property_proxy.h"
#include "properties/typed_editor_services.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

constexpr uint32_t Black = 0x000000, Silver = 0xC0C0C0, White = 0xFFFFFF, Grey = 0x808080;

// Null for a canvas that can only write text, so each caller tests the result before it paints.
IPropPaintCanvas* Paint(IPropCanvas& canvas) { return dynamic_cast<IPropPaintCanvas*>(&canvas); }

// Black, regular, 8 points, Inset pixels in, centred vertically.
void WriteCentred(IPropCanvas& canvas, const TPropRect& rect, int inset, const std::string& text,
                  uint32_t color = Black)
{
    // A canvas without fonts to measure gets the text one pixel below the top.
    int y = rect.Top + 1;
    if (IPropPaintCanvas* p = Paint(canvas)) {
        TPropFont font = p->Font();
        font.SizePt = 8;
        font.Bold = false;
        p->SetFont(font);
        // The font must be set before the height is measured. A row of 20 with a text 11 high
        // starts it (20 - 11) / 2 = 4 pixels down. The 8-point font stays set on the canvas
        // afterwards; only the colour is put back.
        y = rect.Top + (rect.Bottom - rect.Top - p->TextHeight(text)) / 2;
    }
    const uint32_t old = canvas.FontColor();
    canvas.SetFontColor(color);
    canvas.TextRect(rect, rect.Left + inset, y, text);
    canvas.SetFontColor(old);
}

// The entry that opens a dialog: highlight or button face, its text 8 in.
void DrawDialogEntry(IPropCanvas& canvas, const TPropRect& rect, const std::string& text, bool selected)
{
    if (IPropPaintCanvas* p = Paint(canvas))
        p->FillRect(rect, p->SystemColor(selected ? TPropSystemColor::Highlight : TPropSystemColor::ButtonFace));
    WriteCentred(canvas, rect, 8, text);
}

// The by-layer bar of a line-type or width sample: a 5-pixel outlined bar
// from 8 to w - 4 about the middle, with short diagonal strokes.
void ByLayerBar(TPixelBlock& b)
{
    // For a sample 64 wide and 24 high the outline covers columns 8 to 60 and rows 10 to 14. (64 -
    // 11) / 6 = 8 strokes follow, centred on column 59 and then every 3 pixels leftwards to 38, so
    // about the right half of the bar is hatched.
    const int w = b.Width(), h2 = b.Height() / 2;
    b.Frame(8, h2 - 2, w - 4 + 1, h2 + 3, Black);
    for (int i = 0; i <= (w - 11) / 6 - 1; ++i) {
        const int e = w - 5 - 3 * i;
        b.Line(e - 2, h2 + 2, e + 2, h2 - 2, Black);
    }
}

// The sample part and the name part of a line-type or width entry.
void SplitSample(const TPropRect& rect, TPropRect& sample, TPropRect& name, bool& withName)
{
    // In a cell narrower than the sample's minimum of 32 the name part would have a negative
    // width. withName is then false and callers draw the sample alone.
    const int sw = SampleWidth(rect);
    sample = rect;
    sample.Right = rect.Left + sw;
    name = rect;
    name.Left = sample.Right;
    withName = rect.Right - rect.Left >= sw;
}

int ListSize(const std::vector<std::string>& v) { return static_cast<int>(v.size()); }

}  // namespace

// Also serves as a marker: setting, measuring and drawing recognise the dialog entry by comparing
// with this text, so they must all get it from here.
std::string OtherColorText() { return TranslateText("Άλλο χρώμα") + "..."; }

int ScaledPixels(const TGeneralProperty& property, double n)
{
    const double scale = property.PropertyEditor ? property.PropertyEditor->DPIScale : PropertyDPIScale;
    // At a scale of 1.25, 2 becomes 2.5 and gives 2; at 1.75 it becomes 3.5 and gives 4.
    return static_cast<int>(std::nearbyint(n * scale));
}

int SampleWidth(const TPropRect& rect)
{
    // A row of 65 gives 32.5 and so 32, one of 67 gives 33.5 and so 34. A row of 40 is raised to
    // 32 and one of 600 is held at 256.
    const int half = static_cast<int>(std::nearbyint((rect.Right - rect.Left) / 2.0));
    return std::clamp(half, 32, 256);
}

// ---- colours ----

std::string TColorProperty::GetValue(int idx) { return ColorToText(GetIntegerValue(idx)); }

// The dialog entry is first turned into the colour chosen there, written as text, and then takes
// the same path as any other text. The value is written only at the end, so a cancelled dialog or
// an unreadable text leaves it alone.
bool TColorProperty::SetValue(int idx, const std::string& s)
{
    std::string text = s;
    if (s == OtherColorText()) {
        const auto& choose = TypedEditorServices().ChooseColor;
        int32_t current = GetIntegerValue(idx);
        // By layer is -1, and masking it would start the dialog at white; it starts at black
        // instead.
        uint32_t rgb = current < 0 ? 0 : static_cast<uint32_t>(current) & 0xFFFFFF;
        // The test for an empty entry must come first, since calling an empty std::function
        // throws.
        if (!choose || !choose(rgb))
            return false;
        // Three decimal parts, red first: 0x0A141E becomes [10,20,30].
        text = "[" + std::to_string((rgb >> 16) & 0xFF) + "," + std::to_string((rgb >> 8) & 0xFF) + "," +
               std::to_string(rgb & 0xFF) + "]";
    }
    int32_t color = 0;
    try {
        color = TextToColor(text);
    } catch (const std::exception&) {
        return false;
    }
    SetIntegerValue(idx, color);
    return true;
}

std::string TColorProperty::GetListValue(int i)
{
    // The named colours take 0 to n - 1 and the dialog entry takes n; any other index gives an
    // empty text.
    const int n = static_cast<int>(DrawingColors.size());
    if (i >= 0 && i < n)
        return DrawingColors[static_cast<size_t>(i)].Name;
    if (i == n)
        return OtherColorText();
    return {};
}

std::string TLayerColorProperty::GetListValue(int i)
{
    if (i == 0)
        return ByLayerText;
    // By layer takes entry 0, so the inherited list moves up by one: entry 1 is the first named
    // colour. A negative index stays negative and gives an empty text.
    return TColorProperty::GetListValue(i - 1);
}

// Sets the same size and weight as WriteCentred, so that the measured width fits what is drawn
// later. The font stays set on the canvas.
int ValueTextWidth(IPropCanvas& canvas, const std::string& value)
{
    if (IPropPaintCanvas* p = Paint(canvas)) {
        TPropFont font = p->Font();
        font.SizePt = 8;
        font.Bold = false;
        p->SetFont(font);
    }
    return canvas.TextWidth(value);
}

namespace {

// A sample beside its text: the sample takes half the cell (SplitSample),
// the text its inset and a margin in the other half.
int SampleAndTextWidth(IPropCanvas& canvas, const std::string& value)
{
    // A text 50 wide needs 50 + 4 + 4 = 58 in its half, so the whole cell needs 116. A text 20
    // wide would need only 56 and gets 64, which leaves room for the smallest sample of 32.
    return std::max(2 * 32, 2 * (ValueTextWidth(canvas, value) + 4 + 4));
}

}  // namespace

int TColorProperty::GetCustomDrawWidth(IPropCanvas& canvas, const TPropRect&)
{
    return CustomDrawWidthOf(canvas, GetValue(-1));
}

int TColorProperty::CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value)
{
    // At a scale of 1 the 36 is what ListDrawValue puts before the name: 8 to the swatch, 16 for
    // the largest swatch, 8 after it and the inset of 4. The dialog entry has no swatch, only its
    // inset of 8. A change to the drawing must be repeated here.
    return ValueTextWidth(canvas, value) + (value == OtherColorText() ? 8 : 36);
}

int TLineTypeProperty::CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value)
{
    return SampleAndTextWidth(canvas, value);
}

int TLineWidthProperty::CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value)
{
    return SampleAndTextWidth(canvas, value);
}

void TColorProperty::ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect,
                                   bool selected, bool)
{
    if (value == OtherColorText()) {
        DrawDialogEntry(canvas, rect, value, selected);
        return;
    }
    IPropPaintCanvas* p = Paint(canvas);
    const int h = rect.Bottom - rect.Top;
    // The side of the square swatch. At a scale of 1 a row of 17 gives 15, one of 24 is held at 16
    // and one of 10 is raised to 12.
    const int c = std::clamp(h - ScaledPixels(*this, 2), ScaledPixels(*this, 12), ScaledPixels(*this, 16));
    const int left = rect.Left + ScaledPixels(*this, 8);
    if (p) {
        int32_t color = 0;
        bool known = true;
        try {
            color = TextToColor(value);
        } catch (const std::exception&) {
            // A text that names no colour gets no swatch, but its name is still written below.
            known = false;
        }
        if (known) {
            const int top = rect.Top + (h - c) / 2;
            TPixelBlock b(*p, TPropRect{left, top, left + c, top + c});
            if (color == 0 || color == static_cast<int32_t>(White)) {
                // Below the diagonal from the top-left corner white, above it silver.
                for (int y = 0; y < c; ++y)
                    for (int x = 0; x < c; ++x)
                        b.SetPixel(x, y, x <= y ? White : Silver);
            } else if (color == -1) {
                // By layer has no colour of its own, so four parallel strokes cut the top right
                // corner. With a side of 16 and a scale of 1 the first runs from (11, 0) to (15,
                // 4) and the last from (2, 0) to (15, 13).
                const double scale = PropertyEditor ? PropertyEditor->DPIScale : PropertyDPIScale;
                for (int k = 1; k <= 4; ++k) {
                    const int a = static_cast<int>(std::nearbyint(3 * k * scale));
                    b.Line(c - a - 2, 0, c - 1, a + 1, Black);
                }
            } else {
                b.Fill(0, 0, c, c, static_cast<uint32_t>(color) & 0xFFFFFF);
            }
            // The outline comes after the filling, which reaches the edge pixels and would cover
            // it.
            b.Frame(0, 0, c, c, Black);
            b.Flush();
        }
    }
    // The name starts at the same place whether or not a swatch was drawn, so the names in a list
    // line up.
    const TPropRect name{left + c + ScaledPixels(*this, 8), rect.Top, rect.Right, rect.Bottom};
    WriteCentred(canvas, name, 4, value);
}

// ---- layers ----

std::string TDrawingLayerProperty::GetListValue(int i)
{
    // An item may be in no layer and a layer in no drawing, so each link is tested. Without a
    // drawing the list is empty.
    auto* item = dynamic_cast<TDrawingItem*>(OwnerObject());
    TDrawingLayer* layer = item ? item->Layer() : nullptr;
    TDrawing* drawing = layer ? layer->Drawing() : nullptr;
    if (!drawing || i < 0 || i >= drawing->Count())
        return {};
    TDrawingLayer* l = drawing->LayerSorted(i);
    return l ? l->Name : std::string();
}

std::string TDrawingLayerProperty::GetStringValue(int idx)
{
    // A negative idx asks the item itself for its layer's name. Other indexes, and owners that are
    // no drawing item, go to the inherited reading.
    if (idx < 0)
        if (auto* item = dynamic_cast<TDrawingItem*>(OwnerObject()))
            return item->GetLayerName();
    return TStringProperty::GetStringValue(idx);
}

const ITerrainLayerOwner* TTerrainLayerProperty::Point() const
{
    // When several points are inspected together, the first stands for them all and supplies both
    // the list and the shown name. A proxy without objects gives null, which both callers test.
    if (TPropertyProxy* proxy = Proxy())
        return proxy->Items && proxy->Items->Count() > 0 ? dynamic_cast<const ITerrainLayerOwner*>((*proxy->Items)[0])
                                                         : nullptr;
    return dynamic_cast<const ITerrainLayerOwner*>(OwnerObject());
}

std::string TTerrainLayerProperty::GetListValue(int i)
{
    const ITerrainLayerOwner* point = Point();
    if (!point)
        return {};
    const std::vector<std::string> names = point->TerrainLayerNames();
    return i >= 0 && i < ListSize(names) ? names[static_cast<size_t>(i)] : std::string();
}

std::string TTerrainLayerProperty::GetStringValue(int idx)
{
    // A negative idx reads the name from the point; with no point to ask, the inherited reading
    // answers.
    if (idx < 0)
        if (const ITerrainLayerOwner* point = Point())
            return point->TerrainLayerName();
    return TStringProperty::GetStringValue(idx);
}

// ---- line types ----

std::string TLineTypeProperty::GetValue(int idx) { return LineTypeText(GetIntegerValue(idx)); }

bool TLineTypeProperty::SetValue(int idx, const std::string& s)
{
    // The list position is the stored number itself, since by layer is entry 0 and the k-th line
    // type is entry k. A text not in the list is refused.
    const int i = GetListIndex(s);
    if (i < 0)
        return false;
    SetIntegerValue(idx, i);
    return true;
}

std::string TLineTypeProperty::GetListValue(int i)
{
    if (i == 0)
        return ByLayerText;
    // Entry 3 is element 2 of the table, because by layer takes the first place.
    return i > 0 && i <= LineTypeCount() ? LineTypes()[static_cast<size_t>(i - 1)]->Name : std::string();
}

bool TLayerLineTypeProperty::SetValue(int idx, const std::string& s)
{
    const int i = GetListIndex(s);
    if (i < 0)
        return false;
    // This list has no by-layer entry, so position 0 is line type 1. Without the 1 added, choosing
    // the first type would store by layer.
    SetIntegerValue(idx, i + 1);
    return true;
}

std::string TLayerLineTypeProperty::GetListValue(int i)
{
    return i >= 0 && i < LineTypeCount() ? LineTypes()[static_cast<size_t>(i)]->Name : std::string();
}

void TLineTypeProperty::ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool,
                                      bool)
{
    TPropRect sample, name;
    bool withName = false;
    SplitSample(rect, sample, name, withName);
    if (IPropPaintCanvas* p = Paint(canvas)) {
        // The drawing gets only the text, so the number is found again by name. A negative result,
        // an unknown name, leaves the sample empty and writes just the name.
        const int32_t k = LineTypeIndexByName(value);
        if (k == 0) {
            TPixelBlock b(*p, sample);
            ByLayerBar(b);
            b.Flush();
        } else if (k > 0) {
            const TLineType* type = LineTypeByNumber(k);
            DrawEngineSample(*p, sample, [type](int32_t w, int32_t h, polyra::vcTViewport& viewport) {
                // The settings apply to what is drawn after them, so they all come before the
                // line. It spans 8 to w - 4 like the by-layer bar, so the samples of a list line
                // up.
                viewport.SetScissor(6, 0, w - 2, h - 1);
                polyra::vcSetLineFilter(0);
                if (type && type->Pattern)
                    polyra::vcSetLinePattern(*type->Pattern);
                else
                    polyra::vcSetLinePatternIndex(0xFFFFFFFF);
                polyra::vcSetLinePatternOffset(0);
                polyra::vcSetLinePatternScale(2);
                polyra::vcSetColor4f(0, 0, 0, 1);
                polyra::vcLine(8, h / 2.0, w - 4, h / 2.0);
            });
        }
    }
    if (withName)
        WriteCentred(canvas, name, 4, value);
}

// ---- line widths ----

std::string TLineWidthProperty::GetValue(int idx)
{
    const int32_t v = GetIntegerValue(idx);
    if (v == 65535)
        return ByLayerText;
    const std::vector<double>& widths = EditorLineWidths();
    // The comparison is exact: 25 / 100.0 is the same double as a table entry written 0.25. A
    // value not in the table shows as the table's first width, and with no table the stored number
    // itself is shown.
    for (double w : widths)
        if (w == v / 100.0)
            return std::to_string(std::lround(w * 100));
    if (!widths.empty())
        return std::to_string(std::lround(widths.front() * 100));
    return std::to_string(v);
}

bool TLineWidthProperty::SetValue(int idx, const std::string& s)
{
    if (s == ByLayerText) {
        SetIntegerValue(idx, 65535);
        return true;
    }
    int32_t v = 0;
    if (!ParseInteger(s, v))
        return false;
    // The number is stored as read, without a look at the table. Typing 65535 has the same effect
    // as choosing by layer.
    SetIntegerValue(idx, v);
    return true;
}

std::string TLineWidthProperty::GetListValue(int i)
{
    if (i == 0)
        return ByLayerText;
    // Entry 0 is by layer, so entry 1 is width 0 of the table.
    return TLayerLineWidthProperty::WidthText(i - 1);
}

std::string TLayerLineWidthProperty::GetListValue(int i) { return WidthText(i); }

std::string TLayerLineWidthProperty::WidthText(int i)
{
    const std::vector<double>& widths = EditorLineWidths();
    return i >= 0 && i < static_cast<int>(widths.size())
               ? std::to_string(std::lround(widths[static_cast<size_t>(i)] * 100))
               : std::string();
}

void TLineWidthProperty::ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool,
                                       bool)
{
    // Three cases follow from v: 65535 is by layer, zero or more is a width, and a negative number
    // marks a text that is no width. The last gets no sample and is written as it stands.
    int32_t v = 65535;
    if (value != ByLayerText && !ParseInteger(value, v))
        v = -1;
    TPropRect sample, name;
    bool withName = false;
    SplitSample(rect, sample, name, withName);
    if (IPropPaintCanvas* p = Paint(canvas)) {
        if (v == 65535) {
            TPixelBlock b(*p, sample);
            ByLayerBar(b);
            b.Flush();
        } else if (v >= 0) {
            DrawEngineSample(*p, sample, [v](int32_t w, int32_t h, polyra::vcTViewport& viewport) {
                viewport.SetScissor(6, 0, w - 2, h - 1);
                polyra::vcSetLineFilter(0);
                polyra::vcSetColor4f(0, 0, 0, 1);
                // Five pixels to the millimetre, rounded up so that a thin line still shows: 25
                // gives 1.25 and so 2 pixels, 13 gives 1. A width of 0 gives no bar.
                const int t = static_cast<int>(std::ceil(v / 100.0 * 5));
                const int top = (h - t) / 2;
                if (t > 0)
                    polyra::vcRectangleFilledi(8, top, w - 4, top + t);
            });
        }
    }
    if (!withName)
        return;
    if (v == 65535)
        WriteCentred(canvas, name, 4, ByLayerText);
    else if (v >= 0)
        WriteCentred(canvas, name, 4, FormatFixed(v / 100.0, 1) + " mm");
    else
        WriteCentred(canvas, name, 4, value);
}

// ---- fonts ----

std::string TFontNameProperty2::GetListValue(int i)
{
    // Tested before the call, since an empty entry cannot be called. Without a font source the
    // list is empty.
    const auto& fonts = TypedEditorServices().ScreenFonts;
    if (!fonts || i < 0)
        return {};
    const std::vector<std::string> names = fonts();
    return i < ListSize(names) ? names[static_cast<size_t>(i)] : std::string();
}

void TFontNameProperty2::ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool,
                                       bool drawingList)
{
    // The name keeps to the left half in the usual face, so it stays readable even for a symbol
    // font. The right half, with a sample in the font itself, is filled only in the drop-down
    // list.
    const int mid = rect.Left + (rect.Right - rect.Left) / 2;
    WriteCentred(canvas, TPropRect{rect.Left, rect.Top, mid, rect.Bottom}, 8, value);
    IPropPaintCanvas* p = Paint(canvas);
    if (!drawingList || !p)
        return;
    const int h = rect.Bottom - rect.Top;
    {
        TPixelBlock b(*p, TPropRect{mid, rect.Top, mid + 1, rect.Bottom});
        for (int y = 0; y < h; ++y)
            if (h % 2 == 1 || y % 2 == 0)
                b.SetPixel(0, y, Silver);
        b.Flush();
    }
    const TPropFont saved = p->Font();
    // Set before TextHeight is asked below, because the sample must be centred by the height of
    // its own font. Font and colour are both put back for the next row.
    p->SetFont(TPropFont{value, 10, false});
    const std::string sample = TranslateText("Δείγμα κειμένου 123");
    const TPropRect right{mid, rect.Top, rect.Right, rect.Bottom};
    const uint32_t old = canvas.FontColor();
    canvas.SetFontColor(Grey);
    canvas.TextRect(right, mid + 8, rect.Top + (h - p->TextHeight(sample)) / 2, sample);
    canvas.SetFontColor(old);
    p->SetFont(saved);
}

// ---- alignments ----

std::string TTextAlignProperty::GetValue(int idx) { return AlignmentText(GetIntegerValue(idx)); }

bool TTextAlignProperty::SetValue(int idx, const std::string& s)
{
    SetIntegerValue(idx, AlignmentFromText(s));
    return true;
}

// The nine entries stand at the positions of their stored values, 0 to 8.
std::string TTextAlignProperty::GetListValue(int i) { return i >= 0 && i <= 8 ? AlignmentText(i) : std::string(); }

// ---- glyph booleans ----

void TGlyphBooleanProperty::ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect,
                                          bool, bool)
{
    IPropPaintCanvas* p = Paint(canvas);
    // The first list entry stands for true; any other text takes the false picture.
    const std::string& name = value == GetListValue(0) ? BitmapResTrue : BitmapResFalse;
    if (!p) {
        canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, value);
        return;
    }
    const int w = p->BitmapResourceWidth(name);
    // Centred across the cell but set at its top: a picture 16 wide in a cell of 60 starts 22 in.
    p->DrawBitmapResource(name, rect.Left + (rect.Right - rect.Left - w) / 2, rect.Top);
}

// ---- look-ups ----

TPropertyEditor* ColorPropertyEditor(const TObjectInspector& inspector)
{
    // An editor for TLayerColorProperty also matches, as that class derives from this one.
    return inspector.PropertyEditorByType(PropertyClassOf<TColorProperty>());
}

TPropertyEditor* LineTypePropertyEditor(const TObjectInspector& inspector)
{
    return inspector.PropertyEditorByType(PropertyClassOf<TLineTypeProperty>());
}

TPropertyEditor* LineWidthPropertyEditor(const TObjectInspector& inspector)
{
    return inspector.PropertyEditorByType(PropertyClassOf<TLineWidthProperty>());
}

TPropertyEditor* LayerPropertyEditor(const TObjectInspector& inspector)
{
    // Terrain layers are not found here: their class derives straight from TStringProperty.
    return inspector.PropertyEditorByType(PropertyClassOf<TDrawingLayerProperty>());
}

// ---- services ----

TTypedEditorServices& TypedEditorServices()
{
    // Made at the first call and shared from then on. The reference can be written to, which is
    // how entries are registered.
    static TTypedEditorServices services;
    return services;
}

const std::vector<double>& EditorLineWidths()
{
    // Static because a reference to it is returned; a local vector would be gone before the caller
    // read it.
    static const std::vector<double> none;
    const auto& f = TypedEditorServices().LineWidths;
    return f ? f() : none;
}

}  // namespace vialtro

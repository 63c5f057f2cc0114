/*
 * Holds what the items of a drawing have in common: line and fill attributes, their lookup by
 * layer, the engine state for a draw, hit tests and the header record in the stream. An attribute
 * may hold a by-layer marker; the GetReal functions resolve it through Layer() for drawing and
 * printing, while saving writes the raw value. SetPatterns loads the engine's line and fill state
 * and RestorePatterns puts back defaults, so the two belong around a draw. Patterns are shared
 * objects this code never frees, stored as small codes, which for geometric patterns are positions
 * in the project's used list. That list must therefore be in place before items are written or
 * read.
 */
#include "graphics/drawing_item.h"

#include <numbers>

#include "core/log.h"
#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "engine/polygon_pattern.h"
#include "engine/state_setters.h"
#include "engine/transforms_2d.h"
#include "graphics/drawing.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line_types.h"
#include "graphics/drawing_math.h"
#include "graphics/drawing_view.h"
#include "graphics/generic_output.h"
#include "graphics/line_type.h"
#include "graphics/polygon_pattern_library.h"
#include "graphics/project_polygon_patterns.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace vialtro {

TDrawingItem::TDrawingItem(TCloneable* aOwner, int32_t aItemType)
    : TBoundedGrxItem(aOwner), Pattern(&NonePolygonPattern()), ItemType(aItemType)
{
}

TDrawingItem::~TDrawingItem() = default;

// Only clears the Valid flag, so the cache object stays for the next hatched draw; an item that
// was never hatched has none.
void TDrawingItem::InvalidatePatternCache()
{
    if (FPatternCache)
        FPatternCache->Valid = false;
}

IDrawingView* TDrawingItem::View() const { return DrawingViewOf(*this); }

void TDrawingItem::DeleteItem()
{
    if (TDrawingLayer* layer = Layer())
        layer->RemoveItem(this);
}

bool TDrawingItem::SelectItem()
{
    IDrawingView* view = View();
    return view ? view->SelectItem(*this) : false;
}

// The three creation steps here hand the work to the view and give -1 when the item has none.
int32_t TDrawingItem::PreCreate(int32_t Mode)
{
    IDrawingView* view = View();
    return view ? view->PreCreate(*this, Mode) : -1;
}

int32_t TDrawingItem::PreInsert(double px, double py, bool pfinal)
{
    IDrawingView* view = View();
    return view ? view->PreInsert(*this, px, py, pfinal) : -1;
}

int32_t TDrawingItem::PreDone()
{
    IDrawingView* view = View();
    return view ? view->PreDone(*this) : -1;
}

// ---- attributes -------------------------------------------------------------

void TDrawingItem::SetDefaults()
{
    TDrawingLayer* layer = Layer();
    TDrawing* drawing = layer ? layer->Drawing() : nullptr;
    if (!drawing || !drawing->CarbonObject)
        return;
    const TDrawingCarbonItem& c = *drawing->CarbonObject;
    // Going through the setters gives each value its notification. Without a layer, a drawing or a
    // carbon object, the item keeps what it has.
    SetColor(c.Color);
    SetLType(c.LType);
    SetLWidth(c.LWidth);
    SetPattern(c.Pattern);
}

void TDrawingItem::SetColor(int32_t Value)
{
    Color = Value;
    Notify();
}

void TDrawingItem::SetLWidth(int32_t Value)
{
    LWidth = Value;
    Notify();
}

void TDrawingItem::SetLType(int32_t Value)
{
    LType = Value;
    Notify();
}

void TDrawingItem::SetLTypeFactor(double Value)
{
    // Written as a negated test so that NaN is refused along with zero and negative factors.
    if (!(Value > 0))
        return;
    LTypeFactor = Value;
    Notify();
}

void TDrawingItem::SetLTypeInvert(bool Value)
{
    LTypeInvert = Value;
    Notify();
}

void TDrawingItem::SetPattern(TPolygonPattern* Value)
{
    // Pattern must never be null, since GetRealPattern and ItemPatternCode read its Tag without a
    // test; null therefore becomes the none pattern.
    Pattern = Value ? Value : &NonePolygonPattern();
    InvalidatePatternCache();
    Notify();
}

void TDrawingItem::SetPatternX(double Value)
{
    PatternX = Value;
    Notify();
}

void TDrawingItem::SetPatternY(double Value)
{
    PatternY = Value;
    Notify();
}

void TDrawingItem::SetPatternAngle(double Value)
{
    PatternAngle = Value;
    Notify();
}

void TDrawingItem::SetPatternScale(double Value)
{
    PatternScale = Value;
    Notify();
}

void TDrawingItem::SetBorder(bool Value)
{
    Border = Value;
    Notify();
}

void TDrawingItem::SetBorderColor(int32_t Value)
{
    BorderColor = Value;
    Notify();
}

// Looks up one level only. An item outside a layer gives back the by-layer marker itself, so a
// caller may still receive it; the line type, width and pattern lookups below do the same.
int32_t TDrawingItem::GetRealColor() const
{
    if (Color == ByLayerColor)
        if (TDrawingLayer* layer = Layer())
            return layer->Color;
    return Color;
}

int32_t TDrawingItem::GetRealLType() const
{
    if (LType == ByLayerLType)
        if (TDrawingLayer* layer = Layer())
            return layer->LType;
    return LType;
}

int32_t TDrawingItem::GetRealLWidth() const
{
    if (LWidth == ByLayerLWidth)
        if (TDrawingLayer* layer = Layer())
            return layer->LWidth;
    return LWidth;
}

TPolygonPattern* TDrawingItem::GetRealPattern() const
{
    if (Pattern->Tag == ppByLayer)
        if (TDrawingLayer* layer = Layer())
            return layer->Pattern;
    return Pattern;
}

TDrawingLayer* TDrawingItem::Layer() const
{
    // The cast is remembered for the Owner it was made for, a failed cast included. Comparing
    // Owner at each call lets code assign Owner directly, as MoveToLayer does, without resetting
    // anything here.
    if (Owner != FLayerOwner) {
        FLayerOwner = Owner;
        FLayer = dynamic_cast<TDrawingLayer*>(Owner);
    }
    return FLayer;
}

std::string TDrawingItem::GetLayerName() const
{
    TDrawingLayer* layer = Layer();
    return layer ? layer->Name : std::string();
}

void TDrawingItem::SetLayer(const std::string& aLayer)
{
    TDrawingLayer* layer = Layer();
    TDrawing* drawing = layer ? layer->Drawing() : nullptr;
    if (!drawing)
        return;
    TDrawingLayer* target = drawing->LayerByName(aLayer);
    if (!target || target == layer)
        return;
    MoveToLayer(*target);
}

// Ownership passes from the old layer's list through a local pointer into the new one, so the item
// stays alive throughout. False means that it had no layer or that its layer did not give it up;
// nothing has changed here then.
bool TDrawingItem::MoveToLayer(TDrawingLayer& aLayer)
{
    TDrawingLayer* layer = Layer();
    if (layer == &aLayer)
        return true;
    std::unique_ptr<TDrawingItem> self = layer ? layer->TakeItem(this) : nullptr;
    if (!self)
        return false;
    // Owner is set before the notification, so that Notify already finds the item in its new
    // layer.
    Owner = &aLayer;
    aLayer.List.push_back(std::move(self));
    Notify();
    return true;
}

void TDrawingItem::GetPrintScales(double& PrintScaleX, double& PrintScaleY) const
{
    // The scales start at 1, so an item without a view gets neutral values.
    PrintScaleX = PrintScaleY = 1;
    if (IDrawingView* view = View())
        view->GetPrintScales(PrintScaleX, PrintScaleY);
}

double TDrawingItem::PrintScaleXOf(const IDrawingView* View)
{
    double sx = 1, sy = 1;
    if (View)
        View->GetPrintScales(sx, sy);
    return sx;
}

void TDrawingItem::SetPatterns() { SetPatterns(PrintScaleXOf(View())); }

// Takes the scale as a parameter, so a caller that already knows it needs no view lookup. When the
// resolved pattern is none, or still by layer for want of a layer, the polygon state is left as it
// was.
void TDrawingItem::SetPatterns(double PrintScaleX)
{
    polyra::vcSetLinePatternOffset(0);
    // For example, LTypeFactor 2 at a print scale of 500 gives 2 x 500 / 1000 = 1.
    polyra::vcSetLinePatternScale(LTypeFactor * PrintScaleX / 1000);
    polyra::vcSetLinePatternInvert(LTypeInvert);
    const TLineType* type = LineTypeByNumber(GetRealLType());
    if (type && type->Pattern)
        polyra::vcSetLinePattern(*type->Pattern);
    else
        polyra::vcSetLinePatternIndex(0xFFFFFFFFu);
    const TPolygonPattern* p = GetRealPattern();
    if (p->Tag == ppSolid) {
        polyra::vcSetPolygonPattern(nullptr);
    } else if (p->Tag != ppNone && p->Tag != ppByLayer) {
        polyra::vcSetPolygonPatternOffset(PatternX + p->OffsetX, PatternY + p->OffsetY);
        // The item's angle adds to the pattern's own, in degrees, and the engine gets radians: 30
        // and 15 give 45 degrees, about 0.785. Offsets add in the same way, while scales multiply.
        polyra::vcSetPolygonPatternAngle((PatternAngle + p->Angle) * M_PI / 180);
        polyra::vcSetPolygonPatternScale(PatternScale * p->Scale);
        polyra::vcSetPolygonPattern(p->Pattern.get());
        polyra::vcSetPolygonPatternCaching(true);
        // Made at the first hatched draw: most items are never hatched.
        if (!FPatternCache)
            FPatternCache = std::make_unique<polyra::vcTPolygonPatternCache>();
        polyra::vcSetPolygonPatternCache(FPatternCache.get());
    }
}

// Undoes SetPatterns with fixed defaults, not with the values that were set before it, so nested
// use would lose the outer state. Line type 1 serves as the continuous line.
void TDrawingItem::RestorePatterns()
{
    const TLineType* continuous = LineTypeByNumber(1);
    if (continuous && continuous->Pattern)
        polyra::vcSetLinePattern(*continuous->Pattern);
    else
        polyra::vcSetLinePatternIndex(0xFFFFFFFFu);
    polyra::vcSetLinePatternOffset(0);
    polyra::vcSetLinePatternScale(1);
    polyra::vcSetLinePatternInvert(false);
    polyra::vcSetPolygonPatternOffset(0, 0);
    polyra::vcSetPolygonPatternAngle(0);
    polyra::vcSetPolygonPatternScale(1);
    polyra::vcSetPolygonPattern(nullptr);
    polyra::vcSetPolygonPatternCaching(false);
    // The cache belongs to the item that set it, so its pointer is taken out of the engine state
    // here.
    polyra::vcSetPolygonPatternCache(nullptr);
}

void TDrawingItem::PrintPenAndBrush(TGenericOutput& Prn)
{
    Prn.SetLayer(GetLayerName());
    TPolygonPattern* p = GetRealPattern();
    // With no fill the pen carries the item's colour; with a fill the brush takes that colour and
    // the pen draws in BorderColor.
    Prn.PrnSetPen(p->Tag == ppNone ? GetRealColor() : BorderColor, GetRealLWidth(), GetRealLType(), LTypeFactor,
                  LTypeInvert);
    Prn.PrnSetBrush(GetRealColor(), p, PatternX, PatternY, PatternAngle, PatternScale);
}

// True means that a matrix was pushed and the caller must pop it; on false there is nothing to
// pop. Undefined in both Angle and ScaleX makes the offset a displacement; otherwise the offset is
// the centre of the turn or scaling. So offset (5, 0) moves by 5 with both Undefined, but with
// Angle 90 it is the point turned about.
bool TDrawingItem::PushPreviewTransform(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY)
{
    // The plain draw: the matrix would come back unchanged, and each change
    // rebuilds the engine's transform tables.
    if (OffsetX == 0 && OffsetY == 0 && Angle == 0 && ScaleX == 1 && ScaleY == 1)
        return false;
    polyra::vcPushMatrix();
    if (Angle == Undefined && ScaleX == Undefined) {
        polyra::vcTranslate(OffsetX, OffsetY);
        return true;
    }
    if (Angle != Undefined)
        polyra::vcRotateAbout(Angle * std::numbers::pi / 180, OffsetX, OffsetY);
    if (ScaleX != Undefined)
        polyra::vcScaleAbout(ScaleX, ScaleY, OffsetX, OffsetY);
    return true;
}

// Picks a defining point near the click and makes it the current one. True only when that point
// was current already: with Item 2, a click near point 4 stores 4 and returns false, and a further
// click there returns true if Item is still 4.
bool TDrawingItem::SelectDefiningPoint(double xi, double yi, int32_t Count, int32_t SubItems,
                                       const std::function<TRealPoint(int32_t)>& Point)
{
    SelectItem();
    IDrawingView* view = View();
    if (!view)
        return false;
    TDrawingCurrentData& cd = view->CurrentData();
    const double near = view->MouseClickNearX();
    int32_t best = 0, k = -1;
    for (int32_t i = 0; i < Count; ++i) {
        const TRealPoint p = Point(i);
        const double d = Chebyshev(xi, yi, p.xi, p.yi);
        if (d < near && (k < 0 || d <= best)) {
            best = RoundToInt(d);
            k = i;
        }
    }
    const bool hit = k >= 0 && k == cd.Item;
    // A click near no point falls back to point 0 and still returns false, because hit was settled
    // before this.
    if (k < 0)
        k = 0;
    if (k != cd.Item)
        view->RedrawWorld();
    cd.Item = k;
    cd.Count = SubItems;
    return hit;
}

bool TDrawingItem::LimitsInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect)
{
    // Limits are computed lazily, so they must be brought up to date before they are compared.
    if (GetLimitsInvalidated())
        ReCalcLimits();
    // Only Y is put in order; the X bounds are used as given, so aX1 must not exceed aX2.
    const double y0 = std::min(aY1, aY2), y1 = std::max(aY1, aY2);
    // A partial selection counts touching edges, a full one does not: an item over X 10 to 20 is
    // met by a box ending at 10, but is not inside a box from 10 to 20.
    if (PartialSelect)
        return GetminX() <= aX2 && GetmaxX() >= aX1 && GetminY() <= y1 && GetmaxY() >= y0;
    return GetminX() > aX1 && GetmaxX() < aX2 && GetminY() > y0 && GetmaxY() < y1;
}

// ---- pattern codes ------------------------------------------------------------

namespace {

TProjectPolygonPatterns* PatternsOf(const TCloneable& Item)
{
    TProject* project = Item.Project();
    return project ? ProjectPolygonPatterns(*project) : nullptr;
}

}  // namespace

// Codes 1 to 3 are taken by the fixed kinds in ItemPatternCode, so list index 0 is stored as 4 and
// index 2 as 6. The code is a position, so it reads back correctly only against a list in the same
// order.
int32_t GeometricPatternCode(const TPolygonPattern* Pattern, const TCloneable& Item)
{
    if (TProjectPolygonPatterns* patterns = PatternsOf(Item)) {
        const int32_t i = IndexOfPolygonPattern(Pattern->Namespace, Pattern->Name, patterns->UsedPolygonPatterns);
        if (i >= 0)
            return 4 + i;
    }
    LogLine("The hatch pattern " + Pattern->GetFullName() + " is not in the project's pattern list: stored as none");
    return 2;
}

// Code must be 4 or more, which ItemPatternFromCode ensures. A null entry in the list is treated
// like a code past its end.
TPolygonPattern* GeometricPatternFromCode(int32_t Code, const TCloneable& Item)
{
    if (TProjectPolygonPatterns* patterns = PatternsOf(Item)) {
        const auto& used = patterns->UsedPolygonPatterns;
        if (Code - 4 < static_cast<int64_t>(used.size()) && used[static_cast<size_t>(Code - 4)])
            return used[static_cast<size_t>(Code - 4)];
    }
    LogLine("A drawing's hatch pattern code " + std::to_string(Code) +
            " lies beyond the project's pattern list: read as none");
    return &NonePolygonPattern();
}

int32_t ItemPatternCode(const TPolygonPattern* Pattern, const TCloneable& Item)
{
    switch (Pattern->Tag) {
    case ppByLayer:
        return 1;
    case ppNone:
        return 2;
    case ppSolid:
        return 3;
    default:
        return GeometricPatternCode(Pattern, Item);
    }
}

// The inverse of ItemPatternCode. Zero and negative codes also read as by layer, which is what
// LoadFromStream's initial code of 0 relies on.
TPolygonPattern* ItemPatternFromCode(int32_t Code, const TCloneable& Item)
{
    if (Code <= 1)
        return &ByLayerPolygonPattern();
    if (Code == 2)
        return &NonePolygonPattern();
    if (Code == 3)
        return &SolidPolygonPattern();
    return GeometricPatternFromCode(Code, Item);
}

// The number is remapped first and checked afterwards, because the limit applies to the current
// line types and not to the stored numbering. Without a project or its line types the stored
// number is checked as it is.
int32_t StoredLineType(int32_t Stored, const TCloneable& Item, int32_t Beyond, int32_t Negative)
{
    if (Stored < 0)
        return Negative;
    int32_t v = Stored;
    if (TProject* project = Item.Project())
        if (auto* types = dynamic_cast<TDrawingLineTypes*>(project->DrawingLineTypes.get()))
            v = types->Remap().Map(Stored);
    return v > LineTypeCount() ? Beyond : v;
}

// ---- stream -------------------------------------------------------------------

namespace {

// The header record's fields end to end, little-endian as the field writer
// puts them: LType int32, LTypeInvert uint8, reserved int32, LWidth int32,
// LTypeFactor float64, Color int32, PatternX, PatternY, PatternAngle,
// PatternScale float64, Border uint8, BorderColor int32, reserved uint8,
// ZIndex int32, pattern code int32. One write and one read a header: a
// drawing holds hundreds of thousands of items.
constexpr int32_t HeaderBytes = 4 + 1 + 4 + 4 + 8 + 4 + 4 * 8 + 1 + 4 + 1 + 4 + 4;
static_assert(std::endian::native == std::endian::little, "the header's fields are copied as they lie in memory");

// A cursor over one fixed buffer. Put has no bounds test, so the fields written must add up to no
// more than HeaderBytes; Get is held to the size set by SetSize.
class THeaderBytes {
public:
    template <class T>
    void Put(T v)
    {
        std::memcpy(FBytes + FPos, &v, sizeof v);
        FPos += static_cast<int32_t>(sizeof v);
    }
    // The next field, when the record holds it whole; false leaves V as it is.
    template <class T>
    bool Get(T& v)
    {
        if (FPos + static_cast<int32_t>(sizeof v) > FSize)
            return false;
        std::memcpy(&v, FBytes + FPos, sizeof v);
        FPos += static_cast<int32_t>(sizeof v);
        return true;
    }
    bool GetBool(bool& v)
    {
        uint8_t b = 0;
        if (!Get(b))
            return false;
        v = b != 0;
        return true;
    }
    char* Data() { return FBytes; }
    void SetSize(int32_t Size) { FSize = Size; }

private:
    char FBytes[HeaderBytes];
    int32_t FPos = 0, FSize = HeaderBytes;
};

}  // namespace

void TDrawingItem::SaveToStream(TStream& St) const
{
    // The order and widths of these calls are the format: LoadFromStream must read the same
    // sequence, and HeaderBytes must change with it.
    THeaderBytes h;
    h.Put(LType);
    h.Put(uint8_t(LTypeInvert ? 1 : 0));
    h.Put(int32_t(0));
    h.Put(LWidth);
    h.Put(LTypeFactor);
    h.Put(Color);
    h.Put(PatternX);
    h.Put(PatternY);
    h.Put(PatternAngle);
    h.Put(PatternScale);
    h.Put(uint8_t(Border ? 1 : 0));
    h.Put(BorderColor);
    h.Put(uint8_t(0));
    h.Put(ZIndex);
    h.Put(ItemPatternCode(Pattern, *this));
    StreamBeginRecord(St);
    St.WriteBuffer(h.Data(), HeaderBytes);
    StreamEndRecord(St);
}

void TDrawingItem::LoadFromStream(TStream& St)
{
    TBoundedGrxItem::LoadFromStream(St);
    const int32_t length = StreamReadRecord(St);
    int32_t code = 0;
    if (length >= 0) {
        // Fields a shorter record lacks keep their values.
        THeaderBytes h;
        // Reads at most HeaderBytes of a longer record, and a failed read counts as zero bytes.
        h.SetSize(length > 0 ? std::max(St.Read(h.Data(), std::min(length, HeaderBytes)), 0) : 0);
        int32_t lt = LType, reserved = 0;
        bool skip = false;
        h.Get(lt);
        // A negative stored type becomes line type 1, and one beyond the known types becomes by
        // layer.
        LType = StoredLineType(lt, *this, ByLayerLType, 1);
        h.GetBool(LTypeInvert);
        h.Get(reserved);
        h.Get(LWidth);
        h.Get(LTypeFactor);
        h.Get(Color);
        h.Get(PatternX);
        h.Get(PatternY);
        h.Get(PatternAngle);
        h.Get(PatternScale);
        h.GetBool(Border);
        h.Get(BorderColor);
        h.GetBool(skip);
        h.Get(ZIndex);
        h.Get(code);
        StreamEndRecord(St);
    }
    // Runs even when no record was found; code is then still 0 and the pattern becomes by layer,
    // whatever the item held before.
    Pattern = ItemPatternFromCode(code, *this);
    InvalidatePatternCache();
}

void TDrawingItem::AssignTo(TCloneable& clone) const
{
    TBoundedGrxItem::AssignTo(clone);
    auto* c = dynamic_cast<TDrawingItem*>(&clone);
    if (!c)
        return;
    c->AssignAttributes(*this);
    c->ItemType = ItemType;
}

// The pattern pointer is shared with the source, but the cache is not: this item keeps its own and
// marks it stale.
void TDrawingItem::AssignAttributes(const TDrawingItem& From)
{
    Color = From.Color;
    LWidth = From.LWidth;
    LType = From.LType;
    LTypeFactor = From.LTypeFactor;
    LTypeInvert = From.LTypeInvert;
    Pattern = From.Pattern;
    PatternX = From.PatternX;
    PatternY = From.PatternY;
    PatternAngle = From.PatternAngle;
    PatternScale = From.PatternScale;
    Border = From.Border;
    BorderColor = From.BorderColor;
    InvalidatePatternCache();
}

// ---- TDrawingCarbonItem ---------------------------------------------------------

TDrawingCarbonItem::TDrawingCarbonItem(TCloneable* aOwner) : TDrawingItem(aOwner, DrawingCarbonKind)
{
    // The item whose values SetDefaults copies to others. Its colour, width and line type start by
    // layer, while its pattern stays the none pattern set by the base constructor.
    Attributes = diaColor | diaLine | diaFill;
    Color = ByLayerColor;
    LWidth = ByLayerLWidth;
    LType = ByLayerLType;
    BorderColor = -1;
}

}  // namespace vialtro

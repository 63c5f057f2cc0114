#pragma once
// TDrawingItem: the base of every item of a user drawing (lines, circles
// and arcs, and the kinds to come). It adds to the bounded item the
// attributes every drawing item shares: colour, line width, line type with
// scale and inversion, hatch pattern with origin, angle and scale, border
// and border colour, and the kind code. Colour, width, line type and hatch
// each have a by-layer value (colour -1, width 65535, line type 0, hatch of
// kind by layer) resolved through the item's layer.
//
// Item header (the record every kind writes first): LType int32,
// LTypeInvert uint8, reserved int32 0, LWidth int32, LTypeFactor float64,
// Color int32, PatternX, PatternY, PatternAngle, PatternScale float64,
// Border uint8, BorderColor int32, reserved uint8 0, ZIndex int32, pattern
// code int32. Item pattern codes: by layer 1, none 2, solid 3, geometric
// 4 + the pattern's position in the project's used-pattern list; read: a
// missing code or 0 or 1 by layer.
//
// TDrawingCarbonItem is the drawing's default-attributes item: new items
// take their colour, line type, width and hatch from it, and its layer is
// the drawing's current layer. It is never stored.
#include "graphics/extension_vertex.h"
#include "graphics/grx.h"
#include "graphics/grx_item.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace polyra {
class vcTPolygonPatternCache;
}

namespace vialtro {

class IDrawingPropertySink;
class IDrawingView;
class TDrawing;
class TDrawingLayer;
class TGenericOutput;
class TPolygonPattern;
class TRecordStream;

// Item kind codes.
inline constexpr int32_t DrawingLineKind = 0;
inline constexpr int32_t DrawingCircleKind = 1;
inline constexpr int32_t DrawingStringKind = 2;
inline constexpr int32_t DrawingSymbolKind = 3;
inline constexpr int32_t DrawingEllipseKind = 5;
inline constexpr int32_t DrawingCarbonKind = 7;
inline constexpr int32_t DrawingKlothKind = 8;
inline constexpr int32_t DrawingImageKind = 9;
inline constexpr int32_t DrawingPointKind = 10;

// By-layer values.
inline constexpr int32_t ByLayerColor = -1;
inline constexpr int32_t ByLayerLWidth = 65535;
inline constexpr int32_t ByLayerLType = 0;
inline constexpr int32_t WhiteColor = 0xFFFFFF;

// Attribute groups the inspector offers.
enum TDrawingItemAttribute : uint8_t { diaColor = 1, diaLine = 2, diaFill = 4 };

class TDrawingItem : public TBoundedGrxItem, public IExtensionOwner {
public:
    TDrawingItem(TCloneable* aOwner, int32_t aItemType);
    ~TDrawingItem() override;

    bool Undoable() const override { return true; }
    void DeleteItem() override;

    // ---- the item interface the views drive ----
    void Draw() override {}
    void DrawSelected() override {}
    void DrawSpecial(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY) override {}
    void Print() override {}
    // The snap distance, -98765 when nothing snaps; sX, sY and SnapRes are
    // written only when a snap is found.
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int32_t& SnapRes) override { return Undefined; }
    // True when the item already was the view's current item.
    bool SelectItem() override;
    bool SelectItemAt(double xi, double yi) override { return SelectItem(); }
    bool IsItemInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect) override { return false; }
    // The insertion protocol: base steps through the view.
    int32_t PreCreate(int32_t Mode) override;
    int32_t PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override {}
    int32_t PreDone() override;
    std::string PrePrompt() override { return {}; }
    // The extension guide from a snapped point to a vertex.
    void DrawExtension(double x, double y, int32_t point) override {}
    bool IsDrawingItem() const override { return true; }
    // Whether the inspector shows an attribute group (0 colour, 1 line, 2 fill).
    virtual bool ShowAttribute(int32_t Attribute) const { return true; }
    // The inspector's pages: the attributes, then the user attributes.
    virtual void RegisterProperties(IDrawingPropertySink& Sink);
    // The page of the user attributes the project keeps for the item.
    void AddItemAttributes(IDrawingPropertySink& Sink);

    // ---- attributes ----
    int32_t Color = WhiteColor;
    int32_t LWidth = 0;
    int32_t LType = 1;
    double LTypeFactor = 1;
    bool LTypeInvert = false;
    TPolygonPattern* Pattern;  // not owned: a system or project pattern
    double PatternX = 0, PatternY = 0, PatternAngle = 0, PatternScale = 1;
    bool Border = true;
    int32_t BorderColor = WhiteColor;
    uint8_t Attributes = 0;
    int32_t ItemType;
    int32_t ZIndex = 0;
    // None until the item is first drawn hatched.
    polyra::vcTPolygonPatternCache* GetPatternCache() const { return FPatternCache.get(); }
    // Marks the hatch cache invalid.
    void InvalidatePatternCache();

    // The default-attributes item's values, through the setters.
    void SetDefaults();
    void SetColor(int32_t Value);
    void SetLWidth(int32_t Value);
    void SetLType(int32_t Value);
    // Ignored unless above 0.
    void SetLTypeFactor(double Value);
    void SetLTypeInvert(bool Value);
    void SetPattern(TPolygonPattern* Value);
    void SetPatternX(double Value);
    void SetPatternY(double Value);
    void SetPatternAngle(double Value);
    void SetPatternScale(double Value);
    void SetBorder(bool Value);
    void SetBorderColor(int32_t Value);

    // Another item's colour, line, fill and border, whatever its kind.
    void AssignAttributes(const TDrawingItem& From);

    int32_t GetRealColor() const;
    int32_t GetRealLType() const;
    int32_t GetRealLWidth() const;
    TPolygonPattern* GetRealPattern() const;

    // The owner layer; nothing for an item of a symbol definition.
    TDrawingLayer* Layer() const;
    std::string GetLayerName() const;
    // Moves the item to the layer of that name of its drawing; an unknown
    // name changes nothing.
    void SetLayer(const std::string& aLayer);
    bool MoveToLayer(TDrawingLayer& aLayer);

    // The print scales of the item's view (1, 1 outside plan and profile views).
    void GetPrintScales(double& PrintScaleX, double& PrintScaleY) const;
    // The engine's line and hatch state for this item, and back to plain.
    void SetPatterns();
    void SetPatterns(double PrintScaleX);
    static void RestorePatterns();
    // The print scale X of a view (1 without one).
    static double PrintScaleXOf(const IDrawingView* View);
    // Pushes the matrix and sets the preview transform of a move (no angle
    // and no scale given: moved by the offset), rotation and scale about
    // the offset point (the angle in degrees). False when nothing moves
    // (no offset, angle 0, scale 1): nothing was pushed. The caller pops
    // what was pushed.
    [[nodiscard]] static bool PushPreviewTransform(double OffsetX, double OffsetY, double Angle, double ScaleX, double ScaleY);
    // The item's view, when it is a drawing view.
    IDrawingView* View() const;

    // The item header.
    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

protected:
    // The drawing item's attributes (not the kind's geometry); Attributes,
    // ZIndex and the cache are not copied.
    void AssignTo(TCloneable& clone) const override;
    void Notify() const { NotifyProject(); }
    // The output driver state common to the kinds' Print.
    void PrintPenAndBrush(TGenericOutput& Prn);
    // Box selection by the limits (recomputed when invalid): partial, the
    // limits and the box overlap, touching included; full, the limits lie
    // strictly inside. The Y bounds may come in either order.
    bool LimitsInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect);
    // Box selection by defining points: partial, any of the Count points in
    // the box (edges included); full, points From to Count - 1 all in it.
    template <class Point>
    static bool PointsInBox(double aX1, double aY1, double aX2, double aY2, bool PartialSelect, int32_t Count,
                            int32_t From, Point&& point)
    {
        const double y0 = aY1 < aY2 ? aY1 : aY2, y1 = aY1 < aY2 ? aY2 : aY1;
        auto in = [&](int32_t i) {
            const TRealPoint p = point(i);
            return aX1 <= p.xi && p.xi <= aX2 && y0 <= p.yi && p.yi <= y1;
        };
        for (int32_t i = PartialSelect ? 0 : From; i < Count; ++i)
            if (in(i) == PartialSelect)
                return PartialSelect;
        return !PartialSelect;
    }
    // Selects the item and makes the defining point nearest to (xi, yi)
    // within the click tolerance (Chebyshev distance, rounded; a later one
    // wins ties) the view's current sub-item, 0 when none; SubItems becomes
    // the sub-item count. True when that point already was current.
    bool SelectDefiningPoint(double xi, double yi, int32_t Count, int32_t SubItems,
                             const std::function<TRealPoint(int32_t)>& Point);

private:
    std::unique_ptr<polyra::vcTPolygonPatternCache> FPatternCache;
    // The owner as a layer, found again whenever the owner changes.
    mutable const TCloneable* FLayerOwner = nullptr;
    mutable TDrawingLayer* FLayer = nullptr;
};

class TDrawingCarbonItem : public TDrawingItem {
public:
    explicit TDrawingCarbonItem(TCloneable* aOwner);
    bool Undoable() const override { return false; }
    std::string ObjectIdentifier() const override { return "Drawing default attributes"; }
};

// The item pattern code of a pattern, with the project's used-pattern list.
int32_t ItemPatternCode(const TPolygonPattern* Pattern, const TCloneable& Item);
// The pattern of an item pattern code; an entry beyond the list reads as
// none (and is logged).
TPolygonPattern* ItemPatternFromCode(int32_t Code, const TCloneable& Item);
// A geometric pattern's code (4 + position; 2, logged, when the list lacks
// it) and back (none, logged, for a code beyond the list).
int32_t GeometricPatternCode(const TPolygonPattern* Pattern, const TCloneable& Item);
TPolygonPattern* GeometricPatternFromCode(int32_t Code, const TCloneable& Item);
// A stored line-type number through the project's line-type remap: Beyond
// for a number past the list, Negative for a negative one.
int32_t StoredLineType(int32_t Stored, const TCloneable& Item, int32_t Beyond, int32_t Negative);

}  // namespace vialtro

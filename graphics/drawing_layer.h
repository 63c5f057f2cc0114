#pragma once
// TDrawingLayer: one layer of a user drawing. It owns its items in display
// order and carries the attributes its items take when they are by layer:
// colour, line width, line type and hatch pattern (line-type scale and
// inversion, hatch origin, angle, scale and the printable flag live in
// memory only). Names are unique within the drawing.
//
// Layer record: Name (ANSI text), LType, Color, LWidth, item count, a
// reserved 0 and the pattern code (int32 each). Then one record per item:
// the int32 kind code and the item's own stream. Layer pattern codes: solid
// 3, geometric 4 + position in the project's used-pattern list, by layer
// and none 2; read: 0 to 2 none, 3 solid.
#include "document/undo_client.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class IDrawingPropertySink;
class TDrawing;
class TDrawingCircle;
class TDrawingItem;
class TDrawingLine;
class TDrawingPoint;
class TDrawingString;
class TDrawingSymbol;
class TProjectView;
class TPolygonPattern;
class TStream;

class TDrawingLayer : public TUndoClient {
public:
    explicit TDrawingLayer(TCloneable* aOwner);
    ~TDrawingLayer() override;

    bool Undoable() const override { return true; }
    // Takes back an item (into this layer's list, at the end); the layer
    // itself goes out and back through its drawing.
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override;
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override;

    // The drawing the layer belongs to (nothing for a symbol definition's
    // own list).
    TDrawing* Drawing() const;

    // ---- attributes ----
    std::string Name;
    int32_t Color = 0xFFFFFF;
    int32_t LWidth = 10;
    int32_t LType = 1;
    double LTypeFactor = 1;
    bool LTypeInvert = false;
    TPolygonPattern* Pattern;  // not owned
    double PatternX = 0, PatternY = 0, PatternAngle = 0, PatternScale = 0;
    bool Printable = true;
    std::vector<std::unique_ptr<TDrawingItem>> List;

    // While the history holds the layer out of its drawing: the place it
    // had and the settings each view kept of it.
    struct TKeptViewSettings {
        const void* View;  // compared with the views present, never followed
        bool Visible, Selectable;
    };
    size_t TakenOutAt = 0;
    std::vector<TKeptViewSettings> TakenOutViewSettings;

    // Unique among the drawing's layers: the value, or the value followed by
    // 1, 2, ... (no blank) when taken.
    void SetName(const std::string& Value);
    void SetColor(int32_t Value);
    void SetLWidth(int32_t Value);
    void SetLType(int32_t Value);
    void SetLTypeFactor(double Value);
    void SetLTypeInvert(bool Value);
    void SetPattern(TPolygonPattern* Value);
    void SetPatternX(double Value);
    void SetPatternY(double Value);
    void SetPatternAngle(double Value);
    void SetPatternScale(double Value);
    void SetPrintable(bool Value) { Printable = Value; }
    // The layer's view settings in a view (any view that keeps none answers
    // true and changes nothing).
    void SetVisible(bool AVisible, TProjectView* Grx);
    void SetSelectable(bool ASelectable, TProjectView* Grx);
    bool GetVisible(TProjectView* Grx) const;
    bool GetSelectable(TProjectView* Grx) const;

    void RegisterProperties(IDrawingPropertySink& Sink);

    // ---- items ----
    int32_t Count() const { return static_cast<int32_t>(List.size()); }
    TDrawingItem* Item(int32_t i) const;
    // A new item with the drawing's default attributes, appended; no undo act.
    TDrawingLine* NewLine();
    TDrawingCircle* NewArc();
    TDrawingPoint* NewPoint();
    TDrawingString* NewString();
    // A new instance of definition SymbolIdx of the drawing, appended
    // without default attributes; nothing beyond the list.
    TDrawingSymbol* InsertSymbol(int32_t SymbolIdx);
    // Removes and frees the item.
    void RemoveItem(TDrawingItem* item);
    // Removes the item without freeing it; nothing when the layer lacks it.
    std::unique_ptr<TDrawingItem> TakeItem(TDrawingItem* item);
    // Records every item, last to first, as deleted in the undo history (the
    // caller opens and closes the block).
    void DeleteAll();
    // Items of a kind; for circles (1) those whose Closed equals !Param.
    int32_t CountItems(int32_t Kind, bool Param) const;
    // Line-type scales above 1e100 back to 1; lines without vertices removed.
    void FixIntegrity();

    // False when the stream holds no layer record here.
    virtual bool LoadFromStream(TStream& St);
    virtual void SaveToStream(TStream& St) const;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    // Name (unchecked), LType, Color, LWidth, Pattern, Printable and the
    // settings each view keeps of the layer (a copy holds them as
    // TakenOutViewSettings; a layer in its drawing gives them to the views).
    void AssignTo(TCloneable& clone) const override;

private:
    // The settings the views keep of this layer; those held while no view
    // knows it.
    std::vector<TKeptViewSettings> ViewSettings() const;
    void SetViewSettings(const std::vector<TKeptViewSettings>& Kept);
    void Notify() const;
    template <class T>
    T* NewItem();
};

// A new item of a kind code owned by the layer, nothing for an unknown kind.
std::unique_ptr<TDrawingItem> NewDrawingItemOfKind(int32_t Kind, TDrawingLayer& Layer);

}  // namespace vialtro

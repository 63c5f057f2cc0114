#pragma once
// What drawing layers, items and vertices offer the object inspector: their
// pages, groups and properties in registration order, each with its kind
// and its read and write access. The drawing lies below the inspector's
// property model, so it registers into this small interface; the
// inspector's side turns each entry into the property of its kind (the
// colour, width, line-type, pattern and layer lists among them).
#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace vialtro {

enum class TDrawingPropertyKind : uint8_t {
    String,
    Integer,
    Real,
    Boolean,
    Color,           // a colour, no by-layer entry
    ByLayerColor,    // a colour with a by-layer entry
    LineWidth,       // a line width with a by-layer entry, shown in millimetres
    LayerLineWidth,  // a line width without the by-layer entry
    LineType,        // the line-type list with the by-layer entry
    LayerLineType,
    Pattern,         // the pattern list with by layer
    LayerPattern,
    DrawingLayer,    // the list of the drawing's layers
    PointList,       // the grid of a line's vertices
    Dialog,          // a text shown read-only; Set (any value) runs the item's dialog
    FontName,        // the list of the fonts
    TextAlignment,   // the nine alignments of TextAlignmentNames, by code
    ImageFile,       // a picture file's name; Set with a chosen file loads it
    ParabolaType,    // the five parabola types of ParabolaTypeName, by type
};

using TDrawingPropertyValue = std::variant<std::string, int32_t, double, bool>;

struct TDrawingProperty {
    std::string Caption;
    TDrawingPropertyKind Kind = TDrawingPropertyKind::String;
    std::function<TDrawingPropertyValue()> Get;
    // Empty for a read-only property.
    std::function<void(const TDrawingPropertyValue&)> Set;
    // The indexed column of a grid: row i's value.
    std::function<TDrawingPropertyValue(int32_t)> GetAt;
    std::function<void(int32_t, const TDrawingPropertyValue&)> SetAt;
};

class IDrawingPropertySink {
public:
    virtual ~IDrawingPropertySink() = default;
    virtual void OpenPage(const std::string& Caption) = 0;
    virtual void ClosePage() = 0;
    // OmitInFullName: the group's caption is left out of its properties' full names.
    virtual void Open(const std::string& Caption, bool OmitInFullName) = 0;
    // PrevNext: the group gets the previous and next buttons.
    virtual void Close(bool PrevNext = false) = 0;
    virtual void Add(TDrawingProperty Property) = 0;
};

}  // namespace vialtro

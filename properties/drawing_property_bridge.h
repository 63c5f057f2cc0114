#pragma once
// TDrawingPropertyBridge: the drawing's registrations (layers, items and
// vertices fill an IDrawingPropertySink, the drawing lying below the
// property model) turned into properties of the inspector. Texts, integers,
// reals and truth values become properties of those kinds; colours, widths,
// line types, alignments, layers, fonts, patterns, pictures and dialog rows
// become their typed editors (a clothoid's parameters the clothoid
// editor, a parabola type the list of the type names, a line's points the
// point-list row).
//
// The bridge keeps the registered accessors; it must outlive the merge that
// holds the properties (the reader keeps one per read).
#include "graphics/drawing_properties.h"

#include <deque>

namespace vialtro {

class TObjectInspector;

class TDrawingPropertyBridge : public IDrawingPropertySink {
public:
    explicit TDrawingPropertyBridge(TObjectInspector& inspector) : FInspector(inspector) {}

    void OpenPage(const std::string& Caption) override;
    void ClosePage() override;
    void Open(const std::string& Caption, bool OmitInFullName) override;
    void Close(bool PrevNext = false) override;
    void Add(TDrawingProperty Property) override;

    // Forgets the accessors (the properties that used them are gone).
    void Clear() { FProperties.clear(); }

private:
    template <class T, class P>
    void AddTypedRow(const std::string& caption, TDrawingProperty& p);

    TObjectInspector& FInspector;
    std::deque<TDrawingProperty> FProperties;
};

}  // namespace vialtro

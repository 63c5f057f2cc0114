#pragma once
// The hatch pattern editors: a drawn list of every pattern the project
// knows (the system list, then the project's own) and an entry that opens
// the hatch pattern dialog. The value is the pattern's full name
// (namespace "." name), through which the owner finds its pattern.
//
// TPatternProperty lists from the by-layer pattern, TLayerPatternProperty
// from the empty one (no by-layer choice), TGeometricPatternProperty from
// the first library pattern (geometric patterns only).
#include "properties/value_kinds.h"

#include <string>

namespace vialtro {

class TPolygonPattern;
class TProject;

// "Άλλη διαγράμμιση...", translated.
std::string OtherPatternText();
// Capitals of a text: the Latin and the Greek letters, Greek accents dropped.
std::string UpperText(std::string_view text);

class TPatternProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TPatternProperty"; }
    TEditorAttributes GetAttributes() const override
    {
        return paEditList | paReadOnly | paCustomDrawValue | paResizable;
    }
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;
    int ListHeight() override { return 32; }
    int GetVisualHeight() override { return 27; }
    int GetVisualMinHeight() override { return 25; }
    int GetVisualMaxHeight() override { return 64; }
    // The width that shows the value as the cell draws it: the sample in
    // the cell's left half, the pattern's name and its namespace (shown only
    // when there is one) whole in the right half; never below the 128
    // pixels of an unmeasured value.
    int GetCustomDrawWidth(IPropCanvas& canvas, const TPropRect& rect) override;
    int CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value) override;

    // Splits at the first point; without one the namespace is empty.
    static void GetNamespaceAndName(const std::string& fullName, std::string& ns, std::string& name);
    // The owner's project, else the one registered with the property.
    TProject* PatternProject() const;
    // The pattern of a full name: the system list first, then the project's
    // own; nothing when neither knows it.
    TPolygonPattern* FindPattern(const std::string& fullName) const;

protected:
    // The first system pattern the list offers.
    virtual int SystemStart() const { return 0; }

private:
    // The name and the namespace the value is shown with: the pattern's
    // own where it is known, else the value's parts.
    void ShownNames(const std::string& value, const TPolygonPattern* pattern, std::string& ns,
                    std::string& name) const;
};

class TLayerPatternProperty : public TPatternProperty {
public:
    std::string GetClassIdentifier() const override { return "TLayerPatternProperty"; }

protected:
    int SystemStart() const override { return 1; }
};

class TGeometricPatternProperty : public TPatternProperty {
public:
    std::string GetClassIdentifier() const override { return "TGeometricPatternProperty"; }

protected:
    int SystemStart() const override { return 3; }
};

// How a geometric pattern is laid: scale, angle in degrees, offsets.
struct TPatternLook {
    double Scale = 1, Angle = 0, OffsetX = 0, OffsetY = 0;
};
TPatternLook LookOf(const TPolygonPattern& pattern);
// Sets the engine's polygon pattern to the pattern laid so (nothing for a
// pattern without a definition, which fills solid).
void SetEnginePattern(const TPolygonPattern& pattern, const TPatternLook& look);
// A list entry's sample in a w x h surface: the box 8 .. w - 4, 4 .. h - 4,
// geometric patterns at half their scale.
void DrawPatternSample(const TPolygonPattern* pattern, int32_t w, int32_t h);

}  // namespace vialtro

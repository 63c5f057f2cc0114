#pragma once
// The typed editors of drawing attributes: colours, line types and line
// widths (each with and without the by-layer choice), drawing layers,
// terrain layers, font names, text alignments and booleans drawn as
// glyphs. Each derives from a value kind and changes its list, its texts,
// its writing and its drawing; drawn values need an IPropPaintCanvas and
// write only their text on a plain canvas.
//
// Stored values: a colour is 00RRGGBB, -1 by layer; a line type 0 by layer
// or k for the k-th drawing line type; a line width hundredths of a
// millimetre, 65535 by layer; an alignment 0..8.
#include "properties/value_kinds.h"

#include <string>
#include <vector>

namespace vialtro {

class TObjectInspector;
class TPropertyEditor;

// "Άλλο χρώμα...", translated: the entry that opens the colour dialog.
std::string OtherColorText();
// n times the property's DPI scale (the screen's when it has no editor
// yet), rounded with halves to even.
int ScaledPixels(const TGeneralProperty& property, double n);
// The sample of a line-type, width or pattern entry: half the row, within 32..256.
int SampleWidth(const TPropRect& rect);
// The width of a value's text in the face the values are written in (the
// canvas's own at 8 points, regular).
int ValueTextWidth(IPropCanvas& canvas, const std::string& text);

class TColorProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TColorProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly | paCustomDrawValue; }
    std::string GetValue(int idx) override;
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;
    int GetCustomDrawWidth(IPropCanvas& canvas, const TPropRect& rect) override;
    int CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value) override;
};

class TLayerColorProperty : public TColorProperty {
public:
    std::string GetClassIdentifier() const override { return "TLayerColorProperty"; }
    std::string GetListValue(int i) override;
};

class TDrawingLayerProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TDrawingLayerProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly; }
    std::string GetListValue(int i) override;
    std::string GetStringValue(int idx) override;
};

// What the terrain-layer editor needs of a terrain point; the terrain
// model implements it on its points.
class ITerrainLayerOwner {
public:
    virtual ~ITerrainLayerOwner() = default;
    // The names of the layers of the point's terrain, in index order.
    virtual std::vector<std::string> TerrainLayerNames() const = 0;
    virtual std::string TerrainLayerName() const = 0;
};

class TTerrainLayerProperty : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TTerrainLayerProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly; }
    std::string GetListValue(int i) override;
    std::string GetStringValue(int idx) override;

private:
    // The point itself, or the first object of the proxy of several.
    const ITerrainLayerOwner* Point() const;
};

class TLineTypeProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TLineTypeProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly | paCustomDrawValue; }
    std::string GetValue(int idx) override;
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;
    int ListHeight() override { return 24; }
    // The sample takes half the cell: twice the text's width and inset.
    int CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value) override;
};

class TLayerLineTypeProperty : public TLineTypeProperty {
public:
    std::string GetClassIdentifier() const override { return "TLayerLineTypeProperty"; }
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
};

class TLineWidthProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TLineWidthProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly | paCustomDrawValue; }
    std::string GetValue(int idx) override;
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;
    // The sample takes half the cell: twice the text's width and inset.
    int CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value) override;
};

class TLayerLineWidthProperty : public TLineWidthProperty {
public:
    std::string GetClassIdentifier() const override { return "TLayerLineWidthProperty"; }
    std::string GetListValue(int i) override;
    // Width i of the table as hundredths of a millimetre; empty beyond it.
    static std::string WidthText(int i);
};

class TFontNameProperty2 : public TStringProperty {
public:
    std::string GetClassIdentifier() const override { return "TFontNameProperty2"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly | paCustomDrawValue; }
    std::string GetListValue(int i) override;
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;
    int ListHeight() override { return 24; }
};

class TTextAlignProperty : public TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TTextAlignProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditList | paReadOnly; }
    std::string GetValue(int idx) override;
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
};

class TGlyphBooleanProperty : public TBooleanProperty {
public:
    std::string GetClassIdentifier() const override { return "TGlyphBooleanProperty"; }
    TEditorAttributes GetAttributes() const override { return paEditDoubleClick | paCustomDrawValue; }
    void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                       bool drawingList) override;

    std::string BitmapResTrue, BitmapResFalse;
};

// The look-ups of the quick tool bars: the first registered editor whose
// first property is of that class or derives from it; nothing when none.
TPropertyEditor* ColorPropertyEditor(const TObjectInspector& inspector);
TPropertyEditor* LineTypePropertyEditor(const TObjectInspector& inspector);
TPropertyEditor* LineWidthPropertyEditor(const TObjectInspector& inspector);
TPropertyEditor* LayerPropertyEditor(const TObjectInspector& inspector);

}  // namespace vialtro

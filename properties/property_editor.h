#pragma once
// TPropertyEditor: one property of several selected objects. It holds the
// same property of every object (the first speaks for all when reading),
// says whether all objects hold one value, shows it or the mixed-values
// text, and writes a value to every object as one undo block.
#include "properties/block_set.h"
#include "properties/general_property.h"

#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class IPropCanvas;
class TUndo;
struct TPropRect;

class TPropertyEditor {
public:
    TPropertyEditor();
    ~TPropertyEditor();
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    // Takes the property over: the caption becomes its name, its block and
    // class are counted in the block set.
    void AddProperty(std::unique_ptr<TGeneralProperty> property);

    // Whether every object holds one value. Read once and kept until the
    // next write through this editor or Invalidate, so that painting does
    // not visit every proxied object again.
    bool AllEqual();
    void Invalidate() { FAllEqualKnown = false; }
    bool IsBoolean() const;
    TEditorAttributes GetAttributes() const;
    std::string GetValue() { return GetValue(-1); }
    std::string GetValue(int idx);
    // As GetValue, but a real that the 3 decimals do not show exactly in
    // up to 15 significant digits.
    std::string GetExactValue();
    int GetListIndex();
    int GetListIndex(int idx);
    std::string GetListValue(int i);
    void GetValues(const TGetStrProc& proc);
    void ListDrawValue(int idx, IPropCanvas& canvas, const TPropRect& rect, bool selected, bool drawingList);
    int ListHeight();
    bool Edit();
    bool Edit(int idx);
    TGeneralProperty* GetProperty() const;

    void PropDrawName(IPropCanvas& canvas, const TPropRect& rect);
    void PropDrawValue(IPropCanvas& canvas, const TPropRect& rect);
    void PropDrawValue(int idx, IPropCanvas& canvas, const TPropRect& rect);

    // Writes s to the object of every property, in order, as one undo block
    // captioned "Μεταβολή τιμής: <name>" (no block without undo). A text a
    // property refuses, or a conversion error, stops the writing and undoes
    // what the block recorded: the result is false and nothing changed.
    bool SetValue(const std::string& s, TUndo* undo);
    // The same for row idx; properties without setter are skipped.
    bool SetValue(int idx, const std::string& s, TUndo* undo);

    int32_t GUID = 0;
    std::string Name2;
    std::vector<std::unique_ptr<TGeneralProperty>> Properties;
    TBlockSet BlockSet;
    double DPIScale;

private:
    // The grey of a name that cannot be edited at all, else black.
    uint32_t NameColor() const;
    bool Write(int idx, const std::string& s, TUndo* undo, bool indexed);

    bool FAllEqualKnown = false;
    bool FAllEqual = false;
};

}  // namespace vialtro

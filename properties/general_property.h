#pragma once
// TGeneralProperty: a registered property that reads one value of one model
// object (through a read pointer or a getter), shows it as text, offers a
// list of choices, draws itself and writes a value back from text (through
// a setter). The value kinds derive from it; so do the typed editors.
//
// The index argument: -1 is the property's own value (for a mass property,
// that of the selected item); 0 or more a row of an indexed property.
#include "properties/object_property.h"
#include "properties/property_procs.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class IPropCanvas;
class TGeneralProperty;
class TPropertyEditor;
struct TPropRect;

enum TEditorAttribute : uint16_t {
    paEditNormal = 1 << 0,
    paEditList = 1 << 1,
    paEditDialog = 1 << 2,
    paEditDoubleClick = 1 << 3,
    paReadOnly = 1 << 4,
    paCustomDrawValue = 1 << 5,
    paAutoUpdate = 1 << 6,
    paResizable = 1 << 7,
    paFullWidth = 1 << 8,
    paDoNotEraseBackground = 1 << 9,
};
using TEditorAttributes = uint16_t;

enum TRealPropertyUnits : uint8_t {
    unCentimeter, unMeter, unKilometer, unSquareMeter, unHectare, unSquareKilometer,
    unCubicMeter, unDegrees, unGradients, unRadians
};

// A property class: how registration makes a property of a kind, and
// whether a property is of that kind or derives from it.
struct TPropertyClassInfo {
    const char* Name;
    std::unique_ptr<TGeneralProperty> (*Create)();
    bool (*IsInstance)(const TObjectProperty*);
};
using TPropertyClass = const TPropertyClassInfo*;

template <class P>
TPropertyClass PropertyClassOf()
{
    static const TPropertyClassInfo info{
        typeid(P).name(),
        []() -> std::unique_ptr<TGeneralProperty> { return std::make_unique<P>(); },
        [](const TObjectProperty* p) { return dynamic_cast<const P*>(p) != nullptr; }};
    return &info;
}

// The screen's pixels per inch divided by 96, set by the window layer at
// start; editors take it when they are made.
extern double PropertyDPIScale;

// "<διάφορα>", translated: what an editor shows when the values differ.
const std::string& MixedValuesText();

using TGetStrProc = std::function<void(const std::string&)>;

class TGeneralProperty : public TObjectProperty {
public:
    // Value lists are read by index up to this one.
    static constexpr int MaxListIndex = 1024;

    std::string GetClassIdentifier() const override { return "TGeneralProperty"; }

    virtual TEditorAttributes GetAttributes() const { return paEditNormal; }
    virtual int GetEditLimit() const { return 63; }
    virtual std::string GetValue(int idx) = 0;
    virtual std::string GetValueForDisplay(int idx) { return GetValue(idx); }
    // Whether every object of every property in the list holds the value
    // of the first one.
    virtual bool AllEqual(const std::vector<std::unique_ptr<TGeneralProperty>>& properties) = 0;
    virtual bool SetValue(int idx, const std::string& s) = 0;
    virtual std::string GetListValue(int i) { return {}; }
    virtual int GetListIndex(const std::string& s);
    virtual int GetListIndexOf(int idx) { return GetListIndex(GetValue(idx)); }
    virtual void PropDrawValue(int idx, IPropCanvas& canvas, const TPropRect& rect, bool selected, bool drawingList);
    virtual bool CanDraw(const std::string& value) { return true; }
    virtual void ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                               bool drawingList);
    // Opens the property's dialog; the value kinds have none.
    virtual bool Edit();
    virtual bool Edit(int idx);
    virtual int ListHeight();
    virtual int GetVisualHeight() { return -1; }
    virtual int GetVisualMinHeight() { return -1; }
    virtual int GetVisualMaxHeight() { return -1; }
    virtual int GetCustomDrawWidth(IPropCanvas& canvas, const TPropRect& rect) { return -1; }
    // The width a custom-drawn value of that text needs to show whole (its
    // sample and its text); -1 when the property cannot tell.
    virtual int CustomDrawWidthOf(IPropCanvas& canvas, const std::string& value) { return -1; }

    // Names match: Name equals the other's Name or Alias, or Alias equals
    // the other's Name.
    bool Matches(const TObjectProperty& other) const;
    // Passes every list entry up to the first empty one.
    void GetValues(const TGetStrProc& proc);
    void ListDrawValueAt(int i, IPropCanvas& canvas, const TPropRect& rect, bool selected, bool drawingList);

    void* ReadP = nullptr;
    TGetProcType ReadF;
    TSetProcType WriteP;
    TPropertyEditor* PropertyEditor = nullptr;
    bool ReadOnly = false;
    // A value whose setting may change which rows the object shows (or
    // what they hold): the inspector reads the object's rows again after
    // it, as after a choice from a list.
    bool RereadAfterSet = false;

protected:
    template <class T>
    T ReadValue(int idx) const
    {
        if (idx < 0 && ReadP)
            return *static_cast<const T*>(ReadP);
        return CallGetter<T>(ReadF, idx);
    }
    template <class T>
    void WriteValue(int idx, const T& v) const
    {
        CallSetter<T>(WriteP, idx, v);
    }
};

}  // namespace vialtro

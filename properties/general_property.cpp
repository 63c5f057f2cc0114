/*
 * Supplies the default list, drawing and dialog behaviour of a property on top of two virtual
 * reads, GetValue and GetListValue. Values and list entries are both drawn through ListDrawValue,
 * so overriding that one method changes both.
 */
#include "properties/general_property.h"

#include "core/translate.h"
#include "properties/prop_canvas.h"
#include "properties/property_editor.h"
#include "properties/property_error.h"

#include <cmath>

namespace vialtro {

double PropertyDPIScale = 1.0;

const std::string& MixedValuesText()
{
    // Translated once, at the first call; later calls return the same text.
    static const std::string text = "<" + TranslateText("διάφορα") + ">";
    return text;
}

void RaiseWrongProcKind()
{
    throw EPropertyError("Property getter or setter of another value type");
}

int TGeneralProperty::GetListIndex(const std::string& s)
{
    // Unlike GetValues, the search does not stop at an empty entry, and of duplicates the first
    // wins.
    for (int i = 0; i <= MaxListIndex; ++i)
        if (GetListValue(i) == s)
            return i;
    return -1;
}

void TGeneralProperty::PropDrawValue(int idx, IPropCanvas& canvas, const TPropRect& rect, bool, bool)
{
    ListDrawValue(GetValue(idx), canvas, rect, false, false);
}

void TGeneralProperty::ListDrawValue(const std::string& value, IPropCanvas& canvas, const TPropRect& rect, bool,
                                     bool)
{
    canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, value);
}

bool TGeneralProperty::Edit()
{
    throw EPropertyError(GetClassIdentifier() + ".Edit: the property has no dialog");
}

bool TGeneralProperty::Edit(int)
{
    // The row index is dropped, so an editor that needs it must override this overload.
    return Edit();
}

int TGeneralProperty::ListHeight()
{
    const double scale = PropertyEditor ? PropertyEditor->DPIScale : PropertyDPIScale;
    // At a scale of 1.25 the height is 20.
    return static_cast<int>(std::nearbyint(16.0 * scale));
}

bool TGeneralProperty::Matches(const TObjectProperty& other) const
{
    // Two equal aliases alone do not match, so properties with empty aliases stay apart.
    return Name == other.Name || Name == other.Alias || Alias == other.Name;
}

void TGeneralProperty::GetValues(const TGetStrProc& proc)
{
    for (int i = 0; i <= MaxListIndex; ++i) {
        std::string value = GetListValue(i);
        if (value.empty())
            break;
        proc(value);
    }
}

void TGeneralProperty::ListDrawValueAt(int i, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                                       bool drawingList)
{
    ListDrawValue(GetListValue(i), canvas, rect, selected, drawingList);
}

}  // namespace vialtro

/*
 * Presents one property shared by several selected objects as a single inspector row. Reads,
 * attributes, list entries and drawing go to the first property, while a write goes through the
 * list in order until one refuses. AllEqual decides whether the row may show that first value, and
 * its cached answer is dropped by AddProperty, Write and Invalidate. An editor needs at least one
 * property before use, because GetProperty throws on an empty list.
 */
#include "properties/property_editor.h"

#include "core/translate.h"
#include "document/undo.h"
#include "properties/prop_canvas.h"
#include "properties/property_error.h"
#include "properties/property_proxy.h"
#include "properties/value_kinds.h"

#include <charconv>

namespace vialtro {

TPropertyEditor::TPropertyEditor() : DPIScale(PropertyDPIScale) {}
TPropertyEditor::~TPropertyEditor() = default;

// The fields are read before the pointer is moved into the list, as property is null afterwards.
// Name2 follows the latest property added, and the back pointer lets a later merge find this
// editor through an item already in the tree.
void TPropertyEditor::AddProperty(std::unique_ptr<TGeneralProperty> property)
{
    Name2 = property->Name;
    BlockSet.Add(property->BlockName, property->ItemClass());
    property->PropertyEditor = this;
    Properties.push_back(std::move(property));
    FAllEqualKnown = false;
}

bool TPropertyEditor::AllEqual()
{
    if (Properties.empty())
        return true;
    // A lone property whose arity is not 1, such as one with a proxy for several objects, still
    // needs the comparison below.
    if (Properties.size() == 1 && Properties.front()->Arity() == 1)
        return true;
    if (!FAllEqualKnown) {
        FAllEqual = Properties.front()->AllEqual(Properties);
        FAllEqualKnown = true;
    }
    return FAllEqual;
}

bool TPropertyEditor::IsBoolean() const
{
    return dynamic_cast<const TBooleanProperty*>(GetProperty()) != nullptr;
}

TEditorAttributes TPropertyEditor::GetAttributes() const
{
    return GetProperty()->GetAttributes();
}

std::string TPropertyEditor::GetValue(int idx)
{
    if (AllEqual())
        return GetProperty()->GetValue(idx);
    return MixedValuesText();
}

std::string TPropertyEditor::GetExactValue()
{
    if (!AllEqual())
        return MixedValuesText();
    if (auto* real = dynamic_cast<TRealProperty*>(GetProperty()); real && real->ValueDisparity() != 0)
        return FullRealText(real->GetRealValue(-1));
    return GetValue(-1);
}

int TPropertyEditor::GetListIndex()
{
    // Mixed values select no entry; the overload with a row index makes no such test.
    if (!AllEqual())
        return -1;
    return GetProperty()->GetListIndexOf(-1);
}

int TPropertyEditor::GetListIndex(int idx)
{
    return GetProperty()->GetListIndexOf(idx);
}

std::string TPropertyEditor::GetListValue(int i)
{
    return GetProperty()->GetListValue(i);
}

void TPropertyEditor::GetValues(const TGetStrProc& proc)
{
    GetProperty()->GetValues(proc);
}

void TPropertyEditor::ListDrawValue(int idx, IPropCanvas& canvas, const TPropRect& rect, bool selected,
                                    bool drawingList)
{
    GetProperty()->ListDrawValueAt(idx, canvas, rect, selected, drawingList);
}

int TPropertyEditor::ListHeight()
{
    return GetProperty()->ListHeight();
}

bool TPropertyEditor::Edit()
{
    return GetProperty()->Edit();
}

bool TPropertyEditor::Edit(int idx)
{
    return GetProperty()->Edit(idx);
}

TGeneralProperty* TPropertyEditor::GetProperty() const
{
    if (Properties.empty())
        throw EPropertyError("TPropertyEditor: no property");
    return Properties.front().get();
}

uint32_t TPropertyEditor::NameColor() const
{
    const TEditorAttributes a = GetAttributes();
    // With paEditList or paEditDialog set, a read-only name stays black.
    if ((a & paReadOnly) && !(a & (paEditList | paEditDialog)))
        return 0x808080;
    return 0x000000;
}

void TPropertyEditor::PropDrawName(IPropCanvas& canvas, const TPropRect& rect)
{
    canvas.SetFontColor(NameColor());
    canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, Name2);
}

void TPropertyEditor::PropDrawValue(IPropCanvas& canvas, const TPropRect& rect)
{
    if (!AllEqual())
        return;
    canvas.SetFontColor(NameColor());
    TGeneralProperty* p = GetProperty();
    if (p->GetAttributes() & paCustomDrawValue)
        p->PropDrawValue(-1, canvas, rect, false, false);
    else
        canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, p->GetValue(-1));
}

void TPropertyEditor::PropDrawValue(int idx, IPropCanvas& canvas, const TPropRect& rect)
{
    // Unlike the overload without an index, this one sets no font colour, so text takes the colour
    // the canvas already has.
    if (!AllEqual())
        return;
    TGeneralProperty* p = GetProperty();
    if (p->GetAttributes() & paCustomDrawValue)
        p->PropDrawValue(idx, canvas, rect, false, false);
    else
        canvas.TextRect(rect, rect.Left + 1, rect.Top + 1, p->GetValue(idx));
}

bool TPropertyEditor::SetValue(const std::string& s, TUndo* undo)
{
    return Write(-1, s, undo, false);
}

bool TPropertyEditor::SetValue(int idx, const std::string& s, TUndo* undo)
{
    return Write(idx, s, undo, true);
}

bool TPropertyEditor::Write(int idx, const std::string& s, TUndo* undo, bool indexed)
{
    FAllEqualKnown = false;
    // One block for the whole edit; a failed write takes it back.
    bool blockOpen = false;
    if (undo) {
        undo->NewBlock(TranslateTextFmt("Μεταβολή τιμής: %s", {Name2}));
        blockOpen = true;
    }
    // The block must not stay open on any way out: it is kept on success and taken back on a
    // refusal or an exception. With a null undo, blockOpen stays false and this does nothing.
    auto finish = [&](bool keep) {
        if (!blockOpen)
            return;
        blockOpen = false;
        if (keep)
            undo->BlockDone();
        else
            undo->TakeBackOpenBlock(false);
    };
    auto record = [&](TGeneralProperty& p) {
        if (!undo)
            return;
        // A proxied property changes several objects at once, so each gets its own undo action.
        if (TPropertyProxy* proxy = p.Proxy()) {
            for (TCloneable* item : proxy->Items->Items)
                undo->AddAction(atModified, item);
        } else if (p.OwnerObject()) {
            undo->AddAction(atModified, p.OwnerObject());
        }
    };

    bool result = true;
    try {
        for (auto& property : Properties) {
            TGeneralProperty& p = *property;
            // Skipping leaves result as it was, so an indexed write that finds no setter at all
            // still returns true.
            if (indexed && !p.WriteP)
                continue;
            // Recording has to precede the write, or the old state would already be gone.
            record(p);
            try {
                result = p.SetValue(idx, s);
            } catch (const EConvertError&) {
                // A conversion error counts as a refusal; other exceptions reach the outer
                // handler, which takes the block back and rethrows.
                result = false;
            }
            if (!result)
                break;
        }
    } catch (...) {
        finish(false);
        throw;
    }
    finish(result);
    return result;
}

}  // namespace vialtro

/*
 * Shows text for values that are edited in dialogs and hands each edit to a window supplied by the
 * layers above. Each display or edit starts from the owner object, cast to the class or interface
 * the editor needs; when the cast fails, the text falls back to the base class and the edit
 * reports false. Clothoids, pictures and point lists go through the hooks of TypedEditorServices,
 * while the plain dialog rows only call their setter.
 */
#include "properties/dialog_editors.h"

#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/cloneable.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_kloth.h"
#include "properties/property_error.h"
#include "properties/typed_editor_services.h"

#include <algorithm>
#include <new>

namespace vialtro {

namespace {

// Each part starts with its own blank, so the parts join without a separator and the whole text
// begins with one: 12.5 under R1 gives " R1 = 12.500".
void AppendKlothValue(std::string& text, const char* name, double v)
{
    text += " ";
    text += name;
    text += " = ";
    text += v >= 1e100 ? TranslateText("Άπειρο") : FormatFixed(v, 3);
}

}  // namespace

std::string KlothSummaryText(const TDrawingKloth& item)
{
    std::string text;
    AppendKlothValue(text, "R1", item.R1);
    AppendKlothValue(text, "R2", item.R2);
    AppendKlothValue(text, "L1", item.L1);
    AppendKlothValue(text, "L2", item.L2);
    return text;
}

std::string KoryfiKindText(int32_t korType) { return KorTypeName(korType); }

// ---- clothoid ----

std::string TKlothProperty::GetStringValue(int idx)
{
    if (auto* item = dynamic_cast<TDrawingKloth*>(OwnerObject()))
        return KlothSummaryText(*item);
    return TStringProperty::GetStringValue(idx);
}

bool TKlothProperty::Edit()
{
    auto* item = dynamic_cast<TDrawingKloth*>(OwnerObject());
    const auto& edit = TypedEditorServices().EditKloth;
    // The tests run left to right: an unregistered hook must not be called, and the owner must be
    // a clothoid before it is dereferenced.
    return item && edit && edit(*item);
}

// ---- road vertex ----

std::string TKoryfiProperty::GetStringValue(int idx)
{
    if (auto* vertex = dynamic_cast<const IRoadVertexDialogOwner*>(OwnerObject()))
        return KoryfiKindText(vertex->KorType());
    return TStringProperty::GetStringValue(idx);
}

bool TKoryfiProperty::Edit()
{
    auto* vertex = dynamic_cast<IRoadVertexDialogOwner*>(OwnerObject());
    if (!vertex)
        return false;
    vertex->ShowVertexDialog();
    return true;
}

// ---- owner dialogs ----

bool TDialogProperty::Edit()
{
    // The setter is called for its effect alone, so the text is empty and the result is false with
    // or without a setter.
    if (WriteP)
        WriteValue<std::string>(-1, std::string());
    return false;
}

bool TRealDialogProperty::SetValue(int idx, const std::string&)
{
    if (WriteP)
        SetRealValue(idx, 0);
    return false;
}

std::string TGroundProperty::GetStringValue(int) { return TranslateText("Περισσότερα") + "..."; }

// ---- pictures ----

bool IsImageFileExtension(const std::string& fileName)
{
    const size_t dot = fileName.find_last_of('.');
    const size_t slash = fileName.find_last_of('/');
    // A dot before the last slash belongs to a folder: "a.b/photo" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return false;
    std::string ext = fileName.substr(dot);
    // Only A to Z are folded, so the result does not depend on the locale and other bytes pass
    // unchanged.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".bmp";
}

bool TImageLoadProperty::Edit()
{
    const auto& choose = TypedEditorServices().ChooseImageFile;
    std::string fileName;
    if (!choose || !choose(fileName))
        return false;
    if (!IsImageFileExtension(fileName))
        return false;
    // The drawing image says a failed allocation by LoadImageFailed; a file
    // it cannot read raises.
    const std::string memory = TranslateText("Δεν υπάρχει αρκετή μνήμη για την εισαγωγή της εικόνας.");
    try {
        // The bad_alloc handler must stay ahead of the general one: it derives from
        // std::exception, which would otherwise catch it and show the unreadable-file text.
        WriteValue<std::string>(-1, fileName);
    } catch (const std::bad_alloc&) {
        ShowMessageBox(memory, TMsgKind::Error);
        return false;
    } catch (const std::exception& e) {
        ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η ανάγνωση της εικόνας %s.", {fileName}) + "\n" + e.what(),
                       TMsgKind::Error);
        return false;
    }
    auto* image = dynamic_cast<TDrawingImage*>(OwnerObject());
    // A failed allocation can also be reported by this flag with no exception, so a setter that
    // returned normally is not yet a success.
    if (image && image->LoadImageFailed) {
        ShowMessageBox(memory, TMsgKind::Error);
        return false;
    }
    return true;
}

// ---- point lists ----

int32_t TObjectListProperty::GetIntegerValue(int idx)
{
    // Here ReadP points at the list itself, not at an integer, so ListCount has to turn it into a
    // count. Rows from 0 up go to the base class.
    if (idx < 0 && ReadP && ListCount)
        return ListCount(ReadP);
    return TIntegerProperty::GetIntegerValue(idx);
}

bool TObjectListProperty::Edit()
{
    auto* owner = dynamic_cast<IPointListOwner*>(OwnerObject());
    std::unique_ptr<IPointListOwner> adapted;
    if (!owner && OwnerObject())
        if (const auto& of = TypedEditorServices().PointListOwnerOf) {
            // The local adapter owns the object behind the owner pointer and dies when Edit
            // returns. The window is modeless and outlives that, so it must not keep a reference
            // to the adapter.
            adapted = of(*OwnerObject());
            owner = adapted.get();
        }
    if (!owner || !owner->SoleSelection())
        return false;
    const int32_t kind = owner->PointListKind();
    if (kind < 0 || kind > 4)
        throw EPropertyError("TObjectListPropety.Edit: Unknown item");
    owner->ShowPointList(GetIntegerValue(-1));
    return false;
}

}  // namespace vialtro

/*
 * Turns each registered drawing property into an inspector row whose getter and setter lead back
 * to the registration. Add stores the registration, translates its caption and picks the row's
 * editor by kind; page and group calls pass straight to the inspector. When a row is read or
 * written, a thunk receives the stored registration as its object and calls the accessor in it.
 * The registrations must therefore stay at fixed addresses until the rows are gone, and Clear may
 * run only after that.
 */
#include "properties/drawing_property_bridge.h"

#include "core/translate.h"
#include "properties/object_inspector.h"
#include "properties/dialog_editors.h"
#include "properties/pattern_editors.h"
#include "properties/property_group.h"
#include "properties/typed_editors.h"
#include "graphics/drawing_kloth.h"

namespace vialtro {

namespace {

// The accessors of a registered drawing property as getter and setter
// records of one value type; a value of another type reads as the type's
// default.
template <class T>
struct TBridgeThunks {
    // The pointer is the Object set by BridgeGetter, so it must be a TDrawingProperty and nothing
    // else.
    static T Get(void* o)
    {
        const TDrawingPropertyValue v = static_cast<TDrawingProperty*>(o)->Get();
        // A mismatch gives a default instead of an exception: a registration that delivers a
        // double but is added as an integer row shows 0.
        if (const T* value = std::get_if<T>(&v))
            return *value;
        return T{};
    }
    static void Set(void* o, const T& v) { static_cast<TDrawingProperty*>(o)->Set(TDrawingPropertyValue(v)); }
};

// Kind and Code must come from the same T. The function pointer loses its type here and may only
// be called after a cast back to its true signature, and Kind is what records that type.
template <class T>
TGetProcType BridgeGetter(TDrawingProperty& p)
{
    TGetProcType g;
    g.Kind = procs::ValueKind<T>::Plain;
    g.Code = reinterpret_cast<void (*)()>(&TBridgeThunks<T>::Get);
    g.Object = &p;
    return g;
}

template <class T>
TSetProcType BridgeSetter(TDrawingProperty& p)
{
    TSetProcType s;
    // Without a Set accessor the record stays as constructed; a thunk here would make the row look
    // writable and then call an empty accessor.
    if (!p.Set)
        return s;
    s.Kind = procs::ValueKind<T>::Plain;
    s.Code = reinterpret_cast<void (*)()>(&TBridgeThunks<T>::Set);
    s.Object = &p;
    return s;
}

}  // namespace

// T is the type the accessors exchange and P the editor class shown. They are chosen separately,
// so each call must pair an editor with the type it reads: int32_t for codes and colours,
// std::string for names.
template <class T, class P>
void TDrawingPropertyBridge::AddTypedRow(const std::string& caption, TDrawingProperty& p)
{
    FInspector.Add(caption, PropertyClassOf<P>(), BridgeGetter<T>(p), BridgeSetter<T>(p));
}

void TDrawingPropertyBridge::OpenPage(const std::string& Caption) { FInspector.OpenPage(Caption); }

void TDrawingPropertyBridge::ClosePage() { FInspector.ClosePage(); }

void TDrawingPropertyBridge::Open(const std::string& Caption, bool OmitInFullName)
{
    FInspector.Open(Caption, OmitInFullName ? paOmitInFullName : 0);
}

void TDrawingPropertyBridge::Close(bool PrevNext)
{
    // The flag is set before Close, while the group being closed is still the top one.
    if (PrevNext)
        FInspector.TopGroup().Buttons |= gbPrevNext;
    FInspector.Close();
}

void TDrawingPropertyBridge::Add(TDrawingProperty Property)
{
    // The getter thunk calls Get without a test, so a registration lacking it is dropped before it
    // is stored or shown.
    if (!Property.Get)
        return;
    using K = TDrawingPropertyKind;
    // The records keep the address of this element. A deque leaves its elements in place when one
    // is added at the end, where a growing vector would move them and leave earlier rows dangling.
    // Property is moved from here on, so the code below uses p.
    TDrawingProperty& p = FProperties.emplace_back(std::move(Property));
    const std::string caption = TranslateText(p.Caption);
    switch (p.Kind) {
    case K::Real:
        FInspector.AddReal(caption, BridgeGetter<double>(p), BridgeSetter<double>(p));
        break;
    case K::Boolean:
        FInspector.AddBoolean(caption, BridgeGetter<bool>(p), BridgeSetter<bool>(p));
        break;
    case K::Integer:
        FInspector.AddInteger(caption, BridgeGetter<int32_t>(p), BridgeSetter<int32_t>(p));
        break;
    case K::ParabolaType:
        // The list of the five type names, the value its position.
        if (auto* list = dynamic_cast<TListProperty*>(FInspector.Add(
                caption, PropertyClassOf<TListProperty>(), BridgeGetter<int32_t>(p), BridgeSetter<int32_t>(p)))) {
            std::vector<std::string> names;
            // The bound is inclusive and the names go in by ascending type, which keeps list
            // position and stored value equal.
            for (int32_t t = 0; t <= MaxParabolaType; ++t)
                names.push_back(TranslateText(ParabolaTypeName(t)));
            list->SetStrings(std::move(names));
        }
        break;
    case K::Color:
        AddTypedRow<int32_t, TColorProperty>(caption, p);
        break;
    case K::ByLayerColor:
        AddTypedRow<int32_t, TLayerColorProperty>(caption, p);
        break;
    case K::LineWidth:
        AddTypedRow<int32_t, TLineWidthProperty>(caption, p);
        break;
    case K::LayerLineWidth:
        AddTypedRow<int32_t, TLayerLineWidthProperty>(caption, p);
        break;
    case K::LineType:
        AddTypedRow<int32_t, TLineTypeProperty>(caption, p);
        break;
    case K::LayerLineType:
        AddTypedRow<int32_t, TLayerLineTypeProperty>(caption, p);
        break;
    case K::TextAlignment:
        AddTypedRow<int32_t, TTextAlignProperty>(caption, p);
        break;
    case K::DrawingLayer:
        AddTypedRow<std::string, TDrawingLayerProperty>(caption, p);
        break;
    case K::FontName:
        AddTypedRow<std::string, TFontNameProperty2>(caption, p);
        break;
    case K::Pattern:
        AddTypedRow<std::string, TPatternProperty>(caption, p);
        break;
    case K::LayerPattern:
        AddTypedRow<std::string, TLayerPatternProperty>(caption, p);
        break;
    case K::ImageFile:
        AddTypedRow<std::string, TImageLoadProperty>(caption, p);
        break;
    // No ListCount is set on this row, so TObjectListProperty takes its count from the bridged
    // getter.
    case K::PointList:
        // The count; its button opens the point-list window.
        AddTypedRow<int32_t, TObjectListProperty>(caption, p);
        break;
    case K::Dialog:
        // A drawing clothoid's parameters open the clothoid dialog; any
        // other dialog row hands its edit to the registered setter.
        if (dynamic_cast<TDrawingKloth*>(FInspector.CurrentOwner().Object))
            AddTypedRow<std::string, TKlothProperty>(caption, p);
        else
            AddTypedRow<std::string, TDialogProperty>(caption, p);
        break;
    // Kinds without a case of their own become text rows, and a value that is not a string then
    // reads as empty text.
    default:
        FInspector.AddString(caption, BridgeGetter<std::string>(p), BridgeSetter<std::string>(p));
        break;
    }
}

}  // namespace vialtro

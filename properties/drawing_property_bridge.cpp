#include "properties/drawing_property_bridge.h"

#include "core/translate.h"
#include "properties/object_inspector.h"
#include "properties/property_group.h"

namespace vialtro {

namespace {

// The accessors of a registered drawing property as getter and setter
// records of one value type; a value of another type reads as the type's
// default.
template <class T>
struct TBridgeThunks {
    static T Get(void* o)
    {
        const TDrawingPropertyValue v = static_cast<TDrawingProperty*>(o)->Get();
        if (const T* value = std::get_if<T>(&v))
            return *value;
        return T{};
    }
    static void Set(void* o, const T& v) { static_cast<TDrawingProperty*>(o)->Set(TDrawingPropertyValue(v)); }
};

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
    if (!p.Set)
        return s;
    s.Kind = procs::ValueKind<T>::Plain;
    s.Code = reinterpret_cast<void (*)()>(&TBridgeThunks<T>::Set);
    s.Object = &p;
    return s;
}

}  // namespace

void TDrawingPropertyBridge::OpenPage(const std::string& Caption) { FInspector.OpenPage(Caption); }

void TDrawingPropertyBridge::ClosePage() { FInspector.ClosePage(); }

void TDrawingPropertyBridge::Open(const std::string& Caption, bool OmitInFullName)
{
    FInspector.Open(Caption, OmitInFullName ? paOmitInFullName : 0);
}

void TDrawingPropertyBridge::Close(bool PrevNext)
{
    if (PrevNext)
        FInspector.TopGroup().Buttons |= gbPrevNext;
    FInspector.Close();
}

void TDrawingPropertyBridge::Add(TDrawingProperty Property)
{
    if (!Property.Get)
        return;
    using K = TDrawingPropertyKind;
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
    case K::Color:
    case K::ByLayerColor:
    case K::LineWidth:
    case K::LayerLineWidth:
    case K::LineType:
    case K::LayerLineType:
    case K::TextAlignment:
    case K::ParabolaType:
        FInspector.AddInteger(caption, BridgeGetter<int32_t>(p), BridgeSetter<int32_t>(p));
        break;
    case K::PointList:
        FProperties.pop_back();
        break;
    case K::Dialog:
        // The dialog comes with the typed editors; the text is shown.
        FInspector.AddString(caption, BridgeGetter<std::string>(p), TSetProcType{});
        break;
    default:
        FInspector.AddString(caption, BridgeGetter<std::string>(p), BridgeSetter<std::string>(p));
        break;
    }
}

}  // namespace vialtro

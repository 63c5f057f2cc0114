/*
 * Gives scripts a drawing, its layers and their items as values whose members read and write the
 * live objects. A value holds only an address; each getter, setter and function finds the object
 * again through the Live lookups, which raise an error if it is gone. Member getters look at the
 * next name in the link, consume it only if they know it, and otherwise return null or pass the
 * link to a more general getter, ending at the graphics module. BindClassFunction connects the
 * declared functions of the classes, and those that create or delete something also enter it in
 * the run's step.
 */
#include "script/bindings/module_vialtro_design.h"

#include "script/bindings/binding_support.h"
#include "script/bindings/live_objects.h"
#include "script/bindings/module_vialtro_graphics.h"
#include "script/bindings/script_run_step.h"

#include "core/error.h"
#include "core/translate.h"
#include "engine/image.h"
#include "engine/surface.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_string.h"
#include "graphics/grx.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"

#include <cstring>
#include <unordered_set>

namespace vialtro {

namespace {

// The item behind a link as the class a member needs. A vanished item raises in LiveItem; a live
// item of another class raises error 32. LiveItem also records the item for the run's step, so a
// setter that goes through here needs no recording of its own.
template <class T>
T& ItemOf(const TLink& link)
{
    auto* item = dynamic_cast<T*>(&LiveItem(link.AsObject));
    if (item == nullptr)
        RaiseLangRuntimeError(32);
    return *item;
}

// In a class function argument 0 is the object it was called on; the script's own arguments start
// at 1.
TValue* Self(TLink& link) { return link.GetArgument(0)->Value; }

// A new item of the layer with the drawing's current defaults, appended.
template <class T>
T& NewItem(TDrawingLayer& layer)
{
    auto item = std::make_unique<T>(&layer);
    // The reference is taken before the pointer is moved into the list. It stays good afterwards
    // because the move hands over ownership and leaves the item where it is.
    T& made = *item;
    layer.List.push_back(std::move(item));
    made.SetDefaults();
    return made;
}

// The picture a new image shows until a script gives it one: a grey field
// in a dark frame with a cross, every pixel opaque.
std::unique_ptr<polyra::vcTSurface> PlaceholderPicture()
{
    constexpr int32_t side = 32;
    auto surface = std::make_unique<polyra::vcTSurface>(side, side, 32, true);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const bool frame = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            // The two diagonals: with side 32, pixel (3, 3) is on the first and (3, 28) on the
            // second, since 31 - 3 = 28.
            const bool cross = x == y || x == side - 1 - y;
            const uint32_t grey = frame || cross ? 0x40 : 0xC0;
            // The top byte is the opaque alpha and the grey fills the other three, giving
            // 0xFF404040 for frame and cross and 0xFFC0C0C0 for the field. With three equal
            // channels the order of the colours does not matter.
            const uint32_t pixel = 0xFF000000u | grey << 16 | grey << 8 | grey;
            std::memcpy(surface->GetPixelOffset(x, y), &pixel, sizeof pixel);
        }
    return surface;
}

}  // namespace

TModuleVialtroGraphics& TModuleVialtroDesign::Graphics()
{
    return ImportedModuleAs<TModuleVialtroGraphics>(*this, "VialtroGraphics");
}

TType* TModuleVialtroDesign::Type(TType*& slot, const char* name)
{
    // Looked up by name on first use and kept in the caller's slot, so each slot must always be
    // used with the same name.
    if (slot == nullptr)
        slot = ModuleType(*this, name);
    return slot;
}

TValue* TModuleVialtroDesign::DesignValue(TLink& link, TDrawing& drawing)
{
    // Bound with the TDrawing address, which is the one LiveDrawing compares. The empty last
    // argument leaves the value without a setter, so a script cannot assign a whole design.
    return BindValue(link, Type(FDesign, "Design"), &drawing, -1,
                     OnMainThread([this](TLink& l) { return GetDesign(l); }), {});
}

TValue* TModuleVialtroDesign::LayerValue(TLink& link, TDrawingLayer& layer)
{
    return BindValue(link, Type(FLayer, "DesignLayer"), &layer, -1,
                     OnMainThread([this](TLink& l) { return GetDesignLayer(l); }), {});
}

TValue* TModuleVialtroDesign::ItemValue(TLink& link, TDrawingItem& item)
{
    // Bound with the TGrxItem address because LiveItem compares that one; a pointer to the
    // concrete class could differ and would then be reported as gone.
    TGrxItem* object = &item;
    const auto bind = [&](TType* form, TValue* (TModuleVialtroDesign::*getter)(TLink&)) {
        return BindValue(link, form, object, -1, OnMainThread([this, getter](TLink& l) { return (this->*getter)(l); }),
                         {});
    };
    // The first cast that succeeds decides the type, so a subclass must be tested before its base
    // if one is ever added. An item that matches none of them is still usable as a plain
    // DesignItem.
    if (dynamic_cast<TDrawingLine*>(&item))
        return bind(Type(FLine, "DesignLine"), &TModuleVialtroDesign::GetDesignLine);
    if (dynamic_cast<TDrawingCircle*>(&item))
        return bind(Type(FArc, "DesignArc"), &TModuleVialtroDesign::GetDesignArc);
    if (dynamic_cast<TDrawingEllipse*>(&item))
        return bind(Type(FEllipse, "DesignEllipse"), &TModuleVialtroDesign::GetDesignEllipse);
    if (dynamic_cast<TDrawingString*>(&item))
        return bind(Type(FText, "DesignText"), &TModuleVialtroDesign::GetDesignText);
    if (dynamic_cast<TDrawingPoint*>(&item))
        return bind(Type(FPoint, "DesignPoint"), &TModuleVialtroDesign::GetDesignPoint);
    if (dynamic_cast<TDrawingImage*>(&item))
        return bind(Type(FImage, "DesignImage"), &TModuleVialtroDesign::GetDesignImage);
    return bind(Type(FItem, "DesignItem"), &TModuleVialtroDesign::GetDesignItem);
}

TValue* TModuleVialtroDesign::GetDesign(TLink& link)
{
    // The name is only peeked at here. Returning null with the link unread tells the caller that
    // the member is unknown, so MatchName must come after the test.
    if (link.LookAhead() != ltName || link.PeekName() != "layers")
        return nullptr;
    link.MatchName();
    // Count and element are separate callbacks that each find the drawing again, so the list
    // follows layers added or deleted while a script holds it.
    return ListValue(
        link, ModuleListType(*this, "DesignLayer"), link.AsObject, -1,
        [](TLink& l) { return LiveDrawing(l.AsObject).Count(); },
        [this](TLink& l, int32_t i) { return LayerValue(l, *LiveDrawing(l.AsObject).Layer(i)); });
}

TValue* TModuleVialtroDesign::GetDesignLayer(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "name") {
        link.MatchName();
        return StringMember(
            link, [](TLink& l) { return LiveLayer(l.AsObject).Name; },
            [](TLink& l, const std::string& text) { LiveLayer(l.AsObject).SetName(text); });
    }
    if (name == "defaults") {
        link.MatchName();
        // The defaults have no object of their own: the value carries the layer's address under
        // another type, and GetDesignLayerDefaults finds the layer with it.
        return BindValue(link, Type(FLayerDefaults, "DesignLayerDefaults"), link.AsObject, -1,
                         OnMainThread([this](TLink& l) { return GetDesignLayerDefaults(l); }), {});
    }
    if (name == "printable") {
        link.MatchName();
        return BindValue(link, CBoolean, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            return l.CreateBoolean(LiveLayer(l.AsObject).Printable);
        }), OnMainThread([](TValue* value, TLink& l) {
            // Converted before the layer is looked up, so a value that is not a Boolean raises
            // without the layer having been recorded.
            const bool printable = value->ToBooleanEx();
            // Kept in the file: the edit marks the project when it changed
            // the switch.
            LiveLayer(l.AsObject).SetPrintable(printable);
        }));
    }
    if (name == "visible" || name == "selectable") {
        // The views keep these per view: false here, writes ignored.
        link.MatchName();
        return BindValue(link, CBoolean, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            // Called only for its check: a deleted layer must raise here too, although the answer
            // is the same for every live one.
            LiveLayer(l.AsObject);
            return l.CreateBoolean(false);
        }), OnMainThread([](TValue* value, TLink& l) {
            (void)value->ToBooleanEx();
            // The lookup still raises for a deleted layer, but it also notes the project and
            // records the layer. ReachedNothingSaved follows it because this write changes
            // nothing.
            LiveLayer(l.AsObject);
            ReachedNothingSaved();
        }));
    }
    if (name != "items")
        return nullptr;
    link.MatchName();
    // Each element passes through ItemValue, so a list declared as DesignItem hands out lines,
    // arcs or texts with their own types and members.
    return ListValue(
        link, ModuleListType(*this, "DesignItem"), link.AsObject, -1,
        [](TLink& l) { return LiveLayer(l.AsObject).Count(); },
        [this](TLink& l, int32_t i) { return ItemValue(l, *LiveLayer(l.AsObject).Item(i)); });
}

TValue* TModuleVialtroDesign::GetDesignLayerDefaults(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "color") {
        link.MatchName();
        return BindValue(link, CInteger, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            return l.CreateInteger(LiveLayer(l.AsObject).Color);
        }), OnMainThread([](TValue* value, TLink& l) {
            const int32_t color = value->ToIntegerEx();
            LiveLayer(l.AsObject).SetColor(color);
        }));
    }
    if (name != "line")
        return nullptr;
    link.MatchName();
    TModuleVialtroGraphics& graphics = Graphics();
    // The line parameters are again bound to the layer's address; TGraphicsTarget::Layer tells the
    // graphics module to treat that address as a layer and not as an item. The lambda refers to
    // the module itself, not to a local of this call, so it may run later.
    return BindValue(link, ModuleType(graphics, "LineParameters"), link.AsObject, -1,
                     OnMainThread([&graphics](TLink& l) {
                         return graphics.GetLineParameters(l, TGraphicsTarget::Layer);
                     }), {});
}

TValue* TModuleVialtroDesign::GetDesignItem(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    // The end of the chain for all design items: the specific getters come here with names they do
    // not know, and what is not "color" goes on to the graphics module.
    if (link.PeekName() != "color")
        return Graphics().GetSelectable(link, TGraphicsTarget::Item);
    link.MatchName();
    return BindValue(link, CInteger, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
        return l.CreateInteger(ItemOf<TDrawingItem>(l).Color);
    }), OnMainThread([](TValue* value, TLink& l) {
        const int32_t color = value->ToIntegerEx();
        ItemOf<TDrawingItem>(l).SetColor(color);
    }));
}

TValue* TModuleVialtroDesign::GetDesignPoint(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    if (link.PeekName() != "position")
        return GetDesignItem(link);
    link.MatchName();
    // One place that maps an axis number to a setter, shared by the single members and by the
    // assignment of the whole vector. Anything but 0 or 1 means z.
    const auto set = [](TDrawingPoint& p, int axis, double v) {
        if (axis == 0)
            p.SetX(v);
        else if (axis == 1)
            p.SetY(v);
        else
            p.SetZ(v);
    };
    // Copied to a local so that the lambdas can capture the type without capturing this.
    TType* real = CReal;
    return BindValue(link, Type(FVector3, "Vector3"), link.AsObject, -1, OnMainThread([set, real](TLink& l) -> TValue* {
        if (l.LookAhead() != ltName)
            return nullptr;
        const std::string axisName = l.PeekName();
        if (axisName != "x" && axisName != "y" && axisName != "z")
            return nullptr;
        l.MatchName();
        // The test above leaves only the names x, y and z, so the first letter gives the axis: 'y'
        // - 'x' is 1 and 'z' - 'x' is 2.
        const int axis = axisName[0] - 'x';
        // The component is a value of its own, bound to the same item with the axis fixed. That is
        // why position.x can be assigned alone and leaves y and z as they are.
        return BindValue(l, real, l.AsObject, -1, OnMainThread([axis](TLink& m) -> TValue* {
            const auto& p = ItemOf<TDrawingPoint>(m);
            return m.CreateReal(axis == 0 ? p.X : axis == 1 ? p.Y : p.Z);
        }), OnMainThread([axis, set](TValue* value, TLink& m) {
            const double v = value->ToRealEx();
            set(ItemOf<TDrawingPoint>(m), axis, v);
        }));
    }), OnMainThread([set](TValue* value, TLink& l) {
        // All three components are read before the first is written. If one is missing or not a
        // number, the point keeps its old position, and a position copied from the same point is
        // read whole.
        const double x = value->EvaluateDot("x")->ToRealEx();
        const double y = value->EvaluateDot("y")->ToRealEx();
        const double z = value->EvaluateDot("z")->ToRealEx();
        auto& p = ItemOf<TDrawingPoint>(l);
        set(p, 0, x);
        set(p, 1, y);
        set(p, 2, z);
    }));
}

TValue* TModuleVialtroDesign::GetDesignLine(TLink& link)
{
    TModuleVialtroGraphics& graphics = Graphics();
    // The getters are tried from the special to the general. This works only as long as a getter
    // that returns null has left the name in the link for the next one.
    if (TValue* value = graphics.GetLineParameters(link, TGraphicsTarget::Item))
        return value;
    if (TValue* value = graphics.GetPoint2List(link, TGraphicsTarget::Item))
        return value;
    return GetDesignItem(link);
}

namespace {

// The Real members of arcs and ellipses: read and written through the
// item's setters; "closed" also marks the limits.
template <class T>
TValue* RealMember(TType* real, TLink& link, double T::*field, void (T::*setter)(double))
{
    // The caller has already recognised the name; it is consumed here. Reads go straight to the
    // field, while writes use the setter, so that whatever the setter does besides storing is not
    // bypassed.
    link.MatchName();
    return BindValue(link, real, link.AsObject, -1, OnMainThread([field](TLink& l) -> TValue* {
        return l.CreateReal(ItemOf<T>(l).*field);
    }), OnMainThread([setter](TValue* value, TLink& l) {
        const double v = value->ToRealEx();
        (ItemOf<T>(l).*setter)(v);
    }));
}

template <class T>
TValue* ClosedMember(TType* boolean, TLink& link)
{
    link.MatchName();
    return BindValue(link, boolean, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
        return l.CreateBoolean(ItemOf<T>(l).Closed);
    }), OnMainThread([](TValue* value, TLink& l) {
        const bool closed = value->ToBooleanEx();
        // Found once for both calls, so the item is looked up and recorded a single time per
        // assignment.
        T& item = ItemOf<T>(l);
        item.SetClosed(closed);
        item.SetLimitsInvalidated(true);
    }));
}

// A Vector2 member whose x and y are written one after the other, also
// when the whole structure is assigned.
TValue* PairMember(TModuleVialtroGraphics& graphics, TLink& link, std::function<double(TLink&, int)> read,
                   std::function<void(TLink&, int, double)> write)
{
    link.MatchName();
    // read and write serve the single components, with axis 0 for x and 1 for y. The last function
    // handles assignment of the whole vector: for (3, 4) it calls write with 0 and 3, then with 1
    // and 4. The callbacks are copied into it because they are used after this call has returned.
    return graphics.BoundVector2(link, link.AsObject, -1, read, write,
                                 OnMainThread([write](TValue* value, TLink& l) {
                                     // Both components are evaluated before either is written, so
                                     // a failing y leaves x unchanged.
                                     const double x = value->EvaluateDot("x")->ToRealEx();
                                     const double y = value->EvaluateDot("y")->ToRealEx();
                                     write(l, 0, x);
                                     write(l, 1, y);
                                 }));
}

}  // namespace

namespace {

// The members arcs and ellipses share: the centre (vertex 0, written with
// the item's two centre setters), the start and end angles and "closed";
// nothing for another name.
template <class T>
TValue* ArcMember(TModuleVialtroGraphics& graphics, TType* real, TType* boolean, TLink& link,
                  const std::string& name, void (T::*setCenterX)(double), void (T::*setCenterY)(double))
{
    // The centre setters come in as parameters because the two classes name them differently,
    // whereas the angle and closed members have the same names in both and are reached through T.
    // A new item class used here needs those same names.
    if (name == "center")
        return PairMember(
            graphics, link,
            [](TLink& l, int axis) {
                const TRealPoint c = ItemOf<T>(l).GetPoint(0);
                return axis == 0 ? c.xi : c.yi;
            },
            [setCenterX, setCenterY](TLink& l, int axis, double v) {
                (ItemOf<T>(l).*(axis == 0 ? setCenterX : setCenterY))(v);
            });
    if (name == "startAngle")
        return RealMember<T>(real, link, &T::StartAngle, &T::SetStartAngle);
    if (name == "endAngle")
        return RealMember<T>(real, link, &T::EndAngle, &T::SetEndAngle);
    if (name == "closed")
        return ClosedMember<T>(boolean, link);
    return nullptr;
}

}  // namespace

TValue* TModuleVialtroDesign::GetDesignArc(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    // Kept as a copy, because the members consume the name from the link while it is still being
    // compared.
    const std::string name = link.PeekName();
    // "radius" is tested before the shared members since its type differs: one Real for an arc, a
    // Vector2 for an ellipse.
    if (name == "radius")
        return RealMember<TDrawingCircle>(CReal, link, &TDrawingCircle::Rad, &TDrawingCircle::SetRad);
    if (TValue* value = ArcMember<TDrawingCircle>(Graphics(), CReal, CBoolean, link, name, &TDrawingCircle::SetCenterX,
                                                  &TDrawingCircle::SetCenterY))
        return value;
    return GetDesignItem(link);
}

TValue* TModuleVialtroDesign::GetDesignEllipse(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "radius")
        return PairMember(
            Graphics(), link,
            [](TLink& l, int axis) {
                const auto& ellipse = ItemOf<TDrawingEllipse>(l);
                // x of the radius is RX and y is RY, so writing radius.x changes one half-axis and
                // leaves the other.
                return axis == 0 ? ellipse.RX : ellipse.RY;
            },
            [](TLink& l, int axis, double v) {
                auto& ellipse = ItemOf<TDrawingEllipse>(l);
                axis == 0 ? ellipse.SetRX(v) : ellipse.SetRY(v);
            });
    if (name == "angle")
        return RealMember<TDrawingEllipse>(CReal, link, &TDrawingEllipse::Angle, &TDrawingEllipse::SetAngle);
    if (TValue* value = ArcMember<TDrawingEllipse>(Graphics(), CReal, CBoolean, link, name,
                                                   &TDrawingEllipse::SetXKentrou, &TDrawingEllipse::SetYKentrou))
        return value;
    return GetDesignItem(link);
}

TValue* TModuleVialtroDesign::GetDesignText(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    if (link.PeekName() == "text") {
        link.MatchName();
        return StringMember(
            link, [](TLink& l) { return ItemOf<TDrawingString>(l).Text; },
            [](TLink& l, const std::string& text) { ItemOf<TDrawingString>(l).SetText(text); });
    }
    // After "text" the font members are tried, then the extent members, and the general item last.
    // A name known to two of them belongs to the first.
    TModuleVialtroGraphics& graphics = Graphics();
    if (TValue* value = graphics.GetFontStyle(link))
        return value;
    if (TValue* value = graphics.GetExtentItem(link))
        return value;
    return GetDesignItem(link);
}

TValue* TModuleVialtroDesign::GetDesignImage(TLink& link)
{
    // The link is not tested for a name here; it goes as it is to GetExtentItem, and GetDesignItem
    // makes its own test.
    if (TValue* value = Graphics().GetExtentItem(link))
        return value;
    return GetDesignItem(link);
}

void TModuleVialtroDesign::BindClassFunction(TRunTimeServices&, const std::string& className,
                                             const std::string& name, TType& form)
{
    // Captures form and name by reference, which is enough because it is used only while this call
    // runs. The functions handed to it run much later and must capture by value.
    const auto bind = [&form, &name](TExecuteProc proc) { form.ExecuteProc = ClassFunction(name, std::move(proc)); };
    static const char* const classes[] = {"Design",        "DesignLayer", "DesignLayerDefaults", "DesignItem",
                                          "DesignPoint",   "DesignLine",  "DesignArc",           "DesignEllipse",
                                          "DesignText",    "DesignImage"};
    // Checked first, so that an unknown class raises error 43 with the class name alone, even for
    // "_destroy".
    if (std::find_if(std::begin(classes), std::end(classes), [&](const char* c) { return className == c; }) ==
        std::end(classes))
        RaiseLangRuntimeErrorFmt(43, {className});
    if (name == "_destroy") {
        // The values only refer to objects the drawing owns. With no finalizer, the end of a
        // script value leaves the layer or item in place.
        form.FinalizeProc = nullptr;
        return;
    }
    if (className == "Design") {
        // The drawing is found when the function runs, not when it is bound, because one binding
        // serves every Design value.
        const auto drawing = [](TLink& link) -> TDrawing& { return LiveDrawing(Self(link)->Link->AsObject); };
        // A layer argument of this drawing.
        const auto layerOf = [this](TValue* value, TDrawing& d) -> TDrawingLayer& {
            TDrawingLayer& layer = LiveLayer(ArgumentObject(value, Type(FLayer, "DesignLayer"), "DesignLayer"));
            // A layer can be alive and still belong to another project's drawing; deleting it
            // through this one is refused.
            if (layer.Drawing() != &d)
                RaiseLangRuntimeErrorText("Layer not owned by design");
            return layer;
        };
        // Each match returns with its binding, so the error at the end is reached only by names
        // that nothing here has bound.
        if (name == "newLayer")
            return bind([this, drawing](TLink& link) -> TValue* {
                const std::string layerName = ProgramText(link.GetArgument(1)->Value);
                TDrawing& d = drawing(link);
                // The run's step of the project is asked for before the layer is made, and the new
                // layer is entered in it afterwards as created. A drawing without a project skips
                // the first part.
                if (TProject* project = d.Project())
                    RunStepHistory(*project);
                TDrawingLayer* layer = d.NewLayer(layerName);
                RecordCreatedForRunStep(*layer);
                return LayerValue(link, *layer);
            });
        if (name == "deleteLayer")
            return bind([drawing, layerOf](TLink& link) -> TValue* {
                TDrawing& d = drawing(link);
                TDrawingLayer& layer = layerOf(link.GetArgument(1)->Value, d);
                // The default layer keeps the drawing's defaults and is
                // never deleted.
                if (&layer == d.GetDefaultLayer())
                    RaiseLangRuntimeErrorText("Cannot delete the default layer");
                // In the run's step the layer goes out whole with its items,
                // as the layers window deletes one; the views let go of the
                // items first, as they do of items that end.
                std::unordered_set<const TGrxItem*> items;
                // The addresses are gathered while the layer still owns its items. A set keeps
                // each question from the views quick, even for a layer with many items.
                for (const auto& item : layer.List)
                    items.insert(item.get());
                TGrx::ItemsLeave([&items](const TGrxItem* item) { return items.count(item) != 0; });
                // When the run's step takes the deletion over, the drawing must not delete the
                // layer again; the direct way is only for an answer of false. The layer reference
                // is not used after this.
                if (!DeleteForRunStep(layer))
                    d.DeleteLayer(&layer);
                return nullptr;
            });
        if (name == "getLayer")
            return bind([this, drawing](TLink& link) -> TValue* {
                const std::string layerName = ProgramText(link.GetArgument(1)->Value);
                TDrawingLayer* layer = drawing(link).LayerByName(layerName);
                // An unknown name is not an error: the script receives an empty variant and can
                // test for it.
                return layer != nullptr ? LayerValue(link, *layer) : EmptyVariant(link);
            });
    } else if (className == "DesignLayer") {
        const auto layer = [](TLink& link) -> TDrawingLayer& { return LiveLayer(Self(link)->Link->AsObject); };
        // Wraps each creation in the same order: find the layer, make the item, record it as
        // created, then bind a value to it. Only the maker differs, and it must return an item the
        // layer already owns, because nothing here adds it.
        const auto make = [&](auto maker) {
            bind([this, layer, maker](TLink& link) -> TValue* {
                TDrawingItem& item = maker(layer(link));
                RecordCreatedForRunStep(item);
                return ItemValue(link, item);
            });
        };
        // Points, ellipses and images are made by NewItem; lines, arcs and texts come from the
        // layer's own functions. Both ways end in the same recording step.
        if (name == "newPoint")
            return make([](TDrawingLayer& l) -> TDrawingItem& { return NewItem<TDrawingPoint>(l); });
        if (name == "newLine")
            return make([](TDrawingLayer& l) -> TDrawingItem& { return *l.NewLine(); });
        if (name == "newArc")
            return make([](TDrawingLayer& l) -> TDrawingItem& { return *l.NewArc(); });
        if (name == "newEllipse")
            return make([](TDrawingLayer& l) -> TDrawingItem& { return NewItem<TDrawingEllipse>(l); });
        if (name == "newText")
            return make([](TDrawingLayer& l) -> TDrawingItem& { return *l.NewString(); });
        if (name == "newImage")
            return make([](TDrawingLayer& l) -> TDrawingItem& {
                auto& image = NewItem<TDrawingImage>(l);
                image.SetX(0);
                image.SetY(0);
                // The placeholder surface is a temporary that ends with this statement, so the
                // image cannot go on using it. The position is set before the picture and the size
                // after it.
                image.SetFromSurface(*PlaceholderPicture());
                image.SetSize(5);
                image.Description = TranslateText("Όνομα εικόνας");
                return image;
            });
    } else if (className == "DesignImage") {
        if (name == "getBitmap")
            return bind([this](TLink& link) -> TValue* {
                auto& image = ItemOf<TDrawingImage>(*Self(link)->Link);
                // An image can lack its picture altogether or have one without a surface; both are
                // tested before the sizes are read.
                if (image.Image == nullptr || !image.Image->Surface)
                    RaiseLangRuntimeErrorText("Image has no picture");
                TModuleVialtroGraphics& graphics = Graphics();
                // The script gets a bitmap of its own, held by the graphics module. Drawing on it
                // does not alter the image until it is given back with setBitmap.
                polyra::vcTSurface& bitmap = graphics.CreateBitmap(image.Image->Width, image.Image->Height);
                const polyra::vcTSurface& source = *image.Image->Surface;
                // Copied row by row because the two surfaces may lay out their rows differently.
                // Both limits are the smaller of the two sizes, so neither surface is overrun. At
                // 4 bytes a pixel, a row 32 pixels wide takes 128 bytes.
                for (int32_t y = 0; y < bitmap.Height && y < source.Height; ++y)
                    std::memcpy(bitmap.GetPixelOffset(0, y), source.GetPixelOffset(0, y),
                                size_t(std::min(bitmap.Width, source.Width)) * 4);
                return graphics.BitmapValue(link, bitmap);
            });
        if (name == "setBitmap")
            return bind([this](TLink& link) -> TValue* {
                TModuleVialtroGraphics& graphics = Graphics();
                void* object = ArgumentObject(link.GetArgument(1)->Value, ModuleType(graphics, "Bitmap"), "Bitmap");
                // The argument's address is looked for among the module's bitmaps and used only if
                // it is found, so a bitmap that was freed raises an error instead of being read.
                polyra::vcTSurface* bitmap = nullptr;
                for (const auto& b : graphics.Bitmaps)
                    if (b.get() == object)
                        bitmap = b.get();
                if (bitmap == nullptr)
                    RaiseObjectGone();
                // The image is looked up last, so a bad bitmap argument raises before the image
                // has been recorded for the run's step.
                ItemOf<TDrawingImage>(*Self(link)->Link).SetFromSurface(*bitmap);
                return nullptr;
            });
    }
    // Reached by a known class with a function it does not have. Classes without functions of
    // their own, such as DesignLine, also end here for anything but "_destroy", with a text like
    // "DesignLine.newPoint".
    RaiseLangRuntimeErrorFmt(43, {className + "." + name});
}

}  // namespace vialtro

// The members that the graphics module serves for the values of other
// modules: line parameters, font style, extent of texts and images, point
// lists and selection.
#include "script/bindings/binding_support.h"
#include "script/bindings/live_objects.h"
#include "script/bindings/module_vialtro_graphics.h"
#include "script/bindings/vialtro_application.h"

#include "document/project.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_vertex.h"
#include "graphics/grx.h"
#include "graphics/line_type.h"
#include "script/interpreter/lang_error.h"
#include "script/interpreter/value.h"
#include "terrain/terrain.h"
#include "terrain/terrain_contour.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_line.h"

namespace vialtro {

namespace {

// Raised when a value's object is of a kind that does not have the member asked for, such as line
// parameters of an item that is no TDrawingItem. It throws a language error, which OnMainThread
// passes on unchanged, and being noreturn it lets the callers end a branch without a return value.
[[noreturn]] void RaiseInterfaceError() { RaiseLangRuntimeError(32); }

// The element of a terrain a value stands for, while the terrain holds it.
int32_t LiveElement(const TLink& link, int32_t count)
{
    // The index was fixed when the value was bound, while count is taken now, so a value can
    // outlive its element. With 5 elements left, an index of 4 passes and 5 raises, as does the -1
    // of a value bound without an index.
    const int32_t index = BoundIndex(link);
    if (index < 0 || index >= count)
        RaiseObjectGone();
    return index;
}

// Gives back the terrain as well as the line, because the line's setters take the terrain as an
// argument.
TTerrainLine& TerrainLineOf(const TLink& link, TTerrain*& terrain)
{
    // The look-up has to come before any change to the line: within an edit, LiveTerrain records
    // the state of the terrain's elements in the run's step, and that must be the state from
    // before the change.
    terrain = &LiveTerrain(link.AsObject);
    return terrain->POBList[static_cast<size_t>(LiveElement(link, terrain->POBCount()))];
}

TTerrainContour& ContourOf(const TLink& link, TTerrain*& terrain)
{
    // LiveTerrain may put this terrain's elements in the run's step, and a project the step holds
    // is normally left for the history to mark. The flag set next overrides that, so the project
    // is still marked when only a contour changed. Outside an edit, as in a plain read, neither
    // call records or flags anything.
    terrain = &LiveTerrain(link.AsObject);
    // An edit of a contour is no step of the history.
    ChangedWithoutStep();
    return *terrain->ContourList[static_cast<size_t>(LiveElement(link, terrain->ContourCount()))];
}

// Narrows a live item to the class whose members are wanted. T must be a class that TGrxItem can
// be cast to at run time.
template <class T>
T& ItemAs(const void* object)
{
    // The cast is made on the pointer, so an item of another class gives null and then a script
    // error, where a cast of the reference would throw std::bad_cast.
    auto* item = dynamic_cast<T*>(&LiveItem(object));
    if (item == nullptr)
        RaiseInterfaceError();
    return *item;
}

// The program object of a method's "self", by the value's type: the class
// whose members the value answers.
TGraphicsTarget TargetOfSelf(const TValue& self)
{
    // The decision rests on the type's name alone. A value without a type, or with a name not
    // listed below, is taken for an Item, and its object pointer then goes to LiveItem; a further
    // terrain type therefore needs its own branch here.
    const std::string& name = self.Form != nullptr ? self.Form->Name : std::string();
    if (name == "TerrainLine")
        return TGraphicsTarget::TerrainLine;
    if (name == "TerrainContour")
        return TGraphicsTarget::TerrainContour;
    if (name == "TerrainPoint")
        return TGraphicsTarget::TerrainPoint;
    return TGraphicsTarget::Item;
}

// The view's item of a terrain element, when the view lists it.
TGrxItem* TerrainElementInView(TTerrain& terrain, TTerrainElementKind kind, int32_t index)
{
    for (TProject* project : VialtroApplication().Projects())
        for (const auto& view : project->ListOfGrx)
            if (auto* grx = dynamic_cast<TGrx*>(view.get()))
                for (TGrxItem* item : grx->GrxList)
                    if (auto* element = dynamic_cast<TTerrainElementItem*>(item);
                        element != nullptr && &element->Terrain == &terrain && element->Kind == kind &&
                        element->Index == index)
                        return element;
    // Null is an ordinary answer here, meaning that the element exists but no view lists it.
    // Callers have to handle it.
    return nullptr;
}

// The drawable item behind a Selectable value: the item itself, or the
// view's item of a terrain point or line (none when no view lists it).
TGrxItem* SelectableItem(const TLink& link, TGraphicsTarget target)
{
    // An item is its own drawable. For terrain elements the index is checked against the terrain
    // before the views are searched, so an element that is gone raises "Object no longer exists",
    // while one that is merely not displayed gives null. Contours and layers end in the interface
    // error.
    if (target == TGraphicsTarget::Item)
        return &LiveItem(link.AsObject);
    TTerrain& terrain = LiveTerrain(link.AsObject);
    if (target == TGraphicsTarget::TerrainPoint)
        return TerrainElementInView(terrain, TTerrainElementKind::tePoint, LiveElement(link, terrain.PointCount()));
    if (target == TGraphicsTarget::TerrainLine)
        return TerrainElementInView(terrain, TTerrainElementKind::teLine, LiveElement(link, terrain.POBCount()));
    RaiseInterfaceError();
}

}  // namespace

// Builds a two-level value: the vector itself, and an x or y member made when the script names
// one. The callers supply only read and write for an axis, 0 for x and 1 for y, and both find
// their object again through the link they are given. An empty whole makes the vector as such
// read-only, while x and y stay writable.
TValue* TModuleVialtroGraphics::BoundVector2(TLink& link, void* object, int32_t index,
                                             std::function<double(TLink&, int)> read,
                                             std::function<void(TLink&, int, double)> write, TSetValueProc whole)
{
    // Looked up on first use and kept for later calls. ModuleType throws when the type is missing,
    // so CVector2 is never used as null below.
    if (CVector2 == nullptr)
        CVector2 = ModuleType(*this, "Vector2");
    TType* real = CReal;
    return BindValue(link, CVector2, object, index, OnMainThread([real, read, write](TLink& l) -> TValue* {
        if (l.LookAhead() != ltName)
            return nullptr;
        // The name is only peeked at until it is known to be x or y, so a name that is not served
        // here stays unread in the link.
        const std::string name = l.PeekName();
        if (name != "x" && name != "y")
            return nullptr;
        l.MatchName();
        const int axis = name == "x" ? 0 : 1;
        // The member keeps the object and index of its vector, and read and write are copied into
        // it, since it is used after this call has returned. For points[2].y of a contour, the
        // bound index is still the contour's, the vertex 2 sits inside read and write, and axis is
        // 1.
        return BindValue(l, real, l.AsObject, BoundIndex(l),
                         OnMainThread([read, axis](TLink& m) -> TValue* { return m.CreateReal(read(m, axis)); }),
                         OnMainThread([read, write, axis](TValue* value, TLink& m) {
                             // The value already there is no write: a road
                             // is not calculated again for it.
                             const double v = value->ToRealEx();
                             if (read(m, axis) == v) {
                                 // Finding the object for the comparison may already have noted
                                 // its project in the running edit, and Done follows in any case.
                                 // Emptying the list keeps an assignment such as 5.0 over 5.0 from
                                 // marking the project changed.
                                 ReachedNothingSaved();
                                 return;
                             }
                             write(m, axis, v);
                         }));
    }), std::move(whole));
}

// Only the member's name is settled here, and with it the value's type. The object is looked up
// inside read and write at each access, so a value kept by the script notices when its object has
// gone. The target is fixed at binding and picks the kind of object both procedures expect.
TValue* TModuleVialtroGraphics::GetLineParameters(TLink& link, TGraphicsTarget target)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    enum { Width, Type, Factor, Invert } member;
    TType* form = nullptr;
    if (name == "width") {
        member = Width;
        form = CInteger;
    } else if (name == "type") {
        member = Type;
        form = CInteger;
    } else if (name == "typeFactor") {
        member = Factor;
        form = CReal;
    } else if (name == "typeInvert") {
        member = Invert;
        form = CBoolean;
    } else {
        return nullptr;
    }
    link.MatchName();
    const auto read = [target, member](TLink& l) -> TValue* {
        if (target == TGraphicsTarget::TerrainLine) {
            TTerrain* t = nullptr;
            const TTerrainLine& line = TerrainLineOf(l, t);
            switch (member) {
            // The width of a terrain line is a constant 1 for reading, and the matching case in
            // write raises an error.
            case Width: return l.CreateInteger(1);
            case Type: return l.CreateInteger(line.FLType);
            case Factor: return l.CreateReal(line.FLTypeFactor);
            case Invert: return l.CreateBoolean(line.FLTypeInvert);
            }
        }
        // Layers and items hold the same four parameters under the same field names but are
        // reached differently, so the values are first gathered in locals and one switch then
        // makes the result. Points and contours have no line parameters and raise.
        int32_t width = 0, type = 0;
        double factor = 0;
        bool invert = false;
        if (target == TGraphicsTarget::Layer) {
            const TDrawingLayer& layer = LiveLayer(l.AsObject);
            width = layer.LWidth, type = layer.LType, factor = layer.LTypeFactor, invert = layer.LTypeInvert;
        } else if (target == TGraphicsTarget::Item) {
            const auto& item = ItemAs<TDrawingItem>(l.AsObject);
            width = item.LWidth, type = item.LType, factor = item.LTypeFactor, invert = item.LTypeInvert;
        } else {
            RaiseInterfaceError();
        }
        switch (member) {
        case Width: return l.CreateInteger(width);
        case Type: return l.CreateInteger(type);
        case Factor: return l.CreateReal(factor);
        case Invert: return l.CreateBoolean(invert);
        }
        return nullptr;
    };
    const auto write = [target, member](TValue* value, TLink& l) {
        int32_t number = 0;
        double real = 0;
        bool flag = false;
        // The value is converted by the member's type before any object is touched, so a failed
        // conversion changes nothing and notes no project. The number then serves both width and
        // type, but only type has its range checked: with 12 line types, 0 and 13 are refused.
        if (member == Factor)
            real = value->ToRealEx();
        else if (member == Invert)
            flag = value->ToBooleanEx();
        else
            number = value->ToIntegerEx();
        // The line type's number is checked before the object is looked at.
        if (member == Type && (number < 1 || number > LineTypeCount()))
            RaiseLangRuntimeErrorFmt(6, {1, LineTypeCount(), number});
        if (target == TGraphicsTarget::TerrainLine) {
            TTerrain* t = nullptr;
            TTerrainLine& line = TerrainLineOf(l, t);
            switch (member) {
            case Width: RaiseLangRuntimeError(34);
            case Type: line.SetLType(*t, number); break;
            case Factor: line.SetLTypeFactor(*t, real); break;
            case Invert: line.SetLTypeInvert(*t, flag); break;
            }
            return;
        }
        if (target == TGraphicsTarget::Layer) {
            TDrawingLayer& layer = LiveLayer(l.AsObject);
            switch (member) {
            case Width: layer.SetLWidth(number); break;
            case Type: layer.SetLType(number); break;
            // A layer's file record keeps no line type factor and no
            // reversal: the session's alone.
            case Factor: layer.SetLTypeFactor(real); ReachedNothingSaved(); break;
            case Invert: layer.SetLTypeInvert(flag); ReachedNothingSaved(); break;
            }
            return;
        }
        if (target != TGraphicsTarget::Item)
            RaiseInterfaceError();
        auto& item = ItemAs<TDrawingItem>(l.AsObject);
        switch (member) {
        case Width: item.SetLWidth(number); break;
        case Type: item.SetLType(number); break;
        case Factor: item.SetLTypeFactor(real); break;
        case Invert: item.SetLTypeInvert(flag); break;
        }
    };
    // The bound index is passed on because a terrain line is found by terrain and index. With -1
    // in its place, LiveElement would report the line as gone.
    return BindValue(link, form, link.AsObject, BoundIndex(link), OnMainThread(read), OnMainThread(write));
}

TValue* TModuleVialtroGraphics::GetFontStyle(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "fontName") {
        link.MatchName();
        // Bound with -1, since a text is an object of its own and not an element of a list. The
        // name is converted between the program's UTF-8 and the script's code page in both
        // directions.
        return BindValue(link, CString, link.AsObject, -1, OnMainThread([](TLink& l) -> TValue* {
            return l.CreateString(ScriptText(ItemAs<TDrawingString>(l.AsObject).FontName));
        }), OnMainThread([](TValue* value, TLink& l) {
            const std::string text = ProgramText(value);
            ItemAs<TDrawingString>(l.AsObject).SetFontName(text);
        }));
    }
    if (name != "fontBold" && name != "fontItalic")
        return nullptr;
    link.MatchName();
    const polyra::vcTFontStyle style = name == "fontBold" ? polyra::vcfsBold : polyra::vcfsItalics;
    return BindValue(link, CBoolean, link.AsObject, -1, OnMainThread([style](TLink& l) -> TValue* {
        return l.CreateBoolean(ItemAs<TDrawingString>(l.AsObject).FontStyle.Contains(style));
    }), OnMainThread([style](TValue* value, TLink& l) {
        const bool on = value->ToBooleanEx();
        auto& text = ItemAs<TDrawingString>(l.AsObject);
        // The change is made on a copy and handed to SetFontStyle, so the item sees it through its
        // setter and the other styles are kept. With a style value of 1 the mask is 2: Bits 5
        // becomes 7 when switched on, and 7 becomes 5 when switched off.
        polyra::vcTFontStyles styles = text.FontStyle;
        const auto bit = static_cast<uint8_t>(1 << style);
        styles.Bits = on ? static_cast<uint8_t>(styles.Bits | bit) : static_cast<uint8_t>(styles.Bits & ~bit);
        text.SetFontStyle(styles);
    }));
}

namespace {

// The extent members of a text or an image, through the item's setters.
struct RExtent {
    // The pointers lead into the item itself and hold only as long as it lives, so an RExtent is
    // taken anew for each access and not stored in a bound value. They are used for reading;
    // writes go through Text or Image.
    double* X;
    double* Y;
    double* Size;
    double* Angle;
    int32_t* Alignment;
    double* Displacement;
    bool* PaperSpace;
    // Exactly one of Text and Image is set, and it tells which class's setters a write has to use.
    TDrawingString* Text;
    TDrawingImage* Image;
};

// Lets texts and images, which have the same extent fields, share one set of members. Any other
// item raises the interface error, so callers need not test for a result with neither pointer set.
RExtent ExtentOf(const void* object)
{
    TGrxItem& item = LiveItem(object);
    if (auto* text = dynamic_cast<TDrawingString*>(&item))
        return {&text->X, &text->Y, &text->Size, &text->Angle, &text->Alignment, &text->Displacement,
                &text->PaperSpace, text, nullptr};
    if (auto* image = dynamic_cast<TDrawingImage*>(&item))
        return {&image->X, &image->Y, &image->Size, &image->Angle, &image->Alignment, &image->Displacement,
                &image->PaperSpace, nullptr, image};
    RaiseInterfaceError();
}

}  // namespace

TValue* TModuleVialtroGraphics::GetExtentItem(TLink& link)
{
    if (link.LookAhead() != ltName)
        return nullptr;
    const std::string name = link.PeekName();
    if (name == "position") {
        link.MatchName();
        // The last argument is empty, so a position is changed one axis at a time and cannot be
        // assigned as a whole vector.
        return BoundVector2(
            link, link.AsObject, -1,
            [](TLink& l, int axis) {
                const RExtent e = ExtentOf(l.AsObject);
                return axis == 0 ? *e.X : *e.Y;
            },
            [](TLink& l, int axis, double v) {
                const RExtent e = ExtentOf(l.AsObject);
                if (e.Text != nullptr)
                    axis == 0 ? e.Text->SetX(v) : e.Text->SetY(v);
                else
                    axis == 0 ? e.Image->SetX(v) : e.Image->SetY(v);
            },
            {});
    }
    enum { Size, Angle, Alignment, Displacement, PaperSpace } member;
    // Real is the type of three of the five members; alignment and paperSpace replace it in their
    // branches. The form must agree with what the read procedure creates for the same member.
    TType* form = CReal;
    if (name == "size")
        member = Size;
    else if (name == "angle")
        member = Angle;
    else if (name == "alignment")
        member = Alignment, form = CInteger;
    else if (name == "displacement")
        member = Displacement;
    else if (name == "paperSpace")
        member = PaperSpace, form = CBoolean;
    else
        return nullptr;
    link.MatchName();
    return BindValue(link, form, link.AsObject, -1, OnMainThread([member](TLink& l) -> TValue* {
        const RExtent e = ExtentOf(l.AsObject);
        switch (member) {
        case Size: return l.CreateReal(*e.Size);
        case Angle: return l.CreateReal(*e.Angle);
        case Alignment: return l.CreateInteger(*e.Alignment);
        case Displacement: return l.CreateReal(*e.Displacement);
        case PaperSpace: return l.CreateBoolean(*e.PaperSpace);
        }
        return nullptr;
    }), OnMainThread([member](TValue* value, TLink& l) {
        double real = 0;
        int32_t number = 0;
        bool flag = false;
        if (member == Alignment)
            number = value->ToIntegerEx();
        else if (member == PaperSpace)
            flag = value->ToBooleanEx();
        else
            real = value->ToRealEx();
        const RExtent e = ExtentOf(l.AsObject);
        // A generic lambda, because the two classes are written through setters of the same names
        // on two different pointer types. The switch is compiled once for each, so a new member
        // needs its setter in both classes.
        const auto set = [&](auto* item) {
            switch (member) {
            case Size: item->SetSize(real); break;
            case Angle: item->SetAngle(real); break;
            case Alignment: item->SetAlignment(number); break;
            case Displacement: item->SetDisplacement(real); break;
            case PaperSpace: item->SetPaperSpace(flag); break;
            }
        };
        if (e.Text != nullptr)
            set(e.Text);
        else
            set(e.Image);
    }));
}

// Serves "points" of a drawing line or a terrain contour as a list that answers a length or an
// index request. The list is read-only as a whole; single coordinates are written through the
// vectors it gives out.
TValue* TModuleVialtroGraphics::GetPoint2List(TLink& link, TGraphicsTarget target)
{
    if (link.LookAhead() != ltName || link.PeekName() != "points")
        return nullptr;
    link.MatchName();
    if (FVector2List == nullptr)
        FVector2List = ModuleListType(*this, "Vector2");
    return BindValue(link, FVector2List, link.AsObject, BoundIndex(link),
                     OnMainThread([this, target](TLink& l) -> TValue* {
                         int32_t count = 0;
                         if (target == TGraphicsTarget::Item) {
                             count = ItemAs<TDrawingLine>(l.AsObject).Count();
                         } else if (target == TGraphicsTarget::TerrainContour) {
                             TTerrain* t = nullptr;
                             count = ContourOf(l, t).Count();
                         } else {
                             RaiseInterfaceError();
                         }
                         if (l.LookAhead() == ltLength)
                             return l.CreateInteger(count);
                         if (l.LookAhead() != ltIndex)
                             return nullptr;
                         // The range follows the count just read: with 4 vertices, 0 to 3 are
                         // accepted.
                         const int32_t vertex = l.ValidateIndex(0, count - 1);
                         // The vertex is found again at each read and write.
                         const auto read = [target, vertex](TLink& m, int axis) -> double {
                             if (target == TGraphicsTarget::Item) {
                                 const auto& line = ItemAs<TDrawingLine>(m.AsObject);
                                 // The index was valid when the element was asked for, but the
                                 // script may hold the vector while points are deleted. Vertex 3
                                 // of a line cut down to 3 points raises here instead of reading
                                 // past the end.
                                 if (vertex >= line.Count())
                                     RaiseObjectGone();
                                 return axis == 0 ? line.GetPointX(vertex) : line.GetPointY(vertex);
                             }
                             TTerrain* t = nullptr;
                             const TTerrainContour& contour = ContourOf(m, t);
                             if (vertex >= contour.Count())
                                 RaiseObjectGone();
                             const TTerrainContourPoint& p = contour.GetPoint(vertex);
                             return axis == 0 ? p.X : p.Y;
                         };
                         const auto write = [target, vertex](TLink& m, int axis, double v) {
                             if (target == TGraphicsTarget::Item) {
                                 auto& line = ItemAs<TDrawingLine>(m.AsObject);
                                 if (vertex >= line.Count())
                                     RaiseObjectGone();
                                 TDrawingVertexR* p = line.GetPoint(vertex);
                                 axis == 0 ? p->SetX(v) : p->SetY(v);
                                 return;
                             }
                             TTerrain* t = nullptr;
                             TTerrainContour& contour = ContourOf(m, t);
                             if (vertex >= contour.Count())
                                 RaiseObjectGone();
                             TTerrainContourPoint& p = contour.GetPoint(vertex);
                             (axis == 0 ? p.X : p.Y) = v;
                         };
                         return BoundVector2(l, l.AsObject, BoundIndex(l), read, write, {});
                     }), {});
}

TValue* TModuleVialtroGraphics::GetSelectable(TLink& link, TGraphicsTarget target)
{
    if (link.LookAhead() != ltName || link.PeekName() != "selected")
        return nullptr;
    link.MatchName();
    // The set procedure is empty, so "selected" can only be read; scripts change the selection
    // with select and deselect. For terrain elements the answer needs no view that lists them,
    // unlike those two functions.
    return BindValue(link, CBoolean, link.AsObject, BoundIndex(link), OnMainThread([target](TLink& l) -> TValue* {
        if (target == TGraphicsTarget::Item)
            return l.CreateBoolean(LiveItem(l.AsObject).ItemSelected());
        TTerrain& terrain = LiveTerrain(l.AsObject);
        const bool point = target == TGraphicsTarget::TerrainPoint;
        if (!point && target != TGraphicsTarget::TerrainLine)
            RaiseInterfaceError();
        const int32_t index = LiveElement(l, point ? terrain.PointCount() : terrain.POBCount());
        // The element's own selection mark, which its view items read.
        const TTerrainElementItem element(terrain, point ? TTerrainElementKind::tePoint : TTerrainElementKind::teLine,
                                          index);
        return l.CreateBoolean(element.GetSelected());
    }), {});
}

TValue* TModuleVialtroGraphics::DrawableValue(TLink& link, TGrxItem& item)
{
    if (CDrawable == nullptr)
        CDrawable = ModuleType(*this, "Drawable");
    // The value holds the item's plain address and does not own it. The get procedure also keeps
    // this module's pointer, so the module has to outlive the values it makes.
    return BindValue(link, CDrawable, &item, -1, OnMainThread([this](TLink& l) { return GetDrawable(l); }), {});
}

// Gives a declared class function its execute procedure, chosen by class and function name. A name
// not known here fails at binding, before a script can call it.
void TModuleVialtroGraphics::BindMemberFunction(const std::string& className, const std::string& name, TType& form)
{
    // ClassFunction decides by name whether the procedure runs as an edit: insertPoint and
    // deletePoint do, select and deselect do not, so changing the selection alone marks no
    // project. A new function whose name begins with "get" would be treated as a reader and must
    // not change saved data.
    const auto bind = [&form, &name](TExecuteProc proc) { form.ExecuteProc = ClassFunction(name, std::move(proc)); };
    if (className == "Transformable2") {
        // Declared, without an implementation: a call fails with "Cannot
        // execute external function".
        if (name == "transform" || name == "translate" || name == "rotate" || name == "scale") {
            // Returning here matters as much as the null: falling through would reach the error at
            // the end and fail the binding of a function that is meant to stay declared.
            form.ExecuteProc = nullptr;
            return;
        }
    } else if (className == "Selectable") {
        if (name == "select")
            return bind([](TLink& link) -> TValue* {
                // Argument 0 is the value the method was called on, so the declared parameters
                // start at 1.
                TValue* self = link.GetArgument(0)->Value;
                TGrxItem* item = SelectableItem(*self->Link, TargetOfSelf(*self));
                if (item == nullptr)
                    RaiseLangRuntimeErrorText("Item not shown in a view");
                const bool already = item->SelectItem();
                // An item may belong to no view, in which case the selection stands and there is
                // nothing to refresh.
                if (TGrx* grx = item->GetGrx()) {
                    grx->CurrentData.Item = 0;
                    grx->ChangeWorld();
                }
                return link.CreateBoolean(already);
            });
        if (name == "deselect")
            return bind([](TLink& link) -> TValue* {
                TValue* self = link.GetArgument(0)->Value;
                TGrxItem* item = SelectableItem(*self->Link, TargetOfSelf(*self));
                // An element that no view lists is passed over quietly here, whereas select raises
                // an error for it.
                if (item == nullptr)
                    return nullptr;
                item->DeselectItem();
                if (TGrx* grx = item->GetGrx())
                    grx->ChangeWorld();
                return nullptr;
            });
    } else if (className == "Point2List") {
        if (name == "insertPoint")
            return bind([](TLink& link) -> TValue* {
                TValue* self = link.GetArgument(0)->Value;
                // All arguments are converted before the object is looked up, so a bad argument
                // leaves the points as they were.
                const int32_t at = link.GetArgument(1)->Value->ToIntegerEx();
                const double x = link.GetArgument(2)->Value->ToRealEx();
                const double y = link.GetArgument(3)->Value->ToRealEx();
                const TGraphicsTarget target = TargetOfSelf(*self);
                if (target == TGraphicsTarget::TerrainContour) {
                    TTerrain* t = nullptr;
                    TTerrainContour& contour = ContourOf(*self->Link, t);
                    // Every negative position is passed as -1, so -3 and -1 have the same effect.
                    contour.NewPoint(at < 0 ? -1 : at, x, y);
                    // The limits depend on the points and are worked out after the insertion. The
                    // view is told last, when the limits, the terrain's flag and its streams
                    // already match the new points.
                    contour.ReCalcLimits();
                    t->ContoursChanged = true;
                    t->InvalidateStreams();
                    if (TGrx* grx = contour.GetGrx())
                        grx->ChangeWorld();
                    return nullptr;
                }
                auto& line = ItemAs<TDrawingLine>(self->Link->AsObject);
                // A position equal to the count is allowed, being the place after the last point:
                // with 4 points, 4 passes and 5 raises with the range 0 to 4. Deleting is stricter
                // and stops at 3.
                if (at > line.Count())
                    RaiseLangRuntimeErrorFmt(6, {0, line.Count(), at});
                line.AddPoint(at, x, y, 0, true);
                line.SetLimitsInvalidated(true);
                return nullptr;
            });
        if (name == "deletePoint")
            return bind([](TLink& link) -> TValue* {
                TValue* self = link.GetArgument(0)->Value;
                const int32_t at = link.GetArgument(1)->Value->ToIntegerEx();
                if (TargetOfSelf(*self) == TGraphicsTarget::TerrainContour) {
                    TTerrain* t = nullptr;
                    TTerrainContour& contour = ContourOf(*self->Link, t);
                    // The check must come before the erase, which needs an iterator to an existing
                    // element. With 5 points, 4 is the last position accepted; an empty contour
                    // refuses every position.
                    if (at < 0 || at >= contour.Count())
                        RaiseLangRuntimeErrorFmt(6, {0, contour.Count() - 1, at});
                    contour.PointList.erase(contour.PointList.begin() + at);
                    contour.ReCalcLimits();
                    t->ContoursChanged = true;
                    t->InvalidateStreams();
                    if (TGrx* grx = contour.GetGrx())
                        grx->ChangeWorld();
                    return nullptr;
                }
                auto& line = ItemAs<TDrawingLine>(self->Link->AsObject);
                if (at < 0 || at >= line.Count())
                    RaiseLangRuntimeErrorFmt(6, {0, line.Count() - 1, at});
                line.DeletePoint(at);
                return nullptr;
            });
    }
    // Reached for an unknown class and for an unknown function of a known one, since each
    // recognised name has returned by now. The message names both, in the form Selectable.toggle.
    RaiseLangRuntimeErrorFmt(43, {className + "." + name});
}

}  // namespace vialtro

/*
 * Keeps the attributes and the item list of one drawing layer and moves both to and from the
 * project stream. Items enter the list through the New functions, InsertSymbol, AddItem or a load,
 * and leave it through TakeItem, which hands ownership back to the caller. Attribute setters store
 * the value and then notify the project, while visibility and selectability are kept by each view
 * and are looked up there on every call. Saving writes the layer record first and then one record
 * per item; loading reads them in the same order and needs the item count from the first.
 */
#include "graphics/drawing_layer.h"

#include "document/field_stream.h"
#include "document/project.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_line.h"
#include "graphics/drawing_point.h"
#include "graphics/drawing_string.h"
#include "graphics/drawing_symbol.h"
#include "graphics/drawing_view.h"
#include "graphics/layer_view_vars.h"
#include "graphics/polygon_pattern_library.h"

#include <algorithm>

namespace vialtro {

TDrawingLayer::TDrawingLayer(TCloneable* aOwner) : TUndoClient(aOwner), Pattern(&NonePolygonPattern()) {}

TDrawingLayer::~TDrawingLayer() = default;

TDrawing* TDrawingLayer::Drawing() const { return dynamic_cast<TDrawing*>(Owner); }

void TDrawingLayer::Notify() const
{
    // A layer that has no project has nothing to mark as changed, so the setters work on it
    // without effect beyond the layer.
    if (TProject* project = Project())
        project->Change();
}

std::unique_ptr<TCloneable> TDrawingLayer::AddItem(std::unique_ptr<TCloneable> item)
{
    auto* drawingItem = dynamic_cast<TDrawingItem*>(item.get());
    // An object that is not a drawing item goes back to the caller untouched; a null answer means
    // the layer has taken ownership.
    if (!drawingItem)
        return item;
    // Ownership is released only after the cast has succeeded, because from here the list entry
    // owns the same object under its item type.
    item.release();
    drawingItem->Owner = this;
    List.emplace_back(drawingItem);
    drawingItem->SetLimitsInvalidated(true);
    return nullptr;
}

std::unique_ptr<TCloneable> TDrawingLayer::ExtractItem(TCloneable* item)
{
    // A failed cast gives null, which TakeItem answers with null, so a foreign object leaves the
    // list as it is.
    return TakeItem(dynamic_cast<TDrawingItem*>(item));
}

TDrawingItem* TDrawingLayer::Item(int32_t i) const
{
    return i >= 0 && i < Count() ? List[static_cast<size_t>(i)].get() : nullptr;
}

void TDrawingLayer::SetName(const std::string& Value)
{
    // Without this test the layer would find itself under its own name and be renamed: setting
    // "Wall" on "Wall" would give "Wall1".
    if (Value == Name)
        return;
    std::string candidate = Value;
    // Each try appends the number to the requested value, not to the last candidate: with "Wall"
    // and "Wall1" taken the result is "Wall2", never "Wall11". A layer without a drawing takes the
    // value unchecked.
    if (TDrawing* drawing = Drawing())
        for (int n = 1; drawing->LayerByName(candidate); ++n)
            candidate = Value + std::to_string(n);
    Name = candidate;
}

void TDrawingLayer::SetColor(int32_t Value)
{
    Color = Value;
    Notify();
}

void TDrawingLayer::SetLWidth(int32_t Value)
{
    LWidth = Value;
    Notify();
}

void TDrawingLayer::SetLType(int32_t Value)
{
    LType = Value;
    Notify();
}

void TDrawingLayer::SetLTypeFactor(double Value)
{
    LTypeFactor = Value;
    Notify();
}

void TDrawingLayer::SetLTypeInvert(bool Value)
{
    LTypeInvert = Value;
    Notify();
}

void TDrawingLayer::SetPattern(TPolygonPattern* Value)
{
    // Null is replaced by the shared empty pattern, so Pattern can be dereferenced without a test,
    // as LayerPatternCode does when saving.
    Pattern = Value ? Value : &NonePolygonPattern();
    // Items may be hatched by layer, so what they cached for the former pattern is dropped before
    // the project hears of the change.
    for (auto& item : List)
        item->InvalidatePatternCache();
    Notify();
}

void TDrawingLayer::SetPatternX(double Value)
{
    PatternX = Value;
    Notify();
}

void TDrawingLayer::SetPatternY(double Value)
{
    PatternY = Value;
    Notify();
}

void TDrawingLayer::SetPatternAngle(double Value)
{
    PatternAngle = Value;
    Notify();
}

void TDrawingLayer::SetPatternScale(double Value)
{
    PatternScale = Value;
    Notify();
}

namespace {

TLayerViewVars* VarsIn(const TDrawingLayer& layer, TProjectView* grx)
{
    // A null view, or one that is not a drawing view, fails the cast and gives null; the getters
    // then answer true and the setters store nothing.
    auto* view = dynamic_cast<IDrawingView*>(grx);
    return view ? view->LayerViewVars(layer) : nullptr;
}

}  // namespace

void TDrawingLayer::SetVisible(bool AVisible, TProjectView* Grx)
{
    if (TLayerViewVars* vars = VarsIn(*this, Grx))
        vars->Visible = AVisible;
    Notify();
}

void TDrawingLayer::SetSelectable(bool ASelectable, TProjectView* Grx)
{
    if (TLayerViewVars* vars = VarsIn(*this, Grx))
        vars->Selectable = ASelectable;
    Notify();
}

bool TDrawingLayer::GetVisible(TProjectView* Grx) const
{
    TLayerViewVars* vars = VarsIn(*this, Grx);
    return vars ? vars->Visible : true;
}

bool TDrawingLayer::GetSelectable(TProjectView* Grx) const
{
    TLayerViewVars* vars = VarsIn(*this, Grx);
    return vars ? vars->Selectable : true;
}

// ---- items ------------------------------------------------------------------

template <class T>
T* TDrawingLayer::NewItem()
{
    // The item is built with this layer as owner and is in the list before its defaults are set.
    // The raw pointer stays good after the move, since moving a unique_ptr does not move the
    // object.
    auto item = std::make_unique<T>(this);
    T* p = item.get();
    List.push_back(std::move(item));
    p->SetDefaults();
    return p;
}

TDrawingLine* TDrawingLayer::NewLine() { return NewItem<TDrawingLine>(); }

TDrawingCircle* TDrawingLayer::NewArc() { return NewItem<TDrawingCircle>(); }

TDrawingPoint* TDrawingLayer::NewPoint() { return NewItem<TDrawingPoint>(); }

TDrawingString* TDrawingLayer::NewString() { return NewItem<TDrawingString>(); }

std::unique_ptr<TDrawingItem> TDrawingLayer::TakeItem(TDrawingItem* item)
{
    // From the back: deletions run last first (every item of a layer, the
    // pieces a join absorbed), which then costs no search and no shift.
    auto it = std::find_if(List.rbegin(), List.rend(), [&](const auto& i) { return i.get() == item; });
    // Null is refused along with an item the layer does not hold, so callers may pass the result
    // of a failed cast.
    if (!item || it == List.rend())
        return nullptr;
    // The pointer is moved out before the erase, which would otherwise destroy the item with its
    // list entry.
    std::unique_ptr<TDrawingItem> taken = std::move(*it);
    // A reverse iterator's base lies one place after its element, hence the step forward first:
    // for the last of three items base() is the end, and next(it).base() is index 2.
    List.erase(std::next(it).base());
    return taken;
}

void TDrawingLayer::RemoveItem(TDrawingItem* item)
{
    // The item is freed when this local goes out of scope, after the notification; an item not
    // found causes neither.
    std::unique_ptr<TDrawingItem> taken = TakeItem(item);
    if (taken)
        Notify();
}

void TDrawingLayer::DeleteAll()
{
    TUndo* undo = GetUndo();
    // Counting down keeps the remaining indices valid whether or not an item leaves the list
    // during its turn.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        TDrawingItem* item = Item(i);
        if (undo)
            undo->AddAction(atDeleted, item);
        else
            RemoveItem(item);
    }
}

int32_t TDrawingLayer::CountItems(int32_t Kind, bool Param) const
{
    int32_t n = 0;
    for (const auto& item : List) {
        if (item->ItemType != Kind)
            continue;
        if (Kind == DrawingCircleKind) {
            // With Param true this keeps the circles whose Closed is false, with Param false those
            // whose Closed is true. Other kinds ignore Param.
            if (static_cast<const TDrawingCircle&>(*item).Closed != !Param)
                continue;
        }
        ++n;
    }
    return n;
}

void TDrawingLayer::FixIntegrity()
{
    // Runs from the back because a removal shifts the items behind it, which have already been
    // visited.
    for (int32_t i = Count() - 1; i >= 0; --i) {
        TDrawingItem* item = Item(i);
        if (item->LTypeFactor > 1e100)
            item->LTypeFactor = 1;
        if (item->ItemType == DrawingLineKind && static_cast<TDrawingLine*>(item)->Count() == 0)
            TakeItem(item);
    }
}

// ---- stream -------------------------------------------------------------------

namespace {

// Gives the int32 stored for a pattern. By layer and none share code 2, so a by-layer pattern is
// read back as none.
int32_t LayerPatternCode(const TPolygonPattern* p, const TCloneable& layer)
{
    if (p->Tag == ppSolid)
        return 3;
    if (p->Tag == ppGeometric)
        return GeometricPatternCode(p, layer);
    return 2;
}

TPolygonPattern* LayerPatternFromCode(int32_t code, const TCloneable& layer)
{
    if (code <= 2)
        return &NonePolygonPattern();
    if (code == 3)
        return &SolidPolygonPattern();
    return GeometricPatternFromCode(code, layer);
}

}  // namespace

void TDrawingLayer::SaveToStream(TStream& St) const
{
    // A line without vertices (one a script made and gave none yet) is not
    // written: the integrity repair after every read removes it, and the
    // layer would come back other than it went.
    const auto written = [](const TDrawingItem& item) {
        return item.ItemType != DrawingLineKind || static_cast<const TDrawingLine&>(item).Count() > 0;
    };
    int32_t count = 0;
    // The count uses the same test as the writing loop below; if the two differed, a reader would
    // stop early or run past the layer's last item.
    for (const auto& item : List)
        count += written(*item) ? 1 : 0;
    TFieldWriter w(St);
    StreamBeginRecord(St);
    w.AnsiText(Name);
    w.Int32(LType);
    w.Int32(Color);
    w.Int32(LWidth);
    w.Int32(count);
    w.Int32(0);
    w.Int32(LayerPatternCode(Pattern, *this));
    // A layer left out of the prints says so in one field more, after those
    // every reader knows (a reader that does not know it ends the record
    // before it); a printed layer writes the record as it always was.
    if (!Printable)
        w.Bool(false);
    StreamEndRecord(St);
    for (const auto& item : List) {
        if (!written(*item))
            continue;
        StreamBeginRecord(St);
        w.Int32(item->ItemType);
        item->SaveToStream(St);
        StreamEndRecord(St);
    }
}

// Fills a new layer from the stream. Fields after the name are read only while enough bytes
// remain, so a shorter record leaves the line type, colour and width at their present values.
bool TDrawingLayer::LoadFromStream(TStream& St)
{
    const int32_t length = StreamReadRecord(St);
    if (length < 0)
        return false;
    int32_t count = 0, code = 0;
    {
        TFieldReader r(St, length);
        const std::string name = r.AnsiText();
        // Goes through the uniqueness check, so a layer read into a drawing that already has the
        // name comes in under a numbered one.
        SetName(name);
        if (r.Remaining() >= 4)
            LType = StoredLineType(r.Int32(), *this, 1, 1);
        if (r.Remaining() >= 4)
            Color = r.Int32();
        if (r.Remaining() >= 4)
            LWidth = r.Int32();
        if (r.Remaining() >= 4)
            count = r.Int32();
        // Steps over the reserved field; the pattern code behind it would be misread without this.
        if (r.Remaining() >= 4)
            r.Int32();
        if (r.Remaining() >= 4)
            code = r.Int32();
        // The flag is written only for a layer left out of the prints, so its absence means
        // printable.
        Printable = r.Remaining() >= 1 ? r.Bool() : true;
        StreamEndRecord(St);
    }
    Pattern = LayerPatternFromCode(code, *this);
    // Each item is a record of the block: a damaged count ends where the
    // records do.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t itemLength = StreamReadRecord(St);
        if (itemLength < 0)
            break;
        TFieldReader r(St, itemLength);
        const int32_t kind = r.Int32();
        // An unknown kind yields no item, and closing the record then skips its bytes, so the
        // items after it are still read.
        if (r.Complete()) {
            if (std::unique_ptr<TDrawingItem> item = NewDrawingItemOfKind(kind, *this)) {
                TDrawingItem* p = item.get();
                List.push_back(std::move(item));
                p->LoadFromStream(St);
            }
        }
        StreamEndRecord(St);
    }
    return true;
}

std::unique_ptr<TCloneable> TDrawingLayer::NewClone(TCloneable* aOwner) const
{
    return std::make_unique<TDrawingLayer>(Owner);
}

// Copies attributes and view settings but not the items: a clone starts with an empty list of its
// own.
void TDrawingLayer::AssignTo(TCloneable& clone) const
{
    auto* c = dynamic_cast<TDrawingLayer*>(&clone);
    if (!c)
        return;
    c->Name = Name;
    c->LType = LType;
    c->Color = Color;
    c->LWidth = LWidth;
    c->Pattern = Pattern;
    c->Printable = Printable;
    c->SetViewSettings(ViewSettings());
}

// Collects one entry per view that knows the layer. When no view does, for instance while the
// layer is out of its drawing, the settings held from before are returned instead of an empty
// list.
std::vector<TDrawingLayer::TKeptViewSettings> TDrawingLayer::ViewSettings() const
{
    std::vector<TKeptViewSettings> kept;
    bool known = false;
    if (TProject* project = Project())
        for (auto& view : project->ListOfGrx)
            if (auto* dv = dynamic_cast<IDrawingView*>(view.get()))
                if (const TLayerViewVars* vv = dv->LayerViewVars(*this)) {
                    known = true;
                    kept.push_back({dv, vv->Visible, vv->Selectable});
                }
    return known ? kept : TakenOutViewSettings;
}

void TDrawingLayer::SetViewSettings(const std::vector<TKeptViewSettings>& Kept)
{
    bool known = false;
    if (TProject* project = Project())
        for (auto& view : project->ListOfGrx)
            if (auto* dv = dynamic_cast<IDrawingView*>(view.get()))
                if (TLayerViewVars* vv = dv->LayerViewVars(*this)) {
                    known = true;
                    // A view without an entry in Kept keeps the values it has.
                    for (const TKeptViewSettings& k : Kept)
                        if (k.View == dv) {
                            vv->Visible = k.Visible;
                            vv->Selectable = k.Selectable;
                        }
                }
    // No view could take the settings, so they are held here until ViewSettings asks for them
    // again.
    if (!known)
        TakenOutViewSettings = Kept;
}

TDrawingSymbol* TDrawingLayer::InsertSymbol(int32_t SymbolIdx)
{
    TDrawing* drawing = Drawing();
    TSymbolComponent* symbol = drawing ? drawing->Symbol(SymbolIdx) : nullptr;
    // An index without a definition, or a layer outside a drawing, adds nothing and gives null.
    if (!symbol)
        return nullptr;
    auto instance = std::make_unique<TDrawingSymbol>(this);
    instance->Symbol = symbol;
    TDrawingSymbol* p = instance.get();
    List.push_back(std::move(instance));
    return p;
}

// Builds an empty item with the layer as owner but does not list it; the caller must add it and
// load or fill it.
std::unique_ptr<TDrawingItem> NewDrawingItemOfKind(int32_t Kind, TDrawingLayer& Layer)
{
    switch (Kind) {
    case DrawingLineKind:
        return std::make_unique<TDrawingLine>(&Layer);
    case DrawingCircleKind:
        return std::make_unique<TDrawingCircle>(&Layer);
    case DrawingEllipseKind:
        return std::make_unique<TDrawingEllipse>(&Layer);
    case DrawingStringKind:
        return std::make_unique<TDrawingString>(&Layer);
    case DrawingSymbolKind:
        return std::make_unique<TDrawingSymbol>(&Layer);
    case DrawingKlothKind:
        return std::make_unique<TDrawingKloth>(&Layer);
    case DrawingImageKind:
        return std::make_unique<TDrawingImage>(&Layer);
    case DrawingPointKind:
        return std::make_unique<TDrawingPoint>(&Layer);
    default:
        return nullptr;
    }
}

}  // namespace vialtro

/*
 * Keeps a drawing's layers, its current layer, its symbol definitions and the line types that
 * imports added, and moves them between the drawing, the undo history and the project file. The
 * constructor makes the first layer and the removal paths here refuse to take it, so there is a
 * layer to fall back on when the current one goes. A layer is registered with the project's
 * drawing views once it is in the list and unregistered before it leaves. ExtractItem and AddItem
 * pass ownership to and from the history, while DeleteLayer destroys at once. At the end,
 * RegisterPlanDrawing wraps the project's image and pattern factories so that what the plan
 * drawing uses is collected too.
 */
#include "graphics/drawing.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/field_stream.h"
#include "document/kes_file.h"
#include "document/project.h"
#include "document/record_stream.h"
#include "document/stream_helpers.h"
#include "document/undo.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_circle.h"
#include "graphics/project_image_set.h"
#include "graphics/drawing_image.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_view.h"
#include "graphics/layer_view_vars.h"
#include "graphics/line_type.h"
#include "graphics/symbol_component.h"
#include "graphics/polygon_pattern.h"
#include "graphics/project_polygon_patterns.h"

#include <algorithm>

namespace vialtro {

namespace {

// Three-way comparison byte by byte, folding only a to z. Greek letters are compared by their
// encoded bytes, so their case still counts. When one name is the start of the other, the shorter
// comes first: "axis" goes before "AXIS 1".
int CompareNames(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // Unsigned, because where char is signed the bytes of non-ASCII letters would be negative
        // and sort before the ASCII ones.
        unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<unsigned char>(ca - 32);
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<unsigned char>(cb - 32);
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Passes over a null or non-geometric pattern and one whose namespace and name are listed already,
// so equal patterns held by different objects give one entry, the first met. The list only borrows
// the pointers.
void AddPattern(TPolygonPattern* p, std::vector<TPolygonPattern*>& list)
{
    if (p && p->Tag == ppGeometric && IndexOfPolygonPattern(p->Namespace, p->Name, list) < 0)
        list.push_back(p);
}

}  // namespace

TDrawing::TDrawing(TCloneable* aOwner) : TUndoClient(aOwner)
{
    CarbonObject = std::make_unique<TDrawingCarbonItem>(this);
    // The layer has to exist before CarbonObject can be given to it; CurrentLayer has no layer to
    // return until the next statement has run.
    NewLayer(TranslateText("Βασική"));
    CarbonObject->Owner = GetDefaultLayer();
}

TDrawing::~TDrawing()
{
    // CarbonObject goes first because its Owner points at a layer that the next line destroys.
    CarbonObject.reset();
    LayerList.clear();
}

int32_t TDrawing::TotalCount() const
{
    int32_t n = 0;
    for (const auto& l : LayerList)
        n += l->Count();
    return n;
}

TDrawingLayer* TDrawing::Layer(int32_t i) const
{
    // The range is tested before the cast, since a negative index would turn into a huge size_t.
    // The accessors and setters below rely on the null for a bad index.
    return i >= 0 && i < Count() ? LayerList[static_cast<size_t>(i)].get() : nullptr;
}

std::string TDrawing::GetDefaultLayerName() const
{
    TDrawingLayer* l = GetDefaultLayer();
    return l ? l->Name : std::string();
}

// The current layer is not stored separately: it is whatever layer owns CarbonObject. Code that
// removes a layer must therefore move that Owner first.
TDrawingLayer* TDrawing::CurrentLayer() const { return dynamic_cast<TDrawingLayer*>(CarbonObject->Owner); }

// Exact match, unlike CompareNames: "Roads" and "roads" are two different layers here.
TDrawingLayer* TDrawing::LayerByName(const std::string& aName) const
{
    for (const auto& l : LayerList)
        if (l->Name == aName)
            return l.get();
    return nullptr;
}

// Sorts afresh on each call, so the index is valid only until a layer is added, removed or
// renamed. With the list default, "b", "A", index 1 gives "A" and index 2 gives "b".
TDrawingLayer* TDrawing::LayerSorted(int32_t i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    if (i == 0)
        return GetDefaultLayer();
    std::vector<TDrawingLayer*> others;
    for (size_t k = 1; k < LayerList.size(); ++k)
        others.push_back(LayerList[k].get());
    // Stable, so names that differ only in ASCII letter case compare equal and keep their display
    // order from one call to the next.
    std::stable_sort(others.begin(), others.end(),
                     [](TDrawingLayer* a, TDrawingLayer* b) { return CompareNames(a->Name, b->Name) < 0; });
    return others[static_cast<size_t>(i - 1)];
}

void TDrawing::RegisterLayer(TDrawingLayer& layer)
{
    if (TProject* project = Project())
        for (auto& view : project->ListOfGrx)
            if (auto* dv = dynamic_cast<IDrawingView*>(view.get()))
                dv->RegisterDrawingLayer(layer);
}

// Views receive a reference, so this must run while the layer is still alive.
void TDrawing::UnregisterLayer(TDrawingLayer& layer)
{
    if (TProject* project = Project())
        for (auto& view : project->ListOfGrx)
            if (auto* dv = dynamic_cast<IDrawingView*>(view.get()))
                dv->UnregisterDrawingLayer(layer);
}

TDrawingCircle* TDrawing::AddDebugArc(double CenterX, double CenterY, double Radius, double aStartAngle,
                                      double aEndAngle, int32_t Color)
{
    // Looked up first because NewLayer never reuses a name: a second call would otherwise make
    // "Debug 1".
    TDrawingLayer* layer = LayerByName("Debug");
    if (!layer)
        layer = NewLayer("Debug");
    TDrawingCircle* arc = layer->NewArc();
    arc->SetColor(Color);
    arc->SetCenterX(CenterX);
    arc->SetCenterY(CenterY);
    arc->SetStartAngle(aStartAngle);
    arc->SetEndAngle(aEndAngle);
    arc->SetRad(Radius);
    return arc;
}

TDrawingLayer* TDrawing::NewLayer(const std::string& aName)
{
    std::string name = aName;
    // Tries numbers from 1 until a name is free: with "Road" and "Road 1" taken, the result is
    // "Road 2".
    for (int n = 1; LayerByName(name); ++n)
        name = aName + " " + std::to_string(n);
    auto layer = std::make_unique<TDrawingLayer>(this);
    layer->Name = name;
    // Taken before the move, which leaves the smart pointer null. Registration comes last so that
    // the views are given a layer that is already named and listed.
    TDrawingLayer* p = layer.get();
    LayerList.push_back(std::move(layer));
    RegisterLayer(*p);
    return p;
}

TAddedLineTypes::TAddedLineTypes(TCloneable* aOwner, int32_t aFirst, int32_t aCount)
    : TCloneable(aOwner), First(aFirst), Count(aCount)
{
}

TAddedLineTypes::~TAddedLineTypes() = default;

TAddedLineTypes* TDrawing::NoteAddedLineTypes(int32_t First)
{
    // Built-in types are refused, so they never enter the history. Numbers start at 1: if First is
    // 10 and the list holds 12 types, the object covers 10, 11 and 12, a count of 3, while First
    // 13 gives null.
    if (First <= BuiltInLineTypeCount || First > LineTypeCount())
        return nullptr;
    AddedLineTypes.push_back(std::make_unique<TAddedLineTypes>(this, First, LineTypeCount() - First + 1));
    return AddedLineTypes.back().get();
}

// The return value tells the outcome: null means the drawing now owns the item, and an item handed
// back was refused and still belongs to the caller.
std::unique_ptr<TCloneable> TDrawing::AddItem(std::unique_ptr<TCloneable> item)
{
    if (auto* added = dynamic_cast<TAddedLineTypes*>(item.get())) {
        if (added->Owner != this)
            return item;
        PutBackLineTypes(added->Taken);
        AddedLineTypes.emplace_back(static_cast<TAddedLineTypes*>(item.release()));
        return nullptr;
    }
    auto* layer = dynamic_cast<TDrawingLayer*>(item.get());
    if (!layer || layer->Owner != this || std::any_of(LayerList.begin(), LayerList.end(),
                                                      [&](const auto& l) { return l.get() == layer; }))
        return item;
    item.release();
    // Never before position 1, so the default layer stays first, and never past the end if the
    // list has shrunk. A layer taken out at 4 returns at 3, the end, when only three layers
    // remain.
    const auto at = std::clamp<size_t>(layer->TakenOutAt, 1, LayerList.size());
    LayerList.emplace(LayerList.begin() + static_cast<std::ptrdiff_t>(at), layer);
    // Registration precedes the loop below, which looks up each view's settings for this layer and
    // overwrites them with the kept ones. The kept view pointer is only compared, not followed,
    // because that view may have closed meanwhile.
    RegisterLayer(*layer);
    if (TProject* project = Project())
        for (auto& view : project->ListOfGrx)
            if (auto* dv = dynamic_cast<IDrawingView*>(view.get()))
                if (TLayerViewVars* vv = dv->LayerViewVars(*layer))
                    for (const auto& kept : layer->TakenOutViewSettings)
                        if (kept.View == dv) {
                            vv->Visible = kept.Visible;
                            vv->Selectable = kept.Selectable;
                        }
    layer->TakenOutViewSettings.clear();
    return nullptr;
}

// Null means the item is not held here or is the default layer. Otherwise the caller becomes the
// owner.
std::unique_ptr<TCloneable> TDrawing::ExtractItem(TCloneable* item)
{
    const auto added = std::find_if(AddedLineTypes.begin(), AddedLineTypes.end(),
                                    [&](const auto& a) { return a.get() == item; });
    if (added != AddedLineTypes.end()) {
        // The types can leave only while they end the list: First 10 and Count 3 need a list of
        // exactly 12. Otherwise only this object goes out and the types stay where they are.
        TAddedLineTypes& types = **added;
        // Types added after them (by another project) keep them in.
        if (LineTypeCount() == types.First + types.Count - 1)
            types.Taken = TakeLineTypesFrom(types.First);
        // Released before the erase, which would otherwise destroy the object about to be
        // returned. The layer branch below does the same.
        std::unique_ptr<TCloneable> taken(added->release());
        AddedLineTypes.erase(added);
        return taken;
    }
    auto it = std::find_if(LayerList.begin(), LayerList.end(), [&](const auto& l) { return l.get() == item; });
    if (it == LayerList.end() || it == LayerList.begin())
        return nullptr;
    TDrawingLayer& layer = **it;
    // The position and the view settings are noted while the layer is still listed and registered;
    // AddItem uses both to restore it.
    layer.TakenOutAt = static_cast<size_t>(it - LayerList.begin());
    layer.TakenOutViewSettings.clear();
    if (TProject* project = Project())
        for (auto& view : project->ListOfGrx)
            if (auto* dv = dynamic_cast<IDrawingView*>(view.get()))
                if (const TLayerViewVars* vv = dv->LayerViewVars(layer))
                    layer.TakenOutViewSettings.push_back({dv, vv->Visible, vv->Selectable});
    // Without this CurrentLayer would go on returning a layer that is no longer in the drawing.
    if (CurrentLayer() == &layer)
        CarbonObject->Owner = GetDefaultLayer();
    UnregisterLayer(layer);
    std::unique_ptr<TCloneable> taken(it->release());
    LayerList.erase(it);
    return taken;
}

// Destroys the layer and its items without recording anything, so pointers to them are dead
// afterwards. Null, a layer of another drawing and the default layer are ignored.
void TDrawing::DeleteLayer(TDrawingLayer* LayerToDel)
{
    auto it = std::find_if(LayerList.begin(), LayerList.end(), [&](const auto& l) { return l.get() == LayerToDel; });
    if (!LayerToDel || it == LayerList.end() || it == LayerList.begin())
        return;
    if (CurrentLayer() == LayerToDel)
        CarbonObject->Owner = GetDefaultLayer();
    UnregisterLayer(*LayerToDel);
    LayerList.erase(it);
}

// Recorded, each layer goes out whole into the history, as the layers
// window deletes one: the acts of earlier edits (a deletion of every item
// leaves the layers empty) still reach their items' layers.
int32_t TDrawing::DeleteEmptyLayers()
{
    // Collected first because each removal shifts the indexes of the layers behind it. The loop
    // stops at 1, so an empty default layer is kept.
    std::vector<TDrawingLayer*> empty;
    for (int32_t i = Count() - 1; i >= 1; --i)
        if (Layer(i)->Count() == 0)
            empty.push_back(Layer(i));
    if (empty.empty())
        return 0;
    TUndo* undo = GetUndo();
    // With no history to receive them, the layers are destroyed directly.
    if (!undo) {
        for (TDrawingLayer* l : empty)
            DeleteLayer(l);
        return static_cast<int32_t>(empty.size());
    }
    undo->NewBlock(TranslateText(empty.size() > 1 ? "Διαγραφή ενοτήτων" : "Διαγραφή ενότητας"));
    for (TDrawingLayer* l : empty) {
        if (CurrentLayer() == l)
            CarbonObject->Owner = GetDefaultLayer();
        undo->AddAction(atDeleted, l);
    }
    undo->BlockDone();
    return static_cast<int32_t>(empty.size());
}

// Null or a layer of another drawing leaves the current layer unchanged.
void TDrawing::SetCurrentLayer(TDrawingLayer* aLayer)
{
    if (aLayer && aLayer->Drawing() == this)
        CarbonObject->Owner = aLayer;
}

// ---- the drawing-layers window's accessors -------------------------------------

std::string TDrawing::GetLayerName(int32_t i) const { return Layer(i) ? Layer(i)->Name : std::string(); }
// A bad index gives 0 in the numeric accessors, which a caller cannot tell from a stored 0.
int32_t TDrawing::GetLayerColor(int32_t i) const { return Layer(i) ? Layer(i)->Color : 0; }
int32_t TDrawing::GetLayerLtype(int32_t i) const { return Layer(i) ? Layer(i)->LType : 0; }
int32_t TDrawing::GetLayerLnWidth(int32_t i) const { return Layer(i) ? Layer(i)->LWidth : 0; }
bool TDrawing::GetLayerPrintable(int32_t i) const { return Layer(i) ? Layer(i)->Printable : false; }

namespace {

// Must run before the value changes, so that the history sees the layer's earlier state. Without a
// history it does nothing and the setter still applies its value.
void RecordModified(TDrawingLayer& layer)
{
    if (TUndo* undo = layer.GetUndo())
        undo->AddAction(atModified, &layer);
}

}  // namespace

// Colour, line type and width are recorded even when the value is the same, so a caller wanting no
// empty steps compares first.
void TDrawing::USetLayerColor(int32_t i, int32_t Value)
{
    if (TDrawingLayer* l = Layer(i)) {
        RecordModified(*l);
        l->SetColor(Value);
    }
}

void TDrawing::USetLayerLType(int32_t i, int32_t Value)
{
    if (TDrawingLayer* l = Layer(i)) {
        RecordModified(*l);
        l->SetLType(Value);
    }
}

void TDrawing::USetLayerLnWidth(int32_t i, int32_t Value)
{
    if (TDrawingLayer* l = Layer(i)) {
        RecordModified(*l);
        l->SetLWidth(Value);
    }
}

void TDrawing::USetLayerName(int32_t i, const std::string& Value)
{
    TDrawingLayer* l = Layer(i);
    const std::string defaultName = GetDefaultLayerName();
    // The default layer is recognised by its name, not by index 0, and the comparison is exact.
    if (!l || l->Name == defaultName || Value == defaultName)
        return;
    RecordModified(*l);
    l->SetName(Value);
}

void TDrawing::SetLayerPrintable(int32_t i, bool Value)
{
    // Stored with the drawing, so undone like the layer's other settings
    // (the layers window's grid holds the block).
    if (TDrawingLayer* l = Layer(i)) {
        // Leaves before recording, so that setting the same value adds no undo action.
        if (l->Printable == Value)
            return;
        RecordModified(*l);
        l->SetPrintable(Value);
    }
}

void TDrawing::USetLayerVisible(int32_t i, bool Value, TProjectView* Grx)
{
    // The comparison is with the state in this one view, so a layer already shown there adds no
    // action even if it is hidden in another.
    if (TDrawingLayer* l = Layer(i); l && l->GetVisible(Grx) != Value) {
        RecordModified(*l);
        l->SetVisible(Value, Grx);
    }
}

void TDrawing::USetLayerSelectable(int32_t i, bool Value, TProjectView* Grx)
{
    if (TDrawingLayer* l = Layer(i); l && l->GetSelectable(Grx) != Value) {
        RecordModified(*l);
        l->SetSelectable(Value, Grx);
    }
}

// ---- storage ----------------------------------------------------------------------

void TDrawing::Save(TKesFile& AF)
{
    // Load depends on this order. A drawing with the default layer, two others and one symbol
    // writes the counts 3 and 1, then the symbol, then the three layers.
    TRecordStream s = TRecordStream::CreateNew(AF, Descriptor);
    TFieldWriter w(s);
    StreamBeginRecord(s);
    w.Int32(Count());
    w.Bool(PrintOptions.Print);
    w.Int32(SymbolComponentCount());
    StreamEndRecord(s);
    for (const auto& symbol : SymbolList)
        symbol->SaveToStream(s);
    for (const auto& layer : LayerList)
        layer->SaveToStream(s);
    s.Close();
}

// Expects the default layer made by the constructor: the first layer record is read into it and
// the later ones into new layers. Without a block the drawing stays as it is.
void TDrawing::Load(TKesFile& AF)
{
    TRecordStream s(AF, Descriptor);
    if (!s.HasBlock())
        return;
    int32_t layers = 0, symbols = 0;
    const int32_t length = StreamReadRecord(s);
    // A block whose header record cannot be read marks the whole file as corrupt, whereas records
    // that end early further down just stop the loading.
    if (length < 0) {
        AF.SetCorrupt();
        return;
    }
    {
        TFieldReader r(s, length);
        layers = r.Int32();
        PrintOptions.Print = r.Bool();
        // A header of 5 bytes ends after the print flag and leaves the symbol count at 0; the full
        // one has 9.
        if (r.Remaining() >= 4)
            symbols = r.Int32();
        StreamEndRecord(s);
    }
    // Each symbol definition is two records of the block: a damaged count
    // ends where the records do.
    SymbolList.clear();
    // The count comes from the file, so the loop is also capped at 1048576 passes; a negative
    // count makes none.
    for (int32_t i = 0; i < symbols && i < (1 << 20); ++i)
        if (!LoadNewSymbolComponent(s))
            break;
    if (layers <= 0)
        return;
    if (!GetDefaultLayer()->LoadFromStream(s))
        return;
    // Every layer is a record of the block: a damaged count ends where the
    // records do.
    for (int32_t i = 1; i < layers; ++i) {
        TDrawingLayer* layer = NewLayer(std::to_string(i));
        if (!layer->LoadFromStream(s)) {
            // NewLayer has already registered the layer with the views, so a failed read is undone
            // through DeleteLayer, which unregisters it, and not by dropping it from the list.
            DeleteLayer(layer);
            break;
        }
    }
}

int64_t TDrawing::FileSize(TKesFile& AF) const
{
    TBlockStream s(AF, Descriptor);
    return s.HasBlock() ? s.Size() : 0;
}

void TDrawing::FixIntegrity()
{
    for (auto& l : LayerList)
        l->FixIntegrity();
}

void TDrawing::CollectUsedPolygonPatterns(std::vector<TPolygonPattern*>& Patterns) const
{
    for (const auto& l : LayerList) {
        AddPattern(l->Pattern, Patterns);
        for (const auto& item : l->List)
            AddPattern(item->Pattern, Patterns);
    }
}

// Moves the items of hidden layers as well, but not the symbol definitions or their base points.
// Nothing is recorded for undo here.
void TDrawing::Translate(double XOff, double YOff, double ZOff)
{
    for (auto& l : LayerList)
        for (auto& item : l->List)
            item->Translate(XOff, YOff, ZOff);
}

// Empty until the program installs it. CreateSymbolFromItems tests it first, since calling an
// empty std::function throws.
std::function<bool(const std::string&, const std::string&, std::string&)> TDrawing::InputQuery;

// The list owns the definition, but the pointer stays good when the list grows, because the vector
// moves only the smart pointers.
TSymbolComponent* TDrawing::NewSymbolComponent()
{
    SymbolList.push_back(std::make_unique<TSymbolComponent>(this));
    return SymbolList.back().get();
}

TSymbolComponent* TDrawing::Symbol(int32_t i) const
{
    return i >= 0 && i < SymbolComponentCount() ? SymbolList[static_cast<size_t>(i)].get() : nullptr;
}

// Matches the object itself, not its name.
int32_t TDrawing::SymbolIndex(const TSymbolComponent* Symbol) const
{
    for (size_t i = 0; i < SymbolList.size(); ++i)
        if (SymbolList[i].get() == Symbol)
            return static_cast<int32_t>(i);
    return -1;
}

void TDrawing::SaveSymbolComponent(int32_t i, TRecordStream& Stream)
{
    if (TSymbolComponent* symbol = Symbol(i))
        symbol->SaveToStream(Stream);
}

bool TDrawing::LoadNewSymbolComponent(TRecordStream& Stream)
{
    // The definition joins the list only after it has loaded fully, so a failed read leaves the
    // list unchanged and ends the loop in Load.
    auto symbol = std::make_unique<TSymbolComponent>(this);
    if (!symbol->LoadFromStream(Stream))
        return false;
    SymbolList.push_back(std::move(symbol));
    return true;
}

TSymbolComponent* TDrawing::CreateSymbolFromItems(const std::vector<TDrawingItem*>& Items)
{
    if (Items.empty() || !InputQuery)
        return nullptr;
    // Counted before the name is asked, so nobody types a name for a symbol that will be refused.
    // Null entries and those that are not drawing items do not count.
    size_t count = 0;
    for (TDrawingItem* item : Items)
        count += item && item->IsDrawingItem() ? 1 : 0;
    if (count > MaxSymbolItems) {
        ShowMessageBox(TranslateTextFmt("Ένα σύμβολο έχει το πολύ %d αντικείμενα.", {MaxSymbolItems}),
                       TMsgKind::Error);
        return nullptr;
    }
    std::string name;
    if (!InputQuery(TranslateText("Νέο σύμβολο"), TranslateText("Όνομα συμβόλου"), name) || name.empty())
        return nullptr;
    // Made only once a name is given, so Cancel leaves no nameless definition in the list.
    TSymbolComponent* symbol = NewSymbolComponent();
    symbol->Name = name;
    Items.front()->ReCalcLimits();
    double x0 = Items.front()->GetminX(), y0 = Items.front()->GetminY();
    double x1 = Items.front()->GetmaxX(), y1 = Items.front()->GetmaxY();
    for (TDrawingItem* item : Items) {
        if (!item || !item->IsDrawingItem())
            continue;
        std::unique_ptr<TCloneable> copy = item->CloneObject();
        auto* clone = static_cast<TDrawingItem*>(copy.get());
        // The definition keeps what the items showed: by-layer values resolved.
        clone->Color = item->GetRealColor();
        clone->LType = item->GetRealLType();
        clone->LWidth = item->GetRealLWidth();
        clone->Pattern = item->GetRealPattern();
        copy.release();
        symbol->AddDrawingItem(std::unique_ptr<TDrawingItem>(clone));
        // Brings the clone's limits up to date before they widen the common extent.
        clone->ReCalcLimits();
        x0 = std::min(x0, clone->GetminX());
        y0 = std::min(y0, clone->GetminY());
        x1 = std::max(x1, clone->GetmaxX());
        y1 = std::max(y1, clone->GetmaxY());
    }
    // The middle of the extent, not an average of the items: x from 10 to 30 and y from 0 to 8 put
    // the base point at (20, 4).
    symbol->BasePointX = (x0 + x1) / 2;
    symbol->BasePointY = (y0 + y1) / 2;
    return symbol;
}

void TDrawing::MarkImages(TImageSet& Set) const
{
    for (const auto& layer : LayerList)
        for (const auto& item : layer->List)
            if (const auto* image = dynamic_cast<const TDrawingImage*>(item.get()))
                image->MarkImage(Set);
}

// Wraps the image and pattern factories registered so far, so those must be in the registry first;
// one that is missing gets no hook.
void RegisterPlanDrawing(TProjectModelRegistry& registry)
{
    registry.PlanDrawing = [](TProject& project) { return std::make_unique<TDrawing>(&project); };
    registry.BlockParts.push_back([](const TProject&, const std::string& name) {
        return name == PlanDrawingBlock ? TranslateText("Το σχέδιο της οριζοντιογραφίας") : std::string();
    });
    if (auto images = registry.ImageSet)
        registry.ImageSet = [images](TProject& project) {
            // Calls the captured copy of the earlier factory; going through the registry here
            // would call this same lambda again without end.
            std::unique_ptr<TProjectModel> model = images(project);
            if (auto* set = dynamic_cast<TProjectImageSet*>(model.get())) {
                // The earlier callback is kept and run first, so other users of images still get
                // theirs marked.
                auto before = set->MarkImages;
                set->MarkImages = [before, &project](TImageSet& used) {
                    if (before)
                        before(used);
                    // The plan drawing is looked up at each call, so the hook follows whichever
                    // one the project then holds. The project is captured by reference and must
                    // outlive the hook.
                    if (auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get()))
                        drawing->MarkImages(used);
                };
            }
            return model;
        };
    auto patterns = registry.PolygonPatterns;
    if (!patterns)
        return;
    registry.PolygonPatterns = [patterns](TProject& project) {
        std::unique_ptr<TProjectModel> model = patterns(project);
        // A model of another type is returned without the hook.
        if (auto* list = dynamic_cast<TProjectPolygonPatterns*>(model.get())) {
            auto before = list->CollectUsedPolygonPatterns;
            list->CollectUsedPolygonPatterns = [before, &project](TProjectPolygonPatterns& used) {
                if (before)
                    before(used);
                if (auto* drawing = dynamic_cast<TDrawing*>(project.PlanDrawing.get()))
                    drawing->CollectUsedPolygonPatterns(used.UsedPolygonPatterns);
            };
        }
        return model;
    };
}

}  // namespace vialtro

#pragma once
// TDrawing: the user's 2D CAD drawing of the plan (owned by the project)
// or of a profile (owned by the profile, which names its block). It holds
// its layers in display order, the first being the default layer that
// always exists, and the default-attributes item whose layer is the current
// layer. It is the undo client of its layers: the history takes a layer out
// with its items and gives it back at its place, with its view settings.
//
// Block (named by Descriptor, "Σχέδιο" for the plan): a header record
// (int32 layer count, uint8 print flag, int32 symbol-definition count; a
// record ending after the byte has no symbols), the symbol definitions
// (two records each, symbol_component.h), then each layer (drawing_layer.h).
#include "document/project_models.h"
#include "document/undo_client.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TDrawingCarbonItem;
class TDrawingCircle;
class TDrawingItem;
class TDrawingLayer;
class TDrawingString;
class IDrawingView;
class TSymbolComponent;
class TImageSet;
class TPolygonPattern;

struct TDrawingPrintOptions {
    bool Print = true;
};

inline constexpr const char* PlanDrawingBlock = "Σχέδιο";

class TLineType;

// The line types an import added to the program's list, an object of the
// drawing's history: taken out (the import undone) it takes the types out
// of the list, when they are still its last ones; given back (redone) it
// appends them again.
class TAddedLineTypes : public TCloneable {
public:
    TAddedLineTypes(TCloneable* aOwner, int32_t aFirst, int32_t aCount);
    ~TAddedLineTypes() override;
    bool Undoable() const override { return true; }

    int32_t First;  // the number of the first type
    int32_t Count;
    // The types while the import is undone.
    std::vector<std::unique_ptr<TLineType>> Taken;
};

class TDrawing : public TUndoClient, public TPlanDrawingModel {
public:
    explicit TDrawing(TCloneable* aOwner);
    ~TDrawing() override;

    // A layer of this drawing taken back at the place it was taken from,
    // registered again with the views, or its added line types given back;
    // anything else is not taken.
    std::unique_ptr<TCloneable> AddItem(std::unique_ptr<TCloneable> item) override;
    // A layer other than the default one taken out of the list with its
    // items, its views' settings kept in it; the default layer becomes
    // current in its place. Added line types are taken out of the list.
    std::unique_ptr<TCloneable> ExtractItem(TCloneable* item) override;

    std::vector<std::unique_ptr<TDrawingLayer>> LayerList;
    std::unique_ptr<TDrawingCarbonItem> CarbonObject;
    std::string Descriptor = PlanDrawingBlock;
    TDrawingPrintOptions PrintOptions;

    int32_t Count() const { return static_cast<int32_t>(LayerList.size()); }
    int32_t TotalCount() const;
    TDrawingLayer* Layer(int32_t i) const;
    TDrawingLayer* GetDefaultLayer() const { return Layer(0); }
    std::string GetDefaultLayerName() const;
    TDrawingLayer* CurrentLayer() const;
    TDrawingLayer* LayerByName(const std::string& aName) const;
    // The default layer, then the others by name, letter case of ASCII
    // letters ignored.
    TDrawingLayer* LayerSorted(int32_t i) const;
    // A new layer with a unique name (aName, else aName + " " + n),
    // registered with the project's views; no undo act.
    TDrawingLayer* NewLayer(const std::string& aName);
    // An arc of the given colour on the layer "Debug" (made when missing),
    // for marking places while a computation is examined; angles in degrees.
    TDrawingCircle* AddDebugArc(double CenterX, double CenterY, double Radius, double aStartAngle,
                                double aEndAngle, int32_t Color);
    // The current layer's deletion makes the default layer current. The
    // default layer is never deleted.
    void DeleteLayer(TDrawingLayer* LayerToDel);
    // The empty layers but the first taken out (one undo step); how many.
    int32_t DeleteEmptyLayers();
    // Makes the layer current (the default-attributes item moves to it).
    void SetCurrentLayer(TDrawingLayer* aLayer);

    // ---- the drawing-layers window's accessors ----
    std::string GetLayerName(int32_t i) const;
    int32_t GetLayerColor(int32_t i) const;
    int32_t GetLayerLtype(int32_t i) const;
    int32_t GetLayerLnWidth(int32_t i) const;
    bool GetLayerPrintable(int32_t i) const;
    // Record layer i as modified, then set; the caller holds the undo block.
    void USetLayerColor(int32_t i, int32_t Value);
    void USetLayerLType(int32_t i, int32_t Value);
    void USetLayerLnWidth(int32_t i, int32_t Value);
    // Not for the default layer nor to its name.
    void USetLayerName(int32_t i, const std::string& Value);
    void SetLayerPrintable(int32_t i, bool Value);
    // Layer i's visibility and selectability in a view, recorded as a change
    // of the layer (its copy keeps every view's settings) when they change.
    void USetLayerVisible(int32_t i, bool Value, TProjectView* Grx);
    void USetLayerSelectable(int32_t i, bool Value, TProjectView* Grx);

    // ---- storage ----
    void Load(TKesFile& AF) override;
    void Save(TKesFile& AF) override;
    int64_t FileSize(TKesFile& AF) const;
    void FixIntegrity() override;
    // Appends the geometric patterns the layers and items use that the
    // list lacks (namespace and name, letter case ignored).
    void CollectUsedPolygonPatterns(std::vector<TPolygonPattern*>& Patterns) const;

    void Translate(double XOff, double YOff, double ZOff);
    // Marks the pictures the image items use, for the project's next save.
    void MarkImages(TImageSet& Set) const;

    // ---- edit operations (drawing_edit.cpp) ----
    // The view's selected lines joined where their ends meet (within 1e-5 in
    // x and y), each line taking the lines after it in the selection in one
    // forward pass; the absorbed lines are deleted. One undo block.
    void ConcatenateSelectedLines(IDrawingView& View);
    // The distance asked (InputQuery), then each selected line simplified
    // (or its arcs replaced by points that far apart), with a message per
    // line; an answer that is not a number changes nothing.
    void SimplifySelected(IDrawingView& View);
    void DeCurveSelected(IDrawingView& View);
    // One line per segment of each selected line without arcs, a closed
    // line's closing segment included.
    void ExplodeSelectedLines(IDrawingView& View);
    // The view's current line broken at its current vertex.
    void BreakSelectedLine(IDrawingView& View);
    void ReverseLines(IDrawingView& View);
    // Every item of every layer deleted in one undo block.
    void DeleteAll();
    // A text at the barycentre of every drawing item holding the attribute,
    // all of them one step.
    void CreateLabelsFromAttribute(const std::string& AttribName);
    TDrawingString* PlaceLabelForAttribute(TDrawingItem& Item, const std::string& AttribName,
                                           const std::string& AttribValue);
    // The next text holding the string (letter case ignored) after the last
    // one found, from the start again when none follows; nothing when no
    // text holds it.
    TDrawingString* SearchForString(const std::string& Str, const TDrawingItem* LastItemFound) const;
    // The selected lines as one SVG path, shown in an information box; the
    // path.
    std::string CreateString(IDrawingView& View) const;

    // ---- exchange files (drawing_exchange.cpp) ----
    // Polylines of a text file (a "1" row, vertex rows "X,Y,Z", a "*" row)
    // into the default layer, in one undo block; fields separated by ','
    // or the list separator; a missing file is reported. The rows read and
    // the lines imported.
    void LoadFromASCII(const std::string& FileName);
    // Every drawing line in that form (the list separator for ".csv").
    void SaveToASCII(const std::string& FileName);
    // The weighted gradient report of the view's selected lines; MaxKlish
    // is the gradient limit in percent.
    void SaveToASCIIMesostathmikes(const std::string& FileName, double MaxKlish, IDrawingView& View);
    // A vector file through GDAL into new layers, one per dataset layer;
    // with DoReadAttribs the fields of each feature are attached to the
    // first item made from it.
    void ImportFromSHP(const std::string& FileName, bool DoReadAttribs);
    // The information window after an exchange (title and text); the
    // program installs it, the log has it otherwise.
    static std::function<void(const std::string& Title, const std::string& Text)> ShowInfo;
    // The heights of the current terrain along the polyline through the
    // points (x, y, z each); the terrain installs it. False for no drape.
    static std::function<bool(const std::vector<double>& Points, std::vector<double>& Draped)> DrapeOnTerrain;
    // The progress of ImportFromSHP (0 to 1): 0 before the first layer,
    // then every 100th feature of a layer that tells its feature count.
    // The program installs it; nothing shows without it.
    static std::function<void(double Fraction)> ImportProgress;

    // The types of the line-type list from number First on, which an import
    // added, as an object for the history, held by the drawing; nothing
    // when the list holds no type from First on.
    TAddedLineTypes* NoteAddedLineTypes(int32_t First);
    std::vector<std::unique_ptr<TAddedLineTypes>> AddedLineTypes;

    // ---- symbol definitions ----
    std::vector<std::unique_ptr<TSymbolComponent>> SymbolList;
    TSymbolComponent* NewSymbolComponent();
    // Definition i, nothing outside the list; the position of one, -1 for
    // none.
    TSymbolComponent* Symbol(int32_t i) const;
    int32_t SymbolIndex(const TSymbolComponent* Symbol) const;
    // A definition from copies of the drawing items, their by-layer values
    // resolved, with the base point at the centre of their extent; its name
    // asked through InputQuery. Nothing for no items, a cancelled or empty
    // name, or more items than a definition holds (reported).
    TSymbolComponent* CreateSymbolFromItems(const std::vector<TDrawingItem*>& Items);
    // The name question the program installs: caption, prompt and the
    // answer; false for Cancel. Nothing installed: no definition is made.
    static std::function<bool(const std::string& Caption, const std::string& Prompt, std::string& Value)>
        InputQuery;

    int32_t SymbolComponentCount() const override { return static_cast<int32_t>(SymbolList.size()); }
    void SaveSymbolComponent(int32_t i, TRecordStream& Stream) override;
    bool LoadNewSymbolComponent(TRecordStream& Stream) override;

private:
    void RegisterLayer(TDrawingLayer& layer);
    void UnregisterLayer(TDrawingLayer& layer);
};

// Every project created afterwards gets a plan drawing, whose patterns its
// pattern block lists; after RegisterPolygonPatterns.
void RegisterPlanDrawing(TProjectModelRegistry& registry);

}  // namespace vialtro

#pragma once
// TTerrainPointItem: the drawable item of a terrain point, as the plan view
// selects it, with what the inspector reads of it: the point's position,
// name, layer, colour and enabled flag, and facts of its terrain. Points
// come in very large selections, so the inspector reads them in bulk.
//
// Edits of a point are recorded for undo through a state object of the
// item (its undo companion), which copies the point's editable values and
// puts them back; the item itself stays out of the history, so deleting a
// point keeps its own deletion mark.
#include "properties/inspectable.h"
#include "properties/typed_editors.h"
#include "terrain/terrain_items.h"

#include <memory>

namespace vialtro {

class TTerrainPoint;

class TTerrainPointItem : public TTerrainElementItem, public IInspectable, public ITerrainLayerOwner {
public:
    TTerrainPointItem(TTerrain& ATerrain, int32_t AIndex);
    ~TTerrainPointItem() override;

    bool InspectInBulk() const override { return true; }
    // Page "Γενικά": groups "Θέση", "Βασικά" and "Έδαφος"; page "Πρόσθετα":
    // the terrain's facts.
    void RegisterProperties(TObjectInspector& oi) override;
    // The state object for a modification; nothing for other acts.
    TCloneable* UndoCompanion(int actType) override;

    std::vector<std::string> TerrainLayerNames() const override;
    std::string TerrainLayerName() const override;

    // The point's values; neutral values when the index left the list.
    double GetX() const;
    double GetY() const;
    double GetZ() const;
    std::string GetName() const;
    int32_t GetColor() const;
    bool GetEnabled() const;
    // Each writes through the point's own setter (quadtree, change marks).
    void SetX(double v);
    void SetY(double v);
    void SetZ(double v);
    void SetName(const std::string& v);
    // A name that is not a layer of the terrain changes nothing.
    void SetLayer(const std::string& v);
    void SetColor(int32_t v);
    void SetEnabled(bool v);

    // The terrain's facts; area and surface as the last registration
    // computed them.
    std::string TerrainName() const;
    int32_t TerrainPointCount() const;
    double TerrainMinimumZ() const;
    double TerrainMaximumZ() const;
    double TerrainArea() const;
    double TerrainSurface() const;

private:
    TTerrainPoint* Point() const;
    std::unique_ptr<TCloneable> FState;
};

}  // namespace vialtro

#pragma once
// The polygon items of the parcels work that are not parcels: the
// expropriation zone TApal (the strip taken for a road), the burden zone
// TEpiv, the old-road zone TOldRoad and the expropriation axis
// TApalBaseLine (an open line per road). All four take their geometry,
// drawing, picking and insertion from TKthmPolygon.
#include "parcels/items/kthm_ergo_state.h"
#include "parcels/items/kthm_polygon.h"

#include <cstdint>
#include <vector>

#include "properties/value_kinds.h"

namespace vialtro {
class TRoad;
}

namespace vialtro::parcels {

// The roads of the owner project's plan by name; the value is the plan
// index of the road, -1 for none.
class TKthmRoadProperty : public vialtro::TIntegerProperty {
public:
    std::string GetClassIdentifier() const override { return "TKthmRoadProperty"; }
    vialtro::TEditorAttributes GetAttributes() const override { return vialtro::paEditList | vialtro::paReadOnly; }
    std::string GetValue(int idx) override;
    bool SetValue(int idx, const std::string& s) override;
    std::string GetListValue(int i) override;
};

class TApal : public TKthmPolygon {
public:
    explicit TApal(vialtro::TCloneable* aOwner = nullptr);

    bool Undoable() const override { return true; }
    bool IsZone() const override { return true; }
    // With the pen and layer of the work's zone outlines.
    void PrintTo(vialtro::TGenericOutput& Output) const override;
    // Page "Γενικά", group "Βασικά": the name, "Μέγιστο λ" (a value not
    // above 0 refused) and "Δρόμος" (the plan's roads).
    void RegisterProperties(vialtro::TObjectInspector& oi) override;
    std::string ObjectName(bool Plural, const vialtro::TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Apal"; }
    std::string ActBeginStr(int32_t mode) const override;
    // Moving or inserting vertices of a frozen work's zone is refused.
    int PreCreate(int mode) override;
    // A zone drawn in a plan of one road belongs to it.
    int PreDone() override;
    // Refused while the work is frozen.
    void DeleteCurrentVertex() override;
    void SaveToStream(vialtro::TStream& St) const override;
    void LoadFromStream(vialtro::TStream& St) override;
    bool LoadRecord(vialtro::TStream& St);

    TApalLevel Level() const { return fLevel; }
    void SetLevel(TApalLevel Value) { fLevel = Value; }
    double MaxLamda() const { return fMaxLamda; }
    // A value not above 0 is refused with an error box.
    void SetMaxLamda(double Value);
    // The first road set id, -1 without one.
    int32_t RoadsetID() const { return fRoadCount > 0 ? fRoads[0] : -1; }
    int32_t RoadsetID(int32_t i) const { return fRoads.at(static_cast<size_t>(i)); }
    int32_t RoadSetIDcount() const { return fRoadCount; }
    // Road set ids as the zone belongs to them.
    void SetRoads(const std::vector<int32_t>& Ids);
    // The zone belongs to road i of its project's plan.
    void AssignRoad(int32_t i);
    // The plan index of the road of the first id, -1 when none.
    int32_t RoadIndex() const;
    // The station of the current vertex on the zone's road; NaN without
    // one.
    double GetXth() const;

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* aOwner) const override;
    void AssignTo(vialtro::TCloneable& clone) const override;

private:
    TApalLevel fLevel = TApalLevel::apalUser;
    double fMaxLamda = 30.0;
    std::vector<int32_t> fRoads = std::vector<int32_t>(10, 0);
    int32_t fRoadCount = 0;
};

class TEpiv : public TKthmPolygon {
public:
    explicit TEpiv(vialtro::TCloneable* aOwner = nullptr);
    bool Undoable() const override { return true; }
    bool IsZone() const override { return true; }
    // With the pen and layer of the work's outlines of the kind.
    void PrintTo(vialtro::TGenericOutput& Output) const override;
    std::string ObjectName(bool Plural, const vialtro::TFloatData& floatData) const override;
    std::string ActBeginStr(int32_t mode) const override;

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* aOwner) const override;
    void AssignTo(vialtro::TCloneable& clone) const override;
};

class TOldRoad : public TKthmPolygon {
public:
    explicit TOldRoad(vialtro::TCloneable* aOwner = nullptr);
    bool Undoable() const override { return true; }
    bool IsZone() const override { return true; }
    // With the pen and layer of the work's outlines of the kind.
    void PrintTo(vialtro::TGenericOutput& Output) const override;
    std::string ObjectName(bool Plural, const vialtro::TFloatData& floatData) const override;
    std::string ActBeginStr(int32_t mode) const override;

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* aOwner) const override;
    void AssignTo(vialtro::TCloneable& clone) const override;
};

class TApalBaseLine : public TKthmPolygon {
public:
    explicit TApalBaseLine(vialtro::TCloneable* aOwner = nullptr);
    bool Undoable() const override { return true; }
    // The layer of the expropriation axes on paper and in a DXF file.
    static constexpr const char* PrintLayer = "AXONES_APAL";
    // With the pen of the zone outlines, on a layer of its own.
    void PrintTo(vialtro::TGenericOutput& Output) const override;
    // Page "Γενικά", group "Βασικά": "Δρόμος" (the plan's roads).
    void RegisterProperties(vialtro::TObjectInspector& oi) override;
    std::string ObjectIdentifier() const override { return "ApalBaseLine"; }
    void SaveToStream(vialtro::TStream& St) const override;
    void LoadFromStream(vialtro::TStream& St) override;
    bool LoadRecord(vialtro::TStream& St);

    int32_t RoadSetID() const { return fRoadSetID; }
    void SetRoadSetID(int32_t Value) { fRoadSetID = Value; }
    int32_t RoadIndex() const;
    void AssignRoad(int32_t i);

protected:
    std::unique_ptr<vialtro::TCloneable> NewClone(vialtro::TCloneable* aOwner) const override;
    void AssignTo(vialtro::TCloneable& clone) const override;

private:
    int32_t fRoadSetID = 0;
};

// The expropriation zones of the road's project that carry the road's road
// set id, in the order of the work's zone list; a zone that carries the id
// twice is listed twice.
std::vector<TApal*> RoadApals(const vialtro::TRoad& Road);

}  // namespace vialtro::parcels

#pragma once
// Sections made from a DXF drawing of sections: the definitions of the
// sections to make (reference points, scales, name, chainage and the picked
// polylines), which live only while the import dialog is open, and the
// section set's table of which DXF layer becomes which work.
//
// Stored, the layer table is a header record (key kind int32, tolerance
// float64, count int32) and one record per mapping: the layer name as ANSI
// text, the work code int32 and the join flag as one byte.
#include "core/stream.h"
#include "geometry/unique_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

// One layer mapping; its key is the work code.
class TDxfLayerItem : public TKeyItem {
public:
    TDxfLayerItem() { Key = &TaskId; }

    std::string_view ClassName() const override { return "TDxfLayerItem"; }
    TDxfLayerItem* clone(TDxfLayerItem* target = nullptr) const;
    bool LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;

    std::string LayerName;
    bool JoinEndPoints = false;
    int32_t TaskId = -1;
};

// The owning list of mappings in work-code order; several may share a code,
// a new one going after those with its code.
class TDxfLayerList : public TSortedList {
public:
    explicit TDxfLayerList(int32_t aKeyType = ktInteger) : TSortedList(aKeyType) {}

    int32_t Add(std::unique_ptr<TDxfLayerItem> item) { return TSortedList::Add(std::unique_ptr<TKeyItem>(item.release())); }
    // The index is not used.
    int32_t Insert(int32_t, std::unique_ptr<TDxfLayerItem> item) { return Add(std::move(item)); }
    // nullptr outside 0..Count()-1.
    TDxfLayerItem* Layer(int32_t index) const { return static_cast<TDxfLayerItem*>(GetItem(index)); }
    TDxfLayerList* Clone(TDxfLayerList* target) const;
    std::unique_ptr<TDxfLayerList> Clone() const;
    // Header and mappings; false where the records cannot be followed. A
    // count of 0 leaves the table as it was.
    bool LoadFromStream(TStream& St, const void* aOwner = nullptr);
    void SaveToStream(TStream& St) const;

    double myEpsilon = 0.0;

private:
    // Only mappings go in, through the owning Insert above.
    using TSortedList::Insert;
};

struct TDxfPoint {
    TDxfPoint* Clone(TDxfPoint* target = nullptr) const;
    double x = 0.0;
    double y = 0.0;
};

// One picked polyline, its points in drawing order.
class TDxfLine {
public:
    void AddPoint(double x, double y);
    // The layer name copied and the target's points replaced by copies.
    TDxfLine* Clone(TDxfLine* target = nullptr) const;

    std::vector<std::unique_ptr<TDxfPoint>> Points;
    std::string LayerName;
};

// The definition of one section to make from the drawing.
class TDiatFromDxf {
public:
    // The reference values, name, chainage and flag copied, the target's
    // lines replaced by clones of these.
    TDiatFromDxf* Clone(TDiatFromDxf* target = nullptr) const;
    // The section point of a drawing point; false, nothing set, when a
    // scale is zero or not a number.
    bool SectionPoint(double x, double y, double& sx, double& sy) const;
    // Both scales from the two reference points; false with a message,
    // the scales unchanged, when the points give a zero or undefined
    // scale.
    bool ScalesFromReferences(std::string& message);
    // A message when a scale is zero or not a number, else empty.
    std::string CheckScales() const;

    double LayerP1X = 0.0, LayerP1Y = 0.0;
    double LayerP2X = 0.0, LayerP2Y = 0.0;
    double DesiredP1X = 0.0, DesiredP1Y = 0.0;
    double DesiredP2X = 0.0, DesiredP2Y = 0.0;
    double KlimakaX = 1.0, KlimakaY = 1.0;
    std::string TargetName;
    double TargetKmPos = 0.0;
    bool AddAsDrawing = false;
    std::vector<std::unique_ptr<TDxfLine>> LineList;
};

// Two chainages of definitions closer than this are the same.
inline constexpr double DxfKmPosTolerance = 0.0005;

// Whether km may be the chainage of definition row among defs: false with
// the message "Η Χ.Θ. υπάρχει ήδη" when another definition's chainage lies
// within DxfKmPosTolerance of it.
bool DxfKmPosFree(const std::vector<TDiatFromDxf*>& defs, const TDiatFromDxf* row, double km, std::string& message);

}  // namespace vialtro

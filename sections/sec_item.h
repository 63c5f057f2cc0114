#pragma once
// The drawable base of section curves and areas, with the work code and the
// base record every curve and area writes first; and the splitter, a
// vertical division line of a section at an offset, which in a composite
// section also knows the roads on its left and right.
#include "graphics/grx_item.h"
#include "properties/inspectable.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vialtro {

// What section items ask of the section that owns them.
class TSectionItemHost {
public:
    virtual ~TSectionItemHost() = default;
    // Takes the item out of the section (curve, area or splitter) and frees
    // it; false when the section does not hold it.
    virtual bool RemoveSectionItem(TCloneable* item) = 0;
    // Whether the section is joined from the sections of several roads.
    virtual bool IsComposite() const = 0;
    // The sub-sections of a composite section in their join order: the road
    // set id of each and the offset of its road axis in the section.
    virtual int32_t JoinCount() const = 0;
    virtual int32_t JoinRoadId(int32_t k) const = 0;
    virtual double JoinAxisX(int32_t k) const = 0;
    // The road set's short display name; empty for an id without a road.
    virtual std::string RoadShortName(int32_t roadId) const = 0;
};

class TSecItem : public TBoundedGrxItem {
public:
    explicit TSecItem(TCloneable* aOwner = nullptr) : TBoundedGrxItem(aOwner) {}

    int32_t eCode() const { return _eCode; }
    void SeteCode(int32_t value) { _eCode = value; }

    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Cross section item"; }
    // The base record: six reserved fields and the work code.
    void LoadFromStream(TStream& St) override;
    void SaveToStream(TStream& St) const override;
    // Asks the owning section to remove the item.
    void DeleteItem() override;

    // The section items' own transforms; nothing here.
    virtual void DrawExtension(double x, double y, int32_t point) {}
    virtual void SecRotate(double XOff, double YOff, double aAngle) {}
    virtual void SecScale(double XOff, double YOff, double ScaleX, double ScaleY) {}

    int32_t ItemType = 0;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

    int32_t _eCode = 0;
};

// Splitter kinds.
inline constexpr int32_t skGround = 0;
inline constexpr int32_t skBelowDesign = 1;
inline constexpr int32_t skAboveDesign = 2;

class TSplitterItem : public TBoundedGrxItem, public IInspectable {
public:
    explicit TSplitterItem(TCloneable* aOwner = nullptr) : TBoundedGrxItem(aOwner) {}

    // A dotted vertical line over the view's height at the offset, with two
    // arrows pointing at it near the top, in the colour of the kind (blue
    // selected); the vertical limits follow the view.
    void Draw() override;
    void DrawSelected() override;
    void DrawSpecial(double XOff, double YOff, double aAngle, double ScaleX, double ScaleY) override;
    // Offers no snap: the snapped Y is the pointer's.
    double SnapOnItem(double xi, double yi, double& sX, double& sY, int& SnapRes) override;
    // "Βασικά" on the standard page: the offset and the roads beside.
    void RegisterProperties(TObjectInspector& oi) override;
    // A splitter placed by a click: the marker follows the pointer, the
    // final click sets the offset.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    double x() const { return _x; }
    // Ignored while Locked; the limits follow the offset and, in a
    // composite section, the neighbouring roads are found again.
    void Setx(double value);
    void SetRoadidL(int32_t i) { RoadidL = i; }
    void SetRoadidR(int32_t i) { RoadidR = i; }
    // The roads beside the splitter from its own road's position in the
    // join order, or from the axes around its offset; nothing unless the
    // section is composite.
    void SetRoadIdsByRoad();
    void SetRoadIdsByX();

    bool NearLimits(double xi, double yi, double MouseNear) const override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool SelectItemAt(double xi, double yi) override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override { return "Cross section splitter"; }
    void LoadFromStream(TStream& St) override { ReadFromStream(St); }
    // False when no splitter record was there.
    bool ReadFromStream(TStream& St);
    void SaveToStream(TStream& St) const override;
    // Asks the owning section to remove the splitter from its list.
    void DeleteItem() override;

    double _x = 0;
    int32_t Kind = skGround;
    bool Locked = false;
    int32_t RoadidL = -1;
    int32_t RoadidR = -1;
    int32_t Roadid = -1;
    std::string RoadL;
    std::string RoadR;

protected:
    std::unique_ptr<TCloneable> NewClone(TCloneable* aOwner) const override;
    void AssignTo(TCloneable& clone) const override;

private:
    // The marker at the offset x in the colour given, alpha 0.8.
    void DrawMarker(double at, float r, float g, float b);
    const TSectionItemHost* CompositeHost() const;
    void ResetRoads();
    void SetLeft(const TSectionItemHost& host, int32_t k);
    void SetRight(const TSectionItemHost& host, int32_t k);
};

}  // namespace vialtro

#pragma once
// What the profile view draws and picks in the areas mode (2) and the
// mass-haul mode (3): the mass-haul curve with its construction lines and
// labels, one pickable item per balancing line, the tools that place a new
// balancing line or insert a vertical step, and the bands under the
// diagrams. They read the profile's TBrucknerLine; the profile keeps them in
// its MassHaulItems while it has a curve.
#include "geometry/line.h"
#include "graphics/grx_item.h"
#include "profile/masshaul/bruckner_bands.h"
#include "profile/model/lse_stripes.h"
#include "properties/inspectable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TBrucknerLine;
class TDistributionLine;
class TLse;

// The curve as a drawable item: the zero axis, then by mode the curve with
// its markers, balancing lines, non-distributed marks, key-point stations
// and km·m³ labels (3), or the cut, fill and net area lines (2).
class TBrucknerGrx : public TBoundedGrxItem {
public:
    explicit TBrucknerGrx(TLse& Lse);
    void Draw() override;
    void ReCalcLimits() override;
    std::string ObjectIdentifier() const override { return "Profile mass-haul curve"; }
    TLse& Lse;

private:
    void DrawMassHaul(const TBrucknerLine& c);
    void DrawAreas(const TBrucknerLine& c);
    void DrawNonDistributed(const TBrucknerLine& c);
    void DrawKmPos(const TBrucknerLine& c);
    void DrawKm_m3(const TBrucknerLine& c);
};

// A balancing line of the curve as a pickable, selectable item, and the new
// balancing line while the user places it (Line nullptr until then).
class TDistributionLineGrx : public TBoundedGrxItem, public IInspectable {
public:
    TDistributionLineGrx(TLse& Lse, TDistributionLine* Line);
    ~TDistributionLineGrx() override;

    void Draw() override;
    void DrawSelected() override;
    void ReCalcLimits() override;
    double DistFromItem(double xi, double yi, TFloatData& floatData) override;
    bool SelectItemAt(double xi, double yi) override;
    std::string ObjectName(bool Plural, const TFloatData& floatData) const override;
    std::string ObjectIdentifier() const override;
    // Read only: the volume (the line's level) and the stations of its first
    // and last chosen crossings.
    void RegisterProperties(TObjectInspector& oi) override;

    // The insertion: mode 1 a new line (level, first crossing, second
    // crossing); mode 2 the line moved to another level; mode 3 its
    // crossings chosen again at its level. -3 or -4 while it runs, -1
    // refused.
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;

    TLse& Lse;
    // The balancing line of the curve; nullptr for a new one.
    TDistributionLine* Line;

    // The provisional crossings and the chosen two while the user places
    // the line.
    std::unique_ptr<TLine> PreLine;
    int32_t PreLeft = -1, PreRight = -1;
    bool PreActivated = false;

private:
    double FVolume = 0, FLeftStation = 0, FRightStation = 0;
    void DrawLine(const TDistributionLine& l, bool selected);
    double SnappedLevel(double py) const;
};

// The tool that inserts a vertical step in the curve: the station, the side
// that moves and the shift, by three clicks.
class TBrucknerSplitter : public TBoundedGrxItem {
public:
    explicit TBrucknerSplitter(TLse& Lse);
    int PreCreate(int mode) override;
    int PreInsert(double px, double py, bool pfinal) override;
    void PreDraw() override;
    int PreDone() override;
    std::string PrePrompt() override;
    std::string ObjectIdentifier() const override { return "Profile mass-haul step"; }

    TLse& Lse;
    double PreX = 0, PreY = 0, PreDy = 0;
    TDirection PreDirection = dirFront;
};

// The bands of the areas and mass-haul diagrams, from the curve's band list.
class TBrucknerStripes : public TStripes {
public:
    explicit TBrucknerStripes(TLse& Lse);
    // The bands of the curve's list, in its order.
    void SetState() override;
    TLse& Lse;
};

// The curve's items of a profile. The balancing-line items follow the
// curve's lines (Sync); an item whose line is gone leaves every selection.
class TMassHaulItems {
public:
    explicit TMassHaulItems(TLse& Lse);
    ~TMassHaulItems();
    // The items of the curve's balancing lines, made and dropped to match
    // them (selections cleared first when one goes).
    void Sync();
    TDistributionLineGrx* ItemOf(const TDistributionLine* Line) const;

    TLse& Lse;
    std::unique_ptr<TBrucknerGrx> Curve;
    std::vector<std::unique_ptr<TDistributionLineGrx>> Lines;
    // The tool of the running insertion (a new balancing line or a step),
    // kept until the next one starts.
    std::unique_ptr<TBoundedGrxItem> Tool;
    std::unique_ptr<TBrucknerStripes> Stripes;

private:
    // The band list the bands were made from, and its curve.
    std::vector<TBrucknerBand> FBands;
    const TBrucknerLine* FBandsOf = nullptr;
};

}  // namespace vialtro

#pragma once
// What the plan view shows, as it finds it in the project: the roads of the
// plan in plan order, the plan drawing, the terrain set, the junctions
// (at-grade junctions, interchanges, merges) with their main and secondary
// roads, the creator of a widening, the print pages, and whether a road set
// has a section set. The project answer (TProjectPlanContents) reads the
// project's models (the plan's junctions once they are drawable items); the
// print pages and the junctions' draw count answer through
// PlanContentsHooks() once their subsystems register them. Tests give the
// view their own contents.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace vialtro {

class TDiaPlace;
class TDiaplat;
class TSecPanel;
class TDrawing;
class TGrx;
class TGrxItem;
class TProject;
class TRoad;
class TTerrainSet;

class TPlanContents {
public:
    virtual ~TPlanContents() = default;
    virtual std::vector<TRoad*> Roads() const = 0;
    virtual TDrawing* Drawing() const = 0;
    virtual TTerrainSet* TerrainSet() const = 0;
    // The junctions of the plan, each list in its order.
    virtual std::vector<TGrxItem*> Intersections() const { return {}; }
    virtual std::vector<TGrxItem*> Interchanges() const { return {}; }
    virtual std::vector<TGrxItem*> Merges() const { return {}; }
    // The roads of a junction; nothing when it has none.
    virtual TRoad* JunctionMainRoad(const TGrxItem& junction) const { return nullptr; }
    virtual TRoad* JunctionSecRoad(const TGrxItem& junction) const { return nullptr; }
    // How many times an at-grade junction is drawn in the next frame.
    virtual void SetJunctionDrawCount(TGrxItem& junction, int32_t count) {}
    // The main road of the junction that created the widening, nothing when
    // no junction did.
    virtual TRoad* WideningCreatorMainRoad(const TDiaplat& widening) const { return nullptr; }
    // The print pages of the project's printing.
    virtual std::vector<TGrxItem*> PrintPages() const { return {}; }
    // The items of the project's parcels work the view shows, in drawing
    // order: only those that may be picked when SelectableOnly, the label
    // grids when WithLabels.
    virtual std::vector<TGrxItem*> ParcelItems(bool SelectableOnly, bool WithLabels) const { return {}; }
    // The items of the parcels work that go on paper and into a DXF file,
    // in printing order, each printing itself once on its own layers.
    virtual std::vector<TGrxItem*> ParcelPrintItems() const { return {}; }
    // The snap on those items; +infinity when nothing is near.
    virtual double SnapParcels(TGrx& View, double X, double Y, double& SX, double& SY, int& Code,
                               TGrxItem*& Item) const
    {
        return std::numeric_limits<double>::infinity();
    }
    // The project holds an ordinary section set for the road set.
    virtual bool HasSectionSet(int32_t roadSetId) const { return false; }
};

// A rectangle of a panel in device pixels.
struct TPanelRect {
    double Left, Top, Right, Bottom;
};

// The steps of later subsystems that the project answer and the plan view
// call; unset ones answer or draw nothing.
struct TPlanContentsHooks {
    // The station's cross-section preview centred in the rectangle, its
    // frame taken from the panel (LockScale on) or stored there.
    std::function<void(TDiaPlace&, const TPanelRect&, TSecPanel&)> DrawStationPreview;
    std::function<std::vector<TGrxItem*>(TProject&)> PrintPages;
    std::function<std::vector<TGrxItem*>(TProject&, bool SelectableOnly, bool WithLabels)> ParcelItems;
    std::function<std::vector<TGrxItem*>(TProject&)> ParcelPrintItems;
    // The snap on the parcels work's items: the distance (+infinity when
    // nothing is near), the point, the result code and the item.
    std::function<double(TProject&, TGrx&, double X, double Y, double& SX, double& SY, int& Code, TGrxItem*& Item)>
        SnapParcels;
};
TPlanContentsHooks& PlanContentsHooks();

class TProjectPlanContents : public TPlanContents {
public:
    explicit TProjectPlanContents(TProject& Project) : FProject(&Project) {}
    std::vector<TRoad*> Roads() const override;
    TDrawing* Drawing() const override;
    TTerrainSet* TerrainSet() const override;
    std::vector<TGrxItem*> Intersections() const override;
    std::vector<TGrxItem*> Interchanges() const override;
    std::vector<TGrxItem*> Merges() const override;
    TRoad* JunctionMainRoad(const TGrxItem& junction) const override;
    TRoad* JunctionSecRoad(const TGrxItem& junction) const override;
    void SetJunctionDrawCount(TGrxItem& junction, int32_t count) override;
    TRoad* WideningCreatorMainRoad(const TDiaplat& widening) const override;
    std::vector<TGrxItem*> PrintPages() const override;
    std::vector<TGrxItem*> ParcelItems(bool SelectableOnly, bool WithLabels) const override;
    std::vector<TGrxItem*> ParcelPrintItems() const override;
    double SnapParcels(TGrx& View, double X, double Y, double& SX, double& SY, int& Code,
                       TGrxItem*& Item) const override;
    bool HasSectionSet(int32_t roadSetId) const override;

private:
    TProject* FProject;
};

}  // namespace vialtro

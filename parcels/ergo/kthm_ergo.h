#pragma once
// TKthmErgo: the parcels and expropriation work of one project. It owns the
// land parcels, the expropriation zones with the final zone, the burden
// zones with the final burden zone, the old-road zones, the expropriation
// axes (one per road), the label grids of the parcel names and vertex
// numbers, and the work, view and print options. The plan window creates,
// exports, renumbers and deletes through it; it lists its items for the plan
// view, snaps and prints them, and keeps itself in the project block
// "KTHMATOLOGIO".
#include "document/project_models.h"
#include "document/undo_client.h"
#include "parcels/ergo/kthm_work_state.h"
#include "parcels/items/kthm_ergo_state.h"
#include "parcels/items/kthm_print_options.h"
#include "parcels/items/kthma.h"
#include "parcels/items/text_grid.h"
#include "parcels/items/text_grid_view.h"
#include "parcels/items/zone_items.h"
#include "parcels/kernel/error_reports.h"
#include "parcels/kernel/id_broker.h"
#include "parcels/kernel/poly_set.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {
class TDrawingLayer;
class TGenericOutput;
class TGrx;
class TGrxItem;
class THoriz;
class TKesFile;
class TRoad;
class TStream;
}  // namespace vialtro

namespace vialtro::parcels {

class TEpivCalculator;

// What is shown and snapped to.
struct TKthmViewOptions {
    bool Visible = true, KthmataVisible = true, ApalsVisible = true, ApalBaseLinesVisible = true,
         EpivsVisible = true, OldRoadsVisible = true, KthmataEpivVisible = true, KthmataApalEpivVisible = true,
         KthmataRemVisible = false, KthmataTrigonaVisible = true, KthmataApalVisible = false, VertexLabels = true,
         KthmaLabelVisible = true, SnapKthmaPoint = true, SnapKthmaLine = false, SnapZonePoint = true,
         SnapZoneLine = false, SnapApalAxisPoint = false, SnapApalAxisLine = false, Selectable = true;
    // One record; HasGenOptions written 1. Selectable is not stored.
    void SaveToStream(vialtro::TStream& St) const;
    // False when the record is missing or short; HasGenOptions tells whether
    // the work options and id broker follow.
    bool LoadFromStream(vialtro::TStream& St, bool& HasGenOptions);
};

struct TKthmErgoOptions {
    int32_t fStartVertexNumberingAt = 1000;
    bool fSkipTrigona = false;
    bool fCombineApal = true;
    bool fFullApalDimosia = true;
    bool fSplitonAxis = true;
    bool fSimpleApalAxis = true;
    bool fEpivIntermToDrawing = false;
    // 0 insertion order, 1 alphabetical, 2 by station.
    uint8_t fSortKthmata = 1;
    std::string fVertexDelimiter = " ";
    std::string fApalLabelsLayer = "INDICATORS";
    bool fClearApalLabelsLayer = true;
    uint8_t fGridVersion = 2;
    double fAxisSampling = 4.0;
    void SaveToStream(vialtro::TStream& St) const;
    bool LoadFromStream(vialtro::TStream& St);
};

class TKthmErgo : public vialtro::TUndoClient, public vialtro::TProjectModel, public IKthmErgoState {
public:
    explicit TKthmErgo(vialtro::TCloneable* AOwner = nullptr);
    ~TKthmErgo() override;

    // ---- undo ----
    std::unique_ptr<vialtro::TCloneable> AddItem(std::unique_ptr<vialtro::TCloneable> AItem) override;
    std::unique_ptr<vialtro::TCloneable> ExtractItem(vialtro::TCloneable* AItem) override;
    // ExtractItem, then the item freed unless it is a part or a final zone.
    void DeleteItem(TKthmPolygon& AItem) override;
    // A parcel's creation undone gives its id back.
    void CreationUndone(const vialtro::TCloneable& AItem) override;
    using vialtro::TCloneable::DeleteItem;

    // ---- what the items ask ----
    TApalLevel ApalLevel() const override { return fApalLevel; }
    void SetApalLevel(TApalLevel Value) { fApalLevel = Value; }
    const TKthmPrintOptions& PrintOptions() const override { return fPrintOptions; }
    TKthmPrintOptions& PrintOptionsRef() { return fPrintOptions; }
    std::vector<TApal*> Apals() const override;
    std::vector<TEpiv*> Epivs() const;
    std::vector<TOldRoad*> OldRoads() const;
    std::vector<TApalBaseLine*> ApalBaseLines() const;
    std::vector<TKthma*> Kthmata() const override;
    void RenumberKthmata(TKthma& FromKthma, int32_t FromNumber) override;
    void InvalidateNameLabels() override { fKthmLabelsView.SetLimitsInvalidated(true); }

    // ---- lists; Del* leave an empty slot that Pack* removes ----
    TApal* NewApal(TApalLevel Level);
    void DelApal(int32_t n);
    void PackApals();
    int32_t ApalCount() const { return static_cast<int32_t>(fApals.size()); }
    TApal* Apal(int32_t n) const { return fApals.at(static_cast<size_t>(n)).get(); }

    TEpiv* NewEpiv();
    // Burden zone n and axis n.
    void DelEpiv(int32_t n);
    void PackEpivs();
    int32_t EpivCount() const { return static_cast<int32_t>(fEpivs.size()); }
    TEpiv* Epiv(int32_t n) const { return fEpivs.at(static_cast<size_t>(n)).get(); }

    TOldRoad* NewOldRoad();
    void DelOldRoad(int32_t n);
    void PackOldRoads();
    int32_t OldRoadCount() const { return static_cast<int32_t>(fOldRoads.size()); }
    TOldRoad* OldRoad(int32_t n) const { return fOldRoads.at(static_cast<size_t>(n)).get(); }

    // An open axis of that road set, named by the count before it.
    TApalBaseLine* NewApalBaseLine(int32_t RoadSetID);
    int32_t ApalBaseLineCount() const { return static_cast<int32_t>(fApalBaseLines.size()); }
    TApalBaseLine* ApalBaseLine(int32_t n) const { return fApalBaseLines.at(static_cast<size_t>(n)).get(); }
    void ClearApalBaseLines() { fApalBaseLines.clear(); }

    // Named by the new count; with AllocateID it takes the broker's next id.
    TKthma* NewKthma(bool AllocateID);
    void DelKthma(int32_t n);
    void PackKthmata();
    int32_t KthmaCount() const { return static_cast<int32_t>(fKthmata.size()); }
    TKthma* Kthma(int32_t n) const { return fKthmata.at(static_cast<size_t>(n)).get(); }

    // ---- lookups (names without regard to case) ----
    TKthma* KthmaByName(const std::string& Name) const;
    TTextGridItem* VertexLabelByName(const std::string& Name) const;
    TKthma* KthmaByID(int64_t ID) const;

    // ---- items from drawing lines ----
    void NewApalFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected);
    void NewKthmFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected);
    void NewOldRoadFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected);
    void NewEpivFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected);
    void NewApalBaseLineFromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected);
    // Every ring of every parcel as a drawing line of Layer (the current
    // layer when null).
    void ExportAllKthmToDrawing(vialtro::TDrawingLayer* Layer);

    // ---- calculations ----
    // Burden zones and expropriation axes of every road from its zones;
    // false when refused.
    bool CalcEpiv();
    // Zones merged and frozen, every parcel split into its parts; false,
    // with nothing changed, when a precondition fails.
    bool CalcKthmParts();
    // The parts, the merged zones and the vertex numbers go; the work is
    // editable again. One step of its name; none, with the user told, when
    // nothing was calculated.
    void UnCalcKthmParts();
    void MergeApals();
    void FindFinalApal();
    void FindFinalEpiv();
    void FindKthmApalRelations();
    void RenumberVertices();
    void CalcKthmNamePositions();
    // For each road of Roads (those an edit recalculated) that no longer
    // runs where the expropriation axis of the burden calculation was taken
    // from, the message that the job must be calculated again; the zones,
    // axes and parts stay as they are.
    std::vector<std::string> RoadsChangedUnderTheBurden(const std::vector<vialtro::TRoad*>& Roads) const;
    // Leaders with coordinates and stations at every zone vertex, in the
    // drawing layer of the options.
    void InsertApalLabels();
    // Told the caption and the share done of each step of a calculation.
    std::function<void(const std::string& Caption, double Fraction)> CalcProgress;

    // ---- commands of the plan window, each one undo block ----
    // Every parcel renamed to its 1-based position.
    void RenumberAllKthmata();
    // Refused while frozen; otherwise every zone deleted.
    bool DeleteAllApals();
    // Every parcel deleted, one step; on a calculated work the calculation
    // goes with them, so that the work is editable again.
    void DeleteAllKthmata();

    // ---- drawing ----
    // The drawable items for a view, in drawing order; for picking only
    // when the work is selectable; the name labels when asked for.
    void FillGrxList(std::vector<vialtro::TGrxItem*>& List, bool SelectableOnly, bool WithNames);
    // The nearest snap point among the shown items and its distance
    // (+infinity, SnapRes 150, when none).
    double SnapOnItem(vialtro::TGrx& Grx, const TVector2& MousePos, TVector2& SnapPos, vialtro::TGrxItem*& SnapItem,
                    int32_t& SnapRes);
    // What goes on paper and into a DXF file, in printing order, each item
    // printing itself once on the layers of the print options: the parcels
    // (with their parts and names), the zones of the current level and the
    // final zone, the expropriation axes, the burden zones and the final
    // one, the old-road zones, then the vertex labels. Nothing when the
    // options leave the parcels unprinted; a kind whose options are not
    // printable is left out.
    std::vector<vialtro::TGrxItem*> PrintItems();
    // The items of PrintItems on the output.
    void Print(vialtro::TGenericOutput& Output);

    // ---- project model ----
    // After loading: empty parcels go, names are placed again where they
    // are missing or outside, degenerate zone rings go, old-road zones are
    // simplified.
    void FixIntegrity() override;
    // Each parcel whose name lies outside its outline (or nowhere) gets the
    // place the simple search finds: an open's repair, and a save's.
    void PlaceNamesInsideTheirParcels();
    void Save(vialtro::TKesFile& AF) override;
    void Load(vialtro::TKesFile& AF) override;
    // The block's stream; false when something was missing or damaged.
    void SaveToStream(vialtro::TStream& St) const;
    bool LoadFromStream(vialtro::TStream& St);

    static constexpr const char* BlockName = "KTHMATOLOGIO";

    TTextGrid& KthmLabels() { return fKthmLabels; }
    TTextGridView& KthmLabelsView() { return fKthmLabelsView; }
    TTextGrid& VertexLabels() { return fVertexLabels; }
    TTextGridView& VertexLabelsView() { return fVertexLabelsView; }
    TIDBroker& KthmIDBroker() { return fKthmIDBroker; }
    TApal& FinalApal() { return *fFinalApal; }
    TEpiv& FinalEpiv() { return *fFinalEpiv; }
    TPolySet& EpivExtraPoints() { return fEpivExtraPoints; }
    // The work's own values for the history (see TKthmWorkState).
    TKthmWorkState& WorkState() { return fWorkState; }

    TKthmViewOptions ViewOptions;
    TKthmErgoOptions Options;
    std::vector<std::string> MessageList;
    int32_t OrizSession = 0;
    TErrorReportList ErrorReports;

private:
    template <class T>
    std::vector<T*> FromDrawingLines(const std::vector<vialtro::TGrxItem*>& Selected, const std::string& Question,
                                     const std::function<T*()>& Make);
    void ChangeProject();
    vialtro::THoriz* Plan() const;
    // The parts, merged zones and vertex numbers taken away, each recorded
    // in the open block of Undo (when there is one).
    void TakeCalculationAway(vialtro::TUndo* Undo);
    // Why the road's zones gave no burden zone, in the plan's messages
    // (at the zone) and added to Reasons.
    void NoBurdenZone(const vialtro::TRoad& Road, const TEpivCalculator& Calculator, std::vector<std::string>& Reasons);
    // Whether the road's zone, at every critical point of the calculator's
    // last road, is no wider than its Maximum lambda (by LambdaTolerance at
    // most), with the lowest and highest lambda met.
    static constexpr double LambdaTolerance = 0.01;
    static bool WithinLambda(const TEpivCalculator& Calculator, double* Low = nullptr, double* High = nullptr);
    // The work's own values recorded at the start of a command's block and
    // again at its end: an undo gives them back after its items (whose
    // return renumbers the vertices), a redo after the items are done again.
    // OpenWorkState returns the copy CloseWorkState takes.
    std::unique_ptr<vialtro::TCloneable> OpenWorkState(vialtro::TUndo& Undo);
    void CloseWorkState(vialtro::TUndo& Undo, std::unique_ptr<vialtro::TCloneable> Before);

    std::vector<std::unique_ptr<TKthma>> fKthmata;
    TTextGrid fKthmLabels;
    TTextGridView fKthmLabelsView;
    TTextGrid fVertexLabels;
    TTextGridView fVertexLabelsView;
    TIDBroker fKthmIDBroker;
    std::unique_ptr<TApal> fFinalApal;
    std::vector<std::unique_ptr<TApal>> fApals;
    TApalLevel fApalLevel = TApalLevel::apalUser;
    std::unique_ptr<TEpiv> fFinalEpiv;
    std::vector<std::unique_ptr<TEpiv>> fEpivs;
    std::vector<std::unique_ptr<TApalBaseLine>> fApalBaseLines;
    TPolySet fEpivExtraPoints;
    std::vector<std::unique_ptr<TOldRoad>> fOldRoads;
    TKthmPrintOptions fPrintOptions;
    TKthmWorkState fWorkState{this};
};

// Makes every project created afterwards hold a parcels work.
void RegisterParcelsWork(vialtro::TProjectModelRegistry& Registry);

}  // namespace vialtro::parcels

#pragma once
// The texts of the parcels work: the name of a parcel at a point well inside
// it, the running numbers of the vertices of zones and parcel parts
// (coincident vertices share one number), and the leader with coordinates,
// station and axis distance that annotates a zone vertex in the plan
// drawing.
#include "parcels/kernel/poly_position.h"
#include "parcels/kernel/poly_set.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vialtro {
class TDrawingLayer;
class TRoad;
class gdTGrid2D;
}  // namespace vialtro

namespace vialtro::parcels {

class TTextGridItemList;

class TKthmNamePosFinder {
public:
    // The middle of the widest inner run of the horizontal lines through
    // the vertices of the first ring, across the whole set (holes
    // included); where none of them runs inside (they all lie on edges),
    // of the lines halfway between them; (NaN, NaN) when no line runs
    // inside. A line whose split fails is passed over. Raises
    // EGeometricError for a set without lines or whose first ring has no
    // vertex.
    TVector2 CalcNamePos(const TPolySet& Set);
    // The mean of the first ring's vertices; nothing without a line or a
    // vertex.
    static std::optional<TVector2> CalcNamePosSimple(const TPolySet& Set);

private:
    TVector2 WidestRun(const TPolySet& Set, double Left, double Right, const std::vector<double>& Lines);
    TLinePosFinder fLinePosFinder;
};

// What the vertex numbering reads of a parcels work.
struct TVertexLabelSources {
    // The parcels: their boxes make the region outside which zone vertices
    // get no number.
    std::vector<const TPolySet*> Parcels;
    // The expropriation zones, the burden zones and the extra burden points,
    // filtered by that region.
    std::vector<TPolySet*> Filtered;
    // The parts of every parcel, always numbered.
    std::vector<TPolySet*> Unfiltered;
    int32_t StartNumber = 1;
};

class TKthmVertexLabelsFinder {
public:
    TKthmVertexLabelsFinder();
    ~TKthmVertexLabelsFinder();
    // Items emptied, then one label per place: vertices within 0.00001 of
    // each other share a number (their KthmIndex), starting at
    // StartNumber; a place where some vertex has KthmIndex -2 is not
    // labelled and all its vertices get -2.
    void Refresh(const TVertexLabelSources& Sources, TTextGridItemList& Items);
    void Clear();
    // The union of the parcels' bounding boxes of the last Refresh.
    const TPolySet& FilterRegion() const { return fFilterRegion; }

    static constexpr double SamePlace = 0.00001;

private:
    void BuildFilterRegion(const std::vector<const TPolySet*>& Parcels);
    void CollectVertices(const TVertexLabelSources& Sources);

    std::unique_ptr<vialtro::gdTGrid2D> fGrid;
    std::vector<TVertex*> fVertices;
    TPolySet fFilterRegion;
    TPointPosFinder fPointPosFinder;
};

// The leader and texts at a vertex of an expropriation zone.
class TApalLabelInserter {
public:
    // Into Layer: a line from 80 units out to P toward the road's axis, with
    // an arrow head at P, and the texts "X=", "Y=", "Χ.θ.=" (the station)
    // and the axis distance, kept readable. False, nothing drawn, where the
    // point has no station on the road or lies on the axis.
    static bool AnnotateVertex(const vialtro::TRoad& Road, const TVector2& P, vialtro::TDrawingLayer& Layer);
};

}  // namespace vialtro::parcels

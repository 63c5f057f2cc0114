#pragma once
// The repair of neighbouring polygon sets drawn by hand or imported: edges
// shorter than the tolerance removed, vertices of different sets within the
// tolerance of each other snapped onto one point, vertices within the
// tolerance of another set's edge snapped onto that edge and inserted into
// it. In reporting mode nothing changes: the checker only lists what it
// would snap.
//
// The work is done on copies of the sets: they are written back only when
// every step succeeded, so that a failure leaves the sets as they were.
#include "geometry/uniform_grid.h"
#include "parcels/kernel/poly_set.h"

#include <cstddef>
#include <vector>

namespace vialtro::parcels {

// The spatial grid of the checks: a point lies on a segment when it is
// within Epsilon of its line and between its ends.
class TKthmGrid : public gdTGrid2D {
public:
    explicit TKthmGrid(double pDensity) : gdTGrid2D(pDensity) {}
    bool PointIntersectsLineSegment(double X, double Y, double X1, double Y1, double X2, double Y2) override;
};

// One thing the checker would snap: a vertex onto a vertex (Edge1, Edge2
// undefined) or onto the edge Edge1-Edge2 at Projected.
struct TStructureReport {
    TVector2 Vertex;
    TVector2 Target;  // the other vertex, or the foot on the edge
    TVector2 Edge1, Edge2;
    bool OnEdge = false;
    // "(x,y) <-> (x,y)", or "foot close to a -> b", with 3 decimals.
    std::string ToString() const;
};

class TErrorReportList;

class TStructureChecker {
public:
    // Checks and repairs the sets, or with Report only lists what it would
    // snap (the sets stay untouched). Raises EGeometricError ("Vertex matrix
    // is empty" for sets without vertices); the sets are then unchanged and
    // the plan window shows the error "Απέτυχε η γεωμετρική διόρθωση".
    void Calculate(const std::vector<TPolySet*>& PolySets, double Tolerance, std::vector<TStructureReport>* Report);
    // The same with the findings as drawable reports; Report is emptied
    // first.
    void Calculate(const std::vector<TPolySet*>& PolySets, double Tolerance, TErrorReportList* Report);
    // Checks and repairs.
    void Calculate(const std::vector<TPolySet*>& PolySets, double Tolerance, std::nullptr_t)
    {
        Calculate(PolySets, Tolerance, static_cast<std::vector<TStructureReport>*>(nullptr));
    }
    int32_t VertexVertexSnaps() const { return fVertexVertexSnaps; }
    int32_t VertexSegmentSnaps() const { return fVertexSegmentSnaps; }

private:
    struct TPointRec {
        TVertex* v = nullptr;
        int32_t Set = 0;
        bool SnapedToVertex = false;
        bool SnapedToEdge = false;
    };
    struct TLineSegRec {
        int32_t ID1 = 0, ID2 = 0;
    };
    void AddVertices(const std::vector<TPolySet*>& Sets, bool WithEdges);
    void SnapVertexToVertex();
    void SnapVertexToEdge();

    double fTolerance = 0;
    bool fReportingMode = false;
    std::vector<TStructureReport>* fReport = nullptr;
    int32_t fVertexVertexSnaps = 0;
    int32_t fVertexSegmentSnaps = 0;
    std::vector<TPointRec> fVertices;
    std::vector<TLineSegRec> fEdges;
};

}  // namespace vialtro::parcels

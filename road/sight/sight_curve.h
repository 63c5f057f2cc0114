#pragma once
// The plane polyline under every sight-distance computation: a linked list
// of nodes taken from a per-curve pool. The same curve holds plan lines
// (X, Y in plan coordinates, each node tagged with the chainage it was
// sampled at) and diagrams along the road (X = chainage, Y = a distance).
// Also the signed offset of a point against a line, a sorted x-to-y lookup
// and a Douglas-Peucker simplifier.
//
// This curve is not the cross-section curve vialtro::TCurve: it lives in
// namespace vialtro::sight.
#include "engine/vector_types.h"
#include "road/road_services.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vialtro {
class TDrawingLayer;
class TStream;
}

namespace vialtro::sight {

using polyra::vcTVector2;

struct TCurveNode {
    TCurveNode* fPrev = nullptr;
    TCurveNode* fNext = nullptr;
    // Keep-mark of the simplifier only.
    bool fDouglasPeuckerMark = false;
    // The node of another curve at the same crossing point, else nothing.
    TCurveNode* fCoresponding = nullptr;
    vcTVector2 fPoint{};
    // Created where a chord clipped the curve.
    bool fEnforcedByCliping = false;
    // Carries no value: an unlimited or unknown distance on a diagram, a
    // placeholder on a plan line.
    bool fInvalid = false;
    // The road chainage the node was sampled at; -1 when not set.
    double fXth = -1.0;
};
using pCurveNode = TCurveNode*;

class TCurve : public TRoadSightCurve {
public:
    // An empty curve whose pool keeps up to PoolSize released nodes.
    explicit TCurve(int PoolSize);
    ~TCurve() override;
    TCurve(const TCurve&) = delete;
    TCurve& operator=(const TCurve&) = delete;

    int Count() const override { return fCount; }
    pCurveNode First() const { return fFirst; }
    pCurveNode Last() const { return fLast; }
    // Released nodes the pool holds now.
    int AvailableInPool() const { return fAvailableInPool; }
    int PoolSize() const { return static_cast<int>(fPool.size()); }

    pCurveNode AddAfterLast(const vcTVector2& APoint);
    // The road's interface: the new node is Last().
    void AddAfterLast(double x, double y) override;
    pCurveNode AddBeforeFirst(const vcTVector2& APoint);
    pCurveNode AddBeforeFirst(double x, double y);
    pCurveNode AddAfter(pCurveNode ACurveNode, const vcTVector2& APoint);
    pCurveNode AddBefore(pCurveNode ACurveNode, const vcTVector2& APoint);
    // Unlinks From .. To (To at or after From) and releases them; their
    // number.
    int DeleteNodeRange(pCurveNode FromCurveNode, pCurveNode ToCurveNode);
    void Clear() override;
    // Reverses the order; the chainages are mirrored inside [a, b] of the
    // first and last node so that they still increase along the list.
    void Reverse();
    // Deletes each successor within Tolerance of its node in both
    // coordinates (0: 1e-12 of the smaller magnitude, at least 1e-12).
    void RemoveDuplicates(double Tolerance);

    // The road's stored layout: the count, then per node X, Y, chainage,
    // the invalid and the clipped byte.
    void SaveToStream(TStream& St) const override;
    // False when the stream does not hold the whole curve (what came whole
    // is kept); a count beyond the bytes of the record is refused.
    bool LoadFromStream(TStream& St) override;
    // One line per node: "X,Y,flag" with flag 1 for an invalid node.
    // False when the file cannot be written.
    bool GenerateDumpFile(const std::string& AFile) const;
    // Reads a dump file; false (the curve as far as read) when it cannot be
    // opened or a field is longer than 30 characters or not a number.
    bool LoadFromDumpFile(const std::string& AFile);

    // A non-empty curve becomes one new line of the layer through every
    // node's point in order, invalid nodes included; nothing for an empty
    // curve.
    void ExportToDrawing(TDrawingLayer& Layer) const;

    // Point i, walking from the first node (for the road's interface).
    void Point(int i, double& X, double& Y) const override;

private:
    pCurveNode AcquireNode();
    void ReleaseNode(pCurveNode Node);

    pCurveNode fFirst = nullptr;
    pCurveNode fLast = nullptr;
    int fCount = 0;
    std::vector<pCurveNode> fPool;
    int fAvailableInPool = 0;
};

// A node of a road's sight curve as read from outside: the point and the
// invalid mark.
struct TCurveNodeValue {
    double X, Y;
    bool Invalid;
};
// The nodes of a curve in order; a curve that is not a TCurve gives its
// points, none invalid.
std::vector<TCurveNodeValue> CurveNodeValues(const TRoadSightCurve& Curve);

// Signed distance of Q from the line A-B, positive on the right of the
// direction A to B; t the projection parameter along A-B. A zero-length
// A-B gives the distance from A, t 0.
double ChordOffsetOfNode(const TCurveNode& A, const TCurveNode& B, const TCurveNode& Q, double& t);
double ChordDistanceOfNode(const TCurveNode& A, const TCurveNode& B, const TCurveNode& Q);
double SegmentOffsetOfPoint(const vcTVector2& Q, const vcTVector2& A, const vcTVector2& B, double& t);
double SegmentOffsetOfXY(double Qx, double Qy, double Ax, double Ay, double Bx, double By, double& t);

// y at x from a table of ascending x: the end values beyond the ends,
// linear between entries.
class TXYLookup {
public:
    using TVectorArray = std::vector<vcTVector2>;
    explicit TXYLookup(int Size) : fValues(static_cast<size_t>(Size > 0 ? Size : 0)) {}
    TVectorArray& Values() { return fValues; }
    double FloatError() const { return fFloatError; }
    void SetFloatError(double e) { fFloatError = e; }
    // Undefined (-98765) for an empty table.
    double ValueAt(double x) const;

private:
    TVectorArray fValues;
    double fFloatError = 1e-6;
};

class TDouglasPeuckerCurveSimplifier {
public:
    double fTolerance = 0;
    TCurve* fCurve = nullptr;
    void Simplify();
};

}  // namespace vialtro::sight

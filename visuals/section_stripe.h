#pragma once
// A road stripe: a painted longitudinal marking (edge, centre or lane line)
// of a 3D road model, laid on the road surface between two stations as a
// thin textured ribbon, continuous or dashed, single or double. Generate
// turns the settings into triangles in scene coordinates; the road model and
// the stripe editor own stripes, draw the triangles with the stripe texture
// and pick them (ContainsPoint) in road coordinates: X the lateral distance,
// Y the station.
//
// Dashes are aligned to whole periods (dash plus gap) counted from station
// 0. A dash is sampled every sampling step from its start, on every cross
// section it crosses and at its end; the samples can be thinned by a
// Douglas-Peucker reduction of the centre line that keeps the samples on
// sections. The arrays keep their storage from one build to the next.
//
// What the stripe reads of the road model it lies on goes through
// TCSectionStripeRoad. A start station outside the road model raises the
// model's "Position out of bounds" and leaves the stripe invalidated; a
// missing stripe texture raises "Texture not found".
#include "engine/colors.h"
#include "engine/vector_types.h"
#include "visuals/t3d_road_frame.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace polyra {
class vcTQuadTree;
}

namespace vialtro {

class TCSectionStripeDiagram;

enum TCSectionStripeKind : int32_t {
    skSingleContinuous,
    skSingleDashed1To2,
    skSingleDashed1To1,
    skSingleDashed2To1,
    skDoubleContinuous,
    skDoubleDashed2To1,
    skDoubleContinuousDashed1To2
};

enum TCSectionStripeRoadKind : int32_t { rkHighway, rkResidential, rkNonResidential };

// Pos: X the lateral distance, Y the station; World: the point in the scene.
struct TCSectionStripeVertex {
    polyra::vcTVector2 Pos{};
    polyra::vcTVector3 World{};
};

struct TCSectionStripePoint {
    bool Required = false;  // survives the simplification
    TCSectionStripeVertex Center;
    TCSectionStripeVertex Sides[2];  // left edge, right edge
};

struct TCSectionStripeTriangle {
    int32_t Indices[3] = {0, 0, 0};
    polyra::vcTVector2 TexCoords[3]{};
};

using TCSectionStripePointArray = std::vector<TCSectionStripePoint>;

// The road model a stripe lies on. Cross sections are addressed by their
// index in station order.
class TCSectionStripeRoad {
public:
    virtual ~TCSectionStripeRoad() = default;
    // The two consecutive sections whose stations enclose Position; raises
    // "Position out of bounds" before the first section or beyond the last.
    virtual std::pair<int32_t, int32_t> GetCSectionsFromPosition(double Position) const = 0;
    virtual double CSectionPosition(int32_t CSection) const = 0;
    // The following section; -1 after the last.
    virtual int32_t NextCSection(int32_t CSection) const = 0;
    // The road at a station, clamped to the model's frames.
    virtual TT3dRoadFrame GetFrame(double Position) const = 0;
    // The point at that lateral distance on each of the two sections,
    // interpolated by station between them, in project coordinates (X, Y
    // plan, Z height); false when a section has no point there.
    virtual bool GetPointFromDistance(double Position, double Distance, int32_t CSection1, int32_t CSection2,
                                      polyra::vcTVector3& Point) const = 0;
    // A project point in scene coordinates.
    virtual polyra::vcTVector3 TransformVector(const polyra::vcTVector3& Point) const = 0;
    // The scene's tree of terrain (class 1) and road (class 2) triangles;
    // null when there is none.
    virtual polyra::vcTQuadTree* QuadTree() const = 0;
    // The road model's tuning: the sampling step (metres), whether samples
    // are simplified, and the simplification tolerance (metres).
    virtual double SamplingStep() const = 0;
    virtual bool Simplification() const = 0;
    virtual double SimplificationTolerance() const = 0;
    // The texture manager's id of the stripe texture.
    virtual int32_t StripeTextureId() const = 0;
};

class TCSectionStripe {
public:
    explicit TCSectionStripe(TCSectionStripeRoad* AOwner) : Owner(AOwner) {}

    TCSectionStripeKind Kind() const { return FKind; }
    TCSectionStripeRoadKind RoadKind() const { return FRoadKind; }
    bool Wide() const { return FWide; }
    double RangeLo() const { return FRangeLo; }
    double RangeHi() const { return FRangeHi; }
    double Displacement() const { return FDisplacement; }
    bool RoadAsSource() const { return FRoadAsSource; }
    TCSectionStripeDiagram* Diagram() const { return FDiagram; }
    bool Invalidated() const { return FInvalidated; }

    // Each setter invalidates the stripe, also when the value is the same.
    void SetKind(TCSectionStripeKind Value);
    void SetRoadKind(TCSectionStripeRoadKind Value);
    void SetWide(bool Value);
    void SetRangeLo(double Value);
    void SetRangeHi(double Value);
    void SetDisplacement(double Value);
    // Positions from the road frames with the edges draped on the road
    // triangles, instead of interpolated between the cross sections.
    void SetRoadAsSource(bool Value);
    // Not owned; may be null.
    void SetDiagram(TCSectionStripeDiagram* Value);
    void Invalidate() { FInvalidated = true; }

    // Rebuilds Vertices and Triangles when invalidated, then validates.
    void Generate();
    // Whether P (X lateral distance, Y station) lies in a generated triangle.
    bool ContainsPoint(const polyra::vcTVector2& P) const;

    TCSectionStripeRoad* Owner;
    polyra::vcTColor4 Color{};  // for the renderer; the stripe never reads it

    // The samples of the dash being built.
    TCSectionStripePointArray Points;
    int32_t PointCount = 0;
    std::vector<TCSectionStripeVertex> Vertices;
    int32_t VertexCount = 0;
    std::vector<TCSectionStripeTriangle> Triangles;
    int32_t TriangleCount = 0;

    // The building steps.
    void NewPoint(const TCSectionStripePoint& Point);
    int32_t NewVertex(const TCSectionStripeVertex& Vertex);
    void NewTriangle(int32_t Index1, int32_t Index2, int32_t Index3, const polyra::vcTVector2& T1,
                     const polyra::vcTVector2& T2, const polyra::vcTVector2& T3);
    // One sample at a station; Distance is the line's place relative to
    // the stripe's axis.
    void GetSegmentPoint(double Position, double Distance, double SegmentWidth, int32_t CSection1,
                         int32_t CSection2);
    // The samples of one dash from SubrangeLo to SubrangeHi, the walk
    // starting between the two sections given.
    void GetSegmentPoints(double SubrangeLo, double SubrangeHi, double Distance, double SegmentWidth,
                          int32_t CSection1, int32_t CSection2);
    // The ribbon of the samples: two vertices a sample, two triangles
    // between consecutive samples.
    void GetSegmentTriangles(double SegmentWidth);
    // Marks Required the farthest sample strictly between First and Last
    // while it lies beyond the tolerance from their chord, and the same
    // within the two halves (iteratively, on a stack kept between calls).
    // Runs inside Simplify, which gathers the centre line it reads.
    void SimplifyRange(int32_t First, int32_t Last);
    // Keeps the ends, the samples on sections and what the reduction needs.
    void Simplify();
    void GenerateSingleStripeC(double Distance, double SegmentWidth);
    void GenerateSingleStripeD(double Distance, double SegmentLength, double SegmentWidth, double SegmentSpacing);
    // A gap of exactly 0 builds a continuous line, any other a dashed one.
    void GenerateSingleStripe(double Distance, double SegmentLength, double SegmentWidth, double SegmentSpacing);

private:
    TCSectionStripeKind FKind = skSingleContinuous;
    TCSectionStripeRoadKind FRoadKind = rkHighway;
    bool FWide = false;
    double FRangeLo = 0, FRangeHi = 0;
    double FDisplacement = 0;
    bool FRoadAsSource = false;
    TCSectionStripeDiagram* FDiagram = nullptr;
    bool FInvalidated = false;
    std::vector<std::pair<int32_t, int32_t>> SimplifyStack;
    std::vector<polyra::vcTVector3> SimplifyLine;

    // One dash from Start over Length, sampled from the sections around Start.
    void GenerateDash(double Start, double Length, double Distance, double SegmentWidth);
};

}  // namespace vialtro

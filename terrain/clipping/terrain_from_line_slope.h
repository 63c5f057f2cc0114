#pragma once
// A terrain of side slopes from a closed 3D line (the crest of an embankment
// or the edge of a cut, with design heights at its vertices): slope rays are
// cast outward from the line every 0.5 along it, and every 2 degrees round
// its convex corners, until they meet the ground; their hits make the toe.
// The new terrain holds the line as a closed breakline, the toe as a
// perimeter and breaklines that tie toe and line at convex corners.
//
// This is the model part of the command: the dialog, the progress, the
// messages and the triangulation belong to the window that runs it.
#include "engine/vector_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vialtro {

class TTerrain;

struct TSlopeLineVertex {
    double X = 0, Y = 0, Z = 0;
};

struct TSlopeToePoint {
    polyra::vcTVector3 v{};
    int32_t TopIndex = -1;  // the line vertex tied to this toe point, or -1
};

// A ray that met no ground: where it started and the second point of its
// line (the marker the window draws), and whether it was a corner ray.
struct TSlopeRayMiss {
    polyra::vcTVector3 From{};
    polyra::vcTVector3 To{};
    bool Corner = false;
    bool TooShort = false;  // a segment shorter than one sampling step: no marker
};

// The sampling step of a raster ground of that many cells: the largest
// integer not above cells / 20,000,000, at least 1.
int32_t SlopeLodStep(int64_t Cells);

// A slope text: "a/b" as a / b, otherwise one number ('.' decimals). False
// for a text that is no number, a zero divisor, or a value that is not above 0.
bool SlopeFromText(const std::string& Text, double& Value);

class TSlopeTerrainBuilder {
public:
    std::vector<TSlopeLineVertex> Line;  // closed, the first vertex not repeated
    TTerrain* Ground = nullptr;
    double CutSlope = 2.0 / 3.0, FillSlope = 2.0 / 3.0;  // gradients, above 0
    int32_t LodStep = -1;                                // -1 a TIN ground, else the raster step
    std::function<void(double)> Progress;               // 0 to 1

    std::vector<TSlopeToePoint> Toe;
    TSlopeRayMiss Miss;

    // Reverses the line when its signed area is not above 0 (so that it runs
    // counter-clockwise and the right-hand normals point outward); true when
    // it did.
    bool Orient();
    // +CutSlope when the ground lies above the point, else -FillSlope.
    double SideSlopeAt(double X, double Y, double Z) const;
    // The nearest hit r > 0 of the ray from A through B with the ground.
    bool RayHitsTerrain(const polyra::vcTVector3& A, const polyra::vcTVector3& B, polyra::vcTVector3& Hit) const;
    // The rays along every segment and round every convex corner; false at
    // the first ray without ground (Miss tells where).
    bool CastRays();
    // Removes the loops that crossing rays make at concave corners; false
    // when neither pass keeps a fifth of the points (the toe unchanged).
    bool SimplifyToe();
    // Drops toe points within Tolerance of the line through their anchor,
    // never a tied one, then points closer than 0.001 to the one kept before.
    void ThinToe(double Tolerance);
    // The line, the toe and the ties into the (new, empty) terrain.
    void BuildTerrain(TTerrain& T) const;

    // One ray-triangle test: 1 hit (Hit, R set), 0 none, 2 in the plane, -1 degenerate.
    static int RayHitsTriangle(const polyra::vcTVector3& P0, const polyra::vcTVector3& P1,
                               const polyra::vcTVector3& P2, const polyra::vcTVector3& A,
                               const polyra::vcTVector3& B, polyra::vcTVector3& Hit, double& R);

private:
    bool RemoveToeLoops(bool Keep);
    double GroundZ(double X, double Y, bool& Found) const;
};

}  // namespace vialtro

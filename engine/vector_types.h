#pragma once
// The engine's geometric records: plain data copied by value. Where a record
// has several groups of fields, the groups are views of the same storage
// (writing X2 of a vcTRectanglei changes Right and Width too); the views are
// anonymous structs in an anonymous union, and Coords / P index from 0.
//
// Matrix convention of vcTMatrix2/3/4: index [r][c] is row r, column c; points
// are column vectors multiplied on the right (p' = M * p), the translation
// lies in the last column. The three 2D matrices of the render state
// (vcTMatrixArray) use the transposed, row-vector layout m0..m8 instead:
// x' = x*m0 + y*m3 + m6, y' = x*m1 + y*m4 + m7.
#include <array>
#include <cstdint>
#include <vector>

namespace polyra {

struct vcTVector2 {
    union {
        struct { double X, Y; };
        double Coords[2];
    };
};

struct vcTVector3 {
    union {
        struct { double X, Y, Z; };
        double Coords[3];
    };
};

// A homogeneous point, a plane equation (a, b, c, d) or an axis and angle
// (axis in X, Y, Z, angle in radians in W).
struct vcTVector4 {
    union {
        struct { double X, Y, Z, W; };
        double Coords[4];
    };
};

struct vcTVector2i {
    union {
        struct { int32_t X, Y; };
        int32_t Coords[2];
    };
};

struct vcTVector2s {
    union {
        struct { float X, Y; };
        float Coords[2];
    };
};

// Vector part X, Y, Z; scalar part W.
struct vcTQuaternion {
    double X, Y, Z, W;
};

// The points P with N.P + D = 0.
struct vcTPlane {
    vcTVector3 N;
    double D;
};

struct vcTSphere {
    vcTVector3 Center;
    double Radius;
};

// P1 the minimum, P2 the maximum corner.
struct vcTAxisAlignedBox3 {
    vcTVector3 P1, P2;
};

struct vcTRectangle {
    union {
        struct { double Left, Top, Right, Bottom; };
        struct { double X1, Y1, X2, Y2; };
        struct { vcTVector2 P1, P2; };
    };
};

// A pixel rectangle: the same four integers serve as two corners or as origin
// and size, as the user of the record decides.
struct vcTRectanglei {
    union {
        struct { int32_t Left, Top, Right, Bottom; };
        struct { int32_t X1, Y1, X2, Y2; };
        struct { int32_t X, Y, Width, Height; };
        struct { vcTVector2i P1, P2; };
    };
};

struct vcTLine {
    union {
        struct { double X1, Y1, X2, Y2; };
        struct { vcTVector2 P1, P2; };
        vcTVector2 P[2];
    };
};

struct vcTQuad {
    union {
        struct { double X1, Y1, X2, Y2, X3, Y3, X4, Y4; };
        struct { vcTVector2 P1, P2, P3, P4; };
        vcTVector2 P[4];
    };
};

struct vcTQuad3 {
    union {
        struct { double X1, Y1, Z1, X2, Y2, Z2, X3, Y3, Z3, X4, Y4, Z4; };
        struct { vcTVector3 P1, P2, P3, P4; };
        vcTVector3 P[4];
    };
};

using vcTMatrix2 = std::array<std::array<double, 2>, 2>;
using vcTMatrix3 = std::array<std::array<double, 3>, 3>;
using vcTMatrix4 = std::array<std::array<double, 4>, 4>;

// A 2D matrix of the render state: nine doubles m0..m8 in the row-vector
// layout (x' = x*m0 + y*m3 + m6, y' = x*m1 + y*m4 + m7; m2, m5, m8 carried).
using vcTMatrix3x3 = std::array<double, 9>;
// The three 2D matrices of the render state, indexed by matrix mode (0 the
// viewport matrix, 1 the world matrix, 2 the texture matrix).
using vcTMatrixArray = std::array<vcTMatrix3x3, 3>;

using vcTFrustumVertices = std::array<vcTVector3, 8>;
using vcTFrustumPlanes = std::array<vcTPlane, 6>;

using vcTArrayOfVector2 = std::vector<vcTVector2>;
using vcTArrayOfVector3 = std::vector<vcTVector3>;

// Single-precision forms for the OpenGL calls that take Single arrays.
using vcTSingle3 = std::array<float, 3>;
using vcTSingle4 = std::array<float, 4>;

}  // namespace polyra

#pragma once
// Plane geometry in radians shared by the engine and the model: angles,
// orientation tests, line and circle crossings, point-line distances, the
// height on a triangle's plane, a scratch polygon buffer and Douglas-Peucker
// simplification. Every test compares against the absolute tolerance Eps.
//
// The polygon buffer is module state used by one caller at a time on the
// drawing thread (clear, add, compute); the other functions keep no state.
#include "engine/vector_types.h"

#include <vector>

namespace polyra {

constexpr double Eps = 1e-9;

// A - floor(A / 2 pi) * 2 pi, in [0, 2 pi).
double WrapAngle2Pi(double A);
// In [-pi, pi).
double WrapAnglePi(double A);
double VectorAngleXY(double X, double Y);
double VectorAngleV(const vcTVector2& V);
double DirectionAngleXY(double X1, double Y1, double X2, double Y2);
double DirectionAngle(const vcTVector2& A, const vcTVector2& B);
// 1 when the third point lies right of the directed line from the first to
// the second (a clockwise turn with y up), -1 left, 0 within Eps.
int Orient2D(double X1, double Y1, double X2, double Y2, double X3, double Y3);
// 1 when P, A, B turn counter-clockwise with y up (the opposite sign of Orient2D).
int Orient2Dv(const vcTVector2& P, const vcTVector2& A, const vcTVector2& B);

// Crossing of the lines P1P2 and P3P4: false when parallel (nothing written),
// else the parameters along both.
bool LineIntersectionParamsXY(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                              double& T, double& U);
// Params receives T in X and U in Y.
bool LineIntersectionParams(const vcTVector2& A1, const vcTVector2& A2, const vcTVector2& B1, const vcTVector2& B2,
                            vcTVector2& Params);
bool LineIntersectionPoint(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                           double& X, double& Y);
// True when the lines cross within both segments (ends included); T and U
// are written whenever the lines are not parallel.
bool SegmentsIntersectXY(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4,
                         double& T, double& U);
bool SegmentsIntersect(const vcTVector2& A1, const vcTVector2& A2, const vcTVector2& B1, const vcTVector2& B2,
                       vcTVector2& Params);
// 0: the line touches the circle (T1 = T2); 1: cuts it at T1 and T2; 2: misses (nothing written).
int LineCircleParams(double X1, double Y1, double X2, double Y2, double CX, double CY, double R, double& T1,
                     double& T2);
int CircleLineIntersection(double X1, double Y1, double X2, double Y2, double CX, double CY, double R, double& RX1,
                           double& RY1, double& RX2, double& RY2);
double PointLineDistance(double PX, double PY, double X1, double Y1, double X2, double Y2);
double PointLineDistanceParam(double PX, double PY, double X1, double Y1, double X2, double Y2, double& T);
double PointSegmentDistanceXY(double PX, double PY, double X1, double Y1, double X2, double Y2);
// T is the unclamped parameter of the foot on the line.
double PointSegmentDistanceParamXY(double PX, double PY, double X1, double Y1, double X2, double Y2, double& T);
double PointSegmentDistance(const vcTVector2& P, const vcTVector2& A, const vcTVector2& B);

// -(A U + B V + D) / C.
double PlaneValueAt(double U, double V, double A, double B, double C, double D);
// The third coordinate at (U, V) on the plane through the three points.
double TriangleHeightAt(double U, double V, double X1, double Y1, double Z1, double X2, double Y2, double Z2,
                        double X3, double Y3, double Z3);
// Edges count as inside within Eps.
bool PointInTriangle(double PX, double PY, double X1, double Y1, double X2, double Y2, double X3, double Y3);
bool PointInTriangleV(const vcTVector2& P, const vcTVector2& A, const vcTVector2& B, const vcTVector2& C);

// The scratch polygon: storage grows in steps of 256 points; the count alone
// is authoritative.
extern std::vector<vcTVector2> PolygonBuffer;
extern int32_t PolygonBufferCount;
void ClearPolygonBuffer();
void AddToPolygonBuffer(double X, double Y);
void TrimPolygonBuffer();
// Signed area, positive counter-clockwise with y up; 0 when empty.
double PolygonBufferArea();

// The points Douglas-Peucker keeps for Tolerance, in input order. Points and
// Result may be the same array.
void DouglasPeuckerSimplify(const vcTArrayOfVector2& Points, vcTArrayOfVector2& Result, double Tolerance);

}  // namespace polyra

#pragma once
// The 3D queries behind picking and snapping: where a ray O + t D meets a
// plane, a triangle, a box, a sphere or a transformed box, how far apart two
// points appear on the screen, and the closest points between rays, lines,
// segments and points. D is never normalised (the sphere test alone expects
// |D| = 1). A miss is reported by the result; nothing raises.
#include "engine/vector_types.h"

#include <cstdint>

namespace polyra {

// The plane N.P + Dp = 0. Parallel (|N.D| <= 1e-8): false, nothing written.
// Otherwise T and Point are written and the result is T > 0.
bool vcIntersectRayPlane(const vcTVector3& O, const vcTVector3& D, const vcTVector3& N, double Dp, double& T,
                         vcTVector3& Point);
// Moeller-Trumbore, both sides: true when the ray's line passes through the
// triangle; T may be negative (a triangle behind the origin). U and V are
// written as soon as they are known, T only on a hit.
bool vcIntersectRayTriangle(const vcTVector3& A, const vcTVector3& B, const vcTVector3& C, const vcTVector3& O,
                            const vcTVector3& D, double& U, double& V, double& T);
// Slab test; from inside the box T is the negative entry distance.
bool vcIntersectRayBox(const vcTVector3& O, const vcTVector3& D, const vcTVector3& Mn, const vcTVector3& Mx,
                       double& T, vcTVector3& Point);
// The nearer root of the line through the sphere (T may be negative).
bool vcIntersectRaySphere(const vcTVector3& O, const vcTVector3& D, const vcTVector3& C, double R, double& T,
                          vcTVector3& Point);
// 0 no contact (TNear = +max, TFar = -max), 1 one contact distance, 2 entry
// and exit, over the twelve triangles of the box's faces under M.
int32_t vcIntersectRayTransformedBox(const vcTVector3& O, const vcTVector3& D, const vcTMatrix4& M,
                                     const vcTVector3& Mn, const vcTVector3& Mx, double& TNear, double& TFar);
// Pixels between the projections of A and B in the current viewport.
double vcScreenDistance3(const vcTVector3& A, const vcTVector3& B);
// The foot of P on the infinite line L0 + T E.
void vcProjectPointOnLine3(const vcTVector3& L0, const vcTVector3& E, const vcTVector3& P, double& T,
                           vcTVector3& Foot);
// The ray O + s E (s >= 0) and the segment S0 + t (S1 - S0) (0 <= t <= 1).
void vcClosestPointsRaySegment3(const vcTVector3& O, const vcTVector3& E, const vcTVector3& S0, const vcTVector3& S1,
                                double& SC, double& TC, vcTVector3& PointOnRay, vcTVector3& PointOnSegment);
// Distance from P to the segment A-B; T the parameter of the nearest point.
double vcDistancePointSegment3(const vcTVector3& P, const vcTVector3& A, const vcTVector3& B, double& T);

}  // namespace polyra

#pragma once
// Small plane helpers of the culvert geometry: rotating points about a
// centre, crossing two lines, the nearest of several crossings, crossing a
// segment with a road's parallel line, writing and reading vectors, and the
// text that opens every message about a culvert.
#include "engine/vector_types.h"

#include <string>

namespace vialtro {

class TOrzTexniko;
class TParLine;
class TStream;
class TFieldReader;

namespace sight {
class TMyIntersectionList;
struct TMyIntersection;
}  // namespace sight

using polyra::vcTVector2;
using polyra::vcTVector3;

// Both points rotated about the centre by Angle degrees, counter-clockwise
// positive.
void RotatePairAbout(vcTVector2& P1, vcTVector2& P2, const vcTVector2& Centre, double AngleDeg);
// The vector rotated about the origin, same sense.
void RotateDeg(vcTVector2& V, double AngleDeg);

// The crossing of the line AB with the line CD (the lines, not the
// segments); false, with Out untouched, for parallel or equal lines.
bool LineCrossing(const vcTVector2& A, const vcTVector2& B, const vcTVector2& C, const vcTVector2& D,
                  vcTVector2& Out);

// X then Y (then Z), 8 bytes each.
void WriteVector2(TStream& St, const vcTVector2& V);
void WriteVector3(TStream& St, const vcTVector3& V);
void ReadVector2(TFieldReader& R, vcTVector2& V);
void ReadVector3(TFieldReader& R, vcTVector3& V);

// The entry whose crossing point is nearest to (X, Y); of equally near
// entries the first in list order; nullptr for an empty list.
sight::TMyIntersection* NearestIntersection(const sight::TMyIntersectionList& List, double X, double Y);

// The crossing of the segment PQ with the parallel line, sampled 100 m on
// either side of the station Xth, that lies nearest to the reference point;
// false when the segment misses that stretch.
bool CrossParLine(const vcTVector2& P, const vcTVector2& Q, const TParLine& Line, double Xth, double RefX,
                  double RefY, double& OutX, double& OutY);
bool CrossParLine(const vcTVector2& P, const vcTVector2& Q, const TParLine& Line, double Xth, double RefX,
                  double RefY, vcTVector2& Out);

// "[Τεχνικό "name" (chainage)]" (translated), the chainage being the
// culvert's station plus the start chainage of its road.
std::string TexnikoMessagePrefix(const TOrzTexniko& Texniko);
// The same for a name and a chainage (station plus start chainage).
std::string TexnikoMessagePrefix(const std::string& Name, double Chainage);

}  // namespace vialtro

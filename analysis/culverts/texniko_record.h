#pragma once
// The data of a plan culvert as its record in the project file holds it:
// the design values, the computed geometry (TOrzTexnikoState) and the two
// section curves, with the reader that checks a stored record and the
// writer of the record's bytes.
//
// The record, reals 8-byte doubles and integers little-endian: the name
// (int32 byte count, Windows-1253 bytes); station, skew, height, width,
// diameter; type (int32); the four wing angles, the return length, the two
// head angles; the fixed quantity (int32); coping height, slab, coping
// margin; centre (x, y); axis level; invert left, invert right, top left,
// top right (x, y, z); slope; id (int64); two flag bytes (written 0); the
// profile structure's id (int64); the stations of the right and then the
// left invert end; the two side kinds (int32); the two grating widths; the
// topsoil depth twice; a nested record of the count 6 and the six front
// and six back outline points; a nested record of the embankment and the
// ground section curves; the wing height; the calculation level (int32).
#include "engine/vector_types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TStream;

using polyra::vcTVector2;
using polyra::vcTVector3;

// The computed geometry of a culvert. Levels and coordinates that are not
// known are NaN; a new culvert holds zeros.
struct TOrzTexnikoState {
    vcTVector2 fCenter{};
    vcTVector3 fBottomL{}, fBottomR{}, fTopL{}, fTopR{};
    double fLeftKmPos = 0, fRightKmPos = 0;
    double fSlope = 0;  // percent, positive rising from left to right
    double fAxisAltitude = 0;
    int32_t fLeftSideType = 0, fRightSideType = 0;  // 0 fill (wings), 1 cut (grating)
    vcTVector2 fFront[6]{}, fBack[6]{};
    int32_t fCalcLevel = 0;  // 0 nothing, 1 placed, 2 invert known, 3 complete
};

// One node of a section curve as the record holds it.
struct TTexnikoCurveNode {
    double X = 0, Y = 0, Xth = -1;
    uint8_t Invalid = 0, Clipped = 0;
};

// Everything a culvert's record carries, at the values of a new box
// culvert.
struct TOrzTexnikoData {
    std::string fName;  // UTF-8
    double fKmPos = 0, fPhi = 0, fHeight = 2, fWidth = 2, fDiameter = 2;
    int32_t fTexType = 0;
    double fPhi1 = 45, fPhi2 = 45, fPhi3 = 45, fPhi4 = 45, fFinalL = 1.5, fPhiL = 0, fPhiR = 0;
    int32_t fFixedPoint = 0;
    double fKoronidaH = 0.25, fPlakaH = 0.07, fKoronidaPer = 0.125;
    int64_t fID = -1, fLseID = -1;
    double fSxaraWidthL = 1.5, fSxaraWidthR = 1.5, fFytika = 0.3, fH0 = 0.25;
    TOrzTexnikoState fState;
    std::vector<TTexnikoCurveNode> fPranes, fGround;
};

// The record's bytes (without the record stream's framing).
std::string WriteTexnikoRecord(const TOrzTexnikoData& Data);

// Reads a record's bytes into Data. A record that ends between two fields
// leaves the fields it lacks at their values in Data; bytes after the last
// known field are skipped. False, with Data unspecified, when a field is
// cut short, a count passes the bytes that hold it, the skew is not a
// number or not strictly between -90 and 90, a design size is not finite,
// or a type, fixed quantity, side kind or calculation level lies outside
// its values.
bool ReadTexnikoRecord(std::string_view Bytes, TOrzTexnikoData& Data);

// What can be shown of a record ReadTexnikoRecord refused: the name
// (bounded by the record), the station, the sizes, the type and the id,
// each only where the record holds it whole and sensible; the calculation
// level is 0, since the stored geometry was not checked.
void PeekTexnikoRecord(std::string_view Bytes, TOrzTexnikoData& Data);

// The same as one record of a record stream.
void SaveTexnikoRecord(TStream& St, const TOrzTexnikoData& Data);
// False when no record follows; otherwise the record is consumed and
// Bytes holds it, and Parsed tells whether ReadTexnikoRecord took it.
bool LoadTexnikoRecord(TStream& St, std::string& Bytes, TOrzTexnikoData& Data, bool& Parsed);

}  // namespace vialtro

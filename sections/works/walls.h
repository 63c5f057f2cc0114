#pragma once
// The short closing steps of the section computation: retaining walls
// (fill walls joined into the ground outline, cut walls into the design
// outline, their areas and the detection of their side and kind), the
// fillings behind cut walls and of fill foundations, the cut foundations,
// the shape and snapped curves, metal barriers and drawings, the roadway
// outline; the automatic wall of the current wall table at an offset; the
// parameters an imported curve takes by its family.
//
// A step that walks a family takes the curves of the section's current
// road (every curve when CurRoad is -1); a curve whose UsedState is 0 is
// not yet used.
#include "geometry/section_constants.h"

#include <array>
#include <cstdint>

namespace vialtro {

class TCurve;
class TDiatomh;
class TToixiaLib;
class TToixioMatrix;
class TTypPoint;
class TWorksClosing;

inline constexpr int32_t DrawingFamily = 5;
inline constexpr int32_t PavementFamily = 6;
inline constexpr int32_t LinedDitchesFamily = 8;
inline constexpr int32_t WallFamily = 12;
inline constexpr int32_t MetalBarrierFamily = 14;
inline constexpr int32_t FillFoundationFamily = 17;
inline constexpr int32_t CutFoundationFamily = 20;
inline constexpr int32_t WallFillingFamily = 22;

// Cut foundations: their areas removed, marked not yet used and closed as
// a family.
bool CalcThemOryg(TDiatomh& section, TWorksClosing& closing);
// The fillings of fill foundations closed in id order; false at the first
// closing that failed.
bool CalcPlhroseis(TDiatomh& section, TWorksClosing& closing);
// Every cut wall (of any road, used or not) joined into the design
// outline, then the fillings behind the cut walls closed as above; false
// at once when the design outline has fewer than two points.
bool CalcPlirToixOryg(TDiatomh& section, TWorksClosing& closing);
// Every fill wall not yet used joined into the ground outline between its
// first and last crossing with it, and marked used. Always true.
bool AddToixiaEpix(TDiatomh& section);
// Every wall's area item.
void CalcToixiaEmb(TDiatomh& section);
// Side and kind of the walls marked for detection, from the ground line.
void MarkToixia(TDiatomh& section);
// The shape curves shaped into the design outline (their failures do not
// count), then the lined ditches and barriers that rest on the design line
// trimmed and shaped into it; false at the first of those that failed.
bool AddShapeSnapCurvesToTexPer(TDiatomh& section);
// The areas of the metal barriers not yet used, which become used. Always
// true.
bool CalcMSO(TDiatomh& section);
// The areas of the drawings not yet used (a drawing that crosses itself is
// warned about and gets its area), which become used. Always true.
bool CalcSxedia(TDiatomh& section);

// The automatic wall: the type chosen, its total height and the nine points
// of its closed outline (the ninth equals the first).
struct TAutoToixioRec {
    double Hact = 0;
    double H = 0;
    std::array<double, 9> X{};
    std::array<double, 9> Y{};
};

// Computes the wall of the table that fits at offset xpos with the extra
// height margin, without adding it: its kind (0 cut, 1 fill) and the side
// its layout is built for (the side of the axis, swapped when walls are
// reversed by the program's settings). False, the record cleared, when the
// lines are missing, the table gives no type or the type has no stem.
bool CalcAutoToixio(TDiatomh& section, const TToixioMatrix* table, TAutoToixioRec& xy, int32_t& aOrygEpix,
                    int32_t& aSide, double xpos, double margin);
// Adds the automatic wall as a curve of work aeCode whose side is the side
// of the axis it stands on; false, nothing added, when none was computed.
// Without a table an error is added to the set's messages.
bool AddAutoToixio(TDiatomh& section, const TToixioMatrix* table, int32_t aeCode, double xpos, double margin,
                   double klish);
// The same with the wall library's current table, work, margin and slope.
bool AddAutoToixio(TDiatomh& section, const TToixiaLib& lib, double xpos);

// Applies import parameters to a curve by its family: pavement layers get
// branch, side and their order of calculation; lined ditches and barriers
// branch, side and the line they rest on; walls side, slope and kind.
void FixCurveParams(TDiatomh& section, const TDCurveParams& sPars, TCurve& tc);

// The first curve (list order) of the work of the point's module that has a
// point made from that typical point; nullptr for none.
TCurve* CurveFromTypPoint(const TDiatomh& section, const TTypPoint* aPnt);

}  // namespace vialtro

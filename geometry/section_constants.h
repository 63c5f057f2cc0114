#pragma once
// Constants and record types of the cross-section model that many parts of
// the program share: references of section curves to points of typical
// sections, dimension flags, axis references, options records, and their
// translated captions.
#include <array>
#include <cstdint>
#include <string>

namespace vialtro {

// A reference to a point of a typical section by carriageway, level and
// module identifiers; all three -1 is the empty reference.
struct TRefRec {
    int32_t OdoId = -1;
    int32_t LvlId = -1;
    int32_t ModId = -1;
};

// The references of a section curve.
struct TCurveRefRec {
    TRefRec Norm;
    TRefRec Aux;
    TRefRec NormSK;
    TRefRec AuxSK;
};

bool RefIsEmpty(const TRefRec& r);
bool CurveRefIsEmpty(const TCurveRefRec& r);
bool RefEquals(const TRefRec& a, const TRefRec& b);
bool CurveRefEquals(const TCurveRefRec& a, const TCurveRefRec& b);

// An integer that can live in lists of objects.
class TInteger {
public:
    explicit TInteger(int32_t AValue) : FValue(AValue) {}
    virtual ~TInteger() = default;
    int32_t FValue;
};

struct TDRealPoint {
    double X = 0;
    double Y = 0;
};

struct TDimPoint {
    bool valid = false;
    double X = 0;
    double Y = 0;
    int32_t cId = 0;
    int32_t pIdx = 0;
};

struct TDAxisRefRec {
    double Dy = 0;
    int32_t YDiag = 0;
    int32_t YApoDiag = 0;
    double Dx = 0;
    int32_t XDiag = 0;
    int32_t XApoDiag = 0;
};

struct TDCurveParams {
    int32_t Klados = 0;
    int32_t Side = 0;
    int32_t OrygEpix = 0;
    int32_t SnapTo = 0;
    int32_t eCode2SnapTo = 0;
    int32_t No2SnapTo = 0;
    int32_t eCodeCalcOrder = 0;
    int32_t NoCalcOrder = 0;
    double ToixioKlish = 0;
};

struct TAnabOptions {
    double GroundKlishMin = 0;
    double GroundKlishMax = 0;
    double GroundDxMin = 0;
    double StepXMin = 0;
    double StepYMin = 0;
    int32_t StepKind = 0;
    double StepX = 0;
    double StepY = 0;
    double StepKlish = 0;
    int32_t StepStart = 0;
    double VertKlish = 0;

    bool operator==(const TAnabOptions&) const = default;
};

// A soil improvement of the batch form: AA[0] the ordinal (from 1) of the
// reference curve among the curves of its work, AA[1] and AA[2] its two
// reference points (from 1, negative from the end); Vals the left and right
// offsets of the ends, the left and right side slopes of the trough (%),
// the left and right cross slopes of its bottom (%, positive downwards) and
// the depth of the bottom.
struct TAutoExygRec {
    std::array<int32_t, 4> AA{};
    std::array<double, 7> Vals{};
    bool ApoFys = false;
    int32_t RefeCode = 0;
    int32_t ExygeCode = 0;
    int32_t DiagCode = 0;
    bool DiagRev = false;
    bool ParalFys = false;
};

// The dimension flags of a typical-section point; TDimSet holds a set of
// them as bit (1 << flag).
enum TDimFlag : int32_t {
    dfDx, dfKliseis, dfOdo, dfKat, dfTafBi, dfTafBo, dfTaf, dfTexBegin, dfTexEnd, dfPagina,
    df11, df12, df13, df14, df15, df16, df17, df18, df19, df20, df21,
    df22, df23, df24, df25, df26, df27, df28, df29, df30, df31, df32
};
inline constexpr int32_t DimFlagCount = 32;
using TDimSet = uint32_t;
constexpr TDimSet DimFlagBit(TDimFlag f) { return TDimSet{1} << static_cast<int32_t>(f); }
constexpr bool DimSetHas(TDimSet set, TDimFlag f) { return (set & DimFlagBit(f)) != 0; }

using TXYToixioArray = std::array<TDRealPoint, 10>;
using TDAxes = std::array<TDRealPoint, 3>;
using TDAxesRef = std::array<TDAxisRefRec, 3>;
using TDimPointArray = std::array<std::array<TDimPoint, 2>, 14>;
// The place of a dimension flag's left and right points in a TDimPointArray:
// the flags dfOdo to dfTexEnd are the dimension point kinds 1 to 7, kept at
// 0 to 6; -1 for any other flag.
constexpr int32_t DimPointIndex(TDimFlag f) { return f >= dfOdo && f <= dfTexEnd ? f - dfOdo : -1; }
using TPosostaArray = std::array<double, 5>;
using TPosostaNameArray = std::array<std::string, 5>;
using TTitloiArray = std::array<std::string, 5>;
using TYposthlhArray = std::array<std::string, 20>;

// The caption tables, filled by FillSectionCaptions.
extern std::array<std::string, 3> SideCaptions;           // left, right, centre
extern std::string DimensioningCaption;
extern std::string EdgeLinesCaption;
extern std::array<std::string, DimFlagCount> DimFlagCaptions;  // empty from dfPagina on
extern TTitloiArray SectionTitles;                         // crest, slope, axis, existing road, inclination

// Fills the tables once, in the current language (a second call does
// nothing); the start-up calls it after the translation table is loaded.
void FillSectionCaptions();
// Empties the tables; a later fill translates them again.
void FreeSectionCaptions();

}  // namespace vialtro

#pragma once
// Cross sections made from a drawing of sections: lines that meet end to
// end joined into one, a drawn line turned into a section curve through its
// definition's reference point and scales, and every listed definition
// made into a section of a road's set, each line going to the work its
// layer is mapped to.
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TCurve;
class TDiatFromDxf;
class TDiatomh;
class TDxfLayerList;
class TDxfLine;
class TSec;

// Two end points closer than this in x and in y are the same point.
inline constexpr double DxfJoinTolerance = 0.00001;

// Joins lines whose end points meet, pass after pass until none joins: the
// two lines go and their union (on the layer of the first) is appended.
void JoinCommonEndLines(std::vector<std::unique_ptr<TDxfLine>>& Lines);

// Every point of the line, in order, appended to the curve as a plain point
// at its section coordinates. False, nothing appended, when the
// definition's scales cannot map a point.
bool DxfLineToCurve(const TDiatFromDxf& Definition, const TDxfLine& Line, TCurve& Curve);

// The curve of a section that receives a line of a work: the ground line
// for work 1, the design line for 2, the topsoil line (made when missing)
// for 3, else a new curve of that work.
TCurve* CurveForWork(TDiatomh& Section, int32_t Work);

struct TDxfSectionsOutcome {
    // The list-box lines: skipped chainages.
    std::vector<std::string> Notes;
    // The list-box lines: definitions skipped because none of their lines
    // lies on a mapped layer (they would be saved empty).
    std::vector<std::string> Empty;
    // The list-box lines: definitions skipped because their chainage lies
    // outside the set's road.
    std::vector<std::string> Outside;
    // Set when the sections could not all be made: the file is not to be
    // saved.
    std::string Error;
    int32_t Made = 0;
};

// Every definition, in list order, into the set: a definition whose
// chainage lies outside the plan's road of the set, or another section of
// the set holds, is skipped with a note, one
// of which no line lies on a mapped layer (and is not added as a drawing)
// is skipped with a note of its own, neither counted as made. Every
// definition is checked first: one without a name or whose scales cannot
// map its points gives the error and nothing is made.
TDxfSectionsOutcome MakeSectionsFromDxf(TSec& Set, const std::vector<std::unique_ptr<TDiatFromDxf>>& Definitions,
                                        const TDxfLayerList& Layers);

}  // namespace vialtro

#pragma once
// The text forms a drawing exchanges: the polyline rows of the line files
// and the weighted gradient report, built as text so that they can be
// written in one go (and tested byte by byte).
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

class TDrawingLine;

// A vertex row "X<sep>Y<sep>Z", three decimals ('.' as the decimal
// separator; beyond 12 significant digits in exponent form).
std::string LineFileRow(double X, double Y, double Z, char Separator);

// The polylines of a line file's text: each a list of (x, y, z); a line of
// fewer than two vertices is dropped. Fields are separated by ',' or the
// separator given; rows counts the rows read. Linear in the text.
struct TLineFilePolyline {
    std::vector<double> XYZ;
};
std::vector<TLineFilePolyline> ParseLineFile(std::string_view Text, char Separator, int64_t& Rows);

// One calculation of the report over points (x, y, z each): the rows of
// the points and the summary. A step of no plan length has slope 0 and is
// not counted.
struct TGradientSummary {
    double PositiveDh = 0, TotalDistance = 0, Weighted = 0;
};
TGradientSummary AppendGradientRows(std::string& Out, const std::vector<double>& XYZ, double MaxKlish,
                                    const std::string& Separator);

}  // namespace vialtro

#include "sections/works/from_sec_update.h"

#include "core/real_point.h"
#include "diagrams/model/diagramma.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/works_catalogue.h"

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {

// The SrcLineNo-th line of the record's work, the lines in order of
// insertion when Sorted, else in their order in the section.
TCurve* ReferenceLine(const TDiatomh& D, const TFromSecUpdateRec& R, bool Sorted)
{
    if (!R.SrcLine)
        return nullptr;
    const int32_t code = R.SrcLine->eCode();
    std::vector<TCurve*> lines;
    const int32_t n = D.CurveByEKSCount(code, 0, 0);
    for (int32_t i = 0; i < n; ++i) {
        int32_t at = -1;
        if (TCurve* c = D.CurveByEKS(i, at, code, 0, 0))
            lines.push_back(c);
    }
    if (lines.empty() || R.SrcLineNo == 0)
        return nullptr;
    if (Sorted)
        std::stable_sort(lines.begin(), lines.end(), [](const TCurve* a, const TCurve* b) { return a->id < b->id; });
    const int32_t count = static_cast<int32_t>(lines.size());
    const int32_t k = R.SrcLineNo > 0 ? R.SrcLineNo - 1 : count + R.SrcLineNo;
    return k >= 0 && k < count ? lines[size_t(k)] : nullptr;
}

bool HeightAt(TCurve& Line, double X, double& Y)
{
    Line.ReCalcLimits();
    int32_t at = 0;
    return Line.YatX(X, Y, at, 1) && Y != Undefined;
}

}  // namespace

namespace {

// The point the record chooses; mode 2 takes the reference line in order of
// insertion when SortedByDiagram, else in the section's order.
bool ChosenPoint(TDiatomh& D, const TFromSecUpdateRec& R, bool SortedByDiagram, double& X, double& Height)
{
    switch (R.xMode) {
    case 0: {
        const size_t side = R.FlagSide == 2 ? 1 : 0;
        const int32_t at = DimPointIndex(R.Flag);
        if (at < 0)
            return false;
        const TDimPoint& p = D.DimPoints[size_t(at)][side];
        if (!p.valid || p.Y == Undefined)
            return false;
        X = p.X;
        Height = p.Y;
        return true;
    }
    case 1: {
        TCurve* line = ReferenceLine(D, R, true);
        X = R.Dx + R.DxAxis;
        return line && HeightAt(*line, X, Height);
    }
    case 2: {
        if (!R.Diag)
            return false;
        double v = R.Diag->ValueAt(D.KmAA());
        if (v == Undefined)
            return false;
        if (R.RevDiag)
            v = -v;
        TCurve* line = ReferenceLine(D, R, SortedByDiagram);
        X = v + R.Dx;
        return line && HeightAt(*line, X, Height);
    }
    case 3: {
        TCurve* line = ReferenceLine(D, R, true);
        if (!line || line->Count() == 0)
            return false;
        // From 1 at the start, from -1 at the end; anything beyond the line
        // is held at its first or last point.
        const int32_t n = line->Count();
        const int32_t k = std::clamp(R.RefNo >= 0 ? R.RefNo - 1 : n + R.RefNo, 0, n - 1);
        X = line->GetX(k);
        Height = line->GetY(k);
        if (R.Dx != 0) {
            X += R.Dx;
            return HeightAt(*line, X, Height);
        }
        return Height != Undefined;
    }
    default: return false;
    }
}

}  // namespace

bool HeightFromSection(TDiatomh& D, const TFromSecUpdateRec& R, double& Height)
{
    double x = 0;
    return ChosenPoint(D, R, false, x, Height);
}

bool PointFromSection(TDiatomh& D, const TFromSecUpdateRec& R, double& X, double& Height)
{
    return ChosenPoint(D, R, true, X, Height);
}

}  // namespace vialtro

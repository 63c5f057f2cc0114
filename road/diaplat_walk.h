#pragma once
// TDiaplatWalk: the offset of one line id after the road's widenings, as
// TRoad::DiaplatWidth gives it, for a walk in increasing stations: the valid
// widenings of one line do not overlap, so they are passed once each
// instead of scanning the whole list at every station. A station before the
// last one starts the walk again; widenings out of station order fall back
// to the full scan.
#include "road/diaplat.h"
#include "road/road.h"

#include <limits>
#include <vector>

namespace vialtro {

class TParLine;

class TDiaplatWalk {
public:
    TDiaplatWalk(const TRoad& road, int parId) : FRoad(road), FParId(parId), FSign(parId < 0 ? -1 : 1)
    {
        FBase = road.DefaultParPlatos(parId);
        for (size_t i = 0; i < road.DiaplatList.size(); ++i) {
            const TDiaplat& d = *road.DiaplatList[i];
            if (!d.Valid || d.ParID != parId)
                continue;
            if (!FList.empty() && d.Xth1 < FRoad.DiaplatList[static_cast<size_t>(FList.back())]->Xth2)
                FOrdered = false;
            FList.push_back(static_cast<int>(i));
        }
    }

    double Width(double x, int& iDiapl, int& idDiapl)
    {
        if (!FOrdered)
            return FRoad.DiaplatWidth(x, FParId, iDiapl, idDiapl);
        if (x < FLast) {
            FCur = 0;
            FSum = 0;
        }
        FLast = x;
        while (FCur < FList.size() && x >= At(FCur).Xth2)
            FSum += FSign * At(FCur++)._Width;
        double w = FBase + FSum;
        iDiapl = -1;
        idDiapl = 2;
        if (FCur < FList.size() && x > At(FCur).Xth1) {
            TDiaplat& d = At(FCur);
            iDiapl = FList[FCur];
            w += FSign * d.DiafPlatos(x - d.Xth1, idDiapl);
        }
        return w;
    }

    // Adds to the line the point at the start or end station of a curve
    // group that follows the axis, with its offset, its widening code and
    // the radius and widths of the point before it; a third point at the
    // same station as the two before it is dropped again.
    void AddCurveEndPoint(TParLine& line, double station);

private:
    TDiaplat& At(size_t k) const { return *FRoad.DiaplatList[static_cast<size_t>(FList[k])]; }

    const TRoad& FRoad;
    int FParId;
    double FSign;
    double FBase = 0;
    std::vector<int> FList;
    bool FOrdered = true;
    size_t FCur = 0;
    double FSum = 0;
    double FLast = -std::numeric_limits<double>::infinity();
};

}  // namespace vialtro

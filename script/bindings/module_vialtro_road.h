#pragma once
// The script module VialtroRoad: the road sets of a project, the plan
// alignment of each and the alignment's vertices with their position,
// design speed and clothoid-arc-clothoid curve.
#include "script/interpreter/symbol_table.h"

#include <string>

namespace vialtro {

class TLink;
class TRoad;
class TRoadPI;
class TRoadSet;

class TModuleVialtroRoad : public TSymbolTable {
public:
    TModuleVialtroRoad(std::string name, TSymbolTable* parent) : TSymbolTable(std::move(name), parent) {}

    void BindClassFunction(TRunTimeServices& runTime, const std::string& className, const std::string& name,
                           TType& form) override;

    // The road sets of a project (the list bound to the project).
    TValue* GetRoads(TLink& link);
    TValue* RoadValue(TLink& link, TRoadSet& roadSet);
    TValue* RoadHorizontalValue(TLink& link, TRoad& road);
    TValue* PiValue(TLink& link, TRoadPI& pi);

    TValue* GetRoad(TLink& link);
    TValue* GetRoadHorizontal(TLink& link);
    TValue* GetRoadHorizontalPi(TLink& link);
    TValue* GetRoadHorizontalPiCurveKCK(TLink& link);
    TValue* GetRoadHorizontalPiCurveKCKData(TLink& link);

private:
    TType* Type(TType*& slot, const char* name);
    TType* FRoad = nullptr;
    TType* FRoadHorizontal = nullptr;
    TType* FPi = nullptr;
    TType* FCurve = nullptr;
    TType* FData = nullptr;
};

}  // namespace vialtro

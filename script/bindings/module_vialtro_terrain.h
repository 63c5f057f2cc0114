#pragma once
// The script module VialtroTerrain: a project's terrain set, its terrains
// and in each terrain the points, triangles, lines and contours, with the
// methods that add and delete them, triangulate and query heights, slopes
// and height profiles. Values of points, triangles, lines and contours are
// bound to their terrain and their index in its list.
#include "script/interpreter/symbol_table.h"

#include <cstdint>
#include <string>

namespace vialtro {

class TLink;
class TModuleVialtroGraphics;
class TTerrain;

class TModuleVialtroTerrain : public TSymbolTable {
public:
    TModuleVialtroTerrain(std::string name, TSymbolTable* parent) : TSymbolTable(std::move(name), parent) {}

    void BindClassFunction(TRunTimeServices& runTime, const std::string& className, const std::string& name,
                           TType& form) override;
    void BindType(TRunTimeServices& runTime, const std::string& name, TType& form) override;

    // Member getters of the module's types.
    TValue* GetTerrainSet(TLink& link);
    TValue* GetTerrain(TLink& link);
    TValue* GetTerrainPoint(TLink& link);
    TValue* GetTerrainTriangle(TLink& link);
    TValue* GetTerrainLine(TLink& link);
    TValue* GetTerrainContour(TLink& link);

    // Values bound to a terrain set, a terrain and an element of a terrain.
    TValue* TerrainSetValue(TLink& link, void* set);
    TValue* TerrainValue(TLink& link, TTerrain& terrain);
    TValue* PointValue(TLink& link, TTerrain& terrain, int32_t index);
    TValue* TriangleValue(TLink& link, TTerrain& terrain, int32_t index);
    TValue* LineValue(TLink& link, TTerrain& terrain, int32_t index);
    TValue* ContourValue(TLink& link, TTerrain& terrain, int32_t index);

    TType* CTerrainPoint = nullptr;
    TType* CTerrainTriangle = nullptr;
    TType* CTerrainLine = nullptr;
    TType* CTerrainContour = nullptr;
    TType* CTerrain = nullptr;
    TType* CTerrainSet = nullptr;

private:
    TModuleVialtroGraphics& Graphics();
    // A type or list type the module's text (or an import) declares, looked
    // up once.
    TType* Cached(TType*& slot, const char* name, bool list);
    TType* FVector3 = nullptr;
    TType* FVector4 = nullptr;
    TType* FDataPoint = nullptr;
    TType* FTerrainList = nullptr;
    TType* FPointList = nullptr;
    TType* FTriangleList = nullptr;
    TType* FLineList = nullptr;
    TType* FContourList = nullptr;
    TType* FDataPointList = nullptr;
};

}  // namespace vialtro

#pragma once
// The modules of a typical section whose points depend on a module or a
// point about to be deleted: the typical section collects them, refuses the
// deletion and lists the dependent lines and points in its warning.
#include "geometry/unique_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class TTypModule;
class TTypPoint;

// A dependent point, unique in its module by its number.
class TDependentPoint : public TKeyItem {
public:
    TDependentPoint() { Key = &NoInModule; }
    explicit TDependentPoint(const void* aOwner) : TKeyItem(aOwner) { Key = &NoInModule; }

    int32_t NoInModule = 0;                  // the point's number in its module, from 0
    const TTypPoint* PntInModule = nullptr;  // the typical-section point (not owned)
};

class TDependentModule {
public:
    const TTypModule* Module = nullptr;  // not owned
    TUniqueList Points{ktInteger};

    // A dependent point of that number and point, unless the module holds
    // one of that number already.
    void AddPnt(int32_t aVal, const TTypPoint* aPnt);
    // The point at a position; nullptr outside the list; EInvalidCast for
    // an item of another class.
    TDependentPoint* Point(int32_t aInd) const;
    // The point's number as shown, from 1 ("1" for point 0).
    std::string PointNoStr(int32_t aInd) const;
    // The number, as text, of the point of the section curve that the
    // point's typical-section point generates; empty when none. The curve
    // answers GetPointFromTypPoint(point, text).
    template <class TCurve>
    std::string PointInCurveStr(const TCurve& aCurve, int32_t aInd) const
    {
        std::string text;
        aCurve.GetPointFromTypPoint(CheckedPoint(aInd)->PntInModule, text);
        return text;
    }

private:
    // EListIndexError outside the list.
    TDependentPoint* CheckedPoint(int32_t aInd) const;
};

class TDependentModuleList {
public:
    std::vector<std::unique_ptr<TDependentModule>> DepMods;

    TDependentModule* NewDepMod(const TTypModule* aMod);
    // nullptr outside the list.
    TDependentModule* DepMod(int32_t aInd) const;
};

}  // namespace vialtro

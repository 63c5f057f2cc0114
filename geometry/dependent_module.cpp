/*
 * Collects dependent points and modules and hands them out by position as non-owning pointers.
 * AddPnt gives a filled point to Points, and Point reads it back through a checked cast.
 * CheckedPoint turns a null from Point into an exception for the text methods.
 */
#include "geometry/dependent_module.h"

namespace vialtro {

void TDependentModule::AddPnt(int32_t aVal, const TTypPoint* aPnt)
{
    auto p = std::make_unique<TDependentPoint>();
    // The number has to be set before Add, because the item's Key points at NoInModule.
    p->NoInModule = aVal;
    p->PntInModule = aPnt;
    Points.Add(std::move(p));
}

TDependentPoint* TDependentModule::Point(int32_t aInd) const
{
    TKeyItem* item = Points.GetItem(aInd);
    if (!item)
        return nullptr;
    auto* point = dynamic_cast<TDependentPoint*>(item);
    if (!point)
        throw EInvalidCast("Invalid class typecast");
    return point;
}

TDependentPoint* TDependentModule::CheckedPoint(int32_t aInd) const
{
    TDependentPoint* p = Point(aInd);
    if (!p)
        throw EListIndexError("List index out of bounds (" + std::to_string(aInd) + ")");
    return p;
}

std::string TDependentModule::PointNoStr(int32_t aInd) const { return std::to_string(CheckedPoint(aInd)->NoInModule + 1); }

TDependentModule* TDependentModuleList::NewDepMod(const TTypModule* aMod)
{
    DepMods.push_back(std::make_unique<TDependentModule>());
    DepMods.back()->Module = aMod;
    return DepMods.back().get();
}

TDependentModule* TDependentModuleList::DepMod(int32_t aInd) const
{
    return aInd < 0 || aInd >= static_cast<int32_t>(DepMods.size()) ? nullptr : DepMods[static_cast<size_t>(aInd)].get();
}

}  // namespace vialtro

#pragma once
// What the items of the parcels work ask of the work that holds them:
// whether its parts are calculated (the work is frozen then, and its zones
// may not be edited) and its print options. The parcels work of a project
// answers through the project's parcels-work slot.
#include <cstdint>
#include <vector>

namespace vialtro {
class TCloneable;
}

namespace vialtro::parcels {

class TApal;
class TKthma;
class TKthmPolygon;
class TKthmPrintOptions;

// apalUser zones are drawn by the user; apalFrozen zones are the merged final
// zones of a calculation, and the work is apalFrozen while its parts are
// calculated.
enum class TApalLevel : int32_t { apalUser = 0, apalFrozen = 1 };

class IKthmErgoState {
public:
    virtual ~IKthmErgoState() = default;
    virtual TApalLevel ApalLevel() const = 0;
    virtual const TKthmPrintOptions& PrintOptions() const = 0;
    // The expropriation zones, in the order of the work's zone list.
    virtual std::vector<TApal*> Apals() const = 0;
    // Takes the item out of the work's lists and frees it.
    virtual void DeleteItem(TKthmPolygon& Item) = 0;
    // The parcels, in the order of the work's list.
    virtual std::vector<TKthma*> Kthmata() const = 0;
    // The parcel From got a new name; the parcels numbered FromNumber and
    // above follow it (after the user agrees).
    virtual void RenumberKthmata(TKthma& From, int32_t FromNumber) = 0;
    // The parcel names moved: their view measures its limits again.
    virtual void InvalidateNameLabels() = 0;
};

// The parcels work of the object's project; nothing for an object without
// a project or a project without a parcels work.
IKthmErgoState* ParcelsWorkOf(const vialtro::TCloneable& Object);

}  // namespace vialtro::parcels

#pragma once
// Drawable items as script values: a table keyed by the item's class makes
// the value of the item's script type, bound to it, in the modules of a
// run time. The drawable-item classes know nothing of scripts.
#include <functional>
#include <typeindex>

namespace vialtro {

class TGrxItem;
class TLink;
class TValue;
class TVialtroRunTime;

using TItemValueMaker = std::function<TValue*(TVialtroRunTime& runTime, TGrxItem& item, TLink& link)>;

// Returns the maker registered before for that class (none at first).
TItemValueMaker RegisterItemValue(std::type_index itemClass, TItemValueMaker maker);
// The value of the item: of its class's type, a Drawable for a class
// without one; a run-time error when the run time has not loaded the
// item's module.
TValue* ItemValue(TVialtroRunTime& runTime, TGrxItem& item, TLink& link);

}  // namespace vialtro

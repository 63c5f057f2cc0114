#pragma once
// The work boxes of the batch dialogs: the set's works in their colours,
// sorted by name, with a default work selected.
#include <cstdint>
#include <vector>

class QComboBox;

namespace vialtro {

class TErgasiaItem;
class TSecProjectModel;

// The works of the families in fCodes (every family of code 0 or more when
// empty); the first of work defeCode selected, else the last. The box is
// made to draw the works' colours once, by UseWorkColors.
void FillBatchWorkCombo(QComboBox* Combo, const TSecProjectModel* set, int32_t defeCode,
                        const std::vector<int32_t>& fCodes = {});
// The work of the box's current entry; nullptr without one.
TErgasiaItem* BatchComboWork(const QComboBox* Combo);

}  // namespace vialtro

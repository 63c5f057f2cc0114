/*
 * Keeps one record per parent window, listing the controls that paint there. Registering finds or
 * makes the parent's record and appends to it; unregistering takes the control out and destroys
 * the record once it is empty. A record pointer therefore must not be held across an unregister.
 */
#include "engine/win_control.h"

#include <algorithm>

namespace polyra {

void vcTWinControl::Insert(vcTControl* pControl)
{
    // The vector's size is the capacity and ControlCount the entries in use: with 8 of 8 taken,
    // the ninth insert grows it to 16.
    if (ControlCount == static_cast<int32_t>(Control.size()))
        Control.resize(Control.size() + 8, nullptr);
    Control[ControlCount++] = pControl;
}

void vcTWinControl::Remove(vcTControl* pControl)
{
    auto end = Control.begin() + ControlCount;
    auto it = std::find(Control.begin(), end, pControl);
    if (it == end)
        return;
    std::move(it + 1, end, it);
    Control[--ControlCount] = nullptr;
}

std::vector<std::unique_ptr<vcTWinControl>>& vcWinControls()
{
    static std::vector<std::unique_ptr<vcTWinControl>> list;
    return list;
}

vcTWinControl* vcFindWinControl(const vcTControlHost* Parent)
{
    for (auto& record : vcWinControls())
        if (record->WinControl == Parent)
            return record.get();
    return nullptr;
}

void vcRegisterControl(vcTControl* Control, vcTControlHost* Parent)
{
    vcTWinControl* record = vcFindWinControl(Parent);
    if (!record) {
        vcWinControls().push_back(std::make_unique<vcTWinControl>(Parent));
        record = vcWinControls().back().get();
    }
    // Duplicates are not checked, so a control registered twice needs two unregisters.
    record->Insert(Control);
}

void vcUnregisterControl(vcTControl* Control, const vcTControlHost* Parent)
{
    auto& list = vcWinControls();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->WinControl != Parent)
            continue;
        (*it)->Remove(Control);
        if ((*it)->ControlCount == 0)
            list.erase(it);
        // The erase invalidates the iterator, so the loop must not go on.
        return;
    }
}

}  // namespace polyra

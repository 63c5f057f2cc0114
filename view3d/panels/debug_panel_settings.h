#pragma once
// What the settings pages of the 3D panels share: a clickable value pair,
// the cycles of indexed values, names by index and the view's hooks.
#include "view3d/panels/debug_panels3d.h"

#include <functional>
#include <initializer_list>

namespace vialtro::panels3d {

// A clickable pair whose click changes a switch.
inline TDebugPanelTreeNode* Setting(TDebugPanelTreeNode* Group, const char* Caption, std::function<void()> Click)
{
    return Group->NewPair(Caption, "")->SetOnClick([Click = std::move(Click)](TDebugPanelTreeNode*) { Click(); });
}

// (value + 1) mod Count.
template <class T>
void Next(T& Value, int32_t Count)
{
    Value = T((int32_t(Value) + 1) % Count);
}

inline const char* Pick(std::initializer_list<const char*> Names, int32_t Index)
{
    return Index >= 0 && Index < int32_t(Names.size()) ? Names.begin()[Index] : "";
}

inline const TDebugPanelViewInfo* ViewInfoOf(const TDebugPanel* Panel)
{
    auto* manager = Panel ? dynamic_cast<const TDebugPanelManager3d*>(Panel->Owner) : nullptr;
    return manager ? &manager->ViewInfo : nullptr;
}

// The hook of the view when it has one; nothing otherwise.
inline void Call(const TDebugPanel* Panel, std::function<void()> TDebugPanelViewInfo::*Hook)
{
    if (const TDebugPanelViewInfo* info = ViewInfoOf(Panel); info && info->*Hook)
        (info->*Hook)();
}

}  // namespace vialtro::panels3d

#pragma once
// The display states of properties and groups, by identifier (compared
// without regard to case): shown or hidden by the property filter, folded,
// and a row height. Only identifiers with a record differ from the
// defaults (visible, unfolded, no height). The merge drops hidden items.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vialtro {

struct TObjectPropertyVisualState {
    std::string Identifier;
    bool Visible = true;
    bool Minimized = false;
    int Height = -1;
};

// The program-wide list; emptying it restores every default.
std::vector<std::unique_ptr<TObjectPropertyVisualState>>& VisualStates();

// The record of an identifier, appended with the defaults when there is none.
TObjectPropertyVisualState& GetVisualState(std::string_view identifier);
bool IsPropertyVisible(std::string_view identifier);
bool IsPropertyMinimized(std::string_view identifier);
int GetPropertyHeight(std::string_view identifier);
void SetPropertyVisible(std::string_view identifier, bool visible);

}  // namespace vialtro

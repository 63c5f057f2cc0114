#include "properties/visual_states.h"

#include "core/case_fold.h"

namespace vialtro {

namespace {

TObjectPropertyVisualState* Find(std::string_view identifier)
{
    for (auto& state : VisualStates())
        if (SameTextIgnoringCase(state->Identifier, identifier))
            return state.get();
    return nullptr;
}

}  // namespace

std::vector<std::unique_ptr<TObjectPropertyVisualState>>& VisualStates()
{
    static std::vector<std::unique_ptr<TObjectPropertyVisualState>> states;
    return states;
}

TObjectPropertyVisualState& GetVisualState(std::string_view identifier)
{
    if (TObjectPropertyVisualState* state = Find(identifier))
        return *state;
    auto state = std::make_unique<TObjectPropertyVisualState>();
    state->Identifier = std::string(identifier);
    VisualStates().push_back(std::move(state));
    return *VisualStates().back();
}

bool IsPropertyVisible(std::string_view identifier)
{
    const TObjectPropertyVisualState* state = Find(identifier);
    return state ? state->Visible : true;
}

bool IsPropertyMinimized(std::string_view identifier)
{
    const TObjectPropertyVisualState* state = Find(identifier);
    return state ? state->Minimized : false;
}

int GetPropertyHeight(std::string_view identifier)
{
    const TObjectPropertyVisualState* state = Find(identifier);
    return state ? state->Height : -1;
}

void SetPropertyVisible(std::string_view identifier, bool visible)
{
    GetVisualState(identifier).Visible = visible;
}

}  // namespace vialtro

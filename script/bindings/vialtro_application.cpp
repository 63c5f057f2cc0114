/*
 * Keeps the projects that have no window and decides which application the scripts reach. A
 * project stands in an owning list and in a list of plain pointers shown to callers; adopting and
 * closing change both together.
 */
#include "script/bindings/vialtro_application.h"

#include "document/project.h"

#include <algorithm>
#include <utility>

namespace vialtro {

TProject* TVialtroProjectList::AdoptProject(std::unique_ptr<TProject> project)
{
    Owned.push_back(std::move(project));
    FProjects.push_back(Owned.back().get());
    return Owned.back().get();
}

bool TVialtroProjectList::CloseProject(TProject& project, bool)
{
    const auto found = std::ranges::find_if(Owned, [&](const auto& p) { return p.get() == &project; });
    // A project that this list does not own is left untouched.
    if (found == Owned.end())
        return false;
    // Out of the list first: whatever the project's destruction asks of
    // the application sees it closed.
    std::unique_ptr<TProject> closing = std::move(*found);
    std::erase(FProjects, closing.get());
    Owned.erase(found);
    return true;
}

namespace {

IVialtroApplication*& Registered()
{
    static IVialtroApplication* registered = nullptr;
    return registered;
}

}  // namespace

IVialtroApplication& VialtroApplication()
{
    // This list lives on while another application is registered, and so do its projects; passing
    // null to SetVialtroApplication brings it back.
    static TVialtroProjectList plain;
    return Registered() ? *Registered() : plain;
}

IVialtroApplication* SetVialtroApplication(IVialtroApplication* application)
{
    return std::exchange(Registered(), application);
}

}  // namespace vialtro

#include "profile/model/lse_project_model.h"

#include "profile/model/merged_profile.h"

#include "document/project.h"

#include <memory>

namespace vialtro {

std::vector<TSectionStation> TLseProjectModel::SectionStations() const
{
    std::vector<TSectionStation> stations;
    stations.reserve(static_cast<size_t>(Sections.Count()));
    for (const auto& s : Sections)
        stations.push_back({s->Name, s->x});
    return stations;
}

void RegisterProfileModel(TProjectModelRegistry& registry)
{
    registry.Profile = [](TProject& project) { return std::make_unique<TLseProjectModel>(&project); };
    RegisterRoundAboutProfile();
    RegisterMergedProfile();
}

}  // namespace vialtro

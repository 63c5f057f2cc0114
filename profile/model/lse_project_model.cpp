#include "profile/model/lse_project_model.h"

#include "profile/model/merged_profile.h"

#include "core/translate.h"
#include "document/foreign_blocks.h"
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
    // A profile's copy of its road set's diagrams for older readers, written
    // anew by every save and read only from files older than the road sets'
    // own blocks.
    registry.OutdatedBlocks.push_back(
        [](const std::string& name) { return BlockNameMatches(name, "Lse#_v#_Diagrammata"); });
    registry.BlockParts.push_back([](const TProject& project, const std::string& name) {
        const std::optional<TRoadSetBlockName> block = RoadSetBlockName(name, "Lse");
        if (!block)
            return std::string();
        const std::string road = project.RoadSetWords(block->RoadSetId);
        if (block->Rest == "_Drawing")
            return TranslateTextFmt("Το σχέδιο της μηκοτομής της οδού %s", {road});
        if (block->Rest == "_Diagrammata")
            return TranslateTextFmt("Τα διαγράμματα της οδού %s", {road});
        return TranslateTextFmt("Η μηκοτομή της οδού %s", {road});
    });
    RegisterRoundAboutProfile();
    RegisterMergedProfile();
}

}  // namespace vialtro

#include "document/road_set_design.h"

#include "core/log.h"
#include "document/kes_file.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/project_window.h"
#include "document/road_set.h"

#include <atomic>
#include <exception>
#include <string>
#include <system_error>

#include <unistd.h>

namespace vialtro {

namespace {

// The block of the road set's diagrams in a stored state.
constexpr const char* DiagramsBlock = "Design diagrams";

std::filesystem::path NewScratchFile()
{
    static std::atomic<int64_t> counter{0};
    return std::filesystem::temp_directory_path() /
           ("vialtro-design-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".kes");
}

}  // namespace

TRoadSetDesign::TRoadSetDesign(TRoadSet* aOwner) : TCloneable(aOwner), FRoadSetId(aOwner ? aOwner->Id : -1)
{
    TManager* manager = aOwner ? aOwner->Manager() : nullptr;
    FProject = manager ? manager->ProjectOwner() : nullptr;
}

TRoadSetDesign::TRoadSetDesign(TProject* aProject, int32_t aRoadSetId)
    : TCloneable(nullptr), FProject(aProject), FRoadSetId(aRoadSetId)
{
}

TRoadSetDesign::~TRoadSetDesign()
{
    if (FFile.empty())
        return;
    std::error_code ec;
    std::filesystem::remove(FFile, ec);
}

bool TRoadSetDesign::Follows() const
{
    // Every plan edit places the road set's diagrams again, so there is
    // always something to take back.
    return FProject && FProject->Manager && FProject->Manager->RoadSetById(FRoadSetId);
}

bool TRoadSetDesign::FollowsProfile() const
{
    const TRoadSet* set = FProject && FProject->Manager ? FProject->Manager->RoadSetById(FRoadSetId) : nullptr;
    return set && (set->AutoUpdateOrizToLseGround || set->AutoUpdateOrizToLsePoly);
}

bool TRoadSetDesign::FollowsSections() const
{
    const TRoadSet* set = FProject && FProject->Manager ? FProject->Manager->RoadSetById(FRoadSetId) : nullptr;
    return set && set->AutoUpdateOrizToSec;
}

std::unique_ptr<TCloneable> TRoadSetDesign::NewClone(TCloneable*) const
{
    return std::unique_ptr<TCloneable>(new TRoadSetDesign(FProject, FRoadSetId));
}

void TRoadSetDesign::AssignTo(TCloneable& clone) const
{
    auto* other = dynamic_cast<TRoadSetDesign*>(&clone);
    if (!other || other == this)
        return;
    if (FFile.empty() && !other->FFile.empty())
        return;
    if (FFile.empty())
        Capture(*other);
    else
        Restore();
}

void TRoadSetDesign::Capture(TRoadSetDesign& Stored) const
{
    TRoadSet* set = FProject && FProject->Manager ? FProject->Manager->RoadSetById(FRoadSetId) : nullptr;
    if (!set)
        return;
    // The profile and the sections only when the plan's updates reach
    // them; a model the updates leave alone stays as it is (and its window
    // open) through an Undo.
    // A program that cannot make the models again (they are held as
    // blocks it does not read) leaves them alone.
    const TProjectModelRegistry& registry = ProjectModelRegistry();
    Stored.FKeepsProfile = FollowsProfile() && registry.Profile;
    Stored.FKeepsSections = FollowsSections() && registry.SectionSet;
    TProfileModel* profile = Stored.FKeepsProfile ? FProject->LseByRoadSetId(FRoadSetId) : nullptr;
    TSectionSetModel* sections = Stored.FKeepsSections ? FProject->SecByRoadSetId(FRoadSetId, false) : nullptr;
    Stored.FFile = NewScratchFile();
    try {
        std::unique_ptr<TKesFile> archive = TKesFile::Rewrite(Stored.FFile);
        if (set->Diagrammata)
            set->Diagrammata->Save(*archive, DiagramsBlock);
        if (profile)
            profile->Save(*archive);
        if (sections)
            sections->Save(*archive);
        archive->Close();
        Stored.FHadProfile = profile != nullptr;
        Stored.FHadSections = sections != nullptr;
    } catch (const std::exception& e) {
        // A state that could not be written restores nothing.
        LogLine(std::string("The design of road set ") + std::to_string(FRoadSetId) + " was not kept: " + e.what());
        std::error_code ec;
        std::filesystem::remove(Stored.FFile, ec);
        Stored.FFile.clear();
    }
}

void TRoadSetDesign::Restore() const
{
    TManager* manager = FProject ? FProject->Manager.get() : nullptr;
    TRoadSet* set = manager ? manager->RoadSetById(FRoadSetId) : nullptr;
    if (!set || FFile.empty())
        return;
    std::unique_ptr<TKesFile> archive;
    try {
        archive = TKesFile::CreateRead(FFile);
    } catch (const std::exception& e) {
        LogLine(std::string("The design of road set ") + std::to_string(FRoadSetId) + " cannot be read: " + e.what());
        return;
    }
    if (!archive || archive->Corrupt())
        return;
    const TProjectModelRegistry& registry = ProjectModelRegistry();
    if (set->Diagrammata && archive->FindEntry(DiagramsBlock) >= 0) {
        set->Diagrammata->Clear();
        set->Diagrammata->Load(*archive, DiagramsBlock);
    }
    // The models of the project go with their windows; fresh ones read
    // from the state take their place.
    if (FKeepsProfile) {
        manager->DeleteLse(FRoadSetId);
        set->LseExists = false;
    }
    // What the other sets hold of the sections (guide curves of the road,
    // a composite set's links) stays with them when sections come back.
    std::vector<TRoadSetModelsRemoval::TLeftInSet> leftInOthers;
    if (FKeepsSections) {
        leftInOthers = manager->DeleteSecToReplace(FRoadSetId);
        set->SecExists = false;
    }
    if (FKeepsSections && FHadSections && registry.SectionSet) {
        if (std::unique_ptr<TSectionSetModel> sec = registry.SectionSet(*FProject)) {
            sec->SetComposite(false);
            sec->SetRoadSetId(FRoadSetId);
            FProject->SecList.push_back(std::move(sec));
            FProject->SecList.back()->Load(*archive);
            set->SecExists = true;
            manager->GiveBackToOthers(leftInOthers);
        }
    }
    if (FKeepsProfile && FHadProfile && registry.Profile) {
        if (std::unique_ptr<TProfileModel> lse = registry.Profile(*FProject)) {
            lse->SetRoadSetId(FRoadSetId);
            FProject->LseList.push_back(std::move(lse));
            FProject->LseList.back()->Load(*archive);
            FProject->LseList.back()->FixIntegrity();
            set->LseExists = true;
        }
    }
    archive->Close();
    for (auto& sec : FProject->SecList)
        sec->Comp_FixLinksIntegrity();
    if (FProject->MainForm)
        FProject->MainForm->UpdateRoads();
}

}  // namespace vialtro

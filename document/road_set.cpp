/*
 * Keeps one road's settings and diagrams together and tells how far its plan, profile and sections
 * agree. The models themselves are not held here: each query finds them in the project by Id and
 * compares the build numbers they recorded. Cloning goes through NewClone, whose constructor call
 * makes the clone's own diagrams, and AssignTo, which fills them.
 */
#include "document/road_set.h"

#include "document/road_set_design.h"

#include "core/codepage.h"
#include "document/manager.h"
#include "document/project.h"

namespace vialtro {

namespace {

// 3 when the build numbers differ, 4 when they agree.
int Agreement(int32_t a, int32_t b) { return a == b ? 4 : 3; }

}  // namespace

TRoadSet::TRoadSet(TManager* aOwner) : TCloneable(aOwner)
{
    // The diagrams belong to the road set and have the project as owner.
    const auto& factory = ProjectModelRegistry().Diagrams;
    // Without a project or a registered factory Diagrammata stays null, so its users test it
    // first.
    if (TProject* project = aOwner ? aOwner->ProjectOwner() : nullptr; project && factory)
        Diagrammata = factory(*project);
}

// Defined here, where TRoadSetDesign is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete.
TRoadSet::~TRoadSet() = default;

TManager* TRoadSet::Manager() const { return static_cast<TManager*>(Owner); }

TRoadSetDesign* TRoadSet::Design()
{
    // The design copies Id when it is made, so Id must be set before the first call; a later
    // change of Id does not reach it.
    if (!FDesign)
        FDesign = std::make_unique<TRoadSetDesign>(this);
    return FDesign.get();
}

bool TRoadSet::RoadExists() const
{
    const TProject* project = Project();
    return project && project->Horiz && project->Horiz->RoadByRoadSetId(Id) != nullptr;
}

std::string TRoadSet::ShortName() const
{
    // Length is counted in UTF-16 units, so ten Cyrillic letters (20 bytes of UTF-8) stay whole. A
    // name of 15 is kept; one of 16 becomes 13 plus two dots, again 15.
    const std::u16string name = Utf8ToUtf16(Name);
    if (name.size() < 16)
        return Name;
    return Utf16ToUtf8(name.substr(0, 13)) + "..";
}

void TRoadSet::SetDefaultOptions() { Options.StartKilometer = 0; }

std::unique_ptr<TCloneable> TRoadSet::NewClone(TCloneable* aOwner) const
{
    auto* manager = dynamic_cast<TManager*>(aOwner);
    return std::make_unique<TRoadSet>(manager ? manager : Manager());
}

// Name, Id and the Exists flags are left alone, so assigning a stored state back never changes
// which road the target stands for.
void TRoadSet::AssignTo(TCloneable& clone) const
{
    auto* target = dynamic_cast<TRoadSet*>(&clone);
    if (!target)
        return;
    target->Options = Options;
    target->AutoUpdateOrizToLseGround = AutoUpdateOrizToLseGround;
    target->AutoUpdateOrizToLsePoly = AutoUpdateOrizToLsePoly;
    target->AutoUpdateOrizToSec = AutoUpdateOrizToSec;
    target->AutoUpdateSecToOriz = AutoUpdateSecToOriz;
    if (Diagrammata && target->Diagrammata)
        Diagrammata->CloneObject(*target->Diagrammata);
}

namespace {

// The build record of the road set's plan road, nothing without one.
std::optional<TBuildInfo> RoadBuild(const TProject* project, int32_t id)
{
    // A value here proves that the project and its plan exist, so callers that have one use the
    // project without testing it again.
    return project && project->Horiz ? project->Horiz->RoadBuildInfo(id) : std::nullopt;
}

}  // namespace

// Here a missing profile gives 0 and a missing road 1. With road build 7, a profile recorded at 5
// gives 3, and one at 7 gives 4.
int TRoadSet::HorToLse() const
{
    const TProject* project = Project();
    const TProfileModel* lse = project ? project->LseByRoadSetId(Id) : nullptr;
    if (!lse)
        return 0;
    const auto road = RoadBuild(project, Id);
    if (!road)
        return 1;
    // A negative number means the profile was never built from the road.
    if (lse->BuildInfo().RoadBuildNo < 0)
        return 2;
    return Agreement(road->RoadBuildNo, lse->BuildInfo().RoadBuildNo);
}

int TRoadSet::HorToSec(bool composite) const
{
    const TProject* project = Project();
    const auto road = RoadBuild(project, Id);
    if (!road)
        return 0;
    const TSectionSetModel* sec = project->SecByRoadSetId(Id, composite);
    if (!sec)
        return 1;
    if (sec->BuildInfo().RoadBuildNo < 0)
        return 2;
    return Agreement(road->RoadBuildNo, sec->BuildInfo().RoadBuildNo);
}

// The reverse of HorToSec: the road's record holds the section build it last took over, compared
// with the sections' own current number.
int TRoadSet::SecToHor(bool composite) const
{
    const TProject* project = Project();
    const auto road = RoadBuild(project, Id);
    if (!road)
        return 0;
    if (!project->SecByRoadSetId(Id, composite))
        return 1;
    if (road->SecBuildNo < 0)
        return 2;
    return Agreement(project->SecByRoadSetId(Id, composite)->BuildInfo().SecBuildNo, road->SecBuildNo);
}

int TRoadSet::LseToHor() const
{
    const TProject* project = Project();
    const auto road = RoadBuild(project, Id);
    if (!road)
        return 0;
    const TProfileModel* lse = project->LseByRoadSetId(Id);
    if (!lse)
        return 1;
    if (road->LseBuildNo < 0)
        return 2;
    return Agreement(lse->BuildInfo().LseBuildNo, road->LseBuildNo);
}

int TRoadSet::LseToSec(bool composite) const
{
    if (!SecExists)
        return 0;
    const TProject* project = Project();
    const TProfileModel* lse = project ? project->LseByRoadSetId(Id) : nullptr;
    // A profile found also proves the project is not null, which the next lookup relies on.
    if (!lse)
        return 1;
    const TSectionSetModel* sec = project->SecByRoadSetId(Id, composite);
    // Unlike in HorToSec, a section set that is not found counts as never built (2), not as
    // missing.
    if (!sec || sec->BuildInfo().LseBuildNo < 0)
        return 2;
    return Agreement(lse->BuildInfo().LseBuildNo, sec->BuildInfo().LseBuildNo);
}

}  // namespace vialtro

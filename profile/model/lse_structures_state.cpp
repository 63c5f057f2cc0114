/*
 * Moves a profile's structures between the live profile and a stored set of values, in the
 * direction given by which side holds a profile pointer. The structure counter travels with them.
 */
#include "profile/model/lse_structures_state.h"

#include "document/manager.h"
#include "document/project.h"
#include "profile/model/lse.h"

namespace vialtro {

TLseStructuresState::TLseStructuresState(TLse* aLse) : TCloneable(aLse), FLse(aLse) {}

std::unique_ptr<TCloneable> TLseStructuresState::NewClone(TCloneable*) const
{
    // Made without a profile, which is how AssignTo recognises a copy.
    return std::make_unique<TLseStructuresState>();
}

void TLseStructuresState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TLseStructuresState&>(clone);
    if (FLse && !c.FLse) {
        c.FStructures.clear();
        for (const auto& t : FLse->Texnika)
            c.FStructures.push_back(static_cast<const TLseTexnikoData&>(*t));
        const TProject* project = FLse->Project();
        c.FNextID = project && project->Manager ? project->Manager->MaxTexnikoID : -1;
        return;
    }
    if (FLse || !c.FLse)
        return;
    TLse& lse = *c.FLse;
    lse.Texnika.Clear();
    for (const TLseTexnikoData& values : FStructures) {
        // false draws no new number from the project; the stored fID comes with the values.
        auto t = std::make_unique<TLseTexniko>(&lse, false);
        static_cast<TLseTexnikoData&>(*t) = values;
        t->SetLimitsInvalidated(true);
        lse.Texnika.Add(std::move(t));
    }
    // FNextID is -1 when the copy was taken without a project, and the counter is then left alone.
    if (TProject* project = lse.Project(); project && project->Manager && FNextID >= 0)
        project->Manager->MaxTexnikoID = FNextID;
}

}  // namespace vialtro

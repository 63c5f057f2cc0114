/*
 * Captures the set's conversions as plain values, its catalogue as a block of bytes and its links
 * as an object the set supplies, and puts each back if it was captured. AssignTo takes its
 * direction from which side has a set, and does nothing when both or neither have one.
 */
#include "sections/project/sec_works_links_state.h"

#include "core/memory_stream.h"
#include "geometry/unique_list.h"
#include "sections/project/sec_project_model.h"
#include "sections/works_catalogue.h"

namespace vialtro {

TSecWorksLinksState::TSecWorksLinksState(TSecProjectModel* aSet) : TCloneable(aSet), FSet(aSet) {}

TSecWorksLinksState::~TSecWorksLinksState() = default;

std::unique_ptr<TCloneable> TSecWorksLinksState::NewClone(TCloneable*) const
{
    return std::make_unique<TSecWorksLinksState>();
}

void TSecWorksLinksState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TSecWorksLinksState&>(clone);
    if (FSet && !c.FSet) {
        c.FConversions.clear();
        // Tells an empty list from none at all: a captured empty list empties the set's list on
        // the way back, while a missing one leaves it alone.
        c.FHasConversions = FSet->ConvList != nullptr;
        if (FSet->ConvList)
            for (int32_t i = 0; i < FSet->ConvList->Count(); ++i)
                if (const auto* item = dynamic_cast<const TConvertItem*>((*FSet->ConvList)[i]))
                    c.FConversions.push_back({item->RoadId, item->eConv, item->sConv});
        c.FWorks.clear();
        if (FSet->Ergasies) {
            TMemoryStream m;
            FSet->Ergasies->SaveToStream(m);
            // The bytes are copied out because the stream ends with this block.
            c.FWorks.assign(m.Memory(), m.Memory() + m.DataSize());
        }
        c.FLinks = FSet->Comp_LinksKept();
        return;
    }
    if (FSet || !c.FSet)
        return;
    TSecProjectModel& set = *c.FSet;
    if (set.ConvList && FHasConversions) {
        set.ConvList->Clear();
        for (const TConversion& conversion : FConversions) {
            auto item = std::make_unique<TConvertItem>();
            item->RoadId = conversion.RoadId;
            item->eConv = conversion.Works;
            item->sConv = conversion.Columns;
            set.ConvList->Add(std::move(item));
        }
    }
    if (set.Ergasies && !FWorks.empty()) {
        TMemoryStream m;
        m.Write(FWorks.data(), static_cast<int32_t>(FWorks.size()));
        // Writing leaves the position at the end, so it has to go back to the first byte before
        // the lists are read.
        m.Seek(0, TSeekOrigin::soBeginning);
        set.Ergasies->ReadListsAgain(m);
    }
    if (FLinks)
        set.Comp_RoadReturns(*FLinks);
}

}  // namespace vialtro

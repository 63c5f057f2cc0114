#include "profile/model/lse_mass_haul_state.h"

#include "core/memory_stream.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "profile/model/lse_mass_haul_items.h"

namespace vialtro {

TLseMassHaulState::TLseMassHaulState(TLse* aLse) : TCloneable(aLse), FLse(aLse) {}

std::unique_ptr<TCloneable> TLseMassHaulState::NewClone(TCloneable*) const
{
    return std::make_unique<TLseMassHaulState>();
}

void TLseMassHaulState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TLseMassHaulState&>(clone);
    if (FLse && !c.FLse) {
        c.FHasCurve = FLse->BrucknerLine != nullptr;
        c.FRecord.clear();
        if (c.FHasCurve) {
            TMemoryStream s;
            FLse->BrucknerLine->SaveToStream(s);
            c.FRecord.assign(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.DataSize()));
        }
        return;
    }
    if (FLse || !c.FLse)
        return;
    TLse& lse = *c.FLse;
    if (!FHasCurve) {
        lse.BrucknerLine.reset();
        lse.RenewBrucknerPrint();
    } else {
        // The record was written by the curve itself: it reads back whole.
        TMemoryStream s;
        s.Write(FRecord.data(), static_cast<int32_t>(FRecord.size()));
        s.Seek(0, TSeekOrigin::soBeginning);
        const bool had = lse.BrucknerLine != nullptr;
        if (!had) {
            lse.BrucknerLine = std::make_unique<TBrucknerLine>();
            lse.BrucknerLine->StartKilometer = lse.StartKilometer();
        }
        lse.BrucknerLine->LoadFromStream(s);
        if (!had)
            lse.RenewBrucknerPrint();
    }
    if (TMassHaulItems* items = lse.SyncMassHaulItems())
        items->Curve->SetLimitsInvalidated(true);
}

}  // namespace vialtro

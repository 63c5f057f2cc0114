/*
 * Moves a mass-haul curve between a live profile and the byte strings of a detached copy. AssignTo
 * serves both directions and tells them apart by which side has a profile: live to copy records
 * the curve, copy to live restores or drops it. Both go through the state-record helpers, so the
 * callbacks must read in the order they wrote, the curve first and its stripes after it.
 */
#include "profile/model/lse_mass_haul_state.h"

#include "profile/model/lse_print_state.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse.h"
#include "profile/model/lse_mass_haul_items.h"

namespace vialtro {

TLseMassHaulState::TLseMassHaulState(TLse* aLse) : TCloneable(aLse), FLse(aLse) {}

std::unique_ptr<TCloneable> TLseMassHaulState::NewClone(TCloneable*) const
{
    // Made without a profile, which is what marks it as a stored copy in AssignTo.
    return std::make_unique<TLseMassHaulState>();
}

void TLseMassHaulState::AssignTo(TCloneable& clone) const
{
    auto& c = dynamic_cast<TLseMassHaulState&>(clone);
    if (FLse && !c.FLse) {
        c.FHasCurve = FLse->BrucknerLine != nullptr;
        c.FRecord.clear();
        c.FPrintRecord.clear();
        if (c.FHasCurve) {
            // The curve with its bands, and its print job's record, as the
            // profile's record holds them.
            const TBrucknerLine& curve = *FLse->BrucknerLine;
            c.FRecord = RecordStateBytes([&curve](TStream& s) {
                curve.SaveToStream(s);
                curve.Stripes.SaveToStream(s);
            });
            if (const TLsePrinting* job = FLse->BrucknerPrint.get())
                c.FPrintRecord = RecordStateBytes([job](TStream& s) { job->SaveJobRecord(s); });
            else
                c.FPrintRecord = FLse->BrucknerPrintRecord;
        }
        return;
    }
    // Two live objects or two stored copies exchange nothing.
    if (FLse || !c.FLse)
        return;
    TLse& lse = *c.FLse;
    if (!FHasCurve) {
        lse.BrucknerLine.reset();
        lse.RenewBrucknerPrint();
    } else {
        // The record was written by the curve itself: it reads back whole.
        if (!lse.BrucknerLine) {
            // Only a missing curve is created; an existing one is read over in place, so its
            // address stays the same.
            lse.BrucknerLine = std::make_unique<TBrucknerLine>();
            lse.BrucknerLine->StartKilometer = lse.StartKilometer();
        }
        TBrucknerLine& curve = *lse.BrucknerLine;
        ReadRecordStateBytes(FRecord, [&curve](TStream& s) {
            curve.LoadFromStream(s);
            curve.Stripes.LoadFromStream(s);
        });
        // The print job's settings as they were with this curve.
        lse.RenewBrucknerPrint();
        if (TLsePrinting* job = lse.BrucknerPrint.get())
            ReadRecordStateBytes(FPrintRecord, [job](TStream& s) { job->LoadJobRecord(s); });
        else
            lse.BrucknerPrintRecord = FPrintRecord;
    }
    // Reached both after a restore and after a drop; the sync may give no items.
    if (TMassHaulItems* items = lse.SyncMassHaulItems())
        items->Curve->SetLimitsInvalidated(true);
}

}  // namespace vialtro

// A new interchange placed by pointing at its station on the main road, its
// dialog rows, the interchange engine's steps the plan forwards, and the
// recalculation of the interchanges that share roads.
#include "road/interchange_hooks.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "road/horiz.h"
#include "road/plan_junctions.h"
#include "road/pointing_steps.h"
#include "road/road.h"

#include <algorithm>
#include <cmath>

namespace vialtro {

TInterchangeHooks& InterchangeHooks()
{
    static TInterchangeHooks hooks;
    return hooks;
}

std::string InterchangeErrorText(int Error, bool NewInterchange)
{
    if (Error == 2)
        return TranslateText(NewInterchange ? "Επικάλυψη με άλλο κόμβο, ο κόμβος δεν θα εισαχθεί."
                                            : "Επικάλυψη με άλλο κόμβο, ο κόμβος δεν θα μεταβληθεί.");
    if (Error == 3)
        return TranslateText(NewInterchange ? "Επικάλυψη με διαπλάτυνση, ο κόμβος δεν θα εισαχθεί."
                                            : "Επικάλυψη με διαπλάτυνση, ο κόμβος δεν θα μεταβληθεί.");
    return TranslateText(NewInterchange ? "Ο κόμβος είναι εκτός δρόμου και δεν θα εισαχθεί."
                                        : "Ο κόμβος είναι εκτός δρόμου και δεν θα μεταβληθεί.");
}

// ---- the engine's steps ----

// ---- the dialog rows ----

std::string TInterchange::SpecsText() const
{
    return TranslateText(DivergeRec.Diverge ? "Διόρθωση Μερισμού" : "Διόρθωση Συμβολής");
}

void TInterchange::ShowSpecs()
{
    if (const auto& f = InterchangeHooks().ShowInterchangeSpecs)
        f(*this);
}

// ---- insertion ----

int TInterchange::PreCreate(int mode) { return PreCreateByClicks(*this, mode); }

std::string TInterchange::PrePrompt() { return TranslateText("Δώστε τη θέση του κόμβου.#Interchange#"); }

int TInterchange::PreInsert(double px, double py, bool pfinal)
{
    const int base = TBoundedGrxItem::PreInsert(px, py, pfinal);
    TGrx* grx = GetGrx();
    if (!grx)
        return base;
    grx->CurrentData.PreX = px;
    grx->CurrentData.PreY = py;
    if (const TRoad* road = MainRoad()) {
        double offset = 1e100;
        const double xth = road->KmPosOfPoint(TRealPoint{px, py}, offset);
        // A point beside no station of the road keeps the last one.
        if (xth != Undefined && offset != 1e100) {
            DivergeRec.Xth = xth;
            DivergeRec.SrcSide = offset < 0 ? -1 : 1;
            CalcDstDiverge();
        }
    }
    if (pfinal) {
        grx->CurrentData.PrePhase = 1;
        return 0;
    }
    return base;
}

int TInterchange::PreDone()
{
    TGrx* grx = GetGrx();
    const int phase = grx ? grx->CurrentData.PrePhase : -1;
    const int mode = grx ? grx->CurrentData.PreMode : 0;
    const int r = TBoundedGrxItem::PreDone();
    const int discard = mode != 0 ? -1 : -2;
    if (phase != 1)
        return discard;
    if (mode != 0)
        return r;
    // The point given lies beside the road, within its cross sections'
    // reach: one farther off, or beside no station, places no interchange.
    if (const TRoad* road = MainRoad(); road && grx) {
        double offset = 1e100;
        const double xth = road->KmPosOfPoint(TRealPoint{grx->CurrentData.PreX, grx->CurrentData.PreY}, offset);
        const double reach = std::max({std::fabs(road->Options.DiaZoneWidthLeft),
                                       std::fabs(road->Options.DiaZoneWidthRight), road->Options.PlatosCircLeft +
                                                                                      road->Options.PlatosCircRight});
        if (xth == Undefined || offset == 1e100 || std::fabs(offset) > reach) {
            ShowMessageBox(InterchangeErrorText(1, true), TMsgKind::Error);
            return discard;
        }
    }
    const auto& edit = InterchangeHooks().EditNewInterchange;
    if (!edit || !edit(*this))
        return discard;
    int error = 0;
    if (!IsValid(error)) {
        ShowMessageBox(InterchangeErrorText(error, true), TMsgKind::Error);
        return discard;
    }
    if (TUndo* undo = Project() ? Project()->OrizUndo.get() : nullptr) {
        undo->NewBlock(TranslateText("Εισαγωγή Δρόμου με Μερισμό/Συμβολή"));
        undo->AddAction(atModified, MainRoad());
    }
    // The main road's design made again on the widths of the new lanes.
    if (THoriz* plan = Plan())
        plan->RebuildJunctionsThenDesign({MainRoad()}, [&] {
            plan->NewDivergeRoad(*this, Undefined, false, false, false, false);
            plan->FinalizeInterchanges();
        });
    return -3;
}

}  // namespace vialtro

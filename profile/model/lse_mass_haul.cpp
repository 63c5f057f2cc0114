// The profile's mass-haul curve: built from the sections and copied into a
// grade line.
#include "profile/model/lse.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/model/lse_mass_haul_items.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"

namespace vialtro {

std::function<std::unique_ptr<TLsePrinting>(TLse&)> TLse::NewBrucknerPrint;

void TLse::RenewBrucknerPrint()
{
    BrucknerPrintRecord.clear();
    BrucknerPrint = BrucknerLine && NewBrucknerPrint ? NewBrucknerPrint(*this) : nullptr;
}

bool TLse::GenerateBrucknerFromSections(const IMassHaulSections* sections)
{
    BrucknerLine.reset();
    RenewBrucknerPrint();
    SyncMassHaulItems();
    if (!sections)
        return false;
    auto curve = std::make_unique<TBrucknerLine>();
    curve->StartKilometer = StartKilometer();
    if (!curve->LoadFromSections(*sections) || curve->Bruckner->Count() == 0)
        return false;
    BrucknerLine = std::move(curve);
    RenewBrucknerPrint();
    SyncMassHaulItems();
    Change();
    return true;
}

TPolyLine* TLse::BrucknerToPoly()
{
    if (!BrucknerLine)
        return nullptr;
    const bool withInserted =
        ShowMessageBoxEx(TranslateText("Θέλετε να αποθηκευτούν και οι εμβόλιμες διατομές;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
    TPolyLine* line = NewPLine();
    for (const auto& [x, y] : BrucknerLine->PolyVertices(withInserted))
        line->Addpoint(-1, x, y);
    for (const auto& pi : line->PIList)
        pi->SetRadius(0);
    line->CalcAllPIs();
    ShowMessageBox(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information);
    return line;
}

}  // namespace vialtro

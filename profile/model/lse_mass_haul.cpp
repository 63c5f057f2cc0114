// The profile's mass-haul curve: built from the sections and copied into a
// grade line.
#include "profile/model/lse.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/undo.h"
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

std::unique_ptr<TCloneable> TLse::MassHaulBefore() const
{
    return LseUndo ? MassHaulState.CloneObject() : nullptr;
}

void TLse::RecordMassHaulEdit(const std::string& Caption, std::unique_ptr<TCloneable> Before)
{
    if (!LseUndo || !Before)
        return;
    LseUndo->NewBlock(Caption);
    LseUndo->AddModified(&MassHaulState, std::move(Before));
    LseUndo->BlockDone();
}

bool TLse::GenerateBrucknerFromSections(const IMassHaulSections* sections)
{
    // A rebuild replaces a curve the user may have edited: one step of the
    // history, so that its balancing lines can be had back.
    struct TRecordRebuild {
        TLse& Lse;
        std::unique_ptr<TCloneable> Before;
        ~TRecordRebuild()
        {
            if (Before)
                Lse.RecordMassHaulEdit(TranslateText("Ανανέωση με δεδομένα από διατομές"), std::move(Before));
        }
    } record{*this, BrucknerLine ? MassHaulBefore() : nullptr};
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

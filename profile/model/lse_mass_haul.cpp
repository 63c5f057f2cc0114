// The profile's mass-haul curve: built from the sections and copied into a
// grade line.
#include "profile/model/lse.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/undo.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"
#include "profile/model/lse_mass_haul_items.h"
#include "profile/model/lse_poly_pi.h"
#include "profile/model/poly_line.h"

namespace vialtro {

std::function<std::unique_ptr<TLsePrinting>(TLse&)> TLse::NewBrucknerPrint;
std::function<std::string(const TLse&)> TLse::ComputeMassHaulSections;

namespace {

// The names of the sections not computed, and their number.
std::pair<int32_t, std::string> Uncomputed(const IMassHaulSections& Sections)
{
    int32_t n = 0;
    std::string names;
    for (int32_t i = 0; i < Sections.SectionCount(); ++i)
        if (!Sections.SectionComputed(i)) {
            ++n;
            names += (names.empty() ? "" : ", ") + Sections.SectionName(i);
        }
    return {n, names};
}

}  // namespace

bool TLse::SameAreasAsSections(const IMassHaulSections& sections)
{
    if (!BrucknerLine)
        return false;
    TBrucknerLine fresh;
    fresh.StartKilometer = StartKilometer();
    try {
        if (!fresh.LoadFromSections(sections) || !BrucknerLine->SameAreas(fresh))
            return false;
    } catch (const EVialtroError&) {
        return false;
    }
    BrucknerLine->SecBuildNo = sections.SecBuildNo();
    return true;
}

bool TLse::OfferMassHaulRebuild()
{
    // The areas decide, not the build numbers: an update of the sections
    // from the plan sets their build number back to 0, which a curve built
    // before it may hold too.
    const IMassHaulSections* sections = MassHaulSections ? MassHaulSections(*this) : nullptr;
    if (!BrucknerLine || !sections || SameAreasAsSections(*sections))
        return true;
    if (ShowMessageBoxDefault(TranslateText("Οι διατομές έχουν μεταβληθεί. Θέλετε να ενημερώσετε το διάγραμμα "
                                            "Bruckner;#13ΠΡΟΣΟΧΗ: Οι γραμμές διανομής που υπάρχουν ήδη στο "
                                            "διάγραμμα θα διαγραφούν."),
                              TMsgKind::Warning, MsgButtons({TMsgButton::Yes, TMsgButton::No}),
                              TMsgButton::No) != mrYes ||
        !MassHaulSectionsReady(sections))
        return true;
    try {
        GenerateBrucknerFromSections(sections);
    } catch (const EVialtroError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    if (!BrucknerLine) {
        SyncMassHaulItems();
        return false;
    }
    return true;
}

bool TLse::MassHaulSectionsReady(const IMassHaulSections* sections) const
{
    if (!sections)
        return true;
    const auto [count, names] = Uncomputed(*sections);
    if (count == 0)
        return true;
    const int answer = ShowMessageBoxDefault(
        TranslateTextFmt("%s διατομές δεν είναι υπολογισμένες: %s.#13Να υπολογιστούν πριν από το διάγραμμα;",
                         {std::to_string(count), names}),
        TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}), TMsgButton::Yes);
    if (answer == mrCancel || (answer != mrYes && answer != mrNo))
        return false;
    // Computed on request: the hook tells which sections stay not computed
    // and why.
    std::string told;
    if (answer == mrYes) {
        told = ComputeMassHaulSections ? ComputeMassHaulSections(*this) : std::string();
        if (const auto [left, which] = Uncomputed(*sections); left > 0 && told.empty())
            told = TranslateTextFmt("Δεν υπολογίστηκαν οι διατομές: %s", {which});
    }
    // The curve leaves out the sections not computed: with none computed
    // there is nothing to draw.
    if (Uncomputed(*sections).first >= sections->SectionCount()) {
        ShowMessageBox((told.empty() ? std::string() : told + "\n\n") +
                           TranslateText("Καμία διατομή δεν είναι υπολογισμένη: δεν σχεδιάζεται διάγραμμα."),
                       TMsgKind::Error);
        return false;
    }
    if (!told.empty())
        ShowMessageBox(told + "\n\n" + TranslateText("Το διάγραμμα σχεδιάζεται χωρίς αυτές."), TMsgKind::Warning);
    return true;
}

void TLse::RenewBrucknerPrint()
{
    BrucknerPrintRecord.clear();
    BrucknerPrint = BrucknerLine && NewBrucknerPrint ? NewBrucknerPrint(*this) : nullptr;
}

std::unique_ptr<TCloneable> TLse::MassHaulBefore() const
{
    return LseUndo ? MassHaulState.CloneObject() : nullptr;
}

bool TLse::RecordMassHaulEdit(const std::string& Caption, std::unique_ptr<TCloneable> Before)
{
    if (!LseUndo || !Before)
        return false;
    // An edit that left the curve and its print settings as they were is
    // no step.
    const std::unique_ptr<TCloneable> now = MassHaulState.CloneObject();
    const auto* was = dynamic_cast<const TLseMassHaulState*>(Before.get());
    const auto* is = dynamic_cast<const TLseMassHaulState*>(now.get());
    if (was && is && was->SameAs(*is))
        return false;
    // Part of the command's step when one is open.
    if (LseUndo->StartedBlock()) {
        LseUndo->AddModified(&MassHaulState, std::move(Before));
        return true;
    }
    LseUndo->NewBlock(Caption);
    LseUndo->AddModified(&MassHaulState, std::move(Before));
    LseUndo->BlockDone();
    return true;
}

bool TLse::GenerateBrucknerFromSections(const IMassHaulSections* sections)
{
    // A rebuild replaces a curve the user may have edited, and the first
    // build makes the curve that Save then keeps: one step of the history,
    // so that its balancing lines can be had back (none when the curve
    // came out as it was).
    struct TRecordRebuild {
        TLse& Lse;
        std::unique_ptr<TCloneable> Before;
        ~TRecordRebuild()
        {
            if (Before)
                Lse.RecordMassHaulEdit(TranslateText("Ανανέωση με δεδομένα από διατομές"), std::move(Before));
        }
    } record{*this, MassHaulBefore()};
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

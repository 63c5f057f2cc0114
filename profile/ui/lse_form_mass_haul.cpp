// The profile window's commands of the mass-haul diagram: the curve built
// from the sections, balancing lines placed, moved and optimised, vertical
// steps, the curve's text files and its copy into a grade line, and the
// curve's options on the dialog's page "Bruckner".
#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "profile/grx_lse.h"
#include "profile/masshaul/bruckner_line.h"
#include "profile/masshaul/mass_haul_sections.h"
#include "profile/model/lse.h"
#include "profile/model/lse_mass_haul_items.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_options_form.h"

#include <QAction>

namespace vialtro {

namespace {

// Runs the mass-haul commands on the one curve that Lse->BrucknerLine owns. Commands that build or
// load a curve replace that object, and SyncMassHaulItems then brings the drawn items in line with
// it before the window is redrawn. The options object writes costs into the curve and recalculates
// what depends on them. Placing a line or a vertical step hands a tool to StartInsertion, after
// which the mouse handlers feed it points. Commands that start a tool or replace the curve first
// call EndRunningCommand, so no running command keeps working on items about to change.
class TCurveOptions : public ILseMassHaul {
public:
    explicit TCurveOptions(TLse& ALse) : Lse(ALse) {}
    TMassHaulCosts Costs() const override
    {
        // The curve is looked up at each call and not stored, so the values come from the curve
        // the profile has now. There must be one: the check for null is made only when this object
        // is created.
        const TBrucknerLine& c = *Lse.BrucknerLine;
        return {c.Option_Lf, c.Option_Cf, c.Option_Lap, c.Option_Ldan, c.Option_m, c.Option_x0};
    }
    void SetCosts(double Lf, double Cf, double Lap, double Ldan, double m) override
    {
        TBrucknerLine& c = *Lse.BrucknerLine;
        c.Option_Lf = Lf;
        c.Option_Cf = Cf;
        c.Option_Lap = Lap;
        c.Option_Ldan = Ldan;
        c.Option_m = m;
        // x0 is not a parameter but is derived here, so this call follows the five assignments and
        // precedes the distances.
        c.CalcX0();
        c.FindFreeDistances();
        for (int32_t n = 0; n < c.DistrLines.Count(); ++n) {
            // Each line renews its free distances before its distributions; the movement table
            // waits until the loop has brought all lines up to date.
            TDistributionLine& l = *c.DistrLines.getitem(n);
            l.FindFreeDistances();
            l.FindDistributions();
        }
        c.MovementTable.Generate();
        Lse.Change();
    }
    TLse& Lse;
};

}  // namespace

// Returns null when the profile has no curve. The caller owns the result, which holds a reference
// to Lse and so must not outlive it.
std::unique_ptr<ILseMassHaul> MassHaulOptionsOf(TLse& Lse)
{
    if (!Lse.BrucknerLine)
        return nullptr;
    return std::make_unique<TCurveOptions>(Lse);
}

namespace {

// A missing provider, a null answer and an empty set of sections all become null, so callers test
// one pointer. The sections are not owned by the caller.
const IMassHaulSections* SectionsOf(const TLse& lse)
{
    const IMassHaulSections* sections = TLse::MassHaulSections ? TLse::MassHaulSections(lse) : nullptr;
    return sections && sections->SectionCount() > 0 ? sections : nullptr;
}

void NoSectionData()
{
    ShowMessageBox(TranslateText("Ο δρόμος δεν έχει υπολογισμένες διατομές. Το διάγραμμα Bruckner δεν μπορεί "
                                 "να δημιουργηθεί από διατομές."),
                   TMsgKind::Error);
}

}  // namespace

// False comes only for a profile with neither curve nor sections, and the message has then been
// shown. Without a profile the answer is true, and no message appears.
bool TLseForm::MassHaulSourceOrCurve()
{
    if (!Lse || Lse->BrucknerLine || SectionsOf(*Lse))
        return true;
    NoSectionData();
    return false;
}

bool TLseForm::MassHaulUpToDate()
{
    if (!Lse)
        return false;
    // Kept only to be compared: a rebuild may destroy the curve, so this pointer must not be
    // dereferenced after the offer. A different address afterwards means that items, drawing and
    // controls need renewing.
    const TBrucknerLine* before = Lse->BrucknerLine.get();
    const bool kept = Lse->OfferMassHaulRebuild();
    if (Lse->BrucknerLine.get() != before) {
        if (TMassHaulItems* items = Lse->SyncMassHaulItems())
            items->Curve->SetLimitsInvalidated(true);
        if (FGrx)
            FGrx->ChangeWorld();
        UpdateControls();
    }
    // Acceptance alone is not enough, since callers go on to use the curve.
    return kept && Lse->BrucknerLine;
}

void TLseForm::RefreshBrucknerClick()
{
    if (!Lse || !FGrx)
        return;
    EndRunningCommand();
    const IMassHaulSections* sections = SectionsOf(*Lse);
    if (!sections) {
        // Nothing is rebuilt: the curve there is stays.
        NoSectionData();
        return;
    }
    if (!Lse->MassHaulSectionsReady(sections))
        return;
    bool built = false;
    try {
        // An exception leaves built false, so its own text is followed by the general message and
        // the fallback below.
        built = Lse->GenerateBrucknerFromSections(sections);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    if (!built) {
        ShowMessageBox(TranslateText("Δεν είναι δυνατή η δημιουργία διαγράμματος Bruckner"), TMsgKind::Error);
        // Modes 2 and 3 are left for mode 0 when no curve could be built; the button is checked
        // first so that it agrees with the mode.
        if (Lse->LseMode == 2 || Lse->LseMode == 3) {
            bt_MhkoState->setChecked(true);
            ModeButtonClick(0);
        }
        return;
    }
    FGrx->ZoomExtents();
    FGrx->ChangeWorld();
    UpdateControls();
}

void TLseForm::NewDistrLineClick()
{
    if (!Lse || !FGrx || !Lse->SyncMassHaulItems())
        return;
    EndRunningCommand();
    TMassHaulItems& items = *Lse->MassHaulItems;
    // The items keep the tool alive, as StartInsertion gets only a reference. Assigning here drops
    // the previous tool, which is why the running command was ended first.
    items.Tool = std::make_unique<TDistributionLineGrx>(*Lse, nullptr);
    StartInsertion(*items.Tool, 1, "Νέα γραμμή διανομής");
}

void TLseForm::BrucknerVertTranspClick()
{
    if (!Lse || !FGrx || !Lse->SyncMassHaulItems())
        return;
    EndRunningCommand();
    TMassHaulItems& items = *Lse->MassHaulItems;
    items.Tool = std::make_unique<TBrucknerSplitter>(*Lse);
    StartInsertion(*items.Tool, 1, "Νέα ασυνέχεια στο διάγραμμα Bruckner");
}

// StartEdit asks this first; false lets it try its other item types. The item itself serves as the
// tool, with kind 3 when Shift is held and 2 otherwise.
bool TLseForm::StartDistrLineEdit(TGrxItem& Item, bool Shift)
{
    auto* line = dynamic_cast<TDistributionLineGrx*>(&Item);
    if (!line || !Lse || Lse->LseMode == 1)
        return false;
    StartInsertion(*line, Shift ? 3 : 2,
                   Shift ? "Αλλαγή των τομών της γραμμής διανομής" : "Μετακίνηση γραμμής διανομής");
    return true;
}

void TLseForm::OptimizeDistrLineClick()
{
    if (!Lse || !FGrx || !Lse->BrucknerLine)
        return;
    TDistributionLineGrx* selected = nullptr;
    int count = 0;
    for (int i = 0; i < FGrx->SelectedCount(); ++i)
        if (auto* l = dynamic_cast<TDistributionLineGrx*>(FGrx->SelectedAt(i))) {
            selected = l;
            ++count;
        }
    TBrucknerLine& c = *Lse->BrucknerLine;
    // The count is tested first, so selected is not null when its Line is read. IndexOf refuses a
    // line that does not belong to the present curve.
    if (count != 1 || !selected->Line || c.DistrLines.IndexOf(selected->Line) < 0) {
        ShowMessageBox(TranslateText("Πρέπει να επιλέξετε μια γραμμή διανομής"), TMsgKind::Error);
        return;
    }
    // Taken before Optimize, which changes the line in place; afterwards the earlier state could
    // not be recorded.
    std::unique_ptr<TCloneable> before = Lse->MassHaulBefore();
    const double level = selected->Line->Level();
    const int32_t left = selected->Line->Left, right = selected->Line->Right;
    selected->Line->Optimize();
    // A line moved to its optimum is one step of the history; a refusal
    // left it where it was and records nothing.
    if (selected->Line->Level() != level || selected->Line->Left != left || selected->Line->Right != right)
        Lse->RecordMassHaulEdit(TranslateText("Βελτιστοποίηση γραμμής διανομής"), std::move(before));
    Lse->SyncMassHaulItems();
    Lse->Change();
    FGrx->ChangeWorld();
}

void TLseForm::LoadBrucknerClick()
{
    if (!Lse || !FGrx)
        return;
    EndRunningCommand();
    const std::string file = ChooseCommandFile(false, FilterTextCsvAll, "txt");
    if (file.empty())
        return;
    // The file is read into a separate curve, so a failed read leaves the profile untouched. The
    // start kilometer is set before reading.
    auto curve = std::make_unique<TBrucknerLine>();
    curve->StartKilometer = Lse->StartKilometer();
    bool read = false;
    try {
        read = curve->LoadFromAscii(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    if (!read)
        return;  // the message named the file and line; the old curve stays
    // The previous curve is destroyed here, so the print and the items are renewed at once, before
    // anything draws.
    Lse->BrucknerLine = std::move(curve);
    Lse->RenewBrucknerPrint();
    Lse->SyncMassHaulItems();
    Lse->Change();
    bt_Bruckner->setChecked(true);
    ModeButtonClick(3);
    // The mode change may not have taken effect, so the zoom and the success message depend on the
    // mode actually reached.
    if (Lse->LseMode == 3) {
        FGrx->ZoomExtents();
        ShowMessageBox(TranslateText("Η εισαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information);
    }
}

void TLseForm::SaveBrucknerClick()
{
    if (!Lse)
        return;
    if (!Lse->BrucknerLine) {
        ShowMessageBox(TranslateText("Το διάγραμμα Bruckner δεν είναι υπολογισμένο"), TMsgKind::Error);
        return;
    }
    // Comes after the test for a missing curve, which has its own message, and before the file is
    // chosen, so a refusal writes nothing.
    if (!MassHaulUpToDate())
        return;
    const std::string file = ChooseCommandFile(true, FilterTextCsvAll, "txt");
    if (file.empty())
        return;
    try {
        Lse->BrucknerLine->SaveToAscii(file);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TLseForm::BrucknerToPolyClick()
{
    if (!Lse)
        return;
    if (!Lse->BrucknerLine) {
        ShowMessageBox(TranslateText("Το διάγραμμα Bruckner δεν είναι υπολογισμένο"), TMsgKind::Error);
        return;
    }
    // False means no grade line to announce, so neither the change nor the redraw is made.
    if (Lse->BrucknerToPoly()) {
        Lse->Change();
        if (FGrx)
            FGrx->ChangeWorld();
    }
}

}  // namespace vialtro

/*
 * Fills the two trees of the panel and ties their checks to the settings they show. The node id is
 * the link: DoRegenerateRightSide gives a check its id, and DataToState and StateToData turn that
 * id back into a bool, through Switch for the view's settings or through the works catalogue for
 * WorkNode. No copy is kept, so a change lands at once in the bound view or in the catalogue. The
 * ids in the right tree and in Switch have to stay in step.
 */
#include "sections/ui/sec_quick_settings_form.h"

#include "core/error.h"
#include "core/translate.h"
#include "sections/project/sec_project_model.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"

namespace vialtro {

namespace {
std::string Tr(const char* Text) { return TranslateText(Text); }
// The work nodes.
constexpr int32_t WorkNode = 19;
}  // namespace

TSecQuickSettingsForm::TSecQuickSettingsForm(QWidget* Parent) : TQuickSettingsForm(Parent)
{
    setObjectName("SecQuickSettingsForm");
    setWindowTitle(QString::fromStdString(Tr("Επιλογές Διατομών")));
}

TErgasies* TSecQuickSettingsForm::Works() const
{
    // Without a bound view or a current set there is no catalogue, and the callers take null as
    // having no works.
    TSecProjectModel* set = GrxDia ? GrxDia->CurSec() : nullptr;
    return set ? set->Ergasies.get() : nullptr;
}

bool* TSecQuickSettingsForm::Switch(int32_t Id) const
{
    if (!GrxDia)
        return nullptr;
    // The result points into ViewVars, so one table serves both reading and writing. Ids of
    // headings, such as 8 and 14, have no entry and give nullptr.
    TGrxSecViewSettings& v = GrxDia->ViewVars;
    switch (Id) {
    case 2: return &v.AxisVisible;
    case 3: return &v.HErythras;
    case 4: return &v.GridVisible;
    case 5: return &v.DotsInCurves;
    case 6: return &v.Splitters;
    case 7: return &v.LockedScale;
    case 9: return &v.DXVisible;
    case 10: return &v.DYVisible;
    case 11: return &v.KLVisible;
    case 12: return &v.XYVisible;
    case 13: return &v.InfoVisible;
    case 15: return &v.SnapLine;
    case 16: return &v.SnapPoint;
    case 17: return &v.SnapTomh;
    default: return nullptr;
    }
}

int32_t TSecQuickSettingsForm::DataToState(int32_t Id, int32_t Index, int32_t, int32_t)
{
    if (Id == WorkNode) {
        // Index is the position in the catalogue that the check was given when the right tree was
        // filled.
        TErgasies* works = Works();
        TErgasiaItem* work = works ? works->Ergasies.Item(Index) : nullptr;
        if (!work)
            throw EVialtroError("Unknown node id: " + std::to_string(Id));
        return CheckStateImage(work->Visible);
    }
    bool* value = Switch(Id);
    if (!value)
        throw EVialtroError("Unknown node id: " + std::to_string(Id));
    return CheckStateImage(*value);
}

void TSecQuickSettingsForm::StateToData(int32_t Id, int32_t StateIndex, int32_t Index, int32_t, int32_t)
{
    if (Id == WorkNode) {
        TErgasies* works = Works();
        TErgasiaItem* work = works ? works->Ergasies.Item(Index) : nullptr;
        if (!work)
            throw EVialtroError("Unknown node id");
        work->Visible = IsCheckedImage(StateIndex);
        return;
    }
    bool* value = Switch(Id);
    if (!value)
        throw EVialtroError("Unknown node id");
    *value = IsCheckedImage(StateIndex);
}

// The trees are built from headings and checks only, so there is no text to store.
void TSecQuickSettingsForm::TextToData(int32_t, int32_t, int32_t, int32_t, const std::string&) {}

void TSecQuickSettingsForm::DoRegenerateLeftSide()
{
    // Sorted before the right tree is filled, because the work checks keep catalogue positions; a
    // sort afterwards would leave them pointing at other works.
    if (TErgasies* works = Works())
        works->SortForScreen();
    NewRootHeading(Tr("Γενικά"), 0);
    NewRootHeading(Tr("Εργασίες"), 18);
    NewRootHeading(Tr("Προσέγγιση"), 14);
}

void TSecQuickSettingsForm::DoRegenerateRightSide(int32_t Id, int32_t)
{
    switch (Id) {
    case 0: {
        TQuickSettingsObject& general = NewRootHeading(Tr("Γενικά"), 1);
        general.NewCheck(Tr("Άξονας"), 2);
        general.NewCheck(Tr("Η ερυθράς"), 3);
        general.NewCheck(Tr("Κάνναβος"), 4);
        general.NewCheck(Tr("Σημεία γραμμών"), 5);
        general.NewCheck(Tr("Κλείδωμα κλίμακας"), 7);
        general.NewCheck(Tr("Διαχωριστές σύνθετων"), 6);
        general.NewCheck(Tr("Πληροφορίες διατομής"), 13);
        TQuickSettingsObject& line = NewRootHeading(Tr("Στοιχεία γραμμής"), 8);
        line.NewCheck(Tr("Δx"), 9);
        line.NewCheck(Tr("Δh"), 10);
        line.NewCheck(Tr("Κλίσεις"), 11);
        line.NewCheck(Tr("Χ,Η"), 12);
        break;
    }
    case 14:
        NewRootCheck(Tr("Σε σημείο"), 16);
        NewRootCheck(Tr("Σε γραμμή"), 15);
        NewRootCheck(Tr("Σε τομή"), 17);
        break;
    case 18:
        // The position counts the skipped works too (null, or an eCode of 0 or less). If the first
        // work is skipped, the next check still carries 1, which is what Item needs to find it
        // again.
        if (TErgasies* works = Works())
            for (int32_t i = 0; i < works->Ergasies.Count(); ++i)
                if (const TErgasiaItem* work = works->Ergasies.Item(i); work && work->eCode() > 0)
                    NewRootCheck(work->Name, WorkNode, i);
        break;
    default: break;
    }
}

}  // namespace vialtro

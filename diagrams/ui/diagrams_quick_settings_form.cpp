// The diagrams window's quick settings: the pages of its trees and the
// setting behind every check box.
#include "diagrams/ui/diagrams_quick_settings_form.h"

#include "core/error.h"
#include "core/translate.h"
#include "diagrams/ui/diagrams_settings.h"

namespace vialtro {

namespace {

// Builds the panel's two trees and ties each check's node id to one Boolean of the bound settings.
// The left side offers the ids 0, 8 and 14, and the right side is built for whichever of them it
// is asked for. DataToState reads a check and StateToData writes it, both through Setting, so the
// two directions reach the same field. An id given to a check in the tree builders therefore has
// to have its case in Setting.
std::string Tr(const char* s) { return TranslateText(s); }

}  // namespace

TDiagramsQuickSettingsForm::TDiagramsQuickSettingsForm(QWidget* Parent) : TQuickSettingsForm(Parent)
{
    setObjectName("DiagramsQuickSettingsForm");
    setWindowTitle(QString::fromStdString(Tr("Επιλογές Διαγράμματος Επικλίσεων")));
}

// The cast is unchecked, so the base's Settings must hold either null or a TDiagramsSettings.
TDiagramsSettings* TDiagramsQuickSettingsForm::Bound() const { return static_cast<TDiagramsSettings*>(Settings); }

// The pointer leads into the bound settings object itself, so writing through it changes the
// window's settings at once. The headings 0 and 8 have no case and give null, as does every id
// while nothing is bound.
bool* TDiagramsQuickSettingsForm::Setting(int32_t Id) const
{
    TDiagramsSettings* s = Bound();
    if (!s)
        return nullptr;
    switch (Id) {
    case 1: return &s->Grid;
    case 2: return &s->Rulers.Visible;
    case 3: return &s->Rulers.Chainage;
    case 4: return &s->Rulers.Slope;
    case 5: return &s->ScrollBars;
    case 6: return &s->RoadAxis;
    case 7: return &s->RoadAxisLines;
    case 9: return &s->Curves.SuperelevationL;
    case 10: return &s->Curves.SuperelevationR;
    case 11: return &s->Curves.SuperelevationText;
    case 12: return &s->Curves.SuperelevationSlopes;
    case 13: return &s->Curves.Radius;
    case 14: return &s->Table.Visible;
    case 15: return &s->Table.Lines;
    case 17: return &s->Table.Rows.Chainage;
    case 18: return &s->Table.Rows.SuperelevationL;
    case 19: return &s->Table.Rows.SuperelevationR;
    case 20: return &s->Table.Rows.Radius;
    default: return nullptr;
    }
}

int32_t TDiagramsQuickSettingsForm::DataToState(int32_t Id, int32_t, int32_t, int32_t)
{
    bool* value = Setting(Id);
    // Also reached for a known id when no settings are bound, since Setting gives null for that
    // too.
    if (!value)
        throw EVialtroError("Unknown node id: " + std::to_string(Id));
    return CheckStateImage(*value);
}

void TDiagramsQuickSettingsForm::StateToData(int32_t Id, int32_t StateIndex, int32_t, int32_t, int32_t)
{
    if (bool* value = Setting(Id))
        *value = IsCheckedImage(StateIndex);
}

void TDiagramsQuickSettingsForm::DoRegenerateLeftSide()
{
    NewRootHeading(Tr("Γενικά"), 0);
    NewRootHeading(Tr("Στοιχεία"), 8);
    // Id 14 plays two parts: it is a check with its own setting, Table.Visible, and it selects the
    // page built under case 14 on the right side.
    NewRootCheck(Tr("Πίνακας"), 14);
}

void TDiagramsQuickSettingsForm::DoRegenerateRightSide(int32_t Id, int32_t)
{
    switch (Id) {
    case 0: {
        NewRootCheck(Tr("Κάνναβος"), 1);
        TQuickSettingsObject& rulers = NewRootCheck(Tr("Χάρακες"), 2);
        rulers.NewCheck(Tr("Χ.Θ."), 3);
        rulers.NewCheck(Tr("Επίκλιση"), 4);
        NewRootCheck(Tr("Μπάρες κύλισης"), 5);
        NewRootCheck(Tr("Άξονας δρόμου"), 6).NewCheck(Tr("Γραμμές"), 7);
        break;
    }
    case 8:
        NewRootCheck(Tr("Επικλίση αριστερά"), 9);
        NewRootCheck(Tr("Επικλίση δεξιά"), 10);
        NewRootCheck(Tr("Δs"), 11);
        NewRootCheck(Tr("Τιμές"), 12);
        NewRootCheck(Tr("Ευθυγραμμίες Καμπύλες"), 13);
        break;
    case 14: {
        NewRootCheck(Tr("Κάθετες"), 15);
        // The heading shares the id of the check above; it carries no
        // setting of its own.
        TQuickSettingsObject& rows = NewRootHeading(Tr("Γραμμές"), 15);
        rows.NewCheck(Tr("Χ.Θ."), 17);
        rows.NewCheck(Tr("Επίκλιση αριστερά"), 18);
        rows.NewCheck(Tr("Επίκλιση δεξιά"), 19);
        rows.NewCheck(Tr("Ακτίνα"), 20);
        break;
    }
    default: break;
    }
}

}  // namespace vialtro

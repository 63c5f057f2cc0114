#pragma once
// The dialogs that the typical-section panel opens for one side of the
// typical section: the slope lining of a carriageway, the barrier with the
// widening it causes, the Z.A.K. strip, and the slope table of a slope set.
// The barrier and Z.A.K. dialogs are one each in the program: opening
// another closes the one still open. They live until closed and free
// themselves; the section window closes them when it hides.
#include "sections/ui/typical_panel_link.h"

#include <cstdint>
#include <functional>

class QDialog;

namespace vialtro {

class TD_OdosEpendForm;
class TD_SththaioForm;
class TD_ZakPropsForm;
class TTypOdostrosia;
class TTypPranes;
class TTypicalControlForm;

// The panel's undo bracket and recomputation as the dialogs ask for them.
class TTypicalPanelLink : public ITypicalPanelLink {
public:
    explicit TTypicalPanelLink(TTypicalControlForm& Form) : F(Form) {}
    void StartTypUndo(const std::string& Caption) override;
    void StopUndo() override;
    void UpdateTypikh(int32_t Mode) override;

private:
    TTypicalControlForm& F;
};

// Side 1 left, 2 right: the carriageway of that side of the typical's
// section (its OdoLid or OdoRid); nullptr when there is none.
TTypOdostrosia* PanelSideCarriageway(const TTypicalControlForm& Panel, int32_t Side);

// The lining dialog of the side's carriageway, shown modeless; nullptr when
// the side has no carriageway. The left side also marks the project changed.
TD_OdosEpendForm* OpenPanelLining(TTypicalControlForm& Panel, int32_t Side);
// The program's barrier dialog for the side's carriageway and the set's
// barrier definition of that side, at (20, Top), shown modeless.
TD_SththaioForm* OpenPanelBarrier(TTypicalControlForm& Panel, int32_t Side, int Top);
// The program's Z.A.K. dialog for the side's carriageway, shown modeless.
TD_ZakPropsForm* OpenPanelZak(TTypicalControlForm& Panel, int32_t Side);
// The slope table of the set, modal (through Exec when given); on OK with a
// change written in one undo block and computed again. True when written.
bool EditPanelSlopeSet(TTypicalControlForm& Panel, TTypPranes& Set,
                       const std::function<int(QDialog&)>& Exec = {});

// The program's barrier and Z.A.K. dialogs while open (else nullptr).
TD_SththaioForm* PanelBarrierDialog();
TD_ZakPropsForm* PanelZakDialog();
// Both closed when open (as a cancel: nothing written).
void ClosePanelDialogs();

}  // namespace vialtro

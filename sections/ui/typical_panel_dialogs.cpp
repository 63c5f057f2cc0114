/*
 * Opens the lining, barrier and Z.A.K. windows for the left or right carriageway of the panel's
 * typical, and passes the slope table on to its editor. The three openers first turn the side into
 * a carriageway and return nullptr, with nothing closed or created, when that or the section is
 * lacking. The barrier and Z.A.K. windows sit in two weak pointers shared by every panel, and
 * opening either one closes both first. Lining windows are not tracked, so ClosePanelDialogs
 * leaves them open.
 */
#include "sections/ui/typical_panel_dialogs.h"

#include "core/translate.h"
#include "document/project.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_pran_form.h"
#include "sections/ui/odos_epend_form.h"
#include "sections/ui/sththaio_form.h"
#include "sections/ui/typical_control_form.h"
#include "sections/ui/zak_props_form.h"

#include <QPointer>

namespace vialtro {

namespace {

// A QPointer turns null by itself when its dialog is deleted, so the slot cannot dangle after a
// WA_DeleteOnClose close.
QPointer<TD_SththaioForm>& BarrierDialog()
{
    static QPointer<TD_SththaioForm> d;
    return d;
}

QPointer<TD_ZakPropsForm>& ZakDialog()
{
    static QPointer<TD_ZakPropsForm> d;
    return d;
}

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// A dialog of the panel that frees itself when it closes.
template <class D> D* NewPanelDialog(TTypicalControlForm& Panel)
{
    auto* d = new D(&Panel);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Owned by the panel but a window of its own, closed with the section
    // window.
    d->setWindowFlag(Qt::Dialog);
    if (Panel.DForm)
        Panel.DForm->KeepFloatingWindow(*d);
    return d;
}

}  // namespace

void TTypicalPanelLink::StartTypUndo(const std::string& Caption) { F.StartTypUndo(Caption); }
void TTypicalPanelLink::StopUndo() { F.StopUndo(); }
void TTypicalPanelLink::UpdateTypikh(int32_t Mode) { F.UpdateTypikh(Mode != 0); }

TTypOdostrosia* PanelSideCarriageway(const TTypicalControlForm& Panel, int32_t Side)
{
    // The panel's own tDia wins over the section's TypDiatomh; either may be null.
    const TDiatomh* d = Panel.tDia ? Panel.tDia : (Panel.Sec ? Panel.Sec->TypDiatomh.get() : nullptr);
    TTypikh* typ = Panel.Typikh();
    if (!d || !typ)
        return nullptr;
    // Any Side other than 1 reads as the right one.
    return typ->OdostrosiaById(Side == 1 ? d->OdoLid : d->OdoRid);
}

TD_OdosEpendForm* OpenPanelLining(TTypicalControlForm& Panel, int32_t Side)
{
    TTypOdostrosia* odo = PanelSideCarriageway(Panel, Side);
    if (!odo || !Panel.Sec)
        return nullptr;
    auto* d = NewPanelDialog<TD_OdosEpendForm>(Panel);
    d->EpendyshToForm(Panel.Sec, Panel.Grx, Panel.DForm, &Panel.Link(), *odo);
    if (Side == 1 && Panel.DForm && Panel.DForm->Project)
        Panel.DForm->Project->Change();
    d->show();
    return d;
}

TD_SththaioForm* OpenPanelBarrier(TTypicalControlForm& Panel, int32_t Side, int Top)
{
    TTypOdostrosia* odo = PanelSideCarriageway(Panel, Side);
    if (!odo || !Panel.Sec)
        return nullptr;
    if (Panel.DForm)
        Panel.DForm->MyClearActions();
    // Closing comes before the new dialog is stored, because ClosePanelDialogs also empties both
    // slots and would lose the new pointer.
    ClosePanelDialogs();
    auto* d = NewPanelDialog<TD_SththaioForm>(Panel);
    BarrierDialog() = d;
    d->FormInit(20, Top, Panel.Sec, Panel.Grx, Panel.DForm, &Panel.Link(), *odo, Side);
    d->setWindowTitle(Tr(Side == 1 ? "Ορισμός ΜΣΟ Αριστερά" : "Ορισμός ΜΣΟ Δεξιά"));
    d->show();
    return d;
}

TD_ZakPropsForm* OpenPanelZak(TTypicalControlForm& Panel, int32_t Side)
{
    TTypOdostrosia* odo = PanelSideCarriageway(Panel, Side);
    if (!odo || !Panel.Sec)
        return nullptr;
    if (Panel.DForm)
        Panel.DForm->MyClearActions();
    ClosePanelDialogs();
    auto* d = NewPanelDialog<TD_ZakPropsForm>(Panel);
    ZakDialog() = d;
    d->FormInit(Panel.Sec, Panel.DForm, Panel.Grx, *odo, &Panel.Link());
    d->setWindowTitle(Tr(Side == 1 ? "ΖΑΚ Αριστερά" : "ΖΑΚ Δεξιά"));
    d->show();
    return d;
}

bool EditPanelSlopeSet(TTypicalControlForm& Panel, TTypPranes& Set, const std::function<int(QDialog&)>& Exec)
{
    return EditSlopeSet(&Panel, Set, Panel.Link(), Exec);
}

TD_SththaioForm* PanelBarrierDialog() { return BarrierDialog().data(); }
TD_ZakPropsForm* PanelZakDialog() { return ZakDialog().data(); }

void ClosePanelDialogs()
{
    if (TD_SththaioForm* d = BarrierDialog().data())
        d->reject();
    if (TD_ZakPropsForm* d = ZakDialog().data())
        d->reject();
    // Deletion of a closed WA_DeleteOnClose dialog waits for the event loop, so the slots are
    // emptied by hand; otherwise PanelBarrierDialog could still hand out the dismissed dialog.
    BarrierDialog() = nullptr;
    ZakDialog() = nullptr;
}

}  // namespace vialtro

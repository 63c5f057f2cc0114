/*
 * Shows the dimension flags of one section point as check boxes and writes them back at each
 * click. PointToSetFlagsForm takes the section, view and point and fills the boxes; cbClick
 * gathers the boxes into one mask and, by the section's state, writes it to the typical item
 * behind the point or to the point itself. A computation follows and may replace points, so the
 * held pointer is looked up again before further use. RealTimeUpdate must be true for a click to
 * count. The single shared form is made on first use and freed when the application quits.
 */
#include "sections/ui/set_point_flags_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_point.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_grid.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace vialtro {

namespace {

QString Q(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

std::unique_ptr<TD_SetPointFlagsForm>& SharedForm()
{
    static std::unique_ptr<TD_SetPointFlagsForm> form;
    return form;
}

// The typical state works on the model's own typical section, every other state on the current
// cross section; either may be null, and the callers test for it.
TDiatomh* ShownSection(const TSecProjectModel* Sec)
{
    if (!Sec)
        return nullptr;
    return Sec->State() == ssTypicals ? Sec->TypDiatomh.get() : Sec->Diatomh;
}

// The typical section of the shown section, none when it has none.
TTypikh* TypicalOf(const TSecProjectModel* Sec)
{
    const TDiatomh* d = ShownSection(Sec);
    return d ? Sec->TypikhById(d->TypikhId) : nullptr;
}

}  // namespace

TD_SetPointFlagsForm::TD_SetPointFlagsForm(QWidget* Parent)
    : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("D_SetPointFlagsForm");
    setWindowTitle(Q("Ορισμός σημαιών"));
    auto* layout = new QVBoxLayout(this);
    // The place of a text is also its box's tag, its index in Boxes and the number cast to
    // TDimFlag in Mask and Show, so this order has to follow the enumeration.
    const char* texts[] = {"Απόσταση",
                           "Επίκλιση",
                           "Οδόστρωμα",
                           "Κατάστρωμα",
                           "1ο Βαθύ σημείο τάφρου",
                           "2ο Βαθύ σημείο τάφρου",
                           "Άκρο τάφρου",
                           "Αρχή πρανούς",
                           "Τέλος πρανούς",
                           "Παγγίνα"};
    for (int t = 0; t < 10; ++t) {
        if (t == 0)
            layout->addWidget(new QLabel(Q("Για διαστασιολόγηση διατομής"), this));
        if (t == 2)
            layout->addWidget(new QLabel(Q("Για ενημέρωση Οριζοντιογραφίας"), this));
        auto* box = new QCheckBox(Q(texts[t]), this);
        box->setProperty("tag", t);
        // Qt emits clicked for the user's action but not for setChecked, so filling the boxes from
        // Show or DisableAll does not write flags back.
        connect(box, &QCheckBox::clicked, this, [this] { cbClick(); });
        Boxes[static_cast<size_t>(t)] = box;
        layout->addWidget(box);
    }
    layout->addStretch(1);
    DisableAll();
}

TD_SetPointFlagsForm::~TD_SetPointFlagsForm() = default;

// The former RealTimeUpdate is put back rather than set to true, because PointToSetFlagsForm calls
// this while it holds the flag off.
void TD_SetPointFlagsForm::DisableAll()
{
    const bool old = RealTimeUpdate;
    RealTimeUpdate = false;
    for (QCheckBox* b : Boxes) {
        b->setChecked(false);
        b->setEnabled(false);
    }
    RealTimeUpdate = old;
}

TDimSet TD_SetPointFlagsForm::Mask() const
{
    TDimSet set = 0;
    for (int t = 0; t < 10; ++t)
        if (Boxes[static_cast<size_t>(t)]->isChecked())
            set |= DimFlagBit(static_cast<TDimFlag>(t));
    return set;
}

void TD_SetPointFlagsForm::Show(TDimSet Set)
{
    for (int t = 0; t < 10; ++t) {
        Boxes[static_cast<size_t>(t)]->setEnabled(true);
        Boxes[static_cast<size_t>(t)]->setChecked(DimSetHas(Set, static_cast<TDimFlag>(t)));
    }
}

// Only addresses are compared and Point itself is never read, so a pointer to a point that has
// since been destroyed can be looked up. On failure Line is null and Index is -1.
bool TD_SetPointFlagsForm::Locate(const TSecPoint* Point, TCurve*& Line, int32_t& Index) const
{
    Line = nullptr;
    Index = -1;
    const TDiatomh* d = ShownSection(aSec);
    if (!d || !Point)
        return false;
    for (int32_t c = 0; c < d->Curves.Count(); ++c) {
        TCurve* l = d->Curves[c];
        for (int32_t i = 0; i < l->Count(); ++i)
            if (&l->Point(i) == Point) {
                Line = l;
                Index = i;
                return true;
            }
    }
    return false;
}

// Also run by showEvent to read the flags afresh. In the typical state a typical point is tried
// first, then a slope step; when neither resolves, the boxes go off but aPoint is kept. A point
// missing from the shown section is dropped.
void TD_SetPointFlagsForm::PointToSetFlagsForm(TSecProjectModel* Sec, TGrxDia* Grx, TSecPoint* Point)
{
    aSec = Sec;
    aGrx = Grx;
    aPoint = Point;
    if (aSec)
        aSec->DimShow = true;
    RealTimeUpdate = false;
    TCurve* line = nullptr;
    int32_t at = -1;
    if (!aSec || !aPoint || !Locate(aPoint, line, at)) {
        aPoint = nullptr;
        DisableAll();
    } else if (aSec->State() == ssTypicals) {
        TTypikh* typ = TypicalOf(aSec);
        if (!typ)
            ShowMessageBoxEx("Error Typikh not assigned", TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        if (TTypPoint* tp = ResolveTypPointRef(aPoint->TypPointRec, typ))
            Show(tp->DimSet);
        else if (TTypKlish* tk = ResolveTypKlishRef(aPoint->TypPointRec, typ))
            Show(tk->DimSet);
        else
            DisableAll();
    } else {
        Show(aPoint->DimSet);
    }
    // Clicks count from here on, even after a failed lookup, where cbClick stops at the null
    // aPoint.
    RealTimeUpdate = true;
}

// Finds the point again after the typical section was updated. With a view, its current item and
// index decide, not the old address; without one the old address must still be in the section.
// Report adds a message when nothing is found.
void TD_SetPointFlagsForm::LookUpAgainInView(bool Report)
{
    TSecPoint* found = nullptr;
    if (aGrx) {
        // The index kept by the view may no longer fit the line: with five points left, index 5
        // finds nothing.
        if (TCurve* line = SectionLineOf(ShownSection(aSec), aGrx->CurrentItem());
            line && aGrx->CurrentData.Item >= 0 && aGrx->CurrentData.Item < line->Count())
            found = &line->Point(aGrx->CurrentData.Item);
    } else {
        TCurve* line = nullptr;
        int32_t at = -1;
        if (Locate(aPoint, line, at))
            found = aPoint;
    }
    // A point that is not in the shown section any more is never touched.
    TCurve* line = nullptr;
    int32_t at = -1;
    if (found && !Locate(found, line, at))
        found = nullptr;
    aPoint = found;
    if (!aPoint) {
        DisableAll();
        if (Report)
            ShowMessageBoxEx("ERROR\r\naPoint = nil>>>>", TMsgKind::Error, MsgButtons({TMsgButton::OK}));
    }
}

// Checks the held point, then takes one of two ways. The typical way leaves the update to TForm,
// if there is one; the cross-section way runs its own undo block and computation through CForm and
// then restores the selection.
void TD_SetPointFlagsForm::cbClick()
{
    if (!RealTimeUpdate || !aPoint)
        return;
    TCurve* line = nullptr;
    int32_t at = -1;
    // The point may have gone (undo, another section): nothing is written.
    if (!Locate(aPoint, line, at)) {
        aPoint = nullptr;
        DisableAll();
        return;
    }
    const TDimSet mask = Mask();
    if (aSec->State() == ssTypicals) {
        TTypikh* typ = TypicalOf(aSec);
        if (TTypPoint* tp = ResolveTypPointRef(aPoint->TypPointRec, typ)) {
            tp->DimSet = mask;
            // The shown point gets the mask as well, so the two agree even when no panel is linked
            // to update the section.
            aPoint->DimSet = mask;
            if (TForm)
                TForm->UpdateTypikh(1);
            LookUpAgainInView(true);
        } else if (TTypKlish* tk = ResolveTypKlishRef(aPoint->TypPointRec, typ)) {
            tk->DimSet = mask;
            if (TForm)
                TForm->UpdateTypikh(1);
            LookUpAgainInView(false);
        }
        return;
    }
    TDiatomh* d = aSec->Diatomh;
    // Set at every edit, since LetGo clears both and the form may meanwhile serve another section
    // or window.
    CForm.Sec = aSec;
    CForm.DForm = DForm;
    // The block is opened and the section recorded before anything changes.
    CForm.StartDiaUndo(TranslateTextFmt("Υπολογισμός %s", {std::string()}));
    d->MeTypikh = 0;
    aPoint->DimSet = mask;
    CForm.RefreshPanel();
    // DimShow is off just for the computation. Nothing may return between here and the line that
    // turns it on again.
    aSec->DimShow = false;
    CForm.ComputeSection(*d);
    CForm.StopUndo();
    aSec->DimShow = true;
    // The computation may have made the line's points anew.
    if (d->Curves.IndexOf(line) < 0 || at >= line->Count()) {
        // The line is sought by address before its count is read, so a line that was removed is
        // not touched. An index of 4 in a line that now has four points also ends here.
        aPoint = nullptr;
        DisableAll();
        return;
    }
    // The index is what survives the computation: the point is fetched from the line anew instead
    // of reusing the address from before.
    aPoint = &line->Point(at);
    if (aGrx) {
        // The view's selection is rebuilt in full, with the line's present count, before
        // ChangeWorld is called.
        aGrx->ClearSelected();
        line->SelectItem();
        aGrx->SetCurrentItem(line);
        aGrx->CurrentData.Item = at;
        aGrx->CurrentData.Count = line->Count();
        aGrx->ChangeWorld();
    }
    if (DForm)
        DForm->SelectionChanged();
}

// DimShow is turned off while the section is still known. Hiding comes last, so that hideEvent
// finds no section or view and leaves both alone.
void TD_SetPointFlagsForm::LetGo()
{
    if (aSec)
        aSec->DimShow = false;
    aSec = nullptr;
    aGrx = nullptr;
    aPoint = nullptr;
    DForm = nullptr;
    TForm = nullptr;
    CForm.Sec = nullptr;
    CForm.DForm = nullptr;
    DisableAll();
    hide();
}

// The flags may have changed while the form was hidden, so they are read again; this also turns
// DimShow back on after hideEvent cleared it.
void TD_SetPointFlagsForm::showEvent(QShowEvent* E)
{
    QWidget::showEvent(E);
    if (aSec && aPoint)
        PointToSetFlagsForm(aSec, aGrx, aPoint);
    else
        DisableAll();
}

void TD_SetPointFlagsForm::hideEvent(QHideEvent* E)
{
    QWidget::hideEvent(E);
    if (aSec)
        aSec->DimShow = false;
    if (aGrx)
        aGrx->ChangeWorld();
}

// Freed at aboutToQuit, because a widget left to static destruction would outlive the application
// object. The reference is valid until FreeSetPointFlagsForm runs; a later call makes a new form.
TD_SetPointFlagsForm& SetPointFlagsForm()
{
    auto& form = SharedForm();
    if (!form) {
        form = std::make_unique<TD_SetPointFlagsForm>();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { FreeSetPointFlagsForm(); });
    }
    return *form;
}

void FreeSetPointFlagsForm() { SharedForm().reset(); }

// Asks the holder directly, since SetPointFlagsForm would create the form just to answer.
bool SharedFlagsFormVisible() { return SharedForm() && SharedForm()->isVisible(); }

}  // namespace vialtro

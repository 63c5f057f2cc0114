/*
 * Edits the slope lining of one carriageway: its work, its thickness or its slope steps, and the
 * reference point it starts from. EpendyshToForm loads a copy into tEpend and the controls, and
 * BtnOKClick writes the result into the model through FormToEpendysh within one undo step. In
 * between, RefLblClick lets the user pick the reference point in the drawing, and CancelPick ends
 * that pick and restores the earlier selection. The carriageway is remembered by id and looked up
 * again on OK, since it may disappear while the dialog is open.
 */
#include "sections/ui/odos_epend_form.h"

#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_point.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/dia_grid.h"
#include "sections/ui/step_grid.h"
#include "sections/ui/typical_panel_link.h"
#include "sections/view/grx_dia.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Q(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Goes from the typical-editing section to its typical section by id. It is called afresh at each
// use, so no pointer is kept across changes of the model; null when a link is absent.
TTypikh* EditedTypikh(const TSecProjectModel* Sec)
{
    const TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    return d ? Sec->TypikhById(d->TypikhId) : nullptr;
}

}  // namespace

// Stays on top because the reference point is picked in the drawing while this dialog remains
// open.
TD_OdosEpendForm::TD_OdosEpendForm(QWidget* Parent) : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint)
{
    setObjectName("D_OdosEpendForm");
    setWindowTitle(Q("Επένδυση Πρανών"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QHBoxLayout;
    title->addWidget(new QLabel(Q("Οδοστρωσία :"), this));
    LblTitle = new QLabel(this);
    title->addWidget(LblTitle, 1);
    layout->addLayout(title);
    EpendAuto = new QCheckBox(Q("Αυτόματη επένδυση πρανών"), this);
    layout->addWidget(EpendAuto);
    auto* ref = new QGroupBox(this);
    auto* rg = new QGridLayout(ref);
    RefTitleLbl = new QLabel(Q("Αρχή από:"), ref);
    RefLbl = new QLabel(Q("Μη ορισμένο"), ref);
    RefLbl->installEventFilter(this);
    rg->addWidget(RefTitleLbl, 0, 0);
    rg->addWidget(RefLbl, 0, 1);
    rg->addWidget(new QLabel(Q("Εργασία"), ref), 1, 0);
    CurveCombo = new QComboBox(ref);
    rg->addWidget(CurveCombo, 1, 1);
    layout->addWidget(ref);
    TypePar = new QRadioButton(Q("Παράλληλη πρανών"), this);
    TypeSlope = new QRadioButton(Q("Με κλίσεις"), this);
    auto* types = new QHBoxLayout;
    types->addWidget(TypePar);
    types->addWidget(TypeSlope);
    layout->addLayout(types);
    auto* par = new QGroupBox(this);
    auto* pg = new QGridLayout(par);
    PaxosLbl = new QLabel(Q("Πάχος :"), par);
    EdtPaxos = new QLineEdit("0", par);
    EdtPaxos->setAlignment(Qt::AlignRight);
    UseOdoPranh = new QCheckBox(Q("Χρήση πρανών οδοστρωσίας"), par);
    lbEpikl = new QLabel(Q("Επίκλιση στέψης"), par);
    rbEpiklOdo = new QRadioButton(Q("ίδια με τμήμα αρχής"), par);
    rbEpiklNum = new QRadioButton(Q("σταθερή"), par);
    rbEpiklOdo->setChecked(true);
    edEpiklNum = new QLineEdit(par);
    edEpiklNum->setAlignment(Qt::AlignRight);
    pg->addWidget(PaxosLbl, 0, 0);
    pg->addWidget(EdtPaxos, 0, 1);
    pg->addWidget(UseOdoPranh, 1, 0, 1, 3);
    pg->addWidget(lbEpikl, 2, 0);
    pg->addWidget(rbEpiklOdo, 2, 1, 1, 2);
    pg->addWidget(rbEpiklNum, 3, 1);
    pg->addWidget(edEpiklNum, 3, 2);
    pg->addWidget(new QLabel("%", par), 3, 3);
    layout->addWidget(par);
    tGrid = new TStepGrid(this);
    tGrid->SetColCount(4);
    tGrid->SetRowCount(2);
    // One more than the step limit, because row 0 holds the titles.
    tGrid->MaxRows = TypKliseisMax + 1;
    tGrid->EqualSize = false;
    tGrid->ColKind = {geCellKind::geInteger, geCellKind::geString, geCellKind::geReal, geCellKind::geReal};
    // The number and the ratio are read-only: the ratio follows from the slope in column 2.
    tGrid->ColRW = {false, false, true, true};
    tGrid->verticalHeader()->setFixedWidth(25);
    tGrid->setColumnWidth(0, 50);
    tGrid->setColumnWidth(1, 60);
    tGrid->setColumnWidth(2, 60);
    tGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Works the ratio out again from the slope when a row's data is updated; the title row is left
    // alone.
    tGrid->OnUpdateData = [this](int32_t Row) {
        if (Row >= 1 && Row < tGrid->RowCount())
            tGrid->SetCell(1, Row, SlopeRatioText(tGrid->GetCellR(2, Row)));
    };
    layout->addWidget(tGrid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = new QPushButton(Q("Εντάξει"), this);
    BtnCancel = new QPushButton(Q("Άκυρο"), this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(EpendAuto, &QCheckBox::clicked, this, [this] { EpendAutoClick(); });
    connect(TypePar, &QRadioButton::clicked, this, [this] { TypeClick(); });
    connect(TypeSlope, &QRadioButton::clicked, this, [this] { TypeClick(); });
    connect(rbEpiklOdo, &QRadioButton::clicked, this, [this] { rbEpiklClick(); });
    connect(rbEpiklNum, &QRadioButton::clicked, this, [this] { rbEpiklClick(); });
    // Typed values go into the copy, not the model, so Cancel loses them without a trace. tEpend
    // is null until EpendyshToForm has run.
    connect(EdtPaxos, &QLineEdit::textEdited, this, [this] {
        if (tEpend)
            EditGetFloat(EdtPaxos, tEpend->Paxos, false);
    });
    connect(edEpiklNum, &QLineEdit::textEdited, this, [this] {
        if (tEpend)
            EditGetFloat(edEpiklNum, tEpend->Epikl, true);
    });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(320, 560);
}

// A dialog destroyed during a pick still has to take the drawing out of pending mode, so DForm and
// Grx have to be alive at this point if a pick is running.
TD_OdosEpendForm::~TD_OdosEpendForm() { CancelPick(); }

TTypOdostrosia* TD_OdosEpendForm::Odo() const
{
    TTypikh* typ = EditedTypikh(Sec);
    return typ && OdoId >= 0 ? typ->OdostrosiaById(OdoId) : nullptr;
}

bool TD_OdosEpendForm::eventFilter(QObject* Object, QEvent* E)
{
    if (Object == RefLbl) {
        // The label acts as a link: a release on it runs the next step of the pick and goes no
        // further, while entering and leaving only change its look.
        if (E->type() == QEvent::MouseButtonRelease && RefLbl->isEnabled()) {
            RefLblClick();
            return true;
        }
        if (E->type() == QEvent::Enter || E->type() == QEvent::Leave) {
            QFont f = RefLbl->font();
            f.setUnderline(E->type() == QEvent::Enter);
            RefLbl->setFont(f);
            RefLbl->setCursor(E->type() == QEvent::Enter ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    return QDialog::eventFilter(Object, E);
}

std::string TD_OdosEpendForm::RefPointText() const
{
    TTypPoint* p = ResolveTypPointRef(Pnt, EditedTypikh(Sec));
    if (!p)
        return TranslateText("Μη ορισμένο");
    if (TTypModule* m = p->Module()) {
        // The index counts from 0 and the text from 1, so the module's first point reads "Σημείο
        // 1".
        const int32_t at = m->Points.IndexOf(p);
        const std::string work = Sec && Sec->Ergasies ? Sec->Ergasies->Ergasia(m->eCode).Name : std::string();
        return TranslateTextFmt("Σημείο %s", {std::to_string(at + 1)}) + " \r" + "(" + work + ")";
    }
    // A point outside any module is named by its owner: the axis of a level when a level owns it,
    // otherwise the axis of the typical section.
    if (dynamic_cast<const TTypLevel*>(p->Owner))
        return TranslateText("Άξονα επιπέδου#CSEC#");
    return TranslateText("Άξονα τυπικής");
}

void TD_OdosEpendForm::FillSlopeGrid()
{
    tGrid->SetCells(1, 0, TranslateText("Δh:Δx"));
    tGrid->SetCells(2, 0, TranslateText("Κλίση %"));
    tGrid->SetCells(3, 0, TranslateText("Δx"));
    // Keeps the loop below within the first TypKliseisMax steps, whatever count was stored.
    const int32_t count = std::clamp(tEpend->Count, 0, TypKliseisMax);
    tGrid->SetRowCount(count + 1);
    if (count == 0)
        for (int32_t c = 1; c < 4; ++c)
            tGrid->EmptyCell(c, 1);
    for (int32_t r = 1; r <= count; ++r) {
        TTypKlish& k = tEpend->KliseisDx[r - 1];
        tGrid->SetCell(0, r, r);
        // The row points into tEpend, which therefore has to live as long as the filled rows.
        // FormToEpendysh uses the pointer to take over the whole step before it applies the two
        // edited cells.
        tGrid->SetRowObject(r, &k);
        tGrid->SetCell(1, r, SlopeRatioText(k.Klish));
        tGrid->SetCell(2, r, k.Klish);
        tGrid->SetCell(3, r, k.D);
        for (int32_t c = 1; c < 4; ++c)
            tGrid->SetCellColor(c, r, 0);
    }
}

void TD_OdosEpendForm::EpendyshToForm(TSecProjectModel* ASec, TGrxDia* AGrx, TDiaForm* ADForm,
                                      ITypicalPanelLink* Panel, const TTypOdostrosia& AOdo)
{
    // A carriageway without a lining loads nothing and leaves the dialog as it was.
    if (!ASec || !AOdo.Ependysh)
        return;
    Sec = ASec;
    Grx = AGrx;
    DForm = ADForm;
    TForm = Panel;
    OdoId = AOdo.id;
    // A copy of its own, so the edits reach the carriageway only on OK.
    tEpend = std::make_unique<TTypEpendysh>();
    AOdo.Ependysh->CopyTo(*tEpend);
    LblTitle->setText(QString::fromStdString(AOdo.Name));
    EpendAuto->setChecked(tEpend->Valid);
    TypePar->setChecked(tEpend->Kind == 2);
    // Only 2 loads as the parallel kind; any other value loads as slopes and is written back as 3.
    TypeSlope->setChecked(tEpend->Kind != 2);
    EditSetFloat(edEpiklNum, tEpend->Epikl);
    EditSetFloat(EdtPaxos, tEpend->Paxos);
    rbEpiklOdo->setChecked(tEpend->EpiklFromOdo);
    rbEpiklNum->setChecked(!tEpend->EpiklFromOdo);
    UseOdoPranh->setChecked(tEpend->UseOdo);
    // The reference is edited in Pnt rather than in tEpend, and FormToEpendysh writes it from
    // there.
    Pnt = AOdo.Ependysh->Ref;
    RefLbl->setText(QString::fromStdString(RefPointText()));
    CurveCombo->clear();
    if (Sec->Ergasies) {
        const TErgasiaChoices choices = Sec->Ergasies->ErgasiesChoices(tEpend->eCode, false, {13});
        // Item data is the work's code here. An entry without a work stays in the list with -1,
        // which keeps the combo's rows in step with choices.Selected.
        for (const TErgasiaChoice& c : choices.Entries)
            CurveCombo->addItem(QString::fromStdString(c.Text), c.Work ? c.Work->eCode() : -1);
        CurveCombo->setCurrentIndex(choices.Selected);
    }
    FillSlopeGrid();
    // setChecked does not emit clicked, so the enabled states have to be worked out by a direct
    // call once the boxes and buttons are set.
    EpendAutoClick();
    // Reset after the filling, so that loading does not count as a change by the user.
    tGrid->HasChanged = false;
    tGrid->DefCell(2, 1);
}

void TD_OdosEpendForm::EpendAutoClick()
{
    // Sets the broad state first, then TypeClick narrows it by kind. With the box on and TypeSlope
    // checked, EdtPaxos is enabled here and disabled again there, so the call has to come last.
    const bool on = EpendAuto->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{TypePar, TypeSlope, PaxosLbl, EdtPaxos, RefTitleLbl, RefLbl,
                                                      UseOdoPranh, tGrid})
        w->setEnabled(on);
    TypeClick();
}

void TD_OdosEpendForm::TypeClick()
{
    // Shared with rbEpiklClick, which has to run after it is set: the crown slope can be edited
    // only for an automatic lining of the parallel kind.
    epiklOK = EpendAuto->isChecked() && TypePar->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{PaxosLbl, EdtPaxos, UseOdoPranh, lbEpikl})
        w->setEnabled(epiklOK);
    rbEpiklClick();
    tGrid->setEnabled(EpendAuto->isChecked() && TypeSlope->isChecked());
    // Changing the kind or the automatic box gives up a running pick, and the reference stays as
    // it was.
    CancelPick();
}

void TD_OdosEpendForm::rbEpiklClick()
{
    rbEpiklOdo->setEnabled(epiklOK);
    rbEpiklNum->setEnabled(epiklOK);
    edEpiklNum->setEnabled(epiklOK && rbEpiklNum->isChecked());
}

void TD_OdosEpendForm::RefLblClick()
{
    // The first click remembers the drawing's current item and starts the pick; the second accepts
    // whatever is current by then.
    if (!PendingPnt) {
        FCurItem = Grx ? Grx->CurrentItem() : nullptr;
        FCurDataItem = Grx ? Grx->CurrentData.Item : -1;
        FCurDataCount = Grx ? Grx->CurrentData.Count : 0;
        RefLbl->setText(Q("Αποδοχή σημείου"));
        PendingPnt = true;
        if (DForm)
            DForm->SetPendingMode(true);
        return;
    }
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    if (TCurve* line = Grx ? SectionLineOf(d, Grx->CurrentItem()) : nullptr) {
        const int32_t at = Grx->CurrentData.Item;
        // Pnt changes only when the index lies on the line and the point's reference resolves in
        // the edited typical section; otherwise the earlier reference stays.
        if (at >= 0 && at < line->Count() && ResolveTypPointRef(line->Point(at).TypPointRec, EditedTypikh(Sec)))
            Pnt = line->Point(at).TypPointRec;
    }
    // Ends the pick whether or not a point was taken, and shows the resulting reference.
    CancelPick();
}

void TD_OdosEpendForm::CancelPick()
{
    // The drawing is touched only while a pick is running, so further calls are harmless; closing
    // the dialog and then destroying it makes two.
    if (PendingPnt) {
        PendingPnt = false;
        if (DForm)
            DForm->SetPendingMode(false);
        if (Grx) {
            Grx->ClearSelected();
            // The saved item only when it is still a line of the section.
            TCurve* line = SectionLineOf(Sec ? Sec->TypDiatomh.get() : nullptr, FCurItem);
            // When the remembered line is gone this sets no current item, and its point index is
            // not restored, as it would have no line to refer to.
            Grx->SetCurrentItem(line);
            if (line) {
                Grx->CurrentData.Item = FCurDataItem;
                Grx->CurrentData.Count = FCurDataCount;
                line->SelectItem();
            }
            Grx->ChangeWorld();
        }
    }
    // Also runs without a pick, to replace the prompt or an outdated text with the reference now
    // held.
    if (RefLbl && Sec)
        RefLbl->setText(QString::fromStdString(RefPointText()));
}

void TD_OdosEpendForm::FormToEpendysh(TTypEpendysh& Out)
{
    // Comes before any cell is read, so that an edit still open in the grid is counted.
    tGrid->FlushCell();
    Out.Valid = EpendAuto->isChecked();
    Out.Kind = TypePar->isChecked() ? 2 : 3;
    EditGetFloat(EdtPaxos, Out.Paxos, false);
    EditGetFloat(edEpiklNum, Out.Epikl, true);
    Out.EpiklFromOdo = rbEpiklOdo->isChecked();
    Out.Ref = Pnt;
    // Counted anew from the rows, up to the first whose slope and Δx are both within 1e-5 of zero.
    // Rows (50, 1), (0, 0), (20, 2) give a count of 1 and the third is not read; a row (0, 2) does
    // count.
    Out.Count = 0;
    for (int32_t r = 1; r < tGrid->RowCount() && r - 1 < TypKliseisMax; ++r) {
        TTypKlish& step = Out.KliseisDx[r - 1];
        // The whole step is taken over first and the grid's two values are then laid over it. A
        // row without an object keeps whatever else Out held in that slot.
        if (auto* k = static_cast<TTypKlish*>(tGrid->RowObject(r)))
            k->CopyTo(step);
        step.Klish = tGrid->GetCellR(2, r);
        step.D = tGrid->GetCellR(3, r);
        if (std::fabs(step.Klish) <= 1e-5 && std::fabs(step.D) <= 1e-5)
            break;
        ++Out.Count;
    }
    Out.UseOdo = UseOdoPranh->isChecked();
    // With no work selected the code already in Out stays.
    if (CurveCombo->currentIndex() >= 0)
        Out.eCode = CurveCombo->currentData().toInt();
    tGrid->HasChanged = false;
    if (Grx)
        Grx->ClearSelected();
}

void TD_OdosEpendForm::BtnOKClick()
{
    const bool hasPoint = ResolveTypPointRef(Pnt, EditedTypikh(Sec)) != nullptr;
    // An automatic lining needs a reference that resolves and no pick still open; with the box
    // off, OK passes without a reference.
    if (EpendAuto->isChecked() && (PendingPnt || !hasPoint)) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε ορίσει σημείο αναφοράς για την επένδυση πρανών."), TMsgKind::Warning,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    TTypOdostrosia* odo = Odo();
    // A carriageway that went meanwhile (an undo) is never written.
    if (!odo || !odo->Ependysh || !TForm) {
        reject();
        return;
    }
    // The undo step has to open before the lining is written and close after the typical section
    // is updated, so that it spans both.
    TForm->StartTypUndo(TranslateText("Αλλαγή επένδυσης πρανών"));
    FormToEpendysh(*odo->Ependysh);
    TForm->UpdateTypikh(1);
    TForm->StopUndo();
    if (Grx)
        Grx->ChangeWorld();
    accept();
}

void TD_OdosEpendForm::done(int Result)
{
    // accept and reject both pass through done, so a running pick ends whichever way the dialog
    // closes.
    CancelPick();
    QDialog::done(Result);
}

}  // namespace vialtro

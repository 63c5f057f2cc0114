/*
 * Lets the user edit one slope set of a typical section in a dialog and writes it back after OK.
 * PranesToForm copies the set into tPran and fills the fields and the step grid from that copy;
 * until saving, the handlers leave the original alone. HasChanged commits the open cell and tells
 * whether a save is due, going by _Need2Save and the grid's own flag. FormToPranes then reads the
 * widgets into the original set, and EditSlopeSet runs these steps in that order.
 */
#include "sections/ui/edit_pran_form.h"

#include "core/text_helpers.h"
#include "core/translate.h"
#include "sections/typical/typ_slopes.h"
#include "sections/ui/step_grid.h"
#include "sections/ui/typical_panel_link.h"
#include "ui/controls/numeric_edit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Q(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The colour is data as well as looks: while the dialog is open, a row's required flag is held in
// the grid as this colour, and FormToPranes saves it from there.
constexpr uint32_t RequiredColor = 0xFF0000;

}  // namespace

TD_EditPranForm::TD_EditPranForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_EditPranForm");
    setWindowTitle(Q("Στοιχεία Πρανών"));
    auto* layout = new QVBoxLayout(this);
    NameLbl = new QLabel(this);
    layout->addWidget(NameLbl);
    auto* top = new QGridLayout;
    top->addWidget(new QLabel(Q("Υπολογισμός πρανούς :"), this), 0, 0, 1, 2);
    CalcModeClassic = new QRadioButton(Q("με κλασικό τρόπο"), this);
    CalcModeOmoe = new QRadioButton(Q("με σταθερό πλάτος B (ΟΜΟΕ)"), this);
    top->addWidget(CalcModeClassic, 1, 0, 1, 2);
    top->addWidget(CalcModeOmoe, 2, 0, 1, 2);
    top->addWidget(new QLabel(Q("Όριο ύψους πρανούς h#CS F1 1/2#") + "\n" +
                                  Q("για υπολογισμό B και στρογγυλεύσεων#CS F1 2/2#"),
                              this),
                   3, 0);
    // Edit refers to the member, so the widget is created before connect: the handler captures the
    // pointer's value at that moment. Field points into *tPran and ties the handler to that one
    // object.
    auto number = [this](QLineEdit*& Edit, double* Field) {
        Edit = new QLineEdit(this);
        Edit->setAlignment(Qt::AlignRight);
        Edit->setMinimumWidth(80);
        connect(Edit, &QLineEdit::textEdited, this, [this, Edit, Field] {
            double v = 0;
            EditGetFloat(Edit, v, true);
            if (tPran)
                *Field = v;
            _Need2Save = true;
        });
    };
    // The fields are bound once the working copy exists.
    tPran = std::make_unique<TTypPranes>();
    number(Hlim_Edit, &tPran->Hlim);
    number(BMax_Edit, &tPran->Bmax);
    number(BFac_Edit, &tPran->Bfac);
    number(Tmax_Edit, &tPran->Tmax);
    number(TFac_Edit, &tPran->Tfac);
    number(DyLimmit_Edit, &tPran->DyLimmit);
    top->addWidget(Hlim_Edit, 3, 1);
    auto* omoe = new QGroupBox(this);
    auto* og = new QGridLayout(omoe);
    Label3 = new QLabel(Q("Μέγιστο B (3m) :"), omoe);
    Label5 = new QLabel(Q("Συντελεστής Β (2) :"), omoe);
    og->addWidget(Label3, 0, 0);
    og->addWidget(BMax_Edit, 0, 1);
    og->addWidget(Label5, 1, 0);
    og->addWidget(BFac_Edit, 1, 1);
    top->addWidget(omoe, 4, 0, 1, 2);
    RoundCBox = new QCheckBox(Q("με στρογγύλευση"), this);
    top->addWidget(RoundCBox, 5, 0, 1, 2);
    auto* round = new QGroupBox(this);
    auto* rg = new QGridLayout(round);
    Label7 = new QLabel(Q("Μέγιστο Τ  (3m) :"), round);
    Label8 = new QLabel(Q("Συντελεστής Τ (1.5) :"), round);
    rg->addWidget(Label7, 0, 0);
    rg->addWidget(Tmax_Edit, 0, 1);
    rg->addWidget(Label8, 1, 0);
    rg->addWidget(TFac_Edit, 1, 1);
    top->addWidget(round, 6, 0, 1, 2);
    top->addWidget(new QLabel(Q("Ελάχιστο Δh εφαρμογής κλίσης :"), this), 7, 0);
    top->addWidget(DyLimmit_Edit, 7, 1);
    layout->addLayout(top);

    tGrid = new TStepGrid(this);
    tGrid->SetColCount(4);
    tGrid->SetRowCount(2);
    tGrid->MaxRows = 31;
    tGrid->EqualSize = false;
    tGrid->ColKind = {geCellKind::geInteger, geCellKind::geString, geCellKind::geReal, geCellKind::geReal};
    tGrid->ColRW = {false, false, true, true};
    tGrid->verticalHeader()->setFixedWidth(25);
    tGrid->setColumnWidth(0, 50);
    tGrid->setColumnWidth(1, 65);
    tGrid->setColumnWidth(2, 65);
    tGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The ratio in column 1 is derived from the percent in column 2, so it follows an update of
    // its row. Row 0 holds the headings and is left out.
    tGrid->OnUpdateData = [this](int32_t Row) {
        if (Row >= 1 && Row < tGrid->RowCount())
            tGrid->SetCell(1, Row, SlopeRatioText(tGrid->GetCellR(2, Row)));
    };
    // Ctrl+Y alters cell colours and no value, so the change is recorded here through _Need2Save.
    tGrid->OnKeyDown = [this](QKeyEvent* E) {
        _Need2Save = true;
        if (E->key() == Qt::Key_Y && (E->modifiers() & Qt::ControlModifier))
            ToggleRequired();
    };
    layout->addWidget(tGrid, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    SaveBtn = new QPushButton(Q("Εντάξει"), this);
    SaveBtn->setDefault(true);
    CancelBtn = new QPushButton(Q("Άκυρο"), this);
    buttons->addWidget(SaveBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    connect(SaveBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(RoundCBox, &QCheckBox::clicked, this, [this] { RoundCBoxClick(); });
    connect(CalcModeClassic, &QRadioButton::clicked, this, [this] { CalcModeClick(); });
    connect(CalcModeOmoe, &QRadioButton::clicked, this, [this] { CalcModeClick(); });
    resize(300, 520);
}

TD_EditPranForm::~TD_EditPranForm() = default;

// Column 2 can speak for the whole row because columns 1 to 3 are always coloured together.
bool TD_EditPranForm::Required(int32_t Row) const { return tGrid->CellColor(2, Row) == RequiredColor; }

// The copy goes into the existing *tPran, not into a new object, because the edit handlers hold
// the addresses of its fields. S is kept by pointer for FormToPranes and must stay alive until
// then.
void TD_EditPranForm::PranesToForm(TTypPranes& S)
{
    S.CopyTo(*tPran);
    OriginalPran = &S;
    NameLbl->setText(QString::fromStdString(S.Name));
    EditSetFloat(Hlim_Edit, tPran->Hlim);
    EditSetFloat(BMax_Edit, tPran->Bmax);
    EditSetFloat(BFac_Edit, tPran->Bfac);
    EditSetFloat(Tmax_Edit, tPran->Tmax);
    EditSetFloat(TFac_Edit, tPran->Tfac);
    EditSetFloat(DyLimmit_Edit, tPran->DyLimmit);
    CalcModeClassic->setChecked(tPran->CalcMode == 0);
    CalcModeOmoe->setChecked(tPran->CalcMode == 1);
    RoundCBox->setChecked(tPran->Rounded);

    tGrid->SetCells(1, 0, TranslateText("Δh:Δx"));
    tGrid->SetCells(2, 0, TranslateText("Κλίση %"));
    tGrid->SetCells(3, 0, TranslateText("Δh"));
    // Count is limited to the range of KliseisDy before it drives the indexing. The headings take
    // one more row: 3 steps give 4 rows, and row r shows KliseisDy[r - 1].
    const int32_t count = std::clamp(tPran->Count, 0, TypKliseisMax);
    tGrid->SetRowCount(count + 1);
    if (count == 0)
        for (int32_t c = 1; c < 4; ++c)
            tGrid->EmptyCell(c, 1);
    for (int32_t r = 1; r <= count; ++r) {
        TTypKlish& k = tPran->KliseisDy[r - 1];
        tGrid->SetCell(0, r, r);
        tGrid->SetCell(1, r, SlopeRatioText(k.Klish));
        tGrid->SetCell(2, r, k.Klish);
        tGrid->SetCell(3, r, k.D);
        // The row carries the address of its step in the working copy, so FormToPranes can start
        // from the whole step and lay the cells over it.
        tGrid->SetRowObject(r, &k);
        const uint32_t color = tPran->Kind == 0 && k.Required ? RequiredColor : 0;
        for (int32_t c = 1; c < 4; ++c)
            tGrid->SetCellColor(c, r, color);
    }
    // setChecked emits no clicked signal, so the handlers are called by hand to enable or disable
    // the dependent fields. They also raise _Need2Save, which is why it is lowered after them.
    RoundCBoxClick();
    CalcModeClick();
    const std::string ins = "<Ctrl+I>: " + TranslateText("Εισαγωγή γραμμής");
    const std::string del = TranslateText("Διαγραφή γραμμής");
    if (tPran->Kind == 1) {
        setWindowTitle(Q("Πρανές Επιχώματος"));
        tGrid->setToolTip(QString::fromStdString(ins + ",  <Ctrl+D>: " + del));
    } else if (tPran->Kind == 0) {
        setWindowTitle(Q("Πρανές Ορύγματος"));
        tGrid->setToolTip(QString::fromStdString(ins + ", <Ctrl+D>: " + del + ",  <Ctrl+Y> " +
                                                 TranslateText("Υποχρεωτική κλίση")));
    } else {
        setWindowTitle(Q("Πρανές"));
        tGrid->setToolTip(QString());
    }
    _Need2Save = false;
    tGrid->HasChanged = false;
    tGrid->DefCell(2, 1);
}

// The disabled fields keep their text and FormToPranes still saves it, so switching the rounding
// off does not lose the two values.
void TD_EditPranForm::RoundCBoxClick()
{
    const bool on = RoundCBox->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label7, Label8, TFac_Edit, Tmax_Edit})
        w->setEnabled(on);
    if (tPran)
        tPran->Rounded = on;
    _Need2Save = true;
}

void TD_EditPranForm::CalcModeClick()
{
    const bool on = CalcModeOmoe->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{Label3, Label5, BMax_Edit, BFac_Edit})
        w->setEnabled(on);
    if (tPran)
        tPran->CalcMode = on ? 1 : 0;
    _Need2Save = true;
}

void TD_EditPranForm::ToggleRequired()
{
    if (!tPran || tPran->Kind != 0)
        return;
    // currentRow does not count the heading row, hence the + 1. With k = 3 not yet required, rows
    // 1 to 3 become required; if it was required already, last is 2 and the rows from 3 on are
    // cleared. With k = 1 already required, last is 0 and no row stays required.
    const int32_t k = std::clamp(tGrid->currentRow() + 1, 1, tGrid->RowCount() - 1);
    const int32_t last = Required(k) ? k - 1 : k;
    for (int32_t r = 1; r < tGrid->RowCount(); ++r)
        for (int32_t c = 1; c < 4; ++c)
            tGrid->SetCellColor(c, r, r <= last ? RequiredColor : 0);
    tGrid->viewport()->update();
}

// Call this before FormToPranes, which reads the cells without flushing and would miss a value
// still being typed.
bool TD_EditPranForm::HasChanged()
{
    tGrid->FlushCell();
    return _Need2Save || tGrid->HasChanged;
}

void TD_EditPranForm::FormToPranes()
{
    if (!OriginalPran)
        return;
    TTypPranes& p = *OriginalPran;
    auto read = [](QLineEdit* Edit, double& Value) {
        double v = Value;
        EditGetFloat(Edit, v, true);
        Value = v;
    };
    read(Hlim_Edit, p.Hlim);
    read(BMax_Edit, p.Bmax);
    read(BFac_Edit, p.Bfac);
    read(Tmax_Edit, p.Tmax);
    read(TFac_Edit, p.Tfac);
    read(DyLimmit_Edit, p.DyLimmit);
    p.CalcMode = CalcModeClassic->isChecked() ? 0 : 1;
    p.Rounded = RoundCBox->isChecked();
    // The steps of the set can be wiped before the grid is read, because the row objects set by
    // PranesToForm point into tPran and not into this set.
    for (int32_t i = 0; i < TypKliseisMax; ++i)
        p.KliseisDy[i].ZeroKlish();
    p.Count = 0;
    for (int32_t r = 1; r < tGrid->RowCount() && r - 1 < TypKliseisMax; ++r) {
        TTypKlish& step = p.KliseisDy[r - 1];
        // A row with no object starts from the zeroed step. The cells are read after the copy; the
        // other way round, the old slope and height would overwrite the edited ones.
        if (auto* k = static_cast<TTypKlish*>(tGrid->RowObject(r)))
            k->CopyTo(step);
        step.Klish = tGrid->GetCellR(2, r);
        step.D = tGrid->GetCellR(3, r);
        step.Required = Required(r);
        // The first row with both slope and height zero ends the table, and the rows below it are
        // not read. Rows of 50/3, 40/0 and 0/0 give Count 2: the second stays because its slope is
        // not zero.
        if (std::fabs(step.Klish) <= 1e-5 && std::fabs(step.D) <= 1e-5)
            break;
        ++p.Count;
    }
    _Need2Save = false;
}

bool EditSlopeSet(QWidget* Parent, TTypPranes& Set, ITypicalPanelLink& Panel, const std::function<int(QDialog&)>& Exec)
{
    TD_EditPranForm form(Parent);
    form.PranesToForm(Set);
    const int result = Exec ? Exec(form) : form.exec();
    // After a cancel HasChanged is not even called, and the set is untouched because the edits
    // went to the working copy.
    if (result != QDialog::Accepted || !form.HasChanged())
        return false;
    Panel.StartTypUndo(TranslateText("Μεταβολή πρανούς"));
    form.FormToPranes();
    Panel.UpdateTypikh(1);
    Panel.StopUndo();
    return true;
}

}  // namespace vialtro

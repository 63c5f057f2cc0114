/*
 * Runs the dialog that edits one work of the catalogue or makes a new one: its name, look, print
 * flags, columns with factors, and the codes that take its positive and negative quantities.
 * SetData must come first, since it binds the catalogue and fills the controls; a new work goes
 * into the catalogue right there, before the user answers. Column edits go to a private list and
 * its grid, kept row for row in step, and BtnOKClick alone writes them and the other fields to the
 * work. Closing passes through done, which takes an unaccepted new work out again.
 */
#include "sections/catalogue/ui/new_curve_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/shared_tools.h"
#include "core/translate.h"
#include "graphics/line_type.h"
#include "sections/catalogue/ui/string_grid_ex.h"
#include "sections/works_catalogue.h"
#include "ui/controls/drawing_tables.h"
#include "ui/controls/numeric_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Cuts spaces and tabs at both ends, and text of nothing else gives an empty string. For "  ab "
// the first kept position is 2 and the last 3, so two characters are taken from 2.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Selects the entry carrying the value, adding one named Text when none does.
void SelectValue(QComboBox* c, int32_t v, const QString& Text)
{
    // findData searches by the stored value, not the text, and gives -1 when no entry carries it.
    // The entry added then lets an unlisted value survive an OK unchanged.
    int i = c->findData(v);
    if (i < 0) {
        c->addItem(Text, v);
        i = c->count() - 1;
    }
    c->setCurrentIndex(i);
}
}  // namespace

TD_NewCurveForm::TD_NewCurveForm(QWidget* Parent) : QDialog(Parent), aSeSthlh(std::make_unique<TKeyedList<TFactorItem>>("TFactorItem"))
{
    setObjectName("D_NewCurveForm");
    setWindowTitle(Tr("Εργασία"));
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    Name = new QLineEdit(this);
    Name->setObjectName("Name");
    FamilyName = new QLabel(this);
    FamilyName->setObjectName("FamilyName");
    sxColor = new QComboBox(this);
    sxColor->setObjectName("sxColor");
    sxLnType = new QComboBox(this);
    sxLnType->setObjectName("sxLnType");
    sxLnWidth = new QComboBox(this);
    sxLnWidth->setObjectName("sxLnWidth");
    LayerEdit = new QLineEdit(this);
    LayerEdit->setObjectName("LayerEdit");
    cb_Visible = new QCheckBox(Tr("Εμφάνιση στην οθόνη"), this);
    cb_PrintLine = new QCheckBox(Tr("Εκτύπωση γραμμής"), this);
    cb_PrintCoords = new QCheckBox(Tr("Εκτύπωση στο υπομνήμα Δx-Η"), this);
    SthlesVal = new TSecValue(this);
    SthlesVal->setObjectName("SthlesVal");
    SthlesVal->setMinimumHeight(110);
    // Without this policy the grid would not emit customContextMenuRequested, to which the column
    // menu is tied below.
    SthlesVal->setContextMenuPolicy(Qt::CustomContextMenu);
    AdvancedPanel = new QWidget(this);
    AdvancedPanel->setObjectName("AdvancedPanel");
    cbeCodePlus = new QComboBox(AdvancedPanel);
    cbeCodePlus->setObjectName("cbeCodePlus");
    cbeCodeMinus = new QComboBox(AdvancedPanel);
    cbeCodeMinus->setObjectName("cbeCodeMinus");
    ed_OrderInFamily = new QLineEdit(AdvancedPanel);
    ed_OrderInFamily->setObjectName("ed_OrderInFamily");
    auto* adv = new QFormLayout(AdvancedPanel);
    adv->setContentsMargins(0, 0, 0, 0);
    adv->addRow(Tr("Οι Θετικές ποσότητες στην"), cbeCodePlus);
    adv->addRow(Tr("Οι Αρνητικές ποσότητες στην"), cbeCodeMinus);
    adv->addRow(Tr("Θέση στην οικογένεια"), ed_OrderInFamily);
    btnAdvanced = new QPushButton(Tr("Για προχωρημένους"), this);
    btnAdvanced->setObjectName("btnAdvanced");
    BtnOK = new QPushButton(Tr("Εντάξει"), this);
    BtnOK->setObjectName("BtnOK");
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(Tr("Άκυρο"), this);
    BtnCancel->setObjectName("BtnCancel");

    auto* form = new QFormLayout;
    form->addRow(Tr("Όνομα :"), Name);
    form->addRow(Tr("Οικογένεια :"), FamilyName);
    form->addRow(Tr("Χρώμα :"), sxColor);
    form->addRow(Tr("Τύπος :"), sxLnType);
    form->addRow(Tr("Πάχος :"), sxLnWidth);
    form->addRow(Tr("DXF Layer :"), LayerEdit);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnAdvanced);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(cb_Visible);
    main->addWidget(cb_PrintLine);
    main->addWidget(cb_PrintCoords);
    main->addWidget(new QLabel(Tr("Επιλεγμένες στήλες"), this));
    main->addWidget(SthlesVal, 1);
    main->addWidget(AdvancedPanel);
    main->addLayout(buttons);
    AdvancedPanel->hide();
    btnAdvanced->setVisible(CrossSectionAdmin);

    // textEdited fires on typing only, not when the text is set by code. The number read here is
    // dropped; BtnOKClick reads the field again.
    connect(ed_OrderInFamily, &QLineEdit::textEdited, this, [this] {
        int32_t v = 0;
        EditGetInt(ed_OrderInFamily, v, true);
    });
    connect(btnAdvanced, &QPushButton::clicked, this, [this] { btnAdvancedClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(SthlesVal, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The menu is built anew at each opening, as its entries depend on the current row and on
        // the columns already chosen.
        QMenu menu(this);
        FillSthlhPopup(menu);
        menu.exec(SthlesVal->viewport()->mapToGlobal(p));
    });
}

TD_NewCurveForm::~TD_NewCurveForm() = default;

// With ANew, Work is only an optional pattern to copy; otherwise it is the work to edit. The
// dialog keeps pointers to the catalogue, family and work, so they must outlive its use. A null
// Work in edit mode leaves just the pickers filled, and OK then does nothing.
void TD_NewCurveForm::SetData(TErgasies& AErgs, TFamilyItem& AFamily, TErgasiaItem* Work, bool ANew)
{
    Ergs = &AErgs;
    Family = &AFamily;
    New = ANew;
    if (New) {
        setWindowTitle(Tr("Νέα Εργασία"));
        auto made = std::make_unique<TErgasiaItem>();
        if (Work) {
            Work->CopyTo(*made);
            made->Name = TranslateTextFmt("Νέα %s", {Work->Name});
            // A work made from a pattern starts without columns; the user picks them afresh.
            made->SeSthlh.Clear();
        }
        // Both codes are set after the copy, so they replace whatever codes the pattern brought.
        made->SeteCode(AErgs.NewErgasiaCode());
        made->SetfCode(AFamily.fCode());
        // The plain pointer is taken before the move empties the unique_ptr. The catalogue owns
        // the work from here on, and done finds it again by this address.
        Ergasia = made.get();
        AErgs.Ergasies.Add(std::move(made));
    } else {
        Ergasia = Work;
        setWindowTitle(Q(TranslateTextFmt("Ιδιότητες Εργασίας \"%s\"", {Work ? Work->Name : std::string()})));
    }
    aSeSthlh->Clear();
    // The look pickers: the named colours, the line types, the widths.
    sxColor->clear();
    for (const TDrawingColor& c : DrawingColors)
        sxColor->addItem(Q(c.Name), static_cast<int32_t>(c.RGB));
    sxLnType->clear();
    // Line types are numbered from 1, and numbers without a type are skipped, so the number is
    // stored as the entry's data rather than inferred from its position.
    for (int32_t i = 1; i <= LineTypeCount(); ++i)
        if (const TLineType* t = LineTypeByNumber(i))
            sxLnType->addItem(Q(t->Name), i);
    sxLnWidth->clear();
    // Widths are stored as whole hundredths. Rounding matters because a product such as 0.29 * 100
    // falls just under 29 in floating point, and a plain cast would give 28.
    for (double w : LineWidths)
        sxLnWidth->addItem(QString::number(w, 'f', 2), static_cast<int32_t>(std::lround(w * 100)));
    // Comes after the new work has joined the catalogue, so the work itself is among the entries
    // offered.
    FillCombos();
    if (!Ergasia)
        return;
    FamilyName->setText(Q(AFamily.Name));
    Name->setText(Q(Ergasia->Name));
    EditSetInt(ed_OrderInFamily, Ergasia->OrderInFamily);
    cb_Visible->setChecked(Ergasia->Visible);
    cb_PrintLine->setChecked(Ergasia->PrintLine);
    cb_PrintCoords->setChecked(Ergasia->PrintCoords);
    // The factors are copied one by one, so adding or deleting columns here does not touch the
    // work until OK.
    for (const TFactorItem* f : Ergasia->SeSthlh) {
        auto copy = std::make_unique<TFactorItem>();
        copy->sCode = f->sCode;
        copy->Factor = f->Factor;
        aSeSthlh->Add(std::move(copy));
    }
    SelectValue(sxColor, Ergasia->Color, Q(ColorToText(Ergasia->Color)));
    SelectValue(sxLnType, Ergasia->LType, QString::number(Ergasia->LType));
    SelectValue(sxLnWidth, Ergasia->LWidth, QString::number(Ergasia->LWidth / 100.0, 'f', 2));
    LayerEdit->setText(Q(Ergasia->Layer));
    FillSthlesGrid();
}

// Refills both code lists with a "none" entry of value 0 on top, then every work by its code. A
// code that matches no entry leaves "none" selected.
void TD_NewCurveForm::FillCombos()
{
    for (QComboBox* c : {cbeCodePlus, cbeCodeMinus}) {
        c->clear();
        c->addItem(Tr("Καμία"), 0);
        c->setCurrentIndex(0);
    }
    if (!Ergs)
        return;
    for (const TErgasiaItem* w : Ergs->Ergasies) {
        cbeCodeMinus->addItem(Q("[" + Ergs->Family(w->fCode()).Name + "]  " + w->Name), w->eCode());
        cbeCodePlus->addItem(Q(w->Name), w->eCode());
    }
    if (Ergasia) {
        if (const int i = cbeCodeMinus->findData(Ergasia->eCodeMinus()); i >= 0)
            cbeCodeMinus->setCurrentIndex(i);
        if (const int i = cbeCodePlus->findData(Ergasia->eCodePlus()); i >= 0)
            cbeCodePlus->setCurrentIndex(i);
    }
}

// Rebuilds the grid from the private list. Cells are addressed column first, then row: column 0 is
// the name, column 1 the factor. Row 0 is no entry, so grid row r shows list entry r - 1.
void TD_NewCurveForm::FillSthlesGrid()
{
    SthlesVal->SetRowCount(2);
    SthlesVal->SetCell(0, 1, "");
    SthlesVal->SetCell(1, 1, "");
    for (const TFactorItem* f : *aSeSthlh)
        SthlesVal->AddRow(Ergs ? Ergs->Sthlh(f->sCode).Name : std::string(), f->Factor);
    SthlesVal->SetCurrent(1, SthlesVal->RowCount() - 1);
}

void TD_NewCurveForm::FillSthlhPopup(QMenu& Menu)
{
    Menu.clear();
    QAction* del = Menu.addAction(Tr("Κατάργηση στήλης"));
    del->setObjectName("mi_DelSthlh");
    if (aSeSthlh->Count() == 0)
        del->setEnabled(false);
    else {
        // Brings the row into 1..Count: with three columns, row 0 gives 1 and row 5 gives 3. The
        // branch guarantees Count is at least 1, as clamp needs a lower bound not above the upper.
        const int32_t row = std::clamp(SthlesVal->Row(), 1, aSeSthlh->Count());
        const std::string name = Ergs ? Ergs->Sthlh(aSeSthlh->Item(row - 1)->sCode).Name : std::string();
        del->setText(Q(TranslateTextFmt("Κατάργηση στήλης \"%s\"", {name})));
        connect(del, &QAction::triggered, this, [this] { DelSthlh(); });
    }
    QMenu* add = Menu.addMenu(Tr("Προσθήκη στήλης"));
    add->menuAction()->setObjectName("mi_AddSthlh");
    if (!Ergs)
        return;
    // Only columns not yet in the private list are offered, so the menu cannot add one twice.
    for (const TSthlhItem* s : Ergs->Sthles)
        if (aSeSthlh->IndexOf(s->sCode) < 0) {
            const int32_t code = s->sCode;
            connect(add->addAction(Q(s->Name)), &QAction::triggered, this, [this, code] { AddSthlh(code); });
        }
}

void TD_NewCurveForm::AddSthlh(int32_t sCode)
{
    auto f = std::make_unique<TFactorItem>();
    f->sCode = sCode;
    f->Factor = 1.0;
    // A negative result means the list refused the entry; returning here keeps the grid from
    // gaining a row with no entry behind it.
    if (aSeSthlh->Add(std::move(f)) < 0)
        return;
    SthlesVal->AddRow(Ergs ? Ergs->Sthlh(sCode).Name : std::string(), 1.0);
    SthlesVal->SetCurrent(1, SthlesVal->RowCount() - 1);
}

// Deletes the column of the current grid row once the user confirms. Rows outside 1..Count have no
// entry and are ignored. The list and the grid must both lose it, each by its own index: grid row
// 2 is entry 1.
void TD_NewCurveForm::DelSthlh()
{
    const int32_t row = SthlesVal->Row();
    if (row < 1 || row > aSeSthlh->Count())
        return;
    const std::string name = Ergs ? Ergs->Sthlh(aSeSthlh->Item(row - 1)->sCode).Name : std::string();
    if (ShowMessageBoxEx(TranslateTextFmt("Θέλετε να καταργήσετε τη στήλη#13%s;", {name}), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    aSeSthlh->Delete(row - 1);
    SthlesVal->DeleteRow(row);
}

// Checks the name before writing anything, so a refusal leaves the work as it was and the dialog
// open. Trimming serves the test only; the name is stored as typed.
void TD_NewCurveForm::BtnOKClick()
{
    if (!Ergasia)
        return;
    if (Trim(Name->text().toStdString()).empty()) {
        ShowMessageBoxEx(TranslateText("Η εργασία δεν έχει όνομα."), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    Ergasia->Name = Name->text().toStdString();
    Ergasia->Layer = LayerEdit->text().toStdString();
    Ergasia->Visible = cb_Visible->isChecked();
    Ergasia->PrintLine = cb_PrintLine->isChecked();
    Ergasia->PrintCoords = cb_PrintCoords->isChecked();
    // An index of -1 means nothing is selected, and the work then keeps its present value; the
    // same holds for line type and width.
    if (sxColor->currentIndex() >= 0)
        Ergasia->Color = sxColor->currentData().toInt();
    if (sxLnType->currentIndex() >= 0)
        Ergasia->LType = sxLnType->currentData().toInt();
    if (sxLnWidth->currentIndex() >= 0)
        Ergasia->LWidth = sxLnWidth->currentData().toInt();
    // The work's columns are rebuilt from the private list, with factors read from the grid, where
    // typed values stay until now. With an entry factor of 1, a cell "2" stores 2 and a cell "abc"
    // stores 1.
    Ergasia->SeSthlh.Clear();
    for (int32_t i = 0; i < aSeSthlh->Count(); ++i) {
        const TFactorItem* f = aSeSthlh->Item(i);
        double v = f->Factor;
        // A factor cell that does not read as a number keeps the factor.
        if (double read = 0; ParseEditNumber(SthlesVal->Cell(1, i + 1), read) == 0)
            v = read;
        Ergasia->AddFactor(f->sCode, v);
    }
    // Other users have no button to open the advanced panel, so its fields are left out and the
    // work keeps its codes and order.
    if (CrossSectionAdmin) {
        Ergasia->SeteCodePlus(cbeCodePlus->currentData().toInt());
        Ergasia->SeteCodeMinus(cbeCodeMinus->currentData().toInt());
        int32_t order = Ergasia->OrderInFamily;
        EditGetInt(ed_OrderInFamily, order, true);
        Ergasia->OrderInFamily = order;
    }
    accept();
}

void TD_NewCurveForm::btnAdvancedClick()
{
    // Clicks come while the dialog is on screen, where isVisible tells the panel's own state.
    AdvancedPanel->setVisible(!AdvancedPanel->isVisible());
    adjustSize();
}

// accept and reject both end here, so Esc and the window's close button are covered as well as the
// Cancel button. Accepting with a blank name is refused even when it does not come through
// BtnOKClick.
void TD_NewCurveForm::done(int Result)
{
    if (Result == QDialog::Accepted && Ergasia && Trim(Name->text().toStdString()).empty())
        return;
    if (Result != QDialog::Accepted && New && Ergs && Ergasia) {
        // The new work out of the catalogue again.
        for (int32_t i = 0; i < Ergs->Ergasies.Count(); ++i)
            if (Ergs->Ergasies.Item(i) == Ergasia) {
                Ergs->Ergasies.Delete(i);
                break;
            }
        // Cleared because the work has left the catalogue; a second call then skips the removal,
        // and a caller reading Ergasia after a cancel finds null.
        Ergasia = nullptr;
    }
    QDialog::done(Result);
}

}  // namespace vialtro

/*
 * Shows the computed quantities of one section in two grids and writes hand corrections back to
 * it. The registered command fills the dialog with DiaToForm, runs it, and calls FormToDia only
 * when OkClick has accepted it, so until then the edits live in the grid cells alone and
 * cancelling leaves the section untouched. Each filled row of the second grid carries a raw
 * pointer to the section's column record, so the section and its columns must stay alive and in
 * place from the filling to the reading back.
 */
#include "sections/ui/emb_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/embado.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/section_control_form.h"
#include "sections/works_catalogue.h"
#include "ui/controls/grid_extra.h"
#include "ui/workwindow/section_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Captions go into row 0 from column 1 on, so a grid takes one caption fewer than its column
// count: three for the four columns of the first grid, six for the seven of the second.
void Titles(TGridExtra& grid, std::initializer_list<const char*> titles)
{
    int32_t c = 1;
    for (const char* t : titles)
        grid.SetCells(c++, 0, TranslateText(t));
}

}  // namespace

TD_EmbForm::TD_EmbForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("D_EmbForm");
    setWindowTitle(Tr("Ποσότητες"));
    auto* layout = new QVBoxLayout(this);
    // Its quantities are then those of the section's last computation.
    NotComputed = new QLabel(Tr("Η διατομή έχει τροποποιηθεί και δεν έχει γίνει υπολογισμός"), this);
    NotComputed->setObjectName("NotComputed");
    NotComputed->setStyleSheet("color: #c05000; font-weight: bold");
    NotComputed->setVisible(false);
    layout->addWidget(NotComputed);
    Tabs = new QTabWidget(this);
    layout->addWidget(Tabs, 1);

    emStrGrid = new TGridExtra(Tabs);
    emStrGrid->setObjectName("emStrGrid");
    emStrGrid->SetColCount(4);
    emStrGrid->SetEnableInsDel(false);
    emStrGrid->EditCells = false;
    // ColKind and ColRW have one entry for each grid column, column 0 included, so the entry for
    // the name is the second one.
    emStrGrid->ColKind = {geCellKind::geString, geCellKind::geString, geCellKind::geReal, geCellKind::geReal};
    emStrGrid->ColRW = {false, false, false, false};
    Titles(*emStrGrid, {"Εργασία", "Μήκος", "Εμβαδό"});
    Tabs->addTab(emStrGrid, Tr("Μήκη - Εμβαδά γραμμών"));

    sStrGrid = new TGridExtra(Tabs);
    sStrGrid->setObjectName("sStrGrid");
    sStrGrid->SetColCount(7);
    sStrGrid->SetEnableInsDel(false);
    sStrGrid->EditCells = true;
    sStrGrid->ColKind = {geCellKind::geString, geCellKind::geString, geCellKind::geReal,   geCellKind::geReal,
                         geCellKind::geReal,   geCellKind::geReal,   geCellKind::geInteger};
    // The writable columns are 2 to 6, the same five that FormToDia reads back; the name in column
    // 1 stays fixed.
    sStrGrid->ColRW = {false, false, true, true, true, true, true};
    Titles(*sStrGrid, {"Στήλη#Mass Table Column#", "Μήκος", "(±) Μήκος", "Εμβαδό", "(±) Εμβαδό", "Τρεχ.Μέτρα"});
    Tabs->addTab(sStrGrid, Tr("Στήλες πίνακα χωματισμών"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(Tr("Εντάξει"), this);
    auto* cancel = new QPushButton(Tr("Άκυρο"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Goes through OkClick and not straight to accept, because a cell may still be open for
    // editing.
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    resize(560, 360);
}

void TD_EmbForm::DiaToForm(TDiatomh& aDia, TErgasies* Works)
{
    Dia = &aDia;
    NotComputed->setVisible(!aDia.CalcOk);
    const int32_t areas = aDia.Embada.Count();
    // One row is kept under the titles even when there is nothing to list: 0 areas give 2 rows, 3
    // areas give 4. Row 1 is blanked first, so an empty section shows a blank line and not the
    // values of an earlier filling.
    emStrGrid->SetRowCount(std::max(areas, 1) + 1);
    for (int32_t c = 1; c < 4; ++c)
        emStrGrid->SetCells(c, 1, "");
    for (int32_t i = 0; i < areas; ++i) {
        const TEmbado* e = aDia.Embada[i];
        const int32_t r = i + 1;
        emStrGrid->SetCell(1, r, e->Name());
        emStrGrid->SetCell(2, r, e->Mhkos());
        emStrGrid->SetCell(3, r, e->Embado());
        emStrGrid->SetCellAlign(1, r, 0);
        // Without a catalogue only the colours are left out, as the name shown comes from the area
        // itself.
        if (Works) {
            // The catalogue keeps the colour with red in the lowest byte,
            // as the grid draws it.
            const auto color = static_cast<uint32_t>(Works->Ergasia(e->eCode()).Color);
            for (int32_t c = 1; c < 4; ++c)
                emStrGrid->SetCellColor(c, r, color);
        }
    }

    const int32_t columns = aDia.CalcedSthles.Count();
    sStrGrid->SetRowCount(std::max(columns, 1) + 1);
    for (int32_t c = 1; c < 7; ++c)
        sStrGrid->SetCells(c, 1, "");
    // With no columns the blank row 1 must carry no record, since FormToDia takes any row object
    // it finds for a column to write to. When there are columns, the loop sets it again.
    sStrGrid->SetRowObject(1, nullptr);
    for (int32_t i = 0; i < columns; ++i) {
        auto* s = static_cast<TCalcedSthlh*>(aDia.CalcedSthles.GetItem(i));
        const int32_t r = i + 1;
        sStrGrid->SetRowObject(r, s);
        // Without a catalogue the bare code stands in for the name.
        sStrGrid->SetCell(1, r, Works ? Works->GetsName(s->sCode) : std::to_string(s->sCode));
        sStrGrid->SetCellAlign(1, r, 0);
        sStrGrid->SetCell(2, r, s->Mhkos);
        sStrGrid->SetCell(3, r, s->mPlus);
        sStrGrid->SetCell(4, r, s->Embado);
        sStrGrid->SetCell(5, r, s->ePlus);
        sStrGrid->SetCell(6, r, s->trMetra);
    }
}

void TD_EmbForm::FormToDia()
{
    if (!Dia)
        return;
    // Starts at 1 to pass over the titles. GetCell stores straight into the record's fields, and a
    // row without a record is the blank filler of an empty section.
    for (int32_t r = 1; r < sStrGrid->RowCount(); ++r) {
        auto* s = static_cast<TCalcedSthlh*>(sStrGrid->RowObject(r));
        if (!s)
            continue;
        sStrGrid->GetCell(2, r, s->Mhkos);
        sStrGrid->GetCell(3, r, s->mPlus);
        sStrGrid->GetCell(4, r, s->Embado);
        sStrGrid->GetCell(5, r, s->ePlus);
        sStrGrid->GetCell(6, r, s->trMetra);
    }
    // Packing comes after the loop because it drops columns, and the rows still to be read hold
    // pointers to them. Afterwards the row objects must not be relied on until DiaToForm fills the
    // grid again.
    Dia->CalcedSthlesPack();
}

void TD_EmbForm::OkClick()
{
    // FlushCell reports whether the open cell could be committed. When it could not, the dialog
    // stays open; closing here would let FormToDia read a grid without the user's last entry.
    if (!sStrGrid->FlushCell()) {
        ShowMessageBox(TranslateText("Είστε σε κατάσταση διόρθωσης.") + "\r\n" +
                           TranslateText("Ολοκληρώστε τη διόρθωση και προσπαθήστε ξανά."),
                       TMsgKind::Error);
        return;
    }
    accept();
}

void TD_EmbForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Names 100 pixels; the numbers share the rest.
    for (TGridExtra* g : {emStrGrid, sStrGrid}) {
        g->setColumnWidth(0, 100);
        const int numbers = g->ColCount() - 2;
        // The widths are shared out over ColCount() - 2 columns, 2 in the first grid and 5 in the
        // second. A viewport of 540 leaves 440, so 220 or 88 each. The floor of 40 takes over in
        // the second grid below a width of 300, and its columns then run wider than the viewport.
        const int rest = std::max(g->viewport()->width() - 100, numbers * 40);
        for (int c = 1; c < g->columnCount(); ++c)
            g->setColumnWidth(c, rest / numbers);
        g->InitializeCols();
    }
}

void RegisterEmbForm()
{
    SectionCommands()["Ποσότητες"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set || !set->Diatomh)
            return;
        TD_EmbForm form(&Form);
        form.DiaToForm(*set->Diatomh, set->Ergasies.get());
        if (form.exec() != QDialog::Accepted)
            return;
        form.FormToDia();
        // Only a section window with an open control form has quantities on display to refresh;
        // for another window the values are written all the same.
        if (auto* window = dynamic_cast<TDiaForm*>(&Form); window && window->SectionControlForm)
            window->SectionControlForm->UpdateSgPosothtes();
    };
}

}  // namespace vialtro

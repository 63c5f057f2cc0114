/*
 * Edits which work a drawing layer becomes, on a private clone of the mapping. The buttons that
 * change the mapping alter DxfLayers first, set Edited and then call RefreshView, which rebuilds
 * the list, so row i of the list is entry i of the mapping. CurLayerName and CurTypId hold the
 * entry being prepared and are filled from the edit, the drawing selection and the combo box.
 * Apply passes the clone to OnApply, and closing with Edited still set asks first.
 */
#include "plan/ui/layer_to_task_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "graphics/drawing_line.h"
#include "graphics/grx.h"
#include "sections/works_catalogue.h"
#include "ui/form_translation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

// Works and Grx are kept as plain pointers and may be null: without Works the combo box stays
// empty, without Grx the layer button does nothing. Grx is read at each click of that button, so
// it has to outlive the form.
TLayerToTaskForm::TLayerToTaskForm(const TErgasies* Works, TGrx* Grx, const TDxfLayerList& Layers, QWidget* Owner)
    : QDialog(Owner), DxfLayers(Layers.Clone()), FWorks(Works), FGrx(Grx)
{
    setObjectName("TLayerToTaskForm");
    setWindowTitle(Tr("Αντιστοίχιση Επιπέδων - Εργασιών"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tr("Πίνακας ζευγών αντιστοίχισης"), this));
    lvLayers = new QTreeWidget(this);
    lvLayers->setObjectName("lvLayers");
    lvLayers->setRootIsDecorated(false);
    lvLayers->setSelectionBehavior(QAbstractItemView::SelectRows);
    // In-place editing is off because the rows only mirror DxfLayers; text typed into one would
    // not reach the mapping and would vanish at the next RefreshView.
    lvLayers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLayers->setHeaderLabels({Tr("Επίπεδο#Layer#"), Tr("Εργασία"), Tr("Ένωση")});
    lvLayers->setColumnWidth(0, 250);
    lvLayers->setColumnWidth(1, 250);
    lvLayers->setColumnWidth(2, 80);
    lvLayers->setMinimumSize(600, 220);
    layout->addWidget(lvLayers);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Tr("Επίπεδο#Layer#"), this), 0, 0);
    ledLayerName = new QLineEdit(this);
    ledLayerName->setObjectName("ledLayerName");
    grid->addWidget(ledLayerName, 0, 1);
    btnGetLayerName = new QPushButton(Tr("Επιλογή κειμένου#Select text#"), this);
    btnGetLayerName->setObjectName("btnGetLayerName");
    btnGetLayerName->setToolTip(Tr("Επιλογή κειμένου#Select text#"));
    grid->addWidget(btnGetLayerName, 0, 2);
    grid->addWidget(new QLabel(Tr("Εργασία"), this), 1, 0);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setMinimumWidth(280);
    grid->addWidget(ComboBox1, 1, 1);
    cbJoinable = new QCheckBox(Tr("Ένωση"), this);
    cbJoinable->setObjectName("cbJoinable");
    grid->addWidget(cbJoinable, 1, 2);
    layout->addLayout(grid);

    auto* row = new QHBoxLayout;
    btnAddLayer = new QPushButton(Tr("Προσθήκη"), this);
    btnDeleteLayer = new QPushButton(Tr("Διαγραφή"), this);
    btnDeleteAll = new QPushButton(Tr("Διαγραφή όλων"), this);
    btnApply = new QPushButton(Tr("Εφαρμογή"), this);
    btnCancel = new QPushButton(Tr("Έξοδος"), this);
    for (QPushButton* b : {btnAddLayer, btnDeleteLayer, btnDeleteAll})
        row->addWidget(b);
    row->addStretch();
    row->addWidget(btnApply);
    row->addWidget(btnCancel);
    layout->addLayout(row);

    connect(btnGetLayerName, &QPushButton::clicked, this, [this] { btnGetLayerNameClick(); });
    // textEdited fires for typing but not for setText, so RefreshView can write CurLayerName into
    // the edit without coming back here.
    connect(ledLayerName, &QLineEdit::textEdited, this,
            [this](const QString& t) { CurLayerName = t.toStdString(); });
    // An index of -1 means no current item; CurTypId then keeps its last code.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            CurTypId = ComboBox1->itemData(i).toInt();
    });
    connect(btnAddLayer, &QPushButton::clicked, this, [this] { btnAddLayerClick(); });
    connect(btnDeleteLayer, &QPushButton::clicked, this, [this] { btnDeleteLayerClick(); });
    connect(btnDeleteAll, &QPushButton::clicked, this, [this] { btnDeleteAllClick(); });
    connect(btnApply, &QPushButton::clicked, this, [this] { btnApplyClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    TranslateForm(this);
    // Last, because it fills ComboBox1 and lvLayers, which must exist by then.
    Init();
}

// Resets the entry being prepared and reloads the works, but leaves DxfLayers as it is.
void TLayerToTaskForm::Init()
{
    Edited = false;
    CurLayerName.clear();
    // Emptying and refilling the box changes its current index. With signals blocked the handler
    // does not run on a half-filled list, and CurTypId is set by hand below, to 0 when no work is
    // offered.
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    if (FWorks) {
        const TErgasiaChoices choices = FWorks->ErgasiesChoices(1, false, {});
        // A choice with no Work has no code to store and is skipped. The code travels as item
        // data, so the position in the box carries no meaning.
        for (const TErgasiaChoice& c : choices.Entries)
            if (c.Work)
                ComboBox1->addItem(QString::fromStdString(c.Text), c.Work->eCode());
    }
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    CurTypId = ComboBox1->count() > 0 ? ComboBox1->itemData(0).toInt() : 0;
    ComboBox1->blockSignals(false);
    RefreshView();
}

// Searches the combo box rather than FWorks, so the box must be filled before RefreshView runs. A
// code that is not offered, say 37, is shown as its number, so its entry can still be seen and
// deleted.
std::string TLayerToTaskForm::WorkName(int32_t Code) const
{
    for (int i = 0; i < ComboBox1->count(); ++i)
        if (ComboBox1->itemData(i).toInt() == Code)
            return ComboBox1->itemText(i).toStdString();
    return std::to_string(Code);
}

void TLayerToTaskForm::RefreshView()
{
    ledLayerName->setText(QString::fromStdString(CurLayerName));
    // Read before clear, which drops the current item; it is -1 when there was none.
    const int selected = lvLayers->currentIndex().row();
    lvLayers->clear();
    for (int32_t i = 0; i < DxfLayers->Count(); ++i) {
        const TDxfLayerItem* m = DxfLayers->Layer(i);
        auto* item = new QTreeWidgetItem(
            {QString::fromStdString(m->LayerName), QString::fromStdString(WorkName(m->TaskId)),
             m->JoinEndPoints ? Tr("Ναι") : Tr("Όχι")});
        lvLayers->addTopLevelItem(item);
    }
    // The selection returns by row number, not by entry. After row 1 of three is deleted the
    // former row 2 is selected; after row 2 is deleted, 2 is no longer below the count and no row
    // is selected here.
    if (selected >= 0 && selected < lvLayers->topLevelItemCount())
        lvLayers->setCurrentItem(lvLayers->topLevelItem(selected));
}

void TLayerToTaskForm::btnGetLayerNameClick()
{
    // Acts on exactly one selected item, and only if it is a TDrawingLine; otherwise the name
    // stays as it was.
    if (!FGrx || FGrx->SelectedItems.size() != 1)
        return;
    if (auto* line = dynamic_cast<TDrawingLine*>(FGrx->SelectedItems.front())) {
        CurLayerName = line->GetLayerName();
        RefreshView();
    }
}

void TLayerToTaskForm::btnAddLayerClick()
{
    // The name, the work and the check box are not reset afterwards, so similar entries can be
    // added one after another.
    auto item = std::make_unique<TDxfLayerItem>();
    item->LayerName = CurLayerName;
    item->JoinEndPoints = cbJoinable->isChecked();
    item->TaskId = CurTypId;
    DxfLayers->Add(std::move(item));
    Edited = true;
    RefreshView();
}

void TLayerToTaskForm::btnDeleteLayerClick()
{
    // The list row serves directly as the mapping index. No current row gives -1 and stops here,
    // before the question.
    const int row = lvLayers->currentIndex().row();
    if (row < 0 || row >= DxfLayers->Count())
        return;
    if (ShowMessageBoxEx(TranslateText("Η επιλεγμένη αντιστοίχιση θα διαγραφεί. Συνέχεια;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    DxfLayers->Delete(row);
    Edited = true;
    RefreshView();
}

void TLayerToTaskForm::btnDeleteAllClick()
{
    // Any answer but Yes leaves the mapping and Edited untouched.
    if (ShowMessageBoxEx(TranslateText("Θα διαγραφούν όλες οι διατομές. Συνέχεια;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    DxfLayers->Clear();
    Edited = true;
    RefreshView();
}

void TLayerToTaskForm::btnApplyClick()
{
    // OnApply gets a reference to the object the form goes on editing and destroys with itself, so
    // a receiver that keeps the mapping needs its own copy. Edited is cleared after the call, so
    // an exception from it leaves the changes marked as pending.
    if (OnApply)
        OnApply(*DxfLayers);
    Edited = false;
}

void TLayerToTaskForm::closeEvent(QCloseEvent* Event)
{
    // Ignoring the event keeps the form open. QDialog::closeEvent is not called, since it would
    // call reject and so ask for another close.
    if (Edited && ShowMessageBoxEx(TranslateText("Οι αλλαγές θα χαθούν. Συνέχεια;"), TMsgKind::Confirmation,
                                   MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes) {
        Event->ignore();
        return;
    }
    Event->accept();
}

// QDialog::reject would hide the form without a close event, and pending changes would be lost
// unasked.
void TLayerToTaskForm::reject()
{
    // Esc closes through the same question.
    close();
}

}  // namespace vialtro

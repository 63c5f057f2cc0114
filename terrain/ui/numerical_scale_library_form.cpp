#include "terrain/ui/numerical_scale_library_form.h"

#include "core/message_box.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "terrain/scale_libraries.h"
#include "terrain/ui/scale_library_grids.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {
namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

QTableWidget* Grid(QWidget* Parent, const char* Name, int Columns) { return ScaleLibraryGrid(Parent, Name, Columns); }

QPushButton* Tool(QWidget* Parent, const char* Name, const char* Caption)
{
    return ScaleLibraryTool(Parent, Name, Caption);
}

}  // namespace

TNumericalScaleLibraryForm::TNumericalScaleLibraryForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("NumericalScaleLibraryForm");
    setWindowTitle(Tx("Αριθμητικές Κλίμακες"));
    auto* box = new QVBoxLayout(this);
    auto* grids = new QGridLayout;
    sgListOfRealsGroups = Grid(this, "sgListOfRealsGroups", 1);
    sgListsOfReals = Grid(this, "sgListsOfReals", 1);
    sgListOfReals = Grid(this, "sgListOfReals", 3);
    sgListOfReals->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgListOfReals->setColumnWidth(0, 52);
    sgListOfReals->setColumnWidth(1, 8);
    // The names take the grids' whole width, the values the rest of theirs.
    sgListOfRealsGroups->horizontalHeader()->setStretchLastSection(true);
    sgListsOfReals->horizontalHeader()->setStretchLastSection(true);
    sgListOfReals->horizontalHeader()->setStretchLastSection(true);
    sgListOfReals->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (QTableWidget* g : {sgListOfRealsGroups, sgListsOfReals, sgListOfReals})
        g->setMinimumSize(136, 220);
    grids->addWidget(sgListOfRealsGroups, 0, 0);
    grids->addWidget(sgListsOfReals, 0, 1);
    grids->addWidget(sgListOfReals, 0, 2);

    auto tools = [](std::initializer_list<QWidget*> Items) {
        auto* row = new QVBoxLayout;
        for (QWidget* w : Items)
            row->addWidget(w);
        return row;
    };
    bnNewGroup = Tool(this, "bnNewGroup", "Νέα κατηγορία");
    bnCopyGroup = Tool(this, "bnCopyGroup", "Αντιγραφή κατηγορίας");
    bnDeleteGroup = Tool(this, "bnDeleteGroup", "Διαγραφή κατηγορίας");
    bnNewList = Tool(this, "bnNewList", "Νέα κλίμακα");
    bnCopyList = Tool(this, "bnCopyList", "Αντιγραφή κλίμακας");
    bnDeleteList = Tool(this, "bnDeleteList", "Διαγραφή κλίμακας");
    edValue = new QLineEdit(this);
    edValue->setObjectName("edValue");
    edValue->setToolTip(Tx("Τιμή προς εισαγωγή"));
    edValue->installEventFilter(this);
    bnInsertValue = Tool(this, "bnInsertValue", "Εισαγωγή τιμής");
    bnDeleteValue = Tool(this, "bnDeleteValue", "Διαγραφή τιμής");
    grids->addLayout(tools({bnNewGroup, bnCopyGroup, bnDeleteGroup}), 1, 0);
    grids->addLayout(tools({bnNewList, bnCopyList, bnDeleteList}), 1, 1);
    grids->addLayout(tools({edValue, bnInsertValue, bnDeleteValue}), 1, 2);
    box->addLayout(grids, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bnOk = Tool(this, "bnOk", "Εντάξει");
    bnCancel = Tool(this, "bnCancel", "Άκυρο");
    bnOk->setAutoDefault(false);
    bnCancel->setAutoDefault(false);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);

    connect(bnNewGroup, &QPushButton::clicked, this, [this] { NewGroupClick(); });
    connect(bnCopyGroup, &QPushButton::clicked, this, [this] { CopyGroupClick(); });
    connect(bnDeleteGroup, &QPushButton::clicked, this, [this] { DeleteGroupClick(); });
    connect(bnNewList, &QPushButton::clicked, this, [this] { NewListClick(); });
    connect(bnCopyList, &QPushButton::clicked, this, [this] { CopyListClick(); });
    connect(bnDeleteList, &QPushButton::clicked, this, [this] { DeleteListClick(); });
    connect(bnInsertValue, &QPushButton::clicked, this, [this] { InsertValueClick(); });
    connect(bnDeleteValue, &QPushButton::clicked, this, [this] { DeleteValueClick(); });
    connect(edValue, &QLineEdit::textChanged, this, [this] { UpdateButtons(); });
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sgListOfRealsGroups, &QTableWidget::itemSelectionChanged, this, [this] {
        if (FRefreshing || sgListOfRealsGroups->selectedItems().isEmpty())
            return;
        ListOfRealsGroupIndex = sgListOfRealsGroups->selectedItems().front()->row();
        ListOfRealsIndex = RealIndex = 0;
        Refresh();
    });
    connect(sgListsOfReals, &QTableWidget::itemSelectionChanged, this, [this] {
        if (FRefreshing || sgListsOfReals->selectedItems().isEmpty())
            return;
        ListOfRealsIndex = sgListsOfReals->selectedItems().front()->row();
        RealIndex = 0;
        Refresh();
    });
    connect(sgListOfReals, &QTableWidget::itemSelectionChanged, this, [this] {
        if (FRefreshing || sgListOfReals->selectedItems().isEmpty())
            return;
        RealIndex = sgListOfReals->selectedItems().front()->row();
        UpdateButtons();
    });
    // A changed name in the category or scale grid renames; an empty one
    // leaves the name.
    connect(sgListOfRealsGroups, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (FRefreshing || !ListOfRealsRoot || Item->text().isEmpty() || Item->row() >= ListOfRealsRoot->GroupCount())
            return;
        ListOfRealsRoot->GetGroup(Item->row()).Name = Item->text().toStdString();
    });
    connect(sgListsOfReals, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        TListOfRealsGroup* g = SelectedGroup();
        if (FRefreshing || !g || Item->text().isEmpty() || Item->row() >= g->ListCount())
            return;
        g->GetList(Item->row()).Name = Item->text().toStdString();
    });
    ListOfRealsRoot = std::make_unique<TListOfRealsGroup>();
    Refresh();
}

bool TNumericalScaleLibraryForm::eventFilter(QObject* Watched, QEvent* Event)
{
    // Enter in the value box inserts a valid value and goes no further.
    if (Watched == edValue && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (bnInsertValue->isEnabled())
                InsertValueClick();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TNumericalScaleLibraryForm::ImportLists()
{
    ListOfRealsRoot = std::make_unique<TListOfRealsGroup>();
    if (NumericalScaleLibrary)
        ListOfRealsRoot->CopyFrom(*NumericalScaleLibrary, false);
    ListOfRealsGroupIndex = ListOfRealsIndex = RealIndex = 0;
    Refresh();
}

void TNumericalScaleLibraryForm::ExportLists() const
{
    if (ListOfRealsRoot)
        ReplaceNumericalScaleLibrary(*ListOfRealsRoot);
}

TListOfRealsGroup* TNumericalScaleLibraryForm::SelectedGroup() const { return Selection().Group(); }

TListOfReals* TNumericalScaleLibraryForm::GetSelectedScale() const { return Selection().List(); }

std::optional<double> TNumericalScaleLibraryForm::ReadValue(const std::string& Text)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::string word = Text;
    double sign = 1;
    if (!word.empty() && (word[0] == '-' || word[0] == '+')) {
        sign = word[0] == '-' ? -1 : 1;
        word.erase(0, 1);
    }
    const QString w = QString::fromStdString(word);
    for (const char* name : {"Άπειρο", "άπειρο", "Απειρο"})
        if (w.compare(Tx(name), Qt::CaseInsensitive) == 0)
            return sign * inf;
    if (w.compare("INF", Qt::CaseInsensitive) == 0)
        return sign * inf;
    return ReadFiniteNumber(Text);
}

TScaleLibrarySelection<TListOfReals> TNumericalScaleLibraryForm::Selection() const
{
    auto* self = const_cast<TNumericalScaleLibraryForm*>(this);
    return {ListOfRealsRoot.get(), self->ListOfRealsGroupIndex, self->ListOfRealsIndex, self->RealIndex,
            [](TListOfReals& List) {
                List.Append(-std::numeric_limits<double>::infinity());
                List.Append(std::numeric_limits<double>::infinity());
            }};
}

void TNumericalScaleLibraryForm::NewGroupClick()
{
    if (Selection().NewGroup(*sgListOfRealsGroups))
        Refresh();
}

void TNumericalScaleLibraryForm::CopyGroupClick()
{
    if (Selection().CopyGroup(*sgListOfRealsGroups))
        Refresh();
}

void TNumericalScaleLibraryForm::DeleteGroupClick()
{
    if (Selection().DeleteGroup())
        Refresh();
}

void TNumericalScaleLibraryForm::NewListClick()
{
    if (Selection().NewList(*sgListsOfReals))
        Refresh();
}

void TNumericalScaleLibraryForm::CopyListClick()
{
    if (Selection().CopyList(*sgListsOfReals))
        Refresh();
}

void TNumericalScaleLibraryForm::DeleteListClick()
{
    if (Selection().DeleteList())
        Refresh();
}

void TNumericalScaleLibraryForm::InsertValueClick()
{
    TListOfReals* list = GetSelectedScale();
    const std::optional<double> v = ReadValue(edValue->text().trimmed().toStdString());
    if (!list || list->System || !v)
        return;
    list->Insert(*v);
    edValue->clear();
    Refresh();
}

void TNumericalScaleLibraryForm::DeleteValueClick()
{
    TListOfReals* list = GetSelectedScale();
    if (!list || list->System || list->Count() < 3 || RealIndex < 0 || RealIndex >= list->Count())
        return;
    list->DeleteValue(RealIndex);
    RealIndex = std::min(RealIndex, list->Count() - 1);
    Refresh();
}

void TNumericalScaleLibraryForm::Refresh()
{
    FRefreshing = true;
    Selection().FillNames(*sgListOfRealsGroups, *sgListsOfReals);
    const TListOfReals* list = GetSelectedScale();
    const int count = list ? list->Count() : 0;
    sgListOfReals->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        const double v = list->GetValue(i);
        const QString text = std::isinf(v) ? Tx(v < 0 ? "-Άπειρο" : "+Άπειρο") : QString::number(v, 'f', 2);
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sgListOfReals->setItem(i, 2, item);
    }
    if (RealIndex >= 0 && RealIndex < count)
        sgListOfReals->selectRow(RealIndex);
    FRefreshing = false;
    UpdateButtons();
}

void TNumericalScaleLibraryForm::UpdateButtons()
{
    const TListOfRealsGroup* g = SelectedGroup();
    const TListOfReals* list = GetSelectedScale();
    const bool editable = list && !list->System;
    bnDeleteGroup->setEnabled(g && !g->System && ListOfRealsRoot->GroupCount() > 1);
    bnDeleteList->setEnabled(list && !list->System && g->ListCount() > 1);
    edValue->setEnabled(editable);
    bnInsertValue->setEnabled(editable && ReadValue(edValue->text().trimmed().toStdString()).has_value());
    bnDeleteValue->setEnabled(editable && list->Count() >= 3);
}

}  // namespace vialtro

/*
 * Runs the dialog that manages a project's road sets: a list of them, texts on how far plan,
 * profile and cross sections agree, and pages that update one from another. ErgoToForm builds the
 * list from the project's manager, and the selection then drives the info lists, the automation
 * switches and the destinations. Updates go through the functions of the ErgoAdminServices hub,
 * and a button whose function is not registered is disabled. Project has to be set before the
 * dialog is first shown, because that is when it is filled. FFilling is held while the code writes
 * to the lists, so that their change signals are not taken for the user's actions.
 */
#include "app/ergo_admin_form.h"

#include "core/message_box.h"
#include "core/natural_compare.h"
#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "view3d/dialogs/t3d_update_form.h"
#include "profile/model/lse.h"
#include "road/road.h"
#include "diagrams/model/diagrammata.h"
#include "sections/project/sec_project_model.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "ui/form_translation.h"
#include "ui/workwindow/common_form.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTimeZone>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace vialtro {

// One hub serves the whole program, made on the first call. Its functions are empty until someone
// assigns them, and calling an empty std::function throws, so the callers here test a function
// before they use it.
TErgoAdminServices& ErgoAdminServices()
{
    static TErgoAdminServices services;
    return services;
}

namespace {

QString Q(const std::string& Text) { return QString::fromStdString(Text); }
QString Tr(const char* Text) { return Q(TranslateText(Text)); }

// Info lines carry MarkRole, rows of the road-set list IdRole and update options OptionIdRole. The
// last two share one number, which is harmless because they sit on items of different widgets.
constexpr int MarkRole = Qt::UserRole + 1;
constexpr int IdRole = Qt::UserRole;
constexpr int OptionIdRole = Qt::UserRole;

// A list item that sorts its caption in natural order (9 before 10).
class TRoadSetItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree calls this when it sorts. It compares the first column whatever column is sorted,
    // which fits the list because it is sorted by the name alone.
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        return LogicalStringCompare(text(0).toStdString(), Other.text(0).toStdString()) < 0;
    }
};

// The lines of the info lists: a selected line on the caption colour of an
// active window in white, else white with black; a marked line in red.
class TInfoLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the line entirely by itself without calling the base class, so icons, check boxes and
    // focus frames would not appear in these lists.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The highlight is taken from the Active colour group, so a selected line keeps its colour
        // when the window loses the focus. The mark is tested before the selection, so a marked
        // line stays red while it is selected.
        const bool selected = option.state & QStyle::State_Selected;
        const bool marked = index.data(MarkRole).toInt() == 1;
        p->save();
        p->fillRect(option.rect, selected ? option.palette.color(QPalette::Active, QPalette::Highlight) : Qt::white);
        p->setPen(marked ? QColor(255, 0, 0) : selected ? Qt::white : Qt::black);
        p->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop, index.data(Qt::DisplayRole).toString());
        p->restore();
    }
};

std::string Number(int64_t Value) { return std::to_string(Value); }

// Turns a count of days from 30/12/1899 into text, the fraction being the time of day. For example
// 1.25 is one day and 21600000 ms after the base, which prints as "31/12/1899 6:00:00".
std::string DateText(double Days)
{
    // Day counts carry no zone: they are read as they were written.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), QTimeZone::utc());
    // Rounding to whole milliseconds keeps a fraction that a double can't hold exactly from
    // falling just under a second and printing the one before it.
    const QDateTime moment = base.addMSecs(static_cast<qint64>(std::llround(Days * 86400000.0)));
    return moment.toString("d/M/yyyy H:mm:ss").toStdString();
}

void AddLine(QListWidget& List, const std::string& Text, bool Marked = false)
{
    // The item adds itself to the list given as its parent, and the list owns it from then on.
    auto* item = new QListWidgetItem(Q(Text), &List);
    item->setData(MarkRole, Marked ? 1 : 0);
}

// Appends to the last line (the Part's texts continue a line with a blank).
void AppendLine(QListWidget& List, const std::string& Text, bool Marked)
{
    // With no line to continue, the text starts one, so callers need not check for an empty list.
    if (List.count() == 0) {
        AddLine(List, Text, Marked);
        return;
    }
    QListWidgetItem* last = List.item(List.count() - 1);
    // The mark is set here but not cleared: an unmarked text added to a red line leaves the whole
    // line red.
    last->setText(last->text() + " " + Q(Text));
    if (Marked)
        last->setData(MarkRole, 1);
}

}  // namespace

// Builds the widgets and their connections by hand, without touching the project, which is not
// known yet. The object names are set so that widgets can be found by name.
TErgoAdminForm::TErgoAdminForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("ErgoAdminForm");
    setWindowTitle(Tr("Διαχείριση Έργου"));
    auto* all = new QVBoxLayout(this);

    // The road-set list with its tool buttons.
    auto* tools = new QHBoxLayout();
    btnRename = new QToolButton(this);
    btnRename->setObjectName("btnRename");
    btnRename->setText(Tr("Μετονομασία"));
    connect(btnRename, &QToolButton::clicked, this, [this] { btnRenameClick(); });
    btnDelete = new QToolButton(this);
    btnDelete->setObjectName("btnDelete");
    btnDelete->setText(Tr("Διαγραφή"));
    DelPopup = new QMenu(this);
    DelPopup->setObjectName("DelPopup");
    // Makes one entry of the delete menu. The kind is captured by value, since the parameter is
    // gone by the time the entry is clicked.
    const auto del = [this](const char* name, const char* caption, TDeleteKind kind) {
        QAction* a = DelPopup->addAction(Tr(caption));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, kind] { miDelClick(kind); });
        return a;
    };
    miDelAll = del("miDelAll", "Διαγραφή Όλων", TDeleteKind::All);
    miDelRoad = del("miDelRoad", "Διαγραφή Δρόμου", TDeleteKind::Road);
    miDelLse = del("miDelLse", "Διαγραφή Μηκοτομής", TDeleteKind::Profile);
    miDelSec = del("miDelSec", "Διαγραφή Διατομών", TDeleteKind::Sections);
    miDelCompSec = del("miDelCompSec", "Διαγραφή Σύνθετων Διατομών", TDeleteKind::CompositeSections);
    // The entries are enabled as the menu opens, so they follow the selection of that moment.
    connect(DelPopup, &QMenu::aboutToShow, this, [this] { DelPopupPopup(); });
    btnDelete->setMenu(DelPopup);
    // The button has two parts: the arrow opens the menu, while a click on the button itself
    // deletes the whole road set, like the first menu entry.
    btnDelete->setPopupMode(QToolButton::MenuButtonPopup);
    connect(btnDelete, &QToolButton::clicked, this, [this] { miDelClick(TDeleteKind::All); });
    tools->addWidget(btnRename);
    tools->addWidget(btnDelete);
    tools->addStretch(1);
    all->addLayout(tools);

    ListView = new QTreeWidget(this);
    ListView->setObjectName("ListView");
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A name is edited in place, with the edit key or a click on a row already selected. The
    // result comes back through itemChanged.
    ListView->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Clicks on the header are turned off so that the list stays sorted by name.
    ListView->header()->setSectionsClickable(false);
    ListView->setHeaderLabels({Tr("Δρόμος"), Tr("Οριζοντιογραφία"), Tr("Μηκοτομή"), Tr("Διατομές"),
                               Tr("Σύνθετες Διατομές")});
    const int widths[] = {110, 120, 120, 100, 130};
    for (int c = 0; c < 5; ++c)
        ListView->setColumnWidth(c, widths[c]);
    // While ErgoToForm fills the list this does nothing; ErgoToForm refreshes the dependent parts
    // once at its end.
    connect(ListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (FFilling)
            return;
        const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
        ListViewSelectItem(selected.isEmpty() ? nullptr : selected.front(), !selected.isEmpty());
    });
    // itemChanged also fires for changes made by code, hence the FFilling test. Column 0 holds the
    // name, and a change there means a rename.
    connect(ListView, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!FFilling && column == 0)
            ListViewEdited(item);
    });
    all->addWidget(ListView, 2);

    // The three info lists.
    auto* info = new QGridLayout();
    // Makes one column of the info grid, the caption in row 0 above the list in row 1. The
    // delegate belongs to its list and is deleted with it.
    const auto infoList = [&](const char* name, const char* caption, int column) {
        auto* label = new QLabel(Tr(caption), this);
        auto* list = new QListWidget(this);
        list->setObjectName(name);
        list->setItemDelegate(new TInfoLineDelegate(list));
        list->setWordWrap(false);
        info->addWidget(label, 0, column);
        info->addWidget(list, 1, column);
        return list;
    };
    OrizListBox = infoList("OrizListBox", "Οριζοντιογραφία", 0);
    LseListBox = infoList("LseListBox", "Μηκοτομή", 1);
    SecListBox = infoList("SecListBox", "Διατομές", 2);
    all->addLayout(info, 1);

    // The pages.
    pcPages = new QTabWidget(this);
    pcPages->setObjectName("pcPages");
    auto* updates = new QWidget();
    updates->setObjectName("tsUpdates");
    auto* updateGrid = new QGridLayout(updates);
    ListSource = new QComboBox(updates);
    ListSource->setObjectName("ListSource");
    ListDestination = new QComboBox(updates);
    ListDestination->setObjectName("ListDestination");
    ListOptions = new QListWidget(updates);
    ListOptions->setObjectName("ListOptions");
    ListSource->setMinimumWidth(180);
    ListDestination->setMinimumWidth(180);
    btnUpdate = new QPushButton(Tr("Ενημέρωση"), updates);
    btnUpdate->setObjectName("btnUpdate");
    // The activated signal comes from a choice by the user, not from setCurrentIndex. Code that
    // sets these combo boxes therefore has to refill what depends on them itself, as QuickUpdate
    // does.
    connect(ListSource, &QComboBox::activated, this, [this] { FillDestinations(); });
    connect(ListDestination, &QComboBox::activated, this, [this] { FillUpdateOptions(); });
    connect(btnUpdate, &QPushButton::clicked, this, [this] { btnUpdateClick(false); });
    updateGrid->addWidget(ListSource, 0, 0);
    updateGrid->addWidget(ListDestination, 1, 0);
    updateGrid->addWidget(btnUpdate, 2, 0);
    updateGrid->addWidget(ListOptions, 0, 1, 4, 1);
    auto* quick = new QGroupBox(Tr("Γρήγορη ενημέρωση"), updates);
    quick->setObjectName("gbQuick");
    auto* quickColumn = new QVBoxLayout(quick);
    const auto quickButton = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(Tr(caption), quick);
        b->setObjectName(name);
        quickColumn->addWidget(b);
        return b;
    };
    AAAbHorToLse = quickButton("AAAbHorToLse", "Από Οριζοντιογραφία σε Μηκοτομή");
    bHorToSec = quickButton("bHorToSec", "Από  Οριζοντιογραφία σε Διατομές");
    bSecToHor = quickButton("bSecToHor", "Από Διατομές σε Οριζοντιογραφία");
    bLseToHor = quickButton("bLseToHor", "Από Μηκοτομή σε Οριζοντιογραφία");
    bCreateOrUpdateT3dObject = quickButton("bCreateOrUpdateT3dObject", "Δημιουργία 3D με βάση το τρέχον έδαφος");
    // The second number is a position in the destination list, not a destination code.
    // QuickUpdate(1, 1, ...) takes the second entry under the profile, which is the plan with code
    // 0, and QuickUpdate(0, 1, ...) the second under the plan, the sections with code 2.
    connect(AAAbHorToLse, &QPushButton::clicked, this, [this] { QuickUpdate(0, 0, false); });
    // The one quick button that asks for a rebuild, which replaces the ticked options with a
    // single hub member.
    connect(bHorToSec, &QPushButton::clicked, this, [this] { QuickUpdate(0, 1, true); });
    connect(bSecToHor, &QPushButton::clicked, this, [this] { QuickUpdate(2, 0, false); });
    connect(bLseToHor, &QPushButton::clicked, this, [this] { QuickUpdate(1, 1, false); });
    connect(bCreateOrUpdateT3dObject, &QPushButton::clicked, this, [this] { bCreateOrUpdateT3dObjectClick(); });
    updateGrid->addWidget(quick, 0, 2, 4, 1);
    updateGrid->setColumnStretch(1, 1);
    ListOptions->setMinimumWidth(220);
    pcPages->addTab(updates, Tr("Ενημερώσεις"));

    auto* automations = new QWidget();
    automations->setObjectName("tsAutomations");
    auto* automationColumn = new QVBoxLayout(automations);
    chkAutomations = new QListWidget(automations);
    chkAutomations->setObjectName("chkAutomations");
    // The order of these captions is the index used in ShowAutomations and
    // chkAutomationsClickCheck. Moving one here without the other two arrays would tie a tick to
    // another switch.
    for (const char* caption : {"Εδάφους Μηκοτομής από Οριζοντιογραφία", "Ερυθράς Μηκοτομής από Οριζοντιογραφία",
                                "Διατομών από Οριζοντιογραφία", "Οριζοντιογραφίας από Διατομές"}) {
        auto* item = new QListWidgetItem(Tr(caption), chkAutomations);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // Connected after the items are made, so that setting their first check state does not reach
    // the handler.
    connect(chkAutomations, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!FFilling)
            chkAutomationsClickCheck(chkAutomations->row(item));
    });
    automationColumn->addWidget(chkAutomations);
    pcPages->addTab(automations, Tr("Αυτοματισμοί"));
    all->addWidget(pcPages, 2);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    btnOk = new QPushButton(Tr("Εντάξει"), this);
    btnOk->setObjectName("btnOk");
    // There is nothing to cancel: the actions of the dialog change the project at once, so OK just
    // closes it.
    connect(btnOk, &QPushButton::clicked, this, [this] { accept(); });
    bottom->addWidget(btnOk);
    all->addLayout(bottom);

    TranslateForm(this);
    pcPages->setCurrentIndex(0);
    resize(820, 620);
}

TErgoAdminForm::~TErgoAdminForm() = default;

// Fills the dialog on its first show instead of in the constructor, since the caller sets Project
// and ClientForm in between.
void TErgoAdminForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // A window can get further show events, for example when it is restored. Filling again would
    // throw away the chosen source, destination and options.
    if (FShown)
        return;
    FShown = true;
    // FShown is already set here, so the message about the missing project comes once. The dialog
    // stays open with empty lists.
    if (!Project) {
        ShowMessageBox(TranslateText("Δεν βρέθηκε έργο."), TMsgKind::Information);
        return;
    }
    // The list goes first. The button states it computes at its end are provisional, as the combo
    // boxes are still empty; FillDestinations computes them again.
    ErgoToForm();
    FillSources();
    FillDestinations();
}

void TErgoAdminForm::keyPressEvent(QKeyEvent* Event)
{
    // Escape closes with accept, so the caller gets the same result as from OK and not the
    // rejection that QDialog would give.
    if (Event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

// ---- the list ----

TRoadSet* TErgoAdminForm::RoadSetOfItem(QTreeWidgetItem* Item) const
{
    // Rows hold the id and not a pointer, so a row that outlives its road set leads to a lookup
    // instead of a dangling pointer. Callers check the result for null.
    if (!Item || !Project || !Project->Manager)
        return nullptr;
    return Project->Manager->RoadSetById(Item->data(0, IdRole).toInt());
}

// Returns the ids with the leading road set in front and the others in list order. The front one
// decides what the info lists, the automations, the delete menu and the rename work on. With rows
// 4, 7, 9, of which 7 and 9 are selected and 9 is current, the result is 9, 7.
std::vector<int32_t> TErgoAdminForm::SelectedRoadSets() const
{
    std::vector<int32_t> ids;
    const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
    QTreeWidgetItem* first = nullptr;
    // The topmost selected row leads unless the current row is selected too.
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        if (ListView->topLevelItem(i)->isSelected()) {
            first = ListView->topLevelItem(i);
            break;
        }
    // The current item, when selected, is the one the user chose first.
    if (QTreeWidgetItem* current = ListView->currentItem(); current && current->isSelected())
        first = current;
    // An empty result means that nothing is selected; callers rely on this before they take
    // front().
    if (!first)
        return ids;
    ids.push_back(first->data(0, IdRole).toInt());
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView->topLevelItem(i);
        if (item->isSelected() && item != first)
            ids.push_back(item->data(0, IdRole).toInt());
    }
    return ids;
}

// The road set that the work window is showing, or -1 for none. A current item decides alone: one
// that is not a road gives -1, even in a profile or sections view.
int32_t TErgoAdminForm::WorkWindowRoadSet() const
{
    TGrx* view = ClientForm ? ClientForm->Grx() : nullptr;
    if (!view)
        return -1;
    if (view->CurrentItem()) {
        if (auto* road = dynamic_cast<TRoad*>(view->CurrentItem()))
            return road->RoadSetID;
        return -1;
    }
    if (auto* shown = dynamic_cast<TProjectView*>(view);
        shown && (shown->ViewType() == ViewTypeProfile || shown->ViewType() == ViewTypeSections))
        return shown->RoadSetId();
    return -1;
}

// Rebuilds the list from the manager and keeps the selection by id. It runs when the dialog opens
// and again after updates and deletions. It does not touch the source, destination or options, so
// the same update can be repeated.
void TErgoAdminForm::ErgoToForm()
{
    if (!Project || !Project->Manager)
        return;
    ListView->setColumnWidth(0, 120);
    // Read before the list is cleared, as the selection lives in the rows. With nothing selected,
    // as on opening, the road of the work window is proposed instead.
    std::vector<int32_t> remembered = SelectedRoadSets();
    if (remembered.empty())
        if (const int32_t shown = WorkWindowRoadSet(); shown >= 0)
            remembered.push_back(shown);
    // Without this, the selections made below would run the selection handler on a list that is
    // only partly filled.
    FFilling = true;
    // Sorting is off while the list is emptied and on again before the rows are added, so that
    // each row goes to its sorted place as it is inserted.
    ListView->setSortingEnabled(false);
    ListView->clear();
    ListView->setSortingEnabled(true);
    ListView->sortByColumn(0, Qt::AscendingOrder);
    for (const auto& set : Project->Manager->RoadSets) {
        auto* item = new TRoadSetItem();
        item->setText(0, Q(set->Name));
        item->setData(0, IdRole, set->Id);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        auto* road = Project->Horiz ? dynamic_cast<TRoad*>(Project->Horiz->RoadByRoadSetId(set->Id)) : nullptr;
        // The set's flags are asked before the project, so a part that the flags say is absent
        // shows as missing whatever the lookup would return.
        TProfileModel* profile = set->LseExists ? Project->LseByRoadSetId(set->Id) : nullptr;
        TSectionSetModel* sections = set->SecExists ? Project->SecByRoadSetId(set->Id, false) : nullptr;
        TSectionSetModel* composite = set->CompSecExists ? Project->SecByRoadSetId(set->Id, true) : nullptr;
        // A star in front of a cell says that the data was taken from a build that is no longer
        // the current one.
        const auto cell = [](bool Marked, const std::string& Text) { return Q((Marked ? "* " : "") + Text); };
        if (road) {
            // Compared only when the road has taken an update from sections. If it took build 3
            // and the sections are now at build 4, the cell is starred.
            const bool marked = road->BuildInfo.SecBuildNo > 0 && sections &&
                                sections->BuildInfo().SecBuildNo != road->BuildInfo.SecBuildNo;
            item->setText(1, cell(marked, TranslateTextFmt("%s διατομές#HOR#",
                                                           {Number(int64_t(road->DiaPlaceList.size()))})));
        } else {
            item->setText(1, Tr("δεν υπάρχει"));
        }
        if (profile) {
            // The profile remembers the build number of the road it was made from; another number
            // on the road now means that the road has changed since.
            const bool marked = road && road->BuildInfo.RoadBuildNo != profile->BuildInfo().RoadBuildNo;
            item->setText(2, cell(marked, TranslateTextFmt("%s διατομές#HOR#",
                                                           {Number(int64_t(profile->SectionStations().size()))})));
        } else {
            item->setText(2, Tr("δεν υπάρχει"));
        }
        if (sections) {
            const TBuildInfo b = sections->BuildInfo();
            // The sections depend on both the road and the profile, so either one can make them
            // outdated. A negative number means that no update was taken from that side, and it is
            // left out of the comparison.
            const bool marked = (b.RoadBuildNo >= 0 && road && road->BuildInfo.RoadBuildNo != b.RoadBuildNo) ||
                                (b.LseBuildNo >= 0 && profile && profile->BuildInfo().LseBuildNo != b.LseBuildNo);
            item->setText(3, cell(marked, TranslateTextFmt("%s διατομές#CSEC#",
                                                           {Number(int64_t(sections->SectionStations().size()))})));
        } else {
            item->setText(3, Tr("δεν υπάρχουν"));
        }
        if (composite)
            item->setText(4, Q(TranslateTextFmt("%s διατομές#CSEC#",
                                                {Number(int64_t(composite->SectionStations().size()))})));
        else
            item->setText(4, Tr("δεν υπάρχουν"));
        // The row joins the tree before it is selected, because the selection is kept by the tree
        // and a loose item has none.
        ListView->addTopLevelItem(item);
        if (std::find(remembered.begin(), remembered.end(), set->Id) != remembered.end())
            item->setSelected(true);
    }
    // When none of the remembered road sets is left, for example after deleting them, the first
    // row is taken so that the commands have something to work on.
    if (ListView->topLevelItemCount() > 0 && ListView->selectedItems().isEmpty())
        ListView->topLevelItem(0)->setSelected(true);
    // The first remembered road set stays the first selected.
    for (int i = 0; i < ListView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView->topLevelItem(i);
        // Makes the leading road set the current row again. NoUpdate moves the current row without
        // altering a selection of several rows.
        if (item->isSelected() && (remembered.empty() || item->data(0, IdRole).toInt() == remembered.front())) {
            ListView->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            break;
        }
    }
    FFilling = false;
    // The selection handler was held off during the filling, so the info and the automations are
    // shown here.
    const QList<QTreeWidgetItem*> selected = ListView->selectedItems();
    if (!selected.isEmpty())
        if (TRoadSet* set = Project->Manager->RoadSetById(SelectedRoadSets().front())) {
            ShowRoadSetInfo(*set);
            ShowAutomations(*set);
        }
    UpdateCommandStates();
}

// A new selection starts over with the destinations: the first one is chosen and its options go
// back to their default ticks.
void TErgoAdminForm::ListViewSelectItem(QTreeWidgetItem* Item, bool Selected)
{
    FillDestinations();
    if (Selected)
        if (TRoadSet* set = RoadSetOfItem(Item)) {
            ShowRoadSetInfo(*set);
            ShowAutomations(*set);
        }
    UpdateCommandStates();
}

void TErgoAdminForm::ShowRoadSetInfo(TRoadSet& RoadSet)
{
    ShowPlanInfo(RoadSet);
    ShowProfileInfo(RoadSet);
    ShowSectionsInfo(RoadSet);
}

// Tells whether the road is calculated, its build, and whether the sections it was last updated
// from are still the current ones. Each early return leaves out the lines that would have no
// meaning without the step before.
void TErgoAdminForm::ShowPlanInfo(TRoadSet& RoadSet)
{
    OrizListBox->clear();
    auto* road = Project && Project->Horiz ? dynamic_cast<TRoad*>(Project->Horiz->RoadByRoadSetId(RoadSet.Id))
                                           : nullptr;
    if (!road)
        return;
    if (!road->Calculated) {
        AddLine(*OrizListBox, TranslateText("Ο δρόμος δεν είναι υπολογισμένος."));
        return;
    }
    const TBuildInfo& b = road->BuildInfo;
    AddLine(*OrizListBox, TranslateText("Ο δρόμος είναι υπολογισμένος."));
    AddLine(*OrizListBox, TranslateTextFmt("Έκδοση δρόμου: %s (%s)", {Number(b.RoadBuildNo), DateText(b.RoadBuildDate)}));
    // Build numbers of sections that were taken over start from 1, so anything lower reads as no
    // update from sections.
    if (b.SecBuildNo < 1) {
        AddLine(*OrizListBox, TranslateText("Δεν έχει γίνει ενημέρωση από Διατομές."));
        return;
    }
    AddLine(*OrizListBox, TranslateTextFmt("Έχει γίνει ενημέρωση από Διατομές έκδοσης %s (%s)",
                                           {Number(b.SecBuildNo), DateText(b.SecBuildDate)}));
    // Continues the line above with the verdict. When the sections no longer exist there is
    // nothing to compare and the line ends as it is.
    if (TSectionSetModel* sections = RoadSet.SecExists ? Project->SecByRoadSetId(RoadSet.Id, false) : nullptr) {
        if (sections->BuildInfo().SecBuildNo == b.SecBuildNo)
            AppendLine(*OrizListBox, TranslateText("και είναι συγχρονισμένος με αυτές."), false);
        else
            AppendLine(*OrizListBox, TranslateText("αλλά οι Διατομές έχουν μεταβλήθεί."), true);
    }
}

// Compares the road build stored in the profile with the road as it is now, then reports on the
// grade line.
void TErgoAdminForm::ShowProfileInfo(TRoadSet& RoadSet)
{
    LseListBox->clear();
    TProfileModel* profile = RoadSet.LseExists && Project ? Project->LseByRoadSetId(RoadSet.Id) : nullptr;
    if (!profile)
        return;
    const TBuildInfo b = profile->BuildInfo();
    AddLine(*LseListBox, TranslateTextFmt("Έχει γίνει ενημέρωση από δρόμο Οριζοντιογραφίας έκδοσης %s (%s)",
                                          {Number(b.RoadBuildNo), DateText(b.RoadBuildDate)}));
    if (auto* road = Project->Horiz ? dynamic_cast<TRoad*>(Project->Horiz->RoadByRoadSetId(RoadSet.Id)) : nullptr) {
        if (road->BuildInfo.RoadBuildNo == b.RoadBuildNo)
            AppendLine(*LseListBox, TranslateText("και είναι συγχρονισμένη με αυτόν."), false);
        else
            AppendLine(*LseListBox, TranslateText("αλλά ο δρόμος έχει μεταβληθεί."), true);
    }
    // The grade line counts as calculated when the profile is a TLse with at least one entry in
    // PLines; its build number is shown in that case alone.
    auto* lse = dynamic_cast<TLse*>(profile);
    if (!lse || lse->PLines.Empty()) {
        AddLine(*LseListBox, TranslateText("Η ερυθρά δεν είναι υπολογισμένη."));
        return;
    }
    AddLine(*LseListBox, TranslateText("Η ερυθρά είναι υπολογισμένη."));
    AddLine(*LseListBox, TranslateTextFmt("Έκδοση ερυθράς: %s (%s)", {Number(b.LseBuildNo), DateText(b.LseBuildDate)}));
}

// Gives the build of the sections, how many are calculated, and then for road and profile in turn
// the build they were updated from and whether it still holds.
void TErgoAdminForm::ShowSectionsInfo(TRoadSet& RoadSet)
{
    SecListBox->clear();
    TSectionSetModel* sections = RoadSet.SecExists && Project ? Project->SecByRoadSetId(RoadSet.Id, false) : nullptr;
    if (!sections)
        return;
    const TBuildInfo b = sections->BuildInfo();
    AddLine(*SecListBox, TranslateTextFmt("Έκδοση : %s (%s).", {Number(b.SecBuildNo), DateText(b.SecBuildDate)}));
    const int64_t total = static_cast<int64_t>(sections->SectionStations().size());
    // Counting the calculated sections is left to the hub; without that function the first line
    // just omits this part.
    const auto& count = ErgoAdminServices().CalculatedSectionCount;
    if (count) {
        const int64_t done = count(*sections);
        if (done == total)
            AppendLine(*SecListBox, TranslateText("Οι διατομές είναι όλες υπολογισμένες.#CSEC#"), false);
        else
            AppendLine(*SecListBox, TranslateTextFmt("Έχουν υπολογιστεί %s διατομές.#CSEC#", {Number(done)}), false);
    }
    auto* road = Project->Horiz ? dynamic_cast<TRoad*>(Project->Horiz->RoadByRoadSetId(RoadSet.Id)) : nullptr;
    // A negative number says that no update was ever taken from the road; 0 and above is a build
    // to compare. The profile's number below is read the same way.
    if (b.RoadBuildNo < 0) {
        AddLine(*SecListBox, TranslateText("Δεν έχει γίνει ενημέρωση από δρόμο Οριζοντιογραφίας."));
    } else {
        AddLine(*SecListBox, TranslateTextFmt("Έχει γίνει ενημέρωση από δρόμο Οριζοντιογραφίας έκδοσης %s (%s).",
                                              {Number(b.RoadBuildNo), DateText(b.RoadBuildDate)}));
        // A source that has been deleted is mentioned in plain black, while one that has changed
        // marks the line red, since the latter can be put right by another update.
        if (!road)
            AppendLine(*SecListBox, TranslateText("αλλά ο δρόμος έχει διαγραφεί."), false);
        else if (road->BuildInfo.RoadBuildNo != b.RoadBuildNo)
            AppendLine(*SecListBox, TranslateText("αλλά ο δρόμος έχει μεταβληθεί."), true);
    }
    TProfileModel* profile = RoadSet.LseExists ? Project->LseByRoadSetId(RoadSet.Id) : nullptr;
    if (b.LseBuildNo < 0) {
        AddLine(*SecListBox, TranslateText("Δεν έχει γίνει ενημέρωση από Μηκοτομή."));
    } else {
        AddLine(*SecListBox, TranslateTextFmt("Υπολογισμός διατομών με ερυθρά έκδοσης %s (%s).",
                                              {Number(b.LseBuildNo), DateText(b.LseBuildDate)}));
        if (!profile)
            AppendLine(*SecListBox, TranslateText("αλλά η μηκοτομή έχει διαγραφεί."), false);
        else if (profile->BuildInfo().LseBuildNo != b.LseBuildNo)
            AppendLine(*SecListBox, TranslateText("αλλά η ερυθρά έχει μεταβληθεί."), true);
    }
}

// Shows the switches of one road set. FFilling keeps the ticks set here from being written back as
// if the user had clicked them.
void TErgoAdminForm::ShowAutomations(TRoadSet& RoadSet)
{
    FFilling = true;
    const bool states[] = {RoadSet.AutoUpdateOrizToLseGround, RoadSet.AutoUpdateOrizToLsePoly,
                           RoadSet.AutoUpdateOrizToSec, RoadSet.AutoUpdateSecToOriz};
    for (int i = 0; i < 4; ++i)
        chkAutomations->item(i)->setCheckState(states[i] ? Qt::Checked : Qt::Unchecked);
    FFilling = false;
}

// Writes a tick to the leading road set alone, even when several are selected, because that is the
// one whose switches are shown.
void TErgoAdminForm::chkAutomationsClickCheck(int Index)
{
    const std::vector<int32_t> ids = SelectedRoadSets();
    TRoadSet* set = ids.empty() || !Project ? nullptr : Project->Manager->RoadSetById(ids.front());
    if (!set || Index < 0 || Index > 3)
        return;
    const bool on = chkAutomations->item(Index)->checkState() == Qt::Checked;
    // The same order as the captions and as the states in ShowAutomations.
    bool* switches[] = {&set->AutoUpdateOrizToLseGround, &set->AutoUpdateOrizToLsePoly, &set->AutoUpdateOrizToSec,
                        &set->AutoUpdateSecToOriz};
    // A tick that changes nothing must not mark the project as changed.
    if (*switches[Index] == on)
        return;
    // The switches are saved with the road set.
    *switches[Index] = on;
    Project->MarkChanged();
}

// ---- destinations and options ----

void TErgoAdminForm::FillSources()
{
    // The position in this list is the source code used throughout: 0 plan, 1 profile, 2 sections.
    // New entries therefore have to keep this order.
    ListSource->clear();
    for (const char* caption : {"Από Οριζοντιογραφία", "Από Μηκοτομή", "Από Διατομές"})
        ListSource->addItem(Tr(caption));
    ListSource->setCurrentIndex(0);
}

// Lists the destinations that the chosen source can update. The code travels as the entry's data,
// since its position depends on the source: 0 plan, 1 profile, 2 sections, 3 composite sections.
void TErgoAdminForm::FillDestinations()
{
    ListDestination->clear();
    const auto add = [this](const char* caption, int code) { ListDestination->addItem(Tr(caption), code); };
    switch (ListSource->currentIndex()) {
    case 0:
        add("Σε Μηκοτομή", 1);
        add("Σε Διατομές", 2);
        add("Σε Σύνθετες Διατομές", 3);
        break;
    case 1:
        add("Σε Διατομές", 2);
        add("Σε Οριζοντιογραφία", 0);
        break;
    case 2:
        add("Σε Οριζοντιογραφία", 0);
        add("Σε Μηκοτομή", 1);
        break;
    default:
        break;
    }
    if (ListDestination->count() > 0)
        ListDestination->setCurrentIndex(0);
    // Setting the index above sends no activated signal, so the options are refilled from here.
    FillUpdateOptions();
}

int TErgoAdminForm::SelectedDestination() const
{
    // -1 stands for an empty list, which FillUpdateOptions and UpdateCommandStates take as nothing
    // to update.
    return ListDestination->currentIndex() >= 0 ? ListDestination->currentData().toInt() : -1;
}

void TErgoAdminForm::AddUpdateOption(const std::string& Caption, int Id, bool Checked)
{
    auto* item = new QListWidgetItem(Q(Caption), ListOptions);
    // Items can be ticked but not selected, so no highlight suggests a choice that has no effect.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setData(OptionIdRole, Id);
    item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

// Offers the options that fit the source and destination, with their default ticks; earlier ticks
// are lost. The ids have a meaning only within a pair: 3 is a ground line from the plan to the
// profile, but the creation of sections from the profile to the sections.
void TErgoAdminForm::FillUpdateOptions()
{
    ListOptions->clear();
    const int source = ListSource->currentIndex();
    const int destination = SelectedDestination();
    if (source < 0 || destination < 0) {
        UpdateCommandStates();
        return;
    }
    const auto add = [this](const char* caption, int id, bool checked) {
        AddUpdateOption(TranslateText(caption), id, checked);
    };
    if (source == 0 && destination == 1) {
        add("Ενημέρωση εδάφους", 0, true);
        // The two leading blanks indent this entry, as it refines the ground update above it.
        AddUpdateOption("  " + TranslateText("Σε νέα γραμμή εδάφους"), 12, false);
        add("Ενημέρωση ερυθράς", 2, true);
        add("Έδαφος οριογρ. Οδοστρώματος", 3, false);
        add("Έδαφος οριογρ. Καταστρώματος", 4, false);
        add("Ενημέρωση τεχνικών", 8, true);
    } else if (source == 0 && destination == 2) {
        add("Ενημέρωση εδάφους", 0, true);
        add("Συγχρονισμός διατομών", 5, true);
        add("Επιλεκτική ενημέρωση γραμμής", 9, false);
    } else if (source == 0 && destination == 3) {
        add("Ενημέρωση εδάφους", 0, true);
    } else if (source == 1 && destination == 0) {
        add("Ενημέρωση ερυθράς", 2, true);
        add("Ενημέρωση τεχνικών", 8, true);
    } else if (source == 1 && destination == 2) {
        add("Ενημέρωση ερυθράς", 2, true);
        add("Δημιουργία διατομών", 3, false);
    } else if (source == 2 && destination == 0) {
        add("Ενημέρωση οριογραμμών", 4, true);
        add("Ενημέρωση τοιχίων", 7, false);
        add("Ενημέρωση παγγίνων", 10, false);
        add("Επιλεκτική ενημέρωση γραμμής", 9, false);
    } else if (source == 2 && destination == 1) {
        add("Ενημέρωση εδάφους", 0, true);
        add("Ενήμερωση σε απόσταση", 6, false);
    }
    UpdateCommandStates();
}

// An id that the current pair does not offer reads as not ticked, so an update may ask for an
// option without knowing whether it is listed.
bool TErgoAdminForm::IsUpdateOptionChecked(int Id) const
{
    for (int i = 0; i < ListOptions->count(); ++i)
        if (ListOptions->item(i)->data(OptionIdRole).toInt() == Id)
            return ListOptions->item(i)->checkState() == Qt::Checked;
    return false;
}

// Enables the buttons by what the hub can do, not by what is selected; the selection is checked
// when an update runs.
void TErgoAdminForm::UpdateCommandStates()
{
    const TErgoAdminServices& s = ErgoAdminServices();
    // Whether the hub has the update of a source and destination.
    const auto available = [&s](int source, int destination) {
        // Source and destination make one key, unique because destinations stay below 4: sections
        // to profile is 2 * 4 + 1 = 9. With both lists still empty it is -1 * 4 - 1 = -5, which
        // falls to the default and disables the button.
        switch (source * 4 + destination) {
        case 0 * 4 + 1: return static_cast<bool>(s.UpdateProfileFromPlan);
        case 0 * 4 + 2:
        case 0 * 4 + 3: return static_cast<bool>(s.UpdateSectionsFromPlan);
        case 1 * 4 + 0: return static_cast<bool>(s.UpdatePlanFromProfile);
        case 1 * 4 + 2: return static_cast<bool>(s.UpdateSectionsFromProfile);
        case 2 * 4 + 0: return static_cast<bool>(s.UpdatePlanFromSections);
        case 2 * 4 + 1: return static_cast<bool>(s.UpdateProfileFromSections);
        default: return false;
        }
    };
    btnUpdate->setEnabled(available(ListSource->currentIndex(), SelectedDestination()));
    AAAbHorToLse->setEnabled(available(0, 1));
    bHorToSec->setEnabled(available(0, 2));
    bSecToHor->setEnabled(available(2, 0));
    bLseToHor->setEnabled(available(1, 0));
    // The build needs both the check and the update, as the click handler does.
    bCreateOrUpdateT3dObject->setEnabled(s.ValidateRoad3d && s.UpdateT3dObject);
}

// ---- updates ----

void TErgoAdminForm::QuickUpdate(int Source, int Destination, bool Rebuild)
{
    // The quick buttons work through the controls of the page, so the user sees there what was
    // run, and the default options apply in place of earlier ticks.
    ListSource->setCurrentIndex(Source);
    FillDestinations();
    ListDestination->setCurrentIndex(Destination);
    // FillDestinations has filled the options for the first destination; they have to be filled
    // again for the one chosen now.
    FillUpdateOptions();
    btnUpdateClick(Rebuild);
}

// Runs the chosen update for the selected road sets one after another. One that fails or lacks the
// source is passed over and does not stop the others.
void TErgoAdminForm::btnUpdateClick(bool Rebuild)
{
    if (!Project || !Project->Manager)
        return;
    // The ids are a copy, so the loop goes on correctly when an update rebuilds the list
    // underneath it.
    const std::vector<int32_t> ids = SelectedRoadSets();
    if (ids.empty())
        return;
    const int source = ListSource->currentIndex();
    bool any = false;
    for (const int32_t id : ids) {
        TRoadSet* set = Project->Manager->RoadSetById(id);
        if (!set)
            continue;
        // Only the source has to exist. Whether a missing destination can be made is up to the
        // hub.
        const bool exists = source == 0 ? set->RoadExists() : source == 1 ? set->LseExists : set->SecExists;
        if (!exists)
            continue;
        const int destination = SelectedDestination();
        bool ok = false;
        if (source == 0)
            ok = UpdateFromPlan(id, destination, Rebuild);
        else if (source == 1)
            ok = UpdateFromProfile(id, destination);
        else if (source == 2)
            ok = UpdateFromSections(id, destination);
        if (ok) {
            any = true;
            AfterUpdate();
        }
    }
    // The list is rebuilt once at the end, and not at all when no update succeeded.
    if (any)
        ErgoToForm();
}

void TErgoAdminForm::AfterUpdate()
{
    // Runs after each successful update, so the manager's data is consistent before the next road
    // set is handled.
    Project->Manager->FixIntegrity();
    if (UpdateWorkspaceButtons)
        UpdateWorkspaceButtons();
}

namespace {

std::string NameOf(TProject& Project, int32_t Id)
{
    // Gives an empty name instead of failing when the road set is gone by the time the message is
    // put together.
    TRoadSet* set = Project.Manager->RoadSetById(Id);
    return set ? set->Name : std::string();
}

}  // namespace

// Collects the ticked options into the hub's flags, runs the update and reports it. True means
// that the update was done; a refusal gives false without a message from here.
bool TErgoAdminForm::UpdateFromPlan(int32_t RoadSetId, int Destination, bool Rebuild)
{
    const TErgoAdminServices& s = ErgoAdminServices();
    if (Destination == 1) {
        if (!s.UpdateProfileFromPlan)
            return false;
        uint32_t options = 0;
        // Pairs of option id and hub member; the two numberings differ. With the default ticks 0,
        // 2 and 8 the flags are members 2, 5 and 10.
        const std::pair<int, int> members[] = {{0, 2}, {12, 16}, {2, 5}, {3, 6}, {4, 7}, {8, 10}};
        for (const auto& [option, member] : members)
            if (IsUpdateOptionChecked(option))
                options |= HubMember(member);
        if (!s.UpdateProfileFromPlan(*Project, RoadSetId, options))
            return false;
        ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Έγινε η ενημέρωση Μηκοτομής από Οριζοντιογραφία.",
                                        {NameOf(*Project, RoadSetId)}),
                       TMsgKind::Information);
        return true;
    }
    if (Destination != 2 && Destination != 3)
        return false;
    if (!s.UpdateSectionsFromPlan)
        return false;
    uint32_t options = 0;
    bool deleteComposite = false;
    // A rebuild passes member 0 alone and ignores the ticks.
    if (Rebuild) {
        options = HubMember(0);
    } else {
        if (IsUpdateOptionChecked(0))
            options |= HubMember(2);
        if (IsUpdateOptionChecked(5))
            options |= HubMember(3);
        if (IsUpdateOptionChecked(9))
            options |= HubMember(11);
        // Member 1 directs the update to the composite sections. The question about the old ones
        // is asked now, but the answer is carried out later, in the callback.
        if (Destination == 3) {
            options |= HubMember(1);
            TRoadSet* set = Project->Manager->RoadSetById(RoadSetId);
            if (set && set->CompSecExists)
                deleteComposite = ShowMessageBoxEx(TranslateText("Να διαγραφούν οι παλιές Σύνθετες Διατομές;"),
                                                   TMsgKind::Confirmation,
                                                   MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
        }
        // Updating a selected line excludes the general ground update. With options 0, 5 and 9
        // ticked the members are 2, 3 and 11, and 2 is dropped, which leaves 3 and 11.
        if ((options & HubMember(11)) && (options & HubMember(2)))
            options &= ~HubMember(2);
    }
    // The composite sections the update makes, with the old ones it
    // replaces, are one step of the project's history.
    TUndo* undo = Destination == 3 ? Project->GetUndo() : nullptr;
    // Noted before the update, because afterwards old and new composite sections could not be told
    // apart.
    const bool hadComposite = Project->SecByRoadSetId(RoadSetId, true) != nullptr;
    // When a block is already open the changes join it, and closing it is left to whoever opened
    // it.
    const bool ownStep = undo && !undo->StartedBlock();
    if (ownStep)
        undo->NewBlock(TranslateText("Ενημέρωση Διατομών"));
    // The old composite sections go only once the hub goes ahead with the
    // update, past its own questions and options dialog; kept, the update
    // works on a copy of them, the old ones kept by the step as they were.
    bool deleted = false, copied = false;
    const auto proceeding = [&] {
        // Does its work once, even if the hub calls it again. It has nothing to do without old
        // composite sections, nor when they are kept and no block is open that could hold their
        // former state.
        if (deleted || copied || !hadComposite || (!deleteComposite && (!undo || !undo->StartedBlock())))
            return;
        // The view lets go of its selected items before the sections they may belong to are
        // replaced.
        ClearViewSelection();
        if (!deleteComposite) {
            copied = Project->Manager->CopyCompSecForEdit(RoadSetId);
        } else {
            deleted = true;
            if (undo && undo->StartedBlock())
                Project->Manager->DeleteCompSecStep(RoadSetId);
            else
                Project->Manager->DeleteCompSec(RoadSetId);
        }
        // The manager and the window are brought up to date here, before the update goes on, since
        // the old sections may have just been removed.
        Project->Manager->FixIntegrity();
        if (UpdateWorkspaceButtons)
            UpdateWorkspaceButtons();
        if (ClientForm && ErgoAdminServices().RefreshSectionsRoadPicker)
            ErgoAdminServices().RefreshSectionsRoadPicker(*ClientForm);
    };
    // The callback refers to local variables of this method, so it may be called during this call
    // but must not be kept for later.
    const bool ok = s.UpdateSectionsFromPlan(*Project, RoadSetId, options, proceeding);
    // A copy taken is recorded whatever the update's end, so that a refused
    // one takes it out again.
    if (undo && undo->StartedBlock() && ((ok && (!hadComposite || deleted)) || copied))
        Project->Manager->RecordCompSecCreated(RoadSetId);
    if (ownStep) {
        // A refused update gives the old composite sections back.
        if (ok)
            undo->BlockDone();
        else
            undo->TakeBackOpenBlock(true);
    }
    // Needed for a refused update as well: the composite sections were touched in between and the
    // list has to show how they ended up.
    if (deleted || copied)
        ErgoToForm();
    if (!ok)
        return false;
    ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Έγινε η ενημέρωση των Διατομών από την Οριζοντιογραφία.",
                                    {NameOf(*Project, RoadSetId)}),
                   TMsgKind::Information);
    // After an update of the plain sections, the composite sections of every road set that has
    // them are repaired, not just those of this one.
    if (Destination == 2 && s.RepairCompositeSections)
        for (const auto& set : Project->Manager->RoadSets)
            if (set->CompSecExists)
                if (TSectionSetModel* composite = Project->SecByRoadSetId(set->Id, true))
                    s.RepairCompositeSections(*Project, *composite);
    return true;
}

// Updates the plan or the sections from the profile, with the ticked options passed as separate
// switches and not as flags.
bool TErgoAdminForm::UpdateFromProfile(int32_t RoadSetId, int Destination)
{
    const TErgoAdminServices& s = ErgoAdminServices();
    if (Destination == 0) {
        if (!s.UpdatePlanFromProfile ||
            !s.UpdatePlanFromProfile(*Project, RoadSetId, IsUpdateOptionChecked(2), false, IsUpdateOptionChecked(8)))
            return false;
        ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Έγινε η ενημέρωση της Οριζοντιογραφίας από τη Μηκοτομή.",
                                        {NameOf(*Project, RoadSetId)}),
                       TMsgKind::Information);
        return true;
    }
    if (Destination == 2) {
        if (!s.UpdateSectionsFromProfile)
            return false;
        // Within this pair option 3 is the creation of sections. When it is ticked, undo stays
        // null below and no step is opened here.
        const bool grade = IsUpdateOptionChecked(2), create = IsUpdateOptionChecked(3);
        // The grade line taken into the sections is one step of the
        // project's history, none when they held it already.
        TUndo* undo = create ? nullptr : Project->GetUndo();
        const bool ownStep = undo && !undo->StartedBlock();
        // Kept so that the flag can be given back its value once the step is closed.
        const bool marked = Project->ForceSave;
        if (ownStep) {
            undo->NewCheckedBlock(TranslateText("Ενημέρωση Διατομών"), true);
            // The objects are recorded before the update runs, because the history has to hold
            // them as they were. A set that is not a TSecProjectModel leaves the block without
            // recorded objects.
            if (auto* set = dynamic_cast<TSecProjectModel*>(Project->SecByRoadSetId(RoadSetId, false))) {
                std::vector<TCloneable*> objects = set->StepObjects();
                objects.push_back(set->Diagrammata());
                RecordStepObjects(*undo, objects);
            }
        }
        const bool ok = s.UpdateSectionsFromProfile(*Project, RoadSetId, grade, create);
        if (ownStep) {
            // The block is closed whether the update succeeded or not, so that no later change
            // falls into it. ForceSave is restored after that, as the closing could still alter
            // it.
            undo->BlockDone();
            Project->ForceSave = marked;
        }
        if (!ok)
            return false;
        ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Έγινε η ενημέρωση των Διατομών από τη Μηκοτομή.",
                                        {NameOf(*Project, RoadSetId)}),
                       TMsgKind::Information);
        return true;
    }
    return false;
}

// Updates the profile or the plan from the sections. The profile branch returns the hub's answer
// without a message from here; the plan branch reports how many sections were used.
bool TErgoAdminForm::UpdateFromSections(int32_t RoadSetId, int Destination)
{
    const TErgoAdminServices& s = ErgoAdminServices();
    if (Destination == 1)
        return s.UpdateProfileFromSections &&
               s.UpdateProfileFromSections(*Project, ClientForm ? ClientForm->Grx() : nullptr, RoadSetId,
                                           IsUpdateOptionChecked(0), IsUpdateOptionChecked(6));
    if (Destination != 0 || !s.UpdatePlanFromSections)
        return false;
    uint32_t options = 0;
    // Option id and hub member, as for the plan: the default tick 4 becomes member 8.
    const std::pair<int, int> members[] = {{4, 8}, {7, 9}, {10, 13}, {9, 11}};
    for (const auto& [option, member] : members)
        if (IsUpdateOptionChecked(option))
            options |= HubMember(member);
    // With nothing ticked there is nothing to carry over, so the hub is not called and no message
    // claims an update.
    if (options == 0)
        return false;
    // Both counts are filled in by the hub and go into the message.
    int32_t used = 0, total = 0;
    if (!s.UpdatePlanFromSections(*Project, RoadSetId, options, used, total))
        return false;
    ShowMessageBox(TranslateTextFmt("Δρόμος \"%s\": Έγινε ενημέρωση σε %s από τις %s διατομές του Δρόμου από Διατομές.",
                                    {NameOf(*Project, RoadSetId), Number(used), Number(total)}),
                   TMsgKind::Information);
    return true;
}

// ---- deleting ----

void TErgoAdminForm::ClearViewSelection()
{
    // Called before something is deleted or replaced, so that the view does not keep pointing at
    // items that are about to go.
    if (TGrx* view = ClientForm ? ClientForm->Grx() : nullptr)
        view->ClearSelected();
}

void TErgoAdminForm::ResetWorkWindowMouse()
{
    if (!ClientForm)
        return;
    // Ends a command in progress in the work window, which could otherwise go on with a road that
    // is being deleted.
    ClientForm->SetMouseFunc(0);
    ClientForm->ClearAction();
}

// Asks before a deletion. Ask works both ways: "Yes to all" sets it to false, and the calls for
// the remaining road sets then return true without a question.
bool TErgoAdminForm::ConfirmDelete(const std::string& Question, bool Several, bool& Ask)
{
    if (!Ask)
        return true;
    TMsgButtons buttons = MsgButtons({TMsgButton::OK, TMsgButton::Cancel});
    // The answer for all is offered when there is more than one road set to delete.
    if (Several)
        buttons |= MsgButtons({TMsgButton::YesToAll});
    const int answer = ShowMessageBoxEx(Question, TMsgKind::Confirmation, buttons);
    if (answer == mrYesToAll) {
        Ask = false;
        return true;
    }
    return answer == mrOk;
}

// Deletes the chosen part of the selected road sets, asking for each one until the user says yes
// to all.
void TErgoAdminForm::miDelClick(TDeleteKind Kind)
{
    if (!Project || !Project->Manager)
        return;
    const std::vector<int32_t> ids = SelectedRoadSets();
    if (ids.empty())
        return;
    TManager& manager = *Project->Manager;
    // Shared by the whole loop, so that one "Yes to all" counts for the road sets after it. The
    // manager receives it as well.
    bool ask = true;
    bool handled = false;
    const bool several = ids.size() > 1;
    for (const int32_t id : ids) {
        TRoadSet* set = manager.RoadSetById(id);
        if (!set)
            continue;
        const std::string name = set->Name;
        TGrx* view = ClientForm ? ClientForm->Grx() : nullptr;
        bool refreshPicker = false;
        // A refused question leads to continue, which belongs to the loop and not to the switch:
        // that road set is skipped together with the refreshes below, and the next one is asked
        // about.
        switch (Kind) {
        case TDeleteKind::All:
            if (!ConfirmDelete(TranslateTextFmt("Θέλετε να διαγράψετε το δρόμο (%s); Θα διαγραφούν Οριζοντιογραφία, "
                                                "Μηκοτομή και Διατομές.",
                                                {name}),
                               several, ask))
                continue;
            if (view && view->PreviewMode)
                ResetWorkWindowMouse();
            ClearViewSelection();
            manager.DeleteRoadSet(id, ask);
            // Comes after the deletion and before the window is told, so that the window reads
            // data that is already consistent.
            manager.FixIntegrity();
            if (ClientForm)
                ClientForm->SelectionChanged();
            break;
        case TDeleteKind::Road:
            if (!ConfirmDelete(TranslateTextFmt("Θέλετε να διαγράψετε το δρόμο (%s);", {name}), several, ask))
                continue;
            ResetWorkWindowMouse();
            ClearViewSelection();
            manager.DeleteRoad(id, ask);
            manager.FixIntegrity();
            if (ClientForm)
                ClientForm->SelectionChanged();
            break;
        case TDeleteKind::Profile:
            if (!ConfirmDelete(TranslateTextFmt("Θέλετε να διαγράψετε τη Μηκοτομή του δρόμου (%s);", {name}), several,
                               ask))
                continue;
            ClearViewSelection();
            manager.DeleteLseStep(id);
            manager.FixIntegrity();
            break;
        case TDeleteKind::Sections:
        case TDeleteKind::CompositeSections: {
            const bool composite = Kind == TDeleteKind::CompositeSections;
            const char* question = composite ? "Θέλετε να διαγράψετε τις Σύνθετες Διατομές του δρόμου (%s);"
                                             : "Θέλετε να διαγράψετε τις Διατομές του δρόμου (%s);";
            if (!ConfirmDelete(TranslateTextFmt(question, {name}), several, ask))
                continue;
            ClearViewSelection();
            if (composite)
                manager.DeleteCompSecStep(id);
            else
                manager.DeleteSecStep(id);
            manager.FixIntegrity();
            // The sections window has its own list of roads, which has to drop the entry.
            refreshPicker = true;
            break;
        }
        }
        if (UpdateWorkspaceButtons)
            UpdateWorkspaceButtons();
        if (refreshPicker && ClientForm && ErgoAdminServices().RefreshSectionsRoadPicker)
            ErgoAdminServices().RefreshSectionsRoadPicker(*ClientForm);
        handled = true;
    }
    // Rebuilt after the loop, and only if something was deleted; when each question is refused,
    // the list and its selection stay as they are.
    if (handled)
        ErgoToForm();
}

// Enables the entries by what the leading road set has, although the deletion then goes over the
// whole selection. The entry that deletes everything is left as it is.
void TErgoAdminForm::DelPopupPopup()
{
    const std::vector<int32_t> ids = SelectedRoadSets();
    if (ids.empty() || !Project)
        return;
    TRoadSet* set = Project->Manager->RoadSetById(ids.front());
    if (!set)
        return;
    miDelRoad->setEnabled(set->RoadExists());
    miDelLse->setEnabled(set->LseExists);
    miDelSec->setEnabled(set->SecExists);
    miDelCompSec->setEnabled(set->CompSecExists);
}

// ---- renaming ----

void TErgoAdminForm::btnRenameClick()
{
    const std::vector<int32_t> ids = SelectedRoadSets();
    if (ids.empty())
        return;
    // The row is looked up by id, because SelectedRoadSets returns ids and the sorting decides
    // where the row stands. Editing just starts here; the new name arrives in ListViewEdited.
    for (int i = 0; i < ListView->topLevelItemCount(); ++i)
        if (ListView->topLevelItem(i)->data(0, IdRole).toInt() == ids.front()) {
            ListView->editItem(ListView->topLevelItem(i), 0);
            return;
        }
}

// Passes the edited name to the manager, and then the workspace buttons are refreshed.
void TErgoAdminForm::ListViewEdited(QTreeWidgetItem* Item)
{
    TRoadSet* set = RoadSetOfItem(Item);
    if (!set)
        return;
    Project->Manager->RenameRoadSet(*set, Item->text(0).toStdString());
    if (UpdateWorkspaceButtons)
        UpdateWorkspaceButtons();
}

// ---- 3D ----

void TErgoAdminForm::bCreateOrUpdateT3dObjectClick()
{
    const TErgoAdminServices& s = ErgoAdminServices();
    const std::vector<int32_t> ids = SelectedRoadSets();
    // A 3D build takes exactly one road set, so nothing happens when several are selected.
    if (ids.size() != 1 || !Project || !s.ValidateRoad3d || !s.UpdateT3dObject)
        return;
    // The check returns the reason why the road can't be built, and an empty text when it can.
    if (const std::string failure = s.ValidateRoad3d(*Project, ids.front()); !failure.empty()) {
        ShowMessageBoxEx(failure, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    // The build uses the current terrain of the project as the ground, so without one it can't
    // start.
    auto* terrains = dynamic_cast<TTerrainSet*>(Project->TerrainSet.get());
    if (!terrains || !terrains->CurrentTerrain) {
        ShowMessageBoxEx(TranslateText("Δεν υπάρχει φυσικό έδαφος."), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    try {
        // The progress window lives inside the try block, so it is gone before either the error or
        // the success message appears, also when the build throws.
        TT3dUpdateForm progress(this);
        progress.show();
        progress.UpdateT3dObjectCallback(0, 24);
        s.UpdateT3dObject(*Project, terrains->CurrentTerrain->Id, ids.front(), progress.Callback());
    } catch (const std::exception& e) {
        // A build that fails leaves the scene as it was.
        ShowMessageBoxEx(e.what(), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    ShowMessageBoxEx(TranslateText("Η ενημέρωση του 3D έγινε με επιτυχία."), TMsgKind::Information,
                     MsgButtons({TMsgButton::OK}));
    // Reached after a successful build only, so the 3D window is not redrawn for one that failed.
    if (ClientForm && s.Refresh3dWindow)
        s.Refresh3dWindow(*ClientForm);
}

}  // namespace vialtro

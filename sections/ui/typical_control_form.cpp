/*
 * Builds the panel, wires its signals to handlers, and implements the undo bracket, the
 * recomputation and the carriageways page. Handlers find the edited object through Typikh(); Edit
 * wraps a write in StartTypUndo and StopUndo and has UpdateTypikh recompute the preview in
 * between. Data comes back through the TUpdate methods, which refill grids and lists while
 * FFilling keeps grid and section-list signals from passing as user edits. Grid rows and list
 * entries carry plain pointers, so both are refilled after carriageways are added or removed.
 * DForm, Grx and Sec have to be set before InitializeForm, and that has to run before the first
 * refresh.
 */
#include "sections/ui/typical_control_form.h"

#include "core/message_box.h"
#include "core/natural_compare.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/view/grx_dia.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/inspector/property_grid.h"
#include "ui/screen_fit.h"

#include <QToolButton>
#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

QComboBox* NewList(QWidget* Parent, const char* Name)
{
    auto* c = new QComboBox(Parent);
    c->setObjectName(Name);
    c->setEditable(false);
    return c;
}

// The carriageway an entry of a list carries.
TTypOdostrosia* OdoOf(const QComboBox* c, int32_t i)
{
    // A list without a current entry reports index -1, which gives nullptr here, so callers can
    // pass currentIndex() unchecked.
    return i < 0 ? nullptr : static_cast<TTypOdostrosia*>(c->itemData(i).value<void*>());
}
}  // namespace

TTypicalControlForm::TTypicalControlForm(QWidget* Parent) : TDockableForm(Parent)
{
    setObjectName("TypicalControlForm");
    setWindowTitle(Tr("Στοιχεία Τυπικής"));
    DockGroup = 2;
    DockGroupSet = {2};

    T_UsedByLbl = new QLabel(this);
    T_UsedByLbl->setObjectName("T_UsedByLbl");
    TypComboBox = NewList(this, "TypComboBox");
    TypComboBox->setToolTip(Tr("Επιλογή τυπικής"));
    T_TypCalculate = new QPushButton(Tr("Υπολογισμός"), this);
    T_TypCalculate->setObjectName("T_TypCalculate");
    T_TypikhTabs = new QTabWidget(this);
    T_TypikhTabs->setObjectName("T_TypikhTabs");

    // ---- carriageways ----
    Tab_Odostr = new QWidget;
    Tab_Odostr->setObjectName("Tab_Odostr");
    T_OdoGrid = new QTableWidget(0, 2, Tab_Odostr);
    T_OdoGrid->setObjectName("T_OdoGrid");
    T_OdoGrid->verticalHeader()->hide();
    T_OdoGrid->setColumnWidth(0, 26);
    T_OdoGrid->horizontalHeader()->setStretchLastSection(true);
    T_OdoGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    T_OdoGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    T_OdoGrid->setMinimumHeight(120);
    BtnNewOdos = new QPushButton(Tr("Αντιγραφή"), Tab_Odostr);
    BtnNewOdos->setObjectName("BtnNewOdos");
    BtnNewOdos->setToolTip(Tr("Νέο σετ οδοστρωσίας (αντιγραφή τρέχοντος)"));
    BtnDelOdos = new QPushButton(Tr("Διαγραφή"), Tab_Odostr);
    BtnDelOdos->setObjectName("BtnDelOdos");
    BtnDelOdos->setToolTip(Tr("Διαγραφή  σετ οδοστρωσίας (αριστερά και δεξιά)"));
    btnMakeEsoteriki = new QPushButton(Tr("Δημιουργία εσωτερικής οδοστρωσίας"), Tab_Odostr);
    btnMakeEsoteriki->setObjectName("btnMakeEsoteriki");
    btnMakeEsoteriki->setToolTip(Tr("Δημιουργία εσωτερικής οδοστρωσίας"));

    // Builds the same box for fill and cut. The lists and inner labels come back through
    // references to the member pointers, so a call is what gives those members their value; only
    // the box itself is returned.
    const auto group = [this](const char* Title, const char* Name, QComboBox*& L, QComboBox*& R, QComboBox*& Les,
                              QComboBox*& Res, QLabel*& LesLbl, QLabel*& ResLbl, const char* NL, const char* NR,
                              const char* NLes, const char* NRes) {
        auto* box = new QGroupBox(Tr(Title), Tab_Odostr);
        box->setObjectName(Name);
        auto* g = new QGridLayout(box);
        L = NewList(box, NL);
        R = NewList(box, NR);
        Les = NewList(box, NLes);
        Res = NewList(box, NRes);
        LesLbl = new QLabel(Tr("Εσωτ. Αρ."), box);
        ResLbl = new QLabel(Tr("Εσωτ. Δεξ."), box);
        g->addWidget(new QLabel(Tr("Αριστερά"), box), 0, 0);
        g->addWidget(L, 0, 1);
        g->addWidget(new QLabel(Tr("Δεξιά"), box), 1, 0);
        g->addWidget(R, 1, 1);
        g->addWidget(LesLbl, 2, 0);
        g->addWidget(Les, 2, 1);
        g->addWidget(ResLbl, 3, 0);
        g->addWidget(Res, 3, 1);
        g->setColumnStretch(1, 1);
        return box;
    };
    QGroupBox* fill = group("Επίχωμα", "T_OdoEBox", T_OdoELCmb, T_OdoERCmb, T_OdoELesCmb, T_OdoEResCmb, T_OdoELesLbl,
                            T_OdoEResLbl, "T_OdoELCmb", "T_OdoERCmb", "T_OdoELesCmb", "T_OdoEResCmb");
    QGroupBox* cut = group("Όρυγμα", "T_OdoOBox", T_OdoOLCmb, T_OdoORCmb, T_OdoOLesCmb, T_OdoOResCmb, T_OdoOLesLbl,
                           T_OdoOResLbl, "T_OdoOLCmb", "T_OdoORCmb", "T_OdoOLesCmb", "T_OdoOResCmb");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnNewOdos);
    buttons->addWidget(BtnDelOdos);
    buttons->addStretch();

    auto* odo = new QVBoxLayout(Tab_Odostr);
    odo->addWidget(T_OdoGrid, 1);
    odo->addLayout(buttons);
    odo->addWidget(btnMakeEsoteriki);
    odo->addWidget(BuildSideDialogButtons(Tab_Odostr));
    odo->addWidget(fill);
    odo->addWidget(cut);
    T_TypikhTabs->addTab(ScrolledPage(Tab_Odostr), Tr("Οδοστρωσίες"));
    BuildLevelsPage();
    BuildPranPage();
    BuildKladoiPage();
    BuildFytPage();
    BuildSxediaPage();
    BuildTrialPage();

    auto* top = new QHBoxLayout;
    top->addWidget(TypComboBox, 1);
    top->addWidget(T_TypCalculate);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(T_UsedByLbl);
    main->addLayout(top);
    main->addWidget(T_TypikhTabs, 1);

    // currentIndexChanged also fires when the code itself clears, fills or sets the list, so
    // FFilling has to be tested here; otherwise a refresh would switch the typical section.
    connect(TypComboBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!FFilling)
            TypComboBoxChange();
    });
    connect(T_TypCalculate, &QPushButton::clicked, this, [this] { T_TypCalculateClick(); });
    // Connected after the pages are added, because the first tab added changes the current index
    // and would already run the handler.
    connect(T_TypikhTabs, &QTabWidget::currentChanged, this, [this] { T_TypikhTabsChange(); });
    connect(T_OdoGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int Col) { T_OdoGridFixedCellClick(Col); });
    // itemChanged fires for cells set by the code too. Only the name column counts, and handlers
    // number rows from 1: grid row 0 is passed as row 1.
    connect(T_OdoGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (!FFilling && Item->column() == 1)
            T_OdoGridSetEditText(Item->row() + 1, Item->text().toStdString());
    });
    connect(T_OdoGrid, &QTableWidget::currentCellChanged, this, [this](int Row) {
        if (!FFilling && Row >= 0)
            TCurOdoRow = Row + 1;
    });
    connect(BtnNewOdos, &QPushButton::clicked, this, [this] { BtnNewOdosClick(); });
    connect(BtnDelOdos, &QPushButton::clicked, this, [this] { BtnDelOdosClick(); });
    connect(btnMakeEsoteriki, &QPushButton::clicked, this, [this] { btnMakeEsoterikiClick(); });
    // An outer list and the inner list of the same branch share one number, because DefOdosChange
    // writes both. The signal is activated, which Qt sends only for a choice by the user, so
    // filling these lists needs no FFilling guard.
    const std::pair<QComboBox*, int32_t> lists[] = {{T_OdoELCmb, 0}, {T_OdoELesCmb, 0}, {T_OdoERCmb, 1},
                                                    {T_OdoEResCmb, 1}, {T_OdoOLCmb, 2}, {T_OdoOLesCmb, 2},
                                                    {T_OdoORCmb, 3}, {T_OdoOResCmb, 3}};
    for (auto [c, which] : lists)
        connect(c, &QComboBox::activated, this, [this, which = which] { DefOdosChange(which); });
}

void TTypicalControlForm::InitializeForm()
{
    // The level grid is made on the first call only, and takes Grx then; a later call just resets
    // the state below.
    if (!T_LevelGrid) {
        T_LevelGrid = new TPropertyGrid(T_LevelPanel);
        T_LevelGrid->setObjectName("T_LevelGrid");
        T_LevelPanel->layout()->addWidget(T_LevelGrid);
        const double s = T_LevelGrid->DPIScale;
        // Sizes are scaled to the screen and rounded: at a scale of 1.25 the width 26 gives 32.5
        // and becomes 33.
        T_LevelGrid->PropDefColWidth = static_cast<int32_t>(std::lround(26 * s));
        T_LevelGrid->PropDefRowHeight = static_cast<int32_t>(std::lround(18 * s));
        const int32_t widths[] = {18, 100, 40, 40};
        for (int32_t c = 0; c < 4; ++c)
            T_LevelGrid->SetPropDefColWidths(c, static_cast<int32_t>(std::lround(widths[c] * s)));
        T_LevelGrid->OnChange = [this] { LevelGridChange(); };
        T_LevelGrid->Grx = Grx;
    }
    TypNeedsUpdate = true;
    WithUndo = true;
    UndoInProgress = false;
    CurTypSelection = {};
    // The panel is filled anew for the set it is now given.
    tDia = nullptr;
}

// Looks the typical section up by its id on each call, so the answer follows the section's
// TypikhId. Before the first refresh tDia is null and the set's own typical-editing section stands
// in. Callers must expect nullptr.
TTypikh* TTypicalControlForm::Typikh() const
{
    TDiatomh* d = tDia ? tDia : (Sec ? Sec->TypDiatomh.get() : nullptr);
    return Sec && d ? Sec->TypikhById(d->TypikhId) : nullptr;
}

// ---- undo bracket and recomputation ----------------------------------------------------------

void TTypicalControlForm::StartTypUndo(const std::string& mes)
{
    // With WithUndo off neither this nor StopUndo counts, so the flag must not change between the
    // two calls of a bracket, or the depth no longer matches.
    if (!WithUndo)
        return;
    // Only the outermost call goes on to open a block. Start, Start, Stop leaves the depth at 1
    // and the block open; the second Stop ends it.
    if (FUndoDepth++ > 0)
        return;
    UndoInProgress = true;
    TUndo* undo = DForm ? DForm->GetUndo() : nullptr;
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    // When someone else's block is already open the edit runs inside it: nothing is added here and
    // FOwnBlock stays false, so StopUndo leaves that block for its owner to end.
    if (!undo || !d || undo->StartedBlock())
        return;
    undo->NewBlock(mes);
    // The edited typical section is kept with its preview: undoing the
    // block gives both back.
    if (TTypikh* typ = Typikh())
        undo->AddAction(atModified, typ);
    // Both actions are added before the caller writes anything, since they have to hold the state
    // from before the edit.
    undo->AddAction(atModified, d);
    FOwnBlock = true;
}

void TTypicalControlForm::StopUndo()
{
    // A stop without a matching start is ignored, so the depth never falls below 0.
    if (!WithUndo || FUndoDepth == 0)
        return;
    if (--FUndoDepth > 0)
        return;
    UndoInProgress = false;
    // The block is ended only if this panel opened it and it is still open.
    if (TUndo* undo = DForm ? DForm->GetUndo() : nullptr; undo && FOwnBlock && undo->StartedBlock())
        undo->BlockDone();
    FOwnBlock = false;
}

void TTypicalControlForm::Edit(const std::string& Caption, const std::function<void()>& Write)
{
    // The window's running action is ended before the bracket opens, so that what this does stays
    // outside the edit's block.
    if (DForm)
        DForm->MyClearActions();
    StartTypUndo(Caption);
    Write();
    if (Grx)
        Grx->ClearSelected();
    // Recomputing inside the bracket lets any bracket it opens nest in this one, so the edit and
    // its consequences are undone in one step.
    UpdateTypikh(true);
    StopUndo();
}

void TTypicalControlForm::UpdateTypikh(bool withPushPop)
{
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    TTypikh* typ = Typikh();
    // Does nothing at all, not even a window refresh, without a section or typical section, while
    // the window is in its pending mode, or when TypNeedsUpdate is off.
    if (!d || !typ || (DForm && DForm->PendingModeOn()) || !TypNeedsUpdate)
        return;
    // The selection is remembered before it is cleared and before the computation, and is put back
    // only after the computation, when the section's lines have their new state.
    if (withPushPop) {
        if (DForm && DForm->MouseFunc() != 0)
            DForm->MyClearActions();
        PushTypSelected();
        if (Grx)
            Grx->ClearSelected();
    }
    d->MeTypikh = 1;
    d->ManOdos = d->ManPranh = d->ManKladoi = d->ManFytika = false;
    typ->CopiedIn = false;
    TSectionComputation(*d, typ, Sec->TypDiagrammata.get()).ComputeSection(false, false, true);
    if (withPushPop)
        PopTypSelected();
    // Called last, and also without withPushPop, so the window is told once the lines and the
    // selection are final.
    if (DForm)
        DForm->SelectionChanged();
}

void TTypicalControlForm::PushTypSelected()
{
    CurTypSelection = {};
    if (!Grx)
        return;
    // Keeps the line's references and point index rather than its pointer, so the line can be
    // found again by reference after the computation. A current item that is not a TCurve leaves
    // the record empty.
    if (auto* line = dynamic_cast<TCurve*>(Grx->CurrentItem())) {
        CurTypSelection.Ref = line->Ref;
        CurTypSelection.Item = Grx->CurrentData.Item;
    }
}

void TTypicalControlForm::PopTypSelected()
{
    if (DForm)
        DForm->MyClearActions();
    if (Grx)
        Grx->ClearSelected();
    // The inspector is refilled while nothing is selected, before the remembered line is looked
    // for.
    if (DForm)
        if (TInspector2Form* inspector = DForm->GetInspectorForm())
            inspector->Refill();
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    if (CurveRefIsEmpty(CurTypSelection.Ref) || !d || !Grx) {
        CurTypSelection = {};
        return;
    }
    // The first line with equal references is taken and the search ends there. If no line matches,
    // nothing is selected.
    for (int32_t i = 0; i < d->Curves.Count(); ++i) {
        TCurve* line = d->Curves[i];
        if (!CurveRefEquals(line->Ref, CurTypSelection.Ref))
            continue;
        // A line without points is not selected; this test also keeps the upper bound of the clamp
        // below from becoming -1.
        if (line->Count() > 0) {
            line->SelectItem();
            Grx->SetCurrentItem(line);
            Grx->CurrentData.Count = line->Count();
            // The recomputed line may have fewer points than before: index 7 on a line that now
            // has 5 points becomes 4, and -1 becomes 0.
            Grx->CurrentData.Item = std::clamp(CurTypSelection.Item, 0, line->Count() - 1);
        }
        break;
    }
    CurTypSelection = {};
}

// ---- refreshes ----------------------------------------------------------------------------------

void TTypicalControlForm::UpdateMyControls()
{
    TUpdateTypPropsForm();
    if (DForm) {
        DForm->Refresh_PickRoad();
        DForm->UpdatePnInfoEx();
    }
}

void TTypicalControlForm::TUpdateTypPropsForm()
{
    // Taken first, because FillTypCombo marks a current entry only when tDia is set, and Typikh()
    // prefers tDia in the steps that follow.
    tDia = Sec ? Sec->TypDiatomh.get() : nullptr;
    OdoSortType = 0;
    PranSortType = 0;
    TUpdateTrialPage();
    FillTypCombo();
    TUpdateUsedBy();
    TUpdateAllButTree();
    TUpdateEpiklLabels();
}

int32_t TTypicalControlForm::UsedBy(const TTypikh& Typ) const { return Sec ? Sec->TypikhUsedBy(Typ) : 0; }

void TTypicalControlForm::TUpdateUsedBy()
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    const int32_t n = UsedBy(*typ);
    if (n >= 2)
        T_UsedByLbl->setText(Q(TranslateTextFmt("εφαρμοσμένη σε %s διατομές.", {std::to_string(n)})));
    else if (n == 1)
        T_UsedByLbl->setText(Tr("εφαρμοσμένη σε 1 διατομή."));
    else
        T_UsedByLbl->setText(Tr("μη εφαρμοσμένη."));
}

void TTypicalControlForm::TUpdateAllButTree()
{
    TCurOdoRow = 1;
    // This also refills the eight carriageway lists through TUpdateOdoCombos, so they need no call
    // of their own here.
    TUpdateInnerOdoControls();
    TUpdateOdoGrid();
    TUpdatePranCombos();
    TUpdatePranGrid();
    TUpdateFytControls();
    TUpdateLevelGrid();
    TUpdateKladoiControls();
    TUpdateSxedGrid();
    // A typical section without carriageways has nothing the pages could
    // edit.
    const bool any = Typikh() && Typikh()->Odostrosies.Count() > 0;
    // The trial page is not in this list, so its enabled state does not depend on the
    // carriageways.
    for (QWidget* page : {Tab_Odostr, Tab_Levels, Tab_Pran, Tab_Kladoi, Tab_Gen, Tab_Sxedia})
        page->setEnabled(any);
}

void TTypicalControlForm::FillTypCombo()
{
    // FFilling is a plain flag, not a counter: a filling method called from inside another would
    // switch it off on return, and the rest of the outer filling would act as user input.
    FFilling = true;
    TypComboBox->clear();
    TTypikh* cur = tDia ? Typikh() : nullptr;
    if (Sec)
        for (int32_t i = 0; i < Sec->TypikhCount(); ++i)
            if (TTypikh* t = Sec->TypikhAt(i)) {
                TypComboBox->addItem(Q(t->Name()), QVariant::fromValue(static_cast<void*>(t)));
                if (t == cur)
                    TypComboBox->setCurrentIndex(TypComboBox->count() - 1);
            }
    // Qt makes the first entry added to an empty list current, so "nothing chosen" has to be set
    // explicitly after filling.
    if (!cur)
        TypComboBox->setCurrentIndex(-1);
    FFilling = false;
}

namespace {
// The carriageways of the typical section in list order, or in natural name
// order.
std::vector<TTypOdostrosia*> OdosInOrder(const TTypikh& typ, int32_t sortType)
{
    // The list and the pointers in it are only a view: sorting it leaves the order stored in the
    // typical section unchanged.
    std::vector<TTypOdostrosia*> list;
    for (int32_t i = 0; i < typ.Odostrosies.Count(); ++i)
        if (TTypOdostrosia* o = typ.Odostrosia(i))
            list.push_back(o);
    // In natural order "Set 2" comes before "Set 10". The stable sort keeps carriageways of equal
    // name in list order; a sort type other than 1 also gives list order.
    if (sortType == 1)
        std::stable_sort(list.begin(), list.end(), [](const TTypOdostrosia* a, const TTypOdostrosia* b) {
            return LogicalStringCompare(a->Name, b->Name) < 0;
        });
    return list;
}
}  // namespace

// Shows one row per pair, represented by its left carriageway (Side 1); the right one is reached
// from it through Syzyghs().
void TTypicalControlForm::TUpdateOdoGrid()
{
    FFilling = true;
    const QString title = Tr("Οδοστρωσία");
    T_OdoGrid->setHorizontalHeaderLabels(
        {OdoSortType == 0 ? QString::fromUtf8("▼") : QString(), OdoSortType == 0 ? title : title + " ▼"});
    T_OdoGrid->clearContents();
    std::vector<TTypOdostrosia*> left;
    if (TTypikh* typ = Typikh())
        for (TTypOdostrosia* o : OdosInOrder(*typ, OdoSortType))
            if (o->Side == 1)
                left.push_back(o);
    TOdoCountL = static_cast<int32_t>(left.size());
    T_OdoGrid->setRowCount(TOdoCountL);
    for (int32_t r = 0; r < TOdoCountL; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        // Enabled but neither selectable nor editable, so only the name column can be edited.
        number->setFlags(Qt::ItemIsEnabled);
        T_OdoGrid->setItem(r, 0, number);
        auto* name = new QTableWidgetItem(Q(left[static_cast<size_t>(r)]->Name));
        // OdoOfRow reads this pointer back, so a row keeps its carriageway whatever the sort
        // order.
        name->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(left[static_cast<size_t>(r)])));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        T_OdoGrid->setItem(r, 1, name);
    }
    // Callers may leave the row one off either end: with 3 rows, 4 becomes 3 and 0 becomes 1. An
    // empty grid gives 1, for which OdoOfRow returns nullptr.
    TCurOdoRow = std::min(std::max(TCurOdoRow, 1), std::max(TOdoCountL, 1));
    if (TOdoCountL > 0)
        T_OdoGrid->setCurrentCell(TCurOdoRow - 1, 1);
    FFilling = false;
}

TTypOdostrosia* TTypicalControlForm::OdoOfRow(int32_t Row) const
{
    // Rows count from 1, as in TCurOdoRow, while the table counts from 0.
    if (Row < 1 || Row > TOdoCountL)
        return nullptr;
    QTableWidgetItem* it = T_OdoGrid->item(Row - 1, 1);
    return it ? static_cast<TTypOdostrosia*>(it->data(Qt::UserRole).value<void*>()) : nullptr;
}

void TTypicalControlForm::TUpdateOdoCombos()
{
    QComboBox* const all[] = {T_OdoELCmb, T_OdoERCmb, T_OdoELesCmb, T_OdoEResCmb,
                              T_OdoOLCmb, T_OdoORCmb, T_OdoOLesCmb, T_OdoOResCmb};
    for (QComboBox* c : all) {
        c->clear();
        c->setCurrentIndex(-1);
    }
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    for (TTypOdostrosia* o : OdosInOrder(*typ, OdoSortType)) {
        const QVariant v = QVariant::fromValue(static_cast<void*>(o));
        // The inner lists are crossed: the inner list of the right branch offers left
        // carriageways, and that of the left branch right ones. BtnDelOdosClick picks replacement
        // defaults by the same rule.
        QComboBox* const leftLists[] = {T_OdoELCmb, T_OdoOLCmb, T_OdoEResCmb, T_OdoOResCmb};
        QComboBox* const rightLists[] = {T_OdoERCmb, T_OdoORCmb, T_OdoELesCmb, T_OdoOLesCmb};
        for (QComboBox* c : o->Side == 1 ? leftLists : rightLists)
            c->addItem(Q(o->Name), v);
    }
    const std::pair<QComboBox*, int32_t> defaults[] = {
        {T_OdoELCmb, typ->DefOdosEL},   {T_OdoERCmb, typ->DefOdosER},   {T_OdoELesCmb, typ->DefOdosELes},
        {T_OdoEResCmb, typ->DefOdosERes}, {T_OdoOLCmb, typ->DefOdosOL}, {T_OdoORCmb, typ->DefOdosOR},
        {T_OdoOLesCmb, typ->DefOdosOLes}, {T_OdoOResCmb, typ->DefOdosORes}};
    // The stored defaults are ids, so each list is searched for the entry whose carriageway has
    // that id.
    for (auto [c, id] : defaults)
        for (int32_t i = 0; i < c->count(); ++i)
            if (OdoOf(c, i)->id == id) {
                c->setCurrentIndex(i);
                break;
            }
}

void TTypicalControlForm::TUpdateInnerOdoControls()
{
    TTypikh* typ = Typikh();
    const bool two = typ && typ->DyoKladoi;
    // The inner lists matter only with two branches. They are disabled otherwise, but still
    // filled.
    for (QWidget* w : std::initializer_list<QWidget*>{T_OdoELesCmb, T_OdoEResCmb, T_OdoOLesCmb, T_OdoOResCmb,
                                                     T_OdoELesLbl, T_OdoEResLbl, T_OdoOLesLbl, T_OdoOResLbl})
        w->setEnabled(two);
    TUpdateOdoCombos();
}

// ---- handlers -------------------------------------------------------------------------------------

void TTypicalControlForm::TypComboBoxChange()
{
    ShowTypikh(static_cast<TTypikh*>(TypComboBox->currentData().value<void*>()));
}

void TTypicalControlForm::ShowTypikh(TTypikh* chosen)
{
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    // Choosing the section already shown must do nothing, since the steps below recompute and
    // throw away the undo history.
    if (!chosen || !d || chosen == Typikh())
        return;
    // Switching the preview is not an edit: with undo off, a bracket opened during the steps below
    // records nothing.
    WithUndo = false;
    if (DForm)
        DForm->MyClearActions();
    // Has to come before the refreshes, which ask Typikh() for the section to show.
    Sec->AssignTypikh(*d, chosen, true);
    tDia = d;
    // The list names the typical section shown, also when it was not the
    // one that chose it.
    FFilling = true;
    TypComboBox->setCurrentIndex(TypComboBox->findData(QVariant::fromValue(static_cast<void*>(chosen))));
    FFilling = false;
    TUpdateUsedBy();
    UpdateTypikh(true);
    TUpdateAllButTree();
    // The history is emptied after the recomputation and before undo is switched on again, so the
    // newly shown section starts without earlier blocks.
    if (TUndo* undo = DForm ? DForm->GetUndo() : nullptr)
        undo->Reset();
    WithUndo = true;
}

void TTypicalControlForm::T_TypCalculateClick() { UpdateTypikh(true); }

// Changing the page recomputes just as the button does, with no undo bracket of its own.
void TTypicalControlForm::T_TypikhTabsChange() { UpdateTypikh(true); }

void TTypicalControlForm::T_OdoGridFixedCellClick(int32_t Col)
{
    // Column 1 sorts by name, column 0 returns to list order. The lists are refilled as well,
    // because they follow the same OdoSortType.
    OdoSortType = Col == 1 ? 1 : 0;
    TUpdateOdoGrid();
    TUpdateOdoCombos();
}

void TTypicalControlForm::T_OdoGridSetEditText(int32_t Row, const std::string& Text)
{
    TTypOdostrosia* o = OdoOfRow(Row);
    if (!o)
        return;
    o->SetBothNames(Text);
    // The edited cell already shows the new text, so only the lists are refilled.
    TUpdateOdoCombos();
}

void TTypicalControlForm::BtnNewOdosClick()
{
    TTypikh* typ = Typikh();
    TTypOdostrosia* L = OdoOfRow(TCurOdoRow);
    TTypOdostrosia* R = L ? L->Syzyghs() : nullptr;
    // A pair is copied as a whole: without a partner for the current left carriageway nothing is
    // added.
    if (!typ || !L || !R)
        return;
    StartTypUndo(TranslateText("Προσθήκη οδοστρωσίας"));
    const std::string prefix = TranslateText("Νέα") + " ";
    TTypOdostrosia& nl = typ->NewOdostrosia(-1, prefix + L->Name);
    nl.Side = 1;
    L->DuplicateTo(nl);
    // nl is still used after this second addition, so the code relies on existing carriageways
    // staying in place when one is added.
    TTypOdostrosia& nr = typ->NewOdostrosia(-1, prefix + R->Name);
    nr.Side = 2;
    R->DuplicateTo(nr);
    // Linked after both DuplicateTo calls, so the two copies end as partners of each other
    // whatever the copying wrote to SyzygesId.
    nl.SyzygesId = nr.id;
    nr.SyzygesId = nl.id;
    TCurOdoRow = TOdoCountL + 1;
    TUpdateOdoGrid();
    TUpdateOdoCombos();
    StopUndo();
}

void TTypicalControlForm::BtnDelOdosClick()
{
    TTypikh* typ = Typikh();
    // The count covers both sides, so 2 means a single pair, which cannot be deleted.
    if (!typ || typ->Odostrosies.Count() <= 2)
        return;
    TTypOdostrosia* L = OdoOfRow(TCurOdoRow);
    if (!L)
        return;
    // Asked before the bracket opens, so that answering No leaves no block behind.
    if (ShowMessageBoxEx(TranslateTextFmt("Θέλετε σίγουρα να διαγραφεί το σετ οδοστρωσιών \"%s\"", {L->Name}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    StartTypUndo(TranslateText("Διαγραφή οδοστρωσίας"));
    // The partner is fetched while L is still in the list; it may be null, which the loop skips.
    TTypOdostrosia* R = L->Syzyghs();
    for (TTypOdostrosia* o : {L, R})
        if (o) {
            // The carriageway and level being edited are forgotten together, so neither pointer
            // outlives the removal.
            if (typ->EditOdostrosia == o) {
                typ->EditOdostrosia = nullptr;
                typ->EditLevel = nullptr;
            }
            typ->Odostrosies.Remove(o);
        }
    // A default whose id still exists is kept. Otherwise it moves to the first remaining
    // carriageway of the given side, or to -1 if that side has none.
    const auto fix = [typ](int32_t& id, int32_t side) {
        if (typ->OdostrosiaById(id))
            return;
        TTypOdostrosia* first = typ->Odostrosia(0, side);
        id = first ? first->id : -1;
    };
    // The inner right defaults go with side 1 and the inner left ones with side 2, matching the
    // lists filled in TUpdateOdoCombos.
    for (int32_t* id : {&typ->DefOdosOL, &typ->DefOdosEL, &typ->DefOdosORes, &typ->DefOdosERes})
        fix(*id, 1);
    for (int32_t* id : {&typ->DefOdosOR, &typ->DefOdosER, &typ->DefOdosOLes, &typ->DefOdosELes})
        fix(*id, 2);
    // Moves to the row above; deleting row 1 gives 0, which TUpdateOdoGrid brings back to 1.
    TCurOdoRow = TCurOdoRow - 1;
    TUpdateOdoGrid();
    TUpdateOdoCombos();
    StopUndo();
}

void TTypicalControlForm::btnMakeEsoterikiClick()
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    StartTypUndo(TranslateText("Δημιουργία Εσωτερικής Οδοστρωσίας"));
    typ->MakeEsoterikiOdostrosia();
    TUpdateOdoGrid();
    TUpdateOdoCombos();
    StopUndo();
}

void TTypicalControlForm::DefOdosChange(int32_t Which)
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    // Pointers to the id fields let one write serve all four cases; they point into typ and are
    // used only during this call.
    struct Pair {
        QComboBox *Outer, *Inner;
        int32_t *OuterId, *InnerId;
        const char* Caption;
    };
    const Pair pairs[] = {
        {T_OdoELCmb, T_OdoELesCmb, &typ->DefOdosEL, &typ->DefOdosELes, "Αλλαγή οδοστρωσίας Επιχώματος Αρ."},
        {T_OdoERCmb, T_OdoEResCmb, &typ->DefOdosER, &typ->DefOdosERes, "Αλλαγή οδοστρωσίας Επιχώματος Δεξ."},
        {T_OdoOLCmb, T_OdoOLesCmb, &typ->DefOdosOL, &typ->DefOdosOLes, "Αλλαγή οδοστρωσίας Ορύγματος Αρ."},
        {T_OdoORCmb, T_OdoOResCmb, &typ->DefOdosOR, &typ->DefOdosORes, "Αλλαγή οδοστρωσίας Ορύγματος Δεξ."}};
    // A number outside 0 to 3 is taken as the nearest valid one.
    const Pair& p = pairs[std::clamp(Which, 0, 3)];
    // Edit runs the function before it returns, so capturing the local pair by reference holds.
    Edit(TranslateText(p.Caption), [&] {
        // Both ids are written, whichever list was changed: for 0 these are DefOdosEL and
        // DefOdosELes. A list with no current entry leaves its id as it was.
        if (TTypOdostrosia* o = OdoOf(p.Outer, p.Outer->currentIndex()))
            *p.OuterId = o->id;
        if (TTypOdostrosia* o = OdoOf(p.Inner, p.Inner->currentIndex()))
            *p.InnerId = o->id;
    });
}

}  // namespace vialtro

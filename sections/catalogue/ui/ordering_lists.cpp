/*
 * Lets the user drag rows into a new order and writes that order back to families, works, columns,
 * roads or the modules of a carriageway. Each row carries a raw pointer to the object it stands
 * for, so those objects must outlive the list. The frames share one pattern: SetDataToFrame fills
 * the list and GetDataFromFrame writes numbers and check marks into the objects. The modules form
 * differs: it holds one order per level while the user switches levels, and rearranges the modules
 * themselves only when its caller asks after OK. The command at the end runs that form within an
 * undo step.
 */
#include "sections/catalogue/ui/ordering_lists.h"

#include "core/translate.h"
#include "document/manager.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/catalogue/catalogue_texts.h"
#include "sections/diatomh.h"
#include "sections/section_index.h"
#include "sections/works_catalogue.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_typikh.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typical_control_form.h"
#include "core/message_box.h"
#include "ui/context_help.h"
#include "ui/workwindow/section_commands.h"

#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace vialtro {

namespace {
// The work of the line a typical section's bottom level starts with.
constexpr int32_t EarthworksWorkCode = 2;
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

TOrderList::TOrderList(QWidget* Parent) : QListWidget(Parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

// Turns the height of a drop into a target row and a half of that row, from which DropIndex gives
// the new position. In an empty list the target stays -1.
void TOrderList::DropAt(int32_t Dragged, int Y)
{
    int32_t target = -1;
    bool lower = false;
    // A fixed x near the left edge makes only the height of the drop count, wherever along the row
    // it lands.
    if (QListWidgetItem* it = itemAt(4, Y)) {
        target = row(it);
        const QRect r = visualItemRect(it);
        // For a row with top 20 and height 18, Y = 29 still counts as the upper half and Y = 30 as
        // the lower.
        lower = Y > r.top() + r.height() / 2;
    } else if (count() > 0) {
        const QRect last = visualItemRect(item(count() - 1));
        if (Y >= last.bottom()) {
            // Below the last row: to the end.
            target = count() - 1;
            lower = true;
        } else {
            // No row under the point and yet not below the last: take the topmost visible row, or
            // the first one if there is none at the top edge.
            target = row(itemAt(4, 0) ? itemAt(4, 0) : item(0));
        }
    }
    const int32_t to = DropIndex(Dragged, target, lower, count());
    if (to < 0)
        return;
    // The row is taken out before it is put back, so the index is applied to a list that is one
    // row shorter. takeItem also gives up ownership of the item, which insertItem returns to the
    // list.
    QListWidgetItem* moved = takeItem(Dragged);
    insertItem(to, moved);
    setCurrentItem(moved);
}

void TOrderList::dropEvent(QDropEvent* E)
{
    // Rows hold pointers that only their own list knows how to use, so drops from any other source
    // are refused.
    if (E->source() != this) {
        E->ignore();
        return;
    }
    DropAt(currentRow(), E->position().toPoint().y());
    // The row has already been moved by DropAt. If the drag ended as a move action, the view would
    // go on to remove the selected row, which is now the moved one.
    E->setDropAction(Qt::IgnoreAction);
    E->accept();
}

TD_SortFrame::TD_SortFrame(QWidget* Parent, const char* Group, const char* Column, bool Checks)
    : QWidget(Parent), FChecks(Checks)
{
    GroupBox1 = new QGroupBox(Tr(Group), this);
    GroupBox1->setObjectName("GroupBox1");
    ListView1 = new TOrderList(GroupBox1);
    ListView1->setObjectName("ListView1");
    auto* g = new QVBoxLayout(GroupBox1);
    auto* title = new QLabel(Tr(Column), GroupBox1);
    title->setFrameShape(QFrame::StyledPanel);
    g->addWidget(title);
    g->addWidget(ListView1, 1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(GroupBox1);
}

// Data comes back from the row as a bare void*, so a frame has to cast it to exactly the type it
// passed in here.
void TD_SortFrame::AddItem(const QString& Caption, void* Data, bool Checked)
{
    // Giving the list as parent appends the item to it and makes the list its owner.
    auto* it = new QListWidgetItem(Caption, ListView1);
    it->setData(Qt::UserRole, QVariant::fromValue(Data));
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    // An item shows a check box only once it has a check state, so lists without checks never set
    // one.
    if (FChecks) {
        f |= Qt::ItemIsUserCheckable;
        it->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
    }
    it->setFlags(f);
}

void* TD_SortFrame::Data(int Row) const { return ListView1->item(Row)->data(Qt::UserRole).value<void*>(); }

// Compares the rows by pointer with those first shown; a changed check mark does not count as a
// move.
bool TD_SortFrame::RowsMoved(const std::vector<void*>& Shown) const
{
    if (static_cast<size_t>(ListView1->count()) != Shown.size())
        return true;
    for (int i = 0; i < ListView1->count(); ++i)
        if (Data(i) != Shown[static_cast<size_t>(i)])
            return true;
    return false;
}

// ---- families ---------------------------------------------------------------------------------------

TD_SortFamiliesFrame::TD_SortFamiliesFrame(QWidget* Parent)
    : TD_SortFrame(Parent, "Σειρά υπολογισμού των οικογενειών", "Διαθέσιμες οικογένειες", false)
{
    setObjectName("D_SortFamiliesFrame");
    SetHelpContext(*this, 2159);
}

void TD_SortFamiliesFrame::SetDataToFrame()
{
    ListView1->clear();
    if (!Erg)
        return;
    for (const TOrderItem& o : Erg->CalcOrder) {
        // Entries are left out when the family has no positive calculation order, or when the
        // lookup answers with a family of another code.
        TFamilyItem& f = Erg->Family(o.fCode);
        if (f.CalcOrder <= 0 || f.fCode() != o.fCode)
            continue;
        char buf[16];
        // The number is padded to three places so that the names line up: order 7 gives two
        // blanks, the 7, then two more blanks.
        std::snprintf(buf, sizeof buf, "%3d  ", f.CalcOrder);
        AddItem(Q(buf + f.Name), &f, false);
    }
}

void TD_SortFamiliesFrame::GetDataFromFrame()
{
    if (!Erg)
        return;
    // Numbering starts at 1 because SetDataToFrame leaves out families whose order is 0 or less.
    // Gaps close up: families with orders 2, 5 and 9 left in place become 1, 2 and 3.
    for (int i = 0; i < ListView1->count(); ++i)
        static_cast<TFamilyItem*>(Data(i))->CalcOrder = i + 1;
    // Runs only after all the new numbers are in place, since it works on the catalogue as a
    // whole.
    Erg->FixCalcOrder();
}

// ---- works ------------------------------------------------------------------------------------------

TD_SortLinesFrame::TD_SortLinesFrame(QWidget* Parent)
    : TD_SortFrame(Parent, "Σειρά εμφάνισης στο υπόμνημα Δx - Η", "Διαθέσιμες εργασίες", true)
{
    setObjectName("D_SortLinesFrame");
    SetHelpContext(*this, 2159);
}

void TD_SortLinesFrame::SetDataToFrame()
{
    ListView1->clear();
    Listed.clear();
    if (!Erg)
        return;
    // The rows in the order of the legend; the catalogue's own list keeps
    // the order it is saved in.
    std::vector<TErgasiaItem*> works;
    for (TErgasiaItem* w : Erg->Ergasies)
        works.push_back(w);
    // The stable sort keeps works that compare equal in their catalogue order, so the list opens
    // the same way each time.
    std::stable_sort(works.begin(), works.end(), [](const TErgasiaItem* a, const TErgasiaItem* b) {
        return CompareErgasiesByPrintAxisOrder(*a, *b) < 0;
    });
    for (TErgasiaItem* w : works) {
        // With HidePer set, a work with code -3 is left out, while -6 and all codes from 0 up are
        // listed.
        if (HidePer && w->fCode() < 0 && w->fCode() != -6)
            continue;
        AddItem(Q(w->Name), w, w->PrintCoords);
        // Listed takes just the rows really added, in the same order, since RowsMoved compares the
        // two position by position.
        Listed.push_back(w);
    }
}

void TD_SortLinesFrame::GetDataFromFrame()
{
    // The legend's order is written only once a row was moved: works shown
    // as they came keep the orders they came with.
    const bool moved = RowsMoved(Listed);
    for (int i = 0; i < ListView1->count(); ++i) {
        auto* w = static_cast<TErgasiaItem*>(Data(i));
        // The check mark is written back whether or not a row was moved.
        w->PrintCoords = ListView1->item(i)->checkState() == Qt::Checked;
        if (moved)
            w->PrintAxisOrder = i;
    }
}

// ---- columns ----------------------------------------------------------------------------------------

TD_SortSthlesFrame::TD_SortSthlesFrame(QWidget* Parent)
    : TD_SortFrame(Parent, "Σειρά εμφάνισης στο υπόμνημα ποσοτήτων", "Διαθέσιμες στήλες#MASS TABLE COLUMNS#", true)
{
    setObjectName("D_SortSthlesFrame");
    SetHelpContext(*this, 2159);
}

void TD_SortSthlesFrame::SetDataToFrame()
{
    ListView1->clear();
    Listed.clear();
    if (!Erg)
        return;
    std::vector<TSthlhItem*> columns;
    for (TSthlhItem* s : Erg->Sthles)
        columns.push_back(s);
    // Columns with equal legend order stay in catalogue order.
    std::stable_sort(columns.begin(), columns.end(), [](const TSthlhItem* a, const TSthlhItem* b) {
        return CompareSthlesByYpomnhmaOrder(*a, *b) < 0;
    });
    for (TSthlhItem* s : columns) {
        AddItem(Q(s->Name), s, s->YpomnhmaShow);
        Listed.push_back(s);
    }
}

void TD_SortSthlesFrame::GetDataFromFrame()
{
    // Columns with orders 10, 20 and 30 keep them if nothing was dragged; after one move all the
    // rows are renumbered 0, 1, 2.
    const bool moved = RowsMoved(Listed);
    for (int i = 0; i < ListView1->count(); ++i) {
        auto* s = static_cast<TSthlhItem*>(Data(i));
        s->YpomnhmaShow = ListView1->item(i)->checkState() == Qt::Checked;
        if (moved)
            s->YpomnhmaOrder = i;
    }
}

// ---- roads ------------------------------------------------------------------------------------------

TD_SortRoadsFrame::TD_SortRoadsFrame(QWidget* Parent) : TD_SortFrame(Parent, "Σειρά υπολογισμού δρόμων", "Δρόμος", true)
{
    setObjectName("D_SortRoadsFrame");
    SetHelpContext(*this, 1000);
}

// Keeps pointers to both arguments for the later calls without parameters, so they have to outlive
// the frame's use.
void TD_SortRoadsFrame::SetDataToFrame(TDiatJoinOrder& Order, TProject* Project)
{
    aOrder = &Order;
    aErgo = Project;
    SetDataToFrame();
}

void TD_SortRoadsFrame::SetDataToFrame()
{
    ListView1->clear();
    if (!aOrder || !aOrder->Diat)
        return;
    for (int32_t i = 0; i < aOrder->Diat->Count(); ++i) {
        auto* e = static_cast<TDiatJoinOrderItem*>(aOrder->Diat->GetItem(i));
        // A road whose set cannot be found, or a frame without a project, shows the road's number
        // in place of its name.
        const TRoadSet* rs = aErgo && aErgo->Manager ? aErgo->Manager->RoadSetById(e->RoadId) : nullptr;
        AddItem(Q(rs ? rs->ShortName() : std::to_string(e->RoadId)), e, e->Valid);
    }
}

void TD_SortRoadsFrame::GetDataFromFrame()
{
    for (int i = 0; i < ListView1->count(); ++i) {
        auto* e = static_cast<TDiatJoinOrderItem*>(Data(i));
        // Position and check mark go into the join entries themselves; the Diat list is not
        // rearranged here.
        e->Order = i;
        e->Valid = ListView1->item(i)->checkState() == Qt::Checked;
    }
}

void TD_SortRoadsFrame::SetMyEnabled(bool On)
{
    // This comes before the palette is read, because a widget's palette answers with the colours
    // of its present enabled state.
    GroupBox1->setEnabled(On);
    QPalette p = ListView1->palette();
    // Setting the role without naming a colour group changes it for active, inactive and disabled
    // alike, so the rows keep this colour in every state.
    p.setColor(QPalette::Text, ListView1->palette().color(On ? QPalette::WindowText : QPalette::Mid));
    ListView1->setPalette(p);
}

// ---- the forms ----------------------------------------------------------------------------------------

TD_SortForm::TD_SortForm(QWidget* Parent, TD_SortFrame* AFrame, const char* Caption) : QDialog(Parent), Frame(AFrame)
{
    setWindowTitle(Tr(Caption));
    // The form takes over the frame as its child and so deletes it along with itself.
    Frame->setParent(this);
    auto* ok = new QPushButton(Tr("Εντάξει"), this);
    ok->setObjectName("Button1");
    ok->setDefault(true);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Frame, 1);
    l->addWidget(ok, 0, Qt::AlignRight);
    // The frame is read only here: closing the window any other way leaves the objects as they
    // were.
    connect(ok, &QPushButton::clicked, this, [this] {
        Frame->GetDataFromFrame();
        accept();
    });
    resize(320, 420);
}

// The catalogue must be set before the frame is filled, as a frame without one shows an empty
// list.
void TD_SortForm::Load(TErgasies& AErg)
{
    Frame->Erg = &AErg;
    Frame->SetDataToFrame();
}

TD_SortForm* NewSortLinesForm(QWidget* Parent, TErgasies& Erg, bool HidePer)
{
    auto* frame = new TD_SortLinesFrame;
    // Has to be set before Load, which fills the list and applies the filter at once.
    frame->HidePer = HidePer;
    auto* f = new TD_SortForm(Parent, frame, "Ταξινόμηση Εργασιών");
    f->setObjectName("D_SortLinesForm");
    SetHelpContext(*f, 2159);
    f->Load(Erg);
    return f;
}

// The form comes back filled but not yet shown; it belongs to Parent, or to the caller when Parent
// is null.
TD_SortForm* NewSortSthlesForm(QWidget* Parent, TErgasies& Erg)
{
    auto* f = new TD_SortForm(Parent, new TD_SortSthlesFrame, "Ταξινόμηση Στηλών");
    f->setObjectName("D_SortSthlesForm");
    SetHelpContext(*f, 2159);
    f->Load(Erg);
    return f;
}

// ---- the modules of a carriageway ---------------------------------------------------------------

TD_SortModulesForm::TD_SortModulesForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_SortModulesForm");
    setWindowTitle(Tr("Σειρά υπολογισμού γραμμών"));
    Label1 = new QLabel(Tr("Τρέχον επίπεδο#CSec#"), this);
    Label1->setObjectName("Label1");
    cbLevels = new QComboBox(this);
    cbLevels->setObjectName("cbLevels");
    GroupBox1 = new QGroupBox(Tr("Σειρά υπολογισμού γραμμών"), this);
    GroupBox1->setObjectName("GroupBox1");
    ListView1 = new TOrderList(GroupBox1);
    ListView1->setObjectName("ListView1");
    auto* title = new QLabel(Tr("Γραμμή"), GroupBox1);
    title->setFrameShape(QFrame::StyledPanel);
    auto* g = new QVBoxLayout(GroupBox1);
    g->addWidget(title);
    g->addWidget(ListView1, 1);
    Button1 = new QPushButton(Tr("Εντάξει"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    Button2 = new QPushButton(Tr("Άκυρο"), this);
    Button2->setObjectName("Button2");
    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(cbLevels, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* l = new QVBoxLayout(this);
    l->addLayout(top);
    l->addWidget(GroupBox1, 1);
    l->addLayout(buttons);
    // activated comes only from a choice by the user, not from setCurrentIndex, so ShowLevel can
    // set the combo without calling itself again.
    connect(cbLevels, &QComboBox::activated, this, [this](int Index) { ShowLevel(Index); });
    // OK only closes the form; the caller must then call GetDataFromFrame for the new order to
    // take effect.
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 420);
}

void TD_SortModulesForm::SetDataToFrame(TTypOdostrosia& Odo, TSec* Sec)
{
    aOdo = &Odo;
    aSec = Sec;
    // Clearing the shown level and the kept orders first stops ShowLevel from storing rows of an
    // earlier carriageway.
    aLev = nullptr;
    FOrders.clear();
    cbLevels->clear();
    ListView1->clear();
    for (int32_t i = 0; i < Odo.Levels.Count(); ++i) {
        TTypLevel* level = Odo.Level(i);
        if (!level)
            continue;
        const TTypModule* first = level->Module(0);
        const std::string name = first ? first->Name() : std::string();
        // The caption is the level's position and the name of its first module: the third level
        // starting with "Base" reads "3. Base", or just "3." without a name. The level pointer is
        // stored too, because combo rows and level positions part ways once a null level is
        // skipped.
        cbLevels->addItem(Q(std::to_string(i + 1) + "." + (name.empty() ? "" : " " + name)),
                          QVariant::fromValue(static_cast<void*>(level)));
    }
    if (cbLevels->count() > 0) {
        cbLevels->setCurrentIndex(0);
        ShowLevel(0);
    }
}

// Saves the order now in the list under the level shown, replacing an earlier entry, so that
// FOrders holds at most one per level.
void TD_SortModulesForm::KeepShownOrder()
{
    if (!aLev)
        return;
    std::vector<TTypModule*> order = OrderOf(*aLev);
    for (auto& [level, kept] : FOrders)
        if (level == aLev) {
            kept = std::move(order);
            return;
        }
    FOrders.emplace_back(aLev, std::move(order));
}

// Looks for a level's order in three places: the list widget if the level is on show, then the
// kept orders, then the level's own modules. A level never opened therefore gives its present
// order.
std::vector<TTypModule*> TD_SortModulesForm::OrderOf(const TTypLevel& Level) const
{
    if (&Level == aLev) {
        // The level shown: as its list stands.
        std::vector<TTypModule*> order;
        for (int i = 0; i < ListView1->count(); ++i)
            order.push_back(static_cast<TTypModule*>(ListView1->item(i)->data(Qt::UserRole).value<void*>()));
        return order;
    }
    for (const auto& [level, kept] : FOrders)
        if (level == &Level)
            return kept;
    std::vector<TTypModule*> order;
    for (int32_t i = 0; i < Level.Modules.Count(); ++i)
        if (TTypModule* m = Level.Module(i))
            order.push_back(m);
    return order;
}

void TD_SortModulesForm::ShowLevel(int Index)
{
    if (Index < 0 || Index >= cbLevels->count())
        return;
    // The order of the level being left must be saved before the list is cleared. With aLev then
    // null, OrderOf reads the kept order; were it still set to the same level, it would read the
    // emptied list and show no rows.
    KeepShownOrder();
    TTypLevel* level = static_cast<TTypLevel*>(cbLevels->itemData(Index).value<void*>());
    if (cbLevels->currentIndex() != Index)
        cbLevels->setCurrentIndex(Index);
    // The order kept for the level, read before it becomes the one shown.
    aLev = nullptr;
    ListView1->clear();
    if (!level)
        return;
    const std::vector<TTypModule*> order = OrderOf(*level);
    aLev = level;
    for (TTypModule* m : order) {
        auto* it = new QListWidgetItem(Q(m->Name()), ListView1);
        it->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(m)));
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }
}

// Writes the kept orders into the levels, then lets the carriageway sort its modules by their
// references. Returns an empty string if the order stands as given, otherwise a text for the user:
// either the problem the sort reports or a notice that it changed the order.
std::string TD_SortModulesForm::GetDataFromFrame()
{
    if (!aOdo)
        return {};
    // The level on show is not among the kept orders until this call.
    KeepShownOrder();
    for (const auto& [level, order] : FOrders) {
        // Only the modules still in the level, in the order given; any the
        // form did not list keep their place after them.
        if (aOdo->Levels.IndexOf(level) < 0)
            continue;
        std::vector<TTypModule*> listed;
        for (TTypModule* m : order)
            if (level->Modules.IndexOf(m) >= 0)
                listed.push_back(m);
        // The first line of the bottom level is the earthworks line, on
        // which the section closes: it stays first.
        if (level == aOdo->Level(aOdo->Levels.Count() - 1))
            if (TTypModule* bottom = level->Module(0); bottom && bottom->eCode == EarthworksWorkCode) {
                // If the bottom level starts with earthworks module E and the user's order is A,
                // E, B, it becomes E, A, B.
                listed.erase(std::remove(listed.begin(), listed.end(), bottom), listed.end());
                listed.insert(listed.begin(), bottom);
            }
        // All the listed modules come out before any goes back, which leaves the unlisted ones
        // together. With A, B, C, D in the level and C, A, B listed, D remains alone and the
        // inserts at 0, 1 and 2 give C, A, B, D.
        for (TTypModule* m : listed)
            level->Modules.Extract(m);
        for (size_t i = 0; i < listed.size(); ++i)
            level->Modules.Insert(static_cast<int32_t>(i), listed[i]);
    }
    FOrders.clear();
    const auto modules = [this](int32_t Level) {
        std::vector<TTypModule*> m;
        for (int32_t k = 0; k < aOdo->Level(Level)->Modules.Count(); ++k)
            m.push_back(aOdo->Level(Level)->Module(k));
        return m;
    };
    // The order as written, to tell whether the references changed it.
    std::vector<std::vector<TTypModule*>> written;
    for (int32_t i = 0; i < aOdo->Levels.Count(); ++i)
        written.push_back(modules(i));
    const std::string problem = aOdo->SortModules().Mess;
    if (!problem.empty())
        return problem;
    for (int32_t i = 0; i < aOdo->Levels.Count(); ++i) {
        // Modules are compared by pointer, level by level; one difference is enough for the
        // notice.
        if (modules(i) != written[static_cast<size_t>(i)])
            return TranslateText("Η σειρά άλλαξε ώστε κάθε γραμμή να υπολογίζεται μετά από τις γραμμές από τις "
                                 "οποίες ορίζεται.");
    }
    return {};
}

void TD_SortModulesForm::SetMyEnabled(bool On)
{
    GroupBox1->setEnabled(On);
    QPalette p = ListView1->palette();
    p.setColor(QPalette::Text, ListView1->palette().color(On ? QPalette::WindowText : QPalette::Mid));
    ListView1->setPalette(p);
}

// Holds a replacement for showing the form: when a function is set, the command calls it instead
// of exec, and its true counts as OK. The reference returned lets callers set or clear it.
std::function<bool(TD_SortModulesForm&)>& SortModulesFormRunner()
{
    static std::function<bool(TD_SortModulesForm&)> runner;
    return runner;
}

void RegisterSortModulesCommand()
{
    SectionCommands()["Ταξινόμηση γραμμών"] = [](TCommonForm& Form, TSec*) {
        auto* d = dynamic_cast<TDiaForm*>(&Form);
        // The command does nothing unless the form is a cross-section form in the typical sections
        // state with a typical section at hand.
        TSecProjectModel* sec = d ? d->Sec : nullptr;
        if (!sec || sec->State() != ssTypicals || !sec->TypDiatomh)
            return;
        TTypikh* typ = d->PreviewTypikh();
        TTypOdostrosia* odo = typ ? typ->OdostrosiaById(sec->TypDiatomh->OdoLid) : nullptr;
        if (!odo)
            return;
        TD_SortModulesForm f(d);
        f.SetDataToFrame(*odo, sec);
        // Cancelling returns before the undo step is opened, so it leaves no entry behind.
        const bool ok = SortModulesFormRunner() ? SortModulesFormRunner()(f) : f.exec() == QDialog::Accepted;
        if (!ok)
            return;
        TTypicalControlForm* panel = d->TypicalPanel;
        // The undo step must open before GetDataFromFrame, which changes the modules, and close
        // after the panel has been updated. Without a panel the order is still written, but with
        // no undo step.
        if (panel)
            panel->StartTypUndo(TranslateText("Ταξινόμηση γραμμών"));
        const std::string problem = f.GetDataFromFrame();
        if (panel) {
            panel->UpdateTypikh(true);
            panel->StopUndo();
        }
        // The message waits until the undo step is closed. It may be only a notice that the sort
        // adjusted the order, so it does not mean that the command was undone.
        if (!problem.empty())
            ShowMessageBox(problem, TMsgKind::Warning);
    };
}

}  // namespace vialtro

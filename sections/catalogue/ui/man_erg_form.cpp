/*
 * Edits a section set's works catalogue in place through two trees: families with their works, and
 * earthwork table columns with the works that feed them. Nodes carry bare pointers to catalogue
 * items, so an item's nodes must go before the item does. Pressing a node sets the current family,
 * work or column (CurFam, CurErg, CurSth), and the menu commands act on these, change the
 * catalogue and then patch the trees. CurErg is shared by both trees. InitializeForm must run
 * before the window is shown, and RegisterWorksCatalogueCommand decides afterwards whether
 * anything changed.
 */
#include "sections/catalogue/ui/man_erg_form.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "sections/catalogue/catalogue_texts.h"
#include "sections/catalogue/typ_ergasies_file.h"
#include "sections/catalogue/ui/edit_family_item_form.h"
#include "sections/catalogue/ui/new_curve_form.h"
#include "sections/catalogue/ui/new_sthlh_form.h"
#include "sections/catalogue/ui/ordering_lists.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typical_control_form.h"
#include "sections/works/set_defaults.h"
#include "sections/works_catalogue.h"
#include "ui/dialogs/small_input_dialogs.h"
#include "ui/workwindow/section_commands.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Stored in each node beside its pointer, so the expand and collapse handler knows which type to
// cast to. Works use the same kind in both trees.
enum NodeKind { nkFamily = 0, nkWork = 1, nkColumn = 2 };
constexpr int KindRole = Qt::UserRole + 1;

// Kind must agree with the real type behind Data, as nothing checks it when the pointer is read
// back.
QTreeWidgetItem* NewNode(const std::string& Text, void* Data, NodeKind Kind)
{
    auto* n = new QTreeWidgetItem({Q(Text)});
    n->setData(0, Qt::UserRole, QVariant::fromValue(Data));
    n->setData(0, KindRole, static_cast<int>(Kind));
    return n;
}

// The cast is unchecked, so the caller must know the level: top nodes are families in LinesTree
// and columns in SthlesTree, and children are works in both. A null node gives a null pointer.
template <class T> T* DataOf(const QTreeWidgetItem* n)
{
    return n ? static_cast<T*>(n->data(0, Qt::UserRole).value<void*>()) : nullptr;
}

// Any answer but Yes, closing the box included, counts as a refusal.
bool Yes(const std::string& Text)
{
    return ShowMessageBoxEx(Text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

QTreeWidget* NewTree(QWidget* Parent, const char* Name)
{
    auto* t = new QTreeWidget(Parent);
    t->setObjectName(Name);
    t->setHeaderHidden(true);
    // Node texts are composed from names and factors, so typing over them would not reach the
    // catalogue.
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this policy the tree would not emit customContextMenuRequested, on which MenuFor
    // depends.
    t->setContextMenuPolicy(Qt::CustomContextMenu);
    return t;
}
}  // namespace

TD_ManErgForm::TD_ManErgForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("D_ManErgForm");
    setWindowTitle(Tr("Τυπικές Εργασίες"));
    setMinimumSize(580, 315);
    SortLinesBt = new QToolButton(this);
    SortLinesBt->setObjectName("SortLinesBt");
    SortLinesBt->setText(Tr("Επιλογή/Ταξινόμηση Εργασιών"));
    SortSthlesBt = new QToolButton(this);
    SortSthlesBt->setObjectName("SortSthlesBt");
    SortSthlesBt->setText(Tr("Επιλογή/Ταξινόμηση Στηλών"));
    sbtnCalcOrder = new QToolButton(this);
    sbtnCalcOrder->setObjectName("sbtnCalcOrder");
    sbtnCalcOrder->setText(Tr("Σειρά Υπολογισμού"));
    sbtnCalcOrder->hide();
    LinesTreeLbl = new QLabel(Tr("Οικογένειες - Εργασίες"), this);
    LinesTreeLbl->setObjectName("LinesTreeLbl");
    // A label has no double-click signal, so eventFilter watches its events for the switch of
    // HidePer.
    LinesTreeLbl->installEventFilter(this);
    Label2 = new QLabel(Tr("Στήλες Πίνακα Χωματισμών"), this);
    LinesTree = NewTree(this, "LinesTree");
    SthlesTree = NewTree(this, "SthlesTree");
    pnlCalcOrder = new QWidget(this);
    pnlCalcOrder->setObjectName("pnlCalcOrder");
    pnlCalcOrder->hide();
    Button1 = new QPushButton(Tr("Έξοδος"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    LoadDefBut = new QPushButton(Tr("Φόρτωσε \"Εξ' Ορισμού\""), this);
    LoadDefBut->setObjectName("LoadDefBut");
    SaveDefBut = new QPushButton(Tr("Σώσε \"Εξ' Ορισμού\""), this);
    SaveDefBut->setObjectName("SaveDefBut");

    auto* tools = new QHBoxLayout;
    tools->addWidget(SortLinesBt);
    tools->addWidget(SortSthlesBt);
    tools->addWidget(sbtnCalcOrder);
    tools->addStretch();
    auto* labels = new QHBoxLayout;
    labels->addWidget(LinesTreeLbl, 1);
    labels->addWidget(Label2, 1);
    auto* trees = new QHBoxLayout;
    trees->addWidget(LinesTree, 1);
    trees->addWidget(SthlesTree, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LoadDefBut);
    buttons->addWidget(SaveDefBut);
    buttons->addStretch();
    buttons->addWidget(Button1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(tools);
    main->addLayout(labels);
    main->addLayout(trees, 1);
    main->addLayout(buttons);

    // Held as a replaceable function, so FactErg can get its number without opening this dialog.
    AskFactor = [this](double& v, const std::string& prompt) {
        return GetNumberDialog(v, TranslateText("Αλλαγή Συντελεστή"), prompt, this, true, 2158);
    };
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(SaveDefBut, &QPushButton::clicked, this, [this] { SaveDefButClick(); });
    connect(LoadDefBut, &QPushButton::clicked, this, [this] { LoadDefButClick(); });
    connect(SortLinesBt, &QToolButton::clicked, this, [this] { SortLinesClick(); });
    connect(SortSthlesBt, &QToolButton::clicked, this, [this] { SortSthlesClick(); });
    // A press is reported even on the node that is already current. That matters because the trees
    // share CurErg: going back to one tree must make its node count again.
    connect(LinesTree, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* n) { SelectLinesNode(n); });
    connect(SthlesTree, &QTreeWidget::itemPressed, this, [this](QTreeWidgetItem* n) { SelectSthlesNode(n); });
    // The press that starts the double click has already set CurErg, which is null on a family
    // node, so families only expand or collapse.
    connect(LinesTree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (CurErg)
            PropLine();
    });
    connect(LinesTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { MenuFor(LinesTree, p); });
    connect(SthlesTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) { MenuFor(SthlesTree, p); });
    // The open or closed state is kept in the catalogue item and not in the node, because
    // FillLinesTree destroys the nodes and restores the state from there. Works have no children
    // and are ignored.
    const auto remember = [](QTreeWidgetItem* n, bool expanded) {
        const int kind = n->data(0, KindRole).toInt();
        if (kind == nkFamily)
            DataOf<TFamilyItem>(n)->Expanded = expanded;
        else if (kind == nkColumn)
            DataOf<TSthlhItem>(n)->Expanded = expanded;
    };
    for (QTreeWidget* t : {LinesTree, SthlesTree}) {
        connect(t, &QTreeWidget::itemExpanded, this, [remember](QTreeWidgetItem* n) { remember(n, true); });
        connect(t, &QTreeWidget::itemCollapsed, this, [remember](QTreeWidgetItem* n) { remember(n, false); });
    }
}

// All sub-dialogs of the window go through here, so setting ExecDialog replaces their modal run in
// one place.
int TD_ManErgForm::Exec(QDialog& D) { return ExecDialog ? ExecDialog(D) : D.exec(); }

// Binds the window to a set and its catalogue; it can be called again for another one. ADForm may
// be null, since its only use in LoadDefButClick is guarded.
void TD_ManErgForm::InitializeForm(TDiaForm* ADForm, TSecProjectModel& ASec, TErgasies& AErg)
{
    DForm = ADForm;
    Sec = &ASec;
    aErg = &AErg;
    HidePer = true;
    LinesTreeLbl->setText(Tr("Οικογένειες - Εργασίες"));
    // This reorders the catalogue itself, not a copy, and must come before FillLinesTree, which
    // lists the families as they stand. The command that opens the window puts the former order
    // back if nothing else changed.
    aErg->Families.Sort([](const TFamilyItem& a, const TFamilyItem& b) { return CompareFamiliesByCalcOrder(a, b) < 0; });
    FillLinesTree();
    FillSthlesTree();
    // The frame and its layout are made once; later calls only give it the new catalogue.
    if (!CalcOrderFrm) {
        CalcOrderFrm = new TD_SortFamiliesFrame(pnlCalcOrder);
        auto* l = new QVBoxLayout(pnlCalcOrder);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(CalcOrderFrm);
    }
    CalcOrderFrm->Erg = aErg;
    CalcOrderFrm->SetDataToFrame();
}

void TD_ManErgForm::resizeEvent(QResizeEvent* E)
{
    QDialog::resizeEvent(E);
    // The panel belongs to no layout, so it is laid over LinesTree by hand after each resize.
    pnlCalcOrder->setGeometry(LinesTree->geometry());
}

bool TD_ManErgForm::eventFilter(QObject* Object, QEvent* E)
{
    if (Object == LinesTreeLbl && E->type() == QEvent::MouseButtonDblClick) {
        ToggleHidePer();
        // Returning true ends the handling of the double click here; all other events go on to the
        // base class.
        return true;
    }
    return QDialog::eventFilter(Object, E);
}

// ---- the trees ----------------------------------------------------------------------------------------

void TD_ManErgForm::FillLinesTree()
{
    LinesTree->clear();
    // clear() has destroyed the nodes, so the node pointer must not survive. CurErg and CurFam
    // point into the catalogue and stay valid.
    CurLNode = nullptr;
    if (!aErg)
        return;
    for (TFamilyItem* f : aErg->Families) {
        // With HidePer on, families with negative codes are left out except -6: codes -2 and -3
        // are skipped, while -6, 0 and 4 are listed.
        if (HidePer && f->fCode() < 0 && f->fCode() != -6)
            continue;
        QTreeWidgetItem* top = NewNode(f->Name, f, nkFamily);
        LinesTree->addTopLevelItem(top);
        // Works are grouped by family code and keep their catalogue order inside each family.
        for (TErgasiaItem* w : aErg->Ergasies)
            if (w->fCode() == f->fCode())
                top->addChild(NewNode(w->Name, w, nkWork));
        top->setExpanded(f->Expanded);
    }
    // The nodes were made with bare names; their final texts depend on the whole catalogue and are
    // set in one pass.
    UpdateLineTexts();
    if (Sec)
        Sec->CheckCurvesErgasies();
}

void TD_ManErgForm::FillSthlesTree()
{
    SthlesTree->clear();
    CurSNode = nullptr;
    if (!aErg)
        return;
    for (TSthlhItem* s : aErg->Sthles) {
        QTreeWidgetItem* top = NewNode(s->Name, s, nkColumn);
        SthlesTree->addTopLevelItem(top);
        // A work gets one node under each column it feeds: with factors for columns 1 and 3 it
        // appears twice, each time with that column's factor.
        for (TErgasiaItem* w : aErg->Ergasies)
            if (const TFactorItem* f = w->SeSthlh.Find(s->sCode))
                top->addChild(NewNode(FactorText(f->Factor, w->Name), w, nkWork));
        // Columns always open on a refill, unlike families, which keep the state they had.
        s->Expanded = true;
        top->setExpanded(true);
    }
}

// WorkNodeText takes the catalogue as well as the work, so this runs after changes to columns and
// their works too, not only after a work is edited.
void TD_ManErgForm::UpdateLineTexts()
{
    if (!aErg)
        return;
    for (int i = 0; i < LinesTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = LinesTree->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j)
            if (const auto* w = DataOf<TErgasiaItem>(top->child(j)))
                top->child(j)->setText(0, Q(WorkNodeText(*w, *aErg)));
    }
}

// Finds a node by the address of its item, so two works with equal names are not confused.
QTreeWidgetItem* TD_ManErgForm::WorkNode(const TErgasiaItem& W) const
{
    for (int i = 0; i < LinesTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = LinesTree->topLevelItem(i);
        for (int j = 0; j < top->childCount(); ++j)
            if (DataOf<TErgasiaItem>(top->child(j)) == &W)
                return top->child(j);
    }
    return nullptr;
}

// Returns null for a family that HidePer keeps out of the tree; callers must allow for that.
QTreeWidgetItem* TD_ManErgForm::FamilyNode(const TFamilyItem& F) const
{
    for (int i = 0; i < LinesTree->topLevelItemCount(); ++i)
        if (DataOf<TFamilyItem>(LinesTree->topLevelItem(i)) == &F)
            return LinesTree->topLevelItem(i);
    return nullptr;
}

QTreeWidgetItem* TD_ManErgForm::SthlhNode(const TSthlhItem& S) const
{
    for (int i = 0; i < SthlesTree->topLevelItemCount(); ++i)
        if (DataOf<TSthlhItem>(SthlesTree->topLevelItem(i)) == &S)
            return SthlesTree->topLevelItem(i);
    return nullptr;
}

// Brings the column tree in line with the current work's factors without a full refill, so other
// nodes stay as they are. If the work fed columns 1 and 2 and now feeds 2 and 3, the first loop
// rewrites its node under 2 and adds one under 3, and the second removes the one under 1.
void TD_ManErgForm::UpdateSthlesOfCurErg()
{
    if (!CurErg || !aErg)
        return;
    for (const TFactorItem* f : CurErg->SeSthlh) {
        TSthlhItem* s = aErg->Sthles.Find(f->sCode);
        QTreeWidgetItem* top = s ? SthlhNode(*s) : nullptr;
        if (!top)
            continue;
        QTreeWidgetItem* mine = nullptr;
        // Runs backwards because deleting a child moves the later ones down by one index.
        for (int j = top->childCount() - 1; j >= 0; --j) {
            QTreeWidgetItem* c = top->child(j);
            if (!DataOf<TErgasiaItem>(c))
                delete c;
            else if (DataOf<TErgasiaItem>(c) == CurErg)
                mine = c;
        }
        if (mine)
            mine->setText(0, Q(FactorText(f->Factor, CurErg->Name)));
        else
            top->addChild(NewNode(FactorText(f->Factor, CurErg->Name), CurErg, nkWork));
    }
    // Nodes of columns the work no longer feeds.
    for (int i = 0; i < SthlesTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = SthlesTree->topLevelItem(i);
        const auto* s = DataOf<TSthlhItem>(top);
        for (int j = top->childCount() - 1; j >= 0; --j)
            if (DataOf<TErgasiaItem>(top->child(j)) == CurErg && !CurErg->SeSthlh.Find(s->sCode)) {
                // Cleared before the delete, since DelErgFromSthlh and FactErg would otherwise use
                // a destroyed node.
                if (CurSNode == top->child(j))
                    CurSNode = nullptr;
                delete top->child(j);
            }
    }
}

// Makes a node of the left tree current. A null node clears only CurLNode and leaves CurErg and
// CurFam as they were, which MenuFor relies on for clicks on empty space.
void TD_ManErgForm::SelectLinesNode(QTreeWidgetItem* Node)
{
    CurLNode = Node;
    if (!Node)
        return;
    LinesTree->setCurrentItem(Node);
    if (Node->parent()) {
        CurErg = DataOf<TErgasiaItem>(Node);
        // The family is looked up by the work's code rather than taken from the parent node.
        CurFam = aErg ? &aErg->Family(CurErg->fCode()) : nullptr;
    } else {
        CurFam = DataOf<TFamilyItem>(Node);
        // A null CurErg is what tells MenuFor and the double click that a family was chosen.
        CurErg = nullptr;
    }
}

// On a work node both the work and its column become current, the pair that DelErgFromSthlh and
// FactErg need. CurFam is not touched, so it still shows the last choice in the left tree.
void TD_ManErgForm::SelectSthlesNode(QTreeWidgetItem* Node)
{
    CurSNode = Node;
    if (!Node)
        return;
    SthlesTree->setCurrentItem(Node);
    if (Node->parent()) {
        CurErg = DataOf<TErgasiaItem>(Node);
        CurSth = DataOf<TSthlhItem>(Node->parent());
    } else {
        CurSth = DataOf<TSthlhItem>(Node);
        CurErg = nullptr;
    }
}

void TD_ManErgForm::MenuFor(QTreeWidget* Tree, const QPoint& P)
{
    QTreeWidgetItem* n = Tree->itemAt(P);
    QMenu menu(this);
    if (Tree == LinesTree) {
        SelectLinesNode(n);
        // On empty space the left tree offers the menu of the last selection, and no menu if there
        // is none; the right tree shows nothing there.
        if (!n && !CurErg && !CurFam)
            return;
        if (CurErg)
            BuildLinesPopup(menu);
        else if (CurFam)
            BuildFamilyPopup(menu);
    } else {
        if (!n)
            return;
        SelectSthlesNode(n);
        if (n->parent())
            BuildErgPopup(menu);
        else
            BuildSthlhPopup(menu);
    }
    // The position is relative to the viewport, not to the tree's frame. exec returns only after
    // the menu closes, so the local menu outlives the chosen action.
    if (!menu.isEmpty())
        menu.exec(Tree->viewport()->mapToGlobal(P));
}

// ---- menus --------------------------------------------------------------------------------------------

void TD_ManErgForm::BuildLinesPopup(QMenu& Menu)
{
    // The builders start from an empty menu and read only the current items, so they can be called
    // on any menu once a selection is made.
    Menu.clear();
    if (!CurErg)
        return;
    QAction* del = Menu.addAction(Q(TranslateTextFmt("Διαγραφή εργασίας \"%s\"", {CurErg->Name})));
    del->setObjectName("Lines_DelLine");
    // Master works cannot be deleted; DelLine tests the same again, because it can also be called
    // directly.
    del->setEnabled(!CurErg->Master());
    connect(del, &QAction::triggered, this, [this] { DelLine(); });
    QAction* prop = Menu.addAction(Q(TranslateTextFmt("Ιδιότητες εργασίας \"%s\"", {CurErg->Name})));
    prop->setObjectName("Lines_PropLine");
    connect(prop, &QAction::triggered, this, [this] { PropLine(); });
    QAction* add = Menu.addAction(Tr("Νέα εργασία"));
    add->setObjectName("Lines_NewLine");
    // New works are offered only in families with codes above 3: code 3 is greyed out, code 4 is
    // not. NewLine keeps the same limit.
    add->setEnabled(CurFam && CurFam->fCode() > 3);
    connect(add, &QAction::triggered, this, [this] { NewLine(); });
}

void TD_ManErgForm::BuildFamilyPopup(QMenu& Menu)
{
    Menu.clear();
    if (!CurFam)
        return;
    // Adding, deleting and editing families appears only with CrossSectionAdmin on; a new work can
    // be asked for without it.
    if (CrossSectionAdmin) {
        QAction* n = Menu.addAction(Tr("Νέα οικογένεια"));
        n->setObjectName("Family_New");
        connect(n, &QAction::triggered, this, [this] { NewFamily(); });
        QAction* d = Menu.addAction(Q(TranslateTextFmt("Διαγραφή οικογένειας \"%s\"", {CurFam->Name})));
        d->setObjectName("Family_Del");
        connect(d, &QAction::triggered, this, [this] { DelFamily(); });
        QAction* p = Menu.addAction(Q(TranslateTextFmt("Ιδιότητες οικογένειας \"%s\"", {CurFam->Name})));
        p->setObjectName("Family_Prop");
        connect(p, &QAction::triggered, this, [this] { PropFamily(); });
    }
    QAction* w = Menu.addAction(Q(TranslateTextFmt("Νέα εργασία της οικογένειας \"%s\"", {CurFam->Name})));
    w->setObjectName("Family_NewLine");
    w->setEnabled(CurFam->fCode() > 3);
    connect(w, &QAction::triggered, this, [this] { NewLineOfFamily(); });
}

namespace {
// The works that do not feed the column yet, as items of the submenu.
void FillAddWorks(QMenu* Sub, TD_ManErgForm& F)
{
    Sub->clear();
    if (!F.aErg || !F.CurSth)
        return;
    for (TErgasiaItem* w : F.aErg->Ergasies) {
        // A work can feed a column only once, so those that already do are left out.
        if (w->SeSthlh.Find(F.CurSth->sCode))
            continue;
        // With HidePer on, works with any negative family code are left out here, -6 included.
        if (F.HidePer && w->fCode() < 0)
            continue;
        // The action keeps the work's address, which holds because the menu is closed before the
        // catalogue can change by another command.
        QObject::connect(Sub->addAction(Q(w->Name)), &QAction::triggered, &F, [&F, w] { F.AddErgToSthlh(*w); });
    }
}
}  // namespace

void TD_ManErgForm::BuildSthlhPopup(QMenu& Menu)
{
    Menu.clear();
    if (!CurSth || !aErg)
        return;
    QAction* del = Menu.addAction(Q(TranslateTextFmt("Διαγραφή στήλης \"%s\"", {CurSth->Name})));
    del->setObjectName("Sthles_DelSthlh");
    // The last column cannot be deleted, so the table keeps at least one; DelSthlh repeats the
    // test.
    del->setEnabled(aErg->Sthles.Count() > 1);
    connect(del, &QAction::triggered, this, [this] { DelSthlh(); });
    QAction* prop = Menu.addAction(Q(TranslateTextFmt("Ιδιότητες στήλης \"%s\"", {CurSth->Name})));
    prop->setObjectName("Sthles_PropSthlh");
    connect(prop, &QAction::triggered, this, [this] { PropSthlh(); });
    QAction* add = Menu.addAction(Tr("Νέα στήλη"));
    add->setObjectName("Sthles_NewSthlh");
    connect(add, &QAction::triggered, this, [this] { NewSthlh(); });
    Menu.addSeparator();
    QMenu* sub = Menu.addMenu(Tr("Προσθήκη εργασίας"));
    sub->menuAction()->setObjectName("Sthles_AddErg");
    FillAddWorks(sub, *this);
}

void TD_ManErgForm::BuildErgPopup(QMenu& Menu)
{
    Menu.clear();
    if (!CurErg)
        return;
    QAction* del = Menu.addAction(Q(TranslateTextFmt("Κατάργηση της εργασίας \"%s\"", {CurErg->Name})));
    del->setObjectName("Sthles_DelErg");
    connect(del, &QAction::triggered, this, [this] { DelErgFromSthlh(); });
    QAction* fact = Menu.addAction(Q(TranslateTextFmt("Αλλαγή συντελεστή της \"%s\"", {CurErg->Name})));
    fact->setObjectName("Sthles_FactErg");
    connect(fact, &QAction::triggered, this, [this] { FactErg(); });
    QMenu* sub = Menu.addMenu(Tr("Προσθήκη εργασίας"));
    sub->menuAction()->setObjectName("Sthles_AddErg1");
    // The submenu adds to CurSth, so it is hidden when there is no current column.
    sub->menuAction()->setVisible(CurSth != nullptr);
    FillAddWorks(sub, *this);
}

// ---- works ------------------------------------------------------------------------------------------

void TD_ManErgForm::DelLine()
{
    if (!CurErg || !aErg || CurErg->Master())
        return;
    if (CurErg->Used) {
        ShowMessageBoxEx(TranslateTextFmt("Η εργασία \"%s\" έχει ανατεθεί σε κάποιες γραμμές.", {CurErg->Name}) + "\r" +
                             TranslateText("Η διαγραφή της εργασίας δεν μπορεί να γίνει."),
                         TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
        return;
    }
    if (!Yes("\r" + TranslateTextFmt("Θέλετε να διαγράψετε την εργασία #13%s;", {CurErg->Name})))
        return;
    // A copy is needed because selecting the neighbouring node below changes CurErg.
    TErgasiaItem* w = CurErg;
    if (QTreeWidgetItem* node = WorkNode(*w)) {
        // The neighbour has to be found while the node still exists. It may be a work or the
        // family node itself, and becomes the new selection.
        QTreeWidgetItem* before = LinesTree->itemAbove(node);
        delete node;
        CurLNode = nullptr;
        CurErg = nullptr;
        if (before)
            SelectLinesNode(before);
    }
    // The work may stand under several columns, so all of them are searched, with the children
    // taken backwards because of the deletions.
    for (int i = 0; i < SthlesTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = SthlesTree->topLevelItem(i);
        for (int j = top->childCount() - 1; j >= 0; --j)
            if (DataOf<TErgasiaItem>(top->child(j)) == w) {
                if (CurSNode == top->child(j))
                    CurSNode = nullptr;
                delete top->child(j);
            }
    }
    // Covers a work that had no node in the left tree, as when its family is hidden; there CurErg
    // was not changed above.
    if (CurErg == w)
        CurErg = nullptr;
    // Delete takes an index, so the item is first located by its address.
    for (int32_t i = 0; i < aErg->Ergasies.Count(); ++i)
        if (aErg->Ergasies.Item(i) == w) {
            aErg->Ergasies.Delete(i);
            break;
        }
    aErg->cErg = nullptr;
}

void TD_ManErgForm::PropLine()
{
    if (!CurErg || !aErg)
        return;
    TD_NewCurveForm f(this);
    // False opens the form on the existing work; NewLine passes true to create one.
    f.SetData(*aErg, aErg->Family(CurErg->fCode()), CurErg, false);
    Exec(f);
    // Both trees show the work's name and factors. Refreshing after a cancelled dialog as well
    // only writes the same texts again.
    UpdateLineTexts();
    UpdateSthlesOfCurErg();
}

// Creates a work in the current family with the current work passed to the form; NewLineOfFamily
// does the same without one. On acceptance the form hands the new work back in Ergasia.
void TD_ManErgForm::NewLine()
{
    if (!CurErg || !CurFam || !aErg || CurFam->fCode() <= 3)
        return;
    TD_NewCurveForm f(this);
    f.SetData(*aErg, *CurFam, CurErg, true);
    if (Exec(f) != QDialog::Accepted || !f.Ergasia)
        return;
    CurErg = f.Ergasia;
    // DelLine refuses works marked Used, so a new one starts as not assigned to lines.
    CurErg->Used = false;
    if (QTreeWidgetItem* top = FamilyNode(*CurFam)) {
        QTreeWidgetItem* n = NewNode(CurErg->Name, CurErg, nkWork);
        top->addChild(n);
        // Selecting the node sets CurErg to the new work again, so UpdateSthlesOfCurErg below
        // places this work under its columns.
        SelectLinesNode(n);
    }
    UpdateLineTexts();
    UpdateSthlesOfCurErg();
}

void TD_ManErgForm::NewLineOfFamily()
{
    if (!CurFam || !aErg || CurFam->fCode() <= 3)
        return;
    TD_NewCurveForm f(this);
    f.SetData(*aErg, *CurFam, nullptr, true);
    if (Exec(f) != QDialog::Accepted || !f.Ergasia)
        return;
    CurErg = f.Ergasia;
    if (QTreeWidgetItem* top = FamilyNode(*CurFam)) {
        QTreeWidgetItem* n = NewNode(CurErg->Name, CurErg, nkWork);
        top->addChild(n);
        SelectLinesNode(n);
    }
    UpdateLineTexts();
    UpdateSthlesOfCurErg();
}

// ---- families ------------------------------------------------------------------------------------------

void TD_ManErgForm::NewFamily()
{
    if (!CurFam || !aErg)
        return;
    // The new family starts as a copy of the current one and is edited outside the catalogue; if
    // the dialog is cancelled, the copy is dropped and nothing has changed.
    std::unique_ptr<TFamilyItem> f = CurFam->clone();
    f->SetfCode(aErg->NewFamilyCode());
    f->Name = "???";
    int32_t order = 0;
    // The new family is calculated last: with orders 2, 5 and 3 it gets 6. Its node is also
    // appended at the end, in keeping with that.
    for (const TFamilyItem* g : aErg->Families)
        order = std::max(order, g->CalcOrder);
    f->CalcOrder = std::max(order + 1, 0);
    TD_EditFamilyItemForm d(this);
    d.setWindowTitle(Tr("Νέα Οικογένεια"));
    d.Erg = aErg;
    d.SetFamilyToForm(*f);
    if (Exec(d) != QDialog::Accepted)
        return;
    // Taken before the move, after which f no longer holds the family. A negative result from Add
    // means it was not taken in, and then no node is made.
    TFamilyItem* added = f.get();
    if (aErg->Families.Add(std::move(f)) < 0)
        return;
    aErg->FixCalcOrder();
    QTreeWidgetItem* n = NewNode(added->Name, added, nkFamily);
    LinesTree->addTopLevelItem(n);
    SelectLinesNode(n);
}

void TD_ManErgForm::DelFamily()
{
    if (!CurFam || !aErg)
        return;
    // A family that still has works is refused, so no work is left with the code of a family that
    // is gone.
    if (aErg->ErgasiaByFamilyCount(CurFam->fCode()) > 0) {
        ShowMessageBoxEx(TranslateTextFmt("Η οικογένεια \"%s\" δεν μπορεί να διαγραφεί γιατί έχει εργασίες.", {CurFam->Name}),
                         TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
        return;
    }
    if (!Yes(TranslateTextFmt("Θέλετε σίγουρα να διαγραφεί η οικογένεια \"%s\";", {CurFam->Name})))
        return;
    TFamilyItem* f = CurFam;
    // FamilyNode may return null for a hidden family, and deleting null does nothing.
    delete FamilyNode(*f);
    CurFam = nullptr;
    CurErg = nullptr;
    for (int32_t i = 0; i < aErg->Families.Count(); ++i)
        if (aErg->Families.Item(i) == f) {
            aErg->Families.Delete(i);
            break;
        }
    aErg->cFam = nullptr;
    aErg->FixCalcOrder();
    CurLNode = nullptr;
    // After the deletion the tree has its own current node, or none if it is empty; selecting it
    // brings CurFam and CurErg into line with what is highlighted.
    SelectLinesNode(LinesTree->currentItem());
}

void TD_ManErgForm::PropFamily()
{
    if (!CurFam || !aErg)
        return;
    TD_EditFamilyItemForm d(this);
    d.Erg = aErg;
    d.SetFamilyToForm(*CurFam);
    // The dialog wrote into the family itself, so only the node's text has to follow.
    if (Exec(d) == QDialog::Accepted)
        if (QTreeWidgetItem* n = FamilyNode(*CurFam))
            n->setText(0, Q(CurFam->Name));
}

// ---- columns ------------------------------------------------------------------------------------------

void TD_ManErgForm::NewSthlh()
{
    if (!aErg)
        return;
    TD_NewSthlhForm d(this);
    d.SetData(*aErg, CurSth, true);
    if (Exec(d) != QDialog::Accepted || !d.Sthlh)
        return;
    QTreeWidgetItem* n = NewNode(d.Sthlh->Name, d.Sthlh, nkColumn);
    // The new column goes in front of the current one, and a work node counts as its column. With
    // the current column at index 2, the new one takes 2 and the old one moves to 3; with no
    // selection it goes to the end.
    QTreeWidgetItem* at = CurSNode ? (CurSNode->parent() ? CurSNode->parent() : CurSNode) : nullptr;
    const int idx = at ? SthlesTree->indexOfTopLevelItem(at) : SthlesTree->topLevelItemCount();
    SthlesTree->insertTopLevelItem(idx, n);
    SelectSthlesNode(n);
}

void TD_ManErgForm::PropSthlh()
{
    if (!CurSth || !aErg)
        return;
    TD_NewSthlhForm d(this);
    d.SetData(*aErg, CurSth, false);
    if (Exec(d) != QDialog::Accepted)
        return;
    if (QTreeWidgetItem* n = SthlhNode(*CurSth))
        n->setText(0, Q(CurSth->Name));
    // The texts of the works are composed with the catalogue at hand, so they are rebuilt after a
    // column was edited.
    UpdateLineTexts();
}

void TD_ManErgForm::DelSthlh()
{
    if (!CurSth || !aErg || aErg->Sthles.Count() <= 1)
        return;
    if (!Yes(TranslateTextFmt("Θέλετε να διαγράψετε τη στήλη #13%s;", {CurSth->Name})))
        return;
    TSthlhItem* s = CurSth;
    // The factors go before the column does; otherwise works would keep factors for a column code
    // that no longer exists.
    for (TErgasiaItem* w : aErg->Ergasies)
        if (const int32_t i = w->SeSthlh.IndexOf(s->sCode); i >= 0)
            w->SeSthlh.Delete(i);
    // Deleting the column's node also deletes the work nodes below it, so CurSNode is cleared
    // whichever of them it was.
    delete SthlhNode(*s);
    CurSNode = nullptr;
    CurSth = nullptr;
    for (int32_t i = 0; i < aErg->Sthles.Count(); ++i)
        if (aErg->Sthles.Item(i) == s) {
            aErg->Sthles.Delete(i);
            break;
        }
    aErg->cSthl = nullptr;
    UpdateLineTexts();
}

// Makes a work feed the current column with factor 1, to be altered later through FactErg. A work
// that feeds it already is left alone, so its factor is not reset.
void TD_ManErgForm::AddErgToSthlh(TErgasiaItem& Work)
{
    if (!CurSth || Work.SeSthlh.Find(CurSth->sCode))
        return;
    Work.AddFactor(CurSth->sCode, 1.0);
    QTreeWidgetItem* top = SthlhNode(*CurSth);
    if (!top)
        return;
    top->setExpanded(true);
    QTreeWidgetItem* n = NewNode(FactorText(1.0, Work.Name), &Work, nkWork);
    top->addChild(n);
    // The current items are set directly here, because CurSth is already right and only the node
    // and the work change.
    CurSNode = n;
    CurErg = &Work;
    SthlesTree->setCurrentItem(n);
    UpdateLineTexts();
}

void TD_ManErgForm::DelErgFromSthlh()
{
    if (!CurErg || !CurSth)
        return;
    if (!Yes(TranslateTextFmt("Θέλετε η εργασία \"%s\"#13να μη συνεισφέρει στη στήλη \"%s\";",
                              {CurErg->Name, CurSth->Name})))
        return;
    if (const int32_t i = CurErg->SeSthlh.IndexOf(CurSth->sCode); i >= 0)
        CurErg->SeSthlh.Delete(i);
    UpdateLineTexts();
    // Only a work node may be deleted here; if a column node is current, it must stay with its
    // other works.
    if (CurSNode && CurSNode->parent()) {
        delete CurSNode;
        CurSNode = nullptr;
    }
}

void TD_ManErgForm::FactErg()
{
    if (!CurErg || !CurSth)
        return;
    TFactorItem* f = CurErg->SeSthlh.Find(CurSth->sCode);
    if (!f)
        return;
    // The dialog works on a copy, so cancelling leaves the stored factor as it was.
    double v = f->Factor;
    const std::string prompt = TranslateTextFmt("Στήλη : \"%s\"#Mass Table Column#", {CurSth->Name}) + "\r" +
                               TranslateTextFmt("Δώστε το νέο συντελεστή για την εργασία :#13%s", {CurErg->Name});
    if (!AskFactor || !AskFactor(v, prompt))
        return;
    f->Factor = v;
    // Only the selected work node shows this pair of work and column, so one text is enough; a
    // column node is not overwritten.
    if (CurSNode && CurSNode->parent())
        CurSNode->setText(0, Q(FactorText(v, CurErg->Name)));
}

// ---- other commands -----------------------------------------------------------------------------------

void TD_ManErgForm::ToggleHidePer()
{
    HidePer = !HidePer;
    // The star after the title is the sign that the otherwise hidden families are being listed
    // too.
    LinesTreeLbl->setText(HidePer ? Tr("Οικογένειες - Εργασίες") : Tr("Οικογένειες - Εργασίες") + " *");
    FillLinesTree();
}

void TD_ManErgForm::SortLinesClick()
{
    if (!aErg)
        return;
    // The form is a child of this window but is owned here, so it is destroyed on return and does
    // not pile up with repeated use.
    std::unique_ptr<TD_SortForm> f(NewSortLinesForm(this, *aErg, HidePer));
    Exec(*f);
}

void TD_ManErgForm::SortSthlesClick()
{
    if (!aErg)
        return;
    std::unique_ptr<TD_SortForm> f(NewSortSthlesForm(this, *aErg));
    Exec(*f);
}

void TD_ManErgForm::SaveDefButClick()
{
    if (!aErg)
        return;
    // SaveTypErgasies returns the reason for a failure, and an empty text means success, which is
    // not announced.
    if (const std::string why = SaveTypErgasies(*aErg, TypErgasiesFile()); !why.empty())
        ShowMessageBoxEx(why, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
}

void TD_ManErgForm::LoadDefButClick()
{
    if (!Sec)
        return;
    LoadDefErgasies(*Sec, TypErgasiesFile(), false);
    // The set may hold a new catalogue now.
    aErg = Sec->Ergasies.get();
    // These may point into the catalogue that was just replaced, so they are dropped before
    // anything reads them.
    CurFam = nullptr;
    CurErg = nullptr;
    CurSth = nullptr;
    // The loaded catalogue comes in its own order and needs the same sorting as in InitializeForm
    // before the trees are filled.
    if (aErg)
        aErg->Families.Sort(
            [](const TFamilyItem& a, const TFamilyItem& b) { return CompareFamiliesByCalcOrder(a, b) < 0; });
    FillLinesTree();
    FillSthlesTree();
    if (CalcOrderFrm && aErg) {
        CalcOrderFrm->Erg = aErg;
        CalcOrderFrm->SetDataToFrame();
    }
    // The panel of the section window shows data based on the catalogue and is refreshed only
    // while it is visible.
    if (DForm && DForm->TypicalPanel && DForm->TypicalPanel->isVisible()) {
        DForm->TypicalPanel->UpdateTypikh(true);
        DForm->TypicalPanel->TUpdateTypPropsForm();
    }
}

void RegisterWorksCatalogueCommand()
{
    SectionCommands()["Τυπικές Εργασίες"] = [](TCommonForm& Form, TSec*) {
        auto* d = dynamic_cast<TDiaForm*>(&Form);
        TSecProjectModel* sec = d ? d->Sec : nullptr;
        if (!sec || !sec->Ergasies)
            return;
        // The catalogue is edited in place: the set as it saves itself,
        // before and after, tells whether the window changed it. The window
        // lists the families in their calculation order, into which it
        // sorts them; left as it came, the catalogue has its own order back.
        const auto saved = [sec] { return TProject::DigestsOf([sec](TKesFile& archive) { sec->Save(archive); }); };
        const auto orderOf = [sec] {
            // Records each family's position by its address. The size is read before the
            // insertion, so the first family gets 0, the second 1 and so on.
            std::map<const TFamilyItem*, size_t> order;
            for (const TFamilyItem* family : sec->Ergasies->Families)
                order.emplace(family, order.size());
            return order;
        };
        const auto sortBy = [sec](const std::map<const TFamilyItem*, size_t>& order) {
            // A family missing from the record ranks after all the others: with two recorded as 0
            // and 1, a new one gets 2 and goes to the end.
            const auto rank = [&order](const TFamilyItem& family) {
                const auto it = order.find(&family);
                return it == order.end() ? order.size() : it->second;
            };
            sec->Ergasies->Families.Sort(
                [&rank](const TFamilyItem& a, const TFamilyItem& b) { return rank(a) < rank(b); });
        };
        // Both records must be taken before InitializeForm, which already sorts the families.
        const auto before = saved();
        const auto ownOrder = orderOf();
        TD_ManErgForm f(d);
        f.InitializeForm(d, *sec, *sec->Ergasies);
        f.exec();
        // Tested again because loading the defaults in the window can exchange the set's
        // catalogue.
        if (sec->Ergasies) {
            const auto windowOrder = orderOf();
            // The digests are compared with the families in their former order; otherwise the
            // window's own sorting would look like an edit by the user.
            sortBy(ownOrder);
            if (saved() != before) {
                // After a real change the order of the window is the one kept, and only then is
                // the project marked as changed.
                sortBy(windowOrder);
                if (d->Project)
                    d->Project->MarkChanged();
            }
        }
        if (d->Project)
            d->Project->Change();
    };
}

}  // namespace vialtro

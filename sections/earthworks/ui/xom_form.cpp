/*
 * Lets the user pick the sections, columns and sub-columns of an earthworks table, then computes
 * it for preview or paper. XomToForm loads a table into the widgets and FormToXom writes the tree
 * back; between the two the tree is the working copy, while many edits of sub-columns and signs
 * also go to the catalogue in Ergasies. CurNode and CurYpostNode point into the tree, so code that
 * deletes nodes must reset them. FFilling mutes the lists' change handlers while code sets marks.
 * Output goes through DoCalculations, which stores the form in the table, builds a run and sends
 * its rows to a target.
 */
#include "sections/earthworks/ui/xom_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "sections/earthworks/ui/proep_xom_form.h"
#include "sections/earthworks/ui/ren_ypost_form.h"
#include "sections/earthworks/ui/titloi_form.h"
#include "sections/earthworks/ui/xom_page_drawer.h"
#include "sections/earthworks/ui/ypost_title_form.h"
#include "sections/batch/dia_select_form.h"
#include "sections/earthworks/xom_sheet.h"
#include "sections/section_index.h"
#include "sections/sec_set.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

QString T(const char* greek) { return QString::fromStdString(TranslateText(greek)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Rounds to the nearest whole number; in the default rounding mode halves go to the even one, so
// 2.5 gives 2 and 3.5 gives 4.
int rnd(double x) { return static_cast<int>(std::nearbyint(x)); }

// Holds the column's sCode on column nodes and on the items of ListSthl, but on sub-column nodes
// the zero-based row in ListYpost, which is the sub-column's code less one.
constexpr int kData = Qt::UserRole;
// Holds the node's image number, which on a column node is also its sign: -1 none, 0 negative, 1
// positive. FormToXom reads the sign back from here.
constexpr int kImage = Qt::UserRole + 1;

// The tree's images: 0 negative column, 1 positive column, 2 sub-column.
QIcon TreeImage(int32_t image)
{
    QPixmap pm(12, 12);
    // A new pixmap's pixels are undefined, so it is cleared before the shape is painted.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    if (image == 2) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 110, 110));
        p.drawRect(4, 4, 4, 4);
    } else {
        // Both signs share the horizontal stroke; the positive one adds the vertical stroke that
        // makes it a plus.
        p.setPen(QPen(image == 1 ? QColor(0, 140, 0) : QColor(200, 0, 0), 2));
        p.drawLine(2, 6, 10, 6);
        if (image == 1)
            p.drawLine(6, 2, 6, 10);
    }
    return QIcon(pm);
}

// A section of the list forwarding the rows to the real target and
// stepping the progress bar.
class TProgressTarget : public TXomTarget {
public:
    // Both references are kept, so the target and the bar must outlive this object; DoCalculations
    // holds it on the stack for a single run.
    TProgressTarget(TXomTarget& target, QProgressBar& bar) : Target(target), Bar(bar) {}
    void Begin(const TXomRun& run) override { Target.Begin(run); }
    void Row(const TXomRun& run, const TXomRow& row) override
    {
        Target.Row(run, row);
        // One row is one step: DoCalculations sets the bar's range to the number of chosen
        // sections.
        Bar.setValue(Bar.value() + 1);
    }
    void Totals(const TXomRun& run, const TXomTotals& totals) override { Target.Totals(run, totals); }
    TXomTarget& Target;
    QProgressBar& Bar;
};

}  // namespace

// ------------------------------------------------------------------ tree

TXomTree::TXomTree(TD_XomForm& form, QWidget* parent) : QTreeWidget(parent), FForm(form)
{
    setHeaderHidden(true);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Editing in place stays off because sub-columns and columns are looked up by their text
    // elsewhere; a sub-column gets a new title through RenameYpost, which changes the names, the
    // list and the tree together.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
}

void TXomTree::dragEnterEvent(QDragEnterEvent* e)
{
    // The source is null for a drag from another program, so that is refused. Any list widget is
    // let through here; dropEvent then acts on ListSthl and ListYpost alone.
    if (qobject_cast<QListWidget*>(e->source()) || e->source() == this)
        e->acceptProposedAction();
    else
        e->ignore();
}

void TXomTree::dragMoveEvent(QDragMoveEvent* e)
{
    if (qobject_cast<QListWidget*>(e->source()) || e->source() == this)
        e->acceptProposedAction();
    else
        e->ignore();
}

void TXomTree::dropEvent(QDropEvent* e)
{
    // A column dropped from ListSthl needs no node under the mouse, as it is added at the end; a
    // sub-column and a moved node both need one to land on.
    QTreeWidgetItem* onto = itemAt(e->position().toPoint());
    if (e->source() == FForm.ListSthl && FForm.ListSthl->currentRow() >= 0)
        FForm.DropFromListSthl(FForm.ListSthl->currentRow());
    else if (e->source() == FForm.ListYpost && FForm.ListYpost->currentRow() >= 0 && onto)
        FForm.DropFromListYpost(FForm.ListYpost->currentRow(), onto);
    else if (e->source() == this && currentItem() && onto)
        FForm.DropNode(currentItem(), onto);
    // The tree itself never moves items: the window did what the drop
    // means.
    e->setDropAction(Qt::IgnoreAction);
    e->accept();
}

void TXomTree::keyPressEvent(QKeyEvent* e)
{
    // Space steps the sign of a column; on a sub-column it falls through to the tree's own
    // handling.
    if (e->key() == Qt::Key_Space && currentItem() && FForm.IsColumnNode(currentItem())) {
        FForm.StepSign(currentItem());
        e->accept();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

void TXomTree::keyReleaseEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Delete && currentItem()) {
        // NDelClick works on CurYpostNode before the tree's current item, so the node is selected
        // first to make the two agree.
        FForm.SelectTreeNode(currentItem());
        FForm.NDelClick();
        e->accept();
        return;
    }
    // Arrow keys have moved the current item by the time the key is released; selecting it again
    // brings CurNode, CurYpostNode and the marks of ListYpost into line with it.
    QTreeWidget::keyReleaseEvent(e);
    if (topLevelItemCount() > 0 && currentItem())
        FForm.SelectTreeNode(currentItem());
}

void TXomTree::mousePressEvent(QMouseEvent* e)
{
    // The base class goes first, so that its own selection and drag handling see the press before
    // the window's current node is changed. A press on empty space leaves the current node as it
    // was.
    QTreeWidget::mousePressEvent(e);
    if (QTreeWidgetItem* node = itemAt(e->position().toPoint()))
        FForm.SelectTreeNode(node);
}

// ---------------------------------------------------------------- window

TD_XomForm::TD_XomForm(TSec& set, TErgasies& catalogue, QWidget* parent)
    : QDialog(parent), aSec(&set), Ergasies(catalogue), Printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName("D_XomForm");
    TableFont = QFont(QStringLiteral("DejaVu Sans"));
    TableFont.setPointSize(8);
    Printer->setPageSize(QPageSize(QPageSize::A4));
    Printer->setPageOrientation(QPageLayout::Portrait);
    // The margins shape the preview as well as the paper: PrinterPage measures the area inside
    // them, and PreviewHeight takes its proportions from that.
    Printer->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);

    auto* outer = new QVBoxLayout(this);
    ToolBar1 = new QToolBar(this);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    TitloiBtn = ToolBar1->addAction(T("Τίτλοι Πίνακα"));
    TitloiBtn->setToolTip(T("Τίτλοι πίνακα"));
    YpostilesButton = ToolBar1->addAction(T("Προκαθορισμένες Στήλες"));
    YpostilesButton->setToolTip(T("Τίτλοι προκαθορισμένων στηλών"));
    FontButton = ToolBar1->addAction(T("Γραμματοσειρά"));
    PrnSetUpButton = ToolBar1->addAction(T("Διαμόρφωση Σελίδας"));
    PrnSetUpButton->setToolTip(T("Επιλογή εκτυπωτή - Διαμόρφωση σελίδας"));
    outer->addWidget(ToolBar1);
    connect(TitloiBtn, &QAction::triggered, this, &TD_XomForm::TitloiBtnClick);
    connect(YpostilesButton, &QAction::triggered, this, &TD_XomForm::YpostilesButtonClick);
    connect(FontButton, &QAction::triggered, this, &TD_XomForm::FontButtonClick);
    connect(PrnSetUpButton, &QAction::triggered, this, &TD_XomForm::PrnSetUpButtonClick);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // The sections and their selection.
    auto* left = new QVBoxLayout;
    // Row i of this list stands for SecIndex[i]. The itemChanged handler relies on that, so the
    // list must not be sorted or filled in another order.
    DiatList = new QTreeWidget(this);
    DiatList->setColumnCount(2);
    DiatList->setHeaderLabels({T("Διατομή"), T("Χ.Θ.")});
    DiatList->setRootIsDecorated(false);
    DiatList->setMinimumWidth(200);
    DiatList->header()->setStretchLastSection(true);
    left->addWidget(DiatList, 1);
    // The chainage-range and computed-state filters of the batch lists.
    auto* filters = new QGroupBox(this);
    auto* fl = new QGridLayout(filters);
    cbFltXth = new QCheckBox(T("Χ.Θ.#Chainage#"), filters);
    edXthApo = new QLineEdit(filters);
    edXthMexri = new QLineEdit(filters);
    fl->addWidget(cbFltXth, 0, 0, 1, 2);
    fl->addWidget(new QLabel(T("από :"), filters), 1, 0);
    fl->addWidget(edXthApo, 1, 1);
    fl->addWidget(new QLabel(T("μέχρι :"), filters), 2, 0);
    fl->addWidget(edXthMexri, 2, 1);
    cbFltState = new QCheckBox(filters);
    rbCalced = new QRadioButton(filters);
    rbNotCalced = new QRadioButton(filters);
    auto* stateGroup = new QButtonGroup(this);
    stateGroup->addButton(rbCalced);
    stateGroup->addButton(rbNotCalced);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(cbFltState);
    stateRow->addWidget(rbCalced);
    stateRow->addWidget(rbNotCalced);
    stateRow->addStretch();
    fl->addLayout(stateRow, 3, 0, 1, 2);
    left->addWidget(filters);
    for (QCheckBox* c : {cbFltXth, cbFltState})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateFilterControls(); });
    // textEdited comes from typing and not from text set by code, so the value follows each
    // keystroke while the limits wait for editingFinished; clamping earlier would fight with a
    // half-typed number.
    connect(edXthApo, &QLineEdit::textEdited, this, [this] { EditGetFloat(edXthApo, FltXthApo, true); });
    connect(edXthMexri, &QLineEdit::textEdited, this, [this] { EditGetFloat(edXthMexri, FltXthMexri, true); });
    connect(edXthApo, &QLineEdit::editingFinished, this, [this] {
        // The upper bound is never below the lower one, as std::clamp requires. With sections from
        // 100 to 500, a typed 700 becomes 500 and a typed 50 becomes 100.
        const double v = std::clamp(FltXthApo, XthMin, std::max(XthMin, XthMax));
        if (v != FltXthApo) {
            FltXthApo = v;
            EditSetFloat(edXthApo, v, 3);
        }
    });
    connect(edXthMexri, &QLineEdit::editingFinished, this, [this] {
        // The range's start is the lower limit here, itself held to XthMax so that the bounds stay
        // in order. With a start of 200 and a last section at 500, a typed 150 becomes 200 and a
        // typed 900 becomes 500.
        const double v = std::clamp(FltXthMexri, std::min(FltXthApo, XthMax), XthMax);
        if (v != FltXthMexri) {
            FltXthMexri = v;
            EditSetFloat(edXthMexri, v, 3);
        }
    });

    auto* selectRow = new QHBoxLayout;
    SelectAllBtn = new QPushButton(T("Επιλογή"), this);
    SelectNoneBtn = new QPushButton(T("Αποεπιλογή"), this);
    selectRow->addWidget(SelectAllBtn);
    selectRow->addWidget(SelectNoneBtn);
    left->addLayout(selectRow);
    body->addLayout(left);
    connect(DiatList, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // FillSections sets the marks from SecIndex itself, and its changes must not be written
        // back.
        if (FFilling)
            return;
        const int i = DiatList->indexOfTopLevelItem(item);
        if (TIndexItem* e = aSec->SecIndex[i])
            e->Checked = item->checkState(0) == Qt::Checked;
    });
    connect(SelectAllBtn, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(SelectNoneBtn, &QPushButton::clicked, this, [this] { DeselectBtnClick(); });
    // Needs the filter's check boxes, edits and radio buttons to exist, hence its place after they
    // are built.
    UpdateFilterControls();

    // The table's columns.
    auto* middle = new QVBoxLayout;
    Label1 = new QLabel(T("Επιλεγμένες στήλες - υποστήλες"), this);
    TreeSthles = new TXomTree(*this, this);
    TreeSthles->setMinimumWidth(220);
    middle->addWidget(Label1);
    middle->addWidget(TreeSthles, 1);
    body->addLayout(middle, 1);

    auto* right = new QVBoxLayout;
    Label3 = new QLabel(T("Διαθέσιμες στήλες"), this);
    ListSthl = new QListWidget(this);
    ListSthl->setDragEnabled(true);
    ListSthl->setDragDropMode(QAbstractItemView::DragOnly);
    Label2 = new QLabel(T("Υποστήλες επιλεγμένης στήλης"), this);
    ListYpost = new QListWidget(this);
    ListYpost->setDragEnabled(true);
    ListYpost->setDragDropMode(QAbstractItemView::DragOnly);
    ListYpost->setContextMenuPolicy(Qt::CustomContextMenu);
    right->addWidget(Label3);
    right->addWidget(ListSthl, 1);
    right->addWidget(Label2);
    right->addWidget(ListYpost, 2);
    body->addLayout(right, 1);
    // itemChanged reports any change of an item, including marks and texts set by code; FFilling
    // leaves only the user's own clicks to be acted on.
    connect(ListSthl, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!FFilling)
            ListSthlCheck(ListSthl->row(item), item->checkState() == Qt::Checked);
    });
    connect(ListYpost, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!FFilling)
            ListYpostCheck(ListYpost->row(item), item->checkState() == Qt::Checked);
    });

    // Method and switches.
    auto* options = new QHBoxLayout;
    MethodGroup = new QGroupBox(T("Μέθοδος υπολογισμού"), this);
    auto* mg = new QVBoxLayout(MethodGroup);
    MethodItems[0] = new QRadioButton(T("Μέσα εμβαδά"), MethodGroup);
    MethodItems[1] = new QRadioButton(T("Εφαρμοστέα μήκη"), MethodGroup);
    mg->addWidget(MethodItems[0]);
    mg->addWidget(MethodItems[1]);
    // A starting choice only: XomToForm and FormShow set the method from the table. The index in
    // MethodItems is the method's number, 1 where the table's MeEfMhkh is true.
    MethodItems[1]->setChecked(true);
    options->addWidget(MethodGroup);
    auto* switches = new QVBoxLayout;
    ChGaies = new QCheckBox(T("Υπολογισμός κίνησης γαιών"), this);
    ChSym = new QCheckBox(T("Συμμετοχή μη επιλ. διατομών"), this);
    ChSym->setChecked(true);
    switches->addWidget(ChGaies);
    switches->addWidget(ChSym);
    switches->addStretch(1);
    options->addLayout(switches);
    options->addStretch(1);
    outer->addLayout(options);

    // Progress and buttons.
    auto* bottom = new QHBoxLayout;
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();
    btnExport = new QPushButton(T("Εξαγωγή") + " csv/xlsx", this);
    btnExport->setToolTip(T("Εξαγωγή σε αρχείο Excel"));
    CalcBtn = new QPushButton(T("Εκτύπωση"), this);
    CloseBtn = new QPushButton(T("Κλείσιμο"), this);
    bottom->addWidget(ProgressBar, 1);
    bottom->addStretch(0);
    bottom->addWidget(btnExport);
    bottom->addWidget(CalcBtn);
    bottom->addWidget(CloseBtn);
    outer->addLayout(bottom);
    connect(btnExport, &QPushButton::clicked, this, &TD_XomForm::btnExportClick);
    connect(CalcBtn, &QPushButton::clicked, this, &TD_XomForm::CalcBtnClick);
    // Closing with this button accepts the dialog, so OpenXomForm stores the form in the table;
    // Escape rejects it and skips that step.
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::accept);

    // Context menus.
    PopupMenu2 = new QMenu(this);
    NDel = PopupMenu2->addAction(T("Διαγραφή"));
    PopupMenu2->addSeparator();
    NSyn = PopupMenu2->addAction(T("Θετική για την κίνηση γαιών"));
    NPlin = PopupMenu2->addAction(T("Αρνητική για την κίνηση γαιών"));
    connect(NDel, &QAction::triggered, this, &TD_XomForm::NDelClick);
    // The signs passed are the column images, 1 for positive and 0 for negative.
    connect(NSyn, &QAction::triggered, this, [this] { SetSign(1); });
    connect(NPlin, &QAction::triggered, this, [this] { SetSign(0); });
    connect(TreeSthles, &QWidget::customContextMenuRequested, this, &TD_XomForm::TreeContextMenu);
    PopupMenu1 = new QMenu(this);
    N1 = PopupMenu1->addAction(T("Μετονομασία"));
    connect(ListYpost, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (QListWidgetItem* item = ListYpost->itemAt(pos)) {
            ListYpost->setCurrentItem(item);
            PopupMenu1->popup(ListYpost->viewport()->mapToGlobal(pos));
        }
    });
    connect(N1, &QAction::triggered, this, [this] {
        const int row = ListYpost->currentRow();
        // YposthlhNames is used with 20 titles, rows 0 to 19; with no current row, currentRow
        // gives -1.
        if (row < 0 || row >= 20)
            return;
        TD_RenYpostForm dlg(this);
        const std::string title = YposthlhNames[static_cast<size_t>(row)];
        dlg.Label1->setText(Q(TranslateTextFmt("Μετονομασία της \"%s\"", {title})));
        dlg.Edit1->setText(Q(title));
        if (dlg.exec() == QDialog::Accepted)
            RenameYpost(row, dlg.Edit1->text().toStdString());
    });

    // The preview dialog is made once and kept, so its pages live on between a run and the
    // printing asked for from inside it.
    myD_ProepXomForm = std::make_unique<TD_ProepXomForm>(this);
    myD_ProepXomForm->OnPrint = [this] { PrintFromPreview(); };
    resize(860, 600);
}

// Defined here, where the classes held by smart pointers are complete. The members are destroyed
// before the QDialog base deletes its children, so the preview dialog, which is also a child of
// this window, is deleted once.
TD_XomForm::~TD_XomForm() = default;

// Counts the marks in the set's index, not in DiatList, so it also holds where the list has not
// been filled.
int32_t TD_XomForm::SelectedCount() const
{
    int32_t n = 0;
    for (int32_t i = 0; i < aSec->SecIndex.Count(); ++i)
        n += aSec->SecIndex[i]->Checked ? 1 : 0;
    return n;
}

int TD_XomForm::MethodIndex() const { return MethodItems[1]->isChecked() ? 1 : 0; }

// Any index but 1 selects the first method. The two buttons share a parent, so checking one clears
// the other.
void TD_XomForm::SetMethodIndex(int index) { MethodItems[index == 1 ? 1 : 0]->setChecked(true); }

// ---- nodes

int32_t TD_XomForm::NodeImage(const QTreeWidgetItem* node) const { return node->data(0, kImage).toInt(); }
int32_t TD_XomForm::NodeData(const QTreeWidgetItem* node) const { return node->data(0, kData).toInt(); }
bool TD_XomForm::IsColumnNode(const QTreeWidgetItem* node) const { return node && !node->parent(); }

void TD_XomForm::SetNodeImage(QTreeWidgetItem* node, int32_t image)
{
    node->setData(0, kImage, image);
    // A column without a sign (-1) gets an empty icon, so TreeImage is given 0, 1 or 2.
    node->setIcon(0, image >= 0 ? TreeImage(image) : QIcon());
}

QTreeWidgetItem* TD_XomForm::AddColumnNode(int32_t sCode, const std::string& name, int32_t sign)
{
    // Constructing the node with the tree as its parent appends it as the last column.
    auto* node = new QTreeWidgetItem(TreeSthles, QStringList(Q(name)));
    node->setData(0, kData, sCode);
    SetNodeImage(node, sign);
    node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    return node;
}

QTreeWidgetItem* TD_XomForm::AddSubNode(QTreeWidgetItem* column, int32_t code)
{
    // Codes run from 1 and titles from index 0: code 3 takes YposthlhNames[2] and is stored as 2,
    // which is also its row in ListYpost. A code outside 1 to 20 gets a blank title.
    const std::string title = code >= 1 && code <= 20 ? YposthlhNames[static_cast<size_t>(code - 1)] : std::string();
    auto* node = new QTreeWidgetItem(column, QStringList(Q(title)));
    node->setData(0, kData, code - 1);
    SetNodeImage(node, 2);
    node->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    column->setExpanded(true);
    return node;
}

// Changes a mark without setting off the list's itemChanged work. The earlier FFilling is put back
// rather than cleared, so a call made in the middle of a longer fill does not unmute the handlers.
// A row outside the list is ignored.
void TD_XomForm::SetListChecked(QListWidget* list, int row, bool checked)
{
    if (QListWidgetItem* item = list->item(row)) {
        const bool was = FFilling;
        FFilling = true;
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        FFilling = was;
    }
}

void TD_XomForm::XomToForm(TXomPinakas& table)
{
    // The table is kept by pointer and must outlive the form's use of it. The titles of the
    // sub-columns are copied, so a renaming reaches the table only with FormToXom.
    tXom = &table;
    YposthlhNames = table.Yposthlh;
    FFilling = true;
    ListYpost->clear();
    for (const std::string& title : YposthlhNames) {
        auto* item = new QListWidgetItem(Q(title), ListYpost);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    SetMethodIndex(table.MeEfMhkh ? 1 : 0);
    setWindowTitle(Q(table.Titlos));
    TreeSthles->clear();
    // Clearing the tree deletes its nodes, so both pointers into it are dropped with them.
    CurNode = CurYpostNode = nullptr;
    for (const TXomSthlhItem* c : table.XomSthles) {
        QTreeWidgetItem* node = AddColumnNode(c->sCode, Ergasies.Sthlh(c->sCode).Name, c->SynPlin);
        for (const TYposthlhItem* y : c->Yposthles)
            AddSubNode(node, y->ypCode);
    }
    // The marks of ListYpost belong to one column at a time, here the first; SelectTreeNode redoes
    // them for whichever column is selected later. The list row is the code less one.
    if (table.XomSthles.Count() > 0)
        for (const TYposthlhItem* y : table.XomSthlh(0)->Yposthles)
            if (QListWidgetItem* item = ListYpost->item(y->ypCode - 1))
                item->setCheckState(Qt::Checked);
    FFilling = false;
}

// Rebuilds the list from the set's index, one row an entry and in the same order. Where an entry
// has its section, name and chainage come from the section, otherwise from the entry.
void TD_XomForm::FillSections()
{
    FFilling = true;
    DiatList->clear();
    for (int32_t i = 0; i < aSec->SecIndex.Count(); ++i) {
        const TIndexItem* e = aSec->SecIndex[i];
        const std::string name = e->Diatomh ? e->Diatomh->Name() : e->Name;
        const double km = e->Diatomh ? e->Diatomh->GetKmPos() : e->GetKmPos();
        auto* item = new QTreeWidgetItem(DiatList, QStringList{Q(name), Q(XomFixed(km, 3))});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, e->Checked ? Qt::Checked : Qt::Unchecked);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    }
    FFilling = false;
}

// Takes a snapshot of the filter controls; the chainages come from the stored numbers, not from
// the text of the edits.
TBatchFilter TD_XomForm::Filter() const
{
    TBatchFilter f;
    f.ByXth = cbFltXth->isChecked();
    f.XthApo = FltXthApo;
    f.XthMexri = FltXthMexri;
    f.ByState = cbFltState->isChecked();
    f.Calced = rbCalced->isChecked();
    return f;
}

// Marks or unmarks the entries the filter passes and leaves the others as they were, so presses
// with different ranges add up: choosing 0 to 100 and then 300 to 400 leaves both stretches
// marked. The list is then rebuilt to show the marks.
void TD_XomForm::ChooseByFilters(bool Choose)
{
    const TBatchFilter f = Filter();
    for (int32_t i = 0; i < aSec->SecIndex.Count(); ++i) {
        TIndexItem* e = aSec->SecIndex[i];
        if (e->Checked != Choose && f.Passes(*e))
            e->Checked = Choose;
    }
    FillSections();
}

void TD_XomForm::SelectBtnClick() { ChooseByFilters(true); }

void TD_XomForm::DeselectBtnClick() { ChooseByFilters(false); }

void TD_XomForm::ResetFilters()
{
    const int32_t n = aSec->SecIndex.Count();
    // The first and last entries give the limits, which counts on the index being in chainage
    // order. An empty set gives 0 to 0.
    XthMin = n > 0 ? aSec->SecIndex[0]->GetKmPos() : 0;
    XthMax = n > 0 ? aSec->SecIndex[n - 1]->GetKmPos() : 0;
    FltXthApo = XthMin;
    FltXthMexri = XthMax;
    cbFltXth->setChecked(false);
    cbFltState->setChecked(false);
    EditSetFloat(edXthApo, FltXthApo);
    EditSetFloat(edXthMexri, FltXthMexri);
    // Only sets the radio buttons' starting choice; with cbFltState cleared above, the state
    // filter is off.
    rbCalced->setChecked(true);
    UpdateFilterControls();
}

// Each filter's controls follow its check box. It runs from the constructor, on either check box's
// toggle, and from ResetFilters, which may change both boxes without a user's click.
void TD_XomForm::UpdateFilterControls()
{
    edXthApo->setEnabled(cbFltXth->isChecked());
    edXthMexri->setEnabled(cbFltXth->isChecked());
    const bool state = cbFltState->isChecked();
    rbCalced->setEnabled(state);
    rbNotCalced->setEnabled(state);
    rbCalced->setIcon(BatchStateIcon(true, !state));
    rbNotCalced->setIcon(BatchStateIcon(false, !state));
}

// Expects XomToForm to have run, since it reads tXom for the method and for which columns are
// marked and ends by selecting the first tree node. It can be called without showing the window,
// as the export of all roads does.
void TD_XomForm::FormShow()
{
    // As every batch form on the set's sections, the window opens with all
    // of them chosen: the marks another batch form left (the sections
    // print unmarks what it printed) are not this table's.
    for (TIndexItem* e : aSec->SecIndex)
        e->Checked = true;
    FillSections();
    ResetFilters();
    // The method the table was last computed with.
    SetMethodIndex(tXom && !tXom->MeEfMhkh ? 0 : 1);
    FFilling = true;
    ListSthl->clear();
    for (const TSthlhItem* s : Ergasies.Sthles) {
        auto* item = new QListWidgetItem(Q(s->Name), ListSthl);
        item->setData(kData, s->sCode);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        bool inTable = false;
        // The catalogue's columns are all listed; the mark shows which of them the table holds,
        // matched by sCode. Without a table none is marked.
        if (tXom)
            for (const TXomSthlhItem* c : tXom->XomSthles)
                inTable = inTable || c->sCode == s->sCode;
        item->setCheckState(inTable ? Qt::Checked : Qt::Unchecked);
    }
    FFilling = false;
    // Sets CurNode and CurYpostNode, which the sub-column list and the sign commands need, and
    // replaces the marks of ListYpost by this column's.
    if (TreeSthles->topLevelItemCount() > 0)
        SelectTreeNode(TreeSthles->topLevelItem(0));
    ToWhat = 0;
}

void TD_XomForm::showEvent(QShowEvent* e)
{
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored. Running FormShow then would mark every section again and reset the filters in the
    // middle of the user's work.
    if (!e->spontaneous())
        FormShow();
    QDialog::showEvent(e);
}

// Rebuilds the table's columns from the tree, so the order and signs on screen become the table's.
// The main and side titles are not touched here: their dialog writes them to the table itself.
void TD_XomForm::FormToXom()
{
    if (!tXom)
        return;
    tXom->Yposthlh = YposthlhNames;
    tXom->MeEfMhkh = MethodIndex() == 1;
    tXom->XomSthles.Clear();
    for (int i = 0; i < TreeSthles->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* node = TreeSthles->topLevelItem(i);
        TXomSthlhItem* column = tXom->NewSthlh(-1, NodeData(node));
        // A column that NewSthlh does not give is left out, and the rest are still stored.
        if (!column)
            continue;
        column->SynPlin = NodeImage(node);
        // Whatever sub-columns the new column starts with are dropped, so that it ends with
        // exactly the tree's, in the tree's order.
        column->Yposthles.Clear();
        // The node holds the list row, so one is added to get the code back: row 2 is stored as
        // code 3.
        for (int k = 0; k < node->childCount(); ++k)
            column->Yposthles.NewYposthlh(-1, NodeData(node->child(k)) + 1);
    }
}

// The one place that sets the current node. CurNode becomes the column and CurYpostNode the node
// itself, so on a column the two are equal. The marks of ListYpost are then redone for that
// column, muted so that they are not taken for the user's clicks.
void TD_XomForm::SelectTreeNode(QTreeWidgetItem* node)
{
    if (!node)
        return;
    TreeSthles->setCurrentItem(node);
    CurYpostNode = node;
    CurNode = node->parent() ? node->parent() : node;
    FFilling = true;
    for (int r = 0; r < ListYpost->count(); ++r)
        ListYpost->item(r)->setCheckState(Qt::Unchecked);
    for (int k = 0; k < CurNode->childCount(); ++k)
        if (QListWidgetItem* item = ListYpost->item(NodeData(CurNode->child(k))))
            item->setCheckState(Qt::Checked);
    FFilling = false;
}

// Run after a deletion: takes the item the tree made current, or else the first column. An empty
// tree leaves both pointers null, which the handlers test for.
void TD_XomForm::ReselectAfterChange()
{
    if (TreeSthles->topLevelItemCount() == 0) {
        CurNode = CurYpostNode = nullptr;
        return;
    }
    QTreeWidgetItem* node = TreeSthles->currentItem();
    if (!node)
        node = TreeSthles->topLevelItem(0);
    SelectTreeNode(node);
}

// ---- lists and tree

void TD_XomForm::ListSthlCheck(int row, bool checked)
{
    QListWidgetItem* item = ListSthl->item(row);
    if (!item)
        return;
    const int32_t code = item->data(kData).toInt();
    if (checked) {
        // A column comes in with the sign and sub-columns the catalogue holds for it, which is why
        // edits in the tree are also recorded there.
        const TSthlhItem& s = Ergasies.Sthlh(code);
        QTreeWidgetItem* node = AddColumnNode(code, item->text().toStdString(), s.SynPlin);
        for (const TYposthlhItem* y : s.Yposthles)
            AddSubNode(node, y->ypCode);
        SelectTreeNode(node);
    } else {
        for (int i = 0; i < TreeSthles->topLevelItemCount(); ++i)
            if (TreeSthles->topLevelItem(i)->text(0) == item->text()) {
                QTreeWidgetItem* node = TreeSthles->topLevelItem(i);
                // The pointers are dropped before the node goes, as deleting a column also deletes
                // its sub-columns. Testing CurNode is enough, because CurYpostNode is that column
                // or one of its children.
                if (CurNode == node)
                    CurNode = CurYpostNode = nullptr;
                delete node;
                break;
            }
        ReselectAfterChange();
    }
}

void TD_XomForm::ListYpostCheck(int row, bool checked)
{
    if (TreeSthles->topLevelItemCount() == 0 || !CurNode || row < 0 || row >= 20) {
        // With no column to receive the sub-column, the user's mark is taken back; for a row
        // outside the list this does nothing.
        SetListChecked(ListYpost, row, false);
        return;
    }
    TSthlhItem& s = Ergasies.Sthlh(NodeData(CurNode));
    if (checked) {
        // A sub-column already in the column is not added twice, which can happen when it is
        // dropped there from the list again.
        for (int k = 0; k < CurNode->childCount(); ++k)
            if (NodeData(CurNode->child(k)) == row)
                return;
        QTreeWidgetItem* child = AddSubNode(CurNode, row + 1);
        // Recorded in the catalogue as well, so that a column removed from the tree and added
        // again returns with this sub-column.
        s.Yposthles.NewYposthlh(-1, row + 1);
        SelectTreeNode(child);
    } else {
        const QString text = ListYpost->item(row)->text();
        for (int k = 0; k < CurNode->childCount(); ++k)
            if (CurNode->child(k)->text(0) == text) {
                // The code is read from the node, so this comes before the node is deleted.
                s.Yposthles.DelYposthlh(NodeData(CurNode->child(k)) + 1);
                QTreeWidgetItem* child = CurNode->child(k);
                // The selection falls back to the column, which stays, so CurYpostNode does not
                // point at a deleted child.
                if (CurYpostNode == child)
                    CurYpostNode = CurNode;
                delete child;
                break;
            }
    }
}

void TD_XomForm::NDelClick()
{
    QTreeWidgetItem* node = CurYpostNode ? CurYpostNode : TreeSthles->currentItem();
    if (!node)
        return;
    if (node->parent()) {
        const int32_t row = NodeData(node);
        // The mark is cleared without running ListYpostCheck, which would itself find and delete
        // this node before the lines below use it.
        SetListChecked(ListYpost, row, false);
        Ergasies.Sthlh(NodeData(node->parent())).Yposthles.DelYposthlh(row + 1);
        delete node;
    } else {
        // Removing a column leaves its catalogue entry and sub-columns alone. Here too the mark is
        // cleared muted, because ListSthlCheck would otherwise delete the same node a second time.
        const int32_t code = NodeData(node);
        for (int r = 0; r < ListSthl->count(); ++r)
            if (ListSthl->item(r)->data(kData).toInt() == code)
                SetListChecked(ListSthl, r, false);
        delete node;
    }
    // Either pointer may refer to the deleted node, so both are cleared before a new selection is
    // made.
    CurNode = CurYpostNode = nullptr;
    ReselectAfterChange();
}

// Gives the current column the sign and takes it from every other, in the tree and the catalogue.
// With A positive, making B positive leaves A at -1 and B at 1; if B was negative before, no
// column is negative afterwards. Clearing comes first, so a column that already had the sign ends
// with it again.
void TD_XomForm::SetSign(int32_t sign)
{
    if (!CurNode)
        return;
    for (int i = 0; i < TreeSthles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = TreeSthles->topLevelItem(i);
        if (NodeImage(node) == sign) {
            SetNodeImage(node, -1);
            Ergasies.Sthlh(NodeData(node)).SynPlin = -1;
        }
    }
    // No other catalogue column keeps the sign either.
    for (TSthlhItem* s : Ergasies.Sthles)
        if (s->SynPlin == sign)
            s->SynPlin = -1;
    SetNodeImage(CurNode, sign);
    Ergasies.Sthlh(NodeData(CurNode)).SynPlin = sign;
}

void TD_XomForm::StepSign(QTreeWidgetItem* node)
{
    if (!IsColumnNode(node))
        return;
    const int32_t image = NodeImage(node);
    // The cycle is none, negative, positive and back to none: -1 to 0, 0 to 1, 1 to -1. The image
    // carries the new sign to the table through FormToXom.
    SetNodeImage(node, image == -1 ? 0 : image == 0 ? 1 : -1);
    TreeSthles->viewport()->update();
}

void TD_XomForm::DropFromListSthl(int row)
{
    QListWidgetItem* item = ListSthl->item(row);
    // A marked item is already a column of the tree, so dropping it again adds nothing.
    if (!item || item->checkState() == Qt::Checked)
        return;
    // The mark is set muted and the work called directly, so that the column is added once and not
    // a second time by itemChanged.
    SetListChecked(ListSthl, row, true);
    ListSthlCheck(row, true);
}

void TD_XomForm::DropFromListYpost(int row, QTreeWidgetItem* onto)
{
    if (!onto || row < 0 || row >= 20)
        return;
    // Makes the target's column the current one, since ListYpostCheck adds to CurNode. Dropping
    // onto a sub-column therefore adds to the column that holds it.
    SelectTreeNode(onto);
    SetListChecked(ListYpost, row, true);
    ListYpostCheck(row, true);
}

// Rewrites the catalogue column's sub-columns from the tree, so that the new order is the one a
// later adding of the column starts with.
void TD_XomForm::RebuildCatalogueSubColumns(QTreeWidgetItem* column)
{
    TSthlhItem& s = Ergasies.Sthlh(NodeData(column));
    s.Yposthles.Clear();
    for (int k = 0; k < column->childCount(); ++k)
        s.Yposthles.NewYposthlh(-1, NodeData(column->child(k)) + 1);
}

// Moves a sub-column within its own column, or a column among the columns, to just before the node
// it is dropped on. Other pairs, such as a sub-column dropped on another column, are ignored.
void TD_XomForm::DropNode(QTreeWidgetItem* moved, QTreeWidgetItem* onto)
{
    if (!moved || !onto || moved == onto)
        return;
    if (moved->parent() && onto->parent() && moved->parent() == onto->parent()) {
        QTreeWidgetItem* column = moved->parent();
        column->takeChild(column->indexOfChild(moved));
        // The target's index is read after the moved node was taken out, so it already allows for
        // the gap. With A, B, C, dropping A on C leaves B, C, puts A at index 1 and gives B, A, C.
        column->insertChild(column->indexOfChild(onto), moved);
        RebuildCatalogueSubColumns(column);
        SelectTreeNode(moved);
    } else if (!moved->parent() && !onto->parent()) {
        // A column loses its expanded state when taken out of the tree, so it is remembered and
        // given back after the insertion.
        const bool expanded = moved->isExpanded();
        TreeSthles->takeTopLevelItem(TreeSthles->indexOfTopLevelItem(moved));
        TreeSthles->insertTopLevelItem(TreeSthles->indexOfTopLevelItem(onto), moved);
        moved->setExpanded(expanded);
        SelectTreeNode(moved);
    }
}

void TD_XomForm::RenameYpost(int row, const std::string& title)
{
    if (row < 0 || row >= 20)
        return;
    // The old title is kept because the tree's nodes are found by it after the name has been
    // replaced.
    const QString old = Q(YposthlhNames[static_cast<size_t>(row)]);
    YposthlhNames[static_cast<size_t>(row)] = title;
    // setText also sets off itemChanged, which unmuted would be handled as a click on the mark.
    FFilling = true;
    ListYpost->item(row)->setText(Q(title));
    FFilling = false;
    for (int i = 0; i < TreeSthles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* column = TreeSthles->topLevelItem(i);
        for (int k = 0; k < column->childCount(); ++k)
            if (column->child(k)->text(0) == old)
                column->child(k)->setText(0, Q(title));
    }
}

void TD_XomForm::TreeContextMenu(const QPoint& pos)
{
    QTreeWidgetItem* node = TreeSthles->itemAt(pos);
    if (!node)
        return;
    // The menu's actions work on CurNode and CurYpostNode, so the node under the mouse is made
    // current before the menu opens. The sign belongs to columns, hence the two sign actions are
    // hidden for a sub-column.
    SelectTreeNode(node);
    const bool column = IsColumnNode(node);
    NDel->setText(column ? T("Διαγραφή στήλης") : T("Διαγραφή υποστήλης"));
    NSyn->setVisible(column);
    NPlin->setVisible(column);
    PopupMenu2->popup(TreeSthles->viewport()->mapToGlobal(pos));
}

// ---- tool bar

void TD_XomForm::TitloiBtnClick()
{
    if (!tXom)
        return;
    TD_TitloiForm dlg(this);
    dlg.DataToForm(*tXom);
    if (dlg.exec() == QDialog::Accepted) {
        // The titles go straight into the table, without waiting for FormToXom, and the window's
        // caption follows the main title.
        dlg.FormToData();
        setWindowTitle(Q(tXom->Titlos));
    }
}

void TD_XomForm::YpostilesButtonClick()
{
    if (!tXom)
        return;
    // This run calculates nothing: it is built to find the earth movement columns, whose texts in
    // SynStr and PlinStr label the dialog. The search must come before they are read.
    TXomRun run(*tXom, Ergasies);
    run.FindEarthMovementColumns();
    TD_YpostTitleForm dlg(this);
    dlg.DataToForm(*tXom);
    dlg.Label1->setText(Q(run.SynStr));
    dlg.Label2->setText(Q(run.SynStr));
    dlg.Label3->setText(Q(run.PlinStr));
    if (dlg.exec() == QDialog::Accepted)
        dlg.FormToData();
}

void TD_XomForm::FontButtonClick()
{
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, TableFont, this);
    if (ok)
        TableFont = f;
}

void TD_XomForm::PrnSetUpButtonClick()
{
    // The dialog works on the window's own Printer, so the next preview and print take the new
    // page's size and proportions.
    QPageSetupDialog dlg(Printer.get(), this);
    dlg.exec();
}

// ---- runs

std::unique_ptr<TXomRun> TD_XomForm::MakeRun()
{
    auto run = std::make_unique<TXomRun>(*tXom, Ergasies);
    run->PosostaKatal = aSec->PosostaKatal;
    run->SyntelEpipl = aSec->SyntelEpipl;
    run->Participation = ChSym->isChecked();
    run->Gaies = ChGaies->isChecked();
    return run;
}

// Preview and print both come through here, each with its own target. False means there was no
// table, no section was chosen (the user is told) or the run did not finish.
bool TD_XomForm::DoCalculations(TXomTarget& target)
{
    if (!tXom)
        return false;
    const int32_t selected = SelectedCount();
    ProgressBar->show();
    // At least 1, because a QProgressBar with a range of 0 to 0 shows a busy indicator instead of
    // progress.
    ProgressBar->setRange(0, std::max(1, selected));
    ProgressBar->setValue(0);
    if (selected == 0) {
        ShowMessageBox(TranslateText("Δεν έχετε επιλέξει καμία διατομή."), TMsgKind::Warning);
        return false;
    }
    // The run reads the table and not the widgets, so the form is stored first. The table thus
    // keeps the settings of its last calculation even if the window is then rejected.
    FormToXom();
    std::unique_ptr<TXomRun> run = MakeRun();
    TProgressTarget progress(target, *ProgressBar);
    const bool done = run->DoCalculations(TXomSetSections(*aSec), progress);
    ProgressBar->hide();
    return done;
}

namespace {

// The printer's page in its own pixels (the printable area).
QRect PrinterPage(QPrinter& printer)
{
    return printer.pageLayout().paintRectPixels(printer.resolution());
}

// The preview page's height for a printer page: 878 pixels wide, the
// printer page's proportions.
int PreviewHeight(QPrinter& printer)
{
    const QRect page = PrinterPage(printer);
    // A printable area of 1900 by 2770 pixels gives 878 * 2770 / 1900 = 1280.03, so a height of
    // 1280. The fixed height avoids a division by zero when the page has no printable width.
    return page.width() > 0 ? rnd(878.0 * page.height() / page.width()) : 1242;
}

}  // namespace

void TD_XomForm::SetupPreview()
{
    TD_ProepXomForm& dlg = *myD_ProepXomForm;
    dlg.NaturalSize();
    // The image is replaced, so no painter may be active on it at this point; PreviewRun starts
    // its painter afterwards.
    dlg.Bitmap = QImage(878, PreviewHeight(*Printer), QImage::Format_RGB32);
    // 3780 dots a metre are 96 to the inch, the resolution PreviewFont reckons with.
    dlg.Bitmap.setDotsPerMeterX(3780);
    dlg.Bitmap.setDotsPerMeterY(3780);
    dlg.Bitmap.fill(Qt::white);
}

namespace {

// The table font on the preview page: its size times the ratio of the
// preview's width in inches to the printer page's, as pixels of a
// 96-dpi page.
QFont PreviewFont(const QFont& chosen, QPrinter& printer)
{
    const QRect page = PrinterPage(printer);
    const int wi = PixelsToInches(878, 96);
    const int wp = PixelsToInches(page.width(), printer.resolution());
    const double scaleX = wp > 0 ? static_cast<double>(wi) / wp : 1.0;
    // pointSizeF is not positive for a font set in pixels; its size is then turned into points at
    // 96 dpi, 12 pixels giving 9 points.
    const double points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : chosen.pixelSize() * 72.0 / 96.0;
    QFont f = chosen;
    // The size is rounded in points and again in pixels: 8 points at a ratio of 1.125 give 9
    // points, then 9 * 96 / 72 = 12 pixels. At least 1 is kept, as a pixel size must be positive.
    f.setPixelSize(std::max(1, rnd(rnd(points * scaleX) * 96.0 / 72.0)));
    // Without hinting, letter widths are not fitted to the screen's pixels, so the layout keeps
    // its proportions when PrintTable scales it to paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace

bool TD_XomForm::PreviewRun()
{
    if (!tXom)
        return false;
    ToWhat = 0;
    SetupPreview();
    TD_ProepXomForm& dlg = *myD_ProepXomForm;
    dlg.ResetPages();
    QPainter painter(&dlg.Bitmap);
    TXomPageDrawer drawer(painter, dlg.Bitmap.width(), dlg.Bitmap.height(), PreviewFont(TableFont, *Printer),
                          [&]() -> QPainter* {
                              // The painter is ended before the dialog turns the page and begun
                              // again on its bitmap afterwards, since an image should not be
                              // replaced or stored under an active painter. The same painter goes
                              // on, so no other is handed back.
                              painter.end();
                              dlg.NewPage();
                              painter.begin(&dlg.Bitmap);
                              return nullptr;
                          });
    const bool done = DoCalculations(drawer);
    // Ended whether or not the run succeeded, and before StoreLastPage takes the bitmap.
    painter.end();
    if (!done)
        return false;
    // Pages are turned over by the drawer's page breaks; the last one has no break after it, so it
    // is stored here.
    dlg.StoreLastPage();
    dlg.ShowPage(dlg.Selides);
    return true;
}

void TD_XomForm::CalcBtnClick()
{
    if (PreviewRun())
        myD_ProepXomForm->exec();
}

// Runs the whole calculation again and draws it on the printer. Pages count from 1; a fromPage of
// 0 or less prints all of them. It returns true only if the run finished and at least one page
// reached the printer.
bool TD_XomForm::PrintTable(QPrinter& printer, int fromPage, int toPage)
{
    if (!tXom || SelectedCount() == 0) {
        // With nothing chosen the call goes through DoCalculations with a throwaway sheet, so the
        // user gets its message and the printer is never started.
        TXomSheet none(false);
        return DoCalculations(none);
    }
    ToWhat = 0;
    const int width = 878, height = PreviewHeight(printer);
    const QRect page = PrinterPage(printer);
    // The table is laid out on the same 878-pixel page as the preview and enlarged on paper, so
    // lines and page breaks follow the preview. A printable width of 4390 pixels gives a scale of
    // 5.
    const double scale = static_cast<double>(page.width()) / width;
    printer.setDocName(Q(tXom->Titlos));
    // Pages outside the range are drawn on this image and thrown away; they must still be laid out
    // for the later pages to start at the right row.
    QImage scratch(width, height, QImage::Format_RGB32);
    QPainter paper, waste;
    int current = 1;
    bool printed = false;
    // From 2 to 3 takes pages 2 and 3; from 2 with a toPage of 0 takes page 2 and all after it.
    auto inRange = [&](int p) { return fromPage <= 0 || (p >= fromPage && (toPage <= 0 || p <= toPage)); };
    auto painterFor = [&](int p) -> QPainter* {
        if (!inRange(p)) {
            if (!waste.isActive())
                waste.begin(&scratch);
            return &waste;
        }
        // Starting the painter opens the first sheet, so newPage is called from the second printed
        // page on. With the range 2 to 3, page 1 goes to the scratch image, page 2 starts the job
        // and page 3 asks for a new sheet.
        if (!paper.isActive()) {
            if (!paper.begin(&printer))
                return &waste;
        } else if (printed) {
            printer.newPage();
        }
        // The scale is set afresh for each page, as scaling on top of the last one would multiply
        // the two.
        paper.resetTransform();
        paper.scale(scale, scale);
        printed = true;
        return &paper;
    };
    QPainter* first = painterFor(1);
    // If the printer could not be started, painterFor gives the scratch painter without having
    // begun it, and the drawer needs an active one.
    if (first == &waste && !waste.isActive())
        waste.begin(&scratch);
    TXomPageDrawer drawer(*first, width, height, PreviewFont(TableFont, printer), [&]() -> QPainter* {
        return painterFor(++current);
    });
    const bool done = DoCalculations(drawer);
    // Ending this painter closes the print job.
    if (paper.isActive())
        paper.end();
    if (waste.isActive())
        waste.end();
    return done && printed;
}

void TD_XomForm::PrintFromPreview()
{
    QPrintDialog dlg(Printer.get(), myD_ProepXomForm.get());
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dlg.setMinMax(1, std::max(1, myD_ProepXomForm->Selides));
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Zeros stand for all pages; the printer's own range is read only when the user chose one in
    // the dialog.
    int from = 0, to = 0;
    if (dlg.printRange() == QAbstractPrintDialog::PageRange) {
        from = Printer->fromPage();
        to = Printer->toPage();
    }
    PrintTable(*Printer, from, to);
}

// Opens the window on the first table, making one if there is none, and returns the dialog's
// result. XomToForm must come before exec, because showing the window runs FormShow, which reads
// the table. The form is stored only on acceptance, but a calculation made in the window has
// already stored its settings.
int OpenXomForm(TSec& set, TErgasies& catalogue, TXomPinakes& tables, QWidget* parent)
{
    if (tables.Count() == 0)
        tables.NewPinakas();
    TD_XomForm form(set, catalogue, parent);
    form.XomToForm(*tables.Item(0));
    const int result = form.exec();
    if (result == QDialog::Accepted)
        form.FormToXom();
    return result;
}

}  // namespace vialtro

// The working pages of the typical-section panel besides the carriageways:
// the levels, the slope sets with the default slope sets, the branches with
// their axis definitions, the topsoil strip and the selected drawings. Every
// edit runs the panel's edit pattern and ends with the recomputation.
#include "core/message_box.h"
#include "core/natural_compare.h"
#include "core/translate.h"
#include "document/undo.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/edit_pran_form.h"
#include "sections/ui/pick_epil_sxedia_dlg.h"
#include "sections/curve.h"
#include "sections/ui/typical_control_form.h"
#include "sections/view/grx_dia.h"
#include "ui/controls/numeric_edit.h"
#include "ui/inspector/property_grid.h"
#include "ui/screen_fit.h"
#include "properties/object_inspector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace vialtro {

namespace {
// The translated text is read as UTF-8, as QString::fromStdString does, so the Greek captions
// survive the conversion.
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Parent owns the list, so no caller deletes it. The object name is set at creation, as in the
// other widget helpers here, so the widget can be looked up by name.
QComboBox* NewList(QWidget* Parent, const char* Name)
{
    auto* c = new QComboBox(Parent);
    c->setObjectName(Name);
    c->setEditable(false);
    return c;
}

QLineEdit* NewEdit(QWidget* Parent, const char* Name)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(Name);
    e->setMaximumWidth(90);
    return e;
}

// The argument comes back with its own type W, so a new widget can be created, named and stored in
// its field in one expression, without a cast.
template <class W> W* Named(W* w, const char* Name)
{
    w->setObjectName(Name);
    return w;
}

// The item data holds a bare pointer that the list does not own. It stays usable only while the
// slope set lives, which is why the lists are refilled after a set is added or removed. A negative
// index, which Qt gives when nothing is selected, yields null.
TTypPranes* PranOf(const QComboBox* c, int32_t i)
{
    return i < 0 ? nullptr : static_cast<TTypPranes*>(c->itemData(i).value<void*>());
}

// The slope sets in list order, or in natural name order.
std::vector<TTypPranes*> PranhInOrder(const TTypikh& typ, int32_t sortType)
{
    std::vector<TTypPranes*> list;
    // Null entries are skipped here, so the code that fills the grid and the lists can use every
    // pointer without testing it.
    for (int32_t i = 0; i < typ.Pranh.Count(); ++i)
        if (TTypPranes* p = typ.Pranes(i))
            list.push_back(p);
    // The sort is stable, so sets with equal names keep their list order and do not swap places
    // from one refill to the next. Only the pointers are sorted; the typical section's own list
    // keeps its order.
    if (sortType == 1)
        std::stable_sort(list.begin(), list.end(), [](const TTypPranes* a, const TTypPranes* b) {
            return LogicalStringCompare(a->Name, b->Name) < 0;
        });
    return list;
}

// Fills a two-column name grid: the title row with the sort mark, one row
// per object, the current row clamped to the data rows.
template <class T>
void FillNameGrid(QTableWidget* Grid, const QString& Title, int32_t SortType, const std::vector<T*>& Items,
                  const std::function<std::string(const T*)>& NameOf, int32_t& Count, int32_t& CurRow)
{
    // The mark stands alone in column 0 for list order and after the title for name order. Those
    // are the two header cells a click on which selects that order.
    Grid->setHorizontalHeaderLabels(
        {SortType == 0 ? QString::fromUtf8("▼") : QString(), SortType == 0 ? Title : Title + " ▼"});
    Grid->clearContents();
    Count = static_cast<int32_t>(Items.size());
    Grid->setRowCount(Count);
    for (int32_t r = 0; r < Count; ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        // The number cell is neither selectable nor editable, so an edit can reach the grid only
        // through the name in column 1.
        number->setFlags(Qt::ItemIsEnabled);
        Grid->setItem(r, 0, number);
        auto* name = new QTableWidgetItem(Q(NameOf(Items[static_cast<size_t>(r)])));
        // The row carries the object itself, so a lookup by row finds the right one whichever
        // order the rows are in.
        name->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(Items[static_cast<size_t>(r)])));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        Grid->setItem(r, 1, name);
    }
    // CurRow counts from 1 and is written back to the caller. With 3 items, 5 becomes 3 and 0
    // becomes 1; with no items it becomes 1 and no cell is made current. Callers may therefore
    // pass a row one too high or too low and leave the correction to this line.
    CurRow = std::min(std::max(CurRow, 1), std::max(Count, 1));
    if (Count > 0)
        Grid->setCurrentCell(CurRow - 1, 1);
}

QTableWidget* NewNameGrid(QWidget* Parent, const char* Name)
{
    auto* g = new QTableWidget(0, 2, Parent);
    g->setObjectName(Name);
    g->verticalHeader()->hide();
    g->setColumnWidth(0, 26);
    g->horizontalHeader()->setStretchLastSection(true);
    // Whole-row, single selection lets one row number stand for the current object.
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setMinimumHeight(120);
    return g;
}

// The typical-editing section's copy of the axis definitions follows the
// typical section's.
void CopyAxes(const TTypikh& typ, TDiatomh* d)
{
    // The whole set of axes is assigned, not the one value that was edited, so the two copies
    // cannot differ in part after an edit. A missing section is skipped.
    if (d)
        d->AxesRef = typ.AxesRef;
}
}  // namespace

// ---- building the pages --------------------------------------------------------------------------

void TTypicalControlForm::BuildLevelsPage()
{
    // The page starts without a parent and is owned by the tab widget once it is added there, so
    // T_TypikhTabs has to exist before any of the Build methods runs.
    Tab_Levels = Named(new QWidget, "Tab_Levels");
    // The panel is left empty here and takes the stretch of the page. The methods below test
    // T_LevelGrid for null, so they may run before a level grid exists.
    T_LevelPanel = Named(new QWidget(Tab_Levels), "T_LevelPanel");
    auto* panel = new QVBoxLayout(T_LevelPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    BtnNewStrosi = Named(new QPushButton(Tr("Νέο Επίπεδο#CSEC#"), Tab_Levels), "BtnNewStrosi");
    BtnNewStrosi->setToolTip(Tr("Νέο επίπεδο (με αντιγραφή τρέχοντος)"));
    BtnDelStrosi = Named(new QPushButton(Tr("Διαγραφή"), Tab_Levels), "BtnDelStrosi");
    BtnDelStrosi->setToolTip(Tr("Διαγραφή επιπέδου#CSEC#"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnNewStrosi);
    buttons->addWidget(BtnDelStrosi);
    buttons->addStretch();
    auto* page = new QVBoxLayout(Tab_Levels);
    page->addWidget(T_LevelPanel, 1);
    page->addLayout(buttons);
    T_TypikhTabs->addTab(Tab_Levels, Tr("Επίπεδα#CSEC#"));
    connect(BtnNewStrosi, &QPushButton::clicked, this, [this] { BtnNewStrosiClick(); });
    connect(BtnDelStrosi, &QPushButton::clicked, this, [this] { BtnDelStrosiClick(); });
}

// Builds the grid of slope sets and the four lists of default sets, then connects them. The
// handlers work with rows counted from 1, while Qt counts from 0, so the connections add 1.
void TTypicalControlForm::BuildPranPage()
{
    Tab_Pran = Named(new QWidget, "Tab_Pran");
    T_PranGrid = NewNameGrid(Tab_Pran, "T_PranGrid");
    BtnNewPran = Named(new QPushButton(Tr("Αντιγραφή"), Tab_Pran), "BtnNewPran");
    BtnNewPran->setToolTip(Tr("Νέο πρανές (με αντιγραφή τρέχοντος)"));
    BtnDelPran = Named(new QPushButton(Tr("Διαγραφή"), Tab_Pran), "BtnDelPran");
    BtnDelPran->setToolTip(Tr("Διαγραφή πρανούς"));
    BtnEditPran = Named(new QPushButton(Tr("Διόρθωση"), Tab_Pran), "BtnEditPran");
    BtnEditPran->setToolTip(Tr("Διόρθωση πρανούς"));
    // L and R are references to the pointer fields, so the helper sets the form's own members as
    // it builds each box. The same layout then serves fill and cut.
    const auto group = [this](const char* Title, const char* Name, QComboBox*& L, QComboBox*& R, const char* NL,
                              const char* NR) {
        auto* box = Named(new QGroupBox(Tr(Title), Tab_Pran), Name);
        auto* g = new QGridLayout(box);
        L = NewList(box, NL);
        R = NewList(box, NR);
        g->addWidget(new QLabel(Tr("Αριστερά"), box), 0, 0);
        g->addWidget(L, 0, 1);
        g->addWidget(new QLabel(Tr("Δεξιά"), box), 1, 0);
        g->addWidget(R, 1, 1);
        g->setColumnStretch(1, 1);
        return box;
    };
    QGroupBox* fill = group("Επίχωμα", "T_PranEBox", T_PranELCmb, T_PranERCmb, "T_PranELCmb", "T_PranERCmb");
    QGroupBox* cut = group("Όρυγμα", "T_PranOBox", T_PranOLCmb, T_PranORCmb, "T_PranOLCmb", "T_PranORCmb");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnNewPran);
    buttons->addWidget(BtnDelPran);
    buttons->addWidget(BtnEditPran);
    buttons->addStretch();
    auto* page = new QVBoxLayout(Tab_Pran);
    page->addWidget(T_PranGrid, 1);
    page->addLayout(buttons);
    page->addWidget(fill);
    page->addWidget(cut);
    T_TypikhTabs->addTab(ScrolledPage(Tab_Pran), Tr("Πρανή"));

    connect(T_PranGrid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int Col) { T_PranGridFixedCellClick(Col); });
    // Filling the grid also raises itemChanged, so FFilling must be set during a fill. Without the
    // test each written name would come back as a user edit and rebuild the lists once per row.
    connect(T_PranGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* Item) {
        if (!FFilling && Item->column() == 1)
            T_PranGridSetEditText(Item->row() + 1, Item->text().toStdString());
    });
    // Qt reports row -1 when no cell is current, and that must not replace the stored row.
    // FFilling keeps the row changes made during a refill from overwriting TCurPranRow, which
    // FillNameGrid is clamping at that moment.
    connect(T_PranGrid, &QTableWidget::currentCellChanged, this, [this](int Row) {
        if (!FFilling && Row >= 0)
            TCurPranRow = Row + 1;
    });
    connect(BtnNewPran, &QPushButton::clicked, this, [this] { BtnNewPranClick(); });
    connect(BtnDelPran, &QPushButton::clicked, this, [this] { BtnDelPranClick(); });
    connect(BtnEditPran, &QPushButton::clicked, this, [this] { BtnEditPranClick(); });
    // These numbers index the table in DefPranChange, so both must keep the same order: fill left,
    // fill right, cut left, cut right.
    const std::pair<QComboBox*, int32_t> lists[] = {
        {T_PranELCmb, 0}, {T_PranERCmb, 1}, {T_PranOLCmb, 2}, {T_PranORCmb, 3}};
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // refilling the lists in TUpdatePranCombos does not count as an edit. The init-capture copies
    // the number, since a structured binding cannot be captured directly in C++17.
    for (auto [c, which] : lists)
        connect(c, &QComboBox::activated, this, [this, which = which] { DefPranChange(which); });
}

void TTypicalControlForm::BuildKladoiPage()
{
    Tab_Kladoi = Named(new QWidget, "Tab_Kladoi");
    // Both radio buttons share the parent Tab_Kladoi, which is what makes Qt treat them as one
    // exclusive pair, although a group box lies between them in the layout.
    T_Kladoi1 = Named(new QRadioButton(Tr("Ένας κλάδος"), Tab_Kladoi), "T_Kladoi1");
    T_Kladoi2 = Named(new QRadioButton(Tr("Δύο κλάδοι"), Tab_Kladoi), "T_Kladoi2");

    TK1_GBox = Named(new QGroupBox(Tab_Kladoi), "TK1_GBox");
    TK1_HKatastromatos = NewEdit(TK1_GBox, "TK1_HKatastromatos");
    TK1_HApoMhkotomh = Named(new QCheckBox(Tr("από Μηκοτομή"), TK1_GBox), "TK1_HApoMhkotomh");
    auto* g1 = new QGridLayout(TK1_GBox);
    g1->addWidget(new QLabel(Tr("Υψ. Καταστρώματος"), TK1_GBox), 0, 0);
    g1->addWidget(TK1_HKatastromatos, 0, 1);
    g1->addWidget(TK1_HApoMhkotomh, 1, 1);
    g1->setColumnStretch(2, 1);

    TK2_GBox = Named(new QGroupBox(Tab_Kladoi), "TK2_GBox");
    TK2_HLKatastromatos = NewEdit(TK2_GBox, "TK2_HLKatastromatos");
    TK2_HLApoMhkotomh = Named(new QCheckBox(Tr("από Μηκοτομή"), TK2_GBox), "TK2_HLApoMhkotomh");
    TK2_DxL = NewEdit(TK2_GBox, "TK2_DxL");
    TK2_DxLApoDiag = Named(new QCheckBox(Tr("από Διάγραμμα"), TK2_GBox), "TK2_DxLApoDiag");
    TK2_HRKatastromatos = NewEdit(TK2_GBox, "TK2_HRKatastromatos");
    TK2_HRApoMhkotomh = Named(new QCheckBox(Tr("από Μηκοτομή"), TK2_GBox), "TK2_HRApoMhkotomh");
    TK2_DxR = NewEdit(TK2_GBox, "TK2_DxR");
    TK2_DxRApoDiag = Named(new QCheckBox(Tr("από Διάγραμμα"), TK2_GBox), "TK2_DxRApoDiag");
    auto* g2 = new QGridLayout(TK2_GBox);
    int row = 0;
    // The row counter is captured by reference and runs on from one call to the next. A label uses
    // the current row and the field beside it advances it, so a branch takes five rows: the left
    // one 0 to 4, the right one 5 to 9.
    const auto branch = [&](const char* Title, QLineEdit* H, QCheckBox* HDiag, QLineEdit* Dx, QCheckBox* DxDiag) {
        auto* title = new QLabel(Tr(Title), TK2_GBox);
        QFont f = title->font();
        f.setBold(true);
        title->setFont(f);
        g2->addWidget(title, row++, 0, 1, 3);
        g2->addWidget(new QLabel(Tr("Υψ. Καταστρώματος"), TK2_GBox), row, 0);
        g2->addWidget(H, row++, 1);
        g2->addWidget(HDiag, row++, 1);
        g2->addWidget(new QLabel(Tr("Δχ Άξονα"), TK2_GBox), row, 0);
        g2->addWidget(Dx, row++, 1);
        g2->addWidget(DxDiag, row++, 1);
    };
    branch("Αριστερός κλάδος", TK2_HLKatastromatos, TK2_HLApoMhkotomh, TK2_DxL, TK2_DxLApoDiag);
    branch("Δεξιός κλάδος", TK2_HRKatastromatos, TK2_HRApoMhkotomh, TK2_DxR, TK2_DxRApoDiag);
    g2->setColumnStretch(2, 1);

    auto* page = new QVBoxLayout(Tab_Kladoi);
    page->addWidget(T_Kladoi1);
    page->addWidget(TK1_GBox);
    page->addWidget(T_Kladoi2);
    page->addWidget(TK2_GBox);
    page->addStretch();
    T_TypikhTabs->addTab(ScrolledPage(Tab_Kladoi), Tr("Κλάδοι"));

    // The clicked signal is not raised by setChecked, so TUpdateKladoiControls can set the buttons
    // without starting an edit. The check boxes below rely on the same rule.
    connect(T_Kladoi1, &QRadioButton::clicked, this, [this] { T_Kladoi12Click(); });
    connect(T_Kladoi2, &QRadioButton::clicked, this, [this] { T_Kladoi12Click(); });
    // The textEdited signal comes from typing and not from setText. Each field passes itself
    // along, and AxisValueChange finds the matching value by comparing pointers.
    for (QLineEdit* e : {TK1_HKatastromatos, TK2_HLKatastromatos, TK2_DxL, TK2_HRKatastromatos, TK2_DxR})
        connect(e, &QLineEdit::textEdited, this, [this, e] { AxisValueChange(e); });
    for (QCheckBox* c : {TK1_HApoMhkotomh, TK2_HLApoMhkotomh, TK2_DxLApoDiag, TK2_HRApoMhkotomh, TK2_DxRApoDiag})
        connect(c, &QCheckBox::clicked, this, [this, c] { AxisValueChange(c); });
}

// Builds the topsoil page. Which of its controls can be used is not settled here but by
// FytDepthRule and TEnableFytWidths, from the depth and the chosen calculation type.
void TTypicalControlForm::BuildFytPage()
{
    Tab_Gen = Named(new QWidget, "Tab_Gen");
    T_FytVathos = NewEdit(Tab_Gen, "T_FytVathos");
    T_FytCalcLbl = Named(new QLabel(Tr("Υπολογισμός"), Tab_Gen), "T_FytCalcLbl");
    // The three buttons have the same parent and so exclude one another. TUpdateFytControls has to
    // lift that exclusion for a moment to clear them.
    T_FytTmhmata = Named(new QRadioButton(Tr("κατά τμήματα"), Tab_Gen), "T_FytTmhmata");
    T_FytAxis = Named(new QRadioButton(Tr("σε ζώνη από άξονα"), Tab_Gen), "T_FytAxis");
    T_FytPranh = Named(new QRadioButton(Tr("σε ζώνη από πρανή"), Tab_Gen), "T_FytPranh");
    T_FytEpixLbl = Named(new QLabel(Tr("Εύρος ζώνης επιχώματος"), Tab_Gen), "T_FytEpixLbl");
    T_FytOrygLbl = Named(new QLabel(Tr("Εύρος ζώνης ορύγματος"), Tab_Gen), "T_FytOrygLbl");
    T_FytELLbl = new QLabel(Tr("Αριστερά"), Tab_Gen);
    T_FytERLbl = new QLabel(Tr("Δεξιά"), Tab_Gen);
    T_FytOLLbl = new QLabel(Tr("Αριστερά"), Tab_Gen);
    T_FytORLbl = new QLabel(Tr("Δεξιά"), Tab_Gen);
    T_FytWidthEL = NewEdit(Tab_Gen, "T_FytWidthEL");
    T_FytWidthER = NewEdit(Tab_Gen, "T_FytWidthER");
    T_FytWidthOL = NewEdit(Tab_Gen, "T_FytWidthOL");
    T_FytWidthOR = NewEdit(Tab_Gen, "T_FytWidthOR");
    T_FytYfistLbl = Named(new QLabel(Tr("Βελτίωση υφιστάμενου δρόμου"), Tab_Gen), "T_FytYfistLbl");
    T_FytYfistamenosDel = Named(new QCheckBox(Tr("Εξαίρεση φυτικών"), Tab_Gen), "T_FytYfistamenosDel");
    T_OdoYfistamenosDel = Named(new QCheckBox(Tr("Εξαίρεση οδοστρωσίας"), Tab_Gen), "T_OdoYfistamenosDel");

    auto* g = new QGridLayout(Tab_Gen);
    // A label is placed at r and the field beside it then advances r, so inserting a line in the
    // middle moves the later ones down by itself.
    int r = 0;
    g->addWidget(new QLabel(Tr("Βάθος :"), Tab_Gen), r, 0);
    g->addWidget(T_FytVathos, r++, 1);
    g->addWidget(T_FytCalcLbl, r++, 0, 1, 3);
    for (QRadioButton* b : {T_FytTmhmata, T_FytAxis, T_FytPranh})
        g->addWidget(b, r++, 0, 1, 3);
    g->addWidget(T_FytEpixLbl, r++, 0, 1, 3);
    g->addWidget(T_FytELLbl, r, 0);
    g->addWidget(T_FytWidthEL, r++, 1);
    g->addWidget(T_FytERLbl, r, 0);
    g->addWidget(T_FytWidthER, r++, 1);
    g->addWidget(T_FytOrygLbl, r++, 0, 1, 3);
    g->addWidget(T_FytOLLbl, r, 0);
    g->addWidget(T_FytWidthOL, r++, 1);
    g->addWidget(T_FytORLbl, r, 0);
    g->addWidget(T_FytWidthOR, r++, 1);
    g->addWidget(T_FytYfistLbl, r++, 0, 1, 3);
    g->addWidget(T_FytYfistamenosDel, r++, 0, 1, 3);
    g->addWidget(T_OdoYfistamenosDel, r++, 0, 1, 3);
    // By now r is the first unused row, 14 with the present controls. Giving it the stretch keeps
    // the used rows together at the top.
    g->setRowStretch(r, 1);
    g->setColumnStretch(2, 1);
    T_TypikhTabs->addTab(ScrolledPage(Tab_Gen), Tr("Φυτικά"));

    connect(T_FytVathos, &QLineEdit::textEdited, this, [this] { T_FytVathosChange(); });
    // The numbers 1, 2 and 3 are stored as FytType, and they also select the undo caption in
    // FytTypeClick.
    connect(T_FytTmhmata, &QRadioButton::clicked, this, [this] { FytTypeClick(1); });
    connect(T_FytAxis, &QRadioButton::clicked, this, [this] { FytTypeClick(2); });
    connect(T_FytPranh, &QRadioButton::clicked, this, [this] { FytTypeClick(3); });
    for (QLineEdit* e : {T_FytWidthEL, T_FytWidthER, T_FytWidthOL, T_FytWidthOR})
        connect(e, &QLineEdit::textEdited, this, [this, e] { FytValueChange(e); });
    for (QCheckBox* c : {T_FytYfistamenosDel, T_OdoYfistamenosDel})
        connect(c, &QCheckBox::clicked, this, [this, c] { FytValueChange(c); });
}

void TTypicalControlForm::BuildSxediaPage()
{
    Tab_Sxedia = Named(new QWidget, "Tab_Sxedia");
    SxedGrid = Named(new QTableWidget(0, 3, Tab_Sxedia), "SxedGrid");
    SxedGrid->verticalHeader()->hide();
    SxedGrid->setColumnWidth(0, 26);
    SxedGrid->setColumnWidth(1, 150);
    SxedGrid->horizontalHeader()->setStretchLastSection(true);
    SxedGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SxedGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are not made read-only one by one, so this setting is what keeps the names and
    // branches from being edited in place.
    SxedGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SxedNew = Named(new QPushButton(Tr("Νέο"), Tab_Sxedia), "SxedNew");
    SxedNew->setToolTip(Tr("Νέο επιλεγμένο σχέδιο"));
    SxedDel = Named(new QPushButton(Tr("Διαγραφή"), Tab_Sxedia), "SxedDel");
    SxedDel->setToolTip(Tr("Διαγραφή επιλεγμένου σχεδίου"));
    chkEpilSxediaApply = Named(new QCheckBox(Tr("Εφαρμογή"), Tab_Sxedia), "chkEpilSxediaApply");
    auto* bar = new QHBoxLayout;
    bar->addWidget(chkEpilSxediaApply);
    bar->addStretch();
    bar->addWidget(SxedNew);
    bar->addWidget(SxedDel);
    auto* page = new QVBoxLayout(Tab_Sxedia);
    page->addLayout(bar);
    page->addWidget(SxedGrid, 1);
    T_TypikhTabs->addTab(Tab_Sxedia, Tr("Επιλ. Σχέδια"));
    connect(chkEpilSxediaApply, &QCheckBox::clicked, this, [this] { chkEpilSxediaApplyClick(); });
    connect(SxedNew, &QPushButton::clicked, this, [this] { SxedNewClick(); });
    connect(SxedDel, &QPushButton::clicked, this, [this] { SxedDelClick(); });
}

// ---- levels ------------------------------------------------------------------------------------------

void TTypicalControlForm::TUpdateLevelGrid()
{
    if (!T_LevelGrid)
        return;
    // The widths set by the user are saved before the refill. The property columns count from 1
    // and the Qt columns from 0, so property column 1 takes the width of Qt column 0.
    for (int32_t c = 1; c < T_LevelGrid->PropColCount; ++c)
        T_LevelGrid->SetPropDefColWidths(c, T_LevelGrid->columnWidth(c - 1));
    // The current cell is also saved before Fill, while the grid still shows the old contents.
    T_LevelGrid->PropCol = T_LevelGrid->Col();
    T_LevelGrid->PropRow = T_LevelGrid->Row();
    TTypikh* typ = Typikh();
    TObjectInspector& oi = *T_LevelGrid->Inspector;
    // Without a typical section the inspector is still started and then finished with 0
    // properties, so the grid is emptied and does not keep the rows of an earlier section.
    const int32_t n = typ ? typ->RegisterMultiProperties(oi) : (oi.Start(), 0);
    oi.Finish(n);
    T_LevelGrid->Fill(n, DForm ? DForm->GetUndo() : nullptr);
}

// Runs after a value in the level grid has changed. It opens no undo step of its own: the grid
// received the undo object in TUpdateLevelGrid. The selection is cleared before the recomputation.
void TTypicalControlForm::LevelGridChange()
{
    if (DForm)
        DForm->MyClearActions();
    if (Grx)
        Grx->ClearSelected();
    UpdateTypikh(true);
}

// Adds a level after the current one. The first carriageway's levels give the row range, so
// without a carriageway nothing happens.
void TTypicalControlForm::BtnNewStrosiClick()
{
    TTypikh* typ = Typikh();
    const TTypOdostrosia* first = typ ? typ->Odostrosia(0) : nullptr;
    if (!first || !T_LevelGrid)
        return;
    // The row is forced into 1 to the number of levels, with 1 as the upper bound when there are
    // none. With 4 levels, row 6 becomes 4 and NewLevelAfterIndex receives index 3.
    const int32_t r = std::clamp(T_LevelGrid->Row(), 1, std::max(first->Levels.Count(), 1));
    if (DForm)
        DForm->MyClearActions();
    StartTypUndo(TranslateText("Προσθήκη επιπέδου#CSEC#"));
    if (Grx)
        Grx->ClearSelected();
    typ->NewLevelAfterIndex(r - 1);
    // The grid is refilled after the level is added and before the recomputation. StopUndo comes
    // last, so the recomputation still falls inside the undo step.
    TUpdateLevelGrid();
    UpdateTypikh(true);
    StopUndo();
}

void TTypicalControlForm::BtnDelStrosiClick()
{
    TTypikh* typ = Typikh();
    if (!typ || !T_LevelGrid)
        return;
    if (DForm)
        DForm->MyClearActions();
    const int32_t r = T_LevelGrid->Row();
    // The first level carries the carriageway and is never deleted.
    const TTypOdostrosia* first = typ->Odostrosia(0);
    // Row 1 gets its own message, because the silent return below would leave the user without a
    // reason for the refusal.
    if (r == 1 && first && first->Levels.Count() > 0) {
        ShowMessageBox(TranslateText("Το πρώτο επίπεδο φέρει το οδόστρωμα και δεν διαγράφεται."),
                       TMsgKind::Information);
        return;
    }
    // Rejects a row below 2, a section without a carriageway and a row beyond the last level.
    // After this, r - 1 is a valid index of at least 1.
    if (r < 2 || !first || r > first->Levels.Count())
        return;
    const std::string text = TranslateTextFmt("Θέλετε σίγουρα να διαγραφεί το Επίπεδο No %s#CSEC#",
                                              {std::to_string(r)}) +
                             "\r\"" + typ->GetLevelName(r - 1) + "\";";
    // The question comes before StartTypUndo, so answering No leaves no empty step in the undo
    // list.
    if (ShowMessageBoxEx(text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    StartTypUndo(TranslateText("Διαγραφή επιπέδου#CSEC#"));
    if (Grx)
        Grx->ClearSelected();
    // The index is removed for all carriageways in one call, whereas the row was checked against
    // the levels of the first one.
    typ->DelLevelForAllOdos(r - 1);
    TUpdateLevelGrid();
    UpdateTypikh(true);
    StopUndo();
}

// ---- slope sets ------------------------------------------------------------------------------------

void TTypicalControlForm::TUpdatePranGrid()
{
    // Set before the first change to the grid and cleared after the last, so the handlers
    // connected in BuildPranPage ignore the signals that the refill raises.
    FFilling = true;
    std::vector<TTypPranes*> list;
    if (TTypikh* typ = Typikh())
        list = PranhInOrder(*typ, PranSortType);
    // TPranCount and TCurPranRow are passed by reference and come back matching the new rows;
    // PranOfRow depends on that count. Without a typical section the list is empty and so is the
    // grid.
    FillNameGrid<TTypPranes>(T_PranGrid, Tr("Διαμορφώση Πρανών"), PranSortType, list,
                             [](const TTypPranes* p) { return p->Name; }, TPranCount, TCurPranRow);
    FFilling = false;
}

// Refills the four lists of default sets in the same order as the grid and selects the stored
// defaults. It has to run after any change to the sets, their names or the default ids, because
// the lists hold copies of the names and pointers to the sets.
void TTypicalControlForm::TUpdatePranCombos()
{
    QComboBox* const all[] = {T_PranELCmb, T_PranERCmb, T_PranOLCmb, T_PranORCmb};
    for (QComboBox* c : all) {
        c->clear();
        c->setCurrentIndex(-1);
    }
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    for (TTypPranes* p : PranhInOrder(*typ, PranSortType)) {
        const QVariant v = QVariant::fromValue(static_cast<void*>(p));
        QComboBox* const fill[] = {T_PranELCmb, T_PranERCmb};
        QComboBox* const cut[] = {T_PranOLCmb, T_PranORCmb};
        // Kind 1 goes into both fill lists and any other kind into both cut lists, so a set can be
        // chosen only as a default of its own kind.
        for (QComboBox* c : p->Kind == 1 ? fill : cut)
            c->addItem(Q(p->Name), v);
    }
    const std::pair<QComboBox*, int32_t> defaults[] = {{T_PranELCmb, typ->DefPranEpixL},
                                                       {T_PranERCmb, typ->DefPranEpixR},
                                                       {T_PranOLCmb, typ->DefPranOrygL},
                                                       {T_PranORCmb, typ->DefPranOrygR}};
    // The defaults are stored as ids, not as positions, so the search finds the same set in list
    // order and in name order.
    for (auto [c, id] : defaults)
        for (int32_t i = 0; i < c->count(); ++i)
            if (PranOf(c, i)->id == id) {
                c->setCurrentIndex(i);
                break;
            }
}

// Rows count from 1, so row 1 reads grid row 0. A row outside 1 to TPranCount gives null, which
// the callers take as having nothing to work on.
TTypPranes* TTypicalControlForm::PranOfRow(int32_t Row) const
{
    if (Row < 1 || Row > TPranCount)
        return nullptr;
    QTableWidgetItem* it = T_PranGrid->item(Row - 1, 1);
    return it ? static_cast<TTypPranes*>(it->data(Qt::UserRole).value<void*>()) : nullptr;
}

// A click on the name column selects name order, and one on the number column returns to list
// order. The lists are refilled as well, so they show the same order as the grid.
void TTypicalControlForm::T_PranGridFixedCellClick(int32_t Col)
{
    PranSortType = Col == 1 ? 1 : 0;
    TUpdatePranGrid();
    TUpdatePranCombos();
}

// Takes the new name from the edited cell. Only the lists are refilled, since the cell already
// shows the text and a refill would replace the items from inside their own change signal. In name
// order the row therefore keeps its place until the next refill.
void TTypicalControlForm::T_PranGridSetEditText(int32_t Row, const std::string& Text)
{
    TTypPranes* p = PranOfRow(Row);
    if (!p)
        return;
    p->Name = Text;
    TUpdatePranCombos();
}

// Copies the current slope set. The method does nothing when no set is current or when the section
// holds fewer than two sets.
void TTypicalControlForm::BtnNewPranClick()
{
    TTypikh* typ = Typikh();
    TTypPranes* S = PranOfRow(TCurPranRow);
    if (!typ || !S || typ->Pranh.Count() < 2)
        return;
    StartTypUndo(TranslateText("Προσθήκη πρανούς"));
    const std::string name = S->Name;
    TTypPranes& n = typ->NewPranes(-1, TranslateText("Νέο") + " " + name);
    // The name is assigned again after CopyTo, so the new set ends up with the new caption
    // whatever the copy wrote into it.
    S->CopyTo(n);
    n.Name = TranslateText("Νέα") + " " + name;
    // Asks for the row after the present last one. With 4 sets this is row 5, and the clamp in
    // FillNameGrid accepts it once the list holds five.
    TCurPranRow = TPranCount + 1;
    TUpdatePranGrid();
    TUpdatePranCombos();
    StopUndo();
}

// Deletes the current slope set, provided that at least two sets remain and at least one of the
// same kind. With two fill sets and one cut set, a fill set can go but the cut set cannot.
void TTypicalControlForm::BtnDelPranClick()
{
    TTypikh* typ = Typikh();
    TTypPranes* S = PranOfRow(TCurPranRow);
    if (!typ || !S || typ->Pranh.Count() <= 2 || typ->PranhCount(S->Kind) <= 1)
        return;
    if (ShowMessageBoxEx(TranslateTextFmt("Θέλετε σίγουρα να διαγραφεί το πρανές \"%s\"", {S->Name}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    StartTypUndo(TranslateText("Διαγραφή πρανούς"));
    // S is not used after this line; its name was needed for the question above.
    typ->Pranh.Remove(S);
    // A default whose id still exists is left alone. Otherwise it moves to the first remaining set
    // of its kind, or to -1 when there is none. If the left fill default was 7, set 7 is deleted
    // and the first fill set left has id 4, the default becomes 4.
    const auto fix = [typ](int32_t& id, int32_t kind) {
        if (typ->PranesById(id))
            return;
        TTypPranes* first = typ->Pranes(0, kind);
        id = first ? first->id : -1;
    };
    fix(typ->DefPranOrygL, 0);
    fix(typ->DefPranOrygR, 0);
    fix(typ->DefPranEpixL, 1);
    fix(typ->DefPranEpixR, 1);
    // Moves to the row above the deleted one. From row 1 this gives 0, which FillNameGrid raises
    // to 1 again. The lists are refilled only after the default ids are repaired, because their
    // selection is looked up by those ids.
    TCurPranRow = TCurPranRow - 1;
    TUpdatePranGrid();
    TUpdatePranCombos();
    StopUndo();
}

// The set is handed over by reference, so the form works on the section's own set and not on a
// copy.
void TTypicalControlForm::BtnEditPranClick()
{
    TTypPranes* S = PranOfRow(TCurPranRow);
    if (!S)
        return;
    EditPanelSlopeSet(*this, *S, ExecSlopeTable);
}

// Stores the chosen set as one of the four defaults. The table pairs each list with the id it
// controls, so all four share one path.
void TTypicalControlForm::DefPranChange(int32_t Which)
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    struct Entry {
        QComboBox* List;
        int32_t* Id;
        const char* Caption;
    };
    const Entry entries[] = {{T_PranELCmb, &typ->DefPranEpixL, "Αλλαγή επιλογής πρανούς Επιχ. Αρ."},
                             {T_PranERCmb, &typ->DefPranEpixR, "Αλλαγή επιλογής πρανούς Επιχ. Δεξ."},
                             {T_PranOLCmb, &typ->DefPranOrygL, "Αλλαγή επιλογής πρανούς Ορυγμ. Αρ."},
                             {T_PranORCmb, &typ->DefPranOrygR, "Αλλαγή επιλογής πρανούς Ορυγμ. Δεξ."}};
    // The clamp keeps the index inside the table for any value of Which.
    const Entry& e = entries[std::clamp(Which, 0, 3)];
    // Null here means that the list has no selection, for example because it is empty; the stored
    // default then stays as it is.
    TTypPranes* chosen = PranOf(e.List, e.List->currentIndex());
    if (!chosen)
        return;
    // The id is stored, not the pointer or the position, so the choice does not depend on the sort
    // order. The lambda refers to local variables and is valid only during this call.
    Edit(TranslateText(e.Caption), [&] { *e.Id = chosen->id; });
}

// ---- branches ----------------------------------------------------------------------------------------

void TTypicalControlForm::TUpdateKladoiControls()
{
    TTypikh* typ = Typikh();
    const bool two = typ && typ->DyoKladoi;
    // Without a typical section the page shows the single branch and the fields keep what they
    // held.
    T_Kladoi2->setChecked(two);
    T_Kladoi1->setChecked(!two);
    TEnableKladoiGroups();
    if (!typ)
        return;
    const TDAxesRef& a = typ->AxesRef;
    // The axis definitions have fixed places: 0 is the left branch, 1 the right branch and 2 the
    // single branch. AxisValueChange uses the same indices, so a change here must be made there
    // too.
    EditSetFloat(TK1_HKatastromatos, a[2].Dy);
    EditSetFloat(TK2_HLKatastromatos, a[0].Dy);
    EditSetFloat(TK2_DxL, a[0].Dx);
    EditSetFloat(TK2_HRKatastromatos, a[1].Dy);
    EditSetFloat(TK2_DxR, a[1].Dx);
    TK1_HApoMhkotomh->setChecked(a[2].YApoDiag == 1);
    TK2_HLApoMhkotomh->setChecked(a[0].YApoDiag == 1);
    TK2_DxLApoDiag->setChecked(a[0].XApoDiag == 1);
    TK2_HRApoMhkotomh->setChecked(a[1].YApoDiag == 1);
    TK2_DxRApoDiag->setChecked(a[1].XApoDiag == 1);
}

// The state is read from the radio buttons and not from the typical section, so it is right even
// in the middle of a click. The values of the disabled group stay visible.
void TTypicalControlForm::TEnableKladoiGroups()
{
    TK1_GBox->setEnabled(T_Kladoi1->isChecked());
    TK2_GBox->setEnabled(T_Kladoi2->isChecked());
}

// Switches between one and two branches, writes the choice to the typical section and its
// typical-editing copy, and then refreshes the pages whose contents depend on it.
void TTypicalControlForm::T_Kladoi12Click()
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    if (DForm)
        DForm->MyClearActions();
    StartTypUndo(TranslateText("Αλλαγή κλάδων"));
    const bool two = T_Kladoi2->isChecked();
    // Compared before the new value is stored. A click on the button that is already chosen also
    // arrives here, and then MakeKladoiValid is not run.
    const bool changed = typ->DyoKladoi != two;
    typ->DyoKladoi = two;
    // The copy must follow at once, because chkEpilSxediaApplyClick reads the number of branches
    // from it.
    if (Sec && Sec->TypDiatomh)
        Sec->TypDiatomh->DyoKladoi = two;
    TEnableKladoiGroups();
    if (changed)
        typ->MakeKladoiValid();
    if (Grx)
        Grx->ClearSelected();
    // The refreshes come after MakeKladoiValid, so the pages show what it left behind. The
    // drawings list is among them because it shows other entries for two branches than for one.
    TUpdateLevelGrid();
    TUpdateOdoGrid();
    TUpdateInnerOdoControls();
    TUpdateSxedGrid();
    UpdateTypikh(true);
    StopUndo();
}

// Serves the five number fields and the five check boxes of the branches page. The sender is
// looked up in a table whose rows fill in either Value or Flag, and that choice decides how the
// control is read.
void TTypicalControlForm::AxisValueChange(QWidget* Control)
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    TDAxesRef& a = typ->AxesRef;
    struct Entry {
        QWidget* Control;
        double* Value;
        int32_t* Flag;
        const char* Caption;
    };
    const Entry entries[] = {
        {TK1_HKatastromatos, &a[2].Dy, nullptr, "Αλλαγή Υψ. Καταστρώματος"},
        {TK1_HApoMhkotomh, nullptr, &a[2].YApoDiag, "Αλλαγή Υψ. Καταστρώματος"},
        {TK2_HLKatastromatos, &a[0].Dy, nullptr, "Αλλαγή Υψ. Καταστρώματος Αριστερού κλάδου"},
        {TK2_HLApoMhkotomh, nullptr, &a[0].YApoDiag, "Αλλαγή Υψ. Καταστρώματος Αριστερού κλάδου"},
        {TK2_DxL, &a[0].Dx, nullptr, "Αλλαγή Δχ άξονα Αριστερού κλάδου"},
        {TK2_DxLApoDiag, nullptr, &a[0].XApoDiag, "Αλλαγή Δχ άξονα Αριστερού κλάδου"},
        {TK2_HRKatastromatos, &a[1].Dy, nullptr, "Αλλαγή Υψ. Καταστρώματος Δεξιού κλάδου"},
        {TK2_HRApoMhkotomh, nullptr, &a[1].YApoDiag, "Αλλαγή Υψ. Καταστρώματος Δεξιού κλάδου"},
        {TK2_DxR, &a[1].Dx, nullptr, "Αλλαγή Δχ άξονα Δεξιού κλάδου"},
        {TK2_DxRApoDiag, nullptr, &a[1].XApoDiag, "Αλλαγή Δχ άξονα Δεξιού κλάδου"}};
    for (const Entry& e : entries) {
        if (e.Control != Control)
            continue;
        if (e.Value) {
            double v = 0;
            EditGetFloat(static_cast<QLineEdit*>(Control), v, true);
            // Text that changes but gives the same number is no edit: with 1.5 stored, typing 1.50
            // returns here and leaves no undo step.
            if (v == *e.Value)
                return;
            Edit(TranslateText(e.Caption), [&] {
                *e.Value = v;
                // The copy is refreshed inside the edit, together with the value itself, so both
                // belong to the same undo step.
                CopyAxes(*typ, Sec ? Sec->TypDiatomh.get() : nullptr);
            });
        } else {
            const int32_t v = static_cast<QCheckBox*>(Control)->isChecked() ? 1 : 0;
            Edit(TranslateText(e.Caption), [&] {
                *e.Flag = v;
                CopyAxes(*typ, Sec ? Sec->TypDiatomh.get() : nullptr);
            });
        }
        return;
    }
}

// ---- topsoil -----------------------------------------------------------------------------------------

void TTypicalControlForm::TUpdateFytControls()
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    // The flag is saved and put back, not simply set to true at the end, so a caller that had
    // already switched it off finds it still off.
    const bool saved = TypNeedsUpdate;
    TypNeedsUpdate = false;
    EditSetFloat(T_FytVathos, typ->FytDepth);
    // Qt ignores setChecked(false) on the checked button of an exclusive group, so the exclusion
    // is lifted while each button is cleared. Afterwards one button is checked again: type 1, type
    // 2, or the third one for any other value.
    for (QRadioButton* b : {T_FytTmhmata, T_FytAxis, T_FytPranh}) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    (typ->FytType == 1 ? T_FytTmhmata : typ->FytType == 2 ? T_FytAxis : T_FytPranh)->setChecked(true);
    T_FytYfistamenosDel->setChecked(typ->FytYfistamenosDel);
    T_OdoYfistamenosDel->setChecked(typ->OdoYfistamenosDel);
    EditSetFloat(T_FytWidthEL, typ->FytEpixLeft);
    EditSetFloat(T_FytWidthER, typ->FytEpixRight);
    EditSetFloat(T_FytWidthOL, typ->FytOrygLeft);
    EditSetFloat(T_FytWidthOR, typ->FytOrygRight);
    // Has to follow the radio buttons, because the enabling of the width fields reads them.
    FytDepthRule();
    TypNeedsUpdate = saved;
}

// Enables the topsoil controls by the stored depth. With 0.2 they are available; with 0, a
// negative depth or no typical section they are not. The pavement check box and the heading above
// it stay enabled at any depth.
void TTypicalControlForm::FytDepthRule()
{
    TTypikh* typ = Typikh();
    TFytOk = typ && typ->FytDepth > 0;
    for (QWidget* w : std::initializer_list<QWidget*>{T_FytCalcLbl, T_FytYfistamenosDel, T_FytTmhmata, T_FytAxis,
                                                     T_FytPranh})
        w->setEnabled(TFytOk);
    T_OdoYfistamenosDel->setEnabled(true);
    T_FytYfistLbl->setEnabled(true);
    // Comes after TFytOk has been set, since the width fields depend on it as well as on the
    // chosen type.
    TEnableFytWidths();
}

// Runs at each keystroke in the depth field. The undo step is opened only when the number differs
// from the stored one, so the early return below has nothing to close.
void TTypicalControlForm::T_FytVathosChange()
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    if (DForm)
        DForm->MyClearActions();
    double v = 0;
    EditGetFloat(T_FytVathos, v, true);
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    const bool changed = v != typ->FytDepth;
    if (changed) {
        StartTypUndo(TranslateText("Αλλαγή βάθους φυτικών"));
        typ->FytDepth = v;
        if (d)
            d->FytDepth = v;
    }
    // Follows the assignment because the rule reads the stored depth. Typing 0 therefore greys out
    // the dependent controls at once.
    FytDepthRule();
    // A number equal to the stored one is no edit.
    if (!changed)
        return;
    // Type 1 alone makes this deletion, and FytTypeClick makes the same one when that type is
    // chosen. It comes before UpdateTypikh, so the recomputation starts after the deletion.
    if (d && d->FytType == 1)
        d->DelCurveByEKS(-1, 3, 0, 0);
    if (Grx)
        Grx->ClearSelected();
    UpdateTypikh(true);
    StopUndo();
}

// The zone widths count only for the two zone types, so they need both a positive depth and a type
// other than 1. The type is read from the button, which is why FytTypeClick can call this before
// it stores the new type.
void TTypicalControlForm::TEnableFytWidths()
{
    const bool on = TFytOk && !T_FytTmhmata->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{T_FytEpixLbl, T_FytOrygLbl, T_FytELLbl, T_FytERLbl,
                                                     T_FytOLLbl, T_FytORLbl, T_FytWidthEL, T_FytWidthER,
                                                     T_FytWidthOL, T_FytWidthOR})
        w->setEnabled(on);
}

void TTypicalControlForm::FytTypeClick(int32_t Type)
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    static const char* const captions[] = {"Φυτικά κατά τμήματα", "Φυτικά από άξονα", "Φυτικά από πρανή"};
    if (DForm)
        DForm->MyClearActions();
    // The types run from 1 to 3 and the captions from 0 to 2, so type 2 takes the second caption.
    // The clamp protects only the lookup; the type itself is stored as it was passed.
    StartTypUndo(TranslateText(captions[std::clamp(Type, 1, 3) - 1]));
    TEnableFytWidths();
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    typ->FytType = Type;
    if (d)
        d->FytType = Type;
    if (Grx)
        Grx->ClearSelected();
    // TypNeedsUpdate is false while TUpdateFytControls fills the page, so the curve is not deleted
    // during a fill.
    if (Type == 1 && TypNeedsUpdate && d)
        d->DelCurveByEKS(-1, 3, 0, 0);
    UpdateTypikh(true);
    StopUndo();
}

// Handles the four zone widths and the two exclusion boxes. Each value exists twice, in the
// typical section and in its typical-editing copy, and the table pairs the two places.
void TTypicalControlForm::FytValueChange(QWidget* Control)
{
    TTypikh* typ = Typikh();
    if (!typ)
        return;
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    // The table below takes addresses inside the copy, so without one the method has to stop here.
    // AxisValueChange differs: it works without the copy.
    if (!d)
        return;
    TDiatomh& c = *d;
    struct Entry {
        QWidget* Control;
        double *Value, *Copy;
        bool *Flag, *FlagCopy;
        const char* Caption;
    };
    const Entry entries[] = {
        {T_FytWidthEL, &typ->FytEpixLeft, &c.FytEpixLeft, nullptr, nullptr, "Ζώνη φυτικών Επίχωσης Αριστερά"},
        {T_FytWidthER, &typ->FytEpixRight, &c.FytEpixRight, nullptr, nullptr, "Ζώνη φυτικών Επίχωσης Δεξιά"},
        {T_FytWidthOL, &typ->FytOrygLeft, &c.FytOrygLeft, nullptr, nullptr, "Ζώνη φυτικών Ορύγματος Αριστερά"},
        {T_FytWidthOR, &typ->FytOrygRight, &c.FytOrygRight, nullptr, nullptr, "Ζώνη φυτικών Ορύγματος Δεξιά"},
        {T_FytYfistamenosDel, nullptr, nullptr, &typ->FytYfistamenosDel, &c.FytYfistamenosDel,
         "Εξαίρεση φυτικών υφιστάμενου"},
        {T_OdoYfistamenosDel, nullptr, nullptr, &typ->OdoYfistamenosDel, &c.OdoYfistamenosDel,
         "Διόρθωση οδοστρωσίας υφιστάμενου"}};
    for (const Entry& e : entries) {
        if (e.Control != Control)
            continue;
        if (e.Value) {
            double v = 0;
            EditGetFloat(static_cast<QLineEdit*>(Control), v, false);
            if (v == *e.Value)
                return;
            // Both places are written in one edit, so they cannot part ways between this value and
            // the next one.
            Edit(TranslateText(e.Caption), [&] { *e.Value = *e.Copy = v; });
        } else {
            const bool v = static_cast<QCheckBox*>(Control)->isChecked();
            Edit(TranslateText(e.Caption), [&] { *e.Flag = *e.FlagCopy = v; });
        }
        return;
    }
}

// ---- selected drawings -------------------------------------------------------------------------------

void TTypicalControlForm::TUpdateSxedGrid()
{
    // Removes the items but leaves the headings and the row count, so the row count is set again
    // further down.
    SxedGrid->clearContents();
    SxedGrid->setHorizontalHeaderLabels({QString(), Tr("Ονομασία"), Tr("Κλάδος")});
    TTypikh* typ = Typikh();
    struct Row {
        TTypModule* Module;
        const char* Branch;
    };
    std::vector<Row> rows;
    const bool two = typ && typ->DyoKladoi;
    if (typ) {
        // The position counts from 1 and is turned into an index: 1 is the left branch, 2 the
        // right one, 3 the single one. An empty slot or one without levels adds nothing. The
        // modules are taken from the first level.
        const auto list = [&](int32_t position, const char* branch) {
            const TTypOdostrosia* o = typ->EpilSxedia[static_cast<size_t>(position - 1)].get();
            const auto* level = o ? static_cast<const TTypLevel*>(o->Levels.First()) : nullptr;
            if (!level)
                return;
            for (TTypRoot* m : level->Modules)
                rows.push_back({static_cast<TTypModule*>(m), branch});
        };
        if (two) {
            list(1, "Αριστερός");
            list(2, "Δεξιός");
        } else
            list(3, "Μοναδικός");
    }
    // One and two branches have separate flags, so switching the number of branches brings back
    // the setting last used for that case.
    chkEpilSxediaApply->setChecked(typ && (two ? typ->EpilSxediaApplyDouble : typ->EpilSxediaApplySingle));
    const int32_t listed = static_cast<int32_t>(rows.size());
    // At least ten rows are shown. With 3 drawings this gives max(11, 4) - 1 = 10 rows, and with
    // 12 it gives max(11, 13) - 1 = 12.
    SxedGrid->setRowCount(std::max(11, listed + 1) - 1);
    for (int32_t r = 0; r < SxedGrid->rowCount(); ++r) {
        auto* number = new QTableWidgetItem(QString::number(r + 1));
        number->setFlags(Qt::ItemIsEnabled);
        SxedGrid->setItem(r, 0, number);
        // The padding rows carry a number but no name item, and SxedModuleOfRow returns null for
        // them.
        if (r >= listed)
            continue;
        auto* name = new QTableWidgetItem(Q(rows[static_cast<size_t>(r)].Module->Name()));
        name->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(rows[static_cast<size_t>(r)].Module)));
        SxedGrid->setItem(r, 1, name);
        SxedGrid->setItem(r, 2, new QTableWidgetItem(Tr(rows[static_cast<size_t>(r)].Branch)));
    }
    // Selects the last drawing listed, so a refill after an insertion or a deletion ends at the
    // bottom of the list. With 3 drawings this is index 2; with none it is index 0.
    SxedGrid->setCurrentCell(std::max(listed, 1) - 1, 1);
    const bool on = chkEpilSxediaApply->isChecked();
    SxedGrid->setEnabled(on);
    SxedNew->setEnabled(on);
    SxedDel->setEnabled(on);
}

// Rows count from 1. The pointer was stored at the last refill, so a caller that changes the
// section has to make sure the module is still there, as SxedDelClick does.
TTypModule* TTypicalControlForm::SxedModuleOfRow(int32_t Row) const
{
    QTableWidgetItem* it = Row >= 1 ? SxedGrid->item(Row - 1, 1) : nullptr;
    return it ? static_cast<TTypModule*>(it->data(Qt::UserRole).value<void*>()) : nullptr;
}

// Switches the use of the selected drawings on or off for the present number of branches. It needs
// both the typical section and its copy, because the flag is written to both.
void TTypicalControlForm::chkEpilSxediaApplyClick()
{
    TTypikh* typ = Typikh();
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    if (!typ || !d)
        return;
    const bool on = chkEpilSxediaApply->isChecked();
    Edit(TranslateText("Μεταβολή επιλεγμένων σχεδίων"), [&] {
        if (d->DyoKladoi)
            d->EpilSxediaApplyDouble = typ->EpilSxediaApplyDouble = on;
        else
            d->EpilSxediaApplySingle = typ->EpilSxediaApplySingle = on;
    });
    // The controls are set directly, so the list need not be refilled and keeps its selected row.
    SxedGrid->setEnabled(on);
    SxedNew->setEnabled(on);
    SxedDel->setEnabled(on);
}

void TTypicalControlForm::SxedNewClick()
{
    if (!Sec || !Typikh())
        return;
    TD_PickEpilSxediaDlg dlg(this);
    dlg.Panels = TD_PickEpilSxediaDlg::pErgasia | TD_PickEpilSxediaDlg::pKlados | TD_PickEpilSxediaDlg::pPosition;
    dlg.ToWhat = TD_PickEpilSxediaDlg::tgEpilSxedia;
    dlg.LoadStandards(Sec, Grx, DForm, nullptr, this, std::vector<int32_t>{8, 13, 14, 5});
    // The undo step opens before the dialog is shown, so what the dialog inserts belongs to it.
    // StopUndo at the end is reached on every result, including a cancelled dialog.
    StartTypUndo(TranslateText("Εισαγωγή επιλεγμένου σχεδίου"));
    const int result = DForm ? DForm->ShowModal(dlg) : dlg.exec();
    if (result == QDialog::Accepted) {
        // The base point counts from 1 and the points of the curve from 0, so point 1 reads index
        // 0. Testing it against the number of points keeps both reads below inside the curve.
        if (TCurve* line = dlg.aCurve; line && DForm && dlg.BasePntNo >= 1 && dlg.BasePntNo <= line->Count()) {
            // The user moves the line, gripped at its base point.
            DForm->SetMouseFunc(106);
            // The grip has to be stored before the preview is drawn. In this case the method ends
            // without a recomputation, since the line has yet to be placed.
            DForm->Pnt[0].xi = line->GetX(dlg.BasePntNo - 1);
            DForm->Pnt[0].yi = line->GetY(dlg.BasePntNo - 1);
            DForm->InsertPhase = 0;
            DForm->DrawSelectedMovePreview();
        } else if (!dlg.aCurve) {
            // Without a curve to place, the insertion is finished when the dialog closes, so the
            // section is recomputed and the list refilled right away.
            UpdateTypikh(true);
            TUpdateSxedGrid();
        }
    }
    StopUndo();
}

void TTypicalControlForm::SxedDelClick()
{
    TTypikh* typ = Typikh();
    // When no row is current Qt gives -1, which becomes row 0, and SxedModuleOfRow answers that
    // with null.
    TTypModule* m = SxedModuleOfRow(SxedGrid->currentRow() + 1);
    if (!typ || !m)
        return;
    // The level that holds the module now: none when it is gone.
    TTypLevel* owner = nullptr;
    // Every level of every slot is searched, not just the first level that the list shows. The
    // search also runs before the module's name is read for the question, so a pointer left in the
    // grid is not followed unless a level still holds it.
    for (const auto& o : typ->EpilSxedia)
        if (o)
            for (TTypRoot* l : o->Levels)
                if (static_cast<TTypLevel*>(l)->Modules.IndexOf(m) >= 0)
                    owner = static_cast<TTypLevel*>(l);
    if (!owner)
        return;
    if (ShowMessageBoxEx(TranslateTextFmt("Να διαγραφεί το σχέδιο \"%s\" από την τυπική;", {m->Name()}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
        return;
    StartTypUndo(TranslateText("Διαγραφή επιλεγμένου σχεδίου"));
    // The module is not used after its removal. The grid still holds its pointer at this point, so
    // the refill follows immediately.
    owner->Modules.Remove(m);
    TUpdateSxedGrid();
    UpdateTypikh(true);
    StopUndo();
}

}  // namespace vialtro

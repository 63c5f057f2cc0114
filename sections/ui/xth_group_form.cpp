/*
 * Edits a working copy of the model's chainage groups and applies groups to the sections they
 * cover. The grid shows the copy, and the boxes below it edit the group at curGrpIdx; what is
 * typed reaches the copy through FlushEdit, which sorts the list and finds the group again. The
 * form writes the copy back to the model in OkClick and ComputeAll. Computing changes the sections
 * at once, and closing with cancel does not roll that back here. The Loading flag marks changes
 * made by code, so that they are not taken for the user's choices.
 */
#include "sections/ui/xth_group_form.h"

#include "sections/ui/dia_form.h"

#include "document/project.h"
#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/section_pass.h"
#include "sections/project/chainage_group_apply.h"
#include "sections/project/sec_project_model.h"
#include "sections/typical/group_typikh.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "ui/controls/numeric_edit.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"
#include "updates/profile_section_updates.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

constexpr int GridColumns = 9;

// Strips spaces and tabs from both ends; text of nothing else gives an empty string. In "  A1 "
// the first kept index is 2 and the last 3, so the length is 3 - 2 + 1 = 2.
std::string Trim(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string OdosName(const TTypikh& typ, int32_t id)
{
    const TTypOdostrosia* o = id >= 0 ? typ.OdostrosiaById(id) : nullptr;
    return o ? Trim(o->Name) : "??";
}

std::string PranName(const TTypikh& typ, int32_t id)
{
    const TTypPranes* p = id >= 0 ? typ.PranesById(id) : nullptr;
    return p ? Trim(p->Name) : "??";
}

// True for Yes alone. Callers that must tell No from Cancel, or from a box closed without an
// answer, read the answer parameter.
bool Ask(const char* text, bool withCancel, int& answer)
{
    TMsgButtons buttons = MsgButtons({TMsgButton::Yes, TMsgButton::No});
    if (withCancel)
        buttons |= MsgButtons({TMsgButton::Cancel});
    answer = ShowMessageBoxEx(TranslateText(text), TMsgKind::Confirmation, buttons);
    return answer == mrYes;
}

// The twelve ids of a group in the order of the form's boxes.
std::array<int32_t*, 12> BoxIds(TXThGroupItem& g)
{
    // Entries 0 to 7 belong to cbOdos and 8 to 11 to cbPran. TypDefaults has to keep the same
    // order, or a typical's defaults would land in the wrong boxes. The pointers lead into g, so g
    // must outlive the array.
    return {&g.DefOdosEL, &g.DefOdosER, &g.DefOdosOL, &g.DefOdosOR, &g.DefOdosERes, &g.DefOdosELes,
        &g.DefOdosORes, &g.DefOdosOLes, &g.DefPranOrygL, &g.DefPranEpixL, &g.DefPranOrygR, &g.DefPranEpixR};
}

std::array<int32_t, 12> TypDefaults(const TTypikh& t)
{
    return {t.DefOdosEL, t.DefOdosER, t.DefOdosOL, t.DefOdosOR, t.DefOdosERes, t.DefOdosELes, t.DefOdosORes,
        t.DefOdosOLes, t.DefPranOrygL, t.DefPranEpixL, t.DefPranOrygR, t.DefPranEpixR};
}

}  // namespace

// ---- the grid ---------------------------------------------------------------------------------

int TXThGroupModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : List.Count(); }

// A valid parent gives 0 because the cells of a table have no children.
int TXThGroupModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : GridColumns; }

QVariant TXThGroupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    static const char* const headers[GridColumns] = {"ΑΑ", "Από", "Έως", "Τυπ.Διατομή", "Επ/Όρ", "Οδοστρ. Αρ.",
        "Οδοστρ. Δεξ.", "Πρανή Αρ.", "Πρανή Δεξ."};
    return section >= 0 && section < GridColumns ? Tr(headers[section]) : QVariant();
}

QVariant TXThGroupModel::data(const QModelIndex& index, int role) const
{
    // A row outside the list yields no group, and so an empty value.
    const TXThGroupItem* g = List.Group(index.row());
    if (!g)
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment(Qt::AlignLeft) | (index.column() >= 1 && index.column() <= 3 ? Qt::AlignVCenter : Qt::AlignTop));
    if (role != Qt::DisplayRole)
        return {};
    const TTypikh* typ = g->TypId >= 0 ? Set.TypikhById(g->TypId) : nullptr;
    const auto pair = [](const std::string& fill, const std::string& cut) {
        // The cell has two lines, the fill entry above the cut entry; the row heights follow the
        // contents so that both show.
        return QString::fromStdString(fill + "\n" + cut);
    };
    switch (index.column()) {
    case 0: return QString::number(index.row() + 1);
    case 1: return QString::fromStdString(ChainageText(g->XThStart));
    case 2: return QString::fromStdString(ChainageText(g->XThEnd));
    case 3: return typ ? QString::fromStdString(typ->Name()) : Tr("Η Τυπική δεν βρέθηκε");
    case 4: return Tr("Επ/Όρ");
    default: break;
    }
    if (!typ)
        return QStringLiteral("??");
    // The work columns come after the null test because they dereference typ.
    switch (index.column()) {
    case 5: return pair(OdosName(*typ, g->DefOdosEL), OdosName(*typ, g->DefOdosOL));
    case 6: return pair(OdosName(*typ, g->DefOdosER), OdosName(*typ, g->DefOdosOR));
    case 7: return pair(PranName(*typ, g->DefPranEpixL), PranName(*typ, g->DefPranOrygL));
    case 8: return pair(PranName(*typ, g->DefPranEpixR), PranName(*typ, g->DefPranOrygR));
    default: return {};
    }
}

// ---- the form ---------------------------------------------------------------------------------

TXThGroupForm::TXThGroupForm(TSecProjectModel& mySec, QWidget* parent) : QDialog(parent), aSec(mySec)
{
    setObjectName("XThGroupForm");
    setWindowTitle(Tr("Διαχείριση Ομάδων Διατομών"));
    // The list has to exist before the model, which keeps a reference to it.
    GrpList = std::make_unique<TXThGroupList>(ktReal);
    Model = new TXThGroupModel(aSec, *GrpList, this);
    Grid = new QTableView(this);
    Grid->setObjectName("Grid");
    Grid->setModel(Model);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(true);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->setMinimumSize(680, 220);
    // setModel creates the selection model, so this connection is made after it and would be lost
    // if another model were set.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex& current, const QModelIndex&) { RowChanged(current.row()); });

    auto* panel = new QGridLayout;
    edFrom = new QLineEdit(this);
    edFrom->setObjectName("edFrom");
    edTo = new QLineEdit(this);
    edTo->setObjectName("edTo");
    cbKladoi = new QComboBox(this);
    cbKladoi->setObjectName("cbKladoi");
    cbKladoi->addItems({Tr("Ένας"), Tr("Δύο")});
    cbTyp = new QComboBox(this);
    cbTyp->setObjectName("cbTyp");
    panel->addWidget(new QLabel(Tr("Από"), this), 0, 0);
    panel->addWidget(edFrom, 0, 1);
    panel->addWidget(new QLabel(Tr("Έως"), this), 0, 2);
    panel->addWidget(edTo, 0, 3);
    panel->addWidget(new QLabel(Tr("Κλάδοι"), this), 1, 0);
    panel->addWidget(cbKladoi, 1, 1);
    panel->addWidget(new QLabel(Tr("Τυπ.Διατομή"), this), 1, 2);
    panel->addWidget(cbTyp, 1, 3);
    panel->addWidget(new QLabel(Tr("Επίχωμα"), this), 2, 1);
    panel->addWidget(new QLabel(Tr("Όρυγμα"), this), 2, 2);
    const char* const rows[6] = {"Οδοστρ. Αρ.", "Οδοστρ. Δεξ.", "Εσωτερική Αρ.", "Εσωτερική Δεξ.", "Πρανή Αρ.", "Πρανή Δεξ."};
    for (int r = 0; r < 6; ++r) {
        auto* label = new QLabel(Tr(rows[r]), this);
        // The labels of the two inner rows are kept so that KladoiChosen can grey them out
        // together with their boxes.
        if (r == 2 || r == 3)
            lbInner[r - 2] = label;
        panel->addWidget(label, 3 + r, 0);
    }
    for (size_t i = 0; i < cbOdos.size(); ++i) {
        cbOdos[i] = new QComboBox(this);
        cbOdos[i]->setObjectName(QString("cbOdos%1").arg(i));
        // Fill in the first column, cut in the second; outer rows first.
        const int row = 3 + int(i % 2) + (i >= 4 ? 2 : 0);
        // Box 6, for example, gets row 3 + 0 + 2 = 5, and 6 / 2 = 3 is odd, so column 2: the inner
        // left row under cut.
        const int col = ((i / 2) % 2) == 0 ? 1 : 2;
        panel->addWidget(cbOdos[i], row, col);
    }
    for (size_t i = 0; i < cbPran.size(); ++i) {
        cbPran[i] = new QComboBox(this);
        cbPran[i]->setObjectName(QString("cbPran%1").arg(i));
        // Even boxes are cut and odd ones fill: box 3 gets row 7 + 1 = 8 and column 1, right side
        // under fill.
        panel->addWidget(cbPran[i], 7 + int(i / 2), i % 2 == 1 ? 1 : 2);
    }
    for (int c = 1; c <= 3; ++c)
        panel->setColumnStretch(c, 1);
    connect(cbKladoi, &QComboBox::currentIndexChanged, this, &TXThGroupForm::KladoiChosen);
    connect(cbTyp, &QComboBox::currentIndexChanged, this, &TXThGroupForm::TypChosen);

    Progress = new QProgressBar(this);
    Progress->setObjectName("Progress");
    Progress->setVisible(false);

    auto* buttons = new QVBoxLayout;
    // Takes slots without arguments; the save button needs FlushEdit(true) and is therefore
    // connected on its own above.
    const auto button = [&](const char* name, const char* text, void (TXThGroupForm::*slot)()) {
        auto* b = new QPushButton(Tr(text), this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    auto* save = new QPushButton(Tr("Αποθήκευση Ομάδας"), this);
    save->setObjectName("btnSave");
    connect(save, &QPushButton::clicked, this, [this] { FlushEdit(true); });
    buttons->addWidget(save);
    button("btnAdd", "Προσθήκη Ομάδας", &TXThGroupForm::AddGroup);
    button("btnDelete", "Διαγραφή Ομάδας", &TXThGroupForm::DeleteGroup);
    button("btnUpdate", "Ενημέρωση από Έργο", &TXThGroupForm::UpdateFromProject);
    button("btnComputeGroup", "Υπολογισμός Ομάδας", &TXThGroupForm::ComputeGroup);
    button("btnComputeAll", "Υπολογισμός Όλων", &TXThGroupForm::ComputeAll);
    buttons->addStretch();
    button("btnOk", "Εντάξει", &TXThGroupForm::OkClick)->setDefault(true);
    button("btnCancel", "Άκυρο", &TXThGroupForm::CancelClick);

    auto* lower = new QHBoxLayout;
    lower->addLayout(panel, 1);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addLayout(lower);
    layout->addWidget(Progress);
    // Comes last because it fills the grid and all the boxes created above.
    InitializeForm();
}

TXThGroupForm::~TXThGroupForm()
{
    // The grid's model reads the working list, which goes before the
    // widgets do.
    Grid->setModel(nullptr);
    delete Model;
}

// The combo stores ids, not pointers, so the typical is looked up in the set each time. An index
// out of range or an id no longer present gives nullptr.
TTypikh* TXThGroupForm::TypAt(int index) const
{
    return index >= 0 && index < cbTyp->count() ? aSec.TypikhById(cbTyp->itemData(index).toInt()) : nullptr;
}

// Loads the working copy from the model, fills the list of typicals, and selects the last group.
// An empty list is first filled from the sections themselves.
void TXThGroupForm::InitializeForm()
{
    HasBeenEdited = false;
    aSec.XThGroup->Clone(GrpList.get());
    Loading = true;
    cbTyp->clear();
    for (int32_t i = 0; i < aSec.TypikhCount(); ++i)
        if (const TTypikh* typ = aSec.TypikhAt(i))
            cbTyp->addItem(QString::fromStdString(typ->Name()), typ->id);
    // With no typicals this is index -1, which leaves the box empty and curTyp null.
    cbTyp->setCurrentIndex(cbTyp->count() - 1);
    curTyp = TypAt(cbTyp->count() - 1);
    Loading = false;
    if (GrpList->Count() == 0)
        vialtro::CreateGroupsFromSec(aSec, *GrpList);
    curGrpIdx = GrpList->Count() - 1;
    std::string failed;
    for (int32_t i = 0; i < GrpList->Count(); ++i)
        if (!CheckGroupTypIds(*GrpList->Group(i), aSec, true))
            failed += " " + std::to_string(i + 1);
    if (!failed.empty())
        ShowMessageBox(TranslateText("Δεν βρέθηκαν οι τυπικές διατομές στις ομάδες") + failed, TMsgKind::Information);
    UpdateGrid();
    SetEditData();
    // The snapshot is taken after the groups have been created and checked, so OkClick does not
    // count what happened on opening as a change by the user.
    Opened = GrpList->Clone();
}

void TXThGroupForm::CreateGroupsFromSec()
{
    vialtro::CreateGroupsFromSec(aSec, *GrpList);
    curGrpIdx = GrpList->Count() - 1;
}

// Refills the grid and puts the selection back on curGrpIdx. Loading keeps RowChanged out
// meanwhile; it could otherwise ask about saving or reload the boxes.
void TXThGroupForm::UpdateGrid()
{
    Loading = true;
    Model->Refill();
    FitColumns();
    if (curGrpIdx >= 0)
        Grid->setCurrentIndex(Model->index(curGrpIdx, 0));
    Loading = false;
}

void TXThGroupForm::FitColumns()
{
    // Each column at least as wide as its title and its cells (the
    // chainages in full, both lines of the work pairs), never narrower than
    // its opening width; the grid scrolls when they exceed it.
    static const int widths[GridColumns] = {20, 60, 60, 95, 40, 95, 95, 95, 95};
    for (int c = 0; c < GridColumns; ++c) {
        Grid->resizeColumnToContents(c);
        // A column fitted to 70 becomes 76; one fitted to 50 would be 56 and is held at its
        // opening 60.
        Grid->setColumnWidth(c, std::max(widths[c], Grid->columnWidth(c) + 6));
    }
}

// Copies the current group into the boxes. Nothing is written back, so text not yet flushed is
// overwritten.
void TXThGroupForm::SetEditData()
{
    const TXThGroupItem* g = GrpList->Group(curGrpIdx);
    if (!g)
        return;
    Loading = true;
    edFrom->setText(QString::number(g->XThStart, 'f', 3));
    edTo->setText(QString::number(g->XThEnd, 'f', 3));
    cbKladoi->setCurrentIndex(g->DyoKladoi ? 1 : 0);
    // Called directly because the combo sends no signal when its index stays the same, and the
    // inner boxes would then keep their old state.
    KladoiChosen(cbKladoi->currentIndex());
    const int typIndex = cbTyp->findData(g->TypId);
    if (typIndex >= 0 && TypAt(typIndex))
        curTyp = TypAt(typIndex);
    Loading = false;
    // UpdateTyp sets Loading and clears it again at its end. The flag does not count nested uses,
    // so this call stands after the part that needs it.
    UpdateTyp(true);
}

// Refills the twelve work boxes from curTyp. With withGrp the group's ids are selected, otherwise
// the typical's defaults, as when the user has just picked another typical.
void TXThGroupForm::UpdateTyp(bool withGrp)
{
    Loading = true;
    const int typIndex = curTyp ? cbTyp->findData(curTyp->id) : -1;
    cbTyp->setCurrentIndex(typIndex);
    TXThGroupItem current;
    if (const TXThGroupItem* g = GrpList->Group(curGrpIdx))
        g->clone(&current);
    const auto groupIds = BoxIds(current);
    const std::array<int32_t, 12> wanted = [&] {
        std::array<int32_t, 12> ids{};
        ids.fill(-1);
        if (withGrp)
            for (size_t i = 0; i < ids.size(); ++i)
                ids[i] = *groupIds[i];
        else if (curTyp)
            ids = TypDefaults(*curTyp);
        return ids;
    }();
    for (QComboBox* b : cbOdos)
        b->clear();
    for (QComboBox* b : cbPran)
        b->clear();
    if (curTyp) {
        for (int32_t i = 0; i < curTyp->Odostrosies.Count(); ++i) {
            const auto* o = dynamic_cast<const TTypOdostrosia*>(curTyp->Odostrosies.Item(i));
            // Entries of any other side have no box here and are left out.
            if (!o || (o->Side != 1 && o->Side != 2))
                continue;
            // Left: outer fill and cut, inner fill and cut; right likewise.
            const std::array<size_t, 4> boxes = o->Side == 1 ? std::array<size_t, 4>{0, 2, 4, 6}
                                                             : std::array<size_t, 4>{1, 3, 5, 7};
            for (size_t b : boxes)
                cbOdos[b]->addItem(QString::fromStdString(Trim(o->Name)), o->id);
        }
        for (int32_t i = 0; i < curTyp->Pranh.Count(); ++i) {
            const auto* p = dynamic_cast<const TTypPranes*>(curTyp->Pranh.Item(i));
            if (!p)
                continue;
            // Fill sets to the fill boxes, every other kind to the cut ones.
            const std::array<size_t, 2> boxes = p->Kind == 1 ? std::array<size_t, 2>{1, 3} : std::array<size_t, 2>{0, 2};
            for (size_t b : boxes)
                cbPran[b]->addItem(QString::fromStdString(Trim(p->Name)), p->id);
        }
    }
    // An id that is not among the box's entries gives -1 from findData. The box then shows
    // nothing, and GetEditData reads it back as -1.
    for (size_t i = 0; i < cbOdos.size(); ++i)
        cbOdos[i]->setCurrentIndex(cbOdos[i]->findData(wanted[i]));
    for (size_t i = 0; i < cbPran.size(); ++i)
        cbPran[i]->setCurrentIndex(cbPran[i]->findData(wanted[8 + i]));
    Loading = false;
}

// Boxes 4 to 7 are the inner ones and are usable with two branches alone. They are merely disabled
// and keep their selection, so switching back to two branches brings it back.
void TXThGroupForm::KladoiChosen(int index)
{
    for (size_t i = 4; i < cbOdos.size(); ++i)
        cbOdos[i]->setEnabled(index == 1);
    for (QLabel* l : lbInner)
        l->setEnabled(index == 1);
}

void TXThGroupForm::TypChosen(int index)
{
    // Without this test, filling the list or showing a group would replace the group's ids with
    // the typical's defaults.
    if (Loading)
        return;
    curTyp = TypAt(index);
    UpdateTyp(false);
}

// Builds a new item from the boxes and leaves the list alone, so callers can compare it with the
// stored group before deciding to save.
std::unique_ptr<TXThGroupItem> TXThGroupForm::GetEditData() const
{
    auto g = std::make_unique<TXThGroupItem>();
    // Starts from a copy of the current group so that fields without a box keep their values in
    // the comparison and when saved.
    if (const TXThGroupItem* cur = GrpList->Group(curGrpIdx))
        cur->clone(g.get());
    // A box that does not read as a number keeps the group's value.
    double from = g->XThStart, to = g->XThEnd;
    if (EditGetFloat(edFrom, from, true))
        g->XThStart = from;
    if (EditGetFloat(edTo, to, true))
        g->XThEnd = to;
    // A range typed from its end to its start is the same range: the group
    // keeps its start first (reversed, no overlap was found and no section
    // lay inside it).
    if (g->XThStart > g->XThEnd)
        std::swap(g->XThStart, g->XThEnd);
    g->TypId = curTyp ? curTyp->id : -1;
    g->DyoKladoi = cbKladoi->currentIndex() == 1;
    const auto ids = BoxIds(*g);
    // A box without a chosen entry yields -1.
    const auto chosen = [](const QComboBox* b) { return b->currentIndex() >= 0 ? b->currentData().toInt() : -1; };
    for (size_t i = 0; i < cbOdos.size(); ++i)
        *ids[i] = i >= 4 && !g->DyoKladoi ? -1 : chosen(cbOdos[i]);
    for (size_t i = 0; i < cbPran.size(); ++i)
        *ids[8 + i] = chosen(cbPran[i]);
    return g;
}

// Writes the boxes into the current group. True means that nothing is left to save, either because
// it was saved or because nothing differed or no group is current; false means the user declined.
// Silent skips the question.
bool TXThGroupForm::FlushEdit(bool Silent)
{
    TXThGroupItem* cur = GrpList->Group(curGrpIdx);
    if (!cur)
        return true;
    const std::unique_ptr<TXThGroupItem> edited = GetEditData();
    if (edited->IsSame(*cur))
        return true;
    int answer = mrYes;
    if (!Silent && !Ask("Θέλετε να αποθηκευτούν οι τρέχουσες αλλαγές;", false, answer))
        return false;
    // The values are copied into the existing object, so cur still identifies the group after the
    // sort and IndexOf finds its new row. A group moved from first to third place takes curGrpIdx
    // from 0 to 2.
    edited->clone(cur);
    GrpList->mySort();
    curGrpIdx = GrpList->IndexOf(cur);
    UpdateGrid();
    return true;
}

void TXThGroupForm::RowChanged(int row)
{
    // Selection changes made by code, a cleared selection and the row already being edited need no
    // action.
    if (Loading || row < 0 || row == curGrpIdx)
        return;
    const TXThGroupItem* cur = GrpList->Group(curGrpIdx);
    if (cur && !GetEditData()->IsSame(*cur)) {
        int answer = mrNo;
        Ask("Θέλετε να αποθηκευτούν οι τρέχουσες αλλαγές;", true, answer);
        // Cancel, or closing the box without an answer, returns the grid to the row being edited.
        // Loading prevents that move from asking the question again.
        if (answer == mrCancel || answer == mrNone) {
            Loading = true;
            Grid->setCurrentIndex(Model->index(curGrpIdx, 0));
            Loading = false;
            return;
        }
        if (answer == mrYes) {
            // The saved group keeps the panel; the grid moves to the row.
            FlushEdit(true);
            Loading = true;
            Grid->setCurrentIndex(Model->index(row, 0));
            Loading = false;
            return;
        }
    }
    curGrpIdx = row;
    // Reached with nothing to save or after No; in the second case the typed values are dropped as
    // the boxes are reloaded.
    SetEditData();
}

bool TXThGroupForm::CheckGroups()
{
    // The pair holds zero-based indices, so 1 is added to match the numbers in the grid.
    if (const auto pair = FindGroupOverlap(*GrpList)) {
        ShowMessageBox(TranslateTextFmt("Υπάρχει επικάλυψη των Χ.Θ. στις ομάδες %d και %d",
                           {pair->first + 1, pair->second + 1}),
            TMsgKind::Error);
        return false;
    }
    return true;
}

// The new group takes its typical and work ids from the current group but its range from the last
// one, so those two share a range until it is edited.
void TXThGroupForm::AddGroup()
{
    // Pending edits are settled first because the stored group is copied, not the boxes.
    FlushEdit(false);
    const TXThGroupItem* cur = GrpList->Group(curGrpIdx);
    const TXThGroupItem* last = GrpList->Group(GrpList->Count() - 1);
    if (!cur || !last)
        return;
    std::unique_ptr<TXThGroupItem> g(cur->clone());
    g->XThStart = last->XThStart;
    g->XThEnd = last->XThEnd;
    // Moving the unique_ptr into the list empties it, so the raw pointer is taken before; IndexOf
    // then finds the row the group was given.
    TXThGroupItem* added = g.get();
    GrpList->Add(std::move(g));
    curGrpIdx = GrpList->IndexOf(added);
    UpdateGrid();
    SetEditData();
}

void TXThGroupForm::DeleteGroup()
{
    // The last remaining group cannot be deleted, so the boxes keep a group to edit.
    if (GrpList->Count() <= 1) {
        ShowMessageBox(TranslateText("Πρέπει να υπάρχει τουλάχιστον μια ομάδα διατομών"), TMsgKind::Information);
        return;
    }
    int answer = mrNo;
    Ask("Είστε σίγουροι πως θέλετε να διαγράψετε την επιλεγμένη ομάδα;", false, answer);
    if (answer == mrNo || curGrpIdx < 0)
        return;
    GrpList->Delete(curGrpIdx);
    HasBeenEdited = true;
    // Deleting index 2 of three groups leaves two, so the selection steps back to 1.
    if (curGrpIdx >= GrpList->Count())
        curGrpIdx = GrpList->Count() - 1;
    UpdateGrid();
    SetEditData();
}

void TXThGroupForm::UpdateFromProject()
{
    int answer = mrNo;
    if (!Ask("Οι υπάρχουσες ομάδες θα διαγραφούν. Συνέχεια;", false, answer))
        return;
    // From here on reject asks before the form closes.
    HasBeenEdited = true;
    CreateGroupsFromSec();
    UpdateGrid();
    SetEditData();
}

// Applies the groups at the given indices to their sections. Groups without a typical are reported
// and left out, empty ranges are reported, and a missing grade line stops everything before any
// section is touched.
void TXThGroupForm::ApplyGroups(const std::vector<int32_t>& groups)
{
    std::vector<int32_t> usable;
    std::string refused;
    int32_t total = 0;
    for (int32_t i : groups) {
        const TXThGroupItem* g = GrpList->Group(i);
        if (!g)
            continue;
        // A group whose typical section is gone cannot be applied.
        if (g->TypId < 0 || !aSec.TypikhById(g->TypId)) {
            refused += " " + std::to_string(i + 1);
            continue;
        }
        // The range is half open: first 4 and last 9 mean five sections, 4 to 8.
        const auto [first, last] = SectionsOfGroup(aSec, *g);
        total += last - first;
        usable.push_back(i);
    }
    if (!refused.empty())
        ShowMessageBox(TranslateText("Δεν βρέθηκαν οι τυπικές διατομές στις ομάδες") + refused, TMsgKind::Error);
    // Groups whose range holds no section: nothing to compute there.
    std::string empty;
    for (int32_t i : usable) {
        const auto [first, last] = SectionsOfGroup(aSec, *GrpList->Group(i));
        if (last <= first)
            empty += " " + std::to_string(i + 1);
    }
    if (!empty.empty())
        ShowMessageBox(TranslateText("Δεν υπάρχουν διατομές στις Χ.Θ. των ομάδων") + empty, TMsgKind::Warning);
    // The sections of a group follow its typical section, whose heights
    // come from the grade line: without one nothing is applied nor
    // computed, and the user is told why.
    if (!usable.empty())
        if (const std::string missing = NoGradeLineFor(aSec); !missing.empty()) {
            ShowMessageBox(missing, TMsgKind::Error);
            return;
        }
    // The maximum is at least 1 because a QProgressBar with the range 0 to 0 shows a busy
    // indicator instead of progress.
    Progress->setRange(0, std::max(total, 1));
    Progress->setValue(0);
    Progress->setVisible(true);
    int32_t done = 0;
    std::vector<TDiatomh*> computed;
    for (int32_t i : usable)
        ApplyChangesGroupAll(aSec, *GrpList->Group(i), [&](const std::vector<TDiatomh*>& sections, TTypikh& typ) {
            // The callback's n counts within one group. After a first group of five sections, n =
            // 2 in the next one sets the bar to 5 + 2 = 7.
            const int32_t before = done;
            if (ComputeSections)
                ComputeSections(sections, typ, [&](int32_t n) { Progress->setValue(before + n); });
            // Advanced by the size of the group, not by the last progress report, so the bar stays
            // right even when ComputeSections is not set.
            done = before + static_cast<int32_t>(sections.size());
            Progress->setValue(done);
            // Gathered over all groups so that the sections left without a result are told in one
            // message at the end.
            computed.insert(computed.end(), sections.begin(), sections.end());
        });
    Progress->setVisible(false);
    // The sections the groups' computation left not computed, and why.
    if (ComputeSections)
        if (const std::string told = NotComputedText(aSec, computed); !told.empty())
            ShowMessageBox(told, TMsgKind::Warning);
}

void TXThGroupForm::ComputeGroup()
{
    int answer = mrNo;
    Ask("Οι διατομές που ανήκουν στην επιλεγμένη ομάδα θα μεταβληθούν οριστικά. Συνέχεια;", false, answer);
    if (answer == mrNo || curGrpIdx < 0)
        return;
    ApplyGroups({curGrpIdx});
}

// Settles pending edits, then refuses overlapping groups before anything is changed, since a
// section in two groups would have no single typical to follow.
void TXThGroupForm::ComputeAll()
{
    int answer = mrNo;
    Ask("Οι διατομές που ανήκουν σε ομάδες θα μεταβληθούν οριστικά. Συνέχεια;", false, answer);
    if (answer == mrNo)
        return;
    FlushEdit(false);
    if (!CheckGroups())
        return;
    // The groups go into the model before they are applied, so they stay there even if the form is
    // cancelled afterwards.
    GrpList->Clone(aSec.XThGroup.get());
    std::vector<int32_t> all;
    for (int32_t i = 0; i < GrpList->Count(); ++i)
        all.push_back(i);
    ApplyGroups(all);
}

void TXThGroupForm::OkClick()
{
    FlushEdit(false);
    // With an overlap the form stays open and the model's list is left as it is.
    if (!CheckGroups())
        return;
    // The model's list is written only if the working copy would be saved differently from the
    // opening snapshot, so OK without changes leaves it untouched.
    if (!Opened || !GrpList->SavesAs(*Opened))
        GrpList->Clone(aSec.XThGroup.get());
    accept();
}

void TXThGroupForm::CancelClick() { reject(); }

// Escape and the window's close button also arrive here through QDialog, so the question covers
// them as well as the cancel button. Answering anything but Yes keeps the form open.
void TXThGroupForm::reject()
{
    if (HasBeenEdited) {
        int answer = mrNo;
        if (!Ask("Όλες οι αλλαγές θα χαθούν. Να κλείσει η φόρμα;", false, answer))
            return;
    }
    QDialog::reject();
}

void RegisterXThGroupForm()
{
    // The caption is the key under which the command is found; the function stored here runs
    // later, when the command is called.
    SectionCommands()["Διαχείριση Ομάδων Διατομών"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        // A section object of another kind has no chainage groups, and the command does nothing.
        if (!set)
            return;
        TXThGroupForm form(*set, &Form);
        // The sections of a group are computed again from the group's
        // typical section once they take it, all at once on every core.
        form.ComputeSections = [set](const std::vector<TDiatomh*>& sections, TTypikh&,
                                     const std::function<void(int32_t)>& progress) {
            // ComputeSetSections reports a second number with its progress; the form needs the
            // first alone, as it knows its own total.
            ComputeSetSections(*set, sections, [&progress](int32_t done, int32_t) { progress(done); });
        };
        // The groups kept and the sections computed are one step of the
        // section shown; nothing changed leaves none.
        if (auto* window = dynamic_cast<TDiaForm*>(&Form)) {
            // The dialog runs inside EditStep, so the computing done from its buttons falls within
            // the same step as OK.
            window->EditStep(TranslateText("Διαχείριση Ομάδων Διατομών"), window->SetObjects(), [&form] { form.exec(); });
            window->UpdateControls();
            return;
        }
        TProject* project = set->Project();
        // The saved blocks are taken before the dialog runs, because MarkChangedSince needs the
        // earlier state to compare with. Without a project there is nothing to mark.
        const auto before = project ? project->SavedBlocks() : std::vector<TProject::TSavedBlock>();
        if (form.exec() == QDialog::Accepted && project)
            project->MarkChangedSince(before);
    };
}

}  // namespace vialtro

/*
 * Switches barriers on or off on either side of the chosen sections and checks the resulting runs
 * against a minimum length and a minimum distance. DoCalculations passes the ticked sections to
 * DoCalcPerSec, which sets the Active flags and recomputes, and CheckMsoGroups then walks the
 * whole set to rebuild the runs in Grp and the row marks in Stat. The list model reads those marks
 * through Status. Run lengths are sums of NewKmAA, so ComputeNewKmAA has to come before any check.
 */
#include "sections/batch/maz_mso_form.h"

#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/undo.h"
#include "sections/batch/dia_select_form.h"
#include "sections/curve.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/typical/typ_typikh.h"
#include "ui/controls/numeric_edit.h"
#include "ui/context_help.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// A barrier mark on the left or right half of the cell: blue within the
// criteria, red in a run too short, green where one is proposed.
QPixmap MsoIcon(int32_t Status, int32_t Side)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    // Status 0 gives an empty picture; every other value except 1 and 2, so -1 here, falls through
    // to green.
    if (Status == 0)
        return p;
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor c = Status == 1 ? QColor(30, 90, 200) : Status == 2 ? QColor(210, 40, 40) : QColor(30, 160, 60);
    g.setPen(QPen(c, 2));
    const double x = Side == 1 ? 4 : 12;
    g.drawLine(QPointF(x, 3), QPointF(x, 13));
    g.drawLine(QPointF(2, 13), QPointF(14, 13));
    g.setBrush(c);
    g.drawRect(QRectF(Side == 1 ? 2 : 10, 4, 4, 3));
    return p;
}

// Presents the set's section index as rows, taking texts and marks from the form whenever the view
// asks. Only the row count is held here, so Reload must follow a change in the number of sections,
// while Redraw is enough when marks or ticks change.
class TMsoListModel final : public QAbstractTableModel {
public:
    explicit TMsoListModel(TD_MazMSOForm& F) : QAbstractTableModel(&F), Form(F)
    {
        // The marks are drawn once. Status -1 to 2 is shifted by one to give places 0 to 3, so a
        // short run on the right side is Icons[1][3].
        for (int32_t side = 1; side <= 2; ++side)
            for (int32_t s = -1; s <= 2; ++s)
                Icons[side - 1][s + 1] = MsoIcon(s, side);
    }

    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& I, int Role) const override
    {
        if (!I.isValid() || I.row() >= Rows)
            return {};
        if (Role == Qt::DisplayRole)
            return Form.RowText(I.row(), I.column());
        // Blue text is what shows that a row is chosen; the view's own selection is only the
        // current row.
        if (Role == Qt::ForegroundRole && Form.RowChecked(I.row()))
            return QColor(Qt::blue);
        if (Role == Qt::DecorationRole) {
            if (I.column() == 0) {
                const TDiatomh* d = Form.aSec ? Form.aSec->GetCSectionByIndex(I.row()) : nullptr;
                // A row whose section cannot be had gets the same picture as one not computed.
                return d && d->CalcOk ? Computed : NotComputed;
            }
            if (I.column() >= 3) {
                // Columns 3 and 4 stand for sides 1 and 2. The clamp keeps the shifted status
                // inside the four stored pictures.
                const int32_t side = I.column() - 2;
                const int32_t s = std::clamp(Form.Status(side, I.row()), -1, 2);
                return s == 0 ? QVariant() : QVariant(Icons[side - 1][s + 1]);
            }
        }
        return {};
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override
    {
        if (O != Qt::Horizontal || Role != Qt::DisplayRole)
            return {};
        static const char* const captions[] = {"Διατομή#CSEC#", "Χ.Θ.#Chainage#", "Τυπ. Διατομή", "Αρ.", "Δεξ."};
        return Section >= 0 && Section < 5 ? Tr(captions[Section]) : QVariant();
    }
    void Reload()
    {
        // The reset makes the view forget its current row, which is why FillDiatList sets it again
        // afterwards.
        beginResetModel();
        Rows = Form.aSec ? Form.aSec->SecIndex.Count() : 0;
        endResetModel();
    }
    void Redraw()
    {
        // Reports a change of contents only, so the current row and the scroll position survive.
        // An empty list has no last row to name, hence the test.
        if (Rows > 0)
            emit dataChanged(index(0, 0), index(Rows - 1, 4));
    }

    TD_MazMSOForm& Form;
    int Rows = 0;
    QPixmap Computed = BatchStateIcon(true, false);
    QPixmap NotComputed = BatchStateIcon(false, false);
    QPixmap Icons[2][4];
};

// The legend's row: an image and its text.
QWidget* LegendRow(int32_t Status, const char* Text, QWidget* Parent)
{
    auto* w = new QWidget(Parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* img = new QLabel(w);
    img->setPixmap(MsoIcon(Status, 1));
    l->addWidget(img);
    l->addWidget(new QLabel(Tr(Text), w), 1);
    return w;
}

}  // namespace

TD_MazMSOForm::TD_MazMSOForm(TSecProjectModel* mySec, QWidget* AOwner) : QDialog(AOwner), aSec(mySec)
{
    setObjectName("D_MazMSOForm");
    SetHelpContext(*this, 2226);
    setWindowTitle(Tr("Μαζική Διαχείριση ΜΣΟ"));

    // The model takes the form as its parent, so Qt deletes it together with the form.
    Model = new TMsoListModel(*this);
    gbList = new QGroupBox(this);
    List = new QTableView(gbList);
    List->setObjectName("DiatList");
    List->setModel(Model);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->verticalHeader()->hide();
    List->verticalHeader()->setDefaultSectionSize(18);
    List->setShowGrid(false);
    List->setWordWrap(false);
    List->setToolTip(Tr("<Insert> Επιλογή ,    <Delete> Αποεπιλογή"));
    const int widths[] = {72, 73, 112, 34, 34};
    for (int c = 0; c < 5; ++c)
        List->setColumnWidth(c, widths[c]);
    List->setMinimumWidth(72 + 73 + 112 + 34 + 34 + 24);
    // Lets the form see the list's key presses before the table does; eventFilter handles them.
    List->installEventFilter(this);
    connect(List, &QTableView::doubleClicked, this, [this](const QModelIndex& I) {
        if (I.isValid())
            ToggleRow(I.row());
        RedrawList();
    });
    auto* listLayout = new QVBoxLayout(gbList);
    listLayout->addWidget(List);

    // ---- filters: chainage, typical section, state ----
    auto* filters = new QGroupBox(this);
    auto* fl = new QGridLayout(filters);
    cbFltXth = new QCheckBox(Tr("Χ.Θ.#Chainage#"), filters);
    edXthApo = new QLineEdit(filters);
    edXthMexri = new QLineEdit(filters);
    fl->addWidget(cbFltXth, 0, 0);
    fl->addWidget(new QLabel(Tr("από :"), filters), 0, 1);
    fl->addWidget(edXthApo, 0, 2);
    fl->addWidget(new QLabel(Tr("μέχρι :"), filters), 1, 1);
    fl->addWidget(edXthMexri, 1, 2);
    cbFltTyp = new QCheckBox(Tr("Τυπ. Διατομή"), filters);
    cbTyp = new QComboBox(filters);
    fl->addWidget(cbFltTyp, 2, 0);
    fl->addWidget(cbTyp, 2, 1, 1, 2);
    cbFltState = new QCheckBox(filters);
    rbCalced = new QRadioButton(filters);
    rbNotCalced = new QRadioButton(filters);
    auto* st = new QHBoxLayout;
    st->addWidget(rbCalced);
    st->addWidget(rbNotCalced);
    st->addStretch();
    fl->addWidget(cbFltState, 3, 0);
    fl->addLayout(st, 3, 1, 1, 2);
    btnSelect = new QPushButton(Tr("Επιλογή"), filters);
    btnDeselect = new QPushButton(Tr("Αποεπιλογή"), filters);
    auto* sb = new QHBoxLayout;
    sb->addWidget(btnSelect);
    sb->addWidget(btnDeselect);
    fl->addLayout(sb, 4, 0, 1, 3);
    auto* stateGroup = new QButtonGroup(this);
    stateGroup->addButton(rbCalced);
    stateGroup->addButton(rbNotCalced);
    for (QCheckBox* c : {cbFltXth, cbFltTyp, cbFltState})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateFilterControls(); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(btnDeselect, &QPushButton::clicked, this, [this] { DeselectBtnClick(); });
    // The combo's first three entries are not typical sections of the set, so entry 3 is typical
    // section 0, and FltDTyp is null for entries 0 to 2.
    connect(cbTyp, &QComboBox::currentIndexChanged, this, [this](int i) {
        FltDTyp = i >= 3 && aSec ? aSec->TypikhAt(i - 3) : nullptr;
    });
    // While typing, the limit is stored as it stands, since a half-typed number may well be out of
    // range. It is brought into range only when editing ends.
    connect(edXthApo, &QLineEdit::textEdited, this, [this] { EditGetFloat(edXthApo, FltXthApo, true); });
    connect(edXthMexri, &QLineEdit::textEdited, this, [this] { EditGetFloat(edXthMexri, FltXthMexri, true); });
    connect(edXthApo, &QLineEdit::editingFinished, this, [this] {
        // In a set running from 0 to 5000, a typed 6000 becomes 5000. The inner max keeps the
        // bounds in order, which std::clamp requires.
        const double v = std::clamp(FltXthApo, XthMin, std::max(XthMin, XthMax));
        if (v != FltXthApo) {
            FltXthApo = v;
            EditSetFloat(edXthApo, v, 3);
        }
    });
    connect(edXthMexri, &QLineEdit::editingFinished, this, [this] {
        // The upper limit may not fall below the lower one: in a set from 100 to 900 with 300 as
        // the start, a typed 200 becomes 300. The min guards the case of a start beyond the set's
        // end, where the bounds would otherwise be reversed.
        const double v = std::clamp(FltXthMexri, std::min(FltXthApo, XthMax), XthMax);
        if (v != FltXthMexri) {
            FltXthMexri = v;
            EditSetFloat(edXthMexri, v, 3);
        }
    });

    // ---- options ----
    auto* gbSide = new QGroupBox(Tr("Πλευρά"), this);
    auto* sl = new QHBoxLayout(gbSide);
    cbLeft = new QCheckBox(Tr("Αριστερά"), gbSide);
    cbRight = new QCheckBox(Tr("Δεξιά"), gbSide);
    cbLeft->setChecked(true);
    cbRight->setChecked(true);
    sl->addWidget(cbLeft);
    sl->addWidget(cbRight);

    auto* gbMode = new QGroupBox(Tr("Λειτουργία"), this);
    auto* ml = new QGridLayout(gbMode);
    rbInsert = new QRadioButton(Tr("Εισαγωγή"), gbMode);
    rbByH = new QRadioButton(Tr("με βάση το h"), gbMode);
    rbForced = new QRadioButton(Tr("Υποχρεωτικά"), gbMode);
    rbDelete = new QRadioButton(Tr("Διαγραφή"), gbMode);
    edHeight = new QLineEdit(gbMode);
    edHeight->setObjectName("edHeight");
    // Four radio buttons share one parent, and Qt would let only one of them be on. The two groups
    // split them into separate pairs, insert or delete and by height or forced, each with its own
    // choice.
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(rbInsert);
    modeGroup->addButton(rbDelete);
    auto* wayGroup = new QButtonGroup(this);
    wayGroup->addButton(rbByH);
    wayGroup->addButton(rbForced);
    rbInsert->setChecked(true);
    rbByH->setChecked(true);
    ml->addWidget(rbInsert, 0, 0, 1, 3);
    ml->addWidget(rbByH, 1, 1);
    ml->addWidget(new QLabel(Tr("h >"), gbMode), 1, 2);
    ml->addWidget(edHeight, 1, 3);
    ml->addWidget(rbForced, 2, 1, 1, 3);
    ml->addWidget(rbDelete, 3, 0, 1, 3);
    ml->setColumnMinimumWidth(0, 16);
    for (QRadioButton* r : {rbInsert, rbDelete, rbByH, rbForced})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateOptionControls(); });

    auto* gbCrit = new QGroupBox(Tr("Κριτήρια ελέγχου"), this);
    auto* cl = new QGridLayout(gbCrit);
    edMinLength = new QLineEdit(gbCrit);
    edDistBetween = new QLineEdit(gbCrit);
    edMinLength->setObjectName("edMinLength");
    edDistBetween->setObjectName("edDistBetween");
    cl->addWidget(new QLabel(Tr("Ελάχιστο μήκος ΜΣΟ"), gbCrit), 0, 0);
    cl->addWidget(edMinLength, 0, 1);
    cl->addWidget(new QLabel(Tr("Ελάχιστη απόσταση μεταξύ διαδοχικών ΜΣΟ"), gbCrit), 1, 0);
    cl->addWidget(edDistBetween, 1, 1);
    btCheckGroups = new QPushButton(Tr("Έλεγχος"), gbCrit);
    cl->addWidget(btCheckGroups, 2, 1);
    connect(btCheckGroups, &QPushButton::clicked, this, [this] { btCheckGroupsClick(); });
    // These three numbers live in the form while it is open; CloseBtnClick writes them to the
    // set's options.
    connect(edHeight, &QLineEdit::textEdited, this, [this] { EditGetFloat(edHeight, MSOHeight, true); });
    connect(edMinLength, &QLineEdit::textEdited, this, [this] { EditGetFloat(edMinLength, MSOMinLength, true); });
    connect(edDistBetween, &QLineEdit::textEdited, this,
            [this] { EditGetFloat(edDistBetween, MSODistBetween, true); });

    auto* legend = new QGroupBox(this);
    auto* ll = new QVBoxLayout(legend);
    ll->addWidget(LegendRow(1, "ΜΣΟ εντός προδιαγραφών", legend));
    ll->addWidget(LegendRow(2, "Συνολικό μήκος μικρότερο από το ελάχιστο μήκος", legend));
    ll->addWidget(LegendRow(-1, "Προτείνεται εισαγωγή ΜΣΟ λόγω ελάχιστης απόστασης", legend));

    CalcBtn = new QPushButton(Tr("Εφαρμογή"), this);
    CalcBtn->setObjectName("CalcBtn");
    CalcBtn->setDefault(true);
    CloseBtn = new QPushButton(Tr("Έξοδος"), this);
    CloseBtn->setObjectName("CloseBtn");
    connect(CalcBtn, &QPushButton::clicked, this, [this] { CalcBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(); });
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();

    auto* left = new QVBoxLayout;
    left->addWidget(gbList, 1);
    left->addWidget(filters);
    auto* right = new QVBoxLayout;
    right->addWidget(gbSide);
    right->addWidget(gbMode);
    right->addWidget(gbCrit);
    right->addWidget(legend);
    right->addStretch();
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar, 1);
    buttons->addStretch();
    buttons->addWidget(CalcBtn);
    buttons->addWidget(CloseBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(body, 1);
    all->addLayout(buttons);
    // The handlers connected above have not yet run for the starting state, so the enabled states
    // are set once here.
    UpdateFilterControls();
    UpdateOptionControls();
}

TD_MazMSOForm::~TD_MazMSOForm() = default;

void TD_MazMSOForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    // Only the first showing fills the form. Filling again on a later one would untick the chosen
    // rows and reset the filters.
    if (!Shown) {
        Shown = true;
        InitializeForm();
    }
}

void TD_MazMSOForm::SetSelectedCount(int32_t Value)
{
    SelectedCount = Value;
    ShowChosenCount(*gbList, Value);
}

// Takes the limits from the set's options; without a set the members keep the values they had.
void TD_MazMSOForm::InitializeForm()
{
    if (aSec) {
        MSOHeight = aSec->Options.MSOHeight;
        MSOMinLength = aSec->Options.MSOMinLength;
        MSODistBetween = aSec->Options.MSODistBetween;
    }
    FillForm();
}

// The order matters: the mark arrays are sized first, FillDiatList then sets the chainage limits,
// and ResetFilters writes those limits into the boxes. The shares of road are computed before the
// checks that add them up.
void TD_MazMSOForm::FillForm()
{
    FltDTyp = FillTypicalChoice(*cbTyp);
    const int32_t n = aSec ? aSec->SecIndex.Count() : 0;
    ProgressBar->setRange(0, std::max(0, n - 1));
    ProgressBar->setValue(0);
    ProgressBar->hide();
    for (TIntArray& s : Stat)
        s.assign(static_cast<size_t>(n), 0);
    FillDiatList();
    ResetFilters();
    EditSetFloat(edHeight, MSOHeight);
    EditSetFloat(edMinLength, MSOMinLength);
    EditSetFloat(edDistBetween, MSODistBetween);
    UpdateOptionControls();
    // With fewer than two sections there are no neighbours to measure from, so the marks stay at
    // 0.
    if (n >= 2) {
        ComputeNewKmAA();
        CheckMsoGroups(1);
        CheckMsoGroups(2);
    }
    RedrawList();
}

// Takes the whole chainage range as the starting filter and unticks every section, since the ticks
// are kept in the set's index and could remain from earlier use.
void TD_MazMSOForm::FillDiatList()
{
    XthMin = XthMax = 0;
    if (aSec)
        aSec->SecIndex.ChainageRange(XthMin, XthMax);
    FltXthApo = XthMin;
    FltXthMexri = XthMax;
    static_cast<TMsoListModel*>(Model)->Reload();
    if (aSec)
        for (TIndexItem* e : aSec->SecIndex)
            e->Checked = false;
    SetCurrentRow(0);
    SetSelectedCount(0);
}

void TD_MazMSOForm::ResetFilters()
{
    for (QCheckBox* c : {cbFltXth, cbFltTyp, cbFltState})
        c->setChecked(false);
    EditSetFloat(edXthApo, FltXthApo);
    EditSetFloat(edXthMexri, FltXthMexri);
    rbCalced->setChecked(true);
    UpdateFilterControls();
}

void TD_MazMSOForm::UpdateFilterControls()
{
    edXthApo->setEnabled(cbFltXth->isChecked());
    edXthMexri->setEnabled(cbFltXth->isChecked());
    cbTyp->setEnabled(cbFltTyp->isChecked());
    const bool state = cbFltState->isChecked();
    rbCalced->setEnabled(state);
    rbNotCalced->setEnabled(state);
    rbCalced->setIcon(BatchStateIcon(true, !state));
    rbNotCalced->setIcon(BatchStateIcon(false, !state));
}

void TD_MazMSOForm::UpdateOptionControls()
{
    const bool insert = rbInsert->isChecked();
    rbByH->setEnabled(insert);
    rbForced->setEnabled(insert);
    edHeight->setEnabled(insert && rbByH->isChecked());
}

int32_t TD_MazMSOForm::RowCount() const { return static_cast<const TMsoListModel*>(Model)->Rows; }

// Columns 3 and 4 have no text because their marks are drawn as pictures. The text of column 2
// also decides the typical section filter, so a change in its wording must be matched in the
// combo.
QString TD_MazMSOForm::RowText(int32_t i, int32_t column) const
{
    const TIndexItem* e = aSec ? aSec->SecIndex.GetItem(i) : nullptr;
    if (!e)
        return {};
    switch (column) {
    case 0:
        return QString::fromStdString(e->Name);
    case 1:
        return QString::fromStdString(ChainageText(e->GetKmPos()));
    case 2:
        return e->Diatomh ? QString::fromStdString(TypText(*e->Diatomh)) : QString();
    default:
        return {};
    }
}

// Gives 0 for a row outside the array, which covers painting after CloseBtnClick has emptied the
// marks.
int32_t TD_MazMSOForm::Status(int32_t side, int32_t row) const
{
    const TIntArray& s = Stat[side == 1 ? 0 : 1];
    return row >= 0 && row < static_cast<int32_t>(s.size()) ? s[static_cast<size_t>(row)] : 0;
}

// The ticked filters work together: a row must satisfy all of them, and with none ticked every
// existing row passes.
bool TD_MazMSOForm::PassesFilters(int32_t i) const
{
    const TIndexItem* e = aSec ? aSec->SecIndex.GetItem(i) : nullptr;
    if (!e)
        return false;
    if (cbFltXth->isChecked()) {
        const double km = e->GetKmPos();
        // The tolerance on both ends lets in a section that lies exactly on a limit, which the
        // strict comparisons would otherwise shut out.
        if (!(FltXthApo - StationTolerance < km && km < FltXthMexri + StationTolerance))
            return false;
    }
    if (cbFltTyp->isChecked() && RowText(i, 2) != cbTyp->currentText())
        return false;
    if (cbFltState->isChecked()) {
        // An index entry without a section counts as not computed.
        const bool calced = e->Diatomh && e->Diatomh->CalcOk;
        if (calced != rbCalced->isChecked())
            return false;
    }
    return true;
}

void TD_MazMSOForm::RedrawList() { static_cast<TMsoListModel*>(Model)->Redraw(); }

TSecProjectModel* TD_MazMSOForm::ChoiceSet() const { return aSec; }

bool TD_MazMSOForm::eventFilter(QObject* Watched, QEvent* E)
{
    return ChoiceListEvent(Watched, E) || QDialog::eventFilter(Watched, E);
}

// Gives each section the stretch of road it stands for, half the distance between its two
// neighbours. At either end the section serves as its own missing neighbour. Stations 0, 20 and 50
// get 10, 25 and 15, which add up to the full 50.
void TD_MazMSOForm::ComputeNewKmAA()
{
    if (!aSec)
        return;
    const int32_t n = aSec->SecIndex.Count();
    // A lone section stands for no length of road.
    if (n == 1)
        aSec->SecIndex[0]->NewKmAA = 0;
    for (int32_t i = 0; n >= 2 && i < n; ++i) {
        const double prev = aSec->SecIndex[std::max(0, i - 1)]->KmAA;
        const double next = aSec->SecIndex[std::min(n - 1, i + 1)]->KmAA;
        aSec->SecIndex[i]->NewKmAA = (next - prev) / 2;
    }
}

// Works in three passes: collect unbroken runs of active barriers, mark the runs that are too
// short with 2, then mark the sections in gaps that are too small with -1. The runs and marks of
// the side are rebuilt from nothing each time, so it can be called repeatedly. A side other than 1
// or 2 is ignored.
void TD_MazMSOForm::CheckMsoGroups(int32_t side)
{
    if (!aSec || (side != 1 && side != 2))
        return;
    const size_t s = side == 1 ? 0 : 1;
    TGrpArray& groups = Grp[s];
    TIntArray& status = Stat[s];
    const int32_t n = aSec->SecIndex.Count();
    groups.clear();
    status.assign(static_cast<size_t>(n), 0);
    bool inRun = false;
    for (int32_t i = 0; i < n; ++i) {
        TIndexItem* e = aSec->SecIndex[i];
        TDiatomh* d = e->Diatomh.get();
        bool on = false;
        if (d) {
            TBarrierRec& m = d->Mso[s];
            // A barrier counts only if it also has a line. One without a line is switched off in
            // the section itself, so this check alters section data and not just the marks.
            on = m.Active && m.CurveId != -1;
            m.Active = on;
        }
        status[static_cast<size_t>(i)] = on ? 1 : 0;
        // A new run begins with this section's own share of road and with the same section as
        // start and end; later sections add their share and move the end.
        if (on && !inRun) {
            groups.push_back({e->NewKmAA, e->KmAA, e->KmAA, i, i});
        } else if (on) {
            TSecGroup& g = groups.back();
            g.Len += e->NewKmAA;
            g.kmStop = e->KmAA;
            g.idStop = i;
        }
        inRun = on;
    }
    // A run exactly as long as the minimum passes. With shares 10, 25 and 15 and a minimum of 30,
    // a run over the first two measures 35 and is accepted, while the last one alone measures 15
    // and is marked.
    for (const TSecGroup& g : groups)
        if (MSOMinLength > g.Len)
            for (int32_t i = g.idStart; i <= g.idStop; ++i)
                status[static_cast<size_t>(i)] = 2;
    const auto km = [this](int32_t i) { return aSec->SecIndex[i]->KmAA; };
    for (size_t k = 1; k < groups.size(); ++k) {
        const TSecGroup& a = groups[k - 1];
        const TSecGroup& b = groups[k];
        // The gap is measured between the midpoints where the runs' shares end, so it equals the
        // shares of the empty sections. With stations 0 to 80 every 20, one run ending at 20 and
        // the next starting at 60, it is 50 - 30 = 20. The neighbours used always exist, because
        // at least one empty section separates two runs.
        const double gap = (km(b.idStart) + km(b.idStart - 1)) / 2 - (km(a.idStop) + km(a.idStop + 1)) / 2;
        if (MSODistBetween > gap)
            for (int32_t i = a.idStop + 1; i < b.idStart; ++i)
                status[static_cast<size_t>(i)] = -1;
    }
}

void TD_MazMSOForm::CalcBtnClick() { DoCalculations(); }

void TD_MazMSOForm::btCheckGroupsClick()
{
    // A set too small to have had its shares computed gets them now.
    ComputeNewKmAA();
    // Only a ticked side is checked again; the other column keeps its earlier marks.
    if (cbLeft->isChecked())
        CheckMsoGroups(1);
    if (cbRight->isChecked())
        CheckMsoGroups(2);
    RedrawList();
}

// Empties the marks and runs, then stores the three limits in the set's options so that the next
// opening starts from them.
void TD_MazMSOForm::CloseBtnClick()
{
    for (TIntArray& s : Stat)
        s.clear();
    for (TGrpArray& g : Grp)
        g.clear();
    if (aSec) {
        aSec->Options.MSOHeight = MSOHeight;
        aSec->Options.MSOMinLength = MSOMinLength;
        aSec->Options.MSODistBetween = MSODistBetween;
    }
    done(QDialog::Accepted);
}

// Sets the barrier flag on each ticked side and then recomputes the section. Delete wins over the
// way of inserting, whose buttons keep their state while they are disabled.
void TD_MazMSOForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia)
        return;
    TDiatomh& d = *aDia;
    for (int32_t side = 1; side <= 2; ++side) {
        if (!(side == 1 ? cbLeft : cbRight)->isChecked())
            continue;
        TBarrierRec& m = d.Mso[static_cast<size_t>(side - 1)];
        // By height, the flag depends on how far the record's Y lies above the end of the Tex
        // line, its first point on the left and its last on the right. With Y 103.5, an end at
        // 101.2 and a limit of 2, the difference of 2.3 switches the barrier on; an equal
        // difference does so too. Without points on that line the flag stays as it was.
        if (rbDelete->isChecked())
            m.Active = false;
        else if (rbForced->isChecked())
            m.Active = true;
        else if (const TCurve* tex = d.Tex(); tex && tex->Count() > 0)
            m.Active = MSOHeight <= m.Y - tex->GetY(side == 1 ? 0 : tex->Count() - 1);
    }
    // A typical section is looked up only when MeTypikh is 1 or 2; otherwise the computation gets
    // null.
    TTypikh* typ = (d.MeTypikh == 1 || d.MeTypikh == 2) && aSec ? aSec->TypikhById(d.TypikhId) : nullptr;
    TSectionComputation c(d, typ, aSec ? aSec->Diagrammata() : nullptr);
    c.ComputeSection(true, false, true);
}

// Saves the shown section first and reloads it at the end, so the run works on the set's data and
// the display follows. Every path that returns gives true, including the one with nothing chosen.
bool TD_MazMSOForm::DoCalculations()
{
    if (!aSec)
        return true;
    aSec->SaveDiatomh();
    const int32_t chosen = static_cast<int32_t>(std::count_if(aSec->SecIndex.begin(), aSec->SecIndex.end(),
                                                              [](const TIndexItem* i) { return i->Checked; }));
    // Each processed section moves the bar by two, so 10 chosen sections give a range of 0 to 20.
    constexpr int32_t Step = 2;
    if (chosen == 0) {
        ShowMessageBoxEx(TranslateText("Δεν έχετε επιλέξει καμία διατομή."), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
        return true;
    }
    ProgressBar->setRange(0, Step * chosen);
    ProgressBar->setValue(0);
    ProgressBar->show();
    TSecErrorList* errors = aSec->Errors.get();
    // Shared by the normal end and the exception path, so that the list, the shown section and the
    // progress bar are put in order either way.
    const auto finish = [this] {
        RedrawList();
        aSec->ReloadDiatomh();
        ProgressBar->hide();
    };
    try {
        for (int32_t i = 0; i < aSec->SecIndex.Count(); ++i) {
            if (!aSec->SecIndex[i]->Checked)
                continue;
            TDiatomh* d = aSec->GetCSectionByIndex(i);
            if (!d)
                continue;
            // What the section could undo goes, but for the history whose
            // open block records the run as one step (the shown section's).
            if (d->SecUndo && !d->SecUndo->StartedBlock())
                d->SecUndo->Reset();
            // Set before the computation, so that what it reports lands in the set's common
            // message list.
            d->Errors = errors;
            DoCalcPerSec(d, i);
            ProgressBar->setValue(ProgressBar->value() + Step);
        }
        // Runs extend over many sections, chosen or not, so they are checked once after the loop
        // and not section by section. By then the recomputed sections have their current lines,
        // which the check relies on.
        if (cbLeft->isChecked())
            CheckMsoGroups(1);
        if (cbRight->isChecked())
            CheckMsoGroups(2);
    } catch (...) {
        // The exception is passed on after the tidying, so the caller still learns of the failure.
        finish();
        throw;
    }
    finish();
    return true;
}

}  // namespace vialtro

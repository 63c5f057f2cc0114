/*
 * Lets the user choose sections of a set and runs a computation over them. The choice lives in the
 * Checked mark of the set's index entries, which the list, the filters and the run all share; the
 * table model just asks the form for texts and marks. The first showing fills the list, resets the
 * filters and ticks every section. DoCalculations then walks the ticked entries, handing each
 * loaded section to DoCalcPerSec, and calls DoCalcPrepared once at the end if the form computes
 * prepared sections together. Both hooks do nothing in this class.
 */
#include "sections/batch/dia_select_form.h"

#include "core/message_box.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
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
#include <QFontMetrics>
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

// Holds the Greek text until a TD_DiaSelectForm is constructed, which overwrites it with the
// translation. Code outside reads it through SecPointsName as a const reference, so a kept
// reference sees the new text too.
std::string& PointsName()
{
    static std::string s = "* Σημεία *";
    return s;
}

std::string& CompositeName()
{
    static std::string s = "* Από Σύνθετο *";
    return s;
}

}  // namespace

QPixmap BatchStateIcon(bool Computed, bool Grey)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QColor fill = Computed ? QColor(40, 160, 60) : QColor(200, 50, 40);
    if (Grey) {
        // The grey has the same brightness as the colour it replaces. Green (40, 160, 60) gives
        // 103 and red (200, 50, 40) gives 100, nearly the same shade, so when greyed it is the
        // white tick or dash that tells the two states apart.
        const int v = qGray(fill.rgb());
        fill = QColor(v, v, v);
    }
    g.setPen(Qt::NoPen);
    g.setBrush(fill);
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    g.setPen(QPen(Qt::white, 2));
    if (Computed)
        g.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 10.5), QPointF(11.5, 5)}));
    else
        g.drawLine(QPointF(5, 8), QPointF(11, 8));
    return p;
}

namespace {

QPixmap StateIcon(bool Computed, bool Grey) { return BatchStateIcon(Computed, Grey); }

// The rows are the entries of the set's index; nothing is held here.
class TDiaSelectModel final : public QAbstractTableModel {
public:
    // The form is also the model's parent, so the model is deleted with it and needs no other
    // owner.
    explicit TDiaSelectModel(TD_DiaSelectForm& F) : QAbstractTableModel(&F), Form(F) {}

    // Rows is the count taken at the last Reload, not the live size of the index. After entries
    // are added or removed the view is right again only once Reload has run. A valid parent has no
    // children, as the table is flat.
    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : Rows; }
    int columnCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex& I, int Role) const override
    {
        if (!I.isValid() || I.row() >= Rows)
            return {};
        if (Role == Qt::DisplayRole)
            return Form.RowText(I.row(), I.column());
        // Blue text is how the list shows a ticked row; there is no check box.
        if (Role == Qt::ForegroundRole && Form.RowChecked(I.row()))
            return QColor(Qt::blue);
        if (Role == Qt::DecorationRole && I.column() == 0) {
            // An entry whose section cannot be had gets the same icon as one not computed.
            const TDiatomh* d = Form.aSec ? Form.aSec->GetCSectionByIndex(I.row()) : nullptr;
            return d && d->CalcOk ? Computed : NotComputed;
        }
        return {};
    }
    QVariant headerData(int Section, Qt::Orientation O, int Role) const override
    {
        if (O != Qt::Horizontal || Role != Qt::DisplayRole)
            return {};
        static const char* const captions[] = {"Διατομή#CSEC#", "Χ.Θ.#Chainage#", "Κλάδοι", "Τυπ. Διατομή"};
        return Section >= 0 && Section < 4 ? Tr(captions[Section]) : QVariant();
    }
    // The list anew from the index: one reset, one redraw.
    void Reload()
    {
        // Rows changes between the two reset calls, as Qt requires, so that the view does not use
        // old positions with a new count.
        beginResetModel();
        Rows = Form.aSec ? Form.aSec->SecIndex.Count() : 0;
        endResetModel();
    }
    void Redraw()
    {
        // Announces new texts and colours for the same rows. With an empty list the last index
        // would be row -1, hence the test.
        if (Rows > 0)
            emit dataChanged(index(0, 0), index(Rows - 1, 3));
    }

    TD_DiaSelectForm& Form;
    int Rows = 0;
    // Both icons are painted once and kept, because data() is asked for them at every repaint.
    QPixmap Computed = StateIcon(true, false);
    QPixmap NotComputed = StateIcon(false, false);
};

}  // namespace

const std::string& SecPointsName() { return PointsName(); }
const std::string& SecFromCompositeName() { return CompositeName(); }

// Builds the controls and their connections but puts no sections in the list; that waits for the
// first showEvent.
TD_DiaSelectForm::TD_DiaSelectForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : QDialog(AOwner), aSec(mySec), Grx(AGrx)
{
    PointsName() = TranslateText("* Σημεία *");
    CompositeName() = TranslateText("* Από Σύνθετο *");
    setObjectName("D_DiaSelectForm");
    SetHelpContext(*this, 1000);
    setWindowTitle(Tr("Επιλογή Διατομών"));

    auto* model = new TDiaSelectModel(*this);
    Model = model;
    gbList = new QGroupBox(this);
    List = new QTableView(gbList);
    List->setObjectName("DiatList");
    List->setModel(Model);
    List->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The highlighted row is merely a cursor. Which sections are computed depends on the Checked
    // marks, so any number can be chosen although one row is selected.
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setEditTriggers(QAbstractItemView::NoEditTriggers);
    List->verticalHeader()->hide();
    List->verticalHeader()->setDefaultSectionSize(18);
    List->setShowGrid(false);
    List->setWordWrap(false);
    List->setToolTip(Tr("<Insert> Επιλογή ,    <Delete> Αποεπιλογή"));
    // The columns are wide enough for their heading and their longest usual
    // text in the list's font (a chainage such as "10+020.000" is wider than the
    // design's 65 pixels with larger screen fonts), never narrower than the design.
    {
        const QFontMetrics fm(List->font());
        const QFontMetrics hm(List->horizontalHeader()->font());
        const int pad = fm.horizontalAdvance(QLatin1Char('0')) + 10;
        const int design[4] = {60, 65, 45, 115};
        const QString samples[4] = {QStringLiteral("0000"), QStringLiteral("00+000.000"), QStringLiteral("00"),
                                    QStringLiteral("00000000000")};
        int widths[4];
        for (int c = 0; c < 4; ++c) {
            const int heading = hm.horizontalAdvance(Model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            // The widest of three needs wins. With digits 7 pixels wide the pad is 17, and "0000"
            // needs 28 + 17 = 45, so the design's 60 stands unless the heading is wider. With
            // digits of 12 pixels it needs 48 + 22 = 70, and the column grows.
            widths[c] = std::max({design[c], fm.horizontalAdvance(samples[c]) + pad, heading + pad});
        }
        for (int c = 0; c < 4; ++c)
            List->setColumnWidth(c, widths[c]);
        List->setMinimumWidth(widths[0] + widths[1] + widths[2] + widths[3] + 24);
    }
    List->installEventFilter(this);
    connect(List, &QTableView::doubleClicked, this, [this](const QModelIndex& I) {
        if (I.isValid())
            ToggleRow(I.row());
        // Toggling changes the index entry, which the model is not told about, so the list has to
        // be redrawn explicitly.
        RedrawList();
    });
    auto* listLayout = new QVBoxLayout(gbList);
    listLayout->addWidget(List);

    // ---- filters ----
    auto* filters = new QGroupBox(this);
    auto* fl = new QGridLayout(filters);
    cbFltXth = new QCheckBox(Tr("Χ.Θ.#Chainage#"), filters);
    edXthApo = new QLineEdit(filters);
    edXthMexri = new QLineEdit(filters);
    edXthApo->setObjectName("edXthApo");
    edXthMexri->setObjectName("edXthMexri");
    fl->addWidget(cbFltXth, 0, 0);
    fl->addWidget(new QLabel(Tr("από :"), filters), 0, 1);
    fl->addWidget(edXthApo, 0, 2);
    fl->addWidget(new QLabel(Tr("μέχρι :"), filters), 1, 1);
    fl->addWidget(edXthMexri, 1, 2);
    cbFltTyp = new QCheckBox(Tr("Τυπ. Διατομή"), filters);
    cbTyp = new QComboBox(filters);
    cbTyp->setObjectName("cbFltTyp");
    fl->addWidget(cbFltTyp, 2, 0);
    fl->addWidget(cbTyp, 2, 1, 1, 2);
    cbFltKladoi = new QCheckBox(Tr("Κλάδοι"), filters);
    rbKladoi1 = new QRadioButton(Tr("ενός κλάδου"), filters);
    rbKladoi2 = new QRadioButton(Tr("δύο κλάδων"), filters);
    auto* kl = new QHBoxLayout;
    kl->addWidget(rbKladoi1);
    kl->addWidget(rbKladoi2);
    fl->addWidget(cbFltKladoi, 3, 0);
    fl->addLayout(kl, 3, 1, 1, 2);
    cbFltState = new QCheckBox(filters);
    cbFltState->setObjectName("cbFltState");
    rbCalced = new QRadioButton(filters);
    rbNotCalced = new QRadioButton(filters);
    rbCalced->setObjectName("rbCalced");
    rbNotCalced->setObjectName("rbNotCalced");
    auto* st = new QHBoxLayout;
    st->addWidget(rbCalced);
    st->addWidget(rbNotCalced);
    st->addStretch();
    fl->addWidget(cbFltState, 4, 0);
    fl->addLayout(st, 4, 1, 1, 2);
    btnSelect = new QPushButton(Tr("Επιλογή"), filters);
    btnDeselect = new QPushButton(Tr("Αποεπιλογή"), filters);
    auto* sb = new QHBoxLayout;
    sb->addWidget(btnSelect);
    sb->addWidget(btnDeselect);
    fl->addLayout(sb, 5, 0, 1, 3);
    // The branch and state filters are two groups of one parent.
    auto* kladoiGroup = new QButtonGroup(this);
    kladoiGroup->addButton(rbKladoi1);
    kladoiGroup->addButton(rbKladoi2);
    auto* stateGroup = new QButtonGroup(this);
    stateGroup->addButton(rbCalced);
    stateGroup->addButton(rbNotCalced);

    for (QCheckBox* c : {cbFltXth, cbFltTyp, cbFltKladoi, cbFltState})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateFilterControls(); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { SelectBtnClick(); });
    connect(btnDeselect, &QPushButton::clicked, this, [this] { DeselectBtnClick(); });
    // The first three entries of the combo are not typical sections of the set: entry 3 is
    // TypikhAt(0), entry 5 is TypikhAt(2), and a lower index, or -1 for no entry, gives null.
    connect(cbTyp, &QComboBox::currentIndexChanged, this, [this](int i) {
        FltDTyp = i >= 3 && aSec ? aSec->TypikhAt(i - 3) : nullptr;
    });
    // textEdited comes from typing and not from text set by the program, so writing a corrected
    // value back does not call this again. Limits are applied when editing finishes, otherwise
    // half-typed numbers would be changed under the user's hands.
    connect(edXthApo, &QLineEdit::textEdited, this, [this] { EditGetFloat(edXthApo, FltXthApo, true); });
    connect(edXthMexri, &QLineEdit::textEdited, this, [this] { EditGetFloat(edXthMexri, FltXthMexri, true); });
    connect(edXthApo, &QLineEdit::editingFinished, this, [this] {
        // For a set from 0 to 1200, a typed 1500 becomes 1200 and the field is rewritten. The
        // std::max keeps the upper bound from falling below the lower one, which std::clamp does
        // not allow.
        const double v = std::clamp(FltXthApo, XthMin, std::max(XthMin, XthMax));
        if (v != FltXthApo) {
            FltXthApo = v;
            EditSetFloat(edXthApo, v, 3);
        }
    });
    connect(edXthMexri, &QLineEdit::editingFinished, this, [this] {
        // The end may not lie before the start: with a start of 300, a typed 100 becomes 300. The
        // std::min keeps the lower bound within XthMax even if the start is beyond it.
        const double v = std::clamp(FltXthMexri, std::min(FltXthApo, XthMax), XthMax);
        if (v != FltXthMexri) {
            FltXthMexri = v;
            EditSetFloat(edXthMexri, v, 3);
        }
    });

    CalcBtn = new QPushButton(Tr("Υπολογισμός"), this);
    CalcBtn->setObjectName("CalcBtn");
    CalcBtn->setDefault(true);
    CloseBtn = new QPushButton(Tr("Έξοδος"), this);
    CloseBtn->setObjectName("CloseBtn");
    connect(CalcBtn, &QPushButton::clicked, this, [this] { CalcBtnClick(); });
    // Leaving by this button gives Accepted whether or not anything was computed, so the result
    // does not tell a caller that a run took place.
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();

    OptionsHost = new QWidget(this);
    OptionsHost->setObjectName("OptionsHost");
    auto* left = new QVBoxLayout;
    left->addWidget(gbList, 1);
    left->addWidget(filters);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(OptionsHost, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ProgressBar, 1);
    buttons->addStretch();
    buttons->addWidget(CalcBtn);
    buttons->addWidget(CloseBtn);
    auto* all = new QVBoxLayout(this);
    all->addLayout(body, 1);
    all->addLayout(buttons);
    UpdateFilterControls();
}

TD_DiaSelectForm::~TD_DiaSelectForm() = default;

void TD_DiaSelectForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    // Show events come again when a hidden or minimised window returns. The flag keeps those from
    // refilling the form and losing the user's ticks.
    if (!Shown) {
        Shown = true;
        InitializeForm();
    }
}

// Takes the number on trust and does not count the marks, so code that changes marks has to pass
// the matching count.
void TD_DiaSelectForm::SetSelectedCount(int32_t Value)
{
    FSelectedCount = Value;
    ShowChosenCount(*gbList, Value);
}

void TD_DiaSelectForm::InitializeForm() { FillForm(); }

void TD_DiaSelectForm::FillForm()
{
    FltDTyp = FillTypicalChoice(*cbTyp);
    const int32_t n = aSec ? aSec->SecIndex.Count() : 0;
    ProgressBar->setRange(0, std::max(0, n - 1));
    ProgressBar->setValue(0);
    ProgressBar->hide();
    // The order matters: FillDiatList sets the chainage limits that ResetFilters writes into the
    // fields, and it clears all marks, so ticking every entry has to come after it.
    FillDiatList();
    ResetFilters();
    if (aSec)
        for (TIndexItem* e : aSec->SecIndex)
            e->Checked = true;
    SetSelectedCount(n);
    RedrawList();
}

void TD_DiaSelectForm::FillDiatList()
{
    // Without a set the limits stay 0 to 0. Otherwise both filter limits start at the ends of the
    // set's range, so switching the chainage filter on does not by itself narrow the choice.
    XthMin = XthMax = 0;
    if (aSec)
        aSec->SecIndex.ChainageRange(XthMin, XthMax);
    FltXthApo = XthMin;
    FltXthMexri = XthMax;
    static_cast<TDiaSelectModel*>(Model)->Reload();
    if (aSec)
        for (TIndexItem* e : aSec->SecIndex)
            e->Checked = false;
    // The row is set after Reload, since the view needs the new rows before it can have a current
    // one.
    SetCurrentRow(0);
    SetSelectedCount(0);
}

void TD_DiaSelectForm::ResetFilters()
{
    for (QCheckBox* c : {cbFltXth, cbFltTyp, cbFltKladoi, cbFltState})
        c->setChecked(false);
    EditSetFloat(edXthApo, FltXthApo);
    EditSetFloat(edXthMexri, FltXthMexri);
    rbKladoi1->setChecked(true);
    rbCalced->setChecked(true);
    // Clearing a box that is already clear sends no toggled signal, so the controls are brought in
    // line explicitly.
    UpdateFilterControls();
}

// Turning a filter off disables its fields but keeps their values, which return when it is turned
// on again.
void TD_DiaSelectForm::UpdateFilterControls()
{
    edXthApo->setEnabled(cbFltXth->isChecked());
    edXthMexri->setEnabled(cbFltXth->isChecked());
    cbTyp->setEnabled(cbFltTyp->isChecked());
    rbKladoi1->setEnabled(cbFltKladoi->isChecked());
    rbKladoi2->setEnabled(cbFltKladoi->isChecked());
    const bool state = cbFltState->isChecked();
    rbCalced->setEnabled(state);
    rbNotCalced->setEnabled(state);
    rbCalced->setIcon(StateIcon(true, !state));
    rbNotCalced->setIcon(StateIcon(false, !state));
}

int32_t TD_DiaSelectForm::RowCount() const { return static_cast<const TDiaSelectModel*>(Model)->Rows; }

// These texts are also what PassesFilters compares, so a change to the branch or type column
// changes the filtering as well. An entry with no loaded section reads as one branch and an empty
// type.
QString TD_DiaSelectForm::RowText(int32_t i, int32_t column) const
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
        return e->Diatomh && e->Diatomh->DyoKladoi ? "2" : "1";
    case 3:
        return e->Diatomh ? QString::fromStdString(TypText(*e->Diatomh)) : QString();
    default:
        return {};
    }
}

// The filters that are switched on must all accept the row; with none on, every existing entry
// passes. Type and branches are compared as shown in the list, so a combo entry that is not a
// typical section is matched by its text in the same way.
bool TD_DiaSelectForm::PassesFilters(int32_t i) const
{
    const TIndexItem* e = aSec ? aSec->SecIndex.GetItem(i) : nullptr;
    if (!e)
        return false;
    TBatchFilter f;
    f.ByXth = cbFltXth->isChecked();
    f.XthApo = FltXthApo;
    f.XthMexri = FltXthMexri;
    f.ByState = cbFltState->isChecked();
    f.Calced = rbCalced->isChecked();
    if (!f.Passes(*e))
        return false;
    if (cbFltTyp->isChecked() && RowText(i, 3) != cbTyp->currentText())
        return false;
    if (cbFltKladoi->isChecked() && RowText(i, 2) != (rbKladoi2->isChecked() ? "2" : "1"))
        return false;
    return true;
}

bool TBatchFilter::Passes(const TIndexItem& e) const
{
    if (ByXth) {
        const double km = e.GetKmPos();
        // The comparisons are strict but widened by StationTolerance, so with limits 100 and 200 a
        // section at 200 passes for any tolerance above zero. Writing it as a negated range also
        // rejects a chainage that is not a number.
        if (!(XthApo - StationTolerance < km && km < XthMexri + StationTolerance))
            return false;
    }
    if (ByState) {
        // An entry without a section counts as not computed, so it passes when that state is asked
        // for.
        const bool calced = e.Diatomh && e.Diatomh->CalcOk;
        if (calced != Calced)
            return false;
    }
    return true;
}

void TD_DiaSelectForm::RedrawList() { static_cast<TDiaSelectModel*>(Model)->Redraw(); }

TSecProjectModel* TD_DiaSelectForm::ChoiceSet() const { return aSec; }

bool TD_DiaSelectForm::eventFilter(QObject* Watched, QEvent* E)
{
    // The list's own handling comes first; an event it takes does not reach QDialog's filter.
    return ChoiceListEvent(Watched, E) || QDialog::eventFilter(Watched, E);
}

void TD_DiaSelectForm::CalcBtnClick() { DoCalculations(); }

// The section is passed by reference, so an override may replace or clear the caller's pointer;
// the caller tests it again afterwards.
void TD_DiaSelectForm::DoCalcPerSec(TDiatomh*&, int32_t) {}

void TD_DiaSelectForm::DoCalcPrepared(const std::function<void(int32_t)>&) {}

// Returns true on every normal path, also with no set or nothing chosen. A failure leaves as an
// exception.
bool TD_DiaSelectForm::DoCalculations()
{
    if (!aSec)
        return true;
    // The current section is saved before the run and reloaded by finish, so the run starts from
    // its latest state and the window's set ends with the computed one.
    aSec->SaveDiatomh();
    const int32_t chosen = static_cast<int32_t>(std::count_if(aSec->SecIndex.begin(), aSec->SecIndex.end(),
                                                              [](const TIndexItem* i) { return i->Checked; }));
    // Two units per section let a run have two halves. With 10 chosen the range is 20: a plain run
    // adds 2 for each, a preparing one adds 1 for each and reaches 10, and DoCalcPrepared reports
    // the remaining 10.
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
    const bool prepares = ComputesPrepared();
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
            // The list belongs to the set; the section just borrows the pointer, so messages of
            // the whole run gather in one place.
            d->Errors = errors;
            // The lines are captured before the computation, as NoteEditByHand needs the earlier
            // state to compare with. Forms that do not edit by hand skip the cost of producing the
            // bytes.
            const std::string before = EditsByHand() ? d->LinesBytes() : std::string();
            DoCalcPerSec(d, i);
            if (d && EditsByHand())
                d->NoteEditByHand(before);
            ProgressBar->setValue(ProgressBar->value() + (prepares ? Step / 2 : Step));
        }
        // The prepared sections, computed at once.
        if (prepares) {
            // Taken as the base because the callback reports a count starting from the prepared
            // stage, not from the beginning of the run.
            const int32_t prepared = ProgressBar->value();
            DoCalcPrepared([this, prepared](int32_t done) { ProgressBar->setValue(prepared + done); });
        }
    } catch (...) {
        // Even when a section fails, the list is redrawn, the current section reloaded and the bar
        // hidden before the exception goes on to the caller.
        finish();
        throw;
    }
    finish();
    return true;
}

}  // namespace vialtro

/*
 * Runs one bulk line operation on the chosen cross sections: copy, cut, join, alter or delete,
 * numbered 0 to 4 in aMode. The controls write the user's choices into members (source and target
 * work, ordinals, kind of alteration, X and Y with their diagrams), and the run reads those
 * members, not the widgets. CalcBtnClick asks for confirmation, collects placement parameters when
 * a new line needs them, and hands over to the base class; DoCalcPerSec then does the work on one
 * section. Copy and cut pass their result through AlterCurve, which mode 3 applies to the source
 * lines in place. InitializeForm must run before the form is used, since it fills the lists and
 * brings members and controls into step.
 */
#include "sections/batch/maz_diax_form.h"

#include "core/message_box.h"
#include "core/real_point.h"
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "graphics/grx.h"
#include "sections/batch/work_combo.h"
#include "sections/curve.h"
#include "sections/curve_shaping.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/sec_point.h"
#include "sections/section_line_geometry.h"
#include "sections/tomes.h"
#include "sections/works/walls.h"
#include "sections/works_catalogue.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/work_color_delegate.h"
#include "updates/ui/d_maz_sxedia_props_dlg.h"
#include "ui/context_help.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Work code that FillFromCombo asks the catalogue about and preselects as the source.
constexpr int32_t DesignWork = 2;
// The built-in work "Σχέδιο".
constexpr int32_t DrawingWork = 16;
// Tolerance in X: a vertex this close to the wanted place counts as being there, and a cut
// distance this small counts as zero.
constexpr double Tiny = 0.00001;

// Changes the coordinates only, so the point keeps its other attributes. The curve's limits are
// stale afterwards and the caller has to run ReCalcLimits.
void MovePoint(TCurve& c, int32_t i, double x, double y)
{
    c.Point(i).SetX(x);
    c.Point(i).SetY(y);
}

// Works whose line is reached through the section's own Fys, Tex or Fyt. An ordinal has no meaning
// for them, so AddressedLine ignores it and FromChanged locks the source ordinal at 1.
bool SingleLineWork(int32_t code) { return code == 1 || code == 2 || code == 3; }

// Families whose lines carry side, branch, snapping and similar settings. FixExtraParams fills
// these in, and CalcBtnClick asks for them when a new line of such a family is to be made.
bool PlacedFamily(int32_t f) { return f == 6 || f == 8 || f == 12; }

const TErgasiaItem* ComboWork(const QComboBox* c) { return BatchComboWork(c); }

// The value of a diagram at the section's station; 0 without one.
double DiagValue(const TDiagramma* diag, const TDiatomh& d)
{
    if (!diag)
        return 0;
    const double v = diag->ValueAt(d.KmAA());
    // An undefined or non-finite reading counts as 0, so the typed constant then stands alone:
    // with X = 1.5 and no value at the station, the amount used is 1.5.
    return v == Undefined || !std::isfinite(v) ? 0 : v;
}

// Each item holds a bare pointer to a diagram that the list owns, so the combo has to be refilled
// when that list changes. Signals are blocked here, which means the caller sets XDiag and YDiag
// itself.
void FillDiagCombo(QComboBox* c, const TDiagrammata* diags)
{
    c->blockSignals(true);
    c->clear();
    c->addItem(Tr("Χωρίς διάγραμμα"), QVariant::fromValue(static_cast<void*>(nullptr)));
    if (diags)
        for (const auto& d : diags->Diags)
            c->addItem(QString::fromStdString(d->NameShort()), QVariant::fromValue(static_cast<void*>(d.get())));
    c->setCurrentIndex(0);
    c->blockSignals(false);
}

const TDiagramma* ComboDiag(const QComboBox* c)
{
    return c->currentIndex() >= 0 ? static_cast<const TDiagramma*>(c->currentData().value<void*>()) : nullptr;
}

}  // namespace

TD_MazDiaxForm::TD_MazDiaxForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazDiaxForm");
    SetHelpContext(*this, 2165);
    setWindowTitle(Tr("Μαζική Διαχείριση Γραμμών"));
    CalcBtn->setText(Tr("Εφαρμογή"));
    // The dialog is run through a replaceable function; CalcBtnClick treats an empty function or a
    // false result as a cancel.
    RunPropsDialog = [](TD_MazSxediaPropsDlg& dlg) { return dlg.exec() == QDialog::Accepted; };

    auto* l = new QVBoxLayout(OptionsHost);
    l->setContentsMargins(0, 0, 0, 0);
    auto* gbMode = new QGroupBox(Tr("Λειτουργία"), OptionsHost);
    auto* ml = new QGridLayout(gbMode);
    auto* modes = new QButtonGroup(this);
    const char* const modeNames[] = {"Αντιγραφή - επικόλληση", "Αποκοπή - επικόλληση", "Ένωση", "Τροποποίηση",
                                     "Διαγραφή"};
    // The index becomes aMode, so the order of the names must agree with DoCalcPerSec, ConfirmText
    // and the reports in CalcBtnClick. No button is checked here on purpose: the handler would
    // reach ModeChanged before the controls it enables have been created.
    for (int32_t i = 0; i < 5; ++i) {
        auto* r = new QRadioButton(Tr(modeNames[i]), gbMode);
        modes->addButton(r, i);
        ml->addWidget(r, i % 3, i / 3);
        rbMode.push_back(r);
        connect(r, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                ModeChanged(i);
        });
    }
    l->addWidget(gbMode);

    auto* gbFrom = new QGroupBox(Tr("Γραμμή Αφετηρίας"), OptionsHost);
    auto* fl = new QGridLayout(gbFrom);
    cbFrom = new QComboBox(gbFrom);
    cbFrom->setObjectName("cbFrom");
    UseWorkColors(cbFrom);
    fl->addWidget(cbFrom, 0, 0, 1, 3);
    fl->addWidget(new QLabel(Tr("Α/Α"), gbFrom), 1, 0);
    seFromNo = new QSpinBox(gbFrom);
    seFromNo->setRange(-1000, 1000);
    seFromNo->setValue(1);
    seFromNo->setToolTip(Tr("Βάσει χρονικής σειράς εισαγωγής. Με 0 όλες,  -1 την τελευταία, -2 την προτελευταία κοκ"));
    fl->addWidget(seFromNo, 1, 1);
    rbByWork = new QRadioButton(Tr("κατά Εργασία"), gbFrom);
    rbByFamily = new QRadioButton(Tr("κατά Οικογένεια"), gbFrom);
    auto* by = new QButtonGroup(this);
    by->addButton(rbByWork);
    by->addButton(rbByFamily);
    fl->addWidget(rbByWork, 2, 0);
    fl->addWidget(rbByFamily, 2, 1);
    cbShowOutlines = new QCheckBox(Tr("Εμφάνιση περιβαλλουσών"), gbFrom);
    fl->addWidget(cbShowOutlines, 3, 0, 1, 3);
    l->addWidget(gbFrom);

    auto* gbTo = new QGroupBox(Tr("Γραμμή Προορισμού"), OptionsHost);
    auto* tl = new QGridLayout(gbTo);
    cbTo = new QComboBox(gbTo);
    cbTo->setObjectName("cbTo");
    UseWorkColors(cbTo);
    tl->addWidget(cbTo, 0, 0, 1, 3);
    lbTo = new QLabel(Tr("Α/Α"), gbTo);
    tl->addWidget(lbTo, 1, 0);
    seToNo = new QSpinBox(gbTo);
    seToNo->setRange(-1000, 1000);
    seToNo->setValue(0);
    seToNo->setToolTip(Tr("Βάσει χρονικής σειράς εισαγωγής. Με 0 νέα,  -1 την τελευταία, -2 την προτελευταία κοκ"));
    tl->addWidget(seToNo, 1, 1);
    l->addWidget(gbTo);

    auto* gbAlter = new QGroupBox(OptionsHost);
    auto* al = new QGridLayout(gbAlter);
    lbAlter = new QLabel(Tr("Είδος τροποποίησης"), gbAlter);
    cbAlter = new QComboBox(gbAlter);
    // The position in this list is the AlterMode number that AlterCurve and UpdateAlterControls
    // switch on, so moving or inserting an entry changes what the later ones do.
    const char* const kinds[] = {"Μετατόπιση κατά Δχ, Δh",
                                 "Μετατόπιση Σημ. Αναφ. σε Χ",
                                 "Μετατόπιση Σημ. Αναφ. σε Η",
                                 "Offset",
                                 "Επέκταση στην αρχή κατά Δχ, Δh",
                                 "Επέκταση στο τέλος κατά Δχ, Δh",
                                 "Παρεμβολή σε X",
                                 "Παρεμβολή σε Δχ από Σημ. Αναφ.",
                                 "Αποκοπή πριν από Χ",
                                 "Αποκοπή μετά από Χ",
                                 "Αποκοπή σε Δχ πριν από Σημ.Αναφ.",
                                 "Αποκοπή σε Δχ μετά από Σημ.Αναφ.",
                                 "Ταξινόμηση σημείων γραμμών κατά Χ",
                                 "Επέκταση στην αρχή μέχρι τομή",
                                 "Επέκταση στο τέλος μέχρι τομή",
                                 "Διαγραφή σημείου"};
    for (const char* k : kinds)
        cbAlter->addItem(Tr(k));
    al->addWidget(lbAlter, 0, 0);
    al->addWidget(cbAlter, 0, 1, 1, 3);
    lbRef = new QLabel(Tr("Σημείο αναφοράς"), gbAlter);
    seRef = new QSpinBox(gbAlter);
    seRef->setRange(-1000, 1000);
    seRef->setValue(1);
    seRef->setToolTip(Tr("Με -1 το τελευταίο, -2 το πρότελευταίο κοκ."));
    al->addWidget(lbRef, 1, 0);
    al->addWidget(seRef, 1, 1);
    lbX = new QLabel(gbAlter);
    lbXEdit = new QLabel(gbAlter);
    edX = new QLineEdit(gbAlter);
    cbXDiag = new QComboBox(gbAlter);
    cbXSign = new QCheckBox(Tr("Αντιστροφή προσήμων διαγράμματος"), gbAlter);
    al->addWidget(lbX, 2, 0, 1, 4);
    al->addWidget(lbXEdit, 3, 0);
    al->addWidget(edX, 3, 1);
    al->addWidget(cbXDiag, 3, 2);
    al->addWidget(cbXSign, 4, 1, 1, 3);
    lbY = new QLabel(gbAlter);
    lbYEdit = new QLabel(gbAlter);
    edY = new QLineEdit(gbAlter);
    cbYDiag = new QComboBox(gbAlter);
    cbYSign = new QCheckBox(Tr("Αντιστροφή προσήμων διαγράμματος"), gbAlter);
    al->addWidget(lbY, 5, 0, 1, 4);
    al->addWidget(lbYEdit, 6, 0);
    al->addWidget(edY, 6, 1);
    al->addWidget(cbYDiag, 6, 2);
    al->addWidget(cbYSign, 7, 1, 1, 3);
    l->addWidget(gbAlter);
    l->addStretch();

    connect(cbFrom, &QComboBox::currentIndexChanged, this, [this] { FromChanged(); });
    connect(seFromNo, &QSpinBox::valueChanged, this, [this](int v) { FromNoChanged(v); });
    // The target list depends on whether the source ordinal is 0, so it is refilled only when that
    // state differs from the one it was built for. Waiting for the end of editing avoids a refill
    // while the user is merely passing through 0.
    connect(seFromNo, &QSpinBox::editingFinished, this, [this] {
        if (ToLineWithTex != (FromLineNo != 0))
            FillToCombo();
    });
    // AllFrom is 0 for a single line picked by ordinal, 1 for all lines of the work and 2 for all
    // lines of its family. The two buttons count only while the ordinal is 0.
    connect(rbByWork, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            AllFrom = 1;
    });
    connect(rbByFamily, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            AllFrom = 2;
    });
    connect(cbShowOutlines, &QCheckBox::toggled, this, [this] { FillFromCombo(); });
    connect(cbTo, &QComboBox::currentIndexChanged, this, [this] { ToLine = ComboWork(cbTo); });
    connect(seToNo, &QSpinBox::valueChanged, this, [this](int v) { ToLineNo = v; });
    connect(cbAlter, &QComboBox::currentIndexChanged, this, [this](int k) { AlterChanged(k); });
    connect(seRef, &QSpinBox::valueChanged, this, [this](int v) {
        // Stepping onto 0 passes it.
        if (v == 0) {
            // The sign of the last accepted value gives the direction: down from 1 lands on -1, up
            // from -1 lands on 1. The nested setValue fires this handler again with the non-zero
            // number, and that second call stores RefPointNo.
            const int next = FRefPrevious <= 0 ? 1 : -1;
            FRefPrevious = next;
            seRef->setValue(next);
            return;
        }
        FRefPrevious = v;
        RefPointNo = v;
    });
    // textEdited fires for the user's typing and not for text set by code, so InitializeForm has
    // to reset X and Y as well as the two fields.
    connect(edX, &QLineEdit::textEdited, this, [this] { EditGetFloat(edX, X, true); });
    connect(edY, &QLineEdit::textEdited, this, [this] { EditGetFloat(edY, Y, true); });
    connect(cbXDiag, &QComboBox::currentIndexChanged, this, [this] { XDiag = ComboDiag(cbXDiag); });
    connect(cbYDiag, &QComboBox::currentIndexChanged, this, [this] { YDiag = ComboDiag(cbYDiag); });
    connect(cbXSign, &QCheckBox::toggled, this, [this](bool on) { XDiagSign = on ? -1 : 1; });
    connect(cbYSign, &QCheckBox::toggled, this, [this](bool on) { YDiagSign = on ? -1 : 1; });
}

void TD_MazDiaxForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    aMode = 0;
    AlterOK = true;
    // With no earlier target to keep, FillToCombo falls back to the built-in drawing work.
    FromLine = ToLine = nullptr;
    FromLineNo = 1;
    ToLineNo = 0;
    AllFrom = 0;
    ToLineWithTex = true;
    rbMode[0]->blockSignals(true);
    rbMode[0]->setChecked(true);
    rbMode[0]->blockSignals(false);
    rbByWork->setChecked(true);
    // Checking rbByWork just above can fire its handler and set AllFrom to 1, so it is cleared
    // again to match the ordinal of 1.
    AllFrom = 0;
    seFromNo->blockSignals(true);
    seFromNo->setValue(1);
    seFromNo->blockSignals(false);
    seToNo->blockSignals(true);
    seToNo->setValue(0);
    seToNo->blockSignals(false);
    // The source goes first: it ends in FromNoChanged, which settles the FromLineNo that the
    // target list is filtered by.
    FillFromCombo();
    FillToCombo();
    const TDiagrammata* diags = aSec ? aSec->Diagrammata() : nullptr;
    FillDiagCombo(cbXDiag, diags);
    FillDiagCombo(cbYDiag, diags);
    XDiag = YDiag = nullptr;
    X = Y = 0;
    EditSetFloat(edX, X);
    EditSetFloat(edY, Y);
    FRefPrevious = 1;
    RefPointNo = 1;
    seRef->blockSignals(true);
    seRef->setValue(1);
    seRef->blockSignals(false);
    XDiagSign = YDiagSign = 1;
    cbXSign->setChecked(false);
    cbYSign->setChecked(false);
    cbAlter->blockSignals(true);
    cbAlter->setCurrentIndex(0);
    cbAlter->blockSignals(false);
    AlterChanged(0);
    ModeChanged(0);
}

// Rebuilds the source list, with or without outlines according to the checkbox. The previous
// choice is not kept: the first entry of the design work is selected, or the last entry if there
// is none. Signals are blocked meanwhile, so FromChanged is called by hand at the end.
void TD_MazDiaxForm::FillFromCombo()
{
    const TErgasies* erg = aSec ? aSec->Ergasies.get() : nullptr;
    cbFrom->blockSignals(true);
    cbFrom->clear();
    if (erg) {
        const TErgasiaChoices choices = erg->ErgasiesChoices(DesignWork, cbShowOutlines->isChecked(), {});
        int selected = -1;
        for (const TErgasiaChoice& c : choices.Entries)
            if (c.Work) {
                AddWorkItem(cbFrom, QString::fromStdString(c.Text), static_cast<uint32_t>(c.Work->Color),
                            QVariant::fromValue(static_cast<void*>(c.Work)));
                // Only the first match counts, so a work listed more than once is selected at its
                // first place.
                if (c.Work->eCode() == DesignWork && selected < 0)
                    selected = cbFrom->count() - 1;
            }
        cbFrom->setCurrentIndex(selected >= 0 ? selected : cbFrom->count() - 1);
    }
    cbFrom->blockSignals(false);
    FromChanged();
}

// Rebuilds the target list and records in ToLineWithTex which filter it was built with. The
// earlier target is found again by its work code, since its position can differ between the two
// filters.
void TD_MazDiaxForm::FillToCombo()
{
    ToLineWithTex = FromLineNo != 0;
    // With a single source line, families from 1 up are offered; with all lines (ordinal 0), only
    // those above 3.
    const int32_t above = ToLineWithTex ? 0 : 3;
    const TErgasies* erg = aSec ? aSec->Ergasies.get() : nullptr;
    const int32_t keep = ToLine ? ToLine->eCode() : DrawingWork;
    cbTo->blockSignals(true);
    cbTo->clear();
    if (erg) {
        struct TEntry {
            QString Text;
            TErgasiaItem* Work;
        };
        std::vector<TEntry> entries;
        for (const TErgasiaChoice& c : erg->ErgasiesChoices(-1, false, {}).Entries) {
            if (!c.Work || c.Work->fCode() <= above)
                continue;
            // The family name leads the text, so sorting by text groups the works by family. The
            // prefix is padded to at least 10 characters: a family AB gives 5 characters and gets
            // 5 spaces, while a longer prefix is left whole.
            QString family = " [" + QString::fromStdString(erg->Family(c.Work->fCode()).Name) + "]";
            while (family.size() < 10)
                family += ' ';
            entries.push_back({family + QString::fromStdString(c.Work->Name), c.Work});
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const TEntry& a, const TEntry& b) { return a.Text.compare(b.Text) < 0; });
        int selected = -1;
        for (const TEntry& e : entries) {
            AddWorkItem(cbTo, e.Text, static_cast<uint32_t>(e.Work->Color),
                        QVariant::fromValue(static_cast<void*>(e.Work)));
            if (e.Work->eCode() == keep && selected < 0)
                selected = cbTo->count() - 1;
        }
        cbTo->setCurrentIndex(selected >= 0 ? selected : cbTo->count() - 1);
    }
    cbTo->blockSignals(false);
    ToLine = ComboWork(cbTo);
}

void TD_MazDiaxForm::FromChanged()
{
    FromLine = ComboWork(cbFrom);
    const int32_t code = FromLine ? FromLine->eCode() : 0;
    // Works with a single line, and those with a negative code, take ordinal 1 and no other, so
    // the choice of all lines (0) is closed to them.
    if (SingleLineWork(code) || code < 0) {
        seFromNo->setValue(1);
        seFromNo->setEnabled(false);
    } else {
        seFromNo->setEnabled(true);
    }
    // Called directly because setValue emits nothing when the number stays the same, and the
    // dependent controls still have to follow the new work.
    FromNoChanged(seFromNo->value());
}

// Keeps the three linked choices consistent. A non-zero source ordinal means one line, so the
// work/family buttons are disabled. An ordinal of 0 means many lines, and each of them gets a new
// target line, so the target ordinal is forced to 0 and locked.
void TD_MazDiaxForm::FromNoChanged(int value)
{
    FromLineNo = value;
    if (value != 0) {
        AllFrom = 0;
        rbByWork->setEnabled(false);
        rbByFamily->setEnabled(false);
        const bool target = aMode < 3;
        seToNo->setEnabled(target || AlterMode == 13 || AlterMode == 14);
    } else {
        rbByWork->setEnabled(true);
        rbByFamily->setEnabled(true);
        AllFrom = rbByFamily->isChecked() ? 2 : 1;
        seToNo->setValue(0);
        ToLineNo = 0;
        seToNo->setEnabled(false);
    }
}

void TD_MazDiaxForm::ModeChanged(int32_t mode)
{
    aMode = mode;
    // Only copy, cut and alter go through AlterCurve; joining and deleting ignore the alteration
    // settings.
    AlterOK = mode == 0 || mode == 1 || mode == 3;
    lbAlter->setEnabled(AlterOK);
    cbAlter->setEnabled(AlterOK);
    UpdateAlterControls();
}

void TD_MazDiaxForm::AlterChanged(int32_t kind)
{
    AlterMode = kind;
    UpdateAlterControls();
}

void TD_MazDiaxForm::UpdateAlterControls()
{
    const int32_t k = AlterMode;
    // Greys out what the chosen kind has no use for and renames the fields to suit it. The numbers
    // are positions in the list of kinds filled in the constructor.
    const bool ref = AlterOK && (k == 1 || k == 2 || k == 3 || k == 7 || k == 10 || k == 11 || k == 12 || k == 15);
    lbRef->setEnabled(ref);
    seRef->setEnabled(ref);
    const bool xOn = AlterOK && k != 2 && k != 12 && k != 15;
    for (QWidget* w : std::initializer_list<QWidget*>{lbX, lbXEdit, edX, cbXDiag, cbXSign})
        w->setEnabled(xOn);
    const bool yOn = AlterOK && (k == 0 || k == 2 || k == 4 || k == 5);
    for (QWidget* w : std::initializer_list<QWidget*>{lbY, lbYEdit, edY, cbYDiag, cbYSign})
        w->setEnabled(yOn);
    // These kinds read X as an absolute position, kind 3 reads it as an offset distance, and the
    // others as a difference or a length.
    if (k == 1 || k == 6 || k == 8 || k == 9) {
        lbX->setText(Tr("Ορισμός Χ"));
        lbXEdit->setText("X");
    } else if (k == 3) {
        lbX->setText(Tr("Ορισμός Απόστασης D"));
        lbXEdit->setText("D");
    } else {
        lbX->setText(Tr("Ορισμός Δχ"));
        lbXEdit->setText(Tr("Δχ"));
    }
    if (k == 2) {
        lbY->setText(Tr("Ορισμός H"));
        lbYEdit->setText("H");
    } else {
        lbY->setText(Tr("Ορισμός Δh"));
        lbYEdit->setText(Tr("Δh"));
    }
    // A target is needed to paste or join into, and also by the two kinds that extend a line until
    // it meets another one.
    const bool target = aMode < 3 || k == 13 || k == 14;
    cbTo->setEnabled(target);
    lbTo->setEnabled(target);
    seToNo->setEnabled(target && FromLineNo != 0);
}

// ---- lines ----

TCurve* TD_MazDiaxForm::AddressedLine(TDiatomh& d, const TErgasiaItem* w, int32_t no)
{
    if (!w)
        return nullptr;
    // These three works return the section's own line whatever the ordinal is, even 0.
    const int32_t code = w->eCode();
    if (code == 1)
        return d.Fys();
    if (code == 2)
        return d.Tex();
    if (code == 3)
        return d.Fyt();
    const int32_t n = d.CurveByEKSCount(code, 0, 0);
    // Ordinal 0 names no existing line. The callers give it its meaning: all lines for a source, a
    // new line for a target.
    if (no == 0)
        return nullptr;
    // Positive ordinals count from 1 at the front, negative ones from the end. With n = 4, 1 gives
    // index 0, -1 gives 3 and -4 gives 0, while 5 and -5 fall outside and return null.
    const int32_t k = no > 0 ? no - 1 : n + no;
    if (k < 0 || k >= n)
        return nullptr;
    int32_t at = -1;
    return d.CurveByEKS(k, at, code, 0, 0);
}

// Gathers the pointers before anything is edited. The callers add lines while they loop, possibly
// of the same work, and those new lines must not become sources in turn.
std::vector<TCurve*> TD_MazDiaxForm::SourceLines(TDiatomh& d) const
{
    std::vector<TCurve*> lines;
    if (!FromLine)
        return lines;
    if (AllFrom == 2) {
        const int32_t f = FromLine->fCode();
        const int32_t n = d.CurveByFKSCount(f, 0, 0);
        for (int32_t i = 0; i < n; ++i) {
            int32_t at = -1;
            if (TCurve* c = d.CurveByFKS(i, at, f, 0, 0))
                lines.push_back(c);
        }
    } else if (AllFrom == 1) {
        const int32_t code = FromLine->eCode();
        const int32_t n = d.CurveByEKSCount(code, 0, 0);
        for (int32_t i = 0; i < n; ++i) {
            int32_t at = -1;
            if (TCurve* c = d.CurveByEKS(i, at, code, 0, 0))
                lines.push_back(c);
        }
    } else if (TCurve* c = AddressedLine(d, FromLine, FromLineNo)) {
        lines.push_back(c);
    }
    return lines;
}

TCurve* TD_MazDiaxForm::PasteTarget(TDiatomh& d, bool create) const
{
    if (!ToLine)
        return nullptr;
    // An existing line is addressed here and may be missing: ordinal 3 in a section with two such
    // lines gives null, and that section is left without a paste.
    if (SingleLineWork(ToLine->eCode()) || ToLineNo != 0)
        return AddressedLine(d, ToLine, ToLineNo);
    // Callers that only look for a line pass create as false, so that a search never adds one.
    return create ? d.NewCurveByEKS(ToLine->eCode(), 0, 0) : nullptr;
}

void TD_MazDiaxForm::Fill(TDiatomh& d, TCurve& src, TCurve& tgt, bool WithOrder)
{
    // The alteration is applied to the target after the points are copied, so the source keeps its
    // shape. The target must be empty on entry; the callers either clear it or have just made it.
    FixExtraParams(d, src, tgt, WithOrder);
    src.CopyXYPointsTo(&tgt);
    AlterCurve(tgt, d);
}

void TD_MazDiaxForm::Do_CopyPaste(TDiatomh& d)
{
    if (!ToLine)
        return;
    if (AllFrom != 0) {
        std::vector<TCurve*> lines = SourceLines(d);
        // Runs from the last source to the first, so the new lines are created in the reverse of
        // the sources' order. Empty sources are passed over before a target is made for them.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if ((*it)->Count() > 0)
                if (TCurve* tgt = d.NewCurveByEKS(ToLine->eCode(), 0, 0))
                    Fill(d, **it, *tgt, false);
        return;
    }
    TCurve* src = AddressedLine(d, FromLine, FromLineNo);
    // Checked before PasteTarget, which may create a line: a section without a usable source must
    // not gain an empty one.
    if (!src || src->Count() == 0)
        return;
    TCurve* tgt = PasteTarget(d, true);
    // Source and target can be the same line. Clearing the target would then wipe the points about
    // to be copied.
    if (!tgt || tgt == src)
        return;
    tgt->ClearPoints();
    Fill(d, *src, *tgt, false);
}

void TD_MazDiaxForm::Do_CutPaste(TDiatomh& d)
{
    if (!ToLine)
        return;
    // A line the section must keep is emptied instead of deleted. After this call the pointer must
    // not be used again, as the line may be gone.
    const auto remove = [&d](TCurve* c) {
        if (c->isUnique())
            c->ClearPoints();
        else
            d.DelCurve(c);
    };
    if (AllFrom != 0) {
        std::vector<TCurve*> lines = SourceLines(d);
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if ((*it)->Count() > 0)
                if (TCurve* tgt = d.NewCurveByEKS(ToLine->eCode(), 0, 0)) {
                    Fill(d, **it, *tgt, true);
                    // Removal comes last because Fill reads both the points and the placement
                    // settings from the source.
                    remove(*it);
                }
        return;
    }
    TCurve* src = AddressedLine(d, FromLine, FromLineNo);
    if (!src || src->Count() == 0)
        return;
    TCurve* tgt = PasteTarget(d, true);
    if (!tgt || tgt == src)
        return;
    tgt->ClearPoints();
    // Unlike a copy, a cut hands the calculation order on as well, since the target takes the
    // place of the source.
    Fill(d, *src, *tgt, true);
    remove(src);
}

void TD_MazDiaxForm::Do_Join(TDiatomh& d)
{
    if (!ToLine)
        return;
    const auto join = [](TCurve& src, TCurve& tgt) {
        if (src.Count() == 0 || &src == &tgt)
            return;
        // The target is one of the two inputs, so the result is built in a temporary curve and
        // copied over only on success. A failed join leaves the target's points as they were.
        TCurve joined(nullptr);
        if (!JoinTwoCurves(tgt, src, joined, true, 3))
            return;
        tgt.ClearPoints();
        joined.CopyXYPointsTo(&tgt);
    };
    if (AllFrom != 0) {
        for (TCurve* src : SourceLines(d))
            if (src->Count() > 0)
                if (TCurve* tgt = d.NewCurveByEKS(ToLine->eCode(), 0, 0))
                    join(*src, *tgt);
        return;
    }
    TCurve* src = AddressedLine(d, FromLine, FromLineNo);
    TCurve* tgt = src ? PasteTarget(d, true) : nullptr;
    if (src && tgt)
        join(*src, *tgt);
}

// Alters the source lines themselves, with no target involved except for the two kinds that extend
// to an intersection.
void TD_MazDiaxForm::Do_Alter(TDiatomh& d)
{
    for (TCurve* c : SourceLines(d))
        if (c->Count() > 0)
            AlterCurve(*c, d);
    d.MeTypikh = 0;
}

void TD_MazDiaxForm::Do_Del(TDiatomh& d)
{
    if (!FromLine)
        return;
    if (AllFrom == 1 || AllFrom == 2) {
        // Lines that every section keeps are emptied, the others go.
        for (TCurve* c : SourceLines(d))
            if (c->isUnique())
                c->ClearPoints();
        if (AllFrom == 1)
            d.DelCurveByEKS(-1, FromLine->eCode(), 0, 0);
        else
            d.DelCurveByFKS(-1, FromLine->fCode(), 0, 0);
        return;
    }
    if (TCurve* c = AddressedLine(d, FromLine, FromLineNo)) {
        if (c->isUnique())
            c->ClearPoints();
        else
            d.DelCurve(c);
    }
}

void TD_MazDiaxForm::FixExtraParams(TDiatomh& d, TCurve& src, TCurve& tgt, bool WithOrder)
{
    if (!PlacedFamily(tgt.fCode))
        return;
    // The settings from the dialog apply when the user made them mandatory or when the source
    // belongs to another family. Within the same family the source's own settings are carried
    // over.
    if (testing || src.fCode != tgt.fCode) {
        FixCurveParams(d, sPars, tgt);
        return;
    }
    tgt.SetSide(src.Side());
    tgt.SetKlados(src.Klados);
    tgt.SetSnapTo(src.SnapTo());
    tgt.Setid2SnapTo(src.id2SnapTo());
    tgt.SetOrygEpix(src.OrygEpix);
    tgt.SetKlishToixioy(src.KlishToixioy);
    // Passed on only in a cut. A copy leaves its source in place, and two lines would otherwise
    // share one order.
    if (WithOrder)
        tgt.SetCalcOrder(src.CalcOrder());
}

// Applies the chosen kind of alteration to one line in place, using the section's station to read
// the diagrams. An empty line is left alone, though the section is still marked as needing
// calculation.
void TD_MazDiaxForm::AlterCurve(TCurve& c, TDiatomh& d)
{
    const int32_t k = AlterMode;
    d.CalcOk = false;
    const int32_t n = c.Count();
    if (n == 0)
        return;
    int32_t i = RefPointNo;
    if (i < 0)
        i = n + i + 1;
    // Turns the reference number into an index and holds it inside the line. With 5 points, 1
    // gives 0, -1 gives 4, 9 is held at 4 and -9 at 0.
    i = std::clamp(i - 1, 0, n - 1);
    // The typed constant plus the diagram's value at this section, so the amount can differ from
    // section to section: X = 2 with a reading of 0.5 and reversed sign gives 1.5.
    const double a = X + DiagValue(XDiag, d) * XDiagSign;
    const double b = Y + DiagValue(YDiag, d) * YDiagSign;
    const double dist = std::fabs(a);
    // These read the curve as it is at the moment of the call, so after a deletion x(0) is the new
    // first point. The count n and the index i, in contrast, stay as they were at the start.
    const auto x = [&c](int32_t j) { return c.GetX(j); };
    const auto y = [&c](int32_t j) { return c.GetY(j); };
    switch (k) {
    case 0: c.Translate(a, b, 0); break;
    // Shifts the whole line so that the reference point lands on the wanted X: from x(i) = 3 to a
    // = 5 every point moves by 2.
    case 1: c.Translate(a - x(i), 0, 0); break;
    case 2: c.Translate(0, b - y(i), 0); break;
    case 3: c.Offset(a); break;
    case 4:
        // A b of exactly -1000 is not used as a height difference; the first segment is prolonged
        // instead, which takes two points to give a direction. Otherwise a first point at (10,
        // 100) with a = -2 and b = 0.5 gets a new one before it at (8, 100.5).
        if (b != -1000) {
            c.NewPoint(0, spPoint, x(0) + a, y(0) + b, 0);
        } else if (n >= 2) {
            double ex = 0, ey = 0;
            ExtendSegment(x(1), y(1), x(0), y(0), dist, ex, ey);
            c.NewPoint(0, spPoint, ex, ey, 0);
        }
        break;
    case 5:
        // Mirror of the previous case: the point is appended after the last one, or the last
        // segment is prolonged.
        if (b != -1000) {
            c.NewPoint(n, spPoint, x(n - 1) + a, y(n - 1) + b, 0);
        } else if (n >= 2) {
            double ex = 0, ey = 0;
            ExtendSegment(x(n - 2), y(n - 2), x(n - 1), y(n - 1), dist, ex, ey);
            c.NewPoint(n, spPoint, ex, ey, 0);
        }
        break;
    case 6:
    case 7: {
        const double t = k == 6 ? a : x(i) + a;
        c.ReCalcLimits();
        double h = 0;
        int32_t at = 0;
        if (c.YatX(t, h, at, 1) && h != Undefined && at >= 0 && at < n) {
            // No second point is put on top of a vertex that already stands at t.
            if (std::fabs(x(at) - t) > Tiny) {
                TSecPoint* p = c.NewPoint(at, c.Point(at));
                p->SetX(t);
                p->SetY(h);
                // The new point was started from its neighbour, so its dimension flag and its ids
                // are reset to keep it from passing for that same point.
                p->DimSet = 0;
                p->TypPointRec.OdoId = p->TypPointRec.LvlId = p->TypPointRec.ModId = p->TypPointRec.PntId = -1;
            }
            break;
        }
        if (n < 2)
            break;
        // All points are scanned because the line need not run in order of X. A t inside this
        // range for which YatX found no height adds nothing; a t outside it prolongs the first or
        // last segment.
        double minX = x(0), maxX = x(0);
        for (int32_t j = 1; j < n; ++j) {
            minX = std::min(minX, x(j));
            maxX = std::max(maxX, x(j));
        }
        double ex = 0, ey = 0;
        if (t < minX) {
            ExtendSegment(x(1), y(1), x(0), y(0), std::fabs(t - x(0)), ex, ey);
            c.NewPoint(0, spPoint, ex, ey, 0);
        } else if (t > maxX) {
            ExtendSegment(x(n - 2), y(n - 2), x(n - 1), y(n - 1), std::fabs(t - x(n - 1)), ex, ey);
            c.NewPoint(n, spPoint, ex, ey, 0);
        }
        break;
    }
    case 8:
    case 10: {
        // A cut at the reference point itself goes by index and not by X, which also holds for a
        // line that doubles back.
        if (k == 10 && dist <= Tiny) {
            for (int32_t j = 0; j < i; ++j)
                c.DeletePoint(0);
            break;
        }
        // Fixed before the loop, since after the first deletion index i would mean another point.
        const double t = k == 8 ? a : x(i) + a;
        // Drops leading points until t falls within the first segment, then moves the first point
        // to t. With X at 0, 4, 10 and t = 6, point 0 is deleted and 4 moves to 6, leaving 6, 10.
        // If t lies beyond the whole line, one point remains.
        while (c.Count() > 1 && t > x(0)) {
            if (t >= x(1)) {
                c.DeletePoint(0);
                continue;
            }
            double cx = 0, cy = 0;
            bool found = false;
            int ca = 0, cb = 0;
            // The second segment is a tall vertical at t, so the crossing supplies the height on
            // the line at that X.
            IntersectSegments(x(0), y(0), x(1), y(1), t, -1e9, t, 1e9, cx, cy, found, ca, cb);
            if (found)
                MovePoint(c, 0, cx, cy);
            break;
        }
        break;
    }
    case 9:
    case 11: {
        if (k == 11 && dist <= Tiny) {
            while (c.Count() > i + 1)
                c.DeletePoint(c.Count() - 1);
            break;
        }
        const double t = k == 9 ? a : x(i) + a;
        // Same cut from the other end: with X at 0, 4, 10 and t = 3, point 10 is deleted and 4
        // moves to 3, leaving 0, 3.
        while (c.Count() >= 2 && t < x(c.Count() - 1)) {
            const int32_t m = c.Count() - 1;
            if (t <= x(m - 1)) {
                c.DeletePoint(m);
                continue;
            }
            double cx = 0, cy = 0;
            bool found = false;
            int ca = 0, cb = 0;
            IntersectSegments(x(m - 1), y(m - 1), x(m), y(m), t, -1e9, t, 1e9, cx, cy, found, ca, cb);
            if (found)
                MovePoint(c, m, cx, cy);
            break;
        }
        break;
    }
    case 12: c.SortByX(); break;
    case 13:
    case 14: ExtendToTomh(dist, k == 13, c, d); break;
    case 15: c.DeletePoint(i); break;
    default: break;
    }
    // Brings the limits up to date for every kind, including the moves made by MovePoint and the
    // restored end in ExtendToTomh.
    c.ReCalcLimits();
}

void TD_MazDiaxForm::ExtendToTomh(double dist, bool fromStart, TCurve& c, TDiatomh& d)
{
    // A distance of 0 means a search length of 10; the direction comes from the end being
    // extended, not from the sign typed.
    const double L = dist > 0 ? dist : 10;
    const int32_t n = c.Count();
    if (n < 2)
        return;
    // With a target ordinal of 0 there is no line to meet: nothing is made.
    TCurve* target = PasteTarget(d, false);
    if (!target || target == &c)
        return;
    const int32_t end = fromStart ? 0 : n - 1;
    const int32_t next = fromStart ? 1 : n - 2;
    // Kept so that the end can be put back when no crossing is found.
    const double ox = c.GetX(end), oy = c.GetY(end);
    double ex = 0, ey = 0;
    ExtendSegment(c.GetX(next), c.GetY(next), ox, oy, L, ex, ey);
    // The end point is moved out to the full search length for the time being, so that FindTomes
    // sees the prolonged line. The limits are refreshed to match before the search.
    MovePoint(c, end, ex, ey);
    c.ReCalcLimits();
    TTomes tomes;
    c.FindTomes(*target, tomes);
    if (tomes.GetCount() == 0) {
        MovePoint(c, end, ox, oy);
        return;
    }
    // The start takes the first crossing in the list and the end takes the last one.
    const TTomhPoint* t = tomes.GetTomh(fromStart ? 0 : tomes.GetCount() - 1, 1);
    if (t)
        MovePoint(c, end, t->X, t->Y);
    else
        MovePoint(c, end, ox, oy);
}

// ---- the run ----

std::string TD_MazDiaxForm::ConfirmText() const
{
    std::vector<std::string> lines;
    const auto name = [](const TErgasiaItem* w) { return w ? w->Name : std::string(); };
    const auto familyName = [this](const TErgasiaItem* w) {
        if (!w || !aSec || !aSec->Ergasies)
            return std::string();
        return static_cast<const TErgasies&>(*aSec->Ergasies).Family(w->fCode()).Name;
    };
    const bool fromSingle = FromLine && SingleLineWork(FromLine->eCode());
    const bool toSingle = ToLine && SingleLineWork(ToLine->eCode());
    const auto add = [&lines](const std::string& s) { lines.push_back(" - " + s); };
    // Chooses among four wordings for the source: a work with a single line, all lines of a work,
    // all of a family, or the nth line. The single-line test comes first because the ordinal means
    // nothing there.
    const auto sourceLine = [&](const char* single, const char* all, const char* family, const char* nth) {
        if (fromSingle)
            add(TranslateTextFmt(single, {name(FromLine)}));
        else if (AllFrom == 1)
            add(TranslateTextFmt(all, {name(FromLine)}));
        else if (AllFrom == 2)
            add(TranslateTextFmt(family, {familyName(FromLine)}));
        else
            add(TranslateTextFmt(nth, {FromLineNo, name(FromLine)}));
    };
    switch (aMode) {
    case 0:
        if (toSingle)
            add(TranslateTextFmt("Η γραμμή \"%s\" θα διαγραφεί οριστικά.", {name(ToLine)}));
        else if (ToLineNo > 0)
            add(TranslateTextFmt("Η %dη γραμμή \"%s\" θα διαγραφεί οριστικά.", {ToLineNo, name(ToLine)}));
        break;
    case 1:
        sourceLine("Η γραμμή \"%s\" (Αφετηρίας) θα διαγραφεί οριστικά.",
                   "Όλες οι γραμμές \"%s\" (Αφετηρίας) θα διαγραφούν οριστικά.",
                   "Όλες οι γραμμές της οικογένειας \"%s\" (Αφετηρίας) θα διαγραφούν οριστικά.",
                   "Η %dη γραμμή \"%s\" (Αφετηρίας) θα διαγραφεί οριστικά.");
        if (toSingle)
            add(TranslateTextFmt("Η γραμμή \"%s\" (Προορισμού) θα διαγραφεί οριστικά.", {name(ToLine)}));
        else if (ToLineNo != 0)
            add(TranslateTextFmt("Η %dη γραμμή \"%s\" (Προορισμού) θα διαγραφεί οριστικά.", {ToLineNo, name(ToLine)}));
        break;
    case 2:
        if (ToLineNo != 0)
            add(TranslateTextFmt("Η %dη γραμμή \"%s\" (Προορισμού) θα μεταβληθεί οριστικά.", {ToLineNo, name(ToLine)}));
        break;
    case 3:
        sourceLine("Η γραμμή \"%s\" θα μεταβληθεί οριστικά.", "Όλες οι γραμμές \"%s\" θα μεταβληθούν οριστικά.",
                   "Όλες οι γραμμές της οικογένειας \"%s\" θα μεταβληθούν οριστικά.",
                   "Η %dη γραμμή \"%s\" θα μεταβληθεί οριστικά.");
        break;
    default:
        sourceLine("Η γραμμή \"%s\" θα διαγραφεί οριστικά.", "Όλες οι γραμμές \"%s\" θα διαγραφούν οριστικά.",
                   "Όλες οι γραμμές της οικογένειας \"%s\" θα διαγραφούν οριστικά.",
                   "Η %dη γραμμή \"%s\" θα διαγραφεί οριστικά.");
        break;
    }
    // The text stays empty when no warning was added, as for a copy into a new line, and
    // CalcBtnClick then starts without asking.
    std::string text;
    for (const std::string& s : lines)
        text += (text.empty() ? "" : "\r") + s;
    return text;
}

void TD_MazDiaxForm::CalcBtnClick()
{
    if (!aSec)
        return;
    const std::string text = ConfirmText();
    if (!text.empty()) {
        const std::string question = TranslateText("Για κάθε επιλεγμένη διατομή :") + "\r" + text + "\r" +
                                     TranslateText("Θέλετε να συνεχίσετε;");
        if (ShowMessageBoxEx(question, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) !=
            mrYes)
            return;
    }
    // Only a line about to be created in a placed family needs these settings asked for. Every way
    // out of this block comes before the run, so a cancel leaves the sections unchanged.
    if (aMode <= 2 && ToLine && PlacedFamily(ToLine->fCode()) && ToLineNo == 0) {
        TD_MazSxediaPropsDlg dlg(this);
        dlg.aErg = aSec->Ergasies.get();
        dlg.SetTab(ToLine->eCode());
        // The choice to force the dialog's settings is offered for copying only.
        if (dlg.cbMandatory)
            dlg.cbMandatory->setVisible(aMode == 0);
        if (!RunPropsDialog || !RunPropsDialog(dlg))
            return;
        if (!dlg.GetParams(sPars))
            return;
        testing = dlg.cbMandatory && dlg.cbMandatory->isChecked();
    }
    // Done before the run, which can delete or refill lines that are selected in the drawing.
    if (Grx)
        Grx->ClearSelected();
    TD_DiaSelectForm::CalcBtnClick();
    // Indexed by aMode, so the order follows the mode buttons; each text takes the number of
    // selected sections.
    static const char* const reports[] = {"Ολοκληρώθηκε η αντιγραφή γραμμών σε %d διατομές.",
                                          "Ολοκληρώθηκε η αποκοπή γραμμών από %d διατομές.",
                                          "Ολοκληρώθηκε η ένωση γραμμών σε %d διατομές.",
                                          "Ολοκληρώθηκε η τροποποίηση γραμμών σε %d διατομές.",
                                          "Ολοκληρώθηκε η διαγραφή γραμμών σε %d διατομές."};
    if (aSec->Errors)
        aSec->Errors->AddMsg(secInfo, nullptr,
                             TranslateTextFmt(reports[std::clamp(aMode, 0, 4)], {SelectedCount()}), nullptr, -1);
}

void TD_MazDiaxForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia)
        return;
    TDiatomh& d = *aDia;
    // Puts the lines in id order before any ordinal is looked up, so that "second" or "last" is
    // counted by id in each section.
    d.SortAllById();
    switch (aMode) {
    case 0: Do_CopyPaste(d); break;
    case 1: Do_CutPaste(d); break;
    case 2: Do_Join(d); break;
    case 3: Do_Alter(d); break;
    default: Do_Del(d); break;
    }
    // Set for all modes, because joining and deleting do not pass through AlterCurve, which clears
    // the flag for the others.
    d.CalcOk = false;
}

}  // namespace vialtro

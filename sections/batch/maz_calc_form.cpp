/*
 * Recomputes the chosen cross sections in two steps. DoCalcPerSec writes the form's choices into
 * one section at a time, by typical section, by points or as it stands, and queues it in
 * FPrepared; DoCalcPrepared then empties the queue into one TSectionPass that computes the
 * sections together. CalcBtnClick surrounds the run with the questions before it and the report
 * after it, and errcount carries the failures from one to the other. On the form side
 * SelectTypikh, SetWay and KladosChosen change the choices, and UpdateEnabled derives from them
 * which controls are open.
 */
#include "sections/batch/maz_calc_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/project_models.h"
#include "document/road_set.h"
#include "graphics/grx.h"
#include "road/road_services.h"
#include "sections/diatomh.h"
#include "sections/pipeline/compute_section.h"
#include "sections/pipeline/section_pass.h"
#include "sections/project/sec_project_model.h"
#include "sections/sec_messages.h"
#include "sections/section_index.h"
#include "sections/typical/typ_odostrosia.h"
#include "sections/typical/typ_slopes.h"
#include "sections/typical/typ_typikh.h"
#include "ui/controls/numeric_edit.h"
#include "updates/plan_from_sections.h"
#include "updates/profile_section_updates.h"
#include "ui/context_help.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <unordered_map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Gives the addresses of the twelve default ids inside t, valid while t lives. The keeper's
// constructor and destructor both walk this list, so an id added here is saved and restored
// without further changes, provided that the array sizes follow.
std::array<int32_t*, 12> DefaultIds(TTypikh& t)
{
    return {&t.DefOdosEL,   &t.DefOdosER,   &t.DefOdosOL,   &t.DefOdosOR,   &t.DefOdosELes,  &t.DefOdosERes,
            &t.DefOdosOLes, &t.DefOdosORes, &t.DefPranOrygL, &t.DefPranEpixL, &t.DefPranOrygR, &t.DefPranEpixR};
}

// Slope kinds of the "Επίχωμα/Όρυγμα" lists.
constexpr int KindAsIs = 0, KindAuto = 1, KindEpix = 2, KindOryg = 3;

// A result other than mrYes counts as a refusal, and the caller then gives up the run.
bool AskStale(const char* What)
{
    const std::string text = TranslateText(What) + "\r\n" + TranslateText("θέλετε να γίνει ο υπολογισμός;");
    return ShowMessageBoxEx(text, TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) == mrYes;
}

// An id chosen in a list whose first entry keeps the section's own.
int32_t Chosen(const QComboBox* List, const std::vector<int32_t>& Ids)
{
    // Ids runs parallel to the list, with -1 in place 0. With Ids = {-1, 7, 9}, row 2 gives 9,
    // while row 0 and an empty list (index -1) both give -1, which the callers read as "leave the
    // section's id alone".
    const int i = List->currentIndex();
    return i > 0 && i < static_cast<int>(Ids.size()) ? Ids[static_cast<size_t>(i)] : -1;
}

QRadioButton* Radio(QWidget* Parent, const char* Caption, QButtonGroup* Group)
{
    auto* r = new QRadioButton(Tr(Caption), Parent);
    // The explicit group is needed because several independent choices share one parent widget. On
    // the branches page, for example, the three ways and the one/two branches pair would otherwise
    // exclude each other.
    Group->addButton(r);
    return r;
}

QLineEdit* NumBox(QWidget* Parent, double Value, bool AllowNegative)
{
    auto* e = new QLineEdit(Parent);
    e->setMaximumWidth(70);
    EditSetFloat(e, Value);
    // textEdited comes from the user's typing and not from text set by code, so filling the box
    // from a typical section does not run this. The number read is dropped here; Num reads the box
    // again when a section is prepared.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, AllowNegative] {
        double v = 0;
        EditGetFloat(e, v, AllowNegative);
    });
    return e;
}

}  // namespace

// Copies the default ids on construction and writes them back on destruction, so the typical
// section must outlive the keeper. With a null pointer both ends do nothing.
TTypDefaultIdsKeeper::TTypDefaultIdsKeeper(TTypikh* Typ) : FTyp(Typ)
{
    if (FTyp) {
        const auto ids = DefaultIds(*FTyp);
        for (size_t i = 0; i < ids.size(); ++i)
            FIds[i] = *ids[i];
    }
}

TTypDefaultIdsKeeper::~TTypDefaultIdsKeeper()
{
    if (FTyp) {
        const auto ids = DefaultIds(*FTyp);
        for (size_t i = 0; i < ids.size(); ++i)
            *ids[i] = FIds[i];
    }
}

// Builds the pages first and connects the signals last, because the handlers reach UpdateEnabled,
// which touches controls on all three pages. No way is checked yet when it ends: InitializeForm
// makes the first choice.
TD_MazCalcForm::TD_MazCalcForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner)
{
    setObjectName("D_MazCalcForm");
    SetHelpContext(*this, 2162);
    setWindowTitle(Tr("Μαζικός Υπολογισμός Διατομών"));
    auto* host = new QVBoxLayout(OptionsHost);
    host->setContentsMargins(0, 0, 0, 0);

    // ---- the way ----
    auto* gWay = new QGroupBox(Tr("Υπολογισμός επιλεγμένων διατομών"), OptionsHost);
    auto* wayGroup = new QButtonGroup(this);
    rbTypikh = Radio(gWay, "με τυπική διατομή", wayGroup);
    rbPoints = Radio(gWay, "με σημεία", wayGroup);
    rbAsIs = Radio(gWay, "ως έχουν", wayGroup);
    cbTypikh = new QComboBox(gWay);
    cbTypikh->setObjectName("cbTypikh");
    auto* wl = new QGridLayout(gWay);
    wl->addWidget(rbTypikh, 0, 0);
    wl->addWidget(cbTypikh, 0, 1);
    wl->addWidget(rbPoints, 1, 0);
    wl->addWidget(rbAsIs, 2, 0);
    host->addWidget(gWay);

    Pages = new QTabWidget(OptionsHost);
    host->addWidget(Pages, 1);

    // ---- branches ----
    tsKladoi = new QWidget;
    {
        auto* l = new QVBoxLayout(tsKladoi);
        auto* g = new QButtonGroup(this);
        rbKlDef = Radio(tsKladoi, "με προεπιλογές Τυπ. Διατομής", g);
        rbKlAsIs = Radio(tsKladoi, "ως έχουν", g);
        rbKlMan = Radio(tsKladoi, "με συγκεκριμένη διαμόρφωση", g);
        for (QRadioButton* r : {rbKlDef, rbKlAsIs, rbKlMan})
            l->addWidget(r);
        auto* kg = new QButtonGroup(this);
        rbKl1 = Radio(tsKladoi, "Ένας κλάδος", kg);
        rbKl2 = Radio(tsKladoi, "Δύο κλάδοι", kg);
        auto* grid = new QGridLayout;
        grid->addWidget(rbKl1, 0, 0, 1, 3);
        grid->addWidget(new QLabel(Tr("Υψ. Καταστρώματος"), tsKladoi), 1, 0);
        edDy = NumBox(tsKladoi, 0, true);
        cbYApo = new QCheckBox(Tr("από Μηκοτομή"), tsKladoi);
        grid->addWidget(edDy, 1, 1);
        grid->addWidget(cbYApo, 1, 2);
        grid->addWidget(rbKl2, 2, 0, 1, 3);
        int row = 3;
        // Each branch takes three grid rows. From row 3 the left one gets its title in 3, height
        // in 4 and axis offset in 5, and the right one follows in 6, 7 and 8.
        for (int b = 0; b < 2; ++b) {
            grid->addWidget(new QLabel(Tr(b == 0 ? "Αριστερός κλάδος" : "Δεξιός κλάδος"), tsKladoi), row++, 0, 1, 3);
            grid->addWidget(new QLabel(Tr("Υψ. Καταστρώματος"), tsKladoi), row, 0);
            edBrDy[b] = NumBox(tsKladoi, 0, true);
            cbBrYApo[b] = new QCheckBox(Tr("από Μηκοτομή"), tsKladoi);
            grid->addWidget(edBrDy[b], row, 1);
            grid->addWidget(cbBrYApo[b], row++, 2);
            grid->addWidget(new QLabel(Tr("Δχ Άξονα"), tsKladoi), row, 0);
            edBrDx[b] = NumBox(tsKladoi, 0, true);
            cbBrXApo[b] = new QCheckBox(Tr("από Διάγραμμα"), tsKladoi);
            grid->addWidget(edBrDx[b], row, 1);
            grid->addWidget(cbBrXApo[b], row++, 2);
        }
        l->addLayout(grid);
        l->addStretch();
    }
    // The page was created without a parent; addTab hands it to the tab widget, which owns it from
    // here on.
    Pages->addTab(tsKladoi, Tr("Κλάδοι"));

    // ---- carriageways and slopes ----
    tsOdoPranh = new QWidget;
    {
        auto* l = new QVBoxLayout(tsOdoPranh);
        auto* gOdo = new QGroupBox(Tr("Οδοστρωσίες"), tsOdoPranh);
        auto* og = new QButtonGroup(this);
        rbOdoDef = Radio(gOdo, "με προεπιλογές Τυπ. Διατομής", og);
        rbOdoMan = Radio(gOdo, "με συγκεκριμένη διαμόρφωση", og);
        auto* ol = new QGridLayout(gOdo);
        ol->addWidget(rbOdoDef, 0, 0, 1, 4);
        ol->addWidget(rbOdoMan, 1, 0, 1, 4);
        cbOdoL = new QComboBox(gOdo);
        cbOdoR = new QComboBox(gOdo);
        cbOdoLes = new QComboBox(gOdo);
        cbOdoRes = new QComboBox(gOdo);
        ol->addWidget(new QLabel(Tr("Αριστερά"), gOdo), 2, 0);
        ol->addWidget(cbOdoL, 2, 1);
        ol->addWidget(new QLabel(Tr("Δεξιά"), gOdo), 2, 2);
        ol->addWidget(cbOdoR, 2, 3);
        ol->addWidget(new QLabel(Tr("Εσωτερική Αρ."), gOdo), 3, 0);
        ol->addWidget(cbOdoLes, 3, 1);
        ol->addWidget(new QLabel(Tr("Εσωτερική Δεξ."), gOdo), 3, 2);
        ol->addWidget(cbOdoRes, 3, 3);
        l->addWidget(gOdo);

        auto* gPr = new QGroupBox(Tr("Πρανή"), tsOdoPranh);
        auto* pg = new QButtonGroup(this);
        rbPrDef = Radio(gPr, "με προεπιλογές Τυπ. Διατομής", pg);
        rbPrMan = Radio(gPr, "με συγκεκριμένη διαμόρφωση", pg);
        auto* pl = new QGridLayout(gPr);
        pl->addWidget(rbPrDef, 0, 0, 1, 3);
        pl->addWidget(rbPrMan, 1, 0, 1, 3);
        pl->addWidget(new QLabel(Tr("Αριστερά"), gPr), 2, 1);
        pl->addWidget(new QLabel(Tr("Δεξιά"), gPr), 2, 2);
        pl->addWidget(new QLabel(Tr("Επίχωμα/Όρυγμα"), gPr), 3, 0);
        pl->addWidget(new QLabel(Tr("Πρανή Επιχώματος"), gPr), 4, 0);
        pl->addWidget(new QLabel(Tr("Πρανή Ορύγματος"), gPr), 5, 0);
        for (int s = 0; s < 2; ++s) {
            cbPrKind[s] = new QComboBox(gPr);
            // The order of these entries must match KindAsIs to KindOryg (0 to 3), because the row
            // number itself is compared with those constants in UpdateEnabled and PrepareByTypikh.
            for (const char* k : {"Ως έχει", "Αυτόματα", "Επίχωμα", "Όρυγμα"})
                cbPrKind[s]->addItem(Tr(k));
            cbPrEpix[s] = new QComboBox(gPr);
            cbPrOryg[s] = new QComboBox(gPr);
            pl->addWidget(cbPrKind[s], 3, 1 + s);
            pl->addWidget(cbPrEpix[s], 4, 1 + s);
            pl->addWidget(cbPrOryg[s], 5, 1 + s);
        }
        l->addWidget(gPr);
        auto* obl = new QHBoxLayout;
        obl->addWidget(new QLabel(Tr("Χρήση λοξών μεγεθών"), tsOdoPranh));
        cbOblique = new QComboBox(tsOdoPranh);
        // PrepareByTypikh switches on the row: 0 leaves the section's setting, 1 decides by its
        // angle, 2 turns the oblique data off.
        for (const char* k : {"ως έχουν", "αυτόματα", "κατάργηση"})
            cbOblique->addItem(Tr(k));
        obl->addWidget(cbOblique);
        l->addLayout(obl);
        l->addStretch();
    }
    Pages->addTab(tsOdoPranh, Tr("Οδοστρ.-Πρανή"));

    // ---- topsoil ----
    tsFytika = new QWidget;
    {
        auto* l = new QGridLayout(tsFytika);
        auto* g = new QButtonGroup(this);
        rbFyDef = Radio(tsFytika, "με προεπιλογές Τυπ. Διατομής", g);
        rbFyAsIs = Radio(tsFytika, "ως έχουν", g);
        rbFyMan = Radio(tsFytika, "με συγκεκριμένη διαμόρφωση", g);
        l->addWidget(rbFyDef, 0, 0, 1, 3);
        l->addWidget(rbFyAsIs, 1, 0, 1, 3);
        l->addWidget(rbFyMan, 2, 0, 1, 3);
        cbFytFree = new QCheckBox(Tr("με ελεύθερα σημεία"), tsFytika);
        l->addWidget(cbFytFree, 3, 0, 1, 3);
        l->addWidget(new QLabel(Tr("Βάθος :"), tsFytika), 4, 0);
        edFytDepth = NumBox(tsFytika, 0, true);
        l->addWidget(edFytDepth, 4, 1);
        auto* gMode = new QGroupBox(Tr("Υπολογισμός"), tsFytika);
        auto* ml = new QVBoxLayout(gMode);
        auto* mg = new QButtonGroup(this);
        rbFytMode[0] = Radio(gMode, "κατά τμήματα", mg);
        rbFytMode[1] = Radio(gMode, "σε ζώνη από άξονα", mg);
        rbFytMode[2] = Radio(gMode, "σε ζώνη από πρανή", mg);
        for (QRadioButton* r : rbFytMode)
            ml->addWidget(r);
        l->addWidget(gMode, 5, 0, 1, 3);
        l->addWidget(new QLabel(Tr("Αριστερά"), tsFytika), 6, 1);
        l->addWidget(new QLabel(Tr("Δεξιά"), tsFytika), 6, 2);
        l->addWidget(new QLabel(Tr("Εύρος ζώνης επιχώματος"), tsFytika), 7, 0);
        l->addWidget(new QLabel(Tr("Εύρος ζώνης ορύγματος"), tsFytika), 8, 0);
        edEpixL = NumBox(tsFytika, 1, false);
        edEpixR = NumBox(tsFytika, 1, false);
        edOrygL = NumBox(tsFytika, 1, false);
        edOrygR = NumBox(tsFytika, 1, false);
        l->addWidget(edEpixL, 7, 1);
        l->addWidget(edEpixR, 7, 2);
        l->addWidget(edOrygL, 8, 1);
        l->addWidget(edOrygR, 8, 2);
        auto* gYf = new QGroupBox(Tr("Βελτίωση υφιστάμενου δρόμου"), tsFytika);
        auto* yl = new QVBoxLayout(gYf);
        cbOdoYfDel = new QCheckBox(Tr("Εξαίρεση οδοστρωσίας"), gYf);
        cbFytYfDel = new QCheckBox(Tr("Εξαίρεση φυτικών"), gYf);
        yl->addWidget(cbOdoYfDel);
        yl->addWidget(cbFytYfDel);
        l->addWidget(gYf, 9, 0, 1, 3);
        l->setRowStretch(10, 1);
    }
    Pages->addTab(tsFytika, Tr("Φυτικά"));

    // ---- reactions ----
    for (QRadioButton* r : {rbTypikh, rbPoints, rbAsIs})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // A change of way toggles two buttons, one off and one on. Acting on the one that goes
            // on runs SetWay once, when Way() already gives the new answer.
            if (on)
                SetWay(Way());
        });
    connect(cbTypikh, &QComboBox::currentIndexChanged, this, [this](int i) { SelectTypikh(i); });
    connect(rbKlDef, &QRadioButton::toggled, this, [this](bool on) {
        // Returning to the defaults also puts the one/two branches pair back to what the typical
        // section says. If that changes the pair, KladosChosen runs as well; UpdateEnabled is
        // still called for the case where it does not.
        if (on && DTyp)
            (DTyp->DyoKladoi ? rbKl2 : rbKl1)->setChecked(true);
        UpdateEnabled();
    });
    for (QRadioButton* r : {rbKl1, rbKl2})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                KladosChosen();
        });
    for (QRadioButton* r : {rbKlAsIs, rbKlMan, rbOdoDef, rbOdoMan, rbPrDef, rbPrMan, rbFyDef, rbFyAsIs, rbFyMan,
                            rbFytMode[0], rbFytMode[1], rbFytMode[2]})
        connect(r, &QRadioButton::toggled, this, [this] { UpdateEnabled(); });
    connect(cbFytFree, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    connect(edFytDepth, &QLineEdit::textEdited, this, [this] { UpdateEnabled(); });
    for (QComboBox* c : {cbPrKind[0], cbPrKind[1]})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { UpdateEnabled(); });
    // The chosen row is remembered under the present branch form, slot 1 for two branches and slot
    // 3 for one, so that KladosChosen can bring it back after a switch.
    connect(cbOdoL, &QComboBox::currentIndexChanged, this, [this](int i) { aOdoLidx[static_cast<size_t>(aKlados)] = i; });
    connect(cbOdoRes, &QComboBox::currentIndexChanged, this,
            [this](int i) { aOdoLidx[static_cast<size_t>(aKlados)] = i; });
    connect(cbOdoR, &QComboBox::currentIndexChanged, this, [this](int i) { aOdoRidx[static_cast<size_t>(aKlados)] = i; });
    connect(cbOdoLes, &QComboBox::currentIndexChanged, this,
            [this](int i) { aOdoRidx[static_cast<size_t>(aKlados)] = i; });
}

// Reads a box as a number with negatives allowed. The result is 0 when EditGetFloat leaves v
// untouched.
double TD_MazCalcForm::Num(QLineEdit* Edit) const
{
    double v = 0;
    EditGetFloat(Edit, v, true);
    return v;
}

// The value 2 stands for "as is" and is also the answer while no button is checked, as before
// InitializeForm.
int TD_MazCalcForm::Way() const { return rbTypikh->isChecked() ? 0 : rbPoints->isChecked() ? 1 : 2; }

void TD_MazCalcForm::InitializeForm()
{
    TD_DiaSelectForm::InitializeForm();
    // Signals are held back while the list is refilled, since clearing it and adding to it move
    // the current index and would run SelectTypikh on a half-filled list.
    cbTypikh->blockSignals(true);
    cbTypikh->clear();
    int pick = -1;
    if (aSec)
        for (int32_t i = 0; i < aSec->TypikhCount(); ++i)
            if (const TTypikh* t = aSec->TypikhAt(i)) {
                cbTypikh->addItem(QString::fromStdString(t->Name()));
                if (t == DTyp)
                    pick = cbTypikh->count() - 1;
            }
    // The typical section chosen before is kept if the set still has it, otherwise the last one is
    // taken. An empty list gives -1.
    if (pick < 0)
        pick = cbTypikh->count() - 1;
    cbTypikh->setCurrentIndex(pick);
    cbTypikh->blockSignals(false);
    // Forgetting the old index makes SelectTypikh reload even when the same row is picked again.
    // With an empty list pick is -1, SelectTypikh returns at once and DTyp stays null, a case
    // DoCalcPerSec handles by computing from points.
    DTyp = nullptr;
    FTypIndex = -1;
    SelectTypikh(pick);
    // A composite set is computed from points only, so that way is checked and the three buttons
    // are then locked.
    const bool composite = aSec && aSec->Composite();
    (composite ? rbPoints : rbTypikh)->setChecked(true);
    // setChecked emits nothing when the button was already checked, so SetWay is also called
    // directly to be sure that the pages match.
    SetWay(Way());
    for (QRadioButton* r : {rbTypikh, rbPoints, rbAsIs})
        r->setEnabled(!composite);
    cbTypikh->setEnabled(!composite && Way() == 0);
    cbOblique->setCurrentIndex(0);
    // The drop-down parts of the carriageway and slope lists open wider.
    for (QComboBox* c : {cbOdoL, cbOdoR, cbOdoLes, cbOdoRes, cbPrEpix[0], cbPrEpix[1], cbPrOryg[0], cbPrOryg[1]})
        c->view()->setMinimumWidth(static_cast<int>(c->width() * 1.3));
}

// Makes the typical section at Index the source of the form's values: topsoil, branch heights and
// offsets, carriageway and slope lists. A repeated index is ignored, so values the user typed
// survive a repeated selection. A negative index leaves DTyp null, and the lists then hold just
// their first entry.
void TD_MazCalcForm::SelectTypikh(int Index)
{
    if (Index == FTypIndex)
        return;
    FTypIndex = Index;
    DTyp = aSec && Index >= 0 ? aSec->TypikhAt(Index) : nullptr;
    DTypHas2Kladoys = DTyp && DTyp->Has2Kladoys();
    rbFyAsIs->setChecked(true);
    if (DTyp) {
        DFytOk = DTyp->FytDepth > 0;
        // FytType 1 to 3 maps to buttons 0 to 2. Another value, such as the 4 that ImposeFytika
        // writes for free points, has no button here and leaves the mode as it was.
        if (DTyp->FytType >= 1 && DTyp->FytType <= 3)
            rbFytMode[static_cast<size_t>(DTyp->FytType - 1)]->setChecked(true);
        EditSetFloat(edFytDepth, DTyp->FytDepth);
        EditSetFloat(edEpixL, DTyp->FytEpixLeft);
        EditSetFloat(edEpixR, DTyp->FytEpixRight);
        EditSetFloat(edOrygL, DTyp->FytOrygLeft);
        EditSetFloat(edOrygR, DTyp->FytOrygRight);
        cbOdoYfDel->setChecked(DTyp->OdoYfistamenosDel);
        cbFytYfDel->setChecked(DTyp->FytYfistamenosDel);
        aKlados = DTyp->DyoKladoi ? 1 : 3;
        // Without the block, KladosChosen would run here and reselect rows in carriageway lists
        // that still belong to the previous typical section; they are refilled further down.
        // aKlados is therefore set by hand just above.
        rbKl1->blockSignals(true);
        rbKl2->blockSignals(true);
        (DTyp->DyoKladoi ? rbKl2 : rbKl1)->setChecked(true);
        rbKl1->blockSignals(false);
        rbKl2->blockSignals(false);
        // AxesRef[2] is the reference of the single-branch form, and [0] and [1] are those of the
        // left and right branch. ImposeKladoi writes them back by the same indices.
        EditSetFloat(edDy, DTyp->AxesRef[2].Dy);
        cbYApo->setChecked(DTyp->AxesRef[2].YApoDiag == 1);
        for (int b = 0; b < 2; ++b) {
            const TDAxisRefRec& r = DTyp->AxesRef[static_cast<size_t>(b)];
            EditSetFloat(edBrDy[static_cast<size_t>(b)], r.Dy);
            cbBrYApo[static_cast<size_t>(b)]->setChecked(r.YApoDiag == 1);
            EditSetFloat(edBrDx[static_cast<size_t>(b)], r.Dx);
            cbBrXApo[static_cast<size_t>(b)]->setChecked(r.XApoDiag == 1);
        }
    }
    // In the typical way this is a passing state: SetWay below checks the defaults again. Leaving
    // rbKlDef first makes its toggled signal fire there, which an already checked button would not
    // do.
    rbKlAsIs->setChecked(true);
    rbOdoDef->setChecked(true);
    rbPrDef->setChecked(true);
    FillOdoPranhLists();
    SetWay(Way());
}

// Rebuilds the lists together with their id vectors, which must stay row for row in step. With
// left carriageways 4 and 9, OdoLIds becomes {-1, 4, 9} and the list shows the "as is" row and two
// names. Carriageways whose Side is neither 1 nor 2 are left out, while a slope whose Kind is not
// 1 goes to the cut list.
void TD_MazCalcForm::FillOdoPranhLists()
{
    OdoLIds.assign(1, -1);
    OdoRIds.assign(1, -1);
    EpixIds.assign(1, -1);
    OrygIds.assign(1, -1);
    std::vector<QString> odoL, odoR, epix, oryg;
    if (DTyp) {
        for (TTypRoot* p : DTyp->Odostrosies) {
            const auto* o = static_cast<const TTypOdostrosia*>(p);
            if (o->Side == 1) {
                OdoLIds.push_back(o->id);
                odoL.push_back(QString::fromStdString(o->Name));
            } else if (o->Side == 2) {
                OdoRIds.push_back(o->id);
                odoR.push_back(QString::fromStdString(o->Name));
            }
        }
        for (TTypRoot* p : DTyp->Pranh) {
            const auto* s = static_cast<const TTypPranes*>(p);
            (s->Kind == 1 ? EpixIds : OrygIds).push_back(s->id);
            (s->Kind == 1 ? epix : oryg).push_back(QString::fromStdString(s->Name));
        }
    }
    const auto fill = [](QComboBox* c, const std::vector<QString>& names) {
        // Signals stay blocked so that refilling does not write rows into the per-branch memory,
        // which is reset as a whole at the end.
        c->blockSignals(true);
        c->clear();
        c->addItem(Tr("Ως έχει"));
        for (const QString& n : names)
            c->addItem(n);
        c->setCurrentIndex(0);
        c->blockSignals(false);
    };
    fill(cbOdoL, odoL);
    // The inner lists are crossed: cbOdoRes offers the Side 1 carriageways and cbOdoLes the Side 2
    // ones. PrepareByTypikh reads them through the id vectors in the same crossed way, so the two
    // places must change together.
    fill(cbOdoRes, odoL);
    fill(cbOdoR, odoR);
    fill(cbOdoLes, odoR);
    for (size_t s = 0; s < 2; ++s) {
        fill(cbPrEpix[s], epix);
        fill(cbPrOryg[s], oryg);
        cbPrKind[s]->setCurrentIndex(KindAsIs);
    }
    aOdoLidx.fill(0);
    aOdoRidx.fill(0);
}

// Fits the pages to the way. Without a typical section there are no defaults to take, so the two
// default buttons are locked, the carriageway and slope page is hidden, and branches and topsoil
// fall back to "as is". Manual choices on these pages are reset by a call in either case.
void TD_MazCalcForm::SetWay(int Way)
{
    const bool typical = Way == 0;
    const int tab = Pages->indexOf(tsOdoPranh);
    Pages->setTabVisible(tab, typical);
    // Brings the branches page forward, so the page that may just have been hidden is not the one
    // left in front.
    Pages->setCurrentIndex(0);
    rbKlDef->setEnabled(typical);
    rbFyDef->setEnabled(typical);
    if (typical) {
        for (QRadioButton* r : {rbKlDef, rbOdoDef, rbPrDef, rbFyDef})
            r->setChecked(true);
    } else {
        rbKlAsIs->setChecked(true);
        rbFyAsIs->setChecked(true);
    }
    cbTypikh->setEnabled(typical && !(aSec && aSec->Composite()));
    // Called directly because the buttons above may have been in the right state already and then
    // sent no signal.
    UpdateEnabled();
}

void TD_MazCalcForm::KladosChosen()
{
    // A typical section without a two-branch form cannot be computed that way, so the choice
    // springs back. Checking rbKl1 runs this method again for one branch, which does the remaining
    // work, hence the return.
    if (rbKl2->isChecked() && Way() == 0 && !DTypHas2Kladoys) {
        rbKl1->setChecked(true);
        return;
    }
    aKlados = rbKl2->isChecked() ? 1 : 3;
    UpdateEnabled();
    const auto reselect = [](QComboBox* c, int i) {
        if (i >= 0 && i < c->count())
            c->setCurrentIndex(i);
    };
    // Brings back the rows last used with this branch form. If row 2 was picked with one branch,
    // it waits in slot 3; switching to two branches reads slot 1, which is 0 after a refill, so
    // the list shows "as is" until the user switches back.
    const int l = aOdoLidx[static_cast<size_t>(aKlados)];
    const int r = aOdoRidx[static_cast<size_t>(aKlados)];
    reselect(cbOdoL, l);
    reselect(cbOdoR, r);
}

// Recomputes the state of the controls from what is checked at the moment, with no memory of
// earlier calls, so it can be called after a change without regard to order. It also refreshes
// DKladManOk, DFytManOk and DFytOk.
void TD_MazCalcForm::UpdateEnabled()
{
    DKladManOk = rbKlMan->isChecked();
    DFytManOk = rbFyMan->isChecked();
    double depth = 0;
    EditGetFloat(edFytDepth, depth, true);
    DFytOk = depth > 0;

    rbKl1->setEnabled(DKladManOk);
    rbKl2->setEnabled(DKladManOk);
    edDy->setEnabled(DKladManOk && rbKl1->isChecked());
    cbYApo->setEnabled(DKladManOk && rbKl1->isChecked());
    for (size_t b = 0; b < 2; ++b)
        for (QWidget* w : std::initializer_list<QWidget*>{edBrDy[b], edBrDx[b], cbBrYApo[b], cbBrXApo[b]})
            w->setEnabled(DKladManOk && rbKl2->isChecked());

    const bool odoMan = rbOdoMan->isChecked();
    cbOdoL->setEnabled(odoMan);
    cbOdoR->setEnabled(odoMan);
    // With branches "as is" the form cannot know how the individual sections stand, so the inner
    // lists open if the typical section allows two branches. PrepareByTypikh then checks each
    // section's own DyoKladoi before using them.
    const bool two = rbKlAsIs->isChecked() ? DTypHas2Kladoys : rbKl2->isChecked();
    cbOdoLes->setEnabled(odoMan && two);
    cbOdoRes->setEnabled(odoMan && two);

    const bool prMan = rbPrMan->isChecked();
    // With carriageways left to the typical section, manual slopes can only be of the automatic
    // kind: the kind list is moved to that row and locked. The user still picks the fill and cut
    // slopes that the automatic choice works with.
    const bool forced = prMan && rbOdoDef->isChecked();
    for (size_t s = 0; s < 2; ++s) {
        if (forced && cbPrKind[s]->currentIndex() != KindAuto) {
            // Blocked because the kind list's signal leads back into this method.
            cbPrKind[s]->blockSignals(true);
            cbPrKind[s]->setCurrentIndex(KindAuto);
            cbPrKind[s]->blockSignals(false);
        }
        cbPrKind[s]->setEnabled(prMan && !forced);
        // Read after the forcing above, so the slope lists follow the corrected kind. Automatic
        // opens both, fill or cut opens its own, and "as is" opens neither.
        const int k = cbPrKind[s]->currentIndex();
        cbPrEpix[s]->setEnabled(prMan && (k == KindAuto || k == KindEpix));
        cbPrOryg[s]->setEnabled(prMan && (k == KindAuto || k == KindOryg));
    }

    cbFytFree->setEnabled(DFytManOk);
    const bool free = cbFytFree->isChecked();
    edFytDepth->setEnabled(DFytManOk && !free);
    for (QRadioButton* r : rbFytMode)
        r->setEnabled(DFytManOk && !free && DFytOk);
    // Zone widths matter for the two zone modes, so they stay closed for the calculation by parts
    // (button 0), for free points and for a depth of 0 or less.
    const bool zone = DFytManOk && DFytOk && !rbFytMode[0]->isChecked() && !free;
    for (QLineEdit* e : {edEpixL, edEpixR, edOrygL, edOrygR})
        e->setEnabled(zone);
    cbOdoYfDel->setEnabled(DFytManOk);
    cbFytYfDel->setEnabled(DFytManOk && DFytOk);
}

// Writes the manual branch form into the section and does nothing for the other choices, so the
// callers need no test of their own. References of the form not chosen are left as they were: with
// one branch, AxesRef[0] and [1] keep their old values.
void TD_MazCalcForm::ImposeKladoi(TDiatomh& d) const
{
    if (!rbKlMan->isChecked())
        return;
    d.ManKladoi = true;
    if (rbKl2->isChecked()) {
        d.DyoKladoi = true;
        for (size_t b = 0; b < 2; ++b) {
            TDAxisRefRec& r = d.AxesRef[b];
            r.Dy = Num(edBrDy[b]);
            r.YApoDiag = cbBrYApo[b]->isChecked() ? 1 : 0;
            r.Dx = Num(edBrDx[b]);
            r.XApoDiag = cbBrXApo[b]->isChecked() ? 1 : 0;
        }
    } else {
        d.DyoKladoi = false;
        d.AxesRef[2].Dy = Num(edDy);
        d.AxesRef[2].YApoDiag = cbYApo->isChecked() ? 1 : 0;
    }
}

void TD_MazCalcForm::ImposeFytika(TDiatomh& d) const
{
    if (!rbFyMan->isChecked())
        return;
    d.ManFytika = true;
    // Free points take precedence over the mode buttons, which may still show a mode while locked.
    // Otherwise buttons 0, 1 and 2 give types 1, 2 and 3. Depth and widths are stored for all
    // types, including those for which their boxes are locked.
    if (cbFytFree->isChecked())
        d.FytType = 4;
    else
        d.FytType = rbFytMode[0]->isChecked() ? 1 : rbFytMode[1]->isChecked() ? 2 : 3;
    d.FytDepth = Num(edFytDepth);
    d.FytEpixLeft = Num(edEpixL);
    d.FytEpixRight = Num(edEpixR);
    d.FytOrygLeft = Num(edOrygL);
    d.FytOrygRight = Num(edOrygR);
    d.FytYfistamenosDel = cbFytYfDel->isChecked();
    d.OdoYfistamenosDel = cbOdoYfDel->isChecked();
}

// The typical section that governs d, or null when the section is computed from points (MeTypikh
// neither 1 nor 2). DoCalcPrepared gives this lookup to the pass, so the MeTypikh written during
// preparation decides what happens in the computation.
TTypikh* TD_MazCalcForm::TypikhOf(const TDiatomh& d) const
{
    return (d.MeTypikh == 1 || d.MeTypikh == 2) && aSec ? aSec->TypikhById(d.TypikhId) : nullptr;
}

// Links the section to DTyp and settles branches, oblique data, carriageways, slopes and topsoil
// in turn. For each part the Man flag tells whether the section's own values or the typical
// section's defaults hold. aSec must not be null. With automatic slopes it also changes the
// defaults of DTyp itself, which is why the caller copies them straight afterwards and
// CalcBtnClick restores them after the run.
void TD_MazCalcForm::PrepareByTypikh(TDiatomh& d)
{
    // Comes first so that the form's choices are written over whatever the assignment puts into
    // the section.
    aSec->AssignTypikh(d, DTyp, false);
    d.MeTypikh = 1;
    if (rbKlMan->isChecked())
        ImposeKladoi(d);
    else if (rbKlDef->isChecked() && DTyp) {
        // The defaults are copied into the section and the manual flag is cleared. For "as is"
        // neither branch of this test runs and the section keeps its own form.
        d.ManKladoi = false;
        d.DyoKladoi = DTyp->DyoKladoi;
        d.AxesRef = DTyp->AxesRef;
    }
    switch (cbOblique->currentIndex()) {
    case 1:
        // The angle counts by size, whatever its sign: -0.2 turns the oblique data on, 0.0005 does
        // not.
        d.SetWithObliqueData(std::abs(d.Gonia) > 0.001);
        break;
    case 2:
        d.SetWithObliqueData(false);
        break;
    default:
        break;
    }
    d.ManOdos = !rbOdoDef->isChecked();
    if (d.ManOdos) {
        // A list left at its first row gives -1 and the section keeps the id it had, so one side
        // can be changed without the other.
        if (const int32_t id = Chosen(cbOdoL, OdoLIds); id >= 0)
            d.OdoLid = id;
        if (const int32_t id = Chosen(cbOdoR, OdoRIds); id >= 0)
            d.OdoRid = id;
        // Asked of the section and not of the form, after the branch step above has settled it; in
        // a mixed selection the inner carriageways thus reach just the sections with two branches.
        if (d.DyoKladoi) {
            if (const int32_t id = Chosen(cbOdoLes, OdoRIds); id >= 0)
                d.OdoLesid = id;
            if (const int32_t id = Chosen(cbOdoRes, OdoLIds); id >= 0)
                d.OdoResid = id;
        }
    } else if (DTyp) {
        d.EpilSxediaApplySingle = DTyp->EpilSxediaApplySingle;
        d.EpilSxediaApplyDouble = DTyp->EpilSxediaApplyDouble;
    }
    d.ManPranh = !rbPrDef->isChecked();
    if (d.ManPranh && DTyp) {
        const int kl = cbPrKind[0]->currentIndex();
        const int kr = cbPrKind[1]->currentIndex();
        // One automatic side is enough to take the whole section off manual slopes. The typical
        // section's defaults are first loaded with this section's own four ids, so a side left "as
        // is" keeps its slopes as candidates. The clearing comes before the loop because a side
        // set to fill or cut writes its id again there.
        if (kl == KindAuto || kr == KindAuto) {
            d.ManPranh = false;
            d.PranhLid = -1;
            d.PranhRid = -1;
            DTyp->DefPranEpixL = d.PranhELid;
            DTyp->DefPranOrygL = d.PranhOLid;
            DTyp->DefPranEpixR = d.PranhERid;
            DTyp->DefPranOrygR = d.PranhORid;
        }
        // Binds one side's ids in the section and in the typical section as references, so the
        // loop below serves both sides and writes straight into d and DTyp.
        struct TSide {
            int Kind;
            size_t List;
            int32_t& E;
            int32_t& O;
            int32_t& P;
            int32_t& DefE;
            int32_t& DefO;
        };
        TSide sides[] = {{kl, 0, d.PranhELid, d.PranhOLid, d.PranhLid, DTyp->DefPranEpixL, DTyp->DefPranOrygL},
                         {kr, 1, d.PranhERid, d.PranhORid, d.PranhRid, DTyp->DefPranEpixR, DTyp->DefPranOrygR}};
        for (TSide& s : sides) {
            const int32_t fill = Chosen(cbPrEpix[s.List], EpixIds);
            const int32_t cut = Chosen(cbPrOryg[s.List], OrygIds);
            switch (s.Kind) {
            case KindAuto:
                if (fill >= 0)
                    s.E = fill;
                if (cut >= 0)
                    s.O = cut;
                // Passes on the ids just settled. If the section has fill 3 and cut 6 and the user
                // picks fill 8 and leaves cut "as is", the defaults become 8 and 6.
                s.DefE = s.E;
                s.DefO = s.O;
                break;
            case KindEpix:
                if (fill >= 0)
                    s.E = fill;
                // A fixed kind makes its slope the active one: the picked id, or the section's own
                // fill slope when the list stays at "as is". The cut case works alike with O.
                s.P = s.E;
                break;
            case KindOryg:
                if (cut >= 0)
                    s.O = cut;
                s.P = s.O;
                break;
            default:
                break;
            }
        }
    }
    if (rbFyMan->isChecked())
        ImposeFytika(d);
    else if (rbFyDef->isChecked() && DTyp) {
        d.ManFytika = false;
        d.FytDepth = DTyp->FytDepth;
        d.FytType = DTyp->FytType;
        d.FytEpixLeft = DTyp->FytEpixLeft;
        d.FytEpixRight = DTyp->FytEpixRight;
        d.FytOrygLeft = DTyp->FytOrygLeft;
        d.FytOrygRight = DTyp->FytOrygRight;
        d.FytYfistamenosDel = DTyp->FytYfistamenosDel;
        d.OdoYfistamenosDel = DTyp->OdoYfistamenosDel;
    }
}

// Clearing MeTypikh makes TypikhOf return null for this section, so its computation gets no
// typical section even if it followed one before.
void TD_MazCalcForm::PrepareByPoints(TDiatomh& d)
{
    d.MeTypikh = 0;
    ImposeKladoi(d);
    ImposeFytika(d);
}

// MeTypikh is left alone, so a section that follows a typical section still does. Manual branches
// and topsoil are the two things the form may change.
void TD_MazCalcForm::PrepareAsIs(TDiatomh& d)
{
    ImposeKladoi(d);
    ImposeFytika(d);
}

// Prepares one section and queues it; nothing is computed here. The queue holds plain pointers, so
// the sections must stay in place until DoCalcPrepared has run.
void TD_MazCalcForm::DoCalcPerSec(TDiatomh*& aDia, int32_t)
{
    if (!aDia)
        return;
    TPrepared p{aDia};
    switch (Way()) {
    case 0:
        if (DTyp) {
            PrepareByTypikh(*aDia);
            // The slope defaults the typical section had for this section
            // (its own, when its slopes choose themselves).
            p.Defaults = {DTyp->DefPranEpixL, DTyp->DefPranOrygL, DTyp->DefPranEpixR, DTyp->DefPranOrygR};
            // Set for this way alone. For other sections Prepare leaves the typical section's
            // defaults as they are.
            p.WithDefaults = true;
            break;
        }
        // Without a typical section the section computes from its points.
        PrepareByPoints(*aDia);
        break;
    case 1:
        PrepareByPoints(*aDia);
        break;
    default:
        PrepareAsIs(*aDia);
        break;
    }
    FPrepared.push_back(p);
}

void TD_MazCalcForm::DoCalcPrepared(const std::function<void(int32_t)>& Progress)
{
    // Every prepared section on every core, with the result of computing
    // them one by one in the set's order.
    std::vector<TPrepared> prepared = std::move(FPrepared);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly before the next
    // run can add to it.
    FPrepared.clear();
    TSectionPass pass;
    for (const TPrepared& p : prepared)
        pass.Sections.push_back(p.Section);
    pass.TypikhOf = [this](TDiatomh& d) { return TypikhOf(d); };
    // Prepare writes slope defaults that differ from section to section into the typical section
    // it is given, which one shared object could not hold for several workers at once. The cast
    // relies on the clone of a TTypikh being a TTypikh.
    pass.CopyTypikh = [](const TTypikh& t) {
        return std::unique_ptr<TTypikh>(static_cast<TTypikh*>(t.CloneObject(t.Owner).release()));
    };
    pass.Diagrams = aSec ? aSec->Diagrammata() : nullptr;
    pass.AsIs = Way() == 2;
    // A positive Workers fixes the number of threads; otherwise it is chosen from the number of
    // sections.
    pass.Workers = Workers > 0 ? Workers : SectionPassWorkers(static_cast<int32_t>(prepared.size()));
    std::unordered_map<const TDiatomh*, const TPrepared*> bySection;
    // The map points into prepared, which must therefore not grow or shrink until ComputeSections
    // returns.
    for (const TPrepared& p : prepared)
        bySection[p.Section] = &p;
    // Read by the workers only: the map is complete before they start.
    pass.Prepare = [&bySection](int32_t, TDiatomh& d, TTypikh* typ) {
        const auto it = bySection.find(&d);
        if (!typ || it == bySection.end() || !it->second->WithDefaults)
            return;
        const TPrepared& p = *it->second;
        // The order is fill left, cut left, fill right, cut right, as DoCalcPerSec stored them.
        typ->DefPranEpixL = p.Defaults[0];
        typ->DefPranOrygL = p.Defaults[1];
        typ->DefPranEpixR = p.Defaults[2];
        typ->DefPranOrygR = p.Defaults[3];
    };
    pass.Progress = [&Progress](int32_t done, int32_t) { Progress(done); };
    const int32_t ok = ComputeSections(pass);
    // ComputeSections returns how many succeeded, so 12 prepared and 10 done adds 2 failures for
    // the report in CalcBtnClick.
    errcount += static_cast<int32_t>(prepared.size()) - ok;
}

// Asks and checks first, then runs, then reports. A refusal, a missing grade line or an exception
// ends it early, and the set is then not stamped with the grade line's build number.
void TD_MazCalcForm::CalcBtnClick()
{
    if (!aSec)
        return;
    if (aSec->Errors)
        aSec->Errors->ClearMsgs(secInfo);
    errcount = 0;
    if (Grx)
        Grx->ClearSelected();
    TRoadSet* rs = aSec->GetRoadSet();
    if (rs && rs->HorToLse() == 3 &&
        !AskStale("Η οριζόντια χάραξη έχει μεταβληθεί. Πρέπει να προηγηθεί ενημέρωση από Οριζοντιογραφία σε Μηκοτομή."))
        return;
    // A composite set skips this second question.
    if (rs && !aSec->Composite() && rs->HorToSec(false) == 3 &&
        !AskStale("Η οριζόντια χάραξη έχει μεταβληθεί. Πρέπει να προηγηθεί ενημέρωση από Οριζοντιογραφία σε Διατομές."))
        return;
    // A section that follows a typical section takes its height from the
    // grade line: without one nothing is computed, and the user is told.
    bool typical = Way() == 0;
    // For "as is" the sections themselves decide: a single checked one with MeTypikh other than 0
    // makes the grade line necessary, even if the rest are computed from points. The search stops
    // at the first one found.
    if (Way() == 2)
        for (int32_t i = 0; i < aSec->SecIndex.Count() && !typical; ++i)
            if (const TIndexItem* e = aSec->SecIndex[i]; e->Checked && e->Diatomh && e->Diatomh->MeTypikh != 0)
                typical = true;
    if (typical)
        if (const std::string missing = NoGradeLineFor(*aSec); !missing.empty()) {
            ShowMessageBox(missing, TMsgKind::Error);
            return;
        }
    FPrepared.clear();
    // The sections chosen, to say afterwards which of them failed.
    std::vector<int32_t> chosen;
    // Ids are noted instead of pointers, and each is looked up again after the run, so a section
    // that is no longer in the index is simply passed over.
    for (const TIndexItem* e : aSec->SecIndex)
        if (e->Checked)
            chosen.push_back(e->id);
    try {
        // The run changes the slope defaults of the typical section for the
        // sections' sake; they are put back however it ends.
        TTypDefaultIdsKeeper keep(Way() == 0 ? DTyp : nullptr);
        TD_DiaSelectForm::CalcBtnClick();
    } catch (const std::exception& e) {
        // The keeper has already put the defaults back, since leaving the try block destroys it
        // before this handler starts. Emptying the queue keeps sections of the broken run out of
        // the next one.
        FPrepared.clear();
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    if (TProject* p = aSec->Project())
        if (const TProfileModel* lse = p->LseByRoadSetId(aSec->TSec::RoadSetId())) {
            // Records which build of the grade line these sections were computed against. It
            // stands after the run so that an abandoned one does not mark the set as up to date.
            const TBuildInfo b = lse->BuildInfo();
            static_cast<TSec*>(aSec)->BuildInfo.LseBuildNo = b.LseBuildNo;
            static_cast<TSec*>(aSec)->BuildInfo.LseBuildDate = b.LseBuildDate;
        }
    // Counts the selected sections, failed ones included: with 12 selected and 2 failed, the text
    // names 12 sections and problems in 2.
    const std::string n = std::to_string(SelectedCount());
    std::string text;
    if (errcount == 0)
        text = TranslateTextFmt("Ολοκληρώθηκε ο υπολογισμός %s διατομών.", {n});
    else if (errcount == 1)
        text = TranslateTextFmt("Ολοκληρώθηκε ο υπολογισμός %s διατομών. Υπήρξε πρόβλημα σε 1 διατομή.", {n});
    else
        text = TranslateTextFmt("Ολοκληρώθηκε ο υπολογισμός %s διατομών. Υπήρξαν προβλήματα σε %s διατομές.",
                                {n, std::to_string(errcount)});
    if (aSec->Errors)
        aSec->Errors->AddMsg(secInfo, nullptr, text, nullptr, -1);
    // The user is told at once, every section not computed named with what
    // its computation said.
    std::vector<TDiatomh*> sections;
    for (const int32_t id : chosen)
        if (const int32_t at = aSec->SecIndex.idExist(id); at >= 0)
            if (TDiatomh* d = aSec->GetCSectionByIndex(at))
                sections.push_back(d);
    // The kind of message follows the list of sections not computed and not errcount, so the box
    // turns into a warning exactly when there is something to name.
    if (const std::string failed = NotComputedText(*aSec, sections); failed.empty())
        ShowMessageBox(text, TMsgKind::Information);
    else
        ShowMessageBox(text + "\n\n" + failed, TMsgKind::Warning);
    // The road set may ask for the computed widths to go to the plan road's
    // stations at once.
    if (rs && rs->AutoUpdateSecToOriz)
        if (TProject* p = aSec->Project()) {
            int32_t updated = 0, total = 0;
            if (UpdatePlanFromSections(*p, rs->Id, spEdges, updated, total)) {
                if (aSec->Errors)
                    aSec->Errors->AddMsg(
                        secInfo, nullptr,
                        TranslateTextFmt("Δρόμος \"%s\": Έγινε ενημέρωση σε %s από τις %s διατομές του Δρόμου από Διατομές.",
                                         {rs->Name, std::to_string(updated), std::to_string(total)}),
                        nullptr, -1);
                // The hook is optional and is called if one is installed, after the plan road has
                // taken the new widths.
                if (RoadServices().UpdateWorkspaceButtons)
                    RoadServices().UpdateWorkspaceButtons();
            }
        }
}

}  // namespace vialtro

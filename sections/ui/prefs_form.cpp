/*
 * Edits a set's road options, soil category figures and bench options in a dialog of three tabs.
 * SecToForm has to come first: it remembers the set and fills the boxes, and FormToTSec reads them
 * back into that same set. Typing changes the boxes only, so Cancel leaves the set alone. The two
 * defaults buttons work apart from this and exchange the category figures between the boxes and
 * program-wide values at once. The registered command compares the set before and after the dialog
 * and marks the project changed when the two differ.
 */
#include "sections/ui/prefs_form.h"

#include "core/global_texts.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "sections/earthworks/xom_pinakas.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/anab_props_frame.h"
#include "ui/controls/numeric_edit.h"
#include "ui/workwindow/common_form.h"
#include "ui/workwindow/section_commands.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// A numeric box checked while the user types.
QLineEdit* NumberBox(QWidget* parent, bool AllowNegative)
{
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(70);
    // Runs EditGetFloat for its check alone; the number in v is dropped. textEdited is sent for
    // the user's typing and not when the program sets the text.
    QObject::connect(e, &QLineEdit::textEdited, e, [e, AllowNegative] {
        double v = 0;
        EditGetFloat(e, v, AllowNegative);
    });
    return e;
}

// v starts at 0, so that is the result if EditGetFloat sets nothing. AllowNegative is chosen anew
// for each read and may differ from the one the box was made with.
double Read(QLineEdit* e, bool AllowNegative)
{
    double v = 0;
    EditGetFloat(e, v, AllowNegative);
    return v;
}

}  // namespace

// Creates the tabs and their boxes without data; SecToForm has to fill them before the dialog is
// shown.
TD_PrefsForm::TD_PrefsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("D_PrefsForm");
    setWindowTitle(Tr("Προδιαγραφές Δρόμου"));
    auto* layout = new QVBoxLayout(this);
    Tabs = new QTabWidget(this);
    layout->addWidget(Tabs);

    // ---- general ----
    auto* general = new QWidget(Tabs);
    auto* g = new QGridLayout(general);
    // The next free grid row, shared with the pair and single helpers below, which capture it by
    // reference. The last widget of a row advances it, so moving a widget means moving the
    // increment too.
    int row = 0;
    g->addWidget(new QLabel(Tr("Περιγραφή δρόμου"), general), row, 0);
    edDescription = new QLineEdit(general);
    g->addWidget(edDescription, row++, 1, 1, 4);
    g->addWidget(new QLabel(Tr("Χιλιομετρική θέση αρχής"), general), row, 0);
    edStartKm = NumberBox(general, true);
    g->addWidget(edStartKm, row++, 1);
    g->addWidget(new QLabel(Tr("Αριστερά"), general), row, 1);
    g->addWidget(new QLabel(Tr("Δεξιά"), general), row++, 3);
    // Adds a caption with a left and a right box. Index 0 goes to column 1 with its percent sign
    // in column 2, index 1 to columns 3 and 4, which puts the boxes under the two headings above.
    const auto pair = [&](const char* caption, std::array<QLineEdit*, 2>& boxes) {
        g->addWidget(new QLabel(Tr(caption), general), row, 0);
        for (int i = 0; i < 2; ++i) {
            boxes[i] = NumberBox(general, true);
            g->addWidget(boxes[i], row, 1 + 2 * i);
            g->addWidget(new QLabel("%", general), row, 2 + 2 * i);
        }
        ++row;
    };
    pair("Επίκλιση οδοστρώματος στις ευθυγραμμίες", edEpNorm);
    pair("Επίκλιση ερεισμάτων στις ευθυγραμμίες", edEpErisma);

    auto* shoulders = new QGroupBox(Tr("Ερείσματα"), general);
    auto* sl = new QGridLayout(shoulders);
    // Radio buttons with the same parent exclude each other, so this pair needs no button group.
    rbDiff = new QRadioButton(Tr("Διαφορά επικλίσεων στην αιχμή"), shoulders);
    rbOuter = new QRadioButton(Tr("Επικλίση στο εξωτερικό καμπύλης"), shoulders);
    // Checked while the user types may be negative; the sign goes on OK.
    edEpiklDiff = NumberBox(shoulders, true);
    edEpiklOuter = NumberBox(shoulders, true);
    sl->addWidget(rbDiff, 0, 0);
    sl->addWidget(edEpiklDiff, 0, 1);
    sl->addWidget(new QLabel("%", shoulders), 0, 2);
    sl->addWidget(rbOuter, 1, 0);
    sl->addWidget(edEpiklOuter, 1, 1);
    sl->addWidget(new QLabel("%", shoulders), 1, 2);
    g->addWidget(shoulders, row++, 0, 1, 5);
    // Changing the choice toggles both buttons, so the handler runs twice. It only reads the
    // present state, so the second run leaves the right boxes enabled whichever signal comes
    // first.
    connect(rbDiff, &QRadioButton::toggled, this, [this] { ErismaTypeChanged(); });
    connect(rbOuter, &QRadioButton::toggled, this, [this] { ErismaTypeChanged(); });

    // box is a reference to the member pointer, so the new edit is stored in the dialog's own
    // field.
    const auto single = [&](const QString& caption, QLineEdit*& box) {
        g->addWidget(new QLabel(caption, general), row, 0);
        box = NumberBox(general, true);
        g->addWidget(box, row, 1);
        g->addWidget(new QLabel("%", general), row++, 2);
    };
    single(Tr("Μέγιστη επίκλιση για παγγίνες"), edMaxPagina);
    single(Tr("Μέγιστη επίκλιση στέψης στρώσεων") + " " + Tr("(για υπολογισμό μήκους)"), edMaxEpiklish);
    single(Tr("Επίκλιση στραγγιστικής"), edEpiklStrag);

    auto* typMode = new QGroupBox(Tr("Τρόπος υπολογισμού τυπικής διατομής"), general);
    auto* tl = new QHBoxLayout(typMode);
    // The ids 0 and 1 carry the choice: SecToForm picks the button by id, and FormToTSec takes id
    // 1 as FirstCheckEpix being true.
    rgTypMode = new QButtonGroup(this);
    auto* cutFirst = new QRadioButton(Tr("Όρυγμα - Επίχωμα"), typMode);
    auto* fillFirst = new QRadioButton(Tr("Επίχωμα - Όρυγμα"), typMode);
    rgTypMode->addButton(cutFirst, 0);
    rgTypMode->addButton(fillFirst, 1);
    tl->addWidget(cutFirst);
    tl->addWidget(fillFirst);
    tl->addStretch(1);
    g->addWidget(typMode, row++, 0, 1, 5);
    g->setRowStretch(row, 1);
    Tabs->addTab(general, Tr("Γενικά"));

    // ---- categories ----
    auto* cats = new QWidget(Tabs);
    auto* cl = new QVBoxLayout(cats);
    auto* catRows = new QHBoxLayout;
    auto* products = new QGroupBox(Tr("Ποσοστά προϊόντων εκσκαφής"), cats);
    auto* pl = new QGridLayout(products);
    auto* moves = new QGroupBox(Tr("Κίνηση Γαιών"), cats);
    auto* ml = new QGridLayout(moves);
    pl->addWidget(new QLabel(Tr("Ονομασία κατηγορίας"), products), 0, 1);
    pl->addWidget(new QLabel(Tr("Ποσοστό %"), products), 0, 2);
    ml->addWidget(new QLabel(Tr("Ποσοστό % Καταλλήλων"), moves), 0, 0);
    ml->addWidget(new QLabel(Tr("Συντελεστής Επιπλήσματος"), moves), 0, 1);
    static constexpr std::array<const char*, 5> Rows = {"Κ1.", "Κ2.", "Κ3.", "Κ4.", "Κ5."};
    // Index k is the same category in both groups and in the set's arrays. The widgets go to row k
    // + 1 because row 0 holds the headings.
    for (int k = 0; k < 5; ++k) {
        pl->addWidget(new QLabel(Tr(Rows[k]), products), k + 1, 0);
        edName[k] = new QLineEdit(products);
        pl->addWidget(edName[k], k + 1, 1);
        edPososto[k] = NumberBox(products, false);
        pl->addWidget(edPososto[k], k + 1, 2);
        edKatal[k] = NumberBox(moves, false);
        ml->addWidget(edKatal[k], k + 1, 0);
        edSyntel[k] = NumberBox(moves, false);
        ml->addWidget(edSyntel[k], k + 1, 1);
    }
    catRows->addWidget(products, 2);
    catRows->addWidget(moves, 1);
    cl->addLayout(catRows);
    auto* defaults = new QHBoxLayout;
    btnSaveDefaults = new QPushButton(Tr("Σώσε \"Εξ' Ορισμού\""), cats);
    btnLoadDefaults = new QPushButton(Tr("Φόρτωσε \"Εξ' Ορισμού\""), cats);
    defaults->addStretch(1);
    defaults->addWidget(btnSaveDefaults);
    defaults->addWidget(btnLoadDefaults);
    cl->addLayout(defaults);
    cl->addStretch(1);
    connect(btnSaveDefaults, &QPushButton::clicked, this, [this] { SaveDefaultsClick(); });
    connect(btnLoadDefaults, &QPushButton::clicked, this, [this] { LoadDefaultsClick(); });
    Tabs->addTab(cats, Tr("Ποσοστά"));

    // ---- benches ----
    auto* benches = new QWidget(Tabs);
    auto* bl = new QVBoxLayout(benches);
    auto* benchGroup = new QGroupBox(benches);
    auto* bgl = new QVBoxLayout(benchGroup);
    bgl->setContentsMargins(2, 10, 2, 2);
    aFrame = new TD_AnabPropsFrame(benchGroup);
    bgl->addWidget(aFrame);
    bl->addWidget(benchGroup);
    bl->addStretch(1);
    Tabs->addTab(benches, Tr("Αναβαθμοί"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = new QPushButton(Tr("Εντάξει"), this);
    BtnCancel = new QPushButton(Tr("Άκυρο"), this);
    buttons->addWidget(BtnOK);
    buttons->addWidget(BtnCancel);
    layout->addLayout(buttons);
    connect(BtnOK, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // Gives the dialog a defined state, the difference chosen and its box enabled, until SecToForm
    // sets the choice of the set.
    rbDiff->setChecked(true);
    ErismaTypeChanged();
}

// Enables just the box of the chosen rule. The other keeps its number, and FormToTSec still reads
// and stores both.
void TD_PrefsForm::ErismaTypeChanged()
{
    edEpiklDiff->setEnabled(rbDiff->isChecked());
    edEpiklOuter->setEnabled(rbOuter->isChecked());
}

// Keeps only the address of the set for FormToTSec, so the set must live as long as the dialog is
// in use.
void TD_PrefsForm::SecToForm(TSecProjectModel& Sec)
{
    aSec = &Sec;
    const TSecRoadOptions& o = Sec.Options;
    EditSetText(edDescription, o.RoadDescription);
    const TRoadSet* roadSet = Sec.GetRoadSet();
    // The start chainage belongs to the road set and not to the section options. Without a road
    // set 0 is shown, and FormToTSec then stores the box's number nowhere.
    EditSetFloat(edStartKm, roadSet ? roadSet->Options.StartKilometer : 0, 3);
    for (int i = 0; i < 2; ++i) {
        EditSetFloat(edEpNorm[i], o.EpNorm[i], 1);
        EditSetFloat(edEpErisma[i], o.EpErisma[i], 1);
    }
    EditSetFloat(edEpiklDiff, o.EpiklDiff, 1);
    EditSetFloat(edEpiklOuter, o.EpiklOuterCurve, 1);
    EditSetFloat(edMaxPagina, o.MaxPaginaKlish, 1);
    EditSetFloat(edMaxEpiklish, o.MaxEpiklish, 1);
    EditSetFloat(edEpiklStrag, o.EpiklStrag, 1);
    (o.EpiklErismaType == 2 ? rbOuter : rbDiff)->setChecked(true);
    ErismaTypeChanged();
    rgTypMode->button(Sec.FirstCheckEpix ? 1 : 0)->setChecked(true);
    for (int k = 0; k < 5; ++k) {
        EditSetText(edName[k], Sec.PosostaName[k]);
        EditSetFloat(edPososto[k], Sec.Pososta[k], 1);
        EditSetFloat(edKatal[k], Sec.PosostaKatal[k], 1);
        EditSetFloat(edSyntel[k], Sec.SyntelEpipl[k], 2);
    }
    aFrame->SetData(Sec.AnabOptions);
}

// Returns without writing when SecToForm has not been called, since there is no set to write to.
void TD_PrefsForm::FormToTSec()
{
    if (!aSec)
        return;
    TSecRoadOptions& o = aSec->Options;
    EditGetText(edDescription, o.RoadDescription);
    for (int i = 0; i < 2; ++i) {
        o.EpNorm[i] = Read(edEpNorm[i], true);
        o.EpErisma[i] = Read(edEpErisma[i], true);
    }
    // The next four values are read with negatives not allowed, although their boxes accept a
    // minus while the user types. The start chainage and edEpiklStrag are read with negatives
    // allowed again.
    o.EpiklDiff = Read(edEpiklDiff, false);
    o.EpiklOuterCurve = Read(edEpiklOuter, false);
    o.MaxPaginaKlish = Read(edMaxPagina, false);
    o.MaxEpiklish = Read(edMaxEpiklish, false);
    const double startKm = Read(edStartKm, true);
    if (TRoadSet* roadSet = aSec->GetRoadSet())
        roadSet->Options.StartKilometer = startKm;
    o.EpiklStrag = Read(edEpiklStrag, true);
    // 2 stands for the slope at the outer side of the curve and 1 for the difference. SecToForm
    // shows any value other than 2 as the difference, so a stored 0 becomes 1 here.
    o.EpiklErismaType = rbOuter->isChecked() ? 2 : 1;
    // The earthwork tables' category sub-titles carry the names the set
    // holds before this change.
    if (aSec->Xomatismoi) {
        const std::string titles[3] = {TranslateText("Ποσ."), TranslateText("Εμβ."), TranslateText("Όγκ.")};
        for (int32_t t = 0; t < aSec->Xomatismoi->Count(); ++t) {
            TXomPinakas* table = aSec->Xomatismoi->Item(t);
            if (!table)
                continue;
            // Each category owns three neighbouring sub-titles from index 5 on, one for each entry
            // of titles: k = 0 fills 5 to 7, k = 1 fills 8 to 10 and k = 4 ends at 19.
            for (size_t k = 0; k < 5; ++k)
                for (size_t j = 0; j < 3; ++j)
                    table->Yposthlh[5 + 3 * k + j] = titles[j] + " " + aSec->PosostaName[k];
        }
    }
    for (int k = 0; k < 5; ++k)
        EditGetText(edName[k], aSec->PosostaName[k]);
    for (int k = 0; k < 5; ++k)
        aSec->PosostaKatal[k] = Read(edKatal[k], false);
    for (int k = 0; k < 5; ++k)
        aSec->Pososta[k] = Read(edPososto[k], false);
    for (int k = 0; k < 5; ++k)
        aSec->SyntelEpipl[k] = Read(edSyntel[k], false);
    // checkedId is -1 when no button is checked, which gives false just as id 0 does.
    aSec->FirstCheckEpix = rgTypMode->checkedId() == 1;
    aSec->AnabOptions = aFrame->Opt;
}

// The set is written before accept ends exec, so it already holds the new values when exec
// returns.
void TD_PrefsForm::OkClick()
{
    FormToTSec();
    accept();
}

// Takes what the boxes hold now, whether applied to the set or not. The set is not touched, and a
// later Cancel does not bring the earlier defaults back.
void TD_PrefsForm::SaveDefaultsClick()
{
    for (size_t k = 0; k < 5; ++k) {
        EditGetText(edName[k], PosostaNames[k]);
        PosostaDefaults[k].Percentage = Read(edPososto[k], false);
        PosostaDefaults[k].ReusablePercentage = Read(edKatal[k], false);
        PosostaDefaults[k].BulkingFactor = Read(edSyntel[k], false);
    }
}

// Fills only the boxes of the category tab, replacing what was typed there. The set gets these
// values with OK and not before.
void TD_PrefsForm::LoadDefaultsClick()
{
    for (size_t k = 0; k < 5; ++k) {
        EditSetText(edName[k], PosostaNames[k]);
        EditSetFloat(edPososto[k], PosostaDefaults[k].Percentage, 1);
        EditSetFloat(edKatal[k], PosostaDefaults[k].ReusablePercentage, 1);
        EditSetFloat(edSyntel[k], PosostaDefaults[k].BulkingFactor, 2);
    }
}

void RegisterPrefsForm()
{
    SectionCommands()["Προδιαγραφές Δρόμου"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        if (!set)
            return;
        // What the dialog edits, as saved: the set's options, the road
        // set's start chainage, the percentages of the excavated soils and
        // the benches' options.
        const auto saved = [set] {
            // A missing road set counts as 0.0, so two snapshots can still be compared. An option
            // the dialog comes to edit outside these members has to be added here, or changing it
            // alone would not mark the project.
            const TRoadSet* roadSet = set->GetRoadSet();
            return std::tuple{set->Options,       roadSet ? roadSet->Options.StartKilometer : 0.0,
                              set->Pososta,       set->PosostaName,
                              set->PosostaKatal,  set->SyntelEpipl,
                              set->FirstCheckEpix, set->AnabOptions};
        };
        // Has to be taken before exec, because OkClick already writes to the set while exec is
        // running.
        const auto before = saved();
        TD_PrefsForm form(&Form);
        form.SecToForm(*set);
        if (form.exec() != QDialog::Accepted)
            return;
        form.FormToTSec();
        // Pressing OK without altering a value leaves both snapshots equal, and the project is
        // then not marked. A set without a project has nothing to mark.
        if (TProject* project = set->Project(); project && saved() != before)
            project->MarkChanged();
    };
}

}  // namespace vialtro

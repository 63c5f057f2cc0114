// The trial page "Δοκιμές" of the typical-section panel: the typical
// diagrams shifted at the station of the typical-editing section, each
// change followed by the recomputation.
#include "core/translate.h"
#include "diagrams/model/diagramma.h"
#include "diagrams/model/diagrammata.h"
#include "document/project.h"
#include "road/horiz.h"
#include "road/road.h"
#include "sections/diatomh.h"
#include "sections/project/sec_project_model.h"
#include "sections/ui/diag_edit_form.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/typical_control_form.h"
#include "ui/screen_fit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Handed to DiagValueAt as the fallback and compared with == afterwards. The exact comparison
// works because the constant comes back without any arithmetic on it.
constexpr double NoValue = -98765;
}  // namespace

// Builds just the pair of arrows. Tag is the code of the diagram the pair shifts, and whoever
// creates the stepper connects the clicks.
TTrialStepper::TTrialStepper(QWidget* Parent, const char* Name, int32_t aTag) : QWidget(Parent), Tag(aTag)
{
    setObjectName(Name);
    Up = new QToolButton(this);
    Up->setArrowType(Qt::UpArrow);
    Up->setObjectName(QString(Name) + "Up");
    Down = new QToolButton(this);
    Down->setArrowType(Qt::DownArrow);
    Down->setObjectName(QString(Name) + "Down");
    for (QToolButton* b : {Up, Down})
        b->setFixedSize(18, 12);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(Up);
    l->addWidget(Down);
}

// Creates the controls and their connections but loads no diagram; TUpdateTrialPage does that and
// needs these widgets to exist.
void TTypicalControlForm::BuildTrialPage()
{
    T_Dok = new QWidget;
    T_Dok->setObjectName("T_Dok");
    const auto stepper = [this](const char* Name, int32_t Tag) {
        auto* s = new TTrialStepper(T_Dok, Name, Tag);
        // The stepper itself is captured, not its code, so UDClick reads Tag at the moment of the
        // click.
        connect(s->Up, &QToolButton::clicked, this, [this, s] { UDClick(s, 1); });
        connect(s->Down, &QToolButton::clicked, this, [this, s] { UDClick(s, -1); });
        return s;
    };
    // The tags are diagram codes: a negative one belongs to the left side, its positive twin to
    // the right, while 0 and 10 have no side. UDClick relies on the sign to find the partner
    // diagram.
    Mhko = stepper("Mhko", 0);
    MAxis = stepper("MAxis", 10);
    LAxis = stepper("LAxis", -1);
    RAxis = stepper("RAxis", 1);
    LOdos = stepper("LOdos", -2);
    ROdos = stepper("ROdos", 2);
    LKatast = stepper("LKatast", -3);
    RKatast = stepper("RKatast", 3);
    LEpikl = stepper("LEpikl", -4);
    REpikl = stepper("REpikl", 4);
    // The text is a placeholder until TUpdateEpiklLabels writes the value at the station.
    LKlishLbl = new QLabel("2.5%", T_Dok);
    LKlishLbl->setObjectName("LKlishLbl");
    RKlishLbl = new QLabel("2.5%", T_Dok);
    RKlishLbl->setObjectName("RKlishLbl");
    const auto speed = [this](const char* Name, const char* Hint, const QString& Text) {
        auto* b = new QToolButton(T_Dok);
        b->setObjectName(Name);
        b->setToolTip(Tr(Hint));
        b->setText(Text);
        return b;
    };
    LStrofi = speed("LStrofi", "Αριστερή στροφή", QString::fromUtf8("↰"));
    EtheiaBtt = speed("EtheiaBtt", "Ευθυγραμμία", QString::fromUtf8("↑"));
    RStrofi = speed("RStrofi", "Δεξιά στροφή", QString::fromUtf8("↱"));
    connect(LStrofi, &QToolButton::clicked, this, [this] { StrofiClick(-1); });
    connect(RStrofi, &QToolButton::clicked, this, [this] { StrofiClick(1); });
    connect(EtheiaBtt, &QToolButton::clicked, this, [this] { EtheiaBttClick(); });

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(Tr("Αριστερά"), T_Dok), 0, 1, 1, 2, Qt::AlignCenter);
    g->addWidget(new QLabel(Tr("Δεξιά"), T_Dok), 0, 3, 1, 2, Qt::AlignCenter);
    const auto title = [&](int Row, const char* Text) { g->addWidget(new QLabel(Tr(Text), T_Dok), Row, 0); };
    title(1, "Μηκοτομή");
    g->addWidget(Mhko, 1, 2, 1, 2, Qt::AlignCenter);
    title(2, "Άξονας");
    g->addWidget(MAxis, 2, 2, 1, 2, Qt::AlignCenter);
    title(3, "Ημιάξονας");
    g->addWidget(LAxis, 3, 1);
    g->addWidget(RAxis, 3, 4);
    title(4, "Οδόστρωμα");
    g->addWidget(LOdos, 4, 1);
    g->addWidget(ROdos, 4, 4);
    title(5, "Επικλίσεις");
    g->addWidget(LEpikl, 5, 1);
    g->addWidget(LKlishLbl, 5, 2);
    g->addWidget(RKlishLbl, 5, 3, Qt::AlignRight);
    g->addWidget(REpikl, 5, 4);
    auto* turns = new QHBoxLayout;
    turns->addStretch();
    turns->addWidget(LStrofi);
    turns->addWidget(EtheiaBtt);
    turns->addWidget(RStrofi);
    turns->addStretch();
    g->addLayout(turns, 6, 1, 1, 4);
    title(7, "Κατάστρωμα");
    g->addWidget(LKatast, 7, 1);
    g->addWidget(RKatast, 7, 4);

    auto* general = new QGroupBox(Tr("Γενικό διάγραμμα "), T_Dok);
    TDiagsCombo = new QComboBox(general);
    TDiagsCombo->setObjectName("TDiagsCombo");
    (new QVBoxLayout(general))->addWidget(TDiagsCombo);
    auto* change = new QGroupBox(Tr("Μεταβολή γενικού διαγράμματος"), T_Dok);
    // The 0 is provisional: TDiagsComboChange replaces it with the code of the chosen diagram.
    // This stepper bypasses UDClick, since its diagram is held in TCurDiag.
    TDiagsUpDown = new TTrialStepper(change, "TDiagsUpDown", 0);
    connect(TDiagsUpDown->Up, &QToolButton::clicked, this, [this] { TDiagsUpDownClick(1); });
    connect(TDiagsUpDown->Down, &QToolButton::clicked, this, [this] { TDiagsUpDownClick(-1); });
    (new QVBoxLayout(change))->addWidget(TDiagsUpDown, 0, Qt::AlignCenter);
    auto* edit = new QGroupBox(Tr("Διόρθωση γενικού διαγράμματος"), T_Dok);
    T_EditDiagBtn = new QPushButton(Tr("Διόρθωση διαγραμμάτων"), edit);
    T_EditDiagBtn->setObjectName("T_EditDiagBtn");
    T_EditDiagBtn->setToolTip(Tr("Διόρθωση διαγραμμάτων"));
    (new QVBoxLayout(edit))->addWidget(T_EditDiagBtn);
    btnInitialValues = new QPushButton(Tr("Αρχικοποίηση διαγραμμάτων"), T_Dok);
    btnInitialValues->setObjectName("btnInitialValues");
    // The activated signal comes from the user's choice alone, not from filling the list in code,
    // which is why TUpdateTrialPage calls TDiagsComboChange itself.
    connect(TDiagsCombo, &QComboBox::activated, this, [this] { TDiagsComboChange(); });
    connect(T_EditDiagBtn, &QPushButton::clicked, this, [this] { T_EditDiagBtnClick(); });
    connect(btnInitialValues, &QPushButton::clicked, this, [this] { btnInitialValuesClick(); });

    auto* page = new QVBoxLayout(T_Dok);
    page->addLayout(g);
    page->addWidget(general);
    page->addWidget(change);
    page->addWidget(edit);
    page->addWidget(btnInitialValues);
    page->addStretch();
    T_TypikhTabs->addTab(ScrolledPage(T_Dok), Tr("Δοκιμές"));
}

// Picks the set that the steppers act on: the typical's own diagrams while the section is in the
// ssTypicals state, otherwise those of the section. The pointer is borrowed and can be null, so
// callers test it.
TDiagrammata* TTypicalControlForm::CurDiagrammata() const
{
    if (!Sec)
        return nullptr;
    return Sec->State() == ssTypicals ? Sec->TypDiagrammata.get() : Sec->Diagrammata();
}

double TTypicalControlForm::Station() const
{
    TDiatomh* d = Sec ? Sec->TypDiatomh.get() : nullptr;
    // Without a typical section the station falls back to 0.
    return d ? d->KmAA() : 0;
}

// Shifts one whole diagram vertically by half a unit per click, so s = -1 lowers each point by
// 0.5. False means that no diagram has the code.
bool TTypicalControlForm::Step(int32_t Code, int32_t s)
{
    TDiagrammata* set = CurDiagrammata();
    TDiagramma* d = set ? set->DiagrammaByCode(Code) : nullptr;
    if (!d)
        return false;
    d->Translate(0, 0.5 * s);
    return true;
}

// Handles the ten fixed steppers. A click that passes the checks shifts the diagram, refreshes the
// hint and labels and recomputes last, so that the computation sees the shifted values.
void TTypicalControlForm::UDClick(TTrialStepper* Stepper, int32_t s)
{
    TDiagrammata* set = CurDiagrammata();
    if (!Stepper || !set)
        return;
    const int32_t c = Stepper->Tag;
    switch (c) {
    case 0:
    case 10:
    case -1:
    case 1:
    case -4:
    case 4:
        Step(c, s);
        break;
    case 2:
    case -2:
        Step(c, s);
        // Codes 3 and -3 move along with 2 and -2 on the same side, which keeps the distance
        // between the two. A missing partner is simply not moved.
        Step(c > 0 ? 3 : -3, s);
        break;
    case 3:
    case -3: {
        const double w = set->DiagValueAt(c > 0 ? 2 : -2, Station(), NoValue);
        TDiagramma* deck = set->DiagrammaByCode(c);
        const double d = deck ? deck->ValueAt(Station()) : NoValue;
        // The step is refused unless the shifted value stays strictly beyond the one of code 2 or
        // -2. With 3.5 there and 4.0 here, a step down gives 3.5, and 3.5 < 3.5 is false, so
        // nothing moves or is recomputed; from 4.5 the step to 4.0 passes. A missing diagram on
        // either side also refuses.
        if (w == NoValue || d == NoValue || !(w < d + 0.5 * s))
            return;
        Step(c, s);
        break;
    }
    default:
        break;
    }
    TFixHint(Stepper);
    TUpdateEpiklLabels();
    UpdateTypikh(true);
}

// Turns the crossfall towards one side in half-unit steps. The side opposite the turn rises first,
// and the other starts to fall once the two form one straight slope.
void TTypicalControlForm::StrofiClick(int32_t Tag)
{
    TDiagrammata* set = CurDiagrammata();
    if (!set)
        return;
    // Both values are read before any shift, because the test below compares the state from before
    // the click.
    const double vL = set->DiagValueAt(-4, Station(), NoValue);
    const double vR = set->DiagValueAt(4, Station(), NoValue);
    if (Tag < 0) {
        Step(4, 1);
        // With both sides at -2.5, the first click takes the right to -2.0; -2.5 > 2.0 is false,
        // so the left stays. That repeats until the right stands at 2.5, where -2.5 > -3.0 holds
        // and the sides go on together to 3.0 and -3.0. If either value is missing, the fallback
        // makes the test false.
        if (vL > -vR - 0.5)
            Step(-4, -1);
    } else {
        Step(-4, 1);
        if (vR > -vL - 0.5)
            Step(4, -1);
    }
    TFixHint(LEpikl);
    TFixHint(REpikl);
    TUpdateEpiklLabels();
    UpdateTypikh(true);
}

// Puts both crossfalls back to the section's normal values. Every point of the two diagrams is
// overwritten, so any variation along the road is lost, not just the value at this station.
void TTypicalControlForm::EtheiaBttClick()
{
    TDiagrammata* set = CurDiagrammata();
    if (!set || !Sec)
        return;
    for (auto [code, normal] : {std::pair{-4, Sec->Options.EpNorm[0]}, std::pair{4, Sec->Options.EpNorm[1]}})
        if (TDiagramma* d = set->DiagrammaByCode(code))
            for (int32_t i = 0; i < d->Count(); ++i)
                d->Point(i)->Y = -normal;
    TFixHint(LEpikl);
    TFixHint(REpikl);
    TUpdateEpiklLabels();
    UpdateTypikh(true);
}

// Rewrites the tooltip with the diagram's name and its value at the station, or clears it when no
// diagram has the stepper's code.
void TTypicalControlForm::TFixHint(TTrialStepper* Stepper)
{
    TDiagrammata* set = CurDiagrammata();
    TDiagramma* d = set && Stepper ? set->DiagrammaByCode(Stepper->Tag) : nullptr;
    if (!d) {
        if (Stepper)
            Stepper->setToolTip({});
        return;
    }
    const int32_t c = Stepper->Tag;
    double v = d->ValueAt(Station());
    const bool crossfall = c == 4 || c == -4;
    if (crossfall)
        v = -v;
    // Diagrams with codes from 100 up carry their own names; lower codes take theirs from the
    // fixed table.
    const std::string name = c >= 100 ? d->NameShort() : DiagramKindNames(c).Short;
    char text[512];
    std::snprintf(text, sizeof text, "%s (%0.1f%s)", name.c_str(), v, crossfall ? "%" : "m");
    Stepper->setToolTip(QString::fromUtf8(text));
}

void TTypicalControlForm::TUpdateEpiklLabels()
{
    TDiagrammata* set = CurDiagrammata();
    const auto show = [&](QLabel* l, int32_t code) {
        const double a = set ? set->DiagValueAt(code, Station(), NoValue) : NoValue;
        if (a == NoValue) {
            l->clear();
            return;
        }
        char text[64];
        // Adding 0.0 removes a negative zero: a stored 0 negated is -0.0, which would print as
        // "-0.0%".
        std::snprintf(text, sizeof text, "%.1f%%", -a + 0.0);
        l->setText(QString::fromUtf8(text));
    };
    show(LKlishLbl, -4);
    show(RKlishLbl, 4);
    TFixHint(TDiagsUpDown);
}

// Rebuilds the list of general diagrams and all hints. The entries hold raw pointers into the set,
// so this has to run after anything that adds or removes diagrams.
void TTypicalControlForm::TUpdateTrialPage()
{
    TDiagsCombo->clear();
    TCurDiag = nullptr;
    if (TDiagrammata* set = CurDiagrammata())
        for (int32_t i = 0; i < set->Count(); ++i)
            if (TDiagramma* d = set->GetDiagramma(i)) {
                const int32_t a = std::abs(d->Code);
                // These diagrams have steppers of their own on the page, so the list holds just
                // the rest.
                if (a == 0 || a == 1 || a == 2 || a == 3 || a == 4 || a == 10)
                    continue;
                TDiagsCombo->addItem(Q(d->NameShort()), QVariant::fromValue(static_cast<void*>(d)));
            }
    // The last entry is selected; an empty list gives -1, which selects nothing.
    TDiagsCombo->setCurrentIndex(TDiagsCombo->count() - 1);
    TDiagsComboChange();
    for (TTrialStepper* s : {Mhko, MAxis, LAxis, RAxis, LOdos, ROdos, LKatast, RKatast, LEpikl, REpikl})
        TFixHint(s);
}

void TTypicalControlForm::TDiagsComboChange()
{
    // With no entry selected the data is an invalid QVariant, which converts to a null pointer and
    // disables the stepper below.
    TCurDiag = static_cast<TDiagramma*>(TDiagsCombo->currentData().value<void*>());
    TDiagsUpDown->Tag = TCurDiag ? TCurDiag->Code : 0;
    TDiagsUpDown->setEnabled(TCurDiag != nullptr);
    TFixHint(TDiagsUpDown);
}

void TTypicalControlForm::TDiagsUpDownClick(int32_t s)
{
    if (!TCurDiag)
        return;
    TCurDiag->Translate(0, 0.5 * s);
    TUpdateEpiklLabels();
    UpdateTypikh(true);
}

// Edits the typical's diagrams even when the steppers act on the section's own set.
void TTypicalControlForm::T_EditDiagBtnClick()
{
    if (!Sec || !Sec->TypDiagrammata)
        return;
    TDiagEditFrm editor(this);
    editor.SetDiagrammata(DForm ? DForm->Project : nullptr, Sec->TypDiagrammata.get());
    // ExecDiagramEditor, when set, runs the editor in place of the modal loop.
    if (ExecDiagramEditor)
        ExecDiagramEditor(editor);
    else
        editor.exec();
    // The editor's result is not consulted. The list is rebuilt in any case, because TCurDiag may
    // point to a diagram that was removed in the editor.
    TUpdateTrialPage();
    UpdateTypikh(true);
}

// Resets the typical's diagrams from the options of the section's road. Diagrams with codes from
// 100 up are dropped and made again from the section's own set. Nothing happens unless both the
// road and the typical's set are found.
void TTypicalControlForm::btnInitialValuesClick()
{
    TProject* project = DForm ? DForm->Project : nullptr;
    const auto* plan = project ? dynamic_cast<const THoriz*>(project->Horiz.get()) : nullptr;
    TRoad* road = plan && Sec ? plan->RoadByRoadSetID(Sec->RoadSetId()) : nullptr;
    TDiagrammata* typ = Sec ? Sec->TypDiagrammata.get() : nullptr;
    if (!road || !typ)
        return;
    const TRoadOptions& o = road->Options;
    // Runs backwards because erasing moves the later entries down: removing index 3 leaves 0 to 2
    // where they were.
    for (int32_t i = typ->Count() - 1; i >= 0; --i) {
        TDiagramma* d = typ->GetDiagramma(i);
        if (!d)
            continue;
        if (d->Code >= 100) {
            typ->Diags.erase(typ->Diags.begin() + i);
            continue;
        }
        double v = 0;
        switch (d->Code) {
        case -1: v = o.SecAxisLeft; break;
        case 1: v = o.SecAxisRight; break;
        case -2: v = o.PlatosLeft; break;
        case 2: v = o.PlatosRight; break;
        // The two options are added: PlatosLeft 3.5 with ErismaLeft 1.5 gives 5.0.
        case -3: v = o.PlatosLeft + o.ErismaLeft; break;
        case 3: v = o.PlatosRight + o.ErismaRight; break;
        case -4: v = -o.EpNormLeft; break;
        case 4: v = -o.EpNormRight; break;
        // This continues the for loop, so a diagram with another code, such as 0 or 10, keeps its
        // points.
        default: continue;
        }
        d->ClearPoints();
        // Two points of equal height make the diagram a flat line.
        d->NewPoint(0, v);
        d->NewPoint(10, v);
    }
    if (TDiagrammata* own = Sec->Diagrammata())
        for (int32_t i = 0; i < own->Count(); ++i)
            if (TDiagramma* src = own->GetDiagramma(i); src && src->Code >= 100 && src->Count() > 0) {
                TDiagramma& copy = typ->NewDiagramma(src->Code, src->Name + typ->Name);
                copy.Code = src->Code;
                // Just the height of the first point is taken over, so a diagram that varies along
                // the road becomes flat in the typical.
                const double v = src->Points().front().Y;
                copy.NewPoint(0, v);
                copy.NewPoint(10, v);
            }
    // The list entries and TCurDiag may still refer to the diagrams erased above, so the page is
    // refreshed before the recomputation.
    TUpdateTrialPage();
    UpdateTypikh(true);
}

}  // namespace vialtro

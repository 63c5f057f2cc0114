// The vertex data dialog: its tabs, the completion of each curve group from
// the values the user types, the suggestions, applying into the vertex and
// moving to the neighbouring vertices.
#include "document/prefs.h"
#include "document/project.h"
#include "document/undo.h"
#include "geometry/basket_curve.h"
#include "geometry/clothoid.h"
#include "geometry/egg_curve.h"
#include "geometry/plane_geometry.h"
#include "road/horiz.h"
#include "road/road.h"
#include "road/road_pi.h"
#include "road/road_services.h"
#include "road/road_two_vertex.h"

#include "core/global_texts.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "plan/ui/koryfh_form.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_workspace.h"
#include "ui/line_edit_numbers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace vialtro {

namespace {

// Carries one road vertex between the road and a set of tabs, one tab per curve group.
// FillFormFromKoryfh copies the vertex into a working record (Kloth, Kanistr or Egg), each
// keystroke reads the changed edits into that record and completes the rest, and
// FillKoryfhFromForm writes the record to the vertex inside an undo block. Koryfh is the road's
// own vertex, while TempKoryfh is the one displayed, which after a change of curve type is a trial
// vertex held by TempOwned. The road can change or vanish while the dialog is open, so handlers
// call CurrentVertex before they touch either. UserEdit records whether there is anything left to
// apply.
QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// Fixed notation with the given decimals, trailing zeros dropped.
QString Num(double v, int decimals = 6)
{
    // Infinities and NaN from a calculation that broke down are shown as 0, so the edit always
    // holds a number that can be read back.
    if (!std::isfinite(v))
        return "0";
    QString s = QString::number(v, 'f', decimals);
    // Zeros are dropped only behind a decimal point. 12.5 with 3 decimals goes "12.500", "12.5",
    // and 3 becomes "3.000", "3.", "3", but a text without a point, such as "100", has to keep its
    // zeros.
    if (s.contains('.')) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith('.'))
            s.chop(1);
    }
    // A tiny negative value rounds to "-0.000000", which the loop above has cut down to "-0".
    if (s == "-0")
        s = "0";
    return s;
}

// Writes a calculated value and marks the edit as untouched, so that Read skips it afterwards. The
// record therefore keeps its full precision: 57.29578 shown with 3 decimals reads "57.296", yet
// the next completion still works with 57.29578. setText does not emit textEdited, so showing a
// value starts no new completion.
void Show(QLineEdit* e, double v, int decimals = 6)
{
    e->setText(Num(v, decimals));
    e->setModified(false);
}

// The edit's value when the user changed it since it was last written.
void Read(const QLineEdit* e, double& v)
{
    if (e->isModified())
        v = EditReal(e);
}

// A labelled edit in the grid at (row, column pair).
QLineEdit* GridEdit(QWidget* owner, QGridLayout* grid, int row, int col, const char* name, const char* caption)
{
    // Each field takes two grid columns, the label in col and the edit in col + 1, so callers
    // place fields side by side at columns 0, 2 and 4.
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    e->setFixedWidth(90);
    auto* l = new QLabel(Tr(caption), owner);
    l->setBuddy(e);
    grid->addWidget(l, row, col);
    grid->addWidget(e, row, col + 1);
    return e;
}

// The largest A/R accepted for a clothoid in SolveEggGroup. With A² = R·L and a turning angle of
// L/(2R), A = √π·R gives exactly 90°. For R = 100 the limit is A = 177.245, where L = 314.159 and
// the angle is 1.5708 rad.
constexpr double SqrtPi = 1.7724538509055159;

// The dialog constructed last, handed out by Shared(). The QPointer turns null by itself when the
// dialog is destroyed.
QPointer<TKoryfhForm> SharedDialog;

}  // namespace

TKoryfhForm::TKoryfhForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("KoryfhForm");
    setWindowTitle(Tr("Στοιχεία Κορυφής"));
    auto* top = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    head->addWidget(new QLabel(Tr("Είδος Καμπύλης"), this), 0, 0);
    cmbKoryfiType = new QComboBox(this);
    cmbKoryfiType->setObjectName("cmbKoryfiType");
    // The combo's rows follow the index that KoryfhComboKorType takes, up to its first negative
    // answer. The same index is used later to get the type back, so nothing may be inserted or
    // sorted in the combo itself.
    for (int i = 0; KoryfhComboKorType(i) >= 0; ++i)
        cmbKoryfiType->addItem(QString::fromStdString(KorTypeName(KoryfhComboKorType(i))));
    head->addWidget(cmbKoryfiType, 0, 1, 1, 3);
    edName = GridEdit(this, head, 1, 0, "edName", "Όνομα");
    edName->setReadOnly(true);
    edBeta = GridEdit(this, head, 2, 0, "edBeta", "Γωνία β (°)");
    edBeta->setReadOnly(true);
    edBeta2 = GridEdit(this, head, 2, 2, "edBeta2", "Γωνία γ (°)");
    edBeta2->setReadOnly(true);
    // GridEdit returns only the edit, so the label is fetched from its grid cell. It is kept
    // because its caption changes when the field shows the second vertex's angle.
    lblBeta2 = qobject_cast<QLabel*>(head->itemAtPosition(2, 2)->widget());
    top->addLayout(head);

    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");
    // Adds a tab with one group box and returns the group's grid. The group is stored through the
    // reference, and the order of the calls fixes the tab numbers used elsewhere: 0 clothoid, 1
    // two-vertex curves, 2 basket, 3 parabola.
    auto page = [this](const char* caption, QGroupBox*& group) {
        auto* w = new QWidget(Pages);
        auto* l = new QVBoxLayout(w);
        group = new QGroupBox(Tr("Παράμετροι καμπύλης"), w);
        l->addWidget(group);
        Pages->addTab(w, Tr(caption));
        return new QGridLayout(group);
    };
    // Clothoid.
    QGridLayout* g = page("Κλωθοειδής", gbClassic);
    edWay1_R = GridEdit(gbClassic, g, 0, 0, "edWay1_R", "Ακτίνα κυκλικού τόξου  (m)");
    edWay1_A1 = GridEdit(gbClassic, g, 1, 0, "edWay1_A1", "Παράμετρος");
    edWay1_A2 = GridEdit(gbClassic, g, 1, 2, "edWay1_A2", "Παράμετρος");
    edWay1_L1 = GridEdit(gbClassic, g, 2, 0, "edWay1_L1", "Μήκος (m)");
    edWay1_L2 = GridEdit(gbClassic, g, 2, 2, "edWay1_L2", "Μήκος (m)");
    edWay1_e1 = GridEdit(gbClassic, g, 3, 0, "edWay1_e1", "Εκτροπή (m)");
    edWay1_e2 = GridEdit(gbClassic, g, 3, 2, "edWay1_e2", "Εκτροπή (m)");
    lblParamMinMax = new QLabel("(Min Max)", gbClassic);
    lblParamMinMax->setObjectName("lblParamMinMax");
    g->addWidget(lblParamMinMax, 4, 0, 1, 3);
    btnDefaultsClassic = new QPushButton(Tr("Αρχ. Τιμές"), gbClassic);
    btnDefaultsClassic->setObjectName("btnDefaultsClassic");
    g->addWidget(btnDefaultsClassic, 4, 3);
    mnuClassic = new QMenu(this);
    connect(mnuClassic->addAction(Tr("Υπολογισμός ελάχιστης παραμέτρου")), &QAction::triggered, this,
            [this] { SetClassicLengths(1); });
    connect(mnuClassic->addAction(Tr("Υπολογισμός μέγιστης παραμέτρου")), &QAction::triggered, this,
            [this] { SetClassicLengths(2); });
    connect(mnuClassic->addAction(Tr("Υπολογισμός μέσης παραμέτρου")), &QAction::triggered, this,
            [this] { SetClassicLengths(0); });
    btnDefaultsClassic->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(btnDefaultsClassic, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuClassic->popup(btnDefaultsClassic->mapToGlobal(p)); });
    connect(btnDefaultsClassic, &QPushButton::clicked, this, [this] { SetClassicLengths(1); });
    // textEdited is emitted for the user's typing and not for setText, so the values that
    // CalcRestClassic writes back do not call it again.
    for (QLineEdit* e : {edWay1_R, edWay1_A1, edWay1_A2, edWay1_L1, edWay1_L2, edWay1_e1, edWay1_e2})
        connect(e, &QLineEdit::textEdited, this, [this] { CalcRestClassic(); });

    // Two-vertex curves.
    g = page("Ωοειδής", gbEgg);
    edWay2_R1 = GridEdit(gbEgg, g, 0, 0, "edWay2_R1", "Ακτίνα κυκλ. τόξου  (m)");
    edWay2_R2 = GridEdit(gbEgg, g, 0, 2, "edWay2_R2", "Ακτίνα κυκλ. τόξου  (m)");
    edWay2_A1 = GridEdit(gbEgg, g, 1, 0, "edWay2_A1", "Παράμετρος Κλωθ.");
    edWay2_A2 = GridEdit(gbEgg, g, 1, 2, "edWay2_A2", "Παράμετρος Κλωθ.");
    edWay2_L1 = GridEdit(gbEgg, g, 2, 0, "edWay2_L1", "Μήκος Κλωθ. (m)");
    edWay2_L2 = GridEdit(gbEgg, g, 2, 2, "edWay2_L2", "Μήκος Κλωθ. (m)");
    edWay2_e1 = GridEdit(gbEgg, g, 3, 0, "edWay2_e1", "Εκτροπή (m)");
    edWay2_e2 = GridEdit(gbEgg, g, 3, 2, "edWay2_e2", "Εκτροπή (m)");
    BtnDefaults = new QPushButton(Tr("Αρχ. Τιμές"), gbEgg);
    BtnDefaults->setObjectName("BtnDefaults");
    g->addWidget(BtnDefaults, 4, 3);
    gbEggValues = new QGroupBox(Tr("Στοιχεία Ωοειδούς"), gbEgg);
    gbEggValues->setObjectName("gbEggValues");
    auto* ge = new QGridLayout(gbEggValues);
    edWay2_A0 = GridEdit(gbEggValues, ge, 0, 0, "edWay2_A0", "Παράμετρος");
    edWay2_L0 = GridEdit(gbEggValues, ge, 0, 2, "edWay2_L0", "Μήκος  (m)");
    edWay2_e01 = GridEdit(gbEggValues, ge, 1, 0, "edWay2_e01", "Εκτροπή (m)");
    edWay2_e02 = GridEdit(gbEggValues, ge, 1, 2, "edWay2_e02", "Εκτροπή (m)");
    for (QLineEdit* e : {edWay2_A0, edWay2_L0, edWay2_e01, edWay2_e02})
        e->setReadOnly(true);
    g->addWidget(gbEggValues, 5, 0, 1, 4);
    connect(BtnDefaults, &QPushButton::clicked, this, [this] { EggDefaultsClick(); });
    mnuEgg = new QMenu(this);
    mnuCalcR1R2 = mnuEgg->addAction(Tr("Υπολογισμός R1, R2"));
    mnuCalcR2 = mnuEgg->addAction(Tr("Υπολογισμός R2 από R1"));
    mnuCalcR1 = mnuEgg->addAction(Tr("Υπολογισμός R1 από R2"));
    mnuCalcR2fromd = mnuEgg->addAction(Tr("Υπολογισμός R2 από R1, ε"));
    mnuCalcR1fromd = mnuEgg->addAction(Tr("Υπολογισμός R1 από R2, ε"));
    connect(mnuCalcR1R2, &QAction::triggered, this, [this] { EggDefaultsClick(); });
    connect(mnuCalcR2, &QAction::triggered, this, [this] { EggRadiusFromOther(true); });
    connect(mnuCalcR1, &QAction::triggered, this, [this] { EggRadiusFromOther(false); });
    connect(mnuCalcR2fromd, &QAction::triggered, this, [this] { EggRadiusFromAngle(true); });
    connect(mnuCalcR1fromd, &QAction::triggered, this, [this] { EggRadiusFromAngle(false); });
    connect(mnuEgg, &QMenu::aboutToShow, this, [this] { EggMenuPopup(); });
    // This signal comes only while the button's context menu policy is CustomContextMenu, which
    // FillFormFromKoryfh switches on for the egg curve and off for the other two curves of this
    // tab.
    connect(BtnDefaults, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { mnuEgg->popup(BtnDefaults->mapToGlobal(p)); });
    // The question for ε goes through a replaceable function, so EggRadiusFromAngle can run
    // without the modal input box. The contract is that text holds the suggestion on entry and is
    // changed only when true is returned.
    AskText = [this](const QString& caption, const QString& prompt, QString& text) {
        bool ok = false;
        const QString typed = QInputDialog::getText(this, caption, prompt, QLineEdit::Normal, text, &ok);
        if (ok)
            text = typed;
        return ok;
    };
    // The edit is passed along because the two-vertex solution depends on what was typed: one
    // radius is held and the other follows.
    for (QLineEdit* e : {edWay2_R1, edWay2_R2, edWay2_A1, edWay2_A2, edWay2_L1, edWay2_L2, edWay2_e1, edWay2_e2})
        connect(e, &QLineEdit::textEdited, this, [this, e] { CalcRestEgg(e); });

    // Basket.
    g = page("Κανιστροειδής", gbKanistr);
    edWay3_R1 = GridEdit(gbKanistr, g, 0, 0, "edWay3_R1", "Ακτίνα (m)");
    edWay3_R = GridEdit(gbKanistr, g, 0, 2, "edWay3_R", "Ακτίνα (m)");
    edWay3_R2 = GridEdit(gbKanistr, g, 0, 4, "edWay3_R2", "Ακτίνα (m)");
    edWay3_e1 = GridEdit(gbKanistr, g, 1, 0, "edWay3_e1", "Παρέκκλιση (m)");
    edWay3_e2 = GridEdit(gbKanistr, g, 1, 4, "edWay3_e2", "Παρέκκλιση (m)");
    edWay3_f1 = GridEdit(gbKanistr, g, 2, 0, "edWay3_f1", "φ (°)");
    edWay3_f3 = GridEdit(gbKanistr, g, 2, 2, "edWay3_f3", "φ (°)");
    edWay3_f2 = GridEdit(gbKanistr, g, 2, 4, "edWay3_f2", "φ (°)");
    edWay3_KA1 = GridEdit(gbKanistr, g, 3, 0, "edWay3_KA1", "ΚΑ (m)");
    edWay3_KA2 = GridEdit(gbKanistr, g, 3, 4, "edWay3_KA2", "ΚΑ (m)");
    edWay3_f3->setReadOnly(true);
    for (QLineEdit* e : {edWay3_R1, edWay3_R, edWay3_R2, edWay3_e1, edWay3_e2, edWay3_f1, edWay3_f2, edWay3_KA1,
                         edWay3_KA2})
        connect(e, &QLineEdit::textEdited, this, [this] { CalcRestKanistr(); });

    // Parabola.
    g = page("Παραβολή", gbCubic);
    edWay4_R = GridEdit(gbCubic, g, 0, 0, "edWay4_R", "Ακτίνα κυκλικού τόξου  (m)");
    edWay4_L1 = GridEdit(gbCubic, g, 1, 0, "edWay4_L1", "Προβολή (m)");
    edWay4_L2 = GridEdit(gbCubic, g, 1, 2, "edWay4_L2", "Προβολή (m)");
    edWay4_LL1 = GridEdit(gbCubic, g, 2, 0, "edWay4_LL1", "Μήκος (m)");
    edWay4_LL2 = GridEdit(gbCubic, g, 2, 2, "edWay4_LL2", "Μήκος (m)");
    edWay4_e1 = GridEdit(gbCubic, g, 3, 0, "edWay4_e1", "Εκτροπή (m)");
    edWay4_e2 = GridEdit(gbCubic, g, 3, 2, "edWay4_e2", "Εκτροπή (m)");
    edWay4_A1 = GridEdit(gbCubic, g, 4, 0, "edWay4_A1", "Παράμετρος");
    edWay4_A2 = GridEdit(gbCubic, g, 4, 2, "edWay4_A2", "Παράμετρος");
    auto* types = new QGroupBox(Tr("Τύπος παραβολής"), gbCubic);
    auto* tl = new QVBoxLayout(types);
    const char* names[5] = {"Κυβική", "Κυβική ΟΣΕ", "Συμμετρική SPTC", "Κυβική διορθωμένη", "4ου Βαθμού"};
    for (int i = 0; i < 5; ++i) {
        ParabGroup[i] = new QRadioButton(Tr(names[i]), types);
        tl->addWidget(ParabGroup[i]);
        // clicked comes from the user's action and not from setChecked, so selecting a button
        // while the page is being filled starts no calculation.
        connect(ParabGroup[i], &QRadioButton::clicked, this, [this] { CalcRestCubic(); });
    }
    ParabGroup[0]->setChecked(true);
    g->addWidget(types, 0, 4, 5, 1);
    for (QLineEdit* e : {edWay4_R, edWay4_L1, edWay4_L2, edWay4_LL1, edWay4_LL2, edWay4_e1, edWay4_e2, edWay4_A1,
                         edWay4_A2})
        connect(e, &QLineEdit::textEdited, this, [this] { CalcRestCubic(); });
    top->addWidget(Pages);

    auto* buttons = new QHBoxLayout;
    BtnLeft = new QPushButton("<", this);
    BtnLeft->setObjectName("BtnLeft");
    BtnLeft->setToolTip(Tr("Προηγούμενη Κορυφή"));
    BtnRight = new QPushButton(">", this);
    BtnRight->setObjectName("BtnRight");
    BtnRight->setToolTip(Tr("Επόμενη Κορυφή"));
    buttons->addWidget(BtnLeft);
    buttons->addWidget(BtnRight);
    buttons->addStretch(1);
    OKButton = new QPushButton(Tr("Εντάξει"), this);
    OKButton->setObjectName("OKButton");
    CancelButton = new QPushButton(Tr("Άκυρο"), this);
    CancelButton->setObjectName("CancelButton");
    ApplyButton = new QPushButton(Tr("Εφαρμογή"), this);
    ApplyButton->setObjectName("ApplyButton");
    ApplyButton->setEnabled(false);
    for (QPushButton* b : {OKButton, CancelButton, ApplyButton})
        buttons->addWidget(b);
    top->addLayout(buttons);
    connect(BtnLeft, &QPushButton::clicked, this, [this] { BtnLeftClick(); });
    connect(BtnRight, &QPushButton::clicked, this, [this] { BtnRightClick(); });
    // Hides the dialog directly instead of calling close(), which would pass through closeEvent
    // and its question about pending edits.
    connect(OKButton, &QPushButton::clicked, this, [this] {
        FillKoryfhFromForm();
        hide();
    });
    connect(CancelButton, &QPushButton::clicked, this, [this] { close(); });
    connect(ApplyButton, &QPushButton::clicked, this, [this] { FillKoryfhFromForm(); });
    // activated reports the user's choice only. The setCurrentIndex calls in FillFormFromKoryfh
    // and ClearVertex must not reach KoryfiTypeChange, which builds a trial vertex.
    connect(cmbKoryfiType, &QComboBox::activated, this, [this] { KoryfiTypeChange(); });

    // A road that leaves its plan (deleted, or its creation undone) takes the
    // dialog's vertex with it.
    SharedDialog = this;
    // The hooks below stay installed in RoadServices after the dialog is gone, so they hold a
    // QPointer and test it instead of capturing this. Each one first calls the hook it replaced,
    // which keeps earlier listeners working.
    QPointer<TKoryfhForm> self(this);
    auto previous = RoadServices().RoadRemoved;
    RoadServices().RoadRemoved = [self, previous](TRoad& road) {
        if (previous)
            previous(road);
        if (self && self->FRoad == &road)
            self->ClearVertex();
    };
    auto previousPlan = RoadServices().PlanClosing;
    RoadServices().PlanClosing = [self, previousPlan](THoriz& plan) {
        if (previousPlan)
            previousPlan(plan);
        if (self && self->FPlan == &plan)
            self->ClearVertex();
    };
}

TKoryfhForm::~TKoryfhForm() = default;

// The place of the vertex in its road, or -1 when it is no longer there. The order of the tests
// matters: the plan is asked whether it still has the road before the road itself is used, and
// Koryfh is only compared as a pointer, never dereferenced, because it may already be deleted.
int TKoryfhForm::LiveIndex() const
{
    if (!Koryfh || !FRoad || !FPlan || FPlan->IndexOfRoad(FRoad) < 0)
        return -1;
    for (int i = 0; i < FRoad->PICount(); ++i)
        if (FRoad->iPI(i) == Koryfh)
            return i;
    return -1;
}

// The guard at the start of the handlers: returns the vertex if it is still in the road, otherwise
// empties the dialog and returns null. After a null result FRoad, FPlan and TempKoryfh are null as
// well.
TRoadPI* TKoryfhForm::CurrentVertex()
{
    if (Koryfh && LiveIndex() < 0)
        ClearVertex();
    return Koryfh;
}

void TKoryfhForm::ClearVertex()
{
    // Every pointer is dropped together, so no later call can see a road without its vertex.
    // TempKoryfh goes before TempOwned because it may point at the object that TempOwned is about
    // to delete.
    Koryfh = nullptr;
    TempKoryfh = nullptr;
    TempOwned.reset();
    FRoad = nullptr;
    FPlan = nullptr;
    FillingForm = true;
    for (QLineEdit* e : findChildren<QLineEdit*>())
        e->clear();
    cmbKoryfiType->setCurrentIndex(-1);
    FillingForm = false;
    // With UserEdit off, closing the emptied dialog or moving it to another vertex asks nothing.
    UserEdit = false;
    ApplyButton->setEnabled(false);
    setWindowTitle(Tr("Στοιχεία Κορυφής"));
    for (QWidget* w : std::initializer_list<QWidget*>{cmbKoryfiType, Pages, BtnLeft, BtnRight, OKButton})
        w->setEnabled(false);
}

void TKoryfhForm::LetGo()
{
    ClearVertex();
    hide();
}

// The angle β at a vertex in degrees, or 0 for an index outside the road. Callers ask for Index +
// 1 without a check and take 180 - β as the deflection, so an index past the end gives a
// deflection of 180.
double TKoryfhForm::VertexBeta(int Index) const
{
    double a = 0, d = 0, b = 0, l = 0;
    if (FRoad && Index >= 0 && Index < FRoad->PICount())
        FRoad->GetKorAngles(Index, a, d, b, l);
    return b;
}

int TKoryfhForm::ParabolaType() const
{
    for (int i = 0; i < 5; ++i)
        if (ParabGroup[i]->isChecked())
            return i;
    return 0;
}

// Loads the dialog from a vertex. With FakeKor false the road's vertex is also the one displayed
// and any trial vertex is dropped. With FakeKor true the caller has already set TempKoryfh to its
// trial vertex, which supplies the type and the elements, while RealKor still supplies the road,
// the place and the name.
void TKoryfhForm::FillFormFromKoryfh(TRoadPI* RealKor, bool FakeKor)
{
    if (!RealKor || !RealKor->Road()) {
        ClearVertex();
        return;
    }
    FRoad = RealKor->Road();
    FPlan = dynamic_cast<THoriz*>(FRoad->Owner);
    setWindowTitle(Tr("Στοιχεία Κορυφής") + " - " + QString::fromStdString(FRoad->Name()));
    FillingForm = true;
    Koryfh = RealKor;
    if (!FakeKor) {
        TempOwned.reset();
        TempKoryfh = RealKor;
    }
    const TProject* project = FRoad->Project();
    // The preferences are read at each fill, so a change in them takes effect with the next vertex
    // shown. Without a project the previous settings stay.
    if (project && project->Prefs) {
        KlothEditType = project->Prefs->KlothEditType;
        KanistrEditType = project->Prefs->KanistrEditType;
        ParabProjection = project->Prefs->ParabProjection;
        ParabLengthAccurate = project->Prefs->ParabLengthAccurate;
    }
    for (QWidget* w : std::initializer_list<QWidget*>{BtnLeft, BtnRight, OKButton})
        w->setEnabled(true);
    const int32_t kind = TempKoryfh->KorType;
    const int index = KoryfhComboIndex(kind);
    cmbKoryfiType->setCurrentIndex(index);
    // An auxiliary vertex can be looked at but not edited here: both the type combo and the tabs
    // are disabled.
    const bool auxiliary = kind == KorAuxiliary;
    cmbKoryfiType->setEnabled(!auxiliary);
    Pages->setEnabled(!auxiliary);
    if (kind == KorEgg || kind == KorTwoClassic || kind == KorTwoArcs) {
        gbEggValues->setVisible(index == 5);
        // A KorTwoClassic curve has a single common radius, which is calculated by
        // EggDefaultsClick, so neither radius can be typed.
        edWay2_R1->setEnabled(kind != KorTwoClassic);
        edWay2_R2->setEnabled(kind != KorTwoClassic);
        // The egg curve carries the right-button menu; the one radius of the
        // two-vertex clothoid curve has its suggestion on the button.
        const bool egg = index == 5;
        BtnDefaults->setToolTip(egg ? Tr("Πατήστε το δεξί κουμπί του ποντικιού για περισσότερες επιλογές") : QString());
        BtnDefaults->setContextMenuPolicy(egg ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
        BtnDefaults->setEnabled(true);
    }
    const int i = LiveIndex();
    const double beta = VertexBeta(i);
    Show(edBeta, beta, 4);
    // γ is the deflection: β = 150 gives γ = 30. For the two-vertex curves this field is
    // overwritten further down with the angle of the second vertex.
    Show(edBeta2, 180 - beta, 4);
    lblBeta2->setText(Tr("Γωνία γ (°)"));
    if (TempKoryfh->ElementCount() > 0) {
        switch (kind) {
        case KorClassic:
            Pages->setCurrentIndex(0);
            FillClassicPage();
            // StartCompletion refuses to work while FillingForm is set, so the flag is cleared
            // between filling the page and completing it. The other cases do the same.
            FillingForm = false;
            CalcRestClassic();
            break;
        case KorCubic:
            Pages->setCurrentIndex(3);
            FillCubicPage();
            FillingForm = false;
            CalcRestCubic();
            break;
        case KorKanistr:
            Pages->setCurrentIndex(2);
            FillKanistrPage();
            FillingForm = false;
            CalcRestKanistr();
            break;
        case KorEgg:
        case KorTwoClassic:
        case KorTwoArcs:
            Pages->setCurrentIndex(1);
            FillEggPage();
            FillingForm = false;
            CalcRestEgg(nullptr);
            // The completion just above still used the Usere that came with EggOfVertex. From here
            // on it is 0 until a suggestion or the user's own ε sets it.
            Egg.Userd = Egg.Usere = 0;
            Show(edBeta2, VertexBeta(i + 1), 4);
            lblBeta2->setText(Tr("Γωνία 2ης κορυφής (°)"));
            break;
        default:
            break;
        }
    }
    edName->setText(QString::fromStdString(RealKor->TopLabel));
    FillingForm = false;
    // The completion run while loading marked the form as edited. Both marks are taken back here,
    // otherwise merely opening a vertex would lead to a question about unsaved changes.
    UserEdit = false;
    ApplyButton->setEnabled(false);
}

namespace {

// Enables, on both sides, the pair the edit type names.
void EnablePairs(int type, std::initializer_list<std::pair<QLineEdit*, QLineEdit*>> pairs)
{
    // The position in the list is the edit type, so callers must give the pairs in that order: A,
    // L, e for clothoids and φ, e, ΚΑ for the basket. A type outside the list leaves every pair
    // disabled.
    int k = 0;
    for (const auto& [a, b] : pairs) {
        a->setEnabled(k == type);
        b->setEnabled(k == type);
        ++k;
    }
}

}  // namespace

void TKoryfhForm::FillClassicPage()
{
    Kloth = ClassicOfVertex(*TempKoryfh);
    Show(edWay1_R, Kloth.R);
    Show(edWay1_A1, Kloth.A1);
    Show(edWay1_A2, Kloth.A2);
    Show(edWay1_L1, Kloth.L1);
    Show(edWay1_L2, Kloth.L2);
    Show(edWay1_e1, Kloth.e1);
    Show(edWay1_e2, Kloth.e2);
    EnablePairs(KlothEditType, {{edWay1_A1, edWay1_A2}, {edWay1_L1, edWay1_L2}, {edWay1_e1, edWay1_e2}});
}

void TKoryfhForm::FillCubicPage()
{
    Kloth = CubicOfVertex(*TempKoryfh);
    // The type comes from the vertex and is used as an array index, so it is checked first. With a
    // value outside 0 to 4 the button already checked stays.
    if (Kloth.ParabolaType >= 0 && Kloth.ParabolaType < 5)
        ParabGroup[Kloth.ParabolaType]->setChecked(true);
    Show(edWay4_R, Kloth.R);
    Show(edWay4_A1, Kloth.A1);
    Show(edWay4_A2, Kloth.A2);
    Show(edWay4_L1, Kloth.L1);
    Show(edWay4_L2, Kloth.L2);
    Show(edWay4_LL1, Kloth.LL1);
    Show(edWay4_LL2, Kloth.LL2);
    Show(edWay4_e1, Kloth.e1);
    Show(edWay4_e2, Kloth.e2);
    for (QLineEdit* e : {edWay4_A1, edWay4_A2, edWay4_L1, edWay4_L2, edWay4_LL1, edWay4_LL2, edWay4_e1, edWay4_e2})
        e->setEnabled(false);
    // One pair is open for typing. For lengths, ParabProjection decides whether that is the
    // projection L or the length LL along the curve, and CompleteCubic is given the same two
    // settings so that it starts from the pair the user can edit.
    if (KlothEditType == 0) {
        edWay4_A1->setEnabled(true);
        edWay4_A2->setEnabled(true);
    } else if (KlothEditType == 1) {
        (ParabProjection ? edWay4_L1 : edWay4_LL1)->setEnabled(true);
        (ParabProjection ? edWay4_L2 : edWay4_LL2)->setEnabled(true);
    } else {
        edWay4_e1->setEnabled(true);
        edWay4_e2->setEnabled(true);
    }
}

void TKoryfhForm::FillKanistrPage()
{
    Kanistr = KanistrOfVertex(*TempKoryfh);
    Show(edWay3_R, Kanistr.R);
    Show(edWay3_R1, Kanistr.R1);
    Show(edWay3_R2, Kanistr.R2);
    Show(edWay3_e1, Kanistr.e1);
    Show(edWay3_e2, Kanistr.e2);
    Show(edWay3_f1, Kanistr.f1, 4);
    Show(edWay3_f2, Kanistr.f2, 4);
    Show(edWay3_KA1, Kanistr.KA1);
    Show(edWay3_KA2, Kanistr.KA2);
    // The three arcs share the whole deflection, so the middle one takes what the outer two leave.
    // With β = 120, φ1 = 15 and φ2 = 20 it gets 180 - 120 - 15 - 20 = 25 degrees.
    Kanistr.f3 = 180 - VertexBeta(LiveIndex()) - Kanistr.f1 - Kanistr.f2;
    Show(edWay3_f3, Kanistr.f3, 4);
    EnablePairs(KanistrEditType, {{edWay3_f1, edWay3_f2}, {edWay3_e1, edWay3_e2}, {edWay3_KA1, edWay3_KA2}});
}

void TKoryfhForm::FillEggPage()
{
    Egg = EggOfVertex(*TempKoryfh);
    Show(edWay2_R1, Egg.R1);
    Show(edWay2_R2, Egg.R2);
    Show(edWay2_A1, Egg.A1);
    Show(edWay2_A2, Egg.A2);
    Show(edWay2_L1, Egg.L1);
    Show(edWay2_L2, Egg.L2);
    Show(edWay2_e1, Egg.e1);
    Show(edWay2_e2, Egg.e2);
    Show(edWay2_A0, Egg.A0);
    Show(edWay2_L0, Egg.L02);
    Show(edWay2_e01, Egg.e01);
    Show(edWay2_e02, Egg.e02);
    EnablePairs(KlothEditType, {{edWay2_A1, edWay2_A2}, {edWay2_L1, edWay2_L2}, {edWay2_e1, edWay2_e2}});
}

// The common start of the four CalcRest methods. It returns false while a page is being filled or
// when the vertex is gone. Otherwise it marks the form as edited and clears the red of an earlier
// failure, so the caller must report its own result with SetGroupOk.
bool TKoryfhForm::StartCompletion(QGroupBox* Group)
{
    if (FillingForm || !CurrentVertex())
        return false;
    UserEdit = true;
    ApplyButton->setEnabled(true);
    SetGroupOk(Group, true);
    return true;
}

void TKoryfhForm::SetGroupOk(QGroupBox* Group, bool Ok)
{
    QPalette p = Group->palette();
    p.setColor(QPalette::WindowText, Ok ? Qt::black : Qt::red);
    p.setColor(QPalette::Text, Ok ? Qt::black : Qt::red);
    Group->setPalette(p);
    // Holds the same state as the colour in a form that code can query.
    Group->setProperty("failed", !Ok);
}

void TKoryfhForm::CalcRestClassic()
{
    if (!StartCompletion(gbClassic))
        return;
    TKloth& K = Kloth;
    Read(edWay1_R, K.R);
    Read(edWay1_A1, K.A1);
    Read(edWay1_A2, K.A2);
    Read(edWay1_L1, K.L1);
    Read(edWay1_L2, K.L2);
    Read(edWay1_e1, K.e1);
    Read(edWay1_e2, K.e2);
    const double beta = VertexBeta(LiveIndex());
    // K now mixes values typed just now with those kept from before. KlothEditType tells
    // CompleteClassic which of A, L and e is the given one, and the other two are to be derived
    // from it and the radius.
    const bool ok = CompleteClassic(K, beta, KlothEditType);
    double Lmin = 0, Lmax = 0;
    ClassicLengthRange(K.R, beta, Lmin, Lmax);
    double Amin = 0, Amax = 0, emin = 0, emax = 0;
    double l1 = Lmin, l2 = Lmax;
    // The allowed range is known as lengths, so the limits for A and e are derived from Lmin and
    // Lmax on the same radius. By A² = R·L, a limit of L = 49 on R = 100 corresponds to A = 70.
    // Copies are passed so that Lmin and Lmax stay as they are for the label.
    KlothParams(K.R, Amin, l1, emin, 1);
    KlothParams(K.R, Amax, l2, emax, 1);
    if (KlothEditType == 0)
        lblParamMinMax->setText(Num(Amin, 3) + " < A < " + Num(Amax, 3));
    else if (KlothEditType == 1)
        lblParamMinMax->setText(Num(Lmin, 3) + " < L < " + Num(Lmax, 3));
    else
        lblParamMinMax->setText(Num(emin, 3) + " < " + Tr("ε#Cloth DR#") + " < " + Num(emax, 3));
    // The pair being typed is never rewritten, since that would change the text under the user's
    // cursor. After a failure nothing is rewritten: the last derived values stay on display and
    // the group turns red.
    if (ok) {
        if (KlothEditType != 0) {
            Show(edWay1_A1, K.A1);
            Show(edWay1_A2, K.A2);
        }
        if (KlothEditType != 1) {
            Show(edWay1_L1, K.L1);
            Show(edWay1_L2, K.L2);
        }
        if (KlothEditType != 2) {
            Show(edWay1_e1, K.e1);
            Show(edWay1_e2, K.e2);
        }
    }
    SetGroupOk(gbClassic, ok);
}

// Fills in suggested clothoids. Kind is 1 for the shortest, 2 for the longest and 0 for the
// middle, as wired in the menu. Of the edits only the radius is read, because all the other values
// are replaced. They are shown with 3 decimals, while Kloth keeps the full values for applying.
void TKoryfhForm::SetClassicLengths(int Kind)
{
    if (!CurrentVertex())
        return;
    UserEdit = true;
    ApplyButton->setEnabled(true);
    Read(edWay1_R, Kloth.R);
    SuggestClassicLengths(Kloth, VertexBeta(LiveIndex()), Kind, FRoad->Options.Classic_R);
    Show(edWay1_R, Kloth.R, 3);
    Show(edWay1_L1, Kloth.L1, 3);
    Show(edWay1_L2, Kloth.L2, 3);
    Show(edWay1_A1, Kloth.A1, 3);
    Show(edWay1_A2, Kloth.A2, 3);
    Show(edWay1_e1, Kloth.e1, 3);
    Show(edWay1_e2, Kloth.e2, 3);
}

void TKoryfhForm::CalcRestCubic()
{
    if (!StartCompletion(gbCubic))
        return;
    TKloth& K = Kloth;
    K.ParabolaType = ParabolaType();
    Read(edWay4_R, K.R);
    Read(edWay4_A1, K.A1);
    Read(edWay4_A2, K.A2);
    Read(edWay4_L1, K.L1);
    Read(edWay4_L2, K.L2);
    Read(edWay4_LL1, K.LL1);
    Read(edWay4_LL2, K.LL2);
    Read(edWay4_e1, K.e1);
    Read(edWay4_e2, K.e2);
    const bool ok = CompleteCubic(K, KlothEditType, ParabProjection, ParabLengthAccurate);
    if (ok) {
        // Both L and LL are lengths, and just one of them is typed. With edit type 1 and
        // ParabProjection off, LL is typed and L is rewritten; with it on, L is typed and LL is
        // rewritten. For the other edit types both are derived and both are shown.
        const bool lengthsTyped = KlothEditType == 1 && !ParabProjection;
        if (KlothEditType != 0) {
            Show(edWay4_A1, K.A1);
            Show(edWay4_A2, K.A2);
        }
        if (KlothEditType != 1 || lengthsTyped) {
            Show(edWay4_L1, K.L1);
            Show(edWay4_L2, K.L2);
        }
        if (KlothEditType != 1 || !lengthsTyped) {
            Show(edWay4_LL1, K.LL1);
            Show(edWay4_LL2, K.LL2);
        }
        if (KlothEditType != 2) {
            Show(edWay4_e1, K.e1);
            Show(edWay4_e2, K.e2);
        }
    }
    SetGroupOk(gbCubic, ok);
}

void TKoryfhForm::CalcRestKanistr()
{
    if (!StartCompletion(gbKanistr))
        return;
    TKanistr& K = Kanistr;
    Read(edWay3_R, K.R);
    Read(edWay3_R1, K.R1);
    Read(edWay3_R2, K.R2);
    Read(edWay3_f1, K.f1);
    Read(edWay3_f2, K.f2);
    Read(edWay3_e1, K.e1);
    Read(edWay3_e2, K.e2);
    Read(edWay3_KA1, K.KA1);
    Read(edWay3_KA2, K.KA2);
    const int i = LiveIndex();
    TKorAngles angles;
    FRoad->GetKorAngles(i, angles.Alpha, angles.Delta, angles.Beta, angles.Lamda);
    // Besides the radii and the typed pair, the basket needs the vertex's position and its angles,
    // which are taken from the road at each call because the neighbouring vertices may have moved.
    const bool ok = CalcKanistrCurve(K.R1, K.R, K.R2, {Koryfh->X, Koryfh->Y}, angles, K.f1, K.f2, K.e1, K.e2, K.KA1,
                                     K.KA2, KanistrEditType);
    SetGroupOk(gbKanistr, ok);
    if (!ok)
        return;
    // The edit type counts φ, e, ΚΑ as 0, 1, 2 here. The two pairs that were not typed are
    // refreshed, and then the middle angle, which depends on φ1 and φ2.
    if (KanistrEditType != 0) {
        Show(edWay3_f1, K.f1, 3);
        Show(edWay3_f2, K.f2, 3);
    }
    if (KanistrEditType != 1) {
        Show(edWay3_e1, K.e1, 3);
        Show(edWay3_e2, K.e2, 3);
    }
    if (KanistrEditType != 2) {
        Show(edWay3_KA1, K.KA1, 3);
        Show(edWay3_KA2, K.KA2, 3);
    }
    K.f3 = 180 - angles.Beta - K.f1 - K.f2;
    Show(edWay3_f3, K.f3, 4);
}

// Completes the two-vertex curve after the edit given as Sender was changed. A null Sender means
// that the values come from a fill or a suggestion, and then neither radius is treated as typed.
void TKoryfhForm::CalcRestEgg(QObject* Sender)
{
    // An edit emptied on the way to a new value is left alone, so the group is not solved for a
    // half-typed entry.
    if (auto* e = qobject_cast<QLineEdit*>(Sender); e && e->text().isEmpty())
        return;
    if (!StartCompletion(gbEgg))
        return;
    TEgg& E = Egg;
    Read(edWay2_R1, E.R1);
    Read(edWay2_R2, E.R2);
    Read(edWay2_A1, E.A1);
    Read(edWay2_A2, E.A2);
    Read(edWay2_L1, E.L1);
    Read(edWay2_L2, E.L2);
    Read(edWay2_e1, E.e1);
    Read(edWay2_e2, E.e2);
    const int type = KlothEditType;
    // Which value the user typed: a radius, or the entering or leaving
    // clothoid's value of the edited pair.
    QLineEdit* const entering = type == 0 ? edWay2_A1 : (type == 1 ? edWay2_L1 : edWay2_e1);
    QLineEdit* const leaving = type == 0 ? edWay2_A2 : (type == 1 ? edWay2_L2 : edWay2_e2);
    const int radiusEdited = Sender == edWay2_R1 ? 1 : (Sender == edWay2_R2 ? 2 : 0);
    const int sideEdited = Sender == entering ? 1 : (Sender == leaving ? 2 : 0);
    // The clothoid on each side is completed first, because SolveEggGroup works with their values.
    // The chain stops at the first failure.
    bool ok = KlothParams(E.R1, E.A1, E.L1, E.e1, type) && KlothParams(E.R2, E.A2, E.L2, E.e2, type) &&
              SolveEggGroup(radiusEdited, sideEdited);
    // The connecting transition is one clothoid A0 running from one radius to the other, so it is
    // evaluated on both. Its own length is the difference of the two: A0 = 100 with R1 = 200 and
    // R2 = 100 gives L01 = 50 and L02 = 100, and 50 is shown.
    ok = ok && KlothParams(E.R1, E.A0, E.L01, E.e01, 0) && KlothParams(E.R2, E.A0, E.L02, E.e02, 0);
    if (type != 0) {
        Show(edWay2_A1, E.A1);
        Show(edWay2_A2, E.A2);
    }
    if (type != 1) {
        Show(edWay2_L1, E.L1);
        Show(edWay2_L2, E.L2);
    }
    if (type != 2) {
        Show(edWay2_e1, E.e1);
        Show(edWay2_e2, E.e2);
    }
    // The radius opposite to a typed radius, or on the same side as a typed clothoid, is the one
    // SolveEggGroup may have recalculated for two arcs. The typed radius is not rewritten.
    if (radiusEdited == 2 || sideEdited == 1)
        Show(edWay2_R1, E.R1);
    if (radiusEdited == 1 || sideEdited == 2)
        Show(edWay2_R2, E.R2);
    if (ok) {
        Show(edWay2_A0, E.A0);
        Show(edWay2_L0, std::abs(E.L01 - E.L02));
        Show(edWay2_e01, E.e01);
        Show(edWay2_e02, E.e02);
    }
    SetGroupOk(gbEgg, ok);
}

// Solves what links the two vertices once each side's clothoid is complete. RadiusEdited and
// SideEdited take 1, 2 or 0 for none. The deflections d1 and d2 are in degrees and d is the
// distance between the two vertices.
bool TKoryfhForm::SolveEggGroup(int RadiusEdited, int SideEdited)
{
    if (!Koryfh || !FRoad || !TempKoryfh)
        return false;
    TEgg& E = Egg;
    const int i = LiveIndex();
    const double d1 = 180 - VertexBeta(i), d2 = 180 - VertexBeta(i + 1);
    const TRoadPI* next = FRoad->iPI(i + 1);
    const double d = next ? std::hypot(next->X - Koryfh->X, next->Y - Koryfh->Y) : 0;
    const int type = KlothEditType;
    switch (TempKoryfh->KorType) {
    case KorEgg: {
        int status = 0;
        E.A0 = FitTransitionBetween(d, d1, d2, E.R1, E.R2, E.A1, E.A2, E.Usere, status);
        // When the angle asked for is too large, one more attempt is made with half of it. Usere
        // itself is not changed, so the next completion starts again from the full value.
        if (status == EggFitAngleTooLarge && E.Usere > 0)
            E.A0 = FitTransitionBetween(d, d1, d2, E.R1, E.R2, E.A1, E.A2, E.Usere / 2, status);
        return status == EggFitSolved;
    }
    case KorTwoArcs:
        E.A0 = 0;
        // The two arcs meet on the line of the two vertices: the radius not
        // typed follows the one typed, or the one beside an unchanged
        // clothoid.
        if (RadiusEdited == 1 || SideEdited == 2) {
            // The first call brings e1 up to date for the given R1, which the search for R2 needs.
            // The call after the search then fits the second clothoid to the radius found.
            KlothParams(E.R1, E.A1, E.L1, E.e1, type);
            E.R2 = LoopR2FromR1TwoAngles(E.R1, d, d1, d2, E.e1, E.e2, E.A2, E.L2, type);
            KlothParams(E.R2, E.A2, E.L2, E.e2, type);
        }
        if (RadiusEdited == 2 || SideEdited == 1) {
            KlothParams(E.R2, E.A2, E.L2, E.e2, type);
            // The same search seen from the other end, so distances, deflections and clothoid
            // values are passed with the two sides exchanged.
            E.R1 = LoopR2FromR1TwoAngles(E.R2, d, d2, d1, E.e2, E.e1, E.A1, E.L1, type);
            KlothParams(E.R1, E.A1, E.L1, E.e1, type);
        }
        // Both radii must be finite, each A at most √π·R, and each clothoid must turn no more than
        // its vertex's deflection. For R = 100 and L = 50 the clothoid turns 0.25 rad, or 14.3°,
        // so a deflection of 20° passes and one of 10° fails.
        return std::isfinite(E.R1) && std::isfinite(E.R2) &&
               !(E.A1 > SqrtPi * E.R1 || (E.R1 > 0 && DegToRad(d1) < E.L1 / (2 * E.R1)) || E.A2 > SqrtPi * E.R2 ||
                 (E.R2 > 0 && DegToRad(d2) < E.L2 / (2 * E.R2)));
    // The curve with one common radius has no connecting transition, so there is nothing to solve
    // and A0 is 0.
    default:
        E.A0 = 0;
        return true;
    }
}

// Shows all the entries again and then hides those that do not suit the present type, since the
// menu object is reused. Calculating both radii together is hidden for every type, because a click
// on the button does that.
void TKoryfhForm::EggMenuPopup()
{
    for (QAction* a : {mnuCalcR1R2, mnuCalcR2, mnuCalcR1, mnuCalcR2fromd, mnuCalcR1fromd})
        a->setVisible(true);
    mnuCalcR1R2->setVisible(false);
    const int32_t kind = TempKoryfh ? TempKoryfh->KorType : 0;
    if (kind == KorTwoClassic)
        for (QAction* a : {mnuCalcR2, mnuCalcR1, mnuCalcR2fromd, mnuCalcR1fromd})
            a->setVisible(false);
    if (kind == KorTwoArcs) {
        mnuCalcR2fromd->setVisible(false);
        mnuCalcR1fromd->setVisible(false);
    }
}

void TKoryfhForm::EggRadiusFromOther(bool SecondRadius)
{
    if (!CurrentVertex())
        return;
    const int i = LiveIndex();
    const TRoadPI* next = FRoad->iPI(i + 1);
    if (!next)
        return;
    const double d = std::hypot(next->X - Koryfh->X, next->Y - Koryfh->Y);
    const double d1 = 180 - VertexBeta(i), d2 = 180 - VertexBeta(i + 1);
    LastPasses = 0;
    switch (TempKoryfh->KorType) {
    case KorEgg:
        LastPasses = SecondRadius ? EggR2FromR1Passes(Egg, d, d1, d2, KlothEditType)
                                  : EggR1FromR2Passes(Egg, d, d1, d2, KlothEditType);
        break;
    // The two sides share one radius here, so calculating one from the other is a copy.
    case KorTwoClassic:
        (SecondRadius ? Egg.R2 : Egg.R1) = SecondRadius ? Egg.R1 : Egg.R2;
        Egg.Usere = 0;
        break;
    case KorTwoArcs:
        if (SecondRadius)
            Egg.R2 = LoopR2FromR1TwoAngles(Egg.R1, d, d1, d2, Egg.e1, Egg.e2, Egg.A2, Egg.L2, KlothEditType, 1e-7,
                                           &LastPasses);
        else
            Egg.R1 = LoopR2FromR1TwoAngles(Egg.R2, d, d2, d1, Egg.e2, Egg.e1, Egg.A1, Egg.L1, KlothEditType, 1e-7,
                                           &LastPasses);
        break;
    default:
        return;
    }
    // Show must come before the completion. It clears the edit's modified mark, and without that
    // Read would put the text typed earlier back over the radius just calculated. The null sender
    // then keeps both radii as they are.
    Show(SecondRadius ? edWay2_R2 : edWay2_R1, SecondRadius ? Egg.R2 : Egg.R1);
    CalcRestEgg(nullptr);
}

void TKoryfhForm::EggRadiusFromAngle(bool SecondRadius)
{
    if (!CurrentVertex() || !AskText)
        return;
    const int i = LiveIndex();
    const TRoadPI* next = FRoad->iPI(i + 1);
    if (!next)
        return;
    const double d = std::hypot(next->X - Koryfh->X, next->Y - Koryfh->Y);
    const double d1 = 180 - VertexBeta(i), d2 = 180 - VertexBeta(i + 1);
    // The vertex with the larger deflection goes in as the second one. For d1 = 20 and d2 = 35 the
    // values pass in their own order; for d1 = 35 and d2 = 20 the radii, deflections and e values
    // are all exchanged.
    Egg.Usere = d2 > d1 ? EFromR1R2ofEgg(d, Egg.R1, Egg.R2, d1, d2, Egg.e1, Egg.e2)
                        : EFromR1R2ofEgg(d, Egg.R2, Egg.R1, d2, d1, Egg.e2, Egg.e1);
    QString text = Num(Egg.Usere, 3);
    if (!AskText(Tr("Εισαγωγή#Input#"), Tr("Δώστε το ε"), text))
        return;
    bool isNumber = false;
    const double typed = text.trimmed().toDouble(&isNumber);
    if (!isNumber || !std::isfinite(typed)) {
        ShowMessageBox(TranslateText("Το ε πρέπει να είναι αριθμός.") + " (" + text.toStdString() + ")",
                       TMsgKind::Error);
        return;
    }
    Egg.Usere = typed;
    Egg.Userd = 0;
    if (SecondRadius) {
        Egg.R2 = EggR2FromR1(Egg.R1, 0, Egg.Usere, d, d1, d2, Egg.e1, Egg.e2);
        Show(edWay2_R2, Egg.R2, 3);
    } else {
        Egg.R1 = EggR1FromR2(Egg.R2, 0, Egg.Usere, d, d1, d2, Egg.e1, Egg.e2);
        Show(edWay2_R1, Egg.R1, 3);
    }
    CalcRestEgg(nullptr);
}

// Suggests radii for both vertices from their distance, their deflections and the clothoid values
// in Egg, which already holds what was typed because every edit runs CalcRestEgg. The type is
// tested first, so the default case below can only be KorTwoArcs.
void TKoryfhForm::EggDefaultsClick()
{
    if (!CurrentVertex())
        return;
    const int32_t kind = TempKoryfh->KorType;
    if (kind != KorEgg && kind != KorTwoClassic && kind != KorTwoArcs)
        return;
    const int i = LiveIndex();
    const TRoadPI* next = FRoad->iPI(i + 1);
    if (!next)
        return;
    Egg.Userd = 0;
    const double d = std::hypot(next->X - Koryfh->X, next->Y - Koryfh->Y);
    const double d1 = 180 - VertexBeta(i), d2 = 180 - VertexBeta(i + 1);
    TEgg& E = Egg;
    double maxE = 0;
    LastPasses = 0;
    switch (kind) {
    case KorEgg:
        LoopSelectR1R2OfEgg(d, d1, d2, E.e1, E.e2, E.A1, E.L1, E.A2, E.L2, E.R1, E.R2, maxE, KlothEditType, 1e-7,
                            &LastPasses);
        // The egg starts with half of the maximum ε that the search returned. The other two types
        // do not use ε and set it to 0.
        E.Usere = maxE / 2;
        break;
    case KorTwoClassic:
        E.R1 = E.R2 = LoopRadiusFromTwoAngles(d, d1, d2, E.e1, E.e2, E.A1, E.L1, E.A2, E.L2, KlothEditType);
        E.Usere = 0;
        break;
    default:
        LoopSelectR1R2OfDblKor(d, d1, d2, E.e1, E.e2, E.A1, E.A2, E.L1, E.L2, E.R1, E.R2, maxE, KlothEditType, 1e-7,
                               &LastPasses);
        E.Usere = 0;
        break;
    }
    Show(edWay2_R1, E.R1);
    Show(edWay2_R2, E.R2);
    CalcRestEgg(nullptr);
}

void TKoryfhForm::KoryfiTypeChange()
{
    if (!CurrentVertex())
        return;
    const int index = cmbKoryfiType->currentIndex();
    if (index < 0) {
        QApplication::beep();
        return;
    }
    // The tab for each combo index. Indexes 4 and 5 share tab 1 with index 1, since the three
    // two-vertex curves use the same edits. A type added to the combo needs an entry here.
    static constexpr int TabOfIndex[] = {0, 1, 2, 3, 1, 1};
    Pages->setCurrentIndex(TabOfIndex[index]);
    // The new type is tried on a separate vertex with the same position and angle and default
    // elements, so the road stays untouched until the values are applied. Leaving without applying
    // just drops this vertex.
    TempOwned = std::make_unique<TRoadPI>(FRoad);
    TempOwned->X = Koryfh->X;
    TempOwned->Y = Koryfh->Y;
    TempOwned->Beta = Koryfh->Beta;
    TempOwned->KorType = KoryfhComboKorType(index);
    TempOwned->DefaultElements();
    TempKoryfh = TempOwned.get();
    FillFormFromKoryfh(Koryfh, true);
    // Set after the fill, which clears both marks, because choosing another type is itself a
    // change waiting to be applied.
    UserEdit = true;
    ApplyButton->setEnabled(true);
}

void TKoryfhForm::ApplyClassicPage() { ApplyClassic(*FRoad, *Koryfh, Kloth); }

void TKoryfhForm::ApplyCubicPage()
{
    Kloth.ParabolaType = ParabolaType();
    ApplyCubic(*FRoad, *Koryfh, Kloth);
}

void TKoryfhForm::ApplyKanistrPage() { ApplyKanistr(*FRoad, *Koryfh, Kanistr); }

bool TKoryfhForm::ApplyEggPage()
{
    // Tab 1 serves three types, so the type is taken from the combo and not from the tab.
    return ApplyEgg(*FRoad, *Koryfh, KoryfhComboKorType(cmbKoryfiType->currentIndex()), Egg);
}

// Writes the open tab's record to the road's vertex and calculates the road, all as one undo step.
// Returns false, with nothing changed, when the vertex is gone, is the first or last of the road,
// or has no inner vertex after it for a two-vertex curve. In a road of 5 vertices a curve fits at
// 1 to 3 and a two-vertex curve at 1 or 2.
bool TKoryfhForm::FillKoryfhFromForm()
{
    if (!CurrentVertex())
        return false;
    const int i = LiveIndex();
    if (i <= 0 || i >= FRoad->PICount() - 1)
        return false;
    // A two-vertex curve needs an inner vertex after this one.
    if (Pages->currentIndex() == 1 && i >= FRoad->PICount() - 2) {
        ShowMessageBox(TranslateText("Η καμπύλη δύο κορυφών χρειάζεται και την επόμενη εσωτερική κορυφή."),
                       TMsgKind::Error);
        return false;
    }
    TProject* project = FRoad->Project();
    TUndo* undo = project ? project->OrizUndo.get() : nullptr;
    if (undo) {
        // The road is recorded before any value is written, so undo can return to the state before
        // the edit.
        undo->NewBlock(TranslateText("Αλλαγή στοιχείων κορυφής"));
        undo->AddAction(atModified, FRoad);
    }
    // The undo record may hold the road's former vertices; the vertex is the
    // same object, found again by its place.
    Koryfh = FRoad->iPI(i);
    switch (Pages->currentIndex()) {
    case 0:
        ApplyClassicPage();
        break;
    case 1:
        ApplyEggPage();
        break;
    case 2:
        ApplyKanistrPage();
        break;
    case 3:
        ApplyCubicPage();
        break;
    default:
        break;
    }
    // The road's vertex now carries the applied curve, so the trial vertex is no longer needed and
    // the display goes back to the real one.
    TempOwned.reset();
    TempKoryfh = Koryfh;
    if (FRoad->AutoCalculate) {
        // One calculation of the plan window, as Recalculate Road's: what
        // the road, its junctions and the updates said reach the plan's
        // messages, and a road left uncalculated says why in the status
        // bar.
        TOrizForm* plan = OrizFormOf(project);
        if (plan)
            plan->StartOrizSession();
        FRoad->CalculateWithJunctions();
        if (plan)
            plan->EndOrizSession();
        else
            FRoad->ShowRoadMessages();
    }
    // The block is closed after the calculation, so whatever the calculation records belongs to
    // the same undo step as the edit.
    if (undo)
        undo->BlockDone();
    UserEdit = false;
    ApplyButton->setEnabled(false);
    return true;
}

// Settles pending edits before the dialog leaves its vertex. mrNo also means that nothing was
// pending, mrYes that applying was requested, and mrCancel that the caller must stay where it is.
// After a No the edits count as dropped and are not asked about again.
int TKoryfhForm::ConfirmAndCommit()
{
    if (!UserEdit || !CurrentVertex())
        return mrNo;
    const int answer =
        ShowMessageBoxEx(TranslateText("Θέλετε να γίνει εφαρμογή των στοιχείων που αλλάξατε;"), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}));
    if (answer == mrCancel)
        return mrCancel;
    if (answer == mrYes) {
        FillKoryfhFromForm();
        return mrYes;
    }
    UserEdit = false;
    return mrNo;
}

void TKoryfhForm::Navigate(int Step)
{
    if (!CurrentVertex())
        return;
    int target = LiveIndex() + Step;
    // One auxiliary vertex is stepped over. In a road of 6 vertices, going right from 2 with an
    // auxiliary 3 leads to 4, while from 3 with an auxiliary 4 it reaches the last vertex, 5, and
    // the move is dropped.
    if (target > 0 && target < FRoad->PICount() - 1 && FRoad->iPI(target)->KorType == KorAuxiliary)
        target += Step;
    if (target <= 0 || target >= FRoad->PICount() - 1)
        return;
    // Asked after the range test, so a button pressed at the end of the road raises no question.
    // The target is kept as an index and looked up again afterwards, since applying the edits
    // calculates the road.
    if (ConfirmAndCommit() == mrCancel)
        return;
    if (SelectVertex)
        SelectVertex(*FRoad, target);
    FillFormFromKoryfh(FRoad->iPI(target), false);
}

void TKoryfhForm::BtnLeftClick() { Navigate(-1); }
void TKoryfhForm::BtnRightClick() { Navigate(1); }

void TKoryfhForm::closeEvent(QCloseEvent* Event)
{
    if (ConfirmAndCommit() == mrCancel) {
        Event->ignore();
        return;
    }
    Event->accept();
    hide();
}

void TKoryfhForm::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape) {
        // By default QDialog answers Esc with reject(), which hides the dialog without a close
        // event. Going through close() makes Esc ask about pending edits in the same way as the
        // Cancel button.
        setResult(QDialog::Rejected);
        close();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TKoryfhForm::changeEvent(QEvent* Event)
{
    // Coming back to the dialog after an undo or a deletion in the plan.
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        CurrentVertex();
    QDialog::changeEvent(Event);
}

TKoryfhForm* TKoryfhForm::Shared() { return SharedDialog.data(); }

// Keeps an open dialog in step with a vertex selected elsewhere. When Navigate has caused the
// selection, its edits are already settled and no second question appears. A Cancel leaves the
// dialog on its present vertex.
void TKoryfhForm::FollowSelection(TRoadPI& Vertex)
{
    if (!isVisible() || CurrentVertex() == &Vertex)
        return;
    if (ConfirmAndCommit() == mrCancel)
        return;
    FillFormFromKoryfh(&Vertex, false);
}

void TKoryfhForm::ShowVertex(TRoadPI& Vertex)
{
    // The question is asked only when a visible dialog would move to another vertex; a hidden one
    // is refilled directly.
    if (isVisible() && CurrentVertex() != &Vertex && ConfirmAndCommit() == mrCancel)
        return;
    FillFormFromKoryfh(&Vertex, false);
    show();
    raise();
}

}  // namespace vialtro

/*
 * Edits the options of two road classes, one tab each, in a working copy that reaches the shared
 * T3dRoadClassOptions only through ExportOptions. One set of controls serves both tabs: a change
 * goes at once into the entry of the tab shown, and a tab switch loads the other entry, with
 * FShowing marking the load so that it is not taken for an edit. The constructor builds the
 * controls, connects them, imports the options and shows the first tab. SetGrx then binds the view
 * whose current object is refreshed on export.
 */
#include "view3d/dialogs/t3d_road_options_form.h"

#include "core/translate.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_road_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

QComboBox* Combo(QWidget* Parent, const char* Name, std::initializer_list<const char*> Items, bool Translate = true)
{
    auto* c = new QComboBox(Parent);
    c->setObjectName(Name);
    for (const char* i : Items)
        c->addItem(Translate ? Tr(i) : QString::fromUtf8(i));
    return c;
}

QSlider* Track(QWidget* Parent, const char* Name)
{
    auto* t = new QSlider(Qt::Horizontal, Parent);
    t->setObjectName(Name);
    // The slider's whole number is stored in the option as it is. Values outside 0 to
    // T3dRoadStepMax cannot be shown, one reason why ImportOptions clamps first.
    t->setRange(0, T3dRoadStepMax);
    t->setPageStep(1);
    t->setTickPosition(QSlider::TicksBelow);
    t->setTickInterval(1);
    return t;
}

QCheckBox* Check(QWidget* Parent, const char* Name, const char* Caption)
{
    auto* c = new QCheckBox(Tr(Caption), Parent);
    c->setObjectName(Name);
    return c;
}

QLabel* Label(QWidget* Parent, const char* Caption) { return new QLabel(Tr(Caption), Parent); }

}  // namespace

// One copy for the whole program, made on the first call and kept after a dialog closes. Edits
// survive until the next ImportOptions, which each new dialog runs in its constructor. Callers get
// a reference, so writing to it changes the copy.
std::array<TT3dRoadClassOptions, 2>& EditedRoadOptions()
{
    static std::array<TT3dRoadClassOptions, 2> copy = T3dRoadClassOptions();
    return copy;
}

TT3dRoadOptionsForm::TT3dRoadOptionsForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("T3dRoadOptionsForm");
    setWindowTitle(Tr("Επιλογές Δρόμου"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    tcRoadOptions = new QTabBar(this);
    tcRoadOptions->setObjectName("tcRoadOptions");
    tcRoadOptions->addTab(Tr("Δρόμος"));
    tcRoadOptions->addTab(Tr("Λεωφόρος"));
    tcRoadOptions->setExpanding(false);

    auto* page = new QWidget(this);
    const std::initializer_list<const char*> colours{"Λευκό", "Κίτρινο"};
    // The position in this list is the stored value: "Διπλή Συνεχής" is fifth, so choosing it
    // writes 4 to AxisType or StripeType. Reordering or inserting entries would change the meaning
    // of options already set.
    const std::initializer_list<const char*> kinds{"Συνεχής",       "Διακεκομμένη 1:2", "Διακεκομμένη 1:1",
                                                   "Διακεκομμένη 2:1", "Διπλή Συνεχής",   "Διπλή Διακ. 2:1",
                                                   "Διπλή Συν. / Διακ. 1:2"};

    auto* stripes = new QGroupBox(Tr("Διαχωριστικές Λωρίδες"), page);
    stripes->setObjectName("gbStripes");
    coStripeColorAxis = Combo(stripes, "coStripeColorAxis", colours);
    coStripeKindAxis = Combo(stripes, "coStripeKindAxis", kinds);
    cbStripeWideAxis = Check(stripes, "cbStripeWideAxis", "Πλατιά");
    coStripeColorOthers = Combo(stripes, "coStripeColorOthers", colours);
    coStripeKindOthers = Combo(stripes, "coStripeKindOthers", kinds);
    cbStripeWideOthers = Check(stripes, "cbStripeWideOthers", "Πλατιά");
    auto* sg = new QGridLayout(stripes);
    sg->addWidget(Label(stripes, "Άξονα"), 0, 1);
    sg->addWidget(Label(stripes, "Παράπλευρες"), 0, 2);
    sg->addWidget(Label(stripes, "Χρώμα"), 1, 0);
    sg->addWidget(coStripeColorAxis, 1, 1);
    sg->addWidget(coStripeColorOthers, 1, 2);
    sg->addWidget(Label(stripes, "Διαγράμμιση#Pattern#"), 2, 0);
    sg->addWidget(coStripeKindAxis, 2, 1);
    sg->addWidget(coStripeKindOthers, 2, 2);
    sg->addWidget(cbStripeWideAxis, 3, 1);
    sg->addWidget(cbStripeWideOthers, 3, 2);

    auto* lights = new QGroupBox(Tr("Φωτισμός"), page);
    lights->setObjectName("gbLights");
    cbInsertLights = Check(lights, "cbInsertLights", "Αυτόματη τοποθέτηση");
    trLightStep = Track(lights, "trLightStep");
    // A second bar beside the spacing that nothing reads.
    TrackBar3 = Track(lights, "TrackBar3");
    auto* lg = new QGridLayout(lights);
    lg->addWidget(cbInsertLights, 0, 0, 1, 2);
    lg->addWidget(Label(lights, "Απόσταση"), 1, 0);
    lg->addWidget(trLightStep, 1, 1);
    lg->addWidget(TrackBar3, 2, 1);

    auto* barriers = new QGroupBox(Tr("Στηθαία Ασφαλείας"), page);
    barriers->setObjectName("gbBarriers");
    coBarrierPostType = new QComboBox(barriers);
    coBarrierPostType->setObjectName("coBarrierPostType");
    // Added by hand because this name is shown untranslated while the three after it go through
    // Tr. It takes index 0 and the others 1 to 3, which are the values of BarrierPostType.
    coBarrierPostType->addItem("I-Beam");
    for (const char* t : {"Δοκάρι 1", "Δοκάρι 2", "Κύλινδρος"})
        coBarrierPostType->addItem(Tr(t));
    trBarrierPostStep = Track(barriers, "trBarrierPostStep");
    auto* bg = new QGridLayout(barriers);
    bg->addWidget(Label(barriers, "Πάσσαλοι"), 0, 0, 1, 2);
    bg->addWidget(Label(barriers, "Τύπος"), 1, 0);
    bg->addWidget(coBarrierPostType, 1, 1);
    bg->addWidget(Label(barriers, "Απόσταση"), 2, 0);
    bg->addWidget(trBarrierPostStep, 2, 1);

    auto* arrows = new QGroupBox(Tr("Βέλη Κατευθύνσεως"), page);
    arrows->setObjectName("gbArrows");
    cbInsertArrows = Check(arrows, "cbInsertArrows", "Αυτόματη τοποθέτηση");
    coArrowColor = Combo(arrows, "coArrowColor", colours);
    trArrowStep = Track(arrows, "trArrowStep");
    auto* ag = new QGridLayout(arrows);
    ag->addWidget(cbInsertArrows, 0, 0, 1, 2);
    ag->addWidget(Label(arrows, "Χρώμα"), 1, 0);
    ag->addWidget(coArrowColor, 1, 1);
    ag->addWidget(Label(arrows, "Απόσταση"), 2, 0);
    ag->addWidget(trArrowStep, 2, 1);

    auto* pg = new QGridLayout(page);
    pg->setContentsMargins(0, 0, 0, 0);
    pg->addWidget(stripes, 0, 0, 1, 2);
    pg->addWidget(lights, 1, 0);
    pg->addWidget(barriers, 1, 1);
    pg->addWidget(arrows, 2, 0, 1, 2);

    bnOk = new QPushButton(Tr("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tr("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    bnApply = new QPushButton(Tr("Εφαρμογή"), this);
    bnApply->setObjectName("bnApply");
    // Stays off until SetGrx finds a current object with roads.
    bnApply->setEnabled(false);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Exports without closing, so the user can apply several times and go on editing.
    connect(bnApply, &QPushButton::clicked, this, [this] { ExportOptions(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    buttons->addWidget(bnApply);

    auto* all = new QVBoxLayout(this);
    all->addWidget(tcRoadOptions);
    all->addWidget(page);
    all->addLayout(buttons);
    // The dialog keeps the size its contents ask for and cannot be resized by the user.
    all->setSizeConstraint(QLayout::SetFixedSize);

    // Every control writes its value into the entry of the tab shown.
    auto combo = [this](QComboBox* C, int32_t TT3dRoadClassOptions::*Field) {
        // Field is a pointer to member, so one handler serves each combo box and finds its target
        // when the signal arrives: Edited() then gives the entry of the tab shown at that moment.
        // An index of -1 means nothing is selected and is not stored.
        connect(C, &QComboBox::currentIndexChanged, this, [this, Field](int I) {
            if (!FShowing && I >= 0)
                Edited().*Field = I;
        });
    };
    auto check = [this](QCheckBox* C, bool TT3dRoadClassOptions::*Field) {
        // Like the combo handler, it writes only what the user toggles; setChecked from
        // ShowTabValues is ignored through FShowing.
        connect(C, &QCheckBox::toggled, this, [this, Field](bool On) {
            if (!FShowing)
                Edited().*Field = On;
        });
    };
    auto track = [this](QSlider* S, int32_t TT3dRoadClassOptions::*Field) {
        // Fires during a drag too, so the working copy follows the slider without waiting for its
        // release.
        connect(S, &QSlider::valueChanged, this, [this, Field](int V) {
            if (!FShowing)
                Edited().*Field = V;
        });
    };
    // Connected only after the combo boxes are filled: adding the first item moves the index from
    // -1 to 0, which a connected handler would store as a choice. Each control is paired with
    // exactly one field, and ShowTabValues must load the same pairs.
    combo(coStripeColorAxis, &TT3dRoadClassOptions::AxisColor);
    combo(coStripeKindAxis, &TT3dRoadClassOptions::AxisType);
    check(cbStripeWideAxis, &TT3dRoadClassOptions::AxisWide);
    combo(coStripeColorOthers, &TT3dRoadClassOptions::StripeColor);
    combo(coStripeKindOthers, &TT3dRoadClassOptions::StripeType);
    check(cbStripeWideOthers, &TT3dRoadClassOptions::StripeWide);
    check(cbInsertLights, &TT3dRoadClassOptions::InsertLights);
    track(trLightStep, &TT3dRoadClassOptions::LightSpacing);
    combo(coBarrierPostType, &TT3dRoadClassOptions::BarrierPostType);
    track(trBarrierPostStep, &TT3dRoadClassOptions::BarrierPostSpacing);
    check(cbInsertArrows, &TT3dRoadClassOptions::InsertArrows);
    combo(coArrowColor, &TT3dRoadClassOptions::ArrowColor);
    track(trArrowStep, &TT3dRoadClassOptions::ArrowSpacing);
    // The tab bar already reports the new tab when this fires, so Edited() gives the entry to be
    // shown.
    connect(tcRoadOptions, &QTabBar::currentChanged, this, [this] { ShowTabValues(); });

    ImportOptions();
    tcRoadOptions->setCurrentIndex(0);
    // Called directly, because tab 0 is already current after the tabs are added and setting it
    // again emits no signal.
    ShowTabValues();
}

void TT3dRoadOptionsForm::ImportOptions()
{
    EditedRoadOptions() = T3dRoadClassOptions();
    // Only the working copy is clamped; the shared options keep their values until an export.
    // Without this a control could show a limited value while the entry still held the one out of
    // range, since changes made during loading are not written back.
    for (TT3dRoadClassOptions& o : EditedRoadOptions())
        ClampT3dRoadClassOptions(o);
}

TT3dRoadClassOptions& TT3dRoadOptionsForm::Edited()
{
    // Anything but tab 1 falls back to the first entry, including the -1 of a tab bar without a
    // current tab.
    return EditedRoadOptions()[tcRoadOptions->currentIndex() == 1 ? 1 : 0];
}

void TT3dRoadOptionsForm::ShowTabValues()
{
    // A copy by value, so the whole load works from one fixed set of values.
    const TT3dRoadClassOptions o = Edited();
    // The setters below emit the same signals as user input. The flag must be on before the first
    // and off after the last, or loading would write to the entry, or later edits would be lost.
    FShowing = true;
    coStripeColorAxis->setCurrentIndex(o.AxisColor);
    coStripeKindAxis->setCurrentIndex(o.AxisType);
    cbStripeWideAxis->setChecked(o.AxisWide);
    coStripeColorOthers->setCurrentIndex(o.StripeColor);
    coStripeKindOthers->setCurrentIndex(o.StripeType);
    cbStripeWideOthers->setChecked(o.StripeWide);
    cbInsertLights->setChecked(o.InsertLights);
    trLightStep->setValue(o.LightSpacing);
    coBarrierPostType->setCurrentIndex(o.BarrierPostType);
    trBarrierPostStep->setValue(o.BarrierPostSpacing);
    cbInsertArrows->setChecked(o.InsertArrows);
    coArrowColor->setCurrentIndex(o.ArrowColor);
    trArrowStep->setValue(o.ArrowSpacing);
    FShowing = false;
}

// The button state is worked out at this call alone, so it has to be repeated when the view's
// current object changes. A null view is allowed and disables Apply.
void TT3dRoadOptionsForm::SetGrx(TGrx3d* AGrx)
{
    Grx = AGrx;
    const TT3dObject* object = Grx ? Grx->CurrentT3dObject() : nullptr;
    bnApply->setEnabled(object && object->HasRoads());
}

void TT3dRoadOptionsForm::ExportOptions()
{
    // Both classes are written, not just the tab shown, and this happens even without a view. It
    // precedes the invalidation, so streams built afterwards can read the new options.
    T3dRoadClassOptions() = EditedRoadOptions();
    if (!Grx)
        return;
    // Only the first section list is refreshed, and only when it is a TProjectRoadModel; for
    // another class the cast gives null and the step is skipped.
    if (TT3dObject* object = Grx->CurrentT3dObject(); object && object->HasRoads())
        if (auto* road = dynamic_cast<TProjectRoadModel*>(&object->CSectionListSet->GetCSectionList(0)))
            road->Model().InvalidateStreamsR();
    // Reached with any bound view, even if its current object has no roads.
    Grx->ChangeWorld();
}

}  // namespace vialtro

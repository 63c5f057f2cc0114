/*
 * Lets the user pick a source and a target terrain and runs the height fit between them. Both
 * boxes list the terrains in the order of Terrain->Terrains, so a box index is also a terrain
 * index, which UpdateOk and InterpolateHeights rely on. FormShow refills the boxes at each show,
 * Follow keeps the two choices apart, and UpdateOk decides whether OK can be pressed. The fit is
 * not started by OK itself; the caller runs InterpolateHeights while the choices still stand.
 */
#include "terrain/ui/fit_z_form.h"

#include "core/translate.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_fit.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/view_progress.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

TFitZForm::TFitZForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("FitZForm");
    setWindowTitle(Tx("Προσαρμογή Υψομέτρων"));
    auto* box = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // cbGround2 holds the source and cbGround1 the target, so the second box stands in the first
    // row.
    cbGround2 = new QComboBox(this);
    cbGround2->setObjectName("cbGround2");
    cbGround1 = new QComboBox(this);
    cbGround1->setObjectName("cbGround1");
    grid->addWidget(new QLabel(Tx("Από"), this), 0, 0);
    grid->addWidget(cbGround2, 0, 1);
    grid->addWidget(new QLabel(Tx("Πρός"), this), 1, 0);
    grid->addWidget(cbGround1, 1, 1);
    grid->setColumnStretch(1, 1);
    box->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    bnOk = new QPushButton(Tx("ΟΚ"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cbGround1, &QComboBox::currentIndexChanged, this, [this] { cbGround1Change(); });
    connect(cbGround2, &QComboBox::currentIndexChanged, this, [this] { cbGround2Change(); });
}

void TFitZForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    FormShow();
}

void TFitZForm::FormShow()
{
    // Clearing, adding and selecting all raise currentIndexChanged; without the flag Follow would
    // move boxes that are only half filled.
    FFilling = true;
    cbGround1->clear();
    cbGround2->clear();
    int current = -1;
    if (Terrain)
        for (size_t i = 0; i < Terrain->Terrains.size(); ++i) {
            const TTerrain& t = *Terrain->Terrains[i];
            const QString name = QString::fromStdString(t.Name + (t.TerrainMode == 1 ? " [DEM]" : " [TIN]"));
            cbGround1->addItem(name);
            cbGround2->addItem(name);
            if (&t == Terrain->CurrentTerrain)
                current = static_cast<int>(i);
        }
    cbGround1->setCurrentIndex(current);
    // The source starts as the first terrain other than the target: target 0 gives 1, target 3
    // gives 0. With a single terrain min(1, 0) leaves both at 0, and UpdateOk disables OK.
    cbGround2->setCurrentIndex(current == 0 ? std::min(1, cbGround2->count() - 1) : 0);
    FFilling = false;
    UpdateOk();
}

void TFitZForm::Follow(QComboBox* Chosen, QComboBox* Other)
{
    if (FFilling)
        return;
    if (Chosen->currentIndex() >= 0 && Chosen->currentIndex() == Other->currentIndex()) {
        // Moving the other box raises its own change signal; the flag stops that from coming back
        // here and shifting the box the user has just set.
        FFilling = true;
        Other->setCurrentIndex(Chosen->currentIndex() == 0 ? std::min(1, Other->count() - 1) : 0);
        FFilling = false;
    }
    UpdateOk();
}

void TFitZForm::cbGround1Change() { Follow(cbGround1, cbGround2); }
void TFitZForm::cbGround2Change() { Follow(cbGround2, cbGround1); }

void TFitZForm::UpdateOk()
{
    // An unselected box has index -1, which yields nullptr here and so disables OK.
    const auto terrain = [this](int i) -> const TTerrain* {
        return Terrain && i >= 0 && i < static_cast<int>(Terrain->Terrains.size())
                   ? Terrain->Terrains[static_cast<size_t>(i)].get()
                   : nullptr;
    };
    const TTerrain* target = terrain(cbGround1->currentIndex());
    const TTerrain* source = terrain(cbGround2->currentIndex());
    // Two terrains of mode 1, listed as [DEM], cannot be paired; at least one must be of another
    // mode.
    bnOk->setEnabled(target && source && target != source && (target->TerrainMode != 1 || source->TerrainMode != 1));
}

int64_t TFitZForm::InterpolateHeights()
{
    if (!Terrain)
        return -1;
    const int target = cbGround1->currentIndex(), source = cbGround2->currentIndex();
    const int n = static_cast<int>(Terrain->Terrains.size());
    // Returns -1 when no fit can run. The terrain modes are not tested here, so that condition
    // rests on UpdateOk.
    if (target < 0 || source < 0 || target >= n || source >= n || target == source)
        return -1;
    TViewProgress progress(Grx ? Grx->GetContext() : nullptr, TranslateText("Προσαρμογή Υψομέτρων"));
    // The qualified name is needed because this method hides the free function of the same name.
    return vialtro::InterpolateHeights(*Terrain->Terrains[static_cast<size_t>(target)],
                                       *Terrain->Terrains[static_cast<size_t>(source)],
                                       [&](double f) { progress.Set(f); });
}

}  // namespace vialtro

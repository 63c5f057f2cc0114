/*
 * Offers the table of test terrain generators as a two-level tree and later runs the chosen one.
 * Each generator node carries its index in that table, and both selection methods go through this
 * index. The work is split in two: bnOkClick stores the generator and the triangulation choice and
 * closes the dialog, then the owner calls InsertTIN, which reads those fields together with
 * TerrainSet, Grx and AskHeightsFile. The owner must therefore set TerrainSet before InsertTIN, or
 * the call does nothing.
 */
#include "terrain/ui/terrain_rom_form.h"

#include "core/translate.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/triangulation/triangulate_terrain.h"
#include "terrain/ui/test_terrains.h"
#include "terrain/validation/terrain_progress_panel.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cstring>

namespace vialtro {
namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The generator's index in the table, kept on its node (-1 on group nodes).
constexpr int GeneratorRole = Qt::UserRole + 1;

}  // namespace

TTerrainROMForm::TTerrainROMForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("TerrainROMForm");
    setWindowTitle(Tx("Εισαγωγή Εδάφους"));
    auto* box = new QVBoxLayout(this);
    gbAvailableTINs = new QGroupBox(Tx("Διαθέσιμα Εδάφη"), this);
    gbAvailableTINs->setObjectName("gbAvailableTINs");
    auto* inner = new QVBoxLayout(gbAvailableTINs);
    tvAvailableTINs = new QTreeWidget(gbAvailableTINs);
    tvAvailableTINs->setObjectName("tvAvailableTINs");
    tvAvailableTINs->setHeaderHidden(true);
    tvAvailableTINs->setSelectionBehavior(QAbstractItemView::SelectRows);
    tvAvailableTINs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    inner->addWidget(tvAvailableTINs);
    box->addWidget(gbAvailableTINs, 1);

    const QIcon groupIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon itemIcon = style()->standardIcon(QStyle::SP_FileIcon);
    const auto generators = TestTerrainGenerators();
    QTreeWidgetItem* group = nullptr;
    const char* groupText = nullptr;
    for (size_t i = 0; i < generators.size(); ++i) {
        // A new group node starts whenever the group text differs from the previous entry's, so
        // entries of one group must be adjacent in the table. Groups in the order A, A, B give two
        // nodes, while A, B, A would give three.
        if (!groupText || std::strcmp(groupText, generators[i].Group) != 0) {
            groupText = generators[i].Group;
            group = new QTreeWidgetItem(tvAvailableTINs, QStringList(Tx(groupText)));
            group->setIcon(0, groupIcon);
            group->setData(0, GeneratorRole, -1);
            // A group node cannot be selected.
            group->setFlags(Qt::ItemIsEnabled);
            group->setExpanded(std::strcmp(groupText, "DEM") == 0);
        }
        auto* node = new QTreeWidgetItem(group, QStringList(Tx(generators[i].Name)));
        node->setIcon(0, itemIcon);
        node->setData(0, GeneratorRole, static_cast<int>(i));
    }

    cbCalculateTriangles = new QCheckBox(Tx("Υπολογισμός"), this);
    cbCalculateTriangles->setObjectName("cbCalculateTriangles");
    cbCalculateTriangles->setChecked(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbCalculateTriangles);
    buttons->addStretch(1);
    bnOk = new QPushButton(Tx("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    // Nothing is selected at first; the selection handler below enables the button once a
    // generator node is chosen.
    bnOk->setEnabled(false);
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);

    connect(tvAvailableTINs, &QTreeWidget::itemSelectionChanged, this,
            [this] { bnOk->setEnabled(SelectedGenerator() != nullptr); });
    // A double click acts on the selected node, not on the one reported by the signal, and does
    // nothing while no generator is selected.
    connect(tvAvailableTINs, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (SelectedGenerator())
            bnOkClick();
    });
    connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(320, 420);
}

const TTestTerrainGenerator* TTerrainROMForm::SelectedGenerator() const
{
    const QList<QTreeWidgetItem*> selected = tvAvailableTINs->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    // Group nodes give -1, which the range test turns into null just like an index past the table.
    const int i = selected.front()->data(0, GeneratorRole).toInt();
    const auto generators = TestTerrainGenerators();
    return i >= 0 && static_cast<size_t>(i) < generators.size() ? &generators[static_cast<size_t>(i)] : nullptr;
}

bool TTerrainROMForm::SelectGenerator(const std::string& Name)
{
    const auto generators = TestTerrainGenerators();
    for (QTreeWidgetItemIterator it(tvAvailableTINs); *it; ++it) {
        const int i = (*it)->data(0, GeneratorRole).toInt();
        // The comparison uses the untranslated name from the table, not the text shown on the
        // node, so it works in every interface language. Group nodes are skipped by their -1
        // before the table is indexed, and the first match wins.
        if (i >= 0 && Name == generators[static_cast<size_t>(i)].Name) {
            tvAvailableTINs->setCurrentItem(*it);
            (*it)->setSelected(true);
            return true;
        }
    }
    return false;
}

// Both choices are stored before accept() because InsertTIN reads them after the dialog has
// closed. Without a selected generator InsertTINProc becomes null and the dialog stays open.
void TTerrainROMForm::bnOkClick()
{
    InsertTINProc = SelectedGenerator();
    if (!InsertTINProc)
        return;
    CalculateTriangles = cbCalculateTriangles->isChecked();
    accept();
}

void TTerrainROMForm::keyPressEvent(QKeyEvent* Event)
{
    // Handling the key before QDialog sees it keeps the base class from clicking its default
    // button.
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)) {
        // Enter is taken here whether or not a generator is selected.
        if (SelectedGenerator())
            bnOkClick();
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TTerrainROMForm::InsertTIN()
{
    if (!InsertTINProc || !TerrainSet)
        return;
    TTestTerrainRun run{*TerrainSet};
    run.CalculateTriangles = CalculateTriangles;
    // The callback is set only when there is a Grx to draw in. It holds the plain pointer, so Grx
    // must live until Run returns.
    if (Grx)
        run.Triangulate = [g = Grx](TTerrain& T) {
            TGrxTerrainWorkView view(*g);
            TriangulateTerrain(T, &view, true);
            g->ZSearchSeed = -1;
            g->ChangeWorld();
        };
    // A handler set by the owner takes precedence. The fallback gives an empty string when the
    // user cancels the file dialog.
    run.AskHeightsFile = AskHeightsFile ? AskHeightsFile : [this] {
        return QFileDialog::getOpenFileName(parentWidget(), Tx("Εισαγωγή Εδάφους")).toStdString();
    };
    InsertTINProc->Run(run);
    // Reached only when Run returns normally; if the generator throws, CurrentTerrain keeps its
    // earlier value.
    CurrentTerrain = run.CurrentTerrain;
}

}  // namespace vialtro

// The plan statistics window: what the plan holds, counted.
#include "graphics/drawing_kloth.h"
#include "road/road.h"

#include "plan/ui/oriz_stats_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "document/road_set.h"
#include "geometry/kor_element.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_ellipse.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_kloth.h"
#include "graphics/drawing_layer.h"
#include "road/horiz.h"
#include "road/road_pi.h"
#include "terrain/terrain.h"
#include "terrain/terrain_line.h"
#include "terrain/terrain_set.h"

#include <QHeaderView>
#include <QSplitter>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vialtro {

namespace {

// The widgets take QString while the document and the translations hand out std::string, so
// captions and cell texts pass through here just before they reach Qt.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string Tr(const char* s) { return TranslateText(s); }

// The kind of a node: a root (its number) or a child of a root.
constexpr int RoleKind = Qt::UserRole, RoleIndex = Qt::UserRole + 1;
// Stored as an int under RoleKind on the tree nodes, and the value RowsOf switches on. A new kind
// needs a root in FillLeftTree and a case in RowsOf; without the case its node shows an empty
// list.
enum TStatsKind { skDrawing, skTerrains, skRoads, skCadastre };

// Takes size_t so that container sizes pass unchanged; counts that come as int are cast where they
// are used.
std::string Count(size_t n) { return std::to_string(n); }
std::string Two(double v) { return FixedText(v, 2); }

// Null both without a project and when the project's Horiz is not a THoriz, so callers have a
// single test to make for having no plan.
THoriz* PlanOf(const TProject* P) { return P ? dynamic_cast<THoriz*>(P->Horiz.get()) : nullptr; }
TTerrainSet* TerrainsOf(const TProject* P) { return P ? dynamic_cast<TTerrainSet*>(P->TerrainSet.get()) : nullptr; }

}  // namespace

TOrizStatsForm::TOrizStatsForm(QWidget* Parent) : QDialog(Parent)
{
    // The constructor builds empty widgets only. Ergo is still null at this point, so the tree is
    // filled later, at the first show.
    setObjectName("OrizStatsForm");
    setWindowTitle(Q(Tr("Στατιστικά Οριζοντιογραφίας")));
    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(this);
    // The splitter lays its children out in the order they are made: the tree takes the left 220
    // and the table the right 380 of the sizes given below.
    LeftTree = new QTreeWidget(splitter);
    LeftTree->setObjectName("LeftTree");
    LeftTree->setHeaderHidden(true);
    ListView1 = new QTableWidget(0, 2, splitter);
    ListView1->setObjectName("ListView1");
    ListView1->setHorizontalHeaderLabels({Q(Tr("Όνομα")), Q(Tr("Τιμή"))});
    ListView1->verticalHeader()->hide();
    ListView1->horizontalHeader()->setStretchLastSection(true);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(splitter);
    splitter->setSizes({220, 380});
    // The signal's two items are dropped; LeftTreeChange asks the tree for its current item, so it
    // can also be called directly, as FillLeftTree does.
    connect(LeftTree, &QTreeWidget::currentItemChanged, this, [this] { LeftTreeChange(); });
    resize(640, 420);
}

void TOrizStatsForm::showEvent(QShowEvent* E)
{
    QDialog::showEvent(E);
    // A tree that already has nodes is kept, with its selection, when the window is shown again. A
    // tree left empty because there was no plan is tried again at the next show. To rebuild a
    // filled tree, call FillLeftTree.
    if (LeftTree->topLevelItemCount() == 0)
        FillLeftTree();
}

void TOrizStatsForm::FillLeftTree()
{
    // Clearing the tree and selecting a node both emit currentItemChanged. The flag makes
    // LeftTreeChange ignore those signals while nodes are being removed and added; the rows are
    // then built once, at the end.
    FillingLeftTree = true;
    LeftTree->clear();
    THoriz* plan = PlanOf(Ergo);
    if (plan) {
        const auto root = [this](const std::string& caption, int kind) {
            auto* item = new QTreeWidgetItem(LeftTree, {Q(caption)});
            item->setData(0, RoleKind, kind);
            // An index of -1 marks a root, and RowsOf answers it with totals. Children carry 0 or
            // more, their position in the drawing, terrain set or plan.
            item->setData(0, RoleIndex, -1);
            return item;
        };
        const auto child = [](QTreeWidgetItem* parent, const std::string& caption, int kind, int index) {
            auto* item = new QTreeWidgetItem(parent, {Q(caption)});
            item->setData(0, RoleKind, kind);
            item->setData(0, RoleIndex, index);
        };
        QTreeWidgetItem* drawing = root(Tr("Σχέδιο"), skDrawing);
        // The root stays even when the plan has no drawing, so the four kinds keep their order and
        // the first top-level node is this one.
        if (TDrawing* d = plan->Drawing())
            for (int i = 0; i < d->Count(); ++i)
                child(drawing, d->Layer(i)->Name, skDrawing, i);
        QTreeWidgetItem* terrains = root(Tr("Εδάφη"), skTerrains);
        if (TTerrainSet* set = TerrainsOf(Ergo))
            for (int i = 0; i < set->Count(); ++i)
                child(terrains, set->GetTerrain(i)->Name, skTerrains, i);
        QTreeWidgetItem* roads = root(Tr("Δρόμοι"), skRoads);
        for (int i = 0; i < plan->Count(); ++i) {
            // A road without a road set is listed under its own name.
            TRoadSet* rs = plan->Road(i)->GetRoadSet();
            child(roads, rs ? rs->Name : plan->Road(i)->Name(), skRoads, i);
        }
        root(Tr("Κτηματολόγιο"), skCadastre);
        LeftTree->expandAll();
        // This has to follow expandAll, which would open the node again. With 32 layers the
        // drawing stays open; with 33 it starts closed, so that the terrains and roads are not
        // pushed far down.
        if (drawing->childCount() > 32)
            drawing->setExpanded(false);
        LeftTree->setCurrentItem(LeftTree->topLevelItem(0));
    }
    FillingLeftTree = false;
    // Runs without a plan too: the tree is then empty, the current item is null and the list is
    // cleared.
    LeftTreeChange();
}

// Nodes hold only a kind and an index, so the values are read from the project at the moment of
// the call. An index may therefore be older than the data it points into, which is why the cases
// test what they look up and return no rows when it is gone.
std::vector<std::pair<std::string, std::string>> TOrizStatsForm::RowsOf(const QTreeWidgetItem* Node) const
{
    std::vector<std::pair<std::string, std::string>> rows;
    THoriz* plan = PlanOf(Ergo);
    if (!Node || !plan)
        return rows;
    const int kind = Node->data(0, RoleKind).toInt(), index = Node->data(0, RoleIndex).toInt();
    const auto row = [&](const std::string& name, const std::string& value) { rows.emplace_back(name, value); };
    switch (kind) {
    case skDrawing: {
        TDrawing* d = plan->Drawing();
        if (!d)
            break;
        if (index < 0) {
            // Totals over the layers of the drawing. ItemAttributes is keyed by the item's
            // address, so an item counts as having attributes when its pointer is found there.
            size_t items = 0, withAttributes = 0;
            for (const auto& layer : d->LayerList)
                for (const auto& item : layer->List) {
                    ++items;
                    if (Ergo->ItemAttributes.count(item.get()))
                        ++withAttributes;
                }
            row(Tr("Επίπεδα"), Count(d->LayerList.size()));
            row(Tr("Αντικείμενα"), Count(items));
            row(Tr("Πρόσθετα αντικειμένων"), Count(withAttributes));
            break;
        }
        TDrawingLayer* layer = d->Layer(index);
        if (!layer)
            break;
        // Ellipses and clothoids are told apart by a member of their class, Closed or Cubic, so
        // they are counted by type here; the other rows use the layer's CountItems. An open
        // ellipse, for example, adds to the elliptic arcs and not to the ellipses.
        size_t ellipses = 0, ellipticArcs = 0, clothoids = 0, cubics = 0;
        for (const auto& item : layer->List) {
            if (auto* e = dynamic_cast<const TDrawingEllipse*>(item.get()))
                ++(e->Closed ? ellipses : ellipticArcs);
            else if (auto* k = dynamic_cast<const TDrawingKloth*>(item.get()))
                ++(k->Cubic ? cubics : clothoids);
        }
        row(Tr("Αντικείμενα"), Count(layer->List.size()));
        row(Tr("Γραμμές"), Count(size_t(layer->CountItems(DrawingLineKind, false))));
        // Circles and circular arcs share DrawingCircleKind; the second argument separates them,
        // false for this row and true for the arcs.
        row(Tr("Κύκλοι"), Count(size_t(layer->CountItems(DrawingCircleKind, false))));
        row(Tr("Ελλείψεις"), Count(ellipses));
        row(Tr("Κυκλικά τόξα"), Count(size_t(layer->CountItems(DrawingCircleKind, true))));
        row(Tr("Ελλειπτικά τόξα"), Count(ellipticArcs));
        row(Tr("Κλωθοειδείς"), Count(clothoids));
        row(Tr("Κυβ. παραβολές"), Count(cubics));
        row(Tr("Εικόνες"), Count(size_t(layer->CountItems(DrawingImageKind, false))));
        row(Tr("Κείμενα"), Count(size_t(layer->CountItems(DrawingStringKind, false))));
        break;
    }
    case skTerrains: {
        TTerrainSet* set = TerrainsOf(Ergo);
        if (!set)
            break;
        if (index < 0) {
            row(Tr("Εδάφη"), Count(size_t(set->Count())));
            break;
        }
        // The set may have shrunk since the tree was filled, and the result of GetTerrain is
        // dereferenced just below.
        if (index >= set->Count())
            break;
        const TTerrain& t = *set->GetTerrain(index);
        // Starting from reversed infinities lets the first height set both ends: after a single
        // height of 12.5, lo and hi are both 12.5.
        double lo = INFINITY, hi = -INFINITY;
        if (t.TerrainMode != 0) {
            const TTerrainDEM2& g = t.DEM2;
            // The two grid dimensions are shown as text, such as "100 * 80", and are not
            // multiplied.
            row(Tr("Σημεία"), std::to_string(g.XCount) + " * " + std::to_string(g.YCount));
            row(Tr("Πυκνότητα") + " X", Two(g.XDistance) + "m");
            row(Tr("Πυκνότητα") + " Y", Two(g.YDistance) + "m");
            for (float h : g.Heights)
                if (std::isfinite(h)) {
                    lo = std::min(lo, double(h));
                    hi = std::max(hi, double(h));
                }
        } else {
            row(Tr("Σημεία"), Count(size_t(t.PointCount())));
            row(Tr("Τρίγωνα"), Count(size_t(t.TriangleCount())));
            for (const auto& p : t.PointList) {
                lo = std::min(lo, p.Z());
                hi = std::max(hi, p.Z());
            }
        }
        row(Tr("Ισοϋψείς"), Count(size_t(t.ContourCount())));
        if (t.TerrainMode == 0)
            row(Tr("Όρια"), Count(t.POBList.size()));
        // Still reversed means no height was taken, as in a terrain without points; both rows then
        // read 0.00m instead of infinities.
        if (lo > hi)
            lo = hi = 0;
        row(Tr("Ελάχιστο υψόμετρο"), Two(lo) + "m");
        row(Tr("Μέγιστο υψόμετρο"), Two(hi) + "m");
        break;
    }
    case skRoads: {
        if (index < 0) {
            row(Tr("Δρόμοι"), Count(size_t(plan->Count())));
            row(Tr("Μερισμοί / Συμβολές"), Count(plan->InterChangeList.size()));
            row(Tr("Ισόπεδοι κόμβοι"), Count(plan->InterSectionList.size()));
            break;
        }
        TRoad* road = plan->Road(index);
        if (!road)
            break;
        const TRoadSet* rs = road->GetRoadSet();
        row(Tr("Κορυφές"), Count(size_t(road->PICount())));
        row(Tr("Διατομές#HOR#"), Count(road->DiaPlaceList.size()));
        row(Tr("Διαπλατύνσεις"), Count(road->DiaplatList.size()));
        row(Tr("Τεχνικά"), Count(road->Texnika.size()));
        row(Tr("Χ.Θ. αρχής"), Two(rs ? rs->Options.StartKilometer : 0));
        // The length is the KKiloPos of the last vertex. The test on PICount keeps a road without
        // vertices from asking for vertex -1.
        row(Tr("Μήκος"), Two(road->PICount() > 0 ? road->iPI(road->PICount() - 1)->KKiloPos : 0));
        break;
    }
    case skCadastre:
        // The parcels work has no items yet: every count is 0.
        for (const char* name : {"Κτήματα", "Ζώνες απαλλοτρίωσης", "Ζώνες επιβάρυνσης", "Ζώνες παλιού δρόμου"})
            row(Tr(name), "0 (0 " + Tr("σημεία") + ")");
        break;
    default: break;
    }
    return rows;
}

void TOrizStatsForm::LeftTreeChange()
{
    if (FillingLeftTree)
        return;
    const auto rows = RowsOf(LeftTree->currentItem());
    // Setting the count first drops the surplus rows of the previous node and makes room for the
    // new ones. The table owns the items given to it and deletes those they replace.
    ListView1->setRowCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        ListView1->setItem(static_cast<int>(i), 0, new QTableWidgetItem(Q(rows[i].first)));
        ListView1->setItem(static_cast<int>(i), 1, new QTableWidgetItem(Q(rows[i].second)));
    }
    ListView1->resizeColumnToContents(0);
}

}  // namespace vialtro

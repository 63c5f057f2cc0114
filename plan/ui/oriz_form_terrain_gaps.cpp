/*
 * Finds the boundaries of a terrain's triangles and turns them into drawing lines, terrain
 * boundaries or new triangles, next to a few commands on selected terrain elements.
 * DetectTerrainBoundaries serves all modes: it gives the triangles to a calculator, reports what
 * was found, and converts it as one undo step. The menu passes modes 0 to 2 for the whole terrain,
 * and SelectionBoundaries passes 3 for the selected triangles. The remaining functions test the
 * selection, extend it to connected triangles or copy it to the current terrain.
 */
#include "plan/ui/oriz_form_terrain_gaps.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/drawing.h"
#include "graphics/drawing_item.h"
#include "graphics/drawing_layer.h"
#include "graphics/grx.h"
#include "plan/ui/oriz_form.h"
#include "terrain/simplification/terrain_boundary_calculator.h"
#include "terrain/terrain.h"
#include "terrain/terrain_copy_objects.h"
#include "terrain/terrain_line_linker.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"
#include "terrain/ui/view_progress.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <memory>
#include <string>

namespace vialtro {

namespace {

TTerrain* CurrentTerrainOf(const TOrizForm& Form)
{
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    return set ? set->CurrentTerrain : nullptr;
}

}  // namespace

// True only when the whole selection consists of triangles of the current terrain; an empty or
// mixed one gives false. The terrains are compared by address, because a triangle's Index has a
// meaning only in its own terrain.
bool SelectedAreTerrainTriangles(const TOrizForm& Form)
{
    const TGrx* g = Form.Grx();
    const TTerrain* terrain = CurrentTerrainOf(Form);
    if (!g || !terrain || g->SelectedCount() == 0)
        return false;
    for (TGrxItem* item : g->SelectedItems) {
        auto* e = dynamic_cast<const TTerrainElementItem*>(item);
        if (!e || e->Kind != TTerrainElementKind::teTriangle || &e->Terrain != terrain)
            return false;
    }
    return true;
}

void DetectTerrainBoundaries(TOrizForm& Form, int Mode)
{
    TTerrain* current = Form.TerrainToWorkOn(CurrentTerrainOf(Form));
    if (!current)
        return;
    TTerrain& terrain = *current;
    // The gaps are those of the triangulation.
    if (terrain.TerrainMode != 1 && terrain.TriangleCount() == 0) {
        ShowMessageBox(TranslateTextFmt("Το έδαφος \"%s\" δεν έχει τρίγωνα.", {terrain.Name}), TMsgKind::Information);
        return;
    }
    TTerrainBoundaryCalculator c;
    c.Terrain = &terrain;
    c.Grx = Form.Grx();
    if (Mode == 3) {
        // Besides checking the selection, this guarantees that the view exists and that each item
        // is a terrain element, which the loop below needs for Grx() and the static_cast.
        if (!SelectedAreTerrainTriangles(Form))
            return;
        for (TGrxItem* item : Form.Grx()->SelectedItems) {
            const int32_t t = static_cast<const TTerrainElementItem*>(item)->Index;
            // An index outside the triangle list is left out and does not stop the command.
            if (t >= 0 && t < terrain.TriangleCount())
                c.Triangles.push_back(t);
        }
    } else {
        c.UseAllTriangles();
    }
    // The progress box in the view's corner, made again for each caption.
    std::unique_ptr<TViewProgress> progress;
    std::string caption;
    c.Progress = [&](const std::string& Caption, double Fraction) {
        // The caption is fixed when a box is made, so a new box is needed only when the text
        // changes; calls with the same caption just move the bar.
        if (!progress || Caption != caption) {
            caption = Caption;
            progress = std::make_unique<TViewProgress>(c.Grx ? c.Grx->RenderTarget() : nullptr, Caption);
        }
        progress->Set(Fraction);
    };
    // The boundaries must be found before they can be classified, and the strips and counters read
    // below are complete only after both calls.
    c.GetBoundaries();
    c.ClassifyBoundaries();
    const int strips = static_cast<int>(c.LineStrips.size());
    const std::string prefix = "[" + terrain.Name + "] ";
    std::string report = prefix + (strips == 1 ? TranslateText("Βρέθηκε 1 όριο") : TranslateTextFmt("Βρέθηκαν %d όρια", {strips})) + " ";
    // The calculator counts the empty strips, so the full ones are the rest: 5 strips with 2 empty
    // give 3. Each count then picks its own singular or plural word.
    const int full = strips - c.CountEmpty;
    report += TranslateTextFmt("(%d %s, %d %s, %d %s)",
                               {c.CountClosed, TranslateText(c.CountClosed == 1 ? "κλειστό" : "κλειστά"), c.CountSimple,
                                TranslateText(c.CountSimple == 1 ? "απλό" : "απλά"), full,
                                TranslateText(full == 1 ? "γεμάτο" : "γεμάτα")});
    Form.AddFormMessage(report, nullptr, false);
    // What the boundaries found make is one step of the command's name:
    // the drawing's lines, or the terrain's boundaries or triangles.
    TUndo* undo = strips > 0 ? Form.GetUndo() : nullptr;
    TDrawing* drawing = Mode == 0 ? Form.GetDrawing() : nullptr;
    TDrawingLayer* layer = drawing ? drawing->GetDefaultLayer() : nullptr;
    if (undo) {
        const char* caption = Mode == 0   ? "Εισαγωγή Γραμμών Σχεδίου"
                              : Mode == 1 ? "Εισαγωγή Περιμέτρων"
                              : Mode == 2 ? "Υπολογισμός Τριγώνων"
                                          : "Υπολογισμός ορίων επιλογής";
        undo->NewCheckedBlock(TranslateText(caption));
        // Mode 0 adds to the drawing only. The other modes alter the terrain, whose elements are
        // recorded here before the conversion changes them.
        if (Mode != 0)
            undo->AddAction(atModified, &terrain.ElementsUndoState());
    }
    // The layer's length before the conversion. With 12 items before and 15 after, the loop below
    // records items 12, 13 and 14 as created, which relies on new lines being appended to this
    // default layer.
    const size_t items = layer ? layer->List.size() : 0;
    switch (Mode) {
    case 0:
        if (drawing)
            c.ConvertLineStripsToLines(*drawing);
        break;
    case 1:
        c.ConvertLineStripsToBoundaries(true);
        break;
    case 2: {
        const int n = c.TriangulateLineStrips();
        Form.AddFormMessage(prefix + (n == 1 ? TranslateText("Τριγωνοποιήθηκε 1 όριο")
                                             : TranslateTextFmt("Τριγωνοποιήθηκαν %d όρια", {n})),
                            nullptr, false);
        break;
    }
    default:
        c.ConvertLineStripsToBoundaries(false);
        break;
    }
    if (undo) {
        // The drawing lines made, at the end of the layer.
        for (size_t i = items; layer && i < layer->List.size(); ++i)
            undo->AddAction(atCreated, layer->List[i].get());
        undo->BlockDone();
    } else if (strips > 0 && Form.Project)
        Form.Project->MarkChanged();
    if (TGrx* g = Form.Grx()) {
        g->ZSearchSeed = -1;
        g->ChangeWorld();
    }
}

void SelectionBoundaries(TOrizForm& Form)
{
    Form.IdleAction();
    DetectTerrainBoundaries(Form, 3);
    Form.SelectionChanged();
}

void ExtendTriangleSelection(TOrizForm& Form)
{
    Form.IdleAction();
    TGrx* g = Form.Grx();
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    if (!g || !set)
        return;
    // The seeds are gathered first, because selecting items below changes the list this loop runs
    // over. Items that are not terrain elements are left out.
    std::vector<TTerrainElementItem*> seeds;
    for (TGrxItem* item : g->SelectedItems)
        if (auto* e = dynamic_cast<TTerrainElementItem*>(item))
            seeds.push_back(e);
    for (TTerrainElementItem* t : CollectConnectedTriangles(*set, seeds))
        if (!t->GetSelected())
            t->SelectItem();
    Form.UpdateCursor();
    g->ChangeWorld();
    Form.SelectionChanged();
}

bool SelectedTerrainElements(const TOrizForm& Form)
{
    const TGrx* g = Form.Grx();
    // The empty selection is refused here because all_of gives true for an empty range. Elements
    // of any kind and from any terrain are accepted, unlike in SelectedAreTerrainTriangles.
    if (!g || g->SelectedCount() == 0)
        return false;
    return std::all_of(g->SelectedItems.begin(), g->SelectedItems.end(),
                       [](TGrxItem* item) { return dynamic_cast<const TTerrainElementItem*>(item) != nullptr; });
}

void CopySelectedTerrainElements(TOrizForm& Form)
{
    TTerrain* target = CurrentTerrainOf(Form);
    TGrx* g = Form.Grx();
    if (!target || !g || !SelectedTerrainElements(Form))
        return;
    // The copy records its own step.
    if (CopyTerrainObjectsToTerrain(g->SelectedItems, *target)) {
        g->ChangeWorld();
        Form.UpdateControls();
    }
}

void AddTerrainGapMenu(TOrizForm& Form, QMenu& Terrain)
{
    QMenu* gaps = Terrain.addMenu(QString::fromStdString(TranslateText("Αυτόματη Ανίχνευση Κενών")));
    gaps->setObjectName("m_TerrainGaps");
    gaps->menuAction()->setObjectName("m_TerrainGaps");
    const struct {
        const char* Name;
        const char* Caption;
        int Mode;
    } items[] = {{"mi_GapsToLines", "Εισαγωγή Γραμμών Σχεδίου", 0},
                 {"mi_GapsToPerimeters", "Εισαγωγή Περιμέτρων", 1},
                 {"mi_GapsTriangulate", "Υπολογισμός Τριγώνων", 2}};
    for (const auto& i : items) {
        QAction* a = gaps->addAction(QString::fromStdString(TranslateText(i.Caption)));
        a->setObjectName(i.Name);
        // Copied because i refers to a local array that no longer exists when the action is
        // triggered.
        const int mode = i.Mode;
        QObject::connect(a, &QAction::triggered, &Form, [&Form, mode] { DetectTerrainBoundaries(Form, mode); });
    }
}

}  // namespace vialtro

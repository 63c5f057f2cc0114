// The plan window's current-terrain controls and its terrain commands.
#include "plan/ui/oriz_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_triangle.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <cmath>

namespace vialtro {

namespace {

TTerrainSet* TerrainSetOf(TProject* Project)
{
    return Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
}

std::string TerrainCaption(const TTerrain& T) { return T.Name + (T.TerrainMode == 1 ? " [DEM]" : " [TIN]"); }

}  // namespace

void TOrizForm::UpdateControls()
{
    TCommonForm::UpdateControls();
    TTerrainSet* set = TerrainSetOf(Project);
    TTerrain* current = set ? set->CurrentTerrain : nullptr;
    const bool grid = current && current->TerrainMode == 1;
    for (const char* name : {"tbCalculateTriangles", "tbDeleteTriangles", "tbFlipTriangles"})
        if (QAction* a = Command(name))
            a->setEnabled(!grid);
    if (pmCurrentTerrain) {
        pmCurrentTerrain->clear();
        if (set)
            for (const auto& t : set->Terrains) {
                QAction* a = pmCurrentTerrain->addAction(QString::fromStdString(TerrainCaption(*t)));
                TTerrain* terrain = t.get();
                connect(a, &QAction::triggered, this, [this, terrain] { pmCurrentTerrainClick(terrain); });
            }
    }
    if (tbCurrentTerrain) {
        tbCurrentTerrain->setText(current ? QString::fromStdString(TerrainCaption(*current)) : QString());
        tbCurrentTerrain->setToolTip(
            current ? QString::fromStdString(current->Name + " [" +
                                             (current->CurrentLayer ? current->CurrentLayer->Name : std::string()) +
                                             "]")
                    : QString());
    }
    if (FGrx) {
        FGrx->ZSearchSeed = -1;
        FGrx->ChangeWorld();
    }
    for (const char* name : {"b_CalcDist", "b_ZoomWindow"})
        if (QAction* a = Command(name))
            a->setEnabled(true);
}

void TOrizForm::pmCurrentTerrainClick(TCloneable* Terrain)
{
    TTerrainSet* set = TerrainSetOf(Project);
    auto* terrain = dynamic_cast<TTerrain*>(Terrain);
    if (!set || !terrain)
        return;
    for (const auto& t : set->Terrains)
        if (t.get() == terrain)
            set->CurrentTerrain = terrain;
    UpdateControls();
}

void TOrizForm::tbCurrentTerrainClick()
{
    TTerrainSet* set = TerrainSetOf(Project);
    if (!set || set->Terrains.empty())
        return;
    int32_t next = 0;
    if (set->CurrentTerrain)
        next = (set->GetTerrainIndex(set->CurrentTerrain) + 1) % set->Count();
    set->CurrentTerrain = set->GetTerrain(next);
    UpdateControls();
    LockStateSet();
}

void TOrizForm::mi_NewTerrainClick()
{
    TTerrainSet* set = TerrainSetOf(Project);
    if (!set)
        return;
    IdleAction();
    set->CurrentTerrain = set->NewTerrain();
    UpdateControls();
    LockStateSet();
}

void TOrizForm::ToolButton1Click()
{
    TTerrainSet* set = TerrainSetOf(Project);
    TTerrain* t = set ? set->CurrentTerrain : nullptr;
    if (!t)
        return;
    double w = 0, wx = 0, wy = 0, wz = 0;
    for (const TTerrainTriangle& tr : t->TriangleList) {
        if (tr.Flags.GetDeleted())
            continue;
        const TTerrainPoint &a = t->GetPoint(tr.Points[0]), &b = t->GetPoint(tr.Points[1]),
                            &c = t->GetPoint(tr.Points[2]);
        double area = std::fabs(((b.X() - a.X()) * (c.Y() - a.Y()) - (c.X() - a.X()) * (b.Y() - a.Y())) / 2);
        if (tr.FColor == 0xFF0000)
            area = -area;
        w += area;
        wx += area * (a.X() + b.X() + c.X()) / 3;
        wy += area * (a.Y() + b.Y() + c.Y()) / 3;
        wz += area * (a.Z() + b.Z() + c.Z()) / 3;
    }
    // The weights may cancel (no triangles, or red ones as large as the
    // rest): there is no centroid then.
    if (w == 0 || !std::isfinite(wx / w) || !std::isfinite(wy / w)) {
        ShowMessageBox(TranslateText("Δεν υπάρχει κέντρο βάρους: το συνολικό εμβαδό των τριγώνων είναι μηδέν."),
                       TMsgKind::Warning);
        return;
    }
    TTerrainPoint& p = t->NewPoint();
    p.SetX(*t, wx / w);
    p.SetY(*t, wy / w);
    p.SetZ(*t, wz / w);
    p.SetName(*t, "Centroid");
    p.SetColor(*t, 0xFF8000);
    if (FGrx)
        FGrx->ChangeWorld();
}

}  // namespace vialtro

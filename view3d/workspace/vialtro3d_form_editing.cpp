// The 3D window's terrain and road editing: its terrain and road managers,
// bound to the current object, the commands that start their actions and
// the window's own menu that holds them.
#include "view3d/workspace/vialtro3d_form.h"

#include "core/translate.h"
#include "document/project.h"
#include "terrain/terrain.h"
#include "ui/workwindow/menu_tools.h"
#include "view3d/input/gui_manager.h"
#include "view3d/input/road_manager.h"
#include "view3d/input/terrain_manager.h"
#include "view3d/resources/ui/texture_generator_form.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/project_road_model.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

// Adds the terrain and road editing commands to the window's menus. The handlers only start an
// action; the editing itself is done by TerrainManager and RoadManager, which take their input
// through InputManager.
void TVialtro3dForm::CreateEditingCommands()
{
    const auto item = [](QMenu* Menu, const char* Name, const char* Caption, TMenuClick OnClick) {
        QAction* a = AddMenuItem(Menu, 0, Tr(Caption), std::move(OnClick), QString(), 0);
        a->setObjectName(Name);
        return a;
    };
    QMenu* terrain = FormMenuEntry("m_Terrain", "Έδαφος", 100);
    item(terrain, "mi_DeleteTriangle", "Διαγραφή Τριγώνων", [this] { mi_DeleteTriangleClick(); });
    item(terrain, "mi_TerrainFlipTriangles", "Διόρθωση Τριγώνων", [this] { mi_TerrainFlipTrianglesClick(); });
    // Point and breakline insertion have no command in this window.
    for (const auto& [name, caption] : {std::pair{"mi_TerrainNewPoint", "Νέο Σημείο"}, std::pair{"mi_TerrainNewLine", "Νέα ΓΑΚ"}}) {
        QAction* a = item(terrain, name, caption, [] {});
        a->setVisible(false);
        a->setEnabled(false);
    }
    // Gives back the m_T3d menu if the dialog commands or the form menu made it already, and makes
    // it otherwise, so the order of these calls decides only the order of the items.
    QMenu* t3d = FormMenuEntry("m_T3d", "3D", 241);
    item(t3d, "mi_InsertVisibilityMarker", "Εισαγωγή Ένδειξης Ορατότητας", [this] { mi_InsertVisibilityMarkerClick(); });
    // Developer commands, kept hidden and disabled.
    QAction* generator = item(t3d, "mi_TextureGenerator", "Texture Generator (*)", [this] {
        TT3dTextureGeneratorForm form(this);
        form.exec();
    });
    QAction* gui = item(t3d, "mi_ToggleGuiManager", "Toggle Gui Manager (*)", [this] {
        // Gui may give null, in which case nothing is toggled. The world is changed so that the
        // new visibility is drawn.
        if (TGuiManager* g = Gui()) {
            g->Visible = !g->Visible;
            if (FView)
                FView->ChangeWorld();
        }
    });
    for (QAction* a : {generator, gui}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    // A picture button, so that the bar keeps its width in every language.
    QAction* tb = new QAction(style()->standardIcon(QStyle::SP_ArrowDown), Tr("Εισαγωγή ένδειξης ορατότητας"), this);
    tb->setObjectName("tbInsertVisibilityMarker");
    tb->setToolTip(tb->text());
    connect(tb, &QAction::triggered, this, [this] { mi_InsertVisibilityMarkerClick(); });
    ToolBar->addAction(tb);
}

// Sets visibility and enabled states from the current object and the managers. It reads
// RoadManager's CSectionList, so it must run after UpdateManagers has set that.
void TVialtro3dForm::UpdateEditingCommands()
{
    // No view gives false here, so the terrain menu is hidden without a view. UpdateDialogCommands
    // treats that case the other way round, as software.
    const bool software = FView && FView->FUseSoftware;
    const TT3dObject* o = FView ? FView->CurrentT3dObject() : nullptr;
    if (QMenu* m = FormMenu()->findChild<QMenu*>("m_Terrain", Qt::FindDirectChildrenOnly))
        m->menuAction()->setVisible(software);
    for (const char* name : {"mi_DeleteTriangle", "mi_TerrainFlipTriangles"})
        if (QAction* a = findChild<QAction*>(name))
            a->setEnabled(o && o->Terrain && software);
    // Having roads is not enough: if the first list was not a project road model, UpdateManagers
    // left CSectionList null and the marker commands stay disabled.
    const bool roads = o && o->HasRoads() && RoadManager && RoadManager->CSectionList;
    for (const char* name : {"mi_InsertVisibilityMarker", "tbInsertVisibilityMarker"})
        if (QAction* a = findChild<QAction*>(name))
            a->setEnabled(roads);
}

// Binds both managers to the current object. They hold plain pointers into that object, so this
// must be called again whenever the current object changes or is rebuilt.
void TVialtro3dForm::UpdateManagers()
{
    if (!FView)
        return;
    // The managers are made and registered once, at the first call that has a view. Both are made
    // together, so a TerrainManager implies a RoadManager. Later calls only rebind them.
    if (!TerrainManager) {
        TerrainManager = std::make_unique<TTerrainManager>(FView);
        TerrainManager->RegisterWithInputManager(&InputManager);
        RoadManager = std::make_unique<TRoadManager>(FView);
        RoadManager->RegisterWithInputManager(&InputManager);
        RoadManager->OnChanged = [this] {
            if (Project)
                Project->Change();
        };
    }
    TT3dObject* o = FView->CurrentT3dObject();
    // Running actions are ended before the pointers below change, so that none begun on the old
    // object continues on the new one.
    TerrainManager->SetAction(taNone);
    RoadManager->SetAction(raNone);
    // Null when the object has no terrain; the terrain commands test Ground before they start an
    // action.
    TerrainManager->Ground = o ? o->Terrain : nullptr;
    TerrainManager->Undo = Project ? Project->GetUndo() : nullptr;
    TCSectionList* road = nullptr;
    if (o && o->HasRoads())
        if (auto* model = dynamic_cast<TProjectRoadModel*>(&o->CSectionListSet->GetCSectionList(0)))
            road = &model->Model();
    RoadManager->CSectionList = road;
    // Last, because the enabled states depend on the section list just assigned.
    UpdateEditingCommands();
}

// Only switches the manager's action. The action lasts until another is set, or until a change of
// selection or of the binding sets it back to taNone.
void TVialtro3dForm::mi_DeleteTriangleClick()
{
    if (TerrainManager && TerrainManager->Ground)
        TerrainManager->SetAction(taDeleteTriangles);
}

void TVialtro3dForm::mi_TerrainFlipTrianglesClick()
{
    if (TerrainManager && TerrainManager->Ground)
        TerrainManager->SetAction(taEdgeFlip);
}

void TVialtro3dForm::mi_InsertVisibilityMarkerClick()
{
    if (RoadManager && RoadManager->CSectionList)
        RoadManager->SetAction(raMarkerInsert);
}

void TVialtro3dForm::SelectionChanged()
{
    TCommonForm::SelectionChanged();
    // The selection can change before UpdateManagers has had a view to make the managers with.
    if (!TerrainManager)
        return;
    // The indexes the actions hold may name other elements now.
    TerrainManager->SetAction(taNone);
    // Terrain streams are made again after a change of selection, and ChangeWorld below has the
    // view draw with them.
    if (TerrainManager->Ground)
        TerrainManager->Ground->InvalidateStreams();
    if (FView)
        FView->ChangeWorld();
}

}  // namespace vialtro

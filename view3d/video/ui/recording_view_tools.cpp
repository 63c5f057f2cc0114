/*
 * Applies sky, visibility and cursor changes to a 3D view on behalf of the windows that record it.
 * The free functions work on the view passed to them; TViewEnvironmentTools puts them behind
 * toolbar buttons and fetches the view through its getter at each use, so a null view simply does
 * nothing. A chosen sky state goes into the sky's requested settings and from there to ApplySky.
 * After a change made through the buttons the class calls its callback, and Update brings the
 * buttons and the state menu into line with the view.
 */
#include "view3d/video/ui/recording_view_tools.h"

#include "core/translate.h"
#include "ui/cursors.h"
#include "view3d/camera/camera.h"
#include "terrain/terrain.h"
#include "view3d/dialogs/t3d_visibility_options_form.h"
#include "view3d/road/road_model.h"
#include "view3d/scene/grx3d.h"
#include "view3d/scene/project/grx3d_road_passes.h"
#include "view3d/scene/project/project_road_model.h"
#include "view3d/scene/project/recording_view_state.h"
#include "view3d/scene/scene_objects.h"
#include "view3d/sky/sky_state.h"
#include "view3d/sky/t3d_sky.h"
#include "view3d/sky/ui/sky_settings_form.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

int ExecDialog(QDialog& Dialog) { return Dialog.exec(); }

// The axis is clamped before it is added to 8, so axis 1 gives cursor 9 and an out-of-range 7
// gives 10.
int32_t CameraActionCursor(const TCameraAction& Action)
{
    switch (Action.Tag) {
    case caNone: return 1;
    case caPan: return 3;
    case caRotate: return 8 + std::clamp(Action.RotationAxis, 0, 2);
    default: return 0;
    }
}

// The procedures stay on the cameras after this returns. They hold their own copy of FocusChanged
// but only a bare pointer to Display, which must still exist whenever a camera reports.
void FollowCameras(TGrx3d& Grx, QWidget* Display, const std::function<void()>& FocusChanged)
{
    for (TCamera* c : Grx.Cameras) {
        if (!c)
            continue;
        c->ActionChangedProc = [Display](TCamera& Camera) {
            if (const int32_t cursor = CameraActionCursor(Camera.Action); cursor != 0)
                Display->setCursor(ScreenCursor(cursor));
        };
        c->FocusChangedProc = [FocusChanged](TCamera&) { FocusChanged(); };
    }
}

void SelectSkyState(TGrx3d& Grx, int32_t Index)
{
    if (!ViewHasSky(Grx))
        return;
    TT3dSky& sky = *Grx.Sky;
    const int32_t n = int32_t(sky.Settings.States.size());
    if (Index < 0 || Index >= n)
        return;
    // The request starts from the applied settings, so an earlier request that was not applied is
    // dropped and only the state index differs.
    sky.ReqSettings.CopyFrom(sky.Settings);
    sky.ReqSettings.StateIndex = Index;
    ApplySky(Grx);
}

void StepSkyState(TGrx3d& Grx)
{
    if (!ViewHasSky(Grx) || Grx.Sky->Settings.States.empty())
        return;
    const int32_t n = int32_t(Grx.Sky->Settings.States.size());
    // The empty list is turned away above because the remainder needs a nonzero count. With 3
    // states, index 1 goes to 2 and index 2 back to 0.
    SelectSkyState(Grx, (Grx.Sky->Settings.StateIndex + 1) % n);
}

std::string RequestedSkyStateName(const TGrx3d& Grx)
{
    if (!ViewHasSky(Grx))
        return {};
    const TT3dSky& sky = *Grx.Sky;
    const int32_t i = sky.ReqSettings.StateIndex;
    // The index comes from the requested settings but the list from the applied ones, so it is
    // checked against that list before use.
    if (i < 0 || i >= int32_t(sky.Settings.States.size()))
        return {};
    return sky.Settings.States[size_t(i)]->Name;
}

bool RunSkySettings(TGrx3d& Grx, QWidget* Owner, const TDialogRunner& Run)
{
    if (!ViewHasSky(Grx))
        return false;
    TT3dSkySettingsForm form(Owner);
    form.ImportSky(&Grx);
    if (Run(form) != QDialog::Accepted)
        return false;
    // Reached only on acceptance; the relighting follows the export so that it works from the
    // settings just written.
    form.ExportSky();
    Grx.RelightCurrentObject();
    return true;
}

bool RunVisibilitySettings(TProject* Project, TGrx3d& Grx, QWidget* Owner, const TDialogRunner& Run)
{
    if (Grx.UseSoftware() || !FirstRoadModel(Grx))
        return false;
    TT3dVisibilityOptionsForm form(Owner);
    form.ImportSettings(Project, &Grx);
    if (Run(form) != QDialog::Accepted)
        return false;
    form.ExportSettings();
    return true;
}

TViewEnvironmentTools::TViewEnvironmentTools(QToolBar* Bar, QWidget* Owner, std::function<TGrx3d*()> AGrx,
                                             std::function<TProject*()> AProject, std::function<void()> AChanged)
    : QObject(Owner), FOwner(Owner), FGrx(std::move(AGrx)), FProject(std::move(AProject)), FChanged(std::move(AChanged))
{
    QStyle* st = Owner->style();
    tbSkySettings = Bar->addAction(st->standardIcon(QStyle::SP_DesktopIcon), Tr("Επιλογές περιβάλλοντος"));
    tbSkySettings->setObjectName("tbSkySettings");
    pmSkyState = new QMenu(Owner);
    tbSkyState = Bar->addAction(Tr("Κατάσταση"));
    tbSkyState->setObjectName("tbSkyState");
    tbSkyState->setMenu(pmSkyState);
    tbVisibilitySettings =
        Bar->addAction(st->standardIcon(QStyle::SP_FileDialogContentsView), Tr("Επιλογές ορατότητας"));
    tbVisibilitySettings->setObjectName("tbVisibilitySettings");
    for (QAction* a : {tbSkySettings, tbVisibilitySettings})
        a->setToolTip(a->text());
    connect(tbSkySettings, &QAction::triggered, this, [this] { ShowSkySettings(); });
    connect(tbVisibilitySettings, &QAction::triggered, this, [this] { ShowVisibilitySettings(); });
    // A click on the button itself steps to the next state, while its menu picks one by name.
    connect(tbSkyState, &QAction::triggered, this, [this] {
        if (TGrx3d* g = FGrx()) {
            StepSkyState(*g);
            FChanged();
        }
    });
}

void TViewEnvironmentTools::ShowSkySettings()
{
    if (TGrx3d* g = FGrx(); g && RunSkySettings(*g, FOwner, RunDialog))
        FChanged();
}

void TViewEnvironmentTools::ShowVisibilitySettings()
{
    if (TGrx3d* g = FGrx(); g && RunVisibilitySettings(FProject(), *g, FOwner, RunDialog))
        FChanged();
}

void TViewEnvironmentTools::Update(bool SkyEnabled, bool VisibilityEnabled)
{
    TGrx3d* g = FGrx();
    const bool sky = SkyEnabled && g && ViewHasSky(*g);
    tbSkySettings->setEnabled(sky);
    tbSkyState->setEnabled(sky);
    tbVisibilitySettings->setEnabled(VisibilityEnabled && g && !g->UseSoftware() && RoadVisibilityValid(*g));
    // The menu is rebuilt on each call to match the present list. An item keeps an index, not a
    // state, and SelectSkyState checks that index again when the item is used.
    pmSkyState->clear();
    if (sky) {
        const auto& states = g->Sky->Settings.States;
        for (size_t i = 0; i < states.size(); ++i) {
            QAction* item = pmSkyState->addAction(QString::fromStdString(states[i]->Name));
            connect(item, &QAction::triggered, this, [this, i] {
                if (TGrx3d* view = FGrx()) {
                    SelectSkyState(*view, int32_t(i));
                    FChanged();
                }
            });
        }
    }
    const std::string name = g ? RequestedSkyStateName(*g) : std::string();
    tbSkyState->setText(name.empty() ? Tr("Κατάσταση") : QString::fromStdString(name));
}

}  // namespace vialtro

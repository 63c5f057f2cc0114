/*
 * Draws the start page into one engine control and turns Qt's paint, resize and pointer events
 * into work for the sidebar and the sections. A change sets Changed and asks the control to
 * redraw; Paint then sets up the engine context and Render decides how much to draw. RenderMode
 * steers that: 0 is the ordinary page, 1 the first frame of a load, which also caches the loading
 * area, and 2 the later frames, which redraw that area alone. ProjectStartLoad must come before
 * the block and progress calls, and ProjectEndLoad returns the mode to 0.
 */
#include "app/welcome_screen.h"

#include "app/demonstration_track_views.h"
#include "app/demonstration_tracks.h"
#include "app/sidebar.h"
#include "app/start_page_drawing.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/application.h"
#include "engine/context.h"
#include "engine/control.h"
#include "engine/font_manager.h"
#include "engine/state_setters.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "engine/qt/polyra_control.h"
#include "visuals/input_manager.h"
#include "visuals/startup_textures.h"
#include "visuals/surface_blits.h"

#include <QEvent>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace vialtro::welcome {

using namespace polyra;

TWelcomeLayout WelcomeLayout(int32_t W, int32_t H, double s)
{
    auto S = [s](double v) { return ScaleBy(s, v); };
    TWelcomeLayout l;
    // The sidebar takes what is left beside 1024 scaled pixels, within 304 to 512. At scale 1, W =
    // 1920 gives 512 and a content width of 1920 - 64 - 512 = 1344; W = 1280 gives 304, and the
    // content's 912 is raised to 920.
    l.SidebarWidth = std::min(std::max(W - S(1024), S(304)), S(512));
    l.ContentWidth = std::max(W - 2 * S(32) - l.SidebarWidth, 920);
    l.HowToStartLeft = l.SidebarWidth + S(32);
    l.HowToStartTop = S(32);
    l.HowToStartWidth = S(320);
    l.InformationLeft = l.HowToStartLeft + S(320) + S(32);
    l.InformationTop = S(32);
    l.InformationWidth = l.ContentWidth - S(320) - S(32);
    l.ProjectsLeft = l.SidebarWidth + S(32);
    l.ProjectsTop = S(32) + S(368);
    l.ProjectsWidth = l.ContentWidth;
    l.OtherOptionsVisible = H >= S(808);
    return l;
}

TWelcomeScreen::TWelcomeScreen(QWidget* AParent, TStartPageCommands ACommands)
    : Parent(AParent), Commands(std::move(ACommands))
{
    // 96 dpi is scale 1, so 144 dpi gives 1.5. Without a parent, or with a useless reading, the
    // scale stays 1.
    ScaleFactor = AParent ? AParent->logicalDpiX() / 96.0 : 1;
    if (ScaleFactor <= 0)
        ScaleFactor = 1;
    Control = new TPolyraControl(AParent);
    Control->hide();
    Control->setMouseTracking(true);
    Control->OnMouseMove = [this](TPolyraControl*, QMouseEvent* e) {
        MouseMove(static_cast<int32_t>(e->position().x()), static_cast<int32_t>(e->position().y()));
    };
    Control->OnMouseDown = [this](TPolyraControl*, QMouseEvent* e) {
        MouseDown(static_cast<int32_t>(e->position().x()), static_cast<int32_t>(e->position().y()));
    };
    Control->OnMouseUp = [this](TPolyraControl*, QMouseEvent* e) {
        MouseUp(static_cast<int32_t>(e->position().x()), static_cast<int32_t>(e->position().y()));
    };
    Control->OnResize = [this](TPolyraControl*) {
        // The context takes the new size first, then the parts are placed anew, and Changed makes
        // the next paint redraw the background and sections too.
        if (Context)
            Context->Resize();
        Layout();
        Changed = true;
    };
    Control->OnPaint = [this](TPolyraControl*) { Paint(); };
    // The page shows no tool tips.
    Control->OnHintShow = [](TPolyraControl*, QHelpEvent*, QString& text) { text.clear(); };
    Context = std::make_unique<vcTControl>(Control->Host());
    Context->Resize();

    const int32_t s64 = ScaleBy(ScaleFactor, 64), s32 = ScaleBy(ScaleFactor, 32), s16 = ScaleBy(ScaleFactor, 16);
    pnOpenLink = std::make_unique<TStartPageButton>(s64, s32, s16, ScaleFactor, TStartPageButton::Orange,
                                                    TStartPageButton::ArrowRight);
    InputManager = std::make_unique<TInputManager>();
    Sidebar = std::make_unique<TSidebar>(ScaleFactor, InputManager.get());
    Sidebar->Paper = PaperTexture.get();
    Sidebar->Now = [] {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    };
    Sidebar->OnInvalidate = [this](int32_t X, int32_t Y, int32_t W, int32_t H) {
        Control->update(X, Y, W, H);
    };
    // The tours through the demonstration projects, the rendered ones only
    // while rendering is allowed.
    TrackViews = std::make_unique<TDemonstrationTrackViews>();
    auto tracks = MakeDemonstrationTracks(SoftwareRenderingOnly);
    tracks->Views = TrackViews.get();
    Sidebar->SetTrackList(std::move(tracks), static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    // A track's loading stage is shown at once, while the load runs.
    Sidebar->OnPresentLoadingStage = [this] {
        if (!Context)
            return;
        // The outer push keeps the caller's context and the inner one its drawing states. vcUpdate
        // stands between the two pops because the page's context must still be current when the
        // picture is presented; Paint uses the same bracket.
        vcPushState(vcsmContext);
        vcSetContext(Context.get());
        vcPushState(vcsmAll);
        vcSetWindow(0, Control->width(), Control->height(), 0);
        Sidebar->DrawLoadingStages();
        vcPopState();
        vcUpdate(0);
        vcPopState();
    };

    auto howToStart = std::make_unique<THowToStartSection>(ScaleFactor);
    auto information = std::make_unique<TInformationSection>(ScaleFactor);
    auto projects = std::make_unique<TProjectsSection>(ScaleFactor);
    HowToStart = howToStart.get();
    Information = information.get();
    Projects = projects.get();
    Sections.push_back(std::move(howToStart));
    Sections.push_back(std::move(information));
    Sections.push_back(std::move(projects));
    HowToStart->Help->pnOpenLink = pnOpenLink.get();
    Projects->OtherOptions->pnOpenLink = pnOpenLink.get();
    // The areas keep pointers to this object's own Commands and to the shared pnOpenLink, so both
    // must stay in place as long as the sections exist.
    HowToStart->Help->MainForm = &Commands;
    HowToStart->Examples->MainForm = &Commands;
    Information->Installation->MainForm = &Commands;
    Projects->Recent->MainForm = &Commands;
    Projects->OtherOptions->MainForm = &Commands;
    if (AParent)
        AParent->installEventFilter(this);
    FitToParent();
    // The idle pulse of the animation: the band is invalidated while the
    // page shows and the presentation runs.
    auto* pulse = new QTimer(Control);
    pulse->setInterval(30);
    // With Control as the connection's context and the timer's parent, the pulse ends when Control
    // is deleted. An unset AnimationAllowed counts as permission.
    QObject::connect(pulse, &QTimer::timeout, Control, [this] {
        if (Visible() && !Sidebar->StaticMode && (!AnimationAllowed || AnimationAllowed()))
            Sidebar->InvalidateContext();
    });
    pulse->start();
}

TWelcomeScreen::~TWelcomeScreen()
{
    // Parent is used here, so the page has to be destroyed while its parent still exists.
    if (Parent)
        Parent->removeEventFilter(this);
    // The engine must not keep a current context that is about to be freed.
    if (Context && vcGetContext() == Context.get())
        vcSetContext(nullptr);
    // The sections and the sidebar go before the context, and the context before Control, on whose
    // host it was built.
    Sections.clear();
    Sidebar.reset();
    Context.reset();
    delete Control;
}

bool TWelcomeScreen::eventFilter(QObject* Watched, QEvent* Event)
{
    // The parent's event is only observed: the base class's result is returned, so the parent
    // still handles it.
    if (Watched == Parent && (Event->type() == QEvent::Resize || Event->type() == QEvent::LayoutRequest))
        FitToParent();
    return QObject::eventFilter(Watched, Event);
}

void TWelcomeScreen::FitToParent()
{
    if (!Parent)
        return;
    Control->setGeometry(Parent->rect());
}

bool TWelcomeScreen::Visible() const { return Control->isVisible(); }

void TWelcomeScreen::Show()
{
    FitToParent();
    Control->show();
    Control->raise();
    // Called explicitly because Qt sends no resize event when the geometry is unchanged, and
    // OnResize would then not place the parts.
    Layout();
    Changed = true;
    Sidebar->Reset();
    Control->update();
}

void TWelcomeScreen::Hide() { Control->hide(); }

void TWelcomeScreen::Pause() { Sidebar->Pause(); }

void TWelcomeScreen::Resume() { Sidebar->Resume(); }

void TWelcomeScreen::UpdateSectionProjects()
{
    Changed = true;
    // repaint() paints before it returns, while update() waits for the event loop. A caller that
    // is busy loading therefore still gets its progress on screen.
    Control->repaint();
}

void TWelcomeScreen::EnableCache(const vcTRectanglei& Rect)
{
    CacheRect = Rect;
    // The rectangle's edges are inclusive, hence the + 1: Left 10 and Right 19 make 10 pixels. An
    // empty rectangle still gets a surface of one pixel.
    const int32_t w = std::max(Rect.Right - Rect.Left + 1, 1), h = std::max(Rect.Bottom - Rect.Top + 1, 1);
    CacheData = std::make_unique<vcTSurface>(w, h, 32, true);
    // Copies what the context's surface shows at this moment, so the area must already be drawn
    // when the cache is enabled.
    if (Context && Context->Surface)
        CacheData->CopyFrom(*Context->Surface, Rect.Left, Rect.Top, w, h, 0, 0);
}

void TWelcomeScreen::DisableCache() { CacheData.reset(); }

void TWelcomeScreen::RestoreCachedBackground()
{
    if (CacheData && Context && Context->Surface)
        CacheData->CopyTo(*Context->Surface, CacheRect.Left, CacheRect.Top);
}

void TWelcomeScreen::Layout()
{
    const int32_t W = Control->width(), H = Control->height();
    const TWelcomeLayout l = WelcomeLayout(W, H, ScaleFactor);
    Sidebar->Resize(l.SidebarWidth, H);
    HowToStart->Left = l.HowToStartLeft;
    HowToStart->Top = l.HowToStartTop;
    HowToStart->Width = l.HowToStartWidth;
    Information->Left = l.InformationLeft;
    Information->Top = l.InformationTop;
    Information->Width = l.InformationWidth;
    Projects->Left = l.ProjectsLeft;
    Projects->Top = l.ProjectsTop;
    Projects->Width = l.ProjectsWidth;
    Projects->OtherOptionsVisible = l.OtherOptionsVisible;
    // The areas are computed last, after each section has its new place and width.
    for (const auto& s : Sections)
        s->CalculateAreas();
}

void TWelcomeScreen::Paint()
{
    if (!Context)
        return;
    vcTFontManager* fonts = vcGetApplication().FontManager.get();
    if (fonts) {
        // The font manager is shared by the application, so the gamma set for this page is undone
        // by the PopState at the end.
        fonts->PushState();
        fonts->SetCharacterGamma(1);
    }
    vcPushState(vcsmContext);
    vcSetContext(Context.get());
    vcPushState(vcsmAll);
    // One unit is one pixel, with the origin at the top left and y growing downwards, as in the
    // pointer coordinates.
    vcSetWindow(0, Control->width(), Control->height(), 0);
    Render();
    vcPopState();
    vcUpdate(0);
    vcPopState();
    if (fonts)
        fonts->PopState();
}

void TWelcomeScreen::Render()
{
    const int32_t W = Control->width(), H = Control->height();
    if (RenderMode == 0 || RenderMode == 1) {
        // When nothing changed, the background and sections are left as they stand on the surface
        // and only the sidebar is drawn, which keeps the animation pulse cheap.
        if (Changed) {
            // The background: the paper tiled right of the sidebar.
            vcTRectanglei clip{{{Sidebar->TotalWidth, 0, W - 1, H - 1}}};
            // Tiles start at x = -8 whatever the sidebar's width; the clip rectangle, with
            // inclusive edges, keeps them off the sidebar.
            if (Sidebar->Paper) {
                for (int32_t y = 0; y < H; y += Sidebar->Paper->Height)
                    for (int32_t x = -8; x < W; x += Sidebar->Paper->Width)
                        BlitSurfaceClipped(x, y, *Sidebar->Paper, clip, true);
            } else {
                FillRect(Sidebar->TotalWidth, 0, W, H, {0.96f, 0.95f, 0.92f, 1});
            }
            Projects->Recent->LoadingMode = RenderMode;
            for (const auto& s : Sections) {
                s->MouseX = Control->mapFromGlobal(QCursor::pos()).x();
                s->MouseY = Control->mapFromGlobal(QCursor::pos()).y();
                s->Render();
            }
            // The top shadow strip.
            FillRectGradient(Sidebar->TotalWidth, 0, W, 16, 0, 0, 0, 16, {0, 0, 0, 0.5f}, {0, 0, 0, 0});
            Changed = false;
        }
        Sidebar->Render();
        // The first frame of a load is complete here, so the loading area, widened by 2 pixels to
        // the right and bottom, can be cached. From the next frame on only that area is redrawn.
        if (RenderMode == 1) {
            vcTRectanglei r = Projects->Recent->Files.GetLoadingAreaRect();
            r.Right += 2;
            r.Bottom += 2;
            EnableCache(r);
            RenderMode = 2;
        }
    } else if (Changed) {
        // The cached picture goes back first, which wipes the previous frame's text and bar before
        // RenderLoad draws the current ones.
        RestoreCachedBackground();
        Projects->Recent->LoadingMode = 2;
        Projects->Recent->Files.RenderLoad();
        Changed = false;
    }
}

TActiveArea* TWelcomeScreen::MouseMove(int32_t X, int32_t Y)
{
    FMouseX = X;
    FMouseY = Y;
    bool handled = false;
    InputManager->MouseMove({}, X, Y, handled);
    TActiveArea* hit = nullptr;
    bool changed = false;
    // DoPicking stands left of the ||, so it runs for every section even after one has reported a
    // change. The other order would skip the later sections and leave their hover state old.
    for (const auto& s : Sections)
        changed = s->DoPicking(X, Y, hit) || changed;
    if (changed) {
        Changed = true;
        Control->update();
    }
    return hit;
}

void TWelcomeScreen::MouseDown(int32_t X, int32_t Y)
{
    // Picking again gives a pointer that is valid now, and updates FMouseX and FMouseY for the
    // input manager. If a sidebar control handles the press, no area is marked.
    TActiveArea* hit = MouseMove(X, Y);
    bool handled = false;
    InputManager->MouseDown(TMouseButton::mbLeft, {}, FMouseX, FMouseY, handled);
    if (handled || !hit)
        return;
    hit->Down = true;
    Changed = true;
    Control->update();
}

void TWelcomeScreen::MouseUp(int32_t X, int32_t Y)
{
    TActiveArea* hit = MouseMove(X, Y);
    bool handled = false;
    InputManager->MouseUp(TMouseButton::mbLeft, {}, FMouseX, FMouseY, handled);
    // The area under the release is clicked, wherever the press was. OnClick comes after the
    // redraw request, and the sidebar is used once more afterwards, so a command must not destroy
    // the page before returning.
    if (hit && !handled) {
        hit->Down = false;
        Changed = true;
        Control->update();
        if (hit->OnClick)
            hit->OnClick(hit);
    }
    Sidebar->SidebarTime = SidebarIdleAfterRelease(Sidebar->SidebarTime, PresentationDelayPeriod);
}

void TWelcomeScreen::ProjectStartLoad(const std::filesystem::path& FileName)
{
    // Set before UpdateSectionProjects, whose immediate repaint draws the first loading frame and
    // moves the mode on to 2. While the page is hidden nothing is painted and the mode waits at 1.
    RenderMode = 1;
    Projects->Recent->ProjectStartLoad(FileName);
    UpdateSectionProjects();
}

void TWelcomeScreen::ProjectBlockRead(const std::string& Caption, double Progress)
{
    // Only stored here, without a redraw: the line appears with the next one, for instance from
    // ProjectProgress.
    Projects->Recent->Files.LoadingText.push_back(TranslateText("Ανάγνωση") + " " + Caption + "...");
    Projects->Recent->Files.LoadingProgress = Progress;
}

void TWelcomeScreen::ProjectProgress(double Progress)
{
    Projects->Recent->Files.LoadingProgress = Progress;
    UpdateSectionProjects();
}

void TWelcomeScreen::ProjectEndLoad()
{
    Projects->Recent->Files.LoadingProgress = 1;
    Projects->Recent->Files.LoadingText.push_back(TranslateText("Ολοκλήρωση διαδικασίας."));
    // The full bar is painted at once and held for 100 ms, blocking this thread, before the
    // loading state is taken down.
    UpdateSectionProjects();
    QThread::msleep(100);
    Projects->Recent->ProjectEndLoad();
    DisableCache();
    RenderMode = 0;
    // Needed with the return to mode 0: otherwise Render would draw the sidebar alone and leave
    // the loading picture standing.
    Changed = true;
    // Drawn again: after a load that failed the page stays, and shows the
    // recent projects, not the last picture of the load.
    Control->update();
}

}  // namespace vialtro::welcome

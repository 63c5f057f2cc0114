#pragma once
// TWelcomeScreen: the start page that fills the first main window while it
// holds no project, drawn with the engine into one engine control over the
// window's client area: the sidebar on the left, a paper background and the
// three sections of clickable areas to its right. While a project opens in
// that window the page becomes a loading display (the file's thumbnail, the
// blocks read so far, a progress bar).
#include "app/start_page_sections.h"

#include <QObject>

#include <memory>

class QWidget;

namespace polyra {
class vcTControl;
class vcTSurface;
class TPolyraControl;
}

namespace vialtro {
class TInputManager;
class TDemonstrationTrackViews;
}

namespace vialtro::welcome {

class TSidebar;

// The places of the page's parts for a context of W x H at scale s.
struct TWelcomeLayout {
    int32_t SidebarWidth = 0, ContentWidth = 0;
    int32_t HowToStartLeft = 0, HowToStartTop = 0, HowToStartWidth = 0;
    int32_t InformationLeft = 0, InformationTop = 0, InformationWidth = 0;
    int32_t ProjectsLeft = 0, ProjectsTop = 0, ProjectsWidth = 0;
    bool OtherOptionsVisible = true;
};
TWelcomeLayout WelcomeLayout(int32_t W, int32_t H, double ScaleFactor);

class TWelcomeScreen : public QObject {
public:
    // The page in the parent's client area, hidden.
    TWelcomeScreen(QWidget* AParent, TStartPageCommands ACommands);
    ~TWelcomeScreen() override;

    bool Visible() const;
    void Show();
    void Hide();
    void Pause();
    void Resume();
    // Redraws the page at once (the recent list changed, a load progressed).
    void UpdateSectionProjects();
    void EnableCache(const polyra::vcTRectanglei& Rect);
    void DisableCache();
    void RestoreCachedBackground();
    void Layout();

    // The load display, driven by the main window.
    void ProjectStartLoad(const std::filesystem::path& FileName);
    void ProjectBlockRead(const std::string& Caption, double Progress);
    void ProjectProgress(double Progress);
    void ProjectEndLoad();

    polyra::TPolyraControl* Control = nullptr;
    std::unique_ptr<polyra::vcTControl> Context;
    bool Changed = true;
    std::vector<std::unique_ptr<TSection>> Sections;
    polyra::vcTRectanglei CacheRect{};
    std::unique_ptr<polyra::vcTSurface> CacheData;
    double ScaleFactor = 1;
    QWidget* Parent;
    // The sidebar's controls take the pointer through it first (it outlives
    // the sidebar, which unregisters from it).
    std::unique_ptr<TInputManager> InputManager;
    // The project and views of the track that plays (they outlive the
    // sidebar's track list).
    std::unique_ptr<TDemonstrationTrackViews> TrackViews;
    std::unique_ptr<TSidebar> Sidebar;
    int32_t RenderMode = 0;
    THowToStartSection* HowToStart = nullptr;
    TInformationSection* Information = nullptr;
    TProjectsSection* Projects = nullptr;
    TStartPageCommands Commands;
    std::unique_ptr<TStartPageButton> pnOpenLink;
    // Whether the sidebar may animate now (no project open anywhere).
    std::function<bool()> AnimationAllowed;

    // The pointer input of the page (client coordinates). Each picks the
    // area under the pointer afresh (a list's areas are made anew when it is
    // filled, between any two events): the move returns it, a press marks
    // it down, a release clicks it.
    TActiveArea* MouseMove(int32_t X, int32_t Y);
    void MouseDown(int32_t X, int32_t Y);
    void MouseUp(int32_t X, int32_t Y);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    int32_t FMouseX = 0, FMouseY = 0;
    void Paint();
    void Render();
    void FitToParent();
};

}  // namespace vialtro::welcome

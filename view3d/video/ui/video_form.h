#pragma once
// The video window ("Δημιουργία Video"): a modal window over the 3D window
// hosting the pages of the video work, one shown at a time below a page
// selector. The shown page lends the window its menus and its tool bar
// strip; closing first asks the page whether its work may stop, and the
// pages' long loops poll the window for a pending close.
#include "view3d/video/ui/video_form_client.h"

#include <QDialog>

#include <array>

class QAction;
class QMenuBar;
class QStackedWidget;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace vialtro {

class TT3dVideoForm : public QDialog, public TVideoFormHost {
    Q_OBJECT
public:
    // Page indices.
    static constexpr int32_t fmRecorder = 0, fmProducer = 1, fmPlayer = 2, fmRemote = 3;

    explicit TT3dVideoForm(QWidget* Parent = nullptr);
    ~TT3dVideoForm() override;

    // Installs a page at its index (owned by the window). A page that is not
    // installed has its menu item and button hidden.
    void SetPage(int32_t Index, TT3dVideoFormClient* Page);
    TT3dVideoFormClient* Page(int32_t Index) const { return Forms.at(size_t(Index)); }

    // Initialises the pages and shows the first one there is.
    void InitializeClientForms();
    void FinalizeClientForms();
    void SetFormMode(int32_t AFormMode);
    int32_t Mode() const { return FormMode; }
    void UpdateControls();

    bool QueryModalResult(bool ReqConfirmation) override;
    void EnterFullScreen() override;
    void LeaveFullScreen() override;
    void SetPageSelectorEnabled(bool Enabled) override;
    QWidget* FullScreenParent() override { return this; }
    void OpenInPage(int32_t APage, const std::string& FileName) override;
    bool IsFullScreen() const { return FFullScreen; }

    std::array<QAction*, 4> miView{};
    QAction* miExit = nullptr;
    std::array<QToolButton*, 4> tbView{};
    QMenuBar* mmMainMenu = nullptr;
    QToolBar* tlFormMode = nullptr;

protected:
    void done(int Result) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void ReleaseShownPage();

    QRect SavedBounds;
    bool FFullScreen = false;
    bool FContextSaved = false;  // the engine context pushed by InitializeClientForms
    int32_t FormMode = -1;
    int FPendingResult = -1;  // a close asked for while a page works
    TT3dVideoFormClient* FormClient = nullptr;
    std::array<TT3dVideoFormClient*, 4> Forms{};
    std::array<QAction*, 4> FSelectorActions{};
    QStackedWidget* FStack = nullptr;
    QVBoxLayout* FLayout = nullptr;
    QMenu* FVideoMenu = nullptr;
    std::vector<QAction*> FMergedMenus;
};

}  // namespace vialtro

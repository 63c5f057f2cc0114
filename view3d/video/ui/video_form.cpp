/*
 * Builds the video window, switches between its pages and decides when it may close. Switching
 * goes through SetFormMode, which first takes back the menus and tool strip lent by the shown page
 * and then borrows those of the next. A page at work locks the selector, and that lock doubles as
 * the busy flag: a close asked for meanwhile is kept as a pending result until the page's loop
 * polls it or the selector is unlocked.
 */
#include "view3d/video/ui/video_form.h"

#include "core/translate.h"
#include "engine/state.h"
#include "engine/state_stack.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

constexpr const char* PageCaptions[4] = {"Δημιουργία#Recorder#", "Κωδικοποίηση#Producer#", "Αναπαραγωγή#Player#",
                                         "Δικτυακή Εγγραφή#Network Client#"};

}  // namespace

TT3dVideoForm::TT3dVideoForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("T3dVideoForm");
    setWindowTitle(Tr("Δημιουργία Video"));
    setModal(true);
    FLayout = new QVBoxLayout(this);
    FLayout->setContentsMargins(0, 0, 0, 0);
    FLayout->setSpacing(0);
    mmMainMenu = new QMenuBar(this);
    FLayout->setMenuBar(mmMainMenu);
    FVideoMenu = mmMainMenu->addMenu("Video");
    tlFormMode = new QToolBar(this);
    tlFormMode->setObjectName("tlFormMode");
    tlFormMode->setContentsMargins(8, 0, 8, 0);
    for (int32_t i = 0; i < 4; ++i) {
        QAction* item = FVideoMenu->addAction(Tr(PageCaptions[i]));
        // The digits' key codes are consecutive, so pages 0 to 3 get Ctrl+1 to Ctrl+4.
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        connect(item, &QAction::triggered, this, [this, i] { SetFormMode(i); });
        miView[size_t(i)] = item;
        auto* button = new QToolButton(tlFormMode);
        button->setText("  " + Tr(PageCaptions[i]) + "  ");
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setAutoRaise(true);
        button->setMinimumWidth(184);
        connect(button, &QToolButton::clicked, this, [this, i] { SetFormMode(i); });
        // The action returned by the tool bar is kept because a widget in a tool bar is shown and
        // hidden through its action.
        FSelectorActions[size_t(i)] = tlFormMode->addWidget(button);
        tbView[size_t(i)] = button;
    }
    FVideoMenu->addSeparator();
    miExit = FVideoMenu->addAction(Tr("Έξοδος"));
    connect(miExit, &QAction::triggered, this, [this] { done(QDialog::Accepted); });
    FLayout->addWidget(tlFormMode);
    FStack = new QStackedWidget(this);
    FLayout->addWidget(FStack, 1);
    // Pages that are not installed cannot be chosen.
    for (int32_t i = 0; i < 4; ++i) {
        miView[size_t(i)]->setVisible(false);
        FSelectorActions[size_t(i)]->setVisible(false);
    }
    // 940 x 781 where the screen holds it, else the screen's free area.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A free area of 1366 x 700, for example, gives a window of 940 x 700.
    const QSize room = screen ? screen->availableGeometry().size() : QSize(940, 781);
    resize(std::min(940, room.width()), std::min(781, room.height()));
}

TT3dVideoForm::~TT3dVideoForm()
{
    // The lent tool strip goes back to its page first, and the engine state is popped only if it
    // was pushed, so the stack stays balanced.
    ReleaseShownPage();
    // The engine's current context as it was before the pages rendered.
    if (FContextSaved)
        polyra::vcPopState();
    FinalizeClientForms();
}

void TT3dVideoForm::SetPage(int32_t Index, TT3dVideoFormClient* Page)
{
    // An index outside 0 to 3 throws here, before anything is changed.
    Forms.at(size_t(Index)) = Page;
    Page->Host = this;
    FStack->addWidget(Page);
    // The network client has its own window in this program.
    const bool usable = Index != fmRemote;
    miView[size_t(Index)]->setVisible(usable);
    FSelectorActions[size_t(Index)]->setVisible(usable);
    miView[size_t(Index)]->setEnabled(usable);
}

void TT3dVideoForm::InitializeClientForms()
{
    for (TT3dVideoFormClient* page : Forms)
        if (page)
            page->Initialize();
    // Stops before the network client, so that page is never the one shown at the start.
    for (int32_t i = 0; i < 3; ++i)
        if (Forms[size_t(i)]) {
            SetFormMode(i);
            break;
        }
    // The flag makes a second call push nothing, to match the single pop in the destructor.
    if (!FContextSaved) {
        polyra::vcPushState(polyra::vcsmContext);
        FContextSaved = true;
    }
}

void TT3dVideoForm::FinalizeClientForms()
{
    for (TT3dVideoFormClient* page : Forms)
        if (page)
            page->Finalize();
}

// Must run while FormMode and FormClient still name the old page. The merged menus are only taken
// off the bar and remain the page's own.
void TT3dVideoForm::ReleaseShownPage()
{
    if (FormMode < 0 || !FormClient)
        return;
    for (QAction* a : FMergedMenus)
        mmMainMenu->removeAction(a);
    FMergedMenus.clear();
    FLayout->removeWidget(FormClient->clTools);
    FormClient->clTools->hide();
    FormClient->clTools->setParent(FormClient);
}

void TT3dVideoForm::SetFormMode(int32_t AFormMode)
{
    if (AFormMode == -1) {
        ReleaseShownPage();
        FormMode = -1;
        UpdateControls();
        return;
    }
    // Choosing the shown page, an index out of range or a page that is not installed changes
    // nothing.
    if (AFormMode == FormMode || AFormMode < 0 || AFormMode > 3 || !Forms[size_t(AFormMode)])
        return;
    ReleaseShownPage();
    FormMode = AFormMode;
    FormClient = Forms[size_t(AFormMode)];
    FStack->setCurrentWidget(FormClient);
    for (QMenu* menu : FormClient->mmMenu)
        FMergedMenus.push_back(mmMainMenu->addMenu(menu));
    FormClient->clTools->setParent(this);
    FLayout->insertWidget(0, FormClient->clTools);
    // Changing a widget's parent hides it, so the strip has to be shown again.
    FormClient->clTools->show();
    FormClient->UpdateControls();
    FormClient->InvalidateDisplay();
    UpdateControls();
}

void TT3dVideoForm::OpenInPage(int32_t APage, const std::string& FileName)
{
    if (APage < 0 || APage > 3 || !Forms[size_t(APage)])
        return;
    // Does nothing when the page is shown already; the file is opened either way.
    SetFormMode(APage);
    Forms[size_t(APage)]->OpenFile(FileName);
}

void TT3dVideoForm::UpdateControls()
{
    for (int32_t i = 0; i < 3; ++i)
        miView[size_t(i)]->setEnabled(Forms[size_t(i)] && i != FormMode);
    // The buttons exclude each other, so checking this one clears the rest.
    if (FormMode >= 0)
        tbView[size_t(FormMode)]->setChecked(true);
}

void TT3dVideoForm::SetPageSelectorEnabled(bool Enabled)
{
    tlFormMode->setEnabled(Enabled);
    for (int32_t i = 0; i < 3; ++i)
        miView[size_t(i)]->setEnabled(Enabled && Forms[size_t(i)] && i != FormMode);
    // A close asked for while the page worked takes effect once it is idle.
    if (Enabled && FPendingResult >= 0) {
        const int result = FPendingResult;
        // The close waits for the event loop, so the page's own call can return first. The
        // comparison drops it if the pending result was cleared or replaced in the meantime.
        QTimer::singleShot(0, this, [this, result] {
            if (FPendingResult == result)
                done(result);
        });
    }
}

bool TT3dVideoForm::QueryModalResult(bool ReqConfirmation)
{
    if (FPendingResult < 0)
        return false;
    if (ReqConfirmation && FormClient && !FormClient->CanAbort()) {
        // The page refused to stop, so the request is forgotten and its work goes on. Without
        // ReqConfirmation the page is not asked.
        FPendingResult = -1;
        return false;
    }
    return true;
}

void TT3dVideoForm::done(int Result)
{
    // While a page works (its selector locked) the close waits for the page's
    // loop, which polls QueryModalResult.
    if (!tlFormMode->isEnabled()) {
        FPendingResult = Result;
        return;
    }
    FPendingResult = -1;
    // Goes through the page and not the window's own method, because the page must first put its
    // display back in place.
    if (FFullScreen && FormClient)
        FormClient->LeaveFullScreen();
    SetFormMode(-1);
    QDialog::done(Result);
}

void TT3dVideoForm::closeEvent(QCloseEvent* Event)
{
    // Qt must not close the window by itself: done may have to postpone it.
    Event->ignore();
    done(QDialog::Rejected);
}

void TT3dVideoForm::EnterFullScreen()
{
    if (FFullScreen)
        return;
    FFullScreen = true;
    // Taken before the flags and the size change, since LeaveFullScreen goes back to exactly this
    // rectangle.
    SavedBounds = geometry();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QScreen* screen = QGuiApplication::primaryScreen();
    setGeometry(screen ? screen->geometry() : QRect(0, 0, 1366, 768));
    mmMainMenu->hide();
    tlFormMode->hide();
    FStack->hide();
    if (FormClient)
        FormClient->clTools->hide();
    // Changing the window flags hides the window, hence the show here and in LeaveFullScreen.
    show();
}

void TT3dVideoForm::LeaveFullScreen()
{
    if (!FFullScreen)
        return;
    FFullScreen = false;
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    mmMainMenu->show();
    tlFormMode->show();
    FStack->show();
    if (FormClient)
        FormClient->clTools->show();
    setGeometry(SavedBounds);
    show();
}

}  // namespace vialtro

#include "engine/qt/engine_window.h"

#include "engine/application.h"
#include "engine/control_host.h"
#include "engine/display_adapter.h"
#include "engine/gl/egl_context.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/mouse_state.h"
#include "engine/pixel_rows.h"
#include "engine/qt/polyra_control_host.h"
#include "engine/scratch_surface.h"
#include "engine/surface.h"
#include "engine/texture_manager.h"
#include "engine/texture_opengl.h"
#include "engine/utils.h"

#include <QBackingStore>
#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

namespace polyra {

namespace {

vcTMouseButtons ButtonsOf(Qt::MouseButtons B, Qt::KeyboardModifiers M)
{
    vcTMouseButtons b;
    b.Left = B & Qt::LeftButton;
    b.Right = B & Qt::RightButton;
    b.Middle = B & Qt::MiddleButton;
    b.Shift = M & Qt::ShiftModifier;
    b.Control = M & Qt::ControlModifier;
    return b;
}

constexpr int32_t LargestSize = 16383;

QRect ToQRect(const vcTRectanglei& R) { return QRect(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

vcTRectanglei FromQRect(const QRect& R)
{
    vcTRectanglei r;
    r.Left = R.left();
    r.Top = R.top();
    r.Right = R.left() + R.width();
    r.Bottom = R.top() + R.height();
    return r;
}

bool SameRect(const vcTRectanglei& A, const vcTRectanglei& B)
{
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

// The engine state that a window state of the window system stands for.
int32_t EngineState(Qt::WindowStates S)
{
    if (S & Qt::WindowMinimized)
        return 1;
    if (S & Qt::WindowFullScreen)
        return 3;
    if (S & Qt::WindowMaximized)
        return 2;
    return 0;
}

}  // namespace

class vcTWindow::TPlatformWindow : public QWindow {
public:
    explicit TPlatformWindow(vcTWindow* AOwner) : Owner(AOwner)
    {
        QObject::connect(this, &QWindow::windowStateChanged, this, [this] { Owner->StateChangedBySystem(); });
        Quiet.setSingleShot(true);
        QObject::connect(&Quiet, &QTimer::timeout, this, [this] { Owner->EndSizeMove(); });
    }
    vcTWindow* Owner;
    // Runs out when a move or resize by the user has ended.
    QTimer Quiet;

protected:
    bool event(QEvent* E) override
    {
        switch (E->type()) {
        case QEvent::Close:
            // The window is not destroyed.
            if (Owner->OnClose)
                Owner->OnClose();
            E->ignore();
            return true;
        case QEvent::UpdateRequest:
        case QEvent::Expose:
            if (isExposed()) {
                if (Owner->OnPaint)
                    Owner->OnPaint();
                else if (!Owner->Resizing)
                    Owner->Update(0);
            }
            return QWindow::event(E);
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate: {
            const bool minimised = windowState() & Qt::WindowMinimized;
            if (Owner->OnActivate)
                Owner->OnActivate(minimised);
            return QWindow::event(E);
        }
        default: return QWindow::event(E);
        }
    }
    // The window system may tell of a change the engine made only later:
    // a change to where the engine last put the window is its own.
    bool Own() const { return Owner->FApplying || geometry() == Owner->FApplied; }
    void moveEvent(QMoveEvent*) override
    {
        if (!Own())
            Owner->MovedBySystem(false);
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (Owner->FStore)
            Owner->FStore->resize(size());
        if (Own())
            Owner->Resize();
        else
            Owner->MovedBySystem(true);
    }
    void keyPressEvent(QKeyEvent* E) override
    {
        if (Owner->OnKeyDown)
            Owner->OnKeyDown(E->key());
    }
    void keyReleaseEvent(QKeyEvent* E) override
    {
        if (Owner->OnKeyUp)
            Owner->OnKeyUp(E->key());
    }
    void mousePressEvent(QMouseEvent* E) override
    {
        vcMouseButtonMessage(ButtonsOf(E->buttons(), E->modifiers()), vcTime());
    }
    void mouseReleaseEvent(QMouseEvent* E) override
    {
        vcMouseButtonMessage(ButtonsOf(E->buttons(), E->modifiers()), vcTime());
    }
    void mouseMoveEvent(QMouseEvent* E) override
    {
        const QPoint p = E->position().toPoint();
        vcMouseMoveMessage(p.x(), p.y(), ButtonsOf(E->buttons(), E->modifiers()));
    }
    void wheelEvent(QWheelEvent* E) override
    {
        vcMouseWheelMessage(E->angleDelta().y(), ButtonsOf(E->buttons(), E->modifiers()));
    }
};

std::vector<vcTWindow*>& vcWindows()
{
    static std::vector<vcTWindow*> windows;
    return windows;
}

vcTWindow::vcTWindow()
{
    GraphicsMode = 0;
    FWindow = std::make_unique<TPlatformWindow>(this);
    FWindow->setSurfaceType(QSurface::RasterSurface);
    FStore = std::make_unique<QBackingStore>(FWindow.get());
    Create();
}

vcTWindow::vcTWindow(int32_t, int32_t, int32_t, int32_t Samples, bool)
{
    GraphicsMode = 1;
    if (!vcGetApplication().InitializeOpenGL())
        throw EPolyraOpenGLInitializationFailed();
    vcTTextureManager& textures = *vcGetApplication().TextureManager;
    try {
        if (!vcInitializeEngineOpenGL())
            throw EPolyraOpenGLInitializationFailed();
        UseQtEGLDisplay();
        FWindow = std::make_unique<TPlatformWindow>(this);
        FOpenGL = vcCreateQtOpenGL(FWindow.get(), Samples);
        if (!FOpenGL)
            throw EPolyraOpenGLInitializationFailed();
        textures.RegisterContext(FOpenGL->Context());
    } catch (...) {
        if (FOpenGL && textures.ContextRegistered(FOpenGL->Context()))
            textures.UnregisterContext(FOpenGL->Context());
        FOpenGL.reset();
        FWindow.reset();
        vcGetApplication().FinalizeOpenGL();
        throw;
    }
    Create();
}

void vcTWindow::Create()
{
    OnSysCommand = [this](int32_t Command) { return DefOnSysCommand(Command); };
    OnActivate = [this](bool Minimised) { DefOnActivate(Minimised); };
    OnWindowPosChanging = [this](vcTRectanglei& Proposed) { DefOnWindowPosChanging(Proposed); };
    OnSize = [this](int32_t Kind) { DefOnSize(Kind); };
    OnMoving = [this] { DefOnMoving(); };
    OnSizing = [this] { DefOnSizing(); };
    OnEnterSizeMove = [this] { DefOnEnterSizeMove(); };
    OnExitSizeMove = [this] { DefOnExitSizeMove(); };
    OnGetMinMaxInfo = [this](vcTMinMaxInfo& Info) { DefOnGetMinMaxInfo(Info); };
    OnMeasureItem = [this](int32_t& Width, int32_t& Height) { DefOnMeasureItem(Width, Height); };
    Constraints.FMaxWidth = Constraints.FMaxHeight = LargestSize;
    ClientConstraints.FMaxWidth = ClientConstraints.FMaxHeight = LargestSize;
    if (vcTDisplayAdapter* adapter = vcGetApplication().DisplayAdapter.get())
        GammaMode.Support.GDI = adapter->GammaSupport;
    GammaMode.Enabled.Hardware = true;
    FClientRect.Left = FClientRect.Top = 0;
    FClientRect.Right = FClientRect.Bottom = 1;
    vcWindows().push_back(this);
    RecreateWindow();
}

vcTWindow::~vcTWindow()
{
    if (vcFullScreenContext() == this) {
        if (vcTDisplayAdapter* adapter = vcGetApplication().DisplayAdapter.get())
            adapter->RestoreDisplayMode();
        vcFullScreenContext() = nullptr;
    }
    auto& list = vcWindows();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    if (FOpenGL) {
        vcTTextureManager& textures = *vcGetApplication().TextureManager;
        if (textures.ContextRegistered(FOpenGL->Context()))
            textures.UnregisterContext(FOpenGL->Context());
        FOpenGL.reset();
        vcGetApplication().FinalizeOpenGL();
    }
    FStore.reset();
    FWindow.reset();
}

bool vcTWindow::DefOnSysCommand(int32_t Command)
{
    switch (Command) {
    case SC_MINIMIZE:
        FState = 1;
        Minimize();
        return true;
    case SC_MAXIMIZE:
        FState = 2;
        Maximize();
        return true;
    case SC_RESTORE:
        FState = 0;
        Restore();
        return true;
    case SC_SCREENSAVE:
    case SC_MONITORPOWER: return false;
    default: return true;
    }
}

void vcTWindow::DefOnActivate(bool Minimised) { vcGetApplication().Active = !Minimised; }

bool vcTWindow::SysCommand(int32_t Command) { return OnSysCommand ? OnSysCommand(Command) : DefOnSysCommand(Command); }

void vcTWindow::DefOnWindowPosChanging(vcTRectanglei& Proposed)
{
    if (DockSite.Docks()) {
        std::vector<vcTDockNeighbour> others;
        for (vcTWindow* w : vcWindows())
            if (w != this)
                others.push_back({w->FRect, &w->DockSite});
        vcDockRect(Proposed, DockSite, others);
    }
    if (Proposed.Right - Proposed.Left > PreviousWidth || Proposed.Bottom - Proposed.Top > PreviousHeight) {
        NeedsUpdate = true;
    } else if (NeedsUpdate) {
        FWindow->requestUpdate();
        NeedsUpdate = false;
    }
}

void vcTWindow::DefOnSize(int32_t Kind)
{
    if (Resizing)
        return;
    ReadRects();
    if (Kind == SIZE_RESTORED || Kind == SIZE_MAXIMIZED)
        Resize();
}

void vcTWindow::DefOnMoving() { ReadRects(); }

void vcTWindow::DefOnSizing()
{
    ReadRects();
    Resize();
}

void vcTWindow::DefOnGetMinMaxInfo(vcTMinMaxInfo& Info)
{
    Info.MinTrackWidth = Constraints.MinWidth();
    Info.MinTrackHeight = Constraints.MinHeight();
    Info.MaxTrackWidth = Constraints.MaxWidth();
    Info.MaxTrackHeight = Constraints.MaxHeight();
}

void vcTWindow::DefOnMeasureItem(int32_t& Width, int32_t& Height)
{
    Width = 80;
    Height = 32;
}

void vcTWindow::DefOnEnterSizeMove()
{
    Resizing = true;
    PreviousWidth = GetWidth();
    PreviousHeight = GetHeight();
}

void vcTWindow::DefOnExitSizeMove()
{
    Resizing = false;
    ReadRects();
    if (GetWidth() != PreviousWidth || GetHeight() != PreviousHeight)
        Resize();
}

// The window system moved or resized the window (the user, or the window
// manager placing it): a move or resize starts unless one is under way,
// the new rectangle goes through OnWindowPosChanging and the window is put
// where the handler says.
void vcTWindow::MovedBySystem(bool Sized)
{
    if (!FInSizeMove) {
        FInSizeMove = true;
        if (OnEnterSizeMove)
            OnEnterSizeMove();
    }
    FWindow->Quiet.start(std::max(0, SizeMoveQuiet));
    const QMargins m = ReadFrame();
    const vcTRectanglei proposed = FromQRect(FWindow->geometry().marginsAdded(m));
    vcTRectanglei r = proposed;
    if (OnWindowPosChanging)
        OnWindowPosChanging(r);
    if (FState == 0 && !SameRect(r, proposed)) {
        FApplying = true;
        FApplied = ToQRect(r).marginsRemoved(m);
        FWindow->setGeometry(FApplied);
        FApplying = false;
    }
    if (Sized) {
        if (OnSizing)
            OnSizing();
        const Qt::WindowStates s = FWindow->windowState();
        const int32_t kind = s & Qt::WindowMinimized ? SIZE_MINIMIZED
                             : s & Qt::WindowMaximized ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
        if (OnSize)
            OnSize(kind);
    } else if (OnMoving) {
        OnMoving();
    }
}

void vcTWindow::EndSizeMove()
{
    FWindow->Quiet.stop();
    if (!FInSizeMove)
        return;
    FInSizeMove = false;
    if (OnExitSizeMove)
        OnExitSizeMove();
}

void vcTWindow::SetCursor(const QCursor& Cursor) { FWindow->setCursor(Cursor); }

void vcTWindow::StateChangedBySystem()
{
    if (FApplying || FState == 3)
        return;
    const int32_t state = EngineState(FWindow->windowState());
    if (state == FState || state == 3)
        return;
    const int32_t command = state == 1 ? SC_MINIMIZE : state == 2 ? SC_MAXIMIZE : SC_RESTORE;
    if (!SysCommand(command))
        RecreateWindow();  // refused: back to the state the window had
}

void vcTWindow::SetTitle(const std::string& Title)
{
    FTitle = Title;
    RecreateWindow();
}

void vcTWindow::SetStyle(int32_t Style)
{
    FStyle = Style;
    RecreateWindow();
}

void vcTWindow::SetIcons(vcTBorderIcons Icons)
{
    FIcons = vcCompleteBorderIcons(Icons);
    RecreateWindow();
}

void vcTWindow::SetStayOnTop(bool StayOnTop)
{
    FStayOnTop = StayOnTop;
    RecreateWindow();
}

void vcTWindow::SetVisible(bool Visible)
{
    FVisible = Visible;
    RecreateWindow();
}

bool vcTWindow::Visible() const { return FWindow->isVisible(); }

// The window system's flags for the style, icons and state, the window
// placed, limited and shown as the state says.
void vcTWindow::RecreateWindow()
{
    // The styles, then the window system's hints for them.
    FStyles = vcWindowStyles(FStyle, FIcons, FStayOnTop, FVisible, FState, FStyles);
    const uint32_t style = FStyles.Style, ex = FStyles.ExStyle;
    Qt::WindowFlags flags = ex & WS_EX_TOOLWINDOW ? Qt::Tool : Qt::Window;
    if (!(style & (WS_BORDER | WS_THICKFRAME))) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint;
        if ((style & WS_CAPTION) == WS_CAPTION)
            flags |= Qt::WindowTitleHint;
        if (style & WS_SYSMENU)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    if (ex & WS_EX_TOPMOST)
        flags |= Qt::WindowStaysOnTopHint;
    FApplying = true;
    FWindow->setFlags(flags);
    FWindow->setTitle(QString::fromStdString(FTitle));
    FApplying = false;
    if (FState == 3) {
        FApplying = true;
        FWindow->showFullScreen();
        FApplying = false;
        ReadRects();
        Resize();
        return;
    }
    FApplying = true;
    if (FWindow->windowState() & Qt::WindowFullScreen)
        FWindow->showNormal();
    FApplying = false;
    ApplyRect();
    FApplying = true;
    if (!FVisible && FState == 0)
        FWindow->hide();
    else if (FState == 1)
        FWindow->showMinimized();
    else if (FState == 2)
        FWindow->showMaximized();
    else
        FWindow->showNormal();
    FApplying = false;
    Resize();
}

QMargins vcTWindow::ReadFrame()
{
    const QMargins m = FWindow->frameMargins();
    FNonClientSize.Left = m.left();
    FNonClientSize.Top = m.top();
    FNonClientSize.Right = m.right();
    FNonClientSize.Bottom = m.bottom();
    return m;
}

void vcTWindow::UpdateRects()
{
    const QMargins m = ReadFrame();
    // The window rectangle that has the client rectangle as its client area.
    vcTRectanglei a = FClientRect;
    a.Left -= m.left();
    a.Top -= m.top();
    a.Right += m.right();
    a.Bottom += m.bottom();
    const int32_t left = FClientPos ? a.Left : FRect.Left, top = FClientPos ? a.Top : FRect.Top;
    const int32_t width = FClientSize ? a.Right - a.Left : FRect.Right - FRect.Left;
    const int32_t height = FClientSize ? a.Bottom - a.Top : FRect.Bottom - FRect.Top;
    FRect.Left = left;
    FRect.Top = top;
    FRect.Right = left + width;
    FRect.Bottom = top + height;
    FClientRect.Left = FRect.Left + m.left();
    FClientRect.Top = FRect.Top + m.top();
    FClientRect.Right = FRect.Right - m.right();
    FClientRect.Bottom = FRect.Bottom - m.bottom();
}

void vcTWindow::ApplyRect()
{
    UpdateRects();
    // The rectangle as the handler takes it (docked by the default); the
    // client area keeps its place in the window.
    vcTRectanglei r = FRect;
    if (OnWindowPosChanging)
        OnWindowPosChanging(r);
    if (!SameRect(r, FRect)) {
        FClientRect.Left += r.Left - FRect.Left;
        FClientRect.Top += r.Top - FRect.Top;
        FClientRect.Right += r.Right - FRect.Right;
        FClientRect.Bottom += r.Bottom - FRect.Bottom;
        FRect = r;
    }
    UpdateConstraints();
    if (FState == 0) {
        FApplying = true;
        FApplied = ToQRect(FClientRect);
        if (FWindow->geometry() != FApplied)
            FWindow->setGeometry(FApplied);
        FApplying = false;
    }
    if (FStore)
        FStore->resize(QSize(GetClientWidth(), GetClientHeight()));
    Resize();
}

void vcTWindow::ReadRects()
{
    const QMargins m = ReadFrame();
    FClientRect = FromQRect(FWindow->geometry());
    FRect = FromQRect(FWindow->geometry().marginsAdded(m));
}

void vcTWindow::UpdateConstraints()
{
    vcUpdateConstraints(Constraints, ClientConstraints, FClientLimits, FNonClientSize);
    // The window system limits the client area: the handler's window
    // limits less the frame.
    vcTMinMaxInfo info;
    DefOnGetMinMaxInfo(info);
    if (OnGetMinMaxInfo)
        OnGetMinMaxInfo(info);
    const int32_t h = FNonClientSize.Left + FNonClientSize.Right, v = FNonClientSize.Top + FNonClientSize.Bottom;
    auto limit = [](int64_t V) { return int32_t(std::clamp<int64_t>(V, 0, LargestSize)); };
    FWindow->setMinimumSize(QSize(limit(int64_t(info.MinTrackWidth) - h), limit(int64_t(info.MinTrackHeight) - v)));
    FWindow->setMaximumSize(QSize(limit(int64_t(info.MaxTrackWidth) - h), limit(int64_t(info.MaxTrackHeight) - v)));
}

void vcTWindow::ConstraintsChanged(int32_t Index, int32_t Mask)
{
    vcMarkConstraints(FClientLimits, Index, Mask);
    UpdateConstraints();
}

void vcTWindow::SetRect(const vcTRectanglei& R)
{
    FClientPos = FClientSize = false;
    FRect = R;
    ApplyRect();
}

void vcTWindow::SetPos(int32_t X, int32_t Y)
{
    FClientPos = false;
    const int32_t w = FRect.Right - FRect.Left, h = FRect.Bottom - FRect.Top;
    FRect.Left = X;
    FRect.Top = Y;
    FRect.Right = X + w;
    FRect.Bottom = Y + h;
    ApplyRect();
}

void vcTWindow::SetSize(int32_t pWidth, int32_t pHeight)
{
    FClientSize = false;
    FRect.Right = FRect.Left + pWidth;
    FRect.Bottom = FRect.Top + pHeight;
    ApplyRect();
}

void vcTWindow::SetClientRect(const vcTRectanglei& R)
{
    FClientPos = FClientSize = true;
    FClientRect = R;
    ApplyRect();
}

void vcTWindow::SetClientPos(int32_t X, int32_t Y)
{
    FClientPos = true;
    const int32_t w = GetClientWidth(), h = GetClientHeight();
    FClientRect.Left = X;
    FClientRect.Top = Y;
    FClientRect.Right = X + w;
    FClientRect.Bottom = Y + h;
    ApplyRect();
}

void vcTWindow::SetClientSize(int32_t Width, int32_t Height)
{
    FClientSize = true;
    FClientRect.Right = FClientRect.Left + Width;
    FClientRect.Bottom = FClientRect.Top + Height;
    ApplyRect();
}

void vcTWindow::Activate()
{
    FWindow->show();
    FWindow->requestActivate();
}

void vcTWindow::Minimize()
{
    FApplying = true;
    FWindow->showMinimized();
    FApplying = false;
}

void vcTWindow::Maximize()
{
    FApplying = true;
    FWindow->showMaximized();
    FApplying = false;
    ReadRects();
    Resize();
}

void vcTWindow::Restore()
{
    FApplying = true;
    FWindow->showNormal();
    FApplying = false;
    ReadRects();
    Resize();
}

void vcTWindow::SetFullScreen(int32_t Width, int32_t Height, int32_t Format)
{
    vcTContext* current = vcFullScreenContext();
    if (current && current != this)
        if (auto* other = dynamic_cast<vcTWindow*>(current))
            other->LeaveFullScreen();
    if (vcTDisplayAdapter* adapter = vcGetApplication().DisplayAdapter.get())
        adapter->SetDisplayMode(Width, Height, Format);
    vcFullScreenContext() = this;
    EnterFullScreen(Width, Height);
    RequestGammaMode(GammaMode.Requested);
}

void vcTWindow::SetWindowed(int32_t Width, int32_t Height)
{
    LeaveFullScreen();
    SetClientSize(Width, Height);
}

void vcTWindow::EnterFullScreen(int32_t Width, int32_t Height)
{
    if (FState == 3)
        return;
    FStoredState = FState;
    FStoredRect = FRect;
    FState = 3;
    FClientPos = FClientSize = true;
    FClientRect.Left = FClientRect.Top = 0;
    FClientRect.Right = Width;
    FClientRect.Bottom = Height;
    RecreateWindow();
}

void vcTWindow::LeaveFullScreen()
{
    if (FState != 3)
        return;
    if (vcTDisplayAdapter* adapter = vcGetApplication().DisplayAdapter.get())
        adapter->RestoreDisplayMode();
    if (vcFullScreenContext() == this)
        vcFullScreenContext() = nullptr;
    FState = FStoredState;
    FRect = FStoredRect;
    FClientPos = FClientSize = false;
    RecreateWindow();
    RequestGammaMode(GammaMode.Requested);
}

int32_t vcTWindow::GetWidth() const { return FRect.Right - FRect.Left; }
int32_t vcTWindow::GetHeight() const { return FRect.Bottom - FRect.Top; }
int32_t vcTWindow::GetClientWidth() const { return FClientRect.Right - FClientRect.Left; }
int32_t vcTWindow::GetClientHeight() const { return FClientRect.Bottom - FClientRect.Top; }

void vcTWindow::ApplyGammaRamp(int32_t Mode) { GammaMode.Performed = Mode == 2 ? 1 : Mode; }

void vcTWindow::Resize()
{
    if (Surface)
        vcResizeSurface(*Surface, std::max(1, GetClientWidth()), std::max(1, GetClientHeight()));
}

void vcTWindow::Refresh()
{
    if (FOpenGL) {
        if (!FOpenGL->IsCurrent())
            FOpenGL->MakeCurrent();
        vcGL.glPushAttrib(GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT);
        vcGL.glDisable(GL_SCISSOR_TEST);
        vcGL.glClearColor(1, 1, 1, 1);
        vcGL.glClear(GL_COLOR_BUFFER_BIT);
        vcGL.glPopAttrib();
        return;
    }
    const QRect area(0, 0, GetClientWidth(), GetClientHeight());
    FStore->beginPaint(area);
    if (QPaintDevice* device = FStore->paintDevice()) {
        QPainter painter(device);
        painter.fillRect(area, Qt::white);
    }
    FStore->endPaint();
    FStore->flush(area);
}

void vcTWindow::Update(const vcTSurface& SrcSurface, int32_t SrcX, int32_t SrcY, int32_t SrcWidth,
                       int32_t SrcHeight, int32_t DstX, int32_t DstY)
{
    if (vcFullScreenContext() && vcFullScreenContext() != this)
        return;
    if (FState == 1 || (FWindow->windowState() & Qt::WindowMinimized))
        return;
    const vcTSurface* source = &SrcSurface;
    if (GammaMode.Performed == 1 && Surface) {
        vcTSurface& scratch = vcScratchSurface();
        if (scratch.Width < Surface->Width || scratch.Height < Surface->Height)
            scratch.Resize(Surface->Width, Surface->Height);
        vcCopyPixelRowsMapped(Surface->Width, Surface->Height, Surface->GetPixelOffset(0, 0),
                              Surface->PixelBuffer.Pitch, scratch.GetPixelOffset(0, 0), scratch.PixelBuffer.Pitch,
                              GammaRamp32);
        source = &scratch;
    }
    if (!vcTSurface::Clip(SrcX, SrcY, SrcWidth, SrcHeight, source->Width, source->Height, DstX, DstY,
                          GetClientWidth(), GetClientHeight()))
        return;
    if (FOpenGL) {
        // The rows drawn top down from DstX, DstY into the back buffer,
        // untouched by the drawing state.
        if (!FOpenGL->IsCurrent())
            FOpenGL->MakeCurrent();
        vcGL.glPushAttrib(GL_ENABLE_BIT | GL_PIXEL_MODE_BIT);
        vcGL.glDisable(GL_DEPTH_TEST);
        vcGL.glDisable(GL_TEXTURE_2D);
        vcGL.glDisable(GL_BLEND);
        vcGL.glDisable(GL_SCISSOR_TEST);
        vcGL.glDisable(GL_ALPHA_TEST);
        vcGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(source->PixelBuffer.Pitch / 4));
        vcGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        vcGL.glWindowPos2i(DstX, GetClientHeight() - DstY);
        vcGL.glPixelZoom(1.0f, -1.0f);
        vcGL.glDrawPixels(SrcWidth, SrcHeight, GL_BGRA, GL_UNSIGNED_BYTE, source->GetPixelOffset(SrcX, SrcY));
        vcGL.glPixelZoom(1.0f, 1.0f);
        vcGL.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        vcGL.glPopAttrib();
        return;
    }
    const QRect area(DstX, DstY, SrcWidth, SrcHeight);
    FStore->beginPaint(area);
    if (QPaintDevice* device = FStore->paintDevice()) {
        QPainter painter(device);
        const QImage rows(source->GetPixelOffset(SrcX, SrcY), SrcWidth, SrcHeight,
                          static_cast<qsizetype>(source->PixelBuffer.Pitch), QImage::Format_RGB32);
        painter.drawImage(DstX, DstY, rows);
    }
    FStore->endPaint();
    FStore->flush(area);
}

void vcTWindow::SetContext()
{
    if (FOpenGL && !FOpenGL->IsCurrent() && !FOpenGL->MakeCurrent())
        vcDebugOutput("Call to MakeCurrent failed");
    vcTContext::SetContext();
}

bool vcTWindow::ReleaseRenderingContext() { return FOpenGL ? FOpenGL->DoneCurrent() : true; }

bool vcTWindow::SwapBuffers() { return FOpenGL && FOpenGL->SwapBuffers(); }

QWindow* vcTWindow::Window() const { return FWindow.get(); }

}  // namespace polyra

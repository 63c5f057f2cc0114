#include "engine/qt/engine_window.h"

#include "engine/mouse_state.h"
#include "engine/pixel_rows.h"
#include "engine/scratch_surface.h"
#include "engine/surface.h"
#include "engine/utils.h"

#include <QBackingStore>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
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

}  // namespace

class vcTWindow::TPlatformWindow : public QWindow {
public:
    explicit TPlatformWindow(vcTWindow* AOwner) : Owner(AOwner) {}
    vcTWindow* Owner;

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
                else
                    Owner->Update(0);
            }
            return QWindow::event(E);
        default: return QWindow::event(E);
        }
    }
    void resizeEvent(QResizeEvent*) override
    {
        if (Owner->FStore)
            Owner->FStore->resize(size());
        Owner->Resize();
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
    vcWindows().push_back(this);
    SetClientSize(1, 1);
}

vcTWindow::~vcTWindow()
{
    auto& list = vcWindows();
    auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) {
        *it = list.back();
        list.pop_back();
    }
    FStore.reset();
    FWindow.reset();
}

void vcTWindow::SetTitle(const std::string& Title)
{
    FTitle = Title;
    FWindow->setTitle(QString::fromStdString(Title));
}

void vcTWindow::SetVisible(bool Visible) { FWindow->setVisible(Visible); }
bool vcTWindow::Visible() const { return FWindow->isVisible(); }

void vcTWindow::SetClientSize(int32_t Width, int32_t Height)
{
    FWindow->resize(Width, Height);
    FStore->resize(QSize(Width, Height));
    Resize();
}

int32_t vcTWindow::GetWidth() const { return FWindow->frameGeometry().width(); }
int32_t vcTWindow::GetHeight() const { return FWindow->frameGeometry().height(); }
int32_t vcTWindow::GetClientWidth() const { return FWindow->width(); }
int32_t vcTWindow::GetClientHeight() const { return FWindow->height(); }

void vcTWindow::Resize()
{
    if (Surface)
        vcResizeSurface(*Surface, std::max(1, GetClientWidth()), std::max(1, GetClientHeight()));
}

void vcTWindow::Refresh()
{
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
    if (FWindow->windowState() & Qt::WindowMinimized)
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

QWindow* vcTWindow::Window() const { return FWindow.get(); }

}  // namespace polyra

#include "engine/qt/polyra_control_host.h"

#include "engine/gl/graphics_adapter.h"
#include "engine/gl/opengl_binding.h"

#include <QImage>
#include <QOpenGLContext>
#include <QPainter>
#include <QWidget>
#include <QWindow>

namespace polyra {

int32_t TPolyraControlHost::Left() const { return Widget->x(); }
int32_t TPolyraControlHost::Top() const { return Widget->y(); }
int32_t TPolyraControlHost::Width() const { return Widget->width(); }
int32_t TPolyraControlHost::Height() const { return Widget->height(); }
int32_t TPolyraControlHost::ClientWidth() const { return Widget->contentsRect().width(); }
int32_t TPolyraControlHost::ClientHeight() const { return Widget->contentsRect().height(); }

void TPolyraControlHost::Invalidate() { Widget->update(); }

bool TPolyraControlHost::RectVisible(int32_t X, int32_t Y, int32_t Width, int32_t Height) const
{
    return Widget->visibleRegion().intersects(QRect(X, Y, Width, Height));
}

void TPolyraControlHost::PaintRows(const uint8_t* Pixels, int64_t Pitch, int32_t Width, int32_t Rows,
                                   int32_t DstX, int32_t DstY)
{
    if (!Painter) {
        Pending += QRect(DstX, DstY, Width, Rows);
        Widget->update(DstX, DstY, Width, Rows);
        return;
    }
    // The rows as they are: the alpha byte is not shown (a gamma-mapped row
    // carries 0 there).
    const QImage rows(Pixels, Width, Rows, static_cast<qsizetype>(Pitch), QImage::Format_RGB32);
    Painter->drawImage(DstX, DstY, rows);
}

namespace {

// An OpenGL compatibility context of Qt on the widget's native window. Qt on
// EGL (xcb_egl, Wayland) keeps it on the EGL display of the engine's other
// contexts; it shares its objects with Qt's global share context.
class TQtOpenGL : public vcTOnScreenOpenGL {
public:
    TQtOpenGL(QWindow* AWindow, std::unique_ptr<QOpenGLContext> AContext)
        : Window(AWindow), Context_(std::move(AContext))
    {
    }
    ~TQtOpenGL() override
    {
        if (IsCurrent()) {
            OpenGLUnbindExtensions();
            Context_->doneCurrent();
        }
    }
    bool MakeCurrent() override
    {
        if (!Context_->makeCurrent(Window))
            return false;
        QOpenGLContext* context = Context_.get();
        OpenGLSetProcAddressFunction(
            [context](const char* Name) { return reinterpret_cast<void*>(context->getProcAddress(Name)); });
        vcGraphicsAdapter().QueryOpenGL();
        return true;
    }
    bool DoneCurrent() override
    {
        Context_->doneCurrent();
        return true;
    }
    bool IsCurrent() const override { return QOpenGLContext::currentContext() == Context_.get(); }
    bool SwapBuffers() override
    {
        Context_->swapBuffers(Window);
        return true;
    }
    void* Context() const override { return Context_.get(); }
    int32_t Samples() const override { return Context_->format().samples(); }

    QWindow* Window;
    std::unique_ptr<QOpenGLContext> Context_;
};

QSurfaceFormat Format(int32_t Samples)
{
    QSurfaceFormat f;
    f.setRenderableType(QSurfaceFormat::OpenGL);
    f.setProfile(QSurfaceFormat::CompatibilityProfile);
    f.setRedBufferSize(8);
    f.setGreenBufferSize(8);
    f.setBlueBufferSize(8);
    f.setAlphaBufferSize(8);
    f.setDepthBufferSize(24);
    f.setStencilBufferSize(8);
    f.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    f.setSamples(Samples > 0 ? Samples : -1);
    return f;
}

}  // namespace

std::unique_ptr<vcTOnScreenOpenGL> TPolyraControlHost::CreateOpenGL(int32_t Samples)
{
    Widget->setAttribute(Qt::WA_NativeWindow);
    Widget->setAttribute(Qt::WA_PaintOnScreen);
    QWindow* window = Widget->windowHandle();
    if (!window)
        return nullptr;
    // The samples descend until the platform gives a context.
    for (int32_t s = std::max(Samples, 0);; s = s > 0 ? s - 1 : -1) {
        if (s < 0)
            return nullptr;
        window->setSurfaceType(QSurface::OpenGLSurface);
        window->setFormat(Format(s));
        window->destroy();
        window->create();
        auto context = std::make_unique<QOpenGLContext>();
        context->setFormat(Format(s));
        context->setShareContext(QOpenGLContext::globalShareContext());
        if (!context->create())
            continue;
        if (s > 0 && context->format().samples() < 1)
            continue;
        auto gl = std::make_unique<TQtOpenGL>(window, std::move(context));
        if (gl->MakeCurrent())
            return gl;
    }
}

}  // namespace polyra

#include "engine/qt/polyra_control_host.h"

#include "engine/gl/egl_context.h"
#include "engine/gl/graphics_adapter.h"
#include "engine/gl/opengl_binding.h"
#include "engine/gl/opengl_entry_points.h"
#include "engine/utils.h"

#include <QGuiApplication>
#include <QImage>
#include <QOpenGLContext>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QtGui/qopenglcontext_platform.h>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace polyra {

namespace {

// The painter draws into pixels that keep an alpha channel.
bool TargetHasAlpha(QPainter& P)
{
    QPaintEngine* engine = P.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : P.device();
    if (!device)
        return false;
    if (device->devType() == QInternal::Image)
        return static_cast<QImage*>(device)->hasAlphaChannel();
    if (device->devType() == QInternal::Pixmap)
        return static_cast<QPixmap*>(device)->hasAlphaChannel();
    return false;
}

}  // namespace

int32_t TPolyraControlHost::Left() const { return Widget->x(); }
int32_t TPolyraControlHost::Top() const { return Widget->y(); }
int32_t TPolyraControlHost::Width() const { return Widget->width(); }
int32_t TPolyraControlHost::Height() const { return Widget->height(); }
int32_t TPolyraControlHost::ClientWidth() const { return Widget->contentsRect().width(); }
int32_t TPolyraControlHost::ClientHeight() const { return Widget->contentsRect().height(); }

void TPolyraControlHost::Invalidate()
{
    if (OnInvalidate)
        OnInvalidate();
    else
        Widget->update();
}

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
    // carries 0 there). Qt copies RGB32 rows into an image with alpha
    // unchanged, so there they are made opaque first.
    const QImage rows(Pixels, Width, Rows, static_cast<qsizetype>(Pitch), QImage::Format_RGB32);
    if (TargetHasAlpha(*Painter))
        Painter->drawImage(DstX, DstY, rows.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    else
        Painter->drawImage(DstX, DstY, rows);
}

uint8_t* TPolyraControlHost::DirectRows(int32_t X, int32_t Y, int32_t Width, int32_t Height, int64_t& Pitch)
{
    if (!Painter || Width <= 0 || Height <= 0 || Painter->hasClipping() || Painter->opacity() != 1.0 ||
        Painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    QPaintEngine* engine = Painter->paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    // A shared image would be copied on writing, behind the painter's back.
    if (image->format() != QImage::Format_RGB32 || image->devicePixelRatio() != 1.0 || !image->isDetached())
        return nullptr;
    const QTransform& t = Painter->deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return nullptr;
    const QRect target(X + int(t.dx()), Y + int(t.dy()), Width, Height);
    if (!image->rect().contains(target))
        return nullptr;
    // The part of the backing store this paint event may touch.
    const QRegion allowed = engine->systemClip();
    if (!allowed.isEmpty() && !allowed.contains(target))
        return nullptr;
    if (allowed.isEmpty() && !Widget->visibleRegion().translated(int(t.dx()), int(t.dy())).contains(target))
        return nullptr;
    Pitch = image->bytesPerLine();
    return image->bits() + int64_t(target.y()) * Pitch + int64_t(target.x()) * 4;
}

namespace {

// Qt's EGL display, found once through a context of Qt's; null when Qt does
// not draw through EGL (GLX, or no OpenGL at all).
void* QtEGLDisplay()
{
    static bool asked = false;
    static void* display = nullptr;
    if (asked || !qGuiApp)
        return display;
    asked = true;
    QOpenGLContext probe;
    if (probe.create())
        if (auto* egl = probe.nativeInterface<QNativeInterface::QEGLContext>())
            display = egl->display();
    return display;
}

// The engine's hidden share context as a context of Qt, for Qt's contexts
// to share with; null when the engine's display is not Qt's.
QOpenGLContext* EngineShareContext()
{
    static QPointer<QOpenGLContext> share;
    if (share)
        return share;
    void* display = QtEGLDisplay();
    if (!display || display != vcEGLDisplay())
        return nullptr;
    share = QNativeInterface::QEGLContext::fromNative(vcEGLShareContext(), display);
    if (share)
        share->setParent(qGuiApp);
    return share;
}

// An OpenGL compatibility context of Qt on the widget's native window,
// sharing its objects with the engine's other contexts when Qt draws on the
// engine's EGL display (noted with the EGL layer; otherwise it shares
// nothing, and registering it beside another context fails).
class TQtOpenGL : public vcTOnScreenOpenGL {
public:
    TQtOpenGL(QWindow* AWindow, std::unique_ptr<QOpenGLContext> AContext, bool Shares)
        : Window(AWindow), Context_(std::move(AContext))
    {
        if (auto* egl = Context_->nativeInterface<QNativeInterface::QEGLContext>())
            Native = egl->nativeContext();
        vcEGLNoteSharing(Context_.get(), Shares);
    }
    ~TQtOpenGL() override
    {
        vcEGLForgetSharing(Context_.get());
        if (IsCurrent()) {
            OpenGLUnbindExtensions();
            Context_->doneCurrent();
        }
        if (!Native)
            OpenGLSetProcAddressFunction(nullptr);
    }
    bool MakeCurrent() override
    {
        if (!Context_->makeCurrent(Window))
            return false;
        // On EGL the binding's own lookup serves; otherwise Qt's, taken
        // back when this context goes.
        QOpenGLContext* context = Context_.get();
        if (Native)
            OpenGLSetProcAddressFunction(nullptr);
        else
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
    // On EGL the thread's current context is asked: the engine's own
    // contexts are made current past Qt, which then still names its own.
    bool IsCurrent() const override
    {
        if (Native && vcGL.eglGetCurrentContext)
            return vcGL.eglGetCurrentContext() == Native;
        return QOpenGLContext::currentContext() == Context_.get();
    }
    bool SwapBuffers() override
    {
        Context_->swapBuffers(Window);
        return true;
    }
    void* Context() const override { return Context_.get(); }
    int32_t Samples() const override { return Context_->format().samples(); }

    QWindow* Window;
    std::unique_ptr<QOpenGLContext> Context_;
    void* Native = nullptr;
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

void UseQtEGLDisplay() { vcSetEGLDisplaySource(&QtEGLDisplay); }

std::unique_ptr<vcTOnScreenOpenGL> vcCreateQtOpenGL(QWindow* Window, int32_t Samples)
{
    // The samples descend until the platform gives a context.
    for (int32_t s = std::max(Samples, 0);; s = s > 0 ? s - 1 : -1) {
        if (s < 0)
            return nullptr;
        Window->setSurfaceType(QSurface::OpenGLSurface);
        Window->setFormat(Format(s));
        Window->destroy();
        Window->create();
        auto context = std::make_unique<QOpenGLContext>();
        context->setFormat(Format(s));
        QOpenGLContext* share = EngineShareContext();
        context->setShareContext(share);
        if (!context->create())
            continue;
        if (s > 0 && context->format().samples() < 1)
            continue;
        // Qt drops a share context that the driver refused.
        const bool shares = share && context->shareContext() == share;
        auto gl = std::make_unique<TQtOpenGL>(Window, std::move(context), shares);
        if (gl->MakeCurrent())
            return gl;
    }
}

namespace {

// An OpenGL context of the engine on a pbuffer of the control's client size.
// Its frames reach the control as pixel rows (read back and turned top
// down on each swap), so the control stays an ordinary widget painted
// through Qt's backing store: software frames show in it the same before,
// between and after OpenGL ones, and nothing native is made under the
// window.
class TPresentedOpenGL : public vcTOnScreenOpenGL {
public:
    TPresentedOpenGL(TPolyraControlHost& AHost, int32_t Samples)
        : Host(AHost),
          EGL(std::max(1, AHost.ClientWidth()), std::max(1, AHost.ClientHeight()), std::max(Samples, 0))
    {
    }
    ~TPresentedOpenGL() override = default;
    bool MakeCurrent() override { return EGL.MakeCurrent(); }
    bool DoneCurrent() override { return vcTEGLContext::ReleaseCurrent(); }
    bool IsCurrent() const override { return EGL.IsCurrent(); }
    bool SwapBuffers() override
    {
        if (!EGL.IsCurrent() && !EGL.MakeCurrent())
            return false;
        const int32_t w = EGL.Width(), h = EGL.Height();
        QImage frame(w, h, QImage::Format_RGB32);
        if (frame.isNull())
            return false;
        vcGL.glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
        vcGL.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        vcGL.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        vcGL.glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        vcGL.glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        GLint packBuffer = 0;
        if (vcGL.glBindBuffer) {
            vcGL.glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &packBuffer);
            vcGL.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        }
        // $AARRGGBB words are B, G, R, A bytes here.
        vcGL.glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, frame.bits());
        if (vcGL.glBindBuffer)
            vcGL.glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(packBuffer));
        vcGL.glPopClientAttrib();
        // OpenGL's rows go bottom up.
        const QImage rows = frame.mirrored(false, true);
        Host.PaintRows(rows.constBits(), rows.bytesPerLine(), w, h, 0, 0);
        return true;
    }
    void* Context() const override { return EGL.Context(); }
    int32_t Samples() const override { return EGL.Samples(); }
    void Resize(int32_t Width, int32_t Height) override
    {
        // Refused, the frames keep the old size until the next resize.
        if (!EGL.ResizeSurface(Width, Height))
            vcDebugOutput("Call to eglCreatePbufferSurface failed");
    }

    TPolyraControlHost& Host;
    vcTEGLContext EGL;
};

}  // namespace

std::unique_ptr<vcTOnScreenOpenGL> TPolyraControlHost::CreateOpenGL(int32_t Samples)
{
    auto gl = std::make_unique<TPresentedOpenGL>(*this, Samples);
    if (!gl->MakeCurrent())
        return nullptr;
    return gl;
}

}  // namespace polyra

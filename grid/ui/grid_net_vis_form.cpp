#include "grid/ui/grid_net_vis_form.h"

#include "engine/application.h"
#include "engine/control.h"
#include "engine/font_manager.h"
#include "engine/polyra_exception.h"
#include "engine/state.h"
#include "engine/state_stack.h"
#include "engine/qt/polyra_control.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace vialtro {

using namespace polyra;

bool TGridNetVisForm::SoftwareOnly = false;

namespace {

constexpr double ContextGamma = 2.4;

TVisMouseButtons Held(Qt::MouseButtons b)
{
    TVisMouseButtons h;
    h.Left = b & Qt::LeftButton;
    h.Right = b & Qt::RightButton;
    h.Middle = b & Qt::MiddleButton;
    return h;
}

bool Button(Qt::MouseButton b, TVisMouseButton& out)
{
    switch (b) {
    case Qt::LeftButton: out = TVisMouseButton::mbLeft; return true;
    case Qt::RightButton: out = TVisMouseButton::mbRight; return true;
    case Qt::MiddleButton: out = TVisMouseButton::mbMiddle; return true;
    default: return false;
    }
}

}  // namespace

TGridNetVisForm::TGridNetVisForm(QWidget* parent) : QWidget(parent)
{
    setWindowTitle("GridNetVisForm");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new TPolyraControl(this);
    layout->addWidget(PaintBox1);
    PaintBox1->OnPaint = [this](TPolyraControl*) { RenderScene(); };
    PaintBox1->OnResize = [this](TPolyraControl*) {
        if (FContext)
            FContext->Resize();
        PaintBox1->update();
    };
    PaintBox1->OnKeyDown = [this](TPolyraControl*, QKeyEvent* e) { KeyDown(e->key()); };
    PaintBox1->OnMouseDown = [this](TPolyraControl* c, QMouseEvent* e) {
        c->setFocus();
        TVisMouseButton b;
        if (Button(e->button(), b))
            Scene.MouseDown(b, e->position().toPoint().x(), e->position().toPoint().y(), c->width(), c->height());
    };
    PaintBox1->OnMouseUp = [this](TPolyraControl*, QMouseEvent* e) {
        TVisMouseButton b;
        if (Button(e->button(), b) && Scene.MouseUp(b))
            PaintBox1->update();
    };
    PaintBox1->OnMouseMove = [this](TPolyraControl* c, QMouseEvent* e) {
        const QPoint p = e->position().toPoint();
        if (Scene.MouseMove(Held(e->buttons()), p.x(), p.y(), c->width(), c->height()))
            c->update();
    };
    PaintBox1->OnMouseWheel = [this](TPolyraControl* c, QWheelEvent* e) {
        const QPoint p = e->position().toPoint();
        if (Scene.Wheel(e->angleDelta().y(), p.x(), p.y(), c->width(), c->height()))
            c->update();
        e->accept();
    };
    FRepaintTimer.setSingleShot(true);
    FRepaintTimer.setInterval(FrameIntervalMs);
    connect(&FRepaintTimer, &QTimer::timeout, this, [this] {
        FRepaintPending = false;
        PaintBox1->update();
    });
    CreateContext();
}

TGridNetVisForm::~TGridNetVisForm()
{
    if (FContext && vcGetContext() == FContext.get())
        vcSetContext(nullptr);
    FContext.reset();
}

void TGridNetVisForm::CreateContext()
{
    const bool software = SoftwareOnly || QGuiApplication::platformName() == "offscreen";
    if (!software) {
        try {
            FContext = std::make_unique<vcTControl>(PaintBox1->Host(), 32, 0, 0, 0, false);
        } catch (const EPolyraException&) {
            FContext.reset();
        }
    }
    if (!FContext)
        FContext = std::make_unique<vcTControl>(PaintBox1->Host());
    FContext->Resize();
    FContext->SetGamma(1 / ContextGamma);
}

bool TGridNetVisForm::UsesOpenGL() const { return FContext && FContext->OpenGL(); }

void TGridNetVisForm::RequestRepaint()
{
    if (FRepaintPending.exchange(true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!FRepaintTimer.isActive())
                FRepaintTimer.start();
        },
        Qt::QueuedConnection);
}

void TGridNetVisForm::RenderScene()
{
    if (!FContext || PaintBox1->width() <= 0 || PaintBox1->height() <= 0)
        return;
    vcTFontManager* fonts = vcGetApplication().FontManager.get();
    if (fonts) {
        fonts->PushState();
        fonts->SetCharacterGamma(1 / ContextGamma);
    }
    vcPushState(vcsmContext);
    vcSetContext(FContext.get());
    vcPushState(vcsmAll);
    Scene.RenderScene(PaintBox1->width(), PaintBox1->height(), TGridNetVisScene::BackgroundColor());
    vcUpdate(0);
    vcPopState();
    vcPopState();
    if (fonts)
        fonts->PopState();
    ++Frames;
}

void TGridNetVisForm::KeyDown(int key)
{
    int32_t code = 0;
    if (key == Qt::Key_C)
        code = TGridNetVisScene::KeyCompact;
    else if (key == Qt::Key_F4)
        code = TGridNetVisScene::KeyHome;
    if (code && Scene.KeyDown(code))
        PaintBox1->update();
}

}  // namespace vialtro

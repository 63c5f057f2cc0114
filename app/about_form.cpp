/*
 * Builds the borderless about box in code, scales its layout to the screen's dpi and runs the
 * slide show. The constructor makes and translates the widgets, loads the pictures, fills the
 * background and mask surfaces and takes the start time before the timer starts. A tick then goes
 * from the clock through FrameAt to a composed surface, and on into the QImage that the picture
 * widget paints. Mouse events on the labels and the picture pass through one event filter, which
 * feeds dragging, the two links and the click counter.
 */
#include "app/about_form.h"

#include "app/program_data.h"

#include "core/folders.h"
#include "core/log.h"
#include "core/outside_programs.h"
#include "core/program_settings.h"
#include "core/text_helpers.h"
#include "core/translate.h"
#include "engine/surface.h"
#include "online/version_check.h"
#include "platform/gdal_library.h"
#include "ui/form_translation.h"
#include "visuals/static_images.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>

namespace vialtro {

// The picture area: the current frame, copied straight onto the window.
class TAboutPicture : public QWidget {
public:
    TAboutPicture(TAboutForm* Form) : QWidget(Form), FForm(Form)
    {
        setObjectName("pbImage");
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, FForm->Picture());
    }

private:
    TAboutForm* FForm;
};

namespace {

constexpr int32_t PictureWidth = 145, PictureHeight = 281, SlideOffsetY = 88;
constexpr int32_t BackgroundIndex = 3, MaskIndex = 2, LogoIndex = 0;

uint32_t SystemTickCount()
{
    using namespace std::chrono;
    // Cutting to 32 bits makes the count wrap about every 49.7 days, so only the unsigned
    // difference of two readings means anything, not their order.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

void SetUnderline(QLabel& label, bool on)
{
    QFont f = label.font();
    f.setUnderline(on);
    label.setFont(f);
}

// The surface's pixels (0xAARRGGBB, as QImage keeps them) as an opaque picture.
void CopySurface(const polyra::vcTSurface& surface, QImage& picture)
{
    if (picture.width() != surface.Width || picture.height() != surface.Height)
        picture = QImage(surface.Width, surface.Height, QImage::Format_RGB32);
    for (int32_t y = 0; y < surface.Height; ++y)
        std::memcpy(picture.scanLine(y), surface.GetScanlineOffset(y), static_cast<size_t>(surface.Width) * 4);
}

// Not cleared again after a failed load, so later openings do not retry the pack.
bool PicturesFailed = false;

}  // namespace

bool LoadAboutPictures()
{
    if (StaticImagesLoaded)
        return true;
    if (PicturesFailed)
        return false;
    try {
        LoadStaticImages(CommonResourceFile(StaticImagesPackName));
    } catch (const std::exception& e) {
        PicturesFailed = true;
        LogLine(std::string("About pictures not loaded: ") + e.what());
        return false;
    }
    return StaticImagesLoaded;
}

TAboutForm::TAboutForm(QWidget* Owner, std::function<uint32_t()> TickCount)
    : QDialog(Owner, Qt::Dialog | Qt::FramelessWindowHint), FTickCount(TickCount ? std::move(TickCount) : SystemTickCount)
{
    setObjectName("AboutForm");
    setWindowTitle("Kestomar Vialtro");
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    // Positions are written for 96 dpi and scaled by px(). At 144 dpi s is 1.5, so the width 503
    // becomes 754.5, which lround takes up to 755, and the height 362 becomes 543.
    const double ppi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double s = ppi / 96;
    auto px = [s](int v) { return static_cast<int>(std::lround(v * s)); };
    setFixedSize(px(503), px(362));

    pbImage = new TAboutPicture(this);
    pbImage->setGeometry(0, px(40), px(PictureWidth), px(PictureHeight));
    pbImage->installEventFilter(this);

    // Makes a label owned by the form. The event filter makes dragging work over the text and
    // gives the links their clicks and hover.
    auto label = [&](const char* name, const QString& text, int x, int y, int w, int h) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(px(x), px(y), px(w), px(h));
        l->installEventFilter(this);
        return l;
    };
    const QColor grey(0x70, 0x70, 0x70);
    auto paint = [](QLabel* l, const QColor& c) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, c);
        l->setPalette(p);
    };
    auto bold = [](QLabel* l, double points) {
        QFont f = l->font();
        f.setBold(true);
        if (points > 0)
            f.setPointSizeF(points);
        l->setFont(f);
    };
    lbProgramName = label("lbProgramName", Q(ProgramTitle), 165, 16, 330, 32);
    bold(lbProgramName, 15);
    lbInformation = label("lbInformation", Q(TranslateText("Πληροφορίες")), 165, 62, 320, 20);
    bold(lbInformation, 0);
    lbFieldProgramVersion = label("lbFieldProgramVersion", Q(TranslateText("Έκδοση")), 165, 86, 70, 20);
    lbProgramVersion = label("lbProgramVersion", Q(ProgramVersionText()), 240, 86, 250, 20);
    lbloVersions = label("lbloVersions", "GDAL", 165, 108, 320, 20);
    paint(lbloVersions, grey);
    lbContact = label("lbContact", Q(TranslateText("Επικοινωνία")), 165, 142, 320, 20);
    bold(lbContact, 0);
    lbContactText = label("lbContactText", "Kestomar\ninfo@kestomar.com", 165, 164, 320, 36);
    lbWebsite = label("lbWebsite", Q(std::string(MakerWebSite)), 165, 204, 320, 20);
    paint(lbWebsite, QColor(0, 0, 0xFF));
    SetUnderline(*lbWebsite, true);
    lbWebsite->setCursor(Qt::PointingHandCursor);
    Label1 = label("Label1", "Attribution:", 165, 244, 80, 20);
    paint(Label1, grey);
    SetUnderline(*Label1, true);
    Label1->setCursor(Qt::PointingHandCursor);
    Label2 = label("Label2", "GDAL and libHaru are used under their appropriate licences. Click for more information.",
                   248, 244, 245, 48);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paint(Label2, grey);
    lblHighDPI = label("lblHighDPI", "", 8, 338, 14, 18);
    lblEnableInternalFeatures = label("lblEnableInternalFeatures", "", 24, 338, 14, 18);
    bnOk = new QPushButton(Q(TranslateText("Εντάξει")), this);
    bnOk->setObjectName("bnOk");
    bnOk->setGeometry(px(403), px(326), px(88), px(26));
    bnOk->setDefault(true);
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);

    // Runs once the widgets exist. The program name and version are set again afterwards, so they
    // show the program's own text whatever the translation put there.
    TranslateForm(this);
    lbProgramName->setText(Q(ProgramTitle));
    lbProgramVersion->setText(Q(ProgramVersionText()));

    // The frame's surfaces: the gradients once, the picture every frame.
    LoadAboutPictures();
    Image = std::make_unique<polyra::vcTSurface>(PictureWidth, PictureHeight, 32, true);
    Background = std::make_unique<polyra::vcTSurface>(PictureWidth, PictureHeight, 32, true);
    Mask = std::make_unique<polyra::vcTSurface>(PictureWidth, PictureHeight, 32, true);
    FillSlideBackground(*Background, BackgroundIndex, 0);
    FillSlideMask(*Mask, true, MaskIndex, 0);

    if (platform::GdalLoaded())
        if (const char* release = platform::Gdal().GDALVersionInfo("RELEASE_NAME"))
            lbloVersions->setText(QString("GDAL version: ") + release);
    if (ppi > 96)
        lblHighDPI->setText("H");
    ShowInternalFeatures();

    // The start time has to be set before Animate reads it. The direct call to Animate fills
    // FPicture before the first paint, so the box does not open with an empty picture.
    StartTime = FTickCount();
    Animate();
    // The frame depends on the time alone: a 60 Hz timer draws it.
    FTimer = new QTimer(this);
    // Integer division gives 16 ms. A late or lost tick skips frames but does not slow the show,
    // since Animate works from elapsed time.
    FTimer->setInterval(1000 / 60);
    connect(FTimer, &QTimer::timeout, this, &TAboutForm::Animate);
    FTimer->start();
    if (Owner)
        move(Owner->geometry().center() - rect().center());
}

// Defined here, where vcTSurface is complete: the header only declares it, and unique_ptr needs
// the full type to delete the surfaces.
TAboutForm::~TAboutForm() = default;

TAboutForm::TFrame TAboutForm::FrameAt(uint32_t Milliseconds)
{
    const double t = Milliseconds / 1000.0;
    const uint32_t n = Milliseconds / 1000;
    // A slide takes four seconds. At 7000 ms slide is 1 and phase is 3, so Blend is (7 - 6) / 2 =
    // 0.5. Blend stays below 1: at 8000 ms the next picture becomes Current and Blend is 0 again.
    const uint32_t slide = n / 4, phase = n % 4;
    TFrame frame;
    frame.Current = static_cast<int32_t>(slide % StaticImageCount);
    // The modulo lets the last picture blend into the first, so the show runs round without a
    // jump.
    frame.Next = static_cast<int32_t>((slide + 1) % StaticImageCount);
    frame.Blend = phase < 2 ? 0.0 : (t - (4.0 * slide + 2)) / 2;
    return frame;
}

void TAboutForm::Animate()
{
    // Unsigned subtraction survives a wrap of the clock: with a start of 4294967290 and a reading
    // of 10 the difference is 16.
    const TFrame frame = FrameAt(FTickCount() - StartTime);
    if (StaticImagesLoaded) {
        const polyra::vcTSurface& current = *StaticImages[StaticImageOrder[frame.Current]];
        const polyra::vcTSurface& next = *StaticImages[StaticImageOrder[frame.Next]];
        const polyra::vcTSurface& logo = *StaticOverlays[LogoIndex];
        if (frame.Blend <= 0)
            ComposeSlide(*Image, *Background, *Mask, current, logo, SlideOffsetY);
        else
            ComposeSlideBlend(*Image, *Background, *Mask, current, next, logo, SlideOffsetY, frame.Blend);
        CopySurface(*Image, FPicture);
    } else {
        CopySurface(*Background, FPicture);
    }
    pbImage->update();
}

void TAboutForm::pbImageClick()
{
    // The counter belongs to this box, so clicks from an earlier opening do not count. The switch
    // itself is not a member and keeps its value after the box closes.
    if (++FClicks < 6)
        return;
    FClicks = 0;
    InternalFeaturesEnabled = !InternalFeaturesEnabled;
    ShowInternalFeatures();
}

void TAboutForm::ShowInternalFeatures() { lblEnableInternalFeatures->setText(InternalFeaturesEnabled ? "I" : ""); }

void TAboutForm::mousePressEvent(QMouseEvent* Event)
{
    FormMove = true;
    // Keeps the distance from the window's corner to the pointer. Pressing at (500, 300) with the
    // window at (420, 250) stores (80, 50); moving to (510, 310) then puts the window at (430,
    // 260).
    FormMoveOffset = Event->globalPosition().toPoint() - pos();
}

void TAboutForm::mouseMoveEvent(QMouseEvent* Event)
{
    if (FormMove)
        move(Event->globalPosition().toPoint() - FormMoveOffset);
}

void TAboutForm::mouseReleaseEvent(QMouseEvent*) { FormMove = false; }

bool TAboutForm::eventFilter(QObject* Watched, QEvent* Event)
{
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (!widget)
        return false;
    // The branches return false, so the widget still gets its event. If Qt then passes an ignored
    // mouse move on to the form, handling it again gives the same position.
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
        mousePressEvent(static_cast<QMouseEvent*>(Event));
        return false;
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent*>(Event));
        return false;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(Event);
        mouseReleaseEvent(mouse);
        // Qt sends the release to the pressed widget even when the pointer has left it, so this
        // check accepts a click only if it ends inside.
        if (widget->rect().contains(mouse->position().toPoint())) {
            if (widget == pbImage)
                pbImageClick();
            else if (widget == Label1)
                OpenWithSystem((ProgramFolder / "External" / "").string());
            else if (widget == lbWebsite)
                OpenWithSystem("https://" + std::string(MakerWebSite));
        }
        return false;
    }
    // The links lose their underline while the pointer is over them and get it back when it
    // leaves.
    case QEvent::Enter:
        if (widget == Label1 || widget == lbWebsite)
            SetUnderline(*static_cast<QLabel*>(widget), false);
        return false;
    case QEvent::Leave:
        if (widget == Label1 || widget == lbWebsite)
            SetUnderline(*static_cast<QLabel*>(widget), true);
        return false;
    default: return false;
    }
}

void ShowAboutBox(QWidget* Owner)
{
    // exec runs its own event loop until the box closes; the form, its child widgets and the timer
    // are destroyed on return.
    TAboutForm form(Owner);
    form.exec();
}

}  // namespace vialtro

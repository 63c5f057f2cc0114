#include "terrain/ui/save_image_form.h"

#include "core/text_file_lines.h"
#include "core/translate.h"
#include "engine/context.h"
#include "engine/off_screen.h"
#include "engine/qt/save_file_dialog.h"
#include "engine/state_stack.h"
#include "engine/surface.h"
#include "engine/viewport.h"
#include "graphics/grx.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>

namespace vialtro {
namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The box's text as a whole non-negative integer, else nothing.
std::optional<int64_t> BoxInteger(const QLineEdit& Box)
{
    const std::string text = Box.text().trimmed().toStdString();
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < 0)
        return std::nullopt;
    return value;
}

// Largest side of a saved image, in pixels.
constexpr int64_t LargestSide = 32768;

}  // namespace

std::unique_ptr<polyra::vcTSurface> RenderViewRectangle(TGrx& View, int32_t Width, int32_t Height, double Left,
                                                        double Right, double Bottom, double Top)
{
    auto off = std::make_unique<polyra::vcTOffScreen>(Width, Height);
    polyra::vcSetCentredViewport(*off);
    polyra::vcTContext* before = polyra::vcGetContext();
    const double vx = View.ViewX, vy = View.ViewY, sx = View.ViewScaleX, sy = View.ViewScaleY;
    std::swap(View.ContextR, off);
    struct Restore {
        TGrx& View;
        std::unique_ptr<polyra::vcTOffScreen>& Off;
        polyra::vcTContext* Before;
        double vx, vy, sx, sy;
        bool Demonstration;
        ~Restore()
        {
            View.Demonstration = Demonstration;
            std::swap(View.ContextR, Off);
            View.ViewX = vx;
            View.ViewY = vy;
            View.ViewScaleX = sx;
            View.ViewScaleY = sy;
            polyra::vcSetContext(Before);
            View.ChangeWorld();
        }
    } restore{View, off, before, vx, vy, sx, sy, View.Demonstration};
    // The plan's contents alone, without the window's rulers and panels.
    View.Demonstration = true;
    polyra::vcSetContext(View.ContextR.get());
    View.ViewX = (Left + Right) / 2;
    View.ViewY = (Bottom + Top) / 2;
    View.ViewScaleX = Right > Left ? Width / (Right - Left) : sx;
    View.ViewScaleY = Top > Bottom ? Height / (Top - Bottom) : sy;
    View.ChangeWorld();
    View.RenderScene();
    return View.ContextR->Surface->Clone();
}

TSaveImageForm::TSaveImageForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("SaveImageForm");
    setWindowTitle(Tx("Αποθήκευση Εικόνας"));
    auto* box = new QVBoxLayout(this);
    auto* sizes = new QGroupBox(Tx("Διαστάσεις"), this);
    auto* form = new QFormLayout(sizes);
    edWidth = new QLineEdit(sizes);
    edWidth->setObjectName("edWidth");
    edHeight = new QLineEdit(sizes);
    edHeight->setObjectName("edHeight");
    form->addRow(Tx("Πλάτος"), edWidth);
    form->addRow(Tx("Ύψος"), edHeight);
    box->addWidget(sizes);
    cbProcessImage = new QCheckBox(Tx("Επεξεργασία#Save Image Form#"), this);
    cbProcessImage->setObjectName("cbProcessImage");
    cbProcessImage->setChecked(true);
    box->addWidget(cbProcessImage);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bnOk = new QPushButton(Tx("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);
    connect(edWidth, &QLineEdit::textChanged, this, [this] { edWidthChange(); });
    connect(edHeight, &QLineEdit::textChanged, this, [this] { edHeightChange(); });
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    UpdateOk();
}

void TSaveImageForm::ImportData(TProject* AProject, TGrx& AGrx, double UpperLeftX, double UpperLeftY,
                                double LowerRightX, double LowerRightY)
{
    Project = AProject;
    Grx = &AGrx;
    X1 = UpperLeftX;
    Y1 = UpperLeftY;
    X2 = LowerRightX;
    Y2 = LowerRightY;
    double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    AGrx.WorldToPixel(X1, Y1, px1, py1);
    AGrx.WorldToPixel(X2, Y2, px2, py2);
    int64_t w = std::llround(px2 - px1), h = std::llround(py2 - py1);
    if (w == 0)
        w = 1;
    if (h == 0)
        h = 1;
    Aspect = static_cast<double>(w) / static_cast<double>(h);
    FUpdating = true;
    edWidth->setText(QString::number(w));
    edHeight->setText(QString::number(h));
    FUpdating = false;
    UpdateOk();
}

void TSaveImageForm::edWidthChange()
{
    if (!FUpdating)
        if (const auto w = BoxInteger(*edWidth); w && Aspect != 0) {
            FUpdating = true;
            edHeight->setText(QString::number(std::llround(static_cast<double>(*w) / Aspect)));
            FUpdating = false;
        }
    UpdateOk();
}

void TSaveImageForm::edHeightChange()
{
    if (!FUpdating)
        if (const auto h = BoxInteger(*edHeight)) {
            FUpdating = true;
            edWidth->setText(QString::number(std::llround(static_cast<double>(*h) * Aspect)));
            FUpdating = false;
        }
    UpdateOk();
}

void TSaveImageForm::UpdateOk()
{
    const auto w = BoxInteger(*edWidth), h = BoxInteger(*edHeight);
    bnOk->setEnabled(w && h && *w > 0 && *h > 0 && *w <= LargestSide && *h <= LargestSide);
}

void TSaveImageForm::ProcessImage(polyra::vcTSurface& Surface)
{
    for (int32_t y = 0; y < Surface.Height; ++y) {
        uint8_t* row = Surface.GetScanlineOffset(y);
        for (int32_t x = 0; x < Surface.Width; ++x) {
            uint32_t c = 0;
            std::memcpy(&c, row + 4 * x, 4);
            const double r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            const double grey = 1 - (0.299 * r / 255 + 0.587 * g / 255 + 0.114 * b / 255);
            const uint32_t v = static_cast<uint32_t>(std::lround(std::clamp(grey, 0.0, 1.0) * 255));
            c = 0xFF000000u | (v << 16) | (v << 8) | v;
            std::memcpy(row + 4 * x, &c, 4);
        }
    }
}

void TSaveImageForm::SaveImage()
{
    const auto w = BoxInteger(*edWidth), h = BoxInteger(*edHeight);
    if (!Grx || !w || !h || *w <= 0 || *h <= 0)
        return;
    const std::string file = AskFileName ? AskFileName()
                                         : AskFileToWrite(parentWidget(), Tx("Αποθήκευση Εικόνας"),
                                                                        QString(), Tx("Αρχεία εικόνας") + " (*.BMP)")
                                               .toStdString();
    if (file.empty())
        return;
    const std::string& name = file;
    std::unique_ptr<polyra::vcTSurface> image = RenderViewRectangle(
        *Grx, static_cast<int32_t>(*w), static_cast<int32_t>(*h), X1, X2, Y2, Y1);
    if (cbProcessImage->isChecked())
        ProcessImage(*image);
    image->SaveToFileBitmap(name);
}

}  // namespace vialtro

/*
 * Shows the pages of a road's sight-distance print and passes them on to a printer, a PDF or a DXF
 * file. InitForm binds the road's print job and has to succeed before there is a page to show. The
 * page buttons reach RenderPage through GoTo, which draws into RenderBmp and fills AreaSumTable
 * from it; zooming and resizing change Scale alone and call ShowScaled. The form holds the job by
 * plain pointer, and the job's output driver paints on this form's bitmap, so the driver is
 * dropped as soon as a page is drawn.
 */
#include "core/log.h"
#include "core/message_box.h"
#include "core/stream.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "profile/print/printing_page.h"
#include "road/road.h"
#include "road/sight/ui/visibility_print_form.h"
#include "road/sight/visibility_print.h"
#include "visuals/image_resampler.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace vialtro::sight {

namespace {

// Memory grows with the square of this side: at 12 table bytes per pixel a square page takes 2048
// * 2048 * 12 bytes, or 48 MiB.
constexpr int32_t PreviewSide = 2048;

QString Tr(const char* Text) { return QString::fromStdString(FinishText(TranslateText(Text))); }

}  // namespace

TR_VisibilityPrintForm::TR_VisibilityPrintForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TR_VisibilityPrintForm");
    setWindowTitle(Tr("Εκτύπωση μηκών ορατότητας"));
    setModal(true);
    setMinimumSize(320, 200);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    ToolBar1 = new QToolBar(this);
    // The caption is used as it stands and only the hint is translated, which is why the print
    // button gets its translated caption afterwards. The handler is a member pointer, called on
    // this form.
    const auto tool = [this](const char* Name, const char* Text, const char* Hint,
                             void (TR_VisibilityPrintForm::*Click)()) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(Name);
        b->setText(QString::fromUtf8(Text));
        b->setToolTip(Tr(Hint));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, Click] { (this->*Click)(); });
        ToolBar1->addWidget(b);
        return b;
    };
    bFirst = tool("bFirst", "|<", "Πρώτο πλαίσιο", &TR_VisibilityPrintForm::bFirstClick);
    bPrevBig = tool("bPrevBig", "<<", "Βήμα 10 σελίδων", &TR_VisibilityPrintForm::bPrevBigClick);
    bPrev = tool("bPrev", "<", "Προηγούμενο πλαίσιο", &TR_VisibilityPrintForm::bPrevClick);
    bNext = tool("bNext", ">", "Επόμενο πλαίσιο", &TR_VisibilityPrintForm::bNextClick);
    bNextBig = tool("bNextBig", ">>", "Βήμα 10 σελίδων", &TR_VisibilityPrintForm::bNextBigClick);
    bLast = tool("bLast", ">|", "Τελευταίο πλαίσιο", &TR_VisibilityPrintForm::bLastClick);
    ToolBar1->addSeparator();
    bZoomIn = tool("bZoomIn", "+", "Μεγέθυνση#Zoom in#", &TR_VisibilityPrintForm::bZoomInClick);
    bZoomOut = tool("bZoomOut", "-", "Σμίκρυνση", &TR_VisibilityPrintForm::bZoomOutClick);
    bZoomPage = tool("bZoomPage", "[ ]", "Ολόκληρο πλαίσιο", &TR_VisibilityPrintForm::bZoomPageClick);
    ToolBar1->addSeparator();
    bPrint = tool("bPrint", "", "Εκτύπωση πλαισίου", &TR_VisibilityPrintForm::bPrintClick);
    bPrint->setText(Tr("Εκτύπωση πλαισίου"));
    bDxf = tool("bDxf", "DXF", "Εξαγωγή DXF", &TR_VisibilityPrintForm::bDxfClick);
    pPDF = tool("pPDF", "PDF", "Εξαγωγή Σελίδων σε PDF", &TR_VisibilityPrintForm::pPDFClick);
    top->addWidget(ToolBar1, 1);
    Button1 = new QPushButton(Tr("Έξοδος"), this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(Button1);
    layout->addLayout(top);
    ScrollBox1 = new QScrollArea(this);
    // The label keeps the size ShowScaled gives it; a resizable widget would be stretched to the
    // view and could not be scrolled.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel;
    Image1->setCursor(Qt::OpenHandCursor);
    // The mouse events of the drag go to the label, not to the dialog, so they are caught through
    // eventFilter.
    Image1->installEventFilter(this);
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel0, 1);
    layout->addWidget(StatusBar1);
}

// Drops any driver the job still holds, so that none is left pointing at RenderBmp. The members
// are destroyed after this body, so the bitmap still exists here; the job must exist too, since
// only its address is kept.
TR_VisibilityPrintForm::~TR_VisibilityPrintForm()
{
    if (Job)
        Job->Output.reset();
}

bool TR_VisibilityPrintForm::InitForm(TRoad* ARoad)
{
    Dromos = ARoad;
    // No print, or one of another kind, leaves Job null, and the form reports false without a
    // message.
    Job = ARoad ? dynamic_cast<TVisibilityPrint*>(ARoad->GetVisibilityPrint()) : nullptr;
    if (!Job)
        return false;
    if (!Job->PreparePages()) {
        ShowMessageBox(Job->Message, TMsgKind::Error);
        return false;
    }
    ActivePage = 0;
    // The layout is worked out now because FitScale reads the size of the scroll area, which is
    // not yet settled before the first show.
    layout()->activate();
    RenderPage();
    return true;
}

int32_t TR_VisibilityPrintForm::PageCount() const { return Job ? Job->PageCount() : 0; }

QString TR_VisibilityPrintForm::StatusText() const
{
    if (!Job)
        return QString();
    // Pages count from 0 inside and from 1 on screen. The sizes are divided by 1000 to give
    // millimetres: a W of 210000 reads 210mm.
    return QString("%1/%2 %3 %4mm x %5mm")
        .arg(ActivePage + 1)
        .arg(PageCount())
        .arg(QString::fromStdString(Job->PrnRec.Device))
        .arg(Job->PrnRec.W / 1000)
        .arg(Job->PrnRec.H / 1000);
}

// Fits the width first and turns to the height only if the page would then be too tall, leaving 20
// pixels free. For a bitmap of 2048 x 1448 in an area of 920 x 520 the width gives 900 / 2048 =
// 0.44, which makes the page 636 high, over the 500 allowed, so the result is 500 / 1448 = 0.345.
double TR_VisibilityPrintForm::FitScale() const
{
    if (RenderBmp.isNull())
        return Scale;
    double s = (ScrollBox1->width() - 20.0) / RenderBmp.width();
    if (RenderBmp.height() * s > ScrollBox1->height() - 20.0)
        s = (ScrollBox1->height() - 20.0) / RenderBmp.height();
    return s;
}

void TR_VisibilityPrintForm::RenderPage()
{
    profileprint::TPrintingPage* page = Job ? Job->PrintingPage(ActivePage) : nullptr;
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones, before the division below.
    if (!page || !(page->Width() > 0) || !(page->Height() > 0))
        return;
    StatusPanel0->setText(StatusText());
    // The longer side gets 2048 pixels and the other follows the page's shape: 420 x 297 gives a =
    // 0.707 and 2048 x 1448, while 210 x 297 gives a = 1.414 and 1448 x 2048.
    const double a = page->Height() / page->Width();
    int32_t w = PreviewSide, h = PreviewSide;
    if (a < 1)
        h = std::max<int32_t>(1, static_cast<int32_t>(std::lround(PreviewSide * a)));
    else
        w = std::max<int32_t>(1, static_cast<int32_t>(std::lround(PreviewSide / a)));
    RenderBmp = QImage(w, h, QImage::Format_RGB32);
    RenderBmp.fill(Qt::white);
    auto driver = std::make_unique<TPrintOutputBitmap>(Dromos ? Dromos->Project() : nullptr);
    // The driver keeps the address of the member, so RenderBmp must not be replaced until the
    // driver is gone.
    driver->Bitmap = &RenderBmp;
    Job->Preview(std::move(driver), ActivePage);
    Job->Prn = nullptr;
    Job->Output.reset();  // the driver paints on RenderBmp: not after this
    ++RenderCount;
    Xc = w / 2;
    Yc = h / 2;
    // Every newly drawn page starts fitted to the window; a zoom chosen on the page before is not
    // carried over.
    Scale = FitScale();
    // Rows are packed without padding. ShowScaled works out the same pitch from the bitmap's
    // width, so the two must change together.
    const int64_t pitch = static_cast<int64_t>(w) * 12;
    AreaSumTable.assign(static_cast<size_t>(pitch) * static_cast<size_t>(h), 0);
    BitmapToChannels(TBitmapPixels{RenderBmp.constBits(), RenderBmp.bytesPerLine(), w, h, 32}, AreaSumTable.data(),
                     pitch);
    ShowScaled();
}

// Resamples from the table of the full bitmap, not from the image last shown, so zooming out and
// in again loses no detail.
void TR_VisibilityPrintForm::ShowScaled()
{
    if (RenderBmp.isNull() || RenderBmp.width() == 0)
        return;
    // At least one pixel is kept, because FitScale falls to zero or below once the scroll area is
    // 20 pixels or less across.
    const int32_t w = std::max<int32_t>(1, static_cast<int32_t>(std::lround(RenderBmp.width() * Scale)));
    const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(std::lround(RenderBmp.height() * Scale)));
    Shown = QImage(w, h, QImage::Format_RGB32);
    Shown.fill(Qt::white);
    ResampleChannelsToPixels(0, 0, RenderBmp.width(), RenderBmp.height(), AreaSumTable.data(),
                             static_cast<int64_t>(RenderBmp.width()) * 12, w, h, Shown.bits(), Shown.bytesPerLine());
    Image1->setPixmap(QPixmap::fromImage(Shown));
    // The size is set before the scroll bars, whose ranges follow the label; the other way round
    // the new values would be cut to the old ranges.
    Image1->resize(w, h);
    // A quarter of the image centres it when it is twice the view: 1600 pixels in a view of 800
    // scroll from 0 to 800 and start at 400. A page that fits has no range, and the bar stays at
    // 0.
    ScrollBox1->horizontalScrollBar()->setValue(w / 4);
    ScrollBox1->verticalScrollBar()->setValue(h / 4);
    Image1->update();
}

// Page is not checked here. The button handlers test the range and stay away when the page would
// not change, which spares a redraw.
void TR_VisibilityPrintForm::GoTo(int32_t Page)
{
    ActivePage = Page;
    RenderPage();
}

void TR_VisibilityPrintForm::bFirstClick()
{
    if (ActivePage != 0)
        GoTo(0);
}

// Steps by a full ten pages or not at all: index 10 goes to 0, index 9 stays.
void TR_VisibilityPrintForm::bPrevBigClick()
{
    if (ActivePage > 9)
        GoTo(ActivePage - 10);
}

void TR_VisibilityPrintForm::bPrevClick()
{
    if (ActivePage > 0)
        GoTo(ActivePage - 1);
}

void TR_VisibilityPrintForm::bNextClick()
{
    if (ActivePage < PageCount() - 1)
        GoTo(ActivePage + 1);
}

// With 15 pages index 4 goes to 14, the last one, while index 5 stays where it is.
void TR_VisibilityPrintForm::bNextBigClick()
{
    if (ActivePage + 10 <= PageCount() - 1)
        GoTo(ActivePage + 10);
}

void TR_VisibilityPrintForm::bLastClick()
{
    if (PageCount() > 0 && ActivePage != PageCount() - 1)
        GoTo(PageCount() - 1);
}

void TR_VisibilityPrintForm::bZoomInClick()
{
    if (Scale < 1) {
        // Stops at 1, where one bitmap pixel is one pixel shown: 0.345 goes to 0.645, 0.945 and
        // then 1.
        Scale = std::min(1.0, Scale + 0.3);
        ShowScaled();
    }
}

void TR_VisibilityPrintForm::bZoomOutClick()
{
    // The limit is above the step of 0.3, so Scale stays above 0.1 and cannot reach zero.
    if (Scale > 0.4) {
        Scale -= 0.3;
        ShowScaled();
    }
}

void TR_VisibilityPrintForm::bZoomPageClick()
{
    const double s = FitScale();
    // Serves the resizes as well as the button; the tolerance spares a resampling when the fit has
    // hardly changed.
    if (std::abs(s - Scale) > 0.001) {
        Scale = s;
        ShowScaled();
    }
}

void TR_VisibilityPrintForm::bPrintClick()
{
    // The page shown, in colour. A printer that cannot print (none
    // installed among them) is said as such; the preview stays as it was.
    if (!Job || !Job->PrintingPage(ActivePage))
        return;
    bool printed = false;
    try {
        // The same index as first and last page prints just the one shown.
        printed = Job->Print(false, ActivePage, ActivePage);
    } catch (const std::exception& e) {
        Job->Message = e.what();
    }
    // A false result with an empty message passes without a box.
    if (!printed && !Job->Message.empty())
        ShowMessageBox(Job->Message, TMsgKind::Error);
}

void TR_VisibilityPrintForm::pPDFClick()
{
    if (!Job || PageCount() == 0)
        return;
    // An answer function set in AskFile takes the place of the dialog; an empty name from either
    // ends the export quietly.
    const std::string file =
        AskFile ? AskFile("pdf")
                : AskFileToWrite(this, Tr("Εξαγωγή Σελίδων σε PDF"), QString(), QString("PDF (*.pdf)"))
                      .toStdString();
    if (file.empty())
        return;
    bool written = false;
    try {
        written = Job->PrintPdf(file);
    } catch (const EStreamError& e) {
        // The file that could not be written, with the reason.
        LogLine(std::string("Sight-distance PDF export: ") + e.what());
        Job->Message = e.what();
    } catch (const std::exception& e) {
        // The text of any other exception goes to the log alone, and the user gets a general
        // message with the file's name.
        LogLine(std::string("Sight-distance PDF export: ") + e.what());
        Job->Message = TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF.") + " " + file;
    }
    if (!written && !Job->Message.empty())
        ShowMessageBox(Job->Message, TMsgKind::Error);
}

void TR_VisibilityPrintForm::bDxfClick()
{
    if (!Job)
        return;
    const QString file = AskFileToWrite(this, QString("DXF"), QString(), QString("DXF (*.dxf)"));
    if (file.isEmpty())
        return;
    if (!Job->DxfOut(file.toStdString(), TAcadVersion::AutoCadv2000))
        ShowMessageBox(Job->Message, TMsgKind::Error);
    else
        ShowMessageBoxEx(FinishText(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία")), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
    // The export left its driver: the preview draws the next page anew.
    Job->Prn = nullptr;
    Job->Output.reset();
}

void TR_VisibilityPrintForm::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    // A resize can come before the first page is drawn, and a minimized window has no size worth
    // fitting. Any other resize gives up the chosen zoom and fits the page again.
    if (!(windowState() & Qt::WindowMinimized) && !RenderBmp.isNull())
        bZoomPageClick();
}

// Positions are relative to the label, which itself moves as it scrolls, so the start point stays
// fixed for the whole drag. Pressed at x = 300 and moved to 280, the bar advances by 20, the label
// shifts 20 to the left and the pointer is over 300 again. The events are passed on to the base
// class, not swallowed.
bool TR_VisibilityPrintForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Image1) {
        if (Event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(Event);
            StartX = m->position().toPoint().x();
            StartY = m->position().toPoint().y();
        } else if (Event->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(Event);
            if (m->buttons() & Qt::LeftButton) {
                const QPoint p = m->position().toPoint();
                QScrollBar* hs = ScrollBox1->horizontalScrollBar();
                QScrollBar* vs = ScrollBox1->verticalScrollBar();
                hs->setValue(hs->value() + (StartX - p.x()));
                vs->setValue(vs->value() + (StartY - p.y()));
            }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

}  // namespace vialtro::sight

/*
 * Draws a plan print page into a bitmap in memory and lets the user browse, zoom, drag and export.
 * ShowPage does the drawing: it works out the page's world size, has the project's TPrinting paint
 * on RenderBmp, gives the bitmap to FPreview and ends in ShowScaled. The zoom commands change
 * Scale and go straight to ShowScaled, while the page buttons go through GoTo and draw anew.
 * Preview and PDF export use the same TPrinting object, so each frees its world and output before
 * returning to the user.
 */
#include "plan/ui/print_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/prefs.h"
#include "document/project.h"
#include "engine/qt/save_file_dialog.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "graphics/grx.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "ui/dialogs/preview_bitmap.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/form_translation.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace vialtro {

namespace {

// The longer side of the preview bitmap in pixels; ShowPage derives the other side from the page's
// shape.
constexpr int32_t PreviewSide = 2048;

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

}  // namespace

// Draws a first page before returning, with ActivePage still 0. An opener that then sets another
// page relies on showEvent to draw it.
TPrintForm::TPrintForm(TProject* AErgo, TGrx* AGrx, QWidget* Owner) : QDialog(Owner), Ergo(AErgo), Grx(AGrx)
{
    setObjectName("TPrintForm");
    setWindowTitle(Tr("Εκτύπωση Οριζοντιογραφίας"));
    setModal(true);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    // Makes one toolbar button and connects it to a member function; a null Click leaves the
    // button unconnected, for the caller to wire up.
    const auto tool = [this](const char* Name, const char* Text, const char* Hint, void (TPrintForm::*Click)()) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(Name);
        b->setText(Text[0] ? Tr(Text) : QString());
        b->setToolTip(Tr(Hint));
        b->setAutoRaise(true);
        // Clicking a tool leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        if (Click)
            connect(b, &QToolButton::clicked, this, [this, Click] { (this->*Click)(); });
        ToolBar1->addWidget(b);
        return b;
    };
    bFirst = tool("bFirst", "|<", "Πρώτη σελίδα", &TPrintForm::bFirstClick);
    bPrev = tool("bPrev", "<", "Προηγούμενη σελίδα", &TPrintForm::bPrevClick);
    bNext = tool("bNext", ">", "Επόμενη σελίδα", &TPrintForm::bNextClick);
    bLast = tool("bLast", ">>", "Τελευταία σελίδα", &TPrintForm::bLastClick);
    ToolBar1->addSeparator();
    bZoomIn = tool("bZoomIn", "+", "Μεγέθυνση#Zoom in#", &TPrintForm::bZoomInClick);
    bZoomOut = tool("bZoomOut", "-", "Σμίκρυνση", &TPrintForm::bZoomOutClick);
    bZoomPage = tool("bZoomPage", "[ ]", "Ολόκληρη σελίδα", &TPrintForm::bZoomPageClick);
    ToolBar1->addSeparator();
    // Printing one page is the plan window's own command.
    bPrint = tool("bPrint", "Εκτύπωση", "Εκτύπωση σελίδας", nullptr);
    bPdf = tool("bPdf", "PDF", "Εξαγωγή PDF", &TPrintForm::bPdfClick);
    top->addWidget(ToolBar1, 1);
    Button1 = new QPushButton(Tr("Έξοδος"), this);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(Button1);
    layout->addLayout(top);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    // ShowScaled sets the label's size itself; a resizable widget would be stretched to the box
    // and lose the zoomed size.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    // Made without a parent because setWidget below hands its ownership to the scroll area.
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    Image1->setCursor(Qt::OpenHandCursor);
    // Lets eventFilter turn mouse movement over the image into scrolling.
    Image1->installEventFilter(this);
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName("StatusPanel0");
    StatusBar1->addWidget(StatusPanel0, 1);
    layout->addWidget(StatusBar1);

    TranslateForm(this);
    // The layout gives the scroll box its size before the first fit.
    layout->activate();
    ShowPage();
}

// Asked for afresh by each user instead of being stored; null without a project, which the callers
// test.
TPrinting* TPrintForm::Printing() const { return Ergo ? ProjectPrinting(*Ergo) : nullptr; }

int32_t TPrintForm::PageCount() const
{
    const TPrinting* printing = Printing();
    return printing ? printing->Count() : 0;
}

// Pages are counted from 0 inside and from 1 in the text. The paper sizes are divided by 1000 to
// give millimetres, so 210000 by 297000 reads 210mm x 297mm. Empty when ActivePage has no page.
QString TPrintForm::StatusText() const
{
    const TPrinting* printing = Printing();
    const TPrintingPage* page = printing ? printing->PrintingPage(ActivePage) : nullptr;
    if (!page)
        return QString();
    const std::string device = page->PrnRec.Device.substr(0, 256);
    return QString("%1/%2 %3 %4mm x %5mm")
        .arg(ActivePage + 1)
        .arg(PageCount())
        .arg(QString::fromStdString(device))
        .arg(page->PrnRec.W / 1000)
        .arg(page->PrnRec.H / 1000);
}

// Measured against the scroll box's present size, so the layout must have run and FPreview must
// hold the current bitmap.
double TPrintForm::FitScale() const
{
    return FPreview.FitScale(ScrollBox1->size(), Scale);
}

void TPrintForm::ShowPage()
{
    TPrinting* printing = Printing();
    TPrintingPage* page = printing ? printing->PrintingPage(ActivePage) : nullptr;
    // Set before the page is looked up, so a page that fails to draw is not tried again, with its
    // message, when the window is shown.
    FShownPage = ActivePage;
    if (!page)
        return;
    StatusPanel0->setText(StatusText());
    const TPrefs* prefs = Ergo ? Ergo->Prefs.get() : nullptr;
    // Turns the paper size into world size through the print scale: a height of 20 at a scale of
    // 500 gives 20 / 100 * 500 = 100. Without preferences a scale of 1000 is used. X and Y may
    // have different scales, so the shape must be taken from these products and not from the
    // paper.
    const double aH = page->MaxHeight() / 100 * (prefs ? prefs->PrintScaleY() : 1000);
    const double aW = page->MaxWidth() / 100 * (prefs ? prefs->PrintScaleX() : 1000);
    // A page without a paper size has no shape to draw.
    if (!(aH > 0) || !(aW > 0) || !std::isfinite(aH / aW)) {
        // The three images are emptied together so that nothing of the previous page stays
        // visible. The null RenderBmp also makes bZoomPageClick return at once.
        RenderBmp = QImage();
        FPreview.Clear();
        Image1->clear();
        ShowMessageBox(TranslateText("Η σελίδα δεν έχει διαστάσεις χαρτιού και δεν μπορεί να προβληθεί."),
                       TMsgKind::Error);
        return;
    }
    // Height over width picks the side that gets the full 2048 pixels. A world size of 200 by 100
    // gives 0.5 and a bitmap of 2048 by 1024; 100 by 200 gives 2 and 1024 by 2048. The lower limit
    // of 1 keeps very narrow pages from rounding to an empty image.
    const double a = aH / aW;
    int32_t w = PreviewSide, h = PreviewSide;
    if (a < 1)
        h = std::max<int32_t>(1, static_cast<int32_t>(std::lround(PreviewSide * a)));
    else
        w = std::max<int32_t>(1, static_cast<int32_t>(std::lround(PreviewSide / a)));
    // The raster driver composites texts in memory on 32-bit images.
    RenderBmp = QImage(w, h, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper colour has to be filled in before drawing.
    RenderBmp.fill(Qt::white);
    auto driver = std::make_unique<TPrintOutputBitmap>(Ergo);
    driver->Bitmap = &RenderBmp;
    try {
        // A failure is reported and the steps below still run, so the printing state is released
        // and whatever was painted up to then is shown.
        printing->Preview(std::move(driver), page, page->Xc(), page->Yc(), aW, aH, 0, Grx);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    // The driver paints on RenderBmp: never after this.
    printing->FreeWorld();
    printing->Output.reset();
    if (Grx)
        Grx->ChangeWorld();
    ++RenderCount;
    // Must come before FitScale, which asks FPreview for the scale.
    FPreview.Assign(RenderBmp);
    Scale = FitScale();
    ShowScaled();
}

// Needs FPreview filled by ShowPage; does nothing while it is empty. Scale is the input and is not
// changed here.
void TPrintForm::ShowScaled()
{
    if (FPreview.Empty())
        return;
    Shown = FPreview.Scaled(Scale);
    const int w = Shown.width(), h = Shown.height();
    Image1->setPixmap(QPixmap::fromImage(Shown));
    // The scroll box centres the image along an axis where it is smaller
    // than the box, and scrolls it from 0 where it is larger.
    Image1->resize(w, h);
    // Starts the view a quarter of the way into the image. An image 1200 wide in a view of 800
    // scrolls from 0 to 400, so the bar is set to 300. Scroll bars limit the value to their range,
    // so an axis that fits stays at 0.
    ScrollBox1->horizontalScrollBar()->setValue(w / 4);
    ScrollBox1->verticalScrollBar()->setValue(h / 4);
    Image1->update();
}

// Does not check Page; the four page buttons do so before calling.
void TPrintForm::GoTo(int32_t Page)
{
    ActivePage = Page;
    ShowPage();
}

void TPrintForm::bFirstClick()
{
    if (ActivePage != 0)
        GoTo(0);
}

void TPrintForm::bPrevClick()
{
    if (ActivePage > 0)
        GoTo(ActivePage - 1);
}

void TPrintForm::bNextClick()
{
    if (ActivePage < PageCount() - 1)
        GoTo(ActivePage + 1);
}

void TPrintForm::bLastClick()
{
    // With no pages n - 1 would be -1, which differs from ActivePage, so the count is tested
    // first.
    const int32_t n = PageCount();
    if (n > 0 && ActivePage != n - 1)
        GoTo(n - 1);
}

void TPrintForm::bZoomInClick()
{
    // Steps of 0.3 up to the bitmap's own resolution: 0.5 goes to 0.8 and then to 1.0, not 1.1.
    if (Scale < 1) {
        Scale = std::min(1.0, Scale + 0.3);
        ShowScaled();
    }
}

void TPrintForm::bZoomOutClick()
{
    // The limit keeps the scale above zero after the step: 0.9 goes to 0.6, then to 0.3, and stays
    // there.
    if (Scale > 0.4) {
        Scale -= 0.3;
        ShowScaled();
    }
}

void TPrintForm::bZoomPageClick()
{
    if (RenderBmp.isNull())
        return;
    const double s = FitScale();
    // A difference of up to 0.001 counts as already fitted and saves resampling the bitmap.
    if (std::abs(s - Scale) > 0.001) {
        Scale = s;
        ShowScaled();
    }
}

void TPrintForm::bPdfClick()
{
    TPrinting* printing = Printing();
    if (!printing || printing->Count() == 0)
        return;
    const std::string projectFile = Ergo ? Ergo->FName.string() : std::string();
    // The project's file name with its extension replaced, so bridge.xyz suggests bridge.pdf.
    const std::string suggested = Ergo ? Ergo->FName.stem().string() + ".pdf" : std::string();
    std::string file;
    // When set, this function replaces the save dialog entirely; an empty answer from either one
    // cancels the export.
    if (AskPdfFileName) {
        file = AskPdfFileName(suggested);
    } else {
        QFileDialog dialog(QApplication::activeWindow());
        dialog.setNameFilter(Tr("Αρχεία PDF") + " (*.pdf)");
        dialog.selectFile(QString::fromStdString(suggested));
        SetSaveDialogInitialDir(dialog, projectFile);
        file = AskFileToWrite(dialog).toStdString();
    }
    if (file.empty())
        return;
    try {
        printing->PrintPdf(file, Grx, false);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
    // Runs after a failed export too, since the exception was caught above. The output is dropped
    // so that the next preview or export starts without it.
    printing->FreeWorld();
    printing->Output.reset();
    if (Grx)
        Grx->ChangeWorld();
}

void TPrintForm::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    ShowActivePage();
}

void TPrintForm::ShowActivePage()
{
    if (ActivePage != FShownPage)
        ShowPage();
}

// Refits the page when the window is maximized or restored. Minimizing is skipped because nothing
// is visible to fit.
void TPrintForm::changeEvent(QEvent* Event)
{
    QDialog::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized))
        bZoomPageClick();
}

// Drags the page with the mouse. The event is passed on in any case, so the label's own handling
// is kept.
bool TPrintForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Image1) {
        if (Event->type() == QEvent::MouseButtonPress) {
            const QPoint p = static_cast<QMouseEvent*>(Event)->position().toPoint();
            StartX = p.x();
            StartY = p.y();
        } else if (Event->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(Event);
            if (m->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) {
                const QPoint p = m->position().toPoint();
                QScrollBar* hs = ScrollBox1->horizontalScrollBar();
                QScrollBar* vs = ScrollBox1->verticalScrollBar();
                // Positions are relative to the label, which moves with the scrolling, so the
                // start point must not be updated here. Pressed at 100 and moved to 90, the bar
                // advances by 10, the label shifts left by 10 and the pointer is over 100 again.
                // Where the bar is at its end the value stays put.
                hs->setValue(hs->value() + (StartX - p.x()));
                vs->setValue(vs->value() + (StartY - p.y()));
            }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

}  // namespace vialtro

/*
 * Shows the pages of a print job one at a time in a modal window and sends a page to the printer
 * or the job to a PDF file. The page buttons check their bounds and go through GoTo to RenderPage,
 * where the job draws into RenderBmp, AreaSumTable is built from it and ShowScaled puts the result
 * on Image1. Zooming and resizing change Scale and call ShowScaled, without asking the job again.
 * The two commands registered at the end set the profile's SuperElevationPrinting before
 * constructing the window, because the constructor reads that flag to choose which pages to lay
 * out.
 */
#include "profile/ui/lse_print_form.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "graphics/drivers/printer_paper.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "profile/model/lse.h"
#include "profile/print/bruckner_print.h"
#include "profile/print/lektyp.h"
#include "profile/print/printing_page.h"
#include "profile/print/superelevation_print.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/lse_print_view.h"
#include "ui/form_translation.h"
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

#include <cmath>
#include <memory>

namespace vialtro {

namespace {

// Bounds memory as well as sharpness: a square page takes 2048 x 2048 x 12 = 50331648 bytes of
// table.
constexpr int32_t PreviewSide = 2048;

QString Tr(const char* Text)
{
    return QString::fromStdString(TranslateText(Text));
}

}  // namespace

// The profile, job and view are kept as plain pointers and must outlive the window; the destructor
// still writes to the job. A null ALse or AJob is allowed and gives a window without a page.
TL_PrintForm::TL_PrintForm(TLse* ALse, TLEktyp* AJob, QWidget* Owner, TLsePrintView* AView)
    : QDialog(Owner), Lse(ALse), Job(AJob), View(AView)
{
    setObjectName("TL_PrintForm");
    setWindowTitle(Tr("Εκτύπωση Μηκοτομής"));
    setModal(true);
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout;
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName("ToolBar1");
    // Text is shown as it stands and the hint is translated, so a button with a translated caption
    // sets it afterwards, as bPrint does. A null Click leaves the button without a handler.
    const auto tool = [this](const char* Name, const char* Text, const char* Hint, void (TL_PrintForm::*Click)()) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(Name);
        b->setText(QString::fromUtf8(Text));
        b->setToolTip(Tr(Hint));
        b->setAutoRaise(true);
        if (Click)
            connect(b, &QToolButton::clicked, this, [this, Click] { (this->*Click)(); });
        ToolBar1->addWidget(b);
        return b;
    };
    bFirst = tool("bFirst", "|<", "Πρώτο πλαίσιο", &TL_PrintForm::bFirstClick);
    bPrevBig = tool("bPrevBig", "<<", "Βήμα 10 σελίδων", &TL_PrintForm::bPrevBigClick);
    bPrev = tool("bPrev", "<", "Προηγούμενο πλαίσιο", &TL_PrintForm::bPrevClick);
    bNext = tool("bNext", ">", "Επόμενο πλαίσιο", &TL_PrintForm::bNextClick);
    bNextBig = tool("bNextBig", ">>|", "Βήμα 10 σελίδων", &TL_PrintForm::bNextBigClick);
    bLast = tool("bLast", ">>", "Τελευταίο πλαίσιο", &TL_PrintForm::bLastClick);
    ToolBar1->addSeparator();
    bZoomIn = tool("bZoomIn", "+", "Μεγέθυνση#Zoom in#", &TL_PrintForm::bZoomInClick);
    bZoomOut = tool("bZoomOut", "-", "Σμίκρυνση", &TL_PrintForm::bZoomOutClick);
    bZoomPage = tool("bZoomPage", "[ ]", "Ολόκληρο πλαίσιο", &TL_PrintForm::bZoomPageClick);
    ToolBar1->addSeparator();
    bPrint = tool("bPrint", "", "Εκτύπωση πλαισίου", &TL_PrintForm::bPrintClick);
    bPrint->setText(Tr("Εκτύπωση πλαισίου"));
    // The DXF export of the whole profile is the profile window's own.
    bDxf = tool("bDxf", "DXF", "Εξαγωγή DXF", nullptr);
    bDxf->setVisible(false);
    // In a toolbar the action made by addWidget decides whether the widget shows, so hiding the
    // button is not enough. last() is the action of bDxf only until the next button is added.
    ToolBar1->actions().last()->setVisible(false);
    pPDF = tool("pPDF", "PDF", "PDF", &TL_PrintForm::pPDFClick);
    pPDF->setToolTip(QString());
    top->addWidget(ToolBar1, 1);
    Button1 = new QPushButton(Tr("Έξοδος"), this);
    Button1->setObjectName("Button1");
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    top->addWidget(Button1);
    layout->addLayout(top);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    // The label keeps the size ShowScaled gives it; a resizable widget would be stretched to the
    // viewport instead.
    ScrollBox1->setWidgetResizable(false);
    ScrollBox1->setAlignment(Qt::AlignCenter);
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    Image1->setCursor(Qt::OpenHandCursor);
    // Mouse events of the label reach eventFilter this way, which does the dragging without a
    // label class of its own.
    Image1->installEventFilter(this);
    ScrollBox1->setWidget(Image1);
    layout->addWidget(ScrollBox1, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel0, 1);
    layout->addWidget(StatusBar1);

    TranslateForm(this);
    ActivePage = 0;
    auto* superEl = Lse ? dynamic_cast<TSuperElevationPrint*>(Lse->SuperElevationPrint.get()) : nullptr;
    if (superEl && Lse->SuperElevationPrinting && Job == superEl) {
        if (Lse->Options.CorridorType == 1 && superEl->SuperElScale > 0) {
            // The job's own value is saved before it is overwritten, for the destructor. A
            // SuperElScale of 0.25 gives 1 / 0.25 = 4 per cm; the test above keeps zero out of the
            // division.
            SavedEpikl41cm = superEl->Epikl41cm;
            EpiklReplaced = true;
            superEl->Epikl41cm = 1 / superEl->SuperElScale;
        }
        superEl->FillPrintedAxes();
        superEl->CalcAuxBoxes();
        if (!superEl->CreatePrintPages(true) && !superEl->Message.empty())
            ShowMessageBox(superEl->Message, TMsgKind::Error);
    }
    // The areas and mass-haul diagrams: the scales still not chosen
    // chosen, the pages laid out on the current paper.
    auto* massHaul = Lse ? dynamic_cast<TBrucknerPrint*>(Lse->BrucknerPrint.get()) : nullptr;
    // A failed layout is reported only when the job left a message. The window is built either
    // way, and RenderPage draws nothing if there is no page.
    if (massHaul && Job == massHaul && !Lse->SuperElevationPrinting && !massHaul->PreparePages(false) &&
        !massHaul->Message.empty())
        ShowMessageBox(massHaul->Message, TMsgKind::Error);
    // The layout gives the scroll box its size before the first fit.
    layout->activate();
    RenderPage();
}

// EpiklReplaced is set only when Job is the superelevation job, so the saved value goes back to
// the job it came from.
TL_PrintForm::~TL_PrintForm()
{
    if (EpiklReplaced && Job)
        Job->Epikl41cm = SavedEpikl41cm;
}

QString TL_PrintForm::StatusText() const
{
    if (!Job)
        return QString();
    // Pages count from 0 inside and from 1 on screen. The paper size is divided by 1000 to give
    // millimetres, so a W of 297000 reads 297mm.
    QString text = QString("%1/%2 %3 %4mm x %5mm")
                       .arg(ActivePage + 1)
                       .arg(Job->Count())
                       .arg(QString::fromStdString(Job->PrnRec.Device))
                       .arg(Job->PrnRec.W / 1000)
                       .arg(Job->PrnRec.H / 1000);
    // Pages laid out without a printer say on what; pages kept from before
    // say that there is no printer to print them on. A printer that writes
    // a file is one: Print frame writes the page, on its own paper, there.
    const bool writesAFile = TLEktyp::Printer && !TLEktyp::Printer->OutputFile().empty();
    if (writesAFile)
        return text;
    if (!Job->PaperReport.empty())
        text += "  " + QString::fromStdString(Job->PaperReport);
    else if (!TLEktyp::Printer || !TLEktyp::Printer->HasDevice())
        text += "  " + QString::fromStdString(TranslateText("Δεν βρέθηκε εκτυπωτής."));
    return text;
}

// Fits the width first, then the height if that overflows, leaving 20 pixels in each direction. A
// 2048 x 1448 bitmap in a 900 x 580 box gives 880 / 2048 = 0.43, which is 622 high and over 560,
// so the result is 560 / 1448 = 0.387. The result may exceed 1 in a large box. Without a bitmap
// the current Scale is returned.
double TL_PrintForm::FitScale() const
{
    if (RenderBmp.isNull())
        return Scale;
    double s = (ScrollBox1->width() - 20.0) / RenderBmp.width();
    if (RenderBmp.height() * s > ScrollBox1->height() - 20.0)
        s = (ScrollBox1->height() - 20.0) / RenderBmp.height();
    return s;
}

void TL_PrintForm::RenderPage()
{
    profileprint::TPrintingPage* page = Job ? Job->PrintingPage(ActivePage) : nullptr;
    // Both sides must be positive because the ratio below is divided by and divides. On return the
    // previous bitmap, status text and image stay as they were.
    if (!page || !(page->Width() > 0) || !(page->Height() > 0))
        return;
    StatusPanel0->setText(StatusText());
    // The longer side gets 2048 pixels. A 420 x 297 page has a = 0.707 and becomes 2048 x 1448;
    // turned upright it becomes 1448 x 2048. The lower limit of 1 keeps a very long strip from
    // rounding to an empty image.
    const double a = page->Height() / page->Width();
    int32_t w = PreviewSide, h = PreviewSide;
    if (a < 1)
        h = std::max<int32_t>(1, static_cast<int32_t>(std::lround(PreviewSide * a)));
    else
        w = std::max<int32_t>(1, static_cast<int32_t>(std::lround(PreviewSide / a)));
    // The raster driver composites texts in memory on 32-bit images.
    RenderBmp = QImage(w, h, QImage::Format_RGB32);
    RenderBmp.fill(Qt::white);
    // The job takes ownership of the driver in Preview, so its bitmap has to be set before the
    // move.
    auto driver = std::make_unique<TPrintOutputBitmap>(Lse ? Lse->Project() : nullptr);
    driver->Bitmap = &RenderBmp;
    Job->Preview(std::move(driver), ActivePage, View);
    Job->Output.reset();  // the driver paints on RenderBmp: not after this
    ++RenderCount;
    Xc = w / 2;
    Yc = h / 2;
    // A newly drawn page starts fitted to the box; a zoom chosen on the page before is not carried
    // over.
    Scale = FitScale();
    // Bytes per table row, 24576 for a width of 2048. ShowScaled computes the same pitch when it
    // reads the table, so the two must change together.
    const int64_t pitch = static_cast<int64_t>(w) * 12;
    AreaSumTable.assign(static_cast<size_t>(pitch) * static_cast<size_t>(h), 0);
    BitmapToChannels(
        TBitmapPixels{RenderBmp.constBits(), RenderBmp.bytesPerLine(), w, h, 32}, AreaSumTable.data(), pitch);
    ShowScaled();
}

void TL_PrintForm::ShowScaled()
{
    if (RenderBmp.isNull() || RenderBmp.width() == 0)
        return;
    // Rounded to whole pixels and never below 1: a 2048 x 1448 bitmap at 0.5 is shown as 1024 x
    // 724.
    const int32_t w = std::max<int32_t>(1, static_cast<int32_t>(std::lround(RenderBmp.width() * Scale)));
    const int32_t h = std::max<int32_t>(1, static_cast<int32_t>(std::lround(RenderBmp.height() * Scale)));
    Shown = QImage(w, h, QImage::Format_RGB32);
    Shown.fill(Qt::white);
    ResampleChannelsToPixels(0, 0, RenderBmp.width(), RenderBmp.height(), AreaSumTable.data(),
                             static_cast<int64_t>(RenderBmp.width()) * 12, w, h, Shown.bits(),
                             Shown.bytesPerLine());
    Image1->setPixmap(QPixmap::fromImage(Shown));
    Image1->resize(w, h);
    // Set after the resize, because a scroll bar clamps to its range and the range follows the
    // label's size. Each redraw puts the view back here: an image 2048 wide asks for 512, and one
    // that fits the box stays at 0.
    ScrollBox1->horizontalScrollBar()->setValue(w / 4);
    ScrollBox1->verticalScrollBar()->setValue(h / 4);
    Image1->update();
}

// Does not check Page; the callers keep it between 0 and Count() - 1.
void TL_PrintForm::GoTo(int32_t Page)
{
    ActivePage = Page;
    RenderPage();
}

void TL_PrintForm::bFirstClick()
{
    if (ActivePage != 0)
        GoTo(0);
}

// Moves ten whole pages or not at all: index 10 goes to 0, index 9 stays.
void TL_PrintForm::bPrevBigClick()
{
    if (ActivePage > 9)
        GoTo(ActivePage - 10);
}

void TL_PrintForm::bPrevClick()
{
    if (ActivePage > 0)
        GoTo(ActivePage - 1);
}

void TL_PrintForm::bNextClick()
{
    // Without a job n is 0 and the comparison is with -1, so nothing moves.
    const int32_t n = Job ? Job->Count() : 0;
    if (ActivePage < n - 1)
        GoTo(ActivePage + 1);
}

// With 25 pages, index 14 goes to 24 and index 15 stays, as 25 would be past the end.
void TL_PrintForm::bNextBigClick()
{
    const int32_t n = Job ? Job->Count() : 0;
    if (ActivePage + 10 <= n - 1)
        GoTo(ActivePage + 10);
}

void TL_PrintForm::bLastClick()
{
    const int32_t n = Job ? Job->Count() : 0;
    // The test for n > 0 keeps an empty job from going to page -1.
    if (n > 0 && ActivePage != n - 1)
        GoTo(n - 1);
}

void TL_PrintForm::bZoomInClick()
{
    if (Scale < 1) {
        // The last step is cut short at full resolution: 0.8 becomes 1, not 1.1. A fitted scale
        // already above 1 is left alone.
        Scale = std::min(1.0, Scale + 0.3);
        ShowScaled();
    }
}

void TL_PrintForm::bZoomOutClick()
{
    // The limit keeps Scale positive after the step: 0.41 still goes to about 0.11, while 0.4
    // stays.
    if (Scale > 0.4) {
        Scale -= 0.3;
        ShowScaled();
    }
}

void TL_PrintForm::bZoomPageClick()
{
    const double s = FitScale();
    // Resizing calls this repeatedly; a change of 0.001 is about two pixels in 2048 and not worth
    // resampling.
    if (std::abs(s - Scale) > 0.001) {
        Scale = s;
        ShowScaled();
    }
}

void TL_PrintForm::bPrintClick()
{
    if (!Job || !Job->PrintingPage(ActivePage))
        return;
    // A printer that cannot print (none installed among them) is said as
    // such; the preview and the profile stay as they were.
    try {
        Job->Print(false, View, ActivePage, ActivePage);
    } catch (const EVialtroError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TL_PrintForm::pPDFClick()
{
    if (!Job || Job->Count() == 0)
        return;
    const std::string file =
        AskFile ? AskFile("pdf")
                : AskFileToWrite(this, QString("PDF"), QString(), QString("PDF (*.pdf)")).toStdString();
    if (file.empty())
        return;
    // A file that cannot be written is said with its name and reason; the
    // preview and the profile stay as they were.
    try {
        Job->PrintPDF(file, false, View, -1, -1);
    } catch (const EVialtroError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

// Fits the page again, which replaces a zoom set by hand. Minimizing is skipped so that it does
// not do so, and so are resizes before the first page is drawn.
void TL_PrintForm::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    if (!(windowState() & Qt::WindowMinimized) && !RenderBmp.isNull())
        bZoomPageClick();
}

bool TL_PrintForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == Image1) {
        if (Event->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(Event);
            if (m->button() == Qt::LeftButton) {
                StartX = m->position().toPoint().x();
                StartY = m->position().toPoint().y();
            }
        } else if (Event->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(Event);
            // A move event carries the held buttons in buttons(); button() names none for it.
            if (m->buttons() & Qt::LeftButton) {
                // The grabbed point stays under the cursor.
                const QPoint p = m->position().toPoint();
                QScrollBar* hs = ScrollBox1->horizontalScrollBar();
                QScrollBar* vs = ScrollBox1->verticalScrollBar();
                // Positions are relative to the label, which moves with the scrolling, so StartX
                // and StartY stay unchanged during a drag. Grabbed at 300 and now at 310, the bar
                // goes back by 10, the label moves right by 10 and the cursor is over 300 again.
                hs->setValue(hs->value() - (p.x() - StartX));
                vs->setValue(vs->value() - (p.y() - StartY));
            }
        }
    }
    // The event is passed on rather than consumed, so the label still handles it.
    return QDialog::eventFilter(Watched, Event);
}

void RegisterLsePrintPreviewCommand()
{
    LseCommands()["mi_lsePrintPreview"] = [](TLseForm& Form) {
        // The areas and mass-haul modes preview the mass-haul job, which
        // lays out its own pages.
        if (Form.Lse && (Form.Lse->LseMode == 2 || Form.Lse->LseMode == 3)) {
            if (!Form.MassHaulUpToDate())
                return;
            auto* massHaul = dynamic_cast<TBrucknerPrint*>(Form.Lse->BrucknerPrint.get());
            if (!massHaul)
                return;
            // Cleared before the window is constructed, which prepares the mass-haul pages only
            // while the flag is off.
            Form.Lse->SuperElevationPrinting = false;
            TL_PrintForm form(Form.Lse, massHaul, &Form, Form.PrintView());
            // Titled as the menu entry that opened it.
            form.setWindowTitle(Tr(Form.Lse->LseMode == 2 ? "Εκτύπωση Διαγράμματος Επιφανειών"
                                                          : "Εκτύπωση Διαγράμματος Bruckner"));
            // The count is tested after construction, because the constructor is what lays these
            // pages out.
            if (massHaul->Count() > 0)
                Form.ShowModal(form);
            return;
        }
        // The print layout previews the profile's own job; the pages are
        // laid out again on the current paper first.
        auto* job = Form.Lse ? dynamic_cast<TLEktyp*>(&Form.Lse->Printing) : nullptr;
        if (!job || Form.Lse->LseMode != 1)
            return;
        // A failure is reported but does not end the command by itself; the window still opens if
        // the job has pages.
        if (!job->CreatePrintPages(false) && !job->Message.empty())
            ShowMessageBox(job->Message, TMsgKind::Error);
        Form.Lse->SuperElevationPrinting = false;
        if (job->Count() == 0)
            return;
        TL_PrintForm form(Form.Lse, job, &Form, Form.PrintView());
        Form.ShowModal(form);
    };
}

void RegisterSuperElevationPrintCommands()
{
    LseCommands()["mi_SuperElPrint"] = [](TLseForm& Form) {
        auto* job = Form.Lse ? dynamic_cast<TSuperElevationPrint*>(Form.Lse->SuperElevationPrint.get()) : nullptr;
        if (!job)
            return;
        Form.Lse->SuperElevationPrinting = true;
        {
            // The inner block destroys the window, and so puts the cant scale back, before the
            // flag is cleared below.
            TL_PrintForm form(Form.Lse, job, &Form);
            form.setWindowTitle(Tr("Εκτύπωση Διαγράμματος Επικλίσεων"));
            if (job->Count() > 0)
                Form.ShowModal(form);
        }
        Form.Lse->SuperElevationPrinting = false;
    };
}

}  // namespace vialtro

/*
 * Shows the laid-out pages of a section set one at a time and sends them to a printer, a PDF file
 * or a DXF file. The dialog owns no pages: they live in the print job of the set, and LayOut
 * replaces them there. RenderActivePage draws one page into a large bitmap and derives a table
 * from it, and ShowScaledPage resamples that table, so zooming does not run the job again. Preview
 * and output share the one job, so an output route first lays out its own pages and then calls
 * RestorePreview. The constructor can end without a page, so callers test OkToShow before showing
 * the window.
 */
#include "sections/ui/print_form.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/stream.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/save_file_dialog.h"
#include "graphics/drivers/printer_paper.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "graphics/drivers/ui/printer_access.h"
#include "graphics/dxf/dxf_common.h"
#include "sections/diatomh.h"
#include "sections/print/section_print_job.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/typical/typ_typikh.h"
#include "sections/ui/dia_form.h"
#include "sections/ui/section_printer_routes.h"
#include "updates/profile_section_updates.h"
#include "ui/workwindow/section_commands.h"
#include "visuals/image_resampler.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// An empty Caption makes the translated hint serve as the button's text as well. Caption must not
// be null, since its first character is read.
QToolButton* Button(QToolBar* bar, const char* Name, const char* Hint, const char* Caption)
{
    auto* b = new QToolButton(bar);
    b->setObjectName(Name);
    b->setToolTip(Tr(Hint));
    b->setText(Caption[0] ? QString::fromUtf8(Caption) : Tr(Hint));
    bar->addWidget(b);
    return b;
}

}  // namespace

// Builds the widgets first, then the pages. Each early return below leaves OkToShow false, and the
// window then has no drawn page and must not be shown.
TD_PrintForm::TD_PrintForm(TProject* aErgo, TSecProjectModel* Sec, TGrx* aGrx, bool Typical, QWidget* Owner,
                           int32_t Mode, int32_t aPaperW, int32_t aPaperH, const std::string& aPrinterName,
                           const std::string& aPaperName, bool aLandscape, const std::string& aPaperReport)
    : QDialog(Owner), isTypikh(Typical), Ergo(aErgo), aSec(Sec), Grx(aGrx), PrinterName(aPrinterName),
      PaperName(aPaperName), PaperReport(aPaperReport), Landscape(aLandscape), PaperW(aPaperW), PaperH(aPaperH),
      FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setObjectName("D_PrintForm");
    auto* bar = new QToolBar(this);
    bFirst = Button(bar, "bFirst", "Πρώτο πλαίσιο", "<<");
    bPrev = Button(bar, "bPrev", "Προηγούμενο πλαίσιο", "<");
    bNext = Button(bar, "bNext", "Επόμενο πλαίσιο", ">");
    bLast = Button(bar, "bLast", "Τελευταίο πλαίσιο", ">>");
    bar->addSeparator();
    bZoomIn = Button(bar, "bZoomIn", "Μεγέθυνση#Zoom in#", "+");
    bZoomOut = Button(bar, "bZoomOut", "Σμίκρυνση", "-");
    bZoomPage = Button(bar, "bZoomPage", "Ολόκληρο πλαίσιο", "[ ]");
    bar->addSeparator();
    bPrint = Button(bar, "bPrint", "Εκτύπωση πλαισίου", "");
    bDxf = Button(bar, "bDxf", "Εξαγωγή DXF", "DXF");
    bar->addSeparator();
    bPDF = Button(bar, "bPDF", "PDF", "PDF");
    // Button has set the hint as the tooltip, here the same word as the caption; the empty string
    // takes it off again.
    bPDF->setToolTip(QString());
    auto* pdfMenu = new QMenu(bPDF);
    miPdf = pdfMenu->addAction(Tr("Εξαγωγή Σελίδων σε PDF"));
    miPdf->setObjectName("miPdf");
    miPdf2 = pdfMenu->addAction(Tr("Εκτύπωση Σελίδων σε Αρχείο PDF"));
    miPdf2->setObjectName("miPdf2");
    bPDF->setMenu(pdfMenu);
    // In this mode a click on the button's body emits clicked and so runs PdfClick, while its
    // arrow opens the menu with the two actions.
    bPDF->setPopupMode(QToolButton::MenuButtonPopup);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setAlignment(Qt::AlignCenter);
    ScrollBox1->setBackgroundRole(QPalette::Dark);
    // Created without a parent because setWidget hands the label to the scroll area, which then
    // owns it.
    Image1 = new QLabel;
    Image1->setObjectName("Image1");
    Image1->setCursor(Qt::OpenHandCursor);
    // A plain label does nothing with dragging, so its mouse events pass through eventFilter,
    // which pans the scroll area.
    Image1->installEventFilter(this);
    ScrollBox1->setWidget(Image1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    Button1 = new QPushButton(Tr("Έξοδος"), this);
    Button1->setObjectName("Button1");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(StatusBar1, 1);
    bottom->addWidget(Button1);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(bar);
    main->addWidget(ScrollBox1, 1);
    main->addLayout(bottom);
    resize(900, 700);

    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    connect(bFirst, &QToolButton::clicked, this, [this] { First(); });
    connect(bPrev, &QToolButton::clicked, this, [this] { Prev(); });
    connect(bNext, &QToolButton::clicked, this, [this] { Next(); });
    connect(bLast, &QToolButton::clicked, this, [this] { Last(); });
    connect(bZoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
    connect(bZoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
    connect(bZoomPage, &QToolButton::clicked, this, [this] { ZoomPage(); });
    connect(bPrint, &QToolButton::clicked, this, [this] { PrintClick(); });
    connect(bPDF, &QToolButton::clicked, this, [this] { PdfClick(); });
    connect(miPdf, &QAction::triggered, this, [this] { PdfClick(); });
    connect(miPdf2, &QAction::triggered, this, [this] { Pdf2Click(); });
    connect(bDxf, &QToolButton::clicked, this, [this] { DxfClick(); });
    // Must come after the buttons exist, since it shows and hides them, and before LayOut is
    // called below, which is given FDxfMode.
    SetDxfMode(Mode);

    // The scroll box gets its size before the first page is fitted in it.
    main->activate();

    // Job() dereferences the set and its Printing without a check, so a missing one has to end the
    // constructor before anything is laid out.
    OkToShow = aSec && aSec->Printing;
    ActivePage = 0;
    if (!OkToShow)
        return;
    // No paper (no printer): the fallback paper, said on the status line.
    if (PaperW <= 0 || PaperH <= 0) {
        // The fallback replaces the size, name and orientation together, so that the status line
        // describes the paper the pages are really laid out on. PrinterName stays as the caller
        // gave it.
        PrinterInfoRec paper;
        TakeLayoutPaper(nullptr, false, paper, PaperReport);
        PaperW = paper.W;
        PaperH = paper.H;
        PaperName = paper.PaperName;
        Landscape = paper.Orientation == 2;
    }
    // Positions in SecIndex are kept, not pointers. They hold only as long as the order of the
    // index does not change while the window is open.
    for (int32_t i = 0; i < aSec->SecIndex.Count(); ++i)
        if (aSec->SecIndex[i]->Checked)
            FSections.push_back(i);
    // Sections none of which is computed, nor could be, are said with the
    // reason: their sheets hold no design.
    if (!isTypikh)
        if (const std::string why = NothingToPrintText(*aSec, FSections); !why.empty()) {
            ShowMessageBox(why, TMsgKind::Error);
            OkToShow = false;
            return;
        }
    // Modes 1 and 2 both preview a DXF layout; only mode 0 previews the layout for paper.
    if (!LaidOrSaid(LayOut(FDxfMode > 0))) {
        OkToShow = false;
        return;
    }
    RenderActivePage();
}

// CreatePages gets no list of sections, so the choice is passed through the Checked marks of the
// index. The marks are saved, set from FSections for the call and put back afterwards. With
// FSections holding 2 and 5, just those two rows are marked during the call, whatever the user has
// marked since. A typical section leaves the marks alone.
TLayoutResult TD_PrintForm::LayOut(bool ForDxf)
{
    if (isTypikh)
        return Job().CreatePageTypikhs(ForDxf, PaperW, PaperH);
    TSecIndexList& index = aSec->SecIndex;
    // The max keeps a negative count from turning into a huge size in the cast.
    std::vector<char> marks(static_cast<size_t>(std::max(index.Count(), 0)));
    for (int32_t i = 0; i < index.Count(); ++i) {
        marks[static_cast<size_t>(i)] = index[i]->Checked;
        index[i]->Checked = std::find(FSections.begin(), FSections.end(), i) != FSections.end();
    }
    const TLayoutResult r = Job().CreatePages(ForDxf, PaperW, PaperH);
    for (int32_t i = 0; i < index.Count(); ++i)
        index[i]->Checked = marks[static_cast<size_t>(i)] != 0;
    return r;
}

// Any result other than Laid gives false and a warning that the page is too small, worded for a
// typical section, one section or several. With no section chosen it returns false without a
// message.
bool TD_PrintForm::LaidOrSaid(TLayoutResult r) const
{
    if (r == TLayoutResult::Laid)
        return true;
    const auto warn = [](const char* Text) {
        ShowMessageBoxEx(TranslateText(Text), TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
    };
    if (isTypikh) {
        warn("Η Τυπ. Διατομή δεν χωρά στη σελίδα.");
    } else if (FSections.size() == 1)
        warn("Η επιλεγμένη διατομή δεν χωρά στη σελίδα.");
    else if (FSections.size() > 1)
        warn("Οι επιλεγμένες διατομές δεν χωρούν στη σελίδα.");
    return false;
}

// Called after a route has replaced the job's pages, also when its layout failed. If the preview
// cannot be laid out again it returns silently and the last picture stays on the screen.
void TD_PrintForm::RestorePreview()
{
    if (LayOut(FDxfMode > 0) != TLayoutResult::Laid)
        return;
    // The new layout may have fewer pages: index 4 with three pages becomes 2. The inner max keeps
    // the upper bound from falling below the lower one, which std::clamp does not allow.
    ActivePage = std::clamp(ActivePage, 0, std::max(PageCount() - 1, 0));
    RenderActivePage();
}

// The job belongs to the set and outlives the window, so its pages are released here. The set must
// therefore still exist when the window is destroyed.
TD_PrintForm::~TD_PrintForm()
{
    if (aSec && aSec->Printing)
        aSec->Printing->FreePages();
}

// Valid only with a set that has a print job, which the constructor checks before its first use.
TD_Ektyp& TD_PrintForm::Job() const { return *aSec->Printing; }

// Counts the pages of the latest layout, so in the middle of a route this is the route's count,
// not the preview's.
int32_t TD_PrintForm::PageCount() const { return Job().Layout.PagesCount; }

// Mode 0 offers printing and PDF, mode 1 DXF alone, mode 2 all three. Pages already laid out stay
// as they are; a new mode reaches them at the next RestorePreview.
void TD_PrintForm::SetDxfMode(int32_t Mode)
{
    FDxfMode = Mode;
    bDxf->setVisible(Mode == 1 || Mode == 2);
    bPrint->setVisible(Mode == 0 || Mode == 2);
    bPDF->setVisible(Mode == 0 || Mode == 2);
    setWindowTitle(Mode == 1   ? Tr("Εξαγωγή Διατομών σε DXF")
                   : Mode != 0 ? Tr("Εξαγωγή Dxf / Εκτύπωση Τυπικής Διατομής")
                               : Tr("Εκτύπωση Διατομών"));
}

// ActivePage must be a valid index into the current layout. Each call also sets the zoom back to
// the fit, so turning a page drops the zoom chosen before.
void TD_PrintForm::RenderActivePage()
{
    TD_Ektyp& job = Job();
    std::string status = TranslateTextFmt("Σελίδα %s/%s", {std::to_string(ActivePage + 1), std::to_string(PageCount())});
    // A pure DXF export uses no printer, so mode 1 leaves printer and paper out of the status
    // line.
    if (FDxfMode != 1) {
        status += " " + TranslateTextFmt("Εκτυπωτής : %s", {PrinterName});
        status += " " + TranslateTextFmt("Σελ.Εκτύπωσης : %s", {PaperName});
        status += " " + TranslateText(Landscape ? "Οριζόντια" : "Κατακόρυφα");
        if (!PaperReport.empty())
            status += " " + PaperReport;
    }
    if (isTypikh) {
        const TTypikh* typ = aSec->TypDiatomh ? aSec->TypikhById(aSec->TypDiatomh->TypikhId) : nullptr;
        // The whole text keeps its last character here: the name is the
        // last thing written.
        status += " " + TranslateText("Τυπ. Διατομή") + " : " + (typ ? typ->Name() : std::string());
    } else {
        status += " " + TranslateText("Διατομές:") + " ";
        for (const PrintDiatPage& placed : job.Layout.PrintPages[static_cast<size_t>(ActivePage)].Diats)
            status += " " + job.PlacedName(placed) + ",";
        // Removes the comma after the last name. On a page without sections it takes the trailing
        // space instead, so the string is never empty here.
        status.pop_back();
    }
    StatusBar1->showMessage(QString::fromStdString(status));

    // The longer side gets 2048 pixels and the other follows the page's proportions. A page twice
    // as wide as high has r = 0.5 and gives 2048 x 1024; a square one gives 2048 on both sides.
    const double r = job.Layout.PageHeightMeters / job.Layout.PageWidthMeters;
    const int w = r < 1 ? 2048 : static_cast<int>(std::lround(2048 / r));
    const int h = r < 1 ? static_cast<int>(std::lround(2048 * r)) : 2048;
    RenderBmp = QImage(w, h, QImage::Format_RGB32);
    RenderBmp.fill(Qt::white);
    TPrintOutputBitmap out(Ergo);
    // The output draws through this pointer straight into RenderBmp, so the bitmap has to be
    // allocated and filled white before BeginOut.
    out.Bitmap = &RenderBmp;
    out.BlackAndWhite = false;
    out.BeginOut("");
    job.DrawPreviewPage(out, ActivePage);
    out.EndOut();
    Scale = FitScale();
    // Three 32-bit values for each pixel, hence the row stride of w * 12 bytes passed below: 24576
    // bytes for a width of 2048. ShowScaledPage must use the same stride.
    AreaSumTable.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
    TBitmapPixels px;
    px.ScanLine0 = RenderBmp.constBits();
    px.Pitch = RenderBmp.bytesPerLine();
    px.Width = w;
    px.Height = h;
    px.BitsPerPixel = 32;
    BitmapToChannels(px, AreaSumTable.data(), static_cast<int64_t>(w) * 12);
    ShowScaledPage();
}

// Fits the width first, then the height if it still sticks out, leaving 20 pixels free. In a box
// of 1044 x 744, a bitmap of 1448 x 2048 would get 0.707 by width, but is then 1448 high against
// 724, so the result is 724 / 2048, about 0.354. There is no upper limit, so a large window can
// give more than 1.
double TD_PrintForm::FitScale() const
{
    if (RenderBmp.isNull())
        return 1;
    const double bw = ScrollBox1->width() - 20, bh = ScrollBox1->height() - 20;
    double s = bw / RenderBmp.width();
    if (RenderBmp.height() * s > bh)
        s = bh / RenderBmp.height();
    // A box smaller than the margin would give a zero or negative scale; the floor keeps it
    // positive.
    return std::max(s, 0.01);
}

void TD_PrintForm::ShowScaledPage()
{
    if (RenderBmp.isNull())
        return;
    // Rounding can reach 0 at a tiny scale, and an image without width or height could not be
    // shown.
    const int w = std::max(1, static_cast<int>(std::lround(RenderBmp.width() * Scale)));
    const int h = std::max(1, static_cast<int>(std::lround(RenderBmp.height() * Scale)));
    QImage shown(w, h, QImage::Format_RGB32);
    shown.fill(Qt::white);
    ResampleChannelsToPixels(0, 0, RenderBmp.width(), RenderBmp.height(), AreaSumTable.data(),
                             static_cast<int64_t>(RenderBmp.width()) * 12, w, h, shown.bits(), shown.bytesPerLine());
    Image1->setPixmap(QPixmap::fromImage(shown));
    // The label takes its new size before the scroll bars are set, because a bar clamps its value
    // to the range that follows from that size.
    Image1->resize(w, h);
    Centre();
    ScrollBox1->horizontalScrollBar()->setValue(w / 4);
    ScrollBox1->verticalScrollBar()->setValue(h / 4);
}

void TD_PrintForm::Centre()
{
    // The scroll area centres a smaller image itself (AlignCenter).
    ScrollBox1->widget()->updateGeometry();
}

// The navigation methods redraw only when the page really changes, so a click at either end keeps
// the current zoom and position.
void TD_PrintForm::First()
{
    if (ActivePage != 0) {
        ActivePage = 0;
        RenderActivePage();
    }
}

void TD_PrintForm::Prev()
{
    if (ActivePage > 0) {
        --ActivePage;
        RenderActivePage();
    }
}

void TD_PrintForm::Next()
{
    if (ActivePage < PageCount() - 1) {
        ++ActivePage;
        RenderActivePage();
    }
}

void TD_PrintForm::Last()
{
    if (ActivePage != PageCount() - 1) {
        ActivePage = PageCount() - 1;
        RenderActivePage();
    }
}

// Steps of 0.3 up to 1, where one bitmap pixel fills one shown pixel: 0.35, 0.65, 0.95, 1. A fit
// already at or above 1 is left unchanged.
void TD_PrintForm::ZoomIn()
{
    if (Scale < 1) {
        Scale = std::min(Scale + 0.3, 1.0);
        ShowScaledPage();
    }
}

// The test against 0.4 comes before the step, so the result stays above 0.1: 0.95, 0.65, 0.35,
// then no further.
void TD_PrintForm::ZoomOut()
{
    if (Scale > 0.4) {
        Scale -= 0.3;
        ShowScaledPage();
    }
}

void TD_PrintForm::ZoomPage()
{
    const double s = FitScale();
    // Scales nearly equal to the fit count as fitted, which saves a resampling and keeps the
    // scroll position.
    if (std::fabs(s - Scale) > 0.001) {
        Scale = s;
        ShowScaledPage();
    }
}

// Lays the pages out for paper even in mode 2, whose preview shows the DXF layout. The preview is
// restored before the message box opens, so the window behind the box again matches the job.
void TD_PrintForm::PrintClick()
{
    if (!LaidOrSaid(LayOut(false)))
        return RestorePreview();
    std::string message;
    const bool ok = PrintSectionPages(Job(), Ergo, *FPrinter, false, -1, -1, message);
    RestorePreview();
    if (!ok)
        ShowMessageBoxEx(message.empty() ? TranslateText("Η εκτύπωση απέτυχε.") : message, TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
}

void TD_PrintForm::PdfClick() { WritePdf("Εξαγωγή Σελίδων σε PDF"); }

void TD_PrintForm::Pdf2Click() { WritePdf("Εκτύπωση Σελίδων σε Αρχείο PDF"); }

// Caption is only the title of the file dialog and is not used when AskFile is set. An empty name
// means no file was chosen, and the method returns before the job's pages are touched. Success is
// not announced.
void TD_PrintForm::WritePdf(const char* Caption)
{
    const std::string file =
        AskFile ? AskFile("pdf")
                : AskFileToWrite(this, Tr(Caption), QString(), "PDF (*.pdf)").toStdString();
    if (file.empty())
        return;
    if (!LaidOrSaid(LayOut(false)))
        return RestorePreview();
    // The job says itself why it wrote nothing; a file it could not write
    // is named with the reason.
    std::string failed;
    try {
        // The text of an EStreamError goes to the user as it stands. Other exceptions show a
        // general sentence with the file name, and their own text goes only to the log.
        Job().PrintPdf(file, false, -1, -1);
    } catch (const EStreamError& e) {
        LogLine(std::string("Section PDF export: ") + e.what());
        failed = e.what();
    } catch (const std::exception& e) {
        LogLine(std::string("Section PDF export: ") + e.what());
        failed = TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF.") + " " + file;
    }
    RestorePreview();
    if (!failed.empty())
        ShowMessageBoxEx(failed, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
}

// Unlike the PDF route, this one also reports success.
void TD_PrintForm::DxfClick()
{
    const std::string file = AskFile ? AskFile("dxf")
                                     : AskFileToWrite(this, Tr("Εξαγωγή DXF"), QString(), "DXF (*.dxf)")
                                           .toStdString();
    if (file.empty())
        return;
    // The export lays the pages out for DXF; the preview's pages come
    // back after it.
    if (!LaidOrSaid(LayOut(true)))
        return RestorePreview();
    bool ok = false;
    // A file that cannot be written is named with the reason.
    std::string failed = TranslateText("Η εξαγωγή σε DXF απέτυχε.");
    try {
        // A plain false and a general exception both leave the preset failure text in place; only
        // an EDxfError replaces it with its own.
        ok = Job().DxfOut(file, TAcadVersion::AutoCadv2000, -1, -1);
    } catch (const EDxfError& e) {
        LogLine(std::string("Section DXF export: ") + e.what());
        failed = e.what();
    } catch (const std::exception& e) {
        LogLine(std::string("Section DXF export: ") + e.what());
    }
    RestorePreview();
    if (ok)
        ShowMessageBoxEx(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
    else
        ShowMessageBoxEx(failed, TMsgKind::Error, MsgButtons({TMsgButton::OK}));
}

// Pans the page by dragging. Presses and moves on the label are consumed here; everything else
// goes on to QDialog.
bool TD_PrintForm::eventFilter(QObject* Watched, QEvent* E)
{
    if (Watched == Image1) {
        if (E->type() == QEvent::MouseButtonPress) {
            // Global coordinates are needed because the label itself moves under the cursor while
            // scrolling, which would distort positions relative to it.
            FStart = static_cast<QMouseEvent*>(E)->globalPosition().toPoint();
            return true;
        }
        if (E->type() == QEvent::MouseMove) {
            auto* m = static_cast<QMouseEvent*>(E);
            if (m->buttons() & Qt::LeftButton) {
                const QPoint at = m->globalPosition().toPoint();
                // Start minus current position makes the page follow the hand: a drag of 30 pixels
                // to the left gives d.x() = 30, and the bar moves 30 further right.
                const QPoint d = FStart - at;
                ScrollBox1->horizontalScrollBar()->setValue(ScrollBox1->horizontalScrollBar()->value() + d.x());
                ScrollBox1->verticalScrollBar()->setValue(ScrollBox1->verticalScrollBar()->value() + d.y());
                // The next move is measured from here; without this the whole distance since the
                // press would be added again each time.
                FStart = at;
            }
            return true;
        }
    }
    return QDialog::eventFilter(Watched, E);
}

// Resizing by the border keeps the zoom; only a change of window state, handled in changeEvent,
// fits the page anew.
void TD_PrintForm::resizeEvent(QResizeEvent* E)
{
    QDialog::resizeEvent(E);
    Centre();
}

void TD_PrintForm::changeEvent(QEvent* E)
{
    QDialog::changeEvent(E);
    // Maximising or restoring refits the page; minimising is skipped because there is nothing to
    // show. If no page is drawn yet, FitScale returns 1 and ShowScaledPage returns at once.
    if (E->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized))
        ZoomPage();
}

void RegisterSectionPrintCommands()
{
    SectionCommands()["Προεπισκόπιση διατομής"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        if (!set || !set->Diatomh || !window)
            return;
        window->MyClearActions();
        const int32_t current = set->SecIndex.idExist(set->Diatomh->id());
        // The window takes its sections from the marks, so the current section must be the only
        // one marked before the form is built. Marks set earlier are overwritten.
        for (int32_t i = 0; i < set->SecIndex.Count(); ++i)
            set->SecIndex[i]->Checked = i == current;
        // The pages on the program printer's paper; without a printer on
        // the fallback paper, which the window says.
        PrinterInfoRec paper;
        std::string report;
        TakeLayoutPaper(&ProgramPrinterAccess(), true, paper, report);
        {
            // The inner block destroys the form, and with it frees the job's pages, before the
            // mark is taken off below.
            TD_PrintForm form(window->Project, set, window->DiaGrx(), false, window, 0, paper.W, paper.H,
                              paper.Device, paper.PaperName, paper.Orientation == 2, report);
            if (form.OkToShow)
                window->ShowModal(form);
        }
        // The lookup may give null when the current section is not in the index, in which case
        // there is no mark to clear.
        if (TIndexItem* e = set->SecIndex.GetItem(current))
            e->Checked = false;
    };
    SectionCommands()["Προεπισκόπιση τυπικής διατομής"] = [](TCommonForm& Form, TSec* Sec) {
        auto* set = dynamic_cast<TSecProjectModel*>(Sec);
        auto* window = dynamic_cast<TDiaForm*>(&Form);
        if (!set || !window)
            return;
        window->MyClearActions();
        // No paper is passed, so the declared defaults apply: 210000 x 297000 micrometres,
        // upright, with no printer name. The marks need no preparation, since the layout of a
        // typical section does not use them.
        TD_PrintForm form(window->Project, set, window->DiaGrx(), true, window, 2);
        if (form.OkToShow)
            window->ShowModal(form);
    };
}

}  // namespace vialtro

#include "ui/kesgrid/grid_preview.h"

#include "core/file_error_text.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "ui/kesgrid/work_grid.h"

#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro::kesgrid {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }
int Nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace

// ---------------------------------------------------------------- page box

TKesgrid_preview::TKesgrid_preview(QWidget* parent) : QWidget(parent)
{
    // Every pixel is drawn from the image: no background is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TKesgrid_preview::SetCurrentPage(int page)
{
    if (!fPrintEngine || page < 0 || page >= fPrintEngine->PageCount())
        return;
    fCurrentPage = page;
    update();
}

int TKesgrid_preview::PageWidth() const
{
    const TPrinterSpace* s = fPrintEngine ? fPrintEngine->PrinterSpace() : nullptr;
    return s ? Nearest(fPrintEngine->ScaleDown * s->PWidthPxls) : 0;
}

int TKesgrid_preview::PageHeight() const
{
    const TPrinterSpace* s = fPrintEngine ? fPrintEngine->PrinterSpace() : nullptr;
    return s ? Nearest(fPrintEngine->ScaleDown * s->PHeightPxls) : 0;
}

void TKesgrid_preview::UpdateOffsets()
{
    if (!fPrintEngine)
        return;
    const int pw = PageWidth(), ph = PageHeight();
    if (width() >= pw) {
        fPrintEngine->dx = (width() - pw) / 2;
        fEnabledXScroll = false;
    } else {
        if (!fEnabledXScroll)
            fPrintEngine->dx = 0;
        fEnabledXScroll = true;
    }
    if (height() >= ph) {
        fPrintEngine->dy = (height() - ph) / 2;
        fEnabledYScroll = false;
    } else {
        if (!fEnabledYScroll)
            fPrintEngine->dy = 0;
        fEnabledYScroll = true;
    }
}

void TKesgrid_preview::paintEvent(QPaintEvent*)
{
    if (fBmp.size() != size())
        fBmp = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    fBmp.fill(QColor(128, 128, 128));
    if (fPrintEngine && fPrintEngine->PrinterSpace()) {
        UpdateOffsets();
        QPainter canvas(&fBmp);
        fPrintEngine->DestCanvas = &canvas;
        fPrintEngine->PreviewPage(fCurrentPage);
        fPrintEngine->DestCanvas = nullptr;
    }
    QPainter p(this);
    p.drawImage(0, 0, fBmp);
}

void TKesgrid_preview::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    fBmp = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
}

void TKesgrid_preview::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    fMouseDown = true;
    fOldX = e->position().toPoint().x();
    fOldY = e->position().toPoint().y();
}

void TKesgrid_preview::mouseMoveEvent(QMouseEvent* e)
{
    QWidget::mouseMoveEvent(e);
    if (!fMouseDown || !fPrintEngine)
        return;
    const int X = e->position().toPoint().x(), Y = e->position().toPoint().y();
    bool moved = false;
    // A page edge may come at most 20 pixels into the box.
    const int dxNew = Nearest(fPrintEngine->dx + X - fOldX);
    if (fEnabledXScroll && dxNew < 20 && dxNew + PageWidth() + 20 > width()) {
        fPrintEngine->dx += X - fOldX;
        fOldX = X;
        moved = true;
    }
    const int dyNew = Nearest(fPrintEngine->dy + Y - fOldY);
    if (fEnabledYScroll && dyNew < 20 && dyNew + PageHeight() + 20 > height()) {
        fPrintEngine->dy += Y - fOldY;
        fOldY = Y;
        moved = true;
    }
    if (moved)
        update();
}

void TKesgrid_preview::mouseReleaseEvent(QMouseEvent* e)
{
    QWidget::mouseReleaseEvent(e);
    fMouseDown = false;
}

// -------------------------------------------------------------------- form

TfrmKesgridPreview::TfrmKesgridPreview(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Tr("Προεπισκόπηση εκτύπωσης"));
    fPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fPrinter->setResolution(600);
    fEngine = std::make_unique<TKesgrid_print>();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = new QToolBar(this);
    auto add = [this](QStyle::StandardPixmap icon, const char* hint, void (TfrmKesgridPreview::*slot)()) {
        QAction* a = ToolBar1->addAction(style()->standardIcon(icon), Tr(hint));
        a->setToolTip(Tr(hint));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStyle::SP_MediaSkipBackward, "Πρώτη σελίδα", &TfrmKesgridPreview::cmdFirstClick);
    add(QStyle::SP_MediaSeekBackward, "Προηγούμενη σελίδα", &TfrmKesgridPreview::cmdPrevClick);
    add(QStyle::SP_MediaSeekForward, "Επόμενη σελίδα", &TfrmKesgridPreview::cmdNextClick);
    add(QStyle::SP_MediaSkipForward, "Τελευταία σελίδα", &TfrmKesgridPreview::cmdLastClick);
    ToolBar1->addSeparator();
    add(QStyle::SP_ArrowUp, "Zoom in", &TfrmKesgridPreview::cmdZoomInClick);
    add(QStyle::SP_ArrowDown, "Zoom out", &TfrmKesgridPreview::cmdZoomOutClick);
    ToolBar1->addSeparator();
    add(QStyle::SP_ComputerIcon, "Επιλογή εκτυπωτή", &TfrmKesgridPreview::cmdSelectPrinterClick);
    add(QStyle::SP_DialogSaveButton, "Εκτύπωση", &TfrmKesgridPreview::cmdPrintClick);
    ToolBar1->addSeparator();
    add(QStyle::SP_FileDialogDetailedView, "Εξαγωγή σε Excel", &TfrmKesgridPreview::ToolButton1Click);
    layout->addWidget(ToolBar1);
    PreviewArea = new TKesgrid_preview(this);
    PreviewArea->SetPrintEngine(fEngine.get());
    layout->addWidget(PreviewArea, 1);
    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    const int widths[3] = {250, 150, 50};
    for (int i = 0; i < 3; ++i) {
        fPanels[i] = new QLabel(status);
        fPanels[i]->setMinimumWidth(widths[i]);
        status->addWidget(fPanels[i], i == 2 ? 1 : 0);
    }
    layout->addWidget(status);
    fEngine->ScaleDown = 1.0 / fZoom;
    // The page box has no size of its own: the window opens with room for
    // a page (made smaller on a small screen as it shows), not as a strip
    // of its tool and status bars.
    resize(900, 640);
}

TfrmKesgridPreview::~TfrmKesgridPreview()
{
    PreviewArea->SetPrintEngine(nullptr);
}

void TfrmKesgridPreview::SetGrid(TWorkGrid* grid)
{
    fGrid = grid;
    update();
}

QString TfrmKesgridPreview::StatusText(int panel) const { return fPanels[panel]->text(); }

void TfrmKesgridPreview::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TfrmKesgridPreview::FormShow()
{
    fPrinterSpace.SetPrinter(*fPrinter);
    if (fGrid)
        fEngine->Prepare(fPrinterSpace, fPageFinder, *fGrid, true);
    fPanels[1]->setText(fPrinterSpace.Landscape ? Tr("Οριζόντια εκτύπωση") : Tr("Κατακόρυφη εκτύπωση"));
    fEngine->ScaleDown = 1.0 / fZoom;
    fPanels[0]->setText(QString::fromStdString(fPrinterSpace.PrinterName));
    // After a change of printer the page shown stays inside the pages.
    if (PreviewArea->CurrentPage() >= fEngine->PageCount())
        PreviewArea->SetCurrentPage(fEngine->PageCount() - 1);
    UpdatePageText();
    PreviewArea->update();
}

void TfrmKesgridPreview::UpdatePageText()
{
    fPanels[2]->setText(Tr("Σελίδα") + " " + QString::number(PreviewArea->CurrentPage() + 1) + " / " +
                        QString::number(fEngine->PageCount()));
}

void TfrmKesgridPreview::PageStep(int page)
{
    PreviewArea->SetCurrentPage(page);
    fEngine->PreparePage(PreviewArea->CurrentPage());
    UpdatePageText();
    PreviewArea->update();
}

void TfrmKesgridPreview::cmdFirstClick() { PageStep(0); }
void TfrmKesgridPreview::cmdPrevClick() { PageStep(PreviewArea->CurrentPage() - 1); }
void TfrmKesgridPreview::cmdNextClick() { PageStep(PreviewArea->CurrentPage() + 1); }
void TfrmKesgridPreview::cmdLastClick() { PageStep(fEngine->PageCount() - 1); }

void TfrmKesgridPreview::cmdZoomInClick()
{
    if (fZoom < 6)
        return;
    --fZoom;
    fEngine->ScaleDown = 1.0 / fZoom;
    PreviewArea->update();
}

void TfrmKesgridPreview::cmdZoomOutClick()
{
    if (fZoom > 14)
        return;
    ++fZoom;
    fEngine->ScaleDown = 1.0 / fZoom;
    PreviewArea->update();
}

void TfrmKesgridPreview::cmdSelectPrinterClick()
{
    QPrintDialog dialog(fPrinter.get(), this);
    if (dialog.exec() == QDialog::Accepted) {
        FormShow();
        update();
    }
}

void TfrmKesgridPreview::cmdPrintClick()
{
    // Without a printer the preview's printer writes a PDF file, which it
    // cannot start without a name (and would stay unusable after): the
    // file is asked for first, for this print only.
    const bool askFile = fPrinter->outputFormat() == QPrinter::PdfFormat && fPrinter->outputFileName().isEmpty();
    if (askFile) {
        const QString file = AskFileToWrite(this, QString("PDF"), QString(), QString("PDF (*.pdf)"));
        if (file.isEmpty())
            return;
        fPrinter->setOutputFileName(file);
    }
    const bool printed = fEngine->Print(*fPrinter);
    // A print into a file that failed says which file and why.
    std::string why = TranslateText("Η εκτύπωση απέτυχε.");
    if (!printed && fPrinter->outputFormat() == QPrinter::PdfFormat && !fPrinter->outputFileName().isEmpty())
        why = FileCreationErrorText(fPrinter->outputFileName().toStdString());
    if (askFile)
        fPrinter->setOutputFileName(QString());
    // Printing leaves the engine at the printer's scale; the preview's own
    // scale comes back for the next repaint.
    fEngine->ScaleDown = 1.0 / fZoom;
    PreviewArea->update();
    if (!printed)
        ShowMessageBox(why, TMsgKind::Error);
}

void TfrmKesgridPreview::ToolButton1Click() { fEngine->ExportToExcel(); }

}  // namespace vialtro::kesgrid

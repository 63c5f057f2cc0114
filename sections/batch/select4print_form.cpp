#include "engine/qt/save_file_dialog.h"
#include "graphics/dxf/dxf_common.h"
#include "sections/batch/select4print_form.h"
#include "sections/batch/sxedia_prefs_form.h"

#include "core/log.h"
#include "core/message_box.h"
#include "core/stream.h"
#include "core/translate.h"
#include "document/project.h"
#include "sections/print/section_print_job.h"
#include "sections/project/sec_project_model.h"
#include "sections/section_index.h"
#include "sections/ui/section_printer_routes.h"
#include "updates/profile_section_updates.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

namespace vialtro {

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

int32_t MarkedCount(const TSec& Set)
{
    int32_t n = 0;
    for (int32_t i = 0; i < Set.SecIndex.Count(); ++i)
        n += Set.SecIndex[i]->Checked ? 1 : 0;
    return n;
}

// The scales a section that fits no page at the enabled ones is offered:
// the usual ones above the largest enabled.
std::vector<int32_t> LargerScales(const TSectionPageLayout& Layout)
{
    const int32_t largest = *std::max_element(Layout.Scales.begin(), Layout.Scales.end());
    std::vector<int32_t> ladder;
    for (const int32_t s : {50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000})
        if (s > largest)
            ladder.push_back(s);
    return ladder;
}

}  // namespace

TD_Select4PrintForm::TD_Select4PrintForm(TSecProjectModel* mySec, TGrx* AGrx, QWidget* AOwner)
    : TD_DiaSelectForm(mySec, AGrx, AOwner), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(Tr("Εκτύπωση Διατομών"));
    // The page setup keeps at least 5 mm of every edge free, as the
    // program's paper without a printer does; a printer's own wider
    // margins stay.
    QMarginsF margins = FPrinter->pageLayout().margins(QPageLayout::Millimeter);
    margins = QMarginsF(std::max(margins.left(), 5.0), std::max(margins.top(), 5.0), std::max(margins.right(), 5.0),
                        std::max(margins.bottom(), 5.0));
    FPrinter->setPageMargins(margins, QPageLayout::Millimeter);
    // This dialog never runs the batch computation.
    CalcBtn->hide();
    CalcBtn->setDefault(false);

    auto* host = new QVBoxLayout(OptionsHost);
    auto* bar = new QToolBar(OptionsHost);
    PrintSetupButton = new QToolButton(bar);
    PrintSetupButton->setObjectName("PrintSetupButton");
    PrintSetupButton->setText(Tr("Διαμόρφωση εκτυπωτή"));
    PrintSetupButton->setToolTip(Tr("Διαμόρφωση εκτυπωτή"));
    bar->addWidget(PrintSetupButton);
    PrintOptionsButton = new QToolButton(bar);
    PrintOptionsButton->setObjectName("PrintOptionsButton");
    PrintOptionsButton->setText(Tr("Προδιαγραφές Εκτύπωσης"));
    PrintOptionsButton->setToolTip(Tr("Προδιαγραφές Εκτύπωσης"));
    bar->addWidget(PrintOptionsButton);
    host->addWidget(bar);

    GroupBox3 = new QGroupBox(Tr("Πληροφορίες"), OptionsHost);
    GroupBox3->setObjectName("GroupBox3");
    auto* info = new QVBoxLayout(GroupBox3);
    for (QLabel** l : {&PrintedPages_Lbl, &PrintedDiats_Lbl, &LeftDiats_Lbl}) {
        *l = new QLabel(GroupBox3);
        info->addWidget(*l);
    }
    PrintedPages_Lbl->setObjectName("PrintedPages_Lbl");
    PrintedDiats_Lbl->setObjectName("PrintedDiats_Lbl");
    LeftDiats_Lbl->setObjectName("LeftDiats_Lbl");
    host->addWidget(GroupBox3);
    host->addStretch(1);

    BtnPrint = new QPushButton(this);
    BtnPrint->setObjectName("BtnPrint");
    BtnPrint->setDefault(true);
    // Beside the close button, where the computation's button was.
    if (QWidget* p = CalcBtn->parentWidget())
        for (QLayout* l : p->findChildren<QLayout*>())
            if (const int at = l->indexOf(CalcBtn); at >= 0)
                if (auto* box = qobject_cast<QBoxLayout*>(l)) {
                    box->insertWidget(at, BtnPrint);
                    break;
                }
    connect(PrintSetupButton, &QToolButton::clicked, this, [this] { PrintSetupClick(); });
    connect(PrintOptionsButton, &QToolButton::clicked, this, [this] { PrintOptionsClick(); });
    connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });
    SetDxfMode(0);
}

TD_Select4PrintForm::~TD_Select4PrintForm() = default;

void TD_Select4PrintForm::SetDxfMode(int32_t Value)
{
    _DxfMode = Value;
    if (Value == 1) {
        setWindowTitle(Tr("Εξαγωγή διατομών σε DXF"));
        BtnPrint->setText(Tr("Εξαγωγή Dxf"));
    } else if (Value == 0) {
        setWindowTitle(Tr("Εκτύπωση διατομών"));
        BtnPrint->setText(Tr("Εκτύπωση"));
    }
}

void TD_Select4PrintForm::showEvent(QShowEvent* E)
{
    TD_DiaSelectForm::showEvent(E);
    PrintedPages_Lbl->clear();
    PrintedDiats_Lbl->clear();
    LeftDiats_Lbl->clear();
}

void TD_Select4PrintForm::PrintSetupClick()
{
    QPageSetupDialog dialog(FPrinter.get(), this);
    dialog.exec();
}

void TD_Select4PrintForm::PrintOptionsClick()
{
    if (!aSec)
        return;
    TD_SxediaPrefsForm form(aSec, Project, this);
    if (OnPrintOptions)
        OnPrintOptions(form);
    else
        form.exec();
}

void TD_Select4PrintForm::ShowResult(int32_t Pages, int32_t Printed)
{
    PrintedPages_Lbl->setText(QString::fromStdString(TranslateTextFmt("Σελίδες : %d", {Pages})));
    PrintedDiats_Lbl->setText(QString::fromStdString(TranslateTextFmt("Διατομές εκτυπώθηκαν : %d", {Printed})));
    LeftDiats_Lbl->setText(QString::fromStdString(TranslateTextFmt("Διατομές απομένουν : %d", {MarkedCount(*aSec)})));
}

void TD_Select4PrintForm::BtnPrintClick()
{
    if (!aSec || !aSec->Printing || (_DxfMode != 0 && _DxfMode != 1))
        return;
    const auto warn = [](const char* Text) {
        ShowMessageBoxEx(TranslateText(Text), TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
    };
    if (MarkedCount(*aSec) == 0) {
        warn("Δεν υπάρχουν επιλεγμένες διατομές.");
        return;
    }
    TD_Ektyp& job = *aSec->Printing;
    const QRectF paper = FPrinter->pageLayout().fullRect(QPageLayout::Millimeter);
    // The sheets keep off the margins of the page setup too.
    const QMarginsF free = FPrinter->pageLayout().margins(QPageLayout::Millimeter);
    const TPageMargins paperMargins{free.top() / 10, free.left() / 10, free.right() / 10, free.bottom() / 10};
    const auto paperW = static_cast<int32_t>(std::lround(paper.width() * 1000));
    const auto paperH = static_cast<int32_t>(std::lround(paper.height() * 1000));
    const int32_t marked = MarkedCount(*aSec);
    // Marked sections none of which is computed, nor could be (a road
    // without a grade line, no ground under them), are said with the
    // reason, before a file is asked for: their sheets hold no design.
    std::vector<int32_t> markedIndices;
    for (int32_t i = 0; i < aSec->SecIndex.Count(); ++i)
        if (aSec->SecIndex[i]->Checked)
            markedIndices.push_back(i);
    if (const std::string why = NothingToPrintText(*aSec, markedIndices); !why.empty()) {
        ShowMessageBox(why, TMsgKind::Error);
        return;
    }
    TLayoutResult laid = job.CreatePages(_DxfMode == 1, paperW, paperH, paperMargins);
    if (laid == TLayoutResult::NoPaper) {
        warn("Δεν βρέθηκε εκτυπωτής.");
        return;
    }
    std::string dxfFile;
    if (_DxfMode == 1) {
        dxfFile = AskDxfFile ? AskDxfFile()
                             : AskFileToWrite(this, Tr("Εξαγωγή DXF"), QString(), "DXF (*.dxf)")
                                   .toStdString();
        if (dxfFile.empty()) {
            job.FreePages();
            return;
        }
    }
    // Without a printer the dialog's printer writes a PDF file, which it
    // cannot start without a name: the file is asked for first, for this
    // print only.
    const bool askPdf =
        _DxfMode == 0 && FPrinter->outputFormat() == QPrinter::PdfFormat && FPrinter->outputFileName().isEmpty();
    std::string pdfFile;
    if (askPdf) {
        pdfFile = AskPdfFile ? AskPdfFile()
                             : AskFileToWrite(this, Tr("Εκτύπωση Σελίδων σε Αρχείο PDF"), QString(),
                                                            "PDF (*.pdf)")
                                   .toStdString();
        if (pdfFile.empty()) {
            job.FreePages();
            return;
        }
    }
    if (!job.Layout.Unfitted.empty()) {
        // Sections whose sheet fits no page at the chosen scales: named with
        // the scale at which each fits, before anything prints.
        const std::vector<int32_t> ladder = LargerScales(job.Layout);
        // Every one of them, in a list that scrolls.
        std::vector<std::string> names;
        bool anyFits = false;
        for (const int32_t at : job.Layout.Unfitted) {
            const int32_t scale = job.Layout.FittingScale(at, ladder);
            anyFits = anyFits || scale > 0;
            const TIndexItem* e = aSec->SecIndex.GetItem(at);
            names.push_back((e ? e->Name : std::string("?")) + ": " +
                            (scale > 0 ? "1:" + std::to_string(scale) : TranslateText("σε καμία κλίμακα")));
        }
        const int32_t n = static_cast<int32_t>(job.Layout.Unfitted.size());
        const std::string head =
            TranslateTextFmt("Διατομές που δεν χωρούν στη σελίδα στις κλίμακες εκτύπωσης: %d", {n}) + "\n\n";
        int answer = mrNo;
        if (anyFits)
            answer = ShowMessageListBox(head + TranslateText("Να εκτυπωθούν στην κλίμακα που χωρούν (γραμμένη στη διατομή); Με «Όχι» εκτυπώνονται μόνο οι υπόλοιπες."),
                                        names, TMsgKind::Confirmation,
                                        MsgButtons({TMsgButton::Yes, TMsgButton::No, TMsgButton::Cancel}));
        else
            answer = ShowMessageListBox(head + TranslateText("Να εκτυπωθούν οι υπόλοιπες;"), names,
                                        TMsgKind::Confirmation, MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) == mrOk
                         ? mrNo
                         : mrCancel;
        if (answer != mrYes && answer != mrNo) {
            job.FreePages();
            return;
        }
        if (answer == mrYes) {
            job.Layout.OtherScales = ladder;
            laid = job.CreatePages(_DxfMode == 1, paperW, paperH, paperMargins);
            job.Layout.OtherScales.clear();
        }
    }
    if (laid != TLayoutResult::Laid) {
        warn(marked == 1 ? "Η επιλεγμένη διατομή δεν χωρά στη σελίδα."
                         : "Οι επιλεγμένες διατομές δεν χωρούν στη σελίδα.");
        job.FreePages();
        return;
    }
    const int32_t pages = job.Layout.PagesCount;
    if (_DxfMode == 1) {
        // The route unmarks what it wrote, and nothing when it failed.
        bool written = false;
        std::string why;
        try {
            written = job.DxfOut(dxfFile, TAcadVersion::AutoCadv2000, -1, -1);
        } catch (const EDxfError& e) {
            // A file that cannot be made: nothing written, no mark lost; the
            // file named with the reason.
            written = false;
            why = e.what();
        } catch (const std::exception&) {
            written = false;
        }
        if (!written) {
            job.FreePages();
            if (why.empty())
                warn("Η εξαγωγή σε DXF απέτυχε.");
            else
                ShowMessageBoxEx(why, TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
            return;
        }
        ShowResult(pages, marked - MarkedCount(*aSec));
        job.FreePages();
        SetSelectedCount(MarkedCount(*aSec));
        RedrawList();
        return;
    }
    const int32_t before = MarkedCount(*aSec);
    if (_DxfMode == 0 && FPrinter->outputFormat() == QPrinter::PdfFormat) {
        // A print into a PDF file goes through the program's PDF driver,
        // which writes text as text and lines as lines; the printer's own
        // PDF engine would draw every letter as an image.
        const std::string file = askPdf ? pdfFile : FPrinter->outputFileName().toStdString();
        bool written = false;
        try {
            written = job.PrintPdf(file, false, -1, -1);
        } catch (const EStreamError& e) {
            // The file that could not be written, with the reason.
            LogLine(std::string("Section print to PDF: ") + e.what());
            written = false;
            ShowMessageBoxEx(e.what(), TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        } catch (const std::exception& e) {
            LogLine(std::string("Section print to PDF: ") + e.what());
            written = false;
            ShowMessageBoxEx(TranslateText("Δεν μπορεί να γίνει εξαγωγή PDF.") + " " + file, TMsgKind::Error,
                             MsgButtons({TMsgButton::OK}));
        }
        if (!written) {
            job.FreePages();
            return;
        }
    } else {
        std::string message;
        if (!PrintSectionPages(job, Project, *FPrinter, false, -1, -1, message)) {
            // Nothing reached the printer: the marks stay as they were.
            job.FreePages();
            ShowMessageBoxEx(message.empty() ? TranslateText("Η εκτύπωση απέτυχε.") : message, TMsgKind::Warning,
                             MsgButtons({TMsgButton::OK}));
            return;
        }
    }
    job.FreePages();
    SetSelectedCount(MarkedCount(*aSec));
    RedrawList();
    ShowResult(pages, before - MarkedCount(*aSec));
}

}  // namespace vialtro

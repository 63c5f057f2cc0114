// The plan window's print pages: placing a new or a connected page with the
// mouse, and the flows that print the pages, preview one, write them into a
// PDF file, into a new plan drawing or, with the whole plan, into DXF. The
// flows run on the program's printer object through the Qt host of the
// print pages.
#include "engine/qt/save_file_dialog.h"
#include "plan/ui/oriz_form.h"
#include "plan/ui/oriz_form_pinakakia.h"
#include "plan/ui/print_form.h"

#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/drawing.h"
#include "graphics/drivers/drawing_output.h"
#include "graphics/drivers/ui/print_canvas.h"
#include "graphics/drivers/ui/printer_access.h"
#include "graphics/grx.h"
#include "plan/printing.h"
#include "plan/printing_page.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/workwindow/menu_tools.h"

#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPageLayout>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QPrinter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdlib>
#include <filesystem>

namespace vialtro {

namespace {

namespace fs = std::filesystem;

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The print pages' host on Qt: the program's printer object and the new
// plan project of the drawing export saved to the file the user chose.
class TQtPrintingHost : public TPrintingHost, public TDrawingTarget {
public:
    TPrinterAccess* Printer() override { return &FAccess; }
    std::unique_ptr<TGenericOutput> NewPrinterOutput(TProject& Project) override
    {
        return std::make_unique<TPrintOutputPrinter>(&Project, FPrinter);
    }
    TDrawingTarget* DrawingTarget() override { return DrawingFile.empty() ? nullptr : this; }
    bool AskDxfFileName(const std::string& ProjectFileName, std::string& FileName, int32_t& DxfVersion) override
    {
        if (Form && Form->AskSaveFileName) {
            FileName = Form->AskSaveFileName("dxf");
            DxfVersion = 1;
            return !FileName.empty();
        }
        return vialtro::AskDxfFileName(ProjectFileName, FileName, DxfVersion);
    }
    void AddFormMessage(const std::string& Text) override
    {
        if (Form)
            Form->AddFormMessage(Text, nullptr, true);
    }
    fs::path PrinterFile() override { return fs::path(FAccess.OutputFile()); }
    void OpenFileFolder(const fs::path& File) override
    {
        if (!Form || !Form->AskSaveFileName)
            vialtro::OpenFileFolder(File);
    }

    // The new plan project of the drawing export.
    TDrawing* NewDrawing(const std::string&) override
    {
        FNewProject = std::make_unique<TProject>();
        return dynamic_cast<TDrawing*>(FNewProject->PlanDrawing.get());
    }
    void Finish() override
    {
        if (!FNewProject)
            return;
        FNewProject->Change();
        Saved = FNewProject->SaveToFile(DrawingFile, true, nullptr);
        FNewProject.reset();
    }

    // The program's printer object, the one the print dialog sets up.
    QPrinter& QtPrinter() { return FPrinter; }

    TOrizForm* Form = nullptr;
    fs::path DrawingFile;
    bool Saved = false;

private:
    QPrinter& FPrinter = ProgramPrinter();
    TQtPrinterAccess& FAccess = ProgramPrinterAccess();
    std::unique_ptr<TProject> FNewProject;
};

TQtPrintingHost& QtHost()
{
    static TQtPrintingHost host;
    return host;
}

// The flow's errors as messages; the window stays as it was.
template <class F>
void Guarded(F&& Flow)
{
    try {
        Flow();
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

}  // namespace

void RegisterPrintPagesHost()
{
    DefaultPrintingHost() = &QtHost();
    RegisterPrintPages(ProjectModelRegistry());
}

void TOrizForm::BuildPrintPagesMenu(QMenu& Print)
{
    const auto item = [&Print](const char* name, const QString& caption, auto onClick) {
        QAction* a = AddMenuItem(&Print, 0, caption, onClick, QString(), 0);
        a->setObjectName(name);
        return a;
    };
    Print.addSeparator();
    item("mi_NewPage", Tr("Νέα Σελίδα"), [this] { mi_NewPageClick(0); });
    item("mi_NewConnectedPage", Tr("Νέα Συνδεδεμένη Σελίδα"), [this] { mi_NewPageClick(2); });
    item("mi_DeleteAllPages", Tr("Διαγραφή Σελίδων"), [this] { DeleteAllPrintPages(*this); });
    AddPinakakiaEntries(*this, Print);
    Print.addSeparator();
    item("mi_PrintPages", Tr("Εκτύπωση Σελίδων"), [this] { mi_PrintPagesClick(); });
    item("mi_PreviewPage", Tr("Προεπισκόπηση Σελίδας"), [this] { mi_PreviewPageClick(); });
    item("mi_Print", Tr("Προεπισκόπηση") + "...", [this] { ShowPlanPrintForm(*this); });
    item("mi_PrintPdf", Tr("Εξαγωγή Σελίδων σε PDF"), [this] { mi_PrintPdfClick(); });
    item("mi_PrintPdf2", Tr("Εκτύπωση Σελίδων σε Αρχείο PDF"), [this] { mi_PrintPdf2Click(); });
    item("mi_PrintToDrawing", Tr("Σελίδες σε Νέο Σχέδιο"), [this] { mi_PrintToDrawingClick(); });
    Print.addSeparator();
    item("mi_DxfOut", Tr("Εξαγωγή Οριζοντιογραφίας σε DXF"), [this] { mi_DxfOutClick(false); });
    item("mi_DxfOutPages", Tr("Εξαγωγή Σελίδων σε DXF"), [this] { mi_DxfOutClick(true); });
}

namespace {

// The printing of the project's pages when there is a page; otherwise
// null, and said, as Delete Pages and Page Preview say it (a PDF of no page,
// a print of nothing, a drawing of no page were written without a word).
TPrinting* PagesToPrint(TOrizForm& Form)
{
    TPrinting* printing = Form.Project ? ProjectPrinting(*Form.Project) : nullptr;
    if (!printing || !Form.Grx())
        return nullptr;
    if (printing->Count() == 0) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν σελίδες προς εκτύπωση."), TMsgKind::Information);
        return nullptr;
    }
    return printing;
}

}  // namespace

void TOrizForm::mi_NewPageClick(int32_t Mode)
{
    TPrinting* printing = Project ? ProjectPrinting(*Project) : nullptr;
    if (!printing || !StartNewItem(true))
        return;
    TPrintingPage* page = printing->NewPrintingPage();
    page->SelectItem();
    BeginInsertItem(Mode, TranslateText(Mode == 2 ? "Νέα συνδεδεμένη σελίδα" : "Νέα σελίδα"));
}

void TOrizForm::mi_PrintPagesClick()
{
    TPrinting* printing = PagesToPrint(*this);
    if (!printing)
        return;
    QtHost().Form = this;
    QPrinter& printer = QtHost().QtPrinter();
    TMyPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, std::max(1, printing->Count()));
    dialog.setOption(QAbstractPrintDialog::PrintSelection, !printing->SelectedPages(FGrx).empty());
    if (ShowModal(dialog) != QDialog::Accepted)
        return;
    int32_t from = 1, to = printing->Count();
    if (printer.printRange() == QPrinter::Selection)
        from = to = -1;
    else if (printer.printRange() == QPrinter::PageRange)
        from = printer.fromPage(), to = printer.toPage();
    const bool bw = dialog.FBw && dialog.FBw->isChecked();
    Guarded([&] { printing->Print(bw, FGrx, from, to); });
    printing->FreeWorld();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_PreviewPageClick()
{
    TPrinting* printing = Project ? ProjectPrinting(*Project) : nullptr;
    if (!printing || !FGrx)
        return;
    if (printing->Count() == 0) {
        ShowMessageBox(TranslateText("Δεν υπάρχουν σελίδες προς εκτύπωση."), TMsgKind::Information);
        return;
    }
    const std::vector<int32_t> selected = printing->SelectedPages(FGrx);
    TPrintingPage* page = printing->PrintingPage(selected.empty() ? 0 : selected.front());
    // 75 pixels to the inch, the bitmap driver's resolution.
    const int w = std::max(1, static_cast<int>(page->MaxWidth() / 2.54 * 75));
    const int h = std::max(1, static_cast<int>(page->MaxHeight() / 2.54 * 75));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    auto driver = std::make_unique<TPrintOutputBitmap>(Project);
    driver->Bitmap = &image;
    Guarded([&] { printing->Preview(std::move(driver), page, 0, 0, 0, 0, 0, FGrx); });
    printing->FreeWorld();
    QDialog dialog(this);
    dialog.setObjectName("PagePreview");
    dialog.setWindowTitle(Tr("Προεπισκόπηση Σελίδας"));
    auto* box = new QVBoxLayout(&dialog);
    auto* area = new QScrollArea(&dialog);
    auto* label = new QLabel(area);
    label->setObjectName("PagePreviewImage");
    label->setPixmap(QPixmap::fromImage(image));
    area->setWidget(label);
    box->addWidget(area);
    auto* close = new QPushButton(Tr("Κλείσιμο"), &dialog);
    close->setObjectName("PagePreviewClose");
    close->setDefault(true);
    connect(close, &QPushButton::clicked, &dialog, &QDialog::reject);
    box->addWidget(close, 0, Qt::AlignRight);
    // Never taller or wider than the screen it opens on, so the button stays
    // on the screen on small displays.
    QSize most(1000, 800);
    if (const QScreen* screen = this->screen())
        most = most.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dialog.resize(std::min(w + 40, most.width()), std::min(h + 80, most.height()));
    ShowModal(dialog);
}

namespace {

// A file of the pages to write, asked in the project's folder as the
// program's other file questions are; empty when the user cancelled.
std::string AskPagesFile(TOrizForm& Form, const char* Caption, const char* Filter)
{
    QFileDialog dialog(&Form, Tr(Caption), QString(), QString::fromUtf8(Filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (Form.Project)
        SetSaveDialogInitialDir(dialog, Form.Project->FName.string());
    return AskFileToWrite(dialog).toStdString();
}

// The PDF file to write, empty when the user cancelled.
std::string AskPdfFile(TOrizForm& Form, const char* Caption)
{
    if (Form.AskSaveFileName)
        return Form.AskSaveFileName("pdf");
    return AskPagesFile(Form, Caption, "PDF (*.pdf)");
}

}  // namespace

void TOrizForm::mi_PrintPdfClick()
{
    TPrinting* printing = PagesToPrint(*this);
    if (!printing)
        return;
    QtHost().Form = this;
    const std::string file = AskPdfFile(*this, "Εξαγωγή Σελίδων σε PDF");
    if (file.empty())
        return;
    Guarded([&] { printing->PrintPdf(file, FGrx, true); });
    printing->FreeWorld();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_PrintPdf2Click()
{
    TPrinting* printing = PagesToPrint(*this);
    if (!printing)
        return;
    QtHost().Form = this;
    const std::string file = AskPdfFile(*this, "Εκτύπωση Σελίδων σε Αρχείο PDF");
    if (file.empty())
        return;
    Guarded([&] { printing->PrintPdf2(file, FGrx, -1, -1); });
    printing->FreeWorld();
    FGrx->ChangeWorld();
}

void TOrizForm::mi_PrintToDrawingClick()
{
    TPrinting* printing = PagesToPrint(*this);
    if (!printing)
        return;
    QtHost().Form = this;
    std::string file;
    if (AskSaveFileName)
        file = AskSaveFileName("qzw");
    else
        file = AskPagesFile(*this, "Σελίδες σε Νέο Σχέδιο", "Vialtro (*.qzw)");
    if (file.empty())
        return;
    QtHost().DrawingFile = file;
    QtHost().Saved = false;
    Guarded([&] { printing->PrintToDrawing(FGrx, true); });
    printing->FreeWorld();
    QtHost().DrawingFile.clear();
    if (QtHost().Saved)
        ShowMessageBoxEx(TranslateText("Η εξαγωγή ολοκληρώθηκε με επιτυχία"), TMsgKind::Information,
                         MsgButtons({TMsgButton::OK}));
    FGrx->ChangeWorld();
}

void TOrizForm::mi_DxfOutClick(bool Pages)
{
    TPrinting* printing = Pages ? PagesToPrint(*this) : Project ? ProjectPrinting(*Project) : nullptr;
    if (!printing || !FGrx)
        return;
    QtHost().Form = this;
    Guarded([&] { Pages ? printing->DxfOutPages(FGrx) : printing->DxfOut(FGrx); });
    FGrx->ChangeWorld();
}

}  // namespace vialtro

// The exports of the earthworks table window: the choice of format, the
// workbook and the text file.
#include "sections/earthworks/ui/xom_form.h"

#include "core/file_error_text.h"
#include "core/message_box.h"
#include "core/outside_programs.h"
#include "core/translate.h"
#include "document/road_set.h"
#include "engine/qt/save_file_dialog.h"
#include "platform/atomic_file.h"
#include "sections/earthworks/ui/xom_workbook.h"
#include "sections/earthworks/xom_sheet.h"
#include "sections/sec_set.h"

#include <QFileDialog>

#include <algorithm>
#include <cctype>

namespace vialtro {

namespace {

// Each byte goes through unsigned char because toupper is undefined for negative values, which a
// plain char holding a non-ASCII byte can have.
std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The extension is compared with its dot and in capitals, so "table.Xlsx" passes. A name without
// an extension yields an empty string and counts as text.
bool IsSpreadsheetName(const std::filesystem::path& name)
{
    const std::string ext = Upper(name.extension().string());
    return ext == ".XLS" || ext == ".XLSX";
}

// The last filter chosen in the export dialog; the text file's at first.
int& LastFilterIndex()
{
    // Static, so the choice outlives the window: 0 is the workbook, 1 the text file. The reference
    // returned lets btnExportClick assign to it.
    static int index = 1;
    return index;
}

}  // namespace

bool TD_XomForm::RunSheet(TXomSheet& sheet)
{
    // ToWhat holds 1 for a double-line sheet and 2 for a single-line one only while DoCalculations
    // runs. It goes back to 0 before the result is returned, also when no section was selected.
    ToWhat = sheet.DoubleLines ? 1 : 2;
    const bool done = DoCalculations(sheet);
    ToWhat = 0;
    return done;
}

// Fills the caller's sheet without writing a file; the sheet's own DoubleLines decides the mode of
// the run.
bool TD_XomForm::SpreadsheetSheet(TXomSheet& sheet) { return RunSheet(sheet); }

bool TD_XomForm::ExportSpreadsheet(const std::filesystem::path& FileName)
{
    TXomSheet sheet(true);
    // The run comes before any writing, so an empty selection leaves an existing file of that name
    // untouched.
    if (!RunSheet(sheet))
        return false;
    const std::filesystem::path& name = FileName;
    const std::string error = WriteXomWorkbook(sheet, name, TranslateText("Πίνακας Χωματισμών"));
    // An empty text means success. Errors are shown even with ShowMessages off, which silences
    // only the success part below.
    if (!error.empty()) {
        ShowMessageBox(TranslateText("Πρόβλημα κατά την εξαγωγή σε Excel.") + "\n" + error, TMsgKind::Error);
        return false;
    }
    if (ShowMessages) {
        ShowMessageBox(TranslateTextFmt("Το αρχείο#13%s#13αποθηκεύθηκε.", {name.string()}), TMsgKind::Information);
        OpenFileFolder(name);
    }
    return true;
}

bool TD_XomForm::ExportText(const std::filesystem::path& FileName)
{
    TXomSheet sheet(false);
    if (!RunSheet(sheet))
        return false;
    const std::filesystem::path& name = FileName;
    // A non-zero error code enters this branch, so false here means the write failed, not that the
    // selection was empty.
    if (const std::error_code ec = platform::WriteFileAtomically(name, sheet.CsvText())) {
        ShowMessageBox(FileErrorText(TFileStep::WriteFile, name.string(), ec), TMsgKind::Error);
        return false;
    }
    if (ShowMessages)
        ShowMessageBox(TranslateTextFmt("Το αρχείο#13%s#13αποθηκεύθηκε.", {name.string()}), TMsgKind::Information);
    return true;
}

bool TD_XomForm::ExportClick_NoForm(const std::filesystem::path& FileName)
{
    // Workbooks are written in the newer format, whatever the name asked;
    // any other name is the text table's.
    std::filesystem::path name = FileName;
    if (IsSpreadsheetName(FileName)) {
        // "a.xls" becomes "a.xlsx". Below, only the last extension is replaced: "a.v2" becomes
        // "a.csv", and a bare "a" gains ".csv".
        name.replace_extension(".xlsx");
        return ExportSpreadsheet(name);
    }
    name.replace_extension(".csv");
    return ExportText(name);
}

namespace {

QString ExcelFilter() { return QString::fromStdString(TranslateText("Αρχεία Excel")) + " (*.xlsx)"; }
QString CsvFilter() { return QString::fromStdString(TranslateText("Αρχεία CSV")) + " (*.csv)"; }

}  // namespace

void TD_XomForm::btnExportClick()
{
    std::string suggested;
    // A set without a road set leaves the name empty, and XomExportFileName receives it so.
    if (const TRoadSet* road = aSec->GetRoadSet())
        suggested = road->Name;
    suggested = XomExportFileName(suggested);
    const QString excel = ExcelFilter(), csv = CsvFilter();
    // Goes in as the filter to preselect and comes back as the one settled, hence the pointer in
    // the call.
    QString selected = LastFilterIndex() == 0 ? excel : csv;
    // The name settled is the name written; its filter (the one chosen, or
    // the one whose extension was typed) says which table is written.
    const QString chosen = AskFileToWrite(this, QString::fromStdString(TranslateText("Εξαγωγή σε αρχείο")),
                                          QString::fromStdString(suggested), excel + ";;" + csv, &selected);
    // Leaving here on a cancelled dialog keeps the remembered filter as it was.
    if (chosen.isEmpty())
        return;
    // The filter's text identifies the format, so the same excel string must serve the dialog and
    // this comparison; anything else counts as CSV.
    LastFilterIndex() = selected == excel ? 0 : 1;
    const std::filesystem::path name = chosen.toStdString();
    if (LastFilterIndex() == 0)
        ExportSpreadsheet(name);
    else
        ExportText(name);
}

// Offers one filter and asks for none back, so the format remembered for btnExportClick stays
// unchanged.
void TD_XomForm::XlsBtnClick()
{
    std::string suggested;
    if (const TRoadSet* road = aSec->GetRoadSet())
        suggested = road->Name;
    suggested = XomExportFileName(suggested);
    const QString chosen = AskFileToWrite(this, QString::fromStdString(TranslateText("Εξαγωγή σε αρχείο")),
                                          QString::fromStdString(suggested), ExcelFilter());
    if (!chosen.isEmpty())
        ExportSpreadsheet(chosen.toStdString());
}

}  // namespace vialtro

/*
 * Adapts Qt's stock colour, print and file dialogs to the program and answers Qt's own dialog
 * texts from the program's translation table. The colour and print dialogs add one control each
 * and leave the outcome in public members for the caller. A DXF export goes through
 * AskDxfFileName, which prepares the dialog, runs it and turns the chosen filter into a version
 * number. TranslateQtDialogTexts hangs a translator and an event filter on the application object,
 * so a QCoreApplication has to exist by then; afterwards both work without further calls from the
 * program.
 */
#include "ui/dialogs/shared_dialogs.h"

#include "core/file_filters.h"
#include "core/global_texts.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "ui/form_translation.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <filesystem>

namespace vialtro {

TMyColorDialog::TMyColorDialog(QWidget* Parent) : QColorDialog(Parent)
{
    // The system dialog cannot take a control of ours: the program's own one can.
    setOption(QColorDialog::DontUseNativeDialog, true);
    // The panel and its button belong to the dialog through Qt's parent chain and are deleted with
    // it.
    auto* panel = new QWidget(this);
    panel->setObjectName("SomePanel");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    FButton = new QPushButton(QString::fromStdString(TranslateText("Ενότητας#By Layer#")), panel);
    FButton->setObjectName("Koympi");
    layout->addWidget(FButton);
    layout->addStretch();
    // Turning the native dialog off comes first, because that makes Qt build its own widgets and
    // the layout asked for here. The panel goes in front of the last item, which is Qt's row of
    // buttons: with 3 items it is inserted at index 2 and the buttons move to index 3. The local
    // variable hides the method of the same name, hence this->. If the main layout is of another
    // kind, the panel is placed at a fixed position instead.
    if (auto* main = qobject_cast<QVBoxLayout*>(this->layout()))
        main->insertWidget(main->count() - 1, panel);
    else
        panel->move(150, 270);
    connect(FButton, &QPushButton::clicked, this, [this] { OtherButtonClick(); });
}

// Ends the dialog with a third outcome beside OK and Cancel. Code 999 differs from both Accepted
// (1) and Rejected (0), so exec passes it on and leaves Color at -1.
void TMyColorDialog::OtherButtonClick()
{
    // Set before done, which ends the running exec: the caller finds -1 in Color as soon as it has
    // the result.
    Color = -1;
    done(999);
}

// Color is both input and output: the colour to start from, then the answer. After a cancel it
// still holds the value it had before the call.
int TMyColorDialog::exec()
{
    // A negative Color means by layer and has no colour to preselect, so the dialog keeps its
    // current one. Zero is a real colour, black, and is preselected. fromRgb ignores the alpha
    // byte, so 0x00RRGGBB gives an opaque colour.
    if (Color >= 0)
        setCurrentColor(QColor::fromRgb(static_cast<QRgb>(Color)));
    const int result = QColorDialog::exec();
    // rgb() carries alpha 255 in its top byte, and the mask removes it. Without the mask white,
    // 0xFFFFFFFF, would become -1 and read as by layer; with it white is 0x00FFFFFF, or 16777215.
    // A stored colour is therefore never negative.
    if (result == QDialog::Accepted)
        Color = static_cast<int32_t>(selectedColor().rgb() & 0xFFFFFFu);
    return result;
}

// Builds one extra tab with the check box and hands it to Qt's dialog. The caller reads FBw
// itself; nothing here passes its state on to the printer.
TMyPrintDialog::TMyPrintDialog(QPrinter* Printer, QWidget* Parent) : QPrintDialog(Printer, Parent)
{
    // Made without a parent because setOptionTabs below hands it over to the print dialog.
    FPanel = new QWidget();
    FPanel->setObjectName("Panelaki");
    // Qt labels an option tab with the window title of its widget, so the title is needed although
    // the panel is never a window of its own.
    FPanel->setWindowTitle(QString::fromStdString(TranslateText("Ασπρόμαυρη εκτύπωση")));
    auto* layout = new QHBoxLayout(FPanel);
    layout->setContentsMargins(6, 6, 6, 6);
    FBw = new QCheckBox(QString::fromStdString(TranslateText("Ασπρόμαυρη εκτύπωση")), FPanel);
    FBw->setObjectName("CkeckyBW");
    FBw->setChecked(false);
    layout->addWidget(FBw);
    layout->addStretch();
    setOptionTabs({FPanel});
}

// Relies on QtFilterText joining the entries with ";;", the separator Qt uses between name
// filters. Splitting there gives one list entry per file type, in the filter's order, and
// DxfVersionOfFilter depends on that order. Empty pieces are dropped, so an empty text gives an
// empty list and not a list with one blank filter.
QStringList QtNameFilters(std::string_view Filter)
{
    return QString::fromStdString(QtFilterText(std::string(Filter))).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
}

namespace {

// The one rule behind both public functions below. It either sets the project's folder or leaves
// the dialog untouched.
void SetInitialDir(QFileDialog& Dialog, const std::string& ProjectFileName)
{
    if (RememberLastExportDir || ProjectFileName.empty())
        return;  // the system starts in the folder used last
    // Only the folder part is used: /work/road/plan.abc gives /work/road.
    const std::filesystem::path folder = std::filesystem::path(ProjectFileName).parent_path();
    Dialog.setDirectory(QString::fromStdString(folder.string()));
}

}  // namespace

// Open and save dialogs share the rule, so a change in SetInitialDir reaches both.
void SetOpenDialogInitialDir(QFileDialog& Dialog, const std::string& ProjectFileName) { SetInitialDir(Dialog, ProjectFileName); }

void SetSaveDialogInitialDir(QFileDialog& Dialog, const std::string& ProjectFileName) { SetInitialDir(Dialog, ProjectFileName); }

// Sets the dialog up completely but does not run it, so a caller can still adjust it or inspect it
// before exec.
void PrepareDxfSaveDialog(QFileDialog& Dialog, const std::string& ProjectFileName)
{
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setNameFilters(QtNameFilters(FilterDxf));
    // The filters have to be in place before one can be selected. The first is preselected, which
    // stands for version 3 unless the user picks another; value(0) gives an empty string instead
    // of failing if the list is empty.
    Dialog.selectNameFilter(Dialog.nameFilters().value(0));
    // The option is a negative one: false keeps the question about replacing an existing file.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    SetSaveDialogInitialDir(Dialog, ProjectFileName);
    // The project's name; an untitled project proposes none (not ".dxf").
    const std::string stem = std::filesystem::path(ProjectFileName).stem().string();
    // The stem loses only the last extension: plan.v2.abc proposes plan.v2.dxf.
    if (!stem.empty())
        Dialog.selectFile(QString::fromStdString(stem + ".dxf"));
}

// Works by position, so the first entry of FilterDxf has to remain the version 3 one. Any other
// value gives 1, including the -1 that indexOf returns for a filter not in the list.
int32_t DxfVersionOfFilter(int32_t FilterIndex) { return FilterIndex == 0 ? 3 : 1; }

// FileName and DxfVersion are written only after a file was chosen, so a cancelled dialog leaves
// the caller's values as they were.
bool AskDxfFileName(const std::string& ProjectFileName, std::string& FileName, int32_t& DxfVersion)
{
    QFileDialog dialog;
    PrepareDxfSaveDialog(dialog, ProjectFileName);
    const QString file = AskFileToWrite(dialog);
    // An empty name is the sign of a cancelled dialog.
    if (file.isEmpty())
        return false;
    FileName = file.toStdString();
    // The version follows from the selected filter and not from the name typed. The first filter
    // has index 0 and gives 3, the second has index 1 and gives 1.
    DxfVersion = DxfVersionOfFilter(static_cast<int32_t>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    return true;
}

namespace {

// Qt's own texts of its file and print dialogs (their labels, buttons, tool
// tips, column heads, places and questions) and of the standard buttons of
// its dialogs, by Qt's context and source text, and the program's key for
// each. A key carries the mnemonic where Qt's text has one and "%1" where Qt
// puts its argument; a "#13" of the key is Qt's line break.
struct TQtText {
    // Views of string literals, which live as long as the program, so the table copies no text.
    std::string_view Context, Source, Key;
};
// Source has to equal Qt's text byte for byte, with its line breaks, ampersands and trailing
// blanks: "Show " ends in a space, and so does its key. A text that differs by one character finds
// no entry and stays as Qt has it. The context is part of the match, since one source text can
// occur under several contexts, as "Open" does here. Markers such as #Qt# belong to the key and
// are passed on with it.
constexpr TQtText QtTexts[] = {
    {"QFileDialog", "Save As", "Αποθήκευση ως"},
    {"QFileDialog", "Open", "Άνοιγμα#Qt#"},
    {"QFileDialog", "Find Directory", "Εύρεση φακέλου"},
    {"QFileDialog", "Look in:", "Αναζήτηση σε:"},
    {"QFileDialog", "Back", "Πίσω"},
    {"QFileDialog", "Go back", "Μετάβαση πίσω"},
    {"QFileDialog", "Forward", "Εμπρός"},
    {"QFileDialog", "Go forward", "Μετάβαση εμπρός"},
    {"QFileDialog", "Parent Directory", "Γονικός φάκελος"},
    {"QFileDialog", "Go to the parent directory", "Μετάβαση στον γονικό φάκελο"},
    {"QFileDialog", "Create New Folder", "Δημιουργία νέου φακέλου"},
    {"QFileDialog", "Create a New Folder", "Δημιουργία ενός νέου φακέλου"},
    {"QFileDialog", "List View", "Προβολή λίστας"},
    {"QFileDialog", "Change to list view mode", "Αλλαγή σε προβολή λίστας"},
    {"QFileDialog", "Detail View", "Προβολή λεπτομερειών"},
    {"QFileDialog", "Change to detail view mode", "Αλλαγή σε προβολή λεπτομερειών"},
    {"QFileDialog", "Files of type:", "Αρχεία τύπου:"},
    {"QFileDialog", "File &name:", "Όνομα &αρχείου:"},
    {"QFileDialog", "Directory:", "Φάκελος:"},
    {"QFileDialog", "&Open", "&Άνοιγμα"},
    {"QFileDialog", "&Save", "&Αποθήκευση"},
    {"QFileDialog", "&Choose", "&Επιλογή"},
    {"QFileDialog", "Directories", "Φάκελοι"},
    {"QFileDialog", "All Files (*)", "Όλα τα αρχεία (*)"},
    {"QFileDialog", "Recent Places", "Πρόσφατες θέσεις"},
    {"QFileDialog", "Show ", "Εμφάνιση στήλης "},
    {"QFileDialog", "&Rename", "&Μετονομασία"},
    {"QFileDialog", "&Delete", "&Διαγραφή"},
    {"QFileDialog", "Delete", "Διαγραφή"},
    {"QFileDialog", "Show &hidden files", "Εμφάνιση &κρυφών αρχείων"},
    {"QFileDialog", "&New Folder", "&Νέος φάκελος"},
    {"QFileDialog", "New Folder", "Νέος φάκελος"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "Το %1 υπάρχει ήδη.#13Θέλετε να αντικατασταθεί;"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1#13Το αρχείο δεν βρέθηκε.#13Ελέγξτε ότι δόθηκε το σωστό όνομα αρχείου."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1#13Ο φάκελος δεν βρέθηκε.#13Ελέγξτε ότι δόθηκε το σωστό όνομα φακέλου."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "Το '%1' προστατεύεται από εγγραφή.#13Θέλετε να διαγραφεί παρ' όλα αυτά;"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Θέλετε σίγουρα να διαγραφεί το '%1';"},
    {"QFileDialog", "Could not delete directory.", "Ο φάκελος δεν διαγράφηκε."},
    {"QFileSystemModel", "Name", "Όνομα"},
    {"QFileSystemModel", "Size", "Μέγεθος"},
    {"QFileSystemModel", "Type", "Τύπος"},
    {"QFileSystemModel", "Date Modified", "Ημερομηνία τροποποίησης"},
    {"QFileSystemModel", "Computer", "Υπολογιστής"},
    {"QFileSystemModel", "Invalid filename", "Μη έγκυρο όνομα αρχείου"},
    {"QAbstractFileIconProvider", "Drive", "Μονάδα δίσκου"},
    {"QAbstractFileIconProvider", "Folder", "Φάκελος#Qt#"},
    {"QPlatformTheme", "OK", "Εντάξει"},
    {"QPlatformTheme", "Cancel", "Άκυρο"},
    {"QPlatformTheme", "Save", "Αποθήκευση"},
    {"QPlatformTheme", "Save All", "Αποθήκευση όλων"},
    {"QPlatformTheme", "Open", "Άνοιγμα#Qt#"},
    {"QPlatformTheme", "&Yes", "&Ναι"},
    {"QPlatformTheme", "Yes to &All", "Ναι σε &όλα"},
    {"QPlatformTheme", "&No", "&Όχι"},
    {"QPlatformTheme", "N&o to All", "Ό&χι σε όλα"},
    {"QPlatformTheme", "Abort", "Ακύρωση"},
    {"QPlatformTheme", "Retry", "Επανάληψη"},
    {"QPlatformTheme", "Ignore", "Παράβλεψη"},
    {"QPlatformTheme", "Close", "Κλείσιμο"},
    {"QPlatformTheme", "Discard", "Απόρριψη"},
    {"QPlatformTheme", "Help", "Βοήθεια"},
    {"QPlatformTheme", "Apply", "Εφαρμογή"},
    {"QPlatformTheme", "Reset", "Επαναφορά#Qt#"},
    {"QPlatformTheme", "Restore Defaults", "Επαναφορά προεπιλογών"},
    // Qt's print dialog (the plan's, the earthworks' and the 3D window's
    // prints name their file in it), its file printer and its properties.
    {"QPrintDialog", "Print", "Εκτύπωση#Qt#"},
    {"QPrintDialog", "&Print", "&Εκτύπωση"},
    {"QPrintDialog", "&Options >>", "&Επιλογές >>"},
    {"QPrintDialog", "&Options <<", "&Επιλογές <<"},
    {"QPrintDialog", "Print to File (PDF)", "Εκτύπωση σε αρχείο (PDF)"},
    {"QPrintDialog", "Local file", "Τοπικό αρχείο"},
    {"QPrintDialog", "Write PDF file", "Εγγραφή αρχείου PDF"},
    {"QPrintDialog", "Print To File ...", "Εκτύπωση σε αρχείο ..."},
    {"QPrintDialog", "All Pages", "Όλες οι σελίδες"},
    {"QPrintDialog", "Odd Pages", "Μονές σελίδες"},
    {"QPrintDialog", "Even Pages", "Ζυγές σελίδες"},
    {"QPrintDialog", "File %1 is not writable.\nPlease choose a different file name.",
     "Το αρχείο %1 δεν μπορεί να γραφτεί.#13Επιλέξτε άλλο όνομα αρχείου."},
    {"QPrintDialog", "%1 is a directory.\nPlease choose a different file name.",
     "Το %1 είναι φάκελος.#13Επιλέξτε άλλο όνομα αρχείου."},
    {"QPrintDialog", "%1 already exists.\nDo you want to overwrite it?",
     "Το %1 υπάρχει ήδη.#13Θέλετε να αντικατασταθεί;"},
    {"QPrintDialog", "The 'From' value cannot be greater than the 'To' value.",
     "Η τιμή «Από» δεν μπορεί να είναι μεγαλύτερη από την τιμή «Έως»."},
    {"QPrintWidget", "Printer", "Εκτυπωτής"},
    {"QPrintWidget", "&Name:", "Ό&νομα:"},
    {"QPrintWidget", "P&roperties", "Ι&διότητες"},
    {"QPrintWidget", "Location:", "Θέση:"},
    {"QPrintWidget", "Preview", "Προεπισκόπηση"},
    {"QPrintWidget", "Type:", "Τύπος:"},
    {"QPrintWidget", "Output &file:", "&Αρχείο εξόδου:"},
    {"QPrintSettingsOutput", "Print range", "Περιοχή εκτύπωσης"},
    {"QPrintSettingsOutput", "Print all", "Εκτύπωση όλων"},
    {"QPrintSettingsOutput", "Pages from", "Σελίδες από"},
    {"QPrintSettingsOutput", "to", "έως"},
    {"QPrintSettingsOutput", "Pages", "Σελίδες"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated "
     "by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Δώστε σελίδες ή περιοχές χωρισμένες με κόμματα. Μια περιοχή είναι δύο αριθμοί με παύλα "
     "ανάμεσα. Π.χ. το 3,5-7,9 τυπώνει τις σελίδες 3, 5, 6, 7 και 9."},
    {"QPrintSettingsOutput", "Current Page", "Τρέχουσα σελίδα"},
    {"QPrintSettingsOutput", "Selection", "Επιλογή#Qt#"},
    {"QPrintSettingsOutput", "Page Set:", "Σύνολο σελίδων:"},
    {"QPrintSettingsOutput", "Output Settings", "Ρυθμίσεις εξόδου"},
    {"QPrintSettingsOutput", "Copies:", "Αντίτυπα:"},
    {"QPrintSettingsOutput", "Collate", "Ταξινόμηση αντιτύπων"},
    {"QPrintSettingsOutput", "Reverse", "Αντίστροφη σειρά"},
    {"QPrintSettingsOutput", "Copies", "Αντίτυπα"},
    {"QPrintSettingsOutput", "Color Mode", "Λειτουργία χρώματος"},
    {"QPrintSettingsOutput", "Color", "Έγχρωμη"},
    {"QPrintSettingsOutput", "Grayscale", "Κλίμακα του γκρι"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Εκτύπωση διπλής όψης"},
    {"QPrintSettingsOutput", "Off", "Ανενεργή"},
    {"QPrintSettingsOutput", "Long side binding", "Βιβλιοδεσία στη μεγάλη πλευρά"},
    {"QPrintSettingsOutput", "Short side binding", "Βιβλιοδεσία στη μικρή πλευρά"},
    {"QPrintSettingsOutput", "Options", "Επιλογές"},
    {"QPrintPropertiesDialog", "Printer Properties", "Ιδιότητες εκτυπωτή"},
    {"QPrintPropertiesWidget", "Page", "Σελίδα"},
    {"QPrintPropertiesWidget", "Advanced", "Για προχωρημένους"},
    {"QPageSetupWidget", "Paper", "Χαρτί"},
    {"QPageSetupWidget", "Page size:", "Μέγεθος σελίδας:"},
    {"QPageSetupWidget", "Width:", "Πλάτος:"},
    {"QPageSetupWidget", "Height:", "Ύψος:"},
    {"QPageSetupWidget", "Paper source:", "Τροφοδοσία χαρτιού:"},
    {"QPageSetupWidget", "Orientation", "Προσανατολισμός#Qt#"},
    {"QPageSetupWidget", "Portrait", "Κατακόρυφος"},
    {"QPageSetupWidget", "Landscape", "Οριζόντιος"},
    {"QPageSetupWidget", "Reverse landscape", "Αντίστροφος οριζόντιος"},
    {"QPageSetupWidget", "Reverse portrait", "Αντίστροφος κατακόρυφος"},
    {"QPageSetupWidget", "Margins", "Περιθώρια"},
    {"QPageSetupWidget", "top margin", "επάνω περιθώριο"},
    {"QPageSetupWidget", "left margin", "αριστερό περιθώριο"},
    {"QPageSetupWidget", "right margin", "δεξί περιθώριο"},
    {"QPageSetupWidget", "bottom margin", "κάτω περιθώριο"},
    {"QPageSetupWidget", "Page Layout", "Διάταξη σελίδων"},
    {"QPageSetupWidget", "Page order:", "Σειρά σελίδων:"},
    {"QPageSetupWidget", "Pages per sheet:", "Σελίδες ανά φύλλο:"},
    {"QPageSetupWidget", "Millimeters (mm)", "Χιλιοστά (mm)"},
    {"QPageSetupWidget", "Inches (in)", "Ίντσες (in)"},
    {"QPageSetupWidget", "Points (pt)", "Στιγμές (pt)"},
    {"QPageSetupWidget", "Custom", "Προσαρμοσμένο"},
};

// A translator without a translation file: it searches the table above and asks TranslateText anew
// at each request, so nothing is cached here.
class TQtDialogTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    // With no file loaded the base class would report itself empty, and installTranslator would
    // then return false and send no LanguageChange event to the application.
    bool isEmpty() const override { return false; }
    // Qt calls this for texts of any context, so most of the work is rejecting what is not in the
    // table. The disambiguation and the plural count are ignored.
    QString translate(const char* Context, const char* Source, const char*, int) const override
    {
        // A string_view cannot be built from a null pointer, so this check has to precede the two
        // views.
        if (!Context || !Source)
            return {};
        const std::string_view context(Context), source(Source);
        // A plain search from the top; the first entry with both context and source equal wins.
        // Carriage returns in the translated text become newlines, the line break Qt's labels use.
        for (const TQtText& t : QtTexts)
            if (t.Context == context && t.Source == source)
                return QString::fromStdString(TranslateText(t.Key)).replace('\r', '\n');
        // A null string tells Qt that this translator has no answer: it goes on to the other
        // installed translators and finally shows the source text.
        return {};
    }
};

// The file list of Qt's file dialog with its sizes and dates written in the
// interface's locale: Qt writes them in the machine's, whatever the program's
// (its file types follow the program's default locale, see
// UseInterfaceLocale).
class TInterfaceFileList final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Replaces the display text of two columns, 1 (size) and 3 (date modified); names, types,
    // icons and every other role come unchanged from the source model.
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        // The cast gives null when no source model is set or it is of another class; the base
        // class then answers.
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || Role != Qt::DisplayRole || (Index.column() != 1 && Index.column() != 3))
            return QIdentityProxyModel::data(Index, Role);
        // The file model understands only its own indexes, so the proxy's index is translated
        // before it is asked for a date or size.
        const QModelIndex source = mapToSource(Index);
        if (Index.column() == 3)
            return InterfaceLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        // A folder has no size.
        if (files->isDir(source))
            return QIdentityProxyModel::data(Index, Role);
        // formattedDataSize uses binary units and two decimals by default: 1536 bytes are 1.5
        // times 1024 and show as 1.50 KiB, with the decimal sign of the interface's locale.
        return InterfaceLocale().formattedDataSize(files->size(source));
    }
};

// Gives every file dialog drawn by Qt its list in the interface's locale, as
// it is made ready to show. The desktop's own dialogs are left alone.
class TFileDialogLocale final : public QObject {
public:
    using QObject::QObject;
    // Installed on the application object, it sees the events of other objects too, so the cheap
    // test of the type comes first.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        // Polish arrives before a widget is first shown, when its model already exists. A
        // QFileSystemModel among the children shows that Qt draws the dialog itself. A dialog that
        // already has a proxy model keeps it, which also prevents a second wrapping. The new proxy
        // is a child of the dialog and goes with it.
        if (Event->type() == QEvent::Polish)
            if (auto* dialog = qobject_cast<QFileDialog*>(Watched);
                dialog && !dialog->proxyModel() && dialog->findChild<QFileSystemModel*>())
                dialog->setProxyModel(new TInterfaceFileList(dialog));
        // The event is only observed: the base class returns false and it continues to its
        // receiver.
        return QObject::eventFilter(Watched, Event);
    }
};

}  // namespace

// Called before the application object exists, it does nothing and records nothing, so a later
// call can still install.
void TranslateQtDialogTexts()
{
    // Gone with the application it was installed in.
    static QPointer<TQtDialogTexts> installed;
    // QPointer turns null when the translator is deleted along with its application, so a new
    // application object gets a new translator.
    if (installed || !QCoreApplication::instance())
        return;
    installed = new TQtDialogTexts(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
    // The filter is a child of the translator, so both end together with the application.
    QCoreApplication::instance()->installEventFilter(new TFileDialogLocale(installed));
}

}  // namespace vialtro

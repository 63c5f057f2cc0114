// Qt's own file dialog, opened for real through the program's commands
// (File > Save As, File > Open and the plan's export to DXF), and its print
// dialog (the plan's Print Pages), read in each interface language: its
// title, labels, buttons, tool tips, column heads, places, menu entries and
// its questions come from the translation table. In the Greek interface
// they were Qt's English ones.
#include "app/program_body.h"
#include "app/tests/sample_window_fixture.h"

#include "core/folders.h"
#include "core/language.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "document/translation_file.h"
#include "graphics/graphics_start.h"
#include "ui/dialogs/shared_dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <map>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

bool HasGreek(const QString& Text)
{
    for (QChar c : Text)
        if ((c.unicode() >= 0x0370 && c.unicode() <= 0x03FF) || (c.unicode() >= 0x1F00 && c.unicode() <= 0x1FFF))
            return true;
    return false;
}

using TTexts = std::map<std::string, QString>;

struct TLanguageRow {
    const char* Code;
    TTexts Expected;
};

// Qt's own English texts, as the English interface shows them, and the Greek
// ones of the table.
const TLanguageRow English{"EN",
                           {{"Save title", "Save As"},
                            {"Open title", "Open"},
                            {"Look in", "Look in:"},
                            {"File name", "File &name:"},
                            {"Files of type", "Files of type:"},
                            {"Save button", "Save"},
                            {"Open button", "Open"},
                            {"Cancel button", "Cancel"},
                            {"Back", "Back"},
                            {"Forward", "Forward"},
                            {"Parent", "Parent Directory"},
                            {"New folder", "Create New Folder"},
                            {"List view", "List View"},
                            {"Detail view", "Detail View"},
                            {"Column 0", "Name"},
                            {"Column 1", "Size"},
                            {"Column 2", "Type"},
                            {"Column 3", "Date Modified"},
                            {"Computer", "Computer"},
                            {"Menu new folder", "&New Folder"},
                            {"Menu rename", "&Rename"},
                            {"Menu delete", "&Delete"},
                            {"Menu hidden", "Show &hidden files"},
                            {"Replace question", "%1 already exists.\nDo you want to replace it?"},
                            {"Yes", "&Yes"},
                            {"No", "&No"},
                            {"Not found", "%1\nFile not found.\nPlease verify the correct file name was given."},
                            {"OK", "OK"}}};
const TLanguageRow Greek{"EL",
                         {{"Save title", "Αποθήκευση ως"},
                          {"Open title", "Άνοιγμα"},
                          {"Look in", "Αναζήτηση σε:"},
                          {"File name", "Όνομα &αρχείου:"},
                          {"Files of type", "Αρχεία τύπου:"},
                          {"Save button", "Αποθήκευση"},
                          {"Open button", "Άνοιγμα"},
                          {"Cancel button", "Άκυρο"},
                          {"Back", "Πίσω"},
                          {"Forward", "Εμπρός"},
                          {"Parent", "Γονικός φάκελος"},
                          {"New folder", "Δημιουργία νέου φακέλου"},
                          {"List view", "Προβολή λίστας"},
                          {"Detail view", "Προβολή λεπτομερειών"},
                          {"Column 0", "Όνομα"},
                          {"Column 1", "Μέγεθος"},
                          {"Column 2", "Τύπος"},
                          {"Column 3", "Ημερομηνία τροποποίησης"},
                          {"Computer", "Υπολογιστής"},
                          {"Menu new folder", "&Νέος φάκελος"},
                          {"Menu rename", "&Μετονομασία"},
                          {"Menu delete", "&Διαγραφή"},
                          {"Menu hidden", "Εμφάνιση &κρυφών αρχείων"},
                          {"Replace question", "Το %1 υπάρχει ήδη.\nΘέλετε να αντικατασταθεί;"},
                          {"Yes", "&Ναι"},
                          {"No", "&Όχι"},
                          {"Not found", "%1\nΤο αρχείο δεν βρέθηκε.\nΕλέγξτε ότι δόθηκε το σωστό όνομα αρχείου."},
                          {"OK", "Εντάξει"}}};

struct QtDialogTexts : vialtro::testing::SampleWindow, ::testing::WithParamInterface<TLanguageRow> {
    std::string SavedLanguage = CurrentLanguage;
    QtDialogTexts()
    {
        const TTranslationFile table =
            ReadTranslationFile(fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "i18n.alf");
        SetTranslations(table.Entries, table.Present);
        SetTranslationLanguages("EL", GetParam().Code);
    }
    ~QtDialogTexts() override
    {
        while (!MainFormList.empty())
            delete MainFormList.back();
        SetTranslationLanguages("EL", SavedLanguage);
        FreeTranslations();
    }
};

// What the file dialog shows, read when it is open.
TTexts DialogTexts(QFileDialog& Dialog)
{
    TTexts t;
    t[Dialog.acceptMode() == QFileDialog::AcceptSave ? "Save title" : "Open title"] = Dialog.windowTitle();
    for (const auto& [name, label] : {std::pair{"Look in", "lookInLabel"}, std::pair{"File name", "fileNameLabel"},
                                      std::pair{"Files of type", "fileTypeLabel"}})
        if (auto* l = Dialog.findChild<QLabel*>(label))
            t[name] = l->text();
    if (auto* box = Dialog.findChild<QDialogButtonBox*>("buttonBox")) {
        const bool save = Dialog.acceptMode() == QFileDialog::AcceptSave;
        // Qt gives the button its mnemonic only once it has looked at the
        // folder: read without it.
        if (QPushButton* b = box->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open))
            t[save ? "Save button" : "Open button"] = b->text().remove('&');
        if (QPushButton* b = box->button(QDialogButtonBox::Cancel))
            t["Cancel button"] = b->text();
    }
    for (const auto& [name, button] :
         {std::pair{"Back", "backButton"}, std::pair{"Forward", "forwardButton"}, std::pair{"Parent", "toParentButton"},
          std::pair{"New folder", "newFolderButton"}, std::pair{"List view", "listModeButton"},
          std::pair{"Detail view", "detailModeButton"}})
        if (auto* b = Dialog.findChild<QToolButton*>(button))
            t[name] = b->toolTip();
    if (auto* tree = Dialog.findChild<QTreeView*>("treeView"))
        for (int i = 0; i < 4; ++i)
            t["Column " + std::to_string(i)] = tree->model()->headerData(i, Qt::Horizontal).toString();
    if (auto* places = Dialog.findChild<QListView*>("sidebar"))
        t["Computer"] = places->model()->index(0, 0).data().toString();
    for (const auto& [name, action] :
         {std::pair{"Menu new folder", "qt_new_folder_action"}, std::pair{"Menu rename", "qt_rename_action"},
          std::pair{"Menu delete", "qt_delete_action"}, std::pair{"Menu hidden", "qt_show_hidden_action"}})
        if (auto* a = Dialog.findChild<QAction*>(action))
            t[name] = a->text();
    return t;
}

// Runs the command; on every turn of the event loop looks for the file
// dialog it opens, reads it, types the file name in and accepts it. A
// question that follows is read with its buttons: Qt's own (File > Open of
// a missing file) answered with its default, the program's own (the save
// question of a file that is there) kept in Asked and answered No, after
// which the dialog shows again and is cancelled.
TTexts RunDialog(const std::function<void()>& Command, const QString& FileName,
                 std::vector<std::string>* Asked = nullptr)
{
    TTexts texts;
    int step = 0;
    std::vector<std::string> asked;
    const TMessageBoxHandler saved = SetMessageBoxHandler([&](const TMessageRequest& r) {
        asked.push_back(r.Text);
        return static_cast<int>(mrNo);
    });
    QTimer finder;
    finder.setInterval(0);
    QObject::connect(&finder, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* d = qobject_cast<QFileDialog*>(modal);
        if (d && !d->isVisible())
            return;
        if (d && step == 0) {
            texts = DialogTexts(*d);
            d->findChild<QLineEdit*>("fileNameEdit")->setText(FileName);
            step = 1;
            QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal); box && step == 1) {
            // Qt's text with its argument, the file name, taken back out.
            QString text = box->text();
            if (const qsizetype at = text.indexOf(FileName); at >= 0)
                text.replace(at, FileName.size(), "%1");
            texts[box->button(QMessageBox::Yes) ? "Replace question" : "Not found"] = text;
            for (QAbstractButton* b : box->buttons()) {
                const QMessageBox::StandardButton kind = box->standardButton(b);
                texts[kind == QMessageBox::Yes ? "Yes" : kind == QMessageBox::No ? "No" : "OK"] = b->text();
            }
            step = 2;
            box->reject();
        } else if (d && step == 1 && !asked.empty()) {
            // The program's question was answered No: the dialog asks again.
            step = 2;
        }
        if (d && step == 2) {
            finder.stop();
            d->reject();
        }
    });
    finder.start();
    Command();
    finder.stop();
    SetMessageBoxHandler(saved);
    if (Asked)
        *Asked = asked;
    return texts;
}

// Every text read is the row's, and the English ones hold no Greek letter.
void ExpectTexts(const TTexts& Read, const TLanguageRow& Row, const std::string& Route)
{
    for (const auto& [name, text] : Read) {
        const auto expected = Row.Expected.find(name);
        ASSERT_NE(expected, Row.Expected.end()) << Route << ": " << name;
        EXPECT_EQ(text.toStdString(), expected->second.toStdString()) << Route << ": " << name;
        if (std::string(Row.Code) == "EN") {
            EXPECT_FALSE(HasGreek(text)) << Route << ": " << name;
        }
    }
}

}  // namespace

TEST_P(QtDialogTexts, TheFileDialogOfSaveAsOpenAndTheDxfExportSpeaksTheInterfacesLanguage)
{
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    const QString project = QString::fromStdString(Form->Project->FName.filename().string());

    // File > Save As on the project's own file: the dialog, then the
    // program's own question whether to replace it (not Qt's) about that
    // very file, in the interface's language, answered No.
    std::vector<std::string> asked;
    const TTexts saveAs = RunDialog([&] { Form->Action("mi_SaveFileAs")->trigger(); }, project, &asked);
    EXPECT_EQ(saveAs.count("Replace question"), 0u);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front(), TranslateTextFmt("Το αρχείο %s υπάρχει ήδη. Να αντικατασταθεί;",
                                              {Form->Project->FName.string()}));
    if (std::string(GetParam().Code) == "EN") {
        EXPECT_FALSE(HasGreek(QString::fromStdString(asked.front()))) << asked.front();
    }
    ExpectTexts(saveAs, GetParam(), "File > Save As");

    // The save dialog of the plan's export to DXF (and of every DXF export),
    // given a new file's name.
    const TTexts dxf = RunDialog(
        [&] {
            std::string file;
            int32_t version = 0;
            AskDxfFileName(Form->Project->FName.string(), file, version);
        },
        "new.DXF");
    EXPECT_EQ(dxf.size(), 21u);
    ExpectTexts(dxf, GetParam(), "Export to DXF");

    // File > Open of a file that is not there: the dialog and its message.
    const TTexts open = RunDialog([&] { Form->Action("mi_OpenFile")->trigger(); }, "missing.qzw");
    EXPECT_EQ(open.size(), 23u);
    EXPECT_EQ(open.count("Not found"), 1u);
    ExpectTexts(open, GetParam(), "File > Open");
}

// Qt's print dialog, where the plan's, the earthworks' and the 3D window's
// prints name their PDF file, and the file dialog of its "..." button: in
// the Greek interface they were English but for the Cancel button.
TEST_P(QtDialogTexts, ThePrintDialogAndItsFileDialogSpeakTheInterfacesLanguage)
{
    // The program's own services and resources: the plan's print pages
    // among them.
    const TPath savedResources = CommonResourcesFolder, savedPatterns = HatchPatternsFolder;
    CommonResourcesFolder = fs::path(VIALTRO_BINARY_DIR) / "bin" / "Resources" / "Common" / "";
    HatchPatternsFolder = CommonResourcesFolder;
    StartGraphics();
    RegisterProgramServices();
    struct TStop {
        TPath Resources, Patterns;
        ~TStop()
        {
            StopGraphics();
            CommonResourcesFolder = Resources;
            HatchPatternsFolder = Patterns;
        }
    } stop{savedResources, savedPatterns};
    ASSERT_NO_FATAL_FAILURE(OpenSample());
    std::vector<QString> texts;
    QString fileTitle;
    int step = 0;
    QTimer finder;
    finder.setInterval(0);
    QObject::connect(&finder, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<QPrintDialog*>(modal); d && d->isVisible() && step == 0) {
            // The file printer chosen, as a user who prints to a file.
            if (auto* printers = d->findChild<QComboBox*>("printers"))
                printers->setCurrentIndex(printers->count() - 1);
            texts.push_back(d->windowTitle());
            for (auto* l : d->findChildren<QLabel*>())
                texts.push_back(l->text());
            for (auto* g : d->findChildren<QGroupBox*>())
                texts.push_back(g->title());
            for (auto* b : d->findChildren<QAbstractButton*>())
                texts.push_back(b->text());
            for (auto* c : d->findChildren<QComboBox*>())
                for (int i = 0; i < c->count(); ++i)
                    texts.push_back(c->itemText(i));
            for (auto* t : d->findChildren<QTabWidget*>())
                for (int i = 0; i < t->count(); ++i)
                    texts.push_back(t->tabText(i));
            step = 1;
            if (auto* browse = d->findChild<QToolButton*>("fileBrowser"))
                QMetaObject::invokeMethod(browse, "click", Qt::QueuedConnection);
        } else if (auto* f = qobject_cast<QFileDialog*>(modal); f && step == 1) {
            fileTitle = f->windowTitle();
            step = 2;
            f->reject();
        } else if (auto* d = qobject_cast<QPrintDialog*>(modal); d && step == 2) {
            finder.stop();
            d->reject();
        }
    });
    finder.start();
    Plan->findChild<QAction*>("mi_PrintPages")->trigger();
    finder.stop();
    ASSERT_EQ(step, 2) << "the print dialog or its file dialog did not show";
    const bool english = std::string(GetParam().Code) == "EN";
    const std::pair<QString, QString> expected[] = {
        {"Print", "Εκτύπωση"},
        {"Printer", "Εκτυπωτής"},
        {"Print to File (PDF)", "Εκτύπωση σε αρχείο (PDF)"},
        {"Output &file:", "&Αρχείο εξόδου:"},
        {"Print range", "Περιοχή εκτύπωσης"},
        {"&Options >>", "&Επιλογές >>"},
        {"Local file", "Τοπικό αρχείο"},
        {"Copies:", "Αντίτυπα:"},
        {"Cancel", "Άκυρο"},
    };
    const auto shown = [&](const QString& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    for (const auto& [en, el] : expected) {
        EXPECT_TRUE(shown(english ? en : el)) << (english ? en : el).toStdString();
        if (!english) {
            EXPECT_FALSE(shown(en)) << en.toStdString();
        }
    }
    for (const QString& t : texts)
        if (english) {
            EXPECT_FALSE(HasGreek(t)) << t.toStdString();
        }
    EXPECT_EQ(fileTitle.toStdString(), english ? "Print To File ..." : "Εκτύπωση σε αρχείο ...");
}

INSTANTIATE_TEST_SUITE_P(InterfaceLanguages, QtDialogTexts, ::testing::Values(English, Greek),
                         [](const auto& Info) { return std::string(Info.param.Code); });

// Qt's file dialog on a machine whose language is not the interface's: the
// English interface on a Greek machine showed the file list's types and
// dates in Greek ("Άγνωστο", "2/1/27 9:18 μ.μ."), from the machine's locale
// and the system's file-type descriptions, and the Greek interface on an
// English machine showed them in English. The dialogs of File > Save As,
// File > Open and the export to DXF are opened for real in a program started
// as the user starts it, on a machine of the row's locale, and every text
// they show is read.
#include "app/tests/started_program_fixture.h"

#include "ui/dialogs/shared_dialogs.h"
#include "ui/tests/widget_texts.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <QTreeView>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace vialtro;

namespace {

using vialtro::testing::HasGreek;

struct TMachineRow {
    const char* Name;
    const char* Interface;    // the interface's language
    const char* Environment;  // the machine's locale, as LANG and LC_ALL give it
    const char* SystemName;   // the name Qt gives that locale
    bool Greek;               // the file list in Greek
};

void PrintTo(const TMachineRow& Row, std::ostream* Out) { *Out << Row.Name; }

const TMachineRow Rows[] = {
    {"EnglishInterfaceOnAGreekMachine", "EN", "el_GR.UTF-8", "el_GR", false},
    {"GreekInterfaceOnAnEnglishMachine", "EL", "en_US.UTF-8", "en_US", true},
    {"GreekInterfaceOnAPlainMachine", "EL", "C.UTF-8", "C", true},
};

// The folder the dialogs show: the project, a drawing of 2500 bytes, a text
// file and a folder, all last changed on 5 March 2026 at 14:07.
const QDateTime Changed(QDate(2026, 3, 5), QTime(14, 7));

void Touch(const fs::path& Path)
{
    const std::chrono::sys_seconds time{std::chrono::seconds(Changed.toSecsSinceEpoch())};
    std::error_code ec;
    fs::last_write_time(Path, std::chrono::file_clock::from_sys(time), ec);
    ASSERT_FALSE(ec) << Path << ": " << ec.message();
}

// Every text of the open dialog: its title, labels, buttons and their tool
// tips, the entries of its lists and menus, and each cell of its file list
// by the entry's name and column (as "notes.txt/2").
struct TDialogTexts {
    std::vector<QString> All;
    std::map<std::string, QString> Cells;
};

TDialogTexts ReadDialog(QFileDialog& Dialog)
{
    TDialogTexts t;
    std::vector<std::pair<std::string, QString>> widgets;
    vialtro::testing::CollectWidgetTexts(Dialog, widgets);
    for (const auto& [name, text] : widgets)
        t.All.push_back(text);
    for (const QLineEdit* e : Dialog.findChildren<QLineEdit*>())
        t.All.push_back(e->text());
    for (QAction* a : Dialog.findChildren<QAction*>())
        t.All.push_back(a->text());
    if (auto* places = Dialog.findChild<QListView*>("sidebar"))
        for (int i = 0; i < places->model()->rowCount(); ++i)
            t.All.push_back(places->model()->index(i, 0).data().toString());
    if (auto* tree = Dialog.findChild<QTreeView*>("treeView")) {
        const QAbstractItemModel* model = tree->model();
        const QModelIndex root = tree->rootIndex();
        for (int c = 0; c < model->columnCount(root); ++c)
            t.All.push_back(model->headerData(c, Qt::Horizontal).toString());
        for (int r = 0; r < model->rowCount(root); ++r) {
            const std::string name = model->index(r, 0, root).data().toString().toStdString();
            for (int c = 0; c < model->columnCount(root); ++c) {
                const QString text = model->index(r, c, root).data().toString();
                t.All.push_back(text);
                t.Cells[name + "/" + std::to_string(c)] = text;
            }
        }
    }
    return t;
}

// The dialog has listed the folder with the details of every entry: the
// folder and the files its file type lets through.
bool Listed(const TDialogTexts& Texts)
{
    bool folder = false, file = false;
    for (const auto& [cell, text] : Texts.Cells) {
        const size_t slash = cell.rfind('/');
        const std::string name = cell.substr(0, slash), column = cell.substr(slash + 1);
        (name == "Survey" ? folder : file) = true;
        if ((column == "2" || column == "3") && text.isEmpty())
            return false;
    }
    return folder && file;
}

// The size of a file of a kibibyte or more as the interface's language
// writes it: in kibibytes or mebibytes with two decimals, with the Greek
// decimal comma or the English point.
std::string SizeText(uintmax_t Bytes, bool Greek)
{
    const bool mebibytes = Bytes >= 1024 * 1024;
    QString number = QString::number(static_cast<double>(Bytes) / (mebibytes ? 1024.0 * 1024.0 : 1024.0), 'f', 2);
    if (Greek)
        number.replace('.', ',');
    return (number + (mebibytes ? " MiB" : " KiB")).toStdString();
}

// Runs the command; on every turn of the event loop looks for the file
// dialog it opens, takes it to Folder, reads it once it has listed the
// folder and cancels it. Empty when the listing never came.
TDialogTexts RunDialog(const std::function<void()>& Command, const fs::path& Folder)
{
    TDialogTexts texts;
    bool moved = false;
    const QDeadlineTimer guard(60000);
    QTimer finder;
    finder.setInterval(0);
    QObject::connect(&finder, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        if (!moved) {
            d->setDirectory(QString::fromStdString(Folder.string()));
            moved = true;
            return;
        }
        TDialogTexts read = ReadDialog(*d);
        if (Listed(read) || guard.hasExpired()) {
            if (Listed(read))
                texts = std::move(read);
            finder.stop();
            d->reject();
        }
    });
    finder.start();
    Command();
    finder.stop();
    return texts;
}

struct FileDialogOnMachine : ::testing::TestWithParam<TMachineRow> {};

// The program the test started, on a machine of the row's locale: the test
// run again there.
void RunOnMachine(const TMachineRow& Row)
{
    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"LANGUAGE", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LC_COLLATE"})
        env.remove(variable);
    env.insert("LANG", Row.Environment);
    env.insert("LC_ALL", Row.Environment);
    env.insert("VIALTRO_MACHINE_LOCALE_RUN", "1");
    run.setProcessEnvironment(env);
    run.start(QCoreApplication::applicationFilePath(),
              {QString::fromStdString(std::string("--gtest_filter=") + test.test_suite_name() + "." + test.name())});
    // A bound on a run that hangs, not a wait: the run ends long before.
    ASSERT_TRUE(run.waitForFinished(600000));
    const QString output = QString::fromUtf8(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

}  // namespace

TEST_P(FileDialogOnMachine, TheFileListSpeaksTheInterfacesLanguageNotTheMachines)
{
    const TMachineRow& row = GetParam();
    if (QLocale::system().name() != row.SystemName) {
        ASSERT_EQ(std::getenv("VIALTRO_MACHINE_LOCALE_RUN"), nullptr)
            << "the machine's locale is " << QLocale::system().name().toStdString() << ", not " << row.SystemName;
        RunOnMachine(row);
        return;
    }
    vialtro::testing::TStartedProgram::TOptions options;
    options.WelcomeScreen = false;
    options.Language = row.Interface;
    vialtro::testing::TStartedProgram program(options);
    ASSERT_TRUE(program.Started);
    TMainForm* form = program.Main;
    form->show();
    const fs::path sourceRoot = fs::path(VIALTRO_TEST_DATA).parent_path().parent_path().parent_path();
    const fs::path folder = program.Root / "Work";
    fs::create_directories(folder / "Survey");
    fs::copy_file(sourceRoot / "samples" / "Sample.qzw", folder / "Sample.qzw");
    std::ofstream(folder / "notes.txt", std::ios::binary) << std::string(2500, 'a');
    std::ofstream(folder / "plan.dxf", std::ios::binary) << std::string(2500, ' ');
    ASSERT_TRUE(form->DoLoadFile(folder / "Sample.qzw"));
    form->InitializeProject();
    for (const char* entry : {"notes.txt", "plan.dxf", "Sample.qzw", "Survey"})
        ASSERT_NO_FATAL_FAILURE(Touch(folder / entry));

    const std::vector<std::pair<std::string, std::function<void()>>> routes = {
        {"File > Save As", [&] { form->Action("mi_SaveFileAs")->trigger(); }},
        {"File > Open", [&] { form->Action("mi_OpenFile")->trigger(); }},
        {"Export to DXF",
         [&] {
             std::string file;
             int32_t version = 0;
             AskDxfFileName(form->Project->FName.string(), file, version);
         }},
    };
    for (const auto& [route, command] : routes) {
        SCOPED_TRACE(route);
        const TDialogTexts texts = RunDialog(command, folder);
        ASSERT_TRUE(Listed(texts)) << "the dialog never listed the folder";
        // Each entry's size, type and date; the dialog's file type shows
        // the project or the drawing.
        for (const auto& [cell, text] : texts.Cells) {
            SCOPED_TRACE(cell + ": " + text.toStdString());
            const std::string name = cell.substr(0, cell.rfind('/'));
            const char column = cell.back();
            if (column == '1' && name != "Survey") {
                EXPECT_EQ(text.toStdString(), SizeText(fs::file_size(folder / name), row.Greek));
            }
            if (row.Greek && (column == '2' || column == '3')) {
                EXPECT_TRUE(HasGreek(text));
            }
            if (row.Greek && column == '3') {
                EXPECT_TRUE(text.contains("2:07"));
            }
            if (!row.Greek && column == '3') {
                EXPECT_EQ(text.toStdString(), "05/03/2026 14:07");
            }
        }
        if (row.Greek) {
            EXPECT_EQ(texts.Cells.at("Survey/2").toStdString(), "Φάκελος");
        } else {
            EXPECT_EQ(texts.Cells.at("Survey/2").toStdString(), "Folder");
            // No Greek letter anywhere in the dialog: the names shown are the
            // test's own, in Latin letters.
            for (const QString& text : texts.All)
                EXPECT_FALSE(HasGreek(text)) << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(MachineLocales, FileDialogOnMachine, ::testing::ValuesIn(Rows),
                         [](const auto& Info) { return std::string(Info.param.Name); });

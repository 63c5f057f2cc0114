#include "app/program_body.h"

#include "app/hidden_main_form.h"
#include "app/main_form.h"
#include "app/message_dialog.h"
#include "app/shared_forms.h"
#include "app/startup_checks.h"
#include "core/dde_service.h"
#include "core/folders.h"
#include "core/log.h"
#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "platform/process_info.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <exception>
#include <memory>

namespace vialtro {

namespace fs = std::filesystem;

namespace {

TVersionCheckStarter VersionCheckStarter = nullptr;

// The folders come first: the log lives in the settings folder.
bool StartInfrastructure()
{
    try {
        LogLine("Initializing I18N");
        LogLine("Initializing program directories");
        BuildProgramFolders();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    return true;
}

std::vector<fs::path> FileArguments(const QStringList& arguments)
{
    std::vector<fs::path> files;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        files.emplace_back(arguments[i].toStdString());
    return files;
}

}  // namespace

void SetVersionCheckStarter(TVersionCheckStarter starter) { VersionCheckStarter = starter; }

int RunProgram(int argc, char** argv)
{
    if (!StartInfrastructure())
        return 1;

    QApplication application(argc, argv);
    SetMessageBoxHandler(ShowMessageDialog);
    const std::vector<fs::path> files = FileArguments(QCoreApplication::arguments());
    bool failed = false;

    // An external splash program may leave a window open for the program to
    // close. No such program exists for this platform, so there is none to find.
    LogLine("Checking for splash screen");

    LogLine("Checking for running instances");
    const auto runtimeFolder = platform::UserRuntimeDir();
    TInstanceCheckResult instance;
    if (runtimeFolder) {
        instance = CheckRunningInstance(*runtimeFolder, files);
    } else {
        LogLine("Single-instance lock not available");
        instance.Outcome = TInstanceCheck::First;
    }
    if (instance.Outcome == TInstanceCheck::HandedOver) {
        LogLine("Files handed to the running instance");
        return 0;
    }
    if (instance.Outcome == TInstanceCheck::Refused) {
        ShowMessageBox(TranslateText("Το πρόγραμμα τρέχει ήδη."), TMsgKind::Error);
        failed = true;
    }

    LogLine("Checking for read only media");
    if (!SettingsFolderWritable(SettingsFolder)) {
        ShowMessageBox(TranslateText("Το πρόγραμμα τρέχει μόνο από μέσο στο οποίο έχετε δικαίωματα εγγραφής."),
                       TMsgKind::Error);
        failed = true;
    }
    if (failed)
        return 1;

    // The request service answers only in the instance that holds the lock,
    // so that a second start never takes the socket of the first.
    TDdeService dde;
    std::unique_ptr<QSocketNotifier> ddeNotifier;
    if (runtimeFolder && instance.Lock) {
        LogLine("Initializating DDE");
        auto open = [](const fs::path& file) {
            return !MainFormList.empty() && MainFormList.front()->OpenRequestedFile(file);
        };
        if (dde.Start(*runtimeFolder, open)) {
            ddeNotifier = std::make_unique<QSocketNotifier>(dde.Descriptor(), QSocketNotifier::Read);
            QObject::connect(ddeNotifier.get(), &QSocketNotifier::activated, [&dde] { dde.ProcessPending(); });
        } else {
            LogLine("DDE service not started");
        }
    }

    LogLine("Initializating application");
    LogLine("Creating forms");
    QApplication::setApplicationName(QString::fromStdString(ProductFolderName));
    QApplication::setApplicationDisplayName(QString::fromStdString(ProductFolderName));
    auto hidden = std::make_unique<THiddenMainForm>();
    CreateSharedForms(hidden.get());
    auto* mainForm = new TMainForm();  // deletes itself when closed

    LogLine("Forms created");
    mainForm->show();

    if (VersionCheckStarter &&
        VersionCheckDue(AutomaticVersionCheck, AutomaticVersionCheckInterval, LastCheckedVersion, DateTimeNow()))
        VersionCheckStarter();

    LogLine("Application running");
    int rc = QApplication::exec();

    // Main windows that are still open go before the application object.
    while (!MainFormList.empty())
        delete MainFormList.back();
    ddeNotifier.reset();
    dde.Stop();
    SetMessageBoxHandler(nullptr);
    return rc;
}

}  // namespace vialtro

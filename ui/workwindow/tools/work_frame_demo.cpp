// The test main window for trying the dock sites and the work-window frame
// by hand: tool windows dock, float and become tabs; the layout menu applies
// the built-in and stored layouts; at exit the arrangement is written to
// Vialtro.ini in the folder given (or beside the program) and restored at
// the next start. With --screenshot FILE the window is drawn to FILE; with
// --quit-after N it closes itself after N seconds.
#include "core/log.h"
#include "core/program_settings.h"
#include "ui/dock_layouts/vialtro_dock_settings.h"
#include "ui/docking/dock_common.h"
#include "ui/icons/image_manager.h"
#include "ui/workwindow/test_main_window.h"

#include <QApplication>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

#include <filesystem>

using namespace vialtro;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QStringList args = QCoreApplication::arguments();
    QString screenshot;
    if (int i = args.indexOf("--screenshot"); i >= 0 && i + 1 < args.size()) {
        screenshot = args[i + 1];
        args.remove(i, 2);
    }
    int quitAfter = 0;
    if (int i = args.indexOf("--quit-after"); i >= 0 && i + 1 < args.size()) {
        quitAfter = args[i + 1].toInt();
        args.remove(i, 2);
    }
    const std::filesystem::path folder =
        args.size() > 1 ? std::filesystem::path(args[1].toStdString())
                        : std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    std::filesystem::create_directories(folder / "Resources" / "Common");
    RegisterProgramIcons(folder / "Resources" / "Common");
    const QScreen* screen = QGuiApplication::primaryScreen();
    const TScreenSize size{screen ? screen->size().width() : 1920, screen ? screen->size().height() : 1080};
    BuildDockSettingsList(size.Width, size.Height);
    RegisterDockSettingsFileClient();
    const std::filesystem::path ini = folder / "Vialtro.ini";
    try {
        ReadProgramSettings(ini, size);
    } catch (const std::exception& e) {
        LogLine(std::string("Settings: ") + e.what());
    }
    LogLine("Getting dock images");
    InitializeDockCommon(screen ? screen->logicalDotsPerInch() : 96);

    int result = 0;
    {
        TTestMainWindow window;
        window.resize(1100, 720);
        window.show();
        window.ApplyLayout(*AppliedDockSettings);
        if (!screenshot.isEmpty()) {
            QTimer::singleShot(500, &window, [&] {
                window.grab().save(screenshot);
                window.close();
            });
        }
        if (quitAfter > 0)
            QTimer::singleShot(quitAfter * 1000, &window, [&] { window.close(); });
        // The window took its layout when it was closed; taken again here,
        // after the floating tool windows went hidden with it, they would be
        // written as hidden.
        result = app.exec();
        try {
            WriteProgramSettings(ini);
        } catch (const std::exception& e) {
            LogLine(std::string("Settings: ") + e.what());
        }
    }
    FinalizeDockCommon();
    FreeDockSettingsList();
    FreeProgramIcons();
    return result;
}

#pragma once
// The Qt application of a benchmark program that draws widgets.
#include <QApplication>

#include <cstdlib>

namespace vialtro::bench {

// Made at the first call and kept to the end of the process: a static
// application object would be destroyed at exit after Qt's own data and
// crash there, failing the run that had measured well. Without a display
// (DISPLAY and WAYLAND_DISPLAY unset or empty) and with no platform chosen
// (QT_QPA_PLATFORM), the program runs on Qt's offscreen platform, so that
// it runs headless as on servers and in CI.
inline QApplication& BenchApplication()
{
    static QApplication* app = [] {
        const auto set = [](const char* name) {
            const char* v = std::getenv(name);
            return v && *v;
        };
        if (!set("QT_QPA_PLATFORM") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
            ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "vialtro_benchmark";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

}  // namespace vialtro::bench

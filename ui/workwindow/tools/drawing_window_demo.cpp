// A window for trying the editing of the work windows by hand: the drawing
// menu "Σχέδιο" draws lines, rectangles, polygons, circles and arcs point by
// point; the right button gives the popup of the edit commands (move,
// rotate, scale, mirror, copy, paste, measure, zoom window); Edit has undo,
// redo and the repeat of the last command (also Enter). With
// --screenshot FILE the window is drawn to FILE after a short scripted
// session; with --quit-after N it closes itself after N seconds.
#include "core/program_globals.h"
#include "engine/qt/polyra_control.h"
#include "document/undo.h"
#include "engine/vectors.h"
#include "graphics/drawing.h"
#include "graphics/drawing_circle.h"
#include "graphics/drawing_layer.h"
#include "graphics/drawing_line.h"
#include "graphics/line_type.h"
#include "graphics/screen_drawing.h"
#include "ui/controls/drawing_tables.h"
#include "ui/workwindow/command_replay.h"
#include "ui/workwindow/drawing_test_form.h"
#include "ui/workwindow/menu_tools.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>

using namespace vialtro;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QStringList args = QCoreApplication::arguments();
    QString screenshot;
    if (int i = args.indexOf("--screenshot"); i >= 0 && i + 1 < args.size())
        screenshot = args[i + 1];
    int quitAfter = 0;
    if (int i = args.indexOf("--quit-after"); i >= 0 && i + 1 < args.size())
        quitAfter = args[i + 1].toInt();
    BuildGammaTable();
    LoadMarkerImages();
    CreateLineTypes();
    InitDrawingColors();
    InitLineWidths();
    InstallCommandReplay();
    int result = 0;
    {
        QMainWindow window;
        window.setWindowTitle("Vialtro");
        auto* form = new TDrawingTestForm(&window);
        form->ParentForm = &window;
        auto* replay = new TCommandReplay(&window);
        replay->ClientForm = [form] { return form; };
        window.setCentralWidget(form);
        QMenuBar* bar = window.menuBar();
        TMenuItem* edit = AddMenuItem(bar, 0, "Επεξεργασία", nullptr, "", 1);
        AddMenuItem(edit, 0, "Αναίρεση", [form] {
            form->GetUndo()->UndoAction();
            form->View->TGrx::ChangeWorld();
        }, "Ctrl+Z", 0);
        AddMenuItem(edit, 0, "Επανάληψη αναίρεσης", [form] {
            form->GetUndo()->RedoAction();
            form->View->TGrx::ChangeWorld();
        }, "Ctrl+Y", 0);
        edit->menu()->addAction(replay->mi_ReplayLastCommand);
        bar->addMenu(form->CommonMenu());
        window.resize(1000, 700);
        window.show();
        if (!screenshot.isEmpty()) {
            // A short session: a polygon, a circle, a line selected and moved.
            TDrawingLayer& layer = *form->OwnDrawing->GetDefaultLayer();
            TDrawingLine& l = *layer.NewLine();
            for (auto [x, y] : {std::pair{-80.0, -40.0}, {-20.0, 30.0}, {40.0, -10.0}, {90.0, 50.0}})
                l.AddPoint(-1, x, y, 0, false);
            l.SetColor(0x00FF80);
            l.ReCalcLimits();
            TDrawingCircle& c = *layer.NewArc();
            c.SetPoint(0, {30, 20});
            c.SetRad(25);
            c.SetClosed(true);
            c.SetColor(0xFF8000);
            c.ReCalcLimits();
            l.SelectItem();
            form->StartEditCommand(106);
            form->MoveSelectedClick(-20, 30);
            QTimer::singleShot(300, [&] {
                form->DownPos = polyra::vcVector2(10, 60);
                form->PointerMove(form->PolyraControl->width() / 2 + 120, form->PolyraControl->height() / 2 - 120);
                form->PolyraControl->repaint();
                window.grab().save(screenshot);
                app.quit();
            });
        }
        if (quitAfter > 0)
            QTimer::singleShot(quitAfter * 1000, &app, &QApplication::quit);
        result = app.exec();
    }
    FreeLineTypes();
    FreeMarkerImages();
    return result;
}

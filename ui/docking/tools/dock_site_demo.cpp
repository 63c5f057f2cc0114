// A window with the test dock site for trying the docking core by hand:
// three docked forms in a left panel, the panel's splitter with its
// minimise button, and an empty client area. The icons are drawn (or
// loaded) in Resources/Common beside the program.
#include "ui/docking/dock_common.h"
#include "ui/docking/splitter_ex.h"
#include "ui/docking/test_dock_site.h"
#include "ui/icons/image_manager.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStyleFactory>

#include <filesystem>

using namespace vialtro;

namespace {

class TForm : public TDockableForm {
public:
    TForm(const char* Caption, QColor Colour)
    {
        setWindowTitle(QString::fromUtf8(Caption));
        // A child widget lets its parent show through unless it fills its background, and then the
        // palette's Window colour would not be seen.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Colour);
        setPalette(p);
    }
};

// Lets the splitter collapse and reopen a panel, with width 0 as the collapsed state. Minimize
// stores the width before setting 0, so a panel of 320 comes back as 320 on Restore; call it only
// while HasExtent holds, or Kept becomes 0. Panel and Host are borrowed and must be set first.
struct TPanelLink : IDockSplitterPanel {
    QWidget* Panel = nullptr;
    TAlignedHost* Host = nullptr;
    int Kept = 320;
    void Minimize() override
    {
        Kept = Panel->width();
        Panel->resize(0, Panel->height());
        Host->Realign();
    }
    void Restore() override
    {
        Panel->resize(Kept, Panel->height());
        Host->Realign();
    }
    bool HasExtent() const override { return Panel->width() > 0; }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const std::filesystem::path folder =
        std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "Resources" / "Common";
    std::filesystem::create_directories(folder);
    RegisterProgramIcons(folder);
    // Comes before the windows are built and DockMetrics is read. Without a screen, 96 dots per
    // inch is assumed.
    InitializeDockCommon(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->logicalDotsPerInch() : 96);

    TAlignedHost window;
    window.setWindowTitle("Dock site");
    window.resize(820, 520);
    auto* site = new TTestDockSite(&window);
    site->resize(320, 520);
    SetControlAlign(*site, alLeft);
    auto* splitter = new TDockSplitter(&window);
    splitter->resize(DockMetrics.DockPanelSplitterSize, 520);
    splitter->SetAlign(alLeft);
    auto* client = new QLabel("Work window", &window);
    client->setAlignment(Qt::AlignCenter);
    SetControlAlign(*client, alClient);
    TPanelLink link;
    link.Panel = site;
    link.Host = &window;
    splitter->Panel = &link;
    // The cast holds because this handler is attached only to a TDockSplitter.
    splitter->OnMoved = [](TSplitterEx& s) { static_cast<TDockSplitter&>(s).UpdateDockBounds(); };
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [splitter] { splitter->DoHotTimer(); });
    timer.start(50);

    auto* a = new TForm("Μηνύματα", QColor(250, 250, 250));
    auto* b = new TForm("Ιδιότητες αντικειμένων", QColor(255, 255, 240));
    auto* c = new TForm("Διάγραμμα", QColor(240, 248, 255));
    // Each later form names the one docked before it, so the order of these calls fixes the stack
    // in the panel.
    site->DockForm(*a, alTop, nullptr);
    site->DockForm(*b, alBottom, a);
    site->DockForm(*c, alBottom, b);
    window.Realign();
    window.show();
    // The exit code is kept so that the dock core and then the icons can be released, in reverse
    // order of their set-up, before returning.
    const int result = app.exec();
    FinalizeDockCommon();
    FreeProgramIcons();
    return result;
}

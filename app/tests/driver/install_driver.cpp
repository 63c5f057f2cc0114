// A user's hand for the install test, loaded into the installed program
// (LD_PRELOAD) before it starts: it knows nothing of the program but the
// names of two menu entries and a button, and works its window as a user
// does. Once the
// project is open it chooses View > 3D, then the 3D window's File > Export
// to OBJ (the 3D object shown is written into VIALTRO_DRIVE_DONE), types
// the file name VIALTRO_DRIVE_OBJ into the file dialog and accepts it; every message box shown meanwhile is written, a line each,
// into VIALTRO_DRIVE_SAID and answered with its default button. When the
// model and its material file are written, or after VIALTRO_DRIVE_SECONDS
// (60), the program is asked to quit. With VIALTRO_DRIVE_QUIT_WHEN_OPEN
// instead, it asks the program to quit as soon as its main window runs
// with the project open (a message box shown meanwhile is handled as
// above). Without either it does nothing.
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

QAction* Action(const char* Name)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = w->findChild<QAction*>(QString::fromLatin1(Name)); a && a->isEnabled() && a->isVisible())
            return a;
    return nullptr;
}

void Say(const QString& Text)
{
    QFile said(QString::fromLocal8Bit(std::getenv("VIALTRO_DRIVE_SAID")));
    if (said.fileName().isEmpty() || !said.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&said) << QString(Text).replace('\n', ' ') << '\n';
}

// What the driver did, for the test's log.
void Shown(const QString& Text)
{
    QFile done(QString::fromLocal8Bit(std::getenv("VIALTRO_DRIVE_DONE")));
    if (done.fileName().isEmpty() || !done.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&done) << Text << '\n';
}

void Drive()
{
    const char* target = std::getenv("VIALTRO_DRIVE_OBJ");
    const char* quitWhenOpen = std::getenv("VIALTRO_DRIVE_QUIT_WHEN_OPEN");
    const bool justOpen = (!target || !*target) && quitWhenOpen && *quitWhenOpen;
    if ((!target || !*target) && !justOpen)
        return;
    const QString obj = justOpen ? QString() : QString::fromLocal8Bit(target);
    const char* seconds = std::getenv("VIALTRO_DRIVE_SECONDS");
    const int limit = (seconds && std::atoi(seconds) > 0 ? std::atoi(seconds) : 60) * 1000 / 100;
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(100);
    auto step = std::make_shared<int>(0);
    auto ticks = std::make_shared<int>(0), settled = std::make_shared<int>(0);
    auto sizes = std::make_shared<std::array<qint64, 2>>();
    QObject::connect(timer, &QTimer::timeout, [timer, obj, justOpen, step, ticks, settled, sizes, limit] {
        std::array<qint64, 2>& last = *sizes;
        const auto quit = [timer] {
            timer->stop();
            QTimer::singleShot(0, [] { QCoreApplication::quit(); });
        };
        if (++*ticks > limit) {
            Say("the driver gave up at step " + QString::number(*step));
            quit();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
            Say(box->text());
            if (QAbstractButton* b = box->defaultButton() ? box->defaultButton() : box->buttons().value(0))
                b->click();
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && dialog->isVisible()) {
            // The name typed into the dialog's field, as a user does.
            dialog->selectFile(obj);
            if (auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(obj);
            if (dialog->selectedFiles().contains(obj))
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            return;
        }
        if (auto* other = qobject_cast<QDialog*>(modal); other && other->isVisible()) {
            // The program's own message window: what it says, then closed.
            QStringList texts;
            for (QLabel* l : other->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    texts << l->text();
            Say(other->windowTitle() + ": " + texts.join(" "));
            QMetaObject::invokeMethod(other, "reject", Qt::QueuedConnection);
            return;
        }
        if (modal)
            return;
        // Each entry chosen from the event loop, as a click: a dialog it
        // opens runs its own loop, in which this timer goes on.
        const auto choose = [](QAction* a) { QMetaObject::invokeMethod(a, "trigger", Qt::QueuedConnection); };
        switch (*step) {
        case 0:  // the main window with its project
            // Its own event loop running, the start done (not a loop a
            // progress window turns while the project opens).
            if (justOpen) {
                if (QThread::currentThread()->loopLevel() == 1 && Action("mi_Show3d"))
                    quit();
                break;
            }
            if (QAction* a = Action("mi_Show3d")) {
                choose(a);
                ++*step;
            }
            break;
        case 1:  // the 3D window, the object it shows
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* b = w->findChild<QToolButton*>("tbCurrentT3dObject"); b && b->isEnabled()) {
                    Shown("3D object: " + b->text());
                    ++*step;
                    break;
                }
            break;
        case 2:  // File > Export to OBJ
            if (QAction* a = Action("mi_ExportOBJ")) {
                choose(a);
                ++*step;
            }
            break;
        default: {  // the model and its materials written, their sizes settled
            const qint64 sizes[2] = {
                QFileInfo(obj).size(),
                QFileInfo(QFileInfo(obj).path() + "/" + QFileInfo(obj).completeBaseName() + ".mtl").size()};
            *settled = sizes[0] > 0 && sizes[1] > 0 && sizes[0] == last[0] && sizes[1] == last[1] ? *settled + 1 : 0;
            last[0] = sizes[0];
            last[1] = sizes[1];
            if (*settled >= 5)
                quit();
            break;
        }
        }
    });
    timer->start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Drive)

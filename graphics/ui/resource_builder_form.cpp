/*
 * Lets a developer edit a pack configuration, verify it and build it in one window. The form owns
 * the builder: loading fills the memo and sets the builder's current file, while verifying and
 * building hand it the memo's text. The builder answers through callbacks that show errors, log
 * lines and progress. Status texts and enabled actions are derived from the builder's state in
 * UpdateControls, which therefore has to run after that state changes.
 */
#include "graphics/ui/resource_builder_form.h"

#include "core/file_error_text.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "platform/atomic_file.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

namespace vialtro {

TResourceBuilderForm::TResourceBuilderForm(QWidget* owner) : QDialog(owner)
{
    setObjectName("ResourceBuilderForm");
    setWindowTitle("Resource Builder");
    resize(640, 480);
    // The widgets made here have the dialog or one of its children as their Qt parent and are
    // deleted with it, so the raw pointers need no cleanup.
    auto* menu = new QMenuBar(this);
    QMenu* file = menu->addMenu("&File");
    miOpen = file->addAction("Open...");
    file->addSeparator();
    miSave = file->addAction("Save");
    miSaveAs = file->addAction("Save &As...");
    file->addSeparator();
    miExit = file->addAction("E&xit");
    QMenu* resources = menu->addMenu("&Resources");
    miVerify = resources->addAction("&Verify");
    miBuild = resources->addAction("&Build");

    tbToolBar = new QToolBar(this);
    tbOpen = tbToolBar->addAction("Open");
    tbOpen->setToolTip("Open configuration file");
    tbSave = tbToolBar->addAction("Save");
    tbSave->setToolTip("Save configuration file");
    tbToolBar->addSeparator();
    tbVerify = tbToolBar->addAction("Verify");
    tbVerify->setToolTip("Verify configuration file");
    tbBuild = tbToolBar->addAction("Build");
    tbBuild->setToolTip("Build package(s)");

    spSplitter = new QSplitter(Qt::Vertical, this);
    meConfiguration = new QPlainTextEdit(spSplitter);
    meConfiguration->setObjectName("meConfiguration");
    meConfiguration->setLineWrapMode(QPlainTextEdit::NoWrap);
    meLog = new QPlainTextEdit(spSplitter);
    meLog->setObjectName("meLog");
    meLog->setReadOnly(true);
    // Spare height is shared 3 to 2 between configuration and log: 100 extra pixels give about 60
    // and 40.
    spSplitter->setStretchFactor(0, 3);
    spSplitter->setStretchFactor(1, 2);

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setSizeGripEnabled(false);
    FilePanel = new QLabel(sbStatusBar);
    StatePanel = new QLabel(sbStatusBar);
    pbProgressBar = new QProgressBar(sbStatusBar);
    pbProgressBar->setRange(0, 100);
    pbProgressBar->setTextVisible(false);
    sbStatusBar->addWidget(FilePanel, 1);
    sbStatusBar->addWidget(StatePanel, 2);
    sbStatusBar->addPermanentWidget(pbProgressBar, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menu);
    layout->addWidget(tbToolBar);
    layout->addWidget(spSplitter, 1);
    layout->addWidget(sbStatusBar);

    connect(miOpen, &QAction::triggered, this, &TResourceBuilderForm::OpenClick);
    connect(tbOpen, &QAction::triggered, this, &TResourceBuilderForm::OpenClick);
    connect(miSave, &QAction::triggered, this, &TResourceBuilderForm::SaveClick);
    connect(tbSave, &QAction::triggered, this, &TResourceBuilderForm::SaveClick);
    connect(miSaveAs, &QAction::triggered, this, &TResourceBuilderForm::SaveAsClick);
    connect(miExit, &QAction::triggered, this, &QDialog::accept);
    // The lambdas drop the checked flag that triggered carries. Connected directly, Process would
    // take that flag for Compile and the menu could not choose between verifying and building.
    connect(miVerify, &QAction::triggered, this, [this] { Process(false); });
    connect(tbVerify, &QAction::triggered, this, [this] { Process(false); });
    connect(miBuild, &QAction::triggered, this, [this] { Process(true); });
    connect(tbBuild, &QAction::triggered, this, [this] { Process(true); });

    // Set before any action can start the builder. The two callbacks that capture this rely on
    // Builder being a member of the form.
    Builder.OnError = [](const std::string& text) { ShowMessageBox(text, TMsgKind::Error); };
    Builder.OnLog = [this](const std::string& line) { meLog->appendPlainText(QString::fromStdString(line)); };
    Builder.OnProgress = [this](int32_t percent) {
        pbProgressBar->setValue(percent);
        // Paints at once; a queued update would wait until the builder returns control to the
        // event loop.
        repaint();
    };
    // Puts the actions and panels into their state for no loaded file.
    UpdateControls();
}

QString TResourceBuilderForm::FileFilter() const
{
    // Qt separates the filters with ";;" and offers the first one initially, here the one for
    // *.cfg.
    return QString::fromStdString(TranslateText("Αρχεία resource configuration") + " (*.cfg);;" +
                                  TranslateText("Όλα τα αρχεία") + " (*)");
}

bool TResourceBuilderForm::LoadFile(const std::string& FileName)
{
    std::ifstream in(FileName, std::ios::binary);
    // Leaves before anything is changed, so a file that cannot be opened keeps the earlier text,
    // name and state.
    if (!in)
        return false;
    std::stringstream text;
    // An empty file sets the fail bit of the string stream, but str() still gives the empty text,
    // so it loads as an empty memo.
    text << in.rdbuf();
    meConfiguration->setPlainText(QString::fromStdString(text.str()));
    // State and name must be set before UpdateControls, which reads both to fill the panels and
    // enable the actions.
    Builder.CurrentFile.State = fsReady;
    Builder.CurrentFile.Name = FileName;
    UpdateControls();
    return true;
}

bool TResourceBuilderForm::SaveFile(const std::string& FileName)
{
    // The memo gives LF between lines whatever the loaded file had, so "a\nb" is written as
    // "a\r\nb".
    const std::string text = meConfiguration->toPlainText().replace("\n", "\r\n").toStdString();
    // The error code tests true on failure, so the box appears only then.
    if (std::error_code ec = platform::WriteFileAtomically(FileName, text)) {
        ShowMessageBox(FileErrorText(TFileStep::WriteFile, FileName, ec), TMsgKind::Error);
        return false;
    }
    return true;
}

void TResourceBuilderForm::OpenClick()
{
    const QString name = QFileDialog::getOpenFileName(
        this, QString(), QString::fromStdString(DevelopmentResourcesFolder.string()), FileFilter());
    if (!name.isEmpty())
        LoadFile(name.toStdString());
}

void TResourceBuilderForm::SaveClick()
{
    // Without a loaded file there is no name to save under.
    if (Builder.CurrentFile.State != fsNone)
        SaveFile(Builder.CurrentFile.Name);
}

void TResourceBuilderForm::SaveAsClick()
{
    QFileDialog dialog(this);
    dialog.setNameFilter("Resource configuration file (*.cfg);;Any file (*)");
    if (const QString file = AskFileToWrite(dialog); !file.isEmpty())
        SaveFile(file.toStdString());
}

void TResourceBuilderForm::Process(bool Compile)
{
    // Takes the memo's present text, so edits count without being saved first.
    const std::string text = meConfiguration->toPlainText().toStdString();
    // When the builder answers false the controls are not refreshed, and the panels keep what they
    // showed.
    if (Builder.Process(SplitConfigurationLines(text), Compile))
        UpdateControls();
}

void TResourceBuilderForm::UpdateControls()
{
    const bool loaded = Builder.CurrentFile.State != fsNone;
    // Open, Save As and Exit are not in this list and stay available without a file.
    for (QAction* a : {miSave, tbSave, miVerify, tbVerify, miBuild, tbBuild})
        a->setEnabled(loaded);
    FilePanel->setText(QString::fromStdString(Builder.FileStatusText()));
    StatePanel->setText(QString::fromStdString(Builder.StateStatusText()));
    // Each refresh also empties the bar, so a successful run ends with it at 0, not 100.
    pbProgressBar->setValue(0);
}

}  // namespace vialtro

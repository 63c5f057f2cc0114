#pragma once
// TResourceBuilderForm: the developer's window of the resource pack builder
// ("Resource Builder (*)" of the main window): the configuration above its
// log, a tool bar and menus to open, save, verify and build, and a status
// bar with the file, the state and the progress.
#include "graphics/resource_builder.h"

#include <QDialog>

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QStatusBar;
class QToolBar;

namespace vialtro {

class TResourceBuilderForm : public QDialog {
    Q_OBJECT
public:
    explicit TResourceBuilderForm(QWidget* owner = nullptr);

    // The file into the configuration memo; state Ready.
    bool LoadFile(const std::string& FileName);
    // The memo into a file, written safely; false (with the error box) when
    // it cannot be written.
    bool SaveFile(const std::string& FileName);
    // Verification, and with Compile the build, of the memo's text.
    void Process(bool Compile);
    void UpdateControls();

    QPlainTextEdit* meConfiguration = nullptr;
    QPlainTextEdit* meLog = nullptr;
    QSplitter* spSplitter = nullptr;
    QToolBar* tbToolBar = nullptr;
    QAction* tbOpen = nullptr;
    QAction* tbSave = nullptr;
    QAction* tbVerify = nullptr;
    QAction* tbBuild = nullptr;
    QAction* miOpen = nullptr;
    QAction* miSave = nullptr;
    QAction* miSaveAs = nullptr;
    QAction* miExit = nullptr;
    QAction* miVerify = nullptr;
    QAction* miBuild = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    QLabel* FilePanel = nullptr;
    QLabel* StatePanel = nullptr;
    QProgressBar* pbProgressBar = nullptr;
    TResourceBuilder Builder;

private:
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    QString FileFilter() const;
};

}  // namespace vialtro

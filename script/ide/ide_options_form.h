#pragma once
// The options dialog of the script IDE: editor settings of console and
// file pages, colour schemes or the user's own colours per element, run
// settings, with a live preview of both page kinds.
#include "script/editor/editor_options.h"
#include "script/ide/ide_options.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vialtro {

class TEditor;
class TEditorPageFull;
class TEditorPageLine;
class TIDEMainForm;

class TIDEOptionsForm : public QDialog {
    Q_OBJECT
public:
    explicit TIDEOptionsForm(QWidget* parent = nullptr);
    ~TIDEOptionsForm() override;

    void FillPredefinedColors();
    void ReadOptions();
    // False when a number field holds no whole number (nothing written then
    // past that field).
    bool WriteOptions();
    void UpdatePreview();
    void ShowElementAttributes();
    void AttributeChanged();
    void CopyPredefined();
    void PreviewPageChange();
    // The options the dialog's copies would apply.
    void Apply(TIDEMainForm& ide);

    TEditor* Editor = nullptr;
    TEditorPageLine* PageLine = nullptr;
    TEditorPageFull* PageFull = nullptr;
    int PageType = 1;
    bool SuspendPreview = true;
    TEditorOptions EditorOptions;
    TIDEOptions IDEOptions;

    QTabWidget* Pages = nullptr;
    QLineEdit* edTabLength = nullptr;
    QCheckBox *cbAutoIndent = nullptr, *cbBackspaceUnindents = nullptr, *cbDoubleBuffered = nullptr,
              *cbHideTabOnSinglePage = nullptr, *cbRestoreDebugLayout = nullptr, *cbAutoSaveFiles = nullptr,
              *cbAutoSaveDesktop = nullptr;
    QRadioButton *rbPredefined = nullptr, *rbCustom = nullptr;
    QComboBox *cbPredefined = nullptr, *cbElement = nullptr, *cbColor = nullptr;
    QPushButton* bnCopyPredefined = nullptr;
    QCheckBox *cbBold = nullptr, *cbItalic = nullptr, *cbUnderline = nullptr;
    QCheckBox *cbDisplayLineNumbers = nullptr, *cbDrawSeparatorLine = nullptr, *cbUseSyntaxHighlight = nullptr;
    QCheckBox *cbRunInThread = nullptr, *cbProcessMessages = nullptr;
    QLineEdit* edProcessMessagesInterval = nullptr;
    QPushButton *bnOk = nullptr, *bnCancel = nullptr;

private:
    void SelectColor(TColorValue color);
    TColorValue ChosenColor() const;
};

// The options command: the dialog over the IDE's options; on OK the IDE
// and its editor take them.
void RunIDEOptionsDialog(TIDEMainForm& ide);

}  // namespace vialtro

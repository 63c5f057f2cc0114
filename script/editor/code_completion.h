#pragma once
// The code-completion popup of the script editors: the members of the
// structure type before the last dot, or every name visible at the caret,
// in groups with header rows; or, when the text cannot be typed, the
// reason. Its private run time has passed the edited file through type
// inference up to the caret's row, or is the live run time of a console.
#include "script/editor/editor_options.h"

#include <QColor>
#include <QListView>
#include <QPlainTextEdit>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QStandardItemModel;

namespace vialtro {

class TRunTime;
class TSymbolTable;
class TSyntaxEdit;
class TType;

struct TCodeCompletionColumn {
    std::string Text;
    int TextHeight = 11;
    uint8_t TextStyle = 0;  // TFontStyle bits
    QColor TextColor;
    int Size = -1;  // pixels, -1 for the width of the text
};

struct TCodeCompletionLevelStackEntry {
    int Level = 0;
    bool Entering = false;
    bool Leaving = false;
};

struct TCodeCompletionRow {
    int Level = 0;
    std::vector<TCodeCompletionLevelStackEntry> Levels;
    bool Selectable = true;
    int Height = 16;
    QColor Color;
    std::vector<TCodeCompletionColumn> Columns;
    std::string FillText;
    int FillOffset = 0;

    void EnterLevel();
    TCodeCompletionColumn& AddColumn(std::string text, int textHeight, uint8_t textStyle, QColor textColor,
                                     int size = -1);
};

// Drawing settings of the list.
inline constexpr bool ShowLevelIndent = true;
inline constexpr int LevelIndent = 16;
inline constexpr bool ShowTreeLines = true;
inline constexpr int TreeLineOffset = 8;
inline constexpr int TreeTickLength = 4;
inline constexpr int MaxCompletionHeight = 512;

class TIDECodeCompletionListBox : public QListView {
    Q_OBJECT
public:
    explicit TIDECodeCompletionListBox(QWidget* parent);

    std::vector<TCodeCompletionRow> Rows;
    std::string Filter;

    TCodeCompletionRow& AddRow(int level, bool selectable, int height, QColor color);
    void LeaveLevel();
    void FillControl();
    void FillType(const TType* form, int code, int level);
    void FillScope(TSymbolTable* scope, int code, int level);
    void FillAsType(const TType* form, const std::string& filter);
    void FillAsScope(TSymbolTable* scope, const std::string& filter);
    void FillAsTypes(const std::vector<TType*>& types, const std::string& filter);
    bool GetFillInfo(std::string& fillText, int& fillOffset) const;
    void CalculateSize(int& maxWidth, int& maxHeight) const;
    // The selected row, -1 for none.
    int Selected() const;
    void Select(int row);
    void DoDown();
    void DoUp();
    void DoPageDown();
    void DoPageUp();
    bool PerformKeyDown(int key);
    std::function<void()> OnChoose;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QStandardItemModel* FModel;
};

// The run time a popup inspects: a private one that has passed the edited
// file through type inference up to the caret's row, or a private monitor
// on the state of a live run time that does not run (a console, a paused
// run).
struct TPopupRunTime {
    TPopupRunTime();
    ~TPopupRunTime();
    TPopupRunTime(const TPopupRunTime&) = delete;
    TPopupRunTime& operator=(const TPopupRunTime&) = delete;
    void CreateRunTime(TRunTime* live);
    void FreeRunTime();

    std::unique_ptr<TRunTime> OwnRunTime;
    TRunTime* RunTime = nullptr;
    TRunTimeClass RunTimeClass;
    std::string SourceFile;
    int SourceLine = 0;  // the caret's row, from 0
    std::string SourceText;
};

class TIDECodeCompletionForm : public QWidget, public TPopupRunTime {
    Q_OBJECT
public:
    explicit TIDECodeCompletionForm(QWidget* owner);
    ~TIDECodeCompletionForm() override;

    TSyntaxEdit* Editor = nullptr;
    bool Evaluate = false;
    QPoint Position;
    int Mode = 0;
    TIDECodeCompletionListBox* lxInformation = nullptr;
    QPlainTextEdit* meErrorMessage = nullptr;
    std::function<void(const std::string& text, int offset)> OnInsertText;
    bool CodeCompletionTypes = false;
    std::vector<TType*> Types;

    bool Change(const std::string& textSection, bool start);
    void AdjustPlacement();
    void MakeVisible();
    void Stop();
    void SetMode(int mode);
    void GetReqControlSize(int& reqWidth, int& reqHeight);
    void ShowMessage(const std::string& text);
    void ShowErrorResults(const TRunTime& runTime);
    void DoInsertText();
    bool PerformKeyDown(int key);
    bool PerformKeyPress(char key);
};

// A run time of the class (a plain one without), with the program's script
// search path.
std::unique_ptr<TRunTime> MakeEditorRunTime(const TRunTimeClass& runTimeClass, bool monitor = false);
// The largest width of the memo's lines and their height in its font.
int GetMemoTextWidth(const QPlainTextEdit& memo);
int GetMemoTextHeight(const QPlainTextEdit& memo);
// The small font of the popups.
QFont PopupFont();

}  // namespace vialtro

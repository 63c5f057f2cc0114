#pragma once
// The console text control: one growing text in which the program writes
// output and the user types inputs after a prompt. Every row is recorded
// as an input row (with its input number) or an output row, an input may
// run over continuation rows, and the inputs form a history.
#include "script/editor/syntax_edit.h"

#include <functional>
#include <string>
#include <vector>

namespace vialtro {

struct TSyntaxLine {
    bool Input = false;
    int Index = -1;  // the input number, -1 for output
    int Start = 0;   // the character at which the row begins
};

class TSyntaxEditLine : public TSyntaxEdit {
    Q_OBJECT
public:
    explicit TSyntaxEditLine(QWidget* parent = nullptr);

    // Output goes at the end of the text and never counts as an edit.
    void Write(const QString& text);
    void WriteLn(const QString& text);
    void NewInputLine();
    // Empties the console; the inputs go on counting from where they were.
    void ClearText();
    void Prompt(const QString& prompt);
    // Offers a failed one-row input again with the caret before its
    // character errorPos (from 1); the prompt is two characters long.
    void PromptRedo(const QString& prompt, const QString& lineText, int errorPos);
    // An input entered by the program as if typed.
    void Enter(const QString& lineText, bool continueInput);
    // Ends the current input row: a continuation row, or the input run.
    void Execute(bool continueInput);

    void AddToHistory(const QString& text);
    void GetFromHistory(int index);
    void GetFromCurrent();
    void HistoryNext();
    void HistoryPrev();
    int HistoryCount() const { return static_cast<int>(History.size()); }

    void HighlightInput(int textStart, int textLength);
    void EditorOptionsChange() override;

    int LineStart = 0;
    int LineIndex = 1;
    std::vector<TSyntaxLine> LineList;
    std::function<void(const QString&)> OnWrite;
    std::function<void(const QString&)> OnExecute;

private:
    void EndInput(const QString& input, bool continueInput);
    void ReplaceInput(const QString& text);
    int LastRowStart() const;
    std::vector<QString> History;
    int HistoryIndex = 0;
    QString CurrentText;
    QString StoredText;
};

}  // namespace vialtro

#pragma once
// The inspector's object filter: a small pop-up under the inspector's
// "Φίλτρο αντικειμένων" button listing the kinds of the selected objects
// with their counts, each of which can be ticked off, and the command that
// reduces the selection to the objects that pass.
#include <QColor>
#include <QLineEdit>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

class IConditionCompiler;
class TInspector2Form;
struct TItemGroup;
struct TScriptCondition;

struct TPropertyFilterListBoxRow;

struct TPropertyFilterListBoxColumn {
    TPropertyFilterListBoxRow* Owner = nullptr;
    std::string Text;
    int TextSize = 8;
    bool Bold = false;
    QColor TextColor = Qt::black;
    int Size = 0;
    // Draws the cell instead of the text when set.
    std::function<void(QPainter&, const QRect&)> OnDraw;
    std::function<void(TPropertyFilterListBoxColumn&)> OnClick;
};

struct TPropertyFilterListBoxRow {
    bool Selectable = false;
    int Height = 16;
    QColor Color;
    std::vector<std::unique_ptr<TPropertyFilterListBoxColumn>> Columns;
    int DefaultColumn = 0;
    int Width = 0;
    TItemGroup* AsItemGroup = nullptr;
    TScriptCondition* AsCondition = nullptr;
    // The row on which a new condition is typed.
    bool NewFilter = false;

    TPropertyFilterListBoxColumn& AddColumn(const std::string& text, int textSize, bool bold, const QColor& textColor,
                                            int size);
    // The column whose span holds x (the last also takes everything right
    // of its start); nullptr left of the first.
    TPropertyFilterListBoxColumn* GetColumn(int x) const;
    // The click of the column under x, or of DefaultColumn when x is -1.
    void DoClick(int x);
    void Draw(QPainter& painter, const QRect& rect, bool selected) const;
};

// The one-line editor of a condition over its row: every change compiles
// the text, Enter accepts it, Escape and leaving give up.
class TPropertyFilterListBoxEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    std::function<void()> OnEnter, OnEscape, OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class TPropertyFilterListBox : public QWidget {
public:
    explicit TPropertyFilterListBox(QWidget* parent = nullptr);
    ~TPropertyFilterListBox() override;

    const std::vector<std::unique_ptr<TPropertyFilterListBoxRow>>& Rows() const { return FRows; }
    TPropertyFilterListBoxRow& AddRow();
    void AddCaption(const std::string& caption);
    void AddHeadings(const std::vector<std::string>& headings, const std::vector<int>& sizes);
    void AddItemGroup(TItemGroup& group);
    void AddCondition(TScriptCondition& condition);
    void AddNewFilter();
    void AddKeepSelected();
    void Clear();
    // The editor over row index (a condition row or the new-filter row),
    // with the row's condition or a new one; hiding drops a new one that
    // was not accepted.
    void ShowEditor(int index);
    void HideEditor();
    // The row being edited, -1 while the editor is hidden.
    int EditorRow() const { return FEditorRow; }
    TPropertyFilterListBoxEdit* Editor() const { return FEditor; }
    TScriptCondition* EditedCondition() const { return FEditedCondition; }
    // The previous or next selectable row; stays at the ends.
    void DoUp();
    void DoDown();
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    int RowAt(int y) const;
    QRect RowRect(int index) const;

    int ReqWidth = 0, ReqHeight = 0;

    std::function<void(TItemGroup&)> OnToggleGroup;
    std::function<void()> OnKeepSelected;
    std::function<void()> OnEscape;
    std::function<void(TScriptCondition&)> OnToggleCondition;
    // A new condition accepted with Enter (the list gets a copy).
    std::function<void(const TScriptCondition&)> OnAcceptCondition;
    // A listed condition whose text was changed, accepted with Enter.
    std::function<void(TScriptCondition&)> OnConditionChanged;
    std::function<void(TScriptCondition&)> OnDeleteCondition;
    std::function<void()> OnClearConditions;
    // Compiles the typed conditions; set by the form.
    IConditionCompiler* Compiler = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SelectedDraw(const TPropertyFilterListBoxRow& row, QPainter& painter, const QRect& rect) const;
    void ConditionStatusDraw(const TPropertyFilterListBoxRow& row, QPainter& painter, const QRect& rect) const;
    void ConditionSourceDraw(const TScriptCondition& condition, QPainter& painter, const QRect& rect,
                             bool selected) const;
    void EditorChange(const QString& text);
    void EditorEnter();
    void ShowConditionMenu(const QPoint& at, int row);

    std::vector<std::unique_ptr<TPropertyFilterListBoxRow>> FRows;
    int FItemIndex = -1;
    TPropertyFilterListBoxEdit* FEditor = nullptr;
    int FEditorRow = -1;
    TScriptCondition* FEditedCondition = nullptr;
    // The condition the new-filter row edits until it is accepted.
    std::unique_ptr<TScriptCondition> FNewCondition;
};

class TInspectorPropertyFilterForm : public QWidget {
public:
    explicit TInspectorPropertyFilterForm(TInspector2Form& inspector);
    ~TInspectorPropertyFilterForm() override;

    // Rebuilds the list from the inspector's groups and conditions.
    void FillListBox(const std::vector<std::unique_ptr<TItemGroup>>& itemGroups,
                     const std::vector<std::unique_ptr<TScriptCondition>>& conditions);
    TPropertyFilterListBox& ListBox() const { return *FListBox; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ToggleGroup(TItemGroup& group);
    void KeepSelected();

    TInspector2Form& FInspector;
    TPropertyFilterListBox* FListBox;
    std::unique_ptr<IConditionCompiler> FCompiler;
};

}  // namespace vialtro

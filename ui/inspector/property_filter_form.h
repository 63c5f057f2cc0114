#pragma once
// The inspector's object filter: a small pop-up under the inspector's
// "Φίλτρο αντικειμένων" button listing the kinds of the selected objects
// with their counts, each of which can be ticked off, and the command that
// reduces the selection to the objects that pass.
#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vialtro {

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

    TPropertyFilterListBoxColumn& AddColumn(const std::string& text, int textSize, bool bold, const QColor& textColor,
                                            int size);
    // The column whose span holds x (the last also takes everything right
    // of its start); nullptr left of the first.
    TPropertyFilterListBoxColumn* GetColumn(int x) const;
    // The click of the column under x, or of DefaultColumn when x is -1.
    void DoClick(int x);
    void Draw(QPainter& painter, const QRect& rect, bool selected) const;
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
    void AddKeepSelected();
    void Clear();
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

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void SelectedDraw(const TPropertyFilterListBoxRow& row, QPainter& painter, const QRect& rect) const;

    std::vector<std::unique_ptr<TPropertyFilterListBoxRow>> FRows;
    int FItemIndex = -1;
};

class TInspectorPropertyFilterForm : public QWidget {
public:
    explicit TInspectorPropertyFilterForm(TInspector2Form& inspector);
    ~TInspectorPropertyFilterForm() override;

    // Rebuilds the list from the inspector's groups.
    void FillListBox(const std::vector<std::unique_ptr<TItemGroup>>& itemGroups);
    TPropertyFilterListBox& ListBox() const { return *FListBox; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ToggleGroup(TItemGroup& group);
    void KeepSelected();

    TInspector2Form& FInspector;
    TPropertyFilterListBox* FListBox;
};

}  // namespace vialtro

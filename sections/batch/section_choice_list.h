#pragma once
// The list of a batch dialog that chooses sections: a row for every entry
// of the set's index, chosen or not (the choice lives in the entries'
// marks). The filter buttons and the list's keys work alike in every such
// dialog; the dialog gives its filters, its count of chosen rows, its list
// view and its repaint.
#include <Qt>

#include <cstdint>
#include <string>

class QComboBox;
class QEvent;
class QGroupBox;
class QObject;
class QTableView;

namespace vialtro {

class TDiatomh;
class TSecProjectModel;
class TTypikh;

class TSectionChoiceList {
public:
    virtual ~TSectionChoiceList() = default;

    // The filters' choice: unchosen rows passing every active filter become
    // chosen (Select); chosen rows passing them become unchosen (Deselect).
    void SelectBtnClick();
    void DeselectBtnClick();
    // The list's keys: Space toggles the current row, Shift+Up/Down toggles
    // it and moves on, Insert/Delete choose/unchoose it and move down,
    // Ctrl+A chooses every row, or none when every row is chosen. True when
    // the key was the list's.
    bool ListKey(int key, Qt::KeyboardModifiers mods);
    // The dialog's event filter on its list view: the keys above.
    bool ChoiceListEvent(QObject* Watched, QEvent* E);
    void ToggleRow(int32_t row);
    bool RowChecked(int32_t row) const;
    int32_t CurrentRow() const;
    void SetCurrentRow(int32_t row);
    // The typical-section column of a section.
    std::string TypText(const TDiatomh& d) const;
    // The typical-section filter's choices: none, built from points, from a
    // composite set, then the set's typical sections, the last one chosen;
    // the typical section chosen (nullptr for the first three).
    TTypikh* FillTypicalChoice(QComboBox& Box) const;
    // The list's title: the chosen count of the rows.
    void ShowChosenCount(QGroupBox& Box, int32_t Value) const;

    // ---- what the dialog gives ----
    // The set whose entries are the rows; nullptr without one.
    virtual TSecProjectModel* ChoiceSet() const = 0;
    // Whether row i passes every active filter.
    virtual bool PassesFilters(int32_t i) const = 0;
    virtual int32_t ChosenCount() const = 0;
    virtual void SetSelectedCount(int32_t Value) = 0;
    virtual QTableView* ChoiceView() const = 0;
    virtual int32_t RowCount() const = 0;
    virtual void RedrawList() = 0;

private:
    // Every entry whose mark is Was and that passes the filters gets the
    // other mark; the count of chosen rows follows.
    void ChooseFiltered(bool Was);
};

}  // namespace vialtro

#pragma once
// TOrizStatsForm: "Στατιστικά Οριζοντιογραφίας", the counts and key values
// of the plan's drawing, terrains, roads and cadastre: a tree of the four
// kinds and their layers, terrains and roads beside a list of rows.
#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class QTableWidget;

namespace vialtro {

class TProject;

class TOrizStatsForm : public QDialog {
    Q_OBJECT
public:
    explicit TOrizStatsForm(QWidget* Parent = nullptr);
    TProject* Ergo = nullptr;
    QTreeWidget* LeftTree = nullptr;
    QTableWidget* ListView1 = nullptr;
    bool FillingLeftTree = false;
    // The tree of the project, the first node selected.
    void FillLeftTree();
    // The rows of a node (name, value).
    std::vector<std::pair<std::string, std::string>> RowsOf(const QTreeWidgetItem* Node) const;
    void LeftTreeChange();

protected:
    void showEvent(QShowEvent* E) override;
};

}  // namespace vialtro

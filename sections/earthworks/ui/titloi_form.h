#pragma once
// The titles of an earthworks table: the main title and five lines on
// each side; the installation's default titles saved from and loaded into
// the table at once.
#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace vialtro {

class TXomPinakas;

class TD_TitloiForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_TitloiForm(QWidget* parent = nullptr);
    TXomPinakas* MyXom = nullptr;
    QLineEdit* Title = nullptr;
    std::array<QLineEdit*, 5> TL{}, TR{};
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *btnSaveDef = nullptr, *btnLoadDef = nullptr;

    void DataToForm(TXomPinakas& table);
    void FormToData();
    void btnSaveDefClick();
    void btnLoadDefClick();
};

}  // namespace vialtro

#pragma once
// The texts of the fixed headers of an earthworks table: the eight general
// headers and the six earth-movement headers (their group hidden); the
// installation's default headers saved from and loaded into the table at
// once.
#include <QDialog>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vialtro {

class TXomPinakas;

class TD_YpostTitleForm : public QDialog {
    Q_OBJECT
public:
    explicit TD_YpostTitleForm(QWidget* parent = nullptr);
    TXomPinakas* MyXom = nullptr;
    std::array<QLineEdit*, 8> edDefHeader{};
    std::array<QLineEdit*, 6> edKinGHeader{};
    QGroupBox* KinGGroup = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QPushButton *BitBtn1 = nullptr, *BitBtn2 = nullptr, *btnSaveDef = nullptr, *btnLoadDef = nullptr;

    void DataToForm(TXomPinakas& table);
    void FormToData();
    void btnSaveDefClick();
    void btnLoadDefClick();
};

}  // namespace vialtro

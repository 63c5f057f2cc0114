#pragma once
// The dialog of the terrain clip: whether the result is a new terrain or
// replaces the current one, and which side of the line is deleted.
#include <QDialog>

class QRadioButton;
class QPushButton;

namespace vialtro {

class TTerrainClipForm : public QDialog {
public:
    explicit TTerrainClipForm(QWidget* Parent = nullptr);

    QRadioButton* rbNewGround = nullptr;
    QRadioButton* rbReplaceGround = nullptr;
    QRadioButton* rbClipInterior = nullptr;
    QRadioButton* rbClipExterior = nullptr;
    QPushButton* btOk = nullptr;
    QPushButton* btCancel = nullptr;
};

}  // namespace vialtro

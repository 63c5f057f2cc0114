#pragma once
// The dialog "Μαζική ονομασία τεχνικών": names the road's culverts in bulk,
// boxes, pipes or all of them, with or without a running number in
// station order. It stays open after each "Εφαρμογή".
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace vialtro {

class TRoad;

class TfrmMazTexnikaNaming : public QDialog {
public:
    explicit TfrmMazTexnikaNaming(TRoad* ADromos, QWidget* Owner = nullptr);

    // The edits that the chosen operation reads enabled, the others not.
    void OperationChanged();
    // Runs the chosen operation; false, with the error shown and no name
    // changed, when a numbered one has no whole start number.
    bool Apply();

    TRoad* Dromos = nullptr;
    QListWidget* lstOperation = nullptr;
    QLineEdit* txtRectangular = nullptr;
    QLineEdit* txtCircular = nullptr;
    QLineEdit* txtNumbering = nullptr;
    QPushButton* btnApply = nullptr;
    QPushButton* btnClose = nullptr;
};

}  // namespace vialtro

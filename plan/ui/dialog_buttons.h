#pragma once
// The OK and Cancel buttons at the foot of a plan dialog: OK is the
// default button, named "OKButton", Cancel "CancelButton".
class QDialog;
class QVBoxLayout;

namespace vialtro {

void AddDialogButtons(QDialog* Dialog, QVBoxLayout* Layout, const char* Ok = "Εντάξει", const char* Cancel = "Άκυρο");

}  // namespace vialtro

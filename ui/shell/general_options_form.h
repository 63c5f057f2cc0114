#pragma once
// TGeneralOptionsForm: the general options dialog ("Γενικές Επιλογές"), the
// program settings of Vialtro.ini page by page. It changes only the
// settings held in memory; the file is written at exit.
#include "ui/options/options_form.h"

#include <functional>

namespace vialtro {

class TGeneralOptionsMiscFrame;

class TGeneralOptionsForm : public TOptionsForm {
    Q_OBJECT
public:
    explicit TGeneralOptionsForm(QWidget* Owner);
    void CreateFrames() override;
    // The page "Γενικά".
    TGeneralOptionsMiscFrame* MiscFrame = nullptr;
};

// Opens the dialog the way the main window does: created with Owner, its
// project and view set, filled, the page of "General Options Active
// Section" opened, shown modally (Show, or QDialog::exec when empty), committed
// on "Εντάξει", the open page stored back. True when the user confirmed.
bool ExecuteGeneralOptions(QWidget* Owner, TProject* Project, TGrx* Grx,
                           const std::function<int(TOptionsForm&)>& Show = {});

}  // namespace vialtro

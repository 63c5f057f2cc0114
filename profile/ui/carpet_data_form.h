#pragma once
// The window "Στοιχεία μηκοτομής": the band data of a profile row by row
// (station, name, ground and grade elevations and their difference, the
// slopes), with or without rows between the stations and with repeated
// slopes hidden, saved as a comma-separated ".lse_info" file.
#include "profile/model/band_data.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace vialtro {

class TLse;

class TfrmCarpetData : public QDialog {
public:
    TfrmCarpetData(QWidget* Owner, TLse* Profile);

    // The rows again from the two boxes; the profile keeps their states and
    // its project is marked changed.
    void chkInterpolateClick();
    // Asks the file, writes it and tells so; a name without an extension
    // gets ".lse_info".
    void cmdSaveClick();
    // Writes the rows shown to the file; false when it could not be written.
    bool SaveTo(const std::string& FileName) const;

    TLse* Lse = nullptr;
    std::vector<TSectionDescr> X;
    QTableWidget* grdData = nullptr;
    QCheckBox *chkInterpolate = nullptr, *chkHideSameValues = nullptr;
    QPushButton* cmdSave = nullptr;
    // The save dialog: the chosen file as given, empty on Cancel.
    std::function<std::string()> AskFileName;

private:
    void Rebuild();
};

// The profile window's command "Εμφάνιση Στοιχείων".
void RegisterCarpetDataCommand();

}  // namespace vialtro

/*
 * Shows the band data of a profile as a read-only table and writes the same rows to a file.
 * Rebuild makes the rows in X from the two check boxes and fills the grid from them, and SaveTo
 * writes X, so the file matches what is shown. A click on either box rebuilds first and then
 * stores both states in the profile.
 */
#include "profile/ui/carpet_data_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/save_file_dialog.h"
#include "profile/model/lse.h"
#include "profile/ui/lse_form.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <fstream>

namespace vialtro {

namespace {

QString Tr(const char* text) { return QString::fromStdString(TranslateText(text)); }

}  // namespace

TfrmCarpetData::TfrmCarpetData(QWidget* Owner, TLse* Profile) : QDialog(Owner), Lse(Profile)
{
    setObjectName("frmCarpetData");
    setWindowTitle(Tr("Στοιχεία μηκοτομής"));
    auto* layout = new QVBoxLayout(this);
    grdData = new QTableWidget(0, 10, this);
    grdData->setObjectName("grdData");
    grdData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdData->verticalHeader()->hide();
    // Column 0 carries the row number under an empty heading; columns 1 to 9 follow
    // BandColumnCodes, so column c shows code c - 1.
    QStringList headers{""};
    for (int32_t code : BandColumnCodes)
        headers << QString::fromStdString(BandHeader(code));
    grdData->setHorizontalHeaderLabels(headers);
    const QFontMetrics metrics(grdData->font());
    for (int c = 1; c <= 9; ++c)
        grdData->setColumnWidth(c, c == 6 || c == 7 ? 70 : metrics.horizontalAdvance(headers[c]) + 10);
    grdData->setColumnWidth(0, 40);
    layout->addWidget(grdData);
    auto* bottom = new QHBoxLayout;
    chkInterpolate = new QCheckBox(Tr("Παρεμβολή μεταξύ διατομών"), this);
    chkInterpolate->setObjectName("chkInterpolate");
    chkHideSameValues = new QCheckBox(Tr("Απόκρυψη διαδοχικών όμοιων τιμών"), this);
    chkHideSameValues->setObjectName("chkHideSameValues");
    cmdSave = new QPushButton(Tr("Αποθήκευση"), this);
    cmdSave->setObjectName("cmdSave");
    bottom->addWidget(chkInterpolate);
    bottom->addWidget(chkHideSameValues);
    bottom->addStretch();
    bottom->addWidget(cmdSave);
    layout->addLayout(bottom);
    // The boxes take the profile's states before the first Rebuild, which reads them. setChecked
    // does not send clicked, so opening the window does not mark the project changed.
    if (Lse) {
        chkInterpolate->setChecked(Lse->Interpolate);
        chkHideSameValues->setChecked(Lse->HideSameValues);
    }
    AskFileName = [this] {
        const QString filter = Tr("Αρχεία μηκοτομής ASCII") + " (*.lse_info);;" + Tr("Όλα τα αρχεία") + " (*.*)";
        return AskFileToWrite(this, QString(), QString(), filter).toStdString();
    };
    Rebuild();
    resize(900, 520);
    connect(chkInterpolate, &QCheckBox::clicked, this, [this] { chkInterpolateClick(); });
    connect(chkHideSameValues, &QCheckBox::clicked, this, [this] { chkInterpolateClick(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSaveClick(); });
}

// Without a profile X becomes empty and the loop does not run, which is what allows *Lse to be
// dereferenced for each cell. The grid takes ownership of the new items and deletes those they
// replace.
void TfrmCarpetData::Rebuild()
{
    X = Lse ? BuildBandRows(*Lse, chkInterpolate->isChecked(), chkHideSameValues->isChecked())
            : std::vector<TSectionDescr>{};
    grdData->setRowCount(static_cast<int>(X.size()));
    for (int r = 0; r < static_cast<int>(X.size()); ++r) {
        const TSectionDescr& d = X[size_t(r)];
        auto* no = new QTableWidgetItem(QString::number(r + 1));
        no->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Rows that belong to a section get a green number cell, which sets them apart from rows
        // with a negative fSection.
        if (d.fSection >= 0)
            no->setBackground(QColor(204, 255, 144));
        grdData->setItem(r, 0, no);
        for (int c = 1; c <= 9; ++c) {
            auto* item = new QTableWidgetItem(QString::fromStdString(BandCell(*Lse, d, BandColumnCodes[c - 1])));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdData->setItem(r, c, item);
        }
    }
}

void TfrmCarpetData::chkInterpolateClick()
{
    Rebuild();
    if (!Lse)
        return;
    Lse->HideSameValues = chkHideSameValues->isChecked();
    Lse->Interpolate = chkInterpolate->isChecked();
    if (TProject* project = Lse->Project())
        project->Change();
}

// The rows come from X as last built, not from the grid's texts. Binary mode keeps the line ends
// exactly as BandDataFile made them, and an existing file is overwritten.
bool TfrmCarpetData::SaveTo(const std::string& FileName) const
{
    if (!Lse)
        return false;
    const std::string bytes = BandDataFile(*Lse, X);
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// An empty name means the save dialog was cancelled and ends quietly. "a.b/line" has no extension
// of its own and becomes "a.b/line.lse_info", while "line.txt" is kept. The success message
// appears after SaveTo has returned true.
void TfrmCarpetData::cmdSaveClick()
{
    std::string file = AskFileName ? AskFileName() : std::string();
    if (file.empty())
        return;
    // A name without an extension of its own gets the band data file's,
    // as the filter writes it; a dot in a folder's name is no extension.
    if (std::filesystem::path(file).extension().empty())
        file += ".lse_info";
    if (!SaveTo(file)) {
        ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {file}), TMsgKind::Error);
        return;
    }
    ShowMessageBox(TranslateText("Η αποθήκευση ολοκληρώθηκε"), TMsgKind::Information);
}

// The command does nothing in a window without a profile. The table lives on the stack, so
// ShowModal has to return before it is destroyed.
void RegisterCarpetDataCommand()
{
    LseCommands()["mi_ShowLseData"] = [](TLseForm& Form) {
        if (!Form.Lse)
            return;
        TfrmCarpetData window(&Form, Form.Lse);
        Form.ShowModal(window);
    };
}

}  // namespace vialtro

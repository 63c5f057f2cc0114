#include "ui/dialogs/shared_dialogs.h"

#include "core/file_filters.h"
#include "core/global_texts.h"
#include "core/program_settings.h"
#include "core/translate.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

#include <filesystem>

namespace vialtro {

TMyColorDialog::TMyColorDialog(QWidget* Parent) : QColorDialog(Parent)
{
    // The system dialog cannot take a control of ours: the program's own one can.
    setOption(QColorDialog::DontUseNativeDialog, true);
    auto* panel = new QWidget(this);
    panel->setObjectName("SomePanel");
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    FButton = new QPushButton(QString::fromStdString(TranslateText("Ενότητας#By Layer#")), panel);
    FButton->setObjectName("Koympi");
    layout->addWidget(FButton);
    layout->addStretch();
    if (auto* main = qobject_cast<QVBoxLayout*>(this->layout()))
        main->insertWidget(main->count() - 1, panel);
    else
        panel->move(150, 270);
    connect(FButton, &QPushButton::clicked, this, [this] { OtherButtonClick(); });
}

void TMyColorDialog::OtherButtonClick()
{
    Color = -1;
    done(999);
}

int TMyColorDialog::exec()
{
    if (Color >= 0)
        setCurrentColor(QColor::fromRgb(static_cast<QRgb>(Color)));
    const int result = QColorDialog::exec();
    if (result == QDialog::Accepted)
        Color = static_cast<int32_t>(selectedColor().rgb() & 0xFFFFFFu);
    return result;
}

TMyPrintDialog::TMyPrintDialog(QPrinter* Printer, QWidget* Parent) : QPrintDialog(Printer, Parent)
{
    FPanel = new QWidget();
    FPanel->setObjectName("Panelaki");
    FPanel->setWindowTitle(QString::fromStdString(TranslateText("Ασπρόμαυρη εκτύπωση")));
    auto* layout = new QHBoxLayout(FPanel);
    layout->setContentsMargins(6, 6, 6, 6);
    FBw = new QCheckBox(QString::fromStdString(TranslateText("Ασπρόμαυρη εκτύπωση")), FPanel);
    FBw->setObjectName("CkeckyBW");
    FBw->setChecked(false);
    layout->addWidget(FBw);
    layout->addStretch();
    setOptionTabs({FPanel});
}

QStringList QtNameFilters(std::string_view Filter)
{
    const QStringList parts = QString::fromUtf8(Filter.data(), static_cast<qsizetype>(Filter.size())).split('|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    return filters;
}

namespace {

void SetInitialDir(QFileDialog& Dialog, const std::string& ProjectFileName)
{
    if (RememberLastExportDir || ProjectFileName.empty())
        return;  // the system starts in the folder used last
    const std::filesystem::path folder = std::filesystem::path(ProjectFileName).parent_path();
    Dialog.setDirectory(QString::fromStdString(folder.string()));
}

}  // namespace

void SetOpenDialogInitialDir(QFileDialog& Dialog, const std::string& ProjectFileName) { SetInitialDir(Dialog, ProjectFileName); }

void SetSaveDialogInitialDir(QFileDialog& Dialog, const std::string& ProjectFileName) { SetInitialDir(Dialog, ProjectFileName); }

void PrepareDxfSaveDialog(QFileDialog& Dialog, const std::string& ProjectFileName)
{
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    Dialog.setDefaultSuffix("DXF");
    Dialog.setNameFilters(QtNameFilters(FilterDxf));
    Dialog.selectNameFilter(Dialog.nameFilters().value(0));
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    SetSaveDialogInitialDir(Dialog, ProjectFileName);
    const std::string stem = std::filesystem::path(ProjectFileName).stem().string();
    Dialog.selectFile(QString::fromStdString(stem + ".DXF"));
}

int32_t DxfVersionOfFilter(int32_t FilterIndex) { return FilterIndex == 0 ? 3 : 1; }

bool AskDxfFileName(const std::string& ProjectFileName, std::string& FileName, int32_t& DxfVersion)
{
    QFileDialog dialog;
    PrepareDxfSaveDialog(dialog, ProjectFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().front().toStdString();
    DxfVersion = DxfVersionOfFilter(static_cast<int32_t>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    return true;
}

namespace {

// Qt's own titles of its file dialog, through the program's table.
class TFileDialogTitles final : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* Context, const char* Source, const char*, int) const override
    {
        if (!Context || !Source || std::string_view(Context) != "QFileDialog")
            return {};
        const std::string_view source(Source);
        if (source == "Save As")
            return QString::fromStdString(TranslateText("Αποθήκευση ως"));
        if (source == "Open")
            return QString::fromStdString(TranslateText("Άνοιγμα"));
        return {};
    }
};

}  // namespace

void TranslateFileDialogTitles()
{
    // Gone with the application it was installed in.
    static QPointer<TFileDialogTitles> installed;
    if (installed || !QCoreApplication::instance())
        return;
    installed = new TFileDialogTitles(QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}

}  // namespace vialtro

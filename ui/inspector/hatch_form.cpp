#include "ui/inspector/hatch_form.h"

#include "core/file_filters.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "engine/qt/save_file_dialog.h"
#include "graphics/polygon_pattern.h"
#include "graphics/polygon_pattern_library.h"
#include "properties/engine_sample.h"
#include "ui/dialogs/shared_dialogs.h"
#include "ui/propgrid/qt_prop_canvas.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(const char* s) { return Q(TranslateText(s)); }

// Text with its bottom-middle at (x, y), pixel height h.
void TextBottomMiddle(QPainter& p, double x, double y, int h, const QString& text, const QColor& c)
{
    QFont f = p.font();
    f.setPixelSize(h);
    p.setFont(f);
    p.setPen(c);
    const QFontMetrics m(f);
    p.drawText(QPointF(x - m.horizontalAdvance(text) / 2.0, y - m.descent()), text);
}

}  // namespace

THatchPaintBox::THatchPaintBox(THatchForm& form, QWidget* parent) : QWidget(parent), FForm(form)
{
    setObjectName("PaintBox1");
    setFixedSize(sizeHint());
}

QImage THatchPaintBox::Render() const
{
    const int w = width(), h = height();
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QApplication::palette().color(QPalette::Button));
    QPainter p(&image);
    TQtPropCanvas canvas(p);
    const THatchFormModel& m = FForm.Model;
    DrawEngineSample(canvas, TPropRect{0, 0, w, h}, [&m](int32_t ww, int32_t hh, polyra::vcTViewport&) {
        m.DrawCells(ww, hh);
    });
    p.setRenderHint(QPainter::TextAntialiasing, true);
    TextBottomMiddle(p, w / 2.0, h - 470, 16, Q(m.Title()), QColor(0, 0, 0, 204));
    p.setRenderHint(QPainter::TextAntialiasing, false);
    TextBottomMiddle(p, w / 2.0, h - 452, 9, Q(m.PageText()), QColor(0, 0, 0, 204));
    for (int k = 0; k < 9; ++k) {
        const int entry = m.CellEntry(k);
        if (entry < 0)
            continue;
        const int g = entry == m.PatternIndex ? 77 : 0;
        TextBottomMiddle(p, THatchFormModel::CellX(k) + 61.5, h - (THatchFormModel::CellY(k) - 16), 9,
                         Q(THatchFormModel::Label(*m.Patterns[static_cast<size_t>(entry)])), QColor(0, g, 0, 204));
    }
    return image;
}

void THatchPaintBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, Render());
}

void THatchPaintBox::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    if (FForm.Model.Click(pos.x(), height() - pos.y()))
        FForm.UpdateForm();
}

THatchForm::THatchForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("HatchForm");
    setWindowTitle(T("Επιλογή Διαγράμμισης"));
    auto* top = new QVBoxLayout(this);
    PaintBox1 = new THatchPaintBox(*this, this);
    top->addWidget(PaintBox1, 0, Qt::AlignHCenter);

    auto* bar = new QHBoxLayout;
    const auto button = [&](QToolButton*& b, const char* name, const char* hint, const QString& text) {
        b = new QToolButton(this);
        b->setObjectName(name);
        b->setToolTip(T(hint));
        b->setText(text);
        bar->addWidget(b);
    };
    button(sbFirst, "sbFirst", "Πρώτη σελίδα", "|<");
    button(sbPrevious, "sbPrevious", "Προηγούμενη σελίδα", "<");
    button(sbNext, "sbNext", "Επόμενη σελίδα", ">");
    button(sbLast, "sbLast", "Τελευταία σελίδα", ">|");
    bar->addSpacing(8);
    button(sbZoomIn, "sbZoomIn", "Μεγέθυνση#Zoom in#", "+");
    button(sbZoomOut, "sbZoomOut", "Σμίκρυνση#Zoom out#", "-");
    bar->addStretch();
    button(sbImport, "sbImport", "Εισαγωγή από αρχείο ASCII", T("Εισαγωγή"));
    button(sbExport, "sbExport", "Εξαγωγή σε αρχείο ASCII", T("Εξαγωγή"));
    top->addLayout(bar);

    auto* fields = new QGridLayout;
    const auto field = [&](QLineEdit*& e, const char* name, const char* caption, int row, int col,
                           THatchField which) {
        e = new QLineEdit(this);
        e->setObjectName(name);
        fields->addWidget(new QLabel(T(caption), this), row, col);
        fields->addWidget(e, row, col + 1);
        connect(e, &QLineEdit::editingFinished, this, [this, e, which] { FieldLeft(e, which); });
    };
    field(meOffsetX, "meOffsetX", "Μετατόπιση Χ", 0, 0, THatchField::OffsetX);
    field(meOffsetY, "meOffsetY", "Μετατόπιση Υ", 0, 2, THatchField::OffsetY);
    field(meAngle, "meAngle", "Γωνία", 1, 0, THatchField::Angle);
    field(meScale, "meScale", "Κλίμακα", 1, 2, THatchField::Scale);
    top->addLayout(fields);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(T("Εντάξει"), QDialogButtonBox::AcceptRole)->setObjectName("bnOK");
    buttons->addButton(T("Άκυρο"), QDialogButtonBox::RejectRole)->setObjectName("bnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);

    connect(sbFirst, &QToolButton::clicked, this, [this] { Model.First(); UpdateForm(); });
    connect(sbLast, &QToolButton::clicked, this, [this] { Model.Last(); UpdateForm(); });
    connect(sbNext, &QToolButton::clicked, this, [this] { Model.Next(); UpdateForm(); });
    connect(sbPrevious, &QToolButton::clicked, this, [this] { Model.Previous(); UpdateForm(); });
    connect(sbZoomIn, &QToolButton::clicked, this, [this] { Model.ZoomIn(); UpdateForm(); });
    connect(sbZoomOut, &QToolButton::clicked, this, [this] { Model.ZoomOut(); UpdateForm(); });
    connect(sbImport, &QToolButton::clicked, this, &THatchForm::sbImportClick);
    connect(sbExport, &QToolButton::clicked, this, &THatchForm::sbExportClick);
}

void THatchForm::ImportPattern(TProject* project, const std::string& ns, const std::string& name)
{
    Model.ImportPattern(project, ns, name);
    UpdateForm();
}

void THatchForm::UpdateForm()
{
    Model.UpdateForm();
    sbFirst->setEnabled(Model.FirstEnabled);
    sbPrevious->setEnabled(Model.PreviousEnabled);
    sbNext->setEnabled(Model.NextEnabled);
    sbLast->setEnabled(Model.LastEnabled);
    sbExport->setEnabled(Model.ExportEnabled);
    const bool editable = Model.CurrentEditable();
    for (QLineEdit* e : {meScale, meAngle, meOffsetX, meOffsetY})
        e->setEnabled(editable);
    sbZoomIn->setEnabled(editable);
    sbZoomOut->setEnabled(editable);
    meScale->setText(Q(Model.ScaleText));
    meAngle->setText(Q(Model.AngleText));
    meOffsetX->setText(Q(Model.OffsetXText));
    meOffsetY->setText(Q(Model.OffsetYText));
    PaintBox1->update();
}

void THatchForm::FieldLeft(QLineEdit* edit, THatchField field)
{
    Model.FieldLeft(field, edit->text().toStdString());
    UpdateForm();
}

QImage THatchForm::PaintBoxImage() const { return PaintBox1->Render(); }

void THatchForm::accept()
{
    Model.ApplyEdits();
    QDialog::accept();
}

void THatchForm::sbImportClick()
{
    if (HatchImportFolder.empty())
        HatchImportFolder = ExportFolder / "AutoCAD" / "Hatches";
    const QString file = QFileDialog::getOpenFileName(this, QString(), Q(HatchImportFolder.string()),
                                                      QtNameFilters(FilterHatchPatterns).join(";;"));
    if (file.isEmpty()) {
        UpdateForm();
        return;
    }
    ImportFile(file.toStdString());
}

void THatchForm::ImportFile(const std::string& fileName)
{
    const std::filesystem::path file(fileName);
    const std::filesystem::path folder = HatchPatternsFolder.empty() ? CommonResourcesFolder : HatchPatternsFolder;
    HatchImportFolder = file.parent_path();
    switch (CheckHatchImport(file, folder)) {
    case THatchImportCheck::OwnLibrary:
        ShowMessageBox(TranslateTextFmt("Το αρχείο %s είναι η βιβλιοθήκη του προγράμματος.", {file.filename().string()}),
                       TMsgKind::Warning);
        return;
    case THatchImportCheck::AlreadyLoaded:
        ShowMessageBox(TranslateTextFmt("Οι διαγραμμίσεις %s έχουν ήδη φορτωθεί.", {file.stem().string()}),
                       TMsgKind::Information);
        return;
    case THatchImportCheck::AskReplace:
        if (ShowMessageBoxEx(TranslateTextFmt("Υπάρχει ήδη αρχείο %s. Να αντικατασταθεί;", {file.filename().string()}),
                             TMsgKind::Confirmation, MsgButtons({TMsgButton::Yes, TMsgButton::No})) != mrYes)
            return;
        break;
    case THatchImportCheck::Go:
        break;
    }
    try {
        ImportPatFile(file, folder);
    } catch (const std::exception& e) {
        ShowMessageBox(TranslateTextFmt("Η εισαγωγή του αρχείου %s απέτυχε.", {file.filename().string()}) + "\n" +
                           e.what(),
                       TMsgKind::Error);
        return;
    }
    Model.FillPatternList();
    UpdateForm();
}

void THatchForm::sbExportClick()
{
    const QString folder = QFileDialog::getExistingDirectory(this, T("Εξαγωγή βιβλιοθήκης διαγραμμίσεων"),
                                                             Q((ExportFolder / "AutoCAD" / "Hatches").string()));
    if (folder.isEmpty())
        return;
    // The pattern files of the same names there are replaced only when
    // asked.
    QStringList files;
    for (const std::filesystem::path& file : Model.ExportFiles(folder.toStdString()))
        files << Q(file.string());
    if (!MayWriteFiles(files))
        return;
    try {
        Model.ExportTo(folder.toStdString());
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

TPolygonPattern* ChoosePatternInDialog(TProject* project, const std::string& ns, const std::string& name,
                                       QWidget* parent)
{
    THatchForm form(parent);
    form.ImportPattern(project, ns, name);
    if (form.exec() != QDialog::Accepted)
        return nullptr;
    return form.ExportPattern();
}

}  // namespace vialtro

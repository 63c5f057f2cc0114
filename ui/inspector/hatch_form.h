#pragma once
// THatchForm: the hatch pattern dialog "Επιλογή Διαγράμμισης": every
// pattern of the project as drawn samples, nine to a page, with the scale,
// angle and offsets of a geometric one, import of .pat files into the
// common resources folder and export of the geometric patterns. Its state
// is the model's (THatchFormModel); the paint box draws the cells with the
// engine and writes the texts.
#include "properties/hatch_form_model.h"

#include <QDialog>
#include <QImage>

class QLineEdit;
class QToolButton;

namespace vialtro {

class THatchPaintBox;

class THatchForm : public QDialog {
    Q_OBJECT
public:
    explicit THatchForm(QWidget* parent = nullptr);
    void ImportPattern(TProject* project, const std::string& ns, const std::string& name);
    TPolygonPattern* ExportPattern() const { return Model.ExportPattern(); }
    // The paint box's picture as drawn now.
    QImage PaintBoxImage() const;

    THatchFormModel Model;
    THatchPaintBox* PaintBox1;
    QToolButton *sbPrevious, *sbNext, *sbFirst, *sbLast, *sbZoomIn, *sbZoomOut, *sbImport, *sbExport;
    QLineEdit *meScale, *meAngle, *meOffsetX, *meOffsetY;

    void UpdateForm();
    void sbImportClick();
    void sbExportClick();
    // The import of one file after its dialog: asks, copies, reports.
    void ImportFile(const std::string& fileName);
    void accept() override;

private:
    void FieldLeft(QLineEdit* edit, THatchField field);
};

// The paint box: 441 x 490 pixels.
class THatchPaintBox : public QWidget {
    Q_OBJECT
public:
    THatchPaintBox(THatchForm& form, QWidget* parent);
    QSize sizeHint() const override { return {441, 490}; }
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    THatchForm& FForm;
};

// The hatch dialog over the project's patterns from (ns, name); the chosen
// pattern on OK, else nothing.
TPolygonPattern* ChoosePatternInDialog(TProject* project, const std::string& ns, const std::string& name,
                                       QWidget* parent);

}  // namespace vialtro

/*
 * Makes the controls common to both simplification windows and hands them back through references
 * to the windows' own pointers. Qt parents own the widgets; the caller still has to place the
 * returned layout and status bar.
 */
#include "terrain/ui/simplify_form_controls.h"

#include "core/translate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>

namespace vialtro {

QString SimplifyText(const char* Text) { return QString::fromStdString(FinishText(TranslateText(Text))); }

// Fifteen significant digits keep a typed 0.1 as "0.1", where seventeen would show
// 0.10000000000000001.
QString SimplifyNumberText(double Value) { return QString::number(Value, 'g', 15); }

QGridLayout* MakeSimplifyShapeControls(QGroupBox& Options, const TSimplifyShapeControls& c)
{
    // The members of c are references to pointers, so assigning through the const struct sets the
    // window's own fields. The description is not put into the returned rows; the caller lays it
    // out.
    c.Description = new QLabel(
        SimplifyText("Για κάθε σημείο, διαγραφή όλων των γειτονικών του που περιέχονται σε ένα στερεό οριοθέτησης."),
        &Options);
    c.Description->setWordWrap(true);
    c.Sphere = new QRadioButton(SimplifyText("Χρήση σφαίρας"), &Options);
    c.SphereRadius = new QLineEdit(&Options);
    c.Cylinder = new QRadioButton(SimplifyText("Χρήση κυλίνδρου"), &Options);
    c.CylinderRadius = new QLineEdit(&Options);
    c.CylinderHeight = new QLineEdit(&Options);
    auto* rows = new QGridLayout;
    int row = 0;
    rows->addWidget(c.Sphere, row++, 0, 1, 2);
    // A label leaves row unchanged and the field beside it advances it, so both share a line.
    rows->addWidget(new QLabel(SimplifyText("Ακτίνα"), &Options), row, 0);
    rows->addWidget(c.SphereRadius, row++, 1);
    rows->addWidget(c.Cylinder, row++, 0, 1, 2);
    rows->addWidget(new QLabel(SimplifyText("Ακτίνα"), &Options), row, 0);
    rows->addWidget(c.CylinderRadius, row++, 1);
    rows->addWidget(new QLabel(SimplifyText("Ύψος#Height#"), &Options), row, 0);
    rows->addWidget(c.CylinderHeight, row++, 1);
    return rows;
}

QStatusBar* MakeSimplifyStatusBar(QWidget& Parent, QLabel* (&Panels)[3], QProgressBar*& Progress)
{
    auto* bar = new QStatusBar(&Parent);
    bar->setSizeGripEnabled(false);
    for (QLabel*& l : Panels) {
        l = new QLabel(bar);
        l->setFixedWidth(128);
        bar->addWidget(l);
    }
    Progress = new QProgressBar(bar);
    Progress->setRange(0, 100);
    bar->addWidget(Progress, 1);
    return bar;
}

}  // namespace vialtro

#pragma once
// What both simplification windows show alike: the description and the
// shape of the bounding solid with its sizes in the options group, and the
// status bar of three panels and a progress bar.
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStatusBar;
class QWidget;

namespace vialtro {

// Where the window keeps the controls made.
struct TSimplifyShapeControls {
    QLabel*& Description;
    QRadioButton*& Sphere;
    QLineEdit*& SphereRadius;
    QRadioButton*& Cylinder;
    QLineEdit*& CylinderRadius;
    QLineEdit*& CylinderHeight;
};

// Translated, with a disambiguation suffix dropped also before the
// translations are loaded.
QString SimplifyText(const char* Text);
QString SimplifyNumberText(double Value);

// Makes the controls into Controls; the shape and size rows are returned
// for the caller's layout.
QGridLayout* MakeSimplifyShapeControls(QGroupBox& Options, const TSimplifyShapeControls& Controls);
QStatusBar* MakeSimplifyStatusBar(QWidget& Parent, QLabel* (&Panels)[3], QProgressBar*& Progress);

}  // namespace vialtro

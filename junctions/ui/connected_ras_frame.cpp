/*
 * Adapts the inherited corner frame by renaming, hiding and excluding widgets that the base
 * constructor has already made, then appends a row of its own to the base layout. No values are
 * moved here; the form that owns the frame fills and reads the boxes.
 */
#include "junctions/ui/connected_ras_frame.h"

#include "core/translate.h"
#include "junctions/ui/number_boxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

// A box without a label is passed over.
void Relabel(QLineEdit* Box, const char* Text)
{
    if (QLabel* l = NumberBoxLabel(Box))
        l->setText(Tr(Text));
}

}  // namespace

TConnectedRasFrame::TConnectedRasFrame(QWidget* Parent, const bool* Filling) : TRasFrame(Parent, Filling)
{
    radRas3->setText(Tr("Τρεις ακτίνες (θ)"));
    radAashto3->setText(Tr("Τρεις ακτίνες (L)"));
    radTaper->setText(Tr("Ευθεία και ακτίνα"));
    radTaper2->setText(Tr("Ευθεία και 2 ακτίνες"));
    Relabel(ed3A1, "Μήκος Εισόδου");
    Relabel(ed3A2, "Μήκος Εξόδου");
    Relabel(ed4R2, "R");
    Relabel(ed4Ofs1, "Μήκος (L)");
    Relabel(ed4Ofs2, "Μήκος (L)");
    Relabel(ed5LT1, "Μήκος");
    Relabel(ed6LT, "Μήκος");
    Relabel(ed6Ofs2, "Μήκος");
    radRas4->hide();
    radTaper3->hide();
    // Cleared before hiding, since the user has no way to untick a hidden box.
    chkAuto->setChecked(false);
    chkAuto->hide();
    // Hidden is not the same as unread: ed5Ofs1, ed5Ofs2 and ed6Ofs are missing from the unread
    // list below, and the form still fills them and reads ed6Ofs back.
    for (QLineEdit* e : {ed5LT2, ed5Ofs1, ed5Ofs2, ed6Ofs})
        SetNumberBoxVisible(e, false);
    for (QLabel* l : {lbl5Ratio1, lbl5Ratio2, lbl6Ratio})
        l->hide();
    // The four-radius and taper-with-three-radii corners are not offered:
    // their boxes are neither filled nor read, nor is the taper's second
    // length.
    for (QLineEdit* e : {ed5LT2, ed7R1, ed7R2, ed7R3, ed7R4, ed7Angle1, ed7Angle3, ed7Angle4, ed7Length, ed8R1, ed8R2, ed8R3,
                         ed8Angle1, ed8Angle3, ed8LT, ed8Ofs})
        SetNumberBoxUnread(e);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    Label2 = new QLabel(Tr("Νησίδα:"), GroupBox1);
    Label2->setObjectName("Label2");
    grid->addWidget(Label2, 0, 0);
    edArcOffset = NewNumberBox(GroupBox1, grid, 0, 1, "edArcOffset", "Περιθώριο", true);
    edRadiusOffset = NewNumberBox(GroupBox1, grid, 0, 3, "edRadiusOffset", "Προσαύξηση R", true);
    SyncButton = new QToolButton(GroupBox1);
    SyncButton->setObjectName("SyncButton");
    SyncButton->setText(QString::fromUtf8("⇔"));
    SyncButton->setToolTip(Tr("Συγχρονισμός συναρμογών"));
    SyncButton->setAutoRaise(true);
    // Starts hidden; the form shows it on corners that can be copied to the other side.
    SyncButton->hide();
    grid->addWidget(SyncButton, 0, 5);
    grid->setColumnStretch(6, 1);
    Body->addLayout(grid);
}

}  // namespace vialtro

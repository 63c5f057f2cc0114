/*
 * Lays out two rows of widening boxes above a read-only group of results, and moves numbers
 * between those boxes and an options record. The constructor creates every widget, so the other
 * methods can use the fields without null checks. ShowWidenings and ReadWidenings mirror each
 * other field by field and have to change together. ShowInfo only writes texts and colours; the
 * information group starts hidden and whoever owns the frame decides when it appears.
 */
#include "junctions/ui/connected_corridor_frame.h"

#include "core/translate.h"
#include "junctions/intersection_options.h"
#include "junctions/quarter_rec.h"
#include "junctions/ui/number_boxes.h"
#include "ui/line_edit_numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

QString Fixed2(double v) { return QString::number(v, 'f', 2); }

// Passing false is not a no-op: it installs a palette that sets no role of its own, so the label
// falls back to its inherited colour and an earlier red disappears.
void SetRed(QLabel* Label, bool Red)
{
    QPalette p;
    p.setResolveMask(0);
    if (Red)
        p.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Label->setPalette(p);
}

}  // namespace

TConnectedCorridorFrame::TConnectedCorridorFrame(QWidget* Parent) : QWidget(Parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(Tr("Διαπλάτυνση"), this);
    GroupBox1->setObjectName("GroupBox1");
    outer->addWidget(GroupBox1);
    auto* g = new QGridLayout(GroupBox1);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(1);
    g->setHorizontalSpacing(3);
    int c = 0;
    // The counter is raised before use, so the captions take columns 1 to 5 and column 0 stays
    // free for the check boxes of the rows below.
    for (const char* caption : {"Αρχή", "Μήκος", "Πλάτος", "Ακτίνα 1", "Ακτίνα 2"})
        g->addWidget(new QLabel(Tr(caption), GroupBox1), 0, ++c);
    // Creates one row and stores the new widgets through the addresses it is given. The order of
    // the list decides the column, so the third box always stands under "Πλάτος"; reordering a
    // list would put a value under the wrong caption without any error.
    const auto row = [this, g](int r, QCheckBox*& check, const char* name, const char* caption,
                               std::initializer_list<std::pair<QLineEdit**, const char*>> boxes) {
        check = new QCheckBox(Tr(caption), GroupBox1);
        check->setObjectName(name);
        g->addWidget(check, r, 0);
        int column = 0;
        for (auto [box, boxName] : boxes) {
            *box = NewNumberBox(GroupBox1, boxName);
            (*box)->setFixedWidth(46);
            g->addWidget(*box, r, ++column);
        }
    };
    row(1, chkCDia, "chkCDia", "Οδοστρώματος",
        {{&edCDiaStartDist, "edCDiaStartDist"}, {&edCDiaLength, "edCDiaLength"}, {&edCDiaWidth, "edCDiaWidth"},
         {&edCDiaR1, "edCDiaR1"}, {&edCDiaR2, "edCDiaR2"}});
    row(2, chkCDia2, "chkCDia2", "Νησίδας",
        {{&edCDiaStartDist2, "edCDiaStartDist2"}, {&edCDiaLength2, "edCDiaLength2"},
         {&edCDiaWidth2, "edCDiaWidth2"}, {&edCDiaR12, "edCDiaR12"}, {&edCDiaR22, "edCDiaR22"}});
    // Column 6 holds no widget; it takes the spare width so that the boxes stay packed to the
    // left.
    g->setColumnStretch(6, 1);
    // Runs after both rows exist. Both of them take their titles from row 0, hence the constant
    // answer.
    NameGridBoxes(g, [](int) { return 0; });

    grpInfo = new QGroupBox(Tr("Πληροφορίες"), this);
    grpInfo->setObjectName("grpInfo");
    outer->addWidget(grpInfo);
    outer->addStretch(1);
    auto* info = new QGridLayout(grpInfo);
    info->setContentsMargins(6, 2, 6, 4);
    info->setVerticalSpacing(1);
    // Adds one title and value pair. The first two titles are created empty because their wording
    // depends on entry or exit, which is known only when ShowInfo runs.
    const auto line = [this, info](int r, QLabel*& title, const char* titleName, const QString& caption,
                                   QLabel*& value, const char* valueName) {
        title = new QLabel(caption, grpInfo);
        title->setObjectName(titleName);
        value = new QLabel(grpInfo);
        value->setObjectName(valueName);
        info->addWidget(title, r, 0);
        info->addWidget(value, r, 1);
    };
    line(0, titleWidthInOut, "titleWidthInOut", QString(), lblWidthInOut, "lblWidthInOut");
    line(1, titleAxisInputAngle, "titleAxisInputAngle", QString(), lblAxisInputAngle, "lblAxisInputAngle");
    line(2, Label3, "Label3", Tr("Ενεργό μήκος διαπλάτυνσης (m)"), lblWideningLength, "lblWideningLength");
    line(3, Label4, "Label4", Tr("Πλάτος κλάδου (m)"), lblApproachWidth, "lblApproachWidth");
    info->setColumnStretch(2, 1);
    grpInfo->hide();
}

// Names without a trailing 2 belong to RWWidening, names with it to SACWidening. Mind the radii:
// edCDiaR12 is R1 of the second row and edCDiaR22 its R2.
void TConnectedCorridorFrame::ShowWidenings(const TIntersectionOptions& O)
{
    chkCDia->setChecked(O.RWWidening.Enabled);
    SetEditReal(edCDiaStartDist, O.RWWidening.StartDist);
    SetEditReal(edCDiaLength, O.RWWidening.Length);
    SetEditReal(edCDiaWidth, O.RWWidening.Width);
    SetEditReal(edCDiaR1, O.RWWidening.R1);
    SetEditReal(edCDiaR2, O.RWWidening.R2);
    chkCDia2->setChecked(O.SACWidening.Enabled);
    SetEditReal(edCDiaStartDist2, O.SACWidening.StartDist);
    SetEditReal(edCDiaLength2, O.SACWidening.Length);
    SetEditReal(edCDiaWidth2, O.SACWidening.Width);
    SetEditReal(edCDiaR12, O.SACWidening.R1);
    SetEditReal(edCDiaR22, O.SACWidening.R2);
}

// The numbers are read whether or not their check box is ticked, so switching a widening off keeps
// its dimensions for the next time.
void TConnectedCorridorFrame::ReadWidenings(TIntersectionOptions& O) const
{
    O.RWWidening.Enabled = chkCDia->isChecked();
    O.RWWidening.StartDist = EditReal(edCDiaStartDist);
    O.RWWidening.Length = EditReal(edCDiaLength);
    O.RWWidening.Width = EditReal(edCDiaWidth);
    O.RWWidening.R1 = EditReal(edCDiaR1);
    O.RWWidening.R2 = EditReal(edCDiaR2);
    O.SACWidening.Enabled = chkCDia2->isChecked();
    O.SACWidening.StartDist = EditReal(edCDiaStartDist2);
    O.SACWidening.Length = EditReal(edCDiaLength2);
    O.SACWidening.Width = EditReal(edCDiaWidth2);
    O.SACWidening.R1 = EditReal(edCDiaR12);
    O.SACWidening.R2 = EditReal(edCDiaR22);
}

void TConnectedCorridorFrame::ShowInfo(bool Entry, const TConnectedQuarterRec& R)
{
    auto& rec = const_cast<TConnectedQuarterRec&>(R);
    titleWidthInOut->setText(Tr(Entry ? "Πλάτος εισόδου" : "Πλάτος εξόδου") + " (m)");
    titleAxisInputAngle->setText(Tr(Entry ? "Γωνία εισόδου" : "Γωνία εξόδου") + QString::fromUtf8(" (°)"));
    lblWidthInOut->setText(Fixed2(rec.WidthInOut()));
    lblAxisInputAngle->setText(Fixed2(rec.AxisInputAngle()));
    // The sign is dropped here and survives only as colour: a length of -3.456 reads 3.46 in red.
    lblWideningLength->setText(Fixed2(std::fabs(rec.WideningLength())));
    lblApproachWidth->setText(Fixed2(rec.ApproachWidth()));
    const bool negative = rec.WideningLength() < 0;
    // Both labels are set on each call, also with false, because the frame is refilled and could
    // otherwise keep the red of the previous values.
    SetRed(lblWideningLength, negative);
    SetRed(lblWidthInOut, negative);
}

}  // namespace vialtro

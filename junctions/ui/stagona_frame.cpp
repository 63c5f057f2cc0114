/*
 * Builds the group box of one teardrop island and carries its options between a TIslandOptions
 * record and the controls. ShowOptions writes the record into the boxes and decides which of them
 * show; ReadOptions takes the values back from the same boxes, hidden ones included. A click on
 * the forced-small box changes no option here: it is handed to the dialog through
 * ForceSmallClicked, unless the frame is being filled. The frame keeps no copy of the options, so
 * the controls hold the edit until ReadOptions runs.
 */
#include "junctions/ui/stagona_frame.h"

#include "core/translate.h"
#include "junctions/intersection_options.h"
#include "junctions/ui/number_boxes.h"
#include "ui/line_edit_numbers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* s) { return QString::fromStdString(TranslateText(s)); }

}  // namespace

TStagonaFrame::TStagonaFrame(QWidget* Parent) : QWidget(Parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    GroupBox1 = new QGroupBox(Tr("Σταγόνα"), this);
    GroupBox1->setObjectName("GroupBox1");
    outer->addWidget(GroupBox1);
    outer->addStretch(1);
    auto* g = new QGridLayout(GroupBox1);
    g->setContentsMargins(6, 4, 6, 4);
    g->setVerticalSpacing(2);
    const auto check = [this, g](int row, const char* name, const char* caption) {
        auto* c = new QCheckBox(Tr(caption), GroupBox1);
        c->setObjectName(name);
        g->addWidget(c, row, 0, 1, 2);
        return c;
    };
    chkEnabled = check(0, "chkEnabled", "Εμφάνιση");
    chkForceSmall = check(1, "chkForceSmall", "Υποχρεωτικά μικρή");
    chkHideZebra = check(2, "chkHideZebra", "Απόκρυψη διαγράμμισης");
    // Starts hidden; ShowOptions brings it out for an island that is not Major.
    chkHideZebra->hide();
    QWidget* p = GroupBox1;
    edRIn = NewNumberBox(p, g, 3, 0, "edRIn", "Ακτίνα εισόδου");
    edROut = NewNumberBox(p, g, 4, 0, "edROut", "Ακτίνα εξόδου");
    edRHead = NewNumberBox(p, g, 5, 0, "edRHead", "Ακτίνα κεφαλής");
    edRTail = NewNumberBox(p, g, 6, 0, "edRTail", "Ακτίνα τέλους");
    edMinW = NewNumberBox(p, g, 7, 0, "edMinW", "Ελάχιστο πλάτος");
    edMaxW = NewNumberBox(p, g, 8, 0, "edMaxW", "Μέγιστο πλάτος");
    edHeadDist = NewNumberBox(p, g, 9, 0, "edHeadDist", "Απόσταση κεφαλής");
    edSDist = NewNumberBox(p, g, 10, 0, "edSDist", "Απόσταση άκρου");
    edEndWidth = NewNumberBox(p, g, 11, 0, "edEndWidth", "Πλάτος τέλους");
    edEndWidthDec = NewNumberBox(p, g, 12, 0, "edEndWidthDec", "Μείωση πλάτους τέλους");
    // Spare width goes to the third column, so the first two keep their natural size when the
    // dialog is widened.
    g->setColumnStretch(2, 1);
    // clicked is not emitted by the setChecked in ShowOptions, as toggled would be.
    connect(chkForceSmall, &QCheckBox::clicked, this, &TStagonaFrame::chkForceSmallClick);
}

// ForceSmall is tested first, so an island with both ForceSmall and Major set is titled as forced
// small.
QString TStagonaFrame::IslandTitle(const TIslandOptions& O)
{
    if (O.ForceSmall)
        return Tr("Μικρή Σταγόνα (Υποχρεωτικά)");
    return Tr(O.Major ? "Μεγάλη Σταγόνα" : "Μικρή Σταγόνα");
}

void TStagonaFrame::ShowOptions(const TIslandOptions& O, bool Defaults)
{
    FRefreshing = true;
    if (Defaults) {
        chkForceSmall->hide();
        chkHideZebra->hide();
    }
    // This can show the end widths again, so it must precede the small-island block, which hides
    // them even when ForceSmall is false.
    SetNumberBoxVisible(edEndWidthDec, !O.ForceSmall);
    SetNumberBoxVisible(edEndWidth, !O.ForceSmall);
    if (!O.Major) {
        NumberBoxLabel(edMinW)->setText(Tr("Πλάτος"));
        NumberBoxLabel(edMaxW)->setText(Tr("Απόσταση κέντρου"));
        for (QLineEdit* e : {edHeadDist, edEndWidthDec, edEndWidth})
            SetNumberBoxVisible(e, false);
        chkForceSmall->hide();
        chkHideZebra->show();
    }
    chkEnabled->setChecked(O.Enabled);
    chkForceSmall->setChecked(O.ForceSmall);
    chkHideZebra->setChecked(O.HideZebra);
    // Hidden boxes are filled too, because ReadOptions reads the ten values whatever is visible.
    SetEditReal(edRIn, O.RadiusIn);
    SetEditReal(edROut, O.RadiusOut);
    SetEditReal(edRHead, O.RadiusHead);
    SetEditReal(edRTail, O.RadiusTail);
    SetEditReal(edMinW, O.MinWidth);
    SetEditReal(edMaxW, O.MaxWidth);
    SetEditReal(edHeadDist, O.HeadDistance);
    SetEditReal(edSDist, O.SDistance);
    SetEditReal(edEndWidth, O.EndWidth);
    SetEditReal(edEndWidthDec, O.EndWidthDec);
    FRefreshing = false;
}

void TStagonaFrame::ReadOptions(TIslandOptions& O) const
{
    O.Enabled = chkEnabled->isChecked();
    O.ForceSmall = chkForceSmall->isChecked();
    O.HideZebra = chkHideZebra->isChecked();
    O.RadiusIn = EditReal(edRIn);
    O.RadiusOut = EditReal(edROut);
    O.RadiusHead = EditReal(edRHead);
    O.RadiusTail = EditReal(edRTail);
    O.MinWidth = EditReal(edMinW);
    O.MaxWidth = EditReal(edMaxW);
    O.HeadDistance = EditReal(edHeadDist);
    O.SDistance = EditReal(edSDist);
    O.EndWidth = EditReal(edEndWidth);
    O.EndWidthDec = EditReal(edEndWidthDec);
}

void TStagonaFrame::chkForceSmallClick()
{
    // Calling an empty std::function would throw, so a frame without a handler ignores the click.
    if (FRefreshing || !ForceSmallClicked)
        return;
    ForceSmallClicked(*this);
}

}  // namespace vialtro

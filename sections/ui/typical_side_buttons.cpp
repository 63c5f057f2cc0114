// The carriageways page's buttons that open the lining, barrier and Z.A.K.
// dialogs of the left and right carriageway of the typical's section.
#include "core/translate.h"
#include "sections/ui/typical_control_form.h"
#include "sections/ui/typical_panel_dialogs.h"

#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace vialtro {

namespace {
QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }
}  // namespace

// Returns the box for the caller to place. The buttons and labels are children of the box and the
// box of Page, so Qt frees them together.
QWidget* TTypicalControlForm::BuildSideDialogButtons(QWidget* Page)
{
    auto* box = new QWidget(Page);
    box->setObjectName("SideDialogButtons");
    // The button is written into the member passed by reference, so each member is set as soon as
    // its call returns.
    const auto button = [box](QPushButton*& B, const char* Name, const char* Caption, const char* Hint) {
        // An empty caption is not sent through translation; the two Z.A.K. buttons get their fixed
        // text afterwards.
        B = new QPushButton(Caption[0] ? Tr(Caption) : QString(), box);
        B->setObjectName(Name);
        B->setToolTip(Tr(Hint));
    };
    button(BtnEpendysiL, "BtnEpendysiL", "Επένδυση", "Επένδυση πρανών αριστερά");
    button(BtnEpendysiR, "BtnEpendysiR", "Επένδυση", "Επένδυση πρανών δεξιά");
    button(BtnBarieraL, "BtnBarieraL", "Στηθαίο", "Στηθαίο αριστερά");
    button(BtnBarieraR, "BtnBarieraR", "Στηθαίο", "Στηθαίο δεξιά");
    button(BtnZakL, "BtnZakL", "", "ΖΑΚ Σταθερού πλάτους αριστ.");
    button(BtnZakR, "BtnZakR", "", "ΖΑΚ Σταθερού πλάτους δεξιά.");
    BtnZakL->setText("Z.A.K.");
    BtnZakR->setText("Z.A.K.");
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(new QLabel(Tr("Αριστερά"), box), 0, 0);
    g->addWidget(new QLabel(Tr("Δεξιά"), box), 0, 1);
    // The array copies the pointers, so it has to come after the six button calls.
    const std::pair<QPushButton*, QPushButton*> rows[] = {
        {BtnEpendysiL, BtnEpendysiR}, {BtnBarieraL, BtnBarieraR}, {BtnZakL, BtnZakR}};
    // Row 0 holds the side titles, so the pairs take rows 1 to 3.
    int r = 1;
    for (auto [l, rt] : rows) {
        g->addWidget(l, r, 0);
        g->addWidget(rt, r, 1);
        ++r;
    }
    connect(BtnEpendysiL, &QPushButton::clicked, this, [this] { BtnEpendysiLClick(); });
    connect(BtnEpendysiR, &QPushButton::clicked, this, [this] { BtnEpendysiRClick(); });
    connect(BtnBarieraL, &QPushButton::clicked, this, [this] { BtnBarieraLClick(); });
    connect(BtnBarieraR, &QPushButton::clicked, this, [this] { BtnBarieraRClick(); });
    connect(BtnZakL, &QPushButton::clicked, this, [this] { BtnZakLClick(); });
    connect(BtnZakR, &QPushButton::clicked, this, [this] { BtnZakRClick(); });
    return box;
}

// The handlers pass side 1 for left and 2 for right. The returned dialog is ignored, so a side
// without a carriageway makes the click do nothing.
void TTypicalControlForm::BtnEpendysiLClick() { OpenPanelLining(*this, 1); }
void TTypicalControlForm::BtnEpendysiRClick() { OpenPanelLining(*this, 2); }
// The top is 10 pixels below the mouse in screen coordinates: a cursor at y 300 gives 310.
void TTypicalControlForm::BtnBarieraLClick() { OpenPanelBarrier(*this, 1, QCursor::pos().y() + 10); }
void TTypicalControlForm::BtnBarieraRClick() { OpenPanelBarrier(*this, 2, QCursor::pos().y() + 10); }
void TTypicalControlForm::BtnZakLClick() { OpenPanelZak(*this, 1); }
void TTypicalControlForm::BtnZakRClick() { OpenPanelZak(*this, 2); }

}  // namespace vialtro

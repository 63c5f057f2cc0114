/*
 * Lets the user step a boundary adjustment forward and back and shows its state. The owner sets
 * Adjustment and MouseFunction and then calls FormShow, which resets mode and range. Buttons,
 * wheel and keys all lead to the same click handlers; these change the adjustment and call
 * UpdateForm, which reads the state back into the controls and then calls OnRefresh. The form
 * keeps no copy of the boundary, and with a null Adjustment its handlers have nothing to change.
 */
#include "terrain/ui/boundaries_form.h"

#include "core/translate.h"
#include "terrain/terrain_boundary_adjust.h"
#include "terrain/terrain_line.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The QPointer clears itself when the window is destroyed, so Shared then answers nullptr instead
// of a dangling pointer.
QPointer<TBoundariesForm> SharedWindow;

}  // namespace

TBoundariesForm* TBoundariesForm::Shared() { return SharedWindow.data(); }

TBoundariesForm::TBoundariesForm(QWidget* Parent) : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("BoundariesForm");
    setWindowTitle(Tx("Προσαρμογή Ορίου"));
    auto* box = new QVBoxLayout(this);
    const auto button = [this](const char* Name, const char* Text) {
        auto* b = new QToolButton(this);
        b->setObjectName(Name);
        b->setText(QString::fromUtf8(Text));
        return b;
    };
    sbBoundary1 = button("sbBoundary1", "▲");
    sbBoundary2 = button("sbBoundary2", "▼");
    auto* steps = new QHBoxLayout;
    steps->addWidget(sbBoundary1);
    steps->addWidget(sbBoundary2);
    steps->addStretch(1);
    box->addLayout(steps);

    auto* group = new QGroupBox(Tx("Έκταση Προσαρμογής"), this);
    auto* g = new QGridLayout(group);
    rbGlobalRange = new QRadioButton(Tx("Γενική"), group);
    rbGlobalRange->setObjectName("rbGlobalRange");
    rbLocalRange = new QRadioButton(Tx("Τοπική"), group);
    rbLocalRange->setObjectName("rbLocalRange");
    // Made as a child of the dialog; adding it to the group's grid layout below moves it into the
    // group.
    sbRangeDec = button("sbRangeDec", "−");
    sbRangeDec->setToolTip(Tx("Μείωση εύρους προσαρμογής"));
    sbRangeInc = button("sbRangeInc", "+");
    sbRangeInc->setToolTip(Tx("Αύξηση εύρους προσαρμογής"));
    edRange = new QLineEdit(group);
    edRange->setObjectName("edRange");
    edRange->setReadOnly(true);
    edRange->setMaximumWidth(40);
    lbEdges = new QLabel(group);
    lbEdges->setObjectName("lbEdges");
    g->addWidget(rbGlobalRange, 0, 0, 1, 4);
    g->addWidget(rbLocalRange, 1, 0);
    g->addWidget(sbRangeDec, 1, 1);
    g->addWidget(edRange, 1, 2);
    g->addWidget(sbRangeInc, 1, 3);
    g->addWidget(lbEdges, 1, 4);
    box->addWidget(group);

    auto* buttons = new QHBoxLayout;
    bnOk = new QPushButton(Tx("ΟΚ"), this);
    bnOk->setObjectName("bnOk");
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);

    connect(sbBoundary1, &QToolButton::clicked, this, [this] { sbBoundary1Click(); });
    connect(sbBoundary2, &QToolButton::clicked, this, [this] { sbBoundary2Click(); });
    connect(sbRangeDec, &QToolButton::clicked, this, [this] { sbRangeDecClick(); });
    connect(sbRangeInc, &QToolButton::clicked, this, [this] { sbRangeIncClick(); });
    connect(rbGlobalRange, &QRadioButton::clicked, this, [this] {
        if (Adjustment && !FUpdating) {
            Adjustment->SetLocal(false);
            UpdateForm();
        }
    });
    connect(rbLocalRange, &QRadioButton::clicked, this, [this] {
        if (Adjustment && !FUpdating) {
            Adjustment->SetLocal(true);
            UpdateForm();
        }
    });
    // OK closes the window without any call on the adjustment; Cancel goes through bnCancelClick
    // instead.
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    // findChildren also goes down into the group box, but it finds just the controls that exist
    // now: one added later needs the filter installed separately.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    SharedWindow = this;
    connect(bnCancel, &QPushButton::clicked, this, [this] { bnCancelClick(); });
}

void TBoundariesForm::FormShow()
{
    const bool perimeter = Adjustment && Adjustment->Kind() == pobPerimeter;
    // True when both tests agree: 510 on a perimeter, or 520 on another kind. 510 on another kind
    // and 520 on a perimeter give the contraction hint.
    const bool grow = (MouseFunction == 510) == perimeter;
    sbBoundary1->setToolTip(Tx(grow ? "Διαστολή (ροδέλα πάνω)" : "Συστολή (ροδέλα κάτω)"));
    sbBoundary2->setToolTip(Tx(grow ? "Επαναφορά (ροδέλα κάτω)" : "Επαναφορά (ροδέλα πάνω)"));
    if (Adjustment) {
        Adjustment->SetLocal(false);
        Adjustment->ResetRange();
    }
    UpdateForm();
}

void TBoundariesForm::UpdateForm()
{
    // The handlers for the range and its mode return while this is set. It is cleared before
    // OnRefresh, so the callback can use them.
    FUpdating = true;
    bool canTakeBack = false, local = false;
    // Shown when there is no adjustment; the step and range buttons are then all off.
    int32_t range = 7, count = 0;
    if (Adjustment) {
        canTakeBack = Adjustment->CanTakeBack();
        local = Adjustment->Local();
        range = Adjustment->Range();
        count = static_cast<int32_t>(Adjustment->Boundary().size());
    }
    sbBoundary1->setEnabled(Adjustment != nullptr);
    sbBoundary2->setEnabled(canTakeBack);
    rbLocalRange->setChecked(local);
    rbGlobalRange->setChecked(!local);
    sbRangeDec->setEnabled(local && range > 6);
    // The range can grow while it is at least three below the size of the boundary: with 10
    // vertices the button is on at 7 and off at 8.
    sbRangeInc->setEnabled(local && range <= count - 3);
    edRange->setEnabled(local);
    edRange->setText(QString::number(range));
    lbEdges->setText(Tx(range == 1 ? "πλευρά" : "πλευρές"));
    FUpdating = false;
    if (OnRefresh)
        OnRefresh();
}

void TBoundariesForm::sbBoundary1Click()
{
    if (!Adjustment)
        return;
    if (MouseFunction == 520)
        Adjustment->InsertBoundaryVertex();
    else
        Adjustment->RemoveBoundaryVertex();
    UpdateForm();
}

void TBoundariesForm::sbBoundary2Click()
{
    if (!Adjustment)
        return;
    // The wheel comes here without looking at the button's enabled state, so these calls can be
    // made with nothing to take back.
    if (MouseFunction == 520)
        Adjustment->WithdrawBoundaryVertex();
    else
        Adjustment->RestoreBoundaryVertex();
    UpdateForm();
}

void TBoundariesForm::sbRangeDecClick()
{
    if (!Adjustment || FUpdating)
        return;
    Adjustment->DecRange();
    UpdateForm();
}

void TBoundariesForm::sbRangeIncClick()
{
    if (!Adjustment || FUpdating)
        return;
    Adjustment->IncRange();
    UpdateForm();
}

void TBoundariesForm::bnCancelClick()
{
    // Done before reject, so that whoever is told of the closing finds the adjustment already
    // cancelled.
    if (Adjustment)
        Adjustment->Cancel();
    reject();
}

void TBoundariesForm::Wheel(int Delta, bool Shift)
{
    if (Delta == 0)
        return;
    if (Shift)
        Delta < 0 ? sbRangeIncClick() : sbRangeDecClick();
    else
        Delta < 0 ? sbBoundary1Click() : sbBoundary2Click();
}

void TBoundariesForm::wheelEvent(QWheelEvent* Event)
{
    Wheel(Event->angleDelta().y(), Event->modifiers() & Qt::ShiftModifier);
    // Accepted even when nothing stepped, so the event does not travel on to the parent.
    Event->accept();
}

bool TBoundariesForm::FormKeyDown(int Key, Qt::KeyboardModifiers Modifiers)
{
    // Taken here because QDialog's own Escape handling rejects without cancelling the adjustment.
    if (Key == Qt::Key_Escape) {
        bnCancelClick();
        return true;
    }
    // The same signs on the main keyboard carry no keypad modifier and pass on. The keypad's are
    // consumed even when OnZoom is empty.
    if ((Modifiers & Qt::KeypadModifier) && (Key == Qt::Key_Plus || Key == Qt::Key_Minus)) {
        if (OnZoom)
            OnZoom(Key == Qt::Key_Plus ? 1.4 : 0.7142857142857143);
        return true;
    }
    return false;
}

// The window sees the keys before its controls do.
bool TBoundariesForm::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (FormKeyDown(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

// Serves the keys that reach the window itself, which is not among the widgets filtered.
void TBoundariesForm::keyPressEvent(QKeyEvent* Event)
{
    if (FormKeyDown(Event->key(), Event->modifiers())) {
        Event->accept();
        return;
    }
    QDialog::keyPressEvent(Event);
}

}  // namespace vialtro

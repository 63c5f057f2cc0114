/*
 * Works out a scale of equal intervals from a range and one given parameter, either the step or
 * the number of zones, and lists its limits. InitializeControls takes the range and the
 * suggestions from OnInitialize; afterwards the edits and clicks update the requested values and
 * end in Refresh, which recomputes the whole result. The checked radio button decides which
 * parameter counts, and typing in a box selects its button. ListOfReals holds the result for the
 * caller, and OK is enabled only while it has at least two entries.
 */
#include "terrain/ui/numerical_scale_creation_form.h"

#include "core/text_file_lines.h"
#include "core/translate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace vialtro {
namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Three decimals with a point, whatever the locale: 1.23456 shows as 1.235. This is for display
// only; the calculations keep the full value.
QString Fixed3(double Value) { return QString::number(Value, 'f', 3); }

std::string Trimmed(const QLineEdit& Box) { return Box.text().trimmed().toStdString(); }

// Accepts the text only if all of it is one integer that fits 32 bits. "12" gives 12 and "-3"
// gives -3, while "12.5", "+5", an empty text and an overflowing number give nothing.
std::optional<int32_t> WholeInteger(const std::string& Text)
{
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
    if (Text.empty() || ec != std::errc() || end != Text.data() + Text.size())
        return std::nullopt;
    return value;
}

// Black while the box holds a value, grey while it does not.
void MarkBox(QLineEdit& Box, bool Valid)
{
    QPalette p = Box.palette();
    p.setColor(QPalette::Text, Valid ? QColor(Qt::black) : QColor(Qt::gray));
    Box.setPalette(p);
}

// Starts as a dash, the same sign Refresh uses for a value that is not available. The parent owns
// the label.
QLabel* ValueLabel(QWidget* Parent, const char* Name)
{
    auto* l = new QLabel("-", Parent);
    l->setObjectName(Name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(80);
    return l;
}

// Halves to the even integer.
int32_t RoundEven(double X) { return static_cast<int32_t>(std::nearbyint(X)); }

}  // namespace

TNumericalScaleCreationForm::TNumericalScaleCreationForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("NumericalScaleCreationForm");
    setWindowTitle(Tx("Δημιουργία Κλίμακας Ίσων Διαστημάτων"));
    auto* box = new QVBoxLayout(this);
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;

    auto* range = new QGroupBox(Tx("Όρια υπαρκτών τιμών"), this);
    auto* rangeGrid = new QGridLayout(range);
    lbMinValue = ValueLabel(range, "lbMinValue");
    lbMaxValue = ValueLabel(range, "lbMaxValue");
    rangeGrid->addWidget(new QLabel(Tx("Ελάχιστο"), range), 0, 0);
    rangeGrid->addWidget(lbMinValue, 0, 1);
    rangeGrid->addWidget(new QLabel(Tx("Μέγιστο"), range), 1, 0);
    rangeGrid->addWidget(lbMaxValue, 1, 1);
    left->addWidget(range);

    auto* proposal = new QGroupBox(Tx("Προτεινόμενη κλίμακα"), this);
    auto* proposalGrid = new QGridLayout(proposal);
    lbValueLo = ValueLabel(proposal, "lbValueLo");
    lbValueHi = ValueLabel(proposal, "lbValueHi");
    lbIntervalStep = ValueLabel(proposal, "lbIntervalStep");
    lbIntervalCount = ValueLabel(proposal, "lbIntervalCount");
    const char* captions[] = {"Από", "Έως", "Βήμα", "Ζώνες"};
    QLabel* values[] = {lbValueLo, lbValueHi, lbIntervalStep, lbIntervalCount};
    for (int i = 0; i < 4; ++i) {
        proposalGrid->addWidget(new QLabel(Tx(captions[i]), proposal), i, 0);
        proposalGrid->addWidget(values[i], i, 1);
    }
    left->addWidget(proposal);

    auto* given = new QGroupBox(Tx("Δεδομένη παράμετρος"), this);
    auto* givenGrid = new QGridLayout(given);
    // Both radio buttons share the group box as parent, which makes Qt keep them exclusive;
    // checking one in code unchecks the other.
    rbReqIntervalStep = new QRadioButton(Tx("Βήμα"), given);
    rbReqIntervalStep->setObjectName("rbReqIntervalStep");
    rbReqIntervalCount = new QRadioButton(Tx("Ζώνες"), given);
    rbReqIntervalCount->setObjectName("rbReqIntervalCount");
    edReqIntervalStep = new QLineEdit(given);
    edReqIntervalStep->setObjectName("edReqIntervalStep");
    edReqIntervalCount = new QLineEdit(given);
    edReqIntervalCount->setObjectName("edReqIntervalCount");
    cbAdjustStep = new QCheckBox(Tx("Προσαρμογή βήματος"), given);
    cbAdjustStep->setObjectName("cbAdjustStep");
    givenGrid->addWidget(rbReqIntervalStep, 0, 0);
    givenGrid->addWidget(edReqIntervalStep, 0, 1);
    givenGrid->addWidget(rbReqIntervalCount, 1, 0);
    givenGrid->addWidget(edReqIntervalCount, 1, 1);
    givenGrid->addWidget(cbAdjustStep, 2, 0, 1, 2);
    left->addWidget(given);
    left->addStretch(1);
    columns->addLayout(left);

    auto* develop = new QGroupBox(Tx("Ανάπτυξη κλίμακας"), this);
    auto* developBox = new QVBoxLayout(develop);
    cbInfinityMinus = new QCheckBox(Tx("-Άπειρο"), develop);
    cbInfinityMinus->setObjectName("cbInfinityMinus");
    cbInfinityPlus = new QCheckBox(Tx("+Άπειρο"), develop);
    cbInfinityPlus->setObjectName("cbInfinityPlus");
    meListOfReals = new QPlainTextEdit(develop);
    meListOfReals->setObjectName("meListOfReals");
    meListOfReals->setReadOnly(true);
    meListOfReals->setMinimumWidth(130);
    developBox->addWidget(cbInfinityMinus);
    developBox->addWidget(meListOfReals, 1);
    developBox->addWidget(cbInfinityPlus);
    columns->addWidget(develop, 1);
    box->addLayout(columns, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    bnOk = new QPushButton(Tx("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);

    // textChanged also fires on setText from code, unlike clicked below, so code that fills these
    // boxes has to block their signals.
    connect(edReqIntervalStep, &QLineEdit::textChanged, this, [this] { StepChanged(); });
    connect(edReqIntervalCount, &QLineEdit::textChanged, this, [this] { CountChanged(); });
    connect(cbAdjustStep, &QCheckBox::clicked, this, [this] { AdjustStepClicked(); });
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rbReqIntervalStep, rbReqIntervalCount,
                                                                      cbInfinityMinus, cbInfinityPlus})
        connect(b, &QAbstractButton::clicked, this, [this] { Refresh(); });
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // OnInitialize cannot be set yet at this point, so this call only gives an empty dialog. The
    // owner must call InitializeControls again after setting it.
    InitializeControls();
}

void TNumericalScaleCreationForm::InitializeControls()
{
    // Cleared before the callback runs, so values of an earlier use do not survive. The callback
    // has to set ValidExtents itself, or the range is shown as dashes.
    ValidExtents = false;
    MinValue = MaxValue = ReqIntervalStep = 0;
    ReqIntervalCount = 0;
    if (OnInitialize)
        OnInitialize(*this);
    lbMinValue->setText(ValidExtents ? Fixed3(MinValue) : QString("-"));
    lbMaxValue->setText(ValidExtents ? Fixed3(MaxValue) : QString("-"));
    {
        // Without the blockers, filling the count box would run CountChanged, which selects the
        // count button and so undoes the choice of the step made here.
        const QSignalBlocker a(edReqIntervalStep), b(edReqIntervalCount);
        rbReqIntervalStep->setChecked(true);
        char text[32];
        // Writes the shortest text that reads back as the same double, so 0.1 appears as "0.1" and
        // a fine step is not cut to three decimals. A failed conversion leaves the box empty.
        const auto [end, ec] = std::to_chars(text, text + sizeof text, ReqIntervalStep);
        edReqIntervalStep->setText(QString::fromLatin1(text, ec == std::errc() ? int(end - text) : 0));
        edReqIntervalCount->setText(QString::number(ReqIntervalCount));
        cbAdjustStep->setChecked(true);
        MarkBox(*edReqIntervalStep, true);
        MarkBox(*edReqIntervalCount, true);
    }
    Refresh();
}

void TNumericalScaleCreationForm::StepChanged()
{
    const std::optional<double> step = ReadFiniteNumber(Trimmed(*edReqIntervalStep));
    // Unreadable text counts as a step of 0, and the box turns grey to show that its content is
    // not in use.
    ReqIntervalStep = step.value_or(0);
    MarkBox(*edReqIntervalStep, step.has_value());
    // setChecked does not send clicked, so the refresh has to be called here, and it must come
    // after the button is set because Refresh reads it.
    rbReqIntervalStep->setChecked(true);
    Refresh();
}

void TNumericalScaleCreationForm::CountChanged()
{
    const std::optional<int32_t> count = WholeInteger(Trimmed(*edReqIntervalCount));
    // Text that is not a whole number counts as 0 zones; a negative number is passed on as it is.
    ReqIntervalCount = count.value_or(0);
    MarkBox(*edReqIntervalCount, count.has_value());
    rbReqIntervalCount->setChecked(true);
    Refresh();
}

void TNumericalScaleCreationForm::AdjustStepClicked()
{
    // The adjustment matters only when the scale is found from the number of zones, so clicking it
    // switches to that way of working.
    rbReqIntervalCount->setChecked(true);
    Refresh();
}

void TNumericalScaleCreationForm::Refresh()
{
    if (ValidExtents) {
        if (rbReqIntervalStep->isChecked()) {
            int32_t n = 0;
            IntervalsFromStep(MinValue, MaxValue, ReqIntervalStep, ValueLo, ValueHi, n);
            IntervalCount = n;
            // The step is taken back from the limits and the count so that the three agree: limits
            // 10 and 30 with 4 intervals give 5. A count of 0 gives a step of 0 and avoids the
            // division.
            IntervalStep = n != 0 ? (ValueHi - ValueLo) / n : 0;
        } else {
            IntervalsFromCount(MinValue, MaxValue, cbAdjustStep->isChecked(), ReqIntervalCount, ValueLo, ValueHi,
                               IntervalStep);
            // The count comes from the limits and step found, not from the number requested.
            // Rounding is needed because the quotient can fall just short: 0.3 / 0.1 is
            // 2.9999999999999996 in doubles, which truncation would make 2 instead of 3. A zero
            // step gives 0.
            IntervalCount = IntervalStep != 0 ? RoundEven((ValueHi - ValueLo) / IntervalStep) : 0;
        }
        lbValueLo->setText(Fixed3(ValueLo));
        lbValueHi->setText(Fixed3(ValueHi));
        lbIntervalStep->setText(IntervalCount != 0 ? Fixed3(IntervalStep) : QString("-"));
        lbIntervalCount->setText(IntervalCount != 0 ? QString::number(IntervalCount) : QString("-"));
    } else {
        for (QLabel* l : {lbValueLo, lbValueHi, lbIntervalStep, lbIntervalCount})
            l->setText("-");
    }
    // Rebuilt from nothing on each refresh, in ascending order: minus infinity, the finite limits,
    // plus infinity.
    ListOfReals.Clear();
    if (cbInfinityMinus->isChecked())
        ListOfReals.Append(-std::numeric_limits<double>::infinity());
    // n intervals have n + 1 limits, hence the <=: from 10 with step 5 and count 4 come 10, 15,
    // 20, 25 and 30. A count of 0 gives the lower limit alone. Without a valid range the finite
    // part is left out.
    if (ValidExtents && IntervalCount >= 0) {
        double v = ValueLo;
        for (int32_t i = 0; i <= IntervalCount; ++i, v += IntervalStep)
            ListOfReals.Append(v);
    }
    if (cbInfinityPlus->isChecked())
        ListOfReals.Append(std::numeric_limits<double>::infinity());
    QStringList lines;
    const QString infinity = Tx("Άπειρο");
    // Infinities are written as a sign and a word, since Fixed3 is meant for finite numbers.
    for (const double v : ListOfReals.Values())
        lines << (std::isinf(v) ? (v < 0 ? "-" : "+") + infinity : Fixed3(v));
    meListOfReals->setPlainText(lines.join('\n'));
    // One interval needs two limits. The infinities count as limits, so ticking both is enough
    // even without a range.
    bnOk->setEnabled(ListOfReals.Count() > 1);
}

}  // namespace vialtro

/*
 * Carries the settings of a road's sight-distance print between the print job and a dialog of four
 * tabs. The constructor only builds the fixed widgets; InitForm binds the job, builds the rows
 * over its data and fills them through SetDataToForm. GetDataFromForm writes the editors straight
 * back into the job, and no earlier state is kept to return to. The order frame works on copies of
 * the band rows, so names, print marks and order have to be carried across when a tab is left or
 * the form is read.
 */
#include "road/sight/ui/visibility_print_prefs_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "profile/print/print_defaults.h"
#include "profile/ui/sort_axes_frame.h"
#include "road/road.h"
#include "road/sight/visibility_print.h"
#include "ui/controls/numeric_edit.h"
#include "ui/screen_fit.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace vialtro::sight {

namespace {

QString Tr(const char* text) { return TrPref(text); }

// Default display step, metres.
constexpr double DefaultStep = 50.0;

}  // namespace

TR_VisibilityPrintPrefsFrm::TR_VisibilityPrintPrefsFrm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TR_VisibilityPrintPrefsFrm");
    setWindowTitle(Tr("Προδιαγραφές εκτύπωσης μηκών ορατότητας"));
    setMinimumWidth(836);
    PickFont = [this](QFont& Font) {
        bool ok = false;
        // The dialog opens on a default font, not on the one passed in, and Font is meaningful
        // only when the result is true.
        Font = QFontDialog::getFont(&ok, QFont(), this, QString(), QFontDialog::ScalableFonts);
        return ok;
    };

    Pages = new QTabWidget(this);
    TabRythmiseis = new QWidget;
    TabAxesProps = new QWidget;
    TabProstheta = new QWidget;
    TabGeneral = new QWidget;
    Pages->addTab(TabRythmiseis, Tr("Γραμμές"));
    Pages->addTab(TabAxesProps, Tr("Στοιχεία Πινάκων"));
    Pages->addTab(TabProstheta, Tr("Γενικά Στοιχεία"));
    Pages->addTab(TabGeneral, Tr("Παράμετροι"));
    // The signal names the tab being entered, so FCurrentTab remembers the one being left and is
    // updated last. It is connected after the tabs are added, because adding the first one already
    // emits the signal; the starting value 0 matches that tab.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) {
        if (FCurrentTab == 1)
            TabAxesPropsExit();
        else if (FCurrentTab == 0)
            TabLinesPropsExit();
        FCurrentTab = Index;
    });

    auto* par = new QHBoxLayout(TabGeneral);
    auto* left = new QVBoxLayout;
    auto scaleBox = [&](const char* title, QLineEdit*& box) {
        auto* g = new QGroupBox(Tr(title), TabGeneral);
        auto* l = new QHBoxLayout(g);
        box = new QLineEdit(g);
        l->addWidget(new QLabel(Tr("1m στην σελίδα θα αντιστοιχεί σε"), g));
        l->addWidget(box);
        l->addWidget(new QLabel(Tr("μέτρα"), g));
        left->addWidget(g);
        // Runs on typing only, not when setText fills the box, and the number read is dropped. The
        // pointer is captured by value, after the box has been created, because the parameter
        // itself is gone once this helper returns.
        connect(box, &QLineEdit::textEdited, this, [box] {
            int32_t v = 0;
            EditGetInt(box, v, false);
        });
    };
    scaleBox("Οριζόντια κλίμακα", ScaleX);
    scaleBox("Κατακόρυφες κλίμακες", ScaleY);
    cmdAutoScale = new QPushButton(Tr("Αυτόματη επιλογή"), TabGeneral);
    left->addWidget(cmdAutoScale);
    auto* show = new QGroupBox(Tr("Προβολή στοιχείων"), TabGeneral);
    auto* sl = new QGridLayout(show);
    optPerSection = new QRadioButton(Tr("ανά διατομή"), show);
    optPerStep = new QRadioButton(Tr("με βήμα"), show);
    txtStep = new QLineEdit(show);
    sl->addWidget(optPerSection, 0, 0);
    sl->addWidget(optPerStep, 1, 0);
    sl->addWidget(txtStep, 1, 1);
    sl->addWidget(new QLabel(Tr("μέτρα"), show), 1, 2);
    left->addWidget(show);
    left->addStretch();
    par->addLayout(left);
    AxesPanel = new QWidget(TabGeneral);
    auto* ap = new QVBoxLayout(AxesPanel);
    ap->setContentsMargins(0, 0, 0, 0);
    aFrame = new TL_SortAxesFrame(AxesPanel);
    ap->addWidget(aFrame);
    par->addWidget(AxesPanel, 1);
    // A click signal does not come from setChecked, so SetDataToForm calls StepOptionClick itself.
    connect(optPerSection, &QRadioButton::clicked, this, [this] { StepOptionClick(); });
    connect(optPerStep, &QRadioButton::clicked, this, [this] { StepOptionClick(); });
    connect(cmdAutoScale, &QPushButton::clicked, this, [this] { cmdAutoScaleClick(); });

    btnOK = new QPushButton(Tr("Εντάξει"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    Button1 = new QPushButton(Tr("Εφαρμογή"), this);
    Button1->setObjectName("Button1");
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(true); });
    connect(Button1, &QPushButton::clicked, this, [this] { btnOKClick(false); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(Button1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Pages, 1);
    main->addLayout(buttons);
    resize(836, 560);
}

TR_VisibilityPrintPrefsFrm::~TR_VisibilityPrintPrefsFrm() = default;

bool TR_VisibilityPrintPrefsFrm::InitForm(TRoad* myRoad)
{
    Dromos = myRoad;
    Print = myRoad ? dynamic_cast<TVisibilityPrint*>(myRoad->GetVisibilityPrint()) : nullptr;
    if (!Print)
        return false;
    // The list is refilled before the rows are built over it. AxisOption and AxesSource both
    // follow its order, and TabAxesPropsExit matches them by index.
    Print->Axes.clear();
    for (size_t i = 0; i < Print->DefAxes.Count(); ++i)
        Print->Axes.push_back(Print->DefAxes.GetItem(static_cast<int64_t>(i)));
    // A negative vertical scale stands for none chosen yet. The boxes are calculated before the
    // scale is sought, in the same order as in cmdAutoScaleClick.
    if (Print->PrintScaleY < 0) {
        Print->CalcAuxBoxes();
        Print->FindNiceYScale();
    }
    Lines = {&Print->PropsNeededL,   &Print->PropsNeededR,   &Print->PropsTtlAvailL, &Print->PropsTtlAvailR,
             &Print->PropsOrzAvailL, &Print->PropsOrzAvailR, &Print->PropsLseAvailL, &Print->PropsLseAvailR};
    TProject* project = myRoad->Project();
    LineOption = BuildLineRows(TabRythmiseis, Lines, project);
    // The callback hands back a row number, and the flag tells FontClick which list it counts in:
    // false for the band rows, true for the page items.
    AxisOption = BuildAxisRows(TabAxesProps, Print->Axes, project, [this](int Row) { FontClick(false, Row); });
    GenOption = BuildGenRows(TabProstheta, Print->DefPrints, project, [this](int Row) { FontClick(true, Row); });
    // AxesSource points at the copies held in AxesOrder, so the two are emptied together; old
    // pairs would otherwise point at rows that are gone.
    AxesOrder.Clear();
    AxesSource.clear();
    for (TLineHeader* h : Print->Axes) {
        auto copy = std::make_unique<TLineHeader>();
        h->CopyTo(*copy);
        AxesSource.emplace_back(AxesOrder.Add(std::move(copy)), h);
    }
    // The frame needs its list before SetDataToForm asks it to show the rows.
    aFrame->sfAxes = &AxesOrder;
    SetDataToForm();
    // As wide as the rows of its pages, which their names and pickers widen.
    WidenForScrolledPages(*this);
    return true;
}

void TR_VisibilityPrintPrefsFrm::SetDataToForm()
{
    if (!Print)
        return;
    RowsToForm(AxisOption, LineOption, GenOption);
    ScaleX->setText(QString::number(Print->PrintScaleX));
    ScaleY->setText(QString::number(Print->PrintScaleY));
    // The copies are brought up to date with the job before the frame reads them, or it would show
    // an earlier order.
    for (auto [copy, source] : AxesSource)
        source->CopyTo(*copy);
    aFrame->SetDataToFrame();
    SetFixed3(txtStep, Print->dXth);
    optPerSection->setChecked(Print->PerSection);
    optPerStep->setChecked(!Print->PerSection);
    StepOptionClick();
}

void TR_VisibilityPrintPrefsFrm::StepOptionClick()
{
    const bool step = optPerStep->isChecked();
    txtStep->setEnabled(step);
    QPalette pal = txtStep->palette();
    // The colour comes from the dialog's palette, not from the box's own, which this method has
    // changed; that way the normal background can come back.
    pal.setColor(QPalette::Base, palette().color(step ? QPalette::Base : QPalette::Button));
    txtStep->setPalette(pal);
}

void TR_VisibilityPrintPrefsFrm::GetDataFromForm()
{
    if (!Print)
        return;
    RowsFromForm(AxisOption, LineOption, GenOption);
    // The layout divides by the horizontal scale and a vertical scale of 0
    // draws nothing: such a scale is refused and the old one kept.
    int32_t sx = 0;
    // The starting value 0 is itself a refused scale, so a box that yields no number cannot pass
    // as a valid one.
    EditGetInt(ScaleX, sx, true);
    int32_t sy = 0;
    EditGetInt(ScaleY, sy, true);
    const bool xOk = PrintScaleAccepted(sx);
    const bool yOk = sy != 0;
    if (xOk)
        Print->PrintScaleX = sx;
    else
        ScaleX->setText(QString::number(Print->PrintScaleX));
    if (yOk)
        Print->PrintScaleY = sy;
    else
        ScaleY->setText(QString::number(Print->PrintScaleY));
    // Each scale is judged by itself, but one message serves both. With 0 across and 500 down, the
    // old horizontal scale returns to its box and the vertical one becomes 500.
    if (!xOk || !yOk)
        ShowMessageBox(TranslateText("Η κλίμακα εκτύπωσης πρέπει να είναι τουλάχιστον 1"), TMsgKind::Error);
    aFrame->GetDataFromFrame();
    // Only the print mark and the order cross over. Copying whole rows would put the older values
    // of the copies over what RowsFromForm has just stored.
    for (auto [copy, source] : AxesSource) {
        source->PrintAxis = copy->PrintAxis;
        source->AxisOrder = copy->AxisOrder;
    }
    Print->PerSection = optPerSection->isChecked();
    // With values at every cross section the step box is not read, and the job keeps its last
    // step.
    if (!Print->PerSection) {
        double step = 0;
        // A step of 0 or less would never advance along the road.
        if (ParseEditNumber(txtStep->text().toStdString(), step) == 0 && step > 0) {
            Print->dXth = step;
        } else {
            // Both unreadable text and a number that is not positive end here: "0" parses but
            // fails the second test, and the step becomes 50.
            ShowMessageBox(TranslateText("Μη έγκυρος αριθμός για το βήμα απεικόνισης. Θα χρησιμοποιηθεί η "
                                         "προεπιλεγμένη τιμή (50 μέτρα)"),
                           TMsgKind::Information);
            Print->dXth = DefaultStep;
        }
    }
    Print->CreatePrintPages(true);
}

void TR_VisibilityPrintPrefsFrm::btnOKClick(bool Close)
{
    GetDataFromForm();
    if (Print)
        Print->CreatePrintPages(true);
    // OK closes even after a refused value, since the job by then holds the old or the default one
    // in its place.
    if (Close)
        accept();
}

void TR_VisibilityPrintPrefsFrm::cmdAutoScaleClick()
{
    if (!Print)
        return;
    // The form is read first, so that the scale is sought for the bands now ticked and the refill
    // at the end does not wipe out what was typed.
    GetDataFromForm();
    Print->FillPrintedAxes();
    Print->CalcAuxBoxes();
    if (!Print->FindNiceYScale() && !Print->Message.empty())
        ShowMessageBox(Print->Message, TMsgKind::Error);
    // The refill also follows a failed search, so the boxes show what the job really holds.
    SetDataToForm();
}

void TR_VisibilityPrintPrefsFrm::TabAxesPropsExit()
{
    // The frame's current order is saved into the copies first, because showing them again below
    // would otherwise undo it. The names typed in the band rows then go into the same copies; the
    // job itself is untouched until the form is read.
    aFrame->GetDataFromFrame();
    for (size_t i = 0; i < AxisOption.size() && i < AxesSource.size(); ++i)
        AxesSource[i].first->AxisName = AxisOption[i].Edit->text().toStdString();
    aFrame->SetDataToFrame();
}

void TR_VisibilityPrintPrefsFrm::TabLinesPropsExit()
{
    // The band row of a curve's code shows that curve's values.
    for (auto& a : AxisOption) {
        // A band whose code has no curve gives null and keeps its label. The match is by the
        // address of the style, not by its name, so it still holds after the curve has been
        // renamed in its row.
        TLineHeader* curve = Print ? Print->CurveStyle(a.data->code) : nullptr;
        for (auto& l : LineOption)
            if (curve && l.data == curve)
                a.Label->setText(l.name->text());
    }
}

// Puts the chosen family into the row's name box, shown in that font; the job gets it only when
// the rows are read back. Cancelling leaves the row as it was, and a row number out of range
// throws from at().
void TR_VisibilityPrintPrefsFrm::FontClick(bool General, int Row)
{
    QFont font;
    if (!PickFont || !PickFont(font))
        return;
    QLineEdit* name = General ? GenOption.at(static_cast<size_t>(Row)).FontName
                              : AxisOption.at(static_cast<size_t>(Row)).FontName;
    name->setText(font.family());
    name->setFont(font);
}

}  // namespace vialtro::sight

/*
 * Runs the settings dialog of a superelevation print job as a cycle: DataToForm fills the widgets
 * from the job and the profile, FormToData writes them back, and btnOKClick calls both around a
 * new page layout. The bands are edited twice, by rows that point at the job's bands and by an
 * ordering list that works on copies; AxesSource pairs each copy with its band. Leaving either of
 * the first two tabs carries typed names to another tab, while the job's settings change only in
 * FormToData. The defaults buttons exchange just two scale boxes with a file.
 */
#include "profile/ui/superel_prn_prefs_form.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "document/project.h"
#include "profile/model/lse.h"
#include "profile/print/print_defaults.h"
#include "profile/print/superelevation_print.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/sort_axes_frame.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/screen_fit.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* text) { return TrPref(text); }

void SetEditDecs(QLineEdit* e, double v) { e->setText(QString::number(v, 'f', SecEditXYDecs)); }

// A box read as a number: a value of 0 or less (an empty box reads 0)
// keeps the field.
void ReadPositive(QLineEdit* e, double& field)
{
    // Read into a copy, so a refused number never reaches the field: with 2.5 stored, a typed 0
    // leaves 2.5.
    double v = field;
    EditGetFloat(e, v, false);
    if (std::isfinite(v) && v > 0)
        field = v;
}

}  // namespace

std::filesystem::path TSuperElPrnPrefsForm::DefaultsToRead(const std::filesystem::path& folder)
{
    return LseScaleDefaultsToRead(folder);
}

std::filesystem::path TSuperElPrnPrefsForm::DefaultsToWrite(const std::filesystem::path& folder)
{
    return LseScaleDefaultsToWrite(folder);
}

// Job points into the profile, which must outlive the form. The reference cast throws
// std::bad_cast for a job of another type. The rows, the band copies and aFrame->sfAxes all have
// to be in place before DataToForm runs at the end.
TSuperElPrnPrefsForm::TSuperElPrnPrefsForm(TLse* ALse, QWidget* AOwner)
    : QDialog(AOwner), Lse(ALse), Job(&dynamic_cast<TSuperElevationPrint&>(*ALse->SuperElevationPrint))
{
    setObjectName("TSuperElPrnPrefsForm");
    setWindowTitle(Tr("Προδιαγραφές εκτύπωσης διαγράμματος επικλίσεων"));
    setMinimumWidth(830);
    // The Font passed in is not the dialog's starting font, and it is overwritten even on cancel,
    // so callers must go by the returned bool.
    PickFont = [this](QFont& Font) {
        bool ok = false;
        Font = QFontDialog::getFont(&ok, QFont(), this);
        return ok;
    };

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    TabRythmiseis = new QWidget;
    TabAxesProps = new QWidget;
    TabGeneralData = new QWidget;
    TabParameters = new QWidget;
    PageControl->addTab(TabRythmiseis, Tr("Γραμμές"));
    PageControl->addTab(TabAxesProps, Tr("Στοιχεία Πινάκων"));
    PageControl->addTab(TabGeneralData, Tr("Γενικά Στοιχεία"));
    PageControl->addTab(TabParameters, Tr("Παράμετροι"));
    // The signal names only the tab being entered, so FCurrentTab remembers the one being left. It
    // is connected after the tabs are added, so adding them does not trigger it. The handler
    // relies on the tab order: 0 for lines, 1 for bands.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int Index) {
        if (FCurrentTab == 1)
            TabAxesPropsExit();
        else if (FCurrentTab == 0)
            TabRythmiseisExit();
        FCurrentTab = Index;
    });

    auto* par = new QVBoxLayout(TabParameters);
    auto* top = new QHBoxLayout;
    auto* scales = new QGroupBox(Tr("Κλίμακες εκτύπωσης"), TabParameters);
    auto* sg = new QGridLayout(scales);
    ScaleX = new QLineEdit(scales);
    edSuperElScale = new QLineEdit(scales);
    sg->addWidget(new QLabel(Tr("Οριζόντια"), scales), 0, 0);
    sg->addWidget(new QLabel("1 :", scales), 0, 1);
    sg->addWidget(ScaleX, 0, 2);
    sg->addWidget(new QLabel(Tr("Υπερύψωσης (τρένα)"), scales), 1, 0);
    sg->addWidget(new QLabel("1 :", scales), 1, 1);
    sg->addWidget(edSuperElScale, 1, 2);
    top->addWidget(scales);
    auto* epikl = new QGroupBox(Tr("Διάγραμμα επικλίσεων"), TabParameters);
    auto* eg = new QGridLayout(epikl);
    EpiklScale = new QLineEdit(epikl);
    cm4MinR = new QLineEdit(epikl);
    eg->addWidget(new QLabel(Tr("1cm αντιστοιχεί σε επίκλιση"), epikl), 0, 0);
    eg->addWidget(EpiklScale, 0, 1);
    eg->addWidget(new QLabel("%", epikl), 0, 2);
    eg->addWidget(new QLabel(Tr("η ελάχιστη ακτίνα αντιστοιχεί σε"), epikl), 1, 0);
    eg->addWidget(cm4MinR, 1, 1);
    eg->addWidget(new QLabel("cm", epikl), 1, 2);
    top->addWidget(epikl);
    auto* grid = new QGroupBox(Tr("Κάνναβος"), TabParameters);
    auto* gg = new QGridLayout(grid);
    XGridSpacing = new QLineEdit(grid);
    YGridSpacing = new QLineEdit(grid);
    gg->addWidget(new QLabel(Tr("Οριζόντιες γραμμές ανά"), grid), 0, 0);
    gg->addWidget(XGridSpacing, 0, 1);
    gg->addWidget(new QLabel(Tr("Κατακόρυφες γραμμές ανά"), grid), 1, 0);
    gg->addWidget(YGridSpacing, 1, 1);
    top->addWidget(grid);
    par->addLayout(top);
    auto* mid = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    cbxPlotAllMhko = new QCheckBox(Tr("Εκτύπωση από / μέχρι Χιλ. Θέση"), TabParameters);
    auto* range = new QHBoxLayout;
    edApoXth = new QLineEdit(TabParameters);
    edMexriXth = new QLineEdit(TabParameters);
    range->addWidget(new QLabel(Tr("από Χ.Θ."), TabParameters));
    range->addWidget(edApoXth);
    range->addWidget(new QLabel(Tr("μέχρι Χ.Θ."), TabParameters));
    range->addWidget(edMexriXth);
    checks->addWidget(cbxPlotAllMhko);
    checks->addLayout(range);
    checks->addStretch();
    mid->addLayout(checks);
    auto* axesPanel = new QWidget(TabParameters);
    auto* ap = new QVBoxLayout(axesPanel);
    ap->setContentsMargins(0, 0, 0, 0);
    aFrame = new TL_SortAxesFrame(axesPanel);
    ap->addWidget(aFrame);
    mid->addWidget(axesPanel, 1);
    par->addLayout(mid, 1);

    // The number boxes delete what does not fit while typing.
    connect(ScaleX, &QLineEdit::textEdited, this, [this] {
        // The value is thrown away; the call is made for its effect on the text, and the job is
        // written only in FormToData.
        int32_t v = 0;
        EditGetInt(ScaleX, v, false);
    });
    // Each lambda takes box by value, since the loop variable is gone when the signal comes.
    for (QLineEdit* box : {EpiklScale, cm4MinR, XGridSpacing, YGridSpacing, edSuperElScale})
        connect(box, &QLineEdit::textEdited, this, [box] {
            double v = 0;
            EditGetFloat(box, v, false);
        });
    // The stations go into fields while they are typed. setText does not emit textEdited, so a
    // station merely shown with rounded digits keeps its full precision through FormToData.
    connect(edApoXth, &QLineEdit::textEdited, this, [this] { EditGetFloat(edApoXth, aStartXth, true); });
    connect(edMexriXth, &QLineEdit::textEdited, this, [this] { EditGetFloat(edMexriXth, aStopXth, true); });
    connect(cbxPlotAllMhko, &QCheckBox::clicked, this, [this] { cbxPlotAllMhkoClick(); });

    btnOK = new QPushButton(Tr("Εντάξει"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    Button1 = new QPushButton(Tr("Εφαρμογή"), this);
    Button1->setObjectName("Button1");
    SaveDefBut = new QPushButton(Tr("Σώσε \"Εξ' Ορισμού\""), this);
    SaveDefBut->setObjectName("SaveDefBut");
    LoadDefBut = new QPushButton(Tr("Φόρτωσε \"Εξ' Ορισμού\""), this);
    LoadDefBut->setObjectName("LoadDefBut");
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(true); });
    connect(Button1, &QPushButton::clicked, this, [this] { btnOKClick(false); });
    connect(SaveDefBut, &QPushButton::clicked, this, [this] { SaveDefButClick(); });
    connect(LoadDefBut, &QPushButton::clicked, this, [this] { LoadDefButClick(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SaveDefBut);
    buttons->addWidget(LoadDefBut);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(Button1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addLayout(buttons);
    resize(830, 560);

    // Every band of the job, in its order; the four lines.
    Job->Axes.clear();
    // Bands that are not printed are taken too, or they would be missing from the rows and from
    // the ordering list.
    for (size_t i = 0; i < Job->DefAxes.Count(); ++i)
        Job->Axes.push_back(Job->DefAxes.GetItem(static_cast<int64_t>(i)));
    Lines = {&Job->PropsEpiklL, &Job->PropsEpiklR, &Job->PropsTangents, &Job->PropsSuperEl};
    TProject* project = Lse->Project();
    LineOption = BuildLineRows(TabRythmiseis, Lines, project);
    AxisOption = BuildAxisRows(TabAxesProps, Job->Axes, project, [this](int Row) { FontClick(false, Row); });
    GenOption = BuildGenRows(TabGeneralData, Job->DefPrints, project, [this](int Row) { FontClick(true, Row); });
    for (TLineHeader* h : Job->Axes) {
        // The frame sorts and ticks these copies, so dragging leaves the job alone until
        // FormToData. AxesOrder owns them; the pairs are by pointer and hold whatever order the
        // copies are sorted into.
        auto copy = std::make_unique<TLineHeader>();
        h->CopyTo(*copy);
        AxesSource.emplace_back(AxesOrder.Add(std::move(copy)), h);
    }
    aFrame->sfAxes = &AxesOrder;
    DataToForm();    // As wide as the rows of its pages, which their names and pickers widen.
    WidenForScrolledPages(*this);
}

TSuperElPrnPrefsForm::~TSuperElPrnPrefsForm() = default;

void TSuperElPrnPrefsForm::DataToForm()
{
    RowsToForm(AxisOption, LineOption, GenOption);
    ScaleX->setText(QString::number(Job->PrintScaleX));
    SetEditDecs(EpiklScale, Job->Epikl41cm);
    SetEditDecs(cm4MinR, Job->Cm4MinRadius);
    SetEditDecs(YGridSpacing, Job->GridStepY);
    SetEditDecs(XGridSpacing, Job->GridStepX);
    SetEditDecs(edSuperElScale, Job->SuperElScale);
    // Refreshes the existing copies in place, since AxesSource points at them, and does so before
    // SetDataToFrame reads their ticks and orders.
    for (auto [copy, source] : AxesSource)
        source->CopyTo(*copy);
    aFrame->SetDataToFrame();
    // The line types' names are wider than their box.
    for (auto& r : LineOption)
        r.LnType->view()->setMinimumWidth(2 * r.LnType->width());
    aStartXth = Lse->StartPlotXth;
    aStopXth = Lse->StopPlotXth;
    SetEditDecs(edApoXth, aStartXth);
    SetEditDecs(edMexriXth, aStopXth);
    // The box says the opposite of the field: ticked means a limited station range. setChecked
    // does not emit clicked, so the handler is called by hand.
    cbxPlotAllMhko->setChecked(!Lse->PlotAllMhko);
    cbxPlotAllMhkoClick();
}

void TSuperElPrnPrefsForm::FormToData()
{
    RowsFromForm(AxisOption, LineOption, GenOption);
    // Starts at 0 so that a box without a number falls to the else branch, which shows the job's
    // scale again: with 1000 stored, a typed 0 turns back into 1000.
    int32_t scale = 0;
    EditGetInt(ScaleX, scale, false);
    if (scale >= 1)
        Job->PrintScaleX = scale;
    else
        ScaleX->setText(QString::number(Job->PrintScaleX));
    ReadPositive(EpiklScale, Job->Epikl41cm);
    ReadPositive(cm4MinR, Job->Cm4MinRadius);
    ReadPositive(YGridSpacing, Job->GridStepY);
    ReadPositive(XGridSpacing, Job->GridStepX);
    // The cant scale may carry a sign; 0 divides the cant and is refused.
    double superEl = Job->SuperElScale;
    EditGetFloat(edSuperElScale, superEl, true);
    if (std::isfinite(superEl) && superEl != 0)
        Job->SuperElScale = superEl;
    aFrame->GetDataFromFrame();
    // Only tick and order come back from a copy. Copying it whole would overwrite what
    // RowsFromForm has just put into the band with the copy's older values.
    for (auto [copy, source] : AxesSource) {
        source->PrintAxis = copy->PrintAxis;
        source->AxisOrder = copy->AxisOrder;
    }
    // Taken from the fields, not the boxes, and written even while the range is switched off, so
    // it is kept for the next time.
    Lse->StopPlotXth = aStopXth;
    Lse->StartPlotXth = aStartXth;
    Lse->PlotAllMhko = !cbxPlotAllMhko->isChecked();
}

// FormToData comes first because the layout works from the job, not the widgets. A failed layout
// shows its message but undoes nothing, and with Close the dialog still closes.
void TSuperElPrnPrefsForm::btnOKClick(bool Close)
{
    FormToData();
    if (TProject* project = Lse->Project())
        project->Change();
    if (Lse->LseMode == 1) {
        Job->FillPrintedAxes();
        Job->CalcAuxBoxes();
        if (!Job->CreatePrintPages(true) && !Job->Message.empty())
            ShowMessageBox(Job->Message, TMsgKind::Error);
    }
    // Puts the kept values back into boxes whose entries were refused.
    DataToForm();
    if (Close)
        accept();
}

void TSuperElPrnPrefsForm::SaveDefButClick()
{
    try {
        TMyIniFile ini(DefaultsToWrite(SettingsFolder));
        // Saves the texts as they stand in the boxes, applied or not.
        ini.WriteString("Scales", "Scale X", ScaleX->text().toStdString());
        ini.WriteString("Scales", "Superelevation Scale", edSuperElScale->text().toStdString());
        ini.UpdateFile();
    } catch (const EIniFileError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TSuperElPrnPrefsForm::LoadDefButClick()
{
    const std::filesystem::path file = DefaultsToRead(SettingsFolder);
    if (!std::filesystem::exists(file))
        return;
    try {
        TMyIniFile ini(file);
        // The present text is the fallback, so a key missing from the file leaves its box alone. A
        // loaded scale of 0 is refused later, by FormToData.
        ScaleX->setText(QString::fromStdString(ini.ReadString("Scales", "Scale X", ScaleX->text().toStdString())));
        edSuperElScale->setText(QString::fromStdString(
            ini.ReadString("Scales", "Superelevation Scale", edSuperElScale->text().toStdString())));
    } catch (const EIniFileError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TSuperElPrnPrefsForm::TabAxesPropsExit() { AxisNamesToFrame(AxisOption, AxesSource, *aFrame); }

// A line and a band can be the same TLineHeader. Where they are, the name typed for the line also
// becomes the band row's label, which would otherwise show the old one until applied.
void TSuperElPrnPrefsForm::TabRythmiseisExit()
{
    for (auto& l : LineOption)
        for (auto& a : AxisOption)
            if (a.data == l.data)
                a.Label->setText(l.name->text());
}

void TSuperElPrnPrefsForm::cbxPlotAllMhkoClick()
{
    edApoXth->setEnabled(cbxPlotAllMhko->isChecked());
    edMexriXth->setEnabled(cbxPlotAllMhko->isChecked());
}

// Row is the index the row builders hand to the callback; General tells which of the two vectors
// it belongs to, and at() throws std::out_of_range past its end.
void TSuperElPrnPrefsForm::FontClick(bool General, int Row)
{
    PickRowFont(General ? GenOption.at(static_cast<size_t>(Row)).FontName
                        : AxisOption.at(static_cast<size_t>(Row)).FontName,
                PickFont);
}

void RegisterSuperElPrnPrefsCommand()
{
    LseCommands()["mi_SuperElPrnPrefs"] = [](TLseForm& Form) {
        // Keeps the constructor's reference cast from meeting a missing job or one of another
        // type.
        if (!Form.Lse || !dynamic_cast<TSuperElevationPrint*>(Form.Lse->SuperElevationPrint.get()))
            return;
        // The settings are kept with the profile: the command's step holds
        // what OK changed.
        TSuperElPrnPrefsForm form(Form.Lse, &Form);
        Form.ShowModal(form);
    };
}

}  // namespace vialtro

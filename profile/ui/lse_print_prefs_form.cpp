/*
 * Edits the print settings of a profile on four tabs: line rows, table rows, general rows and
 * parameters. The constructor collects the line headers, builds rows over them and then loads the
 * values, in that order, since each step uses the one before. OK and Apply both run btnOKClick,
 * which stores the form in the job and the profile and lays the pages out again when the project's
 * saved state has changed. The order frame works on copies of the headers, paired with their
 * originals in AxesSource, so its changes reach the profile only through GetDataFromForm. Default
 * settings are saved from and loaded into the job itself.
 */
#include "profile/ui/lse_print_prefs_form.h"


#include "document/project.h"
#include "core/folders.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "graphics/drawing.h"
#include "profile/grx_lse.h"
#include "profile/model/lse.h"
#include "profile/model/mhko_line.h"
#include "profile/model/poly_line.h"
#include "profile/print/lektyp.h"
#include "profile/print/print_defaults.h"
#include "profile/ui/bruckner_print_prefs_form.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/print_pref_rows.h"
#include "profile/ui/sort_axes_frame.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/screen_fit.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* text) { return TrPref(text); }

std::string Text(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

// myLse must not be null, and its Printing must be a TLEktyp: the cast to a reference throws
// std::bad_cast otherwise. AGrx may be null.
TL_PrintPrefsForm::TL_PrintPrefsForm(TLse* myLse, TGrxLse* AGrx, QWidget* AOwner)
    : QDialog(AOwner), Lse(myLse), Job(&dynamic_cast<TLEktyp&>(myLse->Printing)), Grx(AGrx)
{
    setObjectName("TL_PrintPrefsForm");
    setWindowTitle(Tr("Προδιαγραφές Εκτύπωσης"));
    setMinimumWidth(830);
    // Kept as a replaceable function that returns false when the choice is cancelled; FontClick
    // then changes nothing. The dialog starts from the default font, not from the row's.
    PickFont = [this](QFont& Font) {
        bool ok = false;
        Font = QFontDialog::getFont(&ok, QFont(), this);
        return ok;
    };

    TabBruckner = new QTabWidget(this);
    TabBruckner->setObjectName("TabBruckner");
    TabLinesProps = new QWidget;
    TabAxesProps = new QWidget;
    TabGeneralData = new QWidget;
    TabParameters = new QWidget;
    // Added before currentChanged is connected, because adding the first tab already emits it, at
    // a time when there are neither rows nor an order frame.
    TabBruckner->addTab(TabLinesProps, Tr("Γραμμές"));
    TabBruckner->addTab(TabAxesProps, Tr("Στοιχεία Πινάκων"));
    TabBruckner->addTab(TabGeneralData, Tr("Γενικά Στοιχεία"));
    TabBruckner->addTab(TabParameters, Tr("Παράμετροι"));
    // Leaving a tab carries its names to the other tabs.
    connect(TabBruckner, &QTabWidget::currentChanged, this, [this](int Index) {
        // The signal carries only the new index, so FCurrentTab remembers the tab being left. The
        // numbers follow the order of the addTab calls: 0 is the lines tab, 1 the table rows.
        if (FCurrentTab == 1)
            TabAxesPropsExit();
        else if (FCurrentTab == 0)
            TabLinesPropsExit();
        FCurrentTab = Index;
    });

    // Parameters.
    auto* par = new QVBoxLayout(TabParameters);
    auto* top = new QHBoxLayout;
    auto* scales = new QGroupBox(Tr("Κλίμακες εκτύπωσης"), TabParameters);
    auto* sg = new QGridLayout(scales);
    // The texts given here are placeholders; SetDataToForm puts the job's scales in before the
    // window is shown.
    ScaleX = new QLineEdit("1000", scales);
    ScaleY = new QLineEdit("100", scales);
    sg->addWidget(new QLabel(Tr("Οριζόντια"), scales), 0, 0);
    sg->addWidget(new QLabel("1 :", scales), 0, 1);
    sg->addWidget(ScaleX, 0, 2);
    sg->addWidget(new QLabel(Tr("Κάθετη"), scales), 1, 0);
    sg->addWidget(new QLabel("1 :", scales), 1, 1);
    sg->addWidget(ScaleY, 1, 2);
    top->addWidget(scales);
    auto* epikl = new QGroupBox(Tr("Διάγραμμα επικλίσεων"), TabParameters);
    auto* eg = new QHBoxLayout(epikl);
    EpiklScale = new QLineEdit(epikl);
    eg->addWidget(new QLabel(Tr("1cm αντιστοιχεί σε επίκλιση"), epikl));
    eg->addWidget(EpiklScale);
    eg->addWidget(new QLabel(Tr("%"), epikl));
    top->addWidget(epikl);
    auto* curv = new QGroupBox(Tr("Διάγραμμα καμπυλότητας"), TabParameters);
    auto* cg = new QHBoxLayout(curv);
    cm4MinR = new QLineEdit(curv);
    cg->addWidget(new QLabel(Tr("η ελάχιστη ακτίνα αντιστοιχεί σε"), curv));
    cg->addWidget(cm4MinR);
    cg->addWidget(new QLabel("cm", curv));
    top->addWidget(curv);
    par->addLayout(top);
    auto* mid = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    // Ticked means that a range is printed, the opposite of what the name says, so it is negated
    // when loaded from and stored to PlotAllMhko.
    cbxPlotAllMhko = new QCheckBox(Tr("Εκτύπωση από / μέχρι Χιλ. Θέση"), TabParameters);
    auto* range = new QHBoxLayout;
    edApoXth = new QLineEdit(TabParameters);
    edMexriXth = new QLineEdit(TabParameters);
    range->addWidget(new QLabel(Tr("από Χ.Θ."), TabParameters));
    range->addWidget(edApoXth);
    range->addWidget(new QLabel(Tr("μέχρι Χ.Θ."), TabParameters));
    range->addWidget(edMexriXth);
    cbxPrintDrawing = new QCheckBox(Tr("Εκτύπωση σχεδίου"), TabParameters);
    cbxNarrowFlags = new QCheckBox(Tr("Μικρές σημαίες κορυφών"), TabParameters);
    cbxLabelsInEveryPage = new QCheckBox(Tr("Εκτύπωση πινακίδας σε κάθε σελίδα"), TabParameters);
    checks->addWidget(cbxPlotAllMhko);
    checks->addLayout(range);
    checks->addWidget(cbxPrintDrawing);
    checks->addWidget(cbxNarrowFlags);
    checks->addWidget(cbxLabelsInEveryPage);
    checks->addStretch();
    mid->addLayout(checks);
    AxesPanel = new QWidget(TabParameters);
    auto* ap = new QVBoxLayout(AxesPanel);
    ap->setContentsMargins(0, 0, 0, 0);
    aFrame = new TL_SortAxesFrame(AxesPanel);
    ap->addWidget(aFrame);
    mid->addWidget(AxesPanel, 1);
    par->addLayout(mid, 1);

    // The number read while typing is dropped here; the job is written in GetDataFromForm.
    // textEdited comes from the user's typing and not from setText, so loading the form does not
    // run these handlers.
    connect(ScaleX, &QLineEdit::textEdited, this, [this] {
        int32_t v = 0;
        EditGetInt(ScaleX, v, false);
    });
    connect(ScaleY, &QLineEdit::textEdited, this, [this] {
        int32_t v = 0;
        EditGetInt(ScaleY, v, false);
    });
    connect(EpiklScale, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(EpiklScale, v, false);
    });
    connect(cm4MinR, &QLineEdit::textEdited, this, [this] {
        double v = 0;
        EditGetFloat(cm4MinR, v, false);
    });
    // Unlike the scales, the range is read straight into aStartXth and aStopXth, and
    // GetDataFromForm takes it from there, not from the boxes. Code that sets the text of these
    // boxes must set the members too.
    connect(edApoXth, &QLineEdit::textEdited, this, [this] { EditGetFloat(edApoXth, aStartXth, true); });
    connect(edMexriXth, &QLineEdit::textEdited, this, [this] { EditGetFloat(edMexriXth, aStopXth, true); });
    connect(cbxPlotAllMhko, &QCheckBox::clicked, this, [this] { cbxPlotAllMhkoClick(); });

    btnOK = new QPushButton(Tr("Εντάξει"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    Button1 = new QPushButton(Tr("Εφαρμογή"), this);
    Button1->setObjectName("Button1");
    SaveDefBut = new QPushButton(Tr("Σώσε \"Εξ' Ορισμού\""), this);
    LoadDefBut = new QPushButton(Tr("Φόρτωσε \"Εξ' Ορισμού\""), this);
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
    main->addWidget(TabBruckner, 1);
    main->addLayout(buttons);
    resize(830, 560);

    FillLists();
    BuildRows();
    SetDataToForm();    // As wide as the rows of its pages, which their names and pickers widen.
    WidenForScrolledPages(*this);
}

TL_PrintPrefsForm::~TL_PrintPrefsForm() = default;

// Both lists hold pointers to headers owned by the job and the profile, so they have to be made
// again when lines come or go. Axes takes the default axes, one header per MLine and five per
// PLine: 8 defaults, 2 MLines and 1 PLine give 8 + 2 + 5 = 15.
void TL_PrintPrefsForm::FillLists()
{
    Job->Axes.clear();
    for (size_t i = 0; i < Job->DefAxes.Count(); ++i)
        Job->Axes.push_back(Job->DefAxes.GetItem(static_cast<int64_t>(i)));
    for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
        Job->Axes.push_back(&Lse->MLines[i]->Props);
    for (int64_t i = 0; i < Lse->PLines.Count(); ++i) {
        TPolyLine* p = Lse->PLines[i];
        for (TLineHeader* h : {&p->KoryfesProps, &p->CurveProps, &p->SlopeProps, &p->TangentSlopeProps,
                               &p->RealLengthProps})
            Job->Axes.push_back(h);
    }
    Lines.clear();
    for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
        Lines.push_back(&Lse->MLines[i]->Props);
    // A PLine gives two headers here against five in Axes. These are the same objects, not copies,
    // which lets TabLinesPropsExit match rows by address.
    for (int64_t i = 0; i < Lse->PLines.Count(); ++i) {
        Lines.push_back(&Lse->PLines[i]->KoryfesProps);
        Lines.push_back(&Lse->PLines[i]->CurveProps);
    }
    Lines.push_back(&Lse->MandatoryPoints.LineHeader);
    Lines.push_back(&Lse->TexnikaProps);
}

void TL_PrintPrefsForm::BuildRows()
{
    TProject* project = Lse->Project();
    LineOption = BuildLineRows(TabLinesProps, Lines, project);
    AxisOption = BuildAxisRows(TabAxesProps, Job->Axes, project, [this](int Row) { FontClick(false, Row); });
    GenOption = BuildGenRows(TabGeneralData, Job->DefPrints, project, [this](int Row) { FontClick(true, Row); });

    // AxesOrder owns the copies and AxesSource points at them, so both are emptied together. Pairs
    // are added in the order of Job->Axes, and TabAxesPropsExit relies on that to match them with
    // the rows by index.
    AxesOrder.Clear();
    AxesSource.clear();
    for (TLineHeader* h : Job->Axes) {
        auto copy = std::make_unique<TLineHeader>();
        h->CopyTo(*copy);
        AxesSource.emplace_back(AxesOrder.Add(std::move(copy)), h);
    }
    // The frame edits this same list, so what GetDataFromFrame collects can be read through
    // AxesSource.
    aFrame->sfAxes = &AxesOrder;
}

void TL_PrintPrefsForm::SetDataToForm()
{
    RowsToForm(AxisOption, LineOption, GenOption);
    ScaleX->setText(QString::number(Job->PrintScaleX));
    ScaleY->setText(QString::number(Job->PrintScaleY));
    SetFixed3(EpiklScale, Job->Epikl41cm);
    SetFixed3(cm4MinR, Job->Cm4MinRadius);
    cbxNarrowFlags->setChecked(Job->NarrowFlags);
    // The originals may have changed since the copies were made, for example by loading the
    // defaults, so the copies are refreshed before the frame shows them.
    for (auto [copy, source] : AxesSource)
        source->CopyTo(*copy);
    aFrame->SetDataToFrame();
    // The members are set along with the boxes, because setText does not trigger the handlers that
    // would fill them.
    aStartXth = Lse->StartPlotXth;
    aStopXth = Lse->StopPlotXth;
    SetFixed3(edApoXth, aStartXth);
    SetFixed3(edMexriXth, aStopXth);
    cbxPlotAllMhko->setChecked(!Lse->PlotAllMhko);
    // setChecked does not emit clicked, so the handler is called by hand to enable or disable the
    // range boxes.
    cbxPlotAllMhkoClick();
    cbxLabelsInEveryPage->setChecked(Lse->PlotLabelsInEveryPage);
    // Without a drawing the box is unticked and disabled, and GetDataFromForm leaves the option
    // alone.
    cbxPrintDrawing->setChecked(Lse->Drawing && Lse->Drawing->PrintOptions.Print);
    cbxPrintDrawing->setEnabled(Lse->Drawing != nullptr);
}

// Stores the form in the job and the profile. Returns false if a scale was refused, but everything
// else is stored even then.
bool TL_PrintPrefsForm::GetDataFromForm()
{
    RowsFromForm(AxisOption, LineOption, GenOption);
    // The layout divides by the scales: a scale below 1 is refused.
    bool scalesOk = true;
    // Each scale is judged on its own. With 0 typed over 1000 and 200 over 100, the first box
    // shows 1000 again and the second scale becomes 200. The flag gives one message even if both
    // are refused.
    for (auto [box, scale] : {std::pair{ScaleX, &Job->PrintScaleX}, std::pair{ScaleY, &Job->PrintScaleY}}) {
        int32_t v = 0;
        EditGetInt(box, v, false);
        if (PrintScaleAccepted(v)) {
            *scale = v;
        } else {
            scalesOk = false;
            box->setText(QString::number(*scale));
        }
    }
    if (!scalesOk)
        ShowMessageBox(TranslateText("Η κλίμακα εκτύπωσης πρέπει να είναι τουλάχιστον 1"), TMsgKind::Error);
    EditGetFloat(EpiklScale, Job->Epikl41cm, false);
    EditGetFloat(cm4MinR, Job->Cm4MinRadius, false);
    aFrame->GetDataFromFrame();
    // Only the two fields the frame decides are copied back. A full CopyTo would overwrite what
    // RowsFromForm has just stored in the originals with the older values of the copies.
    for (auto [copy, source] : AxesSource) {
        source->PrintAxis = copy->PrintAxis;
        source->AxisOrder = copy->AxisOrder;
    }
    Lse->StopPlotXth = aStopXth;
    Lse->StartPlotXth = aStartXth;
    Lse->PlotAllMhko = !cbxPlotAllMhko->isChecked();
    if (Lse->Drawing)
        Lse->Drawing->PrintOptions.Print = cbxPrintDrawing->isChecked();
    Job->NarrowFlags = cbxNarrowFlags->isChecked();
    Lse->PlotLabelsInEveryPage = cbxLabelsInEveryPage->isChecked();
    return scalesOk;
}

// Close tells OK from Apply: both store and lay out, and Apply goes on to refresh the lists for
// further editing.
void TL_PrintPrefsForm::btnOKClick(bool Close)
{
    TProject* project = Lse->Project();
    // Taken before the form is stored, to be compared with the state afterwards. Without a project
    // there is nothing to compare, and the settings count as changed.
    const auto before = project ? project->SavedBlocks() : std::vector<TProject::TSavedBlock>();
    GetDataFromForm();
    // Settings handed back as they came leave the pages as they were laid out.
    const bool changed = !project || project->SavedBlocks() != before;
    if (Grx)
        Grx->ChangeWorld();
    // The conditions are tested from left to right, so the pages are laid out only for changed
    // settings in mode 1, and a message appears only if that layout fails with a text.
    if (changed && Lse->LseMode == 1 && !Job->CreatePrintPages(true) && !Job->Message.empty())
        ShowMessageBox(Job->Message, TMsgKind::Error);
    if (Close) {
        accept();
        return;
    }
    // The order frame edits the job's bands by their place in Axes; the
    // lists are made again so that they follow the profile's lines.
    Job->Axes.clear();
    // The order must be the one FillLists uses, since the rows and AxesSource were built from it
    // and are not rebuilt here.
    for (size_t i = 0; i < Job->DefAxes.Count(); ++i)
        Job->Axes.push_back(Job->DefAxes.GetItem(static_cast<int64_t>(i)));
    for (int64_t i = 0; i < Lse->MLines.Count(); ++i)
        Job->Axes.push_back(&Lse->MLines[i]->Props);
    for (int64_t i = 0; i < Lse->PLines.Count(); ++i) {
        TPolyLine* p = Lse->PLines[i];
        for (TLineHeader* h : {&p->KoryfesProps, &p->CurveProps, &p->SlopeProps, &p->TangentSlopeProps,
                               &p->RealLengthProps})
            Job->Axes.push_back(h);
    }
    // Brings the copies up to date with what was just stored, so the frame goes on from the
    // applied settings.
    for (auto [copy, source] : AxesSource)
        source->CopyTo(*copy);
    aFrame->SetDataToFrame();
}

// The defaults are written from the job, so the form is stored there first. The profile therefore
// takes the edits even if the window is then closed without OK.
void TL_PrintPrefsForm::SaveDefButClick()
{
    GetDataFromForm();
    try {
        TMyIniFile ini(LsePrintDefaultsToWrite(SettingsFolder));
        SaveLsePrintDefaults(*Job, ini);
        ini.UpdateFile();
    } catch (const EIniFileError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

// Loads straight into the job and then refills the whole form, so edits not yet stored are
// replaced by the job's and the profile's values. If there are no defaults or the file fails, the
// form keeps its edits.
void TL_PrintPrefsForm::LoadDefButClick()
{
    try {
        TMyIniFile ini(LsePrintDefaultsToRead(SettingsFolder));
        if (!LoadLsePrintDefaults(*Job, ini)) {
            ShowMessageBox(TranslateText("Δεν έχετε ορίσει προεπιλογές"), TMsgKind::Information);
            return;
        }
    } catch (const EIniFileError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return;
    }
    SetDataToForm();
}

// Carries names typed in the table rows to the order frame. The frame is read first, because
// showing it again from the copies would otherwise lose ordering not yet collected. The names go
// to the copies here; the originals get theirs when the form is stored.
void TL_PrintPrefsForm::TabAxesPropsExit()
{
    aFrame->GetDataFromFrame();
    for (size_t i = 0; i < AxisOption.size() && i < AxesSource.size(); ++i)
        AxesSource[i].first->AxisName = Text(AxisOption[i].Edit);
    aFrame->SetDataToFrame();
}

// Copies the line names to the labels of the table rows that stand for the same header. A header
// found in just one of the lists has no match and is passed over. Only the widgets change.
void TL_PrintPrefsForm::TabLinesPropsExit()
{
    for (auto& l : LineOption)
        for (auto& a : AxisOption)
            if (a.data == l.data)
                a.Label->setText(l.name->text());
}

void TL_PrintPrefsForm::cbxPlotAllMhkoClick()
{
    edApoXth->setEnabled(cbxPlotAllMhko->isChecked());
    edMexriXth->setEnabled(cbxPlotAllMhko->isChecked());
}

// Row indexes the general rows or the table rows, depending on General; at() throws for an index
// outside them. The choice goes into the name box, written in the chosen font itself, and reaches
// the job when the form is stored.
void TL_PrintPrefsForm::FontClick(bool General, int Row)
{
    QFont font;
    if (!PickFont || !PickFont(font))
        return;
    QLineEdit* name = General ? GenOption.at(static_cast<size_t>(Row)).FontName
                              : AxisOption.at(static_cast<size_t>(Row)).FontName;
    name->setText(font.family());
    name->setFont(font);
}

void RegisterLsePrintPrefsCommand()
{
    LseCommands()["mi_LsePrintPrefs"] = [](TLseForm& Form) {
        // The areas and mass-haul diagrams have print settings of their own.
        if (OpenBrucknerPrintPrefs(Form))
            return;
        // Tested with a pointer cast, which gives null instead of throwing, because the
        // constructor below requires both a profile and a TLEktyp.
        if (!Form.Lse || !dynamic_cast<TLEktyp*>(&Form.Lse->Printing))
            return;
        // The settings are kept with the profile: the command's step holds
        // what OK or Apply changed.
        TL_PrintPrefsForm form(Form.Lse, Form.LseGrx(), &Form);
        Form.ShowModal(form);
    };
}

}  // namespace vialtro

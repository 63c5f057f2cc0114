/*
 * Edits the print settings of a TBrucknerPrint job through rows of options, scale boxes and a band
 * ordering frame. InitForm binds the job, builds the rows and fills them with DataToForm; OK and
 * Apply both run btnOKClick, which stores the boxes with FormToData and then shows the job's
 * values again. The ordering frame works on copies of the bands, paired with their sources in
 * AxesSource, so an order not yet applied stays out of the job. OpenBrucknerPrintPrefs takes a
 * snapshot before the dialog opens and puts it back unless the settings were applied.
 */
#include "profile/ui/bruckner_print_prefs_form.h"

#include "core/folders.h"
#include "core/message_box.h"
#include "core/my_ini_file.h"
#include "core/translate.h"
#include "document/project.h"
#include "profile/model/lse.h"
#include "profile/print/print_defaults.h"
#include "profile/print/bruckner_print.h"
#include "profile/ui/lse_form.h"
#include "profile/ui/sort_axes_frame.h"
#include "ui/controls/numeric_edit.h"
#include "ui/controls/vialtro_selectors.h"
#include "ui/screen_fit.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vialtro {

namespace {

QString Tr(const char* text) { return TrPref(text); }

// A scale row: "1m στην σελίδα θα αντιστοιχεί σε" box unit.
QLineEdit* ScaleRow(QGridLayout* g, int row, const char* unit, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    g->addWidget(new QLabel(Tr("1m στην σελίδα θα αντιστοιχεί σε"), parent), row, 0);
    g->addWidget(e, row, 1);
    g->addWidget(new QLabel(Tr(unit), parent), row, 2);
    return e;
}

}  // namespace

std::filesystem::path TL_BrucknerPrintPrefsFrm::DefaultsToRead(const std::filesystem::path& folder)
{
    return LseScaleDefaultsToRead(folder);
}

std::filesystem::path TL_BrucknerPrintPrefsFrm::DefaultsToWrite(const std::filesystem::path& folder)
{
    return LseScaleDefaultsToWrite(folder);
}

TL_BrucknerPrintPrefsFrm::TL_BrucknerPrintPrefsFrm(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName("TL_BrucknerPrintPrefsFrm");
    setWindowTitle(Tr("Προδιαγραφές εκτύπωσης Bruckner"));
    setMinimumWidth(805);
    // A cancelled getFont still returns a font, so the result must be judged by the returned flag
    // and not by Font. The dialog lists scalable fonts alone.
    PickFont = [this](QFont& Font) {
        bool ok = false;
        Font = QFontDialog::getFont(&ok, QFont(), this, QString(), QFontDialog::ScalableFonts);
        return ok;
    };
    TabBruckner = new QTabWidget(this);
    TabBruckner->setObjectName("TabBruckner");
    TabRythmiseis = new QWidget;
    TabAxesProps = new QWidget;
    TabProstheta = new QWidget;
    TabGeneral = new QWidget;
    TabBruckner->addTab(TabRythmiseis, Tr("Γραμμές"));
    TabBruckner->addTab(TabAxesProps, Tr("Στοιχεία Πινάκων"));
    TabBruckner->addTab(TabProstheta, Tr("Γενικά Στοιχεία"));
    TabBruckner->addTab(TabGeneral, Tr("Παράμετροι"));
    // The signal arrives after the page has changed, so FCurrentTab still holds the page being
    // left. Index 1 is the band page by the order of the addTab calls above; moving a page means
    // changing this test too.
    connect(TabBruckner, &QTabWidget::currentChanged, this, [this](int Index) {
        if (FCurrentTab == 1)
            TabAxesPropsExit();
        FCurrentTab = Index;
    });

    auto* par = new QHBoxLayout(TabGeneral);
    auto* left = new QVBoxLayout;
    auto* hor = new QGroupBox(Tr("Οριζόντια κλίμακα"), TabGeneral);
    auto* hg = new QGridLayout(hor);
    ScaleX = ScaleRow(hg, 0, "μέτρα", hor);
    ScaleX->setObjectName("ScaleX");
    left->addWidget(hor);
    auto* ver = new QGroupBox(Tr("Κατακόρυφες κλίμακες"), TabGeneral);
    auto* vg = new QGridLayout(ver);
    ScaleYBruckner = ScaleRow(vg, 0, "κυβικά μέτρα", ver);
    ScaleYBruckner->setObjectName("ScaleYBruckner");
    ScaleYSurf = ScaleRow(vg, 1, "τετραγωνικά μέτρα", ver);
    ScaleYSurf->setObjectName("ScaleYSurf");
    cmdAutoScale = new QPushButton(Tr("Αυτόματη επιλογή"), ver);
    cmdAutoScale->setObjectName("cmdAutoScale");
    vg->addWidget(cmdAutoScale, 2, 1);
    left->addWidget(ver);
    left->addStretch();
    par->addLayout(left);
    AxesPanel = new QWidget(TabGeneral);
    AxesPanel->setObjectName("AxesPanel");
    auto* ap = new QVBoxLayout(AxesPanel);
    ap->setContentsMargins(0, 0, 0, 0);
    aFrame = new TL_SortAxesFrame(AxesPanel);
    ap->addWidget(aFrame);
    par->addWidget(AxesPanel, 1);
    ScaleX->setText("1000");
    ScaleYBruckner->setText("100");
    ScaleYSurf->setText("100");
    // The scale boxes take digits only while typing.
    for (QLineEdit* box : {ScaleX, ScaleYBruckner, ScaleYSurf})
        connect(box, &QLineEdit::textEdited, this, [box] {
            // textEdited is sent for typing and not for setText, so the values DataToForm puts in
            // the boxes do not pass through here.
            int32_t v = 0;
            EditGetInt(box, v, false);
        });
    connect(cmdAutoScale, &QPushButton::clicked, this, [this] { cmdAutoScaleClick(); });

    btnOK = new QPushButton(Tr("Εντάξει"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    Button1 = new QPushButton(Tr("Εφαρμογή"), this);
    Button1->setObjectName("Button1");
    SaveDefBut = new QPushButton(Tr("Σώσε \"Εξ' Ορισμού\""), this);
    SaveDefBut->setObjectName("SaveDefBut");
    SaveDefBut->setVisible(false);
    LoadDefBut = new QPushButton(Tr("Φόρτωσε \"Εξ' Ορισμού\""), this);
    LoadDefBut->setObjectName("LoadDefBut");
    LoadDefBut->setVisible(false);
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
    resize(805, 409 + 6);
}

TL_BrucknerPrintPrefsFrm::~TL_BrucknerPrintPrefsFrm() = default;

// Meant to be called once per dialog: AxisHorizontal and AxesSource are appended to and not
// cleared, so a second call would double them. The job is cast by reference, so one of another
// type throws std::bad_cast instead of leaving Job null.
void TL_BrucknerPrintPrefsFrm::InitForm(TLse* myLse)
{
    aLse = myLse;
    Job = &dynamic_cast<TBrucknerPrint&>(*myLse->BrucknerPrint);
    // The band list is refilled from the defaults so that the bands not printed at present get a
    // row as well.
    Job->Axes.clear();
    for (size_t i = 0; i < Job->DefAxes.Count(); ++i)
        Job->Axes.push_back(Job->DefAxes.GetItem(static_cast<int64_t>(i)));
    // A negative scale means not chosen yet. The boxes are calculated before either search, and a
    // scale that already has a value is kept: with -1 and 200, just the first one is searched for.
    if (Job->PrnScaleYBruckner < 0 || Job->PrnScaleYSurf < 0) {
        Job->CalcAuxBoxes();
        if (Job->PrnScaleYBruckner < 0)
            Job->FindNiceYScaleBruckner();
        if (Job->PrnScaleYSurf < 0)
            Job->FindNiceYScaleSurf();
    }
    Lines = {&Job->PropsBruckner, &Job->PropsDistr,  &Job->PropsHelpDistr, &Job->PropsFreeDist,
             &Job->PropsSOrig,    &Job->PropsSEpix, &Job->PropsSDiff};
    TProject* project = aLse->Project();
    LineOption = BuildLineRows(TabRythmiseis, Lines, project);
    AxisOption = BuildAxisRows(TabAxesProps, Job->Axes, project, [this](int Row) { FontClick(false, Row); });
    GenOption = BuildGenRows(TabProstheta, Job->DefPrints, project, [this](int Row) { FontClick(true, Row); });
    // The bands' own column: whether the band's texts are horizontal.
    if (!AxisOption.empty())
        if (auto* grid = qobject_cast<QGridLayout*>(AxisOption.front().Label->parentWidget()->layout())) {
            // Read before anything is added, the column count is the index of the first free
            // column. Row 0 takes the caption, so the box of band i goes to row i + 1.
            const int column = grid->columnCount();
            grid->addWidget(new QLabel(Tr("Οριζόντιο"), grid->parentWidget()), 0, column);
            for (size_t i = 0; i < AxisOption.size(); ++i) {
                auto* box = new QCheckBox(grid->parentWidget());
                grid->addWidget(box, static_cast<int>(i) + 1, column);
                AxisHorizontal.push_back(box);
            }
        }
    // AxesOrder takes ownership of each copy, while AxesSource keeps plain pointers to the copy
    // and to the job's band. Both must outlive the frame's use of them.
    for (TLineHeader* h : Job->Axes) {
        auto copy = std::make_unique<TLineHeader>();
        h->CopyTo(*copy);
        AxesSource.emplace_back(AxesOrder.Add(std::move(copy)), h);
    }
    // The frame needs its list before DataToForm, which ends by making the frame show it.
    aFrame->sfAxes = &AxesOrder;
    DataToForm();
    // As wide as the rows of its pages, which their names and pickers widen.
    WidenForScrolledPages(*this);
}

// Shows the job's state and drops whatever was typed but not stored. It does nothing until
// InitForm has set Job.
void TL_BrucknerPrintPrefsFrm::DataToForm()
{
    if (!Job)
        return;
    RowsToForm(AxisOption, LineOption, GenOption);
    for (size_t i = 0; i < AxisOption.size() && i < AxisHorizontal.size(); ++i)
        AxisHorizontal[i]->setChecked(AxisOption[i].data->Horizontal);
    // Only the grid goes without font, size and decimals here.
    for (auto& r : GenOption)
        r.Decs->setVisible(r.data->code != 4);
    // The opened list of line types is made at least twice as wide as its closed box.
    for (auto& r : LineOption)
        r.LnType->view()->setMinimumWidth(2 * r.LnType->width());
    ScaleX->setText(QString::number(Job->PrintScaleX));
    ScaleYBruckner->setText(QString::number(Job->PrnScaleYBruckner));
    ScaleYSurf->setText(QString::number(Job->PrnScaleYSurf));
    // The copies are refreshed from the job before the frame reads them, so a pending band order
    // is replaced by the job's.
    for (auto [copy, source] : AxesSource)
        source->CopyTo(*copy);
    aFrame->SetDataToFrame();
}

// Stores rows, scales and band order first and lays the pages out last, so that PreparePages sees
// all the new settings together.
void TL_BrucknerPrintPrefsFrm::FormToData()
{
    if (!Job)
        return;
    RowsFromForm(AxisOption, LineOption, GenOption);
    for (size_t i = 0; i < AxisOption.size() && i < AxisHorizontal.size(); ++i)
        AxisOption[i].data->Horizontal = AxisHorizontal[i]->isChecked();
    int32_t scale = Job->PrintScaleX;
    EditGetInt(ScaleX, scale, true);
    // The layout divides by the scales: a horizontal scale below 1 keeps
    // the job's, a vertical one below 1 leaves it to be chosen.
    if (scale >= 1)
        Job->PrintScaleX = scale;
    // Both vertical scales follow one rule: 250 is stored as 250, while 0 or less becomes -1, the
    // same mark that InitForm takes as not chosen yet.
    for (auto [box, field] : {std::pair{ScaleYBruckner, &Job->PrnScaleYBruckner}, {ScaleYSurf, &Job->PrnScaleYSurf}}) {
        int32_t v = *field;
        EditGetInt(box, v, true);
        *field = v >= 1 ? v : -1;
    }
    // The frame writes into the copies first. Then just the print flag and the order go back to
    // the job's bands; copying whole bands could overwrite the titles and fonts that RowsFromForm
    // has just stored.
    aFrame->GetDataFromFrame();
    for (auto [copy, source] : AxesSource) {
        source->PrintAxis = copy->PrintAxis;
        source->AxisOrder = copy->AxisOrder;
    }
    if (!Job->PreparePages(true) && !Job->Message.empty())
        ShowMessageBox(Job->Message, TMsgKind::Error);
}

// Filling the form again after storing shows what the job really kept: with 1000 in the job, a
// typed horizontal scale of 0 is refused and the box returns to 1000.
void TL_BrucknerPrintPrefsFrm::btnOKClick(bool Close)
{
    Applied = true;
    FormToData();
    if (TProject* project = aLse ? aLse->Project() : nullptr)
        project->Change();
    DataToForm();
    if (Close)
        accept();
}

// The pending edits go in first because the choice depends on which bands print. Applied stays as
// it was, so a cancel after this still lets OpenBrucknerPrintPrefs restore the job.
void TL_BrucknerPrintPrefsFrm::cmdAutoScaleClick()
{
    FormToData();
    if (!Job)
        return;
    Job->FillPrintedAxes();
    Job->CalcAuxBoxes();
    Job->FindNiceYScaleBruckner();
    Job->FindNiceYScaleSurf();
    DataToForm();
}

// Stores the texts of the boxes, not the job's values, so scales not applied yet are saved too.
// "Scale Y" holds the volume scale; the area scale is not written.
void TL_BrucknerPrintPrefsFrm::SaveDefButClick()
{
    try {
        TMyIniFile ini(DefaultsToWrite(SettingsFolder));
        ini.WriteString("Scales", "Scale X", ScaleX->text().toStdString());
        ini.WriteString("Scales", "Scale Y", ScaleYBruckner->text().toStdString());
        ini.UpdateFile();
    } catch (const EIniFileError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

// Each key falls back to the text already in its box, and without a file nothing changes. The job
// sees the loaded scales at the next OK, Apply or automatic choice.
void TL_BrucknerPrintPrefsFrm::LoadDefButClick()
{
    const std::filesystem::path file = DefaultsToRead(SettingsFolder);
    if (!std::filesystem::exists(file))
        return;
    try {
        TMyIniFile ini(file);
        ScaleX->setText(QString::fromStdString(ini.ReadString("Scales", "Scale X", ScaleX->text().toStdString())));
        ScaleYBruckner->setText(
            QString::fromStdString(ini.ReadString("Scales", "Scale Y", ScaleYBruckner->text().toStdString())));
    } catch (const EIniFileError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
    }
}

void TL_BrucknerPrintPrefsFrm::TabAxesPropsExit() { AxisNamesToFrame(AxisOption, AxesSource, *aFrame); }

// General picks the list that Row indexes. A row outside it makes at() throw std::out_of_range.
void TL_BrucknerPrintPrefsFrm::FontClick(bool General, int Row)
{
    PickRowFont(General ? GenOption.at(static_cast<size_t>(Row)).FontName
                        : AxisOption.at(static_cast<size_t>(Row)).FontName,
                PickFont);
}

// The result tells whether the mode belongs to this dialog, not whether it opened: in modes 2 and
// 3 it is true even when the profile has no such job.
bool OpenBrucknerPrintPrefs(TLseForm& Form)
{
    if (!Form.Lse || (Form.Lse->LseMode != 2 && Form.Lse->LseMode != 3))
        return false;
    if (dynamic_cast<TBrucknerPrint*>(Form.Lse->BrucknerPrint.get())) {
        // The scales the window chooses as it opens are the job's only
        // once its settings are handed over: a cancel leaves the job as it
        // was.
        const std::unique_ptr<TCloneable> before = Form.Lse->MassHaulState.CloneObject();
        bool applied = false;
        {
            // The inner block destroys the dialog before the snapshot is put back, since its rows
            // hold pointers into the job that the restore may replace.
            TL_BrucknerPrintPrefsFrm form(&Form);
            form.InitForm(Form.Lse);
            Form.ShowModal(form);
            applied = form.Applied;
        }
        if (!applied && before)
            before->CloneObject(Form.Lse->MassHaulState);
    }
    return true;
}

}  // namespace vialtro

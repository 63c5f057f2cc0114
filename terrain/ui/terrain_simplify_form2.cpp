/*
 * Runs a points file through the terrain simplifier, either as a counting run or as a run that
 * adds points to the terrain. Both buttons lead to RunFile, which reads the boxes into the
 * simplifier's options, copies the column and delimiter settings, locks the controls and starts
 * the run. Progress comes back through two callbacks that write to the status bar and let Qt
 * handle events, so the window can receive clicks in mid-run. FRunning guards against that: it
 * blocks a second run and keeps the window open. InitializeFromFile has to come before a run.
 */
#include "terrain/ui/terrain_simplify_form2.h"

#include "core/message_box.h"
#include "core/program_settings.h"
#include "core/translate.h"
#include "terrain/terrain.h"
#include "terrain/ui/simplify_form_controls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace vialtro {

namespace {

QString Tr(const char* s) { return SimplifyText(s); }

QString NumberText(double V) { return SimplifyNumberText(V); }

}  // namespace

// The order of the loop sets the priority, not the order inside Delimiters: ",\t" gives a tab.
// With Delimiters ";" and OtherDelimiters "|;" no candidate is found, so the result is '|'.
char PointsFileDelimiter(const std::string& Delimiters, const std::string& OtherDelimiters)
{
    for (const char c : {' ', '\t', ','})
        if (Delimiters.find(c) != std::string::npos)
            return c;
    return OtherDelimiters.empty() ? ',' : OtherDelimiters[0];
}

TTerrainSimplifyForm2::TTerrainSimplifyForm2(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(Tr("Απλοποίηση Εδάφους"));
    gbOptions = new QGroupBox(Tr("Επιλογές"), this);
    // The pointers passed here are null before the call, so it must come before the layout lines
    // and OptionsToControls, which use them.
    QGridLayout* shapeRows = MakeSimplifyShapeControls(
        *gbOptions, {lbDescription, rbUseSphere, edSphereRadius, rbUseCylinder, edCylinderRadius, edCylinderHeight});
    // Being a child of gbOptions, this button is disabled together with the group during a run.
    bnRun = new QPushButton(Tr("Προεπισκόπιση"), gbOptions);
    auto* options = new QVBoxLayout(gbOptions);
    options->addWidget(lbDescription);
    options->addLayout(shapeRows);
    options->addStretch(1);
    options->addWidget(bnRun);
    gbOptions->setFixedWidth(300);

    bnOk = new QPushButton(Tr("Εκτέλεση"), this);
    bnCancel = new QPushButton(Tr("Άκυρο"), this);
    sbStatusBar = MakeSimplifyStatusBar(*this, lbPanels, pbProgress);
    pbProgress->setValue(0);

    auto* top = new QHBoxLayout;
    top->addWidget(gbOptions);
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buttons);
    main->addWidget(sbStatusBar);
    main->setContentsMargins(8, 8, 8, 0);
    // Push buttons in a QDialog are auto-default, so without this Enter in a number box would
    // press one and could start a run.
    for (QPushButton* b : {bnRun, bnOk, bnCancel})
        b->setAutoDefault(false);

    connect(bnRun, &QPushButton::clicked, this, [this] {
        if (RunAlgorithm())
            UpdateView();
    });
    // The dialog is accepted after a successful saving run; a failed one leaves it open so the
    // options can be corrected.
    connect(bnOk, &QPushButton::clicked, this, [this] {
        if (CommitResults())
            accept();
    });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The simplifier reports through the window's progress bar and slice panel.
    TerrainSimplify.Progress = [this](int32_t Percent) {
        pbProgress->setValue(Percent);
        // The run blocks the GUI thread, so the bar repaints through this call. It also delivers
        // pending clicks and close requests, which is why FRunning is tested elsewhere.
        QApplication::processEvents();
    };
    // Shares panel 1 with the counts: the slice text shows during the run, and UpdateStatusBar
    // replaces it after a successful preview.
    TerrainSimplify.SliceStatus = [this](const std::string& Text) { lbPanels[1]->setText(QString::fromStdString(Text)); };
    OptionsToControls();
    setFixedSize(693, 473);
    UpdateView();
}

TTerrainSimplifyForm2::~TTerrainSimplifyForm2() = default;

// Keeps a plain pointer to the terrain, which must outlive its use here. Until this is called
// Terrain is null and RunFile returns false.
void TTerrainSimplifyForm2::InitializeFromFile(TTerrain& ATerrain, const std::string& FileName)
{
    Terrain = &ATerrain;
    TerrainSimplify.InitializeFromFile(FileName, &ATerrain);
    UpdateView();
}

void TTerrainSimplifyForm2::OptionsToControls()
{
    const auto& o = TerrainSimplify.Options;
    rbUseSphere->setChecked(o.Shape == terrain_simplification2::ssSphere);
    rbUseCylinder->setChecked(o.Shape == terrain_simplification2::ssCylinder);
    edSphereRadius->setText(NumberText(o.SphereRadius));
    edCylinderRadius->setText(NumberText(o.CylinderRadius));
    edCylinderHeight->setText(NumberText(o.CylinderHeight));
}

// Checks all three boxes whichever shape is chosen, so the cylinder boxes must hold valid numbers
// for a sphere run too.
bool TTerrainSimplifyForm2::ControlsToOptions()
{
    auto& o = TerrainSimplify.Options;
    o.Shape = rbUseSphere->isChecked() ? terrain_simplification2::ssSphere : terrain_simplification2::ssCylinder;
    // A radius or a height of zero or below would thin nothing or everything.
    for (auto [edit, field] : {std::pair{edSphereRadius, &o.SphereRadius}, std::pair{edCylinderRadius, &o.CylinderRadius},
                               std::pair{edCylinderHeight, &o.CylinderHeight}}) {
        QString text = edit->text().trimmed();
        // Accepts a decimal comma: "2,5" becomes "2.5". A text with both marks, such as "1.234,5",
        // becomes "1.234.5" and is refused.
        text.replace(',', '.');
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v) || v <= 0) {
            ShowMessageBox(TranslateTextFmt("Το \"%s\" δεν είναι θετικός αριθμός.", {edit->text().toStdString()}),
                           TMsgKind::Error);
            edit->setFocus();
            edit->selectAll();
            return false;
        }
        *field = v;
    }
    return true;
}

bool TTerrainSimplifyForm2::RunFile(bool Save)
{
    // ControlsToOptions stands last because it may show a message; without a terrain or during a
    // run it isn't reached.
    if (!Terrain || FRunning || !ControlsToOptions())
        return false;
    // Copied at each run, so changes to the delimiter or column members after InitializeFromFile
    // still take effect.
    TerrainSimplify.Format.Delimiter = PointsFileDelimiter(AsciiDelimiters, AsciiDelimiters2);
    TerrainSimplify.Format.XColumn = XPos;
    TerrainSimplify.Format.YColumn = YPos;
    TerrainSimplify.Format.ZColumn = ZPos;
    // The controls come back on every way out of the run.
    struct TRunScope {
        TTerrainSimplifyForm2& F;
        // FRunning is set before the first progress callback can process events. Disabling
        // gbOptions covers the boxes and bnRun as well.
        explicit TRunScope(TTerrainSimplifyForm2& AF) : F(AF)
        {
            F.FRunning = true;
            for (QWidget* w : {static_cast<QWidget*>(F.gbOptions), static_cast<QWidget*>(F.bnOk),
                               static_cast<QWidget*>(F.bnCancel)})
                w->setEnabled(false);
        }
        // Runs when RunFile returns, so the error box below is shown while the controls are still
        // locked.
        ~TRunScope()
        {
            for (QWidget* w : {static_cast<QWidget*>(F.gbOptions), static_cast<QWidget*>(F.bnOk),
                               static_cast<QWidget*>(F.bnCancel)})
                w->setEnabled(true);
            F.FRunning = false;
        }
    } scope(*this);
    try {
        TerrainSimplify.Run(Save);
    } catch (const std::exception& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    // A counting run leaves the terrain alone, so Change is called for a saving run that ended
    // without an exception.
    if (Save)
        Terrain->Change();
    return true;
}

bool TTerrainSimplifyForm2::RunAlgorithm()
{
    if (!RunFile(false))
        return false;
    TestHasBeenRun = true;
    return true;
}

bool TTerrainSimplifyForm2::CommitResults() { return RunFile(true); }

// Call it after RunFile has returned; while FRunning is set it would leave bnOk disabled.
void TTerrainSimplifyForm2::UpdateView()
{
    bnOk->setEnabled(!FRunning);
    UpdateStatusBar();
}

void TTerrainSimplifyForm2::UpdateStatusBar()
{
    lbPanels[0]->setText(Terrain ? QString::fromStdString(Terrain->Name) : QString());
    const auto& s = TerrainSimplify;
    // Before the first successful preview there are no counts to show, so both count panels stay
    // empty.
    if (!TestHasBeenRun) {
        lbPanels[1]->clear();
        lbPanels[2]->clear();
        return;
    }
    if (s.PointsTotal > 0) {
        lbPanels[1]->setText(QString("%1 / %2").arg(s.PointsIncluded).arg(s.PointsTotal));
        // Shows the points left after the marked ones are taken away: 1000 in total with 250
        // marked gives "750 / 1000".
        lbPanels[2]->setText(QString("%1 / %2").arg(s.PointsTotal - s.PointsMarked).arg(s.PointsTotal));
    }
}

void TTerrainSimplifyForm2::closeEvent(QCloseEvent* e)
{
    // The window stays while a run reads the file.
    if (FRunning)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

// QDialog routes Escape here as well as bnCancel, so disabling the button alone would not keep the
// window open during a run.
void TTerrainSimplifyForm2::reject()
{
    if (!FRunning)
        QDialog::reject();
}

}  // namespace vialtro

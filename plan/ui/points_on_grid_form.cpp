/*
 * Makes a new terrain out of the current one by reading its height at the nodes of a regular grid.
 * The command asks for the grid steps and, for a triangulated terrain, a search distance and a way
 * to choose the height; it checks the answers before it touches the project. The node count is
 * worked out before the loop runs, and both the command and the filling refuse a grid that is too
 * large. Points go into the new terrain first, and its extents and limits are calculated
 * afterwards.
 */
#include "plan/ui/points_on_grid_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "plan/ui/import_step.h"
#include "plan/ui/oriz_form.h"
#include "terrain/terrain.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_set.h"
#include "terrain/text_line_reader.h"
#include "ui/form_translation.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <string>

namespace vialtro {

namespace {

// More nodes than this are refused: a grid step typed far too small would
// otherwise fill the memory.
constexpr double MostGridNodes = 25e6;

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// The number a field holds, blanks around it allowed; nothing for any
// other text (a comma, an infinity, not-a-number).
std::optional<double> Number(const QLineEdit& Edit) { return ReadTextNumber(Edit.text().trimmed().toStdString()); }

// The first grid line past Min: Min + D - Frac(Min / D) · D, the fraction
// keeping the sign of its argument.
double GridOrigin(double Min, double D)
{
    // The result is the multiple of D after the whole part of Min / D. With Min 23 and D 10, q is
    // 2.3, its fraction takes off 3, and 23 + 10 - 3 gives 30. D must not be zero; FillGridPoints
    // has GridNodeCount test it first.
    const double q = Min / D;
    return Min + D - (q - std::trunc(q)) * D;
}

}  // namespace

// The dialog only collects text and a choice. OK accepts whatever was typed; the command reads and
// checks the fields after the dialog closes.
TCreatePointsOnGridForm::TCreatePointsOnGridForm(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TCreatePointsOnGridForm");
    setWindowTitle(Tr("Δημιουργία σημείων"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(Tr("Μέγεθος καννάβου"), this);
    GroupBox1->setObjectName("GroupBox1");
    auto* grid = new QFormLayout(GroupBox1);
    edGridX = new QLineEdit(GroupBox1);
    edGridX->setObjectName("edGridX");
    edGridY = new QLineEdit(GroupBox1);
    edGridY->setObjectName("edGridY");
    grid->addRow(Tr("Οριζόντια απόσταση"), edGridX);
    grid->addRow(Tr("Κάθετη απόσταση"), edGridY);
    layout->addWidget(GroupBox1);
    auto* radius = new QFormLayout;
    edRadius = new QLineEdit(this);
    edRadius->setObjectName("edRadius");
    radius->addRow(Tr("Απόσταση αναζήτησης"), edRadius);
    // This must stay the second entry of the outer layout: the command finds the radius row with
    // itemAt(1) when it hides it for a raster.
    layout->addLayout(radius);
    radElevation = new QGroupBox(Tr("Υψόμετρο"), this);
    radElevation->setObjectName("radElevation");
    auto* items = new QVBoxLayout(radElevation);
    ElevationItems = new QButtonGroup(this);
    // The button ids run from 0 to 3 in caption order, and the checked id is passed on as the
    // Method of FillGridPoints. Reordering the captions changes which method a choice selects.
    int id = 0;
    for (const char* caption : {"Ελάχιστο", "Μέγιστο", "Μέση τιμή", "Διάμεση τιμή"}) {
        auto* r = new QRadioButton(Tr(caption), radElevation);
        ElevationItems->addButton(r, id++);
        items->addWidget(r);
    }
    ElevationItems->button(0)->setChecked(true);
    layout->addWidget(radElevation);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKButton = new QPushButton(Tr("Εντάξει"), this);
    OKButton->setObjectName("OKButton");
    OKButton->setDefault(true);
    CancelButton = new QPushButton(Tr("Άκυρο"), this);
    CancelButton->setObjectName("CancelButton");
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last, when the widgets it works on exist.
    TranslateForm(this);
}

QRadioButton* TCreatePointsOnGridForm::ElevationItem(int i) const
{
    return static_cast<QRadioButton*>(ElevationItems->button(i));
}

// Returns -1 for a step that is not a positive finite number, 0 when the extents are reversed or
// not finite, and otherwise the node count. Extents of 95 by 40 with steps of 10 give (9 + 1) * (4
// + 1) = 50. The count stays a double so that a tiny step gives a huge number to compare with the
// limit rather than an integer overflow.
double GridNodeCount(const TTerrain& Source, double Dx, double Dy)
{
    // Written as !(Dx > 0) so that not-a-number is refused as well.
    if (!(Dx > 0) || !(Dy > 0) || !std::isfinite(Dx) || !std::isfinite(Dy))
        return -1;
    const double nx = std::floor((Source.MaximumX - Source.MinimumX) / Dx);
    const double ny = std::floor((Source.MaximumY - Source.MinimumY) / Dy);
    if (!std::isfinite(nx) || !std::isfinite(ny) || nx < 0 || ny < 0)
        return 0;
    return (nx + 1) * (ny + 1);
}

// Returns how many points were added, which can be less than the node count because nodes without
// a height are skipped. Extents and limits of Into are left to the caller.
int FillGridPoints(TTerrain& Source, TTerrain& Into, double Dx, double Dy, double Delta, int Method)
{
    const double nodes = GridNodeCount(Source, Dx, Dy);
    // The limit also keeps the casts to int64_t below within range.
    if (nodes <= 0 || nodes > MostGridNodes)
        return 0;
    const double x0 = GridOrigin(Source.MinimumX, Dx), y0 = GridOrigin(Source.MinimumY, Dy);
    const auto nx = static_cast<int64_t>(std::floor((Source.MaximumX - Source.MinimumX) / Dx));
    const auto ny = static_cast<int64_t>(std::floor((Source.MaximumY - Source.MinimumY) / Dy));
    int added = 0;
    for (int64_t i = 0; i <= ny; ++i) {
        // Coordinates are computed from the index instead of adding the step repeatedly, so
        // rounding errors do not build up along the grid.
        const double y = y0 + static_cast<double>(i) * Dy;
        for (int64_t j = 0; j <= nx; ++j) {
            const double x = x0 + static_cast<double>(j) * Dx;
            double z = 0;
            // A false result means the source gives no height at this node, so no point is made
            // there.
            if (!Source.GetZFromXYWithTree(x, y, Delta, static_cast<uint8_t>(Method), z))
                continue;
            TTerrainPoint& p = Into.NewPoint();
            p.FX = x;
            p.FY = y;
            p.FZ = z;
            ++added;
        }
    }
    return added;
}

void CreatePointsOnGridCommand(TOrizForm& Form)
{
    auto* set = Form.Project ? dynamic_cast<TTerrainSet*>(Form.Project->TerrainSet.get()) : nullptr;
    TTerrain* source = set ? set->CurrentTerrain : nullptr;
    if (!source)
        return;
    const bool raster = source->TerrainMode != 0;
    // Heights of a point terrain come from its triangles, so one without any is turned away before
    // the dialog opens. A raster needs none.
    if (!raster && source->TriangleCount() == 0) {
        ShowMessageBoxEx(TranslateText("Δεν μπορεί να γίνει μετατροπή σε μη τριγωνοποιημένο έδαφος."),
                         TMsgKind::Warning, MsgButtons({TMsgButton::OK}));
        return;
    }
    TCreatePointsOnGridForm dialog(&Form);
    dialog.edGridX->setText("10");
    dialog.edGridY->setText("10");
    dialog.edRadius->setText("5.000");
    if (raster) {
        // A raster gives its own heights: only the grid is asked.
        dialog.setWindowTitle(Tr("Μέγεθος καννάβου"));
        if (auto* form = dynamic_cast<QFormLayout*>(dialog.layout()->itemAt(1)->layout()))
            form->setRowVisible(dialog.edRadius, false);
        dialog.radElevation->setVisible(false);
    }
    if (Form.ShowModal(dialog) != QDialog::Accepted)
        return;
    const std::optional<double> dx = Number(*dialog.edGridX), dy = Number(*dialog.edGridY);
    // A radius that cannot be read as a number counts as 0 without a message; only the two grid
    // steps are insisted on.
    const double delta = raster ? 0 : Number(*dialog.edRadius).value_or(0);
    // checkedId gives -1 when no button is checked; max turns that into the first method.
    const int method = raster ? 0 : std::max(0, dialog.ElevationItems->checkedId());
    // An unreadable step gets the same -1 that GridNodeCount returns for a step of zero or less,
    // so one message covers both.
    const double nodes = dx && dy ? GridNodeCount(*source, *dx, *dy) : -1;
    if (nodes < 0) {
        ShowMessageBoxEx(TranslateText("Πρέπει να εισάγετε θετικό αριθμό."), TMsgKind::Error,
                         MsgButtons({TMsgButton::OK}));
        return;
    }
    // Tested before the step is opened and the terrain made, so a refused grid leaves the project
    // as it was.
    if (nodes > MostGridNodes) {
        ShowMessageBoxEx(TranslateText("Ο κάναβος έχει πάρα πολλά σημεία: δώστε μεγαλύτερες αποστάσεις."),
                         TMsgKind::Error, MsgButtons({TMsgButton::OK}));
        return;
    }
    // The new terrain is one step of the command's name.
    TImportStep step(*Form.Project);
    // Read before NewTerrain, so that the user's current terrain can be put back after the call.
    TTerrain* previous = set->CurrentTerrain;
    TTerrain* into = set->NewTerrain();
    // The new terrain is not made current.
    set->CurrentTerrain = previous;
    if (into) {
        FillGridPoints(*source, *into, *dx, *dy, delta, method);
        // The extents and limits depend on the points, so they follow the filling, and the change
        // is announced once they are up to date.
        into->CalculateExtents();
        into->ReCalcLimits();
        into->Change();
    }
    step.Finish(TranslateText("Νέο Έδαφος με Σημεία σε Κάναβο"));
    Form.ViewStateSet();
}

}  // namespace vialtro

/*
 * Lets the user try simplification settings on a terrain and judge the result as coloured points
 * before anything is deleted. Initialize binds the terrain and fits the camera, RunAlgorithm moves
 * the controls into the options and marks points, UpdateView redraws and enables OK, and
 * CommitResults turns the marks into deletions. OK only accepts the dialog, so its owner has to
 * call CommitResults. TerrainSimplify.Points and the terrain's points are matched by index
 * throughout, and the preview widget shares the form's Camera for painting and mouse input.
 */
#include "terrain/ui/terrain_simplify_form.h"

#include "core/error.h"
#include "core/message_box.h"
#include "core/translate.h"
#include "engine/vectors.h"
#include "terrain/terrain.h"
#include "terrain/ui/simplify_form_controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vialtro {

namespace {

QString Tr(const char* s) { return SimplifyText(s); }

QString NumberText(double V) { return SimplifyNumberText(V); }

// A number in either decimal separator; false when the text holds none.
bool NumberOf(const QLineEdit* E, double& V)
{
    QString t = E->text().trimmed();
    // "12,5" is read as 12.5, but "1.234,5" becomes "1.234.5" and is refused. V is written only on
    // success, so a refused text leaves the option as it was.
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    V = v;
    return true;
}

QColor Packed(double R, double G, double B, double A)
{
    return QColor::fromRgbF(static_cast<float>(R), static_cast<float>(G), static_cast<float>(B),
                            static_cast<float>(A));
}

// Preview colours and legend swatches of the three states.
const QColor kEliminated = Packed(0.1, 0, 0, 1), kEliminatedSwatch = Packed(0.1, 0, 0, 0.5);
const QColor kKept = Packed(1, 1, 1, 1), kKeptSwatch = Packed(1, 1, 1, 0.5);
const QColor kLocked = Packed(0, 0.5, 0, 1), kLockedSwatch = Packed(0, 0.5, 0, 0.5);

}  // namespace

// Projects the point on each segment, limits the foot to the segment's ends and keeps the smallest
// distance. For the segment (0,0)-(10,0) and the point (13,4), t is 130 / 100 = 1.3, limited to 1,
// so the distance is hypot(3, 4) = 5.
double DistanceToPolyline(const polyra::vcTArrayOfVector2& L, double X, double Y)
{
    double best = std::numeric_limits<double>::max();
    for (size_t i = 1; i < L.size(); ++i) {
        const double ax = L[i - 1].X, ay = L[i - 1].Y, dx = L[i].X - ax, dy = L[i].Y - ay;
        const double len2 = dx * dx + dy * dy;
        // A repeated vertex gives a segment of length zero; t = 0 then measures to that vertex and
        // avoids the division by zero.
        double t = len2 > 0 ? ((X - ax) * dx + (Y - ay) * dy) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        best = std::min(best, std::hypot(X - (ax + t * dx), Y - (ay + t * dy)));
    }
    return best;
}

TSimplifyPreview::TSimplifyPreview(TTerrainSimplifyForm& AForm, QWidget* Parent) : QWidget(Parent), Form(AForm)
{
    // With tracking on, moves arrive without a pressed button too, which lets mouseMoveEvent end a
    // pan whose release never reached the widget.
    setMouseTracking(true);
    setMinimumSize(200, 150);
}

void TSimplifyPreview::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    Form.PaintPreview(p, width(), height());
}

void TSimplifyPreview::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton) {
        Form.Camera.Action.Tag = spPan;
        // The world point under the cursor is kept for the whole drag; the moves bring it back
        // under the cursor.
        Form.Camera.Action.AnchorW = Form.ScreenToWorld(e->pos().x(), e->pos().y());
    }
}

void TSimplifyPreview::mouseMoveEvent(QMouseEvent* e)
{
    TSimplifyCamera& c = Form.Camera;
    if (c.Action.Tag == spNone)
        return;
    if (!(e->buttons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton))) {
        Form.ResetCameraAction();
        return;
    }
    if (c.Action.Tag == spPan) {
        const polyra::vcTVector2 p = Form.ScreenToWorld(e->pos().x(), e->pos().y());
        // The camera moves by the difference between the world point now under the cursor and the
        // anchor. With the anchor at X = 100 and the cursor now over 103, Position.X drops by 3
        // and the cursor is over 100 again, so the next move starts without a leftover.
        c.Position.X -= p.X - c.Action.AnchorW.X;
        c.Position.Y -= p.Y - c.Action.AnchorW.Y;
        update();
    }
}

void TSimplifyPreview::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::MiddleButton)
        Form.ResetCameraAction();
}

void TSimplifyPreview::wheelEvent(QWheelEvent* e)
{
    const QPoint at = e->position().toPoint();
    Form.WheelZoom(at.x(), at.y(), e->angleDelta().y());
    e->accept();
}

TTerrainSimplifyForm::TTerrainSimplifyForm(QWidget* Parent) : QDialog(Parent)
{
    setWindowTitle(Tr("Απλοποίηση Εδάφους"));
    gbOptions = new QGroupBox(Tr("Επιλογές"), this);
    QGridLayout* shapeRows = MakeSimplifyShapeControls(
        *gbOptions, {lbDescription, rbUseSphere, edSphereRadius, rbUseCylinder, edCylinderRadius, edCylinderHeight});
    cbPreserveLinePoints = new QCheckBox(Tr("Διατήρηση γραμμών εδάφους"), gbOptions);
    cbPreserveTerrainCloseToRoads = new QCheckBox(Tr("Διατήρηση εδάφους κοντά στους δρόμους"), gbOptions);
    edMinDistanceFromRoads = new QLineEdit(gbOptions);
    bnRun = new QPushButton(Tr("Εκτέλεση"), gbOptions);
    auto* ol = new QVBoxLayout(gbOptions);
    ol->addWidget(lbDescription);
    ol->addLayout(shapeRows);
    ol->addWidget(cbPreserveLinePoints);
    ol->addWidget(cbPreserveTerrainCloseToRoads);
    auto* dl = new QHBoxLayout;
    dl->addWidget(new QLabel(Tr("Απόσταση"), gbOptions));
    dl->addWidget(edMinDistanceFromRoads);
    ol->addLayout(dl);
    ol->addStretch(1);
    ol->addWidget(bnRun);
    gbOptions->setFixedWidth(300);

    gbPreview = new QGroupBox(Tr("Προεπισκόπιση"), this);
    Preview = new TSimplifyPreview(*this, gbPreview);
    auto* pl = new QVBoxLayout(gbPreview);
    pl->setContentsMargins(8, 8, 8, 8);
    pl->addWidget(Preview);

    bnOk = new QPushButton(Tr("Εντάξει"), this);
    bnCancel = new QPushButton(Tr("Άκυρο"), this);
    sbStatusBar = MakeSimplifyStatusBar(*this, lbPanels, pbProgress);

    auto* top = new QHBoxLayout;
    top->addWidget(gbOptions);
    top->addWidget(gbPreview, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buttons);
    main->addWidget(sbStatusBar);
    main->setContentsMargins(8, 8, 8, 0);

    // A refused run skips the update, so the picture and the status bar stay on the last accepted
    // run.
    connect(bnRun, &QPushButton::clicked, this, [this] {
        if (RunAlgorithm())
            UpdateView();
    });
    connect(bnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // With no default or auto-default button, Enter in a number edit neither starts a run nor
    // closes the window.
    bnOk->setDefault(false);
    bnOk->setAutoDefault(false);
    bnRun->setAutoDefault(false);
    bnCancel->setAutoDefault(false);

    OptionsToControls();
    resize(674, 428);
    setMinimumSize(674, 428);
    ResetCameraAction();
    UpdateView();
}

TTerrainSimplifyForm::~TTerrainSimplifyForm() = default;

// The simplifier is initialised first because it can refuse the terrain; Terrain and RoadAxes are
// replaced only after it has succeeded, so a failure keeps the earlier binding.
bool TTerrainSimplifyForm::Initialize(TTerrain& ATerrain, TRoadAxes ARoadAxes)
{
    try {
        TerrainSimplify.Initialize(ATerrain);
    } catch (const EVialtroError& e) {
        ShowMessageBox(e.what(), TMsgKind::Error);
        return false;
    }
    Terrain = &ATerrain;
    RoadAxes = std::move(ARoadAxes);
    // ZoomExtents reads the terrain's minimum and maximum fields, so they have to be brought up to
    // date before it runs.
    ATerrain.CalculateExtents();
    ResetCameraAction();
    ZoomExtents();
    UpdateView();
    return true;
}

void TTerrainSimplifyForm::OptionsToControls()
{
    const auto& o = TerrainSimplify.Options;
    rbUseSphere->setChecked(o.Shape == terrain_simplification::ssSphere);
    rbUseCylinder->setChecked(o.Shape == terrain_simplification::ssCylinder);
    edSphereRadius->setText(NumberText(o.SphereRadius));
    edCylinderRadius->setText(NumberText(o.CylinderRadius));
    edCylinderHeight->setText(NumberText(o.CylinderHeight));
    edMinDistanceFromRoads->setText(NumberText(o.MetricThreshold));
    cbPreserveLinePoints->setChecked(o.PreserveLinePoints);
    cbPreserveTerrainCloseToRoads->setChecked(o.UseMetric);
}

bool TTerrainSimplifyForm::ControlsToOptions()
{
    auto& o = TerrainSimplify.Options;
    // The shape is taken before the edits and the check boxes after them. A bad cylinder radius
    // therefore leaves the new shape and sphere radius in the options, with the cylinder height,
    // the road distance and both check boxes as before.
    o.Shape = rbUseSphere->isChecked() ? terrain_simplification::ssSphere : terrain_simplification::ssCylinder;
    // In order: the numbers read before a bad edit keep their new values.
    for (auto [edit, field] : {std::pair{edSphereRadius, &o.SphereRadius}, std::pair{edCylinderRadius, &o.CylinderRadius},
                               std::pair{edCylinderHeight, &o.CylinderHeight},
                               std::pair{edMinDistanceFromRoads, &o.MetricThreshold}})
        if (!NumberOf(edit, *field)) {
            edit->setFocus();
            edit->selectAll();
            return false;
        }
    o.PreserveLinePoints = cbPreserveLinePoints->isChecked();
    o.UseMetric = cbPreserveTerrainCloseToRoads->isChecked();
    return true;
}

// Gives each simplifier point its distance to the nearest road axis, worked out exactly only where
// it can matter for the current threshold. The largest double stands for no road near enough, and
// it also remains everywhere when there is no RoadAxes function or no terrain.
void TTerrainSimplifyForm::ComputeRoadDistances()
{
    auto& pts = TerrainSimplify.Points;
    for (auto& p : pts)
        p.Metric = std::numeric_limits<double>::max();
    const double d = TerrainSimplify.Options.MetricThreshold;
    if (RoadAxes && Terrain) {
        for (const polyra::vcTArrayOfVector2& axis : RoadAxes()) {
            if (axis.empty())
                continue;
            double x0 = axis[0].X, y0 = axis[0].Y, x1 = x0, y1 = y0;
            for (const auto& v : axis) {
                x0 = std::min(x0, v.X), y0 = std::min(y0, v.Y);
                x1 = std::max(x1, v.X), y1 = std::max(y1, v.Y);
            }
            // The axis's bounding box is widened by the threshold as a cheap first test. With an
            // axis from X = 0 to 100 and a threshold of 20, a point at X = 121 is over 20 away
            // whatever its Y, so the segment search is skipped.
            x0 -= d, y0 -= d, x1 += d, y1 += d;
            const int32_t n = std::min<int32_t>(Terrain->PointCount(), static_cast<int32_t>(pts.size()));
            for (int32_t i = 0; i < n; ++i) {
                const auto& tp = Terrain->GetPoint(i);
                if (tp.X() < x0 || tp.X() > x1 || tp.Y() < y0 || tp.Y() > y1)
                    continue;
                auto& m = pts[static_cast<size_t>(i)].Metric;
                // The minimum over the axes is kept, so their order does not matter.
                m = std::min(m, DistanceToPolyline(axis, tp.X(), tp.Y()));
            }
        }
    }
    // Records how far the distances can be relied on. After a computation for 50, a threshold of
    // 30 reuses them and one of 80 computes them again. The initial -1 makes even a threshold of 0
    // compute once.
    MinDistanceCovered = d;
}

bool TTerrainSimplifyForm::RunAlgorithm()
{
    if (!Terrain || !ControlsToOptions())
        return false;
    const auto& o = TerrainSimplify.Options;
    // The axes are sampled and searched only when the option is on and the stored distances fall
    // short of the threshold; the test needs the options just read from the controls.
    if (o.UseMetric && o.MetricThreshold > MinDistanceCovered)
        ComputeRoadDistances();
    TerrainSimplify.Simplify();
    TestHasBeenRun = true;
    return true;
}

// Works in two passes: first the triangles with a marked corner go, then the marked points, so no
// remaining triangle refers to a point being deleted. Without a terrain or a completed run it does
// nothing.
void TTerrainSimplifyForm::CommitResults()
{
    if (!Terrain || !TestHasBeenRun)
        return;
    const auto& pts = TerrainSimplify.Points;
    // A corner index that is negative or beyond the simplifier's points counts as not marked, so
    // it cannot read outside the array.
    auto marked = [&](int32_t i) { return i >= 0 && static_cast<size_t>(i) < pts.size() && pts[static_cast<size_t>(i)].Marked; };
    for (auto& t : Terrain->TriangleList)
        if (marked(t.Points[0]) || marked(t.Points[1]) || marked(t.Points[2]))
            t.Flags.SetDeleted(true);
    Terrain->PerformDelete();
    const int32_t n = std::min<int32_t>(Terrain->PointCount(), static_cast<int32_t>(pts.size()));
    // The marks are applied by index, so this relies on the triangle pass having left the point
    // numbering as it was during the run.
    for (int32_t i = 0; i < n; ++i)
        if (pts[static_cast<size_t>(i)].Marked)
            Terrain->GetPoint(i).Flags.SetDeleted(true);
    Terrain->PerformDelete();
}

void TTerrainSimplifyForm::UpdateView()
{
    Preview->update();
    bnOk->setEnabled(TestHasBeenRun);
    UpdateStatusBar();
}

void TTerrainSimplifyForm::UpdateStatusBar()
{
    lbPanels[0]->setText(Terrain ? QString::fromStdString(Terrain->Name) : QString());
    const int32_t n = Terrain ? Terrain->PointCount() : 0;
    if (!TestHasBeenRun) {
        lbPanels[1]->clear();
        lbPanels[2]->clear();
        pbProgress->setValue(0);
        pbProgress->setEnabled(false);
        return;
    }
    // Kept means not marked, so locked points count too. With 1000 points and 250 marked, the
    // panel shows 750 / 1000 and the bar stands at 75.
    const int32_t kept = n - TerrainSimplify.PointsMarked;
    lbPanels[1]->setText(QString("%1 / %2").arg(TerrainSimplify.PointsIncluded).arg(n));
    lbPanels[2]->setText(QString("%1 / %2").arg(kept).arg(n));
    pbProgress->setEnabled(true);
    // A terrain without points shows nothing kept.
    pbProgress->setValue(n > 0 ? static_cast<int>(std::nearbyint(kept * 100.0 / n)) : 0);
}

// Centres the camera on the terrain and picks the smaller of the two ratios so both directions
// fit. A preview of 800 by 400 over a terrain of 1000 by 200 gives 0.8 and 2, so the scale is 0.8.
// A direction without extent is left out to avoid dividing by zero, and a single point gets scale
// 1.
void TTerrainSimplifyForm::ZoomExtents()
{
    if (!Terrain)
        return;
    const double W = Preview->width(), H = Preview->height();
    const double sx = Terrain->MaximumX - Terrain->MinimumX, sy = Terrain->MaximumY - Terrain->MinimumY;
    Camera.Position = polyra::vcVector2((Terrain->MinimumX + Terrain->MaximumX) / 2,
                                        (Terrain->MinimumY + Terrain->MaximumY) / 2);
    if (sx > 0 && sy > 0)
        Camera.Scale = std::min(W / sx, H / sy);
    else if (sx > 0)
        Camera.Scale = W / sx;
    else if (sy > 0)
        Camera.Scale = H / sy;
    else
        Camera.Scale = 1;
}

// The inverse of the mapping in PaintPreview, with Y turned over because screen rows grow
// downwards; the two must change together. In a 400 by 300 preview at scale 2 centred on (1000,
// 500), pixel (300, 50) gives 1000 + 100 / 2 = 1050 and 500 + 100 / 2 = 550.
polyra::vcTVector2 TTerrainSimplifyForm::ScreenToWorld(int X, int Y) const
{
    const int W = Preview->width(), H = Preview->height();
    return polyra::vcVector2(Camera.Position.X + (X - W / 2) / Camera.Scale,
                             Camera.Position.Y + (H / 2 - Y) / Camera.Scale);
}

void TTerrainSimplifyForm::ResetCameraAction() { Camera.Action = TSimplifyAction{}; }

void TTerrainSimplifyForm::WheelZoom(int X, int Y, int Delta)
{
    const polyra::vcTVector2 p = ScreenToWorld(X, Y);
    // The factor grows with the wheel's delta and stops at 2: a delta of 120 zooms in by 1.12, and
    // -120 zooms out by its inverse, so equal steps both ways cancel out.
    double f = std::min(2.0, std::abs(Delta) / 1000.0 + 1);
    if (Delta <= 0)
        f = 1 / f;
    // The distance from the camera to the point under the cursor shrinks by the same factor as the
    // scale grows, which keeps that point in place. With the point at 110, the camera at 100 and a
    // factor of 2, the camera moves to 105. The point was taken with the old scale, so the scale
    // changes last.
    Camera.Position.X = p.X - (p.X - Camera.Position.X) / f;
    Camera.Position.Y = p.Y - (p.Y - Camera.Position.Y) / f;
    Camera.Scale *= f;
    Preview->update();
}

void TTerrainSimplifyForm::PaintPreview(QPainter& P, int W, int H) const
{
    P.fillRect(0, 0, W, H, Qt::black);
    if (!TestHasBeenRun || !Terrain) {
        P.setPen(Qt::white);
        QFont f = P.font();
        f.setPointSize(8);
        P.setFont(f);
        P.drawText(QRect(0, H / 2 - 32, W, 32), Qt::AlignCenter, Tr("Η απλοποίηση δεν έχει εφαρμοστεί ακόμη."));
        P.drawText(QRect(0, H / 2, W, 32), Qt::AlignCenter, Tr("Πατήστε Εκτέλεση για προεπισκόπηση των αλλαγών."));
        return;
    }
    // Points grow with the zoom from just over half a pixel to 2 pixels, the limit being reached
    // at scale 3.
    const double size = std::min(2.0, 0.5 * Camera.Scale + 0.5);
    const auto& pts = TerrainSimplify.Points;
    const int32_t n = std::min<int32_t>(Terrain->PointCount(), static_cast<int32_t>(pts.size()));
    for (int32_t i = 0; i < n; ++i) {
        const auto& sp = pts[static_cast<size_t>(i)];
        const auto& tp = Terrain->GetPoint(i);
        const double x = (tp.X() - Camera.Position.X) * Camera.Scale + W / 2;
        const double y = H / 2 - (tp.Y() - Camera.Position.Y) * Camera.Scale;
        // The margin of 2 pixels covers the largest square, so points partly inside the edge are
        // still drawn.
        if (x < -2 || y < -2 || x > W + 2 || y > H + 2)
            continue;
        // The mark is tested first, so an eliminated point is never shown as kept; an unmarked
        // point that was not included in the run is shown as locked.
        const QColor& c = sp.Marked ? kEliminated : sp.Included ? kKept : kLocked;
        P.fillRect(QRectF(x - size / 2, y - size / 2, size, size), c);
    }
    // The colour legend, in pixels from the bottom left.
    P.fillRect(QRect(QPoint(48, H - 120), QPoint(176, H - 48)), Packed(0, 0, 0, 0.5));
    QFont f = P.font();
    f.setPixelSize(12);
    P.setFont(f);
    P.setPen(Packed(1, 1, 1, 0.5));
    P.drawText(48, H - 104, Tr("Χρωματικός Κώδικας"));
    P.drawLine(48, H - 100, 176, H - 100);
    f.setPixelSize(8);
    P.setFont(f);
    const std::pair<const char*, QColor> rows[] = {
        {"Κλειδωμένα", kLockedSwatch}, {"Εξαλειφθέντα", kEliminatedSwatch}, {"Διατηρηθέντα", kKeptSwatch}};
    // Three rows of 16 pixels fill the space from here down to the legend's bottom edge at H - 48.
    int y = H - 96;
    for (const auto& [text, swatch] : rows) {
        P.fillRect(QRect(QPoint(48, y + 4), QPoint(64, y + 12)), swatch);
        P.setPen(Packed(1, 1, 1, 0.5));
        P.drawText(72, y + 12, Tr(text));
        y += 16;
    }
}

void TTerrainSimplifyForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The preview has its laid-out size only once the window is shown, so the fit made in
    // Initialize may have used another size. The flag limits this to the first showing and keeps
    // the user's pan and zoom later.
    if (!Shown) {
        Shown = true;
        ZoomExtents();
    }
}

void TTerrainSimplifyForm::keyPressEvent(QKeyEvent* e)
{
    // F4 fits the whole terrain again; other keys go on to QDialog, so Escape still cancels.
    if (e->key() == Qt::Key_F4) {
        ZoomExtents();
        Preview->update();
        return;
    }
    QDialog::keyPressEvent(e);
}

}  // namespace vialtro

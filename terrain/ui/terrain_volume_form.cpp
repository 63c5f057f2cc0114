/*
 * Builds the dialog, loads a volume into it, takes picks and outline files while it is open, and
 * on OK checks the inputs, stores them and starts the calculation. ImportData fills the widgets
 * together with Coordinates and Outline; picks, a loaded file and the clear button change those
 * members, and ExportData carries them back into the volume. Any change of Outline has to be
 * followed by ShowExtents, because the state and plane that ExportData relies on are computed
 * there and not at OK. Project and Grx come from outside; while either is null, picks do nothing.
 */
#include "terrain/ui/terrain_volume_form.h"

#include "core/message_box.h"
#include "core/translate.h"
#include "document/project.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_ascii_files.h"
#include "terrain/terrain_items.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_set_freed.h"
#include "terrain/text_line_reader.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

QPointer<TTerrainVolumeForm> SharedDialog;

// Fixed notation, width 18, three decimals.
QString Coordinate(double v)
{
    // The padding is trimmed off again, so what remains is the rounding: 1234.56789 shows as
    // 1234.568. The text cannot stand in for the stored value.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%18.3f", v);
    return QString::fromLatin1(buf).trimmed();
}

// The shortest text that reads back as the value.
QString General(double v)
{
    // to_chars writes no terminating zero, hence the explicit length. The angle and the height are
    // read back from their text on OK, so a rounded form here would shift them.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<int>(res.ptr - buf));
}

QToolButton* Tool(QWidget* parent, const char* name, const char* text, const char* hint)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(Tx(hint));
    return b;
}

// In the order of ebPoints: the edit of point k and axis c is at 3 * k + c, with k 0 to 2 for the
// A points and 3, 4 for the B points. ebPoint2YB is k 4 and c 1, so index 13.
const char* const PointEditNames[15] = {"ebPoint1XA", "ebPoint1YA", "ebPoint1ZA", "ebPoint2XA", "ebPoint2YA",
                                        "ebPoint2ZA", "ebPoint3XA", "ebPoint3YA", "ebPoint3ZA", "ebPoint1XB",
                                        "ebPoint1YB", "ebPoint1ZB", "ebPoint2XB", "ebPoint2YB", "ebPoint2ZB"};

}  // namespace

TTerrainVolumeForm* TTerrainVolumeForm::Shared() { return SharedDialog.data(); }

TTerrainVolumeForm::TTerrainVolumeForm(QWidget* Parent) : QDialog(Parent)
{
    setObjectName("TerrainVolumeForm");
    setWindowTitle(Tx("Υπολογισμός Ογκομετρικής Διαφοράς"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* box = new QVBoxLayout(this);

    auto* initial = new QGroupBox(Tx("Αρχικό"), this);
    initial->setObjectName("GroupBox1");
    auto* il = new QHBoxLayout(initial);
    auto* label1 = new QLabel(Tx("Έδαφος"), initial);
    label1->setObjectName("Label1");
    cbGround1 = new QComboBox(initial);
    cbGround1->setObjectName("cbGround1");
    il->addWidget(label1);
    il->addWidget(cbGround1, 1);
    box->addWidget(initial);

    auto* final = new QGroupBox(Tx("Τελικό"), this);
    final->setObjectName("GroupBox2");
    auto* fl = new QGridLayout(final);
    rbGround = new QRadioButton(Tx("Έδαφος"), final);
    rbGround->setObjectName("rbGround");
    cbGround2 = new QComboBox(final);
    cbGround2->setObjectName("cbGround2");
    rbPlane = new QRadioButton(Tx("Επίπεδο"), final);
    rbPlane->setObjectName("rbPlane");
    fl->addWidget(rbGround, 0, 0);
    fl->addWidget(cbGround2, 0, 1);
    fl->addWidget(rbPlane, 1, 0);
    PageControl1 = new QTabWidget(final);
    PageControl1->setObjectName("PageControl1");
    fl->addWidget(PageControl1, 2, 0, 1, 2);
    for (int i = 0; i < 15; ++i) {
        ebPoints[static_cast<size_t>(i)] = new QLineEdit(this);
        ebPoints[static_cast<size_t>(i)]->setObjectName(PointEditNames[i]);
    }
    const char* selectNames[5] = {"sbSelect1A", "sbSelect2A", "sbSelect3A", "sbSelect1B", "sbSelect2B"};
    for (int k = 0; k < 5; ++k) {
        sbSelect[static_cast<size_t>(k)] = Tool(this, selectNames[k], "+", "Επιλογή σημείου#Select point#");
        connect(sbSelect[static_cast<size_t>(k)], &QToolButton::clicked, this, [this, k] { SelectPoint(k); });
    }
    const char* pointLabels[3] = {"Σημείο 1", "Σημείο 2", "Σημείο 3"};
    // Lays out count points from point index first on and adds the page as the next tab. With
    // first 3 and count 2 it takes edits 9 to 14 and buttons 3 and 4, while the captions start
    // again at point 1. The grid is returned so that the caller can add rows below.
    const auto pointsPage = [&](const char* name, const char* caption, int first, int count) {
        auto* page = new QWidget;
        page->setObjectName(name);
        auto* g = new QGridLayout(page);
        for (int c = 0; c < 3; ++c)
            g->addWidget(new QLabel(QString("XYZ"[c]), page), 0, c + 1, Qt::AlignCenter);
        for (int r = 0; r < count; ++r) {
            g->addWidget(new QLabel(Tx(pointLabels[r]), page), r + 1, 0);
            for (int c = 0; c < 3; ++c) {
                QLineEdit* e = ebPoints[static_cast<size_t>(3 * (first + r) + c)];
                e->setParent(page);
                g->addWidget(e, r + 1, c + 1);
            }
            QToolButton* b = sbSelect[static_cast<size_t>(first + r)];
            b->setParent(page);
            g->addWidget(b, r + 1, 4);
        }
        PageControl1->addTab(page, Tx(caption));
        return g;
    };
    // The order of the addTab calls fixes the tab indexes, and these are stored as Plane.Mode: 0
    // three points, 1 axis and angle, 2 height, 3 outline. Moving a tab would change the meaning
    // of modes already stored.
    pointsPage("TabSheet1", "Τρία Σημεία", 0, 3);
    QGridLayout* axis = pointsPage("TabSheet2", "Άξονας και Γωνία", 3, 2);
    axis->addWidget(new QLabel(Tx("Γωνία"), axis->parentWidget()), 3, 0);
    ebAngle1B = new QLineEdit(axis->parentWidget());
    ebAngle1B->setObjectName("ebAngle1B");
    axis->addWidget(ebAngle1B, 3, 1);
    auto* xy = new QWidget;
    xy->setObjectName("TabSheet3");
    auto* xyl = new QHBoxLayout(xy);
    xyl->addWidget(new QLabel("Z", xy));
    ebZValue = new QLineEdit(xy);
    ebZValue->setObjectName("ebZValue");
    xyl->addWidget(ebZValue, 1);
    xyl->addStretch(1);
    PageControl1->addTab(xy, Tx("Επίπεδο XY"));
    auto* outlinePage = new QWidget;
    outlinePage->setObjectName("TabSheet4");
    auto* ol = new QVBoxLayout(outlinePage);
    lbExtents = new QLabel(outlinePage);
    lbExtents->setObjectName("lbExtents");
    lbExtents->setAlignment(Qt::AlignCenter);
    lbExtents->setWordWrap(true);
    ol->addWidget(lbExtents);
    PageControl1->addTab(outlinePage, Tx("Όριο Υπολογισμού"));
    box->addWidget(final);

    auto* extents = new QGroupBox(Tx("Όριο Υπολογισμού"), this);
    extents->setObjectName("GroupBox3");
    auto* el = new QGridLayout(extents);
    sbExtentsClear = Tool(extents, "sbExtentsClear", "×", "Διαγραφή#Clear#");
    sbExtentsSelect = Tool(extents, "sbExtentsSelect", "↖", "Επιλογή γραμμής");
    sbExtentsLoad = Tool(extents, "sbExtentsLoad", "…", "Εισαγωγή από αρχείο");
    auto* tools = new QVBoxLayout;
    tools->addWidget(sbExtentsClear);
    tools->addWidget(sbExtentsSelect);
    tools->addWidget(sbExtentsLoad);
    tools->addStretch(1);
    sgExtents = new QTableWidget(extents);
    sgExtents->setObjectName("sgExtents");
    sgExtents->setColumnCount(4);
    sgExtents->setSelectionMode(QAbstractItemView::NoSelection);
    sgExtents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgExtents->setFocusPolicy(Qt::NoFocus);
    sgExtents->verticalHeader()->hide();
    // The number column 48 pixels, the coordinates sharing the rest.
    sgExtents->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Has to follow the call for all sections, which would otherwise put column 0 back to Stretch
    // and leave the width set in ShowExtents without effect.
    sgExtents->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    sgExtents->setMinimumHeight(120);
    el->addLayout(tools, 0, 0);
    el->addWidget(sgExtents, 0, 1);
    box->addWidget(extents);
    connect(sbExtentsClear, &QToolButton::clicked, this, [this] { sbExtentsClearClick(); });
    connect(sbExtentsSelect, &QToolButton::clicked, this, [this] { sbExtentsSelectClick(); });
    connect(sbExtentsLoad, &QToolButton::clicked, this, [this] { sbExtentsLoadClick(); });

    auto* buttons = new QHBoxLayout;
    bnOk = new QPushButton(Tx("ΟΚ"), this);
    bnOk->setObjectName("bnOk");
    bnOk->setDefault(true);
    bnCancel = new QPushButton(Tx("Άκυρο"), this);
    bnCancel->setObjectName("bnCancel");
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    buttons->addWidget(bnCancel);
    box->addLayout(buttons);
    connect(bnOk, &QPushButton::clicked, this, [this] { bnOkClick(); });
    connect(bnCancel, &QPushButton::clicked, this, &QDialog::hide);
    connect(rbGround, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbGroundClick();
    });
    connect(rbPlane, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            rbPlaneClick();
    });
    rbGround->setChecked(true);
    rbGroundClick();
    ShowExtents();

    SharedDialog = this;
    // A project that goes takes its terrain set, the volume and the views
    // with it.
    QPointer<TTerrainVolumeForm> self(this);
    // The hook is a single function, so the earlier one is kept and called first. The new one
    // stays installed after the dialog is gone, and the QPointer then makes its own part do
    // nothing.
    auto previous = TerrainSetFreed();
    TerrainSetFreed() = [self, previous](TTerrainSet& set) {
        if (previous)
            previous(set);
        // Reads Volume->Owner, so it must run while the volume still exists. The freeing of a set
        // that does not own the volume leaves the dialog open.
        if (self && self->Volume && self->Volume->Owner == &set) {
            self->Project = nullptr;
            self->Grx = nullptr;
            self->Volume = nullptr;
            self->hide();
        }
    };
}

TTerrainVolumeForm::~TTerrainVolumeForm() = default;

// Grx is compared with the project's views and not dereferenced, so the address of a view that has
// gone is simply not found and gives null. Project is dereferenced, which is why LetGo and the
// hook above clear it.
TGrx* TTerrainVolumeForm::LiveGrx() const
{
    if (!Project || !Grx)
        return nullptr;
    for (const auto& view : Project->ListOfGrx)
        if (dynamic_cast<TGrx*>(view.get()) == Grx)
            return Grx;
    return nullptr;
}

// Disables the plane's tabs without clearing them: their fields are still checked and stored by
// ExportData when a terrain is the final surface.
void TTerrainVolumeForm::rbGroundClick()
{
    PageControl1->setEnabled(false);
    cbGround2->setEnabled(true);
}

void TTerrainVolumeForm::rbPlaneClick()
{
    PageControl1->setEnabled(true);
    cbGround2->setEnabled(false);
}

// Keeps the full value and shows the rounded one. The cleared modified flag tells ExportData to
// use Coordinates[i] and not the text: 1234.56789, shown as 1234.568, is stored with all its
// digits unless the user edits the field.
void TTerrainVolumeForm::ShowCoordinate(int i, double v)
{
    Coordinates[static_cast<size_t>(i)] = v;
    QLineEdit* e = ebPoints[static_cast<size_t>(i)];
    e->setText(Coordinate(v));
    e->setModified(false);
}

void TTerrainVolumeForm::LetGo()
{
    Project = nullptr;
    Grx = nullptr;
    Volume = nullptr;
    hide();
}

// Keeps the volume's address, so LetGo or the hook must clear it before the volume goes. Unset
// terrain indexes are written into the volume at once, without waiting for OK.
void TTerrainVolumeForm::ImportData(TTerrainVolume& AVolume)
{
    Volume = &AVolume;
    const auto* set = dynamic_cast<const TTerrainSet*>(AVolume.Owner);
    const int count = set ? static_cast<int>(set->Terrains.size()) : 0;
    // -1 means not chosen yet: with three terrains the defaults become 0 and 2, the first and the
    // last. With none, GroundIndex1 becomes 0 and GroundIndex2 stays -1, and the range tests below
    // leave both boxes without a selection.
    if (AVolume.GroundIndex1 == -1)
        AVolume.GroundIndex1 = 0;
    if (AVolume.GroundIndex2 == -1)
        AVolume.GroundIndex2 = count - 1;
    for (QComboBox* c : {cbGround1, cbGround2}) {
        c->clear();
        if (set)
            for (const auto& t : set->Terrains)
                c->addItem(QString::fromStdString(t->Name));
    }
    cbGround1->setCurrentIndex(AVolume.GroundIndex1 < count ? AVolume.GroundIndex1 : -1);
    cbGround2->setCurrentIndex(AVolume.GroundIndex2 < count ? AVolume.GroundIndex2 : -1);
    // setChecked emits toggled when the state changes and is silent otherwise, so the handler is
    // called directly to set the enabled parts in both cases.
    if (AVolume.Ground) {
        rbGround->setChecked(true);
        rbGroundClick();
    } else {
        rbPlane->setChecked(true);
        rbPlaneClick();
    }
    // A stored mode outside the four tabs is brought to the nearest one: 7 opens tab 3, and OK
    // would then store 3.
    PageControl1->setCurrentIndex(std::clamp(AVolume.Plane.Mode, 0, 3));
    const TTerrainVolumePlane& p = AVolume.Plane;
    for (int k = 0; k < 5; ++k) {
        const TTerrainVolumeVec3& v = k < 3 ? p.PointA[k] : p.PointB[k - 3];
        ShowCoordinate(3 * k, v.X);
        ShowCoordinate(3 * k + 1, v.Y);
        ShowCoordinate(3 * k + 2, v.Z);
    }
    ebAngle1B->setText(General(p.AngleB));
    ebZValue->setText(General(p.Z));
    // The volume keeps no heights of its outline: a row keeps the height
    // the dialog held there.
    const size_t n = AVolume.Extents.Points.size();
    Outline.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Outline[i].X = AVolume.Extents.Points[i].X;
        Outline[i].Y = AVolume.Extents.Points[i].Y;
    }
    ShowExtents();
}

// Works in two stages: the numbers are parsed into locals and the outline's state is tested, then
// the volume and Coordinates are written with no refusal in between. A new check belongs before
// the first write to the volume, or a refused input would leave it half changed.
bool TTerrainVolumeForm::ExportData()
{
    if (!Volume)
        return false;
    // Every field first: nothing is stored unless all are numbers.
    std::array<double, 15> coordinates = Coordinates;
    // Leaves v as it was on failure and puts the focus in the field at fault. The callers stop at
    // the first failure, so one OK gives at most one message.
    const auto number = [](QLineEdit* e, double& v) {
        const std::string text = e->text().toStdString();
        if (const std::optional<double> x = ReadTextNumber(TrimText(text))) {
            v = *x;
            return true;
        }
        ShowMessageBox(TranslateTextFmt("Το \"%s\" δεν είναι αριθμός.", {text}), TMsgKind::Error);
        e->setFocus();
        return false;
    };
    for (int i = 0; i < 15; ++i)
        if (ebPoints[static_cast<size_t>(i)]->isModified() &&
            !number(ebPoints[static_cast<size_t>(i)], coordinates[static_cast<size_t>(i)]))
            return false;
    double angle = 0, z = 0;
    if (!number(ebAngle1B, angle) || !number(ebZValue, z))
        return false;
    // An outline that crosses itself or repeats a point bounds nothing.
    if (ExtentsState == voRepeatedPoint || ExtentsState == voCrossingSides) {
        ShowMessageBox(VolumeOutlineStateText(ExtentsState, ExtentsPlane), TMsgKind::Error);
        return false;
    }
    // Everything is stored from here on. An outline with too few points gets this far, an empty
    // one included, and the latter leaves the volume without outline points.
    TTerrainVolume& v = *Volume;
    v.GroundIndex1 = cbGround1->currentIndex();
    v.GroundIndex2 = cbGround2->currentIndex();
    v.Ground = !rbPlane->isChecked();
    v.Plane.Mode = PageControl1->currentIndex();
    Coordinates = coordinates;
    for (int k = 0; k < 5; ++k) {
        TTerrainVolumeVec3& p = k < 3 ? v.Plane.PointA[k] : v.Plane.PointB[k - 3];
        p = {coordinates[static_cast<size_t>(3 * k)], coordinates[static_cast<size_t>(3 * k + 1)],
             coordinates[static_cast<size_t>(3 * k + 2)]};
    }
    v.Plane.AngleB = angle;
    v.Plane.Z = z;
    v.Plane.A = ExtentsPlane[0];
    v.Plane.B = ExtentsPlane[1];
    v.Plane.C = ExtentsPlane[2];
    v.Plane.D = ExtentsPlane[3];
    // Replaces the volume's outline. AddPoint gets X and Y alone; the heights stay behind in
    // Outline, where ImportData finds them again by row.
    v.Extents.Points.clear();
    v.Extents.Triangles.clear();
    for (const TVolumeOutlinePoint& p : Outline)
        v.Extents.AddPoint(p.X, p.Y);
    return true;
}

// The snapshot is taken before ExportData so that the comparison further down covers the stored
// inputs as well as the result. A refused input returns before hide, so the dialog stays open and
// nothing is calculated.
void TTerrainVolumeForm::bnOkClick()
{
    const auto* set = Volume ? dynamic_cast<const TTerrainSet*>(Volume->Owner) : nullptr;
    TProject* project = set ? set->Project() : nullptr;
    const std::vector<TProject::TSavedBlock> before = project ? project->SavedBlocks() : std::vector<TProject::TSavedBlock>();
    if (!ExportData())
        return;
    hide();
    if (!set)
        return;
    Volume->Calculate(*set);
    // The inputs and the result are kept in the project, outside any
    // history: the project is marked when they are no longer what Save
    // wrote before (a calculation with no triangles changes nothing).
    if (project && project->MarkChangedSince(before))
        project->Change();
    if (TGrx* grx = LiveGrx())
        grx->ChangeWorld();
}

void TTerrainVolumeForm::ProcessExtents() { ExtentsState = ProcessVolumeOutline(Outline, ExtentsPlane); }

void TTerrainVolumeForm::UpdateExtentsLabel() { lbExtents->setText(QString::fromStdString(VolumeOutlineStateText(ExtentsState, ExtentsPlane))); }

void TTerrainVolumeForm::ShowExtents()
{
    ProcessExtents();
    UpdateExtentsLabel();
    // Counts a heading row that the next step takes off again, with at least one body row left: 4
    // points give 5 and then 4 rows, while an empty outline gives 1, is raised to 2 and ends with
    // one blank row.
    const int rows = static_cast<int>(Outline.size()) + 1;
    // Without this, the blank row of an emptied outline would still show the old first point.
    sgExtents->clearContents();
    sgExtents->setRowCount(std::max(rows, 2) - 1);
    sgExtents->setHorizontalHeaderLabels({Tx("Σημείο"), "X", "Y", "Z"});
    sgExtents->setColumnWidth(0, 48);
    // Rows of an outline that bounds no plane are grey.
    const bool usable = ExtentsState == voUsable || ExtentsState == voNotPlanar;
    // Grey does not mean refused: an outline with too few points is grey here yet passes
    // ExportData.
    const QColor ink = usable ? Qt::black : Qt::gray;
    for (int r = 0; r < static_cast<int>(Outline.size()); ++r) {
        const TVolumeOutlinePoint& p = Outline[static_cast<size_t>(r)];
        const QString cells[4] = {QString::number(r + 1), Coordinate(p.X), Coordinate(p.Y), Coordinate(p.Z)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setForeground(ink);
            item->setFlags(Qt::ItemIsEnabled);
            sgExtents->setItem(r, c, item);
        }
    }
}

// Point k fills fields 3 * k to 3 * k + 2, so k 4 goes to 12, 13 and 14, replacing anything typed
// there. The volume itself is unchanged until OK.
void TTerrainVolumeForm::SelectPoint(int k)
{
    TGrx* grx = LiveGrx();
    if (k < 0 || k > 4 || !grx || grx->SelectedCount() != 1)
        return;
    const auto* item = dynamic_cast<const TTerrainElementItem*>(grx->SelectedAt(0));
    if (!item || item->Kind != TTerrainElementKind::tePoint || item->Index < 0 ||
        item->Index >= item->Terrain.PointCount())
        return;
    const TTerrainPoint& p = item->Terrain.GetPoint(item->Index);
    ShowCoordinate(3 * k, p.FX);
    ShowCoordinate(3 * k + 1, p.FY);
    ShowCoordinate(3 * k + 2, p.FZ);
}

void TTerrainVolumeForm::sbExtentsClearClick()
{
    Outline.clear();
    ShowExtents();
}

void TTerrainVolumeForm::sbExtentsSelectClick()
{
    TGrx* grx = LiveGrx();
    if (!grx || grx->SelectedCount() != 1)
        return;
    if (OutlineFromItem(*grx->SelectedAt(0), Outline))
        ShowExtents();
}

bool TTerrainVolumeForm::LoadExtents(const std::string& FileName)
{
    std::string error;
    if (!ReadVolumeOutlineFile(FileName, Outline, error)) {
        ShowMessageBox(error, TMsgKind::Error);
        return false;
    }
    ShowExtents();
    return true;
}

void TTerrainVolumeForm::sbExtentsLoadClick()
{
    std::string file;
    // An empty name, from either source, counts as cancelled and leaves the outline alone.
    if (ChooseFile) {
        file = ChooseFile();
    } else {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            file = dialog.selectedFiles().front().toStdString();
    }
    if (!file.empty())
        LoadExtents(file);
}

}  // namespace vialtro

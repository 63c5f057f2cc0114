/*
 * Computes the terrain area that falls in each slope zone of a colour scale, optionally within a
 * boundary, and shows or exports the result. ImportData binds the dialog to a project and a view;
 * the user then picks a scale and a boundary and calculates. CalculationState holds a snapshot of
 * the last result, and its Valid flag decides whether areas are shown and export is enabled. A
 * change of scale or boundary clears that flag and redraws through RefreshZones. The project's
 * objects are held by plain pointers, so a hook on the freeing of terrain sets drops them in time.
 */
#include "terrain/ui/terrain_slopes_form.h"

#include "core/codepage.h"
#include "core/message_box.h"
#include "core/text_file_lines.h"
#include "core/translate.h"
#include "document/project.h"
#include "engine/qt/save_file_dialog.h"
#include "geometry/kor_element.h"
#include "graphics/grx.h"
#include "terrain/terrain.h"
#include "terrain/terrain_set.h"
#include "terrain/terrain_set_freed.h"
#include "terrain/terrain_slope_zones.h"
#include "ui/context_help.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <ctime>
#include <fstream>

namespace vialtro {

namespace {

QString Tx(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// A QPointer turns null by itself when the dialog is destroyed, so Shared() then returns null
// instead of a dangling pointer.
QPointer<TTerrainSlopesForm> SharedDialog;

// Finite values get three decimals; NaN and infinities take the other formatter.
QString Coordinate(double v)
{
    return std::isfinite(v) ? QString::fromStdString(FixedText(v, 3)) : QString::fromStdString(FixedWidthTwoDecimals(v, 0));
}

// Formats the zone areas as well as the limits, so a change here affects both columns.
QString ZoneLimit(double v) { return QString::fromStdString(FixedWidthTwoDecimals(v, 0)); }

// Gives local time. The buffer holds 63 characters and the terminator, so a new format must expand
// to no more than that.
std::string NowText(const char* Format)
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    char buf[64];
    std::strftime(buf, sizeof buf, Format, &parts);
    return buf;
}

// Hint goes through the translation, while Text is used as it stands because the buttons carry
// symbols.
QToolButton* Tool(QWidget* Parent, const char* Name, const char* Text, const char* Hint)
{
    auto* b = new QToolButton(Parent);
    b->setObjectName(Name);
    b->setText(Text);
    b->setToolTip(Tx(Hint));
    return b;
}

}  // namespace

TTerrainSlopesForm::TTerrainSlopesForm(QWidget* Parent) : QDialog(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("TerrainSlopesForm");
    setWindowTitle(Tx("Υπολογισμός Εμβαδού ανά Ζώνη"));
    SetHelpContext(*this, 2220);
    auto* box = new QVBoxLayout(this);
    cbSlopeColorScale = new QComboBox(this);
    cbSlopeColorScale->setObjectName("cbSlopeColorScale");
    cbSlopeColorScale->setToolTip(Tx("Διαθέσιμες χρωματικές κλίμακες"));
    box->addWidget(cbSlopeColorScale);

    gbSlopes = new QGroupBox(Tx("Κλίσεις"), this);
    gbSlopes->setObjectName("gbSlopes");
    // Swatches and table rows are placed separately and must keep the same pitch of 24. At 96 dpi
    // swatch 2 starts at 24 + 48 = 72 and table row 2 at 22 + 48 = 70, so the 17-pixel swatch sits
    // inside its row.
    for (int32_t k = 0; k < MaxZones; ++k) {
        auto* s = new QFrame(gbSlopes);
        s->setFrameShape(QFrame::Box);
        s->setAutoFillBackground(true);
        s->setGeometry(Scaled(16), Scaled(24 + 24 * k), Scaled(25), Scaled(17));
        Shapes[static_cast<size_t>(k)] = s;
    }
    sgZones = new QTableWidget(MaxZones, 4, gbSlopes);
    sgZones->setObjectName("sgZones");
    sgZones->horizontalHeader()->hide();
    // Qt's default minimum section size could widen the narrow dash column, so the minimum is
    // lowered before the widths are set.
    sgZones->horizontalHeader()->setMinimumSectionSize(1);
    sgZones->verticalHeader()->hide();
    sgZones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgZones->setSelectionMode(QAbstractItemView::NoSelection);
    sgZones->setFocusPolicy(Qt::NoFocus);
    sgZones->setShowGrid(false);
    sgZones->setFrameShape(QFrame::NoFrame);
    sgZones->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgZones->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The given widths, or what the font needs for the widest texts.
    const QFontMetrics m(sgZones->font());
    // The sample text stands for the widest limit expected; with a large font it wins over the
    // scaled width and keeps numbers from being cut.
    const int limit = m.horizontalAdvance("-00000.00") + 14;
    const int widths[4] = {std::max(Scaled(44), limit), std::max(Scaled(8), m.horizontalAdvance("-") + 6),
                           std::max(Scaled(44), limit),
                           std::max(Scaled(88), m.horizontalAdvance("0000000.00 " + Tx("τ.μ.")) + 14)};
    // The sum of the columns sizes both the table and its group box. Scroll bars are off, so a
    // column left out of the sum would be clipped.
    int width = 2;
    for (int c = 0; c < 4; ++c) {
        sgZones->setColumnWidth(c, widths[c]);
        width += widths[c];
    }
    for (int r = 0; r < MaxZones; ++r)
        sgZones->setRowHeight(r, Scaled(24));
    sgZones->setGeometry(Scaled(48), Scaled(22), width, Scaled(24 * MaxZones + 2));
    gbSlopes->setFixedSize(Scaled(48) + width + Scaled(8), Scaled(24 + 24 * MaxZones + 4));

    gbExtents = new QGroupBox(Tx("Όριο Υπολογισμού"), this);
    gbExtents->setObjectName("gbExtents");
    auto* ext = new QVBoxLayout(gbExtents);
    auto* tools = new QHBoxLayout;
    sbExtentsClear = Tool(gbExtents, "sbExtentsClear", "×", "Διαγραφή#Clear#");
    sbExtentsSelect = Tool(gbExtents, "sbExtentsSelect", "↖", "Επιλογή γραμμής");
    sbExtentsLoad = Tool(gbExtents, "sbExtentsLoad", "…", "Εισαγωγή από αρχείο");
    tools->addWidget(sbExtentsClear);
    tools->addWidget(sbExtentsSelect);
    tools->addWidget(sbExtentsLoad);
    tools->addStretch(1);
    ext->addLayout(tools);
    sgExtents = new QTableWidget(1, 4, gbExtents);
    sgExtents->setObjectName("sgExtents");
    sgExtents->verticalHeader()->hide();
    sgExtents->verticalHeader()->setDefaultSectionSize(Scaled(16));
    sgExtents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgExtents->setSelectionMode(QAbstractItemView::NoSelection);
    sgExtents->setFocusPolicy(Qt::NoFocus);
    sgExtents->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Must follow the call that stretches all the sections, which would otherwise override the
    // fixed first column.
    sgExtents->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    sgExtents->setColumnWidth(0, Scaled(48));
    ext->addWidget(sgExtents);

    auto* top = new QHBoxLayout;
    top->addWidget(gbSlopes);
    top->addWidget(gbExtents, 1);
    box->addLayout(top);

    auto* buttons = new QHBoxLayout;
    sbCalculate = new QPushButton(Tx("Υπολογισμός#Calculate#"), this);
    sbCalculate->setObjectName("sbCalculate");
    sbExportToASCII = new QPushButton(Tx("Εξαγωγή σε ASCII"), this);
    sbExportToASCII->setObjectName("sbExportToASCII");
    bnOk = new QPushButton(Tx("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    buttons->addWidget(sbCalculate);
    buttons->addWidget(sbExportToASCII);
    buttons->addStretch(1);
    buttons->addWidget(bnOk);
    box->addLayout(buttons);

    connect(cbSlopeColorScale, &QComboBox::currentIndexChanged, this, [this](int i) { cbSlopeColorScaleChange(i); });
    connect(sbExtentsClear, &QToolButton::clicked, this, [this] { sbExtentsClearClick(); });
    connect(sbExtentsSelect, &QToolButton::clicked, this, [this] { sbExtentsSelectClick(); });
    connect(sbExtentsLoad, &QToolButton::clicked, this, [this] { sbExtentsLoadClick(); });
    connect(sbCalculate, &QPushButton::clicked, this, [this] { sbCalculateClick(); });
    connect(sbExportToASCII, &QPushButton::clicked, this, [this] { sbExportToASCIIClick(); });
    // The button hides the dialog instead of closing it with a result, so the boundary and the
    // last calculation are kept.
    connect(bnOk, &QPushButton::clicked, this, &QDialog::hide);

    SharedDialog = this;
    // A project that goes takes its terrain set, its terrains and its views
    // with it: nothing of it is reached afterwards.
    QPointer<TTerrainSlopesForm> self(this);
    // The hook is a single function, so the earlier one is kept and called first; replacing it
    // outright would cut off other listeners.
    auto previous = TerrainSetFreed();
    TerrainSetFreed() = [self, previous](TTerrainSet& set) {
        if (previous)
            previous(set);
        // The hook can outlive the dialog, so self is tested before use. Sets other than the bound
        // one are ignored.
        if (self && self->FTerrainSet == &set) {
            self->Project = nullptr;
            self->Grx = nullptr;
            self->FTerrainSet = nullptr;
            self->CalculationState.Valid = false;
            self->CalculationState.Ground = nullptr;
            self->CalculationState.ColorScale = TColorScale{};
            self->hide();
            // With Project null, ChosenScale returns null and the redraw empties all the zone rows
            // and disables export.
            self->RefreshZones();
        }
    };
    RefreshZones();
}

TTerrainSlopesForm* TTerrainSlopesForm::Shared() { return SharedDialog.data(); }

// Sizes are given for 96 dpi and rounded to the nearest pixel: at 120 dpi, 16 becomes 20 and 25
// becomes 31.
int TTerrainSlopesForm::Scaled(int Pixels) const { return static_cast<int>(std::lround(Pixels * logicalDpiX() / 96.0)); }

// The stored view may have been destroyed since ImportData, so its address is compared with the
// project's current views and isn't dereferenced. Use the result rather than Grx before touching
// the view.
TGrx* TTerrainSlopesForm::LiveGrx() const
{
    if (!Project || !Grx)
        return nullptr;
    for (const auto& view : Project->ListOfGrx)
        if (dynamic_cast<TGrx*>(view.get()) == Grx)
            return Grx;
    return nullptr;
}

// Returns a pointer into the project's vector, so it must not be kept across a change of the
// scales. An index that no longer fits, including 0 in an empty list, gives null.
const TColorScale* TTerrainSlopesForm::ChosenScale() const
{
    if (!Project || SlopeColorScaleIndex < 0 || SlopeColorScaleIndex >= static_cast<int32_t>(Project->ColorScales.size()))
        return nullptr;
    return &Project->ColorScales[static_cast<size_t>(SlopeColorScaleIndex)];
}

// May be called again for another project; the old result is invalidated, while the boundary
// points stay as they are.
void TTerrainSlopesForm::ImportData(TProject& AProject, TGrx* AGrx)
{
    Project = &AProject;
    Grx = AGrx;
    // Gives null when the project has no terrain set of this type; sbCalculateClick then returns
    // false.
    FTerrainSet = dynamic_cast<TTerrainSet*>(AProject.TerrainSet.get());
    SlopeColorScaleIndex = 0;
    CalculationState.Valid = false;
    // Filling the combo box emits index changes. The flag makes the handler ignore them, so the
    // zones are redrawn once, after the list is complete.
    FFilling = true;
    cbSlopeColorScale->clear();
    for (const TColorScale& s : AProject.ColorScales)
        cbSlopeColorScale->addItem(QString::fromStdString(s.Name));
    cbSlopeColorScale->setCurrentIndex(AProject.ColorScales.empty() ? -1 : 0);
    FFilling = false;
    RefreshZones();
}

// Drops the pointers without touching what they point to. FFilling again silences the signal from
// clearing the list.
void TTerrainSlopesForm::LetGo()
{
    Project = nullptr;
    Grx = nullptr;
    FTerrainSet = nullptr;
    CalculationState = {};
    FFilling = true;
    cbSlopeColorScale->clear();
    FFilling = false;
    hide();
}

// Redraws everything from the current scale and CalculationState, so callers must update Valid
// before calling it.
void TTerrainSlopesForm::RefreshZones()
{
    const TColorScale* s = ChosenScale();
    const int32_t n = s ? s->Count() : 0;
    const TCalculationState& c = CalculationState;
    for (int32_t k = 0; k < MaxZones; ++k) {
        QFrame* swatch = Shapes[static_cast<size_t>(k)];
        if (k >= n) {
            swatch->hide();
            // Setting a null item deletes the old one, so a shorter scale leaves no texts from a
            // longer one.
            for (int col = 0; col < 4; ++col)
                sgZones->setItem(k, col, nullptr);
            continue;
        }
        const TColorScaleStop& z = s->Stops[static_cast<size_t>(k)];
        // The stored colour itself, without the display gamma.
        const auto byte = [](double v) { return static_cast<int>(std::lround(255.0 * std::clamp(v, 0.0, 1.0))); };
        QPalette p = swatch->palette();
        // Each channel is clamped to 0..1 and scaled to a byte: 0.5 gives 127.5, rounded to 128,
        // and 1.2 gives 255.
        p.setColor(QPalette::Window, QColor(byte(z.R), byte(z.G), byte(z.B)));
        swatch->setPalette(p);
        swatch->show();
        // A zone runs from its own stop to the next one, and the last has no upper limit: stops 0,
        // 10 and 30 give 0 to 10, 10 to 30 and 30 to "Άπειρο". The area cell is empty without a
        // valid result for that zone.
        const QString cells[4] = {
            ZoneLimit(z.Value), "-",
            k + 1 < n ? ZoneLimit(s->Stops[static_cast<size_t>(k + 1)].Value) : Tx("Άπειρο"),
            c.Valid && static_cast<size_t>(k) < c.Results.size()
                ? ZoneLimit(c.Results[static_cast<size_t>(k)]) + " " + Tx("τ.μ.")
                : QString()};
        for (int col = 0; col < 4; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setTextAlignment(col == 1 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignRight | Qt::AlignTop);
            sgZones->setItem(k, col, item);
        }
    }
    sbExportToASCII->setEnabled(c.Valid);
    RefreshExtents();
}

// Rebuilds the whole point list. An empty boundary still gets one blank row.
void TTerrainSlopesForm::RefreshExtents()
{
    sgExtents->clearContents();
    sgExtents->setRowCount(std::max<int>(static_cast<int>(Extents.size()), 1));
    sgExtents->setHorizontalHeaderLabels({Tx("Σημείο"), "X", "Y", "Z"});
    // Gray marks a boundary that the check in sbCalculateClick turned down.
    const QColor ink = ExtentsState == 0 ? Qt::black : Qt::gray;
    for (int r = 0; r < static_cast<int>(Extents.size()); ++r) {
        const TVolumeOutlinePoint& p = Extents[static_cast<size_t>(r)];
        const QString cells[4] = {QString::number(r + 1), Coordinate(p.X), Coordinate(p.Y), Coordinate(p.Z)};
        for (int col = 0; col < 4; ++col) {
            auto* item = new QTableWidgetItem(cells[col]);
            item->setForeground(ink);
            item->setFlags(Qt::ItemIsEnabled);
            sgExtents->setItem(r, col, item);
        }
    }
}

// Clearing the combo box reports index -1, which is ignored along with changes made while the list
// is being filled.
void TTerrainSlopesForm::cbSlopeColorScaleChange(int Index)
{
    if (FFilling || Index < 0)
        return;
    SlopeColorScaleIndex = Index;
    CalculationState.Valid = false;
    RefreshZones();
}

// Call it after Extents has been replaced: areas computed for the old boundary must not stay on
// screen or be exported.
void TTerrainSlopesForm::BoundaryChanged()
{
    CalculationState.Valid = false;
    RefreshZones();
}

void TTerrainSlopesForm::sbExtentsClearClick()
{
    Extents.clear();
    BoundaryChanged();
}

void TTerrainSlopesForm::sbExtentsSelectClick()
{
    TGrx* grx = LiveGrx();
    // Exactly one selected item is needed; with none or several the click does nothing, since the
    // choice would be ambiguous.
    if (!grx || grx->SelectedCount() != 1)
        return;
    // An item that yields no outline leaves the current result valid.
    if (OutlineFromItem(*grx->SelectedAt(0), Extents))
        BoundaryChanged();
}

// Reports a read error itself, so a caller needs no message of its own.
bool TTerrainSlopesForm::LoadExtents(const std::string& FileName)
{
    std::string error;
    if (!ReadVolumeOutlineFile(FileName, Extents, error)) {
        ShowMessageBox(error, TMsgKind::Error);
        return false;
    }
    BoundaryChanged();
    return true;
}

void TTerrainSlopesForm::sbExtentsLoadClick()
{
    std::string file;
    // The hook replaces the file dialog when it is set. Either way an empty name means that
    // nothing was chosen.
    if (ChooseOpenFile) {
        file = ChooseOpenFile();
    } else {
        const QString f = QFileDialog::getOpenFileName(this);
        file = f.toStdString();
    }
    if (!file.empty())
        LoadExtents(file);
}

// Returns false without a message when no scale or current terrain is available, and with one when
// the boundary is refused.
bool TTerrainSlopesForm::sbCalculateClick()
{
    const TColorScale* scale = ChosenScale();
    TTerrain* ground = FTerrainSet ? FTerrainSet->CurrentTerrain : nullptr;
    if (!scale || !ground)
        return false;
    // An empty boundary is allowed and skips the check; it is passed on empty to the area
    // calculation.
    if (!Extents.empty()) {
        std::array<double, 4> plane{};
        TVolumeOutlineState state = ProcessVolumeOutline(Extents, plane);
        // Points off one plane are no fault of a plan boundary.
        ExtentsState = state == voNotPlanar ? 0 : state;
        // The state indexes the messages, so their order must match the enum values 1 to 3. The
        // not-planar state is turned into 0 above and doesn't reach the table.
        if (ExtentsState != 0) {
            static const char* const Messages[4] = {
                "", "Χρειάζονται τουλάχιστον τρία σημεία για τον ορισμό της περιμέτρου",
                "Το όριο υπολογισμού περιέχει ταυτόσημα σημεία", "Το όριο υπολογισμού περιέχει διασταυρούμενες πλευρές"};
            // Redraws before the message box opens, so the gray points are already visible behind
            // it.
            RefreshExtents();
            ShowMessageBox(TranslateText(Messages[ExtentsState]), TMsgKind::Error);
            return false;
        }
    }
    TCalculationState& c = CalculationState;
    CalculateZoneSlopeAreas(*ground, Extents, *scale, c.Results);
    // Set after the calculation, so an exception there can't mark fresh but unfinished results as
    // valid; an earlier valid flag is left as it was.
    c.Valid = true;
    c.Ground = ground;
    // Name, scale and boundary are copied along with the areas, so a later rename or scale edit
    // doesn't mix with old numbers in the export.
    c.GroundName = ground->Name;
    c.ColorScale.CopyFrom(*scale);
    c.ExtentsPoints = Extents;
    c.ExtentsPointCount = static_cast<int32_t>(Extents.size());
    RefreshZones();
    return true;
}

// Writes from the stored snapshot and not from the controls, so the file matches the calculation
// that produced the areas.
bool TTerrainSlopesForm::ExportToASCII(const std::string& FileName)
{
    const TCalculationState& c = CalculationState;
    if (!c.Valid)
        return false;
    const std::string text =
        SlopeAreaTableText(NowText("%H:%M:%S"), NowText("%d/%m/%Y"), c.GroundName, c.ColorScale, c.Results);
    try {
        // The table text is UTF-8 and is converted to the ANSI code page before writing. A
        // std::exception from the conversion or the write ends in the same message.
        WriteFileBytes(FileName, Utf8ToAnsi(text));
    } catch (const std::exception&) {
        ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {FileName}), TMsgKind::Error);
        return false;
    }
    return true;
}

void TTerrainSlopesForm::sbExportToASCIIClick()
{
    // Tested before asking for a name, so no file dialog opens when there is nothing to export.
    if (!CalculationState.Valid)
        return;
    std::string file;
    if (ChooseSaveFile) {
        file = ChooseSaveFile();
    } else {
        const QString f = AskFileToWrite(this);
        file = f.toStdString();
    }
    if (!file.empty())
        ExportToASCII(file);
}

}  // namespace vialtro

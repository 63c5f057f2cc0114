/*
 * Runs the dialog that lists a project's terrains and, below them, the layers of the current
 * terrain, each list in its own property grid. UpdateTerrains and UpdateTerrainLayers rebuild the
 * grids from row objects: the getters read a row, while the setters belong to the form and find
 * their row through the grid. Selecting a terrain sets CurrentTerrain, which refills the layers
 * and switches the tool buttons. Edits take effect at once, and most become steps of the plan's
 * undo history. The grids' properties point at rows and the rows at terrains and layers, so the
 * grids must let go before a terrain or layer is deleted.
 */
#include "app/terrain_manager_form.h"

#include "app/file_dialogs.h"
#include "app/toolbar_images.h"
#include "core/file_error_text.h"
#include "core/file_filters.h"
#include "core/message_box.h"
#include "core/program_globals.h"
#include "core/translate.h"
#include "document/cloneable.h"
#include "document/project.h"
#include "document/undo.h"
#include "graphics/grx.h"
#include "plan/grx_oriz.h"
#include "plan/terrain_set_view_settings.h"
#include "platform/atomic_file.h"
#include "properties/general_property.h"
#include "properties/object_inspector.h"
#include "properties/property_procs.h"
#include "properties/typed_editors.h"
#include "properties/value_kinds.h"
#include "terrain/terrain.h"
#include "terrain/terrain_copy_objects.h"
#include "terrain/terrain_layer.h"
#include "terrain/terrain_point.h"
#include "terrain/terrain_point_selection.h"
#include "terrain/terrain_set.h"
#include "ui/form_translation.h"
#include "ui/inspector/inspector2_form.h"
#include "ui/propgrid/inspector_drawing.h"
#include "ui/propgrid/property_grid2.h"
#include "ui/workwindow/common_form.h"
#include "view3d/scene/scene_objects.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace vialtro {

// A row of one of the grids: the terrain, or a layer of it, that owns the
// row's cells. The getters read the plan view's and the print job's
// settings of it; the form's setters write them.
class TTerrainManagerRow : public TCloneable {
public:
    TTerrainManagerRow(TTerrainManagerForm2& AForm, TTerrain& ATerrain, TTerrainLayer* ALayer)
        : Form(AForm), Terrain(ATerrain), Layer(ALayer)
    {
    }
    // Nothing here is owned: a row must not be read once its terrain, its layer or the form is
    // gone.
    TTerrainManagerForm2& Form;
    TTerrain& Terrain;
    // Null in the terrains' grid; the getters choose between terrain and layer by it.
    TTerrainLayer* Layer;

    std::string GetName() { return Layer ? Layer->Name : Terrain.Name; }
    bool GetVisible() { return Switch(Form.TerrainSetViewSettings, true); }
    bool GetSelectable() { return Switch(Form.TerrainSetViewSettings, false); }
    // Printable has no switch of its own: it is the Visible switch in the print job's settings,
    // which SetTerrainPrintable and SetTerrainLayerPrintable write.
    bool GetPrintable() { return Switch(Form.TerrainSetPrintSettings, true); }
    int32_t GetColor()
    {
        // Without settings for the terrain or the layer the colour reads as 0.
        if (TTerrainViewSettings* settings = Settings(Form.TerrainSetViewSettings)) {
            if (!Layer)
                return static_cast<int32_t>(settings->Color);
            if (TTerrainLayerSettings* layer = LayerSettings(*settings))
                return static_cast<int32_t>(layer->Color);
        }
        return 0;
    }
    int32_t GetPointCount() { return Layer ? Layer->PointCount : Terrain.PointCount(); }
    double GetArea() { return Terrain.GetCalculatedArea(); }
    double GetSurface() { return Terrain.GetCalculatedSurface(); }

    // Null when there is no such set of settings, or when it has no entry for this terrain.
    TTerrainViewSettings* Settings(TTerrainSetViewSettings* Set) const
    {
        return Set ? Set->Terrain.FindViewSettings(&Terrain) : nullptr;
    }
    TTerrainLayerSettings* LayerSettings(TTerrainViewSettings& Settings) const
    {
        for (TTerrainLayerSettings& l : Settings.Layers)
            if (l.Layer == Layer)
                return &l;
        return nullptr;
    }

private:
    // Reads Visible or, with false, Selectable. A terrain or layer without settings counts as
    // switched on; UpdateControls uses the same default, so the cells and the buttons agree.
    bool Switch(TTerrainSetViewSettings* Set, bool Visible)
    {
        TTerrainViewSettings* settings = Settings(Set);
        if (!settings)
            return true;
        if (!Layer)
            return Visible ? settings->Visible : settings->Selectable;
        TTerrainLayerSettings* layer = LayerSettings(*settings);
        return !layer || (Visible ? layer->Visible : layer->Selectable);
    }
};

namespace {

QString Tr(const char* Text) { return QString::fromStdString(TranslateText(Text)); }

// Fixed with 3 decimals and '.', whatever the locale.
std::string FixedText(double Value)
{
    // 1234.5 becomes "1234.500". A number too long for the 64 characters makes to_chars fail and
    // gives "0.000".
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, Value, std::chars_format::fixed, 3);
    if (result.ec != std::errc())
        return "0.000";
    return std::string(buffer, result.ptr);
}

bool IsCsvFile(const std::filesystem::path& FileName)
{
    std::string ext = FileName.extension().string();
    // Through unsigned char, because tolower is undefined for negative values, which bytes of
    // non-ASCII names can be. ".CSV" counts as ".csv".
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".csv";
}

// The icon of the sort button: two arrows, black on transparent.
QImage SortGlyph()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the arrows are painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const QPointF up[] = {{4, 2}, {7.5, 7}, {0.5, 7}};
    const QPointF down[] = {{11.5, 14}, {15, 9}, {8, 9}};
    p.drawPolygon(up, 3);
    p.drawPolygon(down, 3);
    p.fillRect(QRectF(3, 7, 2, 7), Qt::black);
    p.fillRect(QRectF(10.5, 2, 2, 7), Qt::black);
    return image;
}

}  // namespace

// Writes one line a point in the order of PointList, with CR LF after the last one too. With a
// comma as separator, a point A1 at 12.5, 7, 103.25 gives "12.500, 7.000, 103.250, A1". A null
// Layer picks the points that belong to no layer.
std::string TerrainLayerExportText(const TTerrain& Terrain, const TTerrainLayer* Layer,
                                   const std::filesystem::path& FileName)
{
    // The chosen file name decides the format: CsvSeparator for .csv, a comma for any other
    // extension.
    const char separator = IsCsvFile(FileName) ? CsvSeparator : ',';
    const std::string gap = std::string(1, separator) + " ";
    std::string out;
    for (const TTerrainPoint& point : Terrain.PointList) {
        if (point.FLayer != Layer)
            continue;
        out += FixedText(point.FX);
        out += gap;
        out += FixedText(point.FY);
        out += gap;
        out += FixedText(point.FZ);
        out += gap;
        // The name is free text and may contain the separator, which would split the field; the
        // numbers cannot, as FixedText writes '.' whatever the locale.
        out += QuoteDelimitedField(point.FName, separator);
        out += "\r\n";
    }
    return out;
}

// Builds the widgets only. The grids stay empty until UpdateTerrains runs, which needs Project to
// be set.
TTerrainManagerForm2::TTerrainManagerForm2(QWidget* Owner) : QDialog(Owner)
{
    setObjectName("TerrainManagerForm2");
    setWindowTitle(Tr("Διαχείριση Εδάφους"));
    ObjectInspectorTerrains = std::make_unique<TObjectInspector>();
    ObjectInspectorTerrainLayers = std::make_unique<TObjectInspector>();
    for (TObjectInspector* oi : {ObjectInspectorTerrains.get(), ObjectInspectorTerrainLayers.get()}) {
        oi->AllProperties = true;
        oi->DisplayMode = dmShowAll;
    }

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(Scaled(8), Scaled(8), Scaled(8), Scaled(8));
    spSplitter = new QSplitter(Qt::Vertical, this);
    spSplitter->setObjectName("spSplitter");
    // Neither list can be dragged down to nothing.
    spSplitter->setChildrenCollapsible(false);
    all->addWidget(spSplitter, 1);
    QStyle* st = style();
    // Makes one half of the splitter, and writes its label, tool bar and panel into the members
    // passed by reference.
    const auto section = [&](const char* caption, QLabel*& label, QToolBar*& bar, QWidget*& panel, const char* barName,
                             const char* panelName) {
        auto* box = new QWidget(spSplitter);
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        label = new QLabel(Tr(caption), box);
        bar = new QToolBar(box);
        bar->setObjectName(barName);
        bar->setIconSize(QSize(16, 16));
        panel = new QWidget(box);
        panel->setObjectName(panelName);
        // CreateGrid puts its grid into this layout, so a panel needs one before its grid is made.
        auto* fill = new QVBoxLayout(panel);
        fill->setContentsMargins(0, 0, 0, 0);
        column->addWidget(label);
        column->addWidget(bar);
        column->addWidget(panel, 1);
        spSplitter->addWidget(box);
    };
    section("Εδάφη", lbTerrains, tbTerrains, pnTerrains, "tbTerrains", "pnTerrains");
    section("Ενότητες", lbTerrainLayers, tbTerrainLayers, pnTerrainLayers, "tbTerrainLayers", "pnTerrainLayers");
    lbTerrains->setObjectName("lbTerrains");
    lbTerrainLayers->setObjectName("lbTerrainLayers");
    const auto tool = [this](QToolBar* bar, const char* name, const char* hint, QStyle::StandardPixmap icon,
                             void (TTerrainManagerForm2::*onClick)()) {
        QAction* a = bar->addAction(style()->standardIcon(icon), Tr(hint));
        a->setObjectName(name);
        a->setToolTip(Tr(hint));
        // onClick is copied into the lambda, as the parameter is gone when the button is pressed.
        // With this as context the connection ends with the form.
        connect(a, &QAction::triggered, this, [this, onClick] { (this->*onClick)(); });
        return a;
    };
    (void)st;
    tbNewTerrain = tool(tbTerrains, "tbNewTerrain", "Νέο έδαφος#Terrain manager#", QStyle::SP_FileIcon,
                        &TTerrainManagerForm2::tbNewTerrainClick);
    tbCopyTerrain = tool(tbTerrains, "tbCopyTerrain", "Αντιγραφή εδάφους", QStyle::SP_FileLinkIcon,
                         &TTerrainManagerForm2::tbCopyTerrainClick);
    // The style's pale page looked the same on as greyed: on a new project
    // "New terrain", the only button on, looked off.
    tbNewTerrain->setIcon(ToolBarImage("00_zivurod_new", tbTerrains->iconSize().height(), devicePixelRatioF()));
    tbDeleteTerrain = tool(tbTerrains, "tbDeleteTerrain", "Διαγραφή εδάφους", QStyle::SP_TrashIcon,
                           &TTerrainManagerForm2::tbDeleteTerrainClick);
    tbTerrains->addSeparator();
    tbSelectTerrain = tool(tbTerrains, "tbSelectTerrain", "Επιλογή σημείων εδάφους", QStyle::SP_DialogApplyButton,
                           &TTerrainManagerForm2::tbSelectTerrainClick);
    tbCopySelected = tool(tbTerrains, "tbCopySelected", "Αντιγραφή επιλεγμένων στοιχείων", QStyle::SP_ArrowRight,
                          &TTerrainManagerForm2::tbCopySelectedClick);
    tbTerrains->addSeparator();
    tbAutoResizeTerrainColumns =
        tool(tbTerrains, "tbAutoResizeTerrainColumns", "Προσαρμογή μεγέθους παραθύρου", QStyle::SP_TitleBarMaxButton,
             &TTerrainManagerForm2::tbAutoResizeTerrainColumnsClick);
    tbNewTerrainLayer = tool(tbTerrainLayers, "tbNewTerrainLayer", "Νέα ενότητα", QStyle::SP_FileDialogNewFolder,
                             &TTerrainManagerForm2::tbNewTerrainLayerClick);
    tbDeleteTerrainLayer = tool(tbTerrainLayers, "tbDeleteTerrainLayer", "Διαγραφή ενότητας", QStyle::SP_TrashIcon,
                                &TTerrainManagerForm2::tbDeleteTerrainLayerClick);
    tbTerrainLayers->addSeparator();
    tbSelectTerrainLayer = tool(tbTerrainLayers, "tbSelectTerrainLayer", "Επιλογή σημείων ενότητας",
                                QStyle::SP_DialogApplyButton, &TTerrainManagerForm2::tbSelectTerrainLayerClick);
    tbExportTerrainLayer = tool(tbTerrainLayers, "tbExportTerrainLayer", "Εξαγωγή σημείων ενότητας",
                                QStyle::SP_DialogSaveButton, &TTerrainManagerForm2::tbExportTerrainLayerClick);
    tbImportTerrainLayer = tool(tbTerrainLayers, "tbImportTerrainLayer", "Εισαγωγή σημείων ενότητας",
                                QStyle::SP_DialogOpenButton, &TTerrainManagerForm2::tbImportTerrainLayerClick);
    // The separators are 8 pixels wide.
    for (QToolBar* bar : {tbTerrains, tbTerrainLayers})
        bar->setStyleSheet("QToolBar::separator { width: 8px; }");

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    bnOk = new QPushButton(Tr("Εντάξει"), this);
    bnOk->setObjectName("bnOk");
    // The setters have written each edit by now, so OK only closes the dialog, and Escape takes
    // nothing back.
    connect(bnOk, &QPushButton::clicked, this, [this] { accept(); });
    buttons->addWidget(bnOk);
    all->addLayout(buttons);

    pgTerrains = CreateGrid(pnTerrains);
    pgTerrains->setObjectName("pgTerrains");
    // Column 0 is the Id and column 1 the name, in the order UpdateTerrains adds them;
    // AddSortButton switches between the two.
    pgTerrains->SortColumn = 1;
    pgTerrainLayers = CreateGrid(pnTerrainLayers);
    pgTerrainLayers->setObjectName("pgTerrainLayers");
    TranslateForm(this);
    resize(Scaled(640), Scaled(480));
    // The terrains and the layers share the height: left to the grids' own
    // wish, the terrains' list kept one row.
    spSplitter->setStretchFactor(0, 1);
    spSplitter->setStretchFactor(1, 1);
}

// Left to Qt, the grids would be deleted by the QWidget destructor, after the form's members,
// among them the inspectors and the rows, had gone. A child widget deleted here leaves its parent,
// so it is not deleted twice.
TTerrainManagerForm2::~TTerrainManagerForm2()
{
    // The grids hold the inspectors' properties: they go first.
    delete pgTerrains;
    delete pgTerrainLayers;
}

// Turns pixels meant for 96 dpi into those of the form's screen: 8 becomes 12 at 144 dpi. Halves
// go to the even number in the usual rounding mode, so 2 at 120 dpi is 2.5 and gives 2.
int TTerrainManagerForm2::Scaled(int Pixels) const
{
    const double dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::nearbyint(Pixels * dpi / 96.0));
}

// Sets up a grid for either list. The handlers capture the grid, so both lists share the form's
// methods, which tell them apart by its address.
TPropertyGrid2* TTerrainManagerForm2::CreateGrid(QWidget* Panel)
{
    auto* grid = new TPropertyGrid2(Panel);
    Panel->layout()->addWidget(grid);
    // The cells are painted by PropertiesDrawCell.
    grid->DefaultDrawing = false;
    grid->SetOptions(propgrid::goFixedVertLine | propgrid::goFixedHorzLine | propgrid::goVertLine |
                     propgrid::goHorzLine | propgrid::goColSizing | propgrid::goEditing |
                     propgrid::goAlwaysShowEditor);
    grid->setFocusPolicy(Qt::ClickFocus);
    grid->SetFixedCols(0);
    // Row 0 holds the titles, so the properties start at row 1; EditedRow and PropertiesDrawCell
    // count on this.
    grid->SetFixedRows(1);
    grid->Color = palette().color(QPalette::Base);
    grid->ButtonWidth = Scaled(16);
    grid->ButtonHeight = Scaled(16);
    grid->HighlightCurrentRow = HighlightCurrentRow;
    grid->KeepHighlight = KeepHighlight;
    grid->EditorColor = InspectorColors().CellColors[1][0];
    grid->EditorColorHighlight = InspectorColors().CellColors[1][1];
    grid->OnDrawCell = [this, grid](propgrid::TCustomGrid&, int c, int r, const QRect& rect,
                                    propgrid::TGridDrawStates) { PropertiesDrawCell(*grid, c, r, rect); };
    // The answer is always true: no selection is refused, the form just follows it.
    grid->OnSelectCell = [this, grid](int c, int r) {
        PropertiesSelectCell(*grid, c, r);
        return true;
    };
    grid->OnToggleProperty = [this, grid](int c, int r) { PropertiesToggleProperty(*grid, c, r); };
    return grid;
}

// Null without a project or when the project holds another kind of set; the callers test for it.
TTerrainSet* TTerrainManagerForm2::TerrainSet() const
{
    return Project ? dynamic_cast<TTerrainSet*>(Project->TerrainSet.get()) : nullptr;
}

// Shows the inspector's properties and makes the first selectable cell current. False means there
// is no such cell, and the caller must then clear its current terrain or layer. For the terrains'
// grid the selection may itself change CurrentTerrain and refill the layers.
bool TTerrainManagerForm2::FillGrid(TPropertyGrid2& Grid, TObjectInspector& Inspector)
{
    Grid.UpdateFromObjectInspector(Inspector);
    Grid.viewport()->update();
    int c = 0, r = 0;
    if (!Grid.GetFirstSelectable(c, r))
        return false;
    Grid.SetCurrentCell(c, r);
    // The cell may have been current already, when the grid asks nothing.
    PropertiesSelectCell(Grid, c, r);
    return true;
}

void TTerrainManagerForm2::UpdateTerrains()
{
    TTerrainSet* set = TerrainSet();
    if (!set)
        return;
    TPropertyGrid2& g = *pgTerrains;
    g.AlignDecimalNumbers = AlignDecimalNumbers;
    g.IndicateApproximation = IndicateApproximation;
    // The properties about to go may hold the editor.
    g.HideEdit();
    pgTerrainLayers->HideEdit();
    // The new rows are gathered here while FTerrainRows keeps the old ones, which the grid's
    // present properties still point at.
    std::vector<std::unique_ptr<TTerrainManagerRow>> rows;
    TObjectInspector& oi = *ObjectInspectorTerrains;
    // One block per terrain goes between NewMerge and EndMerge; the grid shows each as a row, with
    // its properties as columns.
    oi.NewMerge();
    using Row = TTerrainManagerRow;
    using Form = TTerrainManagerForm2;
    for (const auto& terrain : set->Terrains) {
        rows.push_back(std::make_unique<Row>(*this, *terrain, nullptr));
        Row* row = rows.back().get();
        oi.NewBlock("Terrain");
        oi.PushOwnerObject(row);
        // The group carries the row as the owner of its properties.
        oi.Open("Terrain", paOmitInFullName);
        oi.AddInteger("Id", &terrain->Id, {});
        // The getter is bound to the row but the setter to the form, and it receives only the
        // value. It finds the terrain through GetCurrentTerrain.
        oi.AddString(TranslateText("Όνομα"), MakeGetter<&Row::GetName>(row), MakeSetter<&Form::SetTerrainName>(this));
        oi.AddBoolean(TranslateText("Ορατό"), MakeGetter<&Row::GetVisible>(row),
                      MakeSetter<&Form::SetTerrainVisible>(this));
        oi.AddBoolean(TranslateText("Επιλέξιμο"), MakeGetter<&Row::GetSelectable>(row),
                      MakeSetter<&Form::SetTerrainSelectable>(this));
        // The column exists only when the dialog is given a print job's settings.
        if (TerrainSetPrintSettings)
            oi.AddBoolean(TranslateText("Εκτυπώσιμο"), MakeGetter<&Row::GetPrintable>(row),
                          MakeSetter<&Form::SetTerrainPrintable>(this));
        oi.AddTyped(TranslateText("Χρώμα"), PropertyClassOf<TColorProperty>(), MakeGetter<&Row::GetColor>(row),
                    MakeSetter<&Form::SetTerrainColor>(this));
        // Read from the terrain whenever the cell is painted, so after an import or a copy of
        // points a repaint is enough and the list need not be rebuilt.
        oi.AddInteger(TranslateText("Σημεία"), MakeGetter<&Row::GetPointCount>(row), {});
        // These two hold the addresses of the terrain's own fields, another reason to empty the
        // grid before a terrain is deleted.
        oi.AddReal(TranslateText("Ελάχιστο Z"), &terrain->MinimumZ, {});
        oi.AddReal(TranslateText("Μέγιστο Z"), &terrain->MaximumZ, {});
        oi.AddReal(TranslateText("Εμβαδό#Area#"), MakeGetter<&Row::GetArea>(row), {});
        oi.AddReal(TranslateText("Επιφάνεια#Surface#"), MakeGetter<&Row::GetSurface>(row), {});
        oi.Close();
        oi.PopOwnerObject();
        oi.EndBlock();
    }
    oi.EndMerge();
    // A project without terrains (a new one) lists none: no terrain is
    // current and the terrain's commands are off.
    if (!FillGrid(g, oi)) {
        CurrentTerrain = nullptr;
        CurrentTerrainLayer = nullptr;
    }
    // Only now may the old rows go: the grid holds the new properties. Replacing them before
    // FillGrid would leave the grid with pointers to freed rows.
    FTerrainRows = std::move(rows);
    // Needed although the selection may have filled the layers already: PropertiesSelectCell does
    // so only when the terrain changes, and it does not run for an empty list.
    UpdateTerrainLayers();
    UpdateControls();
    // The rebuilt columns need their button again, and it must be there before the sizing, which
    // adds room for buttons.
    AddSortButton();
    // Every title and value whole: a name cut from the left, or a title
    // cut in the middle, read as another word.
    SizeColumnsToContent(g);
}

void TTerrainManagerForm2::AddSortButton()
{
    TPropertyGrid2& g = *pgTerrains;
    // The button sits on the column the list is not sorted by. Sorted by name (1) it is on the Id
    // (0); a click sorts by Id, and the refill puts the button on the name.
    const size_t column = g.SortColumn == 1 ? 0 : 1;
    // An empty list may have no such column.
    if (column >= g.Columns.size())
        return;
    // Painted once and shared by later refills.
    static const QImage glyph = SortGlyph();
    TPropertyGridColumnButton& button = g.Columns[column]->AddButton();
    button.Visible = true;
    button.Image = glyph;
    button.Color = QColor(0xC0, 0xC0, 0xC0);
    button.ColorHot = InspectorColors().HighlightColor;
    button.Hint = "Sort";
    button.OnClick = [this, column](TPropertyGridColumn&) {
        pgTerrains->SortColumn = static_cast<int>(column);
        UpdateTerrains();
    };
}

// Refills the lower grid for CurrentTerrain, which may be null, and leaves CurrentTerrainLayer at
// a layer of that terrain or at null.
void TTerrainManagerForm2::UpdateTerrainLayers()
{
    TPropertyGrid2& g = *pgTerrainLayers;
    // The editor is closed before the properties it may hold are replaced, and the mode comes back
    // at the end, when the grid is filled again.
    g.SetEditorMode(false);
    g.HideEdit();
    TTerrain* terrain = CurrentTerrain;
    lbTerrainLayers->setText(Tr("Ενότητες") + " - " + QString::fromStdString(terrain ? terrain->Name : ""));
    // A grid (DEM) terrain has no layers to show.
    const bool layers = terrain && terrain->TerrainMode == 0;
    // The parts are only hidden; the grid is filled below all the same, so its content matches the
    // terrain when they show again.
    lbTerrainLayers->setVisible(layers);
    tbTerrainLayers->setVisible(layers);
    pnTerrainLayers->setVisible(layers);
    g.AlignDecimalNumbers = AlignDecimalNumbers;
    g.IndicateApproximation = IndicateApproximation;
    std::vector<std::unique_ptr<TTerrainManagerRow>> rows;
    TObjectInspector& oi = *ObjectInspectorTerrainLayers;
    oi.NewMerge();
    using Row = TTerrainManagerRow;
    using Form = TTerrainManagerForm2;
    // Without a terrain the merge stays empty, which clears the grid of the former terrain's
    // layers.
    if (terrain)
        for (const auto& layer : terrain->Layers) {
            rows.push_back(std::make_unique<Row>(*this, *terrain, layer.get()));
            Row* row = rows.back().get();
            oi.NewBlock("TerrainLayer");
            oi.PushOwnerObject(row);
            oi.Open("TerrainLayer", paOmitInFullName);
            oi.AddString(TranslateText("Όνομα"), MakeGetter<&Row::GetName>(row),
                         MakeSetter<&Form::SetTerrainLayerName>(this));
            oi.AddBoolean(TranslateText("Ορατή"), MakeGetter<&Row::GetVisible>(row),
                          MakeSetter<&Form::SetTerrainLayerVisible>(this));
            oi.AddBoolean(TranslateText("Επιλέξιμη"), MakeGetter<&Row::GetSelectable>(row),
                          MakeSetter<&Form::SetTerrainLayerSelectable>(this));
            if (TerrainSetPrintSettings)
                oi.AddBoolean(TranslateText("Εκτυπώσιμη"), MakeGetter<&Row::GetPrintable>(row),
                              MakeSetter<&Form::SetTerrainLayerPrintable>(this));
            oi.AddTyped(TranslateText("Χρώμα"), PropertyClassOf<TColorProperty>(), MakeGetter<&Row::GetColor>(row),
                        MakeSetter<&Form::SetTerrainLayerColor>(this));
            oi.AddInteger(TranslateText("Σημεία"), MakeGetter<&Row::GetPointCount>(row), {});
            oi.Close();
            oi.PopOwnerObject();
            oi.EndBlock();
        }
    oi.EndMerge();
    // Nothing selectable means no current layer; otherwise the pointer could still name a layer of
    // another terrain.
    if (!FillGrid(g, oi))
        CurrentTerrainLayer = nullptr;
    // Replaced after FillGrid for the same reason as the terrains' rows.
    FLayerRows = std::move(rows);
    SizeColumnsToContent(g);
    UpdateControls();
    g.SetEditorMode(true);
}

// Works out the buttons afresh from the current terrain and layer and the view settings, so it has
// to run after a change to any of them.
void TTerrainManagerForm2::UpdateControls()
{
    TTerrainSet* set = TerrainSet();
    TTerrain* terrain = CurrentTerrain;
    // Asked with null it answers for the terrain itself. Missing settings count as selectable, and
    // without any view settings it is enough that a terrain is current.
    const auto selectable = [&](TTerrainLayer* layer) {
        if (!terrain || !TerrainSetViewSettings)
            return terrain != nullptr;
        TTerrainViewSettings* settings = TerrainSetViewSettings->Terrain.FindViewSettings(terrain);
        if (!settings)
            return true;
        if (!layer)
            return settings->Selectable;
        for (const TTerrainLayerSettings& l : settings->Layers)
            if (l.Layer == layer)
                return l.Selectable;
        return true;
    };
    // Without a terrain (a new project) only a new terrain can be made.
    tbCopyTerrain->setEnabled(terrain != nullptr);
    tbCopySelected->setEnabled(terrain != nullptr);
    tbNewTerrainLayer->setEnabled(terrain != nullptr);
    tbExportTerrainLayer->setEnabled(terrain && CurrentTerrainLayer);
    tbImportTerrainLayer->setEnabled(terrain && CurrentTerrainLayer);
    // One terrain has to stay, so deleting needs two; tbDeleteTerrainClick tests the same again.
    tbDeleteTerrain->setEnabled(set && set->Count() > 1);
    tbSelectTerrain->setEnabled(terrain && selectable(nullptr));
    // Likewise a terrain keeps at least one layer.
    tbDeleteTerrainLayer->setEnabled(terrain && terrain->Layers.size() > 1);
    // A layer's points can be selected only if both the terrain and the layer allow it.
    tbSelectTerrainLayer->setEnabled(terrain && CurrentTerrainLayer && selectable(nullptr) &&
                                     selectable(CurrentTerrainLayer));
}

namespace {

// Null for a title or a cell without a property. The owner is the row that was pushed while the
// inspector was filled.
TTerrainManagerRow* RowOf(TPropertyGrid2& Grid, int Col, int Row)
{
    TGeneralProperty* p = Grid.CellProperty(Col, Row);
    return p ? dynamic_cast<TTerrainManagerRow*>(p->OwnerObject()) : nullptr;
}

// The property in the editor counts before the current cell, so a value goes to the row it was
// typed in even if the two differ. Row 0 has only titles and gives null.
TTerrainManagerRow* EditedRow(TPropertyGrid2& Grid)
{
    if (TGeneralProperty* p = Grid.EditorProperty())
        if (auto* row = dynamic_cast<TTerrainManagerRow*>(p->OwnerObject()))
            return row;
    return Grid.Row() >= 1 ? RowOf(Grid, Grid.Col(), Grid.Row()) : nullptr;
}

}  // namespace

// Asks the grid afresh, for the setters. CurrentTerrain is the terrain last selected, and the tool
// buttons work on that one.
TTerrain* TTerrainManagerForm2::GetCurrentTerrain() const
{
    TTerrainManagerRow* row = EditedRow(*pgTerrains);
    return row ? &row->Terrain : nullptr;
}

// Null also when the layers' grid has no row being edited or current.
TTerrainLayer* TTerrainManagerForm2::GetCurrentTerrainLayer() const
{
    TTerrainManagerRow* row = EditedRow(*pgTerrainLayers);
    return row ? row->Layer : nullptr;
}

void TTerrainManagerForm2::PropertiesSelectCell(TPropertyGrid2& Grid, int Col, int Row)
{
    TTerrainManagerRow* row = RowOf(Grid, Col, Row);
    if (!row)
        return;
    if (&Grid == pgTerrains) {
        // Moving along the cells of one terrain must not refill the layers, which would lose the
        // place in their grid. CurrentTerrain is set first because the refill reads it.
        if (CurrentTerrain != &row->Terrain) {
            CurrentTerrain = &row->Terrain;
            UpdateTerrainLayers();
        }
    } else {
        CurrentTerrainLayer = row->Layer;
    }
    UpdateControls();
}

void TTerrainManagerForm2::PropertiesToggleProperty(TPropertyGrid2& Grid, int Col, int Row)
{
    // Steps the value, which for a switch turns it over; a read-only property stays as it is.
    if (TGeneralProperty* p = Grid.CellProperty(Col, Row); p && !p->ReadOnly)
        StepPropertyValue(true, *p);
    Grid.viewport()->update();
}

void TTerrainManagerForm2::PropertiesDrawCell(TPropertyGrid2& Grid, int Col, int Row, const QRect& Rect)
{
    QPainter& p = *Grid.Canvas();
    const TInspectorColorScheme& colors = InspectorColors();
    if (Row == 0) {
        p.fillRect(Rect, Grid.FixedColor);
        // A column without an entry gets the plain title background.
        if (Col >= static_cast<int>(Grid.Columns.size()))
            return;
        TPropertyGridColumn& column = *Grid.Columns[size_t(Col)];
        // 0 draws no arrow, 1 the ascending and 2 the descending one.
        const int mark = Col == Grid.SortColumn ? (Grid.SortAscending ? 1 : 2) : 0;
        DrawPropertyNameParts(p, Rect, column.Names, nsArrow, mark, Col == Grid.Col());
        // Comes after the title, so the button lies over it.
        column.DrawButtons(p, Rect);
        return;
    }
    TGeneralProperty* q = Grid.CellProperty(Col, Row);
    // Terrains need not have the same properties; a cell without one is painted grey.
    if (!q) {
        p.fillRect(Rect, QColor(128, 128, 128));
        return;
    }
    const bool current = Col == Grid.Col() && Row == Grid.Row();
    const propgrid::TInplaceEdit* editor = Grid.InplaceEditor();
    const bool editing = editor && editor->isVisible();
    // Without KeepHighlight the current cell stands out only while its editor is shown.
    const bool highlighted = current && Grid.HighlightCurrentRow && (editing || Grid.KeepHighlight);
    // Read-only (2) wins over highlighted (1), and 0 is the plain cell.
    p.fillRect(Rect, colors.CellColors[1][q->ReadOnly ? 2 : highlighted ? 1 : 0]);
    // The value under the open editor is not painted, so the old text cannot show around it.
    const bool underEditor = editing && Col == Grid.InplaceCol() && Row == Grid.InplaceRow();
    if (!underEditor && Col < static_cast<int>(Grid.Columns.size()))
        DrawPropertyValue(p, Rect, *q, Grid.IndicateApproximation, Grid.AlignDecimalNumbers,
                          Grid.Columns[size_t(Col)]->RealValueMaxWidth);
}

// ---- setters ----

void TTerrainManagerForm2::ChangeWorld()
{
    // The dialog also works without a view; then there is nothing to redraw.
    if (Grx)
        Grx->ChangeWorld();
}

void TTerrainManagerForm2::ParentUpdateControls()
{
    if (ParentForm)
        ParentForm->UpdateControls();
}

void TTerrainManagerForm2::ParentNamesChanged()
{
    // The inspector may show the old name, so it is filled again before the parent's controls are
    // updated.
    if (TInspector2Form* inspector = ParentForm ? ParentForm->GetInspectorForm() : nullptr)
        inspector->Refill();
    ParentUpdateControls();
}

void TTerrainManagerForm2::SetTerrainName(const std::string& Name)
{
    TTerrain* terrain = GetCurrentTerrain();
    // Leaving the editor without a change makes no step in the history.
    if (!terrain || terrain->Name == Name)
        return;
    // Kept because the 3D side is told the old name after the terrain already bears the new one.
    const std::string oldName = terrain->Name;
    // One step of the plan's history, whose Undo gives the name back.
    TUndo* undo = TerrainSet() ? TerrainSet()->GetUndo() : nullptr;
    // The copy has to be made before the name is written, or Undo would give back the new name.
    std::unique_ptr<TCloneable> before = undo ? terrain->NameUndoState().CloneObject() : nullptr;
    terrain->Name = Name;
    // before exists only together with undo, so undo needs no test of its own here.
    if (before)
        undo->AddModifiedStep(TranslateText("Μετονομασία εδάφους"), &terrain->NameUndoState(), std::move(before));
    else if (Project)
        Project->MarkChanged();
    if (Project)
        TerrainRenamedIn3d(*Project, *terrain, oldName);
    // The heading over the layers repeats the name and is not refreshed by a repaint of the grid.
    if (terrain == CurrentTerrain)
        lbTerrainLayers->setText(Tr("Ενότητες") + " - " + QString::fromStdString(Name));
    ParentNamesChanged();
}

namespace {

TTerrainViewSettings* TerrainSettings(TTerrainSetViewSettings* Set, TTerrain* Terrain)
{
    return Set && Terrain ? Set->Terrain.FindViewSettings(Terrain) : nullptr;
}

// The layer's Owner leads to the terrain's settings. The result is null without a layer, without
// settings for its terrain or without an entry for the layer.
TTerrainLayerSettings* LayerSettings(TTerrainSetViewSettings* Set, TTerrainLayer* Layer)
{
    TTerrainViewSettings* settings = Layer ? TerrainSettings(Set, Layer->Owner) : nullptr;
    if (!settings)
        return nullptr;
    for (TTerrainLayerSettings& l : settings->Layers)
        if (l.Layer == Layer)
            return &l;
    return nullptr;
}

}  // namespace

// An edit of a switch Save keeps with the plan's view of the terrain (or
// layer): one step of its name, which Undo gives back; Edit tells whether
// it changed anything. Without the plan's history it marks the project.
bool TTerrainManagerForm2::ViewSwitchStep(TTerrain* Terrain, TTerrainLayer* Layer, const char* Caption,
                                          const std::function<bool()>& Edit)
{
    auto* plan = dynamic_cast<TGrxOriz*>(Grx);
    TUndo* undo = TerrainSet() ? TerrainSet()->GetUndo() : nullptr;
    // A step is recorded only if the dialog works on the very settings the plan view uses; the
    // plan's state would not contain an edit of any other set.
    TCloneable* state = plan && Terrain && plan->ViewVars.TerrainSet.get() == TerrainSetViewSettings
                            ? &plan->TerrainViewUndoState(*Terrain, Layer)
                            : nullptr;
    // Copied before Edit runs, as it has to hold the old values.
    std::unique_ptr<TCloneable> before = undo && state ? state->CloneObject() : nullptr;
    // If nothing changed, the copy is dropped: no step is added and the project is not marked.
    if (!Edit())
        return false;
    if (before)
        undo->AddModifiedStep(TranslateText(Caption), state, std::move(before));
    else if (Project)
        Project->MarkChanged();
    return true;
}

void TTerrainManagerForm2::SetTerrainVisible(bool Value)
{
    TTerrain* terrain = GetCurrentTerrain();
    ViewSwitchStep(terrain, nullptr, "Ορατότητα εδάφους", [&] {
        TTerrainViewSettings* s = TerrainSettings(TerrainSetViewSettings, terrain);
        // exchange stores the new value and returns the old one, so writing the same value again
        // gives false and leaves no step. Missing settings give false too.
        return s && std::exchange(s->Visible, Value) != Value;
    });
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::SetTerrainSelectable(bool Value)
{
    TTerrain* terrain = GetCurrentTerrain();
    ViewSwitchStep(terrain, nullptr, "Επιλεξιμότητα εδάφους", [&] {
        TTerrainViewSettings* s = TerrainSettings(TerrainSetViewSettings, terrain);
        return s && std::exchange(s->Selectable, Value) != Value;
    });
    // The buttons that select points depend on this switch.
    UpdateControls();
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::SetTerrainPrintable(bool Value)
{
    // Goes straight into the print job's settings, without a step in the plan's history.
    if (TTerrainViewSettings* s = TerrainSettings(TerrainSetPrintSettings, GetCurrentTerrain()))
        s->Visible = Value;
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::SetTerrainColor(int32_t Color)
{
    TTerrain* terrain = GetCurrentTerrain();
    ViewSwitchStep(terrain, nullptr, "Χρώμα εδάφους", [&] {
        TTerrainViewSettings* s = TerrainSettings(TerrainSetViewSettings, terrain);
        // The settings keep the colour unsigned while the property is signed; both sides are cast
        // so that equal colours compare equal.
        return s && std::exchange(s->Color, static_cast<uint32_t>(Color)) != static_cast<uint32_t>(Color);
    });
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::SetTerrainLayerName(const std::string& Name)
{
    // The state for Undo comes from the layer's terrain, so a layer without an Owner is not
    // renamed.
    if (TTerrainLayer* layer = GetCurrentTerrainLayer(); layer && layer->Name != Name && layer->Owner) {
        TTerrain& terrain = *layer->Owner;
        TUndo* undo = TerrainSet() ? TerrainSet()->GetUndo() : nullptr;
        std::unique_ptr<TCloneable> before = undo ? terrain.NameUndoState(layer).CloneObject() : nullptr;
        layer->Name = Name;
        if (before)
            undo->AddModifiedStep(TranslateText("Μετονομασία ενότητας"), &terrain.NameUndoState(layer),
                                  std::move(before));
        else if (Project)
            Project->MarkChanged();
        ParentNamesChanged();
    }
}

void TTerrainManagerForm2::SetTerrainLayerVisible(bool Value)
{
    TTerrainLayer* layer = GetCurrentTerrainLayer();
    ViewSwitchStep(layer ? layer->Owner : nullptr, layer, "Ορατότητα ενότητας", [&] {
        TTerrainLayerSettings* s = LayerSettings(TerrainSetViewSettings, layer);
        return s && std::exchange(s->Visible, Value) != Value;
    });
    // Done before ChangeWorld, so that the redraw does not use streams made with the old
    // visibility.
    if (layer && layer->Owner)
        layer->Owner->InvalidateStreams();
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::SetTerrainLayerSelectable(bool Value)
{
    TTerrainLayer* layer = GetCurrentTerrainLayer();
    ViewSwitchStep(layer ? layer->Owner : nullptr, layer, "Επιλεξιμότητα ενότητας", [&] {
        TTerrainLayerSettings* s = LayerSettings(TerrainSetViewSettings, layer);
        return s && std::exchange(s->Selectable, Value) != Value;
    });
    // As with the terrain's switch, the buttons for selecting points depend on it.
    UpdateControls();
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::SetTerrainLayerPrintable(bool Value)
{
    if (TTerrainLayerSettings* s = LayerSettings(TerrainSetPrintSettings, GetCurrentTerrainLayer()))
        s->Visible = Value;
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::SetTerrainLayerColor(int32_t Color)
{
    TTerrainLayer* layer = GetCurrentTerrainLayer();
    ViewSwitchStep(layer ? layer->Owner : nullptr, layer, "Χρώμα ενότητας", [&] {
        TTerrainLayerSettings* s = LayerSettings(TerrainSetViewSettings, layer);
        return s && std::exchange(s->Color, static_cast<uint32_t>(Color)) != static_cast<uint32_t>(Color);
    });
    ChangeWorld();
    ParentUpdateControls();
}

// ---- the tool buttons ----

void TTerrainManagerForm2::ClearPlanSelection()
{
    // Runs before a deletion, since the selection may name points that are about to go. The parent
    // hears of it only if something was selected.
    if (Grx && Grx->SelectedCount() > 0) {
        Grx->ClearSelected();
        if (ParentForm)
            ParentForm->SelectionChanged();
    }
}

void TTerrainManagerForm2::tbNewTerrainClick()
{
    TTerrainSet* set = TerrainSet();
    if (!set)
        return;
    // One step of the plan's history, which Undo takes back.
    TUndo* undo = set->GetUndo();
    // If a block is open already, this step joins it and whoever opened it closes it. Only a block
    // opened here is closed here. The other commands follow the same pattern.
    const bool own = undo && !undo->StartedBlock();
    if (own)
        undo->NewBlock(TranslateText("Νέο έδαφος#Terrain manager#"));
    TTerrain* made = set->NewTerrain();
    // The first terrain of a project is its current one.
    if (!set->CurrentTerrain)
        set->CurrentTerrain = made;
    // Recorded after the terrain is in the set, and inside the block, so that one Undo takes it
    // back.
    if (undo)
        set->RecordCreated(*undo, *made);
    if (own)
        undo->BlockDone();
    UpdateTerrains();
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::tbCopyTerrainClick()
{
    TTerrainSet* set = TerrainSet();
    if (!set || !CurrentTerrain)
        return;
    // The question comes before anything is touched, so Cancel leaves no trace in the history.
    if (ShowMessageBoxEx(TranslateTextFmt("Να αντιγραφεί το έδαφος %s;", {CurrentTerrain->Name}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) != mrOk)
        return;
    TUndo* undo = set->GetUndo();
    const bool own = undo && !undo->StartedBlock();
    if (own)
        undo->NewBlock(TranslateText("Αντιγραφή εδάφους"));
    // The copy belongs to this pointer until InsertTerrain takes it over; made then names the
    // terrain inside the set.
    auto copy = std::make_unique<TTerrain>(set);
    copy->CopyFrom(*CurrentTerrain);
    TTerrain* made = set->InsertTerrain(std::move(copy));
    if (undo)
        set->RecordCreated(*undo, *made);
    if (own)
        undo->BlockDone();
    UpdateTerrains();
    ChangeWorld();
    ParentUpdateControls();
}

void TTerrainManagerForm2::tbDeleteTerrainClick()
{
    TTerrainSet* set = TerrainSet();
    TTerrain* terrain = CurrentTerrain;
    // The button is off in these cases, but the handler tests again and does not rely on its
    // state.
    if (!set || !terrain || set->Count() < 2)
        return;
    if (ShowMessageBoxEx(TranslateTextFmt("Να διαγραφεί το έδαφος %s;", {terrain->Name}), TMsgKind::Confirmation,
                         MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) != mrOk)
        return;
    // The editors may hold properties of the terrain's rows, so they are closed before anything is
    // taken away.
    pgTerrains->SetEditorMode(false);
    pgTerrains->HideEdit();
    pgTerrainLayers->HideEdit();
    ClearPlanSelection();
    // Besides avoiding a stale pointer, the null makes the next selection in UpdateTerrains count
    // as a change, which refills the layers.
    CurrentTerrain = nullptr;
    CurrentTerrainLayer = nullptr;
    // The rows hold the terrain: the grids let go of them first.
    pgTerrains->Clear();
    pgTerrainLayers->Clear();
    // An empty merge makes the inspector drop its properties, which point at the rows freed next.
    ObjectInspectorTerrainLayers->NewMerge();
    ObjectInspectorTerrainLayers->EndMerge();
    FLayerRows.clear();
    // Asked before the deletion, after which the set's pointer need not name this terrain any
    // more.
    const bool wasCurrent = set->CurrentTerrain == terrain;
    // One step of the plan's history, which holds the terrain and its 3D
    // object while it is done: Undo gives them back where they were.
    TUndo* undo = set->GetUndo();
    const bool own = undo && !undo->StartedBlock();
    if (own)
        undo->NewBlock(TranslateText("Διαγραφή εδάφους"));
    set->DeleteTerrain(*terrain);
    if (own)
        undo->BlockDone();
    // The set's current terrain is gone, so the first of the remaining ones takes its place.
    if (wasCurrent && set->Count() > 0)
        set->CurrentTerrain = set->GetTerrain(0);
    UpdateTerrains();
    ChangeWorld();
    ParentUpdateControls();
    // Turned back on only after the refill, so the editor opens on the new properties.
    pgTerrains->SetEditorMode(true);
}

void TTerrainManagerForm2::tbSelectTerrainClick()
{
    if (!CurrentTerrain || !Grx)
        return;
    // The terrain's points replace the former selection and are not added to it.
    Grx->ClearSelected();
    std::vector<int32_t> points(static_cast<size_t>(CurrentTerrain->PointCount()));
    // All indices from 0: a terrain of 4 points gives 0, 1, 2, 3.
    for (size_t i = 0; i < points.size(); ++i)
        points[i] = static_cast<int32_t>(i);
    SelectTerrainPoints(*CurrentTerrain, points, false);
    if (ParentForm)
        ParentForm->SelectionChanged();
}

void TTerrainManagerForm2::tbCopySelectedClick()
{
    if (!Grx || !CurrentTerrain)
        return;
    // On false nothing is repainted.
    if (CopyTerrainObjectsToTerrain(Grx->SelectedItems, *CurrentTerrain)) {
        // The target's counts and statistics changed.
        pgTerrains->viewport()->update();
        pgTerrainLayers->viewport()->update();
        ChangeWorld();
        ParentUpdateControls();
    }
}

void TTerrainManagerForm2::tbNewTerrainLayerClick()
{
    if (!CurrentTerrain)
        return;
    pgTerrainLayers->SetEditorMode(false);
    // Undo has to make the former layer current again, so it is remembered before NewLayer and the
    // assignment below.
    TTerrainLayer* previous = CurrentTerrain->CurrentLayer;
    TTerrainLayer* layer = CurrentTerrain->NewLayer();
    CurrentTerrain->CurrentLayer = layer;
    CurrentTerrain->RegisterLayer(layer);
    // One step of the plan's history, which Undo takes back.
    TTerrainSet* set = TerrainSet();
    // Without a history the project is marked as changed directly.
    if (TUndo* undo = set ? set->GetUndo() : nullptr) {
        const bool own = !undo->StartedBlock();
        if (own)
            undo->NewBlock(TranslateText("Νέα ενότητα"));
        set->RecordLayerCreated(*undo, *CurrentTerrain, *layer, previous);
        if (own)
            undo->BlockDone();
    } else if (Project) {
        Project->MarkChanged();
    }
    UpdateTerrainLayers();
    pgTerrainLayers->SetEditorMode(true);
}

void TTerrainManagerForm2::tbDeleteTerrainLayerClick()
{
    TTerrain* terrain = CurrentTerrain;
    TTerrainLayer* layer = CurrentTerrainLayer;
    // A terrain's last layer cannot be deleted, the same limit UpdateControls puts on the button.
    if (!terrain || !layer || terrain->Layers.size() < 2)
        return;
    if (ShowMessageBoxEx(TranslateTextFmt("Να διαγραφεί η ενότητα %s και τα περιεχόμενά της;", {layer->Name}),
                         TMsgKind::Confirmation, MsgButtons({TMsgButton::OK, TMsgButton::Cancel})) != mrOk)
        return;
    pgTerrainLayers->SetEditorMode(false);
    pgTerrainLayers->HideEdit();
    ClearPlanSelection();
    // The pointer, the grid and the rows let go of the layer, in this order, before it is deleted.
    CurrentTerrainLayer = nullptr;
    pgTerrainLayers->Clear();
    FLayerRows.clear();
    // One step of the plan's history, which holds the layer and its points
    // while it is done: Undo gives them back where they were.
    TTerrainSet* set = TerrainSet();
    TUndo* undo = set ? set->GetUndo() : nullptr;
    const bool own = undo && !undo->StartedBlock();
    if (own)
        undo->NewBlock(TranslateText("Διαγραφή ενότητας"));
    // The set deletes the layer as part of its history; without a set there is none, and the
    // terrain deletes it itself.
    if (set)
        set->DeleteLayer(*terrain, *layer);
    else
        terrain->DeleteLayer(layer);
    if (own)
        undo->BlockDone();
    UpdateTerrainLayers();
    // The terrain's counts and statistics changed with its points.
    pgTerrains->viewport()->update();
    ChangeWorld();
    ParentUpdateControls();
    pgTerrainLayers->SetEditorMode(true);
}

void TTerrainManagerForm2::tbSelectTerrainLayerClick()
{
    if (!CurrentTerrain || !CurrentTerrainLayer || !Grx)
        return;
    Grx->ClearSelected();
    std::vector<int32_t> points;
    // Collects the indices of this layer's points: if points 0, 1, 2 belong to layers A, B, A,
    // then A gives 0 and 2. A layer without points just leaves the selection empty.
    for (int32_t i = 0; i < CurrentTerrain->PointCount(); ++i)
        if (CurrentTerrain->GetPoint(i).FLayer == CurrentTerrainLayer)
            points.push_back(i);
    SelectTerrainPoints(*CurrentTerrain, points, false);
    if (ParentForm)
        ParentForm->SelectionChanged();
}

void TTerrainManagerForm2::tbImportTerrainLayerClick()
{
    if (!CurrentTerrain || !CurrentTerrainLayer)
        return;
    // Works on a copy, so the defaults filled in below do not stay in ImportCalls.
    TTerrainPointImportCalls calls = ImportCalls;
    if (!calls.ChooseFile)
        calls.ChooseFile = [this](const std::string& Filter, const std::string&) {
            // This dialog is used only if no other way to choose a file was set. Cancel gives an
            // empty name.
            TFileDialogRequest request;
            request.Filter = Filter;
            const std::optional<std::filesystem::path> file = FileDialogs().Open(this, request);
            return file ? file->string() : std::string();
        };
    if (!calls.ProgressTarget && Grx)
        calls.ProgressTarget = Grx->GetContext();
    // The points come in as one step of the plan's history.
    TTerrain& terrain = *CurrentTerrain;
    TUndo* undo = TerrainSet() ? TerrainSet()->GetUndo() : nullptr;
    // The points are changed in place by the import, so their state is copied beforehand, even if
    // the user then cancels and the copy is dropped.
    std::unique_ptr<TCloneable> before = undo ? terrain.ElementsUndoState().CloneObject() : nullptr;
    // The import hands back the extent of the points here; this form does not use it.
    double minX, maxX, minY, maxY;
    if (ImportTerrainPointsFromASCII(this, terrain, *CurrentTerrainLayer, minX, maxX, minY, maxY, calls)) {
        if (before)
            undo->AddModifiedStep(TranslateText("Εισαγωγή σημείων ενότητας"), &terrain.ElementsUndoState(),
                                  std::move(before));
        else if (Project)
            Project->MarkChanged();
        // The counts are read while painting, so a repaint shows the new ones.
        pgTerrains->viewport()->update();
        pgTerrainLayers->viewport()->update();
        ChangeWorld();
    }
}

// Writes the current layer's points to FileName and tells whether that worked; a failure is also
// shown to the user. Without a current layer the file gets the points that belong to none.
bool TTerrainManagerForm2::ExportTerrainLayer(const std::filesystem::path& FileName)
{
    if (!CurrentTerrain)
        return false;
    const std::string text = TerrainLayerExportText(*CurrentTerrain, CurrentTerrainLayer, FileName);
    // An error code that is set means the file was not written.
    if (const std::error_code ec = platform::WriteFileAtomically(FileName, text)) {
        ShowMessageBox(TranslateTextFmt("Δεν ήταν δυνατή η εγγραφή του αρχείου %s", {FileName.string()}) + "\n" +
                           FileErrorReason(ec) + ".",
                       TMsgKind::Error);
        return false;
    }
    return true;
}

void TTerrainManagerForm2::tbExportTerrainLayerClick()
{
    if (!CurrentTerrain || !CurrentTerrainLayer)
        return;
    std::optional<std::filesystem::path> file;
    // ChooseExportFile, when set, stands in for the dialog. In both ways an empty result means
    // cancelled, and nothing is written.
    if (ChooseExportFile) {
        file = ChooseExportFile();
    } else {
        TFileDialogRequest request;
        request.Filter = FilterTextCsvAll;
        request.DefaultExtension = "txt";
        file = FileDialogs().Save(this, request);
    }
    if (file)
        ExportTerrainLayer(*file);
}

// Widens the columns to their titles and values and returns the sum of the widths, which
// RequiredWidth builds on.
int TTerrainManagerForm2::SizeColumnsToContent(TPropertyGrid2& Grid)
{
    // Has to come first: it works out the widths read in the loop.
    Grid.CalculateRequiredColumnWidths();
    int w = 0;
    // Stops at the smaller of the two counts, which need not agree for an empty list.
    for (size_t c = 0; c < Grid.Columns.size() && static_cast<int>(c) < Grid.ColCount(); ++c) {
        const TPropertyGridColumn& column = *Grid.Columns[c];
        // The in-place editor's frame and margins take a few pixels more
        // than the painted value.
        const int width = Scaled(8) + std::max(column.ReqWidthName, column.ReqWidthValues) + Scaled(12) +
                          (Grid.ButtonWidth + Scaled(2)) * static_cast<int>(column.Buttons.size());
        // At 96 dpi a title of 40, values up to 70 and one button of 16 give 8 + 70 + 12 + 18 =
        // 108.
        Grid.SetColWidth(static_cast<int>(c), width);
        w += width;
    }
    // Widened columns start again from the first one.
    Grid.SetLeftCol(Grid.FixedCols());
    return w;
}

int TTerrainManagerForm2::RequiredWidth(TPropertyGrid2& Grid)
{
    const int w = SizeColumnsToContent(Grid);
    // Adds a pixel a column for the grid lines, 3 more, and what the dialog needs around the grid.
    // Columns of 500 in all, 8 of them, in a dialog 20 wider than its grid give 500 + 8 + 3 + 20 =
    // 531. The dialog is never asked to be wider than 1024.
    return std::min(1024, w + Grid.ColCount() + 3 + (width() - Grid.width()));
}

void TTerrainManagerForm2::tbAutoResizeTerrainColumnsClick()
{
    int w = RequiredWidth(*pgTerrains);
    // RequiredWidth also sizes the columns, so both grids are fitted before the larger need
    // decides. The height stays as it is.
    if (pnTerrainLayers->isVisible() || CurrentTerrain)
        w = std::max(w, RequiredWidth(*pgTerrainLayers));
    resize(w, height());
}

void TTerrainManagerForm2::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(Event);
}

void TTerrainManagerForm2::showEvent(QShowEvent* Event)
{
    QDialog::showEvent(Event);
    // Done at the first showing only, so a division the user has dragged stays when the dialog is
    // shown again.
    if (!FSplitterPlaced) {
        FSplitterPlaced = true;
        // At least 1, as two sizes of 0 would give the splitter nothing to divide by.
        const int half = std::max(1, spSplitter->height() / 2);
        spSplitter->setSizes({half, half});
    }
    // The grid takes focus by click only, so it is given here for the keys to work from the start.
    pgTerrains->setFocus();
}

}  // namespace vialtro
